// The library sections written from small fixtures of the procedures'
// rows: golden files of the HTML rows and of the comma-separated lines,
// every HTML row 27 columns wide and every line as wide as its header.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LibTestSupport.h"
#include "report/storage/drive_library/genReportsDriveNLibrary.h"

using namespace libtest;

namespace {

// Disk libraries: the totals row of four libraries, their summary rows, then
// Alpha (two mount paths: the second offline and marked, its space total
// -1 and a fragment threshold of 0), a cloud library, a library without
// mount path (disabled, space 0) and the library 4 of the remote domain.
std::string diskFixture(bool failAfter = false) {
    const Values alpha = {{"o_libId", "11"},
                          {"o_libName", "'Alpha <A&B>'"},
                          {"o_attribute", "8388608"},
                          {"o_extAttribute", "513"},
                          {"o_lowWaterMark", "20480"},
                          {"o_thresholdPercentage", "90"},
                          {"o_thresholdVariation", "10"},
                          {"o_maxSwitchForHost", "-1"},
                          {"o_clientName", "'ma01'"},
                          {"o_clientDisplayName", "'MA One'"},
                          {"o_mountPathNum", "2"},
                          {"o_description", "'Runbook https://wiki.example.net/a?b=1&c=<d> here'"},
                          {"o_userGroups", "'Ops & <Admins>'"}};
    Values alpha1 = alpha, alpha2 = alpha;
    for (const auto& v : Values{{"o_mountPathName", "'/mnt/a'"}, {"o_totalSpaceMB", "2097152"},
                                {"o_freeBytesMB", "1048576"}, {"o_physicalBytesMB", "50"},
                                {"o_ApplicationSizeMB", "200"}, {"o_maxConcurrentWriters", "1000"},
                                {"o_numScannedFiles", "20"}, {"o_fragThreshold", "10"}, {"o_numExFragFiles", "30"},
                                {"o_numFragFiles", "12"}, {"o_fragThresholdPercent", "25"}})
        alpha1[v.first] = v.second;
    for (const auto& v : Values{{"o_mountPathName", "'/mnt/b'"}, {"o_isOffline", "1"}, {"o_pathOfflineReason", "2"},
                                {"o_pathAttribute", "1"}, {"o_totalSpaceMB", "-1"}, {"o_physicalBytesMB", "100"},
                                {"o_ApplicationSizeMB", "100"}, {"o_maxConcurrentWriters", "12"},
                                {"o_numScannedFiles", "5"}, {"o_fragThreshold", "0"}, {"o_numExFragFiles", "3"}})
        alpha2[v.first] = v.second;
    return body({magRow({{"o_type", "2"}, {"o_libId", "4"}, {"o_totalSpaceMB", "3145728"},
                         {"o_freeBytesMB", "1048576"}, {"o_physicalBytesMB", "2097152"}}),
                 magRow({{"o_type", "1"}, {"o_libId", "11"}, {"o_libName", "'Alpha <A&B>'"},
                         {"o_totalSpaceMB", "2097152"}, {"o_freeBytesMB", "1048576"}, {"o_physicalBytesMB", "150"}}),
                 magRow({{"o_type", "1"}, {"o_libId", "12"}, {"o_libName", "'Cloud'"}, {"o_deviceTypeId", "3"}}),
                 magRow({{"o_type", "1"}, {"o_libId", "13"}, {"o_libName", "'Empty'"}}),
                 magRow({{"o_type", "1"}, {"o_libId", "4"}, {"o_libName", "'Remote'"}}), magRow(alpha1),
                 magRow(alpha2),
                 magRow({{"o_libId", "12"}, {"o_libName", "'Cloud'"}, {"o_deviceTypeId", "3"},
                         {"o_mountPathName", "'bucket'"}, {"o_uploadDataMB", "300"}, {"o_downloadDataMB", "20"},
                         {"o_physicalBytesMB", "1048576"}, {"o_ApplicationSizeMB", "2097152"},
                         {"o_clientName", "'ma02'"}, {"o_clientDisplayName", "'MA Two'"},
                         {"o_maxSwitchForHost", "4"}}),
                 magRow({{"o_libId", "13"}, {"o_libName", "'Empty'"}, {"o_libEnabled", "0"},
                         {"o_libStatusReason", "4"}, {"o_mountPathNum", "0"}, {"o_clientName", "'ma02'"},
                         {"o_maxSwitchForHost", "1"}}),
                 magRow({{"o_libId", "4"}, {"o_libName", "'Remote'"}, {"o_mountPathName", "'/remote'"},
                         {"o_lowWaterMark", "100"}, {"o_totalSpaceMB", "1048576"}, {"o_description", "'Far away'"},
                         {"o_clientName", "'rma'"}})},
                failAfter, 43);
}

// Tape libraries: the totals row, two summary rows, then a library with
// three controllers (the second online), a stand-alone library of type 5
// without bar-code reader or controller, and the library 4 of the remote
// domain.
std::string tapeFixture() {
    return body({tapeRow({{"o_type", "2"}, {"o_libId", "3"}, {"o_driveCount", "5"}}),
                 tapeRow({{"o_type", "1"}, {"o_libId", "21"}, {"o_libName", "'TL1'"}, {"o_driveCount", "3"}}),
                 tapeRow({{"o_type", "1"}, {"o_libId", "22"}, {"o_libName", "'Stand-alone'"}, {"o_driveCount", "1"}}),
                 tapeRow({{"o_type", "1"}, {"o_libId", "4"}, {"o_libName", "'Remote'"}, {"o_driveCount", "1"}}),
                 tapeRow({{"o_libId", "21"}, {"o_libName", "'TL1'"}, {"o_driveCount", "3"}, {"o_libVendor", "'TAPECO'"},
                          {"o_libModel", "'TL-2000'"}, {"o_firmwareRevision", "'5.10'"},
                          {"o_mounttimeoutsec", "600"}, {"o_unmounttimeoutsec", "300"}, {"o_mediaNum", "37"},
                          {"o_mediInDriveNum", "3"}, {"o_mailSlotNum", "4"}, {"o_slotNum", "60"},
                          {"o_occupiedSlotNum", "38"}, {"o_NumberOfSoftErrors", "2"},
                          {"o_NumberOfHardErrors", "1"}, {"o_extendedAttributes", "512"},
                          {"o_defaultScratchPool", "'Scratch & Co'"}, {"o_mediaTypeName", "'LTO-8'"},
                          {"o_description", "'Rack 4, see http://inv.example.net/tl1'"},
                          {"o_userGroups", "'Tape <Ops>'"}}),
                 tapeRow({{"o_libId", "22"}, {"o_libName", "'Stand-alone'"}, {"o_driveCount", "1"},
                          {"o_libType", "5"}, {"o_BarCodeReaderPresent", "0"}, {"o_mediaNum", "5"},
                          {"o_OfflineReason", "3"}}),
                 tapeRow({{"o_libId", "4"}, {"o_libName", "'Remote'"}, {"o_driveCount", "1"},
                          {"o_mounttimeoutsec", "900"}, {"o_description", "'Remote rack'"},
                          {"o_userGroups", "'Remote Ops'"}})});
}

const char* const kControllers =
    "SELECT * FROM (SELECT 1, 0, 8, 'ma01', 1, 1, 1, '2:0:4:0' UNION ALL SELECT 2, 1, 9, 'ma02', 1, 1, 1, '3:0:1:0' "
    "UNION ALL SELECT 3, 0, 2, 'mgmtsrv01', 1, 0, 1, '1:0:6:0') WHERE :libId = 21;";
// Bodies of no rows (with the families' columns).
std::string noDisk() { return "SELECT * FROM (" + magRow({}) + ") WHERE :jobId < 0;"; }
std::string noTape() { return "SELECT * FROM (" + tapeRow({}) + ") WHERE :jobId < 0;"; }

ReportRun sections(long format, const std::string& disk, const std::string& tape) {
    libtest::BodyOverride magLibs("RptGetMagLibs", disk);
    libtest::BodyOverride tapeLibs("RptGetNonMagLibs", tape);
    libtest::BodyOverride controllers("RptGetLibControllers", kControllers);
    RunSetup setup;
    setup.format = format;
    setup.sectionsOnly = true;
    return runReport(setup);
}

}  // namespace

