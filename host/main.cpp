// rpthost: the job host of the report server.
//
// Loads the report server library with dlopen (by absolute path), calls its
// exported factory and plays the platform's host and job manager: one
// "run" command runs one report job end to end and shows its outcome.
//
// The job runs a stored task of the installation's management database
// (built from the demo database when it is missing): as the job manager the
// host records which task the job runs, and with --wait-url it also plays a
// requester who waits for the report's URL and prints the reply it gets.
#include "CNMessageBase.h"
#include "EvAdmTask.h"
#include "EvReturnData.h"
#include "EvDebug.h"
#include "EvEvent.h"
#include "EvLocText.h"
#include "IOnDemandSvcInterface.h"
#include "IcdFolderPeer.h"
#include "YVJobClient.h"
#include "YVPlatformInfo.h"
#include "YvFileOpen.h"
#include "YvPortability.h"
#include "genRepStatus.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifndef RPT_DEFAULT_LIBRARY
#define RPT_DEFAULT_LIBRARY "libreportserver.so"
#endif

namespace {

// How long a job that was given up may take to end after its child
// processes were killed (it removes its working files then).
const long kGiveUpWaitMs = 10000;

// Ends the jobs of a run that is given up: their child processes end, the
// running jobs finish and delete their report objects (which removes their
// working files), queued jobs are dropped.  The service's destructor waits
// for that without limit, so it runs on a thread of its own and is waited
// for at most kGiveUpWaitMs: a job stuck elsewhere does not hold the host.
void giveUp(IOnDemandSvcInterface* service) {
    service->KillAllJobs();
    auto deleted = std::make_shared<std::promise<void>>();
    std::future<void> done = deleted->get_future();
    std::thread([service, deleted] {
        delete service;
        deleted->set_value();
    }).detach();
    done.wait_for(std::chrono::milliseconds(kGiveUpWaitMs));
}

// Exit codes.
enum {
    kExitOk = 0,
    kExitUsage = 2,
    kExitLibrary = 3,
    kExitNoService = 4,
    kExitNotQueued = 5,
    kExitTimeout = 6,
    kExitInstallation = 7
};

const char* const kUsage =
    "usage: rpthost run --home DIR [options]\n"
    "       rpthost prepare --home DIR\n"
    "\n"
    "run: runs report jobs through the report server library and shows each\n"
    "job's status, pending causes, events and report files.\n"
    "prepare: makes DIR an installation with the demo database and stops.\n"
    "\n"
    "  --home DIR                 installation folder (prepared when new)\n"
    "  --task N[:JOB]             stored task to run (default 1: Hivecell growth, HTML),\n"
    "                             as job JOB; given more than once, the jobs run together\n"
    "                             in this one process (each task's own report type, job\n"
    "                             id the task's unless given)\n"
    "  --parallel N               jobs of several tasks at once (default 4)\n"
    "  --type N                   report type (default: the task's report type)\n"
    "  --job N                    job id, 1 to 9223372036854775807 (default 1); a job\n"
    "                             recorded for another task is refused; a report\n"
    "                             takes its job id in 32 bits and fails a larger one\n"
    "  --wait-url                 act as a requester waiting for the report's URL\n"
    "                             (run mode 3, request id = job id) and print the reply\n"
    "  --timeout SEC              time limit for the job, 1 to 31622400 (default 120,\n"
    "                             lasting 120 s past the job's own limits too, such as\n"
    "                             its PDF converter's: a given limit is kept as given)\n"
    "  --refuse-registration N    the job manager refuses the first N registrations\n"
    "  --library PATH             report server library (default: the built one)\n"
    "  --verbose                  echo the log lines on standard error\n";

struct TaskRun {
    unsigned long long task = 0;
    unsigned long long job = 0;  // 0: not given
    bool jobGiven = false;       // as TASK:JOB
};

struct Options {
    bool prepareOnly = false;
    std::vector<TaskRun> tasks;  // more than one: a batch in this process
    unsigned long parallel = 4;
    bool jobGiven = false;
    bool typeGiven = false;
    std::string home;
    std::string library = RPT_DEFAULT_LIBRARY;
    unsigned long long type = 0;  // 0: the task's report type
    unsigned long long task = 1;
    unsigned long long job = 1;
    unsigned long timeout = 120;
    bool timeoutGiven = false;  // kept as given; the default follows the job's own limits
    unsigned long refuse = 0;
    bool verbose = false;
    bool waitUrl = false;
};

// The ranges of the numbers of the command line: what the road behind each
// carries.  A report job takes its job id as a 32-bit input (the job
// selection); the report type goes to the argument line, which takes 31
// bits; the job manager counts refused registrations in 32 bits; and the
// time limit stays far inside the clock arithmetic of the wait (nanoseconds
// in 64 bits overflow after 292 years).
const long long kMaxJobId = INT64_MAX;
const long long kMaxReportType = INT32_MAX;
const long long kMaxTaskId = INT64_MAX;
const long long kMaxRefusals = UINT32_MAX;
const long long kMaxTimeoutSeconds = 366LL * 86400;

// The numbers the options take, each with its range.
struct NumberOption {
    const char* name;
    long long min, max;
};
const NumberOption kNumberOptions[] = {
    {"--type", 0, kMaxReportType},   {"--task", 0, kMaxTaskId},
    {"--job", 1, kMaxJobId},         {"--timeout", 1, kMaxTimeoutSeconds},
    {"--parallel", 1, 64},           {"--refuse-registration", 0, kMaxRefusals},
};

const NumberOption* numberOption(const std::string& name) {
    for (const auto& o : kNumberOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// The words of a number out of its range.
std::string outOfRange(const std::string& what, long long min, long long max) {
    return what + " must be between " + std::to_string(min) + " and " + std::to_string(max);
}

// A number of the command line: digits alone (no blank, sign or other
// character, which strtoull would skip or take: " -1" would read as the
// largest number) within [min, max]; value is set when it is InRange.
platform::NumberFit numberArgument(const std::string& text, long long min, long long max,
                                   unsigned long long& value) {
    if (text.empty() || text[0] == '-') return platform::NumberFit::NotANumber;
    long long v = 0;
    const platform::NumberFit fit = platform::fitDecimal(text, min, max, v);
    if (fit == platform::NumberFit::InRange) value = static_cast<unsigned long long>(v);
    return fit;
}

// Parses argv; on error writes the reason and returns false.
bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    if (argc < 2) {
        error = "no command given";
        return false;
    }
    o.prepareOnly = std::strcmp(argv[1], "prepare") == 0;
    if (std::strcmp(argv[1], "run") != 0 && !o.prepareOnly) {
        error = std::string("unknown command \"") + argv[1] + "\"";
        return false;
    }
    for (int i = 2; i < argc; ++i) {
        std::string opt = argv[i];
        if (opt == "--verbose") {
            o.verbose = true;
            continue;
        }
        if (opt == "--wait-url") {
            o.waitUrl = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = "option " + opt + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        unsigned long long n = 0;
        if (opt == "--home") {
            o.home = value;
        } else if (opt == "--library") {
            o.library = value;
        } else if (opt == "--task" && std::strchr(value, ':')) {
            const std::string both = value;
            const size_t colon = both.find(':');
            unsigned long long job = 0;
            const auto taskFit = numberArgument(both.substr(0, colon), 0, kMaxTaskId, n);
            const auto jobFit = numberArgument(both.substr(colon + 1), 1, kMaxJobId, job);
            if (taskFit == platform::NumberFit::NotANumber || jobFit == platform::NumberFit::NotANumber) {
                error = "option --task needs a task number or TASK:JOB, not \"" + both + "\"";
                return false;
            }
            if (taskFit != platform::NumberFit::InRange || jobFit != platform::NumberFit::InRange) {
                error = taskFit != platform::NumberFit::InRange ? outOfRange("--task", 0, kMaxTaskId)
                                                                : outOfRange("JOB of --task TASK:JOB", 1, kMaxJobId);
                return false;
            }
            o.tasks.push_back({n, job, true});
        } else if (const NumberOption* number = numberOption(opt)) {
            const auto fit = numberArgument(value, number->min, number->max, n);
            if (fit == platform::NumberFit::NotANumber) {
                error = "option " + opt + " needs a whole number, not \"" + value + "\"";
                return false;
            }
            if (fit != platform::NumberFit::InRange) {
                error = outOfRange(opt, number->min, number->max);
                return false;
            }
            if (opt == "--type") {
                o.type = n;
                o.typeGiven = true;
            } else if (opt == "--task") {
                o.tasks.push_back({n, 0, false});
            } else if (opt == "--job") {
                o.job = n;
                o.jobGiven = true;
            } else if (opt == "--parallel") {
                o.parallel = static_cast<unsigned long>(n);
            } else if (opt == "--timeout") {
                o.timeout = static_cast<unsigned long>(n);
                o.timeoutGiven = true;
            }
            else
                o.refuse = static_cast<unsigned long>(n);
        } else {
            error = "unknown option " + opt;
            return false;
        }
    }
    if (o.home.empty()) {
        error = "--home DIR is required";
        return false;
    }
    if (o.tasks.size() > 1 && (o.jobGiven || o.typeGiven || o.waitUrl)) {
        error = "--job, --type and --wait-url need a single --task (give several as TASK:JOB)";
        return false;
    }
    if (o.tasks.size() == 1) {
        o.task = o.tasks[0].task;
        if (o.tasks[0].job) {
            if (o.jobGiven && o.job != o.tasks[0].job) {
                error = "--task TASK:JOB and --job give two job ids";
                return false;
            }
            o.job = o.tasks[0].job;
        }
    }
    for (auto& t : o.tasks) {
        if (t.job == 0) t.job = o.tasks.size() > 1 ? t.task : o.job;
        if (t.job == 0 || t.job > static_cast<unsigned long long>(kMaxJobId)) {
            error = "task " + std::to_string(t.task) + " runs only as TASK:JOB, and " +
                    outOfRange("its JOB", 1, kMaxJobId);
            return false;
        }
    }
    for (size_t i = 0; i < o.tasks.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (o.tasks[i].job == o.tasks[k].job) {
                error = "job " + std::to_string(o.tasks[i].job) + " is given twice";
                return false;
            }
    return true;
}

std::string absolutePath(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) return path;
    return platform::joinPath(cwd, path);
}

// The job manager records which task a job runs.  A job id recorded for
// another task is that task's job (its own options are kept under its id,
// and its later runs would read this task): it is refused, and the message
// says whose it is.  False with no message when the job is free or the
// task's own; a database error shows when the job is recorded.
std::string anotherTasksJob(unsigned long long job, long long recorded, unsigned long long task) {
    return "job " + std::to_string(job) + " belongs to task " + std::to_string(recorded) + "; task " +
           std::to_string(task) + " needs a job id of its own (--job N, or TASK:JOB)";
}

bool jobOfAnotherTask(unsigned long long job, unsigned long long task, std::string& message) {
    int64_t recorded = 0;
    if (EvAdmTask::recordedTaskOfJob(job, recorded) != 0 || static_cast<unsigned long long>(recorded) == task)
        return false;
    message = anotherTasksJob(job, recorded, task);
    return true;
}

// The runs this host has claimed, released when the host ends its run
// (a host that dies leaves claims that the next host takes over).
struct RunClaims {
    std::vector<unsigned long long> jobs;
    RunClaims() = default;
    RunClaims(const RunClaims&) = delete;
    RunClaims& operator=(const RunClaims&) = delete;
    ~RunClaims() {
        for (const auto job : jobs) EvAdmTask::releaseJobRun(job);
    }
};

// One job id, one run: the run of a job is claimed for this host in the
// management database before it is recorded, so that a job that another
// host on the database is running (from this installation folder or
// another) is refused rather than run twice or re-recorded for another
// task under it.  The host's own job (1, no job id given) that another host
// runs becomes a new job id of the database (job is set to it).  0, or the
// exit code.
int claimRun(unsigned long long& job, unsigned long long task, bool ownJob, RunClaims& claims) {
    std::string error;
    uint64_t claimed = job;
    const int rc = ownJob ? EvAdmTask::claimOwnJobRun(claimed, static_cast<int64_t>(task), &error)
                          : EvAdmTask::claimJobRun(job, static_cast<int64_t>(task), &error);
    if (rc == 0) {
        job = claimed;
        claims.jobs.push_back(job);
        return 0;
    }
    if (rc == EvAdmTask::kRunHeldElsewhere) {
        std::fprintf(stderr,
                     "rpthost: job %llu is running in another host on this management database (from this "
                     "installation folder or another); task %llu runs when it has ended, or under a job id of its own "
                     "(--job N, or TASK:JOB)\n",
                     job, task);
        return kExitUsage;
    }
    std::fprintf(stderr, "rpthost: the run of job %llu cannot be claimed: %s\n", job, error.c_str());
    return kExitInstallation;
}

// Records that the job runs the task.  A job id of its own (given, or a
// batch job's) is claimed: check and record are one transaction, so that
// another host that claims the same id for another task at the same time
// is refused (kExitUsage) rather than both running one job.  The host's own
// job (1, no id given) runs whichever task it is given.  0, or the exit code.
int cannotRecord(unsigned long long task, unsigned long long job, const std::string& error);
int recordJob(unsigned long long job, unsigned long long task, bool ownId, int runMode, int64_t requestId) {
    std::string error;
    if (!ownId) {
        if (EvAdmTask::startJobForTask(job, static_cast<int64_t>(task), runMode, requestId, &error) != 0)
            return cannotRecord(task, job, error);
        return 0;
    }
    int64_t recorded = 0;
    if (EvAdmTask::claimJobForTask(job, static_cast<int64_t>(task), runMode, requestId, recorded, &error) != 0)
        return cannotRecord(task, job, error);
    if (static_cast<unsigned long long>(recorded) == task) return 0;
    std::fprintf(stderr, "rpthost: %s\n", anotherTasksJob(job, recorded, task).c_str());
    return kExitUsage;
}

const char* statusMeaning(int status) {
    switch (status) {
        case GEN_REP_SUCCESS: return "success";
        case GEN_REP_FAILURE: return "general failure";
        case GEN_REP_NO_DATA: return "no data";
        case GEN_REP_DB_ERROR: return "database error";
        case GEN_REP_FOLDER_ERROR: return "the report folder cannot be created";
        case GEN_REP_FILE_ERROR: return "the report file cannot be opened";
        case GEN_REP_NO_WEB_SERVER: return "the web server is not running and no save-to location is set";
        case GEN_REP_PATHS_UNREADABLE: return "the installation's paths cannot be read";
        case GEN_REP_TASK_NOT_LOADED: return "the stored task cannot be loaded";
        case GEN_REP_NO_REPORT_OBJECT: return "no report object for the report type";
        case GEN_REP_OPTIONS_UNREADABLE: return "the task's options cannot be read";
        case GEN_REP_OPTIONS_INVALID: return "the task's options cannot be unserialised";
        case GEN_REP_UPLOAD_FAILED: return "the upload failed";
        case GEN_REP_USER_DISABLED: return "the schedule owner or recipient is deleted or disabled";
        default: return "failure inside the report";
    }
}

class HostApp : public IOnDemandSvcApp {
public:
    const char* GetServiceName() const override { return "rpthost"; }
};

// The entries of a folder (not descending) with their change marks.
struct FolderEntry {
    long long seconds = 0, nanoseconds = 0, size = 0;
    bool operator==(const FolderEntry& o) const {
        return seconds == o.seconds && nanoseconds == o.nanoseconds && size == o.size;
    }
};
std::map<std::string, FolderEntry> folderEntries(const std::string& folder) {
    std::map<std::string, FolderEntry> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            struct stat st {};
            std::string full = platform::joinPath(folder, name);
            if (::lstat(full.c_str(), &st) == 0)
                out[full] = {static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec),
                             static_cast<long long>(st.st_size)};
        }
        ::closedir(d);
    }
    return out;
}

