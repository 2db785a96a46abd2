// The server stand-in's distribution lists and mailbox purge, handed to its
// dispatcher: a list read (4) and written (3) with its members checked, its
// name and date following the record; the purge (9) of a mailbox's
// messages; the seeding of the lists.

#include "unit/emulator/DispatchFixture.h"

#include <algorithm>

#include <QJsonDocument>

#include "emulator/Lists.h"
#include "emulator/Mailboxes.h"
#include "emulator/Objects.h"
#include "emulator/VoiceRecords.h"
#include "protocol/EtatBV.h"
#include "protocol/ListDiffusion.h"

namespace {

// The date is the same for each object, so a test that reads back another date knows that it came
// from a record and not from here.
QJsonObject object(int numero, const QString& nom)
{
    return {{"numero", numero}, {"nom", nom}, {"date", "13/01/2025"}};
}

// Mailboxes 412001 (with counters), 412002 and 413001; list 3 seeded with
// two members around a gap, list 4 without a record.
QJsonObject smallServer()
{
    // Objects are seeded by number. The server hands out its own references for them, which the
    // tests look up with referenceOf() before they compare links.
    const QJsonObject objects{
        {"boites_vocales", QJsonArray{object(412001, "Durand Pierre"), object(412002, "Martin"),
                                      object(413001, "Commercial")}},
        {"listes_diffusion", QJsonArray{object(3, "Service commercial"), object(4, "Astreinte")}}};
    // Members are given as mailbox numbers, with -1 for an empty place. The record's date, 5 March
    // 2004, differs on purpose from the object's 13/01/2025, so the tests can tell which of the
    // two the server shows.
    return {{"objets", objects},
            {"listes_diffusion", QJsonArray{QJsonObject{{"numero", 3},
                                                        {"membres", QJsonArray{412002, -1, 413001}},
                                                        {"jour", 5},
                                                        {"mois", 3},
                                                        {"annee", 2004}}}},
            {"boites_vocales",
             QJsonArray{QJsonObject{{"numero", 412001},
                                    {"statistiques", QJsonObject{{"nb_msg_lus", 12},
                                                                 {"nb_msg_non_lus", 3},
                                                                 {"duree_moy_m", 1},
                                                                 {"duree_moy_s", 48},
                                                                 {"jour_depot", 9},
                                                                 {"mois_depot", 1},
                                                                 {"annee_depot", 2025},
                                                                 {"taux_occupation", 15},
                                                                 {"nb_rappels", 4},
                                                                 {"nb_annonces", 2}}}}}}};
}

// Requests and answers share the fixture's one bloc: each exchange overwrites the answer before
// it. Whatever a test needs from an answer has to be copied out before the next request, as read()
// and statistics() do by returning structures.
class EmulatorLists : public DispatchFixture
{
protected:
    // Folds an answer into one number: 0 when accepted, otherwise the error code, which is looked
    // at only when the status is not Ok.
    static int refusal(const Bloc_Entete& h) { return h.Statut == Statut_Ok ? 0 : h.code_err; }

    // Only the header is cleared here, because write() has already packed its list into the data
    // part. The length counts the data bytes after the header, so 0 sends the header alone.
    const Bloc_Entete& send(int code, int kind, int ident, int length = 0)
    {
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = code;
        bloc.Entete.Type_Objet = kind;
        bloc.Entete.Ident_Objet = ident;
        return exchange(Taille_Entete + length);
    }

    // Asks the server for the reference behind a number, and gives -1 when the request is refused.
    // It uses the shared bloc, so it must run before a request is prepared, not in the middle.
    int referenceOf(int number, int kind)
    {
        const Bloc_Entete& h = send(Req_Existe, kind, number);
        return h.Statut == Statut_Ok ? h.Val_Retour : -1;
    }

    // Gives no value when the server refuses the reference, so callers assert on the result before
    // they use it.
    std::optional<List_Diffusion> read(int reference)
    {
        // Cleared before the request, so that nothing left by an earlier exchange can pass for
        // part of this answer.
        Clear_Bloc_Data(bloc);
        const Bloc_Entete& h = send(Req_Lect_Objet, emu::Kind_DistributionList, reference);
        if (h.Statut != Statut_Ok)
            return std::nullopt;
        // An EXPECT, since a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(h.Lg_Data, Taille_List_Diffusion);
        List_Diffusion l{};
        Rd_List_Diffusion(bloc, l);
        return l;
    }

    int write(int reference, const List_Diffusion& list)
    {
        // The list is packed before send(), and the size returned by the packing becomes the
        // length of the data sent.
        const int n = Wr_List_Diffusion(list, bloc);
        return refusal(send(Req_Ecrit, emu::Kind_DistributionList, reference, n));
    }

