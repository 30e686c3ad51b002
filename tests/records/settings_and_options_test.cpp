// Global parameters, advanced settings, job options and the XML procedures
// against the demo database.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DBtable.h"
#include "DemoDatabaseFixture.h"
#include "DetailRows.h"
#include "Db/Proc/TM_GetXMLJobOptions.h"
#include "SprocWrapper.h"
#include "rptConfigRecords.h"

namespace {

// The options of jobs 5, 1201 and 1300 are the tests' own (no job of the
// demo's history has them).
class SettingsRecords : public ::testing::Test {
protected:
    // Runs before each test, so the option rows are present whatever ran earlier. There is no
    // TearDown: a test that changes, deletes or renames anything in the database has to put it
    // back itself, or later tests read the altered state.
    void SetUp() override {
        DemoDatabase::get().exec(std::string(detailrows::kJobOptionAttributes) + detailrows::kJobOptionDocuments);
    }
};

// ---------------------------------------------------------------------------
// Global parameters
// ---------------------------------------------------------------------------

TEST_F(SettingsRecords, GlobalParametersByName) {
    // A stored null and a missing row both leave an empty string, so only the return code tells
    // them apart: 0 for EmptyValueParam, DB_NO_DATA for NoSuchParameter.
    struct Case {
        const char* name;
        int rc;
        const char* value;
    } cases[] = {
        {"HivecellReportsUrl", 0, "http://mgmtsrv01.corp.example.net/Reports"},
        {"IISPortNumber", 0, "8080"},
        {"EmptyValueParam", 0, ""},  // a null value reads empty
        {"NoSuchParameter", DB_NO_DATA, ""},
        {"HivecellReportsUr_", DB_NO_DATA, ""},  // no pattern matching
        {"x' OR '1'='1", DB_NO_DATA, ""},        // a bound value, not SQL
    };
    for (const auto& c : cases) {
        // The preset proves that the output is overwritten even when no row is found; a function
        // that left it alone would fail the DB_NO_DATA cases.
        std::string value = "preset";
        EXPECT_EQ(rptcfg::getGlobalParamValue(c.name, value), c.rc) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    int port = 0;
    EXPECT_EQ(rptcfg::getIISPortNumber(port), 0);
    EXPECT_EQ(port, 8080);
}

// The strict reader accepts whole numbers from 1 to 65535 and leaves the caller's variable as it
// was on any other outcome. getIISPortNumber differs: it writes 80 when the stored number is
// missing or unusable.
TEST_F(SettingsRecords, NumbersOfGlobalParametersAreWholeAndInRange) {
    auto& db = DemoDatabase::get();
    struct Case {
        // The text is spliced into the INSERT as it stands, so each entry carries its own SQL
        // quotes.
        const char* stored;  // SQL value of the current row; null: no current row
        int rc;
        int port;  // after the read, from a preset 1
    } cases[] = {
        {"'8080'", 0, 8080},
        {"'1'", 0, 1},
        {"'65535'", 0, 65535},
        {"'0'", rptcfg::kGlobalParamInvalid, 1},
        {"'65536'", rptcfg::kGlobalParamInvalid, 1},
        {"'-80'", rptcfg::kGlobalParamInvalid, 1},
        {"'80x'", rptcfg::kGlobalParamInvalid, 1},
        {"' 80'", rptcfg::kGlobalParamInvalid, 1},
        {"''", rptcfg::kGlobalParamInvalid, 1},
        {"'99999999999999999999999'", rptcfg::kGlobalParamInvalid, 1},
        {nullptr, DB_NO_DATA, 1},  // the history row (8000) does not count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no current row");
        // Clearing the current row first means that each pass reads just the row it inserts. Rows
        // with another modified value survive, which the last case relies on: it must find no data
        // although a history row exists.
        db.exec("DELETE FROM QZGlobalParam WHERE name = 'IISPortNumber' AND modified = 0");
        if (c.stored)
            db.exec(std::string("INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES "
                                "(2, 'IISPortNumber', ") +
                    c.stored + ", 0, 0)");
        int port = 1;
        EXPECT_EQ(rptcfg::getGlobalParamPort("IISPortNumber", port), c.rc);
        EXPECT_EQ(port, c.port);
    }
    // The last case leaves no current row, so 8080 is put back for the tests that expect it. The
    // DELETE keeps this right if the cases are reordered, as the INSERT then cannot add a second
    // current row.
    db.exec("DELETE FROM QZGlobalParam WHERE name = 'IISPortNumber' AND modified = 0");
    db.exec("INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES (2, 'IISPortNumber', '8080', 0, 0)");
    // The alternate web server has history rows only: nothing is current.
    std::string value = "preset";
    // With no current row the preset is replaced by an empty string, the same outcome as for a
    // name that is not stored at all.
    EXPECT_EQ(rptcfg::getGlobalParamValue("IISServerSelected", value), DB_NO_DATA);
    EXPECT_EQ(value, "");
}

TEST_F(SettingsRecords, PortFallsBackTo80) {
    auto& db = DemoDatabase::get();
    int port = 0;
    // NULL belongs with the malformed values: the row exists, so the code is kGlobalParamInvalid
    // and not DB_NO_DATA. For '70000' the number parses but exceeds 65535, and the caller still
    // gets 80.
    for (const char* stored : {"'eighty'", "'0'", "'70000'", "NULL"}) {
        db.exec(std::string("UPDATE QZGlobalParam SET value = ") + stored + " WHERE name = 'IISPortNumber'");
        // Reset on each pass, so that the 80 checked below comes from this call and not from the
        // one before.
        port = 0;
        EXPECT_EQ(rptcfg::getIISPortNumber(port), rptcfg::kGlobalParamInvalid) << stored;
        EXPECT_EQ(port, 80) << stored;
    }
    // Without a filter on modified this removes history rows as well as the current one. The port
    // is again 80, but the code is now DB_NO_DATA, so callers can tell a missing parameter from a
    // bad one.
    db.exec("DELETE FROM QZGlobalParam WHERE name = 'IISPortNumber'");
    port = 0;
    EXPECT_EQ(rptcfg::getIISPortNumber(port), DB_NO_DATA);
    EXPECT_EQ(port, 80);
    db.exec("INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES (2, 'IISPortNumber', '8080', 0, 0)");
    // Reading works again as soon as a valid row is back, so the fallback to 80 does not stick.
    EXPECT_EQ(rptcfg::getIISPortNumber(port), 0);
    EXPECT_EQ(port, 8080);
}

TEST_F(SettingsRecords, WebConsoleUrlIsCutBeforeClientDetails) {
    // The current row (modified = 0) only, cut before "clientDetails".
    EXPECT_EQ(rptcfg::getWebConsoleURL(), "http://web01.corp.example.net/webconsole/");
}

// ---------------------------------------------------------------------------
// Advanced settings
// ---------------------------------------------------------------------------

TEST_F(SettingsRecords, AdvanceSettingLookup) {
    // Key, path, type, entity type and entity id are passed together, and a row has to fit the
    // request as a whole. Asking for bAppendJobIdtoFileName as STRING finds nothing, although the
    // same key is stored as BOOLEAN.
    struct Case {
        const wchar_t* key;
        const wchar_t* path;
        const wchar_t* type;
        int entityType;
        int entityId;
        const wchar_t* expected;
    } cases[] = {
        {L"bAppendJobIdtoFileName", L"Reports", L"BOOLEAN", 3, 2, L"true"},
        {L"bAppendJobIdtoFileName", L"Reports", L"BOOLEAN", 3, 3, L"false"},  // another entity
        {L"sWebConsoleURLForEmail", L"Reports", L"STRING", 3, 2, L"https://console.corp.example.net/webconsole"},
        {L"bIncludeSkippedInNoRun", L"HiveServDB.Console", L"BOOLEAN", 3, 2, L"true"},
        {L"bIncludeSkippedInNoRun", L"Reports", L"BOOLEAN", 3, 2, L""},      // other path
        {L"bIncludeProtectedVMTable", L"Reports", L"BOOLEAN", 3, 2, L""},    // disabled
        {L"UseCompanyUrlInReportMails", L"Reports", L"BOOLEAN", 3, 2, L""},  // deleted
        {L"bAppendJobIdtoFileName", L"Reports", L"STRING", 3, 2, L""},       // other type
        {L"sSetting'With'Quotes", L"Reports", L"STRING", 3, 2, L"quoted key"},
        {L"bAppendJobIdtoFileNam%", L"Reports", L"BOOLEAN", 3, 2, L""},  // no pattern matching
        {L"NoSuchSetting", L"Reports", L"BOOLEAN", 3, 2, L""},
    };
    for (const auto& c : cases) {
        // A default placed in the variable before the call does not survive a miss: the value
        // comes back empty. A caller that wants a default has to apply it after looking at the
        // result.
        std::wstring value = L"preset default";
        const int rc = getAdvanceSettingValue(c.key, c.path, c.type, c.entityType, c.entityId, value);
        // The message needs a narrow string, so the key is copied character by character. This
        // suits the plain ASCII keys of the table.
        EXPECT_EQ(value, c.expected) << std::string(c.key, c.key + wcslen(c.key));
        // Every case without a value here has no row.
        EXPECT_EQ(rc, *c.expected ? 0 : 100) << std::string(c.key, c.key + wcslen(c.key));
    }
    // A setting stored twice has no one value: it reads as not set.
    auto& db = DemoDatabase::get();
    // The two rows differ in value only, so nothing in the lookup's arguments could prefer 'one'
    // over 'two'.
    db.exec(
        "INSERT INTO APP_AdvanceSettings (entityId, keyName, type, relativePath, value, enabled, deleted, entityType, "
        "sourceId, sourceEntityType) VALUES (2, 'sTwice', 'STRING', 'Reports', 'one', 1, 0, 3, 0, 0), "
        "(2, 'sTwice', 'STRING', 'Reports', 'two', 1, 0, 3, 0, 0);");
    {
        std::wstring value = L"preset default";
        const int rc = getAdvanceSettingValue(L"sTwice", L"Reports", L"STRING", 3, 2, value);
        // Removed straight after the read, so the duplicate pair does not stay behind for other
        // tests.
        db.exec("DELETE FROM APP_AdvanceSettings WHERE keyName = 'sTwice';");
        EXPECT_EQ(rc, 100);
        EXPECT_EQ(value, L"");
    }
    // A read that fails is neither a value nor "no row".
    db.exec("ALTER TABLE APP_AdvanceSettings RENAME TO APP_AdvanceSettings_gone");
    std::wstring value = L"preset default";
    const int rc = getAdvanceSettingValue(L"bAppendJobIdtoFileName", L"Reports", L"BOOLEAN", 3, 2, value);
    // The table gets its name back before the results are checked, because every later settings
    // lookup depends on it.
    db.exec("ALTER TABLE APP_AdvanceSettings_gone RENAME TO APP_AdvanceSettings");
    // Both known codes are excluded without fixing the error's number. The value is emptied here
    // too, so only the code separates a failed read from an unset setting.
    EXPECT_NE(rc, 0);
    EXPECT_NE(rc, 100);
    EXPECT_EQ(value, L"");
}

// The stored text is read as a leading number: '5 reports' gives 5, and text without leading
// digits gives 0. Empty and null values also give 0 with a successful return code, so bad content
// is never reported as an error.
TEST_F(SettingsRecords, DoNotSendEmptyReportsReadAsNumber) {
    auto& db = DemoDatabase::get();
    struct Case {
        const char* stored;
        long expected;
    } cases[] = {
        {"'0'", 0},
        {"'abc'", 0},
        {"'1'", 1},
        {"'5 reports'", 5},
        {"''", 0},
        {"NULL", 0},
        {"'123456789'", 1234567},  // at most the first 7 characters
    };
    for (const auto& c : cases) {
        db.exec(std::string("UPDATE APP_AdvanceSettings SET value = ") + c.stored +
                " WHERE keyName = 'nDoNotSendEmptyReports'");
        // No case expects -1, so a call that left the variable unwritten would be noticed.
        long value = -1;
        EXPECT_EQ(rptcfg::getDoNotSendEmptyReports(value), 0) << c.stored;
        EXPECT_EQ(value, c.expected) << c.stored;
    }
    // Disabled: as if there were no row.
    db.exec("UPDATE APP_AdvanceSettings SET value = '1', enabled = 0 WHERE keyName = 'nDoNotSendEmptyReports'");
    // The row holds '1' while disabled, so a result of 0 can only come from skipping the row, not
    // from its content.
    long value = -1;
    EXPECT_EQ(rptcfg::getDoNotSendEmptyReports(value), 0);
    EXPECT_EQ(value, 0);
    // Restores the value and the enabled flag, both of which this test has changed.
    db.exec("UPDATE APP_AdvanceSettings SET value = '0', enabled = 1 WHERE keyName = 'nDoNotSendEmptyReports'");

    long hours = 0;
    EXPECT_EQ(rptcfg::getRptCalcUsageFreqHrs(hours), 0);
    EXPECT_EQ(hours, 24);
}

// ---------------------------------------------------------------------------
// Job options
// ---------------------------------------------------------------------------

std::vector<std::string> names(const std::vector<rptcfg::JobOptionAttribute>& rows) {
    // Keeps the order of the rows, so comparing the result with a list checks the sorting as well
    // as the content.
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.attributeName);
    return out;
}

TEST_F(SettingsRecords, JobOptionQueries) {
    // One vector serves all the calls below, so each query has to replace the earlier rows and not
    // append to them. The job without options shows this best: it must empty a vector that held
    // three rows.
    std::vector<rptcfg::JobOptionAttribute> rows;
    // ASSERT stops the test on a failed query, before the lines below index into the rows.
    ASSERT_EQ(rptcfg::getRestoreJobOptions(5, rows), 0);
    EXPECT_EQ(names(rows), (std::vector<std::string>{"BackupLevel", "OracleInstanceScript", "StreamCount"}));
    // A numeric option arrives in attributeValueInt and its text stays empty, whereas
    // OracleInstanceScript carries its value as text.
    EXPECT_EQ(rows[2].attributeValueInt, 4);
    EXPECT_EQ(rows[2].attributeValue, "");

    ASSERT_EQ(rptcfg::getJobOptionsByName(5, "OracleInstanceScript", rows), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].attributeValue, "rman_full.rcv");