TEST(DriveLibraryGolden, DiskSection) {
    installation();
    const ReportRun html = sections(1, diskFixture(), noTape());
    EXPECT_EQ(html.status, 0) << html.failedLookups;
    const std::string table = "<table>" + html.output + "</table>";
    EXPECT_EQ(htmlcheck::balanceProblem(table), "");
    for (const auto& rows : htmlcheck::tableRowWidths(table))
        for (int width : rows) EXPECT_EQ(width, 27);
    expectGoldenFile("drive_library", "disk_section.html", html.output);

    const ReportRun text = sections(2, diskFixture(), noTape());
    expectGoldenFile("drive_library", "disk_section.csv", text.output);
    const delimited::Records records = delimited::parse(text.output, ',');
    ASSERT_TRUE(records.error.empty()) << records.error;
    const std::vector<size_t> counts = delimited::fieldCounts(records);
    // Subtitle, the summary header and five rows (5 fields and the trailing
    // empty one), an empty line, the header and five mount-path lines (30
    // fields and the trailing empty one).
    ASSERT_EQ(counts.size(), 14u);
    for (size_t i = 1; i <= 6; ++i) EXPECT_EQ(counts[i], 6u) << "line " << i + 1;
    for (size_t i = 8; i < 14; ++i) EXPECT_EQ(counts[i], 31u) << "line " << i + 1;
}

