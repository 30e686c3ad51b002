// The media for recovery report (7761) as jobs of the service on copies of
// the demo database: titles and table shapes of every media mode, the
// copies' subtotals, the refresh reasons, groups without media, and the
// failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "UserRuns.h"
#include "genRepStatus.h"

namespace {

constexpr long long kRecoveryTask = 77611;  // mode 1, HTML
constexpr long long kCsvTask = 77612;       // mode 2, comma-separated
constexpr long long kCopiesTask = 77613;    // mode 3, HTML
constexpr long long kRefreshTask = 77616;   // mode 6, HTML

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Every row of every table has the width of the table's first row.
void expectEvenTables(const std::string& html) {
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    for (const std::vector<int>& table : htmlcheck::tableRowWidths(html))
        for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i], table[0]) << "row " << i;
}

// A row of RptGetMediaForCopies: policy, copy, media count, bar code,
// location kind, location, bytes, refresh bits.
std::string copyRow(int policy, int copy, int mediaCount, const std::string& barCode, int locationType,
                    const std::string& location, long long bytes, int reason) {
    return "SELECT " + std::to_string(policy) + ", 'Policy " + std::to_string(policy) + "', " + std::to_string(copy) +
           ", 'Copy " + std::to_string(copy) + "', " + std::to_string(mediaCount) + ", 0, 0, 0, '', '" + barCode +
           "', 0, 0, 1, 'TapeLib01', " + std::to_string(locationType) + ", 0, '" + location + "', " +
           std::to_string(bytes) + ", " + std::to_string(reason) + ", ''";
}

// The background colour of the cell that holds `text` ("" when none does).
std::string cellColour(const std::string& html, const std::string& text) {
    const size_t at = html.find(">" + text + "<");
    if (at == std::string::npos) return "";
    size_t td = html.rfind("<td", at);
    if (td == std::string::npos) return "";
    std::string cell = html.substr(td, at - td);
    for (char& ch : cell) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const size_t colour = cell.find("bgcolor=\"");
    return colour == std::string::npos ? "" : cell.substr(colour + 9, 7);
}

std::string onlyReport(const ReportJobResult& r) {
    EXPECT_EQ(r.files.size(), 1u) << ::testing::PrintToString(r.files);
    return r.files.empty() ? std::string() : testfiles::readFile(r.files[0]);
}

}  // namespace

