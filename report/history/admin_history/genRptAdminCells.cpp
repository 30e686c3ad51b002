// The administrative job history's cells of job identity, status, times,
// storage policy and copy, sizes, throughput, media, user, failure reason,
// events, data-aging options, virtual-machine operations, content-indexing
// counts and links, and the job counts of the summary rows.
#include <cinttypes>
#include <cstdio>
#include <climits>
#include <string>
#include <vector>

#include "rptJobDuration.h"
#include "CNMessageBase.h"
#include "Db/Tbl/App_VmAllocationPolicy.h"
#include "Db/Tbl/archGroup.h"
#include "Db/Tbl/archGroupCopy.h"
#include "EvDebug.h"
#include "YVClient.h"
#include "YvPortability.h"
#include "YvText.h"
#include "db/rptConfigRecords.h"
#include "genReportsAdminHistory.h"
#include "rptMailBody.h"
#include "rptValueText.h"
#include "yvReportInfoServer.h"

namespace {

constexpr uint32_t kNotAvailableId = 0x3D000171;

const char* orEmpty(const char* text) { return text ? text : ""; }

// The first entry of a list field, or null.
const CNMessageBase* firstOf(const CNMessageBase& message, const char* list) {
    // The list is tested with has() first, so a message without the field gives null just as an
    // empty list does.
    if (!message.has(list)) return nullptr;
    const std::vector<CNMessageBase>& entries = message.getList(list);
    // The result points into the message's own list. It stays good as long as the message lives
    // and that list is not changed.
    return entries.empty() ? nullptr : &entries.front();
}

// The virtual-machine request of a job's options, or null when unset.
const CNMessageBase* vmRequest(const CNMessageBase& options) {
    // Each level is checked before it is opened, and the result points into the options passed in.
    // For the virtual-machine cells that is the message held in m_jobOptions, so the pointer must
    // not be kept past the next job's read.
    if (!options.has("reportJobOption")) return nullptr;
    const CNMessageBase& job = options.getObject("reportJobOption");
    if (!job.has("vmRequest")) return nullptr;
    return &job.getObject("vmRequest");
}

// Reads one name of an entity (library alias, client display name, policy
// and copy) by id; rc is the read's code (0 row, 100 none, else error).
int readLibraryAlias(int id, std::string& name) { return rptcfg::getLibraryAliasName(id, name); }

// Two reads are needed: the copy's row gives its name and the id of its policy, and the policy's
// row gives the other name. Copy "Primary" of policy "Gold" becomes "Gold (Primary)".
int readPolicyCopy(int copyId, std::string& text) {
    ArchGroupCopy copy(nullptr);
    copy.setIsolationType(4);
    copy.setWhere("id = ?");
    copy.setWhereValues({DBBindValue::ofInt(copyId)});
    std::string copyName;
    int policyId = 0;
    int rc = yvdbrow::readOneRow(copy, copy.getDataPtr(), [&] {
        copyName = copy.getDataPtr()->name;
        policyId = copy.getDataPtr()->archGroupId;
    });
    // A copy that is not found ends here too, with the no-row code and the text left untouched.
    if (rc != 0) return rc;
    ArchGroup policy(nullptr);
    policy.setIsolationType(4);
    policy.setWhere("id = ?");
    policy.setWhereValues({DBBindValue::ofInt(policyId)});
    std::string policyName;
    rc = yvdbrow::readOneRow(policy, policy.getDataPtr(), [&] { policyName = policy.getDataPtr()->name; });
    // A missing policy row is tolerated, unlike a missing copy: the policy name stays empty and
    // the text becomes " (Primary)" for a copy named "Primary".
    if (rc != DB_SUCCESS && rc != DB_NO_DATA) return rc;
    text = policyName + " (" + copyName + ")";
    return 0;
}

}  // namespace

RptCell genReportsAdminHistory::countCell(long long value) {
    char buffer[1100];
    return textCell(getNumStr(buffer, value));
}

// ---- identity and status -------------------------------------------------------

