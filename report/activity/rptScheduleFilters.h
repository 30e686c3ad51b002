// The task filters and association getters of the schedule reports (the
// schedule list, 7711, and the schedule interval report, 7710): which
// associations of a scheduled task a report lists, which sub-tasks it keeps,
// and the column texts of an association.
//
// A task is a TMMsg::TaskInfo of a task-list answer, an association a
// YvEntities::GenericEntity of its association list.  Calling order in a
// section: setAppTypeList once (after the task list was read), then per task
// setAppTypeListFromXml before isClientSelected; per association
// isClientSelected and, when true, isAgentSelected; the getters only for
// listed associations.
//
// Database reads bind their values (a client id is never narrowed or put
// into the statement).  A read that fails keeps what it collected and is
// reported once through the error hook: the report ends with 3.
//
// Threading: one object per report object, on its job thread; the getters
// share one scratch text (copy it before the next getter call).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "genRptEscape.h"

class CNMessageBase;
class genReportBase;

class RptScheduleFilters {
public:
    // kind, function name, the database's text.
    using ErrorHook = std::function<void(const char* kind, const char* fn, const std::string& text)>;

    struct Selection {
        const std::vector<uint64_t>* clients = nullptr;    // 0: all clients
        const std::vector<uint64_t>* appTypes = nullptr;   // 0: all agent types
        uint64_t flags = 0;                                // bits 0x100, 0x200, 0x400
        int templateType = 0;
        long long jobId = 0;
    };

    // The schedule list (7711) or the schedule interval report (7710): the
    // interval report has no embedded layout, leaves 5009 out of the third
    // task-kind set, logs its lines under "genReportsSchedule::" and logs
    // more debug lines: "AppTypeId of selected clients: " before each
    // client's agent types and "AppTypeId of selected clients: %d " per
    // type read (setAppTypeList), "where statement: appGroupId IN (%s) "
    // before the group read (setAppTypeListFromXml; integer ids only).
    enum class Kind { List, Interval };

    explicit RptScheduleFilters(Kind kind = Kind::List) : m_kind(kind) {}

    // What the report chose; the not-available text of the report's locale.
    void setSelection(const Selection& selection) { m_sel = selection; }
    // The report's selection (clients, agent types, flag word, template
    // type, job id; the lists are the report's own, which must outlive this
    // object's use) and its not-available text.
    void selectFor(const genReportBase& report, std::string notAvailable);
    void setNotAvailable(std::string text) { m_notAvailable = std::move(text); }
    void setErrorHook(ErrorHook hook) { m_onError = std::move(hook); }
    // A new run: the cached agent-type text is emptied.
    void resetRun() { m_cachedAppTypes.clear(); }

    // Fills the client agent-type map: one read of APP_IDAName per selected
    // client, the client id bound.  A client already in the map is kept.
    void setAppTypeList();
    // Rebuilds the task agent-type list from the task's agent-type filter
    // (types, and the types of its groups from APP_AppTypeGroupAssoc), sorted.
    void setAppTypeListFromXml(const CNMessageBase& task);

    bool isClientSelected(const CNMessageBase& association, const CNMessageBase& task);
    bool isAgentSelected(const CNMessageBase& association) const;
    // Whether the association's exclusion flag is set.
    static bool isExcluded(const CNMessageBase& association);

    // The eight column texts of a listed association (the getters below),
    // or N/A in all eight for a task without associations.
    struct AssociationTexts {
        std::string client, clientGroup, agent, instance, backupSet, subclient, policy, copy;
        // The HTML cell of the client over its group, made by the first row
        // that writes it (an association has a row per sub-task); empty
        // until then, never after ("N/A /" at least).
        mutable htmlMarkup clientOverGroup{};
        // The storage policy and copy that `policy` and `copy` name (0:
        // none): their cells are written through the report's name cells.
        long long policyId = 0, copyId = 0;
    };
    AssociationTexts associationTexts(const CNMessageBase& association);
    AssociationTexts notAvailableTexts() const;

    // The texts of the association's columns, read in place: valid while
    // the association is unchanged.
    const std::string& getAssociatedClientGrp(const CNMessageBase& association) const;
    const std::string& getAssociatedClient(const CNMessageBase& association) const;
    const std::string& getAssociatedAgent(const CNMessageBase& association) const;
    const std::string& getAssociatedInstance(const CNMessageBase& association) const;
    const std::string& getAssociatedBackupSet(const CNMessageBase& association) const;
    const std::string& getAssociatedSubclient(const CNMessageBase& association) const;
    const std::string& getStoragePolicy(const CNMessageBase& association) const;
    const std::string& getStoragePolicyCopy(const CNMessageBase& association) const;
    const std::string& getSrmRptTemplate(const CNMessageBase& association);

    // True when a sub-task of the operation type is left out.
    bool filterTaskType(int opType, bool embedded) const;
    bool filterTaskType(int opType) const { return filterTaskType(opType, false); }
    static bool filterTaskType(int opType, bool embedded, uint64_t flags, Kind kind = Kind::List);
    // True when none of the job's selected agent types (RptOptGetAppTypes)
    // belongs to the agent group.
    bool filterAppTypeGroup(int64_t a, int64_t b, int64_t agentGroupId);

    const std::vector<int>& taskAppTypes() const { return m_taskAppTypes; }
    const std::map<int64_t, std::vector<int>>& clientAppTypes() const { return m_clientAppTypes; }

private:
    bool clientHasTaskAppType(uint64_t clientId) const;
    // The log name of a function in this kind.
    const char* fnName(const char* listName, const char* intervalName) const;
    // The association's name field when `present` and the field is, else
    // the not-available text.
    const std::string& nameTextOr(const CNMessageBase& association, bool present, const char* nameField) const;
    const std::string& idNameOr(const CNMessageBase& association, const char* idField, const char* nameField) const;
    void fail(const char* kind, const char* fn, const std::string& text);

    Kind m_kind;
    Selection m_sel;
    ErrorHook m_onError;
    std::string m_notAvailable = "N/A";
    std::vector<int> m_taskAppTypes;
    std::map<int64_t, std::vector<int>> m_clientAppTypes;
    std::string m_cachedAppTypes;
    std::string m_scratch;
};
