/*
 * Fills the store from a seed, which is one JSON file or a folder with one file per subsystem,
 * inside a single transaction. The last applySeed finds the seed and opens the transaction; both
 * forms then reach seedSubsystem, which hands each known member to its record row or to the
 * subsystem's own seeding. Record rows come back through fillRecord, which writes JSON values into
 * a struct's bytes as its field table directs. Failures travel up as false, with a message that
 * gains the path of the bad entry on the way.
 */
#include "emulator/Seeder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "emulator/Store.h"
#include "emulator/Subsystems.h"
#include "protocol/Texte.h"

namespace emu {
namespace {

// Returns false in every case, so that a check can set the message and leave in one statement.
bool fail(const QString& path, const QString& why, QString& error)
{
    error = path + QStringLiteral(": ") + why;
    return false;
}

// Declared ahead because fillElement calls it for a group, and it calls fillElement for each
// value.
bool fillFields(const QJsonObject& json, Table_Champs fields, uint8_t* record, const QString& path,
                QString& error);

bool fillInteger(const QJsonValue& v, double min, double max, double& value)
{
    value = v.toDouble(std::nan(""));
    return v.isDouble() && value == std::floor(value) && value >= min && value <= max;
}

// One element of a field at `at`.
bool fillElement(const QJsonValue& v, const Champ& c, uint8_t* at, const QString& path,
                 QString& error)
{
    switch (c.Type) {
    case Type_Champ::Entier16: {
        double d = 0;
        if (!fillInteger(v, INT16_MIN, INT16_MAX, d))
            return fail(path, QStringLiteral("a whole number from -32768 to 32767"), error);
        const auto n = static_cast<int16_t>(d);
        // Copied bytewise, since a field of a packed record may lie at an address not aligned for
        // its type.
        std::memcpy(at, &n, sizeof n);
        return true;
    }
    case Type_Champ::Entier32: {
        double d = 0;
        if (!fillInteger(v, INT32_MIN, INT32_MAX, d))
            return fail(path, QStringLiteral("a whole number from -2147483648 to 2147483647"),
                        error);
        const auto n = static_cast<int32_t>(d);
        std::memcpy(at, &n, sizeof n);
        return true;
    }
    case Type_Champ::Drapeau: {
        if (!v.isBool())
            return fail(path, QStringLiteral("true or false"), error);
        // A flag takes 16 bits in the record, with true held as -1 (all bits set). The JSON must
        // hold true or false; 1 or 0 is refused.
        const int16_t n = v.toBool() ? -1 : 0;
        std::memcpy(at, &n, sizeof n);
        return true;
    }
    case Type_Champ::Texte: {
        if (!v.isString())
            return fail(path, QStringLiteral("a text"), error);
        const QString text = v.toString();
        const QByteArray bytes = Encode_Cp1252(text);
        // Encoding and decoding again shows whether a character was lost: a text that does not
        // come back the same cannot be held in the record.
        if (Decode_Cp1252(bytes) != text)
            return fail(path,
                        QStringLiteral("\"%1\" holds characters outside Windows-1252").arg(text),
                        error);
        // The width counts encoded bytes. A text that fills it exactly is accepted, as no
        // terminator is added: "abc" in a field of 5 becomes three letters and two blanks.
        if (bytes.size() > c.Largeur)
            return fail(path, QStringLiteral("\"%1\" longer than %2").arg(text).arg(c.Largeur),
                        error);
        // Blank-padded, as the console writes its text fields.
        std::memset(at, ' ', static_cast<size_t>(c.Largeur));
        std::memcpy(at, bytes.constData(), static_cast<size_t>(bytes.size()));
        return true;
    }
    case Type_Champ::Octets: {
        const QJsonArray bytes = v.toArray();
        if (!v.isArray() || bytes.size() > c.Largeur)
            return fail(path, QStringLiteral("a list of at most %1 byte values").arg(c.Largeur),
                        error);
        for (int i = 0; i < bytes.size(); ++i) {
            double d = 0;
            if (!fillInteger(bytes.at(i), 0, 255, d))
                return fail(path + QStringLiteral("[%1]").arg(i),
                            QStringLiteral("a byte value from 0 to 255"), error);
            // A list shorter than the field leaves the remaining bytes as they were: 3 values in a
            // field of 8 set bytes 0 to 2.
            at[i] = static_cast<uint8_t>(d);
        }
        return true;
    }
    case Type_Champ::Groupe:
        if (!v.isObject())
            return fail(path, QStringLiteral("an object"), error);
        // The group's own table counts its offsets from the start of the group, so this element's
        // address serves as the record.
        return fillFields(v.toObject(), c.Champs, at, path, error);
    }
    return fail(path, QStringLiteral("a field of no known type"), error);
}

// Members absent from the JSON keep what the record already holds, so a caller passes one filled
// with its defaults. A failure can leave the record partly filled; it must then be dropped, as
// recordRow's seeding does by returning before it stores.
bool fillFields(const QJsonObject& json, Table_Champs fields, uint8_t* record, const QString& path,
                QString& error)
{
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QString at = path + QStringLiteral(": ") + it.key();
        const Champ* c = nullptr;
        for (const Champ& f : fields) {
            if (it.key() == QLatin1String(f.Nom))
                c = &f;
        }
        if (!c) {
            QStringList names;
            for (const Champ& f : fields)
                names << QString::fromLatin1(f.Nom);
            return fail(at,
                        QStringLiteral("no such field (the fields are %1)").arg(names.join(", ")),
                        error);
        }
        uint8_t* first = record + c->Offset;
        if (c->Nombre == 1) {
            if (!fillElement(it.value(), *c, first, at, error))
                return false;
            continue;
        }
        const QJsonArray list = it.value().toArray();
        if (!it.value().isArray() || list.size() > c->Nombre)
            return fail(at, QStringLiteral("a list of at most %1").arg(c->Nombre), error);
        for (int i = 0; i < list.size(); ++i) {
            // Elements lie one width apart: with an offset of 40 and a width of 10, element 2
            // starts at byte 60. Elements beyond a shorter list stay unchanged.
            if (!fillElement(list.at(i), *c, first + i * c->Largeur,
                             at + QStringLiteral("[%1]").arg(i), error))
                return false;
        }
    }
    return true;
}

// The members of one subsystem: its records' and those its own seeding reads.
bool isMemberOf(const Subsystem& s, const QString& member)
{
    for (const RecordRow& r : s.records())
        if (r.name == member)
            return true;
    return s.seedMembers.contains(member);
}

// Records go in first, in the order of the subsystem's rows and not of the JSON, so the
// subsystem's own seeding finds them stored. That second step runs even when none of its members
// is present, and with a single-file seed it also receives the members of other subsystems.
bool seedSubsystem(Store& store, const Subsystem& s, const QJsonObject& members, QString& error)
{
    for (const RecordRow& r : s.records()) {
        if (members.contains(r.name) && !r.seed(store, members.value(r.name), error))
            return false;
    }
    return !s.seed || s.seed(store, members, error);
}

std::optional<QJsonObject> readJson(const QString& path, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &perr);
    if (!doc.isObject()) {
        // A well-formed document that is an array leaves no parse error, so that case needs its
        // own message.
        error = QStringLiteral("%1: %2").arg(path, perr.error == QJsonParseError::NoError
                                                       ? QStringLiteral("not a JSON object")
                                                       : perr.errorString());
        return std::nullopt;
    }
    return doc.object();
}

