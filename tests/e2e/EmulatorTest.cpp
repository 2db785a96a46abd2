#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Passerelle.h"
#include "support/Emulator.h"
#include "support/EmulatorFixture.h"
#include "support/SeededEmulator.h"

namespace {

// The tests of the stand-in's process start this build's, never the one
// VS_TEST_VSEMU names.
const EmulatorLaunch thisBuild{QStringLiteral(VSEMU_PATH)};

TEST(Emulator, StartsCreatesItsDataAndStopsCleanlyOnSigterm)
{
    Emulator emu({}, thisBuild);
    ASSERT_TRUE(emu.started()) << emu.output().toStdString();
    EXPECT_TRUE(QFileInfo(emu.dataDir() + "/ftp").isDir());
    EXPECT_TRUE(QFile::exists(emu.dataDir() + "/store.sqlite"));
    EXPECT_EQ(emu.stop(), 0);
}

TEST(Emulator, RefusesABadCommandLine)
{
    const QString program = QStringLiteral(VSEMU_PATH);
    const struct
    {
        QStringList args;
        const char* says;
    } cases[] = {
        {{}, "--data is required"},
        {{"--data", "/tmp/x", "--tcp", "nohost"}, "not a HOST:PORT"},
        {{"--data", "/tmp/x", "--tcp", "127.0.0.1:99999"}, "not a HOST:PORT"},
        {{"--data"}, "needs a value"},
        {{"--data", "/tmp/x", "--bogus"}, "unknown argument"},
        {{"--data", "/tmp/x", "--clock", "2026-02-30 10:00"}, "--clock: not a"},
        {{"--data", "/tmp/x", "--clock", "10:00"}, "--clock: not a"},
        {{"--data", "/tmp/x", "--pace", "-1"}, "--pace: not a number"},
        {{"--data", "/tmp/x", "--pace", "fast"}, "--pace: not a number"},
    };
    for (const auto& c : cases) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, c.args);
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_EQ(p.exitCode(), 2) << c.says;
        EXPECT_TRUE(p.readAll().contains(c.says)) << c.says;
    }
}

