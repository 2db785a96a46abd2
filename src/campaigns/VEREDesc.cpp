/*
 * Edits one campaign descriptor, held as the record behind descr_, through a name line, three tabs
 * and the OK, Cancel and Apply buttons. The constructor builds the widgets, Form_Load captions and
 * empties them, and each activation looks at Tag to see whether another screen has passed a
 * descriptor name or a list. Check boxes, pickers and list commands write to the record at once,
 * while typed fields reach it when the focus leaves them. OK and Apply send the record out through
 * Ecrire_Descripteur, provided present_ and nom_lu_ say it was read under the name now shown. In
 * the list grid, the last row stays blank and stands for a list to be added, so row k shows entry
 * k of the record and Nb_Listes_Desc must be one less than the row count.
 */
#include "campaigns/VEREDesc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "campaigns/Champs_Desc.h"
#include "campaigns/FAAPsupp.h"
#include "campaigns/FaaLstDs.h"
#include "campaigns/Lignes_Dialogue.h"
#include "campaigns/Module1.h"
#include "campaigns/VEREPlst.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Campagne.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Fenetres.h"
#include "session/FrmListe.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// The item has no owner until setItem gives it to the table.
QTableWidgetItem* Cellule(const QString& texte)
{
    auto* item = new QTableWidgetItem(texte);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

// The width of a box that shows `caracteres` digits.
int Largeur_Champ(const QLineEdit* champ, int caracteres)
{
    // The 14 pixels are added once, whatever the length: with digits 7 pixels wide, a field of 4
    // gets 28 + 14 = 42.
    return champ->fontMetrics().horizontalAdvance(QString(caracteres, u'0')) + 14;
}

} // namespace

// The criteria tab is built with the _Descr counts, while the form declares counts of its own. If
// the two stop agreeing, the build fails instead of a loop running past the check boxes.
static_assert(VEREDesc::Nb_Impressions == Nb_Impressions_Descr);
static_assert(VEREDesc::Nb_Repetitions == Nb_Repetitions_Descr);

VEREDesc::VEREDesc() : descr_(std::make_unique<Descr>())
{
    // Labels are numbered from 1 and slot 0 gets no widget here, so Label[0] must not be used.
    // They have to exist before the Cree_Onglet methods, which only place them.
    for (size_t i = 1; i < Label.size(); ++i)
        Label[i] = new QLabel(this);
    Text1 = new QLineEdit(this);
    Text1->setMaxLength(Largeur_Nom_Campagne);
    // The field's number is its identity throughout: the same n selects its preparation, its width
    // and the rule applied when it is left. Renumbering a field means changing all of these
    // together.
    for (int n = 1; n <= Nb_Champs; ++n) {
        auto* champ = new QLineEdit(this);
        Prepare_Champ_Desc(champ, n);
        MaskEdBox[static_cast<size_t>(n)] = champ;
    }
    Combo1 = new QComboBox(this);
    Combo1->setEditable(true);
    // What the operator types is not added to the choices, so the list keeps the two natures
    // Form_Load puts in it.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    for (QToolButton** b : {&SSCommand1, &SSCommand2, &SSCommand3, &SSCommand4}) {
        *b = new QToolButton(this);
        (*b)->setText(QStringLiteral("..."));
    }
    SSCimport = new QPushButton(this);
    SSCexporter = new QPushButton(this);
    SSCsupprimer = new QPushButton(this);
    plat::createButtons(SSCval, this, this, &VEREDesc::SSCval_Click);
    plat::markCancel(SSCval[1]);

    TabStrip1 = new QTabWidget(this);
    // The frames are created without a parent because addTab takes them over. They must exist
    // before the three builders below, which lay out their contents inside them.
    for (QFrame*& f : fraTab) {
        f = new QFrame;
        TabStrip1->addTab(f, QString());
    }
    Cree_Onglet_General();
    Cree_Onglet_Criteres();
    Cree_Onglet_Listes();

    auto* entete = new QGridLayout;
    entete->addWidget(Label[1], 0, 0);
    entete->addWidget(Text1, 0, 1);
    entete->addWidget(SSCommand4, 0, 2);
    entete->addWidget(Label[34], 1, 0);
    entete->addWidget(MaskEdBox[14], 1, 1, 1, 2);
    entete->setColumnStretch(3, 1);
    auto* fichiers = new QHBoxLayout;
    fichiers->addWidget(SSCimport);
    fichiers->addWidget(SSCexporter);
    fichiers->addWidget(SSCsupprimer);
    entete->addLayout(fichiers, 0, 4, 2, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch(1);
    for (QPushButton* b : SSCval)
        bas->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addLayout(entete);
    page->addWidget(TabStrip1, 1);
    page->addLayout(bas);

    connect(SSCommand1, &QToolButton::clicked, this, &VEREDesc::SSCommand1_Click);
    connect(SSCommand2, &QToolButton::clicked, this, &VEREDesc::SSCommand2_Click);
    connect(SSCommand3, &QToolButton::clicked, this, &VEREDesc::SSCommand3_Click);
    connect(SSCommand4, &QToolButton::clicked, this, &VEREDesc::SSCommand4_Click);
    connect(SSCimport, &QPushButton::clicked, this, &VEREDesc::Importe_Descripteur);
    connect(SSCexporter, &QPushButton::clicked, this, &VEREDesc::Exporte_Descripteur);
    connect(SSCsupprimer, &QPushButton::clicked, this, &VEREDesc::SSCsupprimer_Click);
    connect(TabStrip1, &QTabWidget::tabBarClicked, this, &VEREDesc::Affiche_Onglet_Desc);

    // Tab goes through the fields in the order they are read on screen.
    QWidget* ordre[] = {Text1,         SSCommand4,    MaskEdBox[14], MaskEdBox[1],  MaskEdBox[2],
                        MaskEdBox[3],  MaskEdBox[4],  Combo1,        MaskEdBox[11], SSCommand1,
                        MaskEdBox[5],  MaskEdBox[6],  MaskEdBox[7],  MaskEdBox[8],  MaskEdBox[9],
                        MaskEdBox[10], MaskEdBox[12], SSCommand2,    MaskEdBox[13], SSCommand3};
    // Each call links one widget to the next, so the 20 entries make 19 links; the i + 1 bound
    // keeps ordre[i + 1] inside the array.
    for (size_t i = 0; i + 1 < std::size(ordre); ++i)
        setTabOrder(ordre[i], ordre[i + 1]);

    // The filter is what brings focus and key events of these widgets to eventFilter. A field left
    // out would still accept typing, but its text would not go through Quitte_Champ and so would
    // not reach the record.
    Text1->installEventFilter(this);
    for (int n = 1; n <= Nb_Champs; ++n)
        MaskEdBox[static_cast<size_t>(n)]->installEventFilter(this);
    Combo1->installEventFilter(this);
    FGdsc_lst->installEventFilter(this);
}

