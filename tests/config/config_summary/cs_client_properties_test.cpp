// The client-properties procedure of the configuration summary
// (AppGetClientProperties): the family, its bound request, and the answer
// of its body read whole through the procedure wrapper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "CsTestSupport.h"
#include "DBtable.h"
#include "HtmlCheck.h"
#include "Db/Proc/AppGetClientProperties.h"
#include "Db/Proc/RptGetClients.h"
#include "LogCapture.h"
#include "SprocWrapper.h"
#include "SqliteExec.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"

namespace {

// A request as the client properties build it: user 1, locale 0, property
// level 6, the clients given (a name with a quote rides along).
std::string request(const std::vector<int>& clients) {
    CNMessageBase req("App::GetClientPropertiesRequest");
    CNMessageBase* header = req.object("header");
    EXPECT_TRUE(header->object("user")->setInt64("userId", 1));
    EXPECT_TRUE(header->object("locale")->setInt64("localeId", 0));
    EXPECT_TRUE(req.object("options")->setInt64("propertyLevel", 6));
    EXPECT_TRUE(req.object("options")->setInt64("option4", 0));
    for (int id : clients) {
        CNMessageBase* entity = req.object("clients")->addObject("entities");
        EXPECT_TRUE(entity->setInt64("clientId", id));
        EXPECT_TRUE(entity->setString("clientName", "O'Brien's <laptop>"));
    }
    std::string xml;
    EXPECT_EQ(req.serialize(xml), 0);
    return xml;
}

}  // namespace

TEST(ConfigSummaryClientProperties, FamilyBindsItsRequest) {
    cstest::installation();
    const YVDBFamilyDesc* d = yvdbfamilies::find("AppGetClientProperties");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName, std::string("AppGetClientProperties"));
    EXPECT_EQ(d->versionTag, std::string("v1.147.2.151.4.1"));
    EXPECT_EQ(d->columnCount, 0);
    ASSERT_EQ(d->inputs.size(), 1u);
    EXPECT_EQ(d->inputs[0].kind, 's');
    // The old layer's values clause quotes the text with inner quotes
    // doubled; the new layer binds it.
    AppGetClientProperties rec(nullptr);
    const bool saved = DBtable::b_newDBBase;
    DBtable::b_newDBBase = false;
    rec.setValues("<r n='1'/>");
    EXPECT_EQ(rec.getArgumentText(), "'<r n=''1''/>'");
    DBtable::b_newDBBase = saved;
}

// The answer: one entry per requested client that exists, in the request's
// order, with its id and content-indexing switches; it unserialises into
// the response message.  A text that is no request is an error.
TEST(ConfigSummaryClientProperties, BodyAnswersTheResponse) {
    cstest::installation();
    SprocWrapper<AppGetClientProperties, AppGetClientProperties_t> wrapper("getProperties", nullptr);
    wrapper.getCursor()->setValues(request({10, 999, 3}).c_str());
    std::string xml;
    std::string error;
    ASSERT_EQ(wrapper.getXMLFromCursor(xml, &error, false, true), 0) << error;
    EXPECT_EQ(xml.rfind("<?xml version='1.0' encoding='utf-8' ?><App_GetClientPropertiesResponse>", 0), 0u) << xml;
    CNMessageBase response("App::GetClientPropertiesResponse");
    ASSERT_EQ(response.unserialize(xml), 0) << xml;
    const std::vector<CNMessageBase>& clients = response.getList("clientInfo");
    ASSERT_EQ(clients.size(), 2u);
    std::vector<int64_t> ids;
    std::vector<int64_t> indexing;
    for (const CNMessageBase& c : clients) {
        ids.push_back(c.getObject("clientEntity").getObject("client").getInt64("clientId"));
        indexing.push_back(c.getObject("clientProperties").getInt64("EnableContentIndexing"));
    }
    EXPECT_EQ(ids, (std::vector<int64_t>{10, 3}));
    EXPECT_EQ(indexing, (std::vector<int64_t>{0, 1}));

    SprocWrapper<AppGetClientProperties, AppGetClientProperties_t> other("getProperties", nullptr);
    other.getCursor()->setValues("<Other/>");
    std::string text = "unchanged";
    EXPECT_EQ(other.getXMLFromCursor(text, &error, false, true), -1);
    EXPECT_EQ(text, "unchanged");
    EXPECT_FALSE(error.empty());
}

// ---- the properties cell of the client table ---------------------------------------

