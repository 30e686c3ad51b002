// The configuration summary's subclient-policy section (option 16) and the
// record families of the client sections: the agent list with its
// agent-type filter, the subclient list, the subclient-policy cursor (its
// batch and its SQLite body over the demo), the platform's policy kinds, the
// table in HTML and delimited text, spans from the rows written, statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CsSectionStatus.h"
#include "CsTestSupport.h"
#include "DBtable.h"
#include "Db/Cursor/rptGetSubclientPolicy.h"
#include "Db/Proc/RptGetSubclientList.h"
#include "Db/Proc/rptGetIDAList.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "SubclientPolicy.h"
#include "YVDBRowBase.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"
#include "report/config/config_summary/genRptCsClientParts.h"

namespace {

YVDBFamilySchema* schemaOf(YVDBRecord& rec) { return dynamic_cast<YVDBFamilySchema*>(rec.getSchema()); }

size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A row of the subclient-policy cursor.
struct PolicyRow {
    int scp;
    const char* name;
    int appType;
    const char* appTypeName;
    int sub;
    const char* subName;
    int data;
    const char* dataName;
    int log;
    const char* logName;
    int readers;
    int multi;
    int zsnap;
    int compress;
    int subNum;
    const char* association;
};

std::string sql(const PolicyRow& r) {
    const auto text = cstest::sqlText;
    const auto n = [](int v) { return std::to_string(v); };
    return "SELECT " + n(r.scp) + ", " + text(r.name) + ", " + n(r.appType) + ", " + text(r.appTypeName) + ", " +
           n(r.sub) + ", " + text(r.subName) + ", 8, " + n(r.data) + ", " + text(r.dataName) + ", " + n(r.log) +
           ", " + text(r.logName) + ", " + n(r.readers) + ", " + n(r.multi) + ", 0, " + n(r.zsnap) + ", 0, " +
           n(r.compress) + ", " + n(r.subNum) + ", " + text(r.association);
}

const char* const kFailingRow =
    "SELECT abs(-9223372036854775808), '', 0, '', 0, '', 0, 0, '', 0, '', 0, 0, 0, 0, 0, 0, 0, NULL";

std::string cursorBody(const std::vector<PolicyRow>& rows, bool failAtEnd = false) {
    std::vector<std::string> selects;
    for (const PolicyRow& r : rows) selects.push_back(sql(r));
    if (failAtEnd) selects.push_back(kFailingRow);
    return cstest::unionBody(selects, ":userId = :userId AND :canSeeAll = :canSeeAll");
}

// A policy of three subclients (data and log policy the same; two
// policies; no log policy), then one without subclients.  Kinds: policy
// 6520 has no platform kind (the cursor's agent type shows).
std::vector<PolicyRow> fixtureRows() {
    return {
        {6520, "Mail <Policy>", 54, "Exchange Mailbox", 11, "inbox", 3, "Database Plan", 3, "Database Plan", 2, 1, 1, 1,
         3, "Mail 01/Daily Set, Web 01/<b>Set</b>"},
        {6520, "Mail <Policy>", 54, "Exchange Mailbox", 12, "archive & old", 3, "Database Plan", 6,
         "Remote Branch Plan", 0, 0, 0, 2, 3, "Mail 01/Daily Set, Web 01/<b>Set</b>"},
        {6520, "Mail <Policy>", 54, "Exchange Mailbox", 13, "journal", 2, "File Archive", 0, "", 1, 0, 0, 2, 3,
         "Mail 01/Daily Set, Web 01/<b>Set</b>"},
        {6521, "Empty policy", 0, "", 0, "", 0, "", 0, "", 0, 0, 0, 2, 0, nullptr},
    };
}

cstest::ReportRun runPolicies(long format, long userId = 1) {
    static unsigned long long job = 773900;
    genReportsStorageAssociation report(++job);
    cstest::RunSetup setup;
    setup.format = format;
    setup.userId = userId;
    setup.reportOptionXml = "<configSummaryOptions flag16=\"1\"/>";
    cstest::setUp(report, 7731, setup);
    return cstest::generate(report, format == 2 ? ".csv" : ".html");
}

std::vector<int> policiesOf(int userId, int canSeeAll) {
    RptGetSubclientPolicy rec(nullptr);
    EXPECT_EQ(rec.setValues(userId, canSeeAll), 0);
    std::vector<int> policies;
    RptGetSubclientPolicy_t* r = rec.getDataPtr();
    EXPECT_EQ(yvdbrow::forEachRow(rec, r, [&] { policies.push_back(r->scpId); }), 0);
    return policies;
}

std::vector<int> agentTypesOf(const std::string& filter, int clientId, int userId, int* rc = nullptr) {
    RptGetIDAList rec(nullptr);
    EXPECT_EQ(rec.setValues(filter.c_str(), clientId, userId), 0);
    std::vector<int> types;
    RptGetIDAList_t* r = rec.getDataPtr();
    const int got = yvdbrow::forEachRow(rec, r, [&] { types.push_back(r->appTypeId); });
    if (rc) *rc = got;
    return types;
}

}  // namespace

