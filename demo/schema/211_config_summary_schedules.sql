-- Configuration summary (7731): the tables behind the pre/post-command
-- section (RptGetPrePostInfo) and the domain's global filters (the
-- platform's YVHiveCell filter getters, platform/include/YVHiveCell.h).

-- Pre- and post-commands of a subclient (APP_Application.id); NULL: no
-- command for that phase.
CREATE TABLE IF NOT EXISTS RptCsPrePost (
  subclientId INTEGER PRIMARY KEY,
  preScan TEXT,
  postScan TEXT,
  preBackup TEXT,
  postBackup TEXT,
  preSnap TEXT,
  postSnap TEXT,
  runAs TEXT
);

-- Global filter entries of the managed domain, in list order (seq) per
-- agent family and list.  family: 'WindowsFS', 'FSRL', 'UnixFS',
-- 'NetwareFS', 'ExchangeMB', 'ExchangeRL', 'ExchangeDA', 'ContentIndexing',
-- 'NASAgent'.  list: 1 exclude, 2 ZNet exclude, 3 no files, 4 ZNet no files.
CREATE TABLE IF NOT EXISTS RptCsGlobalFilter (
  family TEXT NOT NULL,
  list INTEGER NOT NULL CHECK (list BETWEEN 1 AND 4),
  seq INTEGER NOT NULL,
  entry TEXT NOT NULL,
  PRIMARY KEY (family, list, seq)
);
