// The bar code of the medium that carries a volume, as the media-management
// library's volume lookup gives it (no row: the volume or its medium is not
// known, or the medium has no bar code).
#pragma once

#include "Db/RecordFamily.h"

#define RptVolumeBarCode_COLUMNS(C) C(o_barCode, s, 257)

#define RptVolumeBarCode_INPUTS(P) P(volumeId, i)

#define RptVolumeBarCode_BATCH                                  \
    "SET NOCOUNT ON \n"                                         \
    "SELECT\tM.BarCode \n"                                      \
    "FROM\tRptMmVolume V \n"                                    \
    "\t\tINNER JOIN MMMedia M ON M.MediaId = V.mediaId \n"      \
    "WHERE\tV.volumeId = %d AND M.BarCode <> '' \n"             \
    "\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(RptVolumeBarCode, "include/Db/Cursor/rptVolumeBarCode",
                 .object("rptVolumeBarCode").structure("s257|").batchText(RptVolumeBarCode_BATCH))
