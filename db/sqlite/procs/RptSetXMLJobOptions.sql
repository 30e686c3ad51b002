-- RptSetXMLJobOptions(jobId, xmlOptions, flag): stores the text as the
-- job's own options document of this domain (it takes the place of the
-- task's options for the job).  flag names the caller (1 end-user security,
-- 0 client owners) and does not change what is stored.  The text is stored
-- exactly as given.  One row: retVal 0.
INSERT OR REPLACE INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES (:jobId, 2, :xmlOptions);
SELECT 0 AS retVal;
