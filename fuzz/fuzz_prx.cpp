// The PRX reader on any bytes: the conversion is refused with a message that
// names the file, or ends in a bounded number of steps with a growing
// progress, and a finished one writes a WAV file.

#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Prx.h"

namespace {

// One WAV file for the whole run, removed at its end.
const QString& Wav()
{
    static const QString chemin = QDir::temp().filePath(
        QStringLiteral("fuzz_prx_%1.wav").arg(QCoreApplication::applicationPid()));
    [[maybe_unused]] static const int nettoyage = std::atexit([] { QFile::remove(Wav()); });
    return chemin;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (prx::DebutConvPrx(octets, QStringLiteral("fuzz.prx")) != 0) {
        if (!prx::Erreur_Conversion().contains(QStringLiteral("fuzz.prx")))
            std::abort();
        if (prx::SuiteConv() < 101 || prx::FinConvPrxWav(Wav(), QStringLiteral(" ")) == 0)
            std::abort();
        return 0;
    }
    // Each step decodes at least one frame or ends, and no coding gives more
    // than four frames a byte plus one block.
    const size_t borne = 4 * size + 200;
    size_t pas = 0;
    int avant = 0;
    for (int progression = 0; progression < 101; ++pas) {
        progression = prx::SuiteConv();
        if (progression < avant || pas > borne)
            std::abort();
        avant = progression;
    }
    if (prx::FinConvPrxWav(Wav(), QStringLiteral(" ")) == 0 && QFileInfo(Wav()).size() < 44)
        std::abort();
    return 0;
}
