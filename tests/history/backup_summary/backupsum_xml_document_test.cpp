// The XML document of the backup job summary (format 12, and template type
// 1 turned into HTML with the shipped style sheet): its fixed head and end,
// the job and summary messages, the single-job, no-data and error ends, and
// the archived-message mode.
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <map>
#include <string>
#include <vector>

#include "BackupSummaryTestSupport.h"
#include "BodyOverride.h"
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

const char* const kArea = "backupsummary";
const std::string kRootEnd = "</Rpt_BackupJobSummary>";

using Attributes = std::map<std::string, std::string>;

std::string text(const XMLCh* x) {
    char* s = xercesc::XMLString::transcode(x);
    std::string out = s ? s : "";
    xercesc::XMLString::release(&s);
    return out;
}

// Parses the document with Xerces-C (no DTD, no external entities) and
// gives the attributes of every child element of the root, by name, in
// document order; root: the root element's name.
std::map<std::string, std::vector<Attributes>> parseDocument(const std::string& xml, std::string& root) {
    std::map<std::string, std::vector<Attributes>> out;
    xercesc::XMLPlatformUtils::Initialize();
    {
        xercesc::XercesDOMParser parser;
        parser.setDoNamespaces(false);
        parser.setLoadExternalDTD(false);
        parser.setDisableDefaultEntityResolution(true);
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "report");
        parser.parse(source);
        EXPECT_EQ(parser.getErrorCount(), 0u);
        xercesc::DOMDocument* doc = parser.getDocument();
        if (doc && doc->getDocumentElement()) {
            root = text(doc->getDocumentElement()->getTagName());
            for (xercesc::DOMElement* e = doc->getDocumentElement()->getFirstElementChild(); e;
                 e = e->getNextElementSibling()) {
                Attributes a;
                xercesc::DOMNamedNodeMap* map = e->getAttributes();
                for (XMLSize_t i = 0; map && i < map->getLength(); ++i)
                    a[text(map->item(i)->getNodeName())] = text(map->item(i)->getNodeValue());
                out[text(e->getTagName())].push_back(a);
            }
        }
    }
    xercesc::XMLPlatformUtils::Terminate();
    return out;
}

size_t countOf(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
    return n;
}

struct Written {
    int status = -1;
    std::vector<JobPendingCause> causes;
    std::vector<std::string> files;
    std::string file(const std::string& suffix) const {
        const std::string f = fileEndingWith(files, suffix);
        return f.empty() ? std::string() : testfiles::readFile(f);
    }
};

class BackupSummaryXmlDocument : public ::testing::Test {
protected:
    BackupSummaryXmlDocument() : m_runner("rpt-backupsum-xmldoc") {
        m_runner.installation().setSetting("Reports", "dReportInfoSpoolDir",
                                           std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    }

    Written run(const std::string& body, int format, const std::string& selection, int templateType = 0,
                int type = 7715, unsigned long long flags = 0) {
        setTask(m_runner.databasePath(), type, format, templateType, flags, selection);
        std::unique_ptr<BodyOverride> rows;
        if (!body.empty()) rows.reset(new BodyOverride(m_runner.databasePath(), "RptBkpHistoryInfo", body));
        const ReportJobResult r = m_runner.run(++m_job, type, kTask);
        return Written{r.status, r.causes, r.files};
    }

    ReportJobRunner m_runner;
    long long m_job = 929500;
};

std::vector<Row> groupedRows() {
    Row fs = groupRow(3, "fs01 100%", "fs01.example.test", 2);
    fs["o_uncompSize"] = "1000";
    fs["o_compBkpSize"] = "250";
    Row db = groupRow(4, "db01", "db01.example.test", 1);
    db["o_compBkpSize"] = "0";
    db["o_success"] = "5";  // more than the total: no negative remainder
    Row job = jobRow(7001, 3, "fs01 100%");
    job["o_subClientName"] = q("sub <b> & 50%");
    return {overallRow(3, 3), fs, db, job, jobRow(7002, 4, "db01")};
}

}  // namespace

