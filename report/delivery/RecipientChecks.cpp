#include "report/delivery/RecipientChecks.h"

#include "report/delivery/RecipientDirectory.h"

#include "EvEvent.h"

#include <string>

bool isUserDisabled(unsigned int userId) {
    EvEvent log;
    const char* fn = "isUserDisabled";
    RecipientDirectory& dir = RecipientDirectory::current();
    std::string error;
    RcpUserRow user;
    int rc = dir.userById(userId, user, error);
    if (rc == RecipientDirectory::NO_ROW) {
        log.debugLvl(6, fn, "Error fetching User[%s]", error.empty() ? "no row" : error.c_str());
        return false;
    }
    if (rc != RecipientDirectory::ROW) {
        log.error(fn, "Error fetching User[%s]; user [%d] is treated as disabled.", error.c_str(), userId);
        return true;
    }
    bool disabled = false;
    if (user.enabled == 0) {
        disabled = true;
        log.debugLvl(6, fn, "User [%d] Disabled", userId);
    }
    RcpProviderRow provider;
    error.clear();
    rc = dir.providerOfUser(userId, provider, error);
    if (rc != RecipientDirectory::ROW) {
        log.debugLvl(6, fn, "Error fetching User[%s]", error.empty() ? "no provider row" : error.c_str());
        if (rc != RecipientDirectory::NO_ROW) {
            log.error(fn, "Error fetching the provider of user [%d]; the user is treated as disabled.", userId);
            return true;
        }
        return disabled;
    }
    if (provider.enabled == 0) {
        disabled = true;
        log.debugLvl(6, fn, "User [%d] Disabled in UMDSProviders", userId);
    }
    log.debugLvl(6, fn, "User [%d] returns data [%d]", userId, disabled ? 1 : 0);
    return disabled;
}

bool isGroupDisabled(unsigned int groupId) {
    EvEvent log;
    const char* fn = "isGroupDisabled";
    RecipientDirectory& dir = RecipientDirectory::current();
    std::string error;
    RcpGroupRow group;
    int rc = dir.groupById(groupId, group, error);
    if (rc != RecipientDirectory::ROW) {
        log.debugLvl(6, fn, "Error fetching group[%s]", error.empty() ? "no row" : error.c_str());
        return true;
    }
    if (group.groupFlags == 0) {
        log.debugLvl(6, fn, "group [%d] Disabled", groupId);
        return true;
    }
    RcpProviderRow provider;
    error.clear();
    rc = dir.providerOfGroup(groupId, provider, error);
    if (rc != RecipientDirectory::ROW) {
        log.debugLvl(6, fn, "Error fetching group[%s]", error.empty() ? "no provider row" : error.c_str());
        return true;
    }
    if (provider.enabled == 0) {
        log.debugLvl(6, fn, "group [%d] Disabled in UMDSProviders", groupId);
        return true;
    }
    log.debugLvl(6, fn, "group [%d] is enabled", groupId);
    return false;
}

bool isExtGroupDisabled(unsigned int groupId) {
    EvEvent log;
    RecipientDirectory& dir = RecipientDirectory::current();
    std::string error;
    RcpExtGroupRow group;
    int rc = dir.extGroupById(groupId, group, error);
    if (rc != RecipientDirectory::ROW || group.enabled == 0) return true;
    log.debugLvl(6, "isExtGroupDisabled", "group [%d] is enabled", groupId);
    return false;
}