RptCell genReportsAdminHistory::getJobId(const AdminRow& row) {
    // Id 0 stands for no job, so none of the decorations below apply to it.
    if (row.o_jobId == 0) return naCell();
    // This report type pairs the job with its parent and returns early, without cell name or
    // marks. Job 120 with parent "100" shows "120(100)"; a null parent shows "120()".
    if (getType() == 7741) return textCell(rptvt::formatText("%d(%s)", row.o_jobId, orEmpty(row.o_parentJobid)));
    htmlMarkup text = htmlMarkup::text(row.o_hivecellId > 2 ? rptvt::formatText("%d(%s)", row.o_jobId, row.o_cellName)
                                                            : std::to_string(row.o_jobId));
    if (getType() == 7775 && row.o_AC_NewMediaFlag != 0) text.appendText(locText(0x3D000351));
    // Adds a mark in two forms, superscript for HTML and brackets for plain text. In report type
    // 8019, job 120 with o_initFrom 3 and o_cloudId 1 reads "120(*)(#)" in plain text, so the
    // order of the two calls below is visible to the reader.
    auto symbol = [&](const char* mark) {
        text.appendRaw(std::string("<SUP>") + mark + "</SUP>", std::string("(") + mark + ")");
    };
    if (row.o_initFrom == 3) symbol("*");
    if (getType() == 8019 && row.o_cloudId == 1) symbol("#");
    return RptCell::markup(text);
}

// A status of 0 means the job has not finished, the same test getElapsedTime uses. Such a job
// shows its running state in place of a final status.
RptCell genReportsAdminHistory::getStatus(const AdminRow& row) {
    char buffer[1100] = "";
    if (row.o_status != 0)
        fillStatus(row.o_status, buffer, sizeof buffer, false, true);
    else
        fillRunningState(row.o_state, buffer, sizeof buffer, false);
    return textCell(buffer);
}

RptCell genReportsAdminHistory::getStoragePolicy(const AdminRow& row) {
    // Rows of type 2 get a fixed text, and their policy name column is not consulted.
    if (row.o_rowType == 2) return textCell(locText(0x3D00016F));
    char buffer[1100] = "";
    return textCell(getStoragePolicyName(buffer, sizeof buffer, row.o_agName));
}

RptCell genReportsAdminHistory::getCopy(const AdminRow& row) {
    // Copy id 0 means the row has no copy, so a fixed text stands in for the name.
    return textCell(row.o_agcId == 0 ? locText(0x3D000170) : std::string(row.o_agcName));
}

RptCell genReportsAdminHistory::getLevel(const AdminRow& row) {
    char buffer[1100] = "";
    return textCell(getBkpLevel(buffer, sizeof buffer, static_cast<unsigned long long>(row.o_ER_BkpLevel), 0, 0));
}

RptCell genReportsAdminHistory::getMonitoringPolicy(const AdminRow& row) {
    return textCell(orEmpty(row.o_monitorPolicy));
}

RptCell genReportsAdminHistory::getSearchEngine(const AdminRow& row) { return textCell(row.o_searchEngine); }

// ---- times -----------------------------------------------------------------------

RptCell genReportsAdminHistory::getStartTime(const AdminRow& row) {
    char buffer[1100] = "";
    return textCell(getTimeStr(buffer, row.o_startTime));
}

RptCell genReportsAdminHistory::getEndTime(const AdminRow& row) {
    // An unfinished job in a row of type 0 has no end time to show, so the column carries the name
    // of its current phase. Rows of other types go on to the time even with status 0.
    if (row.o_status == 0 && row.o_rowType == 0) return textCell(row.o_currentPhaseName);
    char buffer[1100] = "";
    return textCell(getTimeStr(buffer, row.o_endTime));
}

RptCell genReportsAdminHistory::getElapsedTime(const AdminRow& row) {
    // An active job has run up to the data's now (the report's creation,
    // or the clock of a database that keeps its own).
    const long long ended = rptEndedSeconds(row.o_startTime, row.o_endTime);
    const long long now = static_cast<long long>(m_createdAt ? m_createdAt : getDataTime());
    char buffer[1100] = "";
    return textCell(getDurationStr(buffer, rptJobSeconds(row.o_status == 0, ended, now, row.o_startTime)));
}

// ---- sizes and throughput --------------------------------------------------------

long long genReportsAdminHistory::sizeBytes(const AdminRow& row, bool xml) const {
    switch (row.o_opType) {
        case 36: return row.o_totalSize;
        case 61: return xml ? row.o_auxCopySize : row.o_totalSize;
        case 53:
        // For these two types the size is carried in o_EX_TotalSuccess, the same column that
        // getTotalSuccess prints as a plain count.
        case 103: return row.o_EX_TotalSuccess;
        case 11: return row.o_totalBackupSize;
        default: return row.o_auxCopySize;
    }
}

