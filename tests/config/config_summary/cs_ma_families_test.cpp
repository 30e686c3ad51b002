// The record families of the configuration summary's media-agent,
// index-cache and search-engine sections: their constants, the index-cache
// batch with its holes filled, what the SQLite bodies answer over the demo
// database, and the offline-reason texts of media management.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "Db/Cursor/rptGetIdxCacheList.h"
#include "Db/Proc/AppGetCloudListWithStatus.h"
#include "Db/Proc/RptGetMAList.h"
#include "Db/Tbl/APP_ComponentProp.h"
#include "Db/Tbl/RA2SearchServerCoreInfo.h"
#include "Golden.h"
#include "YVDBRowBase.h"
#include "YVMMDBbase.h"

namespace {

YVDBFamilySchema* schemaOf(YVDBRecord& rec) { return dynamic_cast<YVDBFamilySchema*>(rec.getSchema()); }

// The selection of report job `job`: its user and the media agents listed
// (none: every media agent).
void selectMediaAgents(long long job, int user, const std::vector<int>& agents) {
    std::vector<std::pair<int, long long>> ids;
    for (int id : agents) ids.push_back({7, id});
    cstest::storeSelection(job, user, ids);
}

// "agent:cacheName:rows" per row of RptGetMAList.
std::vector<std::string> mediaAgentRows(int job) {
    RptGetMAList rec(nullptr);
    EXPECT_EQ(rec.setValues(job), 0);
    std::vector<std::string> rows;
    EXPECT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(),
                                  [&] {
                                      const RptGetMAList_t& r = *rec.getDataPtr();
                                      rows.push_back(std::to_string(r.o_id) + ":" + r.o_idxCacheName + ":" +
                                                     std::to_string(r.o_idxCacheNum));
                                  }),
              0);
    return rows;
}

// "cache/host/numAP/catalogue flag/free/ageDays/agePercent" per row of the
// index-cache cursor.
std::vector<std::string> indexCacheRows(int job, int user) {
    RptGetIdxCacheList rec(nullptr);
    EXPECT_EQ(rec.setValues(job, user), 0);
    std::vector<std::string> rows;
    EXPECT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(),
                                  [&] {
                                      const RptGetIdxCacheList_t& r = *rec.getDataPtr();
                                      rows.push_back(std::string(r.cachename) + "/" + r.apNethostname + "/" +
                                                     std::to_string(r.cacheNumAP) + "/" +
                                                     std::to_string(r.CatalogServerClientId) + "/" +
                                                     std::to_string(r.cacheFreeDiskSpace) + "/" +
                                                     std::to_string(r.cacheAgeDays) + "/" +
                                                     std::to_string(r.cacheAgePercent));
                                  }),
              0);
    return rows;
}

}  // namespace

