// The prompt editor's button on the announcement editor against a scripted
// server: where the program is looked for, when the button shows and acts,
// and what stops a hand-over before anything is fetched or started.

#include "support/ScriptedSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include "applications/FmAnnonce.h"
#include "platform/Profile.h"
#include "protocol/Annonce.h"
#include "protocol/ParGeneraux.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

namespace {

// Panels of the status bar.
constexpr int Creation = 2;
constexpr int Modification = 3;
constexpr int Effacement = 4;

// Fixture for the announcement form with an editor program on disk. The form looks for the program
// while it opens, so a test calls installeEditeur before ouvre; numero then makes the form read an
// announcement from the scripted server.
class EditeurVocal : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Session().Langue = 0;
        Session().Type_Ligne = 0;
        // Announcement 12 of the default language, and no other.
        server.on(Req_Lect_Par_Generaux, [](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Lg_Data = Wr_Par_generaux(Par_generaux{}, a);
        });
        // The handler captures the fixture and takes chemin at each request, so a test can change
        // the path between two reads without registering the handler again.
        server.on(Req_Lect_Objet, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            // Any number but 12 is refused as not found, which gives the tests a number in range,
            // 40, whose read fails.
            if (req.Entete.Ident_Objet != 12) {
                a.Entete.Statut = 1;
                a.Entete.code_err = Err_Introuvable;
                return;
            }
            Annonce annonce{};
            annonce.Jour = 5;
            annonce.Mois = 3;
            annonce.Annee = 2025;
            Wr_Annonce(annonce, a);
            // The path fills a fixed field of 64 characters and is padded with blanks, which the
            // form has to strip before using it.
            conv_string_t7300(chemin.leftJustified(64), 64, a.Data + Offset_Chemin_Annonce);
            // The length runs to the end of the path field, so that the path counts as part of the
            // data received.
            a.Entete.Lg_Data = Offset_Chemin_Annonce + Largeur_Chemin_Annonce;
        });
    }

    // The program in its own folder, named in config.ini.
    void installeEditeur(QFile::Permissions droits = QFile::ReadOwner | QFile::ExeOwner)
    {
        QDir().mkpath(dir.file("editeur"));
        dir.write("editeur/wavorn", "#!/bin/sh\nexit 0\n");
        // The rights are set after the write because the default ones leave the owner no right to
        // write the file.
        QFile::setPermissions(dir.file("editeur/wavorn"), droits);
        // The key names the folder, not the program: the form adds "/wavorn" to it.
        dir.write("config.ini", "[CONFIG]\nWavorn=" + dir.file("editeur").toUtf8() + "\n");
    }

    FmAnnonce& ouvre()
    {
        FmAnnonce& f = plat::formInstance<FmAnnonce>()();
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    // Calls the field's handler directly instead of sending keys. The tests look at the button
    // right afterwards, so the read must be finished when Champ_Entree returns.
    static void numero(FmAnnonce& f, const QString& texte)
    {
        f.Nu_Msg->setText(texte);
        f.Champ_Entree(f.Nu_Msg);
    }

    // Counts over the whole log, including what the opening and earlier reads sent; to check a
    // single action, compare the count before and after it.
    size_t recues(int32_t code) const
    {
        size_t n = 0;
        for (const Bloc_Echange& b : server.received())
            n += b.Entete.Code_Requete == code ? 1 : 0;
        return n;
    }

    QString chemin = QStringLiteral("prx/0/00012.prx");
};

TEST_F(EditeurVocal, WithoutTheKeyTheCurrentFolderIsWrittenAndLookedIn)
{
    // The form will look in the current folder, where a program of that name could be taken for
    // the editor and upset the checks below.
    ASSERT_FALSE(QFile::exists(QStringLiteral("wavorn"))) << "the test's current folder";
    FmAnnonce& f = ouvre();
    // The value is read back with an empty default, so the "." can come only from the file that
    // the opening wrote.
    EXPECT_EQ(profile::readString(Session().Fich_Config, QStringLiteral("CONFIG"),
                                  QStringLiteral("Wavorn"), QString(), 200),
              QStringLiteral("."));
    EXPECT_EQ(f.Chemin_Wavorn, QStringLiteral("./wavorn"));
    EXPECT_FALSE(f.Editeur_Present);
    f.StatusBar1_PanelClick(Modification);
    numero(f, QStringLiteral("12"));
    // With the frame on screen, the hidden button below is hidden in its own right and not because
    // of a hidden parent.
    EXPECT_TRUE(f.cadre->isVisible());
    EXPECT_FALSE(f.Bouton_edit->isVisible());
}

TEST_F(EditeurVocal, AProgramThatCannotRunIsNoEditor)
{
    // The file is there and readable but has no execute right: the path is still built, and the
    // presence test has to fail on the right alone.
    installeEditeur(QFile::ReadOwner | QFile::WriteOwner);
    FmAnnonce& f = ouvre();
    EXPECT_EQ(f.Chemin_Wavorn, dir.file("editeur/wavorn"));
    EXPECT_FALSE(f.Editeur_Present);
    f.StatusBar1_PanelClick(Modification);
    EXPECT_FALSE(f.Bouton_edit->isVisible());
}

