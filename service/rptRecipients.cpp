// Recipients of a report mail from the common report options.
#include "rptRecipients.h"
#include "YvText.h"

#include <climits>

#include "CNMessageBase.h"
#include "CNsmtp.h"
#include "Db/Tbl/UMGroups.h"
#include "Db/Tbl/UMUsers.h"
#include "EvDebug.h"
#include "report/delivery/RecipientChecks.h"
#include "report/delivery/mailRpt.h"
#include "rptConfigRecords.h"
#include "rptOptionFields.h"

namespace rptrcpt {

namespace {

// Ids of users and groups are 32-bit signed in the management database: a
// larger (or negative) id from the options names nobody and is refused,
// never narrowed into another id.
bool idInRange(long long id, const char* what, Lists& lists, EvDebug& log) {
    // Both ends are inclusive: 0 and 2147483647 pass, while -1 and 2147483648 are refused. Callers
    // rely on this check before they cast the id to unsigned or to int, since within this range
    // both casts keep the value.
    if (id >= 0 && id <= INT_MAX) return true;
    ++lists.refused;
    lists.leftOut.push_back(std::string(what) + " id [" + std::to_string(id) + "]");
    log.error("EvReportMgr::getRecipients", "Refused %s id [%lld] of the report options: it is out of range.", what,
              id);
    return false;
}

// Whether a recipient of this state is mailed; a state that could not be
// read is noted in lists, a disabled recipient named for the job's event
// (name: its login or group name, read only then).
template <class NameOf>
bool mailable(RcpState state, const char* what, unsigned long id, NameOf nameOf, Lists& lists) {
    // The flag is only ever set here, so one failed lookup stays visible after later ones succeed.
    // The id itself is not added to leftOut.
    if (state == RcpState::DatabaseError) lists.lookupFailed = true;
    if (state == RcpState::Disabled) {
        // An empty name falls back to the id, so a disabled user 7 without a readable login is
        // listed as "user id [7]" and not as "user []".
        const std::string name = nameOf(static_cast<int>(id));
        lists.leftOut.push_back(name.empty() ? std::string(what) + " id [" + std::to_string(id) + "]"
                                             : std::string(what) + " [" + name + "]");
    }
    // Any state but Enabled keeps the recipient out, including a state that could not be read.
    return state == RcpState::Enabled;
}

}  // namespace

// Cuts at semicolons, trims spaces and tabs and drops empty pieces: "a; ;b" gives "a" and "b".
// Nothing is validated here; gather checks each piece.
std::vector<std::string> splitAddresses(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The bound includes size() because a text ending in a semicolon leaves start equal to size(),
    // where substr still gives an empty piece. After the last piece start is size() + 1, which
    // ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        size_t b = piece.find_first_not_of(" \t");
        size_t e = piece.find_last_not_of(" \t");
        // A piece of blanks only has no first non-blank, so b must be tested before it is used as
        // a position.
        piece = b == std::string::npos ? std::string() : piece.substr(b, e - b + 1);
        if (!piece.empty()) out.push_back(piece);
        start = end + 1;
    }
    return out;
}

