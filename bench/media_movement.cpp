// The media movement report (7767) over many tracked media: the table in
// HTML (format 1) and comma-separated text (format 2), rows per second and
// peak memory, next to the sqlite3 shell writing the body's result (-html,
// -csv); then the XML road (format 10) with the store's default sheet over
// the body of the first `xmlMedia` media (about 46 MB at the default, 50 MB at 120000):
// seconds and peak memory.  Each medium has two volumes, so N media give 2N
// volume rows; the report holds one medium's rows at a time.  Each report
// run is a child process of its own, so that its peak resident memory is
// its own.  Before the XML road, over every generated medium, the demo's
// media movement tasks run through the host as users' jobs (77671 HTML by
// source location, 77672 comma-separated with the movement jobs of the
// weekly policy), each with its wall and processor time, peak and private
// memory next to the report side's, and the size and lines of its report; a
// failed report run (no data included) or host job ends the bench non-zero.
//
//   media_movement [media [xmlMedia]]   (defaults 500000: 1,000,000 volume rows; 110000)
//
// Needs the sqlite3 shell on PATH.
#include <sys/stat.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../report/storage/media_movement/genReportsMediaMovement.h"
#include "BenchProcess.h"
#include "HostTask.h"
#include "genRptXSL.h"

namespace {

const int kReportJob = 29767;

bench::ReportFigures runReport(const std::string& folder, int format, const std::string& sheet = "") {
    return bench::runReportInChild([&] {
        genReportsMediaMovement report(kReportJob);
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        if (!sheet.empty()) report.setStyleSheet(sheet.c_str());
        report.setReportDir(folder.c_str(), folder.size());
        const std::string file = folder + (format == 2 ? "/MediaMovement.csv" : "/MediaMovement.html");
        report.setReportFile(file.c_str());
        int status = static_cast<int>(report.generateReport());
        // The manager's last step of the XML road: a transform that failed
        // fails the report.
        if (status == 0 && report.getRetStatus() != GEN_REP_SUCCESS) status = static_cast<int>(report.getRetStatus());
        return status;
    });
}

// `media` tape media of library 1 with two volumes each, every one moving
// from the library to a vault by the weekly policy, and the report job's
// selection (its user, the administrator): a job without one lists no
// medium.
bool generateMedia(const std::string& home, long media) {
    std::ostringstream sql;
    sql << "DELETE FROM RptTmMovement WHERE mediaId >= 10000000;\n"
        << "DELETE FROM RptMdVolume WHERE mediaId >= 10000000;\n"
        << "DELETE FROM RptMdMedium WHERE mediaId >= 10000000;\n"
        << "DELETE FROM RptJhMedia WHERE id >= 10000000;\n"
        << "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " << media - 1 << ")\n"
        << "INSERT INTO RptJhMedia (id, barcode, libraryId, mediaAgentId) "
           "SELECT 10000000 + i, printf('BM%08d', i), 1, 8 FROM n;\n"
        << "INSERT INTO RptMdMedium (mediaId, mediaType, copyId, mediaStatus, locKind, location, containerId, "
           "containerName) SELECT id, 'LTO-6', 1 + (id % 2), 3 + 2 * (id % 2), 1, 'Vault', id % 3, "
           "CASE WHEN id % 3 > 0 THEN 'Box ' || (id % 50) ELSE '' END FROM RptJhMedia WHERE id >= 10000000;\n"
        << "INSERT INTO RptMdVolume (volumeId, mediaId, side, volumeFlags, lastBackupTime, dataBytes) "
           "SELECT 2 * id, id, 1, 2, 1764000000, 1073741824 FROM RptJhMedia WHERE id >= 10000000 "
           "UNION ALL SELECT 2 * id + 1, id, 2, 1, 1764100000, 536870912 FROM RptJhMedia WHERE id >= 10000000;\n"
        << "INSERT INTO RptTmMovement (mediaId, actionId, policyId, sourceId, destinationId, currentId, dueBack, "
           "status, startTime) SELECT id, id, 1, 1, 2 + (id % 2), 4, 1767225600, 1, 1765000000 FROM RptJhMedia "
           "WHERE id >= 10000000;\n"
        << "INSERT OR REPLACE INTO RptJobSelection (reportJobId, userId) VALUES (" << kReportJob << ", 1);\n";
    return bench::runSql(home, "movement_rows.sql", sql.str());
}

// Keeps the movements of the first `media` generated media.
bool keepMovements(const std::string& home, long media) {
    return bench::runSql(home, "movement_keep.sql",
                         "DELETE FROM RptTmMovement WHERE mediaId >= " + std::to_string(10000000 + media) + ";\n");
}

long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<long> sizes =
        bench::jobCounts(argc, argv, "media_movement [media [xmlMedia]]", {500000, 110000});
    if (sizes.empty()) return 2;
    const long media = sizes[0];
    const long xmlMedia = sizes.size() > 1 ? sizes[1] : 110000;
    const std::string home = bench::demoHome("mediamove");
    if (home.empty()) return 1;
    const bench::RemovedAtEnd removed(home);
    const std::string db = home + "/db/management.db";
    const std::string folder = home + "/Reports";
    const std::string body = std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptGetTmMedia.sql";
    if (!generateMedia(home, media)) return 1;
    std::printf("7767 over %ld generated media (%ld volume rows)\n", media, 2 * media);
    bench::ReportFigures figures[3];
    for (int format : {1, 2}) {
        figures[format] = runReport(folder, format);
        bench::printNextToShell(2 * media, format, figures[format], db, body, ":jobId", kReportJob);
        if (figures[format].status != 0) return 1;
    }
    for (int format : {1, 2})
        if (!bench::runAndPrintHostJob(home, format == 1 ? 77671 : 77672, format == 1 ? "77671 (HTML)" : "77672 (CSV)",
                                       figures[format].seconds, figures[format].cpuSeconds, figures[format].peakKb))
            return 1;

    // The XML road: the body of the first xmlMedia media through the sheet.
    if (!keepMovements(home, xmlMedia)) return 1;
    const std::string sheet = folder + "/MediaMovementSheet.xsl";
    {
        genRptXSL generator(7767, 0);
        if (!generator.initialize(sheet)) {
            std::fprintf(stderr, "cannot open the style sheet %s\n", sheet.c_str());
            return 1;
        }
        generator.writeMediaMovementSheet();
        if (!generator.finish()) {
            std::fprintf(stderr, "cannot write the style sheet %s\n", sheet.c_str());
            return 1;
        }
    }
    const bench::ReportFigures x = runReport(folder, 10, sheet);
    std::printf("7767 XML road over %ld media: status %d, %.2f s, peak %ld KB, report %lld bytes\n", xmlMedia,
                x.status, x.seconds, x.peakKb, fileSize(folder + "/MediaMovement.html"));
    return x.status == 0 ? 0 : 1;
}
