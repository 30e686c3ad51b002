// The configuration summary's embedded sections: the storage policies of
// the storage policy report (7750) and the user capability report (7799),
// each written by the guest's own section writer into this report's file
// (genReportBase::lendOutputTo / takeOutputBack).  Each guest applies the
// visibility test it applies standalone, with this report's user.
#include "genReportsStorageAssociation.h"
#include "report/config/genReportsUserCapability.h"
#include "report/storage/storage_policy/genReportsStoragePolicies.h"

int genReportsStorageAssociation::getStoragePolicyInfo() {
    if (!storagePolicySelected()) return GEN_REP_NO_DATA;
    genReportsStoragePolicies guest(static_cast<unsigned long long>(getJobId()));
    lendOutputTo(guest, 7731);
    // The guest's report type, and with it its title id, become this report's.
    guest.setType(7731);
    const int result = takeOutputBack(guest, guest.insertStoragePolicies(getJobId()));
    // Read as written or not; a database failure of the guest still ends the
    // summary with 3.
    if (result == GEN_REP_DB_ERROR) markSectionDatabaseError();
    return result == GEN_REP_SUCCESS ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

int genReportsStorageAssociation::getUserInfo() {
    genReportsUserCapability guest(static_cast<unsigned long long>(getJobId()));
    lendOutputTo(guest, 7731);
    return takeOutputBack(guest, guest.insertUserCapabilityInfo());
}
