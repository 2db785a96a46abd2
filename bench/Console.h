#pragma once

// The console's link to a benchmark's server on loopback, opened before the
// clock runs.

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
