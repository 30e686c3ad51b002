// Installation and environment: media agents, slots, file-list support,
// client releases, packages, laptop owners and the removal of work folders.
#include "LookupsFixture.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include "Db/Cursor/getLaptopOwners.h"
#include "Golden.h"
#include "LogCapture.h"
#include "TestFiles.h"

using lookupstest::DemoLookups;
using lookupstest::OwnDemoLookups;

TEST(EnvTests, SlotNumbersAndFileListSupport) {
    struct Slot {
        const char* name;
        int number;
    };
    for (const Slot& s : {Slot{"Slot 12", 12}, Slot{"12", 0}, Slot{"Slot abc", 0}, Slot{nullptr, 0},
                          Slot{"Slot  -7x", -7}, Slot{"Slot ", 0}, Slot{"Slot 99999999999", 0}})
        EXPECT_EQ(genReportBase::getSlotNumBySlotName(s.name), s.number) << (s.name ? s.name : "(null)");
    struct Support {
        int appType, answer;
    };
    for (const Support& s : {Support{64, 0}, Support{82, 1}, Support{5, -1}, Support{8, 1}, Support{125, 0}})
        EXPECT_EQ(genReportBase::isBkpFileListSupported(s.appType), s.answer) << s.appType;
}

TEST_F(DemoLookups, ReleasesPackagesAndMediaAgents) {
    genReportBase rpt(7713, 1);
    EXPECT_FALSE(rpt.shouldIUseJMTables(0, 0, 20));   // release 14
    EXPECT_TRUE(rpt.shouldIUseJMTables(0, 0, 21));    // release 15
    EXPECT_FALSE(rpt.shouldIUseJMTables(0, 0, 999));  // unknown client

    LogCapture logs;
    bool installed = true;
    EXPECT_EQ(rpt.isPackageInstalled(2, 100, installed), 100);
    EXPECT_FALSE(installed);
    EXPECT_TRUE(logs.contains(" packageID [100] is not installed on clientId [2]")) << logs.all();
    EXPECT_EQ(rpt.isPackageInstalled(2, 252, installed), 0);
    EXPECT_TRUE(installed);
    // The web server package on web01, and none on fileserver01.
    EXPECT_EQ(rpt.isPackageInstalled(6, 252, installed), 0);
    EXPECT_TRUE(installed);
    EXPECT_EQ(rpt.isPackageInstalled(3, 252, installed), 100);
    EXPECT_FALSE(installed);

    rptLookupOutcome how = RPT_LOOKUP_DB_ERROR;
    EXPECT_TRUE(rpt.isMediaAgentInstalled(&how));  // two media agents: the first row answers
    EXPECT_EQ(how, RPT_LOOKUP_FOUND);
    EXPECT_FALSE(rpt.hasLookupError());
}

TEST_F(OwnDemoLookups, MediaAgentAbsentIsNotADatabaseError) {
    exec("DELETE FROM APP_platform WHERE platformType = 2;");
    genReportBase rpt(7713, 1);
    rptLookupOutcome how = RPT_LOOKUP_FOUND;
    EXPECT_FALSE(rpt.isMediaAgentInstalled(&how));
    EXPECT_EQ(how, RPT_LOOKUP_NO_ROW);
    EXPECT_FALSE(rpt.hasLookupError());
    exec("DROP TABLE APP_platform;");
    EXPECT_FALSE(rpt.isMediaAgentInstalled(&how));
    EXPECT_EQ(how, RPT_LOOKUP_DB_ERROR);
    EXPECT_TRUE(rpt.hasLookupError());
}

// Owners of laptop 20 (a laptop without owners in the demo): ann and bob
// (bob has no display name and is shown by login), carol (disabled) and
// dave (hidden, a flag of the exclude mask).
const char* const kLaptopOwnersSql =
    "INSERT INTO UMUsers (id, name, login, enabled, flags, umDSproviderId) VALUES "
    "(120, 'ann', 'ann.k', 1, 1, 0), (121, '', 'bob', 1, 1, 0), (122, 'carol', 'carol', 0, 1, 0), "
    "(123, 'dave', 'dave', 1, 5, 0);"
    "INSERT INTO APP_ClientOwners (clientId, userId) VALUES (20, 121), (20, 120), (20, 122), (20, 123);";

