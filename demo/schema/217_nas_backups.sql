-- NAS backup report (7770): the archive files of NAS client backups and
-- where their chunks lie.
--
-- Archive files of NAS backups: the client whose backup wrote them, the
-- storage policy copy, the backup time (UNIX time) and level (one level
-- bit: 1 full, 2 incremental, 4 differential).
CREATE TABLE IF NOT EXISTS RptNasArchFile (
  archFileId INTEGER NOT NULL,
  hivecellId INTEGER NOT NULL DEFAULT 2,
  clientId INTEGER NOT NULL,
  copyId INTEGER NOT NULL,
  name TEXT NOT NULL,
  backupTime INTEGER NOT NULL DEFAULT 0,
  backupLevel INTEGER NOT NULL DEFAULT 1,
  PRIMARY KEY (archFileId, hivecellId)
);

-- Chunks of archive files: the volume that holds each and its file marker
-- on the medium; the mapping of archive files to chunks (in chunk order).
CREATE TABLE IF NOT EXISTS ArchChunk (
  id INTEGER NOT NULL,
  hivecellId INTEGER NOT NULL DEFAULT 2,
  volumeId INTEGER NOT NULL,
  fileMarkerNo INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (id, hivecellId)
);
CREATE TABLE IF NOT EXISTS ArchChunkMapping (
  archFileId INTEGER NOT NULL,
  hivecellId INTEGER NOT NULL DEFAULT 2,
  archChunkId INTEGER NOT NULL,
  chunkHivecellId INTEGER NOT NULL DEFAULT 2
);
CREATE INDEX IF NOT EXISTS ArchChunkMapping_file ON ArchChunkMapping (archFileId, hivecellId);

-- Volumes of the media-management library: the medium that carries each.
CREATE TABLE IF NOT EXISTS RptMmVolume (
  volumeId INTEGER PRIMARY KEY,
  mediaId INTEGER NOT NULL
);
