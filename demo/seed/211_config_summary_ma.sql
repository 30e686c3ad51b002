-- The configuration summary's media agents with their index caches, and the
-- search engines of the domain (schema/211_config_summary_ma.sql).
--
-- Media agents: ma01 (8) and ma02 (9) of 010_config.sql; ma03 (230) offline
-- and virtual; ma-retired (231) deleted; ma-props (232) of release 16 whose
-- index cache is described by client properties; branch-fs01 (15) of the
-- remote domain 5.  ma02 is the catalogue server of ma01 and ma03.
INSERT INTO APP_Client (id, name, simOperatingSystemId, net_hostname, client_password, refTime, modified, hsHostName, clientDescription, jobResultDir, yvdPort, evmgrcPort, status, releaseId, origHCId, GUID, displayName) VALUES
 (230, 'ma03',       3, 'ma03.corp.example.net',       'enc:2300000230', (SELECT t - 61 * 86400 + 3000 FROM RptJhSeedTime), 0, 'mgmtsrv01', 'Media agent (virtual)', '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000230', 'Media Agent 03'),
 (231, 'ma-retired', 4, 'ma-retired.corp.example.net', 'enc:2310000231', (SELECT t - 61 * 86400 + 3100 FROM RptJhSeedTime), 0, 'mgmtsrv01', 'Retired media agent',   '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000231', 'Media Agent Retired'),
 (232, 'ma-props',   3, 'ma-props.corp.example.net',   'enc:2320000232', (SELECT t - 61 * 86400 + 3200 FROM RptJhSeedTime), 0, 'mgmtsrv01', 'Media agent of release 16', '/var/lib/yv/JobResults', 8400, 8401, 0, 16, 2, '0B6E2A10-1111-4000-8000-000000000232', 'Media Agent Props'),
 (233, 'search01',   3, 'search01.corp.example.net',   'enc:2330000233', (SELECT t - 61 * 86400 + 3300 FROM RptJhSeedTime), 0, 'mgmtsrv01', 'Index server of release 15', '/var/lib/yv/JobResults', 8400, 8401, 0, 15, 2, '0B6E2A10-1111-4000-8000-000000000233', 'Search Node 01');

INSERT INTO MMHost (ClientId, MmHostEnabled) VALUES (230, 1), (231, 0), (232, 1);

-- The machines' own facts (operating system and platform, installation
-- folder, build, deleted) are their clients': RptCsClient, with the
-- release of APP_Client.  Those of ma01, ma02 and the other clients are in
-- 211_config_summary_server.sql; the media agents' columns that repeat them
-- are derived from these rows in 212_machine_facts.sql.
INSERT INTO RptCsClient (clientId, hwId, hwName, deleted, installDir, buildId) VALUES
 (15,  1, 'x64',    0, 'D:\YV',       '1(SP5)'),
 (230, 2, 'x86_64', 0, '/opt/tavoly', '1(SP5)'),
 (231, 2, 'x86_64', 1, '/opt/tavoly', ''),
 (232, 2, 'x86_64', 0, '/opt/tavoly', '1(SP5)');

-- A media agent's user groups are the groups given rights on it
-- (UMSecurityAssociations), named in 999_entity_user_groups.sql.
INSERT INTO RptCsMediaAgent (clientId, mmHostId, softState, enabled, offlineReason, attribute, isVirtual, description, catalogSvrClientId) VALUES
 (8,   1,   1, 1, 0, 0,    0, 'Tape media agent <rack 4> & "vault", see https://wiki.example.net/ma01', 9),
 (9,   2,   1, 1, 0, 16,   0, 'Disk media agent and catalogue server', 0),
 (230, 230, 0, 1, 2, 0,    1, '', 9),
 (231, 231, 1, 0, 5, 0,    0, 'Replaced by ma03', 0),
 (232, 232, 1, 1, 0, 0,    0, '', 0),
 (15,  0,   1, 1, 0, 0,    0, 'Media agent of the remote domain', 0);

