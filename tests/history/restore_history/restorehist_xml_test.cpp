// The restore history report's XML document (format 12) on fixed rows:
// parsed with Xerces-C, one summary message per summary row, one job
// message per job row, no declaration inside, closed on every way out.
#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdio>
#include <map>
#include <ctime>
#include <string>
#include <vector>

#include "DemoInstallation.h"
#include "LogCapture.h"
#include "RestoreHistTestSupport.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "genReportBase.h"

using namespace std::string_literals;

using namespace rhtest;

namespace {

// Must be called between Initialize and Terminate of Xerces. The buffer from transcode belongs to
// the caller and has to go back through XMLString::release; a null result becomes an empty string.
std::string utf8(const XMLCh* text) {
    char* t = xercesc::XMLString::transcode(text);
    std::string s = t ? t : "";
    xercesc::XMLString::release(&t);
    return s;
}

// One child element of the root: its name, attributes and child elements'
// names with their texts.
struct Element {
    std::string name;
    std::map<std::string, std::string> attrs;
    // Pairs in document order instead of a map, because a name may repeat: a job has one
    // restoredItems child for each entry.
    std::vector<std::pair<std::string, std::string>> children;
    // Returns a marker for a missing attribute, so that tests can tell it from one that is present
    // but empty.
    std::string attr(const std::string& n) const {
        auto it = attrs.find(n);
        return it == attrs.end() ? "<absent>" : it->second;
    }
    std::vector<std::string> childTexts(const std::string& n) const {
        std::vector<std::string> out;
        for (const auto& c : children)
            if (c.first == n) out.push_back(c.second);
        return out;
    }
};

// Parses the document with Xerces-C (no DTD, no external entities); the
// root's name and its child elements.
std::vector<Element> parseDocument(const std::string& text, std::string& root) {
    // Stays empty, and root keeps its old value, when the text gives no document element; tests
    // that compare root would notice this. A parse error is reported as a failure here but does
    // not stop the caller.
    std::vector<Element> out;
    xercesc::XMLPlatformUtils::Initialize();
    {
        // The inner block destroys the parser, and the document it owns, before Terminate runs.
        // Without it the parser's destructor would work on a library that is already shut down.
        xercesc::XercesDOMParser parser;
        parser.setDoNamespaces(false);
        parser.setLoadExternalDTD(false);
        parser.setDisableDefaultEntityResolution(true);
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
        // The source reads the caller's buffer in place, so text has to live until parse returns.
        // "report" is just a name for the input, not a file to open.
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "report");
        parser.parse(source);
        EXPECT_EQ(parser.getErrorCount(), 0u) << text;
        xercesc::DOMDocument* doc = parser.getDocument();
        if (doc && doc->getDocumentElement()) {
            root = utf8(doc->getDocumentElement()->getTagName());
            for (xercesc::DOMNode* n = doc->getDocumentElement()->getFirstChild(); n; n = n->getNextSibling()) {
                // White space between elements arrives as text nodes, which are skipped.
                if (n->getNodeType() != xercesc::DOMNode::ELEMENT_NODE) continue;
                auto* el = static_cast<xercesc::DOMElement*>(n);
                Element e;
                e.name = utf8(el->getTagName());
                xercesc::DOMNamedNodeMap* attrs = el->getAttributes();
                for (XMLSize_t i = 0; attrs && i < attrs->getLength(); ++i)
                    e.attrs[utf8(attrs->item(i)->getNodeName())] = utf8(attrs->item(i)->getNodeValue());
                // One level of children is kept; getTextContent joins the text of anything nested
                // deeper into one string.
                for (xercesc::DOMNode* c = el->getFirstChild(); c; c = c->getNextSibling())
                    if (c->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
                        e.children.emplace_back(utf8(c->getNodeName()), utf8(c->getTextContent()));
                out.push_back(e);
            }
        }
    }
    xercesc::XMLPlatformUtils::Terminate();
    return out;
}

// Keeps document order, so the tests can match an index in the result with the order of the rows
// they passed in.
std::vector<Element> named(const std::vector<Element>& all, const std::string& name) {
    std::vector<Element> out;
    for (const Element& e : all)
        if (e.name == name) out.push_back(e);
    return out;
}

// Counterpart of the rows fixture with the format fixed to 12. Its job ids begin at 930501.
class RestoreHistoryXml : public ::testing::Test {
protected:
    RestoreHistoryXml() : m_runner("rpt-restorehist-xml") {
        m_runner.installation().setSetting("Reports", "dReportInfoSpoolDir",
                                           std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    }
    Written run(const std::vector<Row>& rows, int type = 7720, unsigned long long flags = 0,
                const std::string& selection = "", const std::string& optionAttrs = "") {
        setTask(m_runner.databasePath(), type, 12, flags, selection, optionAttrs);
        return runTask(m_runner, ++m_job, type, bodyOf(rows));
    }
    ReportJobRunner m_runner;
    long long m_job = 930500;
};

}  // namespace

TEST_F(RestoreHistoryXml, DocumentOfSummaryAndJobMessages) {
    // The two jobs are opposites: this one has a cell name, client groups and agent type 106, the
    // local one has none of these set here. Its values hold an ampersand and tags, which would
    // break the document if they were written raw.
    Row remote = jobRow(7002);
    remote["o_hivecellId"] = "3";
    remote["o_cellName"] = q("lab & test");
    remote["o_appType"] = "106";
    remote["o_srcClientGrp"] = q("Servers");
    remote["o_destClientGrp"] = q("");
    remote["o_failReason"] = q("Target <b>down</b>");
    remote["o_status"] = "3";
    Row local = jobRow(3100001);
    local["o_destClientId"] = "3";
    const Written w =
        run({overallRow(2), destinationGroupRow(4, "sqlprod01", 2), local, remote}, 7720, 0x200000000ULL,
            "<jobSelectionOptions groupBy=\"8\"><jobFilter sizeUnit=\"1\"/></jobSelectionOptions>", " option39=\"1\"");
    ASSERT_EQ(w.status, GEN_REP_SUCCESS);
    ASSERT_EQ(w.files.size(), 1u);
    EXPECT_EQ(w.main.rfind("<?xml", 0), 0u);
    // The search starts at 1 to step over the declaration at the beginning, so a hit means that a
    // message brought its own.
    EXPECT_EQ(w.main.find("<?xml", 1), std::string::npos) << "a declaration inside the document";
    std::string root;
    const std::vector<Element> all = parseDocument(w.main, root);
    EXPECT_EQ(root, "Rpt_RestoreJobReport");
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0].name, "Rpt_Report_TitleInfo");

    const auto summaries = named(all, "Rpt_RestoreJobSummary");
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0].attr("groupName"), "All"s);  // the overall row: id 0
    EXPECT_EQ(summaries[1].attr("groupName"), "sqlprod01");
    EXPECT_EQ(summaries[1].attr("totalJobs"), "2");
    EXPECT_EQ(summaries[1].attr("sizeUnit"), "MB"s);

    const auto jobs = named(all, "Rpt_RestoreJobDetails");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].attr("jobId"), "3100001");
    // A job without a cell name of its own lacks the attribute altogether, whereas the empty
    // client group below is written as N/A.
    EXPECT_EQ(jobs[0].attr("hivecellName"), "<absent>");
    // The restored items of the list file (filter word 0: all entries).
    const std::vector<std::string> items = jobs[0].childTexts("restoredItems");
    ASSERT_EQ(items.size(), 10u);
    // The parsed value has its angle brackets back, which is possible only if they were escaped in
    // the document.
    EXPECT_EQ(items[1], "C:\\Users\\alice\\Documents\\notes <draft>.txt");
    EXPECT_EQ(jobs[1].attr("hivecellName"), "lab & test");
    EXPECT_EQ(jobs[1].attr("totalObjects"), "N/A"s);
    EXPECT_EQ(jobs[1].attr("failedObjects"), "N/A"s);
    EXPECT_EQ(jobs[1].attr("sourceClientGroup"), "Servers");
    EXPECT_EQ(jobs[1].attr("destinationClientGroup"), "N/A"s);
    // Searched for as a part, so other text around the reason does not matter.
    EXPECT_NE(jobs[1].attr("failureReason").find("Target <b>down</b>"), std::string::npos);
    EXPECT_EQ(jobs[1].attr("sizeUnit"), "MB"s);
}

