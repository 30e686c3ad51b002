// The media, tape-copy and storage-validation record families and the
// media manager's transfer rows.
#include <gtest/gtest.h>

#include <memory>

#include "DBtable.h"
#include "Db/Tbl/MMMedia.h"
#include "Db/Tbl/MMStorageValidationHistory.h"
#include "Db/Tbl/MMTapetoTapeCopyInfo.h"
#include "DemoInstallation.h"
#include "MMMiscDB.h"
#include "SqliteExec.h"
#include "TempInstallation.h"

namespace {

// Reads rows through three record classes and the media manager and compares them with known
// values. Each test gets its own installation holding a copy of the shared demo's management
// database, so the rows that a test writes never reach the demo. Record reads follow one path: a
// where clause with placeholders, the bound values, then getOneRow into the record's own row
// buffer. The media manager fills a structure handed in by the caller and chains its look-ups from
// job to transfer to stream to files.
class AdminReqRecords : public ::testing::Test {
protected:
    // The shared demo first, so that each test's own installation is the
    // later one and keeps the focus.
    static void SetUpTestSuite() { sharedDemoInstallation("rpt-adminreq"); }
    void SetUp() override { installDatabaseCopy(m_inst, sharedDemoInstallation("rpt-adminreq").path(kManagementDb)); }
    // This runs before m_inst is destroyed, since fixture members outlive TearDown. The thread's
    // connection is therefore dropped while its database still exists, and the next test does not
    // carry on with it.
    void TearDown() override { dbconfig::resetThreadConnection(); }
    std::string db() const { return m_inst.path(kManagementDb); }

