#include "support/Emulator.h"

#include <csignal>
#include <sys/prctl.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

Emulator::Emulator(const QStringList& extra)
{
    // Another test may take a free port between our choice and vsemu's
    // listen: vsemu then exits, and we try other ports.
    for (int essai = 0; essai < 5 && !started_; ++essai) {
        port_ = freePort();
        ftpPort_ = freePort();
        args_ = QStringList{QStringLiteral("--tcp"),  QStringLiteral("127.0.0.1:%1").arg(port_),
                            QStringLiteral("--ftp"),  QStringLiteral("127.0.0.1:%1").arg(ftpPort_),
                            QStringLiteral("--data"), data_.path()};
        args_ += extra;
        started_ = start();
    }
}

bool Emulator::restart()
{
    if (process_.state() != QProcess::NotRunning)
        stop();
    started_ = start();
    return started_;
}

bool Emulator::start()
{
    sortie_.clear();
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // A test that crashes takes its emulator with it.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start(QStringLiteral(VSEMU_PATH), args_);
    // Ready when it says it listens (its FTP service is up by then). On a
    // loaded machine that takes a while: a process still starting is waited
    // for, and only one that exited (a port taken meanwhile) is worth trying
    // again on other ports.
    constexpr int Limite_Depart_Ms = 60000;
    QElapsedTimer t;
    t.start();
    if (process_.waitForStarted(Limite_Depart_Ms)) {
        while (t.elapsed() < Limite_Depart_Ms) {
            process_.waitForReadyRead(200);
            sortie_ += QString::fromLocal8Bit(process_.readAll());
            if (sortie_.contains(QStringLiteral("vsemu: listening on")))
                return true;
            if (process_.state() == QProcess::NotRunning)
                return false;
        }
    }
    // Given up: whatever is still starting stops, so that the next try
    // starts afresh rather than on a process already running.
    if (process_.state() != QProcess::NotRunning)
        stop();
    return false;
}

Emulator::~Emulator()
{
    if (process_.state() != QProcess::NotRunning)
        stop();
}

QString Emulator::output() const
{
    return sortie_ + QString::fromLocal8Bit(const_cast<QProcess&>(process_).readAll());
}

int Emulator::stop()
{
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(2000);
        return -1;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}
