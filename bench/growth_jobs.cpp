// Runs growth report jobs (report type 7713, the demo's HTML task) through
// the report server library as the host does: the library loaded with
// dlopen, its factory, SubmitJob, the registration and job pools with the
// thread count under test ([Reports] nScheduledReportsMaxThreads), and the
// host's job manager waiting for every completion.  Prints jobs per second
// and the peak resident memory for each thread count; each count runs in a
// process of its own (the service is process-wide).  Then one growth job
// (demo task 1) through the host program as a user's job runs, a process of
// its own with the notes, delivery and clean-up: its wall and processor time,
// peak and private memory next to one job's share of the last count's run,
// with the ratios.  Exits non-zero when a job or the host job fails.
//
//   growth_jobs [jobs [threads ...]]     (default 200 jobs; 1 2 4 8 20 threads)
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "HostTask.h"
#include "EvAdmTask.h"
#include "IOnDemandSvcInterface.h"
#include "YVJobClient.h"
#include "YVPlatformInfo.h"
#include "rptDemoDatabase.h"

namespace {

long peakKb() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

class BenchApp : public IOnDemandSvcApp {
public:
    const char* GetServiceName() const override { return "growth_jobs"; }
};

}  // namespace

extern char** environ;

// One measurement: jobs growth jobs with threads threads per pool.
int runOnce(int jobs, int threads, int argc, char** argv);

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--one")
        return runOnce(std::atoi(argv[2]), std::atoi(argv[3]), argc, argv);
    const int jobs = argc > 1 ? std::atoi(argv[1]) : 200;
    std::vector<std::string> counts;
    for (int i = 2; i < argc; ++i) counts.push_back(argv[i]);
    if (counts.empty()) counts = {"1", "2", "4", "8", "20"};
    if (jobs <= 0) {
        std::fprintf(stderr, "usage: growth_jobs [jobs [threads ...]]\n");
        return 2;
    }
    // Each count's child writes its seconds, processor seconds and peak here.
    const std::string figures = "/tmp/rpt-bench-growth-figures-" + std::to_string(::getpid());
    ::setenv("RPT_GROWTH_FIGURES", figures.c_str(), 1);
    int rc = 0;
    for (const std::string& threads : counts) {
        std::fflush(stdout);
        std::string jobsText = std::to_string(jobs);
        char* childArgs[] = {argv[0], const_cast<char*>("--one"), jobsText.data(), const_cast<char*>(threads.c_str()),
                             nullptr};
        pid_t pid = 0;
        if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, childArgs, environ) != 0) {
            std::perror("posix_spawn");
            return 1;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) rc = 1;
    }
    ::unsetenv("RPT_GROWTH_FIGURES");
    double seconds = 0, cpu = 0;
    long peak = 0;
    if (FILE* f = std::fopen(figures.c_str(), "r")) {
        if (std::fscanf(f, "%lf %lf %ld", &seconds, &cpu, &peak) != 3) seconds = cpu = 0;
        std::fclose(f);
    }
    std::remove(figures.c_str());
    const std::string home = bench::demoHome("growth-host");
    if (home.empty()) return 1;
    const bench::RemovedAtEnd removeHome(home);
    const bench::HostRun host = bench::runHostTask(home, 1);
    std::printf("one growth job (task 1) through the host; the service's figures are a job's share of %d jobs at "
                "%s threads\n",
                jobs, counts.back().c_str());
    if (!bench::printHostJob("growth", host, seconds / jobs, cpu / jobs, peak)) rc = 1;
    return rc;
}

