// The bodies of the configuration summary that list clients and what
// belongs to them apply the job's user (RptJobSelection.userId) besides
// its selection, over the demo: the client table, service packs, update
// caches, registry keys, pre/post commands and data-loss prevention; and
// the legal holds, which name a storage policy.  mlee (user 3) may see
// fileserver01, sqlprod01, laptop_01 and laptopx01, and no storage policy.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CsTestSupport.h"
#include "Db/Proc/GetDLPProp.h"
#include "Db/Proc/RptGetClients.h"
#include "Db/Proc/RptGetPatchCacheInfo.h"
#include "Db/Proc/RptGetPrePostInfo.h"
#include "Db/Proc/RptGetRegistryKeyInfo.h"
#include "Db/Proc/RptGetUpdateCacheInfo.h"
#include "HtmlCheck.h"
#include "SqliteExec.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

// Every name a family's rows show for report job `job`, each name of a
// list column (", ") on its own.
template <class Family, class Names, class Bind>
std::set<std::string> namesOf(int job, Names names, Bind bind) {
    std::set<std::string> all;
    Family rec(nullptr);
    int rc = bind(rec, job);
    if (rc == 0) {
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            for (const std::string& text : names(*rec.getDataPtr())) {
                for (size_t from = 0; from <= text.size();) {
                    const size_t end = std::min(text.find(", ", from), text.size());
                    if (end > from) all.insert(text.substr(from, end - from));
                    from = end + 2;
                }
            }
        });
    }
    EXPECT_EQ(rc, 0) << "job " << job;
    return all;
}

const char* orEmpty(const char* text) { return text ? text : ""; }

struct Body {
    const char* name;
    std::function<std::set<std::string>(int job)> names;
    bool readerHasRows = true;  // mlee sees rows of her own
};

// A body whose one input is the job id, and the names of its row.
template <class Family, class Row>
Body jobBody(const char* name, std::vector<std::string> (*names)(const Row&), bool readerHasRows = true) {
    return {name,
            [names](int job) {
                return namesOf<Family>(job, names, [](Family& rec, int j) { return rec.setValues(j); });
            },
            readerHasRows};
}

const std::vector<Body>& bodies() {
    static const std::vector<Body> all = {
        jobBody<RptGetClients, RptGetClients_t>("RptGetClients",
                                                [](const RptGetClients_t& r) {
                                                    return std::vector<std::string>{r.o_name, r.o_displayname,
                                                                                    orEmpty(r.o_UpdateCache)};
                                                }),
        jobBody<RptGetPatchCacheInfo, RptGetPatchCacheInfo_t>(
            "RptGetPatchCacheInfo",
            [](const RptGetPatchCacheInfo_t& r) {
                return std::vector<std::string>{r.o_clientName, r.o_clientDisplayName};
            }),
        jobBody<RptGetUpdateCacheInfo, RptGetUpdateCacheInfo_t>(
            "RptGetUpdateCacheInfo",
            [](const RptGetUpdateCacheInfo_t& r) {
                return std::vector<std::string>{r.o_updCachename, r.o_updCacheDisplayName, r.o_clientList};
            }),
        jobBody<RptGetRegistryKeyInfo, RptGetRegistryKeyInfo_t>(
            "RptGetRegistryKeyInfo",
            [](const RptGetRegistryKeyInfo_t& r) {
                return std::vector<std::string>{r.o_clientName, r.o_clientDisplayName};
            }),
        jobBody<RptGetPrePostInfo, RptGetPrePostInfo_t>(
            "RptGetPrePostInfo",
            [](const RptGetPrePostInfo_t& r) {
                return std::vector<std::string>{r.o_clientName, r.o_clientDisplayName, r.o_prebackup};
            }),
        {"GetDLPProp",
         [](int job) {
             return namesOf<GetDLPProp>(
                 job,
                 [](const GetDLPProp_t& r) {
                     return std::vector<std::string>{orEmpty(r.clientName), orEmpty(r.clientDisplayName)};
                 },
                 [](GetDLPProp& rec, int j) { return rec.setValues(0, j); });
         }},
    };
    return all;
}

// The names of the clients `user` may see (as clients, or as media agents:
// an update cache and the cache a client takes its updates from are named
// by the media agent rule), and of those the user may not.
std::set<std::string> clientNames(int user, bool visible) {
    const std::string seen = " (SELECT clientId FROM rpt_jc_client_visible WHERE userId = " + std::to_string(user) +
                             " UNION SELECT entityId FROM rpt_readiness_visible WHERE entityType = 3 AND userId = " +
                             std::to_string(user) + ")";
    const std::string all = cstest::scalar(
        "SELECT group_concat(n, char(10)) FROM (SELECT name AS n FROM APP_Client WHERE id " +
        std::string(visible ? "IN" : "NOT IN") + seen +
        " UNION SELECT displayName FROM APP_Client WHERE coalesce(displayName, '') <> '' AND id " +
        (visible ? "IN" : "NOT IN") + seen + ")");
    std::set<std::string> names;
    for (size_t from = 0; from < all.size();) {
        const size_t end = std::min(all.find('\n', from), all.size());
        names.insert(all.substr(from, end - from));
        from = end + 1;
    }
    return names;
}

}  // namespace

