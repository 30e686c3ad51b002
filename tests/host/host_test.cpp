// rpthost end to end: a separate process that loads the library with
// dlopen and plays the job manager.
#include <gtest/gtest.h>

#include "DemoInstallation.h"
#include "HostRuns.h"
#include "RunProgram.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kLimit = 120;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> host(std::vector<std::string> args) {
    args.insert(args.begin(), RPT_HOST_PATH);
    return args;
}

}  // namespace

// A fresh folder becomes an installation with the demo database; the job
// runs the default task (Hivecell growth, HTML) and ends with the status of
// its report (0, or 49 in a build without that report class); the thread
// count, missing from the settings, is 20.
TEST(Host, RunsOneJobOnAFreshInstallation) {
    TempInstallation scratch;  // only for a unique, cleaned-up folder
    const std::string home = scratch.path("fresh");
    ProgramResult r = runProgram(host({"run", "--home", home}), kLimit);
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // A new installation is said first: a mistyped home is seen.
    EXPECT_EQ(r.out.rfind("Preparing a new installation in " + home + "\n", 0), 0u) << r.out;
    EXPECT_TRUE(has(r.out, "Job 1: report type 7713, task 1 (\"-t 7713 -a 1 -j 1\")")) << r.out;
    if (has(r.out, "Status: 49 ")) {
        EXPECT_TRUE(has(r.out, "  0x230004A2 The report could not be generated")) << r.out;
    } else {
        EXPECT_TRUE(has(r.out, "Status: 0 (success)")) << r.out;
        EXPECT_TRUE(has(r.out, "Pending causes: none")) << r.out;
    }
    EXPECT_TRUE(scratch.exists("fresh/db/management.db"));
    EXPECT_TRUE(has(r.out, "Report folder: " + home + "/Reports")) << r.out;
    EXPECT_TRUE(has(r.out, "Job log: " + home + "/Log Files/ReportServer_1.log")) << r.out;

    for (const char* part : {"settings.ini", "Reports", "Log Files", "Base"})
        EXPECT_TRUE(scratch.exists(std::string("fresh/") + part)) << part;
    struct stat st {};
    ASSERT_EQ(::stat(scratch.path("fresh/settings.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string settings = scratch.readFile("fresh/settings.ini");
    EXPECT_TRUE(has(settings, "[DeroVazez]\nsDeroVazezHostName="));
    EXPECT_TRUE(has(settings, "sDeroVazezClientName="));
    EXPECT_TRUE(has(settings, "[Database]"));
    // The demo's report-information lists, for the demo database.
    EXPECT_TRUE(has(settings, "\ndReportInfoSpoolDir=" + std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool\n"))
        << settings;
    std::string log = scratch.readFile("fresh/Log Files/ReportServer.log");
    EXPECT_TRUE(has(log, "Initializing Scheduled Report On Demand Service threadpool with [20] max threads.")) << log;
}

TEST(Host, ArgumentsReachTheManager) {
    TempInstallation inst;
    ProgramResult r =
        runProgram(host({"run", "--home", inst.home(), "--type", "7715", "--task", "12", "--job", "345"}), kLimit);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_FALSE(has(r.out, "Preparing a new installation")) << r.out;  // it is one
    std::string log = inst.readLog("ReportServer_345.log");
    EXPECT_TRUE(has(log, "JOB [345]: report type [7715], task id [12], job id [345].")) << log;
    EXPECT_TRUE(has(log, "Report job: report type [7715], job id [345].")) << log;
}

// As a waiting requester the host prints the URL reply it received: the
// start, one URL per report file, the end.
TEST(Host, WaitingRequesterPrintsTheReply) {
    TempInstallation inst;
    ProgramResult r = runProgram(host({"run", "--home", inst.home(), "--wait-url", "--job", "7"}), kLimit);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    if (has(r.out, "Status: 49 ")) {
        EXPECT_TRUE(has(r.out, "URL reply: none")) << r.out;  // no report object, no reply
    } else {
        EXPECT_TRUE(has(r.out, "URL reply:\n  reply 7700 for request 7\n  7702 start: report type 7713, name "))
            << r.out;
        EXPECT_TRUE(has(r.out, "  7701 URL: " + inst.home() + "/Reports/")) << r.out;
        EXPECT_TRUE(has(r.out, "  end 0\n")) << r.out;
    }
}

// A task that does not exist is refused before the job is submitted.
// Stored options under the byte cap but with many nodes that are no
// elements, or with one huge value, are refused like options past the other
// caps: status 51, the parser's reason in the job log.
TEST(Host, StoredOptionsPastTheNodeOrValueCapsEndWith51) {
    TempInstallation scratch;
    const std::string home = scratch.path("caps");
    ProgramResult first = runProgram(host({"run", "--home", home}), kLimit);  // makes the demo database
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    std::string pis;
    for (int i = 0; i < 100000; ++i) pis += "<?a b?>";
    struct Case {
        const char* what;
        std::string options;
        const char* reason;
    } cases[] = {
        {"100,000 processing instructions", "<TMMsg_JobOption>" + pis + "</TMMsg_JobOption>",
         "[TMMsg::JobOption]: more than 20000 elements, comments, processing instructions and CDATA sections"},
        {"one attribute value of 15 MB",
         "<TMMsg_JobOption><reportJobOption description=\"" + std::string(15000000, 'a') + "\"/></TMMsg_JobOption>",
         "[TMMsg::JobOption]: a value of more than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        execSqlite(home + "/db/management.db", "DELETE FROM TM_JobOptionsXML WHERE jobId = 1; UPDATE TM_Task SET "
                                               "xmlOptions = " + sqlText(c.options) + " WHERE taskId = 1;");
        ProgramResult r = runProgram(host({"run", "--home", home}), kLimit);
        EXPECT_TRUE(has(r.out, "Status: 51 ")) << r.out;
        const std::string log = scratch.readFile("caps/Log Files/ReportServer_1.log");
        EXPECT_TRUE(has(log, c.reason)) << log.substr(0, 3000);
        EXPECT_TRUE(has(log, "XML Message unserilization failed")) << log.substr(0, 3000);
        ::unlink((home + "/Log Files/ReportServer_1.log").c_str());
    }
}

TEST(Host, UnknownTaskIsRefused) {
    TempInstallation inst;
    ProgramResult r = runProgram(host({"run", "--home", inst.home(), "--task", "999"}), kLimit);
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_TRUE(has(r.err, "task 999 does not exist")) << r.err;
}

TEST(Host, BadArgumentsAreRefused) {
    TempInstallation inst;
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"start"},
        {"run"},            // no --home
        {"run", "--home"},  // value missing
        {"run", "--home", inst.home(), "--type", "77x"},
        {"run", "--home", inst.home(), "--task", "-1"},
        {"run", "--home", inst.home(), "--job", "0"},
        {"run", "--home", inst.home(), "--timeout", "0"},
        {"run", "--home", inst.home(), "--colour", "red"},
    };
    for (const auto& c : cases) {
        ProgramResult r = runProgram(host(c), kLimit);
        EXPECT_EQ(r.exitCode, 2) << (c.empty() ? "(none)" : c.back()) << "\n" << r.err;
        EXPECT_TRUE(has(r.err, "usage: rpthost run --home DIR")) << r.err;
    }
}

// Numbers of the command line are digits alone, within their range, and
// the refusal says what was wrong with the number given.
TEST(Host, NumbersOfTheCommandLineAreCheckedWhole) {
    TempInstallation inst;
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        // Job ids are the platform's, 64 bits: a report that cannot take one
        // fails it with its pending cause (the demo's job 4294967397).
        {{"--task", "70", "--job", "0"}, "--job must be between 1 and 9223372036854775807"},
        {{"--task", "70", "--job", "9223372036854775808"}, "--job must be between 1 and 9223372036854775807"},
        {{"--task", "70", "--job", "18446744073709551616"}, "--job must be between 1 and 9223372036854775807"},
        {{"--task", "70:9223372036854775808"}, "JOB of --task TASK:JOB must be between 1 and 9223372036854775807"},
        {{"--task", "0", "--task", "70"},
         "task 0 runs only as TASK:JOB, and its JOB must be between 1 and 9223372036854775807"},
        {{"--task", "70", "--job", " -18446744073709551615"},
         "option --job needs a whole number, not \" -18446744073709551615\""},
        {{"--task", "70", "--job", "+5"}, "option --job needs a whole number, not \"+5\""},
        {{"--task", " 70"}, "option --task needs a whole number, not \" 70\""},
        {{"--task", "70:-1"}, "option --task needs a task number or TASK:JOB, not \"70:-1\""},
        {{"--task", "70: 7"}, "option --task needs a task number or TASK:JOB, not \"70: 7\""},
        // The wait's clock arithmetic takes a year, not ten billion seconds.
        {{"--task", "70", "--timeout", "31622401"}, "--timeout must be between 1 and 31622400"},
        {{"--task", "70", "--timeout", "10000000000"}, "--timeout must be between 1 and 31622400"},
        {{"--task", "70", "--type", "2147483648"}, "--type must be between 0 and 2147483647"},
        {{"--task", "70", "--refuse-registration", "4294967296"},
         "--refuse-registration must be between 0 and 4294967295"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {"run", "--home", inst.home()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.back());
        ProgramResult r = runProgram(host(argv), kLimit);
        EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
        EXPECT_TRUE(has(r.err, c.said)) << r.err;
    }
}

TEST(Host, MissingLibraryOrFactoryIsReported) {
    TempInstallation inst;
    ProgramResult missing =
        runProgram(host({"run", "--home", inst.home(), "--library", inst.path("nothing.so")}), kLimit);
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_TRUE(has(missing.err, "cannot load the report server library " + inst.path("nothing.so"))) << missing.err;

    // A real library without the factory.
    std::string platformLib = std::string(RPT_BINARY_DIR) + "/libyvplatform.so";
    ProgramResult noFactory = runProgram(host({"run", "--home", inst.home(), "--library", platformLib}), kLimit);
    EXPECT_EQ(noFactory.exitCode, 3);
    EXPECT_TRUE(has(noFactory.err, "does not export GetOnDemandSvcLibInstance")) << noFactory.err;
}

// The reason goes with the failure: the setting and its range.
TEST(Host, FactoryWithoutServiceIsReported) {
    TempInstallation inst;
    inst.setSetting("Reports", "nScheduledReportsMaxThreads", "0");  // no pool can start
    ProgramResult r = runProgram(host({"run", "--home", inst.home()}), kLimit);
    EXPECT_EQ(r.exitCode, 4) << r.out << r.err;
    EXPECT_TRUE(has(r.err, "GetOnDemandSvcLibInstance returned no service object")) << r.err;
    EXPECT_TRUE(has(r.err, "rpthost:   [Reports] nScheduledReportsMaxThreads [0] is not a whole number from 1 to 128: "
                           "the service does not start.\n"))
        << r.err;
    EXPECT_TRUE(has(inst.readLog(), "Failed to initialize threadpool."));
}

// The largest job id a report takes runs to the end.
TEST(Host, LargestJobIdRuns) {
    TempInstallation inst;
    ProgramResult r = runProgram(host({"run", "--home", inst.home(), "--task", "1", "--job", "2147483647"}), kLimit);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "Job 2147483647: report type 7713, task 1")) << r.out;
    EXPECT_TRUE(has(r.out, "Status: 0 (success)")) << r.out;
}

TEST(Host, JobThatDoesNotCompleteInTimeFails) {
    TempInstallation inst;
    ProgramResult r =
        runProgram(host({"run", "--home", inst.home(), "--refuse-registration", "100", "--timeout", "2"}), kLimit);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 6) << r.out << r.err;
    EXPECT_TRUE(has(r.err, "job 1 did not complete within 2 s")) << r.err;
    EXPECT_TRUE(has(r.err, "registration attempts refused")) << r.err;
}

