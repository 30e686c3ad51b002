-- Recipients of a web-console report mailed one recipient at a time (the
-- installation's [Reports] nIncludeUnsubscribeLink=1): task 80125, run by
-- job 801205 (not at once, e-mail type 2, schedule "Night").  Its
-- recipients: users admin (1) and jsmith (2); user groups 20 "Mail Digest"
-- (mlee, atorres) and 21 "Night Shift" (atorres, and nightop through the
-- directory group 10 mapped to it), which share atorres; mlee excluded; the
-- address ops@example.com; the external group 1 (CORP\Backup Admins).
-- Like the other web-report tasks it needs a console (demo/README.md).
INSERT INTO UMUsers (id, name, description, login, password, email, datePasswordSet, dateExpires, policy, enabled, flags, modified, pVer, Pager, lastLogInTime, credSetTime, umDSproviderId, userGuid, origUserGuid, origHCId, salt, companyId) VALUES
 (10, 'Night Operator', 'Directory user of the night shift', 'CORP\nightop', '', 'night.op@corp.example.net', 0, 0, 0, 1, 1, 0, 2, '', (SELECT t - 710700 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock), 2, '6A0F1D5C-3333-4000-8000-000000000010', '', 2, '', 0);

INSERT INTO UMGroups (id, groupFlags, allCapabilities, allAssociations, selfAssociation, name, description, origHCId, GUID, umdsProviderId, email, lastCredSetTime) VALUES
 (20, 1, 0, 0, 0, 'Mail Digest', 'Readers of the daily digest', 2, '5C2E7F00-4444-4000-8000-000000000020', 1, '', 0),
 (21, 1, 0, 0, 0, 'Night Shift', 'Operators of the night shift', 2, '5C2E7F00-4444-4000-8000-000000000021', 1, '', 0);

INSERT INTO UMUserGroup (userId, groupId) VALUES (3, 20), (6, 20), (6, 21);

-- The directory group mapped to "Night Shift" has no address of its own:
-- its users are mailed one by one as members of the user group.
INSERT INTO UMDSgroups (id, name, email, enabled, umdsProviderId) VALUES
 (10, 'CORP\Night Operators', '', 1, 2);
INSERT INTO UMDSGroupMaps (umDSgroupId, umgroupId) VALUES (10, 21);
INSERT INTO UMDSUserGroup (userId, groupId, flag, umdsUserGroupId) VALUES (10, 10, 0, 10);

INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
  (80125, 'Web report: daily backups (one mail per recipient)', 8012, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="8012" userId="1" emailType="2"><outputOptions format="1"/><locale localeId="0" localeName="en_US"/><EmailUsers userId="1"/><EmailUsers userId="2"/><EmailUserGroups userGroupId="20"/><EmailUserGroups userGroupId="21"/><excludedUsers userId="3"/><EmailAddresses>ops@example.com</EmailAddresses><EmailExternalUserGroups userGroupId="1"/></commonOpt><webConsoleOptions relativeUrl="reportsplus%2FreportViewer.jsp%3FreportId%3D101" webReportId="101" reportTitle="Daily Backups" webServerId="6"/></reportOption></reportJobOption><commonOption description="Web report mailed to each recipient with its own unsubscribe link"/></TMMsg_JobOption>', 0);

INSERT INTO TM_SubTask (subTaskId, subTaskName, taskId, subTaskType, operationType, flags, subTaskOrder, deleted, uninstalled, defaultTask, subOperationType) VALUES
  (801251, 'Night', 80125, 1, 4004, 0, 1, 0, 0, 1, '');

INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES
  (801205, 80125, 2, 0);