// Nothing selected: the administrator's job shows clients mlee may not
// see in every body; mlee's job shows only hers (and some of them where
// they have rows).  A job without a stored selection shows none.
TEST(ConfigSummaryRights, ClientBodiesApplyTheJobsUser) {
    cstest::installation();
    const std::set<std::string> hidden = clientNames(3, false);
    const std::set<std::string> visible = clientNames(3, true);
    ASSERT_EQ(hidden.count("mgmtsrv01"), 1u);
    ASSERT_EQ(visible.count("fileserver01"), 1u);
    // The management server's own registry key and the data-loss
    // prevention of mail01, for the administrator to see.
    struct Rows {
        Rows() {
            execSqlite(cstest::databasePath(),
                       "INSERT INTO RptCsRegistryKey (id, clientId, clientGroupId, keyName, type, relativePath, "
                       "enabled, value) VALUES (977311, 2, 0, 'nServerKey', 'INTEGER', 'Server', 1, '1');"
                       "INSERT INTO RptCsDlpClient (clientId, contents) VALUES (5, '/mail');");
        }
        ~Rows() {
            execSqlite(cstest::databasePath(),
                       "DELETE FROM RptCsRegistryKey WHERE id = 977311; DELETE FROM RptCsDlpClient WHERE clientId = 5;");
        }
    } rows;
    cstest::storeSelection(977311, 1);
    cstest::storeSelection(977313, 3);
    execSqlite(cstest::databasePath(), "DELETE FROM RptJobSelection WHERE reportJobId = 977319;");
    for (const Body& body : bodies()) {
        SCOPED_TRACE(body.name);
        const std::set<std::string> administrator = body.names(977311);
        std::vector<std::string> others;
        for (const std::string& name : administrator)
            if (hidden.count(name)) others.push_back(name);
        EXPECT_FALSE(others.empty());
        const std::set<std::string> reader = body.names(977313);
        std::vector<std::string> shown, own;
        for (const std::string& name : reader) {
            if (hidden.count(name)) shown.push_back(name);
            if (visible.count(name)) own.push_back(name);
        }
        EXPECT_EQ(shown, std::vector<std::string>{});
        EXPECT_EQ(!own.empty(), body.readerHasRows);
        EXPECT_EQ(body.names(977319), std::set<std::string>{});
    }
}

// The management server is a client like the others: its service packs,
// registry keys and update-cache name are mlee's only when she may see it.
// Selecting a client she may not see selects nothing for her.
TEST(ConfigSummaryRights, ASelectedClientOutsideTheRightsShowsNothing) {
    cstest::installation();
    cstest::storeSelection(977314, 3, {{1, 2}, {1, 5}});
    cstest::storeSelection(977315, 1, {{1, 2}, {1, 5}});
    for (const Body& body : bodies()) {
        SCOPED_TRACE(body.name);
        EXPECT_EQ(body.names(977314), std::set<std::string>{});
    }
    EXPECT_EQ(bodies()[1].names(977315).count("mgmtsrv01"), 1u);
}

namespace {

// The summary in HTML with the configuration-summary options `flags`, as
// user `user`.
cstest::ReportRun runAs(long user, const std::string& flags) {
    static unsigned long long job = 977320;
    genReportsStorageAssociation report(++job);
    cstest::RunSetup setup;
    setup.userId = user;
    setup.reportOptionXml = "<configSummaryOptions " + flags + "/>";
    cstest::setUp(report, 7731, setup);
    const cstest::ReportRun run = cstest::generate(report, ".html");
    EXPECT_FALSE(run.databaseError);
    return run;
}

}  // namespace

// The legal holds name their storage policy only: a hold on a policy the
// report's user may not see is left out (mlee may see none of the demo's
// until she has a right on Server Plan, id 9).
TEST(ConfigSummaryRights, LegalHoldsOfPoliciesOutsideTheRightsAreLeftOut) {
    cstest::installation();
    const auto holds = [](long user) {
        const cstest::ReportRun run = runAs(user, "flag20=\"1\"");
        std::vector<std::string> shown;
        for (const char* name : {"Case 2025-17", "HR dispute", "Old matter", "File Archive", "Server Plan"})
            if (run.output.find(name) != std::string::npos) shown.push_back(name);
        return shown;
    };
    EXPECT_EQ(holds(1), (std::vector<std::string>{"Case 2025-17", "HR dispute", "Old matter", "File Archive",
                                                  "Server Plan"}));
    EXPECT_EQ(holds(3), std::vector<std::string>{});
    const cstest::Grant serverPlan(3, 5, 9);
    EXPECT_EQ(holds(3), (std::vector<std::string>{"HR dispute", "Old matter", "Server Plan"}));
}

// An alert the user may see lists the entities it watches by their stored
// names: a node of a client the user may not see is left out (jsmith may
// see the alert "Backup job failed", not fileserver01, which it watches).
TEST(ConfigSummaryRights, AlertEntitiesOutsideTheRightsAreLeftOut) {
    cstest::installation();
    for (long user : {1L, 2L, 3L}) {
        SCOPED_TRACE(user);
        const cstest::ReportRun run = runAs(user, "flag11=\"1\"");
        const std::string alert = htmlcheck::tableHolding(run.output, "Backup job failed");
        ASSERT_NE(alert, "");
        EXPECT_EQ(alert.find("[fileserver01]") != std::string::npos, user != 2) << alert;
        EXPECT_EQ(alert.find("fileserver01/File System") != std::string::npos, user != 2) << alert;
    }
}