TEST(DriveLibraryGolden, TapeSection) {
    installation();
    const ReportRun html = sections(1, noDisk(), tapeFixture());
    EXPECT_EQ(html.status, 0) << html.failedLookups;
    const std::string table = "<table>" + html.output + "</table>";
    EXPECT_EQ(htmlcheck::balanceProblem(table), "");
    for (const auto& rows : htmlcheck::tableRowWidths(table))
        for (int width : rows) EXPECT_EQ(width, 27);
    expectGoldenFile("drive_library", "tape_section.html", html.output);

    const ReportRun text = sections(2, noDisk(), tapeFixture());
    expectGoldenFile("drive_library", "tape_section.csv", text.output);
    const delimited::Records records = delimited::parse(text.output, ',');
    ASSERT_TRUE(records.error.empty()) << records.error;
    const std::vector<size_t> counts = delimited::fieldCounts(records);
    // An empty line (the summary's first row clears the nothing-written
    // flag), the subtitle, the summary header and four rows, an empty
    // line, the header and three library lines.
    ASSERT_EQ(counts.size(), 12u);
    for (size_t i = 2; i <= 6; ++i) EXPECT_EQ(counts[i], 3u) << "line " << i + 1;
    for (size_t i = 8; i < 12; ++i) EXPECT_EQ(counts[i], 19u) << "line " << i + 1;
}

// After the disk table the tape section starts on a line of its own after
// an empty one, in text as in HTML (an empty row there).
TEST(DriveLibraryGolden, TapeSectionAfterTheDiskTableInText) {
    installation();
    const std::string text = sections(2, diskFixture(), tapeFixture()).output;
    const size_t subtitle = text.find("Tape Libraries");
    ASSERT_NE(subtitle, std::string::npos) << text;
    ASSERT_GE(subtitle, 2u);
    EXPECT_EQ(text.substr(subtitle - 2, 2), "\n\n") << text;
    EXPECT_NE(text.rfind("Far away,\n", subtitle), std::string::npos) << text;
    const std::string html = sections(1, diskFixture(), tapeFixture()).output;
    const size_t htmlSubtitle = html.find("Tape Libraries");
    ASSERT_NE(htmlSubtitle, std::string::npos);
    EXPECT_NE(html.rfind("Far away", htmlSubtitle), std::string::npos);
}

