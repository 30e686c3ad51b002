// Entities of one type on which a user holds rights, with the capability
// bits; an id column of 0 grants every entity of the kind.
#pragma once

#include "Db/RecordFamily.h"

// The order here is a contract: this list expands into the row fields, the column descriptions
// with their offsets and the column count, and the structure text below repeats the letters in the
// same order, so change both together. Each field starts at 0, the value that also means every
// entity, so read the ids only while the record holds a fetched row.
#define Sec_getUserCredsByType_COLUMNS(C) \
    C(capabilities, b)                    \
    C(flag, i)                            \
    C(hiveCellId, i)                      \
    C(clientGroupId, i)                   \
    C(clientId, i)                        \
    C(appTypeId, i)                       \
    C(instanceId, i)                      \
    C(backupsetId, i)                     \
    C(subClientId, i)                     \
    C(mediaAgentId, i)                    \
    C(libraryId, i)                       \
    C(archGroupId, i)                     \
    C(vtContainerId, i)                   \
    C(vtPolicyId, i)                      \
    C(vtShelfId, i)                       \
    C(reviewSetId, i)                     \
    C(querySetId, i)                      \
    C(downloadSetId, i)                   \
    C(ermId, i)                           \
    C(legalHoldId, i)                     \
    C(tagId, i)                           \
    C(cdPolicyId, i)                      \
    C(complianceReportId, i)              \
    C(taskId, i)                          \
    C(workflowId, i)                      \
    C(logMonitoringPolicyId, i)           \
    C(arrayId, i)                         \
    C(cloudId, i)                         \
    C(userGroupId, i)                     \
    C(providerId, i)                      \
    C(entityId1, i)                       \
    C(entityId2, i)                       \
    C(entityId3, i)                       \
    C(entityId4, i)                       \
    C(entityId5, i)                       \
    C(entityId6, i)                       \
    C(entityId7, i)                       \
    C(entityId8, i)                       \
    C(entityId9, i)

// These become the parameters of setValues in this order. Both are int, so swapped arguments still
// compile: setValues(7, 3) asks for user 7 and entity type 3.
#define Sec_getUserCredsByType_INPUTS(P) \
    P(userId, i)                         \
    P(entityType, i)

// The setter chain is pasted directly after the description object, so it must begin with a dot;
// finish() runs once the setters are done. The schema name starts with a capital S, unlike the
// object name.
RF_PROC_FAMILY(Sec_getUserCredsByType, "include/Db/Proc/sec_getUserCredsByType",
               .object("sec_getUserCredsByType")
                   .schema("Sec_getUserCredsByType")
                   .version("00d:0000000000000000")
                   .structure("b|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|"))