// Every media mode: its title (none without a mode), the criteria line that
// names it, the table it writes and the width of every row, on the demo
// database.
TEST(MediaRecovery, ModesGiveTheirTitlesAndTables) {
    const struct {
        const char* mode;  // the option element written into the task; "" leaves it out
        const char* title;
        int width;
        const char* lastCaption;
        const char* criteria;  // the mode as the criteria above the table name it (null: no line)
    } cases[] = {
        {"<mediaRecoveryOptions option1=\"1\"/>", "Media needed to restore the latest data of each subclient", 11,
         "Container", "Media of the latest full backup"},
        {"<mediaRecoveryOptions option1=\"2\"/>", "Media needed to restore every retained backup of each subclient", 11,
         "Container", "Media of all backups in the time range"},
        // The copies' modes: the criteria name the table the title names.
        {"<mediaRecoveryOptions option1=\"3\"/>", "Media of each storage policy copy", 7, "Data size",
         "Media of each storage policy copy<"},
        {"<mediaRecoveryOptions option1=\"4\"/>", "Media of each storage policy copy, in libraries", 7, "Data size",
         "Media of each storage policy copy, in libraries"},
        {"<mediaRecoveryOptions option1=\"5\"/>", "Media of each storage policy copy, outside the libraries", 7,
         "Data size", "Media of each storage policy copy, outside the libraries"},
        {"<mediaRecoveryOptions option1=\"6\"/>", "Media due for refresh, with the reason", 8, "Data size",
         "Media due for refresh, with the reason"},
        {"", nullptr, 7, "Data size", nullptr},
    };
    ReportJobRunner runner("rpt-media-recovery-modes");
    long long job = 761100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        execSqlite(
            runner.databasePath(),
            std::string("UPDATE TM_Task SET xmlOptions = replace(replace(replace(replace(replace(replace("
                        "replace(xmlOptions, '<mediaRecoveryOptions option1=\"1\"/>', ''), "
                        "'<mediaRecoveryOptions option1=\"2\"/>', ''), '<mediaRecoveryOptions option1=\"3\"/>', "
                        "''), '<mediaRecoveryOptions option1=\"4\"/>', ''), '<mediaRecoveryOptions option1=\"5\"/>', "
                        "''), '<mediaRecoveryOptions option1=\"6\"/>', ''), '</reportOption>', '") +
                c.mode + "</reportOption>') WHERE taskId = 77611;");
        const ReportJobResult r = runner.run(++job, 7761, kRecoveryTask);
        EXPECT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
        const std::string html = onlyReport(r);
        expectEvenTables(html);
        const std::string table = htmlcheck::tableHolding(html, "Barcode");
        ASSERT_FALSE(table.empty());
        const std::string above = html.substr(0, html.find(table));
        if (c.criteria) {
            EXPECT_NE(above.find(c.criteria), std::string::npos) << above;
        }
        for (const char* other : {"Media of a point in time", "Media of a job", "Media of the latest backup cycle",
                                  "Media of a storage policy copy"})
            EXPECT_EQ(above.find(other), std::string::npos) << other;
        const std::vector<std::vector<int>> widths = htmlcheck::tableRowWidths(table);
        ASSERT_EQ(widths.size(), 1u);
        EXPECT_EQ(widths[0][0], c.width);
        if (c.title) {
            EXPECT_NE(table.find(std::string(">") + c.title + "<"), std::string::npos);
        } else {
            EXPECT_EQ(table.find("#000080"), std::string::npos) << "a title row without a mode";
        }
        // The media captions stand under one caption in a second header row.
        EXPECT_NE(table.find(">Media<"), std::string::npos);
        EXPECT_NE(table.find(std::string(">") + c.lastCaption + "<"), std::string::npos);
    }
}

// A copy's media: the group cells span its media rows and the subtotal row;
// the subtotal is the copy's data in the report's size unit.
TEST(MediaRecovery, CopySubtotalSpansAndSums) {
    ReportJobRunner runner("rpt-media-recovery-subtotal");
    const long long gib = 1073741824LL;
    BodyOverride body(runner.databasePath(), "RptGetMediaForCopies",
                      copyRow(1, 11, 3, "A1", 1, "Slot 1", gib, 0) + " UNION ALL " +
                          copyRow(1, 11, 3, "A2", 1, "Slot 2", 2 * gib, 0) + " UNION ALL " +
                          copyRow(1, 11, 3, "A3", 3, "Vault", 4 * gib, 0) + " UNION ALL " +
                          copyRow(2, 21, 1, "B1", 1, "Slot 5", 3 * gib, 0) + " UNION ALL " +
                          copyRow(3, 31, 0, "", 0, "", 0, 0) + ";");
    const ReportJobResult r = runner.run(761201, 7761, kCopiesTask);
    EXPECT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
    const std::string html = onlyReport(r);
    expectEvenTables(html);
    // Policy and copy of the first copy span three media rows and the subtotal.
    EXPECT_NE(html.find("ROWSPAN=4 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\"><font size=2>Policy 1<"),
              std::string::npos);
    EXPECT_NE(html.find("ROWSPAN=2 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\"><font size=2>Policy 2<"),
              std::string::npos);
    // A copy without media: one row, no subtotal.
    EXPECT_NE(html.find("ROWSPAN=1 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\"><font size=2>Policy 3<"),
              std::string::npos);
    EXPECT_NE(html.find(">No media hold data of this copy<"), std::string::npos);
    EXPECT_EQ(count(html, ">Total<"), 2);
    EXPECT_NE(html.find(">7.00 GB<"), std::string::npos);
    EXPECT_NE(html.find(">3.00 GB<"), std::string::npos);
    // Rows in a library are green, the others pink; the subtotal takes the
    // colour of the copy's last row.
    EXPECT_EQ(cellColour(html, "A3"), "#ff99cc");
    EXPECT_EQ(cellColour(html, "A1"), "#ccffcc");
    EXPECT_EQ(cellColour(html, "Total"), "#ff99cc");
}