// A folder: NAME.json for each subsystem that has something to seed.
bool seedFolder(Store& store, const QString& folder, QString& error)
{
    const QDir dir(folder);
    // File names are checked before anything is stored, so that a misspelt one is reported instead
    // of being passed over by the loop below, which looks only for names it knows.
    for (const QString& file : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QString name = file.chopped(5);
        if (std::none_of(subsystems().begin(), subsystems().end(),
                         [&](const Subsystem& s) { return name == QLatin1String(s.name); })) {
            error = QStringLiteral("%1: no subsystem is named %2").arg(dir.filePath(file), name);
            return false;
        }
    }
    // Follows the order of subsystems(), as a single-file seed does, whatever the order of the
    // files. A subsystem without a file is skipped entirely.
    for (const Subsystem& s : subsystems()) {
        const QString path = dir.filePath(QLatin1String(s.name) + QStringLiteral(".json"));
        if (!QFile::exists(path))
            continue;
        const auto members = readJson(path, error);
        if (!members)
            return false;
        for (auto it = members->begin(); it != members->end(); ++it) {
            // Stricter than a single file: a member that belongs to another subsystem is refused
            // here, even if that subsystem would take it.
            if (!isMemberOf(s, it.key())) {
                error = QStringLiteral("%1: unknown member \"%2\"").arg(path, it.key());
                return false;
            }
        }
        if (!seedSubsystem(store, s, *members, error)) {
            error = QStringLiteral("%1: %2").arg(path, error);
            return false;
        }
    }
    return true;
}