// An installation without the job manager's host or client name (an empty
// settings.ini, or one of the two missing) does not keep the host waiting
// for its time limit: the job ends at once with status 1, and the process
// log names the setting.
TEST(Host, MissingRegistrationSettingEndsTheJobAtOnce) {
    const struct {
        const char* name;
        const char* settings;  // the whole settings.ini
        const char* reason;
    } cases[] = {
        {"empty", "", "the settings [DeroVazez] sDeroVazezHostName and sDeroVazezClientName are missing or empty in "},
        {"no host name", "[DeroVazez]\nsDeroVazezClientName=reports\n",
         "the setting [DeroVazez] sDeroVazezHostName is missing or empty in "},
        {"no client name", "[DeroVazez]\nsDeroVazezHostName=reports\n",
         "the setting [DeroVazez] sDeroVazezClientName is missing or empty in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempInstallation inst;
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
        inst.writeFile("settings.ini", c.settings);
        ProgramResult r = runProgram(host({"run", "--home", inst.home(), "--timeout", "60"}), kLimit);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_TRUE(has(r.out, "Status: 1 (general failure)")) << r.out << r.err;
        // The job wrote no log of its own: the host points at the one that says why.
        EXPECT_TRUE(has(r.out, "Job log: none written by this run (the process log " +
                                   inst.path("Log Files/ReportServer.log") + " says why)\n"))
            << r.out;
        EXPECT_TRUE(has(inst.readLog(), std::string("JOB [1]: The job cannot be registered: ") + c.reason +
                                            inst.path("settings.ini") + ". It ends with status [1]."))
            << inst.readLog();
    }
}

// A --timeout given is kept even when the job's own limits are longer (its
// PDF converter may take 700 s here), and the host says so: without it the
// host's wait would last past the converter's limit.
TEST(Host, GivenTimeoutIsKeptAndTheJobsLongerLimitIsSaid) {
    TempInstallation inst;
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    inst.setSetting("Reports", "nPdfConverterTimeoutSeconds", "700");
    ::unlink(inst.path("Base/TP_wkhtmltopdf").c_str());
    inst.writeFile("Base/TP_wkhtmltopdf", "#!/bin/sh\nsleep 60\n");
    ASSERT_EQ(::chmod(inst.path("Base/TP_wkhtmltopdf").c_str(), 0700), 0);
    ProgramResult r = runProgram(host({"run", "--home", inst.home(), "--task", "92", "--timeout", "10"}), kLimit);
    EXPECT_EQ(r.exitCode, 6) << r.out << r.err;
    EXPECT_TRUE(has(r.err, "rpthost: job 1 did not complete within 10 s (as --timeout gives; its own limits, such as "
                           "its PDF converter's, reach 70"))
        << r.err;
}

// A management database that [Database] sSqlitePath names and that is not
// there (a mistyped name) is refused before any job runs; no new demo
// database is made in its place.  The installation's own path still gets
// the demo database on first use.
TEST(Host, MistypedDatabasePathIsRefusedNotMadeAnew) {
    TempInstallation inst;
    inst.setSetting("Database", "sSqlitePath", inst.path("db/managment.db"));
    ProgramResult r = runProgram(host({"run", "--home", inst.home()}), kLimit);
    EXPECT_EQ(r.exitCode, 7) << r.out << r.err;
    EXPECT_TRUE(has(r.err, "rpthost: the management database " + inst.path("db/managment.db") +
                               " ([Database] sSqlitePath) cannot be opened: No such file or directory\n"))
        << r.err;
    EXPECT_FALSE(inst.exists("db/managment.db"));
    inst.removeSetting("Database", "sSqlitePath");
    r = runProgram(host({"run", "--home", inst.home()}), kLimit);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(inst.exists("db/management.db"));
}

// Under a file-size limit a write past it fails instead of raising SIGXFSZ
// (whose default ends the process): here the process log is already longer
// than the limit, so every line the host logs there fails, and still the
// job runs, completes and the host exits normally.
TEST(Host, FileSizeLimitDoesNotEndTheHost) {
    TempInstallation inst;
    {
        ProgramResult warm = runProgram(host({"run", "--home", inst.home(), "--job", "1"}), kLimit);
        ASSERT_EQ(warm.exitCode, 0) << warm.out << warm.err;  // the demo database exists now
    }
    // Room for the database and the job's own files, not for the process log.
    struct stat db {};
    ASSERT_EQ(::stat(inst.path("db/management.db").c_str(), &db), 0);
    const rlim_t limit = static_cast<rlim_t>(db.st_size) + 4 * 1024 * 1024;
    inst.writeFile("Log Files/ReportServer.log", std::string(static_cast<size_t>(limit) + 1, '#') + "\n");

    const std::string out = inst.path("limited.out");
    std::vector<std::string> args = host({"run", "--home", inst.home(), "--job", "2"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(126);
        struct rlimit lim {};
        lim.rlim_cur = lim.rlim_max = limit;
        if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int wstatus = 0;
    ASSERT_EQ(::waitpid(pid, &wstatus, 0), pid);
    const std::string printed = inst.readFile("limited.out");
    ASSERT_FALSE(WIFSIGNALED(wstatus)) << "ended by signal " << WTERMSIG(wstatus) << "\n" << printed;
    EXPECT_EQ(WEXITSTATUS(wstatus), 0) << printed;
    EXPECT_TRUE(has(printed, "Status: ")) << printed;
    EXPECT_TRUE(inst.exists("Log Files/ReportServer_2.log"));
}

// Several tasks in one host process, run together: each job's block shows
// its own status and only the report files it wrote, and nothing in the
// report folder is left unclaimed.
TEST(Host, SeveralTasksRunTogetherEachWithItsOwnFiles) {
    TempInstallation scratch;
    const std::string home = scratch.path("batch");
    ProgramResult r = runProgram(
        host({"run", "--home", home, "--parallel", "3", "--task", "1", "--task", "2:102", "--task", "70:7001",
              "--task", "77152"}),
        kLimit);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    struct Want {
        const char* head;
        const char* status;
        size_t files;
        const char* mark;  // in the name of each of its files
    };
    const Want wants[] = {
        {"Job 1: report type 7713, task 1 (\"-t 7713 -a 1 -j 1\")", "Status: 0 (success)", 1, "_1_"},
        {"Job 102: report type 7713, task 2 (\"-t 7713 -a 2 -j 102\")", "Status: 0 (success)", 1, "_102_"},
        {"Job 7001: report type 7713, task 70 (\"-t 7713 -a 70 -j 7001\")", "Status: 0 (success)", 1, "_7001_"},
        {"Job 77152: report type 7715, task 77152 (\"-t 7715 -a 77152 -j 77152\")", "Status: 0 (success)", 3,
         "_77152_"},
    };
    for (const auto& w : wants) {
        const size_t at = r.out.find(w.head);
        ASSERT_NE(at, std::string::npos) << w.head << "\n" << r.out;
        const size_t end = r.out.find("\nJob log: ", at);
        ASSERT_NE(end, std::string::npos);
        const std::string block = r.out.substr(at, end - at);
        EXPECT_TRUE(has(block, w.status)) << block;
        size_t files = 0;
        for (size_t p = block.find("\n  " + home); p != std::string::npos; p = block.find("\n  " + home, p + 1)) {
            const std::string line = block.substr(p + 3, block.find('\n', p + 1) - p - 3);
            EXPECT_TRUE(has(line, w.mark)) << line;
            ++files;
        }
        EXPECT_EQ(files, w.files) << block;
    }
    EXPECT_TRUE(has(r.out, "Changed in the report folder, written by none of these jobs: none")) << r.out;

    for (const std::vector<std::string>& bad : {
             std::vector<std::string>{"run", "--home", home, "--task", "1", "--task", "2", "--job", "5"},
             std::vector<std::string>{"run", "--home", home, "--task", "1:9", "--task", "2:9"},
             std::vector<std::string>{"run", "--home", home, "--task", "1:0"},
             std::vector<std::string>{"run", "--home", home, "--task", "1", "--task", "2", "--parallel", "0"},
         }) {
        ProgramResult refused = runProgram(host(bad), kLimit);
        EXPECT_EQ(refused.exitCode, 2) << refused.out << refused.err;
    }
}

// What a job leaves in the report folder that is no report is not listed
// among its report files but after them: the style-sheet store a
// style-sheet report fills (77673) and the empty work folder a
// content-indexing summary keeps (77871, 77872); no entry is unclaimed.
TEST(Host, WhatIsNoReportIsListedApart) {
    TempInstallation scratch;
    const std::string home = scratch.path("apart");
    const HostBatch r = runHostBatch(home, {{77673, 0}, {77871, 0}, {77872, 0}}, 3);
    ASSERT_EQ(r.program.exitCode, 0) << r.program.out << r.program.err;
    EXPECT_TRUE(r.unclaimed.empty()) << r.program.out;
    for (long long task : {77673, 77871, 77872}) {
        const HostJobPrintout* job = r.job(task);
        ASSERT_NE(job, nullptr) << r.program.out;
        ASSERT_FALSE(job->files.empty()) << r.program.out;
        for (const auto& f : job->files) {
            struct stat st {};
            ASSERT_EQ(::lstat(f.c_str(), &st), 0) << f;
            EXPECT_TRUE(S_ISREG(st.st_mode)) << task << ": " << f;
        }
    }
    const std::string out = r.program.out;
    EXPECT_TRUE(has(out, "Also written, no report (style-sheet store, folders without files):\n  " + home +
                             "/Reports/XSLs\n"))
        << out;
    // The content-indexing summaries fetch nothing here: their work folder
    // is removed, not left empty beside the reports.
    EXPECT_FALSE(has(out, "/Reports/remoteClientFiles_")) << out;
}

// A task run as another report type than its own, a task that is no report
// task and a report type the server does not know are said so (the status
// stays the report's).
TEST(Host, TaskOfAnotherTypeOrNoReportTaskIsSaidSo) {
    TempInstallation scratch;
    const std::string home = scratch.path("types");
    ProgramResult r = runProgram(host({"run", "--home", home, "--task", "1", "--type", "7715"}), kLimit);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "Note: task 1 is of report type 7713; it runs as report type 7715 on that task's options\n"))
        << r.out;
    r = runProgram(host({"run", "--home", home, "--task", "2930001"}), kLimit);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "Note: task 2930001 is not a report task (it has no report type)\n")) << r.out;
    // A mistyped report type: status 49 as for any type without a report,
    // and a note that the server has no such type.
    r = runProgram(host({"run", "--home", home, "--task", "1", "--type", "9999"}), kLimit);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "Status: 49 (no report object for the report type)\n")) << r.out;
    EXPECT_TRUE(has(r.out, "Note: 9999 is not a report type of this server\n")) << r.out;
    r = runProgram(host({"run", "--home", home, "--task", "1"}), kLimit);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_FALSE(has(r.out, "Note: ")) << r.out;
}

