-- daTSRptJobCopyVol(jobId): prepares the job table of the data aging report
-- ("Data aging model" in db/sqlite/README.md) from the run work tables after
-- the simulation.
--
-- "#JobMediaPruneInfo" gets one row per job copy of "#ArchJobCopy" and
-- volume (DaJobVolume; a job copy on no volume has one row with volume 0)
-- with the volume's library and media kind and its deduplication store
-- (RptSpStore; status 1 for a sealed store).  Per copy and volume, and per
-- copy and store: the row count, the prune status (1 when every job copy on
-- it would be aged) and the estimated aging date (0 when every job copy on
-- it would be aged, -1 when one of them has no date, else the latest date).
-- Each retained job copy gets the jobs that retain it ("#ArchJobCopy"
-- retainedByJobIds: job dependency, data link, VSA child, SQL chain log,
-- log link data job; ascending ids joined by ","), and every job copy the
-- time zone of its client (TimeZoneToHonor: the client's "timezone Id"
-- property in SchedTimeZone, empty when it has none).  A library name is
-- kept when the report job's user may see the library of that name
-- (MMLibrary, rpt_job_visible) or every library; job id 0 (no report job)
-- keeps every name.  One row: 0.
DELETE FROM "#JobMediaPruneInfo";
INSERT INTO "#JobMediaPruneInfo" (PruneStatus, JobId, HiveCellId, AppId, AppFlags, CopyId, VolumeId, BarCode,
  MediaTypeId, MountPathTypeId, VolumeEstAgingDate, MediaPruneStatus, LibraryId, LibraryName, NumJobonVolCopy,
  volumeFlags, mediaId, mediaSideId, MediaLocationId, ExportlocationId, ContainerId, SIDBStoreId, SIDBStoreName,
  SIDBStatus, SIDBFlags, StoreEstAgingDate, StorePruneStatus, NumJobonStoreCopy)
SELECT j.pruneStatus, j.JobId, j.HiveCellId, j.AppId, j.AppFlags, j.CopyId, coalesce(v.volumeId, 0),
       coalesce(v.barCode, ''), coalesce(v.mediaTypeId, 0), coalesce(v.mountPathTypeId, 0), 0, 0,
       coalesce(v.libraryId, 0),
       CASE WHEN :jobId = 0
                 OR NOT EXISTS (SELECT 1 FROM MMLibrary l
                                 WHERE NOT EXISTS (SELECT 1 FROM rpt_job_visible x
                                                    WHERE x.reportJobId = :jobId AND x.entityType = 4
                                                      AND x.entityId = l.LibraryId))
                 OR EXISTS (SELECT 1 FROM MMLibrary l
                              JOIN rpt_job_visible x ON x.entityType = 4 AND x.entityId = l.LibraryId
                             WHERE x.reportJobId = :jobId AND l.LibraryName = v.libraryName)
            THEN coalesce(v.libraryName, '') ELSE '' END, 0, 0, 0, 0, 0, 0, 0, coalesce(v.storeId, 0),
       coalesce(s.name, ''), CASE WHEN s.sealedTime > 0 THEN 1 ELSE 0 END, coalesce(s.flags, 0), 0, 0, 0
  FROM "#ArchJobCopy" j
  LEFT JOIN DaJobVolume v ON v.jobId = j.JobId AND v.hiveCellId = j.HiveCellId AND v.copyId = j.CopyId
  LEFT JOIN RptSpStore s ON s.storeId = v.storeId;

DROP TABLE IF EXISTS temp."#DA_MediaAgg";
CREATE TEMP TABLE "#DA_MediaAgg" (kind INTEGER, CopyId INTEGER, id INTEGER, rowsOn INTEGER, pruneStatus INTEGER,
  estDate INTEGER, PRIMARY KEY (kind, CopyId, id));
