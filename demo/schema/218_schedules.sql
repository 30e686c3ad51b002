-- Schedule list report (report type 7711): the scheduled tasks of the
-- domain as the task manager keeps them, read by the SQLite body of
-- RptGetTaskList (db/sqlite/procs/RptGetTaskList.sql).
--
-- RptSchedTask: one task.  isPolicy 1 marks a schedule policy; ownerUserId
-- is the user who made it (a user who may see every entity sees every task;
-- other users their own); hiveCellId the managed domain it belongs to;
-- runCount may be NULL (not counted).
CREATE TABLE IF NOT EXISTS RptSchedTask (
  taskId INTEGER PRIMARY KEY,
  name TEXT,
  description TEXT,
  runCount INTEGER,
  disabled INTEGER NOT NULL DEFAULT 0,
  hiveCellId INTEGER NOT NULL DEFAULT 2,
  isPolicy INTEGER NOT NULL DEFAULT 0,
  ownerUserId INTEGER NOT NULL DEFAULT 1
);

-- The description of a task in another language (localeId as the reports
-- use it); without a row the task's own description is used.
CREATE TABLE IF NOT EXISTS RptSchedTaskText (
  taskId INTEGER NOT NULL,
  localeId INTEGER NOT NULL,
  description TEXT NOT NULL,
  PRIMARY KEY (taskId, localeId)
);

-- The agent-type filter of a task: kind 1 an agent-type group, kind 2 an
-- agent type.
CREATE TABLE IF NOT EXISTS RptSchedAgentFilter (
  taskId INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  id INTEGER NOT NULL,
  PRIMARY KEY (taskId, kind, id)
);

-- The entities a task is associated with, in order (seq).  A NULL id or
-- name is absent from the association; excluded 1 marks an entity the task
-- does not apply to.
CREATE TABLE IF NOT EXISTS RptSchedAssoc (
  taskId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  clientGroupId INTEGER, clientGroupName TEXT,
  clientId INTEGER, clientName TEXT,
  appTypeId INTEGER, appName TEXT,
  instanceId INTEGER, instanceName TEXT,
  backupsetId INTEGER, backupsetName TEXT,
  subclientId INTEGER, subclientName TEXT,
  storagePolicyId INTEGER, storagePolicyName TEXT,
  copyId INTEGER, copyName TEXT,
  excluded INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (taskId, seq)
);

-- The sub-tasks of a task, in order (seq): operation type, sub-task type
-- (2: a backup whose level is backupLevel), pattern (TM_Pattern), next run
-- time (seconds since 1970, NULL: none), and the job options: backupLevel,
-- snapToTape (the data path's snapshot choice) and a network share with its
-- account (sharePath, shareUser, sharePassword).
CREATE TABLE IF NOT EXISTS RptSchedSubTask (
  taskId INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  subTaskId INTEGER NOT NULL,
  name TEXT,
  subTaskType INTEGER NOT NULL DEFAULT 0,
  opType INTEGER,
  patternId INTEGER,
  nextRunTime INTEGER,
  backupLevel INTEGER,
  snapToTape INTEGER,
  sharePath TEXT, shareUser TEXT, sharePassword TEXT,
  PRIMARY KEY (taskId, seq)
);

-- rpt_sched_runs_here(taskId): the tasks whose runs this domain's task
-- manager schedules, the one rule of both schedule reports (the task list's
-- next run times, RptGetTaskList, and the calendar, TM_SubTaskRunPattern):
-- a task that is not disabled, of this domain (2) or of a domain that is
-- not an external one (APP_HiveCell type 100).  A disabled task has no next
-- run; a task of another managed domain runs there, and its runs are not
-- known here.
CREATE VIEW IF NOT EXISTS rpt_sched_runs_here (taskId) AS
SELECT t.taskId FROM RptSchedTask t
 WHERE t.disabled = 0
   AND NOT EXISTS (SELECT 1 FROM APP_HiveCell h WHERE h.id = t.hiveCellId AND h.id <> 2 AND h.type = 100);

-- The task kind of an operation type, as the task-list request names the
-- kinds: 1 backups, 8 content indexing and other data jobs, 2000
-- administrative jobs.
CREATE TABLE IF NOT EXISTS RptSchedOpKind (
  opType INTEGER PRIMARY KEY,
  kind INTEGER NOT NULL
);
