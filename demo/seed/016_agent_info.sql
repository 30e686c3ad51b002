-- What the default number of backup streams reads about clients and
-- instances (YVAgentInfo.h): web01 (6) runs version 11 SP22, web02 (7) is a
-- NAS client; instance 2 (MSSQLSERVER) is of cluster type 15 and instance 3
-- (ORCL) of cloud-apps instance type 33.  Every other client's version is
-- the name of its release ("11.1.0").
INSERT INTO APP_ClientProp (id, componentNameId, attrName, attrType, attrVal, created, modified) VALUES
 (1601, 6, 'Version Info', 0, '11 SP22', (SELECT t - 713600 FROM RptDemoClock), 0),
 (1602, 7, 'NAS Client', 0, '1', (SELECT t - 713600 FROM RptDemoClock), 0);

INSERT INTO APP_InstanceProp (id, componentNameId, attrName, attrType, attrVal, created, modified) VALUES
 (1, 2, 'Cluster Type', 0, '15', (SELECT t - 713600 FROM RptDemoClock), 0),
 (2, 3, 'Cloud Apps Instance Type', 0, '33', (SELECT t - 713600 FROM RptDemoClock), 0);