    // Options of this domain only, by attribute name.
    ASSERT_EQ(rptcfg::getDataAgingJobOptions(1201, rows), 0);
    EXPECT_EQ(names(rows), (std::vector<std::string>{"ArchGrpCopyItem", "ClientItem", "LibraryItem"}));
    EXPECT_EQ(rows[1].attributeValueInt, 3);

    // A job without option rows.
    ASSERT_EQ(rptcfg::getRestoreJobOptions(77, rows), 0);
    // Finding no options is a success with an empty list, unlike the single-value lookups, which
    // return DB_NO_DATA.
    EXPECT_TRUE(rows.empty());
}

TEST_F(SettingsRecords, SixtyFourBitJobIdsAreNotNarrowed) {
    // 2^32 + 5 would read as job 5 if it were cut to 32 bits.
    const long long bigJob = 4294967301LL;
    std::vector<rptcfg::JobOptionAttribute> rows;
    // Each pass tries another query with an id whose low half belongs to a job that has options:
    // 4294967301 + 1196 = 4294968497, which is 2^32 + 1201. A narrowed id would therefore return
    // rows and fail the check.
    for (int pass = 0; pass < 3; ++pass) {
        int rc = pass == 0   ? rptcfg::getRestoreJobOptions(bigJob, rows)
                 : pass == 1 ? rptcfg::getJobOptionsByName(bigJob, "OracleInstanceScript", rows)
                             : rptcfg::getDataAgingJobOptions(bigJob + 1196, rows);  // 2^32 + 1201
        EXPECT_EQ(rc, 0) << pass;
        EXPECT_TRUE(rows.empty()) << pass;
    }
    std::string xml = "untouched";
    // No document for the job counts as success and leaves the caller's string alone, so the
    // return code does not tell whether XML was written.
    EXPECT_EQ(rptcfg::getXMLJobOptions("test", bigJob, xml), 0);
    EXPECT_EQ(xml, "untouched");
}

