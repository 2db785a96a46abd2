// TEMPORARY: stands in for the mailbox reader and the main page's number
// and label until the mailbox pages land on this branch; to be deleted
// then. It reads the record, puts a stored application mailbox on a CSTA
// server back to type 1 and brings the strip of the type to the front,
// unloading the pages the type does not use.

#include "protocol/ParBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Enregistrement.h"
#include "session/Session.h"
#include "voicemail/Messagerie.h"

namespace {

void Place_Type(int16_t type)
{
    Fenetre_Objet* fenetre = Fenetre_Objet_Chargee();
    if (!fenetre)
        return;
    switch (type) {
    case 0:
    case 1:
        fenetre->Place_Onglets(0);
        for (int onglet : {Onglet_Appli, Onglet_Liste})
            fenetre->Decharge_Onglet(onglet);
        break;
    case 2:
        fenetre->Place_Onglets(1);
        for (int onglet : {Onglet_Renvoi, Onglet_Rappel, Onglet_Rappel + 1, Onglet_Rappel + 2,
                           Onglet_Exploit, Onglet_Annonce, Onglet_Appli})
            fenetre->Decharge_Onglet(onglet);
        break;
    case 3:
        fenetre->Place_Onglets(2);
        for (int onglet : {Onglet_Renvoi, Onglet_Rappel, Onglet_Rappel + 1, Onglet_Rappel + 2,
                           Onglet_Exploit, Onglet_Annonce, Onglet_Liste})
            fenetre->Decharge_Onglet(onglet);
        break;
    default:
        break;
    }
}

} // namespace

bool Lit_BV(int32_t reference)
{
    Par_BV boite{};
    const Issue issue = Lit_Enregistrement(Req_Lect_Objet, boite, Rd_Par_BV, Refus::Affiche,
                                           [reference](Bloc_Entete& e) {
                                               e.Type_Objet = Mode_Boite_Vocale;
                                               e.Ident_Objet = reference;
                                           });
    if (issue != Issue::Acceptee)
        return false;
    if (Session().Type_Ligne == 2 && boite.Type_BV == 3)
        boite.Type_BV = 1;
    Messagerie().Par_BV = boite;
    Place_Type(boite.Type_BV);
    return true;
}

QString Numero_BV_Affiche()
{
    return QStringLiteral("%1").arg(Messagerie().Par_BV.Numero_BV, 6, 10, QLatin1Char('0'));
}

QString Libelle_BV_Affiche()
{
    return Sans_Blancs_Finaux(Texte_Affiche(Messagerie().Par_BV.Libelle, Largeur_Libelle_BV));
}
