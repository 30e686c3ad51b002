-- rptMediumPlaces(barCode): where the media of a bar code belong, one row
-- per medium: its library and the storage policy of its copy (0: none), as
-- the media reports place a medium (view rpt_media_job_medium), and the
-- library of the media manager's medium of that bar code (policy 0); no row
-- for a bar code of no medium known.
SELECT m.libraryId, coalesce(cp.archGroupId, 0)
FROM RptJhMedia m
LEFT JOIN RptMdMedium d ON d.mediaId = m.id
LEFT JOIN archGroupCopy cp ON cp.id = d.copyId
WHERE m.barcode = :barCode
UNION
SELECT coalesce(LibraryId, 0), 0 FROM MMMedia WHERE BarCode = :barCode;
