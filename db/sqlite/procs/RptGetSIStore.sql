-- RptGetSIStore(policyList): the deduplication stores (RptSpStore) of the
-- copies of the policies of the list, one row per partition
-- (RptSpStorePartition, in seq order), the partitions of a store together,
-- stores in copy and store id order; o_NumOfPartitions is the store's
-- number of partition rows.
SELECT a.id, a.name, c.id, c.name, c.flags | COALESCE(x.extraCopyFlags, 0),
       c.dedupeFlags | COALESCE(x.extraDedupeFlags, 0), s.storeId, s.name,
       (SELECT count(*) FROM RptSpStorePartition n WHERE n.storeId = s.storeId), COALESCE(cl.name, ''),
       pt.accessPath, s.flags, s.createdTime, pt.lastDDBBackupJobId, pt.lastDDBBackupTime, s.lastRecoveryTime,
       s.sealedTime, s.sealedReason, s.sizeOfApplication, s.sizeOfStore, s.sizeOfNotSiloedData,
       s.sizeOfSiloedData, s.sizeOffDisk, s.sizeOfSIDB, s.retainUntil, s.retainedByJobId, s.sizeForBaseline,
       s.appSizeToBeFreed
  FROM RptSpStore s
  JOIN RptSpStorePartition pt ON pt.storeId = s.storeId
  JOIN archGroupCopy c ON c.id = s.copyId
  JOIN archGroup a ON a.id = c.archGroupId
  LEFT JOIN RptSpCopy x ON x.copyId = c.id
  LEFT JOIN APP_Client cl ON cl.id = pt.clientId
 WHERE instr(:policyList, '<h policyId="' || c.archGroupId || '" />') > 0
 ORDER BY c.id, s.storeId, pt.seq;
