/*
 * Checks the main menu, the two About boxes and the registry that opens screens by name. A test
 * fills the Session() fields, asks formInstance for a form, which loads it from those values, and
 * then reads its widgets. Because a loaded form is reused, loops over several cases unload it at
 * the end of each pass. Boxes that block are closed by a callback set up before the call that
 * opens them. Menu is the one fixture; About and Registre are other names for it that only group
 * the tests.
 */
#include "support/SessionFixture.h"

#include <vector>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "menu/FAbout.h"
#include "menu/FMenuGeneral.h"
#include "menu/frm_Apropos.h"
#include "platform/Twips.h"
#include "session/Ecrans.h"
#include "session/FDepart.h"
#include "support/Events.h"
#include "support/TempDir.h"

namespace {

// A screen whose opening read goes as the test says: its Tag tells it.
class Ecran_Essai final : public plat::Form
{
public:
    // Static because the registry creates the form itself: the test has no object to set before
    // Form_Load runs. The value outlives a test, so each user sets or clears it first.
    static inline QString tag;
    // Counts the loads, so a test can tell that opening the screen loaded it once and not again.
    static inline int chargements = 0;

protected:
    void Form_Load() override
    {
        ++chargements;
        Tag = tag;
    }
};

class Menu : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        hooks.throwOnEnd = false;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    void TearDown() override
    {
        unloadAndFlush();
        SessionFixture::TearDown();
    }

    // Loads the menu without showing it; tests that need it on screen call Show themselves. Both
    // values must be set before the instance is asked for.
    FMenuGeneral& menu(int profil, int typeLigne)
    {
        Session().Profil_Acces = profil;
        Session().Type_Ligne = typeLigne;
        return plat::formInstance<FMenuGeneral>()();
    }

    // Runs a button that shows a popup; returns the popup shown, closed.
    static QMenu* clickAndClosePopup(FMenuGeneral& m, int bouton)
    {
        return popupShownBy([&m, bouton] { m.Boutons_Click(bouton); });
    }
};

TEST_F(Menu, ServicesEntriesByProfile)
{
    // Profiles 5, 6 and 7 get the popup with its submenus, profile 2 gets the popup without them,
    // and 0, 3 and 4 get no popup.
    const struct
    {
        int profil;
        bool popup;
        bool submenus;
    } cases[] = {{7, true, true},   {6, true, true},   {5, true, true},  {2, true, false},
                 {0, false, false}, {3, false, false}, {4, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profil);
        FMenuGeneral& m = menu(c.profil, 0);
        EXPECT_EQ(m.MNU_saut[0]->text(), QStringLiteral("&1 - Applications"));
        EXPECT_EQ(m.MNU_saut[1]->text(), QStringLiteral("&2 - Cellules"));
        EXPECT_EQ(m.MNU_saut[3]->text(), QStringLiteral("&4 - Annonce sonores"));
        EXPECT_EQ(m.MNU_saut[4]->text(), QStringLiteral("&5 - Messagerie vocale"));
        EXPECT_EQ(m.MNU_saut[5]->text(), QStringLiteral("&6 - Automate d'appels"));
        EXPECT_EQ(m.MNU_saut[7]->text(), QStringLiteral("&8 - ACD"));
        // The array has gaps at 2 and 6, where the pointer is null, so code that walks it must
        // skip them. The labels keep the numbering: index 3 is "&4" and index 7 is "&8".
        EXPECT_EQ(m.MNU_saut[2], nullptr);
        EXPECT_EQ(m.MNU_saut[6], nullptr);
        // Profiles 0, 3 and 4 go straight to their menu: the voicemail, the
        // campaign and the ACD menus are built.
        EXPECT_TRUE(m.Boutons[0]->isEnabled());
        // Without a popup the click would open a screen, so for those profiles only the enabled
        // button is checked.
        if (c.popup) {
            EXPECT_EQ(clickAndClosePopup(m, 0), m.MNU_Option[1]);
            // An action's visibility is a property of the entry, not of the popup on screen, so it
            // can still be read after the popup has closed.
            for (int i : {4, 5, 7})
                EXPECT_EQ(m.MNU_saut[i]->isVisible(), c.submenus) << i;
            EXPECT_TRUE(m.MNU_saut[0]->isVisible());
        }
        plat::formInstance<FMenuGeneral>().Unload();
    }
}

