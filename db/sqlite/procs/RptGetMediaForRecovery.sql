-- RptGetMediaForRecovery(jobId): the media that hold the data of each
-- subclient of the report job's clients.
--
-- Clients: those of the job's selection in RptJobSelectionIds (kind 1
-- clients, kind 2 the members of client groups); none listed selects every
-- client.  A subclient's media are the media of its backup jobs
-- (JMBkpStats.appId) in RptJhJobMedia, one row per medium and copy, with
-- the medium's library (RptJhMedia, MMLibrary), the copy and its policy
-- (archGroupCopy, archGroup) and what RptMdMedium adds: location kind
-- (o_mediaLocation: 1 in a library, 2 in a drive, 3 exported, 4 in transit),
-- location text, container; the medium's type is the media inventory's
-- (MMMedia.MediaTypeId: 10001 a disk or cloud volume, which has no
-- container).
--
-- Rights: the report job's user (RptJobSelection.userId, view
-- rpt_job_visible) sees the subclients of the clients it may see; in their
-- media rows the name of a library, storage policy or copy it may not see
-- is left empty, and so is the drive of such a library that holds the
-- medium (its location).  A job without a stored selection shows no client.
--
-- The rows of one subclient come together; o_mediaCount is the number of
-- its media rows; a subclient without media is one row with o_mediaCount 0
-- and empty media columns.
DROP TABLE IF EXISTS temp.rmr_seen;
CREATE TEMP TABLE rmr_seen (entityType INTEGER, entityId INTEGER, PRIMARY KEY (entityType, entityId));
INSERT OR IGNORE INTO rmr_seen SELECT entityType, entityId FROM rpt_job_visible WHERE reportJobId = :jobId;

DROP TABLE IF EXISTS temp.rmr_client;
CREATE TEMP TABLE rmr_client AS
SELECT c.id FROM APP_Client c
 WHERE (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds i WHERE i.reportJobId = :jobId AND i.kind IN (1, 2))
        OR c.id IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 1)
        OR c.id IN (SELECT a.clientId FROM APP_ClientGroupAssoc a JOIN RptJobSelectionIds i
                        ON i.reportJobId = :jobId AND i.kind = 2 AND i.id = a.clientGroupId))
   AND (1, c.id) IN (SELECT entityType, entityId FROM rmr_seen);

DROP TABLE IF EXISTS temp.rmr_media;
CREATE TEMP TABLE rmr_media AS
SELECT DISTINCT b.appId AS subclientId, jm.mediaId, jm.copyId
  FROM JMBkpStats b
  JOIN RptJhJobMedia jm ON jm.jobId = b.jobId AND jm.hiveCellId = b.hiveCellId
  JOIN APP_Application a ON a.id = b.appId
 WHERE a.clientId IN (SELECT id FROM rmr_client);

WITH sc AS (
  SELECT a.id AS subclientId, a.clientId, a.appTypeId, a.instance, a.backupSet, a.subclientName,
         (SELECT count(*) FROM rmr_media r WHERE r.subclientId = a.id) AS mediaCount
    FROM APP_Application a WHERE a.clientId IN (SELECT id FROM rmr_client)
)
SELECT c.id, c.name, sc.appTypeId, coalesce(t.name, ''), sc.instance, coalesce(inst.name, ''),
       sc.backupSet, coalesce(bs.name, ''), sc.subclientId, sc.subclientName, sc.mediaCount,
       coalesce(m.id, 0), coalesce(m.barcode, ''),
       coalesce(mm.MediaTypeId, 0),
       coalesce(d.locKind, 0), coalesce(d.exportLocation, ''), coalesce(d.containerId, 0),
       coalesce(d.containerName, ''), coalesce(m.libraryId, 0), coalesce(lib.LibraryName, ''),
       coalesce(g.id, 0), coalesce(gv.name, ''), coalesce(cp.id, 0), CASE WHEN gv.id IS NULL THEN '' ELSE cp.name END,
       CASE WHEN d.locKind = 2 AND lib.LibraryId IS NULL THEN '' ELSE coalesce(d.location, '') END,
       coalesce(c.displayName, c.name)
  FROM sc
  JOIN APP_Client c ON c.id = sc.clientId
  LEFT JOIN APP_iDAType t ON t.type = sc.appTypeId
  LEFT JOIN APP_InstanceName inst ON inst.id = sc.instance
  LEFT JOIN APP_BackupSetName bs ON bs.id = sc.backupSet
  LEFT JOIN rmr_media r ON r.subclientId = sc.subclientId
  LEFT JOIN RptJhMedia m ON m.id = r.mediaId
  LEFT JOIN RptMdMedium d ON d.mediaId = m.id
  LEFT JOIN MMMedia mm ON mm.MediaId = m.id
  LEFT JOIN MMLibrary lib ON lib.LibraryId = m.libraryId
                       AND (4, lib.LibraryId) IN (SELECT entityType, entityId FROM rmr_seen)
  LEFT JOIN archGroupCopy cp ON cp.id = r.copyId
  LEFT JOIN archGroup g ON g.id = cp.archGroupId
  LEFT JOIN archGroup gv ON gv.id = g.id AND (5, gv.id) IN (SELECT entityType, entityId FROM rmr_seen)
 ORDER BY c.name, c.id, sc.subclientId, m.barcode, cp.id;
