// The schedule list report (report type 7711): the driver, the schedule
// table and its task rows, and the schedule policies.
#include "genReportsSchedSum.h"

#include <cstdio>
#include <cstring>

#include "CNMessageFields.h"
#include "EvDebug.h"
#include "EvSecurityMgr.h"
#include "genRepStatus.h"
#include "rptReportRegistry.h"
#include "report/activity/rptScheduleTimes.h"

namespace {

constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kNoData = 0x230001E2;
constexpr const char* kNoticeColour = "#FF3366";
constexpr uint32_t kScheduleTitle = 0x3D000024;
constexpr uint32_t kPolicyTitle = 0x3D000025;
constexpr uint32_t kSnapshotInventory = 0x3D000A8D;
constexpr uint32_t kAssociations = 0x3D0000CC;
constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kExcludedColour = "#FFFFCC";

// Captions of this report's own: the catalogue's texts of the ids that
// other reports share for these places name something else (a subclient,
// the criteria, a storage policy copy).
constexpr uint32_t kNextRunCaption = 0x3D00F7B1;
constexpr uint32_t kPolicyNameCaption = 0x3D00F7B2;
constexpr uint32_t kSubclientCaption = 0x3D00008D;
// The client group's caption: the shared id of that place reads "member of
// a client group", over a column of group names.
constexpr uint32_t kClientGroupCaption = 0x3D00F7B3;

// What the next-run cell says of a sub-task without a next run, in place
// of a bare N/A: its task runs in another managed domain, whose task
// manager keeps its runs; its task is disabled; or the task manager holds
// no run of it ahead.
constexpr uint32_t kRunsElsewhere = 0x3D00F7B4;
constexpr uint32_t kTaskDisabled = 0x3D00F7B5;
constexpr uint32_t kNoRunAhead = 0x3D00F7B6;

// The columns of the template layout (the rows of the table "schedules").
const uint32_t kTemplateColumns[] = {0x3D0009FE, 0x3D00093E, 0x3D0000A3, 0x3D000088,     0x3D000089,
                                     kSubclientCaption, 0x3D0000C7, 0x3D0000C8, kNextRunCaption};

// The standard layout's columns in HTML (text adds the job options).
constexpr int kStandardColumns = 13;

const uint32_t kPolicyColumns[] = {kPolicyNameCaption, 0x3D000089, 0x3D00009D, 0x3D0000CA,
                                   0x3D0000F1, 0x3D0000CB, 0x3D0000C8};

const RptReportRegistration kRegistration("genReportsSchedSum",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportsSchedSum(jobId); });

}  // namespace

using rptsched::member;
using rptsched::nonZero;
using rptsched::present;
using rptsched::taskColour;
using rptsched::taskName;

genReportsSchedSum::genReportsSchedSum(unsigned long long jobId) : genReportBase(7711, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
    m_filters.setErrorHook([this](const char* kind, const char* fn, const std::string& text) {
        noteLookupError(kind, fn, text);
    });
}

genReportsSchedSum::~genReportsSchedSum() = default;

void genReportsSchedSum::prepareFilters() {
    m_notAvailable = locText(kNotAvailable);
    m_filters.selectFor(*this, m_notAvailable);
}

