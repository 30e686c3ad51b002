// What the schedule reports share about their tasks (rptScheduleTasks.h).
#include "rptScheduleTasks.h"


#include "Db/Proc/RptGetTaskList.h"
#include "EvDebug.h"
#include "SprocWrapper.h"
#include "YvXMLSummary.h"
#include "genReportBase.h"
#include "genRptJobOptions.h"

namespace rptsched {

namespace {
const CNMessageBase kEmpty;
}

bool present(const CNMessageBase& m, const char* field) { return m.isValid() && m.has(field); }

const CNMessageBase& member(const CNMessageBase& m, const char* field) {
    return present(m, field) ? m.getObject(field) : kEmpty;
}

bool nonZero(const CNMessageBase& m, const char* field) { return present(m, field) && m.getInt64(field) != 0; }

std::string taskName(const CNMessageBase& task) {
    const CNMessageBase& t = member(task, "task");
    return present(t, "taskName") ? t.getString("taskName") : std::string();
}

const char* taskColour(const CNMessageBase& task) {
    return nonZero(member(member(task, "task"), "taskFlags"), "disabled") ? "#FF99CC" : "#CCFFCC";
}

// The serialised TMMsg::TaskInfo items of a serialised TMMsg::GetTaskListResp
// (its list "taskInfo", the only field of the root), each as a document of
// its own.  A task holds no "taskInfo" element, and "<" stands escaped in
// values, so a task's element runs from "<taskInfo" to the next
// "</taskInfo>".  False for anything else: another root, other content.
bool splitTaskList(const std::string& xml, const std::function<bool(const std::string&)>& each) {
    static const std::string kRoot = "<TMMsg_GetTaskListResp";
    static const std::string kRootEnd = "</TMMsg_GetTaskListResp>";
    static const std::string kOpen = "<taskInfo";
    static const std::string kClose = "</taskInfo>";
    const size_t at = xml.find(kRoot);
    if (at == std::string::npos) return false;
    // Only the declaration may stand before the root.
    size_t lead = 0;
    if (xml.compare(0, 5, "<?xml") == 0) {
        lead = xml.find("?>");
        if (lead == std::string::npos || lead > at) return false;
        lead += 2;
    }
    if (xml.find_first_not_of(" \t\r\n", lead) != at) return false;
    const char after = at + kRoot.size() < xml.size() ? xml[at + kRoot.size()] : '\0';
    if (after != '>' && after != '/' && after != ' ') return false;
    const size_t rootEnd = xml.find('>', at);
    if (rootEnd == std::string::npos) return false;
    if (xml[rootEnd - 1] == '/') return xml.find_first_not_of(" \t\r\n", rootEnd + 1) == std::string::npos;
    const size_t close = xml.rfind(kRootEnd);
    if (close == std::string::npos || close < rootEnd ||
        xml.find_first_not_of(" \t\r\n", close + kRootEnd.size()) != std::string::npos)
        return false;
    size_t pos = rootEnd + 1;
    for (;;) {
        pos = xml.find_first_not_of(" \t\r\n", pos);
        if (pos == close) return true;
        if (pos == std::string::npos || xml.compare(pos, kOpen.size(), kOpen) != 0) return false;
        const size_t body = pos + kOpen.size();
        if (xml[body] != '>' && xml[body] != '/' && xml[body] != ' ') return false;
        const size_t tagEnd = xml.find('>', body);
        if (tagEnd == std::string::npos || tagEnd > close) return false;
        if (xml[tagEnd - 1] == '/') {
            if (!each("<TMMsg_TaskInfo" + xml.substr(body, tagEnd + 1 - body))) return false;
            pos = tagEnd + 1;
            continue;
        }
        const size_t end = xml.find(kClose, tagEnd);
        if (end == std::string::npos || end > close) return false;
        if (!each("<TMMsg_TaskInfo" + xml.substr(body, end - body) + "</TMMsg_TaskInfo>")) return false;
        pos = end + kClose.size();
    }
}

}  // namespace rptsched

using rptsched::member;
using rptsched::nonZero;
using rptsched::splitTaskList;

