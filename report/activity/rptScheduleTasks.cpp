// What the schedule reports share about their tasks (rptScheduleTasks.h).
#include "rptScheduleTasks.h"

#include <string_view>


#include "CNMessageFields.h"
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

// Each read with one look-up of the field's name.
const CNMessageBase& member(const CNMessageBase& m, const char* field) {
    const CNMessageBase* object = m.isValid() ? CNFieldObject(m, field) : nullptr;
    return object ? *object : kEmpty;
}

bool nonZero(const CNMessageBase& m, const char* field) {
    int64_t value = 0;
    return m.isValid() && CNFieldInt64(m, field, value) && value != 0;
}

std::string taskName(const CNMessageBase& task) {
    const CNMessageBase& t = member(task, "task");
    const std::string* name = t.isValid() ? CNFieldText(t, "taskName") : nullptr;
    return name ? *name : std::string();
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
    TaskListSplitter split(each);
    return split.add(xml.data(), xml.size()) && split.finish();
}

namespace {
const char* const kSpace = " \t\r\n";

bool nameEnds(char c) { return c == '>' || c == '/' || c == ' '; }
}  // namespace

MessageListSplitter::MessageListSplitter(const std::string& root, const std::string& item,
                                         const std::string& itemRoot, std::function<bool(const std::string&)> each)
    : m_root("<" + root),
      m_rootEnd("</" + root + ">"),
      m_itemTag("<" + item),
      m_itemClose("</" + item + ">"),
      m_itemRoot("<" + itemRoot),
      m_itemEnd("</" + itemRoot + ">"),
      m_each(std::move(each)) {}

bool MessageListSplitter::add(const char* data, size_t size) {
    if (m_state == State::Failed) return false;
    if (m_rest.empty()) {
        const size_t taken = take(data, size, false);
        m_rest.assign(data + taken, size - taken);
    } else {
        m_rest.append(data, size);
        m_rest.erase(0, take(m_rest.data(), m_rest.size(), false));
    }
    return m_state != State::Failed;
}

bool MessageListSplitter::finish() {
    if (m_state != State::Failed) take(m_rest.data(), m_rest.size(), true);
    m_rest.clear();
    return m_state == State::Done;
}

size_t MessageListSplitter::take(const char* data, size_t size, bool last) {
    const std::string_view text(data, size);
    const std::string_view rootTag = m_root, rootEnd = m_rootEnd, itemTag = m_itemTag, itemEnd = m_itemClose;
    const auto fail = [this] {
        m_state = State::Failed;
        return size_t{0};
    };
    size_t pos = 0;
    if (m_state == State::Start) {
        // The root's start tag, whole; only the declaration may stand
        // before it.
        const size_t at = text.find(rootTag);
        const size_t startEnd = at == std::string_view::npos ? at : text.find('>', at);
        if (startEnd == std::string_view::npos) return last ? fail() : 0;
        size_t lead = 0;
        if (text.compare(0, 5, "<?xml") == 0) {
            lead = text.find("?>");
            if (lead == std::string_view::npos || lead > at) return fail();
            lead += 2;
        }
        if (text.find_first_not_of(kSpace, lead) != at || !nameEnds(text[at + rootTag.size()])) return fail();
        m_state = text[startEnd - 1] == '/' ? State::Done : State::Items;
        pos = startEnd + 1;
    }
    while (m_state == State::Items) {
        pos = text.find_first_not_of(kSpace, pos);
        if (pos == std::string_view::npos) return size;
        const std::string_view at = text.substr(pos);
        if (at.compare(0, rootEnd.size(), rootEnd) == 0) {
            m_state = State::Done;
            pos += rootEnd.size();
            break;
        }
        // Not yet known: a piece may end inside a tag's name.
        const bool maybeEnd = at.size() < rootEnd.size() && rootEnd.compare(0, at.size(), at) == 0;
        const bool maybeOpen = at.size() <= itemTag.size() && itemTag.compare(0, at.size(), at) == 0;
        if (maybeEnd || maybeOpen) return last ? fail() : pos;
        if (at.compare(0, itemTag.size(), itemTag) != 0 || !nameEnds(at[itemTag.size()])) return fail();
        const size_t body = itemTag.size();
        const size_t tagEnd = at.find('>', body);
        if (tagEnd == std::string_view::npos) return last ? fail() : pos;
        size_t end = tagEnd + 1;
        if (at[tagEnd - 1] != '/') {
            end = at.find(itemEnd, tagEnd);
            if (end == std::string_view::npos) return last ? fail() : pos;
        }
        // An item never runs past the end of the list.
        if (at.substr(0, end).find(rootEnd) != std::string_view::npos) return fail();
        m_item.assign(m_itemRoot);
        m_item.append(at.data() + body, end - body);
        if (end != tagEnd + 1) {
            m_item.append(m_itemEnd);
            end += itemEnd.size();
        }
        if (!m_each(m_item)) return fail();
        pos += end;
    }
    if (m_state == State::Done) {
        if (text.find_first_not_of(kSpace, pos) != std::string_view::npos) return fail();
        return size;
    }
    return pos;
}

}  // namespace rptsched

