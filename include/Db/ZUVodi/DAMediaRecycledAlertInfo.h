// Media recycled by data aging (a database view).
#pragma once

#include "Db/RecordFamily.h"

// Describes a four-column view as an X-macro list and a view family.
#define DAMediaRecycledAlertInfo_COLUMNS(C) \
    C(jobId, i)                             \
    C(hiveCellId, i)                        \
    C(MediaId, i)                           \
    C(BarCode, s, 513)

// No keys or order are declared; s513 matches BarCode's size.
RF_VIEW_FAMILY(DAMediaRecycledAlertInfo, "include/Db/ZUVodi/DAMediaRecycledAlertInfo",
               .object("DAMediaRecycledAlertInfo").revisionTag("1.2").structure("i|i|i|s513|"))
