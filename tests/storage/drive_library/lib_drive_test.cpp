// The drives under each tape library (report flag bit 0x400), written from
// small fixtures of the library rows, the drive list and the drive
// controllers: goldens of the HTML rows and the comma-separated lines, the
// drive cases in words, the colours, and the failures of the lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DBtable.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LibTestSupport.h"
#include "report/storage/drive_library/genReportsDriveNLibrary.h"

using namespace libtest;

namespace {

// Tape libraries: TL1 with five drives, a stand-alone library without
// drives and the library 4 of the remote domain with its drive 3.
std::string tapeLibraries() {
    return body({tapeRow({{"o_type", "2"}, {"o_libId", "3"}, {"o_driveCount", "6"}}),
                 tapeRow({{"o_type", "1"}, {"o_libId", "21"}, {"o_libName", "'TL1'"}, {"o_driveCount", "5"}}),
                 tapeRow({{"o_type", "1"}, {"o_libId", "22"}, {"o_libName", "'Stand-alone'"}, {"o_driveCount", "0"}}),
                 tapeRow({{"o_type", "1"}, {"o_libId", "4"}, {"o_libName", "'Remote'"}, {"o_driveCount", "1"}}),
                 tapeRow({{"o_libId", "21"}, {"o_libName", "'TL1'"}, {"o_driveCount", "5"}, {"o_libVendor", "'TAPECO'"},
                          {"o_libModel", "'TL-2000'"}}),
                 tapeRow({{"o_libId", "22"}, {"o_libName", "'Stand-alone'"}, {"o_libType", "5"}}),
                 tapeRow({{"o_libId", "4"}, {"o_libName", "'Remote'"}, {"o_driveCount", "1"}})});
}

// One row of the drive list (the library last, for the body's filter): id, name, online, enabled, broken, soft
// offline, medium id and label, vendor, product, firmware, six odometer
// counters, last cleaning, offline reason, flags, job ids.
std::string drive(int libId, int id, const std::string& name, const std::string& states, int media,
                  const std::string& label, const std::string& odometer, int cleaned, int reason, int flags,
                  const std::string& jobs) {
    return "SELECT " + std::to_string(id) + ", '" + name + "', " + states + ", " + std::to_string(media) + ", '" +
           label + "', 'IBM', 'ULT3580-TD8', 'HB81', " + odometer + ", " + std::to_string(cleaned) + ", " +
           std::to_string(reason) + ", " + std::to_string(flags) + ", '" + jobs + "', " + std::to_string(libId) +
           " AS lib";
}

std::string driveList() {
    const std::string rows[] = {
        // Usable, needs cleaning, a medium whose label needs escaping.
        drive(21, 101, "D-clean", "1, 1, 0, 0", 5, "CLN<1>", "100, 10, 30, 29, 125, 3600", 0, 0, 0x100, "12"),
        // Usable, a medium for no job (job list 0).
        drive(21, 102, "D-zero", "1, 1, 0, 0", 6, "M6", "0, 0, 0, 0, 59, 60", 0, 0, 0, "0"),
        // Usable, a medium for the jobs 12 and 15, cleaned.
        drive(21, 103, "D-jobs", "1, 1, 0, 0", 7, "M7", "1, 2, 3, 4, 600, 6000", 1797000000, 0, 0, "12,15"),
        // Usable, no medium (its label is not shown).
        drive(21, 104, "D-empty", "1, 1, 0, 0", 0, "LEFT", "0, 0, 0, 0, 0, 0", 0, 0, 0, ""),
        // Broken and disabled, with an offline reason.
        drive(21, 105, "D-down", "1, 0, 1, 0", 0, "", "0, 0, 0, 0, 0, 0", 0, 3, 0x100, ""),
        // The remote domain's drive 3.
        drive(4, 3, "RemoteTape0", "1, 1, 0, 0", 9, "RM9", "7, 7, 7, 7, 120, 120", 1797000000, 0, 0, "44"),
    };
    std::string union_;
    for (const std::string& r : rows) union_ += (union_.empty() ? "" : " UNION ALL ") + r;
    return "SELECT * FROM (" + union_ + ") WHERE lib = :libraryId;";
}

const char* const kDriveControllers =
    "SELECT * FROM ("
    "SELECT 8, 'ma01', 'scsi0:0:3:0', '/dev/nst0', 1, 1, 1, 101 AS d "
    "UNION ALL SELECT 9, 'ma02', '/dev/nst1', '/dev/nst1', 1, 0, 0, 101 "
    "UNION ALL SELECT 8, 'ma01', 'not an address', '/dev/nst2', 1, 1, 1, 102 "
    "UNION ALL SELECT 15, 'rma', '0:0:3:0', '/dev/nst0', 1, 1, 1, 3) WHERE d = :driveId;";

const char* const kLibControllers = "SELECT 1, 1, 8, 'ma01', 1, 1, 1, '2:0:4:0' WHERE :libId = 21;";

std::string noDisk() { return "SELECT * FROM (" + magRow({}) + ") WHERE :jobId < 0;"; }

struct Bodies {
    std::string drives;
    std::string controllers = kDriveControllers;
};

ReportRun drivesRun(long format, const Bodies& b, long long flags = 0x400) {
    libtest::BodyOverride magLibs("RptGetMagLibs", noDisk());
    libtest::BodyOverride tapeLibs("RptGetNonMagLibs", tapeLibraries());
    libtest::BodyOverride libControllers("RptGetLibControllers", kLibControllers);
    libtest::BodyOverride driveList("rptLibraryDrives", b.drives);
    libtest::BodyOverride driveControllers("RptGetDriveControllersByDriveId", b.controllers);
    RunSetup setup;
    setup.format = format;
    setup.sectionsOnly = true;
    setup.flags = flags;
    return runReport(setup);
}

// A drive list or controller body whose first row fails while it is
// computed (a database error).
std::string failing(int columns) {
    std::string sql = "SELECT abs(-9223372036854775808)";
    for (int i = 1; i < columns; ++i) sql += ", 0";
    return sql + " WHERE :p1 = :p1;";
}

// The colour of the HTML row that starts with the cell `name`.
std::string rowColour(const std::string& html, const std::string& name) {
    const size_t cell = html.find("<font size=2>" + name + "</font>");
    if (cell == std::string::npos) return "<no row of " + name + ">";
    const size_t row = html.rfind("<tr bgcolor=\"", cell);
    return html.substr(row + 13, 7);
}

}  // namespace

