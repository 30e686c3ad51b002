-- Media reports: the movements of the media-tracking policies that the
-- media movement report (7767) lists.  Locations are the places media move
-- between (the library itself, vaults, transit); a movement moves one
-- medium (RptJhMedia.id) from its source to its destination, caused by a
-- tracking policy, a job or a user (the first non-zero of policyId, jobId,
-- userId); currentId is where the medium is now.  dueBack: the time the
-- medium is due back in its library (0: now, -1: never).  status: the
-- movement job's state as the report reads it: a job that has ended
-- (endTime above 0) by the first of its bits 4 (failed), 8 (killed),
-- 2 (completed), 1 (failed); a job that has not by the whole word
-- (1 running, 2 waiting, 4 failed, 8 completed); startTime and endTime its
-- times (0: not yet).  due: 1 while the
-- movement waits for the tracking engine (CTMEngine::UpdateMediaMovement
-- starts it: status 1 and the start time).
CREATE TABLE IF NOT EXISTS RptTmLocation (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS RptTmPolicy (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS RptTmMovement (
  mediaId INTEGER PRIMARY KEY,
  actionId INTEGER NOT NULL,
  actionType INTEGER NOT NULL DEFAULT 1,
  policyId INTEGER NOT NULL DEFAULT 0,
  jobId INTEGER NOT NULL DEFAULT 0,
  jobType INTEGER NOT NULL DEFAULT 0,
  userId INTEGER NOT NULL DEFAULT 0,
  userName TEXT NOT NULL DEFAULT '',
  sourceId INTEGER NOT NULL DEFAULT 0,
  destinationId INTEGER NOT NULL DEFAULT 0,
  currentId INTEGER NOT NULL DEFAULT 0,
  dueBack INTEGER NOT NULL DEFAULT 0,
  status INTEGER NOT NULL DEFAULT 0,
  startTime INTEGER NOT NULL DEFAULT 0,
  endTime INTEGER NOT NULL DEFAULT 0,
  due INTEGER NOT NULL DEFAULT 0
);
