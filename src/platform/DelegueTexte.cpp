/*
 * Paints a cell in layers: the selection's background, the text, then the focus frame. The text is
 * offered first to dessineLigne, which maps each character to one glyph and refuses what it cannot
 * place that way; paint then falls back on the painter's elided drawing. Both use the font set on
 * the painter beforehand, and mutable members carry the last font's glyph data from one const
 * paint to the next.
 */
#include "platform/DelegueTexte.h"

#include <QAbstractItemView>
#include <QFontInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QStyle>

namespace plat {

DelegueTexte::DelegueTexte(QObject* parent) : QStyledItemDelegate(parent) {}

void DelegueTexte::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    const QWidget* vue = option.widget;
    QStyle* style = vue ? vue->style() : nullptr;
    QPalette::ColorGroup groupe =
        option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    // Disabled wins over Inactive: a disabled cell keeps its group whether or not its window is
    // active.
    if (groupe == QPalette::Normal && !(option.state & QStyle::State_Active))
        groupe = QPalette::Inactive;
    const bool choisie = option.state & QStyle::State_Selected;
    if (choisie)
        painter->fillRect(option.rect, option.palette.brush(groupe, QPalette::Highlight));

    const QString texte = index.data(Qt::DisplayRole).toString();
    if (!texte.isEmpty()) {
        // The text keeps the style's margin on each side.
        const int marge =
            (style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vue) : 0) + 1;
        const QRect zone = option.rect.adjusted(marge, 0, -marge, 0);
        const QVariant alignement = index.data(Qt::TextAlignmentRole);
        const Qt::Alignment sens = alignement.isValid()
                                       ? alignement.value<Qt::Alignment>()
                                       : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
        painter->setFont(option.font);
        painter->setPen(
            option.palette.color(groupe, choisie ? QPalette::HighlightedText : QPalette::Text));
        // The alignment is tested first because dessineLigne draws as it answers, from the zone's
        // left edge; true means the text is already painted.
        if (sens != (Qt::AlignLeft | Qt::AlignVCenter) || !dessineLigne(painter, zone, texte)) {
            const QString montre =
                option.fontMetrics.elidedText(texte, option.textElideMode, zone.width());
            painter->drawText(zone, static_cast<int>(sens) | Qt::TextSingleLine, montre);
        }
    }

    if (option.state & QStyle::State_HasFocus && style) {
        QStyleOptionFocusRect cadre;
        cadre.QStyleOption::operator=(option);
        cadre.rect = option.rect;
        cadre.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        cadre.backgroundColor =
            option.palette.color(groupe, choisie ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &cadre, painter, vue);
    }
}

bool DelegueTexte::dessineLigne(QPainter* painter, const QRect& zone, const QString& texte) const
{
    const QFont& police = painter->font();
    // The flag is needed because a first font equal to the default police_ would otherwise never
    // be looked up. A proportional font stores an invalid QRawFont, so its refusal is remembered
    // too.
    if (!mesuree_ || police != police_) {
        police_ = police;
        mesuree_ = true;
        glyphes_ = QFontInfo(police).fixedPitch() ? QRawFont::fromFont(police) : QRawFont();
    }
    if (!glyphes_.isValid())
        return false;
    // Latin letters, figures and signs alone: nothing to join, combine,
    // reorder or hide.
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        // "é" (0xe9) passes; "€" (0x20ac), a soft hyphen (0xad) or a surrogate half sends the
        // whole line to the fallback.
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad || u > 0x24f)
            return false;
    }
    const QList<quint32> indexes = glyphes_.glyphIndexesForString(texte);
    // Index 0 is the font's missing glyph; the fallback can borrow that character from another
    // font.
    if (indexes.size() != texte.size() || indexes.contains(0u))
        return false;
    const QList<QPointF> avances = glyphes_.advancesForGlyphIndexes(indexes);
    QList<QPointF> positions;
    positions.reserve(avances.size());
    qreal x = 0;
    for (const QPointF& a : avances) {
        positions.append(QPointF(x, 0));
        x += a.x();
    }
    // x is now the line's full advance: ten glyphs of 8 make 80, which fits a zone 80 wide but not
    // one of 79.
    if (x > zone.width())
        return false;
    QGlyphRun ligne;
    ligne.setRawFont(glyphes_);
    ligne.setGlyphIndexes(indexes);
    ligne.setPositions(positions);
    // Centred in the height as one line of the font, on its baseline.
    const qreal haut = zone.y() + (zone.height() - (glyphes_.ascent() + glyphes_.descent())) / 2;
    // With a zone at y 100, 20 high, ascent 12 and descent 4, haut is 102 and the baseline 114.
    painter->drawGlyphRun(QPointF(zone.x(), haut + glyphes_.ascent()), ligne);
    return true;
}

} // namespace plat
