// The voice applications' object records: read (4) and write (3) of the
// object records by kind, and the seeding of the cells' records.

#include <algorithm>
#include <cstring>
#include <set>

#include <QJsonArray>

#include "emulator/Cells.h"
#include "emulator/Dispatcher.h"
#include "emulator/Objects.h"
#include "emulator/Seeder.h"
#include "emulator/Store.h"
#include "emulator/Subsystems.h"
#include "protocol/Cellule.h"
#include "protocol/Requetes.h"

namespace emu {
namespace {

// The stored record of a cell; a cell kept from before records has a blank
// one. Nothing when the stored bytes are damaged.
std::optional<Cellule> cellRecord(const Objects& objects, const ServerObject& cell)
{
    const auto bytes = objects.ownRecord(cell);
    if (!bytes)
        return blankCell(cell.number, cell.name);
    Cellule record{};
    if (bytes->size() != static_cast<qsizetype>(sizeof record))
        return std::nullopt;
    std::memcpy(&record, bytes->constData(), sizeof record);
    return record;
}

Answer readCell(Context& ctx, Objects& objects, const ServerObject& cell)
{
    const auto record = cellRecord(objects, cell);
    if (!record)
        return answerRefused(ctx.request, Err_Acces_Disque);
    Answer a = answerOk(ctx.request);
    a.dataLength = Wr_Cellule(*record, a.bloc);
    return a;
}

// Stored whole, byte for byte; the cell's name follows the record's label.
Answer writeCell(Context& ctx, Objects& objects, const ServerObject& cell)
{
    // The console sends 512 + the record's length; a smaller size class came
    // without the record.
    if (ctx.request.Entete.Classe_Taille < Taille_Entete + Taille_Cellule ||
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

// The kinds whose records requests 4 and 3 serve, one row each.
using RecordHandler = Answer (*)(Context&, Objects&, const ServerObject&);
struct KindRecord
{
    int kind;
    RecordHandler read;
    RecordHandler write; // null: the kind's record is not written
};

constexpr KindRecord Kind_Records[] = {
    {Kind_Cell, readCell, writeCell},
};

// Request 4 or 3 on the object it names by its reference, through its
// kind's row.
Answer onObject(Context& ctx, RecordHandler KindRecord::*handler)
{
    const Bloc_Entete& h = ctx.request.Entete;
    const auto* row = std::find_if(std::begin(Kind_Records), std::end(Kind_Records),
                                   [&](const KindRecord& r) { return r.kind == h.Type_Objet; });
    if (row == std::end(Kind_Records) || !(row->*handler))
        return answerRefused(ctx.request, Err_Parametrage);
    Objects objects(ctx.store);
    const auto o =
        objects.byReference(h.Type_Objet, Objects::referenceFrom(h.Ident_Objet), h.Langue_Objet);
    if (!o)
        return answerRefused(ctx.request, Err_Introuvable);
    return (row->*handler)(ctx, objects, *o);
}

// ---- Seed --------------------------------------------------------------

const QString Cells_Member = QStringLiteral("cellules");
// Far beyond any seed: a run this long is a mistake.
constexpr int Max_Run = 100000;

// The link fields of a cell record and the kind of object each names.
struct LinkField
{
    const char* field;
    int kind;
    const char* what;
    const char* anyOne;
};
constexpr LinkField Link_Fields[] = {
    {"appli_changement", Kind_Application, "application", "an application"},
    {"annonces", Kind_Announcement, "announcement", "an announcement"},
    {"traitements", Kind_Treatment, "treatment", "a treatment"},
    {"cellules", Kind_Cell, "cell", "a cell"},
};

// A link as the seed names it: an object's number, -1 for none, or
// {"reference": N} kept raw (a deleted object). Gives the reference, or
// nothing with `why` set.
std::optional<QJsonValue> linkReference(const Objects& objects, const QJsonValue& link,
                                        const LinkField& field, QString& why)
{
    if (link.isObject()) {
        const QJsonValue raw = link.toObject().value(QStringLiteral("reference"));
        if (link.toObject().size() == 1 && raw.isDouble())
            return raw;
    } else if (link.isDouble() && link.toDouble() == -1) {
        return link;
    } else if (link.isDouble() && link.toDouble() == link.toInt(-1)) {
        // Announcements go by their number; the others by the reference
        // the server gave them.
        if (const auto o = objects.byNumber(field.kind, link.toInt()))
            return QJsonValue(o->reference);
        why = QStringLiteral("no %1 numbered %2 in the objects")
                  .arg(QLatin1String(field.what))
                  .arg(link.toInt());
        return std::nullopt;
    }
    why = QStringLiteral("the number of %1, -1 or {\"reference\": N}")
              .arg(QLatin1String(field.anyOne));
    return std::nullopt;
}

// The entry's fields with its links turned into references.
bool resolveLinks(const Objects& objects, QJsonObject& fields, const QString& path, QString& error)
{
    for (const auto& l : Link_Fields) {
        const QString name = QLatin1String(l.field);
        if (!fields.contains(name))
            continue;
        const QJsonValue value = fields.value(name);
        QString why;
        if (!value.isArray()) {
            const auto r = linkReference(objects, value, l, why);
            if (!r) {
                error = path + QStringLiteral(": ") + name + QStringLiteral(": ") + why;
                return false;
            }
            fields.insert(name, *r);
            continue;
        }
        QJsonArray resolved;
        const QJsonArray links = value.toArray();
        for (int i = 0; i < links.size(); ++i) {
            const auto r = linkReference(objects, links.at(i), l, why);
            if (!r) {
                error = path + QStringLiteral(": %1[%2]: ").arg(name).arg(i) + why;
                return false;
            }
            resolved.append(*r);
        }
        fields.insert(name, resolved);
    }
    return true;
}

// One entry: a cell ("numero") or a run ("de", "a") given the same fields.
// Number and label come from the cell unless the entry gives a label, which
// then names the cell.
bool seedCellEntry(Objects& objects, const QJsonValue& json, int at, std::set<int>& seeded,
                   QString& error)
{
    const QString path = Cells_Member + QStringLiteral(" entry %1").arg(at);
    if (!json.isObject()) {
        error = path + QStringLiteral(": an object");
        return false;
    }
    QJsonObject fields = json.toObject();
    const bool run = fields.contains(QStringLiteral("de"));
    const QJsonValue first = fields.take(run ? QStringLiteral("de") : QStringLiteral("numero"));
    const QJsonValue last = run ? fields.take(QStringLiteral("a")) : first;
    const int from = first.toInt(-1);
    const int to = last.toInt(-1);
    if (!first.isDouble() || !last.isDouble() || from < 0 || to < from ||
        to > Objects::maxNumber(Kind_Cell) || to - from >= Max_Run) {
        error = path + (run ? QStringLiteral(": \"de\" and \"a\", cell numbers in order")
                            : QStringLiteral(": \"numero\", a cell number"));
        return false;
    }
    const QString named =
        path + (from == to ? QStringLiteral(" (cell %1)").arg(from)
                           : QStringLiteral(" (cells %1 to %2)").arg(from).arg(to));
    if (run && fields.contains(QStringLiteral("numero"))) {
        error = named + QStringLiteral(": a run takes its numbers from \"de\" and \"a\"");
        return false;
    }
    if (!resolveLinks(objects, fields, named, error))
        return false;
    for (int n = from; n <= to; ++n) {
        const QString where = path + QStringLiteral(" (cell %1)").arg(n);
        const auto cell = objects.byNumber(Kind_Cell, n);
        if (!cell) {
            error = where + QStringLiteral(": no such cell in the objects");
            return false;
        }
        if (!seeded.insert(n).second) {
            error = where + QStringLiteral(": given twice");
            return false;
        }
        Cellule record = blankCell(n, cell->name);
        if (!fillRecord(fields, Champs_Cellule, record, where, error))
            return false;
        if (!objects.setOwnRecord(*cell, cellBytes(record), cellName(record))) {
            error = where + QStringLiteral(": cannot store");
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
}

bool seedApplications(Store& store, const QJsonObject& members, QString& error)
{
    Objects objects(store);
    const QJsonValue cells = members.value(Cells_Member);
    if (!cells.isUndefined() && !cells.isArray()) {
        error = Cells_Member + QStringLiteral(": a list of cells");
        return false;
    }
    std::set<int> seeded;
    const QJsonArray entries = cells.toArray();
    for (int at = 0; at < entries.size(); ++at) {
        if (!seedCellEntry(objects, entries.at(at), at, seeded, error))
            return false;
    }
    // Every other cell leads nowhere yet.
    for (const ServerObject& cell : objects.list(Kind_Cell, -1)) {
        if (seeded.count(cell.number) || objects.ownRecord(cell))
            continue;
        if (!objects.setOwnRecord(cell, cellBytes(blankCell(cell.number, cell.name)))) {
            error = Cells_Member + QStringLiteral(": cannot store cell %1").arg(cell.number);
            return false;
        }
    }
    return true;
}

} // namespace emu
