// The index caches of the media agents a report job selects: one row per
// access path of a cache that lies on a selected media agent the report's
// user may see (with the figures of its cache), and one row per selected
// media agent whose index cache is described by client properties (cache
// and access-path id: the agent's client id, name 'IndexCache').  Two holes:
// the job id and the user id (0 and 1 skip the visibility step).  Rows are
// ordered by cache id, name and host name.  cacheNumAP is the cache's
// number of access paths in scope (1 for every row of a cache that has a
// catalogue server); CatalogServerClientId is a flag: 1 on the row of the
// access path on the cache's catalogue server.
#pragma once

#include "Db/RecordFamily.h"

// The order here is the column order of @retTble, because the batch ends in SELECT * from that
// table variable. The names differ between the two sides (cacheid against IdxCacheId, cacheUsageMB
// against DiskUsageMB), so position is what ties a field to its value: the twelfth column, numAPs,
// is cacheNumAP. On a row built from client properties, cacheSoftState and cacheEnabled both carry
// 'Idx: cache enabled', and a property that does not exist leaves its figure NULL. Only the two
// ageing figures get defaults: a NULL cacheAgeDays becomes 15 and a NULL cacheAgePercent becomes
// 90.
#define RptGetIdxCacheList_COLUMNS(C) \
    C(cacheid, i)                     \
    C(cachename, u, 1021)             \
    C(cacheIsShared, i)               \
    C(cacheSoftState, i)              \
    C(cacheEnabled, i)                \
    C(cacheOfflineReason, i)          \
    C(cacheFreeDiskSpace, i)          \
    C(cacheTotalDiskSpace, i)         \
    C(cacheUsageMB, i)                \
    C(cacheAgeDays, i)                \
    C(cacheAgePercent, i)             \
    C(cacheNumAP, i)                  \
    C(apId, i)                        \
    C(apSoftstate, i)                 \
    C(apEnabled, i)                   \
    C(apOfflineReason, i)             \
    C(CatalogServerClientId, i)       \
    C(apNethostname, s, 511)          \
    C(apPath, s, 256)                 \
    C(apUser, s, 256)

// The order follows the two %d holes of the batch: the first value lands in @i_taskId, the second
// in @i_userId. Both are plain integers, so swapping them would still give valid SQL, only with
// the wrong job and the wrong user. With jobId 120 and userId 7 the batch loads the media agents
// of job 120 and then deletes from #tmpIdxAPFilter the hosts that user 7 has no row for. With
// userId 1 the test @i_userId > 1 fails and the filter table stays as it was filled.
#define RptGetIdxCacheList_INPUTS(P) \
    P(jobId, i)                      \
    P(userId, i)

