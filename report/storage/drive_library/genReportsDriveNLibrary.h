// The library and drive report (report type 7740): the storage hardware of
// the managed domain.  One table 27 columns wide holds the disk libraries
// (a summary block of space totals, then a row per mount path, the library
// cells spanning the library's rows) and the libraries of removable media
// (a summary block of drive counts, then a row per library with full-width
// rows for its offline reason, jobs, controllers, attributes and
// description); two tables follow with the usage of libraries and drives
// and the load of the media agents over the last hour and day.
//
// The job manager's report-type table creates it with the job id for 7740,
// calls generateReport() once and deletes it.  The configuration summary
// embeds the library sections: it makes an object with its own job id,
// lends it its open file, format, locale, user and options (parent type
// 7731 in text), writes its own table title over 27 columns and calls
// insertLibInfo(its job id, its flag word); the guest then writes rows only.
//
// Every procedure takes the job id alone; the bodies read the job's stored
// selection (its user and libraries) and return only what that user may
// see, so an embedded section shows what the host job's user may see.
//
// Source files:
//   genReportsDriveNLibrary.cpp  driver, embedding, shared cell pieces
//   genRptDiskLibraries.cpp      disk library section (RptGetMagLibs)
//   genRptTapeLibraries.cpp      tape library section and its controllers
//   genRptLibAttributes.cpp      the attribute list of a tape library
//   genRptTapeDrives.cpp         the drives under each tape library
//   genRptLibPerformance.cpp     library/drive and media-agent tables
//
// Cells are RptCell values: names and texts from the database are data
// (escaped in HTML); the marks, links and underlined captions the report
// builds are its own mark-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "genReportBase.h"
#include "report/history/backup_summary/YVMMDBInfoForRpt.h"
#include "rptColumnTable.h"
#include "rptSeenNames.h"

// Column layouts of the library and drive tables: a cell w HTML columns
// wide, and a full-width row below the row.
namespace liblayout {
constexpr RptColumnLayout cells(int w, const char* align) {
    RptColumnLayout l;
    l.align = align;
    l.span = w;
    return l;
}
constexpr RptColumnLayout fullWidth() {
    RptColumnLayout l;
    l.below = true;
    return l;
}
}  // namespace liblayout

struct RptGetMagLibs_t;
struct RptGetNonMagLibs_t;
struct RptLibNDrivePerformance_t;
struct RptMAPerformance_t;

