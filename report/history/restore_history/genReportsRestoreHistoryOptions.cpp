// The restore history report's options column: the job's restore options,
// read with TM_GetXMLJobOptions and rendered through the job-options road
// (genRptJobOptions.h) as text or HTML for the column, and attached to the
// job's XML details.  Credentials never leave the report in the clear: the
// road masks them in its logs and in the rendering, and the message
// attached to the XML details is read from the redacted document.
#include "Db/Proc/ReplaceGUIDWithVMName.h"
#include "Db/Proc/TM_GetXMLJobOptions.h"
#include "DBtable.h"
#include "EvDebug.h"
#include "SprocWrapper.h"
#include "genReportsRestoreHistory.h"
#include "genRptJobOptions.h"
#include "rptConfigRecords.h"

namespace {

constexpr const char* kTag = "genReportsRestoreHistory::getOptionsList";
constexpr unsigned long kJobKey = 1029129427UL;

// The agent types whose option "Automatically detect regular expressions"
// is shown switched off.
bool resetsRegularExpressions(int appType) {
    static const int kTypes[] = {4,  7,  8,  10, 13, 14, 16, 32, 35, 41, 44, 45, 46, 52, 53, 54,  55,  56,
                                 57, 60, 65, 67, 68, 70, 75, 76, 78, 81, 82, 84, 87, 88, 89, 107, 1000};
    for (int t : kTypes)
        if (t == appType) return true;
    return false;
}

}  // namespace

// The job's options with the GUIDs of its virtual machines replaced by the
// machines' names (the text bound as the procedure's input); a replacement
// that fails keeps the options as they were read.
static int readWithMachineNames(int64_t jobId, std::string& xml, std::string* error) {
    SprocWrapper<TM_GetXMLJobOptions, TM_GetXMLJobOptions_t> options(kTag, nullptr);
    options.getCursor()->setValues(jobId);
    if (options.getXMLFromCursor(xml, error, false, true) != 0) return -1;
    if (xml.empty()) return 0;
    SprocWrapper<ReplaceGUIDWithVMName, ReplaceGUIDWithVMName_t> names(kTag, nullptr);
    names.getCursor()->setValues(xml.c_str());
    std::string named;
    if (names.getXMLFromCursor(named, nullptr, false, false) != 0) {
        EvDebug log;
        log.error(kTag, "The machine names of job [%lld] could not be read. Error [%s]", static_cast<long long>(jobId),
                  logValue(names.getErrorText()).c_str());
        return 0;
    }
    if (!named.empty()) xml = named;
    return 0;
}

RptCell genReportsRestoreHistory::getOptionsList(const RptRstHistoryInfo_t& row) {
    if (!reportOptionSet("option34") || row.o_jobId == 0) return RptCell::notAvailable();
    RptJobOptionsRequest request;
    request.caller = kTag;
    request.jobId = row.o_jobId;
    request.html = !isReportText();
    request.renderOptions.localeId = static_cast<int>(getLocaleId());
    request.renderOptions.collapsible = reportOptionSet("option35");
    const int64_t jobId = row.o_jobId;
    if (row.o_appType == 106)
        request.read = [jobId](std::string& xml, std::string* error) {
            return readWithMachineNames(jobId, xml, error);
        };
    if (resetsRegularExpressions(row.o_appType)) {
        request.correct = [](CNMessageBase& jobOption) {
            const CNMessageBase& files = jobOption.getObject("restoreOptions").getObject("fileOptions");
            if (!files.has("detectRegularExpressions") || files.getInt64("detectRegularExpressions") == 0) return;
            EvDebug log;
            log.debugLvl(3, kTag, "Resetting option Automatically detect regular expressions to false");
            jobOption.object("restoreOptions")->object("fileOptions")->setInt64("detectRegularExpressions", 0);
        };
    }
    std::string text;
    if (!genRptJobOptionsText(*this, request, text) || text.empty()) return RptCell::notAvailable();
    if (isReportText()) return RptCell::value(text);
    return RptCell::markup(htmlMarkup::raw(text, text));
}

RptCell genReportsRestoreHistory::getOptionsListXml(const RptRstHistoryInfo_t& row) {
    if (!reportOptionSet("option34") || row.o_jobId == 0) return RptCell::notAvailable();
    // The report is mailed and published: the message it carries is read
    // back from its redacted form, so no credential travels with it.
    CNMessageBase redacted(12, 262);
    const RptRedactedJobOption read = genRptReadRedactedJobOption(*this, kTag, row.o_jobId, redacted);
    if (read == RptRedactedJobOption::redactFailed) {
        EvDebug log;
        log.error(kTag, "XML Message unserilization failed");
    }
    if (read != RptRedactedJobOption::done || redacted.empty()) return RptCell::notAvailable();
    CNMessageBase* attached = m_xmlJob->getObjectForWrite(31, 103, kJobKey, 476193U, 12, 262);
    if (attached) *attached = redacted;
    return RptCell::notAvailable();
}

// The job's option attributes, one per line (no column shows it).
RptCell genReportsRestoreHistory::getOptions(const RptRstHistoryInfo_t& row) {
    static const char* const fn = "genReportsRestoreHistory::getOptions";
    if (!(getReportFlags() & 0x100000ULL)) return RptCell::notAvailable();
    const bool text = isReportText();
    char subtitle[1024];
    getSubtitledStr(subtitle, 0x3D000279u, false, false);
    // In delimited text the sub-title is the mark of every line.
    htmlMarkup cell = text ? htmlMarkup() : htmlMarkup::raw(subtitle);
    auto mark = [&] {
        if (text)
            cell.appendRaw("", subtitle);
        else
            cell.appendRaw(m_listMark);
    };
    std::vector<rptcfg::JobOptionAttribute> options;
    const int rc = rptcfg::getRestoreJobOptions(row.o_jobId, options);
    const size_t rows = options.size();
    for (rptcfg::JobOptionAttribute& option : options) {
        std::string& value = option.attributeValue;
        if (value.empty() || value == "-1") continue;
        weedOutPath(value, '\x12');
        mark();
        cell.appendText(option.attributeName + ": " + value);
        cell.appendRaw(m_lineBreak, "\n");
    }
    if (rc != 0) {
        noteLookupError("job option attributes", fn,
                        "Error fetching retore options for job [" + std::to_string(row.o_jobId) + "]. Error [" +
                            logValue(DBtable::errorCodeText(rc)) + "]");
        mark();
        cell.appendText(locText(0x3D000175));
    } else if (rows == 0) {
        mark();
        cell.appendText(naText());
    }
    return RptCell::markup(cell);
}
