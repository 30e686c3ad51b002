-- RptGetMediaList(jobId): the media of the media information report.
--
-- Media: RptJhMedia with RptMdMedium (every medium the media reports know),
-- selected by the report job's selection in RptJobSelectionIds: storage
-- policies (kind 4) and copies (kind 5) select the media of a listed copy or
-- of every copy of a listed policy none of whose copies is listed (spare
-- media belong to no copy and are left out then); libraries (kind 6) select
-- the media of those libraries.  No row of a kind selects all.
--
-- Rights: the report job's user (RptJobSelection.userId) sees the media of
-- rpt_media_job_medium (of the libraries and storage policies it may see)
-- and, of the media agents of a library, the names of those it may see
-- (rpt_media_job_ma_names).  A job without a stored selection shows no
-- medium.
--
-- Rows, in this order:
-- 1. the opening summary row (o_type 2) over the whole selection;
-- 2. one summary row (o_type 1) per group when the flag word of
--    RptJobSelection groups (0x10000 library, 0x40000 storage policy,
--    0x20000 location, 0x80000 container; the first bit set decides);
-- 3. the media rows (o_type 0), one per volume, the volumes of a medium
--    together (side order) and o_volNum their number on each; ordered by the
--    group key, then library, slot number (the number after the first blank
--    of the location) and bar code.
-- A library is named by its alias (MMLibrary.AliasName), as the selection
-- criteria name it.
--
-- Summary counts by status category, each 0 unless its flag bit is set:
--   column            bit         category
--   o_isMag           0x1         active (converted status 1 or 8)
--   o_mediaGroupId    0x2         full (2)
--   o_groupType       0x8000      appendable (7)
--   (see below)       0x4         spare (5), and media of other group kinds
--   o_statusReason    0x80        bad (3)
--   o_lastExportTime  0x100       deprecated (4)
--   o_magLastBkpT     0x800       retired (group kind 32)
--   o_magLastRstT     0x1000      read only (group kind 8)
--   o_spareGroupId    0x2000000   unknown (group kind -1 without status bits 0x1, 0x4)
--   o_mediaFlag       0x40000000  group kind 16
--   o_attributes      0x20000000  group kind 64
--   o_loc             all media of the row's selection or group
--   o_magBytesGB      the data of those media in GB
-- The spare count is carried as o_mediaStatus + o_volNum - o_magLastBkpT -
-- o_magLastRstT - o_mediaFlag - o_attributes (o_volNum 0).
DROP TABLE IF EXISTS temp.rml_sel;
CREATE TEMP TABLE rml_sel AS
SELECT coalesce((SELECT flags FROM RptJobSelection WHERE reportJobId = :jobId), 0) AS flags,
       EXISTS (SELECT 1 FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind IN (4, 5)) AS someCopies,
       EXISTS (SELECT 1 FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 6) AS someLibraries;