TEST(DriveLibraryDrives, Goldens) {
    installation();
    Bodies b;
    b.drives = driveList();
    const ReportRun html = drivesRun(1, b);
    EXPECT_EQ(html.status, 0) << html.failedLookups;
    const std::string table = "<table>" + html.output + "</table>";
    EXPECT_EQ(htmlcheck::balanceProblem(table), "");
    for (const auto& rows : htmlcheck::tableRowWidths(table))
        for (int width : rows) EXPECT_EQ(width, 27);
    expectGoldenFile("drive_library", "drive_rows.html", html.output);

    const ReportRun text = drivesRun(2, b);
    EXPECT_EQ(text.status, 0) << text.failedLookups;
    expectGoldenFile("drive_library", "drive_rows.csv", text.output);
    const delimited::Records records = delimited::parse(text.output, ',');
    ASSERT_TRUE(records.error.empty()) << records.error;
    const std::vector<size_t> counts = delimited::fieldCounts(records);
    // An empty line, the subtitle, the summary block (header and four
    // rows), an empty line, the header of 18 library and 11 drive captions,
    // five drive lines of TL1, the stand-alone library's line with N/A
    // drive fields and the remote drive's line: 29 fields each and the
    // trailing empty one.
    ASSERT_EQ(counts.size(), 16u);
    for (size_t i = 8; i < 16; ++i) EXPECT_EQ(counts[i], 30u) << "line " << i + 1;
    EXPECT_EQ(records.records[8][18], "Drive");
    EXPECT_EQ(records.records[8][28], "Drive Controllers");
    // Every drive line repeats its library's fields.
    for (size_t i = 9; i < 14; ++i) EXPECT_EQ(records.records[i][0], "TL1") << "line " << i + 1;
    const std::vector<std::string> standAlone(records.records[14].begin() + 18, records.records[14].begin() + 29);
    EXPECT_EQ(standAlone, std::vector<std::string>(11, "N/A"));
}

