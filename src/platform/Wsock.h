#pragma once

// The TCP client control: connect, state, count of bytes
// waiting, read exactly n bytes, send, close, and the data-arrival event.
//
// Bytes come in two ways: the socket's own reading, woken by the event loop
// (it announces them with the data-arrival event), and `hasData`, which
// takes at once what the connection already holds, so that an answer that
// is already there costs no turn of the loop. Reads take the bytes in the
// order they came, whichever way they came.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>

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

    void connectTo(const QString& host, quint16 port);
    int state() const;
    bool isConnected() const { return state() == StateConnected; }
    qint64 bytesReceived() const;
    // True when at least n bytes wait. When fewer wait, first takes what
    // the connection holds at this moment, without waiting and without
    // announcing it. Closure and errors are left to the socket, which
    // reports them in the event loop.
    bool hasData(qint64 n);
    // Reads exactly n bytes when that many wait; fewer otherwise. Never
    // allocates more than what waits, whatever n says.
    QByteArray getData(qint64 n);
    // Reads exactly n bytes into `destination` when that many wait (the
    // count read otherwise, or -1 when the link is gone).
    qint64 getData(char* destination, qint64 n);
    // Drops up to n waiting bytes without copying them anywhere; the count
    // dropped.
    qint64 skipData(qint64 n);
    void sendData(const char* data, qint64 n);
    void sendData(const QByteArray& data) { sendData(data.constData(), data.size()); }
    void close();

    QTcpSocket& socket() { return socket_; }

signals:
    void dataArrival(qint64 bytesTotal);
    // Emitted whenever the state changes (connected, closed, failed).
    void stateChanged();

private:
    qint64 takeAhead(char* destination, qint64 n);

    QTcpSocket socket_;
    // Bytes taken from the connection ahead of the socket's own reading,
    // from `aheadStart_` on. They come before what the socket holds: they
    // are only taken once the socket's own bytes have joined them.
    QByteArray ahead_;
    qsizetype aheadStart_ = 0;
};

} // namespace plat
