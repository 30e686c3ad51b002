-- Status tracking's library of a copy (RptStCopyLibrary) is the library of
-- the copy's default data path (RptSpDataPath of 216_storage_policy.sql,
-- flag 1), as the storage policy report shows it; a copy without a default
-- data path (the snapshot copy 6) writes to no library and has no row.
DELETE FROM RptStCopyLibrary;
INSERT INTO RptStCopyLibrary (copyId, libraryId)
SELECT d.copyId, d.libraryId FROM RptSpDataPath d
 WHERE (d.flags & 1) <> 0
   AND d.seq = (SELECT min(e.seq) FROM RptSpDataPath e WHERE e.copyId = d.copyId AND (e.flags & 1) <> 0);
