// The aging simulation driver of the data aging troubleshooting report: the
// seventeen steps in their order, the batch size, the aging-as-of days, the
// subclients to age, the run work tables and the batch filler of the chains.
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "Db/Proc/daTSRptGetAppIdToAge.h"
#include "Db/Proc/daTSRptPopulateRptTempTbl.h"
#include "Db/Proc/daTSRptPopulateTempTbl.h"
#include "MMConfigsDB.h"
#include "genReportsDataAgingTroubleShooting.h"
#include "genRptDaRuleStep.h"

using darule::RuleStepPoints;
using darule::runRuleStep;

namespace {

constexpr const char* kBatchSizeName = "DA_CONFIG_NUMBER_OF_APPID_TO_LOOP";
constexpr int kDefaultBatchSize = 100;

std::mutex g_hookLock;
genReportsDataAgingTroubleShooting::SimulationHook g_simulationHook;

int runSimulationHook(genReportsDataAgingTroubleShooting& report) {
    genReportsDataAgingTroubleShooting::SimulationHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        hook = g_simulationHook;
    }
    return hook ? hook(report) : 0;
}

}  // namespace

void genReportsDataAgingTroubleShooting::setSimulationTestHook(SimulationHook hook) {
    std::lock_guard<std::mutex> lock(g_hookLock);
    g_simulationHook = std::move(hook);
}

bool genReportsDataAgingTroubleShooting::readConfigValue(const char* name, int& value, const char* fn,
                                                         const std::string& fallback) {
    MMDebug mmLog;
    MMConfigsDB configs(mmLog);
    const int rc = configs.getConfigParamValue(name, value, nullptr);
    if (rc == 0) return true;
    if (rc != DB_NO_DATA)
        noteLookupError(
            "configuration value", fn,
            "Failed to read [" + std::string(name) + "], error [" + std::to_string(rc) + "]; " + fallback + ".");
    return false;
}

int genReportsDataAgingTroubleShooting::readBatchSize() {
    static const char* const fn = "genReportsDataAgingTroubleShooting::generateData";
    int value = 0;
    if (!readConfigValue(kBatchSizeName, value, fn, "the batch size is " + std::to_string(kDefaultBatchSize)))
        return kDefaultBatchSize;
    // With no subclient per batch every chain would end at once and the
    // report would show nothing aged without saying why.
    if (value <= 0) {
        m_event.Debug(fn, "[%s] is [%d]; the batch size is %d.", kBatchSizeName, value, kDefaultBatchSize);
        return kDefaultBatchSize;
    }
    return value;
}

int genReportsDataAgingTroubleShooting::generateData(const std::string& request) {
    const int batchSize = readBatchSize();

    // Each step runs only when every step before it returned 0; the first
    // other result ends the simulation and is returned as it is.
    const std::function<int()> steps[] = {
        [&] { return getAgingAsofDays(); },
        [&] { return getAppIdToAge(request); },
        [&] {
            const int rc = populateRptTempTbl();
            return rc != 0 ? rc : runSimulationHook(*this);
        },
        [&] { return ageSpoolCopies(); },
        [&] { return ageAppIdDDBBackup(batchSize); },
        [&] { return ageAppIdByJobs(batchSize); },
        [&] { return ageAppIdByRules(batchSize); },
        [&] { return ageAppIdASR(); },
        [&] { return getSqlChainData(); },
        [&] { return ageAppIdSqlData(batchSize); },
        [&] { return ageAppIdDocumentumData(batchSize); },
        [&] { return calculateLogPruneTime(); },
        [&] { return getSqlChainLogs(); },
        [&] { return ageAppIdLog(batchSize); },
        [&] { return ageAppIdVSAData(batchSize); },
        [&] { return ageAppIdVSAV2PsuedoJobs(batchSize); },
        [&] { return calculateEstAgingDate(); },
    };
    for (const auto& step : steps) {
        const int rc = step();
        if (rc != 0) return rc;
    }
    return 0;
}

int genReportsDataAgingTroubleShooting::getAgingAsofDays() {
    // Report option member 25 (dataAgingOptions), its field 1: the low 32
    // bits of the 64-bit value.
    const long long value = getReportOption().getObject("dataAgingOptions").getInt64("option1");
    m_agingAsOfDays = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
    return 0;
}

int genReportsDataAgingTroubleShooting::getAppIdToAge(const std::string& request) {
    static const char* const fn = "genReportsDataAgingTroubleShooting::getAppIdToAge";
    // The procedure takes the job id as 32 bits: a larger id is refused,
    // never cut (the prediction runs with 0).
    int jobId = 0;
    if (getJobId() != 0 && !selectionJobId(fn, "DaTSRptGetAppIdToAge", jobId)) return GEN_REP_FAILURE;

    RuleStepPoints<DaTSRptGetAppIdToAge> step{fn, "DaTSRptGetAppIdToAge", &DaTSRptGetAppIdToAge_t::o_totalAppIdFound};
    step.fails = [](int found) { return found < 0; };
    step.failure = [](EvEvent& log, const char* name, int) {
        log.Debug(name, "DaTSRptGetAppIdToAge failed with unknown error!");
        return -1;
    };
    m_appIdsFound = 0;
    step.take = [this](const DaTSRptGetAppIdToAge_t& row) { m_appIdsFound = row.o_totalAppIdFound; };
    step.success = [](EvEvent& log, const char* name, const DaTSRptGetAppIdToAge_t& row) {
        log.DebugLvl(7, name, "Total [%d] subclients on copy are found for processing.", row.o_totalAppIdFound);
        log.DebugLvl(7, name, "Total [%d] subclients on copy are to be processed.", row.o_totalAppIdToBeAged);
        log.DebugLvl(7, name, "Total [%d] subclients on copy for SQL are to be checked for restore chain.",
                     row.o_totalAppIdSqlChain);
        log.DebugLvl(7, name, "Total [%d] subclients on copy are to be checked for extended retention rules.",
                     row.o_totalAppIdExtRet);
        if (row.o_totalAppIdUnknown > 0)
            log.DebugLvl(7, name, "Total [%d] subclients on copy belong to unknown iDA type.", row.o_totalAppIdUnknown);
    };
    // The request is a bound input: its quotes and semicolons stay text.
    return runRuleStep(m_dbTran.get(), m_steps, step, jobId, request.c_str());
}

int genReportsDataAgingTroubleShooting::populateRptTempTbl() {
    static const RuleStepPoints<DaTSRptPopulateRptTempTbl> step{
        "genReportsDataAgingTroubleShooting::populateRptTempTbl", "DaTSRptPopulateRptTempTbl",
        &DaTSRptPopulateRptTempTbl_t::o_retVal};
    return runRuleStep(m_dbTran.get(), m_steps, step, m_agingAsOfDays);
}

int genReportsDataAgingTroubleShooting::populateDaTempTbl(int batchSize, long long kindSelector, int& appIdCount,
                                                          int& jobCopyCount) {
    // The log name is the procedure's, not the member's.  The selector is
    // bound as a 64-bit value: 0x80000000 stays positive.
    return darule::runFillerStep<DaTSRptPopulateTempTbl>(
        m_dbTran.get(), m_steps, "genReportsDataAgingTroubleShooting::populateTempTbl", "DaTSRptPopulateTempTbl",
        appIdCount, jobCopyCount, batchSize, kindSelector, 1);
}