// ---------------------------------------------------------------------------
// SprocWrapper over TM_GetXMLJobOptions
// ---------------------------------------------------------------------------

const char* const kJob5Options =
    "<TMMsg_JobOption><backupOpts backupLevel=\"1\" streamCount=\"4\"/><commonOpts priority=\"166\"/>"
    "</TMMsg_JobOption>";

TEST_F(SettingsRecords, SprocWrapperPrependsTheDeclaration) {
    std::string xml;
    {
        // The wrapper is used in a fixed order: construct it, set the job id through its cursor,
        // then fetch the XML. The block ends its lifetime before the next wrapper is made.
        SprocWrapper<TM_GetXMLJobOptions, TM_GetXMLJobOptions_t> wrapper("SettingsRecords", nullptr);
        wrapper.getCursor()->setValues(5LL);
        ASSERT_EQ(wrapper.getXMLFromCursor(xml, nullptr, false, true), 0);
    }
    EXPECT_EQ(xml, std::string("<?xml version='1.0' encoding='utf-8' ?>") + kJob5Options);
    {
        SprocWrapper<TM_GetXMLJobOptions, TM_GetXMLJobOptions_t> wrapper("SettingsRecords", nullptr);
        wrapper.getCursor()->setValues(5LL);
        // The third argument selects the declaration: false gives version 1.0, true gives 1.1. The
        // string still holds the first document here, so the exact comparison below also shows
        // that the output is replaced, not extended.
        ASSERT_EQ(wrapper.getXMLFromCursor(xml, nullptr, true, true), 0);
    }
    EXPECT_EQ(xml, std::string("<?xml version='1.1' encoding='utf-8' ?>") + kJob5Options);

    // The helper gives the same text as the wrapper called with false.
    ASSERT_EQ(rptcfg::getXMLJobOptions("SettingsRecords", 5, xml), 0);
    EXPECT_EQ(xml, std::string("<?xml version='1.0' encoding='utf-8' ?>") + kJob5Options);
}

