// The end-user-security road: one report per permission group.
//
// A job whose options switch end-user security on does not send one report
// made with its owner's rights to every recipient.  The database sorts the
// recipients into permission entries (sec_sortUsersOrGroupsByPermissions);
// for each entry the job's stored options are rewritten so that the entry's
// members are the only recipients, the task is switched to the user whose
// rights the entry's report runs with, and one complete report is generated
// and delivered (GenerateReportForOptions).  At the end the options the job
// started with are stored back.
//
// Stored state is restored on every way out of GenerateReportWithSecurity,
// exceptions included (RptOptionsGuard): the options text that was read at
// the start goes back once any rewrite was stored, and the task object's
// user and owner ids (switched in memory to each entry's run-as user; the
// stored task never changes) go back to the values they were read with.  Nothing that was
// not read is written: a failure before the options were read leaves them
// alone.  An entry whose options cannot be stored generates no report and
// makes the job fail (status 1); the following entries still run.  The
// road's result is the status of the last entry that failed; an entry
// without data (2) does not hide an earlier failure.
//
// The rewrite also sets the user id of the common options to the entry's
// run-as user: the report takes that id over the task's, so leaving the
// owner's id there would show every entry what the owner sees.
//
// Option documents may carry credentials: they are logged redacted only.
#include "EvReportMgr.h"

#include <climits>
#include <string>
#include <vector>

#include "Db/Proc/RptSetXMLJobOptions.h"
#include "Db/Proc/sec_sortUsersOrGroupsByPermissions.h"
#include "EvAdmTask.h"
#include "EvEvent.h"
#include "YVDBDataType.h"
#include "YVPlatformInfo.h"
#include "rptConfigRecords.h"
#include "rptOptionFields.h"
#include "rptOptionsGuard.h"
#include "rptSecurityGroups.h"

namespace {

// Restores the task's user and owner ids as they were read.
class TaskIdsGuard {
public:
    explicit TaskIdsGuard(EvAdmTask& task) : m_task(task), m_userId(task.getUserId()), m_ownerId(task.getOwnerId()) {}
    ~TaskIdsGuard() {
        try {
            if (m_task.getUserId() != m_userId) m_task.setUserId(m_userId);
            if (m_task.getOwnerId() != m_ownerId) m_task.setOwnerId(m_ownerId);
        } catch (...) {}
    }
    TaskIdsGuard(const TaskIdsGuard&) = delete;
    TaskIdsGuard& operator=(const TaskIdsGuard&) = delete;

private:
    EvAdmTask& m_task;
    int64_t m_userId;
    int64_t m_ownerId;
};

}  // namespace

bool EvReportMgr::IsEndUserSecurityEnabled(EvAdmTask& task) {
    EvEvent event;
    const char* fn = "EvReportMgr::IsEndUserSecurityEnabled";
    if (!task.isLoaded() && task.load(nullptr) != 0) {
        event.error(fn, "unable to get adminTask [%ld] from DB - exiting.", static_cast<long>(m_jobId));
        return false;
    }
    std::string xml;
    if (task.getXMLOptions(xml, nullptr) != 0) {
        event.error(fn, "unable to get XML option string for adminTask [%ld].", static_cast<long>(m_jobId));
        return false;
    }
    CNMessageBase options(12, 262);
    if (options.unserialize(xml) != 0) {
        event.error(fn, "XML Message unserilization failed");
        return false;
    }
    const CNMessageBase* common = rptsec::commonOptions(options);
    // Read without a presence test.
    const bool enabled = common && common->getInt64(RptCommon::endUserSecurity) != 0;
    m_checkedOptionsXml = std::move(xml);
    m_checkedOptions = std::move(options);
    m_optionsChecked = true;
    return enabled;
}