    TempInstallation m_inst{"rpt-adminreq-records"};
};

TEST_F(AdminReqRecords, FamilyConstants) {
    // The records are held through their base class, so a single loop can check three unrelated
    // families.
    struct Case {
        const char* cls;
        std::unique_ptr<YVDBRecord> rec;
        const char* revision;
        const char* order;
        const char* primaryWhere;
        // The two families with a one-column key expect 0, while the one keyed by JobId and
        // HiveCellId together expects -1.
        int serial;
        // Maps a parent table to column pairs, own column first and the parent's second. The two
        // can differ: LastWriteLibraryId in MMMedia points to LibraryId in MMLibrary.
        YVDBForeignKeyMap foreignKeys;
    };
    Case cases[] = {
        {"MMMedia",
         std::make_unique<MMMedia>(nullptr),
         "1.51.210.7",
         "MediaId",
         "MediaId = ?",
         0,
         {{"MMMediaType", {{"MediaTypeId", "MediaTypeId"}}},
          {"MMLibrary", {{"LastWriteLibraryId", "LibraryId"}}},
          {"MMSpareGroup", {{"origSpareGroupId", "SpareGroupId"}}},
          {"MMExportLocation", {{"ExportLocationId", "ExportLocationId"}}},
          {"MMContainer", {{"ContainerId", "ContainerId"}}}}},
        {"MMTapetoTapeCopyInfo",
         std::make_unique<MMTapetoTapeCopyInfo>(nullptr),
         "1.1.2.2",
         "TapeCopyId",
         "TapeCopyId = ?",
         0,
         {}},
        {"MMStorageValidationHistory",
         std::make_unique<MMStorageValidationHistory>(nullptr),
         "1.1.2.5",
         "JobId, HiveCellId",
         "JobId = ? AND HiveCellId = ?",
         -1,
         {{"JMJobStats", {{"JobId", "jobId"}, {"HiveCellId", "hiveCellId"}}}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.cls);
        EXPECT_STREQ(c.rec->getTableName(), c.cls);
        EXPECT_EQ(c.rec->getLabel(), std::string("Table ") + c.cls);
        EXPECT_EQ(c.rec->getRevision(), c.revision);
        EXPECT_EQ(c.rec->getOrderBy(), c.order);
        // An assertion rather than an expectation, because the pointer is dereferenced on the next
        // line.
        ASSERT_NE(c.rec->getSchema(), nullptr);
        YVDBRowBase& schema = *c.rec->getSchema();
        EXPECT_EQ(schema.getHeaderType(), 1);
        EXPECT_EQ(schema.getSerialColNum(), c.serial);
        // The cast has no run-time check, so a family added to the table must have a schema that
        // really is a YVDBFamilySchema.
        EXPECT_EQ(static_cast<YVDBFamilySchema&>(schema).getForeignKeyMap(), c.foreignKeys);
        const std::string where = schema.getPrimaryWhere();
        // Spaces are removed from both sides, so only the wording of the clause counts: "JobId = ?
        // AND HiveCellId = ?" is compared as "JobId=?ANDHiveCellId=?". A failure prints the clause
        // with its spacing intact.
        std::string squeezed;
        for (char ch : where)
            if (ch != ' ') squeezed += ch;
        std::string expected;
        for (const char* p = c.primaryWhere; *p; ++p)
            if (*p != ' ') expected += *p;
        EXPECT_EQ(squeezed, expected) << where;
    }
}

TEST_F(AdminReqRecords, RowsReadBack) {
    // The two media differ in bar code and description, one of them null, so a value left over
    // from the first read would show in the second. The names of 512 and 8192 characters are there
    // to expose truncation.
    execSqlite(db(),
               "INSERT INTO MMMedia (MediaId, UniqueId, BarCode, Descript) VALUES (3601, 'U1', 'FIRST01', NULL), "
               "(3602, 'U2', 'SECOND02', 'Spare tape');"
               "UPDATE MMStorageValidationHistory SET LibraryName = " +
                   sqlText(std::string(512, 'L')) + ", DriveName = " + sqlText(std::string(8192, 'D')) +
                   " WHERE JobId = 3500011;");
    {
        SCOPED_TRACE("a medium, clauses reset, another medium");
        MMMedia media(nullptr);
        media.setWhere("MediaId = ?");
        media.setWhereValues({DBBindValue::ofInt(3601)});
        ASSERT_EQ(media.getOneRow(media.getDataPtr(), false), 0);
        EXPECT_STREQ(media.getDataPtr()->BarCode, "FIRST01");
        // The database layer reads a null text as an empty one.
        ASSERT_NE(media.getDataPtr()->Descript, nullptr);
        EXPECT_STREQ(media.getDataPtr()->Descript, "");
        // The same object is used for both reads, so the old clause and its bound value are
        // cleared before new ones are set.
        media.resetClauses();
        media.setWhere("MediaId = ?");
        media.setWhereValues({DBBindValue::ofInt(3602)});
        ASSERT_EQ(media.getOneRow(media.getDataPtr(), false), 0);
        EXPECT_STREQ(media.getDataPtr()->BarCode, "SECOND02");
        ASSERT_NE(media.getDataPtr()->Descript, nullptr);
        EXPECT_STREQ(media.getDataPtr()->Descript, "Spare tape");
    }
    {
        SCOPED_TRACE("tape copy: amounts are floats; a job without a row");
        MMTapetoTapeCopyInfo copy(nullptr);
        copy.setWhere("JobId = ?");
        copy.setWhereValues({DBBindValue::ofInt(3500012)});
        ASSERT_EQ(copy.getOneRow(copy.getDataPtr(), false), 0);
        // Both amounts have a fraction, so a read that went through an integer would give 10 and 5
        // and fail.
        EXPECT_FLOAT_EQ(copy.getDataPtr()->DataToCopyMB, 10.75f);
        EXPECT_FLOAT_EQ(copy.getDataPtr()->DataCopiedMB, 5.5f);
        MMTapetoTapeCopyInfo none(nullptr);
        none.setWhere("JobId = ?");
        none.setWhereValues({DBBindValue::ofInt(1)});
        EXPECT_EQ(none.getOneRow(none.getDataPtr(), false), DB_NO_DATA);
        // With no row found, the number reads as 0 and the text as an empty string, not as a null
        // pointer.
        EXPECT_EQ(none.getDataPtr()->SourceMediaId, 0);
        EXPECT_STREQ(none.getDataPtr()->ReadDriveAccessPath, "");
    }
    {
        SCOPED_TRACE("validation: the longest library and drive names");
        MMStorageValidationHistory v(nullptr);
        v.setWhere("JobId = ? AND HiveCellId = ?");
        // Values are bound in the order of the placeholders: the job id first, then the cell.
        v.setWhereValues({DBBindValue::ofInt(3500011), DBBindValue::ofInt(2)});
        ASSERT_EQ(v.getOneRow(v.getDataPtr(), false), 0);
        EXPECT_EQ(std::string(v.getDataPtr()->LibraryName), std::string(512, 'L'));
        EXPECT_EQ(std::string(v.getDataPtr()->DriveName), std::string(8192, 'D'));
        EXPECT_EQ(v.getDataPtr()->DataSizeInMB, 4096);
    }
}

TEST_F(AdminReqRecords, TransferLookups) {
    MMDebug log;
    MMMiscDB mm(log);
    MMDataTransferRequest_t request;
    // The number found by each look-up is the key of the next: job 3500008 gives transfer 81,
    // whose stream 810 then gives the files.
    ASSERT_EQ(mm.getTransferRequestInfoByJobId(3500008, request), 0);
    EXPECT_EQ(request.transferId, 81);
    MMDataTransferStreams_t stream;
    ASSERT_EQ(mm.getTransferStreamInfoByTransferId(81, stream), 0);
    EXPECT_EQ(stream.streamId, 810);
    EXPECT_EQ(stream.firstClientId, 3);
    EXPECT_EQ(stream.secondClientId, 4);
    EXPECT_EQ(stream.firstSizeMB, 3000);
    EXPECT_EQ(stream.rate, 20);
    ASSERT_NE(stream.text, nullptr);
    EXPECT_STREQ(stream.text, "Running");
    // A second read replaces the heap text (the destructor frees the last).
    ASSERT_EQ(mm.getTransferStreamInfoByTransferId(71, stream), 0);
    // Transfer 71 has no text, and here that is a null pointer, unlike the empty string that the
    // record classes give. The earlier "Running" must not survive in the reused structure.
    EXPECT_EQ(stream.text, nullptr);
    MMDataTransferStreamToFiles_t files;
    ASSERT_EQ(mm.getFilesInfoForStreamId(810, files), 0);
    EXPECT_STREQ(files.secondText, "/data/archive");
    EXPECT_STREQ(files.thirdText, "/cloud/archive");
    // The structure still holds the first look-up's result, which is what lets the next line show
    // that a miss writes nothing into it.
    EXPECT_EQ(mm.getTransferRequestInfoByJobId(1, request), DB_NO_DATA);
    EXPECT_EQ(request.transferId, 81);  // left as it was
}

}  // namespace
