#include "SecurityTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include "DBtable.h"
#include "EvAdmTask.h"
#include "rptDemoDatabase.h"

namespace sectest {

namespace {

std::unique_ptr<TempInstallation> g_inst;
std::string g_path;

class Environment : public ::testing::Environment {
public:
    void TearDown() override {
        dbconfig::resetThreadConnection();
        g_inst.reset();
    }
};
const ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new Environment);

void ensure() {
    if (g_inst) return;
    g_inst.reset(new TempInstallation("rpt-security"));
    g_path = g_inst->path("db/management.db");
    std::string error;
    if (rptdemo::buildDemoDatabase(g_path, rptdemo::defaultDemoDir(), &error) != 0)
        throw std::runtime_error("building the demo database failed: " + error);
    dbconfig::resetThreadConnection();
}

}  // namespace

TempInstallation& installation() {
    ensure();
    return *g_inst;
}

std::string databasePath() {
    ensure();
    return g_path;
}

void exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    std::string text = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text << "\n" << sql;
}

std::string scalar(const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "<null>";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

std::string sqlText(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::string storedOptions(unsigned long long jobId) {
    installation();
    EvAdmTask task(jobId, 0, nullptr);
    int rc = task.load(nullptr);
    if (rc != 0) return "<error " + std::to_string(rc) + ">";
    std::string xml;
    rc = task.getXMLOptions(xml, nullptr);
    if (rc != 0) return "<error " + std::to_string(rc) + ">";
    return xml;
}

}  // namespace sectest
