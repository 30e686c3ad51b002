-- Update-information refresh requests taken by the patch-update client
-- (platform stand-in, platform/include/CYVPatchesUpdateClient.h): the
-- latest request per client and how many it has had.  The configuration
-- summary's update synchronisation asks for them.
CREATE TABLE IF NOT EXISTS PatchUpdateRefresh (
  clientId INTEGER PRIMARY KEY,
  hostName TEXT NOT NULL DEFAULT '',
  updateKind INTEGER NOT NULL,
  requestTime INTEGER NOT NULL,
  requests INTEGER NOT NULL DEFAULT 1
);
