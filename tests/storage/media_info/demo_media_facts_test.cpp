// The demo database states each fact about media once: what the reports of
// media, libraries, drives, copies and data aging show of a medium follows
// from the same rows.  Each query counts the rows that break one rule; 0 is
// the only right answer.
#include <gtest/gtest.h>

#include <string>

#include "DemoInstallation.h"
#include "SqliteExec.h"

namespace {

std::string count(const std::string& query) { return scalarSqlite(demoTemplateDatabase(), query, "none"); }

}  // namespace

// A scratch medium the pool lists in a drive is the medium the drive holds.
TEST(DemoMediaFacts, ScratchMediumInADriveIsTheDrivesMedium) {
    EXPECT_EQ(count("SELECT count(*) FROM RptSpScratchMedia s "
                    " WHERE s.location LIKE 'Drive %' AND NOT EXISTS ("
                    "   SELECT 1 FROM MMDrive d JOIN RptLbDriveState x ON x.driveId = d.DriveId"
                    "     JOIN MMMedia m ON m.MediaId = x.mediaId"
                    "    WHERE 'Drive ' || d.DriveName = s.location AND m.BarCode = s.barCode)"),
              "0");
}

// A job of the history on a copy that holds its data has there the job
// history's size on media; transferred is the job's own on the primary
// copy and what the auxiliary copy moved, its size on media, elsewhere.
TEST(DemoMediaFacts, JobCopySizesAreTheJobHistorys) {
    EXPECT_EQ(count("SELECT count(*) FROM RptJcJobCopy c JOIN JMBkpStats b"
                    "    ON b.jobId = c.jobId AND b.hiveCellId = c.hiveCellId"
                    "  JOIN archGroupCopy k ON k.id = c.copyId JOIN archGroup g ON g.id = k.archGroupId"
                    " WHERE c.dataState = 100 AND (c.sizeOnMedia <> b.totalBackupSize"
                    "    OR c.transferred <> CASE WHEN g.defaultCopy = c.copyId THEN b.nwTransBytes"
                    "                             ELSE b.totalBackupSize END)"),
              "0");
}

// The data of a medium that holds job copies is the sum of their sizes on
// media, its last write the latest of their writes (a copy's copy time,
// else the job's end) and of the auxiliary copy jobs that name it among the
// media they used (33077751 on TP0001L6-TP0003L6, long before their last
// writes), and a disk mount path holds its medium's data.
TEST(DemoMediaFacts, MediaHoldTheirJobCopies) {
    const std::string written =
        "(SELECT jm.mediaId, sum(c.sizeOnMedia) AS bytes, sum(b.totalUncompBytes) AS appBytes,"
        "        max(CASE WHEN c.copyTime > 0 THEN c.copyTime ELSE b.servEndDate END) AS lastWrite"
        "   FROM (SELECT DISTINCT jobId, hiveCellId, copyId, mediaId FROM RptJhJobMedia) jm"
        "   JOIN RptJcJobCopy c ON c.jobId = jm.jobId AND c.hiveCellId = jm.hiveCellId AND c.copyId = jm.copyId"
        "   JOIN JMBkpStats b ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId"
        "  GROUP BY jm.mediaId) w";
    EXPECT_NE(count("SELECT count(*) FROM " + written), "0");
    EXPECT_EQ(count("SELECT count(*) FROM " + written +
                    " JOIN RptMdVolume v ON v.mediaId = w.mediaId AND v.side = 1"
                    " WHERE v.dataBytes <> w.bytes OR v.lastBackupTime <> max(w.lastWrite, coalesce(("
                    "   SELECT max(coalesce(nullif(a.endTime, 0), j.endTime)) FROM RptAhAdminJob a"
                    "     JOIN MMMedia m ON m.MediaId = w.mediaId LEFT JOIN RptJhAdminJob j ON j.jobId = a.jobId"
                    "    WHERE (a.opType = 31 OR j.opType = 31) AND m.BarCode <> ''"
                    "      AND ',' || replace(a.mediaUsed, ' ', '') || ',' LIKE '%,' || m.BarCode || ',%'), 0))"),
              "0");
    EXPECT_EQ(count("SELECT count(*) FROM RptLbMountPath p JOIN " + written +
                    " ON w.mediaId = p.mediaId"
                    " WHERE p.physicalMB <> w.bytes / 1048576 OR p.appSizeMB <> w.appBytes / 1048576"
                    "    OR (p.deviceTypeId < 2 AND p.totalSpaceMB - p.freeMB <> p.physicalMB)"),
              "0");
    EXPECT_EQ(count("SELECT count(*) FROM RptLbMountPath p JOIN RptJhMedia m ON m.libraryId = p.libraryId"
                    " WHERE p.mediaId = 0 AND m.id IN (SELECT mediaId FROM RptJhJobMedia)"
                    "   AND NOT EXISTS (SELECT 1 FROM RptLbMountPath q WHERE q.mediaId = m.id)"),
              "0");
}

