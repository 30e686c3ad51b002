// The plain generation road through the dlopen()ed library on the demo
// database: tasks, options, report object, file names, statuses and
// pending causes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "EvAdmTask.h"
#include "EvEvent.h"
#include "EvReportMgr.h"
#include "ManagerFixture.h"
#include "TestFiles.h"

namespace {

bool matches(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex(pattern));
}

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The demo HTML task: the report object is built, gets the task's settings,
// writes into a generated file in "Reports", and the job completes with 0
// and no pending cause.
TEST_F(ManagerTest, PlainRoadRunsTheStoredTaskIntoAGeneratedFile) {
    EXPECT_EQ(runJob(101, 7713, 1), 0);
    EXPECT_TRUE(causes(101).empty());
    ASSERT_EQ(reportControl().seen.size(), 1u);
    ReportProbe p = reportControl().last();
    EXPECT_EQ(p.userId, 1);
    EXPECT_EQ(p.format, 1);
    EXPECT_EQ(p.ownerId, 1);
    EXPECT_EQ(p.taskId, 1);
    EXPECT_EQ(p.subTaskId, 11);
    EXPECT_EQ(p.schedName, "Daily growth report");
    // <title without blanks>_<thread>_<job>_<process>_<seconds>.html in Reports.
    EXPECT_EQ(p.reportFile.rfind(inst->reportsDir() + "/", 0), 0u) << p.reportFile;
    const std::string name = baseName(p.reportFile);
    EXPECT_TRUE(matches(name, "^[^ /]+_[0-9]+_101_" + std::to_string(getpid()) + "_[0-9]+\\.html$")) << name;
    EXPECT_NE(inst->readFile("Reports/" + name).find("<p>test report</p>"), std::string::npos);
}

// The comma-separated task: delimiter and the two sub-tasks (no schedule
// name).
TEST_F(ManagerTest, DelimitedTaskGetsItsDelimiterAndNoScheduleNameFromTwoSubTasks) {
    EXPECT_EQ(runJob(102, 7713, 2), 0);
    ReportProbe p = reportControl().last();
    EXPECT_EQ(p.format, 2);
    EXPECT_EQ(p.delimiter, ",");
    EXPECT_FALSE(p.delimiterBlank);
    EXPECT_EQ(p.schedName, "");
    EXPECT_TRUE(matches(baseName(p.reportFile), "_102_[0-9]+_[0-9]+\\.csv$")) << p.reportFile;
}

// The file-name template fills in the job id and the time and is used as it
// stands (no extension added).
TEST_F(ManagerTest, TemplatedFileNameCarriesJobIdAndDate) {
    EXPECT_EQ(runJob(103, 7715, 3), 0);
    ReportProbe p = reportControl().last();
    EXPECT_TRUE(matches(baseName(p.reportFile),
                        "^BackupSummary_103_[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{2}-[0-9]{2}-[0-9]{2}\\.html$"))
        << p.reportFile;
    EXPECT_EQ(p.reportFile.rfind(inst->reportsDir() + "/", 0), 0u);
}

// Templates are reduced to one file-name component: control characters go,
// a separator, "." or ".." as the whole name is refused with status 18;
// dots inside a name are part of it.
TEST_F(ManagerTest, FileNameTemplateStaysInsideTheReportFolder) {
    struct Case {
        const char* templ;
        int status;
        const char* file;  // expected name in Reports when accepted
    };
    const Case cases[] = {
        {"Weekly&#10;Summary&#9;yvjobid.html", 0, "WeeklySummary301.html"},
        {"YVJOBID-growth", 0, "302-growth"},
        {"../escaped_yvjobid.html", 18, nullptr},
        {"sub/dir.html", 18, nullptr},
        {"..\\\\win.html", 18, nullptr},
        {"..yvjobid", 0, "..306"},
        {"/etc/report.html", 18, nullptr},
        {"report..v2_yvjobid.html", 0, "report..v2_308.html"},
        {"a/b", 18, nullptr},
        {"a\\b", 18, nullptr},
        {"yvjobid..", 0, "311.."},
        // Refused as they are given, before the job id goes in.
        {".", 18, nullptr},
        {"..", 18, nullptr},
    };
    long long job = 301;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templ);
        addTask(job, 7713, options(7713, std::string("fileNameTemplate=\"") + c.templ + "\"", "format=\"1\""), job);
        EXPECT_EQ(runJob(job, 7713, job), c.status);
        if (c.status == 0) {
            EXPECT_TRUE(inst->exists(std::string("Reports/") + c.file));
        } else {
            auto cs = causes(job);
            ASSERT_EQ(cs.size(), 1u);
            EXPECT_EQ(cs[0].messageId, 0x230001E7u);
        }
        ++job;
    }
    EXPECT_FALSE(inst->exists("escaped_305.html"));
    EXPECT_TRUE(logs->contains("is refused"));
    struct stat st {};
    EXPECT_NE(::stat("/etc/report.html", &st), 0);
}

