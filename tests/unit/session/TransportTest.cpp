/*
 * Drives the client's side of the link, Envoi_Bloc, Reception_Bloc and Arrivee_Donnees, against a
 * server whose raw bytes the tests write and read themselves. A block is a 512-byte header plus an
 * optional data area, and one shared block carries the request out and the answer back, so each
 * receive overwrites what was sent. A send first clears the link of leftovers; the receive that
 * follows drops answers that do not match the request and waits on until its own comes, the link
 * fails or the time runs out. Results are 0 for an answer, 1 without a link, 2 for a failure or
 * time-out, and a negative code for a session error.
 */
#include "support/ScriptedSession.h"

#include <sys/socket.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <vector>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "session/Passerelle.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own hook on every allocation (its public interface).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

// The test writes and reads the server's bytes itself.
class Transport : public ScriptedSession
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so whatever it does with the server is over before manual()
        // hands the server's bytes to the tests.
        ScriptedSession::SetUp();
        server.manual();
    }

    // The session's one shared block, not a copy: a receive replaces the header and data that the
    // last send left in it.
    Bloc_Echange& bloc() { return Session().Bloc; }

    // Sends a block of the test's own and checks that it is the next the
    // server reads: nothing went out before it that was not read.
    void suivantEstLeTemoin()
    {
        // The witness is a separate block, so the shared one keeps the answer a test may still
        // want to check. Object number 4242 sets it apart from the tests' own requests. A failed
        // ASSERT here leaves only this helper, not the test that called it.
        Bloc_Echange temoin{};
        Clear_Bloc_Entete(temoin);
        temoin.Entete.Code_Requete = Req_Existe;
        temoin.Entete.Ident_Objet = 4242;
        ASSERT_EQ(Envoi_Bloc(temoin, 512), 0);
        const QByteArray suite = peer.read(512);
        ASSERT_EQ(suite.size(), 512);
        Bloc_Entete h;
        std::memcpy(&h, suite.constData(), sizeof h);
        EXPECT_EQ(h.Marqueur, 0xFECAFECAu);
        EXPECT_EQ(h.Code_Requete, Req_Existe);
        EXPECT_EQ(h.Ident_Objet, 4242);
    }

    // A second name for the fixture's server, for reading the tests as a talk with the far end of
    // the link. It holds a reference and owns nothing.
    TestServer& peer{server};
};

// A block goes out in one of two sizes, whatever length is asked for: 512 bytes stays 512, while
// 612 (header plus 100 bytes of data) goes out as the full 8704. The witness at the end shows that
// no byte beyond those two blocks was sent.
TEST_F(Transport, SendUsesTheSizeClassAndWritesTheMarker)
{
    Clear_Bloc_Entete(bloc());
    bloc().Entete.Code_Requete = Req_Lect_Par_Generaux;
    ASSERT_EQ(Envoi_Bloc(bloc(), 512), 0);
    const QByteArray sent = peer.read(512);
    ASSERT_EQ(sent.size(), 512);
    Bloc_Entete h;
    std::memcpy(&h, sent.constData(), sizeof h);
    EXPECT_EQ(h.Marqueur, 0xFECAFECAu);
    EXPECT_EQ(h.Classe_Taille, 512);
    EXPECT_EQ(h.Code_Requete, Req_Lect_Par_Generaux);

    std::memset(bloc().Data, 0x42, 100);
    ASSERT_EQ(Envoi_Bloc(bloc(), 512 + 100), 0);
    const QByteArray big = peer.read(8704);
    ASSERT_EQ(big.size(), 8704);
    EXPECT_EQ(Lit_Entier(reinterpret_cast<const uint8_t*>(big.constData()), 4), 8704);
    // The data starts right after the 512-byte header, so the 100 bytes set above must be found at
    // that offset.
    EXPECT_EQ(big.mid(512, 100), QByteArray(100, 0x42));
    suivantEstLeTemoin();
}

// A closed link gives 1 from both calls, which callers can tell from the 2 of a link that fails
// during the wait.
TEST_F(Transport, NothingIsSentOrReadWithoutALink)
{
    Ferme_Connexion();
    EXPECT_EQ(Envoi_Bloc(bloc(), 512), 1);
    EXPECT_EQ(Reception_Bloc(bloc(), 8704), 1);
}

