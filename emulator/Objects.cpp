/*
 * Keeps the server's numbered objects in the store as two entries under the same key: a small JSON
 * header (reference, name, date) and, for objects that have one, a binary record. Lookups and
 * lists read well-formed headers only, so a damaged one counts as absent. Creating, renaming,
 * renumbering and removing touch both entries inside a savepoint, so they change together or not
 * at all. Free references are tracked in references_, filled at the first insertion of a kind and
 * dropped on removal. Seeding inserts headers alone, through the same insert() that create()
 * reaches by way of add().
 */
#include "emulator/Objects.h"

#include <algorithm>
#include <set>

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>

#include "emulator/Admin.h"
#include "emulator/Cells.h"
#include "emulator/Mailboxes.h"
#include "emulator/Store.h"
#include "emulator/VoiceRecords.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

namespace emu {
namespace {

// The text form of dates in the headers; the seed's dates must match it too.
const QString Date_Format = QStringLiteral("dd/MM/yyyy");
constexpr int Name_Width = 30;
constexpr int Pabx_Name_Width = 16;
// The most numbers one seed run may cover.
constexpr int Max_Seed_Range = 100000;

// Store kind of the headers. A header is what makes an object exist; a record without one is not
// found by the lookups.
QString kindKey(int kind)
{
    return QStringLiteral("objet/%1").arg(kind);
}

// Store kind of the binary records, which use the same keys as the headers.
QString recordKey(int kind)
{
    return QStringLiteral("enreg/%1").arg(kind);
}

// The zero padding makes text order equal number order, which the ORDER BY key queries count on:
// 42 becomes "000042" and sorts before "000100", where "42" would sort after "100".
QString sixDigits(int n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Announcements have one entry per language: number 12 in language 3 is "000012/3". For other
// kinds the language is ignored, and callers pass -1.
QString objectKey(int kind, int number, int language)
{
    return kind == Kind_Announcement ? sixDigits(number) + u'/' + QString::number(language)
                                     : sixDigits(number);
}

// For these kinds the number doubles as the reference, so their headers carry no "ref" and no free
// reference is searched for.
bool numberedByItself(int kind)
{
    return kind == Kind_Announcement || kind == Kind_MailboxPrompt;
}

// A header the store holds well formed (Store::Header_Well_Formed): its key
// and data as they stand.
ServerObject parse(int kind, const QString& key, const QByteArray& data)
{
    ServerObject o;
    o.kind = kind;
    // The number is the first six characters of the key; an announcement's language starts at
    // position 7, after the slash.
    o.number = key.left(6).toInt();
    if (kind == Kind_Announcement)
        o.language = key.mid(7).toInt();
    const QJsonObject json = QJsonDocument::fromJson(data).object();
    o.reference = numberedByItself(kind) ? o.number : json.value(QStringLiteral("ref")).toInt(-1);
    o.name = json.value(QStringLiteral("nom")).toString();
    o.date = json.value(QStringLiteral("date")).toString();
    return o;
}

// The well-formed headers of a kind that `narrower` picks, its parameters
// from ?2 on; a damaged one is left out, as if the server had lost it. `then`
// orders or limits them.
Store::Query headers(const Store& store, int kind, const QString& narrower, const QString& then)
{
    // The fragments are pasted into the SQL text, so they must be constant text with placeholders,
    // never outside values. The kind is already bound as ?1 on return; the caller binds ?2 and the
    // following ones in order.
    Store::Query q(store, QStringLiteral("SELECT key, data FROM records WHERE kind = ?1 AND %1 = 1 "
                                         "%2 %3")
                              .arg(QLatin1String(Store::Header_Well_Formed), narrower, then));
    q.bind(kindKey(kind));
    return q;
}

// Each row of a query of headers, parsed once.
std::vector<ServerObject> parsed(Store::Query& q, int kind)
{
    std::vector<ServerObject> objects;
    while (q.next())
        objects.push_back(parse(kind, q.text(0), q.blob(1)));
    return objects;
}

std::vector<ServerObject> allOf(const Store& store, int kind)
{
    // The order by key is by number, then by language for announcements.
    auto q = headers(store, kind, {}, QStringLiteral("ORDER BY key"));
    return parsed(q, kind);
}

// The object stored under `key`, if it is well formed.
std::optional<ServerObject> atKey(const Store& store, int kind, const QString& key)
{
    auto q = headers(store, kind, QStringLiteral("AND key = ?2"), {});
    q.bind(key);
    // No row means either no such key or a damaged header. The second read tells them apart for
    // the log alone; the caller gets nothing in both cases.
    if (!q.next()) {
        if (store.record(kindKey(kind), key))
            qWarning("vsemu: damaged record %s %s left out", qPrintable(kindKey(kind)),
                     qPrintable(key));
        return std::nullopt;
    }
    return parse(kind, q.text(0), q.blob(1));
}

// The server's own date, which the console may have set.
QString today(Store& store)
{
    return Admin(store).clock().date().toString(Date_Format);
}

// The directory text separates number and name by a backslash, pairs by ";".
bool breaksPairs(const QString& text)
{
    return text.contains(u'\\') || text.contains(u';');
}

// A number of a seed: an integer, or its digits as text ("012345").
int seedNumber(const QJsonValue& v)
{
    // Text must convert as a whole and not start with a minus sign: "012345" gives 12345, "12a"
    // gives -1.
    if (v.isString()) {
        bool ok = false;
        const int n = v.toString().toInt(&ok);
        return ok && !v.toString().startsWith(u'-') ? n : -1;
    }
    // A fraction is refused because toInt(-1) falls back to -1 for it: 3.5 differs from -1, so the
    // result is -1. A negative integer passes through as it is, and the caller's range check
    // rejects it.
    return v.isDouble() && v.toDouble() == v.toInt(-1) ? v.toInt(-1) : -1;
}

} // namespace

// Mailbox prompts are left out: they can be seeded and looked up, but are not among the listed
// kinds.
bool Objects::isListed(int kind)
{
    return kind == Kind_Cell || kind == Kind_Announcement || kind == Kind_Application ||
           kind == Kind_Treatment || kind == Kind_Mailbox || kind == Kind_DistributionList;
}

// Treatments are listed but not creatable, and enter through the seed. create() doesn't test this
// itself, so the check belongs before the call.
bool Objects::isCreatable(int kind)
{
    return isListed(kind) && kind != Kind_Treatment;
}

int Objects::maxNumber(int kind)
{
    switch (kind) {
    case Kind_Mailbox:
        return 999999;
    case Kind_Application:
        return 999;
    // The number is also the reference here, so it has to fit the unsigned 16-bit range that
    // referenceFrom() restores.
    case Kind_Announcement:
    case Kind_MailboxPrompt:
        return 65535;
    default:
        // Lists show five digits of the number.
        return 99999;
    }
}

// Failed leaves the switch and shares the final return, which also covers a value outside the
// enumeration.
int Objects::refusalFor(Created created)
{
    switch (created) {
    case Created::Ok:
        return 0;
    case Created::Exists:
        return Err_Existe_Deja;
    case Created::NoModel:
        return Err_Destination_Introuvable;
    case Created::Full:
        return Err_Plus_De_Ressource;
    case Created::Failed:
        break;
    }
    return Err_Acces_Disque;
}

int Objects::referenceFrom(int32_t value)
{
    // Undoes the sign of a 16-bit field: -2 becomes 65534 and -32768 becomes 32768. -1 is kept
    // because it means no object, and values outside the signed 16-bit range pass unchanged.
    return value < -1 && value >= -32768 ? value + 65536 : value;
}

// The limit concerns cells alone: those up to Max_User_Cell are open to every profile, those above
// it to profile 6.
bool Objects::mayChange(int profile, int kind, int number)
{
    return kind != Kind_Cell || number <= Max_User_Cell || profile == 6;
}

std::vector<ServerObject> Objects::list(int kind, int language) const
{
    // A count of -1 asks for everything from the first entry on.
    return page(kind, language, 0, -1);
}

std::vector<ServerObject> Objects::page(int kind, int language, int first, int count) const
{
    // A negative count means no limit, so zero alone is an empty page.
    if (first < 0 || count == 0)
        return {};
    // Where the page before ended, when the console reads on; else SQLite
    // skips the entries before the page in the index alone.
    const auto after = store_.resumeAt(kindKey(kind), first);
    // Outside announcements one key is one entry, so SQLite can cut the page itself; a negative
    // LIMIT sets no bound.
    if (kind != Kind_Announcement) {
        auto q = after
                     ? headers(store_, kind, QStringLiteral("AND key > ?2"),
                               QStringLiteral("ORDER BY key LIMIT ?3"))
                     : headers(store_, kind, {}, QStringLiteral("ORDER BY key LIMIT ?2 OFFSET ?3"));
        // The placeholders differ between the two queries: ?2 is the key to resume after in one
        // and the count in the other.
        if (after)
            q.bind(*after).bind(count);
        else
            q.bind(count).bind(first);
        std::vector<ServerObject> objects = parsed(q, kind);
        // An empty page notes nothing, as it has no last key. Otherwise the position noted is the
        // rank of the next entry: 20 entries from rank 40 note 60.
        if (!objects.empty())
            store_.notePageEnd(kindKey(kind), first + std::ssize(objects),
                               objectKey(kind, objects.back().number, -1));
        return objects;
    }
    // One entry per number: keys put the languages of a number together. The
    // keys alone find the entries of the page, in `language` where a number
    // has it, else in its first language.
    Store::Query keys(store_, QStringLiteral("SELECT key FROM records WHERE kind = ?1 AND %1 = 1 "
                                             "AND key > ?2 ORDER BY key")
                                  .arg(QLatin1String(Store::Header_Well_Formed)));
    keys.bind(kindKey(kind)).bind(after.value_or(QString()));
    std::vector<QString> chosen;
    QString number;
    // Rank of the number being read. When resuming, the numbers before the page are already
    // behind: with first = 10 it starts at 9, and the first new number gets rank 10. Without a
    // resume point it counts from the start of the kind.
    qint64 rank = after ? first - 1 : -1;
    const QString inLanguage = u'/' + QString::number(language);
    while (keys.next()) {
        const QString key = keys.text(0);
        // A change in the six digits starts a new number. Its first language is chosen
        // provisionally and gives way below if the requested language turns up.
        if (key.left(6) != number) {
            number = key.left(6);
            // Stops on the first number past the page, not on the last one inside it, so that
            // every language of that last number has been seen.
            if (++rank >= first + count && count > 0)
                break;
            if (rank >= first)
                chosen.push_back(key);
        } else if (rank >= first && key.endsWith(inLanguage)) {
            chosen.back() = key;
        }
    }
    // The resume key noted below ends in "/~", which sorts after a slash and any digit, so the
    // next page starts at the following number.
    if (chosen.empty())
        return {};
    // Past every language of the page's last number.
    store_.notePageEnd(kindKey(kind), first + std::ssize(chosen),
                       chosen.back().left(6) + QStringLiteral("/~"));
    // Loads the headers of the chosen keys with a single range query.
    auto q = headers(store_, kind, QStringLiteral("AND key BETWEEN ?2 AND ?3"),
                     QStringLiteral("ORDER BY key"));
    q.bind(chosen.front()).bind(chosen.back());
    std::vector<ServerObject> objects;
    // Rows and chosen keys are both in key order, so one pass matches them. Rows in between are
    // other languages of the same numbers and are skipped unparsed.
    auto next = chosen.begin();
    while (q.next() && next != chosen.end()) {
        if (q.text(0) == *next) {
            objects.push_back(parse(kind, *next, q.blob(1)));
            ++next;
        }
    }
    return objects;
}

std::vector<ServerObject> Objects::all(int kind) const
{
    // Unlike list(), this gives an announcement once for each language it has.
    return allOf(store_, kind);
}

std::optional<ServerObject> Objects::announcement(int number, int language) const
{
    // An exact lookup: a language the number lacks gives nothing, where byNumber() would fall back
    // on another.
    if (number < 0 || number > maxNumber(Kind_Announcement) || language < 0 ||
        language >= Nb_Languages)
        return std::nullopt;
    return atKey(store_, Kind_Announcement, objectKey(Kind_Announcement, number, language));
}

std::optional<ServerObject> Objects::byNumber(int kind, int number, int language) const
{
    // Keeps the number within its six key digits and lets -1 mean no object.
    if (number < 0 || number > maxNumber(kind))
        return std::nullopt;
    if (kind == Kind_Announcement) {
        // Its languages, in order.
        auto q = headers(store_, kind, QStringLiteral("AND key BETWEEN ?2 AND ?3"),
                         QStringLiteral("ORDER BY key"));
        // The range covers one number from its first language to its last: for number 12,
        // "000012/0" up to the key of Nb_Languages - 1.
        q.bind(objectKey(kind, number, 0)).bind(objectKey(kind, number, Nb_Languages - 1));
        const std::vector<ServerObject> held = parsed(q, kind);
        const auto in = std::find_if(held.begin(), held.end(), [language](const ServerObject& o) {
            return o.language == language;
        });
        if (in != held.end())
            return *in;
        // The rows come in key order, so the front one is the lowest language held.
        return held.empty() ? std::nullopt : std::optional(held.front());
    }
    return atKey(store_, kind, objectKey(kind, number, -1));
}

std::optional<ServerObject> Objects::byReference(int kind, int reference, int language) const
{
    // No header search is needed here, and byNumber() refuses negative values itself.
    if (numberedByItself(kind))
        return byNumber(kind, reference, language);
    if (reference < 0)
        return std::nullopt;
    // Should several headers hold the same reference, the one with the lowest number is returned.
    auto q =
        headers(store_, kind, QStringLiteral("AND %1 = ?2").arg(QLatin1String(Store::Header_Ref)),
                QStringLiteral("ORDER BY key LIMIT 1"));
    q.bind(reference);
    if (!q.next())
        return std::nullopt;
    return parse(kind, q.text(0), q.blob(1));
}

Objects::Created Objects::insert(int kind, int number, int language, const QString& name,
                                 const QString& date, int& reference)
{
    QJsonObject header;
    // An announcement exists per language, so the same number in another language is no duplicate;
    // other kinds are checked by number alone.
    if (kind == Kind_Announcement ? announcement(number, language).has_value()
                                  : byNumber(kind, number).has_value())
        return Created::Exists;
    if (numberedByItself(kind)) {
        reference = number;
    } else {
        // The lowest free reference. References only get taken while this
        // object lives, so the lowest free one never moves back: a seed of
        // many objects stays linear.
        auto [it, fresh] = references_.try_emplace(kind);
        // The first insertion of a kind reads the references already in the store. Later ones work
        // from this set, which is why remove() has to drop it.
        References& r = it->second;
        if (fresh) {
            // From the index alone: no header is read.
            Store::Query q(
                store_, QStringLiteral("SELECT DISTINCT %1 FROM records WHERE kind = ?1 AND %2 = 1")
                            .arg(QLatin1String(Store::Header_Ref),
                                 QLatin1String(Store::Header_Well_Formed)));
            q.bind(kindKey(kind));
            while (q.next())
                r.used.insert(static_cast<int>(q.number(0)));
        }
        // With 0, 1 and 3 used and the search at 0, this stops at 2. The position is kept between
        // calls, so references already passed are not tried again.
        while (r.used.count(r.lowestFree))
            ++r.lowestFree;
        reference = r.lowestFree;
        // Returns before anything is written.
        if (reference > Max_Reference)
            return Created::Full;
        header.insert(QStringLiteral("ref"), reference);
    }
    header.insert(QStringLiteral("nom"), name);
    header.insert(QStringLiteral("date"), date);
    // Writes the header alone. The savepoint that ties it to the object's record is in add(),
    // while the seed calls this method directly.
    if (!store_.setRecord(kindKey(kind), objectKey(kind, number, language),
                          QJsonDocument(header).toJson(QJsonDocument::Compact)))
        return Created::Failed;
    // The reference counts as used only once its header is stored, so a failed write doesn't
    // consume it.
    if (!numberedByItself(kind))
        references_[kind].used.insert(reference);
    return Created::Ok;
}

Objects::Created Objects::create(int kind, int number, int language, int model, const QString& name,
                                 int& reference)
{
    // Tested before the model, so an existing object is reported as such even when the model is
    // missing too; insert() repeats the test for its other callers.
    if (kind == Kind_Announcement ? announcement(number, language).has_value()
                                  : byNumber(kind, number).has_value())
        return Created::Exists;
    std::optional<QByteArray> record;
    // -1 asks for no model. Any other value given for an announcement ends as NoModel.
    if (model != -1) {
        // Announcements have no model; other kinds copy their model's record.
        const auto m = kind == Kind_Announcement ? std::nullopt : byReference(kind, model);
        if (!m)
            return Created::NoModel;
        // A model may exist without a record of its own; the new object is then built as if no
        // model had been named.
        record = ownRecord(*m);
    }
    // The reference is 0 for now, because insert() chooses the real one later. The record builders
    // below must not depend on it.
    const ServerObject created{kind, number, language, 0, name, today(store_)};
    // Kinds without a branch here store their model's record unchanged, or no record at all.
    if (kind == Kind_Cell)
        record = newCellRecord(number, name, record);
    else if (kind == Kind_Announcement)
        record = packed(blankAnnouncement(created));
    else if (kind == Kind_Application)
        record = newApplicationRecord(created, record);
    else if (kind == Kind_Mailbox)
        record = newMailboxRecord(created, objectDate(created), record);
    return add(kind, number, language, name, created.date, record, reference);
}

Objects::Created Objects::add(int kind, int number, int language, const QString& name,
                              const QString& date, const std::optional<QByteArray>& record,
                              int& reference)
{
    // A savepoint can be nested in a transaction already open, which a plain BEGIN cannot.
    store_.exec("SAVEPOINT create_object");
    Created created = insert(kind, number, language, name, date, reference);
    if (created == Created::Ok && record &&
        !store_.setRecord(recordKey(kind), objectKey(kind, number, language), *record))
        created = Created::Failed;
    // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE after it is
    // needed to close it.
    store_.exec(created == Created::Ok ? "RELEASE create_object"
                                       : "ROLLBACK TO create_object; RELEASE create_object");
    return created;
}

bool Objects::remove(int kind, int reference, int language)
{
    // For an announcement, `reference` is its number, and the exact language is required so that
    // no other language is removed in its place.
    const auto o = kind == Kind_Announcement ? announcement(reference, language)
                                             : byReference(kind, reference);
    // Removal frees a reference that the cached set still counts as used. Without the set, the
    // next insertion reads the store again and can reuse it.
    references_.erase(kind);
    if (!o)
        return false;
    const QString key = objectKey(kind, o->number, o->language);
    store_.exec("SAVEPOINT remove_object");
    // The object may have no record, so this result is not looked at; removing the header decides
    // the outcome.
    store_.removeRecord(recordKey(kind), key);
    const bool removed = store_.removeRecord(kindKey(kind), key);
    store_.exec(removed ? "RELEASE remove_object"
                        : "ROLLBACK TO remove_object; RELEASE remove_object");
    return removed;
}

std::optional<QByteArray> Objects::ownRecord(const ServerObject& object) const
{
    // Nothing when the object has only a header, as after seeding; the reader then supplies
    // defaults.
    return store_.record(recordKey(object.kind),
                         objectKey(object.kind, object.number, object.language));
}

bool Objects::setOwnRecord(const ServerObject& object, const QByteArray& record)
{
    // Leaves the header as it is, so it suits changes that touch neither name nor date.
    return store_.setRecord(recordKey(object.kind),
                            objectKey(object.kind, object.number, object.language), record);
}

bool Objects::setOwnRecord(const ServerObject& object, const QByteArray& record,
                           const QString& name)
{
    // The header is rebuilt, not edited: reference and date come from `object`, so they must be
    // filled in correctly before the call, or links to the object are lost.
    QJsonObject header;
    if (!numberedByItself(object.kind))
        header.insert(QStringLiteral("ref"), object.reference);
    header.insert(QStringLiteral("nom"), name);
    header.insert(QStringLiteral("date"), object.date);
    const QString key = objectKey(object.kind, object.number, object.language);
    store_.exec("SAVEPOINT update_object");
    const bool updated = store_.setRecord(kindKey(object.kind), key,
                                          QJsonDocument(header).toJson(QJsonDocument::Compact)) &&
                         store_.setRecord(recordKey(object.kind), key, record);
    store_.exec(updated ? "RELEASE update_object"
                        : "ROLLBACK TO update_object; RELEASE update_object");
    return updated;
}

bool Objects::renumber(const ServerObject& object, int number, const QByteArray& record,
                       const QString& name)
{
    // Where the number is the reference, a new number would break the links to the object, so the
    // move is refused. So is a number already taken, including the object's own.
    if (numberedByItself(object.kind) || byNumber(object.kind, number))
        return false;
    // The old key is needed for both removals, while `moved` carries the same reference and date
    // to the new one.
    const QString from = objectKey(object.kind, object.number, object.language);
    ServerObject moved = object;
    moved.number = number;
    store_.exec("SAVEPOINT renumber_object");
    store_.removeRecord(recordKey(object.kind), from);
    // The new entries are written only if the old header was there to remove. setOwnRecord() opens
    // its own savepoint inside this one, and a failure at either level restores the old entries.
    const bool done =
        store_.removeRecord(kindKey(object.kind), from) && setOwnRecord(moved, record, name);
    store_.exec(done ? "RELEASE renumber_object"
                     : "ROLLBACK TO renumber_object; RELEASE renumber_object");
    return done;
}

std::vector<PabxType> Objects::pabxTypes() const
{
    std::vector<PabxType> types;
    // Entries whose key is no number or whose data is no JSON object are skipped.
    for (const auto& [key, data] : store_.records(QStringLiteral("autocom"))) {
        bool ok = false;
        const int code = key.toInt(&ok);
        const QJsonDocument doc = QJsonDocument::fromJson(data);
        if (ok && doc.isObject())
            types.push_back({code, doc.object().value(QStringLiteral("nom")).toString()});
    }
    return types;
}

std::vector<Station> Objects::directory() const
{
    std::vector<Station> stations;
    for (const auto& [key, data] : store_.records(QStringLiteral("annuaire"))) {
        // Data that doesn't parse becomes an empty object, so its number is empty and the station
        // is left out below.
        const QJsonObject s = QJsonDocument::fromJson(data).object();
        const QString number = s.value(QStringLiteral("numero")).toString();
        const QString name = s.value(QStringLiteral("nom")).toString();
        // A station whose text would break the pairs apart is left out.
        if (!number.isEmpty() && !breaksPairs(number) && !breaksPairs(name))
            stations.push_back({number, name});
    }
    return stations;
}

// ---- Seeds -------------------------------------------------------------

bool Objects::seed(const QJsonObject& members, QString& error)
{
    // The PABX part is read only once all objects are accepted, so `error` describes the first
    // failure.
    return seedObjects(members.value(QStringLiteral("objets")).toObject(), error) &&
           seedPabx(members, error);
}

// Stops at the first refused entry. Those stored before it are not undone here, so undoing a
// partial seed is up to the caller.
bool Objects::seedObjects(const QJsonObject& objets, QString& error)
{
    const struct
    {
        const char* name;
        int kind;
    } kinds[] = {{"cellules", Kind_Cell},
                 {"annonces", Kind_Announcement},
                 {"applications", Kind_Application},
                 {"traitements", Kind_Treatment},
                 {"boites_vocales", Kind_Mailbox},
                 {"annonces_bv", Kind_MailboxPrompt},
                 {"listes_diffusion", Kind_DistributionList}};
    for (auto it = objets.begin(); it != objets.end(); ++it) {
        const auto k = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& known) {
            return it.key() == QLatin1String(known.name);
        });
        if (k == std::end(kinds)) {
            error = QStringLiteral("objets: unknown kind \"%1\"").arg(it.key());
            return false;
        }
        const int kind = k->kind;
        // Gives the position of the entry within its kind, from 0, and returns false so that a
        // check can return it directly.
        const auto fail = [&](int at, const QString& why) {
            error = QStringLiteral("objets/%1 entry %2: %3").arg(it.key()).arg(at).arg(why);
            return false;
        };
        const QJsonArray entries = it.value().toArray();
        for (int at = 0; at < entries.size(); ++at) {
            const QJsonObject e = entries.at(at).toObject();
            // One object, or a run of numbers "de" to "a" whose name may hold
            // %n (the number) and %i (the rank in the run, from 1).
            const bool run = e.contains(QStringLiteral("de"));
            // A single object is handled as a run of one, with `to` equal to `from`.
            const int from =
                seedNumber(e.value(run ? QStringLiteral("de") : QStringLiteral("numero")));
            const int to = run ? seedNumber(e.value(QStringLiteral("a"))) : from;
            // A run without a usable "a" gets -1 as its end, which is below `from` and refused
            // here.
            if (from < 0 || from > maxNumber(kind) || to < from || to > maxNumber(kind))
                return fail(at, QStringLiteral("number out of range 0 to %1").arg(maxNumber(kind)));
            // The run 1 to 100000 has a difference of 99999 and passes; 0 to 100000 holds one
            // number more and is refused.
            if (to - from >= Max_Seed_Range)
                return fail(at, QStringLiteral("run too long"));
            const QString pattern = e.value(QStringLiteral("nom")).toString();
            // An entry without a date gets the server's current one, in the same format, so the
            // check below covers both.
            const QString date = e.value(QStringLiteral("date")).toString(today(store_));
            if (!QDate::fromString(date, Date_Format).isValid())
                return fail(at, QStringLiteral("date \"%1\" is not dd/mm/yyyy").arg(date));
            const int language = e.value(QStringLiteral("langue")).toInt(0);
            if (kind == Kind_Announcement && (language < 0 || language >= Nb_Languages))
                return fail(at, QStringLiteral("language out of range 0 to 6"));
            for (int n = from; n <= to; ++n) {
                // With "de" 200 and the name "Poste %n (%i)", number 201 becomes "Poste 201 (2)".
                // The pattern is copied each time because replace() changes the string in place.
                const QString name =
                    QString(pattern)
                        .replace(QStringLiteral("%n"), QString::number(n))
                        .replace(QStringLiteral("%i"), QString::number(n - from + 1));
                // Checked after the replacement, since the digits can make a name longer than its
                // pattern.
                if (name.size() > Name_Width)
                    return fail(at, QStringLiteral("name \"%1\" longer than 30").arg(name));
                int reference = 0;
                // Only the header is stored. The chosen reference is not used here, and a number
                // repeated in the seed or already in the store comes back as Exists.
                switch (insert(kind, n, kind == Kind_Announcement ? language : -1, name, date,
                               reference)) {
                case Created::Ok:
                    break;
                case Created::Exists:
                    return fail(at, QStringLiteral("number %1 given twice").arg(n));
                default:
                    return fail(at, QStringLiteral("cannot store number %1").arg(n));
                }
            }
        }
    }
    return true;
}