int runOnce(int jobs, int threads, int argc, char** argv) {
    if (jobs <= 0 || threads <= 0) return 2;

    // A throw-away installation with the demo database.
    char dir[] = "/tmp/rpt-bench-growth-XXXXXX";
    if (!::mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string home = dir;
    const bench::RemovedAtEnd removeHome(home);
    std::string error;
    if (!platform::prepareInstallation(home, &error)) {
        std::fprintf(stderr, "installation: %s\n", error.c_str());
        return 1;
    }
    {
        // The thread count under test replaces the commented default.
        const std::string settingsPath = home + "/settings.ini";
        FILE* f = std::fopen(settingsPath.c_str(), "rb");
        std::string settings;
        char chunk[4096];
        size_t n;
        while (f && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0) settings.append(chunk, n);
        if (f) std::fclose(f);
        const std::string marker = "; nScheduledReportsMaxThreads=20\n";
        const size_t at = settings.find(marker);
        if (at == std::string::npos) {
            std::fprintf(stderr, "settings.ini has no thread-count line\n");
            return 1;
        }
        settings.replace(at, marker.size(), "nScheduledReportsMaxThreads=" + std::to_string(threads) + "\n");
        f = std::fopen(settingsPath.c_str(), "wb");
        if (!f || std::fwrite(settings.data(), 1, settings.size(), f) != settings.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "cannot write %s\n", settingsPath.c_str());
            return 1;
        }
    }
    YVPI_Focus::setInstanceHome(home);
    if (rptdemo::buildDemoDatabase(home + "/db/management.db", std::string(RPT_SOURCE_DIR) + "/demo", &error) != 0) {
        std::fprintf(stderr, "demo database: %s\n", error.c_str());
        return 1;
    }

    static JobManagerRecorder jobManager;  // outlives the library's threads
    platform::setJobManager(&jobManager);
    void* handle = ::dlopen(RPT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    auto factory =
        handle ? reinterpret_cast<GetOnDemandSvcLibInstance_t>(::dlsym(handle, ON_DEMAND_SVC_FACTORY_NAME)) : nullptr;
    IOnDemandSvcInterface* service = factory ? factory() : nullptr;
    if (!service) {
        std::fprintf(stderr, "cannot load the service from %s\n", RPT_LIBRARY_PATH);
        return 1;
    }
    BenchApp app;
    std::string text;
    int value = 0;
    service->Initialize(argc, argv, text, value, &app);

    // The job manager records which task each job runs (task 1: growth, HTML).
    const unsigned long long firstJob = 500001;
    for (int i = 0; i < jobs; ++i) {
        if (EvAdmTask::startJobForTask(firstJob + i, 1, -1, 0, &error) != 0) {
            std::fprintf(stderr, "job %llu: %s\n", firstJob + i, error.c_str());
            return 1;
        }
    }

    const long memoryBefore = peakKb();
    const double cpuBefore = bench::selfCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < jobs; ++i) {
        const unsigned long long job = firstJob + i;
        CNMessageBase params("JobManager::BriskReplicatorODSParam");
        std::string xml;
        const std::string argLine = "-t 7713 -a 1 -j " + std::to_string(job);
        params.setInt64("jobId", static_cast<int64_t>(job));
        params.setString("argLine", argLine);
        params.serialize(xml);
        auto status = static_cast<CNSession::OnDemandServiceStatusType>(-1);
        CJyError rc = service->SubmitJob(xml, status, CNSession::ODS_MODE_DEFAULT);
        if (rc.IsError() || status != CNSession::ODS_STATUS_QUEUED) {
            std::fprintf(stderr, "job %llu was not queued\n", job);
            return 1;
        }
    }
    std::map<int, int> byStatus;
    int unfinished = 0;
    for (int i = 0; i < jobs; ++i) {
        int status = -1;
        if (jobManager.waitForCompletion(firstJob + i, 600000, &status))
            ++byStatus[status];
        else
            ++unfinished;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = bench::selfCpuSeconds() - cpuBefore;

    service->KillAllJobs();
    delete service;

    std::printf("threads %2d: %d jobs in %.2f s: %.1f jobs/s\n", threads, jobs, secs, jobs / secs);
    for (const auto& s : byStatus) std::printf("  completed with status %d: %d\n", s.first, s.second);
    if (unfinished) std::printf("  not completed in time: %d\n", unfinished);
    std::printf("            peak resident memory: %ld KB (%ld KB before the jobs), processor %.2f s\n", peakKb(),
                memoryBefore, cpu);
    if (const char* figures = std::getenv("RPT_GROWTH_FIGURES"))
        if (FILE* f = std::fopen(figures, "w")) {
            std::fprintf(f, "%.6f %.6f %ld\n", secs, cpu, peakKb());
            std::fclose(f);
        }

    return unfinished == 0 && byStatus.size() == 1 && byStatus.count(0) ? 0 : 1;
}
