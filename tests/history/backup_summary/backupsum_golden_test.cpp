// The backup job summary report on fixed rows of the history procedure:
// golden files of its tables, one per behaviour, and tables of cell cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BackupSummaryTestSupport.h"
#include "BodyOverride.h"
#include "DBQueryCount.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "genReportBase.h"

using namespace std::string_literals;

using namespace bstest;

namespace {

// Feeds made-up rows through the report and compares what it writes with golden files or with
// single cells. A test builds rows, the fixture's run method stores the task settings, puts the
// rows in place of the history procedure and runs the job, and the test then cuts one table or
// text file out of the result. The golden files share this area name. Tests that vary one value
// use tables of cases instead, so that a failure names its case.
const char* const kArea = "backupsummary";

// Result of one run. The HTML is loaded at once, other files when asked for by suffix. A missing
// file gives an empty text, so tests check the status or the content before they rely on it.
struct Written {
    int status = -1;
    std::vector<std::string> files;
    std::string html;  // the HTML file, when there is one
    std::string file(const std::string& suffix) const {
        const std::string f = fileEndingWith(files, suffix);
        return f.empty() ? std::string() : testfiles::readFile(f);
    }
};

// The test framework makes a new fixture object for each test, so the database, the settings and
// the job counter start afresh and changes in one test do not reach the next.
class BackupSummaryRows : public ::testing::Test {
protected:
    BackupSummaryRows() : m_runner("rpt-backupsum-rows") {}

    Written run(const std::vector<Row>& rows, int format, unsigned long long flags = 0,
                const std::string& selection = "", int templateType = 0, int type = 7715,
                const std::string& optionAttrs = "") {
        // The same stored task is used for each run and rewritten here, so nothing of an earlier
        // run's format, flags or selection carries over within a test.
        setTask(m_runner.databasePath(), type, format, templateType, flags, selection, optionAttrs);
        // Has to be a named local: a temporary would be destroyed at the end of this statement,
        // before the job reads its rows.
        BodyOverride body(m_runner.databasePath(), "RptBkpHistoryInfo", bodyOf(rows));
        // The counter goes up before use, so the first job of a test is 928501 and two runs in one
        // test never share a number.
        const ReportJobResult r = m_runner.run(++m_job, type, kTask);
        Written out;
        out.status = r.status;
        out.files = r.files;
        // The part ".htm" also matches ".html". Text formats write no such file and leave html
        // empty; if there were several, the last one would be kept.
        for (const std::string& f : r.files)
            if (f.find(".htm") != std::string::npos) out.html = testfiles::readFile(f);
        return out;
    }

    ReportJobRunner m_runner;
    long long m_job = 928500;
};

// The job table of a report: from its header row to its end.
std::string jobTable(const std::string& html) { return tableHolding(html, "Job ID<BR>"s); }

}  // namespace

TEST_F(BackupSummaryRows, SummaryTables) {
    // The total of 3 is the sum of the two client rows, 2 and 1, though just one job row follows:
    // the tables compared here come from the summary rows. The markup in the second client's name
    // brings escaping into the golden files.
    const std::vector<Row> grouped = {overallRow(3, 3), groupRow(3, "fs01", "fs01.example.test", 2),
                                      groupRow(4, "db01 <b>x</b>", "db01.example.test", 1), jobRow(7001, 3, "fs01")};
    // Grouping 2 is by client. Two job states are named and the all-states switch is off, so the
    // selection is a real restriction.
    const std::string byClient =
        "<jobSelectionOptions groupBy=\"2\"><jobFilter><jobStates allStates=\"0\" "
        "state2=\"1\" state5=\"1\"/></jobFilter></jobSelectionOptions>";
    // The leading bracket ties the match to the start of the cell text; a longer title that merely
    // ends in "Summary" does not match.
    const std::string summaryTitle = ">Summary</font>";

    Written html = run(grouped, 1, 0, byClient);
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "summary_option_by_client.html", tableHolding(html.html, summaryTitle));

    Written csv = run(grouped, 2, 0, byClient);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "summary_option_by_client.csv", csv.file("_Summary.csv"));

    const std::vector<Row> ungrouped = {overallRow(1, 1), jobRow(7001, 3, "fs01")};
    Written template2 = run(ungrouped, 1, 0, "", 2);
    ASSERT_EQ(template2.status, GEN_REP_SUCCESS);
    // The template layout does not depend on the template type.
    expectGoldenFile(kArea, "summary_template.html", tableHolding(template2.html, summaryTitle));

    // Format 13 with template type 1 is held against the same golden file as format 1 with type 2.
    // A change that is meant for one of them will fail the other.
    Written template1 = run(ungrouped, 13, 0, "", 1);
    ASSERT_EQ(template1.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "summary_template.html", tableHolding(template1.html, summaryTitle));

    // Delimited text has its own golden file, as its layout cannot be compared with the HTML one.
    Written template1Csv = run(ungrouped, 2, 0, "", 1);
    ASSERT_EQ(template1Csv.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "summary_template_type1.csv", template1Csv.file("_Summary.csv"));
}

