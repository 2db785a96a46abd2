// The server stand-in's mailboxes, handed to its dispatcher: the read (4)
// of a record and its statistics, the write (3) stored byte for byte with
// its refusals, the creation (2) with a new mailbox's settings or its
// model's, and the seeding of the records.

#include "unit/emulator/DispatchFixture.h"

#include <algorithm>
#include <set>

#include <QCryptographicHash>
#include <QDate>

#include "emulator/Mailboxes.h"
#include "emulator/Objects.h"
#include "protocol/EtatBV.h"
#include "protocol/ParBV.h"

namespace {

// The length comes from the array's type and the padding is kept, so expected texts must carry
// their trailing spaces: a six-character code reads as "4821" and two spaces.
template <size_t N> QString text(const char (&field)[N])
{
    return conv_t7300_string(field, static_cast<int>(N));
}

// Fills the field with spaces first and writes no terminator; a value longer than the field is
// cut. In the 16-character label, "Durand P." gives 9 letters and 7 spaces. The bytes are copied
// without conversion, so values should be plain ASCII; create() converts accented names with
// conv_string_t7300.
template <size_t N> void putText(char (&field)[N], const char* value)
{
    std::memset(field, ' ', N);
    std::memcpy(field, value, std::min(N, std::strlen(value)));
}

QJsonObject object(int numero, const QString& nom)
{
    return {{"numero", numero}, {"nom", nom}, {"date", "13/01/2025"}};
}

// Mailboxes 412001 (seeded: an answering and recording mailbox with its
// counters), 412002 and 413001 (no record); list 3, application 10,
// announcement 21, mailbox announcement 1.
QJsonObject smallServer()
{
    const QJsonObject objects{
        {"boites_vocales", QJsonArray{object(412001, "Durand Pierre"), object(412002, "Martin"),
                                      object(413001, "Commercial")}},
        {"listes_diffusion", QJsonArray{object(3, "Service commercial")}},
        {"applications", QJsonArray{object(10, "Service client")}},
        {"annonces", QJsonArray{object(21, "Service commercial")}},
        {"annonces_bv", QJsonArray{object(1, "Accueil messagerie")}}};
    // Mailboxes and applications are named by number here and come back as references, while an
    // announcement slot comes back with the number given. A slot's type picks where it looks: 0
    // for the announcements, 1 for the mailbox announcements. No date or label is given, so both
    // come from the object.
    return {{"objets", objects},
            {"boites_vocales",
             QJsonArray{QJsonObject{
                 {"numero", 412001},
                 {"type", 1},
                 {"classe", 2},
                 {"code_acces", "4821"},
                 {"duree_max_bv", 60},
                 {"duree_max_msg", 180},
                 {"nb_max_msg", 30},
                 {"nb_max_archives", 10},
                 {"appli_non_standard", 10},
                 {"renvois", QJsonArray{QJsonObject{{"bv_cible", 412002}, {"actif", -1}}}},
                 {"annonces", QJsonArray{QJsonObject{{"type", 1}, {"reference", 1}},
                                         QJsonObject{{"type", 0}, {"reference", 21}}}},
                 {"statistiques", QJsonObject{{"nb_msg_lus", 12},
                                              {"nb_msg_non_lus", 3},
                                              {"taux_occupation", 15},
                                              {"nb_annonces", 2},
                                              {"reserve_2", QJsonArray{1, 2, 3}}}}}}}};
}

// The fixture's bloc carries both the request and its answer, so each helper overwrites what the
// previous one left. Tests look up references first, keep read answers as copies, and use
// storedMailbox() or mailboxRows() to see the store itself without going through a request.
class EmulatorMailboxes : public DispatchFixture
{
protected:
    static int refusal(const Bloc_Entete& h) { return h.Statut == Statut_Ok ? 0 : h.code_err; }

    // Clears the header but leaves the data part alone, since write() packs the record there
    // before calling. The kind is fixed to mailboxes.
    const Bloc_Entete& send(int code, int ident, int length = 0)
    {
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = code;
        bloc.Entete.Type_Objet = emu::Kind_Mailbox;
        bloc.Entete.Ident_Objet = ident;
        return exchange(Taille_Entete + length);
    }

