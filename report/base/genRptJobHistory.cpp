// genReportBase: the report job's selection for the SQLite bodies of the
// history procedures, and the job-history reads that several reports share
// (snapshot destinations, jobs and throughput of an entity).
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "DBtable.h"
#include "Db/Proc/RptGetJobCompletionRate.h"
#include "Db/Tbl/KRJobVolumeHistory.h"
#include "EvDebug.h"
#include "genReportBase.h"
#include "rptConfigRecords.h"
#include "rptHiddenCopy.h"
#include "rptCriteria.h"
#include "rptCriteriaLookups.h"
#include "rptValueText.h"

namespace {

constexpr uint32_t kJobsAndGb = 0x3D00083D;
constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kHiddenName = 0x3D00F880;

// Selection id kinds of RptJobSelectionIds.
enum SelectionKind {
    kClient = 1,
    kClientGroup = 2,
    kAppType = 3,
    kStoragePolicy = 4,
    kStoragePolicyCopy = 5,
    kLibrary = 6,
    kMediaAgent = 7,
    kTrackingPolicy = 10
};

// The job states of the job filter, by the bit the bodies test.
const struct {
    const char* field;
    int bit;
} kStates[] = {{"state2", 2}, {"state3", 3}, {"state4", 4}, {"state5", 5},  {"state6", 6},
               {"state7", 7}, {"state8", 8}, {"state9", 9}, {"state10", 10}};

bool firstMarksAll(const std::vector<CNMessageBase>& list) {
    return !list.empty() && rptcrit::counts(list.front().getObject("flags"), "allMark");
}

}  // namespace

