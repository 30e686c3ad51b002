// The scratch pool report's demo tasks through the host program: each
// completes with 0; its HTML renders in headless Chromium without console
// errors and without the report's own mark-up shown as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoHostFixture.h"
#include "HeadlessBrowser.h"
#include "HostRuns.h"

namespace {

struct ScratchPoolHostTag {
    static constexpr const char* kName = "rpt-scratch-pool-host";
};
class ScratchPoolHost : public DemoHostFixture<ScratchPoolHostTag> {};

}  // namespace

TEST_F(ScratchPoolHost, DemoTasksRenderInChromium) {
    const struct {
        long long task;
        std::vector<const char*> words;
    } cases[] = {
        {77561, {"Media In/Out", "Low/High Watermark", "Cleaning &amp; &lt;Spare&gt;", "CLN001L8 (Mounts : 7)",
                 "<sup>External</sup>", "rowspan=\"6\""}},
        {77562, {"Scratch Pool", "000201L8"}},
        {77564, {"<pre>", "   Scratch Pool : Default Scratch"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        std::string problem;
        const BrowserPage page =
            hostReportInChromium(s_inst->home(), c.task, 7756, s_inst->path("chromium-profile"), problem);
        ASSERT_EQ(problem, "");
        EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
        for (const char* words : c.words) EXPECT_NE(page.dom.find(words), std::string::npos) << words;
        for (const char* raw : {"&lt;SUP", "&lt;BR", "&lt;PRE", "&lt;td"})
            EXPECT_EQ(page.dom.find(raw), std::string::npos) << raw;
    }
    const ProgramResult r = runHostJob(s_inst->home(), 77563, 77563, 7756);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
}
