// The administrative job history through the service on the demo database:
// every report type in HTML, condensed HTML and comma-separated text, the
// error paths and the cell lookups that fail.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "AdminHistTestSupport.h"
#include "BodyOverride.h"
#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "genReportBase.h"

using namespace std::string_literals;

using namespace ahtest;

namespace {

// The texts of the header cells of the job table's header row.
std::vector<std::string> headerCells(const std::string& html, const std::string& firstCaption) {
    std::vector<std::string> cells;
    const size_t at = html.find(">" + firstCaption + "</font>");
    if (at == std::string::npos) return cells;
    const size_t start = html.rfind("<tr", at);
    const size_t end = html.find("</tr>", at);
    const std::string row = html.substr(start, end - start);
    static const std::regex cell("<td[^>]*><font size=2>(.*?)</font></td>");
    for (std::sregex_iterator it(row.begin(), row.end(), cell), last; it != last; ++it) cells.push_back((*it)[1].str());
    return cells;
}

std::string jobIdCaption(int type) { return type == 7741 ? "Job ID (Parent Job ID)"s : "Job ID"s; }

// The records of a text report from the one whose first field is `first` to
// the next blank line.
std::vector<std::vector<std::string>> section(const delimited::Records& all, const std::string& first) {
    std::vector<std::vector<std::string>> out;
    bool in = false;
    for (const auto& r : all.records) {
        if (!in && !r.empty() && r[0] == first) in = true;
        if (!in) continue;
        if (r.size() == 1 && r[0].empty()) break;
        out.push_back(r);
    }
    return out;
}

}  // namespace

// Every type: the demo task in HTML (captions, balanced tables, every row
// as wide as its header), condensed HTML and comma-separated text (every
// line with its header's field count).
TEST(AdminHistoryService, EveryTypeAndFormatWritesWholeRowsUnderItsCaptions) {
    ReportJobRunner runner("rpt-adminhist-types");
    const std::string db = runner.databasePath();
    long long job = 933000;
    for (const TypeCaptions& t : typeCaptions()) {
        const long long task = t.type * 10LL + 1;
        std::vector<std::string> captions;
        for (const std::string& c : t.captions) captions.push_back(c == "Job ID" ? jobIdCaption(t.type) : c);
        for (int format : {1, 3, 2}) {
            SCOPED_TRACE(std::to_string(t.type) + " format " + std::to_string(format));
            setTask(db, task, t.type, format, kFlags,
                    t.type == 7757 ? "<jobSelectionOptions><columns column11=\"1\"/>"
                                     "</jobSelectionOptions>"
                                   : "");
            const ReportJobResult r = runner.run(++job, t.type, task);
            ASSERT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
            EXPECT_TRUE(r.causes.empty());
            if (format != 2) {
                std::string html;
                for (const std::string& f : r.files)
                    if (f.find(".htm") != std::string::npos) html = testfiles::readFile(f);
                ASSERT_FALSE(html.empty());
                EXPECT_EQ(htmlcheck::balanceProblem(html), "");
                for (const auto& table : htmlcheck::tableRowWidths(html))
                    for (int width : table) EXPECT_EQ(width, table[0]);
                if (format == 3) continue;
                EXPECT_EQ(headerCells(html, captions[0]), captions);
                // One empty header cell over the compliance blocks' labels and lines.
                const std::string header = tableHolding(html, ">" + captions[0] + "</font>");
                EXPECT_EQ(header.find("<td COLSPAN=2") != std::string::npos, t.type == 7746);
                continue;
            }
            // Summary and job table: in their own files when the type has
            // them, else one after the other.
            delimited::Records all;
            std::string text;
            for (const std::string& f : r.files) {
                const delimited::Records one = delimited::parse(testfiles::readFile(f), ',');
                ASSERT_TRUE(one.error.empty()) << one.error;
                all.records.insert(all.records.end(), one.records.begin(), one.records.end());
                all.records.push_back({""});
                text += testfiles::readFile(f);
            }
            const auto summary = section(all, t.type == 7775 ? "Storage Policy" : "Job Type");
            ASSERT_GE(summary.size(), 2u) << text;
            for (const auto& line : summary) EXPECT_EQ(line.size(), 10u);  // nine fields and the line end
            const auto jobs = section(all, captions[0]);
            ASSERT_GE(jobs.size(), 2u) << text;
            std::vector<std::string> header = captions;
            if (t.type == 7746)
                for (const char* caption : {"Search", "Tagging", "SharePoint", "Result Set", "Legal Hold"})
                    header.push_back(caption);
            header.push_back("Failure reason"s);  // failure reason
            header.push_back("Events"s);          // events
            header.push_back("");
            EXPECT_EQ(jobs[0], header);
            // Job lines have the header's fields; the lists and options that
            // HTML shows across the table under a job are one field, a
            // line of their own, each beginning with its label.
            for (const auto& line : jobs) {
                if (line.size() == 1) {
                    EXPECT_EQ(line[0].rfind("(", 0), 0u) << line[0];
                } else {
                    EXPECT_EQ(line.size(), header.size()) << line[0];
                }
            }
        }
    }
}

