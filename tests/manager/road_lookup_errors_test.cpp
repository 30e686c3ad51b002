// A lookup of the job road or of a delivery step that cannot ask the
// database is an error of the job, never its "no row" or "no" answer: the
// job run through the service ends with 3 and the pending cause of a
// database error (a delivery step that has a status of its own: with that
// one), and the lookup says what it could not read.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BodyOverride.h"
#include "EvReportMgr.h"
#include "LogCapture.h"
#include "LoopbackServers.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "YVPassword.h"
#include "genReportBase.h"

namespace {

std::string taskRow(int taskId, const std::string& commonAttributes, const std::string& inside, int runMode = 2) {
    return "INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions) VALUES (" +
           std::to_string(taskId) + ", 'lookup', 7713, 1, 1, " + std::to_string(runMode) +
           ", '<?xml version=\"1.0\" encoding=\"UTF-8\" "
           "standalone=\"no\" ?><TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType=\"7713\" "
           "userId=\"1\" " +
           commonAttributes + "><outputOptions format=\"1\"/>" + inside +
           "<locale localeId=\"0\"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>');";
}

}  // namespace

TEST(JobRoadLookupErrors, ADatabaseErrorOfALookupIsAnErrorOfTheJob) {
    // An upload target that would take the report.
    loopback::FtpServer ftp("reports", "s3cret-pw");
    ASSERT_TRUE(ftp.start()) << ftp.lastError();
    struct Case {
        const char* lookup;
        int task;
        std::string setUp;      // run on the job's database copy just before the job
                                // ("FTP_PASSWORD": the stored FTP password)
        const char* procedure;  // a procedure given another body (nullptr: none)
        std::string body;       // its body
        const char* logLine;    // what the lookup logs
        int status = 3;         // of the job (a delivery step's own status)
    } cases[] = {
        {"schedule name", 1, "ALTER TABLE TM_SubTask RENAME COLUMN subTaskName TO subTaskName_gone;", nullptr, "",
         "Reading the schedule name failed"},
        {"file-name setting", 9101,
         taskRow(9101, "fileNameTemplate=\"Daily.html\"", "") +
             "ALTER TABLE APP_AdvanceSettings RENAME TO APP_AdvanceSettings_gone;",
         nullptr, "", "Reading the setting bAppendJobIdtoFileName failed"},
        // A published report (run for a requester, not local) gets its URL
        // from the global parameters.
        {"report URL parameter", 9103,
         taskRow(9103, "localReport=\"0\"", "", 3) + "ALTER TABLE QZGlobalParam RENAME TO QZGlobalParam_gone;", nullptr,
         "", "Reading the global parameter HivecellReportsUrl failed"},
        // The same report asks first whether an alternate web server is chosen.
        {"alternate web server parameter", 9104,
         taskRow(9104, "localReport=\"0\"", "", 3) + "ALTER TABLE QZGlobalParam RENAME TO QZGlobalParam_gone;", nullptr,
         "", "Reading the global parameter IISServerSelected failed"},
        {"share password", 9102,
         taskRow(9102, "",
                 "<saveToLocation networkShare=\"1\" destination=\"\\\\fileserver01\\reports\" userName=\"svc\"/>") +
             "ALTER TABLE TM_JobOptionValues RENAME TO TM_JobOptionValues_gone;",
         nullptr, "", "Reading the share password failed"},
        {"permissions of the recipients", 150, "", "sec_sortUsersOrGroupsByPermissions", "SELECT * FROM RptGone;",
         "Failed to call Sec_sortUsersOrGroupsByPermissions: "},
        // One permission entry of a user and a group: the group's name, for
        // the report's header, cannot be read.
        {"names of a permission entry", 150, "ALTER TABLE UMGroups RENAME TO UMGroups_gone;",
         "sec_sortUsersOrGroupsByPermissions",
         "SELECT '<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_ReportsEndUserSecurityReq>"
         "<userOrGroupsList><userInfoList id=\"6\" kind=\"13\" runAsUserId=\"6\"/><userInfoList id=\"1\" "
         "kind=\"12\" runAsUserId=\"6\"/></userOrGroupsList></TMMsg_ReportsEndUserSecurityReq>';",
         "Reading the names of the permission group's recipients failed"},
        // Mail recipients: a group whose state or kind cannot be read gets
        // no mail, and the mail step fails.
        {"state of an external group", 9106,
         taskRow(9106, "", "<EmailExternalUserGroups userGroupId=\"1\"/>") +
             "ALTER TABLE UMDSgroups RENAME TO UMDSgroups_gone;",
         nullptr, "", "Error fetching the external group with id [1]"},
        {"kind of an external group", 9107,
         taskRow(9107, "", "<EmailExternalUserGroups userGroupId=\"1\"/>") +
             "ALTER TABLE UMGroups RENAME TO UMGroups_gone;",
         nullptr, "", "The kind of external user group [1] cannot be read"},
        // Whether the upload goes round the proxy is not answered "no".
        {"proxy setting of the upload", 9108,
         taskRow(9108, "uploadProtocol=\"1\"",
                 "<saveToLocation uploadFolder=\"daily\"><ftpDetails url=\"" + ftp.url() +
                     "\"><credentials userName=\"reports\" password=\"FTP_PASSWORD\"/></ftpDetails>"
                     "</saveToLocation>") +
             "ALTER TABLE QZGlobalParam RENAME TO QZGlobalParam_gone;",
         nullptr, "", "The FTP proxy setting cannot be read", 53},
        // The client's row cannot be read at all: whether it takes copies
        // is not answered "yes" (the report's header fails on the same
        // table, so only the line tells this lookup apart).
        {"client that takes no copies", 96, "ALTER TABLE APP_Client RENAME TO APP_Client_gone;", nullptr, "",
         "Whether client [14] takes report copies cannot be read"},
    };
    long long job = 9200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookup);
        ReportJobRunner runner("rpt-road-lookup");
        runner.installation().setSetting("InternetGateway", "bAllowPlainAuth", "1");  // the FTP server has no TLS
        std::unique_ptr<BodyOverride> body;
        if (c.procedure) body.reset(new BodyOverride(runner.databasePath(), c.procedure, c.body));
        std::string setUp = c.setUp;
        const size_t at = setUp.find("FTP_PASSWORD");
        if (at != std::string::npos) {
            std::string stored;
            ASSERT_TRUE(YVPassword::encrypt("s3cret-pw", stored));
            setUp.replace(at, 12, stored);
        }
        if (!setUp.empty()) execSqlite(runner.databasePath(), setUp);
        const ReportJobResult r = runner.run(++job, 7713, c.task);
        EXPECT_EQ(r.status, c.status) << runner.logs().all();
        EXPECT_TRUE(runner.logs().contains(c.logLine)) << runner.logs().all();
        EXPECT_EQ(r.causes.size(), 1u);
        if (!r.causes.empty()) {
            EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(static_cast<genRepStatus>(c.status)));
        }
    }
}

