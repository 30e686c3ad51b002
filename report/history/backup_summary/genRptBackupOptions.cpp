// genReportsBackupHistory: the job options column (the options a job ran
// with, from its stored job option, corrected against what the job did) in
// HTML, delimited text and as the job's backup options in XML.

#include "CNMessageBase.h"
#include "EvDebug.h"
#include "JobOptionsFilterer.h"
#include "genReportsBackupHistory.h"
#include "genRptJobOptions.h"

namespace {

const char* const kCaller = "genReportsBackupHistory::getOptionsList";
// This bit of o_attributes is tested by correctJobOption to tell whether the job backed up archive
// logs.
constexpr uint64_t kArchiveLogsBackedUp = 0x800000000000000ULL;  // bit 59 of o_attributes

// An absent field and a stored zero both count as off, so normaliseBackupOptionsXml can write a
// definite 0 or 1 for either.
bool on(const CNMessageBase& m, const char* field) { return m.has(field) && m.getInt64(field) != 0; }

}  // namespace

bool genReportsBackupHistory::jobOptionsSelected() const { return optionNumber("option34") != 0; }

// Edits jobOption in place. getOptionsList hands this method over as a callback and
// getOptionsListXml calls it directly, so the text, HTML and XML forms get the same corrections.
void genReportsBackupHistory::correctJobOption(const RptBkpHistoryInfo_t& row, CNMessageBase& jobOption) {
    CNMessageBase* backup = jobOption.object("backupOpts");
    if (!backup) return;
    // The level the job ran at, not the one it was asked for.
    if (row.o_bkpLevel == 1 && backup->has("backupLevel") && backup->getInt64("backupLevel") != 1)
        backup->setInt64("backupLevel", 1);
    // Unlike the level 1 case above, this sets the level without first checking that the message
    // has the field.
    if (isOneOf(row.o_appType, {4, 16, 70, 81}) && row.o_bkpLevel == 2) backup->setInt64("backupLevel", 6);
    // Archive-log options of a job that backed up no archive logs.
    if (isOneOf(row.o_appType, {2, 22, 23, 80}) && isOneOf(row.o_opType, {4, 18, 59, 65, 60}) &&
        (static_cast<uint64_t>(row.o_attributes) & kArchiveLogsBackedUp) == 0) {
        EvDebug log;
        log.debugLvl(3, kCaller, "Removing backup archive log and delete archive log options For job id [%d] ",
                     row.o_jobId);
        // The two archive-log fields go, while the rest of databaseLogOpt stays as stored.
        if (backup->has("databaseLogOpt")) {
            CNMessageBase* logs = backup->object("databaseLogOpt");
            logs->clear("backupArchiveLog");
            logs->clear("deleteArchiveLog");
        }
    }
    // The clearing above can leave the block with nothing in it; dropping it avoids handing on a
    // backupOpts entry without options.
    if (backup->empty()) jobOption.clear("backupOpts");
}

// Builds a request with the job's ids, the output form and the correction callback, lets
// genRptJobOptionsText fill m_resultText, and wraps that text for the current format. A row
// without a job id has no stored options to read.
RptCell genReportsBackupHistory::getOptionsList(const RptBkpHistoryInfo_t& row, const char*) {
    if (!jobOptionsSelected() || row.o_jobId == 0) return noneCell();
    JobOptionsFilterer filterer(row.o_jobId, row.o_opType, row.o_appType);
    RptJobOptionsRequest request;
    request.caller = kCaller;
    request.jobId = row.o_jobId;
    request.html = !isReportText();
    request.renderOptions.localeId = static_cast<int>(getLocaleId());
    request.renderOptions.collapsible = optionNumber("option35") != 0;
    // The callback captures row by reference and the request points at the local filterer, so the
    // request must not be kept beyond this call.
    request.correct = [&](CNMessageBase& jobOption) { correctJobOption(row, jobOption); };
    request.filterer = &filterer;
    // m_resultText is also used by the failure reason, event and contents getters, so text from an
    // earlier cell must go first.
    m_resultText.clear();
    if (!genRptJobOptionsText(*this, request, m_resultText) || m_resultText.empty()) return noneCell();
    if (isReportText()) return textCell(m_resultText);
    return RptCell::markup(htmlMarkup::raw(m_resultText, m_resultText));
}

void genReportsBackupHistory::normaliseBackupOptionsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& backup) {
    // The value is narrowed to 32 bits: a stored 4294967295 is written as -1.
    backup.setInt64("dataStreams", static_cast<int32_t>(backup.getInt64("dataStreams")));
    backup.setInt64("truncateDatabaseLogs", on(backup, "truncateDatabaseLogs") ? 1 : 0);
    if (backup.has("copyOpt")) {
        CNMessageBase* copy = backup.object("copyOpt");
        // inlineCopyEnabled has to be derived before the next line sets inlineCopy to 0; in the
        // other order it would come out as 0 for every job.
        copy->setInt64("inlineCopyEnabled", on(*copy, "inlineCopy") ? 1 : 0);
        copy->setInt64("inlineCopy", 0);
        // The text follows the level in the job's row, not the backupLevel field of the message.
        // Levels other than 1, 2 and 4 share the last text.
        const uint32_t level = row.o_bkpLevel == 1   ? 0x3D000257
                               : row.o_bkpLevel == 2 ? 0x3D000A84
                               : row.o_bkpLevel == 4 ? 0x3D000A85
                                                     : 0x3D000173;
        copy->setString("backupLevelText", locText(level));
        copy->setString("copyModeText", locText(copy->getInt64("copyMode") == 1 ? 0x68000BBE : 0x68000BBF));
    }
    backup.setInt64("startNewMedia", on(backup, "startNewMedia") ? 1 : 0);
    backup.setInt64("runIncrementalAfterFull", on(backup, "runIncrementalAfterFull") ? 1 : 0);
    backup.setInt64("skipCatalogPhase", on(backup, "skipCatalogPhase") ? 1 : 0);
    if (backup.has("dataPathOpt")) {
        CNMessageBase* path = backup.object("dataPathOpt");
        const int64_t where = path->getInt64("compressionLocation");
        path->setString("compressionLocationText", locText(where == 0   ? 0x680000A0
                                                           : where == 1 ? 0x680000A1
                                                                        : 0x68000A9F));
    }
}

// The steps depend on their order: read the option, leave if it has no backup options, correct it
// against the row, then add the XML-only fields.
void genReportsBackupHistory::getOptionsListXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!jobOptionsSelected() || row.o_jobId == 0) return;
    // The document is mailed and published: the options it carries are read
    // back from their redacted form, so no credential travels with them.
    CNMessageBase jobOption(12, 262);
    const RptRedactedJobOption read = genRptReadRedactedJobOption(*this, kCaller, row.o_jobId, jobOption);
    // A failed redaction is logged here; the other outcomes besides done leave the job without
    // options on the next line, with no log entry from this method.
    if (read == RptRedactedJobOption::redactFailed) EvDebug().error(kCaller, "XML Message unserilization failed");
    if (read != RptRedactedJobOption::done || !jobOption.has("backupOpts")) return;
    correctJobOption(row, jobOption);
    // The corrected block is normalised in a local message, then assigned both to jobOption, which
    // the log line below prints, and to the job's backupOptions.
    CNMessageBase backup = jobOption.getObject("backupOpts");
    normaliseBackupOptionsXml(row, backup);
    *jobOption.object("backupOpts") = backup;
    *job.object("backupOptions") = backup;
    EvDebug log;
    log.debugLvl(6, kCaller, "Summary API input : [%s]", CNXmlForLog(jobOption.toXml()).c_str());
}
