// The restore history report on fixed rows of its procedures, through the
// service: golden files of its tables, one per behaviour, the table of
// report types and formats, cases of cells and rows, and the error paths.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "DemoInstallation.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "RestoreHistTestSupport.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "genReportBase.h"

using namespace std::string_literals;

using namespace rhtest;

namespace {

const char* const kArea = "restorehist";
// The bits choose the file lists a run asks for and are tested alone and together: failed alone is
// compared with the word4 golden files, restored alone with word3, and both at once with word0.
constexpr unsigned long long kFailedFiles = 0x20000ULL;
constexpr unsigned long long kRestoredFiles = 0x200000000ULL;

// Holds one runner for the whole of a test, so that a test can put the same rows through several
// types and formats and compare the outputs. GoogleTest builds a new fixture object for each test,
// so the runner and the job counter start afresh there.
class RestoreHistoryRows : public ::testing::Test {
protected:
    // The setting has to be in place before the first run, because the file lists of jobs such as
    // 3100105 are read from the demo spool in the source tree.
    RestoreHistoryRows() : m_runner("rpt-restorehist-rows") {
        m_runner.installation().setSetting("Reports", "dReportInfoSpoolDir",
                                           std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    }

    // Stores the task's type, format, flags, selection and options, then runs a job over the given
    // rows; the order matters because the job works from the stored task. Without machine rows the
    // second body is an empty string, not the result of vmBodyOf on an empty list.
    Written run(const std::vector<Row>& rows, int type, int format, unsigned long long flags = 0,
                const std::string& selection = "", const std::string& optionAttrs = "",
                const std::vector<Row>& vms = {}) {
        setTask(m_runner.databasePath(), type, format, flags, selection, optionAttrs);
        return runTask(m_runner, ++m_job, type, bodyOf(rows), vms.empty() ? "" : vmBodyOf(vms));
    }

    ReportJobRunner m_runner;
    // Raised before it is used, so the first job of a test is 930101 and further runs in the same
    // test get ids of their own.
    long long m_job = 930100;
};

// The job table of an HTML report: the table whose header holds the job id.
std::string jobTable(const std::string& html) { return tableHolding(html, "Job ID<BR>"s); }

// The row under the job row that holds the file lists.
std::string listRow(const std::string& html) {
    const size_t at = html.find("Restored files"s);
    if (at == std::string::npos) return "";
    // Goes back from the label to the nearest row start and on to the next row end. The tags are
    // matched in lower case, so a row written as <TR> would not be found here.
    const size_t start = html.rfind("<tr", at);
    const size_t end = html.find("</tr>", at);
    // The 5 is the length of "</tr>", which keeps the closing tag in the cut. A missing tag gives
    // an empty string, so the comparison with the golden file fails instead of substr throwing on
    // npos.
    return start == std::string::npos || end == std::string::npos ? "" : html.substr(start, end + 5 - start) + "\n";
}

// An empty string from balanceProblem stands for balanced tags. The checks are EXPECTs, so a
// caller goes on after a failure and one run can report several broken tables.
void expectWellFormedHtml(const std::string& html) {
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    // Rows are measured against the first row of their own table. widths[0] is read inside the
    // inner loop, so a table without rows is never indexed.
    for (const auto& widths : htmlcheck::tableRowWidths(html))
        for (int w : widths) EXPECT_EQ(w, widths[0]);
}

// Every delimited line has as many fields as the header line of its table
// (the line after a table's title line); blank lines separate tables.
void expectWholeRows(const std::string& text, char delimiter) {
    // The text is parsed, not split at the delimiter, because a quoted field may itself hold
    // commas or line breaks. The ASSERT below leaves this helper on a parse error, but the calling
    // test carries on.
    const delimited::Records parsed = delimited::parse(text, delimiter);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    const auto& rows = parsed.records;
    size_t header = 0;
    // True at the start and after a blank line, until a header has been read. For the records
    // "Title", "A,B,C", "1,2,3", blank, "X,Y" the width becomes 3, the third record is checked
    // against it, and the blank one makes "X,Y" a new header of width 2.
    bool expectHeader = true;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& fields = rows[i];
        // A blank line may arrive as a record with no fields or with one empty field; both forms
        // end the table.
        const bool blank = fields.empty() || (fields.size() == 1 && fields[0].empty());
        if (blank) {
            expectHeader = true;
            continue;
        }
        // A table title line (one field) before its header line.
        if (expectHeader && fields.size() == 1) continue;
        // The first record with more than one field after a blank line sets the width for the
        // records below it.
        if (expectHeader) {
            header = fields.size();
            expectHeader = false;
            continue;
        }
        // A one-field record below a header is no longer taken for a title: it is compared too,
        // and fails under a header of two or more fields.
        EXPECT_EQ(fields.size(), header) << "line " << i;
    }
}

}  // namespace

