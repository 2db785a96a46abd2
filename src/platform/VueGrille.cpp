/*
 * Shows rows of tab-joined text in a table whose row 0 is the heading, so that row n of the model
 * is row n + 1 of the grid. ModeleGrille holds the texts, builds deferred ones when first read,
 * and can be frozen so that many changes reach the view as one reset. VueGrille keeps the current
 * cell itself in row_ and col_ and pushes it to the selection after each change. While it changes
 * the model or the selection, applique_ is set, so that the selection's own signals are not taken
 * for a move by the operator.
 */
#include "platform/VueGrille.h"
#include "platform/DelegueTexte.h"

#include <algorithm>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>

#include "platform/Twips.h"

namespace plat {
namespace {

constexpr Qt::Alignment Gauche = Qt::AlignLeft | Qt::AlignVCenter;

// The cell `colonne` of a tab-joined row; empty past its last tab.
QStringView cellDe(const QString& ligne, int colonne)
{
    // For column 1 of "a", "b", "c" joined by tabs, the loop steps past the first tab to position
    // 2, and the next tab at 3 ends the cell: "b". The view returned points into the row's text
    // and must not outlive it.
    qsizetype debut = 0;
    for (int c = 0; c < colonne; ++c) {
        debut = ligne.indexOf(u'\t', debut);
        if (debut < 0)
            return {};
        ++debut;
    }
    const qsizetype fin = ligne.indexOf(u'\t', debut);
    return QStringView(ligne).mid(debut, fin < 0 ? -1 : fin - debut);
}

// Screen pixels to twips, at the widget's resolution.
int enTwips(const QWidget* w, int pixels)
{
    // There are 1440 twips to an inch: 100 pixels are 1500 twips at 96 dpi and 1200 at 120 dpi.
    return pixels * 1440 / std::max(1, w->logicalDpiX());
}

} // namespace

ModeleGrille::ModeleGrille(int colonnes, QObject* parent) : QAbstractTableModel(parent)
{
    changeColonnes(colonnes);
}

// The grid keeps at least one column. Narrowing it cuts the cells past the last column out of the
// rows for good; widening it again does not bring them back.
void ModeleGrille::changeColonnes(int colonnes)
{
    colonnes = std::max(1, colonnes);
    if (!gele_)
        beginResetModel();
    entetes_.resize(colonnes);
    alignements_.resize(static_cast<size_t>(colonnes), Gauche);
    for (Ligne& l : lignes_) {
        // A deferred row has no text to cut yet: texteLigne cuts it to the columns of the moment
        // when it builds it.
        if (l.source < 0)
            l.texte = normalise(l.texte);
    }
    if (!gele_)
        endResetModel();
    change_ = true;
}

QString ModeleGrille::normalise(const QString& cellules) const
{
    // Up to the tab that would open a cell past the last column.
    qsizetype fin = -1;
    // With two columns, "a", "b", "c" joined by tabs has its second tab at position 3, and the
    // first three characters are kept. A row with fewer tabs than columns is returned whole.
    for (int c = 0; c < colonnes(); ++c) {
        fin = cellules.indexOf(u'\t', fin + 1);
        if (fin < 0)
            return cellules;
    }
    return cellules.left(fin);
}

// The first read of a deferred row calls its source with the row's key, keeps the result and marks
// the row as built, so the source is called once per row. The reference returned holds only until
// the rows change.
const QString& ModeleGrille::texteLigne(int ligne) const
{
    Ligne& l = lignes_[static_cast<size_t>(ligne)];
    if (l.source >= 0) {
        l.texte = normalise(sources_[static_cast<size_t>(l.source)](l.cle));
        l.source = -1;
    }
    return l.texte;
}

void ModeleGrille::oublieSources()
{
    // Rows name their source by its place in the list, so taking out a single source would make
    // the others point to the wrong one. The list is emptied only when no row is left.
    if (lignes_.empty())
        sources_.clear();
}

// A position equal to the number of rows adds at the end.
bool ModeleGrille::insere(int ligne, const QString& cellules)
{
    if (ligne < 0 || ligne > lignes())
        return false;
    const auto position = lignes_.begin() + ligne;
    // Frozen, the view is told nothing; change_ makes the thaw reset it.
    if (gele_) {
        change_ = true;
        lignes_.insert(position, Ligne{normalise(cellules)});
        return true;
    }
    beginInsertRows({}, ligne, ligne);
    lignes_.insert(position, Ligne{normalise(cellules)});
    endInsertRows();
    return true;
}

// Adds `nombre` rows that share one source and have the keys 0 to nombre - 1. The key stays with
// its row when others are added or removed around it, so the source gets the key, not the row's
// present position.
bool ModeleGrille::insereDifferees(int ligne, int nombre, TexteDiffere texte)
{
    if (ligne < 0 || ligne > lignes() || nombre < 0 || !texte)
        return false;
    if (nombre == 0)
        return true;
    const auto ajoute = [&] {
        // Taken before the push, this is the place the new source will have.
        const int source = static_cast<int>(sources_.size());
        sources_.push_back(std::move(texte));
        const auto debut = lignes_.insert(lignes_.begin() + ligne, static_cast<size_t>(nombre),
                                          Ligne{QString(), source, 0});
        for (int k = 0; k < nombre; ++k)
            debut[k].cle = k;
    };
    if (gele_) {
        change_ = true;
        ajoute();
        return true;
    }
    beginInsertRows({}, ligne, ligne + nombre - 1);
    ajoute();
    endInsertRows();
    return true;
}

// The key is given only while the text is still to be built; once the row has been read or
// changed, the answer is -1.
int ModeleGrille::cleDifferee(int ligne) const
{
    if (ligne < 0 || ligne >= lignes())
        return -1;
    const Ligne& l = lignes_[static_cast<size_t>(ligne)];
    return l.source >= 0 ? l.cle : -1;
}

bool ModeleGrille::retire(int ligne)
{
    if (ligne < 0 || ligne >= lignes())
        return false;
    if (gele_) {
        change_ = true;
        lignes_.erase(lignes_.begin() + ligne);
        oublieSources();
        return true;
    }
    beginRemoveRows({}, ligne, ligne);
    lignes_.erase(lignes_.begin() + ligne);
    oublieSources();
    endRemoveRows();
    return true;
}

// Rows are added and dropped at the end only. The ranges announced include both ends: going from 3
// rows to 5 announces rows 3 to 4 as added, and back to 3 announces the same two as removed.
void ModeleGrille::redimensionne(int lignes)
{
    lignes = std::max(0, lignes);
    const int avant = this->lignes();
    if (lignes == avant)
        return;
    const auto taille = static_cast<size_t>(lignes);
    if (gele_) {
        change_ = true;
        lignes_.resize(taille);
        oublieSources();
        return;
    }
    if (lignes > avant) {
        beginInsertRows({}, avant, lignes - 1);
        lignes_.resize(taille);
        endInsertRows();
    } else {
        beginRemoveRows({}, lignes, avant - 1);
        lignes_.resize(taille);
        oublieSources();
        endRemoveRows();
    }
}

// Reading one cell of a deferred row builds the whole row.
QString ModeleGrille::cellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= lignes() || colonne < 0 || colonne >= colonnes())
        return QString();
    return cellDe(texteLigne(ligne), colonne).toString();
}

