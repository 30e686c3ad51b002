// The media information report (7766) over many media: the summary table
// and the media table in HTML (format 1) and comma-separated text (format 2),
// rows per second and peak memory, next to the sqlite3 shell writing the
// body's result (-html, -csv).  Each medium has two volumes, so N media give
// 2N volume rows; the report holds one medium's rows at a time, so its peak
// memory stays flat as N grows.  Each report run is a child process of its
// own, so that its peak resident memory is its own.  At the largest size the
// demo's media information tasks run through the host as users' jobs (77661
// HTML by library, with the bench's selection bits; 77663 comma-separated),
// each with its wall and processor time, peak and private memory next to
// the report side's, and the size and lines of its report; a failed host job
// ends the bench non-zero.
//
//   media_info_table [media ...]        (default 500000: 1,000,000 volume rows)
//
// Needs the sqlite3 shell on PATH.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../report/storage/media_info/genReportsMediaInfo.h"
#include "BenchProcess.h"
#include "CNMessageBase.h"
#include "HostTask.h"

namespace {

const int kReportJob = 29766;
// Every media-status selection bit, grouped by library.
const unsigned long long kFlags = 1644206471ULL | 0x10000ULL;

bench::ReportFigures runReport(const std::string& folder, int format) {
    return bench::runReportInChild([&] {
        genReportsMediaInfo report(kReportJob);
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        report.setReportDir(folder.c_str(), folder.size());
        const std::string file = folder + (format == 2 ? "/MediaInfo.csv" : "/MediaInfo.html");
        report.setReportFile(file.c_str());
        return static_cast<int>(report.generateReport());
    });
}

// `media` tape media of library 1 with two volumes each, and the report
// job's selection (its flag word).
bool generateMedia(const std::string& home, long media) {
    std::ostringstream sql;
    sql << "DELETE FROM RptMdVolume WHERE mediaId >= 10000000;\n"
        << "DELETE FROM RptMdMedium WHERE mediaId >= 10000000;\n"
        << "DELETE FROM RptJhMedia WHERE id >= 10000000;\n"
        << "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " << media - 1 << ")\n"
        << "INSERT INTO RptJhMedia (id, barcode, libraryId, mediaAgentId) "
           "SELECT 10000000 + i, printf('BM%08d', i), 1, 8 FROM n;\n"
        << "INSERT INTO RptMdMedium (mediaId, mediaType, description, copyId, mediaStatus, locKind, location, "
           "creationTime, reusesThreshold, reuses) "
           "SELECT id, 'LTO-6', 'bench', 1 + (id % 2), 3 + 2 * (id % 2), 1, printf('Slot %d', id - 10000000 + 20), "
           "1740000000, 100, id % 97 FROM RptJhMedia WHERE id >= 10000000;\n"
        << "INSERT INTO RptMdVolume (volumeId, mediaId, side, volumeFlags, lastBackupTime, dataBytes) "
           "SELECT 2 * id, id, 1, 2, 1764000000, 1073741824 FROM RptJhMedia WHERE id >= 10000000 "
           "UNION ALL SELECT 2 * id + 1, id, 2, 1, 1764100000, 536870912 FROM RptJhMedia WHERE id >= 10000000;\n"
        << "INSERT OR REPLACE INTO RptJobSelection (reportJobId, flags) VALUES (" << kReportJob << ", " << kFlags
        << ");\n"
        // The report reads its flag word from the task of its job.
        << "INSERT OR REPLACE INTO TM_JobTask (jobId, taskId) VALUES (" << kReportJob << ", 77661);\n"
        << "UPDATE TM_TaskBitOptions SET bits = " << kFlags << " WHERE taskId = 77661;\n";
    return bench::runSql(home, "media_rows.sql", sql.str());
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<long> sizes = bench::jobCounts(argc, argv, "media_info_table [media ...]", {500000});
    if (sizes.empty()) return 2;
    const std::string home = bench::demoHome("mediainfo");
    if (home.empty()) return 1;
    const bench::RemovedAtEnd removed(home);
    const std::string db = home + "/db/management.db";
    const std::string folder = home + "/Reports";
    const std::string body = std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptGetMediaList.sql";
    for (long media : sizes) {
        if (!generateMedia(home, media)) return 1;
        std::printf("7766 over %ld generated media (%ld volume rows)\n", media, 2 * media);
        bench::ReportFigures figures[3];
        for (int format : {1, 2}) {
            figures[format] = runReport(folder, format);
            bench::printNextToShell(2 * media, format, figures[format], db, body, ":jobId", kReportJob);
        }
        if (media != *std::max_element(sizes.begin(), sizes.end())) continue;
        for (int format : {1, 2})
            if (!bench::runAndPrintHostJob(home, format == 1 ? 77661 : 77663,
                                           format == 1 ? "77661 (HTML)" : "77663 (CSV)", figures[format].seconds,
                                           figures[format].cpuSeconds, figures[format].peakKb))
                return 1;
    }
    return 0;
}