// Fills lists from the five recipient options and returns true when at least one recipient was
// accepted. Refused or disabled entries do not stop the run; they are recorded in lists, so a
// caller can report them whatever the result.
bool gather(const CNMessageBase* common, Lists& lists) {
    EvDebug log;
    const char* fn = "EvReportMgr::getRecipients";
    log.debugLvl(10, fn, "Entry");
    // Clears what an earlier call left, so the counters, flags and names describe this run alone.
    lists = Lists();
    int count = 0;
    // A null common is read through this empty message, which spares each block below a null
    // check. It is static, so the reference o stays valid for the whole call.
    static const CNMessageBase none;
    const CNMessageBase& o = common ? *common : none;

    const auto& users = o.getList(RptCommon::EmailUsers);
    if (users.empty()) log.debugLvl(10, fn, "EmailUsers size = 0");
    for (const auto& u : users) {
        // The range test comes before the cast and the state lookup: a negative id cast to
        // unsigned long would turn into a huge number.
        if (!idInRange(u.getInt64(RptUser::userId), "user", lists, log)) continue;
        unsigned long id = static_cast<unsigned long>(u.getInt64(RptUser::userId));
        if (!mailable(userState(static_cast<unsigned>(id)), "user", id, loginNameByUserId, lists)) continue;
        log.debugLvl(10, fn, "EmailUsers pushing UserId[%d]", static_cast<int>(id));
        lists.users.push_back(id);
        ++count;
    }
    const auto& external = o.getList(RptCommon::EmailExternalUsers);
    if (external.empty()) log.debugLvl(10, fn, "EmailExternalUsers size = 0");
    for (const auto& u : external) {
        if (!idInRange(u.getInt64(RptUser::userId), "external user", lists, log)) continue;
        unsigned long id = static_cast<unsigned long>(u.getInt64(RptUser::userId));
        if (!mailable(userState(static_cast<unsigned>(id)), "external user", id, loginNameByUserId, lists)) continue;
        log.debugLvl(10, fn, "EmailUsers pushing EmailExternalUserId[%d]", static_cast<int>(id));
        // External users join the same list as the internal ones, so handOver passes both on in
        // one call. Duplicates are not removed: an id present in both options is listed twice.
        lists.users.push_back(id);
        ++count;
    }
    const auto& groups = o.getList(RptCommon::EmailUserGroups);
    if (groups.empty()) log.debugLvl(10, fn, "EmailUserGroups size = 0");
    for (const auto& g : groups) {
        if (!idInRange(g.getInt64(RptUserGroup::userGroupId), "user group", lists, log)) continue;
        unsigned long id = static_cast<unsigned long>(g.getInt64(RptUserGroup::userGroupId));
        if (!mailable(groupState(static_cast<unsigned>(id)), "user group", id, groupNameById, lists)) continue;
        log.debugLvl(10, fn, "EmailUsers pushing EmailUserGroupId[%d]", static_cast<int>(id));
        lists.userGroups.push_back(id);
        ++count;
    }
    const auto& texts = o.getStringList(RptCommon::EmailAddresses);
    if (texts.empty()) log.debugLvl(10, fn, "EmailAddresses size = 0");
    for (const auto& text : texts) {
        for (const auto& address : splitAddresses(text)) {
            // An invalid address drops only itself, and the other pieces of the same text are
            // still taken. It goes to refusedAddresses, whereas a refused id goes to leftOut.
            if (!CNsmtp::IsValidAddress(address)) {
                log.error(fn, "Refused invalid e-mail address [%s] of the report options.",
                          logValue(address, 300).c_str());
                ++lists.refused;
                lists.refusedAddresses.push_back(address);
                continue;
            }
            log.debugLvl(10, fn, "EmailUsers pushing EmailAddress[%s]", logValue(address).c_str());
            lists.addresses.push_back(address);
            ++count;
        }
    }
    const auto& extGroups = o.getList(RptCommon::EmailExternalUserGroups);
    if (extGroups.empty()) log.debugLvl(10, fn, "EmailExternalUserGroups size = 0");
    for (const auto& g : extGroups) {
        if (!idInRange(g.getInt64(RptUserGroup::userGroupId), "external user group", lists, log)) continue;
        unsigned long id = static_cast<unsigned long>(g.getInt64(RptUserGroup::userGroupId));
        // No name is looked up for an external group: the lambda returns an empty string, so
        // mailable names a disabled one by its id.
        if (!mailable(extGroupState(static_cast<unsigned>(id)), "external group", id, [](int) { return std::string(); }, lists))
            continue;
        log.debugLvl(10, fn, "EmailUsers pushing EmailExternalUserGroupId[%d]", static_cast<int>(id));
        // Kept apart from userGroups because whether the group is a company one is settled only in
        // handOver.
        lists.externalGroups.push_back(id);
        ++count;
    }
    log.debugLvl(10, fn, "Exit, returning [%s]", count >= 1 ? "true" : "false");
    // count equals the combined size of the four recipient lists, so false means that there is
    // nobody to mail.
    return count >= 1;
}

// Out-of-range ids are only logged here, with no entry in a Lists as gather makes. The state of an
// excluded user is not looked up.
std::vector<unsigned long> excludedUsers(const CNMessageBase& common) {
    EvDebug log;
    const char* fn = "EvReportMgr::disposeReport";
    std::vector<unsigned long> excluded;
    for (const auto& u : common.getList(RptCommon::excludedUsers)) {
        const long long id = static_cast<long long>(u.getInt64(RptUser::userId));
        if (id < 0 || id > INT_MAX) {
            log.error(fn, "Excluded user id [%lld] is out of range and is ignored.", id);
            continue;
        }
        log.debugLvl(10, fn, "Excluding UserId[%d] from Email", static_cast<int>(id));
        excluded.push_back(static_cast<unsigned long>(id));
    }
    return excluded;
}

