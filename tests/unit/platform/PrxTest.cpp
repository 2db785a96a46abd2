// The PRX voice file: written in each coding, converted to a 16-bit PCM
// mono WAV file whose rate and length follow from the header and the sample
// bytes; refused with a message naming the file when it can't be read.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include <QDir>
#include <QFile>

#include "platform/Prx.h"
#include "support/TempDir.h"

namespace {

using prx::Codage;

// What a WAV file says of itself, read from its chunks.
struct Wav
{
    // Lit_Wav asks for no "fmt " chunk, so these four stay 0 when the file has none and the checks
    // on rate and format fail.
    int format = 0;
    int canaux = 0;
    int frequence = 0;
    int bits = 0;
    std::vector<int16_t> echantillons;
};

// The bytes are copied rather than read through a cast pointer, since a position inside the array
// need not be aligned for T. The value takes the machine's byte order, and the caller must make
// sure that sizeof(T) bytes lie at `position`.
template <typename T> T Lit(const QByteArray& octets, qsizetype position)
{
    T valeur{};
    std::memcpy(&valeur, octets.constData() + position, sizeof valeur);
    return valeur;
}

std::optional<Wav> Lit_Wav(const QByteArray& octets)
{
    // Twelve bytes come before the first chunk: "RIFF", a size and "WAVE". The size is not
    // compared with the file's length.
    if (octets.size() < 12 || !octets.startsWith("RIFF") || octets.mid(8, 4) != "WAVE")
        return std::nullopt;
    Wav wav;
    bool donnees = false;
    // A chunk starts with eight bytes, its name and its size; fewer than eight bytes left at the
    // end stop the walk without an error.
    for (qsizetype p = 12; p + 8 <= octets.size();) {
        const QByteArray nom = octets.mid(p, 4);
        const auto taille = Lit<uint32_t>(octets, p + 4);
        // A chunk that claims more bytes than are left makes the whole file invalid, and this
        // keeps the copy below within the array.
        if (p + 8 + static_cast<qsizetype>(taille) > octets.size())
            return std::nullopt;
        // Positions count from the chunk's start, so its content begins at p + 8. The six bytes
        // from p + 16 to p + 21 are skipped.
        if (nom == "fmt ") {
            wav.format = Lit<uint16_t>(octets, p + 8);
            wav.canaux = Lit<uint16_t>(octets, p + 10);
            wav.frequence = static_cast<int>(Lit<uint32_t>(octets, p + 12));
            wav.bits = Lit<uint16_t>(octets, p + 22);
        } else if (nom == "data") {
            // Only whole 16-bit samples are kept: 5 bytes give 2 samples and the copy takes 4
            // bytes.
            wav.echantillons.resize(taille / 2);
            // An empty vector may give a null pointer, which memcpy must not receive even for zero
            // bytes.
            if (!wav.echantillons.empty())
                std::memcpy(wav.echantillons.data(), octets.constData() + p + 8, taille / 2 * 2);
            donnees = true;
        }
        // Chunks start on even offsets, so an odd one has a padding byte that its size leaves out:
        // a size of 5 moves on by 8 + 5 + 1 = 14.
        p += 8 + taille + (taille & 1);
    }
    // A "data" chunk of size 0 still counts, which tells a sound without samples from a file
    // without sound.
    return donnees ? std::optional(wav) : std::nullopt;
}

// The whole conversion as the player makes it; the number of SuiteConv calls
// is bounded so that a conversion that never ends fails the test.
int Convertit(const QString& prx, const QString& wav, int* appels = nullptr)
{
    // A refused start ends here with its own code, and no WAV file is asked for.
    if (const int r = prx::DebutConvPrxWav(prx); r != 0)
        return r;
    int progression = 0;
    int n = 0;
    // 101 or more means finished.
    while (progression < 101 && n < 100000) {
        const int suivante = prx::SuiteConv();
        EXPECT_GE(suivante, progression) << "the progress never goes back";
        progression = suivante;
        ++n;
    }
    if (appels)
        *appels = n;
    // When the bound of 100000 calls stopped the loop, the failure is recorded here.
    EXPECT_GE(progression, 101);
    return prx::FinConvPrxWav(wav, QStringLiteral(" "));
}

// A sine of amplitude 8000, well inside the 16-bit range, so the cast never overflows. The length
// is cut to whole samples: 8000 Hz for 1.5 s gives 12000.
std::vector<int16_t> Son(int frequence, double secondes, double hertz)
{
    std::vector<int16_t> son(static_cast<size_t>(frequence * secondes));
    for (size_t i = 0; i < son.size(); ++i)
        son[i] = static_cast<int16_t>(
            8000 * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / frequence));
    return son;
}

