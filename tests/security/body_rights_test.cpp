// The rights predicates of the SQLite bodies, one row per body: a user
// granted only the entities a row belongs to sees the row, and a user
// granted only the same ids under the other entity types does not.  A body
// that asks for the wrong entity type (a media agent for a client, a
// library for a backup set) fails both ways.
//
// Each body runs on the demo database as its file in db/sqlite/ stands,
// statement by statement with its inputs bound by name, inside a
// transaction that is rolled back: the two users (901, 902) have no group
// and no grant but the case's, the report job (990100) a stored selection
// of every time with the user.  Bodies that call the server's own SQL
// functions or read the data aging work tables are tested with their
// reports.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SecurityTestSupport.h"

namespace {

using Grant = std::pair<int, long long>;  // entity type, entity id
using Row = std::vector<std::string>;

constexpr int kRightUser = 901;
constexpr int kWrongUser = 902;
constexpr long long kReportJob = 990100;
// Client 1, media agent 3, library 4, storage policy 5, backup set 7.
const int kEntityTypes[] = {1, 3, 4, 5, 7};

// The case's text with $U (the user) and $J (the report job) filled in.
std::string filled(std::string text, int user) {
    for (auto [key, value] : {std::pair<std::string, std::string>{"$U", std::to_string(user)},
                              std::pair<std::string, std::string>{"$J", std::to_string(kReportJob)}})
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    return text;
}

std::string bodyFile(const std::string& name) {
    for (const char* kind : {"procs", "cursors"}) {
        std::ifstream in(std::string(RPT_SOURCE_DIR) + "/db/sqlite/" + kind + "/" + name + ".sql");
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }
    }
    ADD_FAILURE() << "no body file for " << name;
    return "";
}

void execOrFail(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        ADD_FAILURE() << (message ? message : "?") << "\n" << sql;
    sqlite3_free(message);
}

// The rows of the body's last statement that gives rows.
std::vector<Row> runBody(sqlite3* db, const std::string& name, const std::map<std::string, std::string>& inputs) {
    const std::string body = bodyFile(name);
    std::vector<Row> rows;
    const char* next = body.c_str();
    while (*next) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, next, -1, &st, &tail) != SQLITE_OK) {
            ADD_FAILURE() << name << ": " << sqlite3_errmsg(db);
            return {};
        }
        next = tail;
        if (!st) continue;  // comments at the end
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
            const std::string param = sqlite3_bind_parameter_name(st, i) + 1;
            const auto input = inputs.find(param);
            if (input == inputs.end()) {
                ADD_FAILURE() << name << ": no value for :" << param;
                sqlite3_finalize(st);
                return {};
            }
            sqlite3_bind_text(st, i, input->second.c_str(), -1, SQLITE_TRANSIENT);
        }
        std::vector<Row> got;
        int rc = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* text = sqlite3_column_text(st, c);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            got.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) ADD_FAILURE() << name << ": " << sqlite3_errmsg(db);
        if (sqlite3_column_count(st) > 0) rows = std::move(got);
        sqlite3_finalize(st);
    }
    return rows;
}

struct BodyCase {
    const char* body;
    std::map<std::string, std::string> inputs;  // by name; $U the user, $J the report job
    std::vector<Grant> right;                   // what the row belongs to
    std::vector<std::string> shows;             // texts that one row holds (each in one of its fields)
    std::vector<std::string> setup{};           // statements before the body runs
};

// The same ids under every other entity type.
// A media agent is also seen by the client rule (the client it is), so a
// grant on its client is no other type for it.
std::vector<Grant> otherTypes(const std::vector<Grant>& right) {
    const std::set<Grant> own(right.begin(), right.end());
    std::set<Grant> out;
    for (const Grant& g : right)
        for (int type : kEntityTypes)
            if (!own.count({type, g.second}) && !(g.first == 3 && type == 1)) out.insert({type, g.second});
    return {out.begin(), out.end()};
}