// A job id is the job of the task it was recorded for (the demo's job 7001
// is task 70's): running another task under it is refused with the task it
// belongs to, whether it is given with --job or as TASK:JOB, alone or with
// other tasks, and the stored job keeps its task.
TEST(Host, AJobOfAnotherTaskIsRefusedAndKeepsItsTask) {
    TempInstallation inst;
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    const std::vector<std::vector<std::string>> cases = {
        {"--task", "2", "--job", "7001"},
        {"--job", "7001"},  // the default task, 1
        {"--task", "2:7001"},
        {"--task", "3", "--task", "2:7001"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"run", "--home", inst.home()};
        args.insert(args.end(), c.begin(), c.end());
        ProgramResult r = runProgram(host(args), kLimit);
        SCOPED_TRACE(::testing::PrintToString(c));
        EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
        const std::string task = c.size() == 2 && c[0] == "--job" ? "1" : "2";
        EXPECT_TRUE(has(r.err, "rpthost: job 7001 belongs to task 70; task " + task +
                                   " needs a job id of its own (--job N, or TASK:JOB)\n"))
            << r.err;
        EXPECT_FALSE(has(r.out, "Status:")) << r.out;
        EXPECT_EQ(scalarSqlite(inst.path(kManagementDb), "SELECT taskId FROM TM_JobTask WHERE jobId = 7001"), "70");
        // Nothing of the batch was recorded either.
        EXPECT_EQ(scalarSqlite(inst.path(kManagementDb), "SELECT count(*) FROM TM_JobTask WHERE jobId = 3"), "0");
    }
}

