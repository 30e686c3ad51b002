// The task filters and association getters of the schedule reports.
#include "rptScheduleFilters.h"

#include <algorithm>
#include <climits>

#include "CNMessageBase.h"
#include "CNMessageFields.h"
#include "Db/Proc/RptOptGetAppTypes.h"
#include "Db/Tbl/APP_AppTypeGroupAssoc.h"
#include "Db/Tbl/APP_IDAName.h"
#include "Db/Tbl/APP_iDAType.h"
#include "EvDebug.h"
#include "EvRptMgrGet.h"
#include "genReportBase.h"

namespace {

// Tests only that the field exists; a field holding 0 counts here, but not in nonZero.
bool present(const CNMessageBase& m, const char* field) { return m.has(field); }

// Present and not 0.
bool nonZero(const CNMessageBase& m, const char* field) {
    int64_t value = 0;
    return CNFieldInt64(m, field, value) && value != 0;
}

// Present and at least `least` (read as getInt reads it).
bool atLeast(const CNMessageBase& m, const char* field, int32_t least) {
    int32_t value = 0;
    return CNFieldInt32(m, field, value) && value >= least;
}

// The fields whose absence (or 0) makes an association top-level, in the
// order they are tested.
const char* const kTopLevelFields[] = {"clientGroupId", "clientId",    "applicationId", "storagePolicyId",
                                       "entityId46",    "instanceId",  "backupsetId",   "storagePolicyCopyId",
                                       "subclientId",   "entityId80"};

bool inList(int opType, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), opType) != list.end();
}

}  // namespace

// Only the addresses of the report's two id lists are stored, so the report must outlive the use
// of these filters. The selection is replaced as a whole, which leaves nothing of an earlier
// report in it.
void RptScheduleFilters::selectFor(const genReportBase& report, std::string notAvailable) {
    Selection sel;
    sel.clients = &report.getSelectedClientIds();
    sel.appTypes = &report.getSelectedAppTypeIds();
    sel.flags = report.getReportFlags();
    sel.templateType = report.getTemplateType();
    sel.jobId = static_cast<long long>(report.getJobId());
    m_sel = sel;
    m_notAvailable = std::move(notAvailable);
}

// Errors go to the callback, and without one they are dropped. The filters carry on after
// reporting, so a caller that needs to know about a failure has to set the callback.
void RptScheduleFilters::fail(const char* kind, const char* fn, const std::string& text) {
    if (m_onError) m_onError(kind, fn, text);
}

// One implementation serves two kinds of report; the kind picks the function name under which logs
// and errors appear.
const char* RptScheduleFilters::fnName(const char* listName, const char* intervalName) const {
    return m_kind == Kind::Interval ? intervalName : listName;
}

// Has to run before isClientSelected is asked about a task with an agent-type filter: a client
// whose types were not loaded does not pass that filter.
void RptScheduleFilters::setAppTypeList() {
    const char* const fn = fnName("genReportsSchedSum::setAppTypeList", "genReportsSchedule::setAppTypeList");
    if (!m_sel.clients) return;
    const bool interval = m_kind == Kind::Interval;
    EvDebug log;
    for (uint64_t c : *m_sel.clients) {
        const int64_t key = static_cast<int64_t>(c);
        // Types are kept per client across calls, so a client already in the map costs no further
        // query.
        if (m_clientAppTypes.count(key)) continue;
        if (interval) log.debug(fn, "AppTypeId of selected clients: ");
        std::vector<int> types;
        APP_IDAName rec(nullptr);
        rec.setWhere("clientId = ?");
        rec.setWhereValues({DBBindValue::ofInt(key)});
        const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            types.push_back(rec.getDataPtr()->appTypeId);
            if (interval) log.debug(fn, "AppTypeId of selected clients: %d ", types.back());
        });
        if (rc != 0) fail("client agent types", fn, rec.getErrorStr(rc));
        // Stored even after a failed read, with the rows that did arrive, so the error is reported
        // once and the query is not repeated for this client.
        m_clientAppTypes.emplace(key, std::move(types));
    }
}

