// The record families of the configuration summary's management-server,
// client, software and update queries: their constants, their rows and
// what their SQLite bodies give for their inputs on the demo database.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DBtable.h"
#include "Db/Cursor/rptGetHSUpgradeHist.h"
#include "Db/Cursor/simGetInstalledClientsInfo.h"
#include "Db/Proc/RptGetClients.h"
#include "Db/Proc/RptGetMediaForSubclient.h"
#include "Db/Proc/RptGetPatchCacheInfo.h"
#include "Db/Proc/RptGetPmVmByClientId.h"
#include "Db/Proc/RptGetRegistryKeyInfo.h"
#include "Db/Proc/RptGetUpdateBaseline.h"
#include "Db/Proc/RptGetUpdateCacheInfo.h"
#include "Db/Proc/RptGetUserAccount.h"
#include "Db/Proc/rptGetOSType.h"
#include "Db/Tbl/APP_OpWindowRule.h"
#include "DemoInstallation.h"
#include "Golden.h"
#include "SqliteExec.h"
#include "report/config/summary_parts/summaryServerTexts.h"

namespace {

// Runs the record classes behind the configuration summary against a demo installation and
// compares their descriptions, argument texts and fetched rows with fixed expectations. A typical
// test creates a record, gives it inputs with setValues, and lets yvdbrow::forEachRow fetch into
// the buffer of getDataPtr, which a callback turns into one text per row. The demo installation is
// shared between tests, so those that add clients or selections work on a copy, made after the
// shared one. The flag DBtable::b_newDBBase and the thread's database connection also outlive a
// test, so tests that change them put them back.
TempInstallation& demo() { return sharedDemoInstallation("rpt-summary-queries"); }

// The selection of report job `job` in the database at `db` as the report
// server stores it: its user (the client bodies show nothing to a job
// without one) and nothing selected.
void storeJobUser(const std::string& db, long long job, long long user) {
    // OR REPLACE lets several tests store job 0 in the shared demo database without clashing over
    // a row that is already there.
    execSqlite(db, "INSERT OR REPLACE INTO RptJobSelection (reportJobId, userId) VALUES (" + std::to_string(job) +
                       ", " + std::to_string(user) + ");");
}

// What a family is expected to report about itself. ConstantsOfEachFamily checks each field
// against the registered YVDBFamilyDesc, the record or its schema.
struct FamilyCase {
    // Class name, which is also the key for yvdbfamilies::find, the name makeRecord looks for and
    // the schema name.
    const char* cls;
    // Database object name. It can differ from the class in the case of its first letter, as
    // rptGetOSType does from RptGetOSType, and the comparison is exact.
    const char* object;
    // 1 for a table, 2 for a procedure, 3 for a cursor. It decides which word starts the label and
    // whether tag is compared with the revision or the version tag.
    int headerType;
    const char* tag;  // version tag of a procedure, revision of a table, empty for a cursor
    int columns;
    // Number of text columns without a fixed size, which the row holds through a pointer. They are
    // the bare "s" entries of structDef: RptGetUpdateBaseline has "s|s" near its end, so 2.
    int ownedTexts;
    // Number of inputs the family declares, matching the arguments of setValues: 3 for
    // RptGetUserAccount, called as setValues(81, 4, 0). The table has 0 because its rows are
    // chosen with setWhere.
    int inputs;
    // Column layout in order, each entry a type letter with an optional size and closed by a bar.
    // The number of entries has to equal columns: "i|s511|" makes 2.
    const char* structDef;
    const char* header;
};

// One entry per family. A new entry also needs its own branch in makeRecord, and its columns and
// ownedTexts must agree with its structDef, since the test compares all of these separately.
const FamilyCase kFamilies[] = {
    {"RptGetOSType", "rptGetOSType", 2, "00010001000200010000", 25, 1, 1,
     "s511|i|s511|i|s65|s65|s65|i|s256|s256|s511|s511|s511|s511|i|i|i|i|i|i|i|i|u1021|s|s511|",
     "include/Db/Proc/rptGetOSType"},
    {"RptGetClients", "RptGetClients", 2, "00010040001200130000", 35, 2, 1,
     "i|s511|i|s511|s6145|i|i|i|i|i|s511|s511|i|s511|i|i|i|i|i|i|i|i|i|i|s511|s511|i|i|i|s256|s511|s256|s|s|s511|",
     "include/Db/Proc/RptGetClients"},
    {"APP_OpWindowRule", "APP_OpWindowRule", 1, "1.10.294.8", 19, 0, 0, "i|i|i|i|i|i|i|i|s2049|i|i|i|i|i|i|i|i|i|i|",
     "include/Db/Tbl/APP_OpWindowRule"},
    {"RptGetPmVmByClientId", "RptGetPmVmByClientId", 2, "00010003003600040000", 2, 0, 2, "i|s511|",
     "include/Db/Proc/RptGetPmVmByClientId"},
    {"RptGetUserAccount", "RptGetUserAccount", 2, "00010006021000040000", 3, 0, 3, "i|u1021|u1021|",
     "include/Db/Proc/RptGetUserAccount"},
    {"RptGetMediaForSubclient", "RptGetMediaForSubclient", 2, "00010012021000020000", 1, 0, 3, "s256|",
     "include/Db/Proc/RptGetMediaForSubclient"},
    {"SimGetInstalledClientsInfo", "simGetInstalledClientsInfo", 3, "", 7, 0, 1, "i|s511|s33|i|i|i|s511|",
     "include/Db/Cursor/simGetInstalledClientsInfo"},
    {"RptGetRegistryKeyInfo", "RptGetRegistryKeyInfo", 2, "00010013003600060000", 10, 1, 1,
     "i|i|i|s511|s511|s511|s511|i|s|s511|", "include/Db/Proc/RptGetRegistryKeyInfo"},
    {"RptGetUpdateCacheInfo", "RptGetUpdateCacheInfo", 2, "00010003020800080000", 13, 0, 1,
     "s511|s511|i|s256|s256|s256|s256|i|i|i|s256|s511|s511|", "include/Db/Proc/RptGetUpdateCacheInfo"},
    {"RptGetPatchCacheInfo", "RptGetPatchCacheInfo", 2, "00010010001200070000", 12, 2, 1,
     "i|i|s511|s65|i|i|i|i|s65|s|s|s511|", "include/Db/Proc/RptGetPatchCacheInfo"},
    {"RptGetUpdateBaseline", "RptGetUpdateBaseline", 2, "00010008003600050000", 7, 2, 1, "s511|i|s256|i|s|s|s511|",
     "include/Db/Proc/RptGetUpdateBaseline"},
};

// Creates the record for a class name from kFamilies. The last family has no test of its own, so a
// name without a branch also ends up as RptGetUpdateBaseline and then fails the comparison of
// getTableName.
std::unique_ptr<YVDBRecord> makeRecord(const std::string& cls) {
    if (cls == "RptGetOSType") return std::make_unique<RptGetOSType>(nullptr);
    if (cls == "RptGetClients") return std::make_unique<RptGetClients>(nullptr);
    if (cls == "APP_OpWindowRule") return std::make_unique<APP_OpWindowRule>(nullptr);
    if (cls == "RptGetPmVmByClientId") return std::make_unique<RptGetPmVmByClientId>(nullptr);
    if (cls == "RptGetUserAccount") return std::make_unique<RptGetUserAccount>(nullptr);
    if (cls == "RptGetMediaForSubclient") return std::make_unique<RptGetMediaForSubclient>(nullptr);
    if (cls == "SimGetInstalledClientsInfo") return std::make_unique<SimGetInstalledClientsInfo>(nullptr);
    if (cls == "RptGetRegistryKeyInfo") return std::make_unique<RptGetRegistryKeyInfo>(nullptr);
    if (cls == "RptGetUpdateCacheInfo") return std::make_unique<RptGetUpdateCacheInfo>(nullptr);
    if (cls == "RptGetPatchCacheInfo") return std::make_unique<RptGetPatchCacheInfo>(nullptr);
    return std::make_unique<RptGetUpdateBaseline>(nullptr);
}

// The trailing space is part of the word, because the caller appends the class name directly:
// headerType 2 and RptGetClients give "Procedure RptGetClients".
const char* kindWord(int headerType) {
    return headerType == 1 ? "Table " : headerType == 2 ? "Procedure " : "Cursor ";
}

TEST(SummaryQueryFamilies, ConstantsOfEachFamily) {
    demo();
    // The loop stops at the first failing ASSERT, which leaves the whole test, while a failing
    // EXPECT lets the other checks and families go on. SCOPED_TRACE adds the class name to each
    // failure, as the line number alone would not tell the families apart.
    for (const FamilyCase& c : kFamilies) {
        SCOPED_TRACE(c.cls);
        const YVDBFamilyDesc* d = yvdbfamilies::find(c.cls);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName, c.object);
        EXPECT_EQ(d->schemaName, c.cls);
        EXPECT_EQ(d->headerType, c.headerType);
        EXPECT_EQ(d->headerPath, c.header);
        EXPECT_EQ(d->columnCount, c.columns);
        EXPECT_EQ(static_cast<int>(d->inputs.size()), c.inputs);
        // A table is identified by its revision, the other kinds by their version tag. For the
        // cursor the expected tag is empty, so this also checks that it carries none.
        EXPECT_EQ(c.headerType == 1 ? d->revision : d->versionTag, c.tag);
        EXPECT_TRUE(d->defaultOrder.empty());
        EXPECT_TRUE(d->serialColumn.empty());
        EXPECT_TRUE(d->foreignKeys.empty());
        // Counts the columns with letter s or u and size 0 by adding up the truth value of the
        // condition. A sized text such as u1021 does not count.
        int owned = 0;
        for (int i = 0; i < d->columnCount; ++i)
            owned += (d->columns[i].letter == 's' || d->columns[i].letter == 'u') && d->columns[i].size == 0;
        EXPECT_EQ(owned, c.ownedTexts);

        std::unique_ptr<YVDBRecord> rec = makeRecord(c.cls);
        EXPECT_STREQ(rec->getTableName(), c.object);
        // The label is built from the class name, not the object name: rptGetOSType is expected as
        // "Procedure RptGetOSType".
        EXPECT_EQ(rec->getLabel(), std::string(kindWord(c.headerType)) + c.cls);
        EXPECT_EQ(rec->getKind(), c.headerType);
        ASSERT_NE(rec->getSchema(), nullptr);
        YVDBRowBase* schema = rec->getSchema();
        EXPECT_EQ(schema->getTableName(), c.cls);
        EXPECT_EQ(schema->getHeaderType(), c.headerType);
        EXPECT_EQ(schema->getStructDef(), c.structDef);
        // -1 means no serial column, in line with the empty serialColumn checked on the
        // description above.
        EXPECT_EQ(schema->getSerialColNum(), -1);
        EXPECT_EQ(schema->getPrimaryWhere(), "");
        EXPECT_TRUE(schema->getPrimaryData().empty());
    }
}

