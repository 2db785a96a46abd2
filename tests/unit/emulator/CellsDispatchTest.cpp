// The server stand-in's cell records, handed to its dispatcher: the read (4)
// and the write (3) on kind 0, the records that creation gives, and the
// seeding of the records through the "cellules" member.

#include "unit/emulator/DispatchFixture.h"

#include <algorithm>
#include <functional>

#include <QCryptographicHash>

#include "emulator/Objects.h"
#include "protocol/Cellule.h"

namespace {

// Code and label, blank-padded as the console writes them.
template <size_t N> void putText(char (&field)[N], const char* text)
{
    // The blanks go in first, so a short text leaves no old bytes behind it: "12" in a six-byte
    // field gives "12" and four blanks. A text longer than the field is cut at N bytes, and no
    // terminating zero is written, so the field must be read with its length.
    std::memset(field, ' ', N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

QByteArray text(const QByteArray& bytes, int width)
{
    // Pads without cutting: a text longer than the width stays longer, and a comparison with a
    // field of that width then fails.
    return bytes.leftJustified(width, ' ');
}

// A cell that leads nowhere, as the test expects it byte by byte.
Cellule nowhere(uint16_t number, const char* label)
{
    // The zeroes set here stay in each field not filled below, the reserves, the class, the
    // broadcast fields and the waiting time among them. Tests compare this record with bytesOf, so
    // each of these counts as much as the links.
    Cellule c{};
    c.Numero_Cellule = number;
    putText(c.Libelle_Cellule, label);
    // A link slot holds -1 when it leads nowhere, so the zeroed slots have to be overwritten one
    // by one.
    c.Appli_Changement = -1;
    for (int32_t& l : c.Annonces)
        l = -1;
    for (int32_t& l : c.Traitements)
        l = -1;
    for (int32_t& l : c.Cellules)
        l = -1;
    // One memset covers the whole table of codes, since its rows lie one after the other; the
    // labels and values of Donnees are blanked the same way.
    std::memset(c.Codes_Numerotation, ' ', sizeof c.Codes_Numerotation);
    std::memset(c.Donnees, ' ', sizeof c.Donnees);
    return c;
}

class EmulatorCells : public DispatchFixture
{
protected:
    const Bloc_Entete& send(int code, int kind, int ident, int length = Taille_Entete)
    {
        // Sets these three header fields and leaves the others alone. Callers therefore clear the
        // header first, and put any further field, such as the model's reference, between the
        // clearing and this call. The reply comes back in the same bloc, so what is needed from
        // one exchange must be copied out before the next.
        bloc.Entete.Code_Requete = code;
        bloc.Entete.Type_Objet = kind;
        bloc.Entete.Ident_Objet = ident;
        return exchange(length);
    }

    // Request 1: the reference of a numbered object, -1 when unknown.
    int referenceOf(int kind, int number)
    {
        // The header is shared by all the helpers, so leftovers of the previous exchange are wiped
        // before the number goes in as the identifier.
        Clear_Bloc_Entete(bloc);
        const Bloc_Entete& h = send(Req_Existe, kind, number);
        return h.Statut == Statut_Ok ? h.Val_Retour : -1;
    }

    // Request 4: the record, or nothing with the refusal code in `refusal`.
    std::optional<Cellule> read(int reference, int kind = emu::Kind_Cell, int* refusal = nullptr)
    {
        Clear_Bloc_Entete(bloc);
        // With the data area cleared too, whatever is decoded below comes from this reply and not
        // from an earlier record.
        Clear_Bloc_Data(bloc);
        const Bloc_Entete& h = send(Req_Lect_Objet, kind, reference);
        // Filled before the early return, so a caller gets the code on both paths: 0 when the
        // record was read, the server's error code otherwise.
        if (refusal)
            *refusal = h.Statut == Statut_Ok ? 0 : h.code_err;
        if (h.Statut != Statut_Ok)
            return std::nullopt;
        // The announced data length must be that of a full record; a mismatch is reported, but
        // decoding goes on.
        EXPECT_EQ(h.Lg_Data, Taille_Cellule);
        Cellule c{};
        Rd_Cellule(bloc, c);
        return c;
    }

    Cellule readCell(int number)
    {
        // Two exchanges: the number is turned into a reference, then the reference into the
        // record. A failure is reported without ending the test, and the caller goes on with a
        // zeroed record.
        const auto c = read(referenceOf(emu::Kind_Cell, number));
        EXPECT_TRUE(c) << "cell " << number;
        return c.value_or(Cellule{});
    }

    // Request 3 as the console sends it: the record first, then the header
    // cleared. Gives the refusal code, 0 when written.
    int write(int reference, const Cellule& c, int length = Taille_Entete + Taille_Cellule,
              int kind = emu::Kind_Cell)
    {
        // The data area is emptied, the record laid in it, and the header cleared only then, so
        // the request goes out with nothing in its header but what send puts there. The length is
        // the caller's: with Taille_Entete alone the record stays behind in the bloc, which is how
        // the tests try a write without data.
        Clear_Bloc_Data(bloc);
        const int laid = Wr_Cellule(c, bloc);
        EXPECT_EQ(laid, Taille_Cellule);
        Clear_Bloc_Entete(bloc);
        const Bloc_Entete& h = send(Req_Ecrit, kind, reference, length);
        return h.Statut == Statut_Ok ? 0 : h.code_err;
    }

    // Request 5: number text and label.
    std::pair<QString, QString> label(int kind, int reference)
    {
        // The reply's data holds six bytes of number, then thirty of label, whose trailing blanks
        // are dropped here. A refusal gives two empty strings, which the tests take as the sign
        // that no object has the reference.
        Clear_Bloc_Entete(bloc);
        const Bloc_Entete& h = send(Req_Libelle, kind, reference);
        if (h.Statut != Statut_Ok)
            return {};
        return {conv_t7300_string(bloc.Data, 6),
                Sans_Blancs_Finaux(conv_t7300_string(bloc.Data + 6, 30))};
    }

    int create(int number, const QString& name, int model = -1)
    {
        // Here the identifier is the new cell's number, since it has no reference yet; the reply's
        // return value supplies that. The model, on the other hand, is named by its reference,
        // with -1 for none.
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Ref_Cible = model;
        // The last argument of leftJustified cuts as well as pads, so exactly thirty characters
        // reach the header whatever the name's length.
        conv_string_t7300(name.leftJustified(30, u' ', true), 30, bloc.Entete.Nom_Requete);
        const Bloc_Entete& h = send(Req_Cree, emu::Kind_Cell, number);
        EXPECT_EQ(h.Statut, Statut_Ok) << "creation of " << number << ": " << h.code_err;
        return h.Statut == Statut_Ok ? h.Val_Retour : -1;
    }

    // A digest of every object header and every record of the cells, to
    // show that a refused request changed nothing.
    QByteArray cellRows() const
    {
        // Keys are hashed along with the data, so a row that is added, removed or moved to another
        // key shows up too. Only the two collections of kind 0 are covered; a change to another
        // kind would go unseen.
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const char* kind : {"objet/0", "enreg/0"}) {
            for (const auto& [key, data] : store->records(QLatin1String(kind))) {
                h.addData(key.toUtf8());
                h.addData(data);
            }
        }
        return h.result().toHex();
    }
};

TEST_F(EmulatorCells, TheDemoCellTwelveLinksSeededObjectsAndOneDeletedCell)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    const Cellule c = readCell(12);
    EXPECT_EQ(c.Numero_Cellule, 12);
    EXPECT_EQ(Decode_Cp1252(QByteArray(c.Libelle_Cellule, 30)),
              QStringLiteral("Contrôle du code client").leftJustified(30));
    // The literals are octal escapes, giving the bytes 1 and 2, then 3 and 4. Four different
    // values show that the reserve bytes are neither dropped nor swapped on their way from the
    // seed to the wire.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(c.Reserve_1), 2), QByteArray("\1\2"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(c.Reserve_2), 2), QByteArray("\3\4"));
    EXPECT_EQ(c.Classe_Exploitation, 1);
    EXPECT_EQ(c.Nb_Diffusions, 2);
    EXPECT_EQ(c.Saisie_Diffusion, 1);
    EXPECT_EQ(c.Temps_Attente, 10);

    // Links by number in the seed, references on the wire.
    EXPECT_EQ(c.Appli_Changement, referenceOf(emu::Kind_Application, 10));
    // Announcements are compared with their plain numbers, while the other links go through
    // referenceOf: for this kind the value on the wire is the number itself.
    const std::vector<int> announcements = {7, 3, 28, -1};
    EXPECT_EQ(std::vector<int>(std::begin(c.Annonces), std::end(c.Annonces)), announcements);
    const int treatments[] = {10, 4, 5, 6, -1, -1, 11, -1, -1};
    for (int i = 0; i < Nb_Traitements_Cellule; ++i)
        EXPECT_EQ(c.Traitements[i],
                  treatments[i] < 0 ? -1 : referenceOf(emu::Kind_Treatment, treatments[i]))
            << "treatment " << i;
    const int deleted = 4000;
    // These are numbers in slot order. The 0 in slot 16 only holds the place, as the loop expects
    // the reference 4000 there instead. A number may come back in several slots: 14 stands in
    // slots 2, 12 and 14, with the same reference each time.
    const int cells[] = {35, 10, 14, 15, 16, 7, 36, -1, -1, -1, -1, -1, 14, 34, 14, 13, 0, -1};
    for (int i = 0; i < Nb_Cellules_Cellule; ++i) {
        const int expected = i == 16        ? deleted
                             : cells[i] < 0 ? -1
                                            : referenceOf(emu::Kind_Cell, cells[i]);
        EXPECT_EQ(c.Cellules[i], expected) << "cell " << i;
    }
    // The link is delivered as stored although its target is gone; only asking for the label
    // reveals it, by a refusal.
    EXPECT_EQ(label(emu::Kind_Cell, deleted), (std::pair<QString, QString>{}))
        << "no object has the deleted link's reference";
    EXPECT_EQ(label(emu::Kind_Cell, c.Cellules[2]),
              std::make_pair(QString("000014"), QString("Solde du compte")));

    // Empty entries between used ones matter: "4" sits in slot 10, so codes must keep their
    // positions and not be packed together.
    const char* codes[] = {"1", "2", "3", "0", "*", "", "", "", "", "", "4"};
    for (int i = 0; i < Nb_Codes_Cellule; ++i)
        EXPECT_EQ(QByteArray(c.Codes_Numerotation[i], Largeur_Code), text(codes[i], Largeur_Code))
            << "code " << i;
    EXPECT_EQ(QByteArray(c.Donnees[1].Libelle, 16), text("ESSAIS MAX", 16));
    EXPECT_EQ(QByteArray(c.Donnees[1].Valeur, 16), text("3", 16));
    EXPECT_EQ(QByteArray(c.Donnees[3].Libelle, 16), text("", 16));
}

TEST_F(EmulatorCells, EveryDemoCellHasARecordWhoseLinksNameLivingObjects)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    const auto all = emu::Objects(*store).list(emu::Kind_Cell, 0);
    // Makes sure the list reaches the system cells as well, so that the loop below covers them.
    ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](auto& o) { return o.number == 10000; }));
    int deleted = 0;
    for (const emu::ServerObject& o : all) {
        SCOPED_TRACE(o.number);
        // Record keys are the number on six digits with leading zeros, 12 giving "000012". The
        // store is asked directly because a cell without a record still reads as a blank one, so a
        // successful read would not prove that it was seeded.
        ASSERT_TRUE(store->record("enreg/0", QStringLiteral("%1").arg(o.number, 6, 10, QChar('0'))))
            << "seeded with a record";
        const auto c = read(o.reference);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Numero_Cellule, o.number);
        EXPECT_EQ(Sans_Blancs_Finaux(Decode_Cp1252(QByteArray(c->Libelle_Cellule, 30))), o.name);
        // The four bytes are combined with OR, so one non-zero reserve byte is enough; a blank
        // cell, with all four at 0, would fail.
        EXPECT_NE(c->Reserve_1[0] | c->Reserve_1[1] | c->Reserve_2[0] | c->Reserve_2[1], 0);
        // Follows one link by asking for its label. Empty slots are skipped, and a link whose
        // label is refused is counted instead of failing at once, so the total can be checked
        // after the loop. Each call reuses the bloc, which is harmless as c is already a decoded
        // copy.
        const auto looks = [&](int kind, int32_t link) {
            if (link == -1)
                return;
            if (label(kind, link).first.isEmpty())
                ++deleted;
        };
        looks(emu::Kind_Application, c->Appli_Changement);
        for (int32_t l : c->Annonces)
            looks(emu::Kind_Announcement, l);
        for (int32_t l : c->Traitements)
            looks(emu::Kind_Treatment, l);
        for (int32_t l : c->Cellules)
            looks(emu::Kind_Cell, l);
    }
    EXPECT_EQ(deleted, 1) << "one link, in cell 12, names a deleted object";
}

