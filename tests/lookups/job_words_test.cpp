// Words of backup levels, job and operation types, schedule levels, agent
// type lists, media status, compression and encryption types.
#include "LookupsFixture.h"

#include "CNMessageBase.h"
#include "LogCapture.h"

using lookupstest::DemoLookups;
using lookupstest::OwnDemoLookups;

namespace {

// Returning std::string copies the text while buf is still in scope, so callers may keep the
// result or compare several of them. op defaults to 0, which leaves out the qualifier that
// operation type 59 adds.
std::string level(genReportBase& rpt, unsigned long long lvl, unsigned long long agent, int op = 0) {
    char buf[1024];
    return rpt.getBkpLevel(buf, sizeof buf, lvl, agent, op);
}

}  // namespace

TEST(JobWords, BackupLevelsBySet) {
    genReportBase rpt(7713, 1);
    struct Case {
        unsigned long long level, agent;
        const char* text;
    };
    // The text depends on both level and agent: level 1 is "Full" for agent 89 but "F" for agent
    // 33. Levels 0x1000 and 0x2000 read like 1 and 2. A level is matched as a whole value and not
    // bit by bit, so 3 gives "N/A" although 1 and 2 each have a text.
    const Case cases[] = {
        // set A (89), set D (125), set E (62), another agent (33)
        {1, 89, "Full"},
        {0x1000, 89, "Full"},
        {1, 33, "F"},
        {0x1000, 33, "F"},
        {2, 89, "Database Full"},
        {0x2000, 89, "Database Full"},
        {2, 125, "Incremental (block level)"},
        {0x2000, 125, "Incremental (block level)"},
        {2, 33, "I"},
        {4, 62, "Differential (database)"},
        {4, 89, "D"},
        {0x40, 33, "SF"},
        {0x80, 33, "SF"},
        {0x100, 33, "AL"},
        {0x200, 33, "L"},
        {0x400, 33, "O"},
        {0x800, 33, "Offline"},
        {0x8000, 33, "DO"},
        {0x20000, 33, "Full (archive)"},
        {0x40000, 33, "Archive"},
        {3, 33, "N/A"},
        {0, 89, "N/A"},
        {0x10, 62, "N/A"},
    };
    // std::hex stays in force on a stream, so std::dec is needed before the agent number in the
    // failure message.
    for (const Case& c : cases)
        EXPECT_EQ(level(rpt, c.level, c.agent), c.text) << std::hex << c.level << " agent " << std::dec << c.agent;
    // Operation type 59: the qualifier follows the level directly.
    EXPECT_EQ(level(rpt, 1, 33, 59), "F(with data)");
}

TEST(JobWords, AdvancedLevelsOfSetF) {
    genReportBase rpt(7713, 1);
    struct Case {
        unsigned long long level, agent, option;
        std::string expected;
    };
    // For set F the option can replace the level word as well as add a qualifier: level 1 with
    // 0x4000 reads "Incremental (Log only)", while 0x1000 and 0x10000 together keep "Full" and
    // list both qualifiers, separated by a comma. Outside set F, or at a level other than 1 and 2,
    // the option has no effect on the text.
    const Case cases[] = {
        {2, 61, 0, "Incremental"},
        {1, 61, 0, "Full"},
        {1, 61, 2, "Synthetic full (with logs)"},
        {1, 79, 0x4000, "Incremental (Log only)"},
        {1, 79, 0x1000 | 0x10000, "Full (Block level, Archive files)"},
        {1, 33, 0x4000, "F"},  // not set F: the level text
        {4, 61, 0x4000, "D"},  // set F, another level: the level text
    };
    for (const Case& c : cases) {
        // The preset text exposes a call that returns true without writing buf. The last argument
        // is 59, yet level 1 of agent 33 is expected as plain "F", without the "(with data)" that
        // getBkpLevel adds for 59.
        char buf[1024] = "untouched";
        EXPECT_TRUE(rpt.getAdvBkpLevel(buf, sizeof buf, c.level, c.agent, c.option, 59));
        EXPECT_EQ(buf, c.expected) << c.level << "/" << c.agent << "/" << std::hex << c.option;
    }
}

