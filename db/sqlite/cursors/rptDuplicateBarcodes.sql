-- rptDuplicateBarcodes: the media (RptJhMedia) whose bar code more than one
-- medium carries (a medium without bar code shares none), with their library
-- and location (RptMdMedium), by bar code and medium id; a library by its
-- alias, as the media table names it.
SELECT m.barcode, coalesce(l.AliasName, ''), coalesce(d.location, '')
FROM RptJhMedia m
LEFT JOIN RptMdMedium d ON d.mediaId = m.id
LEFT JOIN MMLibrary l ON l.LibraryId = m.libraryId
WHERE m.barcode <> '' AND m.barcode IN (SELECT barcode FROM RptJhMedia GROUP BY barcode HAVING count(*) > 1)
ORDER BY m.barcode, m.id;
