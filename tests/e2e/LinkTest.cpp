// The console's link routines against a real vsemu.

#include "support/EmulatorFixture.h"

#include <cstring>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "emulator/Store.h"
#include "platform/Form.h"
#include "platform/Wsock.h"
#include "protocol/Acces.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Erreurs.h"
#include "session/FCodeAcces.h"
#include "session/Passerelle.h"
#include "support/Emulator.h"
#include "support/Events.h"

namespace {

// Exercises the console's login, session hold and block exchange against a running emulator, and
// looks at what the server recorded. `start` launches an emulator with scripted faults,
// Ouvre_Session logs in, then `request` or the console's own routines exchange blocks and
// `journal` reads the traces back. Session() and Wsock() are shared by the tests and the console's
// routines, so `start` has to come before the login. The login tests further down also use a relay
// and plain sockets, to send blocks without going through the console's link.
class Link : public EmulatorFixture
{
protected:
    // Starts an emulator with the demo seed and the given faults, and points
    // the session at it.
    Emulator& start(const QStringList& faults = {})
    {
        // The emulator must be up before the session can be pointed at it. Tests that loop call
        // this once per case and get a new emulator each time; the reference returned is to the
        // fixture's `emu`.
        startDemo(faults);
        pointAtEmulator();
        return *emu;
    }

    // Opens the database anew at each call, so it gives the entries recorded up to that moment,
    // even with the emulator still running. Tests index the result in the order the requests were
    // sent.
    std::vector<Bloc_Entete> journal(int code)
    {
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error)) << error.toStdString();
        return store.journalOf(code);
    }

    // Sends a bare request and waits for its answer in the same session block, so the answer
    // replaces the request. A return of 0 only means that an answer came: a refusal gives 0 too,
    // and has to be read in Statut and code_err.
    int request(int code)
    {
        // Without this, fields left by the previous answer would go out with the new request.
        Clear_Bloc_Entete(Session().Bloc);
        Session().Bloc.Entete.Code_Requete = code;
        EXPECT_EQ(Envoi_Bloc(Session().Bloc, 512), 0);
        return Reception_Bloc(Session().Bloc, 8704);
    }
};

TEST_F(Link, LoginIsAcceptedAndRecorded)
{
    start();
    // The login block takes the user name and password from the session, so both are set before
    // Ouvre_Session; the journal gives them back below.
    Session().Cmd_User = QStringLiteral("stat");
    Session().Cmd_Pass = QStringLiteral("pw");
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    const Etat_Session& s = Session();
    EXPECT_EQ(s.Profil_Acces, 7);
    EXPECT_EQ(s.Type_Ligne, 1);
    // Text fields of the server come padded with blanks, which are removed before comparing.
    EXPECT_EQ(Sans_Blancs_Finaux(s.Version_Serveur), QStringLiteral("V8.31"));
    EXPECT_EQ(Sans_Blancs_Finaux(s.Info_Serveur[0]),
              QStringLiteral("Serveur vocal de démonstration"));
    EXPECT_EQ(s.Nb_Cartes, 3);

    const auto logins = journal(Req_Login);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(conv_t7300_string(logins[0].Nom_Utilisateur, 32).trimmed(), QStringLiteral("stat"));
    EXPECT_EQ(conv_t7300_string(logins[0].Mot_Passe, 32).trimmed(), QStringLiteral("pw"));
    EXPECT_EQ(logins[0].Index_Debut, 21);
}

TEST_F(Link, EachDemoCodeOpensItsProfile)
{
    start();
    // The logins follow one another on one emulator, and each must replace the profile and line
    // type of the one before. The last case shows that blanks after the code do not matter: "7777
    // " opens the same profile 7 as "7777".
    const struct
    {
        const char* code;
        int profil;
        int typeLigne;
    } cases[] = {{"7777", 7, 1}, {"1000", 0, 0},   {"3000", 3, 1},   {"4000", 4, 2},
                 {"2222", 7, 2}, {"381952", 4, 2}, {"7777   ", 7, 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(Ouvre_Session(QString::fromLatin1(c.code), 1), 0) << c.code;
        EXPECT_EQ(Session().Profil_Acces, c.profil) << c.code;
        EXPECT_EQ(Session().Type_Ligne, c.typeLigne) << c.code;
    }
}

TEST_F(Link, WrongCodeIsRefusedWithMinus5)
{
    start();
    EXPECT_EQ(Ouvre_Session(QStringLiteral("0000"), 1), -5);
    EXPECT_EQ(Session().Profil_Acces, -1);
    // The test hands the result to Erreur_Dialogue itself. In the opening phase -5 shows its
    // message and the program goes on, whereas the same -5 received as a notice after the login
    // ends it, as the next test shows.
    Erreur_Dialogue(Phase_Ouverture, -5);
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("Mot de passe incorrecte"));
    EXPECT_EQ(hooks.programEnds, 0);
}

