// The client cells of the software-update jobs through the service on the
// demo database (seed 296): the job's cells span the client rows in HTML,
// every later client's line repeats the job's fields in text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdminHistTestSupport.h"
#include "BodyOverride.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "TestFiles.h"
#include "genReportBase.h"

using namespace std::string_literals;

using namespace ahtest;

namespace {

// The failure-reason, description and events options (kind-2 fields).
constexpr unsigned long long kRowOptions = 0x40000ULL | 0x8000000000000ULL | 0x4000ULL;

using Output = TaskOutput;

Output run(ReportJobRunner& runner, long long& job, int type, int format, unsigned long long flags) {
    const long long task = type * 10LL + 1;
    setTask(runner.databasePath(), task, type, format, flags);
    return runTask(runner, job, type, task);
}

}  // namespace

// Every update type, and the catalog, size and virtual-machine types, in
// HTML and text, the row options off and on: rows as wide as their header
// (the spans counted), lines with the header's field count, as many client
// rows or lines as the job has clients (one line for the others).
TEST(AdminHistoryClients, RowsAndLinesKeepTheHeaderWidth) {
    ReportJobRunner runner("rpt-adminhist-clients");
    long long job = 934700;
    struct Case {
        int type;
        const char* firstJob;  // the job with clients
        size_t clients;
    };
    const Case cases[] = {{7724, "33077241", 3}, {7771, "33077711", 2}, {7783, "33077831", 1}, {8004, "33080041", 2},
                          {8001, "33080011", 1}, {7775, "33077752", 1}, {8005, "33080051", 1}};
    for (const Case& c : cases) {
        for (unsigned long long flags : {0x20000000ULL, 0x20000000ULL | kRowOptions}) {
            SCOPED_TRACE(std::to_string(c.type) + (flags & kRowOptions ? " options on" : " options off"));
            const Output html = run(runner, job, c.type, 1, flags);
            EXPECT_EQ(htmlcheck::balanceProblem(html.html), "");
            for (const auto& widths : htmlcheck::tableRowWidths(html.html))
                for (int w : widths) EXPECT_EQ(w, widths[0]) << html.html;
            if (c.clients > 1) {
                EXPECT_NE(html.html.find("ROWSPAN=" + std::to_string(c.clients)), std::string::npos) << html.html;
            }

            const Output text = run(runner, job, c.type, 2, flags);
            const delimited::Records records = delimited::parse(text.details, ',');
            ASSERT_TRUE(records.error.empty()) << records.error;
            size_t width = 0;  // the header's (the first line with fields)
            size_t lines = 0;
            for (const auto& r : records.records) {
                if (r.size() == 1) continue;
                if (width == 0) width = r.size();
                EXPECT_EQ(r.size(), width) << text.details;
                if (r[0] == c.firstJob) ++lines;
            }
            EXPECT_GT(width, 1u) << text.details;
            EXPECT_EQ(lines, c.clients) << text.details;
        }
    }
}

// 7724: a job with three clients and one without (blank cells), in HTML and
// text, with the failure reason, description and events on; 8004 likewise
// with two clients.
TEST(AdminHistoryClients, UpdateJobsWithThreeClientsAndWithout) {
    ReportJobRunner runner("rpt-adminhist-clients-golden");
    long long job = 934800;
    const Output html = run(runner, job, 7724, 1, kFlags | kRowOptions);
    expectGoldenFile("adminhist", "clients_7724.html", tableHolding(html.html, ">33077241<"));
    const Output text = run(runner, job, 7724, 2, kFlags | kRowOptions);
    expectGoldenFile("adminhist", "clients_7724.csv", text.details);
    // 8004: two client cells, blank for the job without clients.
    const Output status = run(runner, job, 8004, 1, kFlags | kRowOptions);
    expectGoldenFile("adminhist", "clients_8004.html", tableHolding(status.html, ">33080041<"));
    const Output statusText = run(runner, job, 8004, 2, kFlags | kRowOptions);
    expectGoldenFile("adminhist", "clients_8004.csv", statusText.details);
}

// 8015: each job's clients in a titled table of four columns under the
// job's row (HTML) or as lines of four fields (text: one blank line before
// its title and one after the table, as any titled table, not two and
// four); a status and a reason without a text read "Unknown" with their
// numbers.
TEST(AdminHistoryClients, LogMonitoringClientTable) {
    ReportJobRunner runner("rpt-adminhist-lm");
    long long job = 934900;
    const Output html = run(runner, job, 8015, 1, kFlags);
    EXPECT_EQ(htmlcheck::balanceProblem(html.html), "");
    for (const auto& widths : htmlcheck::tableRowWidths(html.html))
        for (int w : widths) EXPECT_EQ(w, widths[0]) << html.html;
    expectGoldenFile("adminhist", "lm_clients_8015.html", tableHolding(html.html, ">ma01<"));
    const Output text = run(runner, job, 8015, 2, kFlags);
    const size_t from = text.details.find("Job ID,"s);
    const size_t to = text.details.find("Notes:");
    ASSERT_NE(from, std::string::npos) << text.details;
    ASSERT_NE(to, std::string::npos) << text.details;
    expectGoldenFile("adminhist", "lm_clients_8015.csv", text.details.substr(from, to - from));
}

// A procedure error on the first fetch: nothing of the section, the report
// ends with a database error.
TEST(AdminHistoryClients, LogMonitoringReadErrorEndsTheReport) {
    ReportJobRunner runner("rpt-adminhist-lm-error");
    setTask(runner.databasePath(), 80151, 8015, 1, kFlags);
    BodyOverride body(runner.databasePath(), "RptLmClientStatusInfo",
                      "SELECT abs(-9223372036854775807 - 1) AS o_ClientName, 0, 0, 0;");
    const ReportJobResult r = runner.run(934950, 8015, 80151);
    ASSERT_EQ(r.causes.size(), 1u) << runner.logs().all();
    EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_DB_ERROR));
    EXPECT_EQ(runner.logs().count("Error fetching info. Error ["), 1u) << runner.logs().all();
    std::string html;
    for (const std::string& f : r.files)
        if (f.find(".htm") != std::string::npos) html += testfiles::readFile(f);
    EXPECT_EQ(html.find("Client Status"s), std::string::npos);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
}
