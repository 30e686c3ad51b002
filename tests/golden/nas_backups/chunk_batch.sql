SET NOCOUNT ON 
 SET NOCOUNT ON 
 DECLARE @i_archFileId	integer 
 DECLARE @i_hiveCellId	integer 
 SET @i_archFileId	= 503 
 SET @i_hiveCellId 	= 2 
 SELECT AC.volumeId, AC.fileMarkerNo 
 FROM ArchChunkMapping ACM inner join ArchChunk AC ON ACM.archChunkId = AC.id AND ACM.chunkHivecellId = AC.hivecellId 
 WHERE ACM.archFileId = @i_archFileId AND ACM.hivecellId = @i_hiveCellId 
	SET NOCOUNT OFF