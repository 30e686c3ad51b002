-- RptGetDedupeProps(policyList): the deduplication settings (RptSpDedup)
-- of the copies of the policies of the list, in copy id order.  The
-- policy's default copy is its primary copy; flag words as in
-- RptGetArchGroupCopyList.
SELECT a.id, a.name, a.flags | COALESCE(p.extraFlags, 0), d.blockSizeKB, c.id, c.name, a.defaultCopy = c.id,
       c.flags | COALESCE(x.extraCopyFlags, 0), c.dedupeFlags | COALESCE(x.extraDedupeFlags, 0), d.gdPolicyName,
       d.siloCopyName, d.silosInCache, d.siloRestoreMA, d.siloRestoreDest, d.storeFlags, d.oldestObjArchiveTime,
       d.sealSizeGB, d.sealPeriodType, d.sealNumPeriod
  FROM RptSpDedup d
  JOIN archGroupCopy c ON c.id = d.copyId
  JOIN archGroup a ON a.id = c.archGroupId
  LEFT JOIN RptSpPolicy p ON p.archGroupId = a.id
  LEFT JOIN RptSpCopy x ON x.copyId = c.id
 WHERE instr(:policyList, '<h policyId="' || c.archGroupId || '" />') > 0
 ORDER BY c.id;
