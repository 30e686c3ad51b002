-- Configuration summary (7731), the subclients under their agents: the
-- content and copy retention of the subclients of
-- 211_config_summary_clients.sql (fileserver01's default subclient with two
-- data paths, Projects with none, ora%db's Oracle subclient with one).
--
-- Content: the summary asks for a subclient's content at time 0 (its
-- content as configured now).  These entries answer only that question
-- (valid from 0 up to 1), so the content the job reports show at a job's
-- end stays as 207_jobhistory.sql has it.  The default subclient also uses
-- the domain's global filters (RptCsSubclient.useGlobalFilter '1').
INSERT INTO RptJhSubclientContent (subclientId, appTypeId, contentType, returnOrder, content, mountPoint, capacity,
  field1, field2, attrType, validFrom, validTo) VALUES
 (3, 33, 1, 0, 'D:\Shares\Finance', '', 0, '', '', 0, 0, 1),
 (3, 33, 1, 1, 'D:\Shares\<Team> & Co', '', 0, '', '', 0, 0, 1),
 (3, 33, 2, 2, '*.tmp', '', 0, '', '', 0, 0, 1),
 (4, 33, 1, 0, 'E:\Projects', '', 0, '', '', 0, 0, 1),
 (14, 22, 1, 0, '/u01/oradata/TESTDB', '', 0, '', '', 0, 0, 1);

-- Copy retention: the storage policies whose copies' rules the subclients
-- show (fileserver01's default subclient: policy 9 with its copies
-- "Primary" and "Offsite Tape"; the Oracle subclient: policy 3).  Projects
-- has none: its retention is not available.
INSERT INTO RptSubclientPolicy (subclientId, archGroupId) VALUES
 (3, 9),
 (14, 3);
