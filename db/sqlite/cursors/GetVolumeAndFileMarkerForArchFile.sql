-- GetVolumeAndFileMarkerForArchFile(archFileId, hiveCellId): the volume and
-- file marker of every chunk (ArchChunk) mapped to the archive file of the
-- domain (ArchChunkMapping), in mapping order.
SELECT ac.volumeId, ac.fileMarkerNo
  FROM ArchChunkMapping acm
  JOIN ArchChunk ac ON acm.archChunkId = ac.id AND acm.chunkHivecellId = ac.hivecellId
 WHERE acm.archFileId = :archFileId AND acm.hivecellId = :hiveCellId
 ORDER BY acm.rowid;