namespace {

// The demo's key placeholders of fileserver01: no report or log may hold
// any part of them.
const char* const kKeyTexts[] = {"DEMO-PLACEHOLDER-PUBLIC-KEY", "DEMO-PLACEHOLDER-PRIVATE-KEY", "not-a-real-key"};

struct PropertiesCell {
    bool present = false;
    std::string html;
    std::string plain;
};

// The properties cell of one client, asked of a report set up in format
// `format` with clients included.
PropertiesCell propertiesOf(genReportsStorageAssociation& report, int clientId) {
    RptGetClients_t row;
    row.o_id = clientId;
    htmlMarkup cell;
    PropertiesCell out;
    out.present = report.getProperties(row, cell);
    out.html = cell.html();
    out.plain = cell.plain();
    return out;
}

void setUpClients(genReportsStorageAssociation& report, long format) {
    cstest::RunSetup setup;
    setup.format = format;
    setup.reportOptionAttributes = " option34=\"1\"";
    setup.reportOptionXml = "<entitySelection allClients=\"1\"/>";
    cstest::setUp(report, 7731, setup);
}

}  // namespace

// fileserver01 has both keys, sqlprod01 none: the flags say so as Yes / No
// under their captions, in HTML and in plain text (one field, the items
// separated), without the answer's wrapping around them (the response, its
// client entry and entity: the row is already the client's), and the
// content indexing switches that the answer carries are left out.
TEST(ConfigSummaryClientProperties, KeyFlagsInHtmlAndText) {
    cstest::installation();
    const struct {
        long format;
        int client;
        const char* expected;  // html() for HTML, plain() for text
    } cases[] = {
        {1, 3,
         "<U>Client Properties</U>:<div class=\"jobOptions\"><ul><li>Public RSA key present: Yes</li>"
         "<li>Private RSA key present: Yes</li></ul></div>"},
        {1, 4,
         "<U>Client Properties</U>:<div class=\"jobOptions\"><ul><li>Public RSA key present: No</li>"
         "<li>Private RSA key present: No</li></ul></div>"},
        {2, 3, "Public RSA key present: Yes; Private RSA key present: Yes"},
        {2, 4, "Public RSA key present: No; Private RSA key present: No"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format) + ", client " + std::to_string(c.client));
        genReportsStorageAssociation report(773401);
        setUpClients(report, c.format);
        const PropertiesCell cell = propertiesOf(report, c.client);
        ASSERT_TRUE(cell.present);
        EXPECT_EQ(c.format == 1 ? cell.html : cell.plain, c.expected);
        EXPECT_EQ(cell.html.find("ontent"), std::string::npos) << cell.html;
        for (const char* key : kKeyTexts) EXPECT_EQ(cell.html.find(key), std::string::npos);
    }
}

// One-entry cache: the same client twice in a row runs the procedures once;
// another client in between asks again.
TEST(ConfigSummaryClientProperties, SameClientInARowIsReadOnce) {
    cstest::installation();
    genReportsStorageAssociation report(773402);
    setUpClients(report, 2);
    LogCapture logs;
    std::vector<std::string> cells;
    for (int client : {3, 3, 4, 3}) cells.push_back(propertiesOf(report, client).plain);
    EXPECT_EQ(logs.count("AppGetClientPropertiesProc Input: client [3]"), 2u) << logs.all();
    EXPECT_EQ(logs.count("AppGetClientPropertiesProc Input: client [4]"), 1u);
    EXPECT_EQ(cells[0], cells[1]);
    EXPECT_EQ(cells[0], cells[3]);
    EXPECT_NE(cells[0], cells[2]);
}

// The whole client section in HTML and text: the flags are shown, no part
// of a key is in the report or the log, and no log line holds the request
// or the procedure's answer (ids and sizes only; the cleaned document the
// road renders is logged redacted by it, as "Summary API input").
TEST(ConfigSummaryClientProperties, NoKeyBytesNorDocumentsInTheReportOrTheLog) {
    cstest::installation();
    for (long format : {1L, 2L}) {
        SCOPED_TRACE("format " + std::to_string(format));
        genReportsStorageAssociation report(773403 + format);
        setUpClients(report, format);
        LogCapture logs;
        const cstest::ReportRun run = cstest::generate(report, format == 2 ? ".csv" : ".html");
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.output.find("Private RSA key present: Yes"), std::string::npos);
        EXPECT_NE(run.output.find("Private RSA key present: No"), std::string::npos);
        EXPECT_EQ(run.output.find("Get client properties response"), std::string::npos);
        for (const char* key : kKeyTexts) {
            EXPECT_EQ(run.output.find(key), std::string::npos) << key;
            EXPECT_EQ(logs.count(key), 0u) << key;
        }
        EXPECT_GT(logs.count("AppGetClientPropertiesProc output: client [3], answer of ["), 0u) << logs.all();
        for (const std::string& line : logs.lines()) {
            EXPECT_EQ(line.find("App_GetClientPropertiesRequest"), std::string::npos) << line;
            EXPECT_EQ(line.find("EnableContentIndexing"), std::string::npos) << line;
            if (line.find("App_GetClientPropertiesResponse") != std::string::npos) {
                EXPECT_NE(line.find("Summary API input : ["), std::string::npos) << line;
            }
        }
    }
}

