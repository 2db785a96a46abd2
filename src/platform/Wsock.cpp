#include "platform/Wsock.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace plat {
namespace {

// What one look at the connection takes at most: several whole blocks.
constexpr qint64 TakeAtOnce = 64 * 1024;

} // namespace

Wsock::Wsock(QObject* parent) : QObject(parent)
{
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(&socket_, &QTcpSocket::readyRead, this, [this] { emit dataArrival(bytesReceived()); });
    connect(&socket_, &QTcpSocket::stateChanged, this, &Wsock::stateChanged);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &Wsock::stateChanged);
}

Wsock::~Wsock() = default;

void Wsock::connectTo(const QString& host, quint16 port)
{
    close();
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
    return ahead_.size() - aheadStart_ + socket_.bytesAvailable();
}

bool Wsock::hasData(qint64 n)
{
    const qint64 waiting = bytesReceived();
    if (waiting >= n || socket_.state() != QAbstractSocket::ConnectedState)
        return waiting >= n;
    // What the socket holds came first: it joins the bytes taken ahead, and
    // what the connection holds goes after it.
    if (aheadStart_ > 0) {
        ahead_.remove(0, aheadStart_);
        aheadStart_ = 0;
    }
    if (const qint64 own = socket_.bytesAvailable(); own > 0) {
        const qsizetype at = ahead_.size();
        ahead_.resize(at + own);
        ahead_.resize(at + std::max<qint64>(socket_.read(ahead_.data() + at, own), 0));
    }
    // One call takes what the connection holds, up to a bound whatever n
    // says (closure and errors stay the socket's to find and report).
    const qsizetype at = ahead_.size();
    ahead_.resize(at + TakeAtOnce);
    ssize_t taken = 0;
    do {
        taken = ::recv(static_cast<int>(socket_.socketDescriptor()), ahead_.data() + at,
                       static_cast<size_t>(TakeAtOnce), MSG_DONTWAIT);
    } while (taken < 0 && errno == EINTR);
    ahead_.resize(at + std::max<ssize_t>(taken, 0));
    return bytesReceived() >= n;
}

qint64 Wsock::takeAhead(char* destination, qint64 n)
{
    const qint64 k = std::min<qint64>(n, ahead_.size() - aheadStart_);
    if (k <= 0)
        return 0;
    if (destination)
        std::memcpy(destination, ahead_.constData() + aheadStart_, static_cast<size_t>(k));
    aheadStart_ += k;
    // All taken: the room is used again from its start.
    if (aheadStart_ == ahead_.size()) {
        ahead_.resize(0);
        aheadStart_ = 0;
    }
    return k;
}

QByteArray Wsock::getData(qint64 n)
{
    QByteArray data(std::clamp<qint64>(n, 0, bytesReceived()), Qt::Uninitialized);
    data.resize(std::max<qint64>(getData(data.data(), data.size()), 0));
    return data;
}

qint64 Wsock::getData(char* destination, qint64 n)
{
    const qint64 k = takeAhead(destination, n);
    if (k == n)
        return k;
    const qint64 r = socket_.read(destination + k, n - k);
    return r < 0 && k == 0 ? r : k + std::max<qint64>(r, 0);
}

qint64 Wsock::skipData(qint64 n)
{
    if (n <= 0)
        return 0;
    const qint64 k = takeAhead(nullptr, n);
    return k == n ? k : k + std::max<qint64>(socket_.skip(n - k), 0);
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
    ahead_.clear();
    aheadStart_ = 0;
}

} // namespace plat