RptCell genReportsAdminHistory::sizeCell(const AdminRow& row, bool xml) {
    char buffer[1100] = "";
    return textCell(getSizeStr(buffer, sizeBytes(row, xml), sizeCellUnit()));
}

RptCell genReportsAdminHistory::getSize(const AdminRow& row) { return sizeCell(row, false); }

RptCell genReportsAdminHistory::getTotal(const AdminRow& row) { return countCell(row.o_EX_TotalMedia); }

RptCell genReportsAdminHistory::getTotalSuccess(const AdminRow& row) { return countCell(row.o_EX_TotalSuccess); }

RptCell genReportsAdminHistory::getTransferTime(const AdminRow& row) {
    char buffer[1100] = "";
    return textCell(getDurationStr(buffer, row.o_totalWriteTime));
}

RptCell genReportsAdminHistory::getThroughput(const AdminRow& row) { return throughputCell(row, false); }

RptCell genReportsAdminHistory::throughputCell(const AdminRow& row, bool xml) {
    // Type 61 outside XML divides the same column that sizeBytes picks for it, so its size and
    // throughput cells agree. Other cases use o_auxCopySize.
    const long long bytes = row.o_opType == 61 && !xml ? row.o_totalSize : row.o_auxCopySize;
    char buffer[1100] = "";
    // The flag is bit 37, so the mask needs a 64-bit constant. When it is set the rate is
    // formatted by the MB helper, otherwise by the GB one.
    if (getReportFlags() & 0x2000000000ULL) return textCell(getThroughputInMB(buffer, bytes, row.o_totalWriteTime));
    return textCell(getThroughputInGB(buffer, bytes, row.o_totalWriteTime));
}

// ---- user, media, reason, events -------------------------------------------------

RptCell genReportsAdminHistory::getUser(const AdminRow& row) {
    // The user column depends on a report flag; without it the name is not even read from the row.
    if (!(getReportFlags() & 0x20000000)) return RptCell::notAvailable();
    return textCell(userLoginAsSeen(row.o_userName, "genReportsAdminHistory").c_str());
}

// The media list has three sources: type 11 expands its column through getERMedia, type 10 looks
// the media up by job id, and other types show the column itself. Whatever the source, the list
// passes through mediaListAsSeen before it is shown.
RptCell genReportsAdminHistory::getMedia(const AdminRow& row) {
    static const char* const fn = "genReportsAdminHistory::getMedia";
    std::string media;
    if (row.o_opType == 11 && row.o_MediaUsed) {
        // getERMedia takes wide characters. The converted string is held in a local so that the
        // pointer passed on the next line stays valid during the call.
        const std::wstring wide = rptvt::utf8ToWide(row.o_MediaUsed);
        getERMedia(wide.c_str(), media);
        return textCell(mediaListAsSeen(media, fn));
    }
    if (row.o_opType == 10) {
        getPruneMedia(0, row.o_jobId, media);
        return textCell(mediaListAsSeen(media, fn));
    }
    // A type 11 row with a null column also ends up here, since the first branch requires the
    // column to be set.
    if (!row.o_MediaUsed) return RptCell::notAvailable();
    return textCell(mediaListAsSeen(row.o_MediaUsed, fn));
}

// Null has two causes that callers need not tell apart: the report flag is off, or the row has no
// reason. Otherwise the pointer is the row's own column and is not to be freed.
const char* genReportsAdminHistory::failureReasonShown(const AdminRow& row) {
    return (getReportFlags() & 0x40000) ? row.o_failureReason : nullptr;
}

RptCell genReportsAdminHistory::getFailureReason(const AdminRow& row) {
    const char* reason = failureReasonShown(row);
    if (!reason) return RptCell::notAvailable();
    const std::wstring wide = rptvt::utf8ToWide(reason);
    std::string text;
    // When no reason can be produced, an HTML report drops the cell, while a text report carries
    // on with whatever the text holds.
    if (!getFailureReasonStr(wide.c_str(), text, row.o_status) && !isReportText()) return RptCell::notAvailable();
    // Links are worked into the finished text, so this has to come after the reason is resolved.
    // The result is then returned as markup, not as plain text.
    getKBHyperLinks(text, row.o_failReasonIds);
    return markupCell(text);
}

