// The server stand-in's channel records, handed to its dispatcher: the read
// (101) and the write (100) of the block that the session's line type has,
// the names a read puts in from the applications, and the seeding of the
// blocks through "voies_analogiques" and "voies_t2"; a CSTA server's number
// table (its sub-block and its chunks, requests 103 and 102) and its seeding
// through "table_csta"; the name that request 1 answers.

#include "unit/emulator/DispatchFixture.h"

#include <array>
#include <optional>
#include <set>

#include <QCryptographicHash>

#include "emulator/Objects.h"
#include "protocol/ParVoie.h"

namespace {

// Line types as the session holds them in `peer.typeLigne`. The fixture's code "7777" logs in with
// type 1, so a test on analogue or CSTA lines sets the peer's type itself after start().
constexpr int Analogue = 0;
constexpr int T2 = 1;
constexpr int Csta = 2;
// A reference that the seeds here give to a channel, called number or route without any
// application answering to it: the record keeps 300 and a channel reads back with application
// number -1.
constexpr int Deleted = 300;
// Chunk lengths are counted in whole routes of this size. Request 102 refuses a length that
// differs from Nb_Max times it.
constexpr int Route_Size = sizeof(Ligne_SDA);

// Applications 5 and 42 (whose name is longer than a channel's field), and
// channels naming them, a deleted one, none, and a deleted one whose
// reference fills 16 bits.
QJsonObject smallServer()
{
    // A seed names an application by its number, here 5 and 42. The reference that the server
    // gives it is another value, which tests ask for through applicationReference().
    const QJsonObject objects{
        {"applications",
         QJsonArray{QJsonObject{{"numero", 5}, {"nom", "Serveur météo"}},
                    QJsonObject{{"numero", 42}, {"nom", "Renseignements téléphoniques"}}}}};
    // Entries add up on a channel: the range 1 to 8 sets two fields, and the later single entries
    // change the reference alone, so channel 1 ends with all three. A plain `ref_appli` is an
    // application number to look up (-1 for none), while an object with `reference` is stored as
    // it is. 40000 goes past a signed 16-bit field and sits there as -25536.
    return {
        {"objets", objects},
        {"voies_analogiques",
         QJsonArray{QJsonObject{{"de", 1}, {"a", 8}, {"voie_presente", 1}, {"reserve_1", 9}},
                    QJsonObject{{"numero", 1}, {"ref_appli", 5}},
                    QJsonObject{{"numero", 2}, {"ref_appli", QJsonObject{{"reference", Deleted}}}},
                    QJsonObject{{"numero", 3}, {"ref_appli", -1}},
                    QJsonObject{{"numero", 4}, {"ref_appli", 42}},
                    QJsonObject{{"numero", 5}, {"ref_appli", QJsonObject{{"reference", 40000}}}}}},
    };
}

// Bytes that no blank block holds: none is zero.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The remainder runs from 0 to 254 and the added 1 moves it to 1 to 255, so no byte is zero.
    // With seed 3 the first bytes are 4, 11, 18, and byte 36 is (252 + 3) % 255 + 1 = 1. The seed
    // must not be negative, or the remainder could be too.
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(1 + (i * 7 + seed) % 255);
    return bytes;
}

// Copies a record out of answer bytes, so the result outlives the next exchange and needs no
// alignment in the source. T must be a plain record that memcpy may fill. A wrong size fails the
// test without stopping it: the copy takes the shorter length and the rest of the record stays as
// initialised.
template <typename T> T as(const QByteArray& bytes)
{
    T record{};
    EXPECT_EQ(bytes.size(), static_cast<qsizetype>(sizeof record));
    std::memcpy(&record, bytes.constData(), std::min<size_t>(sizeof record, bytes.size()));
    return record;
}

// The cut comes after the encoding, where a character is one byte, so 16 bytes are 16 characters.
// "Serveur météo" has 13 and gains three spaces, "Renseignements téléphoniques" becomes
// "Renseignements t", and a null name gives 16 spaces.
QByteArray label16(const QString& name)
{
    return Encode_Cp1252(name).left(16).leftJustified(16, ' ');
}

// Helpers that turn one request each into a value to compare. They share `bloc`, which the next
// exchange overwrites, so the ones that return data copy it out, and a header reference taken from
// send() must be read before another request goes out.
class EmulatorLines : public DispatchFixture
{
protected:
    // A request with `data` first in the data area, sent 512 + its length.
    const Bloc_Entete& send(int code, int firstIndex, const QByteArray& data = {}, int count = 0)
    {
        // The data area is emptied first so that nothing of the previous answer follows a shorter
        // `data`. The header is cleared after the copy, which relies on Clear_Bloc_Entete leaving
        // the data area as it is.
        Clear_Bloc_Data(bloc);
        // `data` must fit in `bloc.Data`, as no length is checked here. The default empty array
        // copies nothing.
        std::memcpy(bloc.Data, data.constData(), static_cast<size_t>(data.size()));
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = code;
        bloc.Entete.Index_Debut = firstIndex;
        bloc.Entete.Nb_Max = count;
        // The length counts the header and the data. exchange() derives the size class from it and
        // sends zeros between the end of the data and the end of the class.
        return exchange(Taille_Entete + static_cast<int>(data.size()));
    }