TEST(SummaryQueryFamilies, OldLayerValuesClauses) {
    // The flag is static and would carry over into later tests, so its value is kept and put back.
    // Between the two assignments there is no ASSERT, because one that failed would return with
    // the flag still false.
    const bool saved = DBtable::b_newDBBase;
    DBtable::b_newDBBase = false;
    std::vector<std::string> got;
    {
        RptGetClients rec(nullptr);
        rec.setValues(77314);
        // With the flag off the argument text is just the inputs, joined by commas without spaces
        // and in the order of setValues: (81, 4, 0) becomes "81,4,0".
        got.push_back(rec.getArgumentText());
    }
    {
        RptGetUserAccount rec(nullptr);
        rec.setValues(81, 4, 0);
        got.push_back(rec.getArgumentText());
    }
    {
        RptGetPmVmByClientId rec(nullptr);
        rec.setValues(12, 1);
        got.push_back(rec.getArgumentText());
    }
    {
        RptGetMediaForSubclient rec(nullptr);
        rec.setValues(2, 301, 5);
        got.push_back(rec.getArgumentText());
    }
    {
        RptGetOSType rec(nullptr);
        rec.setValues(2);
        got.push_back(rec.getArgumentText());
    }
    DBtable::b_newDBBase = saved;
    EXPECT_EQ(got, (std::vector<std::string>{"77314", "81,4,0", "12,1", "2,301,5", "2"}));
}

