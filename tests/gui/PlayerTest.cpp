// The announcement player with a fake sound device: the commands of one
// playback in their order, the stop button, the wait that ends only when the
// device says "stopped", the texts it shows, what it refuses to play, and the
// device's errors.

#include "support/SessionFixture.h"

#include <functional>
#include <optional>
#include <vector>

#include <QFile>
#include <QTest>
#include <QTimer>

#include "applications/Fplayer.h"
#include "platform/Prx.h"
#include "platform/Son.h"
#include "support/Events.h"

namespace {

// Runs the real Fplayer modally against plat::FakeSoundDevice, which logs each command and answers
// from scripted modes, length, position and failures. A test writes a voice file, scripts the
// device, then calls joue(), which blocks until the player has hidden; the script must therefore
// be complete before that call. Afterwards the log is compared with the list sequence() builds,
// and message boxes are read from hooks.shown. The path in wav ties these together: it is the file
// the conversion writes and the one the Open command must name.
const QString Ouvre_Prefixe = QStringLiteral("Open \"");

class Lecteur : public SessionFixture
{
protected:
    // The base fixture is set up first, then Path_Temp is pointed into the test's own directory.
    // wav is derived from the same Path_Temp, so the two must change together or every expected
    // Open command goes wrong.
    void SetUp() override
    {
        SessionFixture::SetUp();
        Session().Path_Temp = dir.file("temp");
        wav = Session().Path_Temp + QStringLiteral("/tmp.wav");
    }
    // Forms are unloaded before the base fixture is torn down. The fixture's members, the fake
    // device among them, are destroyed only after TearDown returns.
    void TearDown() override
    {
        unloadAndFlush();
        SessionFixture::TearDown();
    }

    // A voice file of one second of a tone.
    QString voix(const char* nom = "voix.prx")
    {
        std::vector<int16_t> echantillons(8000);
        // A square wave with a period of 16 samples: 8 at 4000, then 8 at -4000. The ternary
        // yields an int, hence the cast back to 16 bits.
        for (size_t i = 0; i < echantillons.size(); ++i)
            echantillons[i] = static_cast<int16_t>((i % 16 < 8) ? 4000 : -4000);
        const QString chemin = dir.file(nom);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does
        // not compile in a function that returns one.
        EXPECT_TRUE(prx::Ecrit_Prx(chemin, prx::Codage::Normal_8k_4bits, echantillons));
        return chemin;
    }

    // Shows the player modally with `tag`, as the picker does, and returns
    // once it has hidden itself.
    Fplayer& joue(const QString& tag)
    {
        Fplayer& f = plat::formInstance<Fplayer>()();
        // The tag is the announcement's number in five characters followed directly by the file's
        // path. It has to be set before Show(true), which plays the whole announcement before it
        // returns.
        f.Tag = tag;
        f.Show(true);
        return f;
    }

    // The commands of a playback whose device answers the modes given.
    std::vector<QString> sequence(int tours) const
    {
        std::vector<QString> c{Ouvre_Prefixe + wav + QStringLiteral("\" alias wave"),
                               QStringLiteral("status wave length"),
                               QStringLiteral("set wave time format milliseconds"),
                               QStringLiteral("set wave output 0"),
                               QStringLiteral("seek wave to start"),
                               QStringLiteral("play wave")};
        // `tours` counts the answers to the mode query, the final "stopped" included. The position
        // is asked after that last answer too, so two answers give two full pairs before Close.
        for (int i = 0; i < tours; ++i) {
            c.push_back(QStringLiteral("status wave mode"));
            c.push_back(QStringLiteral("status wave position"));
        }
        c.push_back(QStringLiteral("Close wave"));
        return c;
    }

