// The writer's database lookups against the demo management database: the
// header's domain and brand lines, the documentation address, client-group
// members, the job-id switch of section file names.
#include <functional>

#include "DBtable.h"
#include "DemoInstallation.h"
#include "DetailRows.h"
#include "EvRptMgrGet.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "WriterTestSupport.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"
#include "report/config/config_summary/genRptCsSectionHold.h"

namespace {

// Gives each test its own temporary installation holding the demo management database, so rows one
// test adds or deletes do not reach the next. A test usually changes the database with exec, then
// builds a fresh report, which does the lookup, and compares the file it wrote or the value it
// returned.
class WriterLookups : public ::testing::Test {
protected:
    void SetUp() override {
        m_inst.reset(new TempInstallation("rpt-writer-db"));
        m_path = m_inst->path(kManagementDb);
        // A fatal failure inside the helper would end just the helper; the macro makes SetUp stop
        // as well, before a lookup can run against a half-built database.
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(*m_inst));
        // Comes after the database is built, so that the test's first lookup does not go through a
        // connection this thread kept from an earlier test.
        dbconfig::resetThreadConnection();
    }
    void TearDown() override {
        // The connection goes before the installation does: in the other order the thread would
        // still hold a connection to a database whose installation is gone.
        dbconfig::resetThreadConnection();
        m_inst.reset();
    }
    // Goes to the database by its path, apart from the connection the lookups use. One string may
    // hold several statements, as the callers below rely on.
    void exec(const std::string& sql) { execSqlite(m_path, sql); }
    // The name of job 42's "Summary" section file under the job's options;
    // failed: whether the report was marked by a database error.
    static std::string sectionFileName(const CNMessageBase& job, bool* failed = nullptr) {
        genReportBase rpt(7715, 42);
        rpt.setFormat(2);
        rpt.setTextDelim(",");
        // The options must be set before the name is asked for: the file name template travels in
        // them, and the section name is worked into that template.
        rpt.setReportOptions(job);
        std::string path;
        rpt.getFileNameWithSuffix(path, "Summary");
        // Read after the name was built, since it is the lookup made on the way that can mark the
        // report.
        if (failed) *failed = rpt.hasDatabaseError();
        // Keeps the part after the last slash. Without a slash rfind gives npos, and npos + 1
        // wraps to 0, so the whole path is returned.
        return path.substr(path.rfind('/') + 1);
    }
    std::unique_ptr<TempInstallation> m_inst;
    // Taken from m_inst in SetUp, so it names a file of the current test's installation and is of
    // no use once m_inst is reset.
    std::string m_path;
};

TEST_F(WriterLookups, HeaderDomainLinesAndBrand) {
    // The ampersand is there for the escaping: the page has to show this name as "Acme &amp; Co",
    // while the row holds it plain.
    exec("INSERT INTO SimMiniBrand (MiniBrandId, OEMId, name) VALUES (1, 1, 'Acme & Co');");
    genReportBase rpt(7797, 1);
    rpt.setTitle("Licence Usage");
    ASSERT_TRUE(rpt.setReportFile(m_inst->path("Reports/lic.html").c_str()));
    rpt.insertLicenseSummaryRptHeader();
    std::string out = writertest::finish(rpt);
    EXPECT_NE(out.find("<BR>Domain ID: 400<BR>Address: 10.20.0.10<BR>Management server: "), std::string::npos) << out;
    EXPECT_NE(out.find("<BR>Brand: Acme &amp; Co<BR><BR>"), std::string::npos) << out;
}

// No brand row is added here, so the lookup finds no name. The line must still stand between its
// line breaks, with nothing after "Brand: ", in text format.
TEST_F(WriterLookups, MissingBrandStillWritesTheLine) {
    genReportBase rpt(7797, 1);
    rpt.setFormat(2);
    rpt.setTextDelim("\t");
    ASSERT_TRUE(rpt.setReportFile(m_inst->path("Reports/lic.xls").c_str()));
    rpt.insertLicenseSummaryRptHeader();
    EXPECT_NE(writertest::finish(rpt).find("\nBrand: \n"), std::string::npos);
}

