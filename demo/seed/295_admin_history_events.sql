-- Events of two administrative jobs of the demo tasks, for the events row
-- that 77241 and 77751 show under each job (flag 0x4000): the software
-- update 33077242, which could not reach a client, and the auxiliary copy
-- 33077751, which started a new medium.  Their messages have no catalogue
-- text, so the event's own English text is shown.
INSERT INTO evMsg (id, timeSource, timeServer, severity, type, paramNum, messageId, jobId_h, jobId_l, clientID, hiveCellID, userID, subsystemID, client, hiveCell, userName, subsystem, msgEnglish, repeatCount, lastOccurrence, nextPost, mediaId, driveId, libraryId, maClientId, entityId, entityType) VALUES
 (29501, 1796561500, 1796561501, 6, 1, 0, 999999, 0, 33077242, 6, 2, 1, 12, 'web01', 'mgmtsrv01', 'admin', 'JobManager', 'Software update could not reach client [web01]; it stays at its installed level.', 0, 0, 0, 0, 0, 0, 0, 0, 0),
 (29502, 1792289600, 1792289601, 2, 1, 0, 999999, 0, 33077751, 8, 2, 1, 31, 'ma01', 'mgmtsrv01', 'admin', 'MediaManager', 'Auxiliary copy started new medium [TP0003L6].', 0, 0, 0, 0, 0, 0, 0, 0, 0);
