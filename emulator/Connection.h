#pragma once

#include <functional>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include "emulator/Dispatcher.h"

namespace emu {

class Faults;

// One console connection: greets it, cuts the incoming bytes into blocks,
// answers each through the dispatcher, and applies the faults on the way out.
class Connection final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Connection)

public:
    Connection(QTcpSocket* socket, Dispatcher& dispatcher, const Faults& faults, bool& hangupDone,
               std::function<void()> restart, QObject* parent = nullptr);

    // Closes the link at once.
    void drop();

private:
    void greet();
    void onReadyRead();
    void handle(const QByteArray& block);
    void send(const Answer& answer, int request);
    void write(const QByteArray& bytes);
    void afterLogin();

    QPointer<QTcpSocket> socket_;
    Dispatcher& dispatcher_;
    const Faults& faults_;
    bool& hangupDone_;
    std::function<void()> restart_;
    Peer peer_;
    QByteArray buffer_;
};

} // namespace emu
