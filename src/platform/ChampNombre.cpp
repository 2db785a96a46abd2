#include "platform/ChampNombre.h"

#include <algorithm>
#include <utility>

#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

#include "platform/Interaction.h"

namespace plat {

namespace {

// The rule of one box, kept by its validator.
class NumberRule final : public QValidator
{
public:
    explicit NumberRule(QLineEdit* box) : QValidator(box) {}

    State validate(QString& input, int& /*pos*/) const override
    {
        if (shown && input == *shown)
            return Acceptable;
        return typeable(input) ? Acceptable : Invalid;
    }

    // A text the operator may type: digits, no more than the box's, making
    // a number the field holds.
    bool typeable(const QString& text) const
    {
        if (text.size() > digits)
            return false;
        if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return false;
        return text.isEmpty() || text.toLongLong() <= maximum;
    }

    int digits{0};
    int64_t maximum{0};
    // The text the program last put in the box, and the value it stands for.
    std::optional<QString> shown;
    int64_t value{0};
    // An edit of the operator is under way (textEdited comes before
    // textChanged).
    bool editing{false};
    // The box's own widths, while it is widened to a longer value.
    std::optional<std::pair<int, int>> widths;
};

NumberRule* ruleOf(const QLineEdit* box)
{
    return dynamic_cast<NumberRule*>(const_cast<QValidator*>(box->validator()));
}

// A value longer than the box's digits widens it to show it whole; a value
// that fits gives the box its own widths back.
void fitWidth(QLineEdit* box, NumberRule& rule)
{
    const QString& text = box->text();
    if (text.size() > rule.digits) {
        if (!rule.widths)
            rule.widths = std::pair{box->minimumWidth(), box->maximumWidth()};
        const QMargins m = box->textMargins();
        const int need = box->fontMetrics().horizontalAdvance(text + QStringLiteral("00")) +
                         m.left() + m.right() + 8;
        box->setMinimumWidth(std::max(rule.widths->first, need));
        box->setMaximumWidth(std::max(rule.widths->second, need));
        if (box->width() < need)
            box->resize(need, box->height());
    } else if (rule.widths) {
        const auto [minimum, maximum] = *rule.widths;
        rule.widths.reset();
        box->setMinimumWidth(minimum);
        box->setMaximumWidth(maximum);
        if (box->width() > maximum)
            box->resize(maximum, box->height());
    }
}

// The program put `text` in the box: a text the keyboard could not type is
// taken whole as the value it reads as, so that the box stays valid and
// later typing is held to its rule.
void programText(QLineEdit* box, NumberRule& rule, const QString& text)
{
    if (rule.shown && *rule.shown == text) {
        fitWidth(box, rule);
        return;
    }
    rule.shown.reset();
    if (!rule.typeable(text)) {
        bool ok = false;
        const qlonglong v = text.trimmed().toLongLong(&ok);
        rule.shown = text;
        rule.value = ok ? v : 0;
        // Qt keeps a text that failed its validator as invalid, and then
        // takes any edit: the text goes in again, now valid (the same text
        // alone would not be checked again).
        const QSignalBlocker quiet(box);
        box->setText(QString());
        box->setText(text);
    }
    fitWidth(box, rule);
}

} // namespace

void setNumberBox(QLineEdit* box, int digits, int64_t maximum)
{
    NumberRule* rule = ruleOf(box);
    if (!rule) {
        rule = new NumberRule(box);
        box->setValidator(rule);
        // The rule, not the length, holds typing: a stored value is shown
        // whole.
        box->setMaxLength(32767);
        // Qt also tells of a text the program put that the rule refuses
        // (and then takes it whole): only a refused edit of the operator,
        // whose changes mark the box modified, beeps.
        QObject::connect(box, &QLineEdit::inputRejected, box, [box] {
            if (box->isModified())
                beep();
        });
        QObject::connect(box, &QLineEdit::textEdited, rule, [rule] { rule->editing = true; });
        QObject::connect(box, &QLineEdit::textChanged, rule, [box, rule](const QString& text) {
            // The operator's text fits the box's digits: its own width.
            if (std::exchange(rule->editing, false)) {
                fitWidth(box, *rule);
                return;
            }
            programText(box, *rule, text);
        });
    }
    rule->digits = digits;
    int64_t largest = 0;
    for (int i = 0; i < digits && i < 18; ++i)
        largest = largest * 10 + 9;
    rule->maximum = maximum < 0 ? largest : std::min(maximum, largest);
    programText(box, *rule, box->text());
}

void showStored(QLineEdit* box, const QString& text, int64_t value)
{
    NumberRule* rule = ruleOf(box);
    if (!rule) {
        box->setText(text);
        return;
    }
    // Known before the text goes in, so that the validator takes it.
    rule->shown = text;
    rule->value = value;
    if (box->text() == text)
        fitWidth(box, *rule);
    else
        box->setText(text);
}

void showStored(QLineEdit* box, int64_t value)
{
    showStored(box, QString::number(value), value);
}

bool showsStored(const QLineEdit* box)
{
    const NumberRule* rule = ruleOf(box);
    return rule && rule->shown && *rule->shown == box->text();
}

std::optional<int64_t> numberIn(const QLineEdit* box)
{
    const NumberRule* rule = ruleOf(box);
    const QString text = box->text();
    if (rule && rule->shown && *rule->shown == text)
        return rule->value;
    if (text.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (rule && (!ok || !rule->typeable(text.trimmed())))
        return rule->shown ? std::optional<int64_t>(rule->value) : std::nullopt;
    return ok ? std::optional<int64_t>(v) : std::nullopt;
}

} // namespace plat
