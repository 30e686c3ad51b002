// The data aging troubleshooting report: construction, the run and the
// layout (genReportsDataAgingTroubleShooting.h).
#include "genReportsDataAgingTroubleShooting.h"

#include <exception>
#include <new>
#include <utility>

#include "DBtable.h"
#include "EvRptMgrGet.h"
#include "rptReportRegistry.h"

namespace {

constexpr const char* kRunFn = "genReportsDataAgingTroubleShooting::generateReport";
constexpr const char* kLayoutFn = "DATA_AGING_TROUBLESHOOTING_REPORT::generateLayout";
constexpr uint32_t kNoDataText = 0x230001E2;  // "The report holds no data for the selected criteria."

// Section files of multi-file text output, by file index.
enum SectionFile { kRetentionInfo = 0, kDiskMedia = 1, kNonDiskMedia = 2 };

// The report-type table builds this class for 7738 and 7739.
const RptReportRegistration kRegistration("genReportsDataAgingTroubleShooting",
                                          [](unsigned long long /*reportType*/,
                                             unsigned long long jobId) -> genReportBase* {
                                              return new genReportsDataAgingTroubleShooting(jobId);
                                          });

}  // namespace

genReportsDataAgingTroubleShooting::genReportsDataAgingTroubleShooting(unsigned long long jobId)
    : genReportBase(7739, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
}

// A transaction still set here (a run that did not end through closeRun,
// which every run does) is rolled back by its own destructor, and its work
// tables with it.
genReportsDataAgingTroubleShooting::~genReportsDataAgingTroubleShooting() = default;

void genReportsDataAgingTroubleShooting::setTransaction(std::unique_ptr<DBtran> tran) { m_dbTran = std::move(tran); }

std::unique_ptr<DBtran> genReportsDataAgingTroubleShooting::releaseTransaction() { return std::move(m_dbTran); }

bool genReportsDataAgingTroubleShooting::closeRun(bool commit, const char* fn) {
    if (!m_dbTran) return true;
    bool committed = false;
    try {
        // The drop batch drops only what exists: after a successful layout
        // it has run once already and changes nothing now.
        dropRptTempTbl();
        if (commit) {
            const int rc = m_dbTran->commitTran(false);
            committed = rc == 0;
            if (!committed)
                m_event.Error(fn, "Failed to commit the report's transaction. Error [%d]: %s", rc,
                              m_dbTran->getErrorStr(rc));
        }
        if (!committed) m_dbTran->rollbackTran();
    } catch (...) {
        // Whatever failed, the transaction's end rolls back what is open.
        m_event.Error(fn, "Exception while closing the report's transaction.");
    }
    m_dbTran.reset();
    return !commit || committed;
}