    // Fills its own header because send() knows only mailboxes, and lists and applications are
    // looked up too. A refused lookup gives -1, which the renumbering test uses to show that the
    // old number is gone.
    int referenceOf(int number, int kind = emu::Kind_Mailbox)
    {
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = Req_Existe;
        bloc.Entete.Type_Objet = kind;
        bloc.Entete.Ident_Objet = number;
        const Bloc_Entete& h = exchange(Taille_Entete);
        return h.Statut == Statut_Ok ? h.Val_Retour : -1;
    }

    // One read request answers with both parts, and they are kept together so that a test can
    // check one against the other.
    struct Read
    {
        Par_BV record;
        Etat_BV statistics;
    };
    std::optional<Read> read(int reference)
    {
        // Emptied first, so that the fields unpacked below can only come from this answer.
        Clear_Bloc_Data(bloc);
        const Bloc_Entete& h = send(Req_Lect_Objet, reference);
        if (h.Statut != Statut_Ok)
            return std::nullopt;
        // The record takes 938 of these bytes, the size write() expects from its packing, which
        // leaves 64 for the statistics.
        EXPECT_EQ(h.Lg_Data, 1002);
        Read r{};
        Rd_Par_BV(bloc, r.record);
        Rd_Etat_BV(bloc, r.statistics);
        return r;
    }

    // As the console writes: the read answer, the record packed over it.
    int write(int reference, const Par_BV& record, int length = Taille_Par_BV)
    {
        // Only the record is packed; the counters are not part of what a write sends, and the
        // server must keep its own.
        EXPECT_EQ(Wr_Par_BV(record, bloc), 938);
        // The length can be forced: with 0 the packed record stays in the bloc but is not
        // announced, which makes a request with the header alone.
        return refusal(send(Req_Ecrit, reference, length));
    }

    // Gives the new mailbox's reference, or the error code made negative so that one number tells
    // both outcomes apart. A model of -1 asks for the default settings; otherwise it is the
    // reference of the mailbox to copy.
    int create(int number, const char* name, int model)
    {
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = Req_Cree;
        bloc.Entete.Type_Objet = emu::Kind_Mailbox;
        bloc.Entete.Ident_Objet = number;
        bloc.Entete.Ref_Cible = model;
        // The request's name field holds 30 characters while a mailbox label holds 16, so a test
        // expects the name cut or padded to 16.
        conv_string_t7300(QString::fromUtf8(name).leftJustified(30), 30, bloc.Entete.Nom_Requete);
        const Bloc_Entete& h = exchange(Taille_Entete);
        return h.Statut == Statut_Ok ? h.Val_Retour : -h.code_err;
    }