-- Pools: 1 shared, 2 and 3 not; pool 3 leaves its aging days to the default.
INSERT INTO IdxPool (IdxPoolId, IsShared, AgeingNoOfDays, Enabled) VALUES
 (1, 1, 30, 1), (2, 0, 20, 1), (3, 0, NULL, 1);

-- Caches: 1 shared with three access paths (ma01, ma02, ma03); 2 served by
-- the catalogue server ma02 (access paths on ma02 and ma01); 3 offline (no
-- space) on ma03; 4 of type 2 and 0 never show.  2 is of type 1: its access
-- paths are the index folders of ma01 and ma02 that the index-cache content
-- shows, enabled, for the media agents keep their indexes there; ma03's
-- path on the offline cache 3 is the disabled one.
INSERT INTO IdxCache (IdxCacheId, IdxPoolId, Description, idxCacheType, SoftState, Enabled, OfflineReason, FreeDiskSpaceMB, TotalCapacityMB, DiskUsageMB, AgeingPercentDiskspace, CatalogServerClientId) VALUES
 (1, 1, 'IC-Shared',  0, 1, 1, 0, 51200, 102400, 40960, 80,   0),
 (2, 2, 'IC-Catalog', 1, 1, 1, 0, 20480, 40960,  0,     NULL, 9),
 (3, 3, 'IC-Offline', 0, 0, 0, 3, 0,     10240,  10240, 95,   0),
 (4, 3, 'IC-Type2',   2, 1, 1, 0, 100,   200,    100,   90,   0);

INSERT INTO IdxAccessPath (IdxAccessPathId, IdxCacheId, ClientId, Path, Username, Softstate, Enabled, OfflineReason, FreeDiskSpaceMB, TotalCapacityMB, DiskUsageMB, AgeingPercentDiskspace) VALUES
 (11, 1, 8,   '/ic/shared',          'svc_index', 1, 1, 0, 0,    0,    0,    NULL),
 (12, 1, 9,   '/ic/shared',          'svc_index', 1, 1, 0, 0,    0,    0,    NULL),
 (13, 1, 230, '/ic/shared',          'svc_index', 0, 1, 2, 0,    0,    0,    NULL),
 (21, 2, 9,   '/ic/catalog',         '',          1, 1, 0, 0,    0,    0,    NULL),
 (22, 2, 8,   '/ic/catalog-replica', '',          1, 1, 0, 8192, 16384, 4096, 70),
 (31, 3, 230, '/ic/offline',         '',          0, 0, 1, 0,    0,    0,    NULL),
 (41, 4, 8,   '/ic/type2',           '',          1, 1, 0, 0,    0,    0,    NULL);

-- ma-props: its index cache in client properties (release 16).
INSERT INTO APP_ClientProp (id, componentNameId, attrName, attrType, attrVal, created, modified) VALUES
 (23201, 232, 'Idx: configuration GUID', 2, '7F1C2D3E-0000-4000-8000-000000000232', (SELECT t - 710400 FROM RptDemoClock), 0),
 (23202, 232, 'Idx: cache enabled',      2, '1',       (SELECT t - 710400 FROM RptDemoClock), 0),
 (23203, 232, 'Idx: free disk size',     2, '30720',   (SELECT t - 710400 FROM RptDemoClock), 0),
 (23204, 232, 'Idx: total disk size',    2, '61440',   (SELECT t - 710400 FROM RptDemoClock), 0),
 (23205, 232, 'Idx: used disk size',     2, '12288',   (SELECT t - 710400 FROM RptDemoClock), 0),
 (23206, 232, 'Idx: cache path',         2, '/var/yv/IndexCache', (SELECT t - 710400 FROM RptDemoClock), 0);

-- Search engines: cloud 1 with three nodes (search01 233, web01, web02;
-- web02 has no core row), cloud 2 with one node and no core rows (the engine
-- gives no number of objects either), cloud 3 whose node list cannot be read.
INSERT INTO RptCsSearchCloud (cloudId, cloudName, status, indexType, isMultiNode, engineType, description, numberOfObjects, listFails) VALUES
 (1, 'SearchCloud-Main', 1, 1, 1, 1, 'Content search of the file servers', NULL, 0),
 (2, 'SearchCloud-Lab',  1, 1, 0, 0, 'Lab engine & <test>',                NULL, 0),
 (3, 'SearchCloud-Old',  0, 1, 0, 0, NULL,                                 42,   1);

