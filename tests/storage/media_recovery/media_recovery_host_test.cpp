// The media for recovery demo tasks through the host: status 0, HTML that
// Chromium builds without errors and whose tables are even, text whose
// lines carry the header's fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DelimitedText.h"
#include "DemoHostFixture.h"
#include "HostRuns.h"
#include "HtmlCheck.h"
#include "TestFiles.h"

namespace {
// The fixture takes its name through a type, because a string literal cannot itself be a template
// argument.
struct MediaRecoveryHostTag {
    static constexpr const char* kName = "rpt-media-recovery-host";
};
class MediaRecoveryHost : public DemoHostFixture<MediaRecoveryHostTag> {};
}  // namespace

// Each case gives a task and the texts its finished page must hold; the texts are looked for in
// the DOM that Chromium built, not in the report file.
TEST_F(MediaRecoveryHost, HtmlTasksRenderInChromium) {
    const struct {
        unsigned long long task;
        std::vector<const char*> present;
    } cases[] = {
        {77611, {"Media needed to restore the latest data of each subclient", "File Server 01", "TP0001L6"}},
        {77613, {"Media of each storage policy copy", "Offsite Tape", "Total", "No media hold data of this copy"}},
        // Policies 1 and 6 only (selection kind 4).
        {77616, {"Media due for refresh, with the reason", "Medium reached its age limit", "Remote Branch Plan"}},
        {77610, {"Offsite Tape", "Row colours show the location of the media:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        std::string problem;
        const BrowserPage page = hostReportInChromium(s_inst->home(), c.task, 7761, "", problem);
        // A failed run ends the whole test here, so the checks below never judge a page that was
        // not built and the later cases do not run.
        ASSERT_EQ(problem, "");
        // Finding the selected policies does not prove the selection works; a policy outside it
        // must also be missing.
        if (c.task == 77616) {
            EXPECT_EQ(page.dom.find("Laptop Plan"), std::string::npos);
        }
        EXPECT_TRUE(page.consoleErrors.empty()) << page.stderrText;
        for (const char* p : c.present) EXPECT_NE(page.dom.find(p), std::string::npos) << p;
        EXPECT_NE(page.dom.find("</body></html>"), std::string::npos);
        EXPECT_EQ(htmlcheck::balanceProblem(page.dom), "");
        // A table without rows skips the inner loop, so table[0] is read only when it exists.
        for (const std::vector<int>& table : htmlcheck::tableRowWidths(page.dom))
            for (int width : table) EXPECT_EQ(width, table[0]);
    }
}

TEST_F(MediaRecoveryHost, TextTaskLinesAreWhole) {
    const ProgramResult r = runHostJob(s_inst->home(), 77612, 77612, 7761);
    ASSERT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const std::vector<std::string> files = hostReportFiles(r.out);
    ASSERT_EQ(files.size(), 1u) << r.out;
    const std::string text = testfiles::readFile(files[0]);
    // The comma before the line end makes an empty last field: 11 captions parse as 12 fields, and
    // a media line must have 12 too.
    const size_t header = text.find(
        "Client,Agent type,Instance,Backup set,Subclient,Barcode,Library,Storage Policy,"
        "Copy,Location,Container,\n");
    ASSERT_NE(header, std::string::npos) << text;
    // The notes of this kind are a colour legend, which text has not: no
    // "Notes:" heading either.
    EXPECT_EQ(text.find("\nNotes:"), std::string::npos);
    // Parsing starts at the header, so counts[0] is its width and the lines above it are left out.
    const delimited::Records records = delimited::parse(text.substr(header));
    EXPECT_EQ(records.error, "");
    const std::vector<size_t> counts = delimited::fieldCounts(records);
    // The header alone is not enough: at least two more records must follow.
    ASSERT_GT(counts.size(), 2u);
    for (size_t n : counts) {
        // Lines without a delimiter, such as empty ones, are passed over; a media line cut to two
        // fields still fails.
        if (n > 1) {
            EXPECT_EQ(n, counts[0]);
        }
    }
    // Only the selected clients.
    EXPECT_NE(text.find("File Server 01"), std::string::npos);
    EXPECT_NE(text.find("SQL Production 01"), std::string::npos);
    EXPECT_EQ(text.find("Mail 01"), std::string::npos);
}
