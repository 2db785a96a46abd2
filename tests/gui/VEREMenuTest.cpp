// The campaign menu: its look, the screens it opens by name, and the main
// menu again when it closes.

#include "support/SessionFixture.h"

#include <QImage>
#include <QSettings>
#include <QTest>

#include "campaigns/VEREMenu.h"
#include "menu/FMenuGeneral.h"
#include "platform/Twips.h"
#include "session/Ecrans.h"
#include "session/Fenetres.h"

namespace {

// A campaign screen the menu opens by name, standing in for the real one.
class Ecran_Essai final : public plat::Form
{
};

QImage Image_De(const QIcon& icone)
{
    return icone.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage Image_De(const QString& ressource)
{
    return Image_De(Icone_Ressource(ressource));
}

class VEREMenuTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        hooks.throwOnEnd = false;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        Session().Path_Logo = dir.path();
    }
    void TearDown() override
    {
        unloadAndFlush();
        SessionFixture::TearDown();
    }

    static VEREMenu& menu()
    {
        VEREMenu& m = plat::formInstance<VEREMenu>()();
        m.Show();
        return m;
    }
};

TEST_F(VEREMenuTest, LooksLikeTheOtherMenus)
{
    Charge_Curseur();
    VEREMenu& m = menu();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Automate d'appels"));
    EXPECT_EQ(m.Label1->text(), QStringLiteral("AUTOMATE  D'APPELS"));
    EXPECT_EQ(m.Label[0]->text(), QStringLiteral("Réactivation d'une campagne d'appels après tri"));
    EXPECT_EQ(m.Label[1]->text(), QStringLiteral("Lancement d'une nouvelle campagne d'appels"));
    EXPECT_EQ(m.Label[2]->text(), QStringLiteral("Gestion des listes d'appels"));
    EXPECT_EQ(m.Label[3]->text(), QStringLiteral("Supervision et résultats"));
    EXPECT_EQ(m.Label[4]->text(), QStringLiteral("Gestion des descripteurs de campagnes"));
    // Each caption stands beside the button of its screen.
    const std::pair<int, int> voisins[] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 4}};
    for (const auto& [bouton, label] : voisins) {
        SCOPED_TRACE(bouton);
        EXPECT_EQ(m.Boutons[bouton]->geometry().center().y(),
                  m.Label[label]->geometry().center().y());
        EXPECT_LT(m.Boutons[bouton]->geometry().right(), m.Label[label]->geometry().left());
    }
    EXPECT_EQ(Image_De(m.windowIcon()), Image_De(QStringLiteral("configuration")));
    EXPECT_EQ(Image_De(m.Boutons[9]->icon()), Image_De(QStringLiteral("retour")));
    EXPECT_EQ(Image_De(m.Boutons[4]->icon()), Image_De(QStringLiteral("g_camp")));
    EXPECT_EQ(Image_De(m.Boutons[1]->icon()), Image_De(QStringLiteral("g_liste")));
    for (int i : {0, 1, 2, 3, 4, 9})
        EXPECT_EQ(m.Boutons[i]->cursor().shape(), Qt::BitmapCursor) << i;
    for (int i : {5, 6, 7, 8})
        EXPECT_EQ(m.Boutons[i], nullptr) << i;

    // No picture in the logo folder: the built-in logo, and the gradient from
    // black at the top to blue at the bottom.
    EXPECT_FALSE(m.fond_image());
    EXPECT_EQ(m.Picture1->pixmap().toImage(), Image_Ressource(QStringLiteral("logo")).toImage());
    const QImage vue = m.grab().toImage();
    const QColor haut = vue.pixelColor(4, 1);
    const QColor bas = vue.pixelColor(4, vue.height() - 2);
    EXPECT_LT(haut.blue(), 16);
    EXPECT_GT(bas.blue(), 235);
    EXPECT_EQ(bas.red() + bas.green() + haut.red() + haut.green(), 0);

    // Larger than the design snaps back; smaller stays.
    const QSize max(plat::twips(9030), plat::twips(5925));
    m.resize(max + QSize(300, 200));
    EXPECT_EQ(m.size(), max);
    m.resize(300, 200);
    EXPECT_EQ(m.size(), QSize(300, 200));
}