namespace {

struct ErrorCase {
    const char* what;
    int type;
    int format;
    std::string body;     // RptAdminHistoryInfo (empty: the demo body)
    const char* dropped;  // a table dropped first (null: none)
    int status;
    genRepStatus cause;   // GEN_REP_SUCCESS: none
    const char* logLine;  // logged exactly once (null: not asked)
    const char* kept;     // a text the report keeps (null: not asked)
    bool noData;          // the no-data message is written
    unsigned long long flags = kFlags;
    const char* selection = "";
};

}  // namespace

TEST(AdminHistoryService, ErrorPathsEndWithTheirStatusAndCause) {
    const ErrorRows rows = errorRows();
    const Row& running = rows.running;
    const Row& broken = rows.broken;
    const std::string& noRow = rows.noRow;
    const std::string& runningOnly = rows.runningOnly;
    const ErrorCase cases[] = {
        {"no rows", 7741, 1, noRow, nullptr, GEN_REP_SUCCESS, GEN_REP_NO_DATA, "in RptAdminHistoryInfo", nullptr, true},
        {"summary rows only", 7741, 1, bodyOf({summaryRow(31, 2), summaryRow(9, 1)}), nullptr, GEN_REP_SUCCESS,
         GEN_REP_NO_DATA, "in RptAdminHistoryInfo", nullptr, true},
        {"every job dropped by the running-job filter", 7741, 1, bodyOf({summaryRow(31, 1), running}), nullptr,
         GEN_REP_SUCCESS, GEN_REP_NO_DATA, "in RptAdminHistoryInfo", nullptr, true, kFlags, runningOnly.c_str()},
        {"a fetch fails after rows", 7741, 1, bodyOf({summaryRow(31, 3), jobRow(701, 31), jobRow(702, 31), broken}),
         nullptr, GEN_REP_DB_ERROR, GEN_REP_DB_ERROR, "Error fetching admin history for task", "702", false},
        {"a fetch fails after rows, text", 7741, 2,
         bodyOf({summaryRow(31, 3), jobRow(701, 31), jobRow(702, 31), broken}), nullptr, GEN_REP_DB_ERROR,
         GEN_REP_DB_ERROR, "Error fetching admin history for task", nullptr, false},
    };
    long long job = 933500;
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        ReportJobRunner runner("rpt-adminhist-errors");
        const std::string db = runner.databasePath();
        const long long task = c.type * 10LL + 1;
        setTask(db, task, c.type, c.format, c.flags, c.selection);
        std::unique_ptr<BodyOverride> body;
        if (!c.body.empty()) body.reset(new BodyOverride(db, "RptAdminHistoryInfo", c.body));
        const ReportJobResult r = runner.run(++job, c.type, task);
        EXPECT_EQ(r.status, c.status) << runner.logs().all();
        if (c.cause == GEN_REP_SUCCESS) {
            EXPECT_TRUE(r.causes.empty());
        } else {
            ASSERT_EQ(r.causes.size(), 1u) << testfiles::readFile(r.files.back());
            EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(c.cause));
        }
        if (c.logLine) {
            EXPECT_EQ(runner.logs().count(c.logLine), 1u) << runner.logs().all();
        }
        if (c.format == 12) continue;
        std::string out;
        for (const std::string& f : r.files) out += testfiles::readFile(f);
        if (c.format == 2) {
            EXPECT_TRUE(delimited::parse(out, ',').error.empty());
            continue;
        }
        // The page is balanced on every path (a report without data has no
        // notes, and its page ends after the no-data line; 7741 has no
        // notes to write, so no heading either).
        EXPECT_EQ(htmlcheck::balanceProblem(out), "");
        EXPECT_EQ(out.find("The report holds no data for the selected criteria."s) != std::string::npos, c.noData);
        EXPECT_EQ(out.find("Notes:"), std::string::npos);
        if (c.kept) {
            EXPECT_NE(out.find(c.kept), std::string::npos);
        }
    }
}

