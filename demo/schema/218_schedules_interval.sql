-- Schedule interval report (report type 7710): what the task manager's
-- calendar is computed from (the task-manager stand-in, libEvTaskMgr.so,
-- reads this view; platform/include/EvTaskMgr.h).
--
-- TM_SubTaskRunPattern: one row per sub-task that has a schedule pattern,
-- of a scheduled task (not a schedule policy) whose runs this domain
-- schedules (rpt_sched_runs_here, 218_schedules.sql), with the pattern's
-- kind, interval, place (freq_relative_interval), recurrence and start time
-- (seconds after midnight in the pattern's
-- zone), the zone's standard bias in minutes (UTC = local + bias; 0 for an
-- unknown zone) and the sub-task's next run time (0: none).
CREATE VIEW IF NOT EXISTS TM_SubTaskRunPattern AS
SELECT st.taskId AS taskId, st.seq AS seq, st.subTaskId AS subTaskId,
       p.freq_type AS freq_type, p.freq_interval AS freq_interval,
       p.freq_relative_interval AS freq_relative_interval,
       p.freq_recurrence_factor AS freq_recurrence_factor,
       p.active_start_time AS active_start_time,
       coalesce(z.Bias, 0) AS zoneBias,
       coalesce(st.nextRunTime, 0) AS nextRunTime
  FROM RptSchedSubTask st
  JOIN RptSchedTask t ON t.taskId = st.taskId
  JOIN TM_Pattern p ON p.patternId = st.patternId
  LEFT JOIN SchedTimeZone z ON z.TimeZoneID = p.timeZoneId
 WHERE t.isPolicy = 0 AND t.taskId IN (SELECT taskId FROM rpt_sched_runs_here);
