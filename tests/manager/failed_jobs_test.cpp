// What a failed job leaves behind: no descriptor of the report folder stays
// open in the process, and a job whose status says that no report was made
// (every status but 0, 2 and 3 that the report or the job road ends with)
// leaves no file of its report, empty or partial.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ManagerFixture.h"

namespace {

// The process's descriptors open on something in folder (a removed file
// still counts: "<path> (deleted)").
std::vector<std::string> descriptorsUnder(const std::string& folder) {
    std::vector<std::string> out;
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = '\0';
        if (std::string(target).rfind(folder + "/", 0) == 0) out.push_back(target);
    }
    ::closedir(d);
    return out;
}

// The report object is deleted after the job manager heard of the
// completion: wait (a generous readiness limit) until no descriptor of the
// folder is open any more.
std::vector<std::string> descriptorsLeftUnder(const std::string& folder) {
    std::vector<std::string> open = descriptorsUnder(folder);
    for (int i = 0; i < 200 && !open.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        open = descriptorsUnder(folder);
    }
    return open;
}

}  // namespace

TEST_F(ManagerTest, FailedJobsCloseTheReportFileAndLeaveNoneThatIsNoReport) {
    struct Case {
        const char* what;
        long long job;
        int type;
        std::function<void()> setUp;
        int status;
        bool reportLeft;  // a report file of the job stays in the folder
    };
    const std::vector<Case> cases = {
        {"no stored task", 950, 7713, [] {}, 47, false},
        {"no class for the type", 951, 7706,
         [this] { exec("INSERT INTO TM_JobTask (jobId, taskId) VALUES (951, 1);"); }, 49, false},
        {"options that are no document", 952, 7713, [this] { addTask(952, 7713, "this is not XML", 952); }, 51, false},
        {"a template that leaves the folder", 953, 7713,
         [this] { addTask(953, 7713, options(7713, "fileNameTemplate=\"../x.html\"", "format=\"1\""), 953); }, 18,
         false},
        {"disabled schedule owner", 954, 7713,
         [this] {
             addTask(954, 7713, options(7713, "", "format=\"1\""), 954);
             exec("UPDATE TM_Task SET ownerId = 4 WHERE taskId = 954;");
         },
         55, false},
        {"a report file that could not be written whole", 955, 7713,
         [this] {
             addTask(955, 7713, options(7713, "", "format=\"1\""), 955);
             reportControl().fullDisk = true;
         },
         18, false},
        {"a database error in the report", 956, 7713,
         [this] {
             addTask(956, 7713, options(7713, "", "format=\"1\""), 956);
             reportControl().status = 3;
         },
         3, true},  // kept as far as it was read; its status says so
        {"a report that fails", 957, 7713,
         [this] {
             addTask(957, 7713, options(7713, "", "format=\"1\""), 957);
             reportControl().status = 1;
         },
         1, false},
        {"a report that throws with its file open", 958, 7713,
         [this] {
             addTask(958, 7713, options(7713, "", "format=\"1\""), 958);
             reportControl().throwError = true;
         },
         1, false},
        {"a report that stops: no media agent", 959, 7713,
         [this] {
             addTask(959, 7713, options(7713, "", "format=\"1\""), 959);
             reportControl().status = 32;
         },
         32, false},
        // Reports: the page with its data, and the page that says it holds none.
        {"a report", 960, 7713, [this] { addTask(960, 7713, options(7713, "", "format=\"1\""), 960); }, 0, true},
        {"a report without data", 961, 7713,
         [this] {
             addTask(961, 7713, options(7713, "", "format=\"1\""), 961);
             reportControl().status = 2;
         },
         0, true},
    };
    ASSERT_TRUE(descriptorsUnder(inst->reportsDir()).empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reportControl().reset();
        c.setUp();
        EXPECT_EQ(runJob(c.job, c.type, c.job), c.status);
        reportControl().reset();
        EXPECT_EQ(descriptorsLeftUnder(inst->reportsDir()), std::vector<std::string>());
        bool left = false;
        for (const auto& name : reportFiles())
            left = left || (name.find("_" + std::to_string(c.job) + "_") != std::string::npos &&
                            name.compare(0, 5, "temp_") != 0);
        EXPECT_EQ(left, c.reportLeft) << ::testing::PrintToString(reportFiles());
    }
}
