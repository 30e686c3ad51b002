// The backup job summary report as a job of the service on the demo
// database: every type in the HTML and text formats, with and without the
// optional columns, on history holding a subclient that never ran and a job
// that did not run in its window; the error paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BackupSummaryTestSupport.h"
#include "BodyOverride.h"
#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "genReportBase.h"

using namespace std::string_literals;

using namespace bstest;

namespace {

// Storage policy, user; failure reason, events, attempts, job details, job
// options.
constexpr unsigned long long kOptionalColumns =
    0x10 | 0x20000000 | 0x40000 | 0x4000 | 0x4000000000ULL | 0x40000000000000ULL | 0x100000;
const int kTypes[] = {7715, 7716, 7717, 7744, 7758, 7788, 7792, 8003};

// What a type's job table shows: captions of columns that exist only for
// some types.
struct TypeColumns {
    int type;
    bool instance;     // rule 1
    bool agent;        // rule 2
    bool scanType;     // rule 3
    bool stubSize;     // rule 4
    bool destination;  // 7716
    bool replicaSet;   // 7792
};
const TypeColumns kTypeColumns[] = {
    {7715, true, true, true, false, false, false},  {7716, false, true, true, false, true, false},
    {7717, true, true, true, true, false, false},   {7744, false, true, false, false, false, false},
    {7758, true, true, true, false, false, false},  {7788, true, true, true, false, false, false},
    {7792, false, false, true, false, false, true}, {8003, true, true, true, true, false, false},
};

bool hasField(const delimited::Records& records, const std::string& field) {
    if (records.records.empty()) return false;
    for (const std::string& f : records.records[0])
        if (f == field) return true;
    return false;
}

// The job table of a text report: from its header line (the one that
// starts with the client caption and holds the job id caption) to the line
// before the next blank line.
delimited::Records jobTable(const delimited::Records& all) {
    delimited::Records table;
    bool in = false;
    for (const auto& record : all.records) {
        if (!in) {
            in = !record.empty() && record[0] == "Client"s &&
                 std::find(record.begin(), record.end(), "Job ID"s) != record.end();
            if (!in) continue;
        } else if (record.size() == 1 && record[0].empty()) {
            break;
        }
        table.records.push_back(record);
    }
    return table;
}

}  // namespace

TEST(BackupSummaryService, EveryTypeAndFormatWritesBalancedTablesAndWholeRows) {
    ReportJobRunner runner("rpt-backupsum-types");
    const std::string db = runner.databasePath();
    // A job that did not run in its window (failure code 8) among the jobs;
    // subclients 16 and 18 never ran and get placeholder rows.
    execSqlite(db, "UPDATE JMBkpStats SET status = -1, failureErrorCode = 8 WHERE jobId = 3000102;");
    const std::string allStates =
        "<jobSelectionOptions><jobFilter><jobStates allStates=\"1\"/></jobFilter>"
        "</jobSelectionOptions>";
    long long job = 928000;
    for (const TypeColumns& t : kTypeColumns) {
        for (int format : {1, 3, 13, 2, 5}) {
            for (bool optional : {false, true}) {
                SCOPED_TRACE(std::to_string(t.type) + " format " + std::to_string(format) +
                             (optional ? " with" : " without") + " optional columns");
                // With the optional columns also retention, contents, the
                // database and mailbox sections and the reference copies.
                const std::string selection =
                    optional ? "<jobSelectionOptions><jobFilter><jobStates allStates=\"1\"/><jobKinds kind3=\"1\"/>"
                               "</jobFilter><columns column4=\"1\" column34=\"1\" column35=\"1\" "
                               "column45=\"1\"/></jobSelectionOptions>"
                             : allStates;
                setTask(db, t.type, format, 0, 0x200000000000ULL | (optional ? kOptionalColumns : 0), selection,
                        optional ? " option39=\"1\" option34=\"1\"" : "");
                const ReportJobResult r = runner.run(++job, t.type, kTask);
                ASSERT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
                const bool text = format == 2 || format == 5;
                if (!text) {
                    ASSERT_EQ(r.files.size(), 1u);
                    const std::string html = testfiles::readFile(r.files[0]);
                    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
                    for (const auto& table : htmlcheck::tableRowWidths(html))
                        for (int width : table) EXPECT_EQ(width, table[0]);
                    // The stored options of 3000301 as a spanning row.
                    if (format == 1 && t.type == 7715) {
                        EXPECT_EQ(html.find("<div class=\"jobOptions\">") != std::string::npos, optional);
                    }
                    if (optional && format == 1 && t.type == 7715) {
                        for (const char* title :
                             {"Protected databases", "Mailboxes", "Reference copy criteria", "Reference copy association"})
                            EXPECT_NE(html.find(title), std::string::npos) << "nested section " << title;
                    }
                    // The backup kinds list the subclients that never ran and
                    // the backup 3000102; the other kinds their own jobs alone.
                    const bool backups = t.type == 7715 || t.type == 7744 || t.type == 7758;
                    if (format != 3) {
                        EXPECT_EQ(html.find("No job ran for this subclient in the period"s) != std::string::npos,
                                  backups)
                            << "placeholder row";
                        // 7744 has no size column, where that row's wide cell starts.
                        EXPECT_EQ(html.find("The job did not run in its backup window"s) != std::string::npos,
                                  backups && t.type != 7744)
                            << "failure-code-8 row";
                    }
                    continue;
                }
                // A multi-file text report: the job table is in the "Details" file.
                const std::string ext = format == 2 ? ".csv" : ".xls";
                // The archive summary is never a clean text report: one file.
                const bool multiFile = t.type != 8003;
                const std::string details = multiFile ? fileEndingWith(r.files, "_Details" + ext) : r.files[0];
                ASSERT_NE(details, "");
                EXPECT_EQ(fileEndingWith(r.files, "_Summary" + ext) != "", multiFile);
                const delimited::Records all = delimited::parse(testfiles::readFile(details), format == 2 ? ',' : '\t');
                ASSERT_TRUE(all.error.empty()) << all.error;
                const delimited::Records rows = jobTable(all);
                ASSERT_GT(rows.records.size(), 2u);
                for (size_t k = 0; k < rows.records.size(); ++k)
                    EXPECT_EQ(rows.records[k].size(), rows.records[0].size())
                        << (rows.records[k].empty() ? std::string() : rows.records[k][0]);
                // The included columns of the type.
                EXPECT_EQ(hasField(rows, "Instance"s), t.instance);
                EXPECT_EQ(hasField(rows, "Agent type"s), t.agent);
                EXPECT_EQ(hasField(rows, "Scan Type"s), t.scanType);
                EXPECT_EQ(hasField(rows, "Stub Size"s), t.stubSize);
                EXPECT_EQ(hasField(rows, "Destination"s), t.destination);
                EXPECT_EQ(hasField(rows, "Replication Set"s), t.replicaSet);
                // Optional columns only when selected.
                EXPECT_EQ(hasField(rows, "User"s), optional);
                EXPECT_EQ(hasField(rows, "Retention"s), optional);       // retention period
                EXPECT_EQ(hasField(rows, "Failure reason"s), optional);  // failure reason
                EXPECT_EQ(hasField(rows, "Job options"s), optional);     // job options
                EXPECT_EQ(hasField(rows, "member of a client group"s), optional);
                EXPECT_EQ(hasField(rows, t.type == 7716 ? "Snapshot storage policy" : "Storage policy"), optional);
            }
        }
    }
}