DROP TABLE IF EXISTS temp.rml_media;
CREATE TEMP TABLE rml_media AS
SELECT m.id AS mediaId, m.barcode, m.libraryId AS homeLibraryId, d.*,
       coalesce(l.isMag, 0) AS isMag, coalesce(l.totalSlots, 0) AS totalSlots, coalesce(mn.maNames, '') AS maNames,
       CASE WHEN d.locKind IN (1, 2) THEN m.libraryId ELSE 0 END AS libId,
       CASE WHEN d.locKind IN (1, 2) THEN coalesce(lib.AliasName, '') ELSE '' END AS library,
       CASE WHEN d.copyId > 0 THEN 0 ELSE coalesce(sg.groupType, -1) END AS groupType,
       coalesce(sg.name, '') AS spareGroup,
       coalesce(g.id, 0) AS policyId, coalesce(g.name, '') AS policy, coalesce(cp.name, '') AS copyName,
       CASE WHEN instr(d.location, ' ') > 0
            THEN CAST(substr(d.location, instr(d.location, ' ') + 1) AS INTEGER) ELSE 0 END AS slotNum,
       (SELECT count(*) FROM RptMdVolume v WHERE v.mediaId = m.id) AS volNum,
       coalesce((SELECT sum(v.dataBytes) FROM RptMdVolume v WHERE v.mediaId = m.id), 0) AS dataBytes,
       0 AS category
  FROM RptJhMedia m
  JOIN RptMdMedium d ON d.mediaId = m.id
  LEFT JOIN RptMdLibrary l ON l.libraryId = m.libraryId
  LEFT JOIN rpt_media_job_ma_names mn ON mn.reportJobId = :jobId AND mn.libraryId = m.libraryId
  LEFT JOIN MMLibrary lib ON lib.LibraryId = m.libraryId
  LEFT JOIN RptMdSpareGroup sg ON sg.id = d.spareGroupId
  LEFT JOIN archGroupCopy cp ON cp.id = d.copyId
  LEFT JOIN archGroup g ON g.id = cp.archGroupId, rml_sel s
 WHERE (s.someCopies = 0
        OR d.copyId IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 5)
        OR (cp.archGroupId IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 4)
            AND NOT EXISTS (SELECT 1 FROM RptJobSelectionIds x JOIN archGroupCopy o ON o.id = x.id
                             WHERE x.reportJobId = :jobId AND x.kind = 5 AND o.archGroupId = cp.archGroupId)))
   AND (s.someLibraries = 0
        OR m.libraryId IN (SELECT id FROM RptJobSelectionIds WHERE reportJobId = :jobId AND kind = 6))
   AND m.id IN (SELECT mediaId FROM rpt_media_job_medium WHERE reportJobId = :jobId);

-- Status category 1-11 (the column order above), 0 for none.
UPDATE rml_media SET category =
  CASE groupType
    WHEN 0 THEN
      CASE CASE mediaStatus WHEN 1 THEN 4 WHEN 2 THEN 3 WHEN 3 THEN 1 WHEN 4 THEN 7 WHEN 5 THEN 2 WHEN 6 THEN 5
                            ELSE mediaStatus END
        WHEN 1 THEN 1 WHEN 8 THEN 1 WHEN 2 THEN 2 WHEN 7 THEN 3 WHEN 5 THEN 4 WHEN 3 THEN 5 WHEN 4 THEN 6
        ELSE 0 END
    WHEN 32 THEN 7
    WHEN 8 THEN 8
    WHEN -1 THEN CASE WHEN (mediaStatus & 5) = 0 THEN 9 ELSE 0 END
    WHEN 16 THEN 10
    WHEN 64 THEN 11
    ELSE 4 END;

-- Group key of each medium by the flag word's grouping.
DROP TABLE IF EXISTS temp.rml_grouped;
CREATE TEMP TABLE rml_grouped AS
SELECT r.*,
       CASE WHEN s.flags & 65536 THEN 1 WHEN s.flags & 262144 THEN 2 WHEN s.flags & 131072 THEN 3
            WHEN s.flags & 524288 THEN 4 ELSE 0 END AS grouping,
       CASE WHEN s.flags & 65536 THEN printf('%010d', r.libId)
            WHEN s.flags & 262144 THEN printf('%010d', r.policyId)
            WHEN s.flags & 131072 THEN CASE WHEN r.locKind = 1 THEN printf('0|%010d', r.libId)
                                            ELSE '1|' || r.location END
            WHEN s.flags & 524288 THEN printf('%010d', r.containerId)
            ELSE '' END AS groupKey
  FROM rml_media r, rml_sel s;

DROP TABLE IF EXISTS temp.rml_counts;
CREATE TEMP TABLE rml_counts AS
SELECT o_type, groupKey, min(libId) AS libId, min(library) AS library, min(policyId) AS policyId,
       min(policy) AS policy, min(location) AS location, min(containerId) AS containerId,
       min(containerName) AS containerName,
       sum(category = 1) AS c1, sum(category = 2) AS c2, sum(category = 3) AS c3, sum(category = 4) AS c4,
       sum(category = 5) AS c5, sum(category = 6) AS c6, sum(category = 7) AS c7, sum(category = 8) AS c8,
       sum(category = 9) AS c9, sum(category = 10) AS c10, sum(category = 11) AS c11,
       count(*) AS total, sum(dataBytes) / 1073741824.0 AS dataGB
  FROM (SELECT 2 AS o_type, '' AS groupKey, g.* FROM rml_grouped g
        UNION ALL
        SELECT 1, g.groupKey, g.* FROM rml_grouped g WHERE g.grouping > 0)
 GROUP BY o_type, groupKey
