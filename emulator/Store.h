#pragma once

// The emulator's persistent store: one SQLite file. Every write is one
// transaction, so a killed emulator loses nothing it acknowledged.

#include <optional>

#include <QByteArray>
#include <QString>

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

    // Small settings (seed name, clock offset...).
    QString setting(const QString& name, const QString& fallback = {}) const;
    bool setSetting(const QString& name, const QString& value);

    sqlite3* handle() const { return db_; }
    bool exec(const char* sql);

private:
    sqlite3* db_ = nullptr;
    bool isNew_ = false;
};

} // namespace emu