class genReportsDriveNLibrary : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the entities the user may see.
    bool rowsFollowUserRights() const override { return true; }
    explicit genReportsDriveNLibrary(unsigned long long jobId);
    ~genReportsDriveNLibrary() override;

    // Width of the library table: every section row spans it.
    static constexpr int kSpan = 27;

    // Header, the library sections, the two usage tables, the notes.
    // Returns 0 done; 2 no library to show (the notes are written, the usage
    // tables are not); 3 a procedure or a lookup met a database error (the
    // report holds what could be read); 32 no media agent in the domain
    // (nothing written, not even the header); 1 the job id does not fit the
    // procedures' 32-bit input.
    int32_t generateReport() override;

    // The disk and the tape library sections into the current table.  jobId
    // 0: the report's own run (drive details always on); above 0: embedded,
    // the host's job id selects what is shown and flags replaces the flag
    // word; the sections then start with a group boundary.  Returns 2
    // when a standalone run found nothing to show, else 0 (embedded: always
    // 0 unless the job id does not fit, 1).
    int insertLibInfo(long long jobId, long long flags);

    // Sections.  insertMagLibInfo returns the mount-path rows read, or -1
    // after a database error; the usage tables return 2 when nothing was
    // written by any section, else 0.  A section's database error is kept
    // (sectionFailed) and ends the report with 3.
    int insertMagLibInfo(int jobId, int span);
    void insertNonMagLibInfo(int jobId, int span);
    void insertTapeLibDetails(const RptGetNonMagLibs_t& row, int span);
    int insertLibNDiveProfInfo(int jobId);
    int insertMAProfInfo(int jobId);
    bool sectionFailed() const { return m_sectionFailed; }

    // The controllers of a tape library, read once per library: the text
    // ("name**" for an online one, " (SCSI address)" unless type 4 or 5,
    // joined by "; ") and whether one of them is online.
    void getLCPInfo(int libId, int libType);
    const std::string& controllerText() const { return m_lcpText; }
    int controllerOnline() const { return m_lcpOnline; }

    // ---- disk library cells (RptGetMagLibs) ----------------------------------
    using MagRow = RptGetMagLibs_t;
    RptCell getLib(const MagRow& r);
    RptCell getCloudServerType(const MagRow& r);
    RptCell getUploadDataSize(const MagRow& r);
    RptCell getDownloadDataSize(const MagRow& r);
    RptCell getMA(const MagRow& r);
    RptCell getLowWatermark(const MagRow& r);
    RptCell getDiskThreshHold(const MagRow& r);
    RptCell getMPUsage(const MagRow& r);
    RptCell getMPAllocPolicy(const MagRow& r);
    RptCell getlibStatus(const MagRow& r);
    RptCell getUserGroups(const MagRow& r);
    RptCell getOfflineReason(const MagRow& r);
    RptCell getJobCompletionRate(const MagRow& r);
    RptCell getMountPath(const MagRow& r);
    RptCell getMPTotalSpace(const MagRow& r);
    RptCell getMPSpaceLeft(const MagRow& r);
    RptCell getMPSpaceOccupied(const MagRow& r);
    RptCell getMPDataWritten(const MagRow& r);
    RptCell getMPApplicationSize(const MagRow& r);
    RptCell getMPDeDupeSavingPerc(const MagRow& r);
    RptCell getMPWriters(const MagRow& r);
    RptCell getMPStatus(const MagRow& r);
    RptCell getMPOfflineReason(const MagRow& r);
    RptCell getNumScannedFiles(const MagRow& r);
    RptCell getFragThreshold(const MagRow& r);
    RptCell getThresholdPercent(const MagRow& r);
    RptCell getNumFragFiles(const MagRow& r);
    RptCell getNumExFragFiles(const MagRow& r);
    RptCell getFadDate(const MagRow& r);
    RptCell getDescription(const MagRow& r);

    // The texts of the disk rules (also for tests of the rules): a size in
    // MB as terabytes ("%.3f"; "0" for 0; empty for a negative size), the
    // deduplication saving, and the excessive-fragmentation percentage
    // (empty when it is not a number).
    static std::string terabytesText(long long megabytes);
    static std::string savingText(long long physical, long long application);
    static std::string excessiveFragmentationText(int excessive, int threshold, int scanned, int skipped);

    // ---- tape library cells (RptGetNonMagLibs, column table aTapeLib) -------
    using TapeRow = RptGetNonMagLibs_t;
    RptCell tapeLib(const TapeRow& r);
    RptCell getModel(const TapeRow& r);
    RptCell getVersion(const TapeRow& r);
    RptCell getInstallTime(const TapeRow& r);
    RptCell getDefaultScratchPool(const TapeRow& r);
    RptCell getDefaultMediaType(const TapeRow& r);
    RptCell getTimeout(const TapeRow& r);
    RptCell getDriveNum(const TapeRow& r);
    RptCell getMediaNum(const TapeRow& r);
    RptCell getSlots(const TapeRow& r);
    RptCell getErrors(const TapeRow& r);
    RptCell getStatus(const TapeRow& r);
    RptCell tapeUserGroups(const TapeRow& r);
    RptCell tapeOfflineReason(const TapeRow& r);
    RptCell tapeJobCompletionRate(const TapeRow& r);
    RptCell getMaSCSIId(const TapeRow& r);
    RptCell getLibAttribute(const TapeRow& r);
    // The attribute list of a tape library (table libAttr): replaces list;
    // true when the list is not empty.
    bool addLibAttribute(const TapeRow& r, htmlMarkup& list);
    RptCell tapeDescription(const TapeRow& r);
    bool tapeOtherDomain(const RptColumn<genReportsDriveNLibrary, TapeRow>& c, const TapeRow& r, RptCell& cell);
    // The row colour of a tape library (after getLCPInfo).
    const char* tapeColour(const TapeRow& r);

    // ---- drive rows (DriveInfo of the drive list, column table aDrive) ------
    // The library row, then (report flag bit 0x400) its drives: HTML the
    // library row and its full-width rows, a drive header row and one row
    // per drive; delimited text one line per drive, the library's fields
    // first (one line with N/A drive fields when there is no drive).
    void insertDriveDetails(const TapeRow& row, int span);
    // The drive captions after the library captions of the text header.
    void writeDriveCaptions();
    // The display form of a SCSI address: "name:bus:target:lun", the
    // fallback (the access path) for an address that is one, else N/A.
    std::string parseScsiID(const std::string& address, const std::string& fallback);
    static const char* driveColour(const DriveInfo& d);
    RptCell getDrive(const DriveInfo& d);
    RptCell getModel(const DriveInfo& d);
    RptCell getVersion(const DriveInfo& d);
    RptCell getJobId(const DriveInfo& d);
    RptCell getMedia(const DriveInfo& d);
    RptCell getLastCleanTime(const DriveInfo& d);
    RptCell getStatus(const DriveInfo& d);
    RptCell getEnabled(const DriveInfo& d);
    RptCell getOdometer(const DriveInfo& d);
    RptCell getOfflineReason(const DriveInfo& d);
    RptCell getMaSCSIId(const DriveInfo& d);
    bool driveOtherDomain(const RptColumn<genReportsDriveNLibrary, DriveInfo>& c, const DriveInfo& d,
                          RptCell& cell);
    bool drivesShown() const { return (getReportFlags() & 0x400) != 0; }

    // ---- usage tables (aLibDrive, aMAProf) -------------------------------------
    using DriveUsageRow = RptLibNDrivePerformance_t;
    using MediaAgentRow = RptMAPerformance_t;
    RptCell getLibrary(const DriveUsageRow& r);
    RptCell getDrive(const DriveUsageRow& r);
    RptCell getDriveUsageHr(const DriveUsageRow& r);
    RptCell getDriveUsageDay(const DriveUsageRow& r);
    RptCell getThroughputGBHr(const DriveUsageRow& r);
    RptCell getThroughputGBHrDay(const DriveUsageRow& r);
    RptCell getTotBkpHr(const DriveUsageRow& r);
    RptCell getTotBkpDay(const DriveUsageRow& r);
    RptCell getTotErrHr(const DriveUsageRow& r);
    RptCell getTotErrDay(const DriveUsageRow& r);
    RptCell getMediaAgent(const MediaAgentRow& r);
    RptCell getAvgMntsHr(const MediaAgentRow& r);
    RptCell getAvgMntsDay(const MediaAgentRow& r);
    RptCell getMaxStreamHr(const MediaAgentRow& r);
    RptCell getMaxStreamDay(const MediaAgentRow& r);
    RptCell getResrvationHr(const MediaAgentRow& r);
    RptCell getResrvationDay(const MediaAgentRow& r);
    RptCell getAvgJobsHr(const MediaAgentRow& r);
    RptCell getAvgJobsDay(const MediaAgentRow& r);
    RptCell getMaTotBkpHr(const MediaAgentRow& r);
    RptCell getMaTotBkpDay(const MediaAgentRow& r);