    // Optional so that a test can take the fake away with reset(). It must stay declared before
    // `son`, which is bound to its content during construction and dangles after a reset.
    std::optional<plat::FakeSoundDevice> appareil{std::in_place};
    plat::FakeSoundDevice& son = *appareil;
    QString wav;
};

TEST_F(Lecteur, OnePlaybackSendsTheCommandsInOrder)
{
    const QString prx = voix();
    bool montre_en_lecture = false;
    // The form is hidden again by the time joue() returns, so what shows during playback can only
    // be observed from inside the device's callback.
    son.onCommand = [&](const QString& c) {
        if (c == u"play wave") {
            Fplayer& f = plat::formInstance<Fplayer>()();
            montre_en_lecture = f.isVisible() && f.Picture1->isVisibleTo(&f) &&
                                f.Label2->text() == u"12345 : 1000 millisecondes";
        }
    };
    Fplayer& f = joue(QStringLiteral("12345") + prx);
    EXPECT_EQ(son.commands, sequence(2));
    EXPECT_TRUE(montre_en_lecture) << "the picture and the length show while it plays";
    // The maximum is the length the device answers, in milliseconds, the same 1000 that the label
    // shows.
    EXPECT_EQ(f.ProgressBar1->maximum(), 1000);
    EXPECT_EQ(f.ProgressBar1->value(), 500);
    EXPECT_FALSE(f.isVisible()) << "the player hides once the playback ends";
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_FALSE(plat::hourglass());
    // The WAV file stays where the next playback overwrites it.
    QFile sortie(wav);
    ASSERT_TRUE(sortie.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sortie.read(4) == "RIFF");
}

TEST_F(Lecteur, TheWaitEndsOnlyOnStopped)
{
    const QString prx = voix();
    // "Stopped" with a capital must not end the wait, as the comparison is case-sensitive. If it
    // did, the log would stop after four rounds instead of six.
    son.modes = {QStringLiteral("playing"), QStringLiteral("paused"),  QStringLiteral("seeking"),
                 QStringLiteral("Stopped"), QStringLiteral("playing"), QStringLiteral("stopped")};
    joue(QStringLiteral("12345") + prx);
    EXPECT_EQ(son.commands, sequence(6));
}

TEST_F(Lecteur, StopStopsTheDeviceAndEndsTheWait)
{
    const QString prx = voix();
    // The stop button, and the close box, which stops the playback too.
    const std::function<void(Fplayer&)> gestes[] = {
        [](Fplayer& f) { QTest::mouseClick(f.BTN_Stop, Qt::LeftButton); },
        [](Fplayer& f) { f.close(); },
    };
    for (const auto& geste : gestes) {
        son.commands.clear();
        // Far more "playing" answers than the test uses, so the wait can end only through the
        // operator's gesture.
        son.modes = std::deque<QString>(1000, QStringLiteral("playing"));
        // The gesture is posted at the third position query and runs from the event loop, once the
        // device's callback has returned. Three complete rounds are therefore logged before the
        // stop.
        int positions = 0;
        son.onCommand = [&](const QString& c) {
            // The operator acts while the player waits for the device.
            if (c == u"status wave position" && ++positions == 3)
                QTimer::singleShot(0, [&] { geste(plat::formInstance<Fplayer>()()); });
        };
        Fplayer& f = joue(QStringLiteral("12345") + prx);
        std::vector<QString> attendu = sequence(3);
        // end() - 1 is "Close wave", so "stop wave" is expected between the last position query
        // and the close.
        attendu.insert(attendu.end() - 1, QStringLiteral("stop wave"));
        EXPECT_EQ(son.commands, attendu);
        EXPECT_TRUE(hooks.shown.empty());
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(f.isUnloaded()) << "the caller unloads the player";
    }
}

TEST_F(Lecteur, AnEmptyLengthStillShowsTheNumber)
{
    const QString prx = voix();
    // With no length the label keeps both spaces around the missing number, and the bar stays at
    // Qt's default maximum of 100. The position 60 lies within that range; QProgressBar ignores a
    // value beyond its maximum.
    son.length.clear();
    son.position = QStringLiteral("60");
    Fplayer& f = joue(QStringLiteral("12345") + prx);
    EXPECT_EQ(f.Label2->text(), QStringLiteral("12345 :  millisecondes"));
    EXPECT_EQ(f.ProgressBar1->maximum(), 100) << "the bar keeps its maximum";
    EXPECT_EQ(f.ProgressBar1->value(), 60);
}

TEST_F(Lecteur, NothingToPlayShowsNothing)
{
    const QString petit = dir.file("petit.prx");
    const QString juste = dir.file("juste.prx");
    // The two sizes sit on either side of the limit: a file of 516 bytes is not played, one of 517
    // is. Each QFile is local to its turn, so its destructor writes the bytes out before the
    // player reads them.
    for (const auto& [chemin, taille] : {std::pair{petit, 516}, std::pair{juste, 517}}) {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray octets(taille, '\0');
        octets[1] = 0x34; // the coding word 0x3400, little-endian
        f.write(octets);
    }
    const struct
    {
        QString tag;
        bool joue;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("123"), false},
        {QStringLiteral("12345"), false},
        {QStringLiteral("12345") + petit, false},
        {QStringLiteral("12345") + juste, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        son.commands.clear();
        son.modes = {QStringLiteral("stopped")};
        // Without this removal, a WAV file left by an earlier playback would make the existence
        // check below pass for the wrong reason.
        QFile::remove(wav);
        Fplayer& f = joue(c.tag);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(hooks.shown.empty());
        EXPECT_EQ(son.commands.empty(), !c.joue);
        EXPECT_EQ(QFile::exists(wav), c.joue);
        if (!c.joue) {
            EXPECT_EQ(f.Label2->text(), QStringLiteral("Veuillez patienter.."));
            EXPECT_FALSE(f.Picture1->isVisibleTo(&f));
        }
    }
}

TEST_F(Lecteur, AMissingFileIsNamed)
{
    const QString absent = dir.file("absent.prx");
    joue(QStringLiteral("00012") + absent);
    ASSERT_EQ(hooks.shown.size(), 1u);
    // The message carries the path alone, without the five characters of the number before it in
    // the tag.
    EXPECT_EQ(hooks.shown[0].text, absent + QStringLiteral(" : L'annonce est introuvable"));
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    EXPECT_TRUE(son.commands.empty());
}

TEST_F(Lecteur, AFailedConversionIsNamed)
{
    const QString inconnu = dir.file("inconnu.prx");
    QFile f(inconnu);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 600 bytes is above the size limit for playing, so it is the coding word, not the length,
    // that makes this file fail.
    QByteArray octets(600, '\0');
    octets[1] = 0x12; // no coding has this word
    f.write(octets);
    // Closed explicitly because f is still in scope during joue(), and buffered bytes might
    // otherwise not be on disk yet.
    f.close();
    joue(QStringLiteral("00012") + inconnu);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(hooks.shown[0].text.contains(inconnu)) << hooks.shown[0].text.toStdString();
    EXPECT_TRUE(son.commands.empty());
    EXPECT_FALSE(plat::hourglass());
}

TEST_F(Lecteur, AFailingCommandIsShownAndTheOthersAreSent)
{
    const QString prx = voix();
    // Failures are keyed by the exact command text. The error is shown once, yet seek, play and
    // the status queries still follow, so the whole sequence is expected.
    son.failures[QStringLiteral("set wave output 0")] = plat::SoundDevice::BadParameter;
    joue(QStringLiteral("12345") + prx);
    EXPECT_EQ(son.commands, sequence(2));
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Erreur MCI"));
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Information);
    EXPECT_EQ(hooks.shown[0].text, plat::SoundDevice::errorText(plat::SoundDevice::BadParameter) +
                                       QStringLiteral(" [Commande: set wave output 0]"));
}

