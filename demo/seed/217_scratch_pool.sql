-- Scratch pool report (7756): pools of the tape library 1 (a pool below its
-- low watermark, with a medium taken out: 000202L8, the medium that drive
-- Tape1 holds, RptLbDriveState of 217_library_media.sql; a spare group of type 32 whose
-- media are chosen by their mounts, one medium without bar code; an empty
-- pool) and of the remote library 4, with their media; the report's tasks.
-- (A pool's default media type is its library's, MMLibrary.DefaultMediaTypeId,
-- the type of every medium it holds: 999_0_media_inventory.sql.)
INSERT INTO RptSpScratchPool (spId, name, spareGroupType, libraryId, lowWatermark, highWatermark, attributes) VALUES
 (1, 'Default Scratch', 0, 1, 5, 20, 17),
 (2, 'Cleaning & <Spare>', 32, 1, 1, 0, 2),
 (3, 'Empty Pool', 0, 1, 0, 0, 4),
 (4, 'Remote Scratch', 0, 4, 4, 10, 1);

-- The pools' media are the media of the inventory whose spare group is the
-- pool (MMMedia.SpareGroupId, 209_media_inventory.sql), derived into
-- RptSpScratchMedia by 999_media_whereabouts.sql.

-- Tasks: 77561 HTML with the media of each pool (option bit 0x1000);
-- 77562 the short layout (template type 1) with media; 77563
-- comma-separated; 77564 the summary lines (format 3).
INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) VALUES
 (77561, 'Scratch pools and media (HTML)', 7756, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7756" userId="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><libraryList><flags allMark="1"/></libraryList></reportOption></reportJobOption><commonOption description="Scratch pools with their media"/></TMMsg_JobOption>', 0),
 (77562, 'Scratch pools, short layout', 7756, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7756" userId="1" reportTemplateType="1"><outputOptions format="1"/><locale localeId="0"/></commonOpt><libraryList><flags allMark="1"/></libraryList></reportOption></reportJobOption><commonOption description="Scratch pools in the short layout"/></TMMsg_JobOption>', 0),
 (77563, 'Scratch pools (CSV)', 7756, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7756" userId="1"><outputOptions format="2" delimiter=","/><locale localeId="0"/></commonOpt><libraryList><flags allMark="1"/></libraryList></reportOption></reportJobOption><commonOption description="Scratch pools, comma-separated"/></TMMsg_JobOption>', 0),
 (77564, 'Scratch pools (summary lines)', 7756, 1, 1, 2, '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType="7756" userId="1"><outputOptions format="3"/><locale localeId="0"/></commonOpt><libraryList><flags allMark="1"/></libraryList></reportOption></reportJobOption><commonOption description="Scratch pools as summary lines"/></TMMsg_JobOption>', 0);

INSERT INTO TM_TaskBitOptions (taskId, optionSet, bits) VALUES
 (77561, 3, 4096), (77562, 3, 4096), (77563, 3, 4096);
