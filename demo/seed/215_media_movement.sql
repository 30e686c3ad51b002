-- Movements of the demo media (see schema/215_media_movement.sql): media
-- 101 (three sides) and 102 leave library 1 for the vault by the weekly
-- policy (101 is on its way, 102's movement completed: it is in the vault);
-- 103 is on its way back by a user's request; 1 goes out by a job and waits
-- for the tracking engine; 2 is due back, its movement was killed, so it is
-- still in its library.  A movement leaves its medium where its state says:
-- at its destination once completed, at its source once it failed or was
-- killed, at its source or in transit while it runs or waits (where the
-- medium is, the media reports own: 999_media_whereabouts.sql).
-- Their times are counted from the job history's day (RptJhSeedTime): the
-- movements started inside the history, the media are due back after now.
-- The job that takes 1 out is the backup written to it last, once the job
-- history's jobs are on their media (999_media_movement_job.sql).
INSERT INTO RptTmLocation (id, name) VALUES
 (1, 'TapeLib01 (library)'), (2, 'Iron Vault A'), (3, 'Iron Vault B'), (4, 'In transit');

INSERT INTO RptTmPolicy (id, name) VALUES (1, 'Weekly vaulting'), (2, 'Monthly archive');

INSERT INTO RptTmMovement (mediaId, actionId, actionType, policyId, jobId, jobType, userId, userName, sourceId,
  destinationId, currentId, dueBack, status, startTime, endTime, due) VALUES
 (101, 5001, 1, 1, 0,       0, 0, '',      1, 2, 4, (SELECT t + 1641600 FROM RptJhSeedTime), 1,
  (SELECT t - 584000 FROM RptJhSeedTime), 0, 0),
 (102, 5002, 1, 1, 0,       0, 0, '',      1, 2, 2, -1, 2,
  (SELECT t - 1584000 FROM RptJhSeedTime), (SELECT t - 1580400 FROM RptJhSeedTime), 0),
 (103, 5003, 2, 0, 0,       0, 3, 'admin', 3, 1, 3, 0, 2, 0, 0, 0),
 (1,   5004, 1, 0, -1,      4, 0, '',      1, 3, 1, (SELECT t + 2851200 FROM RptJhSeedTime), 0, 0, 0, 1),
 (2,   5005, 1, 2, 0,       0, 0, '',      1, 3, 1, (SELECT t + 416000 FROM RptJhSeedTime), 8,
  (SELECT t - 1084000 FROM RptJhSeedTime), (SELECT t - 1080400 FROM RptJhSeedTime), 0);

-- Media movement report tasks (7767): 77671 HTML at detail level 0, grouped
-- by source location, with the copy-retention row under each medium;
-- 77672 comma-separated at detail level 2 (movement option 4) for the
-- tracking policy "Weekly vaulting"; 77673 through the default style sheet
-- of the style-sheet store (format 10); 77675 the offsite-storage export
-- of the media coming back (movement option 2: file name letter "R").
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77671, 'Media movement by source location (HTML)', 7767, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7767" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><mediaMovementOptions trackingMode="0" groupBy="9"/></reportOption></reportJobOption><commonOption description="Media movement by source location (HTML)"/></TMMsg_JobOption>', 0),
 (77672, 'Media movement with the movement jobs (comma-separated)', 7767, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7767" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><trackingPolicyList trackingPolicyId="1"/><mediaMovementOptions trackingMode="4"/></reportOption></reportJobOption><commonOption description="Media movement with the movement jobs (comma-separated)"/></TMMsg_JobOption>', 0),
 (77673, 'Media movement through the style sheet (XML and XSL)', 7767, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7767" userId="1"><outputOptions format="10" styleSheet="[TAVOLYHOME]/Reports/XSLs/0/VarnokTracking/sample1.xsl"/><locale localeId="0"/></commonOpt><mediaMovementOptions trackingMode="0"/></reportOption></reportJobOption><commonOption description="Media movement through the style sheet (XML and XSL)"/></TMMsg_JobOption>', 0),
 (77675, 'Media movement, offsite-storage export of returning media', 7767, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7767" userId="1"><outputOptions format="5" ironMountainCustomerId="ACME01"/><locale localeId="0"/></commonOpt><mediaMovementOptions trackingMode="2"/></reportOption></reportJobOption><commonOption description="Media movement, offsite-storage export of returning media"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
 (77671, 3, 2147483648),
 (77672, 3, 0),
 (77673, 3, 0),
 (77675, 3, 0);