// A lookup inside a cell that fails: the cell keeps what was read, the
// failure is logged once for its kind however many rows meet it, the report
// is finished and ends with a database error.
TEST(AdminHistoryService, CellLookupErrorsKeepTheRowsAndEndWithDatabaseError) {
    struct Case {
        const char* what;
        long long task;
        int type;
        const char* dropped;  // a table dropped (null: none)
        const char* logLine;  // logged once
        const char* kept;     // still in the report
        const char* broken = nullptr;  // statements that break the lookup (with no table dropped)
    };
    // The job options of the virtual-machine jobs cannot be read (a run-time
    // error); those of the report job can.
    const std::string vmOptionsFail =
        "SELECT CASE WHEN :jobId BETWEEN 33080021 AND 33080023 THEN abs(-9223372036854775807 - 1) "
        "ELSE coalesce((SELECT xmlValue FROM TM_JobOptionsXML WHERE jobId = :jobId AND hiveCellId = 2), '') END "
        "AS xmlValue;";
    const Case cases[] = {
        {"data-aging options", 77851, 7785, "JMJobOptions", "Failed to read the data-aging options", "33077851"},
        {"allocation policy", 80021, 8002, "App_VmAllocationPolicy", "Failed to read the allocation policy",
         "vm-web-01"},
        {"virtual-machine job options", 80021, 8002, nullptr, "Failed to read the options of job", "33080021"},
        {"web-console address", 77871, 7787, "QZGlobalParam", "Failed to read the web-console address", "Index Backup"},
        // The update-status rows fail where their names are read: the job's
        // updated clients still decide who may see it.
        {"update-status rows", 77241, 7724, nullptr, "Error fetching Morvan Update client list", "33077242",
         "ALTER TABLE JMMorvaneUpdateStatus RENAME TO JMMorvaneUpdateStatusRows; "
         "CREATE VIEW JMMorvaneUpdateStatus AS SELECT jobId, hiveCellId, clientId, "
         "abs(-9223372036854775807 - 1) AS clientName, status, category, ostype, discoverPhaseStatus, "
         "foreignHiveCellName, clientRegistry, installedUpdates, statusMessage, transferStatus "
         "FROM JMMorvaneUpdateStatusRows;"},
    };
    long long job = 933700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportJobRunner runner("rpt-adminhist-lookups");
        const std::string db = runner.databasePath();
        setTask(db, c.task, c.type, 1, kFlags | 0x200000000ULL | 0x20000ULL);
        std::unique_ptr<BodyOverride> body;
        if (c.dropped)
            execSqlite(db, std::string("DROP TABLE ") + c.dropped + ";");
        else if (c.broken)
            execSqlite(db, c.broken);
        else
            body.reset(new BodyOverride(db, "TM_GetXMLJobOptions", vmOptionsFail));
        const ReportJobResult r = runner.run(++job, c.type, c.task);
        EXPECT_EQ(r.status, GEN_REP_DB_ERROR) << runner.logs().all();
        ASSERT_EQ(r.causes.size(), 1u);
        EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_DB_ERROR));
        EXPECT_EQ(runner.logs().count(c.logLine), 1u) << runner.logs().all();
        std::string html;
        for (const std::string& f : r.files)
            if (f.find(".htm") != std::string::npos) html = testfiles::readFile(f);
        ASSERT_FALSE(html.empty());
        EXPECT_EQ(htmlcheck::balanceProblem(html), "");
        EXPECT_NE(html.find(c.kept), std::string::npos);
        EXPECT_NE(html.find("Notes:"), std::string::npos);
    }
}