// An answer without data must not touch the data area. The first and last bytes are checked, so a
// clear of either end would show. This test has sent no request, so the receive takes the answer
// whatever its code.
TEST_F(Transport, HeaderOnlyAnswerKeepsTheDataArea)
{
    std::memset(bloc().Data, 0xAB, Taille_Data);
    peer.write(answerBytes(0, 0, {}, 201));
    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    EXPECT_EQ(bloc().Entete.Code_Requete, 201);
    EXPECT_EQ(bloc().Data[0], 0xAB);
    EXPECT_EQ(bloc().Data[Taille_Data - 1], 0xAB);
    EXPECT_FALSE(Session().Attente_Reponse);
}

TEST_F(Transport, DataThatFillsTheDataAreaIsReadAndTheNextBlockKeptIntact)
{
    QByteArray data(Taille_Data, '\0');
    // The pattern repeats every 251 bytes, which divides neither 256 nor 512, so data copied from
    // a shifted position would not compare equal. At a shift of 512, for example, byte 0 would
    // hold 10.
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i % 251);
    peer.write(answerBytes(0, 0, data, 5) + answerBytes(0, 0, {}, 77));
    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bloc().Data), Taille_Data), data);
    // The second block can only be recognised if the first receive stopped exactly at the end of
    // its own data; one byte too many and the header would be out of step.
    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    EXPECT_EQ(bloc().Entete.Code_Requete, 77);
}

#if defined(__SANITIZE_ADDRESS__)
// The largest block the program asks the allocator for while `plus_grande`
// is watched.
std::atomic<size_t> plus_grande{0};
// Runs inside the allocator and on whichever thread allocates, so it keeps to atomics and
// allocates nothing itself. A failed exchange reloads `vu`, and the loop ends as soon as another
// thread has stored a value at least as large.
void Note_Allocation(const volatile void*, size_t taille)
{
    size_t vu = plus_grande.load();
    while (taille > vu && !plus_grande.compare_exchange_weak(vu, taille)) {
    }
}
// The hooks are installed as a pair, so a release hook is given although releases are not
// recorded.
void Note_Liberation(const volatile void*) {}
#endif

// A length the data area cannot hold leaves no way to trust where the next block starts, so the
// receive gives up the link instead of reading on. The lengths are one byte over the limit, a
// plainly larger one, and the largest int32_t, to which not even the header's size can be added
// without overflow.
TEST_F(Transport, ALengthBeyondTheDataAreaEndsTheLinkAtOnce)
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_install_malloc_and_free_hooks(Note_Allocation, Note_Liberation);
#endif
    // A long limit on purpose: a receive that merely waited for the announced bytes would run far
    // past the 3 seconds allowed below.
    Session().Recv_Timeout = 30;
    for (const int32_t lg : {Taille_Data + 1, 100000, std::numeric_limits<int32_t>::max()}) {
        // The first pass uses the fixture's link; later ones find it closed by the pass before and
        // need a new one. The old socket is remembered because remote() may go on returning it
        // until the server has taken the new connection.
        if (!Wsock().isConnected()) {
            QTcpSocket* avant = peer.remote();
            ASSERT_TRUE(peer.connectLink());
            ASSERT_TRUE(waitFor([&] { return peer.remote() && peer.remote() != avant; }));
        }
        // The server goes on sending as if the length were true.
        peer.write(answerBytes(0, 0, QByteArray(Taille_Data * 2, 'z'), 201, lg));
#if defined(__SANITIZE_ADDRESS__)
        // Reset after the answer has been built and written, so only what the receive allocates
        // counts, and no pass inherits the peak of the one before.
        plus_grande = 0;
#endif
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(Reception_Bloc(bloc(), 8704), 2) << lg;
        EXPECT_LT(t.elapsed(), 3000) << lg << ": not at the deadline";
        EXPECT_FALSE(Wsock().isConnected()) << lg;
        EXPECT_FALSE(Session().Attente_Reponse) << lg;
#if defined(__SANITIZE_ADDRESS__)
        // The bound is 4 MiB, 4194304 bytes. Only the largest length can break it by being
        // allocated as announced; 100000 bytes would stay below.
        EXPECT_LT(plus_grande.load(), size_t{4} << 20) << lg;
#endif
    }
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
#endif
}

