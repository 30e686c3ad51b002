-- Data aging troubleshooting, the job table: the volumes that hold each job
-- copy (a job copy may span several volumes), with the volume's bar code,
-- media and mount-path kinds (media type 10001 with a mount path other
-- than 7 is the cloud-storage case the report colours apart), library and
-- the deduplication store (RptSpStore) the data went through (0: none).
CREATE TABLE IF NOT EXISTS DaJobVolume (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  copyId INTEGER NOT NULL,
  volumeId INTEGER NOT NULL,
  barCode TEXT NOT NULL DEFAULT '',
  mediaTypeId INTEGER NOT NULL DEFAULT 0,
  mountPathTypeId INTEGER NOT NULL DEFAULT 0,
  libraryId INTEGER NOT NULL DEFAULT 0,
  libraryName TEXT NOT NULL DEFAULT '',
  storeId INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (jobId, hiveCellId, copyId, volumeId)
);
CREATE INDEX IF NOT EXISTS DaJobVolume_copy ON DaJobVolume (copyId, volumeId);
