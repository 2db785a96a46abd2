/*
 * Checks start-up: command-line switches, the reading and completing of config.ini, and what
 * follows from them for the session, the start mode, the language and the working folder. Most
 * tests write a config.ini in the test's folder, call Lit_Demarrage, then compare Session() and
 * the messages the hooks recorded. Choix_Mode is called after Lit_Demarrage, because its decision
 * depends on the settings as well as on the command line. Several loops call SetUp() again for
 * each case, so that one case's session does not carry over into the next.
 */
#include "support/SessionFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/DossierPrive.h"
#include "platform/Interaction.h"
#include "platform/Profile.h"

#include "session/Demarrage.h"
#include "session/Textes.h"
#include "session/Transferts.h"

namespace {

// The switch is searched for anywhere in the line, even inside a word, and its first occurrence
// counts. An absent switch gives nullopt, while one followed at once by a blank gives an empty
// string; callers can tell the two apart.
TEST(Switches, AreFoundCaseSensitivelyUpToTheNextBlank)
{
    const struct
    {
        // The final blank is what ends the value of the last switch.
        const char* line; // the command line with its appended blank
        const char* sw;
        std::optional<QString> value;
    } cases[] = {
        {"/ADDR:10.0.0.1 /PORT:32001 ", "/ADDR:", "10.0.0.1"},
        {"/ADDR:10.0.0.1 /PORT:32001 ", "/PORT:", "32001"},
        {"/ADDR: /PORT:1 ", "/ADDR:", ""},
        {"/PORT:1 ", "/ADDR:", std::nullopt},
        {"/addr:host ", "/ADDR:", std::nullopt},
        {"/USER:a /USER:b ", "/USER:", "a"},
        {"/XPLX ", "/XPLX", ""},
        {"x/PASS:secret ", "/PASS:", "secret"},
        {"/LANG:3 ", "/LANG:", "3"},
        {"/quorvel ", "/quorvel", ""},
        {"/QUORVEL ", "/quorvel", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cherche_Switch(c.line, c.sw), c.value) << c.line << " " << c.sw;
}

using Demarrage = SessionFixture;

// Starts twice on the same folder. The first start creates config.ini and the second reads it
// back, so the content compared below also shows that a second start adds or changes nothing.
TEST_F(Demarrage, FirstRunCreatesConfigWithTheWrittenBackKeysAndRefusesTheFtpAccount)
{
    ASSERT_FALSE(QFile::exists(dir.file("config.ini")));
    EXPECT_THROW(Lit_Demarrage(""), plat::ProgramEnded);
    // Ending the program throws by default in these tests. With that turned off, the call returns
    // and its false result can be checked.
    hooks.throwOnEnd = false;
    hooks.programEnds = 0;
    EXPECT_FALSE(Lit_Demarrage(""));
    EXPECT_EQ(hooks.programEnds, 1);

    // The keys and their order after both starts. Path and Path_temp depend on the account running
    // the test, so they are rebuilt here from the home folder, the temporary folder and the user
    // id.
    const QByteArray expected = "[NET]\n"
                                "Recv_timeout=30\n"
                                "Server_name=\n"
                                "Server_port=32000\n"
                                "Server_pftp=30021\n"
                                "[CONFIG]\n"
                                "Tempo_load=0\n"
                                "Path=" +
                                QDir::homePath().toUtf8() +
                                "/prx\n"
                                "Path_logo=.\n"
                                "Path_temp=" +
                                QDir::tempPath().toUtf8() + "/vsconsole-" +
                                QByteArray::number(getuid()) + "\n";
    EXPECT_EQ(dir.read("config.ini"), expected);

    // One message per start. The created file has the default FTP port 30021, which is refused
    // when the command line has no /USER: switch.
    ASSERT_EQ(hooks.shown.size(), 2u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("Accès refusé par le FTP"));
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Configuration"));
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    EXPECT_EQ(hooks.beeps, 2);
}

struct ModeCase
{
    const char* name;
    QByteArray config;
    const char* commandLine;
    Choix_Demarrage::Mode mode;
    // This flag and the next are not compared in the statistics mode, so the false values in its
    // rows carry no meaning.
    bool connexion;
    bool connexionOk;
    // The Server_User and Server_Pass expected in the session; the file's Server_user and
    // Server_pass come first when they are set.
    const char* user;
    const char* pass;
};

// Without What_Addr a connection is required and starts as accepted. What_Addr 0 with a server
// name requires none; What_Addr 2 requires one that is not yet accepted. With What_Addr 0, an
// empty server name, /ADDR: even without a value, or /XPLX has the same effect as What_Addr 2.
TEST_F(Demarrage, ModeDecision)
{
    using M = Choix_Demarrage::Mode;
    // Port 21 avoids the refusal that the default port brings without /USER:. The text ends inside
    // [CONFIG], so a case can simply append its What_Addr line.
    const QByteArray port21 = "[NET]\nServer_pftp=21\nServer_name=srv\n[CONFIG]\n";
    const ModeCase cases[] = {
        {"port 21, What_Addr absent", port21, "", M::Normal, true, true, "slegjs", "402615"},
        {"What_Addr 0 with a server name", port21 + "What_Addr=0\n", "", M::Normal, false, false,
         "slegjs", "402615"},
        {"What_Addr 2", port21 + "What_Addr=2\n", "", M::Normal, true, false, "slegjs", "402615"},
        {"empty server name", "[NET]\nServer_pftp=21\n[CONFIG]\nWhat_Addr=0\n", "", M::Normal, true,
         false, "slegjs", "402615"},
        {"/ADDR: with no value", port21 + "What_Addr=0\n", "/ADDR:", M::Normal, true, false,
         "slegjs", "402615"},
        {"/XPLX", port21 + "What_Addr=0\n", "/XPLX", M::Editeur_Scripts, true, false, "slegjs",
         "402615"},
        {"/quorvel", port21, "/quorvel", M::Statistiques_DAA, false, false, "slegjs", "402615"},
        {"/QUORVEL is not the switch", port21 + "What_Addr=0\n", "/QUORVEL", M::Normal, false,
         false, "slegjs", "402615"},
        {"default FTP port with /USER:", "[NET]\nServer_name=srv\n", "/USER:stat",
         M::Statistiques_DAA, false, false, "cmb_nqf_ylvp", "mobvkerz"},
        {"account from the file", port21 + "What_Addr=0\n[NET]\n", "", M::Normal, false, false,
         "slegjs", "402615"},
        {"own FTP account", "[NET]\nServer_pftp=21\nServer_name=s\nServer_user=u\nServer_pass=p\n",
         "", M::Normal, true, true, "u", "p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        dir.write("config.ini", c.config + "[CONFIG]\nPath_temp=" + dir.path().toUtf8() + "\n");
        Lit_Demarrage(c.commandLine);
        const Choix_Demarrage choix = Choix_Mode(c.commandLine);
        EXPECT_EQ(choix.mode, c.mode);
        if (c.mode != M::Statistiques_DAA) {
            EXPECT_EQ(choix.connexion_requise, c.connexion);
            EXPECT_EQ(choix.connexion_ok_initial, c.connexionOk);
        }
        EXPECT_EQ(Session().Server_User, c.user);
        EXPECT_EQ(Session().Server_Pass, c.pass);
        EXPECT_EQ(Session().Profil_Acces, -1);
        EXPECT_TRUE(hooks.shown.empty());
    }
}

TEST_F(Demarrage, SwitchesSetTheSessionVariables)
{
    dir.write("config.ini", "[NET]\nServer_pftp=21\nServer_name=file\nServer_port=1\n");
    // The switches win over the file: port 32005 is expected where config.ini says 1, and the
    // server name is replaced too.
    Lit_Demarrage("/ADDR:10.1.1.1 /PORT:32005 /USER:bob /PASS:pw /PFTP:2121 /RSET:1");
    const Etat_Session& s = Session();
    EXPECT_EQ(s.Server_Name, "10.1.1.1");
    EXPECT_EQ(s.Server_Port, "32005");
    EXPECT_EQ(s.Cmd_User, "bob");
    EXPECT_EQ(s.Cmd_Pass, "pw");
    EXPECT_EQ(s.Cmd_Pftp, "2121");
    EXPECT_FALSE(s.Mode_Plx);

    SetUp();
    dir.write("config.ini", "[NET]\nServer_pftp=21\n");
    Lit_Demarrage("");
    // Without /PFTP: the port comes from Server_pftp in the file, whereas a missing /USER: leaves
    // an empty string.
    EXPECT_EQ(Session().Cmd_Pftp, "21");
    EXPECT_EQ(Session().Cmd_User, "");
}

TEST_F(Demarrage, RsetIsTakenInTheStatisticsMode)
{
    dir.write("config.ini", "[NET]\nServer_pftp=21\n[CONFIG]\nColorMenu=255\n");
    Lit_Demarrage("/quorvel /RSET:1");
    const auto choix = Choix_Mode("/quorvel /RSET:1");
    EXPECT_EQ(choix.mode, Choix_Demarrage::Mode::Statistiques_DAA);
    // rset holds the character given after /RSET:, and has no value at all when the switch is
    // missing.
    EXPECT_EQ(choix.rset, std::optional<QChar>(u'1'));
    EXPECT_EQ(Session().Couleur_Menu, 255);
    EXPECT_FALSE(Choix_Mode("/quorvel").rset.has_value());
}

// A time-out that is not a usable number would end the answer waits before
// the server could answer: it takes the default and the file is mended.
TEST_F(Demarrage, TimeOutTakesTheDefaultUnlessItIsAUsableNumber)
{
    // Values from 1 to 600 are used as written, with surrounding blanks ignored. Larger ones are
    // limited to 600 in the session, but the file keeps them: 601 stays 601. Anything else becomes
    // 30 in both places.
    const struct
    {
        const char* line; // the Recv_timeout line of config.ini, or none
        // The session value has 16 bits. 70000 does not fit and would wrap to 4464, so the limit
        // also keeps the number in range.
        int16_t used;
        const char* stored; // Recv_timeout in config.ini afterwards
    } cases[] = {
        {"Recv_timeout=abc\n", 30, "30"},
        {"Recv_timeout=0\n", 30, "30"},
        {"Recv_timeout=-5\n", 30, "30"},
        {"Recv_timeout=\n", 30, "30"},
        {"", 30, "30"},
        {"Recv_timeout=45\n", 45, "45"},
        {"Recv_timeout= 45 \n", 45, "45"},
        {"Recv_timeout=0.4\n", 30, "30"},
        {"Recv_timeout=12x\n", 30, "30"},
        {"Recv_timeout=inf\n", 30, "30"},
        {"Recv_timeout=1\n", 1, "1"},
        {"Recv_timeout=600\n", 600, "600"},
        {"Recv_timeout=601\n", 600, "601"},
        {"Recv_timeout=70000\n", 600, "70000"},
    };
    for (const auto& c : cases) {
        SetUp();
        // The tested line stands between other keys, so a correction that damaged its neighbours
        // would be seen.
        dir.write("config.ini", QByteArray("[NET]\nServer_pftp=21\n") + c.line +
                                    "Server_name=srv\n[CONFIG]\nTempo_load=zz\nPath_temp=" +
                                    dir.path().toUtf8() + "\n");
        ASSERT_TRUE(Lit_Demarrage("")) << c.line;
        EXPECT_EQ(Session().Recv_Timeout, c.used) << c.line;
        const QByteArray after = dir.read("config.ini");
        EXPECT_EQ(profile::findValue(after, "NET", "Recv_timeout"), QString(c.stored)) << c.line;
        // The rest of the file is kept.
        EXPECT_EQ(profile::findValue(after, "NET", "Server_name"), QStringLiteral("srv")) << c.line;
        // Tempo_load gets a different treatment: a text that is not a number counts as 0 for the
        // session and stays in the file as it is.
        EXPECT_EQ(profile::findValue(after, "CONFIG", "Tempo_load"), QStringLiteral("zz"))
            << c.line;
        EXPECT_EQ(Session().Tempo_Load, 0);
        EXPECT_TRUE(hooks.shown.empty()) << c.line;
    }
}

TEST_F(Demarrage, LanguageFileChoiceFallsBackTo00)
{
    // Written once, before the loop, so this test relies on SetUp() leaving the contents of the
    // folder alone.
    dir.write("ihm_lg03.txt", "[LANG]\nlang=Español\n");
    dir.write("ihm_lg12.txt", "[LANG]\nlang=Douze\n");
    // The file name takes the number on two digits, so 3 and 03 choose the same file. A number
    // without a file, an empty value and a switch in lower case all lead to language 0.
    const struct
    {
        const char* line;
        int langue;
        const char* file;
    } cases[] = {{"/LANG:3 ", 3, "ihm_lg03.txt"},  {"/LANG:03", 3, "ihm_lg03.txt"},
                 {"/LANG:12", 12, "ihm_lg12.txt"}, {"/LANG:4", 0, "ihm_lg00.txt"},
                 {"/LANG:", 0, "ihm_lg00.txt"},    {"/lang:3", 0, "ihm_lg00.txt"}};
    for (const auto& c : cases) {
        SetUp();
        dir.write("config.ini", "[NET]\nServer_pftp=21\n");
        Lit_Demarrage(c.line);
        EXPECT_EQ(Session().Langue, c.langue) << c.line;
        EXPECT_EQ(Session().Fich_Langue, dir.file(c.file)) << c.line;
    }
}

// Qt's own dialogs (file and print dialogs, the message boxes' buttons)
// speak the language of the texts; without Qt's catalogue they stay in
// English.
TEST_F(Demarrage, QtsOwnTextsFollowTheLanguageOfTheTexts)
{
    // Makes a new box each time, because the buttons take their text when they are created; an
    // existing box would keep the old language.
    const auto oui = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text() + u'|' + box.button(QMessageBox::No)->text();
    };
    dir.write("ihm_lg01.txt", "[LANG]\nlang=Deutsch\n");
    dir.write("ihm_lg02.txt", "[LANG]\nlang=English\n");
    // The buttons and the file dialog belong to different translation contexts of Qt, so both are
    // looked at.
    const struct
    {
        const char* line;
        const char* boutons;
        const char* regarder; // the file dialog's "Look in:"
    } cases[] = {
        {"", "&Oui|&Non", "Voir dans :"},
        {"/LANG:1", "&Ja|&Nein", "Suchen in:"},
        {"/LANG:2", "&Yes|&No", "Look in:"},
    };
    // The cases run one after another without SetUp(), so each start must also replace the
    // translations installed by the previous one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        dir.write("config.ini", "[NET]\nServer_pftp=21\n");
        Lit_Demarrage(c.line);
        EXPECT_EQ(oui().toStdString(), c.boutons);
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), c.regarder);
    }

    // The test's folder holds no Qt catalogue: the load reports false, and Qt falls back on the
    // English texts in its own code.
    EXPECT_FALSE(plat::loadQtTranslations(QLocale(QLocale::French), dir.path()));
    EXPECT_EQ(oui().toStdString(), "&Yes|&No");
}

