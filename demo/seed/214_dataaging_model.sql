-- Data aging troubleshooting (report types 7738 and 7739): the rows of
-- demo/schema/214_dataaging_model.sql over the demo job history of
-- 207_jobhistory.sql (jobs 3000000 + subclient * 100 + day) and the model
-- of 214_dataaging.sql, so that every rule family of the simulation has jobs
-- to keep in tasks 77381, 77391 and 77392:
--   extended retention: the copies' extended rules that the reports print
--     (RptCopyExtRule of seed/216_storage_policy.sql): monthly fulls on
--     copy 2 "Offsite Tape" for a year; weekly fulls on copy 1 for 21 days,
--     the week whose full was killed (day 7) taking the next full by grace
--   SQL chains: subclient 6 (sqlprod01) holds SQL data (kind 0x20) and
--     subclient 1 (mgmtsrv01) its log backups (kind 0x10000000), each
--     continuing the data job of the same day
--   VSA: the jobs of subclient 8 (virtual server) are the parents of the
--     jobs of subclient 9 of the same day
--   data link: 3000143 is referred to by 3000345 (retained for ever)
--   compliance lock of 45 days on copy 7 "Laptop Plan / Primary"
--   reference copy: 3000356 on copy 1
--   true-up jobs 3000620 and 3000627 (subclient 6)
--   index of subclient 3 last copied three days ago
--   subclient 4 keeps its jobs 40 days of its own
INSERT INTO DaAppKind (appId, appFlags) VALUES (6, 32), (1, 268435456);

WITH RECURSIVE day(d) AS (SELECT 0 UNION ALL SELECT d + 1 FROM day WHERE d < 59)
INSERT INTO DaLogChain (logJobId, hiveCellId, dataJobId)
SELECT 3000100 + d, 2, 3000600 + d FROM day;

WITH RECURSIVE day(d) AS (SELECT 0 UNION ALL SELECT d + 1 FROM day WHERE d < 59)
INSERT INTO DaVSAJobLink (parentJobId, hiveCellId, childJobId)
SELECT 3000800 + d, 2, 3000900 + d FROM day;

INSERT INTO DaDataLink (jobId, hiveCellId, linkedJobId) VALUES (3000143, 2, 3000345);

INSERT INTO DaComplianceLock (copyId, lockDays) VALUES (7, 45);

INSERT INTO DaReferenceCopy (jobId, hiveCellId, copyId, referencedUntil) VALUES (3000356, 2, 1, 0);

INSERT INTO DaTrueUpJob (jobId, hiveCellId) VALUES (3000620, 2), (3000627, 2);

INSERT INTO DaIndexCopy (appId, lastCopyTime) SELECT 3, t - 3 * 86400 FROM RptJhSeedTime;

INSERT INTO DaSubclientRetention (appId, retentionDays) VALUES (4, 40);
