-- RptGetCopyRetention(clientId, appTypeId, instanceId, backupSetId,
-- subClientId, copyId): the retention rules of one copy (copyId not 0) or of
-- every copy of the subclient's storage policy (copyId 0).  One row per
-- extended rule of a copy (the first also carries the basic retention); a
-- copy without extended rules gives one row with extRuleId 0.  Copies in id
-- order, rules in seq order.
SELECT c.copyId, c.copyName, c.retentionDays, c.retentionCycles, c.flags,
       COALESCE(e.weekStart, 0), COALESCE(e.monthStart, 0), c.yearStart, c.archiverRetDays,
       COALESCE(e.extDays, 0), COALESCE(e.extRuleId, 0), c.timeZoneType, COALESCE(e.graceDays, 0),
       c.retentionJobs, COALESCE(e.dayStart, ''), COALESCE(e.everyXHours, 0), c.calendarName
  FROM RptCopyRule c
  LEFT JOIN RptCopyExtRule e ON e.copyId = c.copyId
 WHERE (:copyId <> 0 AND c.copyId = :copyId)
    OR (:copyId = 0 AND c.archGroupId IN (SELECT archGroupId FROM RptSubclientPolicy WHERE subclientId = :subClientId))
 ORDER BY c.copyId, e.seq;