// A size unit chosen: each size caption carries it, the size on media's
// too, in the summary and in the job table; the space-saving percentage
// that shares its cell carries none.  Without one each size shows its own.
TEST_F(BackupSummaryRows, SizeCaptionsCarryTheUnitAndThePercentageNone) {
    const std::vector<Row> rows = {overallRow(1, 1), jobRow(7001, 3, "fs01")};
    const struct {
        const char* unitOption;  // jobFilter sizeUnit; "" none
        const char* sizeOnMedia;
    } cases[] = {{"1", "Size on media(MB)"}, {"2", "Size on media(GB)"}, {"", "Size on media"}};
    // Counts occurrences by restarting one character behind each hit. The tests need the number
    // and not just a hit, because a caption written twice would also be wrong.
    auto countOf = [](const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sizeOnMedia);
        // An empty unit leaves out the whole selection element instead of sending an empty
        // attribute, which is the case of a task that never chose a unit.
        const std::string selection =
            *c.unitOption ? "<jobSelectionOptions><jobFilter sizeUnit=\""s + c.unitOption + "\"/></jobSelectionOptions>"
                          : ""s;
        const Written html = run(rows, 1, 0, selection);
        ASSERT_EQ(html.status, GEN_REP_SUCCESS);
        // The caption is bounded by > and <, so the unit must follow the size and nothing may
        // follow the percentage. For unit 1 it reads "Size on media(MB)", a line break, then
        // "Space Saving Percentage".
        const std::string caption = ">"s + c.sizeOnMedia + "<BR>Space Saving Percentage<";
        EXPECT_EQ(countOf(tableHolding(html.html, ">Summary</font>"s), caption), 1u) << html.html;
        EXPECT_EQ(countOf(jobTable(html.html), caption), 1u) << jobTable(html.html);
        // Searches the whole page, so a unit behind the percentage is caught in tables other than
        // the two above as well.
        EXPECT_EQ(html.html.find("Percentage("), std::string::npos);

        const Written csv = run(rows, 2, 0, selection);
        ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
        for (const char* file : {"_Summary.csv", "_Details.csv"}) {
            const delimited::Records records = delimited::parse(csv.file(file));
            ASSERT_EQ(records.error, "");
            ASSERT_FALSE(records.records.empty()) << file;
            const std::vector<std::string>& header = records.records[0];
            // Fields are compared whole: in the case without a unit, "Size on media(MB)" would not
            // be accepted for "Size on media".
            const auto size = std::find(header.begin(), header.end(), c.sizeOnMedia);
            ASSERT_NE(size, header.end()) << file << ": " << csv.file(file);
            // The size must not be the last column, or reading its right-hand neighbour would go
            // past the end of the header.
            ASSERT_NE(size + 1, header.end());
            EXPECT_EQ(*(size + 1), "Space Saving Percentage") << file;
        }
    }
}