// Owned texts: a row with both texts set frees each once, a row with none
// frees nothing (AddressSanitizer reports a double or missing free); a copy
// owns texts of its own.
TEST(SummaryQueryFamilies, OwnedTextsOfRowsAreFreedOnce) {
    {
        RptGetClients_t row;
        EXPECT_EQ(row.o_userGroups, nullptr);
        EXPECT_EQ(row.o_UpdateCache, nullptr);
    }
    {
        RptGetClients_t row;
        // The row takes over these arrays, so the test does not delete them. The sizes include the
        // closing zero: 7 letters and 1 for "Servers", 4 and 1 for "ma01".
        row.o_userGroups = new char[8]{'S', 'e', 'r', 'v', 'e', 'r', 's', '\0'};
        row.o_UpdateCache = new char[5]{'m', 'a', '0', '1', '\0'};
        // Both rows are destroyed at the end of this block. If the copy shared a pointer with the
        // original, the same array would be freed twice there.
        RptGetClients_t copy(row);
        ASSERT_NE(copy.o_userGroups, row.o_userGroups);
        EXPECT_STREQ(copy.o_UpdateCache, "ma01");
    }
    {
        RptGetUpdateBaseline_t base;
        RptGetPatchCacheInfo_t packs;
        EXPECT_EQ(base.o_baselineDeltaSP, nullptr);
        EXPECT_EQ(packs.o_SP, nullptr);
    }
    // Read through the database: rows with and without the owned texts,
    // each fetch replacing the texts of the row before.  The row layer
    // gives a NULL as an owned empty text (its indicator says NULL).
    storeJobUser(demo().path(kManagementDb), 0, 1);
    RptGetClients rec(nullptr);
    ASSERT_EQ(rec.setValues(0), 0);
    int withGroups = 0, withoutGroups = 0, withCache = 0;
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        const RptGetClients_t* r = rec.getDataPtr();
        // A failing ASSERT inside the callback returns from the callback only. It protects the
        // dereferences below for this row, and the fetch then goes on with the next one.
        ASSERT_NE(r->o_userGroups, nullptr);
        ASSERT_NE(r->o_UpdateCache, nullptr);
        (*r->o_userGroups ? withGroups : withoutGroups)++;
        withCache += *r->o_UpdateCache != '\0';
        EXPECT_STREQ(r->o_rsaPriKeySF, "");
    });
    EXPECT_EQ(rc, 0) << rec.getErrorStr(rc);
    // Both kinds of row have to occur, otherwise the fetch would not show a filled text being
    // replaced by an empty one or the other way round.
    EXPECT_GT(withGroups, 0);
    EXPECT_GT(withoutGroups, 0);
    // Three rows carry a cache name, as many as the clients listed under ma01 and ma02 in
    // BodiesHonourTheirInputs.
    EXPECT_EQ(withCache, 3);
}

