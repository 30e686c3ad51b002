/*
 * Runs report manager tests in a private installation, with TestReport registered in place of the
 * library's report classes. SetUp() prepares settings, database and classes before it starts the
 * service; a test then adds rows, sets reportControl() and runs jobs through the harness. The
 * registered factory creates a TestReport, which records its inputs in the shared ReportControl
 * under its lock and ends the way chosen there. TearDown() drops the service before it restores
 * the classes and removes the installation.
 */
#include "ManagerFixture.h"

#include <map>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <stdexcept>

#include "CNMessageBase.h"
#include "DBtable.h"
#include "DemoInstallation.h"
#include "EvAdmTask.h"
#include "EvReportMgr.h"
#include "SqliteExec.h"

namespace {
const long kWaitMs = 60000;
}

// ---------------------------------------------------------------------------
// Test report
// ---------------------------------------------------------------------------

void ReportControl::reset() {
    std::lock_guard<std::mutex> g(lock);
    status = 0;
    throwError = false;
    fullDisk = false;
    database.clear();
    seen.clear();
    constructed.clear();
}

ReportProbe ReportControl::last() {
    std::lock_guard<std::mutex> g(lock);
    return seen.empty() ? ReportProbe() : seen.back();
}

ReportControl& reportControl() {
    static ReportControl c;
    return c;
}

TestReport::TestReport(unsigned long long type, unsigned long long jobId)
    : genReportBase(static_cast<unsigned long>(type), static_cast<unsigned long>(jobId)) {
    setTitle("Test report");
    std::lock_guard<std::mutex> g(reportControl().lock);
    reportControl().constructed.push_back(type);
}

// Records its inputs and copies the chosen behaviour under the lock, then works on the file
// without it. fullDisk is handled first and returns, so throwError has no effect when both are
// set.
int32_t TestReport::generateReport() {
    ReportControl& c = reportControl();
    ReportProbe p;
    p.reportFile = getReportFullFileName();
    p.schedName = getSchedName();
    p.delimiter = getTextDelim();
    p.delimiterBlank = m_delimiterBlank;
    p.userId = m_userId;
    p.format = m_format;
    p.ownerId = m_ownerId;
    p.taskId = m_taskId;
    p.subTaskId = m_subTaskId;
    p.constructedType = static_cast<unsigned long long>(m_reportType);
    int status;
    bool fail;
    bool fullDisk;
    {
        std::lock_guard<std::mutex> g(c.lock);
        p.calls = static_cast<int>(c.seen.size()) + 1;
        c.seen.push_back(p);
        status = c.status;
        fail = c.throwError;
        fullDisk = c.fullDisk;
        if (!c.database.empty())
            c.seen.back().selectionRows = scalarSqlite(
                c.database, "SELECT count(*) FROM RptJobSelection WHERE reportJobId = " + std::to_string(m_jobId));
    }
    if (fullDisk) {
        // The report's file lands on a full disk: the write error shows when
        // the notes step closes the file.
        if (FILE* f = getRptFile()) std::fclose(f);
        // Writes to /dev/full fail with ENOSPC, but the short line fits the stdio buffer, so
        // fputs() itself succeeds. The chosen status, 0 by default, is still returned: the manager
        // has to learn of the failure from the file.
        setRptFile(std::fopen("/dev/full", "w"));
        if (FILE* f = getRptFile()) std::fputs("<p>test report</p>\n", f);
        insertNotes(0, nullptr);
        return status;
    }
    if (FILE* f = getRptFile()) {
        std::fputs("<p>test report</p>\n", f);
        // Flushed so that the text is in the file even when the exception below leaves it open.
        std::fflush(f);
    }
    if (fail) throw std::runtime_error("test report failure");
    return status;
}

namespace {
// The factories the stand-ins replaced, by class name, to be put back.
std::map<std::string, RptReportFactory>& savedReportClasses() {
    static std::map<std::string, RptReportFactory> saved;
    return saved;
}
}  // namespace

// A failed ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
// to stop too.
void setUpReportOptions(EvReportMgr& manager, const std::string& optionsXml) {
    manager.createReportObject();
    ASSERT_EQ(manager.getStatus(), 0);
    CNMessageBase job(12, 262);
    ASSERT_EQ(job.unserialize(optionsXml), 0);
    CNMessageBase common = job.getObject("reportJobOption").getObject("reportOption").getObject("commonOpt");
    manager.getReportSetting(&common, nullptr);
    if (manager.m_reportType == 7715) {
        ASSERT_TRUE(manager.report()->isMultiFileReport());
    }
}

