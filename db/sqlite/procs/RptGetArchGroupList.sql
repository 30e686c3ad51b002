-- RptGetArchGroupList(jobId): the storage policies of a report job, in id
-- order.  The job's selection (RptJobSelectionIds) names policies (kind 4)
-- or copies (kind 5, standing for their policy); a job without such rows
-- covers every policy.  Flags: archGroup.flags with the report's own bits
-- of RptSpPolicy; content indexing from RptSpContentIndex; a snapshot copy
-- is a copy of type 5 or marked isSnapCopy; a deduplicated copy carries
-- 0x40000 in its deduplication flags (RptSpCopy adds to them).  User groups:
-- the enabled groups given the policy (entity type 5, the policy or all),
-- by name, joined by ", " (rpt_group_rights.listName: a name that holds a
-- comma in double quotes).
WITH picked(id) AS (
  SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 4
  UNION
  SELECT c.archGroupId FROM RptJobSelectionIds s JOIN archGroupCopy c ON c.id = s.id
   WHERE s.reportJobId = :jobId AND s.kind = 5
),
chosen(id) AS (
  SELECT id FROM archGroup WHERE NOT EXISTS (SELECT 1 FROM picked) OR id IN (SELECT id FROM picked)
)
SELECT a.id, a.name, COALESCE(inc.name, ''), COALESCE(dc.name, ''), a.TimeZoneType, COALESCE(a.TimeZone, ''),
       a.type, a.flags | COALESCE(p.extraFlags, 0), a.maxStreams,
       COALESCE((SELECT ci.enabled FROM RptSpContentIndex ci WHERE ci.archGroupId = a.id), 0),
       EXISTS (SELECT 1 FROM archGroupCopy c WHERE c.archGroupId = a.id AND (c.type = 5 OR c.isSnapCopy <> 0)),
       EXISTS (SELECT 1 FROM archGroupCopy c LEFT JOIN RptSpCopy x ON x.copyId = c.id
                WHERE c.archGroupId = a.id AND ((c.dedupeFlags | COALESCE(x.extraDedupeFlags, 0)) & 262144) <> 0),
       COALESCE(a.mediaPassword, '') <> '',
       COALESCE((SELECT group_concat(listName, ', ') FROM
                  (SELECT DISTINCT name, listName FROM rpt_group_rights
                    WHERE entityType = 5 AND entityId IN (0, a.id) ORDER BY name)), ''),
       COALESCE(p.controlHostId, 0), COALESCE(h.name, '')
  FROM archGroup a
  JOIN chosen ch ON ch.id = a.id
  LEFT JOIN archGroup inc ON inc.id = a.incrSP AND a.incrSP <> 0
  LEFT JOIN archGroupCopy dc ON dc.id = a.defaultCopy
  LEFT JOIN RptSpPolicy p ON p.archGroupId = a.id
  LEFT JOIN RptSpControlHost h ON h.id = p.controlHostId
 ORDER BY a.id;
