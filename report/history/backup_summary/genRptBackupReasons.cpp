// The job-table columns of the backup job summary report that explain a job:
// sub-client contents, scan-type change and system-state skip reasons,
// failure reason, associated events, attempts, job details (snapshot and
// catalog jobs), retention period and retention type; text and XML getters.
//
// Texts made by the job detail texts of the report base (failure reason,
// events, contents) are report mark-up already, their data escaped; the
// getters here compose the rest with htmlMarkup, data escaped where it
// joins the cell.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Db/Proc/RptGetJobAttemps.h"
#include "Db/Tbl/MMLibrary.h"
#include "YvDuration.h"
#include "genReportsBackupHistory.h"
#include "rptConfigRecords.h"
#include "rptCriteria.h"
#include "rptValueText.h"

namespace {

// The section flags here are bits of getReportFlags(). The cell getter and the XML getter of a
// section test the same bit, so a section is on or off in both forms together.
constexpr uint64_t kEventsFlag = 0x4000ULL;
constexpr uint64_t kFailureReasonFlag = 0x40000ULL;
// Picks a unit instead of switching a section on. makeJobTable tests the same bit for the caption
// of the throughput column, so the two must stay equal.
constexpr uint64_t kThroughputInMBFlag = 0x2000000000ULL;
constexpr uint64_t kAttemptsFlag = 0x4000000000ULL;
constexpr uint64_t kJobDetailsFlag = 0x40000000000000ULL;
// The largest 32-bit int marks retention without an end. It has to be caught before any date
// arithmetic, because adding it to a day of the month would overflow.
constexpr int kUnlimitedDays = 2147483647;

// For these report types an attempt shows its elapsed time and object count; for the others it
// shows write time and throughput.
bool elapsedTimeTypes(long type) { return type == 7716 || type == 7717 || type == 8003; }

// Building a std::string from a null pointer is undefined, so a null column becomes an empty
// string here.
std::string orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

// A text of the report base's detail texts (HTML mark-up with its data
// escaped, or plain delimited text) as a cell.
// A collapsible sub-title opens a hidden block that the text does not
// close: it is closed at the end of the cell.
RptCell genReportsBackupHistory::detailCell(const std::string& text) const {
    // Delimited text has no blocks to balance and goes out as it is.
    if (isReportText()) return textCell(text);
    std::string html = text;
    size_t opened = 0, closed = 0;
    // Counts the opening and closing tags by plain text search, stepping past each match. Escaped
    // data cannot be counted by mistake, since its "<" is written as an entity.
    for (size_t at = html.find("<div"); at != std::string::npos; at = html.find("<div", at + 4)) ++opened;
    for (size_t at = html.find("</div>"); at != std::string::npos; at = html.find("</div>", at + 6)) ++closed;
    // Two "<div" and one "</div>" give one added closing tag. If there are already as many
    // closings as openings, the loop does nothing.
    for (; closed < opened; ++closed) html += "</div>";
    // The second form is the text as it came in, without the closing tags added for HTML.
    return RptCell::markup(htmlMarkup::raw(html, text));
}

// The base writes the caption into a fixed buffer, and the same string is then used for both forms
// of the mark-up. The caller chooses whether delimited text skips the caption and whether it opens
// a collapsible block.
htmlMarkup genReportsBackupHistory::subtitle(uint32_t captionId, bool skipInText, bool collapsible) {
    char buffer[rptvt::kTextBufSize];
    getSubtitledStr(buffer, captionId, skipInText, collapsible);
    return htmlMarkup::raw(buffer, buffer);
}

// ---- failure reason, scan-type change and system-state skip reasons -------------

RptCell genReportsBackupHistory::getFailureReason(const RptBkpHistoryInfo_t& row, const char*) {
    // The flag and the job id are tested first, so a row without a job never reaches the reason
    // lookup.
    if (!(getReportFlags() & kFailureReasonFlag) || row.o_jobId == 0) return noneCell();
    // The wide copy must live until the call below has returned, because the call gets a pointer
    // into it. A null reason is passed on as null, not as an empty string.
    const std::wstring wide = row.o_failReason ? rptvt::utf8ToWide(row.o_failReason) : std::wstring();
    const bool given = getFailureReasonStr(row.o_failReason ? wide.c_str() : nullptr, m_resultText, row.o_status);
    // Without a reason the HTML cell is left out, but delimited text still goes on to a cell so
    // that its fields stay in line.
    if (!given && !isReportText()) return noneCell();
    return detailCell(m_resultText);
}

void genReportsBackupHistory::getFailureReasonXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!(getReportFlags() & kFailureReasonFlag) || row.o_jobId == 0) return;
    // The XML document takes the reason as data: no HTML mark-up around it.
    const long format = getFormat();
    // The format belongs to the whole report object, not to this call. It is put back straight
    // after the text is made, before the result is looked at; anything placed in between would run
    // in the wrong format.
    setFormat(2);
    const std::wstring wide = row.o_failReason ? rptvt::utf8ToWide(row.o_failReason) : std::wstring();
    std::string text;
    const bool given = getFailureReasonStr(row.o_failReason ? wide.c_str() : nullptr, text, row.o_status);
    setFormat(format);
    if (given) job.setString("failureReason", text);
}

