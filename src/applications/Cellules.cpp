/*
 * Exchanges one cell record with the server under the cell's server reference. Each direction
 * names the object in the request header and turns the outcome into a Resultat_Cellule code. The
 * write first applies the system-cell rule, so a protected cell is answered locally and does not
 * reach the exchange.
 */
#include "applications/Cellules.h"

#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Enregistrement.h"
#include "session/Session.h"

namespace {

// An accepted write also comes back as Cellule_Lue, which works because Cellule_Lue and
// Cellule_Ecrite are both 0.
int16_t Resultat(Issue issue)
{
    switch (issue) {
    case Issue::Acceptee:
        return Cellule_Lue;
    case Issue::Refusee:
        return Cellule_Refusee;
    case Issue::Lien_Perdu:
        break;
    }
    // A lost link gives 2 after a write as well as after a read.
    return Cellule_Reception_Impossible;
}

} // namespace

bool Cellule_Modifiable(int numero)
{
    return Session().Profil_Acces == Profil_Systeme || numero <= Max_Cellule_Utilisateur;
}

int16_t Lit_Cellule(int32_t reference, Cellule& cellule)
{
    Clear_Bloc_Data(Session().Bloc);
    return Resultat(Lit_Enregistrement(Req_Lect_Objet, cellule, Rd_Cellule, Refus::Affiche,
                                       [reference](Bloc_Entete& e) {
                                           e.Type_Objet = Type_Cellule;
                                           e.Ident_Objet = reference;
                                       }));
}

int16_t Ecrit_Cellule(int32_t reference, const Cellule& cellule)
{
    if (!Cellule_Modifiable(cellule.Numero_Cellule))
        return Cellule_Systeme;
    return Resultat(Ecrit_Enregistrement(Req_Ecrit, cellule, Wr_Cellule, Refus::Affiche,
                                         [reference](Bloc_Entete& e) {
                                             e.Type_Objet = Type_Cellule;
                                             e.Ident_Objet = reference;
                                         }));
}
