// The front door against vsemu: start-up, the start form, the access code,
// the connection dialog and the wait for a restarting server.

#include "support/ConsoleFixture.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "acd/FMenuDAA.h"
#include "platform/Ftp.h"
#include "platform/Wsock.h"
#include "session/Demarrage.h"
#include "session/FCodeAcces.h"
#include "session/FDepart.h"
#include "session/FWaitConnect.h"
#include "session/Passerelle.h"
#include "session/Transferts.h"
#include "session/frmconnexion.h"
#include "support/Emulator.h"
#include "support/Events.h"

namespace {

// The tests run the real start-up code and forms against the emulator. Message boxes, beeps and
// program ends are recorded in `hooks`, so a test can go on after the program would have ended.
class FrontDoor : public ConsoleFixture
{
protected:
    // Types a code into the access-code dialog once it is up.
    void typeCodeWhenAsked(const QString& code, std::function<void()> then = {})
    {
        // The code and `then` are captured by value because the handler runs after this method has
        // returned. `then` is called once the Return key has been handled, so it sees the dialog's
        // reaction and can prepare the next code.
        whenVisible(forme<FCodeAcces>(), [this, code, then = std::move(then)] {
            FCodeAcces& d = plat::formInstance<FCodeAcces>()();
            QTest::keyClicks(d.Code, code);
            typed.push_back(d.Code->text());
            QTest::keyClick(d.Code, Qt::Key_Return);
            if (then)
                then();
        });
    }

    std::vector<QString> typed;
};

TEST_F(FrontDoor, OperatorLogsInAfterAWrongCodeAndQuits)
{
    normalConfig();
    // Each starting value is one that its check below refuses, so the test fails if the handler
    // never runs.
    int beepsAfterWrongCode = -1;
    QString fieldAfterWrongCode = QStringLiteral("unset");
    bool flagsEnabledDuringCode = true;
    typeCodeWhenAsked(QStringLiteral("1111"), [&] {
        flagsEnabledDuringCode = plat::formInstance<FDepart>()().Bouton[0]->isEnabled();
        beepsAfterWrongCode = hooks.beeps;
        fieldAfterWrongCode = plat::formInstance<FCodeAcces>()().Code->text();
        // Prepared from inside the first handler, so the second code is typed only after the first
        // has been refused. Its two trailing blanks test the trimming.
        typeCodeWhenAsked(QStringLiteral("7777  "));
    });
    Main({});
    ASSERT_TRUE(plat::formInstance<FDepart>().loaded());
    FDepart& depart = plat::formInstance<FDepart>()();

    // Main() returns before the log-in is complete. The wait covers both the session and the start
    // form, since the checks that follow read both.
    ASSERT_TRUE(waitFor(
        [&] { return Session().Profil_Acces == 7 && depart.Bouton[0]->isEnabled(); }, 10000));
    EXPECT_FALSE(flagsEnabledDuringCode) << "flags wait for the access code";
    // Five beeps, then the message's own.
    EXPECT_EQ(beepsAfterWrongCode, 6);
    EXPECT_EQ(fieldAfterWrongCode, QString());
    // A single message means that the second code was accepted without one.
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("Mot de passe incorrecte"));
    EXPECT_EQ(Session().Profil_Acces, 7);
    EXPECT_EQ(Session().Code_Acces, QStringLiteral("7777")) << "stored without its blanks";
    EXPECT_EQ(Ftp().host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Ftp().port, 21);
    EXPECT_EQ(Ftp().user, QStringLiteral("slegjs"));
    EXPECT_TRUE(depart.Timer1.isActive());
    EXPECT_TRUE(depart.Picture2->isVisible());
    EXPECT_FALSE(depart.Label2[0]->text().isEmpty());
    EXPECT_FALSE(plat::formInstance<FCodeAcces>().loaded());

