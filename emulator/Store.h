#pragma once

// The emulator's persistent store: one SQLite file. Every write is one
// transaction, so a killed emulator loses nothing it acknowledged.

#include <cstring>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

#include "protocol/Bloc.h"
#include "protocol/Enregistrement.h"

struct sqlite3;
struct sqlite3_stmt;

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

    // A record stored as the packed bytes of its struct: nothing when it is
    // absent or its size is not the struct's (a damaged record).
    template <typename T>
    requires(std::is_class_v<T>&& std::is_trivially_copyable_v<T>) std::optional<T> recordAs(
        const QString& kind, const QString& key)
    const
    {
        Verifie_Enregistrement<T>();
        const auto bytes = record(kind, key);
        if (!bytes || bytes->size() != static_cast<qsizetype>(sizeof(T)))
            return std::nullopt;
        T value;
        std::memcpy(&value, bytes->constData(), sizeof(T));
        return value;
    }
    // The same, with `absent` for a record never stored; a damaged one is
    // still nothing.
    template <typename T>
    requires(std::is_class_v<T>&& std::is_trivially_copyable_v<T>) std::optional<T> recordAs(
        const QString& kind, const QString& key, const T& absent)
    const
    {
        if (!record(kind, key))
            return absent;
        return recordAs<T>(kind, key);
    }
    template <typename T>
    requires(std::is_class_v<T>&& std::is_trivially_copyable_v<T>) bool setRecord(
        const QString& kind, const QString& key, const T& value)
    {
        Verifie_Enregistrement<T>();
        return setRecord(kind, key, QByteArray(reinterpret_cast<const char*>(&value), sizeof(T)));
    }
    bool removeRecord(const QString& kind, const QString& key);
    // Every record of a kind, by key.
    std::vector<std::pair<QString, QByteArray>> records(const QString& kind) const;

    // The folder the FTP service serves (the voice files live there); empty
    // when the store serves none.
    void setFtpRoot(const QString& root) { ftpRoot_ = root; }
    const QString& ftpRoot() const { return ftpRoot_; }

    // Small settings (seed name, clock offset...).
    QString setting(const QString& name, const QString& fallback = {}) const;
    bool setSetting(const QString& name, const QString& value);

    struct Access
    {
        int profil = 0;
        int typeLigne = 0;
    };
    // The salt of this store's access keys, made at its first use; empty
    // when the store cannot keep it.
    QByteArray accessSalt();
    // Keeps the key derived from `code` with the profile it opens, never the
    // code; false when the code is known already or the store fails.
    bool addAccess(const QString& code, const Access& access);
    // The access whose key gives `proof` over the greeting's fresh bytes.
    std::optional<Access> findAccess(const QByteArray& alea, const QByteArray& proof) const;

    // Every request header received, in order; tests read it back.
    void journal(const Bloc_Entete& header);
    std::vector<Bloc_Entete> journalOf(int code) const;
    // The codes of every request taken, oldest first.
    std::vector<int> journalCodes() const;

    sqlite3* handle() const { return db_; }
    bool exec(const char* sql);

    // The records of the kinds "objet/K" are JSON object headers (Objects.h),
    // read by two indexes: by "ref" and in key order, each over the headers
    // well formed only, so that a damaged one is never counted in a page.
    // Queries name the two as they stand here to be served by them.
    static const char* const Header_Well_Formed;
    static const char* const Header_Ref;

    // List pages come in order: where the last page read of a kind ended
    // lets the next one start there rather than count its way from the
    // first entry. Forgotten at any write to the store, by this connection
    // or another. The key to read on after, when a page of `kind` ended
    // before entry `index`.
    std::optional<QString> resumeAt(const QString& kind, qint64 index) const;
    void notePageEnd(const QString& kind, qint64 index, const QString& lastKey) const;

    // A read over the store, its parameters bound from ?1 on, one row at a
    // time.
    class Query
    {
    public:
        Query(const Store& store, const QString& sql);
        ~Query();
        Query(Query&& other) noexcept;
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;
        Query& operator=(Query&&) = delete;
        Query& bind(const QString& text);
        Query& bind(qint64 number);
        // The next row; false at the end (or when the query fails).
        bool next();
        QString text(int column) const;
        QByteArray blob(int column) const;
        qint64 number(int column) const;

    private:
        const Store* store_ = nullptr;
        QByteArray sql_;
        sqlite3_stmt* stmt_ = nullptr;
        int bound_ = 0;
    };

private:
    struct Statement;
    // A statement is prepared once and kept for the next use of its text:
    // seeding a store writes thousands of records, and each one prepared
    // anew cost more than its write. A statement in use is not kept twice:
    // a read inside another of the same text gets one of its own.
    sqlite3_stmt* prepare(const QByteArray& sql) const;
    void keep(const QByteArray& sql, sqlite3_stmt* stmt) const;
    mutable std::map<QByteArray, sqlite3_stmt*> prepared_;

    bool upgradeAccess();
    // What became of a code given to keep.
    enum class Kept
    {
        Added,
        // Its key is kept already: it opens what it opened.
        Known,
        // No key could be derived, or the store did not take it.
        Failed,
    };
    Kept keepAccess(const QString& code, const Access& access);
    // Changes when another connection commits.
    qint64 dataVersion() const;

    struct PageEnd
    {
        QString kind;
        qint64 index = -1;
        QString key;
        qint64 writes = -1;
        qint64 version = -1;
    };
    mutable PageEnd pageEnd_;
    // The writes through this store.
    qint64 writes_ = 0;

    sqlite3* db_ = nullptr;
    bool isNew_ = false;
    QString ftpRoot_;
};

} // namespace emu
