// Playing an announcement of vsemu's demo server from the announcement
// picker: its voice file fetched by FTP, converted into the WAV file of the
// temporary folder and played on a fake sound device.

#include "support/ConsoleFixture.h"

#include <cstring>
#include <optional>

#include <QDir>
#include <QFile>
#include <QTest>

#include "applications/Fplayer.h"
#include "platform/Prx.h"
#include "platform/Son.h"
#include "protocol/Requetes.h"
#include "session/FrmListe.h"
#include "session/Session.h"
#include "session/Transferts.h"

namespace {

uint32_t Mot32(const QByteArray& b, int at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}
uint16_t Mot16(const QByteArray& b, int at)
{
    uint16_t v = 0;
    std::memcpy(&v, b.constData() + at, 2);
    return v;
}

// A 16-bit PCM mono WAV file: its rate and its sample frames; none when the
// bytes are not one.
struct Wav
{
    uint32_t frequence = 0;
    int64_t trames = 0;
};
std::optional<Wav> Lit_Wav(const QByteArray& b)
{
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE" ||
        Mot32(b, 4) != static_cast<uint32_t>(b.size() - 8))
        return std::nullopt;
    std::optional<uint32_t> frequence;
    for (int at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const uint32_t taille = Mot32(b, at + 4);
        if (at + 8 + static_cast<int64_t>(taille) > b.size())
            return std::nullopt;
        if (id == "fmt " && taille >= 16 && Mot16(b, at + 8) == 1 && Mot16(b, at + 10) == 1 &&
            Mot16(b, at + 22) == 16)
            frequence = Mot32(b, at + 12);
        if (id == "data")
            return frequence ? std::optional(Wav{*frequence, taille / 2}) : std::nullopt;
        at += 8 + static_cast<int>(taille) + static_cast<int>(taille % 2);
    }
    return std::nullopt;
}

class PlayerE2E : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
        compteFtp();
    }

    // Where the server's read answer puts the voice file of `numero`.
    QString distant(int numero)
    {
        return emu->ftpRoot() + QStringLiteral("/prx/%1/%2.prx")
                                    .arg(plat::formInstance<FrmListSon>()().langue())
                                    .arg(numero, 5, 10, QLatin1Char('0'));
    }

    // Chooses announcement `numero` in the picker and clicks Diffuser.
    void diffuse(int numero)
    {
        FrmListSon& picker = plat::formInstance<FrmListSon>()();
        const QString debut = QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0'));
        int ligne = -1;
        for (int i = 0; i < picker.Liste[0]->count(); ++i) {
            if (picker.Liste[0]->text(i).startsWith(debut))
                ligne = i;
        }
        ASSERT_GE(ligne, 0) << "the demo lists announcement " << numero;
        whenVisible(forme<FrmListSon>(), [&] {
            picker.Liste[0]->setCurrentRow(ligne);
            QTest::mouseClick(picker.Bouton[3], Qt::LeftButton);
        });
        EXPECT_FALSE(Choisit_Objet(FrmListe::Membre::Son).has_value()) << "playing is no choice";
        const Bloc_Entete lu = journal(Req_Lect_Objet).back();
        EXPECT_EQ(lu.Ident_Objet, numero);
        EXPECT_EQ(lu.Langue_Objet, picker.langue());
        EXPECT_FALSE(picker.isVisible());
        EXPECT_FALSE(plat::formInstance<Fplayer>().loaded()) << "the picker unloads the player";
    }

    plat::FakeSoundDevice son;
};

TEST_F(PlayerE2E, DiffuserPlaysTheChosenAnnouncement)
{
    // The demo server keeps a voice file for announcement 12.
    QFile voix(distant(12));
    ASSERT_TRUE(voix.open(QIODevice::ReadOnly)) << voix.fileName().toStdString();
    const QByteArray entete = voix.read(2);
    ASSERT_EQ(entete.size(), 2);
    const auto codage =
        prx::Codage_De(static_cast<uint16_t>(uint8_t(entete[0]) | (uint8_t(entete[1]) << 8)));
    ASSERT_TRUE(codage.has_value());
    // Every sample of the file: 8 bits, 4 bits or 2 bits each.
    const int bits =
        *codage == prx::Codage::Special_8k_8bits                                                ? 8
        : (*codage == prx::Codage::Normal_8k_4bits || *codage == prx::Codage::Special_4k_4bits) ? 4
                                                                                                : 2;
    const int64_t echantillons = (voix.size() - prx::Taille_Entete) * 8 / bits;

    ASSERT_NO_FATAL_FAILURE(diffuse(12));
    const QString wav = Session().Path_Temp + QStringLiteral("/tmp.wav");
    ASSERT_FALSE(son.commands.empty()) << "nothing was played";
    EXPECT_EQ(son.commands.front(),
              QStringLiteral("Open \"") + wav + QStringLiteral("\" alias wave"));
    EXPECT_EQ(son.commands.back(), QStringLiteral("Close wave"));
    EXPECT_TRUE(hooks.shown.empty()) << hooks.shown.front().text.toStdString();

    // The WAV file stays: every sample of the voice file, at its coding's rate.
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto lu = Lit_Wav(f.readAll());
    ASSERT_TRUE(lu.has_value()) << "not a 16-bit PCM mono WAV file";
    EXPECT_EQ(lu->frequence, static_cast<uint32_t>(prx::Frequence(*codage)));
    EXPECT_EQ(lu->trames, echantillons);
}

// Named, and not played from the working copy an earlier announcement left.
TEST_F(PlayerE2E, AVoiceFileMissingOnTheServerIsNamed)
{
    QFile::remove(distant(12));
    QDir().mkpath(Session().Path_Temp);
    QFile ancien(Session().Path_Temp + QStringLiteral("/fichier.tmp"));
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write(QByteArray(2000, 'x'));
    ancien.close();
    ASSERT_NO_FATAL_FAILURE(diffuse(12));
    EXPECT_TRUE(son.commands.empty());
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text,
              Session().Path_Temp + QStringLiteral("/fichier.tmp : L'annonce est introuvable"));
}

} // namespace
