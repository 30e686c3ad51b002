// The tree above a subclient: its client, agent type, instance and backup
// set ids with their names (client display name).  No row when the
// subclient does not exist.
#pragma once

#include "Db/RecordFamily.h"

// A single select starts at the subclient row and looks up each ancestor's name by the id stored
// there. The four ids come from the subclient itself, so they are returned even when the ancestor
// they point to is gone. The caller passes one subclient id and gets ids first, then names, in the
// same order from client down to subclient.
#define RptCritSubclientPath_COLUMNS(C) \
    C(clientId, i)                      \
    C(appTypeId, i)                     \
    C(instanceId, i)                    \
    C(backupsetId, i)                   \
    C(clientName, s)                    \
    C(appTypeName, s)                   \
    C(instanceName, s)                  \
    C(backupsetName, s)                 \
    C(subclientName, s)

#define RptCritSubclientPath_INPUTS(P) P(subclientId, i)

// LEFT JOIN keeps the row when an ancestor is missing, and ISNULL turns its name into an empty
// text: backup set 7 without a name row gives id 7 and ''. An inner join would lose the whole row
// instead. The subclient's own name is not wrapped and can come back NULL.
#define RptCritSubclientPath_BATCH                                                                                     \
    "SELECT a.clientId, a.appTypeId, a.instance, a.backupSet, \n"                                                      \
    "       ISNULL(c.displayName, ''), ISNULL(t.name, ''), ISNULL(i.name, ''), ISNULL(b.name, ''), a.subclientName \n" \
    "FROM APP_Application a \n"                                                                                        \
    "LEFT JOIN APP_Client c ON c.id = a.clientId \n"                                                                   \
    "LEFT JOIN APP_iDAType t ON t.type = a.appTypeId \n"                                                               \
    "LEFT JOIN APP_InstanceName i ON i.id = a.instance \n"                                                             \
    "LEFT JOIN APP_BackupSetName b ON b.id = a.backupSet \n"                                                           \
    "WHERE a.id = %d"

RF_CURSOR_FAMILY(RptCritSubclientPath, "include/Db/Cursor/rptCritSubclientPath",
                 .object("rptCritSubclientPath").structure("i|i|i|i|s|s|s|s|s|").batchText(RptCritSubclientPath_BATCH))
