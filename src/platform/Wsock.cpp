#include "platform/Wsock.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <QHostInfo>
#include <QSocketNotifier>

namespace plat {
namespace {

// What one look at the connection takes at most: several whole blocks.
constexpr qint64 TakeAtOnce = 64 * 1024;

// What an awaited answer is first waited for on the connection alone: the
// system rounds this receive time-out up to one tick of its clock, a few
// milliseconds (8 on some virtual machines).
constexpr auto BriefWait = std::chrono::milliseconds(1);
// Longer than any such tick: a deadline nearer than this is waited for in
// the event loop alone.
constexpr auto BriefWaitAtMost = std::chrono::milliseconds(50);
// How long awaited answers go straight to the event loop after one that
// did not come within the brief wait.
constexpr auto NoBriefWaitAfterSlow = std::chrono::seconds(1);

bool wouldBlock()
{
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

} // namespace

Wsock::Wsock(QObject* parent) : QObject(parent) {}

Wsock::~Wsock()
{
    if (lookup_ >= 0)
        QHostInfo::abortHostLookup(lookup_);
    if (fd_ >= 0)
        ::close(fd_);
}

void Wsock::connectTo(const QString& host, quint16 port)
{
    close();
    port_ = port;
    setState(StateConnecting);
    QHostAddress address;
    if (address.setAddress(host)) {
        addresses_ = {address};
        connectToNext();
        return;
    }
    lookup_ = QHostInfo::lookupHost(host, this, &Wsock::hostFound);
}

void Wsock::hostFound(const QHostInfo& info)
{
    lookup_ = -1;
    if (state_ != StateConnecting)
        return;
    addresses_ = info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>{};
    connectToNext();
}

void Wsock::connectToNext()
{
    release();
    while (!addresses_.isEmpty()) {
        const QHostAddress address = addresses_.takeFirst();
        sockaddr_storage where{};
        socklen_t length = 0;
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&where);
            v4->sin_family = AF_INET;
            v4->sin_port = htons(port_);
            v4->sin_addr.s_addr = htonl(address.toIPv4Address());
            length = sizeof *v4;
        } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&where);
            v6->sin6_family = AF_INET6;
            v6->sin6_port = htons(port_);
            const Q_IPV6ADDR bytes = address.toIPv6Address();
            std::memcpy(&v6->sin6_addr, &bytes, sizeof bytes);
            v6->sin6_scope_id = static_cast<uint32_t>(address.scopeId().toUInt());
            length = sizeof *v6;
        } else {
            continue;
        }
        fd_ = ::socket(where.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0)
            break;
        // Requests are small and each waits for its answer: no delay.
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        int r = 0;
        do {
            r = ::connect(fd_, reinterpret_cast<const sockaddr*>(&where), length);
        } while (r < 0 && errno == EINTR);
        if (r == 0) {
            connectionReady();
            return;
        }
        if (errno == EINPROGRESS) {
            writeNotifier_ =
                new QSocketNotifier(static_cast<qintptr>(fd_), QSocketNotifier::Write, this);
            connect(writeNotifier_, &QSocketNotifier::activated, this, &Wsock::writable);
            return;
        }
        release();
    }
    fail();
}

void Wsock::connectionReady()
{
    // Connected: every read and send but the brief wait says it must not
    // block, so the connection may block for that one, bounded by the
    // receive time-out. Without both settings, the brief wait is not used.
    timeval brief{};
    brief.tv_usec = std::chrono::microseconds(BriefWait).count();
    const int flags = ::fcntl(fd_, F_GETFL);
    briefWaits_ = flags >= 0 &&
                  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &brief, sizeof brief) == 0 &&
                  ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == 0;
    readNotifier_ = new QSocketNotifier(static_cast<qintptr>(fd_), QSocketNotifier::Read, this);
    readWatched_ = true;
    connect(readNotifier_, &QSocketNotifier::activated, this, &Wsock::readable);
    if (writeNotifier_)
        writeNotifier_->setEnabled(false);
    addresses_.clear();
    setState(StateConnected);
}

void Wsock::writable()
{
    if (state_ == StateConnecting) {
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) < 0 || error != 0) {
            connectToNext();
            return;
        }
        connectionReady();
        return;
    }
    while (!unsent_.isEmpty()) {
        const ssize_t sent = ::send(fd_, unsent_.constData(), static_cast<size_t>(unsent_.size()),
                                    MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            if (!wouldBlock())
                fail();
            return;
        }
        unsent_.remove(0, sent);
    }
    if (writeNotifier_)
        writeNotifier_->setEnabled(false);
}