// The cells the edge cases of the sections come to, read from the HTML
// rows of the fixtures (literal words).
TEST(DriveLibraryGolden, CellTexts) {
    installation();
    const std::string disk = tableText(sections(1, diskFixture(), noTape()).output);
    const std::string tape = tableText(sections(1, noDisk(), tapeFixture()).output);
    const struct {
        const std::string* in;
        const char* text;
    } cases[] = {
        // Summary block of four libraries; totals in TB; the library caption
        // before the first library only.
        {&disk, "Number of Libraries | 4 | Total Space (TB) | 3.000 | Free Space (TB) | 1.000 | Used Space (TB) | "
                "2.000 | Data Written (TB) | 2.000\nLibrary | Alpha &lt;A&amp;B&gt; | 2.000 | 1.000 | 1.000 | 0.000\n"
                "Cloud | N/A | N/A | 0 | 0\n"},
        // Library marks, display name, thresholds, allocation policy,
        // writers above 999, the saving of 200 MB written as 50 with its
        // leading blank, 30 excessive files over threshold 10 and 20 files.
        {&disk, "Alpha &lt;A&amp;B&gt;S | N/A | N/A | N/A | MA One | 20,480 | 90% - 80% | Spill and fill between "
                "mount paths | As many as needed | Ops &amp; &lt;Admins&gt; | N/A | 0 Jobs, 0.000 GB of application "
                "data | /mnt/a | 2.000 | 1.000 | 1.000 | 0.000 | 0.000 |  75.00% | As many as needed | None | 20 | "
                "10 | 25 | 12 | 15.00 | N/A\n"},
        // The offline mount path in the same library: only its own cells;
        // total -1 is N/A, equal sizes save 0%, a zero threshold with
        // excessive files is 100.00.
        {&disk, "\n/mnt/b* | N/A | 0 | N/A | 0.000 | 0.000 | 0% | 12 | Not mounted on its media agent | 5 | 0 | 0 | 0 | "
                "100.00 | N/A\nDescription:Runbook https://wiki.example.net/a?b=1&amp;c=&lt;d&gt; here\n"},
        // The cloud library: its type and transfer sizes; N/A for watermark,
        // thresholds, space and fragmentation; an allocation policy of at
        // most four mount paths in words; no user groups: N/A, as in text.
        {&disk, "Cloud | S3-compatible object storage | 300 | 20 | MA Two | N/A | N/A | Fill each mount path in turn | "
                "At most 4 mount paths per media agent | N/A | N/A | 0 Jobs, 0.000 GB of application data | "
                "bucket | N/A | N/A | 0 | 1.000 | 2.000 |  50.00% | 0 | None | N/A | N/A | N/A | N/A | N/A | N/A\n"},
        // No mount path: N/A for the path and the fragmentation figures, and
        // for the media agent and user groups it does not have; the
        // disabled library's offline reason; space 0 is "0"; an allocation
        // policy of one mount path; no description: no row under it.
        {&disk, "Empty | N/A | N/A | N/A | N/A | 0 | 0% - 0% | Fill each mount path in turn | At most one mount path "
                "per media agent | N/A | Door "
                "open | 0 Jobs, 0.000 GB of application data | N/A | 0 | 0 | 0 | 0 | 0 | 0% | 0 | None | N/A | N/A | "
                "N/A | N/A | N/A | N/A\n"
                "RemoteExternal"},
        // Another domain's library: its mark, N/A in the flagged columns,
        // its description shown.
        {&disk, "RemoteExternal | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A "
                "| N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A | N/A\nDescription:Far away\n"},
        // Tape: drives and media in one cell, slots, errors, maintenance,
        // the full-width rows (the attribute list among them), then the
        // next library with no empty row before it.
        {&tape, "TL1 | TAPECO TL-2000 | 5.10 | N/A | Scratch &amp; Co | LTO-8 | 600/300 | 3/40 | 4/19/60 | 2/1 | "
                "In use/ Enabled (In maintenance) | Tape &lt;Ops&gt;\nOffline Reason:None\nBackup Jobs and Data:0 Jobs, "
                "0.000 GB of application data\nLibrary Controllers:ma01 (2:0:4:0); ma02** (3:0:1:0); "
                "mgmtsrv01 (1:0:6:0)\n"
                "Attributes:Media are not checked for an existing label\n"
                "Description:Rack 4, see http://inv.example.net/tl1\nStand-alone* "},
        // Type 5: no bar-code reader, N/A time-outs, media and slots; no
        // controller: N/A and not usable; no description: no row for it.
        {&tape, "Stand-alone* | N/A | N/A | N/A | N/A | N/A | N/A | 1/N/A | N/A | 0/0 | Unavailable/ Enabled | "
                "N/A\nOffline Reason:No library controller online\nBackup Jobs and Data:0 Jobs, 0.000 GB of "
                "application data\n"
                "Library Controllers:N/A\nAttributes:Media are not checked for an existing label\n"
                "RemoteExternal"},
        // Another domain: N/A in the flagged columns, only the description
        // below it.
        {&tape, "RemoteExternal | N/A | N/A | N/A | N/A | N/A | N/A | 1/0 | N/A | N/A | Unavailable/ Enabled | "
                "N/A\nDescription:Remote rack\n"},
    };
    for (const auto& c : cases) EXPECT_NE(c.in->find(c.text), std::string::npos) << c.text << "\nin\n" << *c.in;
}