int32_t genReportsSchedSum::generateReport() {
    static const char* const fn = "genReportsSchedSum::generateReport";
    EvDebug log;
    EvVisibilityCheck visibility(getLocaleId());
    m_filters.resetRun();
    m_tasks.resetRun();
    insertRptHeader();

    const bool multiFile = isMultiFileReport();
    if (multiFile && !startNewReportFile(0)) {
        setRetStatus(GEN_REP_FAILURE);
        return GEN_REP_FAILURE;
    }
    int status = insertScheduleInfo(14, false);
    if (status != 0) {
        log.debugLvl(6, fn, "failed to generate schedule details");
        // What was written stays balanced; the policies are not written.
        closeOpenTables();
        insertNotes(0, nullptr);
        // Schedules that could not be read from the database: the page would
        // hold headings and notes only, and is not left behind.
        const int32_t result = status == GEN_REP_DB_ERROR ? GEN_REP_DB_ERROR : GEN_REP_FAILURE;
        if (result == GEN_REP_DB_ERROR) discardReportFiles();
        setRetStatus(static_cast<genRepStatus>(result));
        return result;
    }
    // insertScheduleInfo ended the table.

    // The policies could not be read from the database: the schedule table
    // stays, the report is incomplete.
    bool policiesUnread = false;
    // The schedule policies are listed for a user who may see everything;
    // the server's own user (0) gets none.
    bool policyRows = false;
    // A user who may not see every entity gets only the tasks he owns.
    m_ownTasksOnly = false;
    if (getUserId() != 0) {
        // A rights check that cannot be answered denies, and the report is
        // then incomplete.
        const bool all = visibility.canSeeAll(getUserId(), 0);
        if (visibility.lastError() != 0)
            noteLookupError("rights check", fn,
                            "user [" + std::to_string(getUserId()) + "]: the rights check could not be answered (" +
                                std::to_string(visibility.lastError()) + ")");
        // Their section file is started only for the user who gets them.
        if (all && multiFile && !startNewReportFile(1)) {
            setRetStatus(GEN_REP_FAILURE);
            return GEN_REP_FAILURE;
        }
        m_ownTasksOnly = !all;
        const int policies = all ? genSchedulePoliciesDetails() : GEN_REP_NO_DATA;
        if (policies == GEN_REP_NO_DATA) log.debugLvl(6, fn, "No data is found");
        if (policies == GEN_REP_DB_ERROR) policiesUnread = true;
        policyRows = policies == GEN_REP_SUCCESS;
    }
    // No schedule the user may see (and no schedule policy): the page is
    // the no-data line, without notes, and says so by its status; to a user
    // given only his own tasks it says besides that rows were left out.
    const bool noData = m_scheduleRows == 0 && !policyRows && !policiesUnread && !hasDatabaseError();
    if (noData) {
        htmlInsertMessage(locText(kNoData).c_str(), kNoticeColour);
        setRetStatus(GEN_REP_NO_DATA);
        if (!isReportText()) htmlEndPage();
    }
    insertNotes(0, nullptr);

    int32_t result = noData ? GEN_REP_NO_DATA : GEN_REP_SUCCESS;
    if (hasDatabaseError() || policiesUnread) result = GEN_REP_DB_ERROR;
    if (hasWriteError()) result = GEN_REP_FILE_ERROR;
    setRetStatus(static_cast<genRepStatus>(result));
    return result;
}

std::vector<int64_t> genReportsSchedSum::requestedOpTypes(bool embedded) const {
    if (embedded) return {2000};
    return RptScheduleTasks::requestedOpTypes(getReportOption());
}

int genReportsSchedSum::forEachTask(const char* caller, bool schedules, const std::vector<int64_t>& opTypes,
                                    const std::function<void(const CNMessageBase&)>& each) {
    return m_tasks.forEachTask(*this, caller, schedules, opTypes, each);
}

// A value that is not known (a schedule without a time zone) reads N/A in
// every format, as delimited text writes an empty field.
void genReportsSchedSum::writeCell(const std::string& text, const char* colour) {
    if (text.empty())
        writeNotAvailable(colour);
    else
        insertData(text.c_str(), colour, "LEFT", 1, 1, false, false, nullptr);
}

void genReportsSchedSum::writeNotAvailable(const char* colour) { insertMsgData(kNotAvailable, colour, "LEFT", 1, 1); }

