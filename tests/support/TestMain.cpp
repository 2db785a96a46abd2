/*
 * Runs the tests offscreen unless the environment names a platform, which is settled before the
 * application object is built.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/Gesture.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    plat::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