bool ModeleGrille::cachee(int ligne) const
{
    return ligne >= 0 && ligne < lignes() && lignes_[static_cast<size_t>(ligne)].cachee;
}

// Only notes the state: unfrozen, setRowHeight hides the view's row itself; frozen, the reset at
// the thaw applies it through appliqueCachees.
void ModeleGrille::cache(int ligne, bool cachee)
{
    if (ligne < 0 || ligne >= lignes())
        return;
    lignes_[static_cast<size_t>(ligne)].cachee = cachee;
    if (gele_)
        change_ = true;
}

bool ModeleGrille::changeCellule(int ligne, int colonne, const QString& texte)
{
    if (ligne < 0 || ligne >= lignes() || colonne < 0 || colonne >= colonnes())
        return false;
    // A tab or a line break would open another cell or row.
    QString propre = texte;
    propre.replace(u'\t', u' ');
    QStringList cellules = texteLigne(ligne).split(u'\t');
    // A row may hold fewer cells than the grid has columns: writing "x" in column 2 of the row "a"
    // first adds two empty cells, giving "a", an empty cell and "x".
    while (cellules.size() <= colonne)
        cellules.append(QString());
    cellules[colonne] = propre;
    lignes_[static_cast<size_t>(ligne)].texte = cellules.join(u'\t');
    if (gele_)
        change_ = true;
    else
        emit dataChanged(index(ligne, colonne), index(ligne, colonne), {Qt::DisplayRole});
    return true;
}