RptCell genReportsAdminHistory::getAssociatedEvents(const AdminRow& row) {
    if (!(getReportFlags() & 0x4000)) return RptCell::notAvailable();
    std::string text;
    getEventInfo(0, row.o_jobId, text);
    // A job without events has no events row in HTML (its caption alone),
    // as its delimited text has no events line.
    const std::string mark = m_listMark ? m_listMark : "";
    // The list mark serves as the sign that at least one event was listed. An empty mark would be
    // found in any text and prove nothing, so in that case the cell is kept.
    if (!isReportText() && !mark.empty() && text.find(mark) == std::string::npos) return RptCell::notAvailable();
    return markupCell(text);
}

// ---- data-aging options ----------------------------------------------------------

namespace {

// The entity groups of a data-aging job's options: the option name, the
// group's label, its list in the XML summary.
struct AgingGroup {
    const char* name;
    uint32_t label;
    const char* xmlList;
};
// Both the report cell and the XML summary take their groups from this table. A new entry here
// also needs a name lookup in getDataAgingOptions, or the cell will show the option's raw value.
const AgingGroup kAgingGroups[] = {
    {"ClientItem", 0x3D000088, "clients"},
    {"ArchGrpCopyItem", 0x3D0000AF, "copies"},
    {"LibraryItem", 0x3D00005D, "libraries"},
};

// Names are matched exactly, including case. Null means the option is not in the table.
const AgingGroup* agingGroup(const std::string& name) {
    for (const AgingGroup& g : kAgingGroups)
        if (name == g.name) return &g;
    return nullptr;
}

}  // namespace

// Shared by the cell and the XML summary. It logs a failure and hands back the code, and leaves
// noteLookupError to the callers, because the cell may have errors of its own lookups to report as
// well.
int genReportsAdminHistory::readDataAgingOptions(const AdminRow& row,
                                                 std::vector<rptcfg::JobOptionAttribute>& options) {
    const int rc = rptcfg::getDataAgingJobOptions(row.o_jobId, options);
    if (rc != 0) {
        EvDebug log;
        log.debugLvl(6, "genReportsAdminHistory::getDataAgingOptions", "Error fetching group list for [%d]. Error [%d]",
                     row.o_jobId, rc);
    }
    return rc;
}

// Collects raw option values by group, without looking up names as the cell does. ClientItem 5,
// LibraryItem 2 and ClientItem 9 give "clients" with 5 and 9 and "libraries" with 2; the order in
// which groups appear does not matter here.
void genReportsAdminHistory::getDataAgingOptionsXml(const AdminRow& row, CNMessageBase& summary) {
    static const char* const fn = "genReportsAdminHistory::getDataAgingOptions";
    std::vector<rptcfg::JobOptionAttribute> options;
    const int rc = readDataAgingOptions(row, options);
    if (rc != 0) {
        noteLookupError(
            "data-aging options", fn,
            rptvt::formatText("Failed to read the data-aging options of job [%d]. Error [%d]", row.o_jobId, rc));
        // After a failed read the summary is left as it was; the note is the only trace in the
        // report.
        return;
    }
    CNMessageBase aging("Rpt::DataAgingOptions");
    for (const rptcfg::JobOptionAttribute& option : options) {
        if (option.attributeName.empty()) continue;
        const AgingGroup* group = agingGroup(option.attributeName);
        if (!group) {
            EvDebug log;
            log.debugLvl(6, fn, "Unknown admin option [%s] for job [%d].", logValue(option.attributeName).c_str(),
                         row.o_jobId);
            continue;
        }
        aging.addString(group->xmlList, xmlValue(option.attributeValue));
    }
    // Written only when some option was recognised, so a job without any gets no dataAgingOptions
    // object at all.
    if (!aging.empty()) *summary.object("dataAgingOptions") = aging;
}

