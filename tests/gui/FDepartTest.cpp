/*
 * Drives the start form: its animated picture, its size limit, the flags that choose the language,
 * and the way it quits. The fixture redirects the user settings and the logo folder to the test's
 * own directory before it loads the form, because loading already uses the session and the files
 * found there. A test that needs other files at loading must therefore unload the form and load it
 * again. Unloading ends the program by throwing plat::ProgramEnded, which the quit tests expect
 * and the fixture swallows.
 */
#include "support/SessionFixture.h"

#include <QSettings>
#include <QTest>

#include "platform/Settings.h"
#include "platform/Twips.h"
#include "session/FDepart.h"

namespace {

class FDepartTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Keeps a language stored by one test out of the real user's settings. setPath does not
        // affect QSettings objects that already exist, so it comes before the form.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        Session().Path_Logo = dir.path();
        Session().Server_Name = QStringLiteral("srv");
        forme = &plat::formInstance<FDepart>()();
    }
    void TearDown() override
    {
        unload();
        SessionFixture::TearDown();
    }
    // Unloading the start form ends the program.
    void unload()
    {
        // Also runs from TearDown after a test that has already closed the form.
        try {
            plat::formInstance<FDepart>().Unload();
        } catch (const plat::ProgramEnded&) {
        }
        // Outside an event loop, deferred deletions wait until they are asked for; this clears
        // them before another form is loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FDepart* forme = nullptr;
};

TEST_F(FDepartTest, LoadSetsCaptionIconsAndTheFirstFrame)
{
    EXPECT_EQ(forme->windowTitle(), QStringLiteral("[srv]   Configuration "));
    for (QToolButton* b : forme->Bouton)
        EXPECT_FALSE(b->icon().isNull());
    EXPECT_EQ(forme->compteur(), 0);
    ASSERT_FALSE(forme->Picture1->pixmap().isNull());
    EXPECT_EQ(forme->Picture1->pixmap().size(), QSize(100, 100));
    // Qt reports this shape for a cursor made from a picture.
    EXPECT_EQ(forme->Bouton[0]->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(Session().Marque_Oem, 0);
}

TEST_F(FDepartTest, FrameCounterRunsRoundEighteenFrames)
{
    std::vector<int> vus;
    // From 0, tick 17 reaches frame 17, tick 18 goes back to 0 and tick 19 gives 1, hence the
    // indices 16, 17 and 18 below.
    for (int i = 0; i < 19; ++i) {
        forme->Timer1_Timer();
        vus.push_back(forme->compteur());
    }
    EXPECT_EQ(vus.front(), 1);
    EXPECT_EQ(vus[16], 17);
    EXPECT_EQ(vus[17], 0);
    EXPECT_EQ(vus[18], 1);
    EXPECT_EQ(*std::max_element(vus.begin(), vus.end()), 17);
}

TEST_F(FDepartTest, SizeIsClampedToTheDesignSize)
{
    const QSize max(plat::twips(9030), plat::twips(5925));
    forme->resize(max + QSize(300, 200));
    EXPECT_EQ(forme->size(), max);
    // Width and height are limited separately: the excess width is cut while the smaller height is
    // kept.
    forme->resize(max.width() + 300, max.height() - 100);
    EXPECT_EQ(forme->size(), QSize(max.width(), max.height() - 100));
    forme->resize(400, 300);
    EXPECT_EQ(forme->size(), QSize(400, 300));
}

TEST_F(FDepartTest, FlagWithoutItsLanguageFileDoesNothing)
{
    forme->Bouton_Click(2);
    EXPECT_EQ(Session().Langue, 0);
    EXPECT_TRUE(plat::getSetting("Orvane", "I.H.M", "Langue").isEmpty());
}

TEST_F(FDepartTest, FlagChoosesTheLanguageAndStoresIt)
{
    // The flag's index gives the two digits of the file name: button 2 needs ihm_lg02.txt, and 2
    // is also the language stored.
    dir.write("ihm_lg02.txt", "[LANG]\nlang=English\n");
    forme->Bouton_Click(2);
    EXPECT_EQ(Session().Langue, 2);
    EXPECT_EQ(Session().Fich_Langue, dir.file("ihm_lg02.txt"));
    EXPECT_EQ(plat::getSetting("Orvane", "I.H.M", "Langue"), QStringLiteral("2"));
}

TEST_F(FDepartTest, QuitAsksOnlyWhileASessionIsOpen)
{
    forme->Show();
    // A profile set here makes the form count a session as open; the next test leaves it alone and
    // gets no question.
    Session().Profil_Acces = 7;
    hooks.setNextAnswer(plat::Answer::No);
    forme->Bouton_Click(6);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text,
              QStringLiteral("Voulez-vous vraiment quitter l'application\u00A0?"));
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Question);
    EXPECT_EQ(hooks.shown[0].buttons, plat::Buttons::YesNo);
    EXPECT_EQ(hooks.shown[0].title, forme->windowTitle());
    EXPECT_TRUE(plat::formInstance<FDepart>().loaded());
    EXPECT_EQ(hooks.programEnds, 0);

    hooks.setNextAnswer(plat::Answer::Yes);
    // On Yes the unloading throws through the click handler, so nothing after it in that handler
    // runs.
    EXPECT_THROW(forme->Bouton_Click(6), plat::ProgramEnded);
    EXPECT_EQ(hooks.programEnds, 1);
    EXPECT_FALSE(plat::formInstance<FDepart>().loaded());
}

TEST_F(FDepartTest, QuitWithoutASessionAsksNothing)
{
    forme->Show();
    EXPECT_THROW(forme->close(), plat::ProgramEnded);
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(FDepartTest, BackgroundPictureReplacesTheGradient)
{
    QImage fond(50, 40, QImage::Format_RGB32);
    fond.fill(QColor(200, 100, 50));
    fond.save(dir.file("config_f1.bmp"), "BMP");
    // SetUp loaded the form before the picture existed, so it has to be loaded again to find it.
    unload();
    forme = &plat::formInstance<FDepart>()();
    const QImage vue = forme->grab().toImage();
    // The point lies inside the 50 by 40 picture, and BMP keeps colours exactly, so equality can
    // be asked for.
    EXPECT_EQ(vue.pixelColor(10, 10), QColor(200, 100, 50));
}

} // namespace