TEST_F(RestoreHistoryRows, SummaryGroupedByDestinationClient) {
    Row db = destinationGroupRow(4, "sqlprod01", 2);
    // The group of two jobs is given one in o_partSuc and one in o_success, while the group before
    // it has client id 0 and an empty name. The golden files thus hold a named and an unnamed
    // group beside the overall row.
    db["o_partSuc"] = "1";
    db["o_success"] = "1";
    const std::vector<Row> rows = {overallRow(3), destinationGroupRow(0, "", 1), db, jobRow(7001)};
    const std::string byDestination =
        "<jobSelectionOptions groupBy=\"8\"><jobFilter><jobStates allStates=\"1\"/></jobFilter></jobSelectionOptions>";
    // Both formats get the same rows and the same selection, so the two golden files describe the
    // same summary. Just the summary table is cut from the page, which keeps the HTML golden file
    // independent of the job table and the notes.
    Written html = run(rows, 7720, 1, 0, byDestination);
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "summary_by_destination.html", tableHolding(html.main, ">Summary<"));

    Written csv = run(rows, 7720, 2, 0, byDestination);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "summary_by_destination.csv", csv.file("_Summary.csv"));
}

TEST_F(RestoreHistoryRows, JobRowsPerType) {
    // One job with several optional cells filled goes through three report types, so differences
    // between the golden files come from the type and not from the data. The angle brackets in the
    // instance name show how markup characters in a value are written.
    Row job = jobRow(7001);
    job["o_hivecellId"] = "5";
    job["o_cellName"] = q("remote-cell");
    job["o_initFrom"] = "3";
    job["o_optype"] = "48";
    job["o_instanceName"] = q("Instance <1>");
    const std::vector<Row> rows = {overallRow(1), job};
    const struct {
        int type;
        const char* golden;
    } cases[] = {{7720, "job_7720.html"}, {7718, "job_7718.html"}, {7789, "job_7789.html"}};
    // The trace puts the type into a failure message. A failed ASSERT ends the whole test, so the
    // types after it are not run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Written w = run(rows, c.type, 1);
        ASSERT_EQ(w.status, GEN_REP_SUCCESS);
        expectGoldenFile(kArea, c.golden, jobTable(w.main));
    }
    Written csv = run(rows, 7720, 2);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "job_7720.csv", csv.file("_Details.csv"));

    Written condensed = run(rows, 7720, 3);
    ASSERT_EQ(condensed.status, GEN_REP_SUCCESS);
    // The table is looked up by the job id because jobTable searches for the "Job ID<BR>" header,
    // which this layout does not have.
    expectGoldenFile(kArea, "job_condensed.html", tableHolding(condensed.main, "7001"));
    // No summary table and no job table header in the condensed layout.
    EXPECT_EQ(condensed.main.find(">Summary<"), std::string::npos);
}

