-- Earlier values of global parameters (history rows: modified is the time
-- they were replaced).  Only the current row of a name (modified = 0)
-- counts; the alternate web server has no current row, so it is not
-- selected, whatever its history says.
INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES
 (101, 'IISServerSelected',        '1',                                        1760000000, 1764000000),
 (102, 'IISServerName',            'old-web.corp.example.net/legacy',          1760000000, 1764000000),
 (103, 'IISServerHttpProtocol',    '1',                                        1760000000, 1764000000),
 (104, 'IISServerPort',            '8081',                                     1760000000, 1764000000),
 (105, 'IISServerSSLPort',         '8443',                                     1760000000, 1764000000),
 (106, 'IISServerInstallLocation', 'C:\Old\Web',                               1760000000, 1764000000),
 (107, 'HivecellReportsUrl',       'http://old-mgmt.corp.example.net/Reports', 1760000000, 1765000000),
 (108, 'IISPortNumber',            '8000',                                     1760000000, 1765000000);
