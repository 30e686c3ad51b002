// The restore history report's XML document (root Rpt_RestoreJobReport):
// title, details and criteria, then one Rpt::RestoreJobSummary per summary
// row and one Rpt::RestoreJobDetails per job row, each written as soon as
// its row is read; the XML getters of the column set.
#include <cstdio>
#include <cstring>

#include "EvDebug.h"
#include "genReportsRestoreHistory.h"
#include "genRptXML.h"
#include "rptValueText.h"

namespace {

constexpr uint32_t kNotAvailableId = 0x3D000171;
// With neither this bit nor the next set in the report flags, getRestoreFileListXml adds no
// restored items to a job. Both may be set together.
constexpr uint64_t kFailedFilesFlag = 0x20000ULL;
constexpr uint64_t kRestoredFilesFlag = 0x200000000ULL;

constexpr unsigned long kSummaryKey = 1036319287UL;
// The first two numbers are the field's index and tag, as in the calls to setstring. Indexes 7 and
// 8 are missing from this group because insertSummaryInfoXml passes them by number: 7 with tag 10
// for the size unit, 8 with tag 14 for the size. A new field must not reuse them.
const CNFieldRef kGroupName = {1, 1, kSummaryKey, 8215350U, 0, 0};
const CNFieldRef kTotal = {2, 5, kSummaryKey, 9628090U, 0, 0};
const CNFieldRef kCompleted = {3, 6, kSummaryKey, 6354507U, 0, 0};
const CNFieldRef kFailedJobs = {4, 7, kSummaryKey, 12258803U, 0, 0};
const CNFieldRef kRunning = {5, 8, kSummaryKey, 7280063U, 0, 0};
const CNFieldRef kDelayed = {6, 9, kSummaryKey, 6844770U, 0, 0};
const CNFieldRef kSummaryEnd = {10, 22, kSummaryKey, 3369544U, 0, 0};
const CNFieldRef kSummaryStart = {9, 18, kSummaryKey, 1411663U, 0, 0};

constexpr unsigned long kJobKey = 1029129427UL;
// Indexes 19 and 20 are missing from the job group for the same reason: getSizeXml passes them by
// number, with tags 61 and 65.
const CNFieldRef kJobId = {1, 1, kJobKey, 633272U, 0, 0};
const CNFieldRef kHivecellId = {2, 2, kJobKey, 11270185U, 0, 0};
const CNFieldRef kHivecellName = {3, 3, kJobKey, 9493017U, 0, 0};
const CNFieldRef kWorkflowJob = {4, 7, kJobKey, 11101118U, 0, 0};
const CNFieldRef kOpType48 = {5, 8, kJobKey, 13985977U, 0, 0};
const CNFieldRef kStatus = {6, 9, kJobKey, 13488114U, 0, 0};
const CNFieldRef kSourceClient = {7, 13, kJobKey, 6457286U, 0, 0};
const CNFieldRef kDestinationClient = {8, 17, kJobKey, 1204601U, 0, 0};
const CNFieldRef kAgent = {9, 21, kJobKey, 11371771U, 0, 0};
const CNFieldRef kInstance = {10, 25, kJobKey, 340160U, 0, 0};
const CNFieldRef kBackupSet = {11, 29, kJobKey, 15478251U, 0, 0};
const CNFieldRef kStartTime = {12, 33, kJobKey, 1411663U, 0, 0};
const CNFieldRef kEndTime = {13, 37, kJobKey, 3369544U, 0, 0};
const CNFieldRef kDuration = {14, 41, kJobKey, 4476308U, 0, 0};
const CNFieldRef kTotalObjects = {15, 45, kJobKey, 2690352U, 0, 0};
const CNFieldRef kSuccessfulObjects = {16, 49, kJobKey, 11039002U, 0, 0};
const CNFieldRef kSkippedObjects = {17, 53, kJobKey, 11763652U, 0, 0};
const CNFieldRef kFailedObjects = {18, 57, kJobKey, 9370135U, 0, 0};
const CNFieldRef kUser = {21, 69, kJobKey, 3599307U, 0, 0};
const CNFieldRef kMedia = {22, 73, kJobKey, 3108836U, 0, 0};
const CNFieldRef kFailureReason = {23, 77, kJobKey, 5890158U, 0, 0};
const CNFieldRef kJobDescription = {24, 81, kJobKey, 4573183U, 0, 0};
const CNFieldRef kClientDescription = {25, 85, kJobKey, 2390833U, 0, 0};
// This field holds nested messages, filled through addObject, and is the one reference here whose
// last two numbers are not 0.
const CNFieldRef kEvents = {26, 89, kJobKey, 13649343U, 61, 46};
const CNFieldRef kRestoredItems = {27, 90, kJobKey, 7193832U, 0, 0};
const CNFieldRef kSourceGroup = {28, 91, kJobKey, 16732054U, 0, 0};
const CNFieldRef kDestinationGroup = {29, 95, kJobKey, 3933336U, 0, 0};

// Building a std::string from a null pointer is undefined, so row texts that may be null go
// through here first.
std::string orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

// ---- the document ----------------------------------------------------------------------

void genReportsRestoreHistory::writeXmlFragment(const CNMessageBase& message, const char* what) {
    // Serializes one message and appends it to the report file. On failure nothing of the fragment
    // is written, the error is noted, and the caller carries on with the next row.
    std::string text;
    if (message.serialize(text, false) != 0) {
        // A fragment that cannot be written is a failure, never a silently
        // missing part.
        EvDebug log;
        log.error("genReportsRestoreHistory::writeXmlFragment", "Failed to serialize the %s message.", what);
        noteLookupError("XML fragment", "genReportsRestoreHistory::writeXmlFragment", what);
        return;
    }
    text += "\n";
    // The document already opens with its own declaration, and XML allows one only at the very
    // start, so any that the serializer put before the fragment must go.
    rptRemoveXmlDeclarations(text);
    writeRaw(text);
}

void genReportsRestoreHistory::insertReportTitleXmlOwn() {
    // The report name from the title message id (the default title when 0),
    // then the title fragment ("<name> - <schedule>" or the name).
    setReportTitle();
    insertReportTitleXml();
}

// Writes the document front to back: declaration and root, the heading sections, a fragment per
// row, then the closing tag. The result is decided only after the file is closed, in the order
// database error, no-data marker, nothing written, errors noted on the way, success.
int genReportsRestoreHistory::genRestoreHistoryDetailsXml() {
    static const char* const fn = "genReportsRestoreHistory::genRestoreHistoryDetailsXml";
    EvDebug log;
    RptRstHistoryInfo rec(nullptr);
    rec.setIsolationType(4);
    RptRstHistoryInfo_t* row = rec.getDataPtr();
    int reportJob = 0;
    // This must come before the first write: without a selection job the method fails and leaves
    // no half-begun document behind.
    if (!selectionJobId(fn, "RptRstHistoryInfo", reportJob)) return GEN_REP_FAILURE;

    writeRaw("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Rpt_RestoreJobReport>\n");
    insertReportTitleXmlOwn();
    insertReportDetailsXml();
    insertReportCriteriaXml();
    insertRightsNoticeXml();

    rec.setValues(reportJob);
    bool noData = false;
    bool written = false;
    // A return inside the lambda ends the handling of one row, not the loop. Rows after the
    // no-data marker are therefore still fetched, but the noData test drops them.
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        if (noData) return;
        // The marker has a total of 0, so it has to be caught before the job branch below, which
        // would otherwise write it as a job.
        if (row->o_type == 2 && row->o_total == 0) {
            // The no-data marker ends the rows.
            noData = true;
            return;
        }
        // A positive total is what tells a summary row from a job row. A row with o_total 12
        // becomes a summary, and one with o_total 0 that is not the marker goes on as a job.
        if (row->o_total > 0) {
            insertSummaryInfoXml(*row);
            written = true;
            return;
        }
        // A job left out here does not set written, so a run in which the filter drops every row
        // ends as no data, with the message in the document.
        if (row->o_status == 0 && filterRunningJobs(static_cast<int64_t>(getReportFlags()), row->o_state)) return;
        insertJobInfoXml(*row);
        written = true;
    });
    // Without data the document says so, as the page does.
    if (rc == 0 && (noData || !written)) insertReportMessageXml();
    // The document is ended and its file closed on every way out.
    writeRaw("</Rpt_RestoreJobReport>\n");
    closeReportFile();
    // Checked after the root is closed, so a fetch that breaks off midway still leaves an ended
    // document holding the rows read so far.
    if (rc != 0) {
        log.error(fn, "Error fetching backup history list for task [%ld]. Error [%s]", genReportBase::getJobId(),
                  rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    // The no-data marker ends the report with 2, whatever came before it.
    if (noData) return GEN_REP_NO_DATA;
    if (!written) {
        log.debugLvl(6, fn, "no row found for [%ld] in rptRstHistoryInfo", genReportBase::getJobId());
        return GEN_REP_NO_DATA;
    }
    // Rows were written, yet a database error recorded along the way still turns the result into a
    // failure.
    return hasDatabaseError() ? GEN_REP_DB_ERROR : GEN_REP_SUCCESS;
}

void genReportsRestoreHistory::setSizeXml(CNMessageBase& message, short index, short tag, unsigned long classKey,
                                          unsigned int fieldKey) {
    // Units other than 1 and 2 set nothing, so the unit field is then absent from the message
    // instead of empty.
    const long unit = optionSizeUnit();
    if (unit == 1 || unit == 2)
        message.setstring(index, tag, locText(unit == 1 ? 0x3D000275 : 0x3D000274), classKey, fieldKey);
}

// Sets the group name of a summary according to the grouping in force. Without grouping, or with a
// grouping value not handled in the switch, the field stays unset.
void genReportsRestoreHistory::insertGroupByName(const RptRstHistoryInfo_t& row, CNMessageBase& summary) {
    if (!groupBySet()) return;
    // Takes the name if there is one and falls back to a text made from the id. Id 42 without a
    // name gives text 0x3D000179 filled with "42"; a negative id without a name gets that text
    // only when anyId is true, and otherwise leaves the field unset.
    auto byId = [&](long long id, const std::string& name, bool anyId) {
        if (id == 0) {
            summary.setString(kGroupName, locText(0x3D00016F));
        } else if (!name.empty()) {
            summary.setString(kGroupName, name);
        } else if (id > 0 || anyId) {
            summary.setString(kGroupName, locTextArgs(0x3D000179, {std::to_string(id)}));
        }
    };
    // A group keyed by a client is named as the user may read the client:
    // one he may not see is hidden (numbered, so that two such groups stay
    // apart), one without a name N/A, never its id.
    auto byClient = [&](long long id, const char* name) {
        // Id 0 is answered before groupNameCell is asked, because it means that the group has no
        // client to name.
        summary.setString(kGroupName, id == 0 ? locText(0x3D00016F) : groupNameCell(NamedKind::Client, id, name));
    };
    char buffer[1024];
    switch (groupBy()) {
        case 1:
            if (row.o_appType == 0)
                summary.setString(kGroupName, locText(0x3D00016F));
            else
                summary.setString(kGroupName, getAppTypeName(buffer, sizeof buffer, row.o_appTypeName));
            break;
        case 2:
        // Groupings 2 and 9 are both keyed by the source client, 8 by the destination client.
        case 9: byClient(row.o_srcClientId, row.o_srcClientName); break;
        case 8: byClient(row.o_destClientId, row.o_destClientName); break;
        // In a summary of grouping 3 the key is in o_jobId and its name in o_jobDescription.
        // Passing true lets negative keys be shown as well.
        case 3: byId(row.o_jobId, orEmpty(row.o_jobDescription), true); break;
        default: break;
    }
}

// Fills one summary message from a group's row. In such a row o_state is a count, the delayed
// jobs, while in a job row it is the state handed to filterRunningJobs.
void genReportsRestoreHistory::insertSummaryInfoXml(const RptRstHistoryInfo_t& row) {
    CNMessageBase summary(61, 40);
    insertGroupByName(row, summary);
    summary.setInt64(kTotal, row.o_total);
    summary.setInt64(kCompleted, row.o_success);
    // Failed jobs have no column of their own and are what remains of the total. With total 10,
    // completed 6, running 2 and delayed 1 the result is 1; with completed 9 it would be -2 and is
    // written as 0. If one of the four counts is negative, the subtraction is skipped and 0
    // stands.
    long long failed = 0;
    if (row.o_total >= 0 && row.o_success >= 0 && row.o_active >= 0 && row.o_state >= 0)
        failed = static_cast<long long>(row.o_total) - row.o_success - row.o_active - row.o_state;
    // Counts that exceed the group's total leave no failed job, never a
    // wrapped count.
    summary.setInt64(kFailedJobs, failed < 0 ? 0 : failed);
    summary.setInt64(kRunning, row.o_active < 0 ? 0 : row.o_active);
    summary.setInt64(kDelayed, static_cast<uint32_t>(row.o_state));
    setSizeXml(summary, 7, 10, kSummaryKey, 8144165U);
    summary.setstring(8, 14, sizeText(row.o_rstSize), kSummaryKey, 9891173U);
    char buffer[256];
    summary.setString(kSummaryStart, getTimeStr(buffer, row.o_startTime));
    // While the group still has active jobs there is no end time to give, so the field carries the
    // current phase name, or the text of kNotAvailableId when that is empty.
    if (row.o_active != 0) {
        const std::string phase = row.o_currentPhaseName;
        summary.setString(kSummaryEnd, phase.empty() ? locText(kNotAvailableId) : phase);
    } else {
        summary.setString(kSummaryEnd, getTimeStr(buffer, row.o_endTime));
    }
    writeXmlFragment(summary, "restore job summary");
}

// Builds one job message by running the XML getters of the column table over the row. The getters
// write through m_xmlJob and their returned cells are ignored, so they may be called only while
// this method has set that pointer.
void genReportsRestoreHistory::insertJobInfoXml(const RptRstHistoryInfo_t& row) {
    CNMessageBase job(61, 17);
    m_xmlJob = &job;
    const long type = getType();
    for (size_t i = 0; i < restoreJobColumnCount; ++i) {
        const RestoreJobColumn& c = restoreJob[i];
        // A column without an XML getter has no part in the document.
        if (!c.xml) continue;
        // Report types 7718 and 7733 keep just the columns whose rule has the
        // kRestoreColumnAllTypes bit.
        if ((type == 7718 || type == 7733) && !(c.rule & kRestoreColumnAllTypes)) continue;
        // Report type 7789 leaves out the two columns with these captions, whatever their rule
        // says.
        if (type == 7789 && (c.captionId == 0x3D00008B || c.captionId == 0x3D00008C)) continue;
        (this->*(c.xml))(row);
    }
    // The message is a local of this method, so the pointer would dangle once it returns.
    m_xmlJob = nullptr;
    writeXmlFragment(job, "restore job");
}

// ---- XML getters --------------------------------------------------------------------

RptCell genReportsRestoreHistory::getJobIdXml(const RptRstHistoryInfo_t& row) {
    // This column fills up to five fields of the message, unlike most of the getters below, which
    // fill one.
    m_xmlJob->setInt64(kJobId, row.o_jobId);
    m_xmlJob->setInt64(kHivecellId, row.o_hivecellId);
    // The name is written for ids above 2 only; for 0, 1 and 2 the message carries the id alone.
    if (row.o_hivecellId > 2) m_xmlJob->setString(kHivecellName, row.o_cellName);
    // This field and the next are set to 1 or left out. They are never written as 0, so a reader
    // has to take absence as no.
    if (row.o_initFrom == 3) m_xmlJob->setInt64(kWorkflowJob, 1);
    if (row.o_optype == 48) m_xmlJob->setInt64(kOpType48, 1);
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getStatusXml(const RptRstHistoryInfo_t& row) {
    m_xmlJob->setString(kStatus, statusText(row, false));
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getSourceClientXml(const RptRstHistoryInfo_t& row) {
    // Taking the plain text of the cell built by the ordinary column getter keeps one rule for the
    // value in both outputs, so a change to getSourceClient also changes the XML. The destination,
    // instance, backup set and time getters do the same.
    m_xmlJob->setString(kSourceClient, getSourceClient(row).plain());
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getDestinationClientXml(const RptRstHistoryInfo_t& row) {
    m_xmlJob->setString(kDestinationClient, getDestinationClient(row).plain());
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getSrcClientGrpXml(const RptRstHistoryInfo_t& row) {
    const RptCell cell = getSrcClientGrp(row);
    // A cell without a value leaves the group field out, whereas the client fields above are set
    // in any case.
    if (cell.hasValue()) m_xmlJob->setString(kSourceGroup, cell.plain());
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getDestClientGrpXml(const RptRstHistoryInfo_t& row) {
    const RptCell cell = getDestClientGrp(row);
    if (cell.hasValue()) m_xmlJob->setString(kDestinationGroup, cell.plain());
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getAppTypeXml(const RptRstHistoryInfo_t& row) {
    m_xmlJob->setString(kAgent, row.o_appTypeName);
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getInstanceXml(const RptRstHistoryInfo_t& row) {
    m_xmlJob->setString(kInstance, getInstance(row).plain());
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getBackupsetXml(const RptRstHistoryInfo_t& row) {
    m_xmlJob->setString(kBackupSet, getBackupset(row).plain());
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getStartTimeXml(const RptRstHistoryInfo_t& row) {
    m_xmlJob->setString(kStartTime, getStartTime(row).plain());
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getEndTimeXml(const RptRstHistoryInfo_t& row) {
    m_xmlJob->setString(kEndTime, getEndTime(row).plain());
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getDurationXml(const RptRstHistoryInfo_t& row) {
    m_xmlJob->setString(kDuration, durationText(row));
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getTotalObjectsXml(const RptRstHistoryInfo_t& row) {
    m_xmlJob->setString(kTotalObjects, countText(row, row.o_object));
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getSuccessfulObjectsXml(const RptRstHistoryInfo_t& row) {
    m_xmlJob->setString(kSuccessfulObjects, countText(row, row.o_totSuc));
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getSkippedObjectsXml(const RptRstHistoryInfo_t& row) {
    m_xmlJob->setString(kSkippedObjects, countText(row, row.o_totSkipped));
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getFailedObjectsXml(const RptRstHistoryInfo_t& row) {
    m_xmlJob->setString(kFailedObjects, countText(row, row.o_totFailed));
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getSizeXml(const RptRstHistoryInfo_t& row) {
    // One column fills two fields: the unit, when optionSizeUnit gives 1 or 2, and the size text.
    setSizeXml(*m_xmlJob, 19, 61, kJobKey, 8144165U);
    m_xmlJob->setstring(20, 65, sizeText(row.o_rstSize), kJobKey, 8378992U);
    return RptCell::notAvailable();
}

// Adds nothing to the message. The media description, agent, backup set and instance description
// getters below are empty in the same way.
RptCell genReportsRestoreHistory::getThroughputXml(const RptRstHistoryInfo_t&) { return RptCell::notAvailable(); }

RptCell genReportsRestoreHistory::getUserXml(const RptRstHistoryInfo_t& row) {
    m_xmlJob->setString(kUser, userLoginAsSeen(row.o_userName, "genReportsRestoreHistory"));
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getMediaXml(const RptRstHistoryInfo_t& row) {
    // An empty list is recognised by its first character and replaced by a fixed text, so the
    // media field is set for each job that has this column.
    m_xmlJob->setString(kMedia, row.o_mediaList[0]
                                    ? mediaListAsSeen(row.o_mediaList, "genReportsRestoreHistory::getMediaXml")
                                    : locText(0x3D000184));
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getMediaDescXml(const RptRstHistoryInfo_t&) { return RptCell::notAvailable(); }

RptCell genReportsRestoreHistory::getFailureReasonXml(const RptRstHistoryInfo_t& row) {
    // A job without a reason reads N/A, as the reason's line in text does.
    if (!row.o_failReason) {
        setXmlValue(*m_xmlJob, kFailureReason, std::string());
        return RptCell::notAvailable();
    }
    // The document takes the reason as data: no HTML mark-up around it.
    const long format = getFormat();
    // The format is state of the whole report object, so the old value is kept and put back below.
    // Both the reason text and its links must be made while 2 is in force.
    setFormat(2);
    // getFailureReasonStr takes the reason as wide characters and gives the finished text back in
    // a narrow string.
    const std::wstring wide = rptvt::utf8ToWide(row.o_failReason);
    std::string text;
    const bool made = getFailureReasonStr(wide.c_str(), text, row.o_status);
    // Links are added only to a reason that could be made. Otherwise an empty value is written,
    // the same as for a job without a reason.
    if (made) getKBHyperLinks(text, row.o_failReasonIds);
    // Without this the rest of the document, and the reason of the next job, would be produced in
    // format 2.
    setFormat(format);
    setXmlValue(*m_xmlJob, kFailureReason, made ? text : std::string());
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getJobDescriptionXml(const RptRstHistoryInfo_t& row) {
    // With the switch off the field is not touched at all; with it on, a null description is
    // passed on as an empty value.
    if (columnSwitch("column19")) setXmlValue(*m_xmlJob, kJobDescription, orEmpty(row.o_jobDescription));
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getClientDescriptionXml(const RptRstHistoryInfo_t& row) {
    if (columnSwitch("column28")) setXmlValue(*m_xmlJob, kClientDescription, orEmpty(row.o_clientDesc));
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getIdaDescriptionXml(const RptRstHistoryInfo_t&) { return RptCell::notAvailable(); }
RptCell genReportsRestoreHistory::getBkpsetDescriptionXml(const RptRstHistoryInfo_t&) {
    return RptCell::notAvailable();
}
RptCell genReportsRestoreHistory::getInstanceDescriptionXml(const RptRstHistoryInfo_t&) {
    return RptCell::notAvailable();
}

RptCell genReportsRestoreHistory::getAssociatedEventsXml(const RptRstHistoryInfo_t& row) {
    // A value option counts when it is set and non-zero.
    if (!columnSwitch("column3")) return RptCell::notAvailable();
    std::vector<CNMessageBase> events;
    getEventInfo(0, row.o_jobId, &events);
    // addObject returns the place of a new nested message, which then takes a copy of the event. A
    // job without events adds none.
    for (const CNMessageBase& event : events) *m_xmlJob->addObject(kEvents) = event;
    return RptCell::notAvailable();
}

// Collects the lines of the item list in one of three ways: from the row itself for operation type
// 29, from lists fetched separately for application types 84 and 107, and from a single job file
// for the other types. The lines reach the message only at the end.
RptCell genReportsRestoreHistory::getRestoreFileListXml(const RptRstHistoryInfo_t& row) {
    static const char* const fn = "genReportsRestoreHistory::getRestoreFileListXml";
    const uint64_t flags = getReportFlags();
    const bool restored = (flags & kRestoredFilesFlag) != 0;
    const bool failed = (flags & kFailedFilesFlag) != 0;
    std::vector<std::string> lines;
    if ((restored || failed) && row.o_jobId > 0) {
        if (row.o_optype == 29) {
            // Status 1 answers to the restored flag and a status above 1 to the failed flag. A job
            // with status 3 and only the restored flag set gets the not-available text instead of
            // its path.
            const bool shown = (restored && row.o_status == 1) || (failed && row.o_status > 1);
            lines.push_back(shown ? std::string(row.o_path) : locText(kNotAvailableId));
        } else {
            const int a = row.o_appType;
            const bool typeA = a == 2 || a == 22 || a == 23 || a == 80;
            char path[1024];
            if (a == 84 || a == 107) {
                // The folder has to be ready before the two fetches below, which leave their
                // files' paths in the buffer.
                prepareWorkFolder(fn, false);
                if (restored) {
                    // Emptied before the call, so that a fetch that sets no path leaves an empty
                    // string and not uninitialised characters.
                    path[0] = '\0';
                    m_reportInfoServer->getFLRRstJobFiles(row.o_srcClientId, row.o_jobId, false, path);
                    insertRestoreFiles(path, lines, typeA);
                }
                if (failed) {
                    // The buffer still holds the path of the restored list when both flags are
                    // set. Without clearing it, a failed fetch could add the restored files a
                    // second time.
                    path[0] = '\0';
                    m_reportInfoServer->getFLRRstJobFiles(row.o_srcClientId, row.o_jobId, true, path);
                    insertRestoreFiles(path, lines, typeA);
                }
            } else {
                // If there is no info server the path stays empty, and insertRestoreFiles is still
                // called with it.
                path[0] = '\0';
                if (m_reportInfoServer)
                    m_reportInfoServer->getJobInfo(2, row.o_jobId, path, false, row.o_hivecellId, row.o_destClientId, a,
                                                   0, 0);
                insertRestoreFiles(path, lines, typeA);
            }
        }
    }
    // The message keeps an empty list absent.
    for (const std::string& line : lines) m_xmlJob->addString(kRestoredItems, line);
    return RptCell::notAvailable();
}
