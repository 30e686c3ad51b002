// The subclient policies of the managed domain that the report's user may
// see, one row per subclient of each policy (one row with empty subclient
// values, both storage policy ids 0, compressType 2 and subclientNum 0 for a
// policy without subclients): the policy's agent type, the client/backup-set
// pairs associated with it, and per subclient its storage policies, stream,
// snapshot, global-filter and compression settings.  subclientNum is the
// number of distinct subclients of the row's policy.
//
// Two number holes: the user id and the see-all flag (1: every policy;
// otherwise the policies the user holds rights on, through
// sec_getUserCredsByType with entity type 7, and those the user created).
// The LIKE patterns of the global-filter test are written "%%1%%" so that
// the server receives '%1%'.
#pragma once

#include "Db/RecordFamily.h"

// The order is that of the batch's last SELECT, which moves association behind the other columns
// although #tempSCP supplies it fifth. It is the one text column without a size, as it comes from
// an ntext value that grows with each associated backup set, for example 'srv1/default,
// srv2/default'. A policy for which no associated agent is found keeps the table defaults,
// appTypeId 0 and an empty appTypeName. compressType is CompressWhere from the subclient's
// archpipeconfig row, read only if both storage policy ids are above 0; otherwise it is 2.
#define RptGetSubclientPolicy_COLUMNS(C) \
    C(scpId, i)                          \
    C(scpName, s, 511)                   \
    C(appTypeId, i)                      \
    C(appTypeName, s, 256)               \
    C(subclientId, i)                    \
    C(subclientName, s, 511)             \
    C(subclientStatus, i)                \
    C(dataArchGrpId, i)                  \
    C(dataArchGrpName, u, 1021)          \
    C(logArchGrpId, i)                   \
    C(logArchGrpName, u, 1021)           \
    C(DataReaderNum, i)                  \
    C(multiDataReader, i)                \
    C(backupSysState, i)                 \
    C(useZSnap, i)                       \
    C(useGFilter, i)                     \
    C(compressType, i)                   \
    C(subclientNum, i)                   \
    C(association, s)

// The values fill the two %d holes in this order. Only canSeeAll equal to 1 opens the whole list;
// 0, 2 or any other number goes through the rights check. Swapping the inputs therefore gives
// valid SQL with another meaning: user 12 with flag 1 would turn into user 1 with flag 12, and so
// into a list limited to what user 1 may see. With the flag at 1 the user id is still put into the
// text, but no later statement uses it.
#define RptGetSubclientPolicy_INPUTS(P) P(userId, i) P(canSeeAll, i)

// Builds a scalar subquery that reads one property of the subclient in the outer row, so it works
// only inside a SELECT where A is APP_Application. The argument must be a string literal, because
// it is joined to its neighbours at compile time; it lands between SQL quotes and inside a format
// text, so a quote or a percent sign in it would need doubling. A missing property gives 0, the
// same as a stored 0, and so does a policy without subclients, where A.id is NULL. Text that is
// not a number makes the CAST, and with it the batch, fail.
#define RptGetSubclientPolicy_PROP(attr)                                                                          \
    "ISNULL((select CAST(attrVal AS int) from APP_SubClientProp where componentNameId=A.id and attrName=N'" attr \
    "' and modified=0),0)"

// A condition for WHEN, not a value to select. EXISTS is true or false and never NULL, so the WHEN
// and WHEN NOT branches of useGFilter cover both cases. The pattern accepts any value that
// contains a 1. In that CASE the subclient's own 'use global filters' wins if it is above 0.
// Otherwise, with this parameter on, 'use hs setting for global filters' is returned if it is
// above -1, and 1 if it is missing. For example, own value 0, parameter on and hs setting 0 give
// 0; without the hs setting the result is 1.
#define RptGetSubclientPolicy_GPARAM                                                                      \
    "EXISTS (select value from QZGlobalParam where name =N'Use Global Filters for all Subclients' and value " \
    "like '%%1%%' and modified=0)"

