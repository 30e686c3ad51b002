-- Tasks whose user is not their owner, one on each road that switches the
-- task's user in memory: end-user security (152, a copy of 150 run by
-- jsmith) and client owners (153, a copy of 151 run by mlee).  A job leaves
-- their stored user and owner as they are.
--
--   task  job   copy of  owner  user
--   152   1503  150      1      2 (jsmith)
--   153   1504  151      1      3 (mlee)
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted)
  SELECT 152, 'Growth with end-user security, run by jsmith', reportType, 1, 2, runMode, xmlOptions, 0
  FROM TM_Task WHERE taskId = 150;
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted)
  SELECT 153, 'Growth for client owners, run by mlee', reportType, 1, 3, runMode, xmlOptions, 0
  FROM TM_Task WHERE taskId = 151;

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (1503, 152, 2, 0),
  (1504, 153, 2, 0);