void Wsock::readable()
{
    // A receive that waits reads what came itself, straight where it goes;
    // the connection is looked at again once it has.
    if (receiving_) {
        // Woken twice with no read between: a loop other than the wait's
        // runs (a dialog opened meanwhile). The connection is looked at
        // again at the wait's next read.
        if (!readSinceWake_)
            watchReads(false);
        readSinceWake_ = false;
        return;
    }
    if (takeConnection() > 0)
        emit dataArrival(bytesReceived());
}

qint64 Wsock::readConnection(char* destination, qint64 n)
{
    if (fd_ < 0)
        return -1;
    readSinceWake_ = true;
    watchReads(true);
    if (n <= 0)
        return 0;
    ssize_t r = 0;
    do {
        // No destination: the bytes are dropped where they are.
        r = ::recv(fd_, destination, static_cast<size_t>(n),
                   MSG_DONTWAIT | (destination ? 0 : MSG_TRUNC));
    } while (r < 0 && errno == EINTR);
    if (r > 0)
        return r;
    if (r < 0 && wouldBlock())
        return 0;
    // Closed by the other side, or failed.
    fail();
    return -1;
}

qint64 Wsock::takeConnection()
{
    if (pendingStart_ > 0) {
        pending_.remove(0, pendingStart_);
        pendingStart_ = 0;
    }
    const qsizetype at = pending_.size();
    pending_.resize(at + TakeAtOnce);
    const qint64 taken = readConnection(pending_.data() + at, TakeAtOnce);
    pending_.resize(at + std::max<qint64>(taken, 0));
    return std::max<qint64>(taken, 0);
}

bool Wsock::hasData(qint64 n)
{
    if (bytesReceived() >= n || state_ != StateConnected)
        return bytesReceived() >= n;
    takeConnection();
    return bytesReceived() >= n;
}

qint64 Wsock::takePending(char* destination, qint64 n)
{
    const qint64 k = std::min<qint64>(n, bytesReceived());
    if (k <= 0)
        return 0;
    if (destination)
        std::memcpy(destination, pending_.constData() + pendingStart_, static_cast<size_t>(k));
    pendingStart_ += k;
    // All taken: the room is used again from its start.
    if (pendingStart_ == pending_.size()) {
        pending_.resize(0);
        pendingStart_ = 0;
    }
    return k;
}

void Wsock::unread(const char* data, qint64 n)
{
    if (n <= 0)
        return;
    if (pendingStart_ >= n) {
        pendingStart_ -= n;
        std::memcpy(pending_.data() + pendingStart_, data, static_cast<size_t>(n));
        return;
    }
    pending_.remove(0, pendingStart_);
    pendingStart_ = 0;
    pending_.prepend(data, n);
}

QByteArray Wsock::getData(qint64 n)
{
    QByteArray data(std::clamp<qint64>(n, 0, bytesReceived()), Qt::Uninitialized);
    data.resize(std::max<qint64>(getData(data.data(), data.size()), 0));
    return data;
}

qint64 Wsock::getData(char* destination, qint64 n)
{
    const qint64 k = takePending(destination, n);
    if (k == n || state_ != StateConnected)
        return k == 0 && n > 0 && state_ != StateConnected ? -1 : k;
    const qint64 r = readConnection(destination + k, n - k);
    return r < 0 && k == 0 ? r : k + std::max<qint64>(r, 0);
}