TEST_F(Menu, SubmenusAndPopupTexts)
{
    FMenuGeneral& m = menu(7, 1);
    // In the voicemail, campaign and ACD submenus entry 0 is a title, so the number shown equals
    // the index: MNU_MV[4] is "&4". The trace and maintenance popups have no title and show the
    // index plus one: MNU_TRACE[4] is "&5".
    EXPECT_EQ(m.MNU_MV[0]->text(), QStringLiteral("** MESSAGERIE VOCALE **"));
    EXPECT_EQ(m.MNU_MV[4]->text(), QStringLiteral("&4 - Statistiques"));
    EXPECT_EQ(m.MNU_AAPL[0]->text(), QStringLiteral("** AUTOMATE D'APPELS **"));
    EXPECT_EQ(m.MNU_AAPL[2]->text(),
              QStringLiteral("&2 - Réactivation d'une campagne d'appels après tri"));
    EXPECT_EQ(m.MNU_DAA[0]->text(), QStringLiteral("** A.C.D. **"));
    EXPECT_EQ(m.MNU_DAA[4]->text(), QStringLiteral("&4 - Fichier des agents ACD"));
    EXPECT_EQ(m.MNU_TRACE[0]->text(), QStringLiteral("&1 - Compteurs"));
    EXPECT_EQ(m.MNU_TRACE[4]->text(), QStringLiteral("&5 - Fichier des Ponts de Conférences"));
    EXPECT_EQ(m.MNU_Main[0]->text(), QStringLiteral("&1 - Lecture du fichier d'événements"));
    EXPECT_EQ(m.MNU_Main[1]->text(), QStringLiteral("&2 - Sauvegarde de la configuration"));
    EXPECT_TRUE(m.MNU_Main[1]->isEnabled()) << "the local save is built";
    EXPECT_EQ(m.Label[6]->text(), QStringLiteral("Version"));
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Menu général"));
    EXPECT_EQ(m.Label1->text(), QStringLiteral("MENU GENERAL"));
    // Every entry is enabled: the logs and the screens alike.
    EXPECT_TRUE(m.MNU_TRACE[1]->isEnabled());
    EXPECT_TRUE(m.MNU_DAA[3]->isEnabled());
    EXPECT_TRUE(m.MNU_TRACE[0]->isEnabled()) << "the counters screen is built";
    EXPECT_TRUE(m.MNU_saut[1]->isEnabled()) << "the cell editor is built";
    EXPECT_TRUE(m.MNU_saut[3]->isEnabled()) << "the announcement editor is built";
    // The object window opens for applications, mailboxes and the ACD
    // parameters, whose general tab is built.
    EXPECT_TRUE(m.MNU_saut[0]->isEnabled());
    EXPECT_TRUE(m.MNU_MV[1]->isEnabled()) << "mailboxes";
    EXPECT_TRUE(m.MNU_DAA[1]->isEnabled()) << "the ACD parameters";
    EXPECT_TRUE(m.Boutons[2]->isEnabled());
    EXPECT_TRUE(m.Boutons[4]->isEnabled());
    EXPECT_TRUE(m.Boutons[3]->isEnabled()) << "the T2 channel screen is built";
    // The popup's index does not follow the button's: button 0 opens MNU_Option[1], button 1 opens
    // [2] and button 5 opens [3].
    EXPECT_EQ(clickAndClosePopup(m, 1), m.MNU_Option[2]);
    EXPECT_EQ(clickAndClosePopup(m, 5), m.MNU_Option[3]);
}

TEST_F(Menu, ConferenceLogOnlyOnT2)
{
    // Only type 1 enables the entry. The menu is unloaded after each pass so that the next type is
    // taken into account at load.
    for (int type : {0, 1, 2, 3}) {
        FMenuGeneral& m = menu(7, type);
        EXPECT_EQ(m.MNU_TRACE[4]->isEnabled(), type == 1) << type;
        plat::formInstance<FMenuGeneral>().Unload();
    }
}

