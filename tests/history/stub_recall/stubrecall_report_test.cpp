// The stub recall history (7732) on fixed rows of its procedure: the table
// in every format with and without the client-group columns, golden files
// of the tables and of one XML fragment, cell cases, group breaks and the
// error paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "Db/Proc/RptStubRecallHistory.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HistoryRows.h"
#include "HtmlCheck.h"
#include "ReportJob.h"
#include "TestFiles.h"
#include "XmlParse.h"
#include "genReportBase.h"
#include "rptValueText.h"

using namespace std::string_literals;

using historyrows::q;
using historyrows::Row;

namespace {

// Every time text of these tests is UTC.
struct UtcZone {
    UtcZone() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
} g_utc;

const char* const kArea = "stubrecall";
constexpr long long kTask = 77321;

const std::vector<historyrows::Column> kColumns = {RptStubRecallHistory_COLUMNS(HISTORYROWS_COLUMN)};

Row recall(int id, int src, const std::string& srcName, int dest, const std::string& destName) {
    return {{"o_recallId", std::to_string(id)},
            {"o_srcClientId", std::to_string(src)},
            {"o_srcClientName", q(srcName)},
            {"o_destClientId", std::to_string(dest)},
            {"o_destClientName", q(destName)},
            {"o_appType", "33"},
            {"o_appTypeName", q("Windows File System")},
            {"o_instanceName", q("default")},
            {"o_backupSetName", q("Daily Set")},
            {"o_size", "52428800"},
            {"o_userName", q("jsmith")},
            {"o_startTime", "1765000000"},
            {"o_endTime", "1765000095"},
            {"o_status", "1"},
            {"o_objectName", q("\\\\fs01\\share\\q3.xlsx")},
            {"o_srcClientGrp", q("Servers")},
            {"o_destClientGrp", "NULL"}};
}

struct Written {
    int status = -1;
    std::vector<std::string> files;
    std::string text;  // the report file
};

class StubRecallRows : public ::testing::Test {
protected:
    StubRecallRows() : m_runner("rpt-stubrecall-rows") {}

    Written run(const std::vector<Row>& rows, int format, bool groups, const std::string& selection = "",
                unsigned long long flags = 0) {
        historyrows::setTask(m_runner.databasePath(), kTask, 7732, format, flags, selection,
                             groups ? " option39=\"1\"" : "");
        BodyOverride body(m_runner.databasePath(), "RptStubRecallHistory", historyrows::bodyOf(kColumns, rows));
        return collect(m_runner.run(++m_job, 7732, kTask));
    }
    static Written collect(const ReportJobResult& r) {
        Written out;
        out.status = r.status;
        out.files = r.files;
        if (r.files.size() == 1) out.text = testfiles::readFile(r.files[0]);
        return out;
    }