// Once an answer carries data, the area after it is cleared: with 10 bytes sent, byte 9 is the
// last 'x' and byte 10 is 0 instead of the old 0xAB. An answer with no data leaves the area alone.
TEST_F(Transport, ShortDataIsFollowedByZerosNotByStaleBytes)
{
    std::memset(bloc().Data, 0xAB, Taille_Data);
    peer.write(answerBytes(0, 0, QByteArray(10, 'x')));
    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    EXPECT_EQ(bloc().Data[9], 'x');
    EXPECT_EQ(bloc().Data[10], 0);
}

// Asking for 512 bytes means the caller wants no data, yet the 100 bytes must still be taken off
// the link. Left there, they would be read as the next header, and the second receive would not
// find code 2.
TEST_F(Transport, HeaderSizeReceiveDropsTheData)
{
    std::memset(bloc().Data, 0xAB, Taille_Data);
    peer.write(answerBytes(0, 0, QByteArray(100, 'd'), 1) +
               answerBytes(0, 0, QByteArray(3, 'e'), 2));
    ASSERT_EQ(Reception_Bloc(bloc(), 512), 0);
    EXPECT_EQ(bloc().Data[0], 0xAB);
    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    EXPECT_EQ(bloc().Entete.Code_Requete, 2);
    EXPECT_EQ(bloc().Data[0], 'e');
}

TEST_F(Transport, BackToBackBlocksAreReadOneAtATime)
{
    const QByteArray second = answerBytes(0, 0, QByteArray(10, 's'), 2);
    peer.write(answerBytes(0, 0, QByteArray(10, 'f'), 1) + second);
    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    EXPECT_EQ(bloc().Entete.Code_Requete, 1);
    // The second is left whole, on the connection or taken already.
    Wsock().hasData(std::numeric_limits<qint64>::max());
    EXPECT_EQ(Wsock().bytesReceived(), second.size());
}

TEST_F(Transport, AnswerInSmallPiecesIsAssembled)
{
    const QByteArray answer = answerBytes(0, 0, QByteArray(300, 'p'), 9);
    // The 812 bytes go out in nine pieces, 10 ms apart: eight of 97 and a last one of 36, which
    // mid() cuts short by itself. The header alone spans six pieces, so both the header and the
    // data have to be put together.
    for (int i = 0; i * 97 < answer.size(); ++i)
        peer.writeLater(10 * i, answer.mid(i * 97, 97));
    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    EXPECT_EQ(bloc().Entete.Code_Requete, 9);
    EXPECT_EQ(bloc().Data[299], 'p');
}

TEST_F(Transport, BytesTheSocketHoldsComeBeforeThoseStillOnTheConnection)
{
    const QByteArray first = answerBytes(0, 0, QByteArray(300, 'f'), 1);
    const QByteArray second = answerBytes(0, 0, QByteArray(10, 's'), 2);
    // The socket has read the start of the first answer; the rest of it and
    // the second answer are on the connection, not yet seen by the loop.
    peer.write(first.left(100));
    // Waits until the first 100 bytes are in the socket's own buffer. Without this they could
    // still be on the connection with the rest, and the order of the two sources would not be
    // tested.
    ASSERT_TRUE(waitFor([] { return Wsock().bytesReceived() >= 100; }));
    peer.write(first.mid(100) + second);
    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    EXPECT_EQ(bloc().Entete.Code_Requete, 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bloc().Data), 300), QByteArray(300, 'f'));
    Wsock().hasData(std::numeric_limits<qint64>::max());
    EXPECT_EQ(Wsock().bytesReceived(), second.size());
    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    EXPECT_EQ(bloc().Entete.Code_Requete, 2);
    EXPECT_EQ(bloc().Data[9], 's');
    // Nothing is left over, so the bytes from both sources were each counted once.
    EXPECT_EQ(Wsock().bytesReceived(), 0);
}

