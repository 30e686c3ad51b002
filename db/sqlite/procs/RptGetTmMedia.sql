-- RptGetTmMedia(jobId, second, third): the tracked media of the media
-- movement report, one row per volume (RptMdVolume, side order), the volume
-- rows of a medium together and each carrying their number (o_volNum).  A
-- medium is listed when it has a movement (RptTmMovement,
-- demo/schema/215_media_movement.sql); its library, status, container and
-- storage policy copy come from the media model (RptJhMedia, RptMdMedium),
-- the location names from RptTmLocation, the tracking policy from
-- RptTmPolicy.  Media are ordered by source location, destination, bar code,
-- so that a grouping by either finds its media together.  The other two
-- inputs are not read.  The report job's user (RptJobSelection.userId) sees
-- the media of rpt_media_job_medium: of the libraries and storage policies
-- it may see; a job without a stored selection lists none.  A job that
-- selects tracking policies (RptJobSelectionIds kind 10) lists only the
-- movements of those policies.
SELECT m.id, t.dueBack, m.barcode, t.policyId, coalesce(p.name, ''), t.userId, t.userName, t.actionId, t.actionType,
       t.jobId, t.jobType, t.sourceId, coalesce(src.name, ''), t.destinationId, coalesce(dst.name, ''), t.currentId,
       coalesce(cur.name, ''), d.containerId, d.containerName, t.status, t.startTime, t.endTime, m.libraryId, 0,
       coalesce(lib.LibraryName, ''), d.spareGroupId, coalesce(sg.name, ''),
       CASE WHEN d.copyId > 0 THEN d.copyId ELSE d.spareGroupId END, d.mediaStatus, coalesce(g.name, ''), '',
       d.copyId, coalesce(cp.name, ''),
       (SELECT count(*) FROM RptMdVolume x WHERE x.mediaId = m.id), d.locKind, t.currentId, v.volumeId,
       v.volumeFlags, v.lastBackupTime, v.lastRestoreTime, v.volumeFullReason, v.volumeFullTime, v.volumeFullJobId,
       v.dataBytes / 1073741824.0, m.id
  FROM RptTmMovement t
  JOIN RptJhMedia m ON m.id = t.mediaId
  JOIN RptMdMedium d ON d.mediaId = m.id
  JOIN RptMdVolume v ON v.mediaId = m.id
  LEFT JOIN RptTmPolicy p ON p.id = t.policyId
  LEFT JOIN RptTmLocation src ON src.id = t.sourceId
  LEFT JOIN RptTmLocation dst ON dst.id = t.destinationId
  LEFT JOIN RptTmLocation cur ON cur.id = t.currentId
  LEFT JOIN MMLibrary lib ON lib.LibraryId = m.libraryId
  LEFT JOIN RptMdSpareGroup sg ON sg.id = d.spareGroupId
  LEFT JOIN archGroupCopy cp ON cp.id = d.copyId
  LEFT JOIN archGroup g ON g.id = cp.archGroupId
 WHERE m.id IN (SELECT mediaId FROM rpt_media_job_medium WHERE reportJobId = :jobId)
   AND (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 10)
        OR t.policyId IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 10))
 ORDER BY t.sourceId, t.destinationId, m.barcode, m.id, v.side;
