// Every stored procedure and cursor family of the library has its SQLite body
// under db/sqlite/ (procs/<object>.sql, cursors/<object>.sql), and every body
// there belongs to a family.  Without this check a missing body shows only
// when a report runs (1005).
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "DbTestSupport.h"
#include "TempInstallation.h"
#include "TestFiles.h"

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The ".sql" files of a folder, by lower-case object name.
std::map<std::string, std::string> bodyFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sql") == 0)
                files[lower(name.substr(0, name.size() - 4))] = name;
        }
        ::closedir(d);
    }
    return files;
}

// What does not match between the library's families and the bodies folder
// (with its procs/ and cursors/), one line each, sorted.
std::vector<std::string> bodyProblems(const std::string& bodiesDir) {
    const struct {
        int kind;
        const char* folder;
    } kinds[] = {{DBKIND_PROCEDURE, "procs"}, {DBKIND_CURSOR, "cursors"}};
    std::vector<std::string> problems;
    for (const auto& k : kinds) {
        std::map<std::string, std::string> files = bodyFiles(bodiesDir + "/" + k.folder);
        for (const YVDBFamilyDesc* d : yvdbfamilies::all()) {
            if (d->kind != k.kind || d->headerPath.rfind("include/", 0) != 0) continue;
            auto it = files.find(lower(d->objectName));
            if (it == files.end())
                problems.push_back(d->label() + " has no body in " + k.folder + "/");
            else
                files.erase(it);
        }
        for (const auto& f : files) problems.push_back(std::string(k.folder) + "/" + f.second + " has no family");
    }
    std::sort(problems.begin(), problems.end());
    return problems;
}

// A copy of db/sqlite/ to change.
class BodiesCopy {
public:
    BodiesCopy() {
        char pattern[] = "/tmp/rpt-bodies-XXXXXX";
        m_dir = ::mkdtemp(pattern);
        for (const char* folder : {"procs", "cursors"}) {
            ::mkdir((m_dir + "/" + folder).c_str(), 0700);
            const std::string from = std::string(RPT_SOURCE_DIR) + "/db/sqlite/" + folder;
            for (const auto& f : bodyFiles(from))
                testfiles::writeFile(m_dir + "/" + folder + "/" + f.second, testfiles::readFile(from + "/" + f.second));
        }
    }
    ~BodiesCopy() { removeTempTree(m_dir); }
    const std::string& dir() const { return m_dir; }

private:
    std::string m_dir;
};

TEST(FamilyBodies, EveryProcedureAndCursorFamilyHasABodyAndEveryBodyAFamily) {
    EXPECT_EQ(bodyProblems(std::string(RPT_SOURCE_DIR) + "/db/sqlite"), std::vector<std::string>{});
}

TEST(FamilyBodies, TheCheckFindsAMissingOrStrayBody) {
    struct Case {
        const char* what;
        const char* removed;  // relative to the bodies folder, or null
        const char* added;    // relative to the bodies folder, or null
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"procedure body removed",
         "procs/RptHivecellGrowth.sql",
         nullptr,
         {"Procedure RptHivecellGrowth has no body in procs/"}},
        {"cursor body removed",
         "cursors/rptCritEntityName.sql",
         nullptr,
         {"Cursor RptCritEntityName has no body in cursors/"}},
        {"body without a family", nullptr, "procs/RptNoSuchReport.sql", {"procs/RptNoSuchReport.sql has no family"}},
        {"procedure body among the cursors",
         "procs/GetOnlineHelpLink.sql",
         "cursors/GetOnlineHelpLink.sql",
         {"Procedure GetOnlineHelpLink has no body in procs/", "cursors/GetOnlineHelpLink.sql has no family"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BodiesCopy copy;
        if (c.removed) {
            ASSERT_EQ(std::remove((copy.dir() + "/" + c.removed).c_str()), 0) << c.removed;
        }
        if (c.added) {
            testfiles::writeFile(copy.dir() + "/" + c.added, "SELECT 1;");
        }
        EXPECT_EQ(bodyProblems(copy.dir()), c.problems);
    }
}

}  // namespace
