// genReportBase: the criteria section under the report header, its line
// plumbing, the flag word, the report period, and the file-analytics lines.
#include "genReportBase.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "CNMessageBase.h"
#include "DBtable.h"
#include "EvAdmTask.h"
#include "EvEvent.h"
#include "EvLocText.h"
#include "genRptXML.h"
#include "rptCriteria.h"
#include "rptCriteriaLookups.h"

// ---------------------------------------------------------------------------
// Seams: the job's task and the visibility switch
// ---------------------------------------------------------------------------

namespace rptcrit {
namespace {

// Writes a report's criteria section and derives the report period from the same options.
// insertReportingCriteria loads the task's flag word first, because many of the line writers take
// it, then calls the writers in a fixed order, closes the section and sets the period. Lines go to
// the XML writer when there is one, else to the report file, or into a caller's buffer. The task
// options come from replaceable functions guarded by one mutex; without them they are read from
// the task that JobTaskScope holds for this thread, or from one loaded on demand.
std::mutex g_seamLock;
TaskOptionSource g_taskSource;
// Empty until setHideEnabledCheck is called, and isHideEnabled then answers true.
std::function<bool(long, long)> g_hideCheck;

// The task the job manager loaded for the job running on this thread
// (JobTaskScope).
thread_local uint64_t t_scopedJobId = 0;
// Borrowed, not owned: the task must outlive the JobTaskScope that set it. Other threads see null
// here and load the task themselves.
thread_local EvAdmTask* t_scopedTask = nullptr;

// The job's stored task (the platform's task object): the one loaded for
// the job, else loaded now into own.
EvAdmTask* jobTask(long jobId, EvAdmTask& own) {
    // The job id must match as well, since a thread may ask for the options of a job other than
    // the one it runs.
    if (t_scopedTask && t_scopedJobId == static_cast<uint64_t>(jobId) && t_scopedTask->isLoaded())
        return t_scopedTask;
    // The result may point to the caller's own object, so it is valid only as long as that object
    // lives. Null means that the load failed.
    return own.load() == 0 ? &own : nullptr;
}

// own is loaded only when the thread's task does not fit. The task's calls report success as 0,
// which becomes true here.
bool defaultBitOptions(long jobId, uint64_t& bits) {
    EvAdmTask own(static_cast<uint64_t>(jobId), 0, nullptr);
    EvAdmTask* task = jobTask(jobId, own);
    return task && task->getBitOptions(3, bits) == 0;
}

// An empty option text counts as a failure, so a true result from here comes with XML to parse.
bool defaultXmlOptions(long jobId, std::string& xml) {
    EvAdmTask own(static_cast<uint64_t>(jobId), 0, nullptr);
    EvAdmTask* task = jobTask(jobId, own);
    return task && task->getXMLOptions(xml) == 0 && !xml.empty();
}

}  // namespace

// The previous values are saved before the body overwrites them, so scopes can be nested: an inner
// job hides the outer one until it ends.
JobTaskScope::JobTaskScope(uint64_t jobId, EvAdmTask& task)
    : m_previousJobId(t_scopedJobId), m_previousTask(t_scopedTask) {
    t_scopedJobId = jobId;
    t_scopedTask = &task;
}

// Scopes must end in reverse order and on the thread that opened them, or a pointer to a finished
// job's task would be put back.
JobTaskScope::~JobTaskScope() {
    t_scopedJobId = m_previousJobId;
    t_scopedTask = m_previousTask;
}

// Both functions are replaced together; one left empty falls back to the stored task.
void setTaskOptionSource(TaskOptionSource source) {
    std::lock_guard<std::mutex> lock(g_seamLock);
    g_taskSource = std::move(source);
}

bool taskBitOptions(long jobId, uint64_t& bits) {
    std::function<bool(long, uint64_t&)> fn;
    {
        // The function is copied under the lock and called after its release, so a slow load does
        // not hold up other threads and the function may itself call the setters without a
        // deadlock.
        std::lock_guard<std::mutex> lock(g_seamLock);
        fn = g_taskSource.bitOptions;
    }
    bits = 0;
    // The bits are cleared again on failure, so half-read flags do not reach the caller.
    if (!(fn ? fn(jobId, bits) : defaultBitOptions(jobId, bits))) {
        bits = 0;
        return false;
    }
    return true;
}

// Go by the result, not by the text: a supplied function may return true with empty XML, while the
// stored task's path treats that as a failure.
bool taskXmlOptions(long jobId, std::string& xml) {
    std::function<bool(long, std::string&)> fn;
    {
        std::lock_guard<std::mutex> lock(g_seamLock);
        fn = g_taskSource.xmlOptions;
    }
    xml.clear();
    return fn ? fn(jobId, xml) : defaultXmlOptions(jobId, xml);
}

void setHideEnabledCheck(std::function<bool(long, long)> check) {
    std::lock_guard<std::mutex> lock(g_seamLock);
    g_hideCheck = std::move(check);
}

bool isHideEnabled(long localeId, long userId) {
    std::function<bool(long, long)> fn;
    {
        std::lock_guard<std::mutex> lock(g_seamLock);
        fn = g_hideCheck;
    }
    return fn ? fn(localeId, userId) : true;
}

// ---------------------------------------------------------------------------
// Text helpers
// ---------------------------------------------------------------------------

void appendListItem(std::string& value, const std::string& piece, const char* separator) {
    // The separator goes in only when something precedes it: "A" and then "B" with "," give "A,B",
    // without a leading comma.
    if (!value.empty()) value += separator;
    value += piece;
}

// A field that is present with the value 0 is treated like an absent one.
bool counts(const CNMessageBase& message, const char* field) {
    return message.has(field) && message.getInt64(field) != 0;
}

bool isRelativeRange(const CNMessageBase& range) {
    // Without a start the range can only be a length. With a start it is absolute unless its kind
    // is 11 to 14; a start without a kind is absolute too.
    if (!range.has("fromTime")) return true;
    if (!range.has("kind")) return false;
    const int kind = range.getInt("kind");
    return kind >= 11 && kind <= 14;
}

// Returns -1 for a type that is not listed, such as 7791, which lies between two of the ranges
// below. The tracking mode matters only for 7767, where mode 2 gives 3 and the others 0.
int periodStyle(long type, int trackingMode) {
    switch (type) {
        case 7705:
        case 8007: return 1;
        case 7710: return 2;
        case 7767: return trackingMode == 2 ? 3 : 0;
        case 7766:  // media information: ordinary wording when its period line is asked for
        case 7724:
        case 7732:
        case 7733:
        case 7737:
        case 7741:
        case 7744:
        case 7746:
        case 7751:
        case 7752:
        case 7762:
        case 7770:
        case 7771:
        case 7792:
        case 7798:
        case 8009:
        case 8011:
        case 8013:
        case 8015:
        case 8019: return 0;
        default: break;
    }
    if ((type >= 7713 && type <= 7721) || (type >= 7775 && type <= 7779) || (type >= 7782 && type <= 7790) ||
        (type >= 7794 && type <= 7796) || (type >= 8001 && type <= 8006))
        return 0;
    return -1;
}

}  // namespace rptcrit