TEST_F(SettingsRecords, SprocWrapperLeavesOutputForEmptyResult) {
    // Job 1300 stores an empty document; job 78 has none.
    for (long long job : {1300LL, 78LL}) {
        std::string xml = "kept";
        std::string error = "none";
        // A fresh wrapper is made for each job, so nothing carries over from the first cursor to
        // the second.
        SprocWrapper<TM_GetXMLJobOptions, TM_GetXMLJobOptions_t> wrapper("SettingsRecords", nullptr);
        wrapper.getCursor()->setValues(job);
        EXPECT_EQ(wrapper.getXMLFromCursor(xml, &error, false, true), 0) << job;
        EXPECT_EQ(xml, "kept") << job;
    }
}

TEST_F(SettingsRecords, SprocWrapperReportsTheLayersErrorText) {
    auto& db = DemoDatabase::get();
    // With its table out of the way the procedure has to fail, which produces a real database
    // error for both the wrapper and the helper.
    db.exec("ALTER TABLE TM_JobOptionsXML RENAME TO TM_JobOptionsXML_away");
    std::string xml = "kept";
    std::string error;
    int rc;
    {
        SprocWrapper<TM_GetXMLJobOptions, TM_GetXMLJobOptions_t> wrapper("SettingsRecords", nullptr);
        wrapper.getCursor()->setValues(5LL);
        rc = wrapper.getXMLFromCursor(xml, &error, false, true);
    }
    std::string helperError;
    std::string helperXml = "kept";
    // Called while the table is still renamed, so the helper meets the same failure. The original
    // name comes back only after both calls.
    int helperRc = rptcfg::getXMLJobOptions("SettingsRecords", 5, helperXml, &helperError);
    db.exec("ALTER TABLE TM_JobOptionsXML_away RENAME TO TM_JobOptionsXML");

    EXPECT_EQ(rc, -1);
    EXPECT_EQ(xml, "kept");
    // The text must name the missing table, which shows that the database's own message reaches
    // the caller. On failure the XML keeps its earlier content.
    EXPECT_NE(error.find("TM_JobOptionsXML"), std::string::npos) << error;
    EXPECT_EQ(helperRc, -1);
    EXPECT_EQ(helperXml, "kept");
    EXPECT_FALSE(helperError.empty());
}

