#include "platform/Form.h"

#include <cmath>
#include <utility>
#include <vector>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Interaction.h"

namespace plat {
namespace {
std::vector<QPointer<Form>>& modalForms()
{
    static std::vector<QPointer<Form>> forms;
    return forms;
}

std::vector<QPointer<Form>>& allForms()
{
    static std::vector<QPointer<Form>> forms;
    return forms;
}

// Follows which window of the program handed the activation on, to tell a
// form whether its activation under way came from another form: a form is
// activated by another form when it is shown (hidden, it was no one's to
// hand back), when the program's window active before it was another form (a
// picker closing over its caller), or when another form went away since (a
// dialog closing just after a message box of its own). A message box, a file
// or print dialog, or another program handing the focus back is no form's
// doing: what a form does on activation (reading the server) is not done
// again for them.
class ActivationWatch final : public QObject
{
public:
    static ActivationWatch& instance()
    {
        static auto* watch = [] {
            auto* w = new ActivationWatch(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(w);
            return w;
        }();
        return *watch;
    }

    // Whether the activation under way of `window` (a form's own window, or
    // the one that hosts an embedded form) came from another form.
    bool handedByForm(const QWidget* window) const
    {
        return activated_ && window == activated_ && byForm_;
    }

protected:
    bool eventFilter(QObject* object, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (type != QEvent::WindowActivate && type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || !w->isWindow())
            return false;
        const bool form = qobject_cast<Form*>(w) != nullptr;
        switch (type) {
        case QEvent::Show:
            // A window restored by the operator was not shown by the program.
            if (!e->spontaneous() && !shown_.contains(w))
                shown_.push_back(w);
            break;
        case QEvent::Hide:
            // A form that goes while it is active, or while no window is (the
            // message box it showed just closed), hands the activation on.
            if (form && !e->spontaneous() &&
                (!QApplication::activeWindow() || QApplication::activeWindow() == w))
                last_ = {w, true};
            break;
        default:
            shown_.removeAll(nullptr);
            byForm_ = shown_.removeAll(w) > 0 || (last_.window != w && last_.form);
            activated_ = w;
            last_ = {w, form};
            break;
        }
        return false;
    }

private:
    using QObject::QObject;

    // The last window may be gone (a picker unloaded as it closed) and
    // still count as a form; guarded, its address, freed and reused by
    // another window, is never taken for it.
    struct Window
    {
        QPointer<const QWidget> window;
        bool form = false;
    };

    // Windows shown since they were last activated.
    QList<QPointer<QWidget>> shown_;
    Window last_;
    QPointer<const QWidget> activated_;
    bool byForm_ = false;
};

// The form a widget belongs to, within its own window: a file or print
// dialog opened on a form is none of the form's.
Form* formOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<Form*>(w))
            return form;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

// Windows shown to the operator (forms, dialogs, real message boxes): with
// the refused entries and the message boxes, what stops a press.
unsigned long gWindowsShown = 0;

unsigned long pressStops()
{
    return entryStops() + gWindowsShown;
}

constexpr const char* cancelProperty = "plat_cancel";

// Clicks `button` from the keyboard (its access key, or Enter handed to a
// form's default button) as a mouse click does: a button that a mouse press
// would focus takes the focus first, so the field being typed in is left
// and its leave handler runs (its check, its read, its value stored); then
// the button is clicked if that leave neither refused the entry nor showed
// a window, and the button is still enabled and visible and its form still
// open. A button no mouse press focuses is clicked where the focus stands.
void clickFromKeyboard(QAbstractButton* button)
{
    if (!button || !button->isEnabled())
        return;
    QPointer<QAbstractButton> bouton(button);
    QPointer<Form> form(formOf(button));
    const unsigned long stops = pressStops();
    if ((button->focusPolicy() & Qt::ClickFocus) && !button->hasFocus())
        button->setFocus(Qt::ShortcutFocusReason);
    // The field's leave handler may have closed the form, or disabled or
    // hidden the button.
    if (!bouton || !bouton->isEnabled() || !bouton->isVisible() || (form && form->isUnloaded()))
        return;
    if (pressStops() != stops && !isCancel(bouton))
        return;
    bouton->click();
}

// A text box placed by a press keeps the press: it only puts the cursor.
bool placesCursor(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// What the operator's press does, by key or mouse, as Form.h says:
// - Qt clicks a button by its access key where the focus stands, so the
//   field being typed in would never be left: the button of a form takes its
//   access key here and is clicked as a mouse click does it. An access key
//   that two buttons share still only moves the focus between them. An Alt
//   chord that is no access key of the window beeps and changes nothing: Qt
//   would type its letter into the field, or pick the list entry or grid row
//   it starts.
// - A mouse press gives the focus before it reaches the control: a press
//   whose focus change ran a leave that refused, or showed a window, is not
//   delivered (a cancel button is clicked all the same).
// - The repeats of a key held down are dropped: Qt would click an access
//   key's button, press Enter's default button or close with Escape at each.
class PressWatch final : public QObject
{
public:
    static void install()
    {
        static auto* watch = [] {
            auto* w = new PressWatch(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(w);
            return w;
        }();
        Q_UNUSED(watch);
    }

protected:
    bool eventFilter(QObject* object, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<const QKeyEvent*>(e);
            const bool repeat = isRepeat(key);
            return repeatedKey(object, key, repeat) || refuseStrayAccessKey(object, key, repeat);
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<const QKeyEvent*>(e);
            lastRelease_ = {key->key(), key->timestamp()};
            return false;
        }
        case QEvent::ShortcutOverride:
            // Sent just before the shortcut it may trigger, with its repeat.
            repeatedShortcut_ = isRepeat(static_cast<const QKeyEvent*>(e));
            return false;
        case QEvent::Shortcut:
            return shortcut(object, static_cast<const QShortcutEvent*>(e));
        case QEvent::FocusOut:
            // Qt passes the event on to the widget's style too.
            if (object->isWidgetType() &&
                static_cast<const QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
                mouseLeave_ = {QApplication::focusWidget(), pressStops()};
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return stopMousePress(object);
        case QEvent::Show:
            countWindow(object, e);
            return false;
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    // The focus a mouse press gave, and the stops before that focus
    // change's leave handler ran.
    struct Leave
    {
        QPointer<QWidget> taker;
        unsigned long stops = 0;
    };
    Leave mouseLeave_;
    bool repeatedShortcut_ = false;

    // The last key released, and when.
    struct Release
    {
        int key = 0;
        quint64 timestamp = 0;
    };
    Release lastRelease_;

    // A repeat of a key held down. The window system marks it as one only
    // when the repeated press is already waiting as it reads the release;
    // otherwise it comes as a release and a press of the key, unmarked, with
    // one timestamp, which no hand makes.
    bool isRepeat(const QKeyEvent* key) const
    {
        return key->isAutoRepeat() || (key->timestamp() != 0 && key->key() == lastRelease_.key &&
                                       key->timestamp() == lastRelease_.timestamp);
    }

    bool shortcut(QObject* object, const QShortcutEvent* shortcut)
    {
        const bool repeat = std::exchange(repeatedShortcut_, false);
        if (repeat && (qobject_cast<QAbstractButton*>(object) || qobject_cast<QAction*>(object)))
            return true;
        auto* button = qobject_cast<QAbstractButton*>(object);
        if (!button || !(button->focusPolicy() & Qt::ClickFocus) || !formOf(button))
            return false;
        if (shortcut->isAmbiguous() || shortcut->key() != button->shortcut())
            return false;
        clickFromKeyboard(button);
        return true;
    }

    // Enter and Escape act once per press; a multi-line text takes every
    // line its held Enter types.
    static bool repeatedKey(const QObject* object, const QKeyEvent* key, bool repeat)
    {
        if (!repeat)
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (const auto* text = qobject_cast<const QPlainTextEdit*>(object))
                return text->isReadOnly();
            if (const auto* text = qobject_cast<const QTextEdit*>(object))
                return text->isReadOnly();
            return true;
        case Qt::Key_Escape:
            return true;
        default:
            return false;
        }
    }

    bool stopMousePress(QObject* object)
    {
        const Leave leave = std::exchange(mouseLeave_, {});
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || !leave.taker || pressStops() == leave.stops)
            return false;
        if (widget != leave.taker && !leave.taker->isAncestorOf(widget))
            return false;
        if (placesCursor(leave.taker))
            return false;
        // A window shown meanwhile took the release: the cancel button is
        // clicked here, once the press is over.
        if (auto* button = qobject_cast<QAbstractButton*>(leave.taker.data());
            button && isCancel(button)) {
            QTimer::singleShot(0, button, [button = QPointer<QAbstractButton>(button)] {
                if (button && button->isEnabled() && button->isVisible())
                    button->click();
            });
        }
        return true;
    }

    static void countWindow(QObject* object, const QEvent* e)
    {
        const auto* w = qobject_cast<QWidget*>(object);
        if (!w || !w->isWindow() || e->spontaneous())
            return;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Window || type == Qt::Dialog)
            ++gWindowsShown;
    }

    // A key press reaches a widget only when no shortcut took it. Alt with
    // Ctrl is AltGr on some keyboards, and types its character.
    static bool refuseStrayAccessKey(QObject* object, const QKeyEvent* key, bool repeat)
    {
        const auto modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        const QString text = key->text();
        if (modifiers != Qt::AltModifier || text.isEmpty() || !text.at(0).isPrint())
            return false;
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || qobject_cast<QMenu*>(widget) || !formOf(widget))
            return false;
        if (!repeat)
            beep();
        return true;
    }
};
} // namespace