QString ModeleGrille::entete(int colonne) const
{
    return colonne >= 0 && colonne < colonnes() ? entetes_.at(colonne) : QString();
}

bool ModeleGrille::changeEntete(int colonne, const QString& texte)
{
    if (colonne < 0 || colonne >= colonnes())
        return false;
    entetes_[colonne] = texte;
    if (gele_)
        change_ = true;
    else
        emit headerDataChanged(Qt::Horizontal, colonne, colonne);
    return true;
}

void ModeleGrille::changeAlignement(int colonne, Qt::Alignment alignement)
{
    if (colonne < 0 || colonne >= colonnes())
        return;
    alignements_[static_cast<size_t>(colonne)] = alignement;
    if (gele_) {
        change_ = true;
    } else if (lignes() > 0) {
        emit dataChanged(index(0, colonne), index(lignes() - 1, colonne), {Qt::TextAlignmentRole});
    }
}

// Between freezing and thawing, changes set change_ instead of sending signals. The thaw then
// sends a single reset, or none at all when nothing changed, which leaves the view as it was.
void ModeleGrille::gele(bool gele)
{
    if (gele == gele_)
        return;
    if (gele) {
        gele_ = true;
        change_ = false;
        // The view goes on being told this count, since it has not heard of the rows added or
        // removed since.
        lignesVues_ = lignes();
        return;
    }
    if (!change_) {
        gele_ = false;
        return;
    }
    // The reset begins while the model still answers with the old count and ends with the real
    // one, so the view never sees the count change outside a reset.
    beginResetModel();
    gele_ = false;
    endResetModel();
}

int ModeleGrille::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return gele_ ? lignesVues_ : lignes();
}

int ModeleGrille::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colonnes();
}

QVariant ModeleGrille::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The view asks for the cells it needs to draw, so deferred rows are built as they come into
    // sight.
    if (role == Qt::DisplayRole)
        return cellule(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && index.column() < colonnes())
        return QVariant::fromValue(alignements_[static_cast<size_t>(index.column())]);
    return {};
}

QVariant ModeleGrille::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= colonnes())
        return {};
    if (role == Qt::DisplayRole)
        return entetes_.at(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignements_[static_cast<size_t>(section)]);
    return {};
}

Qt::ItemFlags ModeleGrille::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

VueGrille::VueGrille(int cols, QWidget* parent)
    : QTableView(parent), modele_(new ModeleGrille(cols, this))
{
    setModel(modele_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setItemDelegate(new DelegueTexte(this));
    // No fixed column; rows of one height, never measured one by one.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One line of text and a little air, as dense as a list box.
    const int hauteur = fontMetrics().height() + 6;
    // The smallest size allowed is lowered first when needed, and never raised, so that the rows'
    // height does not lie below it.
    verticalHeader()->setMinimumSectionSize(
        std::min(hauteur, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(hauteur);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(hauteur);

    // The operator's moves come in here. The column is noted before changeLigne so that a receiver
    // of rowChanged finds both up to date; a move within the same row changes the column without a
    // signal.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& courant) {
                if (applique_ || !courant.isValid())
                    return;
                col_ = courant.column();
                changeLigne(courant.row() + 1);
            });
    // A reset tells the view nothing of which rows are hidden.
    connect(modele_, &QAbstractItemModel::modelReset, this, &VueGrille::appliqueCachees);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row() + 1);
    });
}

