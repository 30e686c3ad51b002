// Report folder housekeeping: removal of old reports by age under the
// machine-wide lock, name clashes of generated names, the local-report focus
// failure, and the report-type table.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "DBtable.h"
#include "EvAdmTask.h"
#include "EvReportMgr.h"
#include "ManagerFixture.h"
#include "RunProgram.h"
#include "TempInstallation.h"
#include "Utf8Check.h"
#include "YVPlatformInfo.h"
#include "YvLocks.h"

namespace {

// Makes the report object of a manager and its report folder (dir: 1,024
// bytes), for naming files.
void namingManager(EvReportMgr& manager, char* dir) {
    manager.createReportObject();
    ASSERT_EQ(manager.getStatus(), 0);
    char web[1024] = {0};
    ASSERT_EQ(manager.createReportDirectory(dir, web), 0);
}

// Sets the modification time of a path (a link itself, not its target).
void age(const std::string& path, long seconds) {
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

const long kDay = 86400;

// The middle of this thread's generated names for job `job`:
// "_<thread>_<job>_<process>_" (the seconds follow).
std::string generatedNameMiddle(unsigned long long job) {
    return "_" + std::to_string(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pthread_self()))) + "_" +
           std::to_string(job) + "_" + std::to_string(getpid()) + "_";
}

}  // namespace

// With the default retention of 2 days: old plain entries and old
// "remoteClientFiles*" folders go; fresh entries, other folders and what
// links point at stay.
TEST_F(ManagerTest, OldReportsAreRemovedByAgeAndFreshOnesKept) {
    TempInstallation& i = *inst;
    i.writeFile("Reports/old.html", "old");
    i.writeFile("Reports/fresh.html", "fresh");
    i.writeFile("Reports/nodot", "old, no extension");
    i.writeFile("Reports/remoteClientFiles_12/a.txt", "fetched");
    i.writeFile("Reports/Archive/kept.html", "in another folder");
    i.writeFile("outside/target.html", "outside the report folder");
    ASSERT_EQ(::symlink(i.path("outside/target.html").c_str(), i.path("Reports/link.html").c_str()), 0);
    ASSERT_EQ(::symlink(i.path("outside").c_str(), i.path("Reports/remoteClientFiles_link").c_str()), 0);
    age(i.path("Reports/old.html"), 3 * kDay);
    age(i.path("Reports/nodot"), 2 * kDay + 60);
    age(i.path("Reports/fresh.html"), 2 * kDay - 60);
    age(i.path("Reports/remoteClientFiles_12/a.txt"), 3 * kDay);
    age(i.path("Reports/remoteClientFiles_12"), 3 * kDay);
    age(i.path("Reports/Archive/kept.html"), 3 * kDay);
    age(i.path("Reports/Archive"), 3 * kDay);
    age(i.path("outside/target.html"), 3 * kDay);
    age(i.path("outside"), 3 * kDay);
    age(i.path("Reports/link.html"), 3 * kDay);
    age(i.path("Reports/remoteClientFiles_link"), 3 * kDay);

    EXPECT_EQ(runJob(101, 7713, 1), 0);

    EXPECT_FALSE(i.exists("Reports/old.html"));
    EXPECT_FALSE(i.exists("Reports/nodot"));
    EXPECT_TRUE(i.exists("Reports/fresh.html"));
    EXPECT_FALSE(i.exists("Reports/remoteClientFiles_12"));
    EXPECT_TRUE(i.exists("Reports/Archive/kept.html"));
    // Links are removed as entries; what they point at stays.
    struct stat st {};
    EXPECT_NE(::lstat(i.path("Reports/link.html").c_str(), &st), 0);
    EXPECT_TRUE(i.exists("outside/target.html"));
    EXPECT_EQ(i.readFile("outside/target.html"), "outside the report folder");
    // The job's own report is fresh.
    EXPECT_TRUE(i.exists("Reports/" + reportControl().last().reportFile.substr(i.reportsDir().size() + 1)));
}