genReportBase::JobSelection genReportBase::jobSelectionFromOptions() {
    JobSelection sel;
    const CNMessageBase& ro = m_reportOption;
    sel.userId = static_cast<long long>(m_userId);

    // Period: as the criteria section computes it; no time range, no bound.
    m_fromTime = 0;
    m_toTime = 0;
    setReportPeriod(ro);
    sel.fromTime = static_cast<long long>(m_fromTime);
    sel.toTime = static_cast<long long>(m_toTime);
    if (!ro.has("timeRange")) {
        sel.fromTime = 0;
        sel.toTime = 0x7FFFFFFF;
    }

    // The group-by code the report will show and group by (the family's
    // default when the options hold none), so that the rows come in the
    // order of their groups; then the flag word of the task with the
    // group-by bits, as the report reads it.
    applyDefaultGroupBy();
    loadReportFlags();
    setGroupByFlag();
    sel.flags = m_flags;

    const CNMessageBase& jobSel = ro.getObject("jobSelectionOptions");
    if (jobSel.has("groupBy")) sel.groupBy = static_cast<int>(jobSel.getInt64("groupBy"));
    const CNMessageBase& states = jobSel.getObject("jobFilter").getObject("jobStates");
    if (!rptcrit::counts(states, "allStates")) {
        for (const auto& s : kStates)
            if (rptcrit::counts(states, s.field)) sel.jobStatusBits |= 1LL << s.bit;
    }
    const CNMessageBase& single = jobSel.getObject("singleJob");
    if (single.has("value") && single.getInt64("value") > 0) sel.singleJob = single.getInt64("value");

    // Clients and client groups: none listed when all clients are selected.
    if (ro.has("entitySelection")) {
        const CNMessageBase& es = ro.getObject("entitySelection");
        if (!rptcrit::counts(es, "allClients")) {
            for (const CNMessageBase& e : es.getList("clientList")) {
                const long long id = e.getInt64("clientId");
                if (id > 0) sel.clientIds.push_back(id);
            }
            for (const CNMessageBase& e : es.getList("clientGroupList")) {
                const long long id = e.has("clientGroupId") ? e.getInt64("clientGroupId") : 0;
                if (id > 0) sel.clientGroupIds.push_back(id);
            }
        }
    }
    // End-user security: only the clients the schedule owner may see, as
    // client ids (a group may hold clients the owner may not see); none
    // visible selects nothing.  A question the database cannot answer
    // denies and fails the selection.
    if (getEndUserSecurity()) {
        bool ok = false;
        const std::set<int> visible = getAllClientIds4User(static_cast<int>(getScheduleOwnerId()), &ok);
        if (!ok) {
            sel.complete = false;
            sel.clientIds = {0};
            sel.clientGroupIds.clear();
        } else if (visible != std::set<int>{0}) {
            std::set<long long> picked;
            if (sel.clientIds.empty() && sel.clientGroupIds.empty()) {
                picked.insert(visible.begin(), visible.end());
            } else {
                for (long long id : sel.clientIds)
                    if (visible.count(static_cast<int>(id))) picked.insert(id);
                if (!sel.clientGroupIds.empty()) {
                    std::vector<int> members;
                    if (rptcfg::getClientsInClientGroups(sel.clientGroupIds, members) != 0) sel.complete = false;
                    for (int m : members)
                        if (visible.count(m)) picked.insert(m);
                }
            }
            sel.clientIds.assign(picked.begin(), picked.end());
            if (sel.clientIds.empty() || !sel.complete) sel.clientIds = {0};
            sel.clientGroupIds.clear();
        }
    }
    // Agent types: 33 stands for its family, as in the criteria.
    if (ro.has("idaList") && !firstMarksAll(ro.getList("idaList"))) {
        for (const CNMessageBase& e : ro.getList("idaList")) {
            const long long id = e.has("applicationId") ? e.getInt64("applicationId") : 0;
            if (id <= 0) continue;
            if (id == 33)
                sel.appTypeIds.insert(sel.appTypeIds.end(), {1, 11, 33, 34, 42, 43});
            else
                sel.appTypeIds.push_back(id);
        }
    }
    // Storage policies and their copies: none listed when the first entry
    // marks every policy.  An entry naming a copy lists its policy too.
    if (ro.has("storagePolicyCopyList")) {
        const std::vector<CNMessageBase>& list = ro.getList("storagePolicyCopyList");
        if (!list.empty() && !rptcrit::counts(list.front(), "allStoragePolicies")) {
            for (const CNMessageBase& e : list) {
                const long long policy = e.has("storagePolicyId") ? e.getInt64("storagePolicyId") : 0;
                const long long copy = e.has("copyId") ? e.getInt64("copyId") : 0;
                if (policy > 0) sel.storagePolicyIds.push_back(policy);
                if (copy > 0) sel.storagePolicyCopyIds.push_back(copy);
            }
        }
    }
    // Libraries (the media reports), as the criteria line lists them.
    const std::vector<CNMessageBase>& libraries = ro.getList("libraryList");
    if (!libraries.empty() && !firstMarksAll(libraries)) {
        for (const CNMessageBase& e : libraries) {
            const long long id = e.getInt64("libraryId");
            if (id > 0) sel.libraryIds.push_back(id);
        }
    }
    // Media agents (the configuration summary), as the criteria line lists them.
    const std::vector<CNMessageBase>& agents = ro.getList("mediaAgentList");
    if (!agents.empty() && !firstMarksAll(agents)) {
        for (const CNMessageBase& e : agents) {
            const long long id = e.has("mediaAgentId") ? e.getInt64("mediaAgentId") : 0;
            if (id > 0) sel.mediaAgentIds.push_back(id);
        }
    }
    return sel;
}