// Index -1 adds at the end; otherwise 1 is the first row under the heading. The current row keeps
// its number, not its content: with row 3 current, a row added at 2 makes the former row 2
// current.
bool VueGrille::AddItem(const QString& item, int index)
{
    if (index == -1)
        index = Rows();
    if (index < 1 || index > Rows())
        return false;
    // Set around the change so that a move of the selection caused by it does not overwrite row_;
    // appliqueLigne then puts the selection back on row_.
    applique_ = true;
    const bool fait = modele_->insere(index - 1, item);
    applique_ = false;
    appliqueLigne();
    return fait;
}

bool VueGrille::AddItemsDifferes(int nombre, ModeleGrille::TexteDiffere texte, int index)
{
    if (index == -1)
        index = Rows();
    if (index < 1 || index > Rows())
        return false;
    applique_ = true;
    const bool fait = modele_->insereDifferees(index - 1, nombre, std::move(texte));
    applique_ = false;
    appliqueLigne();
    return fait;
}

int VueGrille::ItemDiffere(int row) const
{
    return row < 1 ? -1 : modele_->cleDifferee(row - 1);
}

// The heading can't be removed, nor the last row left under it. Removing row 5 of a grid where it
// is both last and current makes row 4 current and emits rowChanged.
bool VueGrille::RemoveItem(int index)
{
    if (index < 1 || index >= Rows() || Rows() <= 2)
        return false;
    applique_ = true;
    const bool fait = modele_->retire(index - 1);
    applique_ = false;
    if (row_ >= Rows())
        changeLigne(Rows() - 1);
    appliqueLigne();
    return fait;
}

// Row 0 reads the headings; a row or column outside the grid gives an empty text.
QString VueGrille::TextMatrix(int row, int col) const
{
    return row == 0 ? modele_->entete(col) : modele_->cellule(row - 1, col);
}

bool VueGrille::setTextMatrix(int row, int col, const QString& texte)
{
    return row == 0 ? modele_->changeEntete(col, texte)
                    : modele_->changeCellule(row - 1, col, texte);
}

int VueGrille::Rows() const
{
    return modele_->lignes() + 1;
}

// The count includes the heading, so 1 leaves no row under it, and so does anything lower. The
// current row is pulled back to the last one if it was dropped.
void VueGrille::setRows(int rows)
{
    applique_ = true;
    modele_->redimensionne(rows - 1);
    applique_ = false;
    if (row_ >= Rows())
        changeLigne(Rows() - 1);
    appliqueLigne();
}

int VueGrille::Cols() const
{
    return modele_->colonnes();
}

void VueGrille::setCols(int cols)
{
    applique_ = true;
    modele_->changeColonnes(cols);
    applique_ = false;
    col_ = std::min(col_, Cols() - 1);
    appliqueLigne();
}

// Row 0 is accepted and means that no row is selected.
void VueGrille::setRow(int row)
{
    if (row < 0 || row >= Rows())
        return;
    changeLigne(row);
    appliqueLigne();
}

void VueGrille::setCol(int col)
{
    if (col < 0 || col >= Cols())
        return;
    col_ = col;
    appliqueLigne();
}

// The one place that changes row_, so rowChanged is sent once per real change. row_ is set before
// the signal, and a receiver that asks for the row gets the new one.
void VueGrille::changeLigne(int row)
{
    if (row == row_)
        return;
    row_ = row;
    emit rowChanged(row_);
}

void VueGrille::appliqueLigne()
{
    // Frozen, the view knows the rows of before: the current row waits for
    // drawing to come back on.
    if (!Redraw())
        return;
    applique_ = true;
    // On the heading there is no model row to select, so the selection and the current cell are
    // both cleared.
    if (row_ <= 0) {
        selectionModel()->clear();
    } else {
        const QModelIndex index = modele_->index(row_ - 1, col_);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
        scrollTo(index);
    }
    applique_ = false;
}

int VueGrille::ColWidth(int col) const
{
    if (col < 0 || col >= Cols() || isColumnHidden(col))
        return 0;
    return enTwips(this, columnWidth(col));
}