using rptsched::member;
using rptsched::nonZero;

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

int RptScheduleTasks::readTasks(genReportBase& report, const char* caller, bool schedules,
                                const std::vector<int64_t>& opTypes,
                                const std::function<bool(const std::string&)>& item) {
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
    // The tasks are parsed as the answer is read: the parser is made ready
    // first.
    TMMsg::RegisterSubsystem();
    if (!CNXercesReady()) {
        log.error(caller, "%s", kInitError);
        return 1;
    }
    SprocWrapper<RptGetTaskList, RptGetTaskList_t> wrapper(caller, nullptr);
    wrapper.getCursor()->setValues(report.rightsUserId(caller), static_cast<int>(report.getLocaleId()),
                                   jobId, requestXml.c_str());
    // The answer is taken apart piece by piece as it is read (no
    // declaration needed): only the task being read is held.
    rptsched::TaskListSplitter split(item);
    size_t bytes = 0;
    std::string error;
    const int rc = wrapper.forEachText(
        [&](const std::string& piece) {
            bytes += piece.size();
            return split.add(piece.data(), piece.size());
        },
        &error);
    if (rc != 0) {
        log.error(caller, "%s [%s]", kReadError, logValue(error).c_str());
        return GEN_REP_DB_ERROR;
    }
    log.debugLvl(6, caller, "task list: %zu bytes", bytes);
    if (!split.finish()) {
        log.error(caller, "%s", kUnserialiseError);
        return 1;
    }
    return 0;
}

int RptScheduleTasks::forEachTask(genReportBase& report, const char* caller, bool schedules,
                                  const std::vector<int64_t>& opTypes,
                                  const std::function<void(const CNMessageBase&)>& each) {
    return readTasks(report, caller, schedules, opTypes, [&each](const std::string& text) {
        CNMessageBase task("TMMsg::TaskInfo");
        if (task.unserialize(text) != 0) return false;
        each(task);
        return true;
    });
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
    // The level by its word, as the operation column names it.
    req.backupLevelWords = true;
    req.renderOptions.localeId = report.getLocaleId();
    req.renderOptions.collapsible = nonZero(report.getReportOption(), "option35");
    // The sub-task's own options: nothing is read from the job.
    std::string optionsXml;
    if (info.has("options")) {
        CNMessageBase jobOption(info.getObject("options"));
        if (jobOption.serialize(optionsXml) != 0) optionsXml.clear();
    }
    const auto kept = m_summaries.find(optionsXml);
    if (kept != m_summaries.end()) return kept->second;
    req.read = [&optionsXml](std::string& xml, std::string*) {
        xml = optionsXml;
        return 0;
    };
    std::string summary;
    // A failure is recorded on the report by the road; the row stays.
    if (!genRptJobOptionsText(report, req, summary)) summary.clear();
    EvDebug log;
    log.debugLvl(6, caller, "DumpToString : [%zu bytes]", summary.size());
    if (m_summaries.size() >= kKeptSummaries) m_summaries.clear();
    m_summaries.emplace(std::move(optionsXml), summary);
    return summary;
}

void RptScheduleTasks::writeAssociationCells(genReportBase& report, const RptScheduleFilters::AssociationTexts& t,
                                             const char* colour, bool withPolicy) {
    // A name the association has none of (or that the user may not see)
    // reads N/A in every format.
    auto cell = [&](const std::string& text) {
        if (text.empty())
            report.insertMsgData(0x3D000171, colour, "LEFT", 1, 1);
        else
            report.insertData(text.c_str(), colour, "LEFT", 1, 1, false, false, nullptr);
    };
    if (report.isReportText()) {
        cell(t.client);
        cell(t.clientGroup);
    } else {
        if (t.clientOverGroup.empty()) {
            // A blank before the slash: "N/A /" over the group, never "N/A/"
            // read as one word.
            t.clientOverGroup = htmlMarkup::text(t.client);
            t.clientOverGroup.appendText(" /").appendRaw("<BR>", " ").appendText(t.clientGroup);
        }
        report.insertData(t.clientOverGroup, colour, "LEFT", 1, 1, false, nullptr);
    }
    cell(t.agent);
    cell(t.instance);
    cell(t.backupSet);
    cell(t.subclient);
    if (withPolicy) {
        // The policy and copy by what they name: a policy the user may not
        // see says it is hidden (a copy which copy of it), never N/A.
        static const char* const fn = "RptScheduleTasks::writeAssociationCells";
        using Kind = genReportBase::NamedKind;
        cell(report.nameCell(Kind::StoragePolicy, t.policyId, t.policy, fn));
        cell(report.nameCell(Kind::Copy, t.copyId, t.copy, fn));
    }
}