namespace {

// Runs a host for each argument list at once, the database held for
// writing while they start, so that each has reached its first write (the
// claim of its job's run) before any may make it.
void runHostsTogether(const std::string& database, const std::vector<std::vector<std::string>>& runs,
                      std::vector<ProgramResult>& results) {
    results.assign(runs.size(), ProgramResult());
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<std::thread> hosts;
    for (size_t i = 0; i < runs.size(); ++i)
        hosts.emplace_back([&, i] { results[i] = runProgram(host(runs[i]), kLimit); });
    // Not a measurement: time for the hosts to reach their first write
    // (which waits for this one, up to the busy time-out).
    std::this_thread::sleep_for(std::chrono::seconds(4));
    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    for (auto& t : hosts) t.join();
}

}  // namespace

// Two hosts that start one new job id for two tasks at the same moment:
// exactly one runs it, the other is refused, and the job keeps the
// winner's task.  The database is held
// for writing while both start, so that both have looked at the job before
// either may record it: checking and recording in two steps lets both run.
TEST(Host, TwoHostsClaimingOneJobIdRunItOnce) {
    TempInstallation inst;
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const std::string job = std::to_string(880000 + trial);
        std::vector<ProgramResult> results;
        ASSERT_NO_FATAL_FAILURE(runHostsTogether(inst.path(kManagementDb),
                                                 {{"run", "--home", inst.home(), "--task", "1:" + job},
                                                  {"run", "--home", inst.home(), "--task", "2:" + job}},
                                                 results));
        const int winner = results[0].exitCode == 0 ? 0 : 1;
        const ProgramResult& won = results[winner];
        const ProgramResult& lost = results[1 - winner];
        ASSERT_EQ(won.exitCode, 0) << won.out << won.err;
        EXPECT_EQ(lost.exitCode, 2) << lost.out << lost.err;
        // Refused as a job another host runs, or, where the winner's job
        // ended before the other host's turn at the database came (its wait
        // for the database sleeps up to a tenth of a second at a time), as
        // the job of the winner's task.
        const std::string wonTask = std::to_string(winner + 1), lostTask = std::to_string(2 - winner);
        EXPECT_TRUE(has(lost.err, "rpthost: job " + job +
                                      " is running in another host on this management database (from this "
                                      "installation folder or another); task " +
                                      lostTask +
                                      " runs when it has ended, or under a job id of its own (--job N, or TASK:JOB)\n") ||
                    has(lost.err, "rpthost: job " + job + " belongs to task " + wonTask + "; task " + lostTask +
                                      " needs a job id of its own (--job N, or TASK:JOB)\n"))
            << lost.err;
        EXPECT_FALSE(has(lost.out, "Status:")) << lost.out;
        EXPECT_EQ(scalarSqlite(inst.path(kManagementDb), "SELECT taskId FROM TM_JobTask WHERE jobId = " + job),
                  std::to_string(winner + 1));
    }
}