int EvReportMgr::InitEndUserSecurity(EvAdmTask& task, EvEvent& event) {
    const char* fn = "EvReportMgr::InitEndUserSecurity";
    {
        YVPI_EventManager eventManager;
        long long timeout = 0;
        if (eventManager.setFocus(YVPI_Focus::getFocus())) timeout = eventManager.getSocketTimeout();
        EvSocket::setSocketTimeout(static_cast<long>(timeout));
        if (timeout > 0) event.debug(fn, "socketTimeout = [%lld]", timeout);
    }
    if (!task.isLoaded() && task.load(nullptr) != 0) {
        event.error(fn, "unable to get adminTask [%ld] from DB - exiting.", static_cast<long>(m_jobId));
        return GEN_REP_TASK_NOT_LOADED;
    }
    m_scheduleOwnerId = task.getOwnerId();
    std::string xml;
    if (task.getXMLOptions(xml, nullptr) != 0) {
        event.error(fn, "unable to get XML option string for adminTask [%ld].", static_cast<long>(m_jobId));
        return GEN_REP_OPTIONS_UNREADABLE;
    }
    m_originalOptions = xml;
    CNMessageBase options(12, 262);
    if (options.unserialize(xml) != 0) {
        event.error(fn, "XML Message unserilization failed");
        return GEN_REP_OPTIONS_INVALID;
    }
    const CNMessageBase* common = rptsec::commonOptions(options);
    if (!common) return GEN_REP_FAILURE;
    std::vector<unsigned long> users, userGroups, externalGroups;
    m_emailAddresses.clear();
    bool any = getRecipients(common, users, userGroups, m_emailAddresses, externalGroups);
    return any ? GEN_REP_SUCCESS : GEN_REP_FAILURE;
}

int EvReportMgr::CheckEndUserSecurity(EvAdmTask&, std::string options, EvEvent& event) {
    const char* fn = "EvReportMgr::CheckEndUserSecurity";
    CNMessageBase jobOptions(12, 262);
    jobOptions.unserialize(options);
    const CNMessageBase* found = rptsec::commonOptions(jobOptions);
    if (!found) return GEN_REP_FAILURE;
    CNMessageBase common = *found;
    // Free addresses go with the owner's permission entry.
    if (!m_emailAddresses.empty()) rptsec::addOwnerToUsers(common, m_scheduleOwnerId);

    std::string requestXml;
    common.serialize(requestXml);
    event.debug(fn, "requestXml = %s", CNXmlForLog(requestXml).c_str());

    Sec_sortUsersOrGroupsByPermissions rec(nullptr);
    // Always a bound value: the request holds texts users typed.
    int rc = rec.setYVDBValues(new YVDB_string(requestXml));
    if (rc == 0) rc = rec.getOneRow(rec.getDataPtr(), false, -1, 0);
    if (rc != 0 && rc != DB_NO_DATA) {
        // Not "nobody may see it": the permissions could not be read.
        event.error(fn, "Failed to call Sec_sortUsersOrGroupsByPermissions: %s", DBtable::errorCodeText(rc));
        return 3;
    }
    if (rc != 0 || !rec.getDataPtr()->display_result || !*rec.getDataPtr()->display_result) {
        event.error(fn, "Failed to call Sec_sortUsersOrGroupsByPermissions");
        return GEN_REP_FAILURE;
    }
    m_userOrGroupSortedResult = rec.getDataPtr()->display_result;
    event.debug(fn, "userOrGroupSortedResult = %s", logValue(m_userOrGroupSortedResult).c_str());
    return GEN_REP_SUCCESS;
}