// A copy's media hold its own data: the data size of a medium in a copy's
// rows is what that copy's jobs wrote there, and the copy's total sums it.
// The primary copies of four policies write to one disk library, each to
// disk volumes of its own (a total was once the two shared volumes' whole
// data, 4.07 TB); Laptop Secondary has a tape of its own.
TEST(MediaRecovery, CopyTotalIsTheCopysOwnData) {
    ReportJobRunner runner("rpt-media-recovery-own-data");
    const ReportJobResult r = runner.run(761205, 7761, kCopiesTask);
    ASSERT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
    std::map<std::string, std::string> media;  // policy / copy -> "bar code size, ..., Total size"
    for (const htmlcheck::RawTable& table : htmlcheck::tableMarkup(onlyReport(r)))
        for (const std::vector<std::string>& row : htmlcheck::tableGrid(table)) {
            if (row.size() != 7 || row[0] == "Storage Policy" || row[2] == "Media") continue;
            std::string& cell = media[row[0] + " / " + row[1]];
            cell += (cell.empty() ? "" : ", ") + (row[2] == "Total" ? "Total" : row[2]) + " " + row[6];
        }
    const std::map<std::string, std::string> want = {
        {"Server Plan / Primary", "DISK_V01 899.61 GB, DISK_V02 875.39 GB, Total 1.73 TB"},
        {"Database Plan / Primary", "DISK_V04 1.12 TB, Total 1.12 TB"},
        {"File Archive / Primary", "DISK_V03 378.23 GB, Total 378.23 GB"},
        {"Laptop Plan / Primary", "DISK_V05 431.25 GB, DISK_V06 415.29 GB, Total 846.54 GB"},
        {"Laptop Plan / Laptop Secondary", "TP0007L8 33.61 GB, Total 33.61 GB"},
    };
    for (const auto& w : want) EXPECT_EQ(media[w.first], w.second) << w.first;
}

// In delimited text a subtotal line has the header's fields: the label and
// the copy's data under the last two captions (copies and refresh); no
// empty line stands between the header and the first record.
TEST(MediaRecovery, TextSubtotalUnderItsColumn) {
    ReportJobRunner runner("rpt-media-recovery-text-total");
    const long long gib = 1073741824LL;
    BodyOverride body(runner.databasePath(), "RptGetMediaForCopies",
                      copyRow(1, 11, 2, "A1", 1, "Slot 1", gib, 0) + " UNION ALL " +
                          copyRow(1, 11, 2, "A2", 1, "Slot 2", 2 * gib, 0) + " UNION ALL " +
                          copyRow(2, 21, 1, "B1", 1, "Slot 5", 3 * gib, 0) + ";");
    long long job = 761400;
    for (const char* mode : {"3", "6"}) {
        SCOPED_TRACE(mode);
        execSqlite(runner.databasePath(),
                   std::string("UPDATE TM_Task SET xmlOptions = replace(replace(xmlOptions, "
                               "'<outputOptions format=\"1\"/>', '<outputOptions format=\"2\" delimiter=\",\"/>'), "
                               "'option1=\"3\"', 'option1=\"") +
                       mode + "\"') WHERE taskId = 77613;");
        const ReportJobResult r = runner.run(++job, 7761, kCopiesTask);
        EXPECT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
        const std::string text = onlyReport(r);
        const delimited::Records records = delimited::parse(text, ',');
        ASSERT_EQ(records.error, "");
        size_t width = 0, totals = 0;
        for (const std::vector<std::string>& line : records.records) {
            if (!line.empty() && line[0] == "Storage Policy") width = line.size();
            if (line.size() < 3 || line[line.size() - 3] != "Total") continue;
            ++totals;
            EXPECT_EQ(line.size(), width) << text;
            for (size_t i = 0; i + 3 < line.size(); ++i) EXPECT_EQ(line[i], "") << text;
            EXPECT_EQ(line.back(), "");  // the line's trailing delimiter
        }
        EXPECT_EQ(totals, 2u) << text;
        // The first record follows the header line at once.
        EXPECT_NE(text.find("Data size,\nPolicy 1,Copy 11,A1,"), std::string::npos) << text;
        EXPECT_EQ(width, std::string(mode) == "6" ? 9u : 8u) << text;
    }
}