bool copyFtpFiles(const QString& from, const QString& ftpRoot, QString& error)
{
    for (QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        // The rest of the path keeps its leading slash: from ":/seeds/demo_ftp", the file
        // ":/seeds/demo_ftp/a/b" goes to "/a/b" under the FTP root.
        const QString to = ftpRoot + file.mid(from.size());
        QDir().mkpath(QFileInfo(to).absolutePath());
        // QFile::copy does not overwrite, so a file left by an earlier seeding has to go first.
        QFile::remove(to);
        if (!QFile::copy(file, to)) {
            error = QStringLiteral("cannot write %1").arg(to);
            return false;
        }
        // Files copied out of Qt resources come out read-only; this gives the owner write access
        // again.
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                      QFile::ReadOther);
    }
    return true;
}

} // namespace

bool fillRecord(const QJsonValue& json, Table_Champs fields, void* record, int size,
                const QString& path, QString& error)
{
    // Checked before any write, because fillFields writes at the table's offsets without looking
    // at the record's size.
    if (!Champs_Tiennent(fields, size))
        return fail(path, QStringLiteral("its field table does not fit the record"), error);
    if (!json.isObject())
        return fail(path, QStringLiteral("an object"), error);
    return fillFields(json.toObject(), fields, static_cast<uint8_t*>(record), path, error);
}

bool applySeed(Store& store, const QJsonObject& root, QString& error)
{
    // Every member must belong to some subsystem; checking them all first catches a misspelt name
    // before any seeding starts.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (std::none_of(subsystems().begin(), subsystems().end(),
                         [&](const Subsystem& s) { return isMemberOf(s, it.key()); })) {
            error = QStringLiteral("unknown member \"%1\"").arg(it.key());
            return false;
        }
    }
    for (const Subsystem& s : subsystems()) {
        if (!seedSubsystem(store, s, root, error))
            return false;
    }
    return true;
}

bool applySeed(Store& store, const QString& seed, const QString& ftpRoot, QString& error)
{
    // A plain word such as "demo" is looked up in the program's resources as ":/seeds/demo"; a
    // slash or a .json ending makes it a path on disk.
    const bool builtIn = !seed.contains(u'/') && !seed.endsWith(QLatin1String(".json"));
    const QString path = builtIn ? QStringLiteral(":/seeds/") + seed : seed;
    const QFileInfo info(path);
    if (!info.exists()) {
        error = builtIn ? QStringLiteral("no seed named %1").arg(seed)
                        : QStringLiteral("no seed file or folder %1").arg(seed);
        return false;
    }
    // A built-in seed may have a sibling folder of FTP files, "demo_ftp" for "demo". Without one
    // the walk finds nothing and the copy succeeds.
    if (builtIn && !copyFtpFiles(path + QStringLiteral("_ftp"), ftpRoot, error))
        return false;

    store.exec("BEGIN");
    bool ok = false;
    if (info.isDir()) {
        ok = seedFolder(store, path, error);
    } else if (const auto root = readJson(path, error)) {
        ok = applySeed(store, *root, error);
    }
    // Both forms of seed end here on failure, so that the rows stored before the bad entry are
    // undone with it.
    if (!ok) {
        store.exec("ROLLBACK");
        error = QStringLiteral("seed %1: %2").arg(seed, error);
        return false;
    }
    // Written inside the transaction, so the seed's name is kept together with its data or not at
    // all.
    store.setSetting(QStringLiteral("seed"), seed);
    return store.exec("COMMIT");
}

} // namespace emu
