// The configuration summary's schedule, global-filter and operation-window
// texts, which other sections write into their cells:
//   - getScheduleList loads the domain's task list once per report (only
//     when subclients are listed, option 1); getSchedules gives the backup
//     schedules that apply to one subclient;
//   - getGlobalFilters reads the domain's global filters once per report
//     (the platform's YVHiveCell filter getters), globalFilterText gives
//     one agent family's list;
//   - getOperationWindow gives the operation-window rules of the domain or
//     of one agent, and getInterval, getOpType and getDaysOfWeek format one
//     rule's times, operations and days.
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "Db/Proc/TM_GetTaskList.h"
#include "Db/Tbl/APP_OpWindowRule.h"
#include "EvDebug.h"
#include "SprocWrapper.h"
#include "YVHiveCell.h"
#include "YvXMLSummary.h"
#include "genReportsStorageAssociation.h"
#include "report/activity/rptScheduleTimes.h"

using rptsched::member;

namespace {


constexpr uint32_t kNotAvailableId = 0x3D000171;
constexpr uint32_t kTaskNameId = 0x3D00032B;        // "Task: %1"
constexpr uint32_t kScheduleNameId = 0x3D000907;    // "Schedule: %1"
constexpr uint32_t kStartTimeId = 0x3D000906;       // "Start Time:"
constexpr uint32_t kSchedulesId = 0x3D000374;       // "Schedules"
constexpr uint32_t kFurtherSchedulesId = 0x3D000905;  // "Further schedules"
// The two headings of the Exchange and content-indexing filter lists have
// ids of their own: 0x3D000737 and 0x3D0000C7 are the captions "Index
// Folder" (index-cache content) and "Schedule Pattern" (schedule reports) in
// the catalogue.
constexpr uint32_t kExcludeFiltersId = 0x3D00EB81;  // "Excluded items"
constexpr uint32_t kZNetFiltersId = 0x3D000736;
constexpr uint32_t kNoFilesFiltersId = 0x3D00EB82;  // "Folders backed up without their items"
constexpr uint32_t kNoOperationWindowId = 0x3D000203;
constexpr uint32_t kMorningId = 0x3D0008A9;
constexpr uint32_t kAfternoonId = 0x3D0008AA;
constexpr uint32_t kEveryDayId = 0x3D00016F;

// The backup levels a schedule may have (0 to 12); another level counts as
// 0.
constexpr int kBackupLevels = 13;

// The names of the operation bits, in the order they are listed.  Seven
// operations have names of their own (0x3D00EB83-0x3D00EB89): in the
// catalogue 0x3D000218, 0x3D000219, 0x3D00021A, 0x3D00021C and 0x3D0008A6
// are the media-selection modes of the media for recovery criteria ("Media
// of a job", ...), and 0x3D00021E and 0x3D0008A8 the job-type names
// "Report" and "Media Verification".
const struct {
    int bit;
    uint32_t messageId;
} kOperations[] = {
    {0x1, 0x3D00089A},    {0x2, 0x3D00089B},    {0x4, 0x3D00EB83},    {0x8, 0x3D00EB84},    {0x10, 0x3D00EB85},
    {0x20, 0x3D00021B},   {0x40, 0x3D00EB86},   {0x80, 0x3D00021D},   {0x100, 0x3D00EB87},  {0x200, 0x3D0008A5},
    {0x400, 0x3D0008A4},  {0x4000, 0x3D00EB88}, {0x800, 0x3D00EB89},
};

// The days of the week, bit 0x1 Sunday to 0x40 Saturday.
constexpr uint32_t kDayIds[] = {0x3D000209, 0x3D00020A, 0x3D00020B, 0x3D00020C, 0x3D00020D, 0x3D00020E, 0x3D00020F};

// The agent families of the global filters, in the order of their texts.
using ExcludeGetter = int (YVHiveCell::*)(BackupContent&, bool, void*);
using ZNetGetter = int (YVHiveCell::*)(BackupContent&, void*);
const struct {
    ExcludeGetter exclude;
    ZNetGetter znetExclude;
    ExcludeGetter noFiles;  // null: the family has no no-files lists
    ZNetGetter znetNoFiles;
    bool headed;  // the exclude and no-files lists are headed
} kFilterFamilies[9] = {
    {&YVHiveCell::getWindowsFSExcludeFilters, &YVHiveCell::getZNetWindowsFSExcludeFilters, nullptr, nullptr, false},
    {&YVHiveCell::getFSRLExcludeFilters, &YVHiveCell::getZNetFSRLExcludeFilters, nullptr, nullptr, false},
    {&YVHiveCell::getUnixFSExcludeFilters, &YVHiveCell::getZNetUnixFSExcludeFilters, nullptr, nullptr, false},
    {&YVHiveCell::getNetwareFSExcludeFilters, &YVHiveCell::getZNetNetwareFSExcludeFilters, nullptr, nullptr, false},
    {&YVHiveCell::getExchangeMBExcludeFilters, &YVHiveCell::getZNetExchangeMBExcludeFilters,
     &YVHiveCell::getExchangeMBNoFilesFilters, &YVHiveCell::getZNetExchangeMBNoFilesFilters, true},
    {&YVHiveCell::getExchangeRLExcludeFilters, &YVHiveCell::getZNetExchangeRLExcludeFilters,
     &YVHiveCell::getExchangeRLNoFilesFilters, &YVHiveCell::getZNetExchangeRLNoFilesFilters, true},
    {&YVHiveCell::getExchangeDAExcludeFilters, &YVHiveCell::getZNetExchangeDAExcludeFilters,
     &YVHiveCell::getExchangeDANoFilesFilters, &YVHiveCell::getZNetExchangeDANoFilesFilters, true},
    {&YVHiveCell::getContentIndexingExcludeFilters, &YVHiveCell::getZNetContentIndexingExcludeFilters, nullptr,
     nullptr, true},
    {&YVHiveCell::getNASAgentExcludeFilters, &YVHiveCell::getZNetNASAgentExcludeFilters, nullptr, nullptr, false},
};

int64_t idOf(const CNMessageBase& entity, const char* field) { return entity.has(field) ? entity.getInt64(field) : 0; }

// An associated entity matches the subclient when every one of its five ids
// is 0 (any), the given id is 0, or the two are equal, and it names at
// least one object.  An excluded entity never makes a task apply.
bool entityMatches(const CNMessageBase& entity, const int64_t given[5]) {
    static const char* const kIds[5] = {"clientId", "applicationId", "instanceId", "backupsetId", "subclientId"};
    if (rptsched::nonZero(member(entity, "flags"), "exclude")) return false;
    bool named = false;
    for (int i = 0; i < 5; ++i) {
        const int64_t own = idOf(entity, kIds[i]);
        if (own != 0) named = true;
        if (own != 0 && given[i] != 0 && own != given[i]) return false;
    }
    return named;
}

// The texts of a rule time: not available, morning, afternoon.
struct ClockTexts {
    std::string notAvailable, morning, afternoon;
};

// "hh:mm AM" of a rule time; a negative time is not available.
std::string clockTime(const ClockTexts& texts, int t) {
    if (t < 0) return texts.notAvailable;
    int hours = t / 3600;
    const int minutes = (t % 3600) / 60;
    const std::string* half = &texts.morning;
    if (hours >= 12 && hours <= 23) {
        // Noon and the minutes after it read 12:mm PM, as every other time
        // text of the reports does (never 00:mm PM).
        if (hours > 12) hours -= 12;
        half = &texts.afternoon;
    } else if (hours == 24) {
        hours = 12;
    }
    char text[16];
    snprintf(text, sizeof text, "%02d:%02d", hours % 100, minutes);
    return std::string(text) + " " + *half;
}

}  // namespace