// Entries that are new or changed since the snapshot.
std::vector<std::string> filesChanged(const std::string& folder, const std::map<std::string, FolderEntry>& before) {
    std::vector<std::string> out;
    for (const auto& entry : folderEntries(folder)) {
        auto it = before.find(entry.first);
        if (it == before.end() || !(it->second == entry.second)) out.push_back(entry.first);
    }
    return out;
}

// The path of the embedded (SQLite) management database of the focused
// installation; "" when the installation uses another database.
std::string embeddedDatabasePath(const std::string& home) {
    YVPlatformInfo info;
    std::string backend = "sqlite";
    info.getString("Database", "sBackend", backend);
    if (backend != "sqlite") return "";
    std::string path = home + "/db/management.db";
    info.getString("Database", "sSqlitePath", path);
    return path;
}

// The embedded demo management database: built at the installation's own
// path ("DIR/db/management.db") when the installation has none yet, or
// built again when it was built from older demo files (the library exports
// the builder).  A path that [Database] sSqlitePath names is the database
// the installation was pointed at: when nothing is there it is a mistake
// (a mistyped name), never a new demo database.  False, with the reason,
// then.
bool ensureDemoDatabase(void* library, const std::string& home, std::string& error) {
    const std::string path = embeddedDatabasePath(home);
    if (path.empty()) return true;
    std::string named;
    struct stat st {};
    if (YVPlatformInfo().getString("Database", "sSqlitePath", named) && ::stat(path.c_str(), &st) != 0) {
        error = "the management database " + path + " ([Database] sSqlitePath) cannot be opened: " +
                std::strerror(errno);
        return false;
    }
    // The library keeps any database already at the path, unless it is a
    // demo database built from older demo files.
    using BuildFn = int (*)(const char* outPath, const char* demoDir);
    auto build = reinterpret_cast<BuildFn>(::dlsym(library, "RptEnsureDemoDatabase"));
    if (!build) return true;
    const std::string demoDir = std::string(RPT_SOURCE_DIR) + "/demo";
    if (build(path.c_str(), demoDir.c_str()) != 0)
        std::fprintf(stderr, "rpthost: building the demo database %s failed (see the log)\n", path.c_str());
    return true;
}