// The drive cases in words: colour, status, jobs, media, offline reason and
// controllers, from the HTML rows.
TEST(DriveLibraryDrives, DriveCases) {
    installation();
    Bodies b;
    b.drives = driveList();
    const std::string html = drivesRun(1, b).output;
    const std::string rows = tableText(html);
    const struct {
        const char* drive;
        const char* colour;
        const char* text;
    } cases[] = {
        // Needs cleaning (bit 0x100), usable, a medium: its own colour and
        // status; both controllers, the second only an access path.
        {"D-clean", "#FFCC99",
         "D-clean | IBM ULT3580-TD8 | HB81 | 12 | CLN&lt;1&gt; | N/A | In maintenance | On | Mounts 30, unmounts 29, "
         "hours in use 100, hours since cleaning 10, hours reading 2, hours writing 60\nOffline Reason:N/A\n"
         "Drive Controllers:ma01** (scsi0:0:3:0): accessible; ma02 (/dev/nst1): not accessible\n"},
        // A medium, the job list holding only 0; an address that is junk.
        {"D-zero", "#CC99FF",
         "D-zero | IBM ULT3580-TD8 | HB81 | 0 | M6 | N/A | In use | On | Mounts 0, unmounts 0, hours in use 0, hours "
         "since cleaning 0, hours reading 0, hours writing 1\nOffline Reason:N/A\n"
         "Drive Controllers:ma01** (N/A): accessible\n"},
        // A medium and the jobs 12 and 15, cleaned; no controller.
        {"D-jobs", "#CCFFCC",
         "D-jobs | IBM ULT3580-TD8 | HB81 | 12,15 | M7 | 12/11/2026 14:40:00  | In use | On | Mounts 3, unmounts 4, "
         "hours in use 1, hours since cleaning 2, hours reading 10, hours writing 100\nOffline Reason:N/A\n"
         "Drive Controllers:N/A\n"},
        // No medium: N/A, as in text.
        {"D-empty", "#CCFFFF", "D-empty | IBM ULT3580-TD8 | HB81 | N/A | N/A | N/A | In use | On | "},
        // Not usable (broken, disabled), bit 0x100 too: not usable wins; the
        // offline reason's text.
        {"D-down", "#FF99CC",
         "D-down | IBM ULT3580-TD8 | HB81 | N/A | N/A | N/A | Unavailable | Off | Mounts 0, unmounts 0, hours in "
         "use 0, hours since cleaning 0, hours reading 0, hours writing 0\nOffline Reason:Needs cleaning\n"},
        // Another domain's drive: N/A in the flagged cells, no offline-reason
        // row, its controller row written.
        {"RemoteTape0", "#CCFFCC",
         "RemoteTape0 | IBM ULT3580-TD8 | HB81 | N/A | N/A | N/A | In use | On | N/A\n"
         "Drive Controllers:rma** (0:0:3:0): accessible\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rowColour(html, c.drive), c.colour) << c.drive;
        EXPECT_NE(rows.find(c.text), std::string::npos) << c.text << "\nin\n" << rows;
    }
    // The stand-alone library without drives: its row and full-width rows
    // (no row for its empty description), then the next library, which
    // opens a group; no drive header and no empty row between them.
    EXPECT_NE(rows.find("Attributes:Media are not checked for an existing label\nRemoteExternal"),
              std::string::npos);
    EXPECT_EQ(htmlcheck::emptyRowCount(html), 0u);
    // Each library with drives has one drive header row.
    size_t headers = 0;
    for (size_t p = rows.find("Drive | Vendor and Model"); p != std::string::npos;
         p = rows.find("Drive | Vendor and Model", p + 1))
        ++headers;
    EXPECT_EQ(headers, 2u);
}

// Without bit 0x400 no drive is shown; a drive list or controller lookup
// that fails leaves the library row (HTML) or N/A drive fields (text) and
// ends the report with 3.
TEST(DriveLibraryDrives, WithoutDrivesAndFailures) {
    installation();
    const struct {
        const char* what;
        std::string drives, controllers;
        long long flags;
        int status;
        const char* failedLookups;
        const char* htmlHas;
        const char* htmlLacks;
        const char* textLine;  // the TL1 line's drive fields
    } cases[] = {
        {"flag word without 0x400", driveList(), kDriveControllers, 0, 0, "", "Library Controllers:ma01**",
         "D-clean", nullptr},
        {"no drives", "SELECT * FROM (" + drive(0, 0, "", "0, 0, 0, 0", 0, "", "0, 0, 0, 0, 0, 0", 0, 0, 0, "") +
                          ") WHERE :libraryId < 0;",
         kDriveControllers, 0x400, 0, "", "Attributes:Media", "Drive | Vendor and Model",
         "N/A,N/A,N/A,N/A,N/A,N/A,N/A,N/A,N/A,N/A,N/A,"},
        {"drive list fails", failing(21), kDriveControllers, 0x400, 3, "drive list;", "Attributes:Media",
         "Drive | Vendor and Model", "N/A,N/A,N/A,N/A,N/A,N/A,N/A,N/A,N/A,N/A,N/A,"},
        {"controllers fail", driveList(), failing(7), 0x400, 3, "drive controllers;",
         "D-clean | IBM ULT3580-TD8 | HB81 | 12 | CLN&lt;1&gt; | N/A | In maintenance | On | Mounts 30, unmounts 29, "
         "hours in use 100, hours since cleaning 10, hours reading 2, hours writing 60\nOffline Reason:N/A\n"
         "Drive Controllers:N/A\nD-zero",
         "(scsi0:0:3:0)", ",N/A,N/A,\n"},
    };
    for (const auto& c : cases) {
        Bodies b;
        b.drives = c.drives;
        b.controllers = c.controllers;
        const ReportRun html = drivesRun(1, b, c.flags);
        EXPECT_EQ(html.status, c.status) << c.what;
        EXPECT_EQ(html.failedLookups, c.failedLookups) << c.what;
        const std::string table = "<table>" + html.output + "</table>";
        EXPECT_EQ(htmlcheck::balanceProblem(table), "") << c.what;
        for (const auto& rows : htmlcheck::tableRowWidths(table))
            for (int width : rows) EXPECT_EQ(width, 27) << c.what;
        const std::string rows = tableText(html.output);
        EXPECT_NE(rows.find(c.htmlHas), std::string::npos) << c.what << "\n" << rows;
        EXPECT_EQ(rows.find(c.htmlLacks), std::string::npos) << c.what << "\n" << rows;

        const ReportRun text = drivesRun(2, b, c.flags);
        EXPECT_EQ(text.status, c.status) << c.what;
        const delimited::Records records = delimited::parse(text.output, ',');
        ASSERT_TRUE(records.error.empty()) << c.what << records.error;
        const size_t width = c.flags ? 30u : 19u;
        for (size_t i = 8; i < records.records.size(); ++i)
            EXPECT_EQ(records.records[i].size(), width) << c.what << " line " << i + 1;
        if (c.textLine) {
            const size_t tl1 = text.output.find("\nTL1,TAPECO");
            ASSERT_NE(tl1, std::string::npos) << c.what;
            const std::string line = text.output.substr(tl1 + 1, text.output.find('\n', tl1 + 1) - tl1);
            EXPECT_NE(line.find(c.textLine), std::string::npos) << c.what << "\n" << line;
        }
    }
}

// The display form of a controller's address.
// A drive's controllers are read without locks (isolation type 4), like
// the other lookups of a report that runs while jobs write.
TEST(DriveLibraryDrives, ControllersReadWithoutLocks) {
    installation();
    Bodies b;
    b.drives = driveList();
    dbconfig::recordIsolationTypes(true);
    const ReportRun run = drivesRun(1, b);
    const int isolation = dbconfig::recordedIsolationType("RptGetDriveControllersByDriveId");
    dbconfig::recordIsolationTypes(false);
    EXPECT_EQ(run.status, 0) << run.failedLookups;
    EXPECT_EQ(isolation, 4);
}

TEST(DriveLibraryDrives, ScsiAddressDisplay) {
    installation();
    genReportsDriveNLibrary report(1);
    const struct {
        const char* address;
        const char* fallback;
        const char* shown;
    } cases[] = {
        {"scsi0:0:3:0", "/dev/nst0", "scsi0:0:3:0"},
        {"/dev/nst1", "/dev/nst1", "/dev/nst1"},
        {"/dev/nst1", "", "N/A"},
        {"not an address", "/dev/nst2", "N/A"},
        {"", "/dev/nst2", "N/A"},
    };
    for (const auto& c : cases) EXPECT_EQ(report.parseScsiID(c.address, c.fallback), c.shown) << c.address;
}
