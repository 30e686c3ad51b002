-- Seed of the demo domain: one management server ("mgmtsrv01", domain 2),
-- a remote domain of another management server (5), clients with agents and
-- groups, users and groups, global parameters, advanced settings, job
-- options, events with texts, libraries and storage policies with copies.
-- Passwords and salts below are placeholders in the platform's stored form,
-- not real secrets.

-- Managed domains: 2 is this server's own; 3 a sub-domain of it; 5 belongs
-- to another management server (type 100).
INSERT INTO APP_HiveCell (id, number, clientId, parentId, aliasName, flags, refTime, userName, userPassword, smtpServer, timeZone, ipAddress, modified, hcOpMode, drIpAddress, encNumber, hsGUID, type) VALUES
 (2, 1024, 2, 0, 'mgmtsrv01', 0, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 'admin', '3f9a0c1e7b2d', 'smtp.example.net', '(UTC) Coordinated Universal Time', '10.20.0.10', 0, 0, '', 'E1', 'A1B2C3D4-0000-4000-8000-000000000002', 0),
 (3, 1025, 0, 2, 'mgmtsrv01-lab', 0, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), '', '', '', '(UTC) Coordinated Universal Time', '10.20.9.10', 0, 0, '', 'E2', 'A1B2C3D4-0000-4000-8000-000000000003', 0),
 (5, 2048, 0, 0, 'remote-cell', 0, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 'replicator', '7c41aa09e2f3', 'smtp.remote.example.org', '(UTC+01:00) Central European Time', '172.16.4.10', 0, 0, '', 'E3', 'A1B2C3D4-0000-4000-8000-000000000005', 100);

INSERT INTO simOperatingSystem (id, name) VALUES
 (1, 'Windows Server 2019'), (2, 'Windows Server 2022'), (3, 'Debian GNU/Linux 12'), (4, 'Red Hat Enterprise Linux 9'), (5, 'Windows 11');

INSERT INTO simAllTavolyRel (id, name) VALUES (16, '11.0.0'), (17, '11.1.0');