namespace {

// A mail server on loopback that takes the connection and says nothing
// until it is let go: a host that mails holds its job while it waits.
class SilentMailServer {
public:
    SilentMailServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(m_listener, 4) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        m_port = ntohs(a.sin_port);
    }
    ~SilentMailServer() { letGo(); }
    int port() const { return m_port; }
    // Waits for the host's connection, unless the host ends first.
    bool waitForClient(const std::atomic<bool>& ended) {
        pollfd p{m_listener, POLLIN, 0};
        while (!ended) {
            const int n = ::poll(&p, 1, 200);
            if (n < 0) return false;
            if (n == 0) continue;
            m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            return m_client >= 0;
        }
        return false;
    }
    // Closes the connection and the port: the mail fails at once.
    void letGo() {
        if (m_client >= 0) ::close(m_client);
        if (m_listener >= 0) ::close(m_listener);
        m_client = m_listener = -1;
    }

private:
    int m_listener = -1, m_client = -1, m_port = 0;
};

}  // namespace

// One job id, one run, on the database: while a host runs a job (held at
// its mail server), another host given the same job id is refused, from the
// same installation folder or from another whose settings name the same
// database, and the job keeps its task; a host given no job id while the
// default job 1 runs elsewhere runs its task under a new job id of the
// database and says so.  Once the first has ended, the job runs again.
TEST(Host, AJobThatAnotherHostRunsIsRefused) {
    TempInstallation inst;
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    inst.setSetting("Mail", "sSMTPServer", "127.0.0.1");
    inst.setSetting("Mail", "sSenderAddress", "reports@example.test");
    // A second installation folder on the first one's database.
    TempInstallation other;
    other.setSetting("Database", "sSqlitePath", inst.path(kManagementDb));
    // Task 90 mails its report (and then uploads it to a server that does
    // not resolve).
    const struct {
        std::vector<std::string> first, second;
        std::string job, secondTask;
        bool otherFolder;
        bool refused;  // else the second runs under a job id of its own
    } cases[] = {
        {{"--task", "90"}, {"--task", "2"}, "1", "2", false, false},
        {{"--task", "90"}, {"--task", "2"}, "1", "2", true, false},
        {{"--task", "90", "--job", "880200"}, {"--task", "90", "--job", "880200"}, "880200", "90", false, true},
        {{"--task", "90", "--job", "880201"}, {"--task", "90", "--job", "880201"}, "880201", "90", true, true},
        {{"--task", "90", "--job", "880202"}, {"--task", "2:880202"}, "880202", "2", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job + (c.otherFolder ? " from another installation folder" : ""));
        SilentMailServer mail;
        ASSERT_GT(mail.port(), 0);
        inst.setSetting("Mail", "nSMTPPort", std::to_string(mail.port()));
        const std::string secondHome = c.otherFolder ? other.home() : inst.home();
        std::vector<std::string> first{"run", "--home", inst.home()}, second{"run", "--home", secondHome};
        first.insert(first.end(), c.first.begin(), c.first.end());
        second.insert(second.end(), c.second.begin(), c.second.end());
        ProgramResult running;
        std::atomic<bool> ended{false};
        std::thread host1([&] {
            running = runProgram(host(first), kLimit);
            ended = true;
        });
        const bool held = mail.waitForClient(ended);
        ProgramResult refused;
        if (held) refused = runProgram(host(second), kLimit);
        mail.letGo();
        host1.join();
        ASSERT_TRUE(held) << running.out << running.err;
        if (c.refused) {
            EXPECT_EQ(refused.exitCode, 2) << refused.out << refused.err;
            EXPECT_TRUE(has(refused.err, "rpthost: job " + c.job +
                                             " is running in another host on this management database (from this "
                                             "installation folder or another); task " +
                                             c.secondTask +
                                             " runs when it has ended, or under a job id of its own (--job N, or "
                                             "TASK:JOB)\n"))
                << refused.err;
            EXPECT_FALSE(has(refused.out, "Status:")) << refused.out;
        } else {
            // Its own job, its own task, its own delimited-text report.
            EXPECT_EQ(refused.exitCode, 0) << refused.out << refused.err;
            const size_t at = refused.out.find("\nJob ");
            ASSERT_NE(at, std::string::npos) << refused.out;
            const std::string job = refused.out.substr(at + 5, refused.out.find(':', at) - at - 5);
            EXPECT_NE(job, c.job);
            EXPECT_TRUE(has(refused.out, "Job " + job + ": report type 7713, task 2 (\"-t 7713 -a 2 -j " + job +
                                             "\")"))
                << refused.out;
            const auto files = hostReportFiles(refused.out);
            ASSERT_EQ(files.size(), 1u) << refused.out;
            EXPECT_TRUE(has(files[0], secondHome + "/Reports/") && has(files[0], "_" + job + "_") &&
                        files[0].size() > 4 && files[0].compare(files[0].size() - 4, 4, ".csv") == 0)
                << files[0];
            EXPECT_EQ(scalarSqlite(inst.path(kManagementDb), "SELECT taskId FROM TM_JobTask WHERE jobId = " + job),
                      "2");
        }
        // The first host ran its own task to the end (its mail failed).
        EXPECT_EQ(running.exitCode, 0) << running.out << running.err;
        EXPECT_TRUE(has(running.out, "Status: ")) << running.out;
        EXPECT_TRUE(has(running.out, "Job " + c.job + ": report type 7713, task 90 (")) << running.out;
        EXPECT_EQ(scalarSqlite(inst.path(kManagementDb), "SELECT taskId FROM TM_JobTask WHERE jobId = " + c.job),
                  c.first[1]);
        // Now the job is free, and no claim is left.
        EXPECT_EQ(scalarSqlite(inst.path(kManagementDb), "SELECT count(*) FROM TM_JobRun"), "0");
        if (c.refused) {
            ProgramResult again = runProgram(host(second), kLimit);
            EXPECT_EQ(again.exitCode, c.secondTask == "90" ? 0 : 2) << again.out << again.err;
            if (c.secondTask == "90") {
                EXPECT_TRUE(has(again.out, "Status: ")) << again.out;
            }
        }
    }
}

