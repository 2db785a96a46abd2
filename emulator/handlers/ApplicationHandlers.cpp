// The voice applications' object records: read (4) and write (3) of the
// records of cells, announcements, applications and mailboxes by kind, the clearing (7)
// and the duplication (8) of announcements, and the seeding of the records.

#include <algorithm>
#include <cstring>
#include <set>
#include <span>
#include <utility>

#include <QJsonArray>

#include "emulator/Admin.h"
#include "emulator/Cells.h"
#include "emulator/Dispatcher.h"
#include "emulator/Links.h"
#include "emulator/Lists.h"
#include "emulator/Mailboxes.h"
#include "emulator/Objects.h"
#include "emulator/Seeder.h"
#include "emulator/Store.h"
#include "emulator/Subsystems.h"
#include "emulator/VoiceRecords.h"
#include "protocol/Annonce.h"
#include "protocol/Cellule.h"
#include "protocol/ParApplication.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

namespace emu {
namespace {

// An object's own record; one kept from before records reads as blank.
// Nothing when the stored bytes are damaged.
template <typename T>
std::optional<T> recordOf(const Objects& objects, const ServerObject& o,
                          T (*blank)(const ServerObject&))
{
    const auto bytes = objects.ownRecord(o);
    return bytes ? unpacked<T>(*bytes) : blank(o);
}

Cellule blankCellOf(const ServerObject& cell)
{
    return blankCell(cell.number, cell.name);
}

// The console sends 512 + the record's length, whose size class carries the
// data area; a smaller one came without the record.
bool carriesRecord(const Bloc_Echange& request, int size)
{
    return request.Entete.Classe_Taille >= Taille_Entete + size;
}

bool validLanguage(int language)
{
    return language >= 0 && language < Nb_Languages;
}

// The object's record laid in the answer by its writer.
template <typename T>
Answer readRecord(Context& ctx, const Objects& objects, const ServerObject& o,
                  T (*blank)(const ServerObject&), int (*write)(const T&, Bloc_Echange&))
{
    const auto record = recordOf(objects, o, blank);
    if (!record)
        return answerRefused(ctx.request, Err_Acces_Disque);
    Answer a = answerOk(ctx.request);
    a.dataLength = write(*record, a.bloc);
    return a;
}

// ---- Cells ------------------------------------------------------------------

Answer readCell(Context& ctx, Objects& objects, const ServerObject& cell)
{
    return readRecord(ctx, objects, cell, blankCellOf, Wr_Cellule);
}

// Stored whole, byte for byte; the cell's name follows the record's label.
Answer writeCell(Context& ctx, Objects& objects, const ServerObject& cell)
{
    if (!carriesRecord(ctx.request, Taille_Cellule) ||
        !Objects::mayChange(ctx.peer.profil, Kind_Cell, cell.number))
        return answerRefused(ctx.request, Err_Parametrage);
    Cellule record{};
    Rd_Cellule(ctx.request, record);
    // A record never moves a cell to another number.
    if (record.Numero_Cellule != static_cast<uint16_t>(cell.number))
        return answerRefused(ctx.request, Err_Parametrage);
    if (!objects.setOwnRecord(cell, cellBytes(record), cellName(record)))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

// ---- Announcements ----------------------------------------------------------

// The record, then the path of the voice file at its fixed place.
Answer readAnnouncement(Context& ctx, Objects& objects, const ServerObject& announcement)
{
    Answer a = readRecord(ctx, objects, announcement, blankAnnouncement, Wr_Annonce);
    if (a.bloc.Entete.Statut != Statut_Ok)
        return a;
    conv_string_t7300(announcementPath(announcement.number, announcement.language),
                      Largeur_Chemin_Annonce, a.bloc.Data + Offset_Chemin_Annonce);
    a.dataLength = Offset_Chemin_Annonce + Largeur_Chemin_Annonce;
    return a;
}

// Stored whole; the announcement's name and date follow the record's.
bool storeAnnouncement(Objects& objects, ServerObject announcement, const Annonce& record)
{
    announcement.date = headerDate(recordDate(record.Jour, record.Mois, record.Annee));
    return objects.setOwnRecord(announcement, packed(record), announcementName(record));
}

Answer writeAnnouncement(Context& ctx, Objects& objects, const ServerObject& announcement)
{
    if (!carriesRecord(ctx.request, Taille_Annonce))
        return answerRefused(ctx.request, Err_Parametrage);
    Annonce record{};
    Rd_Annonce(ctx.request, record);
    if (!announcementRefusal(record).isEmpty())
        return answerRefused(ctx.request, Err_Parametrage);
    if (!storeAnnouncement(objects, announcement, record))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

// ---- Applications -----------------------------------------------------------

Answer readApplication(Context& ctx, Objects& objects, const ServerObject& application)
{
    return readRecord(ctx, objects, application, blankApplication, Wr_Par_Application);
}

// Stored whole, byte for byte, once its cells name cells of the store; the
// application's name and date follow the record's.
Answer writeApplication(Context& ctx, Objects& objects, const ServerObject& application)
{
    if (!carriesRecord(ctx.request, Taille_Par_Application))
        return answerRefused(ctx.request, Err_Parametrage);
    Par_Application record{};
    Rd_Par_Application(ctx.request, record);
    const auto isCell = [&](int reference) {
        return objects.byReference(Kind_Cell, reference).has_value();
    };
    if (!applicationRefusal(record, application.number, isCell).isEmpty())
        return answerRefused(ctx.request, Err_Parametrage);
    ServerObject named = application;
    named.date = headerDate(recordDate(record.Jour, record.Mois, record.Annee));
    if (!objects.setOwnRecord(named, packed(record), applicationName(record)))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

// ---- Requests by kind -------------------------------------------------------

// The object a request names, or nothing with the refusal code in `refusal`.
using Finder = std::optional<ServerObject> (*)(const Objects&, const Bloc_Entete&, int& refusal);

// Cells and applications go by the reference that request 1 gave.
std::optional<ServerObject> byReference(const Objects& objects, const Bloc_Entete& h, int& refusal)
{
    auto o = objects.byReference(h.Type_Objet, Objects::referenceFrom(h.Ident_Objet));
    if (!o)
        refusal = Err_Introuvable;
    return o;
}

// An announcement goes by its number and its language.
std::optional<ServerObject> announcementIn(const Objects& objects, int number, int language,
                                           int& refusal)
{
    if (!validLanguage(language)) {
        refusal = Err_Parametrage;
        return std::nullopt;
    }
    auto o = objects.announcement(number, language);
    if (!o)
        refusal = Err_Introuvable;
    return o;
}

std::optional<ServerObject> byNumberAndLanguage(const Objects& objects, const Bloc_Entete& h,
                                                int& refusal)
{
    return announcementIn(objects, h.Ident_Objet, h.Langue_Objet, refusal);
}

// The kinds whose records requests 4 and 3 serve, one row each.
using RecordHandler = Answer (*)(Context&, Objects&, const ServerObject&);
struct KindRecord
{
    int kind;
    Finder find;
    RecordHandler read;
    RecordHandler write; // null: the kind's record is not written
};

constexpr KindRecord Kind_Records[] = {
    {Kind_Cell, byReference, readCell, writeCell},
    {Kind_Announcement, byNumberAndLanguage, readAnnouncement, writeAnnouncement},
    {Kind_Application, byReference, readApplication, writeApplication},
    {Kind_Mailbox, byReference, readMailbox, writeMailbox},
    {Kind_DistributionList, byReference, readList, writeList},
};

// Request 4 or 3 on the object it names, through its kind's row.
Answer onObject(Context& ctx, RecordHandler KindRecord::*handler)
{
    const Bloc_Entete& h = ctx.request.Entete;
    const auto* row = std::find_if(std::begin(Kind_Records), std::end(Kind_Records),
                                   [&](const KindRecord& r) { return r.kind == h.Type_Objet; });
    if (row == std::end(Kind_Records) || !(row->*handler))
        return answerRefused(ctx.request, Err_Parametrage);
    Objects objects(ctx.store);
    int refusal = 0;
    const auto o = row->find(objects, h, refusal);
    if (!o)
        return answerRefused(ctx.request, refusal);
    return (row->*handler)(ctx, objects, *o);
}

// Request 7: the recording goes, the announcement stays, changed today.
Answer clearRecording(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    if (h.Type_Objet != Kind_Announcement)
        return answerRefused(ctx.request, Err_Parametrage);
    Objects objects(ctx.store);
    int refusal = 0;
    const auto announcement = byNumberAndLanguage(objects, h, refusal);
    if (!announcement)
        return answerRefused(ctx.request, refusal);
    auto record = recordOf(objects, *announcement, blankAnnouncement);
    if (!record)
        return answerRefused(ctx.request, Err_Acces_Disque);
    record->Duree = 0;
    stampAnnouncement(*record, Admin(ctx.store).clock().date());
    if (!clearVoiceFile(ctx.store, announcement->number, announcement->language, record->Codage) ||
        !storeAnnouncement(objects, *announcement, *record))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

// Request 8: announcement Ident_Objet in Langue_Objet becomes a copy, dated
// today, of announcement Ref_Cible in Langue_Cible. The console shows the
// destination it reads before it copies over it: an existing destination
// takes the source's record and label; a free one is created.
Answer duplicate(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    if (h.Type_Objet != Kind_Announcement || h.Ident_Objet < 0 ||
        h.Ident_Objet > Objects::maxNumber(Kind_Announcement) || !validLanguage(h.Langue_Objet) ||
        !validLanguage(h.Langue_Cible))
        return answerRefused(ctx.request, Err_Parametrage);
    Objects objects(ctx.store);
    int refusal = 0;
    const auto source = announcementIn(objects, h.Ref_Cible, h.Langue_Cible, refusal);
    if (!source)
        return answerRefused(ctx.request, refusal);
    auto record = recordOf(objects, *source, blankAnnouncement);
    if (!record)
        return answerRefused(ctx.request, Err_Acces_Disque);
    const QDate today = Admin(ctx.store).clock().date();
    stampAnnouncement(*record, today);
    // The recording goes with the record.
    if (!copyVoiceFile(ctx.store, source->number, source->language, h.Ident_Objet, h.Langue_Objet))
        return answerRefused(ctx.request, Err_Acces_Disque);
    if (const auto destination = objects.announcement(h.Ident_Objet, h.Langue_Objet)) {
        if (!storeAnnouncement(objects, *destination, *record))
            return answerRefused(ctx.request, Err_Acces_Disque);
        Answer a = answerOk(ctx.request);
        a.bloc.Entete.Val_Retour = destination->reference;
        return a;
    }
    int reference = 0;
    const auto created = objects.add(Kind_Announcement, h.Ident_Objet, h.Langue_Objet, source->name,
                                     headerDate(today), packed(*record), reference);
    if (created != Objects::Created::Ok)
        return answerRefused(ctx.request, Objects::refusalFor(created));
    Answer a = answerOk(ctx.request);
    a.bloc.Entete.Val_Retour = reference;
    return a;
}

// ---- Seed ------------------------------------------------------------------

// Far beyond any seed: a run this long is a mistake.
constexpr int Max_Run = 100000;
constexpr int Max_Word = 0x7FFF;

constexpr LinkField Cell_Links[] = {
    {"appli_changement", Kind_Application, "application", "an application"},
    {"annonces", Kind_Announcement, "announcement", "an announcement"},
    {"traitements", Kind_Treatment, "treatment", "a treatment"},
    {"cellules", Kind_Cell, "cell", "a cell"},
};
constexpr LinkField Application_Links[] = {
    {"cellule_debut", Kind_Cell, "cell", "a cell"},
    {"cellule_fin", Kind_Cell, "cell", "a cell"},
};

// Coding and gain words read best in hexadecimal: "0x3400".
bool wordsInHex(QJsonObject& fields, const QString& path, QString& error)
{
    for (const char* name : {"codage", "gain"}) {
        const QJsonValue v = fields.value(QLatin1String(name));
        if (!v.isString())
            continue;
        const QString text = v.toString();
        bool ok = false;
        const int word = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                             ? text.mid(2).toInt(&ok, 16)
                             : -1;
        if (!ok || word < 0 || word > Max_Word) {
            error =
                path + QStringLiteral(": %1: a word such as \"0x3400\"").arg(QLatin1String(name));
            return false;
        }
        fields.insert(QLatin1String(name), word);
    }
    return true;
}

// How one kind's records are seeded: the record of an object from an
// entry's fields (the object then goes by the name and date the record
// gives it), and the record of an object that no entry names.
using RecordBuilder = bool (*)(const QJsonObject& fields, ServerObject& object, QByteArray& record,
                               const QString& path, QString& error);
struct RecordSeed
{
    const char* member;
    int kind;
    const char* what;
    const char* anOne;
    std::span<const LinkField> links;
    bool sixteenBitLinks;
    RecordBuilder build;
    QByteArray (*blank)(const ServerObject&);
};

bool buildCell(const QJsonObject& fields, ServerObject& cell, QByteArray& bytes,
               const QString& path, QString& error)
{
    Cellule record = blankCell(cell.number, cell.name);
    if (!fillRecord(fields, Champs_Cellule, record, path, error))
        return false;
    cell.name = cellName(record);
    bytes = cellBytes(record);
    return true;
}

bool buildAnnouncement(const QJsonObject& json, ServerObject& announcement, QByteArray& bytes,
                       const QString& path, QString& error)
{
    QJsonObject fields = json;
    Annonce record = blankAnnouncement(announcement);
    if (!wordsInHex(fields, path, error) ||
        !fillRecord(fields, Champs_Annonce, record, path, error))
        return false;
    if (const QString why = announcementRefusal(record); !why.isEmpty()) {
        error = path + QStringLiteral(": ") + why;
        return false;
    }
    announcement.name = announcementName(record);
    announcement.date = headerDate(recordDate(record.Jour, record.Mois, record.Annee));
    bytes = packed(record);
    return true;
}

bool buildApplication(const QJsonObject& fields, ServerObject& application, QByteArray& bytes,
                      const QString& path, QString& error)
{
    Par_Application record = blankApplication(application);
    if (!fillRecord(fields, Champs_Par_Application, record, path, error))
        return false;
    eraseDataPadding(record);
    // Cells named by number exist; a raw reference may name a deleted one.
    if (const QString why =
            applicationRefusal(record, application.number, [](int) { return true; });
        !why.isEmpty()) {
        error = path + QStringLiteral(": ") + why;
        return false;
    }
    application.name = applicationName(record);
    application.date = headerDate(recordDate(record.Jour, record.Mois, record.Annee));
    bytes = packed(record);
    return true;
}

QByteArray blankCellRecord(const ServerObject& cell)
{
    return cellBytes(blankCellOf(cell));
}

QByteArray blankAnnouncementRecord(const ServerObject& announcement)
{
    return packed(blankAnnouncement(announcement));
}

QByteArray blankApplicationRecord(const ServerObject& application)
{
    return packed(blankApplication(application));
}

const RecordSeed Record_Seeds[] = {
    {"cellules", Kind_Cell, "cell", "a cell", Cell_Links, false, buildCell, blankCellRecord},
    {"annonces",
     Kind_Announcement,
     "announcement",
     "an announcement",
     {},
     false,
     buildAnnouncement,
     blankAnnouncementRecord},
    {"applications", Kind_Application, "application", "an application", Application_Links, true,
     buildApplication, blankApplicationRecord},
};

// An announcement entry's language: "langue", 0 when it gives none.
bool entryLanguage(QJsonObject& fields, int& language, const QString& path, QString& error)
{
    const QJsonValue l = fields.take(QStringLiteral("langue"));
    language = l.isUndefined() ? 0 : l.toInt(-1);
    if ((l.isUndefined() || (l.isDouble() && l.toDouble() == language)) && validLanguage(language))
        return true;
    error = path + QStringLiteral(": \"langue\", a language from 0 to 6");
    return false;
}

// One entry: an object ("numero") or a run ("de", "a") given the same
// fields; an announcement's entry adds its language ("langue", 0 when
// left out). Number and label come from the object unless the entry gives a
// label, which then names the object.
bool seedEntry(const RecordSeed& kind, Objects& objects, const QJsonValue& json, int at,
               std::set<std::pair<int, int>>& seeded, QString& error)
{
    const QString what = QLatin1String(kind.what);
    const QString path = QLatin1String(kind.member) + QStringLiteral(" entry %1").arg(at);
    if (!json.isObject()) {
        error = path + QStringLiteral(": an object");
        return false;
    }
    QJsonObject fields = json.toObject();
    const auto [run, from, to] = takeRange(fields);
    if (from < 0 || to < from || to > Objects::maxNumber(kind.kind) || to - from >= Max_Run) {
        error =
            path + (run ? QStringLiteral(": \"de\" and \"a\", %1 numbers in order").arg(what)
                        : QStringLiteral(": \"numero\", %1 number").arg(QLatin1String(kind.anOne)));
        return false;
    }
    int language = -1;
    if (kind.kind == Kind_Announcement && !entryLanguage(fields, language, path, error))
        return false;
    const QString in = language < 0 ? QString() : QStringLiteral(" in language %1").arg(language);
    const QString named =
        path + (from == to
                    ? QStringLiteral(" (%1 %2%3)").arg(what).arg(from).arg(in)
                    : QStringLiteral(" (%1s %2 to %3%4)").arg(what).arg(from).arg(to).arg(in));
    if (run && fields.contains(QStringLiteral("numero"))) {
        error = named + QStringLiteral(": a run takes its numbers from \"de\" and \"a\"");
        return false;
    }
    if (!resolveLinks(objects, fields, kind.links, kind.sixteenBitLinks, named, error))
        return false;
    for (int n = from; n <= to; ++n) {
        const QString where = path + QStringLiteral(" (%1 %2%3)").arg(what).arg(n).arg(in);
        auto o = language < 0 ? objects.byNumber(kind.kind, n) : objects.announcement(n, language);
        if (!o) {
            error = where + QStringLiteral(": no such %1 in the objects").arg(what);
            return false;
        }
        if (!seeded.insert({n, language}).second) {
            error = where + QStringLiteral(": given twice");
            return false;
        }
        QByteArray record;
        if (!kind.build(fields, *o, record, where, error))
            return false;
        if (!objects.setOwnRecord(*o, record, o->name)) {
            error = where + QStringLiteral(": cannot store");
            return false;
        }
    }
    return true;
}

// The kind's member, then a blank record for every object it leaves out.
bool seedRecords(const RecordSeed& kind, Objects& objects, const QJsonObject& members,
                 QString& error)
{
    const QString member = QLatin1String(kind.member);
    const QJsonValue entries = members.value(member);
    if (!entries.isUndefined() && !entries.isArray()) {
        error = member + QStringLiteral(": a list of %1s").arg(QLatin1String(kind.what));
        return false;
    }
    std::set<std::pair<int, int>> seeded;
    const QJsonArray list = entries.toArray();
    for (int at = 0; at < list.size(); ++at) {
        if (!seedEntry(kind, objects, list.at(at), at, seeded, error))
            return false;
    }
    for (const ServerObject& o : objects.all(kind.kind)) {
        if (seeded.count({o.number, o.language}) || objects.ownRecord(o))
            continue;
        if (!objects.setOwnRecord(o, kind.blank(o))) {
            error =
                member +
                QStringLiteral(": cannot store %1 %2").arg(QLatin1String(kind.what)).arg(o.number);
            return false;
        }
    }
    return true;
}

} // namespace

void addApplicationHandlers(Dispatcher& d)
{
    d.add(Req_Lect_Objet, [](Context& ctx) { return onObject(ctx, &KindRecord::read); });
    d.add(Req_Ecrit, [](Context& ctx) { return onObject(ctx, &KindRecord::write); });
    d.add(Req_Efface_Annonce, clearRecording);
    d.add(Req_Duplique, duplicate);
}

bool seedApplications(Store& store, const QJsonObject& members, QString& error)
{
    Objects objects(store);
    return std::all_of(
        std::begin(Record_Seeds), std::end(Record_Seeds),
        [&](const RecordSeed& kind) { return seedRecords(kind, objects, members, error); });
}

} // namespace emu