// Defined here, where Descr is a complete type, as the deletion done by descr_ requires.
VEREDesc::~VEREDesc() = default;

void VEREDesc::Cree_Onglet_General()
{
    auto* onglet = new QVBoxLayout(fraTab[0]);
    Frame2 = new QGroupBox(fraTab[0]);
    Frame3 = new QGroupBox(fraTab[0]);
    Frame4 = new QGroupBox(fraTab[0]);
    Frame5 = new QGroupBox(fraTab[0]);
    // Each row: its caption, then its field with what goes beside it.
    const auto ligne = [](QGroupBox* cadre, std::initializer_list<QWidget*> w) {
        auto* g = qobject_cast<QGridLayout*>(cadre->layout());
        if (!g)
            g = new QGridLayout(cadre);
        // A new grid already reports one row, so the first line of a box lands on row 1 and row 0
        // stays empty.
        const int r = g->rowCount();
        auto* suite = new QHBoxLayout;
        bool premier = true;
        for (QWidget* x : w) {
            if (premier)
                g->addWidget(x, r, 0);
            else
                suite->addWidget(x);
            premier = false;
        }
        suite->addStretch(1);
        g->addLayout(suite, r, 1);
        g->setColumnStretch(1, 1);
    };
    ligne(Frame2, {Label[4], Label[19], MaskEdBox[1], Label[20], MaskEdBox[2]});
    ligne(Frame2, {Label[5], Label[21], MaskEdBox[3], Label[22], MaskEdBox[4]});
    ligne(Frame3, {Label[6], Combo1});
    ligne(Frame3, {Label[7], MaskEdBox[11], SSCommand1, Label[35]});
    ligne(Frame3, {Label[8], MaskEdBox[5]});
    ligne(Frame3, {Label[9], MaskEdBox[6], Label[16]});
    ligne(Frame4, {Label[10], MaskEdBox[7]});
    ligne(Frame4, {Label[11], MaskEdBox[8], Label[17]});
    ligne(Frame4, {Label[12], MaskEdBox[9], Label[18]});
    ligne(Frame5, {Label[13], MaskEdBox[10]});
    ligne(Frame5, {Label[14], MaskEdBox[12], SSCommand2, Label[36]});
    ligne(Frame5, {Label[15], MaskEdBox[13], SSCommand3, Label[37]});
    // A field is as wide as what it holds.
    for (int n = 1; n <= Nb_Champs; ++n) {
        QLineEdit* champ = MaskEdBox[static_cast<size_t>(n)];
        champ->setFixedWidth(Largeur_Champ(champ, Longueur_Champ_Desc(n)));
    }
    Combo1->setMinimumContentsLength(18);

    for (QGroupBox* f : {Frame2, Frame3, Frame4, Frame5})
        onglet->addWidget(f);
    onglet->addStretch(1);
    // These labels show the names that go with the numbers in fields 11, 12 and 13, which are
    // written later by the pickers and by Quitte_Champ. The minimum width keeps room for them
    // while they are empty.
    for (QLabel* l : {Label[35], Label[36], Label[37]})
        l->setMinimumWidth(200);
}

void VEREDesc::Cree_Onglet_Criteres()
{
    auto* onglet = new QVBoxLayout(fraTab[1]);
    Fsaisielst = new QGroupBox(fraTab[1]);
    auto* g = new QGridLayout(Fsaisielst);
    g->addWidget(Label[2], 0, 1, Qt::AlignHCenter);
    g->addWidget(Label[23], 0, 2, Qt::AlignHCenter);
    // Grid row 0 holds the two headings, hence r + 1. Every outcome gets a print box, but only the
    // first Nb_Repetitions_Descr get a repeat box, so rep must not be indexed beyond that count.
    for (int r = 0; r < Nb_Impressions_Descr; ++r) {
        const auto i = static_cast<size_t>(r);
        g->addWidget(Label[24 + i], r + 1, 0);
        if (r < Nb_Repetitions_Descr) {
            rep[i] = new QCheckBox(Fsaisielst);
            g->addWidget(rep[i], r + 1, 1, Qt::AlignHCenter);
            // clicked comes from the operator's action and not from setChecked, so showing a
            // record in the boxes does not write back into it. The row number is captured by value
            // because r changes with the loop.
            connect(rep[i], &QCheckBox::clicked, this, [this, r] { rep_Click(r); });
        }
        prn[i] = new QCheckBox(Fsaisielst);
        g->addWidget(prn[i], r + 1, 2, Qt::AlignHCenter);
        connect(prn[i], &QCheckBox::clicked, this, [this, r] { prn_Click(r); });
    }
    g->setColumnStretch(0, 1);
    onglet->addWidget(Fsaisielst);
    onglet->addStretch(1);
}

