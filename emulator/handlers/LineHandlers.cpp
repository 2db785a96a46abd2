// The channel records of the lines: the read (101) and the write (100) of
// the block that the session's line type has, and their seeding.
//
// Each block is one row of Line_Blocks: the sessions it serves (by the line
// type of their login), the requests and the first index that carry it, and
// how it is kept. A request that no row takes is refused (0xFFFE) and
// changes nothing; the CSTA number table (requests 103 and 102, and the
// sub-block at first index 1 of 101 and 100) comes as further rows.
//
// A block lives in the store under kind NAME, key "0", as the bytes written,
// reserves included; a store that never held it answers a blank one.

#include <algorithm>
#include <cstring>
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

bool analogueOrCsta(int lineType)
{
    return lineType != Line_T2;
}

bool isT2(int lineType)
{
    return lineType == Line_T2;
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

// A list of like entries inside a block, addressed from 1 in the seed.
struct EntryList
{
    const char* what;
    const char* whats;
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

constexpr EntryList Channels = {
    .what = "channel",
    .whats = "channels",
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
    .offset = offsetof(Par_voie_T2, Lignes),
    .count = Nb_Lignes_Arrivee,
    .size = sizeof(Ligne_Arrivee),
    .fields = Champs_Ligne_Arrivee,
    .links = Called_Number_Links,
    .serverFields = {},
    .numberFields = Called_Number_Fields,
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
    const bool run = fields.contains(QStringLiteral("de"));
    const QJsonValue first = fields.take(run ? QStringLiteral("de") : QStringLiteral("numero"));
    const QJsonValue last = run ? fields.take(QStringLiteral("a")) : first;
    const int from = first.toInt(0);
    const int to = last.toInt(0);
    if (!first.isDouble() || !last.isDouble() || first.toDouble() != from ||
        last.toDouble() != to || from < 1 || to < from || to > list.count ||
        (run && fields.contains(QStringLiteral("numero")))) {
        error = at + (run ? QStringLiteral(": \"de\" and \"a\", %1 from 1 to %2 in order")
                                .arg(QLatin1String(list.whats))
                                .arg(list.count)
                          : QStringLiteral(": \"numero\", a %1 from 1 to %2")
                                .arg(QLatin1String(list.what))
                                .arg(list.count));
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
        uint8_t* entry = block + list.offset + (n - 1) * list.size;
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

// "voies_t2": {"acces": trunk-group entries, "lignes": called-number entries}.
bool seedT2(const QJsonValue& json, const Objects& objects, const QString& path, QByteArray& block,
            QString& error)
{
    if (!json.isObject()) {
        error = path + QStringLiteral(": an object of \"acces\" and \"lignes\"");
        return false;
    }
    auto* bytes = reinterpret_cast<uint8_t*>(block.data());
    const QJsonObject members = json.toObject();
    for (auto it = members.begin(); it != members.end(); ++it) {
        const bool groups = it.key() == QLatin1String("acces");
        if (!groups && it.key() != QLatin1String("lignes")) {
            error = path + QStringLiteral(": %1: no such member (the members are acces, lignes)")
                               .arg(it.key());
            return false;
        }
        if (!seedEntries(groups ? Trunk_Groups : Called_Numbers, objects, it.value(),
                         path + QStringLiteral(": ") + it.key(), bytes, error))
            return false;
    }
    return true;
}

// ---- The blocks -------------------------------------------------------------

struct LineBlock
{
    // The store's kind and the seed's member.
    const char* name;
    bool (*serves)(int lineType);
    int readCode;
    int writeCode;
    int firstIndex;
    int size;
    QByteArray (*blank)();
    // What the server adds to the block it answers; may be null.
    void (*complete)(QByteArray& block, const Objects& objects);
    bool (*seed)(const QJsonValue& json, const Objects& objects, const QString& path,
                 QByteArray& block, QString& error);
};

const LineBlock Line_Blocks[] = {
    {"voies_analogiques", analogueOrCsta, Req_Lect_Par_Voie, Req_Ecr_Par_Voie, 0,
     sizeof(Table_Par_voie), blankChannelsBytes, nameApplications, seedChannels},
    {"voies_t2", isT2, Req_Lect_Par_Voie, Req_Ecr_Par_Voie, 0, sizeof(Par_voie_T2), blankT2Bytes,
     nullptr, seedT2},
};

Answer readBlock(Context& ctx, const LineBlock& b)
{
    QByteArray block = ctx.store.record(QLatin1String(b.name), Record_Key).value_or(b.blank());
    if (block.size() != b.size)
        return answerRefused(ctx.request, Err_Acces_Disque);
    if (b.complete)
        b.complete(block, Objects(ctx.store));
    Answer a = answerOk(ctx.request);
    std::memcpy(a.bloc.Data, block.constData(), static_cast<size_t>(b.size));
    a.dataLength = b.size;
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

// Stored as written, byte for byte.
Answer writeBlock(Context& ctx, const LineBlock& b)
{
    if (!carriesExactly(ctx.request, b.size))
        return answerRefused(ctx.request, Err_Parametrage);
    const QByteArray block(reinterpret_cast<const char*>(ctx.request.Data), b.size);
    if (!ctx.store.setRecord(QLatin1String(b.name), Record_Key, block))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

// The row that serves the session's line type at the request's first index.
Answer onLines(Context& ctx, int code)
{
    const Bloc_Entete& h = ctx.request.Entete;
    for (const LineBlock& b : Line_Blocks) {
        if (!b.serves(ctx.peer.typeLigne) || b.firstIndex != h.Index_Debut)
            continue;
        if (code == b.readCode)
            return readBlock(ctx, b);
        if (code == b.writeCode)
            return writeBlock(ctx, b);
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
