-- Settings sections of the configuration summary: the tables that the
-- SQLite bodies of their procedures read (db/sqlite/procs/).

-- Data-loss-prevention settings per client (GetDLPProp); contents and
-- filters are ";" lists as the client keeps them (empty items, repeats).
CREATE TABLE IF NOT EXISTS RptCsDlpClient (
  clientId INTEGER PRIMARY KEY,
  enableDLP INTEGER NOT NULL DEFAULT 1,
  enableClientKeys INTEGER NOT NULL DEFAULT 0,
  stolen INTEGER NOT NULL DEFAULT 0,
  scanIntervalMins INTEGER NOT NULL DEFAULT 60,
  minFileAgeMins INTEGER NOT NULL DEFAULT 0,
  automaticDecryption INTEGER NOT NULL DEFAULT 0,
  unlockMethod INTEGER NOT NULL DEFAULT 0,
  contents TEXT,
  filters TEXT
);