int genReportBase::storeJobSelection() {
    static const char* fn = "storeJobSelection";
    if (!readsJobSelection()) return 0;
    DBtran tran(false);
    if (!tran.isSqlite()) return 0;
    const JobSelection sel = jobSelectionFromOptions();
    const std::string job = std::to_string(static_cast<long long>(m_jobId));
    if (!sel.complete) {
        EvDebug().error(fn, "Could not store the job selection of report job [%s]. Error [%s]", job.c_str(),
                        "the clients the schedule owner may see could not be read");
        return DB_ERR_EXECUTE;
    }

    // Numbers only: every value goes through a numeric format.
    std::string sql = "DELETE FROM RptJobSelectionIds WHERE reportJobId = " + job + ";\n" +
                      "DELETE FROM RptJobSelection WHERE reportJobId = " + job + ";\n" +
                      "INSERT INTO RptJobSelection (reportJobId, fromTime, toTime, flags, groupBy, jobStatusBits, "
                      "singleJob, userId, reportType) VALUES (" +
                      job + ", " + std::to_string(sel.fromTime) + ", " + std::to_string(sel.toTime) + ", " +
                      std::to_string(static_cast<long long>(sel.flags)) + ", " + std::to_string(sel.groupBy) + ", " +
                      std::to_string(sel.jobStatusBits) + ", " + std::to_string(sel.singleJob) + ", " +
                      std::to_string(sel.userId) + ", " +
                      // The report type chooses the kind of jobs a history lists.
                      std::to_string(static_cast<long long>(m_reportType)) + ");\n";
    auto addIds = [&](int kind, const std::vector<long long>& ids) {
        for (long long id : ids)
            sql += "INSERT OR IGNORE INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (" + job + ", " +
                   std::to_string(kind) + ", " + std::to_string(id) + ");\n";
    };
    addIds(kClient, sel.clientIds);
    addIds(kClientGroup, sel.clientGroupIds);
    addIds(kAppType, sel.appTypeIds);
    addIds(kStoragePolicy, sel.storagePolicyIds);
    addIds(kStoragePolicyCopy, sel.storagePolicyCopyIds);
    addIds(kLibrary, sel.libraryIds);
    addIds(kMediaAgent, sel.mediaAgentIds);
    // Tracking policies (the media movement report), as the criteria line
    // lists them: no row (none listed, or the list's first entry marks all),
    // every policy.
    std::vector<long long> trackingPolicies;
    const std::vector<CNMessageBase>& policies = m_reportOption.getList("trackingPolicyList");
    if (!firstMarksAll(policies)) {
        for (const CNMessageBase& e : policies) {
            const long long id = e.has("trackingPolicyId") ? e.getInt64("trackingPolicyId") : 0;
            if (id > 0) trackingPolicies.push_back(id);
        }
    }
    addIds(kTrackingPolicy, trackingPolicies);

    // The database takes one writer at a time.  The jobs of this process
    // queue here for it, each going on as soon as the one before has
    // committed, instead of finding the database busy and sleeping in the
    // database's own retry loop (other processes still meet that loop).
    // The selection lives only as long as its job runs, so its commit does
    // not wait for the disk (the journal stays consistent; a power loss may
    // forget it, and the job with it); the connection's usual full sync is
    // back right after.
    static std::mutex writers;
    std::lock_guard<std::mutex> writer(writers);
    int rc = tran.execNative("PRAGMA synchronous=NORMAL");
    if (rc == 0) rc = tran.startTran();
    if (rc == 0) rc = tran.execNative(sql);
    if (rc == 0) rc = tran.commitTran();
    if (rc != 0) {
        EvDebug().error(fn, "Could not store the job selection of report job [%s]. Error [%s]", job.c_str(),
                        tran.getErrorStr(rc));
        tran.rollbackTran();
    }
    tran.execNative("PRAGMA synchronous=FULL");
    return rc;
}

int genReportBase::removeJobSelection(long long jobId) {
    DBtran tran(false);
    if (!tran.isSqlite()) return 0;
    const std::string job = std::to_string(jobId);
    const int rc = tran.execNative("DELETE FROM RptJobSelectionIds WHERE reportJobId = " + job + ";\n" +
                                   "DELETE FROM RptJobSelection WHERE reportJobId = " + job + ";");
    if (rc != 0)
        EvDebug().error("removeJobSelection", "Could not remove the job selection of report job [%s]. Error [%s]",
                        job.c_str(), tran.getErrorStr(rc));
    return rc;
}

bool genReportBase::selectionJobId(const char* fn, const char* family, int& id) const {
    const long long jobId = static_cast<long long>(m_jobId);
    if (jobId < INT32_MIN || jobId > INT32_MAX) {
        EvDebug().error(fn, "Job id [%lld] does not fit the 32-bit input of %s.", jobId, family);
        id = 0;
        return false;
    }
    id = static_cast<int>(jobId);
    return true;
}

int genReportBase::checkSelectionJobId() const {
    int id = 0;
    if (!readsJobSelectionBy32BitId() || selectionJobId("checkSelectionJobId", "the job-selection procedures", id))
        return GEN_REP_SUCCESS;
    return GEN_REP_FAILURE;
}