// For a limited user, policies start with bDelFlag 1 and those with rights are set to 0. The flag
// 1 rows enter #tempSCP first and lose those the user did not create; the flag 0 rows must follow
// that DELETE, or it would remove them too. The cursors then append each client/backup-set pair in
// place. UPDATETEXT counts ntext in characters but DATALENGTH in bytes, hence the division by 2:
// after 'srv1/default' 24 bytes give offset 12. The association default '' matters, since TEXTPTR
// of a NULL column gives no usable pointer. Pairs without a client name are skipped.
#define RptGetSubclientPolicy_BATCH                                                                                  \
    "SET NOCOUNT ON \n"                                                                                              \
    "DECLARE @i_userId int; \n"                                                                                      \
    "DECLARE @i_canSeeAll int; \n"                                                                                   \
    "SET @i_userId = %d \n"                                                                                          \
    "SET @i_canSeeAll = %d \n"                                                                                       \
    "IF object_id('tempdb.dbo.#basicSCP') IS NOT NULL DROP TABLE #basicSCP \n"                                       \
    "IF object_id('tempdb.dbo.#tempSCP') IS NOT NULL DROP TABLE #tempSCP \n"                                         \
    "IF object_id('tempdb.dbo.#scp_final') IS NOT NULL DROP TABLE #scp_final \n"                                     \
    "CREATE TABLE #basicSCP (scpId integer, scpName nvarchar(128), bDelFlag int) \n"                                 \
    "CREATE TABLE #tempSCP (scpId integer, scpName nvarchar(128), appTypeId integer default(0), "                   \
    "appTypeName varchar(256) default(''), association ntext default('')) \n"                                       \
    "INSERT INTO #basicSCP(scpId, scpName, bDelFlag) \n"                                                             \
    "select id, name, 1 \n"                                                                                          \
    "from APP_BackupSetName where id in (select backupSet from APP_Application where appTypeId=1030) and "          \
    "(status & 128) > 0 \n"                                                                                          \
    "IF(@i_canSeeAll <> 1) \n"                                                                                       \
    "BEGIN \n"                                                                                                       \
    "\tIF object_id('tempdb.dbo.#userObjects') IS NOT NULL DROP TABLE #userObjects \n"                               \
    "\tCREATE TABLE #userObjects (capabilities bigint NOT null, flag int NOT null default 0, "                       \
    "hiveCellId int NOT null, clientGroupId int NOT null, clientId int NOT null, appTypeId int NOT null, "          \
    "instanceId int NOT null, backupsetId int NOT null, subClientId int NOT null, mediaAgentId int NOT null, "      \
    "libraryId int NOT null, archGroupId int NOT null, vtContainerId int NOT null, vtPolicyId int NOT null, "       \
    "vtShelfId int NOT null, reviewSetId int NOT null default 0, querySetId int NOT null default 0, "               \
    "downloadSetId int NOT null default 0, ermId int NOT null default 0, legalHoldId int NOT null default 0, "      \
    "tagId int NOT null default 0, cdPolicyId int NOT null default 0, complianceReportId int NOT null default 0, "  \
    "taskId int NOT null default 0, workflowId int NOT null default 0, logMonitoringPolicyId int NOT null "         \
    "default 0, arrayId int NOT null default 0, cloudId int NOT null default 0, userGroupId int NOT null "          \
    "default 0, providerId int NOT null default 0, entityId1 int NOT null default 0, entityId2 int NOT null "       \
    "default 0, entityId3 int NOT null default 0, entityId4 int NOT null default 0, entityId5 int NOT null "        \
    "default 0, entityId6 int NOT null default 0, entityId7 int NOT null default 0, entityId8 int NOT null "        \
    "default 0, entityId9 int NOT null default 0) \n"                                                               \
    "\tINSERT INTO #userObjects exec sec_getUserCredsByType @i_userId, 7 \n"                                         \
    "\tUPDATE #basicSCP SET bDelFlag = 0 WHERE scpId in (select backupsetid from #userObjects) \n"                   \
    "\tINSERT INTO #tempSCP(scpId, scpName) select scpId, scpName from #basicSCP where bDelFlag = 1 \n"              \
    "\tdelete from #tempSCP where scpId not in (select componentNameId from APP_Backupsetprop "                     \
    "where attrname='Subclient Policy Create UserId' and modified=0 and attrval = "                                 \
    "convert(nvarchar(max),@i_userId)) \n"                                                                           \
    "\tINSERT INTO #tempSCP(scpId, scpName) select scpId, scpName from #basicSCP where bDelFlag = 0 \n"              \
    "END \n"                                                                                                         \
    "ELSE \n"                                                                                                        \
    "\tINSERT INTO #tempSCP(scpId, scpName) select scpId, scpName from #basicSCP \n"                                 \
    "UPDATE #tempSCP SET appTypeId = A.appTypeId, appTypeName = I.name \n"                                           \
    "FROM APP_Application A join APP_BackupSetProp P on P.componentNameId = A.backupSet JOIN #tempSCP T ON "       \
    "T.scpId = P.attrVal JOIN APP_iDAType I ON A.appTypeId = I.type \n"                                              \
    "WHERE attrName = 'Associated subclient Policy' AND attrType = 7  AND (subclientStatus & 8) = 8 AND "           \
    "(subclientStatus & 2) <> 2 and P.modified = 0 \n"                                                               \
    "DECLARE @num integer, @dataLen integer, @appTypeId integer, @scpId integer, @bsStatus integer \n"              \
    "DECLARE @clName nvarchar(256), @bsName nvarchar(500), @tokSep nvarchar(10), @clSep nvarchar(10) \n"            \
    "DECLARE @PTRVAL varbinary(16), @useClientDisplayName integer \n"                                                \
    "SET @useClientDisplayName = 1 \n"                                                                               \
    "SET @tokSep=N', ' \n"                                                                                           \
    "SET @clSep=N'/' \n"                                                                                             \
    "DECLARE subclientPolicy CURSOR FOR SELECT scpId, appTypeId FROM #tempSCP \n"                                    \
    "OPEN subclientPolicy \n"                                                                                        \
    "FETCH NEXT FROM subclientPolicy INTO @scpId, @appTypeId \n"                                                     \
    "WHILE @@FETCH_STATUS = 0 \n"                                                                                    \
    "BEGIN \n"                                                                                                       \
    "\tSET @num = 0 \n"                                                                                              \
    "\tSELECT @PTRVAL = TEXTPTR(association) FROM #tempSCP WHERE scpId = @scpId \n"                                  \
    "\tDECLARE scpAssociation CURSOR FOR \n"                                                                         \
    "\t\tSELECT (select TOP 1 (CASE WHEN @useClientDisplayName = 1 THEN C.displayname ELSE C.name END) "            \
    "from APP_Application A, APP_Client C where A.backupset=B.id and C.id=A.clientId and "                          \
    "(a.subclientStatus&8) = 8 AND (A.subclientStatus&2) <>2 ), B.name, B.status \n"                                 \
    "\t\tFROM APP_BackupSetName B WHERE B.id IN (select componentNameId from APP_BackupSetProp where "              \
    "attrVal = @scpId and attrName = N'Associated subclient Policy' and modified =0) \n"                             \
    "\tOPEN scpAssociation \n"                                                                                       \
    "\tFETCH NEXT FROM scpAssociation INTO @clName, @bsName, @bsStatus \n"                                           \
    "\tWHILE @@FETCH_STATUS = 0 \n"                                                                                  \
    "\tBEGIN \n"                                                                                                     \
    "\t\tIF (@clName IS NOT NULL AND @bsName IS NOT NULL) \n"                                                        \
    "\t\tBEGIN \n"                                                                                                   \
    "\t\t\tSET @bsName = @clName + @clSep + @bsName \n"                                                              \
    "\t\t\tIF (@num > 0) SET @bsName = @tokSep + @bsName \n"                                                         \
    "\t\t\tSET @dataLen=(select DATALENGTH(association) FROM #tempSCP WHERE scpId=@scpId)/2 \n"                      \
    "\t\t\tUPDATETEXT #tempSCP.association @PTRVAL @dataLen 0 @bsName \n"                                           \
    "\t\t\tSET @num = @num + 1 \n"                                                                                   \
    "\t\tEND \n"                                                                                                     \
    "\t\tFETCH NEXT FROM scpAssociation INTO @clName, @bsName, @bsStatus \n"                                         \
    "\tEND \n"                                                                                                       \
    "\tCLOSE scpAssociation \n"                                                                                      \
    "\tDEALLOCATE scpAssociation \n"                                                                                 \
    "\tFETCH NEXT FROM subclientPolicy INTO @scpId, @appTypeId \n"                                                   \
    "END \n"                                                                                                         \
    "CLOSE subclientPolicy \n"                                                                                       \
    "DEALLOCATE subclientPolicy \n"                                                                                  \
    "SELECT T.*, A.id, A.subclientName, A.subclientStatus, A.dataArchGrpId, "                                       \
    "dataArchGrpName=(select name from archGroup where id=A.dataArchGrpId), A.logArchGrpId, "                       \
    "logArchGrpName=(select name from archGroup where id=A.logArchGrpId), \n"                                        \
    "DataReaderNum=" RptGetSubclientPolicy_PROP("sys:nStreams") ", \n"                                               \
    "multiDataReader=" RptGetSubclientPolicy_PROP("sys:UseMultipleStreamsWithinDrive") ", \n"                        \
    "backupSysState=" RptGetSubclientPolicy_PROP("system state") ", \n"                                              \
    "useZSnap=" RptGetSubclientPolicy_PROP("Use ZSNAP") ", \n"                                                       \
    "useGFilter=ISNULL(CASE \n"                                                                                      \
    "\tWHEN (select CAST(attrVal AS int) from APP_SubClientProp where componentNameId=A.id and "                    \
    "attrName=N'use global filters' and modified=0) > 0 \n"                                                          \
    "\tTHEN (select CAST(attrVal AS int) from APP_SubClientProp where componentNameId=A.id and "                    \
    "attrName=N'use global filters' and modified=0) \n"                                                              \
    "\tWHEN " RptGetSubclientPolicy_GPARAM " AND (select CAST(attrVal AS int) from APP_SubClientProp where "        \
    "componentNameId=A.id and attrName=N'use hs setting for global filters' and modified=0) > -1 \n"                 \
    "\tTHEN (select CAST(attrVal AS int) from APP_SubClientProp where componentNameId=A.id and "                    \
    "attrName=N'use hs setting for global filters' and modified=0) \n"                                               \
    "\tWHEN " RptGetSubclientPolicy_GPARAM " THEN 1 \n"                                                              \
    "\tWHEN NOT " RptGetSubclientPolicy_GPARAM " THEN 0 \n"                                                          \
    "\tELSE 0 END, 0), \n"                                                                                           \
    "compressType=ISNULL((select CompressWhere from archpipeconfig where appNumber=A.id AND "                       \
    "A.dataArchGrpID>0 AND A.logArchGrpID>0),2) \n"                                                                  \
    "INTO #scp_final \n"                                                                                             \
    "FROM #tempSCP T LEFT OUTER JOIN APP_Application A ON A.backupset=T.scpId and A.appTypeId=1030 \n"              \
    "select scpId,scpName,appTypeId,appTypeName,id,subclientName,subclientStatus,dataArchGrpId,dataArchGrpName,"    \
    "logArchGrpId,logArchGrpName,DataReaderNum,multiDataReader,backupSysState,useZSnap,useGFilter,compressType,"    \
    "(select count(DISTINCT id) from #scp_final F where F.scpId=S.scpId),association FROM #scp_final S \n"          \
    "DROP TABLE #scp_final \n"                                                                                       \
    "DROP TABLE #tempSCP \n"                                                                                         \
    "SET NOCOUNT OFF"

// The select list and the structure string give the same nineteen columns as the column macro,
// with equal codes and sizes. A new per-subclient column must be added to these three and twice in
// the batch: in the SELECT that fills #scp_final and in the one that reads it, which names its
// columns one by one. That second pass exists because subclientNum counts the distinct ids over
// all rows of a policy; COUNT ignores NULL, so the single row of a policy without subclients gives
// 0. The last SELECT has no ORDER BY, so callers cannot rely on any row order.
RF_CURSOR_FAMILY(RptGetSubclientPolicy, "include/Db/Cursor/rptGetSubclientPolicy",
                 .object("rptGetSubclientPolicy")
                     .selectList("scpId, scpName, appTypeId, appTypeName, subclientId, subclientName, "
                                 "subclientStatus, dataArchGrpId, dataArchGrpName, logArchGrpId, logArchGrpName, "
                                 "DataReaderNum, multiDataReader, backupSysState, useZSnap, useGFilter, "
                                 "compressType, subclientNum, association")
                     .structure("i|s511|i|s256|i|s511|i|i|u1021|i|u1021|i|i|i|i|i|i|i|s|")
                     .batchText(RptGetSubclientPolicy_BATCH))