// ---------------------------------------------------------------------------
// EntityIdToNameConverter
// ---------------------------------------------------------------------------

TEST_F(SettingsRecords, EntityNamesAreFilledIn) {
    // Each name attribute is written directly after its id. In the first case the empty clientName
    // that stood before clientId is dropped and a filled one follows the id, so the order of
    // attributes can change. The name for appTypeId is called appName.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"<App><entity clientName=\"\" clientId=\"10\" appTypeId=\"33\"/></App>",
         "<App><entity clientId=\"10\" clientName=\"laptop_01\" appTypeId=\"33\" appName=\"Windows File "
         "System\"/></App>"},
        {"<e storagePolicyId=\"9\" copyId=\"2\" libraryId=\"1\" userId=\"3\" userGroupId=\"2\"/>",
         "<e storagePolicyId=\"9\" storagePolicyName=\"Server Plan\" copyId=\"2\" copyName=\"Offsite Tape\" "
         "libraryId=\"1\" libraryName=\"Tape Library 01\" userId=\"3\" userName=\"mlee\" userGroupId=\"2\" "
         "userGroupName=\"Report Viewers\"/>"},
        // Names are escaped; unknown ids get an empty name; other attributes
        // and text stay as they were.
        {"<e clientGroupId=\"6\" note=\"a 'b'\"><t>say \"hi\"</t><c clientId=\"999\"/></e>",
         "<e clientGroupId=\"6\" clientGroupName=\"R&amp;D &quot;Lab&quot; &lt;north&gt;\" note=\"a 'b'\">"
         "<t>say \"hi\"</t><c clientId=\"999\" clientName=\"\"/></e>"},
        // The document is a value: SQL in it is never run.
        {"<e clientId=\"3\" x=\"'); DROP TABLE APP_Client; --\"/>",
         "<e clientId=\"3\" clientName=\"fileserver01\" x=\"'); DROP TABLE APP_Client; --\"/>"},
    };
    for (const auto& c : cases) {
        std::string out = "unset";
        EXPECT_EQ(rptcfg::convertEntityIdsToNames("SettingsRecords", c.in, out), 0) << c.in;
        EXPECT_EQ(out, c.out);
    }
    std::string name;
    EXPECT_EQ(rptcfg::getClientName(3, name), 0);  // the table is still there
}

