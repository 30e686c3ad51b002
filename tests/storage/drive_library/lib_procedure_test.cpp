// The SQLite bodies of the library procedures over the demo database: the
// row order the report relies on, the mount-path count of each library,
// and the job's user and library selection deciding what is returned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Db/Proc/RptGetDriveControllersByDriveId.h"
#include "Db/Proc/RptGetLibControllers.h"
#include "Db/Proc/RptGetMagLibs.h"
#include "Db/Proc/RptGetNonMagLibs.h"
#include "Db/Proc/RptLibNDrivePerformance.h"
#include "Db/Proc/RptMAPerformance.h"
#include "LibTestSupport.h"

using namespace libtest;

namespace {

// A report job's stored selection: its user and the libraries it names.
void selection(int jobId, int userId, const std::vector<int>& libraries) {
    const std::string job = std::to_string(jobId);
    // The two DELETEs come first so that a job id used before starts afresh; otherwise libraries
    // of an earlier selection would stay and widen the new one.
    std::string sql = "DELETE FROM RptJobSelection WHERE reportJobId = " + job +
                      "; DELETE FROM RptJobSelectionIds WHERE reportJobId = " + job +
                      "; INSERT INTO RptJobSelection (reportJobId, userId) VALUES (" + job + ", " +
                      std::to_string(userId) + ");";
    // An empty list stores no kind 6 row, which leaves the job unnarrowed: user 0 with {} gets all
    // 11 disk rows below.
    for (int id : libraries)
        sql += "INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (" + job + ", 6, " + std::to_string(id) +
               ");";
    exec(sql);
}

// "type:libId:name[:mountPathNum:path]" per row.
std::vector<std::string> diskRows(int jobId) {
    RptGetMagLibs rec(nullptr);
    rec.setValues(jobId);
    std::vector<std::string> rows;
    // The pointer is taken once and read again in each callback, so the lambda has to copy the
    // values into a string while its row is current.
    RptGetMagLibs_t* r = rec.getDataPtr();
    // A nonzero result fails the test but the rows gathered so far are still returned, so an empty
    // vector caused by an error does not pass unnoticed.
    EXPECT_EQ(yvdbrow::forEachRow(rec, r,
                                  [&] {
                                      std::string row = std::to_string(r->o_type) + ":" + std::to_string(r->o_libId) +
                                                        ":" + r->o_libName;
                                      // Only the type 0 detail rows get the count and path
                                      // appended. The total (2) and library (1) rows end after the
                                      // name, as in "1:2:DiskLib01".
                                      if (r->o_type < 1)
                                          row += ":" + std::to_string(r->o_mountPathNum) + ":" + r->o_mountPathName;
                                      rows.push_back(row);
                                  }),
              0);
    return rows;
}

std::vector<std::string> tapeRows(int jobId) {
    RptGetNonMagLibs rec(nullptr);
    rec.setValues(jobId);
    std::vector<std::string> rows;
    RptGetNonMagLibs_t* r = rec.getDataPtr();
    EXPECT_EQ(yvdbrow::forEachRow(rec, r,
                                  [&] {
                                      // The drive count is written for every type, so the total
                                      // row can be checked too: "2:2::4" is two libraries with 1 +
                                      // 3 drives.
                                      rows.push_back(std::to_string(r->o_type) + ":" + std::to_string(r->o_libId) +
                                                     ":" + r->o_libName + ":" + std::to_string(r->o_driveCount));
                                  }),
              0);
    return rows;
}

// Family and Row cannot be deduced and must be named by the caller, Row being the type that
// Family's getDataPtr() yields. The input is a job id for the performance procedures, but a
// library or drive id for the controller ones.
template <class Family, class Row, class Name>
std::vector<std::string> names(int input, Name name) {
    Family rec(nullptr);
    rec.setValues(input);
    std::vector<std::string> out;
    Row* r = rec.getDataPtr();
    EXPECT_EQ(yvdbrow::forEachRow(rec, r, [&] { out.push_back(name(*r)); }), 0);
    return out;
}

}  // namespace