int genReportsSchedSum::insertScheduleInfo(int span, bool embedded) {
    static const char* const fn = "genReportsSchedSum::insertScheduleInfo";
    prepareFilters();
    const bool text = isReportText();
    const bool templateLayout = getTemplateType() != 0 && !embedded;
    // The title and the job-options rows span the columns this table has
    // (an embedded table spans the host's).
    if (templateLayout)
        span = static_cast<int>(sizeof(kTemplateColumns) / sizeof(kTemplateColumns[0]));
    else if (!embedded)
        span = kStandardColumns;

    // The header row: the report's own table begins with its first row (a
    // user who may see no schedule gets the no-data line in its place); an
    // embedded table's header row is the host's to have at once.
    auto writeHeader = [&] {
        if (templateLayout) {
            startTable();
            for (uint32_t id : kTemplateColumns) insertTableHeader(id, 1, 1);
        } else {
            if (!embedded) {
                if (!cleanTextReport())
                    insertTableTitle(kScheduleTitle, span);
                else if (!text)
                    htmlStartTableCenter();
                if (!text) startRow(kWhite);
                insertTableHeader(0x3D0009FE, 1, 1);
            } else if (!text) {
                startRow(kWhite);
            }
            insertTableHeader(0x3D00093E, 1, 1);
            insertTableHeader(0x3D0000A3, 1, 1);
            insertTableHeaderSlash2(0x3D000088, kClientGroupCaption, 1, 1);
            insertTableHeader(0x3D000089, 1, 1);
            insertTableHeader(0x3D00008B, 1, 1);
            insertTableHeader(0x3D00008C, 1, 1);
            insertTableHeader(0x3D00008D, 1, 1);
            if (!embedded) {
                insertTableHeader(0x3D00007B, 1, 1);
                insertTableHeader(0x3D0000AF, 1, 1);
            }
            insertTableHeader(0x3D0000C7, 1, 1);
            insertTableHeader(0x3D0000C8, 1, 1);
            insertTableHeader(kNextRunCaption, 1, 1);
            if (text) insertTableHeader(0x3D000279, 1, 1);
        }
        endRow();
    };
    bool tableStarted = embedded;
    if (embedded) writeHeader();
    m_scheduleRows = 0;
    auto row = [&](const CNMessageBase& task, const RowTexts& texts, const char* rowColour, int externalId) {
        if (!tableStarted) writeHeader();
        tableStarted = true;
        ++m_scheduleRows;
        insertSubTaskInfo(task, texts, rowColour, externalId, span, embedded);
    };

    // Each task's rows are written as the task is read from the answer: a
    // domain's tasks are never held parsed at once.
    bool first = true;
    const int read = forEachTask(fn, true, requestedOpTypes(embedded), [&](const CNMessageBase& task) {
        if (first) m_filters.setAppTypeList();
        first = false;
        m_subTaskTexts.clear();
        m_taskTexts = TaskTexts();
        int externalId = -1;
        const CNMessageBase& cell = member(task, "hiveCell");
        if (task.has("hiveCell") && isExternalHivecellByHivecellId(cell.getInt("hiveCellId")))
            externalId = cell.getInt("hiveCellId");
        const char* colour = taskColour(task);
        m_filters.setAppTypeListFromXml(task);

        if (task.has("associations")) {
            if (embedded) return;
            for (const CNMessageBase& association : task.getList("associations")) {
                if (!m_filters.isClientSelected(association, task) || !m_filters.isAgentSelected(association))
                    continue;
                const RowTexts texts = m_filters.associationTexts(association);
                const char* rowColour = RptScheduleFilters::isExcluded(association) ? kExcludedColour : colour;
                row(task, texts, rowColour, externalId);
            }
        } else {
            const RowTexts texts = m_filters.notAvailableTexts();
            row(task, texts, colour, externalId);
        }
        // Every row of a task is ended where it is written: no row end more.
    });
    // The clients' agent types are read after a list without tasks too.
    if (read == 0 && first) m_filters.setAppTypeList();
    // The table is ended here; an embedded table is the host's to end.
    if (!embedded && tableStarted) endTable();
    return read;
}

std::string genReportsSchedSum::operationText(const CNMessageBase& info) {
    return RptScheduleTasks::operationText(*this, info);
}

void genReportsSchedSum::patternTexts(const CNMessageBase& info, std::string& pattern, std::string& zone) {
    m_tasks.patternTexts(*this, info, pattern, zone);
}

