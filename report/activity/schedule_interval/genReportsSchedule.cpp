// The schedule interval report (report type 7710): the driver, the calendar
// of the task manager and the task rows.
#include "genReportsSchedule.h"

#include <dlfcn.h>

#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "CJyLibrary.h"
#include "EvDebug.h"
#include "EvSecurityMgr.h"
#include "EvTaskMgr.h"
#include "YvXMLSummary.h"
#include "genRepStatus.h"
#include "rptReportRegistry.h"
#include "report/activity/rptScheduleTimes.h"

namespace {

constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kNoData = 0x230001E2;
constexpr const char* kNoticeColour = "#FF3366";
constexpr uint32_t kScheduleTitle = 0x3D000024;
constexpr uint32_t kSnapshotInventory = 0x3D000A8D;
constexpr uint32_t kRunTimesCaption = 0x3D0000CD;
// The two names of tasks the system makes itself: their sub-tasks name the
// task in the template layout.
constexpr uint32_t kSystemTaskName1 = 0x3D0009BF;
constexpr uint32_t kSystemTaskName2 = 0x3D0009C0;
// The subclient caption: the template table's own id for this place names
// a storage policy copy in the catalogue.
constexpr uint32_t kSubclientCaption = 0x3D00008D;
// The client group's caption: the shared id of that place reads "member of
// a client group", over a column of group names.
constexpr uint32_t kClientGroupCaption = 0x3D00F7B3;
constexpr const char* kExcludedColour = "#FFFFCC";

// The columns of the template layout (the table "schedules").
const uint32_t kTemplateColumns[] = {kRunTimesCaption, 0x3D00093E, 0x3D0000A3, 0x3D000088,
                                     0x3D000089,       kSubclientCaption, 0x3D0000C7, 0x3D0000C8};
constexpr int kStandardColumns = 13;

// The task manager's entry point and its calendar call.
using ControlTaskManager = int (*)(int, int, int, int, unsigned long, std::string&, int, int, std::string&);
constexpr unsigned long kCalendarRequestKey = 215844879;

const RptReportRegistration kRegistration("genReportsSchedule",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportsSchedule(jobId); });

bool relativeKind(int kind) { return kind >= 11 && kind <= 14; }

}  // namespace

using rptsched::member;
using rptsched::nonZero;
using rptsched::present;
using rptsched::taskColour;
using rptsched::taskName;

genReportsSchedule::genReportsSchedule(unsigned long long jobId)
    : genReportBase(7710, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
    m_filters.setErrorHook([this](const char* kind, const char* fn, const std::string& text) {
        noteLookupError(kind, fn, text);
    });
}

genReportsSchedule::~genReportsSchedule() = default;

bool genReportsSchedule::seesEveryEntity(const char* fn) {
    EvVisibilityCheck visibility(getLocaleId());
    const bool all = visibility.canSeeAll(getUserId(), 0);
    // A check that cannot be answered denies; the report is incomplete.
    if (visibility.lastError() != 0)
        noteLookupError("rights check", fn,
                        "user [" + std::to_string(getUserId()) + "]: the rights check could not be answered (" +
                            std::to_string(visibility.lastError()) + ")");
    return all;
}

bool genReportsSchedule::rowsNarrowedByRights() {
    if (m_ownTasksOnly < 0) m_ownTasksOnly = getUserId() != 0 && !seesEveryEntity("genReportsSchedule::generateReport");
    return m_ownTasksOnly == 1;
}

void genReportsSchedule::prepareFilters() {
    m_notAvailable = locText(kNotAvailable);
    m_filters.selectFor(*this, m_notAvailable);
}

int32_t genReportsSchedule::generateReport() {
    static const char* const fn = "genReportsSchedule::generateReport";
    EvDebug log;
    m_filters.resetRun();
    m_tasks.resetRun();
    m_ownTasksOnly = -1;
    m_calendar.clear();
    insertRptHeader();
    // After the header: the criteria read the task's flag word.
    prepareFilters();

    const bool templateLayout = getTemplateType() != 0;
    m_columns = templateLayout ? static_cast<int>(sizeof(kTemplateColumns) / sizeof(kTemplateColumns[0]))
                               : kStandardColumns;
    if (templateLayout) {
        m_systemTaskNames[0] = locText(kSystemTaskName1);
        m_systemTaskNames[1] = locText(kSystemTaskName2);
    }
    m_tableStarted = false;
    const int detail = genReportDetail();
    if (detail == GEN_REP_NO_DATA) {
        // No schedule runs in the period for this user: the page is the
        // no-data line, without an empty table or notes; to a user who gets
        // only the tasks he owns (one who may not see every entity) it says
        // besides that rows were left out.
        log.debugLvl(6, fn, "No schedule to show.");
        htmlInsertMessage(locText(kNoData).c_str(), kNoticeColour);
        setRetStatus(GEN_REP_NO_DATA);
        if (!isReportText()) htmlEndPage();
    } else if (detail != GEN_REP_SUCCESS) {
        log.error(fn, "failed to generate schedule details");
    }
    // Whatever was written stays balanced.
    closeOpenTables();
    insertNotes(0, nullptr);
    m_calendar.clear();

    int32_t result = detail;
    if (result != GEN_REP_FAILURE && hasDatabaseError()) result = GEN_REP_DB_ERROR;
    if (hasWriteError()) result = GEN_REP_FILE_ERROR;
    // Schedules that could not be read from the database leave a page of
    // headings and notes only: no such page is left behind.
    if (detail == GEN_REP_DB_ERROR) discardReportFiles();
    setRetStatus(static_cast<genRepStatus>(result));
    return result;
}

