-- rptJobMediaNames(jobId, hiveCellId, allCopies): the media holding a
-- job's data, of every copy or of the primary copy (copy 1) only; media of a
-- disk library (type 2) are named "YV_MAGNETIC".
SELECT CASE WHEN l.LibraryTypeId = 2 THEN 'YV_MAGNETIC' ELSE m.barcode END
FROM RptJhJobMedia j
JOIN RptJhMedia m ON m.id = j.mediaId
LEFT JOIN MMLibrary l ON l.LibraryId = m.libraryId
WHERE j.jobId = :jobId AND j.hiveCellId = :hiveCellId AND (:allCopies <> 0 OR j.copyId = 1)
ORDER BY j.copyId, j.mediaId;
