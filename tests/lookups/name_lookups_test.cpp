// Names of the management server, the domain, agents, instances, backup
// sets, storage policies and media.
#include "LookupsFixture.h"

#include <cstring>

#include "LogCapture.h"
#include "Utf8Check.h"

using lookupstest::DemoLookups;
using lookupstest::OwnDemoLookups;

TEST(NameLookups, InstanceBackupSetPolicyAndBarCodeTexts) {
    genReportBase rpt(7713, 1);
    char buf[1024];
    const std::string na = "N/A";
    const std::string withCut = std::string("inst") + '\x12' + "rest";
    // got is a std::string because all the calls share buf: each result is copied before the next
    // call overwrites it. The elements of a braced list are evaluated from left to right, so the
    // calls do not mix.
    struct Case {
        const char* what;
        std::string got;
        std::string expected;
    };
    // The agent type decides the outcome: the same name is cut at 0x12 for type 6 and kept whole
    // for type 2. The cast on the null name picks the narrow overload, as a bare nullptr would fit
    // the wide one too. The policy name YV_DEFAULT is compared with its case, so "yv_default"
    // stays as it is. A bar code starts after the opening bracket and runs to the closing one or,
    // without it, to the end.
    const Case cases[] = {
        {"instance, agent type outside the shown set", rpt.getInstanceName(buf, sizeof buf, "inst1", 33), na},
        {"instance, agent type that cuts at 0x12", rpt.getInstanceName(buf, sizeof buf, withCut.c_str(), 6), "inst"},
        {"instance, agent type that keeps 0x12", rpt.getInstanceName(buf, sizeof buf, withCut.c_str(), 2), withCut},
        {"instance, null name", rpt.getInstanceName(buf, sizeof buf, static_cast<const char*>(nullptr), 2), ""},
        {"instance, wide form", rpt.getInstanceName(buf, sizeof buf, L"caf\u00e9\u0012x", 7), "caf\xC3\xA9"},
        {"backup set, agent type without backup sets", rpt.getBackupSetName(buf, sizeof buf, "bs", 600), na},
        {"backup set, agent type with backup sets", rpt.getBackupSetName(buf, sizeof buf, "defaultBackupSet", 1),
         "defaultBackupSet"},
        {"backup set, wide form of agent type 85", rpt.getBackupSetName(buf, sizeof buf, L"anything", 85),
         "Not applicable for this agent"},
        {"backup set, wide form otherwise", rpt.getBackupSetName(buf, sizeof buf, L"bs\u00fc", 1), "bs\xC3\xBC"},
        {"policy YV_DEFAULT", rpt.getStoragePolicyName(buf, sizeof buf, "YV_DEFAULT"), na},
        {"policy, empty name", rpt.getStoragePolicyName(buf, sizeof buf, ""), na},
        {"policy, lower-case yv_default", rpt.getStoragePolicyName(buf, sizeof buf, "yv_default"), "yv_default"},
        {"bar code in brackets", genReportBase::getBarCode(buf, sizeof buf, "MEDIA [000123L4]"), "000123L4"},
        {"bar code without its close", genReportBase::getBarCode(buf, sizeof buf, "[ABC"), "ABC"},
        {"no bar code", genReportBase::getBarCode(buf, sizeof buf, "ABC"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(NameLookups, AgentTypeNameIsAbbreviatedOnlyInHtmlWithLocaleZero) {
    char buf[1024];
    genReportBase html(7713, 1);
    genReportBase text(7713, 1);
    text.setFormat(2);
    genReportBase localised(7713, 1);
    localised.setLocaleId(1031);
    const char* name = "Windows File System";
    // Kept as a std::string because the later calls write to the same buf. Only its difference
    // from the full name is checked, so the short codes may change without breaking this test.
    const std::string abbreviated = html.getAppTypeName(buf, sizeof buf, name);
    EXPECT_NE(abbreviated, name);  // the legend's short codes
    EXPECT_STREQ(text.getAppTypeName(buf, sizeof buf, name), name);
    EXPECT_STREQ(localised.getAppTypeName(buf, sizeof buf, name), name);
    EXPECT_STREQ(html.getAppTypeName(buf, sizeof buf, nullptr), "");
}

// Every bounded copy cuts at a character boundary; size 1 gives "".
TEST(NameLookups, BoundedCopiesNeverSplitACharacter) {
    genReportBase rpt(7713, 1);
    const std::wstring wide = L"\u00e9\u00e9\u20ac\u20ac";  // 2 + 2 + 3 + 3 bytes
    const std::string narrow = "\xC3\xA9\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC";
    // The text takes 10 bytes and needs 11 with its terminator, so the sizes run from room for
    // nothing to room to spare. At size 6, five bytes are usable: the two 2-byte characters fit,
    // and the 3-byte one after them would end at byte 7, so a cut at a character boundary leaves
    // at most 4 bytes.
    for (size_t size = 1; size <= 12; ++size) {
        SCOPED_TRACE(size);
        char buf[16];
        // Filled with a non-zero byte so that a missing terminator shows up as extra text instead
        // of being hidden by a zero already there.
        std::memset(buf, 'x', sizeof buf);
        const std::string utf8 = rpt.getUTF8(buf, static_cast<int>(size), wide.c_str());
        EXPECT_LE(utf8.size(), size - 1);
        EXPECT_TRUE(isValidUtf8(utf8)) << utf8;
        // Whatever remains must be an unchanged beginning of the full text, so a substitute
        // character at the cut would fail.
        EXPECT_EQ(narrow.compare(0, utf8.size(), utf8), 0);
        const std::string names[] = {
            rpt.getInstanceName(buf, size, narrow.c_str(), 2), rpt.getBackupSetName(buf, size, narrow.c_str(), 1),
            rpt.getStoragePolicyName(buf, size, narrow.c_str()), rpt.getAppTypeName(buf, size, narrow.c_str())};
        for (const std::string& n : names) {
            EXPECT_LE(n.size(), size - 1);
            EXPECT_TRUE(isValidUtf8(n)) << n;
        }
    }
    char one[1] = {'x'};
    EXPECT_STREQ(rpt.getUTF8(one, 1, L"abc"), "");
    char buf[8];
    EXPECT_STREQ(rpt.getUTF8(buf, sizeof buf, nullptr), "");
}

TEST_F(DemoLookups, ManagementServerAndDomain) {
    genReportBase rpt(7713, 1);
    std::string name = "preset";
    // Preset to a value other than the expected one, so the check below proves that the call wrote
    // it.
    rptLookupOutcome how = RPT_LOOKUP_DB_ERROR;
    EXPECT_EQ(rpt.getHSName(name, &how), 1);
    EXPECT_EQ(name, "mgmtsrv01");
    EXPECT_EQ(how, RPT_LOOKUP_FOUND);

    unsigned long long id = 0;
    std::string server;
    char address[64];
    std::strcpy(address, "untouched");
    EXPECT_TRUE(rpt.getHiveCellInfo(id, server, address, sizeof address, 0, &how));  // 0: the local domain
    EXPECT_EQ(id, 1024u);  // the domain's number, shown in hexadecimal by the header
    EXPECT_EQ(server, "mgmtsrv01");
    EXPECT_STREQ(address, "10.20.0.10");
    // The remote domain has no server client here; a null address buffer is
    // not touched.
    EXPECT_TRUE(rpt.getHiveCellInfo(id, server, nullptr, 0, 5, &how));
    EXPECT_EQ(id, 2048u);

    // A domain that does not exist: false, outputs untouched, not an error.
    id = 7;
    server = "kept";
    EXPECT_FALSE(rpt.getHiveCellInfo(id, server, address, sizeof address, 77, &how));
    EXPECT_EQ(how, RPT_LOOKUP_NO_ROW);
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(server, "kept");
    EXPECT_FALSE(rpt.hasLookupError());
}

TEST_F(OwnDemoLookups, LocalDomainIdComesFromTheSettings) {
    // Domain 5 is the one asked for by number in the test above, where it gave 2048. Here the call
    // names no domain, so the same 2048 shows that the setting chose it.
    m_inst->setSetting("Platform", "nHiveCellId", "5");
    genReportBase rpt(7713, 1);
    unsigned long long id = 0;
    std::string server;
    EXPECT_TRUE(rpt.getHiveCellInfo(id, server, nullptr, 0));
    EXPECT_EQ(id, 2048u);
}

// A read that fails leaves the caller's string as it was, and tells "no
// row" from "could not ask".
TEST_F(OwnDemoLookups, FailedReadsLeaveTheOutputsAndTellTheirCause) {
    exec("DELETE FROM APP_HiveCell WHERE id = 2;");
    genReportBase rpt(7713, 1);
    std::string name = "preset";
    rptLookupOutcome how = RPT_LOOKUP_FOUND;
    EXPECT_EQ(rpt.getHSName(name, &how), 0);
    EXPECT_EQ(name, "preset");
    EXPECT_EQ(how, RPT_LOOKUP_NO_ROW);
    // A missing row is an answer, not a failure: how reports it, but the report is not marked.
    // Only the dropped table further down sets the lookup error.
    EXPECT_FALSE(rpt.hasLookupError());

    exec("DROP TABLE APP_HiveCell;");
    LogCapture logs;
    unsigned long long id = 9;
    EXPECT_EQ(rpt.getHSName(name, &how), 0);
    EXPECT_EQ(name, "preset");
    EXPECT_EQ(how, RPT_LOOKUP_DB_ERROR);
    EXPECT_FALSE(rpt.getHiveCellInfo(id, name, nullptr, 0, 0, &how));
    // Repeated on purpose: both calls must return false and report the database error, while the
    // log message counted below appears once.
    EXPECT_FALSE(rpt.getHiveCellInfo(id, name, nullptr, 0, 0, &how));
    EXPECT_EQ(how, RPT_LOOKUP_DB_ERROR);
    EXPECT_EQ(id, 9u);
    EXPECT_EQ(name, "preset");
    EXPECT_TRUE(rpt.hasLookupError());
    EXPECT_EQ(logs.count("HiveCell::getOneRow() failed error"), 1u) << logs.all();  // once per kind
}
