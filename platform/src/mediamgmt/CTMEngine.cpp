// Media-tracking engine stand-in (see CTMEngine.h).
#include "CTMEngine.h"

#include <ctime>
#include <string>

#include "DBtable.h"

int CTMEngine::UpdateMediaMovement(unsigned /*kind*/, int64_t /*flags*/) {
    DBtran tran(true);
    // Started now: the database's own clock where it keeps one.
    long long now = 0;
    if (!dbconfig::databaseClock(now)) now = static_cast<long long>(std::time(nullptr));
    int rc = tran.execSql("UPDATE RptTmMovement SET status = 1, startTime = " + std::to_string(now) +
                          ", due = 0 WHERE due = 1");
    if (rc == 0) rc = tran.commitTran();
    if (rc != 0) m_log.error("CTMEngine", "The media movements could not be brought up to date: %s", tran.getErrorStr(rc));
    return rc;
}
