#pragma once

// A vsemu started from a seed file that the test writes (or from the demo
// seed), logged in with the full-access code; at the end of each case the
// emulator must still stop cleanly, whatever the test sent it.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "session/Passerelle.h"
#include "support/EmulatorFixture.h"

class SeededEmulator : public EmulatorFixture
{
protected:
    void TearDown() override
    {
        Ferme_Connexion();
        if (emu) {
            EXPECT_EQ(emu->stop(), 0) << emu->output().toStdString();
        }
        EmulatorFixture::TearDown();
    }

    // A seed file with the access codes of profiles 7 and 6 and `sections`.
    QString seed(const QJsonObject& sections)
    {
        QJsonObject root = sections;
        root["access"] =
            QJsonArray{QJsonObject{{"code", "7777"}, {"profil", 7}, {"type_ligne", 1}},
                       QJsonObject{{"code", "6666"}, {"profil", 6}, {"type_ligne", 1}}};
        const QString name = QStringLiteral("seed%1.json").arg(++seeds_);
        dir.write(name, QJsonDocument(root).toJson());
        return dir.file(name);
    }

    // Starts the emulator from the seed (stopping the one before) and logs in.
    void start(const QString& seedName)
    {
        ASSERT_NO_FATAL_FAILURE(startEmulator(seedName));
        login("7777");
    }

    void login(const char* code) { connecte(QString::fromLatin1(code)); }

private:
    int seeds_{0};
};

// vsemu refuses the seed: it exits with 1 and a message that says `says`.
inline void expectSeedRefused(const QJsonObject& seed, const char* says)
{
    TempDir data;
    data.write("seed.json", QJsonDocument(seed).toJson());
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VSEMU_PATH),
            {"--tcp", QStringLiteral("127.0.0.1:%1").arg(freePort()), "--ftp",
             QStringLiteral("127.0.0.1:%1").arg(freePort()), "--data", data.file("d"), "--seed",
             data.file("seed.json")});
    ASSERT_TRUE(p.waitForFinished(10000)) << says;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << says;
    EXPECT_EQ(p.exitCode(), 1) << says;
    const QByteArray out = p.readAll();
    EXPECT_TRUE(out.contains(says)) << says << "\n" << out.toStdString();
}