QPoint Position_Centree(QSize ecran, QSize fenetre)
{
    const double haut = ecran.height() / 2.0 - fenetre.height() / 2.0;
    const double gauche = ecran.width() / 2.0 - fenetre.width() / 2.0;
    return QPoint(static_cast<int>(std::lround(gauche)), static_cast<int>(std::lround(haut)));
}

void Centre_Form(QWidget* forme)
{
    const QScreen* ecran = forme->screen() ? forme->screen() : QGuiApplication::primaryScreen();
    if (!ecran)
        return;
    const QRect tout = ecran->geometry();
    const QSize taille = forme->isVisible() ? forme->frameGeometry().size() : forme->size();
    forme->move(tout.topLeft() + Position_Centree(tout.size(), taille));
}

int Largeur_Sur_Ecran(const QWidget* forme, int voulue, int marge)
{
    const QScreen* ecran = forme->screen() ? forme->screen() : QGuiApplication::primaryScreen();
    if (!ecran)
        return voulue;
    // The window manager's frame, which the form does not know before it
    // is shown.
    constexpr int Cadre = 16;
    return std::max(0, std::min(voulue, ecran->availableGeometry().width() - marge - Cadre));
}

void markCancel(QAbstractButton* button)
{
    if (button)
        button->setProperty(cancelProperty, true);
}