TEST(DriveLibraryProcedures, RowOrderAndMountPathCounts) {
    installation();
    selection(774101, 0, {});
    // Types come in descending order: the total, whose o_libId holds the number of libraries, then
    // the libraries by name, then their mount paths. CloudLib01 (id 3) before DiskLib01 (id 2)
    // shows that the name decides, not the id. Each detail row repeats its library's mount path
    // count, 7 for DiskLib01.
    EXPECT_EQ(diskRows(774101),
              (std::vector<std::string>{"2:2:", "1:3:CloudLib01", "1:2:DiskLib01",
                                        "0:3:CloudLib01:1:cloud://backup-bucket/demo",
                                        "0:2:DiskLib01:7:/mnt/disk01/vol1", "0:2:DiskLib01:7:/mnt/disk02/vol1",
                                        "0:2:DiskLib01:7:/mnt/disk03/vol1", "0:2:DiskLib01:7:/mnt/disk04/vol1",
                                        "0:2:DiskLib01:7:/mnt/disk05/vol1", "0:2:DiskLib01:7:/mnt/disk06/vol1",
                                        "0:2:DiskLib01:7:/mnt/disk07/vol1"}));
    EXPECT_EQ(tapeRows(774101), (std::vector<std::string>{"2:2::4", "1:4:RemoteLib01:1", "1:1:TapeLib01:3",
                                                          "0:4:RemoteLib01:1", "0:1:TapeLib01:3"}));
    // A library without mount path: one detail row with o_mountPathNum 0.
    exec("INSERT INTO RptLbLibrary (libraryId, isDisk) VALUES (9, 1);"
         "INSERT INTO MMLibrary (LibraryId, LibraryName, LibraryEnabled) VALUES (9, 'NoPaths', 1);");
    // The rows are fetched before the clean-up and checked after it, so a failing ASSERT cannot
    // leave library 9 behind for the other tests.
    const std::vector<std::string> rows = diskRows(774101);
    exec("DELETE FROM RptLbLibrary WHERE libraryId = 9; DELETE FROM MMLibrary WHERE LibraryId = 9;");
    // The 11 rows from before plus a library row and a detail row for NoPaths. This must be an
    // ASSERT because rows[0] and rows.back() need a non-empty vector.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[0], "2:3:");
    EXPECT_EQ(rows.back(), "0:9:NoPaths:0:");
}