// ---- families ------------------------------------------------------------------

TEST(ConfigSummaryClientFamilies, ConstantsOfEachFamily) {
    cstest::installation();
    RptGetIDAList agents(nullptr);
    RptGetSubclientList subclients(nullptr);
    RptGetSubclientPolicy policies(nullptr);
    const struct {
        YVDBRecord* rec;
        const char* object;
        const char* label;
        int kind;
        const char* version;
        const char* table;
        const char* structure;
    } cases[] = {
        {&agents, "rptGetIDAList", "Procedure RptGetIDAList", 2, "00010001000600060000", "RptGetIDAList",
         "i|i|s511|s256|s511|i|i|i|i|i|s256|s|s|"},
        {&subclients, "RptGetSubclientList", "Procedure RptGetSubclientList", 2, "00010041005400050000",
         "RptGetSubclientList",
         "i|s511|i|s256|i|s511|i|s511|i|s511|i|u1021|i|u1021|i|i|b|i|i|i|i|s256|i|i|i|u1021|s511|u1021|s256|s256|i|i|"
         "i|i|i|i|i|i|i|s8001|s511|"},
        {&policies, "rptGetSubclientPolicy", "Cursor RptGetSubclientPolicy", 3, "", "RptGetSubclientPolicy",
         "i|s511|i|s256|i|s511|i|i|u1021|i|u1021|i|i|i|i|i|i|i|s|"},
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
        EXPECT_EQ(schema->getStructDef(), c.structure);
        EXPECT_EQ(schema->getPrimaryWhere(), "");
        EXPECT_TRUE(schema->getForeignKeyMap().empty());
        EXPECT_EQ(schema->getSerialColNum(), -1);
    }
    EXPECT_EQ(agents.getColumnList(),
              "clientId, appTypeId, clientName, appTypeName, release, bkpEnabled, rstEnabled, opIgnore, deleted, "
              "installTime, buildId, userGroups, o_description");
    EXPECT_EQ(policies.getColumnList(),
              "scpId, scpName, appTypeId, appTypeName, subclientId, subclientName, subclientStatus, dataArchGrpId, "
              "dataArchGrpName, logArchGrpId, logArchGrpName, DataReaderNum, multiDataReader, backupSysState, "
              "useZSnap, useGFilter, compressType, subclientNum, association");
    // Owned texts start null; the size is the one 64-bit column.
    RptGetIDAList_t agentRow;
    EXPECT_EQ(agentRow.userGroups, nullptr);
    EXPECT_EQ(agentRow.o_description, nullptr);
    RptGetSubclientPolicy_t policyRow;
    EXPECT_EQ(policyRow.association, nullptr);
    RptGetSubclientList_t subclientRow;
    EXPECT_EQ(sizeof(subclientRow.o_dataSize), 8u);
    EXPECT_EQ(sizeof(subclientRow.o_description), 8001u);

    // The old layer: the numbers as the values clause; the filter quoted
    // through the one quoting helper.
    const bool saved = DBtable::b_newDBBase;
    DBtable::b_newDBBase = false;
    subclients.setValues(2, 15, 13);
    EXPECT_EQ(subclients.getArgumentText(), "2,15,13");
    agents.setValues("A.appTypeId IN (13) AND ", 15, 1);
    EXPECT_EQ(agents.getArgumentText(), "'A.appTypeId IN (13) AND ',15,1");
    RptGetIDAList quoted(nullptr);
    quoted.setValues("x' OR '1'='1", 15, 1);
    EXPECT_EQ(quoted.getArgumentText(), "'x'' OR ''1''=''1',15,1");
    DBtable::b_newDBBase = saved;
}