// A width of 0 or less hides the column, and ColWidth then answers 0; a positive one shows it
// again.
void VueGrille::setColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols())
        return;
    setColumnHidden(col, twips <= 0);
    if (twips > 0)
        setColumnWidth(col, plat::twips(twips));
}

int VueGrille::RowHeight(int row) const
{
    if (row < 0 || row >= Rows() || (row > 0 && modele_->cachee(row - 1)))
        return 0;
    return enTwips(this, verticalHeader()->defaultSectionSize());
}

// One height for the rows and the heading, at least one pixel.
void VueGrille::setRowHeights(int twips)
{
    const int pixels = std::max(1, plat::twips(twips));
    verticalHeader()->setMinimumSectionSize(
        std::min(pixels, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(pixels);
    horizontalHeader()->setFixedHeight(pixels);
}

// Only 0 has an effect of its own: it hides the row. Another height shows it again at the height
// common to the rows, and the heading is refused.
void VueGrille::setRowHeight(int row, int twips)
{
    if (row < 1 || row >= Rows())
        return;
    modele_->cache(row - 1, twips == 0);
    // Frozen, the view knows the rows of before: the reset that thaws it
    // hides them.
    if (Redraw())
        setRowHidden(row - 1, twips == 0);
}

void VueGrille::appliqueCachees()
{
    // The view keeps its rows' sections through a reset, hidden ones
    // included: each row is shown or hidden as the grid has it, so that a
    // row dropped and added again comes back at the rows' height.
    for (int ligne = 0; ligne < modele_->lignes(); ++ligne) {
        const bool cachee = modele_->cachee(ligne);
        if (isRowHidden(ligne) != cachee)
            setRowHidden(ligne, cachee);
    }
}

void VueGrille::setColAlignment(int col, Qt::Alignment alignement)
{
    modele_->changeAlignement(col, alignement);
}

void VueGrille::setRedraw(bool redraw)
{
    if (redraw == Redraw())
        return;
    if (!redraw) {
        setUpdatesEnabled(false);
        // While frozen, the model takes changes without signals and the view keeps its old row
        // count.
        modele_->gele(true);
        return;
    }
    // The reset puts the view back at the top: the operator's place is kept.
    const int haut = verticalScrollBar()->value();
    const int gauche = horizontalScrollBar()->value();
    // The reset may disturb the selection; row_ must come through it unchanged to be applied again
    // below. appliqueCachees runs within this call, so the layout that follows already leaves out
    // the hidden rows.
    applique_ = true;
    modele_->gele(false);
    applique_ = false;
    // The rows laid out now: the bars' ranges hold the place kept.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(haut);
    horizontalScrollBar()->setValue(gauche);
    // Rows may have been dropped while frozen: the current row is brought back within the grid
    // before it is selected.
    if (row_ >= Rows())
        changeLigne(Rows() - 1);
    appliqueLigne();
    // Painting comes back last, so the steps in between, with the view at the top or without a
    // selection, are not shown.
    setUpdatesEnabled(true);
}

QString VueGrille::text(int row, int col) const
{
    return TextMatrix(row, col);
}

void VueGrille::updateGeometries()
{
    QTableView::updateGeometries();
    // The bars shown or hidden now, not after the ranges' queued signal:
    // the window's next paint is then its last.
    setVerticalScrollBarPolicy(verticalScrollBarPolicy());
}

void VueGrille::keyPressEvent(QKeyEvent* e)
{
    // The grid takes Enter for itself: it must not press the form's default
    // button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        emit keyPressed(13);
        return;
    }
    if (e->key() == Qt::Key_Backspace) {
        e->accept();
        emit keyPressed(8);
        return;
    }
    const QString t = e->text();
    // Printable characters go out as their code and not to the table's own search by typing: "a"
    // sends 97. Arrows and Ctrl combinations go on to the table, whose moves come back through
    // currentChanged.
    if (t.size() == 1 && t.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier)) {
        e->accept();
        emit keyPressed(t.at(0).unicode());
        return;
    }
    QTableView::keyPressEvent(e);
}

} // namespace plat
