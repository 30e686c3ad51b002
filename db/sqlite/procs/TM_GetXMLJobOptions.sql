-- TM_GetXMLJobOptions(jobId): all options of a job of this domain as one
-- XML document (a serialised job options message).  Always one row: an
-- empty text when the job has no options document.
SELECT coalesce((SELECT xmlValue FROM TM_JobOptionsXML
                  WHERE jobId = :jobId AND hiveCellId = 2), '') AS xmlValue;
