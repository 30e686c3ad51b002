-- 13 December 2026, 12:00 UTC: half a day after the demo's day
-- (RptJhSeedTime, 207_jobhistory.sql).
INSERT INTO RptDemoClock (t) VALUES (1797163200);
