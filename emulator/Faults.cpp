/*
 * Turns fault options into rules and looks them up for the rest of the emulator. parse appends the
 * rules in the order given and the lookups scan in that order, so the first match wins where one
 * rule is returned. refusal also counts the requests of each code, so it must be called once per
 * request for the ranks to hold.
 */
#include "emulator/Faults.h"

#include <QStringList>

namespace emu {
namespace {

bool toInt(const QString& s, int& out)
{
    bool ok = false;
    // Base 0 accepts C prefixes: "0x10" gives 16 and "010" gives 8. A failed conversion leaves 0
    // in out.
    out = s.trimmed().toInt(&ok, 0);
    return ok;
}

} // namespace

bool Faults::parse(const std::vector<Fault>& faults, QString& error)
{
    for (const Fault& f : faults) {
        // Splitting an empty string would give one empty item, which would count as an argument;
        // the empty list keeps the count at 0.
        const QStringList args = f.arg.isEmpty() ? QStringList() : f.arg.split(u',');
        FaultRule r;
        r.kind = f.kind;
        bool ok = true;
        int n = 0;
        if (f.kind == QLatin1String("delay")) {
            ok = !args.isEmpty() && args.size() <= 2 && toInt(args[0], r.value);
            // The inner assignment is meant: request is set only when its number converts, and a
            // rule left without one applies to every request.
            if (ok && args.size() == 2 && (ok = toInt(args[1], n)))
                r.request = n;
        } else if (f.kind == QLatin1String("silent") || f.kind == QLatin1String("drop-before") ||
                   f.kind == QLatin1String("drop-inside") || f.kind == QLatin1String("double") ||
                   f.kind == QLatin1String("short") || f.kind == QLatin1String("cut")) {
            ok = args.size() <= 1;
            if (ok && args.size() == 1 && (ok = toInt(args[0], n)))
                r.request = n;
        } else if (f.kind == QLatin1String("split")) {
            ok = args.size() == 1 && toInt(args[0], r.value) && r.value > 0;
        } else if (f.kind == QLatin1String("refuse")) {
            // "222,5,2" refuses the second request 222 with code 5. A written rank must be above
            // 0, because 0 stands for no rank.
            ok = (args.size() == 2 || args.size() == 3) && toInt(args[0], n) &&
                 toInt(args[1], r.value) &&
                 (args.size() == 2 || (toInt(args[2], r.nth) && r.nth > 0));
            r.request = n;
        } else if (f.kind == QLatin1String("notice")) {
            ok = !args.isEmpty() && args.size() <= 2 && toInt(args[0], r.value) && r.value >= -6 &&
                 r.value <= -1;
            if (ok && args.size() == 2)
                ok = toInt(args[1], r.value2);
        } else if (f.kind == QLatin1String("hangup")) {
            ok = args.size() == 1 && toInt(args[0], r.value);
        } else if (f.kind == QLatin1String("no-greeting") ||
                   f.kind == QLatin1String("ftp-refuse")) {
            ok = args.isEmpty();
        } else if (f.kind == QLatin1String("ftp-stall") || f.kind == QLatin1String("ftp-missing") ||
                   f.kind == QLatin1String("ftp-refuse-put")) {
            // NAME or NAME,N: a name that ends in a comma and a number takes
            // that number as the rank of the only transfer it aims at.
            r.name = f.arg;
            const qsizetype virgule = f.arg.lastIndexOf(u',');
            // "a,b,3" gives the name "a,b" and rank 3, while "a,b" stays whole because "b" is no
            // number.
            if (virgule >= 0 && toInt(f.arg.mid(virgule + 1), n)) {
                r.name = f.arg.left(virgule);
                r.nth = n;
                ok = n > 0;
            }
            // A stall without a name stalls every download.
            ok = ok && (!r.name.isEmpty() || (f.kind == QLatin1String("ftp-stall") && r.nth == 0));
        } else {
            error = QStringLiteral("unknown fault: %1").arg(f.kind);
            return false;
        }
        if (!ok) {
            error = QStringLiteral("malformed fault: %1:%2").arg(f.kind, f.arg);
            return false;
        }
        rules_.push_back(r);
    }
    return true;
}

// The pointer aims into rules_, so a later parse can invalidate it by growing the vector.
const FaultRule* Faults::find(const QString& kind, int request) const
{
    for (const FaultRule& r : rules_) {
        if (r.kind == kind && (!r.request || *r.request == request))
            return &r;
    }
    return nullptr;
}

std::vector<FaultRule> Faults::all(const QString& kind) const
{
    std::vector<FaultRule> found;
    for (const FaultRule& r : rules_) {
        if (r.kind == kind)
            found.push_back(r);
    }
    return found;
}

std::optional<int> Faults::refusal(int request)
{
    // A code's counter starts at 0, so its first request has rank 1. It advances even when no rule
    // aims at the code.
    const int rank = ++seen_[request];
    for (const FaultRule& r : rules_) {
        if (r.kind == QLatin1String("refuse") && r.request == request &&
            (r.nth == 0 || r.nth == rank))
            return r.value;
    }
    return std::nullopt;
}

const FaultRule* Faults::find(const QString& kind) const
{
    for (const FaultRule& r : rules_) {
        if (r.kind == kind)
            return &r;
    }
    return nullptr;
}

} // namespace emu