UNION ALL
-- The opening row is there for an empty selection too (its total is 0).
SELECT 2, '', 0, '', 0, '', '', 0, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.0
 WHERE NOT EXISTS (SELECT 1 FROM rml_grouped);

DROP TABLE IF EXISTS temp.rml_out;
CREATE TEMP TABLE rml_out AS
SELECT 3 - c.o_type AS sk1, c.groupKey AS sk2, 0 AS sk3, 0 AS sk4, '' AS sk5, 0 AS sk6,
       c.o_type AS o_type, c.total AS o_loc,
       CASE WHEN s.flags & 1 THEN c.c1 ELSE 0 END AS o_isMag,
       CASE WHEN s.flags & 2 THEN c.c2 ELSE 0 END AS o_mediaGroupId,
       CASE WHEN s.flags & 32768 THEN c.c3 ELSE 0 END AS o_groupType,
       (CASE WHEN s.flags & 4 THEN c.c4 ELSE 0 END) + (CASE WHEN s.flags & 2048 THEN c.c7 ELSE 0 END)
         + (CASE WHEN s.flags & 4096 THEN c.c8 ELSE 0 END) + (CASE WHEN s.flags & 1073741824 THEN c.c10 ELSE 0 END)
         + (CASE WHEN s.flags & 536870912 THEN c.c11 ELSE 0 END) AS o_mediaStatus,
       CASE WHEN s.flags & 128 THEN c.c5 ELSE 0 END AS o_statusReason,
       CASE WHEN s.flags & 256 THEN c.c6 ELSE 0 END AS o_lastExportTime,
       0 AS o_volNum,
       CASE WHEN s.flags & 2048 THEN c.c7 ELSE 0 END AS o_magLastBkpT,
       CASE WHEN s.flags & 4096 THEN c.c8 ELSE 0 END AS o_magLastRstT,
       c.dataGB AS o_magBytesGB,
       CASE WHEN s.flags & 1073741824 THEN c.c10 ELSE 0 END AS o_mediaFlag,
       CASE WHEN s.flags & 536870912 THEN c.c11 ELSE 0 END AS o_attributes,
       c.libId AS o_libId, c.library AS o_library, c.policyId AS o_policyId, c.policy AS o_policy,
       c.location AS o_location, c.containerId AS o_containerId, c.containerName AS o_containerName,
       0 AS o_mediaId, CASE WHEN s.flags & 33554432 THEN c.c9 ELSE 0 END AS o_spareGroupId, '' AS o_spareGroup,
       '' AS o_barCode, '' AS o_copy, 0 AS o_UseWithinDaysInSec, 0 AS o_volumeId, 0 AS o_volumeFlags,
       0 AS o_lastBackupTime, 0 AS o_lastRestoreTime, 0 AS o_volumeFullReason, 0 AS o_volumeFullTime,
       0 AS o_volumeFullJobId, 0.0 AS o_physicalBytesGB, 0 AS o_volStatus, 0 AS o_isErasable,
       0 AS o_NumberOfRestores, 0 AS o_NumberOfBackups, 0 AS o_NumberOfMounts, 0 AS o_NumberOfSoftErrors,
       0 AS o_NumberOfHardErrors, 0 AS o_NumberOfReUses, 0 AS o_creationTime, 0 AS o_monthsUsed,
       0 AS o_monthsInUseThreshold, 0 AS o_reusesThreshold, 0 AS o_shortLenDurThreshold,
       0 AS o_softErrorThreshold, 0 AS o_hardErrorThreshold, 0 AS o_totalSlots, 0 AS o_isMediaWithError,
       0 AS o_retentionFlags, 0 AS o_retentionExpireTime, 0 AS o_isOutside, '' AS o_expLocation, 0 AS o_slotId,
       '' AS o_slotName, 0 AS o_lastWriteTime, 0 AS o_pinExpireTime, 0 AS o_isPartOfVtRecall, '' AS o_maNames,
       '' AS o_mediaType, 0 AS o_encrypted, NULL AS o_jobIDs, NULL AS o_description
  FROM rml_counts c, rml_sel s;

