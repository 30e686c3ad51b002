// General facts of the management server of one managed domain: names,
// host, operating system as the software inventory recorded it, release and
// build, addresses, disaster-recovery user and policy, installation folder,
// the domain's activity-control flags and its description.  One input: the
// managed domain's id.  A text longer than its field is cut at a character
// boundary when the row is filled (yvdbrow::assignRow).
#pragma once

#include "Db/RecordFamily.h"

#define RptGetOSType_COLUMNS(C) \
    C(name, s, 511)             \
    C(hivecellId, i)            \
    C(hostName, s, 511)         \
    C(simOSId, i)               \
    C(simOSName, s, 65)         \
    C(simOSRelease, s, 65)      \
    C(simOSVersion, s, 65)      \
    C(simOSType, i)             \
    C(release, s, 256)          \
    C(buildId, s, 256)          \
    C(ipAddress, s, 511)        \
    C(smtpServer, s, 511)       \
    C(ERUser, s, 511)           \
    C(installDir, s, 511)       \
    C(isAllEnabled, i)          \
    C(isBkpEnabled, i)          \
    C(isRstEnabled, i)          \
    C(isPruneEnabled, i)        \
    C(isAuxCopyEnabled, i)      \
    C(isSchedEnabled, i)        \
    C(isOnlineCIEnabled, i)     \
    C(isOfflineCIEnabled, i)    \
    C(DRPolicy, u, 1021)        \
    C(description, s)           \
    C(displayName, s, 511)

#define RptGetOSType_INPUTS(P) P(hiveCellId, i)

RF_PROC_FAMILY(RptGetOSType, "include/Db/Proc/rptGetOSType",
               .object("rptGetOSType")
                   .version("00010001000200010000")
                   .structure("s511|i|s511|i|s65|s65|s65|i|s256|s256|s511|s511|s511|s511|i|i|i|i|i|i|i|i|u1021|s|s511|"))
