-- Administrative job history, client cells: the client rows of the
-- software-update jobs of seed 295 (33077241 three clients, 33077242 none,
-- 33077711 two, 33077831 one, 33080041 two, one of them with a status the
-- catalogue does not list).
INSERT INTO JMMorvaneUpdateStatus (jobId, hiveCellId, clientId, clientName, status, category, ostype,
  discoverPhaseStatus, foreignHiveCellName, clientRegistry, installedUpdates, statusMessage, transferStatus) VALUES
 (33077241, 2, 3, 'fileserver01', 1, 1, 1, 0, '', NULL, 'SP12', '', 0),
 (33077241, 2, 6, 'web01 <dmz> & edge', 2, 3, 1, 0, '', NULL, NULL, 'Reboot pending', 0),
 (33077241, 2, 8, 'ma01', 5, 2, 1, 0, '', NULL, NULL, 'Skipped', 0),
 (33077711, 2, 3, 'fileserver01', 1, 1, 1, 0, '', NULL, NULL, '', 0),
 (33077711, 2, 6, 'web01 <dmz> & edge', 2, 1, 1, 0, '', NULL, NULL, '', 0),
 (33077831, 2, 8, 'ma01', 1, 4, 1, 0, '', NULL, NULL, '', 0),
 (33080041, 2, 3, 'fileserver01', 1, 0, 1, 0, '', NULL, NULL, '', 0),
 (33080041, 2, 6, 'web01 <dmz> & edge', 99999, 0, 1, 0, '', NULL, NULL, '', 0);

-- Client statuses of the log-monitoring job 33080151: two known, one with a
-- status and a reason the section has no text for (written as numbers), one
-- with reason 5002.
INSERT INTO RptAhLmClientStatus (jobId, clientName, status, reason, lineMatches) VALUES
 (33080151, 'fileserver01', 1, 1, 12),
 (33080151, 'web01 <dmz> & edge', 3, 5002, 0),
 (33080151, 'ma01', 9, 77, 3),
 (33080151, 'db01', 7, 24, 1);