TEST_F(EmulatorCells, ReadsAndWritesOfCellsByProfile)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    // References and original records are taken before the first case; they stay valid through the
    // logins and serve as the expected values of the reads.
    const int twelve = referenceOf(emu::Kind_Cell, 12);
    const int system = referenceOf(emu::Kind_Cell, 10000);
    const Cellule seeded = readCell(12);
    const Cellule seededSystem = readCell(10000);

    // What the console sends back: edited fields, and bytes it never reads
    // (reserves, 0xFF in a data value) carried as they are.
    Cellule edited = seeded;
    putText(edited.Codes_Numerotation[0], "12");
    edited.Reserve_2[1] = 0xFE;
    std::memset(edited.Donnees[3].Valeur, 0xFF, 16);
    Cellule editedSystem = seededSystem;
    editedSystem.Temps_Attente = 30;
    // Built from the edited record that a later case writes with success, so the number is the
    // only thing that can get this one refused.
    Cellule renumbered = edited;
    renumbered.Numero_Cellule = 13;

    // The order of the cases counts: the two accepted writes come last, because the reads before
    // them expect the seeded records. Together the cases show that an ordinary cell can be written
    // in profile 5, while system cell 10000 refuses profiles 5 and 7 and accepts profile 6. An
    // unknown reference gives Err_Introuvable; a wrong kind, length or number gives
    // Err_Parametrage.
    const struct
    {
        const char* what;
        const char* code; // the access code logged in with: its profile
        int request;
        int kind;
        int reference;
        const Cellule* record; // what a write sends
        int length;
        int error; // 0 accepted
    } cases[] = {
        {"read, profile 5", "5555", Req_Lect_Objet, 0, twelve, nullptr, 0, 0},
        {"read of a system cell, profile 5", "5555", Req_Lect_Objet, 0, system, nullptr, 0, 0},
        {"read of an unknown reference", "7777", Req_Lect_Objet, 0, 4000, nullptr, 0,
         Err_Introuvable},
        {"read of a treatment", "7777", Req_Lect_Objet, 4, 1, nullptr, 0, Err_Parametrage},
        {"read of a mailbox prompt", "7777", Req_Lect_Objet, 6, 1, nullptr, 0, Err_Parametrage},
        {"write of a system cell, profile 5", "5555", Req_Ecrit, 0, system, &editedSystem,
         Taille_Entete + Taille_Cellule, Err_Parametrage},
        {"write of a system cell, profile 7", "7777", Req_Ecrit, 0, system, &editedSystem,
         Taille_Entete + Taille_Cellule, Err_Parametrage},
        {"write of the header alone", "7777", Req_Ecrit, 0, twelve, &edited, Taille_Entete,
         Err_Parametrage},
        {"write to an unknown reference", "7777", Req_Ecrit, 0, 4000, &edited,
         Taille_Entete + Taille_Cellule, Err_Introuvable},
        {"write of another kind", "7777", Req_Ecrit, 4, 1, &edited, Taille_Entete + Taille_Cellule,
         Err_Parametrage},
        {"write of a record with another number", "7777", Req_Ecrit, 0, twelve, &renumbered,
         Taille_Entete + Taille_Cellule, Err_Parametrage},
        {"write, profile 5", "5555", Req_Ecrit, 0, twelve, &edited, Taille_Entete + Taille_Cellule,
         0},
        {"write of a system cell, profile 6", "6666", Req_Ecrit, 0, system, &editedSystem,
         Taille_Entete + Taille_Cellule, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(login(c.code));
        // Taken after the login, so that the comparison covers the request alone.
        const auto before = cellRows();
        int error = -1;
        if (c.request == Req_Lect_Objet) {
            const auto got = read(c.reference, c.kind, &error);
            EXPECT_EQ(got.has_value(), c.error == 0);
            if (got) {
                EXPECT_EQ(bytesOf(*got), bytesOf(c.reference == system ? seededSystem : seeded));
            }
        } else {
            error = write(c.reference, *c.record, c.length, c.kind);
        }
        EXPECT_EQ(error, c.error);
        // The bloc still holds the reply to the request under test, since neither read nor write
        // makes another exchange after it. This has to be checked before anything else is sent.
        EXPECT_EQ(bloc.Entete.Statut, c.error ? Statut_Refus : Statut_Ok);
        // Reads are held to the same rule as refusals: even an accepted one must leave the rows
        // untouched.
        if (c.error || c.request == Req_Lect_Objet) {
            EXPECT_EQ(cellRows(), before) << "nothing changed";
            continue;
        }
        // Stored whole, byte for byte, and read back as written.
        const emu::Objects objects(*store);
        // The stored bytes are checked in the store first and through the dispatcher after, so a
        // conversion that altered the record on writing and undid it on reading would not pass.
        const auto cell = objects.byReference(emu::Kind_Cell, c.reference);
        ASSERT_TRUE(cell);
        EXPECT_EQ(objects.ownRecord(*cell).value_or(QByteArray()), bytesOf(*c.record));
        const auto back = read(c.reference);
        ASSERT_TRUE(back);
        EXPECT_EQ(bytesOf(*back), bytesOf(*c.record));
    }
}

