// The data aging simulation of the data aging troubleshooting report (7739)
// over a generated domain, against the sqlite3 shell running the same
// bodies with the same parameters in the same order on the same database.
//
// Builds the demo database in a throw-away installation and adds policy 99
// with a primary copy 991 (30 days, 2 cycles) and a secondary copy 992 fed
// by it (60 days, 4 cycles, monthly extended retention), and `subclients`
// file-system subclients (default 10,000) with 30 jobs each (a full every
// 7th day) copied to 992: 60 job copies per subclient.  Report job 4999001
// selects the policy.  For each batch size (10, 100, 1,000):
//   (a) the report's simulation (createRptTempTbl, generateData) in a
//       program of its own, and
//   (b) the sqlite3 shell reading the bodies of db/sqlite/ in the order the
//       simulation runs them (the aging chains' step tables), with their
//       parameters set,
// each with its peak resident memory: job copies simulated per second and
// the ratio of the report's time to the shell's.  After the last batch size,
// with its batches, the demo's data aging troubleshooting task in HTML
// (77391: every storage policy, the generated one among them, the whole
// report) runs through the host as a user's job, with its wall and
// processor time, peak and private memory next to the report side's
// simulation, and the size and lines of its report; a failed host job ends
// the bench non-zero.
//
//   data_aging_simulation [subclients]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../tests/support/DaShellScript.h"
#include "BenchProcess.h"
#include "CNMessageBase.h"
#include "DBtable.h"
#include "HostTask.h"
#include "report/config/data_aging/genReportsDataAgingTroubleShooting.h"

