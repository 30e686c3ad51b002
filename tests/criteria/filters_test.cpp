// Option tests and where-clause builders: tables of cases.
#include "CriteriaTestSupport.h"

using crittest::Report;

// Checks the option test in two halves. The table gives a report without options and lets the flag
// word decide. The cases after it pass a flag word of 0, so a true answer there can come only from
// the report's options.
TEST(OptionTests, IsOptionSelected) {
    struct Case {
        uint64_t id;
        uint64_t flags;
        bool want;
    };
    // Some ids answer without regard to the flags: the first is true with no bit set, while the
    // last, which no rule knows, stays false with all 64 bits set. Neighbouring bits must not be
    // mixed up: 0x3D000350 answers to bit 38 and not to bit 37, and 0x3D000116 to bit 32 but not
    // to bit 31.
    const Case byFlags[] = {
        {0x3D0004B8, 0, true},
        {0x3D000115, 0x80000000ULL, true},
        {0x3D000115, 0, false},
        {0x3D000116, 0x100000000ULL, true},
        {0x3D000116, 0x80000000ULL, false},
        {0x3D00027E, 0x40000, true},
        {0x3D00027F, 0x4000, true},
        {0x3D000280, 0x10, true},
        {0x3D0003BD, 0x1000000, true},
        {0x3D000826, 1ULL << 54, true},
        {0x3D000350, 1ULL << 38, true},
        {0x3D000350, 1ULL << 37, false},
        {0x3D000420, 0, false},
        {0x3D000A94, 0, false},
        {0x12345678, ~0ULL, false},
    };
    Report r(7715, 1);
    for (const auto& c : byFlags)
        EXPECT_EQ(r->isOptionSelected(c.id, static_cast<int64_t>(c.flags)), c.want) << std::hex << c.id;

    // Option-based rules.
    Report g(7715, 1);
    // The table above expects false for this same id with flags 0, so the grouping value 18 alone
    // turns it on.
    g.sub("jobSelectionOptions")->setInt64("groupBy", 18);
    EXPECT_TRUE(g->isOptionSelected(0x3D000420, 0));
    Report o39(7715, 1);
    // This option sits at the top level of the options, not in a section, and it switches on two
    // ids at once.
    o39.options().setInt64("option39", 1);
    EXPECT_TRUE(o39->isOptionSelected(0x3D000420, 0));
    EXPECT_TRUE(o39->isOptionSelected(0x3D000C2B, 0));
    Report kinds(7715, 1);
    kinds.sub("jobSelectionOptions")->object("jobFilter")->object("jobKinds")->setInt64("kind4", 1);
    EXPECT_TRUE(kinds->isOptionSelected(0x3D0007CC, 0));
    Report cols(7715, 1);
    CNMessageBase* c = cols.sub("jobSelectionOptions")->object("columns");
    // The pointer stays tied to the report's options, so columns set later through it are seen by
    // the next call on the same report.
    c->setInt64("column34", 1);
    EXPECT_FALSE(cols->isOptionSelected(0x3D000C70, 0));
    c->setInt64("column43", 0);  // present, even as 0
    EXPECT_TRUE(cols->isOptionSelected(0x3D000C71, 0));
    EXPECT_FALSE(cols->isOptionSelected(0x3D000C70, 0));
    c->setInt64("column28", 1);
    EXPECT_TRUE(cols->isOptionSelected(0x3D000A91, 0));
}

// A true answer means the job is to be left out. With no flags that holds for the values 1 and 2
// but not for 100. Bit 0x2000000 leaves the answer for 2 as it was, while 0x4000000 lets 2
// through.
TEST(OptionTests, FilterRunningJobs) {
    Report r(7715, 1);
    EXPECT_FALSE(r->filterRunningJobs(0, 100));
    EXPECT_TRUE(r->filterRunningJobs(0, 2));
    EXPECT_TRUE(r->filterRunningJobs(0, 1));
    EXPECT_FALSE(r->filterRunningJobs(0x2000000, 4));
    EXPECT_TRUE(r->filterRunningJobs(0x2000000, 2));
    EXPECT_FALSE(r->filterRunningJobs(0x4000000, 2));
    // Does the same as the 0x4000000 bit, but from the options: the call that gave true for status
    // 2 above now gives false. The option is read at the time of the call, so a change between two
    // calls counts.
    r.sub("jobSelectionOptions")->object("jobFilter")->object("jobStates")->setInt64("allStates", 1);
    EXPECT_FALSE(r->filterRunningJobs(0, 2));
}

