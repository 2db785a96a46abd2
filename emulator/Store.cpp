/*
 * Keeps records, settings and a request journal in one SQLite file, reached through prepared
 * statements that are lent out and given back. prepare() takes a statement out of a cache and
 * keep() resets and returns it; Statement and Query call them on construction and destruction.
 * open() has to come first, since the reads and writes use its connection. Record writes also bump
 * a counter, by which resumeAt() tells whether a noted page position still holds. Access codes are
 * stored as keys derived with a salt, itself a record, and findAccess() checks proofs against
 * those keys.
 */
#include "emulator/Store.h"

#include <cstring>
#include <utility>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include "protocol/Acces.h"

#include <sqlite3.h>

namespace emu {

namespace {

// More texts than the store's own are not kept: a caller's query whose text
// varied would otherwise grow the cache without end.
constexpr std::size_t Prepared_Max = 64;

} // namespace

// Borrows a prepared statement for one scope, so that every return path gives it back. `sql` only
// points at the text given, which must outlive the object, as the string literals used here do.
// The order of the members matters: `sql` has to be built before `stmt` is prepared from it.
struct Store::Statement
{
    const Store& store;
    QByteArray sql;
    sqlite3_stmt* stmt = nullptr;
    Statement(const Store& s, const char* text)
        : store(s), sql(QByteArray::fromRawData(text, static_cast<qsizetype>(std::strlen(text)))),
          stmt(s.prepare(sql))
    {
    }
    ~Statement() { store.keep(sql, stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void bind(int i, const QString& s)
    {
        const QByteArray u = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as `u` is gone before the statement runs.
        sqlite3_bind_text(stmt, i, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, const QByteArray& b)
    {
        sqlite3_bind_blob(stmt, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
};

// The statement leaves the cache while it is in use. Text that does not compile gives null, which
// sqlite3_step() answers with an error code rather than a row, so a read then finds nothing and a
// write reports failure.
sqlite3_stmt* Store::prepare(const QByteArray& sql) const
{
    if (const auto kept = prepared_.find(sql); kept != prepared_.end()) {
        sqlite3_stmt* stmt = kept->second;
        prepared_.erase(kept);
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db_, sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr);
    return stmt;
}

void Store::keep(const QByteArray& sql, sqlite3_stmt* stmt) const
{
    if (!stmt)
        return;
    // An unfinished read would hold its read transaction open until the reset, and old bindings
    // would carry over to the next user of the same text.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // The text given may be another's bytes: the key owns its copy. One
    // statement is kept per text; a second one in use at once is dropped.
    if (prepared_.size() >= Prepared_Max ||
        !prepared_.emplace(QByteArray(sql.constData(), sql.size()), stmt).second)
        sqlite3_finalize(stmt);
}

// Mirrors what Objects reads as a header: a JSON object under a key of six
// digits (announcements add "/" and their language's digit) that carries a
// "ref" of 0 or more, except where the number is the reference. Neither
// expression fails on bytes that are not JSON.
const char* const Store::Header_Well_Formed =
    "(CASE WHEN kind GLOB 'objet/*' AND json_valid(CAST(data AS TEXT)) THEN"
    " json_type(CAST(data AS TEXT)) IS 'object'"
    " AND key GLOB (CASE kind WHEN 'objet/1' THEN '[0-9][0-9][0-9][0-9][0-9][0-9]/[0-9]'"
    " ELSE '[0-9][0-9][0-9][0-9][0-9][0-9]' END)"
    " AND (kind IN ('objet/1', 'objet/6')"
    " OR (json_type(CAST(data AS TEXT), '$.ref') IS 'integer'"
    " AND json_extract(CAST(data AS TEXT), '$.ref') BETWEEN 0 AND 2147483647))"
    " ELSE 0 END)";
// NULL for bytes that are not JSON, and for JSON without a "ref".
const char* const Store::Header_Ref = "(CASE WHEN json_valid(CAST(data AS TEXT)) THEN"
                                      " json_extract(CAST(data AS TEXT), '$.ref') END)";

Store::Query::Query(const Store& store, const QString& sql)
    : store_(&store), sql_(sql.toUtf8()), stmt_(store.prepare(sql_))
{
}

// The statement moves and the source is left with null, which keep() ignores, so it is given back
// once only. The count of bound parameters moves too, so binding can go on where the source
// stopped.
Store::Query::Query(Query&& other) noexcept
    : store_(other.store_), sql_(std::move(other.sql_)), stmt_(std::exchange(other.stmt_, nullptr)),
      bound_(other.bound_)
{
}

Store::Query::~Query()
{
    if (store_)
        store_->keep(sql_, stmt_);
}

// Parameters are filled in the order of the calls: the first bind() sets ?1, the second ?2,
// whichever overload is used.
Store::Query& Store::Query::bind(const QString& text)
{
    const QByteArray u = text.toUtf8();
    sqlite3_bind_text(stmt_, ++bound_, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    return *this;
}

Store::Query& Store::Query::bind(qint64 number)
{
    sqlite3_bind_int64(stmt_, ++bound_, number);
    return *this;
}

bool Store::Query::next()
{
    return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW;
}

QString Store::Query::text(int column) const
{
    // The text is fetched before its length, because fetching it may convert the value and the
    // length must be that of the converted bytes. A NULL column gives a null pointer and length 0,
    // hence an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column));
}

QByteArray Store::Query::blob(int column) const
{
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return QByteArray(p, sqlite3_column_bytes(stmt_, column));
}

qint64 Store::Query::number(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

Store::~Store()
{
    // SQLite refuses to close a connection that still has statements, so the cached ones are
    // finalized first. A Query must not outlive its store, since its destructor gives its
    // statement back here.
    for (const auto& [sql, stmt] : prepared_)
        sqlite3_finalize(stmt);
    if (db_)
        sqlite3_close(db_);
}

bool Store::open(const QString& path, QString& error)
{
    // Asked before the file is opened and its tables made, after which it would exist in either
    // case.
    isNew_ = !QFile::exists(path);
    if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db_));
        return false;
    }
    // Waits up to 5 s for a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(db_, 5000);
    // In WAL mode a commit is in the file once written, without waiting for
    // the disk: a killed emulator still loses nothing it acknowledged, and a
    // request (each one is journaled) costs no flush to the disk.
    const char* schema = "PRAGMA journal_mode=WAL;"
                         "PRAGMA synchronous=NORMAL;"
                         "CREATE TABLE IF NOT EXISTS records(kind TEXT NOT NULL, key TEXT NOT NULL,"
                         " data BLOB NOT NULL, PRIMARY KEY(kind, key));"
                         "CREATE TABLE IF NOT EXISTS settings(name TEXT PRIMARY KEY, value TEXT);"
                         "CREATE TABLE IF NOT EXISTS journal(id INTEGER PRIMARY KEY AUTOINCREMENT,"
                         " code INTEGER NOT NULL, header BLOB NOT NULL);";
    char* msg = nullptr;
    if (sqlite3_exec(db_, schema, nullptr, nullptr, &msg) != SQLITE_OK) {
        error = QString::fromUtf8(msg ? msg : "cannot create the tables");
        sqlite3_free(msg);
        return false;
    }
    // Built over what a store made before them holds, at its first opening.
    const QString indexes =
        QStringLiteral("CREATE INDEX IF NOT EXISTS header_refs ON records(kind, %1, %2, key);"
                       "CREATE INDEX IF NOT EXISTS header_order ON records(kind, %1, key);")
            .arg(QLatin1String(Header_Well_Formed), QLatin1String(Header_Ref));
    if (sqlite3_exec(db_, indexes.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
        error = QStringLiteral("cannot index the objects: %1")
                    .arg(QString::fromUtf8(msg ? msg : sqlite3_errmsg(db_)));
        sqlite3_free(msg);
        return false;
    }
    // Comes after the tables are made, since it reads and rewrites records.
    if (!upgradeAccess()) {
        error = QStringLiteral("cannot replace the access codes by their keys: %1")
                    .arg(QString::fromUtf8(sqlite3_errmsg(db_)));
        return false;
    }
    return true;
}

std::optional<QByteArray> Store::record(const QString& kind, const QString& key) const
{
    Statement s(*this, "SELECT data FROM records WHERE kind=?1 AND key=?2");
    s.bind(1, kind);
    s.bind(2, key);
    if (sqlite3_step(s.stmt) != SQLITE_ROW)
        return std::nullopt;
    // SQLite's pointer is good only until the statement is reset, at the end of this scope, so the
    // bytes are copied out.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(s.stmt, 0));
    return QByteArray(p, sqlite3_column_bytes(s.stmt, 0));
}

bool Store::setRecord(const QString& kind, const QString& key, const QByteArray& data)
{
    // Counted whether or not the write succeeds: a needless bump only costs a noted page position,
    // while a missed one could resume a list at the wrong entry.
    ++writes_;
    Statement s(*this, "INSERT OR REPLACE INTO records(kind, key, data) VALUES(?1, ?2, ?3)");
    s.bind(1, kind);
    s.bind(2, key);
    s.bind(3, data);
    return sqlite3_step(s.stmt) == SQLITE_DONE;
}

bool Store::removeRecord(const QString& kind, const QString& key)
{
    ++writes_;
    Statement s(*this, "DELETE FROM records WHERE kind=?1 AND key=?2");
    s.bind(1, kind);
    s.bind(2, key);
    // A DELETE that matches nothing still ends in SQLITE_DONE; the change count is what makes an
    // absent record give false.
    return sqlite3_step(s.stmt) == SQLITE_DONE && sqlite3_changes(db_) > 0;
}

std::vector<std::pair<QString, QByteArray>> Store::records(const QString& kind) const
{
    std::vector<std::pair<QString, QByteArray>> rows;
    // Keys sort as text, not as numbers: "10" comes before "2".
    Statement s(*this, "SELECT key, data FROM records WHERE kind=?1 ORDER BY key");
    s.bind(1, kind);
    while (sqlite3_step(s.stmt) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s.stmt, 1));
        rows.emplace_back(QString::fromUtf8(k), QByteArray(p, sqlite3_column_bytes(s.stmt, 1)));
    }
    return rows;
}

// This connection's own commits leave the value as it was, which is why resumeAt() compares
// writes_ as well.
qint64 Store::dataVersion() const
{
    Statement s(*this, "PRAGMA data_version");
    return sqlite3_step(s.stmt) == SQLITE_ROW ? sqlite3_column_int64(s.stmt, 0) : -1;
}

// Gives the noted key only to the page that follows directly. When a page ended before entry 20,
// asking for 20 gives its last key; asking for 40, for another kind, or after a record write gives
// nothing. The version is compared last, so its query runs only when the rest matches.
std::optional<QString> Store::resumeAt(const QString& kind, qint64 index) const
{
    if (index <= 0 || pageEnd_.index != index || pageEnd_.kind != kind ||
        pageEnd_.writes != writes_ || pageEnd_.version != dataVersion())
        return std::nullopt;
    return pageEnd_.key;
}

// One position is held for the whole store: noting a page of one kind forgets that of another.
void Store::notePageEnd(const QString& kind, qint64 index, const QString& lastKey) const
{
    pageEnd_ = {kind, index, lastKey, writes_, dataVersion()};
}

QString Store::setting(const QString& name, const QString& fallback) const
{
    Statement s(*this, "SELECT value FROM settings WHERE name=?1");
    s.bind(1, name);
    if (sqlite3_step(s.stmt) != SQLITE_ROW)
        return fallback;
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0)));
}

bool Store::setSetting(const QString& name, const QString& value)
{
    Statement s(*this, "INSERT OR REPLACE INTO settings(name, value) VALUES(?1, ?2)");
    s.bind(1, name);
    s.bind(2, value);
    return sqlite3_step(s.stmt) == SQLITE_DONE;
}

namespace {

const QString Access_Kind = QStringLiteral("access");
const QString Salt_Kind = QStringLiteral("access_salt");
const QString Salt_Key = QStringLiteral("0");

// One access code as kept: its derived key, never the code.
struct AccessKey
{
    // Comes first because keepAccess() compares it as the leading bytes of a record. Changing the
    // size of the struct would leave the stored entries unread, as records of another size are
    // passed over.
    uint8_t key[Taille_Cle_Acces];
    int32_t profil;
    int32_t typeLigne;
};

} // namespace

// Replaces the codes by their keys in one transaction. They are all collected first, since the
// DELETE removes the records they come from. When no entry has a "code" member nothing is changed,
// so this can run at each opening.
bool Store::upgradeAccess()
{
    // A store made before the keys kept each code in clear, as JSON.
    std::vector<std::pair<QString, Access>> codes;
    for (const auto& [name, bytes] : records(Access_Kind)) {
        const QJsonObject a = QJsonDocument::fromJson(bytes).object();
        if (a.contains(QStringLiteral("code")))
            codes.emplace_back(a.value(QStringLiteral("code")).toString(),
                               Access{a.value(QStringLiteral("profil")).toInt(),
                                      a.value(QStringLiteral("type_ligne")).toInt()});
    }
    if (codes.empty())
        return true;
    // What is deleted is overwritten in the file, not left in free pages.
    exec("PRAGMA secure_delete=ON");
    exec("BEGIN");
    if (!exec("DELETE FROM records WHERE kind='access'")) {
        exec("ROLLBACK");
        return false;
    }
    // A code kept twice opens what its first entry opens. A key that cannot
    // be derived or kept leaves the codes as they were: a store is never
    // left without the codes that opened it.
    for (const auto& [code, access] : codes) {
        if (keepAccess(code, access) == Kept::Failed) {
            exec("ROLLBACK");
            return false;
        }
    }
    return exec("COMMIT");
}

// The same salt has to come back each time, since a code gives the same key only under the same
// salt. A new one is drawn only when none of the right size is stored.
QByteArray Store::accessSalt()
{
    if (const auto salt = record(Salt_Kind, Salt_Key); salt && salt->size() == Taille_Sel_Acces)
        return *salt;
    QByteArray salt(Taille_Sel_Acces, Qt::Uninitialized);
    // fillRange() counts in 32-bit words, hence the division by 4; the salt's size must be a
    // multiple of 4 to be filled whole.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          Taille_Sel_Acces / 4);
    // A salt the store does not keep would derive keys that no later
    // opening can match.
    if (!setRecord(Salt_Kind, Salt_Key, salt))
        return {};
    return salt;
}

bool Store::addAccess(const QString& code, const Access& access)
{
    return keepAccess(code, access) == Kept::Added;
}

// Derives the key, looks for it among those kept and adds it when it is new. An entry is named by
// the count before it: after "0" and "1" comes "2". This relies on entries not being removed
// singly: with only "0" and "2" left, the next one would replace "2".
Store::Kept Store::keepAccess(const QString& code, const Access& access)
{
    const QByteArray salt = accessSalt();
    if (salt.size() != Taille_Sel_Acces)
        return Kept::Failed;
    const QByteArray key = Cle_Acces(code, salt);
    if (key.size() != Taille_Cle_Acces)
        return Kept::Failed;
    const auto known = records(Access_Kind);
    // Records of another size are not compared, yet they count in the new entry's name, so that it
    // does not fall on one of them.
    for (const auto& [name, bytes] : known) {
        if (bytes.size() == sizeof(AccessKey) && Preuves_Egales(bytes.left(Taille_Cle_Acces), key))
            return Kept::Known;
    }
    AccessKey kept{};
    std::memcpy(kept.key, key.constData(), sizeof kept.key);
    kept.profil = access.profil;
    kept.typeLigne = access.typeLigne;
    return setRecord(Access_Kind, QString::number(known.size()), kept) ? Kept::Added : Kept::Failed;
}

std::optional<Store::Access> Store::findAccess(const QByteArray& alea,
                                               const QByteArray& proof) const
{
    std::optional<Access> found;
    // Every key is tried, so that the time taken tells nothing of which one.
    for (const auto& [name, bytes] : records(Access_Kind)) {
        if (bytes.size() != sizeof(AccessKey))
            continue;
        // Copied out rather than cast, as the record's buffer need not be aligned for the struct.
        AccessKey kept;
        std::memcpy(&kept, bytes.constData(), sizeof kept);
        const QByteArray key(reinterpret_cast<const char*>(kept.key), sizeof kept.key);
        // `!found` stands after the comparison so that the proof is still computed and compared
        // once a key has matched; put first, it would skip that work. The first match is the one
        // returned.
        if (Preuves_Egales(Preuve_Acces(key, alea), proof) && !found)
            found = Access{kept.profil, kept.typeLigne};
    }
    return found;
}

// Stores the header as raw bytes, its code in a column of its own for journalOf() to select on.
// Like setSetting(), it leaves writes_ alone: neither touches the records, so journaling a request
// does not void a noted page position.
void Store::journal(const Bloc_Entete& header)
{
    Statement s(*this, "INSERT INTO journal(code, header) VALUES(?1, ?2)");
    sqlite3_bind_int(s.stmt, 1, header.Code_Requete);
    s.bind(2, QByteArray(reinterpret_cast<const char*>(&header), sizeof header));
    sqlite3_step(s.stmt);
}

std::vector<Bloc_Entete> Store::journalOf(int code) const
{
    std::vector<Bloc_Entete> headers;
    Statement s(*this, "SELECT header FROM journal WHERE code=?1 ORDER BY id");
    sqlite3_bind_int(s.stmt, 1, code);
    while (sqlite3_step(s.stmt) == SQLITE_ROW) {
        Bloc_Entete h{};
        const int n = sqlite3_column_bytes(s.stmt, 0);
        // Copies the smaller of the two sizes: a shorter stored header leaves the rest of `h`
        // zero, and a longer one is cut.
        std::memcpy(&h, sqlite3_column_blob(s.stmt, 0),
                    static_cast<size_t>(std::min<int>(n, sizeof h)));
        headers.push_back(h);
    }
    return headers;
}

std::vector<int> Store::journalCodes() const
{
    std::vector<int> codes;
    // Ids grow with each insert, so their order is that of arrival. A code that came several times
    // is listed as many times.
    Statement s(*this, "SELECT code FROM journal ORDER BY id");
    while (sqlite3_step(s.stmt) == SQLITE_ROW)
        codes.push_back(sqlite3_column_int(s.stmt, 0));
    return codes;
}

bool Store::exec(const char* sql)
{
    // The text is not examined, so even a BEGIN counts as a write and voids the noted page
    // position.
    ++writes_;
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace emu
