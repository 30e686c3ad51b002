// Media-management lookups of the backup job summary report.
//
// Stand-in: the platform answers these from its media-management database;
// here they read the demo media tables (RptJhJobMedia and RptJhMedia: the
// media of a job's copies and of a storage-policy copy; RptBsJobDrive and MMDrive: the drives a job
// used) through the cursor families rptJobMediaNames and rptJobDriveNames;
// the media whose bar code another medium carries too through
// rptDuplicateBarcodes; the drives of a library through rptLibraryDrives
// (MMDrive, the library of each drive in RptLbDrive, its state in
// RptLbDriveState, the jobs using it in RptLbDriveJob, the loaded medium's
// bar code in MMMedia); the medium of a volume through rptVolumeBarCode
// (RptMmVolume, MMMedia).
// The contract is the platform's: the media lookups fill a vector of names
// and answer true on success; the drive lookup replaces the text.  A
// database error answers false and is told apart from "no media" (true with
// an empty list) by lastError().
#pragma once

#include <string>
#include <vector>

#include "YVMMDBbase.h"
#include "genReportBase.h"  // MediaPlace

// A drive as the drive list gives it.  Usable: online and enabled non-zero,
// broken and soft offline 0.  Odometer: hours in use, hours since the last
// cleaning, mounts, unmounts, minutes reading, minutes writing.
struct DriveInfo {
    int driveId = 0;
    std::string driveName;
    int online = 0;
    int enabled = 0;
    int broken = 0;
    int softOffline = 0;
    int mediaId = 0;  // above 0: a medium is loaded
    std::string mediaLabel;
    std::string vendor;
    std::string product;
    std::string firmwareRevision;
    int odometer[6] = {};
    int lastCleanTime = 0;  // UNIX time; 0: never cleaned
    int offlineReason = 0;
    int flags = 0;  // 0x100: the drive needs cleaning
    std::vector<int> jobIds;

    bool usable() const { return online != 0 && enabled != 0 && broken == 0 && softOffline == 0; }
};

class YVMMDBInfoForRpt : public YVMMDBbase {
public:
    YVMMDBInfoForRpt() = default;
    ~YVMMDBInfoForRpt() override = default;

    // Media of every copy of the job; `places`, when given, is filled with
    // the place of each name.
    bool getMediaByJobId(long long jobId, int hiveCellId, std::vector<std::string>& names,
                         std::vector<MediaPlace>* places = nullptr);
    // Media of the job's primary copy.
    bool getPrimaryCopyMediaByJobId(long long jobId, int hiveCellId, std::vector<std::string>& names,
                                    std::vector<MediaPlace>* places = nullptr);
    // Drive names joined by ", " (the text is replaced; running: the job is
    // still running, which the demo tables do not tell apart).
    bool getDriveByJobId(long long jobId, std::string& text, bool running);
    // The drives of the job one by one, with their libraries (policy 0).
    bool getDrivesByJobId(long long jobId, std::vector<std::string>& names, std::vector<MediaPlace>& places);
    // Media of a storage-policy copy (cursor rptCopyMediaNames: the media of
    // the jobs of the copy's policy on the copy's number), by bar code.
    bool getMediaListByAGC(int copyId, std::vector<std::string>& names);

    // The media whose bar code more than one medium carries, by bar code
    // (the list is replaced; empty: no bar code is carried twice).  Each
    // text is cut to its field's width on a character boundary.
    bool getDuplicateBarcodeList(std::vector<DuplicateBarcodeInfo>& list);

    // The drives of a library in drive-number order (the list is replaced;
    // empty: the library has no drive).
    bool getDriveListByLibId(int libId, std::vector<DriveInfo>* drives);

    // The bar code of the medium that carries a volume (replaced; false
    // with lastError() 0: no bar code is known for the volume).
    bool getMediaBarCodeByVolumeId(int volumeId, std::string& barcode);

    // 0, or the database code of the last failed lookup.
    int lastError() const { return m_error; }
    const std::string& lastErrorText() const { return m_errorText; }

private:
    bool media(long long jobId, int hiveCellId, bool allCopies, std::vector<std::string>& names,
               std::vector<MediaPlace>* places);
    int m_error = 0;
    std::string m_errorText;
};
