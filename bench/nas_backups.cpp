// The NAS backup report (7770) over generated archive files with three
// chunks each, each report run a child process of its own (its peak
// resident memory its own), in HTML (format 1) and comma-separated text
// (format 2), next to the sqlite3 shell writing one join that gives the
// same rows (an archive file with its chunks' bar codes and file markers)
// with -html and -csv.  At the largest size the demo's tasks run through
// the host as users' whole jobs over the same files: 77701 (HTML) and 77702
// (comma-separated), each with its wall and processor time, peak and
// private memory next to the report side's in its format, and its report's
// size; a failed host job, or one whose report is less than half the size
// of the report side's, ends the bench non-zero.
//
//   nas_backups [files ...]        (default 100000)
//
// Needs the sqlite3 shell on PATH.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "HostTask.h"
#include "genReportBase.h"
#include "report/storage/genReportsNASBackups.h"

namespace {

const int kReportJob = 20770;

// `files` archive files (ids from 1,000,000) of fileserver01 on the four
// copies of the demo's two policies, three chunks each on the volumes 901
// and 903 (bar codes 000201L8, 000202L8), listed by the report job.
std::string generate(long files) {
    const std::string n = std::to_string(files);
    return "DELETE FROM RptNasArchFile; DELETE FROM ArchChunk; DELETE FROM ArchChunkMapping;\n"
           "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + n + ")\n"
           "INSERT INTO RptNasArchFile (archFileId, hivecellId, clientId, copyId, name, backupTime, backupLevel)\n"
           "SELECT 1000000 + x, 2, 3, 1 + x % 4, 'NAS_fileserver01_share_' || x, 1765000000 + x,\n"
           "       CASE x % 3 WHEN 0 THEN 1 WHEN 1 THEN 2 ELSE 4 END FROM n;\n"
           "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(files * 3) + ")\n"
           "INSERT INTO ArchChunk (id, hivecellId, volumeId, fileMarkerNo)\n"
           "SELECT 1000000 + x, 2, CASE x % 2 WHEN 0 THEN 901 ELSE 903 END, x % 500 FROM n;\n"
           "INSERT INTO ArchChunkMapping (archFileId, hivecellId, archChunkId, chunkHivecellId)\n"
           "SELECT 1000000 + (id - 1000000 + 2) / 3, 2, id, 2 FROM ArchChunk WHERE id > 1000000 ORDER BY id;\n"
           "DELETE FROM RptJobSelection WHERE reportJobId = " + std::to_string(kReportJob) + ";\n"
           "INSERT INTO RptJobSelection (reportJobId, userId) VALUES (" + std::to_string(kReportJob) + ", 0);\n";
}

// The shell's side: the same rows in one join.
const char* const kJoin =
    "SELECT g.name, gc.name, c.name, f.name, f.backupTime, f.backupLevel,\n"
    "       group_concat(COALESCE(NULLIF(m.BarCode, ''), ' '), '; '), group_concat(ac.fileMarkerNo, '; ')\n"
    "  FROM RptNasArchFile f\n"
    "  JOIN RptJobSelection s ON s.reportJobId = :jobId\n"
    "  LEFT JOIN APP_Client c ON c.id = f.clientId\n"
    "  LEFT JOIN archGroupCopy gc ON gc.id = f.copyId\n"
    "  LEFT JOIN archGroup g ON g.id = gc.archGroupId\n"
    "  LEFT JOIN ArchChunkMapping acm ON acm.archFileId = f.archFileId AND acm.hivecellId = f.hivecellId\n"
    "  LEFT JOIN ArchChunk ac ON ac.id = acm.archChunkId AND ac.hivecellId = acm.chunkHivecellId\n"
    "  LEFT JOIN RptMmVolume v ON v.volumeId = ac.volumeId\n"
    "  LEFT JOIN MMMedia m ON m.MediaId = v.mediaId\n"
    " GROUP BY f.archFileId, f.hivecellId\n"
    " ORDER BY g.name, gc.copy, f.archFileId;\n";

long long fileBytes(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::string reportFile(const std::string& folder, int format) {
    return folder + "/NasBackups" + (format == 2 ? ".csv" : ".html");
}

// A report run: its figures (processor time among them) and report size.
struct Side {
    bench::ReportFigures figures;
    long long bytes = 0;
};

Side runReport(const std::string& folder, int format) {
    Side side;
    side.figures = bench::runReportInChild([&] {
        genReportsNASBackups report(kReportJob);
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        report.setReportDir(folder.c_str(), folder.size());
        report.setReportFile(reportFile(folder, format).c_str());
        return static_cast<int>(report.generateReport());
    });
    side.bytes = fileBytes(reportFile(folder, format));
    return side;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<long> sizes = bench::jobCounts(argc, argv, "nas_backups [files ...]", {100000});
    if (sizes.empty()) return 2;
    const std::string home = bench::demoHome("nas");
    if (home.empty()) return 1;
    const bench::RemovedAtEnd removed(home);
    const std::string db = home + "/db/management.db";
    const std::string folder = home + "/Reports";
    const std::string join = home + "/nas_join.sql";
    if (FILE* f = std::fopen(join.c_str(), "w")) {
        std::fputs(kJoin, f);
        std::fclose(f);
    } else {
        return 1;
    }
    const long largest = *std::max_element(sizes.begin(), sizes.end());
    for (long files : sizes) {
        if (!bench::runSql(home, "nas_generate.sql", generate(files))) return 1;
        std::printf("7770 over %ld archive files with 3 chunks each (rows counted as archive files)\n", files);
        for (int format : {1, 2}) {
            const Side side = runReport(folder, format);
            bench::printNextToShell(files, format, side.figures, db, join, ":jobId", kReportJob);
            if (files != largest) continue;
            const char* label = format == 1 ? "77701 (HTML)" : "77702 (CSV)";
            const bench::HostRun host = bench::runHostTask(home, format == 1 ? 77701 : 77702);
            if (!bench::printHostJob(label, host, side.figures.seconds, side.figures.cpuSeconds, side.figures.peakKb)) return 1;
            const long long bytes = fileBytes(host.reportFile);
            std::printf("    report %lld bytes (the report side's %lld)\n", bytes, side.bytes);
            if (bytes * 2 < side.bytes) {
                std::fprintf(stderr, "host job %s: its report does not hold the generated files\n", label);
                return 1;
            }
        }
    }
    return 0;
}