void VEREDesc::Cree_Onglet_Listes()
{
    auto* onglet = new QVBoxLayout(fraTab[2]);
    onglet->addWidget(Label[3]);
    // The single row is the blank one that stands for a new list; the grid must not go below it.
    FGdsc_lst = new QTableWidget(1, Nb_Colonnes, fraTab[2]);
    FGdsc_lst->verticalHeader()->hide();
    FGdsc_lst->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGdsc_lst->setSelectionMode(QAbstractItemView::SingleSelection);
    FGdsc_lst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGdsc_lst->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Widths in the proportions 1.5, 3, 1.8, 3, 1.5 of a column's unit.
    constexpr int unite = 60;
    // With a unit of 60 the columns are 90, 180, 108, 180 and 90 pixels wide. They add up to 648,
    // which is the 10.8 units used for the minimum width below, plus 24 pixels to spare.
    constexpr double proportions[Nb_Colonnes] = {1.5, 3, 1.8, 3, 1.5};
    for (int c = 0; c < Nb_Colonnes; ++c)
        FGdsc_lst->setColumnWidth(c, static_cast<int>(std::lround(proportions[c] * unite)));
    FGdsc_lst->setMinimumWidth(static_cast<int>(10.8 * unite) + 24);
    onglet->addWidget(FGdsc_lst, 1);
    auto* boutons = new QHBoxLayout;
    plat::createButtons(SSCgest, fraTab[2], this, &VEREDesc::SSCgest_Click);
    for (QPushButton* b : SSCgest)
        boutons->addWidget(b);
    boutons->addStretch(1);
    SSCedit = new QPushButton(fraTab[2]);
    boutons->addWidget(SSCedit);
    onglet->addLayout(boutons);
    connect(SSCedit, &QPushButton::clicked, this, &VEREDesc::SSCedit_Click);
    connect(FGdsc_lst, &QTableWidget::cellDoubleClicked, this, &VEREDesc::FGdsc_lst_DblClick);
}

void VEREDesc::Form_Load()
{
    loadPrelude();
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    Nom_Modele = QStringLiteral("MODELE.fdc");
    // Lit_Tag accepts a name from a launch screen only while this is 0, so it has to be cleared at
    // each load.
    Origine_Appel = 0;
    Text1->clear();
    MaskEdBox[14]->clear();
    Charge_Noms_Campagne();
    const Etat_Module1& m = Module1();
    // The order matters: Quitte_Combo1 takes index 0 for nature 0 and index 1 for any other
    // nature.
    Combo1->addItem(m.Noms_Nature[0]);
    Combo1->addItem(m.Noms_Nature[1]);
    // Adding the first item to an empty combo box selects it, so both the index and the text are
    // cleared to open with no nature shown.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    Met_Legendes();
    Effacer_Descripteur();
    Affiche_Onglet_Desc(0);
    plat::setHourglass(false);
}

