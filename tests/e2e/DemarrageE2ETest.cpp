// Start-up settings against a real vsemu.

#include "support/SessionFixture.h"

#include <QElapsedTimer>
#include <QTest>

#include "session/Demarrage.h"
#include "session/Passerelle.h"
#include "support/Emulator.h"

namespace {

class DemarrageE2E : public SessionFixture
{
protected:
    void TearDown() override
    {
        Ferme_Connexion();
        SessionFixture::TearDown();
    }
};

// A time-out that is not a number must not make the answer waits end at
// once: every login of a long run succeeds.
TEST_F(DemarrageE2E, UnusableTimeOutStillLetsEveryLoginSucceed)
{
    Emulator emu({QStringLiteral("--seed"), QStringLiteral("demo")});
    ASSERT_TRUE(emu.started()) << emu.output().toStdString();
    dir.write("config.ini",
              "[NET]\nRecv_timeout=abc\nServer_pftp=21\nServer_name=" + emu.host().toUtf8() +
                  "\nServer_port=" + QByteArray::number(emu.port()) +
                  "\n[CONFIG]\nPath_temp=" + dir.path().toUtf8() + "\n");
    ASSERT_TRUE(Lit_Demarrage(QString()));
    ASSERT_EQ(Session().Recv_Timeout, 30);

    // Logins spread over more than a second, so that they start at every
    // fraction of a second (a deadline of 0 seconds fails about half of
    // them): 100, or as many as a few seconds allow, and never fewer than 20
    // however slow the machine.
    QElapsedTimer elapsed;
    elapsed.start();
    int logins = 0;
    while ((logins < 100 && elapsed.elapsed() < 5000) || logins < 20) {
        ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0) << "login " << logins + 1;
        ASSERT_EQ(Session().Profil_Acces, 7);
        ++logins;
        QTest::qWait(12);
    }
    EXPECT_GT(elapsed.elapsed(), 1000);
    EXPECT_TRUE(hooks.shown.empty());
}

} // namespace