// A reason counts as shown when the scan type is not 0 and the reason text is neither null nor
// empty; the XML getter uses the same test.
RptCell genReportsBackupHistory::getScanTypeChangeReason(const RptBkpHistoryInfo_t& row, const char*) {
    const bool shown = row.o_scanType != 0 && row.o_scanTypeChangeReason && *row.o_scanTypeChangeReason;
    // A subclient's row without a job (no schedule, no run) has no scan at
    // all: N/A in every format, as its status, level and times read.
    if (!shown && row.o_jobId == 0) return textCell(naText());
    // A job that ran without such a change gets an empty field in delimited text and no cell in
    // HTML, unlike the N/A given to a row without a job.
    if (!shown) return isReportText() ? textCell("") : noneCell();
    if (!isReportText()) return textCell(row.o_scanTypeChangeReason);
    htmlMarkup cell = subtitle(0x3D0004B8, false, false);
    cell.append(dataMarkup(row.o_scanTypeChangeReason));
    return markupCell(cell);
}

// Leaves the field out when there is no reason to show; the N/A of the cell getter has no
// counterpart here.
void genReportsBackupHistory::getScanTypeChangeReasonXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (row.o_scanType != 0 && row.o_scanTypeChangeReason && *row.o_scanTypeChangeReason)
        job.setString("scanTypeChangeReason", row.o_scanTypeChangeReason);
}

// The value 1 has its own title and text, and every other non-zero value uses the second pair.
// Zero reads N/A in delimited text and leaves no cell in HTML.
RptCell genReportsBackupHistory::getSystemStateSkipReason(const RptBkpHistoryInfo_t& row, const char*) {
    if (row.o_sysStateSkipReason == 0) return isReportText() ? textCell(naText()) : noneCell();
    const bool one = row.o_sysStateSkipReason == 1;
    htmlMarkup cell = subtitle(one ? 0x3D000C7D : 0x3D000C7C, false, false);
    cell.append(dataMarkup(locText(one ? 0x3D000C6D : 0x3D000C6E)));
    return markupCell(cell);
}

void genReportsBackupHistory::getSystemStateSkipReasonXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (row.o_sysStateSkipReason == 0) return;
    job.setString("systemStateSkipReason", locText(row.o_sysStateSkipReason == 1 ? 0x3D000C6D : 0x3D000C6E));
}

// ---- associated events --------------------------------------------------------

RptCell genReportsBackupHistory::getAssociatedEvents(const RptBkpHistoryInfo_t& row, const char*) {
    if (!(getReportFlags() & kEventsFlag) || row.o_jobId == 0) return noneCell();
    // getEventInfo gets the shared m_resultText, so it is emptied first to keep another cell's
    // text out of this one.
    m_resultText.clear();
    getEventInfo(static_cast<long long>(row.o_jobId), m_resultText);
    return detailCell(m_resultText);
}

// Uses the getEventInfo overload that returns messages, so the events travel as data, one
// associatedEvents entry per event, rather than as the composed text of the cell.
void genReportsBackupHistory::getAssociatedEventsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!(getReportFlags() & kEventsFlag) || row.o_jobId == 0) return;
    std::vector<CNMessageBase> events;
    getEventInfo(static_cast<long long>(row.o_jobId), &events);
    for (const CNMessageBase& event : events) *job.addObject("associatedEvents") = event;
}

// ---- attempts -------------------------------------------------------------------

