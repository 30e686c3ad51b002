// Rows that the tests of job detail texts and of the record queries add to
// their own copies of the demo database.  They state facts of no entity of
// the demo domain (there is no job 5, 1201, 1300, 4294967301, 20801 or
// 20811, no subclient 80, 81 or 82, no storage policy 80 or 81, no job that
// failed for reason 7001 or 7002, and no subclient of agent type 10 or 137),
// so no demo report shows them.  Each text may be added again: a row it
// adds once more replaces its first copy.  The detail-text fixtures add all
// of them; a report test that shows one of these texts adds the rows it
// reads:
//
//   ReportJobRunner runner;
//   execSqlite(runner.databasePath(), detailrows::kJobEvents);
//
// The ids are those the tests name; the times count back from the demo's
// clock (RptDemoClock).
#pragma once

#include <string>

namespace detailrows {

// Events 201 (with a source time) and 202 (without one) of job 20801, of the
// client "clientA"; the first one's text holds mark-up characters.
extern const char* const kJobEvents;

// Knowledge-base articles of failure reasons 7001 (two) and 7002 (one, with
// mark-up characters in its title and path).
extern const char* const kKnowledgeBaseArticles;

// The job-manager settings of agent types 10 (chunk size 1024 MB) and 137
// (update interval 60 s), beside the management server's own for every
// other agent type (4096 MB and 900 s).
extern const char* const kAgentTypeJobManagerSettings;

// The contents of subclients 81 (agent type 8: two mailboxes and an
// exclusion) and 82 (agent type 6: a database and a filter).
extern const char* const kSubclientContents;

// The instance scripts job 20811 ran: B, A, B, C with an empty script, D
// without one.
extern const char* const kInstanceScripts;

// Retention rules of the copies of storage policies 80 and 81: copies
// 801-807 of policy 81 each show one rule; policy 80 (subclient 80) has copy
// 810 (a weekly extended rule with grace days) and copy 811.
extern const char* const kCopyRetention;

// Events 101-104 and 106 of job 5 (four: started, a media agent it could not
// reach, completed without a source time, and one whose message has no
// catalogue text) and event 104 of job 4294967301 (2^32 + 5: the same low
// half), with their arguments.
extern const char* const kJobFiveEvents;

// Option attributes of job 5 (a backup's: level, extended options, streams,
// an instance script), of data aging job 1201 (a library, a copy and a
// client in this domain, a client in domain 3) and of restore job 1300 (a
// destination and an overwrite choice).
extern const char* const kJobOptionAttributes;

// Option documents of job 5 (a backup's options, without a report option),
// of job 1201 (data aging) and of job 1300 (an empty document).
extern const char* const kJobOptionDocuments;

// All of the above.
std::string all();

}  // namespace detailrows