void VEREDesc::Met_Legendes()
{
    setWindowTitle(Lit_Texte("VEREDesc", "titre", "Gestion des descripteurs de campagne"));
    Label[1]->setText(Lit_Texte("VEREDesc", "nom", "Nom"));
    Label[34]->setText(Lit_Texte("VEREDesc", "lib303", "Libellé"));
    SSCimport->setText(Lit_Texte("BOUTON", "importer", "&Importer"));
    SSCexporter->setText(Lit_Texte("BOUTON", "exporter", "E&xporter"));
    SSCsupprimer->setText(Lit_Texte("BOUTON", "Supprimer", "&Supprimer"));
    SSCval[0]->setText(Lit_Texte("BOUTON", "ok", "&Ok"));
    SSCval[1]->setText(Lit_Texte("BOUTON", "Annuler", "&Annuler"));
    SSCval[2]->setText(Lit_Texte("BOUTON", "Appliquer", "A&ppliquer"));
    SSCedit->setText(Lit_Texte("BOUTON", "Edit", "&Editer"));
    SSCgest[0]->setText(Lit_Texte("BOUTON", "Changer", "Modifier"));
    SSCgest[1]->setText(Lit_Texte("BOUTON", "Ajouter", "Ajouter"));
    SSCgest[2]->setText(Lit_Texte("BOUTON", "Supprimer", "Supprimer"));

    TabStrip1->setTabText(0, Lit_Texte("VEREDesc", "onglet01", "Paramètres généraux"));
    TabStrip1->setTabToolTip(0, Lit_Texte("VEREDesc", "onglet01b", "Paramètres de bases"));
    TabStrip1->setTabText(1, Lit_Texte("VEREDesc", "onglet02", "Critères de répétitions"));
    TabStrip1->setTabToolTip(
        1, Lit_Texte("VEREDesc", "onglet02b",
                     "Critères de répétition des tentatives d'appels effectuées"));
    TabStrip1->setTabText(2, Lit_Texte("VEREDesc", "onglet03", "Listes d'appels"));
    TabStrip1->setTabToolTip(
        2, Lit_Texte("VEREDesc", "onglet03b", "Liste des listes de numèros d'appels"));

    Frame2->setTitle(Lit_Texte("VEREDesc", "lib101", "PERIODE D'ACTIVATION DE LA CAMPAGNE"));
    Label[4]->setText(Lit_Texte("VEREDesc", "lib102", "Tranche horaire de suspension"));
    Label[19]->setText(Lit_Texte("VERE", "lib001", "De"));
    Label[20]->setText(Lit_Texte("VERE", "lib002", "à"));
    Label[5]->setText(Lit_Texte("VEREDesc", "lib103", "Date et heure limite de déroulement"));
    Label[21]->setText(Lit_Texte("VERE", "lib003", "Le"));
    Label[22]->setText(Lit_Texte("VERE", "lib004", "à"));
    Frame3->setTitle(Lit_Texte("VEREDesc", "lib104", "PARAMETRES DE DIFFUSION"));
    Label[6]->setText(Lit_Texte("VEREDesc", "lib105", "Nature de l'information à diffuser"));
    Label[7]->setText(Lit_Texte("VEREDesc", "lib106", "Identifiant de l'information à diffuser"));
    Label[8]->setText(Lit_Texte("VEREDesc", "lib107", "Nombre maximum de diffusion"));
    Label[9]->setText(Lit_Texte("VEREDesc", "lib108", "Durée du silence après chaque diffusion"));
    Label[16]->setText(Lit_Texte("Commun", "Secondes", "secondes"));
    Frame4->setTitle(Lit_Texte("VEREDesc", "lib109", "PARAMETRES D'APPEL POUR CHAQUE NUMERO"));
    Label[10]->setText(Lit_Texte("VEREDesc", "lib110", "Nombre masimum de tentative"));
    Label[11]->setText(Lit_Texte("VEREDesc", "lib111", "Durée maximum de sonnerie"));
    Label[17]->setText(Lit_Texte("Commun", "Secondes", "secondes"));
    Label[12]->setText(Lit_Texte("VEREDesc", "lib112", "Durée minimum entre chaque tentative"));
    Label[18]->setText(Lit_Texte("Commun", "Minutes", "minutes"));
    Frame5->setTitle(Lit_Texte("VEREDesc", "lib113", "PARAMETRES D'APPEL POUR LA CAMPAGNE"));
    Label[13]->setText(Lit_Texte("VEREDesc", "lib114", "Numéro du faisceau de ligne associé"));
    Label[14]->setText(Lit_Texte("VEREDesc", "lib115", "Numéro de l'application associé"));
    Label[15]->setText(Lit_Texte("VEREDesc", "lib116", "N° d'application pour les appels entrant"));

    Fsaisielst->setTitle(Lit_Texte("VEREDesc", "lib201",
                                   "Critères de répétition des tentatives d'appels effectuées"));
    Label[2]->setText(Lit_Texte("VEREDesc", "lib202", "Répétition"));
    Label[23]->setText(Lit_Texte("VEREDesc", "lib203", "Impression"));
    // Outcome i is captioned by label 24 + i, the numbering Cree_Onglet_Criteres uses to place the
    // rows; outcome 3, for example, is Label[27].
    for (int i = 0; i < Nb_Issues_Appel; ++i)
        Label[24 + i]->setText(Libelle_Issue_Appel(i));
    Label[33]->setText(Lit_Texte("VEREDesc", "lib213", "Appel terminé"));

    Label[3]->setText(Lit_Texte("VEREDesc", "lib301", "Liste des listes de numèros d'appels"));
    FGdsc_lst->setHorizontalHeaderLabels(
        {Lit_Texte("VEREDesc", "lib302", "Nom"), Lit_Texte("VEREDesc", "lib303", "Libellé"),
         Lit_Texte("VEREDesc", "lib304", "Type"), Lit_Texte("VEREDesc", "lib305", "Application"),
         Lit_Texte("VEREDesc", "lib306", "Information")});
}

void VEREDesc::Affiche_Onglet_Desc(int index)
{
    // tabBarClicked gives -1 when the click falls beside the tabs, so the index is checked before
    // use.
    if (index >= 0 && index < static_cast<int>(fraTab.size()))
        TabStrip1->setCurrentIndex(index);
}

// ---- Tags ------------------------------------------------------------------

void VEREDesc::Form_Activate()
{
    // This runs at every activation, not just the first, which is how a list chosen in another
    // screen is picked up on return.
    Lit_Tag();
}

// The first 8 characters of Tag name the function and the rest is its data. Any other prefix is
// ignored, so tags left by the dialogs do no harm here. A second activation with the same launch
// tag must not read the descriptor again, as that would replace edits not yet saved.
void VEREDesc::Lit_Tag()
{
    const QString fonction = Tag.left(8);
    if (fonction == QLatin1String("FCT_LAND") || fonction == QLatin1String("FCT_LANC")) {
        // The launch screens hand their descriptor once per opening.
        if (Origine_Appel != 0)
            return;
        // Ferme uses this value to choose the screen to show again. With "FCT_LANCPROMO" it
        // becomes 2 and the name read is "PROMO".
        Origine_Appel = fonction == QLatin1String("FCT_LAND") ? 1 : 2;
        // A name picked in the launch screen keeps its 13 characters.
        Text1->setText(Tag.mid(8, Largeur_Nom_Campagne).trimmed());
        Lire_Descripteur(Text1->text());
    } else if (fonction == QLatin1String("FCT_LIST")) {
        Recoit_Liste(Tag);
    }
}

