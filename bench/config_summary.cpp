// The whole configuration summary (7731) over a generated domain: the demo
// database plus `clients` generated clients (default 5,000), each with
// `agents` agents (default 4: Windows and Linux file system, SQL Server,
// Oracle) and `subclients` subclients per agent (default 3), each subclient
// with one data path and facts of its own.  The demo's tasks 77310 (every
// option and selection, HTML) and 77319 (the same, comma-separated) run
// through the host program, each a process of its own started afresh, with
// [Reports] bProfiling set: total seconds, peak resident memory (VmHWM),
// the report's size, the per-section times of its "ProfileFinal" lines, and
// the subclient lines it wrote (cells holding a generated data path's drive
// pool, "BenchPool-", which only the subclient section writes) per second
// next to the sqlite3 shell's -csv over the select of the subclient body
// (RptGetSubclientList, db/sqlite/procs/) taken over every client and
// agent of the domain at once (its client, agent-type and domain inputs
// replaced by the row's own columns and 2).  Before the subclient section
// is built the report writes no such line and the ratio is left out.  Each
// host run also prints its processor time (user and system) and the SQLite
// statements it ran, in all and per subclient line, with the body texts it
// read from the body table and the steps of SQLite's virtual machine
// (counted by preload/sqlite_statement_count.cpp): run at two domain sizes,
// the statements and the steps per subclient line stay the same when
// nothing the report runs per agent or subclient grows with the domain.
// The steps are the same from run to run where the machine's speed is not.
//
//   config_summary [clients [agents [subclients]]] [--keep]    (default 5000 4 3)
//
// --keep leaves the installation with its generated domain in place (its
// path is printed), to run a task of it again, under heaptrack for one.
//
// Needs the sqlite3 shell on PATH.
#include <ftw.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "HostTask.h"