// The retention setting: a file older than 1 day goes with 1, 0 means 2.
TEST_F(ManagerTest, RetentionComesFromTheSettingAndZeroMeansTwoDays) {
    inst->writeFile("Reports/a.html", "a");
    age(inst->path("Reports/a.html"), kDay + 60);
    inst->setSetting("Reports", "nRetainOldReportsDays", "0");
    EXPECT_EQ(runJob(101, 7713, 1), 0);
    EXPECT_TRUE(inst->exists("Reports/a.html"));
    inst->setSetting("Reports", "nRetainOldReportsDays", "1");
    exec("INSERT INTO TM_JobTask (jobId, taskId) VALUES (130, 1);");
    EXPECT_EQ(runJob(130, 7713, 1), 0);
    EXPECT_FALSE(inst->exists("Reports/a.html"));
}

// A retention is read in its range, 0 to 2,147,483,647 days: a longer one
// is cut to that and keeps every report, never wrapping into a short or a
// negative one that removes the folder's entries, a report made seconds ago
// included; a negative one or one that is no number is refused for the
// default.  Each case in an installation of its own (a folder cleaned with
// a retention is not cleaned with it again within the minute).
struct RetentionCase {
    const char* setting;
    bool oldKept;        // a report of three days ago
    const char* logged;  // "" where the value is taken as written
};

void PrintTo(const RetentionCase& c, std::ostream* os) { *os << "nRetainOldReportsDays=" << c.setting; }

class RetentionRangeTest : public ManagerTest, public ::testing::WithParamInterface<RetentionCase> {};

TEST_P(RetentionRangeTest, ReadInItsRangeAndNeverWrapped) {
    const RetentionCase& c = GetParam();
    inst->writeFile("Reports/old.html", "three days old");
    inst->writeFile("Reports/recent.html", "made seconds ago");
    age(inst->path("Reports/old.html"), 3 * kDay);
    age(inst->path("Reports/recent.html"), 3);
    inst->setSetting("Reports", "nRetainOldReportsDays", c.setting);
    EXPECT_EQ(runJob(101, 7713, 1), 0);
    EXPECT_TRUE(inst->exists("Reports/recent.html"));
    EXPECT_EQ(inst->exists("Reports/old.html"), c.oldKept);
    if (*c.logged) {
        EXPECT_EQ(logs->count(c.logged), 1u) << logs->all();
    } else {
        EXPECT_FALSE(logs->contains("nRetainOldReportsDays")) << logs->all();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Manager, RetentionRangeTest,
    ::testing::Values(
        RetentionCase{"2147483647", true, ""},
        RetentionCase{"2147483648", true,
                      "[Reports] nRetainOldReportsDays [2147483648] is above its range, 0 to 2147483647: 2147483647 "
                      "is used."},
        RetentionCase{"4294967296", true,
                      "[Reports] nRetainOldReportsDays [4294967296] is above its range, 0 to 2147483647: 2147483647 "
                      "is used."},
        RetentionCase{"99999999999999999999", true,
                      "[Reports] nRetainOldReportsDays [99999999999999999999] is above its range, 0 to 2147483647: "
                      "2147483647 is used."},
        RetentionCase{"-1", false,
                      "[Reports] nRetainOldReportsDays [-1] is not a whole number from 0 to 2147483647: 2 is used."},
        RetentionCase{"3 days", false,
                      "[Reports] nRetainOldReportsDays [3 days] is not a whole number from 0 to 2147483647: 2 is "
                      "used."}));

// A folder cleaned with the same retention less than a minute ago is not
// listed again by the jobs that follow; another retention lists it again.
TEST_F(ManagerTest, FolderCleanedWithinTheMinuteIsNotListedAgain) {
    // Each retention (default 2 days, then 1) is run twice.
    struct Step {
        unsigned long long job;
        const char* retention;
        bool lateFileKept;
    } steps[] = {{130, "2", true}, {131, "1", false}};
    EXPECT_EQ(runJob(101, 7713, 1), 0);
    inst->writeFile("Reports/late.html", "aged after the first clean-up");
    age(inst->path("Reports/late.html"), 3 * kDay);
    for (const Step& step : steps) {
        inst->setSetting("Reports", "nRetainOldReportsDays", step.retention);
        exec("INSERT INTO TM_JobTask (jobId, taskId) VALUES (" + std::to_string(step.job) + ", 1);");
        EXPECT_EQ(runJob(step.job, 7713, 1), 0);
        EXPECT_EQ(inst->exists("Reports/late.html"), step.lateFileKept) << step.retention;
    }
}

// While another holder has "REPORT_CLEANUP", a job waits before its
// clean-up and removes nothing; once the lock is free it goes on.
TEST_F(ManagerTest, CleanUpWaitsForTheMachineWideLock) {
    inst->writeFile("Reports/old.html", "old");
    age(inst->path("Reports/old.html"), 3 * kDay);
    MDLock holder("REPORT_CLEANUP");
    ASSERT_TRUE(holder.set());
    harness->submit(101, "-t 7713 -a 1 -j 101");
    ASSERT_TRUE(logs->waitFor("Waiting for the clean-up lock [REPORT_CLEANUP]", 60000));
    // The job cannot pass the lock: nothing is removed, nothing generated.
    EXPECT_TRUE(inst->exists("Reports/old.html"));
    EXPECT_TRUE(harness->jobManager().completions().empty());
    holder.unset();
    int status = -1;
    ASSERT_TRUE(harness->jobManager().waitForCompletion(101, 60000, &status));
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(inst->exists("Reports/old.html"));
}

// Two host processes clean the same report folder at once: the lock lets
// one of them remove each old file, so neither reports a file it could not
// remove, and fresh files stay.
TEST_F(ManagerTest, TwoProcessesContendForTheCleanUpLock) {
    for (int n = 0; n < 300; ++n) {
        std::string name = "Reports/old" + std::to_string(n) + ".html";
        inst->writeFile(name, "old");
        age(inst->path(name), 3 * kDay);
    }
    inst->writeFile("Reports/fresh.html", "fresh");
    harness.reset();  // the processes run the jobs
    ProgramResult results[2];
    std::thread runners[2];
    for (int k = 0; k < 2; ++k)
        runners[k] = std::thread([&, k] {
            results[k] = runProgram({RPT_HOST_PATH, "run", "--home", inst->home(), "--task", "1", "--job",
                                     std::to_string(201 + k), "--library", RPT_LIBRARY_PATH},
                                    120);
        });
    for (auto& t : runners) t.join();
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(results[k].exitCode, 0) << results[k].err;
        EXPECT_NE(results[k].out.find("Status: "), std::string::npos) << results[k].out;
        std::string log = inst->readLog("ReportServer_" + std::to_string(201 + k) + ".log");
        EXPECT_EQ(log.find("Cannot Cleanup"), std::string::npos) << log;
    }
    for (int n = 0; n < 300; ++n) EXPECT_FALSE(inst->exists("Reports/old" + std::to_string(n) + ".html")) << n;
    EXPECT_TRUE(inst->exists("Reports/fresh.html"));
}

