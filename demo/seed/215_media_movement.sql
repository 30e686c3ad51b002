-- Movements of the demo media (see schema/215_media_movement.sql): media
-- 101 (three sides) and 102 leave library 1 for the vault by the weekly
-- policy; 103 is on its way back by a user's request; 1 goes out by a job
-- and waits for the tracking engine; 2 is due back, its movement failed.
INSERT INTO RptTmLocation (id, name) VALUES
 (1, 'TapeLib01 (library)'), (2, 'Iron Vault A'), (3, 'Iron Vault B'), (4, 'In transit');

INSERT INTO RptTmPolicy (id, name) VALUES (1, 'Weekly vaulting'), (2, 'Monthly archive');

INSERT INTO RptTmMovement (mediaId, actionId, actionType, policyId, jobId, jobType, userId, userName, sourceId,
  destinationId, currentId, dueBack, status, startTime, endTime, due) VALUES
 (101, 5001, 1, 1, 0,       0, 0, '',      1, 2, 4, 1767225600, 1, 1765000000, 0,          0),
 (102, 5002, 1, 1, 0,       0, 0, '',      1, 2, 2, -1,         4, 1764000000, 1764003600, 0),
 (103, 5003, 2, 0, 0,       0, 3, 'admin', 3, 1, 3, 0,          2, 0,          0,          0),
 (1,   5004, 1, 0, 3000002, 4, 0, '',      1, 3, 1, 1768435200, 0, 0,          0,          1),
 (2,   5005, 1, 2, 0,       0, 0, '',      1, 3, 1, 1766000000, 8, 1764500000, 1764503600, 0);
