/*
 * Turns the object numbers written in seed entries into the references that records hold.
 * resolveLinks passes each link, or each item of a list of links, to linkReference and writes the
 * result back into the same JSON object. linkReference gives the reason for a failure and
 * resolveLinks adds the place. takeRange separately takes the numbering out of an entry.
 */
#include "emulator/Links.h"

#include <QJsonArray>

#include "emulator/Objects.h"

namespace emu {
namespace {

constexpr int Max_Int16 = 32767;

} // namespace

std::optional<int> linkReference(const Objects& objects, const QJsonValue& link,
                                 const LinkField& field, QString& why)
{
    if (link.isObject()) {
        const QJsonValue raw = link.toObject().value(QStringLiteral("reference"));
        // Requires the single key and a whole number: 1.5 falls back to -2 and fails the
        // comparison. The reference is not looked up in the objects.
        if (link.toObject().size() == 1 && raw.isDouble() && raw.toDouble() == raw.toInt(-2))
            return raw.toInt();
    } else if (link.isDouble() && link.toDouble() == -1) {
        return -1;
    } else if (link.isDouble() && link.toDouble() == link.toInt(-1)) {
        // Announcements go by their number; the others by the reference
        // the server gave them.
        if (const auto o = objects.byNumber(field.kind, link.toInt()))
            return o->reference;
        why = QStringLiteral("no %1 numbered %2 in the objects")
                  .arg(QLatin1String(field.what))
                  .arg(link.toInt());
        return std::nullopt;
    }
    why = QStringLiteral("the number of %1, -1 or {\"reference\": N}")
              .arg(QLatin1String(field.anyOne));
    return std::nullopt;
}

// The entry's fields with its links turned into references; a 16-bit field
// holds a reference above 32767 as its bit pattern.
bool resolveLinks(const Objects& objects, QJsonObject& fields, std::span<const LinkField> links,
                  bool sixteenBits, const QString& path, QString& error)
{
    const auto resolve = [&](const LinkField& l, const QJsonValue& link, const QString& at) {
        QString why;
        const auto r = linkReference(objects, link, l, why);
        if (!r) {
            error = at + QStringLiteral(": ") + why;
            // Undefined marks the failure, because -1 is a valid result meaning no link.
            return QJsonValue(QJsonValue::Undefined);
        }
        // 40000 is stored as 40000 - 65536 = -25536, while 32767 and below stay as they are.
        return QJsonValue(sixteenBits && *r > Max_Int16 ? *r - 65536 : *r);
    };
    for (const auto& l : links) {
        const QString name = QLatin1String(l.field);
        if (!fields.contains(name))
            continue;
        const QJsonValue value = fields.value(name);
        if (!value.isArray()) {
            const QJsonValue r = resolve(l, value, path + QStringLiteral(": ") + name);
            if (r.isUndefined())
                return false;
            // Links replaced before a later failure stay replaced, so a second pass over the same
            // fields would take references for numbers.
            fields.insert(name, r);
            continue;
        }
        QJsonArray resolved;
        const QJsonArray list = value.toArray();
        for (int i = 0; i < list.size(); ++i) {
            const QJsonValue r =
                resolve(l, list.at(i), path + QStringLiteral(": %1[%2]").arg(name).arg(i));
            if (r.isUndefined())
                return false;
            resolved.append(r);
        }
        fields.insert(name, resolved);
    }
    return true;
}

SeedRange takeRange(QJsonObject& fields)
{
    SeedRange r;
    r.run = fields.contains(QStringLiteral("de"));
    const QJsonValue first = fields.take(r.run ? QStringLiteral("de") : QStringLiteral("numero"));
    const QJsonValue last = r.run ? fields.take(QStringLiteral("a")) : first;
    // {"numero": 7} gives 7 to 7 and {"de": 3, "a": 9} gives 3 to 9; {"de": 3} alone gives 3 to
    // -1. The order of the two ends is not checked here.
    r.from = first.toInt(-1);
    r.to = last.toInt(-1);
    return r;
}

} // namespace emu
