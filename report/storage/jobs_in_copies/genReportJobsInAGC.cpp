// The jobs in storage policy copies report (report type 7796): the frame,
// the options and the members the sections share.
#include "genReportJobsInAGC.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Db/Tbl/ArchContentIndexingRules.h"
#include "EvDebug.h"
#include "EvSecurityMgr.h"
#include "YVClient.h"
#include "YVPlatformInfo.h"
#include "rptConfigRecords.h"
#include "rptCriteria.h"
#include "rptReportRegistry.h"

namespace {

// Id of the no-data message, written at each of the three places where generateReport sets the
// no-data status, so the user reads the same words whichever of them is reached.
constexpr uint32_t kNoData = 0x230001E2;
constexpr const char* kNoticeColour = "#FF3366";
// Entity type handed to canUserSeeNode together with a policy id; canSeePolicy depends on it,
// while canSeeClient passes the client id as the first argument and leaves the type 0.
constexpr uint64_t kPolicyEntity = 2231;

// Multi-file text: the section files of 7796.
enum SectionFile { kSummaryFile = 0, kPolicyFile = 1, kERFile = 2, kCopyFile = 3, kSiloFile = 4 };

// A namespace-scope object, so its constructor runs during static initialisation and hands over
// the class name with a factory. The factory ignores the report type and returns an object made
// with new.
const RptReportRegistration kRegistration("genReportJobsInAGC",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportJobsInAGC(jobId); });

// Appends the entry unless an equal one is there, keeping the order of first appearance. The
// search is linear and needs operator==, which is why cJobs defines one on both ids.
template <class T>
void addOnce(std::vector<T>& list, const T& entry) {
    if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

}  // namespace

// The report type is fixed here, and the job id is narrowed to unsigned long for the base class.
// The void cast uses the registration object, which nothing else in the code names.
genReportJobsInAGC::genReportJobsInAGC(unsigned long long jobId)
    : genReportBase(7796, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
}

genReportJobsInAGC::~genReportJobsInAGC() = default;

// Marks the run as failed on each call but logs a given lookup once. The key is the text of what,
// so the same check failing for fifty policies gives one log line, with the code of the first
// failure.
void genReportJobsInAGC::noteLookupError(const char* fn, const char* what, int code) {
    m_dbError = true;
    if (m_loggedLookups[what]) return;
    m_loggedLookups[what] = true;
    EvDebug().error(fn, "%s failed on the database [%d].", what, code);
}

// ---- the run ------------------------------------------------------------------

