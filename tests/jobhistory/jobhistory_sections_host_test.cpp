// The job history's backup and restore sections and its XML document
// through the host program on the demo database: the demo tasks of the
// sections complete with their files; the documents parse.
#include <gtest/gtest.h>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <string>
#include <vector>

#include "DemoHostFixture.h"
#include "HistoryRows.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace {

// Runs four demo tasks of the job history through the host program and checks the one file each
// leaves. The table's xml flag picks the checks: XML documents go through xmlErrors and must end
// with the root's end tag, the others are searched for a text. The fixture supplies the demo
// installation, and the tag its name.
struct JobHistorySectionsHostTag {
    static constexpr const char* kName = "rpt-jobhistory-sections-host";
};
class JobHistorySectionsHost : public DemoHostFixture<JobHistorySectionsHostTag> {};

size_t xmlErrors(const std::string& text) {
    // Xerces must be initialized before a parser is made, and the inner block destroys parser and
    // source before Terminate shuts the library down.
    xercesc::XMLPlatformUtils::Initialize();
    size_t errors = 0;
    {
        xercesc::XercesDOMParser parser;
        parser.setLoadExternalDTD(false);
        parser.setDisableDefaultEntityResolution(true);
        // Without validation the count covers well-formedness, so 0 means the text parses, not
        // that it fits a schema.
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "report");
        parser.parse(source);
        errors = parser.getErrorCount();
    }
    xercesc::XMLPlatformUtils::Terminate();
    return errors;
}

}  // namespace

TEST_F(JobHistorySectionsHost, DemoTasksComplete) {
    const std::string backupTitle = historyrows::catText(0x3D0008AB);
    const struct {
        long long task;
        int type;
        size_t files;
        std::string shows;
        bool xml;
    } cases[] = {
        {77848, 7784, 1, "<Rpt_AdminJobSummary ", true},
        {77957, 7795, 1, "labclient01", false},
        {77958, 7795, 1, "<Rpt_BackupJobDetails ", true},
        {77959, 7795, 1, backupTitle, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, c.type);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(hostCauseLine(GEN_REP_NO_DATA)), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), c.files) << r.out;
        const std::string text = testfiles::readFile(files[0]);
        EXPECT_NE(text.find(c.shows), std::string::npos) << text.substr(0, 2000);
        if (c.xml) {
            EXPECT_EQ(xmlErrors(text), 0u);
            // The search starts at offset 1 to pass over the document's own declaration; a hit
            // further on would be one left inside an embedded fragment.
            EXPECT_EQ(text.find("<?xml", 1), std::string::npos);
            const std::string end = "</Rpt_AllJobReport>\n";
            // A text shorter than the end tag would make the unsigned subtraction below wrap and
            // substr throw.
            ASSERT_GE(text.size(), end.size());
            EXPECT_EQ(text.substr(text.size() - end.size()), end);
        }
        // Of the two tasks without XML only 77957 has its tags checked; 77959 is judged by its
        // title.
        if (c.task == 77957) EXPECT_EQ(htmlcheck::balanceProblem(text), "");
    }
}
