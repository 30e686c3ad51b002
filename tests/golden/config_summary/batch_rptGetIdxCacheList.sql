SET NOCOUNT ON 
SET NOCOUNT ON 
IF object_id('tempdb.dbo.#tmpIdxAPCount') IS NOT NULL DROP TABLE #tmpIdxAPCount 
IF object_id('tempdb.dbo.#tmpIdxAPFilter') IS NOT NULL DROP TABLE #tmpIdxAPFilter 
CREATE TABLE #tmpIdxAPFilter (IdxAccessPathId Integer, IdxCacheId Integer, Net_HostName Varchar(255), hostId integer) 
DECLARE @i_taskId int, @locOpt int 
DECLARE @tblMAList TABLE (t_id int) 
DECLARE @tblMAList11 TABLE (t_id int) 
DECLARE @tblMAList10 TABLE (t_id int) 
SET @i_taskId = 77318 
INSERT INTO @tblMAList EXEC RptOptGetObjectList @i_taskId, 587766369, @locOpt OUTPUT 
INSERT INTO @tblMAList11 select t.t_id from @tblMAList t, APP_Client c where t.t_id=c.id and c.releaseId>15 and exists (select * from APP_ClientProp where attrName='Idx: configuration GUID' and ComponentNameId=c.id) 
INSERT INTO @tblMAList10 select t.t_id from @tblMAList t, APP_Client c where t.t_id=c.id and (c.releaseId<16 or (c.releaseId>15 and not exists (select * from APP_ClientProp where attrName='Idx: configuration GUID' and ComponentNameId=c.id))) 
DECLARE @i_userId int 
set @i_userId = 3 
INSERT INTO #tmpIdxAPFilter SELECT IAP.IdxAccessPathId, IAP.IdxCacheId, C.Net_HostName, C.id from IdxAccesspath IAP, APP_Client C, MMHost M where (@locOpt=0 OR C.Id IN (select t_id from @tblMAList)) AND C.id=M.clientId AND IAP.ClientId = M.ClientId AND M.ClientId > 1 
IF @i_userId > 1 
BEGIN 
	IF object_id('tempdb.dbo.#tmpObjByUser') IS NOT NULL DROP TABLE #tmpObjByUser 
	CREATE TABLE #tmpObjByUser (capabilities bigint NOT null, flag int NOT null default 0, hiveCellId int NOT null, clientGroupId int NOT null, clientId int NOT null, appTypeId int NOT null, instanceId int NOT null, backupsetId int NOT null, subClientId int NOT null, mediaAgentId int NOT null, libraryId int NOT null, archGroupId int NOT null, vtContainerId int NOT null, vtPolicyId int NOT null, vtshelfId int NOT null, reviewSetId int NOT null default 0, querySetId int NOT null default 0, downloadSetId int NOT null default 0, ermId int NOT null default 0, legalHoldId int NOT null default 0, tagId int NOT null default 0, cdPolicyId int NOT null default 0, compRptId int NOT null default 0, taskId int NOT null default 0, workflowId int NOT null default 0, logMonitoringPolicyId int NOT null default 0, arrayId int NOT null default 0, cloudId int NOT null default 0, userGroupId int NOT null default 0, providerId int NOT null default 0, entityId1 int NOT null default 0, entityId2 int NOT null default 0, entityId3 int NOT null default 0, entityId4 int NOT null default 0, entityId5 int NOT null default 0, entityId6 int NOT null default 0, entityId7 int NOT null default 0, entityId8 int NOT null default 0, entityId9 int NOT null default 0) 
	INSERT INTO #tmpObjByUser exec sec_getUserCredsByType @i_userId, 3 
	if not exists (select * from #tmpObjByUser where mediaAgentId = 0) 
		DELETE FROM #tmpIdxAPFilter where hostId not in (select mediaAgentId from #tmpObjByUser) 
	drop table #tmpObjByUser 
END 
IF object_id('tempdb.dbo.#tmpIdxAPCount') IS NOT NULL DROP TABLE #tmpIdxAPCount 
CREATE TABLE #tmpIdxAPCount (IdxCacheId Integer, numAPs Integer) 
INSERT INTO #tmpIdxAPCount select distinct IdxCacheId, 0 from #tmpIdxAPFilter 
UPDATE tt set numAPs = (select count(IAPF.IdxAccessPathId) from #tmpIdxAPFilter IAPF where IAPF.IdxCacheId = tt.IdxCacheId) FROM #tmpIdxAPCount tt 
DECLARE @idxToCatSvr TABLE (IdxAccessPathId int) 
INSERT INTO @idxToCatSvr SELECT IdxAccessPathId FROM IdxAccessPath  AP, IdxCache C WHERE AP.IdxCacheId =C.IdxCacheId AND CatalogServerClientId > 0 and ClientId !=CatalogServerClientId 
DECLARE @retTble TABLE (IdxCacheId int, Description nvarchar(128), IsShared int, cacheSoftState int, cacheEnabled int, cacheOfflineReason int, FreeDiskSpaceMB int, TotalCapacityMB int, DiskUsageMB int, AgeingNoOfDays int, AgeingPercentDiskspace int, numAPs int, IdxAccessPathId int, apSoftstate int, apEnabled int, apOfflineReason int, CatalogServerClientId int, Net_Hostname Varchar(255), Path varchar(1024), Username varchar(1024)) 
INSERT INTO @retTble SELECT IC.IdxCacheId, IC.Description, IP.IsShared, IC.SoftState, IC.Enabled, IC.OfflineReason, IC.FreeDiskSpaceMB, IC.TotalCapacityMB, IC.DiskUsageMB, IP.AgeingNoOfDays, IC.AgeingPercentDiskspace, (CASE  WHEN IC.CatalogServerClientId >0  THEN 1 ELSE tt.numAPs END), IAP.IdxAccessPathId, IAP.Softstate, IAP.Enabled, IAP.OfflineReason, (CASE  WHEN IC.CatalogServerClientId = hostId THEN 1 ELSE 0 END), IAPF.Net_Hostname, IAP.Path, IAP.Username FROM IdxAccesspath IAP, #tmpIdxAPFilter IAPF, IdxCache IC, IdxPool IP, #tmpIdxAPCount tt WHERE IAP.IdxAccessPathId = IAPF.IdxAccessPathId AND IC.IdxCacheId = IAP.IdxCacheId AND IP.IdxPoolId = IC.IdxPoolId AND tt.IdxCacheId = IC.IdxCacheId AND IC.IdxCacheId > 0 AND IC.idxCacheType <> 2 AND exists (select * from @tblMAList10 where t_id=IAP.ClientId) 
UPDATE tt SET FreeDiskSpaceMB = P.FreeDiskSpaceMB, TotalCapacityMB = P.TotalCapacityMB, DiskUsageMB = P.DiskUsageMB, AgeingPercentDiskspace = P.AgeingPercentDiskspace FROM @idxToCatSvr t, @retTble tt, IdxAccessPath P WHERE t.IdxAccessPathId = tt.IdxAccessPathId and t.IdxAccessPathId = P.IdxAccessPathId AND exists (select * from @tblMAList10 where t_id=p.ClientId) 
INSERT INTO @retTble SELECT l.t_id, 'IndexCache', 0, (select attrVal from APP_ClientProp where attrName='Idx: cache enabled' and componentNameId=l.t_id), (select attrVal from APP_ClientProp where attrName='Idx: cache enabled' and componentNameId=l.t_id), 0, (select attrVal from APP_ClientProp where attrName='Idx: free disk size' and componentNameId=l.t_id), (select attrVal from APP_ClientProp where attrName='Idx: total disk size' and componentNameId=l.t_id), (select attrVal from APP_ClientProp where attrName='Idx: used disk size' and componentNameId=l.t_id), (select attrVal from APP_ClientProp where attrName='Idx: age days' and componentNameId=l.t_id), (select attrVal from APP_ClientProp where attrName='Idx: cleanup percent' and componentNameId=l.t_id), 1, l.t_id, 1, 1, 0, 0, c.net_hostname, (select attrVal from APP_ClientProp where attrName='Idx: cache path' and componentNameId=l.t_id), '' FROM @tblMAList11 l, app_client c WHERE l.t_id = c.id 
UPDATE @retTble SET AgeingNoOfDays = (CASE  WHEN AgeingNoOfDays is null  THEN 15 ELSE AgeingNoOfDays END), AgeingPercentDiskspace = (CASE  WHEN AgeingPercentDiskspace is null  THEN 90 ELSE AgeingPercentDiskspace END) WHERE AgeingNoOfDays is null OR AgeingPercentDiskspace is null 
SELECT * FROM @retTble ORDER BY IdxCacheId, Description, Net_HostName 
IF object_id('tempdb.dbo.#tmpIdxAPCount') IS NOT NULL DROP TABLE #tmpIdxAPCount 
IF object_id('tempdb.dbo.#tmpIdxAPFilter') IS NOT NULL DROP TABLE #tmpIdxAPFilter 
SET NOCOUNT OFF 
	SET NOCOUNT OFF