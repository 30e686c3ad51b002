-- Auxiliary copy jobs (RptJhAdminJob, operation 31) beside those of
-- 207_jobhistory.sql.  Each copies into a secondary copy of its policy (a
-- copy that takes its data from a source copy, archGroupCopy.sourceCopyId);
-- its library and media agent are that copy's data path's
-- (999_admin_job_paths.sql), its size the data of the job copies it copied
-- (999_jobs_in_copies_history.sql, where a job copy's copy time is the end
-- of the first auxiliary copy of its copy that completed after the job).
--
-- A secondary copy with a schedule (RptSpCopy.hasSchedule: Offsite Tape,
-- Laptop Secondary) is copied every Sunday from 02:40 to 03:03:20, after
-- the night's backups, on every Sunday of the history: job 3210000 + copy
-- x 100 + the weeks back.  Cloud Silo has no schedule: only the jobs run by
-- hand copy to it.
INSERT INTO RptJhAdminJob (jobId, hiveCellId, opType, status, state, startTime, endTime, phaseName, writeTime,
  userName, agId, agcId, totalSize)
WITH RECURSIVE week (n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM week WHERE n < 8)
SELECT 3210000 + c.id * 100 + w.n, 2, 31, 1, 0, s.t - w.n * 7 * 86400 + 9600, s.t - w.n * 7 * 86400 + 11000,
       '', 1000, 'admin', c.archGroupId, c.id, 0
  FROM archGroupCopy c
  JOIN archGroup g ON g.id = c.archGroupId AND g.defaultCopy <> c.id
  JOIN RptSpCopy x ON x.copyId = c.id AND x.hasSchedule <> 0
  CROSS JOIN week w, RptJhSeedTime s
 WHERE c.sourceCopyId > 0;

-- The auxiliary copies that the administrative history's tasks list
-- (77751 by storage policy, 77861 with a data verification), run by hand:
-- 33077751 to Server Plan / Offsite Tape on the history's first Sunday,
-- after that night's fulls and before the weekly run (so it copied them,
-- the first job copies of the history on Offsite Tape's tapes), 33077862
-- to File Archive / Cloud Silo in the week before the history's day,
-- 33077752 to Cloud Silo on that day at 02:00, after the night's backups
-- and before the run 3200009 that still runs.  The media they used, and a
-- new medium they started, follow from what they copied
-- (999_media_used_by_aux_copies.sql).
INSERT INTO RptJhAdminJob (jobId, hiveCellId, opType, status, state, startTime, endTime, phaseName, writeTime,
  userName, agId, agcId, totalSize)
SELECT j.jobId, 2, 31, 1, 0, s.t + j.start, s.t + j.start + 1800, '', j.writeTime, 'admin', c.archGroupId, c.id, 0
  FROM RptJhSeedTime s, (
    SELECT 33077751 AS jobId, -4830800 AS start, 1200 AS writeTime, 2 AS copyId
    UNION ALL SELECT 33077752, 7200, 600, 4
    UNION ALL SELECT 33077862, -546800, 0, 4) j
  JOIN archGroupCopy c ON c.id = j.copyId;