// Format 12: the 39-byte declaration and the root start tag, one message a
// line, no declaration inside, the end tag without newline; the summary
// counts and savings; "%" and mark-up characters kept as data.
TEST_F(BackupSummaryXmlDocument, DocumentOfSummaryAndJobRows) {
    Written w = run(bodyOf(groupedRows()), 12, "<jobSelectionOptions groupBy=\"2\"/>");
    ASSERT_EQ(w.status, GEN_REP_SUCCESS);
    const std::string xml = w.file(".xml");
    ASSERT_GT(xml.size(), 85u);
    expectGoldenFile(kArea, "xml_document_ends.xml", xml.substr(0, 62) + xml.substr(xml.size() - 23));
    EXPECT_EQ(countOf(xml, "<?xml"), 1u);
    // Every fragment ends with a newline; the end tag does not.
    const std::string body = xml.substr(62, xml.size() - 62 - 23);
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.back(), '\n');

    std::string root;
    auto elements = parseDocument(xml, root);
    EXPECT_EQ(root, "Rpt_BackupJobSummary");
    ASSERT_EQ(elements["Rpt_BackupJobDetails"].size(), 2u);
    const auto& summaries = elements["Rpt_BackupSummary"];
    ASSERT_EQ(summaries.size(), 3u);  // the overall row and two groups
    EXPECT_EQ(summaries[1].at("groupName"), "fs01 100%");
    EXPECT_EQ(summaries[1].at("clientName"), "fs01 100%");
    EXPECT_EQ(summaries[1].at("compressionSaving"), " 75.00%");
    EXPECT_EQ(summaries[2].count("compressionSaving"), 0u);
    EXPECT_EQ(summaries[2].at("unsuccessful"), "0");
    EXPECT_EQ(summaries[1].at("total"), "2");
    EXPECT_EQ(elements["Rpt_BackupJobDetails"][0].at("client"), "fs01 100%");
    EXPECT_EQ(elements["Rpt_BackupJobDetails"][0].at("subclient"), "sub <b> & 50%");
    EXPECT_EQ(elements.count("Rpt_ProtectedDatabaseInfo"), 0u);

    // Option 23.2.35: each job message is followed by its protected databases.
    Written databases = run(bodyOf(groupedRows()), 12,
                            "<jobSelectionOptions groupBy=\"2\"><columns column35=\"1\"/></jobSelectionOptions>");
    ASSERT_EQ(databases.status, GEN_REP_SUCCESS);
    const std::string withDatabases = databases.file(".xml");
    EXPECT_EQ(parseDocument(withDatabases, root)["Rpt_ProtectedDatabaseInfo"].size(), 2u);
    const size_t job = withDatabases.find("<Rpt_BackupJobDetails");
    const size_t next = withDatabases.find('\n', job);
    EXPECT_EQ(withDatabases.compare(next + 1, 26, "<Rpt_ProtectedDatabaseInfo"), 0) << withDatabases.substr(job, 200);
}

