#pragma once

// The link to the vocal core and the report of its failures.

#include <QString>

namespace plat {
class Wsock;
}

// Phases of Erreur_Dialogue.
constexpr int Phase_Ouverture = 0;
constexpr int Phase_Envoi = 1;
constexpr int Phase_Reception = 2;
constexpr int Phase_Notification = 4;

#include <cstdint>

struct Bloc_Echange;
struct Bloc_Entete;

// The TCP control of the start form; it lives for the whole run.
plat::Wsock& Wsock();

// Results of the transport (Etat_Reception): 0 success, 1 not connected,
// 2 time-out or link lost, else the fatal code (-1 to -6) of the answer.
constexpr int Reception_Ok = 0;
constexpr int Non_Connecte = 1;
constexpr int Delai_Depasse = 2;
// Envoi_Bloc's refusal of a request made while another awaits its answer:
// nothing was sent.
constexpr int Liaison_Refusee = 3;

// Sends the first `longueur` bytes of the block in its size class (256, 512
// or 8704 bytes). What still waits on the link belongs to no request and is
// dropped first, with a trace line of its size; a session notice in it is
// reported as one. Returns 0, 1 when the link is not established, or
// Liaison_Refusee (nothing sent) while another request awaits its answer.
int Envoi_Bloc(Bloc_Echange& bloc, int16_t longueur);

// Waits for one answer and reads it into the block: its header, then the
// data it announces (copied into the data area when `taille` is 8704,
// dropped when it is 512). An answer that is not the last send's own
// (Est_Reponse_De) is dropped and the wait goes on to the deadline; a
// session notice is taken. A length beyond the data area closes the link and
// gives 2.
int Reception_Bloc(Bloc_Echange& bloc, int16_t taille);

// True when `reponse` answers `requete`: the same request code, and each of
// Type_Objet, Ident_Objet and Index_Debut either the request's or left 0,
// as is Nb_Max except for a page of a list (the server chooses the page's
// size; the page's Val_Retour must then be the index it was asked from,
// unless the page is refused).
bool Est_Reponse_De(const Bloc_Entete& requete, const Bloc_Entete& reponse);

// How one exchange went: answered (the caller then reads Statut); not made,
// because another request awaits its answer (nothing sent, nothing read: a
// refusal that the caller does not show); or the link failed (reported by
// Erreur_Dialogue, which ends the program).
enum class Echange
{
    Repondue,
    Occupee,
    Lien_Perdu
};

// One exchange: sends the first `longueur` bytes of the block and waits for
// the answer into it.
Echange Echange_Bloc(Bloc_Echange& bloc, int16_t longueur = 512, int16_t taille = 8704);

// Closes the connection; always returns 0.
int Ferme_Connexion();

// The start form's data-arrival logic: a block that arrives while no answer
// is awaited is read; a session notice from the server ends the program.
void Arrivee_Donnees();

// Makes the link's data-arrival event run Arrivee_Donnees (once for the run).
void Branche_Arrivee_Donnees();

// Opens the connection, waits for the greeting, logs in with the access code
// and stores the session data of the answer. Returns 0 or the failure (1, 2,
// or the fatal code: -5 wrong access code...). The caller stores the code.
int Ouvre_Session(const QString& code, int16_t mode);

// Stores the session data of a login answer.
void Lit_Reponse_Login(const Bloc_Echange& bloc);

// Request 309 around a run of an external editor; after the run (restart
// flag 1) a link the server dropped meanwhile is opened again silently.
void Maintien_Session(int32_t relance, int32_t nouvelle_arbo);

// True while an answer or the greeting is awaited: the link refuses any other
// request meanwhile, and a timer that would send may skip its tick.
bool Liaison_Occupee();

// The message Erreur_Dialogue shows for (phase, code).
QString Message_Erreur_Dialogue(int phase, int code);

// Beeps and shows the message of a link failure or of a fatal session code
// under the title "Configuration"; for phases 1, 2 and 4 then closes the
// connection and ends the program.
void Erreur_Dialogue(int phase, int code);

// The program's file description, the title of the link-failure boxes.
QString Titre_Appli();
