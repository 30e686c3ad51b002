// A full disk under the report folder: rpthost runs the demo job in a
// private mount namespace whose report folder is a tmpfs too small for the
// report (or for its PDF).  The job ends with 18 and leaves no report file
// there (the host lists the folder from inside the namespace).  Beside them,
// a PDF job whose converter hangs past the host's wait.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <csignal>
#include <thread>

#include "DemoInstallation.h"
#include "ProcessWait.h"
#include "RunProgram.h"
#include "SqliteExec.h"
#include "TempInstallation.h"

namespace {

const int kNoMount = 77;  // the child's exit code when it may not mount

struct HostRun {
    int exitCode = -1;
    std::string out;
};

// rpthost run for one job (of the task, when one is given), in a new mount
// namespace with a tmpfs of sizeKb over folder (",nr_inodes=N" in
// moreOptions caps its number of files).
HostRun runOnSmallDisk(const std::string& home, const std::string& folder, int sizeKb, long long job,
                       long long task = 0, const std::string& moreOptions = "") {
    const std::string jobText = std::to_string(job);
    std::vector<std::string> args{RPT_HOST_PATH, "run", "--home", home, "--job", jobText, "--timeout", "120"};
    if (task) args.insert(args.end(), {"--task", std::to_string(task)});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const std::string options = "size=" + std::to_string(sizeKb) + "k,mode=0755" + moreOptions;
    int pipeFds[2];
    HostRun r;
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return r;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only system calls from here on.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            ::_exit(kNoMount);
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        r.out.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    return r;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The demo's PDF growth task (92) without its save-to location and mail.
void pdfTaskWithoutDelivery(TempInstallation& inst) {
    execSqlite(inst.path(kManagementDb),
               "UPDATE TM_Task SET xmlOptions = '<TMMsg_JobOption><reportJobOption><reportOption>"
               "<commonOpt reportType=\"7713\" userId=\"1\"><outputOptions format=\"6\"/>"
               "<locale localeId=\"0\"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>' "
               "WHERE taskId = 92;");
}

}  // namespace

TEST(FullDisk, ReportThatDoesNotFitIsRemovedAndTheJobEndsWith18) {
    const std::string demo = sharedDemoInstallation("rpt-fulldisk-demo").path(kManagementDb);
    TempInstallation inst("rpt-fulldisk");
    installDatabaseCopy(inst, demo);
    // The demo growth report (task 1) takes about 11 KB; 4 KB hold a part.
    HostRun r = runOnSmallDisk(inst.home(), inst.reportsDir(), 4, 41);
    if (r.exitCode == kNoMount) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Status: 18 (the report file cannot be opened)")) << r.out;
    EXPECT_TRUE(has(r.out, "Report folder: " + inst.reportsDir() + "\n  (no report files written by this job)"))
        << r.out;
    EXPECT_FALSE(has(r.out, "Pending causes: none")) << r.out;

    // The same job with room for the report: written and kept.
    r = runOnSmallDisk(inst.home(), inst.reportsDir(), 1024, 42);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Status: 0 (success)")) << r.out;
    EXPECT_TRUE(has(r.out, inst.reportsDir() + "/GrowthReport_")) << r.out;
}

// The PDF converter meets the full disk: the HTML fits, the PDF is cut
// short, and the converter still ends with 0.  The job ends with 18 and
// leaves neither the cut PDF nor the HTML.
TEST(FullDisk, PdfCutShortByAFullDiskIsRemovedAndTheJobEndsWith18) {
    const std::string demo = sharedDemoInstallation("rpt-fulldisk-demo").path(kManagementDb);
    TempInstallation inst("rpt-fulldisk-pdf");
    installDatabaseCopy(inst, demo);
    // About 11 KB of HTML and 20 KB of PDF.
    pdfTaskWithoutDelivery(inst);
    HostRun r = runOnSmallDisk(inst.home(), inst.reportsDir(), 24, 9003, 92);
    if (r.exitCode == kNoMount) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Status: 18 (the report file cannot be opened)")) << r.out;
    EXPECT_TRUE(has(r.out, "Report folder: " + inst.reportsDir() + "\n  (no report files written by this job)"))
        << r.out;
    EXPECT_TRUE(has(inst.readLog("ReportServer_9003.log"), "the converter ended with exit code 0 but the PDF"))
        << inst.readLog("ReportServer_9003.log");

    // With room for it, the PDF is written and kept.
    r = runOnSmallDisk(inst.home(), inst.reportsDir(), 1024, 9004, 92);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Status: 0 (success)")) << r.out;
    EXPECT_TRUE(has(r.out, inst.reportsDir() + "/GrowthReport_")) << r.out;
    EXPECT_TRUE(has(r.out, ".pdf\n")) << r.out;
}

// A multi-file text report whose section file cannot be made (the report
// folder holds no more files: the folder, the report file and the first
// section use its four inodes): the job ends with 18 and no file of the
// report stays.
TEST(FullDisk, MultiFileReportWhoseSectionCannotBeMadeEndsWith18AndLeavesNoFile) {
    const std::string demo = sharedDemoInstallation("rpt-fulldisk-demo").path(kManagementDb);
    TempInstallation inst("rpt-fulldisk-sections");
    installDatabaseCopy(inst, demo);
    HostRun r = runOnSmallDisk(inst.home(), inst.reportsDir(), 1024, 9101, 77152, ",nr_inodes=4");
    if (r.exitCode == kNoMount) GTEST_SKIP() << "a tmpfs cannot be mounted here";
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Status: 18 (the report file cannot be opened)")) << r.out;
    EXPECT_TRUE(has(r.out, "Report folder: " + inst.reportsDir() + "\n  (no report files written by this job)"))
        << r.out;

    // With room for every file: the report file and both sections.
    r = runOnSmallDisk(inst.home(), inst.reportsDir(), 1024, 9102, 77152, ",nr_inodes=16");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Status: 0 (success)")) << r.out;
    EXPECT_TRUE(has(r.out, "_Summary.csv\n")) << r.out;
    EXPECT_TRUE(has(r.out, "_Details.csv\n")) << r.out;
}

// A converter that hangs past the host's wait: the host gives the job up,
// the converter's process group is killed (not left running for its own
// time limit), and the job's working files go: the converter's folder, the
// HTML and the header file.
TEST(GivenUpJob, HungPdfConverterIsKilledAndItsWorkingFilesRemoved) {
    const std::string demo = sharedDemoInstallation("rpt-fulldisk-demo").path(kManagementDb);
    TempInstallation inst("rpt-given-up");
    installDatabaseCopy(inst, demo);
    pdfTaskWithoutDelivery(inst);
    const std::string converter = inst.path("Base/TP_wkhtmltopdf");
    ::unlink(converter.c_str());
    inst.writeFile("Base/TP_wkhtmltopdf", "#!/bin/sh\necho $$ > " + inst.path("conv.pid") + "\nsleep 300\n");
    ::chmod(converter.c_str(), 0700);
    const ProgramResult r = runProgram(
        {RPT_HOST_PATH, "run", "--home", inst.home(), "--job", "9201", "--task", "92", "--timeout", "4"}, 60);
    EXPECT_EQ(r.exitCode, 6) << r.out << r.err;  // the host's time-out
    EXPECT_TRUE(has(r.err, "did not complete within 4 s")) << r.err;
    const pid_t pid = static_cast<pid_t>(std::atoi(inst.readFile("conv.pid").c_str()));
    ASSERT_GT(pid, 0);
    // The group was killed before the host left; reaping may lag a moment.
    const bool gone = waitForExit(pid, std::chrono::seconds(5));
    EXPECT_TRUE(gone) << "the converter still runs";
    if (!gone) ::kill(-pid, SIGKILL);
    EXPECT_EQ(inst.list("Reports"), std::vector<std::string>{}) << r.out << r.err << inst.readLog("ReportServer_9201.log");
}