    // Request 103: `count` routes from `first`, checked answered whole with
    // the header echoed.
    std::optional<QByteArray> readRoutes(int first, int count)
    {
        const Bloc_Entete& h = send(Req_Lect_Table_CSTA, first, {}, count);
        EXPECT_EQ(h.Statut, Statut_Ok) << "routes " << first << " +" << count;
        EXPECT_EQ(h.Index_Debut, first);
        EXPECT_EQ(h.Nb_Max, count);
        // The length must be exactly `count` routes, so that callers can cut the bytes at
        // multiples of Route_Size without going past the end.
        if (h.Statut != Statut_Ok || h.Lg_Data != count * Route_Size)
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char*>(bloc.Data), h.Lg_Data);
    }

    // Request 102: the refusal code, 0 when written.
    int writeRoutes(int first, const QByteArray& data)
    {
        // Nb_Max is derived from the data, so this helper suits whole routes: 96 routes of bytes
        // give 96. Cases where the count and the length disagree go through send() directly.
        const Bloc_Entete& h =
            send(Req_Ecr_Table_CSTA, first, data, static_cast<int>(data.size()) / Route_Size);
        // Zero can stand for success because the refusals tested here carry Err_Parametrage, which
        // the case table relies on being non-zero.
        return h.Statut == Statut_Ok ? 0 : h.code_err;
    }

    // The whole number table as the console reads it: the sub-block's
    // routes, then the eleven chunks.
    std::optional<std::vector<Ligne_SDA>> routes()
    {
        // First index 1 asks for the sub-block, which a CSTA session alone is given. With another
        // line type the read is refused and the whole table comes back as nothing.
        const auto sub = read(1);
        if (!sub || sub->size() != static_cast<qsizetype>(sizeof(Par_voie_T2c)))
            return std::nullopt;
        const auto fixed = as<Par_voie_T2c>(*sub);
        std::vector<Ligne_SDA> table(std::begin(fixed.Lignes), std::end(fixed.Lignes));
        // The chunks start where the sub-block's 16 routes end and advance by 96, the most that
        // one request may ask for. Ten full chunks cover routes 16 to 975, and the last starts at
        // 976 with min(96, 1000 - 976) = 24 routes.
        for (int first = Nb_Lignes_SDA_Fixes; first < Nb_Lignes_SDA; first += 96) {
            const int count = std::min(96, Nb_Lignes_SDA - first);
            const auto chunk = readRoutes(first, count);
            if (!chunk)
                return std::nullopt;
            // Routes are appended in reading order, so an index in the vector is the route's own
            // number, which the tests use directly.
            for (int i = 0; i < count; ++i)
                table.push_back(as<Ligne_SDA>(chunk->mid(i * Route_Size, Route_Size)));
        }
        return table;
    }

    // Request 101: the block answered, or nothing with the refusal in
    // `refusal`.
    std::optional<QByteArray> read(int firstIndex = 0, int* refusal = nullptr)
    {
        const Bloc_Entete& h = send(Req_Lect_Par_Voie, firstIndex);
        // `refusal` is set on success too, to 0, so a variable used for several reads never keeps
        // an older code.
        if (refusal)
            *refusal = h.Statut == Statut_Ok ? 0 : h.code_err;
        if (h.Statut != Statut_Ok)
            return std::nullopt;
        // A copy of as many bytes as the answer announced. Its size is what tells the callers
        // which block they were given.
        return QByteArray(reinterpret_cast<const char*>(bloc.Data), h.Lg_Data);
    }

    // Request 100: the refusal code, 0 when written.
    int write(const QByteArray& data, int firstIndex = 0)
    {
        const Bloc_Entete& h = send(Req_Ecr_Par_Voie, firstIndex, data);
        return h.Statut == Statut_Ok ? 0 : h.code_err;
    }

    // Request 1: an application's reference.
    int applicationReference(int number)
    {
        // The request goes by the application's number and the answer holds its reference in
        // Val_Retour. A refusal fails the test but still returns that field. As `bloc` is
        // overwritten, block data must have been copied out before this call.
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = Req_Existe;
        bloc.Entete.Type_Objet = emu::Kind_Application;
        bloc.Entete.Ident_Objet = number;
        const Bloc_Entete& h = exchange(Taille_Entete);
        EXPECT_EQ(h.Statut, Statut_Ok) << "application " << number;
        return h.Val_Retour;
    }

    // Both blocks as the store holds them.
    QByteArray blocks() const
    {
        // A digest of the kind, key and bytes of each record of the three kinds, to compare the
        // store before and after a request. A kind with no record adds nothing, so the first write
        // of a block changes the digest as surely as a later one.
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const char* kind : {"voies_analogiques", "voies_t2", "table_csta"}) {
            for (const auto& [key, data] : store->records(QLatin1String(kind))) {
                h.addData(QByteArray(kind));
                h.addData(key.toUtf8());
                h.addData(data);
            }
        }
        return h.result().toHex();
    }
};

