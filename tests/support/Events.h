#pragma once

// The event loop in tests: waiting for a condition, acting on a window that
// the code under test opens and waits on, and ending a case with no form.

#include <functional>

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLineEdit;
class QMenu;

#include "platform/Form.h"

// Lets the event loop run until `done` or the time-out.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

// Runs `action` once the widget that `find` returns (nullptr: none yet) is
// visible: for driving a modal window that the code under test opens and
// waits on. Gives up after the time-out; deleting the watch it returns ends
// it sooner.
QPointer<QTimer> whenVisible(std::function<QWidget*()> find, std::function<void()> action,
                             int timeoutMs = 10000);

// Runs `show`, which shows a popup menu and waits on it; returns the popup
// it showed (nullptr: none), closed.
QMenu* popupShownBy(const std::function<void()>& show);

// Sends `champ` a focus event as a window manager gives it.
void sendFocus(QWidget* champ, QEvent::Type type, Qt::FocusReason raison);

// The operator enters `champ` (by `entree`), types `texte` over its text
// and leaves it by Tab.
void typeInField(QLineEdit* champ, const QString& texte,
                 Qt::FocusReason entree = Qt::TabFocusReason);

// How the window system sends the repeats of a key held down: marked as
// repeats, or, as X does when the repeated press is not yet queued as the
// release is read, as a release and a press of the key, unmarked, bearing
// one timestamp.
enum class Repeats
{
    Marked,
    Unmarked,
};

// A key held down: its first press to `widget`, `repeats` auto-repeated
// presses, then its release, each to the widget with the focus by then, as
// the window system sends them (QTest::keyClick makes no repeats).
void holdKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats,
             Repeats how = Repeats::Marked);

// Counts the events of one type a widget receives while this lives.
class EventCount : public QObject
{
public:
    EventCount(QWidget* widget, QEvent::Type type) : widget_(widget), type_(type)
    {
        widget->installEventFilter(this);
    }
    ~EventCount() override
    {
        if (widget_)
            widget_->removeEventFilter(this);
    }
    EventCount(const EventCount&) = delete;
    EventCount& operator=(const EventCount&) = delete;
    int count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        count_ += e->type() == type_;
        return false;
    }

private:
    QPointer<QWidget> widget_;
    QEvent::Type type_;
    int count_ = 0;
};

// Counts the paint events a widget receives while this lives.
class PaintCount : public EventCount
{
public:
    explicit PaintCount(QWidget* widget) : EventCount(widget, QEvent::Paint) {}
};

// Runs `act` (a show, a return to the front) and waits until the form has
// been activated since and its activation handler has run: what that
// handler does (or does not do) is then done.
bool activatedBy(plat::Form& form, const std::function<void()>& act, int timeoutMs = 5000);

// Another window of the program takes the activation, as a message box or
// another program's window does, and goes; then `back` runs (the window
// that had it shown or activated again).
void anotherWindowActiveThen(const std::function<void()>& back);

// Turns the event loop until a timer started now with twice `intervalMs`
// times out. Timers fire in the order they fall due, however slow the
// machine: any timer of the code under test due within `intervalMs` (its
// interval, as it runs now) has fired by then. A test that shows that
// nothing follows such a timer checks after this.
void waitPastTimers(int intervalMs);

// Runs `probe` each time `timer` times out, after the handlers connected to
// it before: what they left is what it sees. No more once this goes.
class OnTimeout
{
public:
    OnTimeout(QTimer& timer, std::function<void()> probe);
    ~OnTimeout();
    OnTimeout(const OnTimeout&) = delete;
    OnTimeout& operator=(const OnTimeout&) = delete;

private:
    QMetaObject::Connection link_;
};

// The hourglass is set and is the pointer shown.
bool hourglassShown();

// Unloads every loaded form and lets their deferred deletions run, so that
// the next use loads them afresh.
void unloadAndFlush();

// Runs the deferred deletions now.
void flushDeletions();

// Unloads one form and lets its deferred deletion run.
template <class T> void unloadAndFlush()
{
    plat::formInstance<T>().Unload();
    flushDeletions();
}