// Prints options as labelled groups with entity names in place of ids. ClientItem 5 and 9 followed
// by LibraryItem 2 give the client label with two names parted by a comma, then the library label
// with one name.
RptCell genReportsAdminHistory::getDataAgingOptions(const AdminRow& row) {
    static const char* const fn = "genReportsAdminHistory::getDataAgingOptions";
    EvDebug log;
    std::vector<rptcfg::JobOptionAttribute> options;
    const int rc = readDataAgingOptions(row, options);
    const bool html = !isReportText();
    // Labels and separators are the report's own; names are data.
    htmlMarkup cell;
    std::string previous;
    int lookupRc = 0;
    for (const rptcfg::JobOptionAttribute& option : options) {
        const std::string& name = option.attributeName;
        if (name.empty()) continue;
        // A change of name opens a new group with its mark and label. Grouping therefore relies on
        // options of one name standing next to each other; a name that comes back later gets its
        // label a second time.
        if (name != previous) {
            previous = name;
            const AgingGroup* group = agingGroup(name);
            if (!group) {
                log.debugLvl(6, fn, "Unknown admin option [%s] for job [%d].", logValue(name).c_str(), row.o_jobId);
                continue;
            }
            cell.appendRaw(html ? std::string(m_listMark) : std::string(), m_listMark);
            cell.appendText(locText(group->label));
            cell.appendRaw(": ", ": ");
        } else {
            cell.appendRaw(", ", ", ");
        }
        // Not a whole number: no id (and so no entity name).
        long long id = 0;
        if (!platform::parseDecimal(option.attributeValue, LLONG_MIN, LLONG_MAX, id)) id = 0;
        std::string entity;
        int entityRc = 0;
        if (name == "LibraryItem") {
            // An id below 1 names no particular entity, so a fixed text for the kind is shown. A
            // value such as "abc" was turned into 0 above and takes this path too, as it does for
            // copies and clients.
            if (id < 1)
                entity = locText(0x3D000C03);
            else
                entityRc = readLibraryAlias(static_cast<int>(id), entity);
        } else if (name == "ArchGrpCopyItem") {
            if (id < 1)
                entity = locText(0x3D000C04);
            else
                entityRc = readPolicyCopy(static_cast<int>(id), entity);
        } else if (name == "ClientItem") {
            if (id < 1)
                entity = locText(0x3D000C02);
            else
                entityRc = YVClient(static_cast<int>(id)).getDisplayName(entity);
        } else {
            entity = option.attributeValue;
        }
        // Keeps the first real error and goes on, so one failed lookup does not cost the remaining
        // names. A row that does not exist is not counted as an error.
        if (entityRc != DB_SUCCESS && entityRc != DB_NO_DATA && lookupRc == 0) lookupRc = entityRc;
        cell.appendText(entity);
    }
    // One note covers the whole cell, and a failed read of the options takes precedence over a
    // failed name lookup. The cell is still returned with what was gathered.
    if (rc != 0 || lookupRc != 0)
        noteLookupError("data-aging options", fn,
                        rptvt::formatText("Failed to read the data-aging options of job [%d]. Error [%d]", row.o_jobId,
                                          rc != 0 ? rc : lookupRc));
    // A failed read that brought no options also shows this text; the note made above is what sets
    // it apart from a job that has none.
    if (cell.empty()) cell.appendText(locText(0x3D00F8B2));  // "None"
    log.debugLvl(6, fn, "Details [%s]", logValue(cell.plain()).c_str());
    return RptCell::markup(cell);
}

// ---- virtual-machine operations ----------------------------------------------------

const CNMessageBase* genReportsAdminHistory::readJobOptions(const AdminRow& row, const char* fn, int errorLine) {
    if (m_jobOptions && m_jobOptions->jobId == row.o_jobId) return &m_jobOptions->options;
    std::string xml;
    std::string error;
    if (rptcfg::getXMLJobOptions(fn, row.o_jobId, xml, &error) != 0) {
        EvDebug log;
        // The error lines of the four cells, as each has logged them.
        if (errorLine == 0)
            log.error(fn, "Error. Failed to get job Options List From GetXMLJobOptionsProc for JobId [%d] ",
                      row.o_jobId);
        else if (errorLine == 1)
            log.error(fn, "Error. Failed to get job Options List from GetXMLJobOptionsProc for JobId [%d]",
                      row.o_jobId);
        else
            log.error(fn, "Error. Failed to get job Options List GetRptXMLJobOptionsProc for JobId [%d]", row.o_jobId);
        noteLookupError("job options", fn,
                        rptvt::formatText("Failed to read the options of job [%d]. Error [%s]", row.o_jobId,
                                          logValue(error).c_str()));
        // A failure is not remembered, so the next cell of the same job reads again and logs its
        // own line. An earlier job's options may still be held, but the id test at the top keeps
        // them from being used for this one.
        return nullptr;
    }
    auto read = std::make_unique<JobOptionsRead>();
    read->jobId = row.o_jobId;
    read->options = CNMessageBase(12, 262);
    // Empty XML leaves an empty message, which is stored all the same. A job without options is
    // thus read once, and its cells find no request in it.
    if (!xml.empty()) read->options.unserialize(xml);
    m_jobOptions = std::move(read);
    return &m_jobOptions->options;
}

