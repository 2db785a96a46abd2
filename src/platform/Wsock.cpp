#include "platform/Wsock.h"

#include <sys/socket.h>

#include <algorithm>

namespace plat {

Wsock::Wsock(QObject* parent) : QObject(parent)
{
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(&socket_, &QTcpSocket::readyRead, this,
            [this] { emit dataArrival(socket_.bytesAvailable()); });
    connect(&socket_, &QTcpSocket::stateChanged, this, &Wsock::stateChanged);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &Wsock::stateChanged);
}

Wsock::~Wsock() = default;

void Wsock::connectTo(const QString& host, quint16 port)
{
    socket_.abort();
    socket_.connectToHost(host, port);
}

int Wsock::state() const
{
    switch (socket_.state()) {
    case QAbstractSocket::ConnectedState:
        return StateConnected;
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return StateConnecting;
    case QAbstractSocket::UnconnectedState:
        return socket_.error() == QAbstractSocket::UnknownSocketError ? StateClosed : StateError;
    default:
        return StateClosed;
    }
}

qint64 Wsock::bytesReceived() const
{
    return socket_.bytesAvailable();
}

QByteArray Wsock::getData(qint64 n)
{
    return socket_.read(std::clamp<qint64>(n, 0, socket_.bytesAvailable()));
}

qint64 Wsock::getData(char* destination, qint64 n)
{
    return socket_.read(destination, n);
}

qint64 Wsock::skipData(qint64 n)
{
    return n > 0 ? socket_.skip(n) : 0;
}

void Wsock::sendData(const char* data, qint64 n)
{
    // Straight to the connection when nothing waits before it: one system
    // call, where the socket's own buffer would also switch its write
    // notifier on and off. What the connection does not take at once, and
    // any error, goes through the socket, which queues it or reports it.
    if (n > 0 && socket_.bytesToWrite() == 0 &&
        socket_.state() == QAbstractSocket::ConnectedState) {
        const ssize_t ecrits = ::send(static_cast<int>(socket_.socketDescriptor()), data,
                                      static_cast<size_t>(n), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (ecrits == n)
            return;
        if (ecrits > 0) {
            data += ecrits;
            n -= ecrits;
        }
    }
    socket_.write(data, n);
    socket_.flush();
}

void Wsock::close()
{
    socket_.abort();
}

} // namespace plat
