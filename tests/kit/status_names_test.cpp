// Report statuses and database codes are written by name (genRepStatus,
// DBResultCode) in the production code.  The scan looks for the bare-number
// forms that were replaced: a status member or delivery failure set to or
// compared with a number, a status-map case by number, a database result
// compared with 100 or one of the 1001..1010 codes.  Each finding names the
// file and line.
#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::vector<std::regex>& barePatterns() {
    static const std::vector<std::regex> patterns = {
        // A report status member set to or compared with a number.
        std::regex(R"(\b(m_status|m_retStatus|m_deliveryFailureStatus|reportStatus)\s*(=|==|!=)\s*\d)"),
        std::regex(R"(\bsetRetStatus\(\s*(static_cast<genRepStatus>\(\s*)?\d)"),
        // A delivery step that fails with a numbered status.
        std::regex(R"(\bdeliveryFailed\(.*,\s*\d+\s*\)\s*;)"),
        // The status map by number.
        std::regex(R"(\bcase\s+\d+\s*:\s*return\s+0x23)"),
        // A database result compared with "no data" or an error code.
        std::regex(R"(\b\w*rc\s*(==|!=)\s*(100|100[1-9]|1010)\b)"),
    };
    return patterns;
}

// Whether a source line carries one of the replaced forms; what follows
// "//" is a comment and not looked at.
bool hasBareStatus(std::string line) {
    const size_t comment = line.find("//");
    if (comment != std::string::npos) line.resize(comment);
    for (const std::regex& p : barePatterns())
        if (std::regex_search(line, p)) return true;
    return false;
}

void scan(const std::string& root, const std::string& relative, std::vector<std::string>& findings) {
    DIR* dir = ::opendir((root + "/" + relative).c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) names.push_back(e->d_name);
    ::closedir(dir);
    for (const std::string& name : names) {
        if (name == "." || name == "..") continue;
        const std::string path = relative + "/" + name;
        struct stat st {};
        if (::lstat((root + "/" + path).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            scan(root, path, findings);
            continue;
        }
        const bool source = (name.size() > 4 && name.compare(name.size() - 4, 4, ".cpp") == 0) ||
                            (name.size() > 2 && name.compare(name.size() - 2, 2, ".h") == 0);
        if (!S_ISREG(st.st_mode) || !source) continue;
        std::ifstream in(root + "/" + path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (hasBareStatus(line)) findings.push_back(path + ":" + std::to_string(number) + ": " + line);
    }
}

TEST(StatusNames, BareFormsAreRecognised) {
    struct Case {
        const char* line;
        bool bare;
    };
    const Case cases[] = {
        {"    m_status = 55;", true},
        {"        if (m_status != 0) {", true},
        {"    if ((m_status == 0 || m_status == GEN_REP_NO_DATA) && x) m_status = 3;", true},
        {"    m_retStatus = 1;", true},
        {"    setRetStatus(static_cast<genRepStatus>(2));", true},
        {"            deliveryFailed(\"mail\", \"the mail was not sent\", 1);", true},
        {"    case 18: return 0x230001E7;", true},
        {"        if (rc != 0 && rc != 100 && rc != 1004) {", true},
        {"    if (grc == 1007) return;", true},
        {"    m_status = GEN_REP_USER_DISABLED;", false},
        {"    if (m_status != GEN_REP_SUCCESS) {", false},
        {"    m_status = rc;", false},
        {"            deliveryFailed(\"mail\", \"the mail was not sent\", GEN_REP_FAILURE);", false},
        {"    case GEN_REP_FILE_ERROR: return 0x230001E7;", false},
        {"    case 2: return copyColour(out, \"#FF3366\");", false},
        {"    if (rc != 0 && rc != DB_NO_DATA) {", false},
        {"    bool running = state == 1 || state == 4 || state == 9 || state == 100;", false},
        {"    if (rc == 0) return true;", false},
        {"    int m_statusCount = 3;", false},
        {"    x = y;  // m_status = 1 before the run", false},
    };
    for (const Case& c : cases) EXPECT_EQ(hasBareStatus(c.line), c.bare) << c.line;
}

TEST(StatusNames, ProductionCodeUsesNames) {
    std::vector<std::string> findings;
    for (const char* folder : {"service", "report", "db", "include/Db", "platform", "host"})
        scan(RPT_SOURCE_DIR, folder, findings);
    std::string all;
    for (const std::string& f : findings) all += f + "\n";
    EXPECT_TRUE(findings.empty()) << "Statuses and database codes written as numbers:\n" << all;
}

}  // namespace
