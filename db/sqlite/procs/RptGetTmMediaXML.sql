-- RptGetTmMediaXML(jobId, second): the media movement report's body as one
-- XML text (o_returnstring), the media of RptGetTmMedia in the vocabulary
-- of the generated media-movement style sheet:
--
--   <VarnokTrackingTable>
--     <QZReportTableTitle>Media movement</QZReportTableTitle>
--     <VTMedia barCode actionId library policy policyId jobId dueback
--              duebackTime movement current container source destination
--              startTimeStr endTimeStr endTime jobStatus SP copy>
--       <VTMediaSide status="volume flags"/>   (one per volume, side order)
--     </VTMedia> ...
--   </VarnokTrackingTable>
--
-- dueback is the due-back time in seconds (below 0: never, 0: not due),
-- duebackTime, startTimeStr and endTimeStr its text "YYYY-MM-DD hh:mm:ss"
-- (UTC; "" for 0 and below); jobStatus the movement job's state bits; a
-- value is XML-escaped.  The media are those of RptGetTmMedia for the
-- report job's user and its selected tracking policies (the job id is read
-- for them; the second input is not).
-- Always one row: a body without media holds the table and its title
-- alone.
WITH esc(mediaId, attrs) AS (
  SELECT m.id,
         ' barCode="' || replace(replace(replace(replace(m.barcode, '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;') ||
         '" actionId="' || t.actionId ||
         '" library="' || replace(replace(replace(replace(coalesce(lib.LibraryName, ''), '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;') ||
         '" policy="' || replace(replace(replace(replace(coalesce(p.name, ''), '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;') ||
         '" policyId="' || t.policyId || '" jobId="' || t.jobId ||
         '" dueback="' || t.dueBack ||
         '" duebackTime="' || CASE WHEN t.dueBack > 0 THEN datetime(t.dueBack, 'unixepoch') ELSE '' END ||
         '" current="' || replace(replace(replace(replace(coalesce(cur.name, ''), '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;') ||
         '" container="' || replace(replace(replace(replace(d.containerName, '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;') ||
         '" source="' || replace(replace(replace(replace(coalesce(src.name, ''), '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;') ||
         '" destination="' || replace(replace(replace(replace(coalesce(dst.name, ''), '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;') ||
         '" startTimeStr="' || CASE WHEN t.startTime > 0 THEN datetime(t.startTime, 'unixepoch') ELSE '' END ||
         '" endTimeStr="' || CASE WHEN t.endTime > 0 THEN datetime(t.endTime, 'unixepoch') ELSE '' END ||
         '" endTime="' || t.endTime || '" jobStatus="' || t.status ||
         '" SP="' || replace(replace(replace(replace(coalesce(g.name, ''), '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;') ||
         '" copy="' || replace(replace(replace(replace(coalesce(cp.name, ''), '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;') ||
         '"'
    FROM RptTmMovement t
    JOIN RptJhMedia m ON m.id = t.mediaId
    JOIN RptMdMedium d ON d.mediaId = m.id
    LEFT JOIN RptTmPolicy p ON p.id = t.policyId
    LEFT JOIN RptTmLocation src ON src.id = t.sourceId
    LEFT JOIN RptTmLocation dst ON dst.id = t.destinationId
    LEFT JOIN RptTmLocation cur ON cur.id = t.currentId
    LEFT JOIN MMLibrary lib ON lib.LibraryId = m.libraryId
    LEFT JOIN archGroupCopy cp ON cp.id = d.copyId
    LEFT JOIN archGroup g ON g.id = cp.archGroupId
   WHERE EXISTS (SELECT 1 FROM RptMdVolume v WHERE v.mediaId = m.id)
     AND m.id IN (SELECT mediaId FROM rpt_media_job_medium WHERE reportJobId = :jobId)
      AND (NOT EXISTS (SELECT 1 FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 10)
           OR t.policyId IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 10))
   ORDER BY t.sourceId, t.destinationId, m.barcode, m.id
)
SELECT '<VarnokTrackingTable><QZReportTableTitle>Media movement</QZReportTableTitle>' ||
       coalesce((SELECT group_concat(element, '') FROM
                  (SELECT '<VTMedia' || e.attrs || '>' ||
                          (SELECT group_concat('<VTMediaSide status="' || volumeFlags || '"/>', '')
                             FROM (SELECT volumeFlags FROM RptMdVolume WHERE mediaId = e.mediaId ORDER BY side)) ||
                          '</VTMedia>' AS element
                     FROM esc e)), '') ||
       '</VarnokTrackingTable>' AS o_returnstring;
