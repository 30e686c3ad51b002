// The job-history record families beyond their constants (those are in
// family_test.cpp): the key where-clause of JMBkpStats, the bounded row copy,
// rows with texts the database never filled, the class-wide schema under
// concurrent construction and the procedures' arguments on the old layer.
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "Db/Proc/RptAdminHistoryInfo.h"
#include "Db/Proc/RptBkpHistoryInfo.h"
#include "Db/Proc/RptGetJobCompletionRate.h"
#include "Db/Proc/RptGetSubClientContent.h"
#include "Db/Proc/RptRstHistoryInfo.h"
#include "Db/Tbl/JMBkpStats.h"
#include "Db/Tbl/JMMorvaneUpdateStatus.h"
#include "Db/Tbl/KRJobVolumeHistory.h"
#include "DbTestSupport.h"

TEST(JobHistoryFamilies, PrimaryWhereComesFromTheKeyFieldsOfTheRow) {
    TempInstallation inst("rpt-db");
    JMBkpStats rec(nullptr);
    rec.getDataPtr()->jobId = 4711;
    rec.getDataPtr()->hiveCellId = 2;
    ASSERT_EQ(rec.setPrimaryWhere(), 0);
    EXPECT_EQ(rec.getWhere(), "jobId=4711 AND hiveCellId=2");
    // The most negative numbers still fit the 50 bytes the clause may take.
    rec.getDataPtr()->jobId = INT32_MIN;
    rec.getDataPtr()->hiveCellId = INT32_MIN;
    ASSERT_EQ(rec.setPrimaryWhere(), 0);
    EXPECT_EQ(rec.getWhere(), "jobId=-2147483648 AND hiveCellId=-2147483648");
    EXPECT_LE(rec.getWhere().size(), 50u);
    // A family without a key refuses.
    JMMorvaneUpdateStatus noKey(nullptr);
    EXPECT_EQ(noKey.setPrimaryWhere(), DB_ERR_INPUT);
}

TEST(JobHistoryFamilies, RowCopyIsBoundedAndOwnsItsTexts) {
    JMBkpStats_t source;
    std::memset(source.username, 'u', sizeof source.username - 1);        // 510 characters
    std::memset(source.failureReason, 'f', sizeof source.failureReason);  // no terminator at all
    source.jobId = 7;
    source.servStartDate = 1700000000;
    JMBkpStats_t target;
    std::memset(target.username, 'x', sizeof target.username);
    target = source;
    EXPECT_EQ(std::strlen(target.username), 510u);
    EXPECT_EQ(std::memcmp(target.username, source.username, 511), 0);
    EXPECT_EQ(std::strlen(target.failureReason), 256u);  // cut to its width less one
    EXPECT_EQ(target.jobId, 7);
    EXPECT_EQ(target.servStartDate, 1700000000);

    // Owned texts: a copy has its own; null stays null.
    RptGetSubClientContent_t content;
    content.o_content = new char[6]{'/', 'd', 'a', 't', 'a', '\0'};
    RptGetSubClientContent_t copy;
    copy = content;
    ASSERT_NE(copy.o_content, content.o_content);
    EXPECT_STREQ(copy.o_content, "/data");
    RptGetSubClientContent_t empty;
    copy = empty;
    EXPECT_EQ(copy.o_content, nullptr);
}

TEST(JobHistoryFamilies, RowsWithUnfilledHeapTextsAreDestroyedWithoutFreeing) {
    // Rows as the database layer leaves them when every heap text was
    // null: destruction frees nothing (AddressSanitizer builds see a double
    // or bad free), and freeing leaves every heap field null.
    {
        RptAdminHistoryInfo_t admin;
        RptBkpHistoryInfo_t backup;
        RptRstHistoryInfo_t restore;
        JMMorvaneUpdateStatus_t update;
        EXPECT_EQ(admin.o_failureReason, nullptr);
        EXPECT_EQ(admin.o_monitorPolicy, nullptr);
        EXPECT_EQ(backup.o_topNXml, nullptr);
        EXPECT_EQ(restore.o_destClientGrp, nullptr);
        EXPECT_EQ(update.clientRegistry, nullptr);
    }
    RptAdminHistoryInfo_t row;
    row.o_jobInfo = new char[3]{'a', 'b', '\0'};
    yvdbrow::freeTexts(&row, RptAdminHistoryInfo_t::columns(), RptAdminHistoryInfo_t::kColumns);
    EXPECT_EQ(row.o_jobInfo, nullptr);
    EXPECT_EQ(row.o_failureReason, nullptr);
}

