// The media agents that control a tape library: one row per controller, in
// controller order, with its online flag, the media agent's name and the
// library's SCSI address as that media agent sees it.  The names carry no
// "o_" prefix.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetLibControllers_COLUMNS(C) \
    C(libControllerNum, i)              \
    C(isLCPOnline, i)                   \
    C(ClientId, i)                      \
    C(MAName, s, 511)                   \
    C(LibControllerSoftState, i)        \
    C(LibControllerActive, i)           \
    C(LibControllerEnabled, i)          \
    C(SCSIId, s, 256)

#define RptGetLibControllers_INPUTS(P) P(libId, i)

RF_PROC_FAMILY(RptGetLibControllers, "include/Db/Proc/RptGetLibControllers",
               .object("RptGetLibControllers").version("00010010030400030000").structure("i|i|i|s511|i|i|i|s256|"))
