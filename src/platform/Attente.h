#pragma once

// Waiting without freezing the program: the event loop keeps running, user
// input held back (a click can't start a second request), until a condition
// holds or a deadline passes. The loop sleeps until an event wakes it (a
// socket, a process, a timer, a posted event): nothing spins. Deadlines are
// on a monotonic clock.

#include <chrono>

namespace plat {

using Clock = std::chrono::steady_clock;

// Handles what is pending, or sleeps until the next event or the deadline,
// whichever comes first, and handles it.
void waitForEvent(Clock::time_point deadline);

// Once a wait is over: the input held back during it is delivered by the
// loop that runs next; `stopTimer` ends the deadline's wake-up.
void endWait(bool stopTimer);

// For a wait that needed no waiting: handles what is pending, without
// sleeping, when the loop last turned for a wait some time ago. A run of
// waits that each find their condition already met (a quick server's
// answers) still lets the screens repaint and the timers fire.
void turnNowAndThen();

// Whether a wait is under way: the event loop turning now runs beneath it.
bool waiting();

// Marks a wait under way for as long as it lives.
class WaitScope
{
public:
    WaitScope();
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;
};

// Runs the event loop until `ready` holds (true), or until the deadline
// passes or `abandon` holds (false). `ready` is checked first: what is
// already there is taken without waiting.
template <class Ready, class Abandon>
bool waitUntil(Ready ready, Abandon abandon, Clock::time_point deadline)
{
    const WaitScope scope;
    bool waited = false;
    for (;;) {
        if (ready()) {
            if (waited)
                endWait(false);
            else
                turnNowAndThen();
            return true;
        }
        if (Clock::now() >= deadline || abandon()) {
            endWait(true);
            return false;
        }
        waitForEvent(deadline);
        waited = true;
    }
}

template <class Ready> bool waitUntil(Ready ready, Clock::time_point deadline)
{
    return waitUntil(
        ready, [] { return false; }, deadline);
}

// The deadline `delay` from now.
inline Clock::time_point deadlineIn(std::chrono::milliseconds delay)
{
    return Clock::now() + delay;
}

} // namespace plat