TEST_F(RestoreHistoryRows, FileListsWithTheirFilterWords) {
    // Job 3100105 to client 4 has a list in the demo spool: fifteen
    // restored entries (filter word 3) and two failed ones (filter word 4),
    // one of them with a comma and quotes.
    Row job = jobRow(3100105);
    job["o_destClientId"] = "4";
    const std::vector<Row> rows = {overallRow(1), job};
    // The number at the end of a golden name is the filter word expected for the flags: both bits
    // give 0, restored alone 3, failed alone 4.
    const struct {
        unsigned long long flags;
        const char* golden;
    } cases[] = {{kFailedFiles | kRestoredFiles, "file_list_word0"},
                 {kRestoredFiles, "file_list_word3"},
                 {kFailedFiles, "file_list_word4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        Written html = run(rows, 7720, 1, c.flags);
        ASSERT_EQ(html.status, GEN_REP_SUCCESS);
        expectWellFormedHtml(html.main);
        expectGoldenFile(kArea, std::string(c.golden) + ".html", listRow(html.main));
        Written csv = run(rows, 7720, 2, c.flags);
        ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
        // The entry with a comma and quotes makes this check count: badly quoted, it would split
        // into extra fields and the job's line would be wider than its header.
        expectWholeRows(csv.file("_Details.csv"), ',');
        // The lists are the last field of the job's line.
        const delimited::Records lines = delimited::parse(csv.file("_Details.csv"), ',');
        // Record 1 is read as the job's line, after the header in record 0. The field compared is
        // the last but one; with fewer than two fields the unsigned size() - 2 would wrap to a
        // huge index, so the size is asserted first.
        ASSERT_GE(lines.records.size(), 2u);
        const std::vector<std::string>& job = lines.records[1];
        ASSERT_GE(job.size(), 2u);
        expectGoldenFile(kArea, std::string(c.golden) + ".txt", job[job.size() - 2] + "\n");
    }
}

TEST_F(RestoreHistoryRows, ReplicatedMachineTable) {
    Row job = jobRow(7001);
    job["o_appType"] = "106";
    const std::vector<Row> rows = {overallRow(1), job};
    // The arguments after the name are the machine's status and its power state. Angle brackets in
    // the second name test the escaping in the page, and the CSV run below writes the same two
    // machines.
    const std::vector<Row> vms = {vmRow("app-vm01", 0, 1), vmRow("db <vm02>", 1, 2)};
    Written html = run(rows, 8014, 1, 0, "", "", vms);
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    expectWellFormedHtml(html.main);
    expectGoldenFile(kArea, "machines_8014.html", tableHolding(html.main, ">Replicated virtual machines<"));
    Written csv = run(rows, 8014, 2, 0, "", "", vms);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "machines_8014.csv", csv.file("_Details.csv"));
    expectWholeRows(csv.file("_Details.csv"), ',');
}

// A machine's power status reads as a power state, in words of its own:
// never a job's, a schedule's or an update's status.
TEST_F(RestoreHistoryRows, PowerStatusOfAReplicatedMachine) {
    Row job = jobRow(7001);
    job["o_appType"] = "106";
    // Code 7 stands for a value outside the known states and has to read the same as 0.
    const struct {
        int code;
        const char* words;
    } cases[] = {{0, "Not known"}, {1, "Powered on"}, {2, "Powered off"}, {3, "Suspended"}, {7, "Not known"}};
    std::vector<Row> vms;
    // The code becomes part of the machine's name, vm0 to vm7, so that a single run covers the
    // five codes and the loop below can find each line by its first field.
    for (const auto& c : cases) vms.push_back(vmRow("vm" + std::to_string(c.code), 0, c.code));
    Written csv = run({overallRow(1), job}, 8014, 2, 0, "", "", vms);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    const delimited::Records lines = delimited::parse(csv.file("_Details.csv"), ',');
    ASSERT_TRUE(lines.error.empty()) << lines.error;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string machine = "vm" + std::to_string(c.code);
        // The starting text makes a machine that is missing from the file fail with a readable
        // message. The size is tested before field 8, the power state, is read, so short records
        // such as titles are passed over.
        std::string power = "(no line)";
        for (const auto& fields : lines.records)
            if (fields.size() > 8 && fields[0] == machine) power = fields[8];
        EXPECT_EQ(power, c.words);
    }
}