int32_t genReportJobsInAGC::generateReport() {
    static const char* const fn = "genReportJobsInAGC::generateReport";
    int selectionId = 0;
    // Without a selection job id there is nothing to query, so the run stops before the report
    // header is written and before finish could add notes.
    if (!selectionJobId(fn, "rptGetDataOnCopySummary", selectionId)) return GEN_REP_FAILURE;
    // Cleared ahead of the first lookup, because any step below may set it and the final status is
    // taken from it.
    m_dbError = false;
    m_texts.clear();
    // Has to be filled before any section runs: verificationTime returns a reference to this text
    // when there is no time to show.
    m_na = locText(0x3D000171);
    {
        YVHiveCellInfo info;
        info.setFocus(YVPI_Focus::getFocus());
        m_domainId = info.id();
    }
    insertRptHeader();
    setGroupByFlag();

    std::vector<cJobs> single;
    m_policyIds.clear();
    m_hiddenLeftOut.clear();
    int status = readSelection(m_policyIds, single);
    // A selection that is empty or cannot be read ends the run here. The no-data message is
    // written for the empty case alone; a database error keeps its own status.
    if (status != GEN_REP_SUCCESS) {
        if (status == GEN_REP_NO_DATA) {
            htmlInsertMessage(locText(kNoData).c_str(), kNoticeColour);
            setRetStatus(GEN_REP_NO_DATA);
        }
        return finish(status);
    }
    // Hidden policies must go before genSummary and buildLists, since both work from m_policyIds.
    // A failed lookup is noted and the report goes on with the policies that remain.
    if (!rptcrit::counts(getReportOption(), "option36") && excludeHiddenSP(m_policyIds) != 0) m_dbError = true;

    // In multi-file text the section's file has to be open before the section writes. A file that
    // cannot be started ends the run at once, without finish.
    if (isMultiFileReport() && !startNewReportFile(kSummaryFile)) return GEN_REP_FAILURE;
    const int summary = genSummary(m_policyIds);
    if (summary == GEN_REP_DB_ERROR) m_dbError = true;

    // The job lists are skipped altogether with this option. A database error is tested first, so
    // a summary that is empty because of a failure returns the error and not the no-data status.
    if (rptcrit::counts(getReportOption().getObject("commonOpt"), "summaryOnly")) {
        if (m_dbError) return finish(GEN_REP_DB_ERROR);
        // Summary tables that each say nothing was found: the page holds
        // no data, as a whole report without a row does.
        if (!m_summaryShown) {
            htmlInsertMessage(locText(kNoData).c_str(), kNoticeColour);
            setRetStatus(GEN_REP_NO_DATA);
            return finish(GEN_REP_NO_DATA);
        }
        return finish(GEN_REP_SUCCESS);
    }

    JobLists lists;
    if (buildLists(m_policyIds, single, lists) != GEN_REP_SUCCESS) m_dbError = true;

    bool anyRows = false;
    // Ties a job list to its section file and to the member function that writes it, so the loop
    // below treats the four sections alike.
    struct Writer {
        std::vector<cJobs>* list;
        int file;
        int (genReportJobsInAGC::*write)(std::vector<cJobs>&);
    };
    // The order here is the order of the sections in the report, and it matches the rising file
    // numbers 1 to 4.
    const Writer writers[] = {{&lists.policy, kPolicyFile, &genReportJobsInAGC::genJobsInPolicy},
                              {&lists.er, kERFile, &genReportJobsInAGC::genERJobsInOneCopy},
                              {&lists.copy, kCopyFile, &genReportJobsInAGC::genJobsInOneCopy},
                              {&lists.silo, kSiloFile, &genReportJobsInAGC::genSiloJobsInOneCopy}};
    for (const Writer& w : writers) {
        // Skipping an empty list before startNewReportFile means that no file is started for a
        // section without entries.
        if (w.list->empty()) continue;
        if (isMultiFileReport() && !startNewReportFile(w.file)) return GEN_REP_FAILURE;
        const int rc = (this->*w.write)(*w.list);
        if (rc == GEN_REP_SUCCESS) anyRows = true;
        // A failed section does not stop the loop: the later lists are still written, and the
        // failure shows in the final status. GEN_REP_FAILURE from a section is also reported as a
        // database error.
        if (rc == GEN_REP_DB_ERROR || rc == GEN_REP_FAILURE) m_dbError = true;
    }
    closeOpenTables();
    // The report holds data when a job list or the summary showed a row the
    // user may see; only a page without any says that it holds none (a
    // no-data line under the summary's rows would contradict them).
    if (!anyRows && !m_summaryShown) {
        htmlInsertMessage(locText(kNoData).c_str(), kNoticeColour);
        setRetStatus(GEN_REP_NO_DATA);
        status = GEN_REP_NO_DATA;
    } else {
        status = GEN_REP_SUCCESS;
    }
    // Comes last so that a failure outranks both outcomes above. If every list is empty after a
    // failed lookup and the summary showed nothing, the page carries the no-data message but the
    // returned status is GEN_REP_DB_ERROR.
    if (m_dbError) status = GEN_REP_DB_ERROR;
    return finish(status);
}

// Tests the status stored by setRetStatus, not its argument, because the two can differ: a run may
// hold the no-data status and still return a database error, and its HTML page must be ended all
// the same.
int genReportJobsInAGC::finish(int status) {
    // A report without data has no notes; its page is still ended.
    if (getRetStatus() == GEN_REP_NO_DATA && !isReportText()) htmlEndPage();
    insertNotes(0, nullptr);
    // A write error replaces success alone, so a no-data or database status reaches the caller
    // unchanged.
    if (status == GEN_REP_SUCCESS && hasWriteError()) status = GEN_REP_FILE_ERROR;
    return status;
}