TEST_F(Lecteur, AFailingStatusQueryEndsTheWait)
{
    const QString prx = voix();
    son.modes = std::deque<QString>(1000, QStringLiteral("playing"));
    son.failures[QStringLiteral("status wave mode")] = plat::SoundDevice::NotOpen;
    joue(QStringLiteral("12345") + prx);
    // The position is still asked once after the failed mode query, then the device is closed.
    // Treating the failure as "not stopped" would loop through the thousand "playing" answers.
    EXPECT_EQ(son.commands, sequence(1));
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, plat::SoundDevice::errorText(plat::SoundDevice::NotOpen) +
                                       QStringLiteral(" [Commande: status wave mode]"));
}

TEST_F(Lecteur, WithoutSoundOutputOneMessage)
{
    const QString prx = voix();
    son.outputs = 0;
    Fplayer& f = joue(QStringLiteral("12345") + prx);
    EXPECT_FALSE(f.Detecte_carte());
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Erreur MCI"));
    EXPECT_TRUE(
        hooks.shown[0].text.startsWith(plat::SoundDevice::errorText(plat::SoundDevice::NoOutput)));
    // Only the Open is attempted. Unlike a failure of a later command, this one ends the playback,
    // and no Close is sent for a device that never opened.
    EXPECT_EQ(son.commands.size(), 1u);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(QFile::exists(wav)) << "the conversion ran before the device was asked";
}

TEST_F(Lecteur, TheWorkstationWithoutSoundSaysSoAtOnce)
{
    // From here on `son` refers to a destroyed object and must not be used. `wav` is a member of
    // its own and stays valid for the expected message.
    appareil.reset();
    // With a real output the Open could succeed and no message would appear, so the test has a
    // meaning only on a machine without one.
    if (plat::soundDevice().outputCount() > 0)
        GTEST_SKIP() << "this machine has a sound output";
    const QString prx = voix();
    Fplayer& f = joue(QStringLiteral("12345") + prx);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, plat::SoundDevice::errorText(plat::SoundDevice::NoOutput) +
                                       QStringLiteral(" [Commande: Open \"") + wav +
                                       QStringLiteral("\" alias wave]"));
    EXPECT_FALSE(f.isVisible());
}

} // namespace