// Every type in every format: balanced HTML with rows as wide as their
// header; every delimited line as many fields as its header.
TEST_F(RestoreHistoryRows, EveryTypeAndFormatWritesBalancedTablesAndWholeRows) {
    // The three jobs differ on purpose: a plain one, a running one with a phase, and one of agent
    // type 106 whose failure reason holds markup. Together they fill cells that a plain job leaves
    // empty, where a row could lose or gain a column.
    Row running = jobRow(7002);
    running["o_status"] = "0";
    running["o_state"] = "1";
    running["o_currentPhaseName"] = q("Restore");
    Row vm106 = jobRow(7003);
    vm106["o_appType"] = "106";
    vm106["o_failReason"] = q("Target <b>not</b> reachable");
    vm106["o_status"] = "3";
    const std::vector<Row> rows = {overallRow(3), destinationGroupRow(4, "sqlprod01", 3), jobRow(7001), running, vm106};
    // The second machine has a status and a power state outside the known codes, so the fallback
    // texts also have to fit the row.
    const std::vector<Row> vms = {vmRow("app-vm01", 0, 1), vmRow("odd-vm", 9, 7)};
    const std::string selection =
        "<jobSelectionOptions groupBy=\"8\"><jobFilter><jobStates allStates=\"1\"/></jobFilter>"
        "<columns column19=\"1\" column28=\"1\"/></jobSelectionOptions>";
    const unsigned long long flags = 0x40000 | 0x4000 | kFailedFiles | kRestoredFiles;
    for (int type : {7718, 7719, 7720, 7733, 7759, 7789, 8014}) {
        // The extra attribute is tried for type 8014 alone; *option39 is the first character,
        // which is zero for the empty string. That makes 2 x 5 runs for 8014 and 6 x 5 for the
        // other types, 40 in all.
        for (const char* option39 : {"", " option39=\"1\""}) {
            if (type != 8014 && *option39) continue;
            // Formats 1, 3 and 13 are checked as HTML pages, 2 as comma-separated files and 5 as
            // tab-separated files with the .xls extension.
            for (int format : {1, 3, 13, 2, 5}) {
                SCOPED_TRACE("type " + std::to_string(type) + " format " + std::to_string(format) + option39);
                Written w = run(rows, type, format, flags, selection, option39, vms);
                ASSERT_EQ(w.status, GEN_REP_SUCCESS);
                if (format == 2 || format == 5) {
                    const char delimiter = format == 2 ? ',' : '\t';
                    const std::string ext = format == 2 ? ".csv" : ".xls";
                    expectWholeRows(w.file("_Summary" + ext), delimiter);
                    expectWholeRows(w.file("_Details" + ext), delimiter);
                    // An empty file would pass expectWholeRows, since it has no line to compare;
                    // looking for a job id proves that rows were written.
                    EXPECT_NE(w.file("_Details" + ext).find("7001"), std::string::npos);
                } else {
                    ASSERT_FALSE(w.main.empty());
                    expectWellFormedHtml(w.main);
                    // The failure reason of job 7003 must reach the page escaped, not as a real
                    // bold tag.
                    EXPECT_EQ(w.main.find("<b>not</b>"), std::string::npos);
                }
            }
        }
    }
}

namespace {

// One run of the report with the texts to look for in its output. The texts are plain substrings,
// not patterns, so their surrounding characters, such as a leading comma or ">", pin them to the
// start or end of a cell.
struct EdgeCase {
    const char* what;
    std::vector<Row> rows;
    int type;
    int format;
    unsigned long long flags;
    std::string selection;
    std::string optionAttrs;
    // Left empty, the run passes no machine body at all.
    std::vector<Row> vms;
    std::vector<std::string> shown;   // texts the report holds
    std::vector<std::string> absent;  // texts it does not hold
};

// Works on its own copy, so the row passed in can be reused by other cases. A value replaces or
// adds a column and is SQL text: numbers are given bare, strings go through q().
Row with(Row r, const std::map<std::string, std::string>& values) {
    for (const auto& v : values) r[v.first] = v.second;
    return r;
}

}  // namespace

