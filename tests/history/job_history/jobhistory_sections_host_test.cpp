// The job history's backup and restore sections and its XML document
// through the host program on the demo database: the demo tasks of the
// sections complete with their files; the documents parse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoHostFixture.h"
#include "HistoryRows.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "XmlParse.h"

using namespace std::string_literals;

namespace {

struct JobHistorySectionsHostTag {
    static constexpr const char* kName = "rpt-jobhistory-sections-host";
};
class JobHistorySectionsHost : public DemoHostFixture<JobHistorySectionsHostTag> {};

}  // namespace

TEST_F(JobHistorySectionsHost, DemoTasksComplete) {
    const std::string backupTitle = "Data Management Jobs"s;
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
            EXPECT_EQ(parseXml(text).errors, 0u);
            EXPECT_EQ(text.find("<?xml", 1), std::string::npos);
            const std::string end = "</Rpt_AllJobReport>\n";
            ASSERT_GE(text.size(), end.size());
            EXPECT_EQ(text.substr(text.size() - end.size()), end);
        }
        if (c.task == 77957) {
            EXPECT_EQ(htmlcheck::balanceProblem(text), "");
        }
    }
}

// The demo's XML document of all jobs shows the fields that read more than
// the job row: the snapshot job's volumes, retention pinned past its days
// and media agent, and a subclient's content rows by their own type.
TEST_F(JobHistorySectionsHost, XmlDemoShowsTheLookupFields) {
    const ProgramResult r = runHostJob(s_inst->home(), 77958, 77958, 7795);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const std::string text = testfiles::readFile(files[0]);
    const size_t job = text.find(" jobId=\"3297001\"");
    ASSERT_NE(job, std::string::npos);
    const size_t from = text.rfind('\n', job) + 1;
    const std::string snapshot = text.substr(from, text.find('\n', job) - from);
    for (const char* field : {" destination=\"ma01:/dev/snap/sdd1, ma02:/dev/snap/sde1\"", " mediaAgent=\"ma01\"",
                              "<scContent><content>/vol/sales [50.00 GB]</content></scContent>"})
        EXPECT_NE(snapshot.find(field), std::string::npos) << field << "\n" << snapshot;
    EXPECT_NE(snapshot.find(" retentionPeriod=\""), std::string::npos) << snapshot;
    EXPECT_EQ(snapshot.find(" retentionPeriod=\"Infinite\""), std::string::npos);
    EXPECT_NE(text.find("<content>D:\\SQLData</content><content>E:\\SQLLogs</content>"
                        "<exclusions>D:\\SQLData\\*.tmp</exclusions>"),
              std::string::npos);
}