TEST_F(EmulatorLines, EachLineTypeHasItsBlockAndEveryOtherRequestIsRefused)
{
    constexpr int Channels = sizeof(Table_Par_voie);
    constexpr int Trunks = sizeof(Par_voie_T2);
    constexpr int Sub = sizeof(Par_voie_T2c);
    // The table walks the limits of each request. A chunk starts at 16 or later, holds 1 to 96
    // routes and ends by route 999: 976 + 24 = 1000 is taken, 977 + 24 = 1001 is refused. With
    // INT32_MAX as first index or count, a plain int sum of the two would overflow, and the
    // request must still be refused. Line type 7, which has no block of its own, reads the channel
    // block as analogue lines do.
    const struct
    {
        int lineType;
        int code;
        int firstIndex;
        int count; // Nb_Max
        // The bytes sent. The link fills the data area with zeros past them:
        // a write one byte short of a record whose last byte is zero is
        // that record, and no case here.
        int size;
        int refusal; // 0: taken
        // Length of the data answered: a block or chunk for a read that is taken, 0 for writes and
        // refusals.
        int answered;
    } cases[] = {
        {Analogue, Req_Lect_Par_Voie, 0, 0, 0, 0, Channels},
        {Analogue, Req_Ecr_Par_Voie, 0, 0, Channels, 0, 0},
        {Analogue, Req_Ecr_Par_Voie, 0, 0, 0, Err_Parametrage, 0},
        {Analogue, Req_Lect_Par_Voie, 1, 0, 0, Err_Parametrage, 0},
        {Analogue, Req_Ecr_Par_Voie, 1, 0, Sub, Err_Parametrage, 0},
        {Analogue, Req_Lect_Table_CSTA, 16, 96, 0, Err_Parametrage, 0},
        {Analogue, Req_Ecr_Table_CSTA, 16, 96, 96 * Route_Size, Err_Parametrage, 0},
        {Csta, Req_Lect_Par_Voie, 0, 0, 0, 0, Channels},
        {Csta, Req_Ecr_Par_Voie, 0, 0, Channels, 0, 0},
        {Csta, Req_Ecr_Par_Voie, 0, 0, 0, Err_Parametrage, 0},
        {Csta, Req_Lect_Par_Voie, 1, 0, 0, 0, Sub},
        {Csta, Req_Lect_Par_Voie, 1, 96, 0, 0, Sub},
        {Csta, Req_Ecr_Par_Voie, 1, 0, Sub, 0, 0},
        {Csta, Req_Ecr_Par_Voie, 1, 0, 0, Err_Parametrage, 0},
        {Csta, Req_Ecr_Par_Voie, 1, 0, Sub + 1, Err_Parametrage, 0},
        {Csta, Req_Ecr_Par_Voie, 1, 0, Channels, Err_Parametrage, 0},
        {Csta, Req_Lect_Par_Voie, 2, 0, 0, Err_Parametrage, 0},
        {Csta, Req_Lect_Table_CSTA, 16, 96, 0, 0, 96 * Route_Size},
        {Csta, Req_Lect_Table_CSTA, 976, 24, 0, 0, 24 * Route_Size},
        {Csta, Req_Lect_Table_CSTA, 999, 1, 0, 0, Route_Size},
        {Csta, Req_Lect_Table_CSTA, 500, 1, 0, 0, Route_Size},
        {Csta, Req_Lect_Table_CSTA, 15, 1, 0, Err_Parametrage, 0},
        {Csta, Req_Lect_Table_CSTA, 0, 16, 0, Err_Parametrage, 0},
        {Csta, Req_Lect_Table_CSTA, 16, 0, 0, Err_Parametrage, 0},
        {Csta, Req_Lect_Table_CSTA, 16, -1, 0, Err_Parametrage, 0},
        {Csta, Req_Lect_Table_CSTA, 16, 97, 0, Err_Parametrage, 0},
        {Csta, Req_Lect_Table_CSTA, 977, 24, 0, Err_Parametrage, 0},
        {Csta, Req_Lect_Table_CSTA, 1000, 1, 0, Err_Parametrage, 0},
        {Csta, Req_Lect_Table_CSTA, INT32_MAX, 96, 0, Err_Parametrage, 0},
        {Csta, Req_Lect_Table_CSTA, 16, INT32_MAX, 0, Err_Parametrage, 0},
        {Csta, Req_Ecr_Table_CSTA, 16, 96, 96 * Route_Size, 0, 0},
        {Csta, Req_Ecr_Table_CSTA, 976, 24, 24 * Route_Size, 0, 0},
        {Csta, Req_Ecr_Table_CSTA, 999, 1, Route_Size, 0, 0},
        {Csta, Req_Ecr_Table_CSTA, 16, 96, 0, Err_Parametrage, 0},
        {Csta, Req_Ecr_Table_CSTA, 16, 96, 96 * Route_Size + 1, Err_Parametrage, 0},
        {Csta, Req_Ecr_Table_CSTA, 16, 95, 96 * Route_Size, Err_Parametrage, 0},
        {Csta, Req_Ecr_Table_CSTA, 16, 0, 0, Err_Parametrage, 0},
        {Csta, Req_Ecr_Table_CSTA, 16, 97, 97 * Route_Size, Err_Parametrage, 0},
        {Csta, Req_Ecr_Table_CSTA, 15, 1, Route_Size, Err_Parametrage, 0},
        {Csta, Req_Ecr_Table_CSTA, 977, 24, 24 * Route_Size, Err_Parametrage, 0},
        {Csta, Req_Ecr_Table_CSTA, 0, 0, Trunks, Err_Parametrage, 0},
        {T2, Req_Lect_Par_Voie, 0, 0, 0, 0, Trunks},
        {T2, Req_Ecr_Par_Voie, 0, 0, Trunks, 0, 0},
        {T2, Req_Ecr_Par_Voie, 0, 0, Channels, Err_Parametrage, 0},
        {T2, Req_Ecr_Par_Voie, 0, 0, 0, Err_Parametrage, 0},
        {T2, Req_Lect_Par_Voie, 1, 0, 0, Err_Parametrage, 0},
        {T2, Req_Lect_Par_Voie, 2, 0, 0, Err_Parametrage, 0},
        {T2, Req_Ecr_Par_Voie, -1, 0, Trunks, Err_Parametrage, 0},
        {T2, Req_Lect_Table_CSTA, 16, 96, 0, Err_Parametrage, 0},
        {T2, Req_Ecr_Table_CSTA, 16, 96, 96 * Route_Size, Err_Parametrage, 0},
        {7, Req_Lect_Par_Voie, 0, 0, 0, 0, Channels},
        {7, Req_Ecr_Par_Voie, 1, 0, Channels, Err_Parametrage, 0},
        {7, Req_Lect_Table_CSTA, 16, 96, 0, Err_Parametrage, 0},
    };
    // A fatal failure inside start() ends that function alone. This wrapper ends the test as well,
    // so that nothing runs on a store that did not open.
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "line type " << c.lineType << ", request " << c.code << ", first index "
                     << c.firstIndex << ", Nb_Max " << c.count << ", " << c.size << " bytes");
        // The session's line type is changed in place, without a new login. The store also stays
        // the same from case to case, so each case starts from what the earlier writes left.
        peer.typeLigne = c.lineType;
        // The seed varies with the request, line type and index, so that a write differs from what
        // an earlier case stored. The analogue write of the channels uses 100 + 0 and the CSTA
        // write of the same block 100 + 2. The mask keeps the seed non-negative and small: index
        // -1 counts as 255.
        const QByteArray data = pattern(c.size, c.code + c.lineType + (c.firstIndex & 0xFF));
        const QByteArray before = blocks();
        const Bloc_Entete& h = send(c.code, c.firstIndex, data, c.count);
        EXPECT_EQ(h.Statut, c.refusal ? Statut_Refus : Statut_Ok);
        EXPECT_EQ(h.code_err, c.refusal);
        EXPECT_EQ(h.Lg_Data, c.answered);
        EXPECT_EQ(h.Index_Debut, c.firstIndex) << "echoed";
        EXPECT_EQ(h.Nb_Max, c.count) << "echoed";
        if (c.refusal) {
            EXPECT_EQ(blocks(), before) << "a refused request changes nothing";
        } else if (c.code == Req_Ecr_Par_Voie || c.code == Req_Ecr_Table_CSTA) {
            // This holds as long as the pattern differs from the stored bytes, which is why two
            // writes of one block need different seeds.
            EXPECT_NE(blocks(), before);
        }
    }
}

