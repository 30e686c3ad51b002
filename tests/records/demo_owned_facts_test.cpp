// The demo database states each fact once: one table owns it and every other
// table that shows it is derived from the owner when the database is built
// (demo/README.md, "Who owns each fact").  Each rule lists the rows that
// contradict their owner; an empty list is the only right answer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <ctime>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Db/Proc/RptGetMediaForRecovery.h"
#include "DemoDatabaseFixture.h"
#include "DemoInstallation.h"
#include "SqliteExec.h"
#include "Sweep.h"

namespace {

// A rule is checked by running its query. The query gathers the rows that contradict the owner
// with group_concat, so one run names all offenders in a single text. group_concat over no rows
// gives NULL, and that NULL is the passing answer. A rule therefore selects what is wrong, not
// what is right: turning a condition round by mistake would list the rows that agree.
struct Rule {
    // Printed behind a failed comparison, so it states the rule as it holds in the demo domain;
    // the ids that break it come from the query. It also explains codes the SQL uses bare: status
    // 1 is completed, 14 completed with warnings, 3 completed with errors, and the three together
    // count as completed. Operation type 31 is an auxiliary copy, bit 1 of a data path's flags
    // marks the default path, and media type 10001 is a disk or cloud volume.
    const char* what;
    // Has to yield one row with one column, as the test reads a single value. A rule that checks
    // several tables gives each its own SELECT with a prefix such as 'pool ' or 'drive ', joins
    // them with UNION ALL and gathers the whole under one outer group_concat, so the text tells
    // which check failed. Rules that compare a stored count with the history print both numbers.
    // The average mounts are fractions, one tape held for 30 minutes of the last hour adds 1800 /
    // 3600 = 0.5, and are compared with a tolerance of 1e-9.
    const char* offenders;  // one text listing the rows that break the rule, NULL when none
};

// The jobs that went through each media agent up to the demo's clock, one
// row per media agent and job, a job that has not ended running up to the
// clock: the backups it wrote (RptJhBkpJob.mediaAgentId), the auxiliary
// copies that wrote through it (RptJhAdminJob operation 31) and the
// restores that read a medium it holds (the job history's media).
#define MEDIA_AGENT_JOBS                                                                                        \
    "(SELECT j.mediaAgentId AS clientId, 'backup' AS kind, b.jobId, b.hiveCellId, b.servStartDate AS startTime," \
    "        CASE WHEN b.servEndDate = 0 THEN c.t ELSE min(b.servEndDate, c.t) END AS endTime"                   \
    "   FROM JMBkpStats b JOIN RptJhBkpJob j ON j.jobId = b.jobId AND j.hiveCellId = b.hiveCellId, RptDemoClock c" \
    "  WHERE b.servStartDate < c.t"                                                                              \
    " UNION ALL SELECT x.mediaAgentId, 'auxcopy', x.jobId, x.hiveCellId, x.startTime,"                         \
    "        CASE WHEN x.endTime = 0 THEN c.t ELSE min(x.endTime, c.t) END"                                      \
    "   FROM RptJhAdminJob x, RptDemoClock c WHERE x.opType = 31 AND x.startTime < c.t"                          \
    " UNION SELECT h.mediaAgentId, 'restore', r.jobId, r.hiveCellId, r.startTime,"                              \
    "        CASE WHEN r.endTime = 0 THEN c.t ELSE min(r.endTime, c.t) END"                                      \
    "   FROM RptJhRestoreJob r JOIN RptJhMedia h ON h.barcode <> '' AND instr(', ' || r.mediaList || ',', ', ' || h.barcode || ',') > 0," \
    "        RptDemoClock c WHERE r.startTime < c.t)"

// The removable media each job of the history mounted: a backup its media on
// its policy's default copy, an auxiliary copy the media of its copy holding
// the jobs it copied, a restore the media of its list (with the media agent
// that holds each; the others mount through the job's own).  A disk or cloud
// volume is never mounted.
#define MEDIA_MOUNTS                                                                                            \
    "(SELECT v.* FROM (SELECT 'backup' AS kind, m.jobId, m.hiveCellId, m.mediaId, NULL AS clientId,"           \
    "               b.servStartDate AS startTime"                                                               \
    "          FROM RptJhJobMedia m"                                                                            \
    "          JOIN JMBkpStats b ON b.jobId = m.jobId AND b.hiveCellId = m.hiveCellId"                         \
    "          JOIN archGroup ag ON ag.id = b.dataArchGrpId AND ag.defaultCopy = m.copyId"                      \
    "        UNION SELECT 'auxcopy', x.jobId, x.hiveCellId, m.mediaId, NULL, x.startTime FROM RptJhAdminJob x"  \
    "          JOIN RptJcJobCopy k ON k.copyId = x.agcId"                                                       \
    "                             AND ((x.endTime = 0 AND k.dataState = 102)"                                   \
    "                                  OR (x.endTime <> 0 AND k.copyTime = x.endTime))"                         \
    "          JOIN RptJhJobMedia m ON m.jobId = k.jobId AND m.hiveCellId = k.hiveCellId AND m.copyId = k.copyId" \
    "         WHERE x.opType = 31"                                                                              \
    "        UNION SELECT 'restore', r.jobId, r.hiveCellId, h.id, h.mediaAgentId, r.startTime"                 \
    "          FROM RptJhRestoreJob r JOIN RptJhMedia h"                                                        \
    "            ON h.barcode <> '' AND instr(', ' || r.mediaList || ',', ', ' || h.barcode || ',') > 0) v"                          \
    "   JOIN MMMedia mm ON mm.MediaId = v.mediaId WHERE mm.MediaTypeId <> 10001)"

// Every backup, restore and auxiliary copy of the history with its run: its
// start and its end (the demo's clock while it runs).
#define JOB_RUNS                                                                                                \
    "(SELECT jobId, servStartDate AS startTime,"                                                                \
    "        CASE WHEN servEndDate = 0 THEN (SELECT t FROM RptDemoClock) ELSE servEndDate END AS endTime"      \
    "   FROM JMBkpStats"                                                                                        \
    " UNION ALL SELECT jobId, startTime, CASE WHEN endTime = 0 THEN (SELECT t FROM RptDemoClock) ELSE endTime END" \
    "   FROM RptJhRestoreJob"                                                                                   \
    " UNION ALL SELECT jobId, startTime, CASE WHEN endTime = 0 THEN (SELECT t FROM RptDemoClock) ELSE endTime END" \
    "   FROM RptJhAdminJob WHERE opType = 31)"

// Many rules share habits that a new one needs. IS NOT in place of <> counts a NULL, such as a
// missing owner from a LEFT JOIN, as a difference; <> would give NULL and let the row pass. A bar
// code is looked for with separators around both sides, so ', TP1,' is not found in ', TP10,'.
// Empty bar codes are excluded because an empty code would match an empty list. Now is
// RptDemoClock.t, not the machine's time, and an end time of 0 means still running. Jobs are
// joined by jobId and hiveCellId where both tables have them.
const Rule kRules[] = {
    {"one job id is one job: no id names jobs of two kinds",
     "SELECT group_concat(jobId || ' ' || kinds, '; ') FROM ("
     "  SELECT jobId, group_concat(kind, '/') AS kinds FROM ("
     "    SELECT DISTINCT jobId, 'backup' AS kind FROM JMBkpStats"
     "    UNION SELECT jobId, 'restore' FROM RptJhRestoreJob"
     "    UNION SELECT jobId, 'administrative' FROM RptJhAdminJob"
     "    UNION SELECT jobId, 'administrative' FROM RptAhAdminJob"
     "    UNION SELECT jobId, 'request' FROM RptAdminReqJob"
     "    UNION SELECT jobId, 'older backup' FROM RptJhJobMedia WHERE jobId NOT IN (SELECT jobId FROM JMBkpStats)"
     "    UNION SELECT jobId, 'older backup' FROM RptMdReconOrphanJob"
     "    UNION SELECT adminJobId, 'reconciliation' FROM RptMdReconOrphanJob"
     "    UNION SELECT adminJobId, 'reconciliation' FROM RptMdReconVolume)"
     "  GROUP BY jobId HAVING count(*) > 1)"},
    {"a reconciliation's orphan job is a subclient's (its client and agent) on a copy of that subclient's storage "
     "policy, whose default data path writes to the job's library through a media agent the library names",
     "SELECT group_concat(o.jobId, ', ') FROM RptMdReconOrphanJob o"
     " WHERE NOT EXISTS (SELECT 1 FROM APP_Application a JOIN archGroupCopy cp ON cp.archGroupId = a.dataArchGrpId"
     "                    WHERE a.clientId = o.clientId AND a.appTypeId = o.appTypeId AND cp.id = o.copyId)"
     "    OR NOT EXISTS (SELECT 1 FROM RptSpDataPath d JOIN APP_Client m ON m.id = d.mediaAgentId"
     "                     JOIN RptMdLibrary l ON l.libraryId = d.libraryId"
     "                    WHERE d.copyId = o.copyId AND (d.flags & 1) <> 0 AND d.libraryId = o.libraryId"
     "                      AND ',' || replace(l.maNames, ' ', '') || ',' LIKE '%,' || m.name || ',%')"},
    {"a movement by a job is by a backup of the history written to the medium it moves",
     "SELECT group_concat(v.actionId || ' job ' || v.jobId, ', ') FROM RptTmMovement v"
     " WHERE v.jobId <> 0 AND NOT EXISTS (SELECT 1 FROM RptJhJobMedia jm JOIN JMBkpStats b ON b.jobId = jm.jobId"
     "                                     WHERE jm.jobId = v.jobId AND jm.mediaId = v.mediaId)"},
    {"a medium that holds no job of the history was last written before the history's first job",
     "SELECT group_concat(v.volumeId, ', ') FROM RptMdVolume v"
     " WHERE v.lastBackupTime >= (SELECT min(servStartDate) FROM JMBkpStats WHERE servStartDate > 0)"
     "   AND NOT EXISTS (SELECT 1 FROM RptJhJobMedia jm"
     "                     JOIN JMBkpStats b ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId"
     "                    WHERE jm.mediaId = v.mediaId)"},
    {"an auxiliary copy job is a job of the job history that copies into a secondary copy of its policy (one that "
     "takes its data from a source copy) and names that copy's default data path",
     "SELECT group_concat(jobId, ', ') FROM ("
     "  SELECT j.jobId FROM RptJhAdminJob j"
     "    LEFT JOIN archGroupCopy c ON c.id = j.agcId AND c.archGroupId = j.agId"
     "    LEFT JOIN archGroup g ON g.id = c.archGroupId"
     "   WHERE j.opType = 31 AND (c.id IS NULL OR g.defaultCopy = c.id OR c.sourceCopyId <= 0 OR NOT EXISTS ("
     "     SELECT 1 FROM RptSpDataPath d WHERE d.copyId = c.id AND (d.flags & 1) <> 0"
     "        AND d.libraryId = j.libraryId AND d.mediaAgentId = j.mediaAgentId))"
     "  UNION ALL SELECT a.jobId FROM RptAhAdminJob a"
     "   WHERE a.opType = 31 AND a.jobId NOT IN (SELECT jobId FROM RptJhAdminJob))"},
    {"a job copy's copy time is the end of the first auxiliary copy job of its copy that completed after its job "
     "ended and the copy's deferred days, and not after now; a job copy on a secondary copy that such a job copied "
     "is on the copy",
     "SELECT group_concat(j.jobId || ' on copy ' || j.copyId, ', ') FROM RptJcJobCopy j"
     "  LEFT JOIN archGroupCopy c ON c.id = j.copyId"
     "  LEFT JOIN JMBkpStats b ON b.jobId = j.jobId AND b.hiveCellId = j.hiveCellId"
     " WHERE (j.copyTime > 0 OR (c.sourceCopyId > 0 AND j.dataState IN (1, 100)))"
     "   AND j.copyTime <> coalesce((SELECT min(x.endTime) FROM RptJhAdminJob x"
     "        WHERE x.opType = 31 AND x.status IN (1, 3, 14) AND x.agcId = j.copyId"
     "          AND x.endTime >= b.servEndDate + 86400 * coalesce((SELECT d.deferredDays FROM RptSpCopy d"
     "                                                              WHERE d.copyId = j.copyId), 0)"
     "          AND x.endTime <= (SELECT t FROM RptDemoClock)), 0)"},
    {"an auxiliary copy job that completed in the history moved the data of the job copies it copied: its size, "
     "and the bytes it sent and wrote, are their size on media, its application data their jobs' application size",
     "WITH copied AS ("
     "  SELECT x.jobId, coalesce(sum(j.sizeOnMedia), 0) AS size, coalesce(sum(b.totalUncompBytes), 0) AS app"
     "    FROM RptJhAdminJob x"
     "    LEFT JOIN RptJcJobCopy j ON j.copyId = x.agcId AND j.copyTime = x.endTime AND j.dataState = 100"
     "    LEFT JOIN JMBkpStats b ON b.jobId = j.jobId AND b.hiveCellId = j.hiveCellId"
     "   WHERE x.opType = 31 AND x.status IN (1, 3, 14)"
     "     AND x.endTime > (SELECT min(servEndDate) FROM JMBkpStats WHERE servEndDate > 0)"
     "   GROUP BY x.jobId)"
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT k.jobId AS what FROM copied k JOIN RptJhAdminJob x ON x.jobId = k.jobId WHERE x.totalSize <> k.size"
     "  UNION ALL SELECT 'bytes of ' || k.jobId FROM copied k JOIN RptAhJobMedia m ON m.jobId = k.jobId"
     "   WHERE m.nwTransBytes <> k.size OR m.dataWritten <> k.size OR m.applicationSize <> k.app)"},
    {"an auxiliary copy job's media used are the media that hold the job copies it copied, none when it copied "
     "nothing; it started a new medium, and an event says so, only where one of them is a tape that held no job "
     "copy written before it; no other administrative job names media it used (no copy of the domain writes what "
     "they write: a database backup goes to its folder)",
     "WITH copied AS ("
     "  SELECT x.jobId, x.endTime, m.MediaId, coalesce(m.BarCode, '') AS barCode, m.MediaTypeId"
     "    FROM RptJhAdminJob x"
     "    JOIN RptJcJobCopy c ON c.copyId = x.agcId AND c.copyTime = x.endTime AND c.dataState = 100"
     "    JOIN RptJhJobMedia jm ON jm.jobId = c.jobId AND jm.hiveCellId = c.hiveCellId AND jm.copyId = c.copyId"
     "    JOIN MMMedia m ON m.MediaId = jm.mediaId"
     "   WHERE x.opType = 31 AND x.endTime > 0),"
     "fresh AS ("
     "  SELECT DISTINCT k.jobId, k.barCode FROM copied k"
     "   WHERE k.MediaTypeId <> 10001"
     "     AND NOT EXISTS (SELECT 1 FROM RptJhJobMedia o"
     "                       LEFT JOIN RptJcJobCopy w ON w.jobId = o.jobId AND w.hiveCellId = o.hiveCellId"
     "                                               AND w.copyId = o.copyId"
     "                       LEFT JOIN JMBkpStats b ON b.jobId = o.jobId AND b.hiveCellId = o.hiveCellId"
     "                      WHERE o.mediaId = k.MediaId"
     "                        AND coalesce(nullif(w.copyTime, 0), b.servEndDate, 0) < k.endTime))"
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'media used by ' || a.jobId AS what FROM RptAhAdminJob a JOIN RptJhAdminJob x ON x.jobId = a.jobId"
     "   WHERE x.opType = 31"
     "     AND coalesce(a.mediaUsed, '') <> coalesce((SELECT group_concat(barCode, ', ') FROM ("
     "           SELECT DISTINCT barCode FROM copied k WHERE k.jobId = a.jobId AND barCode <> ''"
     "            ORDER BY barCode)), '')"
     "  UNION ALL SELECT 'media used by ' || a.jobId FROM RptAhAdminJob a"
     "   WHERE coalesce(a.mediaUsed, '') <> ''"
     "     AND NOT EXISTS (SELECT 1 FROM RptJhAdminJob x WHERE x.jobId = a.jobId AND x.opType = 31)"
     "  UNION ALL SELECT 'new medium of ' || a.jobId FROM RptAhAdminJob a JOIN RptJhAdminJob x ON x.jobId = a.jobId"
     "   WHERE x.opType = 31 AND (a.newMediaFlag <> 0) <> EXISTS (SELECT 1 FROM fresh f WHERE f.jobId = a.jobId)"
     "  UNION ALL SELECT 'event ' || e.id FROM evMsg e"
     "   WHERE e.msgEnglish LIKE '%started new medium [%'"
     "     AND NOT EXISTS (SELECT 1 FROM fresh f WHERE f.jobId = e.jobId_h * 4294967296 + e.jobId_l"
     "                                             AND instr(e.msgEnglish, '[' || f.barCode || ']') > 0))"},
    {"a media agent's operating system, folder, release, build and deleted state are its client's",
     "SELECT group_concat(m.clientId, ', ') FROM RptCsMediaAgent m JOIN APP_Client c ON c.id = m.clientId"
     "  LEFT JOIN RptCsClient x ON x.clientId = c.id"
     "  LEFT JOIN simOperatingSystem os ON os.id = c.simOperatingSystemId"
     "  LEFT JOIN simAllTavolyRel r ON r.id = c.releaseId"
     " WHERE m.osName IS NOT coalesce(os.name, '') OR m.hwName IS NOT coalesce(x.hwName, '')"
     "    OR m.installDir IS NOT coalesce(x.installDir, '') OR m.release IS NOT coalesce(r.name, '')"
     "    OR m.buildId IS NOT coalesce(x.buildId, '') OR m.isDeleted IS NOT coalesce(x.deleted, 0)"},
    {"a client's last contact falls inside the history, not after now",
     "SELECT group_concat(clientId, ', ') FROM RptCsClient WHERE lastKnownOnlineTime <> 0"
     "   AND (lastKnownOnlineTime > (SELECT t FROM RptDemoClock)"
     "        OR lastKnownOnlineTime < (SELECT t - 61 * 86400 FROM RptJhSeedTime))"},
    {"reconciliations and NAS archives fall inside the history, none after now",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'reconciliation ' || adminJobId AS what, reconDate AS t FROM RptMdReconOrphanJob"
     "  UNION ALL SELECT 'reconciled volume ' || volumeId, reconDate FROM RptMdReconVolume"
     "  UNION ALL SELECT 'pruned volume ' || volumeId, pruneDate FROM RptMdReconVolume WHERE pruneDate <> 0"
     "  UNION ALL SELECT 'NAS archive ' || archFileId, backupTime FROM RptNasArchFile)"
     " WHERE t > (SELECT t FROM RptDemoClock) OR t < (SELECT t - 61 * 86400 FROM RptJhSeedTime)"},
    {"every medium a table names is in the media inventory (MMMedia)",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'job-history medium ' || id AS what, id AS mediaId FROM RptJhMedia"
     "  UNION ALL SELECT 'media-report medium ' || mediaId, mediaId FROM RptMdMedium"
     "  UNION ALL SELECT 'volume ' || volumeId, mediaId FROM RptMdVolume"
     "  UNION ALL SELECT 'job copy medium ' || mediaId, mediaId FROM RptJhJobMedia"
     "  UNION ALL SELECT 'scratch medium ' || mediumId, mediumId FROM RptSpScratchMedia"
     "  UNION ALL SELECT 'medium in drive ' || driveId, mediaId FROM RptLbDriveState WHERE mediaId <> 0"
     "  UNION ALL SELECT 'NAS volume ' || volumeId, mediaId FROM RptMmVolume"
     "  UNION ALL SELECT 'tape copy target ' || TapeCopyId, TargetMediaId FROM MMTapetoTapeCopyInfo)"
     " WHERE mediaId NOT IN (SELECT MediaId FROM MMMedia)"},
    {"every medium of the inventory is known to the media reports, with its bar code, library, description, "
     "spare group and retained-until",
     "SELECT group_concat(m.MediaId, ', ') FROM MMMedia m"
     "  LEFT JOIN RptJhMedia j ON j.id = m.MediaId LEFT JOIN RptMdMedium d ON d.mediaId = m.MediaId"
     " WHERE j.id IS NULL OR d.mediaId IS NULL OR j.barcode IS NOT coalesce(m.BarCode, '')"
     "    OR j.libraryId IS NOT m.LibraryId OR d.description IS NOT m.Descript"
     "    OR d.spareGroupId IS NOT coalesce(m.SpareGroupId, 0)"
     "    OR d.retentionExpireTime IS NOT coalesce(m.retentionExpireTime, 0)"},
    {"a scratch pool's media are the media of its spare group, in its library, with their bar codes",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'pool medium ' || s.mediumId AS what FROM RptSpScratchMedia s"
     "    JOIN RptSpScratchPool p ON p.spId = s.spId LEFT JOIN MMMedia m ON m.MediaId = s.mediumId"
     "   WHERE m.MediaId IS NULL OR m.SpareGroupId IS NOT s.spId OR m.LibraryId IS NOT p.libraryId"
     "      OR s.barCode IS NOT coalesce(m.BarCode, '')"
     "  UNION ALL SELECT 'spare medium ' || m.MediaId FROM MMMedia m"
     "   WHERE m.SpareGroupId IN (SELECT spId FROM RptSpScratchPool)"
     "     AND m.MediaId NOT IN (SELECT mediumId FROM RptSpScratchMedia))"},
    {"a tape library's media in its slots and drives are its media of the inventory there",
     "SELECT group_concat(l.libraryId, ', ') FROM RptLbLibrary l WHERE l.isDisk = 0"
     "   AND l.mediaNum + l.mediaInDrives <> (SELECT count(*) FROM MMMedia m JOIN RptMdMedium d"
     "         ON d.mediaId = m.MediaId WHERE m.LibraryId = l.libraryId AND d.locKind IN (1, 2))"},
    {"every medium of the inventory has its first side's volume, which the media lists show it by",
     "SELECT group_concat(m.MediaId, ', ') FROM MMMedia m"
     " WHERE NOT EXISTS (SELECT 1 FROM RptMdVolume v WHERE v.mediaId = m.MediaId AND v.side = 1)"},
    {"a medium's type in the media reports is its type in the inventory",
     "SELECT group_concat(d.mediaId, ', ') FROM RptMdMedium d JOIN MMMedia m ON m.MediaId = d.mediaId"
     "  LEFT JOIN MMMediaType t ON t.MediaTypeId = m.MediaTypeId"
     " WHERE t.MediaTypeId IS NULL OR d.mediaType IS NOT t.MediaTypeName"},
    {"a scratch pool's media type is its library's, and so is every medium it holds",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'pool ' || p.spId AS what FROM RptSpScratchPool p JOIN RptLbLibrary l ON l.libraryId = p.libraryId"
     "   WHERE p.mediaTypeName IS NOT l.mediaTypeName"
     "  UNION ALL SELECT 'pool medium ' || s.mediumId FROM RptSpScratchMedia s"
     "    JOIN RptSpScratchPool p ON p.spId = s.spId JOIN RptMdMedium d ON d.mediaId = s.mediumId"
     "   WHERE d.mediaType IS NOT p.mediaTypeName)"},
    {"a data-aging volume's media type is its medium's in the inventory (10001 a disk or cloud volume)",
     "SELECT group_concat(DISTINCT j.barCode) FROM DaJobVolume j"
     "  LEFT JOIN RptMdVolume v ON v.volumeId = j.volumeId LEFT JOIN MMMedia m ON m.MediaId = v.mediaId"
     " WHERE m.MediaId IS NULL OR j.mediaTypeId IS NOT m.MediaTypeId"},
    {"a tape library's media type and a readiness tape row's are the names of their media types",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'library ' || l.libraryId AS what FROM RptLbLibrary l JOIN MMLibrary x ON x.LibraryId = l.libraryId"
     "    LEFT JOIN MMMediaType t ON t.MediaTypeId = x.DefaultMediaTypeId"
     "   WHERE l.isDisk = 0 AND l.mediaTypeName IS NOT t.MediaTypeName"
     "  UNION ALL SELECT 'readiness row ' || s.seq FROM RptHCREngineSpace s"
     "    LEFT JOIN MMMediaType t ON t.MediaTypeId = s.mediaTypeId"
     "   WHERE s.libraryType <> 3 AND s.mediaTypeName IS NOT t.MediaTypeName)"},
    {"a tape copy's source and target libraries are those of its media",
     "SELECT group_concat(t.TapeCopyId, ', ') FROM MMTapetoTapeCopyInfo t"
     "  LEFT JOIN MMMedia s ON s.MediaId = t.SourceMediaId LEFT JOIN MMMedia g ON g.MediaId = t.TargetMediaId"
     " WHERE t.SourceLibraryId IS NOT coalesce(s.LibraryId, t.SourceLibraryId)"
     "    OR t.TargetLibraryId IS NOT coalesce(g.LibraryId, t.TargetLibraryId)"},
    {"an archive file's chunks lie on media of the library its copy writes to, assigned to that copy, none a spare",
     "SELECT group_concat(DISTINCT 'archive ' || a.archFileId || ' on medium ' || v.mediaId) FROM RptNasArchFile a"
     "  JOIN ArchChunkMapping cm ON cm.archFileId = a.archFileId AND cm.hivecellId = a.hivecellId"
     "  JOIN ArchChunk c ON c.id = cm.archChunkId AND c.hivecellId = cm.chunkHivecellId"
     "  JOIN RptMmVolume v ON v.volumeId = c.volumeId LEFT JOIN MMMedia m ON m.MediaId = v.mediaId"
     " WHERE m.MediaId IS NULL OR m.SpareGroupId <> 0"
     "    OR NOT EXISTS (SELECT 1 FROM RptSpDataPath d WHERE d.copyId = a.copyId AND d.libraryId = m.LibraryId)"
     "    OR NOT EXISTS (SELECT 1 FROM RptMdMedium d WHERE d.mediaId = v.mediaId AND d.copyId = a.copyId)"},
    {"a medium that holds a chunk of an archive file was last written no earlier than that archive file",
     "SELECT group_concat(DISTINCT 'archive ' || a.archFileId || ' on medium ' || v.mediaId) FROM RptNasArchFile a"
     "  JOIN ArchChunkMapping cm ON cm.archFileId = a.archFileId AND cm.hivecellId = a.hivecellId"
     "  JOIN ArchChunk c ON c.id = cm.archChunkId AND c.hivecellId = cm.chunkHivecellId"
     "  JOIN RptMmVolume v ON v.volumeId = c.volumeId"
     " WHERE a.backupTime > coalesce((SELECT max(d.lastBackupTime) FROM RptMdVolume d WHERE d.mediaId = v.mediaId), 0)"},
    {"a backup job's drive is a drive of the library its storage policy's default copy writes to",
     "SELECT group_concat(DISTINCT j.jobId) FROM RptBsJobDrive j JOIN JMBkpStats b ON b.jobId = j.jobId"
     "  JOIN archGroup g ON g.id = b.dataArchGrpId"
     "  JOIN RptSpDataPath d ON d.copyId = g.defaultCopy AND (d.flags & 1) <> 0"
     "  LEFT JOIN RptLbDrive r ON r.driveId = j.driveId"
     " WHERE r.libraryId IS NOT d.libraryId"},
    {"a drive's job is a job of the history that ran on that drive: a backup that used it, or a restore that read a "
     "medium of its library or an auxiliary copy that wrote through its library, whose first drive it is",
     "SELECT group_concat(k.driveId || ':' || k.jobId, '; ') FROM RptLbDriveJob k"
     " WHERE k.jobId <> 0"
     "   AND NOT EXISTS (SELECT 1 FROM RptBsJobDrive d WHERE d.driveId = k.driveId AND d.jobId = k.jobId)"
     "   AND NOT EXISTS (SELECT 1 FROM RptJhRestoreJob r"
     "                     JOIN MMMedia m ON m.BarCode <> '' AND instr(', ' || r.mediaList || ',', ', ' || m.BarCode || ',') > 0"
     "                    WHERE r.jobId = k.jobId"
     "                      AND k.driveId = (SELECT min(l.driveId) FROM RptLbDrive l WHERE l.libraryId = m.LibraryId))"
     "   AND NOT EXISTS (SELECT 1 FROM RptJhAdminJob x WHERE x.jobId = k.jobId AND x.opType = 31"
     "                      AND k.driveId = (SELECT min(l.driveId) FROM RptLbDrive l WHERE l.libraryId = x.libraryId))"},
    {"a drive that a running job uses holds a medium that job reads or writes in the drive's library, a drive whose "
     "last job has ended holds none unless its library keeps media mounted after use and the job ended inside that "
     "period, and a medium is in one place: in one drive at most, and a medium in a drive is in no slot and out of "
     "its scratch pool",
     "WITH running (jobId, mediaId) AS ("
     "  SELECT r.jobId, m.MediaId FROM RptJhRestoreJob r"
     "    LEFT JOIN MMMedia m ON m.BarCode <> '' AND instr(', ' || r.mediaList || ',', ', ' || m.BarCode || ',') > 0"
     "   WHERE r.endTime = 0"
     "  UNION ALL SELECT b.jobId, jm.mediaId FROM JMBkpStats b"
     "    LEFT JOIN RptJhJobMedia jm ON jm.jobId = b.jobId AND jm.hiveCellId = b.hiveCellId"
     "   WHERE b.servEndDate = 0"
     "  UNION ALL SELECT x.jobId, NULL FROM RptJhAdminJob x WHERE x.endTime = 0)"
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'drive ' || k.driveId || ' holds ' || s.mediaId || ', job ' || k.jobId || ' uses it' AS what"
     "    FROM RptLbDriveJob k JOIN RptLbDriveState s ON s.driveId = k.driveId"
     "    JOIN RptLbDrive l ON l.driveId = k.driveId"
     "   WHERE k.jobId IN (SELECT jobId FROM running)"
     "     AND s.mediaId NOT IN (SELECT u.mediaId FROM running u JOIN MMMedia m ON m.MediaId = u.mediaId"
     "                            WHERE u.jobId = k.jobId AND m.LibraryId = l.libraryId)"
     "  UNION ALL SELECT 'drive ' || s.driveId || ' holds ' || s.mediaId || ' after job ' || k.jobId || ' ended'"
     "    FROM RptLbDriveJob k JOIN RptLbDriveState s ON s.driveId = k.driveId"
     "    JOIN RptLbDrive l ON l.driveId = k.driveId JOIN RptLbLibrary y ON y.libraryId = l.libraryId"
     "   WHERE k.jobId <> 0 AND s.mediaId <> 0 AND NOT EXISTS (SELECT 1 FROM RptLbDriveJob z"
     "          WHERE z.driveId = k.driveId AND z.jobId IN (SELECT jobId FROM running))"
     "     AND NOT ((y.attribute & 1048576) <> 0"
     "              AND (SELECT max(j.endTime) FROM " JOB_RUNS " j WHERE j.jobId = k.jobId)"
     "                  > (SELECT t FROM RptDemoClock) - y.cacheMountPeriodInSec * 60"
     "              AND s.mediaId IN (SELECT MediaId FROM MMMedia WHERE LibraryId = l.libraryId))"
     "  UNION ALL SELECT 'medium ' || mediaId || ' in two drives' FROM RptLbDriveState WHERE mediaId <> 0"
     "   GROUP BY mediaId HAVING count(*) > 1"
     "  UNION ALL SELECT 'medium ' || d.mediaId || ' at ' || d.location FROM RptMdMedium d"
     "   WHERE (d.locKind = 2) <> (d.mediaId IN (SELECT mediaId FROM RptLbDriveState))"
     "      OR (d.locKind = 2 AND d.slotId <> 0) OR (d.locKind = 1 AND d.location = '')"
     "  UNION ALL SELECT 'pool medium ' || s.mediumId FROM RptSpScratchMedia s"
     "   WHERE (s.inPool = 0) <> (s.mediumId IN (SELECT mediaId FROM RptLbDriveState)))"},
    {"a drive runs one job at a time: no two jobs that used it ran at once; a job that mounted a tape of a library "
     "with drives used a drive of that library, and a restore or auxiliary copy that mounted none used none",
     "WITH tape (jobId, libraryId) AS ("
     "  SELECT DISTINCT u.jobId, mm.LibraryId FROM " MEDIA_MOUNTS " u JOIN MMMedia mm ON mm.MediaId = u.mediaId)"
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'drive ' || a.driveId || ': ' || a.jobId || ' with ' || b.jobId AS what"
     "    FROM RptBsJobDrive a JOIN RptBsJobDrive b ON b.driveId = a.driveId AND b.jobId > a.jobId"
     "    JOIN " JOB_RUNS " ja ON ja.jobId = a.jobId JOIN " JOB_RUNS " jb ON jb.jobId = b.jobId"
     "   WHERE ja.startTime < jb.endTime AND jb.startTime < ja.endTime"
     "  UNION ALL SELECT t.jobId || ' mounted a tape of library ' || t.libraryId || ' on no drive of it' FROM tape t"
     "   WHERE EXISTS (SELECT 1 FROM RptLbDrive l WHERE l.libraryId = t.libraryId)"
     "     AND NOT EXISTS (SELECT 1 FROM RptBsJobDrive d JOIN RptLbDrive l ON l.driveId = d.driveId"
     "                      WHERE d.jobId = t.jobId AND l.libraryId = t.libraryId)"
     "  UNION ALL SELECT d.jobId || ' used drive ' || d.driveId || ' and mounted no tape of its library'"
     "    FROM RptBsJobDrive d JOIN RptLbDrive l ON l.driveId = d.driveId"
     "   WHERE (d.jobId IN (SELECT jobId FROM RptJhRestoreJob)"
     "          OR d.jobId IN (SELECT jobId FROM RptJhAdminJob WHERE opType = 31))"
     "     AND NOT EXISTS (SELECT 1 FROM tape t WHERE t.jobId = d.jobId AND t.libraryId = l.libraryId))"},
    {"a drive's backups and restores in the last hour and the last day are the history's on that drive in that "
     "time (started before the clock, ended inside it or not yet)",
     "SELECT group_concat(driveId || ' ' || what || ': ' || coalesce(typed, 'NULL') || ', the history ' || n, '; ')"
     "  FROM (SELECT u.driveId, p.kind || ' ' || p.what AS what,"
     "               CASE p.kind || p.secs WHEN 'backups3600' THEN u.backupsHr WHEN 'backups86400' THEN u.backupsDay"
     "                                     WHEN 'restores3600' THEN u.restoresHr ELSE u.restoresDay END AS typed,"
     "               CASE p.kind WHEN 'backups' THEN"
     "                 (SELECT count(*) FROM RptBsJobDrive d JOIN JMBkpStats b ON b.jobId = d.jobId, RptDemoClock c"
     "                   WHERE d.driveId = u.driveId AND b.servStartDate < c.t"
     "                     AND (b.servEndDate = 0 OR b.servEndDate > c.t - p.secs))"
     "               ELSE"
     "                 (SELECT count(DISTINCT r.jobId) FROM RptJhRestoreJob r"
     "                    JOIN MMMedia m ON m.BarCode <> '' AND instr(', ' || r.mediaList || ',', ', ' || m.BarCode || ',') > 0,"
     "                    RptDemoClock c"
     "                   WHERE u.driveId = (SELECT min(l.driveId) FROM RptLbDrive l WHERE l.libraryId = m.LibraryId)"
     "                     AND r.startTime < c.t AND (r.endTime = 0 OR r.endTime > c.t - p.secs)) END AS n"
     "          FROM RptLbDriveUsage u,"
     "               (SELECT 'backups' AS kind, 'last hour' AS what, 3600 AS secs"
     "                UNION ALL SELECT 'backups', 'last day', 86400 UNION ALL SELECT 'restores', 'last hour', 3600"
     "                UNION ALL SELECT 'restores', 'last day', 86400) p)"
     " WHERE typed IS NOT n"},
    {"an index-cache job is a backup of the history, of its subclient: its index file is of the job's subclient and "
     "level, written when the job ended, and the job went through the drive pool of its own media agent",
     "SELECT group_concat(f.name, ', ') FROM archFile f"
     "  LEFT JOIN JMBkpStats b ON b.jobId = f.jobId"
     " WHERE f.fileType = 2"
     "   AND (b.jobId IS NULL OR b.appId <> f.appId OR b.bkpLevel <> f.backupLevel OR b.servEndDate <> f.cTime"
     "        OR NOT EXISTS (SELECT 1 FROM JMJobResourceHistory r JOIN MMDrivePool p ON p.DrivePoolId = r.DrivePoolId"
     "                         JOIN RptJhBkpJob j ON j.jobId = b.jobId AND j.hiveCellId = b.hiveCellId"
     "                        WHERE r.jobId = b.jobId AND p.ClientID = j.mediaAgentId))"},
    {"a job's statistics kept apart are its statistics in the job history",
     "SELECT group_concat(a.jobId, ', ') FROM JMAdminJobStatsTable a"
     "  LEFT JOIN JMBkpStats b ON b.jobId = a.jobId AND b.hiveCellId = a.hiveCellId"
     " WHERE b.jobId IS NULL OR a.appId <> b.appId OR a.opType <> b.opType OR a.bkpLevel <> b.bkpLevel"
     "    OR a.status <> b.status OR a.fullCycleNum <> b.fullCycleNum OR a.servStartDate <> b.servStartDate"
     "    OR a.servEndDate <> b.servEndDate"},
    {"a media agent's backups in the last hour and the last day are the history's backups it wrote in that time",
     "SELECT group_concat(clientId || ' ' || what || ': ' || coalesce(typed, 'NULL') || ', the history ' || n, '; ')"
     "  FROM (SELECT g.clientId, p.what, CASE p.secs WHEN 3600 THEN g.backupsHr ELSE g.backupsDay END AS typed,"
     "               (SELECT count(*) FROM " MEDIA_AGENT_JOBS " a, RptDemoClock c"
     "                 WHERE a.clientId = g.clientId AND a.kind = 'backup' AND a.endTime > c.t - p.secs) AS n"
     "          FROM RptLbMediaAgentLoad g,"
     "               (SELECT 'last hour' AS what, 3600 AS secs UNION ALL SELECT 'last day', 86400) p)"
     " WHERE typed IS NOT n"},
    {"a media agent's reservations in the last hour and the last day are the backups and auxiliary copies that "
     "wrote through it in that time, one each",
     "SELECT group_concat(clientId || ' ' || what || ': ' || coalesce(typed, 'NULL') || ', the history ' || n, '; ')"
     "  FROM (SELECT g.clientId, p.what, CASE p.secs WHEN 3600 THEN g.reservationsHr ELSE g.reservationsDay END"
     "                 AS typed,"
     "               (SELECT count(*) FROM " MEDIA_AGENT_JOBS " a, RptDemoClock c"
     "                 WHERE a.clientId = g.clientId AND a.kind IN ('backup', 'auxcopy')"
     "                   AND a.endTime > c.t - p.secs) AS n"
     "          FROM RptLbMediaAgentLoad g,"
     "               (SELECT 'last hour' AS what, 3600 AS secs UNION ALL SELECT 'last day', 86400) p)"
     " WHERE typed IS NOT n"},
    {"a media agent's average mounts in the last hour and the last day are how many removable media the jobs that "
     "went through it then held mounted at a time: a backup its media on its policy's default copy, an auxiliary "
     "copy the media of its copy holding the jobs it copied, a restore its media that the media agent holds, each "
     "while the job ran",
     "SELECT group_concat(clientId || ' ' || what || ': ' || coalesce(printf('%.4f', typed), 'NULL')"
     "                    || ', the history ' || printf('%.4f', n), '; ')"
     "  FROM (SELECT g.clientId, p.what, CASE p.secs WHEN 3600 THEN g.avgMountsHr ELSE g.avgMountsDay END AS typed,"
     "               (SELECT coalesce(sum(max(0, a.endTime - max(a.startTime, c.t - p.secs))), 0) * 1.0 / p.secs"
     "                  FROM " MEDIA_AGENT_JOBS " a"
     "                  JOIN " MEDIA_MOUNTS " u"
     "                    ON u.kind = a.kind AND u.jobId = a.jobId AND u.hiveCellId = a.hiveCellId"
     "                   AND coalesce(u.clientId, a.clientId) = a.clientId, RptDemoClock c"
     "                 WHERE a.clientId = g.clientId) AS n"
     "          FROM RptLbMediaAgentLoad g,"
     "               (SELECT 'last hour' AS what, 3600 AS secs UNION ALL SELECT 'last day', 86400) p)"
     " WHERE typed IS NULL OR abs(typed - n) > 1e-9"},
    {"a backup job's media agent is the media agent of its data policy's default copy's default data path, none "
     "without one",
     "SELECT group_concat(j.jobId, ', ') FROM RptJhBkpJob j"
     "  JOIN JMBkpStats b ON b.jobId = j.jobId AND b.hiveCellId = j.hiveCellId"
     "  LEFT JOIN archGroup g ON g.id = b.dataArchGrpId"
     " WHERE j.mediaAgentId IS NOT coalesce((SELECT d.mediaAgentId FROM RptSpDataPath d"
     "                                        WHERE d.copyId = g.defaultCopy AND (d.flags & 1) <> 0"
     "                                        ORDER BY d.seq LIMIT 1), 0)"},
    {"a backup job whose data policy has no default copy (a subclient without one) keeps nothing on media: no "
     "size on media, no medium",
     "SELECT group_concat(b.jobId, ', ') FROM JMBkpStats b"
     "  JOIN RptJhBkpJob j ON j.jobId = b.jobId AND j.hiveCellId = b.hiveCellId"
     "  LEFT JOIN archGroup g ON g.id = b.dataArchGrpId"
     " WHERE coalesce(g.defaultCopy, 0) = 0 AND (b.totalBackupSize <> 0"
     "    OR EXISTS (SELECT 1 FROM RptJhJobMedia m WHERE m.jobId = b.jobId AND m.hiveCellId = b.hiveCellId))"},
    {"a job copy is a backup of the history on a copy of its subclient's storage policy",
     "SELECT group_concat(j.jobId || ' on copy ' || j.copyId, ', ') FROM RptJcJobCopy j"
     "  LEFT JOIN JMBkpStats b ON b.jobId = j.jobId AND b.hiveCellId = j.hiveCellId"
     "  LEFT JOIN APP_Application a ON a.id = b.appId"
     "  LEFT JOIN archGroupCopy c ON c.id = j.copyId"
     " WHERE c.archGroupId IS NOT a.dataArchGrpId"},
    {"a job copy is aged after its retain time has passed and not after now",
     "SELECT group_concat(jobId || ' on copy ' || copyId, ', ') FROM RptJcJobCopy"
     " WHERE agedTime > 0 AND (retainTime <= 0 OR agedTime < retainTime OR agedTime > (SELECT t FROM RptDemoClock))"},
    {"a medium, tape, disk or cloud, holds the job copies of the copy it is assigned to, no other copy's",
     "SELECT group_concat(jm.jobId || ' of copy ' || jm.copyId || ' on ' || mm.BarCode || ' of copy ' || d.copyId, ', ')"
     "  FROM RptJhJobMedia jm JOIN MMMedia mm ON mm.MediaId = jm.mediaId JOIN RptMdMedium d ON d.mediaId = jm.mediaId"
     " WHERE d.copyId <> jm.copyId"},
    {"a medium is retained at least as long as each job copy on it",
     "SELECT group_concat(DISTINCT m.mediaId) FROM RptMdMedium m"
     "  JOIN RptJhJobMedia jm ON jm.mediaId = m.mediaId"
     "  JOIN RptJcJobCopy c ON c.jobId = jm.jobId AND c.hiveCellId = jm.hiveCellId AND c.copyId = jm.copyId"
     " WHERE m.retentionExpireTime > 0 AND c.dataState IN (100, 101) AND c.agedTime <= 0"
     "   AND (c.retainTime = 0 OR c.retainTime > m.retentionExpireTime)"},
    {"a readiness row's data paths are those of its data policy's default copy: media agent, library, drive "
     "pool, default path",
     "SELECT group_concat(n.o_subClient || ' path ' || n.o_dataPathId, ', ') FROM RptHCRNetworkRow n"
     "  LEFT JOIN archGroup g ON g.id = n.o_dataStoragePolicy"
     " WHERE n.o_dataPathNum IS NOT (SELECT count(*) FROM RptSpDataPath d WHERE d.copyId = g.defaultCopy)"
     "    OR (n.o_dataPathNum <> 0 AND NOT EXISTS ("
     "        SELECT 1 FROM RptSpDataPath d JOIN APP_Client ma ON ma.id = d.mediaAgentId"
     "          JOIN MMLibrary l ON l.LibraryId = d.libraryId LEFT JOIN MMDrivePool p ON p.ClientID = d.mediaAgentId"
     "           AND p.MasterPoolId IN (SELECT m.MasterPoolId FROM MMMasterPool m WHERE m.LibraryId = d.libraryId)"
     "         WHERE d.copyId = g.defaultCopy AND ma.name = n.o_mediaAgentName AND l.AliasName = n.o_libraryAliasName"
     "           AND coalesce(p.DrivePoolName, '') = n.o_drivePoolName AND (d.flags & 1) = (n.o_dataPathFlag & 1)))"},
    {"a subclient's data paths in the configuration summary are its data policy's default copy's: media agent, "
     "library, drive pool, default path, one for each",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'subclient ' || x.subclientId || ' path ' || x.id AS what FROM RptCsDataPath x"
     "    JOIN APP_Application a ON a.id = x.subclientId LEFT JOIN archGroup g ON g.id = a.dataArchGrpId"
     "   WHERE NOT EXISTS (SELECT 1 FROM RptSpDataPath d JOIN MMLibrary l ON l.LibraryId = d.libraryId"
     "                       LEFT JOIN MMDrivePool p ON p.ClientID = d.mediaAgentId"
     "                        AND p.MasterPoolId IN (SELECT m.MasterPoolId FROM MMMasterPool m WHERE m.LibraryId = d.libraryId)"
     "                      WHERE d.copyId = g.defaultCopy AND d.mediaAgentId = x.mediaAgentId"
     "                        AND l.AliasName = x.libraryAliasName AND coalesce(p.DrivePoolName, '') = x.drivePoolName"
     "                        AND (d.flags & 1) = (x.flag & 1))"
     "  UNION ALL SELECT 'subclient ' || a.id FROM APP_Application a JOIN archGroup g ON g.id = a.dataArchGrpId"
     "   WHERE (SELECT count(*) FROM RptSpDataPath d WHERE d.copyId = g.defaultCopy)"
     "      <> (SELECT count(*) FROM RptCsDataPath x WHERE x.subclientId = a.id))"},
    {"a readiness row names its client, storage policies and copy as the domain does, and the default copy it "
     "names is its data policy's; the copy's type reads as the storage policy report words it (N/A without a "
     "copy) and its flags are the copy's",
     "SELECT group_concat(n.o_subClient, ', ') FROM RptHCRNetworkRow n JOIN APP_Client c ON c.id = n.o_clientId"
     "  LEFT JOIN archGroup g ON g.id = n.o_dataStoragePolicy LEFT JOIN archGroupCopy dc ON dc.id = g.defaultCopy"
     "  LEFT JOIN RptSpCopy x ON x.copyId = dc.id LEFT JOIN archGroup lg ON lg.id = n.o_logStoragePolicy"
     " WHERE n.o_clientName IS NOT c.name OR n.o_dataStoragePolicyName IS NOT coalesce(g.name, '')"
     "    OR n.o_SPCopyName IS NOT coalesce(dc.name, '') OR n.o_logStoragePolicyName IS NOT coalesce(lg.name, '')"
     "    OR (n.o_defaultCopyId <> 0 AND n.o_defaultCopyId IS NOT dc.id)"
     "    OR CASE WHEN n.o_CopyType = 1 AND n.o_defaultCopyId <> 0 THEN 'Primary'"
     "            ELSE CASE n.o_CopyType WHEN 1 THEN 'Synchronous' WHEN 2 THEN 'Selective' WHEN 3 THEN 'with data'"
     "                 WHEN 101 THEN 'Snapshot' WHEN 102 THEN 'Snapshot copy' WHEN 103 THEN 'Vault copy'"
     "                 WHEN 104 THEN 'Mirror copy' WHEN 105 THEN 'Replica' WHEN 106 THEN 'Cloud copy'"
     "                 WHEN 107 THEN 'Archive copy' ELSE 'N/A' END END"
     "       IS NOT CASE WHEN dc.id IS NULL THEN 'N/A'"
     "              ELSE CASE dc.type WHEN 0 THEN 'Primary' WHEN 2 THEN 'Selective' WHEN 3 THEN 'Snapshot'"
     "                   WHEN 4 THEN 'Snapshot mirror' WHEN 5 THEN 'Snapshot vault' WHEN 6 THEN 'Replica'"
     "                   WHEN 7 THEN 'Replica vault' ELSE 'Synchronous' END END"
     "    OR n.o_flags IS NOT coalesce(dc.flags | coalesce(x.extraCopyFlags, 0), 0)"},
    {"a readiness row's deduplication databases are the stores of its copy that are not sealed, each with the "
     "media agents of its partitions; a copy without one has none",
     "SELECT group_concat(n.seq, ', ') FROM RptHCRNetworkRow n"
     "  LEFT JOIN archGroup g ON g.id = n.o_dataStoragePolicy"
     "  LEFT JOIN (SELECT copyId, count(*) AS stores FROM RptSpStore WHERE sealedTime = 0 GROUP BY copyId) s"
     "         ON s.copyId = g.defaultCopy"
     "  LEFT JOIN (SELECT st.copyId, count(DISTINCT st.storeId || '/' || pt.clientId) AS agents FROM RptSpStore st"
     "               JOIN RptSpStorePartition pt ON pt.storeId = st.storeId WHERE st.sealedTime = 0"
     "              GROUP BY st.copyId) m ON m.copyId = g.defaultCopy"
     " WHERE (coalesce(n.o_allDDBInfo, '') = '') <> (s.stores IS NULL)"
     "    OR (length(n.o_allDDBInfo) - length(replace(n.o_allDDBInfo, '<ddbList ', ''))) / 9 IS NOT s.stores"
     "    OR (length(n.o_allDDBInfo) - length(replace(n.o_allDDBInfo, '<mediaAgents ', ''))) / 13"
     "       IS NOT coalesce(m.agents, CASE WHEN s.stores IS NULL THEN NULL ELSE 0 END)"
     "    OR EXISTS (SELECT 1 FROM RptSpStore st WHERE st.copyId = g.defaultCopy AND st.sealedTime = 0"
     "                 AND instr(n.o_allDDBInfo, '<ddbList name=\"' || st.name || '\">') = 0)"
     "    OR EXISTS (SELECT 1 FROM RptSpStore st JOIN RptSpStorePartition pt ON pt.storeId = st.storeId"
     "                 JOIN APP_Client c ON c.id = pt.clientId WHERE st.copyId = g.defaultCopy AND st.sealedTime = 0"
     "                 AND instr(n.o_allDDBInfo,"
     "                           '<mediaAgents id=\"' || c.id || '\" name=\"' || c.name || '\"/>') = 0)"},
    {"a readiness data path's interfaces are those of the data interface pair from its client to its media agent "
     "(as the configuration summary lists the pair), or their host names where none is configured, and the "
     "engine's check of the path names the same pair's addresses",
     "SELECT group_concat(n.o_subClient || ' path ' || n.o_dataPathId, ', ') FROM RptHCRNetworkRow n"
     "  JOIN APP_Client c ON c.id = n.o_clientId LEFT JOIN APP_Client ma ON ma.name = n.o_mediaAgentName"
     "  LEFT JOIN RptCsInterfacePair ip ON ip.id = (SELECT min(x.id) FROM RptCsInterfacePair x"
     "                                              WHERE x.srcClientId = c.id AND x.destClientId = ma.id)"
     "  LEFT JOIN RptHCREngineDataPath e ON e.subclientId = n.o_subClient AND e.dataPathId = n.o_dataPathId"
     " WHERE n.o_dataPathNum <> 0"
     "   AND (n.o_clientInterface IS NOT coalesce(ip.srcInterface, c.net_hostname)"
     "        OR n.o_mediaAgentInterface IS NOT coalesce(ip.destInterface, ma.net_hostname)"
     "        OR (e.subclientId IS NOT NULL AND (e.clientInterface IS NOT coalesce(ip.srcInterface, '')"
     "                                          OR e.mediaAgentInterface IS NOT coalesce(ip.destInterface, ''))))"},
    {"a replication set's readiness row is a replication pair of the domain: its set and its source and "
     "destination clients",
     "SELECT group_concat(r.seq, ', ') FROM RptHCRRepSetRow r LEFT JOIN RptBsReplicaPair p ON p.pairId = r.pairId"
     "  LEFT JOIN APP_Client s ON s.id = p.srcClientId LEFT JOIN APP_Client d ON d.id = p.destClientId"
     " WHERE p.pairId IS NULL OR r.o_repSetName IS NOT p.replicaSetName OR r.o_sourceClientName IS NOT s.name"
     "    OR r.o_destClientName IS NOT d.name"},
    {"a job that wrote no backup of its own (a data verification, an auxiliary copy of a snapshot, a "
     "content-indexing job) is on no copy, and a data verification or content-indexing job has nothing on media",
     "SELECT group_concat(b.jobId, ', ') FROM JMBkpStats b WHERE b.opType IN (25, 31, 103)"
     "   AND (EXISTS (SELECT 1 FROM RptJcJobCopy j WHERE j.jobId = b.jobId AND j.hiveCellId = b.hiveCellId)"
     "        OR (b.opType <> 31 AND b.totalBackupSize <> 0))"},
    {"a backup job's full cycle counts its subclient's completed fulls up to it, as data aging counts them, "
     "and a job kept apart keeps its job's",
     "SELECT group_concat(jobId, ', ') FROM ("
     "  SELECT b.jobId FROM JMBkpStats b JOIN ("
     "    SELECT jobId, hiveCellId, sum(CASE WHEN bkpLevel = 1 AND status IN (1, 3, 14) THEN 1 ELSE 0 END)"
     "           OVER (PARTITION BY appId ORDER BY servStartDate, jobId) AS cycle FROM JMBkpStats) c"
     "    ON c.jobId = b.jobId AND c.hiveCellId = b.hiveCellId WHERE b.fullCycleNum IS NOT c.cycle"
     "  UNION ALL SELECT a.jobId FROM JMAdminJobStatsTable a JOIN JMBkpStats b"
     "    ON b.jobId = a.jobId AND b.hiveCellId = a.hiveCellId WHERE a.fullCycleNum IS NOT b.fullCycleNum"
     "  ORDER BY 1 LIMIT 12)"},
    {"a library's drive count is the number of its drives",
     "SELECT group_concat(l.LibraryName, ', ') FROM MMLibrary l"
     " WHERE l.DriveCount IS NOT (SELECT count(*) FROM RptLbDrive d WHERE d.libraryId = l.LibraryId)"},
    {"a replication set is a backup set of every source client of its pairs, by its id and name",
     "SELECT group_concat(p.pairId, ', ') FROM RptBsReplicaPair p LEFT JOIN APP_BackupSetName b ON b.id = p.replicaSetId"
     " WHERE b.id IS NULL OR p.replicaSetName IS NOT b.name"
     "    OR NOT EXISTS (SELECT 1 FROM APP_Application a WHERE a.clientId = p.srcClientId AND a.backupSet = p.replicaSetId)"},
    {"a replication job is the job of a replication pair: a job of the pair's source client in the pair's set, "
     "from the first start to the last end of its attempts, with the data and files they moved, and every pair "
     "that ran starts with its job",
     "SELECT group_concat(coalesce(s.jobId, p.jobId), ', ') FROM JMBkpStats s"
     "  FULL JOIN (SELECT * FROM RptBsReplicaPair WHERE jobId > 0) p ON p.jobId = s.jobId"
     "  LEFT JOIN APP_Application a ON a.id = s.appId"
     "  LEFT JOIN (SELECT jobId, clientId, min(startTime) AS started, max(endTime) AS ended,"
     "                    sum(dataTransfered) AS data, sum(filesTransfered) AS files"
     "               FROM RptBsRVLAttempt GROUP BY jobId, clientId) t ON t.jobId = p.jobId AND t.clientId = p.srcClientId"
     " WHERE (s.opType = 73 OR p.pairId IS NOT NULL)"
     "   AND (p.pairId IS NULL OR s.jobId IS NULL OR s.opType <> 73 OR a.clientId IS NOT p.srcClientId OR a.backupSet IS NOT p.replicaSetId"
     "        OR s.servStartDate IS NOT t.started OR p.startTime IS NOT t.started"
     "        OR (s.status <> 0 AND s.servEndDate IS NOT t.ended)"
     "        OR s.totalUncompBytes IS NOT t.data OR p.dataXferTotal IS NOT t.data"
     "        OR s.totalNumOfFiles IS NOT t.files OR s.backupFileFailures IS NOT p.failedItems)"},
    {"the growth history ends with the users and user groups the user capability report lists: every user that "
     "is not hidden and every group that is not deleted is in it at the demo's clock, no other",
     "SELECT group_concat(x, ', ') FROM ("
     "  SELECT 'user ' || coalesce(u.id, g.entityId) AS x"
     "    FROM (SELECT entityId FROM RptGrowthEntity, RptDemoClock c"
     "           WHERE entityKind = 6 AND created <= c.t AND (deleted = 0 OR deleted > c.t)) g"
     "    FULL JOIN (SELECT id FROM UMUsers WHERE (flags & 4) = 0) u ON u.id = g.entityId"
     "   WHERE u.id IS NULL OR g.entityId IS NULL"
     "  UNION ALL"
     "  SELECT 'group ' || coalesce(u.id, g.entityId)"
     "    FROM (SELECT entityId FROM RptGrowthEntity, RptDemoClock c"
     "           WHERE entityKind = 7 AND created <= c.t AND (deleted = 0 OR deleted > c.t)) g"
     "    FULL JOIN (SELECT id FROM UMGroups WHERE (groupFlags & 2) = 0) u ON u.id = g.entityId"
     "   WHERE u.id IS NULL OR g.entityId IS NULL)"},
    {"a client's package is on one release of it, a package of an agent type is of an agent the client has, and a "
     "media agent package is on a media agent",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT clientId || ' ' || package || ' on ' || count(DISTINCT releaseId) || ' releases' AS what"
     "    FROM RptCsServicePack GROUP BY clientId, package HAVING count(DISTINCT releaseId) > 1"
     "  UNION ALL SELECT p.clientId || ' ' || p.package || ' without its agent' FROM RptCsServicePack p"
     "   WHERE p.appTypeId <> 0 AND NOT EXISTS (SELECT 1 FROM APP_IDAName i"
     "                                           WHERE i.clientId = p.clientId AND i.appTypeId = p.appTypeId)"
     "  UNION ALL SELECT clientId || ' ' || package || ' on no media agent' FROM RptCsServicePack"
     "   WHERE package = 'Media Agent' AND clientId NOT IN (SELECT clientId FROM RptCsMediaAgent))"},
    {"an agent the configuration summary shows as retired (deleted) backs nothing up: no backup of the history is of "
     "its client and agent type, and no schedule names it",
     "SELECT group_concat(g.clientId || '/' || g.appTypeId, ', ') FROM RptCsAgent g"
     " WHERE g.deleted = 1"
     "   AND (EXISTS (SELECT 1 FROM JMBkpStats s JOIN APP_Application a ON a.id = s.appId"
     "                 WHERE a.clientId = g.clientId AND a.appTypeId = g.appTypeId)"
     "        OR EXISTS (SELECT 1 FROM RptSchedAssoc sa WHERE sa.clientId = g.clientId AND sa.appTypeId = g.appTypeId))"},
    {"a media agent's index cache in the readiness check is its own one as the configuration summary lists it (a "
     "cache of a pool that is not shared and of a type the summary shows, its first enabled path), and the index "
     "folder the index-cache content names (its first path on a catalogue cache, type 1) is enabled",
     "SELECT group_concat(x, ', ') FROM ("
     "  SELECT 'readiness ' || r.mediaAgentId AS x FROM RptHCREngineIndexCache r"
     "   WHERE r.indexCachePath IS NOT (SELECT a.Path FROM IdxAccessPath a JOIN IdxCache c ON c.IdxCacheId = a.IdxCacheId"
     "                                  JOIN IdxPool p ON p.IdxPoolId = c.IdxPoolId"
     "                                 WHERE a.ClientId = r.mediaAgentId AND p.IsShared = 0 AND a.Enabled <> 0"
     "                                   AND c.idxCacheType <> 2 ORDER BY a.IdxCacheId, a.IdxAccessPathId LIMIT 1)"
     "  UNION ALL"
     "  SELECT 'content folder ' || a.Path FROM IdxAccessPath a"
     "   WHERE a.Enabled = 0 AND a.IdxAccessPathId = (SELECT min(b.IdxAccessPathId) FROM IdxAccessPath b"
     "           JOIN IdxCache c ON c.IdxCacheId = b.IdxCacheId WHERE b.ClientId = a.ClientId AND c.idxCacheType = 1))"},
    {"a replication pair and an attempt of its job are in a state of work (starting, running, suspending, suspended, "
     "resuming, stopping, waiting) while they run and in a state of an end once ended: an attempt that has ended "
     "is no longer at work, a pair works while an attempt of its job runs, and its job runs while it works",
     "SELECT group_concat(x, ', ') FROM ("
     "  SELECT 'attempt ' || jobId || '/' || phaseNum || '/' || attemptNum AS x FROM RptBsRVLAttempt"
     "   WHERE (status IN (1, 2, 3, 4, 5, 6, 10)) = (endTime > 0)"
     "  UNION ALL"
     "  SELECT 'pair ' || p.pairId FROM RptBsReplicaPair p JOIN JMBkpStats s ON s.jobId = p.jobId"
     "   WHERE (p.pairState IN (1, 2, 3, 4, 5, 6, 10)) <> (s.status = 0)"
     "      OR (p.pairState IN (1, 2, 3, 4, 5, 6, 10)) <> EXISTS (SELECT 1 FROM RptBsRVLAttempt a"
     "          WHERE a.jobId = p.jobId AND a.clientId = p.srcClientId AND a.endTime = 0))"},
    {"a medium in movement is where the media reports say (its library, an export location or in transit), and "
     "one a movement took out of its library left it when the movement started",
     "SELECT group_concat(mv.mediaId, ', ') FROM RptTmMovement mv JOIN RptMdMedium d ON d.mediaId = mv.mediaId"
     "  LEFT JOIN RptTmLocation t ON t.id = mv.currentId"
     " WHERE t.name IS NOT CASE WHEN d.locKind IN (1, 2) THEN (SELECT l.LibraryName || ' (library)' FROM MMMedia m"
     "                           JOIN MMLibrary l ON l.LibraryId = m.LibraryId WHERE m.MediaId = d.mediaId)"
     "                      WHEN d.locKind = 4 THEN 'In transit' ELSE d.exportLocation END"
     "    OR (d.locKind IN (3, 4) AND mv.actionType = 1 AND mv.startTime > 0 AND d.lastExportTime <> mv.startTime)"},
    {"a drive's unmounts are its mounts but the medium it holds, and its hours since cleaning are no more than its "
     "hours in use nor than the hours since its last cleaning, which it has had unless they equal its hours in use",
     "SELECT group_concat(s.driveId, ', ') FROM RptLbDriveState s, RptDemoClock c"
     " WHERE s.odometer3 - s.odometer4 <> (s.mediaId <> 0) OR s.odometer2 > s.odometer1"
     "    OR (s.lastCleanTime <= 0 AND s.odometer2 <> s.odometer1)"
     "    OR (s.lastCleanTime > 0 AND s.odometer2 * 3600 > c.t - s.lastCleanTime)"},
    {"a movement leaves its medium where its state says: at its destination once it completed, at its source once it "
     "failed or was killed, at its source or in transit while it runs or waits",
     "SELECT group_concat(mv.actionId, ', ') FROM RptTmMovement mv"
     " WHERE CASE WHEN CASE WHEN mv.endTime > 0 THEN (mv.status & 12) = 0 AND (mv.status & 2) <> 0"
     "                      ELSE mv.status = 8 END THEN mv.currentId <> mv.destinationId"
     "            WHEN mv.endTime > 0 OR mv.status = 4 THEN mv.currentId <> mv.sourceId"
     "            ELSE mv.currentId NOT IN (mv.sourceId, (SELECT t.id FROM RptTmLocation t WHERE t.name = 'In transit'))"
     "       END"},
    {"a medium's backups count every job written to it: at least the jobs of the history it holds",
     "SELECT group_concat(m.mediaId || ' (' || m.backups || ' backups, ' || n.jobs || ' jobs)', ', ') FROM RptMdMedium m"
     "  JOIN (SELECT mediaId, count(DISTINCT jobId) AS jobs FROM RptJhJobMedia GROUP BY mediaId) n"
     "    ON n.mediaId = m.mediaId WHERE m.backups < n.jobs"},
    {"a restore read the media that held what it restored: each medium it names is assigned to a copy of its "
     "source's storage policy and holds a backup of its source that had ended before it started, or, for a subclient "
     "with no full backup of the history then, whose last full is older, is a medium of that subclient's primary "
     "copy that existed then; one of a source with a storage policy names a medium, failed or not, for it restored "
     "objects before it failed; and only a replication restore restores a source without one",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT r.jobId || ' reads ' || m.BarCode || ' of another policy' AS what FROM RptJhRestoreJob r"
     "    JOIN MMMedia m ON m.BarCode <> '' AND instr(', ' || r.mediaList || ',', ', ' || m.BarCode || ',') > 0"
     "    JOIN MMLibrary l ON l.LibraryId = m.LibraryId AND l.origHCId = r.hiveCellId"
     "    JOIN RptMdMedium d ON d.mediaId = m.MediaId"
     "   WHERE d.copyId NOT IN (SELECT c.id FROM archGroupCopy c JOIN APP_Application a ON a.dataArchGrpId = c.archGroupId"
     "                           WHERE a.clientId = r.srcClientId AND a.appTypeId = r.appTypeId"
     "                             AND a.instance = r.instance AND a.backupSet = r.backupSet)"
     "  UNION ALL"
     "  SELECT r.jobId || ' reads ' || m.BarCode FROM RptJhRestoreJob r"
     "    JOIN MMMedia m ON m.BarCode <> '' AND instr(', ' || r.mediaList || ',', ', ' || m.BarCode || ',') > 0"
     "    JOIN RptMdMedium d ON d.mediaId = m.MediaId"
     "   WHERE NOT EXISTS (SELECT 1 FROM RptJhJobMedia jm"
     "                       JOIN JMBkpStats b ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId"
     "                       JOIN APP_Application a ON a.id = b.appId"
     "                      WHERE jm.mediaId = m.MediaId AND a.clientId = r.srcClientId AND a.appTypeId = r.appTypeId"
     "                        AND a.instance = r.instance AND a.backupSet = r.backupSet"
     "                        AND b.servEndDate > 0 AND b.servEndDate <= r.startTime)"
     "     AND NOT EXISTS (SELECT 1 FROM APP_Application a JOIN archGroup g ON g.id = a.dataArchGrpId"
     "                      WHERE a.clientId = r.srcClientId AND a.appTypeId = r.appTypeId"
     "                        AND a.instance = r.instance AND a.backupSet = r.backupSet"
     "                        AND g.defaultCopy = d.copyId AND d.creationTime < r.startTime"
     "                        AND NOT EXISTS (SELECT 1 FROM JMBkpStats b WHERE b.appId = a.id AND b.bkpLevel = 1"
     "                                           AND b.status IN (1, 3, 14) AND b.servEndDate > 0"
     "                                           AND b.servEndDate <= r.startTime))"
     "  UNION ALL"
     "  SELECT r.jobId || ' reads nothing' FROM RptJhRestoreJob r"
     "   WHERE r.mediaList = ''"
     "     AND EXISTS (SELECT 1 FROM APP_Application a"
     "                  WHERE a.clientId = r.srcClientId AND a.appTypeId = r.appTypeId AND a.instance = r.instance"
     "                    AND a.backupSet = r.backupSet AND a.dataArchGrpId <> 0)"
     "  UNION ALL"
     "  SELECT r.jobId || ' restores a source without a storage policy' FROM RptJhRestoreJob r"
     "   WHERE r.jobId NOT IN (SELECT jobId FROM RptRhReplicatedVm)"
     "     AND NOT EXISTS (SELECT 1 FROM APP_Application a"
     "                      WHERE a.clientId = r.srcClientId AND a.appTypeId = r.appTypeId AND a.instance = r.instance"
     "                        AND a.backupSet = r.backupSet AND a.dataArchGrpId <> 0))"},
    {"a finished restore's objects are those it restored, skipped and failed, a killed or running one's at least "
     "those; one that completed, with warnings or not, failed none, and one that completed with errors failed some "
     "(the counts of a replication restore, agent type 106, are not shown)",
     "SELECT group_concat(jobId || ' ' || status || ': ' || objects || ' (' || totSuc || '/' || totSkipped || '/' || totFailed"
     "                    || ')', ', ')"
     "  FROM RptJhRestoreJob"
     " WHERE appTypeId <> 106"
     "   AND (CASE WHEN status IN (0, 4) THEN objects < totSuc + totSkipped + totFailed"
     "             ELSE objects <> totSuc + totSkipped + totFailed END"
     "        OR (status IN (1, 14) AND totFailed <> 0) OR (status = 3 AND totFailed = 0))"},
    {"a replicated machine's last synchronised backup job is a backup that had ended before its replication started",
     "SELECT group_concat(v.jobId || ' synced ' || v.lastSyncedBackupJob, ', ') FROM RptRhReplicatedVm v"
     "  JOIN RptJhRestoreJob r ON r.jobId = v.jobId"
     " WHERE v.lastSyncedBackupJob <> 0"
     "   AND NOT EXISTS (SELECT 1 FROM JMBkpStats b WHERE b.jobId = v.lastSyncedBackupJob"
     "                      AND b.servEndDate > 0 AND b.servEndDate <= r.startTime)"},
    {"a medium was last read by the last restore that read it: the latest restore of the history that names it, "
     "else before the history's first job; a medium that restores read has a last read, and one never read has none",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT v.volumeId || ' read ' || v.lastRestoreTime || ', the history ' || coalesce(h.last, 'never') AS what"
     "    FROM RptMdVolume v"
     "    LEFT JOIN (SELECT m.MediaId AS mediaId,"
     "                      max(CASE WHEN r.endTime = 0 THEN c.t ELSE min(r.endTime, c.t) END) AS last"
     "                 FROM RptJhRestoreJob r"
     "                 JOIN MMMedia m ON m.BarCode <> '' AND instr(', ' || r.mediaList || ',', ', ' || m.BarCode || ',') > 0"
     "                 JOIN MMLibrary l ON l.LibraryId = m.LibraryId AND l.origHCId = r.hiveCellId, RptDemoClock c"
     "                WHERE r.startTime < c.t GROUP BY m.MediaId) h ON h.mediaId = v.mediaId"
     "   WHERE v.lastRestoreTime IS NOT coalesce(h.last, v.lastRestoreTime)"
     "      OR (h.last IS NULL AND v.lastRestoreTime >= (SELECT min(servStartDate) FROM JMBkpStats WHERE servStartDate > 0))"
     "  UNION ALL SELECT d.mediaId || ' restores ' || d.restores || ', last read ' || x.last"
     "    FROM RptMdMedium d JOIN (SELECT mediaId, max(lastRestoreTime) AS last FROM RptMdVolume GROUP BY mediaId) x"
     "      ON x.mediaId = d.mediaId"
     "   WHERE (d.restores > 0) <> (x.last > 0))"},
    {"a catalog job's catalogue lists the jobs of the history written to its medium before it started, and no other",
     "WITH cat AS (SELECT c.jobId, c.catalogJobInfoXml AS xml, m.MediaId AS mediaId, x.startTime"
     "               FROM RptAhJobMedia c JOIN RptAhAdminJob x ON x.jobId = c.jobId AND x.opType = 70"
     "               JOIN MMMedia m ON m.BarCode = c.barcode WHERE c.barcode <> ''),"
     "     onMedium AS (SELECT cat.jobId AS catalogJob, jm.jobId FROM cat"
     "                    JOIN RptJhJobMedia jm ON jm.mediaId = cat.mediaId"
     "                    JOIN RptJcJobCopy k ON k.jobId = jm.jobId AND k.hiveCellId = jm.hiveCellId AND k.copyId = jm.copyId"
     "                    JOIN JMBkpStats b ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId"
     "                   WHERE CASE WHEN k.copyTime > 0 THEN k.copyTime ELSE b.servEndDate END <= cat.startTime)"
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT cat.jobId || ' misses ' || o.jobId AS what FROM cat JOIN onMedium o ON o.catalogJob = cat.jobId"
     "   WHERE instr(coalesce(cat.xml, ''), 'jobId=\"' || o.jobId || '\"') = 0"
     "  UNION ALL SELECT DISTINCT cat.jobId || ' lists ' || b.jobId FROM cat JOIN JMBkpStats b"
     "    ON instr(coalesce(cat.xml, ''), 'jobId=\"' || b.jobId || '\"') > 0"
     "   WHERE b.jobId NOT IN (SELECT o.jobId FROM onMedium o WHERE o.catalogJob = cat.jobId))"},
    {"a medium's restores count every restore that read it: at least the restores of the history that name it",
     "SELECT group_concat(m.mediaId || ' (' || m.restores || ' restores, ' || n.jobs || ' jobs)', ', ') FROM RptMdMedium m"
     "  JOIN (SELECT v.MediaId AS mediaId, count(*) AS jobs FROM RptJhRestoreJob r"
     "          JOIN MMMedia v ON v.BarCode <> '' AND instr(', ' || r.mediaList || ',', ', ' || v.BarCode || ',') > 0"
     "          JOIN MMLibrary l ON l.LibraryId = v.LibraryId AND l.origHCId = r.hiveCellId"
     "         GROUP BY v.MediaId) n"
     "    ON n.mediaId = m.mediaId WHERE m.restores < n.jobs"},
    {"a medium's mounts count every job that mounted it: at least the jobs of the history that did",
     "SELECT group_concat(m.mediaId || ' (' || m.mounts || ' mounts, ' || n.jobs || ' jobs)', ', ') FROM RptMdMedium m"
     "  JOIN (SELECT u.mediaId, count(*) AS jobs FROM " MEDIA_MOUNTS " u, RptDemoClock c"
     "         WHERE u.startTime < c.t GROUP BY u.mediaId) n"
     "    ON n.mediaId = m.mediaId WHERE m.mounts < n.jobs"},
    {"a backup job's attempt wrote through the job's own places: a data phase of a job's only attempt names the "
     "job's media agent, the library of its first medium (on its data policy's default copy first), the drive it used (none on a disk library) and the media "
     "agent's drive pool in that library, and wrote the job's transferred data and files; a phase that moves no data names only "
     "the job's media agent",
     "SELECT group_concat(p.jobId || '/' || p.attempt || '/' || p.phaseNum, ', ') FROM RptBsAttemptPhase p"
     "  JOIN JMBkpStats s ON s.jobId = p.jobId AND s.hiveCellId = p.hiveCellId"
     "  LEFT JOIN RptJhBkpJob b ON b.jobId = p.jobId AND b.hiveCellId = p.hiveCellId"
     "  LEFT JOIN APP_Client ma ON ma.id = b.mediaAgentId"
     "  LEFT JOIN MMDrivePool dp ON dp.ClientID = b.mediaAgentId AND dp.MasterPoolId IN (SELECT m.MasterPoolId"
     "    FROM MMMasterPool m JOIN MMLibrary l ON l.LibraryId = m.LibraryId WHERE l.LibraryName = p.libraryName)"
     " WHERE p.maName IS NOT ma.name"
     "    OR (p.dataPhase = 0 AND (p.libraryName IS NOT NULL OR p.driveName IS NOT NULL OR p.dataSize <> 0))"
     "    OR (p.dataPhase = 1 AND s.numAttempts = 1 AND ("
     "        p.libraryName IS NOT (SELECT l.LibraryName FROM RptJhJobMedia j JOIN MMMedia m ON m.MediaId = j.mediaId"
     "                               JOIN MMLibrary l ON l.LibraryId = m.LibraryId JOIN archGroup g ON g.id = s.dataArchGrpId"
     "                              WHERE j.jobId = p.jobId AND j.hiveCellId = p.hiveCellId"
     "                              ORDER BY j.copyId <> g.defaultCopy, j.copyId, j.mediaId LIMIT 1)"
     "     OR p.driveName IS NOT (SELECT d.DriveName FROM RptBsJobDrive j JOIN MMDrive d ON d.DriveId = j.driveId"
     "                             WHERE j.jobId = p.jobId ORDER BY d.DriveId LIMIT 1)"
     "     OR p.drivePoolName IS NOT dp.DrivePoolName OR p.dataSize <> s.nwTransBytes"
     "     OR p.objects <> s.totalNumOfFiles OR p.writeTime <> s.totalWriteTime))"},
    {"a SQL Server database that a job backed up went to a library of the domain (its backup device)",
     "SELECT group_concat(m.jobId, ', ') FROM JMMisc m"
     " WHERE m.itemType = 28 AND m.data LIKE '%JobManager_SQLJobInfo%' AND m.data LIKE '%backupDevice=\"_%'"
     "   AND NOT EXISTS (SELECT 1 FROM MMLibrary l WHERE m.data LIKE '%backupDevice=\"' || l.LibraryName || '\"%')"},
    {"a readiness row is a subclient of the domain: its client, agent type, instance, backup set, their names, "
     "the subclient's name and its storage policies for data, logs and incrementals",
     "SELECT group_concat(n.seq || ' (subclient ' || n.o_subClient || ')', ', ') FROM RptHCRNetworkRow n"
     "  LEFT JOIN APP_Application a ON a.id = n.o_subClient LEFT JOIN APP_Client c ON c.id = a.clientId"
     "  LEFT JOIN APP_iDAType t ON t.type = a.appTypeId LEFT JOIN APP_InstanceName i ON i.id = a.instance"
     "  LEFT JOIN APP_BackupSetName b ON b.id = a.backupSet LEFT JOIN archGroup g ON g.id = a.dataArchGrpId"
     "  LEFT JOIN archGroup ig ON ig.id = g.incrSP"
     " WHERE a.id IS NULL OR n.o_clientId IS NOT a.clientId OR n.o_clientName IS NOT c.name"
     "    OR n.o_appType IS NOT a.appTypeId OR n.o_appTypeName IS NOT coalesce(t.name, '')"
     "    OR n.o_instance IS NOT a.instance OR n.o_instanceName IS NOT coalesce(i.name, '')"
     "    OR n.o_backupSet IS NOT a.backupSet OR n.o_backupSetName IS NOT coalesce(b.name, '')"
     "    OR n.o_subClientName IS NOT a.subclientName OR n.o_dataStoragePolicy IS NOT a.dataArchGrpId"
     "    OR n.o_logStoragePolicy IS NOT a.logArchGrpId OR n.o_incrSP IS NOT coalesce(g.incrSP, 0)"
     "    OR n.o_incrSPName IS NOT coalesce(ig.name, '')"},
    {"a readiness disk path is a mount path of its library with that mount path's free space",
     "SELECT group_concat(s.seq, ', ') FROM RptHCREngineSpace s"
     " WHERE s.libraryName IS NOT (SELECT l.AliasName FROM MMLibrary l WHERE l.LibraryId = s.libraryId)"
     "    OR (s.libraryType = 3 AND NOT EXISTS (SELECT 1 FROM RptLbMountPath m WHERE m.libraryId = s.libraryId"
     "          AND m.name = s.pathName AND m.freeMB * 1024 = s.availableSpace))"},
    {"a readiness tape row counts the media of the inventory that its library's scratch pools of its media type hold",
     "SELECT group_concat(s.seq, ', ') FROM RptHCREngineSpace s"
     " WHERE s.libraryType <> 3 AND s.availableMedia IS NOT ("
     "       SELECT count(*) FROM MMMedia m JOIN RptSpScratchPool p ON p.spId = m.SpareGroupId"
     "        WHERE m.LibraryId = s.libraryId AND p.libraryId = m.LibraryId"
     "          AND CASE WHEN s.mediaTypeId BETWEEN 11001 AND 11999 THEN (p.spareGroupType & 32) <> 0"
     "                   ELSE (p.spareGroupType & 32) = 0 AND p.mediaTypeName = s.mediaTypeName END)"},
    {"a store's data is its copy's jobs' data: its application size is their application size, its size their "
     "size on media (the job copies it holds with data, not aged, all of its own copy)",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT s.name AS what FROM RptSpStore s JOIN ("
     "    SELECT j.storeId, sum(b.totalUncompBytes) AS app, sum(j.sizeOnMedia) AS written FROM RptJcJobCopy j"
     "      JOIN JMBkpStats b ON b.jobId = j.jobId AND b.hiveCellId = j.hiveCellId"
     "     WHERE j.storeId > 0 AND j.dataState IN (100, 101) AND j.agedTime <= 0 GROUP BY j.storeId) d"
     "    ON d.storeId = s.storeId"
     "   WHERE s.sizeOfApplication <> d.app OR s.sizeOfStore <> d.written"
     "  UNION ALL SELECT DISTINCT 'job copies of copy ' || j.copyId || ' in ' || s.name FROM RptJcJobCopy j"
     "    JOIN RptSpStore s ON s.storeId = j.storeId WHERE s.copyId <> j.copyId)"},
    {"a store with silo storage holds its data on disk or in silos: the data of its job copies that lie only on "
     "full volumes has moved to silos, the rest has not, and the two add up to its size",
     "SELECT group_concat(s.name, ', ') FROM RptSpStore s JOIN archGroupCopy c ON c.id = s.copyId"
     "  LEFT JOIN RptSpCopy x ON x.copyId = c.id"
     " WHERE ((c.dedupeFlags | coalesce(x.extraDedupeFlags, 0)) & 0x200000) <> 0"
     "   AND (s.sizeOfSiloedData + s.sizeOfNotSiloedData <> s.sizeOfStore"
     "        OR s.sizeOfSiloedData <> (SELECT coalesce(sum(j.sizeOnMedia), 0) FROM RptJcJobCopy j"
     "             WHERE j.storeId = s.storeId AND j.dataState IN (100, 101) AND j.agedTime <= 0"
     "               AND EXISTS (SELECT 1 FROM RptJhJobMedia m WHERE m.jobId = j.jobId"
     "                             AND m.hiveCellId = j.hiveCellId AND m.copyId = j.copyId)"
     "               AND NOT EXISTS (SELECT 1 FROM RptJhJobMedia m JOIN RptMdVolume v ON v.mediaId = m.mediaId"
     "                     WHERE m.jobId = j.jobId AND m.hiveCellId = j.hiveCellId AND m.copyId = j.copyId"
     "                       AND v.volumeFlags <> 2)))"},
    {"a medium's months in use are the whole months from its creation to now; it was made before anything was "
     "written to it, read from it or moved, and a catalog job names it as made then",
     "WITH now AS (SELECT datetime(t, 'unixepoch') AS t FROM RptDemoClock)"
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'months of ' || m.mediaId AS what FROM RptMdMedium m, now WHERE m.creationTime > 0"
     "   AND NOT (datetime(m.creationTime, 'unixepoch', '+' || m.monthsUsed || ' months') <= now.t"
     "            AND datetime(m.creationTime, 'unixepoch', '+' || (m.monthsUsed + 1) || ' months') > now.t)"
     "  UNION ALL SELECT 'volume ' || v.volumeId FROM RptMdVolume v JOIN RptMdMedium m ON m.mediaId = v.mediaId"
     "   WHERE min(coalesce(nullif(v.lastBackupTime, 0), m.creationTime), coalesce(nullif(v.lastRestoreTime, 0),"
     "             m.creationTime), coalesce(nullif(v.volumeFullTime, 0), m.creationTime)) < m.creationTime"
     "  UNION ALL SELECT DISTINCT 'jobs on ' || m.mediaId FROM RptJhJobMedia j JOIN RptMdMedium m ON m.mediaId = j.mediaId"
     "    JOIN JMBkpStats b ON b.jobId = j.jobId AND b.hiveCellId = j.hiveCellId WHERE b.servStartDate < m.creationTime"
     "  UNION ALL SELECT 'movement of ' || t.mediaId FROM RptTmMovement t JOIN RptMdMedium m ON m.mediaId = t.mediaId"
     "   WHERE t.startTime > 0 AND t.startTime < m.creationTime"
     "  UNION ALL SELECT 'catalog job ' || a.jobId FROM RptAhJobMedia a JOIN MMMedia x ON x.BarCode = a.barcode"
     "    JOIN RptMdMedium m ON m.mediaId = x.MediaId WHERE a.mediaCreationTime <> m.creationTime)"},
    {"a job's pinned retention end is the retain time of its job copy",
     "SELECT group_concat(f.jobId, ', ') FROM RptBsJobFacts f WHERE f.pinJobEndTime > 0 AND NOT EXISTS ("
     "  SELECT 1 FROM RptJcJobCopy j WHERE j.jobId = f.jobId AND j.hiveCellId = f.hiveCellId"
     "     AND j.dataState IN (100, 101) AND j.retainTime = f.pinJobEndTime)"},
    {"a selective copy holds the fulls its rule selects: of each subclient the first (0x1000: last) of each period",
     "WITH f AS ("
     "  SELECT c.id AS copyId, b.jobId, b.appId, b.servStartDate AS t,"
     "         ((c.flags | coalesce(x.extraCopyFlags, 0)) & 0x1000) <> 0 AS takeLast,"
     "         CASE r.rule WHEN 1 THEN b.jobId"
     "                     WHEN 2 THEN (b.servStartDate / 86400 - (r.dayNumber + 3) % 7) / 7"
     "                     WHEN 3 THEN strftime('%Y%m', b.servStartDate - 86400 * max(r.dayNumber - 1, 0), 'unixepoch')"
     "                     WHEN 4 THEN strftime('%Y', b.servStartDate, 'unixepoch') * 10"
     "                                 + (strftime('%m', b.servStartDate, 'unixepoch') - 1) / 3"
     "                     WHEN 5 THEN strftime('%Y', b.servStartDate, 'unixepoch') * 10"
     "                                 + (strftime('%m', b.servStartDate, 'unixepoch') - 1) / 6"
     "                     ELSE strftime('%Y', b.servStartDate, 'unixepoch') END AS period"
     "    FROM archGroupCopy c JOIN RptSpSelectiveRule r ON r.copyId = c.id"
     "    LEFT JOIN RptSpCopy x ON x.copyId = c.id JOIN archGroup g ON g.id = c.archGroupId"
     "    JOIN RptJcJobCopy s ON s.copyId = CASE WHEN c.sourceCopyId > 0 THEN c.sourceCopyId ELSE g.defaultCopy END"
     "     AND s.dataState IN (100, 101)"
     "    JOIN JMBkpStats b ON b.jobId = s.jobId AND b.hiveCellId = s.hiveCellId"
     "   WHERE c.type = 2 AND b.bkpLevel IN (1, 1024) AND b.status IN (1, 3, 14)),"
     " chosen AS (SELECT * FROM f WHERE NOT EXISTS (SELECT 1 FROM f o WHERE o.copyId = f.copyId"
     "   AND o.appId = f.appId AND o.period = f.period"
     "   AND CASE WHEN f.takeLast THEN o.t > f.t OR (o.t = f.t AND o.jobId > f.jobId)"
     "            ELSE o.t < f.t OR (o.t = f.t AND o.jobId < f.jobId) END))"
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT j.jobId || ' on copy ' || j.copyId || ' not selected' AS what FROM RptJcJobCopy j"
     "   WHERE j.copyId IN (SELECT copyId FROM RptSpSelectiveRule)"
     "     AND NOT EXISTS (SELECT 1 FROM chosen c WHERE c.copyId = j.copyId AND c.jobId = j.jobId)"
     "  UNION ALL SELECT c.jobId || ' selected, not on copy ' || c.copyId FROM chosen c"
     "   WHERE NOT EXISTS (SELECT 1 FROM RptJcJobCopy j WHERE j.copyId = c.copyId AND j.jobId = c.jobId))"},
    {"a job the backup job summaries keep without limit is kept without limit on its policy's primary copy",
     "SELECT group_concat(f.jobId, ', ') FROM RptBsJobFacts f"
     "  JOIN JMBkpStats b ON b.jobId = f.jobId AND b.hiveCellId = f.hiveCellId"
     "  JOIN APP_Application a ON a.id = b.appId JOIN archGroup g ON g.id = a.dataArchGrpId"
     "  JOIN RptJcJobCopy j ON j.jobId = f.jobId AND j.hiveCellId = f.hiveCellId AND j.copyId = g.defaultCopy"
     " WHERE f.retentionDays >= 2147483647 AND j.retainTime <> 0"},
    {"status tracking's state of a job on a secondary copy is its job copy there",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT s.jobId || ' on copy ' || s.copyId AS what FROM RptStJobCopy s"
     "    LEFT JOIN rpt_jc_jobs j ON j.jobId = s.jobId AND j.copyId = s.copyId AND j.hiveCellId = 2"
     "   WHERE j.jobId IS NULL OR (s.copyStatus = 100) <> j.onCopy OR (s.copyStatus <> 100 AND NOT j.toCopy)"
     "  UNION ALL SELECT j.jobId || ' on copy ' || j.copyId FROM rpt_jc_jobs j"
     "   WHERE j.hiveCellId = 2 AND (j.onCopy OR j.toCopy) AND j.copyId NOT IN (SELECT defaultCopy FROM archGroup)"
     "     AND NOT EXISTS (SELECT 1 FROM RptStJobCopy s WHERE s.jobId = j.jobId AND s.copyId = j.copyId))"},
    {"the configuration summary's agents, subclient data and property changes fall inside the history, none after now",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'agent ' || clientId || '/' || appTypeId AS what, installTime AS t FROM RptCsAgent WHERE installTime <> 0"
     "  UNION ALL SELECT 'subclient data ' || subclientId, lastUpdate FROM RptCsSubclient WHERE lastUpdate <> 0"
     "  UNION ALL SELECT 'subclient property ' || id, modified FROM APP_SubClientProp WHERE modified <> 0"
     "  UNION ALL SELECT 'backup set property ' || id, modified FROM APP_BackupSetProp WHERE modified <> 0)"
     " WHERE t > (SELECT t FROM RptDemoClock) OR t < (SELECT t - 61 * 86400 FROM RptJhSeedTime)"},
    {"the index-cache content's jobs, drive pool uses and files fall inside the history, none after now; "
     "a job of the history keeps its times there",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT DISTINCT what FROM ("
     "    SELECT 'job ' || jobId AS what, servStartDate AS t FROM JMAdminJobStatsTable"
     "    UNION ALL SELECT 'job ' || jobId, servEndDate FROM JMAdminJobStatsTable"
     "    UNION ALL SELECT 'drive pool use ' || id, reservedTime FROM JMJobResourceHistory"
     "    UNION ALL SELECT 'file ' || id, cTime FROM archFile WHERE fileType = 2 OR jobId IN ("
     "      SELECT jobId FROM JMAdminJobStatsTable))"
     "   WHERE t > (SELECT t FROM RptDemoClock) OR t < (SELECT t - 61 * 86400 FROM RptJhSeedTime)"
     "  UNION ALL SELECT 'job ' || a.jobId || ' unlike the history' FROM JMAdminJobStatsTable a"
     "    JOIN JMBkpStats b ON b.jobId = a.jobId"
     "   WHERE a.servStartDate <> b.servStartDate OR a.servEndDate <> b.servEndDate"
     "      OR a.fullCycleNum <> b.fullCycleNum OR a.bkpLevel <> b.bkpLevel)"},
    {"no backup job starts or ends after now, a job completed with errors missed files, and a virtual machine's "
     "backup lies inside its job",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'job ' || jobId AS what FROM JMBkpStats"
     "   WHERE servStartDate > (SELECT t FROM RptDemoClock) OR servEndDate > (SELECT t FROM RptDemoClock)"
     "      OR (status = 3 AND backupFileFailures + backupFolderFailures + scanFileFailures + scanFolderFailures = 0)"
     "  UNION ALL SELECT 'machine ' || v.seq || ' of job ' || v.jobId FROM RptBsBackupVm v"
     "    JOIN JMBkpStats b ON b.jobId = v.jobId AND b.hiveCellId = v.hiveCellId"
     "   WHERE v.startTime < b.servStartDate OR v.endTime > b.servEndDate)"},
    {"nothing happened after now: a job copy is verified after its job ended, and no copy, restore, "
     "administrative job or volume's write, restore or filling is dated after now",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'verification of ' || c.jobId || ' on copy ' || c.copyId AS what FROM RptJcJobCopy c"
     "    JOIN JMBkpStats b ON b.jobId = c.jobId AND b.hiveCellId = c.hiveCellId"
     "   WHERE c.verifyTime > 0 AND (c.verifyTime < b.servEndDate OR c.verifyTime > (SELECT t FROM RptDemoClock))"
     "  UNION ALL SELECT 'verification of ' || v.jobId || ' on copy ' || v.copyId FROM RptJcVerification v"
     "    JOIN JMBkpStats b ON b.jobId = v.jobId AND b.hiveCellId = v.hiveCellId"
     "   WHERE v.verifyTime < b.servEndDate OR v.verifyTime > (SELECT t FROM RptDemoClock)"
     "  UNION ALL SELECT 'copy of ' || jobId || ' on copy ' || copyId FROM RptJcJobCopy"
     "   WHERE copyTime > (SELECT t FROM RptDemoClock)"
     "  UNION ALL SELECT 'restore ' || jobId FROM RptJhRestoreJob"
     "   WHERE startTime > (SELECT t FROM RptDemoClock) OR endTime > (SELECT t FROM RptDemoClock)"
     "  UNION ALL SELECT 'administrative job ' || jobId FROM RptJhAdminJob"
     "   WHERE startTime > (SELECT t FROM RptDemoClock) OR endTime > (SELECT t FROM RptDemoClock)"
     "  UNION ALL SELECT 'volume ' || volumeId FROM RptMdVolume"
     "   WHERE max(lastBackupTime, lastRestoreTime, volumeFullTime) > (SELECT t FROM RptDemoClock))"},
    {"a media movement started and ended inside the history, none after now, and is due back after it started",
     "SELECT group_concat(mediaId || '/' || actionId, ', ') FROM RptTmMovement"
     " WHERE (startTime <> 0 AND (startTime < (SELECT t - 61 * 86400 FROM RptJhSeedTime)"
     "                            OR startTime > (SELECT t FROM RptDemoClock)))"
     "    OR (endTime <> 0 AND (endTime < startTime OR endTime > (SELECT t FROM RptDemoClock)))"
     "    OR (dueBack > 0 AND dueBack < max(startTime, (SELECT t FROM RptDemoClock) * (startTime = 0)))"},
    {"a library's, a media agent's and an agent's user groups are the enabled groups that hold rights on it "
     "(on a library, on a media agent, on the agent's client, or on every one of the kind), by name, a name "
     "that holds a comma in double quotes; "
     "every agent of the domain names them",
     "WITH granted (entityType, entityId, name, listed) AS ("
     "  SELECT a.entityType, a.entityId, g.name,"
     "         CASE WHEN instr(g.name, ',') > 0 THEN '\"' || g.name || '\"' ELSE g.name END"
     "    FROM UMSecurityAssociations a JOIN UMGroups g ON g.id = a.userGroupId"
     "   WHERE a.userGroupId > 0 AND (g.groupFlags & 3) = 1),"
     " shown (what, entityType, entityId, groups) AS ("
     "  SELECT 'library ' || libraryId, 4, libraryId, userGroups FROM RptLbLibrary"
     "  UNION ALL SELECT 'media agent ' || clientId, 3, clientId, userGroups FROM RptCsMediaAgent"
     "  UNION ALL SELECT 'agent ' || i.clientId || '/' || i.appTypeId, 1, i.clientId, x.userGroups"
     "    FROM (SELECT DISTINCT clientId, appTypeId FROM APP_IDAName) i"
     "    LEFT JOIN RptCsAgent x ON x.clientId = i.clientId AND x.appTypeId = i.appTypeId)"
     "SELECT group_concat(what || ' [' || coalesce(groups, '') || ']', ', ') FROM shown s"
     " WHERE coalesce(groups, '') <> coalesce((SELECT group_concat(listed, ', ') FROM (SELECT DISTINCT name, listed FROM granted r"
     "   WHERE r.entityType = s.entityType AND r.entityId IN (0, s.entityId) ORDER BY name)), '')"},
    {"a copy's retention rules are those of a copy of the domain, under its storage policy",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'copy ' || r.copyId AS what FROM RptCopyRule r LEFT JOIN archGroupCopy c ON c.id = r.copyId"
     "   WHERE c.id IS NULL OR c.archGroupId IS NOT r.archGroupId"
     "  UNION ALL SELECT DISTINCT 'extended rules of copy ' || copyId FROM RptCopyExtRule"
     "   WHERE copyId NOT IN (SELECT id FROM archGroupCopy))"},
    {"a subclient's contents and storage policy are those of a subclient of the domain",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT DISTINCT 'contents of ' || subclientId AS what FROM RptJhSubclientContent"
     "   WHERE subclientId NOT IN (SELECT id FROM APP_Application)"
     "  UNION ALL SELECT 'policy of ' || subclientId FROM RptSubclientPolicy"
     "   WHERE subclientId NOT IN (SELECT id FROM APP_Application) OR archGroupId NOT IN (SELECT id FROM archGroup))"},
    {"a knowledge-base article is of a failure reason that a job of the domain names",
     "SELECT group_concat(a.reasonId || '/' || a.seq, ', ') FROM EvKBArticle a"
     " WHERE NOT EXISTS (SELECT 1 FROM RptAhAdminJob j"
     "   WHERE ',' || replace(j.failReasonIds, ' ', '') || ',' LIKE '%,' || a.reasonId || ',%')"},
    {"a job-manager setting of one agent type is of an agent type that subclients of the domain have",
     "SELECT group_concat(id, ', ') FROM QZGlobalParam"
     " WHERE (name LIKE 'JMChunkSizeMB!_%' ESCAPE '!' OR name LIKE 'JMUpdateIntervalSec!_%' ESCAPE '!')"
     "   AND CAST(substr(name, instr(name, '_') + 1) AS INTEGER) NOT IN (SELECT appTypeId FROM APP_Application)"},
    {"a library's default scratch pool is its first scratch pool that is not a cleaning pool, none when it has none",
     "SELECT group_concat(l.libraryId || ' ' || l.scratchPool, ', ') FROM RptLbLibrary l"
     " WHERE l.scratchPool IS NOT coalesce((SELECT p.name FROM RptSpScratchPool p"
     "   WHERE p.libraryId = l.libraryId AND p.spareGroupType <> 32 ORDER BY p.spId LIMIT 1), '')"},
    {"a data path's scratch pool is its library's default scratch pool",
     "SELECT group_concat(d.copyId || '/' || d.seq || ' ' || d.spareGroupName, ', ') FROM RptSpDataPath d"
     " WHERE d.spareGroupName IS NOT coalesce((SELECT p.name FROM RptSpScratchPool p"
     "         WHERE p.libraryId = d.libraryId AND p.spareGroupType <> 32 ORDER BY p.spId LIMIT 1), '')"},
    {"there is one drive pool for each library and media agent that a data path or a drive controller connects, "
     "in the library's master pool, named after its media agent, and none for another",
     "WITH pair AS (SELECT libraryId, mediaAgentId AS clientId FROM RptSpDataPath"
     "              UNION SELECT r.libraryId, c.clientId FROM RptLbDriveController c"
     "                      JOIN RptLbDrive r ON r.driveId = c.driveId),"
     "     pool AS (SELECT p.*, m.LibraryId FROM MMDrivePool p LEFT JOIN MMMasterPool m ON m.MasterPoolId = p.MasterPoolId)"
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'pool ' || p.DrivePoolId AS what FROM pool p"
     "   WHERE p.DrivePoolName IS NOT 'DrivePool(' || (SELECT c.name FROM APP_Client c WHERE c.id = p.ClientID) || ')'"
     "      OR NOT EXISTS (SELECT 1 FROM pair x WHERE x.libraryId = p.LibraryId AND x.clientId = p.ClientID)"
     "      OR EXISTS (SELECT 1 FROM pool q WHERE q.LibraryId = p.LibraryId AND q.ClientID = p.ClientID"
     "                   AND q.DrivePoolId <> p.DrivePoolId)"
     "  UNION ALL SELECT 'no pool of ' || x.clientId || ' in ' || x.libraryId FROM pair x"
     "   WHERE NOT EXISTS (SELECT 1 FROM pool p WHERE p.LibraryId = x.libraryId AND p.ClientID = x.clientId))"},
    {"a drive pool named by a data path, a readiness row, a job attempt or a job's resources is the pool of its "
     "media agent in its library's master pool (a job's resources: a library that holds the job's media)",
     "WITH pool AS (SELECT p.DrivePoolId, p.DrivePoolName, p.ClientID, c.name AS maName, l.LibraryId, l.LibraryName,"
     "                     l.AliasName FROM MMDrivePool p JOIN MMMasterPool m ON m.MasterPoolId = p.MasterPoolId"
     "                JOIN MMLibrary l ON l.LibraryId = m.LibraryId LEFT JOIN APP_Client c ON c.id = p.ClientID)"
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'path ' || d.copyId || '/' || d.seq AS what FROM RptSpDataPath d"
     "   WHERE NOT EXISTS (SELECT 1 FROM pool p WHERE p.LibraryId = d.libraryId AND p.ClientID = d.mediaAgentId"
     "                       AND p.DrivePoolName = d.drivePoolName)"
     "  UNION ALL SELECT 'subclient path ' || x.id FROM RptCsDataPath x"
     "   WHERE NOT EXISTS (SELECT 1 FROM pool p WHERE p.AliasName = x.libraryAliasName AND p.ClientID = x.mediaAgentId"
     "                       AND p.DrivePoolName = x.drivePoolName)"
     "  UNION ALL SELECT 'readiness path ' || n.o_dataPathId FROM RptHCRNetworkRow n"
     "   WHERE n.o_dataPathNum <> 0"
     "     AND NOT EXISTS (SELECT 1 FROM pool p WHERE p.AliasName = n.o_libraryAliasName AND p.maName = n.o_mediaAgentName"
     "                       AND p.DrivePoolName = n.o_drivePoolName)"
     "  UNION ALL SELECT 'attempt ' || a.jobId || '/' || a.attempt || '/' || a.phaseNum FROM RptBsAttemptPhase a"
     "   WHERE a.drivePoolName IS NOT NULL"
     "     AND NOT EXISTS (SELECT 1 FROM pool p WHERE p.LibraryName = a.libraryName AND p.maName = a.maName"
     "                       AND p.DrivePoolName = a.drivePoolName)"
     "  UNION ALL SELECT 'job ' || r.jobId || ' use ' || r.id FROM JMJobResourceHistory r"
     "   WHERE NOT EXISTS (SELECT 1 FROM pool p JOIN RptJhJobMedia j ON j.jobId = r.jobId"
     "                       JOIN MMMedia m ON m.MediaId = j.mediaId"
     "                      WHERE p.DrivePoolId = r.DrivePoolId AND m.LibraryId = p.LibraryId))"},
    {"a data path's master pool is its library's, and a drive of a library is in its library's master pool",
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT 'path ' || d.copyId || '/' || d.seq || ' ' || d.masterPoolName AS what FROM RptSpDataPath d"
     "   WHERE d.masterPoolName IS NOT coalesce((SELECT m.MasterPoolName FROM MMMasterPool m"
     "           WHERE m.LibraryId = d.libraryId ORDER BY m.MasterPoolId LIMIT 1), '')"
     "  UNION ALL SELECT 'drive ' || v.DriveName FROM RptLbDrive r JOIN MMDrive v ON v.DriveId = r.driveId"
     "   WHERE NOT EXISTS (SELECT 1 FROM MMMasterPool m WHERE m.MasterPoolId = v.MasterPoolId AND m.LibraryId = r.libraryId))"},
    {"status tracking's library of a copy is the library of the copy's default data path, none without one",
     "SELECT group_concat(c.id || ' ' || coalesce(s.libraryId, 'none'), ', ') FROM archGroupCopy c"
     "  LEFT JOIN RptStCopyLibrary s ON s.copyId = c.id"
     " WHERE s.libraryId IS NOT (SELECT d.libraryId FROM RptSpDataPath d"
     "   WHERE d.copyId = c.id AND (d.flags & 1) <> 0 ORDER BY d.seq LIMIT 1)"},
    {"a policy's content-indexing server is a search node of the domain, named as its client",
     "SELECT group_concat(ci.archGroupId || ' ' || ci.serverName, ', ') FROM RptSpContentIndex ci"
     " WHERE NOT EXISTS (SELECT 1 FROM APP_Client c JOIN RptCsSearchCloudNode n ON n.clientId = c.id"
     "   WHERE c.name = ci.serverName)"},
    {"a client's inventory operating system (its client properties, as the client and media agent tables "
     "compose them) is the client's operating system, an edition or platform at most added",
     "SELECT group_concat(c.name || ' ' || inv.os, ', ') FROM APP_Client c"
     "  JOIN (SELECT componentNameId AS clientId,"
     "               max(CASE attrName WHEN 'OS Name' THEN attrVal END)"
     "               || CASE WHEN instr(max(CASE attrName WHEN 'OS Name' THEN attrVal END), 'Windows') > 0 THEN ''"
     "                       ELSE ' ' || coalesce(max(CASE attrName WHEN 'OS Version' THEN attrVal END), '') END AS os"
     "          FROM APP_ClientProp WHERE modified = 0 GROUP BY componentNameId"
     "        HAVING max(attrName = 'OS Name')) inv ON inv.clientId = c.id"
     "  LEFT JOIN simOperatingSystem o ON o.id = c.simOperatingSystemId"
     " WHERE o.name IS NULL OR substr(inv.os, 1, length(o.name)) <> o.name"},
    {"a restore job restores the data of a subclient its source client had when the job started: its agent type, "
     "instance and backup set",
     "SELECT group_concat(jobId, ', ') FROM RptJhRestoreJob r WHERE NOT EXISTS ("
     "  SELECT 1 FROM APP_Application a WHERE a.clientId = r.srcClientId AND a.appTypeId = r.appTypeId"
     "     AND a.instance = r.instance AND a.backupSet = r.backupSet AND a.refTime <= r.startTime)"},
    {"every job whose options, events or date formats the domain keeps is a job of the domain: a backup, restore "
     "or administrative job of the history, an older backup, or a report job of a task (an event of no job names 0)",
     "WITH jobs (jobId) AS (SELECT jobId FROM JMBkpStats UNION SELECT jobId FROM RptJhRestoreJob"
     "  UNION SELECT jobId FROM RptJhAdminJob UNION SELECT jobId FROM RptAhAdminJob UNION SELECT jobId FROM RptAdminReqJob"
     "  UNION SELECT jobId FROM RptJhJobMedia UNION SELECT jobId FROM RptMdReconOrphanJob UNION SELECT jobId FROM TM_JobTask)"
     "SELECT group_concat(what, ', ') FROM ("
     "  SELECT DISTINCT 'options of ' || jobId AS what FROM JMJobOptions WHERE jobId NOT IN jobs"
     "  UNION ALL SELECT 'option document of ' || jobId FROM TM_JobOptionsXML WHERE jobId NOT IN jobs"
     "  UNION ALL SELECT 'event ' || id || ' of ' || (jobId_h * 4294967296 + jobId_l) FROM evMsg"
     "   WHERE (jobId_h <> 0 OR jobId_l <> 0) AND jobId_h * 4294967296 + jobId_l NOT IN jobs"
     "  UNION ALL SELECT 'date formats of ' || jobId FROM RptJobDateTimeFormat WHERE jobId NOT IN jobs)"},
    {"a restore job's user is a login of the domain",
     "SELECT group_concat(jobId || ' ' || userName, ', ') FROM RptJhRestoreJob"
     " WHERE userName NOT IN (SELECT login FROM UMUsers)"},
    {"a restore job's path is written in its destination client's style (a drive or a share on Windows, from / "
     "elsewhere)",
     "SELECT group_concat(r.jobId || ' ' || r.path, ', ') FROM RptJhRestoreJob r JOIN APP_Client c ON c.id = r.destClientId"
     "  LEFT JOIN simOperatingSystem o ON o.id = c.simOperatingSystemId"
     " WHERE r.path <> '' AND CASE WHEN o.name LIKE 'Windows%'"
     "                             THEN r.path NOT GLOB '[A-Z]:\\*' AND r.path NOT GLOB '\\\\[a-z0-9]*\\*'"
     "                             ELSE r.path NOT GLOB '/*' END"},
    {"a restore job goes to a client of its source client's platform (Windows or not), but for a cloud "
     "application's data (agent type 107), which no client's file system holds",
     "SELECT group_concat(r.jobId || ' ' || s.name || ' to ' || d.name, ', ') FROM RptJhRestoreJob r"
     "  JOIN APP_Client s ON s.id = r.srcClientId JOIN APP_Client d ON d.id = r.destClientId"
     "  LEFT JOIN simOperatingSystem so ON so.id = s.simOperatingSystemId"
     "  LEFT JOIN simOperatingSystem do ON do.id = d.simOperatingSystemId"
     " WHERE r.appTypeId <> 107 AND (coalesce(so.name, '') LIKE 'Windows%') <> (coalesce(do.name, '') LIKE 'Windows%')"},
    {"a restore job's options name its destination as the restore does: its destination client, and its path "
     "where it has one, none where it has none",
     "SELECT group_concat(r.jobId, ', ') FROM RptJhRestoreJob r JOIN APP_Client c ON c.id = r.destClientId"
     "  JOIN TM_JobOptionsXML x ON x.jobId = r.jobId AND x.hiveCellId = r.hiveCellId"
     " WHERE instr(x.xmlValue, '<destination ') > 0"
     "   AND (instr(x.xmlValue, ' destinationClient=\"' || replace(replace(replace(c.name, '&', '&amp;'), '<',"
     "              '&lt;'), '\"', '&quot;') || '\"') = 0"
     "        OR CASE WHEN r.path = '' THEN instr(x.xmlValue, ' destinationPath=') > 0"
     "                ELSE instr(x.xmlValue, ' destinationPath=\"' || replace(replace(replace(r.path, '&', '&amp;'),"
     "                           '<', '&lt;'), '\"', '&quot;') || '\"') = 0 END)"},
    {"a backup job spent its transfer time inside its run: none when it moved no data, no more than its "
     "duration when it has ended",
     "SELECT group_concat(jobId, ', ') FROM JMBkpStats"
     " WHERE totalWriteTime > 0 AND ((nwTransBytes = 0 AND totalUncompBytes = 0)"
     "                               OR (servEndDate > 0 AND totalWriteTime > duration))"},
    {"a backup job that has not ended has so far transferred its transferred data in its transfer time (its "
     "current size and time), an ended one has no current size or time",
     "SELECT group_concat(b.jobId, ', ') FROM JMBkpStats b"
     "  JOIN RptJhBkpJob j ON j.jobId = b.jobId AND j.hiveCellId = b.hiveCellId"
     " WHERE CASE WHEN b.servEndDate = 0 THEN j.currentSize <> b.nwTransBytes OR j.currentTime <> b.totalWriteTime"
     "            ELSE j.currentSize <> 0 OR j.currentTime <> 0 END"},
    {"an auxiliary copy job wrote for no longer than it ran, one that completed or runs having copied nothing "
     "spent no time writing, one that failed (for want of resources) copied and wrote nothing, and one still "
     "running has written what the job copies it is copying hold so far (nothing: they hold no data yet)",
     "SELECT group_concat(jobId, ', ') FROM RptJhAdminJob"
     " WHERE opType = 31 AND ((status IN (0, 1, 3, 14) AND totalSize = 0 AND writeTime <> 0)"
     "   OR (status = 2 AND (totalSize <> 0 OR writeTime <> 0))"
     "   OR (status = 0 AND totalSize <> (SELECT coalesce(sum(j.sizeOnMedia), 0) FROM RptJcJobCopy j"
     "                                   WHERE j.copyId = RptJhAdminJob.agcId AND j.dataState = 102))"
     "   OR writeTime > CASE WHEN endTime > 0 THEN endTime ELSE (SELECT t FROM RptDemoClock) END - startTime)"},
    {"a time an administrative job's information names lies inside the job's run (the search, tagging, legal hold, "
     "site and result-set phases of a compliance job ran while it ran)",
     "WITH RECURSIVE part(jobId, s, e, rest, val) AS ("
     "  SELECT jobId, startTime, endTime, jobInfo, NULL FROM RptAhAdminJob WHERE jobInfo IS NOT NULL"
     "  UNION ALL SELECT jobId, s, e, substr(rest, instr(rest, '\"') + 1),"
     "                   substr(rest, 1, instr(rest, '\"') - 1) FROM part WHERE instr(rest, '\"') > 0)"
     "SELECT group_concat(jobId || ' at ' || val, ', ') FROM part"
     " WHERE val GLOB '1[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]' AND CAST(val AS INTEGER) NOT BETWEEN s AND e"},
    {"an administrative job that completed without errors failed in none of its parts: no client's update failed, "
     "no monitored client failed, its task on the mount path did not fail, it exported every medium it took and "
     "no compliance phase failed a file",
     "WITH job AS ("
     "  SELECT a.jobId, coalesce(h.status, a.status) AS status, a.opType, a.taskStatus, a.totalMedia,"
     "         a.totalSuccess, coalesce(a.jobInfo, '') AS info"
     "    FROM RptAhAdminJob a LEFT JOIN RptJhAdminJob h ON h.jobId = a.jobId"
     "  UNION SELECT h.jobId, h.status, h.opType, 0, 0, 0, '' FROM RptJhAdminJob h"
     "   WHERE h.jobId NOT IN (SELECT jobId FROM RptAhAdminJob)),"
     "failed AS ("
     "  SELECT jobId, 'client ' || clientName AS what FROM JMMorvaneUpdateStatus WHERE status = 2 OR category = 3"
     "  UNION ALL SELECT jobId, 'monitored ' || clientName FROM RptAhLmClientStatus WHERE status = 3"
     "  UNION ALL SELECT jobId, 'task' FROM job WHERE opType = 61 AND taskStatus = 1"
     "  UNION ALL SELECT jobId, 'media' FROM job WHERE opType = 53 AND totalSuccess < totalMedia"
     "  UNION ALL SELECT j.jobId, 'phase ' || p.tag FROM job j"
     "    JOIN (SELECT '<tagging ' AS tag, ' field7=\"' AS attr UNION ALL SELECT '<moss ', ' field7=\"'"
     "          UNION ALL SELECT '<resultSet ', ' field6=\"' UNION ALL SELECT '<legalHold ', ' field12=\"') p"
     "      ON instr(j.info, p.tag) > 0"
     "   WHERE CAST(substr(substr(j.info, instr(j.info, p.tag)), instr(substr(j.info, instr(j.info, p.tag)), p.attr)"
     "                     + length(p.attr)) AS INTEGER) > 0)"
     "SELECT group_concat(f.jobId || ' ' || f.what, ', ') FROM failed f JOIN job j ON j.jobId = f.jobId"
     " WHERE j.status = 1"},
};
#undef MEDIA_AGENT_JOBS
#undef MEDIA_MOUNTS

// Dates of the demo domain come from its clock: each lies inside the job
// history (from 61 days before the history's day) and none after now.  A
// column holds dates when every value it holds, beside 0, -1 and the "without
// end" 2147483647, is a time of 2015 to 2029 in seconds since 1970.  These
// columns may hold other dates, each for its reason:
const std::set<std::string> kDatesOutsideTheHistory = {
    // A schedule's next run is after now.
    "RptSchedSubTask.nextRunTime",
    // The growth report counts five months back from now: clients, groups,
    // users and libraries came before the job history began.
    "RptGrowthEntity.created",
    "RptGrowthEntity.deleted",
    // A medium's age is the point of the media reports' "months in use"
    // warning, so some media are older than the history; a catalog job
    // names its medium as made then.
    "RptMdMedium.creationTime",
    "RptAhJobMedia.mediaCreationTime",
    // Retained-until and due-back times lie ahead: a job copy's retain time,
    // what follows from it for a medium, a store and a job, a hold's extended
    // retention, a medium's pin and a moved medium's return.
    "RptJcJobCopy.retainTime",
    "RptMdMedium.retentionExpireTime",
    "MMMedia.retentionExpireTime",
    "RptMdMedium.pinExpireTime",
    "RptSpStore.retainUntil",
    "RptBsJobFacts.pinJobEndTime",
    "RptCsLegalHold.extRetention",
    "RptTmMovement.dueBack",
    // The licence history lists the releases the management server ran over
    // the years before this one: its point is their age.
    "LicUsageHistory.createTimeUTC",
};

// One text listing each column of `table` whose dates fall outside the
// history or after now ("" when none).
std::string datesOutsideTheHistory(const std::string& db, const std::string& table) {
    const std::string columns =
        scalarSqlite(db, "SELECT group_concat(name, char(10)) FROM pragma_table_info(" + sqlText(table) + ")", "", "");
    // Splitting at line feeds gives one column per turn. An empty list gives no turn at all, which
    // leaves the collected terms empty for the check behind the loop.
    std::istringstream in(columns);
    // The terms collect one SELECT per column, so a whole table is examined by a single query
    // however many columns it has.
    std::string column, terms;
    while (std::getline(in, column)) {
        // The exemption goes by the exact text "table.column", letter case included. A renamed
        // column therefore loses its exemption and is checked like the others until the set is
        // changed as well.
        if (kDatesOutsideTheHistory.count(table + "." + column)) continue;
        // The double quotes keep a column usable as an identifier when its name is also an SQL
        // word.
        const std::string c = "\"" + column + "\"";
        // A comparison is 1 or 0 in SQLite, so sum() over this expression counts the rows outside
        // the history. The same text serves the printed count and the closing condition. The names
        // histLo and histHi come from the single history row that is put in front of the finished
        // query.
        const std::string outside = "(" + c + " < histLo OR " + c + " > histHi)";
        // An aggregate SELECT that gives its one row only when the HAVING holds. The filter first
        // drops 0, -1 and 2147483647; then the smallest and largest values left decide whether the
        // column holds dates at all. With 0, 35 and 1736000000 the 0 is dropped, the minimum is
        // 35, and the column is passed over as one without dates. If all values left lie in 2015
        // to 2029, those beyond the two limits are counted, and a count above 0 makes the row.
        terms += std::string(terms.empty() ? "" : " UNION ALL ") + "SELECT " + sqlText(table + "." + column) +
                 " || ': ' || sum(" + outside + ") || ' of ' || count(*) || ', ' || date(min(" + c +
                 "), 'unixepoch') || ' to ' || date(max(" + c + "), 'unixepoch') AS what FROM \"" + table +
                 "\", history WHERE typeof(" + c + ") = 'integer' AND " + c +
                 " NOT IN (0, -1, 2147483647) HAVING count(*) > 0 AND min(" + c + ") >= 1420070400 AND max(" + c +
                 ") < 1893456000 AND sum(" + outside + ") > 0";
    }
    // Without this return the query would end in "FROM ()", which is not valid SQL, and a table
    // whose columns are all exempt would come out as a finding instead of as a table in order.
    if (terms.empty()) return "";
    // The limits are selected once, as a table of a single row, so the cross join in each term
    // adds no rows and all columns are measured alike. When no term gives a row, group_concat has
    // nothing to join and the answer is the empty text that the caller takes for no finding.
    return scalarSqlite(db,
                        "WITH history AS (SELECT (SELECT t - 61 * 86400 FROM RptJhSeedTime) AS histLo,"
                        " (SELECT t FROM RptDemoClock) AS histHi) SELECT group_concat(what, '; ') FROM (" +
                            terms + ")",
                        "<no answer>", "");
}

// Times of 2015 to 2029 in seconds since 1970: what a date column holds.
constexpr long long kFirstTime = 1420070400;
// The end is exclusive: 1893456000 is the first second of 2030. Comparisons therefore use < with
// this limit and >= with the first one. datesOutsideTheHistory writes the same two numbers into
// its SQL as literals, so a change here has to be made there too.
constexpr long long kTimesEnd = 1893456000;

// A date written inside a text: a moment (from = to), or a whole day from
// its first second to its last.
struct TextDate {
    std::string what;  // as the text names it: "fromTime 2025-01-01 00:00:00", "14 December 2026"
    // Both ends are inclusive, in seconds since 1970 and in UTC. Keeping an interval lets a caller
    // ask whether a written day overlaps a range, instead of picking one moment of the day and
    // judging by that.
    long long from, to;
};

// Goes by the end of the name and ignores letter case: fromTime, servStartDate and lastUpdate
// pass, timeZoneId does not. The name is taken by value because it is lowercased in place. An
// empty name is shorter than both endings and gives false, which datesInText relies on for a
// number that stands in none of the places it knows.
bool namesATime(std::string name) {
    // std::tolower is defined for the values of unsigned char and for EOF. A byte above 127 is
    // negative where char is signed, so it is converted first.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto endsWith = [&](const char* tail) {
        const std::string t(tail);
        // The length is compared first. For a name shorter than the ending the subtraction would
        // wrap round to a huge position, and compare would throw out_of_range.
        return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    return endsWith("time") || endsWith("date");
}

// Decides how far datesInText walks back from an equals sign to find the start of an attribute's
// name. A colon is not a word character, so an attribute with a prefix, x:endTime, is read as
// endTime. The cast is needed for the same reason as in namesATime.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The field of the reference-copy condition a <values> at `at` belongs to,
// -1 when it stands in none.
long long conditionField(const std::string& text, size_t at) {
    // rfind with a position takes the last opening that begins at or before it. With several
    // conditions in a row a value is thus tied to the nearest one in front of it, not to the first
    // one of the text.
    const size_t open = text.rfind("<conditions", at);
    if (open == std::string::npos) return -1;
    // The end of the opening tag bounds the search for its attribute. A field attribute found
    // behind it belongs to a later element and must not be taken for this condition's.
    const size_t end = text.find('>', open);
    // The leading space is part of the search so that the tail of a longer attribute name, such as
    // subfield, does not match.
    const size_t field = text.find(" field=\"", open);
    if (field == std::string::npos || field > end) return -1;
    // The 8 is the length of the searched text, the space, the name, the equals sign and the
    // opening quote, so the conversion starts at the value. atoll stops at the closing quote:
    // field="12" gives 12.
    return std::atoll(text.c_str() + field + 8);
}

// Writes a time in UTC, the zone in which timegm reads the written dates further down, so the
// result does not depend on the machine's time zone. 1735689600 becomes 2025-01-01 00:00:00, the
// same form in which the demo writes its dates with the year first.
std::string utc(long long t) {
    const time_t tt = static_cast<time_t>(t);
    std::tm tm{};
    // gmtime_r fills the caller's own structure, where gmtime would return a static one shared by
    // all its callers.
    gmtime_r(&tt, &tm);
    // The format gives 19 characters for a year of four digits, so 32 leave room for them and the
    // closing zero. The one caller passes times that have already been limited to 2015 to 2029.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// The dates written inside one text value of column `column`: the times an
// XML message holds (a number in an attribute or element named like a time,
// fromTime, endTime, servStartDate, or in the values of a reference-copy
// condition on a time field), a cell that is a time of a column named like
// one, and dates written out as the demo writes them ("2026-10-13
// 00:26:40", "10/13/2026 00:26:40", "14 December 2026").
std::vector<TextDate> datesInText(const std::string& column, const std::string& text) {
    // The condition fields whose values are times. A number in a values element counts as a date
    // only under one of them: with field 12, 1736000000 is read as a date, with field 2 the same
    // number is not. A further field that holds times has to be added here, or its values go
    // unchecked.
    static const std::set<long long> kTimeFields = {1, 11, 12, 13, 14, 18, 19, 48};
    // Filled in two rounds, first the numbers, then the dates written out. The order of the result
    // is therefore not the order in the text.
    std::vector<TextDate> dates;
    // Visits each run of digits once. The index moves by one over other characters and jumps to
    // the end of a run once it has been judged, so a run is taken as a whole and ten digits from
    // the middle of a longer number are not mistaken for a time.
    for (size_t b = 0; b < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[b]))) {
            ++b;
            continue;
        }
        // After the loop below, e stands one past the last digit and [b, e) is the run. e may
        // equal the size of the text, which is why the tests of the character behind the number
        // compare e with the size first.
        size_t e = b;
        while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) ++e;
        // A run of more than 12 digits becomes 0 without being converted, which keeps the value
        // far from the limit of long long. 0 lies below kFirstTime, so such a run gives no date.
        // Times of today's size have 10 digits.
        const long long t = e - b <= 12 ? std::atoll(text.substr(b, e - b).c_str()) : 0;
        // Stays empty when the number stands in none of the three places tested below, for
        // instance in running text. An empty name is no time, so the number is dropped without a
        // further case.
        std::string name;
        // A cell that is nothing but digits brings no name of its own, so the column's name
        // decides: 1797038400 in OpTime is a date, in a column named count it would be a mere
        // number.
        if (b == 0 && e == text.size()) {
            name = column;
        } else if (b >= 2 && text.compare(b - 2, 2, "=\"") == 0 && e < text.size() && text[e] == '"') {
            // Here b - 2 is the equals sign. From there n walks back over word characters to the
            // start of the attribute's name; for fromTime="1735689600" it stops at the f. The
            // condition above also asks for the closing quote directly behind the digits, so a
            // number that merely begins a longer attribute value is not taken.
            size_t n = b - 2;
            while (n > 0 && isWordChar(text[n - 1])) --n;
            // The length runs from n up to the equals sign, which is left out. With no word
            // character in front of the sign, n stays where it was and the name is empty.
            name = text.substr(n, b - 2 - n);
        } else if (b >= 1 && text[b - 1] == '>' && e < text.size() && text[e] == '<') {
            // b - 1 is the > in front of the number, and the nearest < before it opens that tag.
            // The number must also be followed directly by <, so an element that holds more than
            // digits is left to the written formats below.
            const size_t open = text.rfind('<', b - 1);
            // The length leaves out both brackets. In <job><endTime>1797038400 the number starts
            // at 14 and the tag opens at 5, and 14 - 1 - 5 - 1 gives the 7 letters of endTime. A
            // closing tag in front keeps its slash in the name.
            if (open != std::string::npos) name = text.substr(open + 1, b - 1 - open - 1);
        }
        // conditionField is asked only for a name of exactly "values", the one whose meaning
        // depends on the condition around it. Its -1 for no condition is not among the time fields
        // and so gives false.
        const bool time = namesATime(name) || (name == "values" && kTimeFields.count(conditionField(text, b)));
        // The range is a second test behind the name. toTime="604800" is a relative range of seven
        // days: it has a time's name but lies far below 2015 and is dropped. A date from a number
        // is one moment, so both ends are the same value.
        if (time && t >= kFirstTime && t < kTimesEnd) dates.push_back({name + " " + utc(t), t, t});
        // Moves on whether or not the run was a date. Without this step the loop would stand on
        // the same digit for good.
        b = e;
    }
    // The parentheses make the month's name a sub-match of its own, the third one in the pattern
    // that uses it. Only full names with a capital letter are recognised, as the match respects
    // letter case.
    static const char* const kMonths =
        "(January|February|March|April|May|June|July|August|September|October|November|December)";
    // Static, because compiling a std::regex is slow and this function is called for each text
    // value of the database. The table holds what differs between the formats. What the loop reads
    // by fixed numbers has to be alike in all of them: sub-match 1 is the character in front, 5
    // the time of day, 6 to 8 its hour, minute and second.
    static const struct {
        // The default grammar has no look-behind, so the character in front of a date is matched
        // as sub-match 1 and cut off again later. It keeps 12025-12-01 from being read as
        // 2025-12-01, and the look-ahead does the same behind the last digit. The third pattern
        // ends in an empty group so that sub-match 5 exists there as well, with length 0.
        std::regex pattern;
        // The first format has the year in sub-match 2 and the day in 4. The second has the month
        // in 2, the day in 3 and the year in 4, so 12/01/2025 is 1 December, not 12 January. The
        // third has the day in front of the month's name. A new format needs its numbers set to
        // match its groups.
        int year, month, day;  // sub-match of each; the month's may be its name
    } kWritten[] = {
        {std::regex("(^|[^0-9])([0-9]{4})-([0-9]{2})-([0-9]{2})(?![0-9])( ([0-9]{2}):([0-9]{2}):([0-9]{2}))?"), 2, 3,
         4},
        {std::regex("(^|[^0-9/])([0-9]{2})/([0-9]{2})/([0-9]{4})(?![0-9])( ([0-9]{2}):([0-9]{2}):([0-9]{2}))?"), 4, 2,
         3},
        {std::regex(std::string("(^|[^0-9])([0-9]{1,2}) ") + kMonths + " ([0-9]{4})(?![0-9])()"), 4, 3, 2},
    };
    // The position in this list is the month's number counted from 0, so the order matters. The
    // spelling has to agree with kMonths: a name that matched there but is missing here would get
    // the number 12, which the range check below drops without a word.
    static const std::vector<std::string> kMonthNames = {"January",   "February", "March",    "April",
                                                         "May",       "June",     "July",     "August",
                                                         "September", "October",  "November", "December"};
    // Goes over the text once per format, so all dates of the first format come before those of
    // the second, wherever they stand. A caller that compares the whole list has to expect this
    // order.
    for (const auto& w : kWritten) {
        // An iterator built without arguments marks the end. The matches do not overlap, and the
        // iterator refers to the text and the pattern instead of copying them; both outlive the
        // loop.
        for (std::sregex_iterator m(text.begin(), text.end(), w.pattern), end; m != end; ++m) {
            const std::smatch& s = *m;
            // All fields start at zero, so a date without a time of day begins at 00:00:00.
            std::tm tm{};
            // struct tm counts its years from 1900. The pattern lets only four digits through, so
            // stoi has a number to read and 2026 becomes 126.
            tm.tm_year = std::stoi(s[w.year]) - 1900;
            const std::string month = s[w.month];
            // Months count from 0 in struct tm. The digits "10" give 9, and the name October gives
            // its place in the list, also 9. The first character is enough to tell the two apart,
            // as a sub-match is either all digits or a name.
            tm.tm_mon =
                std::isdigit(static_cast<unsigned char>(month[0]))
                    ? std::stoi(month) - 1
                    : static_cast<int>(std::find(kMonthNames.begin(), kMonthNames.end(), month) - kMonthNames.begin());
            tm.tm_mday = std::stoi(s[w.day]);
            // In the first two formats the time of day is optional and its group may be unmatched;
            // in the third the group is matched but empty. Both cases mean a whole day.
            const bool moment = s[5].matched && s[5].length() > 0;
            if (moment) {
                // Sub-matches 6 to 8 are set only together with 5. Reading them for a date without
                // a time of day would give stoi an empty text, and it throws on that.
                tm.tm_hour = std::stoi(s[6]);
                tm.tm_min = std::stoi(s[7]);
                tm.tm_sec = std::stoi(s[8]);
            }
            // timegm carries an excess over instead of refusing it: month 13 would turn into
            // January of the next year and come out as a plausible date. Digits that only look
            // like a date are therefore dropped before the conversion. An unknown month name, with
            // the number 12, ends here too.
            if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31) continue;
            // timegm reads the fields as UTC, so the result can be compared directly with the
            // demo's clock. mktime would shift it by the time zone of the machine the test runs
            // on.
            const long long t = timegm(&tm);
            // The same limits as for numbers. A written date before 2015 or from 2030 on is no
            // date of the demo domain to this reader and is left out, not reported as lying
            // outside the history.
            if (t < kFirstTime || t >= kTimesEnd) continue;
            // Takes off the character that was matched in front of the date. Its length is 0 when
            // the date opens the text and 1 elsewhere.
            const std::string written = s.str().substr(s[1].length());
            // A day has 86400 seconds, so the last one is 86399 after the first: 2025-12-01 runs
            // from 00:00:00 to 23:59:59. With a time of day the date is a single second.
            dates.push_back({written, t, moment ? t : t + 86399});
        }
    }
    return dates;
}