// A job notes each file it makes in the report folder while its own
// transaction is open, as a body that reads into a work table, writes its
// files and then writes the management database: the notes commit nothing
// there, so the transaction that read before them still writes and
// commits after them.
TEST_F(ManagerTest, NotesOfAJobsFilesLeaveItsOpenTransactionWhole) {
    const unsigned long long job = 140;
    DBtran tran(true);
    const int read = tran.execSql("CREATE TEMP TABLE seenTasks AS SELECT taskId FROM TM_Task");
    ASSERT_EQ(read, 0) << tran.getErrorStr(read);
    for (const char* name : {"Reports/noted.html", "Reports/temp_noted.html", "Reports/noted_Details.csv"}) {
        inst->writeFile(name, "made by the job");
        struct stat st {};
        ASSERT_EQ(::stat(inst->path(name).c_str(), &st), 0);
        EvReportMgr::noteReportFolderFile(job, inst->path(name), st.st_dev, st.st_ino);
    }
    const int wrote = tran.execSql("UPDATE TM_Task SET taskName = taskName WHERE taskId = 1");
    EXPECT_EQ(wrote, 0) << tran.getErrorStr(wrote);
    EXPECT_EQ(tran.commitTran(), 0);
    EvReportMgr::settleReportFolderFiles(job);
}