// Splits the selection into whole policies and single copies. An entry with policy 12 and no copy
// id goes to policies as 12; one with policy 12 and copy 30 goes to single as (12, 30). Duplicates
// are dropped, and both outputs are emptied first, so an early return leaves no old entries
// behind.
int genReportJobsInAGC::readSelection(std::vector<unsigned long>& policies, std::vector<cJobs>& single) {
    static const char* const fn = "genReportJobsInAGC::readSelection";
    policies.clear();
    single.clear();
    const CNMessageBase& ro = getReportOption();
    const std::vector<CNMessageBase>* entries = nullptr;
    if (ro.has("storagePolicyCopyList")) entries = &ro.getList("storagePolicyCopyList");
    if (!entries || entries->empty()) {
        EvDebug().debugLvl(6, fn, "The selection names no storage policy.");
        return GEN_REP_NO_DATA;
    }
    // The option is read from the first entry; when it is set, the other entries are not looked at
    // and single stays empty.
    if (rptcrit::counts(entries->front(), "allStoragePolicies")) {
        std::vector<int> ids;
        const int rc = rptcfg::getAGList(ids);
        // DB_NO_DATA is not a failure here: it falls through to the empty test below and becomes
        // GEN_REP_NO_DATA.
        if (rc != 0 && rc != DB_NO_DATA) {
            EvDebug().error(fn, "Error reading the storage policies [%d].", rc);
            return GEN_REP_DB_ERROR;
        }
        if (ids.empty()) return GEN_REP_NO_DATA;
        for (int id : ids) policies.push_back(static_cast<unsigned long>(id));
        return GEN_REP_SUCCESS;
    }
    for (const CNMessageBase& e : *entries) {
        // An absent field reads as 0, which the range test rejects for a policy and which stands
        // for the whole policy in the case of a copy.
        const long long policy = e.has("storagePolicyId") ? e.getInt64("storagePolicyId") : 0;
        const long long copy = e.has("copyId") ? e.getInt64("copyId") : 0;
        // Both ids are narrowed to int32_t further on, so values outside that range are skipped
        // here instead of being cut to some other id.
        if (policy <= 0 || policy > INT32_MAX || copy < 0 || copy > INT32_MAX) continue;
        if (copy == 0)
            addOnce(policies, static_cast<unsigned long>(policy));
        else
            addOnce(single, cJobs(static_cast<int32_t>(policy), static_cast<int32_t>(copy)));
    }
    return policies.empty() && single.empty() ? GEN_REP_NO_DATA : GEN_REP_SUCCESS;
}

// Removes the hidden policies from the list and returns 0 or the database code. Ids delivered
// before an error are still removed, because the code is looked at after the loop.
int genReportJobsInAGC::excludeHiddenSP(std::vector<unsigned long>& policies) {
    std::vector<int> hidden;
    const int rc = rptcfg::getHiddenPolicyIds(hidden);
    for (int id : hidden) {
        auto it = std::find(policies.begin(), policies.end(), static_cast<unsigned long>(id));
        if (it != policies.end()) policies.erase(it);
        // Recorded whether or not the id was in the list, so m_hiddenLeftOut holds the hidden
        // policies that were read and not just those the job had selected.
        m_hiddenLeftOut.push_back(static_cast<unsigned long>(id));
    }
    if (rc != 0 && rc != DB_NO_DATA) {
        EvDebug().error("genReportsUtils::excludeHiddenSP", "Error fetching Hidden Storage Policies: [%d]", rc);
        return rc;
    }
    return 0;
}

