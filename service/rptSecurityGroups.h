// End-user security: the permission entries of a scheduled report and the
// rewrite of the job's options for one entry.
//
// The permission sort (procedure sec_sortUsersOrGroupsByPermissions) answers
// with a TMMsg::ReportsEndUserSecurityReq: a list of permission entries
// (TMMsg::ReportsUserorGroupsReq), each a list of members
// (TMMsg::ReportUserInfo: id, run-as user id, kind 13 user / other group).
// For each entry the report manager rewrites the job's options so that the
// entry's members are the only recipients, and generates one report that
// runs with the rights of the entry's run-as user.  This unit holds the
// pieces of that rewrite that need no database: the classification of an
// entry's members, the choice of its representative, and the rewrite of the
// recipient lists.  EvReportMgrSecurity.cpp drives them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CNMessageBase.h"

namespace rptsec {

// Field coordinates of the sort result.
namespace Field {
constexpr unsigned long ReqClassKey = 203594263;
constexpr unsigned long EntryClassKey = 211090237;
constexpr unsigned long MemberClassKey = 206043277;
constexpr CNFieldRef entries{1, 1, ReqClassKey, 8457901, 12, 5601};
constexpr CNFieldRef members{3, 3, EntryClassKey, 10915336, 12, 5602};
constexpr CNFieldRef memberId{1, 1, MemberClassKey, 2829894, 0, 0};
constexpr CNFieldRef runAsUserId{2, 2, MemberClassKey, 15383131, 0, 0};
constexpr CNFieldRef kind{11, 11, MemberClassKey, 12041062, 0, 0};
}  // namespace Field

// Member kind of a user; every other value is a user group.
constexpr int64_t kKindUser = 13;

// The common report options of a job options message, or null when the
// chain JobOption / reportJobOption / reportOption / commonOpt is absent.
const CNMessageBase* commonOptions(const CNMessageBase& jobOptions);
// The same, writable; null (and nothing created) when the chain is absent.
CNMessageBase* commonOptionsForWrite(CNMessageBase& jobOptions);

// True when id (widened to unsigned 64 bits) is in ids.
bool isInVector(const std::vector<unsigned long>& ids, int id);

// The members of one permission entry, sorted into four lists, each with
// its parallel list of run-as user ids, in entry order:
//   users            kind 13 and not among the starting EmailExternalUsers
//   externalUsers    kind 13 and among the starting EmailExternalUsers
//   userGroups       other kinds and among the starting EmailUserGroups
//   externalGroups   other kinds and not among the starting EmailUserGroups
struct EntryLists {
    std::vector<unsigned long> users, externalUsers, userGroups, externalGroups;
    std::vector<unsigned long> usersRunAs, externalUsersRunAs, userGroupsRunAs, externalGroupsRunAs;
    bool empty() const {
        return users.empty() && externalUsers.empty() && userGroups.empty() && externalGroups.empty();
    }
};
// Fills lists (emptied first) from entry and the starting job options.
void classifyEntry(const CNMessageBase& entry, const CNMessageBase& jobOptions, EntryLists& lists);

// The member that stands for the entry: the first user, else the first
// external user, else the first user group, else the first external group.
struct Representative {
    bool found = false;
    int id = 0;
    bool isUser = true;
    int64_t runAsUserId = 0;
    // The task's owner is among the (external) users chosen from: the free
    // e-mail addresses of the job go with this entry.
    bool ownerInList = false;
};
Representative chooseRepresentative(const EntryLists& lists, int64_t ownerId);

// Name of a user (login) or user group; "" when it cannot be read.
using NameLookup = std::function<std::string(int id, bool isUser)>;

// Replaces the five recipient lists of the common options: EmailUsers,
// EmailExternalUsers, EmailUserGroups, EmailExternalUserGroups (one entity
// per id, in order) and EmailAddresses; every other field keeps its value.
// names receives " " + name for every member, users first, then external
// users, user groups and external groups.
void setRecipients(CNMessageBase& common, const std::vector<unsigned long>& users,
                   const std::vector<unsigned long>& userGroups, const std::vector<std::string>& addresses,
                   const std::vector<unsigned long>& externalUsers, const std::vector<unsigned long>& externalGroups,
                   const NameLookup& lookup, std::string& names);

// The permission request: the task's owner joins EmailUsers (after the
// users already listed).
void addOwnerToUsers(CNMessageBase& common, int64_t ownerId);

// The rewrite of the job options for one entry, without storing it: the
// recipient lists (setRecipients) and the user id of the common options,
// which becomes the run-as user (the report takes that id over the task's).
struct EntryRewrite {
    bool skip = true;  // no member of any kind, or no common options
    int id = 0;        // the representative
    bool isUser = true;
    int64_t runAsUserId = 0;  // the user the entry's report runs as
    std::string names;        // the members' names
    std::string options;      // the rewritten job options (serialised)
};
// options: the starting job options (serialised); entry: one permission
// entry; ownerId: the task's owner; addresses: the job's free addresses,
// which go to the entry that holds the owner among its users.
EntryRewrite rewriteForEntry(const std::string& options, const CNMessageBase& entry, int64_t ownerId,
                             const std::vector<std::string>& addresses, const NameLookup& lookup);

// The permission entries of a sort result (serialised
// TMMsg::ReportsEndUserSecurityReq); false when the text does not read.
bool readEntries(const std::string& sortResult, std::vector<CNMessageBase>& entries);

}  // namespace rptsec