    // Looks straight into the store under the number padded to six digits, and gives nothing when
    // that number has no record of its own, even if the mailbox exists.
    std::optional<emu::StoredMailbox> storedMailbox(int number) const
    {
        return store->recordAs<emu::StoredMailbox>(
            QStringLiteral("enreg/5"), QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')));
    }

    // A digest of every mailbox header and record: a refused request
    // changes nothing.
    QByteArray mailboxRows() const
    {
        // Keys are hashed along with the data, so a mailbox stored under another number changes
        // the digest as much as an edited record does. Headers and records both count, because a
        // write touches the two.
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const char* kind : {"objet/5", "enreg/5"}) {
            for (const auto& [key, data] : store->records(QLatin1String(kind))) {
                h.addData(key.toUtf8());
                h.addData(data);
            }
        }
        return h.result();
    }
};

// The statistics repeat the record's date, type, class, durations and
// limits, whatever was stored.
void expectMirrored(const Par_BV& r, const Etat_BV& s)
{
    EXPECT_EQ(s.Jour_Maj, r.Jour_Maj);
    EXPECT_EQ(s.Mois_Maj, r.Mois_Maj);
    EXPECT_EQ(s.Annee_Maj, r.Annee_Maj);
    EXPECT_EQ(s.Type_Boite, r.Type_BV);
    EXPECT_EQ(s.Classe_Boite, r.Classe_BV);
    EXPECT_EQ(s.Duree_Max_Boite, r.Duree_Max_BV);
    EXPECT_EQ(s.Duree_Max_Msg, r.Duree_Max_Msg);
    EXPECT_EQ(s.Nb_Max_Msg, r.Nb_Max_Msg);
    EXPECT_EQ(s.Nb_Max_Archives, r.Nb_Max_Archives);
}

// What a new mailbox holds, besides its number, label and date.
void expectNewSettings(const Par_BV& r)
{
    // Shared by a mailbox read without a record and one just created, which must agree. In the
    // links, -1 means that nothing is linked.
    EXPECT_EQ(r.Type_BV, 0);
    EXPECT_EQ(r.Classe_BV, 0);
    EXPECT_EQ(r.Langue, 0);
    // The access code field is six characters wide, hence the three spaces after the code.
    EXPECT_EQ(text(r.Code_Acces), QStringLiteral("739   "));
    EXPECT_EQ(text(r.Libelle_Abrege), QStringLiteral("      "));
    EXPECT_EQ(r.Duree_Max_BV, 255);
    EXPECT_EQ(r.Duree_Max_Msg, 1275);
    EXPECT_EQ(r.Appli_Non_Standard, -1);
    EXPECT_EQ(r.Liste_Diffusion, -1);
    EXPECT_EQ(r.Application, -1);
    EXPECT_EQ(r.Seuil_Nouveaux, 255);
    EXPECT_EQ(r.Seuil_Archives, 255);
    for (const Renvoi_BV& f : r.Renvois) {
        EXPECT_EQ(f.BV_Cible, -1);
        EXPECT_TRUE(std::all_of(std::begin(f.Heures), std::end(f.Heures),
                                [](int16_t h) { return h == 255; }));
    }
    for (const Rappel_BV& c : r.Rappels) {
        EXPECT_EQ(text(c.Numero), QString(16, u' '));
        EXPECT_EQ(c.Heures[7], 255);
    }
    for (const Annonce_BV& s : r.Annonces) {
        EXPECT_EQ(s.Type, -1);
        EXPECT_EQ(s.Reference, -1);
    }
    EXPECT_EQ(text(r.Email), QString(128, u' '));
}

TEST_F(EmulatorMailboxes, ReadAnswerIsTheRecordThenItsStatistics)
{
    // The seeded mailbox and one without a record are read from the same server, to compare a
    // stored record with one made up for the answer.
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    const int durand = referenceOf(412001);
    const auto seeded = read(durand);
    ASSERT_TRUE(seeded);
    const Par_BV& r = seeded->record;
    EXPECT_EQ(r.Numero_BV, 412001);
    EXPECT_EQ(text(r.Libelle), QStringLiteral("Durand Pierre   "));
    EXPECT_EQ(text(r.Code_Acces), QStringLiteral("4821  "));
    EXPECT_EQ(r.Type_BV, 1);
    EXPECT_EQ(r.Duree_Max_Msg, 180);
    // The seed says application 10, but the record holds the reference the server gave it, so the
    // expected value is asked for and not written down.
    EXPECT_EQ(r.Appli_Non_Standard, referenceOf(10, emu::Kind_Application));
    EXPECT_EQ(r.Renvois[0].BV_Cible, referenceOf(412002));
    EXPECT_EQ(r.Renvois[1].BV_Cible, -1);
    EXPECT_EQ(r.Annonces[1].Type, 0);
    EXPECT_EQ(r.Annonces[1].Reference, 21);
    EXPECT_EQ(r.Annonces[2].Type, -1);
    // The seeded record has no date of its own and takes the object's, 13/01/2025.
    EXPECT_EQ(r.Jour_Maj, 13);
    EXPECT_EQ(r.Annee_Maj, 2025);
    const Etat_BV& s = seeded->statistics;
    EXPECT_EQ(s.Nb_Msg_Lus, 12);
    EXPECT_EQ(s.Nb_Msg_Non_Lus, 3);
    EXPECT_EQ(s.Taux_Occupation, 15);
    EXPECT_EQ(s.Nb_Annonces, 2);
    EXPECT_EQ(s.Reserve_2[2], 3);
    expectMirrored(r, s);

    // A mailbox without a record reads as a new one of its date, no counters.
    const auto blank = read(referenceOf(412002));
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->record.Numero_BV, 412002);
    EXPECT_EQ(text(blank->record.Libelle), QStringLiteral("Martin          "));
    EXPECT_EQ(blank->record.Mois_Maj, 1);
    expectNewSettings(blank->record);
    EXPECT_EQ(blank->statistics.Nb_Msg_Lus, 0);
    expectMirrored(blank->record, blank->statistics);

