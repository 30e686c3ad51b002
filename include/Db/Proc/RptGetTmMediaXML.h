// The body of the media movement report as one XML text, in the vocabulary
// of the generated media-movement style sheet (db/sqlite/procs/
// RptGetTmMediaXML.sql describes it).  Inputs: the report job's id and 0.
#pragma once

#include "Db/RecordFamily.h"

#define RptGetTmMediaXML_COLUMNS(C) C(o_returnstring, s)

#define RptGetTmMediaXML_INPUTS(P) P(jobId, i) P(second, i)

RF_PROC_FAMILY(RptGetTmMediaXML, "include/Db/Proc/RptGetTmMediaXML",
               .object("RptGetTmMediaXML").version("00010012004800050000").structure("s|"))
