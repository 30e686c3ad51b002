// A full disk under the report folder: rpthost runs the demo job with its
// report folder on a disk too small for the report (or for its PDF), made
// without a mount (tests/support/SmallDisk.h), so the tests run wherever
// they are built.  The job ends with 18 and leaves no report file there.
// Beside them, a PDF job whose converter hangs past the host's wait.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <csignal>
#include <thread>

#include "DemoInstallation.h"
#include "LoopbackServers.h"
#include "ProcessWait.h"
#include "RunProgram.h"
#include "SmallDisk.h"
#include "SmallPdf.h"
#include "SqliteExec.h"
#include "TempInstallation.h"

namespace {

// rpthost run for one job (of the task, when one is given), its report
// folder on a disk of sizeKb (and at most `entries` files there, when given).
SmallDiskRun runHostOnSmallDisk(const std::string& home, const std::string& folder, int sizeKb, long long job,
                            long long task = 0, long long entries = -1) {
    std::vector<std::string> args{RPT_HOST_PATH, "run", "--home", home, "--job", std::to_string(job), "--timeout", "120"};
    if (task) args.insert(args.end(), {"--task", std::to_string(task)});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    return runOnSmallDisk(SmallDisk{folder, sizeKb * 1024LL, entries}, [&] {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    });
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
    SmallDiskRun r = runHostOnSmallDisk(inst.home(), inst.reportsDir(), 4, 41);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_GT(r.refused, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Status: 18 (the report file cannot be opened)")) << r.out;
    EXPECT_TRUE(has(r.out, "Report folder: " + inst.reportsDir() + "\n  (no report files written by this job)"))
        << r.out;
    EXPECT_FALSE(has(r.out, "Pending causes: none")) << r.out;

    // The same job with room for the report: written and kept.
    r = runHostOnSmallDisk(inst.home(), inst.reportsDir(), 1024, 42);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.refused, 0) << r.out;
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
    SmallDiskRun r = runHostOnSmallDisk(inst.home(), inst.reportsDir(), 24, 9003, 92);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_GT(r.refused, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Status: 18 (the report file cannot be opened)")) << r.out;
    EXPECT_TRUE(has(r.out, "Report folder: " + inst.reportsDir() + "\n  (no report files written by this job)"))
        << r.out;
    EXPECT_TRUE(has(inst.readLog("ReportServer_9003.log"), "the converter ended with exit code 0 but the PDF"))
        << inst.readLog("ReportServer_9003.log");

    // With room for it, the PDF is written and kept (a job of its own: the
    // demo's job 9004 is task 93's).
    r = runHostOnSmallDisk(inst.home(), inst.reportsDir(), 1024, 9202, 92);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.refused, 0) << r.out;
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Status: 0 (success)")) << r.out;
    EXPECT_TRUE(has(r.out, inst.reportsDir() + "/GrowthReport_")) << r.out;
    EXPECT_TRUE(has(r.out, ".pdf\n")) << r.out;
}

// A multi-file text report whose section file cannot be made (the report
// folder holds three entries: the job's first two files and the first
// section take them): the job ends with 18 and no file of the report stays.
TEST(FullDisk, MultiFileReportWhoseSectionCannotBeMadeEndsWith18AndLeavesNoFile) {
    const std::string demo = sharedDemoInstallation("rpt-fulldisk-demo").path(kManagementDb);
    TempInstallation inst("rpt-fulldisk-sections");
    installDatabaseCopy(inst, demo);
    SmallDiskRun r = runHostOnSmallDisk(inst.home(), inst.reportsDir(), 1024, 9101, 77152, 3);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_GT(r.refused, 0) << r.out;
    EXPECT_TRUE(has(r.out, "Status: 18 (the report file cannot be opened)")) << r.out;
    EXPECT_TRUE(has(r.out, "Report folder: " + inst.reportsDir() + "\n  (no report files written by this job)"))
        << r.out;

    // With room for every file: the report file and both sections.
    r = runHostOnSmallDisk(inst.home(), inst.reportsDir(), 1024, 9102, 77152, 16);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.refused, 0) << r.out;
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

// The check of a converter's PDF that the host gives up waiting for (here a
// stream that decodes to 8 GB, with the check's budget set past it) stops
// when the job is given up, and the job's working files go as with a hung
// converter.
TEST(GivenUpJob, PdfCheckStopsAndItsWorkingFilesAreRemoved) {
    const std::string demo = sharedDemoInstallation("rpt-fulldisk-demo").path(kManagementDb);
    TempInstallation inst("rpt-given-up-check");
    installDatabaseCopy(inst, demo);
    pdfTaskWithoutDelivery(inst);
    inst.setSetting("Reports", "nPdfCheckMaxDecodedMB", "1000000");
    const std::string stream = smallpdf::doubleDeflatedZeros(8ULL << 30);
    std::vector<std::string> objects = onePageObjects();
    objects.push_back("<< /Length " + std::to_string(stream.size()) + " /Filter [/FlateDecode /FlateDecode] >>\nstream\n" +
                      stream + "\nendstream");
    inst.writeFile("bomb.pdf", smallPdf(objects, "<< /Size 8 /Root 2 0 R >>"));
    const std::string converter = inst.path("Base/TP_wkhtmltopdf");
    ::unlink(converter.c_str());
    inst.writeFile("Base/TP_wkhtmltopdf",
                   "#!/bin/sh\nfor a; do out=$a; done\ncat '" + inst.path("bomb.pdf") + "' > \"$out\"\nexit 0\n");
    ::chmod(converter.c_str(), 0700);
    const ProgramResult r = runProgram(
        {RPT_HOST_PATH, "run", "--home", inst.home(), "--job", "9202", "--task", "92", "--timeout", "4"}, 120);
    EXPECT_EQ(r.exitCode, 6) << r.out << r.err;  // the host's time-out
    const std::string log = inst.readLog("ReportServer_9202.log");
    EXPECT_TRUE(has(log, "the job was given up during the PDF check")) << log;
    EXPECT_EQ(inst.list("Reports"), std::vector<std::string>{}) << r.out << r.err << log;
}

// A host killed during a conversion takes its converter with it: the
// converter (here one that waits to be let go before it writes its PDF)
// ends with the host instead of running on as an orphan, and the next job
// on the installation removes the converter's folder the killed host left
// behind.
TEST(GivenUpJob, ConverterDiesWithAKilledHostAndItsFolderIsCleanedUpLater) {
    const std::string demo = sharedDemoInstallation("rpt-fulldisk-demo").path(kManagementDb);
    TempInstallation inst("rpt-host-killed");
    installDatabaseCopy(inst, demo);
    pdfTaskWithoutDelivery(inst);
    inst.writeFile("page.pdf", smallPdf(onePageObjects(), "<< /Size 7 /Root 2 0 R >>"));
    const std::string converter = inst.path("Base/TP_wkhtmltopdf");
    ::unlink(converter.c_str());
    inst.writeFile("Base/TP_wkhtmltopdf", "#!/bin/sh\nfor a; do out=$a; done\necho $$ > " + inst.path("conv.pid") +
                                              "\nwhile [ ! -e " + inst.path("release") +
                                              " ]; do sleep 0.05; done\ncat '" + inst.path("page.pdf") +
                                              "' > \"$out\"\n");
    ::chmod(converter.c_str(), 0700);
    std::vector<std::string> args{RPT_HOST_PATH, "run", "--home", inst.home(), "--job", "9203", "--task", "92"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const pid_t host = ::fork();
    ASSERT_GE(host, 0);
    if (host == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const bool started = waitForFolder(
        inst.home(), [&] { return inst.exists("conv.pid") && !inst.readFile("conv.pid").empty(); },
        std::chrono::seconds(60), host);
    ::kill(host, SIGKILL);
    int status = 0;
    ASSERT_TRUE(waitForChild(host, status, std::chrono::seconds(10)));
    ASSERT_TRUE(started) << "the converter was not started";
    const pid_t pid = static_cast<pid_t>(std::atoi(inst.readFile("conv.pid").c_str()));
    ASSERT_GT(pid, 0);
    const bool gone = waitForExit(pid, std::chrono::seconds(5));
    EXPECT_TRUE(gone) << "the converter outlived its host";
    if (!gone) ::kill(-pid, SIGKILL);
    bool left = false;
    for (const auto& name : inst.list("Reports")) left = left || name.rfind(".pdfconv-", 0) == 0;
    ASSERT_TRUE(left) << "the killed host left no converter folder";

    bool html = false, header = false;
    for (const auto& name : inst.list("Reports")) {
        html = html || (name.find("_9203_") != std::string::npos && name.rfind(".html") == name.size() - 5);
        header = header || name.rfind("temp_", 0) == 0;
    }
    EXPECT_TRUE(html && header) << "the killed job left no HTML or header file";

    // The next job's clean-up removes it, and what the killed job was
    // working on: the HTML its converter read and its header file, which
    // no running host owns (whatever the retention of old reports).
    const ProgramResult r =
        runProgram({RPT_HOST_PATH, "run", "--home", inst.home(), "--job", "9204", "--task", "1"}, 120);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "Status: 0 (success)")) << r.out;
    for (const auto& name : inst.list("Reports")) {
        EXPECT_EQ(name.rfind(".pdfconv-", 0), std::string::npos) << name;
        EXPECT_EQ(name.find("_9203_"), std::string::npos) << name;
    }
}

// A converter's PDF that its check refuses for a bound: the job ends with 1
// and the pending cause of that bound, within the converter's time limit,
// and leaves nothing in the report folder (no converter folder, PDF, HTML
// or header file).  A stream that
// decodes past the check's budget (8 GB against 128 MB), and a
// cross-reference stream that decodes to 2 GB, which QPDF would hold whole.
// The budget is set, not derived from the time limit, and the limit is
// ample: a loaded or instrumented build decodes 128 MB in more than the 2 s
// whose derived budget that is, and would end on the time limit instead.
TEST(PdfCheckBounds, RefusedPdfEndsTheJobWithItsBoundsCause) {
    const std::string demo = sharedDemoInstallation("rpt-fulldisk-demo").path(kManagementDb);
    TempInstallation inst("rpt-pdf-bounds");
    installDatabaseCopy(inst, demo);
    pdfTaskWithoutDelivery(inst);
    const std::string stream = smallpdf::doubleDeflatedZeros(8ULL << 30);
    std::vector<std::string> objects = onePageObjects();
    objects.push_back("<< /Length " + std::to_string(stream.size()) + " /Filter [/FlateDecode /FlateDecode] >>\nstream\n" +
                      stream + "\nendstream");
    struct Case {
        const char* what;
        std::string bytes;
        const char* timeLimit;
        const char* logged;
        const char* cause;
    } cases[] = {
        {"a stream that decodes to 8 GB", smallPdf(objects, "<< /Size 8 /Root 2 0 R >>"), "60",
         "the PDF check's budget of 128 MB of decoded stream data (nPdfCheckMaxDecodedMB) was reached at object 7 0",
         "Pending causes:\n  0x2300054A The report's PDF was not delivered: its streams decode to more than the PDF "
         "check allows (nPdfCheckMaxDecodedMB; by default what the converter can write within its time limit).\n"},
        {"a cross-reference stream that decodes to 2 GB",
         smallPdfXrefStream(onePageObjects(), "/Root 2 0 R", "/Filter [/FlateDecode /FlateDecode]",
                            smallpdf::doubleDeflatedZeros(2ULL << 30)),
         "15", "the cross-reference stream at offset 443 decodes to more than the 4152 bytes its entries can take",
         "Pending causes:\n  0x2300054C The report's PDF was not delivered: a cross-reference stream of it decodes to "
         "more than its entries take.\n"},
    };
    const std::string converter = inst.path("Base/TP_wkhtmltopdf");
    ::unlink(converter.c_str());
    inst.writeFile("Base/TP_wkhtmltopdf",
                   "#!/bin/sh\nfor a; do out=$a; done\ncat '" + inst.path("bomb.pdf") + "' > \"$out\"\nexit 0\n");
    ::chmod(converter.c_str(), 0700);
    inst.setSetting("Reports", "nPdfCheckMaxDecodedMB", "128");
    int job = 9210;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inst.writeFile("bomb.pdf", c.bytes);
        inst.setSetting("Reports", "nPdfConverterTimeoutSeconds", c.timeLimit);
        ++job;
        const ProgramResult r = runProgram({RPT_HOST_PATH, "run", "--home", inst.home(), "--job", std::to_string(job),
                                            "--task", "92", "--timeout", "60"},
                                           120);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_TRUE(has(r.out, "Status: 1 ")) << r.out;
        EXPECT_TRUE(has(r.out, c.cause)) << r.out;
        const std::string log = inst.readLog("ReportServer_" + std::to_string(job) + ".log");
        EXPECT_TRUE(has(log, c.logged)) << log;
        EXPECT_EQ(inst.list("Reports"), std::vector<std::string>{}) << r.out << log;
    }
}