void RptScheduleFilters::setAppTypeListFromXml(const CNMessageBase& task) {
    const char* const fn =
        fnName("genReportsSchedSum::setAppTypeListFromXml", "genReportsSchedule::setAppTypeListFromXml");
    // Cleared before the filter is looked for, so a task without one does not inherit the types of
    // the task before it.
    m_taskAppTypes.clear();
    if (!task.has("agentTypeFilter")) return;
    const CNMessageBase& filter = task.getObject("agentTypeFilter");
    if (filter.has("appTypeList"))
        for (const CNMessageBase& t : filter.getList("appTypeList")) m_taskAppTypes.push_back(t.getInt("appTypeId"));
    // The group ids are integers of the message, written by the report
    // itself: the clause holds nothing from outside.
    std::string groups;
    if (filter.has("idaGroupList"))
        for (const CNMessageBase& g : filter.getList("idaGroupList")) {
            if (!groups.empty()) groups += ",";
            groups += std::to_string(g.getInt("idaGroupId"));
        }
    if (!groups.empty()) {
        if (m_kind == Kind::Interval) EvDebug().debug(fn, "where statement: appGroupId IN (%s) ", groups.c_str());
        APP_AppTypeGroupAssoc rec(nullptr);
        // Groups 3 and 7 give "appGroupId IN (3,7)". The types found are added to those the filter
        // names directly.
        rec.setWhere("appGroupId IN (%s) ", groups.c_str());
        const int rc =
            yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { m_taskAppTypes.push_back(rec.getDataPtr()->appTypeId); });
        if (rc != 0) fail("agent-type groups", fn, rec.getErrorStr(rc));
    }
    // clientHasTaskAppType searches this list with binary_search, which needs it sorted.
    // Duplicates do no harm there.
    std::sort(m_taskAppTypes.begin(), m_taskAppTypes.end());
}

bool RptScheduleFilters::clientHasTaskAppType(uint64_t clientId) const {
    // An empty list means no restriction. Otherwise one common type is enough: with 5 and 9 in the
    // list, a client that has 2 and 9 passes.
    if (m_taskAppTypes.empty()) return true;
    auto it = m_clientAppTypes.find(static_cast<int64_t>(clientId));
    if (it == m_clientAppTypes.end()) return false;
    for (int type : it->second)
        if (std::binary_search(m_taskAppTypes.begin(), m_taskAppTypes.end(), type)) return true;
    return false;
}

bool RptScheduleFilters::isExcluded(const CNMessageBase& association) {
    const CNMessageBase* flags = CNFieldObject(association, "flags");
    return flags && nonZero(*flags, "exclude");
}

// An association can match in three ways, tried in turn: as a top-level one that covers any
// client, by its own client id, or through its client group. A route that finds nothing falls
// through to the next, and false is returned only after the last.
bool RptScheduleFilters::isClientSelected(const CNMessageBase& association, const CNMessageBase& task) {
    const char* const fn = fnName("genReportsSchedSum::isClientSelected", "genReportsSchedule::isClientSelected");
    // The line's texts are made only when it is written (every association
    // of every task passes here).
    if (EvDebug::debugLevel() >= 8) {
        EvDebug log;
        const std::string taskName =
            task.has("task") ? task.getObject("task").getString("taskName") : std::string();
        log.debugLvl(8, fn, "Task: %s \n\tClientGroup: %s \n\t:Client: %s", logValue(taskName).c_str(),
                     logValue(association.getString("clientGroupName")).c_str(),
                     logValue(association.getString("clientName")).c_str());
    }
    if (!m_sel.clients) return false;
    const std::vector<uint64_t>& clients = *m_sel.clients;

    // Each listed field must be absent or 0 for the association to be top-level; a single set id
    // is enough to make it specific.
    bool topLevel = true;
    for (const char* field : kTopLevelFields)
        if (nonZero(association, field)) {
            topLevel = false;
            break;
        }
    if (topLevel) {
        // Exclusions sit in the task's other associations, so the whole list has to be searched.
        // With clients 5 and 7 selected and an excluding association for 5, only 7 can still make
        // the top-level association match.
        const std::vector<CNMessageBase>* all = task.has("associations") ? &task.getList("associations") : nullptr;
        for (uint64_t c : clients) {
            bool excluded = false;
            if (all)
                for (const CNMessageBase& other : *all)
                    if (isExcluded(other) && present(other, "clientId") &&
                        static_cast<uint64_t>(static_cast<int64_t>(other.getInt("clientId"))) == c) {
                        excluded = true;
                        break;
                    }
            // The first client that is neither excluded nor ruled out by its agent types decides;
            // the rest need no check.
            if (!excluded && clientHasTaskAppType(c)) return true;
        }
    }

    int32_t client = 0;
    const bool hasClient = CNFieldInt32(association, "clientId", client);
    const int64_t clientId = hasClient ? client : 0;
    // A selected id of 0 matches whatever the association names. Unlike the other two routes, this
    // one does not look at the agent types.
    for (uint64_t c : clients)
        if ((hasClient && static_cast<int64_t>(c) == clientId) || c == 0) return true;

    // The group is consulted only if the association names no client of its own; a positive client
    // id narrows it to that client. The group id is tested for presence, so 0 also leads to a
    // lookup.
    if (present(association, "clientGroupId") && (!hasClient || clientId <= 0)) {
        std::vector<uint64_t> members;
        if (!getClientsListInClientGroup(association.getInt("clientGroupId"), members))
            fail("client group members", fn, "the clients of a client group could not be read");
        // Being in the group is not enough: the member must also be among the selected clients and
        // have one of the task's agent types.
        for (uint64_t g : members)
            for (uint64_t c : clients)
                if (c == g && clientHasTaskAppType(c)) return true;
    }
    return false;
}