// ---------------------------------------------------------------------------
// Line plumbing
// ---------------------------------------------------------------------------

std::string genReportBase::critText(uint32_t messageId, std::initializer_list<std::string> args) const {
    std::string text = locText(messageId);
    // Without arguments the message is returned as it is, neither substituted nor cut; the limit
    // of 1023 bytes applies only to substituted text.
    if (args.size() == 0) return text;
    std::vector<EvEventArg> list;
    for (const std::string& a : args) list.push_back(EvEventArg{EvEventArg::Text, a, 0});
    text = EvEvent::substitute(text, list);
    rptcrit::utf8Cut(text, 1023);
    return text;
}

long genReportBase::optionsReportType(const CNMessageBase& options) {
    return options.getObject("commonOpt").getInt("reportType");
}

void genReportBase::critBullet(uint32_t labelId, const std::string& value, std::string* buffer) {
    const std::string line = locText(labelId) + value;
    // Buffer mode replaces what the buffer held, whereas insertReportFlagOption appends to it. A
    // caller that collects several bullets has to save each one before the next call.
    if (buffer) {
        *buffer = std::string(m_listMark) + line + " " + critBufferSeparator();
        return;
    }
    critWholeLine(line);
}

void genReportBase::critWholeLine(const std::string& text) {
    // The XML writer comes before the report file, so a line is never written to both; with
    // neither of them it is dropped.
    if (m_xmlWriter) {
        xmlAddCriteria(text.c_str());
        return;
    }
    if (!m_reportFile) return;
    writeItems(listLine(text) + "\n");
}

void genReportBase::critColonLine(uint32_t labelId, const std::string& value) {
    critWholeLine(locText(labelId) + ": " + value);
}