// Likeness of two sounds over their common length, from -1 to 1. It ignores the volume, since half
// as loud a copy still scores about 1; Energie covers that. The common length matters because a
// last block can decode to more samples than were written.
double Correlation(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
    const size_t n = std::min(a.size(), b.size());
    double ab = 0;
    double aa = 0;
    double bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    // A silent or empty sound has no shape to compare and would divide by zero, so it scores 0.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The mean square of the samples, which does not grow with the length, so sounds of unequal
// lengths can be compared.
double Energie(const std::vector<int16_t>& son)
{
    double e = 0;
    for (const int16_t x : son)
        e += double(x) * x;
    return son.empty() ? 0 : e / static_cast<double>(son.size());
}

// The frames that a number of sample bytes holds in each coding: two 4-bit
// samples a byte; one A-law sample a byte; the 16 kbit/s coding goes in
// blocks of 160 samples in 42 bytes, a last partial block decoding whole.
struct Cas
{
    Codage codage;
    // The header word that stands for the coding, stored low byte first at the start of the file.
    uint16_t mot;
    int frequence;
    // The lowest likeness to the original tone that is accepted; the 8-bit coding is held to a
    // stricter one.
    double correlation_min;
    // Sample bytes after the header to expected samples. A plain function pointer is enough, as
    // the lambdas capture nothing.
    qint64 (*trames)(qint64 octets);
};

// Adding 41 before dividing by 42 rounds up to whole blocks: 0 bytes give 0 samples, 1 to 42 give
// 160, and 43 give 84 / 42 * 160 = 320.
const Cas Cas_Codages[] = {
    {Codage::Normal_8k_4bits, 0x3400, 8000, 0.98, [](qint64 o) { return 2 * o; }},
    {Codage::Special_4k_4bits, 0x3600, 4000, 0.98, [](qint64 o) { return 2 * o; }},
    {Codage::Special_8k_8bits, 0x3000, 8000, 0.995, [](qint64 o) { return o; }},
    {Codage::Reduit_8k_2bits, 0x3800, 8000, 0.98, [](qint64 o) { return (o + 41) / 42 * 160; }},
    {Codage::Special_4k_2bits, 0x3A00, 4000, 0.98, [](qint64 o) { return (o + 41) / 42 * 160; }},
};

class Prx : public ::testing::Test
{
protected:
    // Must stay declared before the two paths, which are built from it as the members are
    // initialised in order.
    TempDir dir;
    // It shares its name with the namespace. Before `::` only namespaces and types are looked up,
    // so prx::Frequence still finds the namespace inside the tests.
    const QString prx = dir.file("annonce.prx");
    const QString wav = dir.file("tmp.wav");

    // A file of `taille` bytes that starts with the header word.
    void ecrit(uint16_t mot, qsizetype taille)
    {
        // The filler also covers the header after its first word, so these files show that a start
        // does not need zeros there. `taille` must be at least 2 for the word to fit.
        QByteArray contenu(taille, '\x5A');
        contenu[0] = static_cast<char>(mot & 0xFF);
        contenu[1] = static_cast<char>(mot >> 8);
        dir.write(QStringLiteral("annonce.prx"), contenu);
    }

    std::optional<Wav> sortie() const { return Lit_Wav(dir.read(QStringLiteral("tmp.wav"))); }
};

TEST_F(Prx, EachCodingConvertsAToneAtItsRate)
{
    // A full round trip: Ecrit_Prx codes the tone, Convertit decodes it, and the result is
    // compared with the tone.
    for (const Cas& c : Cas_Codages) {
        SCOPED_TRACE(c.mot);
        EXPECT_EQ(prx::Codage_De(c.mot), c.codage);
        EXPECT_EQ(prx::Frequence(c.codage), c.frequence);
        const std::vector<int16_t> ton = Son(c.frequence, 1.5, 440);
        ASSERT_TRUE(prx::Ecrit_Prx(prx, c.codage, ton));
        const QByteArray fichier = dir.read(QStringLiteral("annonce.prx"));
        ASSERT_GT(fichier.size(), prx::Taille_Entete);
        EXPECT_EQ(Lit<uint16_t>(fichier, 0), c.mot);
        // Past the two bytes of the word, the written header is all zeros.
        EXPECT_EQ(fichier.mid(2, prx::Taille_Entete - 2), QByteArray(prx::Taille_Entete - 2, '\0'));

        int appels = 0;
        ASSERT_EQ(Convertit(prx, wav, &appels), 0) << prx::Erreur_Conversion().toStdString();
        EXPECT_GT(appels, 1) << "the conversion goes in parts";
        const auto w = sortie();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->format, 1);
        EXPECT_EQ(w->canaux, 1);
        EXPECT_EQ(w->bits, 16);
        EXPECT_EQ(w->frequence, c.frequence);
        // The expected count comes from the bytes in the file and not from the tone's length,
        // because blocks are whole.
        EXPECT_EQ(static_cast<qint64>(w->echantillons.size()),
                  c.trames(fichier.size() - prx::Taille_Entete));
        // The first check holds the shape of the sound and the second its volume, within a fifth.
        EXPECT_GT(Correlation(ton, w->echantillons), c.correlation_min);
        EXPECT_NEAR(Energie(w->echantillons) / Energie(ton), 1.0, 0.2);
    }
}

