-- rptLibraryNamePairs: the libraries whose library name and alias are both
-- set and differ (compared byte for byte), by library id.
SELECT LibraryName, AliasName
FROM MMLibrary
WHERE LibraryName <> '' AND AliasName <> '' AND CAST(LibraryName AS BLOB) <> CAST(AliasName AS BLOB)
ORDER BY LibraryId;
