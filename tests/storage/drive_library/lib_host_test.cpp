// The library and drive report's demo tasks through the host program:
// 77401 and 77402 complete with 0, 77403 (mlee, who may see no library)
// with the no-data cause; the HTML renders in headless Chromium without
// console errors and without the report's own mark-up shown as text; the
// comma-separated file is RFC 4180 text whose library table lines are as
// wide as their header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoHostFixture.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "TestFiles.h"

namespace {

struct DriveLibraryHostTag {
    static constexpr const char* kName = "rpt-drive-library-host";
};
class DriveLibraryHost : public DemoHostFixture<DriveLibraryHostTag> {};

}  // namespace

TEST_F(DriveLibraryHost, DemoTasksComplete) {
    const struct {
        long long task;
        const char* extension;
        bool noData;
    } cases[] = {{77401, ".html", false}, {77402, ".csv", false}, {77403, ".html", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r = runHostJob(s_inst->home(), c.task, c.task, 7740);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(hostCauseLine(GEN_REP_NO_DATA)) != std::string::npos, c.noData) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_EQ(files.size(), 1u) << r.out;
        const std::string text = testfiles::readFile(files[0]);
        EXPECT_NE(testfiles::fileEndingWith(files, c.extension), "") << r.out;
        if (c.task == 77402) {
            const delimited::Records records = delimited::parse(text, ',');
            ASSERT_EQ(records.error, "");
            // The disk library table: its header and the four mount paths,
            // 30 fields each (and the empty one after the trailing comma).
            size_t header = 0;
            for (size_t i = 0; i < records.records.size(); ++i)
                if (records.records[i].size() > 1 && records.records[i][1] == "Cloud Storage Type") header = i;
            ASSERT_GT(header, 0u);
            for (size_t i = header; i < header + 5; ++i) EXPECT_EQ(records.records[i].size(), 31u) << i;
            continue;
        }
        EXPECT_EQ(htmlcheck::balanceProblem(text), "");
        if (c.noData) {
            EXPECT_EQ(text.find("DiskLib01"), std::string::npos);
            continue;
        }
        const std::string libraries = htmlcheck::tableHolding(text, "Disk Libraries");
        ASSERT_FALSE(libraries.empty());
        for (const auto& rows : htmlcheck::tableRowWidths(libraries))
            for (int width : rows) EXPECT_EQ(width, 27);
    }
}

TEST_F(DriveLibraryHost, HtmlRendersInChromium) {
    std::string problem;
    const BrowserPage page =
        hostReportInChromium(s_inst->home(), 77401, 7740, s_inst->path("chromium-profile"), problem);
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
    for (const char* words : {"Disk Libraries", "Tape Libraries", "3/16", "ma02** (3:0:1:0)", "<sup>External</sup>",
                              "<a href=\"https://wiki.example.net/storage?lib=2&amp;view=", "Media Agent 02",
                              "Drive Usage (Last Hour)", "Notes:",
                              // the drives of library 1: jobs, media, an
                              // access path and an address that is junk
                              "3210200", "TP0003L6", "000202L8", "In maintenance", "ma01 (N/A): accessible",
                              "ma01** (/dev/nst3): accessible", "Odometer"})
        EXPECT_NE(page.dom.find(words), std::string::npos) << words;
    // The report's own mark-up is never shown as text.
    for (const char* raw : {"&lt;SUP", "&lt;U&gt;", "&lt;BR", "&lt;A "})
        EXPECT_EQ(page.dom.find(raw), std::string::npos) << raw;
}
