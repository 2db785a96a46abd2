// The screens tour: every built form, opened against the seeded emulator and
// saved as build/screens/NAME.png, so that a person can look at each.

#include "ConsoleFixture.h"

#include <QDir>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "Demarrage.h"
#include "Emulator.h"
#include "FCodeAcces.h"
#include "FDepart.h"
#include "FWaitConnect.h"
#include "FakePeer.h"
#include "Passerelle.h"
#include "frmconnexion.h"

namespace {

class ScreensTour : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        QDir().mkpath(QStringLiteral(VS_SCREENS_DIR));
        normalConfig();
    }

    static void save(QWidget& w, const char* name)
    {
        QCoreApplication::processEvents();
        const QString path = QStringLiteral(VS_SCREENS_DIR "/%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
    }
};

TEST_F(ScreensTour, FrontDoor)
{
    // The access-code dialog as the operator sees it, then the start form
    // once logged in.
    QTimer::singleShot(1300, [] {
        FCodeAcces& d = plat::formInstance<FCodeAcces>()();
        QTest::keyClicks(d.Code, QStringLiteral("7777"));
        save(d, "FCodeAcces");
        QTest::keyClick(d.Code, Qt::Key_Return);
    });
    Main({});
    FDepart& depart = plat::formInstance<FDepart>()();
    ASSERT_TRUE(waitFor([&] { return depart.Bouton[0]->isEnabled(); }, 10000));
    for (int i = 0; i < 5; ++i)
        depart.Timer1_Timer();
    save(depart, "FDepart");

    frmconnexion::Connexion_Ok = true;
    save(plat::formInstance<frmconnexion>()(), "frmconnexion");
    plat::formInstance<frmconnexion>().Unload();

    Session().Mode_Plx = true;
    dir.write("ihm_lg00.txt", "[LANG]\nlang=Français\n");
    dir.write("ihm_lg02.txt", "[LANG]\nlang=English\n");
    frmconnexion::Connexion_Ok = false;
    save(plat::formInstance<frmconnexion>()(), "frmconnexion_editeur");
    plat::formInstance<frmconnexion>().Unload();

    FWaitConnect& attente = plat::formInstance<FWaitConnect>()();
    attente.Timer2.stop();
    for (int i = 0; i < 7; ++i)
        attente.Timer1_Timer();
    save(attente, "FWaitConnect");
    attente.Etat_Attente = 7;
}

} // namespace