bool isCancel(const QObject* button)
{
    return button && button->property(cancelProperty).toBool();
}

void focusAfterPress(QWidget* widget)
{
    if (!widget)
        return;
    QTimer::singleShot(0, widget, [target = QPointer<QWidget>(widget)] {
        if (!target)
            return;
        // A button held down clicks as it is released, and drops its click
        // if the focus leaves it before: the focus moves once it is up.
        auto* pressed = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (pressed && pressed->isDown()) {
            QObject::connect(
                pressed, &QAbstractButton::released, target,
                [target] {
                    QTimer::singleShot(0, target, [target] {
                        if (target)
                            target->setFocus(Qt::OtherFocusReason);
                    });
                },
                Qt::SingleShotConnection);
            return;
        }
        target->setFocus(Qt::OtherFocusReason);
    });
}

void unloadAllForms()
{
    const auto forms = allForms();
    for (const QPointer<Form>& f : forms) {
        if (f && !f->isUnloaded())
            f->Unload();
    }
    std::erase(allForms(), nullptr);
}

void closeModalForms()
{
    const auto forms = modalForms();
    for (const QPointer<Form>& f : forms) {
        if (f)
            f->Hide();
    }
}

Form::Form(QWidget* parent) : QDialog(parent)
{
    allForms().push_back(this);
    ActivationWatch::instance();
    PressWatch::install();
}