// ---- the task list and the schedules of a subclient ---------------------------

int genReportsStorageAssociation::getScheduleList() {
    static const char* const fn = "genReportsStorageAssociation::getScheduleList";
    EvDebug log;
    m_taskInfos.clear();
    m_scheduleTexts.resetRun();
    TMMsg::RegisterSubsystem();
    if (!CNXercesReady()) {
        log.error(fn, "Error. Failed to initialize GetTaskListResp");
        return GEN_REP_FAILURE;
    }
    // The list serves the subclients' schedule texts only.
    if (!optionOn(1)) return GEN_REP_NO_DATA;

    // Every schedule (not a policy) of every kind, with its sub-tasks, for
    // any entity.
    CNMessageBase request("TMMsg::GetTaskListReq");
    CNMessageBase* filter = request.object("taskFilter");
    CNMessageBase* entity = filter ? filter->object("entity") : nullptr;
    bool built = entity != nullptr && filter->setInt64("withSubTasks", 1) &&
                 filter->setInt64("schedulesNotPolicies", 1) && filter->addInt64("operationTypes", 0);
    for (const char* id : {"clientId", "applicationId", "backupsetId", "instanceId", "subclientId"})
        built = built && entity->setInt64(id, 0);
    std::string requestXml;
    if (!built || request.serialize(requestXml) != 0) {
        log.error(fn, "Error. Failed to serialise get Task List Request");
        return GEN_REP_FAILURE;
    }

    // A transaction of the read's own, never committed.
    DBtran tran(false);
    SprocWrapper<TM_GetTaskList, TM_GetTaskList_t> wrapper(fn, &tran);
    wrapper.getCursor()->setValues(rightsUserId(fn), 0, requestXml.c_str(), 0);
    std::string answer;
    std::string error;
    if (wrapper.getXMLFromCursor(answer, &error, false, true) != 0) {
        noteLookupError("schedule task list", fn,
                        "Error. Failed to get Schedule Policy List for capture [" + logValue(error) + "]");
        return GEN_REP_DB_ERROR;
    }
    std::vector<CNMessageBase> tasks;
    const bool read = rptsched::splitTaskList(answer, [&tasks](const std::string& task) {
        tasks.emplace_back("TMMsg::TaskInfo");
        return tasks.back().unserialize(task) == 0;
    });
    if (!read) {
        log.error(fn, "Error. Failed to unserialize GetTaskListResp");
        return GEN_REP_FAILURE;
    }
    m_taskInfos = std::move(tasks);
    return m_taskInfos.empty() ? GEN_REP_NO_DATA : GEN_REP_SUCCESS;
}

