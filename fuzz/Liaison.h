#pragma once

// The link of the console to a peer on loopback, for the targets that feed
// answers to the console's readers: the peer writes, the console reads.

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/Wsock.h"
#include "session/Passerelle.h"
#include "session/Session.h"

inline void pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs the deferred deletions that the last input left (the socket watchers
// of a link it replaced among them) before the next input: the run turns no
// event loop of its own, so they would pile up until the exit and be undone
// one by one there.
inline void finDEntree()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Connects the console's link to a peer of ours and returns the peer's
// end; the first call (with the program's arguments) starts the run.
inline QTcpSocket* connectePair(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTcpServer server;
    if (!server.isListening())
        server.listen(QHostAddress::LocalHost, 0);
    // A new link owes nothing of the last one's answers.
    Ferme_Connexion();
    Wsock().connectTo(QStringLiteral("127.0.0.1"), server.serverPort());
    while (!server.hasPendingConnections() || !Wsock().isConnected())
        pump();
    Session().Recv_Timeout = 5;
    return server.nextPendingConnection();
}
