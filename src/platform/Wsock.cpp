#include "platform/Wsock.h"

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
    return socket_.read(n);
}

void Wsock::sendData(const QByteArray& data)
{
    socket_.write(data);
    socket_.flush();
}

void Wsock::close()
{
    socket_.abort();
}

} // namespace plat