// The sources are added from the weakest to the strongest without removing the earlier ones, so
// each expectation also shows that the new source wins over those already stored. The first two
// addresses get "/v11/" appended.
TEST_F(WriterLookups, DocumentationAddressFallsBackProcedureGlobalParameterSetting) {
    m_inst->setSetting("Reports", "sDefaultDocumentationUrl", "https://docs.internal/manuals");
    EXPECT_EQ(getDocWebSiteURL(), "https://docs.internal/manuals/v11/");
    exec(
        "INSERT INTO QZGlobalParam (name, value, created, modified) VALUES "
        "('LinkToDocumentationWebSite', 'https://global.example.com/docs', 0, 0);");
    EXPECT_EQ(getDocWebSiteURL(), "https://global.example.com/docs/v11/");
    exec(
        "INSERT INTO QZGlobalParam (name, value, created, modified) VALUES "
        "('OnlineHelpLink', 'https://help.example.com/article', 0, 0);");
    EXPECT_EQ(getDocWebSiteURL(), "https://help.example.com/");
}

TEST_F(WriterLookups, ClientGroupMembersOnceInFirstSeenOrder) {
    exec(
        "DELETE FROM APP_ClientGroupAssoc WHERE clientGroupId = 900;"
        "INSERT INTO APP_ClientGroupAssoc (clientGroupId, clientId) VALUES (900, 7), (900, 3), (900, 7), (900, 5);");
    // The list starts with a stray 99 to show that the call replaces what it is given instead of
    // appending. Members stored as 7, 3, 7, 5 come back as 7, 3, 5: the repeated 7 is dropped and
    // nothing is sorted.
    std::vector<uint64_t> clients{99};
    EXPECT_TRUE(getClientsListInClientGroup(900, clients));
    EXPECT_EQ(clients, (std::vector<uint64_t>{7, 3, 5}));
    // A group without members still returns true, so the result does not tell whether members were
    // found. The vector enters with 7, 3, 5 from the call before and must come back empty.
    EXPECT_TRUE(getClientsListInClientGroup(901, clients));
    EXPECT_TRUE(clients.empty());
}

TEST_F(WriterLookups, JobIdInSectionFileNames) {
    CNMessageBase job("TMMsg::JobOption");
    job.object("reportJobOption")
        ->object("reportOption")
        ->object("commonOpt")
        ->setString("fileNameTemplate", "Daily.csv");
    // Builds a new report at each call, so the setting is looked up again after the database was
    // changed.
    auto name = [&]() { return sectionFileName(job); };
    // Removes the setting first, so the default is tested whatever the demo database holds.
    exec("DELETE FROM APP_AdvanceSettings WHERE keyName = 'bAppendJobIdtoFileName';");
    EXPECT_EQ(name(), "DailySummary.csv");
    exec(
        "INSERT INTO APP_AdvanceSettings (entityId, keyName, type, relativePath, value, enabled, deleted, "
        "entityType, sourceId, sourceEntityType) VALUES (2, 'bAppendJobIdtoFileName', 'BOOLEAN', 'Reports', "
        "'true', 1, 0, 3, 0, 0);");
    // "Daily.csv" and "Summary" make "DailySummary.csv"; with the setting on, the job id 42 goes
    // in behind the section name and ahead of the extension.
    EXPECT_EQ(name(), "DailySummary42.csv");
}

