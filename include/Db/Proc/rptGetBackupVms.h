// The virtual machines that one backup job protected: name, hardware
// version, backup type, transport, sizes, times, status, proxy, guest and
// host.  Inputs: the report job, the backup job and its managed domain.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetBackupVms_COLUMNS(C)  \
    C(o_type, i)                    \
    C(o_jobId, i)                   \
    C(o_hiveCellId, i)              \
    C(o_vmClientId, i)              \
    C(o_vmName, s, 1021)            \
    C(o_vmHardwareVersion, s, 2049) \
    C(o_vmBackupType, i)            \
    C(o_vmTransportMode, s, 2049)   \
    C(o_vmCBTStatus, s, 2049)       \
    C(o_vmSize, b)                  \
    C(o_usedSpace, b)               \
    C(o_vmBkpStartTime, i)          \
    C(o_vmBkpEndTime, i)            \
    C(o_vmStatus, i)                \
    C(o_instanceType, i)            \
    C(o_vmStubStatus, i)            \
    C(o_guestSize, b)               \
    C(o_poweredOff, i)              \
    C(o_proxyAgent, s, 1021)        \
    C(o_operatingSystem, s, 1021)   \
    C(o_owners, s)                  \
    C(o_failureReason, s)           \
    C(o_toolsVersion, s)            \
    C(o_host, s)                    \
    C(o_appAwareStatus, s)          \
    C(o_vmJobId, i)

#define RptGetBackupVms_INPUTS(P) \
    P(reportJobId, i)             \
    P(backupJobId, i)             \
    P(hiveCellId, i)

RF_PROC_FAMILY(RptGetBackupVms, "include/Db/Proc/rptGetBackupVms",
               .object("rptGetBackupVms")
                   .version("00010015006400140000")
                   .structure("i|i|i|i|s1021|s2049|i|s2049|s2049|b|b|i|i|i|i|i|b|i|s1021|s1021|s|s|s|s|s|i|"))
