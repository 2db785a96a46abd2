/*
 * Shows the calling campaigns on three tabs: the trunk groups, one campaign's totals, and its
 * destinations with their calls. Rafraichit_Onglet is the common path: it brings a tab forward and
 * runs that tab's read, which sends a request, checks the answer in the session's shared block and
 * fills the widgets. Combo1 holds the campaign name that the requests use, so the other handlers
 * copy their name into it first. Stop and resume commands end in a refresh, so that the screen
 * shows the state read back. Printing and export work from the grid, not from the server.
 */
#include "campaigns/VEREStat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <span>

#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPrinter>
#include <QVBoxLayout>

#include "campaigns/Module1.h"
#include "platform/Impression.h"
#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "session/Demarrage.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/ExportCSV.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "session/Transferts.h"

namespace {

// Sizes every table that has one value per grid column, from the widths to the headings, so they
// must change together.
constexpr int Nb_Colonnes = 10;
// Column 0 as designed, in twips; the other columns are multiples of it.
constexpr int Largeur_Repere = 250;
constexpr int Longueur_Nom = 16;
constexpr int32_t Index_Campagne = 1000;
// Counted from 0. The export and the print both treat this column apart, so it must follow the
// order of the headings in Met_Legendes.
constexpr int Colonne_Heure = 6;
const QString Date_Vide = QStringLiteral("__/__/__");
const QString Heure_Vide = QStringLiteral("__:__");

// The printed results: the title's top and the table's corner, in twips
// from the paper's corner; the grid rows examined a page; the pitch of a
// row in the print of every call; the width of the printed time.
constexpr int Haut_Titre_Impression = 500;
// Serves as the right margin too: the printed table is shrunk to leave this width on both sides.
constexpr int Gauche_Impression = 325;
constexpr int Haut_Impression = 1000;
// Counts the rows left out as well as those printed, so a page that omits many calls ends up
// shorter.
constexpr int Lignes_Par_Page = 56;
// A fixed pitch is needed there because folded calls have a height of 0 in the grid and would
// print on top of one another.
constexpr int Pas_Tous_Appels = 240;
constexpr int Longueur_Heure_Imprimee = 9;
// Nothing runs closer than this to the paper's bottom edge.
constexpr int Marge_Bas_Impression = 500;
// The columns' print widths, as multiples of column 0's width.
constexpr double Largeurs_Impression[Nb_Colonnes] = {1, 7.8, 9.5, 7, 4.8, 2.8, 3.8, 6.2, 9, 9};

QString Deux_Chiffres(int32_t valeur)
{
    // Pads but does not cut: 7 gives "07" and 1999 gives "1999", which is why the year is reduced
    // to two digits before it comes here.
    return QStringLiteral("%1").arg(valeur, 2, 10, QLatin1Char('0'));
}

// A caption that names no campaign: empty or all blanks.
bool Sans_Campagne(const QString& texte)
{
    return texte.trimmed().isEmpty();
}

// The label of a campaign in the 16 bytes of a request's name.
Parametres_Entete Demande_Campagne(const QString& campagne)
{
    // The returned function holds its own copy of the name, so it stays valid after this call and
    // whatever the selector shows later.
    return [campagne](Bloc_Entete& e) {
        conv_string_byte(campagne, Longueur_Nom, e.Nom_Requete);
        e.Index_Debut = Index_Campagne;
    };
}

// A refused campaign request: its message box.
void Signale_Refus(Issue issue)
{
    // The reason is read from the shared block, so this must run before another request replaces
    // that header. A lost link or an accepted answer shows nothing here.
    if (issue == Issue::Refusee)
        Affiche_Erreur_Campagne(Session().Bloc.Entete);
}

// Shows a campaign in a selector. The item of that campaign, when the list
// holds it, becomes the chosen one: a selector showing a text that is not its
// chosen item would take it as typed and choose it again when it is left, as
// it is when a message box opens, and read the campaign once more.
void Montre_Campagne(QComboBox* selecteur, const QString& campagne)
{
    // Names are compared without their trailing blanks, so "ETE.3" finds an item stored as "ETE.3"
    // and padding.
    const auto sans_blancs = [](QString t) {
        while (t.endsWith(u' '))
            t.chop(1);
        return t;
    };
    const QString nom = sans_blancs(campagne);
    for (int i = 0; i < selecteur->count(); ++i) {
        if (sans_blancs(selecteur->itemText(i)) == nom) {
            // Setting the index from code does not send Qt's activated signal, so this choice
            // starts no read by itself.
            selecteur->setCurrentIndex(i);
            return;
        }
    }
    selecteur->setEditText(campagne);
}

// A campaign's answer that can be shown: accepted and whole. Otherwise the
// values of the campaign shown before are emptied first (`efface`), then
// the operator is told why.
bool Reponse_Entiere(Issue issue, int octets, const std::function<void()>& efface)
{
    // Acceptance alone is not enough: an accepted answer shorter than its structure would be
    // decoded from bytes it did not bring.
    if (issue == Issue::Acceptee && Session().Bloc.Entete.Lg_Data >= octets)
        return true;
    efface();
    if (issue == Issue::Acceptee)
        Donnees_Completes(octets);
    else
        Signale_Refus(issue);
    return false;
}

// A CSV cell: quoted when it holds the separator or a quote.
QString Cellule_CSV(const QString& cellule)
{
    if (!cellule.contains(u';') && !cellule.contains(u'"'))
        return cellule;
    QString t = cellule;
    // Inner quotes are doubled before the outer ones are added: a;b becomes "a;b" and 5" becomes
    // "5""". Doing it in the other order would double the enclosing quotes too.
    t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

} // namespace

VEREStat::VEREStat()
{
    // Numbering starts at 1 and Label[0] is not created, so loops over the labels must start at 1
    // as well. The layouts give each placed label to its tab later.
    for (size_t i = 1; i < Label.size(); ++i)
        Label[i] = new QLabel(this);
    for (size_t i = 0; i < Carret.size(); ++i) {
        Carret[i] = new QPushButton(this);
        Creprise[i] = new QPushButton(this);
        // Nothing to stop or resume until a state is read.
        Carret[i]->setEnabled(false);
        Creprise[i]->setEnabled(false);
        // The index is captured by value. Those below Nb_Faisceaux belong to the trunk-group rows
        // and index 4 to the campaign tab.
        connect(Carret[i], &QPushButton::clicked, this,
                [this, i] { Carret_Click(static_cast<int>(i)); });
        connect(Creprise[i], &QPushButton::clicked, this,
                [this, i] { Creprise_Click(static_cast<int>(i)); });
    }
    TabaapSTAT = new QTabWidget(this);
    // The order of the frames fixes the tab numbers that Rafraichit_Onglet and the captions rely
    // on: 0 trunk groups, 1 campaign, 2 destinations.
    for (QFrame*& f : fraTab) {
        f = new QFrame;
        TabaapSTAT->addTab(f, QString());
    }
    // The three builders place labels and buttons created above, and the third also sizes Combo1,
    // which the second creates. They must run in this order.
    Cree_Onglet_Faisceaux();
    Cree_Onglet_Synthese();
    Cree_Onglet_Destinataires();

    SSCok = new QPushButton(this);
    // Enter closes the screen: it never stops or resumes a campaign.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    SSCok->setDefault(true);
    auto* bas = new QHBoxLayout;
    bas->addStretch(1);
    bas->addWidget(SSCok);
    auto* page = new QVBoxLayout(this);
    page->addWidget(TabaapSTAT, 1);
    page->addLayout(bas);

    // A click on the tab already in front is signalled too, and so rereads it, while
    // setCurrentIndex is not. Rafraichit_Onglet can therefore change the tab without calling
    // itself again.
    connect(TabaapSTAT, &QTabWidget::tabBarClicked, this, &VEREStat::TabaapSTAT_Click);
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(SSCok, &QPushButton::clicked, this, &VEREStat::SSCok_Click);
    // The view counts its rows without the heading, which is row 0 of the grid, hence the 1 added:
    // the first destination is view row 0 and grid row 1.
    connect(FGdesti, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { FGdesti_Click(index.row() + 1); });
    plat::connectButtons(Bouton, this, &VEREStat::Bouton_Click);
    plat::connectButtons(SSCommand1, this, &VEREStat::SSCommand1_Click);
}

void VEREStat::Cree_Onglet_Faisceaux()
{
    auto* grille = new QGridLayout(fraTab[0]);
    grille->addWidget(Label[1], 0, 0, 1, 5, Qt::AlignHCenter);
    grille->addWidget(Label[4], 1, 0);
    grille->addWidget(Label[10], 1, 1, 1, 2);
    grille->addWidget(Label[14], 1, 3, 1, 2);
    grille->addWidget(Label[5], 2, 0);
    grille->addWidget(Label[11], 2, 1);
    grille->addWidget(Label[13], 2, 2);
    for (int i = 0; i < Nb_Faisceaux; ++i) {
        const auto k = static_cast<size_t>(i);
        auto* numero = new QLabel(QString::number(i + 1), fraTab[0]);
        Nomc[k] = new QLabel(fraTab[0]);
        Etatc[k] = new QLabel(fraTab[0]);
        for (QLabel* l : {numero, Nomc[k], Etatc[k]})
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A QLabel has no click signal; eventFilter turns mouse releases on these two into
        // Nomc_Click.
        Nomc[k]->installEventFilter(this);
        Etatc[k]->installEventFilter(this);
        // Rows 0 to 2 hold the headings, so trunk group 1 stands in row 3. The empty row after the
        // last group takes the spare height.
        grille->addWidget(numero, 3 + i, 0);
        grille->addWidget(Nomc[k], 3 + i, 1);
        grille->addWidget(Etatc[k], 3 + i, 2);
        grille->addWidget(Carret[k], 3 + i, 3);
        grille->addWidget(Creprise[k], 3 + i, 4);
    }
    grille->setColumnStretch(1, 2);
    grille->setColumnStretch(2, 2);
    grille->setRowStretch(3 + Nb_Faisceaux, 1);
}

void VEREStat::Cree_Onglet_Synthese()
{
    // A selector takes a campaign's name as the other tabs hand it over,
    // whether the list holds it or not.
    Combo1 = new QComboBox(fraTab[1]);
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    MaskEdBox1 = new QLineEdit(fraTab[1]);
    MaskEdBox2 = new QLineEdit(fraTab[1]);
    for (QLineEdit* champ : {MaskEdBox1, MaskEdBox2})
        champ->setReadOnly(true);
    for (size_t k = 0; k < Valeur.size(); ++k) {
        Valeur[k] = new QLabel(fraTab[1]);
        // The width is fixed for a blank and ten digits, so the columns do not move when the
        // figures change.
        Valeur[k]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral(" 0000000000")));
        Valeur[k]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    Frame1 = new QGroupBox(fraTab[1]);
    Frame2 = new QGroupBox(fraTab[1]);
    auto* globaux = new QGridLayout(Frame1);
    globaux->setColumnStretch(2, 1);
    auto* ventilation = new QGridLayout(Frame2);
    ventilation->setColumnStretch(2, 1);
    // Valeur(k) stands beside Label(17 + k).
    for (size_t k = 0; k < Valeur.size(); ++k) {
        // The first five values go to the overall results and the others to the breakdown, where
        // rows restart at 0: Valeur[7] stands in row 2 of Frame2, beside Label[24].
        QGridLayout* cadre = k < 5 ? globaux : ventilation;
        const int ligne = static_cast<int>(k < 5 ? k : k - 5);
        cadre->addWidget(Label[17 + k], ligne, 0);
        cadre->addWidget(Valeur[k], ligne, 1);
    }
    auto* entete = new QGridLayout;
    entete->addWidget(Label[15], 0, 0);
    entete->addWidget(Combo1, 0, 1);
    entete->addWidget(Label[31], 0, 2, 1, 3);
    entete->addWidget(Label[16], 1, 0);
    entete->addWidget(Label[32], 1, 1);
    entete->addWidget(MaskEdBox1, 1, 2);
    entete->addWidget(MaskEdBox2, 1, 3);
    entete->addWidget(Carret[4], 0, 5);
    entete->addWidget(Creprise[4], 1, 5);
    entete->setColumnStretch(4, 1);
    auto* onglet = new QVBoxLayout(fraTab[1]);
    onglet->addWidget(Label[2], 0, Qt::AlignHCenter);
    onglet->addLayout(entete);
    onglet->addWidget(Frame1);
    onglet->addWidget(Frame2);
    onglet->addStretch(1);
}