TEST(ConfigSummaryMaFamilies, ConstantsOfEachFamily) {
    cstest::installation();
    RptGetMAList agents(nullptr);
    RptGetIdxCacheList caches(nullptr);
    AppGetCloudListWithStatus clouds(nullptr);
    RA2SearchServerCoreInfo cores(nullptr);
    APP_ComponentProp props(nullptr);
    const struct {
        YVDBRecord* rec;
        const char* object;
        const char* label;
        int kind;
        const char* version;
        const char* table;
        const char* structure;  // as the schema gives it back (x as b)
    } cases[] = {
        {&agents, "RptGetMAList", "Procedure RptGetMAList", 2, "00010034001200070000", "RptGetMAList",
         "i|s511|s511|i|s256|s256|i|s256|i|i|i|i|i|s256|s256|i|s8001|s511|i|s256|s256|i|i|i|i|u1021|i|i|i|i|i|i|i|"
         "i|i|s|s|s|"},
        {&caches, "rptGetIdxCacheList", "Cursor RptGetIdxCacheList", 3, "", "RptGetIdxCacheList",
         "i|u1021|i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|s511|s256|s256|"},
        {&clouds, "AppGetCloudListWithStatus", "Procedure AppGetCloudListWithStatus", 2, "00d:0000000000000000",
         "AppGetCloudListWithStatus", "i|s511|i|i|i|i|"},
        {&cores, "RA2SearchServerCoreInfo", "Table RA2SearchServerCoreInfo", 1, "", "RA2SearchServerCoreInfo",
         "i|s513|i|i|i|t|i|i|i|s2001|i|b|b|b|s|b|b|b|b|i|i|i|s|i|b|"},
        {&props, "APP_ComponentProp", "Table APP_ComponentProp", 1, "", "APP_ComponentProp", "i|i|i|i|i|i|b|s|b|b|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        EXPECT_STREQ(c.rec->getTableName(), c.object);
        EXPECT_EQ(c.rec->getLabel(), c.label);
        EXPECT_EQ(c.rec->getKind(), c.kind);
        EXPECT_STREQ(c.rec->getVersionTag(), c.version);
        YVDBFamilySchema* schema = schemaOf(*c.rec);
        ASSERT_NE(schema, nullptr);
        EXPECT_EQ(schema->getTableName(), c.table);
        EXPECT_EQ(schema->getHeaderType(), c.kind);
        EXPECT_EQ(schema->getStructDef(), c.structure);
        EXPECT_TRUE(schema->getForeignKeyMap().empty());
        if (c.kind != 1) {
            EXPECT_EQ(schema->getPrimaryWhere(), "");
            EXPECT_TRUE(schema->getPrimaryData().empty());
            EXPECT_EQ(schema->getSerialColNum(), -1);
        } else {
            // The serial column is the first and the key.
            EXPECT_EQ(schema->getSerialColNum(), 0);
            EXPECT_EQ(schema->getPrimaryWhere(), c.rec == &cores ? "CoreId = ?" : "id = ?");
        }
    }
    EXPECT_EQ(cores.getRevision(), "1.4.200.6");
    EXPECT_EQ(cores.getOrderBy(), "CoreId");
    EXPECT_EQ(props.getRevision(), "1.10.2.4");
    EXPECT_EQ(caches.getColumnList(),
              "cacheid, cachename, cacheIsShared, cacheSoftState, cacheEnabled, cacheOfflineReason, "
              "cacheFreeDiskSpace, cacheTotalDiskSpace, cacheUsageMB, cacheAgeDays, cacheAgePercent, cacheNumAP, "
              "apId, apSoftstate, apEnabled, apOfflineReason, CatalogServerClientId, apNethostname, apPath, apUser");
    EXPECT_EQ(agents.getColumnList().substr(0, 33), "o_id, o_name, o_nethostname, o_OS");
    EXPECT_NE(agents.getColumnList().find("o_userGroups, o_CatalogSvrName, o_malists"), std::string::npos);

    // Unbounded texts start null and are freed by the row.
    RptGetMAList_t row;
    EXPECT_EQ(row.o_userGroups, nullptr);
    EXPECT_EQ(row.o_CatalogSvrName, nullptr);
    EXPECT_EQ(row.o_malists, nullptr);
    RA2SearchServerCoreInfo_t core;
    EXPECT_EQ(core.Description, nullptr);
    EXPECT_EQ(core.NodeProps, nullptr);
    APP_ComponentProp_t prop;
    EXPECT_EQ(prop.stringVal, nullptr);
}

// The batch as the database receives it: the stated text with the job id
// and the user id in their holes, no other "%".
TEST(ConfigSummaryMaFamilies, IndexCacheBatchWithItsHolesFilled) {
    cstest::installation();
    RptGetIdxCacheList caches(nullptr);
    ASSERT_EQ(caches.setValues(77318, 3), 0);
    const std::string batch = caches.getArgumentText();
    expectGoldenFile("config_summary", "batch_rptGetIdxCacheList.sql", batch);
    EXPECT_EQ(batch.find('%'), std::string::npos);
    EXPECT_NE(batch.find("SET @i_taskId = 77318 \n"), std::string::npos);
    EXPECT_NE(batch.find("set @i_userId = 3 \n"), std::string::npos);
    EXPECT_EQ(batch.rfind("\tSET NOCOUNT OFF"), batch.size() - 16);
}

TEST(ConfigSummaryMaFamilies, MediaAgentsOfTheSelection) {
    cstest::installation();
    const struct {
        const char* what;
        int job;
        int user;
        std::vector<int> agents;
        std::vector<std::string> rows;
    } cases[] = {
        {"every media agent, administrator", 963101, 1, {},
         {"8:IC-Shared:2", "8:IC-Catalog:2", "9:IC-Shared:2", "9:IC-Catalog:2", "15::1", "230:IC-Shared:2",
          "230:IC-Offline:2", "231::1", "232::1"}},
        {"one listed", 963102, 1, {9}, {"9:IC-Shared:2", "9:IC-Catalog:2"}},
        {"a user with rights on ma02 alone", 963103, 3, {}, {"9:IC-Shared:2", "9:IC-Catalog:2"}},
        {"a disabled user", 963104, 4, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selectMediaAgents(c.job, c.user, c.agents);
        EXPECT_EQ(mediaAgentRows(c.job), c.rows);
    }
    // The catalogue server ma02 names the agents it serves; they name it.
    const auto relationsOf = [](int job) {
        RptGetMAList rec(nullptr);
        EXPECT_EQ(rec.setValues(job), 0);
        std::vector<std::string> relations;
        EXPECT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(),
                                      [&] {
                                          const RptGetMAList_t& r = *rec.getDataPtr();
                                          relations.push_back(std::to_string(r.o_isCatalogSvr) + "|" +
                                                              (r.o_CatalogSvrName ? r.o_CatalogSvrName : "") + "|" +
                                                              (r.o_malists ? r.o_malists : "") + "|" + r.o_release +
                                                              "|" + r.o_buildId);
                                      }),
                  0);
        return relations;
    };
    selectMediaAgents(963105, 1, {8, 9});
    const std::vector<std::string> relations = relationsOf(963105);
    ASSERT_EQ(relations.size(), 4u);
    // A media agent's release and build are its client's.
    EXPECT_EQ(relations[0], "0|Media Agent 02||11.1.0|1(SP5)");
    EXPECT_EQ(relations[2], "1||Media Agent 01, Media Agent 03|11.1.0|1(SP5)");
    // mlee may see ma02 alone: it names none of the agents it serves.
    selectMediaAgents(963106, 3, {});
    EXPECT_EQ(relationsOf(963106), (std::vector<std::string>{"1|||11.1.0|1(SP5)", "1|||11.1.0|1(SP5)"}));
}

