// The restore history report (report types 7718, 7719, 7720, 7733, 7759,
// 7789, 8014): a summary table of the summary rows of RptRstHistoryInfo,
// then one row per restore job through the column set `restoreJob`, in HTML
// (full and condensed), delimited text (one file or "Summary" and
// "Details") and XML (root Rpt_RestoreJobReport).  Type 8014 follows each
// job with the table of the virtual machines it replicated; a file-list
// flag adds each job's restored or failed file lists, fetched through the
// report-information client into a work folder that the report removes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "Db/Proc/RptReplicationVMsForJob.h"
#include "Db/Proc/RptRstHistoryInfo.h"
#include "genReportBase.h"
#include "rptColumnTable.h"
#include "yvReportInfoServer.h"

class genReportsRestoreHistory;

// One column of `restoreJob`.  rule: the column kind (low byte: 0 plain, 1
// shown when its option is selected, 2 a full-width row under the job row,
// 3 the file lists) and kRestoreColumnAllTypes when the column is part of
// types 7718 and 7733 too.  layout.below marks kinds 2 and 3,
// layout.condensed the condensed layout of format 3.  The XML getter fills
// the job message under construction (xmlJob()) and gives no cell.
using RestoreJobColumn = RptColumn<genReportsRestoreHistory, RptRstHistoryInfo_t>;
constexpr uint64_t kRestoreColumnAllTypes = 0x100;
extern const RestoreJobColumn restoreJob[];
extern const size_t restoreJobColumnCount;

