// Playing an announcement of vsemu's demo server from the announcement
// picker: its voice file fetched by FTP, converted into the WAV file of the
// temporary folder and played on a fake sound device.

#include "support/ConsoleFixture.h"

#include <cstring>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// The sample frames of a 16-bit PCM mono WAV file; -1 when it is not one.
int64_t Trames_Wav(const QByteArray& b)
{
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE" ||
        Mot32(b, 4) != static_cast<uint32_t>(b.size() - 8))
        return -1;
    bool pcm16_mono = false;
    for (int at = 12; at + 8 <= b.size();) {
        const QByteArray id = b.mid(at, 4);
        const uint32_t taille = Mot32(b, at + 4);
        if (at + 8 + static_cast<int64_t>(taille) > b.size())
            return -1;
        if (id == "fmt ")
            pcm16_mono = taille >= 16 && Mot16(b, at + 8) == 1 && Mot16(b, at + 10) == 1 &&
                         Mot16(b, at + 22) == 16;
        if (id == "data")
            return pcm16_mono ? taille / 2 : -1;
        at += 8 + static_cast<int>(taille) + static_cast<int>(taille % 2);
    }
    return -1;
}

class PlayerE2E : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
        Session().Path_Temp = dir.file("temp");
        Session().Server_Pftp = QString::number(emu->ftpPort());
        Session().Server_User = QStringLiteral("cmb_nqf_ylvp");
        Session().Server_Pass = QStringLiteral("mobvkerz");
        Donne_Proprietes_Ftp();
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
    // Announcement 12's voice file: a quarter of a second of tone.
    std::vector<int16_t> echantillons(2000);
    for (size_t i = 0; i < echantillons.size(); ++i)
        echantillons[i] = static_cast<int16_t>((i % 20 < 10) ? 6000 : -6000);
    QDir().mkpath(QFileInfo(distant(12)).absolutePath());
    ASSERT_TRUE(prx::Ecrit_Prx(distant(12), prx::Codage::Normal_8k_4bits, echantillons));

    ASSERT_NO_FATAL_FAILURE(diffuse(12));
    const QString wav = Session().Path_Temp + QStringLiteral("/tmp.wav");
    ASSERT_FALSE(son.commands.empty()) << "nothing was played";
    EXPECT_EQ(son.commands.front(),
              QStringLiteral("Open \"") + wav + QStringLiteral("\" alias wave"));
    EXPECT_EQ(son.commands.back(), QStringLiteral("Close wave"));
    EXPECT_TRUE(hooks.shown.empty()) << hooks.shown.front().text.toStdString();

    // The WAV file stays, with every sample of the voice file.
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(Trames_Wav(f.readAll()), static_cast<int64_t>(echantillons.size()));
}

TEST_F(PlayerE2E, AVoiceFileMissingOnTheServerIsNamed)
{
    QFile::remove(distant(12));
    ASSERT_NO_FATAL_FAILURE(diffuse(12));
    EXPECT_TRUE(son.commands.empty());
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text,
              Session().Path_Temp + QStringLiteral("/fichier.tmp : L'annonce est introuvable"));
}

} // namespace
