// The record family of the index-cache content cursor: its constants, the
// batch with its one text hole, and what the SQLite body answers for a
// document of index folders over a small fixture of jobs, index files,
// drive pools and index caches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CsTestSupport.h"
#include "Db/Cursor/rptGetIdxCacheContent.h"
#include "Db/Tbl/MMHost.h"
#include "Golden.h"
#include "SqliteExec.h"
#include "YVDBRowBase.h"
#include "YVMMDBbase.h"

namespace {

YVDBFamilySchema* schemaOf(YVDBRecord& rec) { return dynamic_cast<YVDBFamilySchema*>(rec.getSchema()); }

// A document of the cursor's input: `body` inside the root element.
std::string inputDoc(const std::string& body) {
    return "<TMMsg_IdxCacheContentInput>" + body + "</TMMsg_IdxCacheContentInput>";
}

// One media agent's folders: {subclient folder, {time stamps}}.
std::string maList(int ma, const std::vector<std::pair<int, std::vector<long long>>>& folders) {
    std::string out = "<maList maID=\"" + std::to_string(ma) + "\">";
    for (const auto& f : folders) {
        out += "<appList appID=\"" + std::to_string(f.first) + "\">";
        for (long long t : f.second) out += "<timeStampList val=\"" + std::to_string(t) + "\"/>";
        out += "</appList>";
    }
    return out + "</maList>";
}

struct CursorAnswer {
    int rc = -1;  // forEachRow's result
    std::vector<std::string> rows;
};

// The cursor's rows for `doc`, each as `format` writes it.
CursorAnswer runCursor(const std::string& doc,
                       const std::function<std::string(const RptGetIdxCacheContent_t&)>& format) {
    RptGetIdxCacheContent rec(nullptr);
    CursorAnswer a;
    EXPECT_EQ(rec.setValues(doc.c_str()), 0);
    a.rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { a.rows.push_back(format(*rec.getDataPtr())); });
    return a;
}

// "type ma/client/subclient/cycle/job status n": the keys of a row.
std::string keys(const RptGetIdxCacheContent_t& r) {
    return std::to_string(r.type) + " " + std::to_string(r.mediaAgentID) + "/" + std::to_string(r.clientID) + "/" +
           std::to_string(r.subClientID) + "/" + std::to_string(r.fullCycleNum) + "/" + std::to_string(r.jobID) +
           " s" + std::to_string(r.scStatus) + " n" + std::to_string(r.numOfJobs);
}

// The demo's index folders (demo/seed/211_config_summary_idxcontent.sql):
// the index files of subclient 3's jobs 3000306, 3000304 and 3000302, a time
// without one, those of 3000404 (subclient 4), 3001202 (subclient 12) and
// 3000101 (subclient 1).
const long long kT1 = 1796607540, kT2 = 1796780340, kT3 = 1796953140, kNoFile = 1796550600;
const long long kT4 = 1796780520, kT5 = 1796954760, kT6 = 1797039180;

// Removes what a test added to the shared demo database, however it ends.
struct SqlUndo {
    std::string sql;
    ~SqlUndo() { execSqlite(cstest::databasePath(), sql); }
};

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