// Every failing status reaches the job manager with one pending cause
// carrying its message id; no data (2) completes as 0 with its cause.
// A report whose file could not be written whole is no success, even when
// the report itself returned 0: the job ends with 18 and its pending cause.
TEST_F(ManagerTest, ReportWithAWriteErrorEndsWith18) {
    reportControl().fullDisk = true;
    EXPECT_EQ(runJob(101, 7713, 1), 18);
    reportControl().fullDisk = false;
}

TEST_F(ManagerTest, FailureStatusesReachTheJobManagerWithTheirPendingCause) {
    // 47: a job without a stored task.
    EXPECT_EQ(runJob(900, 7713), 47);
    // 49: a report type without a class.
    exec("INSERT INTO TM_JobTask (jobId, taskId) VALUES (901, 1);");
    EXPECT_EQ(runJob(901, 7706, 1), 49);
    // 51: options that are no options document.
    addTask(902, 7713, "this is not XML", 902);
    EXPECT_EQ(runJob(902, 7713, 902), 51);
    // 18: a template that escapes.
    addTask(903, 7713, options(7713, "fileNameTemplate=\"../x.html\"", "format=\"1\""), 903);
    EXPECT_EQ(runJob(903, 7713, 903), 18);
    // 27: published report, web server down, no save-to location.
    inst->setSetting("Platform", "bWebServerRunning", "0");
    addTask(904, 7713, options(7713, "localReport=\"0\"", "format=\"1\""), 904, 3, 0);
    EXPECT_EQ(runJob(904, 7713, 904), 27);
    inst->removeSetting("Platform", "bWebServerRunning");
    // 2: no data completes as 0.
    reportControl().status = 2;
    EXPECT_EQ(runJob(905, 7713, 1), 47);  // no task row yet: still 47
    exec("INSERT INTO TM_JobTask (jobId, taskId) VALUES (906, 1);");
    EXPECT_EQ(runJob(906, 7713, 1), 0);
    reportControl().status = 0;

    const struct {
        long long job;
        uint32_t message;
    } expected[] = {{900, 0x230004A1}, {901, 0x230004A2}, {902, 0x230004A4},
                    {903, 0x230001E7}, {904, 0x230011EA}, {906, 0x230001E2}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.job);
        auto cs = causes(e.job);
        ASSERT_EQ(cs.size(), 1u);
        EXPECT_EQ(cs[0].messageId, e.message);
        EXPECT_EQ(cs[0].messageType, 300);
        ASSERT_EQ(cs[0].jobIds.size(), 1u);
        EXPECT_EQ(cs[0].jobIds[0], static_cast<uint64_t>(e.job));
    }
}

// 17: the report folder cannot be made (a file stands in its place).
TEST_F(ManagerTest, ReportFolderThatCannotBeMadeEndsWithStatus17) {
    ASSERT_EQ(::rmdir(inst->reportsDir().c_str()), 0);
    inst->writeFile("Reports", "not a folder");
    EXPECT_EQ(runJob(101, 7713, 1), 17);
    auto cs = causes(101);
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_EQ(cs[0].messageId, 0x230001E6u);
    EXPECT_TRUE(reportControl().seen.empty());
}

// 50: the options cannot be read from the database.
TEST_F(ManagerTest, UnreadableOptionsEndWithStatus50) {
    exec("ALTER TABLE TM_JobOptionsXML RENAME TO TM_JobOptionsXML_gone;");
    EXPECT_EQ(runJob(101, 7713, 1), 50);
    auto cs = causes(101);
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_EQ(cs[0].messageId, 0x230004A3u);
    EXPECT_TRUE(reportControl().seen.empty());
}

