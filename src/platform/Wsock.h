#pragma once

// The TCP client control: connect, state, count of bytes
// waiting, read exactly n bytes, send, close, and the data-arrival event.
//
// The control owns its connection. An answer that is awaited (`receive`)
// goes from the connection straight into its destination: what is there is
// read at once, without a turn of the event loop; what is not yet there is
// waited for in the event loop, which sleeps until the connection wakes it.
// Bytes that come while nothing awaits them are taken into the control and
// announced by the data-arrival event; reads take the bytes in the order
// they came, whichever way they came.
//
// A quick server answers within a fraction of a millisecond: an awaited
// answer is first waited for on the connection alone, in one system call
// that sleeps until its bytes come or for one tick of the system's clock at
// most (a few milliseconds), and only then in the event loop. When that
// tick passes without an answer (a slow server, or one that answers from
// this program's own event loop), the answers of the next second are waited
// for in the event loop straight away.

#include <functional>
#include <memory>

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include "platform/Attente.h"

class QHostInfo;
class QSocketNotifier;

namespace plat {

class Wsock final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Wsock)

public:
    static constexpr int StateClosed = 0;
    static constexpr int StateConnecting = 6;
    static constexpr int StateConnected = 7;
    static constexpr int StateError = 9;

    explicit Wsock(QObject* parent = nullptr);
    ~Wsock() override;

    // Connects to `host` (an address or a name to look up) in the
    // background: the state says how it goes.
    void connectTo(const QString& host, quint16 port);
    int state() const { return state_; }
    bool isConnected() const { return state_ == StateConnected; }
    // The bytes taken from the connection and not read yet.
    qint64 bytesReceived() const { return pending_.size() - pendingStart_; }
    // True when at least n bytes wait. When fewer wait, first takes what
    // the connection holds at this moment, without waiting and without
    // announcing it.
    bool hasData(qint64 n);
    // Reads exactly n bytes when that many wait; fewer otherwise. Never
    // allocates more than what waits, whatever n says.
    QByteArray getData(qint64 n);
    // Reads up to n bytes into `destination`: those taken already, then
    // what the connection holds, straight into it, without waiting. The
    // count read, or -1 when nothing could be read and the link is gone.
    qint64 getData(char* destination, qint64 n);
    // Reads exactly n bytes into `destination`, waiting for them in the
    // event loop (user input held back) until the deadline passes or
    // `abandon` holds. True when all came; otherwise the part that came
    // stays first in line for the next read. The read that completes them
    // also takes what already follows them on the connection: first into
    // `after` (up to `afterSize` bytes, its count in `afterTaken`), the
    // rest kept for the next read, so that one system call usually reads a
    // whole answer and shows what came behind it.
    bool receive(char* destination, qint64 n, const std::function<bool()>& abandon,
                 Clock::time_point deadline, char* after = nullptr, qint64 afterSize = 0,
                 qint64* afterTaken = nullptr);
    // Puts bytes back in front of those waiting: the next read takes them
    // first.
    void unread(const char* data, qint64 n);
    // Drops up to n waiting bytes without copying them anywhere; the count
    // dropped.
    qint64 skipData(qint64 n);
    void sendData(const char* data, qint64 n);
    void sendData(const QByteArray& data) { sendData(data.constData(), data.size()); }
    void close();

signals:
    void dataArrival(qint64 bytesTotal);
    // Emitted whenever the state changes (connected, closed, failed).
    void stateChanged();

private:
    // Connects to the next address of the host, if any is left.
    void connectToNext();
    void hostFound(const QHostInfo& info);
    void connectionReady();
    void readable();
    void writable();
    // Reads straight from the connection, without waiting: the count, 0
    // when nothing is there, -1 when the link is gone (closed by the other
    // side or failed, which it records).
    qint64 readConnection(char* destination, qint64 n);
    // Takes what the connection holds into the pending bytes; the count.
    qint64 takeConnection();
    qint64 takePending(char* destination, qint64 n);
    // Reads the connection into `destination` (n bytes at most), then into
    // `after`, then into the pending bytes; without waiting, unless `block`
    // asks for the brief wait. The count read into the first two, as
    // readConnection counts.
    qint64 readAhead(char* destination, qint64 n, char* after, qint64 afterSize, qint64& afterTaken,
                     bool block = false);
    // Whether an awaited answer may first be waited for on the connection
    // alone, before `deadline`.
    bool briefWaitAllowed(Clock::time_point deadline) const;
    // Turns the read notifier on or off, when it is not already.
    void watchReads(bool on);
    void fail();
    void setState(int state);
    void release();

    int fd_ = -1;
    quint16 port_ = 0;
    // The host's addresses not tried yet.
    QList<QHostAddress> addresses_;
    int lookup_ = -1;
    int state_ = StateClosed;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    // Whether the read notifier is on.
    bool readWatched_ = false;
    // True while `receive` waits: the bytes that come are its own to read.
    bool receiving_ = false;
    // Whether the connection was read since the read notifier last woke
    // the loop during a receive.
    bool readSinceWake_ = true;
    // Bytes taken from the connection and not read yet, from
    // `pendingStart_` on.
    QByteArray pending_;
    qsizetype pendingStart_ = 0;
    // Where a read puts what comes after the awaited bytes, on their way to
    // the pending ones.
    std::unique_ptr<char[]> spill_;
    // Bytes the connection did not take at once, sent when it can.
    QByteArray unsent_;
    // Whether a read without MSG_DONTWAIT sleeps a clock tick at most: the
    // connection is then in blocking mode, with a receive time-out.
    bool briefWaits_ = false;
    // Until when awaited answers go straight to the event loop, after one
    // that did not come within the brief wait.
    Clock::time_point noBriefWaitUntil_{};
};

} // namespace plat