    // The list's header as the object lists give it.
    QJsonObject header(int number) const
    {
        // Rows are keyed by the number padded with zeros to six digits: list 3 is under "000003".
        // The header lies in "objet/7", apart from the list's record in "enreg/7".
        return QJsonDocument::fromJson(stored(QStringLiteral("objet/7"),
                                              QStringLiteral("%1").arg(number, 6, 10, QChar(u'0'))))
            .object();
    }

    // The status is not looked at, so this is for a mailbox known to exist; the purge test checks
    // a seeded counter before relying on the result.
    Etat_BV statistics(int reference)
    {
        Clear_Bloc_Data(bloc);
        send(Req_Lect_Objet, emu::Kind_Mailbox, reference);
        Etat_BV s{};
        Rd_Etat_BV(bloc, s);
        return s;
    }
};

// A vector lets a test compare the whole array at once, empty places and their positions included.
std::vector<int16_t> members(const List_Diffusion& l)
{
    return {std::begin(l.Membres), std::end(l.Membres)};
}

TEST_F(EmulatorLists, ReadsTheSeededListAndAnEmptyOneForAListWithoutRecord)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    const auto seeded = read(referenceOf(3, emu::Kind_DistributionList));
    ASSERT_TRUE(seeded);
    // The seed 412002, -1, 413001 must come back as references in places 0 and 2. Place 1 stays
    // -1: the gap is kept and the later member does not move up.
    std::vector<int16_t> expected(Nb_Membres_Liste, -1);
    expected[0] = static_cast<int16_t>(referenceOf(412002, emu::Kind_Mailbox));
    expected[2] = static_cast<int16_t>(referenceOf(413001, emu::Kind_Mailbox));
    EXPECT_EQ(members(*seeded), expected);
    // The seeded record has no label, so the text comes from the object's name, padded with spaces
    // to 30 characters.
    EXPECT_EQ(conv_t7300_string(seeded->Libelle, 30),
              QStringLiteral("Service commercial").leftJustified(30));
    EXPECT_EQ(std::make_tuple(seeded->Jour, seeded->Mois, seeded->Annee),
              std::make_tuple(5, 3, 2004));
    EXPECT_EQ(header(3).value("date").toString(), QStringLiteral("05/03/2004"));

    // With no record to read, the answer is built from the object alone: no members, its name as
    // label, and its date 13/01/2025.
    const auto empty = read(referenceOf(4, emu::Kind_DistributionList));
    ASSERT_TRUE(empty);
    EXPECT_EQ(members(*empty), std::vector<int16_t>(Nb_Membres_Liste, -1));
    EXPECT_EQ(conv_t7300_string(empty->Libelle, 30), QStringLiteral("Astreinte").leftJustified(30));
    EXPECT_EQ(std::make_tuple(empty->Jour, empty->Mois, empty->Annee),
              std::make_tuple(13, 1, 2025));
}

TEST_F(EmulatorLists, WriteStoresTheBytesAndTheListTakesItsLabelAndDate)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    const int list = referenceOf(4, emu::Kind_DistributionList);
    // The edit starts from what the server answered, as a client would do, and leaves a gap
    // between two members to show that a write keeps it.
    auto l = read(list);
    ASSERT_TRUE(l);
    l->Membres[0] = static_cast<int16_t>(referenceOf(412001, emu::Kind_Mailbox));
    l->Membres[1] = -1;
    l->Membres[2] = static_cast<int16_t>(referenceOf(412002, emu::Kind_Mailbox));
    conv_string_t7300(QStringLiteral("Astreinte de nuit").leftJustified(30), 30, l->Libelle);
    l->Jour = 12;
    l->Mois = 12;
    l->Annee = 2026;
    ASSERT_EQ(write(list, *l), 0);
    EXPECT_EQ(stored(QStringLiteral("enreg/7"), QStringLiteral("000004")), emu::packed(*l));
    // The label was sent padded to 30 characters, but the object's name comes back without the
    // padding.
    EXPECT_EQ(header(4).value("nom").toString(), QStringLiteral("Astreinte de nuit"));
    EXPECT_EQ(header(4).value("date").toString(), QStringLiteral("12/12/2026"));
    const auto again = read(list);
    ASSERT_TRUE(again);
    EXPECT_EQ(emu::packed(*again), emu::packed(*l));
}