// Without a selection nothing matches. An id of 0 in the selection matches every association, even
// one without an applicationId; other ids need the field to be present and equal.
bool RptScheduleFilters::isAgentSelected(const CNMessageBase& association) const {
    if (!m_sel.appTypes) return false;
    int32_t application = 0;
    const bool has = CNFieldInt32(association, "applicationId", application);
    const int64_t type = has ? application : 0;
    for (uint64_t t : *m_sel.appTypes)
        if (t == 0 || (has && static_cast<int64_t>(t) == type)) return true;
    return false;
}

// Returns a reference into the association or to m_notAvailable, so nothing is copied, but the
// text is valid only as long as its source. A false ok hides the name even when the association
// has one.
const std::string& RptScheduleFilters::nameTextOr(const CNMessageBase& association, bool ok, const char* nameField) const {
    const std::string* name = ok ? CNFieldText(association, nameField) : nullptr;
    return name ? *name : m_notAvailable;
}

// The name (empty when it has none) when the id is present and not 0.
const std::string& RptScheduleFilters::idNameOr(const CNMessageBase& association, const char* idField,
                                                const char* nameField) const {
    // Static because a reference to it is returned. An id without a name thus gives an empty text,
    // distinct from the not-available text of a missing id.
    static const std::string kNone;
    if (!nonZero(association, idField)) return m_notAvailable;
    const std::string* name = CNFieldText(association, nameField);
    return name ? *name : kNone;
}

// Each text read from the association in place and copied once.
RptScheduleFilters::AssociationTexts RptScheduleFilters::associationTexts(const CNMessageBase& a) {
    AssociationTexts t;
    t.client = getAssociatedClient(a);
    t.clientGroup = getAssociatedClientGrp(a);
    t.agent = getAssociatedAgent(a);
    t.instance = getAssociatedInstance(a);
    t.backupSet = getAssociatedBackupSet(a);
    t.subclient = getAssociatedSubclient(a);
    t.policy = getStoragePolicy(a);
    t.copy = getStoragePolicyCopy(a);
    // Without a non-zero id the member keeps the default from its declaration.
    if (nonZero(a, "storagePolicyId")) t.policyId = a.getInt64("storagePolicyId");
    if (nonZero(a, "storagePolicyCopyId")) t.copyId = a.getInt64("storagePolicyCopyId");
    return t;
}

// Fills the eight texts by position, which relies on their being declared ahead of the two ids;
// the ids keep their defaults.
RptScheduleFilters::AssociationTexts RptScheduleFilters::notAvailableTexts() const {
    const std::string& na = m_notAvailable;
    return AssociationTexts{na, na, na, na, na, na, na, na};
}

const std::string& RptScheduleFilters::getAssociatedClientGrp(const CNMessageBase& a) const {
    // The group name is shown only for template type 0; for other types it reads as not available
    // even if present.
    return nameTextOr(a, m_sel.templateType == 0, "clientGroupName");
}

const std::string& RptScheduleFilters::getAssociatedClient(const CNMessageBase& a) const {
    return nameTextOr(a, true, "clientName");
}

const std::string& RptScheduleFilters::getAssociatedAgent(const CNMessageBase& a) const {
    return nameTextOr(a, atLeast(a, "applicationId", 1), "appName");
}

const std::string& RptScheduleFilters::getAssociatedInstance(const CNMessageBase& a) const {
    // The lowest id that shows a name is 2, so instance 1 reads as not available whatever name it
    // carries, whereas agents count from 1.
    return nameTextOr(a, atLeast(a, "instanceId", 2), "instanceName");
}

const std::string& RptScheduleFilters::getAssociatedBackupSet(const CNMessageBase& a) const {
    return nameTextOr(a, true, "backupsetName");
}

const std::string& RptScheduleFilters::getAssociatedSubclient(const CNMessageBase& a) const {
    return nameTextOr(a, true, "subclientName");
}

// The policy, copy and template texts are the name (empty when it has none)
// when the id is present and not 0.
const std::string& RptScheduleFilters::getStoragePolicy(const CNMessageBase& a) const {
    return idNameOr(a, "storagePolicyId", "storagePolicyName");
}

