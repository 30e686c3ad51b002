/*
 * Holds the SQL that seeds a demo database copy with extra rows, as string constants that a test
 * runs singly or joined by all(). Each constant is one or more whole statements ending in a
 * semicolon and a line break, which lets them be run alone or one after another. Event and setting
 * times are subqueries on RptDemoClock, worked out when the SQL runs, so that table must already
 * have its row. Rows refer to each other by plain ids, within a text and across texts, so an id
 * changed in one place must be changed wherever it recurs.
 */
#include "DetailRows.h"

namespace detailrows {

// Event 201 reached the server one second after its source time (t - 703600, then t - 703599).
// Event 202 has 0 as its source time, so only timeServer can place it, 300 seconds after the
// first. Both have paramNum 0, and no EvMsgParam rows go with them.
const char* const kJobEvents =
    "INSERT INTO evMsg (id, timeSource, timeServer, severity, type, paramNum, messageId, jobId_h, jobId_l, clientID,"
    " hiveCellID, userID, subsystemID, client, hiveCell, userName, subsystem, msgEnglish, repeatCount,"
    " lastOccurrence, nextPost, mediaId, driveId, libraryId, maClientId, entityId, entityType) VALUES\n"
    " (201, (SELECT t - 703600 FROM RptDemoClock), (SELECT t - 703599 FROM RptDemoClock), 2, 1, 0, 999999, 0,"
    " 20801, 3, 2, 1, 12, 'clientA', 'mgmtsrv01', 'admin', 'subsysA', 'First event: size < 5 & \"quoted\".',"
    " 0, 0, 0, 0, 0, 0, 0, 0, 0),\n"
    " (202, 0, (SELECT t - 703299 FROM RptDemoClock), 2, 1, 0, 999999, 0,"
    " 20801, 3, 2, 1, 12, 'clientA', 'mgmtsrv01', 'admin', 'subsysB', 'Second event.',"
    " 0, 0, 0, 0, 0, 0, 0, 0, 0);\n";

// seq numbers the articles within one reason, so 7001 has 1 and 2 while 7002 starts again at 1.
// The last path holds ? and &, which shows whether a link is escaped when written into HTML.
const char* const kKnowledgeBaseArticles =
    "INSERT INTO EvKBArticle (reasonId, seq, title, path) VALUES\n"
    " (7001, 1, 'Media agent cannot be reached', 'kb-7001-network'),\n"
    " (7001, 2, 'Firewall ports of the media agent', 'kb-7001-ports'),\n"
    " (7002, 1, 'Index <cache> & \"space\"', 'kb-7002?topic=a&b');\n";

// The agent type is the suffix of the name, after the underscore, and the value is stored as text.
// Each type gets just one of the two settings here: 10 has no update interval of its own and 137
// no chunk size.
const char* const kAgentTypeJobManagerSettings =
    "INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES\n"
    " (20802, 'JMChunkSizeMB_10',        '1024', (SELECT t - 713600 FROM RptDemoClock), 0),\n"
    " (20804, 'JMUpdateIntervalSec_137', '60',   (SELECT t - 713600 FROM RptDemoClock), 0);\n";

// contentType 2 marks the exclusion and the filter, 1 the content itself. returnOrder counts from
// 0 within each subclient. The first two mailboxes fill field1 and field2 in turn, so each field
// is also seen without the other.
const char* const kSubclientContents =
    "INSERT INTO RptJhSubclientContent (subclientId, appTypeId, contentType, returnOrder, content, mountPoint,"
    " capacity, field1, field2, attrType, validFrom, validTo) VALUES\n"
    " (81, 8, 1, 0, '/MB/user one', '', 3, 'Mailbox <A>', '', 0, 0, 0),\n"
    " (81, 8, 1, 1, '/MB/user two', '', 3, '', 'Inbox/2025', 0, 0, 0),\n"
    " (81, 8, 2, 2, '/MB/junk', '', 3, '', 'Inbox/Spam', 0, 0, 0),\n"
    " (82, 6, 1, 0, 'orders/db1', '', 0, 'srv01', '1:1:1:1', 0, 0, 0),\n"
    " (82, 6, 2, 1, 'orders/tmp', '', 0, '', '0:1:1:1', 0, 0, 0);\n";

// The value is the instance, a plus sign and the script: 'B+nightly.rcv' is script nightly.rcv of
// B, and 'D' has no plus at all. The five rows share job and attribute, so id is what tells them
// apart and keeps their order.
const char* const kInstanceScripts =
    "INSERT INTO JMJobOptions (jobId, hiveCellId, attributeId, attributeName, attributeValueInt, attributeValue,"
    " id) VALUES\n"
    " (20811, 2, 104, 'OracleInstanceScript', 1, 'B+nightly.rcv', 20811),\n"
    " (20811, 2, 104, 'OracleInstanceScript', 3, 'A+archive <logs>.rcv', 20812),\n"
    " (20811, 2, 104, 'OracleInstanceScript', 1, 'B+weekly.rcv', 20813),\n"
    " (20811, 2, 104, 'OracleInstanceScript', 1, 'C+', 20814),\n"
    " (20811, 2, 104, 'OracleInstanceScript', 1, 'D', 20815);\n";

// A subclient leads to its policy through RptSubclientPolicy, the policy to its copies by
// archGroupId, and a copy to its extended rules by copyId. Only copies 804, 805, 806 and 810 have
// an extended rule; the others show the basic rule alone. Copy 806 has the rule id of 810 negated,
// -4 against 4.
const char* const kCopyRetention =
    "INSERT INTO RptCopyRule (copyId, archGroupId, copyName, retentionDays, retentionCycles, flags, yearStart,"
    " archiverRetDays, timeZoneType, retentionJobs, calendarName) VALUES\n"
    " (801, 81, 'Infinite days',  -1, 7, 0,    0, -1, 0, 0, 'Standard'),\n"
    " (802, 81, 'Job count 0',    30, 2, 128,  0, 0,  1, 0, 'Standard'),\n"
    " (803, 81, 'Zone kind 5',    14, 1, 0,    0, 10, 5, 0, 'Standard'),\n"
    " (804, 81, 'Every 6 hours',  7,  1, 1,    0, 0,  2, 0, 'Standard'),\n"
    " (805, 81, 'Week and month', 7,  1, 2,    0, 0,  0, 0, 'Standard'),\n"
    " (806, 81, 'Negative rule',  7,  1, 1,    0, 0,  0, 0, 'Standard'),\n"
    " (807, 81, 'Nothing kept',   0,  0, 0,    0, 0,  0, 0, 'Standard'),\n"
    " (810, 80, 'Primary <disk>', 30, 4, 17,   0, 0,  0, 0, 'Fiscal & \"Q\"'),\n"
    " (811, 80, 'Tape copy',      90, 2, 138,  0, -1, 1, 5, 'Standard');\n"
    "INSERT INTO RptCopyExtRule (copyId, seq, extRuleId, extDays, graceDays, weekStart, monthStart, dayStart,"
    " everyXHours) VALUES\n"
    " (804, 1, 262144, 30, 0, 0, 0, '', 6),\n"
    " (805, 1, 12, 0, 0, 3, 15, '', 0),\n"
    " (806, 1, -4, 30, 0, 0, 0, '', 0),\n"
    " (810, 1, 4, 365, 3, 1, 0, '', 0);\n"
    "INSERT INTO RptSubclientPolicy (subclientId, archGroupId) VALUES (80, 80), (81, 81);\n";

// The deletes come first so that rows already stored under these ids give way to the ones below;
// event 105 is left alone. A job id is split in two halves: event 104 has high 1 and low 5, which
// is 1 * 4294967296 + 5 = 4294967301, so a lookup by jobId_l alone would mix it into job 5.
// paramNum must match the number of EvMsgParam rows: 2, 2, 1, 2 and 0.
const char* const kJobFiveEvents =
    "DELETE FROM evMsg WHERE id IN (101, 102, 103, 104, 106);\n"
    "DELETE FROM EvMsgParam WHERE evMsgId IN (101, 102, 103, 104) AND hiveCellId = 2;\n"
    "INSERT INTO evMsg (id, timeSource, timeServer, severity, type, paramNum, messageId, jobId_h, jobId_l, clientID, "
    "hiveCellID, userID, subsystemID, client, hiveCell, userName, subsystem, msgEnglish, repeatCount, lastOccurrence, "
    "nextPost, mediaId, driveId, libraryId, maClientId, entityId, entityType) VALUES\n"
    " (101, (SELECT t - 703600 FROM RptDemoClock), (SELECT t - 703599 FROM RptDemoClock), 2, 1, 2, 318767861, 0, 5, 3, "
    "2, 1, 12, 'fileserver01', 'mgmtsrv01', 'admin', 'JobManager', 'Job started on client [fileserver01] for subclient "
    "[default].', 0, (SELECT t - 703600 FROM RptDemoClock), 0, 0, 0, 0, 0, 0, 0),\n"
    " (102, (SELECT t - 703300 FROM RptDemoClock), (SELECT t - 703299 FROM RptDemoClock), 6, 1, 2, 318767862, 0, 5, 8, "
    "2, 1, 31, 'ma01', 'mgmtsrv01', 'admin', 'MediaManager', 'Failed to connect to media agent [ma01].', 2, (SELECT t "
    "- 703200 FROM RptDemoClock), 0, 0, 0, 1, 8, 0, 0),\n"
    " (103, 0,          (SELECT t - 702700 FROM RptDemoClock), 2, 1, 1, 318767863, 0, 5, 3, 2, 1, 12, 'fileserver01', "
    "'mgmtsrv01', 'admin', 'JobManager', 'Job completed.', 0, 0, 0, 0, 0, 0, 0, 0, 0),\n"
    " (104, (SELECT t - 693600 FROM RptDemoClock), (SELECT t - 693599 FROM RptDemoClock), 2, 1, 2, 318767861, 1, 5, 4, "
    "2, 1, 12, 'sqlprod01', 'mgmtsrv01', 'admin', 'JobManager', 'Job started on client [sqlprod01] for subclient "
    "[default].', 0, 0, 0, 0, 0, 0, 0, 0, 0),\n"
    " (106, (SELECT t - 673600 FROM RptDemoClock), (SELECT t - 673599 FROM RptDemoClock), 2, 1, 0, 999999, 0, 5, 3, 2, "
    "1, 12, 'fileserver01', 'mgmtsrv01', 'admin', 'JobManager', 'Unlisted message.', 0, 0, 0, 0, 0, 0, 0, 0, 0);\n"
    "INSERT INTO EvMsgParam (evMsgId, hiveCellId, paramIdx, value) VALUES\n"
    " (101, 2, 1, 'fileserver01'), (101, 2, 2, 'default'), (102, 2, 1, 'ma01'), (102, 2, 2, '120'), (103, 2, 1, "
    "'15234'), (104, 2, 1, 'sqlprod01'), (104, 2, 2, 'default');\n";

// Numbers sit in attributeValueInt with a NULL text, as StreamCount 4 does, while BackupLevel and
// OverwriteFiles fill both columns. Job 1201 also has a row under hiveCellId 3, so a query by
// jobId alone finds ClientItem 9 beside 3. Ids 1 to 10 stay clear of the 20811 to 20815 used by
// the instance scripts.
const char* const kJobOptionAttributes =
    "INSERT OR REPLACE INTO JMJobOptions (jobId, hiveCellId, attributeId, attributeName, attributeValueInt, "
    "attributeValue, id) VALUES\n"
    " (5,    2, 101, 'BackupLevel',          1, 'Full', 1),\n"
    " (5,    2, 102, 'ExtendedOptions',      0, '<ext compress=\"1\"/>', 2),\n"
    " (5,    2, 103, 'StreamCount',          4, NULL, 3),\n"
    " (5,    2, 104, 'OracleInstanceScript', 0, 'rman_full.rcv', 4),\n"
    " (1201, 2, 201, 'LibraryItem',          1, NULL, 5),\n"
    " (1201, 2, 202, 'ArchGrpCopyItem',      2, NULL, 6),\n"
    " (1201, 2, 203, 'ClientItem',           3, NULL, 7),\n"
    " (1201, 3, 204, 'ClientItem',           9, NULL, 8),\n"
    " (1300, 2, 301, 'RestoreDestination',   0, '/restore/target', 9),\n"
    " (1300, 2, 302, 'OverwriteFiles',       1, 'Yes', 10);\n";

// The values agree with the option attributes of the same jobs: level 1 and 4 streams for job 5,
// library 1 and copy 2 for job 1201. Change both together.
const char* const kJobOptionDocuments =
    "INSERT OR REPLACE INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES\n"
    " (5,    2, '<TMMsg_JobOption><backupOpts backupLevel=\"1\" streamCount=\"4\"/><commonOpts "
    "priority=\"166\"/></TMMsg_JobOption>'),\n"
    " (1201, 2, '<TMMsg_JobOption><adminOpts dataAging=\"1\" libraryId=\"1\" copyId=\"2\"/></TMMsg_JobOption>'),\n"
    " (1300, 2, '');\n";

// The list is kept by hand, so a new constant must be added here too. The deletes in
// kJobFiveEvents name only its own event ids, so events 201 and 202, inserted earlier, survive.
std::string all() {
    // The first operand is made a std::string because two const char pointers cannot be added.
    return std::string(kJobEvents) + kKnowledgeBaseArticles + kAgentTypeJobManagerSettings + kSubclientContents +
           kInstanceScripts + kCopyRetention + kJobFiveEvents + kJobOptionAttributes + kJobOptionDocuments;
}

}  // namespace detailrows