// What a job noted while its process's journal could not be made goes
// into the journal once it can be made (the next job's set-up tries
// again), so that a clean-up after the process dies still finds it.
TEST(RunJournal, NotesMadeWhileTheJournalCouldNotBeMadeGoIntoItOnceItCan) {
    TempInstallation own("rpt-journal");
    own.writeFile("Base/JobFiles", "a file where the journal folder would be");
    std::string why;
    EXPECT_EQ(EvAdmTask::openRunJournal(&why), ENOTDIR);
    EXPECT_EQ(why, own.path("Base/JobFiles") + ": Not a directory");
    const std::string noted = own.path("Reports/noted.html");
    EvAdmTask::noteRunFile(150, noted, 1, 2);
    ASSERT_EQ(::unlink(own.path("Base/JobFiles").c_str()), 0);
    EXPECT_EQ(EvAdmTask::openRunJournal(&why), 0) << why;
    const auto journals = own.list("Base/JobFiles");
    ASSERT_EQ(journals.size(), 1u) << ::testing::PrintToString(journals);
    const std::string text = own.readFile("Base/JobFiles/" + journals[0]);
    EXPECT_NE(text.find("\n+ 150 1 2 " + std::to_string(noted.size()) + " " + noted + "\n"), std::string::npos)
        << text;
    EvAdmTask::settleRunFiles(150, {});
}

// A generated name that exists already is a clash: the manager takes the
// same time with a number after it ("_<seconds>-2"), never a later second,
// and the report keeps the real time.
TEST_F(ManagerTest, GeneratedNameClashTakesANumberNotALaterTime) {
    EvReportMgr manager(7713, 140);
    char dir[1024] = {0}, name[1024] = {0};
    ASSERT_NO_FATAL_FAILURE(namingManager(manager, dir));
    // The form of this thread's names: <base>_<thread>_140_<process>_<seconds>.html
    const std::string middle = "_" +
                               std::to_string(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pthread_self()))) +
                               "_140_" + std::to_string(getpid()) + "_";
    ASSERT_EQ(manager.RpGenerateFileName(dir, name, nullptr), 0);
    std::string first = name;
    size_t at = first.find(middle);
    ASSERT_NE(at, std::string::npos) << first;
    const std::string base = first.substr(0, at);
    ASSERT_EQ(::unlink((std::string(dir) + "/" + first).c_str()), 0);
    // Within one second (tried again when the clock moves on meanwhile):
    // the plain name and "-2" are taken, so the name is "-3".
    for (int tries = 0;; ++tries) {
        ASSERT_LT(tries, 20);
        // A try that was tried again has logged its clash already.
        const size_t clashes = logs->count("already exists.");
        const long long now = std::time(nullptr);
        const std::vector<std::string> taken = {base + middle + std::to_string(now) + ".html",
                                                base + middle + std::to_string(now) + "-2.html"};
        for (const auto& t : taken) inst->writeFile("Reports/" + t, "taken");
        ASSERT_EQ(manager.RpGenerateFileName(dir, name, nullptr), 0);
        if (std::time(nullptr) != now) continue;
        EXPECT_EQ(std::string(name), base + middle + std::to_string(now) + "-3.html");
        EXPECT_EQ(static_cast<long long>(manager.report()->getReportTime()), now);
        EXPECT_EQ(manager.report()->getReportNameTime(), std::to_string(now) + "-3");
        EXPECT_EQ(logs->count("already exists."), clashes + 1);
        // The new name is this report's own, empty file; the taken ones are intact.
        EXPECT_EQ(inst->readFile("Reports/" + std::string(name)), "");
        for (const auto& t : taken) EXPECT_EQ(inst->readFile("Reports/" + t), "taken");
        break;
    }
}

// More reports of one job in one second than a handful (one per permission
// group, all with the same title): each takes the next number of the same
// second, in order, and each carries the real time.
TEST_F(ManagerTest, EveryReportOfOneJobWithinASecondGetsANameOfItsOwn) {
    EvReportMgr manager(7713, 144);
    char dir[1024] = {0};
    ASSERT_NO_FATAL_FAILURE(namingManager(manager, dir));
    const std::string middle = generatedNameMiddle(144);
    for (int tries = 0;; ++tries) {
        ASSERT_LT(tries, 20);
        const long long before = std::time(nullptr);
        std::vector<int> results;
        std::vector<std::string> names;
        std::vector<long long> times;
        for (int n = 0; n < 12; ++n) {
            char name[1024] = {0};
            results.push_back(manager.RpGenerateFileName(dir, name, nullptr));
            names.push_back(name);
            times.push_back(static_cast<long long>(manager.report()->getReportTime()));
        }
        if (std::time(nullptr) != before) {
            // The second turned: the names taken in this try would number
            // the next try's second from past them.
            for (const auto& name : names)
                if (!name.empty()) ::unlink((std::string(dir) + "/" + name).c_str());
            continue;
        }
        const size_t at = names[0].find(middle);
        ASSERT_NE(at, std::string::npos) << names[0];
        const std::string stem = names[0].substr(0, at) + middle + std::to_string(before);
        for (size_t n = 0; n < names.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(results[n], 0);
            EXPECT_EQ(names[n], stem + (n == 0 ? "" : "-" + std::to_string(n + 1)) + ".html");
            EXPECT_EQ(times[n], before);
        }
        EXPECT_FALSE(logs->contains("- File already exists."));
        break;
    }
}

