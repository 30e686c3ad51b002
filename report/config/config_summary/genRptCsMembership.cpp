// The master-group membership test of the management server's general
// information: UMUserGroup, then UMDSUserGroup with the directory groups
// mapped to user group 1.  Only a fetched row grants.
#include <string>

#include "Db/Tbl/UMDSUserGroup.h"
#include "Db/Tbl/UMUserGroup.h"
#include "genReportsStorageAssociation.h"

namespace {

// 0 with exists set when a row matched; other codes are database errors.
template <class Family>
int membershipRow(Family& rec, const char* where, long long userId, bool& exists) {
    rec.setIsolationType(4);
    rec.setWhere("%s", where);
    rec.setWhereValues({DBBindValue::ofInt(userId)});
    return yvdbrow::oneRowExists(rec, rec.getDataPtr(), exists);
}

}  // namespace

bool genReportsStorageAssociation::isUserInMasterGroup(rptLookupOutcome* outcome) {
    static const char* const fn = "genReportsStorageAssociation::isUserInMasterGroup";
    static const char* const kind = "master-group membership";
    if (outcome) *outcome = RPT_LOOKUP_FOUND;
    const long long userId = getUserId();
    bool exists = false;
    {
        UMUserGroup rec(nullptr);
        const int rc = membershipRow(rec, "userId = ? and groupId = 1", userId, exists);
        if (rc != 0) {
            noteLookupError(kind, fn,
                            "Could not read the user groups of user [" + std::to_string(userId) + "]. Error [" +
                                rec.getErrorStr(rc) + "]",
                            outcome);
            return false;
        }
        if (exists) return true;
    }
    UMDSUserGroup rec(nullptr);
    const int rc = membershipRow(
        rec, "groupid in (select umdsgroupid from UMDSGroupMaps where umgroupId = 1) and userid = ?", userId, exists);
    if (rc != 0) {
        noteLookupError(kind, fn,
                        "Could not read the directory groups of user [" + std::to_string(userId) + "]. Error [" +
                            rec.getErrorStr(rc) + "]",
                        outcome);
        return false;
    }
    if (!exists && outcome) *outcome = RPT_LOOKUP_NO_ROW;
    return exists;
}
