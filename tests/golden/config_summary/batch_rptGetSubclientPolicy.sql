SET NOCOUNT ON 
DECLARE @i_userId int; 
DECLARE @i_canSeeAll int; 
SET @i_userId = 7 
SET @i_canSeeAll = 0 
IF object_id('tempdb.dbo.#basicSCP') IS NOT NULL DROP TABLE #basicSCP 
IF object_id('tempdb.dbo.#tempSCP') IS NOT NULL DROP TABLE #tempSCP 
IF object_id('tempdb.dbo.#scp_final') IS NOT NULL DROP TABLE #scp_final 
CREATE TABLE #basicSCP (scpId integer, scpName nvarchar(128), bDelFlag int) 
CREATE TABLE #tempSCP (scpId integer, scpName nvarchar(128), appTypeId integer default(0), appTypeName varchar(256) default(''), association ntext default('')) 
INSERT INTO #basicSCP(scpId, scpName, bDelFlag) 
select id, name, 1 
from APP_BackupSetName where id in (select backupSet from APP_Application where appTypeId=1030) and (status & 128) > 0 
IF(@i_canSeeAll <> 1) 
BEGIN 
	IF object_id('tempdb.dbo.#userObjects') IS NOT NULL DROP TABLE #userObjects 
	CREATE TABLE #userObjects (capabilities bigint NOT null, flag int NOT null default 0, hiveCellId int NOT null, clientGroupId int NOT null, clientId int NOT null, appTypeId int NOT null, instanceId int NOT null, backupsetId int NOT null, subClientId int NOT null, mediaAgentId int NOT null, libraryId int NOT null, archGroupId int NOT null, vtContainerId int NOT null, vtPolicyId int NOT null, vtShelfId int NOT null, reviewSetId int NOT null default 0, querySetId int NOT null default 0, downloadSetId int NOT null default 0, ermId int NOT null default 0, legalHoldId int NOT null default 0, tagId int NOT null default 0, cdPolicyId int NOT null default 0, complianceReportId int NOT null default 0, taskId int NOT null default 0, workflowId int NOT null default 0, logMonitoringPolicyId int NOT null default 0, arrayId int NOT null default 0, cloudId int NOT null default 0, userGroupId int NOT null default 0, providerId int NOT null default 0, entityId1 int NOT null default 0, entityId2 int NOT null default 0, entityId3 int NOT null default 0, entityId4 int NOT null default 0, entityId5 int NOT null default 0, entityId6 int NOT null default 0, entityId7 int NOT null default 0, entityId8 int NOT null default 0, entityId9 int NOT null default 0) 
	INSERT INTO #userObjects exec sec_getUserCredsByType @i_userId, 7 
	UPDATE #basicSCP SET bDelFlag = 0 WHERE scpId in (select backupsetid from #userObjects) 
	INSERT INTO #tempSCP(scpId, scpName) select scpId, scpName from #basicSCP where bDelFlag = 1 
	delete from #tempSCP where scpId not in (select componentNameId from APP_Backupsetprop where attrname='Subclient Policy Create UserId' and modified=0 and attrval = convert(nvarchar(max),@i_userId)) 
	INSERT INTO #tempSCP(scpId, scpName) select scpId, scpName from #basicSCP where bDelFlag = 0 
END 
ELSE 
	INSERT INTO #tempSCP(scpId, scpName) select scpId, scpName from #basicSCP 