    EXPECT_FALSE(read(4000));
    // The refused read was the last exchange, so its error code is still in the bloc.
    EXPECT_EQ(bloc.Entete.code_err, Err_Introuvable);
}

TEST_F(EmulatorMailboxes, WriteIsStoredByteForByteBesideTheCounters)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    const int durand = referenceOf(412001);
    const auto before = read(durand);
    ASSERT_TRUE(before);
    // The date is sent in the record, and the object's date must then match it in place of the
    // seeded 13/01/2025.
    const QDate today = QDate::currentDate();

    // Every field changed, a reserve and the unused day flag included.
    Par_BV edited = before->record;
    edited.Reserve = 0x1234;
    putText(edited.Libelle, "Durand P.");
    edited.Type_BV = 2;
    edited.Classe_BV = 3;
    edited.Duree_Max_BV = 240;
    edited.Duree_Max_Msg = 995;
    edited.Nb_Max_Msg = 99;
    edited.Nb_Max_Archives = 7;
    edited.Liste_Diffusion = -1;
    edited.Renvois[3].Jours[7] = 0x55;
    putText(edited.Rappels[8].Numero, "0478*#PRTtIF");
    // The slot must name an announcement that exists, here mailbox announcement 1, or the write
    // would be refused.
    edited.Annonces[15] = {1, 1};
    edited.Jour_Maj = static_cast<int16_t>(today.day());
    edited.Mois_Maj = static_cast<int16_t>(today.month());
    edited.Annee_Maj = static_cast<int16_t>(today.year());
    putText(edited.Email, "durand@exemple.fr");
    ASSERT_EQ(write(durand, edited), 0);

    const auto kept = storedMailbox(412001);
    ASSERT_TRUE(kept);
    // Checked in the store and then again through a read, so a change made on the way in or on the
    // way out would show.
    EXPECT_EQ(bytesOf(kept->record), bytesOf(edited));
    const auto after = read(durand);
    ASSERT_TRUE(after);
    EXPECT_EQ(bytesOf(after->record), bytesOf(edited));
    // The counters stay the mailbox's; the copies follow the record.
    EXPECT_EQ(after->statistics.Nb_Msg_Lus, 12);
    EXPECT_EQ(after->statistics.Nb_Annonces, 2);
    EXPECT_EQ(after->statistics.Type_Boite, 2);
    expectMirrored(after->record, after->statistics);

    // The mailbox goes by the label and the date written.
    emu::Objects objects(*store);
    // Opened on the same store as the server, to see the mailbox's header as the object lists use
    // it. The name is compared without the label's padding.
    const auto o = objects.byNumber(emu::Kind_Mailbox, 412001);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->name, QStringLiteral("Durand P."));
    EXPECT_EQ(o->date, today.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(o->reference, durand);

    // A new number that no mailbox holds moves the mailbox, its counters
    // and its reference with it.
    Par_BV moved = edited;
    // The write is addressed by reference, so the record's number is free to change. Rows are
    // keyed by number: the record must leave 412001 for 412099, while the reference stays the one
    // thing that does not move.
    moved.Numero_BV = 412099;
    ASSERT_EQ(write(durand, moved), 0);
    EXPECT_EQ(referenceOf(412099), durand);
    EXPECT_EQ(referenceOf(412001), -1);
    EXPECT_FALSE(storedMailbox(412001));
    const auto renumbered = read(durand);
    ASSERT_TRUE(renumbered);
    EXPECT_EQ(renumbered->record.Numero_BV, 412099);
    EXPECT_EQ(renumbered->statistics.Nb_Msg_Lus, 12);

    // What was acknowledged is kept.
    ASSERT_NO_FATAL_FAILURE(restart());
    // The old reference must still find the renumbered mailbox after the restart, so the reference
    // has to be kept in the store as well as the record.
    const auto again = read(durand);
    ASSERT_TRUE(again);
    EXPECT_EQ(bytesOf(again->record), bytesOf(moved));
}

