#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/TempDir.h"

// A vsemu process for one test, on a free loopback port, with its own data
// folder. Stopped (SIGTERM) when the object goes.
class Emulator
{
public:
    explicit Emulator(const QStringList& extra = {});
    ~Emulator();

    bool started() const { return started_; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return port_; }
    quint16 ftpPort() const { return ftpPort_; }
    // The FTP tree the emulator serves.
    QString ftpRoot() const { return data_.path() + QStringLiteral("/ftp"); }
    QString dataDir() const { return data_.path(); }
    QString output() const;
    // Sends SIGTERM and waits; returns the exit code, or -1 when it crashed
    // or did not stop.
    int stop();
    // Starts it again on the same addresses and data, as a server restarts.
    bool restart();

private:
    bool start();

    TempDir data_;
    QStringList args_;
    QString sortie_;
    QProcess process_;
    quint16 port_ = 0;
    quint16 ftpPort_ = 0;
    bool started_ = false;
};

// A free TCP port on the loopback address.
quint16 freePort();
