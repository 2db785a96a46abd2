// TEMPORARY, dropped when the mailbox exchange lands: the mailbox pages'
// OK, Annuler and Appliquer, so that this branch links and its pages run.

#include <QDate>
#include <QLineEdit>

#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "session/Enregistrement.h"
#include "session/Procedur.h"
#include "voicemail/Messagerie.h"

namespace {

// Writes Par_BV whole under the number in the object window's box. Returns false, with nothing
// written, when the box is gone or empty, the number matches no object, or the server refuses the
// read.
bool Ecrit_Boite_Provisoire()
{
    Etat_Messagerie& m = Messagerie();
    if (!m.Choix_NBV || m.Choix_NBV->text().isEmpty())
        return false;
    int32_t numero = static_cast<int32_t>(plat::val(m.Choix_NBV->text()));
    int16_t type = Mode_Boite_Vocale;
    const int32_t reference = Existe_Objet(numero, type);
    if (reference == -1)
        return false;
    const auto parametres = [reference](Bloc_Entete& e) {
        e.Type_Objet = Mode_Boite_Vocale;
        e.Ident_Objet = reference;
    };
    m.Mode_Saisie_BV = Saisie_Existante;
    // Only the outcome of this read is used: Par_BV is not passed, so the edits stay, and a
    // refusal returns before the date changes.
    if (Requete_Code(Req_Lect_Objet, 0, Refus::Affiche, parametres) != Issue::Acceptee)
        return false;
    const QDate aujourdhui = QDate::currentDate();
    m.Par_BV.Jour_Maj = static_cast<int16_t>(aujourdhui.day());
    m.Par_BV.Mois_Maj = static_cast<int16_t>(aujourdhui.month());
    m.Par_BV.Annee_Maj = static_cast<int16_t>(aujourdhui.year());
    // n, the size of the record packed into the session's block, is the length Req_Ecrit sends.
    const int n = Wr_Par_BV(m.Par_BV, Session().Bloc);
    return Requete_Code(Req_Ecrit, n, Refus::Affiche, parametres) == Issue::Acceptee;
}

} // namespace

void Clic_Bouton_Boite(int index)
{
    const auto bouton = Bouton_Fiche_De(index);
    plat::Form* fenetre = Messagerie().Fenetre;
    if (!bouton)
        return;
    if (*bouton == Bouton_Fiche::Annuler) {
        if (fenetre)
            fenetre->close();
        return;
    }
    // The write runs first for OK and Appliquer alike; the window then closes only for OK, and
    // only if the write was accepted.
    if (Ecrit_Boite_Provisoire() && *bouton == Bouton_Fiche::OK && fenetre)
        fenetre->close();
}
