// The road from a job's stored options to a report cell: read, corrections,
// filter, command-parameter walk, entity names, redacted log, rendering; a
// failed read recorded on the report.
#include <gtest/gtest.h>

#include <string>

#include "BodyOverride.h"
#include "CNMessageBase.h"
#include "JobOptionsFilterer.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "genRptJobOptions.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"

namespace {

constexpr long long kJob = 928801;

// Stored options of kJob: a share password, upload credentials, a storage
// policy by id only, report-job options that a backup job does not show and
// a field without the command-parameter mark (copyMode is marked,
// inlineCopy is not); stored with its own XML declaration.
void storeOptions(const std::string& db) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
        "<TMMsg_JobOption><backupOpts backupLevel=\"2\" dataStreams=\"3\">"
        "<copyOpt inlineCopy=\"1\" copyMode=\"1\"/>"
        "<networkShare sharePath=\"\\\\nas01\\jobs\" shareUser=\"svc\" password=\"Share-Pw-1\"/>"
        "<ftpDetails ftpServer=\"ftp.example.com\" ftpUser=\"up\" password=\"Ftp-Pw-2\"/>"
        "<mediaOpt storagePolicyId=\"9\"/></backupOpts>"
        "<reportJobOption><reportOption><commonOpt/></reportOption></reportJobOption></TMMsg_JobOption>";
    execSqlite(db, "INSERT OR REPLACE INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES (" +
                       std::to_string(kJob) + ", 2, '" + xml + "');");
}

}  // namespace

// A schedule's options name its backup level by the word of the schedule
// reports' operation column; other summaries keep the number, as does a
// level without a word.
TEST(JobOptionsRoad, ScheduleBackupLevelsByTheirWords) {
    ReportJobRunner runner("rpt-joboptions-levels");
    storeOptions(runner.databasePath());
    genReportsBackupHistory report(7715, 1);
    struct Case {
        long long level;
        bool words;
        const char* shown;
    };
    const Case cases[] = {
        {2, true, "Backup level: Incremental"},
        {1, true, "Backup level: Full Backup"},
        {4, true, "Backup level: Synthetic full"},
        {99, true, "Backup level: 99"},
        {2, false, "Backup level: 2"},
    };
    for (const Case& c : cases)
        for (bool html : {true, false}) {
            SCOPED_TRACE(std::to_string(c.level) + (c.words ? " words" : " number") + (html ? " html" : " text"));
            RptJobOptionsRequest req;
            req.jobId = kJob;
            req.html = html;
            req.backupLevelWords = c.words;
            req.correct = [&](CNMessageBase& jobOption) { jobOption.object("backupOpts")->setInt64("backupLevel", c.level); };
            std::string text;
            ASSERT_TRUE(genRptJobOptionsText(report, req, text));
            EXPECT_NE(text.find(std::string(c.shown) + (html ? "</li>" : "\n")), std::string::npos) << text;
            // The other numbers stay numbers.
            EXPECT_NE(text.find("Copy mode: 1"), std::string::npos) << text;
        }
}

TEST(JobOptionsRoad, ReadCorrectFilterNameAndRenderWithoutCredentials) {
    ReportJobRunner runner("rpt-joboptions-road");
    runner.installation().setSetting("Reports", "nDebugLevel", "10");
    storeOptions(runner.databasePath());
    LogCapture logs;
    genReportsBackupHistory report(7715, 1);

    JobOptionsFilterer filterer(kJob, 4, 33);
    RptJobOptionsRequest req;
    req.caller = "JobOptionsRoadTest";
    req.jobId = kJob;
    req.filterer = &filterer;
    int corrected = 0;
    req.correct = [&](CNMessageBase& jobOption) {
        ++corrected;
        jobOption.object("backupOpts")->setInt64("backupLevel", 6);
    };
    req.rewrite = [](std::string& xml) {
        const size_t at = xml.find("nas01");
        if (at != std::string::npos) xml.replace(at, 5, "nas02");
    };

    for (bool html : {true, false}) {
        req.html = html;
        std::string text;
        ASSERT_TRUE(genRptJobOptionsText(report, req, text));
        EXPECT_NE(text.find("Backup level: 6"), std::string::npos) << text;
        EXPECT_NE(text.find("Storage policy name: Server Plan"), std::string::npos) << "name from the converter";
        EXPECT_EQ(text.find("Storage policy id"), std::string::npos) << text;
        EXPECT_EQ(text.find("Report job"), std::string::npos) << "filtered out: " << text;
        EXPECT_EQ(text.find("Inline copy:"), std::string::npos) << "not a command parameter: " << text;
        EXPECT_NE(text.find("Copy mode: 1"), std::string::npos) << text;
        EXPECT_NE(text.find("Password: ****"), std::string::npos) << text;
        EXPECT_NE(text.find("nas02"), std::string::npos) << "rewritten: " << text;
        EXPECT_NE(text.find("Share user: svc"), std::string::npos) << "kept by the name conversion: " << text;
        EXPECT_EQ(text.find("Pw-"), std::string::npos) << text;
        EXPECT_EQ(text.find("<ul>") != std::string::npos, html) << text;
    }
    EXPECT_EQ(corrected, 2);
    EXPECT_FALSE(report.hasLookupError());

    // The input is logged, redacted; no line carries a credential.
    EXPECT_EQ(logs.count("Summary API input : ["), 2u) << logs.all();
    EXPECT_EQ(logs.count("getSummaryInfo() Output : ["), 2u) << logs.all();
    EXPECT_EQ(logs.count("Share-Pw-1"), 0u) << logs.all();
    EXPECT_EQ(logs.count("Ftp-Pw-2"), 0u) << logs.all();

    // The message form: the stored document as it is, no walk, no names.
    CNMessageBase jobOption;
    ASSERT_TRUE(genRptReadJobOption(report, "JobOptionsRoadTest", kJob, jobOption));
    EXPECT_EQ(jobOption.getObject("backupOpts").getInt64("backupLevel"), 2);
    EXPECT_TRUE(jobOption.getObject("backupOpts").getObject("copyOpt").has("inlineCopy"));
    EXPECT_TRUE(jobOption.has("reportJobOption"));

    // A job without a document renders as nothing.
    req.jobId = 928899;
    std::string none = "x";
    EXPECT_TRUE(genRptJobOptionsText(report, req, none));
    EXPECT_EQ(none, "");
    EXPECT_FALSE(report.hasLookupError());
}

