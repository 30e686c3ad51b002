-- A medium's age: when it was made is the media reports' creation time
-- (RptMdMedium.creationTime), and what follows from it is derived here.
--
-- Its months in use are the whole months from its creation to the demo's
-- clock (RptDemoClock): the calendar months between the two, less one
-- while the day and time of the month have not come round again.  A
-- medium without creation time has none.  The media reports compare them
-- with the medium's threshold (monthsInUseThreshold).
UPDATE RptMdMedium
   SET monthsUsed = (
       SELECT (strftime('%Y', c.t, 'unixepoch') - strftime('%Y', RptMdMedium.creationTime, 'unixepoch')) * 12
              + strftime('%m', c.t, 'unixepoch') - strftime('%m', RptMdMedium.creationTime, 'unixepoch')
              - (strftime('%d%H%M%S', c.t, 'unixepoch') < strftime('%d%H%M%S', RptMdMedium.creationTime, 'unixepoch'))
         FROM RptDemoClock c)
 WHERE creationTime > 0;

-- The medium a catalog job read (RptAhJobMedia, named by its bar code in
-- the media inventory) was made when the media reports say.
UPDATE RptAhJobMedia
   SET mediaCreationTime = (
       SELECT d.creationTime FROM MMMedia m JOIN RptMdMedium d ON d.mediaId = m.MediaId
        WHERE m.BarCode = RptAhJobMedia.barcode)
 WHERE barcode IS NOT NULL
   AND EXISTS (SELECT 1 FROM MMMedia m JOIN RptMdMedium d ON d.mediaId = m.MediaId
                WHERE m.BarCode = RptAhJobMedia.barcode);
