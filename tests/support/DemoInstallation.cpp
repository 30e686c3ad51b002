#include "DemoInstallation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "DBtable.h"
#include "YVPlatformInfo.h"
#include "SqliteExec.h"
#include "rptDemoDatabase.h"

const char* const kManagementDb = "db/management.db";

namespace {

std::unique_ptr<TempInstallation> g_shared;

// Removes the shared installation after the last test, before the
// program's statics go.
class SharedDemoEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        dbconfig::resetThreadConnection();
        g_shared.reset();
    }
};
const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new SharedDemoEnvironment);

// The demo database is built once per build tree and state of the demo
// files, as tests/demo-template/management-<fingerprint>.db under the build
// folder, and copied wherever a test asks for one: a copy takes a
// millisecond, a build a second or more (several under the sanitizers), and
// every test runs in a process of its own.  A file lock lets the first of
// the test programs that run in parallel build it while the others wait;
// templates untouched for a day are removed then.  "" with *error on failure.
std::string demoTemplate(std::string* error) {
    static std::string built;
    const std::string demoDir = rptdemo::defaultDemoDir();
    const std::string dir = std::string(RPT_BINARY_DIR) + "/tests/demo-template";
    const std::string name = "management-" + rptdemo::demoFingerprint(demoDir) + ".db";
    const std::string path = dir + "/" + name;
    if (built == path) return path;
    platform::makeFolders(dir);
    const int lock = ::open((dir + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        *error = "cannot lock " + dir + "/lock";
        if (lock >= 0) ::close(lock);
        return "";
    }
    int rc = 0;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Programs with test families of their own have fingerprints of
        // their own, and their templates are in use at the same time: only
        // templates left for a day are old.
        if (DIR* d = ::opendir(dir.c_str())) {
            const time_t dayAgo = ::time(nullptr) - 86400;
            while (dirent* e = ::readdir(d)) {
                const std::string old = dir + "/" + e->d_name;
                struct stat oldSt {};
                if (std::string(e->d_name).rfind("management-", 0) == 0 && ::stat(old.c_str(), &oldSt) == 0 &&
                    oldSt.st_mtime < dayAgo)
                    ::unlink(old.c_str());
            }
            ::closedir(d);
        }
        rc = rptdemo::buildDemoDatabase(path, demoDir, error);
        dbconfig::resetThreadConnection();
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    if (rc != 0) return "";
    built = path;
    return path;
}

// Copies the template to the installation's management database (owner
// only: the demo rows hold placeholder credentials) without the template's
// build record; false with *error.  The host builds a demo database again
// when the demo files changed since it was built (someone editing them
// while the tests run), which would undo what a test changed in its
// database between its set-up and its host run: without the record the
// host keeps the database as the installation's own.
bool copyDemoTemplate(TempInstallation& inst, std::string* error) {
    const std::string source = demoTemplate(error);
    if (source.empty()) return false;
    std::ifstream in(source, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        *error = "cannot read " + source;
        return false;
    }
    const std::string target = inst.path(kManagementDb);
    inst.writeFile(kManagementDb, bytes);
    ::chmod(target.c_str(), 0600);
    for (const char* suffix : {"-wal", "-shm"}) ::unlink((target + suffix).c_str());
    sqlite3* db = nullptr;
    const bool open = sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    const bool dropped =
        open && sqlite3_exec(db, "DELETE FROM RptDemoBuildInfo", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!dropped) *error = "cannot drop the build record of " + target + ": " + (db ? sqlite3_errmsg(db) : "no memory");
    sqlite3_close(db);
    dbconfig::resetThreadConnection();
    return dropped;
}

}  // namespace

TempInstallation& sharedDemoInstallation(const std::string& tag) {
    if (g_shared) return *g_shared;
    g_shared.reset(new TempInstallation(tag));
    std::string error;
    if (!copyDemoTemplate(*g_shared, &error)) throw std::runtime_error("building the demo database failed: " + error);
    return *g_shared;
}

void installDatabaseCopy(TempInstallation& inst, const std::string& source) {
    std::ifstream in(source, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    inst.writeFile(kManagementDb, bytes);
    dbconfig::resetThreadConnection();
}

std::string demoTemplateDatabase() {
    std::string error;
    const std::string path = demoTemplate(&error);
    if (path.empty()) throw std::runtime_error("building the demo database failed: " + error);
    return path;
}

void buildDemoDatabaseIn(TempInstallation& inst) {
    std::string error;
    ASSERT_TRUE(copyDemoTemplate(inst, &error)) << error;
}

int replaceInTaskOptions(const std::string& dbPath, int taskId, const std::string& from, const std::string& to) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int changed = -1;
    if (sqlite3_open(dbPath.c_str(), &db) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << dbPath;
    } else if (sqlite3_prepare_v2(db, "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, ?1, ?2) WHERE taskId = ?3",
                                  -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db);
    } else {
        sqlite3_bind_text(st, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, taskId);
        const int rc = sqlite3_step(st);
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
        if (rc == SQLITE_DONE) changed = sqlite3_changes(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return changed;
}

long long demoClock() {
    static const long long clock = std::atoll(scalarSqlite(demoTemplateDatabase(), "SELECT t FROM RptDemoClock").c_str());
    return clock;
}