TEST(BackupSummaryService, ReplicationSummaryWithoutItsJobTableBitIsHeaderAndNotes) {
    ReportJobRunner runner("rpt-backupsum-7792");
    setTask(runner.databasePath(), 7792, 1, 0, 0, "");
    const ReportJobResult r = runner.run(928201, 7792, kTask);
    ASSERT_EQ(r.status, GEN_REP_SUCCESS);
    ASSERT_EQ(r.files.size(), 1u);
    const std::string html = testfiles::readFile(r.files[0]);
    // No summary or job table: no table title.
    EXPECT_EQ(html.find("BGCOLOR=\"#000080\""), std::string::npos);
    EXPECT_NE(html.find("Notes:"), std::string::npos);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
}

namespace {

struct ErrorCase {
    const char* what;
    int type;
    int format;
    int templateType;
    unsigned long long flags;
    // The body of RptBkpHistoryInfo (empty: the demo body).
    std::string body;
    const char* dropped;  // a table dropped first (null: none)
    int status;
    genRepStatus cause;          // GEN_REP_SUCCESS: none
    const char* logLine;         // a line the job logs once (null: none asked)
    bool notes;                  // the notes are written
    const char* kept;            // a text the report keeps (null: none asked)
    const char* selection = "";  // the job-selection element of the task
};

}  // namespace