// Whether the body, run for `user` granted `grants`, lists the case's row.
bool listsRow(const BodyCase& c, int user, const std::vector<Grant>& grants) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(sectest::databasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << sectest::databasePath();
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 10000);
    execOrFail(db, "BEGIN");
    // A user of no group, like the report reader mlee otherwise.
    execOrFail(db, "INSERT INTO UMUsers SELECT " + std::to_string(user) +
                       ", name, description, 'rights" + std::to_string(user) +
                       "', password, email, datePasswordSet, dateExpires, policy, 1, 0, modified, pVer, Pager, "
                       "lastLogInTime, credSetTime, umDSproviderId, 'rights-" + std::to_string(user) +
                       "', 'rights-" + std::to_string(user) + "', origHCId, salt, companyId FROM UMUsers WHERE id = 3");
    for (size_t i = 0; i < grants.size(); ++i)
        execOrFail(db, "INSERT INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, "
                       "capabilities) VALUES (" + std::to_string(99000 + i) + ", " + std::to_string(user) + ", 0, " +
                           std::to_string(grants[i].first) + ", " + std::to_string(grants[i].second) + ", 1)");
    execOrFail(db, filled("INSERT OR REPLACE INTO RptJobSelection (reportJobId, fromTime, toTime, userId) "
                          "VALUES ($J, 0, 9999999999, $U)", user));
    for (const std::string& sql : c.setup) execOrFail(db, filled(sql, user));
    std::map<std::string, std::string> inputs;
    for (const auto& [name, value] : c.inputs) inputs[name] = filled(value, user);
    const std::vector<Row> rows = runBody(db, c.body, inputs);
    execOrFail(db, "ROLLBACK");
    sqlite3_close(db);
    for (const Row& row : rows) {
        bool all = true;
        for (const std::string& text : c.shows) {
            const std::string want = filled(text, user);
            bool found = false;
            for (const std::string& field : row) found = found || field.find(want) != std::string::npos;
            all = all && found;
        }
        if (all) return true;
    }
    return false;
}

