// The database, mailbox, PST and reference copy sections of the backup job
// summary: the nested tables written under a job's row on the demo jobs that
// carry them (goldens, HTML and text), the edge cases of the job information
// item, failed reads inside a section, the XML records and the lookups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "BackupSummaryTestSupport.h"
#include "BodyOverride.h"
#include "CNMessageBase.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "yvReportInfoServer.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"

using namespace std::string_literals;

namespace {

const char* const kArea = "backupsummary";

// Every test here runs in one fixed local zone.
struct BerlinZone {
    // The TZ variable alone is not enough: tzset() makes the C library read it again, so times
    // formatted from here on are Berlin local time. The value 1 lets setenv replace a TZ that is
    // already set. Goldens with times depend on this zone: 1735689600, midnight UTC on 1 January
    // 2025, is 01:00 here.
    BerlinZone() {
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
    }
    // Removes TZ and has the C library read the environment again, so code that runs after the
    // fixture gets the system's default zone, not Berlin.
    ~BerlinZone() {
        ::unsetenv("TZ");
        ::tzset();
    }
};

// Builds the row a section getter takes. The braces zero all other members, so pointers such as
// the reference copy texts are null unless a test sets them. The cell id 2 is the one the tests
// also give the JMMisc items they insert. The defaults suit the database jobs; mailbox jobs pass
// operation 59, and the Oracle gate cases pass another status.
RptBkpHistoryInfo_t demoJob(int jobId, int appType, int opType = 4, int status = 1) {
    RptBkpHistoryInfo_t r{};
    r.o_jobId = jobId;
    r.o_hivecellId = 2;
    r.o_appType = appType;
    r.o_opType = opType;
    r.o_status = status;
    return r;
}

// A report writing into a file of the runner's installation, with the
// column switches given ("column35" ...) on.
class Sections : public ::testing::Test {
protected:
    Sections() : m_runner("rpt-backupsum-sections") {}

    // Makes a report that can write a section without running a whole job: format, delimiter,
    // column count and switches are set by hand, then its file is opened. The caller owns the
    // report. Each call points m_path and m_seen at the new file, so only the report made last can
    // be read back with written() or fresh().
    std::unique_ptr<genReportsBackupHistory> report(int format, std::initializer_list<const char*> switches) {
        auto r = std::make_unique<genReportsBackupHistory>(7715, 1);
        r->setFormat(format);
        if (format == 2) r->setTextDelim(",");
        r->m_columnCount = 9;
        // The switches go to the same place in the options where a task's XML carries them,
        // jobSelectionOptions/columns, and a switch that is not named here is left as the new
        // report has it.
        CNMessageBase* columns = r->reportOptionForUpdate().object("jobSelectionOptions")->object("columns");
        for (const char* s : switches) columns->setInt64(s, 1);
        // The counter gives each report of a test its own file, section_1.html and then
        // section_2.html, so output of an earlier report cannot show up in a later check.
        m_path = m_runner.installation().path("Reports/section_" + std::to_string(++m_files) +
                                              (format == 2 ? ".csv" : ".html"));
        EXPECT_TRUE(r->setReportFile(m_path.c_str()));
        // What a new file starts with (a byte-order mark in text) is not the section's.
        r->flushFile();
        // Taken after the flush, since bytes still buffered would be missing from the size and
        // would later be counted as output of the section.
        m_seen = testfiles::readFile(m_path).size();
        return r;
    }
    // What the report wrote since the last call.
    std::string written(genReportsBackupHistory& r) {
        // Flushes first so that buffered output is on disk, then returns the part of the file
        // after m_seen and moves m_seen to the end. With 100 bytes seen and 160 in the file, it
        // returns the last 60, and a second call with nothing written between gives an empty
        // string.
        r.flushFile();
        const std::string all = testfiles::readFile(m_path);
        const std::string added = all.substr(m_seen);
        m_seen = all.size();
        return added;
    }
    // The same read as written(), marker included: calling it also uses up the output, so a result
    // that is needed twice has to be kept in a variable.
    std::string fresh(genReportsBackupHistory& r) { return written(r); }

    // Declared before the runner on purpose of order: members are built top down and destroyed
    // bottom up, so the zone is set before the runner starts and stays set until it is gone.
    BerlinZone m_zone;
    ReportJobRunner m_runner;
    std::string m_path;
    // Number of bytes of the file at m_path already handed out or skipped; it must never exceed
    // the file's size, or substr in written() throws.
    size_t m_seen = 0;
    int m_files = 0;
};

// A section is balanced HTML inside the job table: wrapped in one, it
// leaves no element open.
void expectBalancedInJobTable(const std::string& html) {
    // A section consists of rows meant for a table that the caller has open, so it is checked
    // inside a table of its own. The markup is printed when the check fails.
    EXPECT_EQ(htmlcheck::balanceProblem("<table>" + html + "</table>"), "") << html;
}

}  // namespace

