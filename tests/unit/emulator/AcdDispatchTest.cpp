// The server stand-in's ACD requests, handed to its dispatcher: the record
// read and written by part, its refusals, and the commands with the state
// they change.

#include "unit/emulator/DispatchFixture.h"

#include <QThread>

#include "protocol/ParGenDAA.h"

namespace {

const QString Kind = QStringLiteral("par_gen_daa");

// Sends the ACD requests through the fixture's `bloc`, which holds the request on the way out and
// the answer afterwards, so a test must read an answer before it prepares the next request.
class AcdDispatch : public DispatchFixture
{
protected:
    // Asks for one part of the record (1 or 2) with its section in Nb_Max: 0 for a read, 1 to 3
    // for a write. The data area is put back after the clear, so the bytes a test laid in `bloc`
    // beforehand go out with the request.
    const Bloc_Entete& part(int code, int index, int section, int length = Taille_Entete)
    {
        const Bloc_Echange keep = bloc;
        Clear_Bloc_Entete(bloc);
        std::memcpy(bloc.Data, keep.Data, sizeof bloc.Data);
        bloc.Entete.Code_Requete = code;
        bloc.Entete.Index_Debut = index;
        bloc.Entete.Nb_Max = section;
        return exchange(length);
    }
    // Returns the command's own result, which is apart from the status: 0 asks the state (1
    // running, 0 stopped), 1 stops, 2 starts, and 3 reloads the seed and gives 0 when that was
    // done.
    int command(int c)
    {
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = Req_Commande_DAA;
        bloc.Entete.Type_Objet = c;
        const Bloc_Entete& h = exchange(Taille_Entete);
        EXPECT_EQ(h.Statut, Statut_Ok) << "command " << c;
        return h.Val_Retour;
    }
    void delay(int ms) { store->setSetting(QStringLiteral("acd_delay"), QString::number(ms)); }
};

TEST_F(AcdDispatch, ReadsTheSeededRecordByPart)
{
    startDemo();
    const QByteArray whole = stored(Kind);
    ASSERT_EQ(whole.size(), Taille_Par_gen_DAA);
    // Part 2 starts where part 1 ends, so its offset is the length of part 1.
    const int starts[2] = {0, Taille_Par_gen_DAA_1};
    const int lengths[2] = {Taille_Par_gen_DAA_1, Taille_Par_gen_DAA_2};
    for (int i = 0; i < 2; ++i) {
        const Bloc_Entete& h = part(Req_Lect_Par_Gen_DAA, i + 1, 0);
        ASSERT_EQ(h.Statut, Statut_Ok);
        EXPECT_EQ(h.Lg_Data, lengths[i]);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bloc.Data), lengths[i]),
                  whole.mid(starts[i], lengths[i]));
    }
    // The demo's distinctive bytes are there: a reserve and a kept tail.
    Par_gen_DAA daa{};
    std::memcpy(&daa, whole.constData(), sizeof daa);
    EXPECT_EQ(daa.Reserve_1[0], 82);
    EXPECT_EQ(daa.Groupes[5].Reserve_G1, 0x1106);
    EXPECT_EQ(QByteArray(daa.Groupes[5].Num_Dissuasion, 15), QByteArray("4206   #dis-g6 "));
    EXPECT_EQ(daa.Qualifs[15].Code, 9016);
}

TEST_F(AcdDispatch, WritesEachPartOverItsOwnBytes)
{
    startDemo();
    const QByteArray before = stored(Kind);
    std::memset(bloc.Data, 0x5C, sizeof bloc.Data);
    ASSERT_EQ(part(Req_Ecr_Par_Gen_DAA, 2, 1, Taille_Entete + Taille_Par_gen_DAA_2).Statut,
              Statut_Ok);
    const QByteArray after = stored(Kind);
    // Part 2 was sent, so the bytes before the boundary must be unchanged and the fill must run
    // from there to the end.
    EXPECT_EQ(after.left(Taille_Par_gen_DAA_1), before.left(Taille_Par_gen_DAA_1));
    EXPECT_EQ(after.mid(Taille_Par_gen_DAA_1), QByteArray(Taille_Par_gen_DAA_2, '\x5C'));

    std::memset(bloc.Data, 0x3A, sizeof bloc.Data);
    ASSERT_EQ(part(Req_Ecr_Par_Gen_DAA, 1, 3, Taille_Entete + Taille_Par_gen_DAA_1).Statut,
              Statut_Ok);
    EXPECT_EQ(stored(Kind),
              QByteArray(Taille_Par_gen_DAA_1, '\x3A') + QByteArray(Taille_Par_gen_DAA_2, '\x5C'));
}