    // The answer is set before the click because the question is asked and answered within it. No
    // must leave the connection and the form as they were before Yes is tried on the same button.
    hooks.setNextAnswer(plat::Answer::No);
    QTest::mouseClick(depart.Bouton[6], Qt::LeftButton);
    EXPECT_TRUE(Wsock().isConnected());
    EXPECT_TRUE(plat::formInstance<FDepart>().loaded());

    hooks.setNextAnswer(plat::Answer::Yes);
    QTest::mouseClick(depart.Bouton[6], Qt::LeftButton);
    EXPECT_FALSE(Wsock().isConnected());
    EXPECT_EQ(hooks.programEnds, 1);
}

TEST_F(FrontDoor, ClosingTheAccessCodeDialogEndsTheProgramWithoutAQuestion)
{
    normalConfig();
    whenVisible(forme<FCodeAcces>(), [] { plat::formInstance<FCodeAcces>()().close(); });
    Main({});
    EXPECT_TRUE(waitFor([&] { return hooks.programEnds == 1; }, 5000));
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_FALSE(plat::formInstance<FDepart>().loaded());
}

TEST_F(FrontDoor, UnreachableServerEndsTheProgramAfterFiveBeeps)
{
    normalConfig();
    // Stopped after the configuration is written, so the program has a valid address at which
    // nothing answers.
    emu->stop();
    typeCodeWhenAsked(QStringLiteral("7777"));
    Main({});
    EXPECT_TRUE(waitFor([&] { return hooks.programEnds == 1; }, 5000));
    // Five beeps for the failure and one for the message box.
    EXPECT_EQ(hooks.beeps, 5 + 1);
    EXPECT_FALSE(plat::formInstance<FCodeAcces>().loaded());
    ASSERT_FALSE(hooks.shown.empty());
    // Either message is accepted, as the failure may be reported as a connection or as a session
    // that could not be opened.
    EXPECT_TRUE(hooks.shown.back().text.startsWith(
                    QStringLiteral("Impossible d'établir une connexion avec le serveur")) ||
                hooks.shown.back().text.startsWith(QStringLiteral("La session de dialogue")));
}

TEST_F(FrontDoor, EnterOnAnEmptyFieldDoesNothing)
{
    FCodeAcces& d = plat::formInstance<FCodeAcces>()();
    // The address and port are those of the running emulator, so a connection attempt could
    // succeed. Finding none open then shows that the empty field stopped it.
    Session().Server_Name = QStringLiteral("127.0.0.1");
    Session().Server_Port = QString::number(emu->port());
    d.Code_KeyPress(13);
    EXPECT_EQ(hooks.beeps, 0);
    EXPECT_FALSE(Wsock().isConnected());
    // A code of 10 characters is typed in full, no more.
    QTest::keyClicks(d.Code, QStringLiteral("12345678901"));
    // Eleven characters are typed and the last one is dropped.
    EXPECT_EQ(d.Code->text(), QStringLiteral("1234567890"));
}

TEST_F(FrontDoor, ConnectionDialogInTheNormalMode)
{
    normalConfig("1");
    Lit_Demarrage(QString());
    // This flag is static and outlives the form, so each test sets it before using the dialog and
    // does not inherit the value left by another.
    frmconnexion::Connexion_Ok = true;
    frmconnexion& d = plat::formInstance<frmconnexion>()();
    // The form is not shown yet, so isVisible() would be false for every control. isHidden() tells
    // which ones were hidden on purpose.
    EXPECT_FALSE(d.Check1->isHidden());
    EXPECT_TRUE(d.cmbLangue[0]->isHidden());
    EXPECT_TRUE(d.TxtMotdePasse->isHidden());
    EXPECT_EQ(d.txtserveur->text(), QStringLiteral("127.0.0.1"));
    d.txtserveur->setText(QStringLiteral("10.1.2.3"));
    d.Check1->setChecked(true);
    d.cmdOK_Click();
    EXPECT_TRUE(frmconnexion::Connexion_Ok);
    EXPECT_EQ(Session().Server_Name, QStringLiteral("10.1.2.3"));
    const QByteArray config = dir.read("config.ini");
    EXPECT_TRUE(config.contains("Server_name=10.1.2.3") || config.contains("server_name=10.1.2.3"));
    EXPECT_TRUE(config.contains("What_Addr=0"));

    // Next start: a server name is set and the dialog is not wanted.
    SetUp();
    // The second SetUp() stands for a new start, so the saved configuration is put back before it
    // is read.
    dir.write("config.ini", config);
    Lit_Demarrage(QString());
    EXPECT_FALSE(Choix_Mode(QString()).connexion_requise);
}

