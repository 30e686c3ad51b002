-- Data aging troubleshooting, the media tables: per volume its medium, the
-- space its data takes and the space waiting to be freed (bytes), where the
-- medium is (location 1, 2 or 3; an export location and a container, 0:
-- none), and the media-management error codes of its failed physical
-- pruning (one row per code).
CREATE TABLE IF NOT EXISTS DaVolumeMedia (
  volumeId INTEGER PRIMARY KEY,
  mediaId INTEGER NOT NULL DEFAULT 0,
  dataSize INTEGER NOT NULL DEFAULT 0,
  pendingSize INTEGER NOT NULL DEFAULT 0,
  mediaLocationId INTEGER NOT NULL DEFAULT 1,
  exportLocationId INTEGER NOT NULL DEFAULT 0,
  exportLocation TEXT NOT NULL DEFAULT '',
  containerId INTEGER NOT NULL DEFAULT 0,
  containerName TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS DaPruneFailure (
  volumeId INTEGER NOT NULL,
  errorCode INTEGER NOT NULL,
  PRIMARY KEY (volumeId, errorCode)
);
