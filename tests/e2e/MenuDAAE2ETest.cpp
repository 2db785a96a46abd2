// The ACD menu against vsemu: the ACD-statistics mode's main window and the
// screens it opens, and the two ACD logs of each mode.

#include "support/ConsoleFixture.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include "acd/Acd.h"
#include "acd/FMenuDAA.h"
#include "acd/FParAgDAA.h"
#include "lines/FPv_csta.h"
#include "menu/frm_Apropos.h"
#include "platform/Wsock.h"
#include "session/Demarrage.h"
#include "session/Ecrans.h"
#include "session/FDepart.h"
#include "session/Fenetres.h"
#include "voicemail/FMVParent_BV.h"

namespace {

// A main window whose load failed.
class Menu_Refuse final : public plat::Form
{
protected:
    void Form_Load() override { Tag = plat::tagNo; }
};

class MenuDAAE2E : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        Reinitialise_Acd();
        iconeAppli = QApplication::windowIcon();
    }
    void TearDown() override
    {
        ConsoleFixture::TearDown();
        Reinitialise_Acd();
        QApplication::setWindowIcon(iconeAppli);
    }

    // Starts in the ACD-statistics mode ("/quorvel" with the FTP port 21)
    // and returns its first window.
    FMenuDAA* demarreStatistiques(const QByteArray& reglages = {})
    {
        normalConfig();
        dir.write("config.ini", dir.read("config.ini") + reglages);
        Main({QStringLiteral("/quorvel")});
        if (!plat::formInstance<FMenuDAA>().loaded())
            return nullptr;
        return &plat::formInstance<FMenuDAA>()();
    }

    QIcon iconeAppli;
};

TEST_F(MenuDAAE2E, StatisticsModeOpensTheAcdMenuFirstAndItsScreensComeBackToIt)
{
    ASSERT_TRUE(Image_Ressource(QStringLiteral("ctrgerm")).save(dir.file("config16.ico"), "PNG"));
    FMenuDAA* menu = demarreStatistiques("ColorMenu=255\n");
    ASSERT_NE(menu, nullptr);
    FMenuDAA& m = *menu;
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(plat::formInstance<FDepart>().loaded()) << "no start form in this mode";
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_EQ(m.Couleur(), QColor(255, 0, 0));
    EXPECT_TRUE(m.SSCAbout->isVisible());
    const qint64 icone = m.windowIcon().cacheKey();
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), m.frmIcon32->windowIcon().cacheKey());

    // The ACD parameters in the object window, with the menu's icon.
    m.Boutons_Click(2);
    EXPECT_EQ(Session().Type_Objet_Courant, 20);
    ASSERT_TRUE(plat::formInstance<FMVParent_BV>().loaded());
    FMVParent_BV& fenetre = plat::formInstance<FMVParent_BV>()();
    EXPECT_TRUE(fenetre.isVisible());
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(fenetre.windowIcon().cacheKey(), icone);
    EXPECT_TRUE(Acd().Lu);
    fenetre.close();
    EXPECT_TRUE(m.isVisible());

    // The agents form, with the menu's icon.
    m.Boutons_Click(3);
    ASSERT_TRUE(plat::formInstance<FParAgDAA>().loaded());
    FParAgDAA& agents = plat::formInstance<FParAgDAA>()();
    EXPECT_TRUE(agents.isVisible());
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(agents.windowIcon().cacheKey(), icone);
    agents.close();
    EXPECT_TRUE(m.isVisible());

    // About over the menu.
    bool aboutVu = false;
    whenVisible(forme<frm_Apropos>(), [&] {
        aboutVu = m.isVisible();
        QTest::mouseClick(plat::formInstance<frm_Apropos>()().cmd_Ok, Qt::LeftButton);
    });
    QTest::mouseClick(m.SSCAbout, Qt::LeftButton);
    EXPECT_TRUE(aboutVu);
    EXPECT_TRUE(m.isVisible());

    // The CSTA channels in place of the menu, and back.
    m.Boutons_Click(9);
    ASSERT_TRUE(plat::formInstance<FPv_csta>().loaded());
    FPv_csta& csta = plat::formInstance<FPv_csta>()();
    EXPECT_TRUE(csta.isVisible());
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(csta.windowIcon().cacheKey(), icone);
    csta.close();
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_EQ(hooks.programEnds, 0);

    // Closing the main window ends the program, the link closed.
    EXPECT_TRUE(Wsock().isConnected());
    m.close();
    EXPECT_EQ(hooks.programEnds, 1);
    EXPECT_EQ(hooks.endStatus, 0);
    EXPECT_FALSE(Wsock().isConnected());
}