// Mode 6: the first refresh bit that is set, in the order 0x100, 0x80,
// 0x40, names the reason.
TEST(MediaRecovery, RefreshReasonByFirstBit) {
    ReportJobRunner runner("rpt-media-recovery-refresh");
    BodyOverride body(runner.databasePath(), "RptGetMediaForCopies",
                      copyRow(1, 11, 4, "R1", 1, "Slot 1", 1, 0x100 | 0x40) + " UNION ALL " +
                          copyRow(1, 11, 4, "R2", 1, "Slot 2", 1, 0x80 | 0x40) + " UNION ALL " +
                          copyRow(1, 11, 4, "R3", 1, "Slot 3", 1, 0x40) + " UNION ALL " +
                          copyRow(1, 11, 4, "R4", 1, "Slot 4", 1, 0x1) + ";");
    const ReportJobResult r = runner.run(761601, 7761, kRefreshTask);
    EXPECT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
    const std::string html = onlyReport(r);
    expectEvenTables(html);
    const char* expected[] = {"R1<", "Medium reached its age limit<",          "R2<", "Medium reached its error limit<",
                              "R3<", "Retention of the data is near its end<", "R4<", "Other reason<"};
    size_t at = 0;
    for (const char* e : expected) {
        at = html.find(e, at);
        ASSERT_NE(at, std::string::npos) << e;
    }
}

// Delimited text: a subclient without media shows the not-available text
// in its media fields but keeps its location; the data lines follow the
// header and one another without empty lines, each with the header's
// fields.
TEST(MediaRecovery, TextSubclientWithoutMedia) {
    ReportJobRunner runner("rpt-media-recovery-text");
    BodyOverride body(
        runner.databasePath(), "RptGetMediaForRecovery",
        "SELECT 3, 'fileserver01', 33, 'Windows File System', 1, 'default', 2, 'Daily Set', 4, 'Projects', 0, 0, '', "
        "0, 0, '', 0, '', 0, '', 0, '', 0, '', 'Shelf 9', 'File Server 01' UNION ALL "
        "SELECT 3, 'fileserver01', 33, 'Windows File System', 1, 'default', 2, 'Daily Set', 5, 'Home', 1, 7, 'TP7', "
        "11, 1, '', 2, 'Box \"2\", top', 1, 'TapeLib01', 1, 'Server Plan', 2, 'Offsite Tape', 'Slot 7', "
        "'File Server 01';");
    const ReportJobResult r = runner.run(761202, 7761, kCsvTask);
    EXPECT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
    const std::string text = onlyReport(r);
    EXPECT_NE(text.find("\nClient,Agent type,Instance,Backup set,Subclient,Barcode,Library,Storage Policy,Copy,"
                        "Location,Container,\n"
                        "File Server 01,Windows File System,N/A,Daily Set,Projects,N/A,N/A,N/A,N/A,Shelf 9,N/A,\n"
                        "File Server 01,Windows File System,N/A,Daily Set,Home,TP7,TapeLib01,Server Plan,"
                        "Offsite Tape,Slot 7,\"Box \"\"2\"\", top\",\n"),
              std::string::npos)
        << text;
    const delimited::Records records = delimited::parse(text);
    EXPECT_EQ(records.error, "");
}