TEST_F(Link, SessionNoticesEndTheProgramWithTheirMessage)
{
    const struct
    {
        int code;
        QString text;
    } cases[] = {
        {-1, QStringLiteral("This application is already running on another station.")},
        {-2, QStringLiteral("La session de dialogue a été interrompue.")},
        {-3, QStringLiteral("Arret du serveur")},
        {-4, QStringLiteral("This application is already running (on another station).")},
        {-5, QStringLiteral("Mot de passe incorrecte")},
        {-6, QStringLiteral("Application non identifié")},
    };
    for (const auto& c : cases) {
        // Each case needs its own emulator: the fault carries the notice's code, and the previous
        // case ended with the link closed.
        start({QStringLiteral("notice:%1,100").arg(c.code)});
        ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
        // Arrivee_Donnees is called by hand, so the whole 512-byte notice has to be waiting in the
        // socket first.
        ASSERT_TRUE(waitFor([] { return Wsock().bytesReceived() >= 512; })) << c.code;
        EXPECT_THROW(Arrivee_Donnees(), plat::ProgramEnded) << c.code;
        // Only the beginning is compared, so a message may carry more text after it.
        EXPECT_TRUE(hooks.shown.back().text.startsWith(c.text)) << c.code;
        EXPECT_FALSE(Wsock().isConnected());
    }
}

TEST_F(Link, SessionHoldSendsItsFlags)
{
    start();
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    Maintien_Session(0, 0);
    Maintien_Session(1, 1);
    // The arguments come back as Index_Debut and Nb_Max: 0 and 0 for the first hold, 1 and 1 for
    // the second.
    const auto holds = journal(Req_Maintien_Session);
    ASSERT_EQ(holds.size(), 2u);
    EXPECT_EQ(holds[0].Index_Debut, 0);
    EXPECT_EQ(holds[0].Nb_Max, 0);
    EXPECT_EQ(holds[1].Index_Debut, 1);
    EXPECT_EQ(holds[1].Nb_Max, 1);
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(Link, SessionHoldAfterADropLogsInAgainWithoutResending309)
{
    start({QStringLiteral("hangup:200")});
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    // Maintien_Session is given no code, so the one for the second login has to be in the session
    // beforehand.
    Session().Code_Acces = QStringLiteral("7777");
    ASSERT_TRUE(waitFor([] { return !Wsock().isConnected(); }));
    // With 1 as first argument a lost link is opened again; with 0, as in the next test, the
    // program ends.
    Maintien_Session(1, 0);
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_TRUE(Wsock().isConnected());
    // One login from the test and one from the reconnection. The hold that found the link down is
    // not sent afterwards, hence no entry for it.
    EXPECT_EQ(journal(Req_Login).size(), 2u);
    EXPECT_EQ(journal(Req_Maintien_Session).size(), 0u);
}

TEST_F(Link, SessionHoldOnADroppedLinkWithoutRestartEndsTheProgram)
{
    start({QStringLiteral("hangup:200")});
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    ASSERT_TRUE(waitFor([] { return !Wsock().isConnected(); }));
    // No attempt to log in again is expected here: the message is shown, then the end of the
    // program arrives as an exception.
    EXPECT_THROW(Maintien_Session(0, 0), plat::ProgramEnded);
    EXPECT_TRUE(hooks.shown.back().text.startsWith("Impossible to open a dialogue interface"));
}

TEST_F(Link, FailuresOfTheAnswerAreLinkFailures)
{
    // The first four faults never let a whole answer through and must give 2; their short timeout
    // keeps the wait brief. An answer that is cut in pieces or late is still whole in the end and
    // must give 0, so those two get more time.
    const struct
    {
        const char* fault;
        int result;
        int16_t timeout;
    } cases[] = {{"silent:309", 2, 1}, {"drop-before:309", 2, 1}, {"drop-inside:309", 2, 1},
                 {"short:309", 2, 1},  {"split:7", 0, 20},        {"delay:300,309", 0, 5}};
    for (const auto& c : cases) {
        start({QString::fromLatin1(c.fault)});
        Session().Recv_Timeout = c.timeout;
        ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0) << c.fault;
        EXPECT_EQ(request(Req_Maintien_Session), c.result) << c.fault;
        // After a failure the block holds no answer, so its fields are looked at only when the
        // result is 0.
        if (c.result == 0) {
            EXPECT_EQ(Session().Bloc.Entete.Statut, 0) << c.fault;
            EXPECT_EQ(Session().Bloc.Entete.Code_Requete, Req_Maintien_Session) << c.fault;
        }
    }
}