// The tag has fixed columns: the function in 0 to 7, a flag in 8, the name in 9 to 21 and the
// label from 22. Flag A leaves everything unchanged. Otherwise the current row decides: the blank
// row adds a list, and a filled row has just its name replaced, keeping its type, application and
// information.
void VEREDesc::Recoit_Liste(const QString& tag)
{
    if (tag.mid(8, 1) == QLatin1String("A"))
        return;
    const QString nom = tag.mid(9, Largeur_Nom_Campagne).trimmed();
    const QString libelle = tag.mid(22, Largeur_Libelle_Descr);
    int ligne = Ligne_Courante();
    const int vide = FGdsc_lst->rowCount() - 1;
    // The blank row's index equals the number of lists, so it is also the index of the first free
    // entry in the record.
    if (ligne == vide) {
        // A new list: as the editor's own add path, not past the last row
        // it may add.
        if (ligne + 1 >= Ligne_Limite || ligne >= Nb_Listes_Descr) {
            plat::beep();
            return;
        }
        Entree_Descr& e = descr_->Listes[static_cast<size_t>(ligne)];
        std::memset(&e, 0, sizeof e);
        conv_string_byte(nom, Largeur_Nom_Campagne, e.Nom_Liste);
        e.Type_Liste = 1;
        e.Appli_Liste = -1;
        e.Info_Liste = -1;
        // The record is filled first because Texte_Ligne_Liste reads it. Inserting at the blank
        // row's place pushes that row down, so the grid still ends with it once the count goes up.
        FGdsc_lst->insertRow(ligne);
        Ecrit_Ligne(ligne, Texte_Ligne_Liste(ligne));
        ++Nb_Listes_Desc;
        Selectionne_Ligne(ligne);
    } else if (conv_byte_string(descr_->Listes[static_cast<size_t>(ligne)].Nom_Liste,
                                Largeur_Nom_Campagne) != nom) {
        conv_string_byte(nom, Largeur_Nom_Campagne,
                         descr_->Listes[static_cast<size_t>(ligne)].Nom_Liste);
        FGdsc_lst->setItem(ligne, 0, Cellule(nom));
    }
    // The label goes to the cell and not to the record. When the row is next rewritten, its text
    // comes from Texte_Ligne_Liste again.
    FGdsc_lst->setItem(ligne, 1, Cellule(libelle.trimmed()));
}

// ---- Grid --------------------------------------------------------------------

int VEREDesc::Ligne_Courante() const
{
    // With no current cell the blank row is taken, so Modify and Delete then find no list to act
    // on, while Add works as usual.
    const int ligne = FGdsc_lst->currentRow();
    return ligne < 0 ? FGdsc_lst->rowCount() - 1 : ligne;
}

// Ligne_Courante reads the current cell, not the highlighted row, so the two are moved together to
// keep commands on the row the operator sees.
void VEREDesc::Selectionne_Ligne(int ligne)
{
    FGdsc_lst->setCurrentCell(ligne, 0);
    FGdsc_lst->selectRow(ligne);
}

// The text holds the cells separated by tabs. Missing cells are shown empty and extra ones are
// dropped: "A", tab, "B" fills columns 0 and 1 and blanks the other three.
void VEREDesc::Ecrit_Ligne(int ligne, const QString& texte)
{
    const QStringList cellules = texte.split(u'\t');
    for (int c = 0; c < Nb_Colonnes; ++c) {
        const QString cellule = c < cellules.size() ? cellules[c] : QString();
        // A row shown again keeps its cells: only their texts change.
        if (QTableWidgetItem* item = FGdsc_lst->item(ligne, c))
            item->setText(cellule);
        else
            FGdsc_lst->setItem(ligne, c, Cellule(cellule));
    }
}

// Leaves the blank row alone in the grid. Neither the record nor Nb_Listes_Desc is touched, so the
// caller must empty them too or rows and entries no longer match.
void VEREDesc::Vide_Grille()
{
    FGdsc_lst->clearContents();
    FGdsc_lst->setRowCount(1);
}

// The two lookups come before the formatting because the row is built from the label and object
// fields of Module1, not from anything they return here.
QString VEREDesc::Texte_Ligne_Liste(int entree)
{
    const Entree_Descr& e = descr_->Listes[static_cast<size_t>(entree)];
    Lit_Libelle_Liste(conv_byte_string(e.Nom_Liste, Largeur_Nom_Campagne));
    int32_t reference = -1;
    Rech_Objet_Campagne(2, reference, e.Appli_Liste);
    const Etat_Module1& m = Module1();
    return AAPconv_Desc_List(e, m.Lib_Liste, m.Num_Objet, m.Nom_Objet, m.Types_Liste);
}

void VEREDesc::Remplit_Grille()
{
    plat::setHourglass(true);
    FGdsc_lst->setRowCount(Nb_Listes_Desc + 1);
    for (int k = 0; k < Nb_Listes_Desc; ++k)
        Ecrit_Ligne(k, Texte_Ligne_Liste(k));
    // When the grid shrinks, the row that becomes the blank one may still hold an old list: going
    // from 5 lists to 3, row 3 showed the fourth. takeItem hands the cell over, hence the delete,
    // which accepts a null for a cell that was empty.
    for (int c = 0; c < Nb_Colonnes; ++c)
        delete FGdsc_lst->takeItem(Nb_Listes_Desc, c);
    Selectionne_Ligne(0);
    plat::setHourglass(false);
}