// The options are logged with their credentials masked.
TEST_F(ManagerTest, OptionsAreLoggedWithoutCredentials) {
    addTask(910, 7713,
            options(7713, "",
                    "format=\"1\" credentialsGiven=\"1\" userName=\"CORP\\reporter\" "
                    "password=\"YVP1:c2VjcmV0LXNoYXJlLXBhc3N3b3Jk\""),
            910);
    EXPECT_EQ(runJob(910, 7713, 910), 0);
    bool seen = false;
    for (const auto& line : logs->lines()) {
        EXPECT_EQ(line.find("c2VjcmV0LXNoYXJlLXBhc3N3b3Jk"), std::string::npos) << line;
        if (line.find("xmlStr [") != std::string::npos) seen = true;
    }
    EXPECT_TRUE(seen);
}

// End-user security switched on: not generated as an ordinary report.
TEST_F(ManagerTest, EndUserSecurityJobIsNotRunAsAPlainReport) {
    addTask(911, 7713, options(7713, "endUserSecurity=\"1\"", "format=\"1\""), 911);
    EXPECT_EQ(runJob(911, 7713, 911), 1);
    EXPECT_TRUE(reportControl().seen.empty());
    EXPECT_TRUE(logs->contains("Failed to call InitEndUserSecurity"));
}

// The schedule owner is a disabled user: no report, status 55 with its
// pending cause, the minor event, and the log names the user.
TEST_F(ManagerTest, DisabledScheduleOwnerEndsWith55) {
    addTask(920, 7713, options(7713, "", "format=\"1\""), 920);
    exec("UPDATE TM_Task SET ownerId = 4 WHERE taskId = 920;");
    EXPECT_EQ(runJob(920, 7713, 920), 55);
    EXPECT_TRUE(reportControl().seen.empty());
    auto cs = causes(920);
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_EQ(cs[0].messageId, 0x23000526u);
    bool named = false;
    for (const auto& line : logs->lines())
        named = named || (line.find("User Deleted or Disabled - report [") != std::string::npos &&
                          line.find("] user [disabled.user]") != std::string::npos);
    EXPECT_TRUE(named);
    bool raised = false;
    for (const auto& e : EvEventJournal::entriesForJob(920)) raised = raised || e.eventId == 0x2300094Fu;
    EXPECT_TRUE(raised);
}

// The stored task as the platform object reads it.
TEST_F(ManagerTest, StoredTaskOfAJob) {
    EvAdmTask task(103, 0, nullptr);
    ASSERT_EQ(task.load(nullptr), 0);
    EXPECT_EQ(task.getTaskId(), 3);
    EXPECT_EQ(task.getReportType(), 7715);
    EXPECT_EQ(task.getRunMode(), 2);
    EXPECT_EQ(task.getOwnerId(), 1);
    EXPECT_EQ(task.getUserId(), 1);
    EXPECT_EQ(task.getSubTaskId(), 31);
    uint64_t bits = 99;
    EXPECT_EQ(task.getBitOptions(3, bits, nullptr), 0);
    EXPECT_EQ(bits, 1u);
    EXPECT_EQ(task.getBitOptions(4, bits, nullptr), 0);
    EXPECT_EQ(bits, 0u);
    std::string xml;
    ASSERT_EQ(task.getXMLOptions(xml, nullptr), 0);
    EXPECT_NE(xml.find("BackupSummary_yvjobid_yvdate.html"), std::string::npos);

    // The job's own options document wins over the task's.
    exec("INSERT INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES (103, 2, '<own/>');");
    ASSERT_EQ(task.getXMLOptions(xml, nullptr), 0);
    EXPECT_EQ(xml, "<own/>");

    // The job manager records another task for the job.
    std::string error;
    ASSERT_EQ(EvAdmTask::startJobForTask(103, 7, -1, 55, &error), 0) << error;
    EvAdmTask again(103, 0, nullptr);
    ASSERT_EQ(again.load(nullptr), 0);
    EXPECT_EQ(again.getTaskId(), 7);
    EXPECT_EQ(again.getRunMode(), 3);
    EXPECT_EQ(again.getRequestId(), 55);

    // User and owner ids switch on the task object only: the stored task
    // keeps its own.
    const int64_t storedOwner = again.getOwnerId(), storedUser = again.getUserId();
    again.setOwnerId(6);
    again.setUserId(2);
    EXPECT_EQ(again.getOwnerId(), 6);
    EXPECT_EQ(again.getUserId(), 2);
    EvAdmTask reread(103, 0, nullptr);
    ASSERT_EQ(reread.load(nullptr), 0);
    EXPECT_EQ(reread.getOwnerId(), storedOwner);
    EXPECT_EQ(reread.getUserId(), storedUser);

    EvAdmTask none(424242, 0, nullptr);
    EXPECT_EQ(none.load(nullptr), 100);
}

