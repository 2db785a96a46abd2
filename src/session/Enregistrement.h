#pragma once

// One way for a screen to read and write its record, and one way for its
// OK, Apply and Cancel buttons to behave.
//
// Reading: Lit_Enregistrement(Req_Lect_Compteur, compteurs_, Rd_Compteur), or
// Lit_Entete for an answer carried in the header.
// Writing: Ecrit_Enregistrement(Req_Ecr_Compteur, compteurs_, Wr_Compteur,
//                               Refus::Affiche, [](Bloc_Entete& e) { e.Index_Debut = 1; }).
// Both clear the header, set the request code and the header parameters the
// caller gives, send the header plus the record's bytes with the hourglass
// on, and wait for the answer into the session's block.

#include <cstdint>
#include <functional>
#include <optional>

#include "protocol/Bloc.h"
#include "session/Erreurs.h"
#include "session/Session.h"

namespace plat {
class Form;
}

// What the operator sees of a refusal: its message box, or nothing (the
// caller reads the refusal in the block: list loaders, look-ups and the
// campaign requests show nothing of their own).
enum class Refus
{
    Affiche,
    Silencieux
};

// Header fields a request sets besides its code, after the header is cleared.
using Parametres_Entete = std::function<void(Bloc_Entete&)>;

// The exchange under both helpers, also for the requests whose whole record
// travels in the header: clears the header, sets the code and the
// parameters, sends 512 + `longueur_donnees` bytes of the session's block
// (the data area as the caller left it) and waits for the answer. The
// hourglass is on while it runs and then back as it was; after a link
// failure (reported; the program ends) it is left alone.
Issue Requete_Code(int32_t code, int longueur_donnees = 0, Refus refus = Refus::Affiche,
                   const Parametres_Entete& parametres = {});

// The exchange of a header the caller has laid: sends the first `longueur`
// bytes of the block and waits for the answer into it; a refusal is shown or
// left to the caller as `refus` says.
Issue Requete_Bloc(Bloc_Echange& bloc, int16_t longueur, Refus refus);

// True when the answer in the session's block carries at least `octets`
// bytes of data; otherwise the operator is told that the answer came
// incomplete, and nothing of it is to be read.
bool Donnees_Completes(int octets);

// Reads a record from the data area: the request, then `lecteur(bloc,
// record)` only when the server accepted it and its answer carries the whole
// record. A refused read, or an answer too short for the record (the
// operator is told), leaves the record as it was and gives Refusee.
template <class T, class Lecteur>
Issue Lit_Enregistrement(int32_t code, T& record, Lecteur&& lecteur, Refus refus = Refus::Affiche,
                         const Parametres_Entete& parametres = {})
{
    Issue issue = Requete_Code(code, 0, refus, parametres);
    if (issue == Issue::Acceptee && !Donnees_Completes(static_cast<int>(sizeof(T))))
        issue = Issue::Refusee;
    if (issue == Issue::Acceptee)
        lecteur(static_cast<const Bloc_Echange&>(Session().Bloc), record);
    return issue;
}

// Reads an answer that travels in the header (the server clock, the
// installed languages): `lecteur(bloc, valeur)` only when the server
// accepted the request.
template <class T, class Lecteur>
Issue Lit_Entete(int32_t code, T& valeur, Lecteur&& lecteur, Refus refus = Refus::Affiche,
                 const Parametres_Entete& parametres = {})
{
    const Issue issue = Requete_Code(code, 0, refus, parametres);
    if (issue == Issue::Acceptee)
        lecteur(static_cast<const Bloc_Echange&>(Session().Bloc), valeur);
    return issue;
}

// Writes a record: `ecrivain(record, bloc)` lays it in the data area and
// gives its length, then the request carries it.
template <class T, class Ecrivain>
Issue Ecrit_Enregistrement(int32_t code, const T& record, Ecrivain&& ecrivain,
                           Refus refus = Refus::Affiche, const Parametres_Entete& parametres = {})
{
    const int longueur = ecrivain(record, Session().Bloc);
    return Requete_Code(code, longueur, refus, parametres);
}

// The buttons of a record screen.
enum class Bouton_Fiche
{
    OK,
    Appliquer,
    Annuler
};

// Apply writes and the screen stays; OK writes and closes the screen only
// when the server accepted the record; Cancel closes without writing. A
// refused write keeps the screen open with what the operator typed, so a
// later OK or Apply writes it again. `ecrit` writes the screen's record and
// says whether the server accepted it.
void Clic_Bouton_Fiche(plat::Form& ecran, Bouton_Fiche bouton, const std::function<bool()>& ecrit);
// The same for a screen that may show no record, or only part of one (none
// read yet, a refused or incomplete read, one of its parts refused, the one
// shown deleted): OK and Apply then write nothing, say so, and the screen
// stays.
void Clic_Bouton_Fiche(plat::Form& ecran, Bouton_Fiche bouton, bool enregistrement_present,
                       const std::function<bool()>& ecrit);

// A record screen's buttons in their usual order: 0 OK, 1 Annuler,
// 2 Appliquer; nothing for another index.
std::optional<Bouton_Fiche> Bouton_Fiche_De(int index);