// The group cell of a summary row: "All" on the total row alone (key 0), and
// "N/A" on the row of the jobs of no storage policy, media agent or client
// group (key -1), in the option and the template layouts, HTML and text.
TEST_F(BackupSummaryRows, SummaryGroupCellReadsAllOnTheTotalRowAlone) {
    // Each grouping has its own key and name column, so the cell is tried once for each pair:
    // policies, media agents and client groups.
    const struct {
        int groupBy;
        const char* keyColumn;
        const char* nameColumn;
    } groupings[] = {{4, "o_archGroup", "o_archGroupName"}, {14, "o_MAId", "o_MAName"},
                     {18, "o_clientGrpId", "o_cgName"}};
    for (const auto& g : groupings) {
        // Starts from the overall row to get its counts, then turns it into a group row with type
        // 1 and key -1. The total row keeps its own type and has no group key set here.
        Row none = overallRow(1, 1);
        none["o_type"] = "1";
        none[g.keyColumn] = "-1";
        Row named = none;
        // The copy differs from the row above in key and name alone, so "N/A" there can only come
        // from those two.
        named[g.keyColumn] = "5";
        named[g.nameColumn] = q("Group five");
        const std::vector<Row> rows = {overallRow(2, 2), none, named, jobRow(7001, 3, "fs01")};
        const std::string selection = "<jobSelectionOptions groupBy=\"" + std::to_string(g.groupBy) + "\"/>";
        // Template layouts have a group cell for media agents and policies.
        for (int templateType : g.groupBy == 18 ? std::vector<int>{0} : std::vector<int>{0, 2}) {
            SCOPED_TRACE("group by " + std::to_string(g.groupBy) + ", template " + std::to_string(templateType));
            const Written csv = run(rows, 2, 0, selection, templateType);
            ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
            const delimited::Records records = delimited::parse(csv.file("_Summary.csv"));
            ASSERT_EQ(records.error, "");
            std::vector<std::string> firstFields;
            // Blank lines of the file parse as empty records; skipping them keeps the indexes
            // below on the header and the three summary rows.
            for (const auto& r : records.records)
                if (!r.empty()) firstFields.push_back(r[0]);
            // Four is the header, the total row, the row without a group and the named one. It
            // also guards the indexes 1 to 3.
            ASSERT_EQ(firstFields.size(), 4u) << csv.file("_Summary.csv");
            EXPECT_EQ(firstFields[1], "All");
            EXPECT_EQ(firstFields[2], "N/A");
            EXPECT_EQ(firstFields[3], "Group five");

            const Written html = run(rows, 1, 0, selection, templateType);
            ASSERT_EQ(html.status, GEN_REP_SUCCESS);
            const std::string summary = tableHolding(html.html, ">Summary</font>");
            const std::string all = "<font size=2>All</font>", na = "<font size=2>N/A</font>";
            ASSERT_NE(summary.find(all), std::string::npos) << summary;
            // Searching on from one character behind the first hit proves that "All" appears once,
            // so a group row that falls back to the total's text is caught.
            EXPECT_EQ(summary.find(all, summary.find(all) + 1), std::string::npos) << summary;
            EXPECT_GT(summary.find(na), summary.find(all)) << summary;
        }
    }
}

// The template layout counts every job in exactly one column: the jobs
// completed with warnings have one of their own, as in the option layout.
TEST_F(BackupSummaryRows, TemplateSummaryCountsEveryJobOnce) {
    // The six counts set below add up to 4 + 2 + 1 + 1 + 1 + 1 = 10. With a total of 12 that
    // leaves the 2 jobs expected as unsuccessful.
    Row overall = overallRow(12, 12);
    for (const auto& [column, count] : std::vector<std::pair<const char*, int>>{
             {"o_success", 4}, {"o_partSuc", 2}, {"o_bkpTime", 1}, {"o_killed", 1}, {"o_active", 1}, {"o_state", 1}})
        overall[column] = std::to_string(count);  // and two failed jobs
    const Written csv = run({overall, jobRow(7001, 3, "fs01")}, 2, 0, "", 1);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    const delimited::Records records = delimited::parse(csv.file("_Summary.csv"));
    ASSERT_EQ(records.error, "");
    ASSERT_GE(records.records.size(), 2u);
    const std::vector<std::string>& header = records.records[0];
    const std::vector<std::string>& total = records.records[1];
    // Keyed by caption, so the test does not depend on the order of the columns. Asking for a
    // caption that the layout lacks yields an empty text.
    std::map<std::string, std::string> count;
    for (size_t i = 0; i < header.size() && i < total.size(); ++i) count[header[i]] = total[i];
    EXPECT_EQ(count["Total Jobs"], "12");
    EXPECT_EQ(count["Completed with warnings"], "1");
    EXPECT_EQ(count["Unsuccessful"], "2");
    int sum = 0;
    // Lists the captions a job can be counted under. Those absent from this layout are empty and
    // are passed over, since converting an empty text to a number would throw. A new status column
    // has to be added here, or the sum falls short.
    for (const char* c : {"Completed", "Completed with errors", "Completed with warnings", "Killed", "Unsuccessful",
                          "Running", "Waiting", "No run", "Skipped", "Committed"})
        if (!count[c].empty()) sum += std::stoi(count[c]);
    // A job counted in two columns makes the sum too high, and one counted in none makes it too
    // low.
    EXPECT_EQ(sum, 12) << csv.file("_Summary.csv");
}