TEST_F(FrontDoor, ConnectionDialogWithoutServerNameNorCheckBox)
{
    normalConfig();
    Lit_Demarrage(QString());
    // Cleared after Lit_Demarrage(), which reads the configuration and would fill the name in
    // again.
    Session().Server_Name.clear();
    const QByteArray before = dir.read("config.ini");
    frmconnexion::Connexion_Ok = false;
    frmconnexion& d = plat::formInstance<frmconnexion>()();
    EXPECT_TRUE(d.Check1->isHidden());
    d.cmdOK_Click();
    EXPECT_FALSE(frmconnexion::Connexion_Ok);
    EXPECT_EQ(dir.read("config.ini"), before);
}

TEST_F(FrontDoor, CancelAndTheCloseBoxWriteNothing)
{
    normalConfig("1");
    Lit_Demarrage(QString());
    const QByteArray before = dir.read("config.ini");
    for (int way = 0; way < 2; ++way) {
        // Set to true in each round, so the false checked below must come from the way of closing
        // being tested.
        frmconnexion::Connexion_Ok = true;
        frmconnexion& d = plat::formInstance<frmconnexion>()();
        d.Show();
        d.txtserveur->setText(QStringLiteral("other"));
        if (way == 0)
            d.cmdAnnuler_Click();
        else
            d.close();
        EXPECT_FALSE(frmconnexion::Connexion_Ok) << way;
        EXPECT_EQ(dir.read("config.ini"), before) << way;
        // Pending deletions are run so the second round does not meet the form closed in the
        // first.
        flushDeletions();
    }
}

TEST_F(FrontDoor, ScriptEditorModeListsTheLanguagesAndLogsIn)
{
    normalConfig("1");
    dir.write("ihm_lg00.txt", "[LANG]\nlang=Français\n");
    dir.write("ihm_lg02.txt", "[LANG]\nlang=English\n");
    Lit_Demarrage(QStringLiteral("/XPLX /LANG:02"));
    EXPECT_EQ(Session().Langue, 2);
    frmconnexion::Connexion_Ok = true;
    frmconnexion& d = plat::formInstance<frmconnexion>()();
    ASSERT_EQ(d.cmbLangue[0]->count(), 2);
    EXPECT_EQ(d.cmbLangue[0]->itemText(0), QStringLiteral("Français"));
    // The position in the list is not the language number: with only files 00 and 02 present,
    // language 2 is at index 1. Choosing index 0 below therefore gives language 0 and its file.
    EXPECT_EQ(d.cmbLangue[0]->currentIndex(), 1);
    EXPECT_FALSE(d.TxtMotdePasse->isHidden());

    d.cmbLangue[0]->setCurrentIndex(0);
    d.TxtMotdePasse->setText(QStringLiteral("7777"));
    d.cmdOK_Click();
    EXPECT_TRUE(frmconnexion::Connexion_Ok);
    EXPECT_EQ(Session().Langue, 0);
    EXPECT_EQ(Session().Fich_Langue, dir.file("ihm_lg00.txt"));
    EXPECT_TRUE(dir.read("config.ini").contains("Langue=0"));
    EXPECT_EQ(Session().Profil_Acces, 7);
    EXPECT_EQ(Session().Code_Acces, QStringLiteral("7777"));
}