// Mode_Liste_Desc must be set by the caller: 0 adds a list, anything else changes the current one.
// The dialog's answer starts with O to accept or S to delete; any other first character leaves the
// record as it was.
void VEREDesc::Edite_Liste_Desc()
{
    const int ligne = Ligne_Courante();
    const bool nouvelle = Mode_Liste_Desc == 0;
    // The same limit as in Recoit_Liste, which tests the blank row's index plus one: that index is
    // Nb_Listes_Desc.
    if (nouvelle && Nb_Listes_Desc >= Ligne_Limite - 1) {
        // No room for one more: the dialog would be answered for nothing.
        plat::beep();
        return;
    }
    if (!nouvelle && (ligne < 0 || ligne >= Nb_Listes_Desc)) {
        plat::beep();
        return;
    }
    Tag = Ligne_Liste_Desc(nouvelle ? nullptr : &descr_->Listes[static_cast<size_t>(ligne)]);
    Tag = Edite_Ligne_Liste(Tag);
    // Padding lets the answer be read by fixed columns whatever its length. An empty answer
    // becomes blanks, so its first character is neither O nor S and nothing changes.
    const QString reponse = Tag.leftJustified(VEREPlst::Longueur_Requete, u' ');
    if (reponse[0] == u'O') {
        const int entree = nouvelle ? Nb_Listes_Desc : ligne;
        Entree_Descr& e = descr_->Listes[static_cast<size_t>(entree)];
        // A new entry starts from zeros so that no bytes of an earlier list remain; an existing
        // one keeps whatever the answer does not set.
        if (nouvelle)
            std::memset(&e, 0, sizeof e);
        // The answer's name ends at its first NUL; the record keeps 13
        // characters, blank-padded.
        conv_string_byte(Lit_Texte_Ligne(reponse, VEREPlst::Col_Nom, Largeur_Nom_Campagne),
                         Largeur_Nom_Campagne, e.Nom_Liste);
        e.Type_Liste = static_cast<int16_t>(Lit_Nombre_Ligne(reponse, VEREPlst::Col_Type));
        e.Appli_Liste = Lit_Nombre_Ligne(reponse, VEREPlst::Col_Application);
        e.Info_Liste = Lit_Nombre_Ligne(reponse, VEREPlst::Col_Information);
        if (nouvelle) {
            ++Nb_Listes_Desc;
            FGdsc_lst->insertRow(entree);
        }
        Ecrit_Ligne(entree, Texte_Ligne_Liste(entree));
        Selectionne_Ligne(entree);
    } else if (reponse[0] == u'S') {
        // In add mode the current row is the blank one, whose index is the number of lists, so
        // there is nothing to delete.
        if (ligne >= Nb_Listes_Desc) {
            plat::beep();
            return;
        }
        Retire_Liste(ligne);
    }
}

// The entry must be an existing list, below Nb_Listes_Desc; otherwise the blank row would be
// removed. With 4 lists and entry 1 removed, the count drops to 3, entries 2 and 3 move to places
// 1 and 2, and place 3 is zeroed.
void VEREDesc::Retire_Liste(int entree)
{
    FGdsc_lst->removeRow(entree);
    // Lowered before the loop so that k + 1 stops at the old last entry, and so that the count
    // then points to the place to empty.
    --Nb_Listes_Desc;
    // The lists after the one removed each move down one place; the place
    // the last one leaves is emptied.
    for (int k = entree; k < Nb_Listes_Desc; ++k)
        descr_->Listes[static_cast<size_t>(k)] = descr_->Listes[static_cast<size_t>(k) + 1];
    std::memset(&descr_->Listes[static_cast<size_t>(Nb_Listes_Desc)], 0, sizeof(Entree_Descr));
    // Selects the list that took the removed one's place, or the blank row if the last list went.
    Selectionne_Ligne(std::min(entree, FGdsc_lst->rowCount() - 1));
}

void VEREDesc::FGdsc_lst_DblClick()
{
    const int ligne = Ligne_Courante();
    if (ligne + 1 >= Ligne_Limite)
        return;
    // The last row is the blank one, so opening it adds a list, while any row above it changes the
    // list it shows. The Enter key in the grid takes this path too.
    Mode_Liste_Desc = ligne < FGdsc_lst->rowCount() - 1 ? 1 : 0;
    Edite_Liste_Desc();
}

void VEREDesc::SSCgest_Click(int index)
{
    const int ligne = Ligne_Courante();
    const bool existante = ligne < FGdsc_lst->rowCount() - 1;
    switch (index) {
    case 0:
        if (existante && ligne + 1 < Ligne_Limite) {
            Mode_Liste_Desc = 1;
            Edite_Liste_Desc();
        } else {
            plat::beep();
        }
        break;
    case 1:
        if (ligne + 1 < Ligne_Limite) {
            // The blank row becomes current before the dialog opens, so a delete answer cannot
            // fall on the list that was selected until then.
            Selectionne_Ligne(FGdsc_lst->rowCount() - 1);
            Mode_Liste_Desc = 0;
            Edite_Liste_Desc();
        } else {
            plat::beep();
        }
        break;
    case 2: {
        if (!existante) {
            plat::beep();
            break;
        }
        Retire_Liste(ligne);
        break;
    }
    default:
        break;
    }
}

void VEREDesc::SSCedit_Click()
{
    const int ligne = Ligne_Courante();
    const QString editeur = QStringLiteral("VEREList");
    if (ligne >= FGdsc_lst->rowCount()) {
        plat::beep();
        return;
    }
    plat::Form* liste = Charge_Ecran(editeur);
    if (!liste) {
        plat::beep();
        return;
    }
    // The blank row has no cell, so the list screen then gets an empty name. The current row stays
    // where it is while this form is hidden, and Recoit_Liste applies what comes back to that row.
    const QTableWidgetItem* nom = FGdsc_lst->item(ligne, 0);
    liste->Tag = QStringLiteral("FCT_DESC") + (nom ? nom->text() : QString());
    Hide();
    liste->Show(false);
}