class genReportsRestoreHistory : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the jobs of the clients the user may see.
    bool rowsFollowUserRights() const override { return true; }
    genReportsRestoreHistory(unsigned long reportType, unsigned long jobId);
    ~genReportsRestoreHistory() override;

    int32_t generateReport() override;

    // The work folder "remoteClientFiles_<report time>_<job>" under the
    // report folder; empty without an absolute report folder.
    std::string remoteFileDirPath() const;
    // Whether the work folder exists (it was made by this report).
    bool workFolderMade() const { return m_workFolderMade; }
    // Makes the work folder (0700) when it does not exist yet and binds a
    // new report-information client to it (the one it replaces is
    // released).  A folder that cannot be made is logged under tag; nothing
    // is then read from it.
    void prepareWorkFolder(const char* tag, bool logSystemError);
    // The report-information client of the work folder; null before the
    // first preparation.
    yvReportInfoServer* reportInfoServer() { return m_reportInfoServer.get(); }
    // Removes the work folder tree (done when the report is written, and by
    // the destructor for a run that ended early).
    void removeWorkFolder();

    // ---- column set -----------------------------------------------------------
    static int columnKind(const RestoreJobColumn& c) { return static_cast<int>(c.rule & 0xFF); }
    // Whether the column belongs to this report type (7718/7733 flag, the
    // instance and backup-set columns of 7789, the management-server and
    // time-zone columns of clean text with "bIncludeTimeZnInTxt").
    bool columnOfType(const RestoreJobColumn& c);
    // Whether the column is part of this run's table (type, then the option
    // of kinds 1, 2 and 3).
    bool columnShown(const RestoreJobColumn& c);
    // Inclusion test of the walker in delimited text and the condensed layout.
    bool columnIncluded(const RestoreJobColumn& c) { return columnShown(c); }

    // ---- text getters -----------------------------------------------------------
    RptCell getHivecell(const RptRstHistoryInfo_t& row);
    RptCell getTmZone(const RptRstHistoryInfo_t& row);
    RptCell getJobId(const RptRstHistoryInfo_t& row);
    RptCell getStatus(const RptRstHistoryInfo_t& row);
    RptCell getSourceClient(const RptRstHistoryInfo_t& row);
    RptCell getDestinationClient(const RptRstHistoryInfo_t& row);
    RptCell getSrcClientGrp(const RptRstHistoryInfo_t& row);
    RptCell getDestClientGrp(const RptRstHistoryInfo_t& row);
    RptCell getAppType(const RptRstHistoryInfo_t& row);
    RptCell getInstance(const RptRstHistoryInfo_t& row);
    RptCell getBackupset(const RptRstHistoryInfo_t& row);
    RptCell getStartTime(const RptRstHistoryInfo_t& row);
    RptCell getEndTime(const RptRstHistoryInfo_t& row);
    RptCell getDuration(const RptRstHistoryInfo_t& row);
    RptCell getTotalObjects(const RptRstHistoryInfo_t& row);
    RptCell getSuccessfulObjects(const RptRstHistoryInfo_t& row);
    RptCell getSkippedObjects(const RptRstHistoryInfo_t& row);
    RptCell getFailedObjects(const RptRstHistoryInfo_t& row);
    RptCell getSize(const RptRstHistoryInfo_t& row);
    RptCell getThroughput(const RptRstHistoryInfo_t& row);
    RptCell getUser(const RptRstHistoryInfo_t& row);
    RptCell getMedia(const RptRstHistoryInfo_t& row);
    // A media list ("a, b, c") as HTML, one medium a line.
    static htmlMarkup mediaLines(const std::string& media);
    RptCell getMediaDesc(const RptRstHistoryInfo_t& row);
    RptCell getFailureReason(const RptRstHistoryInfo_t& row);
    RptCell getJobDescription(const RptRstHistoryInfo_t& row);
    RptCell getClientDescription(const RptRstHistoryInfo_t& row);
    RptCell getIdaDescription(const RptRstHistoryInfo_t& row);
    RptCell getBkpsetDescription(const RptRstHistoryInfo_t& row);
    RptCell getInstanceDescription(const RptRstHistoryInfo_t& row);
    RptCell getAssociatedEvents(const RptRstHistoryInfo_t& row);
    RptCell getOptionsList(const RptRstHistoryInfo_t& row);
    RptCell getRestoreFileList(const RptRstHistoryInfo_t& row);
    // The job's option attributes (JMJobOptions), one per line; no column
    // shows it.
    RptCell getOptions(const RptRstHistoryInfo_t& row);

    // ---- XML getters (fields of Rpt::RestoreJobDetails, see xmlJob()) ---------
    RptCell getJobIdXml(const RptRstHistoryInfo_t& row);
    RptCell getStatusXml(const RptRstHistoryInfo_t& row);
    RptCell getSourceClientXml(const RptRstHistoryInfo_t& row);
    RptCell getDestinationClientXml(const RptRstHistoryInfo_t& row);
    RptCell getSrcClientGrpXml(const RptRstHistoryInfo_t& row);
    RptCell getDestClientGrpXml(const RptRstHistoryInfo_t& row);
    RptCell getAppTypeXml(const RptRstHistoryInfo_t& row);
    RptCell getInstanceXml(const RptRstHistoryInfo_t& row);
    RptCell getBackupsetXml(const RptRstHistoryInfo_t& row);
    RptCell getStartTimeXml(const RptRstHistoryInfo_t& row);
    RptCell getEndTimeXml(const RptRstHistoryInfo_t& row);
    RptCell getDurationXml(const RptRstHistoryInfo_t& row);
    RptCell getTotalObjectsXml(const RptRstHistoryInfo_t& row);
    RptCell getSuccessfulObjectsXml(const RptRstHistoryInfo_t& row);
    RptCell getSkippedObjectsXml(const RptRstHistoryInfo_t& row);
    RptCell getFailedObjectsXml(const RptRstHistoryInfo_t& row);
    RptCell getSizeXml(const RptRstHistoryInfo_t& row);
    RptCell getThroughputXml(const RptRstHistoryInfo_t& row);
    RptCell getUserXml(const RptRstHistoryInfo_t& row);
    RptCell getMediaXml(const RptRstHistoryInfo_t& row);
    RptCell getMediaDescXml(const RptRstHistoryInfo_t& row);
    RptCell getFailureReasonXml(const RptRstHistoryInfo_t& row);
    RptCell getJobDescriptionXml(const RptRstHistoryInfo_t& row);
    RptCell getClientDescriptionXml(const RptRstHistoryInfo_t& row);
    RptCell getIdaDescriptionXml(const RptRstHistoryInfo_t& row);
    RptCell getBkpsetDescriptionXml(const RptRstHistoryInfo_t& row);
    RptCell getInstanceDescriptionXml(const RptRstHistoryInfo_t& row);
    RptCell getAssociatedEventsXml(const RptRstHistoryInfo_t& row);
    RptCell getOptionsListXml(const RptRstHistoryInfo_t& row);
    RptCell getRestoreFileListXml(const RptRstHistoryInfo_t& row);
    // The job message the XML getters fill (null outside insertJobInfoXml).
    CNMessageBase* xmlJob() { return m_xmlJob; }

    // ---- file lists ---------------------------------------------------------------
    // The entries of one fetched list file (the report's line prefix before
    // each): false when the file is missing, outside the work folder or not
    // readable (the caller shows 0x3D000284) or the filter failed (0x3D000172:
    // *filterFailed set).
    bool readListFile(const std::string& listFile, int filterWord, bool typeA, const std::string& prefix,
                      std::vector<std::string>& lines, bool* filterFailed);
    // One list block: headline and entries, or the not-available text.
    htmlMarkup restoreFileBlock(const std::string& listFile, const std::string& text, bool typeA, bool typeB,
                                int listKind);
    // The list form of the XML output.
    void insertRestoreFiles(const std::string& listFile, std::vector<std::string>& lines, bool typeA);

    // ---- replicated machines (8014) ------------------------------------------------
    // 0 table written, 2 no machine, 3 database error (logged; the table
    // written so far is closed).
    int insertReplicationVMInfo(int jobId);
    RptCell vmSourceVM(const RptReplicationVMsForJob_t& vm);
    RptCell vmDestinationVM(const RptReplicationVMsForJob_t& vm);
    RptCell vmHost(const RptReplicationVMsForJob_t& vm);
    RptCell vmStatus(const RptReplicationVMsForJob_t& vm);
    RptCell vmFailureReason(const RptReplicationVMsForJob_t& vm);
    RptCell vmAgent(const RptReplicationVMsForJob_t& vm);
    RptCell vmToolsVersion(const RptReplicationVMsForJob_t& vm);
    RptCell vmTransportMode(const RptReplicationVMsForJob_t& vm);
    RptCell vmPowerStatus(const RptReplicationVMsForJob_t& vm);
    RptCell vmRestoredSize(const RptReplicationVMsForJob_t& vm);
    RptCell vmSyncStatus(const RptReplicationVMsForJob_t& vm);
    RptCell vmLastSyncedBackupJob(const RptReplicationVMsForJob_t& vm);
    RptCell vmFailoverStatus(const RptReplicationVMsForJob_t& vm);
    RptCell vmScheduleName(const RptReplicationVMsForJob_t& vm);

    // ---- options ----------------------------------------------------------------
    int groupBy() const;      // 23.3, 0 when not set
    bool groupBySet() const;  // whether 23.3 is set
    bool summaryCountSelected(const char* field) const;
    bool columnSwitch(const char* field) const;  // 23.2.N
    bool reportOptionSet(const char* field) const;

    int32_t m_columnCount = 0;