// A job of no storage policy (a workflow engine's) reads "N/A" under the
// storage policy caption in HTML as in delimited text, where the page showed
// an empty cell.
TEST_F(BackupSummaryRows, JobOfNoStoragePolicyReadsNotAvailableInEveryFormat) {
    Row job = jobRow(7001, 3, "fs01");
    job["o_archGroup"] = "0";
    job["o_archGroupName"] = q("");
    job["o_logGroupName"] = q("");
    // The storage policy column appears in the job table when this flag is set; without it there
    // would be no cell to look at.
    const unsigned long long policyColumn = 0x10;
    const Written html = run({overallRow(1, 1), job}, 1, policyColumn);
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    const auto tables = htmlcheck::tableMarkup(jobTable(html.html));
    ASSERT_FALSE(tables.empty());
    const auto grid = htmlcheck::tableGrid(tables[0]);
    ASSERT_GE(grid.size(), 2u);
    // Starts at the column count, one past the last index, to mean "not found"; the assertion
    // after the loop turns that into a failure that prints the table.
    size_t column = grid[0].size();
    for (size_t i = 0; i < grid[0].size(); ++i)
        if (grid[0][i] == "Storage policy") column = i;
    ASSERT_LT(column, grid[0].size()) << jobTable(html.html);
    // Row 0 holds the captions and row 1 the single job. The checked access throws if the row is
    // shorter than the header instead of reading beyond it.
    EXPECT_EQ(grid[1].at(column), "N/A");

    const Written csv = run({overallRow(1, 1), job}, 2, policyColumn);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    const delimited::Records records = delimited::parse(csv.file("_Details.csv"));
    ASSERT_EQ(records.error, "");
    ASSERT_GE(records.records.size(), 2u);
    const auto& header = records.records[0];
    const auto at = std::find(header.begin(), header.end(), "Storage policy");
    ASSERT_NE(at, header.end());
    // The distance from the start of the header is the column number, used to pick the same field
    // of the job's record.
    EXPECT_EQ(records.records[1].at(static_cast<size_t>(at - header.begin())), "N/A");
}

TEST_F(BackupSummaryRows, JobRowsAndTheirWideCells) {
    // Two rows with the same status and error code, where the second has job id 0. Together they
    // show that the wide cell is laid out both for a real job and for a placeholder.
    Row failed = jobRow(7002, 3, "fs01");
    failed["o_status"] = "-1";
    failed["o_failureErrorCode"] = "8";
    Row placeholder = jobRow(0, 4, "db01");
    placeholder["o_status"] = "-1";
    placeholder["o_failureErrorCode"] = "8";

    // One plain job is written in three layouts, HTML, text and condensed, so a change of the
    // default row shows up in three golden files.
    Written one = run({overallRow(1, 1), jobRow(7001, 3, "fs01")}, 1);
    ASSERT_EQ(one.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "job_row_shared_cells.html", jobTable(one.html));

    Written oneCsv = run({overallRow(1, 1), jobRow(7001, 3, "fs01")}, 2);
    expectGoldenFile(kArea, "job_row.csv", oneCsv.file("_Details.csv"));

    Written condensed = run({overallRow(1, 1), jobRow(7001, 3, "fs01")}, 3);
    ASSERT_EQ(condensed.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "job_condensed.html", tableHolding(condensed.html, "7001"));
    // Jobs of two clients, grouped by client: the condensed layout's job
    // tables follow one another with no row between them.
    Written grouped = run({overallRow(2, 2), jobRow(7001, 3, "fs01"), jobRow(7003, 4, "db01")}, 3, 0,
                          "<jobSelectionOptions groupBy=\"2\"/>");
    ASSERT_EQ(grouped.status, GEN_REP_SUCCESS);
    EXPECT_NE(grouped.html.find("db01"), std::string::npos);
    EXPECT_EQ(htmlcheck::rowOutsideTables(grouped.html), std::string::npos) << grouped.html;
    EXPECT_EQ(htmlcheck::balanceProblem(grouped.html), "");

    // The storage-policy and user columns selected: the wide cells span the
    // columns still open in the row.
    Written wide = run({overallRow(2, 2), failed, placeholder}, 1, 0x10 | 0x20000000);
    ASSERT_EQ(wide.status, GEN_REP_SUCCESS);
    const std::string table = jobTable(wide.html);
    expectGoldenFile(kArea, "failure_code_8_and_placeholder_rows.html", table);
    // Every row is compared with the first row of its table. A wide cell that spans too many or
    // too few columns fails here even if the golden file was renewed with the mistake in it.
    for (const auto& widths : htmlcheck::tableRowWidths(table))
        for (int w : widths) EXPECT_EQ(w, widths[0]);
}