const std::string& RptScheduleFilters::getStoragePolicyCopy(const CNMessageBase& a) const {
    return idNameOr(a, "storagePolicyCopyId", "storagePolicyCopyName");
}

const std::string& RptScheduleFilters::getSrmRptTemplate(const CNMessageBase& a) {
    // The result lives in a member, so a reference returned earlier changes its text with the next
    // call. Copy it if it is needed for longer.
    m_scratch = nonZero(a, "reportTemplateId") ? a.getString("reportTemplateName") : m_notAvailable;
    return m_scratch;
}

bool RptScheduleFilters::filterTaskType(int opType, bool embedded) const {
    return filterTaskType(opType, embedded, m_sel.flags, m_kind);
}

// False means that a set flag covers the operation type, true that none does; with no flags and
// embedded false the answer is true for every type. The flags add up: with 0x300, type 8 misses
// the first list but is found in the second.
bool RptScheduleFilters::filterTaskType(int opType, bool embedded, uint64_t flags, Kind kind) {
    if ((flags & 0x100) && inList(opType, {1, 2, 3, 6, 7, 5001, 5002, 5003, 5004, 5008})) return false;
    if ((flags & 0x200) && inList(opType, {8, 1001, 1002, 1003, 1005, 1006, 3001})) return false;
    // An embedded task is treated as if 0x400 were set, whatever the flags say.
    if ((flags & 0x400) || embedded) {
        // The ranges leave out 4012 and 4021, so these two come out true under any flags. Type
        // 5009 is covered only for the list kind.
        const bool third = opType == 4 || opType == 2000 || (opType >= 4001 && opType <= 4011) ||
                           (opType >= 4013 && opType <= 4020) || (opType >= 4022 && opType <= 4037) ||
                           opType == 5000 || (opType == 5009 && kind == Kind::List);
        if (third) return false;
    }
    return true;
}

// False when at least one selected agent type belongs to the group, true when none does. Errors
// while checking the group also give true, so they look like a group without a match, apart from
// the report through fail.
bool RptScheduleFilters::filterAppTypeGroup(int64_t a, int64_t b, int64_t agentGroupId) {
    const char* const fn = fnName("genReportsSchedSum::filterAppTypeGroup", "genReportsSchedule::filterAppTypeGroup");
    // Decided without a query. The first two arguments play no further part after this test.
    if (a == 0 && b == 0) return false;
    // The selected types are read on first need and kept as text for later calls. As long as that
    // text is empty, the procedure is run again.
    if (m_cachedAppTypes.empty()) {
        std::vector<uint64_t> types;
        RptOptGetAppTypes proc(nullptr);
        // The procedure takes the job id as 32 bits: a larger id is refused,
        // never cut (it would name another job's selection).
        if (m_sel.jobId < 0 || m_sel.jobId > INT_MAX) {
            fail("selected agent types", fn, "the job id does not fit the 32-bit input of RptOptGetAppTypes");
            return true;
        }
        int rc = proc.setValues(static_cast<int>(m_sel.jobId), 0);
        if (rc == 0)
            rc = yvdbrow::forEachRow(proc, proc.getDataPtr(), [&] {
                // Widened through the signed type, so a negative id keeps its sign bits in the
                // unsigned element.
                types.push_back(static_cast<uint64_t>(static_cast<int64_t>(proc.getDataPtr()->o_appTypeId)));
            });
        // A failed read is reported, but the check goes on with the types that arrived before the
        // error.
        if (rc != 0) fail("selected agent types", fn, proc.getErrorStr(rc));
        genReportBase::getListString(types, m_cachedAppTypes, false);
    }
    // An empty selection names no type.
    const std::string list = m_cachedAppTypes.empty() ? std::string("(-1)") : m_cachedAppTypes;
    APP_iDAType rec(nullptr);
    // The list brings its own parentheses, so "(4,9)" gives "type IN (4,9) and appGroup1 = ?". The
    // group id is bound as a value instead.
    rec.setWhere("type IN %s and appGroup1 = ?", list.c_str());
    rec.setWhereValues({DBBindValue::ofInt(static_cast<long long>(agentGroupId))});
    bool exists = false;
    const int rc = yvdbrow::oneRowExists(rec, rec.getDataPtr(), exists);
    // No data is an ordinary answer here: the group has none of the selected types, and exists
    // stays false.
    if (rc != 0 && rc != DB_NO_DATA) {
        fail("agent-type group", fn, rec.getErrorStr(rc));
        return true;
    }
    return !exists;
}