TEST_F(RestoreHistoryXml, GroupNamesAndTitle) {
    // This is the name for client id 0, not the N/A text that the cases below spell out.
    const std::string na = "All"s;
    // The lambdas are called on the spot to build a row that differs from overallRow in one client
    // id. groupBy 2 reads the source client and 8 the destination client; 5 has no group name, so
    // the attribute is missing.
    const struct {
        const char* what;
        int groupBy;
        Row row;
        std::string name;
    } cases[] = {
        {"source client id 0", 2, destinationGroupRow(0, "", 1), na},
        {"source client without name, positive id", 2,
         [] {
             Row r = overallRow(1);
             r["o_srcClientId"] = "17";
             return r;
         }(),
         // A client without a name reads N/A, never its id as a count.
         "N/A"},
        {"source client without name, negative id", 2,
         [] {
             Row r = overallRow(1);
             r["o_srcClientId"] = "-4";
             return r;
         }(),
         "N/A"},
        {"destination client without name, negative id", 8,
         [] {
             Row r = overallRow(1);
             r["o_destClientId"] = "-4";
             return r;
         }(),
         "N/A"},
        {"a code without a group", 5, destinationGroupRow(4, "sqlprod01", 1), "<absent>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Written w =
            run({c.row, jobRow(7001)}, 7720, 0, "<jobSelectionOptions groupBy=\"" + std::to_string(c.groupBy) + "\"/>");
        ASSERT_EQ(w.status, GEN_REP_SUCCESS);
        std::string root;
        const auto summaries = named(parseDocument(w.main, root), "Rpt_RestoreJobSummary");
        ASSERT_EQ(summaries.size(), 1u);
        EXPECT_EQ(summaries[0].attr("groupName"), c.name);
    }

    // The schedule name in the title.
    execSqlite(m_runner.databasePath(),
               "INSERT INTO TM_SubTask (subTaskId, subTaskName, taskId, subTaskType, operationType, flags, "
               "subTaskOrder, deleted, uninstalled, defaultTask, subOperationType) VALUES "
               "(930599, 'Nightly <restores>', 77201, 1, 0, 0, 0, 0, 0, 0, 0);");
    // The sub-task was inserted after the loop, so this is the run whose title is to carry its
    // name. The brackets read back from the parsed attribute show that the title was escaped.
    const Written w = run({overallRow(1), jobRow(7001)});
    std::string root;
    const auto all = parseDocument(w.main, root);
    ASSERT_FALSE(all.empty());
    EXPECT_NE(all[0].attr("title").find(" - Nightly <restores>"), std::string::npos) << all[0].attr("title");
}

// Counts above the group's total leave no failed job (never a wrapped
// count); a running job's duration runs up to the report's time, from its
// mark or its start, and is not available without either.
TEST_F(RestoreHistoryXml, CountsAndDurationsNeverWrap) {
    // Success and active add up to 3 in a group of 2. A plain unsigned 2 - 3 would wrap to a huge
    // number, so the failed count has to stop at 0.
    Row group = overallRow(2);
    group["o_success"] = "2";
    group["o_active"] = "1";  // 2 + 1 > 2
    // The mark lies 600 s back and 60 s were already counted, which makes 660 s in the report.
    Row marked = jobRow(1);
    marked["o_status"] = "0";
    marked["o_state"] = "100";
    marked["o_endTime"] = std::to_string(demoClock() - 600);
    marked["o_duration"] = "60";
    Row unmarked = jobRow(2);
    unmarked["o_status"] = "0";
    unmarked["o_state"] = "100";
    unmarked["o_startTime"] = std::to_string(demoClock() - 120);
    unmarked["o_endTime"] = "0";
    // With both times at 0 there is nothing to count from; a duration taken from 0 would run since
    // 1970.
    Row timeless = jobRow(3);
    timeless["o_status"] = "0";
    timeless["o_state"] = "100";
    timeless["o_startTime"] = "0";
    timeless["o_endTime"] = "0";
    const Written w = run({group, marked, unmarked, timeless});
    ASSERT_EQ(w.status, GEN_REP_SUCCESS) << w.main;
    std::string root;
    const auto all = parseDocument(w.main, root);
    const auto summaries = named(all, "Rpt_RestoreJobSummary");
    ASSERT_EQ(summaries.size(), 1u) << w.main;
    EXPECT_EQ(summaries[0].attr("failedJobs"), "0");
    const auto jobs = named(all, "Rpt_RestoreJobDetails");
    ASSERT_EQ(jobs.size(), 3u) << w.main;
    // 600 s since the mark plus the 60 counted; 120 s since the start: the
    // page's now is the demo database's clock, whatever day the test runs.
    auto seconds = [](const std::string& text) {
        int h = 0, m = 0, s = 0;
        return std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &s) == 3 ? h * 3600 + m * 60 + s : -1;
    };
    EXPECT_EQ(seconds(jobs[0].attr("duration")), 660) << jobs[0].attr("duration");
    EXPECT_EQ(seconds(jobs[1].attr("duration")), 120) << jobs[1].attr("duration");
    EXPECT_EQ(jobs[2].attr("duration"), "N/A");
}

