#pragma once

// The server's objects as the generic object requests see them, the PABX
// interaction types and the PABX directory.
//
// They live in the store's records table:
//   kind "objet/K" (K the object kind), key the number on six digits
//     ("012345"); an announcement exists once per language and its key adds
//     the language ("000012/2"). The data is the object's header, compact
//     JSON: {"ref": reference, "nom": name, "date": "dd/mm/yyyy"}.
//     Announcements and mailbox announcement slots carry no "ref": their
//     number is their reference.
//   kind "enreg/K", the same key: the object's own record, the packed bytes
//     of its struct, which a creation from a model copies. An object without
//     one has no row. Every cell, announcement and application created or
//     seeded gets one (Cells.h, VoiceRecords.h), and every mailbox created
//     or given a record by the seed (Mailboxes.h); one kept from before, or
//     a mailbox without one, reads as blank.
//   A header whose key or data are damaged is left out, as if the server had
//   lost it. The store indexes the well-formed headers by reference and in
//   key order, so that each request reads only the objects it answers with.
//   kind "autocom", key the type's code on six digits, data {"nom": name}.
//   kind "annuaire", key the station's rank on six digits, data
//     {"numero": number, "nom": name}: the directory keeps its own order.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace emu {

class Store;

// Object kinds of the generic requests.
constexpr int Kind_Cell = 0;
constexpr int Kind_Announcement = 1;
constexpr int Kind_Application = 2;
constexpr int Kind_Treatment = 4;
constexpr int Kind_Mailbox = 5;
constexpr int Kind_MailboxPrompt = 6;
constexpr int Kind_DistributionList = 7;

constexpr int Nb_Languages = 7;
// Records keep links in 16 bits, where 65535 means none.
constexpr int Max_Reference = 65534;
// Cells above this number belong to the system.
constexpr int Max_User_Cell = 9999;

struct ServerObject
{
    int kind{0};
    int number{0};
    int language{-1}; // announcements only
    int reference{0};
    QString name;
    QString date;
};

struct PabxType
{
    int code{0};
    QString name;
};

struct Station
{
    QString number;
    QString name;
};

class Objects
{
public:
    explicit Objects(Store& store) : store_(store) {}

    // The kinds that the list request serves; those the console may create
    // and delete (treatments and announcement slots are the server's own).
    static bool isListed(int kind);
    static bool isCreatable(int kind);
    // The highest number of a kind, as wide as its number fields allow.
    static int maxNumber(int kind);
    // A 16-bit link sent sign-extended comes back as the reference it holds.
    static int referenceFrom(int32_t value);
    // Cells above 9999 belong to the system: only the system profile (6)
    // writes, creates or deletes them.
    static bool mayChange(int profile, int kind, int number);

    // Every object of a kind in the server's order, by number. Announcements
    // are listed once per number, labelled in `language` where they have it.
    std::vector<ServerObject> list(int kind, int language) const;
    // The part of that list from its `first` entry, `count` entries at most
    // (-1: to its end); only those are read.
    std::vector<ServerObject> page(int kind, int language, int first, int count) const;
    // Every object of a kind, announcements once per language.
    std::vector<ServerObject> all(int kind) const;
    // Announcements: in `language` when held in it, else in the first
    // language that holds the number.
    std::optional<ServerObject> byNumber(int kind, int number, int language = -1) const;
    std::optional<ServerObject> byReference(int kind, int reference, int language = -1) const;
    // One announcement in exactly that language.
    std::optional<ServerObject> announcement(int number, int language) const;

    enum class Created
    {
        Ok,
        Exists,
        NoModel,
        Full,
        Failed
    };
    // The refusal code of a creation that failed so.
    static int refusalFor(Created created);
    // `model` is the reference of an object of the same kind whose record
    // the new one copies, or -1. Cells and applications always get a record:
    // their model's, or a blank one, with their own number and label put in;
    // announcements have no model and get a blank one. Gives the new
    // reference in `reference`.
    Created create(int kind, int number, int language, int model, const QString& name,
                   int& reference);
    // A new object with its own record (none when `record` is empty), both
    // or neither; `date` is "dd/mm/yyyy".
    Created add(int kind, int number, int language, const QString& name, const QString& date,
                const std::optional<QByteArray>& record, int& reference);
    // An announcement goes by its number (its reference) and language.
    bool remove(int kind, int reference, int language);

    // The object's own record (its packed struct), if it has one.
    std::optional<QByteArray> ownRecord(const ServerObject& object) const;
    bool setOwnRecord(const ServerObject& object, const QByteArray& record);
    // The record and the name the object goes by, both or neither.
    bool setOwnRecord(const ServerObject& object, const QByteArray& record, const QString& name);
    // The object (one that goes by a reference) moves to a free `number`
    // with its reference and date, `record` and `name`: all or nothing.
    bool renumber(const ServerObject& object, int number, const QByteArray& record,
                  const QString& name);

    std::vector<PabxType> pabxTypes() const;
    std::vector<Station> directory() const;

    // Adds the seed's objects ("objets", "types_autocom", "annuaire_pbx");
    // refuses the whole seed on the first bad entry.
    bool seed(const QJsonObject& members, QString& error);

private:
    Created insert(int kind, int number, int language, const QString& name, const QString& date,
                   int& reference);
    bool seedObjects(const QJsonObject& objets, QString& error);
    bool seedPabx(const QJsonObject& root, QString& error);

    Store& store_;
    // The references taken, by kind, once an insertion needed them.
    struct References
    {
        std::set<int> used;
        int lowestFree = 1;
    };
    std::map<int, References> references_;
};

} // namespace emu
