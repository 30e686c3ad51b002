// The virtual machines that one replication restore job replicated: source
// and destination machine, host, status, failure reason, agent, tools
// version, transport mode, power status, restored size, synchronisation
// status, the last synchronised backup job, failover status and schedule.
// Input: the job id.  No row when the job replicated no machine.
#pragma once

#include "Db/RecordFamily.h"

#define RptReplicationVMsForJob_COLUMNS(C) \
    C(o_vmSourceVM, s, 511)                \
    C(o_vmDestinationVM, s, 511)           \
    C(o_vmHost, s, 511)                    \
    C(o_vmStatus, i)                       \
    C(o_vmFailureReason, s, 511)           \
    C(o_vmAgent, s, 511)                   \
    C(o_vmToolsVersion, s, 511)            \
    C(o_vmTransportMode, s, 511)           \
    C(o_vmPowerStatus, i)                  \
    C(o_vmRestoredSize, b)                 \
    C(o_syncStatus, i)                     \
    C(o_lastSyncedBackupJob, b)            \
    C(o_failoverStatus, b)                 \
    C(o_scheduleName, s, 511)

#define RptReplicationVMsForJob_INPUTS(P) P(jobId, i)

RF_PROC_FAMILY(RptReplicationVMsForJob, "include/Db/Proc/RptReplicationVMsForJob",
               .object("RptReplicationVMsForJob")
                   .version("00010004000200050000")
                   .structure("s511|s511|s511|i|s511|s511|s511|s511|i|b|i|b|b|s511|"))
