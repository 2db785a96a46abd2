#include "support/Emulator.h"

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// A process asked to stop gets this long before it is killed, and the kill
// this long to take; one that never listened, this long.
constexpr int Arret_Ms = 10000;
constexpr int Arret_Force_Ms = 2000;
constexpr int Arret_Depart_Ms = 3000;
// The least time a try waits for its process to listen.
constexpr int Attente_Min_Ms = 500;
} // namespace

quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

QString standIn()
{
    const QString named = qEnvironmentVariable("VS_TEST_VSEMU");
    return named.isEmpty() ? QStringLiteral(VSEMU_PATH) : named;
}

Emulator::Emulator(const QStringList& extra, const EmulatorLaunch& launch)
    : programme_(launch.program.isEmpty() ? standIn() : launch.program),
      limiteMs_(launch.deadlineMs)
{
    // Another test may take a free port between our choice and vsemu's
    // listen: vsemu then exits, and we try other ports, all within one
    // deadline. A try given up for never listening is not tried again: its
    // stop took what was left.
    const QDeadlineTimer limite(limiteMs_);
    Issue issue = Issue::Sorti;
    for (int essai = 0; essai < 5 && issue == Issue::Sorti; ++essai) {
        port_ = freePort();
        ftpPort_ = freePort();
        args_ = QStringList{QStringLiteral("--tcp"),  QStringLiteral("127.0.0.1:%1").arg(port_),
                            QStringLiteral("--ftp"),  QStringLiteral("127.0.0.1:%1").arg(ftpPort_),
                            QStringLiteral("--data"), data_.path()};
        args_ += extra;
        issue = start(limite);
    }
    started_ = issue == Issue::Ecoute;
}

bool Emulator::restart()
{
    if (process_.state() != QProcess::NotRunning)
        stop();
    started_ = start(QDeadlineTimer(limiteMs_)) == Issue::Ecoute;
    return started_;
}

Emulator::Issue Emulator::start(const QDeadlineTimer& limite)
{
    // A try needs time to wait for its process, and then, if it never
    // listens, to stop it: with less left, none is started.
    if (limite.remainingTime() < Arret_Depart_Ms + Arret_Force_Ms + Attente_Min_Ms) {
        sortie_ += QStringLiteral("[no start %1: %2 ms left]\n")
                       .arg(essais_ + 1)
                       .arg(std::max<qint64>(0, limite.remainingTime()));
        return Issue::Abandonne;
    }
    ++essais_;
    sortie_ += QStringLiteral("[start %1: %2 %3]\n")
                   .arg(essais_)
                   .arg(programme_, args_.join(QLatin1Char(' ')));
    const qsizetype debut = sortie_.size();
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // A test that crashes takes its emulator with it.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_.start(programme_, args_);
    // Ready when it says it listens (its FTP service is up by then). On a
    // loaded machine that takes a while: a process still starting is waited
    // for until the deadline, less the time its stop may take, and only one
    // that exited (a port taken meanwhile) is worth trying again on other
    // ports.
    const auto reste = [&limite] {
        return static_cast<int>(
            std::max<qint64>(0, limite.remainingTime() - Arret_Depart_Ms - Arret_Force_Ms));
    };
    QElapsedTimer t;
    t.start();
    const bool lance = process_.waitForStarted(reste());
    if (lance) {
        while (reste() > 0) {
            process_.waitForReadyRead(std::min(200, reste()));
            lit();
            if (sortie_.indexOf(QStringLiteral("vsemu: listening on"), debut) >= 0)
                return Issue::Ecoute;
            if (process_.state() == QProcess::NotRunning)
                break;
        }
    }
    lit();
    if (process_.state() == QProcess::NotRunning) {
        if (!lance)
            sortie_ += QStringLiteral("[start %1: %2]\n").arg(essais_).arg(process_.errorString());
        else if (process_.exitStatus() == QProcess::CrashExit)
            sortie_ += QStringLiteral("[start %1: crashed]\n").arg(essais_);
        else
            sortie_ += QStringLiteral("[start %1: exited with code %2]\n")
                           .arg(essais_)
                           .arg(process_.exitCode());
        return Issue::Sorti;
    }
    // Given up: what is still starting stops, so that nothing runs on after
    // the test.
    sortie_ += QStringLiteral("[start %1: not listening after %2 ms; stopped]\n")
                   .arg(essais_)
                   .arg(t.elapsed());
    arrete(Arret_Depart_Ms);
    lit();
    return Issue::Abandonne;
}

void Emulator::lit() const
{
    sortie_ += QString::fromLocal8Bit(const_cast<QProcess&>(process_).readAll());
}

Emulator::~Emulator()
{
    if (process_.state() != QProcess::NotRunning)
        stop();
}

QString Emulator::output() const
{
    lit();
    return sortie_;
}

int Emulator::stop()
{
    return arrete(Arret_Ms);
}

int Emulator::arrete(int attenteMs)
{
    process_.terminate();
    if (!process_.waitForFinished(attenteMs)) {
        process_.kill();
        process_.waitForFinished(Arret_Force_Ms);
        return -1;
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}