TEST_F(VEREMenuTest, PicturesOfTheLogoFolder)
{
    QImage fond(64, 48, QImage::Format_RGB32);
    fond.fill(QColor(200, 30, 30));
    ASSERT_TRUE(fond.save(dir.file("config_f2.bmp"), "BMP"));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(20, 200, 20));
    ASSERT_TRUE(logo.save(dir.file("config_l1.bmp"), "BMP"));

    VEREMenu& m = menu();
    EXPECT_TRUE(m.fond_image());
    EXPECT_EQ(m.grab().toImage().pixelColor(4, 1), QColor(200, 30, 30));
    EXPECT_EQ(m.Picture1->pixmap().toImage().convertToFormat(QImage::Format_RGB32), logo);
}

// Button 9 and the close box unload the menu and show the main menu again.
TEST_F(VEREMenuTest, ButtonNineAndTheCloseBoxShowTheMainMenu)
{
    for (const bool boite : {false, true}) {
        SCOPED_TRACE(boite ? "close box" : "button 9");
        VEREMenu& m = menu();
        if (boite)
            m.close();
        else
            QTest::mouseClick(m.Boutons[9], Qt::LeftButton);
        flushDeletions();
        EXPECT_FALSE(plat::formInstance<VEREMenu>().loaded());
        ASSERT_TRUE(plat::formInstance<FMenuGeneral>().loaded());
        EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible());
        EXPECT_FALSE(plat::hourglass());
        unloadAndFlush();
    }
}

// Every button is enabled and opens its screen in place of the menu; the
// screen shows the menu again by name.
TEST_F(VEREMenuTest, EachButtonOpensItsScreen)
{
    const std::pair<int, const char*> ecrans[] = {
        {0, "VERELanc"}, {1, "VEREList"}, {2, "VERELand"}, {3, "VEREStat"}, {4, "VEREDesc"}};
    {
        VEREMenu& m = menu();
        for (const auto& [bouton, nom] : ecrans) {
            EXPECT_EQ(VEREMenu::Ecran_Du_Bouton(bouton), QString::fromLatin1(nom));
            EXPECT_TRUE(Ecran_Disponible(QString::fromLatin1(nom))) << nom;
            EXPECT_TRUE(m.Boutons[bouton]->isEnabled()) << nom;
        }
        EXPECT_TRUE(m.Boutons[9]->isEnabled());
        unloadAndFlush();
    }
    for (const auto& [bouton, nom] : ecrans) {
        SCOPED_TRACE(nom);
        // One stand-in at a time, under the screen's name: the button opens
        // what the name holds.
        Enregistre_Ecran(QString::fromLatin1(nom),
                         [] { return &plat::formInstance<Ecran_Essai>()(); });
        VEREMenu& m = menu();
        EXPECT_TRUE(m.Boutons[bouton]->isEnabled());
        QTest::mouseClick(m.Boutons[bouton], Qt::LeftButton);
        ASSERT_TRUE(plat::formInstance<Ecran_Essai>().loaded());
        EXPECT_TRUE(plat::formInstance<Ecran_Essai>()().isVisible());
        EXPECT_FALSE(m.isVisible());
        EXPECT_FALSE(plat::hourglass());
        plat::formInstance<Ecran_Essai>().Unload();
        Montre_Ecran(QStringLiteral("VEREMenu"));
        EXPECT_TRUE(m.isVisible());
        unloadAndFlush();
    }
}

// The main menu opens the campaign menu from its campaign popup and, for
// the campaign profile, from its first button.
TEST_F(VEREMenuTest, TheMainMenuOpensIt)
{
    Session().Profil_Acces = 3;
    FMenuGeneral& g = plat::formInstance<FMenuGeneral>()();
    g.Show();
    EXPECT_TRUE(g.MNU_AAPL[0]->isEnabled());
    EXPECT_TRUE(g.Boutons[0]->isEnabled());
    g.Boutons_Click(0);
    ASSERT_TRUE(plat::formInstance<VEREMenu>().loaded());
    EXPECT_TRUE(plat::formInstance<VEREMenu>()().isVisible());
    EXPECT_FALSE(g.isVisible());
    plat::formInstance<VEREMenu>()().close();
    EXPECT_TRUE(g.isVisible());
    g.MNU_AAPL_Click(0);
    ASSERT_TRUE(plat::formInstance<VEREMenu>().loaded());
    EXPECT_TRUE(plat::formInstance<VEREMenu>()().isVisible());
}

} // namespace
