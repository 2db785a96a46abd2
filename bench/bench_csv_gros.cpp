// The CSTA routes' import of a 1 GB file (the first thousand routes kept,
// every other line counted) against `wc -l` of the same file: both read
// the whole file once from the page cache. Also prints the import's peak
// memory. The file is made in a temporary folder and removed at the end.
// The last line is the ratio. Run by hand: `build/release/bin/bench_csv_gros
// [size in MiB]`.

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/Mediane.h"
#include "lines/Csv_Csta.h"

namespace {

constexpr int Essais = 5;

[[noreturn]] void Echoue(const char* quoi)
{
    std::fprintf(stderr, "%s\n", quoi);
    std::exit(1);
}

// Routes as a spreadsheet writes them, a comment after every 999, in
// blocks of about 1 MiB written again and again; returns the number of data
// lines.
qint64 Ecrit_Fichier(const QString& chemin, qint64 taille)
{
    QByteArray bloc;
    qint64 par_bloc = 0;
    for (int n = 0; bloc.size() < (1 << 20); ++n) {
        if (n % 1000 == 999) {
            bloc += "/ tranche suivante\r\n";
        } else {
            bloc += "0141" + QByteArray::number(n) + ";5678;" + QByteArray::number(n % 400) + ";" +
                    QByteArray::number(n % 30) + "\r\n";
            ++par_bloc;
        }
    }
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Echoue("cannot write the file");
    qint64 donnees = 0;
    for (qint64 ecrits = 0; ecrits < taille; ecrits += bloc.size()) {
        if (f.write(bloc) != bloc.size())
            Echoue("cannot write the file");
        donnees += par_bloc;
    }
    return donnees;
}

double Secondes(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

double Pic_Mio()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 mio = argc > 1 ? std::atoll(argv[1]) : 1024;
    QTemporaryDir dossier;
    if (!dossier.isValid())
        Echoue("no temporary folder");
    const QString chemin = dossier.filePath(QStringLiteral("routes.csv"));
    const qint64 donnees = Ecrit_Fichier(chemin, mio << 20);
    const qint64 taille = QFile(chemin).size();
    const double pic_avant = Pic_Mio();

    const auto importe = [&] {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            Echoue("cannot read the file");
        QElapsedTimer t;
        t.start();
        const Lecture_Csv_Csta lu = Lit_Csv_Csta(f);
        const double s = Secondes(t);
        if (lu.Refus != Refus_Csv::Aucun || lu.Routes.size() != 1000 ||
            lu.Lignes_En_Trop != donnees - 1000)
            Echoue("the import did not read the file as written");
        return s;
    };
    const auto wc = [&] {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(QStringLiteral("wc"), {QStringLiteral("-l"), chemin});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            Echoue("wc -l failed");
        return Secondes(t);
    };
    // One of each first: the file comes into the page cache.
    wc();
    importe();
    const auto [import_s, wc_s] = Medianes_Alternees(Essais, importe, wc);

    std::printf("file: %.0f MiB, %lld data lines\n", static_cast<double>(taille) / (1 << 20),
                static_cast<long long>(donnees));
    std::printf("import: %.3f s (median of %d), %.0f MiB/s\n", import_s, Essais,
                static_cast<double>(taille) / (1 << 20) / import_s);
    std::printf("wc -l:  %.3f s (median of %d), %.0f MiB/s\n", wc_s, Essais,
                static_cast<double>(taille) / (1 << 20) / wc_s);
    std::printf("peak memory of this process: %.1f MiB before the imports, %.1f MiB after\n",
                pic_avant, Pic_Mio());
    std::printf("ratio %.2fx\n", import_s / wc_s);
    return 0;
}
