// The administrative job history's XML cells beyond the row's plain
// columns: the compliance parts (7746), the data-aging options (7785), the
// content-indexing links and counts (7787), the fetched lists (7746, 7757),
// the reason, description and events of every type, and texts that XML 1.0
// cannot carry.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AdminHistTestSupport.h"
#include "BodyOverride.h"
#include "CNMessageBase.h"
#include "Golden.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "report/history/admin_history/genReportsAdminHistory.h"

using namespace std::string_literals;

using namespace ahtest;

namespace {

const unsigned long long kCiLinks = 0x200000000ULL | 0x20000ULL;
const unsigned long long kInfoMgtLists = 0x1000000000ULL | 0x20000ULL;
const unsigned long long kDescription = 0x8000000000000ULL;

// The job messages of a document by job id, each line read back as a
// message; the lines themselves for goldens.
struct Jobs {
    std::map<long long, CNMessageBase> messages;
    std::map<long long, std::string> lines;
    const CNMessageBase& at(long long job) const {
        static const CNMessageBase none("Rpt::AdminJobSummary");
        auto it = messages.find(job);
        EXPECT_NE(it, messages.end()) << job;
        return it == messages.end() ? none : it->second;
    }
};

Jobs jobsOf(const std::string& xml) {
    Jobs jobs;
    for (size_t p = xml.find("<Rpt_AdminJobSummary"); p != std::string::npos;
         p = xml.find("<Rpt_AdminJobSummary", p + 1)) {
        const std::string line = xml.substr(p, xml.find('\n', p) - p);
        CNMessageBase m("Rpt::AdminJobSummary");
        EXPECT_EQ(m.unserialize(line), 0) << line;
        jobs.lines[m.getInt64("jobId")] = line + "\n";
        jobs.messages.emplace(m.getInt64("jobId"), m);
    }
    return jobs;
}

std::vector<std::string> listOf(const CNMessageBase& m, const char* field) {
    return m.has(field) ? m.getStringList(field) : std::vector<std::string>();
}

// A demo task of a type in format 12 through the service, the clients'
// lists from the demo spool folders.
class AdminHistoryXmlCells : public ::testing::Test {
protected:
    AdminHistoryXmlCells() : m_runner("rpt-adminhist-xml-cells") {
        m_runner.installation().setSetting("Reports", "dReportInfoSpoolDir",
                                           std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    }

    // The demo task's own jobs, or the given rows in their order.
    Jobs run(int type, unsigned long long flags, const std::string& selection = "", const std::vector<Row>& rows = {}) {
        return jobsOf(document(type, 12, ".xml", flags, selection, rows));
    }

    // The report file of a demo task in a format.
    std::string document(int type, int format, const char* suffix, unsigned long long flags,
                         const std::string& selection = "", const std::vector<Row>& rows = {}) {
        const long long task = type * 10LL + 1;
        setTask(m_runner.databasePath(), task, type, format, flags, selection);
        std::unique_ptr<BodyOverride> body;
        if (!rows.empty())
            body = std::make_unique<BodyOverride>(m_runner.databasePath(), "RptAdminHistoryInfo", bodyOf(rows));
        const ReportJobResult r = m_runner.run(++m_job, type, task);
        EXPECT_EQ(r.status, 0) << m_runner.logs().all();
        EXPECT_TRUE(r.causes.empty());
        for (const std::string& f : r.files)
            if (f.find(suffix) != std::string::npos) return testfiles::readFile(f);
        ADD_FAILURE() << "no " << suffix << " file";
        return std::string();
    }

    ReportJobRunner m_runner;
    long long m_job = 935000;
};

}  // namespace

// 7746: the policy's parts by its operation bits (0x1|0x10: tagging and
// legal hold; 0x4|0x8: MOSS and result set; none: the search part only),
// their values in their own types, and the result files of each job.
TEST_F(AdminHistoryXmlCells, CompliancePartsByOperationBitsAndResultFiles) {
    const Jobs jobs = run(7746, kFlags | kInfoMgtLists);
    const std::string na = "N/A"s;
    struct Case {
        long long job;
        const char* policy;
        std::vector<const char*> parts;
        std::vector<std::string> files;
        std::vector<std::string> failedFiles;
    };
    const Case cases[] = {
        // Legal hold named: the archived list and the hold's result.
        {33077461,
         "Finance retention",
         {"tagInfo", "legalHoldInfo"},
         {"\\\\fs01\\finance\\q3 <draft>.xlsx", "\\\\fs01\\finance\\budget, 2026.xlsx"},
         {"mail01: Inbox/Case 42 \"hold\" notice"}},
        // MOSS: the site list; its failed list was never produced.
        {33077462,
         "Intranet sites",
         {"mossInfo", "resultSetInfo"},
         {"https://portal/sites/hr/page1.aspx", "https://portal/sites/hr/page2.aspx"},
         {"The result list could not be read"s}},
        // No policy at all: nothing to read; the policy's cell reads N/A.
        {33077463, "N/A", {}, {na}, {na}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        const CNMessageBase& m = jobs.at(c.job);
        // Set also when the policy has no name.
        EXPECT_TRUE(m.has("compliancePolicy"));
        EXPECT_EQ(m.getString("compliancePolicy"), c.policy);
        EXPECT_TRUE(m.has("searchInfo"));
        for (const char* part : {"tagInfo", "mossInfo", "resultSetInfo", "legalHoldInfo"}) {
            bool expected = false;
            for (const char* p : c.parts) expected = expected || std::strcmp(p, part) == 0;
            EXPECT_EQ(m.has(part), expected) << part;
        }
        EXPECT_EQ(listOf(m, "infoMgtFiles"), c.files);
        EXPECT_EQ(listOf(m, "infoMgtFailedFiles"), c.failedFiles);
    }

    const CNMessageBase& hold = jobs.at(33077461);
    const CNMessageBase& tags = hold.getObject("tagInfo");
    EXPECT_EQ(tags.getString("tagSet"), "Tag run & review");
    EXPECT_EQ(tags.getInt64("itemsProcessed"), 120);
    EXPECT_EQ(tags.getInt("resultCode"), 1);
    EXPECT_NE(tags.getString("startTime"), na);
    // A hold without an end (retention 0) is infinite, as the HTML and the
    // text say, not a missing time.
    const CNMessageBase& legal = hold.getObject("legalHoldInfo");
    EXPECT_EQ(legal.getString("name"), "Case 42");
    EXPECT_EQ(legal.getString("storagePolicy"), "Finance retention");
    EXPECT_EQ(legal.getString("retention"), "Infinite");
    EXPECT_EQ(legal.getInt64("itemsProcessed"), 9);
    EXPECT_EQ(hold.getObject("searchInfo").getInt64("itemsFound"), 44);
    EXPECT_EQ(jobs.at(33077462).getObject("mossInfo").getString("site"), "portal <main>");
    EXPECT_EQ(jobs.at(33077462).getObject("resultSetInfo").getString("name"), "Set A");
    // Without a policy the search part carries zeros and no times.
    const CNMessageBase& bare = jobs.at(33077463).getObject("searchInfo");
    EXPECT_EQ(bare.getInt64("itemsFound"), 0);
    EXPECT_EQ(bare.getString("startTime"), na);
    EXPECT_EQ(bare.getString("endTime"), na);
    EXPECT_EQ(bare.getInt("resultCode"), 0);

    // The lists need their options: without them no list field at all.
    const Jobs plain = run(7746, kFlags);
    EXPECT_FALSE(plain.at(33077461).has("infoMgtFiles"));
    EXPECT_FALSE(plain.at(33077461).has("infoMgtFailedFiles"));
    EXPECT_TRUE(plain.at(33077461).has("legalHoldInfo"));

    // One compliance job's message as the document holds it.
    expectGoldenFile("adminhist", "compliance_7746.xml", jobs.lines.at(33077461));
}

// 7787: the stored console address is cut before "clientDetails" and the
// engine name percent-encoded; counts fetched for one job never show for
// the operation-103 job after it; no links without a console address.
TEST_F(AdminHistoryXmlCells, ContentIndexingLinksAndCounts) {
    // The job whose counts the client gives first, the operation-103 job
    // after it.
    Row fetched = jobRow(33077871, 104);
    fetched["o_cloudId"] = "1";
    fetched["o_searchEngine"] = q("engine one & co");
    Row indexedOnly = jobRow(33077872, 103);
    indexedOnly["o_indexedItems"] = "250";
    const std::vector<Row> rows = {summaryRow(104, 2), fetched, indexedOnly};
    const Jobs jobs = run(7787, kFlags | kCiLinks, "", rows);
    const CNMessageBase& counted = jobs.at(33077871);
    const std::string link =
        "http://web01.corp.example.net/webconsole/cireports/cistates.jsp?type=eDiscovery&cloudId=1"
        "&engine=engine%20one%20%26%20co&filters-0-filterName=CISTATE&filters-0-filterValue=";
    const std::string tail = "&q=cijid:33077871&showDataTable=true&pageSize=15&pageNo=0";
    EXPECT_EQ(listOf(counted, "indexedItemLinks"), std::vector<std::string>{link + "Success" + tail});
    EXPECT_EQ(listOf(counted, "failedItemLinks"), std::vector<std::string>{link + "Failure" + tail});
    struct Count {
        const char* field;
        std::string counted;
        std::string indexedOnly;
    };
    const std::string na = "N/A"s;
    const Count counts[] = {
        {"indexedItems", "83", "250"}, {"successfulItems", "75", na}, {"failedItems", "1", na},
        {"skippedItems", "2", na},     {"folderCount", "5", na},
    };
    for (const Count& c : counts) {
        EXPECT_EQ(counted.getString(c.field), c.counted) << c.field;
        EXPECT_EQ(jobs.at(33077872).getString(c.field), c.indexedOnly) << c.field;
    }

    // The links need their options, and a console address.
    const Jobs off = run(7787, kFlags, "", rows);
    EXPECT_FALSE(off.at(33077871).has("indexedItemLinks"));
    EXPECT_FALSE(off.at(33077871).has("failedItemLinks"));
    execSqlite(m_runner.databasePath(), "DELETE FROM QZGlobalParam WHERE name = 'WebConsoleURL';");
    const Jobs noConsole = run(7787, kFlags | kCiLinks, "", rows);
    EXPECT_FALSE(noConsole.at(33077871).has("indexedItemLinks"));
    EXPECT_FALSE(noConsole.at(33077871).has("failedItemLinks"));
}

// 7757 and 7785: the erased objects of a job (a list that was never
// produced: that it could not be read, and nothing after it), only with the
// erase option; the data-aging entities by group.
TEST_F(AdminHistoryXmlCells, ErasedObjectsAndDataAgingOptions) {
    const std::string eraseOn = "<jobSelectionOptions><columns column11=\"1\"/></jobSelectionOptions>";
    const Jobs erased = run(7757, kFlags, eraseOn);
    EXPECT_EQ(listOf(erased.at(33077571), "erasedObjects"), (std::vector<std::string>{"000302L8", "000303L8"}));
    EXPECT_EQ(listOf(erased.at(33077572), "erasedObjects"),
              (std::vector<std::string>{"The result list could not be read"s}));
    EXPECT_FALSE(run(7757, kFlags).at(33077571).has("erasedObjects"));

    execSqlite(m_runner.databasePath(),
               "INSERT INTO JMJobOptions (jobId, hiveCellId, attributeId, attributeName, attributeValueInt, "
               "attributeValue, id) VALUES (33077852, 2, 1, 'Zone', 1, 'z1', 99601), "
               "(33077852, 2, 2, '', 0, '7', 99602);");
    const Jobs aging = run(7785, kFlags);
    const CNMessageBase& options = aging.at(33077851).getObject("dataAgingOptions");
    EXPECT_EQ(listOf(options, "clients"), std::vector<std::string>{"3"});
    EXPECT_EQ(listOf(options, "copies"), (std::vector<std::string>{"2", "0"}));
    EXPECT_EQ(listOf(options, "libraries"), (std::vector<std::string>{"1", "2"}));
    // Only rows of other names, or none: no field.
    EXPECT_FALSE(aging.at(33077852).has("dataAgingOptions"));
}

// The demo's byte counts (7775) and catalog medium (8001) reach their cells:
// raw counts in XML, the catalogue's clients in byte order in HTML, the
// medium's library by its bar code.  A library and a catalogued client
// whose names hold mark-up are shown as text.
TEST_F(AdminHistoryXmlCells, DemoByteCountsAndCatalogMedium) {
    const Jobs copies = run(7775, kFlags);
    // 33077752 copied Cloud Silo's 3000400 and 3000401: their size on media
    // sent and written; 33077751 the seven fulls of Server Plan's first
    // week to Offsite Tape.
    EXPECT_EQ(copies.at(33077752).getInt64("bytesTransferred"), 5605560100LL);
    EXPECT_EQ(copies.at(33077752).getInt64("bytesWritten"), 5605560100LL);
    EXPECT_EQ(copies.at(33077751).getInt64("bytesWritten"), 35773074400LL);

    const std::string html = document(8001, 1, ".htm", kFlags);
    for (const char* shown : {">TP0001L6<", ">TapeLib01<",
                              "fileserver01{3000342(D), 3000321(D)}<BR>ma01{3001056(D), 3001035(D), 3001014(D)}<BR>",
                              "sqlprod01{3000621(D)}<BR>web01{3000849(D), 3000828(D)}<BR>"})
        EXPECT_NE(html.find(shown), std::string::npos) << shown;

    execSqlite(m_runner.databasePath(),
               "UPDATE MMLibrary SET LibraryName = 'TapeLib01 <east>' WHERE LibraryId = 1; "
               "UPDATE RptAhJobMedia SET catalogJobInfoXml = '<MediaManager_MediaCatalogInfoRespList>"
               "<entries client=\"c2\" jobId=\"7\" level=\"1\"/><entries client=\"c1\" jobId=\"5\" level=\"0\"/>"
               "<entries client=\"c2\" jobId=\"9\" level=\"0\"/><entries client=\"web01 &lt;dmz&gt;\" jobId=\"4\" "
               "level=\"1\"/></MediaManager_MediaCatalogInfoRespList>' WHERE jobId = 33080011;");
    const std::string marked = document(8001, 1, ".htm", kFlags);
    for (const char* shown : {"TapeLib01 &lt;east&gt;", "c1{5(I)}<BR>c2{7(D), 9(I)}<BR>web01 &lt;dmz&gt;{4(D)}<BR>"})
        EXPECT_NE(marked.find(shown), std::string::npos) << shown;
}

// Without a report-information client every count of 7787 is not
// available; an operation-103 job still shows its own indexed count.
TEST(AdminHistoryXmlCellsObject, CountsWithoutAReportInformationClient) {
    ReportJobRunner runner("rpt-adminhist-xml-nocounts");
    genReportsAdminHistory report(7787, 1);
    report.setFormat(12);
    report.setReportFlags(kFlags);
    const std::string na = "N/A"s;
    struct Case {
        int opType;
        const char* indexed;
    };
    const Case cases[] = {{104, "N/A"}, {103, "250"}, {104, "N/A"}};
    int job = 9600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opType);
        AdminRow row{};
        row.o_jobId = ++job;
        row.o_opType = c.opType;
        row.o_status = 1;
        row.o_hivecellId = 2;
        row.o_indexedItems = 250;
        row.o_skippedItems = 3;
        CNMessageBase summary("Rpt::AdminJobSummary");
        report.fillJobSummary(row, summary);
        EXPECT_EQ(summary.getString("indexedItems"), c.indexed == std::string("N/A") ? na : c.indexed);
        for (const char* f : {"successfulItems", "failedItems", "skippedItems", "folderCount"})
            EXPECT_EQ(summary.getString(f), na) << f;
    }
    EXPECT_FALSE(report.initRemoteFileServer());
}

