#include "platform/Attente.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

namespace plat {
namespace {

// One wake-up timer for every wait. A wait that ends before its deadline
// leaves it armed for the next wait with the same deadline (the header and
// the data of one answer share theirs), so a round trip creates no timer,
// loop or connection.
struct WakeUp
{
    QTimer timer;
    Clock::time_point deadline{};
};

// The longest a run of waits that never sleep keeps the loop from turning.
constexpr auto TurnEvery = std::chrono::milliseconds(10);
// When the event loop last turned, for a wait or for the program: a wait
// that starts in the handling of an event finds the loop just turned.
Clock::time_point lastTurn{};

WakeUp& wakeUp()
{
    static WakeUp* w = [] {
        auto* created = new WakeUp;
        created->timer.setSingleShot(true);
        created->timer.setTimerType(Qt::PreciseTimer);
        // Goes with the application, on the thread that made it.
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed,
                         [created] { delete created; });
        // Counted from the first wait on.
        lastTurn = Clock::now();
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                         &created->timer, [] { lastTurn = Clock::now(); });
        return created;
    }();
    return *w;
}

} // namespace

namespace {
int waits = 0;
} // namespace

WaitScope::WaitScope()
{
    ++waits;
}

WaitScope::~WaitScope()
{
    --waits;
}

bool waiting()
{
    return waits > 0;
}

void waitForEvent(Clock::time_point deadline)
{
    WakeUp& w = wakeUp();
    if (!w.timer.isActive() || w.deadline != deadline) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        w.deadline = deadline;
        w.timer.start(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    }
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::ExcludeUserInputEvents |
                                                        QEventLoop::WaitForMoreEvents);
    lastTurn = Clock::now();
}

void turnNowAndThen()
{
    wakeUp();
    const Clock::time_point now = Clock::now();
    if (now - lastTurn < TurnEvery)
        return;
    lastTurn = now;
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::ExcludeUserInputEvents);
    endWait(false);
}

void endWait(bool stopTimer)
{
    if (stopTimer)
        wakeUp().timer.stop();
    // Input that arrived during the wait is still queued, and the loop only
    // looks at that queue when woken: wake it.
    if (QWindowSystemInterface::windowSystemEventsQueued() > 0)
        QAbstractEventDispatcher::instance()->wakeUp();
}

} // namespace plat
