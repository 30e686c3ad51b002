-- Configuration summary and user capability report (7731, 7799).

-- Update caches: in 211_config_summary_server.

-- Firewall: the general settings and three lines (a client, a line
-- through a proxy, a line without a client).
INSERT INTO RptCsFirewallSettings (id, tunnelconnectionPort, foreceSSL, keepAliveSeconds, tunnelInitSeconds, lockDown, bindOpenPortsOnly, data_ports, allowed_tppms, isRoamingClient, extendedProp) VALUES
 (1, 8403, 1, 180, 30, 0, 1, '8600-8610', '', 0, NULL);
INSERT INTO RptCsFirewallLine (id, clientId, clientGroupId, restrictionType, connectionProtocol, routeType, viaProxyName) VALUES
 (1, 3, 0, 0, 1, 0, ''),
 (2, 15, 0, 1, 0, 2, 'dmz-proxy01'),
 (3, -1, 5, 1, -1, -1, '');

-- Data interface pairs: fileserver01 to ma01 (active), sqlprod01 from any
-- interface to ma02 (inactive).
INSERT INTO RptCsInterfacePair (id, srcClientId, srcInterface, destClientId, destInterface, isActive) VALUES
 (1, 3, '10.0.1.3', 8, '10.0.9.8', 1),
 (2, 4, 'N/A', 9, '10.0.9.9', 0);

-- Entity types of the security associations and the capability bits.
INSERT INTO RptCapEntityType (entityType, name) VALUES
 (1, 'Client'), (3, 'Media Agent'), (4, 'Library'), (5, 'Storage Policy'), (7, 'Backup Set'),
 (28, 'Client Group'), (2018, 'Domain'), (9649, 'Deduplication Store');
INSERT INTO RptCapCapability (bit, name) VALUES
 (1, 'View'), (2, 'Backup'), (4, 'Restore'), (8, 'Data Protection'), (16, 'Agent Management'),
 (32, 'Library Management'), (64, 'Report Management'), (128, 'Administration');

-- The user group "Help Desk, First Line" (no members, so it changes what nobody may
-- see): restore rights on three clients and view rights on the group
-- Servers, for the capability report's lists.
INSERT INTO UMGroups (id, groupFlags, allCapabilities, allAssociations, selfAssociation, name, description, origHCId, GUID, umdsProviderId, email, lastCredSetTime) VALUES
 (11, 1, 0, 0, 0, 'Help Desk, First Line', 'First-line support', 2, '5C2E7F00-4444-4000-8000-000000000011', 1, '', 0);
INSERT INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, capabilities) VALUES
 (2111, 0, 11, 1, 4, 5),
 (2112, 0, 11, 1, 5, 5),
 (2113, 0, 11, 1, 6, 5),
 (2114, 0, 11, 28, 1, 1);

-- Tasks: 77991 user capability (HTML), 77992 (comma-separated), 77993 for
-- mlee, who may not see the domain; 77311 configuration summary (HTML) with
-- every storage policy and the users section, 77312 the same comma-separated
-- (with [Reports] sTextReportDelimiter ";" a comma inside a value becomes
-- ";"), 77313 with no option set.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77991, 'User capabilities (HTML)', 7799, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7799" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Capabilities by user group and by user"/></TMMsg_JobOption>', 0),
 (77992, 'User capabilities (CSV)', 7799, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7799" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Capabilities, comma-separated"/></TMMsg_JobOption>', 0),
 (77993, 'User capabilities for a report reader', 7799, 1, 3, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7799" userId="3"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="Capabilities for a user who may not see the domain"/></TMMsg_JobOption>', 0),
 (77311, 'Configuration summary (HTML)', 7731, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7731" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><storagePolicyCopyList allStoragePolicies="1"/><configSummaryOptions flag6="1"/></reportOption></reportJobOption><commonOption description="Storage policies and users of the domain"/></TMMsg_JobOption>', 0),
 (77312, 'Configuration summary (CSV)', 7731, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7731" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><storagePolicyCopyList allStoragePolicies="1"/><configSummaryOptions flag6="1"/></reportOption></reportJobOption><commonOption description="Storage policies and users, comma-separated"/></TMMsg_JobOption>', 0),
 (77313, 'Configuration summary without options', 7731, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7731" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt></reportOption></reportJobOption><commonOption description="No section chosen"/></TMMsg_JobOption>', 0);