// Runs four demo jobs through both formats and compares the output with one golden per pair, for
// example section_mailboxes.csv. Both column switches are on throughout, so the method called, not
// the switch, decides which section is written.
TEST_F(Sections, DemoJobsShowTheirTables) {
    const struct {
        const char* name;
        RptBkpHistoryInfo_t row;
        // Chooses getMailboxesDetails over getDatabaseDetails, as the two kinds of section have
        // separate entry points.
        bool mailboxes;
    } cases[] = {
        {"exchange_databases", demoJob(3000201, 53), false},
        {"sql_databases", demoJob(3000501, 81), false},
        {"oracle_databases", demoJob(3001401, 22), false},
        {"mailboxes", demoJob(3000701, 54, 59), true},
    };
    for (const auto& c : cases) {
        for (int format : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + (format == 1 ? " HTML" : " text"));
            auto r = report(format, {"column35", "column45"});
            const int rc = c.mailboxes ? r->getMailboxesDetails(&c.row) : r->getDatabaseDetails(&c.row);
            EXPECT_EQ(rc, 0);
            const std::string out = fresh(*r);
            // Only the HTML output has elements to balance; the text output is checked by its
            // golden alone.
            if (format == 1) expectBalancedInJobTable(out);
            expectGoldenFile(kArea, std::string("section_") + c.name + (format == 1 ? ".html" : ".csv"), out);
            EXPECT_FALSE(r->hasLookupError());
        }
    }
}