TEST_F(RestoreHistoryRows, EdgeCases) {
    const std::string na = "N/A"s;
    const Row job = jobRow(7001);
    // Lets jobs in whatever state through. The running-job cases that expect output use it, while
    // the rejecting case sets allStates to 0 and names another state.
    const std::string allStates = "<jobFilter><jobStates allStates=\"1\"/></jobFilter>";
    // Some values sit right at a limit. With failedItemsStatus at 5 the job with 4 failed objects
    // is left out and the one with exactly 5 stays. The leading comma of ",2:0" ties the hours to
    // the start of the field, so 12:05 would not match, and the closing 0 allows 2:00 to 2:09. For
    // operation type 29 the failed list shows the path with status 3 but not with status 1.
    const std::vector<EdgeCase> cases = {
        {"summary rows only: no job table", {overallRow(2)}, 7720, 1, 0, "", "", {}, {">Summary<"}, {"Job ID<BR>"s}},
        {"option 37 present but 0, option 38 at 5: fewer failed objects left out, summary rows too",
         {with(overallRow(1), {{"o_totFailed", "2"}}), with(job, {{"o_totFailed", "4"}}),
          with(jobRow(7002), {{"o_totFailed", "5"}})},
         7720,
         2,
         0,
         "",
         " failedItemsOnly=\"0\" failedItemsStatus=\"5\"",
         {},
         {"7002"},
         {"7001"}},
        {"a running job that the filter rejects",
         {overallRow(2), with(job, {{"o_status", "0"}, {"o_state", "1"}}), jobRow(7002)},
         7720,
         1,
         0,
         "<jobSelectionOptions><jobFilter><jobStates allStates=\"0\" state2=\"1\"/></jobFilter></jobSelectionOptions>",
         "",
         {},
         {" 7002"},
         {" 7001"}},
        {"a running job without an end mark: the time since its start",
         {overallRow(1), with(job, {{"o_status", "0"},
                                    {"o_state", "1"},
                                    {"o_endTime", "0"},
                                    {"o_duration", "0"},
                                    {"o_startTime", std::to_string(demoClock() - 7200)}})},
         7720,
         2,
         0,
         "<jobSelectionOptions>" + allStates + "</jobSelectionOptions>",
         "",
         {},
         {",2:0"},  // two hours and the minutes the run took, however slow the machine
         {}},
        {"a running job that is kept shows its phase",
         {overallRow(1), with(job, {{"o_status", "0"}, {"o_state", "1"}, {"o_currentPhaseName", q("Restore phase")}})},
         7720,
         1,
         0,
         "<jobSelectionOptions>" + allStates + "</jobSelectionOptions>",
         "",
         {},
         {"Restore phase"},
         {}},
        {"agent type 106: one not-available text in the objects cell",
         {overallRow(1), with(job, {{"o_appType", "106"}})},
         7720,
         1,
         0,
         "",
         "",
         {},
         {">" + na + "</font>"},
         {na + "<BR>(", "(1,190"}},
        {"operation type 29, restored list, status 1: the path",
         {overallRow(1), with(job, {{"o_optype", "29"}, {"o_path", q("/restore/target9")}})},
         7720,
         1,
         kRestoredFiles,
         "",
         "",
         {},
         {"/restore/target9"},
         {}},
        {"operation type 29, failed list, status 1: not available",
         {overallRow(1), with(job, {{"o_optype", "29"}, {"o_path", q("/restore/target9")}})},
         7720,
         1,
         kFailedFiles,
         "",
         "",
         {},
         {"<LI>" + na},
         {"/restore/target9"}},
        {"operation type 29, failed list, status 3: the path",
         {overallRow(1), with(job, {{"o_optype", "29"}, {"o_status", "3"}, {"o_path", q("/restore/target9")}})},
         7720,
         1,
         kFailedFiles,
         "",
         "",
         {},
         {"/restore/target9"},
         {}},
        {"job id 0: no file list",
         {overallRow(1), jobRow(0)},
         7720,
         1,
         kRestoredFiles,
         "",
         "",
         {},
         {},
         {"Restored files"s}},
        {"a list that cannot be fetched",
         {overallRow(1), jobRow(7001)},
         7720,
         1,
         kRestoredFiles,
         "",
         "",
         {},
         {"The result list could not be read"s},
         {}},
        {"size unit 3 in the machine table",
         {overallRow(1), job},
         8014,
         1,
         0,
         "<jobSelectionOptions><jobFilter sizeUnit=\"3\"/></jobSelectionOptions>",
         "",
         {vmRow("vm1", 0, 1)},
         {"Restored size (KB)"s, ">2.00 GB<"},
         {}},
        {"size unit 4 in the machine table",
         {overallRow(1), job},
         8014,
         1,
         0,
         "<jobSelectionOptions><jobFilter sizeUnit=\"4\"/></jobSelectionOptions>",
         "",
         {vmRow("vm1", 0, 1)},
         {"Restored size (Bytes)"s},
         {}},
        {"size unit 5 in the machine table",
         {overallRow(1), job},
         8014,
         1,
         0,
         "<jobSelectionOptions><jobFilter sizeUnit=\"5\"/></jobSelectionOptions>",
         "",
         {vmRow("vm1", 0, 1)},
         {"Restored size (TB)"s},
         {}},
        {"an unknown machine status and power state",
         {overallRow(1), job},
         8014,
         2,
         0,
         "",
         "",
         {vmRow("vm1", 9, 7)},
         {"vm1," + std::string("vm1_DR,esx-dr01,") + na + ",", "Not known"s},
         {}},
        {"the machine table in a row across the job table",
         {overallRow(1), job},
         8014,
         1,
         0,
         "",
         "",
         {vmRow("vm1", 0, 1)},
         {"BGCOLOR=\"#FFFFFF\"><font size=2>&nbsp;<BR>"},
         {}},
        {"the machine table on its own in the condensed layout",
         {overallRow(1), job},
         8014,
         3,
         0,
         "",
         "",
         {vmRow("vm1", 0, 1)},
         {"Replicated virtual machines"s},
         {"BGCOLOR=\"#FFFFFF\"><font size=2>&nbsp;<BR>"}},
        {"a job without machines has no machine table",
         {overallRow(1), job},
         8014,
         1,
         0,
         "",
         "",
         {},
         {},
         {"Replicated virtual machines"s}},
        {"group breaks by destination client in HTML",
         {overallRow(2), jobRow(7001), with(jobRow(7002), {{"o_destClientId", "6"}, {"o_destClientName", q("web01")}})},
         7720,
         1,
         0,
         "<jobSelectionOptions groupBy=\"8\">" + allStates + "</jobSelectionOptions>",
         "",
         {},
         {"border-top:3px solid #808080"},
         {"&nbsp;</TD></TR>"}},
    };
    // The checks are EXPECTs, so one failing case does not stop the others, and the trace names
    // the case.
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Written w = run(c.rows, c.type, c.format, c.flags, c.selection, c.optionAttrs, c.vms);
        EXPECT_EQ(w.status, GEN_REP_SUCCESS);
        // CSV output is spread over two files; they are joined so that an absent text is ruled out
        // in both the summary and the details.
        const std::string out = c.format == 2 ? w.file("_Summary.csv") + w.file("_Details.csv") : w.main;
        if (c.format != 2) expectWellFormedHtml(out);
        for (const std::string& s : c.shown) EXPECT_NE(out.find(s), std::string::npos) << s;
        for (const std::string& s : c.absent) EXPECT_EQ(out.find(s), std::string::npos) << s;
    }
}

