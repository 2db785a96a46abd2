#pragma once

// Seeds name the objects a record links to by their numbers; the record
// holds the references the server gave them.

#include <optional>
#include <span>

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace emu {

class Objects;

// A field of a record that names another object, and the kind it names.
struct LinkField
{
    const char* field;
    int kind;
    const char* what;
    const char* anyOne;
};

// A link as the seed names it: an object's number, -1 for none, or
// {"reference": N} kept raw (a deleted object). Gives the reference, or
// nothing with `why` set.
std::optional<int> linkReference(const Objects& objects, const QJsonValue& link,
                                 const LinkField& field, QString& why);

// The entry's fields with its links turned into references; a 16-bit field
// holds a reference above 32767 as its bit pattern. An error starts with
// `path` and names the field (and the list item).
bool resolveLinks(const Objects& objects, QJsonObject& fields, std::span<const LinkField> links,
                  bool sixteenBits, const QString& path, QString& error);

// The numbers of an entry of a seed list: one element ("numero") or a run
// ("de" to "a"), taken out of the entry's fields; -1 for a number that is
// missing or not a whole number.
struct SeedRange
{
    bool run = false;
    int from = -1;
    int to = -1;
};
SeedRange takeRange(QJsonObject& fields);

} // namespace emu