namespace {

const char* const kSerialiseError = "Error. Failed to serialise get Task List Request";
const char* const kReadError = "Error. Failed to get Schedule Policy List for capture";
const char* const kInitError = "Error. Failed to initialize GetTaskListResp";
const char* const kUnserialiseError = "Error. Failed to unserialize GetTaskListResp";

// The text kept under key, made by fill the first time.
template <class Fill>
const std::string& cachedText(std::map<int64_t, std::string>& cache, int64_t key, Fill fill) {
    auto at = cache.find(key);
    if (at == cache.end()) {
        std::string text;
        fill(text);
        at = cache.emplace(key, std::move(text)).first;
    }
    return at->second;
}

}  // namespace

std::vector<int64_t> RptScheduleTasks::requestedOpTypes(const CNMessageBase& reportOption) {
    const CNMessageBase& kinds = member(member(reportOption, "scheduleOptions"), "taskOptions");
    if (nonZero(kinds, "flag1")) return {0};
    std::vector<int64_t> types;
    if (nonZero(kinds, "flag2")) types.push_back(1);
    if (nonZero(kinds, "flag3")) types.push_back(8);
    if (nonZero(kinds, "flag4")) types.push_back(2000);
    return types;
}

int RptScheduleTasks::readAnswer(genReportBase& report, const char* caller, bool schedules,
                                 const std::vector<int64_t>& opTypes, std::string& answer) {
    EvDebug log;
    // The procedure takes the job id as 32 bits: a larger id is refused by
    // the base's one check, never cut.
    int jobId = 0;
    if (!report.selectionJobId(caller, "RptGetTaskList", jobId)) return 1;
    CNMessageBase request("TMMsg::GetTaskListReq");
    CNMessageBase* filter = request.object("taskFilter");
    std::string requestXml;
    bool built = filter != nullptr && filter->setInt64("withSubTasks", 1) &&
                 filter->setInt64("schedulesNotPolicies", schedules ? 1 : 0);
    for (int64_t t : opTypes) built = built && filter->addInt64("operationTypes", t);
    if (!built || request.serialize(requestXml) != 0) {
        log.error(caller, "%s", kSerialiseError);
        return 1;
    }
    log.debugLvl(6, caller, "RptGetTaskList input: m_userId=%ld m_locId=%ld m_jobId=%d request: %zu bytes",
                 static_cast<long>(report.getUserId()), static_cast<long>(report.getLocaleId()), jobId,
                 requestXml.size());
    SprocWrapper<RptGetTaskList, RptGetTaskList_t> wrapper(caller, nullptr);
    wrapper.getCursor()->setValues(static_cast<int>(report.getUserId()), static_cast<int>(report.getLocaleId()),
                                   jobId, requestXml.c_str());
    std::string error;
    // Without a declaration: the split needs none, and a large answer is
    // not copied once more to put one in front.
    if (wrapper.getXMLFromCursor(answer, &error, false, false) != 0) {
        log.error(caller, "%s [%s]", kReadError, logValue(error).c_str());
        return GEN_REP_DB_ERROR;
    }
    log.debugLvl(6, caller, "task list: %zu bytes", answer.size());
    TMMsg::RegisterSubsystem();
    if (!CNXercesReady()) {
        log.error(caller, "%s", kInitError);
        return 1;
    }
    return 0;
}

int RptScheduleTasks::readTaskList(genReportBase& report, const char* caller, bool schedules,
                                   const std::vector<int64_t>& opTypes, std::vector<CNMessageBase>& tasks) {
    std::string answer;
    const int rc = readAnswer(report, caller, schedules, opTypes, answer);
    if (rc != 0) return rc;
    std::vector<CNMessageBase> parsed;
    const bool read = splitTaskList(answer, [&parsed](const std::string& task) {
        parsed.emplace_back("TMMsg::TaskInfo");
        return parsed.back().unserialize(task) == 0;
    });
    std::string().swap(answer);
    if (!read) {
        EvDebug().error(caller, "%s", kUnserialiseError);
        return 1;
    }
    tasks = std::move(parsed);
    return 0;
}

