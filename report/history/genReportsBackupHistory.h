// The backup job summary report and its variants (report types 7715, 7716,
// 7717, 7744, 7758, 7788, 7792, 8003): a summary table per group, then one
// row per job through the column set, in HTML and delimited text.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Db/Proc/RptBkpHistoryInfo.h"
#include "Db/Proc/RptGetJobAttemps.h"
#include "Db/Proc/RptGetOraContent.h"
#include "Db/Tbl/archDB2Log.h"
#include "Db/Tbl/archFile.h"
#include "genReportBase.h"
#include "rptColumnTable.h"

class genReportsBackupHistory;
// A column of the job table as the column-table walker writes it (made from
// the column set for each run; genRptBackupJobTable.cpp).
using BackupJobTableColumn = RptColumn<genReportsBackupHistory, RptBkpHistoryInfo_t>;

// Data as HTML content, every special character escaped (no tag of a value
// survives); its plain form is the data itself.
inline htmlMarkup dataMarkup(const std::string& data) { return htmlMarkup::raw(htmlAttr(data), data); }

// One column of the job table.  kind: 0 a cell shown whenever the column is
// included, 1 an optional cell, 2 an optional full-width row (a field in
// delimited text), 3 an optional full-width row (in delimited text a field
// without delimiter and, except the options column, without header).
struct BackupJobColumn {
    uint64_t headerId;
    uint64_t rule;   // 0..4 or a report type (isColumnIncluded)
    bool condensed;  // part of the condensed layout of format 3
    int kind;
    bool externalNA;  // another domain's job: N/A cell, no full-width row
    const char* alignment;
    // The cell's text; "not available" stands for no text (the getter has
    // nothing to show or its column is not selected).
    RptCell (genReportsBackupHistory::*textGetter)(const RptBkpHistoryInfo_t& row, const char* colour);
    // Fills the job's Rpt::BackupJobDetails message; null: no field.
    void (genReportsBackupHistory::*xmlGetter)(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
};

// The column set (61 rows) and its end.
extern const BackupJobColumn backupJob_Native_Template[];
extern const size_t backupJobColumnCount;
extern const BackupJobColumn* const backupJob;

// Colours of the replication pairs' states.
extern const char* const statusGroup[6];

class genReportsBackupHistory : public genReportBase {
public:
    genReportsBackupHistory(unsigned long reportType, unsigned long jobId);
    ~genReportsBackupHistory() override;

    int32_t generateReport() override;

    // "remoteClientFiles_<creation time>_<job>" under the report folder; empty
    // without an absolute report folder.
    std::string getRemoteFileDir() const;

    bool isColumnIncluded(unsigned long rule, unsigned long headerId);
    bool isSnapshotOnly() const;
    static bool notSnapShotCol(unsigned long headerId);
    // Whether the included column is shown in the HTML and text job table.
    bool isColumnShown(const BackupJobColumn& column) const;

    // Row colour of a job ("#RRGGBB", or the legacy "EAD5FF").
    std::string getStatusColor(const RptBkpHistoryInfo_t* row);

    std::string getClientNameA(const RptBkpHistoryInfo_t& row) const;