RptCell genReportsAdminHistory::getVmOpType(const AdminRow& row) {
    const CNMessageBase* options = readJobOptions(row, "genReportsAdminHistory::getVmOpType", 0);
    if (!options) return RptCell::notAvailable();
    const CNMessageBase* request = vmRequest(*options);
    // The default 62 lies outside the codes handled below, so a job without a request or operation
    // type falls through to the general text.
    const long long code = request && request->has("opType") ? request->getInt64("opType") : 62;
    uint32_t id = 0x3D000173;
    // Codes 0 to 15 map onto consecutive text ids: code 3 gives 0x3D000B3A + 3 = 0x3D000B3D. Code
    // 23 lies outside that run and has its own id. The range check must stay ahead of the cast,
    // which would turn a negative code into a huge offset.
    if (code >= 0 && code <= 15) id = 0x3D000B3A + static_cast<uint32_t>(code);
    if (code == 23) id = 0x3D000D60;
    return textCell(locText(id));
}

RptCell genReportsAdminHistory::getVmName(const AdminRow& row) {
    const CNMessageBase* options = readJobOptions(row, "genReportsAdminHistory::getVmName", 1);
    if (!options) return RptCell::notAvailable();
    const CNMessageBase* request = vmRequest(*options);
    // Just the first operation of the request is examined, even if the list holds several.
    const CNMessageBase* op = request ? firstOf(*request, "vmOpReq") : nullptr;
    if (!op) return naCell();
    // A machine directly under the operation wins over one inside its details. A machine object
    // without a name does not stop the search; the details are still tried.
    if (op->has("machine") && op->getObject("machine").has("name"))
        return textCell(op->getObject("machine").getString("name"));
    if (op->has("details")) {
        const CNMessageBase& details = op->getObject("details");
        if (details.has("machine") && details.getObject("machine").has("name"))
            return textCell(details.getObject("machine").getString("name"));
    }
    return naCell();
}

RptCell genReportsAdminHistory::getPolicyName(const AdminRow& row) {
    static const char* const fn = "genReportsAdminHistory::getPolicyName";
    const CNMessageBase* options = readJobOptions(row, fn, 2);
    // When the options cannot be read, this cell and getSnapshotName give an empty text, whereas
    // getVmOpType and getVmName return the not-available cell.
    if (!options) return textCell("");
    const CNMessageBase* request = vmRequest(*options);
    const CNMessageBase* op = request ? firstOf(*request, "vmOpReq") : nullptr;
    // Stays -1 when neither place holds an id. The id in the details is preferred, and the one in
    // the allocation is used when the details lack it.
    long long policyId = -1;
    if (op && op->has("details") && op->getObject("details").has("allocationPolicyId"))
        policyId = op->getObject("details").getInt64("allocationPolicyId");
    else if (op && op->has("allocation") && op->getObject("allocation").has("policyId"))
        policyId = op->getObject("allocation").getInt64("policyId");
    // The range check ensures that the casts to int further down do not alter the id.
    if (policyId == -1 || policyId < INT32_MIN || policyId > INT32_MAX) return naCell();
    App_VmAllocationPolicy policy(nullptr);
    policy.setIsolationType(4);
    policy.setWhere("id = ?");
    policy.setWhereValues({DBBindValue::ofInt(policyId)});
    std::string name;
    const int rc = yvdbrow::readOneRow(policy, policy.getDataPtr(), [&] { name = policy.getDataPtr()->name; });
    if (rc == 0) return textCell(name);
    EvDebug log;
    log.debug(fn, "Failed to get one row from App_VmAllocationPolicy with id [%d]", static_cast<int>(policyId));
    // A policy that no longer has a row is logged but not recorded as a lookup error. Both cases
    // show the same cell.
    if (rc != DB_NO_DATA)
        noteLookupError("allocation policy", fn,
                        rptvt::formatText("Failed to read the allocation policy [%d]. Error [%s]",
                                          static_cast<int>(policyId), policy.getErrorStr(rc)));
    return naCell();
}

