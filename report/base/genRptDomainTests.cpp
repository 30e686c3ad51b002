// genReportBase: whether a domain, storage policy, copy, client, library or
// drive belongs to another managed domain.  One single-row query per call,
// nothing cached; the local domain id 2 asks nothing.  A database error is
// never read as "local": it is recorded (once per kind in the log) and the
// report ends with 3.
#include "DBtable.h"
#include "genReportBase.h"
#include "rptConfigRecords.h"

bool genReportBase::lookupAnswer(int rc, bool answer, const char* kind, const char* fn, rptLookupOutcome* outcome) {
    if (rc == 0) {
        if (outcome) *outcome = answer ? RPT_LOOKUP_FOUND : RPT_LOOKUP_NO_ROW;
        return answer;
    }
    noteLookupError(kind, fn, rptvt::formatText("Failed to ask the database [%d/%s].", rc, DBtable::errorCodeText(rc)),
                    outcome);
    return false;
}

bool genReportBase::isExternalHivecellByHivecellId(int id, rptLookupOutcome* outcome) {
    if (id == 2) return lookupAnswer(0, false, nullptr, nullptr, outcome);
    bool external = false;
    const int rc = rptcfg::isExternalHivecellByHivecellId(id, external);
    return lookupAnswer(rc, external, "domain of a domain", "genReportBase::isExternalHivecellByHivecellId", outcome);
}

bool genReportBase::isExternalHivecellBySPCopyId(int id, rptLookupOutcome* outcome) {
    bool external = false;
    const int rc = rptcfg::isExternalHivecellBySPCopyId(id, external);
    return lookupAnswer(rc, external, "domain of a storage policy copy", "genReportBase::isExternalHivecellBySPCopyId",
                        outcome);
}

bool genReportBase::isExternalHivecellBySPId(int id, rptLookupOutcome* outcome) {
    bool external = false;
    const int rc = rptcfg::isExternalHivecellBySPId(id, external);
    return lookupAnswer(rc, external, "domain of a storage policy", "genReportBase::isExternalHivecellBySPId", outcome);
}

bool genReportBase::isExternalHivecellByClientId(int id, rptLookupOutcome* outcome) {
    bool external = false;
    const int rc = rptcfg::isExternalHivecellByClientId(id, external);
    return lookupAnswer(rc, external, "domain of a client", "genReportBase::isExternalHivecellByClientId", outcome);
}

bool genReportBase::isExternalHivecellByLibraryId(int id, rptLookupOutcome* outcome) {
    bool external = false;
    const int rc = rptcfg::isExternalHivecellByLibraryId(id, external);
    return lookupAnswer(rc, external, "domain of a library", "genReportBase::isExternalHivecellByLibraryId", outcome);
}

bool genReportBase::isExternalHivecellByDriveId(int id, rptLookupOutcome* outcome) {
    bool external = false;
    const int rc = rptcfg::isExternalHivecellByDriveId(id, external);
    return lookupAnswer(rc, external, "domain of a drive", "genReportBase::isExternalHivecellByDriveId", outcome);
}
