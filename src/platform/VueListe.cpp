/*
 * Draws one column of a list model as rows of equal height and answers the geometry questions Qt's
 * item view asks: which row lies at a point, where a row lies, how far to scroll. Everything rests
 * on a single row size, measured on row 0 and kept in `taille_` until row 0 is inserted or
 * changed, the model is reset, or the font or style changes. The vertical bar holds a row number
 * and the horizontal one pixels, so `verticalOffset` multiplies by the row height before any pixel
 * arithmetic. Painting, hit tests and selection all go through `ligneA` and `visualRect`, which
 * must stay inverse to each other.
 */
#include <algorithm>

#include <QEvent>
#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "platform/DelegueTexte.h"
#include "platform/ModeleListe.h"

namespace plat {

VueListe::VueListe(ModeleListe* modele, int colonne, QWidget* parent)
    : QAbstractItemView(parent), modele_(modele), colonne_(colonne)
{
    // Must come before the connection below: the selection model it listens to is created by this
    // call.
    setModel(modele);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The scroll bar counts rows: a wheel turn moves three, a page what shows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new DelegueTexte(this));
    // `courant.row()` is -1 when the current index becomes invalid, so listeners also hear that no
    // row is current.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& courant) { emit currentRowChanged(courant.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row());
    });
}

int VueListe::count() const
{
    return modele_->lignes();
}

int VueListe::currentRow() const
{
    const QModelIndex courant = currentIndex();
    return courant.isValid() ? courant.row() : -1;
}

void VueListe::setCurrentRow(int ligne)
{
    // A row for which the model gives no valid index clears both the selection and the current
    // row; otherwise the two move together.
    const QModelIndex index = modele_->index(ligne, colonne_);
    if (!index.isValid()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

QString VueListe::text(int ligne) const
{
    return modele_->texte(ligne, colonne_);
}

// Row 0 stands for all rows: its width alone decides how far the list scrolls sideways, and its
// height is used for each row. With no row yet, the font's height serves and is not kept.
QSize VueListe::tailleLigne() const
{
    if (taille_.isValid())
        return taille_;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex premiere = modele_->index(0, colonne_);
    QSize taille = premiere.isValid() ? itemDelegateForIndex(premiere)->sizeHint(option, premiere)
                                      : QSize(0, fontMetrics().height());
    // At least one pixel, since `ligneA` and `lignesParPage` divide by this height.
    taille.setHeight(std::max(1, taille.height()));
    // An empty list measures again when its first row comes.
    if (premiere.isValid())
        taille_ = taille;
    return taille;
}

int VueListe::hauteurLigne() const
{
    return tailleLigne().height();
}

void VueListe::oublieTaille()
{
    taille_ = QSize();
}

int VueListe::lignesParPage() const
{
    // Counts whole rows only: a viewport of 110 pixels with rows of 20 gives 5. One shorter than a
    // row still gives 1, so page steps never fall to zero.
    return std::max(1, viewport()->height() / hauteurLigne());
}

int VueListe::premiereVisible() const
{
    return verticalScrollBar()->value();
}

int VueListe::ligneA(int y) const
{
    const qint64 contenu = static_cast<qint64>(y) + verticalOffset();
    // Rounded down, above the first row too.
    const qint64 h = hauteurLigne();
    // Plain division would round towards zero and put the pixel just above row 0 in row 0. With h
    // = 20, -1 gives (-1 - 19) / 20 = -1 and -21 gives -40 / 20 = -2.
    return static_cast<int>(contenu >= 0 ? contenu / h : (contenu - h + 1) / h);
}

int VueListe::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int VueListe::verticalOffset() const
{
    return verticalScrollBar()->value() * hauteurLigne();
}

bool VueListe::isIndexHidden(const QModelIndex& /*index*/) const
{
    return false;
}

QRect VueListe::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != modele_ || index.column() != colonne_ ||
        index.row() >= count())
        return {};
    // In viewport coordinates: with rows of 20 pixels and the bar at 7, row 9 starts at 180 - 140
    // = 40. Rows scrolled off the top get a negative y.
    const QSize taille = tailleLigne();
    // A row spans the viewport, or the first row's width when that is wider.
    return {-horizontalOffset(), index.row() * taille.height() - verticalOffset(),
            std::max(taille.width(), viewport()->width()), taille.height()};
}

