-- DaTSRptGetApplicableExtendedReason(reserved): the extended retention bits
-- present among the job copies of the data aging run that extended
-- retention keeps (reason bit 0x80).  One row: 0, the bits.
WITH RECURSIVE bits(b) AS (SELECT 1 UNION ALL SELECT b * 2 FROM bits WHERE b < 0x40000000),
words AS (SELECT DISTINCT extRetentionFlags AS w FROM "#ArchJobCopy"
           WHERE (pruneStatus & 1) = 0 AND (jobRetainReason & 0x80) <> 0)
SELECT 0, coalesce(sum(b), 0) FROM bits WHERE EXISTS (SELECT 1 FROM words WHERE (w & b) <> 0);
