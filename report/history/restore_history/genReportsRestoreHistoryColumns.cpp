// The column set `restoreJob` of the restore history report and the text
// getters of its columns.
//
// A getter returns the cell of its column: data as a value (escaped where it
// enters the document), the report's own mark-up (line breaks, marks)
// through htmlMarkup, or "not available" for no cell.
#include <cstdio>
#include <cstring>

#include "rptJobDuration.h"
#include "genReportsRestoreHistory.h"
#include "rptValueText.h"

using R = genReportsRestoreHistory;

namespace {

// Or'ed into a column's third field beside a small kind number from 0 to 3. Columns without it,
// such as the instance, the counts and the descriptions, carry the bare kind.
constexpr uint64_t kAll = kRestoreColumnAllTypes;
constexpr uint64_t kFailureReasonFlag = 0x40000ULL;
constexpr uint64_t kEventsFlag = 0x4000ULL;
// The three flags are single bits of getReportFlags(), so several can be set at once. This one is
// bit 37: a 32-bit variable would lose it, so the flags have to stay uint64_t.
constexpr uint64_t kThroughputInMBFlag = 0x2000000000ULL;

// Layouts: plain cell, condensed cell, row under the job row.
constexpr RptColumnLayout cell(const char* align) { return {0, align, 1, false, false}; }
// Differs from cell in the last flag alone; below sets the flag before it instead.
constexpr RptColumnLayout shortCell(const char* align) { return {0, align, 1, false, true}; }
constexpr RptColumnLayout below() { return {0, "LEFT", 1, true, false}; }

// A std::string must not be built from a null pointer, so a null text becomes an empty one here.
std::string orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

// caption, layout, kind | types, inclusion, text getter, XML getter
const RestoreJobColumn restoreJob[] = {
    {0x3D00005C, cell("CENTER"), 0 | kAll, &R::columnIncluded, &R::getHivecell, nullptr, nullptr},
    {0x3D0000C8, cell("CENTER"), 0 | kAll, &R::columnIncluded, &R::getTmZone, nullptr, nullptr},
    {0x3D000892, shortCell("CENTER"), 0 | kAll, &R::columnIncluded, &R::getJobId, &R::getJobIdXml, nullptr},
    {0x3D000065, shortCell("CENTER"), 0 | kAll, &R::columnIncluded, &R::getStatus, &R::getStatusXml, nullptr},
    {0x3D0000A4, shortCell("LEFT"), 0 | kAll, &R::columnIncluded, &R::getSourceClient, &R::getSourceClientXml, nullptr},
    {0x3D0000A5, shortCell("LEFT"), 0 | kAll, &R::columnIncluded, &R::getDestinationClient, &R::getDestinationClientXml,
     nullptr},
    {0x3D000C2B, shortCell("LEFT"), 1 | kAll, &R::columnIncluded, &R::getSrcClientGrp, &R::getSrcClientGrpXml, nullptr},
    {0x3D000C2C, shortCell("LEFT"), 1 | kAll, &R::columnIncluded, &R::getDestClientGrp, &R::getDestClientGrpXml,
     nullptr},
    {0x3D000089, shortCell("LEFT"), 0 | kAll, &R::columnIncluded, &R::getAppType, &R::getAppTypeXml, nullptr},
    {0x3D00008B, shortCell("LEFT"), 0, &R::columnIncluded, &R::getInstance, &R::getInstanceXml, nullptr},
    {0x3D00008C, shortCell("LEFT"), 0, &R::columnIncluded, &R::getBackupset, &R::getBackupsetXml, nullptr},
    {0x3D000081, shortCell("LEFT"), 0 | kAll, &R::columnIncluded, &R::getStartTime, &R::getStartTimeXml, nullptr},
    {0x3D00008E, shortCell("LEFT"), 0 | kAll, &R::columnIncluded, &R::getEndTime, &R::getEndTimeXml, nullptr},
    {0x3D0000C3, shortCell("RIGHT"), 0 | kAll, &R::columnIncluded, &R::getDuration, &R::getDurationXml, nullptr},
    {0x3D0000C4, shortCell("RIGHT"), 0, &R::columnIncluded, &R::getTotalObjects, &R::getTotalObjectsXml, nullptr},
    {0x3D0000C5, shortCell("RIGHT"), 0, &R::columnIncluded, &R::getSuccessfulObjects, &R::getSuccessfulObjectsXml,
     nullptr},
    {0x3D000439, shortCell("RIGHT"), 0, &R::columnIncluded, &R::getSkippedObjects, &R::getSkippedObjectsXml, nullptr},
    {0x3D0000C6, shortCell("RIGHT"), 0, &R::columnIncluded, &R::getFailedObjects, &R::getFailedObjectsXml, nullptr},
    {0x3D000084, shortCell("RIGHT"), 0 | kAll, &R::columnIncluded, &R::getSize, &R::getSizeXml, nullptr},
    {0x3D000086, shortCell("RIGHT"), 0, &R::columnIncluded, &R::getThroughput, &R::getThroughputXml, nullptr},
    {0x3D00027D, shortCell("LEFT"), 0 | kAll, &R::columnIncluded, &R::getUser, &R::getUserXml, nullptr},
    {0x3D0009A2, shortCell("LEFT"), 0 | kAll, &R::columnIncluded, &R::getMedia, &R::getMediaXml, nullptr},
    {0x3D000BC6, shortCell("LEFT"), 0 | kAll, &R::columnIncluded, &R::getMediaDesc, &R::getMediaDescXml, nullptr},
    {0x3D00027E, below(), 2 | kAll, &R::columnIncluded, &R::getFailureReason, &R::getFailureReasonXml, nullptr},
    {0x3D000A94, below(), 2, &R::columnIncluded, &R::getJobDescription, &R::getJobDescriptionXml, nullptr},
    {0x3D000A8F, below(), 2, &R::columnIncluded, &R::getClientDescription, &R::getClientDescriptionXml, nullptr},
    {0x3D000A90, below(), 2, &R::columnIncluded, &R::getIdaDescription, &R::getIdaDescriptionXml, nullptr},
    {0x3D000A92, below(), 2, &R::columnIncluded, &R::getBkpsetDescription, &R::getBkpsetDescriptionXml, nullptr},
    {0x3D000A91, below(), 2, &R::columnIncluded, &R::getInstanceDescription, &R::getInstanceDescriptionXml, nullptr},
    {0x3D00027F, below(), 2 | kAll, &R::columnIncluded, &R::getAssociatedEvents, &R::getAssociatedEventsXml, nullptr},
    {0x3D000279, below(), 2 | kAll, &R::columnIncluded, &R::getOptionsList, &R::getOptionsListXml, nullptr},
    {0x3D0001F8, below(), 3 | kAll, &R::columnIncluded, &R::getRestoreFileList, &R::getRestoreFileListXml, nullptr},
};
// Taken from the array itself, so a column added or removed above changes the count with it.
const size_t restoreJobColumnCount = sizeof restoreJob / sizeof restoreJob[0];

// ---- shared pieces -------------------------------------------------------------------

std::string genReportsRestoreHistory::sizeText(long long bytes) {
    // The result becomes a std::string before the buffer goes out of scope, so the caller holds
    // nothing that points into this function.
    char buffer[1100];
    return getSizeStr(buffer, bytes, sizeCellUnit());
}

// Status 0 stands for a job that is still running, as in durationText and getEndTime, so its text
// comes from o_state. With any other value o_state is ignored and o_status gives the text.
std::string genReportsRestoreHistory::statusText(const RptRstHistoryInfo_t& row, bool html) {
    // Starts as an empty string, so a fill function that writes nothing yields an empty text and
    // not stray bytes.
    char buffer[1024] = "";
    if (row.o_status != 0)
        fillStatus(row.o_status, buffer, sizeof buffer, html, true);
    else
        fillRunningState(row.o_state, buffer, sizeof buffer, html);
    return buffer;
}

// rptJobSeconds works out the seconds and getDurationStr puts them into words. The current time is
// handed over on every call, but the first argument, o_status == 0, tells whether the job is
// running. A running job's text therefore depends on the moment the report is made.
std::string genReportsRestoreHistory::durationText(const RptRstHistoryInfo_t& row) {
    char buffer[256];
    // A running job: what it ran up to o_endTime, and the time since; without
    // that mark the time since its start.
    return getDurationStr(buffer, rptJobSeconds(row.o_status == 0, row.o_duration,
                                                static_cast<long long>(getDataTime()), row.o_startTime,
                                                row.o_endTime, row.o_duration));
}

// A count: the number with separators, or the not-available text for a
// negative count and for every count of agent type 106.
std::string genReportsRestoreHistory::countText(const RptRstHistoryInfo_t& row, long long value) {
    if (row.o_appType == 106 || value < 0) return naText();
    // Zero is a real count and gets this far: 0 is printed as a number, while -1 has already left
    // as the not-available text. A 64-bit number has at most 19 digits, which leaves ample room
    // for separators.
    char buffer[64];
    return getNumStr(buffer, value);
}

// A text of the report base's detail texts (HTML mark-up with its data
// escaped, or plain delimited text) as a cell.
RptCell genReportsRestoreHistory::detailCell(const std::string& text) const {
    // This test has to come before the one for an empty text: delimited output gets its cell even
    // when there is nothing in it, while HTML leaves the row out.
    if (isReportText()) return RptCell::value(text);
    // Nothing to show (a job without events): no row under the job.
    if (text.empty()) return RptCell::notAvailable();
    // The same string serves as the HTML form and the plain form. It goes in raw because its data
    // is already escaped; escaping it again would show the tags as text.
    return RptCell::markup(htmlMarkup::raw(text, text));
}

// ---- identity and status -------------------------------------------------------------

RptCell genReportsRestoreHistory::getHivecell(const RptRstHistoryInfo_t&) {
    // The row is not read, as the name does not depend on the job.
    std::string name;
    getHSName(name);
    return RptCell::value(name);
}

RptCell genReportsRestoreHistory::getTmZone(const RptRstHistoryInfo_t& row) {
    // The zone is looked up for the destination client, not the source. A null result gives an
    // empty value, which is still a cell, unlike the not-available result of other getters.
    const char* zone = getTimeZone(row.o_destClientId);
    return RptCell::value(zone ? zone : "");
}

// Builds the number first and adds the marks after it. Job 512 of cell 3 named X gives " 512(X)",
// and of cell 2 just " 512". With both marks HTML continues with <SUP>* </SUP><SUP>1</SUP> and
// delimited text with "(* )(1)".
RptCell genReportsRestoreHistory::getJobId(const RptRstHistoryInfo_t& row) {
    // snprintf cuts a long cell name at the end of the buffer, so the text stays terminated
    // whatever the length of the name.
    char buffer[600];
    if (row.o_hivecellId > 2)
        std::snprintf(buffer, sizeof buffer, " %d(%s)", row.o_jobId, row.o_cellName);
    else
        std::snprintf(buffer, sizeof buffer, " %d", row.o_jobId);
    // The cell name is data and enters through text(), which escapes it. The whole is later
    // returned as mark-up, so nothing escapes it after this point.
    htmlMarkup text = htmlMarkup::text(buffer);
    auto mark = [&](const char* m) {
        if (isReportText())
            text.appendRaw("", std::string("(") + m + ")");
        else
            text.appendRaw("<SUP>").appendText(m).appendRaw("</SUP>");
    };
    // The two marks are independent and a job can carry both; this order puts the star before the
    // 1.
    if (row.o_initFrom == 3) mark("* ");
    if (row.o_optype == 48) mark("1");
    return RptCell::markup(text);
}

RptCell genReportsRestoreHistory::getStatus(const RptRstHistoryInfo_t& row) {
    return RptCell::value(statusText(row, !isReportText()));
}

// A restore is the row of both its clients: the one the user may not see
// reads hidden (the procedure leaves its name out).
RptCell genReportsRestoreHistory::getSourceClient(const RptRstHistoryInfo_t& row) {
    return RptCell::value(
        nameCell(NamedKind::Client, row.o_srcClientId, row.o_srcClientName, "genReportsRestoreHistory::getSourceClient"));
}

RptCell genReportsRestoreHistory::getDestinationClient(const RptRstHistoryInfo_t& row) {
    return RptCell::value(nameCell(NamedKind::Client, row.o_destClientId, row.o_destClientName,
                                   "genReportsRestoreHistory::getDestinationClient"));
}

RptCell genReportsRestoreHistory::getSrcClientGrp(const RptRstHistoryInfo_t& row) {
    // Two different kinds of nothing: without option39 there is no cell, whereas with the option
    // on a client without a group gets a cell that reads not available.
    if (!reportOptionSet("option39")) return RptCell::notAvailable();
    const std::string group =
        clientGroupsAsSeen(row.o_srcClientId, row.o_srcClientGrp, "genReportsRestoreHistory::getSrcClientGrp");
    return RptCell::value(group.empty() ? naText() : group);
}

// Follows the same rules as getSrcClientGrp for the other client of the restore, so a change to
// one usually belongs in both.
RptCell genReportsRestoreHistory::getDestClientGrp(const RptRstHistoryInfo_t& row) {
    if (!reportOptionSet("option39")) return RptCell::notAvailable();
    const std::string group =
        clientGroupsAsSeen(row.o_destClientId, row.o_destClientGrp, "genReportsRestoreHistory::getDestClientGrp");
    return RptCell::value(group.empty() ? naText() : group);
}

RptCell genReportsRestoreHistory::getAppType(const RptRstHistoryInfo_t& row) {
    char buffer[1024];
    return RptCell::value(getAppTypeName(buffer, sizeof buffer, row.o_appTypeName));
}

RptCell genReportsRestoreHistory::getInstance(const RptRstHistoryInfo_t& row) {
    char buffer[1024];
    return RptCell::value(
        getInstanceName(buffer, sizeof buffer, row.o_instanceName, static_cast<unsigned long long>(row.o_appType)));
}

RptCell genReportsRestoreHistory::getBackupset(const RptRstHistoryInfo_t& row) {
    char buffer[1024];
    return RptCell::value(
        getBackupSetName(buffer, sizeof buffer, row.o_backupSetName, static_cast<unsigned long long>(row.o_appType)));
}

// ---- times, counts and sizes --------------------------------------------------------------

RptCell genReportsRestoreHistory::getStartTime(const RptRstHistoryInfo_t& row) {
    char buffer[256];
    return RptCell::value(getTimeStr(buffer, row.o_startTime));
}

RptCell genReportsRestoreHistory::getEndTime(const RptRstHistoryInfo_t& row) {
    // A running job has no end time yet, so the column shows the name of its current phase instead
    // of formatting o_endTime.
    if (row.o_status == 0) return RptCell::value(row.o_currentPhaseName);
    char buffer[256];
    return RptCell::value(getTimeStr(buffer, row.o_endTime));
}

RptCell genReportsRestoreHistory::getDuration(const RptRstHistoryInfo_t& row) {
    return RptCell::value(durationText(row));
}

// The four object columns share countText, so a negative count and agent type 106 read the same in
// each of them.
RptCell genReportsRestoreHistory::getTotalObjects(const RptRstHistoryInfo_t& row) {
    return RptCell::value(countText(row, row.o_object));
}

RptCell genReportsRestoreHistory::getSuccessfulObjects(const RptRstHistoryInfo_t& row) {
    return RptCell::value(countText(row, row.o_totSuc));
}

RptCell genReportsRestoreHistory::getSkippedObjects(const RptRstHistoryInfo_t& row) {
    return RptCell::value(countText(row, row.o_totSkipped));
}

RptCell genReportsRestoreHistory::getFailedObjects(const RptRstHistoryInfo_t& row) {
    return RptCell::value(countText(row, row.o_totFailed));
}

RptCell genReportsRestoreHistory::getSize(const RptRstHistoryInfo_t& row) {
    // The unit comes from sizeCellUnit(), which vmRestoredSize uses too, so job sizes and machine
    // sizes are written alike.
    return RptCell::value(sizeText(row.o_rstSize));
}

// Both forms are computed from the restored size and the stored o_duration. The seconds that
// durationText works out for a running job are not used here.
RptCell genReportsRestoreHistory::getThroughput(const RptRstHistoryInfo_t& row) {
    char buffer[256];
    if (getReportFlags() & kThroughputInMBFlag)
        return RptCell::value(getThroughputInMB(buffer, row.o_rstSize, row.o_duration));
    return RptCell::value(getThroughputInGB(buffer, row.o_rstSize, row.o_duration));
}

RptCell genReportsRestoreHistory::getUser(const RptRstHistoryInfo_t& row) {
    return RptCell::value(userLoginAsSeen(row.o_userName, "genReportsRestoreHistory::getUser"));
}

RptCell genReportsRestoreHistory::getMedia(const RptRstHistoryInfo_t& row) {
    const std::string media = mediaListAsSeen(row.o_mediaList, "genReportsRestoreHistory::getMedia");
    // A job without media still gets a cell with a fixed text, so the column is not left blank.
    if (media.empty()) return RptCell::value(locText(0x3D000184));
    const long format = getFormat();
    // Formats 1, 3, 4 and 13 get one medium per line. In the others the list stays a single value
    // with its commas.
    if (!(format == 1 || format == 3 || format == 4 || format == 13)) return RptCell::value(media);
    return RptCell::markup(mediaLines(media));
}

// Cuts the list at each ", " and joins the pieces with line breaks. For "A1, B2" the separator is
// found at 2, "A1" is added with a break, from becomes 4, and the rest, "B2", follows after the
// loop.
htmlMarkup genReportsRestoreHistory::mediaLines(const std::string& media) {
    // One medium per line in HTML.
    htmlMarkup text;
    size_t from = 0;
    // The search goes for comma and blank together, so a comma without a blank after it does not
    // split a medium. Starting again at from keeps a separator from being found twice.
    for (size_t at = media.find(", "); at != std::string::npos; at = media.find(", ", from)) {
        // The name is escaped while the break is raw. The second argument is the break's plain
        // form, which puts the original ", " back where no HTML is written.
        text.appendText(media.substr(from, at - from)).appendRaw("<BR>", ", ");
        from = at + 2;
    }
    // The last medium has no separator after it and would be lost without this line. A list with a
    // single medium is added here whole.
    text.appendText(media.substr(from));
    return text;
}

RptCell genReportsRestoreHistory::getMediaDesc(const RptRstHistoryInfo_t& row) {
    return RptCell::value(orEmpty(row.o_MediaDesc));
}

// ---- rows under the job row -----------------------------------------------------------

RptCell genReportsRestoreHistory::getFailureReason(const RptRstHistoryInfo_t& row) {
    // Either condition means no row under the job: the report did not ask for reasons, or the job
    // has none.
    if (!(getReportFlags() & kFailureReasonFlag) || !row.o_failReason) return RptCell::notAvailable();
    const std::wstring wide = rptvt::utf8ToWide(row.o_failReason);
    std::string text;
    // When no reason text can be made, HTML drops the row, but delimited text goes on and returns
    // whatever text holds, so the field keeps its place. The job description and the entity
    // descriptions follow the same rule.
    if (!getFailureReasonStr(wide.c_str(), text, row.o_status) && !isReportText()) return RptCell::notAvailable();
    // Works on the finished reason text, so it has to run after getFailureReasonStr and before
    // detailCell makes the cell from it.
    getKBHyperLinks(text, row.o_failReasonIds);
    return detailCell(text);
}

RptCell genReportsRestoreHistory::getAssociatedEvents(const RptRstHistoryInfo_t& row) {
    // The flag is tested before the lookup, so a report without events does not fetch them for
    // every job.
    if (!(getReportFlags() & kEventsFlag)) return RptCell::notAvailable();
    std::string text;
    getEventInfo(0, row.o_jobId, text);
    return detailCell(text);
}

RptCell genReportsRestoreHistory::getJobDescription(const RptRstHistoryInfo_t& row) {
    // column19 switches the whole column off; a job without a description gives no cell even when
    // it is on.
    if (!row.o_jobDescription || !columnSwitch("column19")) return RptCell::notAvailable();
    const std::wstring wide = rptvt::utf8ToWide(row.o_jobDescription);
    std::string text;
    if (!getJobDescStr(wide.c_str(), text) && !isReportText()) return RptCell::notAvailable();
    return detailCell(text);
}

// Does the work of the four description getters below. Each passes the caption id that its column
// has in restoreJob, so an id changed in one place has to be changed in the other.
RptCell genReportsRestoreHistory::entityDescription(uint32_t captionId, const char* description) {
    // The single switch column28 governs all four descriptions together; within it, each one is
    // left out on its own when its text is null.
    if (!description || !columnSwitch("column28")) return RptCell::notAvailable();
    const std::wstring wide = rptvt::utf8ToWide(description);
    std::string text;
    if (!getEntityDescStr(captionId, wide.c_str(), text) && !isReportText()) return RptCell::notAvailable();
    return detailCell(text);
}

RptCell genReportsRestoreHistory::getClientDescription(const RptRstHistoryInfo_t& row) {
    return entityDescription(0x3D000A8F, row.o_clientDesc);
}

RptCell genReportsRestoreHistory::getIdaDescription(const RptRstHistoryInfo_t& row) {
    return entityDescription(0x3D000A90, row.o_idaDesc);
}

RptCell genReportsRestoreHistory::getBkpsetDescription(const RptRstHistoryInfo_t& row) {
    // The ids do not follow the column order: the backup set has 0x3D000A92 and stands before the
    // instance, which has 0x3D000A91.
    return entityDescription(0x3D000A92, row.o_bkpSetDesc);
}

RptCell genReportsRestoreHistory::getInstanceDescription(const RptRstHistoryInfo_t& row) {
    return entityDescription(0x3D000A91, row.o_instanceDesc);
}
