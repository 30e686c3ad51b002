// Job option lists, subclient contents, job-manager settings and
// update-status lines.
#include "DetailFixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "DBtable.h"
#include "EvRptMgrGet.h"
#include "Golden.h"
#include "LogCapture.h"
#include "TestFiles.h"

namespace {

// The option names of the backup option bits 4 to 30.
const struct {
    // Each row holds one single bit, in rising order. The expected lists are built in row order,
    // so the rows must stay in the order in which the report lists the options.
    uint32_t bit;
    const char* name;
} kBackupNames[] = {
    {0x10, "Verify synthetic full"},
    {0x20, "Start new media"},
    {0x80, "Mark media full"},
    {0x100, "Allow other schedules to use media set"},
    {0x200, "Use pre-allocated media"},
    {0x400, "Backup from snapshot"},
    {0x800, "Skip catalog phase"},
    {0x1000, "Truncate logs"},
    {0x2000, "Backup copy"},
    {0x4000, "Archive check"},
    {0x8000, "Create new index"},
    {0x20000, "Data verification"},
    {0x40000, "Stub files"},
    {0x80000, "Collect file list"},
    {0x100000, "Inline copy"},
    {0x200000, "Incremental from snapshot"},
    {0x400000, "Consistent snapshot"},
    {0x800000, "Skip offline files"},
    {0x1000000, "Backup ACLs only"},
    {0x2000000, "Unknown option"},  // no row of its own: the end row's name
    {0x4000000, "Granular recovery"},
    {0x8000000, "Enable indexing"},
    {0x10000000, "Optimised scan"},
    {0x20000000, "Protect open files"},
    {0x40000000, "Deduplicate at source"},
};

// Walks the table in order and joins the names of the rows whose bit is not in the skipped list.
// Each skipped value is compared with a row's whole bit, so two bits ORed into one value would
// skip neither.
std::string joinNames(std::initializer_list<uint32_t> skipped) {
    std::string out;
    for (const auto& n : kBackupNames) {
        if (std::find(skipped.begin(), skipped.end(), n.bit) != skipped.end()) continue;
        // The separator goes in front of each kept name but the first, so skipping the first or
        // the last row leaves no stray comma.
        if (!out.empty()) out += ", ";
        out += n.name;
    }
    return out;
}

}  // namespace

TEST(OptionTexts, AdvanceOptionsEachBit) {
    auto rpt = report(1);
    // Covers all 32 bits, not just the table's 25. A bit without a row, such as n = 6 (0x40),
    // keeps the expected text empty.
    for (int n = 0; n < 32; ++n) {
        // The constant is unsigned so that the shift to bit 31 is well defined.
        const uint32_t bit = 1u << n;
        std::string expected;
        for (const auto& name : kBackupNames)
            if (name.bit == bit) expected = name.name;
        // The old content must be replaced, also when the bit has no name and the result is empty.
        std::string out = "stale";
        rpt->getAdvanceOptions(out, static_cast<int>(bit), false, false);
        EXPECT_EQ(out, expected) << std::hex << bit;
    }
}

TEST(OptionTexts, AdvanceOptionsAllBitsAndFlags) {
    auto rpt = report(1);
    std::string out;
    // As an int, -1 has all 32 bits set. The seven bits without a row must add neither a name nor
    // a separator.
    rpt->getAdvanceOptions(out, -1, false, false);
    EXPECT_EQ(out, joinNames({}));
    // No name contains a comma, so 24 commas mean 25 names, one for each row of the table.
    EXPECT_EQ(std::count(out.begin(), out.end(), ','), 24);
    // The first flag alone drops the two snapshot options 0x200000 and 0x400000. The second flag
    // alone drops nothing, and only both together drop 0x1000 as well.
    rpt->getAdvanceOptions(out, -1, true, false);
    EXPECT_EQ(out, joinNames({0x200000, 0x400000}));
    rpt->getAdvanceOptions(out, -1, false, true);
    EXPECT_EQ(out, joinNames({}));
    rpt->getAdvanceOptions(out, -1, true, true);
    EXPECT_EQ(out, joinNames({0x200000, 0x400000, 0x1000}));
    // Six of the seven bits without a name, set together: the result is empty, with no separators
    // left over.
    rpt->getAdvanceOptions(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x40 | 0x10000, false, false);
    EXPECT_EQ(out, "");
    // The buffer form cuts to the buffer's size.
    char small[12];
    // Twelve bytes hold eleven characters and the terminator, so the list is cut to "Verify synt".
    // Building a string from the buffer relies on that terminator being written.
    rpt->getAdvanceOptions(small, sizeof small, -1, false, false);
    EXPECT_EQ(std::string(small), joinNames({}).substr(0, 11));
}