// Does without the fixture, since each case needs a database and a log of its own: the expected
// count of one log line would otherwise include the cases before it.
TEST(RestoreHistoryErrors, ErrorPathsEndWithTheirStatusAndCause) {
    // The table does not exist, so the statement fails before it can give a row.
    const std::string kUnreadable = "SELECT o_type FROM rpt_no_such_table;";
    Row broken = jobRow(3);
    // SQLite raises an integer overflow for abs() of the smallest 64-bit integer, so this row
    // fails when it is evaluated, after the rows before it have been delivered. The subtraction is
    // needed because 9223372036854775808 does not fit a 64-bit literal.
    broken["o_jobId"] = "abs(-9223372036854775807 - 1)";
    std::string noRow = bodyOf({overallRow(0)});
    // The clause goes in before the last character of the body, inside the statement, and its
    // false condition leaves a valid query that returns nothing. The report has to treat that like
    // the marker row overallRow(0).
    noRow.insert(noRow.size() - 1, " WHERE 0");
    // Status is how the job ends and cause is what it records: a report without data ends with
    // success but still carries the no-data cause. A null logLine or kept switches that check off.
    const struct {
        const char* what;
        int format;
        std::string body;
        int status;
        genRepStatus cause;
        const char* logLine;
        const char* kept;
    } cases[] = {
        {"the no-data marker", 1, bodyOf({overallRow(0)}), GEN_REP_SUCCESS, GEN_REP_NO_DATA, nullptr, nullptr},
        {"no row at all", 1, noRow, GEN_REP_SUCCESS, GEN_REP_NO_DATA, nullptr, nullptr},
        {"the first fetch fails", 1, kUnreadable, GEN_REP_DB_ERROR, GEN_REP_DB_ERROR,
         "Error fetching backup history list for task", nullptr},
        {"a later fetch fails", 1, bodyOf({overallRow(3), jobRow(1), jobRow(2), broken}), GEN_REP_DB_ERROR,
         GEN_REP_DB_ERROR, "Error fetching backup history list for task", " 2<"},
        {"job rows without a summary row", 1, bodyOf({jobRow(1), jobRow(2)}), GEN_REP_SUCCESS, GEN_REP_SUCCESS, nullptr,
         " 2<"},
        {"the first fetch fails in XML", 12, kUnreadable, GEN_REP_DB_ERROR, GEN_REP_DB_ERROR,
         "Error fetching backup history list for task", "</Rpt_RestoreJobReport>"},
        // A no-data marker after other rows still ends the report with 2.
        {"the no-data marker after rows", 1, bodyOf({overallRow(2), jobRow(1), jobRow(2), overallRow(0)}),
         GEN_REP_SUCCESS, GEN_REP_NO_DATA, nullptr, " 2<"},
        {"the no-data marker after rows in XML", 12, bodyOf({overallRow(2), jobRow(1), jobRow(2), overallRow(0)}),
         GEN_REP_SUCCESS, GEN_REP_NO_DATA, nullptr, "</Rpt_RestoreJobReport>"},
    };
    long long job = 930000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportJobRunner runner("rpt-restorehist-errors");
        setTask(runner.databasePath(), 7720, c.format, 0, "");
        const Written w = runTask(runner, ++job, 7720, c.body);
        EXPECT_EQ(w.status, c.status) << runner.logs().all();
        // Success as the cause means that none may be recorded. Otherwise the count is asserted
        // first, because causes[0] is read next.
        if (c.cause == GEN_REP_SUCCESS) {
            EXPECT_TRUE(w.causes.empty());
        } else {
            ASSERT_EQ(w.causes.size(), 1u);
            EXPECT_EQ(w.causes[0].messageId, genReportBase::getGUIErrorId(c.cause));
        }
        if (c.logLine) {
            // Exactly one line is expected, so an error logged again by an outer level would fail
            // here as well.
            EXPECT_EQ(runner.logs().count(c.logLine), 1u) << runner.logs().all();
        }
        // The remaining cases are XML, which the HTML checks do not fit; for them the closing root
        // tag in kept shows that the document was finished.
        if (c.format == 1) {
            ASSERT_FALSE(w.main.empty());
            expectWellFormedHtml(w.main);
        }
        if (c.kept) {
            // " 2<" is the end of the cell with job id 2, the last good row before the error or
            // marker. Finding it proves that rows already written are not thrown away.
            EXPECT_NE(w.main.find(c.kept), std::string::npos);
        }
        if (c.cause == GEN_REP_NO_DATA && c.format == 1 && c.kept == nullptr) {
            // Only the no-data line: no notes or colour legend after it.  (A
            // marker after rows ends the table the rows are in, no line.)
            EXPECT_NE(w.main.find("The report holds no data for the selected criteria."), std::string::npos) << w.main;
            EXPECT_EQ(w.main.find("Notes:"), std::string::npos) << w.main;
        }
    }
}