TEST_F(EmulatorCells, AWrittenLabelRenamesTheCellEverywhere)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    const int twelve = referenceOf(emu::Kind_Cell, 12);
    Cellule c = readCell(12);
    // The label is given in the single-byte code page, where E9 is the accented letter. The escape
    // ends at the "r", which is not a hexadecimal digit.
    putText(c.Libelle_Cellule, "V\xE9rification du code");
    ASSERT_EQ(write(twelve, c), 0);

    EXPECT_EQ(label(emu::Kind_Cell, twelve),
              std::make_pair(QString("000012"), QStringLiteral("Vérification du code")));
    // The name is also held in the object's own header, apart from the record, so a write has to
    // bring both up to date and leave the date as it was.
    const auto listed = emu::Objects(*store).byNumber(emu::Kind_Cell, 12);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->name, QStringLiteral("Vérification du code"));
    EXPECT_EQ(listed->date, QStringLiteral("20/01/2025")) << "the cell keeps its date";

    // Kept across a restart, as every acknowledged write.
    ASSERT_NO_FATAL_FAILURE(restart());
    // The number is looked up again after the restart, so both the object and its record must have
    // been kept.
    EXPECT_EQ(bytesOf(readCell(12)), bytesOf(c));
}

TEST_F(EmulatorCells, ACreatedCellIsBlankOrItsModelsCopy)
{
    // Cell 5 is made to differ from a blank cell in many places: reserves, an announcement, a code
    // in the second slot and two links to cell 6 with a gap between them. A copy that lost one of
    // these would show.
    ASSERT_NO_FATAL_FAILURE(start(
        {{"objets",
          QJsonObject{{"cellules", QJsonArray{QJsonObject{{"numero", 5}, {"nom", "Accueil"}},
                                              QJsonObject{{"numero", 6}, {"nom", "Fin"}}}},
                      {"annonces", QJsonArray{QJsonObject{{"numero", 3}, {"nom", "Bienvenue"}}}}}},
         {"cellules", QJsonArray{QJsonObject{{"numero", 5},
                                             {"reserve_1", QJsonArray{1, 2}},
                                             {"reserve_2", QJsonArray{3, 4}},
                                             {"annonces", QJsonArray{3}},
                                             {"cellules", QJsonArray{6, -1, 6}},
                                             {"codes", QJsonArray{"", "#"}}}}}}));
    const int model = referenceOf(emu::Kind_Cell, 5);
    const Cellule modelRecord = readCell(5);
    // Without this link in the model, the copy test would prove little about links, so the test
    // stops here if it is missing.
    ASSERT_EQ(modelRecord.Annonces[0], 3);

    create(77, "Nouvelle cellule");
    EXPECT_EQ(bytesOf(readCell(77)), bytesOf(nowhere(77, "Nouvelle cellule")));

    create(78, "Copie", model);
    // The expected copy is the model with two fields changed, the number and the label; all the
    // rest, reserves included, is carried over.
    Cellule copy = modelRecord;
    copy.Numero_Cellule = 78;
    putText(copy.Libelle_Cellule, "Copie");
    EXPECT_EQ(bytesOf(readCell(78)), bytesOf(copy));
    EXPECT_EQ(bytesOf(readCell(5)), bytesOf(modelRecord)) << "the model keeps its own";

    // A system cell, in the system profile; a copy of a blank cell.
    ASSERT_NO_FATAL_FAILURE(login("6666"));
    // The model, cell 77, is itself blank, so the result must equal a blank cell with the new
    // number and the new name, not the name of cell 77.
    create(10002, QStringLiteral("Système"), referenceOf(emu::Kind_Cell, 77));
    EXPECT_EQ(bytesOf(readCell(10002)), bytesOf(nowhere(10002, "Syst\xE8me")));

    // A cell the store holds no record of (kept from before records) reads
    // blank with its number and label; a deletion takes the record along.
    ASSERT_TRUE(store->removeRecord("enreg/0", "000006"));
    EXPECT_EQ(bytesOf(readCell(6)), bytesOf(nowhere(6, "Fin")));
    Clear_Bloc_Entete(bloc);
    ASSERT_EQ(send(Req_Supprime_Objet, emu::Kind_Cell, referenceOf(emu::Kind_Cell, 77)).Statut,
              Statut_Ok);
    // The row is looked for in the store, as a failed read would only show that the object is
    // gone, not that its record went too.
    EXPECT_FALSE(store->record("enreg/0", "000077"));
}