namespace {

// rpthost run for one job of the task, its report folder a file system of
// sizeKb: a tmpfs mounted in a mount namespace of the run's own where this
// process may mount (as root; a real file system keeps the room of a
// removed file while a descriptor holds it), else the small disk.
ProgramResult runHostOnFullFolder(const std::string& home, const std::string& folder, int sizeKb, long long job,
                                  long long task) {
    const std::vector<std::string> host{RPT_HOST_PATH, "run",  "--home", home, "--job", std::to_string(job),
                                        "--task",      std::to_string(task), "--timeout", "120"};
    if (::geteuid() != 0) {
        SmallDiskRun r = runHostOnSmallDisk(home, folder, sizeKb, job, task);
        ProgramResult p;
        p.exitCode = r.error.empty() ? r.exitCode : -1;
        p.out = r.out;
        p.err = r.error;
        return p;
    }
    std::vector<std::string> args{"/usr/bin/unshare", "--mount", "--propagation", "private", "sh", "-c",
                                  "mount -t tmpfs -o size=" + std::to_string(sizeKb) + "k tmpfs '" + folder +
                                      "' && exec \"$@\"",
                                  "sh"};
    args.insert(args.end(), host.begin(), host.end());
    return runProgram(args, 150);
}

}  // namespace

// A report that does not fit its full report folder still tells its
// recipients: the job ends with 18 and the failure notice reaches the mail
// server; the report's part that was removed gives its room to the notice
// (a mailed growth report, task 90, in 8 KB; the multi-file backup summary,
// task 94, in 32 KB and 60 KB).
TEST(FullDisk, FailureNoticeOfAReportThatDoesNotFitIsSent) {
    const std::string demo = sharedDemoInstallation("rpt-fulldisk-demo").path(kManagementDb);
    const struct {
        long long task;
        int sizeKb;
    } cases[] = {{90, 8}, {94, 32}, {94, 60}};
    long long job = 9470;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.task) + " in " + std::to_string(c.sizeKb) + " KB");
        TempInstallation inst("rpt-fulldisk-notice");
        installDatabaseCopy(inst, demo);
        // No upload: the notice is the whole delivery.
        execSqlite(inst.path(kManagementDb),
                   "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, ' uploadProtocol=\"1\"', '') WHERE taskId = " +
                       std::to_string(c.task) + ";");
        loopback::SmtpSink smtp;
        ASSERT_TRUE(smtp.start()) << smtp.lastError();
        loopback::useSmtpSink(inst, smtp);
        const ProgramResult r = runHostOnFullFolder(inst.home(), inst.reportsDir(), c.sizeKb, ++job, c.task);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_TRUE(has(r.out, "Status: 18 (the report file cannot be opened)")) << r.out;
        ASSERT_TRUE(smtp.waitForMessages(1, 10)) << r.out;
        EXPECT_NE(smtp.parse(0).subject.find("could not be generated"), std::string::npos) << smtp.parse(0).subject;
    }
}
