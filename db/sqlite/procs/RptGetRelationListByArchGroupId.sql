-- RptGetRelationListByArchGroupId(policyId): the copy chains of the policy
-- under its control host (RptSpCopyChain), in seq order; o_copyCount is 3
-- when the chain has a third copy, else 2.
SELECT ch.primaryCopyId, COALESCE(p.name, ''), ch.secondaryCopyId, ch.secondaryType, COALESCE(s.name, ''),
       ch.thirdCopyId, ch.thirdType, COALESCE(t.name, ''), CASE WHEN ch.thirdCopyId > 0 THEN 3 ELSE 2 END
  FROM RptSpCopyChain ch
  LEFT JOIN archGroupCopy p ON p.id = ch.primaryCopyId
  LEFT JOIN archGroupCopy s ON s.id = ch.secondaryCopyId
  LEFT JOIN archGroupCopy t ON t.id = ch.thirdCopyId
 WHERE ch.archGroupId = :policyId
 ORDER BY ch.seq;