// Texts whose dates may lie outside the history, by table and the row's
// first column, each for its reason:
const std::map<std::string, const char*> kTextsWithDatesOutsideTheHistory = {
    // The schedule interval report lists a schedule's runs, which lie after
    // now: its name and range name the week after the demo's clock, and a
    // week across the year end.
    {"TM_Task 77103", "the week after now"},
    {"TM_Task 77104", "a week across the year end, after now"},
};

// One text listing each text value whose dates fall outside [lo, hi]:
// "table.column of key: date, date" per value, "; " between them.  The
// columns in which it read a date go to `read`.
std::string textDatesOutside(const std::string& db, long long lo, long long hi, std::set<std::string>& read) {
    // One read-only connection serves the whole scan, so the scan cannot change the database it
    // examines, and the many queries do not open the file anew each time.
    sqlite3* conn = nullptr;
    std::string found;
    // sqlite3_open_v2 usually hands back a handle even when it fails, and that handle has to be
    // released too. Closing a null handle does nothing.
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(conn);
        // The caller expects the empty text, so any other text counts as a finding. A database
        // that does not open thereby fails the test instead of passing for one without wrong
        // dates.
        return "<no answer>";
    }
    // Runs a query and calls each once per row, giving it an accessor for the columns of that row.
    // The callback's parameter is generic because the accessor is itself a lambda, whose type
    // cannot be written down.
    auto rows = [&](const std::string& sql, auto&& each) {
        sqlite3_stmt* st = nullptr;
        // A statement that does not compile goes into the result together with its SQL. The
        // caller's comparison then fails and shows which query it was, where skipping it would
        // hide the values it was meant to read.
        if (sqlite3_prepare_v2(conn, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            found += "<no answer: " + sql + ">";
            return;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Copies the value, since the pointer SQLite returns holds only until the next step or
            // the finalize. NULL becomes the empty text, which contains no date.
            auto text = [&](int i) {
                const unsigned char* v = sqlite3_column_text(st, i);
                return std::string(v ? reinterpret_cast<const char*>(v) : "");
            };
            // The accessor reads whatever row the statement stands on, so a callback has to use it
            // during the call and must not keep it.
            each(text);
        }
        // Each statement has to be finalized before the connection is closed; sqlite3_close
        // refuses with SQLITE_BUSY while one is left and keeps the connection open.
        sqlite3_finalize(st);
    };
    // The names are collected before the tables are read, so one statement is finished before the
    // next begins and the three levels of loops do not nest queries.
    std::vector<std::string> tables;
    // The sorted order makes a failure list its findings in the same sequence at each run, which
    // helps when two runs are compared.
    rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
         [&](auto&& text) { tables.push_back(text(0)); });
    for (const std::string& table : tables) {
        std::vector<std::string> columns;
        // ORDER BY cid keeps the declared order and so makes columns[0] the table's first column.
        // The query below uses it to name the row, and the exemptions are keyed by it.
        rows("SELECT name FROM pragma_table_info(" + sqlText(table) + ") ORDER BY cid",
             [&](auto&& text) { columns.push_back(text(0)); });
        // The first column is looked through as well: it appears twice in its own query, once as
        // the key of the row and once as the text to read.
        for (const std::string& column : columns) {
            const std::string c = "\"" + column + "\"";
            // typeof looks at the stored value and not at the column's declared type, as SQLite
            // can hold texts and integers in one column. Times stored as integers are checked by
            // datesOutsideTheHistory; here come the texts, among them digits that were stored as
            // text.
            rows("SELECT \"" + columns[0] + "\", " + c + " FROM \"" + table + "\" WHERE typeof(" + c + ") = 'text'",
                 [&](auto&& text) {
                     // Has the form of the keys in the exemption map, for instance "TM_Task
                     // 77103". It leaves out the column, so an exemption covers all texts of the
                     // row.
                     const std::string key = table + " " + text(0);
                     std::string outside;
                     // The column's name matters only for a cell that is a bare number. In longer
                     // texts the attribute and element names inside decide, or the written form
                     // does.
                     for (const TextDate& d : datesInText(column, text(1))) {
                         // Noted before the range test, so a column whose dates are all in order
                         // is recorded too. The caller uses the set to prove that the scan reached
                         // the columns known to hold dates.
                         read.insert(table + "." + column);
                         // Two intervals overlap when each ends no earlier than the other begins.
                         // A written day thus passes as soon as one second of it lies within the
                         // limits: with the clock at 10:00, that same day is accepted although it
                         // ends 14 hours later. For a moment the test is simply lo <= t <= hi.
                         if (d.to >= lo && d.from <= hi) continue;
                         outside += (outside.empty() ? "" : ", ") + d.what;
                     }
                     // The exemption is looked up after the dates were read, so an exempt row
                     // still adds its column to the set of columns read. Findings of one value are
                     // joined by commas, the values among themselves by semicolons.
                     if (!outside.empty() && !kTextsWithDatesOutsideTheHistory.count(key))
                         found +=
                             (found.empty() ? "" : "; ") + table + "." + column + " of " + text(0) + ": " + outside;
                 });
        }
    }
    sqlite3_close(conn);
    return found;
}