TEST_F(BackupSummaryRows, MostFrequentErrorsAndListedBelowTotal) {
    const std::string topN =
        "<jobSelectionOptions><jobFilter topNErrors=\"5\"><jobStates allStates=\"1\"/>"
        "</jobFilter></jobSelectionOptions>";
    const std::string title = ">Most Frequent Job Errors</font>";
    // Two jobs in total and one listed: the difference is what brings up the notice checked
    // further down.
    Row overall = overallRow(2, 1);
    // The overall row carries the error list as an XML text. One entry has escaped brackets in its
    // description, which must be escaped again for the page, and the other has 0 occurrences.
    overall["o_topNXml"] =
        q("<JobManager_TopMostJobErrorsResp>"
          "<runningJobErrors description=\"Waiting for &lt;media&gt;\" errorCode=\"62\" "
          "occurrences=\"4\"/>"
          "<endedJobErrors description=\"Killed\" errorCode=\"11\" occurrences=\"0\"/>"
          "</JobManager_TopMostJobErrorsResp>");
    Written errors = run({overall, jobRow(7001, 3, "fs01")}, 1, 0, topN);
    ASSERT_EQ(errors.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "top_errors.html", tableHolding(errors.html, title));

    // The listed-below-total notice comes before the job table.
    const std::string notice = "Only %1 of the %2 jobs of the period are listed below."s;
    // Searches for the text with its numbers filled in; the pattern with the place holders serves
    // as the failure message.
    const size_t at = errors.html.find("Only 1 of the 2 jobs");
    ASSERT_NE(at, std::string::npos) << notice;
    // Cuts from the notice up to the next table, which keeps the job table out of the golden file.
    // Starting the search at the notice skips the tables before it.
    expectGoldenFile(kArea, "listed_below_total.html", errors.html.substr(at, errors.html.find("<table", at) - at));

    // The literal is an empty SQL text. The option is still on, so the section is expected to be
    // written, with its form for no errors kept in a golden file.
    overall["o_topNXml"] = "''";
    Written none = run({overall, jobRow(7001, 3, "fs01")}, 1, 0, topN);
    expectGoldenFile(kArea, "top_errors_none.html", tableHolding(none.html, title));

    // Without the option: no section.
    Written without = run({overall, jobRow(7001, 3, "fs01")}, 1);
    // An empty result means that no table holds the title. The error list is empty here, so this
    // shows the option's effect on the section as such.
    EXPECT_EQ(tableHolding(without.html, title), "");
}

namespace {

// One job and the text its table must hold. An expected text that starts with "!" must be absent,
// and an empty one means the job itself must be missing. For some cases the test fills in an empty
// text by the value of `what`, so those names are keys as well as labels.
struct CellCase {
    const char* what;
    Row changes;  // on top of jobRow(7001, 3, "fs01")
    int format;
    unsigned long long flags;
    std::string selection;
    int templateType;
    const char* expected;  // in the job table ("" : the job is not listed)
};

}  // namespace