TEST(JobOptionsRoad, AFailedReadIsALookupErrorLoggedOnce) {
    ReportJobRunner runner("rpt-joboptions-error");
    storeOptions(runner.databasePath());
    {
        genReportsBackupHistory warmUp(7715, 1);  // loads the bodies into the database
        CNMessageBase unused;
        genRptReadJobOption(warmUp, "warm-up", kJob, unused);
    }
    BodyOverride body(runner.databasePath(), "TM_GetXMLJobOptions", "SELECT abs(-9223372036854775807 - 1);");
    LogCapture logs;
    genReportsBackupHistory report(7715, 1);
    RptJobOptionsRequest req;
    req.caller = "JobOptionsRoadTest";
    req.jobId = kJob;
    std::string text = "x";
    EXPECT_FALSE(genRptJobOptionsText(report, req, text));
    EXPECT_EQ(text, "");
    CNMessageBase jobOption;
    EXPECT_FALSE(genRptReadJobOption(report, "JobOptionsRoadTest", kJob, jobOption));
    EXPECT_TRUE(jobOption.empty());
    EXPECT_TRUE(report.hasLookupError());
    EXPECT_EQ(logs.count("Error. Failed to get job Options  List"), 1u) << logs.all();
}

// Every name the entity-name conversion fills in goes by the rule of its
// entity: mlee (user 3) reads what she may see and "Hidden from this user"
// for the rest, a subclient, backup set, instance or agent type by the
// clients that have it, a user or user group by the owners' rule, a client
// group by the clients it holds or her right on it.
TEST(JobOptionsRoad, NamesOfEveryKindByTheirEntitysRule) {
    ReportJobRunner runner("rpt-joboptions-hidden");
    genReportsBackupHistory report(7715, 1);
    report.setUserId(3);
    struct Case {
        const char* pair;  // id attribute and name attribute as the conversion writes them
        bool seen;
    };
    const Case cases[] = {
        {"subclientId=\"4\" subclientName=\"Projects\"", true},                // on fileserver01
        {"subclientId=\"7\" subclientName=\"User Mailboxes\"", false},         // on mail01
        {"backupsetId=\"2\" backupsetName=\"Daily Set\"", true},               // fileserver01's
        {"backupsetId=\"6510\" backupsetName=\"Database Policy\"", false},     // mgmtsrv01's alone
        {"instanceId=\"2\" instanceName=\"MSSQLSERVER\"", true},               // sqlprod01's
        {"instanceId=\"4\" instanceName=\"TESTDB\"", false},                   // ora%db's alone
        {"appTypeId=\"33\" appName=\"Windows File System\"", true},
        {"appTypeId=\"54\" appName=\"Exchange Mailbox\"", false},              // mail01's alone
        {"userId=\"3\" userName=\"mlee\"", true},
        {"userId=\"2\" userName=\"jsmith\"", false},
        {"userGroupId=\"2\" userGroupName=\"Report Viewers\"", true},          // her own group
        {"userGroupId=\"3\" userGroupName=\"Laptop Users\"", false},
        {"clientGroupId=\"1\" clientGroupName=\"Servers\"", true},             // holds fileserver01
        {"clientGroupId=\"4\" clientGroupName=\"Data Movers\"", false},
    };
    for (const Case& c : cases) {
        const std::string pair = c.pair;
        std::string xml = "<TMMsg_JobOption><e " + pair + "/></TMMsg_JobOption>";
        genRptHideUnseenNames(report, "JobOptionsRoadTest", xml);
        const std::string name = pair.substr(pair.find(' ') + 1);
        const std::string expected = c.seen ? pair : pair.substr(0, pair.find(' ')) + " " +
                                                         name.substr(0, name.find('"') + 1) +
                                                         "Hidden from this user\"";
        EXPECT_EQ(xml, "<TMMsg_JobOption><e " + expected + "/></TMMsg_JobOption>") << c.pair;
    }
    EXPECT_FALSE(report.hasLookupError());
}
