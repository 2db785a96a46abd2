/*
 * Shows the parameters of the 32 channels in a grid and lets the operator change them before they
 * are written to the server. Form_Load reads the records into voies_ and draws one row for each;
 * lues_ remembers whether that read succeeded and governs the saving buttons. Delete resets a cell
 * directly, while a digit, Enter or a double click opens the FGetParLine dialog, whose answer is
 * applied to one or more rows. Each edit takes the record of its row in voies_ and redraws the
 * cell, and Ecrit_Par_Voie sends the whole table.
 */
#include "lines/FParLine.h"

#include <cmath>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "lines/FGetParLine.h"
#include "lines/Grilles_Voies.h"
#include "lines/Plage.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Textes.h"

FParLine::FParLine()
{
    setWindowTitle(QStringLiteral("Paramètres des voies"));
    Grid_Voie = new QTableWidget(Nb_Voies, Nb_Colonnes_Voie, this);
    Grid_Voie->verticalHeader()->hide();
    Grid_Voie->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid_Voie->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Voie->setWordWrap(false);
    // The filter sees the keys before the grid does, so digits and Enter can open the dialog
    // instead of being handled by the table.
    Grid_Voie->installEventFilter(this);
    connect(Grid_Voie, &QTableWidget::cellDoubleClicked, this, [this] { Grid_Voie_DblClick(); });

    plat::createButtons(Bouton, this, this, &FParLine::Bouton_Click);
    plat::markCancel(Bouton[1]);
    Bouton[0]->setText(QStringLiteral("&Ok"));
    Bouton[1]->setText(QStringLiteral("&Annuler"));
    Bouton[2]->setText(QStringLiteral("A&ppliquer"));

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    for (QPushButton* b : Bouton)
        boutons->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addWidget(Grid_Voie, 1);
    page->addLayout(boutons);
}

// Rows count from 1 here and 0 is the header, so Cellule(1, col) reads the table's row 0. A cell
// without an item gives an empty text.
QString FParLine::Cellule(int row, int col) const
{
    const QTableWidgetItem* item =
        row == 0 ? Grid_Voie->horizontalHeaderItem(col) : Grid_Voie->item(row - 1, col);
    return item ? item->text() : QString();
}