TEST_F(Prx, AHeaderAloneGivesNoSampleAndOneByteMore)
{
    for (const Cas& c : Cas_Codages) {
        SCOPED_TRACE(c.mot);
        // With no sample byte the WAV is valid and empty; a single byte gives 2, 1 or 160 samples
        // according to the coding.
        for (const qsizetype octets : {0, 1}) {
            ecrit(c.mot, prx::Taille_Entete + octets);
            ASSERT_EQ(Convertit(prx, wav), 0) << prx::Erreur_Conversion().toStdString();
            const auto w = sortie();
            ASSERT_TRUE(w);
            EXPECT_EQ(w->frequence, c.frequence);
            EXPECT_EQ(static_cast<qint64>(w->echantillons.size()), c.trames(octets));
        }
    }
}

TEST_F(Prx, AnOddNumberOfSamplesEndsOnASilentOne)
{
    // Three 4-bit samples fill one byte and half of the next, so two bytes follow the header and
    // four samples come back.
    ASSERT_TRUE(prx::Ecrit_Prx(prx, Codage::Normal_8k_4bits, {1000, 2000, 3000}));
    EXPECT_EQ(dir.read(QStringLiteral("annonce.prx")).size(), prx::Taille_Entete + 2);
    ASSERT_EQ(Convertit(prx, wav), 0);
    const auto w = sortie();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->echantillons.size(), 4U);
}

TEST_F(Prx, AFileThatIsNoVoiceFileIsRefusedByName)
{
    // The unknown words differ from known ones as little as by their low byte, and 0x3A01 is
    // refused with no sample byte at all. 515 bytes is one short of a header.
    const struct
    {
        uint16_t mot;
        qsizetype taille;
        const char* raison;
    } cas[] = {
        {0x3401, prx::Taille_Entete + 40, "codage 0x3401 inconnu"},
        {0x0000, prx::Taille_Entete + 40, "codage 0x0000 inconnu"},
        {0x3A01, prx::Taille_Entete, "codage 0x3A01 inconnu"},
        {0x3400, 100, "plus court que son en-tête (100 octets sur 516)"},
        {0x3400, 515, "plus court que son en-tête (515 octets sur 516)"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.raison);
        ecrit(c.mot, c.taille);
        // The three steps are called directly, since Convertit would stop at the refused start.
        // After it, SuiteConv must still report the end, or a caller's loop would never finish,
        // and FinConvPrxWav must fail without creating a file.
        EXPECT_NE(prx::DebutConvPrxWav(prx), 0);
        const QString erreur = prx::Erreur_Conversion();
        EXPECT_TRUE(erreur.contains(prx)) << erreur.toStdString();
        EXPECT_TRUE(erreur.contains(QString::fromUtf8(c.raison))) << erreur.toStdString();
        EXPECT_GE(prx::SuiteConv(), 101);
        EXPECT_NE(prx::FinConvPrxWav(wav, QStringLiteral(" ")), 0);
        EXPECT_FALSE(QFile::exists(wav));
    }
}