TEST_F(EmulatorLines, ChannelsAreStoredAsWrittenAndReadWithTheirApplications)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    // start() logged in as a T2 server, whose request 101 answers the trunk block. The type must
    // change before the channels are written or read.
    peer.typeLigne = Analogue;
    const int five = applicationReference(5);
    const int fortyTwo = applicationReference(42);
    auto sent = as<Table_Par_voie>(pattern(sizeof(Table_Par_voie), 3));
    // The pattern's own bytes could happen to form the reference of a real application. Each
    // channel therefore gets 20000 plus its index, 20000 to 20031, and the first four are then set
    // to the cases under test.
    for (Par_voie& c : sent)
        c.Ref_Appli = static_cast<int16_t>(20000 + (&c - sent.data()));
    sent[0].Ref_Appli = static_cast<int16_t>(five);
    sent[1].Ref_Appli = Deleted;
    sent[2].Ref_Appli = -1;
    sent[3].Ref_Appli = static_cast<int16_t>(fortyTwo);
    ASSERT_EQ(write(bytesOf(sent)), 0);
    EXPECT_EQ(stored("voies_analogiques"), bytesOf(sent)) << "byte for byte, names as sent";

    // Builds the expected answer from the bytes sent, replacing just the name and the application
    // number. Comparing whole records then also proves that a read leaves the other fields alone.
    const auto check = [&](const Table_Par_voie& got, bool fiveDeleted) {
        for (int i = 0; i < Nb_Voies; ++i) {
            SCOPED_TRACE(i + 1);
            Par_voie expected = sent[i];
            // Channels 1 and 4 refer to live applications, and channel 1 loses its name once
            // application 5 is deleted. The others hold a dead reference or -1.
            const bool named = (i == 0 && !fiveDeleted) || i == 3;
            const QString name = i == 0 ? QStringLiteral("Serveur météo")
                                        : QStringLiteral("Renseignements téléphoniques");
            std::memcpy(expected.Nom_Appli, label16(named ? name : QString()).constData(), 16);
            // The pattern bytes sent in this field must not come back: a channel without a live
            // application answers -1.
            expected.Num_Appli = static_cast<int16_t>(!named ? -1 : i == 0 ? 5 : 42);
            EXPECT_EQ(bytesOf(got[i]), bytesOf(expected));
        }
    };
    const auto analogue = read();
    ASSERT_TRUE(analogue);
    check(as<Table_Par_voie>(*analogue), false);

    // A CSTA server's outgoing channels are the same block.
    peer.typeLigne = Csta;
    const auto csta = read();
    ASSERT_TRUE(csta);
    EXPECT_EQ(*csta, *analogue);

    // Application 5 deleted: its channel keeps the reference, and reads
    // without a name.
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Supprime_Objet;
    bloc.Entete.Type_Objet = emu::Kind_Application;
    // The deletion names the object by its reference, where request 1 takes the number in this
    // same field.
    bloc.Entete.Ident_Objet = five;
    ASSERT_EQ(exchange(Taille_Entete).Statut, Statut_Ok);
    const auto after = read();
    ASSERT_TRUE(after);
    check(as<Table_Par_voie>(*after), true);
    EXPECT_EQ(stored("voies_analogiques"), bytesOf(sent)) << "a read stores nothing";
}

TEST_F(EmulatorLines, TheT2BlockIsStoredAndReadByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    const QByteArray channels = stored("voies_analogiques");
    // stored() answers an empty array for a missing record, and two empty arrays would compare
    // equal at the end of the test. The size, 32 channels of 50 bytes, shows that there is a
    // record to protect.
    ASSERT_EQ(channels.size(), 1600);
    peer.typeLigne = T2;
    // The seed has no "voies_t2", so this is the block that the server answers before any write.
    const auto blank = read();
    ASSERT_TRUE(blank);
    const auto t2 = as<Par_voie_T2>(*blank);
    EXPECT_EQ(QByteArray(t2.Lignes[0].Num_Appele, 20), QByteArray(20, '\xFF'))
        << "a server never written holds erased numbers";
    EXPECT_EQ(t2.Lignes[15].Appli, -1);
    EXPECT_EQ(t2.Acces[0].Nb_Max_Voies, -1);

    const QByteArray sent = pattern(sizeof(Par_voie_T2), 11);
    ASSERT_EQ(write(sent), 0);
    EXPECT_EQ(stored("voies_t2"), sent);
    // The T2 block comes back exactly as sent. Unlike the channels, it has no application names
    // filled in on the way out.
    EXPECT_EQ(read(), std::optional(sent));
    EXPECT_EQ(stored("voies_analogiques"), channels) << "the channels are another block";
}

