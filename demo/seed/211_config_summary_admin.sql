-- Configuration summary (7731), the settings sections: tasks 77316 (HTML)
-- and 77317 (the same comma-separated) with options 1, 3, 11, 19-22 and 25-27
-- (schedules, compliance, registry keys, pre/post commands, data-loss
-- prevention).  The registry keys they show are those of
-- seed/211_config_summary_server.sql.
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77316, 'Configuration summary settings (HTML)', 7731, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7731" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><configSummaryOptions flag1="1" flag3="1" flag11="1" flag19="1" flag20="1" flag21="1" flag22="1" flag25="1" flag26="1" flag27="1"/></reportOption></reportJobOption><commonOption description="Settings of the domain"/></TMMsg_JobOption>', 0),
 (77317, 'Configuration summary settings (CSV)', 7731, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7731" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><configSummaryOptions flag1="1" flag3="1" flag11="1" flag19="1" flag20="1" flag21="1" flag22="1" flag25="1" flag26="1" flag27="1"/></reportOption></reportJobOption><commonOption description="Settings of the domain, comma-separated"/></TMMsg_JobOption>', 0);

-- Data-loss prevention: fileserver01 (lists with an empty item and
-- repeats), laptop_01 reported stolen (no filters), laptopx01 with a
-- content item holding mark-up characters.
INSERT INTO RptCsDlpClient (clientId, enableDLP, stolen, contents, filters) VALUES
 (3, 1, 0, '/srv/docs;/srv/archive;;/srv/docs', '*.tmp;;*.bak;*.tmp'),
 (10, 1, 1, 'C:\Users\sales;', NULL),
 (11, 1, 0, 'D:\Board <private> & "legal"', '*.lnk');
