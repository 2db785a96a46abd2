// The announcement editor hands the recording of announcement 12 to a stand-in
// prompt editor against vsemu's demo server: the file fetched by FTP, the
// editor's exact arguments, the session held around the run, the file sent
// back only when the editor wrote it, and each failure said.

#include "support/ConsoleFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "applications/FmAnnonce.h"
#include "menu/FMenuGeneral.h"
#include "protocol/Requetes.h"
#include "session/Session.h"
#include "session/Transferts.h"

namespace {

constexpr int Modification = 3;
const QString Chemin = QStringLiteral("prx/0/00012.prx");
const QByteArray Voix = "voix de 12";
const QByteArray Voix_Refaite = "voix de 12, refaite";
const QDateTime Date_Ancienne(QDate(2020, 1, 2), QTime(3, 4, 5));

class EditeurVocalE2E : public ConsoleFixture
{
protected:
    // The stand-in editor: it records its arguments, one a line, and writes
    // the file it opens when `enregistre`. `entete` is its first line.
    void editeur(bool enregistre, const QByteArray& entete = "#!/bin/sh")
    {
        QDir().mkpath(dir.file("editeur"));
        QByteArray script = entete + "\nprintf '%s\\n' \"$@\" > \"" +
                            dir.file("arguments").toUtf8() + "\"\nsleep 0.3\n";
        if (enregistre) {
            script += "for a in \"$@\"; do case \"$a\" in /OPEN:*) printf '%s' '" + Voix_Refaite +
                      "' > \"${a#/OPEN:}\";; esac; done\n";
        }
        dir.write("editeur/wavorn", script);
        QFile::setPermissions(dir.file("editeur/wavorn"), QFile::ReadOwner | QFile::ExeOwner);
        dir.write("config.ini", "[CONFIG]\nWavorn=" + dir.file("editeur").toUtf8() + "\n");
    }

    // The voice file where the read answer says it is, last changed long ago.
    void fichierServeur()
    {
        const QString plein = emu->ftpRoot() + u'/' + Chemin;
        QDir().mkpath(QFileInfo(plein).absolutePath());
        QFile f(plein);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Voix);
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(Date_Ancienne, QFileDevice::FileModificationTime));
    }
    QByteArray contenuServeur() const
    {
        QFile f(emu->ftpRoot() + u'/' + Chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
    }

    // The editor opened from the main menu, announcement 12 read in French.
    FmAnnonce& ouvre()
    {
        Session().Langue = 3;
        connecte(QStringLiteral("7777"));
        compteFtp();
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        m.Show();
        m.MNU_saut_Click(3);
        FmAnnonce& f = plat::formInstance<FmAnnonce>()();
        f.StatusBar1_PanelClick(Modification);
        f.List_Msg->setCurrentIndex(0);
        f.Nu_Msg->setText(QStringLiteral("12"));
        f.Champ_Entree(f.Nu_Msg);
        EXPECT_EQ(f.Path_Msg, Chemin);
        EXPECT_TRUE(f.Bouton_edit->isEnabled());
        return f;
    }

    // Clicks the editor button; true when the window was minimised meanwhile.
    bool clique(FmAnnonce& f)
    {
        bool minimise = false;
        QTimer sonde;
        sonde.setInterval(10);
        QObject::connect(&sonde, &QTimer::timeout, [&] { minimise = minimise || f.isMinimized(); });
        sonde.start();
        f.Bouton_edit->click();
        sonde.stop();
        return minimise;
    }

    // The (Index_Debut, Nb_Max) of each request 309 the server took.
    std::vector<std::pair<int32_t, int32_t>> maintiens() const
    {
        std::vector<std::pair<int32_t, int32_t>> m;
        for (const Bloc_Entete& e : journal(Req_Maintien_Session))
            m.emplace_back(e.Index_Debut, e.Nb_Max);
        return m;
    }

    QString local() const { return dir.file("temp/00012.prx"); }

    using Paires = std::vector<std::pair<int32_t, int32_t>>;
};

