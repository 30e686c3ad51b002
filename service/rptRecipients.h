// Recipients of a report mail, from the job's common report options.
//
// gather() reads, in this order, EmailUsers then EmailExternalUsers (user
// ids), EmailUserGroups (group ids), EmailAddresses (texts split at ";") and
// EmailExternalUserGroups (external group ids); disabled users and groups
// are left out, each list keeps the order of the options and nothing
// removes duplicates.  Addresses are trimmed of surrounding blanks and
// checked (one "@", no CR, LF or control characters, a length cap); an
// empty piece is dropped and an invalid address is refused with a log line.
//
// handOver() enters the lists into a mail in the order users, user groups
// (with the external groups that are company groups), addresses, the other
// external groups: that order decides who is left out when the mail's 100
// recipients are reached.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CNMessageBase;
class mailRpt;

namespace rptrcpt {

struct Lists {
    std::vector<unsigned long> users;
    std::vector<unsigned long> userGroups;
    std::vector<std::string> addresses;
    std::vector<unsigned long> externalGroups;
    // Whether the state of a recipient could not be read (that recipient
    // was left out).
    bool lookupFailed = false;
    // Recipients the options name that were refused as invalid (an address
    // that fails the check, an id out of range): a mail whose recipients
    // were all refused reaches nobody, which is not the same as a mail the
    // options never asked for.
    size_t refused = 0;
    // The invalid addresses among them, as the options gave them.
    std::vector<std::string> refusedAddresses;
    // Users and groups the options name that get no mail because they name
    // nobody (an id out of range) or are disabled or deleted: "user [login]",
    // "user id [N]", "user group [name]", ... for the job's event.
    std::vector<std::string> leftOut;
    bool empty() const { return users.empty() && userGroups.empty() && addresses.empty() && externalGroups.empty(); }
};

// The pieces of one EmailAddresses text, split at ";" (a run of ";" is one
// separator), trimmed; empty pieces are dropped.
std::vector<std::string> splitAddresses(const std::string& text);

// Fills lists (emptied first) from the common options (null: none); true
// when at least one recipient was taken.  A recipient whose state cannot be
// read is left out and sets lists.lookupFailed; an invalid one is left out
// and counted in lists.refused.
bool gather(const CNMessageBase* common, Lists& lists);

// The user ids that the options exclude from the members of user groups
// (excluded users), each logged; an id out of range is logged and ignored.
std::vector<unsigned long> excludedUsers(const CNMessageBase& common);

// Hands the lists to the mail.  isCompany decides for each external group
// whether it goes with the user groups (default: companyGroup).  0, or the
// database error of the first external group whose kind could not be read
// (such a group is left out of the mail).
int handOver(mailRpt& mail, const Lists& lists,
             const std::function<bool(unsigned long)>& isCompany = std::function<bool(unsigned long)>());

// A user group whose directory provider is a company (serviceType 5):
// 0 with the answer in company, or the database error (company false).
int companyGroup(unsigned long groupId, bool& company);
// The same; false also when it cannot be read.
bool isCompanyGroup(unsigned long groupId);
// Login name of a user, name of a user group; "" when it cannot be read.
std::string loginNameByUserId(int userId);
std::string groupNameById(int groupId);

}  // namespace rptrcpt
