#pragma once

// Seeds: the records a new store starts with, read from JSON. A seed is a
// built-in name ("demo", its files under :/seeds/demo/), a folder holding one
// file per subsystem (session.json, objects.json, admin.json...), or one JSON
// file holding the members of every subsystem. Strict: the first bad entry
// refuses the whole seed, with its reason, and the store keeps nothing of it.

#include <QJsonObject>
#include <QString>

#include "protocol/Champs.h"
#include "protocol/Enregistrement.h"

namespace emu {

class Store;

// Fills a record from a seed's JSON object through its field table: each
// member names a field; the fields it leaves out keep their bytes. `path`
// starts the error messages ("par_generaux: tps_max_com: ...").
bool fillRecord(const QJsonValue& json, Table_Champs fields, void* record, int size,
                const QString& path, QString& error);

template <typename T>
bool fillRecord(const QJsonValue& json, Table_Champs fields, T& record, const QString& path,
                QString& error)
{
    Verifie_Enregistrement<T>();
    return fillRecord(json, fields, &record, static_cast<int>(sizeof(T)), path, error);
}

// Fills an empty store from the seed named `seed`; a built-in seed's FTP
// files go into `ftpRoot`.
bool applySeed(Store& store, const QString& seed, const QString& ftpRoot, QString& error);

// Fills an empty store from the members of every subsystem in one object.
bool applySeed(Store& store, const QJsonObject& root, QString& error);

} // namespace emu