bool genReportsStorageAssociation::getSchedules(unsigned long clientId, unsigned long backupSetId,
                                                unsigned long instanceId, unsigned long appTypeId,
                                                unsigned long subclientId, htmlMarkup& schedules,
                                                htmlMarkup& further) {
    const int64_t given[5] = {static_cast<int64_t>(clientId), static_cast<int64_t>(appTypeId),
                              static_cast<int64_t>(instanceId), static_cast<int64_t>(backupSetId),
                              static_cast<int64_t>(subclientId)};
    const bool text = isReportText();
    const std::string notAvailable = locText(kNotAvailableId);
    auto subtitle = [&](uint32_t id) {
        char caption[2048];
        const std::string s = getSubtitledStr(caption, id, false, false);
        return text ? htmlMarkup::raw("", s) : htmlMarkup::raw(s);
    };
    bool firstOfLevel[kBackupLevels];
    for (bool& first : firstOfLevel) first = true;
    bool anySchedule = false;
    bool anyFurther = false;

    for (const CNMessageBase& task : m_taskInfos) {
        bool applies = false;
        if (task.has("associations"))
            for (const CNMessageBase& entity : task.getList("associations"))
                if ((applies = entityMatches(entity, given))) break;
        if (!applies || !task.has("subTasks")) continue;
        const CNMessageBase& taskMember = member(task, "task");
        const std::string taskName = rptsched::present(taskMember, "taskName") ? taskMember.getString("taskName") : notAvailable;
        for (const CNMessageBase& info : task.getList("subTasks")) {
            const CNMessageBase& subTask = member(info, "subTask");
            if (!rptsched::present(subTask, "subTaskType") || subTask.getInt64("subTaskType") != 2) continue;
            const CNMessageBase& backup = member(member(info, "options"), "backupOpts");
            int64_t level = rptsched::present(backup, "backupLevel") ? backup.getInt64("backupLevel") : 0;
            if (level < 0 || level >= kBackupLevels) level = 0;
            const int64_t time = info.has("nextRunTime") ? info.getInt64("nextRunTime") : 0;
            std::string pattern;
            std::string zone;
            m_scheduleTexts.patternTexts(*this, info, pattern, zone);
            const std::string subTaskName =
                rptsched::present(subTask, "subTaskName") ? subTask.getString("subTaskName") : notAvailable;
            // The server's time with its zone, as the schedule reports write it.
            const std::string timeText = rptsched::runTimeText(*this, time);

            // The pattern and its zone ("(UTC-05:00) Eastern ...", which
            // brings its own brackets); what a sub-task lacks is left out.
            std::string when = pattern;
            if (!zone.empty()) when += (when.empty() ? "" : " ") + zone;

            htmlMarkup entry = htmlMarkup::raw("<LI>", "#");
            entry.appendText(locTextArgs(kTaskNameId, {taskName}) + ", " +
                             locTextArgs(kScheduleNameId, {subTaskName}) + ", " +
                             RptScheduleTasks::operationText(*this, info) + ", " + (when.empty() ? "" : when + ", ") +
                             locText(kStartTimeId) + " " + timeText);
            if (firstOfLevel[level]) {
                if (!anySchedule) schedules = subtitle(kSchedulesId);
                anySchedule = true;
                firstOfLevel[level] = false;
                schedules.append(entry);
            } else {
                if (!anyFurther) further = subtitle(kFurtherSchedulesId);
                anyFurther = true;
                further.append(entry);
            }
        }
    }
    if (!anySchedule) schedules = htmlMarkup::text(notAvailable);
    if (!anyFurther) further = htmlMarkup();
    return anySchedule;
}

