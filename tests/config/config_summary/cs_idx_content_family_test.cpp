// The record family of the index-cache content cursor: its constants, the
// batch with its one text hole, and what the SQLite body answers for a
// document of index folders over a small fixture of jobs, index files,
// drive pools and index caches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "Db/Cursor/rptGetIdxCacheContent.h"
#include "Golden.h"
#include "YVDBRowBase.h"
#include "YVMMDBbase.h"

namespace {

YVDBFamilySchema* schemaOf(YVDBRecord& rec) { return dynamic_cast<YVDBFamilySchema*>(rec.getSchema()); }

}  // namespace

TEST(ConfigSummaryIdxContentFamily, Constants) {
    cstest::installation();
    RptGetIdxCacheContent rec(nullptr);
    EXPECT_STREQ(rec.getTableName(), "rptGetIdxCacheContent");
    EXPECT_EQ(rec.getLabel(), "Cursor RptGetIdxCacheContent");
    EXPECT_EQ(rec.getKind(), 3);
    EXPECT_STREQ(rec.getVersionTag(), "");
    EXPECT_EQ(rec.getColumnList(),
              "jobID, clientID, clientName, appTypeID, appTypeName, instanceID, instanceName, backupSetID, "
              "backupSetName, subClientID, subClientName, fullCycleNum, cTime, backupLevel, numOfJobs, type, "
              "scStatus, mediaAgentID, mediaAgentName, idxCachePath");
    YVDBFamilySchema* schema = schemaOf(rec);
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->getTableName(), "RptGetIdxCacheContent");
    EXPECT_EQ(schema->getHeaderType(), 3);
    EXPECT_EQ(schema->getStructDef(), "i|i|s256|i|s256|i|s256|i|s256|i|s256|i|i|i|i|i|i|i|s256|s256|");
    EXPECT_TRUE(schema->getForeignKeyMap().empty());
    EXPECT_EQ(schema->getPrimaryWhere(), "");
    EXPECT_EQ(schema->getSerialColNum(), -1);

    // A new row holds zeros and empty texts.
    RptGetIdxCacheContent_t row;
    EXPECT_EQ(row.jobID, 0);
    EXPECT_EQ(row.type, 0);
    EXPECT_STREQ(row.clientName, "");
    EXPECT_STREQ(row.idxCachePath, "");
    EXPECT_EQ(sizeof row.mediaAgentName, 256u);
}

// The batch as stated with its one text hole; the database receives the
// hole as a bound variable, never the document's text.
TEST(ConfigSummaryIdxContentFamily, BatchTextAndItsBoundDocument) {
    cstest::installation();
    const std::string text = RptGetIdxCacheContent_BATCH;
    expectGoldenFile("config_summary", "batch_rptGetIdxCacheContent.sql", text);
    EXPECT_EQ(text.find('%'), text.find("SET @XMLDocument = '%s' \n") + 20);
    EXPECT_EQ(text.find('%', text.find('%') + 1), std::string::npos);
    const size_t release = text.find("EXEC sp_xml_removedocument @idoc \n");
    ASSERT_NE(release, std::string::npos);
    EXPECT_LT(release, text.find("SELECT * FROM #IdxCacheOutputTbl"));

    const std::string doc = "<TMMsg_IdxCacheContentInput><maList maID=\"8\"/></TMMsg_IdxCacheContentInput>";
    RptGetIdxCacheContent rec(nullptr);
    ASSERT_EQ(rec.setValues(doc.c_str()), 0);
    const std::string sent = rec.getArgumentText();
    EXPECT_NE(sent.find("SET @XMLDocument = @p1 \n"), std::string::npos);
    EXPECT_EQ(sent.find("TMMsg_IdxCacheContentInput><"), std::string::npos);
    EXPECT_EQ(rec.lastReservedSize(), 2 * (text.size() + doc.size()));
}