RptCell genReportsAdminHistory::getSnapshotName(const AdminRow& row) {
    const CNMessageBase* options = readJobOptions(row, "genReportsAdminHistory::getSnapshotName", 2);
    if (!options) return textCell("");
    const CNMessageBase* request = vmRequest(*options);
    // As with the machine name, the first entry of the list decides; a request without a named
    // snapshot falls to the final return.
    const CNMessageBase* snap = request ? firstOf(*request, "snapOpReq") : nullptr;
    if (snap && snap->has("details") && snap->getObject("details").has("snapshotName"))
        return textCell(snap->getObject("details").getString("snapshotName"));
    return naCell();
}

// ---- content-indexing counts and links -----------------------------------------------

RptCell genReportsAdminHistory::getIndexedItemCount(const AdminRow& row) {
    if (row.o_opType == 103) return countCell(row.o_indexedItems);
    if (initRemoteFileServer()) {
        // The counts are fetched into locals and copied to the members after the call succeeds, so
        // a failed call cannot leave them half updated.
        long long failed = -1, success = -1, skipped = -1, folders = -1;
        if (m_reportInfo->getCIJobCountDetails(false, row.o_jobId, failed, success, skipped, folders)) {
            m_failedItems = failed;
            m_successItems = success;
            m_skippedItems = skipped;
            m_folderItems = folders;
        } else {
            // Fallback when the details cannot be had: the row's own columns are used and failures
            // count as 0. With 90 indexed, 5 skipped and 3 embedded the total below is 90 + 0 + 5
            // + 3 = 98.
            m_successItems = row.o_indexedItems;
            m_skippedItems = row.o_skippedItems;
            m_folderItems = row.o_embeddedObjects;
            m_failedItems = 0;
        }
    }
    // Counts that were not fetched for this job show as not available.
    if (m_failedItems < 0 || m_successItems < 0 || m_skippedItems < 0 || m_folderItems < 0) return naCell();
    return countCell(m_failedItems + m_successItems + m_skippedItems + m_folderItems);
}

RptCell genReportsAdminHistory::getSuccessCount(const AdminRow&) { return countCell(m_successItems); }
RptCell genReportsAdminHistory::getFailedCount(const AdminRow&) { return countCell(m_failedItems); }
RptCell genReportsAdminHistory::getSkippedCount(const AdminRow&) { return countCell(m_skippedItems); }
RptCell genReportsAdminHistory::getFoldersCount(const AdminRow&) { return countCell(m_folderItems); }

void genReportsAdminHistory::GetWebConsoleURL() {
    int rc = 0;
    const std::string url = rptcfg::getWebConsoleURL(&rc);
    // Finding no address is a valid answer and, like a found one, marks the setting as read, so it
    // is not queried for each link. After an error the mark stays unset and the next link tries
    // again.
    if (rc == DB_SUCCESS || rc == DB_NO_DATA) {
        if (rc == DB_SUCCESS) m_webConsoleUrl = url;
        m_webConsoleRead = true;
        return;
    }
    noteLookupError("web-console address", "GetWebConsoleURL",
                    rptvt::formatText("Failed to read the web-console address. Error [%d]", rc));
}

// Each kind of link has its own report flag. Both ids must also be positive, because they are
// written into the address as the job and the engine to query.
bool genReportsAdminHistory::itemLinkShown(const AdminRow& row, bool failedItems) {
    const uint64_t bit = failedItems ? 0x20000ULL : 0x200000000ULL;
    return (getReportFlags() & bit) && row.o_jobId > 0 && row.o_cloudId > 0;
}

std::string genReportsAdminHistory::itemLinkAddress(const AdminRow& row, bool failedItems) {
    if (!m_webConsoleRead) GetWebConsoleURL();
    // An empty result tells the callers that no console is configured, and they then leave the
    // link out. Otherwise the page path is joined straight onto the setting, with no separator
    // added. Failed items of job 120 on cloud 4 give "cloudId=4", "filterValue=Failure" and
    // "q=cijid:120".
    if (m_webConsoleUrl.empty()) return std::string();
    // The console address is the system's setting; the search engine name is
    // data and goes in percent-encoded.
    return m_webConsoleUrl +
           rptvt::formatText("cireports/cistates.jsp?type=eDiscovery&cloudId=%d&engine=", row.o_cloudId) +
           rptmailbody::percentEncode(row.o_searchEngine) +
           rptvt::formatText(
               "&filters-0-filterName=CISTATE&filters-0-filterValue=%s&q=cijid:%d"
               "&showDataTable=true&pageSize=15&pageNo=0",
               failedItems ? "Failure" : "Success", row.o_jobId);
}