// Answers from the map when the policy was asked about before, which matters because buildLists
// may meet the same policy as a whole entry and again for each single copy. An unanswered check is
// stored as false, so it is not repeated.
bool genReportJobsInAGC::canSeePolicy(unsigned long policyId) {
    auto it = m_policyVisible.find(policyId);
    if (it != m_policyVisible.end()) return it->second;
    bool answered = true;
    const bool can = canUserSeeNode(0, 0, 0, 0, 0, kPolicyEntity, policyId, &answered);
    if (!answered) noteLookupError("genReportJobsInAGC::canSeePolicy", "The storage policy visibility check", -1);
    m_policyVisible[policyId] = can && answered;
    if (!can)
        EvDebug().debugLvl(6, "genReportJobsInAGC::generateReport",
                           "user [%ld] doesn't have visibility on storage policy [%ld].", getUserId(),
                           static_cast<long>(policyId));
    return can && answered;
}

// Works as canSeePolicy does, with a map of its own keyed by client id.
bool genReportJobsInAGC::canSeeClient(unsigned long long clientId) {
    auto it = m_clientVisible.find(clientId);
    if (it != m_clientVisible.end()) return it->second;
    bool answered = true;
    const bool can = canUserSeeNode(clientId, 0, 0, 0, 0, 0, 0, &answered);
    if (!answered) noteLookupError("genReportJobsInAGC::canSeeClient", "The client visibility check", -1);
    m_clientVisible[clientId] = can && answered;
    if (!can)
        EvDebug().debugLvl(6, "genReportJobsInAGC::canSeeClient", "user [%ld] doesn't have visibility on Client id [%lld].",
                           getUserId(), static_cast<long long>(clientId));
    return can && answered;
}

// User 0 is answered without a lookup. For others the member starts at -1 and then holds 0 or 1,
// so the rights check is made once.
bool genReportJobsInAGC::seesEveryEntity() {
    if (getUserId() == 0) return true;
    if (m_seesEveryEntity < 0) {
        EvVisibilityCheck visibility(getLocaleId());
        m_seesEveryEntity = visibility.canSeeAll(getUserId(), 0) ? 1 : 0;
        if (visibility.lastError() != 0)
            noteLookupError("genReportJobsInAGC::seesEveryEntity", "The rights check", visibility.lastError());
    }
    return m_seesEveryEntity == 1;
}

// Puts each visible copy into one of the lists er, silo or copy, and with the per-policy option
// adds the policy itself as (policy, 0). If policy 7 has ordinary copies 11 and 12 and the
// selection also names (7, 11), the policy list gets (7, 0) once and the copy list gets (7, 11)
// and (7, 12). A failed test drops the entry concerned and the work goes on.
int genReportJobsInAGC::buildLists(const std::vector<unsigned long>& policies, const std::vector<cJobs>& single,
                                   JobLists& lists) {
    static const char* const fn = "genReportJobsInAGC::buildLists";
    bool failed = false;
    const bool perPolicy = getJobsInSPSummaryOpt() == 1;
    // Where a copy goes: false when a test could not be answered (logged).
    auto place = [&](int policy, int copy, bool er) {
        // Copies of an extended-retention policy go to their list without the silo test, so such a
        // copy cannot appear in the silo list.
        if (er) {
            addOnce(lists.er, cJobs(policy, copy));
            return;
        }
        bool silo = false;
        const int rc = rptcfg::isSiloCopy(copy, silo);
        if (rc != 0 && rc != DB_NO_DATA) {
            EvDebug().error(fn, "Error getOneRow for copyId [%d]: [%d]; the copy is left out.", copy, rc);
            failed = true;
            return;
        }
        addOnce(silo ? lists.silo : lists.copy, cJobs(policy, copy));
    };
    // Returns whether the question was answered; the answer itself is in er. Callers must skip the
    // policy on false, since er then says nothing about it.
    auto isER = [&](int policy, bool& er) {
        er = false;
        const int rc = rptcfg::isERPolicy(policy, er);
        if (rc != 0 && rc != DB_NO_DATA) {
            EvDebug().error(fn, "Error getOneRow for policy [%d] in ArchGroup: [%d]; the policy is left out.", policy,
                            rc);
            failed = true;
            return false;
        }
        return true;
    };
    for (unsigned long id : policies) {
        const int policy = static_cast<int>(id);
        // The visibility test comes first, so no further queries are made for a policy the user
        // may not see.
        if (!canSeePolicy(id)) continue;
        bool er = false;
        if (!isER(policy, er)) continue;
        std::vector<rptcfg::PolicyCopy> copies;
        const int rc = rptcfg::getAGCListByAG(policy, copies);
        if (rc != 0 && rc != DB_NO_DATA) {
            EvDebug().error(fn, "Error fetching AGC list for arch group [%d]. Error [%d]", policy, rc);
            failed = true;
            continue;
        }
        // Added after the copies were read, so a policy whose copy list failed appears in no list
        // through this loop. Extended-retention policies get no whole-policy entry.
        if (!er && perPolicy) addOnce(lists.policy, cJobs(policy, 0));
        for (const rptcfg::PolicyCopy& c : copies) place(policy, c.id, er);
    }
    // Single copies pass the same tests as whole policies, but their copy id comes straight from
    // the selection and getAGCListByAG is not asked.
    for (const cJobs& entry : single) {
        if (!canSeePolicy(static_cast<unsigned long>(entry.policyId))) continue;
        bool er = false;
        if (!isER(entry.policyId, er)) continue;
        if (!er && perPolicy) addOnce(lists.policy, cJobs(entry.policyId, 0));
        place(entry.policyId, entry.copyId, er);
    }
    return failed ? GEN_REP_DB_ERROR : GEN_REP_SUCCESS;
}