TEST(JobWords, ScheduleOperationAndLevelFromTheMessages) {
    genReportBase rpt(7713, 1);
    CNMessageBase subTask("TMMsg::SubTask");
    std::string text = "untouched";
    rpt.getOpType(&subTask, text);  // no operation type
    EXPECT_EQ(text, "untouched");
    struct Op {
        int op;
        const char* text;
    };
    // One message object serves all the values, so each setInt64 has to replace the value before
    // it. getOpType overwrites text, unlike getBkpType below, which appends. Values 7 and 4022
    // share one name, and 4012 and 1004 show "N/A".
    for (const Op& c : {Op{4012, "N/A"}, Op{1004, "N/A"}, Op{7, "Data Sync"}, Op{4022, "Data Sync"},
                        Op{5007, "Health Check"}, Op{1, "Backup (schedule)"}}) {
        ASSERT_TRUE(subTask.setInt64("operationType", c.op));
        rpt.getOpType(&subTask, text);
        EXPECT_EQ(text, c.text) << c.op;
    }

    CNMessageBase option("TMMsg::BackupOption");
    std::string levels;
    rpt.getBkpType(&option, levels);  // no level
    EXPECT_EQ(levels, "");
    // Zero and negative levels count as no level: nothing is appended, not even "N/A".
    for (int lvl : {0, -3}) {
        ASSERT_TRUE(option.setInt64("backupLevel", lvl));
        rpt.getBkpType(&option, levels);
        EXPECT_EQ(levels, "") << lvl;
    }
    ASSERT_TRUE(option.setInt64("backupLevel", 12));
    rpt.getBkpType(&option, levels);
    rpt.getBkpType(&option, levels);  // appended twice
    EXPECT_EQ(levels, "Synthetic Full (schedule)Synthetic Full (schedule)");
    ASSERT_TRUE(option.setInt64("backupLevel", 13));
    // Needed because getBkpType appends: without it the two earlier names would still stand before
    // the "N/A" that a positive level without a name gives.
    levels.clear();
    rpt.getBkpType(&option, levels);
    EXPECT_EQ(levels, "N/A");
}

TEST(JobWords, JobTypesMediaStatusCompressionAndEncryption) {
    genReportBase rpt(7713, 1);
    char buf[1024];
    rpt.getBackupJobTypeName(buf, sizeof buf, 1, 89, false);
    EXPECT_EQ(std::string(buf), "Database Full: Full");
    // The last argument true leaves out the agent's prefix and also the wording of its set: level
    // 1 of agent 89 is "Full" both ways, but "Database Full: " goes. With false, a level without a
    // text still leaves the prefix and its colon, as agent 600 with level 0 shows below.
    rpt.getBackupJobTypeName(buf, sizeof buf, 1, 89, true);  // set A forgotten without the prefix
    EXPECT_EQ(std::string(buf), "Full");
    rpt.getBackupJobTypeName(buf, sizeof buf, 0x100000, 50, true);
    EXPECT_EQ(std::string(buf), "Incremental");
    rpt.getBackupJobTypeName(buf, sizeof buf, 0, 600, false);
    EXPECT_EQ(std::string(buf), "Virtual Server: ");
    rpt.getRestoreJobTypeName(buf, sizeof buf, 47);
    EXPECT_EQ(std::string(buf), "Archive Restore");
    EXPECT_EQ(std::string(rpt.getRptAdminJobTypeName(buf, sizeof buf, 7300)), "Administrative job: Data Aging Task");
    EXPECT_EQ(std::string(rpt.getRptAdminJobTypeName(buf, sizeof buf, 7713)), "Administrative job: Growth Report");

    struct Status {
        int in, out;
    };
    // The conversion must be applied once only, because its results are also valid inputs: 1
    // becomes 4, and a second pass would turn that 4 into 7. It cannot be reversed either, since 4
    // and 7 both give 7. Values outside 1 to 6, here 0, 7 and -1, come back unchanged.
    for (const Status& s : {Status{1, 4}, Status{2, 3}, Status{3, 1}, Status{4, 7}, Status{5, 2}, Status{6, 5},
                            Status{0, 0}, Status{7, 7}, Status{-1, -1}})
        EXPECT_EQ(genReportBase::convertMediaStatus(s.in), s.out) << s.in;
    // Compression type 0 has a message id of its own, so a zero argument must not be treated as
    // "none given". A zero result is what type 2 gets.
    EXPECT_EQ(genReportBase::getCompressionType(0), 0x3D00043Fu);
    EXPECT_EQ(genReportBase::getCompressionType(3), 0x3D000441u);
    EXPECT_EQ(genReportBase::getCompressionType(2), 0u);

    struct Enc {
        int type, key;
        std::string expected;
    };
    // The leading "x" shows that getEncryptionType appends. Types 7 and -1 add nothing, even with
    // a key length of 128. A key length goes in parentheses after the name, as in "Blowfish(256)",
    // and a length of 0 leaves the parentheses out.
    for (const Enc& e :
         {Enc{7, 0, "x"}, Enc{-1, 128, "x"}, Enc{2, 256, "xBlowfish(256)"}, Enc{0, 0, "xN/A"}, Enc{6, 0, "xAES"}}) {
        std::string text = "x";
        rpt.getEncryptionType(text, e.type, e.key);
        EXPECT_EQ(text, e.expected) << e.type;
    }
}