// ---- global filters ------------------------------------------------------------

void genReportsStorageAssociation::getGlobalFilters() {
    static const char* const fn = "genReportsStorageAssociation::getGlobalFilters";
    if (m_globalFiltersRead) return;
    m_globalFiltersRead = true;
    YVHiveCell domain(2);
    const htmlMarkup marker = htmlMarkup::raw("<LI>", "#");
    const bool text = isReportText();
    auto listMark = [&](const char* html) { return text ? htmlMarkup() : htmlMarkup::raw(html); };
    auto heading = [&](htmlMarkup& out, uint32_t id) {
        out.append(marker).appendText("--" + locText(id) + "--");
    };
    auto entries = [&](htmlMarkup& out, const BackupContent& list) {
        for (const std::string& entry : list) out.append(marker).appendText(entry);
    };
    auto znetEntries = [&](htmlMarkup& out, const BackupContent& list) {
        if (list.empty()) return;
        out.append(marker).appendText(locText(kZNetFiltersId) + ":");
        entries(out, list);
    };
    auto failed = [&](int rc) {
        if (rc == 0) return false;
        noteLookupError("global filters", fn, "Error reading the global filters. Error [" + std::to_string(rc) + "]");
        return true;
    };

    for (int i = 0; i < 9; ++i) {
        const auto& family = kFilterFamilies[i];
        BackupContent exclude, znetExclude, noFiles, znetNoFiles;
        if (failed((domain.*family.exclude)(exclude, false, nullptr)) ||
            failed((domain.*family.znetExclude)(znetExclude, nullptr)) ||
            (family.noFiles && (failed((domain.*family.noFiles)(noFiles, false, nullptr)) ||
                                failed((domain.*family.znetNoFiles)(znetNoFiles, nullptr)))))
            continue;
        htmlMarkup& out = m_globalFilters[i];
        out.append(listMark("<UL>"));
        if (family.headed && !exclude.empty()) heading(out, kExcludeFiltersId);
        entries(out, exclude);
        znetEntries(out, znetExclude);
        if (family.headed) {
            if (!noFiles.empty()) heading(out, kNoFilesFiltersId);
            entries(out, noFiles);
            znetEntries(out, znetNoFiles);
        }
        out.append(listMark("</UL>"));
    }
}

const htmlMarkup& genReportsStorageAssociation::globalFilterText(int index) {
    static const htmlMarkup kNone;
    getGlobalFilters();
    return index >= 0 && index < 9 ? m_globalFilters[index] : kNone;
}

