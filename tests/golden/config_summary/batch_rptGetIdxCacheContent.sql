SET NOCOUNT ON 
SET NOCOUNT ON 
DECLARE @XMLDocument VARCHAR(MAX) 
DECLARE @idoc INTEGER 
SET @XMLDocument = '%s' 
EXEC sp_xml_preparedocument @idoc OUTPUT, @XMLDocument 
if object_id('tempdb.dbo.#IdxCacheInputTbl') is not null DROP TABLE #IdxCacheInputTbl 
if object_id('tempdb.dbo.#IdxCacheOutputTbl') is not null DROP TABLE #IdxCacheOutputTbl 
if object_id('tempdb.dbo.#IdxCacheStatsTbl') is not null DROP TABLE #IdxCacheStatsTbl 
CREATE TABLE #IdxCacheInputTbl (maId INTEGER, appId INTEGER, timeStamp INTEGER) 
INSERT INTO #IdxCacheInputTbl (maId, appId, timeStamp) 
	SELECT maID, appID, timeStamp 
	FROM OPENXML(@idoc, 'TMMsg_IdxCacheContentInput/maList/appList/timeStampList', 0) 
	WITH (maID INT '../../@maID', appID INT '../@appID', timeStamp INT '@val') 
CREATE TABLE #IdxCacheOutputTbl (jobID int, clientID int, clientName varchar(256), appTypeID int, appTypeName varchar(256), instanceID int, instanceName varchar(256), backupSetID int, backupSetName varchar(256), subClientID int, subClientName varchar(256), fullCycleNum int, cTime int, backupLevel int, numOfJobs int, type int, subClientStatus int, mediaAgentId int, mediaAgentName varchar(256), idxAccessPath varchar(1024)) 
CREATE TABLE #IdxCacheStatsTbl (mediaAgentID int, clientID int, appTypeID int, instanceID int, backupSetID int, subClientID int, fullCycleNum int, numOfJobs int, type int) 
INSERT INTO #IdxCacheOutputTbl 
SELECT AF.jobId, A.clientId, NULL, A.appTypeId, NULL, A.instance, NULL, A.backupSet, NULL, A.id, A.subClientName, J.fullCycleNum, AF.cTime, AF.backupLevel, NULL, 3, 0, IP.maID, (SELECT displayName FROM App_Client WHERE id = IP.maID), NULL 
	FROM archFile AF, APP_Application A, JMBkpStats J, MMDrivePool DP, #IdxCacheInputTbl IP, (SELECT DISTINCT jobId, DrivePoolId FROM JMJobResourceHistory) JR 
	WHERE AF.appId = A.id AND AF.jobId = J.jobId AND AF.jobId = JR.jobId AND JR.DrivePoolId = DP.DrivePoolId AND DP.ClientID = IP.maID AND AF.appId = IP.appID AND AF.cTime = IP.timeStamp AND AF.fileType = 2 
UNION 
SELECT AF.jobId, A.clientId, NULL, A.appTypeId, NULL, A.instance, NULL, A.backupSet, NULL, A.id, A.subClientName, J.fullCycleNum, AF.cTime, AF.backupLevel, NULL, 3, 0, IP.maID, (SELECT displayName FROM App_Client WHERE id = IP.maID), NULL 
	FROM archFile AF, APP_Application A, JMAdminJobStatsTable J, MMDrivePool DP, #IdxCacheInputTbl IP, (SELECT DISTINCT jobId, DrivePoolId FROM JMJobResourceHistory) JR 
	WHERE AF.appId = A.id AND AF.jobId = J.jobId AND AF.jobId = JR.jobId AND JR.DrivePoolId = DP.DrivePoolId AND DP.ClientID = IP.maID AND AF.appId = IP.appID AND AF.cTime = IP.timeStamp AND AF.fileType = 2 
INSERT INTO #IdxCacheOutputTbl 
SELECT AF.jobId, A.clientId, NULL, A.appTypeId, NULL, A.instance, NULL, A.backupSet, NULL, A.id, A.subClientName, J.fullCycleNum, AF.cTime, AF.backupLevel, NULL, 3, 1, IP.maID, (SELECT displayName FROM App_Client WHERE id = IP.maID), NULL 
	FROM archFile AF, APP_Application A, JMBkpStats J, MMDrivePool DP, #IdxCacheInputTbl IP, (SELECT DISTINCT jobId, DrivePoolId FROM JMJobResourceHistory) JR 
	WHERE AF.appId = A.id AND AF.jobId = J.jobId AND AF.jobId = JR.jobId AND JR.DrivePoolId = DP.DrivePoolId AND DP.ClientID <> IP.maID AND AF.appId = IP.appID AND AF.cTime = IP.timeStamp AND AF.fileType = 2 AND NOT EXISTS (SELECT * FROM (SELECT DISTINCT jobId, DrivePoolId FROM JMJobResourceHistory)JR2 WHERE JR.jobId = JR2.jobId AND JR.DrivePoolId <> JR2.DrivePoolId) 
