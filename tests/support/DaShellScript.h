// The data aging simulation as a script of the sqlite3 shell: the SQLite
// bodies of db/sqlite/ that generateData runs, in its order (the aging
// chains' step tables of report/config/data_aging/genRptDaChains.h), each
// with its parameters set.  Shared by the model tests and the benchmark
// bench/data_aging_simulation.
#pragma once

#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "report/config/data_aging/genRptDaChains.h"

namespace dashell {

// `batches`: how many batches each chain takes (a chain not listed takes
// none); every chain then makes the pass that finds nothing left.  The
// script's own rows go to /dev/null; the run tables stay when `keepRunTables`.
// `now`: a time text ('2026-12-13 12:00:00', quoted) written into the bodies
// in place of SQL's 'now', as the library does on a database that keeps its
// own clock (the demo database's RptDemoClock); empty, the shell's clock.
inline std::string simulationScript(const std::string& sourceDir, int reportJob, int agingAsOfDays, int batchSize,
                                    const std::map<dachain::Chain, long>& batches, bool keepRunTables,
                                    const std::string& now = "") {
    using dachain::Chain;
    using dachain::Step;
    const std::string procs = sourceDir + "/db/sqlite/procs/";
    const std::string cursors = sourceDir + "/db/sqlite/cursors/";
    std::string s = ".output /dev/null\n.parameter set :jobId " + std::to_string(reportJob) +
                    "\n.parameter set :agingAsOfDays " + std::to_string(agingAsOfDays) +
                    "\n.parameter set :batchSize " + std::to_string(batchSize) + "\n.parameter set :request ''\n";
    auto body = [&](const std::string& path) {
        if (now.empty()) {
            s += ".read " + path + "\n";
            return;
        }
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t at = text.find("'now'"); at != std::string::npos; at = text.find("'now'", at + now.size()))
            text.replace(at, 5, now);
        s += text + "\n";
    };
    auto proc = [&](const std::string& name) { body(procs + name + ".sql"); };
    auto cursor = [&](const std::string& name) { body(cursors + name + ".sql"); };
    auto step = [&](Step st) {
        if (st == Step::ExtendedRules) {
            for (const char* p : {"All", "Hourly", "Daily", "Weekly", "Monthly", "Quarterly", "HalfYearly", "Yearly"})
                proc(std::string("daTSRptApplyExtended") + p + "FullRule");
        } else if (st == Step::GraceExtendedRules) {
            for (const char* p : {"Weekly", "Monthly", "Quarterly", "HalfYearly", "Yearly"})
                proc(std::string("daTSRptApplyGraceExtended") + p + "FullRule");
        } else {
            const dachain::StepInfo& info = dachain::stepInfo(st);
            if (info.pass >= 0) s += ".parameter set :pass " + std::to_string(info.pass) + "\n";
            // The V2 choice with its switch off: the data link rule.
            proc(info.procedure ? info.procedure : "daTSRptApplyDataLinkRule");
        }
    };
    auto chain = [&](Chain c) {
        const dachain::ChainInfo& info = dachain::chainInfo(c);
        s += ".parameter set :kindSelector " + std::to_string(info.kindSelector) + "\n";
        const char* filler = info.filler == dachain::Filler::LogTempTbl   ? "daTSRptPopulateLogTempTbl"
                             : info.filler == dachain::Filler::ASRTempTbl ? "daTSRptPopulateASRTempTbl"
                                                                          : "daTSRptPopulateTempTbl";
        const auto it = batches.find(c);
        for (long b = 0; it != batches.end() && b < it->second; ++b) {
            cursor("DaCreateTempTbl");
            proc(filler);
            for (Step st : dachain::stepsToRun(c, agingAsOfDays, 0)) step(st);
            proc("daTSRptUpdateProcessedAppCopyList");
            cursor("DaDropTempTbl");
        }
        if (!info.loops && it != batches.end()) return;  // one pass
        cursor("DaCreateTempTbl");
        proc(filler);
        cursor("DaDropTempTbl");
    };
    cursor("DaTSRptCreateTempTbl");
    proc("daTSRptGetAppIdToAge");
    proc("daTSRptPopulateRptTempTbl");
    proc("daTsRptAgeSpoolCopies");
    chain(Chain::DDBBackup);
    chain(Chain::ByJobs);
    chain(Chain::ByRules);
    chain(Chain::ASR);
    proc("daTSRptGetSqlChainData");
    chain(Chain::SqlData);
    chain(Chain::DocumentumData);
    proc("daTSRptCalculateLogPruneTime");
    proc("daTSRptGetSqlChainLogs");
    chain(Chain::Log);
    chain(Chain::VSAData);
    chain(Chain::VSAV2PsuedoJobs);
    proc("daTSRptEstAgingDate");
    if (!keepRunTables) cursor("DaTSRptDropTempTbl");
    s += ".output stdout\n";
    return s;
}

}  // namespace dashell