// The batch as the database receives it: the two holes filled in order,
// the three LIKE patterns as '%1%', twice (length + 24) reserved.
TEST(ConfigSummaryClientFamilies, SubclientPolicyBatchAsSent) {
    cstest::installation();
    RptGetSubclientPolicy policies(nullptr);
    ASSERT_EQ(policies.setValues(7, 0), 0);
    const std::string batch = policies.getArgumentText();
    expectGoldenFile("config_summary", "batch_rptGetSubclientPolicy.sql", batch);
    EXPECT_NE(batch.find("SET @i_userId = 7 \n"), std::string::npos);
    EXPECT_NE(batch.find("SET @i_canSeeAll = 0 \n"), std::string::npos);
    EXPECT_EQ(countOf(batch, "'%1%'"), 3u);
    EXPECT_EQ(countOf(batch, "%"), 6u);
    EXPECT_EQ(policies.lastReservedSize(), 2 * (std::string(RptGetSubclientPolicy_BATCH).size() + 24));
}

// The agent-type filter is composed of integers only; the body reads them
// as data.
TEST(ConfigSummaryClientFamilies, AgentTypeFilter) {
    const struct {
        std::vector<uint64_t> ids;
        const char* filter;
    } cases[] = {
        {{}, ""},
        {{13}, "A.appTypeId IN (13) AND "},
        {{13, 29}, "A.appTypeId IN (13,29) AND "},
        {{0}, ""},
        {{13, 0}, ""},
        {{4294967296ULL}, "A.appTypeId IN (4294967296) AND "},
    };
    for (const auto& c : cases) EXPECT_EQ(rptcsclients::agentTypeFilter(c.ids), c.filter);

    cstest::installation();
    const struct {
        const char* name;
        std::string filter;
        int client;
        int user;
        std::vector<int> types;
    } bodyCases[] = {
        {"every type", "", 4, 1, {22, 33, 47, 81}},
        {"type 22", rptcsclients::agentTypeFilter({22}), 4, 1, {22}},
        {"type 13 of nas01 only", rptcsclients::agentTypeFilter({13}), 14, 1, {13}},
        {"all marked", rptcsclients::agentTypeFilter({0}), 14, 1, {1, 13, 952}},
        {"text is data, never SQL", "A.appTypeId IN (22) OR 1=1 AND ", 4, 1, {22}},
        {"a quote", "') OR 1=1 --", 4, 1, {}},
        {"no list", "junk", 4, 1, {}},
        {"a user who may see the client", "", 4, 3, {22, 33, 47, 81}},
        {"a disabled user", "", 4, 4, {}},
    };
    for (const auto& c : bodyCases) {
        SCOPED_TRACE(c.name);
        int rc = -1;
        EXPECT_EQ(agentTypesOf(c.filter, c.client, c.user, &rc), c.types);
        EXPECT_EQ(rc, 0);
    }
    // An agent's facts (an agent without user groups reads an empty text).
    RptGetIDAList rec(nullptr);
    ASSERT_EQ(rec.setValues("", 4, 1), 0);
    std::vector<std::string> seen;
    RptGetIDAList_t* r = rec.getDataPtr();
    ASSERT_EQ(yvdbrow::forEachRow(rec, r,
                                  [&] {
                                      seen.push_back(std::string(r->appTypeName) + "|" + r->release + "|" +
                                                     r->buildId + "|" + std::to_string(r->opIgnore) + "|" +
                                                     std::to_string(r->deleted) + "|" +
                                                     (r->userGroups ? r->userGroups : ""));
                                  }),
              0);
    // Each agent names the user groups with rights on its client.
    const std::string groups = "\"Help Desk, First Line\", Report Viewers, master";
    // The Oracle agent, which holds no subclient, is the retired one.
    EXPECT_EQ(seen, (std::vector<std::string>{"Oracle Database|11.0|80|2|1|" + groups,
                                              "Windows File System|11.1.0||0|0|" + groups,
                                              "Volume Snapshot|11.1.0||0|0|" + groups,
                                              "SQL Server|11.0|80|0|0|" + groups}));
}