TEST_F(Link, RefusalsLeaveTheSessionOpen)
{
    start({QStringLiteral("refuse:309,0xFFFB")});
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    // A request code no server handles.
    ASSERT_EQ(request(9999), 0);
    EXPECT_EQ(Session().Bloc.Entete.Statut, 1);
    Affiche_Erreur(Session().Bloc.Entete);
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("requête non gérée"));

    // The second request travels on the link that has just carried a refusal. The value given in
    // the fault, 0xFFFB, comes back in code_err, and the link is still open after both.
    ASSERT_EQ(request(Req_Maintien_Session), 0);
    EXPECT_EQ(Session().Bloc.Entete.code_err, 0xFFFB);
    EXPECT_TRUE(Wsock().isConnected());
}

TEST_F(Link, TwoBlocksBackToBackAreReadOneAtATime)
{
    start({QStringLiteral("double:309")});
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    ASSERT_EQ(request(Req_Maintien_Session), 0);
    // The fault sends the answer twice. `request` has consumed the first copy, and the second must
    // still be there whole: waitFor only proves at least 512 bytes, the equality proves that the
    // reader took neither more nor less than one block.
    ASSERT_TRUE(waitFor([] { return Wsock().bytesReceived() >= 512; }));
    EXPECT_EQ(Wsock().bytesReceived(), 512);
}

// A relay on loopback between the console and the server that keeps what the
// console sent, as someone on the path would.
class Relay
{
public:
    // Listens on port 0, so the system picks a free port, which `port` then gives. Everything runs
    // on Qt signals in the test's own thread: bytes move only while the console's login lets
    // events be processed. `target` is captured by value because the slot outlives the
    // constructor.
    explicit Relay(quint16 target)
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this, target] {
            QTcpSocket* console = server_.nextPendingConnection();
            // The console's socket is the parent, so the upstream socket is deleted with it.
            auto* upstream = new QTcpSocket(console);
            upstream->connectToHost(QHostAddress::LocalHost, target);
            QObject::connect(console, &QTcpSocket::readyRead, [this, console, upstream] {
                const QByteArray bytes = console->readAll();
                // Kept before being forwarded, so `sent` is complete by the time the server can
                // answer.
                sent += bytes;
                upstream->write(bytes);
            });
            QObject::connect(upstream, &QTcpSocket::readyRead,
                             [console, upstream] { console->write(upstream->readAll()); });
        });
    }
    quint16 port() const { return server_.serverPort(); }

    QByteArray sent;

private:
    QTcpServer server_;
};

// Gathers `n` bytes however they are split: if 200 of 512 have come, the next read asks for at
// most 312 and leaves what follows in the socket. A wait of 5 seconds without data, or a closed
// link, ends the loop, so the result can be shorter and the caller has to check its size.
QByteArray readExactly(QTcpSocket& socket, qint64 n)
{
    QByteArray bytes;
    while (bytes.size() < n) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(5000))
            break;
        bytes += socket.read(n - bytes.size());
    }
    return bytes;
}

Bloc_Entete header(const QByteArray& bytes)
{
    // Zeroed first: with fewer bytes than a header, the fields not received stay at 0 and nothing
    // is read past the end of `bytes`.
    Bloc_Entete h{};
    std::memcpy(&h, bytes.constData(), std::min<size_t>(sizeof h, bytes.size()));
    return h;
}