UPDATE #tempSCP SET appTypeId = A.appTypeId, appTypeName = I.name 
FROM APP_Application A join APP_BackupSetProp P on P.componentNameId = A.backupSet JOIN #tempSCP T ON T.scpId = P.attrVal JOIN APP_iDAType I ON A.appTypeId = I.type 
WHERE attrName = 'Associated subclient Policy' AND attrType = 7  AND (subclientStatus & 8) = 8 AND (subclientStatus & 2) <> 2 and P.modified = 0 
DECLARE @num integer, @dataLen integer, @appTypeId integer, @scpId integer, @bsStatus integer 
DECLARE @clName nvarchar(256), @bsName nvarchar(500), @tokSep nvarchar(10), @clSep nvarchar(10) 
DECLARE @PTRVAL varbinary(16), @useClientDisplayName integer 
SET @useClientDisplayName = 1 
SET @tokSep=N', ' 
SET @clSep=N'/' 
DECLARE subclientPolicy CURSOR FOR SELECT scpId, appTypeId FROM #tempSCP 
OPEN subclientPolicy 
FETCH NEXT FROM subclientPolicy INTO @scpId, @appTypeId 
WHILE @@FETCH_STATUS = 0 
BEGIN 
	SET @num = 0 
	SELECT @PTRVAL = TEXTPTR(association) FROM #tempSCP WHERE scpId = @scpId 
	DECLARE scpAssociation CURSOR FOR 
		SELECT (select TOP 1 (CASE WHEN @useClientDisplayName = 1 THEN C.displayname ELSE C.name END) from APP_Application A, APP_Client C where A.backupset=B.id and C.id=A.clientId and (a.subclientStatus&8) = 8 AND (A.subclientStatus&2) <>2 ), B.name, B.status 
		FROM APP_BackupSetName B WHERE B.id IN (select componentNameId from APP_BackupSetProp where attrVal = @scpId and attrName = N'Associated subclient Policy' and modified =0) 
	OPEN scpAssociation 
	FETCH NEXT FROM scpAssociation INTO @clName, @bsName, @bsStatus 
	WHILE @@FETCH_STATUS = 0 
	BEGIN 
		IF (@clName IS NOT NULL AND @bsName IS NOT NULL) 
		BEGIN 
			SET @bsName = @clName + @clSep + @bsName 
			IF (@num > 0) SET @bsName = @tokSep + @bsName 
			SET @dataLen=(select DATALENGTH(association) FROM #tempSCP WHERE scpId=@scpId)/2 
			UPDATETEXT #tempSCP.association @PTRVAL @dataLen 0 @bsName 
			SET @num = @num + 1 
		END 
		FETCH NEXT FROM scpAssociation INTO @clName, @bsName, @bsStatus 
	END 
	CLOSE scpAssociation 
	DEALLOCATE scpAssociation 
	FETCH NEXT FROM subclientPolicy INTO @scpId, @appTypeId 
END 
CLOSE subclientPolicy 
DEALLOCATE subclientPolicy 
SELECT T.*, A.id, A.subclientName, A.subclientStatus, A.dataArchGrpId, dataArchGrpName=(select name from archGroup where id=A.dataArchGrpId), A.logArchGrpId, logArchGrpName=(select name from archGroup where id=A.logArchGrpId), 
DataReaderNum=ISNULL((select CAST(attrVal AS int) from APP_SubClientProp where componentNameId=A.id and attrName=N'sys:nStreams' and modified=0),0), 
multiDataReader=ISNULL((select CAST(attrVal AS int) from APP_SubClientProp where componentNameId=A.id and attrName=N'sys:UseMultipleStreamsWithinDrive' and modified=0),0), 
backupSysState=ISNULL((select CAST(attrVal AS int) from APP_SubClientProp where componentNameId=A.id and attrName=N'system state' and modified=0),0), 
useZSnap=ISNULL((select CAST(attrVal AS int) from APP_SubClientProp where componentNameId=A.id and attrName=N'Use ZSNAP' and modified=0),0), 
useGFilter=ISNULL(CASE 
	WHEN (select CAST(attrVal AS int) from APP_SubClientProp where componentNameId=A.id and attrName=N'use global filters' and modified=0) > 0 
	THEN (select CAST(attrVal AS int) from APP_SubClientProp where componentNameId=A.id and attrName=N'use global filters' and modified=0) 
	WHEN EXISTS (select value from QZGlobalParam where name =N'Use Global Filters for all Subclients' and value like '%1%' and modified=0) AND (select CAST(attrVal AS int) from APP_SubClientProp where componentNameId=A.id and attrName=N'use hs setting for global filters' and modified=0) > -1 
	THEN (select CAST(attrVal AS int) from APP_SubClientProp where componentNameId=A.id and attrName=N'use hs setting for global filters' and modified=0) 
	WHEN EXISTS (select value from QZGlobalParam where name =N'Use Global Filters for all Subclients' and value like '%1%' and modified=0) THEN 1 
	WHEN NOT EXISTS (select value from QZGlobalParam where name =N'Use Global Filters for all Subclients' and value like '%1%' and modified=0) THEN 0 
	ELSE 0 END, 0), 
compressType=ISNULL((select CompressWhere from archpipeconfig where appNumber=A.id AND A.dataArchGrpID>0 AND A.logArchGrpID>0),2) 
INTO #scp_final 
FROM #tempSCP T LEFT OUTER JOIN APP_Application A ON A.backupset=T.scpId and A.appTypeId=1030 
select scpId,scpName,appTypeId,appTypeName,id,subclientName,subclientStatus,dataArchGrpId,dataArchGrpName,logArchGrpId,logArchGrpName,DataReaderNum,multiDataReader,backupSysState,useZSnap,useGFilter,compressType,(select count(DISTINCT id) from #scp_final F where F.scpId=S.scpId),association FROM #scp_final S 
DROP TABLE #scp_final 
DROP TABLE #tempSCP 
SET NOCOUNT OFF