private:
    // Shared cell pieces.
    RptCell na();
    RptCell msg(uint32_t id) { return RptCell::value(locText(id)); }
    // A figure text of the procedure, N/A when empty.
    RptCell figure(const char* text);
    // "<U>caption</U>:" in HTML, nothing in text.
    htmlMarkup underlined(uint32_t captionId) const;
    // A mark after a name: "<SUP>mark</SUP>" in HTML, "(mark)" in text.
    void addMark(htmlMarkup& text, const std::string& mark) const;
    // A description: the underlined caption and the text with its web
    // addresses linked in HTML, the text alone in delimited text.
    RptCell descriptionCell(const char* text);
    // A status text with its line feeds made blanks in delimited text.
    std::string reasonText(std::string text) const;
    // The jobs and data of a library, read once per library.
    const std::string& jobsOfLibrary(int libId);
    // Whether a library belongs to another domain, asked once per library
    // (a question that cannot be answered counts as yes: its cells show
    // N/A, and the report ends with 3).
    bool otherDomainLibrary(int libId);
    // The same for a drive, asked once per drive.
    bool otherDomainDrive(int driveId);
    // The answer of test for id, asked again only for another id than
    // lastId.
    bool otherDomainOf(int id, int& lastId, bool& answer, bool (genReportBase::*test)(int, rptLookupOutcome*));
    // The procedures' job id: jobId, or the report's own for 0.
    int procedureJobId(int jobId) const;
    // A group boundary in the library table: the next row of cells is drawn
    // with a rule along its top (HTML), or an empty line (text).
    void separatorRow(int span);
    // The report's own tables (HTML: no header row is left open).  A table
    // is asked for (openTable) and written with its first row
    // (tableForRows, which each section calls before its first row): a
    // section without rows leaves no table without rows.  closeTable ends
    // the table when one was written.  Embedded, the host's table holds the
    // rows and none is asked for.
    void openTable();
    void tableForRows();
    void closeTable();
    // A section's procedure failed: logged as "Error fetching info from
    // <source>. Error [<text>]"; the report ends with 3.
    void noteSectionFailure(const char* fn, const char* source, const char* error);

    // Disk section pieces (genRptDiskLibraries.cpp).
    void writeDiskSummaryRow(const MagRow& r, int rowNumber);
    RptCell summarySpace(const MagRow& r, int which);
    void writeDiskHeader();
    void writeDiskDetailRow(const MagRow& r, bool startsLibrary, bool startsMediaAgent);
    void finishDiskLibrary();
    const char* libraryColour(int enabled, int broken, int softState, int extAttribute) const;
    const char* libraryColourOf(const MagRow& r) const;

    // Usage tables (genRptLibPerformance.cpp).
    template <class Family, class Row, class Column, size_t N>
    int writeUsageTable(int jobId, const Column (&columns)[N], const char* fn, const char* source);

    bool m_nothingWritten = true;
    bool m_tableWanted = false;
    bool m_tableWritten = false;
    bool m_sectionFailed = false;
    bool m_embedded = false;
    int m_ownJobId = 0;
    std::string m_notAvailable;
    // Other-domain answer and jobs text of the library in progress.
    int m_domainLib = -1;
    bool m_domainAnswer = false;
    int m_jobsLib = -1;
    std::string m_jobsText;
    // Disk section state: the summary rows' span (the library count of the
    // totals row), the library in progress, its colour and description.
    int m_summarySpan = 1;
    int m_diskLib = -1;
    bool m_diskLibOpen = false;
    bool m_diskLibExternal = false;
    const char* m_diskColour = "#CCFFCC";
    RptCell m_diskDescription;
    std::string m_diskMediaAgent;  // the media agent of the mount path written last
    // Tape section: the controller cache of the library in progress
    // (-1 not read or not answered, 0 none online, 1 one online).
    int m_lcpLib = -1;
    bool m_lcpRead = false;
    int m_lcpOnline = -1;
    std::string m_lcpText;
    // The controllers (media agents) of a library or drive are read for no
    // report job: one the user may not see is not named (a library's state
    // still counts it).
    RptSeenNames m_seen{*this};
    // Drive rows: the drives of the library in progress (buffers kept) and
    // the other-domain answer of the drive in progress.
    std::vector<DriveInfo> m_drives;
    int m_domainDrive = -1;
    bool m_domainDriveAnswer = false;
};
