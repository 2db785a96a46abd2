/*
 * Shows one Par_voie_T2 record in two grids and keeps each cell in step with its field. Form_Load
 * reads the record and fills the grids. A key or double click then leads to Edite, and the
 * dialog's answer passes through Decode_Choix_Lignes to Ecrit_Arrivee or Ecrit_Depart, while
 * Delete goes to the Efface_ methods. Edits stay in par_voie_ until Ecrit_Par_Voie_T2 sends it
 * whole. These methods count grid rows from 1, so Qt rows and record indexes are one less.
 * Headings, cells and text tables must be ready before the Remplit_ methods run.
 */
#include "lines/FParvt2.h"

#include <cmath>
#include <cstring>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "lines/FGet_T2.h"
#include "lines/Grille_2_Print.h"
#include "lines/Grilles_Voies.h"
#include "lines/Plage.h"
#include "platform/Impression.h"
#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// Sizes the departure grid and also bounds the rows an answer may touch, so par_voie_.Acces must
// hold at least this many groups.
constexpr int Nb_Groupes_Affiches = 4;
// Met_Limite derives its stored "no limit" mark from this as 254 + 1, so changing the value also
// changes what is written to the record.
constexpr int Valeur_Max = 254;
const QString Sans_Limite = QStringLiteral("...");

} // namespace

// Builds widgets and connections only; button captions, tab titles, headings and data wait for
// Form_Load.
FParvt2::FParvt2()
{
    setWindowTitle(QStringLiteral("Paramètres des voies"));
    Onglet = new QTabWidget(this);
    // The seven columns include the fixed row number; the heading is Qt's header and takes none of
    // the rows.
    Grid_Voie = new QTableWidget(Nb_Lignes_Arrivee, 7);
    Grid_Dep = new QTableWidget(Nb_Groupes_Affiches, 6);
    // A contiguous selection lets Delete clear a block of arrival cells; the departures take a
    // single selection because their Delete handles just the current cell.
    Prepare_Grille(Grid_Voie, QAbstractItemView::ContiguousSelection);
    Prepare_Grille(Grid_Dep, QAbstractItemView::SingleSelection);
    for (QTableWidget* g : {Grid_Voie, Grid_Dep}) {
        auto* page = new QWidget;
        auto* l = new QVBoxLayout(page);
        l->addWidget(g, 0, Qt::AlignLeft | Qt::AlignTop);
        l->addStretch(1);
        // Page order matters: index 0 is arrivals and 1 departures in Onglet_Click, the tab titles
        // and the print titles. The first page added becomes current at once, but currentChanged
        // is connected after this loop, so Onglet_Click does not run during construction.
        Onglet->addTab(page, QString());
        // Key presses reach Grid_Voie_KeyDown and Grid_Dep_KeyDown through this filter, ahead of
        // the grid's own handling.
        g->installEventFilter(this);
    }
    // The row numbers are no cell to edit.
    connect(Grid_Voie, &QTableWidget::cellDoubleClicked, this, [this](int, int col) {
        if (col > 0)
            Grid_Voie_DblClick();
    });
    connect(Grid_Dep, &QTableWidget::cellDoubleClicked, this, [this](int, int col) {
        if (col > 0)
            Grid_Dep_DblClick();
    });
    // The page left is the other one of the two.
    connect(Onglet, &QTabWidget::currentChanged, this,
            [this](int index) { Onglet_Click(1 - index); });

    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(this);
        // In a dialog, Qt lets Enter press an auto-default button; here Enter is the key that
        // edits a cell.
        b->setAutoDefault(false);
        Bouton[static_cast<size_t>(i)] = b;
    }
    auto* imprime = new QToolButton(this);
    imprime->setIcon(Icone_Ressource(QStringLiteral("imprimer")));
    imprime->setIconSize(QSize(32, 32));
    // The print button takes the last slot before connectButtons walks the array; its index 3 is
    // what Bouton_Click tests for.
    Bouton[3] = imprime;
    plat::connectButtons(Bouton, this, &FParvt2::Bouton_Click);
    plat::markCancel(Bouton[1]);

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(Bouton[3]);
    boutons->addStretch(1);
    for (int i = 0; i < 3; ++i)
        boutons->addWidget(Bouton[static_cast<size_t>(i)]);
    auto* page = new QVBoxLayout(this);
    page->addWidget(Onglet, 1);
    page->addLayout(boutons);
}