TEST(BodyRights, EachBodyShowsARowToTheUserOfItsEntitiesOnly) {
    const std::map<std::string, std::string> job = {{"jobId", "$J"}};
    const std::string readinessRequest =
        "INSERT OR REPLACE INTO RptHCRRequest (id, jobId, userId) VALUES ($J, $J, $U)";
    // An administrative job of the history that names no entity but the
    // client of its row in `clientRow` (fileserver01).
    auto adminJobOfFileserver = [](const std::string& job, const std::string& opType, const std::string& clientRow) {
        return BodyCase{"RptAdminHistoryInfo",
                        {{"reportJobId", "$J"}},
                        {{1, 3}},
                        {job},
                        {"INSERT INTO RptJhAdminJob (jobId, hiveCellId, opType, status, startTime) VALUES (" + job +
                             ", 2, " + opType + ", 1, 1000)",
                         clientRow}};
    };
    // A grant of the group "Help Desk, First Line" on `entity` (type, id),
    // shown only to whom may see the whole domain (a grant on every client).
    auto helpDeskGrant = [&job](const std::string& entity, std::vector<std::string> shows) {
        return BodyCase{"RptGetCapabilities",
                        job,
                        {{1, 0}},
                        std::move(shows),
                        {"INSERT INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, "
                         "capabilities) VALUES (99100, 0, 11, " + entity + ", 1)"}};
    };
    // Demo ids: clients 2 mgmtsrv01, 3 fileserver01, 4 sqlprod01, 8 ma01,
    // 9 ma02, 14 nas01, 22 standalone01; libraries 1 TapeLib01, 2
    // DiskLib01; storage policy 9 Server Plan.
    const std::vector<BodyCase> cases = {
        // NAS backups: an archive file of sqlprod01's, with its policy's name.
        {"RptNASClients", job, {{1, 4}, {5, 9}}, {"NAS_sqlprod01_data_diff", "Server Plan", "Primary"}},
        // Administrative jobs: the recovery of fileserver01 (its task's client).
        {"RptAdminHistoryInfo", {{"reportJobId", "$J"}}, {{1, 3}}, {"3200104"}},
        // ... a software download that updated fileserver01 alone, and a log
        // monitoring of fileserver01 alone (by its name).
        adminJobOfFileserver("990201", "66",
                             "INSERT INTO JMMorvaneUpdateStatus (jobId, hiveCellId, clientId, clientName, status, "
                             "category) VALUES (990201, 2, 3, 'fileserver01', 1, 1)"),
        adminJobOfFileserver("990202", "93",
                             "INSERT INTO RptAhLmClientStatus (jobId, clientName, status, reason, lineMatches) "
                             "VALUES (990202, 'fileserver01', 1, 1, 12)"),
        {"RptBkpHistoryInfo", job, {{1, 22}, {3, 8}, {5, 9}}, {"3900002", "ma01", "Server Plan"}},
        {"RptBkpStatusTracking", job, {{1, 2}, {5, 9}, {4, 2}}, {"mgmtsrv01", "Server Plan", "Disk Library 01"}},
        {"RptCanUserSeeNode",
         {{"userId", "$U"}, {"clientId", "3"}, {"appTypeId", "0"}, {"instanceId", "0"}, {"backupsetId", "0"},
          {"subclientId", "0"}, {"entityType", "0"}, {"entityId", "0"}},
         {{1, 3}},
         {"$U"}},
        // A group's grant on sqlprod01, shown to whom may see that client.
        {"RptGetCapabilities", job, {{1, 4}}, {"Help Desk, First Line", "Client", "sqlprod01"}},
        // ... and mlee's grant on the subclient policy File Server Policy
        // (backup set 4; library 4 is another entity).
        {"RptGetCapabilities", job, {{7, 4}}, {"mlee", "Backup Set", "File Server Policy"}},
        // ... jsmith's grant on the store of Server Plan's primary copy, shown
        // to whom may see that policy; a grant on the domain and one of a
        // kind the report has no name for.
        {"RptGetCapabilities", job, {{5, 9}}, {"jsmith", "Deduplication Store", "SP1_Primary_Store"}},
        helpDeskGrant("2018, 2", {"Help Desk, First Line", "Domain", "Id 2"}),
        helpDeskGrant("9999, 5", {"Help Desk, First Line", "Type 9999", "Id 5"}),
        {"RptGetClients", job, {{1, 3}, {1, 8}}, {"fileserver01", "Media Agent 01"}},
        // A data interface pair: the client sqlprod01 and the media agent ma02.
        {"RptGetInterfacePairs", {{"jobId", "$J"}, {"userId", "$U"}}, {{1, 4}, {3, 9}}, {"sqlprod01", "ma02"}},
        {"RptGetUpdateCacheInfo", job, {{1, 8}, {1, 3}}, {"Media Agent 01", "fileserver01"}},
        {"RptGetHCRIDAApplicationCheck", {{"hcrId", "$J"}}, {{1, 3}}, {"clientName=\"fileserver01\""},
         {readinessRequest}},
        {"RptGetHCReadiness", {{"jobId", "$J"}, {"hcrId", "0"}}, {{1, 3}, {3, 9}, {4, 2}},
         {"fileserver01", "ma02", "Disk Library 01"}, {readinessRequest}},
        // A replication pair's readiness: fileserver01 to the media agent
        // ma02, its destination seen by a grant on the media agent.
        {"RptGetRepSetReadiness", job, {{1, 3}, {3, 9}}, {"Finance set", "ma02"}, {readinessRequest}},
        {"RptGetMagLibs", job, {{4, 2}, {3, 9}}, {"/mnt/disk01/vol1", "ma02"}},
        {"RptMAPerformance", job, {{3, 8}}, {"Media Agent 01"}},
        {"RptGetMediaForCopies", job, {{5, 9}, {4, 1}}, {"TP0001L6", "Server Plan"}},
        {"RptGetMediaForRecovery", job, {{1, 3}, {4, 2}, {5, 9}}, {"DISK_V01", "DiskLib01", "Server Plan"}},
        {"RptGetMediaList", job, {{4, 1}, {5, 9}}, {"TP0102L6"}},
        // A replication pair of fileserver01 to the media agent ma02, named
        // whole: its media-agent end seen as a client or by a grant on the
        // media agent, as the interface pairs above.
        {"RptGetReplicaStats", job, {{1, 3}, {1, 9}}, {"D:\\Shares\\Finance", "fileserver01", "ma02"}},
        {"RptGetReplicaStats", job, {{1, 3}, {3, 9}}, {"D:\\Shares\\Finance", "fileserver01", "ma02"}},
        {"RptMagReconGetDanglingVol", job, {{4, 2}, {5, 9}, {3, 9}}, {"/mnt/disklib01/mp1", "ma02"}},
        {"RptMagReconGetOrphanJob", job, {{1, 3}, {4, 2}, {5, 2}, {3, 9}}, {"2900007", "ma02"}},
        {"RptMagReconGetPrunedVol", job, {{4, 2}, {5, 9}, {3, 9}}, {"/mnt/disklib01/mp1", "ma02"}},
        {"RptRstHistoryInfo", job, {{1, 3}}, {"3100001"}},
        {"RptStubRecallHistory", job, {{1, 3}}, {"\\\\fileserver01\\share\\reports\\q3.xlsx"}},
        {"rptGetIDAList", {{"filter", ""}, {"clientId", "3"}, {"userId", "$U"}}, {{1, 3}}, {"fileserver01"}},
        {"rptOptGetStoragePoliciesForResourcePoolRequest", job, {{5, 9}}, {"Offsite Tape"}},
        // A subclient policy is a backup set (7).
        {"rptGetSubclientPolicy",
         {{"userId", "$U"}, {"canSeeAll", "0"}},
         {{7, 9901}},
         {"Templates of the rights test"},
         {"INSERT INTO APP_BackupSetName (id, name, status) VALUES (9901, 'Templates of the rights test', 128)",
          "INSERT INTO APP_Application (id, clientId, appTypeId, backupSet, subclientName) "
          "VALUES (99001, 2, 1030, 9901, 'template')"}},
    };
    for (const BodyCase& c : cases) {
        EXPECT_TRUE(listsRow(c, kRightUser, c.right)) << c.body << " (" << c.shows.front() << "): hidden from the user of its entities";
        EXPECT_FALSE(listsRow(c, kWrongUser, otherTypes(c.right))) << c.body << ": shown to a user of other types";
    }
}

}  // namespace

