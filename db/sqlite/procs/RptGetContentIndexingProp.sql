-- RptGetContentIndexingProp(policyList): the content-indexing settings
-- (RptSpContentIndex) of the policies of the list, in the list's order.
SELECT a.id, a.name, ci.serverName, COALESCE(src.name, ''), ci.enabled, ci.type, ci.flags, ci.deferredDays,
       ci.retentionDays, ci.numPeriod, ci.dayNumber, ci.minDocSizeKB, ci.maxDocSizeKB, ci.includeDocTypes,
       ci.excludeDocTypes
  FROM RptSpContentIndex ci
  JOIN archGroup a ON a.id = ci.archGroupId
  LEFT JOIN archGroupCopy src ON src.id = ci.sourceCopyId
 WHERE instr(:policyList, '<h policyId="' || ci.archGroupId || '" />') > 0
 ORDER BY instr(:policyList, '<h policyId="' || ci.archGroupId || '" />');
