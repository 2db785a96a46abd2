// The ACD menu on its own: its two roles, its icons and colours, and the
// screens it opens by name.

#include "support/SessionFixture.h"

#include <QApplication>
#include <QImage>
#include <QSettings>
#include <QTest>

#include "acd/FMenuDAA.h"
#include "menu/FMenuGeneral.h"
#include "menu/frm_Apropos.h"
#include "platform/Twips.h"
#include "session/Demarrage.h"
#include "session/Ecrans.h"
#include "session/Fenetres.h"

namespace {

// A screen the menu opens by name, standing in for the real one.
class Ecran_Essai final : public plat::Form
{
};

// Brings an icon to a fixed size and pixel format, so that two icons from different sources can be
// compared as pictures with EXPECT_EQ.
QImage Image_De(const QIcon& icone)
{
    return icone.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The resource goes through the same rendering as the widget's icon, so both sides of a comparison
// are scaled alike.
QImage Image_De(const QString& ressource)
{
    return Image_De(Icone_Ressource(ressource));
}

class MenuDAA : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        hooks.throwOnEnd = false;
        // Sends the user's native settings to the fixture's directory, so a form that reads or
        // writes settings does not touch the real ones. Qt ignores this call for the native format
        // on Windows and macOS.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        // The application icon belongs to the whole process and the statistics mode replaces it,
        // so it is kept here and put back in TearDown.
        iconeAppli = QApplication::windowIcon();
    }
    void TearDown() override
    {
        unloadAndFlush();
        QApplication::setWindowIcon(iconeAppli);
        SessionFixture::TearDown();
    }

    // The session values come first because asking for the instance loads the form if it is not
    // loaded yet. A menu already loaded is handed back as it is, so a test that wants another load
    // must unload in between.
    FMenuDAA& menu(int16_t mode_daa)
    {
        Session().Mode_DAA = mode_daa;
        Session().Profil_Acces = 7;
        FMenuDAA& m = plat::formInstance<FMenuDAA>()();
        m.Show();
        return m;
    }

    QIcon iconeAppli;
};

TEST_F(MenuDAA, NormalModeHasNoAboutAnEmptyLabelAndGoesBackToTheMainMenu)
{
    // The start form loads the hand pointer in every mode.
    Charge_Curseur();
    FMenuDAA& m = menu(0);
    EXPECT_TRUE(m.SSCAbout->isHidden());
    EXPECT_TRUE(m.Label[0]->text().isEmpty());
    EXPECT_EQ(Image_De(m.Boutons[9]->icon()), Image_De(QStringLiteral("retour")));
    EXPECT_EQ(m.windowTitle(), QStringLiteral("A.C.D."));
    EXPECT_EQ(m.Label1->text(), QStringLiteral("A.C.D."));
    EXPECT_EQ(m.Label[1]->text(), QStringLiteral("Paramètres généraux"));
    EXPECT_EQ(m.Label[3]->text(), QStringLiteral("Paramètres des agents"));
    EXPECT_EQ(m.Label[6]->text(), QStringLiteral("Fichier des appels ACD"));
    EXPECT_EQ(m.Label[8]->text(), QStringLiteral("Fichier des agents ACD"));
    EXPECT_EQ(m.Couleur(), QColor(255, 255, 0)) << "yellow as designed";
    EXPECT_EQ(m.Label1->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(Image_De(m.windowIcon()), Image_De(QStringLiteral("configuration")));
    // Qt reports BitmapCursor for a pointer made from a picture, which tells the loaded hand from
    // a stock shape.
    for (int i : {2, 3, 6, 8, 9}) {
        EXPECT_EQ(m.Boutons[i]->cursor().shape(), Qt::BitmapCursor) << i;
    }

    // Larger than the design snaps back; smaller stays.
    const QSize max(plat::twips(9030), plat::twips(5925));
    // The size is read straight after the call, with no event loop in between, so the clamp has to
    // happen within the resize itself.
    m.resize(max + QSize(300, 200));
    EXPECT_EQ(m.size(), max);
    m.resize(300, 200);
    EXPECT_EQ(m.size(), QSize(300, 200));

    QTest::mouseClick(m.Boutons[9], Qt::LeftButton);
    flushDeletions();
    EXPECT_FALSE(plat::formInstance<FMenuDAA>().loaded());
    ASSERT_TRUE(plat::formInstance<FMenuGeneral>().loaded());
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible());
    // In this mode the back button leads to the main menu and must not end the program.
    EXPECT_EQ(hooks.programEnds, 0);
    EXPECT_FALSE(plat::hourglass());
}

