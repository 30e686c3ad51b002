// Media-management lookups over the demo media tables (see the header).
#include "YVMMDBInfoForRpt.h"

#include <algorithm>
#include <climits>

#include "Db/Cursor/rptCopyMediaNames.h"
#include "Db/Cursor/rptDuplicateBarcodes.h"
#include "Db/Cursor/rptJobDriveNames.h"
#include "Db/Cursor/rptJobMediaNames.h"
#include "Db/Cursor/rptLibraryDrives.h"
#include "Db/Cursor/rptVolumeBarCode.h"
#include "YvPortability.h"
#include "YvText.h"
#include "rptValueText.h"

// Answers questions about media, drives and bar codes by running one database cursor per lookup
// and copying its rows into the caller's containers. Each lookup first empties its output and the
// stored error, then binds the parameters, and fetches only if the binding worked. On a database
// error it keeps the code and a readable message in m_error and m_errorText and returns false.
// These two members are shared by the lookups, so a caller must read them before starting the next
// one.
bool YVMMDBInfoForRpt::media(long long jobId, int hiveCellId, bool allCopies, std::vector<std::string>& names,
                             std::vector<MediaPlace>* places) {
    names.clear();
    if (places) places->clear();
    // Cleared ahead of the range check, so the early return below cannot leave an older error
    // standing.
    m_error = 0;
    m_errorText.clear();
    // The tables hold 32-bit job ids: a larger id has no media here.
    if (jobId <= 0 || jobId > INT_MAX) return true;
    RptJobMediaNames rec(nullptr);
    int rc = rec.setValues(static_cast<int>(jobId), hiveCellId, allCopies ? 1 : 0);
    RptJobMediaNames_t* row = rec.getDataPtr();
    // A failed binding skips the fetch and falls through to the same error handling as a failed
    // fetch.
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            names.push_back(row->o_name);
            // Pushed together with the name, so places[i] belongs to names[i].
            if (places) places->push_back({row->o_libraryId, row->o_policyId});
        });
    if (rc == 0) return true;
    // Names read before the failure stay in the list, so a false result means it may be
    // incomplete.
    m_error = rc;
    m_errorText = rptvt::formatText("Error fetching media list for Job [%lld]. Error [%s]", jobId, rec.getErrorStr(rc));
    return false;
}

// Passes true for allCopies, which reaches the cursor as 1; the primary-copy variant below differs
// only in passing 0.
bool YVMMDBInfoForRpt::getMediaByJobId(long long jobId, int hiveCellId, std::vector<std::string>& names,
                                       std::vector<MediaPlace>* places) {
    return media(jobId, hiveCellId, true, names, places);
}

bool YVMMDBInfoForRpt::getPrimaryCopyMediaByJobId(long long jobId, int hiveCellId, std::vector<std::string>& names,
                                                  std::vector<MediaPlace>* places) {
    return media(jobId, hiveCellId, false, names, places);
}

// Joins the names from getDrivesByJobId, so two drives D1 and D2 give "D1, D2" and a job without
// drives gives an empty text. The places are fetched but dropped. After a failure the text may
// hold the drives read so far, and the error members are those set by the inner call.
bool YVMMDBInfoForRpt::getDriveByJobId(long long jobId, std::string& text, bool /*running*/) {
    text.clear();
    std::vector<std::string> names;
    std::vector<MediaPlace> places;
    const bool ok = getDrivesByJobId(jobId, names, places);
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return ok;
}

bool YVMMDBInfoForRpt::getDrivesByJobId(long long jobId, std::vector<std::string>& names,
                                        std::vector<MediaPlace>& places) {
    names.clear();
    places.clear();
    m_error = 0;
    m_errorText.clear();
    // The cursor takes an int, so a larger id would be changed by the cast below and could match
    // another job. Such an id counts as having no drives, which is a success.
    if (jobId <= 0 || jobId > INT_MAX) return true;
    RptJobDriveNames rec(nullptr);
    int rc = rec.setValues(static_cast<int>(jobId));
    RptJobDriveNames_t* row = rec.getDataPtr();
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            names.push_back(row->o_name);
            // Only the library is filled in for a drive; the policy id is set to 0.
            places.push_back({row->o_libraryId, 0});
        });
    if (rc == 0) return true;
    m_error = rc;
    m_errorText = rptvt::formatText("Error fetching drive list for Job [%lld]. Error [%s]", jobId, rec.getErrorStr(rc));
    return false;
}

