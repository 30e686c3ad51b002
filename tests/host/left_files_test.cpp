// What a job leaves in the report folder when its host dies, or when it
// cannot remove its files: the next job's clean-up removes what no running
// host owns (the job's own files, as it made them), keeps what a running
// host's job is making, and never follows a link planted among them.
// Hosts are held or killed at a known point of their work: as they are
// about to make a section file (tests/support/SmallDisk.h).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <ctime>
#include <fstream>
#include <sstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DemoInstallation.h"
#include "RunProgram.h"
#include "SmallDisk.h"
#include "SqliteExec.h"
#include "TempInstallation.h"

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The entries of the report folder whose names carry the job (the report,
// its header file and its sections all do: "_<job>_").
std::vector<std::string> entriesOfJob(const TempInstallation& inst, long long job) {
    std::vector<std::string> out;
    for (const auto& name : inst.list("Reports"))
        if (has(name, "_" + std::to_string(job) + "_")) out.push_back(name);
    return out;
}

// The comma-separated backup summary (task 77152: a report file, its header
// file, and the "Summary" and "Details" section files) as job `job`, its
// host told at each new entry of the report folder.
SmallDiskRun runSectionJob(const TempInstallation& inst, long long job,
                           const std::function<bool(const std::string&)>& onCreate) {
    SmallDisk disk{inst.reportsDir(), 1LL << 30};
    disk.onCreate = onCreate;
    return runProgramOnSmallDisk(disk, {RPT_HOST_PATH, "run", "--home", inst.home(), "--job", std::to_string(job),
                                        "--task", "77152", "--timeout", "120"});
}

bool isDetails(const std::string& path) { return has(path, "_Details"); }

ProgramResult runGrowthJob(const TempInstallation& inst, long long job) {
    return runProgram({RPT_HOST_PATH, "run", "--home", inst.home(), "--job", std::to_string(job), "--task", "1"}, 120);
}

std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// This machine as a host's journal names it: host name, boot and
// process-id namespace.
std::string thisMachine() {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    char ns[64] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
    return std::string(host) + " " + firstLine("/proc/sys/kernel/random/boot_id") + " " +
           std::string(ns, n > 0 ? static_cast<size_t>(n) : 0);
}

// The start time of this process (clock ticks after boot, field 22).
long long ownStartTime() {
    const std::string stat = firstLine("/proc/self/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;
    return std::stoll(field);
}

class LeftFiles : public ::testing::Test {
protected:
    void SetUp() override {
        installDatabaseCopy(inst, sharedDemoInstallation("rpt-left-files-demo").path(kManagementDb));
    }
    TempInstallation inst{"rpt-left-files"};
};

}  // namespace

// A host killed in the middle of its job (as it starts its second section
// file) leaves its report file, header file and first section; the next
// job removes them, and a link planted at one of their names stays with
// its target untouched.  The next job's own report is kept by the job
// after it.
TEST_F(LeftFiles, KilledHostsFilesGoWithTheNextJobButNotALinkAmongThem) {
    const SmallDiskRun killed = runSectionJob(inst, 9301, [](const std::string& p) { return !isDetails(p); });
    ASSERT_EQ(killed.error, "");
    EXPECT_EQ(killed.exitCode, -1) << "the host was not killed: " << killed.out;
    const std::vector<std::string> left = entriesOfJob(inst, 9301);
    bool header = false, report = false, section = false;
    for (const auto& name : left) {
        header = header || name.rfind("temp_", 0) == 0;
        section = section || has(name, "_Summary.csv");
        report = report || (name.rfind("temp_", 0) != 0 && !has(name, "_Summary"));
    }
    ASSERT_TRUE(header && report && section) << ::testing::PrintToString(left);

    // A link in place of the killed job's first section, to a file outside.
    std::string sectionName;
    for (const auto& name : left)
        if (has(name, "_Summary.csv")) sectionName = name;
    inst.writeFile("outside.csv", "NOT-THE-JOB'S");
    ASSERT_EQ(::unlink(inst.path("Reports/" + sectionName).c_str()), 0);
    ASSERT_EQ(::symlink(inst.path("outside.csv").c_str(), inst.path("Reports/" + sectionName).c_str()), 0);

    const ProgramResult next = runGrowthJob(inst, 9302);
    ASSERT_EQ(next.exitCode, 0) << next.out << next.err;
    EXPECT_TRUE(has(next.out, "Status: 0 (success)")) << next.out;
    EXPECT_EQ(entriesOfJob(inst, 9301), std::vector<std::string>{sectionName});
    struct stat st {};
    EXPECT_TRUE(::lstat(inst.path("Reports/" + sectionName).c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    EXPECT_EQ(inst.readFile("outside.csv"), "NOT-THE-JOB'S");
    const std::vector<std::string> kept = entriesOfJob(inst, 9302);
    ASSERT_EQ(kept.size(), 1u) << ::testing::PrintToString(kept);

    // A finished job's report is no job's leftover.
    const ProgramResult after = runGrowthJob(inst, 9303);
    ASSERT_EQ(after.exitCode, 0) << after.out << after.err;
    EXPECT_EQ(entriesOfJob(inst, 9302), kept);
    // Nothing of the hosts before it is kept: their notes went with their
    // files, and only the last host's journal is left.
    EXPECT_EQ(inst.list("Base/JobFiles").size(), 1u) << ::testing::PrintToString(inst.list("Base/JobFiles"));
}

// A host that still runs its job (held as it starts its second section
// file) keeps its files through another host's job; once let go it
// finishes its report with them.
TEST_F(LeftFiles, RunningHostsFilesStayThroughAnotherJob) {
    std::mutex lock;
    std::condition_variable changed;
    bool held = false, released = false;
    SmallDiskRun running;
    std::thread host([&] {
        running = runSectionJob(inst, 9311, [&](const std::string& p) {
            if (!isDetails(p)) return true;
            std::unique_lock<std::mutex> g(lock);
            held = true;
            changed.notify_all();
            changed.wait(g, [&] { return released; });
            return true;
        });
    });
    auto release = [&] {
        std::lock_guard<std::mutex> g(lock);
        released = true;
        changed.notify_all();
    };
    {
        std::unique_lock<std::mutex> g(lock);
        changed.wait_for(g, std::chrono::seconds(120), [&] { return held; });
    }
    if (!held) {
        release();
        host.join();
        FAIL() << "the host did not reach its second section: " << running.error << running.out;
    }
    const std::vector<std::string> before = entriesOfJob(inst, 9311);
    const ProgramResult other = runGrowthJob(inst, 9312);
    const std::vector<std::string> during = entriesOfJob(inst, 9311);
    release();
    host.join();
    ASSERT_EQ(other.exitCode, 0) << other.out << other.err;
    EXPECT_TRUE(has(other.out, "Status: 0 (success)")) << other.out;
    EXPECT_EQ(before.size(), 3u) << ::testing::PrintToString(before);
    EXPECT_EQ(during, before);
    ASSERT_EQ(running.error, "");
    EXPECT_EQ(running.exitCode, 0) << running.out;
    EXPECT_TRUE(has(running.out, "Status: 0 (success)")) << running.out;
    EXPECT_TRUE(has(running.out, "_Details.csv\n")) << running.out;
}

// A job whose report folder became read-only while it ran (here its PDF
// converter takes the folder's write right and fails) cannot remove its
// HTML and header file; the next job, once the folder can be written
// again, removes them.  The hosts run without the capabilities that let
// root write a read-only folder.
TEST_F(LeftFiles, FilesAJobCouldNotRemoveGoOnceTheFolderCanBeWritten) {
    execSqlite(inst.path(kManagementDb),
               "UPDATE TM_Task SET xmlOptions = '<TMMsg_JobOption><reportJobOption><reportOption>"
               "<commonOpt reportType=\"7713\" userId=\"1\"><outputOptions format=\"6\"/>"
               "<locale localeId=\"0\"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>' "
               "WHERE taskId = 92;");
    const std::string converter = inst.path("Base/TP_wkhtmltopdf");
    ::unlink(converter.c_str());
    inst.writeFile("Base/TP_wkhtmltopdf", "#!/bin/sh\nchmod 0555 '" + inst.reportsDir() + "'\nexit 1\n");
    ::chmod(converter.c_str(), 0700);
    auto withoutCapabilities = [&](long long job, long long task) {
        return runProgram({"/usr/bin/setpriv", "--bounding-set=-all", "--inh-caps=-all", RPT_HOST_PATH, "run",
                           "--home", inst.home(), "--job", std::to_string(job), "--task", std::to_string(task)},
                          120);
    };
    const ProgramResult failed = withoutCapabilities(9321, 92);
    ASSERT_EQ(failed.exitCode, 0) << failed.out << failed.err;
    EXPECT_FALSE(has(failed.out, "Status: 0 (success)")) << failed.out;
    const std::vector<std::string> left = entriesOfJob(inst, 9321);
    bool header = false, html = false;
    for (const auto& name : left) {
        header = header || name.rfind("temp_", 0) == 0;
        html = html || (name.rfind("temp_", 0) != 0 && name.size() > 5 && name.compare(name.size() - 5, 5, ".html") == 0);
    }
    ASSERT_TRUE(header && html) << ::testing::PrintToString(left) << failed.out;

    ASSERT_EQ(::chmod(inst.reportsDir().c_str(), 0755), 0);
    const ProgramResult writable = withoutCapabilities(9322, 1);
    ASSERT_EQ(writable.exitCode, 0) << writable.out << writable.err;
    EXPECT_TRUE(has(writable.out, "Status: 0 (success)")) << writable.out;
    EXPECT_EQ(entriesOfJob(inst, 9321), std::vector<std::string>{});
    EXPECT_EQ(entriesOfJob(inst, 9322).size(), 1u);
}

// A file noted by a host process is removed by the next job only when that
// process is seen to have ended: one of this machine whose process id now
// names another process (or none); a running process's file stays, and so
// does one of another machine's process, which is not judged from here.
TEST_F(LeftFiles, ANotedFileGoesOnlyWhenItsProcessIsSeenToHaveEnded) {
    const struct {
        const char* name;
        std::string machine;
        long long started;
        bool removed;
    } cases[] = {
        {"ended", thisMachine(), ownStartTime() + 1, true},
        {"running", thisMachine(), ownStartTime(), false},
        {"elsewhere", "elsewhere" + thisMachine().substr(thisMachine().find(' ')), ownStartTime() + 1, false},
    };
    for (const auto& c : cases) {
        const std::string file = std::string("Reports/noted_") + c.name + ".html";
        inst.writeFile(file, "made by a job");
        struct stat st {};
        ASSERT_EQ(::stat(inst.path(file).c_str(), &st), 0);
        const std::string path = inst.path(file);
        inst.writeFile(std::string("Base/JobFiles/") + c.name,
                       "job files\t" + c.machine + "\t" + std::to_string(::getpid()) + "\t" +
                           std::to_string(c.started) + "\n+ 9331 " + std::to_string(st.st_dev) + " " +
                           std::to_string(st.st_ino) + " " + std::to_string(path.size()) + " " + path + "\n");
    }
    const ProgramResult next = runGrowthJob(inst, 9332);
    ASSERT_EQ(next.exitCode, 0) << next.out << next.err;
    for (const auto& c : cases)
        EXPECT_EQ(inst.exists(std::string("Reports/noted_") + c.name + ".html"), !c.removed) << c.name;
}

// What the clean-up cannot finish (an entry of the journal folder that is
// no journal, another machine's journal, a journal that names a file
// outside the report folder) is said once and set aside: the next job
// neither reads it nor says it again, and the files it names stay.
TEST_F(LeftFiles, JournalsTheCleanUpCannotFinishAreSaidOnceAndSetAside) {
    inst.writeFile("Base/JobFiles/.keep", "");  // the folder
    ::unlink(inst.path("Base/JobFiles/.keep").c_str());
    inst.writeFile("elsewhere.html", "outside the report folder");
    struct stat st {};
    ASSERT_EQ(::stat(inst.path("elsewhere.html").c_str(), &st), 0);
    const std::string outside = inst.path("elsewhere.html");
    const std::string noted = "+ 9341 " + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " +
                              std::to_string(outside.size()) + " " + outside + "\n";
    inst.writeFile("Base/JobFiles/other-machine",
                   "job files\tmachine-b 1 2\t" + std::to_string(::getpid()) + "\t1\n" + noted);
    inst.writeFile("Base/JobFiles/ended-outside",
                   "job files\t" + thisMachine() + "\t" + std::to_string(::getpid()) + "\t" +
                       std::to_string(ownStartTime() + 1) + "\n" + noted);
    inst.writeFile("Base/JobFiles/not-a-journal", "some text\n");
    const struct timespec old[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 2 * 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, inst.path("Base/JobFiles/not-a-journal").c_str(), old, 0), 0);
    ASSERT_EQ(::symlink(inst.path("elsewhere.html").c_str(), inst.path("Base/JobFiles/a-link").c_str()), 0);
    ASSERT_EQ(::mkfifo(inst.path("Base/JobFiles/a-fifo").c_str(), 0600), 0);

    const ProgramResult first = runGrowthJob(inst, 9342);
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    EXPECT_TRUE(has(first.out, "Status: 0 (success)")) << first.out;
    const std::string folder = inst.path("Base/JobFiles");
    const struct {
        const char* name;
        std::string why;
    } cases[] = {
        {"a-link", "it is a symbolic link"},
        {"a-fifo", "it is a FIFO"},
        {"not-a-journal", "its first line is not a journal's"},
        {"other-machine", "it is the journal of a process of another machine [machine-b 1 2]"},
        {"ended-outside", "it names [" + outside + "], which is not in the report folder [" + inst.reportsDir() + "]"},
    };
    // The clean-up runs in the job: its lines are in the job's log.
    const std::string log = inst.readLog("ReportServer_9342.log");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(::lstat((folder + "/" + c.name).c_str(), &st), -1);
        EXPECT_EQ(::lstat((folder + "/SetAside/" + c.name).c_str(), &st), 0);
        const std::string line = std::string("The journal [") + c.name + "] of job files in [" + folder +
                                 "] cannot be finished here: " + c.why + ". It is set aside as [SetAside/" + c.name +
                                 "]; the files it names are left to the report folder's retention.";
        size_t count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
        EXPECT_EQ(count, 1u) << log;
    }
    EXPECT_EQ(inst.readFile("elsewhere.html"), "outside the report folder");

    const ProgramResult second = runGrowthJob(inst, 9343);
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    const std::string later = inst.readLog("ReportServer_9343.log");
    EXPECT_FALSE(has(later, "cannot be finished here")) << later;
    EXPECT_EQ(inst.list("Base/JobFiles").size(), 2u) << ::testing::PrintToString(inst.list("Base/JobFiles"));
}

// A job that cannot make the journal of its report files makes no report:
// it ends with 18 (the report file could not be made) and says why.
TEST_F(LeftFiles, JobThatCannotMakeItsJournalEndsWith18) {
    inst.writeFile("Base/JobFiles", "a file where the journal folder would be");
    const ProgramResult r = runGrowthJob(inst, 9351);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.out, "Status: 18 (the report file cannot be opened)")) << r.out;
    EXPECT_TRUE(entriesOfJob(inst, 9351).empty()) << ::testing::PrintToString(inst.list("Reports"));
    EXPECT_TRUE(has(inst.readLog("ReportServer_9351.log"),
                    "Cannot make the journal of this process's report files [" + inst.path("Base/JobFiles") +
                        ": Not a directory]; the job makes no report."))
        << inst.readLog("ReportServer_9351.log");
}
