// Media-management lookups over the demo media tables (see the header).
#include "YVMMDBInfoForRpt.h"

#include <climits>

#include "Db/Cursor/rptCopyMediaNames.h"
#include "Db/Cursor/rptDuplicateBarcodes.h"
#include "Db/Cursor/rptJobDriveNames.h"
#include "Db/Cursor/rptJobMediaNames.h"
#include "YvText.h"
#include "rptValueText.h"

bool YVMMDBInfoForRpt::media(long long jobId, int hiveCellId, bool allCopies, std::vector<std::string>& names) {
    names.clear();
    m_error = 0;
    m_errorText.clear();
    // The tables hold 32-bit job ids: a larger id has no media here.
    if (jobId <= 0 || jobId > INT_MAX) return true;
    RptJobMediaNames rec(nullptr);
    int rc = rec.setValues(static_cast<int>(jobId), hiveCellId, allCopies ? 1 : 0);
    RptJobMediaNames_t* row = rec.getDataPtr();
    if (rc == 0) rc = yvdbrow::forEachRow(rec, row, [&] { names.push_back(row->o_name); });
    if (rc == 0) return true;
    m_error = rc;
    m_errorText = rptvt::formatText("Error fetching media list for Job [%lld]. Error [%s]", jobId, rec.getErrorStr(rc));
    return false;
}

bool YVMMDBInfoForRpt::getMediaByJobId(long long jobId, int hiveCellId, std::vector<std::string>& names) {
    return media(jobId, hiveCellId, true, names);
}

bool YVMMDBInfoForRpt::getPrimaryCopyMediaByJobId(long long jobId, int hiveCellId, std::vector<std::string>& names) {
    return media(jobId, hiveCellId, false, names);
}

bool YVMMDBInfoForRpt::getDriveByJobId(long long jobId, std::string& text, bool /*running*/) {
    text.clear();
    m_error = 0;
    m_errorText.clear();
    if (jobId <= 0 || jobId > INT_MAX) return true;
    RptJobDriveNames rec(nullptr);
    int rc = rec.setValues(static_cast<int>(jobId));
    RptJobDriveNames_t* row = rec.getDataPtr();
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            if (!text.empty()) text += ", ";
            text += row->o_name;
        });
    if (rc == 0) return true;
    m_error = rc;
    m_errorText = rptvt::formatText("Error fetching drive list for Job [%lld]. Error [%s]", jobId, rec.getErrorStr(rc));
    return false;
}

bool YVMMDBInfoForRpt::getMediaListByAGC(int copyId, std::vector<std::string>& names) {
    names.clear();
    m_error = 0;
    m_errorText.clear();
    RptCopyMediaNames rec(nullptr);
    int rc = rec.setValues(copyId);
    RptCopyMediaNames_t* row = rec.getDataPtr();
    if (rc == 0) rc = yvdbrow::forEachRow(rec, row, [&] { names.push_back(row->o_name); });
    if (rc == 0) return true;
    m_error = rc;
    m_errorText = rptvt::formatText("Error fetching media list for copy [%d]. Error [%s]", copyId, rec.getErrorStr(rc));
    return false;
}

bool YVMMDBInfoForRpt::getDuplicateBarcodeList(std::vector<DuplicateBarcodeInfo>& list) {
    list.clear();
    m_error = 0;
    m_errorText.clear();
    RptDuplicateBarcodes rec(nullptr);
    int rc = rec.setValues();
    RptDuplicateBarcodes_t* row = rec.getDataPtr();
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            DuplicateBarcodeInfo entry;
            platform::utf8CopyOut(entry.barCode, sizeof entry.barCode, row->o_barCode);
            platform::utf8CopyOut(entry.libraryName, sizeof entry.libraryName, row->o_library);
            platform::utf8CopyOut(entry.locationName, sizeof entry.locationName, row->o_location);
            list.push_back(entry);
        });
    if (rc == 0) return true;
    list.clear();
    m_error = rc;
    m_errorText = rptvt::formatText("Error fetching the duplicate bar codes. Error [%s]", rec.getErrorStr(rc));
    return false;
}