// Two installation folders on one database, started together with two
// tasks and no job id: each job id runs once, and each host runs, reports
// and writes its own task (task 1 HTML, task 2 delimited text), whichever
// of them got the default job.  The database is held for writing while both
// start, so that both claim their job while the other runs.
TEST(Host, HostsOnOneDatabaseRunTheirOwnTasksUnderTheirOwnJobs) {
    TempInstallation inst;
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    TempInstallation other;
    other.setSetting("Database", "sSqlitePath", inst.path(kManagementDb));
    const std::string homes[2] = {inst.home(), other.home()};
    const char* const kinds[2] = {".html", ".csv"};
    int together = 0;  // trials in which each ran while the other did
    for (int trial = 0; trial < 6; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::vector<ProgramResult> results;
        ASSERT_NO_FATAL_FAILURE(runHostsTogether(inst.path(kManagementDb),
                                                 {{"run", "--home", homes[0], "--task", "1"},
                                                  {"run", "--home", homes[1], "--task", "2"}},
                                                 results));
        std::string jobs[2];
        for (int i = 0; i < 2; ++i) {
            const ProgramResult& r = results[i];
            ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
            const size_t at = r.out.find("\nJob ");
            ASSERT_NE(at, std::string::npos) << r.out;
            jobs[i] = r.out.substr(at + 5, r.out.find(':', at) - at - 5);
            const std::string task = std::to_string(i + 1);
            EXPECT_TRUE(has(r.out, "Job " + jobs[i] + ": report type 7713, task " + task + " (\"-t 7713 -a " + task +
                                       " -j " + jobs[i] + "\")"))
                << r.out;
            EXPECT_TRUE(has(r.out, "Status: 0 (success)")) << r.out;
            const auto files = hostReportFiles(r.out);
            ASSERT_EQ(files.size(), 1u) << r.out;
            const std::string kind = kinds[i];
            EXPECT_TRUE(has(files[0], homes[i] + "/Reports/") && has(files[0], "_" + jobs[i] + "_") &&
                        files[0].size() > kind.size() &&
                        files[0].compare(files[0].size() - kind.size(), kind.size(), kind) == 0)
                << files[0];
        }
        // A host that started only once the other had ended takes the
        // default job again; two that ran together hold a job each, and
        // each job is recorded for its host's task.
        if (jobs[0] == jobs[1]) continue;
        ++together;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(scalarSqlite(inst.path(kManagementDb), "SELECT taskId FROM TM_JobTask WHERE jobId = " + jobs[i]),
                      std::to_string(i + 1));
    }
    EXPECT_GT(together, 0);
    EXPECT_EQ(scalarSqlite(inst.path(kManagementDb), "SELECT count(*) FROM TM_JobRun"), "0");
}

