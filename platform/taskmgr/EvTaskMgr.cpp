// The task-manager stand-in library (EvTaskMgr.h): the calendar of the
// scheduled sub-tasks for a period, computed from their schedule patterns.
#include "EvTaskMgr.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../src/PlatformQuery.h"
#include "CNMessageBase.h"
#include "EvDebug.h"
#include "EvSchedulePattern.h"
#include "YVPlatformInfo.h"
#include "YvXMLSummary.h"

namespace {

constexpr const char* kFn = "controlTaskManager";
constexpr size_t kMaxRunTimes = 1000;

// One row of the pattern table. The query writes each row into the same object, so values must be
// used before the next row is read.
struct PatternRow {
    long long taskId = 0;
    long long subTaskId = 0;
    long long freqType = 0;
    long long freqInterval = 0;
    long long relativeInterval = 0;
    long long recurrenceFactor = 0;
    long long startTime = 0;
    long long zoneBias = 0;
    long long nextRunTime = 0;
};

// The run times of one sub-task within [from, to]: a one-time pattern's
// kept run, the runs of every other kind of pattern (EvSchedulePattern.h).
// The calendar's times are unsigned 32-bit.
std::vector<int64_t> runTimes(const PatternRow& p, int64_t from, int64_t to) {
    // Clamping keeps the times within what the calendar can hold: a start of -50 becomes 0 and an
    // end beyond 4294967295 is cut to it.
    from = std::max<int64_t>(from, 0);
    to = std::min<int64_t>(to, 0xFFFFFFFFLL);
    if (p.freqType == 1) {
        // A next run time of 0 is never reported, even if the period starts at 0.
        if (p.nextRunTime >= from && p.nextRunTime <= to && p.nextRunTime > 0) return {p.nextRunTime};
        return {};
    }
    // The order differs from PatternRow: the recurrence factor, zone bias and start time come
    // before the relative interval. The row holds them all as long long, so a swapped pair would
    // not show up as a type error.
    const evschedule::Pattern pattern{p.freqType, p.freqInterval, p.recurrenceFactor,
                                      p.zoneBias,  p.startTime,    p.relativeInterval};
    const std::vector<long long> runs = evschedule::runsBetween(pattern, from, to, kMaxRunTimes);
    // The elements are copied because long long and int64_t can be different types of the same
    // size, and then one vector does not convert to the other.
    return std::vector<int64_t>(runs.begin(), runs.end());
}

std::string taskManagerSetting(const char* name) {
    std::string value;
    YVPlatformInfo().getString("TaskManager", name, value);
    return value;
}

}  // namespace

// message carries the request in and the answer out; it is replaced only on the paths that return
// 0. Other paths fill error and return 1, or kEvTaskMgrDatabaseError when the schedules cannot be
// read.
extern "C" int controlTaskManager(int operation, int a, int b, int c, unsigned long classKey, std::string& message,
                                  int d, int e, std::string& error) {
    EvDebug log;
    // Exactly one combination of arguments is served; a difference in any of them is refused
    // before a setting is read.
    if (operation != 2 || a != 1 || b != 1 || c != 1 || d != 0 || e != 0 || classKey != kEvTaskMgrCalendarRequestKey) {
        error = "unknown task manager call";
        log.error(kFn, "Unknown call [%d] for class [%lu].", operation, classKey);
        return 1;
    }
    const std::string failure = taskManagerSetting("sCalendarFailure");
    // This value fails the call before the request is looked at; "unreadable" takes effect only at
    // the end, after a real answer was built.
    if (failure == "status") {
        error = "injected failure";
        return 1;
    }
    const std::string answerFile = taskManagerSetting("dCalendarAnswerFile");
    // The content of the file is returned as it is, without parsing the request or touching the
    // database.
    if (!answerFile.empty()) {
        std::string answer;
        if (!platform::readWholeFile(answerFile, answer)) {
            error = "the calendar answer file cannot be read";
            return 1;
        }
        message.swap(answer);
        return 0;
    }
    TMMsg::RegisterSubsystem();
    CNMessageBase request("TMMsg::GetTasksForCalendarReq");
    if (!CNXercesReady() || request.unserialize(message) != 0 || !request.has("timeRange")) {
        error = "the calendar request cannot be read";
        log.error(kFn, "The calendar request cannot be read (%zu bytes).", message.size());
        return 1;
    }
    const CNMessageBase& period = request.getObject("timeRange");
    // A missing bound counts as 0. With a start of 100 and no end, the end lies before the start
    // and the answer has no entries.
    const int64_t from = period.has("fromTime") ? period.getInt64("fromTime") : 0;
    const int64_t to = period.has("toTime") ? period.getInt64("toTime") : 0;

    CNMessageBase response("TMMsg::GetTasksForCalendarResp");
    PatternRow row;
    // The descriptions, the select list below and the count 9 must agree in number and order. The
    // table can be static because it holds offsets, not addresses within row.
    static const DBColumnDesc cols[] = {
        {"taskId", 'b', 0, offsetof(PatternRow, taskId)},
        {"subTaskId", 'b', 0, offsetof(PatternRow, subTaskId)},
        {"freq_type", 'b', 0, offsetof(PatternRow, freqType)},
        {"freq_interval", 'b', 0, offsetof(PatternRow, freqInterval)},
        {"freq_relative_interval", 'b', 0, offsetof(PatternRow, relativeInterval)},
        {"freq_recurrence_factor", 'b', 0, offsetof(PatternRow, recurrenceFactor)},
        {"active_start_time", 'b', 0, offsetof(PatternRow, startTime)},
        {"zoneBias", 'b', 0, offsetof(PatternRow, zoneBias)},
        {"nextRunTime", 'b', 0, offsetof(PatternRow, nextRunTime)},
    };
    platformdb::TableQuery q("TM_SubTaskRunPattern",
                             "taskId, subTaskId, freq_type, freq_interval, freq_relative_interval, "
                             "freq_recurrence_factor, active_start_time, zoneBias, nextRunTime",
                             cols, 9, &row);
    q.setOrderBy("taskId, seq");
    // Kept outside the callback so that a failed write into the response can be told from a failed
    // read once the loop is over.
    bool built = true;
    const int rc = platformdb::forEachRow(q, &row, [&] {
        if (to < from) return true;
        const std::vector<int64_t> times = runTimes(row, from, to);
        // A pattern without a run in the period gets no entry. The others get one entry for each
        // table row, so a sub-task with two patterns can appear twice.
        if (times.empty()) return true;
        CNMessageBase* entry = response.addObject("tasksForCalendar");
        built = entry && entry->setInt64("taskId", row.taskId) && entry->setInt64("subTaskId", row.subTaskId);
        // Testing built first also protects a null entry, since built is false in that case.
        for (int64_t t : times) built = built && entry->addInt64("runTimes", t);
        return built;
    });
    // A read error discards the entries collected so far; a partial calendar is not returned.
    if (rc != 0) {
        error = "the schedules cannot be read";
        log.error(kFn, "The schedules cannot be read: %s", logValue(q.getErrorStr(rc)).c_str());
        return kEvTaskMgrDatabaseError;
    }
    std::string answer;
    if (!built || response.serialize(answer) != 0) {
        error = "the calendar cannot be written";
        log.error(kFn, "The calendar cannot be written.");
        return 1;
    }
    // The cut-off text goes out with the result 0, so the caller sees a successful call whose
    // answer does not parse.
    if (failure == "unreadable") answer = "<TMMsg_GetTasksForCalendarResp><tasksForCalendar taskId=";
    message.swap(answer);
    return 0;
}