bool Objects::seedPabx(const QJsonObject& root, QString& error)
{
    const QJsonArray types = root.value(QStringLiteral("types_autocom")).toArray();
    for (int at = 0; at < types.size(); ++at) {
        const QJsonObject t = types.at(at).toObject();
        const int code = t.value(QStringLiteral("code")).toInt(-1);
        const QString name = t.value(QStringLiteral("nom")).toString();
        // The lookup also catches a code repeated within the seed, because earlier entries are
        // already stored by then.
        if (code < 0 || code > 999999 || name.size() > Pabx_Name_Width ||
            store_.record(QStringLiteral("autocom"), sixDigits(code))) {
            error = QStringLiteral("types_autocom entry %1: code 0 to 999999 given once, name of "
                                   "16 characters at most")
                        .arg(at);
            return false;
        }
        store_.setRecord(QStringLiteral("autocom"), sixDigits(code),
                         QJsonDocument(QJsonObject{{QStringLiteral("nom"), name}})
                             .toJson(QJsonDocument::Compact));
    }

    const QJsonArray stations = root.value(QStringLiteral("annuaire_pbx")).toArray();
    qsizetype textSize = 0;
    for (int at = 0; at < stations.size(); ++at) {
        const QJsonObject s = stations.at(at).toObject();
        const QString number = s.value(QStringLiteral("numero")).toString();
        const QString name = s.value(QStringLiteral("nom")).toString();
        // Adds up the directory text as it will be sent: both texts in their encoded size, plus
        // one backslash and one semicolon. "201" with "ACCUEIL" counts 3 + 7 + 2 = 12 bytes.
        textSize += Encode_Cp1252(number).size() + Encode_Cp1252(name).size() + 2;
        if (number.isEmpty() || breaksPairs(number) || breaksPairs(name) ||
            textSize > Taille_Data) {
            error = QStringLiteral("annuaire_pbx entry %1: a number, no \\ or ; in the texts, "
                                   "8192 bytes of directory at most")
                        .arg(at);
            return false;
        }
        // Keyed by position in the seed, not by number, so two stations with the same number don't
        // overwrite each other.
        store_.setRecord(QStringLiteral("annuaire"), sixDigits(at),
                         QJsonDocument(QJsonObject{{QStringLiteral("numero"), number},
                                                   {QStringLiteral("nom"), name}})
                             .toJson(QJsonDocument::Compact));
    }
    return true;
}

} // namespace emu
