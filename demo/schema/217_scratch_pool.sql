-- Scratch pool report (7756): the scratch pools (pools of spare media) of
-- the libraries and their media, read by RptGetScratchPoolMedia.
--
-- A pool belongs to one library; its spare group type (32: media chosen by
-- their number of mounts), its low and high watermarks (numbers of media; a
-- high watermark of 0 is not set), its attribute bits (0x1, 0x2, 0x4 the
-- priority, 0x10 a media selection rule) and its default media type.
CREATE TABLE IF NOT EXISTS RptSpScratchPool (
  spId INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  spareGroupType INTEGER NOT NULL DEFAULT 0,
  libraryId INTEGER NOT NULL,
  lowWatermark INTEGER NOT NULL DEFAULT 0,
  highWatermark INTEGER NOT NULL DEFAULT 0,
  attributes INTEGER NOT NULL DEFAULT 0,
  mediaTypeName TEXT NOT NULL DEFAULT ''
);

-- The media of a pool: in the pool (inPool 1) or taken out of it (0), with
-- bar code (empty: none read), location and number of mounts.
CREATE TABLE IF NOT EXISTS RptSpScratchMedia (
  mediumId INTEGER PRIMARY KEY,
  spId INTEGER NOT NULL,
  inPool INTEGER NOT NULL DEFAULT 1,
  barCode TEXT NOT NULL DEFAULT '',
  location TEXT NOT NULL DEFAULT '',
  mounts INTEGER NOT NULL DEFAULT 0
);
