/*
 * Computes what a calling campaign has done by a given time from its stored settings alone, with
 * no timer and no call log. plan lists the calls in order, callEnds places them on a clock that
 * counts only running time, and addSegments gives the stretches of real time in which that clock
 * advances. schedule goes first, working out when each period begins on its trunk group; evaluate
 * takes those begins and lays the calls over the segments. The result builders then turn its
 * RunState into protocol records.
 */
#include "emulator/CampaignRun.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace emu {
namespace {

constexpr qint64 Minute_Ms = 60'000;
constexpr qint64 Day_Ms = 24 * 60 * Minute_Ms;
constexpr int Minutes_A_Day = 24 * 60;
// Marks an unset hour or minute in a descriptor: an unset hour cancels the whole suspension, an
// unset minute counts as 0.
constexpr int Unset_Time_Part = 255;
constexpr int Max_Retry_Delay = 9999;
// A time not reached by the clock asked.
constexpr qint64 Never = std::numeric_limits<qint64>::max();

// The outcome each repeat flag names, in the record's order: complete,
// partial, DTMF, event 1, busy, no answer, modem, event 2.
constexpr std::array<int, Nb_Repetitions_Descr> Repeated_Outcome = {
    Outcome_Complete, Outcome_Partial,   Outcome_Dtmf,  Outcome_Event_1,
    Outcome_Busy,     Outcome_No_Answer, Outcome_Modem, Outcome_Event_2};

// Out of 100 calls: most heard in full, then the usual failures.
struct Share
{
    int outcome;
    int weight;
};
// The weights add up to 100, matching the roll of 0 to 99 in outcomeOf. Changing one changes past
// results too, because outcomes are drawn again at each evaluation and are not stored.
constexpr std::array<Share, 9> Outcome_Shares = {{{Outcome_Complete, 46},
                                                  {Outcome_No_Answer, 16},
                                                  {Outcome_Busy, 10},
                                                  {Outcome_Partial, 9},
                                                  {Outcome_Dtmf, 5},
                                                  {Outcome_Modem, 4},
                                                  {Outcome_Event_1, 3},
                                                  {Outcome_Event_2, 3},
                                                  {Outcome_Number_Error, 4}}};

// The count of Res_Glob each outcome criterion adds to.
constexpr std::array<int32_t Res_Glob::*, Criterion_Max_Attempts> Criterion_Count = {
    &Res_Glob::Nb_Ecoute_Complete, &Res_Glob::Nb_Ecoute_Incomplete, &Res_Glob::Nb_Code_DTMF,
    &Res_Glob::Nb_Evenement_1,     &Res_Glob::Nb_Evenement_2,       &Res_Glob::Nb_Occupe,
    &Res_Glob::Nb_Non_Reponse,     &Res_Glob::Nb_Modem_Fax,         &Res_Glob::Nb_Anomalie};

// Divides rounding down, where C++ rounds toward zero, so that times before the epoch fall in the
// right day: floorDiv(-1, Day_Ms) is 0 - 1 = -1.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

bool hasSuspension(const CampaignRun& run)
{
    return run.suspendFrom >= 0 && run.suspendTo >= 0 && run.suspendFrom != run.suspendTo;
}

bool inSuspension(const CampaignRun& run, qint64 t)
{
    if (!hasSuspension(run))
        return false;
    // Adding a day before the second remainder keeps the minute in 0 to 1439: 1 ms before the
    // epoch gives -1, then 1439.
    const auto minute =
        static_cast<int>(floorDiv(t, Minute_Ms) % Minutes_A_Day + Minutes_A_Day) % Minutes_A_Day;
    if (run.suspendFrom < run.suspendTo)
        return minute >= run.suspendFrom && minute < run.suspendTo;
    // Past midnight either side is enough: for 22:00 to 06:00 (1320 and 360), 23:30 is 1410 and
    // passes the first test, 05:59 is 359 and passes the second, 06:00 passes neither.
    return minute >= run.suspendFrom || minute < run.suspendTo;
}

// A stretch of real time, from included and to excluded, in which the campaign runs without a
// break.
struct Segment
{
    qint64 from;
    qint64 to;
};

// [from, to) without the daily suspension hours.
void addSegments(const CampaignRun& run, qint64 from, qint64 to, std::vector<Segment>& out)
{
    // Expects from < to: without a suspension the pair goes out unchecked, and both callers test
    // it first.
    if (!hasSuspension(run)) {
        out.push_back({from, to});
        return;
    }
    qint64 cursor = from;
    // The walk starts a day early because a suspension begun the evening before can reach past
    // from. With 22:00 to 06:00 and a range of 05:00 to 23:00, the earlier day's window moves the
    // cursor to 06:00, the next one yields 06:00 to 22:00, and the cursor then passes the end.
    for (qint64 day = floorDiv(from, Day_Ms) - 1; day <= floorDiv(to, Day_Ms) && cursor < to;
         ++day) {
        const qint64 start = day * Day_Ms + run.suspendFrom * Minute_Ms;
        qint64 end = day * Day_Ms + run.suspendTo * Minute_Ms;
        if (run.suspendTo < run.suspendFrom)
            end += Day_Ms;
        if (end <= cursor)
            continue;
        if (start >= to)
            break;
        if (start > cursor)
            out.push_back({cursor, start});
        cursor = std::max(cursor, end);
    }
    if (cursor < to)
        out.push_back({cursor, to});
}

struct PlannedCall
{
    int destination;
    int attempt;
    int outcome;
};

// False for an outcome that has no flag, such as Outcome_Number_Error, so a call ending that way
// is not repeated whatever the flags.
bool repeats(const CampaignRun& run, int outcome)
{
    for (std::size_t i = 0; i < Repeated_Outcome.size(); ++i) {
        if (Repeated_Outcome[i] == outcome && run.repeat[i] != 0)
            return true;
    }
    return false;
}

// Every call the campaign makes, in order: round after round.
std::vector<PlannedCall> plan(const QString& name, const CampaignRun& run)
{
    std::vector<PlannedCall> calls;
    std::vector<int> pending(run.destinations.size());
    for (std::size_t d = 0; d < pending.size(); ++d)
        pending[d] = static_cast<int>(d);
    // Clamped here as well as in runFromDescriptor, because unpackRun takes the stored number as
    // it is.
    const int attempts = std::clamp(run.maxAttempts, 1, Nb_Appels_Desti);
    // Each round calls only those the previous one left to repeat. If only destination 1 of 0, 1,
    // 2 ends on a repeated outcome, the list is 0, 1, 2, then 1 again as attempt 2.
    for (int attempt = 1; attempt <= attempts && !pending.empty(); ++attempt) {
        std::vector<int> again;
        for (const int d : pending) {
            const int outcome = outcomeOf(name, d, attempt);
            calls.push_back({d, attempt, outcome});
            if (repeats(run, outcome))
                again.push_back(d);
        }
        pending = std::move(again);
    }
    return calls;
}

// How long the campaign has run when each call is over: one call after
// the other, 1 / pace seconds each, a destination called again once the
// campaign has run the delay between attempts since its last call.
std::vector<qint64> callEnds(const CampaignRun& run, const std::vector<PlannedCall>& calls,
                             int pace)
{
    // At a pace of 0 or below these zeros are returned; evaluate and schedule check the pace
    // before using them.
    std::vector<qint64> over(calls.size());
    if (pace <= 0)
        return over;
    // The running sum stays unrounded and only each end is rounded up, so the error does not build
    // up: at pace 3 the first two calls end at 334 and 667 ms, not 334 and 668.
    const double length = 1000.0 / pace;
    const double delay = static_cast<double>(run.retryDelay) * Minute_Ms;
    std::vector<double> lastCall(run.destinations.size(), -1);
    double done = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        double& last = lastCall[static_cast<std::size_t>(calls[i].destination)];
        // At pace 1 with a delay of 1 minute and two destinations, a second call to destination 0
        // ends at max(2000, 1000 + 60000) + 1000 = 62000. No other call slips into the wait, so
        // the ends stay in plan order, which evaluate relies on.
        const double start = last < 0 ? done : std::max(done, last + delay);
        done = start + length;
        last = done;
        over[i] = static_cast<qint64>(std::ceil(done));
    }
    return over;
}

