-- A library's drive count (MMLibrary.DriveCount) is the number of its drives
-- (RptLbDrive, the library of each drive of MMDrive).
UPDATE MMLibrary SET DriveCount = (SELECT count(*) FROM RptLbDrive d WHERE d.libraryId = MMLibrary.LibraryId);
