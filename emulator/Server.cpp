#include "Server.h"

#include <QHostAddress>
#include <QTcpSocket>

#include "Connection.h"
#include "Store.h"

namespace emu {

Server::Server(Store& store, const Options& options, QObject* parent)
    : QObject(parent), store_(store), options_(options), dispatcher_(store)
{
    connect(&listener_, &QTcpServer::newConnection, this, &Server::onNewConnection);
}

Server::~Server() = default;

bool Server::start(QString& error)
{
    if (!faults_.parse(options_.faults, error))
        return false;
    QHostAddress address;
    if (!address.setAddress(options_.tcp.host)) {
        error = QStringLiteral("not an IP address: %1").arg(options_.tcp.host);
        return false;
    }
    if (!listener_.listen(address, options_.tcp.port)) {
        error = QStringLiteral("cannot listen on %1:%2: %3")
                    .arg(options_.tcp.host)
                    .arg(options_.tcp.port)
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
    while (QTcpSocket* socket = listener_.nextPendingConnection())
        new Connection(socket, dispatcher_, faults_, hangupDone_, this);
}

} // namespace emu