int genReportsBackupHistory::forEachAttempt(const RptBkpHistoryInfo_t& row,
                                            const std::function<void(const RptGetJobAttemps_t&)>& each) {
    // Both the cell getter and the XML getter read attempts through this method, so they see the
    // same rows under the same filter.
    RptGetJobAttemps rec(nullptr);
    rec.setIsolationType(4);
    const CNMessageBase& filter = jobSelection().getObject("jobFilter");
    rec.setValues(row.o_status == 0 ? 1 : 0, row.o_hivecellId, row.o_jobId, row.o_clientId,
                  rptcrit::counts(filter, "option11") ? 1 : 0);
    // The callback gets the record's own row buffer, which is used again for the next attempt;
    // whatever has to outlast the callback must be copied.
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { each(*rec.getDataPtr()); });
    // A failed read is noted and its code returned, but the rows already passed to the callback
    // are not taken back.
    if (rc != 0)
        noteLookupError(
            "RptGetJobAttemps", "genReportsBackupHistory::getJobAttempts",
            rptvt::formatText("Failed to read the attempts of job [%d]. Error [%s]", row.o_jobId, rec.getErrorStr(rc)));
    return rc;
}

bool genReportsBackupHistory::maySeeAttemptPlace(bool library, const std::string& name) {
    // An empty name has nothing to hide, and user id 0 is answered without a lookup.
    if (name.empty() || getUserId() == 0) return true;
    // The answer is remembered per kind and name, so jobs sharing a library or media agent cost
    // one check. The kind is part of the key because a library and a media agent may carry the
    // same name.
    const auto known = m_attemptPlaceSeen.find({library, name});
    if (known != m_attemptPlaceSeen.end()) return known->second;
    // The entity of that name: a library by its name or alias, a media
    // agent by its client's name.
    std::vector<int> ids;
    int rc = 0;
    if (library) {
        MMLibrary rec(nullptr);
        rec.setWhere("LibraryName = ? OR AliasName = ?");
        rec.setWhereValues({DBBindValue::ofText(name), DBBindValue::ofText(name)});
        // The name can match one library by name and another by alias, so all matching ids are
        // collected and the loop below asks about them together.
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { ids.push_back(rec.getDataPtr()->LibraryId); });
    } else {
        // Client names are unique: several rows of one name are an error.
        int id = 0;
        rc = rptcfg::getClientIdByName(name, id);
        if (rc == 0) ids.push_back(id);
        // Finding no client of that name is not an error: nothing is noted and the id list stays
        // empty.
        if (rc == DB_NO_DATA) rc = 0;
    }
    // A failed lookup starts from false, so the name ends up hidden whatever ids were read before
    // the failure.
    bool seen = rc == 0;
    if (rc != 0)
        noteLookupError("attempt place", "genReportsBackupHistory::maySeeAttemptPlace",
                        rptvt::formatText("Could not read the %s [%s]. Error [%d]", library ? "library" : "media agent",
                                          name.c_str(), rc));
    // The visibility of a media agent (entity type 3) or a library (2049).
    for (int id : ids) {
        bool answered = true;
        // Every id has to be visible. With ids 5 and 9 and a refusal for 5, the && skips the
        // question for 9; answered then keeps its initial true, so no error is noted for a
        // question that was not asked.
        seen = seen && canUserSeeNode(0, 0, 0, 0, 0, library ? 2049 : 3, static_cast<uint64_t>(id), &answered);
        if (!answered)
            noteLookupError("attempt place visibility", "genReportsBackupHistory::maySeeAttemptPlace",
                            rptvt::formatText("Could not check the visibility of %s [%d] for user [%ld].",
                                              library ? "library" : "media agent", id, getUserId()));
        // A check that could not be completed counts as a refusal.
        seen = seen && answered;
    }
    // The result is kept after an error too, so the same name is not looked up, or its error
    // noted, again while the entry exists.
    m_attemptPlaceSeen[{library, name}] = seen;
    return seen;
}

genReportsBackupHistory::AttemptPlaces genReportsBackupHistory::attemptPlaces(const RptGetJobAttemps_t& a) {
    // Filled by position: the order of these four values must follow the order of the fields in
    // AttemptPlaces.
    AttemptPlaces p{orEmpty(a.o_MAName), orEmpty(a.o_libraryName), orEmpty(a.o_drivePoolName), orEmpty(a.o_driveName)};
    // Both answers are taken before any name is replaced, because the check needs the real names.
    const bool agent = maySeeAttemptPlace(false, p.mediaAgent);
    const bool library = maySeeAttemptPlace(true, p.library);
    // What the user may not see says so; a place the attempt has not stays
    // empty.
    const auto hide = [this](std::string& name) {
        if (!name.empty()) name = hiddenNameText();
    };
    if (!agent) hide(p.mediaAgent);
    if (!library) hide(p.library);
    // A drive pool is shown when both its media agent and its library may be seen, while a drive
    // depends on the library alone. With the library visible and the agent not, the agent and the
    // pool are hidden and the drive is still shown.
    if (!agent || !library) hide(p.drivePool);
    if (!library) hide(p.drive);
    return p;
}

