// The job-history record families: their constants, the key where-clause
// of JMBkpStats, the bounded row copy, rows with texts the database never
// filled, and the class-wide schema under concurrent construction.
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

namespace {

struct FamilyCase {
    const char* cls;
    int kind;
    const char* tag;  // revision of a table, version tag of a procedure
    int columns;
    int heapTexts;
    const char* firstColumns;  // start of the column list
    const char* structDef;     // as the schema keeps it (x turned into b)
    const char* primaryWhere;
    int primaryData;
    int serial;
    YVDBForeignKeyMap foreignKeys;
    int inputs;
};

const YVDBForeignKeyMap kJobStatsKey = {{"JMJobStats", {{"jobId", "jobId"}, {"hiveCellId", "hiveCellId"}}}};

const FamilyCase kFamilies[] = {
    {"JMBkpStats", 1, "1.76.48.16.4.1", 67, 0, "jobId, hiveCellId, appId, appType, numAttempts",
     "i|i|i|i|i|i|i|i|i|i|i|i|b|b|i|i|i|s257|i|i|i|i|i|i|s511|i|i|b|b|b|b|i|b|i|i|i|s25|i|i|b|b|b|i|i|b|i|b|i|i|"
     "b|i|i|b|i|i|i|i|i|i|i|i|i|i|b|b|b|i|",
     "jobId = ?AND hiveCellId = ?", 2, -1, kJobStatsKey, 0},
    {"RptAdminHistoryInfo", 2, "00010150003200340000", 70, 18, "o_rowType, o_total, o_completed, o_cwe",
     "i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|s256|i|s511|b|i|u1021|i|u1021|i|i|i|i|b|b|b|i|u1021|i|i|b|b|b|b|b|b|u1021|b|b|"
     "i|i|i|i|i|i|s256|s256|s|s|s|s|s|s|s|s|s|s|s|s|s|s|s|s|s|i|s|",
     "", 0, -1, {}, 1},
    {"KRJobVolumeHistory", 1, "1.11.56.2", 23, 0, "id, JobId, hiveCellId, SrcVolId, SrcClientId, SrcClientName",
     "i|i|i|i|i|s256|b|i|s1025|i|i|s256|b|i|s1025|i|i|b|i|i|i|i|b|", "id = ?", 1, 0,
     {{"JMJobStats", {{"JobId", "jobId"}, {"hiveCellId", "hiveCellId"}}}}, 0},
    {"JMMorvaneUpdateStatus", 1, "1.16.14.7", 13, 2,
     "jobId, hiveCellId, clientId, clientName, status, category, ostype, discoverPhaseStatus, foreignHiveCellName, "
     "clientRegistry, installedUpdates, statusMessage, transferStatus",
     "i|i|i|s511|i|i|i|i|s513|s|s|s257|i|", "", 0, -1, kJobStatsKey, 0},
    {"RptGetJobCompletionRate", 2, "00010004028800040000", 4, 0, "o_id1, o_id2, o_jobCount, o_throughputGB",
     "i|i|i|b|", "", 0, -1, {}, 8},
    {"RptBkpHistoryInfo", 2, "00010258000200730000", 97, 15, "o_type, o_total, o_success, o_partSuc, o_active",
     "i|i|i|i|i|i|i|i|i|i|s511|i|s256|i|s511|i|s511|i|s511|i|i|s2049|i|i|i|i|i|i|s256|b|b|i|i|i|i|i|i|b|b|i|b|s511|"
     "i|u1021|i|u1021|b|i|i|s511|i|i|i|i|i|i|b|b|b|i|i|i|b|i|i|i|i|b|s511|b|i|b|i|b|s256|s256|s511|s|s|s|s|s|s|s|s|"
     "s|s|s|s|s|s|s|s511|i|i|i|s511|",
     "", 0, -1, {}, 1},
    {"RptRstHistoryInfo", 2, "00010089003600100000", 45, 9, "o_type, o_total, o_success, o_active, o_partSuc",
     "i|i|i|i|i|i|i|i|s511|i|s511|i|s256|i|s511|i|s511|i|i|i|i|i|i|s256|b|b|b|b|b|i|s511|i|s256|s2049|s1025|s256|s|"
     "s|s|s|s|s|s|s|s|",
     "", 0, -1, {}, 1},
    {"RptGetSubClientContent", 2, "00010042000200070000", 14, 1, "o_content, o_ContentType, o_returnOrder",
     "s|i|i|i|i|b|s129|s2049|s2049|s2049|s2049|s2049|s2049|i|", "", 0, -1, {}, 3},
};

// The record of a family, constructed on no transaction.
std::unique_ptr<YVDBRecord> makeRecord(const std::string& cls) {
    if (cls == "JMBkpStats") return std::make_unique<JMBkpStats>(nullptr);
    if (cls == "RptAdminHistoryInfo") return std::make_unique<RptAdminHistoryInfo>(nullptr);
    if (cls == "KRJobVolumeHistory") return std::make_unique<KRJobVolumeHistory>(nullptr);
    if (cls == "JMMorvaneUpdateStatus") return std::make_unique<JMMorvaneUpdateStatus>(nullptr);
    if (cls == "RptGetJobCompletionRate") return std::make_unique<RptGetJobCompletionRate>(nullptr);
    if (cls == "RptBkpHistoryInfo") return std::make_unique<RptBkpHistoryInfo>(nullptr);
    if (cls == "RptRstHistoryInfo") return std::make_unique<RptRstHistoryInfo>(nullptr);
    return std::make_unique<RptGetSubClientContent>(nullptr);
}

}  // namespace

