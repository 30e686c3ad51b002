-- RptGetXMLJobOptions(jobId, hivecellId): the job's options of that managed
-- domain as one XML document; no row when the job has none.
SELECT xmlValue FROM TM_JobOptionsXML WHERE jobId = :jobId AND hiveCellId = :hivecellId;