int genReportBase::readSnapDestinations(int jobId, int hiveCellId, std::vector<std::string>& texts,
                                        std::string& error) {
    KRJobVolumeHistory rec(nullptr);
    rec.setWhere("jobId=? and hivecellId=?");
    rec.setWhereValues({DBBindValue::ofInt(jobId), DBBindValue::ofInt(hiveCellId)});
    KRJobVolumeHistory_t* row = rec.getDataPtr();
    bool hiddenNamed = false;
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        if (userSeesClient(row->DstClientId, "readSnapDestinations")) {
            texts.push_back(std::string(row->DstClientName) + ":" + row->DstDevName);
        } else if (!hiddenNamed) {
            texts.push_back(hiddenNameText());
            hiddenNamed = true;
        }
    });
    error = rc != 0 ? rec.getErrorStr(rc) : "";
    return rc;
}

std::string genReportBase::hiddenNameText() const { return locText(kHiddenName); }

void genReportBase::hideNameIn(char* field, size_t size) const {
    if (field && field[0]) rptvt::copyOut(field, hiddenNameText(), size);
}

bool genReportBase::userSeesEntity(uint64_t entityType, long long id) {
    if (id <= 0 || m_userId == 0) return true;
    const auto known = m_entitySeen.find({entityType, id});
    if (known != m_entitySeen.end()) return known->second;
    bool answered = true;
    const bool seen = canUserSeeNode(0, 0, 0, 0, 0, entityType, static_cast<uint64_t>(id), &answered);
    if (!answered)
        noteLookupError("entity visibility", "genReportBase::userSeesEntity",
                        rptvt::formatText("Could not check the visibility of entity [%llu:%lld] for user [%ld].",
                                          static_cast<unsigned long long>(entityType), id, m_userId));
    return m_entitySeen[{entityType, id}] = seen && answered;
}

bool genReportBase::userSeesUpdatedClient(long long clientId, const char* fn) {
    return clientId > 0 ? userSeesClient(clientId, fn) : userSeesDomain();
}

bool genReportBase::userSeesNamed(NamedKind kind, long long id, const char* fn) {
    if (id <= 0 || m_userId == 0) return true;
    switch (kind) {
        case NamedKind::Client: return userSeesClient(id, fn);
        case NamedKind::MediaAgent: return userSeesEntity(kMediaAgentEntity, id) || userSeesClient(id, fn);
        case NamedKind::ClientGroup: return userSeesEntity(kClientGroupEntity, id);
        case NamedKind::Library: return userSeesEntity(kLibraryEntity, id);
        case NamedKind::StoragePolicy: return userSeesEntity(kStoragePolicyEntity, id);
        case NamedKind::Copy: {
            if (id > 0x7FFFFFFF) return false;  // no copy has such an id
            // Kept with the entities' answers, under a key no entity type
            // takes: a page names the same copy in row after row.
            const uint64_t key = 0x100000000ULL + static_cast<uint64_t>(kind);
            const auto known = m_entitySeen.find({key, id});
            if (known != m_entitySeen.end()) return known->second;
            rptcfg::PolicyCopy copy;
            const int rc = rptcfg::getCopy(static_cast<int>(id), copy);
            if (rc != 0 && rc != DB_NO_DATA) {
                // Unanswered: hidden this time, and not kept.
                noteLookupError("storage policy copy", fn,
                                "Could not read storage policy copy [" + std::to_string(id) + "].");
                return false;
            }
            return m_entitySeen[{key, id}] = rc == 0 && userSeesEntity(kStoragePolicyEntity, copy.archGroupId);
        }
        case NamedKind::Subclient:
        case NamedKind::BackupSet:
        case NamedKind::Instance:
        case NamedKind::AgentType: return userSeesTreeNode(kind, id, fn);
        case NamedKind::User:
        case NamedKind::UserGroup: return userSeesOwner(kind == NamedKind::User, id, fn);
    }
    return false;
}

