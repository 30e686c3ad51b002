// A page whose rows its user's rights narrow says so in one line, the same
// for every kind, with rows or without, in every format: a note in HTML
// and text, a line of its own on a page without notes, ended by a line end
// in text, in a multi-file text report in its main file (the file of the
// header), and on a page made through a style sheet from the note of its
// XML data, which the XML says too.  The administrator's pages, and a kind that shows the whole
// domain or nothing, do not say it.  mlee (user 3) may see four clients
// and no library; jsmith (user 2) sqlprod01 and mail01 among the clients.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoHostFixture.h"
#include "DemoInstallation.h"
#include "HostRuns.h"
#include "TestFiles.h"
#include "UserRuns.h"

namespace {

struct RightsNoticeTag {
    static constexpr const char* kName = "rpt-rights-notice";
};
class RightsNotice : public DemoHostFixture<RightsNoticeTag> {};

const std::string kNotice = "Rows of entities you may not see are left out of this report.";

// Whether a report file is the main file of a multi-file report: its name
// ends in the report's time, "_<digits>.<ext>", where a section file's
// ends in its section's name.
bool mainFile(const std::string& path) {
    const std::string name = testfiles::baseName(path);
    const size_t dot = name.rfind('.');
    const size_t underscore = name.rfind('_', dot);
    if (dot == std::string::npos || underscore == std::string::npos || underscore + 1 == dot) return false;
    return name.find_first_not_of("0123456789", underscore + 1) == dot;
}

}  // namespace

TEST_F(RightsNotice, APageWhoseRowsTheUsersRightsNarrowSaysSoOnce) {
    struct Case {
        long long task;
        int type;
        int user;
        size_t says;  // how many of its files say it
    } cases[] = {
        // The backup job summary with rows: HTML, the two files of
        // comma-separated text, condensed and template layout.
        {77151, 7715, 3, 1},
        {77152, 7715, 3, 1},
        {77153, 7715, 2, 1},
        {77158, 7715, 2, 1},
        // Without rows: the libraries (HTML, text), the media, the schedule
        // list of the tasks mlee owns.
        {77401, 7740, 3, 1},
        {77402, 7740, 3, 1},
        {77662, 7766, 3, 1},
        {77101, 7710, 3, 1},
        // Tab-separated text without its header block, one file per
        // section: the notice alone in the main file, from its first line.
        {77914, 7791, 6, 1},
        // Pages made through a style sheet, from the note of their data:
        // the job summary in XML turned into HTML (the page and the XML
        // beside it), the media movements through the store's sheet (the
        // page; the data document became it), and an XML document.
        {77442, 7744, 3, 2},
        {77673, 7767, 3, 1},
        {77926, 7792, 3, 1},
        // The growth report counts the whole domain or, for a user who may
        // not see it, nothing, and says so in words of its own.
        {1, 7713, 3, 0},
        // The administrator is shown every row.
        {77151, 7715, 1, 0},
        {77152, 7715, 1, 0},
        {77401, 7740, 1, 0},
        {77442, 7744, 1, 0},
        {77673, 7767, 1, 0},
        {77926, 7792, 1, 0},
    };
    const std::string db = s_inst->path(kManagementDb);
    for (const Case& c : cases) {
        SCOPED_TRACE("task " + std::to_string(c.task) + " as user " + std::to_string(c.user));
        runTaskAsUser(db, c.task, c.user);
        const ProgramResult r = runHostJob(s_inst->home(), static_cast<unsigned long long>(c.task),
                                           static_cast<unsigned long long>(c.task), static_cast<unsigned long long>(c.type));
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        ASSERT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_FALSE(files.empty()) << r.out;
        std::vector<std::string> saying;
        for (const std::string& f : files) {
            const std::string text = testfiles::readFile(f);
            const size_t at = text.find(kNotice);
            if (at == std::string::npos) continue;
            saying.push_back(testfiles::baseName(f));
            EXPECT_EQ(text.find(kNotice, at + 1), std::string::npos) << f << " says it twice:\n" << text;
            const std::string ext = f.substr(f.rfind('.') + 1);
            if (ext == "csv" || ext == "txt" || ext == "xls") {
                EXPECT_NE(text.front(), '\n') << f << " begins with an empty line:\n" << text;
                // A line of its own (a list mark before it in the notes),
                // ended by a line end.
                EXPECT_TRUE(at == 0 || text[at - 1] == '\n' || (text[at - 1] == '#' && at >= 2 && text[at - 2] == '\n'))
                    << f << ":\n" << text;
                EXPECT_EQ(text.substr(at + kNotice.size(), 1), "\n") << f << ":\n" << text;
            }
            if (files.size() > 1) {
                EXPECT_TRUE(mainFile(f)) << "said in the section file " << f;
            }
        }
        EXPECT_EQ(saying.size(), c.says) << r.out;
    }
}
