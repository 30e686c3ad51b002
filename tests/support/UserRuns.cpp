/*
 * Runs stored report tasks as a chosen user and checks which names reach the report files.
 * runTaskAsUser rewrites the task's row, reportTextAsUser then runs the task through the host and
 * joins its files into one text, and wholeWordsIn looks for names in it. The two expect functions
 * combine these steps. The row keeps its last user, so reportTextAsUser sets the user anew before
 * each run.
 */
#include "UserRuns.h"

#include <gtest/gtest.h>

#include <cctype>

#include "DemoInstallation.h"
#include "HostRuns.h"
#include "SqliteExec.h"
#include "Sweep.h"
#include "TestFiles.h"

void runTaskAsUser(const std::string& dbPath, long long task, int userId) {
    const std::string user = std::to_string(userId);
    // An SQL literal holding the whole attribute, for user 3 'userId="3"'. The inner quotes keep
    // user 3 from matching user 30.
    const std::string quoted = "'userId=\"" + user + "\"'";
    // Whoever the task last ran as (another test may have run it as another
    // user on the same installation), and the stored 0 or 1.
    std::string options = "xmlOptions";
    std::string others = "0";
    std::string ids = scalarSqlite(dbPath, "SELECT group_concat(id) FROM UMUsers WHERE id <> " + user);
    // The leading 0 keeps the list from being empty: with users 1, 2 and 3 and userId 3 it holds
    // 0, 1 and 2, which nests three replace calls.
    ids = "0" + (ids.empty() ? "" : "," + ids);
    for (size_t from = 0; from <= ids.size();) {
        // After the last id find gives npos, so comma becomes the size and from ends one past it,
        // which stops the loop.
        const size_t comma = std::min(ids.find(',', from), ids.size());
        const std::string other = ids.substr(from, comma - from);
        options = "replace(" + options + ", 'userId=\"" + other + "\"', " + quoted + ")";
        // instr gives 0 when the text is not found, so the sum is 0 only when no other user's
        // attribute is left.
        others += " + instr(xmlOptions, 'userId=\"" + other + "\"')";
        from = comma + 1;
    }
    execSqlite(dbPath, "UPDATE TM_Task SET ownerId = " + user + ", userId = " + user + ", xmlOptions = " + options +
                           " WHERE taskId = " + std::to_string(task) + ";");
    // An UPDATE that matches no row is no error in SQLite, so the row is read back to prove the
    // change.
    EXPECT_EQ(scalarSqlite(dbPath, "SELECT ownerId || ',' || userId || ',' || (" + others +
                                       ") FROM TM_Task WHERE taskId = " + std::to_string(task)),
              user + "," + user + ",0")
        << "task " << task << " could not be made to run as user " << userId;
}

std::vector<std::string> namesHiddenFrom(const std::string& dbPath, int userId) {
    std::vector<std::string> names;
    // Users and user groups are looked for only where the domain's users
    // are listed (the sweep's rights check); a job names its user.
    for (const auto& n : sweep::domainNames(dbPath, userId).hidden)
        if (n.second != "user" && n.second != "user group") names.push_back(n.first);
    return names;
}

namespace {

// The cast is needed because isalnum is undefined for negative values, which bytes above 0x7F have
// where char is signed.
bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

}  // namespace

std::vector<std::string> wholeWordsIn(const std::string& text, const std::vector<std::string>& names) {
    std::vector<std::string> found;
    for (const std::string& name : names) {
        // A hit inside a longer word does not end the search: in "db1-old db1" the first "db1" is
        // refused for its '-', the second is found.
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            const bool before = at > 0 && wordChar(text[at - 1]);
            const bool after = at + name.size() < text.size() && wordChar(text[at + name.size()]);
            if (!before && !after) {
                found.push_back(name);
                break;
            }
        }
    }
    return found;
}

std::string withoutServerName(const std::string& text, const std::string& serverName) {
    std::string out = text;
    for (const std::string& naming : {"Management server: " + serverName, "serverName=\"" + serverName + "\""}) {
        // The search resumes at the same place, since erase has moved the following text there.
        for (size_t at = out.find(naming); at != std::string::npos; at = out.find(naming, at)) out.erase(at, naming.size());
    }
    return out;
}

std::string reportTextAsUser(const std::string& home, long long task, int type, int userId) {
    runTaskAsUser(home + "/" + kManagementDb, task, userId);
    const auto id = static_cast<unsigned long long>(task);
    const ProgramResult r = runHostJob(home, id, id, static_cast<unsigned long long>(type));
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; the run
    // goes on and returns what text there is.
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
    const std::vector<std::string> files = hostReportFiles(r.out);
    EXPECT_FALSE(files.empty()) << r.out;
    std::string all;
    // The line end keeps the last word of one file from joining the first of the next, which would
    // hide a whole word.
    for (const std::string& f : files) all += testfiles::readFile(f) + "\n";
    return all;
}

void expectMediaHiddenFromUser(const std::string& home, const HiddenMediaCase& c) {
    SCOPED_TRACE("task " + std::to_string(c.task) + " as user " + std::to_string(c.userId));
    // The administrator's run shows that the report does name these media; without it, their
    // absence for the user would prove nothing.
    EXPECT_EQ(wholeWordsIn(reportTextAsUser(home, c.task, c.type, 1), c.media), c.media) << "as the administrator";
    const std::string text = reportTextAsUser(home, c.task, c.type, c.userId);
    EXPECT_EQ(wholeWordsIn(text, c.media), std::vector<std::string>{}) << text;
    EXPECT_NE(text.find("Hidden from this user"), std::string::npos) << text;
}

void expectOnlyWhatUserSees(const std::string& home, const UserRunCase& c) {
    SCOPED_TRACE("task " + std::to_string(c.task) + " as user " + std::to_string(c.userId));
    const std::string db = home + "/" + kManagementDb;
    const std::string all = reportTextAsUser(home, c.task, c.type, c.userId);
    const std::string server = scalarSqlite(db, "SELECT name FROM APP_Client WHERE id = 2");
    EXPECT_EQ(wholeWordsIn(withoutServerName(all, server), namesHiddenFrom(db, c.userId)), std::vector<std::string>{});
    for (const std::string& shown : c.shows) EXPECT_NE(all.find(shown), std::string::npos) << shown << "\nin:\n" << all;
}