// A medium outside any library (on a shelf) has no library: its cell reads
// N/A on the page as its field does in delimited text.
TEST(MediaRecovery, MediumOfNoLibraryReadsAsInText) {
    ReportJobRunner runner("rpt-media-recovery-no-library");
    BodyOverride body(runner.databasePath(), "RptGetMediaForRecovery",
                      "SELECT 3, 'fileserver01', 33, 'Windows File System', 1, 'default', 2, 'Daily Set', 5, 'Home', "
                      "1, 7, 'TP7', 11, 1, '', 0, '', 0, '', 1, 'Server Plan', 2, 'Offsite Tape', 'Shelf 9', "
                      "'File Server 01';");
    const ReportJobResult text = runner.run(761205, 7761, kCsvTask);
    EXPECT_EQ(text.status, GEN_REP_SUCCESS) << runner.logs().all();
    EXPECT_NE(onlyReport(text).find("\nFile Server 01,Windows File System,N/A,Daily Set,Home,TP7,N/A,Server Plan,"
                                    "Offsite Tape,Shelf 9,"),
              std::string::npos)
        << onlyReport(text);
    const ReportJobResult page = runner.run(761206, 7761, kRecoveryTask);
    EXPECT_EQ(page.status, GEN_REP_SUCCESS) << runner.logs().all();
    std::vector<std::string> medium;
    for (const auto& table : htmlcheck::tableCells(onlyReport(page)))
        for (const std::vector<std::string>& row : table)
            if (std::find(row.begin(), row.end(), "TP7") != row.end()) medium = row;
    const auto at = std::find(medium.begin(), medium.end(), "TP7");
    ASSERT_NE(at, medium.end()) << onlyReport(page);
    ASSERT_NE(at + 1, medium.end());
    EXPECT_EQ(*(at + 1), "N/A") << ::testing::PrintToString(medium);
}

// A subclient's media rows name the storage policy its backup jobs are on
// (the subclient's policy, as the jobs in copies list them): Projects of
// fileserver01 is on File Archive, sqlprod01's SQL Server subclient on
// Database Plan, fileserver01's default subclient on Server Plan.
TEST(MediaRecovery, MediaRowsNameThePolicyOfTheSubclientsJobs) {
    ReportJobRunner runner("rpt-media-recovery-policy");
    const ReportJobResult r = runner.run(761203, 7761, kCsvTask);
    EXPECT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
    const delimited::Records records = delimited::parse(onlyReport(r));
    EXPECT_EQ(records.error, "");
    std::map<std::string, std::set<std::string>> policies;  // client / agent / subclient -> policies
    for (const std::vector<std::string>& f : records.records)
        if (f.size() >= 9 && !f[5].empty() && f[5] != "N/A" && f[0] != "Client")
            policies[f[0] + " / " + f[1] + " / " + f[4]].insert(f[7]);
    const std::map<std::string, std::set<std::string>> want = {
        {"File Server 01 / Windows File System / Projects", {"File Archive"}},
        {"File Server 01 / Windows File System / default", {"Server Plan"}},
        {"SQL Production 01 / SQL Server / default", {"Database Plan"}},
        {"SQL Production 01 / Windows File System / default", {"Server Plan"}},
    };
    for (const auto& w : want) EXPECT_EQ(policies[w.first], w.second) << w.first;
}

