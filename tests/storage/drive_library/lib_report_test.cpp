// The library and drive report object on the demo database: what each user
// is shown, the failure paths, a report without data, the embedded
// sections and the job id check.
#include <gtest/gtest.h>

#include <string>

#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "LibTestSupport.h"

using namespace libtest;

namespace {

bool holds(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// A table written without a row: its start tag followed (blanks aside) by
// its end tag.  A browser shows it as a lone dot of its border.
bool hasTableWithoutRows(const std::string& html) {
    for (size_t at = html.find("<table"); at != std::string::npos; at = html.find("<table", at + 1)) {
        size_t next = html.find('>', at);
        if (next == std::string::npos) return false;
        next = html.find_first_not_of(" \t\r\n", next + 1);
        if (next != std::string::npos && html.compare(next, 8, "</table>") == 0) return true;
    }
    return false;
}

const char* const kDriveUsageHeader = "Drive Usage (Last Hour)";
const char* const kAgentHeader = "Average Mounts (Last Hour)";

}  // namespace

// The demo on the report's own run: every HTML row of the library table is
// 27 columns wide, every line of the disk table has 30 fields and every
// line of the tape table 18; both usage tables follow.
TEST(DriveLibraryReport, DemoTablesHaveTheirWidths) {
    installation();
    RunSetup setup;
    const ReportRun html = runReport(setup);
    EXPECT_EQ(html.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(html.output), "");
    const std::string libraries = htmlcheck::tableHolding(html.output, "Disk Libraries");
    ASSERT_FALSE(libraries.empty());
    for (const auto& rows : htmlcheck::tableRowWidths(libraries))
        for (int width : rows) EXPECT_EQ(width, 27);
    EXPECT_TRUE(holds(html.output, kDriveUsageHeader));
    EXPECT_TRUE(holds(html.output, kAgentHeader));

    setup.format = 2;
    const ReportRun text = runReport(setup);
    EXPECT_EQ(text.status, 0);
    const delimited::Records records = delimited::parse(text.output, ',');
    ASSERT_TRUE(records.error.empty()) << records.error;
    // The lines of the table whose header starts with these two captions,
    // up to the next line of fewer than two fields (the trailing empty field
    // of every line counted).
    auto table = [&](const char* first, const char* second) {
        std::vector<size_t> widths;
        bool in = false;
        for (const auto& record : records.records) {
            if (!in && record.size() > 1 && record[0] == first && record[1] == second) in = true;
            if (!in) continue;
            if (record.size() < 2) break;
            widths.push_back(record.size());
        }
        return widths;
    };
    EXPECT_EQ(table("Library", "Cloud Storage Type"), std::vector<size_t>(9, 31u));  // header and 8 mount paths
    // Header (18 library and 11 drive captions) and a line per drive: three
    // of library 1, one of the remote library 4.
    EXPECT_EQ(table("Library", "Vendor and Model"), std::vector<size_t>(5, 30u));
    EXPECT_EQ(table("Library", "Drive"), std::vector<size_t>(5, 11u));
    // Header and a line per media agent: ma01, ma02, ma03 and ma-props.
    EXPECT_EQ(table("Media Agent", "Average Mounts (Last Hour)"), std::vector<size_t>(5, 12u));
}

// The procedures show what the job's user may see: the administrator every
// library and media agent; jsmith, granted the disk library 2 alone, that
// library and the media agent ma02 of his group; mlee no library (2, no
// usage tables).
TEST(DriveLibraryReport, EachUserSeesTheLibrariesTheyMaySee) {
    installation();
    const struct {
        long user;
        int status;
        std::vector<const char*> shown, hidden;
    } cases[] = {
        {1, 0, {"DiskLib01", "CloudLib01", "TapeLib01", "RemoteLib01", "RemoteTape0", "Media Agent 01"}, {}},
        {2, 0, {"DiskLib01", "/mnt/disk02/vol1", "Media Agent 02"},
         {"CloudLib01", "TapeLib01", "RemoteLib01", "Tape0", "Media Agent 01"}},
        {3, 2, {"The report holds no data for the selected criteria."},
         {"DiskLib01", "TapeLib01", kDriveUsageHeader, kAgentHeader}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("user " + std::to_string(c.user));
        RunSetup setup;
        setup.userId = c.user;
        const ReportRun run = runReport(setup);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        for (const char* s : c.shown) EXPECT_TRUE(holds(run.output, s)) << s;
        for (const char* s : c.hidden) EXPECT_FALSE(holds(run.output, s)) << s;
        // A section the user has no row of leaves no table behind.
        EXPECT_FALSE(hasTableWithoutRows(run.output)) << run.output;
    }
}

// Database errors: the report ends with 3, keeps what it wrote and closes
// its tables; a controller lookup that fails shows N/A and does not make
// the library look offline.
TEST(DriveLibraryReport, FailurePaths) {
    installation();
    const std::string failingDisk =
        body({magRow({{"o_type", "2"}, {"o_libId", "1"}}),
              magRow({{"o_type", "1"}, {"o_libId", "11"}, {"o_libName", "'Alpha'"}}),
              magRow({{"o_libId", "11"}, {"o_libName", "'Alpha'"}, {"o_mountPathName", "'/mnt/kept'"}})},
             true, 43);
    const struct {
        const char* what;
        const char* family;
        std::string body;
        const char* present;  // still written
        const char* absent;   // not written
    } cases[] = {
        {"disk procedure after some rows", "RptGetMagLibs", failingDisk, "/mnt/kept", "/mnt/disk01/vol1"},
        {"tape procedure", "RptGetNonMagLibs", "SELECT * FROM no_such_table WHERE :jobId = :jobId;",
         "/mnt/disk01/vol1", "TAPECO TL-2000"},
        {"controllers", "RptGetLibControllers", "SELECT * FROM no_such_table WHERE :libId = :libId;",
         "Library Controllers</U>:N/A", "ma02** (3:0:1:0)"},
        {"library and drive usage", "RptLibNDrivePerformance", "SELECT * FROM no_such_table WHERE :jobId = :jobId;",
         kAgentHeader, kDriveUsageHeader},
        {"media agent load", "RptMAPerformance", "SELECT * FROM no_such_table WHERE :jobId = :jobId;",
         kDriveUsageHeader, kAgentHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportRun run;
        {
            libtest::BodyOverride failing(c.family, c.body);
            run = runReport(RunSetup());
        }
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        EXPECT_TRUE(holds(run.output, c.present)) << c.present;
        EXPECT_FALSE(holds(run.output, c.absent)) << c.absent;
        EXPECT_TRUE(holds(run.output, "Notes"));
        if (std::string(c.family) == "RptGetLibControllers") {
            // Not read is not "no controller online": the library keeps the
            // colour and status its own state gives.
            EXPECT_TRUE(holds(run.output, "<tr bgcolor=\"#CCFFCC\" ><td COLSPAN=2"));
            EXPECT_FALSE(holds(run.output, "Unavailable/ Enabled"));
        }
    }
}

// No media agent in the domain: 32, nothing written; the media-agent test
// failing on the database: 3, nothing written either.
TEST(DriveLibraryReport, MediaAgentTest) {
    installation();
    const struct {
        const char* what;
        const char* breakSql;
        const char* undoSql;
        int status;
    } cases[] = {
        {"no media agent", "UPDATE APP_platform SET platformType = 92 WHERE platformType = 2;",
         "UPDATE APP_platform SET platformType = 2 WHERE platformType = 92;", 32},
        {"test fails", "ALTER TABLE APP_platform RENAME TO APP_platform_away;",
         "ALTER TABLE APP_platform_away RENAME TO APP_platform;", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec(c.breakSql);
        const ReportRun run = runReport(RunSetup());
        exec(c.undoSql);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output, "");
    }
}

// No mount path and no tape library count: 2, the subtitles and the notes,
// no usage tables.
// Nothing to show: status 2 and the no-data line after the empty library
// sections, with no notes under it (the page says one thing).
TEST(DriveLibraryReport, NothingToShowGivesTheNoDataLineWithoutNotes) {
    installation();
    libtest::BodyOverride disk("RptGetMagLibs", body({magRow({{"o_type", "2"}, {"o_libId", "0"}})}));
    libtest::BodyOverride tape("RptGetNonMagLibs", body({tapeRow({{"o_type", "2"}, {"o_libId", "0"}})}));
    const ReportRun run = runReport(RunSetup());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    EXPECT_TRUE(holds(run.output, "Disk Libraries"));
    EXPECT_TRUE(holds(run.output, "Tape Libraries"));
    EXPECT_TRUE(holds(run.output, "The report holds no data for the selected criteria."));
    EXPECT_FALSE(holds(run.output, "Notes"));
    EXPECT_FALSE(holds(run.output, kDriveUsageHeader));
    EXPECT_FALSE(holds(run.output, kAgentHeader));
    EXPECT_FALSE(hasTableWithoutRows(run.output)) << run.output;
}

// Embedded in the configuration summary: rows only into the host's open
// 27-column table (no header, notes, table start or end), each section
// opened by its sub-title row and no empty row, 0 even without libraries, the host
// job's user deciding what is shown, the host's flag word kept.
TEST(DriveLibraryReport, EmbeddedInTheConfigurationSummary) {
    installation();
    const struct {
        long hostUser;
        long format;
        std::vector<const char*> shown, hidden;
    } cases[] = {
        {1, 1, {"DiskLib01", "TapeLib01"}, {"Report generated", "Notes", "<table", "</table>", kDriveUsageHeader}},
        {3, 1, {}, {"DiskLib01", "TapeLib01", "Notes", "<table"}},
        {1, 2, {"DiskLib01", "TapeLib01"}, {"Report generated", "Notes", kDriveUsageHeader}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("host user " + std::to_string(c.hostUser) + ", format " + std::to_string(c.format));
        RunSetup setup;
        setup.format = c.format;
        setup.userId = 1;
        setup.hostJobId = 774900 + c.hostUser * 10 + c.format;
        setup.hostUserId = c.hostUser;
        setup.hostFlags = 0x2;
        const ReportRun run = runReport(setup);
        EXPECT_EQ(run.status, 0);
        for (const char* s : c.shown) EXPECT_TRUE(holds(run.output, s)) << s;
        for (const char* s : c.hidden) EXPECT_FALSE(holds(run.output, s)) << s;
        if (c.format == 1 && c.hostUser == 1) {
            const std::string table = "<table>" + run.output + "</table>";
            EXPECT_EQ(htmlcheck::balanceProblem(table), "");
            for (const auto& rows : htmlcheck::tableRowWidths(table))
                for (int width : rows) EXPECT_EQ(width, 27);
            // Each section starts with its sub-title row, no empty row
            // before it or anywhere.
            const std::string subtitle = "<TR><td COLSPAN=27 ALIGN=\"CENTER\" VALIGN=TOP BGCOLOR=\"#CCCCCC\"><font size=2>";
            EXPECT_EQ(run.output.rfind(subtitle + "Disk Libraries", 0), 0u) << run.output.substr(0, 400);
            EXPECT_TRUE(holds(run.output, subtitle + "Tape Libraries"));
            EXPECT_EQ(htmlcheck::emptyRowCount(table), 0u);
        }
    }
}

// The procedures take the job id as 32 bits: a larger id is refused with
// status 1 before anything is read, never cut to another job's id.
TEST(DriveLibraryReport, JobIdAboveThe32BitRangeIsRefused) {
    installation();
    RunSetup setup;
    setup.jobId = 0x80000000ULL + 5;
    const ReportRun run = runReport(setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(holds(run.output, "DiskLib01"));
    setup.jobId = 0;
    setup.hostJobId = 0x80000000LL + 5;
    EXPECT_EQ(runReport(setup).status, 1);
}

// Usage figures as the procedures give them; an empty one is N/A, and so
// is a media agent without name even when it has a display name.  In
// delimited text each usage table's header follows an empty line.
TEST(DriveLibraryReport, UsageFiguresWithoutValue) {
    installation();
    libtest::BodyOverride drives("RptLibNDrivePerformance",
                                 "SELECT * FROM (SELECT 1, 2, 'Lib', 'Drv', '12%', '', '', '3.5', '0', '', '', '', '', "
                                 "'1') WHERE :jobId = :jobId;");
    libtest::BodyOverride agents("RptMAPerformance",
                                 "SELECT * FROM (SELECT 8, '1', '', '', '', '', '', '', '', '', '', '', 'Shown' UNION ALL "
                                 "SELECT 9, '2', '', '', '', '', '', '', '', '', '', 'ma02', '') WHERE :jobId = :jobId;");
    const ReportRun html = runReport(RunSetup());
    EXPECT_EQ(html.status, 0);
    const std::string text = tableText(html.output);
    EXPECT_NE(text.find("Lib | Drv | 12% | N/A | N/A | 3.5 | 0 | N/A | N/A | 1\n"), std::string::npos) << text;
    // No media agent name: N/A although a display name is given; a display
    // name that is empty is no value either (no fall-back to the name): N/A,
    // as in text.
    EXPECT_NE(text.find("N/A | 1 | N/A | N/A"), std::string::npos) << text;
    EXPECT_NE(text.find("\nN/A | 2 | N/A"), std::string::npos) << text;

    RunSetup setup;
    setup.format = 2;
    const ReportRun csv = runReport(setup);
    for (const char* header : {"\n\nLibrary,Drive,Drive Usage (Last Hour),", "\n\nMedia Agent,Average Mounts (Last Hour),"})
        EXPECT_NE(csv.output.find(header), std::string::npos) << header;
}
