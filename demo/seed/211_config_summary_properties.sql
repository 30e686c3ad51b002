-- Client properties of the configuration summary's client table: the key
-- pair of fileserver01 (client 3) as the platform stores it, so that its
-- properties show both key flags as 1; sqlprod01 (client 4) has no keys
-- and shows both flags as 0.  The key texts are placeholders, not keys: no
-- report or log line may ever hold them (the reports test for their
-- presence without reading them).
INSERT INTO APP_ClientProp (id, componentNameId, attrName, attrType, attrVal, created, modified) VALUES
 (21190, 3, 'RSA Public Key',     2, 'DEMO-PLACEHOLDER-PUBLIC-KEY-fileserver01-not-a-real-key-0000', (SELECT t - 713500 FROM RptDemoClock), 0),
 (21191, 3, 'RSA Private Key SF', 2, 'DEMO-PLACEHOLDER-PRIVATE-KEY-fileserver01-not-a-real-key-0000', (SELECT t - 713500 FROM RptDemoClock), 0),
 (21192, 4, 'Enable Content Indexing', 1, '0', (SELECT t - 713400 FROM RptDemoClock), 0);