TEST_F(Transport, AResetAfterPartOfTheDataIsALinkFailure)
{
    // The header, part of its data and the reset are all there before the
    // receive starts.
    peer.write(answerBytes(0, 0, QByteArray(50, 'z'), 4, 200));
    // Lingering switched on with a time of zero makes the close send a reset instead of an orderly
    // end. It has to be set before abort() closes the socket.
    const linger sur_le_champ{1, 0};
    ASSERT_EQ(::setsockopt(static_cast<int>(peer.remote()->socketDescriptor()), SOL_SOCKET,
                           SO_LINGER, &sur_le_champ, sizeof sur_le_champ),
              0);
    peer.remote()->abort();
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Reception_Bloc(bloc(), 8704), 2);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_FALSE(Wsock().isConnected());
    EXPECT_FALSE(Session().Attente_Reponse);
}

// Only status 2 turns the code into the result; a refusal, status 1, still returns 0 and leaves
// its code in the header for the caller. The code is read as a signed 16-bit value: 0xFFFA is
// 65530, and 65530 - 65536 gives -6.
TEST_F(Transport, StatusDecidesTheResult)
{
    const struct
    {
        int32_t statut;
        int32_t code;
        int result;
    } cases[] = {{0, 0, 0},   {1, 0xFFFF, 0}, {1, 1, 0},
                 {2, -5, -5}, {2, -2, -2},    {2, static_cast<int32_t>(0x0000FFFA), -6}};
    for (const auto& c : cases) {
        peer.write(answerBytes(c.statut, c.code));
        EXPECT_EQ(Reception_Bloc(bloc(), 8704), c.result) << c.statut << " " << c.code;
    }
    peer.write(answerBytes(1, 0xFFFF));
    Reception_Bloc(bloc(), 8704);
    EXPECT_EQ(bloc().Entete.code_err, 65535) << "a refusal code arrives unsigned";
}

// The first receive gets its answer after 300 ms, within the limit; the second gets nothing and
// must return 2 between 450 and 1600 ms for a limit of 1.
TEST_F(Transport, TimeOutEndsAtTheRoundedDeadline)
{
    Session().Recv_Timeout = 1;
    peer.writeLater(300, answerBytes(0, 0));
    EXPECT_EQ(Reception_Bloc(bloc(), 8704), 0);

    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Reception_Bloc(bloc(), 8704), 2);
    EXPECT_GE(t.elapsed(), 450);
    EXPECT_LE(t.elapsed(), 1600);
    // A lost link clears this flag, a header time-out does not. While it is set, Arrivee_Donnees
    // leaves arriving bytes where they are, and the next send then drops them.
    EXPECT_TRUE(Session().Attente_Reponse) << "stays set after a header time-out";
}

TEST_F(Transport, LinkLostWhileDataIsAwaitedIsALinkFailure)
{
    peer.write(answerBytes(0, 0, QByteArray(50, 'z'), 4, 200));
    // The remote socket is the timer's context, so the call is dropped if that socket is destroyed
    // first. The orderly close comes while 150 of the 200 announced bytes are still due.
    QTimer::singleShot(100, peer.remote(), [this] { peer.remote()->disconnectFromHost(); });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Reception_Bloc(bloc(), 8704), 2);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_FALSE(Session().Attente_Reponse);
}

// The same result as a loss during the data, although not one byte of an answer has come.
TEST_F(Transport, LinkLostWhileTheHeaderIsAwaited)
{
    QTimer::singleShot(100, peer.remote(), [this] { peer.remote()->abort(); });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Reception_Bloc(bloc(), 8704), 2);
    EXPECT_LT(t.elapsed(), 3000);
}

// With no request waiting, a block with the login code and status 2 is a notice from the server.
// Code -3 shows one message and ends the program, which the test sees as an exception.
TEST_F(Transport, UnsolicitedNoticeEndsTheProgram)
{
    peer.write(answerBytes(2, -3, {}, Req_Login));
    ASSERT_TRUE(waitFor([] { return Wsock().bytesReceived() >= 512; }));
    EXPECT_THROW(Arrivee_Donnees(), plat::ProgramEnded);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("Arret du serveur"));
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Configuration"));
}