// The numbers of a second end only at the last one: with every name of the
// second but the last taken, the report gets the last; with that taken too,
// no name is found ("File already exists.", 1) and nothing is overwritten.
TEST_F(ManagerTest, GeneratedNamesRunOutOnlyPastTheLastNumberOfTheSecond) {
    EvReportMgr manager(7713, 145);
    char dir[1024] = {0}, name[1024] = {0};
    ASSERT_NO_FATAL_FAILURE(namingManager(manager, dir));
    const std::string middle = generatedNameMiddle(145);
    ASSERT_EQ(manager.RpGenerateFileName(dir, name, nullptr), 0);
    const std::string first = name;
    const size_t at = first.find(middle);
    ASSERT_NE(at, std::string::npos) << first;
    ASSERT_EQ(::unlink((std::string(dir) + "/" + first).c_str()), 0);
    const std::string stem = first.substr(0, at) + middle;
    const int last = EvReportMgr::kGeneratedNamesPerSecond;
    auto nameOf = [&](long long seconds, int number) {
        return stem + std::to_string(seconds) + (number == 1 ? "" : "-" + std::to_string(number)) + ".html";
    };
    // A taken name is a link to a file (quicker to make than thousands of
    // files of their own); each try links a file of its own, as a file
    // takes no more than 65,000 links on some file systems.
    std::string taken;
    auto take = [&](const std::string& file) {
        return ::link(taken.c_str(), (std::string(dir) + "/" + file).c_str()) == 0 || errno == EEXIST;
    };
    // The names of two seconds still to come are taken, so that the clock
    // may move on once in between (tried again when it moves further); the
    // names are made once the first of them has begun, so however long the
    // taking lasts it does not count against those two seconds (a try whose
    // taking outlasted its lead is tried again with a longer one).
    long long lead = 1;
    for (int tries = 0;; ++tries) {
        ASSERT_LT(tries, 10);
        const std::string file = "taken" + std::to_string(tries) + ".html";
        inst->writeFile(file, "taken");
        taken = inst->path(file);
        // A try that ran out after its second turned has already logged.
        const size_t clashes = logs->count("- File already exists.");
        const long long now = std::time(nullptr) + lead;
        for (long long s = now; s <= now + 1; ++s)
            for (int number = 1; number < last; ++number) ASSERT_TRUE(take(nameOf(s, number))) << std::strerror(errno);
        if (std::time(nullptr) > now) {
            lead *= 2;
            continue;
        }
        while (std::time(nullptr) < now) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(manager.RpGenerateFileName(dir, name, nullptr), 0);
        const long long got = static_cast<long long>(manager.report()->getReportTime());
        // A name made in a second past the two taken would stand among the
        // names the next try takes as its own: it goes before the next try.
        auto again = [&]() { ::unlink((std::string(dir) + "/" + name).c_str()); };
        if (got > now + 1) {
            again();
            continue;
        }
        EXPECT_EQ(std::string(name), nameOf(got, last));
        EXPECT_EQ(manager.report()->getReportNameTime(), std::to_string(got) + "-" + std::to_string(last));
        EXPECT_EQ(logs->count("- File already exists."), clashes);
        for (long long s = now; s <= now + 1; ++s) ASSERT_TRUE(take(nameOf(s, last))) << std::strerror(errno);
        const int rc = manager.RpGenerateFileName(dir, name, nullptr);
        if (std::time(nullptr) > now + 1) {
            if (rc == 0) again();
            continue;
        }
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(logs->count("- File already exists."), clashes + 1);
        for (long long s = now; s <= now + 1; ++s)
            for (int number : {1, 2, last - 1})
                EXPECT_EQ(inst->readFile("Reports/" + nameOf(s, number)), "taken") << s << " " << number;
        break;
    }
}