int genReportsSchedule::readCalendar() {
    static const char* const fn = "genReportDetail";
    EvDebug log;
    const CNMessageBase& period = member(getReportOption(), "timeRange");
    const int kind = present(period, "kind") ? period.getInt("kind") : 0;
    const long long fromTime = present(period, "fromTime") ? period.getInt64("fromTime") : 0;
    const long long toTime = present(period, "toTime") ? period.getInt64("toTime") : 0;
    long long start = fromTime, end = toTime;
    if (relativeKind(kind)) {
        const long long now = static_cast<long long>(getDataTime());
        start = now;
        end = now + toTime;
    }
    CNMessageBase request("TMMsg::GetTasksForCalendarReq");
    // The period is written under the request's platform class key, as the
    // task manager reads it.
    CNMessageBase* range = request.getObjectForWrite(2, 2, kCalendarRequestKey, 16779630, 18, 49);
    std::string message;
    if (!range || !range->setInt64("kind", kind) || !range->setInt64("fromTime", start) ||
        !range->setInt64("toTime", end) || request.serialize(message) != 0) {
        log.error(fn, "Error. Failed to serialise the calendar request");
        return GEN_REP_FAILURE;
    }

    // Loaded by its absolute path in the installation, never by a bare name.
    const std::string library = CJyLibrary(false).GetLibraryNameForName("EvTaskMgr");
    void* handle = library.empty() || library[0] != '/' ? nullptr : ::dlopen(library.c_str(), RTLD_LAZY);
    if (!handle) {
        log.error(fn, "CRITICAL ERROR: LoadLibrary() Failed to load [%s]", logValue(library).c_str());
        return GEN_REP_FAILURE;
    }
    auto entry = reinterpret_cast<ControlTaskManager>(::dlsym(handle, "controlTaskManager"));
    if (!entry) {
        log.error(fn, "CRITICAL ERROR: GetProcAddress() Failed to import controlTaskManager().");
        return GEN_REP_FAILURE;
    }
    std::string error;
    const int rc = entry(2, 1, 1, 1, kCalendarRequestKey, message, 0, 0, error);
    if (rc != 0) {
        log.error(fn, "Create Task Request failed %s.", logValue(error).c_str());
        // Schedules the task manager could not read from the database: a
        // database error, not a failed request.
        return rc == kEvTaskMgrDatabaseError ? GEN_REP_DB_ERROR : GEN_REP_FAILURE;
    }
    TMMsg::RegisterSubsystem();
    // Read entry by entry: a large domain's calendar is larger than the caps
    // of one message document, an entry is not.  The last entry of a
    // sub-task wins.
    rptsched::MessageListSplitter split(
        "TMMsg_GetTasksForCalendarResp", "tasksForCalendar", "TMMsg_TasksForCalendar", [this](const std::string& text) {
            CNMessageBase e("TMMsg::TasksForCalendar");
            if (e.unserialize(text) != 0) return false;
            CalendarEntry& kept = m_calendar[e.getInt("subTaskId")];
            kept.runTimes = e.has("runTimes") ? e.getIntList("runTimes") : std::vector<int64_t>();
            return true;
        });
    if (!CNXercesReady() || !split.add(message.data(), message.size()) || !split.finish()) {
        log.error(fn, "Error. Failed to unserialize GetTasksForCalendarResp (%zu bytes)", message.size());
        m_calendar.clear();
        return GEN_REP_FAILURE;
    }
    std::string().swap(message);
    log.debugLvl(6, "genReportsSchedule::genReportDetail", "Calendar Resp: %zu sub-tasks", m_calendar.size());
    return GEN_REP_SUCCESS;
}