// A claim whose process is gone is taken over: one of a process of this
// machine that no longer runs at once, one of another machine once it has
// not been renewed for two minutes; a claim that another machine renews
// holds.
TEST(Host, ClaimsOfHostsThatEndedAreTakenOver) {
    TempInstallation inst;
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    const std::string db = inst.path(kManagementDb);
    const long long now = static_cast<long long>(::time(nullptr));
    // This machine as a claim names it (host name, boot, process-id
    // namespace), and a process of it that ended.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    char ns[64] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
    std::string boot = testfiles::readFile("/proc/sys/kernel/random/boot_id");
    while (!boot.empty() && boot.back() == '\n') boot.pop_back();
    const std::string here = std::string(name) + " " + boot + " " + std::string(ns, n > 0 ? static_cast<size_t>(n) : 0);
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string fresh = std::to_string(now), old = std::to_string(now - 600);
    execSqlite(db, "INSERT INTO TM_JobRun VALUES (880400, 90, 'elsewhere.example boot pid:[1]', 42, 7, " + fresh +
                       ", " + fresh + "); INSERT INTO TM_JobRun VALUES (880401, 90, 'elsewhere.example boot pid:[1]', "
                       "42, 7, " + old + ", " + old + "); INSERT INTO TM_JobRun VALUES (880402, 90, " +
                       sqlText(here) + ", " + std::to_string(ended) + ", 7, " + fresh + ", " + fresh + ");");
    const struct {
        const char* job;
        int exitCode;
    } cases[] = {{"880400", 2}, {"880401", 0}, {"880402", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        ProgramResult r = runProgram(host({"run", "--home", inst.home(), "--task", "1", "--job", c.job}), kLimit);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    }
    EXPECT_EQ(scalarSqlite(db, "SELECT jobId FROM TM_JobRun"), "880400");
}

namespace {

// Runs the host in a child that sees home read-only: a private read-only
// bind of it when this process may mount (as root), else with home's write
// permissions taken away.
ProgramResult runOnReadOnlyHome(const std::string& home, const std::vector<std::string>& args) {
    if (::geteuid() != 0) {
        runProgram({"/usr/bin/chmod", "-R", "a-w", home}, 30);
        ProgramResult r = runProgram(args, kLimit);
        runProgram({"/usr/bin/chmod", "-R", "u+w", home}, 30);
        return r;
    }
    // The child makes its own mount namespace, then runs the host there.
    const std::string script = "mount --bind '" + home + "' '" + home + "' && mount -o remount,bind,ro '" + home +
                               "' && exec \"$@\"";
    std::vector<std::string> wrapped{"/usr/bin/unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh"};
    wrapped.insert(wrapped.end(), args.begin(), args.end());
    return runProgram(wrapped, kLimit);
}

}  // namespace

// An installation that cannot be written is said in the user's words, with
// the place, before any job is recorded (not as the database's error).
TEST(Host, ReadOnlyInstallationIsSaidWithItsPlace) {
    TempInstallation inst;
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    ProgramResult r = runOnReadOnlyHome(inst.home(), host({"run", "--home", inst.home()}));
    EXPECT_EQ(r.exitCode, 7) << r.out << r.err;
    EXPECT_TRUE(has(r.err, "rpthost: the installation in " + inst.home() + " cannot be written: " + inst.home() +
                               "/Reports ("))
        << r.err;
    EXPECT_FALSE(has(r.err, "sqlite")) << r.err;
    EXPECT_FALSE(has(r.out, "Status:")) << r.out;
}