// A start that fails ends within its deadline, the stop of a process that
// never listens included, and keeps what every try printed: a vsemu that
// refuses its command line, tried again on other ports, and a program that
// starts and never listens nor stops on SIGTERM, tried once: its stop takes
// what the deadline leaves.
TEST(Emulator, AFailedStartGivesUpInTimeAndKeepsWhatEachTrySaid)
{
    {
        QElapsedTimer t;
        t.start();
        const Emulator emu({QStringLiteral("--bogus")}, thisBuild);
        EXPECT_FALSE(emu.started());
        EXPECT_LT(t.elapsed(), 110000);
        const QString dit = emu.output();
        EXPECT_EQ(dit.count(QStringLiteral("unknown argument")), 5) << dit.toStdString();
        EXPECT_EQ(dit.count(QStringLiteral("exited with code 2")), 5) << dit.toStdString();
    }
    TempDir dir;
    dir.write("muet.sh", "#!/bin/sh\ntrap '' TERM\necho \"starting, never listening\"\n"
                         "exec sleep 60\n");
    QFile::setPermissions(dir.file("muet.sh"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    constexpr int Limite_Ms = 8000;
    QElapsedTimer t;
    t.start();
    const Emulator emu({}, EmulatorLaunch{dir.file("muet.sh"), Limite_Ms});
    const qint64 duree = t.elapsed();
    EXPECT_FALSE(emu.started());
    EXPECT_LT(duree, Limite_Ms + 1000);
    const QString dit = emu.output();
    EXPECT_EQ(dit.count(QStringLiteral("starting, never listening")), 1) << dit.toStdString();
    EXPECT_TRUE(dit.contains(QStringLiteral("[start 1: not listening after"))) << dit.toStdString();
    EXPECT_FALSE(dit.contains(QStringLiteral("[start 2"))) << dit.toStdString();
}

// A seed folder on the command line, and a refusal aimed at the second
// request of a code: counted over the whole process, whichever connection
// sends it.
class EmulatorProcess : public SessionFixture
{
protected:
    void TearDown() override
    {
        Ferme_Connexion();
        SessionFixture::TearDown();
    }
};

TEST_F(EmulatorProcess, RefusesTheNthRequestOfACodeAcrossConnections)
{
    ASSERT_TRUE(QDir().mkpath(dir.file("seed")));
    dir.write("seed/session.json",
              R"({"access": [{"code": "4321", "profil": 7, "type_ligne": 0}]})");
    Emulator emu({"--seed", dir.file("seed"), "--fault", "refuse:309,0xFFFD,2"}, thisBuild);
    ASSERT_TRUE(emu.started()) << emu.output().toStdString();
    Session().Server_Name = emu.host();
    Session().Server_Port = QString::number(emu.port());
    Session().Recv_Timeout = 5;
    Session().Cmd_Pftp = QStringLiteral("21");

    const auto hold = [] {
        Clear_Bloc_Entete(Session().Bloc);
        Session().Bloc.Entete.Code_Requete = Req_Maintien_Session;
        EXPECT_EQ(Envoi_Bloc(Session().Bloc, 512), 0);
        EXPECT_EQ(Reception_Bloc(Session().Bloc, 8704), 0);
        return std::make_pair(Session().Bloc.Entete.Statut, Session().Bloc.Entete.code_err);
    };
    ASSERT_EQ(Ouvre_Session(QStringLiteral("4321"), 1), 0);
    EXPECT_EQ(hold(), std::make_pair(0, 0));
    Ferme_Connexion();
    ASSERT_EQ(Ouvre_Session(QStringLiteral("4321"), 1), 0);
    EXPECT_EQ(hold(), std::make_pair(1, static_cast<int>(Err_Acces_Disque)));
    EXPECT_EQ(hold(), std::make_pair(0, 0));
    EXPECT_EQ(emu.stop(), 0);
}

// The demo's PROMO.3 started two minutes before the seed, on a clock the
// command line sets: its calls grow with the clock, none in its suspension
// hours (12:00 to 14:00).
class EmulatorCampaignClock : public EmulatorFixture
{
protected:
    // Request 211 on a campaign's label: its state and calls made.
    std::pair<int, int> promo3()
    {
        Bloc_Echange& b = Session().Bloc;
        Clear_Bloc_Entete(b);
        b.Entete.Code_Requete = Req_Res_Glob;
        b.Entete.Index_Debut = 1000;
        conv_string_t7300(QStringLiteral("PROMO.3"), 16, b.Entete.Nom_Requete);
        EXPECT_EQ(Envoi_Bloc(b, 512), 0);
        EXPECT_EQ(Reception_Bloc(b, 8704), 0);
        EXPECT_EQ(b.Entete.Statut, 0);
        Res_Glob r{};
        AAPrd_Res_Glob(b, r);
        return {r.Etat, r.Nb_Appels};
    }
};

TEST_F(EmulatorCampaignClock, CallsGrowWithTheClockTheCommandLineSets)
{
    ASSERT_NO_FATAL_FAILURE(startDemo({}, clockAt("2026-03-10 10:00", 2)));
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    const auto [etat, appels] = promo3();
    EXPECT_EQ(etat, 2);
    EXPECT_GE(appels, 240) << "two minutes at two calls a second";
    QThread::msleep(1200);
    const auto [etat2, appels2] = promo3();
    EXPECT_EQ(etat2, 2);
    EXPECT_GE(appels2, appels + 2);

    ASSERT_NO_FATAL_FAILURE(startDemo({}, clockAt("2026-03-10 12:30")));
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    const auto suspendue = promo3();
    EXPECT_EQ(suspendue, std::make_pair(5, 0));
    QThread::msleep(1200);
    EXPECT_EQ(promo3(), suspendue);
}

TEST(Emulator, ExitsWithTheReasonOfABadSeed)
{
    expectSeedRefused(QJsonObject{{"par_generaux", QJsonObject{{"tps_max_com", 600}}}},
                      "par_generaux: tps_max_com 0 to 540");
}

} // namespace
