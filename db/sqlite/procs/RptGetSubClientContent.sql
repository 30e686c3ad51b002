-- RptGetSubClientContent(appType, subClientId, atTime): the content entries
-- of a subclient of an agent type that were valid at atTime (Unix time):
-- valid from validFrom up to, not including, validTo (0: still valid).
-- Entries in the order they were added.
SELECT content, contentType, returnOrder, 0, 0, capacity, mountPoint, '', field1, field2, '', '', '', attrType
  FROM RptJhSubclientContent
 WHERE subclientId = :subClientId AND appTypeId = :appType
   AND validFrom <= :atTime AND (validTo = 0 OR validTo > :atTime)
 ORDER BY validFrom, rowid;