TEST_F(BackupSummaryRows, CellCases) {
    // Unit 2 shows 1073741824 bytes as 1.00. Without a unit the same size reads 1024.00 MB, as the
    // automatic choice stays with MB at that value.
    const std::string unit2 = "<jobSelectionOptions><jobFilter sizeUnit=\"2\"/></jobSelectionOptions>";
    // Some job states selected, not all: running jobs are filtered.
    const std::string someStates =
        "<jobSelectionOptions><jobFilter><jobStates allStates=\"0\" state2=\"1\"/>"
        "</jobFilter></jobSelectionOptions>";
    // Turns the description column on; the case without it makes sure that the text does not
    // appear unasked.
    const std::string descOn = "<jobSelectionOptions><columns column19=\"1\"/></jobSelectionOptions>";
    // The values sit next to the edges of the rules: a size change of 15 is coloured and 9 is not,
    // and -200 is shown as not available and stays uncoloured. The saving of 75.00% is (1000 -
    // 250) / 1000, from the sizes of the unchanged row. Text cases include the commas around a
    // field, so a part of a longer value does not pass.
    const CellCase cases[] = {
        // Running jobs: states 1, 4 and 9 need 0x2000000, others 0x4000000, 100 always.
        {"running 1 dropped", {{"o_status", "0"}, {"o_state", "1"}}, 1, 0, someStates, 0, ""},
        {"running 1 shown", {{"o_status", "0"}, {"o_state", "1"}}, 1, 0x2000000, someStates, 0, "7001"},
        {"running 4 dropped", {{"o_status", "0"}, {"o_state", "4"}}, 1, 0x4000000, someStates, 0, ""},
        {"running 9 shown", {{"o_status", "0"}, {"o_state", "9"}}, 1, 0x2000000, someStates, 0, "7001"},
        {"running 2 dropped", {{"o_status", "0"}, {"o_state", "2"}}, 1, 0x2000000, someStates, 0, ""},
        {"running 2 shown", {{"o_status", "0"}, {"o_state", "2"}}, 1, 0x4000000, someStates, 0, "7001"},
        {"running 100 shown", {{"o_status", "0"}, {"o_state", "100"}}, 1, 0, someStates, 0, "7001"},
        // Job id marks.
        {"restarted workflow job, HTML",
         {{"o_initFrom", "3"}, {"o_opType", "43"}},
         1,
         0,
         "",
         0,
         "7001<SUP>* </SUP><SUP>1 </SUP>"},
        {"restarted workflow job, text", {{"o_initFrom", "3"}, {"o_opType", "43"}}, 2, 0, "", 0, "7001(* )(1 )"},
        {"aged job with attribute mark, HTML",
         {{"o_attributes", "1048576"}, {"o_agedTime", "5"}, {"o_status", "2"}},
         1,
         0,
         "",
         0,
         "<SUP>, </SUP>"},
        {"other domain", {{"o_hivecellId", "3"}, {"o_cellName", q("cell3")}}, 1, 0, "", 0, "7001(cell3)"},
        {"other domain, template 1, format 13",
         {{"o_hivecellId", "3"}, {"o_cellName", q("cell3")}},
         13,
         0,
         "",
         1,
         ">7001<BR>"},
        {"other domain, template 1, text", {{"o_hivecellId", "3"}, {"o_cellName", q("cell3")}}, 2, 0, "", 1, ",7001,"},
        // Statuses of jobs that did not run or were skipped.
        {"did not run, HTML", {{"o_status", "-1"}, {"o_failureErrorCode", "11"}}, 1, 0, "", 0, "7001<BR>"},
        {"did not run, text", {{"o_status", "-1"}, {"o_failureErrorCode", "11"}}, 2, 0, "", 0, ""},
        {"skipped, HTML", {{"o_status", "-2"}, {"o_failureErrorCode", "12"}}, 1, 0, "", 0, "7001<BR>"},
        {"skipped, text", {{"o_status", "-2"}, {"o_failureErrorCode", "12"}}, 2, 0, "", 0, ""},
        // Media of a demo job (both of its copies on disk): the disk text once.
        {"media of all copies", {{"o_jobId", "3000301"}}, 1, 0x10000 | 0x10000000, "", 0, ""},
        // Operation notes of the level.
        {"op 94 with sub-op 82", {{"o_opType", "94"}, {"o_subOpType", "82"}}, 1, 0, "", 0, ""},
        // Sizes.
        {"saving 250 of 1000", {}, 2, 0, "", 0, ",75.00%,"},
        {"one GiB, automatic unit", {{"o_uncompSize", "1073741824"}}, 1, 0, "", 0, "1024.00 MB"},
        {"one GiB in GB", {{"o_uncompSize", "1073741824"}}, 2, 0, unit2, 0, ",1.00,"},
        {"size change -200, text", {{"o_percentageChange", "-200"}}, 2, 0, "", 0, "N/A(**)"},
        {"size change -200, HTML", {{"o_percentageChange", "-200"}}, 1, 0, "", 0, "N/A**"},
        {"size change 15 coloured", {{"o_percentageChange", "15"}}, 1, 0, "", 0, "bgcolor=\"#CCFFFF\""},
        {"size change 9 not coloured", {{"o_percentageChange", "9"}}, 1, 0, "", 0, "!bgcolor=\"#CCFFFF\""},
        {"size change -200 not coloured", {{"o_percentageChange", "-200"}}, 1, 0, "", 0, "!bgcolor=\"#CCFFFF\""},
        {"failed files coloured", {{"o_bkpFileFailures", "2"}}, 1, 0, "", 0, "bgcolor=\"#FF3366\""},
        // The job description: escaped, its address made a link (HTML); as it is in text.
        {"job description, HTML",
         {{"o_jobDescription", q("see https://kb.example/a <b>")}},
         1,
         0,
         descOn,
         0,
         "<U>Job description</U>:see <A HREF=\"https://kb.example/a\">https://kb.example/a</A> &lt;b&gt;"},
        {"job description, text",
         {{"o_jobDescription", q("see https://kb.example/a & \"b\"")}},
         2,
         0,
         descOn,
         0,
         ",\"see https://kb.example/a & \"\"b\"\"\","},
        {"job description not selected",
         {{"o_jobDescription", q("see https://kb.example/a")}},
         1,
         0,
         "",
         0,
         "!kb.example"},
    };
    // Texts that depend on the catalogue.
    const std::string didNotRunHtml = "NR"s;
    const std::string didNotRunText = "No run"s;
    // Both notes are expected in one cell and in this order, the operation's first and the
    // sub-operation's after it.
    const std::string opNotes = "<BR>(Inline Copy)<BR>Selective Copy"s;
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.what);
        Row job = jobRow(7001, 3, "fs01");
        // Overwrites the columns named by the case and keeps the rest of the plain row, so a case
        // shows the effect of its own changes.
        for (const auto& [k, v] : c.changes) job[k] = v;
        const Written r = run({overallRow(1, 1), job}, c.format, c.flags, c.selection, c.templateType);
        ASSERT_EQ(r.status, GEN_REP_SUCCESS);
        const bool text = c.format == 2;
        // The table is the place to search, not the page: a text such as the job number elsewhere
        // in the report must not satisfy or spoil a case.
        const std::string table = text ? r.file("_Details.csv") : jobTable(r.html);
        std::string expected = c.expected;
        // Replaces the empty texts of the table, before the check for empty below. If a case is
        // renamed in one place alone, its text stays empty and the case then demands that the job
        // is not listed.
        if (std::string(c.what) == "did not run, HTML") expected = "7001<BR>" + didNotRunHtml;
        if (std::string(c.what) == "did not run, text") expected = "," + didNotRunText + ",";
        if (std::string(c.what) == "op 94 with sub-op 82") expected = opNotes;
        if (std::string(c.what) == "skipped, HTML") expected = "7001<BR>S"s;
        if (std::string(c.what) == "skipped, text") expected = ",Skipped,";
        if (std::string(c.what) == "media of all copies") expected = ">Disk Media</font>";
        // The empty text is tested first, which makes the look at the first character in the next
        // branch valid.
        if (expected.empty()) {
            EXPECT_EQ(table.find("7001"), std::string::npos) << table;
        } else if (expected[0] == '!') {
            EXPECT_EQ(table.find(expected.substr(1)), std::string::npos) << table;
        } else {
            EXPECT_NE(table.find(expected), std::string::npos) << table;
        }
    }
}

