-- daTSRptCalculateLogPruneTime(reserved, agingAsOfDays): before the log
-- chain, the log subclients on copy (pairs of kind 0x10000000) that have a
-- log backup to age on the aging-as-of day (the run's moment plus agingAsOfDays days: it
-- ended its retention days before or earlier, and no manual retention
-- holds).  Changes nothing.  One row: 0 and that count.
SELECT 0,
       (SELECT count(*) FROM "#ArchAppCopyToBeAged" p
         WHERE (p.AppFlags & 0x10000000) <> 0
           AND EXISTS (SELECT 1 FROM "#ArchJobCopy" l
                        WHERE l.AppId = p.AppId AND l.CopyId = p.CopyId AND l.ManualRet = 0
                          AND l.EndTime + 86400 * l.retentionDays
                              <= (SELECT runTime FROM "#DA_RunInfo") + 86400 * :agingAsOfDays));