TEST(JobHistoryFamilies, ClassWideSchemaIsFilledOnceUnderConcurrentConstruction) {
    for (const char* cls : {"RptBkpHistoryInfo", "JMBkpStats"}) {
        SCOPED_TRACE(cls);
        const YVDBFamilyDesc* d = yvdbfamilies::find(cls);
        ASSERT_NE(d, nullptr);
        YVDBSchemaStatics statics;
        std::vector<std::thread> threads;
        std::vector<size_t> own(16);
        for (int i = 0; i < 16; ++i)
            threads.emplace_back([&, i] {
                YVDBFamilySchema schema(*d, statics);
                own[i] = schema.columnCount();
            });
        for (auto& t : threads) t.join();
        EXPECT_TRUE(statics.s_isInitialized.load());
        EXPECT_EQ(statics.m_staticColumnVec.size(), static_cast<size_t>(d->columnCount));
        EXPECT_EQ(statics.m_name, cls);
        for (size_t n : own) EXPECT_EQ(n, static_cast<size_t>(d->columnCount));
    }
}

TEST(JobHistoryFamilies, ProcedureArgumentsOnTheOldLayer) {
    // The call as the management database gets it on the old layer: EXEC
    // name, then this argument text; the values buffer each asks for.
    TempInstallation inst("rpt-db");
    struct Restore {
        ~Restore() { DBtable::b_newDBBase = true; }
    } restore;
    DBtable::b_newDBBase = false;
    struct Case {
        const char* what;
        std::function<int(YVDBRecord&)> set;
        std::function<std::unique_ptr<YVDBRecord>()> make;
        const char* text;
        size_t reserved;
    };
    const Case cases[] = {
        {"backup history", [](YVDBRecord& r) { return static_cast<RptBkpHistoryInfo&>(r).setValues(1234); },
         [] { return std::make_unique<RptBkpHistoryInfo>(nullptr); }, "1234", 14},
        {"restore history", [](YVDBRecord& r) { return static_cast<RptRstHistoryInfo&>(r).setValues(INT32_MIN); },
         [] { return std::make_unique<RptRstHistoryInfo>(nullptr); }, "-2147483648", 14},
        {"administrative history", [](YVDBRecord& r) { return static_cast<RptAdminHistoryInfo&>(r).setValues(1234); },
         [] { return std::make_unique<RptAdminHistoryInfo>(nullptr); }, "1234", 14},
        {"completion rate",
         [](YVDBRecord& r) { return static_cast<RptGetJobCompletionRate&>(r).setValues(16, 0, 0, 0, 7, 0, 0, 0); },
         [] { return std::make_unique<RptGetJobCompletionRate>(nullptr); }, "16,0,0,0,7,0,0,0", 119},
        {"subclient content",
         [](YVDBRecord& r) { return static_cast<RptGetSubClientContent&>(r).setValues(33, 3, 1700000000); },
         [] { return std::make_unique<RptGetSubClientContent>(nullptr); }, "33,3,1700000000", 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<YVDBRecord> rec = c.make();
        EXPECT_EQ(rec->getSchema(), nullptr);
        ASSERT_EQ(c.set(*rec), 0);
        EXPECT_EQ(rec->getArgumentText(), c.text);
        EXPECT_EQ(rec->lastReservedSize(), c.reserved);
    }
}