// Rows of each body for chosen inputs, one text per row.
std::vector<std::string> rowsOf(const std::function<int(std::vector<std::string>&)>& run) {
    std::vector<std::string> rows;
    const int rc = run(rows);
    EXPECT_EQ(rc, 0);
    return rows;
}

TEST(SummaryQueryFamilies, BodiesHonourTheirInputs) {
    // Stored again here so that the test does not depend on another one having run first. The
    // bodies below that are given 0 as their input read under this job.
    storeJobUser(demo().path(kManagementDb), 0, 1);
    // Returns the rows for one domain row. The description is reduced to "desc" or "null", so its
    // presence is checked but not its wording.
    auto osType = [](int domain) {
        return rowsOf([&](std::vector<std::string>& out) {
            RptGetOSType rec(nullptr);
            rec.setValues(domain);
            return yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
                const RptGetOSType_t* r = rec.getDataPtr();
                out.push_back(std::string(r->name) + "|" + std::to_string(r->hivecellId) + "|" + r->release + "|" +
                              r->buildId + "|" + std::to_string(r->isAllEnabled) + "|" + r->DRPolicy + "|" +
                              (r->description ? "desc" : "null"));
            });
        });
    };
    // Domain row 2 is known by its number, 1024.
    EXPECT_EQ(osType(2),
              (std::vector<std::string>{"mgmtsrv01|1024|11.1.0|1(SP5)|2|DR Policy <weekly> & offsite|desc"}));
    EXPECT_TRUE(osType(3).empty());  // a domain without a server client

    // The second input picks the direction of the lookup. Kind 2 leads from client 3 to clients 12
    // and 13, kind 1 leads from client 12 back to 3, and client 3 with kind 1 finds nothing.
    auto pmvm = [](int client, int kind) {
        return rowsOf([&](std::vector<std::string>& out) {
            RptGetPmVmByClientId rec(nullptr);
            rec.setValues(client, kind);
            return yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
                out.push_back(std::to_string(rec.getDataPtr()->o_clientId) + "|" + rec.getDataPtr()->o_clientName);
            });
        });
    };
    EXPECT_EQ(pmvm(3, 2), (std::vector<std::string>{"12|ora%db", "13|ora-prod-db"}));
    EXPECT_TRUE(pmvm(3, 1).empty());
    EXPECT_EQ(pmvm(12, 1), (std::vector<std::string>{"3|fileserver01"}));

    // Instance 0 does not restrict the result: client 4 then gives both MSSQLSERVER and REPORTING,
    // while instance 2 gives REPORTING alone. An application type the client has no instance of,
    // here 33, gives no rows.
    auto accounts = [](int app, int client, int instance) {
        return rowsOf([&](std::vector<std::string>& out) {
            RptGetUserAccount rec(nullptr);
            rec.setValues(app, client, instance);
            return yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
                out.push_back(std::string(rec.getDataPtr()->o_instanceName) + "|" + rec.getDataPtr()->o_user);
            });
        });
    };
    EXPECT_EQ(accounts(81, 4, 0), (std::vector<std::string>{"MSSQLSERVER|CORP\\sqlsvc",
                                                             "REPORTING|RPT_DATA_USE_LOCAL_SYSTEM_ACCOUNT"}));
    EXPECT_EQ(accounts(81, 4, 2), (std::vector<std::string>{"REPORTING|RPT_DATA_USE_LOCAL_SYSTEM_ACCOUNT"}));
    EXPECT_TRUE(accounts(33, 4, 0).empty());

    auto baseline = [](int client) {
        return rowsOf([&](std::vector<std::string>& out) {
            RptGetUpdateBaseline rec(nullptr);
            rec.setValues(client);
            return yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
                const RptGetUpdateBaseline_t* r = rec.getDataPtr();
                out.push_back(std::to_string(r->o_appTypeId) + "|" + std::to_string(r->o_status) + "|" +
                              (r->o_baselineDeltaSP ? r->o_baselineDeltaSP : "null") + "|" +
                              (r->o_baselineDeltaUpdate ? r->o_baselineDeltaUpdate : "null"));
            });
        });
    };
    // The row "33|0||" ends in two empty texts. The word "null" would appear only for a null
    // pointer, so the expectation also says that both pointers are set.
    EXPECT_EQ(baseline(2), (std::vector<std::string>{"1|8|SP6|6.1, 6.2", "33|0||", "81|2||5.4"}));
    EXPECT_TRUE(baseline(3).empty());

    // Update caches: the deleted one left out, the clients of each joined.
    const auto caches = rowsOf([&](std::vector<std::string>& out) {
        RptGetUpdateCacheInfo rec(nullptr);
        rec.setValues(0);
        return yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            const RptGetUpdateCacheInfo_t* r = rec.getDataPtr();
            // The three numbers are written without a separator: "112" is enabled 1, sync 1 and
            // status 2.
            out.push_back(std::string(r->o_updCachename) + "|" + std::to_string(r->o_isEnabled) +
                          std::to_string(r->o_atuoSyncWithHS) + std::to_string(r->o_cacheStatus) + "|" +
                          r->o_clientList);
        });
    });
    EXPECT_EQ(caches, (std::vector<std::string>{"ma01|112|fileserver01, mail01", "ma02|000|sqlprod01"}));

    // Service packs: the group sizes each row carries.
    const auto packs = rowsOf([&](std::vector<std::string>& out) {
        RptGetPatchCacheInfo rec(nullptr);
        rec.setValues(0);
        return yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            const RptGetPatchCacheInfo_t* r = rec.getDataPtr();
            // Leaves the callback for this row only, so the rows of other clients are passed over
            // and the fetch continues.
            if (r->o_clientId != 3) return;
            out.push_back(std::to_string(r->o_relId) + "/" + std::to_string(r->o_OSType) + " " +
                          std::to_string(r->o_totRowCount) + std::to_string(r->o_OSPacCount) +
                          std::to_string(r->o_pacCount) + " " + r->o_package);
        });
    });
    // The three digits are o_totRowCount, o_OSPacCount and o_pacCount. In these rows they match 3
    // rows for the client, 1 for release 16 or 2 for release 17, and 1 for each pair of release
    // and system type.
    EXPECT_EQ(packs, (std::vector<std::string>{"16/2 311 File System Core", "17/1 321 Cloud Apps",
                                               "17/2 321 Base Services"}));

    // Registry keys: the group's setting first, a null value stays null.
    const auto keys = rowsOf([&](std::vector<std::string>& out) {
        RptGetRegistryKeyInfo rec(nullptr);
        rec.setValues(0);
        return yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            const RptGetRegistryKeyInfo_t* r = rec.getDataPtr();
            out.push_back(std::to_string(r->o_clientGrpId) + "|" + r->o_clientName + "|" + r->o_keyName + "|" +
                          (r->o_value ? r->o_value : "null"));
        });
    });
    // A group's setting has its group id in front and the group's name in the client column, a
    // client's own setting has 0. The second row ends at its bar because o_value is an empty text
    // there. Quotes and angle brackets come through unchanged.
    EXPECT_EQ(keys, (std::vector<std::string>{"1|Servers|nStreamsPerClient|4", "0|fileserver01|sTempFolder|",
                                              "0|sqlprod01|sExtraArgs <x>|-a \"b\" <c>"}));
}