void genReportBase::insertReportFlagOption(uint32_t labelId, uint32_t valueId, std::string* buffer,
                                           const char* valueText) {
    // This test comes before the buffer is looked at, so without a report file buffer mode adds
    // nothing either.
    if (!m_reportFile) return;
    const std::string value = valueText ? std::string(valueText) : locText(valueId);
    // One blank between label and value; a label that the bullet lines share
    // already ends in one.
    std::string label = locText(labelId);
    // The empty test must come first, because back() on an empty string is undefined.
    if (label.empty() || label.back() != ' ') label += ' ';
    const std::string text = label + value;
    if (buffer) {
        *buffer += std::string(m_listMark) + text + critBufferSeparator();
        return;
    }
    writeItems(listLine(text) + m_lineBreak);
}

// ---------------------------------------------------------------------------
// Flag word and report period
// ---------------------------------------------------------------------------

void genReportBase::loadReportFlags() {
    // The result can be ignored because a failed read leaves 0: the flag word is then empty and
    // does not keep the bits of an earlier load.
    uint64_t bits = 0;
    rptcrit::taskBitOptions(m_jobId, bits);
    m_flags = bits;
}

void genReportBase::setReportPeriod(const CNMessageBase& options) {
    // Without a time range the period set before stays in force.
    if (!options.has("timeRange")) return;
    const CNMessageBase& range = options.getObject("timeRange");
    // Both values are narrowed to signed 32 bits, so 4294967295 is taken as -1.
    const long long from = static_cast<int32_t>(range.getInt64("fromTime"));
    const long long to = static_cast<int32_t>(range.getInt64("toTime"));
    if (rptcrit::isRelativeRange(range)) {
        // "The last so many days" (and the schedules' look-ahead, 7710)
        // are counted from the data's now: on a database that keeps its
        // own clock (the demo database) that clock, as its SQL reads it.
        const long long start = static_cast<long long>(getDataTime());
        // In a relative range toTime holds a length in seconds. With a clock of 1000000 and a
        // length of 86400 the period is 913540 to 1000000; for 7710, which looks ahead, it is
        // 999940 to 1086400. The start is 60 seconds earlier in both cases.
        const long long span = to;
        if (m_reportType == 7710) {
            m_fromTime = static_cast<time_t>(start - 60);
            m_toTime = static_cast<time_t>(start + span);
        } else {
            m_toTime = static_cast<time_t>(start);
            m_fromTime = static_cast<time_t>(start - span - 60);
        }
    } else {
        m_fromTime = static_cast<time_t>(from);
        m_toTime = static_cast<time_t>(to);
    }
}

// ---------------------------------------------------------------------------
// The criteria section
// ---------------------------------------------------------------------------

namespace {

bool hasListEntries(const CNMessageBase& options, const char* list) {
    return options.has(list) && !options.getList(list).empty();
}

}  // namespace

