// What the media information report's resource pools read, on copies of the
// demo database: the storage-manager logins of the control hosts (archive
// manager stand-in ArchiveManagerHS::getDFMServerLogin: the password stored
// encrypted and given in clear only to the caller, the failures that leave
// every text empty, no password in the logs) and the copies of a job with a
// storage-manager relation.
#include <gtest/gtest.h>

#include <string>

#include "ArchiveManagerHS.h"
#include "Db/Proc/RptOptGetStoragePoliciesForResourcePoolRequest.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "YVPassword.h"

TEST(MediaInfoPools, StoredPasswordReachesOnlyTheCaller) {
    ReportJobRunner runner("rpt-media-pool-login");
    const std::string clear = "Pw-for-dfm01!";
    std::string stored;
    ASSERT_TRUE(YVPassword::encrypt(clear, stored));
    EXPECT_EQ(stored.find(clear), std::string::npos);
    execSqlite(runner.databasePath(), "UPDATE RptMdDfmLogin SET password = '" + stored + "' WHERE controlHostId = 1;");

    ArchiveManagerHS manager(nullptr);
    std::string server = "old", user = "old", password = "old";
    EXPECT_EQ(manager.getDFMServerLogin(0, 0, 1, server, user, password, nullptr), 0);
    EXPECT_EQ(server, "dfm01.corp.example.net");
    EXPECT_EQ(user, "rptreader");
    EXPECT_EQ(password, clear);

    // No login for the control host; a password that cannot be decrypted;
    // the table unreadable: each a failure of its own, every text empty.
    const struct {
        const char* sql;
        int host;
        int code;
    } cases[] = {
        {"", 7, ArchiveManagerHS::kNoDfmLogin},
        {"UPDATE RptMdDfmLogin SET password = 'YVP1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA' WHERE controlHostId = 1;",
         1, ArchiveManagerHS::kDfmPasswordUnreadable},
        {"ALTER TABLE RptMdDfmLogin RENAME TO RptMdDfmLoginGone;", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        if (*c.sql) execSqlite(runner.databasePath(), c.sql);
        server = user = password = "old";
        const int rc = manager.getDFMServerLogin(0, 0, c.host, server, user, password, nullptr);
        if (c.code != 0)
            EXPECT_EQ(rc, c.code);
        else
            EXPECT_TRUE(rc != 0 && rc != ArchiveManagerHS::kNoDfmLogin && rc != ArchiveManagerHS::kDfmPasswordUnreadable)
                << rc;
        EXPECT_EQ(server, "");
        EXPECT_EQ(user, "");
        EXPECT_EQ(password, "");
    }
    EXPECT_EQ(runner.logs().all().find(clear), std::string::npos);
}

// The copies whose storage has a storage-manager relation, by control host,
// as the report job's selection names them.
TEST(MediaInfoPools, CopiesOfTheJobSelection) {
    ReportJobRunner runner("rpt-media-pool-copies");
    execSqlite(runner.databasePath(),
               "INSERT INTO RptMdPoolRelation (copyId, controlHostId, extRelationId, nodeId) VALUES (5, 2, 601, 3);"
               "INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (771001, 5, 2), (771002, 4, 3);");
    auto rows = [](int jobId) {
        RptOptGetStoragePoliciesForResourcePoolRequest rec(nullptr);
        std::string out;
        int rc = rec.setValues(jobId, 0);
        const RptOptGetStoragePoliciesForResourcePoolRequest_t* r = rec.getDataPtr();
        if (rc == 0)
            rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
                out += std::string(r->o_policyName) + "/" + r->o_copyName + " type " + std::to_string(r->o_copyType) +
                       " host " + std::to_string(r->o_controlHostId) + " [" + r->o_DFM + "] " +
                       std::to_string(r->o_ExtRelationId) + ":" + std::to_string(r->o_NodeId) + "\n";
            });
        EXPECT_EQ(rc, 0);
        return out;
    };
    EXPECT_EQ(rows(771000),
              "Server Plan/Primary type 1 host 1 [dfm01.corp.example.net] 501:1\n"
              "Server Plan/Offsite Tape type 2 host 1 [dfm01.corp.example.net] 502:2\n"
              "Database Plan/Primary type 1 host 2 [] 601:3\n");
    EXPECT_EQ(rows(771001), "Server Plan/Offsite Tape type 2 host 1 [dfm01.corp.example.net] 502:2\n");
    EXPECT_EQ(rows(771002), "Database Plan/Primary type 1 host 2 [] 601:3\n");
}
