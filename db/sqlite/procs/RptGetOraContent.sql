-- RptGetOraContent(jobId, hivecellId): the pluggable databases of an Oracle
-- job with their tablespaces and data files, in seq order (RptBsOraContent).
SELECT pdbName, tblSpaceName, datafileName
  FROM RptBsOraContent
 WHERE jobId = :jobId AND hiveCellId = :hivecellId
 ORDER BY seq;
