-- Configuration summary (7731), the virtual client of the client table:
-- the Hyper-V host hv-win01 (131, of seed/213_readiness.sql) is a virtual
-- client (RptCsClient.isVirtual 2, the host side of the machine relation)
-- whose machines are web01 (6) and the deleted web02 (7): its row in the
-- client table carries the virtual mark and a "Virtual Machines" row
-- listing both (RptGetPmVmByClientId with kind 2).  The seed already holds
-- the other client kinds the table distinguishes: the deleted client web02
-- (RptCsClient.deleted 1), the client of another domain branch-fs01 (15,
-- domain 5) and the virtual machine ora%db (12) of fileserver01 (3).
-- Tasks 77310 and 77319 show them.
INSERT INTO RptCsClient (clientId, hwId, hwName, bkpEnabled, rstEnabled, agingEnabled, lastKnownOnlineTime, priority,
                         deleted, encryption, encKeyLen, restoreAccess, drtoolAccess, rsaPubKey, isVirtual, isVSDC,
                         isMiniSRM, installDir, buildId) VALUES
 (131, 1, 'x64', 2, 2, 1, (SELECT t FROM RptDemoClock) - 2700, 5, 0, 0, 0, 1, 0, '', 2, 0, 0, 'C:\Program Files\Tavoly\Base', '1(SP5)');

INSERT INTO RptCsPmVm (clientId, kind, relatedClientId) VALUES
 (131, 2, 6), (131, 2, 7);
