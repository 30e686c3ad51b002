-- Rows of the report lookups: drives of the local and the remote domain,
-- laptops without owners, clients of releases 14 and 15, the
-- media recycled by a data-aging job, and client
-- group memberships.

-- Drives: 1 and 2 in the tape library of this domain, 3 in the library of
-- the remote domain (5, type 100), 4 from the sub-domain 3 (not another
-- management server's).
INSERT INTO MMDrive (DriveId, DriveName, AliasName, DriveEnabled, MasterPoolId, DriveVendor, DriveModel, SerialNumber, DriveNumber, SlotName, origHCId, origDriveId) VALUES
 (1, 'Tape0', 'LTO8 Drive 1', 1, 1, 'IBM', 'ULT3580-TD8', 'SN-TD8-0001', 1, 'Slot 1', 2, 0),
 (2, 'Tape1', 'LTO8 Drive 2', 1, 1, 'IBM', 'ULT3580-TD8', 'SN-TD8-0002', 2, 'Slot 2', 2, 0),
 (3, 'RemoteTape0', 'Remote LTO7 Drive', 1, 4, 'HPE', 'Ultrium 7-SCSI', 'SN-RM-0001', 1, 'Slot 12', 5, 7),
 (4, 'LabTape0', 'Lab Drive', 1, 1, 'IBM', 'ULT3580-TD6', 'SN-LAB-0001', 3, 'Slot 3', 3, 1);

-- Clients of the lookups: 20 a laptop of release 14 and 21 a laptop of
-- release 15, both without owners (the laptops 10 and 11 of the demo are
-- owned by atorres); 22 a server in no client group.
INSERT INTO APP_Client (id, name, simOperatingSystemId, net_hostname, client_password, refTime, modified, hsHostName, clientDescription, jobResultDir, yvdPort, evmgrcPort, status, releaseId, origHCId, GUID, displayName) VALUES
 (20, 'laptop-ann',    5, 'laptop-ann.corp.example.net',   'enc:2468ace013', (SELECT t - 61 * 86400 - 43200 + 2000 FROM RptDemoClock), 0, 'mgmtsrv01', 'Laptop of the design team', '/var/lib/yv/JobResults', 8400, 8401, 0, 14, 2, '0B6E2A10-1111-4000-8000-000000000020', 'Laptop Ann'),
 (21, 'laptop-spare',  5, 'laptop-spare.corp.example.net', 'enc:1357bdf024', (SELECT t - 61 * 86400 - 43200 + 2100 FROM RptDemoClock), 0, 'mgmtsrv01', 'Spare laptop',              '/var/lib/yv/JobResults', 8400, 8401, 0, 15, 2, '0B6E2A10-1111-4000-8000-000000000021', 'Laptop Spare'),
 (22, 'standalone01',  3, 'standalone01.corp.example.net', 'enc:0f1e2d3c4b', (SELECT t - 61 * 86400 - 43200 + 2200 FROM RptDemoClock), 0, 'mgmtsrv01', 'Server in no group',        '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, '0B6E2A10-1111-4000-8000-000000000022', 'Standalone 01');

-- Laptops (personal workstations): the property "Personal Workstation"
-- set to 1; the demo's laptops 10 and 11 and the two above.
INSERT INTO APP_ClientProp (id, componentNameId, attrName, attrType, attrVal, created, modified) VALUES
 (205, 10, 'Personal Workstation', 2, '1', (SELECT t - 712800 FROM RptDemoClock), 0),
 (206, 11, 'Personal Workstation', 2, '1', (SELECT t - 712700 FROM RptDemoClock), 0),
 (207, 20, 'Personal Workstation', 2, '1', (SELECT t - 711600 FROM RptDemoClock), 0),
 (208, 21, 'Personal Workstation', 2, '1', (SELECT t - 711500 FROM RptDemoClock), 0);

-- Media recycled by the data-aging job 1210; the data-aging job 1211
-- recycled none.
INSERT INTO DAMediaRecycledAlertInfo (jobId, hiveCellId, MediaId, BarCode) VALUES
 (1210, 2, 31, '000101L8'),
 (1210, 2, 32, '000102L8'),
 (1210, 2, 33, '000103L8');