// As mlee (user 3), who may see the clients but not their policies and
// libraries: a hidden copy still says whether it is the primary copy or
// which secondary copy, so a medium holding a subclient's data on both copies
// gives two rows that can be told apart (they were the same line).
TEST(MediaRecovery, HiddenCopiesKeepTheirRowsApart) {
    ReportJobRunner runner("rpt-media-recovery-hidden");
    runTaskAsUser(runner.databasePath(), kCsvTask, 3);
    const ReportJobResult r = runner.run(761204, 7761, kCsvTask);
    EXPECT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
    const delimited::Records records = delimited::parse(onlyReport(r));
    EXPECT_EQ(records.error, "");
    std::set<std::vector<std::string>> seen;
    std::set<std::string> copies;
    for (const std::vector<std::string>& f : records.records) {
        if (f.size() < 9 || f[5].empty() || f[5] == "N/A" || f[0] == "Client") continue;
        EXPECT_TRUE(seen.insert(f).second) << ::testing::PrintToString(f);
        copies.insert(f[8]);
    }
    const std::set<std::string> want = {"Hidden from this user (primary copy)",
                                        "Hidden from this user (secondary copy 2)"};
    EXPECT_EQ(copies, want);
}

// The failure paths on copies of the demo database.
TEST(MediaRecovery, FailurePaths) {
    // The second row fails while it is read (an integer overflow).
    const std::string failing =
        "SELECT 1, 'P', 11, 'C', 2, 0, 0, 0, '', 'M1', 0, 0, 1, 'L', 1, 0, 'Slot 1', 1, 0, '' UNION ALL "
        "SELECT 1, 'P', 11, 'C', 2, 0, 0, 0, '', 'M2', 0, 0, 1, 'L', 1, 0, 'S', abs(-9223372036854775807 - 1), 0, '';";
    const struct {
        const char* what;
        const char* body;  // stands in for RptGetMediaForCopies (null: the real body)
        const char* sql;   // run on the copy first (null: nothing)
        int status;        // the job's status
        genRepStatus cause;
        bool file;  // a report file is written
        std::vector<const char*> present, absent;
    } cases[] = {
        {"no row",
         "SELECT 0, '', 0, '', 0, 0, 0, 0, '', '', 0, 0, 0, '', 0, 0, '', 0, 0, '' WHERE 0;",
         nullptr,
         GEN_REP_SUCCESS,
         GEN_REP_NO_DATA,
         true,
         {"The report holds no data for the selected criteria."},
         {"Notes:", "Barcode<", "color=\"#FFFFFF\">Media of each"}},
        {"no media agent",
         nullptr,
         "DELETE FROM APP_platform WHERE platformType = 2;",
         32,
         static_cast<genRepStatus>(32),
         false,
         {},
         {}},
        {"media agent test fails",
         nullptr,
         "DROP TABLE APP_platform;",
         GEN_REP_DB_ERROR,
         GEN_REP_DB_ERROR,
         false,
         {},
         {}},
        {"fetch error after rows",
         failing.c_str(),
         nullptr,
         GEN_REP_DB_ERROR,
         GEN_REP_DB_ERROR,
         true,
         {">M1<", "Notes:"},
         {">M2<"}},
    };
    long long job = 761300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportJobRunner runner("rpt-media-recovery-fail");
        std::unique_ptr<BodyOverride> body;
        if (c.body) body.reset(new BodyOverride(runner.databasePath(), "RptGetMediaForCopies", c.body));
        if (c.sql) execSqlite(runner.databasePath(), c.sql);
        const ReportJobResult r = runner.run(++job, 7761, kCopiesTask);
        EXPECT_EQ(r.status, c.status) << runner.logs().all();
        if (c.cause == GEN_REP_SUCCESS) {
            EXPECT_TRUE(r.causes.empty());
        } else {
            EXPECT_EQ(r.causes.size(), 1u);
        }
        if (!c.file) {
            for (const std::string& f : r.files) EXPECT_EQ(testfiles::readFile(f), "") << f;
            continue;
        }
        const std::string html = onlyReport(r);
        expectEvenTables(html);
        for (const char* p : c.present) EXPECT_NE(html.find(p), std::string::npos) << p;
        for (const char* a : c.absent) EXPECT_EQ(html.find(a), std::string::npos) << a;
    }
}