// Unlike the job lookups, this passes the id to the cursor without a range check, since it is
// already an int.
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
            // The entry's fields have a fixed size, so each copy is given the size of its target
            // as the limit.
            platform::utf8CopyOut(entry.barCode, sizeof entry.barCode, row->o_barCode);
            platform::utf8CopyOut(entry.libraryName, sizeof entry.libraryName, row->o_library);
            platform::utf8CopyOut(entry.locationName, sizeof entry.locationName, row->o_location);
            list.push_back(entry);
        });
    if (rc == 0) return true;
    // Rows read before the error are dropped, so the caller gets the full list or an empty one.
    list.clear();
    m_error = rc;
    m_errorText = rptvt::formatText("Error fetching the duplicate bar codes. Error [%s]", rec.getErrorStr(rc));
    return false;
}

// Needs a valid pointer, as drives is used at once without a null check. The result is all or
// nothing: a database error or one unreadable job list empties it.
bool YVMMDBInfoForRpt::getDriveListByLibId(int libId, std::vector<DriveInfo>* drives) {
    drives->clear();
    m_error = 0;
    m_errorText.clear();
    RptLibraryDrives rec(nullptr);
    int rc = rec.setValues(libId);
    RptLibraryDrives_t* row = rec.getDataPtr();
    // Set inside the row callback and judged after the fetch, because rc tells only of database
    // errors.
    bool badJobList = false;
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            DriveInfo d;
            d.driveId = row->o_driveId;
            d.driveName = row->o_driveName;
            d.online = row->o_online;
            d.enabled = row->o_enabled;
            d.broken = row->o_broken;
            d.softOffline = row->o_softOffline;
            d.mediaId = row->o_mediaId;
            d.mediaLabel = row->o_mediaLabel;
            d.vendor = row->o_vendor;
            d.product = row->o_product;
            d.firmwareRevision = row->o_firmware;
            const int odometer[6] = {row->o_odometer1, row->o_odometer2, row->o_odometer3,
                                     row->o_odometer4, row->o_odometer5, row->o_odometer6};
            std::copy(odometer, odometer + 6, d.odometer);
            d.lastCleanTime = row->o_lastCleanTime;
            d.offlineReason = row->o_offlineReason;
            d.flags = row->o_flags;
            // "12,15": the jobs using the drive.
            const std::string jobs = row->o_jobIds;
            // For "12,15" the first pass reads 12 and moves start to 3; the second finds no comma,
            // takes the end of the text at 5, reads 15 and sets start to 6, which ends the loop.
            // An empty text gives a drive without jobs and is no error.
            for (size_t start = 0; start < jobs.size();) {
                size_t comma = jobs.find(',', start);
                if (comma == std::string::npos) comma = jobs.size();
                long long id = 0;
                if (platform::parseDecimal(jobs.substr(start, comma - start), 0, INT_MAX, id))
                    d.jobIds.push_back(static_cast<int>(id));
                else
                    badJobList = true;
                start = comma + 1;
            }
            drives->push_back(std::move(d));
        });
    if (rc == 0 && !badJobList) return true;
    // A drive with part of its jobs missing could pass for less busy than it is, so nothing is
    // handed out.
    drives->clear();
    // An unreadable job list comes with rc 0, so -1 is stored to keep m_error from reading as no
    // error.
    m_error = rc != 0 ? rc : -1;
    m_errorText = rc != 0 ? rptvt::formatText("Error fetching the drives of library [%d]. Error [%s]", libId,
                                              rec.getErrorStr(rc))
                          : rptvt::formatText("The job list of a drive of library [%d] is no list of job ids.", libId);
    return false;
}

bool YVMMDBInfoForRpt::getMediaBarCodeByVolumeId(int volumeId, std::string& barcode) {
    barcode.clear();
    m_error = 0;
    m_errorText.clear();
    RptVolumeBarCode rec(nullptr);
    int rc = rec.setValues(volumeId);
    RptVolumeBarCode_t* row = rec.getDataPtr();
    if (rc == 0) rc = yvdbrow::readOneRow(rec, row, [&] { barcode = row->o_barCode; });
    if (rc == 0) return true;
    // No such volume also returns false, but with m_error still 0 and an empty barcode; a caller
    // tells it from a database error by m_error.
    if (rc == DB_NO_DATA) return false;
    m_error = rc;
    m_errorText =
        rptvt::formatText("Error fetching the bar code of volume [%d]. Error [%s]", volumeId, rec.getErrorStr(rc));
    return false;
}