-- Clients.  "laptop_01" and "ora%db" carry LIKE wildcards in their names;
-- "laptopx01" and "ora-prod-db" are the clients such a pattern would hit.
INSERT INTO APP_Client (id, name, simOperatingSystemId, net_hostname, client_password, refTime, modified, hsHostName, clientDescription, jobResultDir, yvdPort, evmgrcPort, status, releaseId, origHCId, GUID, displayName) VALUES
 (2,  'mgmtsrv01',      2, 'mgmtsrv01.corp.example.net',    'enc:6d1f0a93c2', (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 0, 'mgmtsrv01', 'Management server',         '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000002', 'mgmtsrv01'),
 (3,  'fileserver01',   1, 'fileserver01.corp.example.net', 'enc:a0c4e19f77', (SELECT t - 61 * 86400 - 43200 + 100 FROM RptDemoClock), 0, 'mgmtsrv01', 'Departmental file server',  '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000003', 'File Server 01'),
 (4,  'sqlprod01',      2, 'sqlprod01.corp.example.net',    'enc:51be07d2aa', (SELECT t - 61 * 86400 - 43200 + 200 FROM RptDemoClock), 0, 'mgmtsrv01', 'Production SQL Server',     '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000004', 'SQL Production 01'),
 (5,  'mail01',         2, 'mail01.corp.example.net',       'enc:c9e8f1027b', (SELECT t - 61 * 86400 - 43200 + 300 FROM RptDemoClock), 0, 'mgmtsrv01', 'Mail server',               '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000005', 'Mail 01'),
 (6,  'web01',          3, 'web01.corp.example.net',        'enc:0e7a6b5c4d', (SELECT t - 61 * 86400 - 43200 + 400 FROM RptDemoClock), 0, 'mgmtsrv01', 'Web console server',        '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000006', 'Web 01'),
 (7,  'web02',          3, 'web02.corp.example.net',        'enc:1f2e3d4c5b', (SELECT t - 61 * 86400 - 43200 + 500 FROM RptDemoClock), 0, 'mgmtsrv01', 'Web console server (standby)', '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000007', 'Web 02'),
 (8,  'ma01',           3, 'ma01.corp.example.net',         'enc:99aa88bb77', (SELECT t - 61 * 86400 - 43200 + 600 FROM RptDemoClock), 0, 'mgmtsrv01', 'Media agent, tape library', '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000008', 'Media Agent 01'),
 (9,  'ma02',           4, 'ma02.corp.example.net',         'enc:66cc55dd44', (SELECT t - 61 * 86400 - 43200 + 700 FROM RptDemoClock), 0, 'mgmtsrv01', 'Media agent, disk library', '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000009', 'Media Agent 02'),
 (10, 'laptop_01',      5, 'laptop-01.corp.example.net',    'enc:33ee22ff11', (SELECT t - 61 * 86400 - 43200 + 800 FROM RptDemoClock), 0, 'mgmtsrv01', 'Sales laptop',              '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000010', 'Laptop 01'),
 (11, 'laptopx01',      5, 'laptopx01.corp.example.net',    'enc:abcdef0123', (SELECT t - 61 * 86400 - 43200 + 900 FROM RptDemoClock), 0, 'mgmtsrv01', 'Executive laptop',          '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000011', 'Laptop X01'),
 (12, 'ora%db',         4, 'oradb.corp.example.net',        'enc:4567890abc', (SELECT t - 61 * 86400 - 43200 + 1000 FROM RptDemoClock), 0, 'mgmtsrv01', 'Oracle test database',      '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000012', 'Oracle Test'),
 (13, 'ora-prod-db',    4, 'ora-prod-db.corp.example.net',  'enc:def4567890', (SELECT t - 61 * 86400 - 43200 + 1100 FROM RptDemoClock), 0, 'mgmtsrv01', 'Oracle production database','/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000013', 'Oracle Production'),
 (14, 'nas01',          3, 'nas01.corp.example.net',        'enc:0011223344', (SELECT t - 61 * 86400 - 43200 + 1200 FROM RptDemoClock), 0, 'mgmtsrv01', 'NAS filer (no report copies)', '/var/lib/yv/JobResults', 8400, 8401, 2, 17, 2, '0B6E2A10-1111-4000-8000-000000000014', 'NAS 01'),
 (15, 'branch-fs01',    1, 'branch-fs01.remote.example.org','enc:5566778899', (SELECT t - 61 * 86400 - 43200 + 1300 FROM RptDemoClock), 0, 'remote-cell', 'Branch file server of the remote domain', '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 5, '0B6E2A10-1111-4000-8000-000000000015', 'Branch FS 01'),
 (16, 'labclient01',    3, 'labclient01.lab.example.net',   'enc:aabbccddee', (SELECT t - 61 * 86400 - 43200 + 1400 FROM RptDemoClock), 0, 'mgmtsrv01', 'Lab client of the sub-domain', '/var/lib/yv/JobResults', 8400, 8401, 4, 17, 3, '0B6E2A10-1111-4000-8000-000000000016', 'Lab Client 01');

INSERT INTO APP_platform (clientId, platformType) VALUES
 (2, 1), (8, 2), (9, 2), (6, 4), (7, 4);

INSERT INTO MMHost (ClientId, MmHostEnabled) VALUES (8, 1), (9, 1);

-- Client properties: the current value of a property has modified = 0.
INSERT INTO APP_ClientProp (id, componentNameId, attrName, attrType, attrVal, created, modified) VALUES
 (1,  2,  'timezone Id', 2, '0',  (SELECT t - 713600 FROM RptDemoClock), 0),
 (2,  3,  'timezone Id', 2, '35', (SELECT t - 713500 FROM RptDemoClock), 0),
 (3,  3,  'timezone Id', 2, '4',  (SELECT t - 1713600 FROM RptDemoClock), (SELECT t - 713500 FROM RptDemoClock)),
 (4,  4,  'timezone Id', 2, '35', (SELECT t - 713400 FROM RptDemoClock), 0),
 (5,  10, 'timezone Id', 2, '4',  (SELECT t - 712800 FROM RptDemoClock), 0),
 (6,  15, 'timezone Id', 2, '95', (SELECT t - 712300 FROM RptDemoClock), 0),
 (7,  2,  'WorkFlow Check Readiness', 2, '<CheckReadiness status="0" message="Workflow engine is ready"/>', (SELECT t - 713600 FROM RptDemoClock), 0),
 (8,  2,  'MongoDB Check Readiness',  2, '<CheckReadiness status="1" message="Cache database is not reachable"/>', (SELECT t - 713600 FROM RptDemoClock), 0),
 (9,  6,  'web01.corp.example.net', 125, '\\web01\share', (SELECT t - 713200 FROM RptDemoClock), 0),
 (10, 4,  'SQL Instance Count', 2, '2', (SELECT t - 713400 FROM RptDemoClock), 0);

INSERT INTO APP_ClientGroup (id, name, description, flag, status, userId, refTime, modified, fwPorts, origHCId, GUID) VALUES
 (1, 'Servers',           'All data-centre servers',            0,     0, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 0, '', 2, '7D0C1A00-2222-4000-8000-000000000001'),
 (2, 'Laptops',           'Laptops of the sales department',    256,   0, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 0, '', 2, '7D0C1A00-2222-4000-8000-000000000002'),
 (3, 'Databases',         'Database servers',                   0,     0, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 0, '', 2, '7D0C1A00-2222-4000-8000-000000000003'),
 (4, 'Data Movers',       'Data movers',                        0,     0, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 0, '', 2, '7D0C1A00-2222-4000-8000-000000000004'),
 (5, 'Remote Branch',     'Clients of the remote domain',       0,     0, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 0, '', 5, '7D0C1A00-2222-4000-8000-000000000005'),
 (6, 'R&D "Lab" <north>', 'Research clients',                   0,     0, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 0, '', 2, '7D0C1A00-2222-4000-8000-000000000006');

INSERT INTO APP_ClientGroupAssoc (clientGroupId, clientId) VALUES
 (1, 2), (1, 3), (1, 4), (1, 5), (1, 6), (1, 7), (1, 14),
 (2, 10), (2, 11),
 (3, 4), (3, 12), (3, 13),
 (4, 8), (4, 9),
 (5, 15),
 (6, 16);

-- Agent types.
INSERT INTO APP_iDAType (type, name, treeType, AppGroup1, priority, caseSensitivity, dirOrder, dirDelim, updateRecoSec, chunkSizeMB, updateIntervalSec, ccpType, isCWEjobValid, displayName, indexSpaceSaver) VALUES
 (1,   'Protected Files',              1, 1, '1', '0', '0', '/',  '300', '4096', '60', 0, 1, 'Protected Files', 0),
 (22,  'Oracle Database',              2, 3, '2', '1', '0', '/',  '300', '4096', '60', 0, 1, 'Oracle', 0),
 (29,  'Linux File System',            1, 1, '1', '1', '0', '/',  '300', '4096', '60', 0, 1, 'Linux File System', 1),
 (33,  'Windows File System',          1, 1, '1', '0', '0', '\',  '300', '4096', '60', 0, 1, 'Windows File System', 1),
 (53,  'Workflow Engine',              0, 4, '3', '0', '0', '/',  '300', '0',    '60', 0, 0, 'Workflow', 0),
 (54,  'Exchange Mailbox',             3, 2, '2', '0', '0', '\',  '300', '4096', '60', 0, 1, 'Mailbox', 0),
 (81,  'SQL Server',                   2, 3, '2', '0', '0', '\',  '300', '4096', '60', 0, 1, 'SQL Server', 0),
 (106, 'Virtual Server',               4, 4, '2', '0', '0', '/',  '300', '4096', '60', 0, 1, 'Virtual Server', 0),
 (125, 'Cache Database',               0, 4, '3', '0', '0', '/',  '300', '0',    '60', 0, 0, 'Cache Database', 0);

INSERT INTO APP_AppTypeGroup (id, name) VALUES (1, 'File Systems'), (2, 'Mail'), (3, 'Databases'), (4, 'Infrastructure');
INSERT INTO APP_AppTypeGroupAssoc (appTypeId, appgroupid) VALUES
 (1, 1), (29, 1), (33, 1), (54, 2), (22, 3), (81, 3), (53, 4), (106, 4), (125, 4);

INSERT INTO APP_InstanceName (id, name) VALUES (1, 'default'), (2, 'MSSQLSERVER'), (3, 'ORCL'), (4, 'TESTDB'), (5, 'ORAPROD');
-- Backup sets 21 and 22 are replication sets: the replication pairs
-- (RptBsReplicaPair, 284_backup_summary_replica.sql) replicate the content
-- of their subclients 2141-2143 below, and a replication job is a job of
-- one of those subclients.
INSERT INTO APP_BackupSetName (id, name, status) VALUES (1, 'defaultBackupSet', 0), (2, 'Daily Set', 0), (3, 'Laptop Set', 0), (4, 'File Server Policy', 128),
 (21, 'Finance set', 0), (22, 'Mail set', 0);

INSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, subclientStatus, dataArchGrpId, logArchGrpId, refTime, modified) VALUES
 (1,  2,  33,  1, 1, 'default',     8, 9, 0, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 0),
 (2,  2,  53,  1, 1, 'default',     8, 0, 0, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 0),
 (3,  3,  33,  1, 2, 'default',     8, 9, 0, (SELECT t - 61 * 86400 - 43200 + 100 FROM RptDemoClock), 0),
 (4,  3,  33,  1, 2, 'Projects',    8, 2, 0, (SELECT t - 61 * 86400 - 43200 + 100 FROM RptDemoClock), 0),
 (5,  4,  81,  2, 1, 'default',     8, 3, 3, (SELECT t - 61 * 86400 - 43200 + 200 FROM RptDemoClock), 0),
 (6,  4,  33,  1, 1, 'default',     8, 9, 0, (SELECT t - 61 * 86400 - 43200 + 200 FROM RptDemoClock), 0),
 (7,  5,  54,  1, 1, 'User Mailboxes', 8, 2, 0, (SELECT t - 61 * 86400 - 43200 + 300 FROM RptDemoClock), 0),
 (8,  6,  29,  1, 1, 'default',     8, 9, 0, (SELECT t - 61 * 86400 - 43200 + 400 FROM RptDemoClock), 0),
 (9,  7,  29,  1, 1, 'default',     8, 9, 0, (SELECT t - 61 * 86400 - 43200 + 500 FROM RptDemoClock), 0),
 (10, 8,  29,  1, 1, 'default',     8, 9, 0, (SELECT t - 61 * 86400 - 43200 + 600 FROM RptDemoClock), 0),
 (11, 9,  29,  1, 1, 'default',     8, 9, 0, (SELECT t - 61 * 86400 - 43200 + 700 FROM RptDemoClock), 0),
 (12, 10, 33,  1, 3, 'default',     8, 4, 0, (SELECT t - 61 * 86400 - 43200 + 800 FROM RptDemoClock), 0),
 (13, 11, 33,  1, 3, 'default',     8, 4, 0, (SELECT t - 61 * 86400 - 43200 + 900 FROM RptDemoClock), 0),
 (14, 12, 22,  4, 1, 'default',     8, 3, 3, (SELECT t - 61 * 86400 - 43200 + 1000 FROM RptDemoClock), 0),
 (15, 13, 22,  5, 1, 'default',     8, 3, 3, (SELECT t - 61 * 86400 - 43200 + 1100 FROM RptDemoClock), 0),
 (16, 14, 1,   1, 1, 'default',    10, 9, 0, (SELECT t - 61 * 86400 - 43200 + 1200 FROM RptDemoClock), 0),
 (17, 15, 33,  1, 1, 'default',     8, 6, 0, (SELECT t - 61 * 86400 - 43200 + 1300 FROM RptDemoClock), 0),
 (18, 2,  125, 1, 1, 'default',     8, 0, 0, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 0),
 (2141, 3, 33, 1, 21, 'Finance',    8, 0, 0, (SELECT t - 61 * 86400 - 43200 + 1400 FROM RptDemoClock), 0),
 (2142, 4, 33, 1, 21, 'Ledger',     8, 0, 0, (SELECT t - 61 * 86400 - 43200 + 1500 FROM RptDemoClock), 0),
 (2143, 5, 33, 1, 22, 'Mail',       8, 0, 0, (SELECT t - 61 * 86400 - 43200 + 1600 FROM RptDemoClock), 0);

-- Installed packages: 252 is the web server package.
INSERT INTO simPackage (id, name) VALUES (1, 'Base Services'), (51, 'File System Agent'), (252, 'Web Server'), (253, 'Web Console'), (51200, 'Media Agent');

INSERT INTO simInstalledPackages (id, ClientId, simPackageID, OpTime, OpType, UserID, HighestSP, AdditionalPatches, MissingPatches, Node, IsActive, SpMinorVersion, Baseline, BaselineDeltaSP, BaselineDeltaUpdate, SPVersionId, UPNumber) VALUES
 (1,  2,  1,     datetime((SELECT t - 61 * 86400 - 43200 + 1600 FROM RptDemoClock), 'unixepoch'), 'Install',         1, 32, NULL, NULL, '', 1, 0, 2,  NULL, NULL, 32, 12),
 (2,  2,  252,   datetime((SELECT t - 61 * 86400 - 43200 + 1600 FROM RptDemoClock), 'unixepoch'), 'Install',         1, 32, NULL, NULL, '', 1, 0, 2,  NULL, NULL, 32, 12),
 (3,  6,  1,     datetime((SELECT t - 61 * 86400 - 43200 + 4400 FROM RptDemoClock), 'unixepoch'), 'Install',         1, 32, NULL, NULL, '', 1, 0, 2,  NULL, NULL, 32, 12),
 (4,  6,  252,   datetime((SELECT t - 61 * 86400 - 43200 + 4400 FROM RptDemoClock), 'unixepoch'), 'Release Upgrade', 1, 32, NULL, NULL, '', 1, 0, 2,  NULL, NULL, 32, 12),
 (5,  7,  252,   datetime((SELECT t - 61 * 86400 - 43200 + 90800 FROM RptDemoClock), 'unixepoch'), 'Uninstall',       1, 32, NULL, NULL, '', 0, 0, 0,  NULL, NULL, 32, 12),
 (6,  3,  51,    datetime((SELECT t - 61 * 86400 - 43200 + 8000 FROM RptDemoClock), 'unixepoch'), 'Install',         1, 28, 'P1001', 'P1002,P1003', '', 1, 0, 1, '32', '12', 28, 4),
 (7,  8,  51200, datetime((SELECT t - 61 * 86400 - 43200 + 11600 FROM RptDemoClock), 'unixepoch'), 'Install',         1, 32, NULL, NULL, '', 1, 0, 2,  NULL, NULL, 32, 12),
 (8,  9,  51200, datetime((SELECT t - 61 * 86400 - 43200 + 13400 FROM RptDemoClock), 'unixepoch'), 'Package Sync',    1, 32, NULL, NULL, '', 1, 0, 9,  '32', NULL, 32, 12),
 (9,  10, 51,    datetime((SELECT t - 61 * 86400 - 43200 + 188000 FROM RptDemoClock), 'unixepoch'), 'Install',         1, 30, NULL, NULL, '', 1, 0, 5,  NULL, NULL, 30, 2),
 (10, 4,  51,    datetime((SELECT t - 61 * 86400 - 43200 + 18800 FROM RptDemoClock), 'unixepoch'), 'Reinstall',       1, 32, NULL, NULL, '', 1, 0, 2,  NULL, NULL, 32, 12);

-- Global parameters.
INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES
 (1, 'HivecellReportsUrl', 'http://mgmtsrv01.corp.example.net/Reports', (SELECT t - 713600 FROM RptDemoClock), 0),
 (2, 'IISPortNumber',      '8080', (SELECT t - 713600 FROM RptDemoClock), 0),
 (3, 'WebConsoleURL',      'http://web01.corp.example.net/webconsole/clientDetails/index.jsp', (SELECT t - 713600 FROM RptDemoClock), 0),
 (4, 'WebConsoleURL',      'http://old-web.corp.example.net/console/', (SELECT t - 1713600 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock)),
 (5, 'JobHistoryRetentionDays', '90', (SELECT t - 713600 FROM RptDemoClock), 0),
 (6, 'EmptyValueParam',    NULL, (SELECT t - 713600 FROM RptDemoClock), 0);

-- Advanced settings (entity type 3, entity id 2: the management server).
INSERT INTO APP_AdvanceSettings (id, entityId, keyName, type, relativePath, value, enabled, deleted, entityType, sourceId, sourceEntityType) VALUES
 (1,  2, 'nDoNotSendEmptyReports',     'INTEGER', 'Reports',            '0',     1, 0, 3, 0, 0),
 (2,  2, 'bAppendJobIdtoFileName',     'BOOLEAN', 'Reports',            'true',  1, 0, 3, 0, 0),
 (3,  2, 'bRemoveProtectedObjectsLimit','BOOLEAN','Reports',            'false', 1, 0, 3, 0, 0),
 (4,  2, 'bIncludeProtectedVMTable',   'BOOLEAN', 'Reports',            'true',  0, 0, 3, 0, 0),
 (5,  2, 'UseCompanyUrlInReportMails', 'BOOLEAN', 'Reports',            'false', 1, 1, 3, 0, 0),
 (6,  2, 'sWebConsoleURLForEmail',     'STRING',  'Reports',            'https://console.corp.example.net/webconsole', 1, 0, 3, 0, 0),
 (7,  2, 'bIncludeSkippedInNoRun',     'BOOLEAN', 'HiveServDB.Console', 'true',  1, 0, 3, 0, 0),
 (8,  2, 'nRptCalcUsageFreqHrs',       'INTEGER', 'Reports',            '24',    1, 0, 3, 0, 0),
 (9,  3, 'bAppendJobIdtoFileName',     'BOOLEAN', 'Reports',            'false', 1, 0, 3, 0, 0),
 (10, 2, 'sSetting''With''Quotes',     'STRING',  'Reports',            'quoted key', 1, 0, 3, 0, 0);

-- Users: 1 the administrator; 4 disabled; 5 hidden (flags bit 0x4);
-- 7 a directory user without an address of its own; 9 a user of a disabled
-- directory provider.
INSERT INTO UMUsers (id, name, description, login, password, email, datePasswordSet, dateExpires, policy, enabled, flags, modified, pVer, Pager, lastLogInTime, credSetTime, umDSproviderId, userGuid, origUserGuid, origHCId, salt, companyId) VALUES
 (1, 'Administrator',   'Built-in administrator', 'admin',        'enc:2b7e151628', 'admin@corp.example.net',      0, 0, 0, 1, 1, 0, 2, '', (SELECT t - 710600 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock), 0, '6A0F1D5C-3333-4000-8000-000000000001', '', 2, 'salt:9f3c', 0),
 (2, 'John Smith',      'Backup operator',        'jsmith',       'enc:aed2a6abf7', 'john.smith@corp.example.net', 0, 0, 0, 1, 1, 0, 2, '', (SELECT t - 711600 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock), 0, '6A0F1D5C-3333-4000-8000-000000000002', '', 2, 'salt:1a2b', 0),
 (3, 'Maria Lee',       'Report reader',          'mlee',         'enc:15880928f1', 'maria.lee@corp.example.net',  0, 0, 0, 1, 1, 0, 2, '', (SELECT t - 711100 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock), 0, '6A0F1D5C-3333-4000-8000-000000000003', '', 2, 'salt:3c4d', 0),
 (4, 'Former Employee', 'Left the company',       'disabled.user','enc:09cf4f3c77', 'former@corp.example.net',     0, 0, 0, 0, 1, 0, 2, '', (SELECT t - 40 * 86400 - 43200 FROM RptDemoClock), (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 0, '6A0F1D5C-3333-4000-8000-000000000004', '', 2, 'salt:5e6f', 0),
 (5, 'Service Account', 'Hidden system account',  'hidden.svc',   'enc:4c2a1b9e88', 'svc@corp.example.net',        0, 0, 0, 1, 5, 0, 2, '', (SELECT t - 712600 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock), 0, '6A0F1D5C-3333-4000-8000-000000000005', '', 2, 'salt:7a8b', 0),
 (6, 'Ana Torres',      'Laptop owner',           'atorres',      'enc:d1e2f3a4b5', 'ana.torres@corp.example.net', 0, 0, 0, 1, 1, 0, 2, '', (SELECT t - 710800 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock), 0, '6A0F1D5C-3333-4000-8000-000000000006', '', 2, 'salt:9c0d', 0),
 (7, 'Dir User',        'Directory user',         'CORP\duser',  '',               '',                            0, 0, 0, 1, 1, 0, 2, '', (SELECT t - 710700 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock), 2, '6A0F1D5C-3333-4000-8000-000000000007', '', 2, '',          0),
 (8, 'Company Admin',   'Tenant administrator',   'tenant.admin', 'enc:77aa66bb55', 'admin@tenant.example.com',    0, 0, 0, 1, 1, 0, 2, '', (SELECT t - 710650 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock), 3, '6A0F1D5C-3333-4000-8000-000000000008', '', 2, 'salt:e1f2', 1),
 (9, 'Old Directory User', 'Account of a retired directory', 'OLDCORP\olduser', '', 'olduser@oldcorp.example.net', 0, 0, 0, 1, 1, 0, 2, '', (SELECT t - 50 * 86400 - 43200 FROM RptDemoClock), (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 4, '6A0F1D5C-3333-4000-8000-000000000009', '', 2, '', 0);

INSERT INTO UMDSProviders (id, domainName, serviceType, enabled) VALUES
 (1, 'local', 0, 1), (2, 'CORP', 2, 1), (3, 'tenant.example.com', 5, 1), (4, 'OLDCORP', 2, 0);

-- Groups: groupFlags bit 0x1 enabled, bit 0x2 deleted; 7 belongs to a
-- disabled directory provider.
INSERT INTO UMGroups (id, groupFlags, allCapabilities, allAssociations, selfAssociation, name, description, origHCId, GUID, umdsProviderId, email, lastCredSetTime) VALUES
 (1, 1, 1, 1, 0, 'master',           'Members have every right', 2, '5C2E7F00-4444-4000-8000-000000000001', 1, '', 0),
 (2, 1, 0, 0, 0, 'Report Viewers',   'May view reports',         2, '5C2E7F00-4444-4000-8000-000000000002', 1, 'reports@corp.example.net', 0),
 (3, 1, 0, 0, 0, 'Laptop Users',     'Owners of laptops',        2, '5C2E7F00-4444-4000-8000-000000000003', 1, '', 0),
 (4, 0, 0, 0, 0, 'Disabled Group',   'Switched off',             2, '5C2E7F00-4444-4000-8000-000000000004', 1, '', 0),
 (5, 3, 0, 0, 0, 'Deleted Group',    'Marked deleted',           2, '5C2E7F00-4444-4000-8000-000000000005', 1, '', 0),
 (6, 1, 0, 0, 0, 'Tenant Users',     'Users of the tenant',      2, '5C2E7F00-4444-4000-8000-000000000006', 3, '', 0),
 (7, 1, 0, 0, 0, 'Old Directory Group', 'Group of a retired directory', 2, '5C2E7F00-4444-4000-8000-000000000007', 4, '', 0);

INSERT INTO UMUserGroup (userId, groupId) VALUES
 (1, 1), (2, 2), (2, 4), (3, 2), (4, 2), (5, 2), (6, 3), (8, 6);

INSERT INTO UMDSgroups (id, name, email, enabled, umdsProviderId) VALUES
 (1, 'CORP\Backup Admins', 'backup-admins@corp.example.net', 1, 2),
 (2, 'CORP\Report Readers', '', 1, 2);
INSERT INTO UMDSGroupMaps (umDSgroupId, umgroupId) VALUES (1, 1), (2, 2);
INSERT INTO UMDSUserGroup (userId, groupId, flag, umdsUserGroupId) VALUES (7, 2, 0, 1);

INSERT INTO NTnotificationUsers (NTNotificationID, userId, escalationLevel) VALUES
 (11, 2, 1), (11, 3, 1), (11, 1, 2), (12, 6, 1);
INSERT INTO NTnotificationGroups (NTNotificationID, groupId, escalationLevel) VALUES
 (11, 2, 1), (11, 1, 2), (12, 3, 1);

INSERT INTO RA2Container (containerId, userId, name) VALUES (21, 3, 'Contract review'), (22, 2, 'Audit 2025');
INSERT INTO UMUserandGroupEntityAssociation (userId, objectId, entityType) VALUES
 (3, 21, 9501), (2, 21, 9501), (6, 21, 9502), (2, 22, 9501);

-- Security associations.  Group 1 (master) holds every client and media
-- agent; mlee sees the file server and the laptop group; atorres sees her
-- laptop; the Report Viewers group sees the SQL server and media agent ma02;
-- its member CORP\duser (7) also holds the client group Data Movers (the
-- media agents ma01 and ma02), so that he sees ma01 as a media agent through
-- the client rule alone.
INSERT INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, capabilities) VALUES
 (1, 0, 1, 1, 0,  4294967295),
 (2, 0, 1, 3, 0,  4294967295),
 (3, 3, 0, 1, 3,  3),
 (4, 3, 0, 28, 2, 1),
 (5, 6, 0, 1, 10, 7),
 (6, 0, 2, 1, 4,  1),
 (7, 0, 2, 3, 9,  1),
 (8, 3, 0, 7, 4,  1),
 (9, 4, 0, 1, 5,  1),
 (10, 0, 4, 1, 13, 1),
 (11, 7, 0, 28, 4, 1);

-- Event messages, and an event of no job (a job id is kept as two 32-bit
-- halves, jobId_h and jobId_l; 0 names no job): an event of a job names a
-- job of the history.
INSERT INTO EvLocaleMsg (messageId, localeId, msgText) VALUES
 (318767861, 1033, 'Job started on client [%1] for subclient [%2].'),
 (318767861, 1031, 'Auftrag auf Client [%1] für Subclient [%2] gestartet.'),
 (318767862, 1033, 'Failed to connect to media agent [%1]. Network timeout after %2 seconds.'),
 (318767863, 1033, 'Job completed. [%1] files were backed up.'),
 (318767864, 1033, 'Library [%1] is offline.');

INSERT INTO evMsg (id, timeSource, timeServer, severity, type, paramNum, messageId, jobId_h, jobId_l, clientID, hiveCellID, userID, subsystemID, client, hiveCell, userName, subsystem, msgEnglish, repeatCount, lastOccurrence, nextPost, mediaId, driveId, libraryId, maClientId, entityId, entityType) VALUES
 (105, (SELECT t - 683600 FROM RptDemoClock), (SELECT t - 683599 FROM RptDemoClock), 4, 1, 1, 318767864, 0, 0, 8, 2, 0, 31, 'ma01', 'mgmtsrv01', '', 'MediaManager', 'Library [TapeLib01] is offline.', 0, 0, 0, 0, 0, 1, 8, 0, 0);

INSERT INTO EvMsgParam (evMsgId, hiveCellId, paramIdx, value) VALUES
 (105, 2, 1, 'TapeLib01');

-- Libraries (their default media types: MMMediaType of
-- 209_media_inventory.sql).
INSERT INTO MMLibrary (LibraryId, LibraryName, AliasName, LibraryEnabled, LibraryTypeId, BarCodeReaderPresent, LibraryInstallTime, LibraryVendor, LibraryModel, FirmwareRevision, SerialNumber, DriveCount, DefaultMediaTypeId, LastFullInventoryTime, origHCId, origLibraryId, Descript, LibSvrConfig) VALUES
 (1, 'TapeLib01',   'Tape Library 01',       1, 3, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 'TAPECO',  'TL-2000',     '5.10', 'TL2K-0001', 4, 8001, (SELECT t - 713600 FROM RptDemoClock), 2, 0, 'LTO-8 library in rack 4', NULL),
 (2, 'DiskLib01',   'Disk Library 01',       1, 2, 0, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 'DISKCO',  'Mount Paths', '',     'DL-0001',   0, 10001, 0,          2, 0, 'Primary disk target', '<cfg/>'),
 (3, 'CloudLib01',  'Cloud Library 01',      1, 6, 0, (SELECT t - 60 * 86400 - 43200 FROM RptDemoClock), 'CLOUD',   'Object Store','',     'CL-0001',   0, 10001, 0,          2, 0, NULL, NULL),
 (4, 'RemoteLib01', 'Remote Tape Library',   1, 3, 1, (SELECT t - 60 * 86400 - 43200 FROM RptDemoClock), 'TAPECO',  'TL-4000',     '6.01', 'TL4K-0042', 8, 8002, (SELECT t - 1713600 FROM RptDemoClock), 5, 7, 'Library of the remote domain', NULL);

-- Storage policies (flags bit 0x40: hidden) and their copies.
INSERT INTO archGroup (id, defaultCopy, name, description, maxStreams, type, incrSP, origHChiveCellID, origHCarchGroupId, flags, mediaPassword, TimeZoneType, TimeZone, logSP) VALUES
 (9, 1, 'Server Plan',          'Daily server backups',       50, 1, 0, 2, 0, 0,  'enc:mp0001', 0, '', 0),
 (2, 3, 'File Archive',         'Long-term file archive',     20, 1, 0, 2, 0, 0,  '',           0, '', 0),
 (3, 5, 'Database Plan',        'Database and log backups',   30, 1, 0, 2, 0, 0,  'enc:mp0003', 0, '', 1),
 (4, 7, 'Laptop Plan',          'End-user devices',           10, 2, 0, 2, 0, 0,  '',           0, '', 0),
 (5, 0, 'Orphan Policy',        'No default copy',            10, 1, 0, 2, 0, 0,  '',           0, '', 0),
 (6, 8, 'Remote Branch Plan',   'Policy of the remote domain', 10, 1, 0, 5, 3, 0, '',           0, '', 0),
 (7, 9, 'Hidden System Policy', 'Internal use',                5, 1, 0, 2, 0, 64, '',           0, '', 0),
 (8, 10,'Index Backup',         'Index backups',               5, 4, 0, 2, 0, 0,  '',           0, '', 0);

INSERT INTO archGroupCopy (id, archGroupId, copy, name, flags, isActive, type, startTime, origHChiveCellID, origHCarchCopyId, sourceCopyId, description, dedupeFlags, extendedFlags, endTime) VALUES
 (1,  9, 1, 'Primary',         128,    1, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 2, 0, 0, 'Disk copy', 1, 0, 0),
 (2,  9, 2, 'Offsite Tape',    256,    1, 2, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 2, 0, 1, 'Weekly tape copy', 0, 0, 0),
 (3,  2, 1, 'Primary',         0,      1, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 2, 0, 0, NULL, 0, 0, 0),
 (4,  2, 2, 'Cloud Silo',      524288, 1, 2, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 2, 0, 3, 'Silo copy to the cloud', 0, 0, 0),
 (5,  3, 1, 'Primary',         128,    1, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 2, 0, 0, NULL, 1, 0, 0),
 (6,  3, 2, 'Snap',            0,      1, 5, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 2, 0, 0, 'Snapshot copy', 0, 0, 0),
 (7,  4, 1, 'Primary',         0,      1, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 2, 0, 0, NULL, 1, 8, 0),
 (8,  6, 1, 'Primary',         0,      1, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 5, 4, 0, 'Copy of the remote domain', 0, 0, 0),
 (9,  7, 1, 'Primary',         0,      1, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 2, 0, 0, NULL, 0, 0, 0),
 (10, 8, 1, 'Primary',         0,      1, 1, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 2, 0, 0, NULL, 0, 0, 0),
 (11, 4, 2, 'Laptop Secondary',0,      1, 2, (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), 3, 0, 7, NULL, 0, 0, 0);