// ---- Cells -----------------------------------------------------------------

QString FParvt2::Cellule(const QTableWidget* grille, int row, int col)
{
    // A cell that has no item yet reads as empty text. Row 0 reads the heading, which is how Edite
    // gets the column title for the dialog.
    const QTableWidgetItem* item =
        row == 0 ? grille->horizontalHeaderItem(col) : grille->item(row - 1, col);
    return item ? item->text() : QString();
}

int FParvt2::Ligne_Courante(const QTableWidget* grille)
{
    return grille->currentRow() + 1;
}

void FParvt2::Met_Courante(QTableWidget* grille, int row, int col)
{
    grille->setCurrentCell(row - 1, col);
}

void FParvt2::Met_Cellule(QTableWidget* grille, int row, int col, const QString& texte)
{
    // An existing item is reused so that the alignment, flags and colours set by Init_Grilles
    // survive a change of text. A new item belongs to the grid once setItem has taken it.
    QTableWidgetItem* item = grille->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        grille->setItem(row - 1, col, item);
    }
    item->setText(texte);
}

void FParvt2::Init_Grilles()
{
    // Entry 0 stays empty because it heads the row-number column. The departure headings below
    // reuse entries 3 and 4, so the limit and trace columns read the same on both pages.
    const std::array<QString, 7> voie = {QString(),
                                         Lit_Texte("FParLine", "L2", "N° appelé se terminant par"),
                                         Lit_Texte("FParLine", "Label4", "Application") +
                                             QStringLiteral(" : ") +
                                             Lit_Texte("FParLine", "Label5", "n° + Libellé"),
                                         Lit_Texte("FParLine", "L3", "Nb max de voies"),
                                         Lit_Texte("FParLine", "Label8", "Trace"),
                                         Lit_Texte("FParLine", "Label9", "Clé 1"),
                                         Lit_Texte("FParLine", "Label10", "Clé 2")};
    const QString acces = Lit_Texte("FParLine", "L4", "Accès Primaire n°");
    const std::array<QString, 6> dep = {Lit_Texte("FParLine", "L9", "N° de faisceau"),
                                        Lit_Texte("FAppli", "Label1(1)", "libellé"),
                                        voie[3],
                                        voie[4],
                                        acces + QStringLiteral(" 1"),
                                        acces + QStringLiteral(" 2")};
    Grid_Voie->setHorizontalHeaderLabels({voie.begin(), voie.end()});
    Grid_Dep->setHorizontalHeaderLabels({dep.begin(), dep.end()});

    const std::array<double, 7> largeurs_voie = {1, 3.5, 4, 2, 2, 2, 2};
    const std::array<double, 6> largeurs_dep = {1.2, 4.5, 2.5, 2.5, 2.8, 2.8};
    for (size_t c = 0; c < largeurs_voie.size(); ++c)
        Grid_Voie->setColumnWidth(static_cast<int>(c), Largeur_Colonne(largeurs_voie[c]));
    for (size_t c = 0; c < largeurs_dep.size(); ++c)
        Grid_Dep->setColumnWidth(static_cast<int>(c), Largeur_Colonne(largeurs_dep[c]));
    Largeur_Numero(Grid_Voie, 1);

    // Gives each cell an item, its alignment and, in column 0, its fixed look. The alignment rule
    // is passed in as a function of the column because the text columns differ between the two
    // grids.
    const auto aligne = [this](QTableWidget* g, int rows, auto alignement) {
        for (int r = 1; r <= rows; ++r) {
            for (int c = 0; c < g->columnCount(); ++c) {
                // Met_Cellule creates the missing item, so the lookup on the next line cannot
                // return null.
                Met_Cellule(g, r, c, QString());
                QTableWidgetItem* item = g->item(r - 1, c);
                item->setTextAlignment(alignement(c));
                if (c == 0) {
                    // The fixed column: the row number, never a current cell.
                    item->setText(u' ' + QString::number(r));
                    item->setFlags(Qt::NoItemFlags);
                    item->setBackground(palette().button());
                    item->setForeground(palette().buttonText());
                }
            }
        }
    };
    aligne(Grid_Voie, Nb_Lignes_Arrivee, [](int c) {
        return c == 1   ? Qt::AlignRight | Qt::AlignVCenter
               : c == 2 ? Qt::AlignLeft | Qt::AlignVCenter
                        : Qt::AlignCenter;
    });
    aligne(Grid_Dep, Nb_Groupes_Affiches,
           [](int c) { return c == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter; });
    Ajuste_Taille(Grid_Voie);
    Ajuste_Taille(Grid_Dep);
}

