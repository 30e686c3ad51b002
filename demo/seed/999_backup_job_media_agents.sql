-- A backup job's media agent (RptJhBkpJob, the job history's and the backup
-- job summaries' "Media agent") is the one that wrote its data: the media
-- agent of the default data path (RptSpDataPath, flag 1) of the default
-- copy of the job's data policy (JMBkpStats.dataArchGrpId), the path the
-- configuration summary shows first for the subclient
-- (999_subclient_data_paths.sql).  A job whose policy has no default copy
-- or no default path there had no media agent (0).  (Before the attempts'
-- places, 999_jobs_written_by_attempts.sql, which name the job's media
-- agent, in name order.)
UPDATE RptJhBkpJob
   SET mediaAgentId = coalesce((
       SELECT d.mediaAgentId FROM JMBkpStats s
         JOIN archGroup g ON g.id = s.dataArchGrpId
         JOIN RptSpDataPath d ON d.copyId = g.defaultCopy AND (d.flags & 1) <> 0
        WHERE s.jobId = RptJhBkpJob.jobId AND s.hiveCellId = RptJhBkpJob.hiveCellId
        ORDER BY d.seq LIMIT 1), 0);