std::string genReportsBackupHistory::attemptTimeText(int time) {
    char buffer[rptvt::kTextBufSize];
    GetLocYvTime(static_cast<long>(time), buffer);
    return buffer;
}

// Composes one cell from all attempts of the job as forEachAttempt delivers them. HTML has the
// title once, followed by a list; delimited text repeats the title on a new line for every
// attempt.
RptCell genReportsBackupHistory::getJobAttempts(const RptBkpHistoryInfo_t& row, const char*) {
    if (!(getReportFlags() & kAttemptsFlag) || row.o_jobId == 0) return noneCell();
    const bool text = isReportText();
    const bool collapsible = optionNumber("option35") != 0;
    htmlMarkup cell;
    // The collapsible form is asked for in HTML only, matching the closing tag added at the end;
    // the two conditions must stay the same.
    const htmlMarkup title = subtitle(0x3D000350, false, collapsible && !text);
    if (!text) cell.append(title);
    const bool elapsed = elapsedTimeTypes(getType());
    const bool inMB = (getReportFlags() & kThroughputInMBFlag) != 0;
    // The value arrives as a std::string of its own, so the single buffer can be refilled by the
    // next call without changing what was already added.
    auto labelled = [&](uint32_t id, const std::string& value, const char* end) {
        cell.append(dataMarkup("(" + locText(id) + ") ")).append(dataMarkup(value)).appendRaw(end, end);
    };
    int attempts = 0;
    char buffer[rptvt::kTextBufSize];
    const int rc = forEachAttempt(row, [&](const RptGetJobAttemps_t& a) {
        ++attempts;
        if (text)
            cell.appendRaw("", "\n").append(title);
        else
            cell.appendRaw(m_listMark);
        // Large enough for any int: " (-2147483648) " takes 15 characters and the terminator.
        char head[64];
        std::snprintf(head, sizeof head, " (%d) ", a.o_attemptNum);
        cell.append(dataMarkup(a.o_phaseName)).append(dataMarkup(head));
        cell.append(dataMarkup("[" + attemptTimeText(a.o_startTime) + " - " + attemptTimeText(a.o_endTime) + "]: "));
        labelled(0x3D0000D7, getSizeStr(buffer, a.o_dataSize, 0), "; ");
        // The same choice between two pairs of figures is made in getJobAttemptsXml, so a change
        // here needs one there.
        if (elapsed) {
            labelled(0x3D00047E, YvDuration(a.o_elapsedTime, buffer, sizeof buffer), "; ");
            labelled(0x3D0004F7, getNumStr(buffer, static_cast<long long>(a.o_objectNum)), "; ");
        } else {
            labelled(0x3D000083, YvDuration(a.o_writeTime, buffer, sizeof buffer), "; ");
            if (inMB)
                labelled(0x3D000087, getThroughputInMB(buffer, a.o_dataSize, a.o_writeTime), "; ");
            else
                labelled(0x3D000086, getThroughputInGB(buffer, a.o_dataSize, a.o_writeTime), "; ");
        }
        // A place the attempt did not reach reads not available: a label is
        // never left with nothing after it.
        const AttemptPlaces places = attemptPlaces(a);
        // A hidden name is not empty and passes through as the hidden text; N/A is left for places
        // the attempt does not have.
        const auto place = [this](const std::string& name) { return name.empty() ? naText() : name; };
        labelled(0x3D00005E, place(places.mediaAgent), "; ");
        labelled(0x3D00005D, place(places.library), "; ");
        labelled(0x3D0000D1, place(places.drivePool), "; ");
        labelled(0x3D000072, place(places.drive), " ");
    });
    (void)rc;  // recorded by forEachAttempt; the attempts read so far stay
    // In delimited text the title is added per attempt, so a job without attempts reads just N/A;
    // in HTML the N/A follows the title.
    if (attempts == 0) cell.append(dataMarkup(naText()));
    // A collapsible sub-title opens a hidden block: closed after the list.
    if (collapsible && !text) cell.appendRaw("</div>");
    return markupCell(cell);
}