// ---- options --------------------------------------------------------------------

int genReportJobsInAGC::getOrderByCode() {
    const uint64_t f = getReportFlags();
    // The first bit wins when both are set: flags 0xA0 give 1, not 2.
    if (f & 0x20) return 1;
    if (f & 0x80) return 2;
    return 0;
}

// Turns option2 into a level code: 0 gives -1, 1 and 2 stay as they are, 3 gives 4, 4 gives 64,
// and other values give 0. Without a copyJobsOptions object the result is -1, the same as for
// option 0.
int genReportJobsInAGC::getBkpLevelOpt() {
    CNMessageBase* options = reportOptionForUpdate().object("copyJobsOptions");
    if (!options) return -1;
    if (!options->has("option2")) options->setInt64("option2", 0);
    switch (options->getInt("option2")) {
        case 0: return -1;
        case 1: return 1;
        case 2: return 2;
        case 3: return 4;
        case 4: return 64;
        default: return 0;
    }
}

// The two bits count when exactly one is set: the first alone gives 0, the second alone gives 1.
// Both or neither give 2.
int genReportJobsInAGC::getAgedOpt() {
    const uint64_t f = getReportFlags();
    const bool a = (f & 0x100000000000ULL) != 0, b = (f & 0x8000000000ULL) != 0;
    if (a == b) return 2;
    return a ? 0 : 1;
}

// Packs four separate report flags into one small bit mask. Flags 0x100000 and 0x400000 together
// give 1 + 4 = 5; with none of the four set the code is 0.
int genReportJobsInAGC::getCopyFilterOpt() {
    const uint64_t f = getReportFlags();
    int code = 0;
    if (f & 0x100000) code += 1;
    if (f & 0x400000) code += 4;
    if (f & 0x800000) code += 8;
    if (f & 0x4000000) code += 0x10;
    return code;
}

int genReportJobsInAGC::getJobsInSPSummaryOpt() { return (getReportFlags() & 0x2000000) ? 1 : 0; }

// The option's numbering differs from that of the unit codes, hence the table: 4 becomes 5
// (bytes), 3 becomes 1 (KB), 1 becomes 2 (MB) and 2 becomes 3 (GB). An absent or other value gives
// 0, for which sizeSuffix returns no suffix.
int genReportJobsInAGC::getSizeUnit() {
    const CNMessageBase& o = getReportOption().getObject("copyJobsOptions");
    if (!o.has("sizeUnit")) return 0;
    switch (o.getInt("sizeUnit")) {
        case 4: return 5;
        case 3: return 1;
        case 1: return 2;
        case 2: return 3;
        default: return 0;
    }
}