// A document without data (the procedure's no-data row) says so after its
// criteria, as the page does.
TEST_F(RestoreHistoryXml, ADocumentWithoutDataSaysSo) {
    const Written w = run({overallRow(0)});
    ASSERT_EQ(w.causes.size(), 1u);
    EXPECT_EQ(w.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_NO_DATA));
    std::string root;
    // parseDocument also fills root, so this statement has to come before the comparison of root.
    const auto said = named(parseDocument(w.main, root), "Rpt_Report_Message");
    EXPECT_EQ(root, "Rpt_RestoreJobReport");
    ASSERT_EQ(said.size(), 1u) << w.main;
    EXPECT_EQ(said[0].attr("text"), "The report holds no data for the selected criteria.");
}

TEST_F(RestoreHistoryXml, ALaterDatabaseErrorClosesTheDocument) {
    Row broken = jobRow(3);
    broken["o_jobId"] = "abs(-9223372036854775807 - 1)";
    // Two good jobs are delivered before the third row fails to evaluate. That the text still
    // parses without errors shows the root element was closed, and the count below that both jobs
    // were kept.
    const Written w = run({overallRow(3), jobRow(1), jobRow(2), broken});
    EXPECT_EQ(w.status, GEN_REP_DB_ERROR);
    std::string root;
    const auto jobs = named(parseDocument(w.main, root), "Rpt_RestoreJobDetails");
    EXPECT_EQ(root, "Rpt_RestoreJobReport");
    EXPECT_EQ(jobs.size(), 2u);
}

TEST_F(RestoreHistoryXml, JobOptionsAttachedWithoutCredentials) {
    Row job = jobRow(3100102);
    job["o_appType"] = "106";
    // The flags are 0 here: for the XML document option 34 alone is enough to attach the options.
    const Written w = run({overallRow(1), job}, 7720, 0, "", " option34=\"1\"");
    ASSERT_EQ(w.status, GEN_REP_SUCCESS);
    std::string root;
    const auto jobs = named(parseDocument(w.main, root), "Rpt_RestoreJobDetails");
    ASSERT_EQ(jobs.size(), 1u);
    const std::vector<std::string> options = jobs[0].childTexts("jobOptions");
    EXPECT_EQ(options.size(), 1u);
    // The host name proves that the options were really written, so the missing credentials cannot
    // be explained by an empty element.
    EXPECT_NE(w.main.find("vc01.corp.example.net"), std::string::npos);
    EXPECT_EQ(w.main.find("Vc-Secret-7"), std::string::npos);
    EXPECT_EQ(m_runner.logs().all().find("Vc-Secret-7"), std::string::npos);
}