TEST_F(EmulatorMailboxes, WriteRefusesAnotherMailboxsNumberAndLinksToNothing)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    const int durand = referenceOf(412001);
    const auto seeded = read(durand);
    ASSERT_TRUE(seeded);
    const int list = referenceOf(3, emu::Kind_DistributionList);
    // Each case edits the seeded record and says how many data bytes to send and which error to
    // expect, 0 for none. The value -25536 has the same 16 bits as 40000: a large reference seen
    // as negative must be refused as unknown, and only -1 means no list.
    const struct
    {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture anything; the list's reference
        // is handed to them as an argument instead.
        void (*edit)(Par_BV&, int list);
        int length;
        int error;
    } cases[] = {
        {"the number of another mailbox", [](Par_BV& r, int) { r.Numero_BV = 413001; },
         Taille_Par_BV, Err_Existe_Deja},
        {"a number of seven digits", [](Par_BV& r, int) { r.Numero_BV = 1000000; }, Taille_Par_BV,
         Err_Parametrage},
        {"a negative number", [](Par_BV& r, int) { r.Numero_BV = -1; }, Taille_Par_BV,
         Err_Parametrage},
        {"no list of that reference", [](Par_BV& r, int l) { r.Liste_Diffusion = int16_t(l + 40); },
         Taille_Par_BV, Err_Destination_Introuvable},
        {"a list reference stored negative", [](Par_BV& r, int) { r.Liste_Diffusion = -25536; },
         Taille_Par_BV, Err_Destination_Introuvable},
        {"no application of that reference", [](Par_BV& r, int) { r.Application = 999; },
         Taille_Par_BV, Err_Destination_Introuvable},
        {"no non-standard application", [](Par_BV& r, int) { r.Appli_Non_Standard = 70000; },
         Taille_Par_BV, Err_Destination_Introuvable},
        {"a forwarding to no mailbox", [](Par_BV& r, int) { r.Renvois[3].BV_Cible = 999; },
         Taille_Par_BV, Err_Destination_Introuvable},
        {"a slot naming no announcement",
         [](Par_BV& r, int) {
             // Type 0 looks among the announcements, where only number 21 is seeded.
             r.Annonces[9] = {0, 22};
         },
         Taille_Par_BV, Err_Destination_Introuvable},
        {"a slot naming no mailbox announcement",
         [](Par_BV& r, int) {
             // Type 1 looks among the mailbox announcements, where only number 1 is seeded.
             r.Annonces[0] = {1, 2};
         },
         Taille_Par_BV, Err_Destination_Introuvable},
        {"a slot of no known kind",
         [](Par_BV& r, int) {
             // Reference 1 would do for type 1, so it is the type alone that gets this slot
             // refused.
             r.Annonces[0] = {2, 1};
         },
         Taille_Par_BV, Err_Destination_Introuvable},
        {"the header alone", [](Par_BV&, int) {}, 0, Err_Parametrage},
        // Accepted: what the console may send.
        {"its own number, a list", [](Par_BV& r, int l) { r.Liste_Diffusion = int16_t(l); },
         Taille_Par_BV, 0},
        {"no links at all",
         [](Par_BV& r, int) {
             r.Liste_Diffusion = -1;
             r.Application = -1;
             r.Appli_Non_Standard = -1;
             for (Renvoi_BV& f : r.Renvois)
                 f.BV_Cible = -1;
             // A slot of type -1 is unused: its reference 123 names nothing, yet the write is
             // accepted and the value stored as sent.
             for (Annonce_BV& s : r.Annonces)
                 s = {-1, 123};
         },
         Taille_Par_BV, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the seeded record, so edits do not add up although one
        // server takes them all.
        Par_BV edited = seeded->record;
        c.edit(edited, list);
        // Taken just before each write, so the comparison covers this request alone.
        const QByteArray rows = mailboxRows();
        EXPECT_EQ(write(durand, edited, c.length), c.error);
        if (c.error) {
            EXPECT_EQ(mailboxRows(), rows) << "nothing changed";
        } else {
            // The accepted cases leave the number alone, so the record is still found under
            // 412001.
            const auto kept = storedMailbox(412001);
            ASSERT_TRUE(kept);
            EXPECT_EQ(bytesOf(kept->record), bytesOf(edited));
        }
    }
    // The record itself is good here; it is the reference 4000 that no mailbox has, and the error
    // differs from that of a bad link inside a record.
    EXPECT_EQ(write(4000, seeded->record), Err_Introuvable);
}