// An answer with several clients: each entry is cleaned and flagged by its
// own client id, and the row shows its own client's entry.
TEST(ConfigSummaryClientProperties, EachEntryFlaggedByItsOwnClient) {
    cstest::installation();
    cstest::BodyOverride body(
        "AppGetClientProperties",
        "SELECT '<App_GetClientPropertiesResponse>"
        "<clientInfo><clientEntity><client clientId=\"4\"/></clientEntity>"
        "<clientProperties EnableContentIndexing=\"1\"/></clientInfo>"
        "<clientInfo><clientEntity><client clientId=\"3\"/></clientEntity>"
        "<clientProperties publicRSAKeyPresent=\"0\"/></clientInfo>"
        "</App_GetClientPropertiesResponse>' WHERE :request IS NOT NULL;");
    genReportsStorageAssociation report(773406);
    setUpClients(report, 2);
    EXPECT_EQ(propertiesOf(report, 4).plain, "Public RSA key present: No; Private RSA key present: No");
    EXPECT_EQ(propertiesOf(report, 3).plain, "Public RSA key present: Yes; Private RSA key present: Yes");
}

// A read that fails: the properties row is its sub-title alone (an empty
// field in text), the cause is logged, the report ends with 3 and stays
// balanced.
TEST(ConfigSummaryClientProperties, FailuresGiveAnEmptyCellAndStatus3) {
    cstest::installation();
    const struct {
        const char* name;
        const char* object;
        const char* body;
        const char* logged;
    } cases[] = {
        {"the procedure fails", "AppGetClientProperties", "SELECT x FROM rpt_no_such_table WHERE :request <> '';",
         "getXMLFromCursor() Failed.Ret Code:["},
        {"an empty answer", "AppGetClientProperties", "SELECT '' WHERE :request <> '';", "Failed to unserialize"},
        {"an answer of another kind", "AppGetClientProperties", "SELECT '<Other/>' WHERE :request <> '';",
         "Failed to unserialize"},
        {"names cannot be read", "EntityIdToNameConverter", "SELECT x FROM rpt_no_such_table WHERE :xml <> '';",
         "Error. Failed to convertIdToName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cstest::BodyOverride body(c.object, c.body);
        LogCapture logs;
        {
            genReportsStorageAssociation report(773407);
            setUpClients(report, 1);
            const PropertiesCell cell = propertiesOf(report, 3);
            EXPECT_TRUE(cell.present);
            EXPECT_EQ(cell.html, "<U>Client Properties</U>:");
        }
        {
            genReportsStorageAssociation report(773408);
            setUpClients(report, 2);
            const PropertiesCell cell = propertiesOf(report, 3);
            EXPECT_TRUE(cell.present);
            EXPECT_EQ(cell.plain, "");
        }
        EXPECT_TRUE(logs.contains(c.logged)) << logs.all();
        genReportsStorageAssociation report(773409);
        setUpClients(report, 1);
        const cstest::ReportRun run = cstest::generate(report, ".html");
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        EXPECT_NE(run.output.find("Installed Updates"), std::string::npos);
    }
}

// The installed updates of a client come through GetPatches: the update
// list of its current release as data under the sub-title.
TEST(ConfigSummaryClientProperties, InstalledUpdatesCell) {
    cstest::installation();
    // A package of mail01 whose update text carries mark-up characters
    // (removed again at the end).
    struct Package {
        Package() {
            execSqlite(cstest::databasePath(),
                       "INSERT INTO RptCsServicePack (clientId, releaseId, osType, appTypeId, package, sp, patch) "
                       "SELECT 5, releaseId, 0, 0, 'Hotfix', 'SP5', '5.4 <rollup & fix>' FROM APP_Client WHERE id = 5");
        }
        ~Package() {
            execSqlite(cstest::databasePath(), "DELETE FROM RptCsServicePack WHERE clientId = 5 AND package = 'Hotfix'");
        }
    } package;
    const struct {
        long format;
        int client;
        int deleted;
        const char* html;
        const char* plain;
    } cases[] = {
        {1, 3, 0, "<U>Installed Updates</U>:5.1, 5.2, 5.3", "5.1, 5.2, 5.3"},
        {2, 3, 0, "5.1, 5.2, 5.3", "5.1, 5.2, 5.3"},
        {1, 5, 0, "<U>Installed Updates</U>:5.4 &lt;rollup &amp; fix&gt;", "5.4 <rollup & fix>"},
        {2, 5, 0, "5.4 &lt;rollup &amp; fix&gt;", "5.4 <rollup & fix>"},
        // No update text; a deleted client.
        {1, 4, 0, "<U>Installed Updates</U>:None", "None"},
        {1, 3, 1, "<U>Installed Updates</U>:N/A", "N/A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format) + ", client " + std::to_string(c.client));
        genReportsStorageAssociation report(773410);
        setUpClients(report, c.format);
        RptGetClients_t row;
        row.o_id = c.client;
        row.o_deleted = c.deleted;
        htmlMarkup cell;
        EXPECT_TRUE(report.getPatch(row, cell));
        EXPECT_EQ(cell.html(), c.html);
        EXPECT_EQ(cell.plain(), c.plain);
    }
}