void genReportsSchedSum::insertSubTaskInfo(const CNMessageBase& task, const RowTexts& t, const char* colour,
                                           int externalId, int span, bool embedded) {
    static const char* const fn = "genReportsSchedSum::insertSubTaskInfo";
    EvDebug log;
    const bool text = isReportText();
    const bool templateLayout = getTemplateType() != 0 && !embedded;
    const bool excluded = std::strcmp(colour, kExcludedColour) == 0;
    // What every row of the task shows, read from it by its first
    // association.
    TaskTexts& taskTexts = m_taskTexts;
    if (!taskTexts.read) {
        taskTexts.name = taskName(task);
        taskTexts.cell = task.has("hiveCell") ? member(task, "hiveCell").getInt("hiveCellId") : 0;
        taskTexts.subTasks = task.has("subTasks") ? &task.getList("subTasks") : nullptr;
        taskTexts.read = true;
    }
    const std::string& name = taskTexts.name;
    const int taskCell = taskTexts.cell;
    if (!taskTexts.subTasks) return;
    const std::vector<CNMessageBase>& subTasks = *taskTexts.subTasks;
    if (m_subTaskTexts.size() != subTasks.size()) m_subTaskTexts.assign(subTasks.size(), SubTaskTexts());
    // In HTML and comma-separated text every row of the task repeats runs
    // of cells of other rows: the association's in each of its sub-tasks'
    // rows, a sub-task's in the rows of each association of the same
    // colour.  Each run is written once and its bytes again after that (a
    // run is not kept when its cells did not stay in the row, as a field
    // the general text writer writes does not).
    const long format = getFormat();
    const bool reuse = (format == 1 || format == 2) && !templateLayout && !embedded && !hasXmlWriter();
    std::string associationCells;
    for (size_t at = 0; at < subTasks.size(); ++at) {
        const CNMessageBase& info = subTasks[at];
        SubTaskTexts& texts = m_subTaskTexts[at];
        if (!texts.read) {
            const CNMessageBase& subTask = member(info, "subTask");
            // Each field read with one look-up of its name.
            int32_t opType = 0;
            texts.opType = subTask.isValid() && CNFieldInt32(subTask, "operationType", opType) ? opType : 0;
            int64_t nextRun = 0;
            texts.nextRun = CNFieldInt64(info, "nextRunTime", nextRun) ? nextRun : 0;
            const std::string* subTaskName = subTask.isValid() ? CNFieldText(subTask, "subTaskName") : nullptr;
            texts.named = subTaskName != nullptr;
            if (texts.named)
                texts.name = *subTaskName;
            else if (texts.opType == 4003 &&
                     nonZero(member(member(member(member(info, "options"), "backupOpts"), "dataPathOpt"), "snapOpt"),
                             "snapToTape"))
                texts.name = locText(kSnapshotInventory);
            texts.read = true;
        }
        const int opType = texts.opType;
        if (m_filters.filterTaskType(opType, embedded)) continue;
        const long long nextRun = texts.nextRun;
        if (!texts.made) {
            texts.op = operationText(info);
            patternTexts(info, texts.pattern, texts.zone);
            texts.made = true;
        }
        const std::string& op = texts.op;
        const std::string& pattern = texts.pattern;
        const std::string& zone = texts.zone;
        const bool otherDomain = externalId == taskCell;
        // The server's time, its zone named (the same for every association).
        auto runTime = [&]() -> const std::string& {
            if (!texts.runTimeMade) {
                texts.runTime = rptsched::runTimeText(*this, nextRun);
                texts.runTimeMade = true;
            }
            return texts.runTime;
        };
        // The pattern, its zone and the server's time, its zone named (the
        // pattern's zone is the cell before).
        auto writeSchedule = [&]() {
            writeCell(pattern, colour);
            writeCell(zone, colour);
            if (otherDomain)
                insertMsgData(kRunsElsewhere, colour, "LEFT", 1, 1);
            else if (nextRun < 1)
                insertMsgData(nonZero(member(member(task, "task"), "taskFlags"), "disabled") ? kTaskDisabled
                                                                                              : kNoRunAhead,
                              colour, "LEFT", 1, 1);
            else
                writeCell(runTime(), colour);
        };

        if (!text) startRow(kWhite);
        if (templateLayout) {
            writeCell(name, colour);
            writeCell(texts.named ? texts.name : name, colour);
            writeCell(op, colour);
            writeCell(t.client, colour);
            writeCell(t.agent, colour);
            writeCell(t.subclient, colour);
            writeSchedule();
        } else {
            // The sub-task's cells before and after the association's, and
            // the association's, each written again from their HTML where
            // they were made for this colour before.
            const bool again = reuse && texts.cellsColour == colour;
            RowMark mark = rowMark();
            if (again && !texts.headCells.empty()) {
                appendRowBytes(texts.headCells);
            } else {
                if (!embedded) writeCell(name, colour);
                writeCell(texts.name, colour);
                writeCell(op, colour);
                if (reuse) rowBytesSince(mark, texts.headCells);
            }
            mark = rowMark();
            if (reuse && !associationCells.empty()) {
                appendRowBytes(associationCells);
            } else {
                RptScheduleTasks::writeAssociationCells(*this, t, colour, !embedded);
                if (reuse) rowBytesSince(mark, associationCells);
            }
            mark = rowMark();
            if (again && !texts.tailCells.empty()) {
                appendRowBytes(texts.tailCells);
            } else {
                if (!excluded) {
                    writeSchedule();
                } else {
                    writeNotAvailable(colour);
                    writeNotAvailable(colour);
                    writeNotAvailable(colour);
                }
                if (reuse) {
                    rowBytesSince(mark, texts.tailCells);
                    texts.cellsColour = colour;
                }
            }
        }
        if (!getScheduleDetails(info, colour, span)) {
            log.debugLvl(6, fn, "Failed to get Schedule Details");
            if (text) writeCell(std::string(), colour);
            endRow();
        }
    }
}

