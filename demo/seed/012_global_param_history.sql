-- Earlier values of global parameters (history rows: modified is the time
-- they were replaced).  Only the current row of a name (modified = 0)
-- counts; the alternate web server has no current row, so it is not
-- selected, whatever its history says.
INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES
 (101, 'IISServerSelected',        '1',                                        (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), (SELECT t - 1713600 FROM RptDemoClock)),
 (102, 'IISServerName',            'old-web.corp.example.net/legacy',          (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), (SELECT t - 1713600 FROM RptDemoClock)),
 (103, 'IISServerHttpProtocol',    '1',                                        (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), (SELECT t - 1713600 FROM RptDemoClock)),
 (104, 'IISServerPort',            '8081',                                     (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), (SELECT t - 1713600 FROM RptDemoClock)),
 (105, 'IISServerSSLPort',         '8443',                                     (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), (SELECT t - 1713600 FROM RptDemoClock)),
 (106, 'IISServerInstallLocation', 'C:\Old\Web',                               (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), (SELECT t - 1713600 FROM RptDemoClock)),
 (107, 'HivecellReportsUrl',       'http://old-mgmt.corp.example.net/Reports', (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock)),
 (108, 'IISPortNumber',            '8000',                                     (SELECT t - 61 * 86400 - 43200 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock));
