// The four work-table batches of the data aging troubleshooting report: the
// run work tables (made once per run, dropped at its end) and the batch work
// tables (made and dropped for every batch of an aging chain).
#include "Db/Cursor/DaCreateTempTbl.h"
#include "Db/Cursor/DaDropTempTbl.h"
#include "Db/Cursor/DaTSRptCreateTempTbl.h"
#include "Db/Cursor/DaTSRptDropTempTbl.h"
#include "genReportsDataAgingTroubleShooting.h"

namespace {

// Runs one batch on the run's transaction and fetches its one row.  A
// database failure is logged with `what`, marks the run and is returned.  A
// batch whose own error test failed answers the error number in its row:
// that is a failure of the batch too (the tables after the failed statement
// were not made), logged with the number and returned.
template <class Batch, class Row>
int runBatch(DBtran* tran, darule::StepLog& steps, const char* fn, int Row::*result, const char* what) {
    Batch rec(tran);
    rec.setValues();
    int rc = rec.getOneRow(rec.getDataPtr(), false, -1, 0);
    if (rc != 0) {
        steps.log.Debug(fn, "%s -- Error [%d]: %s", what, rc, rec.getErrorStr(rc));
        steps.databaseFailed = true;
        return rc;
    }
    const int answer = rec.getDataPtr()->*result;
    if (answer != 0) {
        steps.log.Debug(fn, "%s -- Error [%d]: %s", what, answer, "the batch stopped at a failed statement");
        return answer;
    }
    return 0;
}

}  // namespace

int genReportsDataAgingTroubleShooting::createRptTempTbl() {
    return runBatch<DaTSRptCreateTempTbl>(
        m_dbTran.get(), m_steps, "genReportsDataAgingTroubleShooting::createRptTempTbl",
        &DaTSRptCreateTempTbl_t::retVal, "FAILED TO CREATE TEMP TABLES IN DaTSRptCreateTempTbl");
}

int genReportsDataAgingTroubleShooting::dropRptTempTbl() {
    return runBatch<DaTSRptDropTempTbl>(m_dbTran.get(), m_steps, "genReportsDataAgingTroubleShooting::dropRptTempTbl",
                                        &DaTSRptDropTempTbl_t::o_retVal, "FAILED TO DROP TEMP TABLES");
}

int genReportsDataAgingTroubleShooting::createDaTempTbl() {
    return runBatch<DaCreateTempTbl>(m_dbTran.get(), m_steps, "genReportsDataAgingTroubleShooting::createDaTempTbl",
                                     &DaCreateTempTbl_t::o_retVal, "FAILED TO CREATE TEMP TABLES IN DaCreateTempTbl");
}

int genReportsDataAgingTroubleShooting::dropDaTempTbl() {
    return runBatch<DaDropTempTbl>(m_dbTran.get(), m_steps, "genReportsDataAgingTroubleShooting::dropDaTempTbl",
                                   &DaDropTempTbl_t::o_retVal, "FAILED TO DROP DataAging TEMP TABLES");
}
