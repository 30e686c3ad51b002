-- daTSRptUpdateProcessedAppCopyList(flag, reserved): records the pairs of
-- the current batch ("#DA_AppCopyList") as processed (processed 2 in
-- "#ArchAppCopyToBeAged"; 1 is handed out to a batch that was not
-- recorded).  The fillers have marked them handed out already, so no later
-- batch takes them again.  One row: 0.
UPDATE "#ArchAppCopyToBeAged" SET processed = 2
 WHERE (AppId, CopyId) IN (SELECT AppId, CopyId FROM "#DA_AppCopyList");

SELECT 0;
