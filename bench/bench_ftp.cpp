// GET of a 50 MB file through the console's FTP routine against the curl
// command fetching the same file from the same server. Prints the ratio;
// target: within 1.2x.

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include "platform/Ftp.h"
#include "session/Session.h"
#include "session/Transferts.h"

namespace {

quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("ftp"));
    QDir().mkpath(root);
    {
        QFile f(root + QStringLiteral("/big.bin"));
        f.open(QIODevice::WriteOnly);
        const QByteArray mb(1024 * 1024, 'x');
        for (int i = 0; i < 50; ++i)
            f.write(mb);
    }

    const quint16 port = freePort();
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QCoreApplication::applicationDirPath() + QStringLiteral("/vsemu_ftp.py"),
                  QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                  QString::number(port), QStringLiteral("--root"), root, QStringLiteral("--user"),
                  QStringLiteral("u"), QStringLiteral("--password"), QStringLiteral("p")});
    if (!server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the FTP service did not start\n");
        return 1;
    }

    Session().Server_Name = QStringLiteral("127.0.0.1");
    Session().Server_Pftp = QString::number(port);
    Session().Server_User = QStringLiteral("u");
    Session().Server_Pass = QStringLiteral("p");
    Donne_Proprietes_Ftp();

    const QString local = dir.filePath(QStringLiteral("big.local"));
    const QString url = QStringLiteral("ftp://u:p@127.0.0.1:%1/big.bin").arg(port);
    std::vector<double> console;
    std::vector<double> curl;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer t;
        t.start();
        Ftp_Get(QStringLiteral("big.bin"), local);
        console.push_back(t.nsecsElapsed() / 1e6);
        if (QFile(local).size() != 50 * 1024 * 1024) {
            std::fprintf(stderr, "console GET failed: %s\n", qPrintable(Ftp().errorText()));
            return 1;
        }

        t.restart();
        QProcess::execute(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"),
                                                   dir.filePath(QStringLiteral("big.curl")), url});
        curl.push_back(t.nsecsElapsed() / 1e6);
    }
    server.terminate();
    server.waitForFinished();

    const double c = median(console);
    const double r = median(curl);
    std::printf("GET 50 MB: console %.0f ms, curl %.0f ms (medians of 5), ratio %.2fx (target "
                "within 1.2x)\n",
                c, r, c / r);
    return 0;
}
