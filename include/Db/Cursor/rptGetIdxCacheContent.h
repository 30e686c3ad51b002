// What the index caches of media agents hold, matched with the job history.
// The one input is an XML document listing, per media agent (maList/@maID),
// the subclient folders of its index cache (appList/@appID) and the time
// stamps of the index folders in them (timeStampList/@val).  The batch
// matches each (media agent, subclient, time stamp) with the index files
// (archFile type 2) of the jobs and answers:
//   - type 3: one row per job; scStatus 0 when the job wrote through a drive
//     pool of that media agent, 1 when it used exactly one drive pool, on
//     another media agent;
//   - type 0, 1, 2: count rows (numOfJobs) per media agent (clientID 0),
//     per subclient (no cycle) and per cycle (no job id).
// Rows come ordered by media agent, client, agent type, instance, backup
// set, subclient, cycle, job id and type with nulls first, so each count
// row leads its group.  idxCachePath is the path of the media agent's first
// access path on an index cache of type 1.
//
// The document's one text hole ("SET @XMLDocument = '%s'") is a bound
// value; the parsed document is released before the final select.
#pragma once

#include "Db/RecordFamily.h"

// The XML is unpacked into an input table, job rows are gathered from it into an output table,
// counts over those rows are staged in a third table and appended to the output, and updates then
// fill in names, status and path before the ordered select. Job rows and count rows share one
// layout, so a reader must look at type first: numOfJobs is NULL in job rows, while jobID, cTime
// and backupLevel are NULL in count rows. The order of the steps matters, as each reads what the
// earlier ones left in the temporary tables.
#define RptGetIdxCacheContent_COLUMNS(C) \
    C(jobID, i)                          \
    C(clientID, i)                       \
    C(clientName, s, 256)                \
    C(appTypeID, i)                      \
    C(appTypeName, s, 256)               \
    C(instanceID, i)                     \
    C(instanceName, s, 256)              \
    C(backupSetID, i)                    \
    C(backupSetName, s, 256)             \
    C(subClientID, i)                    \
    C(subClientName, s, 256)             \
    C(fullCycleNum, i)                   \
    C(cTime, i)                          \
    C(backupLevel, i)                    \
    C(numOfJobs, i)                      \
    C(type, i)                           \
    C(scStatus, i)                       \
    C(mediaAgentID, i)                   \
    C(mediaAgentName, s, 256)            \
    C(idxCachePath, s, 256)

// The document's root must be TMMsg_IdxCacheContentInput, and XML names are case-sensitive. Each
// timeStampList element becomes one input row that takes its media agent from two levels up and
// its subclient from one: agent 2, subclient 10 with stamps 500 and 600 gives (2, 10, 500) and (2,
// 10, 600). A document with no such elements yields an empty result, without even count rows,
// because grouping an empty table gives no groups. Text that is not well-formed XML makes the
// prepare call fail.
#define RptGetIdxCacheContent_INPUTS(P) P(xmlDocument, s)

// One select of the job rows (steps of the batch: status 0 through a drive
// pool of the listed media agent, 1 through another one only), over the job
// statistics table `stats`.
#define RptGetIdxCacheContent_JOBS(stats, maTest, status, extra)                                                     \
    "SELECT AF.jobId, A.clientId, NULL, A.appTypeId, NULL, A.instance, NULL, A.backupSet, NULL, A.id, "            \
    "A.subClientName, J.fullCycleNum, AF.cTime, AF.backupLevel, NULL, 3, " status ", IP.maID, "                    \
    "(SELECT displayName FROM App_Client WHERE id = IP.maID), NULL \n"                                              \
    "\tFROM archFile AF, APP_Application A, " stats " J, MMDrivePool DP, #IdxCacheInputTbl IP, "                    \
    "(SELECT DISTINCT jobId, DrivePoolId FROM JMJobResourceHistory) JR \n"                                          \
    "\tWHERE AF.appId = A.id AND AF.jobId = J.jobId AND AF.jobId = JR.jobId AND JR.DrivePoolId = DP.DrivePoolId "   \
    "AND DP.ClientID " maTest " IP.maID AND AF.appId = IP.appID AND AF.cTime = IP.timeStamp AND AF.fileType = 2" \
    extra " \n"

// Goes at the end of the job select's WHERE clause, hence the leading AND and the use of its alias
// JR. It rejects a job that used any second drive pool. Without it, a job that used pool 5 on the
// listed media agent and pool 6 elsewhere would match "<>" through pool 6 and get a status 1 row
// beside its status 0 row. With it, such a job has only status 0, and a job that used two pools,
// both on other agents, has no row for this agent.
#define RptGetIdxCacheContent_ONE_POOL                                                                               \
    " AND NOT EXISTS (SELECT * FROM (SELECT DISTINCT jobId, DrivePoolId FROM JMJobResourceHistory)JR2 "            \
    "WHERE JR.jobId = JR2.jobId AND JR.DrivePoolId <> JR2.DrivePoolId)"

