#include "support/Geste.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace geste {
namespace {

ulong gClock = 100000;

// The event loop turns as it does between two events of the operator's:
// what the last one started (a zero-time timer, a window shown) has run.
void settle()
{
    QWindowSystemInterface::flushWindowSystemEvents();
    waitPastTimers(10);
}

QWindow* windowOf(QWidget* w, QPoint& at)
{
    if (at == QPoint(-1, -1))
        at = w->rect().center();
    QWidget* top = w->window();
    at = w->mapTo(top, at);
    return top->windowHandle();
}

void mouse(QWidget* w, Qt::MouseButton button, QPoint at, QEvent::Type type)
{
    QWindow* window = windowOf(w, at);
    Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    buttons.setFlag(button, type == QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent(window, gClock, at, window->mapToGlobal(at), buttons,
                                             button, type);
    settle();
}

void sendKey(QWindow* window, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
             bool repeat)
{
    const QString text = key == Qt::Key_Escape   ? QStringLiteral("\x1b")
                         : key == Qt::Key_Return ? QStringLiteral("\r")
                         : key == Qt::Key_Space  ? QStringLiteral(" ")
                                                 : QString(QChar(key).toLower());
    QWindowSystemInterface::handleKeyEvent(window, gClock, type, key, modifiers, text, repeat);
    settle();
}

// The window with the focus, where the window system sends keys.
QWindow* keyWindow(QWidget* w)
{
    QWindow* focus = QGuiApplication::focusWindow();
    return focus ? focus : w->window()->windowHandle();
}

} // namespace

ulong now()
{
    return gClock;
}

void pass(ulong ms)
{
    gClock += ms;
}

void press(QWidget* w, Qt::MouseButton button, QPoint at)
{
    mouse(w, button, at, QEvent::MouseButtonPress);
}

void release(QWidget* w, Qt::MouseButton button, QPoint at)
{
    mouse(w, button, at, QEvent::MouseButtonRelease);
}

void click(QWidget* w, Qt::MouseButton button, QPoint at)
{
    const QPointer<QWidget> target(w);
    press(w, button, at);
    pass(60);
    if (target && (QGuiApplication::mouseButtons() & button))
        release(target, button, at);
    pass(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
}

void doubleClick(QWidget* w, QPoint at)
{
    const QPointer<QWidget> target(w);
    press(w, Qt::LeftButton, at);
    pass(40);
    if (target)
        release(target, Qt::LeftButton, at);
    pass(40);
    if (target)
        press(target, Qt::LeftButton, at);
    pass(40);
    if (target && (QGuiApplication::mouseButtons() & Qt::LeftButton))
        release(target, Qt::LeftButton, at);
    pass(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
}

void wheel(QWidget* w)
{
    QPoint at(-1, -1);
    QWindow* window = windowOf(w, at);
    QWindowSystemInterface::handleWheelEvent(window, gClock, at, window->mapToGlobal(at), QPoint(),
                                             QPoint(0, -120));
    settle();
    pass(100);
}

void key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const QPointer<QWindow> window(w->window()->windowHandle());
    sendKey(window, QEvent::KeyPress, key, modifiers, false);
    pass(60);
    // The press may have closed its window: the release goes where the
    // focus is then.
    sendKey(window && window->isVisible() ? window.data() : keyWindow(w), QEvent::KeyRelease, key,
            modifiers, false);
    pass(200);
}

void holdKey(QWidget* w, Qt::Key key, int repeats, Repeats how, Qt::KeyboardModifiers modifiers)
{
    sendKey(keyWindow(w), QEvent::KeyPress, key, modifiers, false);
    pass(500);
    for (int i = 0; i < repeats; ++i) {
        // X's repeat: a release and a press bearing one time, marked as a
        // repeat only when the press already waited as the release was read.
        sendKey(keyWindow(w), QEvent::KeyRelease, key, modifiers, how == Repeats::Marked);
        sendKey(keyWindow(w), QEvent::KeyPress, key, modifiers, how == Repeats::Marked);
        pass(30);
    }
    sendKey(keyWindow(w), QEvent::KeyRelease, key, modifiers, false);
    pass(200);
}

} // namespace geste