// Data aging names the media the job copies are on, with the bar codes,
// libraries and data the media reports give them, and every job copy of the
// history on a medium has its volume there.
TEST(DemoMediaFacts, DataAgingVolumesAreTheJobsMedia) {
    EXPECT_NE(count("SELECT count(*) FROM DaJobVolume"), "0");
    EXPECT_EQ(count("SELECT count(*) FROM DaJobVolume d WHERE NOT EXISTS ("
                    "  SELECT 1 FROM RptJhJobMedia jm JOIN RptJhMedia m ON m.id = jm.mediaId"
                    "    JOIN MMLibrary l ON l.LibraryId = m.libraryId"
                    "   WHERE jm.jobId = d.jobId AND jm.hiveCellId = d.hiveCellId AND jm.copyId = d.copyId"
                    "     AND m.barcode = d.barCode AND l.LibraryId = d.libraryId AND l.LibraryName = d.libraryName)"),
              "0");
    EXPECT_EQ(count("SELECT count(*) FROM RptJhJobMedia jm JOIN JMBkpStats b"
                    "    ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId"
                    " WHERE NOT EXISTS (SELECT 1 FROM DaJobVolume d WHERE d.jobId = jm.jobId"
                    "                     AND d.hiveCellId = jm.hiveCellId AND d.copyId = jm.copyId)"),
              "0");
    EXPECT_EQ(count("SELECT count(*) FROM DaVolumeMedia d JOIN RptMdVolume v ON v.volumeId = d.volumeId"
                    " WHERE d.mediaId <> v.mediaId OR d.dataSize <> v.dataBytes"),
              "0");
    EXPECT_EQ(count("SELECT count(*) FROM DaVolumeMedia d WHERE d.volumeId NOT IN (SELECT volumeId FROM RptMdVolume)"),
              "0");
}

// The growth report counts the media the media reports list, and the data
// its jobs keep on media is the data of the media that hold them.
TEST(DemoMediaFacts, GrowthCountsTheMediaReportsMedia) {
    EXPECT_EQ(count("SELECT (SELECT count(*) FROM RptGrowthEntity WHERE entityKind = 11 AND deleted = 0)"
                    "     - (SELECT count(*) FROM RptMdMedium)"),
              "0");
    EXPECT_EQ(count("SELECT (SELECT sum(dataWritten) FROM RptGrowthJob)"
                    "     - (SELECT sum(v.dataBytes) FROM RptMdVolume v WHERE v.mediaId IN ("
                    "          SELECT jm.mediaId FROM RptJhJobMedia jm JOIN JMBkpStats b"
                    "              ON b.jobId = jm.jobId AND b.hiveCellId = jm.hiveCellId))"),
              "0");
    EXPECT_EQ(count("SELECT (SELECT sum(diskWritten) FROM RptGrowthJob)"
                    "     - (SELECT sum(v.dataBytes) FROM RptMdVolume v JOIN RptJhMedia m ON m.id = v.mediaId"
                    "          JOIN MMLibrary l ON l.LibraryId = m.libraryId AND l.LibraryTypeId = 2)"),
              "0");
}
