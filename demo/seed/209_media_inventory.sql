-- The media inventory: every medium of the demo domain, once, in the
-- platform's media table (MMMedia): its bar code, library, spare group (the
-- scratch pool, RptSpScratchPool.spId, that holds it; 0: assigned to a
-- copy), media type (MMMediaType), description and retained-until.  Every other table that names a
-- medium names it by this id and takes these facts from here
-- (999_0_media_inventory.sql): the media of the job history (RptJhMedia),
-- the media reports (RptMdMedium), the scratch pools' media
-- (RptSpScratchMedia); the drives (RptLbDriveState) and the NAS volumes
-- (RptMmVolume) name these ids.  A library's default media type
-- (MMLibrary.DefaultMediaTypeId) is the type of the media its scratch pools
-- hold: the tapes of TapeLib01 are LTO-8 but for the older LTO-6 tapes of
-- Offsite Tape, the tapes of RemoteLib01 LTO-7.  A medium's data and last write follow
-- from the job copies on it (999_media_volume_data.sql).
--   1-3     tapes of TapeLib01 (1) holding Offsite Tape's job copies
--   7       the tape of TapeLib01 holding Laptop Secondary's job copies
--   4, 5    the disk volumes of DiskLib01 (2) holding Server Plan's primary
--           job copies, one per mount path
--   8-11    the disk volumes of DiskLib01 holding the primary job copies of
--           File Archive (8), Database Plan (9) and Laptop Plan (10 and 11),
--           one per mount path
--   6       the cloud medium of CloudLib01 (3)
-- Disk and cloud media are disk volumes alike, of media type 10001 (the
-- reports tell a disk medium by that type: it has no container, and data
-- aging lists it among the disk media with its store, pending space and
-- pruning failures); their mount paths tell local from cloud.
--   101-107 older tapes (104 a new spare, 106 a spare with read errors,
--           both LTO-8; 105 in RemoteLib01, 4, of the remote domain)
--   108     a spare tape of RemoteLib01 relabelled with 103's bar code (an
--           LTO-7 tape, as the pool that holds it)
--   3501    the target of a tape-to-tape copy (admin request 3500012)
--   17401   a spare of Default Scratch in its slot
--   17402   the medium in the drive Tape1 (a spare taken out of Default
--           Scratch)
--   17403   a tape of RemoteLib01 in its slot 1
--   17404   a tape without bar code holding a NAS archive's chunk
--   17405-17411 the scratch pools' media (a cleaning tape and one without
--           bar code in Cleaning & <Spare>)
INSERT INTO MMMediaType (MediaTypeId, MediaTypeName) VALUES
 (8001, 'LTO-8'), (8002, 'LTO-7'), (8003, 'LTO-6'), (10001, 'Disk'), (11005, 'Cleaning Media');

INSERT INTO MMMedia (MediaId, UniqueId, BarCode, LibraryId, SpareGroupId, MediaTypeId, Descript, retentionExpireTime) VALUES
 (1,     'U-1',     'TP0001L6',  1, 0, 8003, 'Daily set A&B',       1800000000),
 (2,     'U-2',     'TP0002L6',  1, 0, 8003, NULL,                  1801000000),
 (3,     'U-3',     'TP0003L6',  1, 0, 8003, 'Monthly full',        -1),
 (4,     'U-4',     'DISK_V01',  2, 0, 10001, 'Mount path 1',        0),
 (5,     'U-5',     'DISK_V02',  2, 0, 10001, 'Mount path 2',        0),
 (6,     'U-6',     'CLOUD_C01', 3, 0, 10001, 'Object store bucket', 0),
 (7,     'U-7',     'TP0007L8',  1, 0, 8001, 'Laptop copies',       0),
 (8,     'U-8',     'DISK_V03',  2, 0, 10001, 'Mount path 5',        0),
 (9,     'U-9',     'DISK_V04',  2, 0, 10001, 'Mount path 6',        0),
 (10,    'U-10',    'DISK_V05',  2, 0, 10001, 'Mount path 7',        0),
 (11,    'U-11',    'DISK_V06',  2, 0, 10001, 'Mount path 8',        0),
 (101,   'U-101',   'TP0101L6',  1, 0, 8003, 'Three-part set',      1802000000),
 (102,   'U-102',   'TP0102L6',  1, 0, 8003, 'Vaulted weekly',      1804000000),
 (103,   'U-103',   'TP0103L6',  1, 0, 8003, NULL,                  1805000000),
 (104,   'U-104',   'SCR0104L8', 1, 1, 8001, 'New tape',            0),
 (105,   'U-105',   'RM0105L7',  4, 0, 8002, 'Remote vault set',    1806000000),
 (106,   'U-106',   'BAD0106L8', 1, 2, 8001, 'Read errors',         0),
 (107,   'U-107',   'TP0107L6',  1, 0, 8003, 'Heavily reused',      1807000000),
 (108,   'U-108',   'TP0103L6',  4, 4, 8002, 'Relabelled tape',     0),
 (3501,  'U-3501',  'TGT0001L8', 1, 0, 8001, NULL,                  0),
 (17401, 'U-17401', '000201L8',  1, 1, 8001, NULL,                  0),
 (17402, 'U-17402', '000202L8',  1, 1, 8001, NULL,                  0),
 (17403, 'U-17403', 'RM0007L7',  4, 0, 8002, NULL,                  0),
 (17404, 'U-17404', '',          1, 0, 8001, NULL,                  0),
 (17405, 'U-17405', '000301L8',  1, 1, 8001, NULL,                  0),
 (17406, 'U-17406', '000302L8',  1, 1, 8001, NULL,                  0),
 (17407, 'U-17407', '000303L8',  1, 1, 8001, NULL,                  0),
 (17408, 'U-17408', 'CLN001L8',  1, 2, 8001, 'Cleaning tape',       0),
 (17409, 'U-17409', '',          1, 2, 8001, NULL,                  0),
 (17410, 'U-17410', 'RM0101L7',  4, 4, 8002, NULL,                  0),
 (17411, 'U-17411', 'RM0102L7',  4, 4, 8002, NULL,                  0);
