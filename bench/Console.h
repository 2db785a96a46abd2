#pragma once

// The console's link to a benchmark's server on loopback, opened before the
// clock runs.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QString>

#include "platform/Wsock.h"
#include "session/Passerelle.h"
#include "session/Session.h"

inline void Relie_Console(quint16 port)
{
    Wsock().connectTo(QStringLiteral("127.0.0.1"), port);
    while (!Wsock().isConnected())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    Session().Recv_Timeout = 30;
}

// Handles what is pending and what that posts in turn, until the loop finds
// nothing left: a window shown is then painted as it stays (a scroll bar
// shown after the first paint is painted too). A bound keeps a timer that
// keeps firing from holding it.
inline void Jusqu_Au_Repos()
{
    for (int tour = 0; tour < 1000; ++tour) {
        if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
            return;
    }
}
