// Client software installed in the managed domain, from the licence-usage
// records: client, host name, release with build, operating system, licence
// and application type, client name.  One argument, the customer-database
// mode: 1 takes the install records that carry an operating-system id of
// their own, whatever their operation type; any other value the 'Install'
// records of clients that carry an operating-system id.  Both leave out
// licence types 71, 10 and 26, records of another release than the client's,
// records still being installed and records without a build.  The release
// text (release name, "." and build) is cut to its 32 characters at a
// character boundary when the row is filled.
#pragma once

#include "Db/RecordFamily.h"

#define SimGetInstalledClientsInfo_COLUMNS(C) \
    C(clientId, i)                            \
    C(net_hostname, s, 511)                   \
    C(release, s, 33)                         \
    C(simOSId, i)                             \
    C(simLicType, i)                          \
    C(appTypeId, i)                           \
    C(shortName, s, 511)

#define SimGetInstalledClientsInfo_INPUTS(P) P(mode, i)

#define SimGetInstalledClientsInfo_BATCH \
    "SET NOCOUNT ON \n" \
    "SET NOCOUNT ON \n" \
    "\tdeclare @i_customerDBMode \t\tint \n" \
    "\tset @i_customerDBMode = %d \n" \
    "\tIF(@i_customerDBMode = 1) \n" \
    "\tBEGIN \n" \
    "\t\tSELECT DISTINCT clientid = CL.id, CL.net_hostname, \n" \
    "\t\t\trelease = ( (select Release from simalltavolyrel where id = LU.Releaseid ) + '.' + (SELECT LU.Build) ), \n" \
    "\t\t\tsimosid = CL.simOperatingSystemId, \n" \
    "\t\t\tsimLicType = LU.LicType, \n" \
    "\t\t\tappTypeId = LU.apptype, \n" \
    "\t\t\tCL.name \n" \
    "\t\t\tFROM LicUsage LU, APP_Client CL \n" \
    "\t\t\t\tWHERE \n" \
    "\t\t\t\t\tCL.id = LU.CId AND Lu.LicType NOT IN (71, 10, 26) AND CL.ReleaseId = LU.releaseId AND LU.InstallFlag = 0 AND LU.SimOSID <> 0  AND LU.Build <> '' \n" \
    "\tEND \n" \
    "\tELSE \n" \
    "\tBEGIN \n" \
    "\t\tSELECT DISTINCT clientid = CL.id, CL.net_hostname, \n" \
    "\t\t\trelease = ( (select Release from simalltavolyrel where id = LU.Releaseid ) + '.' + (SELECT LU.Build) ), \n" \
    "\t\t\tsimosid = CL.simOperatingSystemId, \n" \
    "\t\t\tsimLicType = LU.LicType, \n" \
    "\t\t\tappTypeId = LU.apptype, \n" \
    "\t\t\tCL.name \n" \
    "\t\t\tFROM LicUsage LU, APP_Client CL \n" \
    "\t\t\t\tWHERE \n" \
    "\t\t\t\t\tCL.id = LU.CId AND Lu.LicType NOT IN (71, 10, 26) and CL.ReleaseId = LU.releaseId AND LU.OpType = 'Install' AND LU.InstallFlag = 0 AND CL.simOperatingSystemId <> 0  AND LU.Build <> '' \n" \
    "\tEND \n" \
    "SET NOCOUNT OFF \n" \
    "\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(SimGetInstalledClientsInfo, "include/Db/Cursor/simGetInstalledClientsInfo",
                 .object("simGetInstalledClientsInfo")
                     .structure("i|s511|s33|i|i|i|s511|")
                     .batchText(SimGetInstalledClientsInfo_BATCH))
