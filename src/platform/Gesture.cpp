#include "platform/Gesture.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include "platform/Form.h"
#include "platform/Interaction.h"

namespace plat {
namespace {

// Windows shown to the operator (forms, dialogs, real message boxes): with
// the refused entries and the message boxes, what stops a gesture.
unsigned long gWindowsShown = 0;

unsigned long pressStops()
{
    return entryStops() + gWindowsShown;
}

constexpr const char* cancelProperty = "plat_cancel";

// A press or a wheel's turn on its way to a widget: the stops before Qt
// gave the focus for it. Nested ones belong to the windows a leave showed.
struct Delivery
{
    const QObject* receiver = nullptr;
    QEvent::Type type = QEvent::None;
    unsigned long stops = 0;
    bool decided = false;
};

std::vector<Delivery>& deliveries()
{
    static std::vector<Delivery> under_way;
    return under_way;
}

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

// The button a press on `widget` presses, if any.
QAbstractButton* buttonAt(QWidget* widget)
{
    for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button;
    }
    return nullptr;
}

// A press into a text box only places the cursor: the press goes on.
bool placesCursor(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w))
        return true;
    const auto* area = w ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w &&
           (qobject_cast<const QTextEdit*>(area) || qobject_cast<const QPlainTextEdit*>(area));
}

void clickLater(QAbstractButton* button)
{
    QTimer::singleShot(0, button, [button = QPointer<QAbstractButton>(button)] {
        if (button && button->isEnabled() && button->isVisible())
            button->click();
    });
}

