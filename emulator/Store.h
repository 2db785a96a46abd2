#pragma once

// The emulator's persistent store: one SQLite file. Every write is one
// transaction, so a killed emulator loses nothing it acknowledged.

#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

#include "protocol/Bloc.h"

struct sqlite3;

namespace emu {

class Store
{
public:
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens (or creates) the file and its tables.
    bool open(const QString& path, QString& error);
    bool isNew() const { return isNew_; }

    // Records by kind and key.
    std::optional<QByteArray> record(const QString& kind, const QString& key) const;
    bool setRecord(const QString& kind, const QString& key, const QByteArray& data);
    bool removeRecord(const QString& kind, const QString& key);
    // Every record of a kind, by key.
    std::vector<std::pair<QString, QByteArray>> records(const QString& kind) const;

    // Small settings (seed name, clock offset...).
    QString setting(const QString& name, const QString& fallback = {}) const;
    bool setSetting(const QString& name, const QString& value);

    // Fills an empty store from a seed: a built-in name ("demo") or a JSON
    // file; a built-in seed's FTP files go into `ftpRoot`.
    bool applySeed(const QString& seed, const QString& ftpRoot, QString& error);

    struct Access
    {
        QString code;
        int profil = 0;
        int typeLigne = 0;
    };
    // The access code whose cipher the login carries.
    std::optional<Access> findAccess(const QByteArray& cipher) const;
    std::vector<Access> accessCodes() const;

    // Every request header received, in order; tests read it back.
    void journal(const Bloc_Entete& header);
    std::vector<Bloc_Entete> journalOf(int code) const;

    sqlite3* handle() const { return db_; }
    bool exec(const char* sql);

private:
    sqlite3* db_ = nullptr;
    bool isNew_ = false;
};

} // namespace emu
