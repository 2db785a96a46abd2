// The login answer: what the server stand-in lays out is what the console's
// login reads, through the one layout they share.

#include "unit/emulator/DispatchFixture.h"

#include "protocol/ReponseLogin.h"
#include "session/Passerelle.h"
#include "session/Session.h"

namespace {

class EmulatorLogin : public DispatchFixture
{
protected:
    // The decoded login is kept in the shared state behind Session(), so it is reset here to keep
    // one test's server out of the next.
    void TearDown() override { Reinitialise_Session(); }
};

TEST_F(EmulatorLogin, TheConsoleReadsTheServerAsSeeded)
{
    // The values sit at the edges of their fields: -1 as an access type reads back as 0xFFFF, and
    // 65536 + 3 keeps its low 16 bits and reads back as 3. Three text lines are given, so
    // Info_Serveur[3] is past the last of them.
    const QJsonObject server{
        {"version", "V8.31"},
        {"traitements", "T8.31b"},
        {"info", QJsonArray{"Serveur vocal – démonstration", "", "Licence"}},
        {"type_acces", QJsonArray{0, 1, 2, -1}},
        {"protocoles", QJsonArray{4, 16, 8, 65536 + 3}},
        {"colonnes", QJsonArray{QJsonObject{{"cartes", QJsonArray{"3.12", "3.12", "3.10"}}},
                                QJsonObject{{"cartes", QJsonArray{"0.01", "0.02", "0.03"}}}}}};
    ASSERT_NO_FATAL_FAILURE(start({{"reponse_login", server}}));
    EXPECT_EQ(bloc.Entete.Val_Retour, 7);
    EXPECT_EQ(bloc.Entete.Type_Interface, 1);
    EXPECT_EQ(bloc.Entete.Lg_Data, Taille_Reponse_Login);

    // Reset first, so that the values checked below can only come from the decoding of the block.
    Reinitialise_Session();
    Lit_Reponse_Login(bloc);
    const Etat_Session& s = Session();
    EXPECT_EQ(s.Profil_Acces, 7);
    EXPECT_EQ(s.Type_Ligne, 1);
    EXPECT_EQ(s.Version_Serveur, QStringLiteral("V8.31   "));
    EXPECT_EQ(s.Version_Traitements, QStringLiteral("T8.31b  "));
    EXPECT_EQ(Sans_Blancs_Finaux(s.Info_Serveur[0]),
              QStringLiteral("Serveur vocal – démonstration"));
    EXPECT_EQ(s.Info_Serveur[1], QString(64, u' '));
    EXPECT_EQ(s.Info_Serveur[3], QString(64, u' ')) << "lines not seeded read blank";
    // Four access types are seeded but three boards count: the entry of -1 is left out of the
    // number, though its protocol word still reads 3.
    EXPECT_EQ(s.Nb_Cartes, 3);
    const struct
    {
        int acces;
        int protocoles;
        QString col0;
        QString col1;
    } cartes[] = {{0, 4, "3.12    ", "0.01    "},
                  {1, 16, "3.12    ", "0.02    "},
                  {2, 8, "3.10    ", "0.03    "},
                  {0xFFFF, 3, QString(8, u' '), QString(8, u' ')}};
    for (int i = 0; i < 4; ++i) {
        const Carte_Serveur& c = s.Cartes_Serveur[i];
        EXPECT_EQ(
            (std::make_tuple(c.Type_Acces, c.Protocoles, c.Colonnes[0], c.Colonnes[1])),
            std::make_tuple(cartes[i].acces, cartes[i].protocoles, cartes[i].col0, cartes[i].col1))
            << "board " << i;
    }
}

TEST_F(EmulatorLogin, RefusalsOfTheLogin)
{
    ASSERT_NO_FATAL_FAILURE(start({}));
    enum class Proof
    {
        OverThisGreeting,
        OverAnotherGreeting,
        SentTwice,
    };
    const struct
    {
        const char* what;
        const char* code;
        Proof proof;
        bool echoes;
        int codeErr;
    } cases[] = {
        {"an unknown code", "1234", Proof::OverThisGreeting, true, Fatal_Mot_De_Passe},
        {"the greeting not sent back", "7777", Proof::OverThisGreeting, false,
         Fatal_Application_Inconnue},
        {"a proof over another greeting", "7777", Proof::OverAnotherGreeting, true,
         Fatal_Mot_De_Passe},
        {"the right code after a wrong one on one greeting", "7777", Proof::SentTwice, true,
         Fatal_Mot_De_Passe},
    };
    for (const auto& c : cases) {
        // Two greetings are asked for in this order so that the one the request echoes is the
        // latest; `other` only serves to compute a proof that does not match it.
        const Bloc_Entete other = greet();
        const Bloc_Entete greeting = greet();
        Clear_Bloc_Entete(bloc);
        // The echo overwrites the whole header, so it has to come before the proof and the request
        // code are laid in. Without it the header stays as cleared, which the server answers as an
        // unknown application.
        if (c.echoes)
            bloc.Entete = greeting;
        kvt_cript(QString::fromLatin1(c.code),
                  c.proof == Proof::OverAnotherGreeting ? other : greeting,
                  bloc.Entete.Nom_Requete);
        bloc.Entete.Code_Requete = Req_Login;
        if (c.proof == Proof::SentTwice) {
            // A wrong code first, on the same greeting.
            const Bloc_Entete request = bloc.Entete;
            kvt_cript(QStringLiteral("0000"), greeting, bloc.Entete.Nom_Requete);
            ASSERT_EQ(exchange(Taille_Entete).code_err, Fatal_Mot_De_Passe) << c.what;
            // kvt_cript() has replaced the proof, so the right request is put back whole. It is
            // refused too: one wrong try uses up the greeting, and 7777 no longer helps over it.
            bloc.Entete = request;
        }
        const Bloc_Entete& h = exchange(Taille_Entete);
        EXPECT_EQ((std::make_pair(h.Statut, h.code_err)), std::make_pair(Statut_Fatal, c.codeErr))
            << c.what;
        EXPECT_FALSE(peer.loggedIn) << c.what;
        // Nothing else is served before a login.
        EXPECT_EQ(ask(Req_Lect_Par_Generaux).code_err, Fatal_Application_Inconnue) << c.what;
    }
}

} // namespace
