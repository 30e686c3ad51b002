// The job history of all jobs (7795) as the XML document (format 12) over a
// large generated history: a third of the rows administrative jobs, a third
// backup jobs (demo/gen-jobhistory-large.py), a third restore jobs, all
// listed by one report job, so that the administrative, backup and restore
// sections each write their fragments.  Each report run is a child process
// of its own, so that its peak resident memory is its own.  Prints rows per
// second (job fragments written), peak memory and the document's size for
// each size.  At the largest size the demo's job history of all jobs as the
// XML document (task 77958: every period, the generated jobs among them)
// runs through the host as a user's job, with its wall and processor time,
// peak and private memory next to the report's; its document must hold a
// fragment for every generated job of each section, and a failed host job
// ends the bench.
//
//   jobhistory_xml_rows [rows ...]        (default 10000 1000000)
//
// Needs python3 and the sqlite3 shell on PATH.
#include <ftw.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "report/history/job_history/genReportsJobHistory.h"
#include "BenchProcess.h"
#include "HostTask.h"
#include "genReportBase.h"

namespace {

const int kReportJob = 20799;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

bench::ReportFigures runReport(const std::string& folder) {
    return bench::runReportInChild([&] {
        genReportsJobHistory report(7795, kReportJob);
        report.setFormat(12);
        report.setFormatToXML();
        report.setReportDir(folder.c_str(), folder.size());
        const std::string file = folder + "/JobHistory.xml";
        report.setReportFile(file.c_str());
        return static_cast<int>(report.generateReport());
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<long> sizes = bench::jobCounts(argc, argv, "jobhistory_xml_rows [rows ...]");
    if (sizes.empty()) return 2;
    const std::string home = bench::demoHome("jobhistoryxml");
    if (home.empty()) return 1;
    const std::string folder = home + "/Reports";
    const long largest = *std::max_element(sizes.begin(), sizes.end());
    const std::vector<std::string> fragments = {"<Rpt_AdminJobSummary", "<Rpt_BackupJobDetails",
                                                "<Rpt_RestoreJobDetails"};
    int rc = 0;
    for (long rows : sizes) {
        const long backups = rows / 3;
        const long restores = rows / 3;
        const long admins = rows - backups - restores;
        // Each generator sets its own selection of the report job; the
        // last one lists every period, grouped by client.
        if (!bench::generateAdminJobs(home, admins, kReportJob, 31, false) ||
            !bench::generateRestoreJobs(home, restores, kReportJob) ||
            !bench::generateJobHistory(home, backups, kReportJob) ||
            !bench::runSql(home, "select-all.sql", bench::selectEverything(kReportJob, 2)))
            return 1;
        std::printf("7795 XML over %ld generated rows (%ld administrative, %ld backup, %ld restore jobs)\n", rows,
                    admins, backups, restores);
        const bench::ReportFigures r = runReport(folder);
        // The demo's own jobs are listed too: the rate is of the job
        // fragments written.
        const bench::DocumentLines d = bench::countLines(folder + "/JobHistory.xml", fragments);
        if (d.bytes < 0) return 1;
        bench::printReport("XML ", d.lines[0] + d.lines[1] + d.lines[2], r);
        std::printf("  document: %lld bytes; fragments: %ld administrative, %ld backup, %ld restore\n", d.bytes,
                    d.lines[0], d.lines[1], d.lines[2]);
        if (rows != largest) continue;
        const bench::HostRun host = bench::runHostTask(home, 77958);
        const bench::DocumentLines h = bench::countLines(host.reportFile, fragments);
        std::printf("  host job 77958 (XML) document: %lld bytes; fragments: %ld administrative, %ld backup, %ld "
                    "restore\n",
                    h.bytes, h.lines.empty() ? 0 : h.lines[0], h.lines.empty() ? 0 : h.lines[1],
                    h.lines.empty() ? 0 : h.lines[2]);
        if (!bench::printHostJob("77958 (XML)", host, r.seconds, r.cpuSeconds, r.peakKb)) {
            rc = 1;
            break;
        }
        // The host builds the demo database again when the demo files it was
        // built from changed meanwhile, and the generated jobs go with it.
        if (h.bytes < 0 || h.lines[0] < admins || h.lines[1] < backups || h.lines[2] < restores) {
            std::fprintf(stderr, "host job 77958 listed fewer jobs than were generated\n");
            rc = 1;
            break;
        }
    }
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return rc;
}
