#pragma once

// The cells of our long lists and grids: one line of text each, drawn
// straight with the painter, elided at the cell's edge, in the palette's
// colours for a selected or a plain cell. The style's full item path lays
// out every cell as a text document: that is most of the time a list of
// thousands takes to show.

#include <QFont>
#include <QRawFont>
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

private:
    // A line in a fixed-pitch font that fits, of characters that font has:
    // its glyphs placed at their advances and drawn where the painter's own
    // text drawing puts them, without shaping the line. False leaves the
    // line to that drawing (another font, alignment or script, a line to
    // elide).
    bool dessineLigne(QPainter* painter, const QRect& zone, const QString& texte) const;

    // The font of the last cell, and its glyphs when it is of fixed pitch.
    mutable QFont police_;
    mutable QRawFont glyphes_;
    mutable bool mesuree_ = false;
};

} // namespace plat
