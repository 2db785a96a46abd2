// The main menu against vsemu: the person's path from the start form, the
// server logs of its popups, and every entry of every menu for each demo
// access code.

#include "support/ConsoleFixture.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTest>

#include "acd/FMenuDAA.h"
#include "campaigns/VEREMenu.h"
#include "menu/FMenuGeneral.h"
#include "platform/Ftp.h"
#include "session/Demarrage.h"
#include "session/FCodeAcces.h"
#include "session/FDepart.h"
#include "session/Transferts.h"
#include "support/Events.h"
#include "voicemail/FMVMenu.h"

namespace {

// The visible window of the form class `classe`: a form's class is the name
// its screen is registered under.
QWidget* Fenetre_Visible(const char* classe)
{
    // topLevelWidgets also lists hidden windows, so a form that is loaded but hidden behind
    // another gives null here. The tests use that to tell "not shown" from "shown"; the first
    // visible match wins.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && qstrcmp(w->metaObject()->className(), classe) == 0)
            return w;
    }
    return nullptr;
}

// Button `index` of a subsystem's menu.
QToolButton* Bouton_Du_Menu(QWidget* menu, int index)
{
    // A negative index turns into a huge size_t and fails the bound checks below, so it yields
    // null just like an index past the end.
    const auto i = static_cast<size_t>(index);
    if (auto* mv = qobject_cast<FMVMenu*>(menu))
        return i < mv->Boutons.size() ? mv->Boutons[i] : nullptr;
    if (auto* aapl = qobject_cast<VEREMenu*>(menu))
        return i < aapl->Boutons.size() ? aapl->Boutons[i] : nullptr;
    if (auto* daa = qobject_cast<FMenuDAA*>(menu))
        return i < daa->Boutons.size() ? daa->Boutons[i] : nullptr;
    return nullptr;
}

// The entries of a subsystem's menu: its picture buttons.
std::vector<QToolButton*> Boutons_Du_Menu(QWidget* menu)
{
    // The slots that must hold a button. They have gaps: VEREMenu jumps from 4 to 9, and FMenuDAA
    // starts at 2. A widget of another class leaves the list empty, which is reported as a failure
    // below.
    std::vector<int> index;
    if (qobject_cast<FMVMenu*>(menu))
        index = {0, 1, 2, 3, 4};
    else if (qobject_cast<VEREMenu*>(menu))
        index = {0, 1, 2, 3, 4, 9};
    else if (qobject_cast<FMenuDAA*>(menu))
        index = {2, 3, 6, 8, 9};
    std::vector<QToolButton*> boutons;
    boutons.reserve(index.size());
    for (int i : index)
        boutons.push_back(Bouton_Du_Menu(menu, i));
    // ADD_FAILURE marks the test failed but lets it go on, so the missing buttons are erased next
    // and callers can dereference every pointer they get. A position in the result is not a slot
    // number: for VEREMenu, position 5 is slot 9.
    if (boutons.empty() || std::ranges::find(boutons, nullptr) != boutons.end())
        ADD_FAILURE() << "not a menu whole: " << menu->metaObject()->className();
    std::erase(boutons, nullptr);
    return boutons;
}

// Notes whether the window it watches was hidden.
class Vigie : public QObject
{
public:
    // Set on a hide and not cleared when the window is shown again, so a hide and show within one
    // call still leaves a trace.
    bool cache = false;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Hide)
            cache = true;
        // The base filter returns false, so the event still reaches the watched window and its
        // behaviour is unchanged.
        return QObject::eventFilter(objet, evenement);
    }
};

