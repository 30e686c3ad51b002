-- DaTSRptGetJobInfo(jobId, copyId): the job rows of one copy of the data
-- aging run, prepared by daTSRptJobCopyVol ("#JobMediaPruneInfo", one row
-- per job copy and volume).
--
-- Grouped by client (o_OrderByClient 1; rows ordered by client, agent type,
-- subclient, job) when the report job's selection groups by client
-- (RptJobSelection.groupBy 2 or 9), else by store and volume (0; rows
-- ordered by store, volume, job).  The o_Num... columns count the copy's
-- rows of the store, volume, client, client and agent, and subclient.
--
-- The counts are made before the rows, a statement at a time, into a table
-- of counts that the rows look up: five window functions over different
-- partitions sorted and buffered the copy's whole rows five times more, their
-- sorters and partition tables held at once until the last row (13 MB at
-- 300,000 rows, the peak of the whole report job); grouped in one statement
-- as materialised views, their sorters stayed as long.  A statement's sorter
-- goes when the statement ends.
DROP TABLE IF EXISTS temp."#DaJobInfoKeys";
CREATE TEMP TABLE "#DaJobInfoKeys" AS
SELECT m.SIDBStoreId AS store, m.VolumeId AS volume, a.ClientId AS client, a.AppType AS appType, j.AppId AS appId
  FROM "#JobMediaPruneInfo" m
  JOIN "#ArchJobCopy" j ON j.JobId = m.JobId AND j.HiveCellId = m.HiveCellId AND j.CopyId = m.CopyId
                       AND j.AppId = m.AppId
  JOIN "#AppIdInfo" a ON a.AppId = j.AppId
  JOIN "#CopyIdInfo" c ON c.CopyId = j.CopyId
 WHERE m.CopyId = :copyId;
-- kind 1: store and volume, 2: store, 3: client, 4: client and agent type,
-- 5: client, agent type and subclient.
DROP TABLE IF EXISTS temp."#DaJobInfoCounts";
CREATE TEMP TABLE "#DaJobInfoCounts" (kind INTEGER, k1 INTEGER, k2 INTEGER, k3 INTEGER, n INTEGER);
INSERT INTO "#DaJobInfoCounts" SELECT 1, store, volume, NULL, count(*) FROM "#DaJobInfoKeys" GROUP BY store, volume;
INSERT INTO "#DaJobInfoCounts" SELECT 2, store, NULL, NULL, count(*) FROM "#DaJobInfoKeys" GROUP BY store;
INSERT INTO "#DaJobInfoCounts" SELECT 3, client, NULL, NULL, count(*) FROM "#DaJobInfoKeys" GROUP BY client;
INSERT INTO "#DaJobInfoCounts"
SELECT 4, client, appType, NULL, count(*) FROM "#DaJobInfoKeys" GROUP BY client, appType;
INSERT INTO "#DaJobInfoCounts"
SELECT 5, client, appType, appId, count(*) FROM "#DaJobInfoKeys" GROUP BY client, appType, appId;
DROP TABLE temp."#DaJobInfoKeys";
CREATE INDEX temp."Idx_DaJobInfoCounts" ON "#DaJobInfoCounts" (kind, k1, k2, k3);
WITH g AS (
  SELECT CASE WHEN coalesce((SELECT groupBy FROM RptJobSelection WHERE reportJobId = :jobId), 0) IN (2, 9)
              THEN 1 ELSE 0 END AS byClient
)
SELECT g.byClient, m.MediaPruneStatus, j.pruneStatus, j.JobId, j.HiveCellId, j.HiveCellName, j.AppId, j.AppFlags,
       j.CopyId, m.VolumeId, m.BarCode, m.MediaTypeId, m.MountPathTypeId, m.VolumeEstAgingDate, j.TimeZoneToHonor,
       m.LibraryId, m.LibraryName, m.SIDBStoreId, m.SIDBStoreName, m.SIDBStatus, m.SIDBFlags, m.StoreEstAgingDate,
       m.StorePruneStatus,
       nVolume.n,
       nStore.n,
       a.AppType, a.AppTypeName, a.ClientId, a.ClientName, a.InstanceName, a.BackupSetName, a.SubclientName,
       c.PolicyName, c.CopyName, c.AgingRuleFlags, j.JobStatus, j.BkpLevel, j.StartTime, j.EndTime,
       j.TimeZoneToHonor, '', '', j.DataStatus, j.Disabled, j.fullCycleNum, j.cyclesequence, j.CycleId, 0, 0,
       j.estimatedAgingDate, '', j.extRetentionFlags, j.jobRetainReason, j.BkpAttributes,
       nClient.n,
       nAgent.n,
       nSubclient.n,
       j.JobFlags, j.AppFlagsExt, c.isActive, coalesce(j.retainedByJobIds, ''), a.ClientDisplayName
  FROM g, "#JobMediaPruneInfo" m
  JOIN "#ArchJobCopy" j ON j.JobId = m.JobId AND j.HiveCellId = m.HiveCellId AND j.CopyId = m.CopyId
                       AND j.AppId = m.AppId
  JOIN "#AppIdInfo" a ON a.AppId = j.AppId
  JOIN "#CopyIdInfo" c ON c.CopyId = j.CopyId
  JOIN "#DaJobInfoCounts" nVolume
    ON nVolume.kind = 1 AND nVolume.k1 IS m.SIDBStoreId AND nVolume.k2 IS m.VolumeId AND nVolume.k3 IS NULL
  JOIN "#DaJobInfoCounts" nStore
    ON nStore.kind = 2 AND nStore.k1 IS m.SIDBStoreId AND nStore.k2 IS NULL AND nStore.k3 IS NULL
  JOIN "#DaJobInfoCounts" nClient
    ON nClient.kind = 3 AND nClient.k1 IS a.ClientId AND nClient.k2 IS NULL AND nClient.k3 IS NULL
  JOIN "#DaJobInfoCounts" nAgent
    ON nAgent.kind = 4 AND nAgent.k1 IS a.ClientId AND nAgent.k2 IS a.AppType AND nAgent.k3 IS NULL
  JOIN "#DaJobInfoCounts" nSubclient
    ON nSubclient.kind = 5 AND nSubclient.k1 IS a.ClientId AND nSubclient.k2 IS a.AppType
   AND nSubclient.k3 IS j.AppId
 WHERE m.CopyId = :copyId
 ORDER BY CASE WHEN g.byClient = 1 THEN a.ClientId ELSE m.SIDBStoreId END,
          CASE WHEN g.byClient = 1 THEN a.AppType ELSE m.VolumeId END,
          CASE WHEN g.byClient = 1 THEN j.AppId ELSE 0 END,
          j.JobId, m.VolumeId;
