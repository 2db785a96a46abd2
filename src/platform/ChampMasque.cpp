#include "platform/ChampMasque.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace plat {

namespace {

// The rule of one box, a child of it.
class MaskRule final : public QObject
{
public:
    explicit MaskRule(QLineEdit* box) : QObject(box), box_(box)
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, [this] { editing_ = true; });
        connect(box, &QLineEdit::textChanged, this, [this] { changed(); });
    }

    void show(const QString& text)
    {
        // Shown already: a page refreshed field by field after each read
        // would otherwise redo every box.
        if (showsStored() && stored_ == text)
            return;
        if (lifted_)
            putMaskBack(QString());
        mask_ = box_->inputMask();
        quietly([&] { box_->setText(text); });
        lostTo_.clear();
        if (!text.isEmpty() && box_->text() != text && !mask_.isEmpty()) {
            // What the mask makes of the text: the program putting the
            // stored text back gives this.
            lostTo_ = box_->text();
            lift(text);
        }
        stored_ = text;
        shown_ = box_->text();
        previous_ = *shown_;
    }

    bool showsStored() const { return shown_ && box_->text() == *shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != box_)
            return false;
        if (e->type() == QEvent::FocusIn && !lifted_) {
            // Entered showing what was typed: a text put back is that one.
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                lostTo_.clear();
        } else if (e->type() == QEvent::KeyPress && lifted_ && !box_->isReadOnly()) {
            const auto* k = static_cast<const QKeyEvent*>(e);
            if (edits(k)) {
                // The empty box selected whole: the key goes in at its start.
                putMaskBack(QString());
                box_->selectAll();
                return false;
            }
            // The mask would take no other character, and there is nothing
            // typed to undo.
            const QString t = k->text();
            return k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo) ||
                   (!t.isEmpty() && t[0].isPrint());
        }
        return false;
    }

private:
    static bool edits(const QKeyEvent* k)
    {
        if (k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Cut) ||
            k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete)
            return true;
        const auto chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        const QString t = k->text();
        return !(k->modifiers() & chord) && t.size() == 1 && t[0] >= u'0' && t[0] <= u'9';
    }

    template <class F> void quietly(F&& f)
    {
        const bool was = std::exchange(quiet_, true);
        f();
        quiet_ = was;
    }

    void lift(const QString& text)
    {
        if (!widths_)
            widths_ = std::pair{box_->minimumWidth(), box_->maximumWidth()};
        quietly([&] {
            box_->setInputMask(QString());
            box_->setMaxLength(32767);
            box_->setText(text);
        });
        lifted_ = true;
        const QMargins m = box_->textMargins();
        const int need = box_->fontMetrics().horizontalAdvance(text + QStringLiteral("00")) +
                         m.left() + m.right() + 8;
        box_->setMinimumWidth(std::max(widths_->first, need));
        box_->setMaximumWidth(std::max(widths_->second, need));
        if (box_->width() < need)
            box_->resize(need, box_->height());
        previous_ = box_->text();
    }

    void putMaskBack(const QString& text)
    {
        quietly([&] {
            box_->setInputMask(mask_);
            box_->setText(text);
        });
        lifted_ = false;
        if (widths_) {
            const auto [minimum, maximum] = *std::exchange(widths_, std::nullopt);
            box_->setMinimumWidth(minimum);
            box_->setMaximumWidth(maximum);
            if (box_->width() > maximum)
                box_->resize(maximum, box_->height());
        }
        previous_ = box_->text();
    }

    void changed()
    {
        if (quiet_)
            return;
        const QString text = box_->text();
        if (std::exchange(editing_, false)) {
            // An edit that no key announced (a paste from the menu, a drop).
            if (lifted_)
                putMaskBack(text);
        } else if (lifted_) {
            if (text != stored_)
                putMaskBack(text);
        } else if (!lostTo_.isEmpty() && text == lostTo_ && previous_ != lostTo_) {
            lift(stored_);
        }
        previous_ = box_->text();
    }

    QLineEdit* box_;
    QString mask_;
    // The text last shown, and the box's text then.
    QString stored_;
    std::optional<QString> shown_;
    // What the mask makes of a stored text it has no places for; empty
    // when it has them, or once the stored text is forgotten.
    QString lostTo_;
    QString previous_;
    bool lifted_{false};
    bool quiet_{false};
    bool editing_{false};
    // The box's own widths, while it is widened to a text.
    std::optional<std::pair<int, int>> widths_;
};

MaskRule* ruleOf(const QLineEdit* box)
{
    // The rule declares no meta-object of its own: it is known by its type.
    for (QObject* child : box->children()) {
        if (auto* rule = dynamic_cast<MaskRule*>(child))
            return rule;
    }
    return nullptr;
}

} // namespace

void showStoredMasked(QLineEdit* box, const QString& text)
{
    MaskRule* rule = ruleOf(box);
    if (!rule)
        rule = new MaskRule(box);
    rule->show(text);
}

bool showsStoredMasked(const QLineEdit* box)
{
    const MaskRule* rule = ruleOf(box);
    return rule && rule->showsStored();
}

} // namespace plat
