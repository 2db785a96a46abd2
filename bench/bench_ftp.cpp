// GET of a 50 MB file through the console's FTP routine against the curl
// command fetching the same file from the same server, each result checked;
// curl's side is its own transfer time (`time_total`: connection, login and
// transfer), not its process's start. Target: within 1.1x; the last line is
// the ratio.

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/Mediane.h"
#include "bench/ServiceFtp.h"
#include "platform/Ftp.h"
#include "session/Session.h"
#include "session/Transferts.h"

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

    Service_Ftp serveur(root);
    const quint16 port = serveur.port();

    const QString local = dir.filePath(QStringLiteral("big.local"));
    const QString copie = dir.filePath(QStringLiteral("big.curl"));
    const QString url = QStringLiteral("ftp://u:p@127.0.0.1:%1/big.bin").arg(port);
    constexpr qint64 taille = 50 * 1024 * 1024;

    // Each run fetches the file afresh and checks it whole.
    const auto console = [&] {
        QFile::remove(local);
        QElapsedTimer t;
        t.start();
        Ftp_Get(QStringLiteral("big.bin"), local);
        const double ms = t.nsecsElapsed() / 1e6;
        if (QFile(local).size() != taille) {
            std::fprintf(stderr, "console GET failed: %s\n", qPrintable(Ftp().errorText()));
            std::exit(1);
        }
        return ms;
    };
    const auto curl = [&] {
        QFile::remove(copie);
        QProcess p;
        p.start(QStringLiteral("curl"),
                {QStringLiteral("-s"), QStringLiteral("-o"), copie, QStringLiteral("-w"),
                 QStringLiteral("%{time_total}"), url});
        p.waitForFinished(-1);
        bool lu = false;
        const double ms = QString::fromLatin1(p.readAllStandardOutput()).toDouble(&lu) * 1000;
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !lu ||
            QFile(copie).size() != taille) {
            std::fprintf(stderr, "curl failed: exit status %d, %lld bytes\n", p.exitCode(),
                         static_cast<long long>(QFile(copie).size()));
            std::exit(1);
        }
        return ms;
    };

    // The two sides take turns at going first, so that neither always finds
    // the file in a warmer cache.
    std::vector<double> consoleMs;
    std::vector<double> curlMs;
    for (int run = 0; run < 7; ++run) {
        if (run % 2 == 0) {
            consoleMs.push_back(console());
            curlMs.push_back(curl());
        } else {
            curlMs.push_back(curl());
            consoleMs.push_back(console());
        }
    }

    const double c = Mediane(consoleMs);
    const double r = Mediane(curlMs);
    std::printf("GET 50 MB, medians of 7 runs taking turns (target within 1.1x): console %.0f ms, "
                "curl's own transfer %.0f ms, ratio %.2fx\n",
                c, r, c / r);
    return 0;
}
