// Whether an entity comes from another managed domain, over the demo's
// domains, policies, copies, clients, libraries and drives.
#include "LookupsFixture.h"

#include "LogCapture.h"

using lookupstest::DemoLookups;
using lookupstest::OwnDemoLookups;

namespace {

using Test = bool (genReportBase::*)(int, rptLookupOutcome*);

struct Case {
    const char* what;
    Test test;
    int id;
    bool external;
};

const Case kDemoCases[] = {
    {"domain 5 (another server's)", &genReportBase::isExternalHivecellByHivecellId, 5, true},
    {"domain 3 (a sub-domain)", &genReportBase::isExternalHivecellByHivecellId, 3, false},
    {"domain 2 (local)", &genReportBase::isExternalHivecellByHivecellId, 2, false},
    {"unknown domain", &genReportBase::isExternalHivecellByHivecellId, 77, false},
    {"policy of domain 5", &genReportBase::isExternalHivecellBySPId, 6, true},
    {"local policy", &genReportBase::isExternalHivecellBySPId, 1, false},
    {"copy of domain 5", &genReportBase::isExternalHivecellBySPCopyId, 8, true},
    {"copy of domain 3", &genReportBase::isExternalHivecellBySPCopyId, 11, false},
    {"client of domain 5", &genReportBase::isExternalHivecellByClientId, 15, true},
    {"client of domain 3", &genReportBase::isExternalHivecellByClientId, 16, false},
    {"local client", &genReportBase::isExternalHivecellByClientId, 3, false},
    {"library of domain 5", &genReportBase::isExternalHivecellByLibraryId, 4, true},
    {"local library", &genReportBase::isExternalHivecellByLibraryId, 1, false},
    {"drive of domain 5", &genReportBase::isExternalHivecellByDriveId, 3, true},
    {"drive of domain 3", &genReportBase::isExternalHivecellByDriveId, 4, false},
    {"local drive", &genReportBase::isExternalHivecellByDriveId, 1, false},
    {"missing drive", &genReportBase::isExternalHivecellByDriveId, 999, false},
};

// Asks the test of c and checks its answer, its outcome and the number of
// statements it cost (one, or none when `asked` before or for the local
// domain).
void expectAnswer(genReportBase& rpt, const Case& c, bool asked, const std::string& where = "") {
    rptLookupOutcome how = RPT_LOOKUP_DB_ERROR;
    const unsigned long long before = dbconfig::threadQueryCount();
    EXPECT_EQ((rpt.*c.test)(c.id, &how), c.external) << c.what << where;
    EXPECT_EQ(how, c.external ? RPT_LOOKUP_FOUND : RPT_LOOKUP_NO_ROW) << c.what << where;
    const bool local = c.test == &genReportBase::isExternalHivecellByHivecellId && c.id == 2;
    EXPECT_EQ(dbconfig::threadQueryCount() - before, local || asked ? 0u : 1u) << c.what << where;
}

}  // namespace

TEST_F(DemoLookups, OtherDomainTestsOverTheDemo) {
    genReportBase rpt(7713, 1);
    for (const Case& c : kDemoCases) expectAnswer(rpt, c, false);
    EXPECT_FALSE(rpt.hasLookupError());
}

// An answer is asked once per report: asked again in the same report it
// costs no statement and gives the same answer; the next report (a new
// report file) asks again.
TEST_F(DemoLookups, AnswersAskedOncePerReport) {
    genReportBase rpt(7713, 1);
    for (const char* file : {"Reports/domain-answers-1.html", "Reports/domain-answers-2.html"}) {
        ASSERT_TRUE(rpt.setReportFile(demo().path(file).c_str()));
        for (int round = 0; round < 2; ++round) {
            for (const Case& c : kDemoCases)
                expectAnswer(rpt, c, round == 1, std::string(" in ") + file + ", round " + std::to_string(round));
        }
    }
    EXPECT_FALSE(rpt.hasLookupError());
    rpt.discardReportFiles();
}

// Origins 0, 1 and 2 never name another domain, even when a domain row of
// that id has type 100; the local domain row 2 of type 100 is still local;
// two matching rows answer false.
TEST_F(OwnDemoLookups, OriginRulesAndSeveralRows) {
    exec(
        "INSERT INTO APP_HiveCell (id, number, aliasName, type) VALUES (0, 1, 'zero', 100), (1, 2, 'one', 100);"
        "UPDATE APP_HiveCell SET type = 100 WHERE id = 2;"
        "UPDATE APP_Client SET origHCId = 0 WHERE id = 3; UPDATE APP_Client SET origHCId = 1 WHERE id = 4;"
        "INSERT INTO APP_HiveCell (id, number, aliasName, type) VALUES (7, 7, 'seven', 4);"
        "UPDATE MMLibrary SET origHCId = 7 WHERE LibraryId = 2;"
        // The library table without its key, holding library 4 twice.
        "CREATE TABLE lib_copy AS SELECT * FROM MMLibrary; DROP TABLE MMLibrary;"
        "CREATE TABLE MMLibrary AS SELECT * FROM lib_copy;"
        "INSERT INTO MMLibrary SELECT * FROM lib_copy WHERE LibraryId = 4;");
    genReportBase rpt(7713, 1);
    const Case cases[] = {
        {"client of origin 0", &genReportBase::isExternalHivecellByClientId, 3, false},
        {"client of origin 1", &genReportBase::isExternalHivecellByClientId, 4, false},
        {"client of origin 2", &genReportBase::isExternalHivecellByClientId, 5, false},
        {"domain 2 of type 100", &genReportBase::isExternalHivecellByHivecellId, 2, false},
        {"domain 1 of type 100", &genReportBase::isExternalHivecellByHivecellId, 1, true},
        {"library of a domain of another type", &genReportBase::isExternalHivecellByLibraryId, 2, false},
        {"library listed twice", &genReportBase::isExternalHivecellByLibraryId, 4, false},
    };
    for (const Case& c : cases) EXPECT_EQ((rpt.*c.test)(c.id, nullptr), c.external) << c.what;
    EXPECT_FALSE(rpt.hasLookupError());
}

// A database error answers "could not ask", never "local", with one log
// line per lookup kind, and the report is marked for status 3.
TEST_F(OwnDemoLookups, DatabaseErrorIsNeverLocal) {
    exec("DROP TABLE APP_HiveCell;");
    genReportBase rpt(7713, 1);
    LogCapture logs;
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : kDemoCases) {
            if (c.test == &genReportBase::isExternalHivecellByHivecellId && c.id == 2) continue;
            rptLookupOutcome how = RPT_LOOKUP_FOUND;
            EXPECT_FALSE((rpt.*c.test)(c.id, &how)) << c.what;
            EXPECT_EQ(how, RPT_LOOKUP_DB_ERROR) << c.what;
        }
    }
    EXPECT_TRUE(rpt.hasLookupError());
    EXPECT_EQ(rpt.lookupErrorKinds().size(), 6u);
    for (const char* fn :
         {"isExternalHivecellByHivecellId", "isExternalHivecellBySPId", "isExternalHivecellBySPCopyId",
          "isExternalHivecellByClientId", "isExternalHivecellByLibraryId", "isExternalHivecellByDriveId"})
        EXPECT_EQ(logs.count(std::string("genReportBase::") + fn), 1u) << fn << "\n" << logs.all();
}
