// PRX to WAV in each coding, the whole conversion as the player makes it
// (read, decode in parts, write the WAV file), as a multiple of real time:
// seconds of sound converted in one second. Target: 100x or more; the last
// line is the smallest ratio.

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mediane.h"
#include "platform/Prx.h"

namespace {

constexpr double Secondes = 60;
constexpr int Essais = 9;

// A two-tone chime with a slow swell, so that the coders have work to do.
std::vector<int16_t> Son(int frequence)
{
    std::vector<int16_t> son(static_cast<size_t>(frequence * Secondes));
    for (size_t i = 0; i < son.size(); ++i) {
        const double t = static_cast<double>(i) / frequence;
        const double enveloppe = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 0.5 * t);
        son[i] = static_cast<int16_t>(
            6000 * enveloppe *
            (std::sin(2 * std::numbers::pi * 660 * t) + std::sin(2 * std::numbers::pi * 880 * t)));
    }
    return son;
}

} // namespace

int main()
{
    const struct
    {
        prx::Codage codage;
        const char* nom;
    } codages[] = {
        {prx::Codage::Normal_8k_4bits, "0x3400 8 kHz 4 bits"},
        {prx::Codage::Special_4k_4bits, "0x3600 4 kHz 4 bits"},
        {prx::Codage::Special_8k_8bits, "0x3000 8 kHz 8 bits"},
        {prx::Codage::Reduit_8k_2bits, "0x3800 8 kHz 2 bits"},
        {prx::Codage::Special_4k_2bits, "0x3A00 4 kHz 2 bits"},
    };
    QTemporaryDir dossier;
    const QString prxFichier = dossier.filePath(QStringLiteral("annonce.prx"));
    const QString wav = dossier.filePath(QStringLiteral("tmp.wav"));
    double plusPetit = 0;
    for (const auto& c : codages) {
        if (!prx::Ecrit_Prx(prxFichier, c.codage, Son(prx::Frequence(c.codage)))) {
            std::fprintf(stderr, "%s: the PRX file can't be written\n", c.nom);
            return 1;
        }
        std::vector<double> ms;
        for (int essai = 0; essai < Essais; ++essai) {
            QElapsedTimer t;
            t.start();
            int fin = prx::DebutConvPrxWav(prxFichier);
            while (fin == 0 && prx::SuiteConv() < 101) {
            }
            if (fin == 0)
                fin = prx::FinConvPrxWav(wav, QStringLiteral(" "));
            ms.push_back(t.nsecsElapsed() / 1e6);
            if (fin != 0) {
                std::fprintf(stderr, "%s: %s\n", c.nom, qPrintable(prx::Erreur_Conversion()));
                return 1;
            }
        }
        const double m = Mediane(ms);
        const double ratio = Secondes * 1000 / m;
        plusPetit = plusPetit == 0 ? ratio : std::min(plusPetit, ratio);
        std::printf("%s: %.0f s of sound in %.1f ms (median of %d), %.0fx real time\n", c.nom,
                    Secondes, m, Essais, ratio);
    }
    std::printf("PRX to WAV, smallest of the five codings (target 100x or more): %.0fx real time\n",
                plusPetit);
    return 0;
}
