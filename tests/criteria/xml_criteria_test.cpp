// The criteria message of plain XML reports: written without declaration,
// parsed back with Xerces-C, period fields by the relative and absolute
// rules; a task whose XML options cannot be read still gets its period.
#include "CriteriaTestSupport.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "EvAdmTask.h"
#include "EvDebug.h"

using crittest::Report;

namespace {

// The relative ranges below are expected to end exactly here, so this must equal the time that the
// report under test takes as now.
constexpr long long T = 1765000000;

// Parses the written criteria with Xerces-C (no DTD, no external entities)
// and returns it as the criteria message.
CNMessageBase parseCriteria(const std::string& text) {
    xercesc::XMLPlatformUtils::Initialize();
    {
        // The inner block destroys the parser and the source before Terminate runs; Xerces objects
        // must not outlive the library's shutdown.
        xercesc::XercesDOMParser parser;
        parser.setDoNamespaces(false);
        parser.setLoadExternalDTD(false);
        parser.setDisableDefaultEntityResolution(true);
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "criteria");
        parser.parse(source);
        EXPECT_EQ(parser.getErrorCount(), 0u);
        // The document belongs to the parser: it is not deleted here and is gone once the block
        // ends.
        xercesc::DOMDocument* doc = parser.getDocument();
        EXPECT_NE(doc, nullptr);
        // EXPECT_NE records a failure but does not stop the function, so the pointer still has to
        // be tested before use.
        if (doc && doc->getDocumentElement()) {
            char* root = xercesc::XMLString::transcode(doc->getDocumentElement()->getTagName());
            EXPECT_STREQ(root, "Rpt_Report_Criteria");
            // transcode allocates the string, and the caller has to give it back through release.
            xercesc::XMLString::release(&root);
        }
    }
    xercesc::XMLPlatformUtils::Terminate();
    CNMessageBase message("Rpt::Report_Criteria");
    // The Xerces pass checks only the form and the root element. The field values the tests
    // compare come from this second reading, where 0 means success.
    EXPECT_EQ(message.unserialize(text), 0) << text;
    return message;
}

}  // namespace

TEST(CriteriaXml, RelativeRangeHoldsTheRelativeTextOnly) {
    // The 0x400 in the flag word is what makes the backup level read "Full" further down.
    Report r(7715, 12, 0x400);
    r->setFormatToXML();
    r.range()->setInt64("kind", 11);
    r.range()->setInt64("toTime", 7 * 86400);
    r.sub("auditTrailOptions")->setString("searchText", "a<b & \"c\"");
    r->insertReportCriteriaXml();
    const std::string text = r.output();
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const CNMessageBase c = parseCriteria(text);
    EXPECT_EQ(c.getString("relativeTime"), "Last 7 days");
    // Presence and value are checked separately, because a field that is there but empty differs
    // from one left out, such as copyLocation.
    EXPECT_TRUE(c.has("timeZone"));
    EXPECT_EQ(c.getString("timeZone"), "");
    EXPECT_TRUE(c.has("fromTime"));
    EXPECT_TRUE(c.has("toTime"));
    EXPECT_EQ(c.getString("backupLevel"), "Full");
    EXPECT_EQ(c.getString("jobId"), "All");
    EXPECT_EQ(c.getString("groupBy"), "Client");
    EXPECT_EQ(c.getString("includeList"), "Job duration, Throughput per stream");
    EXPECT_FALSE(c.has("copyLocation"));
    EXPECT_FALSE(c.has("searchText")) << "7715 is not the audit trail";
    // A relative period starts one minute earlier than its length: 1765000000 - 604800 - 60 =
    // 1764395140.
    EXPECT_EQ(r->getReportPeriodStart(), T - 7 * 86400 - 60);
    EXPECT_EQ(r->getReportPeriodEnd(), T);
}

TEST(CriteriaXml, AbsoluteRangeWithoutZone) {
    Report r(7798, 12);
    r->setFormatToXML();
    r.range()->setInt64("kind", 2);
    r.range()->setInt64("fromTime", 1764547200);
    // 129600 seconds after the start, which is 36 hours: midnight on 12/01 becomes noon on 12/02.
    r.range()->setInt64("toTime", 1764676800);
    r.sub("auditTrailOptions")->setString("searchText", "a<b & \"c\"");
    r->insertReportCriteriaXml();
    const CNMessageBase c = parseCriteria(r.output());
    EXPECT_TRUE(c.has("relativeTime"));
    EXPECT_EQ(c.getString("relativeTime"), "");
    EXPECT_FALSE(c.has("timeZone"));
    EXPECT_EQ(c.getString("fromTime"), "12/01/2025 00:00:00 ");
    EXPECT_EQ(c.getString("toTime"), "12/02/2025 12:00:00 ");
    // The markup characters have to come back unchanged, which requires the writer to escape them.
    EXPECT_EQ(c.getString("searchText"), "a<b & \"c\"");
    // An absolute period is taken as given, without the extra minute of the relative ones.
    EXPECT_EQ(r->getReportPeriodStart(), 1764547200);
    EXPECT_EQ(r->getReportPeriodEnd(), 1764676800);
}

