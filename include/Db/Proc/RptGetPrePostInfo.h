// Pre- and post-commands of the subclients a report job selects: per
// subclient the commands of its ifind, backup and snapshot phases and the
// user they run as.  Every text is a fixed-size field; an empty field has
// no command.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetPrePostInfo_COLUMNS(C) \
    C(o_client, i)                   \
    C(o_clientName, s, 511)          \
    C(o_appType, i)                  \
    C(o_appTypeName, s, 511)         \
    C(o_backupSet, i)                \
    C(o_bsName, s, 511)              \
    C(o_instance, i)                 \
    C(o_instanceName, s, 511)        \
    C(o_subclient, i)                \
    C(o_subclientName, s, 511)       \
    C(o_preifind, s, 511)            \
    C(o_postifind, s, 511)           \
    C(o_prebackup, s, 511)           \
    C(o_postbackup, s, 511)          \
    C(o_presnap, s, 511)             \
    C(o_postsnap, s, 511)            \
    C(o_user, s, 511)                \
    C(o_clientDisplayName, s, 511)

#define RptGetPrePostInfo_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptGetPrePostInfo, "include/Db/Proc/RptGetPrePostInfo",
               .object("RptGetPrePostInfo")
                   .version("00010007003600030000")
                   .structure("i|s511|i|s511|i|s511|i|s511|i|s511|s511|s511|s511|s511|s511|s511|s511|s511|"))