// The options row: job 3100102's options name its machines by GUID and
// carry virtual-centre credentials; job 3100101 (agent type 84) has the
// regular-expression option on.
TEST_F(RestoreHistoryRows, OptionsRowWithMachineNamesAndNoCredentials) {
    Row replication = jobRow(3100102);
    replication["o_appType"] = "106";
    Row mailbox = jobRow(3100101);
    mailbox["o_appType"] = "84";
    const std::vector<Row> rows = {overallRow(2), replication, mailbox};
    // The flag alone is not enough: the last run of this test sets it without option 34 and gets
    // no options row.
    const unsigned long long optionsRow = 0x100000;
    Written html = run(rows, 7720, 1, optionsRow, "", " option34=\"1\"");
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    expectWellFormedHtml(html.main);
    // The virtual-centre host name appears in the options and serves to find their row. It is
    // asserted before the cut, since rfind from npos would search from the end of the page and
    // pick some other row.
    const size_t at = html.main.find("vc01.corp.example.net");
    ASSERT_NE(at, std::string::npos);
    const size_t start = html.main.rfind("<tr", at);
    expectGoldenFile(kArea, "options_row.html",
                     html.main.substr(start, html.main.find("</tr>", at) + 5 - start) + "\n");
    Written csv = run(rows, 7720, 2, optionsRow, "", " option34=\"1\"");
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    expectWholeRows(csv.file("_Details.csv"), ',');
    const delimited::Records lines = delimited::parse(csv.file("_Details.csv"), ',');
    ASSERT_GE(lines.records.size(), 3u);
    // The replication job comes first in the rows, so its line follows the header. As with the
    // file lists, the field compared is the last but one.
    const std::vector<std::string>& job = lines.records[1];
    ASSERT_GE(job.size(), 2u);
    expectGoldenFile(kArea, "options_row.txt", job[job.size() - 2] + "\n");
    // The log is searched along with both outputs, because the options could leak there too. The
    // GUID must be gone as well, having been replaced by the machine name checked below.
    for (const std::string& text : {html.main, csv.file("_Details.csv"), m_runner.logs().all()}) {
        EXPECT_EQ(text.find("Vc-Secret-7"), std::string::npos);
        EXPECT_EQ(text.find("5f2b6c1e-0a11-4c3e-9b55-000000000101"), std::string::npos);
    }
    EXPECT_NE(html.main.find("app-vm01"), std::string::npos);
    // Agent type 84: the regular-expression option shown switched off.
    EXPECT_NE(html.main.find("Detect regular expressions: 0"), std::string::npos);
    EXPECT_EQ(html.main.find("Detect regular expressions: 1"), std::string::npos);
    // Without option 34 there is no options row.
    Written none = run(rows, 7720, 1, optionsRow);
    EXPECT_EQ(none.main.find("vc01.corp.example.net"), std::string::npos);
}

