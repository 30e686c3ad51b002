-- DaTSRptGetJobInfo(jobId, copyId): the job rows of one copy of the data
-- aging run, prepared by daTSRptJobCopyVol ("#JobMediaPruneInfo", one row
-- per job copy and volume).
--
-- Grouped by client (o_OrderByClient 1; rows ordered by client, agent type,
-- subclient, job) when the report job's selection groups by client
-- (RptJobSelection.groupBy 2 or 9), else by store and volume (0; rows
-- ordered by store, volume, job).  The o_Num... columns count the copy's
-- rows of the store, volume, client, client and agent, and subclient.
WITH g AS (
  SELECT CASE WHEN coalesce((SELECT groupBy FROM RptJobSelection WHERE reportJobId = :jobId), 0) IN (2, 9)
              THEN 1 ELSE 0 END AS byClient
)
SELECT g.byClient, m.MediaPruneStatus, j.pruneStatus, j.JobId, j.HiveCellId, j.HiveCellName, j.AppId, j.AppFlags,
       j.CopyId, m.VolumeId, m.BarCode, m.MediaTypeId, m.MountPathTypeId, m.VolumeEstAgingDate, j.TimeZoneToHonor,
       m.LibraryId, m.LibraryName, m.SIDBStoreId, m.SIDBStoreName, m.SIDBStatus, m.SIDBFlags, m.StoreEstAgingDate,
       m.StorePruneStatus,
       count(*) OVER (PARTITION BY m.SIDBStoreId, m.VolumeId),
       count(*) OVER (PARTITION BY m.SIDBStoreId),
       a.AppType, a.AppTypeName, a.ClientId, a.ClientName, a.InstanceName, a.BackupSetName, a.SubclientName,
       c.PolicyName, c.CopyName, c.AgingRuleFlags, j.JobStatus, j.BkpLevel, j.StartTime, j.EndTime,
       j.TimeZoneToHonor, '', '', j.DataStatus, j.Disabled, j.fullCycleNum, j.cyclesequence, j.CycleId, 0, 0,
       j.estimatedAgingDate, '', j.extRetentionFlags, j.jobRetainReason, j.BkpAttributes,
       count(*) OVER (PARTITION BY a.ClientId),
       count(*) OVER (PARTITION BY a.ClientId, a.AppType),
       count(*) OVER (PARTITION BY a.ClientId, a.AppType, j.AppId),
       j.JobFlags, j.AppFlagsExt, c.isActive, coalesce(j.retainedByJobIds, ''), a.ClientDisplayName
  FROM g, "#JobMediaPruneInfo" m
  JOIN "#ArchJobCopy" j ON j.JobId = m.JobId AND j.HiveCellId = m.HiveCellId AND j.CopyId = m.CopyId
                       AND j.AppId = m.AppId
  JOIN "#AppIdInfo" a ON a.AppId = j.AppId
  JOIN "#CopyIdInfo" c ON c.CopyId = j.CopyId
 WHERE m.CopyId = :copyId
 ORDER BY CASE WHEN g.byClient = 1 THEN a.ClientId ELSE m.SIDBStoreId END,
          CASE WHEN g.byClient = 1 THEN a.AppType ELSE m.VolumeId END,
          CASE WHEN g.byClient = 1 THEN j.AppId ELSE 0 END,
          j.JobId, m.VolumeId;
