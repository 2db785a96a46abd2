#pragma once

// The TCP client control: connect, state, count of bytes
// waiting, read exactly n bytes, send, close, and the data-arrival event.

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
    QTcpSocket socket_;
};

} // namespace plat
