#pragma once

// Refusals: the message box of an answer whose Statut refuses the request.

#include <cstdint>

#include <QString>

struct Bloc_Entete;

// The text shown for a refusal code (compared as an unsigned 16-bit value).
QString Texte_Erreur(int32_t code_err);

// Beeps and shows the refusal of the answer whose header is given; the
// session and the screen stay as they are.
void Affiche_Erreur(const Bloc_Entete& entete);
// The same for an object that the server no longer has (a look-up before a
// write found nothing).
void Affiche_Introuvable();

// Beeps and shows that an answer carried `recus` data bytes where `attendus`
// were needed: it is not taken, and the screen goes on as after a refusal.
void Affiche_Reponse_Incomplete(int32_t recus, int attendus);

// Beeps and shows that a list was cut at `n` objects while the server
// offered more.
void Affiche_Liste_Limitee(int64_t n);

struct Bloc_Echange;

// How one request went: accepted; refused (the refusal has been shown, or
// the link did not make the request because another awaited its answer); or
// the link failed (reported, and the program ends).
enum class Issue
{
    Acceptee,
    Refusee,
    Lien_Perdu
};

// Sends the first `longueur` bytes of the block, waits for the answer and
// shows a refusal.
Issue Requete(Bloc_Echange& bloc, int16_t longueur = 512);
