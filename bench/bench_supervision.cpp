// The campaign supervision screen left open on the demo server: it asks the
// server nothing by itself, so neither the console nor the server stand-in
// (vsemu with its FTP child) may spend more than 1% of a core while it stays
// open with no action. Then, against a server that answers each request
// after 500 ms, a refresh of each tab must spend under 5% of its wall time
// on the console's processor: the wait is spent asleep.
//
// bench_supervision [SECONDS]: how long the screen stays open (60).
// The last line is the largest share over its budget, "ratio N.NNx";
// target: under 1x.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "bench/Vsemu.h"
#include "campaigns/VEREStat.h"
#include "platform/Form.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Transferts.h"

namespace {

constexpr double Budget_Repos = 0.01;
constexpr double Budget_Rafraichi = 0.05;

[[noreturn]] void echec(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(1);
}

double cpuConsole()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The processor seconds of process `pid` from /proc/PID/stat; 0 when gone.
double cpuProcessus(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.readAll();
    // The fields after the command's closing parenthesis: state is field 3,
    // utime 14 and stime 15.
    const QList<QByteArray> champs = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (champs.size() < 13)
        return 0;
    return static_cast<double>(champs[11].toLongLong() + champs[12].toLongLong()) /
           static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The children of process `pid`.
QList<qint64> enfants(qint64 pid)
{
    QList<qint64> liste;
    const QStringList taches =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& t : taches) {
        QFile f(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(t));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& e : f.readAll().split(' ')) {
            if (!e.trimmed().isEmpty())
                liste << e.trimmed().toLongLong();
        }
    }
    return liste;
}

void attend(int ms)
{
    QEventLoop boucle;
    QTimer::singleShot(ms, &boucle, &QEventLoop::quit);
    boucle.exec();
}

// vsemu on the demo seed, with `fautes`.
class Emulateur
{
public:
    explicit Emulateur(const QStringList& fautes)
    {
        port_ = Port_Libre();
        ftp_ = Port_Libre();
        QStringList args{QStringLiteral("--tcp"),  QStringLiteral("127.0.0.1:%1").arg(port_),
                         QStringLiteral("--ftp"),  QStringLiteral("127.0.0.1:%1").arg(ftp_),
                         QStringLiteral("--data"), data_.path(),
                         QStringLiteral("--seed"), QStringLiteral("demo")};
        for (const QString& f : fautes)
            args << QStringLiteral("--fault") << f;
        Lance_Vsemu(process_, args);
    }
    ~Emulateur()
    {
        process_.terminate();
        if (!process_.waitForFinished(10000))
            process_.kill();
    }
    Emulateur(const Emulateur&) = delete;
    Emulateur& operator=(const Emulateur&) = delete;

    void connecte() const
    {
        Ferme_Connexion();
        Etat_Session& s = Session();
        s.Server_Name = QStringLiteral("127.0.0.1");
        s.Server_Port = QString::number(port_);
        s.Recv_Timeout = 30;
        s.Server_Pftp = QString::number(ftp_);
        s.Server_User = QStringLiteral("cmb_nqf_ylvp");
        s.Server_Pass = QStringLiteral("mobvkerz");
        s.Path_Temp = data_.filePath(QStringLiteral("console"));
        Donne_Proprietes_Ftp();
        if (Ouvre_Session(QStringLiteral("7777"), 1) != 0)
            echec(QStringLiteral("login refused by the demo server"));
    }

    // The processor seconds of vsemu and its children (the FTP service).
    double cpu() const
    {
        const qint64 pid = process_.processId();
        double total = cpuProcessus(pid);
        for (const qint64 e : enfants(pid))
            total += cpuProcessus(e);
        return total;
    }

private:
    QTemporaryDir data_;
    QProcess process_;
    quint16 port_ = 0;
    quint16 ftp_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int secondes = argc > 1 ? std::atoi(argv[1]) : 60;
    if (secondes < 1)
        echec(QStringLiteral("usage: bench_supervision [SECONDS]"));
    double pire = 0;

    {
        const Emulateur demo({});
        demo.connecte();
        VEREStat& ecran = plat::formInstance<VEREStat>()();
        ecran.Show();
        attend(1000);
        const double console0 = cpuConsole();
        const double serveur0 = demo.cpu();
        QElapsedTimer mur;
        mur.start();
        attend(secondes * 1000);
        const double duree = static_cast<double>(mur.elapsed()) / 1000;
        const double console = (cpuConsole() - console0) / duree;
        const double serveur = (demo.cpu() - serveur0) / duree;
        std::printf("open %.0f s, no action: console %.3f%% of a core, vsemu %.3f%% (budget 1%%; "
                    "vsemu and its FTP child %.2f s of processor since their start)\n",
                    duree, 100 * console, 100 * serveur, demo.cpu());
        pire = std::max({pire, console / Budget_Repos, serveur / Budget_Repos});
        plat::formInstance<VEREStat>().Unload();
        Ferme_Connexion();
    }
    {
        const Emulateur lent({QStringLiteral("delay:500")});
        lent.connecte();
        VEREStat& ecran = plat::formInstance<VEREStat>()();
        ecran.Show();
        // Each tab once, so that what is measured is a refresh, not a first
        // layout.
        for (int onglet = 0; onglet < 3; ++onglet)
            ecran.Rafraichit_Onglet(onglet);
        attend(500);
        for (int onglet = 0; onglet < 3; ++onglet) {
            const double cpu0 = cpuConsole();
            QElapsedTimer mur;
            mur.start();
            ecran.Rafraichit_Onglet(onglet);
            const double duree = static_cast<double>(mur.elapsed()) / 1000;
            const double part = (cpuConsole() - cpu0) / duree;
            std::printf("tab %d refreshed in %.0f ms with answers after 500 ms: console %.2f%% of "
                        "its wall time (budget 5%%)\n",
                        onglet, 1000 * duree, 100 * part);
            pire = std::max(pire, part / Budget_Rafraichi);
        }
        plat::formInstance<VEREStat>().Unload();
        Ferme_Connexion();
    }
    std::printf("largest share over its budget: ratio %.2fx (target under 1x)\n", pire);
    return 0;
}