// A report job that selects clients narrows every job-bound body.
TEST(SummaryQueryFamilies, JobSelectionNarrowsTheClientBodies) {
    // The shared demo first: making it points the installation home at it.
    const std::string demoDb = demo().path(kManagementDb);
    TempInstallation inst("rpt-summary-queries-sel");
    installDatabaseCopy(inst, demoDb);
    // Two selected ids of kind 1, which here means clients 3 and 8. They go into the copy, so the
    // shared demo database keeps its job without a selection.
    execSqlite(inst.path(kManagementDb),
               "INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (9611, 1, 3), (9611, 1, 8);");
    // The selection alone is not enough: without a user the client bodies would return nothing for
    // job 9611.
    storeJobUser(inst.path(kManagementDb), 9611, 1);
    std::vector<int> clients;
    {
        RptGetClients rec(nullptr);
        rec.setValues(9611);
        EXPECT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { clients.push_back(rec.getDataPtr()->o_id); }), 0);
    }
    EXPECT_EQ(clients, (std::vector<int>{3, 8}));
    std::vector<std::string> caches;
    {
        RptGetUpdateCacheInfo rec(nullptr);
        rec.setValues(9611);
        EXPECT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(),
                                      [&] { caches.push_back(rec.getDataPtr()->o_updCachename); }),
                  0);
    }
    // ma01 stays because it serves fileserver01, which is client 3. ma02 serves only sqlprod01,
    // client 4, which is not selected.
    EXPECT_EQ(caches, (std::vector<std::string>{"ma01"}));
    // The connection belongs to the thread and not to this test, so it is reset while inst still
    // exists instead of being left to the next test.
    dbconfig::resetThreadConnection();
}