TEST_F(EmulatorCells, TheSeedNamesObjectsByNumberAndRunsShareTheirFields)
{
    // The run from 1 to 4 puts each number in place of %n, so cell 2 is called "Cellule 2". The
    // records seeded below cover cells 1 to 3 only, which leaves 4 and 10000 to show what an
    // unlisted cell looks like.
    const QJsonObject objects{
        {"cellules", QJsonArray{QJsonObject{{"de", 1}, {"a", 4}, {"nom", "Cellule %n"}},
                                QJsonObject{{"numero", 10000}, {"nom", "Veille"}}}},
        {"applications", QJsonArray{QJsonObject{{"numero", 9}, {"nom", "Appli"}}}},
        {"traitements", QJsonArray{QJsonObject{{"numero", 40}, {"nom", "T40"}},
                                   QJsonObject{{"numero", 41}, {"nom", "T41"}}}},
        {"annonces", QJsonArray{QJsonObject{{"numero", 30}, {"langue", 2}, {"nom", "Hi"}}}}};
    // Plain numbers are looked up among the objects, -1 leaves a slot empty, and the object form
    // with "reference" bypasses the lookup. That is how a link to something absent, such as 77
    // here, can be seeded at all.
    ASSERT_NO_FATAL_FAILURE(start(
        {{"objets", objects},
         {"cellules",
          QJsonArray{QJsonObject{{"de", 1},
                                 {"a", 2},
                                 {"appli_changement", 9},
                                 {"annonces", QJsonArray{-1, 30}},
                                 {"traitements", QJsonArray{41, QJsonObject{{"reference", 77}}}},
                                 {"cellules", QJsonArray{4}}},
                     QJsonObject{{"numero", 3}, {"libelle", "Renommée"}}}}}));
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        const Cellule c = readCell(number);
        EXPECT_EQ(c.Numero_Cellule, number);
        // The run gives no label of its own, so each cell keeps its object's name while sharing
        // the other fields.
        EXPECT_EQ(QByteArray(c.Libelle_Cellule, 30),
                  text(QStringLiteral("Cellule %1").arg(number).toLatin1(), 30));
        EXPECT_EQ(c.Appli_Changement, referenceOf(emu::Kind_Application, 9));
        EXPECT_EQ(c.Annonces[0], -1);
        EXPECT_EQ(c.Annonces[1], 30);
        EXPECT_EQ(c.Traitements[0], referenceOf(emu::Kind_Treatment, 41));
        // Shows that the two treatments have different references, so the line above cannot pass
        // through two failed lookups that both give -1.
        EXPECT_NE(c.Traitements[0], referenceOf(emu::Kind_Treatment, 40));
        EXPECT_EQ(c.Traitements[1], 77) << "kept raw";
        EXPECT_EQ(c.Cellules[0], referenceOf(emu::Kind_Cell, 4));
    }
    // A label given names the cell; cells not listed are blank.
    EXPECT_EQ(label(emu::Kind_Cell, referenceOf(emu::Kind_Cell, 3)).second,
              QStringLiteral("Renommée"));
    EXPECT_EQ(bytesOf(readCell(4)), bytesOf(nowhere(4, "Cellule 4")));
    EXPECT_EQ(bytesOf(readCell(10000)), bytesOf(nowhere(10000, "Veille")));
}