TEST_F(Menu, LanguageFileTranslatesButVersionStays)
{
    // The file must be there before the menu loads. It translates only some texts, and the others
    // keep their French: MNU_saut[1] has no key here and still reads "Cellules". The menu adds the
    // number itself, so "Apps" becomes "&1 - Apps", and M0 of the Trace section lands on entry 1
    // as "&2 - Cell traces".
    dir.write("ihm_lg00.txt", "[FMenuGeneral]\nForm=Main menu\nLabel1(0)=Apps\nLabel(0)=Services\n"
                              "[Trace]\nM0=Cell traces\n");
    FMenuGeneral& m = menu(7, 1);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Main menu"));
    EXPECT_EQ(m.MNU_saut[0]->text(), QStringLiteral("&1 - Apps"));
    EXPECT_EQ(m.MNU_saut[1]->text(), QStringLiteral("&2 - Cellules"));
    EXPECT_EQ(m.Label[0]->text(), QStringLiteral("Services"));
    EXPECT_EQ(m.MNU_TRACE[1]->text(), QStringLiteral("&2 - Cell traces"));
    EXPECT_EQ(m.Label[6]->text(), QStringLiteral("Version"));
}

TEST_F(Menu, ClosingShowsTheStartFormAgain)
{
    for (int marque : {0, 1}) {
        SCOPED_TRACE(marque);
        FDepart& depart = plat::formInstance<FDepart>()();
        // The timer is stopped first, so that finding it active at the end can only mean that
        // closing the menu started it.
        depart.Timer1.stop();
        depart.hide();
        Session().Marque_Oem = static_cast<int16_t>(marque);
        FMenuGeneral& m = menu(7, 1);
        m.Show();
        m.Boutons_Click(8);
        EXPECT_FALSE(plat::formInstance<FMenuGeneral>().loaded());
        EXPECT_TRUE(depart.isVisible());
        // The start form's timer runs again only when Marque_Oem is 0; with 1 the form is shown
        // but its timer stays stopped.
        EXPECT_EQ(depart.Timer1.isActive(), marque == 0);
    }
}