TEST(OptionTexts, RestoreOptionsByAgentType) {
    auto rpt = report(1);
    // Bit 63 needs the 64-bit constant, as an int cannot be shifted that far.
    const long long bits = 0x1 | 0x8000 | 0x20000 | 0x100000 | 0x200000 | 0x8000000 | (1LL << 63);
    struct Case {
        int agentType;
        // The same bits read differently by agent type. Unlike in the backup list, an option
        // without a name for the type still takes its place: type 0 has three empty entries
        // between "Browse" and "Overwrite Database Links", type 7 only two.
        const char* list;
    } cases[] = {
        {0, "Browse, , , , Overwrite Database Links, Recreate Mount Points"},
        {11, "Browse, Event Logs, Terminal Server Database,  , SysVol:Primary, Recreate Mount Points"},
        {6,
         "Browse, Resource Wait, Refresh Backup, Zap ID If Necessary, Overwrite Database Links, "
         "Recreate Mount Points"},
        {51,
         "Browse, Resource Wait, Refresh Backup, Zap ID If Necessary, Overwrite Database Links, "
         "Recreate Mount Points"},
        {7, "Browse, Resource Wait, , , Overwrite Database Links, Recreate Mount Points"},
    };
    for (const Case& c : cases) {
        std::string out;
        rpt->getRestoreOptions(out, bits, c.agentType);
        EXPECT_EQ(out, c.list) << c.agentType;
    }
}

TEST_F(DemoDetail, JobManagerProperties) {
    auto rpt = report(1);
    struct Case {
        int agentType;
        // The expected return value, then the two settings. Type 2 returns 0 and gets zeros, type
        // 10 has a chunk size of its own (1024) and type 137 an interval of its own (60); the
        // other types here share 4096 and 900.
        int result, chunk, interval;
    } cases[] = {{2, 0, 0, 0},       {1, 1, 4096, 900},  {0, 1, 4096, 900},  {10, 1, 1024, 900},
                 {137, 1, 4096, 60}, {12, 1, 4096, 900}, {63, 1, 4096, 900}, {6, 1, 4096, 900}};
    for (const Case& c : cases) {
        // Starting at -1 shows that the method writes all four outputs, also where the expected
        // value is 0.
        int chunk = -1, second = -1, interval = -1, dbError = -1;
        EXPECT_EQ(rpt->getJobMgrProperties(c.agentType, chunk, second, interval, &dbError), c.result) << c.agentType;
        EXPECT_EQ(chunk, c.chunk) << c.agentType;
        EXPECT_EQ(second, 0);
        EXPECT_EQ(interval, c.interval) << c.agentType;
        EXPECT_EQ(dbError, 0);
    }
    EXPECT_FALSE(rpt->hasLookupError());
}

TEST_F(OwnDemoDetail, JobManagerPropertiesReadErrors) {
    exec(
        "UPDATE QZGlobalParam SET value = '12x' WHERE name = 'JMChunkSizeMB_10';"
        "DROP TABLE QZGlobalParam;");
    auto rpt = report(1);
    // Here dbError starts at 0, so that a value other than 0 can only come from the call.
    int chunk = -1, second = -1, interval = -1, dbError = 0;
    LogCapture logs;
    // The return value stays 1 although the read fails. A caller learns of the failure from
    // dbError and the report's lookup error, not from the result.
    EXPECT_EQ(rpt->getJobMgrProperties(10, chunk, second, interval, &dbError), 1);
    EXPECT_EQ(chunk, 0);
    EXPECT_NE(dbError, 0);
    EXPECT_TRUE(rpt->hasLookupError());
    EXPECT_TRUE(logs.contains("getChunkSizeMB failed for apptype 10")) << logs.all();
}

// A value that is not wholly a number is refused, not cut to its leading digits: '12x' gives 0,
// not 12. The read itself worked, so only the log tells of it and no database error is raised. The
// interval is still found.
TEST_F(OwnDemoDetail, JobManagerPropertiesRefuseJunkValues) {
    exec("UPDATE QZGlobalParam SET value = '12x' WHERE name = 'JMChunkSizeMB_10';");
    auto rpt = report(1);
    int chunk = -1, second = -1, interval = -1, dbError = -1;
    LogCapture logs;
    EXPECT_EQ(rpt->getJobMgrProperties(10, chunk, second, interval, &dbError), 1);
    EXPECT_EQ(chunk, 0);
    EXPECT_EQ(interval, 900);
    EXPECT_EQ(dbError, 0);
    EXPECT_FALSE(rpt->hasLookupError());
    EXPECT_TRUE(logs.contains("getChunkSizeMB failed for apptype 10")) << logs.all();
}

// Content blocks of agent types 8 (subclient 81) and 6 (subclient 82), all
// entries asked for, in HTML and text.
TEST_F(DemoDetail, SubclientContentBlocks) {
    for (long format : {1L, 2L}) {
        auto rpt = report(format);
        // This option asks for the content entries; the masks test below sets it to 0 and loses
        // them.
        rpt->reportOptionForUpdate().object("jobSelectionOptions")->object("columns")->setInt64("column4", 1);
        std::string golden;
        // Both blocks go into one golden text, so the order of the pairs is part of what is
        // compared.
        for (auto [agentType, subclient] : {std::pair<unsigned, unsigned>{8, 81}, {6, 82}}) {
            std::string out = "stale";
            EXPECT_EQ(rpt->getSubClientContents(agentType, subclient, 1765000000, out), 0);
            golden += out + "\n";
        }
        expectGoldenFile("detailtexts", format == 1 ? "content_8_6.html" : "content_8_6.txt", golden);
    }
}