TEST_F(EmulatorLists, WriteRefusesAMemberThatIsNoMailboxOrABadDateAndChangesNothing)
{
    // Each case has one fault. The bad day goes with member -1, which is accepted as an empty
    // place; -2 is refused, so not every negative value means empty.
    const struct
    {
        const char* what;
        int16_t member;
        int32_t day;
        int refusal;
    } cases[] = {
        {"unknown reference", 4242, 1, Err_Destination_Introuvable},
        {"negative, no mailbox", -2, 1, Err_Destination_Introuvable},
        {"day 32", -1, 32, Err_Parametrage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server for each case, so the state compared below owes nothing to the case
        // before.
        ASSERT_NO_FATAL_FAILURE(start(smallServer()));
        const int list = referenceOf(3, emu::Kind_DistributionList);
        const QByteArray before = stored(QStringLiteral("enreg/7"), QStringLiteral("000003"));
        const QJsonObject headerBefore = header(3);
        auto l = read(list);
        ASSERT_TRUE(l);
        l->Membres[5] = c.member;
        l->Jour = c.day;
        EXPECT_EQ(write(list, *l), c.refusal);
        EXPECT_EQ(stored(QStringLiteral("enreg/7"), QStringLiteral("000003")), before);
        EXPECT_EQ(header(3), headerBefore);
    }
}

TEST_F(EmulatorLists, PurgeEmptiesTheMessagesOfThatMailboxOnly)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    const int purged = referenceOf(412001, emu::Kind_Mailbox);
    const Etat_BV before = statistics(purged);
    // Without counters above zero to begin with, the zeros expected after the purge would prove
    // nothing.
    ASSERT_EQ(before.Nb_Msg_Lus, 12);
    const QByteArray other = stored(QStringLiteral("enreg/5"), QStringLiteral("412002"));

    // The purge names the mailbox by its reference and is sent with kind 0, unlike the reads and
    // writes.
    ASSERT_EQ(refusal(send(Req_Purge_BV, 0, purged)), 0);
    // Starting from the earlier statistics makes the comparison cover what must survive too, such
    // as the last deposit date, the 4 callbacks and the 2 announcements.
    Etat_BV expected = before;
    expected.Nb_Msg_Lus = 0;
    expected.Nb_Msg_Non_Lus = 0;
    expected.Duree_Moy_H = 0;
    expected.Duree_Moy_M = 0;
    expected.Duree_Moy_S = 0;
    expected.Taux_Occupation = 0;
    EXPECT_EQ(emu::packed(statistics(purged)), emu::packed(expected));
    EXPECT_EQ(stored(QStringLiteral("enreg/5"), QStringLiteral("412002")), other);

    // A mailbox without a record of its own is purged as a new one.
    EXPECT_EQ(refusal(send(Req_Purge_BV, 0, referenceOf(413001, emu::Kind_Mailbox))), 0);
    EXPECT_EQ(refusal(send(Req_Purge_BV, 0, 4242)), Err_Introuvable);
}

TEST_F(EmulatorLists, DemoListsHoldMailboxesAFullOneAndOneWithAGap)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    const auto full = read(referenceOf(1, emu::Kind_DistributionList));
    ASSERT_TRUE(full);
    std::vector<int16_t> m = members(*full);
    EXPECT_EQ(std::count(m.begin(), m.end(), -1), 0);
    // Sorting brings equal references side by side, which is what adjacent_find needs to spot a
    // mailbox listed twice.
    std::sort(m.begin(), m.end());
    EXPECT_EQ(std::adjacent_find(m.begin(), m.end()), m.end()) << "no mailbox twice";
    const auto gap = read(referenceOf(2, emu::Kind_DistributionList));
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->Membres[1], -1);
    EXPECT_NE(gap->Membres[2], -1);
}

TEST_F(EmulatorLists, SeedRefusesListsItCannotHold)
{
    // An empty text marks a seed that must be accepted: the last case, a list with an empty array
    // of members.
    const struct
    {
        QJsonArray lists;
        const char* says;
    } cases[] = {
        {{QJsonObject{{"numero", 9}}}, "the number of a list of the objects"},
        {{QJsonObject{{"numero", 3}, {"membres", QJsonArray{777}}}}, "no mailbox numbered 777"},
        {{QJsonObject{{"numero", 3}}, QJsonObject{{"numero", 3}}}, "given twice"},
        {{QJsonObject{{"numero", 3}, {"membres", QJsonArray(QJsonArray{})}}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        QJsonObject seed = smallServer();
        seed["listes_diffusion"] = c.lists;
        if (*c.says == '\0') {
            ASSERT_NO_FATAL_FAILURE(start(seed));
            continue;
        }
        expectSeedRefused(seed, c.says, {"enreg/7", "enreg/5"});
    }
    QJsonObject tooMany = smallServer();
    QJsonArray thirtyNine;
    // One member more than a list holds, 39 against 38. The mailbox exists, so the count is what
    // the expected message complains of.
    for (int i = 0; i < Nb_Membres_Liste + 1; ++i)
        thirtyNine.append(412001);
    tooMany["listes_diffusion"] = QJsonArray{QJsonObject{{"numero", 3}, {"membres", thirtyNine}}};
    expectSeedRefused(tooMany, "at most 38", {"enreg/7"});
}

} // namespace