// The reports of one job that follow each other within a second (one per
// client owner, each with its own name) all carry the real time: none is
// dated a second or two ahead, and no name moves on without a clash.
TEST_F(ManagerTest, ReportsOfOneJobWithinASecondKeepTheRealTime) {
    EvReportMgr manager(7713, 142);
    char dir[1024] = {0};
    ASSERT_NO_FATAL_FAILURE(namingManager(manager, dir));
    for (int tries = 0;; ++tries) {
        ASSERT_LT(tries, 20);
        const long long before = std::time(nullptr);
        std::vector<std::string> names;
        std::vector<long long> times;
        for (const char* owner : {"mlee", "jsmith", "atorres"}) {
            char name[1024] = {0};
            ASSERT_EQ(manager.RpGenerateFileName(dir, name, owner), 0);
            names.push_back(name);
            times.push_back(static_cast<long long>(manager.report()->getReportTime()));
        }
        if (std::time(nullptr) != before) {
            // The second turned: a name this try took in the next second
            // would be a clash to the next try, which expects no number.
            for (const auto& name : names) ::unlink((std::string(dir) + "/" + name).c_str());
            continue;
        }
        const std::string seconds = "_" + std::to_string(before) + ".html";
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(times[i], before);
            EXPECT_EQ(names[i].compare(names[i].size() - seconds.size(), seconds.size(), seconds), 0);
        }
        break;
    }
}

// Two multi-file reports of one job in one second share their section
// names (title, job, process, time): the second report's names take a
// number when a section file of the first exists, so no section is
// overwritten; its report time is still the real one.
TEST_F(ManagerTest, SectionFilesOfAnEarlierReportAreAClash) {
    // A backup job summary in text: multi-file.
    const std::string xml = options(7715, "", "format=\"2\" delimiter=\",\"");
    for (int tries = 0;; ++tries) {
        ASSERT_LT(tries, 20);
        const long long before = std::time(nullptr);
        EvReportMgr first(7715, 143);
        ASSERT_NO_FATAL_FAILURE(setUpReportOptions(first, xml));
        ASSERT_EQ(first.fileAndWebSetup("first", nullptr), 0);
        std::string details;
        first.report()->getFileNameWithSuffix(details, "Details");
        const std::string detailsName = details.substr(details.rfind('/') + 1);
        inst->writeFile("Reports/" + detailsName, "a,b\n");
        // The next report of the job, for another owner.
        EvReportMgr second(7715, 143);
        ASSERT_NO_FATAL_FAILURE(setUpReportOptions(second, xml));
        char dir[1024] = {0}, web[1024] = {0}, name[1024] = {0};
        ASSERT_EQ(second.createReportDirectory(dir, web), 0);
        ASSERT_EQ(second.RpGenerateFileName(dir, name, "second"), 0);
        if (std::time(nullptr) != before) {
            // The second turned: the names this try took would number the
            // next try's second from past them.
            for (const std::string& path : {std::string(first.report()->getReportFullFileName()),
                                            std::string(first.report()->getReportHeaderFile()), details,
                                            std::string(dir) + "/" + name})
                if (!path.empty() && path.back() != '/') ::unlink(path.c_str());
            continue;
        }
        EXPECT_EQ(first.report()->getReportNameTime(), std::to_string(before));
        EXPECT_EQ(second.report()->getReportNameTime(), std::to_string(before) + "-2");
        EXPECT_EQ(static_cast<long long>(second.report()->getReportTime()), before);
        std::string again;
        second.report()->getFileNameWithSuffix(again, "Details");
        EXPECT_NE(again, details);
        EXPECT_EQ(inst->readFile("Reports/" + detailsName), "a,b\n");
        break;
    }
}

// In local-report mode a failed installation focus ends the set-up with 28
// and allocates nothing.
TEST_F(ManagerTest, LocalReportFocusFailureEndsWith28) {
    EvReportMgr manager(7713, 141);
    manager.createReportObject();
    ASSERT_EQ(manager.getStatus(), 0);
    const std::string home = inst->home();
    YVPI_Focus::setInstanceHome("");
    int rc = manager.fileAndWebSetup(nullptr, nullptr);
    YVPI_Focus::setInstanceHome(home);
    EXPECT_EQ(rc, 28);
    EXPECT_EQ(manager.reportPath(), nullptr);
    EXPECT_EQ(manager.reportURL(), nullptr);
}