// The disk rules as texts: sizes in MB shown in TB, the saving, and the
// excessive-fragmentation percentage with its divisor in 64 bits and a zero
// divisor (excessive files: 100.00 after the cap; none: no number, shown
// N/A).
TEST(DriveLibraryRules, DiskFigures) {
    using X = genReportsDriveNLibrary;
    const struct {
        std::string actual;
        const char* expected;
    } cases[] = {
        {X::terabytesText(0), "0"},
        {X::terabytesText(-1), ""},
        {X::terabytesText(1048576), "1.000"},
        {X::terabytesText(1572864), "1.500"},
        {X::savingText(50, 200), " 75.00%"},
        {X::savingText(200, 200), "0%"},
        {X::savingText(300, 200), "0%"},
        {X::excessiveFragmentationText(30, 10, 20, 0), "15.00"},
        {X::excessiveFragmentationText(30, 1, 20, 0), "100.00"},
        {X::excessiveFragmentationText(0, 0, 0, 0), "0.00"},
        {X::excessiveFragmentationText(5, 0, 3, 0), "100.00"},
        {X::excessiveFragmentationText(0, 0, 3, 0), ""},
        // 100000 x 30000 does not fit 32 bits: 1.5e9 / 3e9 x 100 = 50.
        {X::excessiveFragmentationText(1500000000, 100000, 20000, 10000), "50.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// A library's cells span the mount-path rows actually written, whatever
// o_mountPathNum says, and its description follows its last row.
TEST(DriveLibraryGolden, LibraryCellsSpanTheRowsWritten) {
    installation();
    const Values lib = {{"o_libId", "11"}, {"o_libName", "'Alpha'"}, {"o_mountPathNum", "3"},
                        {"o_description", "'Last of Alpha'"}};
    Values first = lib, second = lib;
    first["o_mountPathName"] = "'/mnt/one'";
    second["o_mountPathName"] = "'/mnt/two'";
    const std::string disk = body({magRow({{"o_type", "2"}, {"o_libId", "2"}}),
                                   magRow({{"o_type", "1"}, {"o_libId", "11"}, {"o_libName", "'Alpha'"}}),
                                   magRow({{"o_type", "1"}, {"o_libId", "12"}, {"o_libName", "'Beta'"}}),
                                   magRow(first), magRow(second),
                                   magRow({{"o_libId", "12"}, {"o_libName", "'Beta'"}, {"o_mountPathNum", "0"}})});
    const ReportRun run = sections(1, disk, noTape());
    const std::string table = "<table>" + run.output + "</table>";
    EXPECT_EQ(htmlcheck::balanceProblem(table), "");
    for (const auto& rows : htmlcheck::tableRowWidths(table))
        for (int width : rows) EXPECT_EQ(width, 27);
    EXPECT_NE(run.output.find("<td ROWSPAN=2 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#CCFFCC\"><font size=2>Alpha</font>"),
              std::string::npos);
    EXPECT_NE(tableText(run.output).find("/mnt/two | 0 | 0 | 0 | 0 | 0 | 0% | 0 | None | 0 | 0 | 0 | 0 | 0.00 | N/A\n"
                                         "Description:Last of Alpha\nBeta"),
              std::string::npos)
        << tableText(run.output);
}

// A library whose mount paths are served by two media agents: in HTML the
// media agent cell spans only the mount paths of one media agent, so that
// each mount path's row names the media agent the text line names for it.
TEST(DriveLibraryGolden, MediaAgentCellSpansTheMountPathsItServes) {
    installation();
    const Values lib = {{"o_libId", "11"}, {"o_libName", "'Alpha'"}, {"o_mountPathNum", "3"}};
    std::vector<std::string> rows = {magRow({{"o_type", "2"}, {"o_libId", "1"}}),
                                     magRow({{"o_type", "1"}, {"o_libId", "11"}, {"o_libName", "'Alpha'"}})};
    const char* const paths[][2] = {{"/mnt/one", "agentB"}, {"/mnt/two", "agentB"}, {"/mnt/three", "agentA"}};
    for (const auto& p : paths) {
        Values v = lib;
        v["o_mountPathName"] = std::string("'") + p[0] + "'";
        v["o_clientName"] = v["o_clientDisplayName"] = std::string("'") + p[1] + "'";
        rows.push_back(magRow(v));
    }
    const std::string disk = body(rows);
    const ReportRun html = sections(1, disk, noTape());
    const std::string table = "<table>" + html.output + "</table>";
    EXPECT_EQ(htmlcheck::balanceProblem(table), "");
    for (const auto& widths : htmlcheck::tableRowWidths(table))
        for (int width : widths) EXPECT_EQ(width, 27);
    EXPECT_NE(html.output.find("ROWSPAN=3 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#CCFFCC\"><font size=2>Alpha</font>"),
              std::string::npos)
        << html.output;
    EXPECT_NE(html.output.find("ROWSPAN=2 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#CCFFCC\"><font size=2>agentB</font>"),
              std::string::npos)
        << html.output;
    // The third mount path's row holds its own media agent cell.
    const size_t third = html.output.rfind("<tr", html.output.find("/mnt/three"));
    const std::string thirdRow = html.output.substr(third, html.output.find("</tr>", third) - third);
    EXPECT_NE(thirdRow.find(">agentA<"), std::string::npos) << thirdRow;
    // Delimited text names the same media agent on each mount path's line.
    const delimited::Records text = delimited::parse(sections(2, disk, noTape()).output);
    std::map<std::string, std::string> agentOf;
    for (const auto& record : text.records)
        if (record.size() > 13 && record[0] == "Alpha") agentOf[record[13]] = record[4];
    const std::map<std::string, std::string> want = {
        {"/mnt/one", "agentB"}, {"/mnt/two", "agentB"}, {"/mnt/three", "agentA"}};
    EXPECT_EQ(agentOf, want);
}

// The attribute list of a tape library, read from the comma-separated
// report: one library of the given settings, its "Attributes" field.
static std::string attributeList(const Values& settings) {
    Values lib = {{"o_libId", "21"}, {"o_libName", "'TL1'"}, {"o_driveCount", "1"}};
    for (const auto& v : settings) lib[v.first] = v.second;
    const std::string tape = body({tapeRow({{"o_type", "2"}, {"o_libId", "1"}, {"o_driveCount", "1"}}),
                                   tapeRow({{"o_type", "1"}, {"o_libId", "21"}, {"o_libName", "'TL1'"},
                                            {"o_driveCount", "1"}}),
                                   tapeRow(lib)});
    const delimited::Records r = delimited::parse(sections(2, noDisk(), tape).output);
    EXPECT_TRUE(r.error.empty()) << r.error;
    size_t column = 0;
    for (const auto& record : r.records) {
        for (size_t i = 0; column == 0 && i < record.size(); ++i)
            if (record[i] == "Attributes" && record[0] == "Library") column = i;
        if (column != 0 && record[0] == "TL1" && record.size() > column) return record[column];
    }
    return "<no library line>";
}

TEST(DriveLibraryRules, AttributeList) {
    const std::string noLabelCheck = "#Media are not checked for an existing label";
    const struct {
        const char* what;
        Values settings;
        std::string expected;
    } cases[] = {
        {"both words 0: only the item shown when its bit is clear", {}, noLabelCheck},
        {"that item's bit set: nothing to list", {{"o_extendedAttributes", "4"}}, "N/A"},
        {"a cleaning interval of two days", {{"o_DriveCleanInterval", "172800"}},
         "#Clean drives every 2 days" + noLabelCheck},
        {"cleaning on request, then the interval truncated",
         {{"o_attribute", "8192"}, {"o_DriveCleanInterval", "259199"}},
         "#Clean drives when they ask for it#Clean drives every 2 days" + noLabelCheck},
        {"stand-alone: no cleaning interval", {{"o_libType", "4"}, {"o_DriveCleanInterval", "172800"}},
         noLabelCheck},
        {"retention 90000 s", {{"o_libType", "4"}, {"o_attribute", "16384"}, {"o_StdAlnMedRetentionTime", "90000"}},
         "#Keep stand-alone media for 25 Hours" + noLabelCheck},
        {"retention two days", {{"o_libType", "5"}, {"o_attribute", "16384"}, {"o_StdAlnMedRetentionTime", "172800"}},
         "#Keep stand-alone media for 2 Days" + noLabelCheck},
        {"retention of an ordinary library is not listed",
         {{"o_attribute", "16384"}, {"o_StdAlnMedRetentionTime", "172800"}}, noLabelCheck},
        {"mount cache 2880 minutes", {{"o_attribute", "1048576"}, {"o_cacheMountPeriodInSec", "2880"}},
         "#Keep media mounted for 2 Days after use" + noLabelCheck},
        {"mount cache 90 minutes", {{"o_attribute", "1048576"}, {"o_cacheMountPeriodInSec", "90"}},
         "#Keep media mounted for 1 Hours after use" + noLabelCheck},
        {"mount cache of a stand-alone library",
         {{"o_libType", "4"}, {"o_attribute", "1048576"}, {"o_cacheMountPeriodInSec", "30"}},
         "#Keep stand-alone media mounted for 0 Hours after use" + noLabelCheck},
        {"bit 31 of a negative word", {{"o_attribute", "-2147483648"}},
         "#Media are shared with other libraries" + noLabelCheck},
        {"use within 3 days", {{"o_attribute", "512"}, {"o_UseWithinDaysInSec", "259200"}},
         "#Use media only within a set period (3 days)" + noLabelCheck},
        {"use-within days without its bit", {{"o_UseWithinDaysInSec", "259200"}}, noLabelCheck},
        {"media scan direction without the scan bit", {{"o_VMSDirection", "2"}, {"o_StartVMS", "5"}},
         "#Scan media from slot 5, counting down" + noLabelCheck},
        {"media scan of a stand-alone library", {{"o_libType", "5"}, {"o_attribute", "8"}, {"o_VMSDirection", "1"}},
         "#Scan stand-alone media when they are loaded" + noLabelCheck},
        {"read retry", {{"o_attribute", "1073741824"}, {"o_readRetryAttempts", "3"}, {"o_readretryIntervalInSec", "150"}},
         "#Retry failed reads 3 times, every 2 minutes" + noLabelCheck},
        {"condition 1 items skip stand-alone libraries", {{"o_libType", "4"}, {"o_attribute", "128"}}, noLabelCheck},
        {"extended word items", {{"o_extendedAttributes", "394"}},
         "#Retire media after their error limit#Send an alert when a drive goes offline" + noLabelCheck +
             "#Encrypt data written to media#Compress data on the drive"},
        {"TUR interval -1 with a configuration string", {{"o_configParams", "'x'"}, {"o_TURIntervalInSec", "-1"}},
         noLabelCheck},
        {"TUR interval with a configuration string", {{"o_configParams", "'x'"}, {"o_TURIntervalInSec", "30"}},
         noLabelCheck + "#Drives are tested every 30 seconds"},
        {"TUR interval without a configuration string", {{"o_TURIntervalInSec", "30"}}, noLabelCheck},
        {"the configuration string's four behaviours in their order, then the interval",
         {{"o_configParams", "' openmb = YES ;DisableAutoImport=1;PeriodicMBCheck=true; PrevIES=2'"},
          {"o_TURIntervalInSec", "0"}},
         noLabelCheck + "#Use the previous inventory when the library starts#Check the mail slots periodically"
                        "#Do not import media from the mail slots automatically#Keep the mail slots open"
                        "#Drives are tested every 0 seconds"},
        {"configuration string items that are off, unknown or overridden",
         {{"o_configParams", "'OpenMB=0;PrevIES=no;PeriodicMBCheck;Other=1;DisableAutoImport=1;DisableAutoImport=0'"},
          {"o_TURIntervalInSec", "-1"}},
         noLabelCheck},
    };
    for (const auto& c : cases) EXPECT_EQ(attributeList(c.settings), c.expected) << c.what;
}
