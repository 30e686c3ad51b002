-- MMRptGetSPDataFreedUpPrediction(request, reserved): the data-freed-up
-- prediction of a data aging simulation, read from the run work tables that
-- the simulation filled on this connection ("Data aging model" in
-- db/sqlite/README.md; the document in docs/DATA_FREED_UP_PREDICTION.md).
--
-- The copies: those the simulation selected ("#tmpSelectedCopies"), of the
-- storage policies the request lists (a comma-separated list of policy ids
-- in decimal; the empty text: every policy).  Per copy: its job copies to
-- be aged and kept ("#ArchJobCopy", prune status 1 or not) and the bytes
-- aging would free, split per volume as the media tables split it: the
-- volume's space (DaVolumeMedia.dataSize) times the share of the copy's job
-- copies on it (DaJobVolume) that would be aged among all job copies on it,
-- of every copy (a volume that holds jobs of two copies is counted once).  A policy's bytes are the
-- sum of its copies', the document's the sum of its policies'.  Names are
-- XML-escaped by RptXmlText (characters XML 1.0 cannot carry dropped).
--
-- One row: o_retCode, o_errStr, o_outputXml.  0, '' and the document; 1 a
-- request of another form, 2 a reserved input other than 0: the code, its
-- text and no document.
WITH RECURSIVE piece(id, rest) AS (
  SELECT NULL, :request || ',' WHERE :request <> ''
  UNION ALL
  SELECT CAST(substr(rest, 1, instr(rest, ',') - 1) AS INTEGER), substr(rest, instr(rest, ',') + 1)
    FROM piece WHERE rest <> ''
), verdict(code) AS (
  SELECT CASE WHEN :request <> '' AND (:request GLOB '*[^0-9,]*' OR :request GLOB ',*' OR :request GLOB '*,'
                                       OR instr(:request, ',,') > 0) THEN 1
              WHEN :reserved <> 0 THEN 2
              ELSE 0 END
), copies AS (
  SELECT g.id AS policyId, g.name AS policyName, c.id AS copyId, c.name AS copyName
    FROM "#tmpSelectedCopies" s
    JOIN archGroupCopy c ON c.id = s.copyId
    JOIN archGroup g ON g.id = c.archGroupId
   WHERE :request = '' OR g.id IN (SELECT id FROM piece WHERE id IS NOT NULL)
), jobs AS (
  SELECT CopyId, sum(pruneStatus & 1) AS toAge, count(*) - sum(pruneStatus & 1) AS kept
    FROM "#ArchJobCopy"
   GROUP BY CopyId
), volumes AS (
  SELECT j.CopyId, v.volumeId, sum(j.pruneStatus & 1) AS agedCopies,
         sum(count(*)) OVER (PARTITION BY v.volumeId) AS volumeJobCopies
    FROM "#ArchJobCopy" j
    JOIN DaJobVolume v ON v.jobId = j.JobId AND v.hiveCellId = j.HiveCellId AND v.copyId = j.CopyId
   GROUP BY j.CopyId, v.volumeId
), freed AS (
  SELECT w.CopyId, sum(coalesce(d.dataSize, 0) * w.agedCopies / w.volumeJobCopies) AS bytes
    FROM volumes w
    LEFT JOIN DaVolumeMedia d ON d.volumeId = w.volumeId
   GROUP BY w.CopyId
), copyRows AS (
  SELECT k.policyId, k.policyName, k.copyId, coalesce(f.bytes, 0) AS bytes,
         row_number() OVER (PARTITION BY k.policyId ORDER BY k.copyId) AS place,
         count(*) OVER (PARTITION BY k.policyId) AS copiesOfPolicy,
         sum(coalesce(f.bytes, 0)) OVER (PARTITION BY k.policyId) AS policyBytes,
         '  <Copy id="' || k.copyId || '" name="' || RptXmlText(k.copyName) || '" jobsToAge="' ||
         coalesce(j.toAge, 0) || '" jobsKept="' || coalesce(j.kept, 0) || '" bytesFreed="' || coalesce(f.bytes, 0) ||
         '"/>' || char(10) AS element
    FROM copies k
    LEFT JOIN jobs j ON j.CopyId = k.copyId
    LEFT JOIN freed f ON f.CopyId = k.copyId
), document AS (
  -- One pass in document order: a policy's start tag before its first copy,
  -- its end tag after its last.
  SELECT coalesce(sum(bytes), 0) AS bytes, coalesce(group_concat(part, ''), '') AS body
    FROM (SELECT bytes,
                 CASE WHEN place = 1
                      THEN ' <StoragePolicy id="' || policyId || '" name="' || RptXmlText(policyName) ||
                           '" bytesFreed="' || policyBytes || '">' || char(10)
                      ELSE '' END ||
                 element ||
                 CASE WHEN place = copiesOfPolicy THEN ' </StoragePolicy>' || char(10) ELSE '' END AS part
            FROM copyRows
           ORDER BY policyId, copyId)
)
SELECT v.code,
       CASE v.code WHEN 1 THEN 'The request is not a comma-separated list of storage-policy ids.'
                   WHEN 2 THEN 'The reserved input must be 0.'
                   ELSE '' END,
       CASE WHEN v.code = 0
            THEN '<DataFreedUpPrediction bytesFreed="' || d.bytes || '">' || char(10) || d.body ||
                 '</DataFreedUpPrediction>' || char(10)
       END
  FROM verdict v, document d;
