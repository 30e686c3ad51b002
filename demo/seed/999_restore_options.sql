-- A restore job's options name its destination as the restore does: the
-- destination client (RptJhRestoreJob.destClientId, by its name) and, where
-- the restore has one, its destination path (RptJhRestoreJob.path, in the
-- destination client's style).  The seeds type the options' destination
-- element without them; they are written in here, escaped as XML attribute
-- values, before the element's own attributes.
UPDATE TM_JobOptionsXML
   SET xmlValue = replace(xmlValue, '<destination ',
         '<destination destinationClient="'
         || replace(replace(replace(c.name, '&', '&amp;'), '<', '&lt;'), '"', '&quot;') || '"'
         || CASE WHEN r.path <> '' THEN ' destinationPath="'
              || replace(replace(replace(r.path, '&', '&amp;'), '<', '&lt;'), '"', '&quot;') || '"' ELSE '' END
         || ' ')
  FROM RptJhRestoreJob r JOIN APP_Client c ON c.id = r.destClientId
 WHERE r.jobId = TM_JobOptionsXML.jobId AND r.hiveCellId = TM_JobOptionsXML.hiveCellId
   AND instr(TM_JobOptionsXML.xmlValue, '<destination ') > 0;
