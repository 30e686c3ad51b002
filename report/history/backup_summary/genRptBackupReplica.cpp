// The replication statistics of the replication job summary (report type
// 7792): one line per replication pair with its state, start and data
// transferred; with the pair-detail bit a header per pair and the attempts
// of the pair's job; the last errors and the failed items on their bits.
// The job history report embeds the section (genReplicaStats).
#include <cstring>
#include <vector>

#include "Db/Proc/RptGetRVLAttempts.h"
#include "Db/Proc/RptGetReplicaStats.h"
#include "EvDebug.h"
#include "YvDuration.h"
#include "genReportsBackupHistory.h"
#include "rptCriteria.h"
#include "yvReportInfoServer.h"

namespace {

// This is bit 48, so the report flags must stay in a 64-bit variable; a 32-bit copy would lose the
// pair detail.
constexpr uint64_t kPairDetailBit = 0x1000000000000ULL;
constexpr uint64_t kLastErrorBit = 0x40000ULL;
constexpr uint64_t kFailedItemsBit = 0x20000ULL;
// The pair lines, the attempt lines and the note rows share one table and so one width. Changing
// it means changing both heading lists and the cells written under them.
constexpr int kReplicaColumns = 9;
// "The list could not be fetched: no host to fetch it from is known for
// this replication pair."
constexpr uint32_t kNoPairDestination = 0x3D00FB66;

// In the order in which genReplicaStats writes the cells of a pair; the next list follows the
// cells in writePairAttempts.
const uint32_t kPairHeaders[kReplicaColumns] = {0x3D0006AE, 0x3D000088, 0x3D0004DA, 0x3D0004DB, 0x3D0004DC,
                                                0x3D00010B, 0x3D0004DE, 0x3D000081, 0x3D0004F2};
const uint32_t kAttemptHeaders[kReplicaColumns] = {0x3D00068D, 0x3D0004DE, 0x3D000081, 0x3D000082, 0x3D00047E,
                                                   0x3D00068E, 0x3D00068F, 0x3D000690, 0x3D000691};

}  // namespace

// Serves both the state of a pair and the status of an attempt. The colour is set on every call,
// so the caller's starting value does not survive. State 6 gives text 0x3D000803 and colour group
// 3; a state outside 0 to 13 gives text 0x3D000173 and group 0.
std::string genReportsBackupHistory::getFLRState(int state, const char*& colour) {
    struct StateText {
        uint32_t id;
        int colour;  // index into statusGroup
    };
    // The position in the table is the state number, so a new state can only be added at the end.
    static const StateText kStates[] = {{0x3D0004E0, 0}, {0x3D0004E1, 1}, {0x3D0004E2, 1}, {0x3D0004E3, 2},
                                        {0x3D0004E4, 2}, {0x3D0004E5, 2}, {0x3D000803, 3}, {0x3D0004E7, 3},
                                        {0x3D0004E8, 4}, {0x3D0004E9, 5}, {0x3D0004EA, 1}, {0x3D00068A, 5},
                                        {0x3D00068B, 5}, {0x3D00068C, 4}};
    const bool known = state >= 0 && state < static_cast<int>(sizeof kStates / sizeof kStates[0]);
    colour = statusGroup[known ? kStates[state].colour : 0];
    return locText(known ? kStates[state].id : 0x3D000173);
}

std::string genReportsBackupHistory::getPhaseName(int phase) {
    static const uint32_t kPhases[] = {0x3D000683, 0x3D000684, 0x3D000685, 0x3D0006B0, 0x3D000686,
                                       0x3D000687, 0x3D0006B1, 0x3D000688, 0x3D000689};
    // Phases count from 1, the array from 0: phase 4 reads kPhases[3], which is 0x3D0006B0. Phase
    // 0 or one above 9 gives an empty cell.
    return phase >= 1 && phase <= 9 ? locText(kPhases[phase - 1]) : std::string();
}

void genReportsBackupHistory::replicaNoteRow(const char* text, const char* colour) {
    insertDataSpanningRow(text, colour, kReplicaColumns, false, false);
    // In delimited text the note is a line of its own.
    if (isReportText()) textInsertNewline();
}

void genReportsBackupHistory::replicaHeaderRow(const uint32_t* ids) {
    startRow(nullptr);
    for (int i = 0; i < kReplicaColumns; ++i) insertTableHeader(ids[i], 1, 1);
    endRow();
}

// The raw name decides: if it is empty, the cell shows the text for an unnamed client, even when a
// display name is there. For the destination the callers pass the host name twice, as it serves as
// both names.
std::string genReportsBackupHistory::replicaEnd(const char* displayName, const char* name) {
    // A pair is the row of both its ends (a client's name is never empty).
    if (*name) return genReportBase::getClientNameA(displayName, name);
    return nameCell(NamedKind::Client, kUnnamedEntity, "", "genReportsBackupHistory::genReplicaStats");
}

