// Waiting without freezing the program: a long run of waits whose condition
// already holds still lets the loop turn, and a wait made while the loop has
// just turned leaves what is pending to it.

#include <gtest/gtest.h>

#include <chrono>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/Attente.h"

namespace {

using namespace std::chrono_literals;

TEST(Attente, ARunOfWaitsThatNeverSleepStillLetsTheLoopTurn)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(1);
    QElapsedTimer run;
    run.start();
    int waits = 0;
    while (run.elapsed() < 200) {
        ASSERT_TRUE(plat::waitUntil([] { return true; }, plat::deadlineIn(1s)));
        ++waits;
    }
    EXPECT_GT(waits, 100);
    EXPECT_GT(ticks, 0) << "the timer never fired during " << waits << " waits";
}

TEST(Attente, AWaitJustAfterTheLoopTurnedLeavesWhatIsPendingToTheLoop)
{
    for (int essai = 0; essai < 3; ++essai) {
        QCoreApplication::processEvents();
        bool traite = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&traite] { traite = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(plat::waitUntil([] { return true; }, plat::deadlineIn(1s)));
        EXPECT_FALSE(traite) << "try " << essai;
        QCoreApplication::processEvents();
        EXPECT_TRUE(traite) << "try " << essai;
    }
}

} // namespace
