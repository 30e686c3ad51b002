-- Media reports: disk-library and snapshot reconciliation (media
-- information report, 7766).
--
-- The reconciliation of a disk library compares the jobs the database
-- knows with the volumes on the library's mount paths.  Its findings:
-- jobs whose data it found on no volume (orphan jobs), volumes that hold no
-- job the database knows (dangling, kind 2) and volumes it pruned (kind 1).
-- Each row names the administrative job that found it and the storage
-- policy copy (archGroupCopy) and library (MMLibrary, RptMdLibrary for the
-- media agents) it belongs to.

CREATE TABLE IF NOT EXISTS RptMdReconOrphanJob (
  jobId INTEGER NOT NULL,
  adminJobId INTEGER NOT NULL,
  clientId INTEGER NOT NULL,
  appTypeId INTEGER NOT NULL,
  copyId INTEGER NOT NULL,
  libraryId INTEGER NOT NULL,
  reconDate INTEGER NOT NULL DEFAULT 0
);

-- kind 1 pruned, 2 dangling.  pruneStatus: 0 not pruned, 1-3 pruning,
-- 100-102 pruned, 200-202 failed (texts in the media catalogue).
CREATE TABLE IF NOT EXISTS RptMdReconVolume (
  kind INTEGER NOT NULL,
  adminJobId INTEGER NOT NULL,
  volumeId INTEGER NOT NULL,
  mountPathId INTEGER NOT NULL DEFAULT 0,
  mountPath TEXT NOT NULL DEFAULT '',
  copyId INTEGER NOT NULL,
  libraryId INTEGER NOT NULL,
  dataSize INTEGER NOT NULL DEFAULT 0,
  pruneStatus INTEGER NOT NULL DEFAULT 0,
  pruneDate INTEGER NOT NULL DEFAULT 0,
  reconDate INTEGER NOT NULL DEFAULT 0,
  numOfChunks INTEGER NOT NULL DEFAULT 0
);

-- Snapshots that the snapshot reconciliation found pruned on the storage
-- array, outside the platform.
CREATE TABLE IF NOT EXISTS RptMdSnapExtPruned (
  snapJobId INTEGER NOT NULL,
  smVolumeId INTEGER NOT NULL DEFAULT 0,
  copyId INTEGER NOT NULL,
  clientId INTEGER NOT NULL,
  sourcePath TEXT NOT NULL DEFAULT '',
  snapTime INTEGER NOT NULL DEFAULT 0,
  appId INTEGER NOT NULL DEFAULT 0,
  smSnapId INTEGER NOT NULL DEFAULT 0,
  controlHostId INTEGER NOT NULL DEFAULT 0,
  snapEngineId INTEGER NOT NULL DEFAULT 0,
  arrayName TEXT NOT NULL DEFAULT '',
  snapEngineName TEXT NOT NULL DEFAULT '',
  applicationName TEXT NOT NULL DEFAULT ''
);

-- rpt_media_job_copies: per report job (RptJobSelectionIds), the storage
-- policy copies its selection names: a listed copy (kind 5), or every copy
-- of a listed policy (kind 4) none of whose copies is listed.  A job whose
-- selection names no policy or copy selects every copy (read by the
-- reconciliation bodies together with rpt_media_job_libraries).
CREATE VIEW IF NOT EXISTS rpt_media_job_copies (reportJobId, copyId) AS
SELECT x.reportJobId, x.id FROM RptJobSelectionIds x WHERE x.kind = 5
UNION
SELECT x.reportJobId, c.id
  FROM RptJobSelectionIds x JOIN archGroupCopy c ON c.archGroupId = x.id
 WHERE x.kind = 4
   AND NOT EXISTS (SELECT 1 FROM RptJobSelectionIds y JOIN archGroupCopy o ON o.id = y.id
                    WHERE y.reportJobId = x.reportJobId AND y.kind = 5 AND o.archGroupId = x.id);

-- rpt_media_recon_volumes: the reconciliation volumes with the names the
-- report shows.
CREATE VIEW IF NOT EXISTS rpt_media_recon_volumes AS
SELECT v.kind, v.adminJobId, v.volumeId, v.mountPathId, v.copyId, v.libraryId, v.dataSize, v.pruneStatus,
       v.pruneDate, v.reconDate, v.numOfChunks, v.mountPath, coalesce(g.name, '') AS policyName,
       coalesce(cp.name, '') AS copyName, coalesce(lib.AliasName, '') AS libraryName,
       coalesce(l.maNames, '') AS maNames
  FROM RptMdReconVolume v
  LEFT JOIN archGroupCopy cp ON cp.id = v.copyId
  LEFT JOIN archGroup g ON g.id = cp.archGroupId
  LEFT JOIN MMLibrary lib ON lib.LibraryId = v.libraryId
  LEFT JOIN RptMdLibrary l ON l.libraryId = v.libraryId;