// The empty space below the last row or beyond the row's width belongs to no row and gives an
// invalid index.
QModelIndex VueListe::indexAt(const QPoint& point) const
{
    const int ligne = ligneA(point.y());
    if (ligne < 0 || ligne >= count())
        return {};
    const int x = point.x() + horizontalOffset();
    if (x < 0 || x >= std::max(tailleLigne().width(), viewport()->width()))
        return {};
    return modele_->index(ligne, colonne_);
}

void VueListe::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != modele_ || index.column() != colonne_ ||
        index.row() >= count())
        return;
    const int ligne = index.row();
    const int page = lignesParPage();
    QScrollBar* barre = verticalScrollBar();
    const int haut = barre->value();
    switch (hint) {
    case EnsureVisible:
        // Moves as little as possible. With the bar at 10 and a page of 5, rows 10 to 14 show: row
        // 17 sets the bar to 13, row 8 sets it to 8, and row 12 leaves it alone.
        if (ligne < haut)
            barre->setValue(ligne);
        else if (ligne >= haut + page)
            barre->setValue(ligne - page + 1);
        break;
    case PositionAtTop:
        barre->setValue(ligne);
        break;
    case PositionAtBottom:
        barre->setValue(ligne - page + 1);
        break;
    case PositionAtCenter:
        // With a page of 5, row 20 puts the bar at 18 and shows 18 to 22. Near the ends the result
        // may leave the bar's range, and `setValue` brings it back.
        barre->setValue(ligne - (page - 1) / 2);
        break;
    }
    // A row starts at the left edge: it is brought back into view there.
    horizontalScrollBar()->setValue(0);
}

QModelIndex VueListe::moveCursor(CursorAction action, Qt::KeyboardModifiers /*modifiers*/)
{
    const int n = count();
    if (n == 0)
        return {};
    const QModelIndex courant = currentIndex();
    // With no current row, whichever key was pressed goes to the first row.
    if (!courant.isValid())
        return modele_->index(0, colonne_);
    const int ligne = courant.row();
    // A page moves the current row to the other edge of what shows: one
    // row of the page before stays in view.
    const int page = std::max(1, lignesParPage() - 1);
    int cible = ligne;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        cible = ligne - 1;
        break;
    case MoveDown:
    case MoveNext:
        cible = ligne + 1;
        break;
    case MovePageUp:
        cible = ligne - page;
        break;
    case MovePageDown:
        cible = ligne + page;
        break;
    case MoveHome:
        cible = 0;
        break;
    case MoveEnd:
        cible = n - 1;
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    // Steps past either end stop at the first or last row instead of wrapping round.
    return modele_->index(std::clamp(cible, 0, n - 1), colonne_);
}

void VueListe::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    QItemSelection selection;
    const int n = count();
    const QRect r = rect.normalized();
    const int largeur = std::max(tailleLigne().width(), viewport()->width());
    const int gauche = r.left() + horizontalOffset();
    const int droite = r.right() + horizontalOffset();
    if (n > 0 && droite >= 0 && gauche < largeur) {
        // Both ends are held to existing rows. For 10 rows and a rectangle over rows 12 to 14,
        // this gives 12 and 9, so nothing is selected.
        const int premiere = std::max(0, ligneA(r.top()));
        const int derniere = std::min(n - 1, ligneA(r.bottom()));
        if (premiere <= derniere)
            selection.select(modele_->index(premiere, colonne_),
                             modele_->index(derniere, colonne_));
    }
    // Also run with an empty selection: a command that clears must still drop the old one when the
    // rectangle touches no row.
    selectionModel()->select(selection, command);
}

QRegion VueListe::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect vue = viewport()->rect();
    for (const QItemSelectionRange& plage : selection) {
        // Only top-level ranges that cover the shown column have anything on screen.
        if (!plage.isValid() || plage.parent().isValid() || plage.left() > colonne_ ||
            plage.right() < colonne_)
            continue;
        const QRect haut = visualRect(modele_->index(plage.top(), colonne_));
        const QRect bas =
            visualRect(modele_->index(std::min(plage.bottom(), count() - 1), colonne_));
        // A range's rows are contiguous, so one rectangle from the first row's top to the last
        // row's bottom covers them; it is then cut to the viewport.
        const QRect zone = QRect(haut.topLeft(), bas.bottomRight()) & vue;
        if (!zone.isEmpty())
            region += zone;
    }
    return region;
}

