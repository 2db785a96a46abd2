#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QTcpServer>

#include "emulator/Dispatcher.h"
#include "emulator/Faults.h"
#include "emulator/Options.h"

namespace emu {

class Store;

// How long the vocal core takes to restart on a new voice-application tree
// (request 304): every link is dropped at once and a connection made before
// the end is closed without a greeting.
inline constexpr int Restart_Ms = 3000;

// The vocal core's TCP service.
class Server final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Server)

public:
    Server(Store& store, Faults& faults, QObject* parent = nullptr);
    ~Server() override;

    bool start(const Options& options, QString& error);
    // The port it listens on (the one the system chose for port 0).
    quint16 port() const { return listener_.serverPort(); }
    void stop();

private:
    void onNewConnection();
    void restart();

    Store& store_;
    const Faults& faults_;
    Dispatcher dispatcher_;
    QTcpServer listener_;
    bool hangupDone_ = false;
    QDeadlineTimer restarting_{0};
};

} // namespace emu