// Each case differs from a real notice in one thing only: a re-login under way, another request
// code, or a status other than 2. The block is then taken off the link whole, 532 bytes with its
// 20 of data, and no message appears.
TEST_F(Transport, UnsolicitedDataIsDroppedWhenItIsNoNotice)
{
    const struct
    {
        const char* name;
        bool reconnecting;
        int32_t code;
        int32_t statut;
    } cases[] = {{"during a re-login", true, Req_Login, 2},
                 {"another request code", false, 201, 2},
                 {"a success", false, Req_Login, 0}};
    for (const auto& c : cases) {
        Session().Reconnexion_En_Cours = c.reconnecting;
        peer.write(answerBytes(c.statut, -2, QByteArray(20, 'u'), c.code));
        ASSERT_TRUE(waitFor([] { return Wsock().bytesReceived() >= 532; })) << c.name;
        Arrivee_Donnees();
        EXPECT_TRUE(hooks.shown.empty()) << c.name;
        EXPECT_EQ(Wsock().bytesReceived(), 0) << c.name;
    }
}

// The block would count as a notice if nothing were awaited. With the flag set it belongs to the
// waiting receive, so all 512 bytes must still be there afterwards.
TEST_F(Transport, DataArrivalLeavesTheAnswerToTheWaitingRequest)
{
    Session().Attente_Reponse = true;
    peer.write(answerBytes(2, -2, {}, Req_Login));
    ASSERT_TRUE(waitFor([] { return Wsock().bytesReceived() >= 512; }));
    Arrivee_Donnees();
    EXPECT_EQ(Wsock().bytesReceived(), 512);
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(Transport, NoUserInputIsDeliveredWhileAnAnswerIsAwaited)
{
    QPushButton button(QStringLiteral("Ok"));
    button.resize(100, 40);
    button.show();
    ASSERT_TRUE(
        waitFor([&] { return button.windowHandle() && button.windowHandle()->isExposed(); }));
    int clicks = 0;
    // Starts at -1 so that a 0 afterwards proves the timer below ran and saw no click, and is not
    // just the starting value.
    int clicksWhenAnswered = -1;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });

    // The press and release are queued as window system events, as real input would be, so they
    // pass through the event loop of the wait. Calling click() on the button would bypass what is
    // tested.
    QTimer::singleShot(50, [&] {
        const QPointF at(50, 20);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            button.windowHandle(), at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
            QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            button.windowHandle(), at, button.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
            QEvent::MouseButtonRelease);
    });
    // Takes the count before the answer is written, 250 ms after the click was queued, so a click
    // delivered inside the wait would have had time to show.
    QTimer::singleShot(300, [&] {
        clicksWhenAnswered = clicks;
        peer.write(answerBytes(0, 0));
    });
    // A timer that would send during the wait skips its tick.
    int skipped = 0;
    int sent = 0;
    QTimer ticker;
    // Timers do run during the wait, unlike user input, so a timer's own code must ask
    // Liaison_Occupee before it sends. `skipped` above 0 shows that ticks came during the wait,
    // and `sent` at 0 that each was held back.
    QObject::connect(&ticker, &QTimer::timeout, [&] { Liaison_Occupee() ? ++skipped : ++sent; });
    ticker.start(20);

    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    ticker.stop();
    EXPECT_EQ(clicksWhenAnswered, 0) << "the click ran inside the wait";
    EXPECT_GT(skipped, 0);
    EXPECT_EQ(sent, 0);
    // The click is not lost: it comes once the wait is over.
    EXPECT_TRUE(waitFor([&] { return clicks == 1; }, 2000));
}

// The trace lines of the link, while the test runs.
std::vector<QString> traces;
// Takes every Qt message whatever its type, so tests install it only around the call they watch
// and put the former handler back at once.
void Note_Trace(QtMsgType, const QMessageLogContext&, const QString& texte)
{
    traces.push_back(texte);
}

// The answer to a request, as the server echoes its code.
QByteArray answerTo(int32_t code, const QByteArray& data = {})
{
    return answerBytes(0, 0, data, code);
}

// The foreign answer's 40 bytes of data must go with its header, or the wait would go on in the
// middle of a block. The length and first byte checked below are those of the second answer.
TEST_F(Transport, AnAnswerToAnotherRequestIsDroppedAndTheWaitGoesOn)
{
    Clear_Bloc_Entete(bloc());
    bloc().Entete.Code_Requete = Req_Lect_Par_Generaux;
    ASSERT_EQ(Envoi_Bloc(bloc(), 512), 0);
    ASSERT_EQ(peer.read(512).size(), 512);
    peer.write(answerTo(Req_Langues_Dispo, QByteArray(40, 'l')));
    peer.writeLater(100, answerTo(Req_Lect_Par_Generaux, QByteArray(60, 'p')));
    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    EXPECT_EQ(bloc().Entete.Code_Requete, Req_Lect_Par_Generaux);
    EXPECT_EQ(bloc().Entete.Lg_Data, 60);
    EXPECT_EQ(bloc().Data[0], 'p');
    EXPECT_EQ(Wsock().bytesReceived(), 0);
}