// Only content entries asked for: the filter entry is skipped after the
// label; no rows at all: the list alone, and a log line.
TEST_F(DemoDetail, SubclientContentMasks) {
    auto rpt = report(1);
    // A second way to ask for content: this flag lets the content entries through but not the
    // filters.
    rpt->reportOptionForUpdate().object("configSummaryOptions")->setInt64("flag28", 1);
    std::string out;
    rpt->getSubClientContents(8, 81, 1765000000, out);
    EXPECT_EQ(out.find("Filters"), std::string::npos) << out;
    EXPECT_NE(out.find("user two"), std::string::npos) << out;

    // A value option counts only when it is set and not zero.
    auto zero = report(1);
    CNMessageBase* columns = zero->reportOptionForUpdate().object("jobSelectionOptions")->object("columns");
    columns->setInt64("column4", 0);
    columns->setInt64("column43", 0);
    // Any value other than 0 counts as asked for, so 7 brings the filters in while column4 at 0
    // keeps the content entries out.
    columns->setInt64("column44", 7);
    zero->getSubClientContents(8, 81, 1765000000, out);
    EXPECT_EQ(out.find("user one"), std::string::npos) << out;
    EXPECT_NE(out.find("Filters"), std::string::npos) << out;

    auto none = report(1);
    LogCapture logs;
    // The string still holds the previous block, and the exact comparison shows that it is
    // replaced.
    none->getSubClientContents(8, 999, 1765000000, out);
    EXPECT_EQ(out, "<UL></UL>");
    EXPECT_TRUE(logs.contains("no row found for subClientId [999] in RptGetSubClientContent")) << logs.all();
}

TEST_F(OwnDemoDetail, SubclientContentReadErrorKeepsTheList) {
    exec("DROP TABLE RptJhSubclientContent;");
    auto rpt = report(1);
    std::string out;
    // The text is the same empty list as for a subclient without rows. Only the return value and
    // the lookup error tell the two cases apart.
    EXPECT_NE(rpt->getSubClientContents(8, 81, 1765000000, out), 0);
    EXPECT_EQ(out, "<UL></UL>");
    EXPECT_TRUE(rpt->hasLookupError());
}

TEST_F(DemoDetail, UpdateStatusLines) {
    auto rpt = report(1);
    // The lines are added to what the string holds, unlike the option and content texts, which
    // replace it.
    std::string out = "before";
    EXPECT_EQ(rpt->getZUpdateStatus(out, 0, 3200004), 0);
    char one[1024], two[1024];
    // The expected wording comes from the status function itself, for codes 1 and 2, so the test
    // checks the lines' make-up and not the wording.
    getZupdateStatus(one, 1, 0);
    getZupdateStatus(two, 2, 0);
    EXPECT_EQ(out, std::string("before<LI>fileserver01: ") + one + "<LI>web01: " + two);
    std::string same = "kept";
    // A job without client rows adds nothing, not even an empty list item.
    rpt->getZUpdateStatus(same, 0, 4242);
    EXPECT_EQ(same, "kept");
}

// The clients of the update-status lines are asked about once per report:
// the lines of a job asked for again read the job's client rows and ask no
// visibility question; a new report (a new report file) asks again.
TEST_F(DemoDetail, UpdatedClientsAskedOncePerReport) {
    auto rpt = report(1);
    rpt->setUserId(1);
    // Counts by the difference of the thread's query counter, so queries made before the call do
    // not matter. The check for web01 makes sure that a remembered answer does not lose a client's
    // line.
    auto queries = [&] {
        const unsigned long long before = dbconfig::threadQueryCount();
        std::string out;
        EXPECT_EQ(rpt->getZUpdateStatus(out, 0, 3200004), 0);
        EXPECT_NE(out.find("<LI>web01: "), std::string::npos) << out;
        return dbconfig::threadQueryCount() - before;
    };
    const unsigned long long first = queries();
    EXPECT_EQ(first, 3u);  // the client rows and each of the two clients
    // Of the three queries only the one for the client rows is left; both visibility answers are
    // remembered.
    EXPECT_EQ(queries(), 1u);
    // The process id keeps test programs running side by side from using the same file.
    const std::string file = ::testing::TempDir() + "updated-clients-" + std::to_string(::getpid()) + ".htm";
    ASSERT_TRUE(rpt->setReportFile(file.c_str()));
    EXPECT_EQ(queries(), first);
    // The report goes first, so that it is done with the file before the file is removed.
    rpt.reset();
    std::remove(file.c_str());
}