namespace {

const long long kFirstClient = 100000;

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// The generated domain: clients from id 100000 in the group "Servers",
// agents of the first `agents` of four types, subclients of the demo's
// storage policies 1-3 with one data path each on ma01 or ma02.
bool generateDomain(const std::string& home, long clients, int agents, int subclients) {
    std::ostringstream sql;
    const long long last = kFirstClient + clients - 1;
    sql << "BEGIN;\n"
        << "WITH RECURSIVE n(i) AS (SELECT " << kFirstClient << " UNION ALL SELECT i + 1 FROM n WHERE i < " << last
        << ")\n"
        << "INSERT INTO APP_Client (id, name, simOperatingSystemId, net_hostname, client_password, refTime, modified, "
           "hsHostName, clientDescription, jobResultDir, yvdPort, evmgrcPort, status, releaseId, origHCId, GUID, "
           "displayName)\n"
        << "SELECT i, 'bench' || i, 1 + i % 3, 'bench' || i || '.corp.example.net', '', 1765000000, 0, 'mgmtsrv01', "
           "'Generated client', '/var/lib/yv/JobResults', 8400, 8401, 0, 17, 2, printf('BENCH-%012d', i), "
           "'Bench ' || i FROM n;\n"
        << "INSERT INTO RptCsClient (clientId, hwId, hwName, bkpEnabled, rstEnabled, agingEnabled, "
           "lastKnownOnlineTime, priority, deleted, encryption, encKeyLen, restoreAccess, drtoolAccess, rsaPubKey, "
           "isVirtual, isVSDC, isMiniSRM, installDir, buildId)\n"
        << "SELECT id, 1, 'x64', 2, 2, 2, 1765000000 + id % 86400, 5, 0, 0, 0, 1, 0, '', 0, 0, 0, "
           "'C:\\Program Files\\Tavoly\\Base', '1(SP5)' FROM APP_Client WHERE id >= "
        << kFirstClient << ";\n"
        << "INSERT INTO APP_ClientGroupAssoc (clientGroupId, clientId) SELECT 1, id FROM APP_Client WHERE id >= "
        << kFirstClient << ";\n"
        << "CREATE TEMP TABLE bench_types (k INTEGER, type INTEGER, instance INTEGER, backupSet INTEGER);\n"
        << "INSERT INTO bench_types VALUES (0, 33, 1, 2), (1, 29, 1, 1), (2, 81, 1, 1), (3, 22, 4, 1);\n"
        << "DELETE FROM bench_types WHERE k >= " << agents << ";\n"
        << "INSERT INTO APP_IDAName (id, clientId, appTypeId, status, name)\n"
        << "SELECT 10000000 + c.id * 4 + t.k, c.id, t.type, 0, 'agent-' || c.id || '-' || t.type\n"
        << "  FROM APP_Client c, bench_types t WHERE c.id >= " << kFirstClient << ";\n"
        << "INSERT INTO RptCsAgent (clientId, appTypeId, release, buildId, bkpEnabled, rstEnabled, opIgnore, deleted, "
           "installTime, userGroups, description)\n"
        << "SELECT c.id, t.type, '11.0', '80', 2, 2, 0, 0, 1765000000, 'Backup Admins', 'Generated agent'\n"
        << "  FROM APP_Client c, bench_types t WHERE c.id >= " << kFirstClient << ";\n"
        << "WITH RECURSIVE s(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM s WHERE j < " << subclients - 1 << ")\n"
        << "INSERT INTO APP_Application (id, clientId, appTypeId, instance, backupSet, subclientName, subclientStatus, "
           "dataArchGrpId, logArchGrpId, refTime, modified)\n"
        << "SELECT 20000000 + (c.id * 4 + t.k) * " << subclients << " + s.j, c.id, t.type, t.instance, t.backupSet, "
        << "CASE s.j WHEN 0 THEN 'default' ELSE 'bsc-' || s.j END, 8, 1 + (c.id + s.j) % 3, 0, 1765000000, 0\n"
        << "  FROM APP_Client c, bench_types t, s WHERE c.id >= " << kFirstClient << ";\n"
        << "INSERT INTO RptCsSubclient (subclientId, dataSize, lastUpdate, compressionType, useGlobalFilter, isLogAG, "
           "useZSnap, useVSS, dataReaderNum, multiDataReader, encryption, isHWCompressed, isDeduplicate, "
           "isSystemState, description)\n"
        << "SELECT id, id * 4096, 1765000000, 1, '1', 0, 0, 1, 2, 0, 0, 0, 1, 0, 'Generated subclient' "
           "FROM APP_Application WHERE id >= 20000000;\n"
        << "INSERT INTO RptCsDataPath (id, subclientId, flag, drivePoolName, mediaAgentId, libraryAliasName, "
           "clientInterface, mediaAgentInterface)\n"
        << "SELECT id, id, 1, 'BenchPool-' || (8 + id % 2), 8 + id % 2, 'Disk Library 1', '', '' "
           "FROM APP_Application WHERE id >= 20000000;\n"
        << "COMMIT;\n";
    return bench::runSql(home, "config_summary_domain.sql", sql.str());
}

// [Reports] bProfiling=1 in the installation's settings.
bool switchProfilingOn(const std::string& home) {
    const std::string path = home + "/settings.ini";
    std::string settings = bench::readFile(path);
    const size_t at = settings.find("[Reports]\n");
    if (at == std::string::npos) {
        std::fprintf(stderr, "settings.ini has no [Reports] section\n");
        return false;
    }
    settings.insert(at + 10, "bProfiling=1\n");
    std::ofstream(path, std::ios::trunc) << settings;
    return true;
}

// The subclient body's select over every client and agent of the domain.
std::string wholeDomainSubclientSelect() {
    std::string body = bench::readFile(std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptGetSubclientList.sql");
    body = std::regex_replace(body, std::regex(":clientId\\b"), "a.clientId");
    body = std::regex_replace(body, std::regex(":appTypeId\\b"), "a.appTypeId");
    body = std::regex_replace(body, std::regex(":hiveCellId\\b"), "2");
    return body;
}

// A host run with what the report wrote.
struct HostRun : bench::HostRun {
    long long bytes = 0;
    size_t subclientLines = 0;
    std::vector<std::string> sections;  // the "ProfileFinal" lines
};

HostRun runTask(const std::string& home, int task) {
    HostRun r;
    static_cast<bench::HostRun&>(r) = bench::runHostTask(home, task);
    if (!r.reportFile.empty()) {
        const std::string report = bench::readFile(r.reportFile);
        r.bytes = static_cast<long long>(report.size());
        r.subclientLines = bench::occurrences(report, "BenchPool-");
    }
    std::istringstream log(bench::readFile(home + "/Log Files/ReportServer_" + std::to_string(task) + ".log"));
    // The final lines in the order the steps ran (their first "Profile:" line).
    std::string line;
    std::vector<std::string> order, finals;
    while (std::getline(log, line)) {
        size_t at = line.find("ProfileFinal: ");
        if (at != std::string::npos) {
            finals.push_back(line.substr(at + 14));
        } else if ((at = line.find("Profile: ")) != std::string::npos) {
            const std::string key = line.substr(at + 9, line.find(' ', at + 9) - at - 9);
            order.push_back(key + " ");
        }
    }
    for (const std::string& key : order)
        for (const std::string& f : finals)
            if (f.compare(0, key.size(), key) == 0) r.sections.push_back(f);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    static const char* const usage = "config_summary [clients [agents (1-4) [subclients per agent]]] [--keep]";
    int unused = 1;  // no "--runs=": each task runs once
    bool keep = false;
    std::vector<char*> options = bench::takeOptions(argc, argv, unused, &keep);
    const std::vector<long> args = bench::jobCounts(static_cast<int>(options.size()), options.data(), usage,
                                                    {5000, 4, 3});
    if (args.empty()) return 2;
    const long clients = args[0];
    const int agents = args.size() > 1 ? static_cast<int>(args[1]) : 4;
    const int subclients = args.size() > 2 ? static_cast<int>(args[2]) : 3;
    if (args.size() > 3 || agents > 4 || subclients > 1000) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    const std::string home = bench::demoHome("cfgsummary");
    if (home.empty()) return 1;
    if (!generateDomain(home, clients, agents, subclients) || !switchProfilingOn(home)) return 1;
    const std::string db = home + "/db/management.db";
    std::printf("7731 over the demo domain and %ld generated clients, %d agents each, %d subclients per agent "
                "(%ld subclients)\n",
                clients, agents, subclients, clients * agents * subclients);
    std::vector<HostRun> runs;
    bool failed = false;
    for (int task : {77310, 77319}) {
        const HostRun r = runTask(home, task);
        if (r.exit != 0 || r.status.compare(0, 9, "Status: 0") != 0) {
            std::fprintf(stderr, "host job %d failed (exit %d, %s)\n", task, r.exit, r.status.c_str());
            failed = true;
        }
        std::printf("  %s (task %d): host exit %d, %s, %.2f s (processor %.2f s), peak %ld KB, private %ld KB, "
                    "%lld bytes, %zu subclient lines\n",
                    task == 77310 ? "HTML" : "CSV ", task, r.exit, r.status.c_str(), r.seconds, r.cpuSeconds,
                    r.peakKb, r.privatePeakKb, r.bytes, r.subclientLines);
        if (r.statements < 0)
            std::printf("    statements: not counted\n");
        else if (r.subclientLines == 0)
            std::printf("    statements %lld, body texts read %lld\n", r.statements, r.bodyReads);
        else
            std::printf("    statements %lld (%.2f per subclient line), body texts read %lld (%.3f per subclient "
                        "line), SQLite steps %lld (%.0f per subclient line)\n",
                        r.statements, static_cast<double>(r.statements) / r.subclientLines, r.bodyReads,
                        static_cast<double>(r.bodyReads) / r.subclientLines, r.vmSteps,
                        static_cast<double>(r.vmSteps) / r.subclientLines);
        if (r.compiled >= 0) std::printf("    SQLite statements compiled %lld\n", r.compiled);
        for (const std::string& s : r.sections) std::printf("    %s\n", s.c_str());
        runs.push_back(r);
    }
    // The sqlite3 shell over the subclient select of the whole domain.
    const std::string select = home + "/subclients.sql";
    std::ofstream(select, std::ios::trunc) << wholeDomainSubclientSelect();
    const std::string csv = home + "/subclients.csv";
    long shellPeak = 0;
    const auto start = std::chrono::steady_clock::now();
    const int shell = bench::run({"sqlite3", "-csv", db}, select.c_str(), &shellPeak, false, csv.c_str());
    const double shellSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string rows = bench::readFile(csv);
    const size_t shellRows = bench::occurrences(rows, "\n");
    if (shell != 0) {
        std::printf("  sqlite3 -csv of the subclient select: exit %d\n", shell);
    } else {
        std::printf("  sqlite3 -csv of the subclient select: %zu rows, %.2f s, %.0f rows/s, peak %ld KB\n", shellRows,
                    shellSeconds, shellSeconds > 0 ? shellRows / shellSeconds : 0.0, shellPeak);
        for (size_t i = 0; i < runs.size(); ++i) {
            const HostRun& r = runs[i];
            if (r.subclientLines == 0) {
                std::printf("  %s: no subclient lines written (subclient section not built): no ratio\n",
                            i == 0 ? "HTML" : "CSV ");
                continue;
            }
            const double reportRate = r.subclientLines / r.seconds, shellRate = shellRows / shellSeconds;
            std::printf("  %s: %.0f subclient lines/s over the whole report's time; ratio to the shell %.3f\n",
                        i == 0 ? "HTML" : "CSV ", reportRate, reportRate / shellRate);
        }
    }
    if (keep)
        std::printf("  installation kept: %s\n", home.c_str());
    else
        ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return failed ? 1 : 0;
}
