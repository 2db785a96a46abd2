#pragma once

// The cells of our long lists and grids: one line of text each, drawn
// straight with the painter, elided at the cell's edge, in the palette's
// colours for a selected or a plain cell. The style's full item path lays
// out every cell as a text document: that is most of the time a list of
// thousands takes to show.

#include <QStyledItemDelegate>

namespace plat {

class DelegueTexte final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DelegueTexte)

public:
    explicit DelegueTexte(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace plat