// The selection of the SQLite body over the demo's jobs, index files and
// drive pools, one document per case.
TEST(ConfigSummaryIdxContentFamily, RowsOfTheDocument) {
    cstest::installation();
    const std::string all = inputDoc(maList(8, {{1, {kT6}}, {3, {kT1, kT2, kT3, kNoFile}}, {4, {kT4}}, {12, {kT5}}}) +
                                     maList(9, {}) + maList(230, {{3, {1796536001}}}));
    const struct {
        const char* what;
        std::string doc;
        std::vector<std::string> rows;
    } cases[] = {
        {"empty text", "", {}},
        {"no media agent", inputDoc(""), {}},
        {"a media agent without subclient folders", inputDoc(maList(8, {})), {}},
        {"a time stamp without an index file: no row, no count row", inputDoc(maList(8, {{3, {kNoFile}}})), {}},
        {"an index file of another subclient", inputDoc(maList(8, {{4, {kT1}}})), {}},
        {"a job in both statistics tables: one row", inputDoc(maList(8, {{1, {kT6}}})),
         {"0 8/0/0/0/0 s0 n1", "1 8/2/1/0/0 s0 n1", "2 8/2/1/7/0 s0 n1", "3 8/2/1/7/3000101 s0 n0"}},
        {"one drive pool of another media agent, in another subclient: status 1", inputDoc(maList(8, {{12, {kT5}}})),
         {"0 8/0/0/0/0 s0 n1", "1 8/10/12/0/0 s1 n1", "2 8/10/12/7/0 s1 n1", "3 8/10/12/7/3001202 s1 n0"}},
        {"one drive pool, of another media agent: status 1", inputDoc(maList(8, {{4, {kT4}}})),
         {"0 8/0/0/0/0 s0 n1", "1 8/3/4/0/0 s1 n1", "2 8/3/4/7/0 s1 n1", "3 8/3/4/7/3000404 s1 n0"}},
        {"a job through this media agent and another one, listed by the other",
         inputDoc(maList(9, {{3, {kT3}}})),
         {"0 9/0/0/0/0 s0 n1", "1 9/3/3/0/0 s0 n1", "2 9/3/3/7/0 s0 n1", "3 9/3/3/7/3000302 s0 n0"}},
        {"a time stamp listed twice and a data file of the same time: one row",
         inputDoc(maList(8, {{3, {kT2, kT2}}})),
         {"0 8/0/0/0/0 s0 n1", "1 8/3/3/0/0 s0 n1", "2 8/3/3/7/0 s0 n1", "3 8/3/3/7/3000304 s0 n0"}},
        {"everything: count rows lead their groups, nulls first",
         all,
         {"0 8/0/0/0/0 s0 n6", "1 8/2/1/0/0 s0 n1", "2 8/2/1/7/0 s0 n1", "3 8/2/1/7/3000101 s0 n0",
          "1 8/3/3/0/0 s0 n3", "2 8/3/3/7/0 s0 n3", "3 8/3/3/7/3000302 s0 n0", "3 8/3/3/7/3000304 s0 n0",
          "3 8/3/3/7/3000306 s0 n0", "1 8/3/4/0/0 s1 n1", "2 8/3/4/7/0 s1 n1", "3 8/3/4/7/3000404 s1 n0",
          "1 8/10/12/0/0 s1 n1", "2 8/10/12/7/0 s1 n1", "3 8/10/12/7/3001202 s1 n0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CursorAnswer a = runCursor(c.doc, keys);
        EXPECT_EQ(a.rc, 0);
        EXPECT_EQ(a.rows, c.rows);
    }
}

// A job that went through the drive pools of two other media agents is
// written through neither this one nor one other only: no row.  Here
// 3001202 also went through a pool of ma03.
TEST(ConfigSummaryIdxContentFamily, DrivePoolsOfTwoOtherMediaAgentsGiveNoRow) {
    cstest::installation();
    SqlUndo undo{"DELETE FROM JMJobResourceHistory WHERE id = 649902; DELETE FROM MMDrivePool WHERE DrivePoolId = 649902;"};
    execSqlite(cstest::databasePath(),
               "INSERT INTO MMDrivePool (DrivePoolId, ClientID) VALUES (649902, 230); "
               "INSERT INTO JMJobResourceHistory (id, jobId, DrivePoolId) VALUES (649902, 3001202, 649902);");
    CursorAnswer a = runCursor(inputDoc(maList(8, {{12, {kT5}}})), keys);
    EXPECT_EQ(a.rc, 0);
    EXPECT_EQ(a.rows, std::vector<std::string>{});
}

// Count rows count the job rows of their group: a job with two listed index
// files is two job rows and counts twice; a subclient's jobs of two cycles
// (3000302 moved on to cycle 8 here) have a count row per cycle.
TEST(ConfigSummaryIdxContentFamily, CountRowsCountJobRows) {
    cstest::installation();
    SqlUndo undo{"DELETE FROM archFile WHERE id = 649901; UPDATE JMBkpStats SET fullCycleNum = 7 WHERE jobId = 3000302;"};
    execSqlite(cstest::databasePath(),
               "INSERT INTO archFile (id, name, hiveCellId, archGroupId, objName1, flags, appId, fileType, cTime, "
               "jobId, backupLevel, isValid, cloudId, contentIndexTime, nPushedItems) VALUES "
               "(649901, 'IDX_3000306_b', 2, 9, '', 0, 3, 2, 1796607900, 3000306, 2, 1, 0, 0, 0); "
               "UPDATE JMBkpStats SET fullCycleNum = 8 WHERE jobId = 3000302;");
    CursorAnswer a = runCursor(inputDoc(maList(8, {{3, {kT1, 1796607900, kT3}}})), keys);
    EXPECT_EQ(a.rc, 0);
    EXPECT_EQ(a.rows, (std::vector<std::string>{"0 8/0/0/0/0 s0 n3", "1 8/3/3/0/0 s0 n3", "2 8/3/3/7/0 s0 n2",
                                                "3 8/3/3/7/3000306 s0 n0", "3 8/3/3/7/3000306 s0 n0",
                                                "2 8/3/3/8/0 s0 n1", "3 8/3/3/8/3000302 s0 n0"}));
}

// Names, time, level and the index-cache path of each kind of row.
TEST(ConfigSummaryIdxContentFamily, NamesTimesAndIndexCachePath) {
    cstest::installation();
    auto full = [](const RptGetIdxCacheContent_t& r) {
        return std::string(r.mediaAgentName) + "|" + r.idxCachePath + "|" + r.clientName + "|" + r.appTypeName +
               "|" + std::to_string(r.instanceID) + ":" + r.instanceName + "|" + std::to_string(r.backupSetID) +
               ":" + r.backupSetName + "|" + r.subClientName + "|" + std::to_string(r.appTypeID) + "|" +
               std::to_string(r.cTime) + "|" + std::to_string(r.backupLevel);
    };
    CursorAnswer a = runCursor(inputDoc(maList(8, {{3, {kT1}}}) + maList(9, {{1, {kT6}}})), full);
    EXPECT_EQ(a.rc, 0);
    EXPECT_EQ(a.rows, (std::vector<std::string>{
                          "Media Agent 01|/ic/catalog-replica|||0:|0:||0|0|0",
                          "Media Agent 01|/ic/catalog-replica|File Server 01|Windows File System|1:default|"
                          "2:Daily Set|default|33|0|0",
                          "Media Agent 01|/ic/catalog-replica|File Server 01|Windows File System|1:default|"
                          "2:Daily Set|default|33|0|0",
                          "Media Agent 01|/ic/catalog-replica|File Server 01|Windows File System|1:default|"
                          "2:Daily Set|default|33|" + std::to_string(kT1) + "|2",
                          "Media Agent 02|/ic/catalog|||0:|0:||0|0|0",
                          "Media Agent 02|/ic/catalog|mgmtsrv01|Windows File System|1:default|1:defaultBackupSet|"
                          "default|33|0|0",
                          "Media Agent 02|/ic/catalog|mgmtsrv01|Windows File System|1:default|1:defaultBackupSet|"
                          "default|33|0|0",
                          "Media Agent 02|/ic/catalog|mgmtsrv01|Windows File System|1:default|1:defaultBackupSet|"
                          "default|33|" + std::to_string(kT6) + "|2",
                      }));

    // A media agent without an access path on an index cache of type 1 has
    // an empty path; one that is no client keeps the name its rows had
    // (none: empty).
    SqlUndo undo{"DELETE FROM JMJobResourceHistory WHERE id = 649901; DELETE FROM MMDrivePool WHERE DrivePoolId = 649901;"};
    execSqlite(cstest::databasePath(),
               "INSERT INTO MMDrivePool (DrivePoolId, ClientID) VALUES (649901, 230); "
               "INSERT INTO JMJobResourceHistory (id, jobId, DrivePoolId) VALUES (649901, 3000304, 649901);");
    a = runCursor(inputDoc(maList(230, {{3, {kT2}}}) + maList(64999, {{3, {kT1}}})), full);
    EXPECT_EQ(a.rc, 0);
    ASSERT_EQ(a.rows.size(), 8u);
    EXPECT_EQ(a.rows[3], "Media Agent 03||File Server 01|Windows File System|1:default|2:Daily Set|default|33|" +
                         std::to_string(kT2) + "|2");
    EXPECT_EQ(a.rows[4], "||||0:|0:||0|0|0");
}

// What RptIdxCacheInputRows takes from a document: one (maID, appID, val)
// per timeStampList at its place, whole numbers only.  The body stands in a
// select of the function's entries.
TEST(ConfigSummaryIdxContentFamily, InputRowsOfTheDocumentFunction) {
    cstest::installation();
    cstest::BodyOverride body(
        "rptGetIdxCacheContent",
        "SELECT json_extract(value, '$[0]'), json_extract(value, '$[1]'), '', json_extract(value, '$[2]'), '', "
        "0, '', 0, '', 0, '', 0, 0, 0, 0, 0, 0, 0, '', '' FROM json_each(RptIdxCacheInputRows(:xmlDocument));");
    auto triple = [](const RptGetIdxCacheContent_t& r) {
        return std::to_string(r.jobID) + "/" + std::to_string(r.clientID) + "/" + std::to_string(r.appTypeID);
    };
    const struct {
        const char* what;
        std::string doc;
        std::vector<std::string> rows;
    } cases[] = {
        {"nested lists, values from the enclosing elements",
         inputDoc("<maList maID=\"8\"><appList appID=\"3\"><timeStampList val=\"10\"/><timeStampList val=\"11\"/>"
                  "</appList><appList appID=\"4\"><timeStampList val=\"0\"/></appList></maList>"
                  "<maList maID=\"9\"><appList appID=\"1\"><timeStampList val=\"2147483647\"/></appList></maList>"),
         {"8/3/10", "8/3/11", "8/4/0", "9/1/2147483647"}},
        {"elements at other places are not read",
         inputDoc("<maList maID=\"8\"><timeStampList val=\"1\"/><x><appList appID=\"3\"><timeStampList val=\"2\"/>"
                  "</appList></x><appList appID=\"3\"><y><timeStampList val=\"3\"/></y>"
                  "<timeStampList val=\"4\"><timeStampList val=\"5\"/></timeStampList></appList></maList>"
                  "<appList appID=\"3\"><timeStampList val=\"6\"/></appList>"),
         {"8/3/4"}},
        {"values that are not whole numbers in range are left out",
         inputDoc("<maList maID=\"8\"><appList appID=\"3\">"
                  "<timeStampList val=\"12a\"/><timeStampList val=\"-5\"/><timeStampList val=\" 7\"/>"
                  "<timeStampList val=\"+7\"/><timeStampList val=\"1.5\"/><timeStampList val=\"2147483648\"/>"
                  "<timeStampList val=\"9'9\"/><timeStampList val=\"\"/><timeStampList/>"
                  "<timeStampList val=\"0x10\"/><timeStampList val=\"99\"/></appList>"
                  "<appList appID=\"3'\"><timeStampList val=\"1\"/></appList><appList><timeStampList val=\"2\"/>"
                  "</appList></maList><maList maID=\"x\"><appList appID=\"3\"><timeStampList val=\"3\"/>"
                  "</appList></maList><maList><appList appID=\"3\"><timeStampList val=\"4\"/></appList></maList>"),
         {"8/3/99"}},
        {"another root element", "<Other><maList maID=\"8\"><appList appID=\"3\"><timeStampList val=\"1\"/>"
                                 "</appList></maList></Other>", {}},
        {"empty text", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CursorAnswer a = runCursor(c.doc, triple);
        EXPECT_EQ(a.rc, 0);
        EXPECT_EQ(a.rows, c.rows);
    }
    // Index caches hold more folders than a platform message has elements.
    std::string many;
    for (int i = 0; i < 30000; ++i) many += "<timeStampList val=\"" + std::to_string(i) + "\"/>";
    CursorAnswer big = runCursor(inputDoc("<maList maID=\"8\"><appList appID=\"3\">" + many + "</appList></maList>"),
                                 triple);
    EXPECT_EQ(big.rc, 0);
    ASSERT_EQ(big.rows.size(), 30000u);
    EXPECT_EQ(big.rows.back(), "8/3/29999");

    // A text that is not a well-formed document, or one with a document
    // type, is an error of the statement, never an empty answer.
    for (const std::string& doc : {std::string("<TMMsg_IdxCacheContentInput><maList maID=\"8\">"),
                                  std::string("<!DOCTYPE x [<!ENTITY e \"1\">]>") + inputDoc("")}) {
        SCOPED_TRACE(doc);
        CursorAnswer a = runCursor(doc, triple);
        EXPECT_NE(a.rc, 0);
        EXPECT_NE(a.rc, DB_NO_DATA);
        EXPECT_TRUE(a.rows.empty());
    }
}

// A document holding single quotes reaches the body as a bound value: the
// statement stays whole and the document is read as it is.
TEST(ConfigSummaryIdxContentFamily, DocumentWithQuotesIsABoundValue) {
    cstest::installation();
    const std::string doc = "<TMMsg_IdxCacheContentInput note=\"it's'; DROP TABLE archFile; --\">" +
                            maList(8, {{3, {kT1}}}) +
                            "<maList maID=\"8'\"><appList appID=\"3\"><timeStampList val=\"1796780340\"/></appList>"
                            "</maList></TMMsg_IdxCacheContentInput>";
    CursorAnswer a = runCursor(doc, keys);
    EXPECT_EQ(a.rc, 0);
    EXPECT_EQ(a.rows, (std::vector<std::string>{"0 8/0/0/0/0 s0 n1", "1 8/3/3/0/0 s0 n1", "2 8/3/3/7/0 s0 n1",
                                                "3 8/3/3/7/3000306 s0 n0"}));
    EXPECT_EQ(cstest::scalar("SELECT count(*) FROM archFile WHERE id BETWEEN 640001 AND 640012"), "7");
}

TEST(ConfigSummaryIdxContentFamily, MediaAgentHostFamily) {
    cstest::installation();
    MMHost hosts(nullptr);
    EXPECT_STREQ(hosts.getTableName(), "MMHost");
    EXPECT_EQ(hosts.getLabel(), "Table MMHost");
    EXPECT_EQ(hosts.getKind(), 1);
    EXPECT_EQ(hosts.getRevision(), "1.28.294.3");
    EXPECT_EQ(hosts.getOrderBy(), "ClientId");
    EXPECT_EQ(hosts.getColumnList(),
              "ClientId, MmHostType, MmHostSoftState, MmHostEnabled, OfflineReason, OfflineTimeStamp, PatchLevel, "
              "IndexCacheUser, IndexCachePassword, IndexCachePathName, IsIndexShared, Attribute, ScanIntervalInSec, "
              "Descript, MaxReservations, RMStatus, RMStatusUpdateTime, RolesBitMask");
    EXPECT_EQ(hosts.getSerialField(), nullptr);
    YVDBFamilySchema* schema = schemaOf(hosts);
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->getStructDef(), "i|i|i|i|i|b|i|s1025|s2049|s1025|i|i|i|u|i|i|i|i|");
    EXPECT_EQ(schema->getSerialColNum(), -1);
    EXPECT_EQ(schema->getPrimaryWhere(), "ClientId = ?");
    EXPECT_EQ(schema->getForeignKeyMap(), (YVDBForeignKeyMap{{"APP_Client", {{"ClientId", "id"}}}}));
    MMHost_t row;
    EXPECT_EQ(row.Descript, nullptr);
    EXPECT_STREQ(row.IndexCachePassword, "");
}

// The credentials of a media agent host never stay in a row that a reader
// sees, nor in the record after the rows ran out.
TEST(ConfigSummaryIdxContentFamily, MediaAgentHostCredentialsAreWiped) {
    cstest::installation();
    SqlUndo undo{"DELETE FROM MMHost WHERE ClientId = 64998;"};
    execSqlite(cstest::databasePath(),
               "INSERT INTO MMHost (ClientId, MmHostEnabled, IndexCacheUser, IndexCachePassword, IndexCachePathName, "
               "Descript) VALUES (64998, 1, 'svc_index', 'S3cret-pw', '/ic/path', 'host with a cache account');");
    MMHost hosts(nullptr);
    hosts.setIsolationType(4);
    hosts.setWhere("ClientId > 1");
    std::vector<std::string> seen;
    ASSERT_EQ(mmhost::forEachHost(hosts,
                                  [&](const MMHost_t& r) {
                                      seen.push_back(std::to_string(r.ClientId) + ":" + r.IndexCacheUser + ":" +
                                                     r.IndexCachePassword + ":" + r.IndexCachePathName + ":" +
                                                     (r.Descript ? r.Descript : ""));
                                  }),
              0);
    EXPECT_EQ(seen, (std::vector<std::string>{"8::::", "9::::", "230::::", "231::::", "232::::",
                                              "64998:::/ic/path:host with a cache account"}));
    const MMHost_t& last = *hosts.getDataPtr();
    for (size_t i = 0; i < sizeof last.IndexCachePassword; ++i) {
        ASSERT_EQ(last.IndexCachePassword[i], '\0') << i;
    }
    EXPECT_STREQ(last.IndexCacheUser, "");
}
