// Takes an XML text (an archived PST list) and gives it back as one XML
// text with the names of the entities its ids refer to.  The input is
// bound, never pasted into the call.
#pragma once

#include "Db/RecordFamily.h"

#define PopulateEntityNamesForAppId_COLUMNS(C) C(o_outputXML, s)

#define PopulateEntityNamesForAppId_INPUTS(P) P(inputXML, s)

RF_PROC_FAMILY(PopulateEntityNamesForAppId, "include/Db/Proc/PopulateEntityNamesForAppId",
               .object("PopulateEntityNamesForAppId").version("00010003007200010000").structure("s|"))