// Writes the same figures as getJobAttempts as separate fields, one jobAttempts entry per attempt.
// A job without attempts gets no entry.
void genReportsBackupHistory::getJobAttemptsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!(getReportFlags() & kAttemptsFlag) || row.o_jobId == 0) return;
    const bool elapsed = elapsedTimeTypes(getType());
    const bool inMB = (getReportFlags() & kThroughputInMBFlag) != 0;
    char buffer[rptvt::kTextBufSize];
    forEachAttempt(row, [&](const RptGetJobAttemps_t& a) {
        CNMessageBase* m = job.addObject("jobAttempts");
        m->setString("phase", a.o_phaseName);
        m->setInt64("attempt", a.o_attemptNum);
        m->setString("startTime", attemptTimeText(a.o_startTime));
        m->setString("endTime", attemptTimeText(a.o_endTime));
        m->setString("dataSize", getSizeStr(buffer, a.o_dataSize, 0));
        if (elapsed) {
            m->setString("elapsedTime", YvDuration(a.o_elapsedTime, buffer, sizeof buffer));
            m->setInt64("objects", a.o_objectNum);
        } else {
            m->setString("writeTime", getDurationStr(buffer, a.o_writeTime));
            m->setString("throughput", inMB ? getThroughputInMB(buffer, a.o_dataSize, a.o_writeTime)
                                            : getThroughputInGB(buffer, a.o_dataSize, a.o_writeTime));
        }
        const AttemptPlaces places = attemptPlaces(a);
        // A place the attempt does not have is left out, where the cell getter writes N/A. A place
        // the user may not see is still written, with the hidden text as its value.
        if (!places.mediaAgent.empty()) m->setString("mediaAgent", places.mediaAgent);
        if (!places.library.empty()) m->setString("library", places.library);
        if (!places.drivePool.empty()) m->setString("drivePool", places.drivePool);
        if (!places.drive.empty()) m->setString("drive", places.drive);
    });
}

// ---- job details ------------------------------------------------------------------

bool genReportsBackupHistory::hasJobDetails(const RptBkpHistoryInfo_t& row) const {
    // Both job details getters rely on this test, so the operation types they go on to tell apart
    // are limited to 59, 60 and 65.
    return (getReportFlags() & kJobDetailsFlag) && row.o_jobId != 0 &&
           (row.o_opType == 59 || row.o_opType == 60 || row.o_opType == 65);
}

// Turns a status code into a text id. 102 and 103 share a text, and an unlisted code falls to the
// default, so the details line is never without a status.
uint32_t genReportsBackupHistory::snapJobStatusId(int status) {
    switch (status) {
        case 100: return 0x3D000103;
        case 101: return 0x3D0001FB;
        case 102:
        case 103: return 0x3D00063B;
        default: return 0x3D0001FC;
    }
}

RptCell genReportsBackupHistory::getJobDetails(const RptBkpHistoryInfo_t& row, const char*) {
    if (!hasJobDetails(row)) return noneCell();
    htmlMarkup cell;
    if (isReportText()) cell.appendRaw("", "\n");
    // This sub-title asks to be skipped in delimited text, unlike those of the other getters here.
    cell.append(subtitle(0x3D000826, true, false));
    if (!isReportText()) cell.appendRaw(m_listMark);
    // Type 60 names the snapshot job by its id; types 59 and 65 show a status instead.
    if (row.o_opType == 60) {
        cell.append(dataMarkup(locText(0x3D000829) + ": " + std::to_string(row.o_snapJobId)));
    } else {
        // o_isCatelogJob changes the label alone; the status after it comes from o_snapJobStatus
        // in both cases.
        cell.append(dataMarkup(locText(row.o_isCatelogJob == 0 ? 0x3D00082A : 0x3D000C99) + ": " +
                               locText(snapJobStatusId(row.o_snapJobStatus))));
    }
    return markupCell(cell);
}

// Writes one of two fields, snapJobId for type 60 and status otherwise, so a reader must expect
// either. The label difference for catalog jobs is not carried over.
void genReportsBackupHistory::getJobDetailsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!hasJobDetails(row)) return;
    CNMessageBase* details = job.object("jobDetails");
    if (row.o_opType == 60)
        details->setInt64("snapJobId", row.o_snapJobId);
    else
        details->setString("status", locText(snapJobStatusId(row.o_snapJobStatus)));
}

// ---- retention ----------------------------------------------------------------

bool genReportsBackupHistory::retentionSelected() const {
    // One of the three job kinds in the filter is enough to bring in both retention columns.
    const CNMessageBase& kinds = jobSelection().getObject("jobFilter").getObject("jobKinds");
    return rptcrit::counts(kinds, "kind3") || rptcrit::counts(kinds, "kind2") || rptcrit::counts(kinds, "kind4");
}