// What the server refuses changes nothing it holds.
TEST_F(AcdDispatch, RefusesPartsItCannotPlace)
{
    startDemo();
    const QByteArray before = stored(Kind);
    struct Case
    {
        const char* what;
        int code;
        int index;
        int section;
        int length;
    };
    // The writes with a bad part or section come with a full block, so that a short length cannot
    // be the reason for their refusal.
    const Case cases[] = {
        {"read part 0", Req_Lect_Par_Gen_DAA, 0, 0, Taille_Entete},
        {"read part 3", Req_Lect_Par_Gen_DAA, 3, 0, Taille_Entete},
        {"read with a section", Req_Lect_Par_Gen_DAA, 1, 3, Taille_Entete},
        {"write part 3", Req_Ecr_Par_Gen_DAA, 3, 1, Taille_Bloc},
        {"write section 0", Req_Ecr_Par_Gen_DAA, 1, 0, Taille_Bloc},
        {"write section 4", Req_Ecr_Par_Gen_DAA, 2, 4, Taille_Bloc},
        {"write without its data", Req_Ecr_Par_Gen_DAA, 1, 1, Taille_Entete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(bloc.Data, 0x77, sizeof bloc.Data);
        const Bloc_Entete& h = part(c.code, c.index, c.section, c.length);
        EXPECT_EQ(h.Statut, Statut_Refus);
        EXPECT_EQ(h.code_err, Err_Parametrage);
        EXPECT_EQ(stored(Kind), before);
    }
}

TEST_F(AcdDispatch, RefusedNthWriteKeepsThePartItCarried)
{
    start({}, {QStringLiteral("refuse:204,65530,2")});
    // Two different fills tell the writes apart: the first is stored, the second is refused, and
    // part 2 keeps the zeros it had before.
    std::memset(bloc.Data, 0x11, sizeof bloc.Data);
    ASSERT_EQ(part(Req_Ecr_Par_Gen_DAA, 1, 1, Taille_Bloc).Statut, Statut_Ok);
    std::memset(bloc.Data, 0x22, sizeof bloc.Data);
    EXPECT_EQ(part(Req_Ecr_Par_Gen_DAA, 2, 1, Taille_Bloc).Statut, Statut_Refus);
    EXPECT_EQ(stored(Kind),
              QByteArray(Taille_Par_gen_DAA_1, '\x11') + QByteArray(Taille_Par_gen_DAA_2, '\0'));
}

TEST_F(AcdDispatch, StopAndStartTakeTheirDelay)
{
    startDemo();
    EXPECT_EQ(command(0), 1);
    delay(300);
    // The stop is accepted at once, but the state still reads 1 until the 300 ms are over; the
    // sleep of 350 ms leaves a margin of 50.
    EXPECT_EQ(command(1), 0);
    EXPECT_EQ(command(0), 1);
    QThread::msleep(350);
    EXPECT_EQ(command(0), 0);
    delay(0);
    EXPECT_EQ(command(2), 0);
    EXPECT_EQ(command(0), 1);
    EXPECT_EQ(command(4), 0);
    EXPECT_EQ(command(0), 1);

    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Commande_DAA;
    bloc.Entete.Type_Objet = 5;
    EXPECT_EQ(exchange(Taille_Entete).Statut, Statut_Refus);
}

TEST_F(AcdDispatch, FactoryReloadRestoresTheSeedOnlyWhileStopped)
{
    startDemo();
    const QByteArray seeded = stored(Kind);
    std::memset(bloc.Data, 0x44, sizeof bloc.Data);
    ASSERT_EQ(part(Req_Ecr_Par_Gen_DAA, 1, 3, Taille_Bloc).Statut, Statut_Ok);
    const QByteArray edited = stored(Kind);
    ASSERT_NE(edited, seeded);

    // The server is still running, so the reload is turned down through its result, under an
    // accepted status, and the edited record stays.
    EXPECT_NE(command(3), 0);
    EXPECT_EQ(stored(Kind), edited);

    EXPECT_EQ(command(1), 0);
    EXPECT_EQ(command(0), 0);
    EXPECT_EQ(command(3), 0);
    EXPECT_EQ(stored(Kind), seeded);
}

} // namespace