int EvReportMgr::GenerateReportWithSecurity(EvAdmTask& task, std::string options, YVSchedReportClnt* client,
                                            EvEvent& event) {
    const char* fn = "EvReportMgr::GenerateReportWithSecurity";
    // Declared first, so that they restore after everything else ended.
    TaskIdsGuard taskIds(task);
    RptOptionsGuard stored([this, &event](const std::string& xml) { return SetXmlOption(xml, event); });
    if (!m_originalOptions.empty()) stored.remember(m_originalOptions);

    std::vector<CNMessageBase> entries;
    if (!rptsec::readEntries(m_userOrGroupSortedResult, entries)) {
        // Nobody can be told apart: no report at all rather than one for all.
        event.error(fn, "The permission groups of job [%ld] cannot be read.", static_cast<long>(m_jobId));
        return GEN_REP_FAILURE;
    }
    int result = GEN_REP_SUCCESS;
    for (const CNMessageBase& entry : entries) {
        if (!entry.isSet(rptsec::Field::members)) continue;
        std::string permStr;
        entry.serialize(permStr);
        event.debug(fn, "permStr = %s", logValue(permStr).c_str());

        std::string copy = options;
        int id = 0;
        bool isUser = false;
        std::string names;
        // The rewrite may store: from then on the original is owed.  An
        // entry that is skipped has changed nothing.
        const bool owedBefore = stored.armed();
        stored.arm();
        m_recipientNameError = 0;
        int rc = UpdateJobOptionsForPermissionEntry(task, copy, entry, event, id, isUser, names);
        if (rc == kEntrySkipped) {
            if (!owedBefore) stored.disarm();
            continue;
        }
        if (rc != 0) {
            // The entry's options are not in place: its report would show
            // the wrong data or go to the wrong people.
            event.error(fn, "The options of a permission group could not be stored; no report for user or group [%d].",
                        id);
            if (result == GEN_REP_SUCCESS || result == GEN_REP_NO_DATA) result = GEN_REP_FAILURE;
            continue;
        }
        int status = GenerateReportForOptions(&task, copy, client, event, true, id, isUser, names);
        result = combineStatus(result, status);
    }
    if (stored.restore() != 0) result = GEN_REP_FAILURE;
    return result;
}

int EvReportMgr::UpdateJobOptionsForPermissionEntry(EvAdmTask& task, std::string& options, const CNMessageBase& entry,
                                                    EvEvent& event, int& id, bool& isUser, std::string& names) {
    const char* fn = "EvReportMgr::UpdateJobOptionsForPermissionEntry";
    CNMessageBase jobOptions(12, 262);
    jobOptions.unserialize(options);
    std::vector<unsigned long> users, externalUsers, userGroups, externalGroups;
    std::vector<unsigned long> usersRunAs, externalUsersRunAs, userGroupsRunAs, externalGroupsRunAs;
    LoadUGIdFromPermElement(entry, jobOptions, users, externalUsers, userGroups, externalGroups, usersRunAs,
                            externalUsersRunAs, userGroupsRunAs, externalGroupsRunAs);
    isUser = true;
    id = 0;
    int64_t runAs = 0;
    std::vector<std::string> addresses;
    if (!users.empty()) {
        if (IsInVector(users, static_cast<int>(m_scheduleOwnerId))) {
            event.debug(fn, "Owner[%lu] is in list, so we need to set email in xml option",
                        static_cast<unsigned long>(m_scheduleOwnerId));
            addresses = m_emailAddresses;
        }
        id = static_cast<int>(users.front());
        runAs = static_cast<int64_t>(usersRunAs.front());
    } else if (!externalUsers.empty()) {
        if (IsInVector(externalUsers, static_cast<int>(m_scheduleOwnerId))) {
            event.debug(fn, "Owner[%lu] is in ex list, so we need to set email in xml option",
                        static_cast<unsigned long>(m_scheduleOwnerId));
            addresses = m_emailAddresses;
        }
        id = static_cast<int>(externalUsers.front());
        runAs = static_cast<int64_t>(externalUsersRunAs.front());
    } else if (!userGroups.empty()) {
        id = static_cast<int>(userGroups.front());
        runAs = static_cast<int64_t>(userGroupsRunAs.front());
        isUser = false;
    } else if (!externalGroups.empty()) {
        id = static_cast<int>(externalGroups.front());
        runAs = static_cast<int64_t>(externalGroupsRunAs.front());
        isUser = false;
    } else {
        return kEntrySkipped;
    }
    CNMessageBase* common = rptsec::commonOptionsForWrite(jobOptions);
    if (!common) return kEntrySkipped;

    task.setUserId(runAs);
    task.setOwnerId(runAs);
    setRecipients(*common, users, userGroups, addresses, externalUsers, externalGroups, event, names);
    // The report takes the user id of the options over the task's: it must
    // be the entry's run-as user, or every entry would see what the options'
    // user (the owner) sees.
    common->setInt64(RptCommon::userId, runAs);
    if (jobOptions.serialize(options) != 0) return kEntryNotStored;
    event.debug(fn, "modified options: %s", CNXmlForLog(options).c_str());
    return SetXmlOption(options, event) == 0 ? 0 : kEntryNotStored;
}

