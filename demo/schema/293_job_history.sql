-- Job history report: the client a stored task works on (the task
-- property 140003 of the platform's task object, read by EvAdmTask).
CREATE TABLE IF NOT EXISTS TM_TaskClient (
  taskId INTEGER PRIMARY KEY,
  clientId INTEGER NOT NULL
);
