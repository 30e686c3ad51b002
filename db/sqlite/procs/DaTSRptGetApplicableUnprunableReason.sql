-- DaTSRptGetApplicableUnprunableReason(reserved): the not-prunable reason
-- bits present among the retained job copies of the data aging run
-- ("#ArchJobCopy").  One row: 0, the bits.
WITH RECURSIVE bits(b) AS (SELECT 1 UNION ALL SELECT b * 2 FROM bits WHERE b < 0x40000000),
words AS (SELECT DISTINCT jobRetainReason AS w FROM "#ArchJobCopy" WHERE (pruneStatus & 1) = 0)
SELECT 0, coalesce(sum(b), 0) FROM bits WHERE EXISTS (SELECT 1 FROM words WHERE (w & b) <> 0);