// The rows of a query on the database, every column as text.
std::vector<std::vector<std::string>> rowsOf(const std::string& db, const char* sql) {
    // Starts as null so that the close below has a defined argument whatever the open does with
    // it.
    sqlite3* conn = nullptr;
    std::vector<std::vector<std::string>> out;
    // A database that does not open gives no rows, the same as a query that finds nothing. The
    // callers therefore assert that the result is not empty before they conclude anything from it.
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) out = sweep::queryRows(conn, sql);
    // Runs after a failed open as well, since the handle may exist even then.
    sqlite3_close(conn);
    return out;
}

}  // namespace

// Runs the whole list against one database. EXPECT lets the loop go on after a broken rule, which
// matters because the tables are tied together: one wrong seed row can offend several rules, and
// seeing all of them at once points to the row.
TEST(DemoOwnedFacts, EveryTableAgreesWithTheOwnerOfItsFacts) {
    const std::string db = demoTemplateDatabase();
    // The last two arguments keep two outcomes apart. A query that gives no answer reads as "<no
    // answer>" and fails, so a rule with an error in its SQL does not pass. NULL, the sign of no
    // offenders, reads as the empty text.
    for (const Rule& r : kRules) EXPECT_EQ(scalarSqlite(db, r.offenders, "<no answer>", ""), "") << r.what;
}