// Follows the operator's gestures as Gesture.h states the rule.
class GestureWatch final : public QObject
{
public:
    static GestureWatch& instance()
    {
        static auto* watch = [] {
            auto* w = new GestureWatch(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(w);
            return w;
        }();
        return *watch;
    }

protected:
    bool eventFilter(QObject* object, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            return keyPress(object, static_cast<const QKeyEvent*>(e));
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
        case QEvent::MouseButtonPress:
            return object->isWidgetType() &&
                   mousePress(static_cast<QWidget*>(object), static_cast<const QMouseEvent*>(e));
        case QEvent::MouseButtonDblClick:
            return object->isWidgetType() &&
                   doubleClick(static_cast<QWidget*>(object), static_cast<const QMouseEvent*>(e));
        case QEvent::MouseButtonRelease:
            if (auto* window = qobject_cast<QWindow*>(object)) {
                windowRelease(window, static_cast<const QMouseEvent*>(e));
                return false;
            }
            return object->isWidgetType() &&
                   mouseRelease(static_cast<QWidget*>(object), static_cast<const QMouseEvent*>(e));
        case QEvent::Wheel:
            return object->isWidgetType() && wheel(static_cast<QWidget*>(object));
        case QEvent::Polish:
            // A tab strip takes the focus on a click, so that the field
            // being typed in is left before the page changes: Qt's take it
            // from the keyboard only.
            if (auto* bar = qobject_cast<QTabBar*>(object))
                bar->setFocusPolicy(Qt::StrongFocus);
            return false;
        case QEvent::Show:
            countWindow(object, e);
            return false;
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    // The mouse gesture under way, or the last one, of each window.
    struct MouseGesture
    {
        QPointer<QWindow> window;
        Qt::MouseButton button = Qt::NoButton;
        // Its leave refused the entry or showed a window, or its button
        // presses nothing there: its press was kept from its widget, and so
        // are the rest of its events.
        bool held = false;
        // Its button is still down.
        bool down = false;
        // A cancel button pressed, clicked as the gesture ends.
        QPointer<QAbstractButton> cancel;
    };
    std::vector<MouseGesture> gestures_;

    // The last key released, and when.
    struct Release
    {
        int key = 0;
        quint64 timestamp = 0;
    };
    Release lastRelease_;
    bool repeatedShortcut_ = false;

    // The key whose press began the key gesture under way, and whether it
    // began on a button.
    struct KeyGesture
    {
        int key = 0;
        bool onButton = false;
    };
    KeyGesture keyGesture_;

    static QWindow* windowOf(const QWidget* widget) { return widget->window()->windowHandle(); }

    // A gesture begun by a press of `button` (none: no gesture yet).
    static MouseGesture fresh(QWindow* window, Qt::MouseButton button)
    {
        MouseGesture g;
        g.window = window;
        g.button = button;
        g.down = button != Qt::NoButton;
        return g;
    }

    MouseGesture& gestureOf(QWindow* window)
    {
        std::erase_if(gestures_, [](const MouseGesture& g) { return !g.window; });
        const auto found =
            std::find_if(gestures_.begin(), gestures_.end(),
                         [window](const MouseGesture& g) { return g.window == window; });
        if (found != gestures_.end())
            return *found;
        gestures_.push_back(fresh(window, Qt::NoButton));
        return gestures_.back();
    }

    // Whether the leave that Qt's focus change for this delivery ran stopped
    // it: decided once, at the widget that receives it first.
    static bool stoppedByLeave(const QWidget* widget, QEvent::Type type)
    {
        auto& under_way = deliveries();
        if (under_way.empty())
            return false;
        Delivery& d = under_way.back();
        if (d.decided || d.receiver != widget || d.type != type)
            return false;
        d.decided = true;
        return pressStops() != d.stops;
    }

    bool mousePress(QWidget* widget, const QMouseEvent* e)
    {
        const bool stopped = stoppedByLeave(widget, QEvent::MouseButtonPress);
        MouseGesture& g = gestureOf(windowOf(widget));
        g = fresh(windowOf(widget), e->button());
        if (stopped && !placesCursor(widget)) {
            g.held = true;
            QAbstractButton* button = buttonAt(widget);
            if (e->button() == Qt::LeftButton && button && isCancel(button)) {
                // A window shown meanwhile took the release: the window is
                // answered, the cancel button acts now.
                if (QGuiApplication::mouseButtons() & e->button())
                    g.cancel = button;
                else
                    clickLater(button);
            }
            return true;
        }
        // Qt's tab strip tells of a press by any button.
        if (e->button() != Qt::LeftButton && qobject_cast<QTabBar*>(widget)) {
            g.held = true;
            return true;
        }
        return false;
    }

    bool doubleClick(QWidget* widget, const QMouseEvent* e)
    {
        MouseGesture& g = gestureOf(windowOf(widget));
        if (g.button != e->button()) {
            g = fresh(windowOf(widget), e->button());
            return false;
        }
        g.down = true;
        if (g.held)
            return true;
        // The double click is the click before it, which pressed the button
        // already; a button that repeats while held steps again.
        if (QAbstractButton* button = buttonAt(widget); button && !button->autoRepeat()) {
            g.held = true;
            return true;
        }
        return false;
    }

    // The window gets the release first, and hands it on to the widget the
    // press went to. Qt may not: after a window shown while the button was
    // down, no widget gets it. A release sent to the widget alone comes
    // there only.
    void windowRelease(QWindow* window, const QMouseEvent* e)
    {
        gestureEnds(gestureOf(window), e->button(),
                    [e](QWidget* w) { return w->mapFrom(w->window(), e->position().toPoint()); });
    }

    bool mouseRelease(QWidget* widget, const QMouseEvent* e)
    {
        MouseGesture& g = gestureOf(windowOf(widget));
        gestureEnds(g, e->button(), [widget, e](QWidget* w) {
            return w->mapFrom(widget, e->position().toPoint());
        });
        return g.button == e->button() && g.held;
    }

    // The cancel button pressed is clicked if the button is let go over it.
    template <class Where>
    static void gestureEnds(MouseGesture& g, Qt::MouseButton button, Where at)
    {
        if (g.button != button || !g.down)
            return;
        g.down = false;
        QAbstractButton* cancel = std::exchange(g.cancel, nullptr);
        if (cancel && cancel->rect().contains(at(cancel)))
            clickLater(cancel);
    }

    static bool wheel(QWidget* widget)
    {
        const bool stopped = stoppedByLeave(widget, QEvent::Wheel);
        return stopped || qobject_cast<QTabBar*>(widget);
    }

    // A repeat of a key held down. The window system marks it as one only
    // when the repeated press is already waiting as it reads the release;
    // otherwise it comes as a release and a press of the key, unmarked, with
    // one timestamp, which no hand makes.
    bool isRepeat(const QKeyEvent* key) const
    {
        return key->isAutoRepeat() || (key->timestamp() != 0 && key->key() == lastRelease_.key &&
                                       key->timestamp() == lastRelease_.timestamp);
    }

    bool keyPress(QObject* object, const QKeyEvent* key)
    {
        const bool repeat = isRepeat(key);
        if (!repeat && object->isWidgetType())
            keyGesture_ = {key->key(), qobject_cast<QAbstractButton*>(object) != nullptr};
        return repeatedKey(object, key, repeat) || refuseStrayAccessKey(object, key, repeat);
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
        pressFromKeyboard(button);
        return true;
    }

    // Enter and Escape act once per press; a multi-line text takes every
    // line its held Enter types. A button clicks at Space's release, and
    // the window system's unmarked repeats release it at each: the first
    // release clicks, the repeats after it press nothing, also where a
    // window the click showed has the focus.
    bool repeatedKey(const QObject* object, const QKeyEvent* key, bool repeat) const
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
        case Qt::Key_Space:
        case Qt::Key_Select:
            return qobject_cast<const QAbstractButton*>(object) ||
                   (keyGesture_.key == key->key() && keyGesture_.onButton);
        default:
            return false;
        }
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
    // Ctrl is AltGr on some keyboards, and types its character. An Alt chord
    // that is no access key of the window beeps and changes nothing: Qt
    // would type its letter into the field, or pick the list entry or grid
    // row it starts.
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

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* e)
{
    const QEvent::Type type = e->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::Wheel) || !receiver->isWidgetType())
        return QApplication::notify(receiver, e);
    // Qt gives the focus for the press, and the leave runs, before the
    // press reaches the watch.
    auto& under_way = deliveries();
    Delivery delivery;
    delivery.receiver = receiver;
    delivery.type = type;
    delivery.stops = pressStops();
    under_way.push_back(delivery);
    const std::size_t depth = under_way.size();
    struct Pop
    {
        std::vector<Delivery>& under_way;
        std::size_t depth;
        ~Pop() { under_way.resize(depth - 1); }
    } pop{under_way, depth};
    return QApplication::notify(receiver, e);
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

void pressFromKeyboard(QAbstractButton* button)
{
    if (!button || !button->isEnabled())
        return;
    QPointer<QAbstractButton> bouton(button);
    QPointer<Form> form(formOf(button));
    const unsigned long stops = pressStops();
    // A button that a mouse press would focus takes the focus first, so the
    // field being typed in is left; one no mouse press focuses is clicked
    // where the focus stands.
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

void watchGestures()
{
    GestureWatch::instance();
}

} // namespace plat