TEST_F(FrontDoor, ScriptEditorModeRefusesAProfileOtherThan7)
{
    normalConfig();
    Lit_Demarrage(QStringLiteral("/XPLX"));
    frmconnexion::Connexion_Ok = false;
    frmconnexion& d = plat::formInstance<frmconnexion>()();
    d.TxtMotdePasse->setText(QStringLiteral("5555"));
    d.cmdOK_Click();
    EXPECT_FALSE(frmconnexion::Connexion_Ok);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("Mot de passe incorrecte"));
    // Checking the code needs a connection, and a refusal must not leave it open.
    EXPECT_FALSE(Wsock().isConnected());
    EXPECT_FALSE(dir.read("config.ini").contains("Langue="));
}

TEST_F(FrontDoor, WaitForRestartLogsInOnceTheServerIsBack)
{
    normalConfig();
    Lit_Demarrage(QString());
    // A session is opened first so that there is one to lose when the emulator stops. The code is
    // stored by hand because no dialog is used here.
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    Session().Code_Acces = QStringLiteral("7777");
    emu->stop();

    QElapsedTimer t;
    t.start();
    // Started before Show(true), which blocks until the wait is over; the restart fires from the
    // event loop running inside it. Six seconds leave time for at least two attempts.
    QTimer::singleShot(6000, [this] { emu->restart(); });
    FWaitConnect& d = plat::formInstance<FWaitConnect>()();
    EXPECT_TRUE(Session().Reconnexion_En_Cours);
    d.Show(true);
    EXPECT_EQ(d.Etat_Attente, 7);
    EXPECT_GE(d.tentatives(), 2);
    EXPECT_GE(t.elapsed(), 6000);
    EXPECT_TRUE(Wsock().isConnected());
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_NO_THROW(plat::formInstance<FWaitConnect>().Unload());
}

TEST_F(FrontDoor, ClosingTheWaitBeforeTheServerIsBackEndsTheProgram)
{
    FWaitConnect& d = plat::formInstance<FWaitConnect>()();
    // Closed with no log-in done, so Etat_Attente has not reached the 7 that marks a successful
    // wait.
    d.close();
    EXPECT_EQ(hooks.programEnds, 1);
}

TEST(WaitAnimation, FigureWalksTwentyTwoSteps)
{
    FWaitConnect d;
    d.Load();
    // With this timer stopped and the steps called by hand, the loop sets the number of steps, not
    // the clock.
    d.Timer2.stop();
    std::vector<int> x;
    for (int tick = 0; tick < 22; ++tick) {
        d.Timer1_Timer();
        // The two pictures take turns: even ticks read picture 1 and odd ticks picture 0. Tick 21
        // is the last, which is why picture 1 is hidden afterwards and the step is back at 0.
        x.push_back(d.Picture1[tick % 2 == 0 ? 1 : 0]->x());
    }
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(d.etape(), 0);
    EXPECT_TRUE(d.Picture1[1]->isHidden());
    EXPECT_GT(x[20], x[19]);
    // Gives the form the state of a finished wait before it is destroyed at the end of the test.
    d.Etat_Attente = 7;
}

TEST_F(FrontDoor, AcdStatisticsModeOpensTheAcdMenuInPlaceOfTheStartForm)
{
    normalConfig();
    // No handler is prepared for the access-code dialog: this mode logs in by itself, and
    // everything is checked as soon as Main() returns.
    Main({QStringLiteral("/quorvel")});
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_EQ(hooks.programEnds, 0);
    ASSERT_TRUE(plat::formInstance<FMenuDAA>().loaded());
    EXPECT_TRUE(plat::formInstance<FMenuDAA>()().isVisible());
    EXPECT_EQ(Session().Code_Acces, QStringLiteral("381952"));
    EXPECT_EQ(Session().Profil_Acces, 4);
    EXPECT_TRUE(Wsock().isConnected());
    EXPECT_FALSE(plat::formInstance<FDepart>().loaded()) << "no start form in this mode";
}

} // namespace
