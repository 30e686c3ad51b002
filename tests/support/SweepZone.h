// The sweep's "zone" check: a time that a report labels with a time zone
// must be that zone's clock.  For each demo task whose report labels its
// times with zones, one demo job of its rows and the UTC time the database
// stores for it (sweep::zoneProbes): the rows of the task's outputs that
// show the job must show that time as the clock of the zone written after
// it (the zone's name as the demo's zone table names it, or "(UTC)").
//
//   const sweep::ZoneNames zones = sweep::zoneNames(database);
//   for (const auto& p : sweep::zoneProbes())
//       ... sweep::zoneProblem(output, p.job, utcOf(p), zones) ...
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Sweep.h"

namespace sweep {

extern const char* const kZone;  // "zone": a time labelled with a zone that is not that zone's clock

struct ZoneProbe {
    long long task;      // a demo task whose report labels times with zones
    long long job;       // a job its rows show
    const char* utcSql;  // the stored UTC time of that job (seconds since 1970), one value
    const char* what;    // what that time is ("start time")
};
const std::vector<ZoneProbe>& zoneProbes();

// The zone labels a report may write after a time, as written (HTML-escaped
// too), each with the name the zone rules know it by: every zone of the
// database's zone table (SchedTimeZone, its TimeZoneName) and "(UTC)".
struct ZoneNames {
    std::map<std::string, std::string> rules;  // label -> rule name
};
ZoneNames zoneNames(const std::string& database);

// In an output (HTML or delimited text), the rows that show job `job` (an
// HTML table row, a text line): "" when one of the times labelled with a
// zone there is `utc` as the clock of its zone; else what is wrong (no row
// shows the job, no time there is labelled with a zone, or each one reads
// another clock).
std::string zoneProblem(const std::string& output, long long job, long long utc, const ZoneNames& zones);
// The same over a task's output files: "" when one of them shows the job's
// time right; else the problem of the first file that shows the job (or,
// when none does, that no file shows it).
std::string zoneProblemInFiles(const std::vector<std::string>& files, long long job, long long utc,
                               const ZoneNames& zones);

// The probes of a sweep as stored (a restricted user may not see a probe's
// job: nothing is checked then): each probe's problem goes to its task.
void checkZones(const std::string& database, Result& result);

}  // namespace sweep