TEST_F(Prx, AMissingFileIsRefusedByName)
{
    // The fixture's folder is new for each test and nothing has been written in it.
    EXPECT_NE(prx::DebutConvPrxWav(prx), 0);
    EXPECT_EQ(prx::Erreur_Conversion(),
              QStringLiteral("Le fichier vocal %1 ne peut pas être lu.").arg(prx));
    EXPECT_GE(prx::SuiteConv(), 101);
}

TEST_F(Prx, AWriteThatFailsLeavesNoFile)
{
    ecrit(0x3400, prx::Taille_Entete + 1000);
    // The destination is a folder: the rename fails after the write.
    ASSERT_TRUE(QDir().mkpath(wav));
    // The source is valid, so the failure comes from the last step.
    EXPECT_NE(Convertit(prx, wav), 0);
    EXPECT_EQ(prx::Erreur_Conversion(),
              QStringLiteral("Le fichier %1 ne peut pas être écrit.").arg(wav));
    // Hidden entries are listed too, so that a temporary file left by the failed write would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("annonce.prx"), QStringLiteral("tmp.wav")}));
}

TEST_F(Prx, AConversionReplacesThePreviousWav)
{
    // The old file is far longer than the new one. Were its tail left behind, Lit_Wav would read
    // "xxxx" as a chunk of size 0x78787878, beyond the end, and refuse the file.
    dir.write(QStringLiteral("tmp.wav"), QByteArray(100000, 'x'));
    ecrit(0x3000, prx::Taille_Entete + 10);
    ASSERT_EQ(Convertit(prx, wav), 0);
    const auto w = sortie();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->echantillons.size(), 10U);
}

TEST_F(Prx, SuiteConvEndsOnAnyBytes)
{
    // Arbitrary sample bytes in every coding, and a caller that stops
    // calling early: the file is still whole.
    QByteArray octets(200000, '\0');
    // The pattern is fixed, so a failure can be repeated: bytes 1 and 2 are 0xDD and 0xBB.
    for (qsizetype i = 0; i < octets.size(); ++i)
        octets[i] = static_cast<char>((i * 7919) >> 3);
    for (const Cas& c : Cas_Codages) {
        SCOPED_TRACE(c.mot);
        QByteArray contenu = QByteArray(prx::Taille_Entete, '\0') + octets;
        contenu[0] = static_cast<char>(c.mot & 0xFF);
        contenu[1] = static_cast<char>(c.mot >> 8);
        // This entry point takes the content itself and a name in place of a path.
        ASSERT_EQ(prx::DebutConvPrx(contenu, QStringLiteral("octets")), 0);
        int appels = 1;
        const int premiere = prx::SuiteConv();
        // One call must not be enough for 200000 bytes, or the early stop tested below would prove
        // nothing.
        EXPECT_LT(premiere, 101);
        while (prx::SuiteConv() < 101)
            ASSERT_LT(++appels, 1000);
        // The previous conversion ran to its end without FinConvPrxWav; a new start must begin
        // again from the first byte.
        ASSERT_EQ(prx::DebutConvPrx(contenu, QStringLiteral("octets")), 0);
        // After this single part, FinConvPrxWav has to convert the rest itself. In the 2-bit
        // codings that makes 4762 blocks, or 761920 samples.
        prx::SuiteConv();
        ASSERT_EQ(prx::FinConvPrxWav(wav, QStringLiteral(" ")), 0);
        const auto w = sortie();
        ASSERT_TRUE(w);
        EXPECT_EQ(static_cast<qint64>(w->echantillons.size()), c.trames(octets.size()));
    }
}

} // namespace