// ---- Criteria ------------------------------------------------------------------

void VEREDesc::prn_Click(int index)
{
    const auto i = static_cast<size_t>(index);
    // The table gives the place of each box in the record, so the order of rows on screen need not
    // be the order of the bytes.
    descr_->Impression[Octet_Impression[i]] = prn[i]->isChecked() ? 1 : 0;
}

void VEREDesc::rep_Click(int index)
{
    const auto i = static_cast<size_t>(index);
    descr_->Repetition[Octet_Repetition[i]] = rep[i]->isChecked() ? 1 : 0;
}

// ---- Pickers ---------------------------------------------------------------------

void VEREDesc::SSCommand1_Click()
{
    if (descr_->Nature == 0) {
        const std::optional<Choix> choix = Choisit_Objet(FrmListe::Membre::Son);
        if (!choix)
            return;
        Met_Texte(MaskEdBox[11], QString::number(choix->reference));
        Label[35]->setText(choix->visible.left(30));
        descr_->Ident_Information = choix->reference;
    } else if (descr_->Nature == 2) {
        const QString reponse =
            Choisit_Campagne(QStringLiteral("DAPP ") + QString::number(Appli_Radio_Messagerie));
        if (reponse.isEmpty())
            return;
        // The answer has the number in its first 2 characters and the name in the next 16:
        // "12Accueil" gives 12 and "Accueil".
        const auto numero = static_cast<int32_t>(plat::val(reponse.left(2)));
        Met_Texte(MaskEdBox[11], QString::number(numero));
        Label[35]->setText(reponse.mid(2, 16));
        descr_->Ident_Information = numero;
    }
}

void VEREDesc::SSCommand2_Click()
{
    const QString reponse = Choisit_Campagne(QStringLiteral("APPA"));
    if (reponse.isEmpty())
        return;
    // Here the number takes 3 characters and the name is the last 16, unlike the 2-character
    // number of SSCommand1_Click.
    const auto numero = static_cast<int32_t>(plat::val(reponse.left(3)));
    Met_Texte(MaskEdBox[12], QString::number(numero));
    Label[36]->setText(reponse.right(16));
    descr_->Appli_Appelee = numero;
}

void VEREDesc::SSCommand3_Click()
{
    const std::optional<Choix> choix = Choisit_Objet(FrmListe::Membre::Application);
    if (!choix)
        return;
    // The number comes from the start of the visible text, not from the reference that
    // SSCommand1_Click stores for a sound.
    const auto numero = static_cast<int32_t>(plat::val(choix->visible.left(3)));
    Met_Texte(MaskEdBox[13], QString::number(numero));
    Label[37]->setText(choix->visible.right(16));
    descr_->Appli_Entrante = numero;
}

void VEREDesc::SSCommand4_Click()
{
    const QString reponse = Choisit_Campagne(QStringLiteral("DESC"));
    if (reponse.isEmpty())
        return;
    Text1->setText(reponse.left(Largeur_Nom_Campagne).trimmed());
    Lire_Descripteur(Text1->text());
}

// ---- Delete, OK, Cancel, Apply -----------------------------------------------------

void VEREDesc::SSCsupprimer_Click()
{
    const QString nom = Text1->text();
    // An empty name has nothing to delete, and the model descriptor named in Form_Load is kept
    // from deletion.
    if (nom.isEmpty() || nom == Nom_Modele) {
        plat::beep();
        return;
    }
    FAAPsupp& d = plat::formInstance<FAAPsupp>()();
    d.Tag = QStringLiteral("DESC") + nom;
    d.Show(true);
    // The dialog answers through its own Tag, where "0" means deleted, so it has to be read before
    // the dialog is unloaded.
    const bool supprime = d.Tag == QLatin1String("0");
    plat::formInstance<FAAPsupp>().Unload();
    if (!supprime)
        return;
    Effacer_Descripteur();
    Text1->clear();
    // With no descriptor present, Apply now beeps and OK closes without writing, so the emptied
    // record is not sent back.
    present_ = false;
    nom_lu_.clear();
}

void VEREDesc::SSCval_Click(int index)
{
    const std::optional<Bouton_Fiche> bouton = Bouton_Fiche_De(index);
    if (!bouton)
        return;
    if (*bouton != Bouton_Fiche::Annuler) {
        // Only the descriptor read (or created) goes back, under its own
        // name: the record may still hold another one's bytes.
        const bool lu = present_ && Text1->text() == nom_lu_;
        if (!lu && *bouton == Bouton_Fiche::Appliquer) {
            plat::beep();
            return;
        }
        // Apply has already returned by this point if nothing was read. The other button simply
        // closes, since there is no record to write.
        if (!present_) {
            close();
            return;
        }
        if (!lu) {
            plat::beep();
            plat::messageBox(Lit_Texte("VEREDesc", "nonlu",
                                       "Le descripteur %1 n'a pas été lu : rien n'est enregistré.")
                                 .arg(Text1->text()),
                             plat::Icon::Exclamation, plat::Buttons::Ok, windowTitle());
            return;
        }
    }
    // Result 2 of Ecrire_Descripteur is the one passed on as a failure; any other counts as
    // written.
    Clic_Bouton_Fiche(*this, *bouton, [this] { return Ecrire_Descripteur(Text1->text()) != 2; });
}

void VEREDesc::Form_QueryUnload(bool& /*cancel*/)
{
    // cancel is left untouched, so this form does not refuse to close.
    Ferme();
}

