/*
 * Lets a test act as the operator while it runs the Qt event loop itself, on its own thread. Some
 * helpers turn the loop until a condition or a delay is met; others deliver key and focus events
 * straight to a widget. For code that blocks in a loop of its own, the reaction is armed first
 * with whenVisible and runs from inside that loop.
 */
#include "support/Events.h"

#include "platform/Attente.h"
#include "platform/Interaction.h"
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QKeyEvent>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTimer>

#include <memory>
#include <utility>

// The condition is tested before the first turn of the loop and again after each one, so one that
// already holds returns true with no event processed, and one met during the last turn still
// counts.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

namespace
{
// A key event as QTest::simulateEvent sends it, with its time: the shortcut
// that the press may trigger first, then the press or release itself.
void sendKey(QWidget* widget, bool press, Qt::Key key, Qt::KeyboardModifiers modifiers,
             const QString& text, bool repeat, ulong timestamp)
{
    if (press && qt_sendShortcutOverrideEvent(widget, timestamp, key, modifiers, text, repeat))
        return;
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, text, repeat);
    e.setTimestamp(timestamp);
    // Marks the event as coming from the window system. It then goes through notify, since
    // sendEvent would clear the mark.
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(widget, &e);
}
} // namespace

// With two repeats, Marked gives presses at 0, 30 and 60 ms and one release at 90; Unmarked also
// puts a release before each repeated press, at the same time as it.
void holdKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats,
             Repeats how)
{
    const QString text = key == Qt::Key_Escape   ? QStringLiteral("\x1b")
                         : key == Qt::Key_Return ? QStringLiteral("\r")
                                                 : QString(QChar(key).toLower());
    // The window system's clock, in milliseconds; a repeat comes every 30.
    static ulong now = 1000;
    now += 1000;
    // Looked up again for each event, because the key may move the focus while it is held.
    const auto focus = [widget] {
        return QApplication::focusWidget() ? QApplication::focusWidget() : widget;
    };
    sendKey(widget, true, key, modifiers, text, false, now);
    for (int i = 0; i < repeats; ++i) {
        now += 30;
        if (how == Repeats::Unmarked)
            sendKey(focus(), false, key, modifiers, text, false, now);
        sendKey(focus(), true, key, modifiers, text, how == Repeats::Marked, now);
    }
    now += 30;
    sendKey(focus(), false, key, modifiers, text, false, now);
}

// The timer has no parent and deletes itself once the action is due or the time is up; the
// returned pointer is then null. On a timeout the action is dropped without a failure.
QPointer<QTimer> whenVisible(std::function<QWidget*()> find, std::function<void()> action,
                             int timeoutMs)
{
    auto* timer = new QTimer;
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    QObject::connect(
        timer, &QTimer::timeout,
        [timer, elapsed, timeoutMs, find = std::move(find), action = std::move(action)] {
            // Never from beneath a wait: the action's own waits would run
            // inside it, and the wait beneath could not end until they do.
            QWidget* w = plat::waiting() ? nullptr : find();
            const bool ready = w && w->isVisible();
            if (!ready && elapsed->elapsed() < timeoutMs)
                return;
            // Stopped before the action, which may run an event loop where the timer would fire
            // again.
            timer->stop();
            timer->deleteLater();
            if (ready)
                action();
        });
    timer->start(20);
    return timer;
}

// Meant for a show that blocks until the menu closes, as QMenu::exec does. The result is null when
// the popup is not a QMenu, and such a popup is left open.
QMenu* popupShownBy(const std::function<void()>& show)
{
    QMenu* shown = nullptr;
    whenVisible([] { return QApplication::activePopupWidget(); },
                [&shown] {
                    shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (shown)
                        shown->close();
                });
    show();
    return shown;
}

// processEvents alone does not carry out deleteLater when no event loop is running, so these
// events are sent explicitly.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Only the event is delivered: the application's focus widget stays as it was.
void sendFocus(QWidget* champ, QEvent::Type type, Qt::FocusReason raison)
{
    QFocusEvent e(type, raison);
    QCoreApplication::sendEvent(champ, &e);
}

void typeInField(QLineEdit* champ, const QString& texte, Qt::FocusReason entree)
{
    sendFocus(champ, QEvent::FocusIn, entree);
    champ->selectAll();
    champ->insert(texte);
    sendFocus(champ, QEvent::FocusOut, Qt::TabFocusReason);
}

bool activatedBy(plat::Form& form, const std::function<void()>& act, int timeoutMs)
{
    // Counting starts before act, so an activation delivered during it is not missed.
    const EventCount activations(&form, QEvent::WindowActivate);
    act();
    return waitFor([&] { return activations.count() > 0 && !form.activationPending(); }, timeoutMs);
}

void anotherWindowActiveThen(const std::function<void()>& back)
{
    QWidget autre;
    autre.show();
    autre.activateWindow();
    (void)QTest::qWaitForWindowActive(&autre);
    autre.hide();
    back();
}

// The timer is also the connection's context, so the link ends with it if it goes first. The probe
// runs after slots connected earlier.
OnTimeout::OnTimeout(QTimer& timer, std::function<void()> probe)
    : link_(QObject::connect(&timer, &QTimer::timeout, &timer, std::move(probe)))
{
}

OnTimeout::~OnTimeout()
{
    QObject::disconnect(link_);
}

bool hourglassShown()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return plat::hourglass() && c != nullptr && c->shape() == Qt::WaitCursor;
}

// Waits twice the interval: waitPastTimers(50) lasts 100 ms, leaving 50 ms timers already started
// time to fire first.
void waitPastTimers(int intervalMs)
{
    QTimer apres;
    apres.setSingleShot(true);
    apres.setTimerType(Qt::PreciseTimer);
    bool passe = false;
    QObject::connect(&apres, &QTimer::timeout, [&passe] { passe = true; });
    apres.start(2 * intervalMs);
    while (!passe)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Flushing comes second so that deletions deferred by the unloading are carried out too.
void unloadAndFlush()
{
    plat::unloadAllForms();
    flushDeletions();
}