namespace {

constexpr int kReportJob = 4999001;

std::string domainSql(long subclients) {
    const std::string n = std::to_string(subclients);
    return "INSERT INTO archGroup (id, defaultCopy, name, description, maxStreams, type, incrSP, origHChiveCellID, "
           "origHCarchGroupId, flags, mediaPassword, TimeZoneType, TimeZone, logSP) VALUES "
           "(99, 991, 'Bench Plan', '', 1, 1, 0, 2, 0, 0, '', 0, '', 0);\n"
           "INSERT INTO archGroupCopy (id, archGroupId, copy, name, flags, isActive, type, startTime, "
           "origHChiveCellID, origHCarchCopyId, sourceCopyId, description, dedupeFlags, extendedFlags, endTime) VALUES "
           "(991, 99, 1, 'Primary', 0, 1, 1, 0, 2, 0, 0, '', 0, 0, 0), "
           "(992, 99, 2, 'Secondary', 0, 1, 2, 0, 2, 0, 991, '', 0, 0, 0);\n"
           "INSERT INTO RptCopyRule (copyId, archGroupId, copyName, retentionDays, retentionCycles) VALUES "
           "(991, 99, 'Primary', 30, 2), (992, 99, 'Secondary', 60, 4);\n"
           "INSERT INTO RptCopyExtRule (copyId, seq, extRuleId, extDays) VALUES (992, 1, 8, 365);\n"
           "WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < " +
           n +
           ")\nINSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, "
           "subclientStatus, dataArchGrpId, logArchGrpId, refTime, modified) "
           "SELECT 1000000 + x, 3, 33, 1, 1, 'bench' || x, 8, 99, 0, 0, 0 FROM s;\n"
           "WITH RECURSIVE d(y) AS (SELECT 0 UNION ALL SELECT y + 1 FROM d WHERE y < 29), "
           "now(t) AS (SELECT CAST(strftime('%s', 'now') AS INTEGER))\n"
           "INSERT INTO JMBkpStats (jobId, hiveCellId, appId, appType, status, bkpLevel, servStartDate, servEndDate, "
           "agedTime) SELECT 50000000 + (a.id - 1000000) * 100 + y, 2, a.id, 33, 1, CASE WHEN y % 7 = 0 THEN 1 ELSE 2 "
           "END, t - y * 86400, t - y * 86400 + 3600, 0 FROM APP_Application a, d, now WHERE a.dataArchGrpId = 99;\n"
           "INSERT INTO RptStJobCopy (jobId, copyId, copyStatus) SELECT jobId, 992, 100 FROM JMBkpStats "
           "WHERE jobId >= 50000000;\n"
           // The job-copy facts that put each job on both copies: holding its
           // data on the primary, copied two hours after its end to the
           // secondary.
           "INSERT INTO RptJcJobCopy (jobId, hiveCellId, copyId, dataState, copyTime) "
           "SELECT jobId, 2, 991, 100, 0 FROM JMBkpStats WHERE jobId >= 50000000 "
           "UNION ALL SELECT jobId, 2, 992, 100, servEndDate + 7200 FROM JMBkpStats WHERE jobId >= 50000000;\n"
           "INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (" +
           std::to_string(kReportJob) + ", 4, 99);\n"
           // Its user, the administrator: the copies a job's user may not
           // see are not simulated, and a job without a user sees none.
           "INSERT OR REPLACE INTO RptJobSelection (reportJobId, userId) VALUES (" +
           std::to_string(kReportJob) + ", 1);\n";
}

// The report side, in a program of its own: the simulation on the report's
// transaction, rolled back at the end.
int reportSide(const std::string& home) {
    YVPI_Focus::setInstanceHome(home);
    std::unique_ptr<genReportsDataAgingTroubleShooting> report(new genReportsDataAgingTroubleShooting(kReportJob));
    CNMessageBase options(12, 262);
    if (options.unserialize("<TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType=\"7739\" "
                            "userId=\"1\"><outputOptions format=\"1\"/><locale localeId=\"0\"/></commonOpt>"
                            "<dataAgingOptions option1=\"0\" option3=\"1\"/></reportOption></reportJobOption>"
                            "</TMMsg_JobOption>") != 0)
        return 1;
    report->setReportOptions(options);
    report->setUserId(1);
    report->setTransaction(std::unique_ptr<DBtran>(new DBtran(true)));
    int rc = report->createRptTempTbl();
    if (rc == 0) rc = report->generateData("");
    std::unique_ptr<DBtran> tran = report->releaseTransaction();
    if (tran && (tran->getState() & DBtran::STATE_OPEN)) tran->rollbackTran();
    return rc == 0 ? 0 : 1;
}

// The wall time of a program run; its processor time into *cpu, if given.
double timed(const std::vector<std::string>& argv, const char* in, long* peak, int* rc, double* cpu = nullptr) {
    const double cpuBefore = bench::childCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    *rc = bench::run(argv, in, peak, true);
    if (cpu) *cpu = bench::childCpuSeconds() - cpuBefore;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--report") return reportSide(argv[2]);
    const long subclients = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    if (subclients <= 0) {
        std::fprintf(stderr, "usage: data_aging_simulation [subclients]\n");
        return 2;
    }
    const std::string home = bench::demoHome("da-sim");
    if (home.empty()) return 1;
    const bench::RemovedAtEnd removed(home);
    if (!bench::runSql(home, "domain.sql", domainSql(subclients))) return 1;
    const std::string db = home + "/db/management.db";
    const long jobCopies = subclients * 60;
    std::printf("data aging simulation: %ld subclients, %ld job copies on two copies\n", subclients, jobCopies);
    double report = 0, reportCpu = 0;
    long reportPeak = 0;
    for (int batchSize : {10, 100, 1000}) {
        if (!bench::runSql(home, "batch.sql",
                           "INSERT OR REPLACE INTO MMConfigs (name, value) VALUES "
                           "('DA_CONFIG_NUMBER_OF_APPID_TO_LOOP', " +
                               std::to_string(batchSize) + ");\n"))
            return 1;
        long shellPeak = 0;
        int reportRc = 0, shellRc = 0;
        report = timed({argv[0], "--report", home}, nullptr, &reportPeak, &reportRc, &reportCpu);
        const std::string script = home + "/simulation-" + std::to_string(batchSize) + ".sql";
        if (FILE* f = std::fopen(script.c_str(), "w")) {
            // Every subclient is of the rules chain's kind: the other chains
            // take nothing.
            const long rulesBatches = (subclients + batchSize - 1) / batchSize;
            std::fputs(dashell::simulationScript(RPT_SOURCE_DIR, kReportJob, 0, batchSize,
                                                 {{dachain::Chain::ByRules, rulesBatches}}, false)
                           .c_str(),
                       f);
            std::fclose(f);
        }
        const double shell = timed({"sqlite3", "-bail", db}, script.c_str(), &shellPeak, &shellRc);
        std::printf("batch size %4d: report %.2f s, %.0f job copies/s, peak %ld KB (exit %d); "
                    "sqlite3 %.2f s, %.0f job copies/s, peak %ld KB (exit %d); ratio (report time to shell) %.2f\n",
                    batchSize, report, jobCopies / report, reportPeak, reportRc, shell, jobCopies / shell, shellPeak,
                    shellRc, report / shell);
        std::fflush(stdout);
    }
    return bench::runAndPrintHostJob(home, 77391, "77391 (HTML)", report, reportCpu, reportPeak) ? 0 : 1;
}