void VueListe::updateGeometries()
{
    const QSize taille = tailleLigne();
    const int page = lignesParPage();
    QScrollBar* verticale = verticalScrollBar();
    verticale->setSingleStep(1);
    verticale->setPageStep(page);
    // The bar's value is the top row, so it stops where the last page is full: 100 rows with a
    // page of 10 give 0 to 90.
    verticale->setRange(0, std::max(0, count() - page));
    QScrollBar* horizontale = horizontalScrollBar();
    horizontale->setSingleStep(std::max(1, taille.height()));
    horizontale->setPageStep(viewport()->width());
    horizontale->setRange(0, std::max(0, taille.width() - viewport()->width()));
    // The bars shown or hidden now, not after the ranges' queued signal:
    // the window's next paint is then its last.
    setVerticalScrollBarPolicy(verticalScrollBarPolicy());
    QAbstractItemView::updateGeometries();
}

// The bar going from 3 to 5 arrives as dy = -2; with rows of 20 pixels the contents move by -40.
void VueListe::scrollContentsBy(int dx, int dy)
{
    // The vertical bar counts rows; the viewport moves by pixels.
    QAbstractItemView::scrollContentsBy(dx, dy * hauteurLigne());
}

void VueListe::paintEvent(QPaintEvent* event)
{
    const int n = count();
    if (n == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const QRect zone = event->rect();
    // Only rows touching the area to repaint are drawn, so the cost does not grow with the list's
    // length.
    const int premiere = std::max(0, ligneA(zone.top()));
    const int derniere = std::min(n - 1, ligneA(zone.bottom()));
    const QModelIndex courant = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && courant.isValid();
    const QStyle::State etat = option.state;
    const bool actif = etat & QStyle::State_Enabled;
    const QItemSelectionModel* choix = selectionModel();
    QStyle* style = this->style();
    for (int ligne = premiere; ligne <= derniere; ++ligne) {
        const QModelIndex index = modele_->index(ligne, colonne_);
        option.rect = visualRect(index);
        // The option is reused from row to row, so its state starts afresh here; otherwise one
        // row's selection or focus would carry over to the next.
        option.state = etat;
        if (choix->isSelected(index))
            option.state |= QStyle::State_Selected;
        // An enabled list takes the palette's normal colours, even when its window is not the
        // active one.
        if (actif)
            option.palette.setCurrentColorGroup(QPalette::Normal);
        if (focus && index == courant)
            option.state |= QStyle::State_HasFocus;
        // The row's own background (a style may draw one); the selection is
        // the delegate's.
        const QStyle::State avant = option.state;
        option.state &= ~QStyle::State_Selected;
        style->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
        option.state = avant;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

bool VueListe::event(QEvent* event)
{
    // Forgotten before the base class handles the event, so that a layout it starts measures with
    // the new font or style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        oublieTaille();
    return QAbstractItemView::event(event);
}

void VueListe::rowsInserted(const QModelIndex& parent, int premiere, int derniere)
{
    // The row inserted at 0 becomes the one measured, so the old size goes before the layout
    // below.
    if (premiere == 0)
        oublieTaille();
    QAbstractItemView::rowsInserted(parent, premiere, derniere);
    // Laid out now, not at the next turn of the loop: the paint that
    // follows shows the rows with their bar.
    doItemsLayout();
}

void VueListe::dataChanged(const QModelIndex& hautGauche, const QModelIndex& basDroite,
                           const QList<int>& roles)
{
    // A changed range that includes row 0 has to start there, so its top row is enough to test.
    if (hautGauche.row() == 0)
        oublieTaille();
    QAbstractItemView::dataChanged(hautGauche, basDroite, roles);
}

void VueListe::reset()
{
    oublieTaille();
    QAbstractItemView::reset();
    doItemsLayout();
}

} // namespace plat