// The result says whether a clause was written. On false the string keeps its old text, but the
// three switches are set either way, so a caller may read them without looking at the result.
TEST(WhereBuilders, StatusWhere) {
    struct Case {
        uint64_t flags;
        bool result;
        const char* where;
        bool first, second, third;
    };
    // The values follow the builder's own order and are not sorted: 0x100 with 0x200 gives 1, 2,
    // 9; adding 0x1000000 puts 3 behind the 1, and 0x80000 appends 4. Bit 0x8000000 adds no value
    // to the list, yet it keeps the third switch true in the last row.
    const Case cases[] = {
        {0, false, "untouched", true, true, true},
        {0x8000000, false, "untouched", false, false, true},
        {0x100 | 0x200, true, "status in (1, 2, 9)", false, true, false},
        {0x2000000, false, "untouched", true, false, false},
        {0x100 | 0x1000000 | 0x200 | 0x80000, true, "status in (1, 3, 2, 9, 4)", false, true, false},
        {0x80000 | 0x8000000, true, "status in (4)", false, true, true},
    };
    Report r(7715, 1);
    for (const Case& c : cases) {
        std::string where = "untouched";
        // They start as false, so an expected true has to come from the call itself.
        bool first = false, second = false, third = false;
        EXPECT_EQ(r->needStatusWhere(static_cast<int64_t>(c.flags), where, &first, &second, &third), c.result)
            << std::hex << c.flags;
        EXPECT_EQ(where, c.where) << std::hex << c.flags;
        EXPECT_EQ(first, c.first) << std::hex << c.flags;
        EXPECT_EQ(second, c.second) << std::hex << c.flags;
        EXPECT_EQ(third, c.third) << std::hex << c.flags;
    }
    std::string where;
    bool first = false, second = false;
    // The third switch is optional: a null pointer is accepted and the call still answers.
    EXPECT_FALSE(r->needStatusWhere(0, where, &first, &second, nullptr));
}

// The two masks select rows of one table, and the last argument picks the column, appTypeId for
// true and appType for false. A row can stand for a group of types, which is how two bits give
// five ids in the first case.
TEST(WhereBuilders, AppTypeWhere) {
    Report r(7715, 1);
    // The old text must be gone afterwards: the builder replaces the string and does not append to
    // it.
    std::string where = "old";
    EXPECT_TRUE(r->needAppTypeWhere((1 << 3) | (1 << 6), 0, where, true));
    EXPECT_EQ(where, "appTypeId IN (1,4, 16, 70, 81)");
    EXPECT_TRUE(r->needAppTypeWhere(0, (1 << 5) | (1ULL << 37), where, false));
    EXPECT_EQ(where, "appType IN (78,120)");
    // No row carries bit 63 of either mask: no clause rather than "IN ()".
    EXPECT_FALSE(r->needAppTypeWhere(static_cast<int64_t>(1ULL << 63), 0, where, true));
    // Unlike the status and time builders, this one empties the string when it has no clause, so
    // text the caller held there is lost.
    EXPECT_EQ(where, "");
    EXPECT_FALSE(r->needAppTypeWhere(0, 0, where, true));
    // Every row of the table is reachable and names its own agent type.
    for (int i = 0; i < rptcrit::kAppTypeMaskRows - 1; ++i) {
        const auto& row = rptcrit::mapAppTypesForReports[i];
        const int64_t mask = static_cast<int64_t>(row.bit);
        // The row's mask field says which argument its bit belongs to, 1 for the first and 2 for
        // the second; the other argument is 0, so the row is tested alone.
        ASSERT_TRUE(r->needAppTypeWhere(row.mask == 1 ? mask : 0, row.mask == 2 ? mask : 0, where, true)) << i;
        if (row.groupCode == 0) {
            // Row i is matched with supportedAppTypes[i] by position alone. A row added to one
            // table needs an entry at the same place in the other, or the rows behind it name the
            // wrong type. Group rows give a longer list and are not compared here.
            EXPECT_EQ(where, "appTypeId IN (" + std::to_string(rptcrit::supportedAppTypes[i]) + ")") << i;
        }
    }
    // The last row has mask 0 and belongs to neither argument, which is why the loop stops one row
    // before it.
    EXPECT_EQ(rptcrit::mapAppTypesForReports[rptcrit::kAppTypeMaskRows - 1].mask, 0u);
    EXPECT_EQ(rptcrit::supportedAppTypes[90], 124);
    EXPECT_EQ(rptcrit::supportedAppTypes[99], 0);
}

// A bound of 0 means no limit on that side, and two zeros give no clause. The job clause takes
// just the upper bound: from 100 to 200 gives jobStartTime<=200, and a lower bound alone empties
// it. On false both strings keep their text.
TEST(WhereBuilders, TimeWhere) {
    struct Case {
        long type;
        int from, to;
        bool result;
        const char* where;
        const char* jobWhere;
    };
    // The report type decides the columns and also the lead-in: 7715 gets a bare condition, the
    // other types with a clause one that starts with AND. Type 7705 gets no clause even with both
    // bounds set.
    const Case cases[] = {
        {7715, 100, 0, true, "  servEndDate>=100 ", ""},
        {7720, 0, 200, true, " AND servStartTime<=200 ", " AND jobStartTime<=200 "},
        {7724, 100, 200, true, " AND (servEnd>=100 AND servEnd<=200 OR servStart<=200 AND servStart>=100) ",
         " AND jobStartTime<=200 "},
        {7732, 5, 0, true, " AND itemEndTime>=5 ", ""},
        {7715, 0, 0, false, "untouched", "job untouched"},
        {7705, 100, 200, false, "untouched", "job untouched"},
    };
    for (const Case& c : cases) {
        Report r(c.type, 1);
        std::string where = "untouched", jobWhere = "job untouched";
        EXPECT_EQ(r->needTimeWhere(c.from, c.to, where, &jobWhere), c.result) << c.type;
        EXPECT_EQ(where, c.where) << c.type;
        EXPECT_EQ(jobWhere, c.jobWhere) << c.type;
    }
}