INSERT INTO rml_out
SELECT 3, g.groupKey, g.libId, g.slotNum, g.barcode, v.side,
       0, g.locKind, g.isMag, CASE WHEN g.copyId > 0 THEN g.copyId ELSE g.spareGroupId END, g.groupType,
       g.mediaStatus, g.statusReason, g.lastExportTime, g.volNum,
       CASE WHEN g.isMag = 1 THEN v.lastBackupTime ELSE 0 END, CASE WHEN g.isMag = 1 THEN v.lastRestoreTime ELSE 0 END,
       CASE WHEN g.isMag = 1 THEN v.dataBytes / 1073741824.0 ELSE 0.0 END,
       g.mediaFlag, g.attributes, g.libId, g.library, g.policyId, g.policy, g.location, g.containerId,
       g.containerName, g.mediaId, g.spareGroupId, g.spareGroup, g.barcode, g.copyName, g.useWithinDaysInSec,
       v.volumeId, v.volumeFlags, CASE WHEN g.isMag = 1 THEN 0 ELSE v.lastBackupTime END,
       CASE WHEN g.isMag = 1 THEN 0 ELSE v.lastRestoreTime END, v.volumeFullReason, v.volumeFullTime,
       v.volumeFullJobId, CASE WHEN g.isMag = 1 THEN 0.0 ELSE v.dataBytes / 1073741824.0 END, v.volStatus,
       g.isErasable, g.restores, g.backups, g.mounts, g.softErrors, g.hardErrors, g.reuses, g.creationTime,
       g.monthsUsed, g.monthsInUseThreshold, g.reusesThreshold, g.shortLenDurThreshold, g.softErrorThreshold,
       g.hardErrorThreshold, CASE WHEN g.locKind IN (1, 2) THEN g.totalSlots ELSE 0 END, g.isMediaWithError,
       g.retentionFlags, g.retentionExpireTime, g.isOutside, g.exportLocation, g.slotId, g.slotName,
       v.lastBackupTime, g.pinExpireTime, g.isPartOfVtRecall, g.maNames, g.mediaType, g.encrypted,
       (SELECT group_concat(jobId, ', ') FROM
          (SELECT DISTINCT jobId FROM RptJhJobMedia WHERE mediaId = g.mediaId ORDER BY jobId)),
       g.description
  FROM rml_grouped g JOIN RptMdVolume v ON v.mediaId = g.mediaId;

SELECT o_type, o_loc, o_isMag, o_mediaGroupId, o_groupType, o_mediaStatus, o_statusReason, o_lastExportTime,
       o_volNum, o_magLastBkpT, o_magLastRstT, o_magBytesGB, o_mediaFlag, o_attributes, o_libId, o_library,
       o_policyId, o_policy, o_location, o_containerId, o_containerName, o_mediaId, o_spareGroupId, o_spareGroup,
       o_barCode, o_copy, o_UseWithinDaysInSec, o_volumeId, o_volumeFlags, o_lastBackupTime, o_lastRestoreTime,
       o_volumeFullReason, o_volumeFullTime, o_volumeFullJobId, o_physicalBytesGB, o_volStatus, o_isErasable,
       o_NumberOfRestores, o_NumberOfBackups, o_NumberOfMounts, o_NumberOfSoftErrors, o_NumberOfHardErrors,
       o_NumberOfReUses, o_creationTime, o_monthsUsed, o_monthsInUseThreshold, o_reusesThreshold,
       o_shortLenDurThreshold, o_softErrorThreshold, o_hardErrorThreshold, o_totalSlots, o_isMediaWithError,
       o_retentionFlags, o_retentionExpireTime, o_isOutside, o_expLocation, o_slotId, o_slotName, o_lastWriteTime,
       o_pinExpireTime, o_isPartOfVtRecall, o_maNames, o_mediaType, o_encrypted, o_jobIDs, o_description
  FROM rml_out
 ORDER BY sk1, sk2, sk3, sk4, sk5, o_mediaId, sk6;