// The per-group road: a fresh report object for the group's options; a
// disabled user of the group ends with 55 without a report.
TEST_F(ManagerTest, PerGroupRoadGeneratesForTheGroupOrStopsForADisabledUser) {
    EvAdmTask task(101, 0, nullptr);
    ASSERT_EQ(task.load(nullptr), 0);
    EvEvent event;
    EvReportMgr manager(7713, 101);
    const std::string opts = options(7713, "userId=\"2\"", "format=\"1\"");
    EXPECT_EQ(manager.GenerateReportForOptions(&task, opts, nullptr, event, true, 2, true, "jsmith"), 0);
    ASSERT_EQ(reportControl().seen.size(), 1u);
    EXPECT_EQ(reportControl().last().userId, 2);
    ASSERT_NE(manager.report(), nullptr);
    EXPECT_TRUE(manager.report()->getEndUserSecurity());
    EXPECT_EQ(manager.report()->getUserOrGroupName4EndUserSecurity(), "jsmith");

    // The next group: everything of the previous one was freed and made anew,
    // the state of its PDF too (a PDF cut short is no file error of the next
    // group's report).
    manager.m_pdfIncomplete = true;
    EXPECT_EQ(manager.GenerateReportForOptions(&task, opts, nullptr, event, true, 4, true, ""), 55);
    EXPECT_EQ(reportControl().seen.size(), 1u);
    EXPECT_EQ(reportControl().constructed.size(), 2u);
    EXPECT_FALSE(manager.m_pdfIncomplete);
}

// Format 10 (XML with a style sheet): the data document that the report
// left open becomes the final report through the style sheet; a sheet that
// cannot transform fails the job instead of delivering the raw data.
TEST_F(ManagerTest, StyleSheetReportIsTransformedAndAFailedTransformFailsTheJob) {
    const std::string head =
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:output method=\"html\"/><xsl:template match=\"/\">";
    inst->writeFile("Reports/XSLs/good.xsl", head +
                                                 "<html><body>final <xsl:value-of select=\"count(/QZReportData)\"/>"
                                                 "</body></html></xsl:template></xsl:stylesheet>");
    inst->writeFile("Reports/XSLs/bad.xsl", head + "<xsl:value-of select=\"((\"/></xsl:template></xsl:stylesheet>");
    struct Case {
        long long job;
        const char* sheet;
        int status;
    } cases[] = {{931, "good.xsl", 0}, {932, "bad.xsl", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        reportControl().reset();
        addTask(c.job, 7713,
                options(7713, "",
                        std::string("format=\"10\" styleSheet=\"") + inst->path("Reports/XSLs/") + c.sheet + "\""),
                c.job);
        EXPECT_EQ(runJob(c.job, 7713, c.job), c.status);
        ASSERT_EQ(reportControl().seen.size(), 1u);
        const std::string name = reportControl().last().reportFile.substr(inst->path("Reports/").size());
        if (c.status == 0) {
            EXPECT_NE(inst->readFile("Reports/" + name).find("final 1"), std::string::npos)
                << inst->readFile("Reports/" + name);
            EXPECT_TRUE(causes(c.job).empty());
        } else {
            EXPECT_TRUE(logs->contains("XalanTransformer failed with error"));
            EXPECT_TRUE(logs->contains("Failed to create the final report from its style sheet"));
            EXPECT_EQ(causes(c.job).size(), 1u);
        }
    }
}

// A made-up log line in an option value (a line break written as a
// character reference) stays inside the line that logs the value: the
// options document and a refused file-name template.
TEST_F(ManagerTest, ForgedLogLineInTheOptionsStaysInsideOneLine) {
    const std::string forged = "4242 7f00 01/01 00:00:00 0 ERROR Forged() - FORGED/by the options";
    addTask(310, 7713, options(7713, "fileNameTemplate=\"x&#13;&#10;" + forged + "\"", "format=\"1\""), 310);
    EXPECT_EQ(runJob(310, 7713, 310), 18);
    const std::string log = inst->readLog("ReportServer_310.log");
    const auto lines = testfiles::linesContaining(log, "FORGED/by the options");
    EXPECT_EQ(lines.size(), 2u) << log;  // the options and the refused template
    for (const auto& line : lines) {
        EXPECT_NE(line.rfind("4242 7f00", 0), 0u) << "a line of its own: " << line;
    }
    EXPECT_NE(log.find("The file-name template [x\\r\\n4242 7f00"), std::string::npos) << log;
}