// One job id is one job, in every table that names one: an id of the
// backup range (3000000 + subclient x 100 + day, below the restores'
// 3100000) is a backup of the job history (JMBkpStats).  Jobs older than
// the history have ids of their own.
TEST(DemoOwnedFacts, AnIdOfTheBackupRangeIsABackupOfTheHistory) {
    const std::string db = demoTemplateDatabase();
    // Finds the columns by their names, so a new table with a job id is covered without a change
    // here. Lowercasing takes in names such as volumeFullJobId. The second pattern is for an id
    // split into two columns, as in evMsg, where jobId_l is the low half; ids of the backup range
    // fit into it whole. The underscore is escaped because LIKE reads a bare one as any character.
    const std::string columns = scalarSqlite(db,
                                             "SELECT group_concat(m.name || '.' || p.name, char(10))"
                                             "  FROM sqlite_master m, pragma_table_info(m.name) p"
                                             " WHERE m.type = 'table' AND (lower(p.name) LIKE '%jobid'"
                                             "    OR lower(p.name) LIKE '%jobid\\_l' ESCAPE '\\')",
                                             "", "");
    std::istringstream in(columns);
    // Takes each column the query found, so the end of the test can prove that the search by name
    // reached the columns that matter.
    std::set<std::string> read;
    std::string column, found;
    while (std::getline(in, column)) {
        read.insert(column);
        // The query wrote the name as table, dot, column, and the first dot divides it again. This
        // relies on table names without a dot.
        const size_t dot = column.find('.');
        const std::string t = "\"" + column.substr(0, dot) + "\"", c = "\"" + column.substr(dot + 1) + "\"";
        // With a subclient 12 and a day 5 the id is 3000000 + 1200 + 5 = 3001205, and it has to be
        // in JMBkpStats wherever it appears. Values outside 3000000 to 3099999 are other jobs, or
        // the 0 of no job, and are not looked at. DISTINCT names an id once, however many rows
        // repeat it. Unlike most of the rules, this compares the id alone, without its hiveCellId.
        const std::string ids =
            scalarSqlite(db,
                         "SELECT group_concat(DISTINCT " + c + ") FROM " + t + " WHERE typeof(" + c +
                             ") = 'integer' AND " + c + " BETWEEN 3000000 AND 3099999 AND " + c +
                             " NOT IN (SELECT jobId FROM JMBkpStats)",
                         "<no answer>", "");
        // Findings are gathered over all columns and compared once after the loop, so a failure
        // shows each table that names the unknown job and not just the first.
        if (!ids.empty()) found += (found.empty() ? "" : "; ") + column + ": " + ids;
    }
    EXPECT_EQ(found, "");
    // The tables that name a job in more than one way are read too.
    for (const char* c : {"RptJhJobMedia.jobId", "RptMdVolume.volumeFullJobId", "RptTmMovement.jobId",
                          "RptMdReconOrphanJob.jobId", "RptMdSnapExtPruned.snapJobId", "evMsg.jobId_l"})
        EXPECT_TRUE(read.count(c)) << c;
}