// The schedule table's title and header row: written with the first row,
// so that a run without rows shows its no-data line in place of an empty
// table.
void genReportsSchedule::startScheduleTable() {
    m_tableStarted = true;
    const bool text = isReportText();
    const bool templateLayout = getTemplateType() != 0;
    if (!cleanTextReport())
        insertTableTitle(kScheduleTitle, m_columns);
    else if (!text)
        htmlStartTableCenter();
    if (!text) startRow(nullptr);
    if (templateLayout) {
        for (uint32_t id : kTemplateColumns) insertTableHeader(id, 1, 1);
        // Delimited text has a field for the job options in both layouts,
        // so that every line has the header's fields.
        if (text) insertTableHeader(0x3D000279, 1, 1);
    } else {
        insertTableHeader(kRunTimesCaption, 1, 1);
        insertTableHeader(0x3D0009FE, 1, 1);
        insertTableHeader(0x3D00093E, 1, 1);
        insertTableHeader(0x3D0000A3, 1, 1);
        insertTableHeaderSlash2(0x3D000088, kClientGroupCaption, 1, 1);
        insertTableHeader(0x3D000089, 1, 1);
        insertTableHeader(0x3D00008B, 1, 1);
        insertTableHeader(0x3D00008C, 1, 1);
        insertTableHeader(0x3D00008D, 1, 1);
        insertTableHeader(0x3D00007B, 1, 1);
        insertTableHeader(0x3D0000AF, 1, 1);
        insertTableHeader(0x3D0000C7, 1, 1);
        insertTableHeader(0x3D0000C8, 1, 1);
        if (text) insertTableHeader(0x3D000279, 1, 1);
    }
    endRow();
}

int genReportsSchedule::genReportDetail() {
    static const char* const fn = "genReportsSchedule::genReportDetail";
    int result = GEN_REP_NO_DATA;
    const int calendar = readCalendar();
    if (calendar != GEN_REP_SUCCESS) {
        if (m_tableStarted) endTable();
        return calendar;
    }
    // Each task's rows are written as the task is read from the answer: a
    // domain's tasks are never held parsed at once.  The clients' agent
    // types are read before the first task's rows (or after a list without
    // tasks).
    bool first = true;
    const int read = m_tasks.forEachTask(*this, fn, true, RptScheduleTasks::requestedOpTypes(getReportOption()),
                                         [&](const CNMessageBase& task) {
        if (first) m_filters.setAppTypeList();
        first = false;
        const char* colour = taskColour(task);
        m_filters.setAppTypeListFromXml(task);
        if (task.has("associations")) {
            for (const CNMessageBase& association : task.getList("associations")) {
                if (!m_filters.isClientSelected(association, task) || !m_filters.isAgentSelected(association))
                    continue;
                const RowTexts texts = m_filters.associationTexts(association);
                const char* rowColour = RptScheduleFilters::isExcluded(association) ? kExcludedColour : colour;
                if (insertSubTaskInfo(task, texts, rowColour)) result = GEN_REP_SUCCESS;
            }
        } else {
            const RowTexts texts = m_filters.notAvailableTexts();
            if (insertSubTaskInfo(task, texts, colour)) result = GEN_REP_SUCCESS;
        }
    });
    if (read == GEN_REP_SUCCESS && first) m_filters.setAppTypeList();
    if (m_tableStarted) endTable();
    return read != GEN_REP_SUCCESS ? read : result;
}

void genReportsSchedule::getTimeRangeValue(long long& end, long long& start) const {
    const CNMessageBase& period = member(getReportOption(), "timeRange");
    const long long now = static_cast<long long>(getDataTime());
    if (present(period, "kind") && relativeKind(period.getInt("kind"))) {
        start = now;
        end = present(period, "toTime") ? now + period.getInt64("toTime") : now;
        return;
    }
    if (present(period, "fromTime")) start = period.getInt64("fromTime");
    if (present(period, "toTime")) {
        const long long value = period.getInt64("toTime");
        end = value > 0 ? value : now;
    }
}

const htmlMarkup& genReportsSchedule::getTimeIntervalSchedule(int32_t subTaskId) {
    auto at = m_calendar.find(subTaskId);
    if (at == m_calendar.end()) return m_noRunTimes;
    CalendarEntry& entry = at->second;
    if (!entry.formatted) {
        // In the server's local zone, named after each time, whatever the
        // pattern's zone; N/A for 0.
        for (int64_t t : entry.runTimes) {
            if (!entry.text.empty()) entry.text.appendRaw("<BR>", ", ");
            entry.text.appendText(rptsched::runTimeText(*this, static_cast<long long>(t)));
        }
        entry.formatted = true;
    }
    return entry.text;
}

