#include "applications/Cellules.h"

#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Enregistrement.h"
#include "session/Session.h"

namespace {

// The label answer: the number on 6 characters, then the label on 30.
constexpr int Taille_Reponse_Libelle = 36;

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

Libelle_Lie Cherche_Libelle(int16_t type, int32_t valeur)
{
    Libelle_Lie lie;
    if (valeur == -1 || valeur == Lien_16_Bits_Vide)
        return lie;
    const Issue issue =
        Requete_Code(Req_Libelle, 0, Refus::Silencieux, [type, valeur](Bloc_Entete& e) {
            e.Type_Objet = type;
            e.Ident_Objet = valeur;
            e.Langue_Objet = Session().Langue;
        });
    if (issue == Issue::Lien_Perdu) {
        lie.issue = Libelle_Lie::Issue::Lien_Perdu;
        return lie;
    }
    const Bloc_Echange& bloc = Session().Bloc;
    // An answer without its label counts as a refusal.
    if (issue != Issue::Acceptee || bloc.Entete.Lg_Data < Taille_Reponse_Libelle) {
        lie.issue = Libelle_Lie::Issue::Refusee;
        return lie;
    }
    lie.issue = Libelle_Lie::Issue::Trouvee;
    lie.numero = type == Type_Application ? conv_t7300_string(bloc.Data + 3, 3)
                                          : conv_t7300_string(bloc.Data, 6);
    lie.libelle = conv_t7300_string(bloc.Data + 6, 30);
    return lie;
}