TEST(BackupSummaryService, ErrorPathsEndWithTheirStatusAndCause) {
    const std::string kUnreadable = "SELECT o_type FROM rpt_no_such_table;";
    // Two jobs, then a row whose value cannot be computed: a fetch error after rows.
    Row broken = jobRow(3, 3, "gamma");
    broken["o_jobId"] = "abs(-9223372036854775807 - 1)";
    const std::string laterError = bodyOf({overallRow(3, 3), jobRow(1, 3, "alpha"), jobRow(2, 3, "beta"), broken});
    std::string noRow = bodyOf({overallRow(0, 0)});
    noRow.insert(noRow.size() - 1, " WHERE 0");
    Row snapshot = jobRow(3000501, 4, "sqlprod01");
    snapshot["o_appType"] = "47";
    const ErrorCase cases[] = {
        {"no data", 7715, 1, 0, 0, bodyOf({overallRow(0, 0)}), nullptr, GEN_REP_SUCCESS, GEN_REP_NO_DATA, nullptr,
         false, nullptr},
        {"no row", 7715, 1, 0, 0, noRow, nullptr, GEN_REP_SUCCESS, GEN_REP_NO_DATA, nullptr, false, nullptr},
        {"first fetch fails", 7715, 1, 0, 0, kUnreadable, nullptr, GEN_REP_DB_ERROR, GEN_REP_DB_ERROR,
         "Error fetching backup history list for task", true, nullptr},
        {"a later fetch fails", 7715, 1, 0, 0, laterError, nullptr, GEN_REP_DB_ERROR, GEN_REP_DB_ERROR,
         "Error fetching backup history list for task", true, "beta"},
        {"snapshot destination unreadable", 7716, 1, 0, 0, bodyOf({overallRow(1, 1), snapshot}), "KRJobVolumeHistory",
         GEN_REP_DB_ERROR, GEN_REP_DB_ERROR, "Error fetching destination client List for Job [3000501]", true,
         "sqlprod01"},
        {"media unreadable", 7715, 1, 0, 0x10000, "", "RptJhJobMedia", GEN_REP_DB_ERROR, GEN_REP_DB_ERROR,
         "Error fetching media list for Job", true, nullptr},
        {"XML document, rows unreadable", 7715, 12, 0, 0, kUnreadable, nullptr, GEN_REP_DB_ERROR, GEN_REP_DB_ERROR,
         "Error fetching backup history list for task", false, nullptr},
        {"archived-message mode without a job", 7715, 1, 0, 0, "", nullptr, GEN_REP_SUCCESS, GEN_REP_NO_DATA, nullptr,
         false, nullptr, "<jobSelectionOptions><columns column27=\"1\"/></jobSelectionOptions>"},
    };
    long long job = 928300;
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        ReportJobRunner runner("rpt-backupsum-errors");
        const std::string db = runner.databasePath();
        setTask(db, c.type, c.format, c.templateType, c.flags, c.selection);
        std::unique_ptr<BodyOverride> body;
        if (!c.body.empty()) body.reset(new BodyOverride(db, "RptBkpHistoryInfo", c.body));
        if (c.dropped) execSqlite(db, std::string("DROP TABLE ") + c.dropped + ";");

        const ReportJobResult r = runner.run(++job, c.type, kTask);
        EXPECT_EQ(r.status, c.status) << runner.logs().all();
        if (c.cause == GEN_REP_SUCCESS) {
            EXPECT_TRUE(r.causes.empty());
        } else {
            ASSERT_EQ(r.causes.size(), 1u);
            EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(c.cause));
        }
        if (c.logLine) {
            EXPECT_EQ(runner.logs().count(c.logLine), 1u) << runner.logs().all();
        }
        if (c.cause == GEN_REP_NO_DATA && c.selection[0] == '\0') {
            // Without data only the no-data line shows: no notes, no legend.
            std::string page;
            for (const std::string& f : r.files)
                if (f.find(".htm") != std::string::npos) page = testfiles::readFile(f);
            EXPECT_NE(page.find("The report holds no data for the selected criteria."), std::string::npos) << page;
            EXPECT_EQ(page.find("Notes:"), std::string::npos) << page;
            EXPECT_EQ(htmlcheck::balanceProblem(page), "");
        }
        if (!c.notes && !c.kept) continue;
        // A report that ends with a database error is kept as far as it was read.
        std::string html;
        for (const std::string& f : r.files)
            if (f.find(".htm") != std::string::npos) html = testfiles::readFile(f);
        ASSERT_FALSE(html.empty());
        EXPECT_EQ(htmlcheck::balanceProblem(html), "");
        EXPECT_NE(html.find("Notes:"), std::string::npos);
        if (c.kept) {
            EXPECT_NE(html.find(c.kept), std::string::npos);
        }
    }
}

// A summary that holds no data in its style-sheet form (template type 1,
// format 1): the page is made from the data document like any other, a
// whole HTML page with the style sheet's no-data line, not the data
// document under the page's name.
TEST(BackupSummaryService, NoDataInTheStyleSheetFormIsAWholePage) {
    ReportJobRunner runner("rpt-backupsum-nodata-xsl");
    setTask(runner.databasePath(), 7744, 1, 1, 0, "");
    const BodyOverride body(runner.databasePath(), "RptBkpHistoryInfo", bodyOf({overallRow(0, 0)}));
    const ReportJobResult r = runner.run(928401, 7744, kTask);
    EXPECT_EQ(r.status, GEN_REP_SUCCESS);
    ASSERT_EQ(r.causes.size(), 1u);
    EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_NO_DATA));
    std::string page;
    for (const std::string& f : r.files)
        if (f.size() > 5 && f.compare(f.size() - 5, 5, ".html") == 0) page = testfiles::readFile(f);
    EXPECT_EQ(page.find("<Rpt_BackupJobSummary"), std::string::npos) << page;
    EXPECT_NE(page.find("<html>"), std::string::npos) << page;
    EXPECT_NE(page.find("<title>Backup Job Summary</title>"), std::string::npos) << page;
    EXPECT_NE(page.find("The report holds no jobs."), std::string::npos) << page;
    EXPECT_EQ(htmlcheck::balanceProblem(page), "");
}