// The job's file-name setting stored once, twice or not readable: twice
// reads as not set (the name without the job id, one line names the
// setting) and the job succeeds; only a database error ends it with 3.
TEST(JobRoadLookupErrors, FileNameSettingStoredTwiceReadsAsNotSet) {
    const std::string row =
        "INSERT INTO APP_AdvanceSettings (entityId, keyName, type, relativePath, value, enabled, deleted, "
        "entityType, sourceId, sourceEntityType) VALUES (2, 'bAppendJobIdtoFileName', 'BOOLEAN', 'Reports', 'true', "
        "1, 0, 3, 0, 0);";
    const std::string only = "DELETE FROM APP_AdvanceSettings WHERE keyName = 'bAppendJobIdtoFileName';" + row;
    const struct {
        const char* stored;
        std::string setUp;
        int status;
        const char* file;  // the report's file name
        size_t twiceLines;
    } cases[] = {
        {"once", only, 0, "Daily_9301.html", 0},
        {"twice", only + row, 0, "Daily.html", 1},
        {"not readable", only + "ALTER TABLE APP_AdvanceSettings RENAME TO APP_AdvanceSettings_gone;", 3, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ReportJobRunner runner("rpt-road-lookup");
        execSqlite(runner.databasePath(), taskRow(9101, "fileNameTemplate=\"Daily.html\"", "") + c.setUp);
        const ReportJobResult r = runner.run(9301, 7713, 9101);
        EXPECT_EQ(r.status, c.status) << runner.logs().all();
        EXPECT_EQ(runner.logs().count("The setting [bAppendJobIdtoFileName] is stored more than once"), c.twiceLines)
            << runner.logs().all();
        if (c.file) {
            bool named = false;
            for (const std::string& f : r.files) named = named || f.substr(f.rfind('/') + 1) == c.file;
            EXPECT_TRUE(named) << ::testing::PrintToString(r.files);
        }
    }
}

namespace {

// A web-console report that writes a page and succeeds.
class PageReport : public genReportBase {
public:
    PageReport(unsigned long long type, unsigned long long job) : genReportBase(static_cast<long>(type), job) {}
    int32_t generateReport() override {
        if (FILE* f = getRptFile()) std::fputs("<html><body>page</body></html>\n", f);
        return 0;
    }
};

}  // namespace

// The web-console mail goes to each member of a user group: members that
// cannot be read are not "no members"; the mail step fails with 3.
TEST(JobRoadLookupErrors, GroupMembersThatCannotBeReadFailTheWebConsoleMail) {
    ReportJobRunner runner("rpt-road-lookup");
    runner.installation().setSetting("Reports", "nIncludeUnsubscribeLink", "1");
    const std::string cls = EvRptReportClassName(8012);
    ASSERT_TRUE(EvRptRegisterReportClass(cls, [](unsigned long long type, unsigned long long job) {
        return static_cast<genReportBase*>(new PageReport(type, job));
    }));
    execSqlite(runner.databasePath(),
               "INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions) VALUES (9105, "
               "'web', 8012, 1, 1, 2, '<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption>"
               "<reportJobOption><reportOption><commonOpt reportType=\"8012\" userId=\"1\" emailType=\"0\">"
               "<outputOptions format=\"1\"/><locale localeId=\"0\"/><EmailUserGroups userGroupId=\"1\"/></commonOpt>"
               "<webConsoleOptions webReportId=\"3\" reportTitle=\"Web\"/></reportOption></reportJobOption>"
               "</TMMsg_JobOption>');"
               "ALTER TABLE UMUserGroup RENAME TO UMUserGroup_gone;");
    const ReportJobResult r = runner.run(9205, 8012, 9105);
    EvRptRegisterReportClass(cls, nullptr);
    EXPECT_EQ(r.status, 3) << runner.logs().all();
    EXPECT_TRUE(runner.logs().contains("the members of user group [1] cannot be read")) << runner.logs().all();
    ASSERT_EQ(r.causes.size(), 1u);
    EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_DB_ERROR));
}