void genReportBase::insertReportingCriteria() {
    // 1. The flag word of the job's task replaces the previous word.
    loadReportFlags();
    // Must run before the writers, which fill these lists again from the options; afterwards it
    // would empty what the sections and the bits for 7731 read.
    clearSelectedLists();
    CNMessageBase& ro = m_reportOption;
    const long type = m_reportType;

    if (m_format != 5) {
        // This type has its own set and order of lines and returns early, so neither
        // setReportPeriod nor the bits at the end are reached for it.
        if (type == 7767) {
            insertCriteria();
            insertVarnokTrackingOpt(nullptr, nullptr);
            insertLibrary(0, nullptr, 0, nullptr);
            insertLibrary(1, nullptr, 0, nullptr);
            insertExportLocation(nullptr, nullptr, false);
            insertLibrary(2, nullptr, 0, nullptr);
            insertLibrary(3, nullptr, 0, nullptr);
            insertExportLocation(nullptr, nullptr, true);
            insertTrackingPolicy(nullptr, nullptr);
            insertStoragePolicyNCopy(nullptr, nullptr);
            insertLocale(static_cast<unsigned int>(m_locId), nullptr);
            // Tracking mode 3 has no period line; the other modes do.
            if (ro.getObject("mediaMovementOptions").getInt("trackingMode") != 3) insertTimePeriod(nullptr, nullptr);
            if (m_xmlWriter)
                m_xmlWriter->endReportCriteria();
            else
                endReportCriteria();
            return;
        }

        insertCriteria();
        if (type == 8010) insertFileAnalyticsCriteria();
        if (type == 8007) insertLogMonitoringCriteria(nullptr, nullptr);

        insertScratchPool(nullptr, nullptr);
        insertJobId(nullptr, nullptr);
        if (getEndUserSecurity()) {
            insertEndUserSecurity(nullptr);
            insertUserOrGroupName(nullptr);
        }
        insertGroupBy(m_flags, 0, nullptr);
        insertBkpLevel(m_flags, 0, nullptr);
        insertJobOpType(m_flags, 0, nullptr);
        insertJobStatus(nullptr, nullptr);
        insertRetentionJobs(m_flags, 0, nullptr);
        insertMediaStatus(m_flags, 0, nullptr);
        insertMediaLocation(m_flags, 0, nullptr);
        const CNMessageBase& audit = ro.getObject("auditTrailOptions");
        // The test is for presence, not for a value other than 0, so a level of 0 is passed on as
        // well.
        if (audit.has("playbackLevel"))
            insertPlaybackLevel(static_cast<long>(static_cast<uint64_t>(audit.getInt64("playbackLevel"))), 0, nullptr);
        if (audit.has("searchText")) insertSearchString(audit.getString("searchText").c_str(), 0, nullptr);
        insertSchedTaskOptions(m_flags, 0, nullptr);
        insertMediaIncludeOpt(m_flags, 0, nullptr);
        insertJobPruneDetail(m_flags, 0, nullptr);
        insertSortBy(m_flags, 0, nullptr);
        insertSizeChangeOpt(nullptr, nullptr);
        insertReportFlagOption(m_flags, nullptr, 0);
        // Format 5 does not get this far, as the outer test has already sent it to the other
        // branch.
        if (m_format != 3 && m_format != 4 && m_format != 14 && m_format != 5) insertIncludeList(m_flags, 0, nullptr);
        insertRecordDirector(m_flags, 0, nullptr);
        insertMAName(nullptr, nullptr);
        insertLibrary(0, nullptr, 0, nullptr);
        insertLibrary(1, nullptr, 0, nullptr);
        insertExportLocation(nullptr, nullptr, false);
        insertExportLocation(nullptr, nullptr, true);
        const CNMessageBase& jobSel = ro.getObject("jobSelectionOptions");
        // Subclient names take the place of the client and agent lines. The branch for format 5
        // makes the same choice, and the two must stay alike so that every format selects the same
        // data.
        if (rptcrit::counts(jobSel, "subclientLevel")) {
            insertSubclientName(nullptr, nullptr);
        } else {
            insertClientName(nullptr, nullptr);
            insertAppTypeName(nullptr, nullptr);
        }
        insertStoragePolicyNCopy(nullptr, nullptr);
        insertThroughputUnit(m_flags, 0, nullptr);
        insertSizeUnit(m_flags, 0, nullptr);
        insertReviewSet(nullptr, nullptr);
        insertWebServer(nullptr, nullptr);
        insertRptCopyLocation("", 0, nullptr);
        insertLocale(static_cast<unsigned int>(m_locId), nullptr);
        // The switch alone is not enough: with an empty description there is no line.
        if (jobSel.has("descriptionSwitch") && !jobSel.getString("description").empty())
            insertSubClientDescription(&ro, nullptr);
        insertViewPerfJobsOnly(&ro, nullptr);
        insertTimeOpt(m_flags, 0, nullptr);
        // For 7766 the period line needs at least one bit of the mask 0x100E00000: a flag word of
        // 0x400000 writes it, one of 0x1 does not.
        if (type != 7766 || (m_flags & (0x200000ULL | 0x400000ULL | 0x800000ULL | 0x100000000ULL)) != 0)
            insertTimePeriod(nullptr, nullptr);
        insertViewJobsWithFailedItemsOnlyStatus(CNMessageBase(ro));

        // The section is closed once, by the XML writer or by the report itself, and only after
        // the last line has been added.
        if (m_xmlWriter)
            m_xmlWriter->endReportCriteria();
        else
            endReportCriteria();
    } else {
        // Text without a header writes no criteria, but the selections the
        // criteria writers read still decide what the sections list: the
        // writers fill their lists here in buffer mode, writing nothing.
        std::string unused;
        // All calls share one buffer because its text is thrown away; only the lists they fill
        // matter. A null pointer here would write the lines into the report.
        insertMAName(nullptr, &unused);
        if (rptcrit::counts(ro.getObject("jobSelectionOptions"), "subclientLevel")) {
            insertSubclientName(nullptr, &unused);
        } else {
            insertClientName(nullptr, &unused);
            insertAppTypeName(nullptr, &unused);
        }
        insertReviewSet(nullptr, &unused);
        insertWebServer(nullptr, &unused);
    }

    // 6. The report period from the time range.
    setReportPeriod(ro);

    // 8. Selection bits of the configuration summary.
    if (type == 7731) {
        // These bits come from the lists the writers have just filled, so they cannot be set
        // earlier. They are added to the task's bits, and the next loadReportFlags drops them.
        // Chosen clients together with a library list add 0x4001.
        if (!m_clientIds.empty()) m_flags |= 0x1;
        if (!m_mediaAgentIds.empty()) m_flags |= 0x8;
        if (hasListEntries(ro, "libraryList")) m_flags |= 0x4000;
        if (hasListEntries(ro, "storagePolicyCopyList")) m_flags |= 0x2;
    }
}

