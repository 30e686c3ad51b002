// The media agents that control a drive: one row per controller, with the
// drive's SCSI address and device path on that media agent, whether the
// controller is the active one and whether the drive is accessible from it.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetDriveControllersByDriveId_COLUMNS(C) \
    C(o_clientId, i)                               \
    C(o_clientName, s, 511)                        \
    C(o_SCSIId, s, 256)                            \
    C(o_AccessPath, s, 256)                        \
    C(o_DriveControllerSoftState, i)               \
    C(o_DriveControllerActive, i)                  \
    C(o_DriveAccessible, i)

#define RptGetDriveControllersByDriveId_INPUTS(P) P(driveId, i)

RF_PROC_FAMILY(RptGetDriveControllersByDriveId, "include/Db/Proc/RptGetDriveControllersByDriveId",
               .object("RptGetDriveControllersByDriveId")
                   .version("00010001030400030000")
                   .structure("i|s511|s256|s256|i|i|i|"))
