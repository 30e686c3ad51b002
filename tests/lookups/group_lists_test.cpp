// Client-group lists, storage-policy lists, the media of an administrative
// job and the media a data-aging job recycled.
#include "LookupsFixture.h"

#include "DBQueryCount.h"

#include "LogCapture.h"
#include "TestFiles.h"

using lookupstest::DemoLookups;
using lookupstest::OwnDemoLookups;

TEST_F(DemoLookups, ClientGroupListsInHtmlAndText) {
    genReportBase html(7713, 1);
    genReportBase text(7713, 1);
    text.setFormat(2);
    text.setTextDelim(",");
    struct Case {
        genReportBase* rpt;
        unsigned int client;
        bool any;
        const char* list;
    };
    const Case cases[] = {
        {&html, 22, false, ""},
        {&html, 4, true, "Servers<BR>Databases"},
        {&text, 4, true, "Servers; Databases"},
        {&html, 16, true, "R&amp;D &quot;Lab&quot; &lt;north&gt;"},
        {&text, 16, true, "R&D \"Lab\" <north>"},
    };
    for (const Case& c : cases) {
        std::string list = "stale";
        rptLookupOutcome how = RPT_LOOKUP_DB_ERROR;
        EXPECT_EQ(c.rpt->getClientGroupList(c.client, list, &how), c.any) << c.client;
        EXPECT_EQ(list, c.list) << c.client;
        EXPECT_EQ(how, c.any ? RPT_LOOKUP_FOUND : RPT_LOOKUP_NO_ROW);
    }
    EXPECT_FALSE(html.hasLookupError());
    EXPECT_FALSE(text.hasLookupError());
}

// The group lists of client after client run one statement with the client
// bound: compiled for the first client only (with the client in its text,
// one statement was compiled per client).
TEST_F(DemoLookups, ClientGroupListsOfManyClientsCompileOneStatement) {
    genReportBase rpt(7713, 1);
    std::string list;
    rpt.getClientGroupList(4, list);
    const dbconfig::StatementCounts before = dbconfig::threadStatementCounts();
    int any = 0;
    for (unsigned int client : {4u, 16u, 22u, 1u, 2u, 3u, 5u, 6u}) any += rpt.getClientGroupList(client, list) ? 1 : 0;
    const dbconfig::StatementCounts after = dbconfig::threadStatementCounts();
    EXPECT_GE(any, 2);
    EXPECT_EQ(after.run - before.run, 8u);
    EXPECT_EQ(after.compiled - before.compiled, 0u);
    EXPECT_FALSE(rpt.hasLookupError());
}

// In delimited text the list is one field: quoted because of its quotes.
TEST_F(DemoLookups, ClientGroupListIsOneQuotedTextField) {
    TempInstallation& inst = demo();
    genReportBase rpt(7713, 1);
    rpt.setFormat(2);
    rpt.setTextDelim(",");
    ASSERT_TRUE(rpt.setReportFile(inst.path("Reports/groups.csv").c_str()));
    std::string list;
    ASSERT_TRUE(rpt.getClientGroupList(16, list));
    rpt.textInsertData("labclient01");
    rpt.textInsertData(list.c_str(), true);
    rpt.flushFile();
    const std::string out = testfiles::readFile(inst.path("Reports/groups.csv"));
    EXPECT_NE(out.find("labclient01,\"R&D \"\"Lab\"\" "), std::string::npos) << out;
}

TEST_F(DemoLookups, StoragePoliciesAreAppended) {
    genReportBase rpt(7713, 1);
    std::vector<unsigned long long> ids{4294967301ULL};
    EXPECT_TRUE(rpt.getAGList(ids));
    // 5 has no default copy and 8 is of type 4.
    EXPECT_EQ(ids, (std::vector<unsigned long long>{4294967301ULL, 2, 3, 4, 6, 7, 9}));
}

