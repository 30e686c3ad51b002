-- Management server, software and update facts of the configuration
-- summary (schema/211_config_summary_server.sql).

-- Releases below 15 name themselves with one "." ("10.0"); later ones with
-- two ("11.0.0", 010_config.sql).  No client is of release 11 or 13.
INSERT INTO simAllTavolyRel (id, name) VALUES (11, '10.0'), (13, '10.5');

-- Install history of the management server (client 2, platform type 1):
-- release 11 with build 80, release 13 without a build, release 16 with
-- builds 7 and 5 (the smallest text wins), release 17 with a service-pack
-- build; rows that every reader leaves out: an uninstall, licence type 71,
-- and a client without platform type 1.
INSERT INTO LicUsageHistory (CId, ReleaseId, optype, appType, createTimeUTC, Build) VALUES
 (2, 11, 'Install',   1,  1577880000, '80'),
 (2, 13, 'Install',   1,  1609502400, NULL),
 (2, 16, 'Install',   1,  1672574400, '7'),
 (2, 16, 'Install',   33, 1672660800, '5'),
 (2, 17, 'Install',   1,  1735732800, '1(SP5)'),
 (2, 17, 'Uninstall', 1,  1735819200, '0'),
 (2, 17, 'Install',   71, 1700000000, '0'),
 (3, 17, 'Install',   1,  1500000000, '0');

-- Current install records: clients of release 17 with their builds; 6 a
-- record still being installed, 7 one of another release, 8 one without a
-- build, 9 licence type 10; 5 has no operating-system id of its own (only
-- mode 0 lists it), 4 is 'Upgrade' (only mode 1 lists it).
INSERT INTO LicUsage (CId, ReleaseId, LicType, apptype, OpType, InstallFlag, SimOSID, Build) VALUES
 (2, 17, 1,  1002, 'Install', 0, 2, '1(SP5)'),
 (3, 17, 1,  33,   'Install', 0, 1, '1(SP5)'),
 (4, 17, 1,  81,   'Upgrade', 0, 2, '1(SP5)'),
 (5, 17, 1,  33,   'Install', 0, 0, '1(SP4)'),
 (6, 17, 1,  33,   'Install', 1, 3, '1(SP5)'),
 (7, 16, 1,  33,   'Install', 0, 3, '7'),
 (8, 17, 1,  33,   'Install', 0, 3, ''),
 (9, 17, 10, 33,   'Install', 0, 4, '1(SP5)');

-- The management server of domain 2; domain 3 has no server client, so no
-- row.  Activity control: all on with backups, data aging and auxiliary
-- copies enabled.
INSERT INTO RptCsServer (hivecellId, simOSRelease, simOSVersion, simOSType, buildId, ERUser, installDir,
                         isAllEnabled, isBkpEnabled, isRstEnabled, isPruneEnabled, isAuxCopyEnabled, isSchedEnabled,
                         isOnlineCIEnabled, isOfflineCIEnabled, DRPolicy, description) VALUES
 (2, '10.0.20348', 'Datacenter', 1, '1(SP5)', 'CORP\drbackup', 'C:\Program Files\Tavoly\Base',
  2, 2, 0, 2, 2, 0, 2, 0, 'DR Policy <weekly> & offsite',
  'Primary management server. Runbook: https://wiki.example.net/ops?page=mgmt&v=2 <see also> http://intranet.example.net/dr');

-- Client facts: the server, two file and database servers, the media
-- agents; mail01 with backups disabled; web02 deleted; ora%db a virtual
-- machine of fileserver01 (kind 1), fileserver01 the host of two (kind 2).
INSERT INTO RptCsClient (clientId, hwId, hwName, bkpEnabled, rstEnabled, agingEnabled, lastKnownOnlineTime, priority,
                         deleted, encryption, encKeyLen, restoreAccess, drtoolAccess, rsaPubKey, isVirtual, isVSDC,
                         isMiniSRM, installDir, buildId) VALUES
 (2,  1, 'x64', 2, 2, 2, (SELECT t FROM RptDemoClock) - 3600, 6, 0, 0, 0, 1, 1, '', 0, 0, 0, 'C:\Program Files\Tavoly\Base', '1(SP5)'),
 (3,  1, 'x64', 2, 2, 2, (SELECT t FROM RptDemoClock) - 3500, 5, 0, 2, 256, 1, 0, '', 2, 0, 0, 'C:\Program Files\Tavoly\Base', '1(SP5)'),
 (4,  1, 'x64', 2, 2, 2, (SELECT t FROM RptDemoClock) - 3400, 4, 0, 0, 0, 1, 0, '', 0, 1, 0, 'C:\Program Files\Tavoly\Base', '1(SP5)'),
 (5,  1, 'x64', 1, 2, 2, (SELECT t FROM RptDemoClock) - 3300, 5, 0, 0, 0, 1, 0, '', 0, 0, 0, 'C:\Program Files\Tavoly\Base', '1(SP4)'),
 (7,  2, 'x86_64', 2, 2, 2, 0,      5, 1, 0, 0, 0, 0, '', 0, 0, 0, '/opt/tavoly', '1(SP5)'),
 (8,  2, 'x86_64', 2, 2, 2, (SELECT t FROM RptDemoClock) - 3000, 3, 0, 0, 0, 0, 0, '', 0, 0, 1, '/opt/tavoly', '1(SP5)'),
 (9,  2, 'x86_64', 2, 2, 2, (SELECT t FROM RptDemoClock) - 2900, 3, 0, 0, 0, 0, 0, '', 0, 0, 0, '/opt/tavoly', '1(SP5)'),
 (12, 2, 'x86_64', 2, 2, 2, (SELECT t FROM RptDemoClock) - 2600, 5, 0, 0, 0, 0, 0, '', 1, 0, 0, '/opt/tavoly', '1(SP5)');