bool genReportsSchedSum::getScheduleDetails(const CNMessageBase& info, const char* colour, int span) {
    static const char* const fn = "genReportsSchedSum::getScheduleDetails";
    if (!nonZero(getReportOption(), "option34")) return false;
    const bool text = isReportText();
    const std::string summary = m_tasks.jobOptionsSummary(*this, fn, info);
    if (text) {
        // One more field of the line, ended by the delimiter as the header is.
        insertDataSpanningRow(summary.c_str(), colour, span, true, false);
        endRow();
    } else {
        // The summary is a full-width row under the sub-task's row.
        endRow();
        htmlInsertDataSpanningRow(htmlMarkup::raw(summary, summary), span, colour, "LEFT", false);
    }
    return true;
}

bool genReportsSchedSum::getSchedPolicyTaskType(std::string& condition) const {
    const uint64_t flags = getReportFlags();
    const bool backup = (flags & 0x100) != 0, admin = (flags & 0x400) != 0;
    if (backup == admin) {
        if (backup || !(flags & 0x200)) {
            condition.clear();
            return false;
        }
        return true;  // 0x200 alone: the condition stays as it is
    }
    const int bit = admin ? 4 : 2;
    char text[64];
    std::snprintf(text, sizeof text, "((T.type & %d)=%d) AND ", bit, bit);
    condition = text;
    return true;
}

void genReportsSchedSum::getAdminDetails(EvAdmTask& /*task*/, std::string& /*text*/) const {}

int genReportsSchedSum::genSchedulePoliciesDetails() {
    static const char* const fn = "genReportsSchedSum::genSchedulePoliciesDetails";
    EvDebug log;
    const bool text = isReportText();
    const bool html = !text;
    if (!cleanTextReport())
        insertTableTitle(kPolicyTitle, 7);
    else if (html)
        htmlStartTableCenter();
    if (html) startRow(kWhite);
    for (uint32_t id : kPolicyColumns) insertTableHeader(id, 1, 1);
    // In delimited text the task's associations are a field of their own,
    // filled on the line of its last sub-task.
    if (text) insertTableHeader(kAssociations, 1, 1);
    endRow();

    int status = GEN_REP_NO_DATA;
    bool first = true;
    const int read = forEachTask(fn, false, requestedOpTypes(false), [&](const CNMessageBase& task) {
        if (first) {
            m_filters.setAppTypeList();
            log.debugLvl(6, fn, "genSchedulePoliciesDetails");
        }
        first = false;
        const char* colour = taskColour(task);
        m_filters.setAppTypeListFromXml(task);
        if (!task.has("subTasks")) return;
        const std::vector<CNMessageBase>& subTasks = task.getList("subTasks");
        const CNMessageBase& t = member(task, "task");
        for (size_t i = 0; i < subTasks.size(); ++i) {
            status = GEN_REP_SUCCESS;
            bool listed = false;
            if (task.has("associations"))
                for (const CNMessageBase& a : task.getList("associations"))
                    if (m_filters.isClientSelected(a, task) && m_filters.isAgentSelected(a)) {
                        listed = true;
                        break;
                    }
            if (!listed) continue;
            const CNMessageBase& info = subTasks[i];
            if (html) startRow(kWhite);
            writeCell(taskName(task), colour);
            std::string types;
            getAppTypeList(&task, types);
            writeCell(types, colour);
            writeCell(present(t, "description") ? t.getString("description") : std::string(), colour);
            writeCell(operationText(info), colour);
            if (present(t, "runCount"))
                insertData(static_cast<long long>(t.getInt64("runCount")), colour, "RIGHT", 1, 1, false);
            else
                insertData("0", colour, "LEFT", 1, 1, false, false, nullptr);
            std::string pattern, zone;
            patternTexts(info, pattern, zone);
            writeCell(pattern, colour);
            writeCell(zone, colour);
            const bool last = i + 1 == subTasks.size();
            std::string associations;
            if (last) getAssociation(task, associations);
            if (text) {
                writeCell(associations, colour);
                endRow();
            } else if (!last) {
                endRow();
            } else {
                endRow();
                if (!associations.empty())
                    htmlInsertDataSpanningRow(htmlMarkup::raw(associations, associations), 7, colour, "LEFT", false);
            }
        }
    });
    if (read == 0 && first) {
        m_filters.setAppTypeList();
        log.debugLvl(6, fn, "genSchedulePoliciesDetails");
    }
    endTable();
    return read != 0 ? read : status;
}