TEST_F(EditeurVocal, TheButtonActsOnlyOnTheAnnouncementRead)
{
    installeEditeur();
    FmAnnonce& f = ouvre();
    EXPECT_TRUE(f.Editeur_Present);
    EXPECT_EQ(f.Bouton_edit->text(), QStringLiteral("&Editer"));
    // isVisibleTo asks for the button's own state within its frame, whether or not the frame
    // itself is on screen yet.
    EXPECT_TRUE(f.Bouton_edit->isVisibleTo(f.Cadre_ent));
    EXPECT_FALSE(f.Bouton_edit->isEnabled());

    f.StatusBar1_PanelClick(Modification);
    EXPECT_TRUE(f.Bouton_edit->isVisible());
    EXPECT_FALSE(f.Bouton_edit->isEnabled());

    // Each step, then whether the button can act.
    const struct
    {
        const char* etape;
        std::function<void()> action;
        bool actif;
    } etapes[] = {
        {"a read", [&] { numero(f, QStringLiteral("12")); }, true},
        {"a read refused", [&] { numero(f, QStringLiteral("40")); }, false},
        {"a read again", [&] { numero(f, QStringLiteral("12")); }, true},
        {"a number out of range", [&] { numero(f, QStringLiteral("65536")); }, false},
        {"a read", [&] { numero(f, QStringLiteral("12")); }, true},
        {"Cancel", [&] { f.Bouton_Click(2); }, false},
        {"a read", [&] { numero(f, QStringLiteral("12")); }, true},
        {"OK", [&] { f.Bouton_Click(0); }, false},
        {"a read", [&] { numero(f, QStringLiteral("12")); }, true},
        {"Apply", [&] { f.Bouton_Click(1); }, true},
    };
    // The steps share one form and run in order, each from the state the last one left. Number 12
    // is read again before each step that should disable the button, so that a false result comes
    // from that step.
    for (const auto& e : etapes) {
        SCOPED_TRACE(e.etape);
        e.action();
        EXPECT_TRUE(f.Bouton_edit->isVisible());
        EXPECT_EQ(f.Bouton_edit->isEnabled(), e.actif);
    }

    // Hidden in the other modes, back with the modification.
    f.StatusBar1_PanelClick(Effacement);
    EXPECT_FALSE(f.Bouton_edit->isVisible());
    f.StatusBar1_PanelClick(Modification);
    EXPECT_TRUE(f.Bouton_edit->isVisible());
    EXPECT_TRUE(f.Bouton_edit->isEnabled()) << "the number and its read are kept";
    f.StatusBar1_PanelClick(Creation);
    EXPECT_FALSE(f.Bouton_edit->isVisible());
    // Changing mode alone kept number 12 and its read. Entering 40 in creation mode replaces them,
    // so the return to modification finds nothing the button could act on.
    numero(f, QStringLiteral("40"));
    f.StatusBar1_PanelClick(Modification);
    EXPECT_TRUE(f.Bouton_edit->isVisible());
    EXPECT_FALSE(f.Bouton_edit->isEnabled()) << "the number of the creation is gone";
}

TEST_F(EditeurVocal, AProgramGoneSinceTheOpeningIsSaidAndNothingIsSent)
{
    installeEditeur();
    FmAnnonce& f = ouvre();
    f.StatusBar1_PanelClick(Modification);
    numero(f, QStringLiteral("12"));
    // click() does nothing on a disabled button, so without this check the test could fail further
    // down for the wrong reason.
    ASSERT_TRUE(f.Bouton_edit->isEnabled());
    // Presence was settled at the opening and the button stays enabled, so the loss can be noticed
    // only when the click looks for the program again.
    ASSERT_TRUE(QFile::remove(dir.file("editeur/wavorn")));
    const size_t lectures = recues(Req_Lect_Objet);

    f.Bouton_edit->click();
    EXPECT_EQ(hooks.beeps, 1);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("Software \"WAVORN\" is not loaded"));
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("INFO"));
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    EXPECT_EQ(recues(Req_Maintien_Session), 0u);
    EXPECT_FALSE(f.isMinimized());
    // The click reads the announcement again all the same.
    EXPECT_EQ(recues(Req_Lect_Objet), lectures + 1);
}

TEST_F(EditeurVocal, AFileNameThatIsNotPlainIsRefusedBeforeAnyTransfer)
{
    installeEditeur();
    Session().Path_Temp = dir.file("temp");
    // Cut at the last slash, these give "..", an empty name, an empty path, and a name that still
    // holds backslashes because they do not separate folders here.
    const char* chemins[] = {"prx/0/..", "prx/0/", "", "prx\\0\\00012.prx"};
    for (const char* c : chemins) {
        SCOPED_TRACE(c);
        chemin = QString::fromLatin1(c);
        hooks.shown.clear();
        FmAnnonce& f = ouvre();
        f.StatusBar1_PanelClick(Modification);
        numero(f, QStringLiteral("12"));
        ASSERT_TRUE(f.Bouton_edit->isEnabled());
        // Called directly rather than through the button, so the refusal of the name is checked on
        // the hand-over itself.
        f.ExecuteAndWaitWavorn();
        ASSERT_EQ(hooks.shown.size(), 1u);
        // The message quotes the path without the padding of its 64-character field; for the empty
        // path it ends right after the colon and blank.
        EXPECT_EQ(
            hooks.shown[0].text,
            QStringLiteral("Le fichier de l'annonce sur le serveur n'a pas un nom valable : ") +
                chemin);
        EXPECT_EQ(recues(Req_Maintien_Session), 0u);
        EXPECT_FALSE(QFile::exists(dir.file("temp"))) << "nothing was fetched";
        // The next pass needs a fresh form, with no announcement left from this one.
        plat::formInstance<FmAnnonce>().Unload();
        QCoreApplication::processEvents();
    }
}

} // namespace