// The user of the job's selection: 0 and the administrator see everything,
// jsmith the libraries granted to him (2 in the demo, 1 here), mlee and a
// disabled user
// nothing; a job without a stored selection nothing; the job's library
// selection (kind 6) narrows it.
TEST(DriveLibraryProcedures, TheJobsUserAndLibrariesChooseTheRows) {
    installation();
    // User 2 gains library 1 beside the demo's library 2. User 4 gets an association as well, so
    // his empty result does not merely come from having none.
    exec("INSERT OR REPLACE INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, capabilities) "
         "VALUES (77402, 2, 0, 4, 1, 1), (77403, 4, 0, 4, 0, 1)");
    const struct {
        int user;
        std::vector<int> libraries;
        // Disk and tape counts include the total and library rows: user 2 has 1 + 1 + 7 = 9 disk
        // rows and 1 + 1 + 1 = 3 tape rows. With no library to show, even the total row is absent.
        // The library selection narrows the drives but not the media agents, which stay at 4 for
        // user 1.
        size_t diskRows, tapeRows, driveRows, agentRows;
    } cases[] = {
        {0, {}, 11, 5, 4, 4},      // everything (media agents ma01, ma02, ma03, ma-props)
        {1, {}, 11, 5, 4, 4},      // master group
        {2, {}, 9, 3, 3, 1},       // libraries 1 and 2; media agent ma02 of Report Viewers
        {3, {}, 0, 0, 0, 1},       // no library
        {4, {}, 0, 0, 0, 0},       // a disabled user sees nothing
        {1, {2}, 9, 0, 0, 4},      // the selection names the disk library 2
        {1, {1, 3}, 3, 3, 3, 4},   // the tape library 1 and the cloud library 3
    };
    int job = 774110;
    for (const auto& c : cases) {
        SCOPED_TRACE("user " + std::to_string(c.user) + ", " + std::to_string(c.libraries.size()) + " libraries");
        // The id is raised before use, so the cases run as jobs 774111 to 774117, each with its
        // own stored selection.
        selection(++job, c.user, c.libraries);
        EXPECT_EQ(diskRows(job).size(), c.diskRows);
        EXPECT_EQ(tapeRows(job).size(), c.tapeRows);
        // The extra parentheses keep the commas between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((names<RptLibNDrivePerformance, RptLibNDrivePerformance_t>(
                       job, [](const RptLibNDrivePerformance_t& r) { return std::string(r.o_driveName); }))
                      .size(),
                  c.driveRows);
        EXPECT_EQ((names<RptMAPerformance, RptMAPerformance_t>(
                       job, [](const RptMAPerformance_t& r) { return std::string(r.o_mediaAgent); }))
                      .size(),
                  c.agentRows);
    }
    // The loop uses only EXPECT checks, so a failed case still reaches this removal of the added
    // associations.
    exec("DELETE FROM UMSecurityAssociations WHERE id IN (77402, 77403)");
    // A job without a selection row must differ from one stored for user 0, who sees everything.
    EXPECT_TRUE(diskRows(774199).empty());  // no stored selection
}

TEST(DriveLibraryProcedures, ControllersAndFigures) {
    installation();
    EXPECT_EQ((names<RptGetLibControllers, RptGetLibControllers_t>(
                  1,
                  [](const RptGetLibControllers_t& r) {
                      return std::string(r.MAName) + (r.isLCPOnline ? "**" : "") + " " + r.SCSIId;
                  })),
              (std::vector<std::string>{"ma01 2:0:4:0", "ma02** 3:0:1:0", "mgmtsrv01 1:0:6:0"}));
    EXPECT_EQ((names<RptGetDriveControllersByDriveId, RptGetDriveControllersByDriveId_t>(
                  1,
                  [](const RptGetDriveControllersByDriveId_t& r) {
                      // The two digits are the active flag, then the accessible flag: "01" for
                      // ma02 is a path that is accessible but not active.
                      return std::string(r.o_clientName) + " " + r.o_AccessPath + " " +
                             std::to_string(r.o_DriveControllerActive) + std::to_string(r.o_DriveAccessible);
                  })),
              (std::vector<std::string>{"ma01 /dev/nst0 11", "ma02 /dev/nst1 01"}));
    selection(774120, 0, {});
    EXPECT_EQ((names<RptLibNDrivePerformance, RptLibNDrivePerformance_t>(
                  774120,
                  [](const RptLibNDrivePerformance_t& r) {
                      // The figures are compared as the text the procedure returns, and the bars
                      // make an empty one visible: Tape2 has no hourly error count ("||") where
                      // Tape1 has "0".
                      return std::string(r.o_driveName) + "|" + r.o_UsageHr + "|" + r.o_throughputGBHr + "|" +
                             r.o_totErrHr + "|" + r.o_UsageDay + "|" + r.o_throughputGBDay + "|" + r.o_totErrDay;
                  })),
              (std::vector<std::string>{"RemoteTape0|0.00%|0.00|1|3.26%|11.08|3", "Tape0|0.00%|0.00|0|1.62%|89.56|1",
                                        "Tape1|0.00%|0.00|0|0.00%|0.00|0", "Tape2|0.00%|0.00||0.00%|0.00|0"}));
}
