// The console's link routines against a real vsemu.

#include "support/EmulatorFixture.h"

#include "emulator/Store.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Erreurs.h"
#include "session/Passerelle.h"
#include "support/Emulator.h"
#include "support/Events.h"

namespace {

class Link : public EmulatorFixture
{
protected:
    // Starts an emulator with the demo seed and the given faults, and points
    // the session at it.
    Emulator& start(const QStringList& faults = {})
    {
        startDemo(faults);
        pointAtEmulator();
        return *emu;
    }

    std::vector<Bloc_Entete> journal(int code)
    {
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error)) << error.toStdString();
        return store.journalOf(code);
    }

    int request(int code)
    {
        Clear_Bloc_Entete(Session().Bloc);
        Session().Bloc.Entete.Code_Requete = code;
        EXPECT_EQ(Envoi_Bloc(Session().Bloc, 512), 0);
        return Reception_Bloc(Session().Bloc, 8704);
    }
};

TEST_F(Link, LoginIsAcceptedAndRecorded)
{
    start();
    Session().Cmd_User = QStringLiteral("stat");
    Session().Cmd_Pass = QStringLiteral("pw");
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    const Etat_Session& s = Session();
    EXPECT_EQ(s.Profil_Acces, 7);
    EXPECT_EQ(s.Type_Ligne, 1);
    EXPECT_EQ(Sans_Blancs_Finaux(s.Version_Serveur), QStringLiteral("V8.31"));
    EXPECT_EQ(Sans_Blancs_Finaux(s.Info_Serveur[0]),
              QStringLiteral("Serveur vocal de démonstration"));
    EXPECT_EQ(s.Nb_Cartes, 3);

    const auto logins = journal(Req_Login);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(conv_t7300_string(logins[0].Nom_Utilisateur, 32).trimmed(), QStringLiteral("stat"));
    EXPECT_EQ(conv_t7300_string(logins[0].Mot_Passe, 32).trimmed(), QStringLiteral("pw"));
    EXPECT_EQ(logins[0].Index_Debut, 21);
}

TEST_F(Link, EachDemoCodeOpensItsProfile)
{
    start();
    const struct
    {
        const char* code;
        int profil;
        int typeLigne;
    } cases[] = {{"7777", 7, 1}, {"1000", 0, 0},   {"3000", 3, 1},   {"4000", 4, 2},
                 {"2222", 7, 2}, {"381952", 4, 2}, {"7777   ", 7, 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(Ouvre_Session(QString::fromLatin1(c.code), 1), 0) << c.code;
        EXPECT_EQ(Session().Profil_Acces, c.profil) << c.code;
        EXPECT_EQ(Session().Type_Ligne, c.typeLigne) << c.code;
    }
}

TEST_F(Link, WrongCodeIsRefusedWithMinus5)
{
    start();
    EXPECT_EQ(Ouvre_Session(QStringLiteral("0000"), 1), -5);
    EXPECT_EQ(Session().Profil_Acces, -1);
    Erreur_Dialogue(Phase_Ouverture, -5);
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("Mot de passe incorrecte"));
    EXPECT_EQ(hooks.programEnds, 0);
}

TEST_F(Link, SessionNoticesEndTheProgramWithTheirMessage)
{
    const struct
    {
        int code;
        QString text;
    } cases[] = {
        {-1, QStringLiteral("This application is already running on another station.")},
        {-2, QStringLiteral("La session de dialogue a été interrompue.")},
        {-3, QStringLiteral("Arret du serveur")},
        {-4, QStringLiteral("This application is already running (on another station).")},
        {-5, QStringLiteral("Mot de passe incorrecte")},
        {-6, QStringLiteral("Application non identifié")},
    };
    for (const auto& c : cases) {
        start({QStringLiteral("notice:%1,100").arg(c.code)});
        ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
        ASSERT_TRUE(waitFor([] { return Wsock().bytesReceived() >= 512; })) << c.code;
        EXPECT_THROW(Arrivee_Donnees(), plat::ProgramEnded) << c.code;
        EXPECT_TRUE(hooks.shown.back().text.startsWith(c.text)) << c.code;
        EXPECT_FALSE(Wsock().isConnected());
    }
}

TEST_F(Link, SessionHoldSendsItsFlags)
{
    start();
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    Maintien_Session(0, 0);
    Maintien_Session(1, 1);
    const auto holds = journal(Req_Maintien_Session);
    ASSERT_EQ(holds.size(), 2u);
    EXPECT_EQ(holds[0].Index_Debut, 0);
    EXPECT_EQ(holds[0].Nb_Max, 0);
    EXPECT_EQ(holds[1].Index_Debut, 1);
    EXPECT_EQ(holds[1].Nb_Max, 1);
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(Link, SessionHoldAfterADropLogsInAgainWithoutResending309)
{
    start({QStringLiteral("hangup:200")});
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    Session().Code_Acces = QStringLiteral("7777");
    ASSERT_TRUE(waitFor([] { return !Wsock().isConnected(); }));
    Maintien_Session(1, 0);
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_TRUE(Wsock().isConnected());
    EXPECT_EQ(journal(Req_Login).size(), 2u);
    EXPECT_EQ(journal(Req_Maintien_Session).size(), 0u);
}

TEST_F(Link, SessionHoldOnADroppedLinkWithoutRestartEndsTheProgram)
{
    start({QStringLiteral("hangup:200")});
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    ASSERT_TRUE(waitFor([] { return !Wsock().isConnected(); }));
    EXPECT_THROW(Maintien_Session(0, 0), plat::ProgramEnded);
    EXPECT_TRUE(hooks.shown.back().text.startsWith("Impossible to open a dialogue interface"));
}

TEST_F(Link, FailuresOfTheAnswerAreLinkFailures)
{
    const struct
    {
        const char* fault;
        int result;
        int16_t timeout;
    } cases[] = {{"silent:309", 2, 1}, {"drop-before:309", 2, 1}, {"drop-inside:309", 2, 1},
                 {"short:309", 2, 1},  {"split:7", 0, 20},        {"delay:300,309", 0, 5}};
    for (const auto& c : cases) {
        start({QString::fromLatin1(c.fault)});
        Session().Recv_Timeout = c.timeout;
        ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0) << c.fault;
        EXPECT_EQ(request(Req_Maintien_Session), c.result) << c.fault;
        if (c.result == 0) {
            EXPECT_EQ(Session().Bloc.Entete.Statut, 0) << c.fault;
            EXPECT_EQ(Session().Bloc.Entete.Code_Requete, Req_Maintien_Session) << c.fault;
        }
    }
}

TEST_F(Link, RefusalsLeaveTheSessionOpen)
{
    start({QStringLiteral("refuse:309,0xFFFB")});
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    // A request code no server handles.
    ASSERT_EQ(request(9999), 0);
    EXPECT_EQ(Session().Bloc.Entete.Statut, 1);
    Affiche_Erreur(Session().Bloc.Entete);
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("requête non gérée"));

    ASSERT_EQ(request(Req_Maintien_Session), 0);
    EXPECT_EQ(Session().Bloc.Entete.code_err, 0xFFFB);
    EXPECT_TRUE(Wsock().isConnected());
}

TEST_F(Link, TwoBlocksBackToBackAreReadOneAtATime)
{
    start({QStringLiteral("double:309")});
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    ASSERT_EQ(request(Req_Maintien_Session), 0);
    ASSERT_TRUE(waitFor([] { return Wsock().bytesReceived() >= 512; }));
    EXPECT_EQ(Wsock().bytesReceived(), 512);
}

} // namespace