TEST_F(Menu, BackgroundClickFocusesTheBackButtonAndSizeIsClamped)
{
    FMenuGeneral& m = menu(7, 1);
    m.Show();
    // hasFocus is true only in the active window, so the menu is made active before the click.
    QApplication::setActiveWindow(&m);
    QTest::mouseClick(&m, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(m.Boutons[8]->hasFocus());
    const QSize max(plat::twips(9030), plat::twips(5925));
    m.resize(max + QSize(400, 300));
    EXPECT_EQ(m.size(), max);
    m.resize(300, 200);
    EXPECT_EQ(m.size(), QSize(300, 200));
}

TEST_F(Menu, BackgroundFromTheLogoFolderElseTheGradient)
{
    QImage image(50, 40, QImage::Format_RGB32);
    image.fill(QColor(200, 100, 50));
    // A readable picture is used. A file that exists but cannot be read as a picture counts as no
    // file at all, and the gradient is drawn.
    const struct
    {
        const char* fichier;
        bool lisible;
        bool image;
    } cases[] = {
        {nullptr, false, false}, {"CONFIG_F2.BMP", true, true}, {"config_f2.bmp", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fichier ? c.fichier : "none");
        // Each case has a new folder, so the picture saved by one case cannot be found by the
        // next.
        TempDir logos;
        Session().Path_Logo = logos.path();
        if (c.fichier && c.lisible)
            image.save(logos.file(c.fichier), "BMP");
        else if (c.fichier)
            logos.write(c.fichier, "not a picture");
        FMenuGeneral& m = menu(7, 1);
        EXPECT_EQ(m.fond_image(), c.image);
        // The saved picture is a single colour and BMP loses nothing, so the pixel must match
        // exactly. For the gradient only red and green are fixed, at 0, because blue depends on
        // the height or position of the pixel.
        const QColor vu = m.grab().toImage().pixelColor(10, 10);
        if (c.image) {
            EXPECT_EQ(vu, QColor(200, 100, 50));
        } else {
            EXPECT_EQ(vu.red(), 0) << "the gradient is black to blue";
            EXPECT_EQ(vu.green(), 0);
        }
        plat::formInstance<FMenuGeneral>().Unload();
        // Qt holds back deferred deletions until control returns to an event loop, which does not
        // happen between two passes. Sending them here destroys the old form before the next one
        // is loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Menu, AboutBoxOpensOverTheMenuAndUnloads)
{
    FMenuGeneral& m = menu(7, 2);
    m.Show();
    bool shown = false;
    // The callback is set up first because the click below returns only once the box has been
    // closed.
    whenVisible(forme<FAbout>(), [&shown] {
        shown = true;
        plat::formInstance<FAbout>()().SSCommand1_Click();
    });
    m.Boutons_Click(6);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m.isVisible());
    flushDeletions();
    EXPECT_FALSE(plat::formInstance<FAbout>().loaded());
}

// One board as a test describes it: firmware text, access type, protocol value, then three
// resources, each a code with its count.
struct Carte
{
    const char* logiciel;
    int acces;
    int protocoles;
    const char* codes[3];
    const char* infos[3];
};

// Puts a board into the session's columns: the firmware in column 0, then code and count side by
// side, so resource 1 goes to columns 3 and 4. Texts are padded to 8 with blanks, which the screen
// is expected to drop. Longer texts are not cut: "  0.02xyz" keeps its 9 characters.
void metCarte(int i, const Carte& c)
{
    Carte_Serveur& s = Session().Cartes_Serveur[i];
    s.Colonnes[0] = QString::fromLatin1(c.logiciel).leftJustified(8);
    s.Type_Acces = c.acces;
    s.Protocoles = c.protocoles;
    for (int r = 0; r < 3; ++r) {
        s.Colonnes[1 + 2 * r] = QString::fromLatin1(c.codes[r]).leftJustified(8);
        s.Colonnes[2 + 2 * r] = QString::fromLatin1(c.infos[r]).leftJustified(8);
    }
}

using About = Menu;

TEST_F(About, BoardsAsTheLoginDescribedThem)
{
    Session().Type_Ligne = 1;
    Session().Version_Serveur = QStringLiteral("V8.31   ");
    Session().Version_Traitements = QStringLiteral("T8.31b  ");
    Session().Info_Serveur[0] = QStringLiteral("Ligne zéro").leftJustified(64);
    Session().Info_Serveur[3] = QStringLiteral("Ligne trois").leftJustified(64);
    metCarte(0, {"3.12", 0, 4, {"0.01", "1.01", "2.01"}, {"30", "30", "4"}});
    metCarte(1, {"", 1, 16, {"  0.02xyz", "9.99", ""}, {"16", "2", ""}});
    metCarte(2, {"3.10", 1, 3, {"0.03", "", ""}, {"8", "", ""}});
    metCarte(3, {"3.00", 2, 32, {"1.01", "", ""}, {"1", "", ""}});

    // Four boards are described throughout and Nb_Cartes alone decides how many appear. The form
    // has room for four, so 9 must still show 4 and not run past the arrays.
    const struct
    {
        int16_t nb;
        int shown;
    } cases[] = {{2, 2}, {3, 3}, {4, 4}, {9, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nb);
        Session().Nb_Cartes = c.nb;
        FAbout& a = plat::formInstance<FAbout>()();
        for (int i = 0; i < 4; ++i) {
            // The form is never shown here, so isVisible would be false for every label. isHidden
            // tells whether the label itself was hidden.
            EXPECT_EQ(!a.Label5[i]->isHidden(), i < c.shown) << i;
            EXPECT_EQ(!a.Lcvn[6 * i + 5]->isHidden(), i < c.shown) << i;
        }
        EXPECT_EQ(a.Text1->toPlainText(), QStringLiteral("Ligne zéro\nLigne trois\n"));
        EXPECT_EQ(a.Version0[0]->text(), QStringLiteral("V8.31"));
        EXPECT_EQ(a.Label0[0]->text(), QStringLiteral("executable"));
        // Label2 holds three texts per board, firmware, access and protocol, so board i starts at
        // 3 * i. Access 0 reads "TE", 1 reads "NT" and the value 2 of board 3 gives "?" at index
        // 10.
        EXPECT_EQ(a.Label2[0]->text(), QStringLiteral("3.12"));
        EXPECT_EQ(a.Label2[1]->text(), QStringLiteral("TE"));
        EXPECT_EQ(a.Label2[2]->text(), QStringLiteral("ETSI"));
        // Lcvn holds six texts per board, count then name for each resource, so board 1 starts at
        // 6. Its first code, "  0.02xyz", gives the name at index 7, and its unknown "9.99" is
        // shown as it is at index 9.
        EXPECT_EQ(a.Lcvn[0]->text(), QStringLiteral("30"));
        EXPECT_EQ(a.Lcvn[1]->text(), QStringLiteral("PCM"));
        EXPECT_EQ(a.Lcvn[3]->text(), QStringLiteral("DTMF"));
        EXPECT_EQ(a.Lcvn[5]->text(), QStringLiteral("FAX"));
        // No firmware text: no Type, but the network and resources are shown.
        EXPECT_EQ(a.Label2[4]->text(), QString());
        EXPECT_EQ(a.Label2[5]->text(), QStringLiteral("VN6-France"));
        EXPECT_EQ(a.Lcvn[7]->text(), QStringLiteral("ADPCM32"));
        EXPECT_EQ(a.Lcvn[9]->text(), QStringLiteral("9.99"));
        EXPECT_EQ(a.Lcvn[11]->text(), QString());
        if (c.shown >= 3) {
            EXPECT_EQ(a.Label2[7]->text(), QStringLiteral("NT"));
            EXPECT_EQ(a.Label2[8]->text(), QString()) << "two protocol bits name nothing";
        }
        if (c.shown >= 4) {
            EXPECT_EQ(a.Label2[10]->text(), QStringLiteral("?"));
            EXPECT_EQ(a.Label2[11]->text(), QStringLiteral("VN6-Europe"));
        }
        plat::formInstance<FAbout>().Unload();
    }
}

TEST_F(About, NamesOfProtocolsAndResources)
{
    // Only an exact single value has a name. The sum 3 is not split into 1 and 2, and 0 and 64
    // give an empty text too.
    const std::pair<int, const char*> protocoles[] = {
        {1, "VN3"},         {2, "VN4"}, {4, "ETSI"}, {8, "QSIG"}, {16, "VN6-France"},
        {32, "VN6-Europe"}, {0, ""},    {3, ""},     {64, ""}};
    for (const auto& [v, nom] : protocoles)
        EXPECT_EQ(Nom_Protocole(v), QString::fromLatin1(nom)) << v;
    EXPECT_EQ(Nom_Ressource(QStringLiteral("0.03")), QStringLiteral("ADPCM16"));
    // Leading blanks are dropped and only the next four characters count, so "0.02" is what is
    // looked up. A code without a name comes back as those four characters: "7.12345" gives
    // "7.12".
    EXPECT_EQ(Nom_Ressource(QStringLiteral("   0.02abc")), QStringLiteral("ADPCM32"));
    EXPECT_EQ(Nom_Ressource(QStringLiteral("7.12345")), QStringLiteral("7.12"));
    EXPECT_EQ(Nom_Ressource(QString()), QString());
}

TEST_F(About, OtherServersShowNoBoards)
{
    // Boards are filled in on purpose: with line type 2 their panel stays hidden even though
    // Nb_Cartes is 3.
    Session().Type_Ligne = 2;
    Session().Nb_Cartes = 3;
    metCarte(0, {"3.12", 0, 4, {"0.01", "", ""}, {"30", "", ""}});
    FAbout& a = plat::formInstance<FAbout>()();
    EXPECT_TRUE(a.Panneau_T2->isHidden());
    EXPECT_TRUE(a.Text1->toPlainText().isEmpty());
    EXPECT_FALSE(a.Panneau_Systeme->isHidden());
}

TEST_F(About, PrintsOnlyWhenThePrinterDialogIsConfirmed)
{
    Session().Type_Ligne = 1;
    Session().Nb_Cartes = 2;
    FAbout& a = plat::formInstance<FAbout>()();
    // The output goes to a file, so whether anything was printed can be told from the file's
    // existence.
    hooks.printToPdf = dir.file("about.pdf");
    hooks.printAccepted = false;
    a.SSCommand2_Click();
    EXPECT_EQ(hooks.printDialogs, 1);
    EXPECT_FALSE(QFile::exists(dir.file("about.pdf")));

    hooks.printAccepted = true;
    a.SSCommand2_Click();
    const QByteArray pdf = dir.read("about.pdf");
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // The character after "/Page" is part of the search, so the "/Type /Pages" node of the page
    // tree is not counted. The result must be one page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
              1);
}

TEST_F(About, ProgramAboutBox)
{
    frm_Apropos& a = plat::formInstance<frm_Apropos>()();
    EXPECT_EQ(a.lbl_NomApplication->text(), QStringLiteral("Configuration"));
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Configuration"));
    EXPECT_EQ(a.lbl_Version->text(), QStringLiteral("Version %1.%2.%3")
                                         .arg(VS_VERSION_MAJOR)
                                         .arg(VS_VERSION_MINOR)
                                         .arg(VS_VERSION_PATCH));
    EXPECT_TRUE(a.lbl_Avertissement->text().isEmpty());
    EXPECT_FALSE(a.Picture1->pixmap().isNull());
    a.Show();
    QApplication::setActiveWindow(&a);
    a.cmd_Ok->setFocus();
    // Escape is sent to the OK button, which has the focus, and must close and unload the box.
    QTest::keyClick(a.cmd_Ok, Qt::Key_Escape);
    EXPECT_FALSE(plat::formInstance<frm_Apropos>().loaded());

    dir.write("ihm_lg00.txt",
              "[ABOUT]\nConfig_version=Édition 2026\nAvertissement=Usage interne\n");
    // The box was unloaded above, so this loads a new one that reads the language file just
    // written. The first reference must not be used from here on. Config_version replaces the
    // whole version text, not just its number.
    frm_Apropos& b = plat::formInstance<frm_Apropos>()();
    EXPECT_EQ(b.lbl_Version->text(), QStringLiteral("Édition 2026"));
    EXPECT_EQ(b.lbl_Avertissement->text(), QStringLiteral("Usage interne"));
}

using Registre = Menu;

TEST_F(Registre, AnUnknownNameOpensNothingAndLeavesTheMenu)
{
    FMenuGeneral& m = menu(7, 1);
    m.Show();
    const QString inconnu = QStringLiteral("FInconnu");
    // Each way into the registry is tried with the unknown name. None may fail harder than by
    // returning false or null, and the menu must not be hidden before the screen is known to
    // exist.
    EXPECT_FALSE(Ecran_Disponible(inconnu));
    EXPECT_EQ(Charge_Ecran(inconnu), nullptr);
    EXPECT_FALSE(Ouvre_Ecran(&m, inconnu));
    Montre_Ecran(inconnu);
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(Ecrans_Enregistres().contains(inconnu));
}

TEST_F(Registre, AScreenWhoseReadWasRefusedIsUnloadedAndTheMenuStays)
{
    Enregistre_Ecran<Ecran_Essai>(QStringLiteral("Ecran_Essai"));
    // Only the tag "7" makes the opening fail; another value such as "6", or an empty tag, lets
    // the screen open.
    const struct
    {
        const char* tag;
        bool ouvert;
    } cases[] = {{"7", false}, {"6", true}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        FMenuGeneral& m = menu(7, 1);
        m.Show();
        Ecran_Essai::tag = QString::fromLatin1(c.tag);
        Ecran_Essai::chargements = 0;
        // The hourglass is put up beforehand, to check that Ouvre_Ecran takes it down whether the
        // screen opens or not.
        plat::setHourglass(true);
        EXPECT_EQ(Ouvre_Ecran(&m, QStringLiteral("Ecran_Essai")), c.ouvert);
        EXPECT_EQ(Ecran_Essai::chargements, 1);
        EXPECT_EQ(plat::formInstance<Ecran_Essai>().loaded(), c.ouvert);
        // Asking for the instance would load a screen that has just been unloaded, so its
        // visibility is checked only when it opened.
        if (c.ouvert) {
            EXPECT_TRUE(plat::formInstance<Ecran_Essai>()().isVisible());
        }
        EXPECT_EQ(m.isVisible(), !c.ouvert);
        EXPECT_FALSE(plat::hourglass());
        plat::formInstance<Ecran_Essai>().Unload();
        plat::formInstance<FMenuGeneral>().Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Every screen a menu, the object window or start-up opens by name is
// registered: the menus grey nothing for want of a screen, so a name missing
// here would be an entry that opens nothing.
TEST_F(Registre, EveryScreenThatIsOpenedByNameIsRegistered)
{
    // Names are grouped by what opens them and may appear in several groups, so a failure tells
    // which menu has the dead entry.
    const struct
    {
        const char* ouvreur;
        std::vector<const char*> ecrans;
    } cases[] = {
        {"main menu buttons",
         {"FMVMenu", "VEREMenu", "FMenuDAA", "FParGeneral", "FParLine", "FParvt2", "FPv_csta",
          "FMiseHeure", "F_PLX"}},
        {"services popup", {"FMVParent_BV", "FCellule", "FmAnnonce"}},
        {"voicemail submenu and FMVMenu",
         {"FMVMenu", "FMVParent_BV", "FMVParGen", "FMVListDiffusion", "FMVEtat"}},
        {"campaign submenu and VEREMenu",
         {"VEREMenu", "VERELand", "VERELanc", "VEREDesc", "VEREList", "VEREStat"}},
        {"ACD submenu and FMenuDAA",
         {"FMenuDAA", "FMVParent_BV", "FParAgDAA", "FPv_csta", "frm_Apropos"}},
        {"observation and maintenance popups", {"Fcompteur", "FSave_prx"}},
        {"object window pages",
         {"FMV_BV", "FMV_Renvoi", "FMV_Transfert", "FMV_Annonce", "FMV_Exploit", "FMV_BV20",
          "FAppli", "FparGenDAA", "FParGrDAA", "FparQDAA", "FparMdaa"}},
        {"start-up and the menus' return", {"FDepart", "FMenuGeneral", "FMenuDAA", "F_PLX"}},
    };
    const QStringList enregistres = Ecrans_Enregistres();
    for (const auto& c : cases) {
        // The comparison is case-sensitive, so spellings such as "FparGenDAA" and "FParGrDAA" must
        // match the registered names exactly. No screen is loaded by this check.
        for (const char* nom : c.ecrans)
            EXPECT_TRUE(enregistres.contains(QString::fromLatin1(nom))) << c.ouvreur << ": " << nom;
    }
}

TEST_F(Registre, AModalScreenIsUnloadedWhenItReturnsAndTheMenuComesBack)
{
    Enregistre_Ecran<Ecran_Essai>(QStringLiteral("Ecran_Essai"));
    // The tag is static and may still hold the refusing value from another test.
    Ecran_Essai::tag.clear();
    FMenuGeneral& m = menu(7, 1);
    m.Show();
    bool menuCache = false;
    // Hiding the screen ends the modal call. The callback does not unload it, so finding it
    // unloaded afterwards shows that Ouvre_Ecran did so.
    whenVisible(forme<Ecran_Essai>(), [&] {
        menuCache = !m.isVisible();
        plat::formInstance<Ecran_Essai>()().Hide();
    });
    EXPECT_TRUE(Ouvre_Ecran(&m, QStringLiteral("Ecran_Essai"), Affichage::Modal));
    EXPECT_TRUE(menuCache);
    EXPECT_FALSE(plat::formInstance<Ecran_Essai>().loaded());
    EXPECT_TRUE(m.isVisible());
}

TEST_F(Registre, ClosingAScreenShowsTheMenuItNames)
{
    Session().Profil_Acces = 7;
    // Asking loaded() does not load the form, unlike asking for the instance, so this confirms the
    // starting point without changing it.
    EXPECT_FALSE(plat::formInstance<FMenuGeneral>().loaded());
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
    ASSERT_TRUE(plat::formInstance<FMenuGeneral>().loaded()) << "a menu not loaded is loaded";
    FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
    EXPECT_TRUE(m.isVisible());
    m.hide();
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
    // The same address shows that the hidden form was brought back and not replaced by a new one.
    EXPECT_EQ(&plat::formInstance<FMenuGeneral>()(), &m) << "a loaded menu is shown again";
    EXPECT_TRUE(m.isVisible());

    // The start form is shown again only when it is loaded: loading it would
    // ask for the access code.
    Montre_Ecran(QStringLiteral("FDepart"));
    EXPECT_FALSE(plat::formInstance<FDepart>().loaded());
}

} // namespace