// The media for recovery name a medium's type as the inventory does: a disk
// or cloud volume is of type 10001 (its container reads N/A), a tape of its
// LTO type.  The body runs for a report job of every client, seen by a
// user who may see all of them.
TEST(DemoOwnedFacts, MediaForRecoveryTakeAMediumsTypeFromTheInventory) {
    // Works on the shared demo database and not on the template the other checks use, because the
    // body needs a selection row written for it. The row is taken out again at the end.
    DemoDatabase& demo = DemoDatabase::get();
    // The set-up and clean-up statements repeat this number as a literal, so all of them have to
    // be changed together.
    const int job = 776190;
    // OR REPLACE and the DELETE give the same start whether or not an earlier run left rows of
    // this job behind. No ids are entered for the job, so the report is not narrowed to chosen
    // clients.
    demo.exec("INSERT OR REPLACE INTO RptJobSelection (reportJobId, userId) VALUES (776190, 0);"
              "DELETE FROM RptJobSelectionIds WHERE reportJobId = 776190;");
    RptGetMediaForRecovery rec(nullptr);
    // An assertion and not an expectation: if the body refuses the job, there are no rows worth
    // reading and the checks below would only add noise.
    ASSERT_EQ(rec.setValues(job), 0);
    // Keyed by bar code, so a medium that comes back in several rows is kept once, with the type
    // of its last row.
    std::map<std::string, int> types;  // bar code -> the body's media type
    // The pointer is taken once and read anew in the callback: the record stays where it is while
    // forEachRow moves from row to row. Values to be kept therefore have to be copied out, as the
    // map does.
    const RptGetMediaForRecovery_t* r = rec.getDataPtr();
    ASSERT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
                  // A row without a medium id has no type to compare and is left out.
                  if (r->o_mediaId > 0) types[r->o_barcode] = r->o_mediaTypeId;
              }),
              0);
    std::string unlike;
    // The first direction of the check: whatever the body returned has to agree with
    // MMMedia.MediaTypeId. It says nothing about media the body failed to return; the fixed list
    // below is for those.
    for (const auto& [barcode, type] : types) {
        const std::string owned = scalarSqlite(
            demo.path(), "SELECT MediaTypeId FROM MMMedia WHERE BarCode = '" + barcode + "'", "<no answer>", "");
        // Compared as text, since the helper returns text. A bar code that the inventory does not
        // have gives no number and so counts as unlike, with what was read in the brackets.
        if (owned != std::to_string(type)) unlike += barcode + " " + std::to_string(type) + " (" + owned + ") ";
    }
    EXPECT_EQ(unlike, "");
    // Fixed examples of both kinds, two volumes of type 10001 and two tapes of different types.
    // They make the test fail when the body returns no rows, a result to which the comparison
    // above would have no objection.
    const std::map<std::string, int> want = {
        {"CLOUD_C01", 10001}, {"DISK_V01", 10001}, {"TP0001L6", 8003}, {"RM0105L7", 8002}};
    // operator[] adds a missing bar code with the type 0, so a medium the body did not return
    // shows as 0 against the wanted type instead of ending the test.
    for (const auto& [barcode, type] : want) EXPECT_EQ(types[barcode], type) << barcode;
    // The whole test program shares this database, so the selection must not stay behind for later
    // tests.
    demo.exec("DELETE FROM RptJobSelection WHERE reportJobId = 776190;");
}