// ---------------------------------------------------------------------------
// File-level analytics (8010)
// ---------------------------------------------------------------------------

void genReportBase::insertFileAnalyticsCriteria() {
    // The lines appear in the order of the steps below, and each step is skipped when its field is
    // absent.
    const CNMessageBase& fa = m_reportOption.getObject("fileAnalyticsSelection");

    // 1. One subclient, or the clients of the listed subclients.
    if (fa.has("singleSubclient")) {
        rptcrit_db::SubclientPath path;
        const int subclientId = fa.getInt("subclientId");
        // A path that is missing or not complete writes none of the five lines, not even the names
        // that were found.
        if (rptcrit_db::subclientPath(subclientId, path) && path.complete()) {
            // The presence of a show field is enough; its value is not read. The subclient's own
            // name has no such switch.
            if (fa.has("showClient")) critColonLine(0x3D000088, path.clientDisplayName);
            if (fa.has("showAgent")) critColonLine(0x3D000089, path.appTypeName);
            if (fa.has("showInstance")) critColonLine(0x3D00008B, path.instanceName);
            if (fa.has("showBackupset")) critColonLine(0x3D00008C, path.backupsetName);
            critColonLine(0x3D00008D, path.subclientName);
        }
    } else {
        const std::vector<std::string>& ids = fa.getStringList("subclientIds");
        std::string clients;
        std::string last;
        // Ids are read from the fifth entry on, so a list of four entries or fewer gives no line.
        for (size_t i = 4; i < ids.size(); ++i) {
            long long id = std::strtoll(ids[i].c_str(), nullptr, 10);
            // The sign is dropped: "-12" looks up subclient 12.
            if (id < 0) id = -id;
            // Larger ids would change their value in the cast to int and could name another
            // subclient.
            if (id > INT_MAX) continue;
            rptcrit_db::SubclientPath path;
            if (!rptcrit_db::subclientPath(static_cast<int>(id), path) || path.clientId <= 0) continue;
            const std::string& name = path.clientDisplayName;
            // Only repeats in a row are dropped: the names A, A, B, A give "A,B,A".
            if (name.empty() || name == last) continue;
            rptcrit::appendListItem(clients, name, ",");
            last = name;
        }
        if (!clients.empty()) critColonLine(0x3D0007E1, clients);
    }

    // 3. The job.
    if (fa.has("jobId")) critWholeLine(locText(0x3D000120) + std::to_string(fa.getInt64("jobId")));

    // 4. The client: an id (a text that starts with a digit) or a name.
    if (fa.has("client")) {
        const std::string text = fa.getString("client");
        std::string value = text;
        // The cast is needed because isdigit is undefined for negative values, which the bytes of
        // UTF-8 text can have as plain char. A text such as "12abc" counts as id 12.
        if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
            const long long id = std::strtoll(text.c_str(), nullptr, 10);
            std::string name;
            // Cleared so that an id that is not found shows the label with nothing after it and
            // not the bare number.
            value.clear();
            if (id > 0 && id <= INT_MAX &&
                rptcrit_db::entityName(rptcrit_db::NameKind::ClientDisplay, static_cast<int>(id), name))
                value = name;
        }
        critWholeLine(locText(0x3D00011A) + value);
    }

    // 5. The part of the text after the first ";".
    if (fa.has("text")) {
        const std::string text = fa.getString("text");
        if (!text.empty()) {
            const size_t semi = text.find(';');
            // "a;b;c" gives "b;c", and a text without ";" is shown whole.
            critColonLine(0x3D000375, semi == std::string::npos ? text : text.substr(semi + 1));
        }
    }

    // 6. A number of 0 or more.
    if (fa.has("number")) {
        const int n = fa.getInt("number");
        // A negative number writes no line, while 0 is shown like any other value.
        if (n >= 0) critColonLine(0x68000DAB, std::to_string(n));
    }
}