void EvReportMgr::LoadUGIdFromPermElement(const CNMessageBase& entry, const CNMessageBase& options,
                                          std::vector<unsigned long>& users, std::vector<unsigned long>& externalUsers,
                                          std::vector<unsigned long>& userGroups,
                                          std::vector<unsigned long>& externalGroups,
                                          std::vector<unsigned long>& usersRunAs,
                                          std::vector<unsigned long>& externalUsersRunAs,
                                          std::vector<unsigned long>& userGroupsRunAs,
                                          std::vector<unsigned long>& externalGroupsRunAs) {
    rptsec::EntryLists lists;
    rptsec::classifyEntry(entry, options, lists);
    users = lists.users;
    externalUsers = lists.externalUsers;
    userGroups = lists.userGroups;
    externalGroups = lists.externalGroups;
    usersRunAs = lists.usersRunAs;
    externalUsersRunAs = lists.externalUsersRunAs;
    userGroupsRunAs = lists.userGroupsRunAs;
    externalGroupsRunAs = lists.externalGroupsRunAs;
}

bool EvReportMgr::IsInVector(std::vector<unsigned long>& ids, int id) { return rptsec::isInVector(ids, id); }

void EvReportMgr::setRecipients(CNMessageBase& options, std::vector<unsigned long>& users,
                                std::vector<unsigned long>& userGroups, std::vector<std::string>& addresses,
                                std::vector<unsigned long>& externalUsers, std::vector<unsigned long>& externalGroups,
                                EvEvent&, std::string& names) {
    rptsec::setRecipients(
        options, users, userGroups, addresses, externalUsers, externalGroups,
        [this](int id, bool isUser) {
            std::string name;
            const int rc = isUser ? rptcfg::loadLoginNameByUserId(id, name) : rptcfg::loadLoginNameByGroupId(id, name);
            if (rc != 0 && rc != DB_NO_DATA && m_recipientNameError == 0) m_recipientNameError = rc;
            return name;
        },
        names);
}

int EvReportMgr::SetXmlOption(std::string options, EvEvent& event) {
    const char* fn = "EvReportMgr::SetXmlOption";
    event.debug(fn, "updated options: %s", CNXmlForLog(options).c_str());
    if (m_jobId > static_cast<unsigned long long>(INT_MAX)) {
        // The procedure takes a 32-bit job id: a larger id would name
        // another job.
        event.error(fn, "Job id [%llu] does not fit the job id of RptSetXMLJobOptions; options not stored.", m_jobId);
        return -1;
    }
    RptSetXMLJobOptions rec(nullptr);
    // Bound values only: the options hold addresses, titles and templates
    // that users typed.
    int rc = rec.setYVDBValues(new YVDBInt(static_cast<int>(m_jobId)), new YVDB_string(options), new YVDBInt(1));
    if (rc == 0) rc = rec.getOneRow(rec.getDataPtr(), true, -1, 0);
    if (rc != 0) {
        event.debug(fn, "Failed to set job options");
        return -1;
    }
    return 0;
}
