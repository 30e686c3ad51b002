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