TEST_F(WriterLookups, EventRowOfAJob) {
    exec(detailrows::kJobFiveEvents);
    // Writes the events of job 5 as one row in the given format and returns the whole file. Every
    // call uses the same path, so a later call replaces the file of the earlier one.
    auto row = [&](long format) {
        genReportBase rpt(7715, 1);
        rpt.setFormat(format);
        if (format == 2) rpt.setTextDelim(",");
        EXPECT_TRUE(rpt.setReportFile(m_inst->path("Reports/ev").c_str()));
        rpt.insertEventInfo(5LL, "#FFFFFF", 4);
        std::string out = writertest::finish(rpt);
        // The text file has three bytes ahead of its first field; they are cut off so that the
        // check below can expect the field at position 0.
        if (format == 2) out.erase(0, 3);
        return out;
    };
    std::string html = row(1);
    // rfind with position 0 can match at the very start alone, which makes this a test for the
    // beginning of the string.
    EXPECT_EQ(html.rfind("<TR><td COLSPAN=4 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\">", 0), 0u) << html;
    EXPECT_NE(html.find("<LI>101 [fileserver01/JobManager] ["), std::string::npos) << html;
    EXPECT_NE(html.find("<LI>103 [fileserver01/JobManager]: "), std::string::npos) << html;
    EXPECT_EQ(html.find("sqlprod01"), std::string::npos);  // another job's event
    std::string text = row(2);
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;  // one field, no line break inside
    EXPECT_EQ(text.rfind("101 [fileserver01/JobManager] [", 0), 0u) << text;
    EXPECT_EQ(text.back(), '.');  // the last field of its line: no delimiter after it
    // Writing the page again after the text must put the first item at the same offset, so the
    // text run in between leaves no trace in the page.
    EXPECT_EQ(row(1).find("<LI>"), html.find("<LI>"));
}

}  // namespace