TEST(CriteriaXml, ClientNamesFieldPresentEvenWhenEmpty) {
    Report r(7715, 12);
    r->setFormatToXML();
    r.sub("entitySelection")->addObject("clientList")->setInt64("clientId", 999);  // no such client
    r->insertReportCriteriaXml();
    const CNMessageBase c = parseCriteria(r.output());
    EXPECT_TRUE(c.has("clients"));
    // An id that matches no client neither drops the field nor prints the number.
    EXPECT_EQ(c.getString("clients"), "None selected");
}

TEST(CriteriaXml, OptionsFromTheTaskWhenTheCommonOptionsAreMissing) {
    // The report option has no common options: the task's options document
    // supplies them (a job options document holding a report option).
    Report r(7715, 12);
    r->setFormatToXML();
    // Emptying the options is what makes the writer turn to the task; the source must be installed
    // before it runs.
    r.options().clearAll();
    rptcrit::TaskOptionSource source;
    source.xmlOptions = [](long, std::string& xml) {
        xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
            "<reportOption><commonOpt reportType=\"7715\"/><timeRange kind=\"13\" toTime=\"7200\"/></reportOption>"
            "</reportJobOption></TMMsg_JobOption>";
        return true;
    };
    rptcrit::setTaskOptionSource(source);
    r->insertReportCriteriaXml();
    const CNMessageBase c = parseCriteria(r.output());
    EXPECT_EQ(c.getString("relativeTime"), "Last 2 hours");
    // The period follows the range from the task's document too: 7200 seconds are 2 hours, plus
    // the extra minute.
    EXPECT_EQ(r->getReportPeriodStart(), T - 7200 - 60);
}

TEST(CriteriaXml, UnreadableTaskOptionsStillSetThePeriod) {
    Report r(7715, 12);
    r->setFormatToXML();
    r.options().clearAll();
    // Set after clearAll, so that the clearing cannot remove the range this test relies on.
    r.range()->setInt64("kind", 11);
    r.range()->setInt64("toTime", 86400);
    rptcrit::TaskOptionSource source;
    source.xmlOptions = [](long, std::string&) { return false; };
    rptcrit::setTaskOptionSource(source);
    std::vector<std::string> lines;
    // The observer writes into lines by reference, so it is released before the lines are read and
    // before they go out of scope.
    auto handle = EvDebug::addObserver([&lines](const std::string& l) { lines.push_back(l); });
    r->insertReportCriteriaXml();
    handle.reset();
    EXPECT_EQ(r.output(), "");
    bool logged = false;
    for (const auto& l : lines)
        if (l.find("unable to get XML option string for adminTask [77] from DB - exiting.") != std::string::npos)
            logged = true;
    EXPECT_TRUE(logged);
    EXPECT_EQ(r->getReportPeriodStart(), T - 86400 - 60);
    EXPECT_EQ(r->getReportPeriodEnd(), T);
}

TEST(CriteriaXml, StoredTaskSuppliesFlagWordAndOptions) {
    // Job 9001 runs the demo task 3 (backup job summary, bit options 1).
    crittest::DemoDb::get();
    // An ASSERT, because without the job tied to task 3 the checks below would have nothing to
    // read.
    ASSERT_EQ(EvAdmTask::startJobForTask(9001, 3, -1, 0), 0);
    Report r(7715, 12, 0, 9001);
    // A source without callbacks leaves the stored task of job 9001 as the origin of the options.
    rptcrit::setTaskOptionSource(rptcrit::TaskOptionSource());  // the task object itself
    r->setFormatToXML();
    r.options().clearAll();
    r->insertReportCriteriaXml();
    // The report was created with flag word 0, so this 1 can only have come from the task.
    EXPECT_EQ(r->getReportFlags(), 1u);
    EXPECT_EQ(r.options().getObject("commonOpt").getInt("reportType"), 7715);
    const CNMessageBase c = parseCriteria(r.output());
    EXPECT_EQ(c.getString("jobId"), "All");
}