// Clients and groups are joined with OR, so a client counts if it is named itself or belongs to a
// named group. The lead-in again depends on the type: AND, WHERE or nothing.
TEST(WhereBuilders, ClientWhere) {
    struct Case {
        long type;
        std::vector<uint64_t> clients, groups;
        bool result;
        const char* where;
    };
    // An id of 0 stands for all. Among the clients it drops the whole clause, so {0, 5} gives
    // none. Among the groups it drops just the group part, so client 3 still limits type 7738.
    const Case cases[] = {
        {7720, {5, 6}, {}, true, " AND ((srcClientId IN (5,6))) "},
        {7705,
         {},
         {3},
         true,
         " AND (  clientId IN (select clientId from APP_ClientGroupAssoc where clientGroupId IN (3))) "},
        {7731,
         {2},
         {1, 4},
         true,
         " WHERE ((Id IN (2) OR Id IN (select clientId from APP_ClientGroupAssoc where clientGroupId IN (1,4)))) "},
        {7738, {3}, {0}, true, " ((a.clientid IN (3))) "},
        {7715, {0, 5}, {}, false, "untouched"},
        {7715, {}, {}, false, "untouched"},
    };
    for (const Case& c : cases) {
        Report r(c.type, 1);
        std::string where = "untouched";
        EXPECT_EQ(r->needClientWhere(where, c.clients, c.groups), c.result) << c.type;
        EXPECT_EQ(where, c.where) << c.type;
    }
}

TEST(WhereBuilders, ClientWhereRunsOnTheDatabase) {
    // The group sub-select names a real table: it runs and finds the
    // members of client group 3 (4, 12, 13).
    Report r(7715, 1);
    std::string where;
    ASSERT_TRUE(r->needClientWhere(where, {}, {3}));
    // The clause begins with AND, so WHERE 1 has to stand before it. The inner select renames id
    // to clientId, the column name the clause uses for this report type.
    crittest::DemoDb::get().exec(
        "CREATE TABLE crit_probe AS SELECT clientId FROM (SELECT id AS clientId FROM APP_Client) WHERE 1 " + where +
        ";");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(crittest::DemoDb::get().path().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // The rows are folded into one string, so a missing or extra client shows up in a single
    // comparison.
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT group_concat(clientId) FROM (SELECT clientId FROM crit_probe ORDER BY clientId)",
                           -1, &st, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "4,12,13");
    // The text pointer compared above is valid until the statement is finalized, so the comparison
    // comes first. The statement must be finalized before the close, because sqlite3_close refuses
    // while one is open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(SelectionTests, SchedClientAppTypeAndIdLists) {
    Report r(7710, 1);
    // True means the schedule is dropped. An empty selection therefore drops it, while a 0 in the
    // list keeps every client.
    EXPECT_TRUE(r->filterSchedClient({}, 3, 0));
    EXPECT_FALSE(r->filterSchedClient({0}, 3, 0));
    EXPECT_FALSE(r->filterSchedClient({3, 4}, 3, 0));
    EXPECT_TRUE(r->filterSchedClient({3, 4}, 5, 0));
    // A schedule on a client group: kept when a selected client is a member.
    EXPECT_FALSE(r->filterSchedClient({12}, 0, 3));
    // Client 12 is a member of group 3 but not of group 2, so here the schedule is dropped.
    EXPECT_TRUE(r->filterSchedClient({12}, 0, 2));

    // An empty list means the opposite of what it means for schedules: no agent type was chosen,
    // so nothing is dropped. A 0 anywhere in the list has the same effect, even next to 22.
    EXPECT_FALSE(genReportBase::filterAppType({}, 33));
    EXPECT_FALSE(genReportBase::filterAppType({0, 22}, 33));
    EXPECT_FALSE(genReportBase::filterAppType({22, 33}, 33));
    EXPECT_TRUE(genReportBase::filterAppType({22}, 33));

    EXPECT_TRUE(genReportBase::isIdInTheList(std::vector<uint64_t>{1, 2, 3}, 3));
    EXPECT_FALSE(genReportBase::isIdInTheList(std::list<uint64_t>{1, 2}, 3));
}
