/*
 * Runs the FTP server as a Python child process and ties its life to the emulator's. start builds
 * the command line from the address, the root folder and the FTP faults, then blocks until the
 * script prints its ready line. stop ends the child, and the destructor calls it too. The faults
 * are read once, at start.
 */
#include "emulator/FtpService.h"

#include <csignal>
#include <sys/prctl.h>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "emulator/Faults.h"

namespace emu {

FtpService::FtpService(QObject* parent) : QObject(parent)
{
    // The child's errors go straight to the emulator's error output, while its standard output
    // stays captured for the ready line.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

FtpService::~FtpService()
{
    stop();
}

// Tests the port as passwordFor does; the two must change together, or the name of one account
// would go with the password of the other.
QString FtpService::userFor(quint16 port)
{
    return port == 21 ? QStringLiteral("slegjs") : QStringLiteral("cmb_nqf_ylvp");
}

QString FtpService::passwordFor(quint16 port)
{
    return port == 21 ? QStringLiteral("402615") : QStringLiteral("mobvkerz");
}

bool FtpService::start(const Address& address, const QString& root, const Faults& faults,
                       QString& error)
{
    const QString script = QCoreApplication::applicationDirPath() + QStringLiteral("/vsemu_ftp.py");
    if (!QFile::exists(script)) {
        error = QStringLiteral("the FTP service script is missing: %1").arg(script);
        return false;
    }
    QStringList args{script,
                     QStringLiteral("--host"),
                     address.host,
                     QStringLiteral("--port"),
                     QString::number(address.port),
                     QStringLiteral("--root"),
                     QDir(root).absolutePath(),
                     QStringLiteral("--user"),
                     userFor(address.port),
                     QStringLiteral("--password"),
                     passwordFor(address.port)};
    if (faults.find(QStringLiteral("ftp-refuse")))
        args << QStringLiteral("--refuse");
    for (const auto& [kind, option] :
         {std::pair{"ftp-stall", "--stall"}, std::pair{"ftp-missing", "--missing"},
          std::pair{"ftp-refuse-put", "--refuse-put"}}) {
        for (const FaultRule& r : faults.all(QLatin1String(kind))) {
            const QString name = r.name.isEmpty() ? QStringLiteral("*") : r.name;
            // A stall without a name becomes "--stall *"; a stall of "x" with rank 2 becomes
            // "--stall-nth 2 x".
            if (r.nth == 0)
                args << QLatin1String(option) << name;
            else
                args << QLatin1String(option) + QLatin1String("-nth") << QString::number(r.nth)
                     << name;
        }
    }

    // The FTP service never outlives the emulator, however it ends.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Debian's interpreter, where python3-pyftpdlib is installed.
    process_.start(QStringLiteral("/usr/bin/python3"), args);
    if (!process_.waitForStarted(5000)) {
        error = QStringLiteral("cannot start /usr/bin/python3: %1").arg(process_.errorString());
        return false;
    }
    // Waits for a whole line, since output may come in pieces, or for the child's end. The 10
    // seconds bound one wait, not the loop.
    while (process_.state() == QProcess::Running && !process_.canReadLine())
        process_.waitForReadyRead(10000);
    // A child that ended without output gives an empty line, so it fails here too.
    if (process_.readLine().trimmed() != "ready") {
        process_.waitForFinished(2000);
        error = QStringLiteral("the FTP service did not start on %1:%2 (port in use, or "
                               "python3-pyftpdlib missing?)")
                    .arg(address.host)
                    .arg(address.port);
        return false;
    }
    return true;
}

void FtpService::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // Asks first and kills only after 5 seconds; the last wait lets QProcess collect the killed
    // child.
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

} // namespace emu