// One row per data path, the rows of a subclient together; inputs narrow.
TEST(ConfigSummaryClientFamilies, SubclientListByDataPath) {
    cstest::installation();
    const auto read = [](int domain, int client, int type) {
        RptGetSubclientList rec(nullptr);
        EXPECT_EQ(rec.setValues(domain, client, type), 0);
        std::vector<std::string> rows;
        RptGetSubclientList_t* r = rec.getDataPtr();
        EXPECT_EQ(yvdbrow::forEachRow(rec, r,
                                      [&] {
                                          rows.push_back(std::to_string(r->o_subClient) + "/" +
                                                         std::to_string(r->o_dataPathNum) + "/" +
                                                         std::to_string(r->o_dataPathFlag) + "/" +
                                                         std::to_string(r->o_dataSize) + "/" +
                                                         r->o_mediaAgentDisplayName);
                                      }),
                  0);
        return rows;
    };
    // A subclient's data paths are its data policy's default copy's, the
    // default one flagged: Server Plan's (default, and the log subclient
    // 2132, which has no data yet) and File Archive's (Projects); Documents
    // (2131) is on a policy without a default copy and has none, nor has the
    // replication subclient Finance (2141), which writes to no media.
    EXPECT_EQ(read(2, 3, 33),
              (std::vector<std::string>{"3/2/1/5368709120/Media Agent 01", "3/2/0/5368709120/Media Agent 02",
                                        "4/1/1/1024/Media Agent 02", "2131/0/0/0/", "2132/2/1/0/Media Agent 01",
                                        "2132/2/0/0/Media Agent 02", "2141/0/0/0/"}));
    EXPECT_EQ(read(2, 12, 22), (std::vector<std::string>{"14/1/1/3221225472/Media Agent 01"}));
    EXPECT_TRUE(read(5, 3, 33).empty());   // another managed domain
    EXPECT_TRUE(read(2, 3, 29).empty());   // another agent type
    // sqlprod01's file system subclient, on Server Plan: both of its paths;
    // its replication subclient Ledger none.
    EXPECT_EQ(read(2, 4, 33),
              (std::vector<std::string>{"6/2/1/0/Media Agent 01", "6/2/0/0/Media Agent 02", "2142/0/0/0/"}));
}

