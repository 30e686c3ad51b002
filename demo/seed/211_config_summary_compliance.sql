-- Alerts and compliance sections of the configuration summary (tasks
-- 77316/77317 with options 19-22; the alerts belong to the management
-- server's block).  Alerts 11 and 12 have the recipients of
-- 010_config.sql (NTnotificationUsers, NTnotificationGroups).

INSERT INTO RptCsAlert (id, name, creatorId, category, type, notifType, reportingOptions, delaySeconds, persistSeconds, status, entities) VALUES
 (11, 'Backup job failed', 1, 'Job Management', 'Data Protection', 17, 2, 0, 5430, 0,
  '<YVGui_HiveCellTreeNode><entityList entityType="3" clientName="fileserver01"/><entityList entityType="7" clientName="fileserver01" appName="File System" instanceName="DefaultInstanceName" backupsetName="defaultBackupSet" subclientName="temp"><flags exclude="1"/></entityList></YVGui_HiveCellTreeNode>'),
 (12, 'Disk space low', 2, 'Configuration', 'Libraries', 5, 8, 900, 0, 1,
  '<YVGui_HiveCellTreeNode><entityList entityType="2"/></YVGui_HiveCellTreeNode>'),
 (13, 'Retired check', 1, 'Configuration', 'Clients', 1, 0, 0, 0, 2, NULL),
 (14, 'Nightly custom query', 1, 'Custom query', 'Query', 16, 1, 0, 0, 0, NULL),
 (15, 'Tape <import> & "export"', 1, 'Media Management', 'Media', 8192, 4, 0, 0, 0,
  '<YVGui_HiveCellTreeNode><entityList entityType="6" clientName="sqlprod01" appName="SQL Server" instanceName="MSSQLSERVER" backupsetName="nightly"><flags exclude="1"/></entityList></YVGui_HiveCellTreeNode>');

INSERT INTO RptCsAlertCriterion (alertId, seq, criterion, paramValue) VALUES
 (11, 1, 'Job failed', 0),
 (11, 2, 'Job ran longer than <hours> hours', 5),
 (12, 1, 'Free space below <percent> % (a < b)', 10),
 (12, 2, 'Mount path offline', 0),
 (12, 3, 'Library unreachable for <minutes> minutes', 30),
 (13, 1, 'Client offline', 0),
 (14, 1, 'Query returned <rows> rows', 1);

INSERT INTO RptCsAlertLevel (alertId, level, notifType, reportingOptions, delaySeconds, persistSeconds) VALUES
 (11, 2, 1, 8, 3600, 0);

INSERT INTO NTnotificationNonTavolyUsers (NTnotificationID, nonTavolyUserName, escalationLevel, recipientType) VALUES
 (11, 'oncall@corp.example.net', 1, 0),
 (11, 'it-manager@corp.example.net', 2, 0),
 (12, 'storage-team@corp.example.net', 1, 0);

-- Tags: a switched-off tag with mark-up in its text, and a tag whose id
-- holds quotes.
INSERT INTO RA2DocTags (id, TagID, containerGuid, TagValue, TagDesc, ownerUserId, CreatedBy, Attribute) VALUES
 (1, 'A1B2C3D4-0000-4000-8000-000000000001', '', 'Confidential', 'Restricted documents', 2, 'John Smith', 0),
 (2, 'A1B2C3D4-0000-4000-8000-000000000002', '', 'Contract <draft> & "final"', NULL, 3, 'Maria Lee', 1),
 (3, 'Q'' OR id = 1 OR ''a''=''b', '', 'Quoted tag', NULL, 1, 'Administrator', 0);

INSERT INTO RptCsComplianceObject (id, category, name, status, creator) VALUES
 (1, 'Retention rule', 'Mail seven years', 1, 'Administrator'),
 (2, 'Export set', 'Audit export', 0, 'John Smith');

-- Record centres; the passwords are placeholders that no report shows.
INSERT INTO RA2RecordCenter (id, url, recordName, userName, password, domain, type, description, xmlValue, status) VALUES
 (1, 'https://records.corp.example.net/sites/rc', 'Main records centre', 'svc-records', 'placeholder-rc-secret-1', 'CORP', 1, 'Primary <records> & archive', NULL, 0),
 (2, 'https://old.oldcorp.example.net/rc', 'Old records centre', 'olduser', 'placeholder-rc-secret-2', 'OLDCORP', 1, NULL, NULL, 9);

-- Policies: 1 with search, tagging (two known tags, an unknown one, the
-- one whose id holds quotes), legal hold and record-centre export (its restore part is
-- switched off); 2 with an owner GUID holding a quote, an unknown record
-- centre, a restore and its tagging switched on without tag options; 3 is
-- deleted; 4 has no part 0.
INSERT INTO SchedAdminComplianceXMLOptions (ComplianceId, status) VALUES (1, 0), (2, 0), (3, 1), (4, 0);

INSERT INTO SchedAdminComplianceOptions (id, dataType, complianceId, xmlValue, status) VALUES
 (1, 10, 1, '<RA2ContentIndexing_TagOption><tagOperations operation="1" tagId="A1B2C3D4-0000-4000-8000-000000000001"/><tagOperations operation="2" tagId="A1B2C3D4-0000-4000-8000-000000000002"/><tagOperations operation="1" tagId="A1B2C3D4-0000-4000-8000-0000000000FF"/><tagOperations operation="2" tagId="Q'' OR id = 1 OR ''a''=''b"/></RA2ContentIndexing_TagOption>', 0),
 (2, 0, 1, '<RA2ContentIndexing_Ambrel ownerGuid="6A0F1D5C-3333-4000-8000-000000000002" policyName="Legal review 2025"><actions legalHold="1" recordManagement="1" tagging="1" restoreToResultSet="0"/></RA2ContentIndexing_Ambrel>', 0),
 (3, 1, 1, '<RA2ContentIndexing_SearchRequestOption><searchRequest><searchCriteria searchText="contract AND 2025"/></searchRequest></RA2ContentIndexing_SearchRequestOption>', 0),
 (4, 6, 1, '<RA2ContentIndexing_LegalHoldOption><legalHold legalHoldName="Case 2025-17"/></RA2ContentIndexing_LegalHoldOption>', 0),
 (5, 8, 1, '<RA2ContentIndexing_MossAction><recordCenterExport libraryName="Contracts" recordCenterId="1"><routingRules name="Content type" value="Contract"/><routingRules name="Year" value="2025"/></recordCenterExport></RA2ContentIndexing_MossAction>', 0),
 (6, 9, 1, '<RA2ContentIndexing_RestoreToResultSetAction><resultSet resultSetName="Not shown"/></RA2ContentIndexing_RestoreToResultSetAction>', 0),
 (7, 0, 2, '<RA2ContentIndexing_Ambrel ownerGuid="x'' OR ''1''=''1" policyName="Mail &lt;sweep&gt;"><actions recordManagement="1" restoreToResultSet="1" tagging="1"/></RA2ContentIndexing_Ambrel>', 0),
 (8, 1, 2, '<RA2ContentIndexing_SearchRequestOption/>', 0),
 (9, 8, 2, '<RA2ContentIndexing_MossAction><recordCenterExport libraryName="Mail" recordCenterId="99"/></RA2ContentIndexing_MossAction>', 0),
 (10, 9, 2, '<RA2ContentIndexing_RestoreToResultSetAction><resultSet resultSetName="Sweep results"/></RA2ContentIndexing_RestoreToResultSetAction>', 0),
 (11, 0, 3, '<RA2ContentIndexing_Ambrel policyName="Deleted policy"/>', 0),
 (12, 1, 4, '<RA2ContentIndexing_SearchRequestOption><searchRequest><searchCriteria searchText="orphan"/></searchRequest></RA2ContentIndexing_SearchRequestOption>', 0),
 (13, 10, 4, '<RA2ContentIndexing_TagOption/>', 0);

INSERT INTO RptCsLegalHold (id, name, extRetention, attribute, defRetention, storagePolicyId) VALUES
 (1, 'Case 2025-17', -1, 0, 'INF', 2),
 (2, 'HR dispute', (SELECT t + 18 * 86400 + 43200 FROM RptDemoClock), 0, 'inf', 9),
 (3, 'Old matter', 0, 0, '365 days', 9);