-- kind 1: per copy and volume; kind 2: per copy and store.
INSERT INTO "#DA_MediaAgg" (kind, CopyId, id, rowsOn, pruneStatus, estDate)
SELECT k.kind, m.CopyId, CASE k.kind WHEN 1 THEN m.VolumeId ELSE m.SIDBStoreId END, count(*),
       min(m.PruneStatus & 1),
       CASE WHEN min(m.PruneStatus & 1) = 1 THEN 0
            WHEN min(CASE WHEN (m.PruneStatus & 1) = 0 AND j.estimatedAgingDate = -1 THEN 0 ELSE 1 END) = 0 THEN -1
            ELSE max(CASE WHEN (m.PruneStatus & 1) = 1 THEN 0 ELSE j.estimatedAgingDate END) END
  FROM (SELECT 1 AS kind UNION ALL SELECT 2) k, "#JobMediaPruneInfo" m
  JOIN "#ArchJobCopy" j ON j.JobId = m.JobId AND j.HiveCellId = m.HiveCellId AND j.CopyId = m.CopyId
                       AND j.AppId = m.AppId
 GROUP BY k.kind, m.CopyId, CASE k.kind WHEN 1 THEN m.VolumeId ELSE m.SIDBStoreId END;

UPDATE "#JobMediaPruneInfo"
   SET NumJobonVolCopy = a.rowsOn, MediaPruneStatus = a.pruneStatus, VolumeEstAgingDate = a.estDate
  FROM "#DA_MediaAgg" a
 WHERE a.kind = 1 AND a.CopyId = "#JobMediaPruneInfo".CopyId AND a.id = "#JobMediaPruneInfo".VolumeId;
UPDATE "#JobMediaPruneInfo"
   SET NumJobonStoreCopy = a.rowsOn, StorePruneStatus = a.pruneStatus, StoreEstAgingDate = a.estDate
  FROM "#DA_MediaAgg" a
 WHERE a.kind = 2 AND a.CopyId = "#JobMediaPruneInfo".CopyId AND a.id = "#JobMediaPruneInfo".SIDBStoreId;
DROP TABLE temp."#DA_MediaAgg";

DROP TABLE IF EXISTS temp."#DA_RetainedBy";
CREATE TEMP TABLE "#DA_RetainedBy" (JobId INTEGER, HiveCellId INTEGER, byJobId INTEGER);
INSERT INTO "#DA_RetainedBy" SELECT dependsOnJobId, hiveCellId, jobId FROM DaJobDependency;
INSERT INTO "#DA_RetainedBy" SELECT linkedJobId, hiveCellId, jobId FROM DaDataLink;
INSERT INTO "#DA_RetainedBy" SELECT parentJobId, hiveCellId, childJobId FROM DaVSAJobLink;
INSERT INTO "#DA_RetainedBy" SELECT dataJobId, hiveCellId, logJobId FROM DaLogChain;
INSERT INTO "#DA_RetainedBy" SELECT logJobId, hiveCellId, dataJobId FROM DaLogChain;
UPDATE "#ArchJobCopy"
   SET retainedByJobIds = coalesce((
         SELECT group_concat(byJobId, ',') FROM (
           SELECT DISTINCT r.byJobId FROM "#DA_RetainedBy" r
             JOIN "#ArchJobCopy" b ON b.JobId = r.byJobId AND b.HiveCellId = r.HiveCellId
                                  AND b.CopyId = "#ArchJobCopy".CopyId
            WHERE r.JobId = "#ArchJobCopy".JobId AND r.HiveCellId = "#ArchJobCopy".HiveCellId
            ORDER BY r.byJobId)), '')
 WHERE (pruneStatus & 1) = 0
   AND (JobId, HiveCellId) IN (SELECT JobId, HiveCellId FROM "#DA_RetainedBy");
DROP TABLE temp."#DA_RetainedBy";

UPDATE "#ArchJobCopy"
   SET TimeZoneToHonor = coalesce((
         SELECT z.TimeZoneName FROM "#AppIdInfo" a
           JOIN APP_ClientProp p ON p.componentNameId = a.ClientId AND p.modified = 0 AND p.attrName = 'timezone Id'
           JOIN SchedTimeZone z ON z.TimeZoneId = CAST(p.attrVal AS INTEGER)
          WHERE a.AppId = "#ArchJobCopy".AppId), '');

SELECT 0;