INSERT INTO RptCsPmVm (clientId, kind, relatedClientId) VALUES
 (12, 1, 3),
 (3, 2, 12), (3, 2, 13);

-- Instance accounts: SQL (81) with two instances, one on the local system
-- account; a file system agent (33) of mail01.
INSERT INTO RptCsUserAccount (clientId, appTypeId, instanceId, instanceName, userName) VALUES
 (4, 81, 1, 'MSSQLSERVER', 'CORP\sqlsvc'),
 (4, 81, 2, 'REPORTING',   'RPT_DATA_USE_LOCAL_SYSTEM_ACCOUNT'),
 (5, 33, 1, 'default',     'CORP\mailsvc');

-- Additional settings: one of the client group Servers, two of clients
-- (one without a value, one disabled with mark-up characters).
INSERT INTO RptCsRegistryKey (id, clientId, clientGroupId, keyName, type, relativePath, enabled, value) VALUES
 (1, 0, 1, 'nStreamsPerClient', 'INTEGER', 'iDataAgent', 1, '4'),
 (2, 3, 0, 'sTempFolder',       'STRING',  'FileSystemAgent', 1, NULL),
 (3, 4, 0, 'sExtraArgs <x>',    'STRING',  'SQL & Agents', 0, '-a "b" <c>');

-- Update caches: on ma01 (enabled, synchronising by itself, downloading)
-- and on ma02 (disabled, idle); a deleted one on web01.  fileserver01 and
-- mail01 take their updates from ma01, sqlprod01 from ma02.
INSERT INTO patchUpdateAgentInfo (clientId, isDeleted, isEnabled, autoSyncWithHS, cacheStatus, cachePath) VALUES
 (8, 0, 1, 1, 2, '/var/tavoly/UpdateCache'),
 (9, 0, 0, 0, 0, '/srv/updates'),
 (6, 1, 1, 0, 0, '/old/cache');

INSERT INTO RptCsUpdateCacheClient (cacheClientId, clientId) VALUES
 (8, 3), (8, 5), (9, 4);