// The "Job Type" of an administrative job is a name in words, never the
// operation type's number: every operation type the reports and the
// job-history requests treat apart has one.
TEST(JobWords, OperationTypeNamesAreWords) {
    genReportBase rpt(7724, 1);
    char buf[4100];
    const struct {
        int opType;
        const char* name;
    } named[] = {{10, "Data Aging"},        {31, "Auxiliary Copy"},
                 {35, "Software Update"},   {62, "Storage Resource Report"},
                 {66, "Download Software"}, {89, "Bare-Metal Recovery"},
                 {103, "Content Indexing"}, {80, "Deduplication Database Reconstruction"}};
    for (const auto& n : named) EXPECT_EQ(std::string(rpt.getAdminTypeName(buf, sizeof buf, n.opType)), n.name);
    const int treated[] = {1,  8,  9,  10, 11, 13, 17, 20, 21,  25,  31,  32,  35,  36,  38,  39,  41,  42,  44,  46,
                           47, 53, 56, 61, 62, 63, 64, 66, 67,  68,  69,  70,  71,  72,  74,  75,  79,  80,  81,  85,
                           86, 89, 90, 91, 92, 93, 95, 99, 103, 104, 106, 107, 108, 111, 112, 113, 124, 125, 131, 141};
    for (int op : treated) {
        const std::string name = rpt.getAdminTypeName(buf, sizeof buf, op);
        EXPECT_FALSE(name.empty()) << op;
        // A name passes when at least one character is not a digit: "67" alone gives npos and
        // fails. The empty string gives npos too, and the check before it tells the two failures
        // apart.
        EXPECT_NE(name.find_first_not_of("0123456789"), std::string::npos) << op << ": " << name;
    }
    // A type the catalogue does not know still shows its number.
    EXPECT_EQ(std::string(rpt.getAdminTypeName(buf, sizeof buf, 4000)), "4000");
}