int RptScheduleTasks::forEachTask(genReportBase& report, const char* caller, bool schedules,
                                  const std::vector<int64_t>& opTypes,
                                  const std::function<void(const CNMessageBase&)>& each) {
    std::string answer;
    const int rc = readAnswer(report, caller, schedules, opTypes, answer);
    if (rc != 0) return rc;
    const bool read = splitTaskList(answer, [&each](const std::string& text) {
        CNMessageBase task("TMMsg::TaskInfo");
        if (task.unserialize(text) != 0) return false;
        each(task);
        return true;
    });
    if (!read) {
        EvDebug().error(caller, "%s", kUnserialiseError);
        return 1;
    }
    return 0;
}

std::string RptScheduleTasks::operationText(genReportBase& report, const CNMessageBase& info) {
    std::string op;
    const CNMessageBase& subTask = member(info, "subTask");
    if (info.has("subTask")) report.getOpType(&subTask, op);
    const CNMessageBase& backup = member(member(info, "options"), "backupOpts");
    if (rptsched::present(member(info, "options"), "backupOpts") && rptsched::present(subTask, "subTaskType") &&
        subTask.getInt("subTaskType") == 2) {
        if (subTask.getInt("operationType") == 5) op.clear();
        // The backup type follows the operation after a separator, so that
        // the two names do not run together.
        std::string level;
        report.getBkpType(&backup, level);
        if (!level.empty()) op += (op.empty() ? "" : ", ") + level;
    }
    return op;
}

void RptScheduleTasks::patternTexts(genReportBase& report, const CNMessageBase& info, std::string& pattern,
                                    std::string& zone) {
    if (!info.has("pattern")) return;
    const CNMessageBase& p = info.getObject("pattern");
    // Many sub-tasks share a pattern and a time zone: each text is asked
    // for once per report (an answer of a pattern without id is not kept).
    if (p.has("patternId")) {
        const std::string& text = cachedText(m_patternTexts, p.getInt64("patternId"),
                                             [&](std::string& t) { report.getSchedulePattern(&p, t); });
        if (!text.empty()) pattern = text;
    } else {
        report.getSchedulePattern(&p, pattern);
    }
    if (p.has("timeZone") && p.getObject("timeZone").has("TimeZoneID")) {
        const std::string& name = cachedText(m_zoneNames, p.getObject("timeZone").getInt64("TimeZoneID"),
                                             [&](std::string& t) { report.getTimeZoneName(&p, t); });
        if (!name.empty()) zone = name;
    } else {
        report.getTimeZoneName(&p, zone);
    }
}

std::string RptScheduleTasks::jobOptionsSummary(genReportBase& report, const char* caller,
                                                const CNMessageBase& info) {
    RptJobOptionsRequest req;
    req.caller = caller;
    req.html = !report.isReportText();
    req.resolveEntityNames = true;
    req.renderOptions.localeId = report.getLocaleId();
    req.renderOptions.collapsible = nonZero(report.getReportOption(), "option35");
    // The sub-task's own options: nothing is read from the job.
    std::string optionsXml;
    if (info.has("options")) {
        CNMessageBase jobOption(info.getObject("options"));
        if (jobOption.serialize(optionsXml) != 0) optionsXml.clear();
    }
    req.read = [&optionsXml](std::string& xml, std::string*) {
        xml = optionsXml;
        return 0;
    };
    std::string summary;
    // A failure is recorded on the report by the road; the row stays.
    if (!genRptJobOptionsText(report, req, summary)) summary.clear();
    EvDebug log;
    log.debugLvl(6, caller, "DumpToString : [%zu bytes]", summary.size());
    return summary;
}

void RptScheduleTasks::writeAssociationCells(genReportBase& report, const RptScheduleFilters::AssociationTexts& t,
                                             const char* colour, bool withPolicy) {
    auto cell = [&](const std::string& text) { report.insertData(text.c_str(), colour, "LEFT", 1, 1, false, false, nullptr); };
    if (report.isReportText()) {
        cell(t.client);
        cell(t.clientGroup);
    } else {
        htmlMarkup both = htmlMarkup::text(t.client);
        both.appendText("/").appendRaw("<BR>", " ").appendText(t.clientGroup);
        report.insertData(both, colour, "LEFT", 1, 1, false, nullptr);
    }
    cell(t.agent);
    cell(t.instance);
    cell(t.backupSet);
    cell(t.subclient);
    if (withPolicy) {
        cell(t.policy);
        cell(t.copy);
    }
}