// The first place of the focused installation that this process cannot
// write, with the reason ("" when it can write them all): the report and log
// folders, and the embedded database with its folder (its journal is
// written beside it).  A place that does not exist yet is made later.
std::string unwritablePlace(const std::string& home) {
    std::vector<std::string> places{platform::joinPath(YVPI_PlatformBase().getSoftwareDirectory(), "Reports"),
                                    YVPI_PlatformBase().getLogDirectory()};
    const std::string database = embeddedDatabasePath(home);
    if (!database.empty()) {
        const size_t slash = database.rfind('/');
        places.push_back(slash == std::string::npos ? "." : slash == 0 ? "/" : database.substr(0, slash));
        places.push_back(database);
    }
    for (const auto& place : places)
        if (!place.empty() && ::faccessat(AT_FDCWD, place.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
            return place + " (" + std::strerror(errno) + ")";
    return "";
}

// After status 49 with a report type: whether the type is one the server
// does not know at all (mistyped) or one without a report in this build.
void noteReportType(void* library, unsigned long long type) {
    using StateFn = int (*)(unsigned long long);
    auto state = reinterpret_cast<StateFn>(::dlsym(library, "RptReportTypeState"));
    if (!state) return;
    switch (state(type)) {
        case 0: std::printf("Note: %llu is not a report type of this server\n", type); break;
        case 1: std::printf("Note: report type %llu has no report in this build\n", type); break;
        default: break;
    }
}

// The status line.  A report without data (status 2) completes its job
// with 0 and leaves its pending cause: a completion of 0 with a cause says
// so on a line of its own.
void printStatus(JobManagerRecorder& jobManager, unsigned long long job, int status) {
    std::printf("Status: %d (%s)\n", status, statusMeaning(status));
    if (status == GEN_REP_SUCCESS && !jobManager.pendingCauses(job).empty())
        std::printf("Report status: %d (%s; its job completes with 0)\n", GEN_REP_NO_DATA,
                    statusMeaning(GEN_REP_NO_DATA));
}

// The job's pending causes and events.
void printCausesAndEvents(JobManagerRecorder& jobManager, unsigned long long job) {
    auto causes = jobManager.pendingCauses(job);
    std::printf("Pending causes:%s\n", causes.empty() ? " none" : "");
    for (const auto& c : causes) std::printf("  0x%08X %s\n", c.messageId, EvLocTextString(c.messageId).c_str());
    auto events = EvEventJournal::entriesForJob(job);
    std::printf("Events:%s\n", events.empty() ? " none" : "");
    for (const auto& e : events)
        std::printf("  [%s] 0x%08X %s\n", EvEventSeverityName(e.severity), e.eventId, e.text.c_str());
}

// What a job leaves in the report folder that is no report: the store of
// style sheets ("XSLs", which a style-sheet report fills) and a folder that
// holds no file (a work folder its report keeps).
bool noReportEntry(const std::string& reports, const std::string& entry) {
    struct stat st {};
    if (::lstat(entry.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (entry == reports + "/XSLs") return true;
    std::vector<std::string> folders{entry};
    while (!folders.empty()) {
        const std::string folder = folders.back();
        folders.pop_back();
        DIR* d = ::opendir(folder.c_str());
        if (!d) return false;  // not known to be empty
        bool file = false;
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "/" + name;
            if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                folders.push_back(path);
            else
                file = true;
        }
        ::closedir(d);
        if (file) return false;
    }
    return true;
}

// The report files of a job, then what else it left in the report folder.
void printFolder(const std::string& reports, const std::vector<std::string>& entries) {
    std::vector<std::string> files, others;
    for (const auto& e : entries) (noReportEntry(reports, e) ? others : files).push_back(e);
    std::printf("Report folder: %s\n", reports.c_str());
    if (files.empty()) std::printf("  (no report files written by this job)\n");
    for (const auto& f : files) std::printf("  %s\n", f.c_str());
    if (others.empty()) return;
    std::printf("Also written, no report (style-sheet store, folders without files):\n");
    for (const auto& f : others) std::printf("  %s\n", f.c_str());
}

// When this host started: a job log older than that is an earlier run's.
const time_t kHostStarted = std::time(nullptr);

// The job's log; a job that wrote none in this run (it ended before it ran,
// such as one that could not be registered) is said to have none, with the
// process log that says why.
void printJobLog(unsigned long long job) {
    const std::string folder = YVPI_PlatformBase().getLogDirectory();
    const std::string log = platform::joinPath(folder, EvDebugFileInstance::jobLogName(job));
    struct stat st {};
    if (::stat(log.c_str(), &st) == 0 && st.st_mtime >= kHostStarted)
        std::printf("Job log: %s\n", log.c_str());
    else
        std::printf("Job log: none written by this run (the process log %s says why)\n",
                    platform::joinPath(folder, "ReportServer.log").c_str());
}

// The entries of the report folder that hold what a job wrote there (a
// file, or the folder of the report folder a file lies in), as they are
// now: a file the job removed again is not listed.
std::vector<std::string> jobEntries(const std::string& reports, const std::vector<std::string>& written) {
    std::vector<std::string> out;
    // Names opened through a folder's descriptor carry the folder's real
    // path: both spellings of the report folder count.
    std::vector<std::string> prefixes{reports + "/"};
    if (char* real = ::realpath(reports.c_str(), nullptr)) {
        if (reports != real) prefixes.push_back(std::string(real) + "/");
        std::free(real);
    }
    for (const auto& path : written) {
        size_t rest = std::string::npos;
        for (const auto& prefix : prefixes)
            if (path.compare(0, prefix.size(), prefix) == 0) rest = prefix.size();
        if (rest == std::string::npos) continue;
        const size_t slash = path.find('/', rest);
        const std::string entry = reports + "/" + path.substr(rest, slash == std::string::npos ? slash : slash - rest);
        struct stat st {};
        if (::lstat(entry.c_str(), &st) != 0) continue;
        bool seen = false;
        for (const auto& e : out) seen = seen || e == entry;
        if (!seen) out.push_back(entry);
    }
    return out;
}

// A job that could not be recorded: an installation that cannot be written
// is said so, with the place; any other failure with the database's words.
int cannotRecord(unsigned long long task, unsigned long long job, const std::string& error) {
    const std::string place = unwritablePlace(YVPI_Focus::getFocus());
    if (!place.empty())
        std::fprintf(stderr, "rpthost: the installation in %s cannot be written: %s\n", YVPI_Focus::getFocus(),
                     place.c_str());
    else
        std::fprintf(stderr, "rpthost: cannot record task %llu for job %llu: %s\n", task, job, error.c_str());
    return kExitInstallation;
}

// When the wait for a job submitted at start (steady-clock ms) ends: a
// --timeout given is kept as given; the default wait lasts as long past
// the job's own limits (its PDF converter's) too.
long long waitEnd(const JobManagerRecorder& jobManager, const Options& o, unsigned long long job, long long start) {
    return jobManager.waitEndMs(job, start, static_cast<long long>(o.timeout) * 1000, !o.timeoutGiven);
}

// How long the host waited for a job it gives up, and, when a --timeout
// given cut the wait short of the job's own limits, so much.
std::string waitedFor(const JobManagerRecorder& jobManager, const Options& o, unsigned long long job,
                      long long start) {
    std::string text = std::to_string((waitEnd(jobManager, o, job, start) - start + 999) / 1000) + " s";
    const long long own = jobManager.jobOwnLimitMs(job);
    if (o.timeoutGiven && own > start + static_cast<long long>(o.timeout) * 1000)
        text += " (as --timeout gives; its own limits, such as its PDF converter's, reach " +
                std::to_string((own - start + 999) / 1000) + " s past its start)";
    return text;
}

// Several tasks in this one process: each job is recorded and submitted,
// at most `parallel` at once, and when all have completed each job's
// outcome is shown as a single run shows it.  The report files of a job are
// those it wrote (platform::takeWrittenFiles); entries of the report folder
// that changed during the run and that no job claims are listed at the end.
int runBatch(IOnDemandSvcInterface* service, JobManagerRecorder& jobManager, const Options& o, RunClaims& claims) {
    struct Job {
        TaskRun run;
        unsigned long long type = 0;
        std::string argLine;
        std::string xml;
        bool submitted = false, done = false;
        int status = -1;
        long long start = 0;  // platform::steadyClockMs
        std::vector<std::string> written;  // taken when the job completes
    };
    std::vector<Job> jobs;
    for (const auto& t : o.tasks) {
        std::string message;
        if (jobOfAnotherTask(t.job, t.task, message)) {
            std::fprintf(stderr, "rpthost: %s\n", message.c_str());
            return kExitUsage;
        }
    }
    for (const auto& t : o.tasks) {
        unsigned long long job = t.job;
        if (const int rc = claimRun(job, t.task, false, claims)) return rc;
    }
    for (const auto& t : o.tasks) {
        Job j;
        j.run = t;
        if (const int rc = recordJob(t.job, t.task, true, -1, 0)) return rc;
        EvAdmTask task(t.job, 0, nullptr);
        if (task.load(nullptr) != 0) {
            std::fprintf(stderr, "rpthost: task %llu does not exist\n", t.task);
            return kExitUsage;
        }
        j.type = static_cast<unsigned long long>(task.getReportType());
        j.argLine = "-t " + std::to_string(j.type) + " -a " + std::to_string(t.task) + " -j " + std::to_string(t.job);
        CNMessageBase params("JobManager::BriskReplicatorODSParam");
        if (!params.setInt64("jobId", static_cast<int64_t>(t.job)) || !params.setString("argLine", j.argLine) ||
            params.serialize(j.xml) != 0) {
            std::fprintf(stderr, "rpthost: cannot build the job parameter message\n");
            return kExitNotQueued;
        }
        jobs.push_back(std::move(j));
    }

    const std::string reports = platform::joinPath(YVPI_PlatformBase().getSoftwareDirectory(), "Reports");
    const auto reportsBefore = folderEntries(reports);
    std::printf("Installation: %s\n", YVPI_Focus::getFocus());
    std::printf("Jobs: %zu, %lu at once\n", jobs.size(), o.parallel);
    std::fflush(stdout);

    size_t next = 0, running = 0, finished = 0;
    while (finished < jobs.size()) {
        while (running < o.parallel && next < jobs.size()) {
            Job& j = jobs[next++];
            auto submitStatus = static_cast<CNSession::OnDemandServiceStatusType>(-1);
            CJyError rc = service->SubmitJob(j.xml, submitStatus, CNSession::ODS_MODE_DEFAULT);
            if (rc.IsError() || submitStatus != CNSession::ODS_STATUS_QUEUED) {
                std::fprintf(stderr, "rpthost: the service did not accept job %llu (submit status %d%s%s)\n",
                             j.run.job, static_cast<int>(submitStatus), rc.IsError() ? ", " : "",
                             rc.GetErrorText().c_str());
                service->KillAllJobs();
                delete service;
                return kExitNotQueued;
            }
            j.submitted = true;
            j.start = platform::steadyClockMs();
            ++running;
        }
        bool progress = false;
        for (auto& j : jobs) {
            if (!j.submitted || j.done) continue;
            if (jobManager.waitForCompletion(j.run.job, 0, &j.status)) {
                j.done = true;
                j.written = platform::takeWrittenFiles(j.run.job);
                --running;
                ++finished;
                progress = true;
            } else if (platform::steadyClockMs() > waitEnd(jobManager, o, j.run.job, j.start)) {
                std::fprintf(stderr, "rpthost: job %llu (task %llu) did not complete within %s\n", j.run.job,
                             j.run.task, waitedFor(jobManager, o, j.run.job, j.start).c_str());
                // The jobs' child processes end now; the jobs then finish and
                // remove their working files.  Waiting for that is bounded.
                giveUp(service);
                std::fflush(nullptr);
                std::_Exit(kExitTimeout);
            }
        }
        if (!progress) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Let the jobs finish their clean-up, then shut the service down.
    service->KillAllJobs();
    delete service;

    std::vector<std::string> claimed;
    for (const auto& j : jobs) {
        std::printf("\nJob %llu: report type %llu, task %llu (\"%s\")\n", j.run.job, j.type, j.run.task,
                    j.argLine.c_str());
        printStatus(jobManager, j.run.job, j.status);
        printCausesAndEvents(jobManager, j.run.job);
        const auto files = jobEntries(reports, j.written);
        printFolder(reports, files);
        printJobLog(j.run.job);
        claimed.insert(claimed.end(), files.begin(), files.end());
    }
    std::vector<std::string> unclaimed;
    for (const auto& f : filesChanged(reports, reportsBefore)) {
        bool mine = false;
        for (const auto& c : claimed) mine = mine || c == f;
        if (!mine) unclaimed.push_back(f);
    }
    std::printf("\nChanged in the report folder, written by none of these jobs:%s\n", unclaimed.empty() ? " none" : "");
    for (const auto& f : unclaimed) std::printf("  %s\n", f.c_str());
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    Options o;
    std::string error;
    if (!parseOptions(argc, argv, o, error)) {
        std::fprintf(stderr, "rpthost: %s\n\n%s", error.c_str(), kUsage);
        return kExitUsage;
    }

    // A requester that goes away must not end the host.
    std::signal(SIGPIPE, SIG_IGN);
    // Nor a file-size limit: a write past it fails (EFBIG) and the job ends
    // with its status instead of the whole host dying.
    std::signal(SIGXFSZ, SIG_IGN);

    // The installation.
    const std::string home = absolutePath(o.home);
    // A folder that is no installation yet (a new one, or a mistyped name)
    // becomes one: said first, so that a mistyped home is seen.
    struct stat settings {};
    if (::lstat(platform::joinPath(home, "settings.ini").c_str(), &settings) != 0) {
        std::printf("Preparing a new installation in %s\n", home.c_str());
        std::fflush(stdout);
    }
    // A new installation reads the demo's report-information lists (the
    // demo database is built from the same source tree).
    const std::string demoSpool = std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool";
    if (!platform::prepareInstallation(home, &error, ::access(demoSpool.c_str(), R_OK) == 0 ? demoSpool : "")) {
        std::fprintf(stderr, "rpthost: cannot prepare the installation %s: %s\n", home.c_str(), error.c_str());
        return kExitInstallation;
    }
    YVPI_Focus::setInstanceHome(home);
    // Jobs write their reports, logs and database rows: an installation
    // this process cannot write is refused before anything runs.
    const std::string unwritable = unwritablePlace(home);
    if (!unwritable.empty()) {
        std::fprintf(stderr, "rpthost: the installation in %s cannot be written: %s\n", home.c_str(),
                     unwritable.c_str());
        return kExitInstallation;
    }
    std::unique_ptr<EvDebug::ObserverHandle> echo;
    if (o.verbose)
        echo = EvDebug::addObserver([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });

    // The job manager this host plays.
    static JobManagerRecorder jobManager;  // outlives the library's threads
    jobManager.refuseRegistrations(static_cast<unsigned>(o.refuse));
    platform::setJobManager(&jobManager);

    // The library, by absolute path only.
    const std::string library = absolutePath(o.library);
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "rpthost: cannot load the report server library %s: %s\n", library.c_str(), ::dlerror());
        return kExitLibrary;
    }
    if (!ensureDemoDatabase(handle, home, error)) {
        std::fprintf(stderr, "rpthost: %s\n", error.c_str());
        return kExitInstallation;
    }
    // The media agents' index caches of the demo: one peer per host of
    // demo/index_cache, for the remote listings of the configuration
    // summary (platform/include/IcdFolderPeer.h).
    platform::startFolderPeers(std::string(RPT_SOURCE_DIR) + "/demo/index_cache");
    auto factory = reinterpret_cast<GetOnDemandSvcLibInstance_t>(::dlsym(handle, ON_DEMAND_SVC_FACTORY_NAME));
    if (!factory) {
        std::fprintf(stderr, "rpthost: %s does not export %s\n", library.c_str(), ON_DEMAND_SVC_FACTORY_NAME);
        return kExitLibrary;
    }
    // The errors the library logs while it starts are the reason when it
    // returns no service (a setting out of its range, a pool that did not
    // start): they are said with the failure.
    std::vector<std::string> startErrors;
    IOnDemandSvcInterface* service = nullptr;
    {
        const auto watch = EvDebug::addObserver([&startErrors](const std::string& line) {
            const size_t kind = line.find(" ERROR ");
            const size_t text = kind == std::string::npos ? kind : line.find("() - ", kind);
            if (text != std::string::npos) startErrors.push_back(line.substr(text + 5));
        });
        service = factory();
    }
    if (!service) {
        std::fprintf(stderr, "rpthost: %s returned no service object (see the log in %s)\n", ON_DEMAND_SVC_FACTORY_NAME,
                     YVPI_PlatformBase().getLogDirectory().c_str());
        for (const auto& e : startErrors) std::fprintf(stderr, "rpthost:   %s\n", e.c_str());
        return kExitNoService;
    }
    HostApp app;
    std::string text;
    int value = 0;
    service->Initialize(argc, argv, text, value, &app);
    if (o.prepareOnly) {
        delete service;
        std::printf("Installation: %s\n", home.c_str());
        return kExitOk;
    }
    RunClaims claims;
    if (o.tasks.size() > 1) return runBatch(service, jobManager, o, claims);

    // As the job manager: the job runs the task.  A job id given for the
    // run stays the job of the task it belongs to; the default job (1) is
    // this host's own and runs whichever task it is given.
    // The default job that another host runs becomes a job id of its own,
    // which then belongs to the task.
    const bool ownId = o.jobGiven || (o.tasks.size() == 1 && o.tasks[0].jobGiven);
    const unsigned long long defaultJob = o.job;
    if (const int rc = claimRun(o.job, o.task, !ownId, claims)) return rc;
    const int64_t requestId = o.waitUrl ? static_cast<int64_t>(o.job) : 0;
    if (const int rc = recordJob(o.job, o.task, ownId || o.job != defaultJob, o.waitUrl ? 3 : -1, requestId))
        return rc;
    // The task's own report type: a type given on the command line that
    // differs from it, or a task that is no report task, is said below.
    unsigned long long storedType = 0;
    {
        EvAdmTask task(o.job, 0, nullptr);
        if (task.load(nullptr) != 0) {
            if (o.type == 0) {
                std::fprintf(stderr, "rpthost: task %llu does not exist\n", o.task);
                return kExitUsage;
            }
        } else if (static_cast<unsigned long long>(task.getTaskId()) != o.task) {
            // The job's record is the task it runs: never another's under
            // this one's name.
            std::fprintf(stderr, "rpthost: job %llu is recorded for task %lld, not task %llu\n", o.job,
                         static_cast<long long>(task.getTaskId()), o.task);
            return kExitUsage;
        } else {
            storedType = static_cast<unsigned long long>(task.getReportType());
        }
    }
    const unsigned long long givenType = o.type;
    if (o.type == 0) o.type = storedType;

    // As a waiting requester: the reply comes on a socket pair.
    int pair[2] = {-1, -1};
    EvReply urlReply;
    bool urlReplyRead = false;
    std::thread requester;
    if (o.waitUrl) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
            std::fprintf(stderr, "rpthost: cannot open the requester's connection: %s\n", std::strerror(errno));
            return kExitInstallation;
        }
        platform::registerRequester(requestId, CJySocket(pair[1]));
        requester = std::thread([&] { urlReplyRead = EvReadReply(pair[0], urlReply); });
    }

    // The job parameter message.
    char argLine[128];
    std::snprintf(argLine, sizeof argLine, "-t %llu -a %llu -j %llu", o.type, o.task, o.job);
    CNMessageBase params("JobManager::BriskReplicatorODSParam");
    std::string xml;
    if (!params.setInt64("jobId", static_cast<int64_t>(o.job)) || !params.setString("argLine", argLine) ||
        params.serialize(xml) != 0) {
        std::fprintf(stderr, "rpthost: cannot build the job parameter message\n");
        return kExitNotQueued;
    }

    const std::string reportFolder = platform::joinPath(YVPI_PlatformBase().getSoftwareDirectory(), "Reports");
    const auto reportsBefore = folderEntries(reportFolder);
    std::printf("Installation: %s\n", home.c_str());
    std::printf("Library:      %s\n", library.c_str());
    std::printf("Job %llu: report type %llu, task %llu (\"%s\")\n", o.job, o.type, o.task, argLine);
    if (storedType == 0)
        std::printf("Note: task %llu is not a report task (it has no report type)\n", o.task);
    else if (givenType != 0 && givenType != storedType)
        std::printf("Note: task %llu is of report type %llu; it runs as report type %llu on that task's options\n",
                    o.task, storedType, givenType);
    std::fflush(stdout);

    auto submitStatus = static_cast<CNSession::OnDemandServiceStatusType>(-1);
    const long long submitted = platform::steadyClockMs();
    CJyError rc = service->SubmitJob(xml, submitStatus, CNSession::ODS_MODE_DEFAULT);
    if (rc.IsError() || submitStatus != CNSession::ODS_STATUS_QUEUED) {
        std::fprintf(stderr, "rpthost: the service did not accept the job (submit status %d%s%s)\n",
                     static_cast<int>(submitStatus), rc.IsError() ? ", " : "", rc.GetErrorText().c_str());
        service->KillAllJobs();
        delete service;
        if (o.waitUrl) {
            ::shutdown(pair[1], SHUT_RDWR);
            requester.join();
        }
        return kExitNotQueued;
    }

    int status = -1;
    if (!jobManager.waitForCompletionFrom(o.job, submitted, static_cast<long long>(o.timeout) * 1000,
                                          !o.timeoutGiven, &status)) {
        auto regs = jobManager.registrations(o.job);
        size_t refused = 0;
        for (const auto& r : regs) refused += r.accepted ? 0 : 1;
        std::fprintf(stderr, "rpthost: job %llu did not complete within %s", o.job,
                     waitedFor(jobManager, o, o.job, submitted).c_str());
        if (refused) std::fprintf(stderr, " (%zu registration attempts refused)", refused);
        std::fprintf(stderr, "\n");
        // The job's child processes end now; the job then completes and
        // deletes its report object, which removes its working files.
        // Waiting for that is bounded.
        giveUp(service);
        std::fflush(nullptr);
        // Do not wait for threads that may be stuck: leave at once.
        std::_Exit(kExitTimeout);
    }

    // Let the job finish its clean-up, then shut the service down.
    service->KillAllJobs();
    delete service;

    printStatus(jobManager, o.job, status);
    if (status == GEN_REP_NO_REPORT_OBJECT && o.type != 0) noteReportType(handle, o.type);
    if (o.waitUrl) {
        // The job is over: whatever it sent is in the connection.
        platform::unregisterRequester(requestId);
        ::shutdown(pair[1], SHUT_WR);
        requester.join();
        std::printf("URL reply:%s\n", urlReplyRead         ? ""
                                      : urlReply.replyType ? " incomplete (no end received)"
                                                           : " none");
        if (urlReplyRead) {
            std::printf("  reply %u for request %lld\n", urlReply.replyType,
                        static_cast<long long>(urlReply.requestId));
            for (const auto& item : urlReply.items) {
                uint32_t head = 0;
                if (item.data.size() >= 4) std::memcpy(&head, item.data.data(), 4);
                std::string text = item.data.size() > 4 ? item.data.substr(4) : "";
                if (item.type == 7702)
                    std::printf("  7702 start: report type %u, name \"%s\"\n", head, text.c_str());
                else if (item.type == 7701)
                    std::printf("  7701 %s: %s\n", head ? "URL" : "message", text.c_str());
                else
                    std::printf("  %u (%zu bytes)\n", item.type, item.data.size());
            }
            std::printf("  end %d\n", urlReply.status);
        }
        ::close(pair[0]);
        ::close(pair[1]);
    }
    printCausesAndEvents(jobManager, o.job);
    printFolder(reportFolder, filesChanged(reportFolder, reportsBefore));
    printJobLog(o.job);
    return kExitOk;
}