TEST_F(BackupSummaryRows, FailedFilesKeepTheRowColourWhenTheSettingSaysSo) {
    Row job = jobRow(7001, 3, "fs01");
    job["o_bkpFileFailures"] = "2";
    // Set before the run, in the installation owned by this test's runner, so the other tests keep
    // the default colour.
    m_runner.installation().setSetting("DeroVazez", "failedFilesSameColor", "1");
    const Written r = run({overallRow(1, 1), job}, 1);
    ASSERT_EQ(r.status, GEN_REP_SUCCESS);
    // The counterpart in the cell cases has the same 2 failed files without the setting and
    // expects this colour.
    EXPECT_EQ(jobTable(r.html).find("#FF3366"), std::string::npos);
}

TEST_F(BackupSummaryRows, JobOfAnotherDomainKeepsEveryFieldInText) {
    // Domain 5 is another management server's: its size, objects and event
    // columns are not available, and still take their fields.
    Row job = jobRow(7001, 15, "branch-fs01");
    // The plain job of the local domain stands in front of this one in the report, so the two
    // records can be compared field by field in number.
    job["o_hivecellId"] = "5";
    job["o_cellName"] = q("remote-cell");
    const Written r = run({overallRow(2, 2), jobRow(7002, 3, "fs01"), job}, 2, 0x4000);
    ASSERT_EQ(r.status, GEN_REP_SUCCESS);
    const delimited::Records rows = delimited::parse(r.file("_Details.csv"));
    ASSERT_TRUE(rows.error.empty()) << rows.error;
    // The header and two jobs. The count is checked before the third record is read below.
    ASSERT_EQ(rows.records.size(), 3u);
    // A column left out for the other domain would move the later values under the wrong captions;
    // comparing each record's field count with the header's reveals that.
    for (size_t n : delimited::fieldCounts(rows)) EXPECT_EQ(n, rows.records[0].size());
    EXPECT_EQ(rows.records[2][0], "branch-fs01(External)");
}

