-- rptJobMediaNames(jobId, hiveCellId, allCopies): the media holding a
-- job's data, of every copy or of the primary copy of the job's storage
-- policy only (its default copy; copy 1 for a job without a policy); media
-- of a disk library (type 2) are named "YV_MAGNETIC"; each with its library
-- and the storage policy of its copy (0: none).
SELECT CASE WHEN l.LibraryTypeId = 2 THEN 'YV_MAGNETIC' ELSE m.barcode END,
       m.libraryId, coalesce(g.archGroupId, 0)
FROM RptJhJobMedia j
JOIN RptJhMedia m ON m.id = j.mediaId
LEFT JOIN MMLibrary l ON l.LibraryId = m.libraryId
LEFT JOIN archGroupCopy g ON g.id = j.copyId
WHERE j.jobId = :jobId AND j.hiveCellId = :hiveCellId
  AND (:allCopies <> 0
       OR j.copyId = coalesce((SELECT nullif(g.defaultCopy, 0) FROM JMBkpStats b JOIN archGroup g ON g.id = b.dataArchGrpId
                                WHERE b.jobId = :jobId AND b.hiveCellId = :hiveCellId), 1))
ORDER BY j.copyId, j.mediaId;
