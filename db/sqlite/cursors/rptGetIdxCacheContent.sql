-- rptGetIdxCacheContent(xmlDocument): what the index caches of media agents
-- hold, as the batch of the family selects it.
--   input: one row (maId, appId, timeStamp) per timeStampList entry of the
--   bound document, read by RptIdxCacheInputRows (service/rptIdxCacheSql.cpp:
--   whole numbers only, other entries left out; a document that does not
--   parse fails the statement);
--   job rows (type 3): the jobs with an index file (archFile type 2) of the
--   listed subclient and time stamp, found in JMBkpStats or in
--   JMAdminJobStatsTable (a job found in both with the same values is one
--   row); status 0 when one of the job's drive pools (JMJobResourceHistory,
--   MMDrivePool) is on the listed media agent, 1 when the job used exactly
--   one drive pool and it is on another media agent; any other job gives no
--   row;
--   count rows: per media agent (type 0, clientID 0), per subclient (type 1,
--   no cycle) and per cycle (type 2, no job id), numOfJobs counting the job
--   rows of the group; a media agent without job rows has none;
--   names: client, agent type, instance, backup set and subclient ('' when
--   not found), the media agent's display name (kept from the job row when
--   the client is not found);
--   status of every row: the smallest status of the job rows of its
--   subclient and media agent (null on the media agent's count row);
--   idxCachePath: the path of the media agent's first access path (lowest
--   id) on an index cache of type 1, '' when there is none;
--   order: media agent, client, agent type, instance, backup set, subclient,
--   cycle, job id, type, nulls first: each count row leads its group.
DROP TABLE IF EXISTS temp.rpt_idxcc_input;
CREATE TEMP TABLE rpt_idxcc_input (maId INTEGER, appId INTEGER, timeStamp INTEGER);
INSERT INTO temp.rpt_idxcc_input (maId, appId, timeStamp)
SELECT json_extract(value, '$[0]'), json_extract(value, '$[1]'), json_extract(value, '$[2]')
  FROM json_each(RptIdxCacheInputRows(:xmlDocument));

DROP TABLE IF EXISTS temp.rpt_idxcc_out;
CREATE TEMP TABLE rpt_idxcc_out (
  jobID INTEGER, clientID INTEGER, clientName TEXT, appTypeID INTEGER, appTypeName TEXT,
  instanceID INTEGER, instanceName TEXT, backupSetID INTEGER, backupSetName TEXT,
  subClientID INTEGER, subClientName TEXT, fullCycleNum INTEGER, cTime INTEGER, backupLevel INTEGER,
  numOfJobs INTEGER, type INTEGER, subClientStatus INTEGER, mediaAgentId INTEGER, mediaAgentName TEXT,
  idxAccessPath TEXT);

-- Job rows: status 0 through a drive pool of the listed media agent, 1
-- through exactly one drive pool, on another media agent (a job cannot be
-- both).  DISTINCT: the same row found again (another pool of the media
-- agent, the other statistics table) is one row.
WITH stats(jobId, fullCycleNum) AS (
  SELECT jobId, fullCycleNum FROM JMBkpStats
  UNION ALL
  SELECT jobId, fullCycleNum FROM JMAdminJobStatsTable
)
INSERT INTO temp.rpt_idxcc_out
SELECT DISTINCT AF.jobId, A.clientId, NULL, A.appTypeId, NULL, A.instance, NULL, A.backupSet, NULL, A.id,
       A.subclientName, J.fullCycleNum, AF.cTime, AF.backupLevel, NULL, 3,
       CASE WHEN DP.ClientID = IP.maId THEN 0 ELSE 1 END, IP.maId,
       (SELECT displayName FROM APP_Client WHERE id = IP.maId), NULL
  FROM archFile AF, APP_Application A, stats J, MMDrivePool DP, temp.rpt_idxcc_input IP,
       (SELECT DISTINCT jobId, DrivePoolId FROM JMJobResourceHistory) JR
 WHERE AF.appId = A.id AND AF.jobId = J.jobId AND AF.jobId = JR.jobId AND JR.DrivePoolId = DP.DrivePoolId
   AND AF.appId = IP.appId AND AF.cTime = IP.timeStamp AND AF.fileType = 2
   AND (DP.ClientID = IP.maId
        OR NOT EXISTS (SELECT 1 FROM JMJobResourceHistory JR2
                        WHERE JR2.jobId = JR.jobId AND JR2.DrivePoolId <> JR.DrivePoolId));