// The installed software: mode 1 takes the records with an operating
// system of their own, any other mode the 'Install' records of clients
// with one.
TEST(SummaryQueryFamilies, InstalledClientsByMode) {
    demo();
    auto run = [](int mode) {
        std::vector<std::string> rows;
        SimGetInstalledClientsInfo cur(nullptr);
        EXPECT_EQ(cur.setValues(mode), 0);
        const int rc = yvdbrow::forEachRow(cur, cur.getDataPtr(), [&] {
            const SimGetInstalledClientsInfo_t* r = cur.getDataPtr();
            rows.push_back(std::to_string(r->clientId) + "|" + r->release + "|" + std::to_string(r->appTypeId));
        });
        EXPECT_EQ(rc, 0) << cur.getErrorStr(rc);
        return rows;
    };
    EXPECT_EQ(run(1), (std::vector<std::string>{"2|11.1.0.1(SP5)|1002", "3|11.1.0.1(SP5)|33", "4|11.1.0.1(SP5)|81"}));
    EXPECT_EQ(run(0), (std::vector<std::string>{"2|11.1.0.1(SP5)|1002", "3|11.1.0.1(SP5)|33", "5|11.1.0.1(SP4)|33"}));
    // 7 stands for any mode other than 1 and has to give the same rows as 0.
    EXPECT_EQ(run(7), run(0));
}

