// The storage policy report's demo tasks through the host program: every
// task completes (77503, a user who may see no policy, with the no-data
// cause), the HTML renders in headless Chromium, the PDF holds the title,
// and the multi-file text run writes one file per section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoHostFixture.h"
#include "DemoInstallation.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "LoopbackServers.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace {

struct StoragePolicyHostTag {
    static constexpr const char* kName = "rpt-storage-policy-host";
};
class StoragePolicyHost : public DemoHostFixture<StoragePolicyHostTag> {};

// The files of a run whose name ends with one of the section suffixes.
size_t sectionFiles(const std::vector<std::string>& files) {
    size_t n = 0;
    for (const char* suffix : {"_StoragePolicyProperties.csv", "_CIProperties.csv", "_CopyProperties.csv",
                               "_DedupProperties.csv", "_DedupStoreInfo.csv", "_CopyAssociation.csv",
                               "_AuxCopySourceMedia.csv"})
        for (const std::string& f : files)
            if (f.size() > std::string(suffix).size() && f.compare(f.size() - std::string(suffix).size(),
                                                                   std::string::npos, suffix) == 0)
                ++n;
    return n;
}

}  // namespace

TEST_F(StoragePolicyHost, DemoTasksComplete) {
    const struct {
        long long task;
        const char* extension;
        bool noData;
    } cases[] = {{5, ".pdf", false}, {77501, ".html", false}, {77502, ".csv", false}, {77503, ".html", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        // Job 5 of the demo is another report's job: a job id of its own.
        const ProgramResult r = runHostJob(s_inst->home(), 7750000 + c.task, c.task, 7750);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(hostCauseLine(GEN_REP_NO_DATA)) != std::string::npos, c.noData) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_FALSE(files.empty()) << r.out;
        EXPECT_NE(testfiles::fileEndingWith(files, c.extension), "") << r.out;
        for (const std::string& f : files) {
            const std::string text = testfiles::readFile(f);
            if (f.size() > 5 && f.compare(f.size() - 5, 5, ".html") == 0) {
                EXPECT_EQ(htmlcheck::balanceProblem(text), "") << f;
            }
            if (f.size() > 4 && f.compare(f.size() - 4, 4, ".csv") == 0) {
                EXPECT_EQ(delimited::parse(text, ',').error, "") << f;
            }
        }
        if (c.task == 77502) {
            EXPECT_EQ(sectionFiles(files), 7u) << r.out;
        }
        if (c.task == 5) {
            std::string text;
            ASSERT_EQ(loopback::runProgram({"pdftotext", testfiles::fileEndingWith(files, ".pdf"), "-"}, text, 120), 0);
            EXPECT_NE(text.find("Storage Policies"), std::string::npos) << text;
        }
    }
}

TEST_F(StoragePolicyHost, HtmlRendersInChromium) {
    std::string problem;
    const BrowserPage page =
        hostReportInChromium(s_inst->home(), 77501, 7750, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    for (const char* words : {"Storage Policy Copies", "Deduplication Stores", "Media Waiting for Auxiliary Copy",
                              "Hidden System Policy", "<strong>[Mirror]</strong>", "<sup>External</sup>",
                              "Notes:"})
        EXPECT_NE(page.dom.find(words), std::string::npos) << words;
    // The report's own mark-up is never shown as text.
    for (const char* raw : {"&lt;SUP", "&lt;strong", "&lt;UL", "&lt;LI", "&lt;BR", "&lt;U&gt;"})
        EXPECT_EQ(page.dom.find(raw), std::string::npos) << raw;
}

// Without the media option the multi-file run has six files: no uncopied
// media section.
TEST(StoragePolicyHostText, SixFilesWithoutTheMediaOption) {
    TempInstallation inst("rpt-storage-policy-host-text");
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    ASSERT_EQ(replaceInTaskOptions(inst.path(kManagementDb), 77502, "<configSummaryOptions flag15=\"1\"/>", ""), 1);
    const ProgramResult r = runHostJob(inst.home(), 77502, 77502, 7750);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const std::vector<std::string> files = hostReportFiles(r.out);
    EXPECT_EQ(sectionFiles(files), 6u) << r.out;
    for (const std::string& f : files) EXPECT_EQ(f.find("_AuxCopySourceMedia"), std::string::npos) << f;
}