-- Count rows.
INSERT INTO temp.rpt_idxcc_out (jobID, clientID, appTypeID, instanceID, backupSetID, subClientID, fullCycleNum,
                                numOfJobs, type, mediaAgentId)
SELECT NULL, 0, NULL, NULL, NULL, NULL, NULL, count(jobID), 0, mediaAgentId
  FROM temp.rpt_idxcc_out GROUP BY mediaAgentId
UNION ALL
SELECT NULL, clientID, appTypeID, instanceID, backupSetID, subClientID, NULL, count(jobID), 1, mediaAgentId
  FROM temp.rpt_idxcc_out GROUP BY mediaAgentId, clientID, appTypeID, instanceID, backupSetID, subClientID
UNION ALL
SELECT NULL, clientID, appTypeID, instanceID, backupSetID, subClientID, fullCycleNum, count(jobID), 2, mediaAgentId
  FROM temp.rpt_idxcc_out
 GROUP BY mediaAgentId, clientID, appTypeID, instanceID, backupSetID, subClientID, fullCycleNum;

UPDATE temp.rpt_idxcc_out SET
  clientName = IFNULL((SELECT C.displayName FROM APP_Client C WHERE C.id = rpt_idxcc_out.clientID LIMIT 1), ''),
  appTypeName = IFNULL((SELECT IDA.name FROM APP_iDAType IDA WHERE IDA.type = rpt_idxcc_out.appTypeID LIMIT 1), ''),
  instanceName = IFNULL((SELECT I.name FROM APP_InstanceName I WHERE I.id = rpt_idxcc_out.instanceID LIMIT 1), ''),
  backupSetName = IFNULL((SELECT B.name FROM APP_BackupSetName B WHERE B.id = rpt_idxcc_out.backupSetID LIMIT 1), ''),
  subClientName = IFNULL((SELECT A.subclientName FROM APP_Application A WHERE A.id = rpt_idxcc_out.subClientID
                           LIMIT 1), ''),
  mediaAgentName = IFNULL((SELECT C.displayName FROM APP_Client C WHERE C.id = rpt_idxcc_out.mediaAgentId LIMIT 1),
                          mediaAgentName);

-- Each row's status is looked up among the rows of its subclient and media
-- agent: by this index, not by reading the whole table for every row.
CREATE INDEX temp.rpt_idxcc_out_ma_sc ON rpt_idxcc_out (mediaAgentId, subClientID);

UPDATE temp.rpt_idxcc_out SET
  subClientStatus = (SELECT min(O.subClientStatus) FROM temp.rpt_idxcc_out O
                      WHERE O.subClientID = rpt_idxcc_out.subClientID AND O.mediaAgentId = rpt_idxcc_out.mediaAgentId),
  idxAccessPath = (SELECT P.Path FROM MMHost M
                     JOIN IdxAccessPath P ON P.ClientId = M.ClientId
                     JOIN IdxCache IC ON IC.IdxCacheId = P.IdxCacheId
                    WHERE M.ClientId = rpt_idxcc_out.mediaAgentId AND IC.idxCacheType = 1
                    ORDER BY P.IdxAccessPathId LIMIT 1);

SELECT jobID, clientID, clientName, appTypeID, appTypeName, instanceID, instanceName, backupSetID, backupSetName,
       subClientID, subClientName, fullCycleNum, cTime, backupLevel, numOfJobs, type, subClientStatus, mediaAgentId,
       mediaAgentName, idxAccessPath
  FROM temp.rpt_idxcc_out
 ORDER BY mediaAgentId, clientID, appTypeID, instanceID, backupSetID, subClientID, fullCycleNum, jobID, type;