private:
    int genRestoreHistoryDetails();
    int genRestoreHistoryDetailsXml();
    void writeSummaryHeader();
    int summaryColumns() const;
    void insertSummaryInfo(const RptRstHistoryInfo_t& row);
    void writeJobTableHeader();
    void insertJobInfo(const RptRstHistoryInfo_t& row);
    std::string rowColour(const RptRstHistoryInfo_t& row);
    void writeXmlFragment(const CNMessageBase& message, const char* what);
    void insertReportTitleXmlOwn();
    void insertSummaryInfoXml(const RptRstHistoryInfo_t& row);
    void insertGroupByName(const RptRstHistoryInfo_t& row, CNMessageBase& summary);
    void insertJobInfoXml(const RptRstHistoryInfo_t& row);
    void setSizeXml(CNMessageBase& message, short index, short tag, unsigned long classKey, unsigned int fieldKey);

    std::string naText();
    std::string sizeText(long long bytes);
    std::string statusText(const RptRstHistoryInfo_t& row, bool html);
    std::string durationText(const RptRstHistoryInfo_t& row);
    std::string countText(const RptRstHistoryInfo_t& row, long long value);
    RptCell entityDescription(uint32_t captionId, const char* description);
    RptCell detailCell(const std::string& text) const;
    std::string listLinePrefix(const std::string& headline) const;

    bool m_workFolderMade = false;
    std::string m_remoteFileDir;
    std::unique_ptr<yvReportInfoServer> m_reportInfoServer;
    std::unique_ptr<RptColumnTable<genReportsRestoreHistory, RptRstHistoryInfo_t>> m_walker;
    CNMessageBase* m_xmlJob = nullptr;
    std::string m_na;
    bool m_naRead = false;
    bool m_vmErrorLogged = false;
};