// Takes the codes getSizeUnit returns, not the raw option value: option value 1 means MB, but unit
// code 1 is KB.
const char* genReportJobsInAGC::sizeSuffix(int unit) {
    switch (unit) {
        case 1: return " (KB)";
        case 2: return " (MB)";
        case 3: return " (GB)";
        case 5: return " (Bytes)";
        default: return "";
    }
}

// The result has at least one element; a single 0 stands for all clients and is also returned when
// no usable id is left. Ids outside the positive 32-bit range are skipped, because getClientIds
// narrows them to int.
std::vector<unsigned long> genReportJobsInAGC::selectedClientIds() {
    std::vector<unsigned long> ids;
    const CNMessageBase& ro = getReportOption();
    if (!ro.has("entitySelection")) return {0};
    const CNMessageBase& es = ro.getObject("entitySelection");
    if (rptcrit::counts(es, "allClients") || !es.has("clientList")) return {0};
    for (const CNMessageBase& e : es.getList("clientList")) {
        const long long id = e.getInt64("clientId");
        if (id > 0 && id <= INT32_MAX) ids.push_back(static_cast<unsigned long>(id));
    }
    if (ids.empty()) ids.push_back(0);
    return ids;
}

// Translates the leading 0 of selectedClientIds into an empty list; other lists are copied with
// each id narrowed to int.
void genReportJobsInAGC::getClientIds(std::vector<int>& out, std::vector<unsigned long> selected) {
    out.clear();
    if (selected.empty() || selected.front() == 0) return;
    for (unsigned long id : selected) out.push_back(static_cast<int>(id));
}

// ---- texts and colours -------------------------------------------------------------

std::string genReportJobsInAGC::dataStatusText(long long state) {
    uint32_t id = 0;
    if (state == 0)
        id = 0x3D000500;
    else if ((state >= 1 && state <= 3) || state == 101 || state == 1000)
        id = 0x3D00026F;
    else if (state == 100)
        id = 0x3D00026D;
    else if (state == 102 || state == 103)
        id = 0x3D00026E;
    return id ? catalogueText(id) : std::string();
}