// The agent types of a schedule: the where-clause is built from integers
// only, byte for byte as the management database expects it.
TEST_F(DemoLookups, AgentTypeListWhereClauses) {
    genReportBase rpt(7713, 1);
    struct Case {
        std::vector<int> types, groups;
        const char* where;  // null: nothing is queried
        std::string names;
    };
    // An empty list is written as -1, which keeps the IN list valid SQL. A 0 anywhere in a list
    // drops that list's half of the clause: {3, 5} with {0, 2} keeps the types only, and {0, 3}
    // with no groups keeps the groups only. With a 0 in both, no query is made and the text is
    // "(-1)". The missing space before OR is part of the expected bytes.
    const Case cases[] = {
        {{3, 5},
         {},
         "type IN (3,5)OR type IN (SELECT appTypeId FROM APP_AppTypeGroupAssoc WHERE appgroupid IN(-1))",
         ""},
        {{22, 29},
         {},
         "type IN (22,29)OR type IN (SELECT appTypeId FROM APP_AppTypeGroupAssoc WHERE appgroupid IN(-1))",
         "Oracle Database,Linux File System"},
        {{}, {2}, "type IN (-1)OR type IN (SELECT appTypeId FROM APP_AppTypeGroupAssoc WHERE appgroupid IN(2))", ""},
        {{3, 5}, {0, 2}, "type IN (3,5)", ""},
        {{0, 3}, {}, "type IN (SELECT appTypeId FROM APP_AppTypeGroupAssoc WHERE appgroupid IN(-1))", ""},
        {{0}, {0}, nullptr, "(-1)"},
    };
    for (const Case& c : cases) {
        CNMessageBase task("TMMsg::TaskInfo");
        CNMessageBase* filter = task.object("agentTypeFilter");
        for (int t : c.types) filter->addObject("appTypeList")->setInt64("appTypeId", t);
        for (int g : c.groups) filter->addObject("idaGroupList")->setInt64("idaGroupId", g);
        // Made anew for each case, so the counts below cover one call only.
        LogCapture logs;
        std::string text = "before";
        rpt.getAppTypeList(&task, text);
        if (c.where) {
            // The brackets make this an exact match: "type IN (3,5)" is also the start of a longer
            // clause, and only the closing bracket tells them apart.
            EXPECT_EQ(logs.count(std::string("where clause -> [") + c.where + "]"), 1u) << logs.all();
            // An empty names entry means that the text is not checked here, not that it must be
            // empty.
            if (!c.names.empty()) {
                EXPECT_EQ(text, c.names);
            }
        } else {
            EXPECT_EQ(logs.count("where clause ->"), 0u) << logs.all();
            EXPECT_TRUE(logs.contains("Error fetching appType list")) << logs.all();
            EXPECT_EQ(text, c.names);
        }
    }
    // The names of the agent types given and of the types of the groups
    // given, joined by ","; none matched: empty, logged, no lookup error.
    const struct {
        std::vector<int> types, groups;
        const char* names;
    } named[] = {
        {{33, 29}, {}, "Linux File System,Windows File System"},
        {{}, {3}, "Oracle Database,SQL Server"},
        {{1}, {2}, "Protected Files,Exchange Mailbox"},
        {{4711}, {}, ""},
    };
    // The names do not follow the order of the request: 33 before 29 still gives "Linux File
    // System" first, which is the name of 29. Types and groups given together yield the names of
    // both.
    for (const auto& c : named) {
        CNMessageBase task("TMMsg::TaskInfo");
        CNMessageBase* filter = task.object("agentTypeFilter");
        for (int t : c.types) filter->addObject("appTypeList")->setInt64("appTypeId", t);
        for (int g : c.groups) filter->addObject("idaGroupList")->setInt64("idaGroupId", g);
        LogCapture logs;
        std::string text = "before";
        rpt.getAppTypeList(&task, text);
        EXPECT_EQ(text, c.names);
        // Checked in both directions: the message must appear when no name matched and must be
        // absent otherwise.
        EXPECT_EQ(logs.contains("No Data found in APP_iDAType tbl"), *c.names == '\0') << logs.all();
    }
    // A task without a filter names all agent types.
    CNMessageBase bare("TMMsg::TaskInfo");
    std::string text;
    rpt.getAppTypeList(&bare, text);
    EXPECT_EQ(text, "All");
    // The same rpt served all the cases above, so this also covers the case with 0 in both lists:
    // its logged fetch error does not mark the report.
    EXPECT_FALSE(rpt.hasLookupError());
}