class MenuE2E : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        normalConfig();
        // The label file of the source tree is copied under the same name into the test's own
        // directory. If it cannot be opened, the assertion ends SetUp with a fatal failure and
        // googletest skips the test body.
        QFile shipped(QStringLiteral(VS_SOURCE_DIR "/lang/ihm_lg00.txt"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        dir.write("ihm_lg00.txt", shipped.readAll());
    }

    // Logs in through the start form with `code` and returns it.
    FDepart& login(const QString& code)
    {
        // Registered before Main is called, because the code form has to be answered while Main
        // runs. The code is captured by value, since the action runs later than this statement.
        whenVisible(forme<FCodeAcces>(), [code] {
            FCodeAcces& d = plat::formInstance<FCodeAcces>()();
            QTest::keyClicks(d.Code, code);
            QTest::keyClick(d.Code, Qt::Key_Return);
        });
        Main({});
        FDepart& depart = plat::formInstance<FDepart>()();
        // Waits up to 10 seconds for both signs of a finished login: a profile other than -1, and
        // the first button of the start form enabled. It is an EXPECT because the ASSERT macros
        // need a function returning void.
        EXPECT_TRUE(waitFor(
            [&] { return Session().Profil_Acces != -1 && depart.Bouton[0]->isEnabled(); }, 10000));
        return depart;
    }

    // The server's FTP service and a viewer that records its file.
    void serverLogs()
    {
        // The port is asked of the running emulator rather than fixed. The session fields are
        // filled before Donne_Proprietes_Ftp is called, as that call takes no arguments.
        Session().Server_Pftp = QString::number(emu->ftpPort());
        Session().Server_User = QStringLiteral("cmb_nqf_ylvp");
        Session().Server_Pass = QStringLiteral("mobvkerz");
        Donne_Proprietes_Ftp();
        // The script appends its first argument as one line, so viewer.out keeps the paths in the
        // order they were viewed, and it does not exist until a first view. The pause keeps the
        // viewer running a moment after it has written.
        dir.write("viewer.sh", "#!/bin/sh\necho \"$1\" >> \"" + dir.file("viewer.out").toUtf8() +
                                   "\"\nsleep 0.2\n");
        // The file is started as a program through its "#!" line, so it needs the execute
        // permission.
        QFile::setPermissions(dir.file("viewer.sh"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Session().Visionneuse = QStringList{dir.file("viewer.sh")};
    }

    // Runs a main-menu button that shows a popup; returns the popup shown,
    // closed.
    static QMenu* popupDe(FMenuGeneral& m, int bouton)
    {
        return popupShownBy([&m, bouton] { m.Boutons_Click(bouton); });
    }

    // `ouvre` brings up the window of class `ecran` in place of the visible
    // `depuis`; closing it brings `depuis` back.
    static void ouvreEtFerme(const std::function<void()>& ouvre, const char* ecran,
                             const char* depuis)
    {
        // The assertions below leave only this helper. A caller that loops over screens goes on to
        // its next entry after one that did not open.
        SCOPED_TRACE(ecran);
        QWidget* avant = Fenetre_Visible(depuis);
        ASSERT_NE(avant, nullptr) << depuis << " is not shown";
        ouvre();
        QWidget* w = Fenetre_Visible(ecran);
        ASSERT_NE(w, nullptr) << "not opened";
        EXPECT_FALSE(avant->isVisible()) << depuis << " stays in front";
        w->close();
        // Runs the pending deletions before the windows are looked up again, so the closed screen
        // has no part in the checks that follow. `avant` must be hidden and not destroyed while
        // the screen is open, as it is used again here.
        flushDeletions();
        EXPECT_EQ(Fenetre_Visible(ecran), nullptr);
        EXPECT_TRUE(avant->isVisible()) << depuis << " is not back";
    }
};

TEST_F(MenuE2E, FrenchFlagOpensTheMenuAndClosingItComesBack)
{
    FDepart& depart = login(QStringLiteral("7777"));
    QTest::mouseClick(depart.Bouton[0], Qt::LeftButton);
    // loaded() is asked before the instance is taken. The other tests get the menu from the same
    // accessor without any click, so taking it first would prove nothing about the button.
    ASSERT_TRUE(plat::formInstance<FMenuGeneral>().loaded());
    FMenuGeneral& menu = plat::formInstance<FMenuGeneral>()();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(depart.isVisible());
    EXPECT_FALSE(depart.Timer1.isActive());
    EXPECT_EQ(Session().Langue, 0);
    EXPECT_TRUE(menu.MNU_TRACE[4]->isEnabled()) << "7777 is a T2 server";

    // Button 8 leaves the menu: the form is unloaded, not just hidden, and the start form takes
    // over again with its timer running. The zero programEnds count shows that this exit is not
    // the end of the program.
    QTest::mouseClick(menu.Boutons[8], Qt::LeftButton);
    EXPECT_FALSE(plat::formInstance<FMenuGeneral>().loaded());
    EXPECT_TRUE(depart.isVisible());
    EXPECT_TRUE(depart.Timer1.isActive());
    EXPECT_EQ(hooks.programEnds, 0);
}

TEST_F(MenuE2E, LogsAreShownWhileTheMenuIsHidden)
{
    login(QStringLiteral("7777"));
    serverLogs();
    FMenuGeneral& menu = plat::formInstance<FMenuGeneral>()();
    menu.Show();
    // The menu's hiding is seen as it happens, however fast the fetch is.
    Vigie vigie;
    menu.installEventFilter(&vigie);
    // Only this first fetch is watched for the hide. The filter is removed right after, so the
    // calls that follow are checked through the viewer's output alone.
    menu.MNU_TRACE_Click(1);
    menu.removeEventFilter(&vigie);
    EXPECT_TRUE(vigie.cache);
    EXPECT_TRUE(menu.isVisible());
    for (int i : {2, 3, 4})
        menu.MNU_TRACE_Click(i);
    menu.MNU_Main_Click(0);
    menu.MNU_DAA_Click(3);
    menu.MNU_DAA_Click(4);
    // The seven calls above give seven lines, in call order: MNU_TRACE 1 to 4, then MNU_Main 0,
    // then MNU_DAA 3 and 4. Comparing the whole list catches a log that is missing, repeated, or
    // tied to the wrong entry.
    const QStringList shown =
        QString::fromUtf8(dir.read("viewer.out")).split(u'\n', Qt::SkipEmptyParts);
    QStringList names;
    for (const QString& path : shown)
        names << QFileInfo(path).fileName();
    EXPECT_EQ(names, (QStringList{"cellule.log", "mv_appel.log", "appel.log", "conference.log",
                                  "evenement.log", "acd_appel.log", "acd_agent.log"}));
    // Reads the local copy, so the log's content has arrived and not only its name. The accented
    // word is compared as bytes.
    EXPECT_TRUE(dir.read("conference.log").contains("conférence"));
}

TEST_F(MenuE2E, ConferenceLogIsNotFetchedOffT2)
{
    login(QStringLiteral("2222"));
    serverLogs();
    FMenuGeneral& menu = plat::formInstance<FMenuGeneral>()();
    EXPECT_FALSE(menu.MNU_TRACE[4]->isEnabled());
    // The handler is called directly, since a disabled action cannot be triggered. This checks
    // that the handler itself holds back, and a missing viewer.out means the viewer did not run
    // once.
    menu.MNU_TRACE_Click(4);
    EXPECT_FALSE(QFile::exists(dir.file("viewer.out")));
}

// For each demo access code, every entry the profile shows is enabled:
// the main menu's buttons and popups, its submenus, and the voicemail,
// campaign and ACD menus. Only the conference log is greyed, off T2.
TEST_F(MenuE2E, EveryEntryEachProfileShowsIsEnabled)
{
    enum class Services
    {
        Popup,           // the services popup with its three submenus
        Popup_Sans_Sous, // profile 2: the submenus hidden
        Menu,            // the profile's own menu at once
    };
    // `ligne` decides the channel screen `voies`: 0 gives FParLine, 1 FParvt2 and 2 FPv_csta. It
    // is independent of the profile: 7777 and 2222 both have profile 7 but different screens.
    // `menu` is set only in the Services::Menu rows.
    const struct
    {
        const char* code;
        int profil;
        int ligne;
        Services services;
        const char* menu;
        const char* voies;
    } cases[] = {
        {"7777", 7, 1, Services::Popup, nullptr, "FParvt2"},
        {"6666", 6, 1, Services::Popup, nullptr, "FParvt2"},
        {"5555", 5, 0, Services::Popup, nullptr, "FParLine"},
        {"2222", 7, 2, Services::Popup, nullptr, "FPv_csta"},
        {"1000", 0, 0, Services::Menu, "FMVMenu", "FParLine"},
        {"2000", 2, 0, Services::Popup_Sans_Sous, nullptr, "FParLine"},
        {"3000", 3, 1, Services::Menu, "VEREMenu", "FParvt2"},
        {"4000", 4, 2, Services::Menu, "FMenuDAA", "FPv_csta"},
    };
    // An assertion in this lambda leaves only the lambda, so the callers look the window up again
    // and test it for null before closing it.
    const auto menuEntier = [](const char* nom) {
        QWidget* menu = Fenetre_Visible(nom);
        ASSERT_NE(menu, nullptr) << nom;
        const std::vector<QToolButton*> boutons = Boutons_Du_Menu(menu);
        for (size_t i = 0; i < boutons.size(); ++i)
            EXPECT_TRUE(boutons[i]->isEnabled()) << nom << ", entry " << i;
        if (auto* daa = qobject_cast<FMenuDAA*>(menu)) {
            // isHidden is true only for a widget hidden by itself, whereas a false isVisible could
            // also come from a hidden parent.
            EXPECT_TRUE(daa->SSCAbout->isHidden()) << "About is the statistics mode's";
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each code needs a login of its own, so the connection left by the previous case is
        // closed first.
        Ferme_Connexion();
        ASSERT_NO_FATAL_FAILURE(connecte(QString::fromLatin1(c.code)));
        EXPECT_EQ(Session().Profil_Acces, c.profil);
        EXPECT_EQ(Session().Type_Ligne, c.ligne);
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        m.Show();
        for (size_t i = 0; i < m.Boutons.size(); ++i)
            EXPECT_TRUE(m.Boutons[i]->isEnabled()) << "button " << i;

        EXPECT_EQ(popupDe(m, 1), m.MNU_Option[2]);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(m.MNU_TRACE[i]->isEnabled()) << i;
        // Entries 0 to 3 are enabled for every code, while this one follows the line type: enabled
        // for 1, greyed for 0 and 2.
        EXPECT_EQ(m.MNU_TRACE[4]->isEnabled(), c.ligne == 1) << "the conference log";
        EXPECT_EQ(popupDe(m, 5), m.MNU_Option[3]);
        for (QAction* a : m.MNU_Main)
            EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

        if (c.services == Services::Menu) {
            m.Boutons_Click(0);
            menuEntier(c.menu);
            EXPECT_FALSE(m.isVisible());
            if (QWidget* menu = Fenetre_Visible(c.menu))
                menu->close();
            EXPECT_TRUE(m.isVisible());
        } else {
            const bool sous_menus = c.services == Services::Popup;
            EXPECT_EQ(popupDe(m, 0), m.MNU_Option[1]);
            // Entries 0, 1 and 3 act directly, while 4, 5 and 7 are the submenus that profile 2
            // hides. The popup is already closed by now, which does not matter, as an action's
            // visibility is a property of its own.
            for (int i : {0, 1, 3}) {
                EXPECT_TRUE(m.MNU_saut[i]->isVisible()) << i;
                EXPECT_TRUE(m.MNU_saut[i]->isEnabled()) << i;
            }
            for (int i : {4, 5, 7})
                EXPECT_EQ(m.MNU_saut[i]->isVisible(), sous_menus) << i;
            if (sous_menus) {
                for (const auto& entrees :
                     {std::vector<QAction*>(m.MNU_MV.begin(), m.MNU_MV.end()),
                      std::vector<QAction*>(m.MNU_AAPL.begin(), m.MNU_AAPL.end()),
                      std::vector<QAction*>(m.MNU_DAA.begin(), m.MNU_DAA.end())}) {
                    for (QAction* a : entrees)
                        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
                }
                // The first entry of each submenu opens the subsystem's own menu window.
                const std::pair<QAction*, const char*> menus[] = {{m.MNU_MV[0], "FMVMenu"},
                                                                  {m.MNU_AAPL[0], "VEREMenu"},
                                                                  {m.MNU_DAA[0], "FMenuDAA"}};
                for (const auto& [titre, nom] : menus) {
                    titre->trigger();
                    menuEntier(nom);
                    if (QWidget* menu = Fenetre_Visible(nom))
                        menu->close();
                    EXPECT_TRUE(m.isVisible()) << nom;
                }
            }
        }
        // The channel screen of the server's line interface.
        ouvreEtFerme([&m] { m.Boutons_Click(3); }, c.voies, "FMenuGeneral");
        // Destroys the forms of this case, so the next code gets newly built ones. The reference
        // `m` ends here, which is why it is taken again in each round.
        unloadAndFlush();
    }
    EXPECT_TRUE(hooks.shown.empty());
}

// The ACD-statistics mode's fixed code: the ACD menu is the main window,
// every button enabled, About shown.
TEST_F(MenuE2E, StatisticsModeMenuIsWhole)
{
    // No code is typed in this mode: the session is expected to hold the code and profile 4 once
    // Main returns.
    Main({QStringLiteral("/quorvel")});
    ASSERT_TRUE(plat::formInstance<FMenuDAA>().loaded());
    EXPECT_EQ(Session().Code_Acces, QStringLiteral("381952"));
    EXPECT_EQ(Session().Profil_Acces, 4);
    FMenuDAA& m = plat::formInstance<FMenuDAA>()();
    EXPECT_TRUE(m.isVisible());
    const std::vector<QToolButton*> boutons = Boutons_Du_Menu(&m);
    for (size_t i = 0; i < boutons.size(); ++i)
        EXPECT_TRUE(boutons[i]->isEnabled()) << "entry " << i;
    EXPECT_TRUE(m.SSCAbout->isVisible());
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_EQ(hooks.programEnds, 0);
}

// Every entry that opens a screen opens it in place of its menu, and
// closing the screen brings that menu back: the main menu's buttons and
// popup entries, and the buttons of the voicemail, campaign and ACD menus.
TEST_F(MenuE2E, EveryEntryOpensItsScreenAndClosingItComesBack)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    compteFtp();
    FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
    m.Show();
    // Both helpers return an action that captures only the pointer, so the table can be built
    // before anything is opened. The pointers belong to the main menu, which must therefore stay
    // loaded, though hidden, through both loops.
    const auto clic = [](QAbstractButton* b) { return [b] { b->click(); }; };
    const auto choix = [](QAction* a) { return [a] { a->trigger(); }; };
    // `retour` is where closing the screen leads, not where it was opened from. FMVParent_BV
    // appears three times with three returns: FMenuGeneral from MNU_saut[0], FMVMenu from
    // MNU_MV[1] and FMenuDAA from MNU_DAA[1].
    const struct
    {
        std::function<void()> ouvre;
        const char* ecran;
        const char* retour;
    } entrees[] = {
        {clic(m.Boutons[2]), "FParGeneral", "FMenuGeneral"},
        {clic(m.Boutons[3]), "FParvt2", "FMenuGeneral"},
        {clic(m.Boutons[4]), "FMiseHeure", "FMenuGeneral"},
        {choix(m.MNU_saut[0]), "FMVParent_BV", "FMenuGeneral"},
        {choix(m.MNU_saut[1]), "FCellule", "FMenuGeneral"},
        {choix(m.MNU_saut[3]), "FmAnnonce", "FMenuGeneral"},
        {choix(m.MNU_MV[1]), "FMVParent_BV", "FMVMenu"},
        {choix(m.MNU_MV[2]), "FMVParGen", "FMVMenu"},
        {choix(m.MNU_MV[3]), "FMVListDiffusion", "FMVMenu"},
        {choix(m.MNU_MV[4]), "FMVEtat", "FMVMenu"},
        {choix(m.MNU_AAPL[1]), "VERELand", "VEREMenu"},
        {choix(m.MNU_AAPL[2]), "VERELanc", "VEREMenu"},
        {choix(m.MNU_AAPL[3]), "VEREDesc", "VEREMenu"},
        {choix(m.MNU_AAPL[4]), "VEREList", "VEREMenu"},
        {choix(m.MNU_AAPL[5]), "VEREStat", "VEREMenu"},
        {choix(m.MNU_DAA[1]), "FMVParent_BV", "FMenuDAA"},
        {choix(m.MNU_DAA[2]), "FParAgDAA", "FMenuDAA"},
        {choix(m.MNU_TRACE[0]), "Fcompteur", "FMenuGeneral"},
        {choix(m.MNU_Main[1]), "FSave_prx", "FMenuGeneral"},
    };
    for (const auto& e : entrees) {
        SCOPED_TRACE(e.ecran);
        ASSERT_TRUE(m.isVisible());
        e.ouvre();
        QWidget* w = Fenetre_Visible(e.ecran);
        ASSERT_NE(w, nullptr) << "not opened";
        EXPECT_FALSE(m.isVisible());
        w->close();
        flushDeletions();
        // A screen of a submenu comes back to its subsystem's menu, whose
        // own exit leads to the main menu.
        QWidget* retour = Fenetre_Visible(e.retour);
        ASSERT_NE(retour, nullptr) << e.retour << " is not back";
        // Without this second close the main menu would stay hidden, and the assertion at the top
        // of the next round would stop the test.
        if (retour != &m)
            retour->close();
        EXPECT_TRUE(m.isVisible());
    }

    // Button numbers do not follow the submenu order: MNU_AAPL[1] opens VERELand, but on the menu
    // that screen is button 2 and button 0 opens VERELanc.
    const struct
    {
        QAction* titre;
        const char* menu;
        std::vector<std::pair<int, const char*>> boutons;
    } menus[] = {
        {m.MNU_MV[0],
         "FMVMenu",
         {{0, "FMVParent_BV"}, {1, "FMVParGen"}, {2, "FMVListDiffusion"}, {3, "FMVEtat"}}},
        {m.MNU_AAPL[0],
         "VEREMenu",
         {{0, "VERELanc"}, {1, "VEREList"}, {2, "VERELand"}, {3, "VEREStat"}, {4, "VEREDesc"}}},
        {m.MNU_DAA[0], "FMenuDAA", {{2, "FMVParent_BV"}, {3, "FParAgDAA"}}},
    };
    for (const auto& sm : menus) {
        SCOPED_TRACE(sm.menu);
        sm.titre->trigger();
        QWidget* menu = Fenetre_Visible(sm.menu);
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(m.isVisible());
        for (const auto& [bouton, ecran] : sm.boutons) {
            QToolButton* b = Bouton_Du_Menu(menu, bouton);
            ASSERT_NE(b, nullptr);
            // The subsystem's menu stays loaded between screens, so `menu` remains valid for the
            // next button and for the close after the loop.
            ouvreEtFerme([b] { b->click(); }, ecran, sm.menu);
        }
        menu->close();
        flushDeletions();
        EXPECT_TRUE(m.isVisible());
    }
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_EQ(hooks.programEnds, 0);
}

} // namespace