// Writes a pair as a table of its own, one label and value per row. It opens and closes that table
// itself, which is why genReplicaStats closes none in the condensed format.
void genReportsBackupHistory::writeCondensedPair(const RptGetReplicaStats_t& pair, const std::string& state,
                                                 const char* colour) {
    htmlStartTableCenter();
    char time[1024];
    const std::string client = replicaEnd(pair.o_clientDisplayName, pair.o_clientName);
    const std::string destination = replicaEnd(pair.o_destHostName, pair.o_destHostName);
    insertCondensedRowMsgid(0x3D0006AE, std::to_string(pair.o_pairId).c_str(), colour, "LEFT", "LEFT", 1);
    insertCondensedRowMsgid(0x3D000088, client.c_str(), colour, "LEFT", "LEFT", 1);
    insertCondensedRowMsgid(0x3D0004DA, pair.o_replicaSetName, colour, "LEFT", "LEFT", 1);
    insertCondensedRowMsgid(0x3D0004DB, destination.c_str(), colour, "LEFT", "LEFT", 1);
    insertCondensedRowMsgid(0x3D0004DC, pair.o_sourcePath, colour, "LEFT", "LEFT", 1);
    insertCondensedRowMsgid(0x3D00010B, pair.o_destPath, colour, "LEFT", "LEFT", 1);
    insertCondensedRowMsgid(0x3D0004DE, state.c_str(), colour, "LEFT", "LEFT", 1);
    insertCondensedRowMsgid(0x3D000081, getTimeStr(time, pair.o_startTime), colour, "LEFT", "LEFT", 1);
    // The size row is put together by hand because insertCondensedRowMsgid takes a finished text,
    // while insertSize does its own formatting of the number.
    startRow(colour);
    insertData(locText(0x3D0004F2).c_str(), colour, "LEFT", 1, 1, true, false, nullptr);
    insertSize(pair.o_dataXferTotal, colour, "RIGHT", 1, 1);
    endRow();
    endTable();
}

void genReportsBackupHistory::writePairAttempts(int jobId, const RptGetReplicaStats_t& pair) {
    const uint64_t flags = getReportFlags();
    RptGetRVLAttempts rec(nullptr);
    rec.setIsolationType(4);
    const CNMessageBase& filter = jobSelection().getObject("jobFilter");
    // Two different jobs go into the query: jobId is the job being reported, pair.o_jobId the one
    // belonging to this pair.
    rec.setValues(jobId, pair.o_jobId, pair.o_clientId, rptcrit::counts(filter, "option11") ? 1 : 0);
    const RptGetRVLAttempts_t* a = rec.getDataPtr();
    bool first = true;
    // An attempts query that fails ends the pair's attempts; the section goes
    // on, and the report ends with 3.
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        // The headings wait for the first attempt, so a pair without attempts gets no empty
        // heading row.
        if (first) replicaHeaderRow(kAttemptHeaders);
        first = false;
        const char* colour = statusGroup[0];
        const std::string state = getFLRState(a->o_status, colour);
        if (!isReportText()) startRow(nullptr);
        insertData(getPhaseName(a->o_phaseNum).c_str(), colour, "LEFT");
        insertData(state.c_str(), colour, "LEFT");
        insertTime(a->o_startTime, colour, "LEFT", 1, 1);
        insertTime(a->o_endTime, colour, "LEFT", 1, 1);
        char duration[1024];
        insertData(YvDuration(a->o_elapsedTime, duration, sizeof duration), colour, "LEFT");
        insertData(static_cast<long long>(a->o_filesToTransfer), colour, "RIGHT");
        insertData(static_cast<long long>(a->o_filesTransfered), colour, "RIGHT");
        insertSize(a->o_dataToTransfer, colour, "RIGHT", 1, 1);
        insertSize(a->o_dataTransfered, colour, "RIGHT", 1, 1);
        endRow();
        // The note takes the colour of its attempt and follows directly below it, so it has to
        // come after endRow.
        if ((flags & kLastErrorBit) && a->o_failureReason[0]) replicaNoteRow(a->o_failureReason, colour);
    });
    if (rc != 0)
        noteLookupError("replication attempts", "genReportsBackupHistory::genReplicaStats",
                        "Error fetching replication attempts for job id [" + std::to_string(pair.o_jobId) +
                            "]. Error[" + logValue(rec.getErrorStr(rc)) + "]");
}

void genReportsBackupHistory::writePairFailedItems(const RptGetReplicaStats_t& pair, const char* colour) {
    char path[5000];
    // Emptied first because insertFailedFiles receives the buffer even when nothing was fetched.
    path[0] = '\0';
    bool fetched = false;
    uint32_t notFetched = 0x3D000284;
    // There are three outcomes. Without a client the list is reported as not fetched with the
    // general text; without a destination the text is kNoPairDestination; otherwise the fetch from
    // the destinations decides, and the general text remains the one for its failure.
    if (m_reportInfoServer) {
        std::vector<remoteClientInfo_t> destinations;
        if (!m_reportInfoServer->getFLRRepPairDest(1, pair.o_replicaSetId, pair.o_pairId, destinations)) {
            EvDebug log;
            // Whatever the log text says, the report does not end here; only the failed items of
            // this pair are missing.
            log.error("genReportsBackupHistory::genReplicaStats",
                      "Failed to get destination host for repSetId [%d] pairId [%d], exit...", pair.o_replicaSetId,
                      pair.o_pairId);
            // The page says why, not only that the list is missing.
            notFetched = kNoPairDestination;
        } else {
            fetched = m_reportInfoServer->getFLRFailedItems(
                destinations, pair.o_replicaSetId, pair.o_pairId, path, false, static_cast<long long>(pair.o_jobId),
                static_cast<int>(getReportPeriodStart()), static_cast<int>(getReportPeriodEnd()), 0);
        }
    }
    // Without a report-information client the list is "not fetched".
    insertFailedFiles(path, colour, fetched, notFetched);
}