TEST(JobHistoryFamilies, ConstantsOfEachFamily) {
    TempInstallation inst("rpt-db");
    for (const FamilyCase& c : kFamilies) {
        SCOPED_TRACE(c.cls);
        const YVDBFamilyDesc* d = yvdbfamilies::find(c.cls);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName, c.cls);
        EXPECT_EQ(d->columnCount, c.columns);
        EXPECT_EQ(d->inputs.size(), static_cast<size_t>(c.inputs));
        int heap = 0;
        for (int i = 0; i < d->columnCount; ++i)
            heap += (d->columns[i].letter == 's' || d->columns[i].letter == 'u') && d->columns[i].size == 0;
        EXPECT_EQ(heap, c.heapTexts);

        std::unique_ptr<YVDBRecord> rec = makeRecord(c.cls);
        EXPECT_STREQ(rec->getTableName(), c.cls);
        EXPECT_EQ(rec->getKind(), c.kind);
        EXPECT_EQ(rec->getLabel(), std::string(c.kind == 1 ? "Table " : "Procedure ") + c.cls);
        if (c.kind == 1) {
            EXPECT_EQ(rec->getRevision(), c.tag);
        } else {
            EXPECT_STREQ(rec->getVersionTag(), c.tag);
        }
        EXPECT_EQ(rec->getColumnList().rfind(c.firstColumns, 0), 0u) << rec->getColumnList();
        ASSERT_NE(rec->getSchema(), nullptr);
        YVDBRowBase& schema = *rec->getSchema();
        EXPECT_EQ(schema.getTableName(), c.cls);
        EXPECT_EQ(schema.getHeaderType(), c.kind);
        EXPECT_EQ(schema.getStructDef(), c.structDef);
        EXPECT_EQ(schema.getPrimaryWhere(), c.primaryWhere);
        EXPECT_EQ(schema.getPrimaryData().size(), static_cast<size_t>(c.primaryData));
        EXPECT_EQ(schema.getSerialColNum(), c.serial);
        EXPECT_EQ(static_cast<YVDBFamilySchema&>(schema).getForeignKeyMap(), c.foreignKeys);
    }
    // The job statistics: 27 characters, no blank before AND; its primary
    // data are the columns jobId and hiveCellId; order and no serial field.
    JMBkpStats stats(nullptr);
    EXPECT_EQ(stats.getSchema()->getPrimaryWhere().size(), 27u);
    auto primary = stats.getSchema()->getPrimaryData();
    ASSERT_EQ(primary.size(), 2u);
    EXPECT_EQ(primary[0], stats.getSchema()->getColumn("jobId"));
    EXPECT_EQ(primary[1], stats.getSchema()->getColumn("hiveCellId"));
    EXPECT_EQ(stats.getOrderBy(), "jobId, hiveCellId");
    EXPECT_EQ(stats.getSerialField(), nullptr);
    KRJobVolumeHistory volumes(nullptr);
    EXPECT_EQ(volumes.getSerialField(), static_cast<void*>(&volumes.getDataPtr()->id));
    EXPECT_EQ(volumes.getSchema()->getPrimaryData().at(0), volumes.getSchema()->getColumn("id"));
}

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
    std::memset(source.username, 'u', sizeof source.username - 1);  // 510 characters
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