TEST(EmulatorCellSeeds, BadEntriesRefuseTheSeedNamingThem)
{
    // Cells 1 to 5 and 8 exist, with a gap at 6 and 7, and announcement 3 is the only other
    // object. The cases lean on this: the run from 4 to 8 finds 4 and 5 and fails at 6, which is
    // the cell its message names.
    const QJsonObject objects{
        {"cellules", QJsonArray{QJsonObject{{"de", 1}, {"a", 5}, {"nom", "Cellule %n"}},
                                QJsonObject{{"numero", 8}, {"nom", "Huit"}}}},
        {"annonces", QJsonArray{QJsonObject{{"numero", 3}, {"nom", "Bienvenue"}}}}};
    const auto seed = [&](const QJsonArray& cells) {
        return QJsonObject{{"objets", objects}, {"cellules", cells}};
    };
    // Each case pairs a seed with the text its refusal must give. Entries and slots count from 0,
    // so a fault in the second entry's second announcement reads "entry 1" and "annonces[1]". An
    // entry for one cell is named by that cell, a run by its range, or by the single cell at
    // fault: after a run from 1 to 3, a second entry for 3 is refused as "cell 3".
    const struct
    {
        QJsonObject seed;
        const char* says;
    } cases[] = {
        {seed({QJsonObject{{"numero", 1}},
               QJsonObject{{"numero", 2}, {"annonces", QJsonArray{3, 4}}}}),
         "cellules entry 1 (cell 2): annonces[1]: no announcement numbered 4 in the objects"},
        {seed({QJsonObject{{"de", 1}, {"a", 3}, {"cellules", QJsonArray{-1, 7}}}}),
         "cellules entry 0 (cells 1 to 3): cellules[1]: no cell numbered 7 in the objects"},
        {seed({QJsonObject{{"numero", 1}, {"appli_changement", 1}}}),
         "cellules entry 0 (cell 1): appli_changement: no application numbered 1"},
        {seed({QJsonObject{{"numero", 1}, {"traitements", QJsonArray{"T1"}}}}),
         "traitements[0]: the number of a treatment, -1 or {\"reference\": N}"},
        {seed({QJsonObject{{"numero", 1}, {"couleur", 3}}}),
         "cellules entry 0 (cell 1): couleur: no such field"},
        {seed({QJsonObject{{"numero", 1}, {"codes", QJsonArray{"1234567"}}}}),
         "cellules entry 0 (cell 1): codes[0]: \"1234567\" longer than 6"},
        {seed({QJsonObject{{"numero", 1}, {"reserve_1", QJsonArray{256}}}}),
         "reserve_1[0]: a byte value from 0 to 255"},
        {seed({QJsonObject{{"de", 4}, {"a", 8}}}),
         "cellules entry 0 (cell 6): no such cell in the objects"},
        {seed({QJsonObject{{"de", 1}, {"a", 3}}, QJsonObject{{"numero", 3}}}),
         "cellules entry 1 (cell 3): given twice"},
        {seed({QJsonObject{{"de", 1}, {"a", 3}, {"numero", 2}}}),
         "a run takes its numbers from \"de\" and \"a\""},
        {seed({QJsonObject{{"de", 3}, {"a", 1}}}), "cellules entry 0: \"de\" and \"a\""},
        {seed({QJsonObject{{"libelle", "Sans numéro"}}}), "cellules entry 0: \"numero\""},
        {seed({3}), "cellules entry 0: an object"},
        {QJsonObject{{"cellules", QJsonObject{}}}, "cellules: a list of cells"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        expectSeedRefused(c.seed, c.says, {"objet/0", "enreg/0"});
    }
}

} // namespace