UNION 
SELECT AF.jobId, A.clientId, NULL, A.appTypeId, NULL, A.instance, NULL, A.backupSet, NULL, A.id, A.subClientName, J.fullCycleNum, AF.cTime, AF.backupLevel, NULL, 3, 1, IP.maID, (SELECT displayName FROM App_Client WHERE id = IP.maID), NULL 
	FROM archFile AF, APP_Application A, JMAdminJobStatsTable J, MMDrivePool DP, #IdxCacheInputTbl IP, (SELECT DISTINCT jobId, DrivePoolId FROM JMJobResourceHistory) JR 
	WHERE AF.appId = A.id AND AF.jobId = J.jobId AND AF.jobId = JR.jobId AND JR.DrivePoolId = DP.DrivePoolId AND DP.ClientID <> IP.maID AND AF.appId = IP.appID AND AF.cTime = IP.timeStamp AND AF.fileType = 2 AND NOT EXISTS (SELECT * FROM (SELECT DISTINCT jobId, DrivePoolId FROM JMJobResourceHistory)JR2 WHERE JR.jobId = JR2.jobId AND JR.DrivePoolId <> JR2.DrivePoolId) 
INSERT INTO #IdxCacheStatsTbl 
	SELECT mediaAgentID, 0, NULL, NULL, NULL, NULL, NULL, count(jobID), 0 FROM #IdxCacheOutputTbl GROUP BY mediaAgentID 
	UNION ALL 
	SELECT mediaAgentID, clientID, appTypeID, instanceID, backupSetID, subClientID, NULL, count(jobID), 1 FROM #IdxCacheOutputTbl GROUP BY mediaAgentID, clientID, appTypeID, instanceID, backupSetID, subClientID 
	UNION ALL 
	SELECT mediaAgentID, clientID, appTypeID, instanceID, backupSetID, subClientID, fullCycleNum, count(jobID), 2 FROM #IdxCacheOutputTbl GROUP BY mediaAgentID, clientID, appTypeID, instanceID, backupSetID, subClientID, fullCycleNum 
INSERT INTO #IdxCacheOutputTbl 
	SELECT NULL, clientID, NULL, appTypeID, NULL, instanceID, NULL, backupSetID, NULL, subClientID, NULL, fullCycleNum, NULL, NULL, numOfJobs, type, NULL, mediaAgentID, NULL, NULL FROM #IdxCacheStatsTbl 
UPDATE #IdxCacheOutputTbl SET clientName = ISNULL((SELECT TOP 1 C.displayName FROM APP_Client C WHERE C.id = clientID),'') 
UPDATE #IdxCacheOutputTbl SET appTypeName = ISNULL((SELECT TOP 1 IDA.name FROM APP_iDAType IDA WHERE IDA.type = appTypeId),'') 
UPDATE #IdxCacheOutputTbl SET instanceName = ISNULL((SELECT TOP 1 I.name FROM APP_InstanceName I WHERE I.id = instanceID),'') 
UPDATE #IdxCacheOutputTbl SET backupSetName = ISNULL((SELECT TOP 1 B.name FROM APP_BackupSetName B WHERE B.id = backupSetID),'') 
UPDATE #IdxCacheOutputTbl SET subClientName = ISNULL((SELECT TOP 1 A.subclientName FROM APP_Application A WHERE A.id = subClientID),'') 
UPDATE #IdxCacheOutputTbl SET mediaAgentName = ISNULL((SELECT TOP 1 C.displayName FROM APP_Client C WHERE C.id = mediaAgentId), mediaAgentName) 
UPDATE I SET subClientStatus = (SELECT TOP 1 O.subClientStatus FROM #IdxCacheOutputTbl O WHERE O.subClientID = I.subClientID AND O.mediaAgentId = I.mediaAgentId AND O.subClientStatus is not NULL) FROM #IdxCacheOutputTbl I 
UPDATE I SET idxAccessPath = (SELECT TOP 1 IdxAccessPath.Path FROM MMHost, IdxAccessPath, IdxCache WHERE MMHost.ClientId = I.mediaAgentId AND IdxAccessPath.ClientId = MMHost.ClientId AND IdxAccessPath.IdxCacheId = IdxCache.IdxCacheId AND IdxCache.IdxCacheType = 1) FROM #IdxCacheOutputTbl I 
EXEC sp_xml_removedocument @idoc 
SELECT * FROM #IdxCacheOutputTbl 
ORDER BY mediaAgentID, clientID, appTypeID, instanceID, backupSetID, subClientID, fullCycleNum, jobId, type 
if object_id('tempdb.dbo.#IdxCacheInputTbl') is not null DROP TABLE #IdxCacheInputTbl 
if object_id('tempdb.dbo.#IdxCacheOutputTbl') is not null DROP TABLE #IdxCacheOutputTbl 
if object_id('tempdb.dbo.#IdxCacheStatsTbl') is not null DROP TABLE #IdxCacheStatsTbl 
SET NOCOUNT OFF 
SET NOCOUNT OFF