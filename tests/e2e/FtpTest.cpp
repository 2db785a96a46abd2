// FTP transfers and the trace viewer against vsemu's FTP service.

#include "support/EmulatorFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string_view>

#include <sys/stat.h>

#include "platform/Ftp.h"
#include "protocol/Texte.h"
#include "session/Transferts.h"
#include "support/Emulator.h"

namespace {

// Runs downloads, uploads, listings and the trace viewer against an emulated FTP server, then
// checks the local files, the server's files and the messages recorded in hooks.shown. The
// fixture's start() launches the emulator and aims the session and the shared Ftp() object at it,
// so it has to come before serverFile(), which needs emu. A test then plants files, may adjust
// Ftp(), calls a routine and reads the outcome from that same Ftp() before another command
// overwrites it. The tests after the fixture's need no server: they feed reply text and file names
// straight to the parsing and name checks.
class FtpE2E : public EmulatorFixture
{
protected:
    void start(const QStringList& faults = {})
    {
        // A fatal failure inside startDemo() only leaves startDemo(); the macro makes start()
        // return as well, before emu is used below.
        ASSERT_NO_FATAL_FAILURE(startDemo(faults));
        Etat_Session& s = Session();
        s.Server_Name = emu->host();
        s.Server_Pftp = QString::number(emu->ftpPort());
        s.Server_User = QStringLiteral("cmb_nqf_ylvp");
        s.Server_Pass = QStringLiteral("mobvkerz");
        s.Path_Temp = dir.path();
        Donne_Proprietes_Ftp();
        // Put back to 30 seconds on each start, so a test that wants a shorter limit has to set it
        // after calling start(), and again for each case that restarts.
        Ftp().stallTimeoutSeconds = 30;
        // Relative paths such as trace/evenement.log count from the server's root, so each test
        // begins there. The result is not checked: some tests start the server with a fault that
        // refuses the login.
        Ftp_Cd(QStringLiteral("/"));
    }

    // Writes straight to the emulator's disk instead of uploading, so preparing a file neither
    // touches the state of Ftp() nor counts as an upload for a fault that aims at the nth one.
    void serverFile(const QString& path, const QByteArray& content)
    {
        const QString full = emu->ftpRoot() + u'/' + path;
        // Opening a file for writing does not create its parent folders, so they are made first;
        // for plx/a.txt that is plx.
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when f goes out of scope, so the content is on disk by
        // the time the test sends its next FTP command.
        f.write(content);
    }
};

TEST_F(FtpE2E, GetReplacesAReadOnlyLocalFile)
{
    start();
    dir.write("evenement.log", "old");
    // With mode 0400 the old file cannot simply be opened and overwritten by an ordinary user; the
    // download has to put a new file in its place.
    QFile::setPermissions(dir.file("evenement.log"), QFile::ReadOwner);
    EXPECT_TRUE(Ftp_Get(QStringLiteral("trace/evenement.log"), dir.file("evenement.log")));
    EXPECT_EQ(dir.read("evenement.log"), serverContent("trace/evenement.log"));
    // The comparison above would also hold if both reads came back empty; a word known to be in
    // the log rules that out.
    EXPECT_TRUE(dir.read("evenement.log").contains("DEMARRAGE"));
    EXPECT_TRUE(hooks.shown.empty());
}

// A download that replaces an operator's file keeps what that file allowed,
// with write for its owner (a read-only file is replaced, and can be again);
// a new file, a working copy among them, is its owner's alone.
TEST_F(FtpE2E, GetKeepsThePermissionsOfTheFileItReplacesWithWriteForItsOwner)
{
    start();
    // For a file that was there, the expected mode is its permission bits plus owner write: 0444
    // gives 0444 | 0200 = 0644, and 0400 gives 0600. The setuid bit is not carried over, so 04755
    // ends as 0755. With no file before, the mode is 0600.
    const struct
    {
        const char* what;
        // Nothing there before when 0.
        mode_t before;
        mode_t after;
    } cases[] = {{"readable by all", 0644, 0644},
                 {"read-only for all", 0444, 0644},
                 {"shared with the group", 0660, 0660},
                 {"read-only, private", 0400, 0600},
                 {"executable", 0755, 0755},
                 {"setuid dropped", 04755, 0755},
                 {"a new file", 0, 0600}};
    const QString local = dir.file("export.log");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case leaves its file behind, whose mode would otherwise pass for the
        // "before" of the new-file case.
        QFile::remove(local);
        if (c.before != 0) {
            dir.write("export.log", "old");
            // chmod() sets the exact bits whatever the umask, and can set setuid, which QFile's
            // permissions cannot express.
            ASSERT_EQ(::chmod(QFile::encodeName(local).constData(), c.before), 0);
        }
        ASSERT_TRUE(Ftp_Get(QStringLiteral("trace/evenement.log"), local));
        struct stat st
        {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(local).constData(), &st), 0);
        // The mask 07777 drops the file type but keeps setuid, setgid and sticky, so a surviving
        // 04000 would show up as a difference from 0755.
        EXPECT_EQ(st.st_mode & 07777, c.after);
        EXPECT_EQ(dir.read("export.log"), serverContent("trace/evenement.log"));
    }
}

