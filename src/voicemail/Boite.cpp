// The mailbox exchange: reading a mailbox into Par_BV and showing it on the
// loaded pages, writing it back, and the OK, Annuler and Appliquer buttons
// that every mailbox page shares.

#include <QDate>

#include "platform/Interaction.h"
#include "protocol/Bloc.h"
#include "protocol/ParBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Erreurs.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "voicemail/FMV_BV.h"
#include "voicemail/Messagerie.h"

namespace {

constexpr int16_t Type_BV_Objet = 5;
constexpr int16_t Type_Liste_Diffusion = 7;
constexpr int16_t Type_Objet_Annonce = 6;
// Label widths: a list's name, a prompt's name.
constexpr int Largeur_Nom_Liste = 16;
constexpr int Largeur_Nom_Annonce = 30;
constexpr int Ligne_CSTA = 2;

const QString Trois_Blancs = QStringLiteral("   ");
// A prompt slot whose object the server does not know.
const QString Annonce_Inconnue = QStringLiteral("          *****************");

// The header of a request on mailbox `reference`.
Parametres_Entete Boite(int32_t reference)
{
    return [reference](Bloc_Entete& e) {
        e.Type_Objet = Type_BV_Objet;
        e.Ident_Objet = reference;
    };
}

// A text of the record as a field shows it: empty when all blanks.
QString Texte_Enregistre(const char* champ, int largeur)
{
    return Sans_Blancs_Finaux(Texte_Affiche(champ, largeur));
}

// The labels of a distribution-list mailbox: its list, then its greetings.
// A link that names nothing shows empty, whatever the page showed before.
// False when the link failed.
bool Libelles_Liste(FMV_BV& f, const Par_BV& b)
{
    f.Lib_dif->clear();
    if (b.Liste_Diffusion != -1) {
        const Libelle_Lie liste = Demande_Libelle(
            Type_Liste_Diffusion, static_cast<uint16_t>(b.Liste_Diffusion), Largeur_Nom_Liste);
        if (liste.issue == Libelle_Lie::Issue::Lien_Perdu)
            return false;
        if (liste.issue == Libelle_Lie::Issue::Trouvee)
            f.Lib_dif->setText(liste.numero + Trois_Blancs + liste.libelle);
    }
    for (size_t i = 0; i < f.libel.size(); ++i) {
        const Annonce_BV& slot = b.Annonces[i];
        int16_t type = 0;
        if (slot.Type == Annonce_BV_Message)
            type = Type_Annonce;
        else if (slot.Type == Annonce_BV_Objet)
            type = Type_Objet_Annonce;
        else {
            f.libel[i]->clear();
            continue;
        }
        const Libelle_Lie lie = Demande_Libelle(type, slot.Reference, Largeur_Nom_Annonce);
        if (lie.issue == Libelle_Lie::Issue::Lien_Perdu)
            return false;
        f.libel[i]->setText(lie.issue == Libelle_Lie::Issue::Trouvee
                                ? lie.numero + Trois_Blancs + lie.libelle
                                : Annonce_Inconnue);
    }
    return true;
}

// The application of an application mailbox, read into the application
// page.
void Affiche_Application(FMV_BV& f, const Par_BV& b)
{
    f.Lib_app->clear();
    f.libelle_Cel->clear();
    if (b.Application == -1)
        return;
    auto* page = dynamic_cast<Page_Application*>(Charge_Ecran(QStringLiteral("FAppli")));
    if (!page)
        return;
    page->Lit_Par_Appli(static_cast<uint16_t>(b.Application));
    f.Lib_app->setText(page->Numero_Affiche() + Trois_Blancs + page->Libelle_Affiche());
    f.libelle_Cel->setText(page->Cellule_Debut_Affichee());
    f.raise();
}

// Shows Par_BV on the main page; false when the link failed.
bool Affiche_Principal(FMV_BV& f)
{
    const Par_BV& b = Messagerie().Par_BV;
    // Each position runs its list's handler, as a choice of the operator;
    // the labels of a list mailbox are asked below, once the fields show.
    f.List_BVType->setCurrentIndex(b.Type_BV);
    f.Change_Type();
    f.List_BVClasse->setCurrentIndex(b.Classe_BV);
    f.List_BVClasse_Click();
    f.List_Langue->setCurrentIndex(b.Langue);
    f.List_Langue_Click();
    f.N_BV->setText(QStringLiteral("%1").arg(b.Numero_BV, 6, 10, QLatin1Char('0')));
    f.libelle->setText(Texte_Enregistre(b.Libelle, Largeur_Libelle_BV));
    f.Libelle_Abrege->setText(Texte_Enregistre(b.Libelle_Abrege, Largeur_Libelle_Abrege_BV));
    f.Affiche_Code();
    f.DureeMaxBV->setText(b.Duree_Max_BV == Duree_Max_BV_Vide ? QString()
                                                              : QString::number(b.Duree_Max_BV));
    f.DureeMaxMsg->setText(
        b.Duree_Max_Msg == Duree_Max_Msg_Vide ? QString() : QString::number(b.Duree_Max_Msg));
    f.NbMaxMsgTotal->setText(QString::number(b.Nb_Max_Msg));
    f.NbMaxMsgArchive->setText(QString::number(b.Nb_Max_Archives));
    if (b.Type_BV == 2)
        return Libelles_Liste(f, b);
    if (b.Type_BV == 3)
        Affiche_Application(f, b);
    return true;
}

// OK and Apply: the mailbox under the object window's number, written
// whole; true when the server took it.
bool Ecrit_Boite()
{
    Etat_Messagerie& m = Messagerie();
    if (m.Choix_Libelle)
        m.Choix_Libelle->setText(Libelle_BV_Affiche());
    const QString texte = m.Choix_NBV ? m.Choix_NBV->text().trimmed() : QString();
    bool numerique = false;
    int32_t numero = texte.toInt(&numerique);
    if (!numerique || numero < 0) {
        plat::messageBox(Lit_Texte("FMV_BV", "Sans_Numero",
                                   "Aucune boîte vocale n'est choisie : tapez son numéro ou "
                                   "choisissez-la dans la liste."),
                         plat::Icon::Exclamation, plat::Buttons::Ok,
                         Lit_Texte("FMV_BV", "Form", "Paramètres Principaux"));
        return false;
    }
    int16_t type = Type_BV_Objet;
    const int32_t reference = Existe_Objet(numero, type);
    if (reference == -1) {
        Affiche_Introuvable();
        return false;
    }
    if (!Ecrit_BV(reference))
        return false;
    // Only now does the window name the number the mailbox was written with.
    if (m.Choix_NBV)
        m.Choix_NBV->setText(Numero_BV_Affiche());
    return true;
}

} // namespace