// 23.4.2 set: job messages but no summary messages; present and 0: both.
// No data: head and end tag only, status 2.  Rows unreadable after the
// first: the document is still closed, status 3.
TEST_F(BackupSummaryXmlDocument, SingleJobNoDataAndError) {
    struct Case {
        const char* what;
        std::string body;
        const char* selection;
        int status;
        genRepStatus cause;
        size_t jobs, summaries;
    };
    Row broken = jobRow(3, 3, "gamma");
    broken["o_jobId"] = "abs(-9223372036854775807 - 1)";
    const Case cases[] = {
        {"single job", bodyOf(groupedRows()),
         "<jobSelectionOptions groupBy=\"2\"><singleJob enabled=\"1\" value=\"7001\"/></jobSelectionOptions>",
         GEN_REP_SUCCESS, GEN_REP_SUCCESS, 2, 0},
        {"single job 0", bodyOf(groupedRows()),
         "<jobSelectionOptions groupBy=\"2\"><singleJob enabled=\"1\" value=\"0\"/></jobSelectionOptions>",
         GEN_REP_SUCCESS, GEN_REP_SUCCESS, 2, 3},
        {"no data", bodyOf({overallRow(0, 0)}), "", GEN_REP_SUCCESS, GEN_REP_NO_DATA, 0, 0},
        {"fetch error", bodyOf({overallRow(2, 2), jobRow(1, 3, "alpha"), broken}), "", GEN_REP_DB_ERROR,
         GEN_REP_DB_ERROR, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Written w = run(c.body, 12, c.selection);
        EXPECT_EQ(w.status, c.status);
        if (c.cause == GEN_REP_SUCCESS) {
            EXPECT_TRUE(w.causes.empty());
        } else {
            ASSERT_EQ(w.causes.size(), 1u);
            EXPECT_EQ(w.causes[0].messageId, genReportBase::getGUIErrorId(c.cause));
        }
        const std::string xml = w.file(".xml");
        ASSERT_GE(xml.size(), kRootEnd.size());
        EXPECT_EQ(xml.substr(xml.size() - kRootEnd.size()), kRootEnd);
        std::string root;
        auto elements = parseDocument(xml, root);
        EXPECT_EQ(root, "Rpt_BackupJobSummary");
        EXPECT_EQ(elements["Rpt_BackupJobDetails"].size(), c.jobs);
        EXPECT_EQ(elements["Rpt_BackupSummary"].size(), c.summaries);
        // A document without data says so, as the page does.
        const bool noData = c.cause == GEN_REP_NO_DATA;
        EXPECT_EQ(elements["Rpt_Report_Message"].size(), noData ? 1u : 0u);
        EXPECT_EQ(xml.find("<Rpt_Report_Message text=\"The report holds no data for the selected criteria.\"/>") !=
                      std::string::npos,
                  noData)
            << xml;
    }
}

// Group names of summary rows, by group-by code.
TEST_F(BackupSummaryXmlDocument, GroupNames) {
    struct Case {
        const char* what;
        int groupBy;
        Row row;
        const char* name;  // null: no group name
    };
    auto group = [](std::map<std::string, std::string> fields) {
        Row r = groupRow(0, "", "", 1);
        r["o_clientId"] = "0";
        for (const auto& f : fields) r[f.first] = f.second;
        return r;
    };
    const std::string na = "N/A"s;
    const std::string none = "All"s;
    // A group of an entity without a name, which the report's user (0) may
    // see: N/A, never its id.
    const Case cases[] = {
        {"client group without name, id -1", 18, group({{"o_clientGrpId", "-1"}}), na.c_str()},
        {"client group without name, id 7", 18, group({{"o_clientGrpId", "7"}}), na.c_str()},
        {"client group named", 18, group({{"o_clientGrpId", "7"}, {"o_cgName", q("Finance")}}), "Finance"},
        {"no client group", 18, group({}), none.c_str()},
        {"client without name", 2, group({{"o_clientId", "7"}, {"o_clientName", q("")}}), na.c_str()},
        {"storage policy without name", 4, group({{"o_archGroup", "7"}}), na.c_str()},
        {"media agent", 14, group({{"o_MAId", "8"}, {"o_MAName", q("ma01")}}), "ma01"},
        {"another group-by code", 5, group({{"o_clientId", "3"}}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string selection =
            c.groupBy ? "<jobSelectionOptions groupBy=\"" + std::to_string(c.groupBy) + "\"/>" : std::string();
        Written w = run(bodyOf({overallRow(1, 1), c.row, jobRow(7001, 3, "fs01")}), 12, selection);
        ASSERT_EQ(w.status, GEN_REP_SUCCESS);
        std::string root;
        auto elements = parseDocument(w.file(".xml"), root);
        ASSERT_EQ(elements["Rpt_BackupSummary"].size(), 2u);
        const Attributes& a = elements["Rpt_BackupSummary"][1];
        if (c.name) {
            EXPECT_EQ(a.count("groupName") ? a.at("groupName") : "<absent>", c.name);
        } else {
            EXPECT_EQ(a.count("groupName"), 0u) << a.at("groupName");
        }
    }
}

// Template type 1: the document becomes HTML through the shipped style sheet.
TEST_F(BackupSummaryXmlDocument, TemplateType1BecomesHtml) {
    Written w = run(bodyOf(groupedRows()), 1, "<jobSelectionOptions groupBy=\"2\"/>", 1);
    ASSERT_EQ(w.status, GEN_REP_SUCCESS);
    const std::string html = w.file(".html");
    ASSERT_FALSE(html.empty());
    EXPECT_EQ(html.find("<Rpt_BackupJobSummary>"), std::string::npos);
    EXPECT_NE(html.find("fs01 100%"), std::string::npos);
    EXPECT_NE(html.find("sub &lt;b&gt; &amp; 50%"), std::string::npos);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
}

// The archived messages of one job as the whole report: the entries of the
// demo spool, the fetched file gone; without a job the no-data line.
TEST_F(BackupSummaryXmlDocument, ArchivedMessageMode) {
    Written w = run("", 1,
                    "<jobSelectionOptions><columns column27=\"1\"/><singleJob enabled=\"1\" value=\"3000101\"/>"
                    "</jobSelectionOptions>");
    ASSERT_EQ(w.status, GEN_REP_SUCCESS);
    const std::string html = w.file(".html");
    const std::string spool =
        testfiles::readFile(std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool/archived/3000101.txt");
    ASSERT_FALSE(spool.empty());
    const std::string first = spool.substr(0, spool.find('\n'));
    EXPECT_NE(html.find(first.substr(0, 10)), std::string::npos) << html;
    for (const std::string& f : w.files) EXPECT_EQ(f.find("remoteClientFiles_"), std::string::npos) << f;

    Written missing = run("", 1, "<jobSelectionOptions><columns column27=\"1\"/></jobSelectionOptions>");
    EXPECT_EQ(missing.status, GEN_REP_SUCCESS);
    ASSERT_EQ(missing.causes.size(), 1u);
    EXPECT_EQ(missing.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_NO_DATA));
    EXPECT_NE(missing.file(".html").find("The report holds no data for the selected criteria."s), std::string::npos);
}