TEST_F(OwnDemoLookups, LaptopOwners) {
    exec(kLaptopOwnersSql);
    genReportBase rpt(7713, 1);
    LogCapture logs;
    struct Case {
        int clientId;
        const char* expected;
        rptLookupOutcome outcome;
    };
    // 21: a laptop without owners.  3: not a laptop.
    for (const Case& c : {Case{20, "c1(ann, bob)", RPT_LOOKUP_FOUND}, Case{21, "c1", RPT_LOOKUP_NO_ROW},
                          Case{3, "c1", RPT_LOOKUP_NO_ROW}, Case{10, "c1(Ana Torres)", RPT_LOOKUP_FOUND}}) {
        std::string name = "c1";
        rptLookupOutcome how = RPT_LOOKUP_DB_ERROR;
        rpt.addLaptopOwners(c.clientId, name, &how);
        EXPECT_EQ(name, c.expected) << c.clientId;
        EXPECT_EQ(how, c.outcome) << c.clientId;
    }
    EXPECT_TRUE(logs.contains("No owner is associated to client: 21")) << logs.all();
    EXPECT_FALSE(logs.contains("No owner is associated to client: 3"));
    EXPECT_FALSE(rpt.hasLookupError());
}

TEST_F(OwnDemoLookups, LaptopOwnersThatCannotBeReadLeaveTheNameAndReachTheCaller) {
    exec("DROP TABLE APP_ClientOwners;");
    genReportBase rpt(7713, 1);  // laptop 20 without its owners table
    std::string name = "c1";
    rptLookupOutcome how = RPT_LOOKUP_FOUND;
    rpt.addLaptopOwners(20, name, &how);
    EXPECT_EQ(name, "c1");
    EXPECT_EQ(how, RPT_LOOKUP_DB_ERROR);
    EXPECT_TRUE(rpt.hasLookupError());
    exec("DROP TABLE APP_ClientProp;");  // the laptop flag itself
    genReportBase second(7713, 1);
    second.addLaptopOwners(20, name, &how);
    EXPECT_EQ(name, "c1");
    EXPECT_EQ(how, RPT_LOOKUP_DB_ERROR);
    EXPECT_TRUE(second.hasLookupError());
}

// The batch goes to the management database byte for byte: 30 lines, tabs,
// a blank before every line feed.
TEST(EnvTests, LaptopOwnerBatchText) {
    GetLaptopOwners rec(nullptr);
    ASSERT_EQ(rec.setValues(20), 0);
    expectGoldenFile("lookups", "getLaptopOwners_20.sql", rec.getArgumentText());
    const std::string batch = rec.familyDesc().batch;
    EXPECT_EQ(rec.lastReservedSize(), 2 * (batch.size() + 12));
    EXPECT_EQ(std::count(batch.begin(), batch.end(), '\n'), 29);
}

// removeDir works only below the installation's report folder and never
// through a link.
TEST(EnvTests, RemoveDirRefusesAndRemovesSafely) {
    TempInstallation inst("rpt-lookups-rmdir");
    genReportBase rpt(7713, 1);
    const std::string reports = inst.reportsDir();
    inst.writeFile("outside/keep.txt", "keep");
    inst.writeFile("Reports/work/a/file.txt", "x");
    inst.writeFile("Reports/work/b.txt", "y");
    ASSERT_EQ(::symlink(inst.path("outside").c_str(), (reports + "/work/a/link").c_str()), 0);
    ASSERT_EQ(::symlink(inst.path("outside").c_str(), (reports + "/linked").c_str()), 0);

    EXPECT_TRUE(rpt.removeDir(""));
    EXPECT_FALSE(rpt.removeDir("/"));
    EXPECT_FALSE(rpt.removeDir("//"));
    EXPECT_FALSE(rpt.removeDir("Reports/work"));                   // relative
    EXPECT_FALSE(rpt.removeDir(inst.path("outside")));             // not below the report folder
    EXPECT_FALSE(rpt.removeDir(reports));                          // the folder itself
    EXPECT_FALSE(rpt.removeDir(reports + "/work/../../outside"));  // steps out
    EXPECT_TRUE(rpt.removeDir(reports + "/missing"));              // nothing to do
    // Through a linked folder: refused, nothing outside removed.
    EXPECT_FALSE(rpt.removeDir(reports + "/linked/keep.txt"));
    EXPECT_TRUE(testfiles::exists(inst.path("outside/keep.txt")));

    EXPECT_TRUE(rpt.removeDir(reports + "/work"));
    struct stat st;
    EXPECT_NE(::lstat((reports + "/work").c_str(), &st), 0);
    EXPECT_TRUE(testfiles::exists(inst.path("outside/keep.txt")));
    // A link given itself is removed as a link.
    EXPECT_TRUE(rpt.removeDir(reports + "/linked"));
    EXPECT_NE(::lstat((reports + "/linked").c_str(), &st), 0);
    EXPECT_TRUE(testfiles::exists(inst.path("outside/keep.txt")));
}