// A jobId of 0 means the job is taken from the report's selection; if that gives none, the method
// fails before anything is written. The result is a GEN_REP code, and the rows are written pair by
// pair while the query is read.
int genReportsBackupHistory::genReplicaStats(int jobId, bool sayNoData) {
    static const char* const fn = "genReportsBackupHistory::genReplicaStats";
    const uint64_t flags = getReportFlags();
    const bool condensed = getFormat() == 3;
    const bool clean = cleanTextReport();
    m_columnCount = kReplicaColumns;
    int runJob = jobId;
    if (runJob == 0 && !selectionJobId(fn, "RptGetReplicaStats", runJob)) return GEN_REP_FAILURE;

    RptGetReplicaStats rec(nullptr);
    rec.setIsolationType(4);
    rec.setValues(runJob);
    const RptGetReplicaStats_t* pair = rec.getDataPtr();
    int count = 0;
    bool tableOpen = false;
    // The pointer pair is taken once and read in each call, so its fields change from row to row.
    // Anything needed later has to be copied before the callback returns.
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        ++count;
        const char* colour = statusGroup[0];
        const std::string state = getFLRState(pair->o_pairState, colour);
        if (condensed) {
            writeCondensedPair(*pair, state, colour);
            // The condensed format ends here for each pair: no common title, error notes, failed
            // items or attempts, whatever the flags say.
            return;
        }
        // Without pair detail the headings appear once, above the first pair. With it they are
        // repeated for each pair, because the attempts of the previous pair may have put their own
        // headings in between.
        if ((flags & kPairDetailBit) || count == 1) {
            if (count == 1 && !clean) {
                // The title opens the table.
                insertTableTitle(0x3D0004D9, kReplicaColumns);
                // Needed only if the query fails later: it tells the error path whether there is
                // an HTML table to close.
                tableOpen = !isReportText();
            }
            if ((flags & kPairDetailBit) && count > 1) insertEmptyRow(kReplicaColumns, nullptr);
            replicaHeaderRow(kPairHeaders);
        }
        const std::string client = replicaEnd(pair->o_clientDisplayName, pair->o_clientName);
        if (!isReportText()) startRow(nullptr);
        insertData(static_cast<long long>(pair->o_pairId), colour, "RIGHT");
        insertData(client.c_str(), colour, "LEFT");
        insertData(pair->o_replicaSetName, colour, "LEFT");
        insertData(replicaEnd(pair->o_destHostName, pair->o_destHostName).c_str(), colour, "LEFT");
        insertData(pair->o_sourcePath, colour, "LEFT");
        insertData(pair->o_destPath, colour, "LEFT");
        insertData(state.c_str(), colour, "LEFT");
        insertTime(pair->o_startTime, colour, "LEFT", 1, 1);
        insertSize(pair->o_dataXferTotal, colour, "RIGHT", 1, 1);
        endRow();
        // What belongs to a pair follows its line in a fixed order: last error, failed items,
        // attempts. Each part depends on its own flag bit.
        if ((flags & kLastErrorBit) && pair->o_lastError[0]) replicaNoteRow(pair->o_lastError, colour);
        if (flags & kFailedItemsBit) writePairFailedItems(*pair, colour);
        // runJob is passed, not jobId, since jobId may be 0 when the job came from the selection.
        // A pair whose job id is 0 or less has no attempts to ask for.
        if ((flags & kPairDetailBit) && pair->o_jobId > 0) writePairAttempts(runJob, *pair);
    });
    if (rc != 0) {
        EvDebug log;
        log.error(fn, "Error fetching file replication statistics. Error[%s]", rec.getErrorStr(rc));
        // The rows written stay; the table they are in is closed.
        if (tableOpen) endTable();
        return GEN_REP_DB_ERROR;
    }
    if (count == 0) {
        // An embedding report can pass false to keep the message off its page. The no-data status
        // is set and returned either way.
        if (sayNoData) htmlInsertMessage(locText(0x3D000D02).c_str(), "#FF3366");
        setRetStatus(GEN_REP_NO_DATA);
        return GEN_REP_NO_DATA;
    }
    // Closes the table shared by all pairs; each condensed pair has already closed its own.
    if (!condensed) endTable();
    return GEN_REP_SUCCESS;
}
