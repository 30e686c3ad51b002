-- daTSRptOptGetSPCopy(reserved, jobId): the storage-policy copies of the
-- data aging run ("#CopyIdInfo"), in the order of the job table: by policy
-- name, policy, copy precedence order (the copy id).
SELECT PolicyId, CopyId, PolicyName, CopyName
  FROM "#CopyIdInfo"
 ORDER BY PolicyName, PolicyId, CopyId;