bool Lit_BV(int32_t reference)
{
    plat::setHourglass(true);
    Etat_Messagerie& m = Messagerie();
    Par_BV lue{};
    const Issue issue =
        Lit_Enregistrement(Req_Lect_Objet, lue, Rd_Par_BV, Refus::Affiche, Boite(reference));
    if (issue != Issue::Acceptee) {
        if (issue == Issue::Refusee)
            plat::setHourglass(false);
        return false;
    }
    m.Par_BV = lue;
    // A CSTA server has no application mailboxes: shown and written as
    // answering and recording.
    if (Session().Type_Ligne == Ligne_CSTA && m.Par_BV.Type_BV == 3)
        m.Par_BV.Type_BV = 1;
    if (m.Onglet_Charge[Onglet_BV] != 0 && !Affiche_Principal(plat::formInstance<FMV_BV>()()))
        return false;
    // The list's content too: a page left in front shows the list of the
    // mailbox read, not the one before.
    const std::array<int, 7> ordre = {Onglet_Renvoi,     Onglet_Rappel,  Onglet_Rappel + 1,
                                      Onglet_Rappel + 2, Onglet_Annonce, Onglet_Exploit,
                                      Onglet_Liste};
    for (const int onglet : ordre) {
        auto* page = dynamic_cast<Page_Boite*>(m.Pages[static_cast<size_t>(onglet)].data());
        if (m.Onglet_Charge[static_cast<size_t>(onglet)] == 0 || !page)
            continue;
        if (onglet >= Onglet_Rappel && onglet < Onglet_Rappel + Nb_Rappels_Onglets)
            m.Instance_Transfert = static_cast<int16_t>(onglet - Onglet_Rappel);
        page->Affiche_BV();
    }
    plat::setHourglass(false);
    return true;
}

