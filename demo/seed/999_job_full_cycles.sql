-- A backup job's full cycle (JMBkpStats.fullCycleNum) is the number of
-- completed full backups of its subclient (status 1, 3 or 14), in the order
-- the jobs started, up to and including it: a full begins the next cycle,
-- and the jobs before a subclient's first full of the history are in cycle
-- 0, the cycle of a full the history no longer holds.  The data aging
-- simulation counts its cycles so (daTSRptPopulateRptTempTbl), and the
-- index-cache content names the cycle of each job it holds; a job kept
-- apart (JMAdminJobStatsTable) keeps the cycle of its job.
UPDATE JMBkpStats
   SET fullCycleNum = c.cycle
  FROM (SELECT j.jobId, j.hiveCellId,
               sum(CASE WHEN j.bkpLevel = 1 AND j.status IN (1, 3, 14) THEN 1 ELSE 0 END)
                 OVER (PARTITION BY j.appId ORDER BY j.servStartDate, j.jobId) AS cycle
          FROM JMBkpStats j) c
 WHERE c.jobId = JMBkpStats.jobId AND c.hiveCellId = JMBkpStats.hiveCellId;

UPDATE JMAdminJobStatsTable
   SET fullCycleNum = b.fullCycleNum
  FROM JMBkpStats b
 WHERE b.jobId = JMAdminJobStatsTable.jobId AND b.hiveCellId = JMAdminJobStatsTable.hiveCellId;