// Puts one job information item with three databases into the demo database and reads it twice, as
// HTML and as XML records, because the two outputs take their words from different texts: "Command
// Line" on the page is "COMMAND LINE" in the record.
TEST_F(Sections, SqlServerStatusTextsAndColours) {
    // Status 3 is "Skipped" (0x3D000EF3) on a white row; 7 has an HTML text
    // and no XML word; 9 has neither.
    execSqlite(m_runner.databasePath(),
               "INSERT INTO JMMisc (jobId, selfRefId, itemType, attribute, intData, data, hivecellId) VALUES "
               "(928601, 0, 28, 0, 0, '<JobManager_SQLJobInfo><databases databaseName=\"a\" status=\"3\" "
               "startedFrom=\"4\"/><databases databaseName=\"b\" status=\"7\" startedFrom=\"9\"/><databases "
               "databaseName=\"c\" status=\"9\"/></JobManager_SQLJobInfo>', 2);");
    const RptBkpHistoryInfo_t row = demoJob(928601, 81);
    auto r = report(1, {"column35"});
    ASSERT_EQ(r->getDatabaseDetails(&row), 0);
    const std::string html = fresh(*r);
    // Matches the row and its first cell as one string, so the white background is tied to
    // database "a" and not just found somewhere in the table.
    EXPECT_NE(html.find("<tr bgcolor=\"#FFFFFF\" ><td COLSPAN=1 bgcolor=\"#FFFFFF\" valign=\"top\" align=\"LEFT\" "
                        "border=0 style=\"line-height: 20px;\"><font size=2>a</font>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("Skipped"s), std::string::npos);
    EXPECT_NE(html.find("Killed"s), std::string::npos);
    EXPECT_NE(html.find("Command Line"s), std::string::npos);

    CNMessageBase info("Rpt::ProtectedDatabaseInfo");
    ASSERT_EQ(r->getDatabaseDetailsXml(&row, info), 0);
    const auto& dbs = info.getList("databases");
    // Stops the test on a wrong count, because the loop below indexes three records without a
    // further check.
    ASSERT_EQ(dbs.size(), 3u);
    const struct {
        const char* status;
        const char* startedFrom;
    } want[] = {{"Skipped", "COMMAND LINE"}, {"", ""}, {"", "NONE"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(dbs[i].getString("serverType"), "SQL Server");
        EXPECT_EQ(dbs[i].getString("status"), want[i].status) << i;
        EXPECT_EQ(dbs[i].getString("startedFrom"), want[i].startedFrom) << i;
    }
}

// The job information item: which message it holds, how many items there
// are, and the gates before it is read.
TEST_F(Sections, JobInformationItemCases) {
    // Job 928612 gets two items, to be refused as too many. Job 928613 gets none, and that gap is
    // what the "no item" case below relies on, so do not fill it.
    execSqlite(m_runner.databasePath(),
               "INSERT INTO JMMisc (jobId, selfRefId, itemType, attribute, intData, data, hivecellId) VALUES "
               // Names both messages: read as SQL Server.
               "(928611, 0, 28, 0, 0, '<JobManager_SQLJobInfo note=\"JobManager_ExchDbJobInfo\"><databases "
               "databaseName=\"both\" status=\"1\"/></JobManager_SQLJobInfo>', 2), "
               "(928612, 0, 28, 0, 0, 'one', 2), (928612, 0, 28, 0, 0, 'two', 2), "
               // A database message on a mailbox job; an empty list.
               "(928614, 0, 28, 0, 0, '<JobManager_SQLJobInfo/>', 2), "
               "(928615, 0, 28, 0, 0, '<JobManager_ExchDbJobInfo/>', 2), "
               "(928616, 0, 28, 0, 0, '<JobManager_SomethingElse/>', 2);");
    const struct {
        const char* what;
        RptBkpHistoryInfo_t row;
        bool mailboxes;
        std::initializer_list<const char*> switches;
        // A 0 does not mean that a table was written: a closed gate (option off, file-system job,
        // Oracle status 2) and an empty list also return 0. The value -1 means that details were
        // due but could not be had, whether or not an error is logged.
        int rc;
        const char* log;    // one error line holding this, or none
        const char* shows;  // a text of the table, or none written at all
    } cases[] = {
        {"SQL Server and Exchange names: SQL Server", demoJob(928611, 53), false, {"column35"}, 0, nullptr, "both"},
        {"two items",
         demoJob(928612, 53),
         false,
         {"column35"},
         -1,
         "The job id [928612] has too many JM_XMLJOB_INFO set. Could not get database status details.",
         nullptr},
        // A job without the item has no such details: no data, no error.
        {"no item", demoJob(928613, 53), false, {"column35"}, -1, nullptr, nullptr},
        // The other section's item: no details of this kind, no error.
        {"a mailbox job with a database item", demoJob(928614, 54, 59), true, {"column45"}, -1, nullptr, nullptr},
        {"a database item with neither kind's message",
         demoJob(928616, 53),
         false,
         {"column35"},
         -1,
         "Unable to parse JM_XMLJOB_INFO for job id [928616] error [0]. Could not get database status details.",
         nullptr},
        {"an empty status list", demoJob(928615, 53), false, {"column35"}, 0, nullptr, nullptr},
        {"option off", demoJob(3000201, 53), false, {"column45"}, 0, nullptr, nullptr},
        {"a file-system job", demoJob(3000201, 33), false, {"column35"}, 0, nullptr, nullptr},
        {"an Oracle job with status 2", demoJob(3001401, 22, 4, 2), false, {"column35"}, 0, nullptr, nullptr},
        {"an Oracle job without rows", demoJob(3001402, 22, 4, 14), false, {"column35"}, -1, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case and before the report, so the counts below cover this case
        // alone, including what is logged while the report is set up.
        LogCapture logs;
        auto r = report(1, c.switches);
        EXPECT_EQ(c.mailboxes ? r->getMailboxesDetails(&c.row) : r->getDatabaseDetails(&c.row), c.rc);
        const std::string html = fresh(*r);
        if (c.shows) {
            EXPECT_NE(html.find(c.shows), std::string::npos) << html;
        } else {
            // Compares with the empty string and does not just look for a missing name, so a
            // heading or an opened table without rows fails as well.
            EXPECT_EQ(html, "");
        }
        if (c.log) {
            EXPECT_EQ(logs.count(c.log), 1u) << logs.all();
        }
        // Besides the expected message, counts the errors as a whole: a case with a message may
        // log that one only, and a case without one must log none, even where the result is -1.
        EXPECT_EQ(logs.count("ERROR"), c.log ? 1u : 0u) << logs.all();
        // None of these is a database error of the report.
        EXPECT_FALSE(r->hasLookupError());
    }
}

// The first row is already on the page when the read breaks, so this checks three things at once:
// the table is closed, the row stays, and the report remembers the failure through
// hasLookupError().
TEST_F(Sections, AnOracleReadFailingAfterTheFirstRowClosesTheTableAndEndsWith3) {
    {
        // Reads the job with the demo query first. The block ends this report before the override
        // and the log capture begin, so neither its output nor its messages enter the checks.
        auto warmUp = report(1, {"column35"});
        const RptBkpHistoryInfo_t row = demoJob(3001401, 22);
        warmUp->getDatabaseDetails(&row);
    }
    // Row one is good; row two fails while it is being computed. The expression gives
    // -9223372036854775808, whose absolute value is one more than the largest 64-bit integer,
    // 9223372036854775807, so SQLite's abs() raises an overflow error. The subtraction keeps the
    // number an integer, since the literal 9223372036854775808 would be read as floating point.
    BodyOverride body(m_runner.databasePath(), "RptGetOraContent",
                      "SELECT 'PDB1', 'USERS', '/u01/users01.dbf' UNION ALL "
                      "SELECT 'PDB1', abs(-9223372036854775807 - 1), 'x';");
    LogCapture logs;
    auto r = report(1, {"column35"});
    const RptBkpHistoryInfo_t row = demoJob(3001401, 22);
    EXPECT_EQ(r->getDatabaseDetails(&row), -1);
    // The second call must fail like the first but not log again: the message for this job is
    // counted once below, although the read was asked for twice.
    EXPECT_EQ(r->getDatabaseDetails(&row), -1);
    const std::string html = fresh(*r);
    expectBalancedInJobTable(html);
    EXPECT_NE(html.find("/u01/users01.dbf"), std::string::npos);
    EXPECT_TRUE(r->hasLookupError());
    EXPECT_EQ(logs.count("Unable to get Protected Databases info for job id [3001401]"), 1u) << logs.all();

    // The XML record keeps the row read, too.
    CNMessageBase info("Rpt::ProtectedDatabaseInfo");
    EXPECT_EQ(r->getDatabaseDetailsXml(&row, info), -1);
    // One record: the row that failed must not leave a half-filled one behind.
    ASSERT_EQ(info.getList("databases").size(), 1u);
    EXPECT_EQ(info.getList("databases")[0].getString("datafileName"), "/u01/users01.dbf");
}

// The counterpart of the "no item" case above: there the table could be read and held nothing,
// which is no error; here the read itself fails, which has to set hasLookupError().
TEST_F(Sections, AJobInformationItemThatCannotBeReadIsADatabaseError) {
    // Hides the table under another name, so reads of it fail. The checks up to the rename back
    // are EXPECT and not ASSERT, because an ASSERT that fails would leave the test with the table
    // still renamed.
    execSqlite(m_runner.databasePath(), "ALTER TABLE JMMisc RENAME TO JMMiscGone;");
    LogCapture logs;
    auto r = report(1, {"column35", "column45"});
    const RptBkpHistoryInfo_t db = demoJob(3000201, 53);
    const RptBkpHistoryInfo_t mb = demoJob(3000701, 54, 59);
    EXPECT_EQ(r->getDatabaseDetails(&db), -1);
    EXPECT_EQ(r->getMailboxesDetails(&mb), -1);
    EXPECT_EQ(fresh(*r), "");
    EXPECT_TRUE(r->hasLookupError());
    // Two jobs and two kinds of section fail, yet the message appears once for the report.
    EXPECT_EQ(logs.count("Unable to get JM_XMLJOB_INFO"), 1u) << logs.all();
    execSqlite(m_runner.databasePath(), "ALTER TABLE JMMiscGone RENAME TO JMMisc;");
}

// Takes the record in three ways: as text, as a filled message and as output in the report's file.
// The text has no XML declaration and ends with a newline.
TEST_F(Sections, ProtectedDatabaseRecords) {
    auto r = report(1, {"column35"});
    const RptBkpHistoryInfo_t oracle = demoJob(3001401, 22);
    const std::string xml = r->databaseDetailsXmlText(&oracle);
    EXPECT_EQ(xml.find("<?xml"), std::string::npos);
    // Has to stop the test, since back() on an empty string is undefined.
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(xml.back(), '\n');
    CNMessageBase info("Rpt::ProtectedDatabaseInfo");
    // Parses the text without its closing newline, to show that what is left is one complete
    // message that reads back into the same fields.
    ASSERT_EQ(info.unserialize(xml.substr(0, xml.size() - 1)), 0) << xml;
    const auto& dbs = info.getList("databases");
    ASSERT_EQ(dbs.size(), 3u);
    EXPECT_EQ(dbs[0].getString("serverType"), "Oracle Server");
    EXPECT_EQ(dbs[0].getString("pdbName"), "SALESPDB");
    EXPECT_EQ(dbs[2].getString("pdbName"), "N/A"s);
    EXPECT_EQ(dbs[2].getString("name"), "SYSTEM");
    EXPECT_EQ(dbs[2].getString("datafileName"), "/u02/oradata/CDB/system01.dbf");

    CNMessageBase exchange("Rpt::ProtectedDatabaseInfo");
    const RptBkpHistoryInfo_t ex = demoJob(3000201, 53);
    ASSERT_EQ(r->getDatabaseDetailsXml(&ex, exchange), 0);
    const auto& e = exchange.getList("databases");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1].getString("serverType"), "Exchange Server");
    // The record holds the name with its plain angle brackets; escaping belongs to the written
    // forms.
    EXPECT_EQ(e[1].getString("name"), "Public Folders <PF>");
    EXPECT_EQ(e[1].getString("status"), "Failed");
    EXPECT_EQ(e[1].getString("size"), "1024.00 MB");
    EXPECT_EQ(e[2].getString("startTime"), "N/A"s);

    // A file-system job: an empty record; the writer puts it into the file.
    const RptBkpHistoryInfo_t fs = demoJob(3000301, 33);
    EXPECT_EQ(r->databaseDetailsXmlText(&fs), "<Rpt_ProtectedDatabaseInfo/>\n");
    // Moves the marker past anything written so far, so that the next read holds only what
    // insertDatabaseDetailsXml adds.
    fresh(*r);
    r->insertDatabaseDetailsXml(&fs);
    EXPECT_EQ(written(*r), "<Rpt_ProtectedDatabaseInfo/>\n");
}

// Fetches a list of PST files through a real yvReportInfoServer that finds it in the spool, then
// goes through the ways in which no list arrives. The last part checks the code lookups, which
// need no file and no format.
TEST_F(Sections, ArchivedPstListAndItsLookups) {
    TempInstallation& inst = m_runner.installation();
    const std::string spool = inst.baseDir() + "/ReportInfoSpool/pst";
    std::filesystem::create_directories(spool);
    // The file is named after the job id. The path in it has backslashes, an apostrophe and a
    // percent sign, and must come out of the fetch exactly as it went in.
    testfiles::writeFile(spool + "/3000702.xml",
                         "<JobManager_PSTArch_Reports><pstFiles fileName=\"C:\\Users\\O'Brien\\100% mail.pst\" "
                         "ownerName=\"obrien\" ownerType=\"1\" size=\"5\" status=\"2\"/></JobManager_PSTArch_Reports>");
    const std::string work = inst.reportsDir() + "/remoteClientFiles_1_1";
    std::filesystem::create_directories(work);
    yvReportInfoServer server(work.c_str(), 0);
    const RptBkpHistoryInfo_t pst = demoJob(3000702, 54);
    const struct {
        const char* what;
        yvReportInfoServer* server;
        bool fail;
        bool option;
        int appType;
        size_t files;
        const char* log;
    } cases[] = {
        {"the list", &server, false, true, 54, 1, nullptr},
        {"no client", nullptr, false, true, 54, 0, "yvReportInfoServer is null"},
        {"the fetch fails", &server, true, true, 54, 0, "Failed to get archived PSTs list from MA"},
        {"option off", &server, false, false, 54, 0, nullptr},
        {"not a PST archiving job", &server, false, true, 53, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the report that may point to it, so it is destroyed after that report;
        // m_reportInfoServer is a plain pointer. The call named here fails by request, whatever
        // the spool holds.
        yvReportInfoServer failing(work.c_str(), 0);
        failing.failCall("getArchivedPSTFilesList");
        LogCapture logs;
        auto r = report(1, {});
        if (c.option)
            r->reportOptionForUpdate().object("jobSelectionOptions")->object("columns")->setInt64("column42", 1);
        r->m_reportInfoServer = c.fail ? &failing : c.server;
        RptBkpHistoryInfo_t row = pst;
        row.o_appType = c.appType;
        CNMessageBase job(61, 35);
        r->getArchivedPSTListXml(&row, job);
        // Also used where no list was added: then the lookup of "archivedPSTs" has to give an
        // empty list, which is the 0 these cases expect.
        const auto& files = job.getObject("archivedPSTs").getList("pstFiles");
        ASSERT_EQ(files.size(), c.files);
        if (c.files) {
            EXPECT_EQ(files[0].getString("fileName"), "C:\\Users\\O'Brien\\100% mail.pst");
            EXPECT_EQ(files[0].getInt64("status"), 2);
        }
        if (c.log) {
            EXPECT_EQ(logs.count(c.log), 1u) << logs.all();
        }
    }

    genReportsBackupHistory r(7715, 1);
    const struct {
        int value;
        const char* colour;
        const char* status;
        const char* owner;
    } lookups[] = {
        // A code without a text of its own is N/A, not a selection.
        {0, "#FFFFFF", "N/A", "N/A"},
        {1, "#CCFFCC", "Scheduled", "User"},
        {2, "#FF3366", "Failed", "Group"},
        {3, "#FF3366", "Partially Archived", "Computer"},
        {4, "#FF3366", "Skipped", "Unknown Owner"},
        {5, "#FF3366", "Not Found", "N/A"},
        {6, "#FF3366", "Access Denied", "N/A"},
        {7, "#FFFFFF", "N/A", "N/A"},
        {-1, "#FFFFFF", "N/A", "N/A"},
    };
    for (const auto& l : lookups) {
        // Exactly enough for a colour: "#", six hex digits and the terminating zero make 8
        // characters.
        char colour[8];
        char buffer[1024];
        r.getPSTStatusColor(l.value, colour);
        EXPECT_STREQ(colour, l.colour) << l.value;
        // The pointer returned is the caller's buffer, so the result lives only as long as that
        // buffer and until its next use.
        EXPECT_EQ(r.getPSTStatus(l.value, buffer), buffer);
        EXPECT_EQ(std::string(buffer), l.status) << l.value;
        // Gets the same buffer as the status lookup, so the status text has to be compared before
        // this call. The value 2 gives "Failed" on #FF3366 as a status and "Group" as an owner.
        EXPECT_EQ(std::string(r.getPSTOwnerType(l.value, buffer)), l.owner) << l.value;
    }
}

// ---------------------------------------------------------------------------
// Reference copies
// ---------------------------------------------------------------------------

namespace {

// The first condition has a time in field 12, 1736000000, which is 4 January 2025, 15:13:20 in
// Berlin. The second uses field 77 and operator 99, both above the highest codes for which the
// edge case test finds a text, and has two values. The escaped brackets show whether texts are
// escaped again on output. The last criterion has no conditions.
const char* const kCriteria =
    "<databrowse_ReferenceCopyContents fromTime=\"1735689600\" toTime=\"0\"><timeZone timeZoneId=\"35\" "
    "timeZoneName=\"(UTC+01:00) &lt;Berlin&gt;\"/><criteria criteriaText=\"Sent\"><conditions dataOperator=\"2\" "
    "field=\"12\"><values>1736000000</values></conditions><conditions dataOperator=\"99\" field=\"77\" "
    "dataUnit=\"1\"><values>a &lt;b&gt;</values><values>c</values></conditions></criteria>"
    "<criteria criteriaText=\"Empty\"/></databrowse_ReferenceCopyContents>";
// The first subclient has every field filled and runs for 2900 seconds, 48 minutes and 20 seconds.
// The second has neither names nor a message, and both its times are 0.
const char* const kAssociation =
    "<JobManager_RefCopyJobStats><sourceSubclients clientName=\"fs\" backupSetName=\"set\" subclientName=\"sc\" "
    "endTime=\"1765003000\" message=\"Access &lt;denied&gt;\" startTime=\"1765000100\" status=\"2\" "
    "subclientId=\"4\"/><sourceSubclients status=\"4\" subclientId=\"999\" startTime=\"0\" "
    "endTime=\"0\"/></JobManager_RefCopyJobStats>";

// Keeps null and empty apart: a null argument stays a null pointer in the row, while "" becomes an
// empty text, so the tests can check both.
RptBkpHistoryInfo_t refCopyRow(const char* criteria, const char* association) {
    RptBkpHistoryInfo_t r = demoJob(3000401, 33);
    r.o_referenceCopyCriteria = criteria ? ownedRowText(criteria) : nullptr;
    r.o_referenceCopyAssociation = association ? ownedRowText(association) : nullptr;
    return r;
}

}  // namespace

TEST_F(Sections, ReferenceCopyCriteriaAndAssociation) {
    const RptBkpHistoryInfo_t row = refCopyRow(kCriteria, kAssociation);
    for (int format : {1, 2}) {
        SCOPED_TRACE(format);
        auto r = report(format, {"column34"});
        // Set before the getters run, so the goldens do not depend on the locale a new report
        // starts with.
        r->setLCID(2057);
        // The getters have two ways to deliver. In HTML they write rows straight into the file and
        // return a cell without a value; in text they write nothing and return the content in the
        // cell, for the caller to place in its line.
        const RptCell criteria = r->getReferenceCopyCriteria(row, "#FFFFFF");
        const std::string criteriaOut = fresh(*r);
        const RptCell association = r->getReferenceCopyAssociation(row, "#FFFFFF");
        const std::string associationOut = written(*r);
        if (format == 1) {
            // HTML: the getters write their own rows and give no text.
            EXPECT_FALSE(criteria.hasValue());
            EXPECT_FALSE(association.hasValue());
            expectBalancedInJobTable(criteriaOut);
            expectBalancedInJobTable(associationOut);
            for (const auto& t : htmlcheck::tableRowWidths(criteriaOut))
                for (int w : t) EXPECT_EQ(w, 2);
            expectGoldenFile(kArea, "refcopy_criteria.html", criteriaOut);
            expectGoldenFile(kArea, "refcopy_association.html", associationOut);
        } else {
            EXPECT_EQ(criteriaOut, "");
            EXPECT_EQ(associationOut, "");
            // The newline is added for the golden file only; it is not part of the cell.
            expectGoldenFile(kArea, "refcopy_criteria.csv", criteria.plain() + "\n");
            expectGoldenFile(kArea, "refcopy_association.csv", association.plain() + "\n");
        }
    }
}

TEST_F(Sections, ReferenceCopyEdgeCases) {
    // An empty criteria list with a time zone: its rows still stand in a table.
    const RptBkpHistoryInfo_t zoneOnly = refCopyRow(
        "<databrowse_ReferenceCopyContents toTime=\"1738368000\"><timeZone timeZoneId=\"-1\" timeZoneName=\"UTC\"/>"
        "</databrowse_ReferenceCopyContents>",
        "<JobManager_RefCopyJobStats/>");
    auto r = report(1, {"column34"});
    r->getReferenceCopyCriteria(zoneOnly, "#FFFFFF");
    const std::string html = fresh(*r);
    expectBalancedInJobTable(html);
    EXPECT_NE(html.find("<table"), std::string::npos) << html;
    EXPECT_NE(html.find(">UTC<"), std::string::npos) << html;
    // An empty list of source subclients writes nothing.
    r->getReferenceCopyAssociation(zoneOnly, "#FFFFFF");
    EXPECT_EQ(written(*r), "");

    // A time criterion is a date only when it is a whole number: a value
    // with junk stays the text it is, a time past 32 bits is still a date.
    const RptBkpHistoryInfo_t times = refCopyRow(
        "<databrowse_ReferenceCopyContents><criteria criteriaText=\"t\"><conditions field=\"12\">"
        "<values>1736000000x</values></conditions><conditions field=\"12\"><values>4118054400</values>"
        "</conditions></criteria></databrowse_ReferenceCopyContents>",
        "<JobManager_RefCopyJobStats/>");
    // From here on the file helpers read this report's file, so everything wanted from the first
    // report has been checked before it.
    auto t = report(1, {"column34"});
    t->getReferenceCopyCriteria(times, "#FFFFFF");
    const std::string timeHtml = fresh(*t);
    EXPECT_NE(timeHtml.find(">1736000000x<"), std::string::npos) << timeHtml;
    EXPECT_EQ(timeHtml.find("4118054400"), std::string::npos) << timeHtml;
    // 4118054400 falls in June 2100. It is above 2147483647, the largest signed 32-bit value, so a
    // conversion through such a type would show another year.
    EXPECT_NE(timeHtml.find("2100"), std::string::npos) << timeHtml;

    // Cases that must leave no trace in either format. The switches column4, column43 and column44
    // steer the XML fields and must not turn on these sections, which hang on column34.
    const struct {
        const char* what;
        RptBkpHistoryInfo_t row;
        std::initializer_list<const char*> switches;
    } none[] = {
        {"option off", refCopyRow(kCriteria, kAssociation), {"column4", "column43", "column44"}},
        {"texts that do not parse", refCopyRow("<criteria", "not xml"), {"column34"}},
        {"no texts", refCopyRow(nullptr, ""), {"column34"}},
    };
    for (const auto& c : none) {
        SCOPED_TRACE(c.what);
        for (int format : {1, 2}) {
            auto q = report(format, c.switches);
            EXPECT_FALSE(q->getReferenceCopyCriteria(c.row, "#FFFFFF").hasValue());
            EXPECT_FALSE(q->getReferenceCopyAssociation(c.row, "#FFFFFF").hasValue());
            EXPECT_EQ(fresh(*q), "");
        }
    }

    const struct {
        int field, op, unit;
    } maps[] = {{0, 0x3D000CA2, 0x3D000CE4},
                {17, 0x3D000CB3, 0x3D000CE6},
                {18, 0x3D000CBB, -1},
                {28, 0x3D000CC5, -1},
                {29, 0x3D000CB6, -1},
                {30, 0x3D000CB5, -1},
                {31, 0x3D000CC6, -1},
                {43, 0x3D000CD2, -1},
                {44, 0x3D000CB4, -1},
                {45, 0x3D000CBA, -1},
                {46, 0x3D000CB7, -1},
                {48, 0x3D000CB9, -1},
                {49, 0x3D000CD3, -1},
                {50, -1, -1},
                {-1, -1, -1}};
    for (const auto& m : maps) {
        // The expected value is the id of the field's text; -1 stands for no text, as for the
        // unmapped field 50 and the negative field.
        EXPECT_EQ(mapFieldToText(m.field), m.op) << m.field;
        EXPECT_EQ(mapDataunitsToText(m.field), m.field >= 0 && m.field <= 2 ? 0x3D000CE4 + m.field : -1);
    }
    // The two sides of the upper limit: operator 13 is the last with a text, and 14 has none.
    EXPECT_EQ(mapOperatorToText(13), 0x3D000CE2);
    EXPECT_EQ(mapOperatorToText(14), -1);
}

// In XML the two parts are switched separately: column44 gives the criteria, column43 the
// associations, and column34 gives both only together with column4. Alone, column34 adds no field,
// unlike in the HTML and text layouts.
TEST_F(Sections, ReferenceCopyXmlFields) {
    const RptBkpHistoryInfo_t row = refCopyRow(kCriteria, kAssociation);
    const struct {
        std::initializer_list<const char*> switches;
        bool criteria, association;
    } cases[] = {
        {{"column34", "column4"}, true, true},
        {{"column44"}, true, false},
        {{"column43"}, false, true},
        {{"column34"}, false, false},
    };
    for (const auto& c : cases) {
        auto r = report(12, c.switches);
        CNMessageBase job(61, 35);
        r->getReferenceCopyCriteriaXml(row, job);
        r->getReferenceCopyAssociationXml(row, job);
        EXPECT_EQ(job.has("referenceCopyCriteria"), c.criteria);
        EXPECT_EQ(job.has("referenceAssociations"), c.association);
        if (c.criteria) {
            const auto& texts = job.getStringList("referenceCopyCriteria");
            ASSERT_EQ(texts.size(), 2u);
            // The values of both conditions are joined with commas after the criterion's name. The
            // time stays the raw number here, where the page shows a date, and the brackets are
            // plain.
            EXPECT_EQ(texts[0], "Sent: 1736000000, a <b>, c");
            EXPECT_EQ(texts[1], "Empty: ");
        }
        if (c.association) {
            const auto& list = job.getList("referenceAssociations");
            // The subclient without names is kept as an entry of its own and not dropped.
            ASSERT_EQ(list.size(), 2u);
            EXPECT_EQ(list[0].getString("clientName"), "fs");
            EXPECT_EQ(list[0].getString("message"), "Access <denied>");
            EXPECT_EQ(list[0].getInt64("status"), 2);
            EXPECT_EQ(list[0].getInt64("startTime"), 1765000100);
        }
    }
}

// Through the service: a failed Oracle read inside the job table leaves the
// report balanced and written to its end, and the job ends with 3.
TEST_F(Sections, AReportWithAFailedOracleReadEndsWith3) {
    {
        auto warmUp = report(1, {"column35"});
        const RptBkpHistoryInfo_t row = demoJob(3001401, 22);
        warmUp->getDatabaseDetails(&row);
    }
    const std::string db = m_runner.databasePath();
    bstest::setTask(db, 7715, 1, 0, 0,
                    "<jobSelectionOptions><jobFilter><jobStates allStates=\"1\"/></jobFilter><columns "
                    "column35=\"1\"/></jobSelectionOptions>");
    // The same two rows as in the direct test above, one good and one that overflows, now met by a
    // report that runs as a job.
    BodyOverride body(db, "RptGetOraContent",
                      "SELECT 'PDB1', 'USERS', '/u01/users01.dbf' UNION ALL "
                      "SELECT 'PDB1', abs(-9223372036854775807 - 1), 'x';");
    const ReportJobResult r = m_runner.run(928690, 7715, bstest::kTask);
    // The status reports the failed read although a file was produced, so a complete looking page
    // does not mean success.
    EXPECT_EQ(r.status, GEN_REP_DB_ERROR);
    ASSERT_EQ(r.files.size(), 1u);
    const std::string html = testfiles::readFile(r.files[0]);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    EXPECT_NE(html.find("/u01/users01.dbf"), std::string::npos);
    EXPECT_NE(html.find("Mailbox Database 01"), std::string::npos) << "the other sections are written";
    EXPECT_EQ(m_runner.logs().count("Unable to get Protected Databases info"), 1u);
}
