// The scripted test server that the console's tests stand on: answers by
// request code, refusals, delays, silence and the log of what it received.

#include "support/ScriptedSession.h"

#include <cstring>

#include <QElapsedTimer>

namespace {

class Scripted : public ScriptedSession
{
protected:
    // Sends a header-only request of `code` and waits for its answer.
    int request(int code, int32_t ident = 0)
    {
        // The shared block still holds the last answer's header; without the clear, its fields
        // would go out with the new request.
        Clear_Bloc_Entete(Session().Bloc);
        Session().Bloc.Entete.Code_Requete = code;
        Session().Bloc.Entete.Ident_Objet = ident;
        EXPECT_EQ(Envoi_Bloc(Session().Bloc, 512), 0);
        // A refusal also returns 0 here, so tests read answer() to tell it from a success.
        return Reception_Bloc(Session().Bloc, 8704);
    }
    // A reference into the shared block, so it shows the latest answer and changes with the next
    // request.
    const Bloc_Entete& answer() const { return Session().Bloc.Entete; }
};

TEST_F(Scripted, AnswersByRequestCode)
{
    int refusedRuns = 0;
    // The handler reads the request and fills in the answer: object 41 gives Val_Retour 42. It
    // must set Lg_Data itself for its 4 bytes to be sent.
    server.on(200, [](const Bloc_Echange& req, Bloc_Echange& a) {
        a.Entete.Val_Retour = req.Entete.Ident_Objet + 1;
        std::memcpy(a.Data, "abcd", 4);
        a.Entete.Lg_Data = 4;
    });
    server.on(202, [&refusedRuns](const Bloc_Echange&, Bloc_Echange&) { ++refusedRuns; });
    // A refusal goes before the handler of the same code, which is why the counter has to stay at
    // 0 until stopRefusing() below.
    server.refuse(202, 0xFFFB);
    server.onAny([](const Bloc_Echange&, Bloc_Echange& a) { a.Entete.Val_Retour2 = 9; });
    const struct
    {
        int code;
        int32_t statut;
        uint32_t erreur;
        int32_t valRetour;
        int32_t valRetour2;
        int lgData;
    } cases[] = {
        {200, 0, 0, 42, 0, 4},     // its own handler
        {201, 0, 0, 0, 9, 0},      // the handler of every other code
        {202, 1, 0xFFFB, 0, 0, 0}, // refused: its handler does not run
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // An answer without data leaves the data area as it was, so the "abcd" of code 200 would
        // still be there for code 201 and make its check fail.
        std::memset(Session().Bloc.Data, 0, 4);
        EXPECT_EQ(request(c.code, 41), 0);
        EXPECT_EQ(answer().Code_Requete, c.code);
        EXPECT_EQ(answer().Statut, c.statut);
        EXPECT_EQ(static_cast<uint32_t>(answer().code_err), c.erreur);
        EXPECT_EQ(answer().Val_Retour, c.valRetour);
        EXPECT_EQ(answer().Val_Retour2, c.valRetour2);
        EXPECT_EQ(answer().Lg_Data, c.lgData);
        EXPECT_EQ(std::memcmp(Session().Bloc.Data, "abcd", 4) == 0, c.lgData == 4);
    }
    EXPECT_EQ(refusedRuns, 0);
    server.stopRefusing();
    EXPECT_EQ(request(202), 0);
    EXPECT_EQ(answer().Statut, 0);
    EXPECT_EQ(refusedRuns, 1);
}

// The count is kept for the refused code alone: the 201 in between does not move it, so the third
// request, the second of code 200, is refused and the fourth goes through again.
TEST_F(Scripted, RefusesOnlyTheNthRequestOfItsCode)
{
    server.refuse(200, 0xFFFF, 2);
    const int codes[] = {200, 201, 200, 200};
    const int32_t statuts[] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        request(codes[i]);
        EXPECT_EQ(answer().Statut, statuts[i]) << i;
    }
    ASSERT_EQ(server.received().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(server.received()[i].Entete.Code_Requete, codes[i]) << i;
    EXPECT_EQ(server.count(200), 3);
    EXPECT_EQ(server.last().Code_Requete, 200);
    server.clearLog();
    EXPECT_EQ(server.count(200), 0);
    request(200);
    EXPECT_EQ(answer().Statut, 0) << "a cleared log does not count the requests again";
}

TEST_F(Scripted, DelayedAndSilentAnswers)
{
    server.delay(200, 400);
    server.silence(201);
    // The limit is longer than the 400 ms delay, so the late answer still arrives, and short
    // enough that the silent request ends soon.
    Session().Recv_Timeout = 2;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(request(200), 0);
    // Checked against 350 rather than 400, to leave room for timer tolerance.
    EXPECT_GE(t.elapsed(), 350);
    EXPECT_EQ(answer().Code_Requete, 200);

    EXPECT_EQ(request(201), 2) << "never answered: the wait times out";
    EXPECT_EQ(server.count(201), 1) << "a silent request is still logged";
}

} // namespace
