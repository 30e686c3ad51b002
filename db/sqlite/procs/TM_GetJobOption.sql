-- TM_GetJobOption(jobId, optionId): the value of one option of a job; no
-- row when the job has no such option.
SELECT value FROM TM_JobOptionValues WHERE jobId = :jobId AND optionId = :optionId;
