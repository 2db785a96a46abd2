#include "platform/DelegueTexte.h"

#include <QAbstractItemView>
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
        const QFontMetrics& fm = option.fontMetrics;
        const QString montre = fm.elidedText(texte, option.textElideMode, zone.width());
        painter->setFont(option.font);
        painter->setPen(
            option.palette.color(groupe, choisie ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(zone, static_cast<int>(sens) | Qt::TextSingleLine, montre);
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

} // namespace plat