    // ---- column getters (identity, status, time and description) ----
    RptCell getHivecell(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getTmZone(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getClient(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getClientGroupsDetails(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getAppType(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getInstance(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getBackupset(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getSubclient(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getStoragePolicy(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getJobId(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getStatus(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getScheduleName(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getLevel(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getScanType(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getStartTime(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getWriteStartTime(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getEndTime(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getWriteEndTime(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getUser(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getJobDescription(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getClientDescription(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getIdaDescription(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getBkpsetDescription(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getInstanceDescription(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getSubClientDescription(const RptBkpHistoryInfo_t& row, const char* colour);

    // ---- size, transfer and media columns ----
    RptCell getSizeOfApplication(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getSizeOfTransferredData(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getSizeOnMedia(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getSpaceSavingPercent(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getStubSize(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getSizeChange(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getTransferTime(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getCurrentTransferTime(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getThroughput(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getCurrentThroughput(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getObjects(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getKRDestination(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getFailedFiles(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getFailedFolders(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getMedia(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getDrive(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getMA(const RptBkpHistoryInfo_t& row, const char* colour);

    // ---- reason, retention, event and attempt columns ----
    RptCell getContents(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getScanTypeChangeReason(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getSystemStateSkipReason(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getFailureReason(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getAssociatedEvents(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getJobAttempts(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getJobDetails(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getRetentionPeriod(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getRetentionType(const RptBkpHistoryInfo_t& row, const char* colour);
    void getScanTypeChangeReasonXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getSystemStateSkipReasonXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getFailureReasonXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getAssociatedEventsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getJobAttemptsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getJobDetailsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getRetentionPeriodXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getRetentionTypeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    RptCell getDB2LogDetails(const RptBkpHistoryInfo_t& row, const char* colour);
    void getDB2LogDetailsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getScContentXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    // Job options (genRptBackupOptions.cpp): option 34 selects them.
    bool jobOptionsSelected() const;
    RptCell getOptionsList(const RptBkpHistoryInfo_t& row, const char* colour);
    void getOptionsListXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    // The level the job ran at and, for database jobs that backed up no
    // archive logs (bit 59 of o_attributes clear), no archive-log options.
    void correctJobOption(const RptBkpHistoryInfo_t& row, CNMessageBase& jobOption);
    // The backup options as the XML form carries them.
    void normaliseBackupOptionsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& backup);
    // The "_"-separated parts of a file name, empty parts skipped.
    static std::vector<std::string> nameParts(const char* name);
    // The end of a job's retention: the local day of `start` plus `days`
    // days, at 00:00 local time, or the pinned end when that is later; -1
    // for an unlimited retention (days 2147483647 or pinEnd -1).
    static long long retentionEnd(long long start, int days, long long pinEnd);

    // ---- XML getters (fields of Rpt::BackupJobDetails) ----
    // Every included column's XML getter, in column order.
    void fillJobDetails(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getClientXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getClientGroupsDetailsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getAppTypeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getInstanceXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getBackupsetXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getSubclientXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getStoragePolicyXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getJobIdXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getStatusXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getLevelXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getScanTypeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getStartTimeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getWriteStartTimeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getEndTimeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getWriteEndTimeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getUserXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getJobDescriptionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getClientDescriptionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getIdaDescriptionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getBkpsetDescriptionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getInstanceDescriptionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getSubClientDescriptionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getSizeOfApplicationXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getSizeOfTransferredDataXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getSizeOnMediaXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getSpaceSavingPercentXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getStubSizeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getSizeChangeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getTransferTimeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getCurrentTransferTimeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getThroughputXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getCurrentThroughputXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getObjectsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getKRDestinationXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getFailedFilesXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getFailedFoldersXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getMediaXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getDriveXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getMAXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);

    // ---- reference copy columns (genRptBackupRefCopy.cpp) ----
    // In HTML they write their own full-width row and give no text; in
    // delimited text their text is the column's field.
    RptCell getReferenceCopyCriteria(const RptBkpHistoryInfo_t& row, const char* colour);
    RptCell getReferenceCopyAssociation(const RptBkpHistoryInfo_t& row, const char* colour);
    void getReferenceCopyCriteriaXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getReferenceCopyAssociationXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);

    // ---- database, mailbox and PST sections (genRptBackupSections.cpp) ----
    class NestedTable;
    // Nested tables under the job's row; 0 when done or nothing to do, -1
    // after a logged failure.
    int getDatabaseDetails(const RptBkpHistoryInfo_t* row);
    int getMailboxesDetails(const RptBkpHistoryInfo_t* row);
    // Rows of RptGetOraContent into the table: 0 after at least one row, 100
    // for none, else the database code.  The caller closes the table.
    int insertProtectedDatabasesTableForOracle(const RptBkpHistoryInfo_t* row, NestedTable& table);
    // The job's Rpt::ProtectedDatabaseInfo record into the report file.
    void insertDatabaseDetailsXml(const RptBkpHistoryInfo_t* row);
    // The record as written: no declaration, a line feed at the end.
    std::string databaseDetailsXmlText(const RptBkpHistoryInfo_t* row);
    int getDatabaseDetailsXml(const RptBkpHistoryInfo_t* row, CNMessageBase& info);
    // The archived PST list of a PST archiving job into the job's record.
    void getArchivedPSTListXml(const RptBkpHistoryInfo_t* row, CNMessageBase& job);
    void getPSTStatusColor(int status, char* colour);     // "#RRGGBB" (8 bytes)
    const char* getPSTOwnerType(int type, char* buffer);  // buffer of 1,024 bytes
    const char* getPSTStatus(int status, char* buffer);
    // The report-information client of the PST list (not owned; may be null).
    yvReportInfoServer* m_reportInfoServer = nullptr;

    // Getters of the detail columns whose texts come with the job detail
    // texts and the detail sections: no text yet.
    RptCell noText(const RptBkpHistoryInfo_t& row, const char* colour);

private:
    int genBackupHistoryDetails();
    void writeSummaryHeader(uint32_t groupHeader);
    int summaryHeaderCells(uint32_t groupHeader) const;
    void insertSummaryInfo(const RptBkpHistoryInfo_t* row);
    void insertTemplateSummaryRow(const RptBkpHistoryInfo_t* row);
    int startJobTable(long long total, long long listed, long topN, const std::string& topNXml);
    void insertJobInfo(const RptBkpHistoryInfo_t* row);
    void headerCell(const htmlMarkup& caption);
    // The job table on the column-table walker (genRptBackupJobTable.cpp):
    // the walker's columns made from the column set, and the walker's hooks.
    void makeJobTable();
    bool jobColumnIncluded(const BackupJobTableColumn& column);
    bool jobCellStandIn(const BackupJobTableColumn& column, const RptBkpHistoryInfo_t& row, RptCell& cell);
    RptRest jobRowEnds(const BackupJobTableColumn& column, const RptBkpHistoryInfo_t& row, RptCell& rest);
    void jobCellJoint(const BackupJobTableColumn& column, const RptBkpHistoryInfo_t& row, htmlMarkup& shared);
    const char* jobCellColour(const BackupJobTableColumn& column, const RptBkpHistoryInfo_t& row,
                              const char* rowColour);
    void insertTopNFrequentErrors(const std::string& response);

    // Report options.
    const CNMessageBase& jobSelection() const;
    int groupBy() const;
    long long singleJobId() const;
    bool summaryCountSelected(int field) const;
    long optionNumber(const char* name) const;  // a column switch (23.2.N) or a report option
    bool columnSwitch(int field) const;
    int sizeUnit() const;  // unit argument of getSizeStr

    std::string naText();
    RptCell noneCell() const { return RptCell::notAvailable(); }
    RptCell textCell(const std::string& text) const { return RptCell::markup(dataMarkup(text)); }
    RptCell markupCell(const htmlMarkup& m) const { return RptCell::markup(m); }
    // A mark after a text: "(mark)" in delimited text, a superscript in HTML.
    void addMark(htmlMarkup& text, const std::string& mark);
    void addMarkSeparator(htmlMarkup& text, bool hasMark);
    bool externalCell(const RptBkpHistoryInfo_t& row);
    std::string sizeText(long long bytes, int unit);
    void setSizeUnitXml(CNMessageBase& job);
    std::string throughputText(long long bytes, int seconds);
    // The status of a job: the HTML or the delimited-text word.
    std::string statusText(const RptBkpHistoryInfo_t& row, bool html);
    // The job's data was not verified: its mark.
    static bool dataStatusMarked(const RptBkpHistoryInfo_t& row);
    RptCell entityDescription(uint32_t captionId, const char* description);
    // Reason, retention, event and attempt columns.
    RptCell detailCell(const std::string& text) const;
    htmlMarkup subtitle(uint32_t captionId, bool skipInText, bool collapsible);
    // Runs RptGetJobAttemps for the job; a database error is recorded
    // (noteLookupError) and its code returned, the rows read so far given.
    int forEachAttempt(const RptBkpHistoryInfo_t& row, const std::function<void(const RptGetJobAttemps_t&)>& each);
    std::string attemptTimeText(int time);
    bool hasJobDetails(const RptBkpHistoryInfo_t& row) const;
    static uint32_t snapJobStatusId(int status);
    bool retentionSelected() const;
    std::string retentionPeriodText(const RptBkpHistoryInfo_t& row);
    std::string retentionTypeText(const RptBkpHistoryInfo_t& row);
    bool contentsSelected() const;
    // DB2 log entries of the job, and its log files (of one archive file,
    // or all of them for archFileId -1); errors recorded (noteLookupError).
    int forEachDb2Log(const RptBkpHistoryInfo_t& row, const std::function<void(const ArchDB2Log_t&)>& each);
    int forEachLogFile(const RptBkpHistoryInfo_t& row, int archFileId,
                       const std::function<void(const ArchFile_t&)>& each);
    void saveOpenWorkFolder();
    // Reference copy and database sections.
    bool fullWidthRowsWritten() const;
    void startFullWidthRow(uint32_t titleId);
    // Whether a reference copy text getter writes: the column is present,
    // selected and its message rebuilt; empties m_resultText.
    bool startRefCopySection(const char* column, const char* className, CNMessageBase& message);
    std::string criteriaTimeText(long long time, bool zoneGiven);
    int readJobInfoItem(const RptBkpHistoryInfo_t& row, bool mailboxes, CNMessageBase& info);
    bool databaseSectionGate(const RptBkpHistoryInfo_t& row, const char* fn, bool log);
    int forEachOracleRow(const RptBkpHistoryInfo_t& row, const std::function<void(const RptGetOraContent_t&)>& each);
    void oracleReadFailed(const RptBkpHistoryInfo_t& row, int rc);

public:
    int32_t m_columnCount = 0;
    std::string m_resultText;
    int32_t m_failedFilesSameColor = 0;
    int32_t m_failedFoldersSameColor = 0;
    std::list<std::string> m_oracleInstances;
    std::string m_oracleInstanceText;
    bool m_skipRMANLog = false;
    bool m_includeProtectedVMTable = false;

private:
    bool m_workFolderMade = false;
    std::string m_na;
    bool m_naRead = false;
    long long m_externalCellJob = -1;  // the job whose domain was last asked
    bool m_externalCell = false;
    bool m_templateGroupCell = false;
    bool m_jobTableOpen = false;
    std::vector<BackupJobTableColumn> m_jobColumns;
    std::unique_ptr<RptColumnTable<genReportsBackupHistory, RptBkpHistoryInfo_t>> m_jobTable;
    bool m_summaryTableOpen = false;
};

// Message ids of the texts of browse-filter fields, operators and data
// units of reference copy criteria; -1 for a code without a text.
int mapFieldToText(long long field);
int mapOperatorToText(long long op);
int mapDataunitsToText(long long unit);

// Reads "bSkipRMANLog" (section "Reports").
void setSkipRMANFlag(bool& flag);