TEST(ConfigSummaryMaFamilies, IndexCachesOfTheSelection) {
    cstest::installation();
    const std::vector<std::string> all = {
        // cache 1: three access paths; cache 2: a catalogue server (ma02),
        // every row a group of one, ma01's row with its own figures; cache 3
        // offline with the pool's missing aging days as 15; ma-props from
        // client properties (missing aging as 15 days and 90 percent).
        "IC-Shared/ma01.corp.example.net/3/0/51200/30/80",
        "IC-Shared/ma02.corp.example.net/3/0/51200/30/80",
        "IC-Shared/ma03.corp.example.net/3/0/51200/30/80",
        "IC-Catalog/ma01.corp.example.net/1/0/8192/20/70",
        "IC-Catalog/ma02.corp.example.net/1/1/20480/20/90",
        "IC-Offline/ma03.corp.example.net/1/0/0/15/95",
        "IndexCache/ma-props.corp.example.net/1/0/30720/15/90",
    };
    const struct {
        const char* what;
        int job;
        int user;
        std::vector<int> agents;
        std::vector<std::string> rows;
    } cases[] = {
        {"every media agent, administrator", 963111, 1, {}, all},
        {"user 0 skips the visibility step", 963112, 0, {}, all},
        {"ma02 listed: only its access paths count", 963113, 1, {9},
         {"IC-Shared/ma02.corp.example.net/1/0/51200/30/80", "IC-Catalog/ma02.corp.example.net/1/1/20480/20/90"}},
        // The row of a media agent described by client properties follows
        // the same rights as the access paths.
        {"a user with rights on ma02 alone", 963114, 3, {},
         {"IC-Shared/ma02.corp.example.net/1/0/51200/30/80", "IC-Catalog/ma02.corp.example.net/1/1/20480/20/90"}},
        {"a disabled user sees neither access paths nor property rows", 963115, 4, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selectMediaAgents(c.job, c.user, c.agents);
        EXPECT_EQ(indexCacheRows(c.job, c.user), c.rows);
    }
    // A second run on the same connection gives the same rows.
    EXPECT_EQ(indexCacheRows(963111, 1), all);
}

TEST(ConfigSummaryMaFamilies, SearchCloudsOfTheDomain) {
    cstest::installation();
    AppGetCloudListWithStatus clouds(nullptr);
    ASSERT_EQ(clouds.setValues(0, 0, 0), 0);
    std::vector<std::string> got;
    ASSERT_EQ(yvdbrow::forEachRow(clouds, clouds.getDataPtr(),
                                  [&] {
                                      const auto& r = *clouds.getDataPtr();
                                      got.push_back(std::to_string(r.cloudId) + ":" + r.cloudName + ":" +
                                                    std::to_string(r.engineType));
                                  }),
              0);
    EXPECT_EQ(got, (std::vector<std::string>{"1:SearchCloud-Main:1", "2:SearchCloud-Lab:0", "3:SearchCloud-Old:0"}));
}

// The offline-reason texts: a code of its own, or the general text with the
// code for any other (also a negative one).
TEST(ConfigSummaryMaFamilies, OfflineReasonTexts) {
    cstest::installation();
    YVMMDBbase mb;
    int count = 0;
    const struct {
        int kind;  // 0 media agent, 1 index cache, 2 access path
        int code;
        const char* text;
    } cases[] = {
        {0, 0, "None"},
        {0, 2, "Not reachable from the management server"},
        {0, 8, "Clock out of step with the management server"},
        {0, 9, "Offline reason 9"},
        {0, -1, "Offline reason -1"},
        {1, 3, "Disk full"},
        {1, 42, "Offline reason 42"},
        {2, 1, "Media agent offline"},
        {2, 7, "Credentials rejected"},
        {2, 100, "Offline reason 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.code));
        std::string text = "left over";
        if (c.kind == 0) mb.getMediaAgentOfflineString(c.code, text, count, 0);
        if (c.kind == 1) mb.getIndexCacheOfflineString(c.code, text, 0);
        if (c.kind == 2) mb.getIndexAccessPathOfflineString(c.code, text, 0);
        EXPECT_EQ(text, c.text);
    }
}