TEST_F(EmulatorMailboxes, CreationGivesANewMailboxOrItsModelsSettings)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    const QDate today = QDate::currentDate();

    // The accented name checks the conversion both ways: 14 characters, then two spaces to fill
    // the label.
    const int created = create(412050, "Nouvelle boîte", -1);
    ASSERT_GT(created, 0);
    const auto fresh = read(created);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->record.Numero_BV, 412050);
    EXPECT_EQ(text(fresh->record.Libelle), QStringLiteral("Nouvelle boîte  "));
    EXPECT_EQ(fresh->record.Reserve, 0);
    EXPECT_EQ(fresh->record.Jour_Maj, today.day());
    EXPECT_EQ(fresh->record.Mois_Maj, today.month());
    EXPECT_EQ(fresh->record.Annee_Maj, today.year());
    expectNewSettings(fresh->record);
    EXPECT_EQ(fresh->statistics.Nb_Msg_Lus, 0);
    expectMirrored(fresh->record, fresh->statistics);
    // The new mailbox is written as read: accepted, stored as sent.
    ASSERT_EQ(write(created, fresh->record), 0);
    EXPECT_EQ(bytesOf(storedMailbox(412050)->record), bytesOf(fresh->record));

    // From a model: its settings, the new number, label and date, no
    // counters.
    const int durand = referenceOf(412001);
    // The seeded mailbox makes a good model because its settings differ from the defaults and its
    // counters are not zero: 12 read messages and 2 announcements that the copy must not inherit.
    const auto model = read(durand);
    ASSERT_TRUE(model);
    const int copy = create(412051, "Copie", durand);
    ASSERT_GT(copy, 0);
    const auto copied = read(copy);
    ASSERT_TRUE(copied);
    // Built from the model's whole record, with just the number, label and date replaced, so a
    // setting lost in the copy would show in the bytes.
    Par_BV expected = model->record;
    putText(expected.Libelle, "Copie");
    expected.Numero_BV = 412051;
    expected.Jour_Maj = static_cast<int16_t>(today.day());
    expected.Mois_Maj = static_cast<int16_t>(today.month());
    expected.Annee_Maj = static_cast<int16_t>(today.year());
    EXPECT_EQ(bytesOf(copied->record), bytesOf(expected));
    EXPECT_EQ(copied->statistics.Nb_Msg_Lus, 0);
    EXPECT_EQ(copied->statistics.Nb_Annonces, 0);
    expectMirrored(copied->record, copied->statistics);

    // The number was taken by the copy just above. An unknown model, on the next line, is refused
    // as a missing destination, not as a missing mailbox.
    EXPECT_EQ(create(412051, "Encore", -1), -Err_Existe_Deja);
    EXPECT_EQ(create(412052, "Sans modèle", 4000), -Err_Destination_Introuvable);
}

