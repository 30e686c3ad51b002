// The user capability report (7799) over many capability rows, in HTML
// (format 1) and comma-separated text (format 2): rows per second and peak
// memory, next to the sqlite3 shell's -html and -csv writing the rows of the
// same body (RptGetCapabilities).  The rows come from generated user groups
// and users, four security associations each (four rows: one per entity
// type and capability set); each report run is a child process of its own.
// At the largest size the demo's user capability tasks run through the host
// as users' jobs (77991 HTML, 77992 comma-separated, every group and user),
// each with its wall and processor time, peak and private memory next to the
// report side's, and the size and lines of its report; a failed host job
// ends the bench non-zero.
//
//   user_capability [rows ...]        (default 200000)
//
// Needs the sqlite3 shell on PATH.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../report/config/genReportsUserCapability.h"
#include "BenchProcess.h"
#include "CNMessageBase.h"
#include "HostTask.h"

namespace {

const int kReportJob = 29799;

bench::ReportFigures runReport(const std::string& folder, int format) {
    return bench::runReportInChild([&] {
        genReportsUserCapability report(kReportJob);
        CNMessageBase job("TMMsg::JobOption");
        job.object("reportJobOption")->object("reportOption");
        report.setReportOptions(job);
        report.setUserId(1);
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        report.setReportDir(folder.c_str(), folder.size());
        const std::string file = folder + (format == 2 ? "/UserCapabilities.csv" : "/UserCapabilities.html");
        report.setReportFile(file.c_str());
        // The job's selection (its user), as the job manager stores it; the
        // body reads it, and so does the shell's run of the body after.
        if (report.storeJobSelection() != 0) return -1;
        return static_cast<int>(report.generateReport());
    });
}

// rows / 4 owners, a fifth of them user groups, each with four associations
// of its own (client, media agent, storage policy, client group).
bool generateRows(const std::string& home, long rows) {
    const long owners = rows / 4;
    const long groups = owners / 5;
    std::ostringstream sql;
    sql << "DELETE FROM UMSecurityAssociations WHERE id >= 90000000;\n"
        << "DELETE FROM UMGroups WHERE id >= 90000000;\n"
        << "DELETE FROM UMUsers WHERE id >= 90000000;\n"
        << "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " << groups - 1 << ")\n"
        << "INSERT INTO UMGroups (id, groupFlags, name) SELECT 90000000 + i, 1, 'Bench group ' || i FROM n;\n"
        << "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " << owners - groups - 1 << ")\n"
        << "INSERT INTO UMUsers (id, login, enabled, flags) SELECT 90000000 + i, 'bench.user' || i, i % 9 <> 0, 1 "
           "FROM n;\n"
        << "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " << owners - 1 << "),\n"
        << " a(k, type, entity, caps) AS (VALUES (0, 1, 3, 1), (1, 3, 9, 3), (2, 5, 1, 5), (3, 28, 1, 7))\n"
        << "INSERT INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, capabilities)\n"
        << "SELECT 90000000 + i * 4 + k, CASE WHEN i >= " << groups << " THEN 90000000 + i - " << groups
        << " ELSE 0 END, CASE WHEN i < " << groups << " THEN 90000000 + i ELSE 0 END, type, entity, caps FROM n, a;\n";
    return bench::runSql(home, "capability_rows.sql", sql.str());
}

}  // namespace

int main(int argc, char** argv) {
    static const char* const usage = "user_capability [rows ...]";
    const std::vector<long> sizes = bench::jobCounts(argc, argv, usage, {200000});
    if (sizes.empty()) return 2;
    for (long n : sizes)
        if (n < 20) {
            std::fprintf(stderr, "usage: %s (at least 20 rows)\n", usage);
            return 2;
        }
    const std::string home = bench::demoHome("usercap");
    if (home.empty()) return 1;
    const bench::RemovedAtEnd removed(home);
    const std::string db = home + "/db/management.db";
    const std::string folder = home + "/Reports";
    const std::string body = std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptGetCapabilities.sql";
    for (long rows : sizes) {
        if (!generateRows(home, rows)) return 1;
        std::printf("7799 over about %ld generated capability rows (and the demo's)\n", rows);
        bench::ReportFigures figures[3];
        for (int format : {1, 2}) {
            figures[format] = runReport(folder, format);
            bench::printNextToShell(rows, format, figures[format], db, body, ":jobId", kReportJob);
        }
        if (rows != *std::max_element(sizes.begin(), sizes.end())) continue;
        for (int format : {1, 2})
            if (!bench::runAndPrintHostJob(home, format == 1 ? 77991 : 77992, format == 1 ? "77991 (HTML)" : "77992 (CSV)",
                                           figures[format].seconds, figures[format].cpuSeconds, figures[format].peakKb))
                return 1;
    }
    return 0;
}
