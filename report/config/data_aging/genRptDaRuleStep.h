// The rule-step pattern of the data aging simulation, written once: a step
// builds its family's record on the run's transaction, binds its inputs,
// fetches the procedure's one row and hands back 0, the database result or
// the procedure's failure value.  The variation points of a step are the
// fields of RuleStepPoints; a step that leaves them alone behaves as the
// basic retention rules do.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "DBtable.h"
#include "EvEvent.h"

namespace darule {

// Where the steps of a run log, and what they tell the run: a step that
// could not ask the database marks it (databaseFailed), so that the run ends
// as a database error, not as a simulation that failed.
struct StepLog {
    explicit StepLog(EvEvent& eventLog) : log(eventLog) {}
    EvEvent& log;
    bool databaseFailed = false;
};

template <class Family>
using RowOf = std::remove_pointer_t<decltype(std::declval<Family&>().getDataPtr())>;

template <class Family>
struct RuleStepPoints {
    using Row = RowOf<Family>;
    // The step's log name, "genReportsDataAgingTroubleShooting::<member>".
    const char* logName;
    // The name in the failure line "<name> failed with Error [%d]".
    const char* failureName;
    // The result column (the first column, o_retVal for most steps).
    int Row::*result;
    // The result test: true when the value is a failure.  Default: non-zero.
    std::function<bool(int)> fails = {};
    // The failure line and the value returned for a failed result.
    // Default: "<failureName> failed with Error [%d]" and the value itself.
    std::function<int(EvEvent&, const char* logName, int value)> failure = {};
    // Further columns: called with the row whenever the procedure answered,
    // before the result test (out-parameters of the step).
    std::function<void(const Row&)> take = {};
    // The success line; default none.
    std::function<void(EvEvent&, const char* logName, const Row&)> success = {};
};

// Runs one step: 0, the database result (logged "Failed with Error [%d]:
// [%s]" with its text, the run marked) or the failure value of the result
// test.  The record is a local of the call: it is gone on every way out, an
// exception included.  Log lines use the unlevelled debug call.
template <class Family, class... Inputs>
int runRuleStep(DBtran* tran, StepLog& steps, const RuleStepPoints<Family>& step, Inputs... inputs) {
    EvEvent& log = steps.log;
    Family rec(tran);
    int rc = rec.setValues(inputs...);
    if (rc == 0) rc = rec.getOneRow(rec.getDataPtr(), false, -1, 0);
    if (rc != 0) {
        log.Debug(step.logName, "Failed with Error [%d]: [%s]", rc, rec.getErrorStr(rc));
        steps.databaseFailed = true;
        return rc;
    }
    const auto& row = *rec.getDataPtr();
    if (step.take) step.take(row);
    const int value = row.*(step.result);
    if (step.fails ? step.fails(value) : value != 0) {
        if (step.failure) return step.failure(log, step.logName, value);
        log.Debug(step.logName, "%s failed with Error [%d]", step.failureName, value);
        return value;
    }
    if (step.success) step.success(log, step.logName, row);
    return 0;
}

// A batch filler: the pattern with the application-id count and the
// job-copy count (o_numAppIdAged, o_numJobCopy) copied into the caller's
// integers whenever the procedure answered, before o_retVal is tested; a
// failed fetch leaves them as the caller set them.
template <class Family, class... Inputs>
int runFillerStep(DBtran* tran, StepLog& log, const char* logName, const char* failureName, int& appIdCount,
                  int& jobCopyCount, Inputs... inputs) {
    using Row = RowOf<Family>;
    RuleStepPoints<Family> step{logName, failureName, &Row::o_retVal};
    step.take = [&](const Row& row) {
        appIdCount = row.o_numAppIdAged;
        jobCopyCount = row.o_numJobCopy;
    };
    return runRuleStep(tran, log, step, inputs...);
}

}  // namespace darule

// The points of a step that behaves exactly as the pattern: its log name,
// its family's name in the failure line and o_retVal.
#define DA_BASIC_STEP(Family, member)                                                                  \
    darule::RuleStepPoints<Family> {                                                                   \
        "genReportsDataAgingTroubleShooting::" #member, #Family, &Family##_t::o_retVal, {}, {}, {}, {} \
    }
