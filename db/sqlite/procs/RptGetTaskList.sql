-- RptGetTaskList(userId, localeId, jobId, request): the scheduled tasks as
-- one XML text, a serialised TMMsg::GetTaskListResp (list taskInfo of
-- TMMsg::TaskInfo), from the demo's schedule tables
-- (demo/schema/218_schedules.sql).  The text comes in rows, read in order:
-- the root's start tag, one row per task (its whole taskInfo element), the
-- root's end tag; the rows' texts one after the other are the document.
-- Each task's text is made when its row is read, so that neither SQLite nor
-- the reader ever holds the whole domain's list.
--
-- The request is a serialised TMMsg::GetTaskListReq; its filter chooses:
--  * operationTypes: the task kinds (1, 8, 2000; RptSchedOpKind); 0 every
--    kind; an empty list no task.  A task is listed when one of its
--    sub-tasks is of a chosen kind; every sub-task of a listed task is
--    answered (the report leaves out the ones it does not show).
--  * schedulesNotPolicies: 1 the tasks that are not schedule policies, 0
--    the schedule policies.
--  * entity/clientId, when present and not 0: the tasks associated with
--    that client.
-- userId: a user who may see every entity (a live group with all
-- associations) gets every task, another user the tasks he owns; an
-- unknown user none; of an association, the name of a client, storage
-- policy or copy the user may not see (rpt_jc_client_visible,
-- rpt_policy_visible) is answered empty.  localeId: the task's description in that language
-- when there is one.  jobId: when the job's stored selection has task rows
-- (RptJobSelectionIds kind 9), only those tasks.
--
-- A request that is not a task-list request is an error (the CHECK of
-- temp.rpt_tasklist_request), never an empty list.  Every text is
-- XML-escaped by RptXmlText (in one pass; characters XML 1.0 cannot carry
-- dropped, so that a task is never lost to its text); an element's
-- attributes are written by one call of RptXmlAttributes (name, value, ...:
-- the values that are not NULL, texts escaped as RptXmlText escapes them),
-- not joined piece by piece; the inputs are bound values.
DROP TABLE IF EXISTS temp.rpt_tasklist_request;
CREATE TEMP TABLE rpt_tasklist_request (
  opTypes TEXT CONSTRAINT "the request is not a task-list request" CHECK (opTypes IS NOT NULL),
  notPolicies TEXT,
  clientId TEXT
);
INSERT INTO rpt_tasklist_request
SELECT CASE WHEN RptMsgListField(:request, 'taskFilter/schedulesNotPolicies', '') IS NULL THEN NULL
            ELSE RptMsgListField(:request, 'taskFilter/operationTypes', '') END,
       RptMsgListField(:request, 'taskFilter/schedulesNotPolicies', ''),
       RptMsgListField(:request, 'taskFilter/entity/clientId', '');

DROP TABLE IF EXISTS temp.rpt_tasklist_tasks;
-- The tasks of the request, in task order (the key is the order of the rows).
CREATE TEMP TABLE rpt_tasklist_tasks (taskId INTEGER PRIMARY KEY);
INSERT INTO rpt_tasklist_tasks
WITH RECURSIVE
req(opTypes, notPolicies, clientId) AS (
  SELECT ',' || opTypes || ',', CAST(coalesce(nullif(notPolicies, ''), '0') AS INTEGER),
         CAST(coalesce(nullif(clientId, ''), '0') AS INTEGER)
    FROM rpt_tasklist_request
),
seesAll(yes) AS (
  SELECT EXISTS (SELECT 1 FROM rpt_user_live_groups WHERE userId = :userId AND allAssociations <> 0)
),
jobTasks(taskId) AS (
  SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 9
),
tasks(taskId) AS (
  SELECT t.taskId
    FROM RptSchedTask t, req r, seesAll s
   WHERE t.isPolicy = CASE WHEN r.notPolicies <> 0 THEN 0 ELSE 1 END
     AND (s.yes OR t.ownerUserId = :userId)
     AND EXISTS (SELECT 1 FROM UMUsers u WHERE u.id = :userId AND u.enabled <> 0)
     AND (NOT EXISTS (SELECT 1 FROM jobTasks) OR t.taskId IN (SELECT taskId FROM jobTasks))
     AND (r.clientId = 0 OR EXISTS (SELECT 1 FROM RptSchedAssoc a WHERE a.taskId = t.taskId AND a.clientId = r.clientId))
     AND EXISTS (SELECT 1 FROM RptSchedSubTask st LEFT JOIN RptSchedOpKind k ON k.opType = st.opType
                  WHERE st.taskId = t.taskId
                    AND (instr(r.opTypes, ',0,') > 0 OR instr(r.opTypes, ',' || k.kind || ',') > 0))
)
SELECT taskId FROM tasks;

