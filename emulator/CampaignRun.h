#pragma once

// How a launched campaign runs: its calls follow the server's clock and are
// computed when asked, nothing ticks. The campaign calls at a steady pace
// (calls a second) while it runs, never inside its daily suspension hours;
// each destination is called in rounds: every destination once, then again
// those whose last outcome the descriptor's repeat flags name, up to the
// maximum attempts, each attempt once the campaign has run the delay
// between attempts since the one before. The outcome of a call comes from a generator seeded by
// the campaign's name, the destination and the attempt, so that the same
// campaign at the same time always reads the same.
//
// A campaign runs in periods: one from its start, a new one at each resume.
// A trunk group runs one campaign at a time: a launched or resumed period
// waits its turn there, behind every period that came to want the trunk
// group before it, and begins once the one before is finished or stopped.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <QByteArray>
#include <QString>

#include "protocol/Campagne.h"

namespace emu {

// Campaign states.
constexpr int Campaign_None = 0;
constexpr int Campaign_Deferred = 1;
constexpr int Campaign_Running = 2;
constexpr int Campaign_Stopped = 3;
constexpr int Campaign_Finished = 4;
constexpr int Campaign_Suspended = 5;

// Destination states.
constexpr int Destination_Not_Called = 1;
constexpr int Destination_In_Progress = 2;
constexpr int Destination_Done = 3;
constexpr int Destination_Number_Error = 4;

// Call outcomes the generator gives.
constexpr int Outcome_No_Answer = 2;
constexpr int Outcome_Busy = 3;
constexpr int Outcome_Partial = 4;
constexpr int Outcome_Complete = 5;
constexpr int Outcome_Modem = 6;
constexpr int Outcome_Event_1 = 7;
constexpr int Outcome_Event_2 = 8;
constexpr int Outcome_Dtmf = 9;
constexpr int Outcome_Number_Error = 11;

// What a relaunch calls again, by request 241's data bytes: a destination
// whose last call ended under one of the first nine (heard in full, in part,
// DTMF code, event 1, event 2, busy, no answer, modem or fax, any other
// outcome), one called its maximum attempts, one never called.
constexpr int Relaunch_Criteria = 11;
constexpr int Criterion_Max_Attempts = 9;
constexpr int Criterion_Not_Called = 10;
using RelaunchCriteria = std::array<bool, Relaunch_Criteria>;

// The criterion, 0 to 8, a call's outcome falls under.
int criterionOf(int outcome);
// Whether a destination's calls fall under one of the criteria ticked; it
// is at its maximum once its last call was attempt `maxAttempts`.
bool meetsCriteria(const Desti& destination, int maxAttempts, const RelaunchCriteria& ticked);

// Times are milliseconds since the epoch of the server's naive clock.
struct RunPeriod
{
    qint64 from{0};
    // Stopped then; none while it runs.
    std::optional<qint64> to;
    // When the request that made it came (a launch, a resume): the period
    // waits its turn for its trunk group from the later of that and its
    // start, and calls from the latest of the two and the moment its trunk
    // group is free. None for a period a seed gave, which runs from its
    // start.
    std::optional<qint64> asked;
};

struct CampaignRun
{
    int trunkGroup{1};
    int maxAttempts{1};
    // Minutes a destination waits, the campaign running, before it is
    // called again.
    int retryDelay{0};
    // The descriptor's repeat flags, in its record's order.
    std::array<uint8_t, Nb_Repetitions_Descr> repeat{};
    // Daily suspension, minutes of the day; none when either is -1 or both
    // are equal. An end before the start runs past midnight.
    int suspendFrom{-1};
    int suspendTo{-1};
    QString label;
    std::vector<RunPeriod> periods;
    std::vector<Liste2> destinations;
};

// The run as the store keeps it, and back; nothing for damaged bytes.
QByteArray packRun(const CampaignRun& run);
std::optional<CampaignRun> unpackRun(const QByteArray& bytes);

// A run from a descriptor: its trunk group, attempts, repeat flags and
// suspension hours, its label; no period, no destination.
CampaignRun runFromDescriptor(const Descr& descr);

// The outcome of `attempt` (from 1) to destination `destination` (from 0).
int outcomeOf(const QString& name, int destination, int attempt);

struct CallMade
{
    int destination{0};
    int attempt{0};
    int outcome{0};
    qint64 when{0};
};

struct RunState
{
    int state{Campaign_None};
    // When it stopped or finished.
    std::optional<qint64> stopped;
    // The calls made so far, in the order made.
    std::vector<CallMade> calls;
    // Calls it makes in all.
    int planned{0};
};

// When each period of a campaign begins; nothing for one that has not
// begun by the time asked, or never will.
using Begins = std::vector<std::optional<qint64>>;

// When each period of each campaign (by name) begins at `now`, calling
// `pace` times a second: trunk group by trunk group, the periods taken in
// the order they came to want it, each waiting until the one before is
// stopped or finished. On a trunk group of `heldForGood` (a campaign given
// whole holds it) no launched or resumed period begins.
std::map<QString, Begins> schedule(const std::map<QString, CampaignRun>& runs,
                                   const std::set<int>& heldForGood, qint64 now, int pace);

// The campaign `name` at `now`, calling `pace` times a second, its periods
// beginning as `begins` says.
RunState evaluate(const QString& name, const CampaignRun& run, qint64 now, int pace,
                  const Begins& begins);

// The date and time a campaign stopped, a call was made.
void stampStop(Res_Glob& results, qint64 when);
void stampCall(Appel_Desti& call, qint64 when);

// The global results at `now` under the campaign's label.
Res_Glob globalResults(const CampaignRun& run, const RunState& state);
// The results of each destination at `now`.
std::vector<Desti> destinationResults(const CampaignRun& run, const RunState& state);

} // namespace emu