// The body over the demo: who sees which policy, agent type, association,
// defaults, compression, readers, global-filter state, counts.
TEST(ConfigSummaryClientFamilies, SubclientPoliciesOverTheDemo) {
    cstest::installation();
    // See-all: every policy; mlee: the one she holds rights on and the one
    // she created (6512's creator row is not current); nobody else without
    // rights or creation; a disabled user only what he created (nothing).
    EXPECT_EQ(policiesOf(1, 1), (std::vector<int>{4, 4, 4, 6510, 6511, 6512}));
    EXPECT_EQ(policiesOf(3, 0), (std::vector<int>{4, 4, 4, 6511}));
    EXPECT_EQ(policiesOf(1, 0), std::vector<int>{});
    EXPECT_EQ(policiesOf(4, 0), std::vector<int>{});

    const auto rowsOf = [](int user, int all) {
        RptGetSubclientPolicy rec(nullptr);
        EXPECT_EQ(rec.setValues(user, all), 0);
        std::vector<std::string> rows;
        RptGetSubclientPolicy_t* r = rec.getDataPtr();
        EXPECT_EQ(yvdbrow::forEachRow(rec, r,
                                      [&] {
                                          rows.push_back(std::to_string(r->subclientId) + "|" + r->appTypeName +
                                                         "|" + std::to_string(r->DataReaderNum) + "|" +
                                                         std::to_string(r->multiDataReader) + "|" +
                                                         std::to_string(r->useZSnap) + "|" +
                                                         std::to_string(r->useGFilter) + "|" +
                                                         std::to_string(r->compressType) + "|" +
                                                         std::to_string(r->subclientNum) + "|" +
                                                         (r->association ? r->association : "(null)"));
                                      }),
                  0);
        return rows;
    };
    const std::string assoc = "File Server 01/Daily Set, Laptop 01/Laptop Set";
    const std::vector<std::string> expected = {
        "6501|Windows File System|2|1|0|0|1|3|" + assoc,  // both policies: archpipeconfig's 1
        "6502|Windows File System|0|0|1|1|2|3|" + assoc,  // no log policy: 2; its own filter state
        "6503|Windows File System|1|0|0|0|3|3|" + assoc,
        "6504||0|0|0|0|2|1|",  // no current association: agent type 0, ''
        "6505||0|0|0|0|2|1|",  // no log policy: 2 whatever archpipeconfig holds; stream count not current
        "6506||0|0|0|0|2|1|",
    };
    EXPECT_EQ(rowsOf(1, 1), expected);
    // The same again on the same connection.
    EXPECT_EQ(rowsOf(1, 1), expected);

    // With the domain's global filters on: a subclient without a filter
    // property takes 1, one whose own 'use global filters' is 0 falls through
    // to its 'use hs setting for global filters' (2).
    execSqlite(cstest::databasePath(), "INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES "
                                       "(6590, 'Use Global Filters for all Subclients', '01', 0, 0)");
    const std::vector<std::string> filtered = rowsOf(1, 1);
    execSqlite(cstest::databasePath(), "DELETE FROM QZGlobalParam WHERE id = 6590");
    ASSERT_EQ(filtered.size(), 6u);
    EXPECT_EQ(filtered[0].substr(0, 17), "6501|Windows File");
    EXPECT_NE(filtered[0].find("|2|1|0|1|1|3|"), std::string::npos) << filtered[0];
    EXPECT_EQ(filtered[3], "6504||0|0|0|2|2|1|");
}

// The platform's kind of a policy: a named kind, another number, none.
TEST(ConfigSummaryClientFamilies, SubclientPolicyKinds) {
    cstest::installation();
    const struct {
        int policy;
        int rc;
        int kind;
    } cases[] = {{4, 0, 1}, {6511, 0, 7}, {6510, DB_NO_DATA, 0}};
    for (const auto& c : cases) {
        int kind = -1;
        EXPECT_EQ(SubclientPolicy(c.policy).getSubclientPolicyiDAType(kind), c.rc) << c.policy;
        EXPECT_EQ(kind, c.kind) << c.policy;
    }
}

// ---- the section -------------------------------------------------------------------

