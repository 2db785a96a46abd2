// The workstation's sound device: its command words, its errors, and a
// machine without sound output, which answers at once.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "platform/Son.h"
#include "support/TempDir.h"

namespace {

using plat::SoundDevice;

// Goes through soundDevice() at each call, so it reaches the fake while one is in place. The reply
// is handed over whatever the code returned.
int envoie(const QString& commande, QString* reponse = nullptr)
{
    QString r;
    const int code = plat::soundDevice().command(commande, r);
    if (reponse)
        *reponse = r;
    return code;
}

TEST(Son, CommandsThatCannotBeCarriedOut)
{
    // An unknown verb, a known verb lacking a part, and a well-formed command for a sound that
    // isn't open give three separate codes. An open needs `alias`: `as` is refused before the file
    // matters.
    const struct
    {
        const char* commande;
        int code;
    } cases[] = {
        {"", SoundDevice::UnknownCommand},
        {"record wave", SoundDevice::UnknownCommand},
        {"play", SoundDevice::BadParameter},
        {"play wave", SoundDevice::NotOpen},
        {"status wave mode", SoundDevice::NotOpen},
        {"Close wave", SoundDevice::NotOpen},
        {"open \"x.wav\"", SoundDevice::BadParameter},
        {"open \"x.wav\" as wave", SoundDevice::BadParameter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commande);
        QString reponse = QStringLiteral("reste");
        EXPECT_EQ(envoie(QString::fromUtf8(c.commande), &reponse), c.code);
        EXPECT_TRUE(reponse.isEmpty());
        // Each of these codes has a text that can be shown.
        EXPECT_FALSE(SoundDevice::errorText(c.code).isEmpty());
    }
}

TEST(Son, OpeningAFileNeedsASoundOutput)
{
    TempDir dir;
    // The space in the name makes the quotes in the command necessary.
    const QString chemin = dir.file("son vide.wav");
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF");
    f.close();
    const QString ouvre = QStringLiteral("Open \"") + chemin + QStringLiteral("\" alias wave");
    // The expected answers depend on the machine, so both kinds pass the test.
    if (plat::soundDevice().outputCount() == 0) {
        // A machine without sound: refused at once, nothing left open.
        EXPECT_EQ(envoie(ouvre), SoundDevice::NoOutput);
        EXPECT_EQ(envoie(QStringLiteral("status wave mode")), SoundDevice::NotOpen);
        return;
    }
    // Four bytes are no sound; a missing file is another error.
    EXPECT_EQ(envoie(ouvre), SoundDevice::UnreadableFile);
    EXPECT_EQ(envoie(QStringLiteral("Open \"") + dir.file("absent.wav") +
                     QStringLiteral("\" alias wave")),
              SoundDevice::FileNotFound);
}

TEST(Son, TheFakeTakesThePlaceOfTheDevice)
{
    {
        // The fake takes over when built and gives way when destroyed, hence the inner block. It
        // answers "playing" before any open, until it is told to stop.
        plat::FakeSoundDevice fake;
        QString reponse;
        EXPECT_EQ(envoie(QStringLiteral("status wave mode"), &reponse), 0);
        EXPECT_EQ(reponse, QStringLiteral("playing"));
        EXPECT_EQ(envoie(QStringLiteral("stop wave")), 0);
        EXPECT_EQ(envoie(QStringLiteral("status wave mode"), &reponse), 0);
        EXPECT_EQ(reponse, QStringLiteral("stopped"));
        EXPECT_EQ(fake.commands.size(), 3u);
    }
    // The real device answers again, and it has nothing open.
    EXPECT_EQ(envoie(QStringLiteral("status wave mode")), SoundDevice::NotOpen);
}

} // namespace
