-- Configuration summary (7731): pre/post commands of subclients and the
-- domain's global filters, shown by tasks 77316 and 77317.

-- Pre/post commands: the file server's Projects subclient (every phase, a
-- command with mark-up characters and a comma), the SQL instance's
-- subclient (backup phase only) and the Oracle test subclient (snapshot
-- phase, no user).
INSERT INTO RptCsPrePost (subclientId, preScan, postScan, preBackup, postBackup, preSnap, postSnap, runAs) VALUES
 (4,  '/opt/scripts/prescan.sh', '/opt/scripts/postscan.sh', '/opt/scripts/quiesce.sh -a "b" <c>, d',
      '/opt/scripts/resume.sh', '/opt/scripts/presnap.sh', '/opt/scripts/postsnap.sh', 'CORP\backupsvc'),
 (5,  NULL, NULL, 'C:\Scripts\pre_backup.cmd', 'C:\Scripts\post_backup.cmd & notify', NULL, NULL, 'CORP\sqlsvc'),
 (14, NULL, NULL, NULL, NULL, '/u01/scripts/begin_hot.sh', '/u01/scripts/end_hot.sh', NULL);

-- Global filters: Windows and Unix file-system excludes with a ZNet entry,
-- Exchange mailbox excludes and no-files entries of both kinds, a content
-- indexing exclude with mark-up characters; the other families are empty.
INSERT INTO RptCsGlobalFilter (family, list, seq, entry) VALUES
 ('WindowsFS', 1, 1, '*.tmp'),
 ('WindowsFS', 1, 2, 'C:\pagefile.sys'),
 ('WindowsFS', 2, 1, '\\filer\scratch\*'),
 ('UnixFS', 1, 1, '/tmp/*'),
 ('UnixFS', 1, 2, '/var/cache/*'),
 ('ExchangeMB', 1, 1, 'Deleted Items'),
 ('ExchangeMB', 2, 1, 'Junk E-mail'),
 ('ExchangeMB', 3, 1, 'Sync Issues'),
 ('ExchangeMB', 4, 1, 'Conversation History'),
 ('ContentIndexing', 1, 1, '*.iso <images> & "media"'),
 ('NASAgent', 1, 1, '/vol/vol0/.snapshot');

-- Operation windows besides the server's: a rule of three intervals for
-- the client group Servers at noon and to midnight.
INSERT INTO APP_OpWindowRule (id, clientId, appTypeId, opType, daysOfWeek, startTime, endTime, enable, description,
                              utilization, clientGroupId, instanceId, backupsetId, subclientId, startDate, endDate,
                              schedulePolicyId, weekOfTheMonth, doNotSubmitJob) VALUES
 (4, 0, 1000, 16512, 65, 0,     3600,  1, 'Weekend maintenance', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (4, 0, 1000, 16512, 65, 43200, 45000, 1, 'Weekend maintenance', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (4, 0, 1000, 16512, 65, 82800, 86400, 1, 'Weekend maintenance', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

-- Content indexing of the file server, as AppGetClientProperties answers it.
INSERT INTO APP_ClientProp (id, componentNameId, attrName, attrType, attrVal, created, modified) VALUES
 (21161, 3, 'Enable Content Indexing',     1, '1', (SELECT t - 713500 FROM RptDemoClock), 0),
 (21162, 3, 'Enable Online Content Index', 1, '0', (SELECT t - 713500 FROM RptDemoClock), 0);
