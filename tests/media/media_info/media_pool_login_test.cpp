// The storage-manager logins of the control hosts (archive manager stand-in
// ArchiveManagerHS::getDFMServerLogin) on a copy of the demo database: the
// password stored encrypted and given in clear only to the caller, the
// failures that leave every text empty, and no password in the logs.
#include <gtest/gtest.h>

#include <string>

#include "ArchiveManagerHS.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "YVPassword.h"

TEST(MediaPoolLogin, StoredPasswordReachesOnlyTheCaller) {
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
