-- The demo database's clock: SQL's 'now' on this database (the library's
-- SQLite connections read it when they open; a database without this table
-- runs on the real clock).  It stands just after the end of the demo's job
-- history, so what is aged, due or overdue as of now is the same whatever
-- day the demo runs.
CREATE TABLE IF NOT EXISTS RptDemoClock (
  t INTEGER NOT NULL
);