Form::~Form() = default;

void Form::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    Form_Load();
}

void Form::Show(bool modal)
{
    Load();
    if (unloaded_)
        return;
    // A form centred at load, before its layout gave it its size, is centred
    // again at its first showing with the size it then takes.
    if (centreAtShow_ && !isVisible()) {
        centreAtShow_ = false;
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        Centre_Form(this);
    }
    if (modal) {
        QPointer<Form> moi(this);
        modalForms().push_back(moi);
        setModal(true);
        exec();
        std::erase(modalForms(), moi);
        if (moi)
            setModal(false);
    } else if (embedded_) {
        show();
    } else {
        show();
        raise();
        activateWindow();
    }
}

void Form::Hide()
{
    // Hiding a modal form ends its modal display.
    if (isModal() && isVisible())
        done(QDialog::Rejected);
    else
        hide();
}

void Form::Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    if (isVisible()) {
        if (isModal())
            done(QDialog::Rejected);
        hide();
    }
    // Destroyed from the event loop, also when the form's own unload ends the
    // program.
    deleteLater();
    Form_Unload();
}

void Form::Embed(QWidget* page)
{
    embedded_ = true;
    setParent(page, Qt::Widget);
    setSizeGripEnabled(false);
    if (!page->layout()) {
        auto* fill = new QVBoxLayout(page);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    page->layout()->addWidget(this);
}

void Form::loadPrelude(Chores chores)
{
    if (chores.testFlag(Chore::Hourglass))
        setHourglass(true);
    if (chores.testFlag(Chore::Centre) && !embedded_) {
        Centre_Form(this);
        centreAtShow_ = true;
    }
    // The program's icon is the application's: a form that changes its own
    // later (copied from another form, read from a file) keeps the change.
    if (chores.testFlag(Chore::Icon))
        setWindowIcon(QApplication::windowIcon());
}

bool Form::event(QEvent* e)
{
    // What a form does as it activates (reading the server, waiting for a
    // program) turns the event loop. Qt, delivering the activation, still
    // holds the windows it activates and deactivates, which that loop may
    // delete: the handler runs once the delivery is over, and a form gone
    // by then has none.
    if (e->type() == QEvent::WindowActivate && loaded_ && !unloaded_ &&
        ActivationWatch::instance().handedByForm(window())) {
        ++pendingActivations_;
        QMetaObject::invokeMethod(this, &Form::runActivation, Qt::QueuedConnection);
    }
    return QDialog::event(e);
}

void Form::runActivation()
{
    --pendingActivations_;
    // A form hidden since (its answer given before the loop turned) has
    // nothing left to activate.
    if (!loaded_ || unloaded_ || !isVisible())
        return;
    ++activations_;
    Form_Activate();
    // What the handler changed (a list filled, the bars it brought) is
    // marked now, so the window's coming paint shows it whole rather than
    // a second paint redrawing those parts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void Form::closeEvent(QCloseEvent* e)
{
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel) {
        e->ignore();
        return;
    }
    e->accept();
    Unload();
}

void Form::keyPressEvent(QKeyEvent* e)
{
    // Inside a host, the keys a dialog would take for itself go to the host.
    if (embedded_) {
        e->ignore();
        return;
    }
    // Enter is handed to the default button, which is clicked as a mouse
    // click does it: the field being typed in is left first.
    const bool entree = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (entree && (!e->modifiers() ||
                   (e->modifiers().testFlag(Qt::KeypadModifier) && e->key() == Qt::Key_Enter))) {
        const QList<QPushButton*> buttons = findChildren<QPushButton*>();
        for (QPushButton* b : buttons) {
            if (b->isDefault() && b->isVisible()) {
                clickFromKeyboard(b);
                return;
            }
        }
    }
    QDialog::keyPressEvent(e);
}

void Form::reject()
{
    // Escape closes a form like its close box; QDialog would only hide it.
    close();
}

} // namespace plat