qint64 Wsock::readAhead(char* destination, qint64 n, char* after, qint64 afterSize,
                        qint64& afterTaken, bool block)
{
    if (fd_ < 0)
        return -1;
    readSinceWake_ = true;
    watchReads(true);
    // What follows goes behind the pending bytes, which are all taken
    // whenever the connection is read.
    if (!pending_.isEmpty())
        pending_.resize(0);
    pendingStart_ = 0;
    if (!spill_)
        spill_ = std::make_unique<char[]>(TakeAtOnce);
    iovec parts[3] = {{destination, static_cast<size_t>(n)},
                      {after, static_cast<size_t>(std::max<qint64>(afterSize, 0))},
                      {spill_.get(), static_cast<size_t>(TakeAtOnce)}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 3;
    ssize_t r = 0;
    do {
        r = ::recvmsg(fd_, &message, block ? 0 : MSG_DONTWAIT);
    } while (r < 0 && errno == EINTR);
    if (block && r < 0 && wouldBlock())
        noBriefWaitUntil_ = Clock::now() + NoBriefWaitAfterSlow;
    const qint64 read = std::max<ssize_t>(r, 0);
    const qint64 own = std::min(read, n);
    afterTaken = std::clamp<qint64>(read - n, 0, std::max<qint64>(afterSize, 0));
    // Bytes past the answer's own are seldom there (an answer sent twice).
    if (read > own + afterTaken)
        pending_.append(spill_.get(), read - own - afterTaken);
    if (r > 0)
        return own;
    if (r < 0 && wouldBlock())
        return 0;
    fail();
    return -1;
}

bool Wsock::receive(char* destination, qint64 n, const std::function<bool()>& abandon,
                    Clock::time_point deadline, char* after, qint64 afterSize, qint64* afterTaken)
{
    const bool before = std::exchange(receiving_, true);
    qint64 got = takePending(destination, n);
    qint64 suite = 0;
    // The first look at the connection may sleep briefly on it alone.
    bool brief = briefWaitAllowed(deadline);
    const bool all = waitUntil(
        [&] {
            if (got < n && state_ == StateConnected)
                got += std::max<qint64>(readAhead(destination + got, n - got, after, afterSize,
                                                  suite, std::exchange(brief, false)),
                                        0);
            return got == n;
        },
        abandon, deadline);
    receiving_ = before;
    watchReads(true);
    if (afterTaken)
        *afterTaken = suite;
    if (!all)
        unread(destination, got);
    return all;
}

bool Wsock::briefWaitAllowed(Clock::time_point deadline) const
{
    const Clock::time_point now = Clock::now();
    return briefWaits_ && now >= noBriefWaitUntil_ && deadline - now > BriefWaitAtMost;
}

qint64 Wsock::skipData(qint64 n)
{
    if (n <= 0)
        return 0;
    const qint64 k = takePending(nullptr, n);
    if (k == n || state_ != StateConnected)
        return k;
    return k + std::max<qint64>(readConnection(nullptr, n - k), 0);
}

void Wsock::sendData(const char* data, qint64 n)
{
    if (n <= 0 || state_ != StateConnected)
        return;
    if (unsent_.isEmpty()) {
        ssize_t sent = 0;
        do {
            sent = ::send(fd_, data, static_cast<size_t>(n), MSG_NOSIGNAL | MSG_DONTWAIT);
        } while (sent < 0 && errno == EINTR);
        if (sent == n)
            return;
        if (sent < 0 && !wouldBlock()) {
            fail();
            return;
        }
        if (sent > 0) {
            data += sent;
            n -= sent;
        }
    }
    // What the connection does not take at once goes when it can.
    unsent_.append(data, n);
    if (!writeNotifier_) {
        writeNotifier_ =
            new QSocketNotifier(static_cast<qintptr>(fd_), QSocketNotifier::Write, this);
        connect(writeNotifier_, &QSocketNotifier::activated, this, &Wsock::writable);
    }
    writeNotifier_->setEnabled(true);
}

void Wsock::close()
{
    if (lookup_ >= 0) {
        QHostInfo::abortHostLookup(lookup_);
        lookup_ = -1;
    }
    addresses_.clear();
    release();
    pending_.clear();
    pendingStart_ = 0;
    setState(StateClosed);
}

void Wsock::fail()
{
    release();
    setState(StateError);
}

void Wsock::setState(int state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged();
}

void Wsock::watchReads(bool on)
{
    if (readNotifier_ && readWatched_ != on) {
        readNotifier_->setEnabled(on);
        readWatched_ = on;
    }
}

void Wsock::release()
{
    briefWaits_ = false;
    readWatched_ = false;
    // A notifier may be the one whose signal runs this: it goes once that
    // is over.
    for (QSocketNotifier** n : {&readNotifier_, &writeNotifier_}) {
        if (*n) {
            (*n)->setEnabled(false);
            (*n)->deleteLater();
            *n = nullptr;
        }
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    unsent_.clear();
}

} // namespace plat
