// The storage policy report (7750) at two sizes of a domain's policies: the
// demo database plus `policies` copies of the demo's policy 1 ("Server
// Plan": its two copies with their data paths, rules, deduplication stores
// and partitions, copy chains, content indexing and associations, and its
// 16 subclients), named "BenchPolicy-<i>".  The demo's tasks 77501 (HTML,
// every section) and 77502 (comma-separated, a file per section) run
// through the host, each a process of its own, alternating, `runs` times
// each (default 3).  Each run prints its wall and processor time, peak
// memory, how often its files name the generated policies and the SQLite
// statements it ran, in all and per policy of the domain; then the medians.
// Equal statements per policy at both sizes show that nothing the report
// runs per policy or copy grows with the domain.
//
//   storage_policies [policies ...] [--runs=N] [--keep]   (default 200 1000, 3 runs)
//
// --keep leaves each installation (with the host's statement counts) in
// place; with RPT_BENCH_STATEMENTS_BY_SQL set the counts are by statement.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "HostTask.h"

namespace {

const int kDemoPolicies = 8;

// The rows of `table` chosen by `where`, once for every i of bench_n, with
// the settings of `changes` (which may use bench_i and the copy map M(x)).
std::string cloneRows(const std::string& table, const std::string& where, std::string changes) {
    for (size_t at = changes.find("M("); at != std::string::npos; at = changes.find("M(", at)) {
        const size_t end = changes.find(')', at);
        const std::string column = changes.substr(at + 2, end - at - 2);
        const std::string mapped = "CASE WHEN " + column + " IN (SELECT id FROM temp.bench_copies) THEN 100000 + "
                                   "bench_i * 16 + " + column + " ELSE " + column + " END";
        changes.replace(at, end + 1 - at, mapped);
        at += mapped.size();
    }
    return "DROP TABLE IF EXISTS temp.bench_rows;\n"
           "CREATE TEMP TABLE bench_rows AS SELECT * FROM main." + table + ", temp.bench_n WHERE " + where + ";\n"
           "UPDATE temp.bench_rows SET " + changes + ";\n"
           "ALTER TABLE temp.bench_rows DROP COLUMN bench_i;\n"
           "INSERT INTO main." + table + " SELECT * FROM temp.bench_rows;\n";
}

bool generatePolicies(const std::string& home, long policies) {
    const std::string copies = "copyId IN (SELECT id FROM temp.bench_copies)";
    std::ostringstream sql;
    sql << "BEGIN;\n"
        << "CREATE TEMP TABLE bench_n AS WITH RECURSIVE n(bench_i) AS (SELECT 1 UNION ALL SELECT bench_i + 1 FROM n "
           "WHERE bench_i < " << policies << ") SELECT bench_i FROM n;\n"
        << "CREATE TEMP TABLE bench_copies AS SELECT id FROM archGroupCopy WHERE archGroupId = 1;\n"
        << cloneRows("archGroup", "id = 1",
                     "id = 100000 + bench_i, name = 'BenchPolicy-' || bench_i, defaultCopy = M(defaultCopy), "
                     "defaultSnapCopy = M(defaultSnapCopy)")
        << cloneRows("archGroupCopy", "archGroupId = 1",
                     "id = M(id), archGroupId = 100000 + bench_i, sourceCopyId = M(sourceCopyId)")
        << cloneRows("RptSpPolicy", "archGroupId = 1", "archGroupId = 100000 + bench_i")
        << cloneRows("RptSpCopy", copies, "copyId = M(copyId)")
        << cloneRows("RptSpDataPath", copies, "copyId = M(copyId)")
        << cloneRows("RptSpCopyChain", "archGroupId = 1",
                     "archGroupId = 100000 + bench_i, primaryCopyId = M(primaryCopyId), "
                     "secondaryCopyId = M(secondaryCopyId), thirdCopyId = M(thirdCopyId)")
        << cloneRows("RptSpContentIndex", "archGroupId = 1",
                     "archGroupId = 100000 + bench_i, sourceCopyId = M(sourceCopyId)")
        << cloneRows("RptCopyRule", copies, "copyId = M(copyId), archGroupId = 100000 + bench_i")
        << cloneRows("RptSpCopyAssoc", copies, "copyId = M(copyId)")
        << cloneRows("RptSpDedup", copies, "copyId = M(copyId)")
        << cloneRows("RptSpStorePartition", "storeId IN (SELECT storeId FROM RptSpStore WHERE " + copies + ")",
                     "storeId = 100000 + bench_i * 16 + storeId")
        << cloneRows("RptSpStore", copies, "storeId = 100000 + bench_i * 16 + storeId, copyId = M(copyId)")
        << cloneRows("APP_Application", "dataArchGrpId = 1",
                     "id = 50000000 + bench_i * 10000 + id, dataArchGrpId = 100000 + bench_i, "
                     "logArchGrpId = CASE logArchGrpId WHEN 1 THEN 100000 + bench_i ELSE logArchGrpId END")
        << "COMMIT;\n";
    return bench::runSql(home, "policies.sql", sql.str());
}

struct Side {
    const char* name;
    int task;
    std::vector<double> wall, cpu, perPolicy;
    long peakKb = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    bool keep = false;
    std::vector<char*> args = bench::takeOptions(argc, argv, runs, &keep);
    const std::vector<long> sizes = bench::jobCounts(static_cast<int>(args.size()), args.data(),
                                                     "storage_policies [policies ...] [--runs=N] [--keep]", {200, 1000});
    if (sizes.empty() || runs < 1) return 2;
    for (long policies : sizes) {
        const std::string home = bench::demoHome("storage-policies");
        if (home.empty() || !generatePolicies(home, policies)) return 1;
        const long all = policies + kDemoPolicies;
        std::printf("7750 over the demo's %d policies and %ld generated ones (2 copies and 16 subclients each)\n",
                    kDemoPolicies, policies);
        Side sides[] = {{"HTML", 77501, {}, {}, {}}, {"CSV ", 77502, {}, {}, {}}};
        for (int round = 0; round < runs; ++round) {
            for (Side& side : sides) {
                const bench::HostRun r = bench::runHostTask(home, side.task);
                size_t listed = 0;
                for (const std::string& file : r.reportFiles)
                    listed += bench::occurrences(bench::readFile(file), "BenchPolicy-");
                const long long data = r.statements - r.versionChecks;
                std::printf("  %s (task %d): exit %d, %s, the generated policies named %zu times, %.2f s, "
                            "processor %.2f s, peak %ld KB, statements %lld (%.2f per policy; %lld body text "
                            "checks, the rest %.2f per policy), body texts read %lld\n",
                            side.name, side.task, r.exit, r.status.c_str(), listed, r.seconds, r.cpuSeconds,
                            r.peakKb, r.statements, static_cast<double>(r.statements) / all, r.versionChecks,
                            static_cast<double>(data) / all, r.bodyReads);
                if (r.exit != 0 || listed == 0) {
                    std::fprintf(stderr, "the report listed no generated policy\n");
                    return 1;
                }
                side.wall.push_back(r.seconds);
                side.cpu.push_back(r.cpuSeconds);
                side.perPolicy.push_back(static_cast<double>(data) / all);
                if (r.peakKb > side.peakKb) side.peakKb = r.peakKb;
            }
        }
        for (const Side& side : sides)
            std::printf("  %s median of %d: %.2f s, processor %.2f s, %.2f statements per policy (without the "
                        "body text checks); peak %ld KB\n",
                        side.name, runs, bench::median(side.wall), bench::median(side.cpu),
                        bench::median(side.perPolicy), side.peakKb);
        if (keep)
            std::printf("  installation kept: %s\n", home.c_str());
        else
            bench::removeTree(home);
    }
    return 0;
}
