#pragma once

// The server's administration: general parameters, installed languages,
// counters and clock.
//
// They live in the store:
//   record kind "par_generaux", key "0": the general parameters (Par_generaux).
//   record kind "compteurs", key "0": the counters (Compteur).
//   record kind "langues", key "0": seven bytes, byte i = 1 when language i
//     is installed.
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

// The general parameters of a server never configured: a blank name, no
// return to system scheduled.
Par_generaux blankParameters();
// Why a real server refuses the record (a field out of its range); empty
// when it takes it.
QString parametersRefusal(const Par_generaux& parameters);
// Counters never reset: every byte zero.
Compteur blankCounters();

class Admin
{
public:
    explicit Admin(Store& store) : store_(store) {}

    // Byte i = 1 when language i is installed; French alone by default.
    std::optional<QByteArray> languages() const;

    // The server's clock: the host's wall clock moved by the stored offset,
    // so that it runs. Naive date and time, carried as UTC.
    QDateTime clock() const;
    bool setClock(const QDate& date, const QTime& time);
    // A real date of 1970 to 2099 and a real time of day. Checked apart: a
    // date and time together would take an invalid time as midnight.
    static bool isSettable(const QDate& date, const QTime& time);

    // Adds the seed's "langues_installees"; refuses the whole seed on a bad
    // entry.
    bool seed(const QJsonObject& members, QString& error);

private:
    Store& store_;
};

} // namespace emu