INSERT INTO RptCsSearchCloudNode (cloudId, position, clientId) VALUES
 (1, 1, 233), (1, 2, 6), (1, 3, 7), (2, 1, 4);

-- Cloud 900 is of the other kind: its cores never count as a node's core.
INSERT INTO RA2cloud (CloudId, name) VALUES (900, 'analytics');

INSERT INTO RA2SearchServerCoreInfo (CoreId, CoreName, HiveCellId, CloudId, ClientId, CreateTime, SoftState, Enabled, Attributes, ServiceLink, CoreRoles, CollectionSize, FreeSpace, OccupiedSpace, Description, skippedItems, failedItems, numFiles, numEmails, status, CloudType, PortNo, NodeProps, modifiedTime, TotalSpace) VALUES
 (1, 'core-search01', 2, 1, 233, datetime((SELECT t - 61 * 86400 FROM RptJhSeedTime), 'unixepoch'), 1, 1, 0, 'http://search01:20000', 8,  1000, 0, 1572864,   NULL, 7, 3, 200, 50, 0, 1, 20000, NULL, 0, 0),
 (2, 'core-web01', 2, 1,   6, datetime((SELECT t - 61 * 86400 FROM RptJhSeedTime), 'unixepoch'), 1, 1, 0, 'http://web01:20000',        16, 500,  0, 536870912, NULL, 1, 1, 25,  0,  0, 1, 20000, NULL, 0, 0),
 (3, 'core-other', 2, 900, 7, datetime((SELECT t - 61 * 86400 FROM RptJhSeedTime), 'unixepoch'), 1, 1, 0, 'http://web02:20000',        8,  9,    0, 9,         NULL, 0, 0, 0,   0,  0, 1, 20000, NULL, 0, 0);

-- Engine settings of the nodes: JVM memory (1027, 1028; componentType 3) and
-- the configuration text (1025).  search01 is of release 15 and cloud 1 of
-- engine type 1, so its second <ramBufferSizeMB> and <mergeFactor> count.
INSERT INTO APP_ComponentProp (id, componentType, componentId, propertyTypeId, dataType, longVal, longlongVal, stringVal, created, modified) VALUES
 (1, 3, 233, 1027, 1, 4096, 0, NULL, (SELECT t - 713600 FROM RptDemoClock), 0),
 (2, 3, 233, 1028, 1, 1024, 0, NULL, (SELECT t - 713600 FROM RptDemoClock), 0),
 (3, 3, 233, 1025, 3, 0,    0, '<config><ramBufferSizeMB>64</ramBufferSizeMB><index><ramBufferSizeMB>256</ramBufferSizeMB><mergeFactor>10</mergeFactor></index><mergeFactor>20</mergeFactor><setting name="stellentTimeOut">600000</setting><setting name="singleStreamSizeLimit">75</setting><setting name="ifImgPreivewForPPT">false</setting></config>', (SELECT t - 713600 FROM RptDemoClock), 0),
 (4, 3, 6, 1027, 1, 3072, 0, NULL, (SELECT t - 713600 FROM RptDemoClock), (SELECT t - 1713600 FROM RptDemoClock)),
 (5, 3, 6, 1025, 3, 0,    0, '<config><mergeFactor></mergeFactor><setting name="stellentTimeOut">500</setting></config>', (SELECT t - 713600 FROM RptDemoClock), 0);

-- Task 77318: the configuration summary (HTML) with every media agent and
-- library, the index caches (option 24) and the search engines (option 17).
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77318, 'Configuration summary of media agents and search engines (HTML)', 7731, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7731" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><mediaAgentList><flags allMark="1"/></mediaAgentList><libraryList><flags allMark="1"/></libraryList><configSummaryOptions flag17="1" flag24="1"/></reportOption></reportJobOption><commonOption description="Media agents, libraries, index caches and search engines"/></TMMsg_JobOption>', 0);