namespace {

// A replication pair is the row of both its ends: shown to a demo user who
// may see its source or its destination, the name of an end he may not see
// left out (its id kept: the attempts are read by the source's id).  The
// pairs: 1 fileserver01 to ma02, 2 sqlprod01 to ma02, 3 mail01 to ma01.
TEST(BodyRights, ReplicationPairsByEitherEnd) {
    const struct {
        int user;
        std::vector<std::string> pairs;  // pair: source (id) -> destination (id)
    } cases[] = {
        {1, {"1: fileserver01 (3) -> ma02 (9)", "2: sqlprod01 (4) -> ma02 (9)", "3: mail01 (5) -> ma01 (8)"}},
        // jsmith: sqlprod01 and ma02, not fileserver01.
        {2, {"1:  (3) -> ma02 (9)", "2: sqlprod01 (4) -> ma02 (9)"}},
        // mlee: fileserver01, sqlprod01 and ma02; neither end of pair 3.
        {3, {"1: fileserver01 (3) -> ma02 (9)", "2: sqlprod01 (4) -> ma02 (9)"}},
        // CORP\duser: the media agents of Data Movers and sqlprod01.
        {7, {"1:  (3) -> ma02 (9)", "2: sqlprod01 (4) -> ma02 (9)", "3:  (5) -> ma01 (8)"}},
        // atorres: laptop_01 alone.
        {6, {}},
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(sectest::databasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    for (const auto& c : cases) {
        execOrFail(db, "BEGIN");
        execOrFail(db, filled("INSERT OR REPLACE INTO RptJobSelection (reportJobId, fromTime, toTime, userId) "
                              "VALUES ($J, 0, 9999999999, $U)",
                              c.user));
        std::vector<std::string> seen;
        for (const Row& r : runBody(db, "RptGetReplicaStats", {{"jobId", std::to_string(kReportJob)}})) {
            ASSERT_EQ(r.size(), 22u);
            // The host and display names go with the name.
            EXPECT_EQ(r[3].empty(), r[4].empty() && r[21].empty()) << "pair " << r[1];
            EXPECT_EQ(r[6].empty(), r[7].empty()) << "pair " << r[1];
            seen.push_back(r[1] + ": " + r[3] + " (" + r[2] + ") -> " + r[6] + " (" + r[5] + ")");
        }
        execOrFail(db, "ROLLBACK");
        EXPECT_EQ(seen, c.pairs) << "user " << c.user;
    }
    sqlite3_close(db);
}

}  // namespace
