// genReportBase: whether a domain, storage policy, copy, client, library or
// drive belongs to another managed domain.  One single-row query per entity
// and report: the answer depends only on the entity's id, so the report
// object keeps it until its next report (setReportFile clears the answers);
// the local domain id 2 asks nothing.  A database error is never read as
// "local" and never kept: it is recorded (once per kind in the log) and the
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

bool genReportBase::otherDomain(OtherDomainKind kind, int id, int (*ask)(int, bool&), const char* what,
                                const char* fn, rptLookupOutcome* outcome) {
    std::unordered_map<int, bool>& answers = m_otherDomainAnswers[static_cast<size_t>(kind)];
    const auto known = answers.find(id);
    if (known != answers.end()) return lookupAnswer(0, known->second, nullptr, nullptr, outcome);
    bool external = false;
    const int rc = ask(id, external);
    if (rc == 0) answers.emplace(id, external);
    return lookupAnswer(rc, external, what, fn, outcome);
}

bool genReportBase::isExternalHivecellByHivecellId(int id, rptLookupOutcome* outcome) {
    if (id == 2) return lookupAnswer(0, false, nullptr, nullptr, outcome);
    return otherDomain(OtherDomainKind::Domain, id, rptcfg::isExternalHivecellByHivecellId, "domain of a domain",
                       "genReportBase::isExternalHivecellByHivecellId", outcome);
}

bool genReportBase::isExternalHivecellBySPCopyId(int id, rptLookupOutcome* outcome) {
    return otherDomain(OtherDomainKind::StoragePolicyCopy, id, rptcfg::isExternalHivecellBySPCopyId,
                       "domain of a storage policy copy", "genReportBase::isExternalHivecellBySPCopyId", outcome);
}

bool genReportBase::isExternalHivecellBySPId(int id, rptLookupOutcome* outcome) {
    return otherDomain(OtherDomainKind::StoragePolicy, id, rptcfg::isExternalHivecellBySPId,
                       "domain of a storage policy", "genReportBase::isExternalHivecellBySPId", outcome);
}

bool genReportBase::isExternalHivecellByClientId(int id, rptLookupOutcome* outcome) {
    return otherDomain(OtherDomainKind::Client, id, rptcfg::isExternalHivecellByClientId, "domain of a client",
                       "genReportBase::isExternalHivecellByClientId", outcome);
}

bool genReportBase::isExternalHivecellByLibraryId(int id, rptLookupOutcome* outcome) {
    return otherDomain(OtherDomainKind::Library, id, rptcfg::isExternalHivecellByLibraryId, "domain of a library",
                       "genReportBase::isExternalHivecellByLibraryId", outcome);
}

bool genReportBase::isExternalHivecellByDriveId(int id, rptLookupOutcome* outcome) {
    return otherDomain(OtherDomainKind::Drive, id, rptcfg::isExternalHivecellByDriveId, "domain of a drive",
                       "genReportBase::isExternalHivecellByDriveId", outcome);
}
