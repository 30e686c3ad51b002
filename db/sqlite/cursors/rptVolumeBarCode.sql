-- rptVolumeBarCode(volumeId): the bar code of the medium that carries the
-- volume (RptMmVolume, MMMedia); no row when there is none.
SELECT m.BarCode
  FROM RptMmVolume v
  JOIN MMMedia m ON m.MediaId = v.mediaId
 WHERE v.volumeId = :volumeId AND m.BarCode <> '';