// The caller's buffer needs at least seven bytes: six of text and the terminator.
void genReportJobsInAGC::fillDataStatus(long long state, char* out) {
    // At most six characters (the short codes the notes explain).
    const std::string text = dataStatusText(state);
    // The cut may not fall inside a UTF-8 character, so it moves back while the first byte left
    // out is a continuation byte. Five ASCII letters followed by a two-byte character make seven
    // bytes: n starts at 6, byte 6 is a continuation, and n becomes 5, dropping the whole
    // character.
    size_t n = std::min<size_t>(text.size(), 6);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The order of the tests decides the colour. Bit 1 of jobFlags overrides every state; within state
// 100, bit 2 comes before marked, and marked before verification 5. So state 100 with bit 2 and
// marked both set gives #009966. Negative states match no branch and stay white.
void genReportJobsInAGC::getHtmlColorByStatus(int state, int verification, int jobFlags, int marked, char* out) {
    const char* c = "#FFFFFF";
    if (jobFlags & 1)
        c = "#CC9999";
    else if (state == 1000)
        c = "#FF99CC";
    else if (state > 1000 || (state >= 104 && state <= 999))
        c = "#FFFFFF";
    else if (state == 102 || state == 103)
        c = "#FFCC99";
    else if (state == 101)
        c = "#FF99CC";
    else if (state == 100)
        c = (jobFlags & 2) ? "#009966" : marked ? "#CC99FF" : verification == 5 ? "#99FFFF" : "#CCFFCC";
    else if (state == 0)
        c = "#FFFFCC";
    else if (state >= 1 && state <= 3)
        c = "#FF99CC";
    // Eight bytes are the seven characters of a colour and its terminator, so out must have room
    // for eight and each colour above must keep the #RRGGBB form.
    std::memcpy(out, c, 8);
}

namespace {
// The words of a verification state.
uint32_t verificationTextId(int verificationState) {
    switch (verificationState) {
        case 0: return 0x3D0001FC;
        case 1: return 0x3D0004AF;
        case 3: return 0x3D0001FB;
        case 4: return 0x3D000221;
        case 5: return 0x3D00021F;
        case 6: return 0x3D000220;
        default: return 0x3D000173;
    }
}
// The states shown with the verification's time.
bool verificationTimed(int verificationState) { return verificationState >= 4 && verificationState <= 6; }
}  // namespace

// A time below 1 counts as absent. Otherwise the shared member string is overwritten, so a caller
// that needs two times must copy the first before asking for the second.
const std::string& genReportJobsInAGC::verificationTime(int time) {
    if (time < 1) return m_na;
    assignTimeStrBig(m_verificationTime, time);
    return m_verificationTime;
}

// The words and the time go through appendText, while the list mark is appended raw. A timed state
// whose time is missing still gets the colon, followed by the not-available text.
void genReportJobsInAGC::getDataVerificationInfo(htmlMarkup& out, int verificationState, int time) {
    if (getReportFlags() & 0x1000000) out.appendRaw(m_listMark, isReportText() ? m_listMark : "");
    out.appendText(catalogueText(verificationTextId(verificationState)));
    if (verificationTimed(verificationState)) {
        out.appendText(": ");
        out.appendText(verificationTime(time));
    }
}

// The plain form of the mark-up above, written straight into the text.
void genReportJobsInAGC::getDataVerificationInfo(std::string& out, int verificationState, int time) {
    if ((getReportFlags() & 0x1000000) && isReportText()) out += m_listMark;
    out += catalogueText(verificationTextId(verificationState));
    if (verificationTimed(verificationState)) {
        out += ": ";
        out += verificationTime(time);
    }
}

// Fills out with a caption and one of three texts. Flag 0x80 is tested before 0x100, so a copy
// with both shows the text of 0x80. On false out is untouched; a missing copy is not logged, other
// errors are.
bool genReportJobsInAGC::addDataVerificationInfo(unsigned long copyId, char* out) {
    rptcfg::PolicyCopy copy;
    const int rc = rptcfg::getCopy(static_cast<int>(copyId), copy);
    if (rc != 0) {
        if (rc != DB_NO_DATA)
            EvDebug().error("genReportJobsInAGC::addDataVerificationInfo",
                            "Error getOneRow for copy [%ld] in ArchGroupCopy. Error[%d]", static_cast<long>(copyId), rc);
        return false;
    }
    const uint32_t which = (copy.flags & 0x80) ? 0x3D000201 : (copy.flags & 0x100) ? 0x3D000200 : 0x3D000172;
    std::snprintf(out, 1024, "%s: %s", locText(0x3D0001D5).c_str(), locText(which).c_str());
    return true;
}

// The result tells whether the question was answered, and enabled tells the answer. A policy
// without a rules row returns true with enabled false. Since out is written just when enabled is
// true, the caller must test enabled before reading it.
bool genReportJobsInAGC::addContentIndexInfo(unsigned long policyId, bool& enabled, char* out) {
    enabled = false;
    ArchContentIndexingRules rec(nullptr);
    rec.setWhere("archGroupId = ?");
    rec.setWhereValues({DBBindValue::ofInt(static_cast<int>(policyId))});
    ArchContentIndexingRules_t* row = rec.getDataPtr();
    const int rc = yvdbrow::readOneRow(rec, row, [] {});
    if (rc == DB_NO_DATA) return true;
    if (rc != 0) {
        EvDebug().error("genReportJobsInAGC::addContentIndexInfo",
                        "Error getOneRow for policy [%ld] in ArchContentIndexingRules. Error[%s]",
                        static_cast<long>(policyId), rec.getErrorStr(rc));
        return false;
    }
    enabled = row->enabled > 0;
    if (enabled) {
        // A retention below one day takes a text without a number; otherwise the day count is put
        // into the text, so 30 days passes "30" as its argument.
        const std::string text = row->retentionDays < 1
                                     ? locText(0x3D00063F)
                                     : locTextArgs(0x3D00063E, {std::to_string(row->retentionDays)});
        std::snprintf(out, 1024, "%s", text.c_str());
    }
    return true;
}