TEST_F(EditeurVocalE2E, TheFileGoesBackOnlyWhenTheEditorWroteIt)
{
    const struct
    {
        const char* cas;
        bool enregistre;
    } cas[] = {{"the editor saves", true}, {"the editor does not save", false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        unloadAndFlush();
        ASSERT_NO_FATAL_FAILURE(startDemo());
        QFile::remove(dir.file("arguments"));
        editeur(c.enregistre);
        ASSERT_NO_FATAL_FAILURE(fichierServeur());
        FmAnnonce& f = ouvre();
        const size_t lectures = journal(Req_Lect_Objet).size();

        EXPECT_TRUE(clique(f)) << "minimised while the editor runs";
        EXPECT_FALSE(f.isMinimized());
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(hooks.shown.empty()) << hooks.shown[0].text.toStdString();

        EXPECT_EQ(dir.read("arguments"), "/LANG:3\n/TYPE:3\n/OPEN:" + local().toUtf8() + "\n");
        EXPECT_EQ(maintiens(), (Paires{{0, 0}, {1, 0}}));
        if (c.enregistre) {
            EXPECT_EQ(contenuServeur(), Voix_Refaite);
        } else {
            // No upload at all: not even the same bytes again.
            EXPECT_EQ(contenuServeur(), Voix);
            EXPECT_EQ(QFileInfo(emu->ftpRoot() + u'/' + Chemin).lastModified(), Date_Ancienne);
        }
        // The copy stays in the working folder.
        EXPECT_EQ(dir.read("temp/00012.prx"), c.enregistre ? Voix_Refaite : Voix);

        // The announcement read again, and shown.
        const auto lues = journal(Req_Lect_Objet);
        ASSERT_EQ(lues.size(), lectures + 1);
        EXPECT_EQ(lues.back().Ident_Objet, 12);
        EXPECT_EQ(lues.back().Langue_Objet, 0);
        EXPECT_TRUE(f.cadre->isVisible());
        EXPECT_TRUE(f.Bouton_edit->isEnabled());
    }
}

// The voice file's path is the server's: a file name holding a blank or a
// character the console would never give a file is fetched into the working
// folder under that name, edited and sent back; a name that would leave the
// working folder is refused before anything is fetched.
TEST_F(EditeurVocalE2E, APromptWhoseServerPathHoldsABlankOpensInTheEditor)
{
    const struct
    {
        const char* chemin;
        const char* local;
    } cas[] = {{"prx/0/mon annonce.prx", "mon annonce.prx"},
               {"prx/0/Łista*1.prx", "Łista*1.prx"},
               {"prx/0/..", nullptr},
               {"prx\\..\\x.prx", nullptr}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.chemin);
        unloadAndFlush();
        ASSERT_NO_FATAL_FAILURE(startDemo());
        QFile::remove(dir.file("arguments"));
        editeur(true);
        FmAnnonce& f = ouvre();
        // The path a server's record of announcement 12 gives.
        const QString chemin = QString::fromUtf8(c.chemin);
        f.Path_Msg = chemin;
        const QString plein = emu->ftpRoot() + u'/' + chemin;
        if (c.local) {
            QDir().mkpath(QFileInfo(plein).absolutePath());
            QFile fichier(plein);
            ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
            fichier.write(Voix);
        }
        hooks.shown.clear();
        clique(f);
        if (!c.local) {
            ASSERT_EQ(hooks.shown.size(), 1u);
            EXPECT_EQ(
                hooks.shown[0].text,
                QStringLiteral("Le fichier de l'annonce sur le serveur n'a pas un nom valable : ") +
                    chemin);
            EXPECT_FALSE(QFile::exists(dir.file("arguments")));
            EXPECT_TRUE(maintiens().empty());
            continue;
        }
        EXPECT_TRUE(hooks.shown.empty()) << hooks.shown[0].text.toStdString();
        const QString local = dir.file(QStringLiteral("temp/") + QString::fromUtf8(c.local));
        EXPECT_EQ(dir.read("arguments"), "/LANG:3\n/TYPE:3\n/OPEN:" + local.toUtf8() + "\n");
        EXPECT_EQ(maintiens(), (Paires{{0, 0}, {1, 0}}));
        QFile fichier(plein);
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        EXPECT_EQ(fichier.readAll(), Voix_Refaite) << "sent back under its own path";
    }
}

TEST_F(EditeurVocalE2E, ARefusedUploadIsSaidAndTheEditedCopyKept)
{
    ASSERT_NO_FATAL_FAILURE(
        startEmulator(QStringLiteral("demo"), {QStringLiteral("ftp-refuse-put:00012.prx")}));
    editeur(true);
    ASSERT_NO_FATAL_FAILURE(fichierServeur());
    FmAnnonce& f = ouvre();
    clique(f);
    EXPECT_EQ(maintiens(), (Paires{{0, 0}, {1, 0}}));
    EXPECT_EQ(contenuServeur(), Voix);
    EXPECT_EQ(dir.read("temp/00012.prx"), Voix_Refaite);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Erreur FTP"));
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    EXPECT_EQ(hooks.shown[0].text,
              QStringLiteral("Le fichier prx/0/00012.prx n'a pas pu être renvoyé au serveur ; la "
                             "version modifiée reste dans ") +
                  local() +
                  QStringLiteral(".\nLe serveur a refusé d'enregistrer le fichier. (réponse du "
                                 "serveur : 550)"))
        << hooks.shown[0].text.toStdString();
    EXPECT_FALSE(f.isMinimized());
}

TEST_F(EditeurVocalE2E, AFileTheServerDoesNotHaveStartsNoEditor)
{
    editeur(true);
    // The folder is there, the file is not.
    const QString plein = emu->ftpRoot() + u'/' + Chemin;
    QDir().mkpath(QFileInfo(plein).absolutePath());
    QFile::remove(plein);
    FmAnnonce& f = ouvre();
    clique(f);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text,
              QStringLiteral("Le fichier prx/0/00012.prx n'a pas pu être lu sur le serveur.\n"
                             "Le serveur n'a pas ce fichier. (réponse du serveur : 550)"));
    EXPECT_FALSE(QFile::exists(dir.file("arguments")));
    EXPECT_TRUE(maintiens().empty());
    EXPECT_EQ(contenuServeur(), QByteArray("(absent)"));
}

TEST_F(EditeurVocalE2E, AnEditorThatCannotStartEndsTheHandOverSilently)
{
    // Present and executable, but its interpreter is not.
    editeur(true, "#!/nonexistent/interpreter");
    ASSERT_NO_FATAL_FAILURE(fichierServeur());
    FmAnnonce& f = ouvre();
    ASSERT_TRUE(f.Editeur_Present);
    EXPECT_FALSE(clique(f));
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_TRUE(maintiens().empty());
    EXPECT_EQ(contenuServeur(), Voix);
    EXPECT_EQ(dir.read("temp/00012.prx"), Voix) << "the fetched file stays";
}

} // namespace