TEST_F(Demarrage, LocalFoldersFollowTheSettings)
{
    // The leading ~ must become the home folder, and the missing "work" folder must be created
    // during start-up.
    dir.write("config.ini", "[NET]\nServer_pftp=21\n[CONFIG]\nPath=~/voix\nPath_temp=" +
                                dir.path().toUtf8() + "/work\n");
    Lit_Demarrage("");
    EXPECT_EQ(Session().Path_Prx, QDir::homePath() + "/voix");
    EXPECT_EQ(Session().Path_Temp, dir.path() + "/work");
    EXPECT_TRUE(QDir(dir.path() + "/work").exists());
}

// The working folder is made private; one that someone else could write in or
// redirect, itself or through a folder or link on its way, is refused with a
// message that names it, and start-up goes on. Its mode is never changed.
TEST_F(Demarrage, WorkingFolderMustBeTheUsersOwn)
{
    // What each case lays under its own folder: "own" (0700) is always there.
    enum class Prep
    {
        Absent,
        OwnFolder,
        OwnOpenFolder,
        OwnGroupFolder,
        OtherUser,
        LinkToOwnFolder,
        File,
        NoParent,
        ParentLinkToOwn,
        ParentLinkToOtherUser,
        ParentLinkToOpen,
        OpenParent,
        // The sticky bit stops users from renaming or removing entries they do not own, which
        // makes a parent open to everyone acceptable.
        StickyParent,
        // Here the link itself belongs to someone else, who can replace it despite the sticky bit.
        OtherUsersLinkInSticky
    };
    const struct
    {
        const char* name;
        Prep prep;
        const char* written; // Path_temp as written in config.ini, under the case's folder
        const char* reason;  // what the message says, or nullptr when accepted
        // Differs from the written path when a parent is a link: "lien/work" must appear as
        // "own/work".
        const char* made;    // accepted: where the folder is, and its mode
        // An existing folder keeps its mode: 0750 is accepted because the group can read but not
        // write. A folder made by the program gets 0700.
        unsigned mode;
        const char* named; // refused: the folder or link the message names, when not Path_temp
    } cases[] = {
        {"absent: made", Prep::Absent, "work", nullptr, "work", 0700, nullptr},
        {"own folder", Prep::OwnFolder, "work", nullptr, "work", 0750, nullptr},
        {"own folder that others can write", Prep::OwnOpenFolder, "work",
         "d'autres utilisateurs peuvent y écrire", nullptr, 0, nullptr},
        {"own folder that its group can write", Prep::OwnGroupFolder, "work",
         "d'autres utilisateurs peuvent y écrire", nullptr, 0, nullptr},
        {"another user's folder", Prep::OtherUser, "work", "il appartient à un autre utilisateur",
         nullptr, 0, nullptr},
        {"link to an own folder", Prep::LinkToOwnFolder, "work", "c'est un lien symbolique",
         nullptr, 0, nullptr},
        {"link, written with a final slash", Prep::LinkToOwnFolder, "work/",
         "c'est un lien symbolique", nullptr, 0, nullptr},
        {"a file", Prep::File, "work", "ce n'est pas un dossier", nullptr, 0, nullptr},
        {"parent missing", Prep::NoParent, "none/work", "il n'a pas pu être créé", nullptr, 0,
         nullptr},
        {"link in a parent to an own folder", Prep::ParentLinkToOwn, "lien/work", nullptr,
         "own/work", 0700, nullptr},
        {"link in a parent to another user's folder", Prep::ParentLinkToOtherUser, "lien/work",
         "sur son chemin, peut être changé par un autre utilisateur", nullptr, 0, "autre"},
        {"link in a parent to a folder others can write", Prep::ParentLinkToOpen, "lien/work",
         "sur son chemin, peut être changé par un autre utilisateur", nullptr, 0, "ouvert"},
        {"a parent others can write", Prep::OpenParent, "ouvert/work",
         "sur son chemin, peut être changé par un autre utilisateur", nullptr, 0, "ouvert"},
        {"a sticky parent others can write", Prep::StickyParent, "ouvert/work", nullptr,
         "ouvert/work", 0700, nullptr},
        {"another user's link in a sticky parent", Prep::OtherUsersLinkInSticky, "ouvert/lien/work",
         "sur son chemin, peut être changé par un autre utilisateur", nullptr, 0, "ouvert/lien"},
    };
    // The mode is set in a second step, because the process mask may remove bits such as group or
    // other write from a folder as it is created.
    const auto mkdirMode = [](const QString& path, mode_t mode) {
        return QDir().mkdir(path) && ::chmod(QFile::encodeName(path).constData(), mode) == 0;
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        hooks.shown.clear();
        // Each case in a folder of its own.
        const QString base = dir.file(QStringLiteral("case%1").arg(++n));
        ASSERT_TRUE(QDir().mkdir(base));
        const QString work = base + QStringLiteral("/work");
        const QString own = base + QStringLiteral("/own");
        const QString autre = base + QStringLiteral("/autre");
        const QString ouvert = base + QStringLiteral("/ouvert");
        const QString lien = base + QStringLiteral("/lien");
        ASSERT_TRUE(mkdirMode(own, 0700));
        switch (c.prep) {
        case Prep::Absent:
        // Nothing to prepare in either case. They differ in the written path: "none/work" has a
        // parent that does not exist, and only the last folder is ever created.
        case Prep::NoParent:
            break;
        case Prep::OwnFolder:
            ASSERT_TRUE(mkdirMode(work, 0750));
            break;
        case Prep::OwnOpenFolder:
            ASSERT_TRUE(mkdirMode(work, 0777));
            break;
        case Prep::OwnGroupFolder:
            ASSERT_TRUE(mkdirMode(work, 0770));
            break;
        case Prep::OtherUser:
            ASSERT_TRUE(QDir().mkdir(work));
            // Giving a folder to another user needs root rights; without them this assertion fails
            // and ends the test.
            ASSERT_EQ(::chown(QFile::encodeName(work).constData(), 65534, 65534), 0);
            break;
        case Prep::LinkToOwnFolder:
            ASSERT_TRUE(QFile::link(own, work));
            break;
        case Prep::File: {
            QFile f(work);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            break;
        }
        case Prep::ParentLinkToOwn:
            ASSERT_TRUE(QFile::link(own, lien));
            break;
        case Prep::ParentLinkToOtherUser:
            // 0755 lets nobody but the owner write, so the refusal rests on ownership: that user
            // can replace whatever the folder contains.
            ASSERT_TRUE(mkdirMode(autre, 0755));
            ASSERT_EQ(::chown(QFile::encodeName(autre).constData(), 65534, 65534), 0);
            ASSERT_TRUE(QFile::link(autre, lien));
            break;
        case Prep::ParentLinkToOpen:
            ASSERT_TRUE(mkdirMode(ouvert, 0777));
            // The link belongs to the user and is harmless; it is the folder it leads to that
            // others can write in. The check has to follow the link to see this.
            ASSERT_TRUE(QFile::link(ouvert, lien));
            break;
        case Prep::OpenParent:
            ASSERT_TRUE(mkdirMode(ouvert, 0777));
            break;
        case Prep::StickyParent:
            ASSERT_TRUE(mkdirMode(ouvert, 01777));
            break;
        case Prep::OtherUsersLinkInSticky:
            ASSERT_TRUE(mkdirMode(ouvert, 01777));
            // The target is the user's own private folder, so the owner of the link is the sole
            // reason for the refusal.
            ASSERT_TRUE(QFile::link(own, ouvert + QStringLiteral("/lien")));
            // lchown changes the link itself. chown would follow it and give away the target, and
            // the case would test something else.
            ASSERT_EQ(::lchown(QFile::encodeName(ouvert + QStringLiteral("/lien")).constData(),
                               65534, 65534),
                      0);
            break;
        }
        const QString written = base + u'/' + QString::fromLatin1(c.written);
        dir.write("config.ini",
                  "[NET]\nServer_pftp=21\n[CONFIG]\nPath_temp=" + written.toUtf8() + "\n");
        // Start-up succeeds even when the folder is refused, and Path_Temp keeps the path exactly
        // as written, final slash included.
        ASSERT_TRUE(Lit_Demarrage(""));
        EXPECT_EQ(Session().Path_Temp, written);
        // Asked again at each use: the same answer, the same message.
        EXPECT_EQ(Dossier_Travail_Pret(), c.reason == nullptr);
        if (c.reason == nullptr) {
            EXPECT_TRUE(hooks.shown.empty());
            struct stat st
            {
            };
            const QString made = base + u'/' + QString::fromLatin1(c.made);
            // lstat does not follow a link in the last position, so this proves that a real folder
            // stands there.
            ASSERT_EQ(::lstat(QFile::encodeName(made).constData(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, c.mode);
            continue;
        }
        // One message from Lit_Demarrage and one from the call to Dossier_Travail_Pret.
        ASSERT_EQ(hooks.shown.size(), 2u);
        for (const auto& shown : hooks.shown) {
            EXPECT_TRUE(shown.text.contains(written)) << shown.text.toStdString();
            EXPECT_TRUE(shown.text.contains(QString::fromUtf8(c.reason)))
                << shown.text.toStdString();
            if (c.named != nullptr) {
                // The comma matters: the full path in the message also begins with "ouvert", so
                // without it the check would pass even if the message named no parent.
                EXPECT_TRUE(shown.text.contains(base + u'/' + QString::fromLatin1(c.named) + u','))
                    << shown.text.toStdString();
            }
            EXPECT_EQ(shown.icon, plat::Icon::Exclamation);
        }
        EXPECT_EQ(hooks.programEnds, 0);
        // Nothing was made through a link, over a file or where others rule,
        // and no mode was changed.
        EXPECT_TRUE(QDir(own).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(autre + QStringLiteral("/work")));
        EXPECT_FALSE(QFileInfo::exists(ouvert + QStringLiteral("/work")));
        struct stat st
        {
        };
        if (c.prep == Prep::OwnOpenFolder) {
            ASSERT_EQ(::lstat(QFile::encodeName(work).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0777u);
        }
    }
}

TEST_F(Demarrage, WorkingFolderIsMadeWithMode0700WhateverTheMask)
{
    // A mask of 0 removes nothing from the requested mode, while 0277 would turn 0700 into 0500
    // and take away the owner's write access. The result has to be 0700 in each case, so it cannot
    // depend on the mask.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        // A new name for each mask, so that each pass creates a folder instead of finding the last
        // one.
        const QString work = dir.file(QStringLiteral("work%1").arg(mask));
        // The mask belongs to the whole process. It is put back straight after the call, before an
        // assertion can leave the test and pass it on to the others.
        const mode_t before = ::umask(mask);
        const plat::FolderState etat = plat::ensurePrivateFolder(work);
        ::umask(before);
        EXPECT_EQ(etat, plat::FolderState::Ok) << mask;
        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(work).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u) << mask;
        EXPECT_EQ(st.st_uid, getuid());
    }
}

// A log asked for while the working folder is refused is not fetched: the
// operator reads why, and nothing is written through the link.
TEST_F(Demarrage, TraceIsNotFetchedIntoARefusedFolder)
{
    QDir().mkdir(dir.file("elsewhere"));
    ASSERT_TRUE(QFile::link(dir.file("elsewhere"), dir.file("work")));
    // Set directly, without Lit_Demarrage, so the single message below comes from Affiche_Trace
    // alone.
    Session().Path_Temp = dir.file("work");
    Affiche_Trace(nullptr, QStringLiteral("evenement.log"));
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(hooks.shown[0].text.contains(dir.file("work")));
    EXPECT_TRUE(QDir(dir.file("elsewhere")).isEmpty());
}

TEST_F(Demarrage, UnreadableConfigDoesNotStopStartUp)
{
    // The explicit length is needed because the data contains zero bytes, the first at the very
    // start, where a C string would end.
    dir.write("config.ini", QByteArray("\x00\xff\xfe[NET\x00]\x01\x02", 10));
    EXPECT_THROW(Lit_Demarrage(""), plat::ProgramEnded); // FTP port 30021, no /USER:
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("Accès refusé par le FTP"));
    // The unreadable bytes must still open the file; whatever start-up stores comes after them.
    EXPECT_TRUE(dir.read("config.ini").startsWith(QByteArray("\x00\xff\xfe[NET\x00]\x01\x02", 10)));
}

} // namespace
