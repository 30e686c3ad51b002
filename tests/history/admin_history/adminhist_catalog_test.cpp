// Catalog media cells (8001) and byte-count cells (7775) asked of a report
// object.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AdminHistTestSupport.h"
#include "CNMessageBase.h"
#include "Golden.h"
#include "ReportJob.h"
#include "report/history/admin_history/genReportsAdminHistory.h"

using namespace std::string_literals;

using namespace ahtest;

namespace {

// The catalogue of the Part's example: c2 job 7 full, c1 job 5, c2 job 9;
// a client name with mark-up.
std::string catalogue() {
    CNMessageBase list("MediaManager::MediaCatalogInfoRespList");
    struct Entry {
        const char* client;
        long long job;
        int level;
    };
    for (const Entry& e : {Entry{"c2", 7, 1}, Entry{"c1", 5, 0}, Entry{"c2", 9, 0}, Entry{"<b>x</b>", 4, 1}}) {
        CNMessageBase* entry = list.addObject("entries");
        entry->setString("client", e.client);
        entry->setInt64("jobId", e.job);
        entry->setInt64("level", e.level);
    }
    return list.toXml();
}

std::string html(const RptCell& cell) { return cell.hasValue() ? cell.html().html() : "<none>"; }

}  // namespace

TEST(AdminHistoryCatalog, ClientsInByteOrderWithTheirJobs) {
    ReportJobRunner runner("rpt-adminhist-catalog");
    std::string xml = catalogue();
    std::string junk = "<not a catalogue";
    struct Case {
        const char* what;
        std::string* xml;  // null: the column is null
        long format;
        const char* cell;
    };
    const Case cases[] = {
        {"HTML", &xml, 1, "&lt;b&gt;x&lt;/b&gt;{4(D)}<BR>c1{5(I)}<BR>c2{7(D), 9(I)}<BR>"},
        {"text", &xml, 2, "<b>x</b>{4(D)};c1{5(I)};c2{7(D), 9(I)};"},
        {"not a catalogue", &junk, 1, ""},
        {"null", nullptr, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        genReportsAdminHistory report(8001, 1);
        report.setFormat(c.format);
        if (c.format == 2) report.setTextDelim(",");
        AdminRow row{};
        row.o_catalogJobInfoXml = c.xml ? &(*c.xml)[0] : nullptr;
        const RptCell cell = report.getCatalogClientJobInfo(row);
        row.o_catalogJobInfoXml = nullptr;
        EXPECT_EQ(c.format == 2 ? cell.plain() : html(cell), c.cell);
    }
}

TEST(AdminHistoryCatalog, TimesAndByteCounts) {
    ReportJobRunner runner("rpt-adminhist-bytes");
    struct Case {
        int sizeUnit;  // 0: option absent (delimited text: the byte count)
        long long bytes;
        const char* text;
    };
    const Case cases[] = {{2, 3221225472LL, "3.00"}, {1, 1048576, "1.00"}, {0, 3221225472LL, "3221225472"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizeUnit);
        genReportsAdminHistory report(7775, 1);
        report.setFormat(2);
        report.setTextDelim(",");
        if (c.sizeUnit) setSizeUnit(report, c.sizeUnit);
        AdminRow row{};
        row.o_nwTransBytes = c.bytes;
        row.o_dataWritten = c.bytes;
        row.o_applicationSize = c.bytes;
        EXPECT_EQ(report.getBytesTransferred(row).plain(), c.text);
        EXPECT_EQ(report.getWriteSize(row).plain(), c.text);
        EXPECT_EQ(report.getApplicationSize(row).plain(), c.text);
        // XML: the raw counts.
        CNMessageBase summary("Rpt::AdminJobSummary");
        report.fillJobSummary(row, summary);
        EXPECT_EQ(summary.getInt64("bytesTransferred"), c.bytes);
        EXPECT_EQ(summary.getInt64("bytesWritten"), c.bytes);
    }
    // Times below 1 show the not-available text.
    genReportsAdminHistory report(8001, 1);
    AdminRow row{};
    EXPECT_EQ(report.getMediaCreationTime(row).plain(), "N/A"s);
    EXPECT_EQ(report.getLastChunkWrittenTime(row).plain(), "N/A"s);
}

// The demo catalog job 33080011 (task 80011 in HTML, 80012 in text): its
// medium, library, times and the catalogue cell with the clients in byte
// order, one holding mark-up.
TEST(AdminHistoryCatalog, DemoCatalogJob) {
    ReportJobRunner runner("rpt-adminhist-catalog-demo");
    long long job = 935100;
    const TaskOutput html = runTask(runner, job, 8001, 80011);
    expectGoldenFile("adminhist", "catalog_8001.html", tableHolding(html.html, ">33080011<"));
    const TaskOutput text = runTask(runner, job, 8001, 80012);
    expectGoldenFile("adminhist", "catalog_8001.csv", text.details);
}