// ---- Loading ---------------------------------------------------------------

void FParvt2::Form_Load()
{
    loadPrelude();
    setWindowTitle(Lit_Texte("FParLine", "Form", "Paramètres des voies"));
    Bouton[0]->setText(QStringLiteral("&OK"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Bouton[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    Onglet->setTabText(0, Lit_Texte("FParLine", "L0", "Arrivée"));
    Onglet->setTabText(1, Lit_Texte("FParLine", "L1", "Départ"));
    Bouton[3]->setToolTip(Onglet->tabText(0) + QStringLiteral(" & ") + Onglet->tabText(1));
    Init_Grilles();

    // Both tables must be read before the grids are filled: Remplit_Arrivees and Remplit_Departs
    // take their trace and flag texts from them.
    Textes_Trace = Textes_Trace_Voies();
    Textes_Coche = Textes_Coche_Voies();

    // Without the record there is nothing to show, nor to write back over
    // the server's: the screen is not opened.
    if (Lit_Enregistrement(Req_Lect_Par_Voie, par_voie_, Rd_Par_voie_T2) != Issue::Acceptee) {
        // The early exit marks the form with tagNo and releases the hourglass itself, since the
        // end of the method is not reached.
        Tag = plat::tagNo;
        plat::setHourglass(false);
        return;
    }
    // A lost link ends the program: loading stops there.
    if (!Remplit_Arrivees())
        return;
    Remplit_Departs();
    Onglet->setCurrentIndex(0);
    // Each grid starts with its bottom right cell current, row 16 column 6 here and row 4 column 5
    // for the departures, so a current cell exists before the first key.
    Met_Courante(Grid_Voie, Nb_Lignes_Arrivee, Grid_Voie->columnCount() - 1);
    Met_Courante(Grid_Dep, Nb_Groupes_Affiches, Grid_Dep->columnCount() - 1);
    Tag = plat::tagYes;
    plat::setHourglass(false);
}

bool FParvt2::Remplit_Arrivees()
{
    for (int r = 1; r <= Nb_Lignes_Arrivee; ++r) {
        // Taken by reference and not const: the Lu_Sans_Moins_Un calls below work on the record's
        // own fields, before the cells are built from them.
        Ligne_Arrivee& l = par_voie_.Lignes[r - 1];
        Met_Cellule(Grid_Voie, r, 1,
                    Sans_Blancs_Finaux(Texte_Numero_Voie(l.Num_Appele)) + QStringLiteral("   "));
        // Stays empty both for a route without an application (-1) and for a label the server
        // refuses.
        QString appli;
        if (l.Appli != -1) {
            // The reference goes out sign-extended; a refused label leaves
            // the cell empty.
            const Libelle_Lie lie = Cherche_Libelle(Type_Application, l.Appli, 16);
            // Rows after this one stay unfilled, and the false result makes Form_Load leave before
            // it sets tagYes.
            if (lie.issue == Libelle_Lie::Issue::Lien_Perdu)
                return false;
            if (lie.issue == Libelle_Lie::Issue::Trouvee)
                appli = lie.numero + QStringLiteral("   ") + lie.libelle;
        }
        Met_Cellule(Grid_Voie, r, 2, appli);
        Met_Cellule(Grid_Voie, r, 3, Texte_Limite(l.Nb_Max_Voies));
        Lu_Sans_Moins_Un(l.Trace);
        Lu_Sans_Moins_Un(l.Cle_1);
        Lu_Sans_Moins_Un(l.Cle_2);
        Met_Cellule(Grid_Voie, r, 4, Texte_Code(Textes_Trace, l.Trace));
        Met_Cellule(Grid_Voie, r, 5, QString::number(l.Cle_1));
        Met_Cellule(Grid_Voie, r, 6, QString::number(l.Cle_2));
    }
    return true;
}

void FParvt2::Remplit_Departs()
{
    for (int r = 1; r <= Nb_Groupes_Affiches; ++r) {
        // The outer Acces is indexed by trunk group, so group 1 is entry 0; the Acces inside it
        // holds that group's two access flags.
        Acces_T2& a = par_voie_.Acces[r - 1];
        Met_Cellule(Grid_Dep, r, 1,
                    Sans_Blancs_Finaux(Texte_Affiche(a.Libelle, Largeur_Numero_Voie)));
        Met_Cellule(Grid_Dep, r, 2, Texte_Limite(a.Nb_Max_Voies));
        Lu_Sans_Moins_Un(a.Trace);
        Met_Cellule(Grid_Dep, r, 3, Texte_Code(Textes_Trace, a.Trace));
        // A flag is set by any value but 0: the record keeps what it holds.
        for (int i = 0; i < 2; ++i)
            Met_Cellule(Grid_Dep, r, 4 + i, a.Acces[i] != 0 ? Textes_Coche[1] : Textes_Coche[0]);
    }
}

// ---- Editing ---------------------------------------------------------------

void FParvt2::Edite(QTableWidget* grille, int parametre, Controle controle, const QString& Texte)
{
    // The column is used here only for the dialog's title. Decode_Choix_Lignes reads the grid's
    // current column again, so it must not move while the dialog is open; the row is saved here
    // and passed on.
    const int col = grille->currentColumn();
    const int ligne = Ligne_Courante(grille);
    FGet_T2& d = plat::formInstance<FGet_T2>()();
    d.Prepare(Onglet->tabText(Onglet->currentIndex()), Cellule(grille, 0, col), parametre);
    d.Montre_Controle(controle, Texte, Textes_Trace);
    // The answer is read right after this call. The dialog may have been unloaded meanwhile, as
    // Form_QueryUnload does, so loaded() is tested before `d` is touched again.
    d.Show(true);
    if (plat::formInstance<FGet_T2>().loaded())
        Decode_Choix_Lignes(d.Tag, ligne, grille == Grid_Dep ? 1 : 0);
}

void FParvt2::Modif_Cellule_Arrivee(const QString& Texte)
{
    // Indexed by grid column. Entry 0 is a filler for the row number, which the test below keeps
    // out, and a new column needs its entry here.
    static constexpr std::array<Controle, 7> controles = {
        Controle::Numero, Controle::Numero, Controle::Appli, Controle::Limite,
        Controle::Trace,  Controle::Cle,    Controle::Cle};
    const int col = Grid_Voie->currentColumn();
    if (col >= 1 && col < Grid_Voie->columnCount())
        Edite(Grid_Voie, col, controles[static_cast<size_t>(col)], Texte);
}

void FParvt2::Modif_Cellule_Depart(const QString& Texte)
{
    static constexpr std::array<Controle, 6> controles = {Controle::Numero, Controle::Numero,
                                                          Controle::Limite, Controle::Trace,
                                                          Controle::Coche,  Controle::Coche};
    const int col = Grid_Dep->currentColumn();
    // Departure columns 1 to 5 are passed to the dialog as 11 to 15, which keeps them apart from
    // the arrival columns 1 to 6.
    if (col >= 1 && col < Grid_Dep->columnCount())
        Edite(Grid_Dep, col + 10, controles[static_cast<size_t>(col)], Texte);
}

void FParvt2::Decode_Choix_Lignes(const QString& Choix, int Ligne, int Depart)
{
    // An answer shorter than two characters carries no choice and changes nothing.
    if (Choix.size() < 2)
        return;
    // The typed value is taken from the dialog only while it is loaded; otherwise the choice is
    // decoded without one.
    const std::optional<QString> valeur = plat::formInstance<FGet_T2>().loaded()
                                              ? plat::formInstance<FGet_T2>()().Valeur_Ecrite()
                                              : std::nullopt;
    const auto choix = Lit_Choix_Plage(Choix, valeur);
    // A cancel, or an answer without the value its column needs.
    if (!choix || !choix->Valeur)
        return;
    QTableWidget* grille = Depart == 0 ? Grid_Voie : Grid_Dep;
    const int col = grille->currentColumn();
    // The row count passed here is what bounds the choice to the grid, 16 or 4 rows; the Ecrit_
    // methods index the record without checking.
    const Lignes lignes =
        Lignes_Touchees(*choix, Ligne, Depart == 0 ? Nb_Lignes_Arrivee : Nb_Groupes_Affiches);
    // An empty range must leave here, or the current cell would be moved to a row that was never
    // written.
    if (lignes.vide())
        return;
    // The same value goes to each row of the range. With "10" in arrival column 3 and rows 3 to 5,
    // Lignes[2] to Lignes[4] get a limit of 10, and row 5 ends up current.
    for (int r = lignes.Premiere; r <= lignes.Derniere; ++r) {
        if (Depart == 0)
            Ecrit_Arrivee(r, col, *choix->Valeur);
        else
            Ecrit_Depart(r, col, *choix->Valeur);
    }
    Met_Courante(grille, lignes.Derniere, col);
}

void FParvt2::Met_Limite(QTableWidget* grille, int row, int col, const QString& valeur,
                         int16_t& champ)
{
    // An empty box ("-1") is no limit, stored as 255.
    const int n = Nombre_Texte(valeur);
    Met_Cellule(grille, row, col, n == -1 ? Sans_Limite : Sans_Blancs_Initiaux(valeur));
    champ = static_cast<int16_t>(n == -1 ? Valeur_Max + 1 : n);
}

void FParvt2::Met_Trace(QTableWidget* grille, int row, int col, int n, int16_t& champ)
{
    // Serves edits and Delete alike, with 0 as the reset value, so the cell's text and the stored
    // code come from the same number.
    Met_Cellule(grille, row, col, Texte_Code(Textes_Trace, n));
    champ = static_cast<int16_t>(n);
}

void FParvt2::Ecrit_Arrivee(int row, int col, const QString& valeur)
{
    // `row` must be 1 to 16, giving Lignes[0] to Lignes[15].
    Ligne_Arrivee& l = par_voie_.Lignes[row - 1];
    const int n = Nombre_Texte(valeur);
    switch (col) {
    case 1:
        Met_Cellule(Grid_Voie, row, col, valeur + QStringLiteral("  "));
        // leftJustified with truncation gives exactly Largeur_Numero_Voie characters: a short
        // number is padded with blanks, a long one cut. An empty answer is therefore stored as
        // blanks.
        conv_string_t7300(valeur.leftJustified(Largeur_Numero_Voie, u' ', true),
                          Largeur_Numero_Voie, l.Num_Appele);
        break;
    case 2: {
        // The reference is the technical twin's last five characters.
        const QString technique = plat::formInstance<FGet_T2>()().List[1]->currentText();
        Met_Cellule(Grid_Voie, row, col, Sans_Blancs_Initiaux(valeur));
        // A text ending in "00012" gives 12. A reference above 32767 wraps into the signed field,
        // so 40000 is stored as -25536. The dialog's second list must still hold its selection
        // while the rows are written.
        l.Appli = static_cast<int16_t>(Nombre_Texte(technique.right(5)));
        break;
    }
    case 3:
        Met_Limite(Grid_Voie, row, col, valeur, l.Nb_Max_Voies);
        break;
    case 4:
        Met_Trace(Grid_Voie, row, col, n, l.Trace);
        break;
    case 5:
    case 6:
        // An empty box reads as -1 and becomes 0 in both cell and record, the same state that
        // Delete leaves.
        Met_Cellule(Grid_Voie, row, col,
                    n == -1 ? QStringLiteral("0") : Sans_Blancs_Initiaux(valeur));
        (col == 5 ? l.Cle_1 : l.Cle_2) = static_cast<int16_t>(n == -1 ? 0 : n);
        break;
    default:
        break;
    }
}

void FParvt2::Ecrit_Depart(int row, int col, const QString& valeur)
{
    Acces_T2& a = par_voie_.Acces[row - 1];
    const int n = Nombre_Texte(valeur);
    switch (col) {
    case 1: {
        // Leading blanks are dropped before the label goes to the cell and the record, so both
        // hold the same text; a called number in Ecrit_Arrivee keeps its own.
        const QString libelle = Sans_Blancs_Initiaux(valeur);
        Met_Cellule(Grid_Dep, row, col, libelle);
        conv_string_t7300(libelle.leftJustified(Largeur_Numero_Voie, u' ', true),
                          Largeur_Numero_Voie, a.Libelle);
        break;
    }
    case 2:
        Met_Limite(Grid_Dep, row, col, valeur, a.Nb_Max_Voies);
        break;
    case 3:
        Met_Trace(Grid_Dep, row, col, n, a.Trace);
        break;
    case 4:
    case 5:
        // The test protects the index into the three flag texts; any other number, such as the -1
        // of an empty box, shows an empty cell.
        Met_Cellule(Grid_Dep, row, col,
                    n >= 0 && n <= 2 ? Textes_Coche[static_cast<size_t>(n)] : QString());
        // Columns 4 and 5 map to flags 0 and 1.
        a.Acces[col - 4] = static_cast<int16_t>(n);
        break;
    default:
        break;
    }
}

void FParvt2::Efface_Arrivee(int row, int col)
{
    // Cell and field are reset together, each column to its own empty value. Column 0 falls
    // through to the default, so a row number is never erased.
    Ligne_Arrivee& l = par_voie_.Lignes[row - 1];
    switch (col) {
    case 1:
        Met_Cellule(Grid_Voie, row, col, QString());
        // An erased number is filled with 0xFF bytes, not with the blanks that pad a typed one.
        std::memset(l.Num_Appele, 0xFF, sizeof l.Num_Appele);
        break;
    case 2:
        Met_Cellule(Grid_Voie, row, col, QString());
        l.Appli = -1;
        break;
    case 3:
        Met_Cellule(Grid_Voie, row, col, Sans_Limite);
        l.Nb_Max_Voies = -1;
        break;
    case 4:
        Met_Trace(Grid_Voie, row, col, 0, l.Trace);
        break;
    case 5:
    case 6:
        Met_Cellule(Grid_Voie, row, col, QStringLiteral("0"));
        (col == 5 ? l.Cle_1 : l.Cle_2) = 0;
        break;
    default:
        break;
    }
}

void FParvt2::Efface_Depart(int row, int col)
{
    Acces_T2& a = par_voie_.Acces[row - 1];
    switch (col) {
    case 1:
        Met_Cellule(Grid_Dep, row, col, QString());
        // Unlike a called number, an erased label is stored as blanks over its full width.
        conv_string_t7300(QString(Largeur_Numero_Voie, u' '), Largeur_Numero_Voie, a.Libelle);
        break;
    case 2:
        Met_Cellule(Grid_Dep, row, col, Sans_Limite);
        a.Nb_Max_Voies = -1;
        break;
    case 3:
        Met_Trace(Grid_Dep, row, col, 0, a.Trace);
        break;
    case 4:
    case 5:
        Met_Cellule(Grid_Dep, row, col, Textes_Coche[0]);
        a.Acces[col - 4] = 0;
        break;
    default:
        break;
    }
}

// ---- Keys and clicks -------------------------------------------------------

void FParvt2::Grid_Voie_KeyDown(int KeyCode, int /*Shift*/)
{
    const int col = Grid_Voie->currentColumn();
    if (KeyCode == Touche_Suppr) {
        if (Ligne_Courante(Grid_Voie) < 1)
            return;
        // The range counts rows from 0, hence the + 1 below. A selection of Qt rows 2 to 4 and
        // columns 1 to 3 erases nine cells in grid rows 3 to 5.
        const QTableWidgetSelectionRange plage = Plage_Selection(Grid_Voie);
        // A selection that reaches the row-number column is cut back to column 1, which also keeps
        // the cursor off that column afterwards.
        const int premiere_col = std::max(plage.leftColumn(), 1);
        for (int r = plage.topRow() + 1; r <= plage.bottomRow() + 1; ++r) {
            for (int c = premiere_col; c <= plage.rightColumn(); ++c)
                Efface_Arrivee(r, c);
        }
        Met_Courante(Grid_Voie, plage.topRow() + 1, premiere_col);
        Grid_Voie->setFocus();
    } else if (KeyCode == Touche_Entree) {
        // With no current cell the column is -1, and Modif_Cellule_Arrivee then returns without
        // opening the dialog.
        Modif_Cellule_Arrivee(Cellule(Grid_Voie, Ligne_Courante(Grid_Voie), col));
    } else if (KeyCode >= Touche_Pave_0 && KeyCode <= Touche_Pave_9) {
        // Columns 2 and 4 are chosen from texts, so a digit does not start an edit there.
        // Elsewhere the digit becomes the dialog's starting text: code 99 gives 99 - 96, "3".
        if (col != 2 && col != 4)
            Modif_Cellule_Arrivee(QString::number(KeyCode - Touche_Pave_0));
    } else if (const auto texte = Texte_Touche_Numero(KeyCode); texte && col == 1) {
        // Keypad digits were handled above; the other number keys start an edit in the
        // called-number column alone, replacing the cell's text with the key's.
        Modif_Cellule_Arrivee(*texte);
    }
}

void FParvt2::Grid_Dep_KeyDown(int KeyCode, int /*Shift*/)
{
    const int col = Grid_Dep->currentColumn();
    const int ligne = Ligne_Courante(Grid_Dep);
    if (KeyCode == Touche_Suppr) {
        // Just the current cell is erased, as this grid has no block selection.
        if (ligne >= 1)
            Efface_Depart(ligne, col);
    } else if (KeyCode == Touche_Entree) {
        Modif_Cellule_Depart(Cellule(Grid_Dep, ligne, col));
    } else if (KeyCode >= Touche_Pave_0 && KeyCode <= Touche_Pave_9 && col == 2) {
        // The limit is the one departure column where a keypad digit starts an edit; the others
        // open with Enter or a double click.
        Modif_Cellule_Depart(QString::number(KeyCode - Touche_Pave_0));
    }
}

void FParvt2::Grid_Voie_DblClick()
{
    Modif_Cellule_Arrivee(
        Cellule(Grid_Voie, Ligne_Courante(Grid_Voie), Grid_Voie->currentColumn()));
}

void FParvt2::Grid_Dep_DblClick()
{
    Modif_Cellule_Depart(Cellule(Grid_Dep, Ligne_Courante(Grid_Dep), Grid_Dep->currentColumn()));
}

// `PreviousTab` is the page being left, so 1 means the arrivals now show. Giving their grid the
// focus lets the keys work without a click.
void FParvt2::Onglet_Click(int PreviousTab)
{
    (PreviousTab == 1 ? Grid_Voie : Grid_Dep)->setFocus();
}

bool FParvt2::Ecrit_Par_Voie_T2()
{
    // A refusal and a lost link both come back as false; the caller cannot tell them apart.
    return Ecrit_Enregistrement(Req_Ecr_Par_Voie, par_voie_, Wr_Par_voie_T2) == Issue::Acceptee;
}

void FParvt2::Bouton_Click(int index)
{
    // Print is handled first because it is not one of the form buttons that Bouton_Fiche_De
    // translates; it makes one copy and leaves the screen open.
    if (index == 3) {
        Grille_2_Print(1);
        return;
    }
    const auto bouton = Bouton_Fiche_De(index);
    if (!bouton)
        return;
    // The write is handed over as a function, so it runs only if Clic_Bouton_Fiche calls it for
    // the button pressed.
    Clic_Bouton_Fiche(*this, *bouton, [this] { return Ecrit_Par_Voie_T2(); });
}

void FParvt2::Grille_2_Print(int16_t copies)
{
    // No printer dialog is shown: systemPrinter sets up the printer. The tables are built from the
    // grids, so edits not yet saved are printed too.
    QPrinter imprimante(QPrinter::HighResolution);
    plat::systemPrinter(imprimante);
    const auto titre = [this](int page) { return Titre_Tableau(windowTitle(), Onglet, page); };
    const std::vector<Tableau_Imprime> tableaux{Tableau_Imprime(Grid_Voie, titre(0), 8),
                                                Tableau_Imprime(Grid_Dep, titre(1), 8)};
    Imprime_Tableaux(this, imprimante, copies, true, tableaux);
}

void FParvt2::Form_QueryUnload(bool& /*cancel*/)
{
    // The edit dialog is unloaded along with this screen; Edite and Decode_Choix_Lignes test
    // loaded() for that case.
    plat::formInstance<FGet_T2>().Unload();
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
}

bool FParvt2::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (objet == Grid_Voie || objet == Grid_Dep)) {
        const int code = Code_Touche(static_cast<const QKeyEvent*>(e));
        // Code 0 means the key has no code for these handlers, so the event goes on to the base
        // class instead of being swallowed.
        if (code == 0)
            return plat::Form::eventFilter(objet, e);
        const auto shift = static_cast<int>(static_cast<const QKeyEvent*>(e)->modifiers());
        if (objet == Grid_Voie)
            Grid_Voie_KeyDown(code, shift);
        else
            Grid_Dep_KeyDown(code, shift);
        // The grids' own search by first letter would move the current cell.
        return true;
    }
    return plat::Form::eventFilter(objet, e);
}
