// Domain-wide counts of the management server's general information: media
// agents, clients, agents, subclients and update caches.  The batch declares
// the domain id and the user id but counts over the whole database.
#pragma once

#include "Db/RecordFamily.h"

// The batch yields exactly one row, since its last SELECT has no FROM and consists of five scalar
// counts; an empty table gives 0, not NULL. idaCount counts distinct client and agent type pairs,
// so three subclients of one agent type on one client add 1. A machine with rows for platform
// types 2 and 4 is counted in both maCount and clientCount.
#define RptGetMAClientIDACountInfo_COLUMNS(C) \
    C(maCount, i)                             \
    C(clientCount, i)                         \
    C(idaCount, i)                            \
    C(subClientCount, i)                      \
    C(updCachesCount, i)

// Both values are needed to fill the two %d holes, the first for @hivecellId and the second for
// @userId. Removing or reordering an input means changing the matching SET line of the batch as
// well, or the values no longer fit the holes.
#define RptGetMAClientIDACountInfo_INPUTS(P) P(hiveCellId, i) P(userId, i)

// SELECT INTO fails if its target exists, so both temporary tables are dropped first in case the
// session still holds them. In the subclient test AND binds tighter than OR: a subclient passes
// with bits 16 and 32 both clear, or with bit 64 set. Status 16 is left out, 80 (64+16) is
// counted, and 82 is left out again because bit 2 excludes it in any case. A subclient without an
// instance row has a NULL I.status, which fails the WHERE despite the outer join.
#define RptGetMAClientIDACountInfo_BATCH                                                                        \
    "SET NOCOUNT ON \n"                                                                                         \
    "\tSET NOCOUNT ON \n"                                                                                       \
    "\tdeclare @hivecellId int \n"                                                                              \
    "\tdeclare @userId int \n"                                                                                  \
    "\tset @hivecellId=%d \n"                                                                                   \
    "\tset @userId=%d \n"                                                                                       \
    "\tIF object_id('tempdb.dbo.#temp_apptype_list') IS NOT NULL DROP TABLE #temp_apptype_list \n"              \
    "\tIF object_id('tempdb.dbo.#temp_subclient_list') IS NOT NULL DROP TABLE #temp_subclient_list \n"          \
    "\tselect DISTINCT A.clientId, A.appTypeId into #temp_apptype_list \n"                                      \
    "\tfrom APP_Application A, APP_IDAName I \n"                                                                \
    "\twhere\tA.appTypeId<1000 and A.clientId=I.clientId and A.appTypeId=I.appTypeId and (I.status & 4)=0 and " \
    "(I.status & 2)=0 \n"                                                                                       \
    "\tselect DISTINCT appTypeId, subclient=A.id, subClientName into #temp_subclient_list \n"                   \
    "\tFROM APP_Application A LEFT OUTER JOIN APP_InstanceName I ON I.id=instance \n"                           \
    "\tWHERE appTypeId<1000 AND (subclientStatus & 2)=0 AND (subclientStatus & 4)=0 AND \n"                     \
    "\t\t((subclientStatus&32) = 0 AND (subclientStatus&16) = 0 OR (subclientStatus&64) > 0) AND \n"            \
    "\t\t(I.status & 16)=0 and (I.status & 32)=0 \n"                                                            \
    "\tSELECT\tMA= \n"                                                                                          \
    "\t(\tselect count(DISTINCT C.id) from APP_Client C, APP_Platform P \n"                                     \
    "\t\twhere\tC.id=P.clientId and P.platformType=2 and NOT EXISTS \n"                                         \
    "\t\t(select * from APP_ClientProp \n"                                                                      \
    "\t\t where C.id=componentNameId and attrName='platformdeleted 2' and modified=0 and attrVal='1')), \n"     \
    "\tclient= \n"                                                                                              \
    "\t(select count(DISTINCT C.id) from APP_Client C, APP_Platform P \n"                                       \
    "\t\twhere\tC.id=P.clientId and P.platformType=4 and NOT EXISTS \n"                                         \
    "\t\t(select * from APP_ClientProp \n"                                                                      \
    "\t\t where C.id=componentNameId and attrName='platformdeleted 4' and modified=0 and attrVal='1')), \n"     \
    "\tIDA=\t(select count(*) from #temp_apptype_list), \n"                                                     \
    "\tsubClient=(select count(*) FROM #temp_subclient_list), \n"                                               \
    "\tupdCaches = (select count(*) from patchUpdateAgentInfo where isDeleted <> 1) \n"                         \
    "\tdrop table #temp_apptype_list \n"                                                                        \
    "\tdrop table #temp_subclient_list \n"                                                                      \
    "\tSET NOCOUNT OFF \n"                                                                                      \
    "\tSET NOCOUNT OFF"

// The five integer codes match the five counts in the order of the batch's last SELECT. The server
// names them differently (MA, client, IDA, subClient, updCaches), so a count that is added or
// moved must change place in the column macro, the select list, the structure string and the batch
// together.
RF_CURSOR_FAMILY(RptGetMAClientIDACountInfo, "include/Db/Cursor/rptGetMAClientIDACountInfo",
                 .object("rptGetMAClientIDACountInfo")
                     .selectList("maCount, clientCount, idaCount, subClientCount, updCachesCount")
                     .structure("i|i|i|i|i|")
                     .batchText(RptGetMAClientIDACountInfo_BATCH))
