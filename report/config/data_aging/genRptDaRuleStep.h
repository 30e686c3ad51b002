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
// [%s]" with its text) or the failure value of the result test.  The record
// is a local of the call: it is gone on every way out, an exception
// included.  Log lines use the unlevelled debug call.
template <class Family, class... Inputs>
int runRuleStep(DBtran* tran, EvEvent& log, const RuleStepPoints<Family>& step, Inputs... inputs) {
    Family rec(tran);
    int rc = rec.setValues(inputs...);
    if (rc == 0) rc = rec.getOneRow(rec.getDataPtr(), false, -1, 0);
    if (rc != 0) {
        log.Debug(step.logName, "Failed with Error [%d]: [%s]", rc, rec.getErrorStr(rc));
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

}  // namespace darule
