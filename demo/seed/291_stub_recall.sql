-- Stub recalls counted back from the job history's build day
-- (RptJhSeedTime), and the stub recall history tasks (report type 7732),
-- numbered report type x 10 + n; the jobs that run them carry the task id
-- as their job id.  Recalls 1-4 from fileserver01 (3), 5-7 from nas01 (14);
-- recall 3 completed with errors (status 3), 4 is still running, 6 failed
-- (status 2) and recorded no items, 7 completed with warnings (status 14)
-- and went to labclient01 (16, in the group whose name holds &, quotes and
-- angle brackets); the others completed.
INSERT INTO RptSrRecall (recallId, srcClientId, destClientId, appTypeId, instance, backupSet, size, userName,
                         startTime, endTime, status, objectName)
SELECT v.id, v.src, v.dest, v.app, v.inst, v.bs, v.size, v.usr, t.t - v.back,
       CASE WHEN v.dur < 0 THEN 0 ELSE t.t - v.back + v.dur END, v.status, v.items
  FROM RptJhSeedTime t,
       (SELECT 1 AS id, 3 AS src, 3 AS dest, 33 AS app, 1 AS inst, 2 AS bs, 52428800 AS size, 'jsmith' AS usr,
               86400 * 5 + 3600 AS back, 95 AS dur, 1 AS status,
               '\\fileserver01\share\reports\q3.xlsx' AS items
        UNION ALL SELECT 2, 3, 3, 33, 1, 2, 1536, 'jsmith', 86400 * 4 + 7200, 12, 1,
               '\\fileserver01\share\notes.txt, \\fileserver01\share\plan.docx'
        UNION ALL SELECT 3, 3, 6, 33, 1, 2, 3221225472, 'mlee', 86400 * 3 + 600, 1800, 3,
               '\\fileserver01\share\media\<b>clip</b>.mp4'
        UNION ALL SELECT 4, 3, 6, 33, 1, 2, 0, 'mlee', 1200, -1, 0, '\\fileserver01\share\big.iso'
        UNION ALL SELECT 5, 14, 14, 29, 1, 1, 10485760, 'admin', 86400 * 2 + 300, 40, 1, '/export/home/a.tar'
        UNION ALL SELECT 6, 14, 14, 29, 1, 1, 0, 'admin', 86400 * 2 + 900, 5, 2, NULL
        UNION ALL SELECT 7, 14, 16, 29, 1, 1, 734003, 'atorres', 86400 + 60, 20, 14, '/export/home/atorres/cv.pdf') v;

INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (77321, 'Stub recall history with client groups (HTML)', 7732, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option39="1"><commonOpt reportType="7732" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="2"/></reportOption></reportJobOption><commonOption description="Stub recall history with client groups (HTML)"/></TMMsg_JobOption>', 0),
  (77322, 'Stub recall history (comma-separated)', 7732, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option39="1"><commonOpt reportType="7732" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Stub recall history (comma-separated)"/></TMMsg_JobOption>', 0),
  (77323, 'Stub recall history (XML)', 7732, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption option39="1"><commonOpt reportType="7732" userId="1"><outputOptions format="12"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Stub recall history (XML)"/></TMMsg_JobOption>', 0),
  (77324, 'Stub recall history by destination, sizes in MB', 7732, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7732" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><jobSelectionOptions groupBy="8"/></reportOption></reportJobOption><commonOption description="Stub recall history by destination, sizes in MB"/></TMMsg_JobOption>', 0);

-- Bit 41 (sizes in MB) for 77324.
INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
  (77321, 3, 0),
  (77322, 3, 0),
  (77323, 3, 0),
  (77324, 3, 2199023255552);

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (77321, 77321, 2, 0),
  (77322, 77322, 2, 0),
  (77323, 77323, 2, 0),
  (77324, 77324, 2, 0);