TEST_F(SettingsRecords, EmptyEntityDocumentKeepsCallersText) {
    // An empty input succeeds without writing, so the caller's own text has to be still there
    // afterwards.
    std::string out = "caller's text";
    EXPECT_EQ(rptcfg::convertEntityIdsToNames("SettingsRecords", "", out), 0);
    EXPECT_EQ(out, "caller's text");
}

}  // namespace

namespace {

// The old database layer passes procedure inputs as a values clause; the
// answers stay the same, quotes in a text included.
TEST_F(SettingsRecords, OldLayerInputsGiveTheSameAnswers) {
    // The flag is static and so shared by everything that runs in this process. It is saved here
    // and restored before the checks, so the tests that follow run with the layer they started
    // with.
    const bool saved = DBtable::b_newDBBase;
    DBtable::b_newDBBase = false;
    std::string out;
    // The note holds a quote, a semicolon and a comment marker, which would break a values clause
    // if the text were not escaped on the way in.
    int rc = rptcfg::convertEntityIdsToNames("SettingsRecords", "<e clientId=\"4\" note=\"it's; '--\"/>", out);
    std::vector<rptcfg::UserCredential> creds;
    int credsRc = rptcfg::getUserCredsByType(3, 1, creds);
    std::string xml;
    int xmlRc = rptcfg::getXMLJobOptions("SettingsRecords", 5, xml);
    DBtable::b_newDBBase = saved;

    EXPECT_EQ(rc, 0);
    EXPECT_EQ(out, "<e clientId=\"4\" clientName=\"sqlprod01\" note=\"it's; '--\"/>");
    EXPECT_EQ(credsRc, 0);
    EXPECT_EQ(creds.size(), 4u);
    EXPECT_EQ(xmlRc, 0);
    EXPECT_EQ(xml, std::string("<?xml version='1.0' encoding='utf-8' ?>") + kJob5Options);
}

}  // namespace