// UNION, unlike UNION ALL, drops the equal rows a job gets from several pools of one agent. For
// jobs 100 and 101 in cycle 1 and 102 in cycle 2 of one subclient, the counts are 3 (type 0), 3
// (type 1), then 2 and 1 (type 2). Type as last sort key settles the tie between types 1 and 2
// when a cycle is NULL. The status update covers job rows too, giving all rows of a subclient
// under one agent a status found among its jobs; type 0 rows have no subclient and stay NULL.
#define RptGetIdxCacheContent_BATCH                                                                                  \
    "SET NOCOUNT ON \n"                                                                                              \
    "SET NOCOUNT ON \n"                                                                                              \
    "DECLARE @XMLDocument VARCHAR(MAX) \n"                                                                           \
    "DECLARE @idoc INTEGER \n"                                                                                       \
    "SET @XMLDocument = '%s' \n"                                                                                     \
    "EXEC sp_xml_preparedocument @idoc OUTPUT, @XMLDocument \n"                                                      \
    "if object_id('tempdb.dbo.#IdxCacheInputTbl') is not null DROP TABLE #IdxCacheInputTbl \n"                       \
    "if object_id('tempdb.dbo.#IdxCacheOutputTbl') is not null DROP TABLE #IdxCacheOutputTbl \n"                     \
    "if object_id('tempdb.dbo.#IdxCacheStatsTbl') is not null DROP TABLE #IdxCacheStatsTbl \n"                       \
    "CREATE TABLE #IdxCacheInputTbl (maId INTEGER, appId INTEGER, timeStamp INTEGER) \n"                             \
    "INSERT INTO #IdxCacheInputTbl (maId, appId, timeStamp) \n"                                                      \
    "\tSELECT maID, appID, timeStamp \n"                                                                             \
    "\tFROM OPENXML(@idoc, 'TMMsg_IdxCacheContentInput/maList/appList/timeStampList', 0) \n"                         \
    "\tWITH (maID INT '../../@maID', appID INT '../@appID', timeStamp INT '@val') \n"                                \
    "CREATE TABLE #IdxCacheOutputTbl (jobID int, clientID int, clientName varchar(256), appTypeID int, "            \
    "appTypeName varchar(256), instanceID int, instanceName varchar(256), backupSetID int, "                        \
    "backupSetName varchar(256), subClientID int, subClientName varchar(256), fullCycleNum int, cTime int, "        \
    "backupLevel int, numOfJobs int, type int, subClientStatus int, mediaAgentId int, "                             \
    "mediaAgentName varchar(256), idxAccessPath varchar(1024)) \n"                                                  \
    "CREATE TABLE #IdxCacheStatsTbl (mediaAgentID int, clientID int, appTypeID int, instanceID int, "               \
    "backupSetID int, subClientID int, fullCycleNum int, numOfJobs int, type int) \n"                               \
    "INSERT INTO #IdxCacheOutputTbl \n"                                                                              \
    RptGetIdxCacheContent_JOBS("JMBkpStats", "=", "0", "")                                                           \
    "UNION \n"                                                                                                       \
    RptGetIdxCacheContent_JOBS("JMAdminJobStatsTable", "=", "0", "")                                                 \
    "INSERT INTO #IdxCacheOutputTbl \n"                                                                              \
    RptGetIdxCacheContent_JOBS("JMBkpStats", "<>", "1", RptGetIdxCacheContent_ONE_POOL)                             \
    "UNION \n"                                                                                                       \
    RptGetIdxCacheContent_JOBS("JMAdminJobStatsTable", "<>", "1", RptGetIdxCacheContent_ONE_POOL)                   \
    "INSERT INTO #IdxCacheStatsTbl \n"                                                                               \
    "\tSELECT mediaAgentID, 0, NULL, NULL, NULL, NULL, NULL, count(jobID), 0 FROM #IdxCacheOutputTbl "              \
    "GROUP BY mediaAgentID \n"                                                                                       \
    "\tUNION ALL \n"                                                                                                 \
    "\tSELECT mediaAgentID, clientID, appTypeID, instanceID, backupSetID, subClientID, NULL, count(jobID), 1 "      \
    "FROM #IdxCacheOutputTbl "                                                                                       \
    "GROUP BY mediaAgentID, clientID, appTypeID, instanceID, backupSetID, subClientID \n"                           \
    "\tUNION ALL \n"                                                                                                 \
    "\tSELECT mediaAgentID, clientID, appTypeID, instanceID, backupSetID, subClientID, fullCycleNum, "              \
    "count(jobID), 2 FROM #IdxCacheOutputTbl "                                                                       \
    "GROUP BY mediaAgentID, clientID, appTypeID, instanceID, backupSetID, subClientID, fullCycleNum \n"             \
    "INSERT INTO #IdxCacheOutputTbl \n"                                                                              \
    "\tSELECT NULL, clientID, NULL, appTypeID, NULL, instanceID, NULL, backupSetID, NULL, subClientID, NULL, "      \
    "fullCycleNum, NULL, NULL, numOfJobs, type, NULL, mediaAgentID, NULL, NULL FROM #IdxCacheStatsTbl \n"           \
    "UPDATE #IdxCacheOutputTbl SET clientName = ISNULL((SELECT TOP 1 C.displayName FROM APP_Client C "              \
    "WHERE C.id = clientID),'') \n"                                                                                  \
    "UPDATE #IdxCacheOutputTbl SET appTypeName = ISNULL((SELECT TOP 1 IDA.name FROM APP_iDAType IDA "               \
    "WHERE IDA.type = appTypeId),'') \n"                                                                             \
    "UPDATE #IdxCacheOutputTbl SET instanceName = ISNULL((SELECT TOP 1 I.name FROM APP_InstanceName I "             \
    "WHERE I.id = instanceID),'') \n"                                                                                \
    "UPDATE #IdxCacheOutputTbl SET backupSetName = ISNULL((SELECT TOP 1 B.name FROM APP_BackupSetName B "           \
    "WHERE B.id = backupSetID),'') \n"                                                                               \
    "UPDATE #IdxCacheOutputTbl SET subClientName = ISNULL((SELECT TOP 1 A.subclientName FROM APP_Application A "    \
    "WHERE A.id = subClientID),'') \n"                                                                               \
    "UPDATE #IdxCacheOutputTbl SET mediaAgentName = ISNULL((SELECT TOP 1 C.displayName FROM APP_Client C "          \
    "WHERE C.id = mediaAgentId), mediaAgentName) \n"                                                                 \
    "UPDATE I SET subClientStatus = (SELECT TOP 1 O.subClientStatus FROM #IdxCacheOutputTbl O "                     \
    "WHERE O.subClientID = I.subClientID AND O.mediaAgentId = I.mediaAgentId AND O.subClientStatus is not NULL) "   \
    "FROM #IdxCacheOutputTbl I \n"                                                                                   \
    "UPDATE I SET idxAccessPath = (SELECT TOP 1 IdxAccessPath.Path FROM MMHost, IdxAccessPath, IdxCache "           \
    "WHERE MMHost.ClientId = I.mediaAgentId AND IdxAccessPath.ClientId = MMHost.ClientId "                          \
    "AND IdxAccessPath.IdxCacheId = IdxCache.IdxCacheId AND IdxCache.IdxCacheType = 1) "                            \
    "FROM #IdxCacheOutputTbl I \n"                                                                                   \
    "EXEC sp_xml_removedocument @idoc \n"                                                                            \
    "SELECT * FROM #IdxCacheOutputTbl \n"                                                                            \
    "ORDER BY mediaAgentID, clientID, appTypeID, instanceID, backupSetID, subClientID, fullCycleNum, jobId, type \n" \
    "if object_id('tempdb.dbo.#IdxCacheInputTbl') is not null DROP TABLE #IdxCacheInputTbl \n"                       \
    "if object_id('tempdb.dbo.#IdxCacheOutputTbl') is not null DROP TABLE #IdxCacheOutputTbl \n"                     \
    "if object_id('tempdb.dbo.#IdxCacheStatsTbl') is not null DROP TABLE #IdxCacheStatsTbl \n"                       \
    "SET NOCOUNT OFF \n"                                                                                             \
    "SET NOCOUNT OFF"

// The final SELECT * returns the output table's columns by position, and two of them are named
// differently there (subClientStatus, idxAccessPath), so the names here come from the select list.
// A new column therefore has to go to the same place in the CREATE TABLE, the job select, the
// insert of the count rows, the column list, the select list and the structure string. The inserts
// into the output table name no columns, so a value out of place would land in its neighbour's
// column.
RF_CURSOR_FAMILY(RptGetIdxCacheContent, "include/Db/Cursor/rptGetIdxCacheContent",
                 .object("rptGetIdxCacheContent")
                     .selectList("jobID, clientID, clientName, appTypeID, appTypeName, instanceID, instanceName, "
                                 "backupSetID, backupSetName, subClientID, subClientName, fullCycleNum, cTime, "
                                 "backupLevel, numOfJobs, type, scStatus, mediaAgentID, mediaAgentName, "
                                 "idxCachePath")
                     .structure("i|i|s256|i|s256|i|s256|i|s256|i|s256|i|i|i|i|i|i|i|s256|s256|")
                     .batchText(RptGetIdxCacheContent_BATCH))
