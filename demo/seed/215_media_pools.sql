-- The storage-manager login of control host 1 (dfm01).  The demo holds no
-- password: the key is the installation's own, so a password is stored on
-- the installation that uses it (demo/README.md says how).
INSERT INTO RptMdDfmLogin (controlHostId, serverName, userName, password) VALUES
 (1, 'dfm01.corp.example.net', 'rptreader', '');

-- Copies 1 and 2 of Server Plan on control host 1.
INSERT INTO RptMdPoolRelation (copyId, controlHostId, extRelationId, nodeId) VALUES
 (1, 1, 501, 1),
 (2, 1, 502, 2);

-- The management server is client 2; control host 1 has no array
-- controller of its own.
INSERT INTO RptMdHiveServ (clientId) VALUES (2);