// An answer's header as a server writes it: the request's header back with
// the fields given.
Bloc_Entete Reponse(int32_t code, int32_t type, int32_t ident, int32_t debut, int32_t nb,
                    int32_t statut = 0, int32_t val = 0)
{
    Bloc_Entete e{};
    e.Code_Requete = code;
    e.Type_Objet = type;
    e.Ident_Objet = ident;
    e.Index_Debut = debut;
    e.Nb_Max = nb;
    e.Statut = statut;
    e.Val_Retour = val;
    return e;
}

// The request code must match; after that, a zero in the answer counts as not filled in, and any
// other value must equal the request's. List pages differ: their count may change, and Val_Retour
// has to equal the index asked for. "The page before" has index 0, which alone would pass as
// unfilled, so its Val_Retour of 0 against 157 is what rules it out. A refused page is accepted
// whatever its Val_Retour.
TEST(ReponseDe, AnAnswerIsItsRequestsOwnWhenItEchoesOrLeavesZero)
{
    const Bloc_Entete lecture = Reponse(Req_Lect_Objet, 5, 412003, 0, 0);
    const Bloc_Entete morceau = Reponse(Req_Lect_Table_CSTA, 0, 0, 112, 96);
    const Bloc_Entete page = Reponse(Req_Liste_Objets, 5, 0, 157, 157);
    const struct
    {
        const char* name;
        Bloc_Entete requete;
        Bloc_Entete reponse;
        bool sienne;
    } cases[] = {
        {"echoed", lecture, Reponse(Req_Lect_Objet, 5, 412003, 0, 0), true},
        {"all left zero", lecture, Reponse(Req_Lect_Objet, 0, 0, 0, 0), true},
        {"another code", lecture, Reponse(Req_Ecrit, 5, 412003, 0, 0), false},
        {"another object", lecture, Reponse(Req_Lect_Objet, 5, 412002, 0, 0), false},
        {"another kind", lecture, Reponse(Req_Lect_Objet, 7, 412003, 0, 0), false},
        {"a refusal for another object", lecture, Reponse(Req_Lect_Objet, 5, 412002, 0, 0, 1),
         false},
        {"the chunk asked for", morceau, Reponse(Req_Lect_Table_CSTA, 0, 0, 112, 96), true},
        {"a chunk left zero", morceau, Reponse(Req_Lect_Table_CSTA, 0, 0, 0, 0), true},
        {"the chunk before", morceau, Reponse(Req_Lect_Table_CSTA, 0, 0, 16, 96), false},
        {"a chunk of another count", morceau, Reponse(Req_Lect_Table_CSTA, 0, 0, 112, 40), false},
        {"a page of the size the server chose", page,
         Reponse(Req_Liste_Objets, 5, 0, 157, 100, 0, 157), true},
        {"a page with no size", page, Reponse(Req_Liste_Objets, 5, 0, 157, 0, 0, 157), true},
        {"the page before, sent twice", page, Reponse(Req_Liste_Objets, 5, 0, 0, 157, 0, 0), false},
        {"a page from another index", page, Reponse(Req_Liste_Objets, 5, 0, 157, 157, 0, 0), false},
        {"a refused page", page, Reponse(Req_Liste_Objets, 5, 0, 157, 157, 1, -1), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Est_Reponse_De(c.requete, c.reponse), c.sienne) << c.name;
}

// A request for one object, as a screen sends it.
void Envoie_Lecture(Bloc_Echange& b, int32_t ident)
{
    Clear_Bloc_Entete(b);
    b.Entete.Code_Requete = Req_Lect_Objet;
    b.Entete.Type_Objet = 5;
    b.Entete.Ident_Objet = ident;
}

TEST_F(Transport, AnotherObjectsAnswerSentTwiceIsDroppedWhileTheWaitGoesOn)
{
    // The second copy of 412002's answer comes after the request for
    // 412003 has gone, and before 412003's own.
    Envoie_Lecture(bloc(), 412003);
    ASSERT_EQ(Envoi_Bloc(bloc(), 512), 0);
    ASSERT_EQ(peer.read(512).size(), 512);
    // Code and kind equal those of the request, so only the object number tells the two answers
    // apart. These headers are built by hand, which is why the marker and the data length are set
    // here too.
    Bloc_Entete vieille = Reponse(Req_Lect_Objet, 5, 412002, 0, 0);
    vieille.Marqueur = Valeur_Marqueur;
    vieille.Lg_Data = 40;
    peer.write(QByteArray(reinterpret_cast<const char*>(&vieille), sizeof vieille) +
               QByteArray(40, '2'));
    Bloc_Entete sienne = Reponse(Req_Lect_Objet, 5, 412003, 0, 0);
    sienne.Marqueur = Valeur_Marqueur;
    sienne.Lg_Data = 40;
    peer.writeLater(50, QByteArray(reinterpret_cast<const char*>(&sienne), sizeof sienne) +
                            QByteArray(40, '3'));
    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    EXPECT_EQ(bloc().Entete.Ident_Objet, 412003);
    EXPECT_EQ(bloc().Data[0], '3');
}

// Object, index and count are all set in the request and none comes back in the answer. A strict
// comparison would drop it and the wait would time out.
TEST_F(Transport, AServerThatLeavesTheFieldsZeroIsStillHeard)
{
    Envoie_Lecture(bloc(), 412003);
    bloc().Entete.Index_Debut = 16;
    bloc().Entete.Nb_Max = 96;
    ASSERT_EQ(Envoi_Bloc(bloc(), 512), 0);
    ASSERT_EQ(peer.read(512).size(), 512);
    peer.write(answerTo(Req_Lect_Objet, QByteArray(20, 'z')));
    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    EXPECT_EQ(bloc().Data[0], 'z');
}

TEST_F(Transport, ARequestMadeWhileAnotherAwaitsItsAnswerIsNotMade)
{
    // A timer's request during the wait: refused at once, nothing sent or
    // read, and the awaited answer is still the first request's.
    std::vector<Echange> pendant;
    QTimer::singleShot(30, [&] {
        Bloc_Echange autre{};
        Envoie_Lecture(autre, 999);
        traces.clear();
        // The handler is in place only for the refused exchange, so the single trace expected
        // below can come from nothing else.
        const QtMessageHandler avant = qInstallMessageHandler(Note_Trace);
        pendant.push_back(Echange_Bloc(autre));
        qInstallMessageHandler(avant);
        // The first answer is written only after the refusal, so the first request is still
        // waiting when the second is tried.
        peer.write(answerTo(Req_Lect_Par_Generaux, QByteArray(60, 'p')));
    });
    Clear_Bloc_Entete(bloc());
    bloc().Entete.Code_Requete = Req_Lect_Par_Generaux;
    ASSERT_EQ(Envoi_Bloc(bloc(), 512), 0);
    ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0);
    // Checked first because a timer that never ran would leave nothing to look at in pendant[0].
    ASSERT_EQ(pendant.size(), 1u);
    EXPECT_EQ(pendant[0], Echange::Occupee);
    EXPECT_EQ(bloc().Data[0], 'p');
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_TRUE(traces[0].startsWith(QStringLiteral("link:"))) << traces[0].toStdString();
    // One request went out: the first.
    EXPECT_EQ(peer.read(512).size(), 512);
    suivantEstLeTemoin();
    EXPECT_TRUE(hooks.shown.empty());
    // Once the wait is over, the next exchange is made.
    Envoie_Lecture(bloc(), 412001);
    ASSERT_EQ(Envoi_Bloc(bloc(), 512), 0);
    EXPECT_EQ(peer.read(512).size(), 512);
}