bool Ecrit_BV(int32_t reference)
{
    plat::setHourglass(true);
    Etat_Messagerie& m = Messagerie();
    m.Mode_Saisie_BV = Saisie_Existante;
    // The server's record, read again, lies under what is packed over it.
    Issue issue = Requete_Code(Req_Lect_Objet, 0, Refus::Affiche, Boite(reference));
    if (issue == Issue::Acceptee) {
        const QDate aujourdhui = QDate::currentDate();
        m.Par_BV.Jour_Maj = static_cast<int16_t>(aujourdhui.day());
        m.Par_BV.Mois_Maj = static_cast<int16_t>(aujourdhui.month());
        m.Par_BV.Annee_Maj = static_cast<int16_t>(aujourdhui.year());
        issue =
            Ecrit_Enregistrement(Req_Ecrit, m.Par_BV, Wr_Par_BV, Refus::Affiche, Boite(reference));
    }
    if (issue != Issue::Lien_Perdu)
        plat::setHourglass(false);
    return issue == Issue::Acceptee;
}

bool Affiche_Liens_Liste()
{
    if (!plat::formInstance<FMV_BV>().loaded())
        return true;
    plat::setHourglass(true);
    if (!Libelles_Liste(plat::formInstance<FMV_BV>()(), Messagerie().Par_BV))
        return false;
    plat::setHourglass(false);
    return true;
}

void Ouvre_Forms_Type_BV(int16_t type)
{
    // The strip of each type, and the pages the type does not use, in the
    // order they go.
    struct Cadres
    {
        int strip;
        std::vector<int> decharges;
    };
    static const std::array<Cadres, 4> par_type = {{
        {0, {Onglet_Appli, Onglet_Liste}},
        {0, {Onglet_Appli, Onglet_Liste}},
        {1,
         {Onglet_Renvoi, Onglet_Rappel, Onglet_Rappel + 1, Onglet_Rappel + 2, Onglet_Exploit,
          Onglet_Annonce, Onglet_Appli}},
        {2,
         {Onglet_Renvoi, Onglet_Rappel, Onglet_Rappel + 1, Onglet_Rappel + 2, Onglet_Exploit,
          Onglet_Annonce, Onglet_Liste}},
    }};
    if (type < 0 || type >= static_cast<int16_t>(par_type.size()))
        return;
    plat::setHourglass(true);
    const Cadres& c = par_type[static_cast<size_t>(type)];
    Fenetre_Objet* fenetre = Fenetre_Objet_Chargee();
    if (fenetre)
        fenetre->Place_Onglets(c.strip);
    if (plat::formInstance<FMV_BV>().loaded())
        plat::formInstance<FMV_BV>()().Montre_Cadres(type);
    if (fenetre) {
        for (const int onglet : c.decharges)
            fenetre->Decharge_Onglet(onglet);
    }
    plat::setHourglass(false);
}

QString Numero_BV_Affiche()
{
    return plat::formInstance<FMV_BV>().loaded() ? plat::formInstance<FMV_BV>()().N_BV->text()
                                                 : QString();
}

QString Libelle_BV_Affiche()
{
    return plat::formInstance<FMV_BV>().loaded() ? plat::formInstance<FMV_BV>()().libelle->text()
                                                 : QString();
}

QString Lib_dif_Affiche()
{
    return plat::formInstance<FMV_BV>().loaded() ? plat::formInstance<FMV_BV>()().Lib_dif->text()
                                                 : QString();
}

void Clic_Bouton_Boite(int index)
{
    const auto bouton = Bouton_Fiche_De(index);
    if (!bouton)
        return;
    plat::Form* fenetre = Messagerie().Fenetre;
    if (fenetre)
        Clic_Bouton_Fiche(*fenetre, *bouton, Ecrit_Boite);
    else if (*bouton != Bouton_Fiche::Annuler)
        Ecrit_Boite();
}
