// Where the chunks of one archive file lie: the volume and the file marker
// of every chunk mapped to the archive file of a domain, in the order the
// server returns them.
#pragma once

#include "Db/RecordFamily.h"

#define GetVolumeAndFileMarkerForArchFile_COLUMNS(C) \
    C(volumeId, i)                                   \
    C(fileMarkerNo, i)

#define GetVolumeAndFileMarkerForArchFile_INPUTS(P) P(archFileId, i) P(hiveCellId, i)

#define GetVolumeAndFileMarkerForArchFile_BATCH                                                                   \
    "SET NOCOUNT ON \n SET NOCOUNT ON \n DECLARE @i_archFileId\tinteger \n DECLARE @i_hiveCellId\tinteger \n SET " \
    "@i_archFileId\t= %d \n SET @i_hiveCellId \t= %d \n SELECT AC.volumeId, AC.fileMarkerNo \n FROM "             \
    "ArchChunkMapping ACM inner join ArchChunk AC ON ACM.archChunkId = AC.id AND ACM.chunkHivecellId = "          \
    "AC.hivecellId \n WHERE ACM.archFileId = @i_archFileId AND ACM.hivecellId = @i_hiveCellId \n\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(GetVolumeAndFileMarkerForArchFile, "include/Db/Cursor/GetVolumeAndFileMarkerForArchFile",
                 .object("GetVolumeAndFileMarkerForArchFile")
                     .structure("i|i|")
                     .batchText(GetVolumeAndFileMarkerForArchFile_BATCH))
