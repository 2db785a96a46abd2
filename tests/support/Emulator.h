#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/TempDir.h"

// The stand-in the tests start: this build's vsemu, or the one that
// VS_TEST_VSEMU names. The console's tests under the sanitizers talk to a
// stand-in built without them, which starts in a fraction of the time; the
// stand-in's own code is checked under them by its in-process tests and by
// the tests of its process, which name this build's.
QString standIn();

// How a start is tried: the program (empty: the stand-in) and the time that every
// try, and the stop of one still starting, take together. A start that
// fails ends well inside a test's time limit, and says why.
struct EmulatorLaunch
{
    QString program;
    int deadlineMs = 110000;
};

// A vsemu process for one test, on a free loopback port, with its own data
// folder. Stopped (SIGTERM) when the object goes.
class Emulator
{
public:
    explicit Emulator(const QStringList& extra = {}, const EmulatorLaunch& launch = {});
    ~Emulator();

    bool started() const { return started_; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return port_; }
    quint16 ftpPort() const { return ftpPort_; }
    // The FTP tree the emulator serves.
    QString ftpRoot() const { return data_.path() + QStringLiteral("/ftp"); }
    QString dataDir() const { return data_.path(); }
    // What every start printed, each under a line that says which try it
    // was and how it ended.
    QString output() const;
    // Sends SIGTERM and waits; returns the exit code, or -1 when it crashed
    // or did not stop.
    int stop();
    // Starts it again on the same addresses and data, as a server restarts.
    bool restart();

private:
    // How a try ended: listening, exited (worth another try on other
    // ports), or given up (not listening in time, or no time for a try).
    enum class Issue
    {
        Ecoute,
        Sorti,
        Abandonne
    };
    Issue start(const QDeadlineTimer& limite);
    void lit() const;
    int arrete(int attenteMs);

    TempDir data_;
    QStringList args_;
    QString programme_;
    int limiteMs_;
    int essais_ = 0;
    mutable QString sortie_;
    QProcess process_;
    quint16 port_ = 0;
    quint16 ftpPort_ = 0;
    bool started_ = false;
};

// A free TCP port on the loopback address.
quint16 freePort();
