-- RptGetMediaForSubclient(hiveCellId, subclientId, jobId): the bar codes of
-- the media that the job of the subclient (JMBkpStats.appId) in the domain
-- wrote to, in medium order; a medium of a library other than a tape
-- library (MMLibrary.LibraryTypeId 3) is disk storage, "YV_MAGNETIC".
SELECT CASE WHEN coalesce(l.LibraryTypeId, 3) = 3 THEN m.barcode ELSE 'YV_MAGNETIC' END
  FROM JMBkpStats b
  JOIN RptJhJobMedia jm ON jm.jobId = b.jobId AND jm.hiveCellId = b.hiveCellId
  JOIN RptJhMedia m ON m.id = jm.mediaId
  LEFT JOIN MMLibrary l ON l.LibraryId = m.libraryId
 WHERE b.hiveCellId = :hiveCellId AND b.appId = :subclientId AND b.jobId = :jobId
 GROUP BY m.id
 ORDER BY m.id;