// Passes the gathered lists to mail. Returns 0, or the first error met while reading the kind of
// an external group; the remaining recipients are handed over even then.
int handOver(mailRpt& mail, const Lists& lists, const std::function<bool(unsigned long)>& isCompany) {
    EvDebug log;
    const char* fn = "EvReportMgr::setMailParameter";
    int failure = 0;
    // Starts as a copy of the user groups, and company external groups are added to it. With
    // userGroups {3}, externalGroups {7, 9} and only 7 a company, kind1 becomes {3, 7} and kind2
    // {9}.
    std::vector<unsigned long> kind1 = lists.userGroups;
    std::vector<unsigned long> kind2;
    for (unsigned long id : lists.externalGroups) {
        bool company = false;
        // A supplied isCompany replaces the lookup through companyGroup and has no way to report
        // an error, so failure can be set only when it is empty.
        if (isCompany) {
            company = isCompany(id);
        } else if (const int rc = companyGroup(id, company); rc != 0) {
            // Neither kind is known to be right: the group gets no mail.
            log.error(fn, "The kind of external user group [%lu] cannot be read (error [%d]); it is not mailed.", id,
                      rc);
            if (failure == 0) failure = rc;
            continue;
        }
        (company ? kind1 : kind2).push_back(id);
    }
    // Each setUsers call is made only for a list that has entries. The second argument tells the
    // kinds apart: 0 for users, 1 for kind1, 2 for kind2; addresses go in without one.
    if (!lists.users.empty()) {
        log.debugLvl(10, fn, "FailmailRpt: Adding [%zd] Users", lists.users.size());
        mail.setUsers(lists.users, 0);
    }
    if (!kind1.empty()) {
        log.debugLvl(10, fn, "FailmailRpt: Adding [%zd] HS Groups", kind1.size());
        mail.setUsers(kind1, 1);
    }
    if (!lists.addresses.empty()) {
        log.debugLvl(10, fn, "FailmailRpt: Adding [%zd] email addresses", lists.addresses.size());
        mail.setUsers(lists.addresses);
    }
    if (!kind2.empty()) {
        log.debugLvl(10, fn, "mailRpt: Adding [%zd] external groups", kind2.size());
        mail.setUsers(kind2, 2);
    }
    return failure;
}

// Returns 0 with the answer in company, or the lookup's error code unchanged. On an error company
// must not be used.
int companyGroup(unsigned long groupId, bool& company) {
    EvDebug log;
    const int rc = rptcfg::isCompanyGroup(static_cast<long long>(groupId), company);
    if (rc != 0) return rc;
    if (company)
        log.debug("isCompanyGroup", "id [%ld] is company.", static_cast<long>(groupId));
    else
        log.debug("isCompanyGroup", "id [%ld] is not company.", static_cast<long>(groupId));
    return 0;
}

// A failed lookup also gives false here; callers that must tell it from a group that is no company
// use companyGroup.
bool isCompanyGroup(unsigned long groupId) {
    bool company = false;
    return companyGroup(groupId, company) == 0 && company;
}

// Any nonzero result of the read gives an empty string, which mailable replaces by the id.
std::string loginNameByUserId(int userId) {
    UMUsers rec(nullptr);
    rec.setIsolationType(4);
    rec.setWhere("id = ?");
    rec.setWhereValues({DBBindValue::ofInt(userId)});
    if (rec.getOneRow(rec.getDataPtr(), false, -1, 0) != 0) return "";
    return rec.getDataPtr()->login;
}

// Has the same signature as loginNameByUserId, so that gather can pass either one to mailable as
// nameOf.
std::string groupNameById(int groupId) {
    UMGroups rec(nullptr);
    rec.setIsolationType(4);
    rec.setWhere("id = ?");
    rec.setWhereValues({DBBindValue::ofInt(groupId)});
    if (rec.getOneRow(rec.getDataPtr(), false, -1, 0) != 0) return "";
    return rec.getDataPtr()->name;
}

}  // namespace rptrcpt