// A login sent on a new connection of its own: `build` makes it from the
// greeting of that connection. The answer's header.
Bloc_Entete loginOnNewConnection(const Emulator& emu,
                                 const std::function<QByteArray(const Bloc_Entete&)>& build)
{
    QTcpSocket socket;
    socket.connectToHost(emu.host(), emu.port());
    EXPECT_TRUE(socket.waitForConnected(5000));
    // The greeting has to be read whole before `build` runs, since a login depends on the greeting
    // of its own connection.
    const QByteArray greeting = readExactly(socket, Taille_Entete);
    EXPECT_EQ(greeting.size(), Taille_Entete);
    socket.write(build(header(greeting)));
    socket.flush();
    return header(readExactly(socket, Taille_Entete));
}

TEST_F(Link, ALoginSeenOnTheWireOpensNoOtherConnection)
{
    start();
    Relay relay(emu->port());
    // Redirected after `start`, which has pointed the session straight at the emulator.
    Session().Server_Port = QString::number(relay.port());
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    EXPECT_EQ(Session().Profil_Acces, 7);
    // The console has sent exactly one header, so the bytes kept are the login and nothing else.
    ASSERT_EQ(relay.sent.size(), Taille_Entete);
    const QByteArray recorded = relay.sent;
    const Bloc_Entete seen = header(recorded);

    const auto asRecorded = [&](const Bloc_Entete&) { return recorded; };
    // Starts from the new greeting, so whatever that connection put there is kept, and lays the
    // recorded request, names and password over it. Nom_Requete is copied as it was, still made
    // for the earlier greeting.
    const auto rebuilt = [&](const Bloc_Entete& greeting) {
        Bloc_Entete login = greeting;
        login.Marqueur = seen.Marqueur;
        login.Classe_Taille = seen.Classe_Taille;
        login.Code_Requete = seen.Code_Requete;
        login.Type_Objet = seen.Type_Objet;
        login.Index_Debut = seen.Index_Debut;
        std::memcpy(login.Nom_Requete, seen.Nom_Requete, sizeof login.Nom_Requete);
        std::memcpy(login.Nom_Utilisateur, seen.Nom_Utilisateur, sizeof login.Nom_Utilisateur);
        std::memcpy(login.Mot_Passe, seen.Mot_Passe, sizeof login.Mot_Passe);
        return QByteArray(reinterpret_cast<const char*>(&login), sizeof login);
    };
    // What knowing the code does over the same greeting: the way the
    // replays are sent is sound.
    const auto withTheCode = [&](const Bloc_Entete& greeting) {
        QByteArray login = rebuilt(greeting);
        auto* h = reinterpret_cast<Bloc_Entete*>(login.data());
        // The only difference from `rebuilt`: Nom_Requete is computed again from the code and this
        // connection's greeting. `h` points into `login`, so the bytes returned contain it.
        kvt_cript(QStringLiteral("7777"), greeting, h->Nom_Requete);
        return login;
    };
    const struct
    {
        const char* what;
        std::function<QByteArray(const Bloc_Entete&)> build;
        int statut;
        int codeErr;
        int profil;
    } cases[] = {
        {"sent again as recorded", asRecorded, Statut_Fatal, Fatal_Mot_De_Passe, 0},
        {"rebuilt over the new greeting", rebuilt, Statut_Fatal, Fatal_Mot_De_Passe, 0},
        {"made with the code over the new greeting", withTheCode, Statut_Ok, 0, 7},
    };
    // Each login gets a new connection and therefore a new greeting. Val_Retour gives the profile,
    // 7 when accepted and 0 when refused; the four values are compared together so that a failure
    // prints them all.
    for (const auto& c : cases) {
        const Bloc_Entete answer = loginOnNewConnection(*emu, c.build);
        EXPECT_EQ(
            std::make_tuple(answer.Code_Requete, answer.Statut, answer.code_err, answer.Val_Retour),
            std::make_tuple(Req_Login, c.statut, c.codeErr, c.profil))
            << c.what;
    }
}

