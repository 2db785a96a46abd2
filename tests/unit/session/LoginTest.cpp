/*
 * Runs Ouvre_Session against a local TestServer and checks both directions of the login exchange.
 * The server sends a 512-byte greeting, the client returns a login block built over it, and the
 * answer either fills Session() or refuses with a code. Tests set the peer's script first, open
 * the session, then inspect the captured block or the session fields. The last two cover a
 * connection that never gets as far as a login, where the result is 2.
 */
#include "support/SessionFixture.h"

#include <cstring>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

#include "support/Emulator.h"

#include "platform/Wsock.h"
#include "protocol/Acces.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Passerelle.h"
#include "support/TestServer.h"

namespace {

// 128 words of 4 bytes fill the 512. Random content makes a byte that the login should have left
// alone, but cleared or overwrote, very likely to show up in the comparison.
QByteArray randomGreeting()
{
    QByteArray g(512, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(g.data()), 128);
    return g;
}

// The data of a login answer: versions, information lines and four boards,
// board i named by names[i] (empty: not named).
QByteArray loginData(const std::array<const char*, 4>& names)
{
    // Zeroed first, so the gaps between the fields written below are known to be 0.
    Bloc_Echange b{};
    uint8_t* d = b.Data;
    conv_string_t7300(QStringLiteral("V8.31"), 8, d);
    conv_string_t7300(QStringLiteral("T8.31b"), 8, d + 8);
    conv_string_t7300(QStringLiteral("Première ligne"), 64, d + 0xD4);
    // The information lines take 64 bytes each from 0xD4, so the eighth starts at 0xD4 + 7 * 64 =
    // 0x294. Filling just the first and the last checks both ends of the table.
    conv_string_t7300(QStringLiteral("Huitième ligne"), 64, d + 0xD4 + 7 * 64);
    for (int i = 0; i < 4; ++i) {
        // Board 1 gets 0x10001, which must be read back as 1; a reader taking all 32 bits would
        // give 65537.
        Ecrit_Entier(d, 0x400 + 4 * i, 0x10000 + i); // only the low 16 bits count
        Ecrit_Entier(d, 0x410 + 4 * i, 1 << i);
        // Two columns of four 8-byte texts: names from 0x420, then "0.00" to "0.03" from 0x440. An
        // empty names list holds null pointers, which fromLatin1 turns into null strings.
        conv_string_t7300(QString::fromLatin1(names[i]), 8, d + 0x420 + 8 * i);
        conv_string_t7300(QStringLiteral("0.0%1").arg(i), 8, d + 0x420 + 32 + 8 * i);
    }
    return QByteArray(reinterpret_cast<const char*>(d), 0x500);
}

class Login : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        Session().Server_Name = QStringLiteral("127.0.0.1");
        Session().Server_Port = QString::number(peer.port());
        Session().Recv_Timeout = 5;
        Session().Cmd_Pftp = QStringLiteral("21");
    }
    void TearDown() override
    {
        // Closed here while peer still exists: members are destroyed after TearDown has run.
        Ferme_Connexion();
        SessionFixture::TearDown();
    }

    // Runs Ouvre_Session against the peer: greets, captures the login and
    // sends `answer`.
    int login(const QString& code, const QByteArray& greeting, const QByteArray& answer)
    {
        // The script has to be set before Ouvre_Session, which does not return until the exchange
        // is over. The captured block is fetched afterwards for the same reason.
        peer.serveLogin(greeting, answer);
        const int result = Ouvre_Session(code, 1);
        sentLogin = peer.loginBlock();
        return result;
    }

    TestServer peer;
    QByteArray sentLogin;
};

