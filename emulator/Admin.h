#pragma once

// The server's administration: general parameters, installed languages,
// counters and clock.
//
// They live in the store:
//   record kind "par_generaux", key "0": the general parameters, packed as
//     they travel (60 bytes).
//   record kind "langues", key "0": seven bytes, byte i = 1 when language i
//     is installed.
//   record kind "compteurs", key "0": the counters, packed as they travel
//     (1304 bytes).
//   setting "clock_offset_ms": how far the server's clock runs ahead of the
//     host's wall clock, in milliseconds.
// A server never configured has none of them and answers blank records.

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>

#include "protocol/Compteur.h"
#include "protocol/ParGeneraux.h"

namespace emu {

class Store;

class Admin
{
public:
    explicit Admin(Store& store) : store_(store) {}

    // Whether a real server takes the record: every field in its range.
    static bool isValid(const Par_generaux& parameters);

    // The stored record, or the blank one of a server never configured;
    // nothing when the stored one is damaged.
    std::optional<Par_generaux> parameters() const;
    bool setParameters(const Par_generaux& parameters);

    // Byte i = 1 when language i is installed; French alone by default.
    std::optional<QByteArray> languages() const;

    std::optional<Compteur> counters() const;
    bool setCounters(const Compteur& counters);

    // The server's clock: the host's wall clock moved by the stored offset,
    // so that it runs. Naive date and time, carried as UTC.
    QDateTime clock() const;
    bool setClock(const QDate& date, const QTime& time);
    // A real date of 1970 to 2099 and a real time of day. Checked apart: a
    // date and time together would take an invalid time as midnight.
    static bool isSettable(const QDate& date, const QTime& time);

    // Adds the seed's "par_generaux", "langues_installees" and "compteurs";
    // refuses the whole seed on the first bad entry.
    bool seed(const QJsonObject& root, QString& error);

private:
    bool seedParameters(const QJsonObject& parameters, QString& error);
    bool seedLanguages(const QJsonValue& languages, QString& error);
    bool seedCounters(const QJsonObject& counters, QString& error);

    Store& store_;
};

} // namespace emu