// The reason and the description as stored texts (no label, mark-up or
// links), only with their options and when not empty; the events with
// theirs; texts XML 1.0 cannot carry cleaned, so the message serialises.
TEST(AdminHistoryXmlCellsObject, ReasonDescriptionEventsAndUnsafeTexts) {
    ReportJobRunner runner("rpt-adminhist-xml-texts");
    execSqlite(runner.databasePath(),
               "INSERT INTO evMsg (id, jobId_h, jobId_l, hiveCellID, messageId, timeSource, client, subsystem, "
               "msgEnglish) VALUES (9701, 0, 9701, 2, 318767864, 1765030000, 'web' || char(1) || '01', "
               "'Media<Manager>', '');");
    struct Case {
        const char* what;
        unsigned long long flags;
        const char* reason;       // null: absent
        const char* description;  // null: absent
        std::map<std::string, std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"reason with mark-up characters and a control character",
         0x40000ULL,
         "Drive <L1> & \x01offline",
         nullptr,
         {{"failureReason", "Drive <L1> & offline"}},
         {"jobDescription", "associatedEvents"}},
        {"reason option off", 0, "Drive offline", "Nightly", {}, {"failureReason", "jobDescription"}},
        // The reason's column is on: a job without one reads N/A.
        {"empty reason", 0x40000ULL, "", nullptr, {{"failureReason", "N/A"}}, {}},
        {"description with an address and a byte that starts no character",
         kDescription,
         nullptr,
         "see https://kb.example/1 \xff",
         {{"jobDescription", "see https://kb.example/1 \xEF\xBF\xBD"}},
         {"failureReason"}},
        {"description with a surrogate, U+FFFF and a number past U+10FFFF",
         kDescription,
         nullptr,
         "a\xED\xA0\x80"
         "b\xEF\xBF\xBF\xF7\xBF\xBF\xBF"
         "c",
         {{"jobDescription", "abc"}},
         {}},
        {"events", 0x4000ULL, nullptr, nullptr, {}, {"failureReason"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        genReportsAdminHistory report(7736, 1);
        report.setFormat(12);
        report.setReportFlags(c.flags);
        AdminRow row{};
        row.o_jobId = 9701;
        row.o_opType = 31;
        row.o_status = 3;
        row.o_hivecellId = 3;
        std::strncpy(row.o_cellName, "east\x02\xff", sizeof row.o_cellName - 1);
        std::string reason = c.reason ? c.reason : "", description = c.description ? c.description : "";
        row.o_failureReason = c.reason ? &reason[0] : nullptr;
        row.o_jobDescription = c.description ? &description[0] : nullptr;
        CNMessageBase summary("Rpt::AdminJobSummary");
        report.fillJobSummary(row, summary);
        // The row owns its texts: these are the test's.
        row.o_failureReason = row.o_jobDescription = nullptr;
        for (const auto& f : c.present) EXPECT_EQ(summary.getString(f.first), f.second) << f.first;
        for (const std::string& f : c.absent) EXPECT_FALSE(summary.has(f)) << f;
        EXPECT_EQ(summary.getString("cellName"), "east\xEF\xBF\xBD");
        if (c.flags == 0x4000ULL) {
            ASSERT_EQ(summary.getList("associatedEvents").size(), 1u);
            const CNMessageBase& event = summary.getList("associatedEvents")[0];
            EXPECT_EQ(event.getString("client"), "web01");
            EXPECT_EQ(event.getString("subsystem"), "Media<Manager>");
        } else {
            EXPECT_FALSE(summary.has("associatedEvents"));
        }
        std::string text;
        EXPECT_EQ(summary.serialize(text, false), 0);
    }
}

// A lookup of an XML cell that cannot read the database: the document is
// finished with every job's message, the failure is logged once for its
// kind, and the report ends with a database error.
TEST(AdminHistoryXmlCellsService, LookupErrorsFinishTheDocumentAndEndWithDatabaseError) {
    struct Case {
        const char* what;
        int type;
        unsigned long long flags;
        const char* dropped;
        const char* logLine;
        long long job;  // a job whose message is still written
    };
    const Case cases[] = {
        {"data-aging options", 7785, kFlags, "JMJobOptions", "Failed to read the data-aging options", 33077851},
        {"web-console address", 7787, kFlags | kCiLinks, "QZGlobalParam", "Failed to read the web-console address",
         33077871},
        {"events", 7785, kFlags | 0x4000ULL, "evMsg", "Error fetching event list", 33077852},
    };
    long long job = 935900;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportJobRunner runner("rpt-adminhist-xml-lookups");
        const std::string db = runner.databasePath();
        const long long task = c.type * 10LL + 1;
        setTask(db, task, c.type, 12, c.flags);
        execSqlite(db, std::string("DROP TABLE ") + c.dropped + ";");
        const ReportJobResult r = runner.run(++job, c.type, task);
        EXPECT_EQ(r.status, GEN_REP_DB_ERROR) << runner.logs().all();
        ASSERT_EQ(r.causes.size(), 1u);
        EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_DB_ERROR));
        EXPECT_EQ(runner.logs().count(c.logLine), 1u) << runner.logs().all();
        std::string xml;
        for (const std::string& f : r.files)
            if (f.find(".xml") != std::string::npos) xml = testfiles::readFile(f);
        EXPECT_EQ(xml.size() - xml.rfind("</Rpt_AdminJobReport>"), std::strlen("</Rpt_AdminJobReport>")) << xml;
        const Jobs jobs = jobsOf(xml);
        EXPECT_EQ(jobs.messages.size(), 2u) << xml;
        EXPECT_TRUE(jobs.messages.count(c.job)) << xml;
    }
}