// PDF (format 6) goes through the HTML road and the converter; a fetch error
// of the machine table after a machine ends the report with 3, the nested
// table closed and the job rows after it written.
TEST_F(RestoreHistoryRows, PdfAndAMachineTableThatFailsLate) {
    const std::vector<Row> rows = {overallRow(1), jobRow(7001)};
    Written pdf = run(rows, 8014, 6, 0, "", "", {vmRow("vm1", 0, 1)});
    EXPECT_EQ(pdf.status, GEN_REP_SUCCESS);
    ASSERT_EQ(pdf.files.size(), 1u);
    // Searching backwards from position 0 can match just at the very start, so this tests for a
    // prefix without scanning the file.
    EXPECT_EQ(pdf.main.rfind("%PDF", 0), 0u);

    Row broken = vmRow("vm2", 0, 1);
    broken["o_vmRestoredSize"] = "abs(-9223372036854775807 - 1)";
    // The first machine is delivered and the second fails in evaluation, so the error comes while
    // the nested table is open. Balanced HTML and the row of job 7002 then show that the table was
    // closed and the report went on.
    Written late = run({overallRow(2), jobRow(7001), jobRow(7002)}, 8014, 1, 0, "", "", {vmRow("vm1", 0, 1), broken});
    EXPECT_EQ(late.status, GEN_REP_DB_ERROR);
    expectWellFormedHtml(late.main);
    EXPECT_NE(late.main.find(">vm1<"), std::string::npos);
    EXPECT_NE(late.main.find(" 7002<"), std::string::npos);
    EXPECT_EQ(m_runner.logs().count("Error fetching info. Error ["), 1u) << m_runner.logs().all();
}