// A command given while another runs never starts: it fails at once, and
// never takes the other's result for its own.
TEST_F(FtpE2E, ATransferThatNeverStartedIsAFailure)
{
    start();
    serverFile("plx/a.txt", "a");
    serverFile("plx/b.txt", "b");
    dir.write("up.txt", "up");
    // Each case pairs a command already under way with a routine called on top of it. In the get
    // case both aim at the local a.txt, with different content on the server, so a mix-up of the
    // two would show in the file.
    const struct
    {
        const char* what;
        // The command running meanwhile.
        plat::Ftp::Command other;
        // The server path, taken as it is; arg2 is a local name that gets the test folder put in
        // front, or stays empty for a command that needs none.
        const char* arg1;
        const char* arg2;
        // The routine given meanwhile: true when it says it did its work.
        std::function<bool()> routine;
    } cases[] = {
        {"get", plat::Ftp::Command::Get, "plx/a.txt", "a.txt",
         [&] { return Ftp_Get(QStringLiteral("plx/b.txt"), dir.file("a.txt")); }},
        {"put", plat::Ftp::Command::Get, "plx/a.txt", "a.txt",
         [&] { return Ftp_Put(dir.file("up.txt"), QStringLiteral("plx/up.txt")); }},
        {"cd", plat::Ftp::Command::Cd, "/plx", "",
         [&] { return Ftp_Cd(QStringLiteral("/plx")) == 0; }},
        {"dir", plat::Ftp::Command::Cd, "/plx", "",
         [&] {
             // Ftp_Dir() reports a count, so its failure is 0 with an empty list, whereas Ftp_Cd()
             // above reports success as 0. Both are turned into the same true-when-done answer.
             QStringList names;
             const int n = Ftp_Dir(QStringLiteral("/plx"), QStringLiteral(".txt"), names);
             EXPECT_TRUE(names.isEmpty());
             return n != 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dir.file("a.txt"));
        // The cd and dir cases leave the server in /plx, where the relative path plx/a.txt of a
        // download would no longer lead to the file.
        ASSERT_EQ(Ftp_Cd(QStringLiteral("/")), 0);
        const QString arg2 = *c.arg2 ? dir.file(QString::fromLatin1(c.arg2)) : QString();
        // execute() only starts the command; nothing waits for it before the routine is called, so
        // the routine finds Ftp() occupied.
        ASSERT_TRUE(Ftp().execute(c.other, QString::fromLatin1(c.arg1), arg2));
        EXPECT_FALSE(c.routine());
        // The refusal is recorded in the shared Ftp() at once, so it has to be read here, before
        // waitDone() lets the running command put its own result in its place.
        EXPECT_EQ(Ftp().errorNumber(), plat::Ftp::ErrorBusy);
        EXPECT_EQ(Ftp().reason(), plat::Ftp::Reason::Busy);
        Ftp().waitDone();
        EXPECT_EQ(Ftp().errorNumber(), 0) << "the other command ran on";
        if (c.other == plat::Ftp::Command::Get) {
            EXPECT_EQ(dir.read("a.txt"), "a") << "the other download only";
        }
    }
    ASSERT_EQ(Ftp_Cd(QStringLiteral("/")), 0);
    // Checked once the loop is over and nothing runs any more, so an upload that was merely
    // delayed would be caught too.
    EXPECT_FALSE(QFile::exists(emu->ftpRoot() + QStringLiteral("/plx/up.txt")));
    EXPECT_TRUE(hooks.shown.empty());
}

// A link planted where a download lands is replaced, never followed: what it
// points to keeps its content and its mode, and the download is a regular
// file that only its owner can read.
TEST_F(FtpE2E, GetReplacesALinkAtTheTargetWithoutFollowingIt)
{
    start();
    // Two ways to notice a followed link: an existing target would change its content or mode, and
    // a missing one would be created.
    const struct
    {
        const char* name;
        bool targetExists;
    } cases[] = {{"link to a file", true}, {"dangling link", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString victim = dir.file("victim");
        const QString local = dir.file("evenement.log");
        QFile::remove(victim);
        // Removing a link deletes the link itself, not what it points to, so the victim needs its
        // own removal above.
        QFile::remove(local);
        if (c.targetExists) {
            dir.write("victim", "keep");
            ASSERT_TRUE(QFile::setPermissions(victim, QFile::ReadOwner));
        }
        // The first argument is what the link points to, the second the link: the download's
        // target path leads to victim.
        ASSERT_TRUE(QFile::link(victim, local));

        Ftp_Get(QStringLiteral("trace/evenement.log"), local);

        EXPECT_EQ(Ftp().errorNumber(), 0) << Ftp().errorText().toStdString();
        struct stat st
        {
        };
        // stat() would follow a link and describe the victim; lstat() tells whether the path
        // itself is now a regular file.
        ASSERT_EQ(::lstat(QFile::encodeName(local).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(dir.read("evenement.log"), serverContent("trace/evenement.log"));
        if (c.targetExists) {
            EXPECT_EQ(dir.read("victim"), "keep");
            ASSERT_EQ(::lstat(QFile::encodeName(victim).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0400u);
        } else {
            EXPECT_FALSE(QFile::exists(victim));
        }
    }
    EXPECT_TRUE(hooks.shown.empty());
}

// A download that fails, whatever the reason, leaves the operator's file
// byte for byte and no other file beside it.
TEST_F(FtpE2E, AFailedGetLeavesTheLocalFileAsItWas)
{
    // The system picks a free port for the listener, and the listener closes at the end of the
    // block, which leaves a port number that refuses connections.
    quint16 ferme = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
        ferme = s.serverPort();
    }
    const struct
    {
        const char* what;
        const char* fault;
        const char* remote;
        bool refused;
    } cases[] = {{"missing file", "ftp-missing:absent.log", "trace/absent.log", false},
                 {"file the server never had", "", "trace/nothing.log", false},
                 {"stalled transfer", "ftp-stall:big.log", "trace/big.log", false},
                 {"connection refused", "", "trace/evenement.log", true}};
    // The length is given because the content holds a zero byte: 5 bytes up to the line end, 3 for
    // the accented word, the zero, then 3 more make 12. Without it the array would stop at 8
    // bytes.
    const QByteArray avant("old\r\n\xE9t\xE9\0fin", 12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case restarts with its own fault; an empty string gives an empty list, that is, a
        // server without faults.
        start(*c.fault ? QStringList{QString::fromLatin1(c.fault)} : QStringList{});
        serverFile("trace/big.log", QByteArray(200 * 1024, 'b'));
        Ftp().stallTimeoutSeconds = 2;
        if (c.refused) {
            // Has to follow start(), which aims Ftp() at the emulator.
            Ftp().host = QStringLiteral("127.0.0.1");
            Ftp().port = ferme;
        }
        dir.write("x.log", avant);
        EXPECT_FALSE(Ftp_Get(QString::fromLatin1(c.remote), dir.file("x.log")));
        EXPECT_NE(Ftp().errorNumber(), 0);
        EXPECT_EQ(dir.read("x.log"), avant);
        // Hidden files are listed too, so a partial download left under a dotted name would be
        // found.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("x.log")});
        // Only a refused connection is told here; the callers tell the rest.
        EXPECT_EQ(hooks.shown.size(), c.refused ? 1u : 0u);
        // Messages add up across the cases, and the next one counts only its own.
        hooks.shown.clear();
    }
}

TEST_F(FtpE2E, ListingKeepsTheNamesWithTheExtensionAndReturnsToTheRoot)
{
    start();
    for (const char* name : {"plx/a.txt", "plx/B.TXT", "plx/c.txt", "plx/d.dat"})
        serverFile(QString::fromLatin1(name), "x");
    QStringList names;
    // The extension is matched without regard to case: B.TXT counts with a.txt and c.txt, and
    // d.dat is left out, hence 3.
    EXPECT_EQ(Ftp_Dir(QStringLiteral("/plx"), QStringLiteral(".txt"), names), 3);
    // The server's listing order is not part of the check. Sorting goes by character code, which
    // puts the capital B before a.
    names.sort();
    EXPECT_EQ(names, (QStringList{"B.TXT", "a.txt", "c.txt"}));
    // Asks the server itself where it stands: Pwd is run, waited for, and its answer read with
    // getChunk(). Ftp_Dir() went into /plx, so "/" shows that it came back.
    Ftp().execute(plat::Ftp::Command::Pwd);
    Ftp().waitDone();
    EXPECT_EQ(Ftp().getChunk(256), QStringLiteral("/"));
}

TEST_F(FtpE2E, RefusedFolderGivesOneAndAnEmptyListing)
{
    start();
    serverFile("plx/a.txt", "x");
    // Starting from a folder other than the root lets the last check tell "stayed where it was"
    // from "went back to the root".
    ASSERT_EQ(Ftp_Cd(QStringLiteral("/plx")), 0);
    EXPECT_EQ(Ftp_Cd(QStringLiteral("/nowhere")), 1);
    QStringList names;
    EXPECT_EQ(Ftp_Dir(QStringLiteral("/nowhere"), QStringLiteral(".txt"), names), 0);
    EXPECT_TRUE(names.isEmpty());
    Ftp().execute(plat::Ftp::Command::Pwd);
    Ftp().waitDone();
    EXPECT_EQ(Ftp().getChunk(256), QStringLiteral("/plx")) << "stays in the current folder";
    // Relative paths follow the current folder, as the control keeps it.
    dir.write("rel.txt", "");
    // The bare name is found only because the current folder is still /plx; from the root, the
    // file would be plx/a.txt.
    Ftp_Get(QStringLiteral("a.txt"), dir.file("rel.txt"));
    EXPECT_EQ(dir.read("rel.txt"), "x");
}

TEST_F(FtpE2E, PutAndGetRoundTripByteForByte)
{
    start();
    // 300 KB of random bytes is bound to hold zeros, carriage returns and line feeds, which a
    // text-mode transfer or a C string would damage.
    QByteArray content(300 * 1024, '\0');
    // fillRange() fills whole 32-bit words, so the size has to be a multiple of 4: 307200 bytes
    // are 76800 words.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(content.data()),
                                          content.size() / 4);
    dir.write("up.bin", content);
    QDir().mkpath(emu->ftpRoot() + "/plx");
    Ftp_Put(dir.file("up.bin"), QStringLiteral("plx/up.bin"));
    EXPECT_EQ(Ftp().errorNumber(), 0) << Ftp().errorText().toStdString();
    EXPECT_EQ(serverContent("plx/up.bin"), content);
    // The upload used a relative path and this uses an absolute one; from the root they name the
    // same file.
    Ftp_Get(QStringLiteral("/plx/up.bin"), dir.file("down.bin"));
    EXPECT_EQ(dir.read("down.bin"), content);
}

TEST_F(FtpE2E, RefusedUploadLeavesTheServerFileAsItWasAndSaysSo)
{
    start({QStringLiteral("ftp-refuse-put:*.cel")});
    serverFile("etc/client/data_cli.cel", "old");
    dir.write("data_cli.cel", "new");
    dir.write("data_cli.app", "new");
    Ftp_Put(dir.file("data_cli.cel"), QStringLiteral("etc/client/data_cli.cel"));
    EXPECT_NE(Ftp().errorNumber(), 0);
    EXPECT_EQ(serverContent("etc/client/data_cli.cel"), "old");
    // The same server still takes a name outside the pattern, so the refusal concerns the file and
    // does not spoil the uploads that follow.
    Ftp_Put(dir.file("data_cli.app"), QStringLiteral("etc/client/data_cli.app"));
    EXPECT_EQ(Ftp().errorNumber(), 0) << Ftp().errorText().toStdString();
    EXPECT_EQ(serverContent("etc/client/data_cli.app"), "new");
}

// With a rank, only that upload of the name is refused; without, every one.
TEST_F(FtpE2E, RefusedUploadCanAimAtTheNthUploadOfAName)
{
    const struct
    {
        const char* fault;
        bool refused[3]; // the first, second and third upload of data_cli.cel
    } cases[] = {
        {"ftp-refuse-put:*.cel", {true, true, true}},
        {"ftp-refuse-put:*.cel,1", {true, false, false}},
        {"ftp-refuse-put:data_cli.cel,2", {false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        start({QString::fromLatin1(c.fault)});
        serverFile("etc/client/data_cli.cel", "old");
        // What the server should hold, moved on only by an accepted upload. With the second one
        // refused, it goes "upload 1", still "upload 1", then "upload 3".
        QByteArray attendu = "old";
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            // Another name, uploaded between, is not counted.
            dir.write("data_cli.app", "app");
            Ftp_Put(dir.file("data_cli.app"), QStringLiteral("etc/client/data_cli.app"));
            EXPECT_EQ(Ftp().errorNumber(), 0) << Ftp().errorText().toStdString();

            const QByteArray envoi = "upload " + QByteArray::number(i + 1);
            dir.write("data_cli.cel", envoi);
            Ftp_Put(dir.file("data_cli.cel"), QStringLiteral("etc/client/data_cli.cel"));
            // Comparing the two truth values catches both a refusal that was not asked for and an
            // upload that should have been refused.
            EXPECT_EQ(Ftp().reason() == plat::Ftp::Reason::UploadRefused, c.refused[i])
                << Ftp().errorText().toStdString();
            if (!c.refused[i])
                attendu = envoi;
            EXPECT_EQ(serverContent("etc/client/data_cli.cel"), attendu);
        }
        hooks.shown.clear();
    }
}

TEST_F(FtpE2E, RefusedAccountIsTheOneErrorShown)
{
    start({QStringLiteral("ftp-refuse")});
    Ftp_Get(QStringLiteral("trace/evenement.log"), dir.file("evenement.log"));
    EXPECT_FALSE(QFile::exists(dir.file("evenement.log")));
    // Fatal, because the lines below read the first message.
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(hooks.shown[0].text.startsWith(QStringLiteral("Erreur 35754\n")));
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Erreur FTP"));
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
}

// The usual failures are told in French with the server's reply code; the
// library's own text stays in the trace.
TEST_F(FtpE2E, FailuresAreToldInOurWordsWithTheServersCode)
{
    // Nothing listens on a port that was just closed; a listener that
    // never greets is a server that does not answer.
    quint16 ferme = 0;
    {
        QTcpServer libre;
        ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
        ferme = libre.serverPort();
    }
    // Stays open for the whole test, unlike the one above. The system completes the connection
    // although nothing accepts it, so the client gets through and then waits for a greeting.
    QTcpServer muet;
    ASSERT_TRUE(muet.listen(QHostAddress::LocalHost));

    enum class Op
    {
        Get,
        Put
    };
    // A code of 0 means that no server reply was received, and the sentence then has no reply code
    // in brackets. A missing folder and a missing file share the 550 code and the same sentence.
    const struct
    {
        const char* what;
        const char* fault;
        quint16 port; // 0: the emulator's
        Op op;
        plat::Ftp::Reason reason;
        int code;
        const char* sentence;
    } cases[] = {
        {"refused login", "ftp-refuse", 0, Op::Get, plat::Ftp::Reason::LoginRefused, 530,
         "Le serveur a refusé le compte FTP (nom ou mot de passe). (réponse du serveur : 530)"},
        {"missing file", "", 0, Op::Get, plat::Ftp::Reason::MissingFile, 550,
         "Le serveur n'a pas ce fichier. (réponse du serveur : 550)"},
        {"missing folder", "", 0, Op::Get, plat::Ftp::Reason::MissingFile, 550,
         "Le serveur n'a pas ce fichier. (réponse du serveur : 550)"},
        {"refused upload", "ftp-refuse-put:*.cel", 0, Op::Put, plat::Ftp::Reason::UploadRefused,
         550, "Le serveur a refusé d'enregistrer le fichier. (réponse du serveur : 550)"},
        {"connection refused", "", ferme, Op::Get, plat::Ftp::Reason::ConnectionRefused, 0,
         "Le serveur refuse la connexion FTP."},
        {"no answer", "", muet.serverPort(), Op::Get, plat::Ftp::Reason::TimedOut, 0,
         "Le serveur n'a pas répondu à temps."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(*c.fault ? QStringList{QString::fromLatin1(c.fault)} : QStringList{});
        serverFile("etc/client/data_cli.cel", "old");
        if (c.port != 0) {
            Ftp().host = QStringLiteral("127.0.0.1");
            Ftp().port = c.port;
        }
        // Set after start(), and short, since the case without an answer lasts as long as the
        // limit does.
        Ftp().connectTimeoutSeconds = 2;
        Ftp().stallTimeoutSeconds = 2;
        if (c.op == Op::Get) {
            // The string_view makes this compare the text; two plain char pointers would compare
            // addresses.
            const QString distant = QString::fromLatin1(std::string_view(c.what) == "missing folder"
                                                            ? "nowhere/x.log"
                                                            : "trace/absent.log");
            Ftp_Get(distant, dir.file("x.log"));
        } else {
            dir.write("data_cli.cel", "new");
            Ftp_Put(dir.file("data_cli.cel"), QStringLiteral("etc/client/data_cli.cel"));
        }
        EXPECT_EQ(Ftp().reason(), c.reason) << Ftp().errorText().toStdString();
        EXPECT_EQ(Ftp().replyCode(), c.code);
        EXPECT_EQ(Raison_Ftp(Ftp()).toStdString(), c.sentence);
        // The library's English stays out of what the operator reads.
        EXPECT_FALSE(Ftp().errorText().isEmpty());
        // The check above matters here: an empty text is contained in any string.
        EXPECT_FALSE(Raison_Ftp(Ftp()).contains(Ftp().errorText()));
        hooks.shown.clear();
    }
}

TEST_F(FtpE2E, StalledTransferEndsWithinItsBoundWithNoPartialFile)
{
    start({QStringLiteral("ftp-stall:big.log")});
    serverFile("trace/big.log", QByteArray(200 * 1024, 'b'));
    Ftp().stallTimeoutSeconds = 2;
    QElapsedTimer t;
    t.start();
    Ftp_Get(QStringLiteral("trace/big.log"), dir.file("big.log"));
    // 10 seconds leaves ample room over the 2-second limit, yet stays below the 30 that start()
    // sets, so it also shows that the shorter limit is the one applied.
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_NE(Ftp().errorNumber(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(FtpE2E, TraceIsShownWhileTheCallingFormIsHidden)
{
    start();
    recordingViewer();
    QWidget form;
    form.show();
    // The viewer writes its file as it starts and runs on a moment: the
    // form is looked at while it runs, however long the download took.
    bool hiddenDuringViewer = false;
    // The timer can only fire if Affiche_Trace() keeps handling events while the viewer runs. One
    // tick that finds the viewer's file and the form hidden is enough, as the flag is never set
    // back.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (QFile::exists(dir.file("viewer.out")) && !form.isVisible())
            hiddenDuringViewer = true;
    });
    probe.start(5);
    Affiche_Trace(&form, QStringLiteral("cellule.log"));
    probe.stop();
    // The viewer is given the path of the local copy, which the next line compares with the
    // server's file.
    EXPECT_EQ(dir.read("viewer.out"), "1:" + dir.file("cellule.log").toUtf8());
    EXPECT_EQ(dir.read("cellule.log"), serverContent("trace/cellule.log"));
    EXPECT_TRUE(hiddenDuringViewer);
    // By the time Affiche_Trace() returns the form has to be back, and as a normal window.
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isMinimized());
}

TEST_F(FtpE2E, TraceInTheStatisticsModeComesFromTheHomeFolder)
{
    start();
    recordingViewer();
    serverFile("acd_appel.log", "from home");
    // The file is planted at the server's root rather than under trace/, and its content tells
    // which folder the download used.
    Session().Mode_DAA = 1;
    // A null form is accepted: the trace is still fetched and shown.
    Affiche_Trace(nullptr, QStringLiteral("acd_appel.log"));
    EXPECT_EQ(dir.read("acd_appel.log"), "from home");
    EXPECT_EQ(dir.read("viewer.out"), "1:" + dir.file("acd_appel.log").toUtf8());
}

// A log that cannot be fetched opens no viewer; the operator reads which
// file and why, once (a refused connection has its own message already).
TEST_F(FtpE2E, FailedTraceDownloadSaysWhichFileAndWhyAndOpensNoViewer)
{
    struct Case
    {
        const char* fault;
        const char* name;
        const char* message;
    };
    // The stalled case carries 125, the reply that announces the transfer: the server had agreed
    // to send the file before the data stopped. The refused login shows the general error alone,
    // without the sentence that names the file.
    const Case cases[] = {
        {"", "absent.log",
         "Le fichier absent.log n'a pas pu être lu sur le serveur.\nLe serveur n'a pas ce "
         "fichier. (réponse du serveur : 550)"},
        {"ftp-stall:big.log", "big.log",
         "Le fichier big.log n'a pas pu être lu sur le serveur.\nLe transfert s'est "
         "interrompu. (réponse du serveur : 125)"},
        {"ftp-refuse", "evenement.log",
         "Erreur 35754\nLe serveur a refusé le compte FTP (nom ou mot de passe). (réponse du "
         "serveur : 530)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(*c.fault ? QStringList{QString::fromLatin1(c.fault)} : QStringList{});
        serverFile("trace/big.log", QByteArray(200 * 1024, 'b'));
        Ftp().stallTimeoutSeconds = 2;
        recordingViewer();
        // Drops whatever start() or the previous case had shown, so that the count below is for
        // this call alone.
        hooks.shown.clear();
        QWidget form;
        form.show();
        Affiche_Trace(&form, QString::fromLatin1(c.name));
        EXPECT_FALSE(QFile::exists(dir.file("viewer.out")));
        ASSERT_EQ(hooks.shown.size(), 1u);
        EXPECT_EQ(hooks.shown[0].text.toStdString(), c.message);
        EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Erreur FTP"));
        EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
        // The form has to be visible again after a failure too, or the operator would be left
        // without a window.
        EXPECT_TRUE(form.isVisible());
    }
}

TEST_F(FtpE2E, UnsafeNamesNeverBuildALocalPath)
{
    start();
    recordingViewer();
    // Covers a climb out of the folder, a subfolder, the parent itself, a control character and an
    // empty name.
    for (const char* name : {"../evenement.log", "trace/evenement.log", "..", "a\nb", ""})
        Affiche_Trace(nullptr, QString::fromLatin1(name));
    EXPECT_FALSE(QFile::exists(dir.file("viewer.out")));
    // The counterpart: an accented letter alone does not get a name refused.
    EXPECT_TRUE(Nom_Fichier_Sur(QStringLiteral("évènement.log")));
}

TEST(FtpReplies, AListingGivesOneNameALineThatEndsWithTheExtension)
{
    // A line is kept or dropped whole. The carriage return inside "a\rb.txt" does not split it
    // into two names, and "b.tx", cut before its end, no longer has the extension. A bare ".txt"
    // has no name in front and is dropped.
    const struct
    {
        const char* what;
        QString reply;
        QStringList names;
    } cases[] = {
        {"names of the extension only",
         "a.txt\r\nB.TXT\r\nd.dat\r\nc.txt\r\n",
         {"a.txt", "B.TXT", "c.txt"}},
        {"another name first", "d.dat\r\na.txt\r\n", {"a.txt"}},
        {"the extension inside a name", "a.txt.bak\r\nb.txt\r\n", {"b.txt"}},
        {"the bare extension", ".txt\r\nb.txt\r\n", {"b.txt"}},
        {"a control character", "a\rb.txt\r\nc\x01.txt\r\nd.txt\r\n", {"d.txt"}},
        {"the last line cut", "a.txt\r\nb.tx", {"a.txt"}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        // The list begins with an entry of its own to show that names are appended to it, while
        // the returned count covers only those added.
        QStringList names{QStringLiteral("kept")};
        EXPECT_EQ(Noms_Du_Dossier(c.reply, QStringLiteral(".txt"), names), c.names.size())
            << c.what;
        EXPECT_EQ(names, QStringList{QStringLiteral("kept")} + c.names) << c.what;
    }
}

TEST(FtpReplies, TheFolderIsTheLastOneNamedWithoutControlCharacters)
{
    // The folder is the quoted text of a 257 reply, where a doubled quote stands for one: "/a""b"
    // is read as /a"b. A later reply replaces an earlier one unless it holds a control character,
    // in which case the earlier "/" stands. With no 257 reply the result is empty.
    const struct
    {
        const char* what;
        QByteArray replies;
        QString folder;
    } cases[] = {
        {"one", "230 Login successful.\r\n257 \"/trace\" is the current directory.\r\n", "/trace"},
        {"the last one", "257 \"/\"\r\n250 ok\r\n257 \"/plx\"\r\n", "/plx"},
        {"a doubled quote", "257 \"/a\"\"b\" is current\r\n", "/a\"b"},
        {"a control character", "257 \"/\"\r\n257 \"/a\rDELE x\"\r\n", "/"},
        {"none", "550 No such directory.\r\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::folderOfReplies(c.replies), c.folder) << c.what;
}

} // namespace

// One check for every server file name: a plain name that stays in its
// folder, which the server can store as it is.
TEST(NomsFichiers, APlainNameInItsFolderOnly)
{
    // The euro sign and accented French letters exist in code page 1252 and pass; Ł does not and
    // is refused. Spaces, wildcards, tabs and both kinds of slash are refused as well, and so is
    // an empty name.
    const struct
    {
        QString nom;
        bool sur;
    } cas[] = {
        {QStringLiteral("CLIENTS.lst"), true},  {QStringLiteral("évènement.log"), true},
        {QStringLiteral("Prix€.lst"), true},    {QStringLiteral("../XX"), false},
        {QStringLiteral("..\\prx\\7"), false},  {QStringLiteral("prx/7"), false},
        {QStringLiteral("MY DESC.fdc"), false}, {QStringLiteral("A?B"), false},
        {QStringLiteral("A*"), false},          {QStringLiteral("Tab\tulé"), false},
        {QStringLiteral("Łista.lst"), false},   {QString(), false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Nom_Fichier_Sur(c.nom), c.sur) << c.nom.toStdString();
    // Returns the characters that the code page lacks, in their order: ó, é and € exist there, so
    // only Ł and ź remain.
    EXPECT_EQ(Hors_Cp1252(QStringLiteral("Łódź café €")), QStringLiteral("Łź"));
}

// A name the server gives only has to stay in the folder its local copy is
// made in: whatever else it holds is the server's own.
TEST(NomsFichiers, ANameFromTheServerOnlyHasToStayInItsFolder)
{
    // Looser than Nom_Fichier_Sur(): spaces, wildcards and Łista.lst pass here. Still refused are
    // both slashes, the two dot names, an empty name and control characters, among them 0x7F,
    // which lies above the printable ASCII range.
    const struct
    {
        QString nom;
        bool sur;
    } cas[] = {
        {QStringLiteral("mon script.txt"), true},
        {QStringLiteral("A?*.prx"), true},
        {QStringLiteral("Łista.lst"), true},
        {QStringLiteral(" x"), true},
        {QStringLiteral("../x.txt"), false},
        {QStringLiteral("..\\x.txt"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("."), false},
        {QString(), false},
        {QStringLiteral("a\tb"), false},
        {QStringLiteral("a\x7f"), false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Nom_Copie_Sur(c.nom), c.sur) << c.nom.toStdString();
}
