/*
 * Decides whether a user, a user group or an external group counts as enabled. The state functions
 * read the row from the current RecipientDirectory and, for users and user groups, go on to the
 * row of the provider. The bool functions fold the three states into two by comparing with
 * Enabled, so a database error reads as disabled there. No state is kept here between calls.
 */
#include "report/delivery/RecipientChecks.h"

#include "report/delivery/RecipientDirectory.h"

#include "EvEvent.h"

#include <string>

bool isUserDisabled(unsigned int userId) { return userState(userId) != RcpState::Enabled; }

bool isGroupDisabled(unsigned int groupId) { return groupState(groupId) != RcpState::Enabled; }

RcpState userState(unsigned int userId) {
    EvEvent log;
    const char* fn = "isUserDisabled";
    RecipientDirectory& dir = RecipientDirectory::current();
    std::string error;
    RcpUserRow user;
    int rc = dir.userById(userId, user, error);
    // Returns before the provider is read, so a user without a row is reported as enabled whatever
    // the provider's state.
    if (rc == RecipientDirectory::NO_ROW) {
        log.debugLvl(6, fn, "Error fetching User[%s]", error.empty() ? "no row" : error.c_str());
        return RcpState::Enabled;
    }
    if (rc != RecipientDirectory::ROW) {
        log.error(fn, "Error fetching User[%s]; the state of user [%d] is unknown.", error.c_str(), userId);
        return RcpState::DatabaseError;
    }
    // The user's own state is kept instead of returned at once, because the provider is still read
    // and logged for a disabled user.
    bool disabled = false;
    if (user.enabled == 0) {
        disabled = true;
        log.debugLvl(6, fn, "User [%d] Disabled", userId);
    }
    RcpProviderRow provider;
    // The same string served the first read; a text left in it would hide the "no provider row"
    // wording below.
    error.clear();
    rc = dir.providerOfUser(userId, provider, error);
    if (rc != RecipientDirectory::ROW) {
        log.debugLvl(6, fn, "Error fetching User[%s]", error.empty() ? "no provider row" : error.c_str());
        if (rc != RecipientDirectory::NO_ROW) {
            log.error(fn, "Error fetching the provider of user [%d]; the state of the user is unknown.", userId);
            // A user already known to be disabled needs no provider to settle the state, so the
            // failed read does not turn the answer into an error.
            return disabled ? RcpState::Disabled : RcpState::DatabaseError;
        }
        return disabled ? RcpState::Disabled : RcpState::Enabled;
    }
    if (provider.enabled == 0) {
        disabled = true;
        log.debugLvl(6, fn, "User [%d] Disabled in UMDSProviders", userId);
    }
    log.debugLvl(6, fn, "User [%d] returns data [%d]", userId, disabled ? 1 : 0);
    return disabled ? RcpState::Disabled : RcpState::Enabled;
}

RcpState groupState(unsigned int groupId) {
    EvEvent log;
    const char* fn = "isGroupDisabled";
    RecipientDirectory& dir = RecipientDirectory::current();
    std::string error;
    RcpGroupRow group;
    int rc = dir.groupById(groupId, group, error);
    if (rc != RecipientDirectory::ROW) {
        log.debugLvl(6, fn, "Error fetching group[%s]", error.empty() ? "no row" : error.c_str());
        // Unlike a user, a group without a row is disabled, and so is one without a provider row
        // further down.
        return rc == RecipientDirectory::NO_ROW ? RcpState::Disabled : RcpState::DatabaseError;
    }
    // The flags are tested as a whole: a single set bit, whichever it is, gets the group past this
    // test.
    if (group.groupFlags == 0) {
        log.debugLvl(6, fn, "group [%d] Disabled", groupId);
        return RcpState::Disabled;
    }
    RcpProviderRow provider;
    error.clear();
    rc = dir.providerOfGroup(groupId, provider, error);
    if (rc != RecipientDirectory::ROW) {
        log.debugLvl(6, fn, "Error fetching group[%s]", error.empty() ? "no provider row" : error.c_str());
        return rc == RecipientDirectory::NO_ROW ? RcpState::Disabled : RcpState::DatabaseError;
    }
    if (provider.enabled == 0) {
        log.debugLvl(6, fn, "group [%d] Disabled in UMDSProviders", groupId);
        return RcpState::Disabled;
    }
    log.debugLvl(6, fn, "group [%d] is enabled", groupId);
    return RcpState::Enabled;
}

bool isExtGroupDisabled(unsigned int groupId) { return extGroupState(groupId) != RcpState::Enabled; }

RcpState extGroupState(unsigned int groupId) {
    EvEvent log;
    RecipientDirectory& dir = RecipientDirectory::current();
    std::string error;
    RcpExtGroupRow group;
    int rc = dir.extGroupById(groupId, group, error);
    if (rc != RecipientDirectory::ROW && rc != RecipientDirectory::NO_ROW) {
        log.error("isExtGroupDisabled", "Error fetching the external group with id [%d]: %s", groupId, error.c_str());
        return RcpState::DatabaseError;
    }
    // External groups are judged by their own row alone; no provider is read for them.
    if (rc != RecipientDirectory::ROW || group.enabled == 0) return RcpState::Disabled;
    log.debugLvl(6, "isExtGroupDisabled", "group [%d] is enabled", groupId);
    return RcpState::Enabled;
}