TEST_F(EmulatorMailboxes, DemoHoldsMailboxesOfEveryType)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    // Collects the types met on the way; the last check needs each of 0 to 3 at least once and no
    // other.
    std::set<int> types;
    emu::Objects objects(*store);
    for (const emu::ServerObject& o : objects.all(emu::Kind_Mailbox)) {
        SCOPED_TRACE(o.number);
        const auto m = read(o.reference);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->record.Numero_BV, o.number);
        // Links such as a list's members hold references as int16_t, up to 32767, so a reference
        // below this bound fits.
        EXPECT_LT(o.reference, 10000);
        expectMirrored(m->record, m->statistics);
        types.insert(m->record.Type_BV);
        // In the demo a type 2 mailbox comes with a list that exists and its first two
        // announcement slots filled, and a type 3 one with an application that exists.
        if (m->record.Type_BV == 2) {
            EXPECT_TRUE(objects.byReference(emu::Kind_DistributionList, m->record.Liste_Diffusion));
            EXPECT_NE(m->record.Annonces[0].Type, -1);
            EXPECT_NE(m->record.Annonces[1].Type, -1);
        }
        if (m->record.Type_BV == 3) {
            EXPECT_TRUE(objects.byReference(emu::Kind_Application, m->record.Application));
        }
        // Every demo record is one the server takes back as it is.
        EXPECT_EQ(write(o.reference, m->record), 0);
    }
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3}));
}

TEST(EmulatorMailboxSeeds, BadEntriesAreRefusedWhole)
{
    // The mailboxes have no records here, and there are no announcements or applications, so a
    // slot naming announcement 8 finds nothing.
    const QJsonObject objects{
        {"objets",
         QJsonObject{{"boites_vocales", QJsonArray{object(412001, "Durand"), object(412002, "M")}},
                     {"listes_diffusion", QJsonArray{object(3, "Commercial")}}}}};
    // Works on a copy of the objects, so the entries of one case do not reach the next.
    const auto with = [&](const QJsonArray& entries) {
        QJsonObject seed = objects;
        seed["boites_vocales"] = entries;
        return seed;
    };
    // Entries are counted from 0 in the messages, so entry 1 is the second. A number given as text
    // counts like the number itself: "412001" after 412001 is a duplicate. The last seed has no
    // objects, and a 3 where the list of mailboxes belongs.
    const struct
    {
        QJsonObject seed;
        const char* says;
    } cases[] = {
        {with({QJsonObject{{"numero", 412999}}}), "boites_vocales entry 0: \"numero\""},
        {with({QJsonObject{{"numero", 412001}}, QJsonObject{{"numero", "412001"}}}),
         "entry 1 (mailbox 412001): given twice"},
        {with({QJsonObject{{"numero", 412001}, {"liste_diffusion", 4}}}),
         "liste_diffusion: no distribution list numbered 4"},
        {with({QJsonObject{{"numero", 412001},
                           {"renvois", QJsonArray{QJsonObject{{"bv_cible", 413000}}}}}}),
         "renvois[0]: bv_cible: no mailbox numbered 413000"},
        {with({QJsonObject{{"numero", 412001},
                           {"annonces", QJsonArray{QJsonObject{{"type", 0}, {"reference", 8}}}}}}),
         "annonces: names no object"},
        {with({QJsonObject{{"numero", 412001}, {"statistiques", QJsonObject{{"taux", 3}}}}}),
         "statistiques: taux: no such field"},
        {with({QJsonObject{{"numero", 412001}, {"mois", 13}}}), "jour, mois, annee: a date"},
        {with({QJsonObject{{"numero", 412001}, {"libelle", "Un libellé bien trop long"}}}),
         "longer than 16"},
        {with({QJsonObject{{"numero", 412001}, {"reference", 1}}}), "reference: no such field"},
        {{{"boites_vocales", 3}}, "boites_vocales: a list of mailboxes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // Both the headers and the records are named: one bad entry must refuse the seed as a
        // whole, the good entries beside it included.
        expectSeedRefused(c.seed, c.says, {"objet/5", "enreg/5"});
    }
}

} // namespace