// UTC applies no zone or daylight shift to the server's naive clock; another zone would move the
// stamped hours.
QDateTime at(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace

void stampStop(Res_Glob& results, qint64 when)
{
    const QDateTime t = at(when);
    results.Jour = t.date().day();
    results.Mois = t.date().month();
    results.Annee = t.date().year();
    results.Heure = t.time().hour();
    results.Minute = t.time().minute();
}

void stampCall(Appel_Desti& call, qint64 when)
{
    const QDateTime t = at(when);
    call.Jour = static_cast<uint8_t>(t.date().day());
    call.Mois = static_cast<uint8_t>(t.date().month());
    call.Annee = static_cast<uint16_t>(t.date().year());
    call.Heure = static_cast<uint8_t>(t.time().hour());
    call.Minute = static_cast<uint8_t>(t.time().minute());
    call.Seconde = static_cast<uint8_t>(t.time().second());
}

// Hashes the three arguments and lets the remainder by 100 fall into one of the shares. Nothing
// else goes in, so plan gives the same list at every evaluation of an unchanged run.
int outcomeOf(const QString& name, int destination, int attempt)
{
    // FNV-1a over the name, the destination and the attempt.
    uint64_t h = 14695981039346656037ULL;
    const auto mix = [&h](uint8_t byte) {
        h ^= byte;
        h *= 1099511628211ULL;
    };
    for (const char c : name.toUtf8())
        mix(static_cast<uint8_t>(c));
    for (const int v : {destination, attempt}) {
        for (int shift = 0; shift < 32; shift += 8)
            mix(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    int roll = static_cast<int>(h % 100);
    // A roll of 50 is not below 46 and becomes 4, which is below the next weight, 16: no answer.
    for (const Share& s : Outcome_Shares) {
        if (roll < s.weight)
            return s.outcome;
        roll -= s.weight;
    }
    return Outcome_Complete;
}

// The number returned also indexes Criterion_Count and the ticked criteria, so all three must keep
// one order.
int criterionOf(int outcome)
{
    switch (outcome) {
    case Outcome_Complete:
        return 0;
    case Outcome_Partial:
        return 1;
    case Outcome_Dtmf:
        return 2;
    case Outcome_Event_1:
        return 3;
    case Outcome_Event_2:
        return 4;
    case Outcome_Busy:
        return 5;
    case Outcome_No_Answer:
        return 6;
    case Outcome_Modem:
        return 7;
    default:
        return 8;
    }
}

bool meetsCriteria(const Desti& destination, int maxAttempts, const RelaunchCriteria& ticked)
{
    const int calls = std::min<int>(destination.Nb_Appels, Nb_Appels_Desti);
    if (calls == 0)
        return ticked[Criterion_Not_Called];
    const Appel_Desti& last = destination.Appels[calls - 1];
    // Only the last call counts. With maxAttempts 3, a destination whose third call was busy
    // matches if either the busy or the maximum criterion is ticked.
    return ticked[static_cast<std::size_t>(criterionOf(last.Resultat))] ||
           (ticked[Criterion_Max_Attempts] &&
            last.Rang >= std::clamp(maxAttempts, 1, Nb_Appels_Desti));
}

CampaignRun runFromDescriptor(const Descr& descr)
{
    CampaignRun run;
    run.trunkGroup = descr.Faisceau;
    run.maxAttempts = std::clamp(descr.Nb_Max_Tentatives, 1, Nb_Appels_Desti);
    run.retryDelay = std::clamp(descr.Delai_Entre_Tentatives, 0, Max_Retry_Delay);
    std::copy(std::begin(descr.Repetition), std::end(descr.Repetition), run.repeat.begin());
    // Gives minutes since midnight, 22:30 being 1350, or -1 for a time out of range, which
    // hasSuspension reads as no suspension.
    const auto minuteOf = [](int32_t hour, int32_t minute) {
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
            return -1;
        return hour * 60 + minute;
    };
    if (descr.Heure_Debut_Suspension != Unset_Time_Part &&
        descr.Heure_Fin_Suspension != Unset_Time_Part) {
        run.suspendFrom = minuteOf(
            descr.Heure_Debut_Suspension,
            descr.Minute_Debut_Suspension == Unset_Time_Part ? 0 : descr.Minute_Debut_Suspension);
        run.suspendTo = minuteOf(
            descr.Heure_Fin_Suspension,
            descr.Minute_Fin_Suspension == Unset_Time_Part ? 0 : descr.Minute_Fin_Suspension);
    }
    run.label = conv_byte_string(descr.Libelle_Desc, Largeur_Libelle_Descr);
    return run;
}

QByteArray packRun(const CampaignRun& run)
{
    QJsonArray repeat;
    for (const uint8_t r : run.repeat)
        repeat.append(r);
    QJsonArray periods;
    for (const RunPeriod& p : run.periods) {
        // JSON numbers are doubles, which hold whole milliseconds exactly up to 2^53. An open
        // period has no "a", a seed's no "demande".
        QJsonObject o{{"de", static_cast<double>(p.from)}};
        if (p.to)
            o.insert("a", static_cast<double>(*p.to));
        if (p.asked)
            o.insert("demande", static_cast<double>(*p.asked));
        periods.append(o);
    }
    QByteArray destinations(static_cast<qsizetype>(run.destinations.size() * sizeof(Liste2)),
                            Qt::Uninitialized);
    // The records are copied as raw memory, so the layout of Liste2 is part of the stored format:
    // changing it makes older bytes unreadable or misread.
    if (!run.destinations.empty())
        std::memcpy(destinations.data(), run.destinations.data(),
                    static_cast<std::size_t>(destinations.size()));
    const QJsonObject o{{"faisceau", run.trunkGroup},
                        {"tentatives", run.maxAttempts},
                        {"delai", run.retryDelay},
                        {"repetition", repeat},
                        {"suspension", QJsonArray{run.suspendFrom, run.suspendTo}},
                        {"libelle", run.label},
                        {"periodes", periods},
                        {"destinataires", QString::fromLatin1(destinations.toBase64())}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Refuses the whole run rather than returning part of it when its structure is wrong. A missing
// plain number such as the trunk group does not count as damage and reads as 0.
std::optional<CampaignRun> unpackRun(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    CampaignRun run;
    run.trunkGroup = o.value("faisceau").toInt();
    run.maxAttempts = o.value("tentatives").toInt();
    run.retryDelay = std::clamp(o.value("delai").toInt(), 0, Max_Retry_Delay);
    const QJsonArray repeat = o.value("repetition").toArray();
    const QJsonArray suspension = o.value("suspension").toArray();
    // Checked before the elements are read, so that repeat.at(i) stays in range and both
    // suspension ends exist.
    if (repeat.size() != Nb_Repetitions_Descr || suspension.size() != 2)
        return std::nullopt;
    for (int i = 0; i < Nb_Repetitions_Descr; ++i)
        run.repeat[static_cast<std::size_t>(i)] = static_cast<uint8_t>(repeat.at(i).toInt());
    run.suspendFrom = suspension.at(0).toInt(-1);
    run.suspendTo = suspension.at(1).toInt(-1);
    run.label = o.value("libelle").toString();
    for (const QJsonValue v : o.value("periodes").toArray()) {
        const QJsonObject p = v.toObject();
        if (!p.value("de").isDouble())
            return std::nullopt;
        RunPeriod period;
        period.from = static_cast<qint64>(p.value("de").toDouble());
        if (p.contains("a"))
            period.to = static_cast<qint64>(p.value("a").toDouble());
        // Without a request time the period counts as a seed's and does not wait for its trunk
        // group.
        if (p.value("demande").isDouble())
            period.asked = static_cast<qint64>(p.value("demande").toDouble());
        // A store of older runs named the campaign a period waited for.
        else if (!p.value("apres").toString().isEmpty())
            period.asked = period.from;
        run.periods.push_back(period);
    }
    const QByteArray destinations =
        QByteArray::fromBase64(o.value("destinataires").toString().toLatin1());
    // Needed before the resize: the division there rounds down, while the copy takes every byte.
    if (destinations.size() % static_cast<qsizetype>(sizeof(Liste2)) != 0)
        return std::nullopt;
    run.destinations.resize(static_cast<std::size_t>(destinations.size()) / sizeof(Liste2));
    if (!run.destinations.empty())
        std::memcpy(run.destinations.data(), destinations.constData(),
                    static_cast<std::size_t>(destinations.size()));
    return run;
}

// Replays the plan up to now in one pass over the running segments, then derives the state from
// what is left. begins should come from schedule for the same now and pace, so that both agree on
// when the campaign finished.
RunState evaluate(const QString& name, const CampaignRun& run, qint64 now, int pace,
                  const Begins& begins)
{
    RunState state;
    const std::vector<PlannedCall> calls = plan(name, run);
    state.planned = static_cast<int>(calls.size());

    std::vector<Segment> segments;
    for (std::size_t i = 0; i < run.periods.size(); ++i) {
        const qint64 end = std::min(run.periods[i].to.value_or(now), now);
        if (i < begins.size() && begins[i] && *begins[i] < end)
            addSegments(run, *begins[i], end, segments);
    }

    const std::vector<qint64> over = callEnds(run, calls, pace);
    qint64 ran = 0;
    std::size_t next = 0;
    for (const Segment& s : segments) {
        if (pace <= 0)
            break;
        const qint64 length = s.to - s.from;
        // At pace 1 with segments 0 to 1500 and 5000 onward, the first call ends at 1000. The
        // second needs 2000 ms of running, of which 1500 are used up, so it ends at 5000 + 500 =
        // 5500. A call ending exactly with a segment belongs to it.
        while (next < calls.size() && over[next] <= ran + length) {
            const PlannedCall& c = calls[next];
            state.calls.push_back(
                {c.destination, c.attempt, c.outcome, s.from + (over[next] - ran)});
            ++next;
        }
        ran += length;
    }

    // A campaign with no calls has no last call to date its end, so it finishes when it first
    // begins.
    const auto firstBegin = [&]() -> std::optional<qint64> {
        for (const std::optional<qint64>& b : begins) {
            if (b && *b <= now)
                return b;
        }
        return std::nullopt;
    };
    // Tested first, so a campaign that made its last call reads as finished even if it was stopped
    // later. An empty plan that has not begun gives no finish and falls through.
    if (next == calls.size()) {
        const std::optional<qint64> finish =
            calls.empty() ? firstBegin() : std::optional(state.calls.back().when);
        if (finish) {
            state.state = Campaign_Finished;
            state.stopped = finish;
            return state;
        }
    }
    if (run.periods.empty())
        return state;
    const RunPeriod& last = run.periods.back();
    const std::optional<qint64> lastBegin =
        begins.size() == run.periods.size() ? begins.back() : std::nullopt;
    // A stop counts even if the period never got its turn.
    if (last.to && *last.to <= now) {
        state.state = Campaign_Stopped;
        state.stopped = last.to;
    } else if (!lastBegin || *lastBegin > now) {
        state.state = Campaign_Deferred;
    } else {
        state.state = inSuspension(run, now) ? Campaign_Suspended : Campaign_Running;
    }
    return state;
}

// Each begin depends on when the periods before it let go of the trunk group, so a group is
// settled in one pass in waiting order, carrying free forward.
std::map<QString, Begins> schedule(const std::map<QString, CampaignRun>& runs,
                                   const std::set<int>& heldForGood, qint64 now, int pace)
{
    std::map<QString, Begins> begins;
    // How long each campaign has run so far and must run in all, in
    // milliseconds of running.
    struct Progress
    {
        qint64 ran{0};
        qint64 total{0};
        bool finished{false};
    };
    // Kept per campaign, not per period, so that a resumed period goes on from the running time
    // the earlier ones used.
    std::map<QString, Progress> progress;
    struct Want
    {
        // When it came to want its trunk group.
        qint64 since;
        qint64 asked;
        qint64 from;
        QString name;
        std::size_t period;
    };
    std::map<int, std::vector<Want>> groups;
    for (const auto& [name, run] : runs) {
        begins[name].assign(run.periods.size(), std::nullopt);
        const std::vector<PlannedCall> calls = plan(name, run);
        Progress& p = progress[name];
        // The end of the last call is all the running the campaign needs; with no pace it never
        // gets there, and with no calls the total stays 0.
        if (!calls.empty())
            p.total = pace > 0 ? callEnds(run, calls, pace).back() : Never;
        for (std::size_t i = 0; i < run.periods.size(); ++i) {
            const RunPeriod& period = run.periods[i];
            const qint64 asked = period.asked.value_or(period.from);
            groups[run.trunkGroup].push_back(
                {std::max(period.from, asked), asked, period.from, name, i});
        }
    }
    for (auto& [group, wants] : groups) {
        // Name and period number break the last ties, so the order is the same at every
        // evaluation.
        std::sort(wants.begin(), wants.end(), [](const Want& a, const Want& b) {
            return std::tie(a.since, a.asked, a.from, a.name, a.period) <
                   std::tie(b.since, b.asked, b.from, b.name, b.period);
        });
        // When the trunk group is free again; Never when not by now.
        qint64 free = heldForGood.contains(group) ? Never : std::numeric_limits<qint64>::min();
        for (const Want& w : wants) {
            const CampaignRun& run = runs.at(w.name);
            const RunPeriod& period = run.periods[w.period];
            Progress& p = progress[w.name];
            // A launched or resumed period calls from the latest of its
            // start, its request and the trunk group free; a seed's runs from
            // its start, whatever else runs.
            const qint64 begin = period.asked ? std::max(w.since, free) : period.from;
            // A finished campaign needs no more periods, and a period stopped before its turn
            // never held the group; both leave free as it was.
            if (p.finished || begin == Never || (period.to && *period.to <= begin))
                continue;
            // This lies after now when the start is still ahead, so evaluate compares it with now.
            begins[w.name][w.period] = begin;
            // It holds the trunk group until it is stopped or finished.
            qint64 end = period.to && *period.to <= now ? *period.to : Never;
            // With no calls to make, it finishes at once and hands the group on at the same
            // moment.
            if (p.total == 0) {
                end = begin;
                p.finished = true;
            } else if (begin < now) {
                std::vector<Segment> segments;
                addSegments(run, begin, std::min(period.to.value_or(now), now), segments);
                for (const Segment& s : segments) {
                    // With 10 s in total and 4 s already run, a segment of 8 s is enough: the
                    // campaign ends 6 s into it. The <= matches the one in evaluate, so both see
                    // the same finish.
                    if (p.total - p.ran <= s.to - s.from) {
                        end = s.from + (p.total - p.ran);
                        p.ran = p.total;
                        p.finished = true;
                        break;
                    }
                    p.ran += s.to - s.from;
                }
            }
            // A seed's period does not wait and may end before an earlier holder does; taking the
            // later end keeps the group from coming free too soon.
            free = std::max(free, end);
        }
    }
    return begins;
}

Res_Glob globalResults(const CampaignRun& run, const RunState& state)
{
    Res_Glob r{};
    r.Faisceau = run.trunkGroup;
    r.Nb_Destinataires = static_cast<int32_t>(run.destinations.size());
    conv_string_byte(run.label, sizeof r.Libelle, r.Libelle);
    r.Etat = state.state;
    // Stays -1 while the campaign has neither stopped nor finished.
    r.Jour = -1;
    if (state.stopped)
        stampStop(r, *state.stopped);
    r.Nb_Appels = static_cast<int32_t>(state.calls.size());
    std::vector<int> attempts(run.destinations.size(), 0);
    std::vector<int> last(run.destinations.size(), 0);
    // Calls come in the order made, so the last write for a destination is its latest attempt.
    for (const CallMade& c : state.calls) {
        attempts[static_cast<std::size_t>(c.destination)] = c.attempt;
        last[static_cast<std::size_t>(c.destination)] = c.outcome;
    }
    const int maxAttempts = std::clamp(run.maxAttempts, 1, Nb_Appels_Desti);
    for (std::size_t d = 0; d < attempts.size(); ++d) {
        if (attempts[d] == 0) {
            ++r.Nb_Non_Appeles;
            continue;
        }
        // With a maximum of 3 and busy repeated, busy at attempt 2 adds to neither count; busy at
        // attempt 3 adds to both.
        if (!repeats(run, last[d]) || attempts[d] >= maxAttempts)
            ++r.Nb_Termines;
        if (attempts[d] >= maxAttempts)
            ++r.Nb_Max_Tentatives;
        ++(r.*Criterion_Count[static_cast<std::size_t>(criterionOf(last[d]))]);
    }
    return r;
}

std::vector<Desti> destinationResults(const CampaignRun& run, const RunState& state)
{
    std::vector<Desti> all(run.destinations.size());
    for (std::size_t d = 0; d < all.size(); ++d) {
        all[d].Destinataire = run.destinations[d];
        all[d].Etat = Destination_Not_Called;
    }
    for (const CallMade& c : state.calls) {
        Desti& desti = all[static_cast<std::size_t>(c.destination)];
        if (desti.Nb_Appels >= Nb_Appels_Desti)
            continue;
        Appel_Desti& call = desti.Appels[desti.Nb_Appels++];
        stampCall(call, c.when);
        call.Rang = c.attempt;
        call.Resultat = static_cast<uint8_t>(c.outcome);
        // The reverse of the Nb_Termines test in globalResults, so the two records agree on who is
        // still in progress. Etat is rewritten at each call and the last one stands.
        const bool more =
            repeats(run, c.outcome) && c.attempt < std::clamp(run.maxAttempts, 1, Nb_Appels_Desti);
        desti.Etat = more                                ? Destination_In_Progress
                     : c.outcome == Outcome_Number_Error ? Destination_Number_Error
                                                         : Destination_Done;
    }
    return all;
}

} // namespace emu