DROP TABLE IF EXISTS temp.rpt_tasklist_visible;
-- The clients (kind 1) and storage policies (kind 2) of the chosen tasks'
-- associations that the user may see: each is checked once, not at every
-- association that names it.
CREATE TEMP TABLE rpt_tasklist_visible (kind INTEGER, id INTEGER, PRIMARY KEY (kind, id)) WITHOUT ROWID;
INSERT INTO rpt_tasklist_visible
SELECT 1, c.id
  FROM (SELECT DISTINCT a.clientId AS id FROM rpt_tasklist_tasks k JOIN RptSchedAssoc a ON a.taskId = k.taskId
         WHERE a.clientId IS NOT NULL AND a.clientId <> 0) c
 WHERE EXISTS (SELECT 1 FROM rpt_jc_client_visible v WHERE v.userId = :userId AND v.clientId = c.id)
UNION ALL
SELECT 2, p.id
  FROM (SELECT DISTINCT a.storagePolicyId AS id FROM rpt_tasklist_tasks k JOIN RptSchedAssoc a ON a.taskId = k.taskId
         WHERE a.storagePolicyId IS NOT NULL) p
 WHERE EXISTS (SELECT 1 FROM rpt_policy_visible v WHERE v.userId = :userId AND v.policyId = p.id);