// Hands the tables one by one to datesOutsideTheHistory, which recognises date columns by their
// values. A new table is thereby covered without being named here, and one whose dates lie outside
// for a good reason needs an entry in the set of exemptions. Integers alone are examined; dates
// inside texts have a test of their own.
TEST(DemoOwnedFacts, NoDateBeforeTheHistoryOrAfterNow) {
    const std::string db = demoTemplateDatabase();
    const std::string tables = scalarSqlite(
        db, "SELECT group_concat(name, char(10)) FROM sqlite_master WHERE type = 'table' ORDER BY name", "", "");
    // Without this check an empty list of tables would give the loop no turn, and the test would
    // pass without having looked at a single date. The clock's table is a fair witness, as the
    // limits are read from it.
    ASSERT_NE(tables.find("RptDemoClock"), std::string::npos);
    std::istringstream in(tables);
    std::string table, found;
    while (std::getline(in, table)) {
        const std::string offenders = datesOutsideTheHistory(db, table);
        // Puts one line per table with findings into the text, so a failure shows the whole
        // extent, for instance after the clock was moved but a seed file kept fixed dates.
        if (!offenders.empty()) found += (found.empty() ? "" : "\n") + offenders;
    }
    EXPECT_EQ(found, "");
}

// The dates written inside texts come from the clock as well: an XML
// message's times, a reference-copy condition on a time, a date written out.
TEST(DemoOwnedFacts, NoDateInATextBeforeTheHistoryOrAfterNow) {
    const std::string db = demoTemplateDatabase();
    // The history begins 61 x 86400 = 5270400 seconds before the seed time, the same limit that
    // the rules and datesOutsideTheHistory use in their SQL. The "0" takes the place of a missing
    // answer because stoll throws on a text that is no number.
    const long long lo = std::stoll(scalarSqlite(db, "SELECT t - 61 * 86400 FROM RptJhSeedTime", "0"));
    // The upper limit is the demo's clock and not the present, so the result does not change with
    // the day on which the test runs.
    const long long hi = std::stoll(scalarSqlite(db, "SELECT t FROM RptDemoClock", "0"));
    // Turns a missing seed time into a failure at this point. With a lower limit of 0 no date
    // could be too old, and half of the check would be gone without notice.
    ASSERT_GT(lo, kFirstTime);
    std::set<std::string> read;
    // Fills the set of columns read as a side effect, so it has to run before the loop that asks
    // for them.
    EXPECT_EQ(textDatesOutside(db, lo, hi, read), "");
    // A reader that finds no date reads nothing: these hold dates.
    for (const char* column : {"JMMisc.data", "RptBsRefCopy.criteria", "RptBsRefCopy.association", "TM_Task.xmlOptions",
                               "TM_Task.taskName", "simInstalledPackages.OpTime"})
        EXPECT_TRUE(read.count(column)) << column;
}

