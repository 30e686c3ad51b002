-- RptGetCopySubclientAssociation(policyList): the subclient associations
-- (RptSpCopyAssoc) of the copies of the policies of the list, copies in id
-- order, associations in seq order.  A level id of 0 ends the association
-- at that level (every entity below it); the ids below it are 0 as well.
SELECT a.id, a.name, c.id, c.name, s.clientId, COALESCE(cl.name, ''),
       CASE WHEN s.clientId > 0 THEN s.appTypeId ELSE 0 END, COALESCE(t.name, ''),
       CASE WHEN s.clientId > 0 AND s.appTypeId > 0 THEN s.instanceId ELSE 0 END, COALESCE(i.name, ''),
       CASE WHEN s.clientId > 0 AND s.appTypeId > 0 AND s.instanceId > 0 THEN s.backupSetId ELSE 0 END,
       COALESCE(b.name, ''),
       CASE WHEN s.clientId > 0 AND s.appTypeId > 0 AND s.instanceId > 0 AND s.backupSetId > 0
            THEN s.subclientId ELSE 0 END,
       COALESCE(sc.subclientName, '')
  FROM RptSpCopyAssoc s
  JOIN archGroupCopy c ON c.id = s.copyId
  JOIN archGroup a ON a.id = c.archGroupId
  LEFT JOIN APP_Client cl ON cl.id = s.clientId
  LEFT JOIN APP_iDAType t ON t.type = s.appTypeId
  LEFT JOIN APP_InstanceName i ON i.id = s.instanceId
  LEFT JOIN APP_BackupSetName b ON b.id = s.backupSetId
  LEFT JOIN APP_Application sc ON sc.id = s.subclientId
 WHERE instr(:policyList, '<h policyId="' || c.archGroupId || '" />') > 0
 ORDER BY c.id, s.seq;
