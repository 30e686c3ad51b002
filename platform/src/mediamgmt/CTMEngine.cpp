// Media-tracking engine stand-in (see CTMEngine.h).
#include "CTMEngine.h"

#include <string>

#include "DBtable.h"

int CTMEngine::UpdateMediaMovement(unsigned /*kind*/, int64_t /*flags*/) {
    DBtran tran(true);
    // Started now: the database's own clock where it keeps one.
    int rc = tran.execSql("UPDATE RptTmMovement SET status = 1, startTime = " + std::to_string(dbconfig::dataNow()) +
                          ", due = 0 WHERE due = 1");
    if (rc == 0) rc = tran.commitTran();
    if (rc != 0) m_log.error("CTMEngine", "The media movements could not be brought up to date: %s", tran.getErrorStr(rc));
    return rc;
}
