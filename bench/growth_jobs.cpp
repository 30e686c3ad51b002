// Runs growth report jobs (report type 7713, the demo's HTML task) through
// the report server library as the host does: the library loaded with
// dlopen, its factory, SubmitJob, the registration and job pools with the
// default 20 threads, and the host's job manager waiting for every
// completion.  Prints jobs per second and the peak resident memory.
//
//   growth_jobs [jobs]        (default 200)
#include <dlfcn.h>
#include <ftw.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "CNMessageBase.h"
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

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

class BenchApp : public IOnDemandSvcApp {
public:
    const char* GetServiceName() const override { return "growth_jobs"; }
};

}  // namespace

int main(int argc, char** argv) {
    const int jobs = argc > 1 ? std::atoi(argv[1]) : 200;
    if (jobs <= 0) {
        std::fprintf(stderr, "usage: growth_jobs [jobs]\n");
        return 2;
    }

    // A throw-away installation with the demo database.
    char dir[] = "/tmp/rpt-bench-growth-XXXXXX";
    if (!::mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string home = dir;
    std::string error;
    if (!platform::prepareInstallation(home, &error)) {
        std::fprintf(stderr, "installation: %s\n", error.c_str());
        return 1;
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

    service->KillAllJobs();
    delete service;

    std::printf("growth report jobs through the service (20 threads per pool)\n");
    std::printf("%d jobs in %.2f s: %.1f jobs/s\n", jobs, secs, jobs / secs);
    for (const auto& s : byStatus) std::printf("  completed with status %d: %d\n", s.first, s.second);
    if (unfinished) std::printf("  not completed in time: %d\n", unfinished);
    std::printf("peak resident memory: %ld KB (%ld KB before the jobs)\n", peakKb(), memoryBefore);

    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return unfinished == 0 && byStatus.size() == 1 && byStatus.count(0) ? 0 : 1;
}
