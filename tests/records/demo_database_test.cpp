// The demo database builder: a complete database or none.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "DemoDatabaseFixture.h"
#include "DemoInstallation.h"
#include "rptDemoDatabase.h"

namespace {

std::string queryText(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                if (!out.empty()) out += ",";
                const unsigned char* t = sqlite3_column_text(st, 0);
                out += t ? reinterpret_cast<const char*>(t) : "";
            }
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
}

TEST(DemoDatabase, HoldsFamilyTablesSupportTablesRowsAndBodies) {
    const std::string path = DemoDatabase::get().path();
    // A family table (from its description), a support table, seed rows, and
    // the procedure bodies.
    EXPECT_EQ(queryText(path, "SELECT aliasName FROM APP_HiveCell WHERE id = 2"), "mgmtsrv01");
    EXPECT_EQ(queryText(path, "SELECT count(*) FROM UMSecurityAssociations"), "25");
    EXPECT_EQ(queryText(path,
                        "SELECT name FROM rpt_sqlite_bodies WHERE name IN ('EntityIdToNameConverter', "
                        "'EvGetEventMsgText', 'sec_getUserCredsByType', 'TM_GetXMLJobOptions') ORDER BY name"),
              "EntityIdToNameConverter,EvGetEventMsgText,sec_getUserCredsByType,TM_GetXMLJobOptions");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // it holds (placeholder) credentials
}

TEST(DemoDatabase, AFailedBuildLeavesNoDatabase) {
    auto& inst = DemoDatabase::get().installation();
    // A copy of the demo folder with one broken seed file.
    const std::string demo = inst.path("brokendemo");
    for (const char* dir : {"", "/schema", "/seed"}) mkdir((demo + dir).c_str(), 0700);
    // The demo's clock comes first: the seed counts its dates back from it.
    for (const char* file :
         {"/schema/001_demo_clock.sql", "/schema/010_config.sql", "/seed/001_demo_clock.sql", "/seed/010_config.sql"})
        copyFile(rptdemo::defaultDemoDir() + file, demo + file);
    std::ofstream(demo + "/seed/999_broken.sql") << "INSERT INTO NoSuchTable VALUES (1);\n";

    const std::string out = inst.path("other/broken.db");
    std::string error;
    EXPECT_NE(rptdemo::buildDemoDatabase(out, demo, &error), 0);
    EXPECT_NE(error.find("999_broken.sql"), std::string::npos) << error;
    EXPECT_FALSE(exists(out));
    EXPECT_EQ(inst.list("other"), std::vector<std::string>{});  // no temporary file left behind

    // A missing demo folder is refused.
    EXPECT_NE(rptdemo::buildDemoDatabase(out, inst.path("nowhere"), &error), 0);
    EXPECT_FALSE(exists(out));
}

TEST(DemoDatabase, EnsureKeepsAnExistingDatabase) {
    auto& inst = DemoDatabase::get().installation();
    inst.writeFile("kept/management.db", "not a database, but the owner's file");
    EXPECT_EQ(RptEnsureDemoDatabase(inst.path("kept/management.db").c_str(), nullptr), 0);
    EXPECT_EQ(inst.readFile("kept/management.db"), "not a database, but the owner's file");

    EXPECT_EQ(RptEnsureDemoDatabase(inst.path("fresh/management.db").c_str(), nullptr), 0);
    EXPECT_EQ(queryText(inst.path("fresh/management.db"), "SELECT name FROM APP_Client WHERE id = 10"), "laptop_01");
}