bool genReportBase::userSeesTreeNode(NamedKind kind, long long id, const char* fn) {
    // Answers are kept with the entities', under keys no entity type takes.
    const uint64_t key = 0x100000000ULL + static_cast<uint64_t>(kind);
    const auto known = m_entitySeen.find({key, id});
    if (known != m_entitySeen.end()) return known->second;
    const uint64_t node = static_cast<uint64_t>(id);
    bool answered = true;
    const bool seen = canUserSeeNode(0, kind == NamedKind::AgentType ? node : 0, kind == NamedKind::Instance ? node : 0,
                                     kind == NamedKind::BackupSet ? node : 0, kind == NamedKind::Subclient ? node : 0,
                                     0, 0, &answered);
    if (!answered)
        noteLookupError("entity visibility", fn,
                        rptvt::formatText("Could not check the visibility of node [%d:%lld] for user [%ld].",
                                          static_cast<int>(kind), id, m_userId));
    return m_entitySeen[{key, id}] = seen && answered;
}

bool genReportBase::userSeesOwner(bool user, long long id, const char* fn) {
    const uint64_t key = 0x100000000ULL + static_cast<uint64_t>(user ? NamedKind::User : NamedKind::UserGroup);
    const auto known = m_entitySeen.find({key, id});
    if (known != m_entitySeen.end()) return known->second;
    bool seen = false;
    const int rc = rptcfg::userSeesOwner(rightsUserId(fn), user ? 2 : 1, id, seen);
    if (rc != 0)
        noteLookupError("user rights", fn,
                        rptvt::formatText("Could not check whether user [%ld] may see %s [%lld].", m_userId,
                                          user ? "user" : "user group", id));
    return m_entitySeen[{key, id}] = rc == 0 && seen;
}

std::string genReportBase::userLoginAsSeen(const char* login, const char* fn) {
    if (!login || !login[0] || m_userId == 0) return login ? login : "";
    int id = 0;
    const int rc = rptcfg::userIdByLogin(login, id);
    if (rc == DB_NO_DATA) return login;
    if (rc != 0) {
        noteLookupError("user rights", fn, rptvt::formatText("Could not read the user of login [%s].", login));
        return hiddenNameText();
    }
    return userSeesNamed(NamedKind::User, id, fn) ? std::string(login) : hiddenNameText();
}

bool genReportBase::userSeesClient(long long clientId, const char* fn) {
    if (clientId <= 0) return true;
    bool answered = true;
    const bool visible = canUserSeeNode(static_cast<uint64_t>(clientId), 0, 0, 0, 0, 0, 0, &answered);
    if (!answered)
        noteLookupError("client visibility", fn,
                        rptvt::formatText("Could not check the visibility of client [%lld] for user [%ld].", clientId,
                                          getUserId()));
    return visible && answered;
}

int genReportBase::getSnapDestinationText(int jobId, int hiveCellId, std::string& text) {
    text.clear();
    if (jobId <= 0) return 0;
    const char* separator = isHtmlCode() ? "<BR>" : ", ";
    std::vector<std::string> texts;
    std::string error;
    const int rc = readSnapDestinations(jobId, hiveCellId, texts, error);
    for (const std::string& t : texts) text += (text.empty() ? "" : separator) + t;
    if (rc == 0) return 0;
    noteLookupError("snapshot destination", "getSnapDestinationText",
                    rptvt::formatText("Error fetching destination client List for Job [%d]. Error [%s]", jobId,
                                      error.c_str()));
    return rc;
}

int genReportBase::getJobsAndThroughputText(const int (&in)[8], int id, const char* reader, std::string& text) {
    RptGetJobCompletionRate rec(nullptr);
    int rc = rec.setValues(in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7]);
    RptGetJobCompletionRate_t* row = rec.getDataPtr();
    int count = 0;
    while (rc == 0) {
        rc = rec.getNextRow(row, &count);
        if (rc == 0 && row->o_id1 == id) {
            const std::string gb =
                rptvt::fixedText(static_cast<double>(static_cast<float>(row->o_throughputGB) / 1073741824.0f), 3);
            text = locTextArgs(kJobsAndGb, {std::to_string(row->o_jobCount), gb});
            rec.closeCursor();
            return 0;
        }
    }
    if (rc == DB_NO_DATA) {
        // No row for the entity: it ran no job in the period.
        text = locTextArgs(kJobsAndGb, {"0", rptvt::fixedText(0.0, 3)});
        return 0;
    }
    text = locText(kNotAvailable);
    noteLookupError("job completion rate", reader,
                    rptvt::formatText("%s: Error fetching info from getJobCompletionRate . Error[%s]", reader,
                                      rec.getErrorStr(rc)));
    return rc;
}
