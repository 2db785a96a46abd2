// The channel records of the lines: the read (101) and the write (100) of
// the block that the session's line type has, and their seeding.
//
// Each block is one row of Line_Blocks: the sessions it serves (by the line
// type of their login), the requests that carry it, the part of the stored
// record a request's header reaches, and how it is kept. A request that no
// row takes is refused (0xFFFE) and changes nothing.
//
// A block lives in the store under kind NAME, key "0", as the bytes written,
// reserves included; a store that never held it answers a blank one. A CSTA
// server keeps one record for its number table: the fixed part, then the
// 1000 routes. Its sub-block (first index 1 of 101 and 100) is the fixed part
// and routes 0 to 15; requests 103 and 102 carry the chunks of routes from
// 16 on, Nb_Max of them from Index_Debut.

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#include <QJsonArray>

#include "emulator/Dispatcher.h"
#include "emulator/Links.h"
#include "emulator/Objects.h"
#include "emulator/Records.h"
#include "emulator/Seeder.h"
#include "emulator/Store.h"
#include "emulator/Subsystems.h"
#include "emulator/VoiceRecords.h"
#include "protocol/ParVoie.h"
#include "protocol/Requetes.h"

namespace emu {
namespace {

// The line types of the login answer; any other is analogue.
constexpr int Line_T2 = 1;
constexpr int Line_Csta = 2;

bool analogueOrCsta(int lineType)
{
    return lineType != Line_T2;
}

bool isT2(int lineType)
{
    return lineType == Line_T2;
}

bool isCsta(int lineType)
{
    return lineType == Line_Csta;
}

// ---- Blank blocks ----------------------------------------------------------

// No application, a response time of 1 s, no card fitted.
Table_Par_voie blankChannels()
{
    Table_Par_voie channels{};
    for (Par_voie& c : channels) {
        c.Ref_Appli = -1;
        c.Tempo_Reponse = 1;
        std::memset(c.Nom_Appli, ' ', sizeof c.Nom_Appli);
        c.Num_Appli = -1;
    }
    return channels;
}

// Trunk groups with a blank label and no limit; called numbers erased, with
// no application and no limit.
Par_voie_T2 blankT2()
{
    Par_voie_T2 t2{};
    for (Acces_T2& a : t2.Acces) {
        std::memset(a.Libelle, ' ', sizeof a.Libelle);
        a.Nb_Max_Voies = -1;
    }
    for (Ligne_Arrivee& l : t2.Lignes) {
        std::memset(l.Num_Appele, 0xFF, sizeof l.Num_Appele);
        l.Appli = -1;
        l.Nb_Max_Voies = -1;
    }
    return t2;
}

// The fixed part zero; every route with erased numbers, no application, no
// limit, trace and keys 0.
constexpr int Csta_Table_Size = Taille_Partie_Fixe_T2c + Nb_Lignes_SDA * sizeof(Ligne_SDA);

QByteArray blankCstaBytes()
{
    QByteArray table(Csta_Table_Size, '\0');
    Ligne_SDA blank{};
    std::memset(blank.Prefixe_Appelant, 0xFF, sizeof blank.Prefixe_Appelant);
    std::memset(blank.Suffixe_Appele, 0xFF, sizeof blank.Suffixe_Appele);
    blank.Appli_SDA = -1;
    blank.Voies_Max_SDA = -1;
    for (int i = 0; i < Nb_Lignes_SDA; ++i)
        std::memcpy(table.data() + Taille_Partie_Fixe_T2c + i * sizeof(Ligne_SDA), &blank,
                    sizeof blank);
    return table;
}

QByteArray blankChannelsBytes()
{
    return packed(blankChannels());
}

QByteArray blankT2Bytes()
{
    return packed(blankT2());
}

// ---- What a read adds ------------------------------------------------------

// Each channel's application name and number, from its reference: blanks
// and -1 when the reference names no application (none, or a deleted one).
void nameApplications(QByteArray& block, const Objects& objects)
{
    auto channels = unpacked<Table_Par_voie>(block);
    if (!channels)
        return;
    for (Par_voie& c : *channels) {
        const auto application =
            objects.byReference(Kind_Application, Objects::referenceFrom(c.Ref_Appli));
        putLabel(c.Nom_Appli, application ? application->name : QString());
        c.Num_Appli = static_cast<int16_t>(application ? application->number : -1);
    }
    block = packed(*channels);
}

// ---- Seeds -----------------------------------------------------------------

constexpr LinkField Channel_Links[] = {
    {"ref_appli", Kind_Application, "application", "an application"},
};
constexpr LinkField Called_Number_Links[] = {
    {"appli", Kind_Application, "application", "an application"},
};
constexpr LinkField Route_Links[] = {
    {"appli", Kind_Application, "application", "an application"},
};

// A list of like entries inside a block, addressed in the seed from `first`.
struct EntryList
{
    const char* what;
    const char* whats;
    int first;
    int offset;
    int count;
    int size;
    Table_Champs fields;
    std::span<const LinkField> links;
    // Fields the server fills: a seed never gives them.
    std::span<const char* const> serverFields;
    // Number fields, which take a text or their bytes: a list of byte values
    // from the first, the bytes left out 0xFF (an erased number is []).
    std::span<const char* const> numberFields;
};

constexpr const char* Channel_Server_Fields[] = {"nom_appli", "num_appli"};
constexpr const char* Called_Number_Fields[] = {"num_appele"};
constexpr const char* Route_Number_Fields[] = {"prefixe_appelant", "suffixe_appele"};

constexpr EntryList Channels = {
    .what = "channel",
    .whats = "channels",
    .first = 1,
    .offset = 0,
    .count = Nb_Voies,
    .size = sizeof(Par_voie),
    .fields = Champs_Par_voie,
    .links = Channel_Links,
    .serverFields = Channel_Server_Fields,
    .numberFields = {},
};
constexpr EntryList Trunk_Groups = {
    .what = "trunk group",
    .whats = "trunk groups",
    .first = 1,
    .offset = offsetof(Par_voie_T2, Acces),
    .count = Nb_Acces_T2,
    .size = sizeof(Acces_T2),
    .fields = Champs_Acces_T2,
    .links = {},
    .serverFields = {},
    .numberFields = {},
};
constexpr EntryList Called_Numbers = {
    .what = "called number",
    .whats = "called numbers",
    .first = 1,
    .offset = offsetof(Par_voie_T2, Lignes),
    .count = Nb_Lignes_Arrivee,
    .size = sizeof(Ligne_Arrivee),
    .fields = Champs_Ligne_Arrivee,
    .links = Called_Number_Links,
    .serverFields = {},
    .numberFields = Called_Number_Fields,
};
constexpr EntryList Routes = {
    .what = "route",
    .whats = "routes",
    .first = 0,
    .offset = Taille_Partie_Fixe_T2c,
    .count = Nb_Lignes_SDA,
    .size = sizeof(Ligne_SDA),
    .fields = Champs_Ligne_SDA,
    .links = Route_Links,
    .serverFields = {},
    .numberFields = Route_Number_Fields,
};

// The number fields given as bytes, taken out of `fields`; they go into the
// entry once its other fields are filled.
struct RawNumber
{
    int offset;
    QByteArray bytes;
};

bool takeRawNumbers(const EntryList& list, QJsonObject& fields, std::vector<RawNumber>& raw,
                    const QString& path, QString& error)
{
    for (const Champ& c : list.fields) {
        const QString key = QLatin1String(c.Nom);
        const bool isNumber = std::any_of(list.numberFields.begin(), list.numberFields.end(),
                                          [&](const char* n) { return key == QLatin1String(n); });
        if (!isNumber || !fields.value(key).isArray())
            continue;
        const QJsonArray values = fields.take(key).toArray();
        if (values.size() > c.Largeur) {
            error =
                path +
                QStringLiteral(": %1: a text or at most %2 byte values").arg(key).arg(c.Largeur);
            return false;
        }
        QByteArray bytes(c.Largeur, '\xFF');
        for (int i = 0; i < values.size(); ++i) {
            const QJsonValue v = values.at(i);
            if (!v.isDouble() || v.toDouble() != v.toInt(-1) || v.toInt() > 255) {
                error =
                    path + QStringLiteral(": %1[%2]: a byte value from 0 to 255").arg(key).arg(i);
                return false;
            }
            bytes[i] = static_cast<char>(v.toInt());
        }
        raw.push_back(RawNumber{static_cast<int>(c.Offset), bytes});
    }
    return true;
}

// One entry: one element ("numero") or a run ("de", "a") given the same
// fields. Entries fill in order, each over what the ones before it gave.
bool seedEntry(const EntryList& list, const Objects& objects, const QJsonValue& json,
               const QString& at, uint8_t* block, QString& error)
{
    if (!json.isObject()) {
        error = at + QStringLiteral(": an object");
        return false;
    }
    QJsonObject fields = json.toObject();
    const auto [run, from, to] = takeRange(fields);
    const int lastNumber = list.first + list.count - 1;
    if (from < list.first || to < from || to > lastNumber ||
        (run && fields.contains(QStringLiteral("numero")))) {
        error = at + (run ? QStringLiteral(": \"de\" and \"a\", %1 from %2 to %3 in order")
                                .arg(QLatin1String(list.whats))
                                .arg(list.first)
                                .arg(lastNumber)
                          : QStringLiteral(": \"numero\", a %1 from %2 to %3")
                                .arg(QLatin1String(list.what))
                                .arg(list.first)
                                .arg(lastNumber));
        return false;
    }
    const QString named =
        at +
        (from == to
             ? QStringLiteral(" (%1 %2)").arg(QLatin1String(list.what)).arg(from)
             : QStringLiteral(" (%1 %2 to %3)").arg(QLatin1String(list.whats)).arg(from).arg(to));
    for (const char* name : list.serverFields) {
        if (fields.contains(QLatin1String(name))) {
            error = named + QStringLiteral(": %1: filled by the server from the application")
                                .arg(QLatin1String(name));
            return false;
        }
    }
    std::vector<RawNumber> raw;
    if (!resolveLinks(objects, fields, list.links, true, named, error) ||
        !takeRawNumbers(list, fields, raw, named, error))
        return false;
    for (int n = from; n <= to; ++n) {
        uint8_t* entry = block + list.offset + (n - list.first) * list.size;
        if (!fillRecord(fields, list.fields, entry, list.size, named, error))
            return false;
        for (const RawNumber& r : raw)
            std::memcpy(entry + r.offset, r.bytes.constData(), static_cast<size_t>(r.bytes.size()));
    }
    return true;
}

bool seedEntries(const EntryList& list, const Objects& objects, const QJsonValue& json,
                 const QString& path, uint8_t* block, QString& error)
{
    if (!json.isArray()) {
        error = path + QStringLiteral(": a list of %1").arg(QLatin1String(list.whats));
        return false;
    }
    const QJsonArray entries = json.toArray();
    for (int i = 0; i < entries.size(); ++i) {
        if (!seedEntry(list, objects, entries.at(i), path + QStringLiteral(" entry %1").arg(i),
                       block, error))
            return false;
    }
    return true;
}

// "voies_analogiques": the list of channel entries.
bool seedChannels(const QJsonValue& json, const Objects& objects, const QString& path,
                  QByteArray& block, QString& error)
{
    return seedEntries(Channels, objects, json, path, reinterpret_cast<uint8_t*>(block.data()),
                       error);
}

// A block seeded through named members, each filled by its own part.
struct SeedMember
{
    const char* name;
    bool (*seed)(const QJsonValue& json, const Objects& objects, const QString& at, uint8_t* block,
                 QString& error);
};

bool seedMembers(std::span<const SeedMember> known, const QJsonValue& json, const Objects& objects,
                 const QString& path, QByteArray& block, QString& error)
{
    QStringList names;
    for (const SeedMember& m : known)
        names << QLatin1String(m.name);
    if (!json.isObject()) {
        error = path + QStringLiteral(": an object of \"%1\"").arg(names.join(u"\" and \""));
        return false;
    }
    auto* bytes = reinterpret_cast<uint8_t*>(block.data());
    const QJsonObject members = json.toObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        const QString at = path + QStringLiteral(": ") + it.key();
        const auto m = std::find_if(known.begin(), known.end(), [&](const SeedMember& k) {
            return it.key() == QLatin1String(k.name);
        });
        if (m == known.end()) {
            error = at + QStringLiteral(": no such member (the members are %1)")
                             .arg(names.join(QStringLiteral(", ")));
            return false;
        }
        if (!m->seed(it.value(), objects, at, bytes, error))
            return false;
    }
    return true;
}

// "voies_t2": {"acces": trunk-group entries, "lignes": called-number entries}.
constexpr SeedMember T2_Members[] = {
    {"acces",
     [](const QJsonValue& json, const Objects& objects, const QString& at, uint8_t* block,
        QString& error) { return seedEntries(Trunk_Groups, objects, json, at, block, error); }},
    {"lignes",
     [](const QJsonValue& json, const Objects& objects, const QString& at, uint8_t* block,
        QString& error) { return seedEntries(Called_Numbers, objects, json, at, block, error); }},
};

bool seedT2(const QJsonValue& json, const Objects& objects, const QString& path, QByteArray& block,
            QString& error)
{
    return seedMembers(T2_Members, json, objects, path, block, error);
}

// The fixed part of a CSTA table, as byte values from its first; the ones
// left out stay as they were. `at` names the member, as fillRecord names
// the fields it fills after the path it is given.
bool seedFixedPart(const QJsonValue& json, const Objects& /*objects*/, const QString& at,
                   uint8_t* block, QString& error)
{
    const Table_Champs fixed = Table_Champs(Champs_Par_voie_T2c).first(1);
    const QString path = at.left(at.lastIndexOf(QStringLiteral(": ")));
    return fillRecord(QJsonObject{{QLatin1String(fixed[0].Nom), json}}, fixed, block,
                      Taille_Partie_Fixe_T2c, path, error);
}

// "table_csta": {"partie_fixe": byte values, "lignes": route entries}.
constexpr SeedMember Csta_Members[] = {
    {"partie_fixe", seedFixedPart},
    {"lignes", [](const QJsonValue& json, const Objects& objects, const QString& at, uint8_t* block,
                  QString& error) { return seedEntries(Routes, objects, json, at, block, error); }},
};

bool seedCsta(const QJsonValue& json, const Objects& objects, const QString& path,
              QByteArray& block, QString& error)
{
    return seedMembers(Csta_Members, json, objects, path, block, error);
}

// ---- The blocks -------------------------------------------------------------

// The bytes of the stored record that a request carries.
struct Window
{
    int offset;
    int length;
};

// A whole block at one first index.
template <int First, int Length> std::optional<Window> blockAt(const Bloc_Entete& h)
{
    if (h.Index_Debut != First)
        return std::nullopt;
    return Window{0, Length};
}

// Nb_Max routes from Index_Debut, past the ones of the sub-block, at most as
// many as one chunk holds and none past the last route.
constexpr int Max_Routes_Chunk = 96;

std::optional<Window> routeChunk(const Bloc_Entete& h)
{
    const int first = h.Index_Debut;
    const int count = h.Nb_Max;
    if (first < Nb_Lignes_SDA_Fixes || count < 1 || count > Max_Routes_Chunk ||
        first > Nb_Lignes_SDA - count)
        return std::nullopt;
    constexpr int size = sizeof(Ligne_SDA);
    return Window{Taille_Partie_Fixe_T2c + first * size, count * size};
}

struct LineBlock
{
    // The store's kind and the seed's member.
    const char* name;
    bool (*serves)(int lineType);
    int readCode;
    int writeCode;
    // What a request's header reaches; nothing when it is no request of
    // this row.
    std::optional<Window> (*window)(const Bloc_Entete& header);
    // The stored record's size.
    int size;
    QByteArray (*blank)();
    // What the server adds to the block it answers; may be null.
    void (*complete)(QByteArray& block, const Objects& objects);
    bool (*seed)(const QJsonValue& json, const Objects& objects, const QString& path,
                 QByteArray& block, QString& error);
};

const LineBlock Line_Blocks[] = {
    {"voies_analogiques", analogueOrCsta, Req_Lect_Par_Voie, Req_Ecr_Par_Voie,
     blockAt<0, sizeof(Table_Par_voie)>, sizeof(Table_Par_voie), blankChannelsBytes,
     nameApplications, seedChannels},
    {"voies_t2", isT2, Req_Lect_Par_Voie, Req_Ecr_Par_Voie, blockAt<0, sizeof(Par_voie_T2)>,
     sizeof(Par_voie_T2), blankT2Bytes, nullptr, seedT2},
    {"table_csta", isCsta, Req_Lect_Par_Voie, Req_Ecr_Par_Voie, blockAt<1, sizeof(Par_voie_T2c)>,
     Csta_Table_Size, blankCstaBytes, nullptr, seedCsta},
    {"table_csta", isCsta, Req_Lect_Table_CSTA, Req_Ecr_Table_CSTA, routeChunk, Csta_Table_Size,
     blankCstaBytes, nullptr, seedCsta},
};

std::optional<QByteArray> storedBlock(Context& ctx, const LineBlock& b)
{
    QByteArray block = ctx.store.record(QLatin1String(b.name), Record_Key).value_or(b.blank());
    if (block.size() != b.size)
        return std::nullopt;
    return block;
}

// The header echoes the request's, Index_Debut and Nb_Max included.
Answer readBlock(Context& ctx, const LineBlock& b, Window w)
{
    auto block = storedBlock(ctx, b);
    if (!block)
        return answerRefused(ctx.request, Err_Acces_Disque);
    if (b.complete)
        b.complete(*block, Objects(ctx.store));
    Answer a = answerOk(ctx.request);
    std::memcpy(a.bloc.Data, block->constData() + w.offset, static_cast<size_t>(w.length));
    a.dataLength = w.length;
    return a;
}

// The link sends zeros past the length the console gave: a block carries
// exactly the record when its size class holds it and nothing follows it.
bool carriesExactly(const Bloc_Echange& request, int size)
{
    if (request.Entete.Classe_Taille < Taille_Entete + size)
        return false;
    return std::all_of(request.Data + size, request.Data + Taille_Data,
                       [](uint8_t byte) { return byte == 0; });
}

// Stored as written, byte for byte; the rest of the record as it was.
Answer writeBlock(Context& ctx, const LineBlock& b, Window w)
{
    if (!carriesExactly(ctx.request, w.length))
        return answerRefused(ctx.request, Err_Parametrage);
    auto block = storedBlock(ctx, b);
    if (!block)
        return answerRefused(ctx.request, Err_Acces_Disque);
    std::memcpy(block->data() + w.offset, ctx.request.Data, static_cast<size_t>(w.length));
    if (!ctx.store.setRecord(QLatin1String(b.name), Record_Key, *block))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

// The row that serves the session's line type and the request's header.
Answer onLines(Context& ctx, int code)
{
    for (const LineBlock& b : Line_Blocks) {
        if (!b.serves(ctx.peer.typeLigne) || (code != b.readCode && code != b.writeCode))
            continue;
        const auto w = b.window(ctx.request.Entete);
        if (!w)
            continue;
        return code == b.readCode ? readBlock(ctx, b, *w) : writeBlock(ctx, b, *w);
    }
    return answerRefused(ctx.request, Err_Parametrage);
}

} // namespace

void addLineHandlers(Dispatcher& d)
{
    for (const int code :
         {Req_Ecr_Par_Voie, Req_Lect_Par_Voie, Req_Ecr_Table_CSTA, Req_Lect_Table_CSTA})
        d.add(code, [code](Context& ctx) { return onLines(ctx, code); });
}

QStringList lineSeedMembers()
{
    QStringList members;
    for (const LineBlock& b : Line_Blocks) {
        if (!members.contains(QLatin1String(b.name)))
            members << QLatin1String(b.name);
    }
    return members;
}

bool seedLines(Store& store, const QJsonObject& members, QString& error)
{
    const Objects objects(store);
    QStringList seeded;
    for (const LineBlock& b : Line_Blocks) {
        const QString name = QLatin1String(b.name);
        if (!members.contains(name) || seeded.contains(name))
            continue;
        seeded << name;
        QByteArray block = b.blank();
        if (!b.seed(members.value(name), objects, name, block, error))
            return false;
        if (!store.setRecord(name, Record_Key, block)) {
            error = name + QStringLiteral(": cannot store");
            return false;
        }
    }
    return true;
}

} // namespace emu