SELECT '<TMMsg_GetTaskListResp>' FROM rpt_tasklist_request
UNION ALL
SELECT '<taskInfo>' ||
  -- the task member
  '<task' ||
         RptXmlAttributes(
             'description', coalesce(
                 (SELECT tt.description FROM RptSchedTaskText tt WHERE tt.taskId = t.taskId AND tt.localeId = :localeId),
                 t.description),
             'runCount', t.runCount, 'taskId', t.taskId, 'taskName', t.name) ||
         '><taskFlags disabled="' || t.disabled || '"/></task>' ||
  -- the agent-type filter
  coalesce((SELECT '<agentTypeFilter>' ||
                   coalesce((SELECT group_concat('<idaGroupList idaGroupId="' || id || '"/>', '') FROM
                             (SELECT id FROM RptSchedAgentFilter g WHERE g.taskId = t.taskId AND g.kind = 1 ORDER BY id)), '') ||
                   coalesce((SELECT group_concat('<appTypeList appTypeId="' || id || '"/>', '') FROM
                             (SELECT id FROM RptSchedAgentFilter g WHERE g.taskId = t.taskId AND g.kind = 2 ORDER BY id)), '') ||
                   '</agentTypeFilter>'
             WHERE EXISTS (SELECT 1 FROM RptSchedAgentFilter g WHERE g.taskId = t.taskId)), '') ||
  -- the associations, in order
  coalesce((SELECT group_concat(xml, '') FROM (
     SELECT '<associations' ||
         RptXmlAttributes(
             'appName', a.appName, 'applicationId', a.appTypeId,
             'backupsetId', a.backupsetId, 'backupsetName', a.backupsetName,
             'clientGroupId', a.clientGroupId, 'clientGroupName', a.clientGroupName,
             'clientId', a.clientId,
             'clientName', CASE WHEN a.clientId IS NULL OR a.clientId = 0 OR vc.id IS NOT NULL THEN a.clientName ELSE '' END,
             'instanceId', a.instanceId, 'instanceName', a.instanceName,
             'storagePolicyCopyId', a.copyId,
             'storagePolicyCopyName', CASE WHEN a.storagePolicyId IS NULL OR vp.id IS NOT NULL THEN a.copyName ELSE '' END,
             'storagePolicyId', a.storagePolicyId,
             'storagePolicyName', CASE WHEN a.storagePolicyId IS NULL OR vp.id IS NOT NULL THEN a.storagePolicyName ELSE '' END,
             'subclientId', a.subclientId, 'subclientName', a.subclientName) ||
         CASE WHEN a.excluded <> 0 THEN '><flags exclude="1"/></associations>' ELSE '/>' END AS xml
       FROM RptSchedAssoc a
            -- the client's and the storage policy's visibility, each looked up once
            LEFT JOIN rpt_tasklist_visible vc ON vc.kind = 1 AND vc.id = a.clientId
            LEFT JOIN rpt_tasklist_visible vp ON vp.kind = 2 AND vp.id = a.storagePolicyId
      WHERE a.taskId = t.taskId ORDER BY a.seq)), '') ||
  -- the sub-tasks with their patterns and job options, in order
  coalesce((SELECT group_concat(xml, '') FROM (
     -- The next run after the moment of the request: the kept one, or the
     -- pattern's first run after it once the kept one has passed
     -- (RptNextRunTime, report/activity/rptScheduleNextRun.h); none for a
     -- task whose runs this domain does not schedule (disabled, or of
     -- another managed domain: rpt_sched_runs_here, the rule the calendar
     -- of the schedule interval report follows too).
     SELECT '<subTasks' ||
         RptXmlAttributes('nextRunTime', CASE WHEN t.taskId IN (SELECT taskId FROM rpt_sched_runs_here) THEN nullif(coalesce(
             (SELECT RptNextRunTime(p.freq_type, p.freq_interval, p.freq_recurrence_factor, coalesce(z.Bias, 0),
                                    p.active_start_time, p.freq_relative_interval, s.nextRunTime,
                                    CAST(strftime('%s', 'now') AS INTEGER))
                FROM TM_Pattern p LEFT JOIN SchedTimeZone z ON z.TimeZoneID = p.timeZoneId
               WHERE p.patternId = s.patternId), s.nextRunTime), 0) END) || '><subTask' ||
         RptXmlAttributes('operationType', coalesce(s.opType, 0), 'subTaskId', s.subTaskId, 'subTaskName', s.name,
                          'subTaskType', s.subTaskType) || '/>' ||
         coalesce((SELECT '<pattern patternId="' || p.patternId || '"' ||
                          CASE WHEN p.timeZoneId <> 0 THEN '><timeZone TimeZoneID="' || p.timeZoneId || '"/></pattern>'
                               ELSE '/>' END
                     FROM TM_Pattern p WHERE p.patternId = s.patternId), '') ||
         CASE WHEN s.backupLevel IS NULL AND s.snapToTape IS NULL AND s.sharePath IS NULL THEN ''
              ELSE '<options><backupOpts' || coalesce(' backupLevel="' || s.backupLevel || '"', '') || '>' ||
                   CASE WHEN s.snapToTape IS NULL THEN ''
                        ELSE '<dataPathOpt><snapOpt snapToTape="' || s.snapToTape || '"/></dataPathOpt>' END ||
                   CASE WHEN s.sharePath IS NULL THEN ''
                        ELSE '<networkShare password="' || RptXmlText(coalesce(s.sharePassword, '')) ||
                             '" sharePath="' || RptXmlText(s.sharePath) ||
                             '" shareUser="' || RptXmlText(coalesce(s.shareUser, '')) || '"/>' END ||
                   '</backupOpts></options>' END ||
         '</subTasks>' AS xml
       FROM RptSchedSubTask s WHERE s.taskId = t.taskId ORDER BY s.seq)), '') ||
  -- the managed domain
  '<hiveCell hiveCellId="' || t.hiveCellId || '"/></taskInfo>'
FROM rpt_tasklist_tasks k JOIN RptSchedTask t ON t.taskId = k.taskId
UNION ALL
SELECT '</TMMsg_GetTaskListResp>' FROM rpt_tasklist_request;