TEST_F(EmulatorLines, SeededChannelsNameApplicationsByNumber)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    peer.typeLigne = Analogue;
    const auto got = read();
    ASSERT_TRUE(got);
    const auto channels = as<Table_Par_voie>(*got);
    EXPECT_EQ(channels[0].Ref_Appli, applicationReference(5));
    EXPECT_EQ(channels[0].Num_Appli, 5);
    EXPECT_EQ(QByteArray(channels[0].Nom_Appli, 16), label16("Serveur météo"));
    EXPECT_EQ(channels[1].Ref_Appli, Deleted);
    EXPECT_EQ(channels[1].Num_Appli, -1);
    EXPECT_EQ(QByteArray(channels[1].Nom_Appli, 16), QByteArray(16, ' '));
    EXPECT_EQ(channels[3].Num_Appli, 42);
    EXPECT_EQ(QByteArray(channels[3].Nom_Appli, 16), label16("Renseignements t"));
    // The field is signed, so the comparison goes through uint16_t: the stored -25536 is 40000
    // again.
    EXPECT_EQ(static_cast<uint16_t>(channels[4].Ref_Appli), 40000) << "kept in 16 bits";
    EXPECT_EQ(channels[4].Num_Appli, -1);
    // Channels 1 to 8 come from the range entry, and the single entries for 1 to 5 must not have
    // reset its two fields. From channel 9 on no entry applies.
    for (int i = 0; i < Nb_Voies; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(channels[i].Voie_Presente, i < 8 ? 1 : 0);
        EXPECT_EQ(channels[i].Reserve_1, i < 8 ? 9 : 0);
        if (i > 4) {
            EXPECT_EQ(channels[i].Ref_Appli, -1) << "blank";
        }
        // No entry sets this field, so 1 is expected on all channels, seeded ones included: an
        // entry changes a blank channel and does not replace it by zeros.
        EXPECT_EQ(channels[i].Tempo_Reponse, 1) << "blank";
    }
}

TEST_F(EmulatorLines, TheDemoServerChannelsByLineType)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    // 7777 is a T2 server.
    const auto t2Bytes = read();
    ASSERT_TRUE(t2Bytes);
    const auto t2 = as<Par_voie_T2>(*t2Bytes);
    // The first four trunk groups of the demo seed, with limits that include the special-looking
    // values -1, 0 and 255 so that each is seen to pass unchanged.
    const struct
    {
        const char* label;
        int limit;
        std::array<int16_t, 4> flags;
    } groups[] = {
        {"Sortant national", 30, {-1, 0, 0, 0}},
        {"International", -1, {0, -1, 0, 0}},
        {"Secours", 255, {-1, -1, 0, 0}},
        {"Réservé astreinte", 0, {0, 0, 0, 0}},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        // Padding follows the encoding: "é" is two bytes in the source text but one in the field,
        // and 20 must count bytes of the field.
        EXPECT_EQ(QByteArray(t2.Acces[i].Libelle, 20),
                  Encode_Cp1252(groups[i].label).leftJustified(20, ' '));
        EXPECT_EQ(t2.Acces[i].Nb_Max_Voies, groups[i].limit);
        // The outer parentheses are needed because the preprocessor splits macro arguments at
        // commas inside braces.
        EXPECT_EQ((std::array{t2.Acces[i].Acces[0], t2.Acces[i].Acces[1], t2.Acces[i].Acces[2],
                              t2.Acces[i].Acces[3]}),
                  groups[i].flags);
    }
    // The remaining groups are compared with a default-built record, to show that the demo seed or
    // the blank block puts something in each.
    for (int i = 4; i < Nb_Acces_T2; ++i)
        EXPECT_NE(bytesOf(t2.Acces[i]), bytesOf(Acces_T2{})) << "trunk group " << i + 1;
    const struct
    {
        const char* number;
        int application; // its number; 0 deleted, -1 none
        int limit;
    } lines[] = {{"100", 5, -1}, {"2#", 10, 254}, {"A1*", 2, 255}, {"4100", 0, 300}, {"99", -1, 0}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(lines[i].number);
        // `l` points into `t2`, a copy of the answer, so the applicationReference() call below may
        // overwrite `bloc` without harm.
        const Ligne_Arrivee& l = t2.Lignes[i];
        EXPECT_EQ(QByteArray(l.Num_Appele, 20), QByteArray(lines[i].number).leftJustified(20, ' '));
        // A positive entry is turned into the reference the server gave that application. 0
        // expects the dead reference 300, and -1 no application.
        EXPECT_EQ(l.Appli, lines[i].application > 0    ? applicationReference(lines[i].application)
                           : lines[i].application == 0 ? Deleted
                                                       : -1);
        EXPECT_EQ(l.Nb_Max_Voies, lines[i].limit);
    }
    EXPECT_EQ(t2.Lignes[1].Trace, -1);
    EXPECT_EQ(t2.Lignes[1].Cle_1, -1);
    EXPECT_EQ(t2.Lignes[2].Cle_2, -1);
    EXPECT_EQ(QByteArray(t2.Lignes[5].Num_Appele, 20), QByteArray(20, '\xFF'));
    // The literal is split after \xFF because a hex escape takes in the digits that follow it. The
    // length 6 is given because of the zero byte inside: FF, "123", 00 and a space, then 14 bytes
    // FF make up the field's 20.
    EXPECT_EQ(QByteArray(t2.Lignes[6].Num_Appele, 20), QByteArray("\xFF"
                                                                  "123\0 ",
                                                                  6) +
                                                           QByteArray(14, '\xFF'));

    // 5555, analogue lines; 2222, a CSTA link with the same channels.
    ASSERT_NO_FATAL_FAILURE(login("5555"));
    const auto analogue = read();
    ASSERT_TRUE(analogue);
    ASSERT_NO_FATAL_FAILURE(login("2222"));
    // The earlier answer is a copy, so it can be compared after a new login. Both sessions read
    // the same channel block of the one store.
    EXPECT_EQ(read(), analogue);
    const auto channels = as<Table_Par_voie>(*analogue);
    // Gathers the gains of both directions over all channels, to check that the demo uses each
    // value from 0 to 5 and no other.
    std::set<int> gains;
    for (int i = 0; i < Nb_Voies; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(channels[i].Voie_Presente != 0, i < 24);
        EXPECT_NE(channels[i].Reserve_1, 0);
        EXPECT_NE(channels[i].Reserve_2, 0);
        gains.insert(channels[i].Gain_Emission);
        gains.insert(channels[i].Gain_Reception);
    }
    EXPECT_EQ(gains, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(channels[4].Num_Appli, 5);
    EXPECT_EQ(QByteArray(channels[4].Nom_Appli, 16), label16("Serveur météo"));
    EXPECT_EQ(channels[12].Ref_Appli, Deleted);
    EXPECT_EQ(channels[12].Num_Appli, -1) << "shown \"***\"";
    EXPECT_EQ(channels[5].Sortie_Trace, 7);
    EXPECT_EQ(channels[23].Gain_Emission, 5);
    // Index 24 is the first channel that is not present, and it names no application.
    EXPECT_EQ(channels[24].Ref_Appli, -1);
}

