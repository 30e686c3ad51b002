// Support of the job history section tests: the UTC zone of their times,
// the columns of the procedures they give rows for, and a run's result.
#pragma once

#include <cstdlib>
#include <ctime>
#include <vector>

#include "Db/Proc/RptAdminHistoryInfo.h"
#include "Db/Proc/RptBkpHistoryInfo.h"
#include "Db/Proc/RptGetReplicaStats.h"
#include "Db/Proc/RptRstHistoryInfo.h"
#include "Db/Proc/RptStubRecallHistory.h"
#include "HistoryRows.h"
#include "ReportJob.h"
#include "genRepStatus.h"
#include "genReportBase.h"

namespace jobhistorytest {

// Times of the fixtures are read in UTC.
inline const bool kUtc = [] {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    return true;
}();

inline const std::vector<historyrows::Column> kAdminColumns = {RptAdminHistoryInfo_COLUMNS(HISTORYROWS_COLUMN)};
inline const std::vector<historyrows::Column> kBackupColumns = {RptBkpHistoryInfo_COLUMNS(HISTORYROWS_COLUMN)};
inline const std::vector<historyrows::Column> kRestoreColumns = {RptRstHistoryInfo_COLUMNS(HISTORYROWS_COLUMN)};
inline const std::vector<historyrows::Column> kPairColumns = {RptGetReplicaStats_COLUMNS(HISTORYROWS_COLUMN)};
inline const std::vector<historyrows::Column> kRecallColumns = {RptStubRecallHistory_COLUMNS(HISTORYROWS_COLUMN)};

// The report's result: its status, or the cause that a successful job
// carries (no data, a database error, a failure).
inline int resultOf(const std::vector<JobPendingCause>& causes, int status) {
    if (status != GEN_REP_SUCCESS || causes.empty()) return status;
    for (int s : {GEN_REP_NO_DATA, GEN_REP_DB_ERROR, GEN_REP_FAILURE})
        if (causes[0].messageId == genReportBase::getGUIErrorId(static_cast<genRepStatus>(s))) return s;
    return -1;
}

}  // namespace jobhistorytest