// ---- operation windows -------------------------------------------------------

int genReportsStorageAssociation::readOperationWindowRules(unsigned long clientId, unsigned long appTypeId,
                                                           bool separated, std::vector<OpWindowRule>& rules,
                                                           std::string* errorText) {
    rules.clear();
    APP_OpWindowRule rec(nullptr);
    if (clientId == 0 && appTypeId == 0) {
        rec.setWhere("appTypeId=?");
        rec.setWhereValues({DBBindValue::ofInt(1000)});
    } else {
        rec.setWhere(
            "(clientId=? and appTypeId=?)or (clientId = ? and appTypeId = 0)or (clientGroupId in (select "
            "ACG.clientGroupId from APP_ClientGroupAssoc as ACG where clientid = ? ) and clientId = 0 and appTypeId = 0)");
        const long long client = static_cast<long long>(clientId);
        rec.setWhereValues({DBBindValue::ofInt(client), DBBindValue::ofInt(static_cast<long long>(appTypeId)),
                            DBBindValue::ofInt(client), DBBindValue::ofInt(client)});
    }
    rec.setOrderBy("id");
    // A rule's rows (one per interval) come together: one rule each.
    int ruleId = 0;
    const APP_OpWindowRule_t* row = rec.getDataPtr();
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        if (rules.empty() || row->id != ruleId) {
            ruleId = row->id;
            rules.push_back({row->description, getOpType(separated, row->opType),
                             getDaysOfWeek(separated, row->daysOfWeek), std::string()});
        } else {
            rules.back().intervals += ", ";
        }
        rules.back().intervals += getInterval(row->startTime, row->endTime);
    });
    if (rc != 0 && errorText) *errorText = rec.getErrorStr(rc);
    return rc;
}

int genReportsStorageAssociation::getOperationWindow(std::string& text, unsigned long clientId,
                                                     unsigned long appTypeId) {
    static const char* const fn = "genReportsStorageAssociation::getOperationWindow";
    text.clear();
    const bool domain = clientId == 0 && appTypeId == 0;
    std::vector<OpWindowRule> rules;
    std::string error;
    const int rc = readOperationWindowRules(clientId, appTypeId, domain, rules, &error);
    // The domain's rules are fields ended by the separators; one agent's are
    // the four texts one after another, separated by "; ".
    for (const OpWindowRule& rule : rules) {
        text += rule.name;
        text += domain ? std::string(1, kOpWindowFieldEnd) : std::string("; ");
        text += rule.operations;
        if (!domain) text += "; ";
        text += rule.days;
        if (!domain) text += "; ";
        text += rule.intervals;
        text += domain ? std::string(1, kOpWindowRuleEnd) : std::string("\n");
    }
    if (rc != 0)
        noteLookupError("operation windows", fn,
                        "Error fetching operation window rule list. Error[" + error + "]");
    if (rules.empty()) text = locText(kNoOperationWindowId);
    return static_cast<int>(rules.size());
}

std::string genReportsStorageAssociation::getInterval(int startTime, int endTime) {
    const ClockTexts texts{locText(kNotAvailableId), locText(kMorningId), locText(kAfternoonId)};
    return clockTime(texts, startTime) + " - " + clockTime(texts, endTime);
}

std::string genReportsStorageAssociation::getOpType(bool separated, int opType) {
    std::string text;
    for (const auto& op : kOperations) {
        if (!(opType & op.bit)) continue;
        if (!text.empty()) text += ", ";
        text += locText(op.messageId);
    }
    if (separated) text += kOpWindowFieldEnd;
    return text;
}

std::string genReportsStorageAssociation::getDaysOfWeek(bool separated, int daysOfWeek) {
    std::string text;
    if (daysOfWeek == 127) {
        text = locText(kEveryDayId);
    } else {
        for (int day = 0; day < 7; ++day) {
            if (!(daysOfWeek & (1 << day))) continue;
            if (!text.empty()) text += ", ";
            text += locText(kDayIds[day]);
        }
    }
    if (separated) text += kOpWindowFieldEnd;
    return text;
}
