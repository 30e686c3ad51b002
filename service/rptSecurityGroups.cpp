/*
 * Rewrites the serialised options of a report job for one permission entry at a time, so that the
 * entry's members replace the recipients. readEntries unpacks the entries; for each,
 * rewriteForEntry parses the starting options afresh, sorts the members with classifyEntry, lets
 * chooseRepresentative pick the one that supplies the run-as user, and writes the lists back with
 * setRecipients. Sorting has to come before writing, because it compares the members with the very
 * lists that setRecipients replaces. Nothing is kept between calls, so one entry's rewrite does
 * not affect the next.
 */
#include "rptSecurityGroups.h"

#include "rptOptionFields.h"

namespace rptsec {

// Each level is tested with isSet before getObject reads it, so null means that some link of the
// chain is absent. The caller does not own the result.
const CNMessageBase* commonOptions(const CNMessageBase& jobOptions) {
    if (!jobOptions.isSet(RptJobOpt::reportJobOption)) return nullptr;
    const CNMessageBase& reportJob = jobOptions.getObject(RptJobOpt::reportJobOption);
    if (!reportJob.isSet(RptReportJob::reportOption)) return nullptr;
    const CNMessageBase& reportOption = reportJob.getObject(RptReportJob::reportOption);
    if (!reportOption.isSet(RptOption::commonOpt)) return nullptr;
    return &reportOption.getObject(RptOption::commonOpt);
}

CNMessageBase* commonOptionsForWrite(CNMessageBase& jobOptions) {
    // The read-only walk runs first, so object() is called only on a chain known to exist and an
    // absent one is left as it was.
    if (!commonOptions(jobOptions)) return nullptr;
    CNMessageBase* reportJob = jobOptions.object(RptJobOpt::reportJobOption);
    CNMessageBase* reportOption = reportJob ? reportJob->object(RptReportJob::reportOption) : nullptr;
    return reportOption ? reportOption->object(RptOption::commonOpt) : nullptr;
}

bool isInVector(const std::vector<unsigned long>& ids, int id) {
    // Going through long extends the sign: -1 becomes 18446744073709551615 on 64-bit Linux, the
    // same value classifyEntry stores for an int64 of -1. A detour through unsigned int would give
    // 4294967295 and miss it.
    const unsigned long wide = static_cast<unsigned long>(static_cast<long>(id));
    for (unsigned long v : ids)
        if (v == wide) return true;
    return false;
}

void classifyEntry(const CNMessageBase& entry, const CNMessageBase& jobOptions, EntryLists& lists) {
    lists = EntryLists();
    // The starting external users and user groups decide between the lists.
    std::vector<unsigned long> startExternalUsers, startGroups;
    // Without common options both starting lists stay empty, so members of kind user all land in
    // users and the others in externalGroups.
    if (const CNMessageBase* common = commonOptions(jobOptions)) {
        for (const CNMessageBase& u : common->getList(RptCommon::EmailExternalUsers))
            startExternalUsers.push_back(static_cast<unsigned long>(u.getInt64(RptUser::userId)));
        for (const CNMessageBase& g : common->getList(RptCommon::EmailUserGroups))
            startGroups.push_back(static_cast<unsigned long>(g.getInt64(RptUserGroup::userGroupId)));
    }
    if (!entry.isSet(Field::members)) return;
    for (const CNMessageBase& m : entry.getList(Field::members)) {
        const int64_t id = m.getInt64(Field::memberId);
        const unsigned long runAs = static_cast<unsigned long>(m.getInt64(Field::runAsUserId));
        const int narrow = static_cast<int>(id);
        // With starting external users {7} and starting groups {20}, the users 7 and 8 go to
        // externalUsers and users, the groups 20 and 21 to userGroups and externalGroups. Each
        // branch pushes id and run-as id together; chooseRepresentative relies on the equal
        // positions.
        if (m.getInt64(Field::kind) == kKindUser) {
            if (isInVector(startExternalUsers, narrow)) {
                lists.externalUsers.push_back(static_cast<unsigned long>(id));
                lists.externalUsersRunAs.push_back(runAs);
            } else {
                lists.users.push_back(static_cast<unsigned long>(id));
                lists.usersRunAs.push_back(runAs);
            }
        } else if (isInVector(startGroups, narrow)) {
            lists.userGroups.push_back(static_cast<unsigned long>(id));
            lists.userGroupsRunAs.push_back(runAs);
        } else {
            lists.externalGroups.push_back(static_cast<unsigned long>(id));
            lists.externalGroupsRunAs.push_back(runAs);
        }
    }
}

Representative chooseRepresentative(const EntryLists& lists, int64_t ownerId) {
    Representative r;
    const unsigned long owner = static_cast<unsigned long>(ownerId);
    // Reads the front of both lists, so it may be called only for a list that is not empty.
    auto take = [&r](const std::vector<unsigned long>& ids, const std::vector<unsigned long>& runAs, bool isUser) {
        r.found = true;
        r.id = static_cast<int>(ids.front());
        r.runAsUserId = static_cast<int64_t>(runAs.front());
        r.isUser = isUser;
    };
    auto holdsOwner = [owner](const std::vector<unsigned long>& ids) {
        for (unsigned long v : ids)
            if (v == owner) return true;
        return false;
    };
    if (!lists.users.empty()) {
        // The owner is looked for only in the list the representative comes from: with users {8},
        // external users {7} and owner 7, ownerInList is false. For a group it stays false.
        r.ownerInList = holdsOwner(lists.users);
        take(lists.users, lists.usersRunAs, true);
    } else if (!lists.externalUsers.empty()) {
        r.ownerInList = holdsOwner(lists.externalUsers);
        take(lists.externalUsers, lists.externalUsersRunAs, true);
    } else if (!lists.userGroups.empty()) {
        take(lists.userGroups, lists.userGroupsRunAs, false);
    } else if (!lists.externalGroups.empty()) {
        take(lists.externalGroups, lists.externalGroupsRunAs, false);
    }
    return r;
}

namespace {

void replaceEntities(CNMessageBase& common, const CNFieldRef& list, const CNFieldRef& idField,
                     const std::vector<unsigned long>& ids, bool isUser, const NameLookup& lookup, std::string& names) {
    // Clearing comes first, so an empty ids leaves the list empty instead of keeping the old
    // recipients.
    common.clearField(list.index, list.classKey, list.fieldKey);
    for (unsigned long id : ids) {
        CNMessageBase* e = common.addObject(list);
        if (e) e->setInt64(idField, static_cast<int64_t>(id));
        // The blank is added even without a lookup or for an unreadable name, so names starts with
        // a blank as soon as there is one member.
        names += " ";
        if (lookup) names += lookup(static_cast<int>(id), isUser);
    }
}

}  // namespace

// The four id lists have the same type, so the compiler does not notice swapped arguments;
// externalUsers comes after addresses, not next to users.
void setRecipients(CNMessageBase& common, const std::vector<unsigned long>& users,
                   const std::vector<unsigned long>& userGroups, const std::vector<std::string>& addresses,
                   const std::vector<unsigned long>& externalUsers, const std::vector<unsigned long>& externalGroups,
                   const NameLookup& lookup, std::string& names) {
    names.clear();
    replaceEntities(common, RptCommon::EmailUsers, RptUser::userId, users, true, lookup, names);
    replaceEntities(common, RptCommon::EmailExternalUsers, RptUser::userId, externalUsers, true, lookup, names);
    replaceEntities(common, RptCommon::EmailUserGroups, RptUserGroup::userGroupId, userGroups, false, lookup, names);
    replaceEntities(common, RptCommon::EmailExternalUserGroups, RptUserGroup::userGroupId, externalGroups, false,
                    lookup, names);
    common.clearField(RptCommon::EmailAddresses.index, RptCommon::EmailAddresses.classKey,
                      RptCommon::EmailAddresses.fieldKey);
    for (const std::string& a : addresses) common.addString(RptCommon::EmailAddresses, a);
}

// Does not look whether the owner is listed already; in that case the id stands in EmailUsers
// twice.
void addOwnerToUsers(CNMessageBase& common, int64_t ownerId) {
    CNMessageBase* e = common.addObject(RptCommon::EmailUsers);
    if (e) e->setInt64(RptUser::userId, ownerId);
}

EntryRewrite rewriteForEntry(const std::string& options, const CNMessageBase& entry, int64_t ownerId,
                             const std::vector<std::string>& addresses, const NameLookup& lookup) {
    // skip starts as true and is cleared only after serialize succeeds, so each early return means
    // "no report for this entry". names can already be filled by then, so callers have to test
    // skip.
    EntryRewrite out;
    CNMessageBase jobOptions(12, 262);
    jobOptions.unserialize(options);
    EntryLists lists;
    classifyEntry(entry, jobOptions, lists);
    const Representative rep = chooseRepresentative(lists, ownerId);
    if (!rep.found) return out;
    CNMessageBase* common = commonOptionsForWrite(jobOptions);
    if (!common) return out;

    // The free addresses go only with an entry that holds the owner; for the others the empty
    // vector makes setRecipients wipe them, so that they don't get a copy from every entry's
    // report.
    const std::vector<std::string> entryAddresses = rep.ownerInList ? addresses : std::vector<std::string>();
    setRecipients(*common, lists.users, lists.userGroups, entryAddresses, lists.externalUsers, lists.externalGroups,
                  lookup, out.names);
    common->setInt64(RptCommon::userId, rep.runAsUserId);
    if (jobOptions.serialize(out.options) != 0) return out;
    out.skip = false;
    out.id = rep.id;
    out.isUser = rep.isUser;
    out.runAsUserId = rep.runAsUserId;
    return out;
}

bool readEntries(const std::string& sortResult, std::vector<CNMessageBase>& entries) {
    entries.clear();
    CNMessageBase req(12, 605);
    if (!req.isValid() || req.unserialize(sortResult) != 0) return false;
    // A readable result without entries returns true with an empty list, which keeps "nobody has
    // an entry" apart from "could not be read".
    if (req.isSet(Field::entries)) entries = req.getList(Field::entries);
    return true;
}

}  // namespace rptsec