void VEREStat::Cree_Onglet_Destinataires()
{
    Combo2 = new QComboBox(fraTab[2]);
    Combo2->setEditable(true);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    // Room for a campaign's name and index.
    for (QComboBox* c : {Combo1, Combo2})
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(QString(Longueur_Nom + 4, u'M')));
    FGdesti = new plat::VueGrille(Nb_Colonnes, fraTab[2]);
    for (QPushButton*& b : Bouton)
        b = new QPushButton(fraTab[2]);
    auto* entete = new QHBoxLayout;
    entete->addWidget(Label[12]);
    entete->addWidget(Combo2);
    entete->addStretch(1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(Bouton[0]);
    boutons->addWidget(Bouton[1]);
    auto* onglet = new QVBoxLayout(fraTab[2]);
    onglet->addWidget(Label[3], 0, Qt::AlignHCenter);
    onglet->addLayout(entete);
    onglet->addWidget(FGdesti, 1);
    onglet->addLayout(boutons);

    // The print frame stands over the tab, hidden until asked for.
    SSFrame1 = new QGroupBox(fraTab[2]);
    auto* options = new QVBoxLayout(SSFrame1);
    for (QRadioButton*& o : SSOption1) {
        o = new QRadioButton(SSFrame1);
        options->addWidget(o);
    }
    auto* commandes = new QHBoxLayout;
    for (QPushButton*& c : SSCommand1) {
        c = new QPushButton(SSFrame1);
        commandes->addWidget(c);
    }
    options->addLayout(commandes);
    plat::markCancel(SSCommand1[1]);
    // The frame lies over the grid, which would show through if it had no background of its own.
    SSFrame1->setAutoFillBackground(true);
    // No layout holds this frame, so its size has to be set by hand, and again once its captions
    // have changed.
    SSFrame1->adjustSize();
}