// What a job's information texts say happened in the job happened while it
// ran: a database's backup (the SQL Server and Exchange jobs' databases),
// a reference copy's sources.
TEST(DemoOwnedFacts, ATimeInAJobsInformationLiesInsideTheJob) {
    // The other tests compare dates with the whole history; this one compares them with the run of
    // the very job they describe, which is a much narrower limit and differs from row to row.
    const std::string db = demoTemplateDatabase();
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Brings two kinds of text into one shape: job, name of the column, text, start and end of the
    // job. The name is selected as a literal so that each row tells datesInText where its text
    // came from. The inner joins leave out a text whose job is not in JMBkpStats, as there is no
    // run to compare it with.
    ASSERT_EQ(sqlite3_prepare_v2(conn,
                                 "SELECT m.jobId, 'JMMisc.data', m.data, b.servStartDate, b.servEndDate FROM JMMisc m"
                                 " JOIN JMBkpStats b ON b.jobId = m.jobId AND b.hiveCellId = m.hivecellId"
                                 " WHERE m.itemType = 28"
                                 " UNION ALL SELECT r.jobId, 'RptBsRefCopy.association', r.association,"
                                 " b.servStartDate, b.servEndDate FROM RptBsRefCopy r"
                                 " JOIN JMBkpStats b ON b.jobId = r.jobId AND b.hiveCellId = r.hiveCellId",
                                 -1, &st, nullptr),
              SQLITE_OK);
    std::string outside;
    // Counts the times that were compared, so that the end of the test can tell texts in order
    // from texts in which no time was found.
    int read = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Copied into a string at once, as SQLite's pointer does not outlive the next step.
        const std::string text = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        // Both come from the job's row in JMBkpStats and not from the text, so the text is
        // measured against the owner of the fact.
        const long long start = sqlite3_column_int64(st, 3), end = sqlite3_column_int64(st, 4);
        // The column's name comes from the row. It would matter only for a text that is a bare
        // number; in these texts the attribute names inside give the meaning.
        for (const TextDate& d : datesInText(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), text)) {
            // The description of a date begins with the name under which the text gives it, so its
            // first 9 or 7 characters pick out startTime and endTime. Dates under other names,
            // such as the values of a condition, are not compared with the run.
            if (d.what.compare(0, 9, "startTime") != 0 && d.what.compare(0, 7, "endTime") != 0) continue;
            ++read;
            // Both limits are inclusive: a database whose backup ended in the same second as its
            // job lies inside. These dates are moments, so from and to are equal and the two
            // comparisons look at one value.
            if (d.from < start || d.to > end)
                outside += std::to_string(sqlite3_column_int64(st, 0)) + " " + d.what + "; ";
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(conn);
    EXPECT_EQ(outside, "");
    EXPECT_GT(read, 0) << "the jobs' information texts hold times";
}

