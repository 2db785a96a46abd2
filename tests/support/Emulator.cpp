#include "Emulator.h"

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
    port_ = freePort();
    ftpPort_ = freePort();
    args_ = QStringList{QStringLiteral("--tcp"),  QStringLiteral("127.0.0.1:%1").arg(port_),
                        QStringLiteral("--ftp"),  QStringLiteral("127.0.0.1:%1").arg(ftpPort_),
                        QStringLiteral("--data"), data_.path()};
    args_ += extra;
    started_ = start();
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
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral(VSEMU_PATH), args_);
    if (!process_.waitForStarted(5000))
        return false;
    // Ready when it accepts a connection.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && process_.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (probe.waitForConnected(200)) {
            probe.abort();
            return true;
        }
        QThread::msleep(20);
    }
    return false;
}

Emulator::~Emulator()
{
    if (process_.state() != QProcess::NotRunning)
        stop();
}

QString Emulator::output() const
{
    return QString::fromLocal8Bit(const_cast<QProcess&>(process_).readAll());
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