int32_t genReportsDataAgingTroubleShooting::generateReport() {
    int status = GEN_REP_FAILURE;
    m_steps.databaseFailed = false;
    m_layoutWritten = false;
    m_noData = false;

    // Both report types write the report of 7739: the criteria, which
    // follow the type the options name, too.
    if (getReportOption().has("commonOpt")) {
        if (CNMessageBase* common = reportOptionForUpdate().object("commonOpt")) common->setInt64("reportType", 7739);
    }

    rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
    if (!isMediaAgentInstalled(&outcome)) {
        if (outcome == RPT_LOOKUP_DB_ERROR) {
            // The test has recorded the database error; no media agent would
            // hide it.  Nothing is written yet: no empty file is left.
            status = GEN_REP_DB_ERROR;
            discardReportFiles();
        } else {
            m_event.Error(kRunFn, "Zuded Ezaze is not installed.");
            status = GEN_REP_NO_MEDIA_AGENT;
        }
        setRetStatus(static_cast<genRepStatus>(status));
        return status;
    }

    // The closing steps run on every way out of the run, an exception
    // included: the work tables are dropped and the transaction rolled back
    // unless the run reached its successful end.
    struct RunGuard {
        genReportsDataAgingTroubleShooting& report;
        ~RunGuard() { report.closeRun(false, kRunFn); }
    } guard{*this};

    try {
        m_dbTran.reset(new (std::nothrow) DBtran(true));
        if (!m_dbTran) {
            m_event.Error(kRunFn, "Out of memory.");
        } else if (createRptTempTbl() != 0) {
            m_event.DebugLvl(6, kRunFn, "Failed at createRptTempTbl()");
        } else if (generateData("") != 0) {
            m_event.Error(kRunFn, "Failed at generateData()");
        } else if (generateLayout() != 0) {
            m_event.Error(kRunFn, "Failed at generateLayout()");
            // A section that could not be read to its end: the report has
            // what was read and says so; it ends as a database error.
            if (hasLookupError()) status = GEN_REP_DB_ERROR;
        } else if (dropRptTempTbl() != 0) {
            m_event.DebugLvl(6, kRunFn, "Failed at dropRptTempTbl()");
        } else {
            status = !closeRun(true, kRunFn) ? GEN_REP_FAILURE : m_noData ? GEN_REP_NO_DATA : GEN_REP_SUCCESS;
        }
    } catch (const std::exception& e) {
        m_event.Error(kRunFn, "Exception during the run: %s", logValue(e.what()).c_str());
        status = GEN_REP_FAILURE;
    } catch (...) {
        m_event.Error(kRunFn, "Exception during the run.");
        status = GEN_REP_FAILURE;
    }

    // A step that could not ask the database fails the run as a database
    // error; a configuration value that could not be read makes the run
    // unreliable; a report file that could not be written whole is no
    // report.
    if (status == GEN_REP_FAILURE && m_steps.databaseFailed) status = GEN_REP_DB_ERROR;
    const bool written = status == GEN_REP_SUCCESS || status == GEN_REP_NO_DATA;
    if (written && hasLookupError()) status = GEN_REP_DB_ERROR;
    if (written && hasWriteError()) status = GEN_REP_FILE_ERROR;
    // A run that failed before the layout wrote its header has written
    // nothing (or a byte-order mark): no such file is left behind.
    if ((status == GEN_REP_FAILURE || status == GEN_REP_DB_ERROR) && !m_layoutWritten) discardReportFiles();
    setRetStatus(static_cast<genRepStatus>(status));
    return status;
}

int genReportsDataAgingTroubleShooting::generateLayout() {
    m_docWebSiteURL = getDocWebSiteURL();
    initReasonCodeLink();
    m_shownReasons.clear();

    const int prepared = daTSRptJobCopyVol();
    if (prepared != 0) return prepared;

    m_layoutWritten = true;
    insertRptHeader();
    m_event.DebugLvl(6, kLayoutFn, "Start to output Data Aging Forecast Report");

    const bool multiFile = isMultiFileReport();
    if (multiFile && !startNewReportFile(kRetentionInfo)) return 1;
    if (daTSRptOutputJobSpInfo() != 0) {
        m_event.DebugLvl(6, kLayoutFn, "Failed to print out job prune info");
        // The layout stops here, without notes: what was written is closed.
        closeOpenTables();
        if (!isReportText() && !isMultiFileReport()) htmlEndPage();
        return -1;
    }

    // No job row at all (no copy the user may see holds a job): the media
    // of the run are those of its job copies, so nothing would follow but
    // empty tables.  The page says so instead, and the run ends with 2.
    if (m_jobHeaderCount == 0) {
        m_noData = true;
        m_event.DebugLvl(6, kLayoutFn, "No job to show: the report holds no data for the selected criteria.");
        htmlInsertMessage(cachedText(kNoDataText).c_str(), "#FF3366");
        setRetStatus(GEN_REP_NO_DATA);
        if (!isReportText()) htmlEndPage();
        insertNotes(0, m_notesMarkup);
        return 0;
    }

    // Job rows grouped by client have no media sections.
    if (m_lastOrderByClient != 1) {
        if (setMMErrorCodesForPruningFailures() != 0)
            m_event.DebugLvl(6, kLayoutFn, "Failed to set error codes for pruning failures.");
        if (multiFile && !startNewReportFile(kDiskMedia)) return 1;
        if (outputMediaInfo(0) != 0) m_event.DebugLvl(6, kLayoutFn, "Failed to print out magnetic media info");
        if (multiFile && !startNewReportFile(kNonDiskMedia)) return 1;
        printMediaColumnHeader(1);
        if (outputMediaInfo(1) != 0) m_event.DebugLvl(6, kLayoutFn, "Failed to print out recyclable media info");
    }

    // The last section leaves its table open for the layout to end; a run
    // without one has nothing to end (a stray end would unbalance the page).
    if (m_openTables > 0) endTable();

    getNotesPrunableReason(m_notes);
    insertNotes(0, m_notesMarkup);
    return 0;
}