TEST(GroupLists, MediaOfAnAdministrativeJob) {
    genReportBase rpt(7713, 1);
    struct Case {
        const wchar_t* text;
        const char* media;
    };
    const Case cases[] = {
        {L"[m0][a][b][c][m4][d][e][f]", "m0, m4"},
        {L"x [100%d] y [s] [t] [u] [%s ok]", "100%d, %s ok"},
        {L"[AB] [never closed", "AB"},
        {L"[open [x] [y] [z] [m4]", "open [x, m4"},
        {L"no brackets here", "no brackets here"},
        {nullptr, ""},
        {L"caf\u00e9 [b\u00fcro]", "b\xC3\xBCro"},
    };
    for (const Case& c : cases) {
        std::string media = "stale";
        rpt.getERMedia(c.text, media);
        EXPECT_EQ(media, c.media);
    }
}

TEST_F(DemoLookups, RecycledMediaOfDataAgingJobs) {
    genReportBase rpt(7713, 1);
    std::string media = "stale";
    rpt.getPruneMedia(0, 1210, media);
    EXPECT_EQ(media, "000101L8, 000102L8, 000103L8");
    rpt.getPruneMedia(0, 1211, media);
    EXPECT_EQ(media, "None");
    // A 64-bit id is refused, never narrowed to the id of another job.
    LogCapture logs;
    rpt.getPruneMedia(1, 1210, media);
    EXPECT_EQ(media, "");
    EXPECT_TRUE(logs.contains("Job id [4294968506] does not fit")) << logs.all();
    EXPECT_FALSE(rpt.hasLookupError());
}

// A fetch error keeps what was read, reaches the caller and marks the report.
TEST_F(OwnDemoLookups, ListErrorsReachTheCaller) {
    exec("DROP TABLE DAMediaRecycledAlertInfo; DROP TABLE archGroup; DROP TABLE APP_ClientGroup;");
    genReportBase rpt(7713, 1);
    LogCapture logs;
    std::string media = "stale";
    rptLookupOutcome how = RPT_LOOKUP_FOUND;
    rpt.getPruneMedia(0, 1210, media, &how);
    EXPECT_EQ(media, "");  // and not the no-media text
    EXPECT_EQ(how, RPT_LOOKUP_DB_ERROR);

    std::string groups = "stale";
    how = RPT_LOOKUP_FOUND;
    EXPECT_FALSE(rpt.getClientGroupList(4, groups, &how));
    EXPECT_EQ(groups, "");
    EXPECT_EQ(how, RPT_LOOKUP_DB_ERROR);

    std::vector<unsigned long long> ids{9};
    EXPECT_FALSE(rpt.getAGList(ids));
    EXPECT_EQ(ids, (std::vector<unsigned long long>{9}));

    EXPECT_EQ(rpt.lookupErrorKinds(),
              (std::set<std::string>{"client group list", "recycled media", "storage policy list"}));
    EXPECT_TRUE(logs.contains("Error fetching media list for job [1210]")) << logs.all();
    EXPECT_TRUE(logs.contains("Error fetching group list for [4]")) << logs.all();
}

// A fetch error after some rows keeps the rows read before it (a value
// that does not fit its 32-bit column fails the fetch of its row).
TEST_F(OwnDemoLookups, PartialListsStayOnAFetchError) {
    exec(
        "INSERT INTO DAMediaRecycledAlertInfo (jobId, hiveCellId, MediaId, BarCode) VALUES (1210, 2, 1099511627776, "
        "'X');"
        "INSERT INTO APP_ClientGroup (id, name, flag) VALUES (7, 'Broken', 1099511627776);"
        "INSERT INTO APP_ClientGroupAssoc (clientGroupId, clientId) VALUES (7, 4);");
    genReportBase rpt(7713, 1);
    std::string media;
    rptLookupOutcome how = RPT_LOOKUP_FOUND;
    rpt.getPruneMedia(0, 1210, media, &how);
    EXPECT_EQ(media, "000101L8, 000102L8, 000103L8");
    EXPECT_EQ(how, RPT_LOOKUP_DB_ERROR);
    std::string groups;
    how = RPT_LOOKUP_FOUND;
    EXPECT_TRUE(rpt.getClientGroupList(4, groups, &how));  // some groups were listed
    EXPECT_EQ(groups, "Servers<BR>Databases");
    EXPECT_EQ(how, RPT_LOOKUP_DB_ERROR);
    EXPECT_TRUE(rpt.hasLookupError());
}
