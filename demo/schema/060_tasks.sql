-- Stored tasks of report jobs, read by the platform's task object
-- (platform/include/EvAdmTask.h).  TM_SubTask is a record family and is
-- made from its description.

-- The stored tasks: report type, owner, the user the report runs for, the
-- default run mode (1 at once for a waiting requester, 2 scheduled, 3
-- scheduled with a waiting requester) and the stored options document.
CREATE TABLE IF NOT EXISTS TM_Task (
  taskId INTEGER PRIMARY KEY,
  taskName TEXT NOT NULL DEFAULT '',
  reportType INTEGER NOT NULL DEFAULT 0,
  ownerId INTEGER NOT NULL DEFAULT 0,
  userId INTEGER NOT NULL DEFAULT 0,
  runMode INTEGER NOT NULL DEFAULT 2,
  xmlOptions TEXT NOT NULL DEFAULT '',
  deleted INTEGER NOT NULL DEFAULT 0
);

-- Which task a job runs, with the run mode and the waiting request's id;
-- written by the job manager when it starts the job.
CREATE TABLE IF NOT EXISTS TM_JobTask (
  jobId INTEGER PRIMARY KEY,
  taskId INTEGER NOT NULL,
  runMode INTEGER NOT NULL DEFAULT 2,
  requestId INTEGER NOT NULL DEFAULT 0
);

-- The runs of jobs that job managers hold: one row per running job, keyed by
-- the job id, naming the process that runs it (its machine, process id and
-- start time) and when it last renewed the claim (seconds since 1970).
CREATE TABLE IF NOT EXISTS TM_JobRun (
  jobId INTEGER PRIMARY KEY,
  taskId INTEGER NOT NULL,
  machine TEXT NOT NULL,
  pid INTEGER NOT NULL,
  started INTEGER NOT NULL,
  claimedAt INTEGER NOT NULL,
  renewedAt INTEGER NOT NULL
);

-- Option bit words of a task by option set.
CREATE TABLE IF NOT EXISTS TM_TaskBitOptions (
  taskId INTEGER NOT NULL,
  optionSet INTEGER NOT NULL,
  bits INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (taskId, optionSet)
);

-- Single job options by option id (read by TM_GetJobOption); 865606497 is
-- the stored password of the save-to location, in the platform's stored
-- form.
CREATE TABLE IF NOT EXISTS TM_JobOptionValues (
  jobId INTEGER NOT NULL,
  optionId INTEGER NOT NULL,
  value TEXT,
  PRIMARY KEY (jobId, optionId)
);

-- A job's own options document (also made by the configuration schema).
CREATE TABLE IF NOT EXISTS TM_JobOptionsXML (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  xmlValue TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (jobId, hiveCellId)
);