void genReportsSchedule::writeCell(const std::string& text, const char* colour) {
    insertData(text.c_str(), colour, "LEFT", 1, 1, false, false, nullptr);
}

bool genReportsSchedule::insertSubTaskInfo(const CNMessageBase& task, const RowTexts& t, const char* colour) {
    static const char* const fn = "genReportsSchedule::insertSubTaskInfo";
    EvDebug log;
    const bool text = isReportText();
    const bool templateLayout = getTemplateType() != 0;
    const bool excluded = std::string(colour) == kExcludedColour;
    const std::string name = taskName(task);
    bool written = false;
    if (!task.has("subTasks")) return false;
    long long end = 0, start = 0;
    for (const CNMessageBase& info : task.getList("subTasks")) {
        const CNMessageBase& subTask = member(info, "subTask");
        const int opType = present(subTask, "operationType") ? subTask.getInt("operationType") : 0;
        if (m_filters.filterTaskType(opType)) continue;
        const long long nextRun = info.has("nextRunTime") ? info.getInt64("nextRunTime") : 0;
        getTimeRangeValue(end, start);
        if (nextRun > end) continue;
        const htmlMarkup& runTimes =
            m_calendar.empty() ? m_noRunTimes : getTimeIntervalSchedule(subTask.getInt("subTaskId"));
        if (runTimes.empty() && nextRun < start) continue;

        const std::string op = RptScheduleTasks::operationText(*this, info);
        std::string pattern, zone;
        if (excluded) {
            pattern = m_notAvailable;
            zone = m_notAvailable;
        } else {
            m_tasks.patternTexts(*this, info, pattern, zone);
            // A pattern without a zone of its own (or a text that cannot be
            // had) reads N/A on the page as in text.
            if (pattern.empty()) pattern = m_notAvailable;
            if (zone.empty()) zone = m_notAvailable;
        }

        if (!m_tableStarted) startScheduleTable();
        if (!text) startRow(nullptr);
        if (templateLayout) {
            if (!runTimes.empty()) {
                insertData(runTimes, colour, "LEFT", 1, 1, false, nullptr);
            } else {
                char number[32];
                std::snprintf(number, sizeof number, "%lld", nextRun);
                writeCell(number, colour);
            }
            std::string subName = present(subTask, "subTaskName") ? subTask.getString("subTaskName") : std::string();
            if (present(member(task, "task"), "taskName") && (name == m_systemTaskNames[0] || name == m_systemTaskNames[1]))
                subName += "(" + name + ")";
            writeCell(subName, colour);
            writeCell(op, colour);
            writeCell(t.client, colour);
            writeCell(t.agent, colour);
            writeCell(t.subclient, colour);
            writeCell(pattern, colour);
            writeCell(zone, colour);
        } else {
            if (excluded) {
                writeCell(m_notAvailable, colour);
            } else if (!runTimes.empty()) {
                insertData(runTimes, colour, "LEFT", 1, 1, false, nullptr);
            } else {
                writeCell(rptsched::runTimeText(*this, nextRun), colour);
            }
            writeCell(name, colour);
            std::string subName;
            if (opType == 4003 &&
                nonZero(member(member(member(member(info, "options"), "backupOpts"), "dataPathOpt"), "snapOpt"),
                        "snapToTape"))
                subName = locText(kSnapshotInventory);
            if (present(subTask, "subTaskName")) subName = subTask.getString("subTaskName");
            writeCell(subName, colour);
            writeCell(op, colour);
            RptScheduleTasks::writeAssociationCells(*this, t, colour, true);
            writeCell(pattern, colour);
            writeCell(zone, colour);
        }
        if (!getScheduleDetails(info, colour)) {
            log.debugLvl(6, fn, "Failed to get Schedule Details");
            if (text) writeCell(std::string(), colour);
            endRow();
        }
        written = true;
    }
    return written;
}

bool genReportsSchedule::getScheduleDetails(const CNMessageBase& info, const char* colour) {
    static const char* const fn = "genReportsSchedule::getScheduleDetails";
    if (!nonZero(getReportOption(), "option34")) return false;
    const std::string summary = m_tasks.jobOptionsSummary(*this, fn, info);
    if (isReportText()) {
        // One more field of the line, ended by the delimiter as the header is.
        insertDataSpanningRow(summary.c_str(), colour, m_columns, true, false);
        endRow();
    } else {
        // The summary is a full-width row under the sub-task's row.
        endRow();
        htmlInsertDataSpanningRow(htmlMarkup::raw(summary, summary), m_columns, colour, "LEFT", false);
    }
    return true;
}