// A release text longer than its 32 characters is cut at a character
// boundary.
TEST(SummaryQueryFamilies, LongReleaseTextIsCutAtACharacter) {
    // The shared demo first: making it points the installation home at it.
    const std::string demoDb = demo().path(kManagementDb);
    TempInstallation inst("rpt-summary-queries-long");
    installDatabaseCopy(inst, demoDb);
    std::string build;
    for (int i = 0; i < 20; ++i) build += "\xC3\xA4";  // 20 times a two-byte letter
    // Release 17 is the one the demo data shows as 11.1.0, which supplies the "11.1.0." in front
    // of the build. Client 10 is used so that the row can be picked out below.
    execSqlite(inst.path(kManagementDb), "INSERT INTO LicUsage (CId, ReleaseId, LicType, apptype, OpType, "
                                         "InstallFlag, SimOSID, Build) VALUES (10, 17, 1, 33, 'Install', 0, 5, " +
                                             sqlText(build) + ");");
    std::string release;
    SimGetInstalledClientsInfo cur(nullptr);
    ASSERT_EQ(cur.setValues(1), 0);
    EXPECT_EQ(yvdbrow::forEachRow(cur, cur.getDataPtr(),
                                  [&] {
                                      // The fetch also returns the records already in the copied
                                      // database, so only client 10 is kept. If its row did not
                                      // come, release would stay empty and the comparison would
                                      // fail.
                                      if (cur.getDataPtr()->clientId == 10) release = cur.getDataPtr()->release;
                                  }),
              0);
    // The prefix takes 7 of the 32 bytes and leaves 25. Twelve two-byte letters fill 24 of them,
    // and the thirteenth would be split, so the text ends after 31 bytes.
    std::string expected = "11.1.0.";
    for (int i = 0; i < 12; ++i) expected += "\xC3\xA4";
    EXPECT_EQ(release, expected);
    dbconfig::resetThreadConnection();
}

TEST(SummaryQueryFamilies, InstalledClientsBatchAsSent) {
    SimGetInstalledClientsInfo cur(nullptr);
    ASSERT_EQ(cur.setValues(1), 0);
    // Compares the complete text of the batch for mode 1 with a stored file and fetches no rows.
    // An intended change to the batch therefore needs the stored file changed with it.
    expectGoldenFile("summary_queries", "simGetInstalledClientsInfo_mode1.sql", cur.getArgumentText());
}