// Dropping an answer does not end the wait, but the limit still does. The second answer has code
// 0, which shows that a zero code, unlike a zero in the other fields, does not pass for the
// request's own.
TEST_F(Transport, OnlyForeignAnswersEndInATimeOut)
{
    Session().Recv_Timeout = 1;
    Clear_Bloc_Entete(bloc());
    bloc().Entete.Code_Requete = Req_Lect_Compteur;
    ASSERT_EQ(Envoi_Bloc(bloc(), 512), 0);
    peer.write(answerTo(Req_Lect_Par_Generaux, QByteArray(60, 'p')) + answerTo(0));
    EXPECT_EQ(Reception_Bloc(bloc(), 8704), 2);
    EXPECT_NE(bloc().Entete.Code_Requete, Req_Lect_Par_Generaux);
}

// A notice carries the login code, not the request's, yet it must not be dropped as foreign: the
// waiting receive returns its code, -3.
TEST_F(Transport, ASessionNoticeDuringAWaitKeepsItsMeaning)
{
    Clear_Bloc_Entete(bloc());
    bloc().Entete.Code_Requete = Req_Lect_Compteur;
    ASSERT_EQ(Envoi_Bloc(bloc(), 512), 0);
    peer.write(answerBytes(2, -3, {}, Req_Login));
    EXPECT_EQ(Reception_Bloc(bloc(), 8704), -3);
}