TEST_F(MenuDAAE2E, ChannelScreenWhoseReadIsRefusedIsNotShownAndTheMenuStays)
{
    ASSERT_NO_FATAL_FAILURE(startDemo({QStringLiteral("refuse:101,5,1")}));
    FMenuDAA* menu = demarreStatistiques();
    ASSERT_NE(menu, nullptr);
    FMenuDAA& m = *menu;
    m.Boutons_Click(9);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    EXPECT_FALSE(plat::formInstance<FPv_csta>().loaded());
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(plat::hourglass());

    // The server answers the next read: the screen opens.
    m.Boutons_Click(9);
    ASSERT_TRUE(plat::formInstance<FPv_csta>().loaded());
    EXPECT_TRUE(plat::formInstance<FPv_csta>()().isVisible());
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(hooks.shown.size(), 1u);
}

// A main window that cannot open leaves no program running unseen: the
// link closes and the program ends as failed, with no box.
TEST_F(MenuDAAE2E, StatisticsModeWithoutItsMenuEndsAsFailed)
{
    Enregistre_Ecran<Menu_Refuse>(QStringLiteral("FMenuDAA"));
    normalConfig();
    Main({QStringLiteral("/quorvel")});
    EXPECT_EQ(hooks.programEnds, 1);
    EXPECT_EQ(hooks.endStatus, 1);
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_FALSE(Wsock().isConnected());
    EXPECT_FALSE(plat::formInstance<Menu_Refuse>().loaded());
}

// The normal mode fetches the ACD logs from the trace folder, the
// ACD-statistics mode from the FTP root; the viewer then shows the copy.
TEST_F(MenuDAAE2E, TraceButtonsFetchTheAcdLogsWhereEachModeKeepsThem)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    compteFtp();
    recordingViewer();
    ASSERT_NE(serverContent(QStringLiteral("acd_appel.log")),
              serverContent(QStringLiteral("trace/acd_appel.log")));
    const struct
    {
        int16_t mode;
        int bouton;
        const char* fichier;
        const char* distant;
    } cas[] = {
        {0, 6, "acd_appel.log", "trace/acd_appel.log"},
        {0, 8, "acd_agent.log", "trace/acd_agent.log"},
        {1, 6, "acd_appel.log", "acd_appel.log"},
        {1, 8, "acd_agent.log", "acd_agent.log"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.distant);
        const QString local = Session().Path_Temp + u'/' + QLatin1String(c.fichier);
        QFile::remove(local);
        QFile::remove(dir.file("viewer.out"));
        Session().Mode_DAA = c.mode;
        FMenuDAA& m = plat::formInstance<FMenuDAA>()();
        m.Show();
        m.Boutons_Click(c.bouton);
        QFile copie(local);
        ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
        const QByteArray attendu = serverContent(QString::fromLatin1(c.distant));
        EXPECT_FALSE(attendu.isEmpty());
        EXPECT_EQ(copie.readAll(), attendu);
        EXPECT_EQ(dir.read("viewer.out"), "1:" + local.toUtf8());
        EXPECT_TRUE(m.isVisible());
        EXPECT_TRUE(hooks.shown.empty());
        unloadAndFlush();
    }
}

} // namespace