    ReportJobRunner m_runner;
    long long m_job = 773200;
};

// The recall table, from its start to its end ("" when there is none).
std::string recallTable(const std::string& html) { return htmlcheck::tableHolding(html, "Recalled Items"s); }

// The fields of a delimited line without the empty field after its
// trailing delimiter.
std::vector<std::string> fields(std::vector<std::string> record) {
    if (record.size() > 1 && record.back().empty()) record.pop_back();
    return record;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// Every format with and without the client-group columns: 13 or 11
// columns in the header and every line, balanced HTML, whole CSV lines,
// one message per recall in XML.
TEST_F(StubRecallRows, EveryFormatWithAndWithoutClientGroups) {
    const std::vector<Row> rows = {recall(1, 3, "fs01", 3, "fs01"), recall(2, 3, "fs01", 6, "web01"),
                                   recall(3, 14, "nas01", 14, "nas01")};
    for (bool groups : {true, false}) {
        SCOPED_TRACE(groups ? "client groups" : "no client groups");
        const size_t columns = groups ? 13 : 11;

        const Written html = run(rows, 1, groups);
        ASSERT_EQ(html.status, GEN_REP_SUCCESS);
        EXPECT_EQ(htmlcheck::balanceProblem(html.text), "");
        const std::string table = recallTable(html.text);
        const auto widths = htmlcheck::tableRowWidths(table);
        ASSERT_FALSE(widths.empty());
        // Title, header and three recalls; the second source client (the
        // group-by option's default) opens a group, with no empty row.
        ASSERT_EQ(widths[0].size(), 5u);
        EXPECT_EQ(htmlcheck::groupRows(table), (std::vector<std::vector<size_t>>{{4}}));
        for (int w : widths[0]) EXPECT_EQ(w, static_cast<int>(columns));
        expectGoldenFile(kArea, groups ? "table_13_columns.html" : "table_11_columns.html", table);

        const Written csv = run(rows, 2, groups);
        ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
        const delimited::Records records = delimited::parse(csv.text);
        ASSERT_EQ(records.error, "");
        size_t wide = 0;
        for (const auto& record : records.records)
            if (record.size() > 1) {
                EXPECT_EQ(fields(record).size(), columns);
                ++wide;
            }
        EXPECT_EQ(wide, 4u);  // header and three recalls

        const Written xml = run(rows, 12, groups);
        ASSERT_EQ(xml.status, GEN_REP_SUCCESS);
        ASSERT_EQ(xml.files.size(), 1u);
        EXPECT_NE(xml.files[0].find(".xml"), std::string::npos);
        const XmlParsed doc = parseXml(xml.text);
        EXPECT_EQ(doc.errors, 0u) << xml.text;
        EXPECT_EQ(doc.root, "Rpt_StubRecallHistory");
        EXPECT_EQ(count(xml.text, "<?xml"), 1u);  // the document's own declaration only
        EXPECT_EQ(count(xml.text, "<Rpt_StubRecallDetails"), 3u);
        EXPECT_EQ(count(xml.text, "sourceClientGroup="), groups ? 3u : 0u);
    }
}

TEST_F(StubRecallRows, XmlFragmentOfOneRecall) {
    Row r = recall(1, 3, "fs01 & <co>", 6, "web01");
    r["o_instanceName"] = q("MSSQLSERVER");
    r["o_destClientGrp"] = q("Web \"farm\"");
    const Written xml = run({r}, 12, true);
    ASSERT_EQ(xml.status, GEN_REP_SUCCESS);
    const size_t at = xml.text.find("<Rpt_StubRecallDetails");
    ASSERT_NE(at, std::string::npos);
    const size_t end = xml.text.find('\n', at);
    // Names as stored, the size in bytes, the groups of both clients.
    expectGoldenFile(kArea, "stub_recall_details.xml", xml.text.substr(at, end + 1 - at));
}

// Each recall's message starts clean: a client without a group shows the
// not-available text, as in the text output, never the group of the recall
// before it.
TEST_F(StubRecallRows, XmlGroupsOfEachRecallAreItsOwn) {
    Row grouped = recall(1, 3, "fs01", 6, "web01");
    grouped["o_destClientGrp"] = q("Web farm");
    const Row ungrouped = [] {
        Row r = recall(2, 14, "nas01", 14, "nas01");
        r["o_srcClientGrp"] = "NULL";
        return r;
    }();
    const Written xml = run({grouped, ungrouped}, 12, true);
    ASSERT_EQ(xml.status, GEN_REP_SUCCESS);
    const XmlParsed doc = parseXml(xml.text);
    EXPECT_EQ(doc.errors, 0u) << xml.text;
    const size_t second = xml.text.find("<Rpt_StubRecallDetails", xml.text.find("<Rpt_StubRecallDetails") + 1);
    ASSERT_NE(second, std::string::npos) << xml.text;
    const std::string first = xml.text.substr(0, second), last = xml.text.substr(second);
    EXPECT_NE(first.find("sourceClientGroup=\"Servers\""), std::string::npos) << first;
    EXPECT_NE(first.find("destinationClientGroup=\"Web farm\""), std::string::npos) << first;
    EXPECT_NE(last.find("sourceClientGroup=\"N/A\""), std::string::npos) << last;
    EXPECT_NE(last.find("destinationClientGroup=\"N/A\""), std::string::npos) << last;
    EXPECT_EQ(last.find("Web farm"), std::string::npos) << last;
}

// Cells: N/A duration for a negative time, the raw byte count only in XML,
// no item list (an empty field: the writer's not-available text), N/A for
// an empty group, data escaped whole in HTML and written whole in text.
TEST_F(StubRecallRows, CellCases) {
    Row odd = recall(7, 3, "<b>fs01</b>", 3, "fs01");
    odd["o_startTime"] = "-5";
    odd["o_objectName"] = "NULL";
    odd["o_srcClientGrp"] = "NULL";
    odd["o_size"] = "1536";
    const Written csv = run({odd}, 2, true);
    ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
    const delimited::Records records = delimited::parse(csv.text);
    ASSERT_EQ(records.error, "");
    std::vector<std::string> found;
    for (const auto& record : records.records)
        if (fields(record).size() == 13 && record[0] == "<b>fs01</b>") found = fields(record);
    ASSERT_EQ(found.size(), 13u) << csv.text;
    const std::vector<std::string>* line = &found;
    const std::string na = "N/A"s;
    EXPECT_EQ((*line)[2], na);                               // source group empty
    EXPECT_EQ((*line)[3], na);                               // destination group NULL
    EXPECT_EQ((*line)[9], na);                               // duration of a negative start
    EXPECT_EQ((*line)[10], rptvt::sizeText(1536, 0, 2, 0));  // automatic unit
    EXPECT_EQ((*line)[12], na);                              // no items

    const Written html = run({odd}, 1, true);
    EXPECT_NE(html.text.find("&lt;b&gt;fs01&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(html.text.find("<b>fs01</b>"), std::string::npos);
    // No items reads as in the text: not available, never an empty cell.
    const auto tables = htmlcheck::tableMarkup(recallTable(html.text));
    ASSERT_FALSE(tables.empty());
    const auto grid = htmlcheck::tableGrid(tables[0]);
    ASSERT_GE(grid.size(), 3u);
    ASSERT_EQ(grid[1].back(), "Recalled Items");  // under the title row
    EXPECT_EQ(grid.back().back(), na);

    const Written xml = run({odd}, 12, true);
    EXPECT_NE(xml.text.find("size=\"1536\""), std::string::npos) << xml.text;
    // An empty group reads as in the text output.
    EXPECT_NE(xml.text.find("sourceClientGroup=\"N/A\""), std::string::npos) << xml.text;
}

// Group breaks (HTML): the row where the key of the group-by option
// changes opens a group (without the option: by source client, its
// default), and no empty row stands between the groups. The rows follow
// the option that the criteria's "Group by" line names, whatever group
// bits the task's own flag word carries.
TEST_F(StubRecallRows, GroupBreaksFollowTheGroupByOption) {
    const std::vector<Row> rows = {recall(1, 3, "fs01", 3, "fs01"), recall(2, 3, "fs01", 6, "web01"),
                                   recall(3, 14, "nas01", 6, "web01")};
    constexpr unsigned long long kBySource = 0x20, kByDestination = 0x40;
    struct Case {
        const char* selection;
        unsigned long long flags;       // the task's flag word
        const char* groupByLine;        // the criteria line
        std::vector<size_t> groupRows;  // of the table: title, header, the recalls
    };
    const Case cases[] = {
        {"<jobSelectionOptions groupBy=\"2\"/>", 0, "<LI>Group by: Client\n", {4}},  // source client
        {"<jobSelectionOptions groupBy=\"8\"/>", 0, "<LI>Group by: Destination Client\n", {3}},
        {"<jobSelectionOptions groupBy=\"1\"/>", 0, "<LI>Group by: Agent type\n", {}},  // one agent
        {"", 0, "<LI>Group by: Client\n", {4}},
        // A flag word that names another grouping than the option.
        {"<jobSelectionOptions groupBy=\"8\"/>", kBySource, "<LI>Group by: Destination Client\n", {3}},
        {"<jobSelectionOptions groupBy=\"9\"/>", kByDestination, "<LI>Group by: Source Client\n", {4}},
        {"<jobSelectionOptions groupBy=\"1\"/>", kBySource, "<LI>Group by: Agent type\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selection) + " flags " + std::to_string(c.flags));
        const Written w = run(rows, 1, false, c.selection, c.flags);
        ASSERT_EQ(w.status, GEN_REP_SUCCESS);
        EXPECT_EQ(count(w.text, "Group by: "), 1u) << w.text;
        EXPECT_NE(w.text.find(c.groupByLine), std::string::npos) << w.text;
        const std::string table = recallTable(w.text);
        EXPECT_EQ(count(table, "&nbsp;"), 0u) << table;
        EXPECT_EQ(htmlcheck::groupRows(table), (std::vector<std::vector<size_t>>{c.groupRows})) << table;
        const auto widths = htmlcheck::tableRowWidths(table);
        ASSERT_EQ(widths.size(), 1u) << w.text;
        for (int width : widths[0]) EXPECT_EQ(width, 11);
    }
}

// The size unit of the task's bits 41 (MB) and 42 (GB).
TEST_F(StubRecallRows, SizeUnitFromTheFlagWord) {
    Row r = recall(1, 3, "fs01", 3, "fs01");
    r["o_size"] = "3221225472";
    const struct {
        unsigned long long flags;
        int unit;
    } cases[] = {{0, 0}, {1ULL << 41, 2}, {1ULL << 42, 3}, {(1ULL << 41) | (1ULL << 42), 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const Written csv = run({r}, 2, false, "", c.flags);
        ASSERT_EQ(csv.status, GEN_REP_SUCCESS);
        const std::string size = rptvt::sizeText(3221225472LL, c.unit, 2, 0);
        EXPECT_NE(csv.text.find("," + size + ","), std::string::npos) << size << csv.text;
    }
}

// No row: status 2 (the job completes as 0 with its cause), the notice (in
// the XML document too) and no table; a database error: 3, the table and
// the XML root closed.
TEST_F(StubRecallRows, NoRowAndDatabaseError) {
    const std::string kBroken = "SELECT * FROM rpt_no_such_table;";
    for (int format : {1, 2, 12}) {
        SCOPED_TRACE(format);
        historyrows::setTask(m_runner.databasePath(), kTask, 7732, format, 0, "", " option39=\"1\"");
        {
            BodyOverride body(m_runner.databasePath(), "RptStubRecallHistory", historyrows::bodyOf(kColumns, {}));
            const ReportJobResult r = m_runner.run(++m_job, 7732, kTask);
            EXPECT_EQ(r.status, GEN_REP_SUCCESS);
            ASSERT_EQ(r.causes.size(), 1u);
            EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_NO_DATA));
            ASSERT_EQ(r.files.size(), 1u);
            const std::string text = testfiles::readFile(r.files[0]);
            EXPECT_EQ(text.find("Recalled Items"s), std::string::npos);
            if (format == 1) {
                EXPECT_NE(text.find("No stub recall jobs were found for the selected criteria."s), std::string::npos);
                EXPECT_EQ(htmlcheck::balanceProblem(text), "");
            } else if (format == 12) {
                EXPECT_EQ(parseXml(text).root, "Rpt_StubRecallHistory");
                // In the page's words.
                EXPECT_NE(text.find("<Rpt_Report_Message text=\"No stub recall jobs were found for the selected "
                                    "criteria.\"/>"s),
                          std::string::npos)
                    << text;
            }
        }
        {
            BodyOverride body(m_runner.databasePath(), "RptStubRecallHistory", kBroken);
            const ReportJobResult r = m_runner.run(++m_job, 7732, kTask);
            EXPECT_EQ(r.status, GEN_REP_DB_ERROR);
            ASSERT_EQ(r.causes.size(), 1u);
            EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_DB_ERROR));
            if (r.files.size() == 1) {
                const std::string text = testfiles::readFile(r.files[0]);
                if (format == 1) {
                    EXPECT_EQ(htmlcheck::balanceProblem(text), "");
                } else if (format == 12) {
                    const XmlParsed doc = parseXml(text);
                    EXPECT_EQ(doc.errors, 0u);
                    EXPECT_EQ(doc.root, "Rpt_StubRecallHistory");
                }
            }
        }
    }
}