// Upgrade history of the demo server: releases below and above 15, the
// smallest build, no build, the records every reader leaves out.
TEST(SummaryQueryFamilies, UpgradeHistoryOfTheDemoServer) {
    demo();
    std::vector<std::string> rows;
    RptGetHSUpgradeHist cur(nullptr);
    ASSERT_EQ(cur.setValues(), 0);
    const int rc = yvdbrow::forEachRow(cur, cur.getDataPtr(), [&] {
        const RptGetHSUpgradeHist_t* r = cur.getDataPtr();
        // The last part passes the fetched columns on to upgradeEntryVersion, so the query and the
        // text made from its row are checked together.
        rows.push_back(std::to_string(r->releaseId) + "|" + r->release + "|" + r->buildId + "|" +
                       std::to_string(r->installTime) + "|" +
                       summarytexts::upgradeEntryVersion(r->releaseId, r->release, r->buildId));
    });
    EXPECT_EQ(rc, 0) << cur.getErrorStr(rc);
    // Below 15 the build follows the release, and a missing build counts as 0: 10.0 with 80 gives
    // 10.0.80, 10.5 without one gives 10.5.0. Above 15, 11.0.0 with build 5 is shown as 11, and
    // 11.1.0 with 1(SP5) as 11.1.0(SP5).
    EXPECT_EQ(rows, (std::vector<std::string>{"11|10.0|80|1577880000|10.0.80", "13|10.5||1609502400|10.5.0",
                                              "16|11.0.0|5|1672574400|11", "17|11.1.0|1(SP5)|1735732800|11.1.0(SP5)"}));
}

// The operation windows of an agent: its own rules, the client's rules for
// every agent and the rules of the client's groups.
TEST(SummaryQueryFamilies, OperationWindowsOfAnAgent) {
    // The clause is compared character by character, including its spacing. Application type 0
    // marks a rule for every agent, and a group's rule is recognised by client id 0 together with
    // the group id.
    EXPECT_EQ(summarytexts::opWindowWhereForAgent(4, 81),
              "(clientId=4 and appTypeId=81)or (clientId = 4 and appTypeId = 0)or (clientGroupId in (select "
              "ACG.clientGroupId from APP_ClientGroupAssoc as ACG where clientid = 4 ) and clientId = 0 and "
              "appTypeId = 0)");
    demo();
    auto ruleIds = [](int client, int app, long* counted) {
        APP_OpWindowRule rec(nullptr);
        // setWhere takes a format string, so the finished clause is passed as an argument to "%s"
        // and a percent sign in it would not be read as a conversion.
        rec.setWhere("%s", summarytexts::opWindowWhereForAgent(client, app).c_str());
        EXPECT_EQ(rec.getRowsInTable(counted), 0);
        std::vector<int> ids;
        EXPECT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { ids.push_back(rec.getDataPtr()->id); }), 0);
        // No order is set on this record, so the ids are sorted to make the comparison independent
        // of the order in which the rows arrive.
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // Starts at -1, a value no row count can have, so a count that was never written would not
    // match the number of fetched rows.
    long counted = -1;
    const auto sqlprod = ruleIds(4, 81, &counted);
    EXPECT_EQ(counted, static_cast<long>(sqlprod.size()));
    EXPECT_EQ(sqlprod, (std::vector<int>{2, 3}));  // sqlprod01 is in the group Servers
    EXPECT_EQ(ruleIds(9, 33, &counted), (std::vector<int>{}));

    // The management server's rules: two rows of one id and three of
    // another, together by order.
    APP_OpWindowRule rec(nullptr);
    rec.setWhere("appTypeId=%d", 1000);
    rec.setOrderBy("id");
    std::vector<std::string> rows;
    EXPECT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(),
                                  [&] {
                                      const APP_OpWindowRule_t* r = rec.getDataPtr();
                                      rows.push_back(std::to_string(r->id) + ":" + std::to_string(r->startTime));
                                  }),
              0);
    // Ordering by id leaves the order within one id open, so the texts are sorted before the
    // comparison. They sort as text, not as numbers.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"1:28800", "1:46800", "4:0", "4:43200", "4:82800"}));
}

}  // namespace