TEST_F(Login, LoginBlockIsBuiltOverTheGreetingByteByByte)
{
    Session().Cmd_User = QStringLiteral("opérateur");
    Session().Cmd_Pass = QStringLiteral("s3cret");
    Session().Cmd_Pftp = QStringLiteral("2121");
    const QByteArray greeting = randomGreeting();
    // ASSERT on the result and on the size, since the code below copies from the block and indexes
    // all 512 bytes.
    ASSERT_EQ(login(QStringLiteral("123456"), greeting, answerBytes(0, 0, loginData({}), 512)), 0);
    ASSERT_EQ(sentLogin.size(), 512);

    Bloc_Entete h;
    std::memcpy(&h, sentLogin.constData(), sizeof h);
    EXPECT_EQ(h.Marqueur, 0xFECAFECAu);
    EXPECT_EQ(h.Classe_Taille, 512);
    EXPECT_EQ(h.Code_Requete, 512);
    EXPECT_EQ(h.Type_Objet, 1);
    // The port travels as a number, converted from the text in Cmd_Pftp.
    EXPECT_EQ(h.Index_Debut, 2121);
    // The code's proof over the salt and fresh bytes of this greeting.
    Bloc_Entete g;
    std::memcpy(&g, greeting.constData(), sizeof g);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h.Nom_Requete), 32),
              Preuve_Acces(Cle_Acces(QStringLiteral("123456"), Sel_Accueil(g)), Alea_Accueil(g)));
    // Text goes out as Latin-1 padded with zeros: the é is the single byte E9, so 9 bytes of name
    // and 23 zeros make 32.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h.Nom_Utilisateur), 32),
              QByteArray("op\xE9rateur") + QByteArray(23, '\0'));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h.Mot_Passe), 32),
              QByteArray("s3cret") + QByteArray(26, '\0'));
    EXPECT_FALSE(sentLogin.contains("123456"));

    // Every byte the login does not set goes back as the greeting had it.
    const auto set = [](int at) {
        // The ranges are 0x000-0x00F, 0x020-0x023 and 0x028-0x087. The last is 96 bytes long, the
        // size of the three 32-byte fields checked above. A field added to the login must be added
        // here too.
        return at < 0x010 || (at >= 0x020 && at < 0x024) || (at >= 0x028 && at < 0x088);
    };
    for (int at = 0; at < 512; ++at) {
        if (!set(at)) {
            ASSERT_EQ(sentLogin[at], greeting[at]) << "byte " << at;
        }
    }
}

// The 21 comes from Cmd_Pftp as SetUp leaves it; user and password are not set by this test and
// must go out as 32 zero bytes each.
TEST_F(Login, WithoutSwitchesTheUserFieldsAreEmptyAndThePortIs21)
{
    ASSERT_EQ(login(QStringLiteral("1"), randomGreeting(), answerBytes(0, 0, loginData({}))), 0);
    Bloc_Entete h;
    std::memcpy(&h, sentLogin.constData(), sizeof h);
    EXPECT_EQ(h.Index_Debut, 21);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h.Nom_Utilisateur), 32), QByteArray(32, 0));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h.Mot_Passe), 32), QByteArray(32, 0));
}

TEST_F(Login, SessionDataComesFromTheAnswer)
{
    QByteArray answer = answerBytes(0, 0, loginData({"3.12", "3.12", "3.10", ""}));
    // These two offsets count from the start of the whole answer, unlike those in loginData, which
    // count from the start of its data.
    Ecrit_Entier(reinterpret_cast<uint8_t*>(answer.data()), 0x108, 7);
    Ecrit_Entier(reinterpret_cast<uint8_t*>(answer.data()), 0x114, 1);
    ASSERT_EQ(login(QStringLiteral("7777"), randomGreeting(), answer), 0);
    const Etat_Session& s = Session();
    EXPECT_EQ(s.Profil_Acces, 7);
    EXPECT_EQ(s.Type_Ligne, 1);
    // Versions keep the blanks that pad them to 8 characters, whereas the other texts are trimmed
    // before comparing.
    EXPECT_EQ(s.Version_Serveur, QStringLiteral("V8.31   "));
    EXPECT_EQ(s.Version_Traitements, QStringLiteral("T8.31b  "));
    EXPECT_EQ(s.Info_Serveur[0].trimmed(), QStringLiteral("Première ligne"));
    EXPECT_EQ(s.Info_Serveur[7].trimmed(), QStringLiteral("Huitième ligne"));
    // The fourth name is empty, so three boards count. The columns of the fourth are filled in all
    // the same, as the check on Cartes_Serveur[3] shows.
    EXPECT_EQ(s.Nb_Cartes, 3);
    EXPECT_EQ(s.Cartes_Serveur[1].Type_Acces, 1);
    EXPECT_EQ(s.Cartes_Serveur[2].Protocoles, 4);
    EXPECT_EQ(s.Cartes_Serveur[3].Colonnes[1].trimmed(), QStringLiteral("0.03"));
    EXPECT_EQ(s.Code_Acces, QString()) << "the caller stores the code";
}

