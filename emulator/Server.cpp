/*
 * Listens for TCP clients and gives each accepted socket a Connection working with the one shared
 * dispatcher. Each Connection is a child of the server, which is how restart() finds the links to
 * drop. A restart sets a 3000 ms deadline first, and until it expires new sockets are aborted on
 * arrival.
 */
#include "emulator/Server.h"

#include <QHostAddress>
#include <QTcpSocket>

#include "emulator/Connection.h"
#include "emulator/Store.h"

namespace emu {

Server::Server(Store& store, Faults& faults, QObject* parent)
    : QObject(parent), store_(store), faults_(faults), dispatcher_(store, &faults)
{
    connect(&listener_, &QTcpServer::newConnection, this, &Server::onNewConnection);
}

Server::~Server() = default;

bool Server::start(const Options& options, QString& error)
{
    QHostAddress address;
    if (!address.setAddress(options.tcp.host)) {
        error = QStringLiteral("not an IP address: %1").arg(options.tcp.host);
        return false;
    }
    if (!listener_.listen(address, options.tcp.port)) {
        error = QStringLiteral("cannot listen on %1:%2: %3")
                    .arg(options.tcp.host)
                    .arg(options.tcp.port)
                    .arg(listener_.errorString());
        return false;
    }
    return true;
}

void Server::stop()
{
    listener_.close();
}

void Server::onNewConnection()
{
    // One signal may stand for several waiting sockets, so the queue is drained until it gives
    // null.
    while (QTcpSocket* socket = listener_.nextPendingConnection()) {
        // The deadline starts at 0, already expired, so connections are accepted before the first
        // restart.
        if (!restarting_.hasExpired()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        new Connection(
            socket, dispatcher_, faults_, hangupDone_, [this] { restart(); }, this);
    }
}

void Server::restart()
{
    restarting_.setRemainingTime(Restart_Ms);
    qInfo("vsemu: restarting on the new tree for %d ms", Restart_Ms);
    for (Connection* c : findChildren<Connection*>(Qt::FindDirectChildrenOnly))
        c->drop();
}

} // namespace emu