void VEREStat::Form_Load()
{
    loadPrelude();
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    SSFrame1->hide();
    SSOption1[0]->setChecked(true);
    // The state names must be loaded before the first refresh below, which writes them beside the
    // trunk groups.
    Charge_Noms();
    Met_Legendes();

    Combo2->clear();
    Charge_Liste_Campagne(Req_Liste_Camp, QString(), Combo1, Combo2);
    // Combo1 is rebuilt from Combo2, so both selectors offer the same campaigns in the same order.
    Combo1->clear();
    for (int i = 0; i < Combo2->count(); ++i)
        Combo1->addItem(Combo2->itemText(i));

    Faisceau_Campagne = Aucun_Faisceau;
    // This read comes before the choice below because it is what fills the names of the trunk
    // groups when their tab is in front.
    Rafraichit_Onglet(TabaapSTAT->currentIndex());

    // The highest trunk group that runs a campaign gives the first choice.
    QString choix = Combo1->count() > 0 ? Combo1->itemText(0) : QString();
    // Runs downwards and stops at the first name found: with campaigns on groups 1 and 3, that of
    // group 3 is chosen. If no group names one, the first item of the list stays, or an empty text
    // if the list is empty.
    for (int i = Nb_Faisceaux - 1; i >= 0; --i) {
        const QString nom = Nomc[static_cast<size_t>(i)]->text();
        if (!Sans_Campagne(nom)) {
            choix = nom;
            break;
        }
    }
    Montre_Campagne(Combo1, choix);
    Montre_Campagne(Combo2, choix);
    plat::setHourglass(false);
}

void VEREStat::Charge_Noms()
{
    // The index is the state code itself: 0 is blank and 1 to 5 follow in the order below. The
    // tests that enable the stop and resume buttons use the same codes.
    Etats_Campagne[0] = QString(Longueur_Nom, u' ');
    Etats_Campagne[1] = Lit_Texte("VEREStat", "etatcpg01", "DIFFEREE    ");
    Etats_Campagne[2] = Lit_Texte("VEREStat", "etatcpg02", "EN COURS    ");
    Etats_Campagne[3] = Lit_Texte("VEREStat", "etatcpg03", "ARRETEE     ");
    Etats_Campagne[4] = Lit_Texte("VEREStat", "etatcpg04", "TERMINEE    ");
    Etats_Campagne[5] = Lit_Texte("VEREStat", "etatcpg05", "SUSPENDUE   ");

    // The destination types are the call lists' types.
    Charge_Noms_Campagne();
    // Copied after Charge_Noms_Campagne so that the names it loads are the ones taken.
    Noms_Types = Module1().Types_Liste;
    Noms_Etats_Destinataire = {Lit_Texte("VEREStat", "etatdst01", "Non Testé       "),
                               Lit_Texte("VEREStat", "etatdst02", "En cours        "),
                               Lit_Texte("VEREStat", "etatdst03", "Terminé         "),
                               Lit_Texte("VEREStat", "etatdst04", "Err. Numéro     "),
                               Lit_Texte("VEREStat", "etatdst05", "Err. Type       "),
                               Lit_Texte("VEREStat", "etatdst06", "Err. Application"),
                               Lit_Texte("VEREStat", "etatdst07", "Err. Message    "),
                               Lit_Texte("VEREStat", "etatdst08", "Anomalie        ")};
    Noms_Resultats_Appel = {Lit_Texte("VEREStat", "crappel01", "Non testé       "),
                            Lit_Texte("VEREStat", "crappel02", "Non réponse     "),
                            Lit_Texte("VEREStat", "crappel03", "Occupé          "),
                            Lit_Texte("VEREStat", "crappel04", "Ecoute Partiel  "),
                            Lit_Texte("VEREStat", "crappel05", "Ecoute Total    "),
                            Lit_Texte("VEREStat", "crappel06", "Modem / Fax     "),
                            Lit_Texte("VEREStat", "crappel07", "Evt. Spécifiq. 1"),
                            Lit_Texte("VEREStat", "crappel08", "Evt. Spécifiq. 2"),
                            Lit_Texte("VEREStat", "crappel09", "Erreur Code     "),
                            Lit_Texte("VEREStat", "crappel10", "Erreur Gtv      "),
                            Lit_Texte("VEREStat", "crappel11", "Erreur Numéro   "),
                            Lit_Texte("VEREStat", "crappel12", "Erreur Message  "),
                            Lit_Texte("VEREStat", "crappel13", "Erreur Appli.   "),
                            Lit_Texte("VEREStat", "crappel14", "Erreur APD      "),
                            Lit_Texte("VEREStat", "crappel15", "Erreur FAU      "),
                            Lit_Texte("VEREStat", "crappel16", "Heure fin       "),
                            Lit_Texte("VEREStat", "crappel17", "Fin de com.     ")};
    // Each name keeps its 16 characters, as the record library takes them.
    for (const std::span<QString> table :
         {std::span<QString>(Noms_Types), std::span<QString>(Noms_Etats_Destinataire),
          std::span<QString>(Noms_Resultats_Appel)}) {
        // The spans look straight at the member tables, so the names are changed in place. Shorter
        // ones are padded and longer ones, as a translation may be, are cut at 16.
        for (QString& nom : table)
            nom = nom.leftJustified(Longueur_Nom, u' ', true);
    }
}

