// Fixtures of the report manager tests: a throw-away installation with its
// own copy of the demo database, the service library driven as the host
// drives it, and a test report class registered for two report classes
// (7713 genReportsHiveCellGrowth, 7715 genReportsBackupHistory) that records
// what the manager handed it and returns a chosen status.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EvReturnData.h"
#include "ServiceHarness.h"
#include "TempInstallation.h"
#include "genReportBase.h"

// What the test report saw at generateReport().
struct ReportProbe {
    int calls = 0;
    std::string reportFile;
    std::string schedName;
    std::string delimiter;
    bool delimiterBlank = false;
    long userId = 0, format = 0, ownerId = 0, taskId = 0, subTaskId = 0;
    unsigned long long constructedType = 0;
    // Rows of the job's stored selection while the report ran ("" unless
    // ReportControl::database is set).
    std::string selectionRows;
};

// The behaviour of the next test reports, and what they recorded.
struct ReportControl {
    std::mutex lock;
    int status = 0;           // generateReport() result
    bool throwError = false;  // generateReport() throws std::runtime_error
    bool fullDisk = false;    // generateReport() writes its file on a full disk
    std::string database;     // the database whose stored selection the report counts
    std::vector<ReportProbe> seen;
    std::vector<unsigned long long> constructed;  // types given to constructors
    void reset();
    ReportProbe last();
};
ReportControl& reportControl();

class TestReport : public genReportBase {
public:
    TestReport(unsigned long long type, unsigned long long jobId);
    int32_t generateReport() override;
};

// Registers the test report for the classes of 7713 and 7715 (and, with
// all, for every class of the report-type table).
void registerTestReports(bool all = false);
void unregisterTestReports();

// The report object of a manager with the common options of a job's
// options document, as the job sets it up before naming its files; the
// backup job summary in text is multi-file (asserted).
class EvReportMgr;
void setUpReportOptions(EvReportMgr& manager, const std::string& optionsXml);

// The demo database, built once per test program; copied for each test.
const std::string& demoDatabaseTemplate();

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // SQL on this test's database (set-up only).
    void exec(const std::string& sql);
    // A new task with the given options (a TMMsg::JobOption document), run
    // by jobId with the run mode and request id.
    void addTask(long long taskId, int reportType, const std::string& optionsXml, long long jobId, int runMode = 2,
                 long long requestId = 0);
    // Options of a report with common options attributes and output attributes.
    static std::string options(int reportType, const std::string& commonAttrs, const std::string& outputAttrs);
    // Submits "-t type -a task -j job" and waits for the completion; the status.
    int runJob(long long jobId, int reportType, long long taskId = 0);
    std::vector<JobPendingCause> causes(long long jobId) { return harness->jobManager().pendingCauses(jobId); }
    std::vector<std::string> reportFiles() const;  // names in Reports

    std::unique_ptr<TempInstallation> inst;
    std::unique_ptr<LogCapture> logs;
    std::unique_ptr<ServiceHarness> harness;
};

// A requester's connection: register it under a request id, read the reply.
class Requester {
public:
    explicit Requester(int64_t requestId);
    ~Requester();
    // Reads the reply up to its end; false when it is incomplete.
    bool read(EvReply& reply);
    int jobSide() const { return m_fds[1]; }

private:
    int64_t m_requestId;
    int m_fds[2] = {-1, -1};
};