TEST_F(Transport, BytesLeftOnTheLinkAreDroppedBeforeASend)
{
    // What the link holds before the send, and the rest of it, which comes
    // after the send and before the answer.
    const QByteArray entiere = answerTo(6, QByteArray(300, 'r'));
    const struct
    {
        const char* name;
        QByteArray left;
        QByteArray rest;
    } cases[] = {
        {"an answer sent twice", answerTo(Req_Langues_Dispo, QByteArray(40, 'l')), {}},
        {"two answers and a piece",
         answerTo(5, QByteArray(8192, 'a')) + answerTo(6) + entiere.left(100), entiere.mid(100)},
        {"a piece of a header", entiere.left(30), entiere.mid(30)},
        {"a header and part of its data", entiere.left(600), entiere.mid(600)},
    };
    for (const auto& c : cases) {
        peer.write(c.left);
        // Waits for the exact number, because the trace must name it: 552 bytes in the first case,
        // 9316 in the second (8704, 512 and 100).
        ASSERT_TRUE(waitFor([&] { return Wsock().bytesReceived() == c.left.size(); })) << c.name;
        traces.clear();
        const QtMessageHandler avant = qInstallMessageHandler(Note_Trace);
        Clear_Bloc_Entete(bloc());
        bloc().Entete.Code_Requete = Req_Lect_Par_Generaux;
        const int envoi = Envoi_Bloc(bloc(), 512);
        qInstallMessageHandler(avant);
        ASSERT_EQ(envoi, 0) << c.name;
        ASSERT_EQ(traces.size(), 1u) << c.name;
        EXPECT_TRUE(traces[0].contains(QString::number(c.left.size()) + QStringLiteral(" bytes")))
            << traces[0].toStdString();
        ASSERT_EQ(peer.read(512).size(), 512) << c.name;
        // The rest of the block cut in two comes after the send, so the receive has to skip
        // exactly that remainder to find the start of its own answer.
        peer.write(c.rest + answerTo(Req_Lect_Par_Generaux, QByteArray(60, 'p')));
        ASSERT_EQ(Reception_Bloc(bloc(), 8704), 0) << c.name;
        EXPECT_EQ(bloc().Entete.Code_Requete, Req_Lect_Par_Generaux) << c.name;
        EXPECT_EQ(bloc().Data[0], 'p') << c.name;
        EXPECT_EQ(Wsock().bytesReceived(), 0) << c.name;
    }
}

// The notice lies behind an ordinary answer, so the bytes cannot just be thrown away as a lump:
// each block has to be looked at. The 1024 bytes awaited are the two headers.
TEST_F(Transport, ANoticeLeftOnTheLinkIsActedOnBeforeASend)
{
    peer.write(answerTo(Req_Langues_Dispo) + answerBytes(2, -3, {}, Req_Login));
    ASSERT_TRUE(waitFor([] { return Wsock().bytesReceived() >= 1024; }));
    Clear_Bloc_Entete(bloc());
    bloc().Entete.Code_Requete = Req_Lect_Par_Generaux;
    EXPECT_THROW(Envoi_Bloc(bloc(), 512), plat::ProgramEnded);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("Arret du serveur"));
}

} // namespace