TEST(DemoDatabase, EnsureBuildsADemoDatabaseFromOlderDemoFilesAgain) {
    auto& inst = DemoDatabase::get().installation();
    const std::string path = inst.path("stale/management.db");
    ASSERT_EQ(RptEnsureDemoDatabase(path.c_str(), nullptr), 0);
    const std::string current = queryText(path, "SELECT fingerprint FROM RptDemoBuildInfo");
    ASSERT_EQ(current.size(), 16u);

    // Built from other demo files: a client row gone, another fingerprint.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM APP_Client WHERE id = 10; UPDATE RptDemoBuildInfo SET fingerprint = 'old'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // Another fingerprint: built again from the current files.
    ASSERT_EQ(RptEnsureDemoDatabase(path.c_str(), nullptr), 0);
    EXPECT_EQ(queryText(path, "SELECT fingerprint FROM RptDemoBuildInfo"), current);
    EXPECT_EQ(queryText(path, "SELECT name FROM APP_Client WHERE id = 10"), "laptop_01");

    // The current fingerprint: kept as it is.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM APP_Client WHERE id = 10", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(RptEnsureDemoDatabase(path.c_str(), nullptr), 0);
    EXPECT_EQ(queryText(path, "SELECT name FROM APP_Client WHERE id = 10"), "");
}

// Runs sql on the database file at path.
bool execIn(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    const bool done = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

// Whether the demo files changed is told by their stamps (path, size,
// modification time) kept beside the database with their fingerprint, not by
// reading every file at every run: a kept fingerprint whose stamps still hold
// is believed (here one made up, and the database is built again from the
// files), and a build keeps the fingerprint it recorded.
TEST(DemoDatabase, TheSourceFilesAreReadOnlyWhenTheirStampsChange) {
    auto& inst = DemoDatabase::get().installation();
    const std::string path = inst.path("stamped/management.db");
    ASSERT_EQ(RptEnsureDemoDatabase(path.c_str(), nullptr), 0);
    const std::string current = queryText(path, "SELECT fingerprint FROM RptDemoBuildInfo");
    ASSERT_EQ(current.size(), 16u);
    const std::string kept = inst.readFile("stamped/management.db.sources");
    ASSERT_EQ(kept.substr(0, 17), current + "\n");
    EXPECT_NE(kept.find("/demo/seed/"), std::string::npos);
    EXPECT_NE(kept.find("/db/sqlite/procs/"), std::string::npos);

    ASSERT_TRUE(execIn(path, "DELETE FROM APP_Client WHERE id = 10"));
    // The same stamps, another fingerprint: believed, so built again.
    inst.writeFile("stamped/management.db.sources", "feedfacefeedface\n" + kept.substr(17));
    ASSERT_EQ(RptEnsureDemoDatabase(path.c_str(), nullptr), 0);
    EXPECT_EQ(queryText(path, "SELECT name FROM APP_Client WHERE id = 10"), "laptop_01");
    EXPECT_EQ(inst.readFile("stamped/management.db.sources"), kept);

    // Stamps of other files: the files are read and the fingerprint holds.
    ASSERT_TRUE(execIn(path, "DELETE FROM APP_Client WHERE id = 10"));
    inst.writeFile("stamped/management.db.sources", "feedfacefeedface\n/elsewhere/seed/01.sql\t1\t1.0\t1\n");
    ASSERT_EQ(RptEnsureDemoDatabase(path.c_str(), nullptr), 0);
    EXPECT_EQ(queryText(path, "SELECT name FROM APP_Client WHERE id = 10"), "");
    EXPECT_EQ(inst.readFile("stamped/management.db.sources"), kept);
}

// A test's installation gets the demo database to change it and run the
// host over it; demo files edited meanwhile (by whoever works on the tree)
// must not make the host build it again and drop what the test changed.
TEST(DemoDatabase, ATestsInstallationIsKeptWhenTheDemoFilesChange) {
    auto& shared = DemoDatabase::get().installation();
    const std::string demo = shared.path("editeddemo");  // demo files of another fingerprint
    for (const char* dir : {"", "/schema", "/seed"}) mkdir((demo + dir).c_str(), 0700);
    {
        TempInstallation inst("rpt-demo-kept");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
        const std::string path = inst.path(kManagementDb);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE APP_Client SET name = 'edited' WHERE id = 10", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        ASSERT_EQ(RptEnsureDemoDatabase(path.c_str(), demo.c_str()), 0);
        EXPECT_EQ(queryText(path, "SELECT name FROM APP_Client WHERE id = 10"), "edited");
    }
}

}  // namespace