// No fixture is needed: expectSeedRefused() opens a new store for each case, so one refused seed
// cannot affect the next.
TEST(EmulatorLineSeeds, BadEntriesRefuseTheSeedNamingThem)
{
    // Replaces the whole channel list but keeps the applications of smallServer(), so that a
    // refusal comes from the entry under test. Numbers 5 and 42 would resolve, 77 does not.
    const auto channels = [](const QJsonArray& entries) {
        QJsonObject root = smallServer();
        root["voies_analogiques"] = entries;
        return root;
    };
    const auto t2 = [](const QJsonValue& block) {
        QJsonObject root = smallServer();
        root["voies_t2"] = block;
        return root;
    };
    const auto lines = [&](const QJsonObject& entry) {
        return t2(QJsonObject{{"lignes", QJsonArray{entry}}});
    };
    // 21 values, one more than a called number holds. Each value is valid by itself, so the length
    // is what gets refused.
    QJsonArray tooMany;
    for (int i = 0; i < 21; ++i)
        tooMany.append(49);
    // `says` is looked for inside the error, so it may be a fragment. Longer texts also fix the
    // entry's position, counted from 0, and the channel, group or called number it concerns.
    const struct
    {
        QJsonObject seed;
        const char* says;
    } cases[] = {
        {channels({QJsonObject{{"numero", 33}}}),
         "voies_analogiques entry 0: \"numero\", a channel from 1 to 32"},
        {channels({QJsonObject{{"numero", 0}}}), "a channel from 1 to 32"},
        {channels({QJsonObject{{"de", 5}, {"a", 3}}}),
         "voies_analogiques entry 0: \"de\" and \"a\", channels from 1 to 32 in order"},
        {channels({QJsonObject{{"numero", 1}}, QJsonObject{{"numero", 3}, {"ref_appli", 77}}}),
         "voies_analogiques entry 1 (channel 3): ref_appli: no application numbered 77 in the "
         "objects"},
        {channels({QJsonObject{{"numero", 3}, {"nom_appli", "X"}}}),
         "voies_analogiques entry 0 (channel 3): nom_appli: filled by the server"},
        {channels({QJsonObject{{"de", 1}, {"a", 2}, {"gain_emission", 70000}}}),
         "voies_analogiques entry 0 (channels 1 to 2): gain_emission: a whole number"},
        {channels({QJsonObject{{"numero", 1}, {"gain", 1}}}), "gain: no such field"},
        {[] {
             // Built in a lambda called on the spot, as channels() accepts an array and this case
             // needs an object in its place.
             QJsonObject root = smallServer();
             root["voies_analogiques"] = QJsonObject{};
             return root;
         }(),
         "voies_analogiques: a list of channels"},
        {t2(QJsonArray{}), "voies_t2: an object of \"acces\" and \"lignes\""},
        {t2(QJsonObject{{"sorties", QJsonArray{}}}), "voies_t2: sorties: no such member"},
        {t2(QJsonObject{{"acces", QJsonArray{QJsonObject{{"numero", 17}}}}}),
         "voies_t2: acces entry 0: \"numero\", a trunk group from 1 to 16"},
        {t2(QJsonObject{{"acces", QJsonArray{QJsonObject{{"numero", 2}, {"libelle", 4}}}}}),
         "voies_t2: acces entry 0 (trunk group 2): libelle: a text"},
        {lines({{"numero", 2}, {"appli", 77}}),
         "voies_t2: lignes entry 0 (called number 2): appli: no application numbered 77"},
        {lines({{"numero", 1}, {"num_appele", QJsonArray{49, 256}}}),
         "(called number 1): num_appele[1]: a byte value from 0 to 255"},
        {lines({{"numero", 1}, {"num_appele", tooMany}}),
         "num_appele: a text or at most 20 byte values"},
        {lines({{"numero", 1}, {"num_appele", "123456789012345678901"}}), "longer than 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // The seed's applications are valid, yet none may remain under "objet/2": a seed is taken
        // whole or leaves nothing behind.
        expectSeedRefused(c.seed, c.says, {"voies_analogiques", "voies_t2", "objet/2"});
    }
}

TEST_F(EmulatorLines, TheNumberTableIsStoredAsWrittenChunkByChunk)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    peer.typeLigne = Csta;
    // Read before any write and kept as the reference for the routes that the writes below must
    // leave alone.
    const auto blank = routes();
    ASSERT_TRUE(blank);
    ASSERT_EQ(blank->size(), static_cast<size_t>(Nb_Lignes_SDA));
    // Both ends of the sub-block (0 and 15), the first route read by chunks (16), one in the
    // middle and the last, so that both ways of reading are seen to give the same blank route.
    for (const int i : {0, 15, 16, 500, 999}) {
        SCOPED_TRACE(i);
        const Ligne_SDA& r = (*blank)[static_cast<size_t>(i)];
        EXPECT_EQ(QByteArray(r.Prefixe_Appelant, 20), QByteArray(20, '\xFF'));
        EXPECT_EQ(QByteArray(r.Suffixe_Appele, 20), QByteArray(20, '\xFF'));
        EXPECT_EQ(r.Appli_SDA, -1);
        EXPECT_EQ(r.Voies_Max_SDA, -1);
        EXPECT_EQ(r.Trace_SDA, 0);
        EXPECT_EQ(r.Cle_SDA[0], 0);
        EXPECT_EQ(r.Cle_SDA[1], 0);
    }
    const QByteArray channels = stored("voies_analogiques");

    const QByteArray sub = pattern(sizeof(Par_voie_T2c), 5);
    ASSERT_EQ(write(sub, 1), 0);
    const QByteArray chunk = pattern(96 * Route_Size, 9);
    // The chunk covers routes 112 to 207, which is the second chunk of the console's reading, 16 +
    // 96 = 112. The three writes use different seeds, so a route stored in the wrong place would
    // show.
    ASSERT_EQ(writeRoutes(112, chunk), 0);
    const QByteArray last = pattern(Route_Size, 13);
    ASSERT_EQ(writeRoutes(999, last), 0);

    EXPECT_EQ(read(1), std::optional(sub)) << "the sub-block byte for byte";
    EXPECT_EQ(readRoutes(112, 96), std::optional(chunk)) << "the chunk byte for byte";
    EXPECT_EQ(readRoutes(999, 1), std::optional(last));
    // A chunk read at another cut holds the same routes.
    const auto across = readRoutes(100, 20);
    ASSERT_TRUE(across);
    // Routes 100 to 119 straddle the start of the written chunk: 100 to 111 are 12 blank routes,
    // and 112 to 119 are the first 8 of the chunk.
    QByteArray untouched;
    for (int i = 100; i < 112; ++i)
        untouched += bytesOf((*blank)[static_cast<size_t>(i)]);
    EXPECT_EQ(across->left(12 * Route_Size), untouched);
    EXPECT_EQ(across->mid(12 * Route_Size), chunk.left(8 * Route_Size));

    const auto after = routes();
    ASSERT_TRUE(after);
    for (int i = 0; i < Nb_Lignes_SDA; ++i) {
        // The three writes in route numbers: the sub-block's 16, the 96 from 112, and the last
        // one. Any other route must equal its blank reading.
        const bool written = i < 16 || (i >= 112 && i < 208) || i == 999;
        if (!written) {
            ASSERT_EQ(bytesOf((*after)[static_cast<size_t>(i)]),
                      bytesOf((*blank)[static_cast<size_t>(i)]))
                << "route " << i << " kept";
        }
    }
    EXPECT_EQ(stored("voies_analogiques"), channels) << "the channels are another block";
    // The sub-block's 16 routes are counted among the thousand and are not stored a second time
    // beside the fixed part.
    EXPECT_EQ(stored("table_csta").size(), Taille_Partie_Fixe_T2c + Nb_Lignes_SDA * Route_Size)
        << "one record: the fixed part, then the routes";
}

