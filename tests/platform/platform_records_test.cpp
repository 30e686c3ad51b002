// The platform's security objects, small records and address-family
// preference: what later report code relies on when it builds them.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cstring>
#include <string>

#include "CJyIPAddr.h"
#include "DBtable.h"
#include "EvSecurityMgr.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "YvPlatformRecords.h"

namespace {

TEST(SecurityObjects, OwnTransactionRolledBackAtTheEndAndTheLocaleFromTheTopBits) {
    TempInstallation inst("rpt-secmgr");
    inst.writeFile("db/.keep", "");
    const std::string db = inst.path("db/management.db");
    execSqlite(db, "CREATE TABLE kept (x INTEGER);");
    dbconfig::resetThreadConnection();
    {
        EvVisibilityCheck check((5LL << 48) | 0x1234);
        EXPECT_EQ(check.getLocaleId(), 5);
        EXPECT_EQ(check.getMode(), 2);
        EXPECT_EQ(check.cachedWord(), 0u);
        ASSERT_EQ(check.startResult(), 0);
        // Its transaction is its own: what it writes is not seen outside and
        // goes when the object ends.
        ASSERT_EQ(check.transaction().execSql("INSERT INTO kept (x) VALUES (1)"), 0);
        EXPECT_EQ(scalarSqlite(db, "SELECT count(*) FROM kept"), "0");
    }
    dbconfig::resetThreadConnection();
    EXPECT_EQ(scalarSqlite(db, "SELECT count(*) FROM kept"), "0");
    EXPECT_EQ(EvReturnData::returnLocaleId(-1), 0xFFFF);
}

TEST(PlatformRecords, FileTransferRequestsStartZeroAndTextsAreCutWhole) {
    _YVS_FILE_COPY_INFO info;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&info.request);
    for (size_t i = 0; i < sizeof info.request; ++i) ASSERT_EQ(bytes[i], 0u) << i;
    EXPECT_EQ(info.headerSize, 0u);

    struct Case {
        std::string text;
        size_t kept;
    } cases[] = {
        {"/reports/a.html", 15},
        {std::string(1023, 'a'), 1023},
        {std::string(1500, 'a'), 1023},
        // "é" is two bytes: the one that would end at byte 1024 goes whole.
        {std::string(1022, 'a') + "\xC3\xA9", 1022},
    };
    for (const auto& c : cases) {
        yvsFilexferRequest r;
        yvsFilexferRequest::setText(r.sourcePath, c.text);
        EXPECT_EQ(std::strlen(r.sourcePath), c.kept);
        EXPECT_EQ(std::string(r.sourcePath), c.text.substr(0, c.kept));
    }
}

TEST(PlatformRecords, PreferredAddressFamilyFollowsTheSetting) {
    TempInstallation inst("rpt-family");
    struct Case {
        const char* setting;
        int family;
    } cases[] = {{"6", AF_INET6}, {"4", AF_INET}};
    for (const auto& c : cases) {
        inst.setSetting("DeroVazez", "nPreferredIPFamily", c.setting);
        EXPECT_EQ(CJyIPAddr::GetPreferredFamily(), c.family) << c.setting;
    }
    EXPECT_EQ(CJyIPAddr::FAMILY_IPV6, 10);
}

}  // namespace