void VEREDesc::Ferme()
{
    // The screen that opened the editor shows again.
    QString ecran = QStringLiteral("VEREMenu");
    if (Origine_Appel == 1)
        ecran = QStringLiteral("VERELand");
    else if (Origine_Appel == 2)
        ecran = QStringLiteral("VERELanc");
    Montre_Ecran(ecran);
}

// ---- Fields ------------------------------------------------------------------------

bool VEREDesc::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FGdsc_lst && e->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(e);
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            FGdsc_lst_DblClick();
            return true;
        }
        // Tested on the text and not on the key code, so the plus of the main keyboard and that of
        // the keypad both add a list.
        if (touche->text() == QLatin1String("+")) {
            Selectionne_Ligne(FGdsc_lst->rowCount() - 1);
            Mode_Liste_Desc = 0;
            Edite_Liste_Desc();
            return true;
        }
    } else if (objet == Combo1) {
        if (Aiguille_Champ(*this, Combo1, e))
            return true;
    } else if (auto* champ = qobject_cast<QLineEdit*>(objet)) {
        if (Aiguille_Champ(*this, champ, e))
            return true;
    }
    return plat::Form::eventFilter(objet, e);
}

void VEREDesc::Champ_GotFocus(QWidget* champ)
{
    // The text before typing is kept in the session and not in the form, in one place for
    // whichever field has the focus. Champ_LostFocus compares with it to see whether anything
    // changed.
    Etat_Session& s = Session();
    if (champ == Combo1) {
        s.Texte_Avant_Saisie = Combo1->currentText();
        return;
    }
    auto* ligne = qobject_cast<QLineEdit*>(champ);
    if (!ligne)
        return;
    Selectionne_Texte(ligne);
    s.Texte_Avant_Saisie = ligne->displayText();
}

void VEREDesc::Champ_Entree(QWidget* champ)
{
    Q_UNUSED(champ);
    focusNextChild();
}

void VEREDesc::Champ_LostFocus(QWidget* champ)
{
    // Taken as a copy because moving the focus below can bring a new Champ_GotFocus, which
    // overwrites the session's text.
    const QString avant = Session().Texte_Avant_Saisie;
    if (champ == Text1) {
        // Leaving the name unchanged must not read the descriptor again, or edits made in the tabs
        // would be lost.
        if (Text1->text() == avant)
            return;
        // A typed name is cut to what the server knows; cut, it is not the
        // name left, and the press that left the field waits for the
        // operator to see the descriptor it acts on.
        const bool coupe = Coupe_Nom_Saisi(Text1);
        // Any result but 0 means the name could not be used: the previous name is put back and the
        // focus returns to the field.
        if (Lire_Descripteur(Text1->text()) != 0) {
            Refuse_Saisie(Text1, avant);
            plat::beep();
            Deplace_Focus(Text1);
        } else if (coupe) {
            plat::refuseEntry();
        }
        return;
    }
    if (champ == Combo1) {
        Quitte_Combo1(avant);
        return;
    }
    for (int n = 1; n <= Nb_Champs; ++n) {
        if (champ == MaskEdBox[static_cast<size_t>(n)])
            Quitte_Champ(n, avant);
    }
}

void VEREDesc::Quitte_Champ(int numero, const QString& avant)
{
    QLineEdit* champ = MaskEdBox[static_cast<size_t>(numero)];
    // The check and the writing to the record both happen in this call. The text it returns is
    // shown even when the entry is refused, so the field follows the outcome and not what was
    // typed.
    const Issue_Champ_Desc issue = Quitte_Champ_Desc(numero, champ->displayText(), avant, *descr_);
    Montre_Champ(numero, issue.texte);
    if (!issue.accepte)
        plat::refuseEntry();
    if (issue.libelle) {
        if (QLabel* l = numero == 11   ? Label[35]
                        : numero == 12 ? Label[36]
                        : numero == 13 ? Label[37]
                                       : nullptr)
            l->setText(*issue.libelle);
    }
    // The incoming-call application follows the played one, and keeps the
    // focus once after a change.
    if (issue.focus != Issue_Champ_Desc::Focus::Suivant)
        Deplace_Focus(MaskEdBox[13]);
}

void VEREDesc::Montre_Champ(int numero, const QString& texte)
{
    // A number box shows a value past its digits whole, widened to it.
    Met_Texte(MaskEdBox[static_cast<size_t>(numero)], texte);
}

void VEREDesc::Quitte_Combo1(const QString& avant)
{
    const QString texte = Combo1->currentText();
    const Issue_Nature issue =
        Quitte_Nature(Combo1->findText(texte, Qt::MatchExactly), texte, avant, *descr_);
    const int index = Combo1->findText(issue.texte, Qt::MatchExactly);
    // Setting the index also replaces the visible text, so the text is set afterwards; it then
    // shows correctly even when it is not one of the choices.
    if (index >= 0)
        Combo1->setCurrentIndex(index);
    Combo1->setEditText(issue.texte);
    // A refusal stops here, leaving the nature index, the two broadcast fields and the information
    // name as they were.
    if (!issue.accepte) {
        plat::refuseEntry();
        return;
    }
    // Reduces the nature to a position in the two-entry list: 0 stays 0, and any other value, such
    // as the 2 tested in SSCommand1_Click, gives 1.
    index_nature_ = issue.nature == 0 ? 0 : 1;
    MaskEdBox[5]->setEnabled(issue.diffusions_actives);
    MaskEdBox[6]->setEnabled(issue.diffusions_actives);
    if (issue.libelle)
        Label[35]->setText(*issue.libelle);
}
