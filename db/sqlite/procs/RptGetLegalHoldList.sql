-- RptGetLegalHoldList: the legal holds with the name of their storage
-- policy, by name.
SELECT h.name, h.extRetention, h.attribute, h.defRetention, coalesce(p.name, '')
  FROM RptCsLegalHold h
  LEFT JOIN archGroup p ON p.id = h.storagePolicyId
 ORDER BY h.name, h.id;
