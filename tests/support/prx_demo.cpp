// Writes the demo seed's voice files: a short two-tone chime for each
// seeded announcement, in the coding of its record, at its path under the
// seed's FTP tree, and one short file per coding as the PRX fuzz target's
// first inputs. Prints the resource lines of the voice files.
//   vs_prx_demo emulator/seeds/demo_ftp fuzz/corpus/prx

#include <cmath>
#include <cstdio>
#include <numbers>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/VoixDemo.h"

namespace {

// Two notes of a pentatonic scale, the second a little after the first,
// each struck and fading, with two soft partials kept under half the rate.
std::vector<int16_t> Carillon(int frequence, double secondes, int numero)
{
    static const double notes[] = {523.25, 587.33, 659.25, 783.99, 880.00, 1046.50};
    const double premiere = notes[numero % 6];
    const double seconde = notes[(numero + 2) % 6];
    const auto note = [&](double hertz, double t) {
        if (t < 0)
            return 0.0;
        double v = 0;
        const double partiels[][2] = {{1, 1.0}, {2, 0.25}, {3, 0.08}};
        for (const auto& p : partiels)
            if (hertz * p[0] < 0.45 * frequence)
                v += p[1] * std::sin(2 * std::numbers::pi * hertz * p[0] * t);
        const double attaque = std::min(1.0, t / 0.01);
        return v * attaque * std::exp(-3.5 * t);
    };
    std::vector<int16_t> son(static_cast<size_t>(frequence * secondes));
    for (size_t i = 0; i < son.size(); ++i) {
        const double t = static_cast<double>(i) / frequence;
        const double fin = std::min(1.0, (secondes - t) / 0.05);
        son[i] = static_cast<int16_t>(9000 * fin * (note(premiere, t) + note(seconde, t - 0.35)));
    }
    return son;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: vs_prx_demo SEED_FTP_FOLDER FUZZ_CORPUS_FOLDER\n");
        return 2;
    }
    const QString ftp = QString::fromLocal8Bit(argv[1]);
    const QString corpus = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir travail;
    std::vector<VoixDemo> voix;
    QString erreur;
    if (!Voix_Demo(travail.path(), voix, erreur)) {
        std::fprintf(stderr, "demo seed: %s\n", qPrintable(erreur));
        return 1;
    }
    for (const VoixDemo& v : voix) {
        const QString chemin = QDir(ftp).filePath(v.chemin);
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        if (!prx::Ecrit_Prx(chemin, v.codage,
                            Carillon(prx::Frequence(v.codage), 1.2, v.numero + v.langue))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(chemin));
            return 1;
        }
        std::printf("    <file alias=\"demo_ftp/%s\">seeds/demo_ftp/%s</file>\n",
                    qPrintable(v.chemin), qPrintable(v.chemin));
    }
    QDir().mkpath(corpus);
    for (const prx::Codage c : {prx::Codage::Normal_8k_4bits, prx::Codage::Special_4k_4bits,
                                prx::Codage::Special_8k_8bits, prx::Codage::Reduit_8k_2bits,
                                prx::Codage::Special_4k_2bits}) {
        const QString nom =
            QStringLiteral("%1.prx").arg(static_cast<uint16_t>(c), 4, 16, QLatin1Char('0'));
        if (!prx::Ecrit_Prx(QDir(corpus).filePath(nom), c, Carillon(prx::Frequence(c), 0.05, 1))) {
            std::fprintf(stderr, "cannot write the corpus file %s\n", qPrintable(nom));
            return 1;
        }
    }
    return 0;
}