// With line type 1 the count stops at the first unnamed board: "a", "b", "", "d" gives 2, not 3.
// With types 0 and 2 it is 2 even when four boards are named.
TEST_F(Login, BoardCountFollowsTheNamedBoards)
{
    const struct
    {
        std::array<const char*, 4> names;
        int typeLigne;
        int16_t cartes;
    } cases[] = {
        {{"a", "b", "", ""}, 1, 2},  {{"a", "b", "c", ""}, 1, 3},  {{"a", "b", "c", "d"}, 1, 4},
        {{"a", "b", "", "d"}, 1, 2}, {{"a", "b", "c", "d"}, 2, 2}, {{"a", "b", "c", "d"}, 0, 2},
    };
    for (const auto& c : cases) {
        QByteArray answer = answerBytes(0, 0, loginData(c.names));
        Ecrit_Entier(reinterpret_cast<uint8_t*>(answer.data()), 0x114, c.typeLigne);
        // A new server, and so a new port, for each case; the session must be pointed at it before
        // the login.
        TestServer fresh;
        Session().Server_Port = QString::number(fresh.port());
        fresh.serveLogin(randomGreeting(), answer);
        ASSERT_EQ(Ouvre_Session(QStringLiteral("1"), 1), 0);
        EXPECT_EQ(Session().Nb_Cartes, c.cartes) << c.names[2] << c.names[3] << " " << c.typeLigne;
    }
}

// An answer of line type 2 updates Type_Ligne but leaves the board table alone, so "t2a" survives
// although the second answer names its boards "new".
TEST_F(Login, BoardsOfAnEarlierT2SessionStayOnACstaServer)
{
    QByteArray t2 = answerBytes(0, 0, loginData({"t2a", "t2b", "", ""}));
    Ecrit_Entier(reinterpret_cast<uint8_t*>(t2.data()), 0x114, 1);
    ASSERT_EQ(login(QStringLiteral("1"), randomGreeting(), t2), 0);

    TestServer again;
    Session().Server_Port = QString::number(again.port());
    QByteArray csta = answerBytes(0, 0, loginData({"new", "new", "", ""}));
    Ecrit_Entier(reinterpret_cast<uint8_t*>(csta.data()), 0x114, 2);
    again.serveLogin(randomGreeting(), csta);
    ASSERT_EQ(Ouvre_Session(QStringLiteral("1"), 1), 0);
    EXPECT_EQ(Session().Type_Ligne, 2);
    EXPECT_EQ(Session().Cartes_Serveur[0].Colonnes[0].trimmed(), QStringLiteral("t2a"));
}

TEST_F(Login, RefusedLoginReturnsItsCodeAndKeepsThePreviousData)
{
    // Marker values that differ from what the answer carries ("V8.31" for the version), so copying
    // any of it before checking the refusal would show.
    Session().Profil_Acces = -1;
    Session().Version_Serveur = QStringLiteral("old");
    EXPECT_EQ(login(QStringLiteral("9"), randomGreeting(), answerBytes(2, -5, loginData({}))), -5);
    EXPECT_EQ(Session().Profil_Acces, -1);
    EXPECT_EQ(Session().Version_Serveur, QStringLiteral("old"));
}

TEST_F(Login, RefusedConnectionFailsAtOnce)
{
    // The port is one on which no server of this test listens. The limit of 3 seconds separates a
    // refusal reported at once from the long wait for a greeting in the next test.
    Session().Server_Port = QString::number(freePort());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Ouvre_Session(QStringLiteral("1"), 1), 2);
    EXPECT_LT(t.elapsed(), 3000);
}

TEST_F(Login, NoGreetingFailsAfterFifteenSeconds)
{
    // Real time is measured, so this test lasts about fifteen seconds; the bounds leave one second
    // on either side.
    QElapsedTimer t;
    t.start();
    // The server takes the connection and says nothing.
    EXPECT_EQ(Ouvre_Session(QStringLiteral("1"), 1), 2);
    EXPECT_GE(t.elapsed(), 14000);
    EXPECT_LE(t.elapsed(), 16000);
}

} // namespace