// Whether a domain is another one is asked once per domain and report: the
// statements of a report do not grow with its jobs of other domains (a
// local, a sub-domain and another server's domain, in HTML and in text).
TEST_F(BackupSummaryRows, DomainsAskedOncePerReportNotPerJob) {
    // Deals out the domains 2, 3 and 5 in turn, so 6 jobs give two of each and 60 give twenty of
    // each. The set of domains is the same in both, and just the number of jobs grows.
    auto jobsOfDomains = [](int jobs) {
        std::vector<Row> rows = {overallRow(jobs, jobs)};
        for (int i = 0; i < jobs; ++i) {
            const int domain = i % 3 == 0 ? 2 : i % 3 == 1 ? 3 : 5;
            Row job = jobRow(7001 + i, domain == 5 ? 15 : 3, domain == 5 ? "branch-fs01" : "fs01");
            job["o_hivecellId"] = std::to_string(domain);
            job["o_cellName"] = q("cell" + std::to_string(domain));
            rows.push_back(job);
        }
        return rows;
    };
    // Both formats are measured, since a lookup made for each job could creep into one writer and
    // not the other.
    for (int format : {1, 2}) {
        // A first report reads what the process keeps for every later one
        // (catalogue texts such as the not-available text): not counted.
        ASSERT_EQ(run(jobsOfDomains(3), format).status, GEN_REP_SUCCESS);
        unsigned long long statements[2] = {0, 0};
        // Ten times as many jobs in the second run: a single statement for each job would make the
        // counts differ by 54.
        const int jobs[2] = {6, 60};
        for (int n = 0; n < 2; ++n) {
            const std::vector<Row> rows = jobsOfDomains(jobs[n]);
            // Read right before the run, as the counter belongs to the whole process. Storing the
            // task and replacing the procedure fall within the measured span, but happen once in
            // either run.
            const unsigned long long before = dbconfig::processQueryCount();
            const Written r = run(rows, format);
            statements[n] = dbconfig::processQueryCount() - before;
            ASSERT_EQ(r.status, GEN_REP_SUCCESS) << format;
        }
        // Equality and not an upper limit: the two runs ask about the same three domains, so even
        // one extra statement means that something depends on the number of jobs.
        EXPECT_EQ(statements[1], statements[0]) << "format " << format;
    }
}

// The failure reason, events, attempts and retention of a job in the job
// table: HTML and text of the backup summary (write time and throughput)
// and HTML of the snapshot summary (elapsed time and objects).
TEST_F(BackupSummaryRows, FailureReasonAttemptsAndRetention) {
    // The first job failed with a reason that holds brackets and is kept for 30 days. The second,
    // unchanged in status, has the largest 32-bit number as its days, which must not be printed as
    // an ordinary count of days.
    Row failed = jobRow(7001, 3, "fs01");
    failed["o_status"] = "3";
    failed["o_failReason"] = q("Media agent <ma01> went offline");
    failed["o_retentionDays"] = "30";
    failed["o_pinJobEndTime"] = "0";
    failed["o_extRetentionFlags"] = "0";
    Row held = jobRow(7002, 3, "fs01");
    held["o_retentionDays"] = "2147483647";
    held["o_extRetentionFlags"] = "32767";
    // Stands in for the attempts procedure during all three runs below. The condition on the job
    // id gives job 7001 two attempts and job 7002 none. The second attempt has no drive, library
    // or pool, so empty values are covered, and its times differ by 2700 seconds, the same as its
    // duration column.
    BodyOverride attempts(m_runner.databasePath(), "RptGetJobAttemps",
                          "SELECT 1, 4, 'Backup', 3, 1700000000, 1700000600, 600, 500, 1073741824, 42, "
                          "'Drive <1>', 'ma01', 'Tape & disk', 'Pool 1' WHERE :jobId = 7001 "
                          "UNION ALL SELECT 2, 4, 'Backup', 3, 1700000900, 1700003600, 2700, 2000, 2147483648, 84, "
                          "NULL, 'ma01', NULL, NULL WHERE :jobId = 7001;");
    // The last flag is bit 38, beyond 32 bits, so the flag word has to stay 64 bits wide on its
    // way into the stored task.
    const unsigned long long flags = 0x40000 | 0x4000 | 0x4000000000ULL;
    const std::string retention =
        "<jobSelectionOptions><jobFilter><jobKinds kind3=\"1\"/></jobFilter></jobSelectionOptions>";
    const std::vector<Row> rows = {overallRow(2, 2), failed, held};

    Written html = run(rows, 1, flags, retention);
    ASSERT_EQ(html.status, GEN_REP_SUCCESS);
    // Checked apart from the golden file, so that unbalanced markup is reported even when the
    // expected file contains it too.
    EXPECT_EQ(htmlcheck::balanceProblem(html.html), "");
    expectGoldenFile(kArea, "failure_events_attempts_retention.html", jobTable(html.html));

    Written csv = run(rows, 2, flags, retention);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "failure_events_attempts_retention.csv", csv.file("_Details.csv"));

    // The same rows, flags and attempts under type 7716. The template type 0 is written out just
    // to reach the type parameter behind it.
    Written snapshot = run(rows, 1, flags, retention, 0, 7716);
    ASSERT_EQ(snapshot.status, GEN_REP_SUCCESS);
    expectGoldenFile(kArea, "attempts_7716.html", jobTable(snapshot.html));
}