TEST_F(EmulatorLines, TheDemoCstaServerAnswersTheChunksTheConsoleReads)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_NO_FATAL_FAILURE(login("2222"));
    // The line type comes from the demo access code here, not from the test, and the reads below
    // depend on it.
    ASSERT_EQ(peer.typeLigne, Csta);
    const auto sub = read(1);
    ASSERT_TRUE(sub);
    const auto fixed = as<Par_voie_T2c>(*sub);
    // The demo's fixed part follows this formula, which gives values from 1 to 255 and no zero:
    // byte 0 is 12, byte 1 is 49. A shifted or missing byte is thus noticed.
    for (int i = 0; i < Taille_Partie_Fixe_T2c; ++i)
        ASSERT_EQ(fixed.Partie_Fixe_T2c[i], (i * 37 + 11) % 255 + 1) << "fixed part byte " << i;

    const auto table = routes();
    ASSERT_TRUE(table);
    // The length is given because these fields are filled to their 20 bytes and have no
    // terminating zero.
    const auto number = [](const char* field) { return QByteArray(field, 20); };
    const auto text = [](const char* t) { return QByteArray(t).leftJustified(20, ' '); };
    const QByteArray erased(20, '\xFF');
    const auto route = [&](int i) -> const Ligne_SDA& { return (*table)[static_cast<size_t>(i)]; };

    EXPECT_EQ(number(route(0).Prefixe_Appelant), text("0141"));
    // An empty text in the seed gives 20 spaces, which is not the same as an erased number of 20
    // bytes FF, as on route 5.
    EXPECT_EQ(number(route(0).Suffixe_Appele), text(""));
    EXPECT_EQ(route(0).Appli_SDA, applicationReference(1));
    EXPECT_EQ(route(0).Voies_Max_SDA, 30);
    EXPECT_EQ(route(1).Appli_SDA, applicationReference(5));
    EXPECT_EQ(route(1).Trace_SDA, -1);
    EXPECT_EQ(route(1).Cle_SDA[0], -1);
    EXPECT_EQ(route(2).Voies_Max_SDA, 254);
    EXPECT_EQ(route(3).Appli_SDA, Deleted);
    EXPECT_EQ(route(3).Voies_Max_SDA, 255);
    EXPECT_EQ(route(4).Appli_SDA, -1);
    EXPECT_EQ(route(4).Voies_Max_SDA, 0);
    // Both numbers are erased but the route still has an application, so it does not count as
    // blank below.
    EXPECT_EQ(number(route(5).Prefixe_Appelant), erased);
    EXPECT_EQ(number(route(5).Suffixe_Appele), erased);
    EXPECT_EQ(route(5).Appli_SDA, applicationReference(2));
    EXPECT_EQ(number(route(6).Prefixe_Appelant), QByteArray("\xFF"
                                                            "12") +
                                                     QByteArray(17, '\xFF'));
    EXPECT_EQ(route(6).Cle_SDA[1], -1);
    const int four = applicationReference(4);
    for (int i = 20; i < 50; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(route(i).Appli_SDA, four) << "30 routes in a row to one application";
        EXPECT_EQ(number(route(i).Prefixe_Appelant), text("0145"));
    }
    EXPECT_EQ(number(route(999).Suffixe_Appele), text("999"));
    EXPECT_EQ(route(999).Appli_SDA, applicationReference(8));
    EXPECT_EQ(route(999).Voies_Max_SDA, 255);
    EXPECT_EQ(route(999).Trace_SDA, -1);

    // Routes that hold something; the others blank.
    int held = 0;
    Ligne_SDA blank{};
    // The first 40 bytes are the two number fields of 20. The trace and key fields keep the zeros
    // of the initialisation, as in a route never written.
    std::memset(&blank, 0xFF, 40);
    blank.Appli_SDA = -1;
    blank.Voies_Max_SDA = -1;
    for (int i = 0; i < Nb_Lignes_SDA; ++i) {
        if (bytesOf(route(i)) != bytesOf(blank))
            ++held;
    }
    // Routes 0 to 6, 20 to 49 and 999 make 7 + 30 + 1 = 38, and the demo holds five more that are
    // not checked one by one. A change to the demo table must be followed here.
    EXPECT_EQ(held, 43);
    EXPECT_EQ(bytesOf(route(7)), bytesOf(blank));
    EXPECT_EQ(bytesOf(route(998)), bytesOf(blank));
}

