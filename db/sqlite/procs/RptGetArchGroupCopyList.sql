-- RptGetArchGroupCopyList(policyList): the copies of the policies named in the
-- list ("<r>", one <h policyId="N" /> per policy, "</r>"), one row per copy
-- and data path (RptSpDataPath, in seq order), a copy without data path as
-- one row with o_totPathNum 0; copies in id order.  Flag words are those of
-- archGroup/archGroupCopy with the report's own bits of RptSpPolicy and
-- RptSpCopy; the calendar is the copy's retention calendar (RptCopyRule).
-- A copy of another domain comes from a management server of type 100.
SELECT c.archGroupId, a.name, a.defaultCopy, a.flags | COALESCE(p.extraFlags, 0), c.id, c.name,
       a.defaultCopy = c.id, c.sourceCopyId, COALESCE(src.name, ''),
       c.origHChiveCellID > 2 AND EXISTS (SELECT 1 FROM APP_HiveCell hc WHERE hc.id = c.origHChiveCellID AND hc.type = 100),
       c.type, c.flags | COALESCE(x.extraCopyFlags, 0), c.dedupeFlags | COALESCE(x.extraDedupeFlags, 0),
       c.isSnapCopy, c.isActive, c.startTime, COALESCE(x.deferredDays, 0), COALESCE(x.multiplex, 0),
       COALESCE(x.maxStreamNum, 0), COALESCE(x.encType, 0), COALESCE(x.encKeyLen, 0), COALESCE(x.validPeriod, 0),
       COALESCE(r.calendarName, ''), COALESCE(x.hasSchedule, 0), COALESCE(x.refreshingDays, 0),
       COALESCE(x.minDaysToRetain, 0), COALESCE(x.usePercentage, 0),
       (SELECT count(*) FROM RptSpDataPath n WHERE n.copyId = c.id),
       COALESCE(d.flags, 0), COALESCE(d.hwEncryption, 0), COALESCE(d.hwCompression, 0),
       COALESCE(ma.name, ''), COALESCE(l.LibraryName, ''), COALESCE(d.spareGroupName, ''),
       COALESCE(d.masterPoolName, ''), COALESCE(d.drivePoolName, ''), COALESCE(ma.displayName, ''),
       COALESCE(x.validPeriodType, 0), c.endTime
  FROM archGroupCopy c
  JOIN archGroup a ON a.id = c.archGroupId
  LEFT JOIN archGroupCopy src ON src.id = c.sourceCopyId
  LEFT JOIN RptSpPolicy p ON p.archGroupId = a.id
  LEFT JOIN RptSpCopy x ON x.copyId = c.id
  LEFT JOIN RptCopyRule r ON r.copyId = c.id
  LEFT JOIN RptSpDataPath d ON d.copyId = c.id
  LEFT JOIN APP_Client ma ON ma.id = d.mediaAgentId
  LEFT JOIN MMLibrary l ON l.LibraryId = d.libraryId
 WHERE instr(:policyList, '<h policyId="' || c.archGroupId || '" />') > 0
 ORDER BY c.id, d.seq;
