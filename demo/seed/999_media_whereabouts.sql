-- Where a medium is, the media reports own (RptMdMedium: in its library or
-- a drive, at an export location, in transit).  A medium a movement took out
-- of its library (RptTmMovement, an export: action 1) left it when that
-- movement started; the movement's current location is where the medium
-- is: its library's location while it is in its library or a drive, the
-- export location's, or in transit.
UPDATE RptMdMedium
   SET lastExportTime = (SELECT mv.startTime FROM RptTmMovement mv WHERE mv.mediaId = RptMdMedium.mediaId)
 WHERE locKind IN (3, 4)
   AND EXISTS (SELECT 1 FROM RptTmMovement mv
                WHERE mv.mediaId = RptMdMedium.mediaId AND mv.actionType = 1 AND mv.startTime > 0);

UPDATE RptTmMovement
   SET currentId = coalesce((
       SELECT CASE WHEN d.locKind IN (1, 2) THEN (SELECT t.id FROM MMMedia m JOIN MMLibrary l ON l.LibraryId = m.LibraryId
                                                   JOIN RptTmLocation t ON t.name = l.LibraryName || ' (library)'
                                                  WHERE m.MediaId = d.mediaId)
                   WHEN d.locKind = 4 THEN (SELECT t.id FROM RptTmLocation t WHERE t.name = 'In transit')
                   ELSE (SELECT t.id FROM RptTmLocation t WHERE t.name = d.exportLocation) END
         FROM RptMdMedium d WHERE d.mediaId = RptTmMovement.mediaId), 0);
