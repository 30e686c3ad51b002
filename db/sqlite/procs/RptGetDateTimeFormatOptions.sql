-- The date and time patterns chosen for a report job: one row, or none when
-- the job has no preference.
SELECT DateTimeFormat, DateFormat, TimeFormat
  FROM RptJobDateTimeFormat
 WHERE jobId = :jobId;