void VEREStat::Met_Legendes()
{
    setWindowTitle(Lit_Texte("VEREStat", "titre", "Statistiques de l'Automate d'Appel"));
    TabaapSTAT->setTabText(0, Lit_Texte("VEREStat", "onglet01", "Faisceau"));
    TabaapSTAT->setTabText(1, Lit_Texte("VEREStat", "onglet02", "Campagne"));
    TabaapSTAT->setTabText(2, Lit_Texte("VEREStat", "onglet03", "Destinataires"));
    TabaapSTAT->setTabToolTip(0, Lit_Texte("VEREStat", "onglet01b", "Etat des faisceaux d'appels"));
    TabaapSTAT->setTabToolTip(
        1, Lit_Texte("VEREStat", "onglet02b", "Syntèse des appels d'une campagne"));
    TabaapSTAT->setTabToolTip(
        2, Lit_Texte("VEREStat", "onglet03b", "Résultats des appels par destinataire"));

    Label[1]->setText(Lit_Texte("VEREStat", "lib101", "ETAT DES FAISCEAUX D'APPELS"));
    Label[4]->setText(Lit_Texte("VEREStat", "lib102", "FAISCEAU"));
    Label[10]->setText(Lit_Texte("VEREStat", "lib103", "CAMPAGNE"));
    Label[14]->setText(Lit_Texte("VEREStat", "lib104", "ACTION"));
    Label[5]->setText(Lit_Texte("VEREStat", "lib105", "N°"));
    Label[11]->setText(Lit_Texte("VEREStat", "lib106", "Nom . Indice"));
    Label[13]->setText(Lit_Texte("VEREStat", "lib107", "Etat"));

    Label[2]->setText(Lit_Texte("VEREStat", "lib201", "SYNTHESE DES APPELS D'UNE CAMPAGNE"));
    Label[15]->setText(Lit_Texte("VEREStat", "lib202", "Nom et Indice"));
    Label[16]->setText(Lit_Texte("VEREStat", "lib203", "Etat"));
    Frame1->setTitle(Lit_Texte("VEREStat", "lib204", "RESULTATS GLOBAUX"));
    Label[17]->setText(Lit_Texte("VEREStat", "lib205", "Nombre total de destinataires"));
    Label[18]->setText(Lit_Texte("VEREStat", "lib206", "Nombre total d'appel effectués"));
    Label[19]->setText(Lit_Texte("VEREStat", "lib207", "Nombre de destinataires non appelés"));
    Label[20]->setText(
        Lit_Texte("VEREStat", "lib208", "Nombre de destinataires dont les appels sont terminés"));
    Label[21]->setText(Lit_Texte("VEREStat", "lib209",
                                 "Destinataires dont le nombre maximum de tentatives est atteint"));
    Frame2->setTitle(
        Lit_Texte("VEREStat", "lib210", "VENTILATION DES RESULTATS (Derniers appels)"));
    // The breakdown's labels start at Label[22], beside Valeur[5], so the outcomes must keep the
    // order of the values in Lit_Synthese.
    for (int i = 0; i < Nb_Issues_Appel; ++i)
        Label[22 + i]->setText(Libelle_Issue_Appel(i));
    // Gives the date and time their empty masks from the start, before any campaign is read.
    Efface_Synthese();

    Label[3]->setText(Lit_Texte("VEREStat", "lib301", "RESULTATS DES APPELS PAR DESTINATAIRE"));
    Label[12]->setText(Lit_Texte("VEREStat", "lib302", "Nom . Indice de la Campagne"));
    Bouton[0]->setText(Lit_Texte("Commun", "Imprimer", "Imprimer"));
    Bouton[1]->setText(Lit_Texte("Bouton", "exporter", "E&xporter"));

    SSFrame1->setTitle(Lit_Texte("VEREStat", "imp_titre", "Type d'impression"));
    SSOption1[0]->setText(Lit_Texte("VEREStat", "imp_option0", "Derniers appels"));
    SSOption1[1]->setText(Lit_Texte("VEREStat", "imp_option1", "Comme à l'écran"));
    SSOption1[2]->setText(Lit_Texte("VEREStat", "imp_option2", "Tous les appels"));
    SSCommand1[0]->setText(QStringLiteral("&Ok"));
    SSCommand1[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    SSFrame1->adjustSize();

    for (QPushButton* b : Carret)
        b->setText(Lit_Texte("BOUTON", "arrêt", "&Arrêt"));
    for (QPushButton* b : Creprise)
        b->setText(Lit_Texte("BOUTON", "reprise", "&Reprise"));
    SSCok->setText(QStringLiteral("&Ok"));

    // The grid: column 0 holds the fold mark; columns 0 to 7 are aligned
    // left.
    const int w = Largeur_Repere;
    // Widths in twips as multiples of 250: 9.5 gives 2375 and 4.5 gives 1125. The ten add up to
    // 64.5 times 250, or 16125 twips.
    const int largeurs[Nb_Colonnes] = {w,
                                       8 * w,
                                       static_cast<int>(std::lround(9.5 * w)),
                                       7 * w,
                                       5 * w,
                                       3 * w,
                                       static_cast<int>(std::lround(4.5 * w)),
                                       static_cast<int>(std::lround(6.5 * w)),
                                       10 * w,
                                       10 * w};
    int largeur = 0;
    for (int c = 0; c < Nb_Colonnes; ++c) {
        if (c <= 7)
            FGdesti->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
        FGdesti->setColWidth(c, largeurs[c]);
        largeur += largeurs[c];
    }
    // The whole grid in view, with room for its scroll bar, within the
    // screen.
    FGdesti->setMinimumWidth(plat::Largeur_Sur_Ecran(this, plat::twips(largeur) + 30, 60));
    const QString entetes[Nb_Colonnes] = {
        QString(),
        Lit_Texte("VEREStat", "lib303", "Numéro"),
        Lit_Texte("VEREStat", "lib304", "Nom"),
        Lit_Texte("VEREStat", "lib305", "Type"),
        Lit_Texte("VEREStat", "lib306", "Etat"),
        Lit_Texte("VEREStat", "lib307", "Rang"),
        Lit_Texte("VEREStat", "lib308", "Heure"),
        Lit_Texte("VEREStat", "lib309", "Compte-Rendu"),
        Lit_Texte("VEREList", "lib015", "Référence 1"),
        Lit_Texte("VEREList", "lib016", "Rérérence 2"),
    };
    for (int c = 0; c < Nb_Colonnes; ++c)
        FGdesti->setTextMatrix(0, c, entetes[c]);
}

QString VEREStat::Nom_Etat(int etat) const
{
    // The code comes from the server; one without a name gives an empty text instead of an index
    // outside the table.
    if (etat < 0 || etat >= static_cast<int>(Etats_Campagne.size()))
        return QString();
    return Etats_Campagne[static_cast<size_t>(etat)];
}

QString VEREStat::Campagne_Choisie() const
{
    // Read from Combo1 whatever the tab, which is why a name chosen elsewhere must be copied there
    // before a request. Trailing blanks are dropped so that a blank selector counts as no
    // campaign.
    QString t = Combo1->currentText();
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

// ---- Refresh -----------------------------------------------------------------

void VEREStat::Rafraichit_Onglet(int onglet)
{
    plat::setHourglass(true);
    // Forgotten at every refresh and set again only by a successful read of the campaign tab, so a
    // group kept from one campaign does not serve for the next.
    Faisceau_Campagne = Aucun_Faisceau;
    // The tab comes to the front first: a message about its read stands
    // over it, not over the tab left.
    if (onglet >= 0 && onglet < TabaapSTAT->count())
        TabaapSTAT->setCurrentIndex(onglet);
    if (onglet == 0)
        Lit_Faisceaux();
    else if (onglet == 1)
        Lit_Synthese();
    else if (onglet == 2)
        Lit_Destinataires();
    plat::setHourglass(false);
}

void VEREStat::Lit_Faisceaux()
{
    // The request is told to keep quiet about a refusal, because Signale_Refus shows the message
    // just after.
    const Issue issue = Requete_Code(Req_Etat_Faisceaux, 0, Refus::Silencieux);
    Signale_Refus(issue);
    // A refused or short answer leaves the tab as it was.
    if (issue != Issue::Acceptee ||
        !Donnees_Completes(Nb_Faisceaux_Campagne * Taille_Etat_Faisceau))
        return;
    const auto faisceaux = Lit_Etat_Faisceaux(Session().Bloc);
    for (size_t k = 0; k < faisceaux.size(); ++k) {
        const int etat = faisceaux[k].Etat;
        Nomc[k]->setText(faisceaux[k].Campagne);
        Etatc[k]->setText(Nom_Etat(etat));
        // A deferred, running or suspended campaign can be stopped, and only a stopped one (3)
        // resumed. A finished one (4) or a group without a campaign gets neither button.
        Carret[k]->setEnabled(etat == 1 || etat == 2 || etat == 5);
        Creprise[k]->setEnabled(etat == 3);
    }
}

void VEREStat::Efface_Synthese()
{
    // The buttons go off with the values, so that no command can be sent for a campaign whose
    // state is no longer shown.
    Carret[4]->setEnabled(false);
    Creprise[4]->setEnabled(false);
    Label[31]->clear();
    Label[32]->clear();
    MaskEdBox1->setText(Date_Vide);
    MaskEdBox2->setText(Heure_Vide);
    for (QLabel* v : Valeur)
        v->clear();
}

void VEREStat::Lit_Synthese()
{
    // Hands the choice over to the destinations tab, which then opens on the same campaign.
    Montre_Campagne(Combo2, Combo1->currentText());
    const QString campagne = Campagne_Choisie();
    if (campagne.isEmpty())
        return;
    const Issue issue =
        Requete_Code(Req_Res_Glob, 0, Refus::Silencieux, Demande_Campagne(campagne));
    // A lost link leaves the tab as it was; the emptying below is for answers that did arrive.
    if (issue == Issue::Lien_Perdu)
        return;
    // Nothing of the campaign shown before stays beside another's name, not
    // even under the message that tells why.
    if (!Reponse_Entiere(issue, static_cast<int>(sizeof(Res_Glob)), [this] { Efface_Synthese(); }))
        return;
    Res_Glob res;
    AAPrd_Res_Glob(Session().Bloc, res);
    // Kept for the stop and resume buttons of this tab, which have no row of their own to tell the
    // trunk group.
    Faisceau_Campagne = static_cast<int16_t>(res.Faisceau);
    Label[31]->setText(conv_byte_string(res.Libelle, sizeof res.Libelle));
    Label[32]->setText(Nom_Etat(res.Etat));
    Carret[4]->setEnabled(res.Etat == 1 || res.Etat == 2 || res.Etat == 5);
    Creprise[4]->setEnabled(res.Etat == 3);
    // The date and time mean something only for a stopped campaign, and a day of -1 says that none
    // is set; the empty masks are shown otherwise.
    if (res.Etat == 3 && res.Jour != -1) {
        // Day, month and the last two digits of the year: 5, 3 and 2004 give "05/03/04".
        MaskEdBox1->setText(Deux_Chiffres(res.Jour) + u'/' + Deux_Chiffres(res.Mois) + u'/' +
                            Deux_Chiffres(res.Annee % 100));
        MaskEdBox2->setText(Deux_Chiffres(res.Heure) + u':' + Deux_Chiffres(res.Minute));
    } else {
        MaskEdBox1->setText(Date_Vide);
        MaskEdBox2->setText(Heure_Vide);
    }
    // The order is that of the labels from Label[17] on: the first five are the overall results,
    // the other nine the breakdown. Moving one here puts a figure beside the wrong caption.
    const int32_t valeurs[Nb_Valeurs] = {
        res.Nb_Destinataires,     res.Nb_Appels,         res.Nb_Non_Appeles,
        res.Nb_Termines,          res.Nb_Max_Tentatives, res.Nb_Ecoute_Complete,
        res.Nb_Ecoute_Incomplete, res.Nb_Code_DTMF,      res.Nb_Evenement_1,
        res.Nb_Evenement_2,       res.Nb_Occupe,         res.Nb_Non_Reponse,
        res.Nb_Modem_Fax,         res.Nb_Anomalie,
    };
    for (int k = 0; k < Nb_Valeurs; ++k)
        Valeur[static_cast<size_t>(k)]->setText(Texte_Signe(valeurs[k]));
}

void VEREStat::Vide_Grille()
{
    // Row 0 holds the headings and stays.
    FGdesti->setRows(1);
}

void VEREStat::Lit_Destinataires()
{
    // Campagne_Choisie reads Combo1, so the name chosen on this tab has to be copied there first.
    Montre_Campagne(Combo1, Combo2->currentText());
    const QString campagne = Campagne_Choisie();
    if (campagne.isEmpty())
        return;
    // The local copy takes the campaign's name: only a name that stays in
    // the working folder is asked for.
    if (!Nom_Copie_Sur(campagne)) {
        Vide_Grille();
        plat::messageBox(Lit_Texte("VEREStat", "nomfichier",
                                   "Ce nom de campagne ne peut pas servir de nom de fichier : ") +
                             campagne,
                         plat::Icon::Exclamation, plat::Buttons::Ok, windowTitle());
        return;
    }
    const Issue issue =
        Requete_Code(Req_Res_Desti, 0, Refus::Silencieux, Demande_Campagne(campagne));
    if (issue == Issue::Lien_Perdu)
        return;
    // The answer carries only a count and where to find the results; the destinations themselves
    // come in a file fetched below.
    if (!Reponse_Entiere(issue, static_cast<int>(sizeof(Reponse_Res_Desti)),
                         [this] { Vide_Grille(); }))
        return;
    Reponse_Res_Desti reponse;
    Rd_Reponse_Res_Desti(Session().Bloc, reponse);
    const int nombre = reponse.Nb_Destinataires;
    const QString distant = Chemin_Res_Desti(reponse);
    // With no destination there is no file to fetch, and the grid is left with its headings.
    if (nombre == 0) {
        Vide_Grille();
        return;
    }
    if (!Dossier_Travail_Pret()) {
        Vide_Grille();
        return;
    }
    Fich_Resultat = Session().Path_Temp + u'/' + campagne;
    // A failed transfer empties the grid before the message, so the rows of the campaign shown
    // before do not stand under the new name.
    if (!Ftp_Get(distant, Fich_Resultat)) {
        Vide_Grille();
        plat::messageBox(Message_Trace_Absente(distant, Ftp()), plat::Icon::Exclamation,
                         plat::Buttons::Ok, windowTitle());
        return;
    }
    // The version and the calls per destination are passed on as the server announced them,
    // because the records are read according to both.
    Remplit_Destinataires(Fich_Resultat, reponse.Version, reponse.Appels_Par_Desti, nombre);
}

void VEREStat::Remplit_Destinataires(const QString& chemin, uint8_t version, uint8_t appels,
                                     int nombre)
{
    // Drawing is held back while rows are added. Every way out from here has to turn it on again,
    // the refusal included, before its message opens.
    FGdesti->setRedraw(false);
    Vide_Grille();
    Desti desti;
    for (int d = 0; d < nombre; ++d) {
        const Refus_Campagne refus = AAPlec_Desti(chemin, desti, version, d, appels);
        // The file holds fewer destinations than announced: those it holds.
        if (refus == Refus_Campagne::Index)
            break;
        if (refus != Refus_Campagne::Aucun) {
            FGdesti->setRedraw(true);
            plat::messageBox(Message_Refus_Campagne(refus, chemin), plat::Icon::Exclamation,
                             plat::Buttons::Ok, windowTitle());
            return;
        }
        FGdesti->AddItem(AAPconv_Desti_rg2(desti, Ligne_Destinataire, Noms_Types,
                                           Noms_Etats_Destinataire, Noms_Resultats_Appel));
        // The calls go under their destination from the most recent to the oldest, without the
        // last one: 3 calls give rows for calls 1 and 0, and 0 or 1 call gives none.
        for (int j = desti.Nb_Appels - 2; j >= 0; --j) {
            FGdesti->AddItem(AAPconv_Desti_rg2(desti, j, Noms_Types, Noms_Etats_Destinataire,
                                               Noms_Resultats_Appel));
            // A height of 0 folds the row; Deplie_Destinataire opens it later.
            FGdesti->setRowHeight(FGdesti->Rows() - 1, 0);
        }
        // Tested once a destination is complete, so its calls are not split. The grid may
        // therefore pass the limit by the rows of one destination.
        if (FGdesti->Rows() > Max_Lignes)
            break;
    }
    FGdesti->setRedraw(true);
}

// ---- Commands ----------------------------------------------------------------

void VEREStat::Commande_Campagne(int action, int index)
{
    plat::setHourglass(true);
    if (index >= 0 && index <= Nb_Faisceaux) {
        // A row's button means its own group, counted from 1: index 2 is group 3. Index
        // Nb_Faisceaux is the campaign tab's button, which takes the group found by the last read.
        const int32_t faisceau = index < Nb_Faisceaux ? index + 1 : Faisceau_Campagne;
        const QString campagne = Campagne_Choisie();
        const Issue issue =
            Requete_Code(Req_Cde_Campagne, 0, Refus::Silencieux, [&](Bloc_Entete& e) {
                // The header carries the group, the campaign's name and the action, 1 to stop or 2
                // to resume.
                e.Ident_Objet = faisceau;
                conv_string_byte(campagne, Longueur_Nom, e.Nom_Requete);
                e.Index_Debut = action;
            });
        if (issue == Issue::Lien_Perdu) {
            plat::setHourglass(false);
            return;
        }
        // A refused stop or resume is told; the tab then shows what is.
        Signale_Refus(issue);
    }
    // Also runs after a refusal, so the buttons and states come from what the server answers and
    // not from what was asked.
    Rafraichit_Onglet(TabaapSTAT->currentIndex());
    plat::setHourglass(false);
}

void VEREStat::Deplie_Destinataire(int row)
{
    // The heading row and a row marked "=" do not fold.
    if (row < 1 || row >= FGdesti->Rows() || FGdesti->TextMatrix(row, 0) == u'=')
        return;
    // A click on a call climbs to its destination: if row 4 is marked "+" and rows 5 and 6 are
    // blank, a click on 6 acts as one on 4.
    while (row > 0 && FGdesti->TextMatrix(row, 0) == u' ')
        --row;
    if (row < 1)
        return;
    FGdesti->setTextMatrix(
        row, 0, FGdesti->TextMatrix(row, 0) == u'-' ? QStringLiteral("+") : QStringLiteral("-"));
    ++row;
    if (row >= FGdesti->Rows())
        return;
    // The next row's height decides, not the mark: a visible row means fold (0), a hidden one
    // means open (-1). The same height goes to all the calls that follow, up to the next
    // destination.
    const int hauteur = FGdesti->RowHeight(row) != 0 ? 0 : -1;
    while (row < FGdesti->Rows() && FGdesti->TextMatrix(row, 0) == u' ') {
        FGdesti->setRowHeight(row, hauteur);
        ++row;
    }
}

// ---- Handlers ----------------------------------------------------------------

void VEREStat::TabaapSTAT_Click(int index)
{
    Rafraichit_Onglet(index);
}

void VEREStat::Combo1_Click()
{
    Rafraichit_Onglet(1);
}

void VEREStat::Combo2_Click()
{
    Montre_Campagne(Combo1, Combo2->currentText());
    Rafraichit_Onglet(2);
}

void VEREStat::Carret_Click(int index)
{
    // The command takes its campaign from Combo1, so the name in the row must be there first. The
    // campaign tab's button uses the name already shown.
    if (index < Nb_Faisceaux)
        Montre_Campagne(Combo1, Nomc[static_cast<size_t>(index)]->text());
    Commande_Campagne(1, index);
}

void VEREStat::Creprise_Click(int index)
{
    if (index < Nb_Faisceaux)
        Montre_Campagne(Combo1, Nomc[static_cast<size_t>(index)]->text());
    Commande_Campagne(2, index);
}

void VEREStat::Nomc_Click(int index)
{
    if (index < 0 || index >= Nb_Faisceaux)
        return;
    const QString nom = Nomc[static_cast<size_t>(index)]->text();
    if (Sans_Campagne(nom))
        return;
    // The name stays in the selector, so the campaign tab opens on it next.
    Montre_Campagne(Combo1, nom);
    Rafraichit_Onglet(TabaapSTAT->currentIndex());
}

void VEREStat::FGdesti_Click(int row)
{
    Deplie_Destinataire(row);
}

QString VEREStat::Nom_Export(const QString& campagne)
{
    // The first dot parts the name from the index: "ETE.3" gives "ETE_3.CSV". A name without a dot
    // gives an empty proposal.
    const qsizetype point = campagne.indexOf(u'.');
    if (point < 0)
        return QString();
    return campagne.left(point) + u'_' + campagne.mid(point + 1) + QStringLiteral(".CSV");
}

QStringList VEREStat::Lignes_Export() const
{
    QStringList lignes;
    lignes.reserve(FGdesti->Rows());
    // Starts after the headings, which are not exported, and takes folded calls as well as visible
    // ones.
    for (int r = 1; r < FGdesti->Rows(); ++r) {
        QString ligne;
        for (int c = 0; c < FGdesti->Cols(); ++c) {
            const QString cellule = FGdesti->TextMatrix(r, c);
            // A time that starts with "_" is an empty mask and is left blank. Its separator is
            // still written, so the columns stay in line and each row ends with one.
            if (!(c == Colonne_Heure && cellule.startsWith(u'_')))
                ligne += Cellule_CSV(cellule);
            ligne += u';';
        }
        lignes << ligne;
    }
    return lignes;
}

void VEREStat::Bouton_Click(int index)
{
    if (index == 0) {
        SSFrame1->adjustSize();
        // The frame belongs to no layout, so it is centred by hand at each opening: in a tab 800
        // wide, a frame of 300 starts at 250.
        SSFrame1->move((fraTab[2]->width() - SSFrame1->width()) / 2,
                       (fraTab[2]->height() - SSFrame1->height()) / 2);
        SSFrame1->show();
        SSFrame1->raise();
        return;
    }
    QString campagne = Combo2->currentText();
    while (campagne.endsWith(u' '))
        campagne.chop(1);
    // The rows are handed over as a function, so they are built when the export calls for them and
    // not before.
    Exporte_CSV(this, Lit_Texte("FAAStat", "Exportlst", "Exporter la liste au format CSV"),
                Lit_Texte("FAAStat", "Ficcsv", "Liste pour tableur au format CSV (*.CSV)"),
                Nom_Export(campagne), [this] { return Lignes_Export(); });
}

void VEREStat::SSCommand1_Click(int index)
{
    // Both buttons close the frame; only OK goes on to the printer.
    SSFrame1->hide();
    if (index != 0)
        return;
    int16_t type = 0;
    for (size_t i = 0; i < SSOption1.size(); ++i) {
        if (SSOption1[i]->isChecked())
            type = static_cast<int16_t>(i);
    }
    QPrinter imprimante(QPrinter::HighResolution);
    if (plat::printerDialog(imprimante, this))
        Grille_2_Print(imprimante, type, static_cast<int16_t>(imprimante.copyCount()));
}

void VEREStat::Grille_2_Print(QPrinter& imprimante, int16_t type, int16_t copies)
{
    plat::setHourglass(true);
    std::array<int, Nb_Colonnes> largeurs{};
    // Column 0 is the unit of the print widths and keeps its own. At 250 twips the ten columns
    // take 60.9 times that, or 15225, more than the 11906 of an upright A4 sheet;
    // Imprime_Resultats then shrinks them.
    const int w = FGdesti->ColWidth(0);
    for (int c = 0; c < Nb_Colonnes; ++c) {
        const auto k = static_cast<size_t>(c);
        largeurs[k] = FGdesti->ColWidth(c);
        if (c > 0)
            FGdesti->setColWidth(c, static_cast<int>(std::lround(Largeurs_Impression[k] * w)));
    }
    // The former drawing state is kept and put back, and the temporary widths are not seen on the
    // screen.
    const bool dessin = FGdesti->Redraw();
    FGdesti->setRedraw(false);
    imprimante.setCopyCount(std::max<int>(1, copies));
    bool imprime = false;
    {
        // The inner block ends the life of the page object before the grid is put back and a
        // message may open. A failed start or a failed end both leave the flag false.
        plat::TwipPrinter page(imprimante);
        if (page.begin()) {
            Imprime_Resultats(page, type);
            imprime = page.end();
        }
    }
    // Restored whether or not the printing worked, from column 1 since column 0 was not changed.
    for (int c = 1; c < Nb_Colonnes; ++c)
        FGdesti->setColWidth(c, largeurs[static_cast<size_t>(c)]);
    FGdesti->setRedraw(dessin);
    plat::setHourglass(false);
    if (!imprime)
        plat::messageBox(Texte_Impression_Impossible(), plat::Icon::Exclamation, plat::Buttons::Ok,
                         windowTitle());
}

void VEREStat::Imprime_Resultats(plat::TwipPrinter& page, int type) const
{
    const int tx = page.dot();
    const int ty = page.dot();
    // The font must be set before the title and the headings are measured.
    page.setFont(QStringLiteral("Arial"), 7);
    const QString titre = windowTitle().toUpper() + QStringLiteral(" - ") + Combo1->currentText();
    // The grid's widths; a table wider than the paper leaves between
    // margins as wide as its left one shrinks to fit.
    std::array<int, Nb_Colonnes> largeurs{};
    int total = 0;
    for (int c = 0; c < Nb_Colonnes; ++c) {
        largeurs[static_cast<size_t>(c)] = FGdesti->ColWidth(c);
        total += largeurs[static_cast<size_t>(c)];
    }
    // What is left between two equal margins once the nine one-dot gaps between columns are taken
    // away.
    const int place = page.pageWidth() - 2 * Gauche_Impression - (Nb_Colonnes - 1) * tx;
    if (total > place && place > 0) {
        // Each width shrinks in proportion: with 15225 to fit into 11000, a column of 2250 becomes
        // 1625. Division rounds down, so the sum does not exceed the room, and the long long
        // product cannot overflow an int.
        for (int& l : largeurs)
            l = static_cast<int>(static_cast<long long>(l) * place / total);
    }
    // Each column's left edge, and the right end of the last one.
    std::array<int, Nb_Colonnes> gauches{};
    int x = Gauche_Impression;
    for (int c = 0; c < Nb_Colonnes; ++c) {
        gauches[static_cast<size_t>(c)] = x;
        x += largeurs[static_cast<size_t>(c)] + tx;
    }
    // The last column has no gap after it, so the one added by the loop is taken back.
    const int droite = x - tx;
    const int lignes = FGdesti->Rows();
    int r = 1;
    bool premiere = true;
    // The body runs once even for a grid without rows, which gives a page with the title and the
    // headings.
    do {
        if (!premiere)
            page.newPage();
        premiere = false;
        page.print((page.pageWidth() - page.textWidth(titre)) / 2, Haut_Titre_Impression, titre);
        const int y0 = Haut_Impression;
        // A heading wider than its column goes over up to three lines; the
        // heading row grows to hold them.
        int hauteur = FGdesti->RowHeight(0);
        for (int c = 0; c < Nb_Colonnes; ++c) {
            const auto k = static_cast<size_t>(c);
            const int n =
                page.printHeading(gauches[k], y0 + ty, largeurs[k], FGdesti->TextMatrix(0, c),
                                  plat::TwipPrinter::Blank::After);
            hauteur = std::max(hauteur, n * page.lineHeight());
        }
        page.line(Gauche_Impression, y0, droite, y0);
        int y = y0 + hauteur + ty;
        page.line(Gauche_Impression, y, droite, y);
        // The row number carries on from page to page while the count of rows seen starts again at
        // 0.
        for (int vues = 0; r < lignes; ++r) {
            // Kind 0 leaves out the calls and kind 1 the folded calls: they
            // count on the page all the same.
            const bool appel = FGdesti->TextMatrix(r, 0) == u' ';
            const int h = type == 2 ? Pas_Tous_Appels : FGdesti->RowHeight(r);
            const bool omise = (type == 0 && appel) || (type == 1 && h == 0);
            // A row that does not fit is left for the next page, since r has not moved. The test
            // on the count lets the first row of a page through whatever its height; otherwise the
            // same row would be put off for ever.
            if (++vues > Lignes_Par_Page ||
                (!omise && y + h + ty > page.pageHeight() - Marge_Bas_Impression && vues > 1))
                break;
            if (omise)
                continue;
            for (int c = 0; c < Nb_Colonnes; ++c) {
                QString texte = FGdesti->TextMatrix(r, c).trimmed();
                // The mark must agree with what is printed: without the calls an open "-" becomes
                // "+", and with all of them a folded "+" becomes "-". The print as on the screen
                // keeps the mark.
                if (c == 0 && type == 0 && texte == u'-')
                    texte = QStringLiteral("+");
                else if (c == 0 && type == 2 && texte == u'+')
                    texte = QStringLiteral("-");
                else if (c == Colonne_Heure)
                    texte = texte.left(Longueur_Heure_Imprimee);
                // A text wider than its cell is cut at the cell's right edge.
                const auto k = static_cast<size_t>(c);
                // The text starts one dot inside the left limit of its clipping, to stand clear of
                // the vertical rule.
                page.print(gauches[k] + 2 * tx, y + ty, texte + u' ', gauches[k] + tx,
                           gauches[k] + largeurs[k]);
            }
            y += h + ty;
            page.line(Gauche_Impression, y, droite, y);
        }
        // The vertical rules come last because their lower end is known only when the page's rows
        // are done.
        for (int c = 0; c < Nb_Colonnes; ++c)
            page.line(gauches[static_cast<size_t>(c)], y0, gauches[static_cast<size_t>(c)], y);
        page.line(droite, y0, droite, y);
    } while (r < lignes);
}

void VEREStat::SSCok_Click()
{
    SSFrame1->hide();
    close();
}

void VEREStat::Form_QueryUnload(bool& /*cancel*/)
{
    // The menu comes back however the screen is closed, by its button or from its frame.
    Montre_Ecran(QStringLiteral("VEREMenu"));
}

bool VEREStat::eventFilter(QObject* objet, QEvent* e)
{
    // Only the release of the left button counts. Returning true ends the event there; the others
    // go on to the base form.
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        for (int i = 0; i < Nb_Faisceaux; ++i) {
            const auto k = static_cast<size_t>(i);
            if (objet == Nomc[k] || objet == Etatc[k]) {
                Nomc_Click(i);
                return true;
            }
        }
    }
    return plat::Form::eventFilter(objet, e);
}