-- Service packs, by the operating-system kind of each client's machine
-- (its x64 Windows: kind 2, "Windows (64-bit)"): fileserver01 on two
-- releases, its file system agent still on release 16 (11.0, service pack
-- 24, as the agents section's 11.0.80 says) while its base services and its
-- 32-bit Cloud Apps package (on kind 1, "Windows") are on release 17 (11.1,
-- service pack 5, the client's 11.1.0.1(SP5)); a package is on one release
-- of its client, of an agent the client has; sqlprod01 one row without an
-- update text; sqlprod01 and the management server on kind 2.
INSERT INTO RptCsServicePack (clientId, releaseId, osType, appTypeId, package, sp, patch) VALUES
 (3, 16, 2,  33, 'File System Core', 'SP24', '24.12, 24.15'),
 (3, 17, 2,  0,  'Base Services',    'SP5',  '5.1, 5.3'),
 (3, 17, 1,  107, 'Cloud Apps',      'SP5',  '5.2, 5.3'),
 (4, 17, 2,  81, 'SQL Server Agent', 'SP5',  NULL),
 (2, 17, 2,  0,  'Base Services',    'SP5',  '5.1, 5.2, 5.3');

-- Baseline of the management server: one agent type behind by a service
-- pack and updates (status 8), one up to date (status 0), one with updates
-- missing only.
INSERT INTO RptCsBaseline (clientId, appTypeId, status, deltaSP, deltaUpdate) VALUES
 (2, 1,  8, 'SP6', '6.1, 6.2'),
 (2, 33, 0, NULL,  NULL),
 (2, 81, 2, NULL,  '5.4');

-- Operation windows: two intervals of the management server's rule 1 (all
-- days), one rule of a client agent and one of the group Servers.
INSERT INTO APP_OpWindowRule (id, clientId, appTypeId, opType, daysOfWeek, startTime, endTime, enable, description,
                              utilization, clientGroupId, instanceId, backupsetId, subclientId, startDate, endDate,
                              schedulePolicyId, weekOfTheMonth, doNotSubmitJob) VALUES
 (1, 0, 1000, 3,  127, 28800, 43200, 1, 'Business hours <no jobs>', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (1, 0, 1000, 3,  127, 46800, 64800, 1, 'Business hours <no jobs>', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (2, 4, 81,   12, 65,  0,     21600, 1, 'SQL maintenance',          0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (3, 0, 0,    4,  62,  3600,  7200,  1, 'Servers: no aging at night', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0);

-- Job priorities of agent types; 0 the default.
INSERT INTO RptCsAppPriority (appTypeId, priority) VALUES (0, 6), (33, 5), (81, 4);

-- Audit trail retention, in days.
INSERT INTO RptCsRetention (kind, days) VALUES (1, 365);

-- Operating system of the management server as its client properties give
-- it (the inventory: name, version, platform).
INSERT INTO APP_ClientProp (id, componentNameId, attrName, attrType, attrVal, created, modified) VALUES
 (21101, 2, 'OS Name',     2, 'Windows Server 2022 Datacenter', (SELECT t - 713600 FROM RptDemoClock), 0),
 (21102, 2, 'OS Version',  2, '10.0.20348',                     (SELECT t - 713600 FROM RptDemoClock), 0),
 (21103, 2, 'OS Platform', 2, 'x64',                            (SELECT t - 713600 FROM RptDemoClock), 0),
 (21104, 8, 'OS Name',     2, 'Debian GNU/Linux',               (SELECT t - 713600 FROM RptDemoClock), 0),
 (21105, 8, 'OS Version',  2, '12',                             (SELECT t - 713600 FROM RptDemoClock), 0),
 (21106, 8, 'OS Platform', 2, 'x86_64',                         (SELECT t - 713600 FROM RptDemoClock), 0);

-- Global parameters of the general block (the report's table of names).
INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES
 (21101, 'AlertSendersAddress',       'reports@corp.example.net', (SELECT t - 713600 FROM RptDemoClock), 0),
 (21102, 'MaxEventsToKeep',           '500000',                   (SELECT t - 713600 FROM RptDemoClock), 0),
 (21103, 'JobNetworkRetryPeriod',     '119',                      (SELECT t - 713600 FROM RptDemoClock), 0),
 (21104, 'JobAliveCheckInterval',     '1800',                     (SELECT t - 713600 FROM RptDemoClock), 0),
 (21105, 'JobPriorityPrecedence',     '1',                        (SELECT t - 713600 FROM RptDemoClock), 0),
 (21106, 'DRNumberOfFullBackups',     '5',                        (SELECT t - 713600 FROM RptDemoClock), 0),
 (21107, 'DRDumpLocation',            'D:\DR\Dumps',              (SELECT t - 713600 FROM RptDemoClock), 0),
 (21108, 'RestoreInterruptsOtherJobs','1',                        (SELECT t - 713600 FROM RptDemoClock), 0),
 (21109, 'BackupInterruptsBackup',    '0',                        (SELECT t - 713600 FROM RptDemoClock), 0),
 (21110, 'OtherJobsInterruptAuxCopy', '1',                        (SELECT t - 713600 FROM RptDemoClock), 0);

-- Tasks of the management-server and software-update sections: 77314
-- (7731 HTML with options 2, 3, 5, 9 and 18: service packs, the general
-- block with its detail blocks, the embedded schedule table, the data
-- interface pairs, the update caches) and 77315 (the same comma-separated).
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77314, 'Configuration summary management server (HTML)', 7731, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7731" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><configSummaryOptions flag2="1" flag3="1" flag5="1" flag9="1" flag18="1"/></reportOption></reportJobOption><commonOption description="Management server and software updates"/></TMMsg_JobOption>', 0),
 (77315, 'Configuration summary management server (CSV)', 7731, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7731" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><configSummaryOptions flag2="1" flag3="1" flag5="1" flag9="1" flag18="1"/></reportOption></reportJobOption><commonOption description="Management server and software updates, comma-separated"/></TMMsg_JobOption>', 0);