// A replication pair's failed items are the list of them that its source
// client keeps (the demo spool's replicafailed/<set>_<pair>.txt, none
// without a list), as many as the database counts, and its job's failed
// files are the same list (jobfailed/<job>_<client>.txt).
TEST(DemoOwnedFacts, APairsFailedItemsAreTheListItsClientKeeps) {
    // The columns are used by position below: 0 is the replication set, 1 the pair, 2 the count of
    // failed items, 3 the job and 4 the source client. The names of the list files are put
    // together from them, so a changed SELECT needs a look at the loop.
    const auto pairs = rowsOf(demoTemplateDatabase(),
                              "SELECT replicaSetId, pairId, failedItems, jobId, srcClientId FROM RptBsReplicaPair");
    // rowsOf gives an empty result for a database that does not open, too. The test stops here,
    // since a loop over no pairs would find no difference.
    ASSERT_FALSE(pairs.empty());
    std::string differ;
    // Sums the lines found in all lists. Pairs that count 0 agree with lists that are not there,
    // so without this sum a wrong folder could go unnoticed among them.
    int listed = 0;
    // RPT_SOURCE_DIR has to be defined by the build as a text. The lists are thus read from the
    // source tree, not from the installation the tests set up.
    const std::string spool = std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool/";
    // Returns the lines of a file without the empty ones. A file that does not exist gives an
    // empty list, which is right for a pair that counts 0 failed items and a difference for any
    // other.
    auto lines = [](const std::string& path) {
        std::ifstream list(path);
        std::vector<std::string> out;
        // Empty lines are passed over, so a blank line at the end of a list does not raise its
        // count.
        for (std::string line; std::getline(list, line);)
            if (!line.empty()) out.push_back(line);
        return out;
    };
    for (const auto& p : pairs) {
        const auto items = lines(spool + "replicafailed/" + p[0] + "_" + p[1] + ".txt");
        listed += static_cast<int>(items.size());
        // The size is turned into text, not the stored count into a number. A stored value that is
        // no number then shows as a difference, where a conversion would throw and end the test.
        if (std::to_string(items.size()) != p[2])
            differ += "pair " + p[1] + ": " + p[2] + " in the database, " + std::to_string(items.size()) + " listed; ";
        // A pair with the job 0 names no job, so there is no second list. For the others the two
        // lists are compared as vectors: the same items in another order count as a difference.
        if (p[3] != "0" && lines(spool + "jobfailed/" + p[3] + "_" + p[4] + ".txt") != items)
            differ += "pair " + p[1] + ": its job's failed files are not its failed items; ";
    }
    EXPECT_EQ(differ, "");
    EXPECT_GT(listed, 0) << "a pair has failed items";
}

// A content-indexing job that completed without errors failed no item: the
// first of the item counts the demo spool keeps for it (counts/<job>.txt:
// failed, successful, skipped, folders) is 0.
TEST(DemoOwnedFacts, AContentIndexingJobThatCompletedFailedNoItem) {
    // The status is needed because the rule binds only jobs that completed without errors. Which
    // of these jobs have item counts is found out by trying to open the file of each.
    const auto jobs = rowsOf(demoTemplateDatabase(), "SELECT jobId, status FROM RptAhAdminJob WHERE opType IN (103, 104)");
    ASSERT_FALSE(jobs.empty());
    std::string failed;
    int counted = 0;
    for (const auto& j : jobs) {
        std::ifstream in(std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool/counts/" + j[0] + ".txt");
        long long failures = 0;
        // The extraction fails both when the file does not exist and when it does not begin with a
        // number. Such a job is left out of the check and out of the count, as not every job needs
        // a file.
        if (!(in >> failures)) continue;
        // Counted before the status is looked at, so a job that ended with failures also proves
        // that the counts were found and read.
        ++counted;
        // Status 1 is completed without errors, the one state that allows no failed item. A job
        // that ended in another state may show failures, and its number is read but not judged.
        if (failures > 0 && j[1] == "1") failed += j[0] + " failed " + std::to_string(failures) + "; ";
    }
    EXPECT_EQ(failed, "");
    EXPECT_GT(counted, 0) << "a content-indexing job has item counts";
}

// The pairs a data verification job's difference file names (the demo
// spool's difference/<job>.txt, read by the report type 7786) are the
// domain's replication pairs, by their ids, source and destination paths (a
// file the report refuses, declaring a document type, names nothing).
TEST(DemoOwnedFacts, APairInADifferenceFileIsTheDomainsPair) {
    const std::string db = demoTemplateDatabase();
    const std::string folder = std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool/difference/";
    // The raw string has the delimiter re because the pattern contains a closing parenthesis
    // followed by a quote, which would end a plain one. It expects the attributes in a fixed
    // order: PairId first, SrcPath later and DstPath directly behind it, with others allowed
    // between the first two. A pair written in another order is not matched and shows in the final
    // count.
    static const std::regex pair(R"re(<Pair PairId="([0-9]+)"[^>]* SrcPath="([^"]*)" DstPath="([^"]*)")re");
    std::string differ;
    // Counts the pairs read from both files together; the test ends by comparing it with the exact
    // number.
    int read = 0;
    // The files are listed here, not searched for. A further difference file has to be added to
    // the list, and its pairs to the number at the end of the test.
    for (const char* job : {"33077861", "33077863"}) {
        std::ifstream in(folder + job + ".txt");
        std::stringstream text;
        // Takes the whole file as one text, because a tag may run over several lines and would be
        // missed when reading line by line. A file that cannot be opened leaves the text empty.
        text << in.rdbuf();
        // Needs a variable of its own: the iterator below refers to the text, and a temporary from
        // str() would be gone before the first match is read.
        const std::string body = text.str();
        // The count is raised in the loop's header, so it includes each pair found, whether its
        // paths agree or not.
        for (std::sregex_iterator m(body.begin(), body.end(), pair), end; m != end; ++m, ++read) {
            // The pattern lets only digits into the first sub-match, so it can be put into the SQL
            // as it is. An id that the domain does not have reads as "(no pair)", which differs
            // from any two paths and makes the message plain.
            const std::string paths = scalarSqlite(db, "SELECT sourcePath || ' > ' || destPath FROM RptBsReplicaPair"
                                                       " WHERE pairId = " + (*m)[1].str(), "(no pair)");
            // Source and destination are compared as one text, so the separator here has to be the
            // one in the SELECT above. Two paths that are swapped count as a difference.
            if (paths != (*m)[2].str() + " > " + (*m)[3].str())
                differ += std::string(job) + " pair " + (*m)[1].str() + ": " + (*m)[2].str() + " > " + (*m)[3].str() +
                          ", the domain's " + paths + "; ";
        }
    }
    EXPECT_EQ(differ, "");
    // An exact number and not a minimum. It also catches a file that is gone, which by itself
    // would give no pairs and no differences.
    EXPECT_EQ(read, 3) << "the files name pairs 1, 2 and 3";
}

// A restore job's file lists in the demo spool hold as many restored and
// failed entries as the job counts (totSuc, totFailed).  Agent types 84 and
// 107 keep separate lists on the source client (restored/ and failed/
// <job>_<source client>.txt); every other agent type one list on the
// destination client (items/<job>_<destination client>.txt, entries under
// "#filter 3" restored, "#filter 4" failed), its files written in that
// client's style.  No list names a job that is not a restore job.
TEST(DemoOwnedFacts, ARestoresFileListsHoldWhatItCounts) {
    struct Job {
        // All members are texts, in the order of the SELECT below: the ids become parts of file
        // names, and the counts are compared as text. The last one is "1" when the destination
        // client runs Windows and "0" otherwise.
        std::string id, src, dst, app, restored, failed, windows;
    };
    std::vector<Job> jobs;
    // The LEFT JOIN keeps a restore whose destination client has no operating system on record;
    // LIKE then gives NULL, and coalesce makes it a client other than Windows, whose paths begin
    // with a slash. The join to APP_Client needs the destination to exist.
    for (const auto& v : rowsOf(demoTemplateDatabase(),
                                "SELECT r.jobId, r.srcClientId, r.destClientId, r.appTypeId, r.totSuc, r.totFailed,"
                                "       coalesce(o.name LIKE 'Windows%', 0)"
                                "  FROM RptJhRestoreJob r JOIN APP_Client c ON c.id = r.destClientId"
                                "  LEFT JOIN simOperatingSystem o ON o.id = c.simOperatingSystemId"))
        jobs.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
    ASSERT_FALSE(jobs.empty());
    const std::string spool = std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool/";
    // The entries of a list by filter word (0 before any mark); `exists`
    // tells whether the list is there at all.
    auto entries = [](const std::string& path, bool& exists) {
        // Reads one list and sorts its entries by the mark they stand under. The same function
        // serves lists with marks and without, and the caller picks the groups it expects.
        std::ifstream list(path);
        // Taken from the stream before a line is read, since the stream also turns false at the
        // end of the file. This is how the caller tells an empty list from one that is not there.
        exists = static_cast<bool>(list);
        std::map<int, std::vector<std::string>> out;
        // The mark in force. It starts at 0, so a list without marks comes out whole under 0,
        // which is where the lists of the agent types 84 and 107 are looked for.
        int word = 0;
        for (std::string line; std::getline(list, line);) {
            // rfind with the position 0 tests nothing but the start of the line. The 8 characters
            // skipped below are the word with its space, so "#filter 4" gives 4. The mark stays in
            // force for the lines that follow, until the next one.
            if (line.rfind("#filter ", 0) == 0) {
                word = std::atoi(line.c_str() + 8);
                continue;
            }
            if (!line.empty()) out[word].push_back(line);
        }
        return out;
    };
    std::string differ;
    // Collects the names that the restore jobs allow, whether or not the file is there. It is used
    // the other way round at the end: a file in the folders whose name is not in the set belongs
    // to no restore job.
    std::set<std::string> named;  // the list files of restore jobs
    int failedListed = 0;
    for (const Job& j : jobs) {
        // Compares the length of a list with the job's count and adds a text when they differ. It
        // returns nothing and does not stop the loop, so one run shows all jobs that disagree. It
        // is defined inside the loop because it names the current job.
        auto count = [&](const std::string& what, size_t listed, const std::string& counted) {
            if (std::to_string(listed) != counted)
                differ += j.id + ": " + counted + " " + what + " counted, " + std::to_string(listed) + " listed; ";
        };
        bool exists = false;
        if (j.app == "84" || j.app == "107") {
            const std::string restored = "restored/" + j.id + "_" + j.src + ".txt";
            const std::string failed = "failed/" + j.id + "_" + j.src + ".txt";
            // Both names are entered before the files are looked for. A failed list without a
            // restored one is skipped by the comparison below but still belongs to a restore job.
            named.insert(restored);
            named.insert(failed);
            auto r = entries(spool + restored, exists);
            // A job need not have a list in the spool. Without one there is nothing to compare,
            // whatever the job counts.
            if (!exists) continue;
            // The flag is set again here but not looked at: a failed list that does not exist is
            // empty, and that agrees with a job that counts 0 failed files and with no other.
            auto f = entries(spool + failed, exists);
            // These lists have no marks, so their entries stand under 0. operator[] gives an empty
            // vector when the list holds nothing.
            count("restored", r[0].size(), j.restored);
            count("failed", f[0].size(), j.failed);
            // Summed over both kinds of lists for the last check. Were all of them without failed
            // files, the comparison of the failed counts would rest on zeros alone.
            failedListed += static_cast<int>(f[0].size());
            continue;
        }
        const std::string items = "items/" + j.id + "_" + j.dst + ".txt";
        named.insert(items);
        auto e = entries(spool + items, exists);
        // The same exception as above: a job without a list is passed over, but its name is
        // already in the set.
        if (!exists) continue;
        // In this kind of list a mark says whether an entry was restored or failed. An entry in
        // front of the first mark is neither and would drop out of both counts, so it is reported
        // by itself.
        if (!e[0].empty()) differ += j.id + ": entries before a filter word; ";
        // 3 and 4 are the marks of restored and failed entries. Entries under another mark are not
        // counted, so they cannot make up for a missing one.
        count("restored", e[3].size(), j.restored);
        count("failed", e[4].size(), j.failed);
        failedListed += static_cast<int>(e[4].size());
        for (int word : {3, 4})
            for (const std::string& file : e[word]) {
                // A letter, a colon and a backslash at the start, as in C:\data. The size is
                // tested first so that the third character exists, and the cast keeps isalpha
                // defined for bytes above 127.
                const bool drive = file.size() > 2 && std::isalpha(static_cast<unsigned char>(file[0])) &&
                                   file[1] == ':' && file[2] == '\\';
                // There are two ways to fail: the form of the path and the client's platform
                // disagree, or the path is no drive path and does not begin with a slash. For a
                // Windows client a drive path is the one form accepted here, so /var/x on such a
                // client is reported, and so is C:\x on any other.
                if (drive != (j.windows == "1") || (!drive && file[0] != '/'))
                    differ += j.id + ": " + file + " not in its destination's style; ";
            }
    }
    // The loop above went from the jobs to their files. This one goes from the files to the jobs
    // and finds lists that name a restore the database does not have, or one with the wrong client
    // in its name.
    for (const char* kind : {"items", "restored", "failed"}) {
        const std::string folder = spool + kind;
        // With closedir as its deleter the folder is closed on each way out of the block, the
        // early return of the assertion included. A null pointer from a failed opendir is not
        // passed to the deleter.
        std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
        // Has to stand before the loop, as readdir needs an open folder. It also keeps a missing
        // folder from passing for one without stray files.
        ASSERT_TRUE(dir) << folder;
        while (const dirent* d = readdir(dir.get())) {
            // The folder is part of the name, since a job's restored and failed lists have the
            // same file name and differ only in where they lie.
            const std::string name = std::string(kind) + "/" + d->d_name;
            // Names with a leading dot are skipped, which covers the entries for the folder itself
            // and its parent that readdir returns as well.
            if (d->d_name[0] != '.' && !named.count(name)) differ += name + " is no restore job's list; ";
        }
    }
    EXPECT_EQ(differ, "");
    EXPECT_GT(failedListed, 0) << "a restore lists failed files";
}

// What the reader takes for a date inside a text, and what not.
TEST(DemoOwnedFacts, DatesInsideATextAreTheTimesItNames) {
    // The first case holds the same number under a condition on field 12 and under one on field 2
    // and expects it once. The case with "14 to 21 December" shows that a bare 14 gives nothing,
    // as no month follows it, and that dates come out by format and not by their place in the
    // text. The last case has numbers that resemble dates but fit none of the formats. A change to
    // datesInText should bring its example here.
    const struct {
        const char* column;
        const char* text;
        const char* dates;  // what of each, "|" between them
    } cases[] = {
        {"criteria",
         "<c fromTime=\"1735689600\" toTime=\"1738368000\"><timeZone timeZoneId=\"35\"/>"
         "<conditions dataOperator=\"2\" field=\"12\"><values>1736000000</values></conditions>"
         "<conditions dataOperator=\"2\" field=\"2\"><values>1736000000</values></conditions></c>",
         "fromTime 2025-01-01 00:00:00|toTime 2025-02-01 00:00:00|values 2025-01-04 14:13:20"},
        // A relative range counts seconds, no date; a size is no time.
        {"xmlOptions", "<timeRange kind=\"14\" toTime=\"604800\"/><d size=\"1736000000\"/>", ""},
        {"data", "<job><endTime>1797038400</endTime><count>1797038400</count></job>", "endTime 2026-12-12 01:20:00"},
        {"OpTime", "1797038400", "OpTime 2026-12-12 01:20:00"},
        {"OpTime", "2026-10-13 00:26:40", "2026-10-13 00:26:40"},
        {"taskName", "Runs, 14 to 21 December 2026; 12/01/2025 and 2025-12-01",
         "2025-12-01|12/01/2025|21 December 2026"},
        {"name", "Case 2025-17, Audit 2025, build 11.80.2026", ""},
    };
    for (const auto& c : cases) {
        // Adds the text to the message of a failure, since the two compared values show just the
        // dates and several cases expect none.
        SCOPED_TRACE(c.text);
        std::string got;
        // Compares the descriptions, not the two ends of each date. For a time read from a number
        // the description contains the converted form, so a wrong conversion shows; for a written
        // date it is the text as it stood, without the character in front.
        for (const TextDate& d : datesInText(c.column, c.text)) got += (got.empty() ? "" : "|") + d.what;
        EXPECT_EQ(got, c.dates);
    }
}
