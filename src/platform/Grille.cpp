/*
 * Answers the grid printer's questions straight from a live table widget: nothing is copied, and
 * grid row r above 0 is widget row r - 1.
 */
#include "platform/Grille.h"

#include <QHeaderView>
#include <QTableWidget>

namespace plat {
namespace {
// Screen pixels to twips, at the screen's resolution.
int enTwips(const QWidget* w, int pixels)
{
    // At 96 dpi, 20 pixels give 20 * 1440 / 96 = 300 twips.
    return pixels * 1440 / std::max(1, w->logicalDpiX());
}
} // namespace

int GrilleTable::Cols() const
{
    return table_->columnCount();
}

int GrilleTable::Rows() const
{
    return table_->rowCount() + 1;
}

QString GrilleTable::text(int row, int col) const
{
    const QTableWidgetItem* item =
        row == 0 ? table_->horizontalHeaderItem(col) : table_->item(row - 1, col);
    // A cell never filled has no item and reads as empty.
    return item ? item->text() : QString();
}

int GrilleTable::ColWidth(int col) const
{
    return enTwips(table_, table_->columnWidth(col));
}

int GrilleTable::RowHeight(int row) const
{
    return enTwips(table_,
                   row == 0 ? table_->horizontalHeader()->height() : table_->rowHeight(row - 1));
}

} // namespace plat