void FParLine::Form_Load()
{
    loadPrelude();
    setWindowTitle(Lit_Texte("FParLine", "Form", "Paramètres des voies"));
    Bouton[0]->setText(Lit_Texte("Bouton", "OK", "&Ok"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Bouton[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    Init_Grille();

    // Must be loaded before the rows are drawn, since Affiche_Voie takes its texts from here; the
    // later edits use them too.
    Textes = Lit_Textes_Voie();

    // A refused read leaves the rows empty and the records zero: nothing
    // of them may be written over the server's channels.
    lues_ = Lit_Enregistrement(Req_Lect_Par_Voie, voies_, Rd_Par_voie) == Issue::Acceptee;
    if (lues_) {
        for (int voie = 1; voie <= Nb_Voies; ++voie)
            Affiche_Voie(Grid_Voie, voie, voies_[static_cast<std::size_t>(voie - 1)], Textes);
    }
    Bouton[0]->setEnabled(lues_);
    Bouton[2]->setEnabled(lues_);
    // The screen opens in both cases.
    Tag = plat::tagYes;
    plat::setHourglass(false);
}

void FParLine::Init_Grille()
{
    Init_Grille_Voies(Grid_Voie, QStringLiteral("\n"));
    const int hauteur = Grid_Voie->verticalHeader()->defaultSectionSize();

    // Wide enough for every column, as high as the 32 rows allow.
    int largeur = 0;
    for (int col = 0; col < Nb_Colonnes_Voie; ++col)
        largeur += Grid_Voie->columnWidth(col);
    Grid_Voie->setMinimumWidth(plat::Largeur_Sur_Ecran(
        this, largeur + Grid_Voie->verticalScrollBar()->sizeHint().width() + 4, 24));
    // The minimum is 18 row heights, so the window can be made smaller than the full table and
    // scrolled; the resize below asks for room for every channel.
    Grid_Voie->setMinimumHeight(2 * hauteur + 16 * hauteur);
    resize(Grid_Voie->minimumWidth() + 24, 2 * hauteur + Nb_Voies * hauteur + 60);
}

// ---- Editing ---------------------------------------------------------------

bool FParLine::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == Grid_Voie && e->type() == QEvent::KeyPress) {
        const int code = Code_Touche(static_cast<const QKeyEvent*>(e));
        // A key with a code is consumed even if Grid_Voie_KeyDown does nothing with it; code 0
        // leaves the key to the grid.
        if (code != 0) {
            Grid_Voie_KeyDown(code);
            return true;
        }
    }
    return plat::Form::eventFilter(objet, e);
}

void FParLine::Grid_Voie_KeyDown(int touche)
{
    // With no current cell the grid gives -1, which becomes row 0 and is turned away by the tests
    // on row.
    const int row = Grid_Voie->currentRow() + 1;
    if (touche == Touche_Suppr) {
        const int col = Grid_Voie->currentColumn();
        if (row < 1)
            return;
        // Row 1 is record 0. When no text comes back the cell is left as it is.
        if (const auto texte =
                Reinitialise_Voie(voies_[static_cast<std::size_t>(row - 1)], col, Textes))
            Met_Cellule_Voie(Grid_Voie, row, col, *texte);
        return;
    }
    // The digit only opens the dialog; it is not typed anywhere.
    if ((touche >= Touche_0 && touche <= Touche_9) ||
        (touche >= Touche_Pave_0 && touche <= Touche_Pave_9) || touche == Touche_Entree)
        Modif_Cellule_Voie();
}

void FParLine::Grid_Voie_DblClick()
{
    Modif_Cellule_Voie();
}

void FParLine::Prepare_Dialogue(FGetParLine& d, int row, int col)
{
    // Prepare comes first because it hides every value control and empties the lists; run second,
    // it would undo the presets of Prepare_Valeur_Voie. The column number serves as the parameter
    // number.
    d.Prepare(windowTitle(), Cellule(0, col), QString::number(col),
              {Lit_Texte("FGetParLine", "Option1(0)", "A tous les accès. "),
               Lit_Texte("FGetParLine", "Option1(1)", "A l'accès physique n° ") + QLatin1Char(' ') +
                   QString::number(row) + QLatin1Char('.'),
               Lit_Texte("FGetParLine", "Option1(2)", "Aux accès physiques:")});
    Prepare_Valeur_Voie(d, col, Cellule(0, col), Cellule(row, col), Textes);
}

void FParLine::Modif_Cellule_Voie()
{
    const int col = Grid_Voie->currentColumn();
    const int row = Grid_Voie->currentRow() + 1;
    // Columns 0 and 1 cannot be edited through the dialog, and the same test stops when no cell is
    // current.
    if (col < 2 || row < 1)
        return;
    FGetParLine& d = plat::formInstance<FGetParLine>()();
    Prepare_Dialogue(d, row, col);
    d.Show(true);
    // The modal loop can end with the dialog unloaded, as Form_QueryUnload does, and d would then
    // refer to an object that is gone.
    if (!plat::formInstance<FGetParLine>().loaded())
        return;

    // The value is passed beside the Tag because one holding a comma could not be told from the
    // fields around it.
    const auto choix = Lit_Choix_Plage(d.Tag, d.Valeur_Ecrite());
    if (!choix || !choix->Valeur)
        return;
    const Lignes lignes = Lignes_Touchees(*choix, row, Nb_Voies);
    // A range of 3 to 5 takes records 2 to 4. If a row gives no text the loop stops there: the
    // rows before it keep the new value, those after it are untouched, and the current cell stays
    // on that row.
    for (int r = lignes.Premiere; r <= lignes.Derniere; ++r) {
        Grid_Voie->setCurrentCell(r - 1, col);
        const auto texte =
            Applique_Voie(voies_[static_cast<std::size_t>(r - 1)], col, *choix->Valeur, d, Textes);
        if (!texte)
            return;
        Met_Cellule_Voie(Grid_Voie, r, col, *texte);
    }
}

// ---- Saving and closing ----------------------------------------------------

bool FParLine::Ecrit_Par_Voie()
{
    // Every channel is sent, changed or not, starting at index 0. Only an accepted write returns
    // true.
    return Ecrit_Enregistrement(Req_Ecr_Par_Voie, voies_, Wr_Par_voie, Refus::Affiche,
                                [](Bloc_Entete& e) { e.Index_Debut = 0; }) == Issue::Acceptee;
}

void FParLine::Bouton_Click(int index)
{
    // An index that matches no button of the form does nothing. lues_ goes along so that the
    // shared handling knows whether the records were really read.
    if (const auto bouton = Bouton_Fiche_De(index))
        Clic_Bouton_Fiche(*this, *bouton, lues_, [this] { return Ecrit_Par_Voie(); });
}

void FParLine::Form_QueryUnload(bool&)
{
    // The dialog is only hidden between uses, so it has to be unloaded here, when the screen that
    // uses it closes.
    plat::formInstance<FGetParLine>().Unload();
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
}