// The names note: a page that shows a client (or library) by both of its
// names pairs them in its notes, as the page writes them; a page that names
// each one way, or shows a name only inside a longer host name, has none.
TEST_F(WriterLookups, NamesNotePairsTheNamesAPageShowsBothWays) {
    // Prepares the display names the cases below depend on: one with a character that needs
    // escaping, one that differs from its name by case alone, one empty, one NULL and one equal to
    // the name. Two libraries get an alias that is equal or empty in the same way.
    exec("UPDATE APP_Client SET displayName = 'R&D Web' WHERE name = 'web01';"
         "UPDATE APP_Client SET displayName = 'WEB02' WHERE name = 'web02';"
         "UPDATE APP_Client SET displayName = '' WHERE name = 'mail01';"
         "UPDATE APP_Client SET displayName = NULL WHERE name = 'nas01';"
         "UPDATE APP_Client SET displayName = name WHERE name = 'sqlprod01';"
         "UPDATE MMLibrary SET AliasName = LibraryName WHERE LibraryName = 'TapeLib01';"
         "UPDATE MMLibrary SET AliasName = '' WHERE LibraryName = 'CloudLib01';");
    const struct {
        const char* name;
        long format;  // 1 HTML, 2 delimited text
        std::vector<std::string> cells;
        std::string note;  // "" when the page has no names note
    } cases[] = {
        {"client and media agent, HTML", 1, {"Media Agent 01", "ma01", "File Server 01"},
         "<LI>Clients and media agents this page names both by their client names and by their display names (client "
         "name first, display name in brackets): ma01 (Media Agent 01)\n"},
        {"escaped in mark-up", 1, {"web01", "R&D Web"},
         "<LI>Clients and media agents this page names both by their client names and by their display names (client "
         "name first, display name in brackets): web01 (R&amp;D Web)\n"},
        {"a library, text", 2, {"DiskLib01", "Disk Library 01", "fileserver01", "File Server 01"},
         "\"#Clients and media agents this page names both by their client names and by their display names (client "
         "name first, display name in brackets): fileserver01 (File Server 01)\"\n\"#Libraries this page names both "
         "by their library names and by their aliases (library name first, alias in brackets): DiskLib01 (Disk "
         "Library 01)\"\n"},
        {"one name each", 1, {"Media Agent 01", "File Server 01", "Disk Library 01"}, ""},
        {"a host name is not the client name", 1, {"Media Agent 01", "ma01.corp.example.net", "ma012"}, ""},
        {"names that differ by case alone", 1, {"web02", "WEB02"},
         "<LI>Clients and media agents this page names both by their client names and by their display names (client "
         "name first, display name in brackets): web02 (WEB02)\n"},
        {"an empty or missing display name, or one equal to the name, pairs nothing", 1,
         {"mail01", "nas01", "sqlprod01", "TapeLib01", "CloudLib01", "Cloud Library 01"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        genReportBase rpt(7790, 42);
        rpt.setTitle("Job History");
        rpt.setReportTime(1700000000);
        rpt.setFormat(c.format);
        if (c.format == 2) rpt.setTextDelim(",");
        m_inst->setSetting("Reports", "bDISABLECLEANTEXTREPORTS", "1");
        const std::string path = m_inst->path(c.format == 1 ? "Reports/names.html" : "Reports/names.csv");
        ASSERT_TRUE(rpt.setReportFile(path.c_str()));
        rpt.startTable();
        rpt.insertTableHeader("Name");
        rpt.endRow();
        for (const auto& cell : c.cells) {
            rpt.startRow("#FFFFFF");
            rpt.insertData(cell.c_str(), "#FFFFFF", "LEFT");
            rpt.endRow();
        }
        rpt.endTable();
        rpt.insertNotes(0, nullptr);
        const std::string doc = testfiles::readFile(path);
        // Both the client note and the library note hold these words, and find stops at the first.
        // In the text case with both, that is the client note, so the expected string, which runs
        // on into the library note, also fixes their order.
        const size_t at = doc.find("this page names both");
        if (c.note.empty()) {
            EXPECT_EQ(at, std::string::npos) << doc;
            continue;
        }
        // Goes back from the phrase to where its note begins: the item tag in HTML, or the line
        // break before the line in text. That line break is not part of the note, hence the step
        // of one below.
        const size_t from = doc.rfind(c.format == 1 ? "<LI>" : "\n", at);
        ASSERT_NE(from, std::string::npos) << doc;
        const size_t start = c.format == 1 ? from : from + 1;
        // Compares as many bytes as the expected note has, so whatever follows the note in the
        // document does not matter.
        EXPECT_EQ(doc.substr(start, c.note.size()), c.note) << doc;
    }
}

namespace {
// A report that writes held output back as the configuration summary does.
class HoldingReport : public genReportBase {
public:
    using genReportBase::genReportBase;
    using genReportBase::writeRaw;
};
}  // namespace

// The names note counts what stays on the page: a name in a group of rows
// that was dropped (no row) or in a held section that was dropped is not
// shown, one in a kept group or section is; a guest writing into the page
// shows its names on the host's page; a criteria line, a spanning row and a
// value among other words show theirs.
TEST_F(WriterLookups, NamesNoteFollowsWhatStaysOnThePage) {
    const std::string kNote =
        "<LI>Clients and media agents this page names both by their client names and by their display names (client "
        "name first, display name in brackets): ma01 (Media Agent 01)\n";
    // The ways in which "ma01" can reach the page. The display name "Media Agent 01" is written by
    // an ordinary row in each case, so the pair depends solely on whether "ma01" counts as shown.
    enum class Way { DroppedGroup, KeptGroup, DroppedSection, KeptSection, Guest, Criteria, SpanningRow, AmongWords };
    const struct {
        const char* name;
        Way way;
        bool paired;
    } cases[] = {
        {"a group without rows drops its names", Way::DroppedGroup, false},
        {"a group with a row keeps them", Way::KeptGroup, true},
        {"a held section that is dropped drops its names", Way::DroppedSection, false},
        {"a held section that is kept keeps them", Way::KeptSection, true},
        {"a guest's names are the host's page's", Way::Guest, true},
        {"a criteria line", Way::Criteria, true},
        {"a spanning row", Way::SpanningRow, true},
        {"a value among other words", Way::AmongWords, true},
    };
    m_inst->setSetting("Reports", "bDISABLECLEANTEXTREPORTS", "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HoldingReport rpt(7790, 42);
        rpt.setTitle("Job History");
        rpt.setReportTime(1700000000);
        rpt.setFormat(1);
        const std::string path = m_inst->path("Reports/names-kept.html");
        ASSERT_TRUE(rpt.setReportFile(path.c_str()));
        rpt.startTable();
        rpt.insertTableHeader("Name");
        rpt.endRow();
        rpt.startRow("#FFFFFF");
        rpt.insertData("Media Agent 01", "#FFFFFF", "LEFT");
        rpt.endRow();
        switch (c.way) {
            case Way::DroppedGroup:
            case Way::KeptGroup:
                rpt.beginRowGroup();
                // The spanning row acts as the group's heading and does not count as a row of it.
                // With nothing after it the group is dropped at endRowGroup, and "ma01" with it.
                rpt.insertDataSpanningRow("ma01", "#FFFFFF", 1, false, false);
                if (c.way == Way::KeptGroup) {
                    rpt.startRow("#FFFFFF");
                    rpt.insertData("x", "#FFFFFF", "LEFT");
                    rpt.endRow();
                }
                rpt.endRowGroup();
                break;
            case Way::DroppedSection:
            case Way::KeptSection: {
                // From here the report's output is held back. finish takes the decision to keep or
                // drop and hands back the held text, which the report must write itself; the names
                // recorded while it was held have to survive that detour if the section is kept.
                SectionHold hold(rpt);
                rpt.startRow("#FFFFFF");
                rpt.insertData("ma01", "#FFFFFF", "LEFT");
                rpt.endRow();
                const std::string held = hold.finish(c.way == Way::KeptSection);
                if (!held.empty()) rpt.writeRaw(held);
                break;
            }
            case Way::Guest: {
                genReportBase guest(7790, 42);
                // The guest gets no file or format of its own; it writes through the host's output
                // between lendOutputTo and takeOutputBack. The note is then asked of the host,
                // which must know the guest's names.
                rpt.lendOutputTo(guest);
                guest.startRow("#FFFFFF");
                guest.insertData("ma01", "#FFFFFF", "LEFT");
                guest.endRow();
                rpt.takeOutputBack(guest, 0);
                break;
            }
            case Way::Criteria:
                rpt.endTable();
                rpt.insertCriteria();
                rpt.insertBulletData("Media agents: ma01, ma02");
                rpt.endReportCriteria();
                break;
            case Way::SpanningRow:
                rpt.insertDataSpanningRow("ma01", "#FFFFFF", 1, false, false);
                break;
            case Way::AmongWords:
                rpt.startRow("#FFFFFF");
                // The first two words merely begin with the client name and must not count; the
                // third, followed by a space, is the whole name and makes the pair.
                rpt.insertData("ma01.corp.example.net, ma012 and ma01 (copy)", "#FFFFFF", "LEFT");
                rpt.endRow();
                break;
        }
        rpt.endTable();
        rpt.insertNotes(0, nullptr);
        const std::string doc = testfiles::readFile(path);
        EXPECT_EQ(doc.find(kNote) != std::string::npos, c.paired) << doc;
        // Stricter than the check above when no pair is expected: it also fails on a names note
        // with other wording or another pair.
        EXPECT_EQ(doc.find("names both") != std::string::npos, c.paired) << doc;
    }
}

// Every reader of an advanced setting: a setting stored twice reads as not
// set (one line names it), a database error marks the report, which then
// ends with 3; neither is mistaken for the other.
TEST_F(WriterLookups, AdvancedSettingStoredOnceTwiceOrUnreadable) {
    enum Stored { Once, Twice, Unreadable };
    auto store = [&](const char* key, const char* path, const char* type, const char* value, Stored how) {
        std::string row = std::string(
                              "INSERT INTO APP_AdvanceSettings (entityId, keyName, type, relativePath, value, "
                              "enabled, deleted, entityType, sourceId, sourceEntityType) VALUES (2, '") +
                          key + "', '" + type + "', '" + path + "', '" + value + "', 1, 0, 3, 0, 0);";
        // Old rows of the key go first, so the number of rows is exactly one or two. The row is
        // stored for the unreadable case too, before the table is renamed, so that reading fails
        // for want of the table and not for want of the setting.
        exec(std::string("DELETE FROM APP_AdvanceSettings WHERE keyName = '") + key + "';" + row +
             (how == Twice ? row : ""));
        if (how == Unreadable) exec("ALTER TABLE APP_AdvanceSettings RENAME TO APP_AdvanceSettings_gone;");
    };
    // Must follow each store before the next one, because store deletes from the table under its
    // usual name and would fail while it is renamed.
    auto restore = [&](Stored how) {
        if (how == Unreadable) exec("ALTER TABLE APP_AdvanceSettings_gone RENAME TO APP_AdvanceSettings;");
    };
    CNMessageBase job("TMMsg::JobOption");
    job.object("reportJobOption")
        ->object("reportOption")
        ->object("commonOpt")
        ->setString("fileNameTemplate", "Daily.csv");
    struct Reader {
        const char* name;
        const char* key;
        const char* path;
        const char* type;
        const char* value;
        // Reads the setting through the caller; what it made of it, and
        // whether the report is marked as failed by the database.
        std::function<std::string(bool& failed)> read;
    } readers[] = {
        {"section file name", "bAppendJobIdtoFileName", "Reports", "BOOLEAN", "true",
         [&](bool& failed) { return sectionFileName(job, &failed); }},
        {"web console address", "sWebConsoleURLForEmail", "Reports", "STRING", "https://console.example.net/webconsole",
         [&](bool& failed) {
             genReportBase rpt(7715, 42);
             std::string url;
             rpt.getWebConsoleUrl(url);
             failed = rpt.hasDatabaseError();
             // Checks for the host and not the full address, so the reader may add to the setting.
             // An empty result means that the address came from somewhere else or that there was
             // none.
             return url.find("console.example.net") != std::string::npos ? std::string("setting") : std::string("");
         }},
        {"backup summary", "bIncludeSkippedInNoRun", "HiveServDB.Console", "BOOLEAN", "false",
         [&](bool& failed) {
             // The setting is read while the object is constructed, so the mark can be asked for
             // at once. The value itself is not compared for this reader; the mark and the log
             // line are.
             genReportsBackupHistory rpt(7715, 42);
             failed = rpt.hasDatabaseError();
             return std::string();
         }},
    };
    // A setting stored twice gives a log line and no mark, an unreadable one a mark and no such
    // line. With three readers this makes nine runs.
    const struct {
        Stored how;
        bool failed;
        bool twiceLine;
    } cases[] = {{Once, false, false}, {Twice, false, true}, {Unreadable, true, false}};
    for (const Reader& r : readers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(r.name) + " stored " + std::to_string(c.how));
            store(r.key, r.path, r.type, r.value, c.how);
            // Starts after the setting is stored and before it is read, so the count below covers
            // this run's reading alone.
            LogCapture logs;
            bool failed = false;
            const std::string got = r.read(failed);
            // Puts the table back before anything is compared, so the next run finds it whatever
            // the expectations say.
            restore(c.how);
            EXPECT_EQ(failed, c.failed) << logs.all();
            EXPECT_EQ(logs.count(std::string("The setting [") + r.key + "] is stored more than once"),
                      c.twiceLine ? 1u : 0u)
                << logs.all();
            if (std::string(r.name) == "section file name") {
                // Stored twice and unreadable both fall back to the name without the job id; what
                // tells them apart is the mark and the log line checked above.
                EXPECT_EQ(got, c.how == Once ? "DailySummary42.csv" : "DailySummary.csv");
            } else if (std::string(r.name) == "web console address") {
                EXPECT_EQ(got, c.how == Once ? "setting" : "");
            }
        }
    }
}