void registerTestReports(bool all) {
    auto factory = [](unsigned long long type, unsigned long long job) -> genReportBase* {
        return new TestReport(type, job);
    };
    auto replace = [&](const std::string& name) {
        // Saved on the first replacement only: SetUp() registers two classes and a test may
        // register all of them afterwards, and saving again would store the test factory as the
        // library's own.
        if (!savedReportClasses().count(name)) savedReportClasses()[name] = EvRptReportClassFactory(name);
        EvRptRegisterReportClass(name, factory);
    };
    if (all) {
        for (unsigned long long t = 7700; t <= 8100; ++t) {
            std::string name = EvRptReportClassName(t);
            if (!name.empty()) replace(name);
        }
    } else {
        replace("genReportsHiveCellGrowth");
        replace("genReportsBackupHistory");
    }
}

void unregisterTestReports() {
    // The library's own classes come back, as the other tests of the program
    // expect to find them.
    for (auto& [name, factory] : savedReportClasses()) EvRptRegisterReportClass(name, factory);
    // Emptied so that a second call restores nothing, as when a test has called this itself before
    // TearDown(), and a later registration saves afresh.
    savedReportClasses().clear();
}

// ---------------------------------------------------------------------------
// Installation with a demo database
// ---------------------------------------------------------------------------

const std::string& demoDatabaseTemplate() {
    static const std::string path = sharedDemoInstallation("rpt-manager-demo").path(kManagementDb);
    return path;
}

void ManagerTest::SetUp() {
    std::signal(SIGPIPE, SIG_IGN);  // a requester that went away is the test's failure, not a crash
    const std::string& source = demoDatabaseTemplate();
    inst.reset(new TempInstallation("rpt-manager"));
    inst->setSetting("Reports", "nScheduledReportsMaxThreads", "4");
    installDatabaseCopy(*inst, source);
    reportControl().reset();
    registerTestReports();
    logs.reset(new LogCapture());
    harness.reset(new ServiceHarness());
    ASSERT_NE(harness->service(), nullptr);
}

void ManagerTest::TearDown() {
    // Destroyed first, as the service uses the classes and files released below. A test may have
    // dropped it already; resetting an empty pointer does nothing.
    harness.reset();
    logs.reset();
    unregisterTestReports();
    dbconfig::resetThreadConnection();
    inst.reset();
}

void ManagerTest::exec(const std::string& sql) { execSqlite(inst->path("db/management.db"), sql); }

// Owner and user are both 1; a test that needs another owner updates the row afterwards, as is
// done for task 954 with ownerId 4.
void ManagerTest::addTask(long long taskId, int reportType, const std::string& optionsXml, long long jobId, int runMode,
                          long long requestId) {
    exec("INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions) VALUES (" +
         std::to_string(taskId) + ", 'test task', " + std::to_string(reportType) + ", 1, 1, " +
         std::to_string(runMode) + ", '" + dbQuoteText(optionsXml) + "');");
    exec("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (" + std::to_string(jobId) + ", " +
         std::to_string(taskId) + ", " + std::to_string(runMode) + ", " + std::to_string(requestId) + ");");
}

// The attribute strings go in unescaped, so callers pass complete, already quoted XML attributes;
// an empty commonAttrs leaves just reportType on commonOpt.
std::string ManagerTest::options(int reportType, const std::string& commonAttrs, const std::string& outputAttrs) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
           "<reportOption><commonOpt reportType=\"" +
           std::to_string(reportType) + "\" " + commonAttrs + "><outputOptions " + outputAttrs +
           "/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>";
}

int ManagerTest::runJob(long long jobId, int reportType, long long taskId) {
    return harness->runJob(jobId, reportType, taskId, kWaitMs);
}

std::vector<std::string> ManagerTest::reportFiles() const {
    std::vector<std::string> names = inst->list("Reports");
    names.erase(std::remove(names.begin(), names.end(), "XSLs"), names.end());
    return names;
}

// ---------------------------------------------------------------------------
// Requester
// ---------------------------------------------------------------------------

Requester::Requester(int64_t requestId) : m_requestId(requestId) {
    // Element 0 is the end the test reads, element 1 the job's. Close-on-exec keeps programs
    // started meanwhile from holding the job's end open, which would delay the end of the stream.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_fds) != 0) throw std::runtime_error("socketpair failed");
    // A safety limit for a reply that never ends (the test then fails).
    struct timeval limit {
        // The 60 seconds apply to each receive, not to the whole reply.
        60, 0
    };
    ::setsockopt(m_fds[0], SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    platform::registerRequester(requestId, CJySocket(m_fds[1]));
}

Requester::~Requester() {
    // Unregistered before the close, so that the registration does not outlive the descriptor,
    // whose number the system may reuse.
    platform::unregisterRequester(m_requestId);
    for (int fd : m_fds)
        if (fd >= 0) ::close(fd);
}

bool Requester::read(EvReply& reply) { return EvReadReply(m_fds[0], reply); }