// #tmpIdxAPFilter holds the access paths in scope, and the rights step must shrink it before
// #tmpIdxAPCount is filled: a cache with three paths, one on a denied host, then counts 2. A
// rights row with mediaAgentId 0 stands for every media agent, so nothing is deleted. Agents with
// releaseId above 15 and a configuration GUID go to @tblMAList11 and are read from client
// properties; the others go to @tblMAList10 and are read from the index tables. For paths whose
// client is not the cache's catalogue server, the later UPDATE replaces the cache's disk figures
// with the path's own.
#define RptGetIdxCacheList_BATCH                                                                                      \
    "SET NOCOUNT ON \n"                                                                                               \
    "SET NOCOUNT ON \n"                                                                                               \
    "IF object_id('tempdb.dbo.#tmpIdxAPCount') IS NOT NULL DROP TABLE #tmpIdxAPCount \n"                              \
    "IF object_id('tempdb.dbo.#tmpIdxAPFilter') IS NOT NULL DROP TABLE #tmpIdxAPFilter \n"                            \
    "CREATE TABLE #tmpIdxAPFilter (IdxAccessPathId Integer, IdxCacheId Integer, Net_HostName Varchar(255), "          \
    "hostId integer) \n"                                                                                              \
    "DECLARE @i_taskId int, @locOpt int \n"                                                                           \
    "DECLARE @tblMAList TABLE (t_id int) \n"                                                                          \
    "DECLARE @tblMAList11 TABLE (t_id int) \n"                                                                        \
    "DECLARE @tblMAList10 TABLE (t_id int) \n"                                                                        \
    "SET @i_taskId = %d \n"                                                                                           \
    "INSERT INTO @tblMAList EXEC RptOptGetObjectList @i_taskId, 587766369, @locOpt OUTPUT \n"                         \
    "INSERT INTO @tblMAList11 select t.t_id from @tblMAList t, APP_Client c where t.t_id=c.id and c.releaseId>15 "   \
    "and exists (select * from APP_ClientProp where attrName='Idx: configuration GUID' and ComponentNameId=c.id) \n"  \
    "INSERT INTO @tblMAList10 select t.t_id from @tblMAList t, APP_Client c where t.t_id=c.id and (c.releaseId<16 "  \
    "or (c.releaseId>15 and not exists (select * from APP_ClientProp where attrName='Idx: configuration GUID' and "   \
    "ComponentNameId=c.id))) \n"                                                                                      \
    "DECLARE @i_userId int \n"                                                                                        \
    "set @i_userId = %d \n"                                                                                           \
    "INSERT INTO #tmpIdxAPFilter SELECT IAP.IdxAccessPathId, IAP.IdxCacheId, C.Net_HostName, C.id "                   \
    "from IdxAccesspath IAP, APP_Client C, MMHost M "                                                                 \
    "where (@locOpt=0 OR C.Id IN (select t_id from @tblMAList)) AND C.id=M.clientId AND IAP.ClientId = M.ClientId "   \
    "AND M.ClientId > 1 \n"                                                                                           \
    "IF @i_userId > 1 \n"                                                                                             \
    "BEGIN \n"                                                                                                        \
    "\tIF object_id('tempdb.dbo.#tmpObjByUser') IS NOT NULL DROP TABLE #tmpObjByUser \n"                              \
    "\tCREATE TABLE #tmpObjByUser (capabilities bigint NOT null, flag int NOT null default 0, hiveCellId int NOT "    \
    "null, clientGroupId int NOT null, clientId int NOT null, appTypeId int NOT null, instanceId int NOT null, "      \
    "backupsetId int NOT null, subClientId int NOT null, mediaAgentId int NOT null, libraryId int NOT null, "         \
    "archGroupId int NOT null, vtContainerId int NOT null, vtPolicyId int NOT null, vtshelfId int NOT null, "         \
    "reviewSetId int NOT null default 0, querySetId int NOT null default 0, downloadSetId int NOT null default 0, "   \
    "ermId int NOT null default 0, legalHoldId int NOT null default 0, tagId int NOT null default 0, cdPolicyId int " \
    "NOT null default 0, compRptId int NOT null default 0, taskId int NOT null default 0, workflowId int NOT null "    \
    "default 0, logMonitoringPolicyId int NOT null default 0, arrayId int NOT null default 0, cloudId int NOT null "  \
    "default 0, userGroupId int NOT null default 0, providerId int NOT null default 0, entityId1 int NOT null "       \
    "default 0, entityId2 int NOT null default 0, entityId3 int NOT null default 0, entityId4 int NOT null default "  \
    "0, entityId5 int NOT null default 0, entityId6 int NOT null default 0, entityId7 int NOT null default 0, "       \
    "entityId8 int NOT null default 0, entityId9 int NOT null default 0) \n"                                          \
    "\tINSERT INTO #tmpObjByUser exec sec_getUserCredsByType @i_userId, 3 \n"                                         \
    "\tif not exists (select * from #tmpObjByUser where mediaAgentId = 0) \n"                                         \
    "\t\tDELETE FROM #tmpIdxAPFilter where hostId not in (select mediaAgentId from #tmpObjByUser) \n"                 \
    "\tdrop table #tmpObjByUser \n"                                                                                   \
    "END \n"                                                                                                          \
    "IF object_id('tempdb.dbo.#tmpIdxAPCount') IS NOT NULL DROP TABLE #tmpIdxAPCount \n"                              \
    "CREATE TABLE #tmpIdxAPCount (IdxCacheId Integer, numAPs Integer) \n"                                             \
    "INSERT INTO #tmpIdxAPCount select distinct IdxCacheId, 0 from #tmpIdxAPFilter \n"                                \
    "UPDATE tt set numAPs = (select count(IAPF.IdxAccessPathId) from #tmpIdxAPFilter IAPF where IAPF.IdxCacheId = "   \
    "tt.IdxCacheId) FROM #tmpIdxAPCount tt \n"                                                                        \
    "DECLARE @idxToCatSvr TABLE (IdxAccessPathId int) \n"                                                             \
    "INSERT INTO @idxToCatSvr SELECT IdxAccessPathId FROM IdxAccessPath  AP, IdxCache C "                             \
    "WHERE AP.IdxCacheId =C.IdxCacheId AND CatalogServerClientId > 0 and ClientId !=CatalogServerClientId \n"         \
    "DECLARE @retTble TABLE (IdxCacheId int, Description nvarchar(128), IsShared int, cacheSoftState int, "           \
    "cacheEnabled int, cacheOfflineReason int, FreeDiskSpaceMB int, TotalCapacityMB int, DiskUsageMB int, "           \
    "AgeingNoOfDays int, AgeingPercentDiskspace int, numAPs int, IdxAccessPathId int, apSoftstate int, apEnabled "    \
    "int, apOfflineReason int, CatalogServerClientId int, Net_Hostname Varchar(255), Path varchar(1024), Username "   \
    "varchar(1024)) \n"                                                                                               \
    "INSERT INTO @retTble SELECT IC.IdxCacheId, IC.Description, IP.IsShared, IC.SoftState, IC.Enabled, "              \
    "IC.OfflineReason, IC.FreeDiskSpaceMB, IC.TotalCapacityMB, IC.DiskUsageMB, IP.AgeingNoOfDays, "                   \
    "IC.AgeingPercentDiskspace, (CASE  WHEN IC.CatalogServerClientId >0  THEN 1 ELSE tt.numAPs END), "                \
    "IAP.IdxAccessPathId, IAP.Softstate, IAP.Enabled, IAP.OfflineReason, (CASE  WHEN IC.CatalogServerClientId = "     \
    "hostId THEN 1 ELSE 0 END), IAPF.Net_Hostname, IAP.Path, IAP.Username "                                           \
    "FROM IdxAccesspath IAP, #tmpIdxAPFilter IAPF, IdxCache IC, IdxPool IP, #tmpIdxAPCount tt "                       \
    "WHERE IAP.IdxAccessPathId = IAPF.IdxAccessPathId AND IC.IdxCacheId = IAP.IdxCacheId AND IP.IdxPoolId = "         \
    "IC.IdxPoolId AND tt.IdxCacheId = IC.IdxCacheId AND IC.IdxCacheId > 0 AND IC.idxCacheType <> 2 "                  \
    "AND exists (select * from @tblMAList10 where t_id=IAP.ClientId) \n"                                              \
    "UPDATE tt SET FreeDiskSpaceMB = P.FreeDiskSpaceMB, TotalCapacityMB = P.TotalCapacityMB, DiskUsageMB = "          \
    "P.DiskUsageMB, AgeingPercentDiskspace = P.AgeingPercentDiskspace "                                               \
    "FROM @idxToCatSvr t, @retTble tt, IdxAccessPath P "                                                              \
    "WHERE t.IdxAccessPathId = tt.IdxAccessPathId and t.IdxAccessPathId = P.IdxAccessPathId "                         \
    "AND exists (select * from @tblMAList10 where t_id=p.ClientId) \n"                                                \
    "INSERT INTO @retTble SELECT l.t_id, 'IndexCache', 0, "                                                           \
    "(select attrVal from APP_ClientProp where attrName='Idx: cache enabled' and componentNameId=l.t_id), "           \
    "(select attrVal from APP_ClientProp where attrName='Idx: cache enabled' and componentNameId=l.t_id), 0, "        \
    "(select attrVal from APP_ClientProp where attrName='Idx: free disk size' and componentNameId=l.t_id), "          \
    "(select attrVal from APP_ClientProp where attrName='Idx: total disk size' and componentNameId=l.t_id), "         \
    "(select attrVal from APP_ClientProp where attrName='Idx: used disk size' and componentNameId=l.t_id), "          \
    "(select attrVal from APP_ClientProp where attrName='Idx: age days' and componentNameId=l.t_id), "                \
    "(select attrVal from APP_ClientProp where attrName='Idx: cleanup percent' and componentNameId=l.t_id), 1, "      \
    "l.t_id, 1, 1, 0, 0, c.net_hostname, "                                                                            \
    "(select attrVal from APP_ClientProp where attrName='Idx: cache path' and componentNameId=l.t_id), '' "           \
    "FROM @tblMAList11 l, app_client c WHERE l.t_id = c.id \n"                                                        \
    "UPDATE @retTble SET AgeingNoOfDays = (CASE  WHEN AgeingNoOfDays is null  THEN 15 ELSE AgeingNoOfDays END), "     \
    "AgeingPercentDiskspace = (CASE  WHEN AgeingPercentDiskspace is null  THEN 90 ELSE AgeingPercentDiskspace END) "  \
    "WHERE AgeingNoOfDays is null OR AgeingPercentDiskspace is null \n"                                               \
    "SELECT * FROM @retTble ORDER BY IdxCacheId, Description, Net_HostName \n"                                        \
    "IF object_id('tempdb.dbo.#tmpIdxAPCount') IS NOT NULL DROP TABLE #tmpIdxAPCount \n"                              \
    "IF object_id('tempdb.dbo.#tmpIdxAPFilter') IS NOT NULL DROP TABLE #tmpIdxAPFilter \n"                            \
    "SET NOCOUNT OFF \n"                                                                                              \
    "\tSET NOCOUNT OFF"

// The select list and the structure string repeat the twenty columns in the same order, with the
// same type codes and sizes as the column macro. A new column has to be added to all three and
// also to the batch: to the declaration of @retTble and to both INSERTs that fill it. Those
// INSERTs name no target columns, so each must supply exactly one value per column, in declaration
// order. The property-based INSERT therefore passes constants where it has nothing to read, such
// as 0 for the offline reasons and '' for the user name.
RF_CURSOR_FAMILY(RptGetIdxCacheList, "include/Db/Cursor/rptGetIdxCacheList",
                 .object("rptGetIdxCacheList")
                     .selectList("cacheid, cachename, cacheIsShared, cacheSoftState, cacheEnabled, "
                                 "cacheOfflineReason, cacheFreeDiskSpace, cacheTotalDiskSpace, cacheUsageMB, "
                                 "cacheAgeDays, cacheAgePercent, cacheNumAP, apId, apSoftstate, apEnabled, "
                                 "apOfflineReason, CatalogServerClientId, apNethostname, apPath, apUser")
                     .structure("i|u1021|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|s511|s256|s256|")
                     .batchText(RptGetIdxCacheList_BATCH))