TEST_F(Link, TwoLoginsWithOneCodeSendDifferentBytes)
{
    start();
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    const auto logins = journal(Req_Login);
    ASSERT_EQ(logins.size(), 2u);
    // Nom_Requete is where the login carries what is made from the code. It differs between the
    // two because the greetings' random parts, compared just below, differ.
    const QByteArray first(reinterpret_cast<const char*>(logins[0].Nom_Requete), 32);
    const QByteArray second(reinterpret_cast<const char*>(logins[1].Nom_Requete), 32);
    EXPECT_NE(first, second);
    EXPECT_NE(Alea_Accueil(logins[0]), Alea_Accueil(logins[1]));
    EXPECT_FALSE(first.contains("7777"));
}

// True when `code` stands in `bytes` as a value of its own: not inside a
// longer run of digits.
bool holdsAsItsOwn(const QByteArray& bytes, const QByteArray& code)
{
    // Positions before the start or past the end count as no digit, so a code at either edge of
    // the bytes is found.
    const auto digit = [&](qsizetype at) {
        return at >= 0 && at < bytes.size() && bytes.at(at) >= '0' && bytes.at(at) <= '9';
    };
    // The search goes on one byte after each rejected match, so overlapping places are tried too.
    // "1000" is rejected inside "210005", where a 2 stands before it, and accepted between quotes.
    for (qsizetype at = bytes.indexOf(code); at >= 0; at = bytes.indexOf(code, at + 1)) {
        if (!digit(at - 1) && !digit(at + code.size()))
            return true;
    }
    return false;
}

TEST_F(Link, TheStoreHoldsNoAccessCode)
{
    QFile seed(QStringLiteral(VS_SOURCE_DIR "/emulator/seeds/demo/session.json"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const QByteArray seedBytes = seed.readAll();
    const QJsonArray access = QJsonDocument::fromJson(seedBytes).object()["access"].toArray();
    ASSERT_FALSE(access.isEmpty());

    start();
    ASSERT_EQ(Ouvre_Session(QStringLiteral("7777"), 1), 0);
    // The link is closed and the emulator stopped before its files are read, so nothing is still
    // being written to them.
    Ferme_Connexion();
    ASSERT_EQ(emu->stop(), 0);
    // The file and whatever journal SQLite keeps beside it.
    QByteArray stored;
    const QDir data(emu->dataDir());
    for (const QString& name : data.entryList({QStringLiteral("store.sqlite*")}, QDir::Files)) {
        QFile f(data.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        stored += f.readAll();
    }
    ASSERT_FALSE(stored.isEmpty());
    for (const auto& a : access) {
        const QByteArray code = a.toObject()["code"].toString().toUtf8();
        // The same search must find the code in the seed; otherwise finding nothing in the store
        // would prove nothing.
        EXPECT_TRUE(holdsAsItsOwn(seedBytes, code)) << "the search finds " << code.constData();
        EXPECT_FALSE(holdsAsItsOwn(stored, code)) << code.constData();
    }
}

TEST_F(Link, AServerThatNeverGreetsEndsTheLoginAfter15SecondsWithTheScreenAlive)
{
    start({QStringLiteral("no-greeting")});
    // The end of the program is only counted here: an exception would have to cross Qt's event
    // delivery, since the login runs inside a key press.
    hooks.throwOnEnd = false;
    FCodeAcces& dialog = plat::formInstance<FCodeAcces>()();
    dialog.Show();
    QTest::keyClicks(dialog.Code, QStringLiteral("7777"));

    // A timer of the screen keeps firing, and the dialog keeps being drawn,
    // while the login waits.
    const PaintCount paints(&dialog);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        dialog.update();
    });
    timer.start(100);
    QElapsedTimer elapsed;
    elapsed.start();
    // Returns only once the login has given up, so the time measured is that of the whole wait.
    QTest::keyClick(dialog.Code, Qt::Key_Return);
    const qint64 ms = elapsed.elapsed();
    timer.stop();

    EXPECT_GE(ms, 14000);
    EXPECT_LE(ms, 17000);
    // A 100 ms timer fires about 150 times in 15 seconds; 100 leaves room for a slow machine, yet
    // fails if the wait blocks events.
    EXPECT_GE(ticks, 100);
    EXPECT_GE(paints.count(), 50);
    ASSERT_FALSE(hooks.shown.empty());
    EXPECT_EQ(hooks.shown.back().text, Message_Erreur_Dialogue(Phase_Notification, Delai_Depasse));
    EXPECT_EQ(hooks.programEnds, 1);
    plat::unloadAllForms();
}

} // namespace
