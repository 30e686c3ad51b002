-- RptHivecellGrowth(jobId): how the managed domain grew over the job's time
-- range.
--
-- The range comes from the job's options (the job's own copy in
-- TM_JobOptionsXML, else the options of the task the job runs): the
-- "timeRange" element of the report options.  A relative range (no
-- fromTime, or kind 11 to 14) ends now and starts its length (toTime) and
-- one minute earlier; an absolute range is taken as it stands.  Without a
-- time range the report covers the 90 days up to now.
--
-- Rows: first the time row (r_type 0, r_count1 = start, r_count2 = end),
-- then one row per entity kind, in print order, with its value at the start
-- and at the end of the range.  A job the database does not know, or a range
-- that ends before it starts, gives no row at all.
--
--   r_type  value at a moment T                                   source
--   1       clients                                                RptGrowthEntity kind 1
--   2       agents                                                 kind 2
--   3       subclients                                             kind 3
--   4       client groups                                          kind 4
--   5       media agents                                           kind 5
--   6       users                                                  kind 6
--   7       user groups                                            kind 7
--   15      storage policies                                       kind 15
--   8       application size of the retained backups (bytes)       RptGrowthJob
--   9       retained backup jobs
--   10      data on media (bytes)
--   11      media                                                  kind 11
--   12      data on disk libraries (bytes)
--   13      libraries                                              kind 13
--   14      application size backed up in the 24 hours before T (bytes)
--   23      jobs finished up to T
--   25      failed jobs up to T
--   26      clients with a completed backup in the 7 days before T
--   18-22   current values only (r_count1 is 0): clients offline
--           (APP_Client), jobs running, jobs waiting (RptGrowthJob), disabled
--           users (UMUsers), disabled libraries (MMLibrary)
--
-- RptGrowthJob holds the backup jobs of the job history with its statuses:
-- a completed job is one of status 1 (completed), 3 (completed with errors)
-- or 14 (completed with warnings), a failed one of status 2 or 9 (failed to
-- start); a finished job is any that ended (status other than 0); a job of
-- status 0 is running, or waiting in state 2.  The completed statuses are
-- tested as three comparisons, not as a list: a list of more than two values
-- is a table of its own that each search testing it builds (its own page
-- cache), at every run.
--
-- The data on media of a job is what it keeps on media now, on each of its
-- copies (its size on media there), and the data on disk libraries the part
-- of it on the media of disk libraries: the figures of the media reports,
-- for the jobs that ended by T.
--
-- An entity exists at T when it was created at or before T and not deleted
-- by then.  A backup job's data is retained at T when the job completed at
-- or before T and was not aged by then.
WITH
opts(xml) AS (
  SELECT coalesce(
    (SELECT x.xmlValue FROM TM_JobOptionsXML x
      WHERE x.jobId = :jobId AND x.xmlValue <> '' ORDER BY x.hiveCellId LIMIT 1),
    (SELECT t.xmlOptions FROM TM_JobTask j JOIN TM_Task t ON t.taskId = j.taskId
      WHERE j.jobId = :jobId AND t.deleted = 0))
),
elem(e) AS (
  SELECT CASE WHEN instr(xml, '<timeRange') > 0
              THEN substr(substr(xml, instr(xml, '<timeRange')), 1,
                          instr(substr(xml, instr(xml, '<timeRange')), '>'))
         END
    FROM opts WHERE xml IS NOT NULL
),
attr(hasRange, kindText, fromText, toText) AS (
  SELECT e IS NOT NULL,
         CASE WHEN instr(e, ' kind="') > 0
              THEN substr(e, instr(e, ' kind="') + 7, instr(substr(e, instr(e, ' kind="') + 7), '"') - 1) END,
         CASE WHEN instr(e, ' fromTime="') > 0
              THEN substr(e, instr(e, ' fromTime="') + 11, instr(substr(e, instr(e, ' fromTime="') + 11), '"') - 1) END,
         CASE WHEN instr(e, ' toTime="') > 0
              THEN substr(e, instr(e, ' toTime="') + 9, instr(substr(e, instr(e, ' toTime="') + 9), '"') - 1) END
    FROM elem
),
clock(nowTime) AS (
  SELECT CAST(strftime('%s', 'now') AS INTEGER)
),
period(fromTime, toTime) AS (
  SELECT CASE WHEN NOT a.hasRange THEN c.nowTime - 90 * 86400
              WHEN a.fromText IS NULL OR CAST(coalesce(a.kindText, '0') AS INTEGER) BETWEEN 11 AND 14
                THEN c.nowTime - CAST(coalesce(a.toText, '0') AS INTEGER) - 60
              ELSE CAST(a.fromText AS INTEGER) END,
         CASE WHEN NOT a.hasRange THEN c.nowTime
              WHEN a.fromText IS NULL OR CAST(coalesce(a.kindText, '0') AS INTEGER) BETWEEN 11 AND 14
                THEN c.nowTime
              ELSE CAST(coalesce(a.toText, '0') AS INTEGER) END
    FROM attr a, clock c
),
valid(fromTime, toTime) AS (
  SELECT fromTime, toTime FROM period WHERE toTime >= fromTime
),
-- The two moments: 1 the start, 2 the end of the range.
moment(which, t) AS (
  SELECT 1, fromTime FROM valid
  UNION ALL
  SELECT 2, toTime FROM valid
),
-- The rows in print order.
kinds(ord, r_type) AS (
  VALUES (1, 1), (2, 2), (3, 3), (4, 4), (5, 5), (6, 6), (7, 7), (8, 15), (9, 8), (10, 9), (11, 10), (12, 11),
         (13, 12), (14, 13), (15, 14), (16, 23), (17, 25), (18, 26), (19, 18), (20, 19), (21, 20), (22, 21),
         (23, 22)
),
-- The backup jobs whose data is retained at each moment, with their
-- application size, their data on media and the part of it on disk
-- libraries: one search of the jobs by end time per moment (the index
-- JMBkpStats_growth, 207_jobhistory.sql, answers it alone) and a look-up of
-- each retained job's sums of its copies (RptGrowthJobMedia of
-- 299_growth_jobs.sql).  A moment is a search of its own, not a group of
-- one search: grouping would sort every job it counts first.
retained(which, jobs, appSize, written, disk) AS (
  SELECT 1, count(*), coalesce(sum(j.appSize), 0), coalesce(sum(g.dataWritten), 0), coalesce(sum(g.diskWritten), 0)
    FROM RptGrowthJob j
    LEFT JOIN RptGrowthJobMedia g ON g.jobId = j.jobId AND g.hiveCellId = j.hiveCellId
   WHERE (j.status = 1 OR j.status = 3 OR j.status = 14)
     AND j.endTime > 0 AND j.endTime <= (SELECT fromTime FROM valid)
     AND (j.agedTime = 0 OR j.agedTime > (SELECT fromTime FROM valid))
  UNION ALL
  SELECT 2, count(*), coalesce(sum(j.appSize), 0), coalesce(sum(g.dataWritten), 0), coalesce(sum(g.diskWritten), 0)
    FROM RptGrowthJob j
    LEFT JOIN RptGrowthJobMedia g ON g.jobId = j.jobId AND g.hiveCellId = j.hiveCellId
   WHERE (j.status = 1 OR j.status = 3 OR j.status = 14)
     AND j.endTime > 0 AND j.endTime <= (SELECT toTime FROM valid)
     AND (j.agedTime = 0 OR j.agedTime > (SELECT toTime FROM valid))
),
-- Every job figure of a moment.  The others are each one search of
-- RptGrowthJob by end time, which the index JMBkpStats_growth answers
-- alone: the view's searches read no job row, and its client only for the
-- jobs a figure counts.  A window (the day, the week before a moment) is
-- searched from its start: with two lower bounds of the end time the
-- search would start at the first job.  (One pass per moment that works
-- out every figure for every job costs about twice as much.)
jobsAt(which, t, jobs, appSize, written, disk, dayAppSize, finished, failed, activeClients) AS (
  SELECT m.which, m.t, r.jobs, r.appSize, r.written, r.disk,
    (SELECT coalesce(sum(j.appSize), 0) FROM RptGrowthJob j
      WHERE (j.status = 1 OR j.status = 3 OR j.status = 14)
        AND j.endTime > max(m.t - 86400, 0) AND j.endTime <= m.t),
    (SELECT count(*) FROM RptGrowthJob j WHERE j.status <> 0 AND j.endTime > 0 AND j.endTime <= m.t),
    (SELECT count(*) FROM RptGrowthJob j
      WHERE (j.status = 2 OR j.status = 9) AND j.endTime > 0 AND j.endTime <= m.t),
    (SELECT count(DISTINCT j.clientId) FROM RptGrowthJob j
      WHERE (j.status = 1 OR j.status = 3 OR j.status = 14)
        AND j.endTime > max(m.t - 7 * 86400, 0) AND j.endTime <= m.t)
    FROM moment m JOIN retained r ON r.which = m.which
),
-- The current values, which only the end of the range carries.
current(offlineClients, running, waiting, disabledUsers, disabledLibraries) AS (
  SELECT (SELECT count(*) FROM APP_Client WHERE offlineEntity <> 0),
         count(*) FILTER (WHERE state <> 2), count(*) FILTER (WHERE state = 2),
         (SELECT count(*) FROM UMUsers WHERE enabled = 0),
         (SELECT count(*) FROM MMLibrary WHERE LibraryEnabled = 0)
    FROM RptGrowthJob WHERE status = 0
),
-- An entity count is a search of the index RptGrowthEntity_kind_created.
result(ord, r_type, r_count1, r_count2) AS (
  SELECT 0, 0, fromTime, toTime FROM valid
  UNION ALL
  SELECT k.ord, k.r_type,
    CASE k.r_type
      WHEN 8 THEN s.appSize WHEN 9 THEN s.jobs WHEN 10 THEN s.written WHEN 12 THEN s.disk
      WHEN 14 THEN s.dayAppSize WHEN 23 THEN s.finished WHEN 25 THEN s.failed WHEN 26 THEN s.activeClients
      WHEN 18 THEN 0 WHEN 19 THEN 0 WHEN 20 THEN 0 WHEN 21 THEN 0 WHEN 22 THEN 0
      ELSE (SELECT count(*) FROM RptGrowthEntity g
             WHERE g.entityKind = k.r_type AND g.created <= s.t AND (g.deleted = 0 OR g.deleted > s.t)) END,
    CASE k.r_type
      WHEN 8 THEN e.appSize WHEN 9 THEN e.jobs WHEN 10 THEN e.written WHEN 12 THEN e.disk
      WHEN 14 THEN e.dayAppSize WHEN 23 THEN e.finished WHEN 25 THEN e.failed WHEN 26 THEN e.activeClients
      WHEN 18 THEN c.offlineClients WHEN 19 THEN c.running WHEN 20 THEN c.waiting
      WHEN 21 THEN c.disabledUsers WHEN 22 THEN c.disabledLibraries
      ELSE (SELECT count(*) FROM RptGrowthEntity g
             WHERE g.entityKind = k.r_type AND g.created <= e.t AND (g.deleted = 0 OR g.deleted > e.t)) END
    -- The two moments' single rows first, then the kinds in print order
    -- (a moment is picked by a plain test: an index built on two rows at
    -- every run would cost more than it saves).
    FROM jobsAt s CROSS JOIN jobsAt e CROSS JOIN current c CROSS JOIN kinds k
   WHERE +s.which = 1 AND +e.which = 2
)
SELECT r_type, r_count1, r_count2 FROM result ORDER BY ord;