// The report-type table: 78 types, 28 classes; the examples of each kind.
TEST(ReportTypeTable, TypesAndClasses) {
    EXPECT_EQ(EvRptReportTypeCount(), 78u);
    std::set<std::string> classes;
    for (unsigned long long t = 0; t <= 9000; ++t) {
        std::string name = EvRptReportClassName(t);
        if (!name.empty()) classes.insert(name);
    }
    EXPECT_EQ(classes.size(), 28u);
    const struct {
        unsigned long long type;
        const char* cls;
    } rows[] = {{7705, "genReportsEvents"},
                {7713, "genReportsHiveCellGrowth"},
                {7715, "genReportsBackupHistory"},
                {8003, "genReportsBackupHistory"},
                {8014, "genReportsRestoreHistory"},
                {8019, "genReportsAdminHistory"},
                {7781, "genReportsRA2Details"},
                {7738, "genReportsDataAgingTroubleShooting"},
                {8012, "genReportsWebSchedule"},
                {0, ""},
                {7706, ""},
                {7712, ""},
                {7800, ""},
                {8000, ""},
                {8008, ""},
                {8016, ""},
                {8017, ""},
                {8018, ""},
                {8020, ""}};
    for (const auto& r : rows) EXPECT_EQ(EvRptReportClassName(r.type), r.cls) << r.type;
    EXPECT_FALSE(EvRptRegisterReportClass("genReportsNoSuchClass", nullptr));
}

// Classes built with the job only fix their own type (7738 builds 7739);
// classes built with type and job get the job's type.
TEST_F(ManagerTest, ReportObjectsGetTheTypeOfTheirRow) {
    registerTestReports(true);
    const struct {
        unsigned long long type, constructed;
        int status;
    } cases[] = {{7738, 7739, 0}, {7739, 7739, 0}, {7716, 7716, 0}, {7705, 7705, 0}, {8020, 0, 49}, {1, 0, 49}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        reportControl().reset();
        EvReportMgr manager(c.type, 150);
        manager.createReportObject();
        EXPECT_EQ(manager.getStatus(), c.status);
        if (c.status == 0) {
            ASSERT_EQ(reportControl().constructed.size(), 1u);
            EXPECT_EQ(reportControl().constructed[0], c.constructed);
        } else {
            EXPECT_TRUE(reportControl().constructed.empty());
            EXPECT_EQ(manager.report(), nullptr);
        }
    }
    unregisterTestReports();
    // A type whose class has not registered has no report object.
    const RptReportFactory growth = EvRptReportClassFactory("genReportsHiveCellGrowth");
    ASSERT_TRUE(growth);
    EvRptRegisterReportClass("genReportsHiveCellGrowth", nullptr);
    EvReportMgr manager(7713, 151);
    manager.createReportObject();
    EXPECT_EQ(manager.getStatus(), 49);
    EvRptRegisterReportClass("genReportsHiveCellGrowth", growth);
}

// A generated name that is too long gives way in its base, never in the
// middle of a UTF-8 character, and keeps its ids and extension.
TEST_F(ManagerTest, LongGeneratedNameIsCutOnACharacterBoundary) {
    EvReportMgr manager(7713, 141);
    char dir[1024] = {0};
    ASSERT_NO_FATAL_FAILURE(namingManager(manager, dir));
    for (size_t pad = 0; pad < 3; ++pad) {
        std::string suffix(pad, 'x');
        for (int i = 0; i < 600; ++i) suffix += "\xC3\xA9";  // "é", two bytes
        char name[1024] = {0};
        ASSERT_EQ(manager.RpGenerateFileName(dir, name, suffix.c_str()), 0);
        const std::string n = name;
        EXPECT_LE(n.size(), 1023u);
        EXPECT_TRUE(isValidUtf8(n)) << pad;
        const std::string tail = "_141_" + std::to_string(getpid()) + "_";
        EXPECT_NE(n.find(tail), std::string::npos) << n.substr(n.size() > 80 ? n.size() - 80 : 0);
        EXPECT_EQ(n.compare(n.size() - 5, 5, ".html"), 0) << n.substr(n.size() > 80 ? n.size() - 80 : 0);
    }
}