TEST_F(EmulatorLines, RequestOneAnswersTheObjectsName)
{
    ASSERT_NO_FATAL_FAILURE(start(smallServer()));
    for (const int number : {5, 42}) {
        SCOPED_TRACE(number);
        Clear_Bloc_Entete(bloc);
        // The name field goes out full of 'x', so that an answer which wrote the name without
        // padding it to the end would leave some behind.
        std::memset(bloc.Entete.Nom_Requete, 'x', sizeof bloc.Entete.Nom_Requete);
        bloc.Entete.Code_Requete = Req_Existe;
        bloc.Entete.Type_Objet = emu::Kind_Application;
        bloc.Entete.Ident_Objet = number;
        const Bloc_Entete& h = exchange(Taille_Entete);
        ASSERT_EQ(h.Statut, Statut_Ok);
        const QString name = number == 5 ? QStringLiteral("Serveur météo")
                                         : QStringLiteral("Renseignements téléphoniques");
        // The header's field has 32 bytes, so the 28 characters of the longer name come back
        // whole, where a channel keeps 16.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h.Nom_Requete), 32),
                  Encode_Cp1252(name).leftJustified(32, ' '));
        // Converting the first 16 bytes back must give the name padded or cut to 16 characters.
        // The `true` asks for the cut, which the longer name needs.
        EXPECT_EQ(conv_t7300_string(h.Nom_Requete, 16), name.leftJustified(16, u' ', true));
    }
}

TEST(EmulatorLineSeeds, BadRoutesRefuseTheSeedNamingThem)
{
    const auto table = [](const QJsonValue& block) {
        QJsonObject root = smallServer();
        root["table_csta"] = block;
        return root;
    };
    // A valid entry for route 0 goes first, so the faulty one is entry 1 and the error must give
    // its real position, not just 0.
    const auto route = [&](const QJsonObject& entry) {
        return table(QJsonObject{{"lignes", QJsonArray{QJsonObject{{"numero", 0}}, entry}}});
    };
    // 513 values, one more than the fixed part's limit of 512.
    QJsonArray tooLong;
    for (int i = 0; i < 513; ++i)
        tooLong.append(1);
    const struct
    {
        QJsonObject seed;
        const char* says;
    } cases[] = {
        {table(QJsonArray{}), "table_csta: an object of \"partie_fixe\" and \"lignes\""},
        {table(QJsonObject{{"routes", QJsonArray{}}}), "table_csta: routes: no such member"},
        {table(QJsonObject{{"partie_fixe", tooLong}}),
         "table_csta: partie_fixe: a list of at most 512 byte values"},
        {table(QJsonObject{{"partie_fixe", QJsonArray{1, 300}}}),
         "table_csta: partie_fixe[1]: a byte value from 0 to 255"},
        {route({{"numero", 1000}}),
         "table_csta: lignes entry 1: \"numero\", a route from 0 to 999"},
        {route({{"numero", -1}}), "a route from 0 to 999"},
        {route({{"numero", 2.5}}), "a route from 0 to 999"},
        {route({{"de", 990}, {"a", 1000}}),
         "table_csta: lignes entry 1: \"de\" and \"a\", routes from 0 to 999 in order"},
        {route({{"numero", 999}, {"appli", 77}}), "table_csta: lignes entry 1 (route 999): appli: "
                                                  "no application numbered 77 in the objects"},
        {route({{"de", 20}, {"a", 49}, {"voies_max", 40000}}),
         "table_csta: lignes entry 1 (routes 20 to 49): voies_max: a whole number"},
        {route({{"numero", 3}, {"prefixe_appelant", QJsonArray{49, 256}}}),
         "(route 3): prefixe_appelant[1]: a byte value from 0 to 255"},
        {route({{"numero", 3}, {"suffixe_appele", "123456789012345678901"}}), "longer than 20"},
        {route({{"numero", 3}, {"nom", "x"}}), "(route 3): nom: no such field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // The channels and applications of this seed are valid, so their absence shows that an
        // error in the number table also discards the parts without errors.
        expectSeedRefused(c.seed, c.says, {"voies_analogiques", "table_csta", "objet/2"});
    }
}

} // namespace