TEST_F(MenuDAA, StatisticsModeTakesItsIconFileAndGivesTheLargeOneToTheTaskBar)
{
    // Without the icon file, the program's icon stays everywhere.
    {
        // The inner scope ends with the unload, so this reference cannot be used once its form is
        // gone.
        FMenuDAA& m = menu(1);
        EXPECT_EQ(Image_De(m.windowIcon()), Image_De(QStringLiteral("configuration")));
        EXPECT_EQ(Image_De(QApplication::windowIcon()), Image_De(QStringLiteral("configuration")));
        unloadAndFlush();
    }
    QImage fichier = Image_Ressource(QStringLiteral("ctrgerm")).toImage();
    // PNG data under the .ico name is enough, since Qt can recognise a picture by its content. The
    // expected image below is read from the same file.
    ASSERT_TRUE(fichier.save(dir.file("config16.ico"), "PNG"));
    FMenuDAA& m = menu(1);
    const QImage attendue = Image_De(QIcon(dir.file("config16.ico")));
    EXPECT_EQ(Image_De(m.windowIcon()), attendue);
    EXPECT_EQ(Image_De(m.frmIcon32->windowIcon()), attendue);
    // Copies of one QIcon share a cache key, so this checks that the task bar has that very icon
    // and not just one with equal pixels.
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), m.frmIcon32->windowIcon().cacheKey());
    EXPECT_FALSE(m.frmIcon32->isVisible());

    EXPECT_TRUE(m.SSCAbout->isVisible());
    EXPECT_EQ(Image_De(m.SSCAbout->icon()), Image_De(QStringLiteral("About")));
    EXPECT_EQ(Image_De(m.Boutons[9]->icon()), Image_De(QStringLiteral("parline")));
    EXPECT_EQ(m.Label[0]->text(), QStringLiteral("Paramètres des voies"));
}

// The menu colour of the settings counts in the ACD-statistics mode only,
// and its default leaves the design's yellow.
TEST_F(MenuDAA, MenuColourOfTheSettingsInTheStatisticsModeOnly)
{
    // The colour keeps red in its low byte: 255 is 0x0000FF and gives red, 16711680 is 0xFF0000
    // and gives blue, 65535 is 0x00FFFF and gives yellow. 16777216 is 0x1000000, one past the
    // 24-bit range, and is turned down like the negative value.
    const struct
    {
        const char* ligne;
        const char* reglage;
        QColor couleur;
    } cas[] = {
        {"", "255", QColor(255, 255, 0)},
        {"/quorvel", "255", QColor(255, 0, 0)},
        {"/quorvel", "16711680", QColor(0, 0, 255)},
        {"/quorvel", "65535", QColor(255, 255, 0)},
        {"/quorvel", nullptr, QColor(255, 255, 0)},
        // Not a colour: the design's stays.
        {"/quorvel", "-5", QColor(255, 255, 0)},
        {"/quorvel", "16777216", QColor(255, 255, 0)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.ligne) + " " + (c.reglage ? c.reglage : "absent"));
        QByteArray config =
            "[NET]\nServer_pftp=21\n[CONFIG]\nPath_temp=" + dir.file("temp").toUtf8() + "\n";
        // A null setting leaves the line out altogether, to test the default.
        if (c.reglage)
            config += QByteArray("ColorMenu=") + c.reglage + "\n";
        dir.write("config.ini", config);
        ASSERT_TRUE(Lit_Demarrage(QString::fromLatin1(c.ligne)));
        // The instance is asked for directly because menu() would set Mode_DAA itself instead of
        // leaving it to the start-up line just read.
        FMenuDAA& m = plat::formInstance<FMenuDAA>()();
        EXPECT_EQ(m.Couleur(), c.couleur);
        for (QWidget* w : std::initializer_list<QWidget*>{m.Label1, m.Label[0], m.Label[1],
                                                          m.Label[3], m.Label[6], m.Label[8]}) {
            EXPECT_EQ(w->palette().color(QPalette::WindowText), c.couleur);
        }
        EXPECT_EQ(m.Shape1->palette().color(QPalette::WindowText), c.couleur);
        unloadAndFlush();
    }
}

// The agents and the About box are opened by their names: the agents in
// place of the menu, the About box over it.
TEST_F(MenuDAA, AgentsOpenInPlaceOfTheMenuAndAboutOverIt)
{
    Enregistre_Ecran<Ecran_Essai>(QStringLiteral("FParAgDAA"));
    FMenuDAA& m = menu(0);
    EXPECT_TRUE(m.Boutons[3]->isEnabled());
    m.Boutons_Click(3);
    ASSERT_TRUE(plat::formInstance<Ecran_Essai>().loaded());
    EXPECT_TRUE(plat::formInstance<Ecran_Essai>()().isVisible());
    EXPECT_FALSE(m.isVisible());
    EXPECT_FALSE(plat::hourglass());
    // The menu was hidden, not unloaded, so the reference is still valid and the next call shows
    // the same form again.
    plat::formInstance<Ecran_Essai>().Unload();
    Montre_Ecran(QStringLiteral("FMenuDAA"));
    EXPECT_TRUE(m.isVisible());

    Session().Mode_DAA = 1;
    bool vu = false;
    bool menuVisible = false;
    // This must be set up before the click below, which returns only once the box is closed. The
    // menu's visibility is noted inside the callback, as a check made afterwards could not tell
    // whether it was hidden meanwhile.
    whenVisible(forme<frm_Apropos>(), [&] {
        vu = true;
        menuVisible = m.isVisible();
        QTest::mouseClick(plat::formInstance<frm_Apropos>()().cmd_Ok, Qt::LeftButton);
    });
    m.SSCAbout_Click();
    EXPECT_TRUE(vu);
    EXPECT_TRUE(menuVisible);
    EXPECT_TRUE(m.isVisible());
    flushDeletions();
    EXPECT_FALSE(plat::formInstance<frm_Apropos>().loaded());
}

} // namespace
