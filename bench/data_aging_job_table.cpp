// The job table of the data aging report (7739) over many job rows: HTML
// (format 1) and comma-separated text (format 2), rows per second and peak
// memory, next to the sqlite3 shell writing the job rows' body (-html,
// -csv).  Each report run is a child process of its own, so that its peak
// resident memory is its own.
//
//   data_aging_job_table [rows ...]      (default 1000000)
//
// The run tables are seeded as tables of the main schema under their "#"
// names (an unqualified name finds them when the connection has no TEMP
// table of that name), so that the report and the shell read the same rows.
// The rows lie on many stores: 10 jobs on each volume, 10 volumes on each
// store, so that the writer holds back at most one store's 100 rows (the
// row group whose cells span them); peak memory stays flat as rows grow.
//
// Needs the sqlite3 shell on PATH.
#include <ftw.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../report/config/data_aging/genReportsDataAgingTroubleShooting.h"
#include "BenchProcess.h"
#include "DBtable.h"

namespace {

const int kReportJob = 29739;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

bench::ReportFigures runReport(const std::string& folder, int format) {
    return bench::runReportInChild([&] {
        genReportsDataAgingTroubleShooting report(kReportJob);
        report.setFormat(format);
        if (format == 2) report.setTextDelim(",");
        const std::string file = folder + (format == 2 ? "/JobTable.csv" : "/JobTable.html");
        FILE* out = std::fopen(file.c_str(), "w");
        if (!out) return -1;
        report.setRptFile(out);
        report.setDocWebSiteURL("https://docs.example.com/v11/");
        report.initReasonCodeLink();
        report.setTransaction(std::unique_ptr<DBtran>(new DBtran(true)));
        const int rc = report.daTSRptOutputJobSpInfo();
        report.setRptFile(nullptr);
        std::fclose(out);
        std::unique_ptr<DBtran> tran = report.releaseTransaction();
        tran->rollbackTran();
        return rc;
    });
}

bool generateRows(const std::string& home, long rows) {
    std::ostringstream sql;
    sql << "DROP TABLE IF EXISTS \"#ArchJobCopy\"; DROP TABLE IF EXISTS \"#AppIdInfo\";\n"
        << "DROP TABLE IF EXISTS \"#CopyIdInfo\"; DROP TABLE IF EXISTS \"#JobMediaPruneInfo\";\n"
        << "CREATE TABLE \"#CopyIdInfo\" (PolicyId INTEGER, PrimaryCopyId INTEGER, CopyId INTEGER PRIMARY KEY, "
           "CopyType INTEGER, RetentionCycles INTEGER, RetentionDays INTEGER, PolicyName TEXT, CopyName TEXT, "
           "AgingRuleFlags INTEGER, isActive INTEGER);\n"
        << "INSERT INTO \"#CopyIdInfo\" VALUES (1, 1, 1, 1, 2, 14, 'Server Plan', 'Primary', 0, 1);\n"
        << "CREATE TABLE \"#AppIdInfo\" (AppId INTEGER PRIMARY KEY, SubclientName TEXT, AppType INTEGER, "
           "AppTypeName TEXT, ClientId INTEGER, ClientName TEXT, instanceId INTEGER, InstanceName TEXT, "
           "backupSetId INTEGER, BackupSetName TEXT, ClientDisplayName TEXT);\n"
        << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)\n"
        << "INSERT INTO \"#AppIdInfo\" SELECT i, 'default', 33, 'File System', 1 + i / 10, printf('client%04d', i / 10), "
           "1, 'Instance1', 1, 'defaultBackupSet', printf('client%04d', i / 10) FROM n;\n"
        << "CREATE TABLE \"#ArchJobCopy\" (pruneStatus INTEGER, AppId INTEGER, AppFlags INTEGER, CopyId INTEGER, "
           "FileType INTEGER, JobId INTEGER, HiveCellId INTEGER, HiveCellName TEXT, StartTime INTEGER, EndTime "
           "INTEGER, BkpLevel INTEGER, JobStatus INTEGER, DataStatus INTEGER, Disabled INTEGER, ManualRet INTEGER, "
           "RetainForAuxCopy INTEGER, ExtendedJob INTEGER, OnLinkedSP INTEGER, fullCycleNum INTEGER, cyclesequence "
           "INTEGER, CycleId INTEGER, extRetentionFlags INTEGER, jobRetainReason INTEGER, retentionDays INTEGER, "
           "estimatedAgingDate INTEGER, BkpAttributes INTEGER, JobFlags INTEGER, AppFlagsExt INTEGER, oldestJobId "
           "INTEGER, TimeZoneToHonor TEXT, retainedByJobIds TEXT);\n"
        << "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " << rows - 1 << ")\n"
        << "INSERT INTO \"#ArchJobCopy\" SELECT i % 3 = 0, 1 + i % 1000, 0, 1, 1, 50000000 + i, 2, '', "
           "1760000000 + i, 1760003600 + i, 1 + i % 2, 1, 0, 0, 0, 0, 0, 0, 1 + i % 7, 1 + i % 5, 1 + i % 7, 0, "
           "CASE WHEN i % 3 = 0 THEN 0 ELSE 0x12 END, 14, CASE WHEN i % 3 = 0 THEN 0 ELSE 1770000000 END, 0, 0, 0, 0, "
           "'(UTC) Coordinated Universal Time', CASE WHEN i % 3 = 2 THEN printf('%d', 50000000 + i - 1) ELSE '' END "
           "FROM n;\n"
        << "CREATE INDEX \"Idx_bench_ajc\" ON \"#ArchJobCopy\" (JobId, HiveCellId, CopyId);\n"
        << "CREATE TABLE \"#JobMediaPruneInfo\" (PruneStatus INTEGER, JobId INTEGER, HiveCellId INTEGER, AppId "
           "INTEGER, AppFlags INTEGER, CopyId INTEGER, VolumeId INTEGER, BarCode TEXT, MediaTypeId INTEGER, "
           "MountPathTypeId INTEGER, VolumeEstAgingDate INTEGER, MediaPruneStatus INTEGER, LibraryId INTEGER, "
           "LibraryName TEXT, NumJobonVolCopy INTEGER, volumeFlags INTEGER, mediaId INTEGER, mediaSideId INTEGER, "
           "MediaLocationId INTEGER, ExportlocationId INTEGER, ContainerId INTEGER, SIDBStoreId INTEGER, "
           "SIDBStoreName TEXT, SIDBStatus INTEGER, SIDBFlags INTEGER, StoreEstAgingDate INTEGER, StorePruneStatus "
           "INTEGER, NumJobonStoreCopy INTEGER);\n"
        << "INSERT INTO \"#JobMediaPruneInfo\" SELECT pruneStatus, JobId, HiveCellId, AppId, AppFlags, CopyId, "
           "1 + (JobId - 50000000) / 10, printf('V%08d', 1 + (JobId - 50000000) / 10), 0, 3, 1770000000, 0, 1, "
           "'DiskLib01', 10, 0, 0, 0, 0, 0, 0, 1 + (JobId - 50000000) / 100, printf('Store%06d', 1 + (JobId - "
           "50000000) / 100), 0, 0, 1770000000, 0, 100 FROM \"#ArchJobCopy\";\n"
        << "CREATE INDEX \"Idx_bench_jmpi\" ON \"#JobMediaPruneInfo\" (CopyId, SIDBStoreId, VolumeId, JobId);\n"
        << "INSERT OR REPLACE INTO RptJobSelection (reportJobId, groupBy) VALUES (" << kReportJob << ", 0);\n";
    return bench::runSql(home, "job_table_rows.sql", sql.str());
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<long> sizes = bench::jobCounts(argc, argv, "data_aging_job_table [rows ...]", {1000000});
    if (sizes.empty()) return 2;
    const std::string home = bench::demoHome("datable");
    if (home.empty()) return 1;
    const std::string db = home + "/db/management.db";
    const std::string folder = home + "/Reports";
    // The shell reads the body with the copy bound as well.
    std::ifstream in(std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/DaTSRptGetJobInfo.sql");
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t p = body.find(":copyId"); p != std::string::npos; p = body.find(":copyId")) body.replace(p, 7, "1");
    const std::string bodyPath = home + "/job_rows_body.sql";
    {
        std::ofstream out(bodyPath);
        out << body;
    }
    for (long rows : sizes) {
        if (!generateRows(home, rows)) return 1;
        std::printf("7739 job table over %ld job rows (one copy, %ld stores of 10 volumes of 10 jobs)\n", rows,
                    rows / 100);
        for (int format : {1, 2})
            bench::printNextToShell(rows, format, runReport(folder, format), db, bodyPath, ":jobId", kReportJob);
    }
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