TEST(ConfigSummarySubclientPolicies, HtmlTable) {
    cstest::installation();
    cstest::BodyOverride cursor("rptGetSubclientPolicy", cursorBody(fixtureRows()));
    const cstest::ReportRun run = runPolicies(1);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    const std::string table = htmlcheck::tableHolding(run.output, "Data Readers");
    expectGoldenFile("config_summary", "subclient_policies.html", table);
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    ASSERT_EQ(widths[0].size(), 7u);  // title, two heading rows, four rows
    for (int width : widths[0]) EXPECT_EQ(width, 7);
    // The policy's cells span its three rows; the policy without
    // subclients one.
    EXPECT_EQ(countOf(table, "ROWSPAN=3"), 3u);
    // Data and log policy the same: once; two policies joined; no log
    // policy: the data policy alone.
    EXPECT_NE(table.find(">Database Plan<"), std::string::npos);
    EXPECT_NE(table.find(">Database Plan/ Remote Branch Plan<"), std::string::npos);
    EXPECT_NE(table.find(">File Archive<"), std::string::npos);
    EXPECT_NE(table.find(">2 (multiple readers per drive)<"), std::string::npos);
    // Data is data: names, associations.
    EXPECT_NE(table.find("Mail &lt;Policy&gt;"), std::string::npos);
    EXPECT_NE(table.find("Web 01/&lt;b&gt;Set&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(table.find("archive &amp; old"), std::string::npos);
    EXPECT_EQ(table.find("<b>Set"), std::string::npos);
}

TEST(ConfigSummarySubclientPolicies, DelimitedText) {
    cstest::installation();
    cstest::BodyOverride cursor("rptGetSubclientPolicy", cursorBody(fixtureRows()));
    const cstest::ReportRun run = runPolicies(2);
    EXPECT_EQ(run.status, 0);
    const std::string text = cstest::textTable(run.output, "Subclient Policies");
    expectGoldenFile("config_summary", "subclient_policies.csv", text);
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_EQ(records.error, "");
    ASSERT_EQ(records.records.size(), 6u);  // title, header, four rows
    // Eight fields and the writer's closing delimiter on every line.
    const std::vector<std::string> header = {"Subclient Policy", "Agent type",         "Associations", "Subclient",
                                             "Storage Policy",   "Log Storage Policy", "Data Readers", "Content",
                                             ""};
    EXPECT_EQ(records.records[1], header);
    for (size_t i = 2; i < records.records.size(); ++i) EXPECT_EQ(records.records[i].size(), 9u) << i;
    // Every line carries the policy's fields; both storage policies even when
    // they are the same; the marks in brackets.
    EXPECT_EQ(records.records[2],
              (std::vector<std::string>{"Mail <Policy>", "Exchange Mailbox", "Mail 01/Daily Set, Web 01/<b>Set</b>",
                                        "inbox(MA)(SNAP)", "Database Plan", "Database Plan",
                                        "2 (multiple readers per drive)", "N/A", ""}));
    EXPECT_EQ(records.records[4][0], "Mail <Policy>");
    EXPECT_EQ(records.records[4][5], "N/A");
}

// The demo through the section: kinds the platform names and the
// cursor's agent type; for mlee a row of a storage policy she may not see
// is dropped and the policy's cells span the two rows written (the
// cursor's count says three).  Every row of the demo's policies names
// "Server Plan" (id 9): without a right on it mlee sees none.
TEST(ConfigSummarySubclientPolicies, SpansTheRowsWritten) {
    cstest::installation();
    const cstest::ReportRun admin = runPolicies(1, 1);
    EXPECT_EQ(admin.status, 0);
    std::string table = htmlcheck::tableHolding(admin.output, "Data Readers");
    EXPECT_EQ(countOf(table, "ROWSPAN=3"), 3u);
    EXPECT_NE(table.find(">Windows File System<"), std::string::npos);  // policy 4: the platform's kind 1

    {
        LogCapture logs;
        const cstest::ReportRun none = runPolicies(1, 3);
        EXPECT_EQ(none.status, 2);
        EXPECT_EQ(none.output.find("Data Readers"), std::string::npos);
        EXPECT_EQ(none.output.find("Server Plan"), std::string::npos);
        EXPECT_TRUE(logs.contains("user [3] doesn't have visibility on storage policy [9].")) << logs.all();
    }
    const cstest::Grant serverPlan(3, 5, 9);
    LogCapture logs;
    const cstest::ReportRun mlee = runPolicies(1, 3);
    EXPECT_EQ(mlee.status, 0);
    EXPECT_EQ(htmlcheck::balanceProblem(mlee.output), "");
    table = htmlcheck::tableHolding(mlee.output, "Data Readers");
    // Three heading cells two rows high and the policy's three cells.
    EXPECT_EQ(countOf(table, "ROWSPAN=3"), 0u);
    EXPECT_EQ(countOf(table, "ROWSPAN=2"), 6u);
    EXPECT_EQ(table.find("scratch"), std::string::npos);
    EXPECT_NE(table.find("Branch Policy"), std::string::npos);
    EXPECT_EQ(table.find("Restricted Policy"), std::string::npos);
    const auto widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    for (int width : widths[0]) EXPECT_EQ(width, 7);
    EXPECT_TRUE(logs.contains("user [3] doesn't have visibility on storage policy [2].")) << logs.all();
}

// A data or log storage policy id of 1 or less names no policy: the row is
// written for a user without a right on any policy, its policy fields
// empty whatever name the cursor gives, and no visibility is asked.
TEST(ConfigSummarySubclientPolicies, PolicyIdOfOneOrLessNamesNoPolicy) {
    cstest::installation();
    cstest::BodyOverride cursor(
        "rptGetSubclientPolicy",
        cursorBody({{6530, "Bare <Policy>", 33, "Windows File System", 21, "one", 1, "Stale One", 1, "Stale Log", 1, 0,
                     0, 0, 2, nullptr},
                    {6530, "Bare <Policy>", 33, "Windows File System", 22, "zero", 0, "Stale Zero", 1, "Stale Log", 1,
                     0, 0, 0, 2, nullptr}}));
    for (long format : {1L, 2L}) {
        SCOPED_TRACE(format);
        LogCapture logs;
        const cstest::ReportRun run = runPolicies(format, 3);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.output.find("Bare "), std::string::npos);
        EXPECT_NE(run.output.find("zero"), std::string::npos);
        EXPECT_EQ(run.output.find("Stale"), std::string::npos);
        EXPECT_FALSE(logs.contains("doesn't have visibility on storage policy")) << logs.all();
    }
}

// A storage-policy check that cannot be answered drops the row and ends the
// report with 3.
TEST(ConfigSummarySubclientPolicies, UnansweredVisibilityDenies) {
    cstest::installation();
    cstest::BodyOverride check("RptCanUserSeeNode", "SELECT abs(-9223372036854775808);");
    LogCapture logs;
    const cstest::ReportRun run = runPolicies(1, 1);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    // Every row names a storage policy (id 1 too): none is left.
    EXPECT_EQ(run.output.find("Data Readers"), std::string::npos);
    EXPECT_EQ(run.output.find("documents"), std::string::npos);
}

TEST(ConfigSummarySubclientPolicies, Statuses) {
    cstest::installation();
    // The section's table has two heading rows: one row more than the kit's
    // count of title and header.
    cstest::expectSectionStatuses(
        {"rptGetSubclientPolicy", 16, "Data Readers", "Error fetching info from RptGetSubclientPolicy. Error [",
         "failed to execute insertSubclientPolicyInfo"},
        {
            {"the demo's rows", "", 0, 7, false},
            {"no rows", cstest::unionBody({sql(fixtureRows()[0])}, ":userId = -1 AND :canSeeAll = 0"), 2, -1, false},
            {"a fetch error before the first row",
             cstest::unionBody({kFailingRow}, ":userId = :userId AND :canSeeAll = :canSeeAll"), 3, -1, true},
            {"a fetch error after rows", cursorBody({fixtureRows()[0], fixtureRows()[1]}, true), 3, 3, true},
        });
}
