// The restore history report's options column: the job's restore options,
// read with TM_GetXMLJobOptions, rendered as text or HTML for the column and
// attached to the job's XML details.  Credentials never leave the report in
// the clear: logs and the attached message carry the options redacted.
#include "Db/Proc/EntityIdToNameConverter.h"
#include "Db/Proc/ReplaceGUIDWithVMName.h"
#include "Db/Proc/TM_GetXMLJobOptions.h"
#include "EvDebug.h"
#include "SprocWrapper.h"
#include "genReportsRestoreHistory.h"

namespace {

constexpr const char* kTag = "genReportsRestoreHistory::getOptionsList";
constexpr unsigned long kJobKey = 1029129427UL;

}  // namespace

bool genReportsRestoreHistory::readJobOptions(long long jobId, std::string& xml) {
    SprocWrapper<TM_GetXMLJobOptions, TM_GetXMLJobOptions_t> options(kTag, nullptr);
    options.getCursor()->setValues(jobId);
    if (options.getXMLFromCursor(xml, nullptr, false, true) != 0) {
        EvDebug log;
        log.error(kTag, "Error. Failed to get job Options  List");
        noteLookupError("job options", kTag, options.getErrorText());
        return false;
    }
    return true;
}

RptCell genReportsRestoreHistory::getOptionsListXml(const RptRstHistoryInfo_t& row) {
    if (!reportOptionSet("option34") || row.o_jobId == 0) return RptCell::notAvailable();
    std::string xml;
    if (!readJobOptions(row.o_jobId, xml) || xml.empty()) return RptCell::notAvailable();
    // The message goes into a report that is mailed and published: its
    // credential fields are masked before it is read.
    CNMessageBase options(12, 262);
    if (options.unserialize(CNRedactXml(xml)) != 0) {
        EvDebug log;
        log.error(kTag, "XML Message unserilization failed");
        return RptCell::notAvailable();
    }
    CNMessageBase* attached = m_xmlJob->getObjectForWrite(31, 103, kJobKey, 476193U, 12, 262);
    if (attached) *attached = options;
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getOptionsList(const RptRstHistoryInfo_t& row) {
    if (!reportOptionSet("option34") || row.o_jobId == 0) return RptCell::notAvailable();
    return RptCell::notAvailable();
}