// 0 for no retention at all: no days and no pinned end, a job that kept no
// data and is on no copy (its period and type read N/A).
long long genReportsBackupHistory::retentionEnd(long long start, int days, long long pinEnd) {
    // The result -1 means no end date. This has to come before the arithmetic: a pinEnd of -1
    // would otherwise lose the comparison below and the job would get an ordinary date.
    if (days == kUnlimitedDays || pinEnd == -1) return -1;
    if (days == 0 && pinEnd == 0) return 0;  // a job that kept no data is retained nowhere
    const time_t t = static_cast<time_t>(start);
    struct tm local {};
    if (!localtime_r(&t, &local)) return -1;
    // The day may run past the month, and mktime carries it over: 20 January plus 30 days gives
    // day 50, which becomes 19 February.
    local.tm_mday += days;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime work out daylight saving for the end date. Keeping the flag of the start date
    // could move midnight by an hour when the clocks change in between.
    local.tm_isdst = -1;
    long long end = static_cast<long long>(mktime(&local));
    // A pinned end can lengthen the retention but not shorten it. With 0 days and a pin two days
    // ahead, the computed end is midnight of the start day and the pin wins.
    if (pinEnd > end) end = pinEnd;
    return end;
}

std::string genReportsBackupHistory::retentionPeriodText(const RptBkpHistoryInfo_t& row) {
    if (row.o_jobId == 0) return naText();
    const long long end = retentionEnd(row.o_servStartDate, row.o_retentionDays, row.o_pinJobEndTime);
    // Zero and negative results mean different things, so neither may reach the date formatting: 0
    // reads N/A, below 0 reads as retention without an end.
    if (end == 0) return naText();
    if (end < 0) return locText(0x3D00018F);
    char buffer[rptvt::kTextBufSize];
    return getTimeStrBig(buffer, end);
}

std::string genReportsBackupHistory::retentionTypeText(const RptBkpHistoryInfo_t& row) {
    if (row.o_jobId == 0) return naText();
    // Repeats the test of retentionPeriodText, so that the type reads N/A exactly when the period
    // does.
    if (retentionEnd(row.o_servStartDate, row.o_retentionDays, row.o_pinJobEndTime) == 0) return naText();
    // The higher limit must be tested first, since such values also pass the next test: 32767
    // takes this text, 32766 and 1 take the second, and 0 or less takes the last.
    if (row.o_extRetentionFlags > 32766) return locText(0x3D000E71);
    if (row.o_extRetentionFlags >= 1) return locText(0x3D0007C4);
    return locText(0x3D0007DE);
}

RptCell genReportsBackupHistory::getRetentionPeriod(const RptBkpHistoryInfo_t& row, const char*) {
    if (!retentionSelected()) return noneCell();
    return textCell(retentionPeriodText(row));
}

void genReportsBackupHistory::getRetentionPeriodXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    // With the column selected the field is written for every row, so a row without a job carries
    // the N/A text here too.
    if (retentionSelected()) job.setString("retentionPeriod", retentionPeriodText(row));
}

RptCell genReportsBackupHistory::getRetentionType(const RptBkpHistoryInfo_t& row, const char*) {
    if (!retentionSelected()) return noneCell();
    return textCell(retentionTypeText(row));
}

void genReportsBackupHistory::getRetentionTypeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (retentionSelected()) job.setString("retentionType", retentionTypeText(row));
}

// ---- sub-client contents ---------------------------------------------------------

bool genReportsBackupHistory::contentsSelected() const {
    // Any one of these three column switches is enough to ask for the contents.
    return columnSwitch(4) || columnSwitch(43) || columnSwitch(44);
}

RptCell genReportsBackupHistory::getContents(const RptBkpHistoryInfo_t& row, const char*) {
    if (!contentsSelected()) return noneCell();
    m_resultText.clear();
    // The job id is not tested in this getter, so a row without a job can still show its
    // sub-client's contents. The end time of the row goes along with the request.
    getSubClientContents(static_cast<unsigned>(row.o_appType), static_cast<unsigned>(row.o_subClient),
                         static_cast<unsigned>(row.o_servEndDate), m_resultText);
    // Empty contents leave no cell in HTML, while delimited text keeps an empty field in its
    // place.
    if (m_resultText.empty() && !isReportText()) return noneCell();
    return detailCell(m_resultText);
}