// Writes its row directly through the ownRow calls, which is why every path returns the
// not-available cell: the return value holds no content of its own.
RptCell genReportsAdminHistory::itemLink(const AdminRow& row, bool failedItems) {
    if (!itemLinkShown(row, failedItems)) return RptCell::notAvailable();
    char subtitle[1100] = "";
    getSubtitledStr(subtitle, failedItems ? 0x3D000501u : 0x3D000640u, false, false);
    ownRowStart(htmlMarkup::raw(subtitle, subtitle));
    const std::string address = itemLinkAddress(row, failedItems);
    if (address.empty()) {
        // The row was opened with its subtitle before the address was known, so it has to be
        // closed on this path as well.
        ownRowEnd();
        return RptCell::notAvailable();
    }
    htmlMarkup line;
    // A text report gets the bare address. In HTML it sits inside a quoted attribute and contains
    // ampersands, so it goes through htmlAttr first.
    if (isReportText()) {
        line.appendText(address);
    } else {
        line.appendRaw(failedItems ? "     " : "  ");
        line.appendRaw("Click <A href = \"" + htmlAttr(address) + "\">here </A>");
        line.appendRaw(failedItems ? " to view Failed Items" : " to view Indexed Items");
    }
    ownRowLine(line);
    ownRowEnd();
    return RptCell::notAvailable();
}

// The XML counterpart of getIndexedItems: it uses the same test and address but adds a field to
// the summary where the cell writes a row. Without a console address no field is added, so readers
// of the XML do not meet an empty link.
void genReportsAdminHistory::getIndexedItemsXml(const AdminRow& row, CNMessageBase& summary) {
    if (!itemLinkShown(row, false)) return;
    const std::string address = itemLinkAddress(row, false);
    if (!address.empty()) summary.addString("indexedItemLinks", xmlValue(address));
}

// Works like getIndexedItemsXml, with the failed-items flag and filter and a field of its own.
void genReportsAdminHistory::getFailedItemsXml(const AdminRow& row, CNMessageBase& summary) {
    if (!itemLinkShown(row, true)) return;
    const std::string address = itemLinkAddress(row, true);
    if (!address.empty()) summary.addString("failedItemLinks", xmlValue(address));
}

RptCell genReportsAdminHistory::getIndexedItems(const AdminRow& row) { return itemLink(row, false); }
RptCell genReportsAdminHistory::getFailedItems(const AdminRow& row) { return itemLink(row, true); }

// ---- one-line cells of the store, reconciliation and summary counts -----------------

RptCell genReportsAdminHistory::getSIDBStore(const AdminRow& row) { return textCell(orEmpty(row.o_sidbStore)); }

RptCell genReportsAdminHistory::getReconRestoreJobs(const AdminRow& row) {
    return textCell(orEmpty(row.o_DedupReconRestoreJobs));
}

// The counts from here on are taken from the summary row as they stand. Nothing is added up or
// checked against the total, so the figures agree only as far as the row's columns do.
RptCell genReportsAdminHistory::getTotalJobs(const AdminRow& row) { return countCell(row.o_total); }
RptCell genReportsAdminHistory::getCompletedJobs(const AdminRow& row) { return countCell(row.o_completed); }
RptCell genReportsAdminHistory::getPartSuccJobs(const AdminRow& row) { return countCell(row.o_cwe); }
RptCell genReportsAdminHistory::getCompWarningsJobs(const AdminRow& row) { return countCell(row.o_cww); }
RptCell genReportsAdminHistory::getKilledJobs(const AdminRow& row) { return countCell(row.o_killed); }
RptCell genReportsAdminHistory::getFailedJobs(const AdminRow& row) { return countCell(row.o_failed); }
RptCell genReportsAdminHistory::getActiveJobs(const AdminRow& row) { return countCell(row.o_running); }
RptCell genReportsAdminHistory::getDelayedJobs(const AdminRow& row) { return countCell(row.o_delayed); }
