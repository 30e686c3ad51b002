// The backup job summary report and its variants (report types 7715, 7716,
// 7717, 7744, 7758, 7788, 7792, 8003): a summary table per group, then one
// row per job through the column set, in HTML and delimited text.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Db/Proc/RptBkpHistoryInfo.h"
#include "Db/Proc/RptGetJobAttemps.h"
#include "Db/Proc/RptGetReplicaStats.h"
#include "Db/Proc/rptGetBackupVms.h"
#include "Db/Proc/RptGetOraContent.h"
#include "Db/Tbl/archDB2Log.h"
#include "Db/Tbl/archFile.h"
#include "genReportBase.h"
#include "rptColumnTable.h"

class genReportsBackupHistory;
// A column of the job table as the column-table walker writes it (made from
// the column set for each run; genRptBackupJobTable.cpp).
using BackupJobTableColumn = RptColumn<genReportsBackupHistory, RptBkpHistoryInfo_t>;

// Whether value is one of list.
inline bool isOneOf(long value, std::initializer_list<long> list) {
    for (long v : list)
        if (v == value) return true;
    return false;
}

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
    // Its rows follow the rights of the report job's user: the jobs of the clients the user may see.
    bool rowsFollowUserRights() const override { return true; }
    genReportsBackupHistory(unsigned long reportType, unsigned long jobId);
    ~genReportsBackupHistory() override;

    int32_t generateReport() override;
    // Its jobs are those of the selected clients (RptBkpHistoryInfo).
    bool narrowsToSelectedClients() const override { return true; }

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
    std::string spaceSavingText(const RptBkpHistoryInfo_t& row, const char* lead);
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
    // The retention type of a job: N/A without a job, else by its extended
    // retention flags.
    std::string retentionTypeText(const RptBkpHistoryInfo_t& row);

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

    // ---- replication statistics (genRptBackupReplica.cpp) ----
    // The replication pairs of report job `jobId` (0: this report's job) in
    // the report's open output and format: 0 pairs written, 2 none (after
    // the no-data line when sayNoData; the result status becomes 2), 3 the
    // pair query failed.  Embeddable: needs only the report file, format,
    // options and (for delimited text) the delimiter; without the flag word
    // only the pair table is written.
    int genReplicaStats(int jobId, bool sayNoData);
    // The text of a pair or attempt state; colour: its colour in statusGroup.
    std::string getFLRState(int state, const char*& colour);
    // The text of an attempt phase; empty outside 1 to 9.
    std::string getPhaseName(int phase);

    // ---- the XML document (genRptBackupXml.cpp) ----
    // The whole report as one XML document; closes the report file.  0 done,
    // 1 a message could not be serialised, 2 no data, 3 reading the rows
    // failed (the document is closed all the same).
    int genBackupHistoryDetailsXml();
    void insertJobInfoXml(const RptBkpHistoryInfo_t* row);
    void insertSummaryInfoXml(const RptBkpHistoryInfo_t* row);
    void insertGroupByName(const RptBkpHistoryInfo_t* row, CNMessageBase& summary);
    // The machines of the report's virtualization jobs, after the last row.
    void insertVMSpecDetailsXml();

    // ---- virtual machines (genRptBackupVms.cpp) ----
    // The machine section of a virtualization job: in HTML a cell with the
    // summary and the machine table, in delimited text one line.
    RptCell getVMSpecDetails_V10(const RptBkpHistoryInfo_t& row, const char* colour);
    // The protected-machine table after the job table: the machines of
    // every virtualization job of the report; returns 0.
    int getVMSpecDetails();
    // Writes "[machine] reason" for every failed machine of the job into
    // "<software dir>/Reports/Job_....bkp", its path into path (1,025
    // bytes); 1 when written, 0 otherwise (path empty when it did not fit).
    int getFailedVMsForVSABackup(const RptBkpHistoryInfo_t& row, char* path);
    static std::string failedVmListFolder();
    // The job's Rpt::VMSpecDetails (summary and machines).
    void getVMSpecDetailsXML_V10(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    std::string getVmStatus(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row);
    std::string getVmStatusColor(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row);
    std::string getVmBackupType(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row);
    std::string getHWVersion(const RptGetBackupVms_t& vm);
    std::string getOS(const RptGetBackupVms_t& vm);
    std::string getTransportMode(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row);
    std::string getCBTStatus(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row);
    std::string getAppAwareStatus(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row);
    std::string getArchivingStatus(const RptGetBackupVms_t& vm);
    // Guest size of the job's archived machines ("vmGuestSize" in decimal,
    // hexadecimal or octal); 0 on a database error.
    long long getTotalSpaceSavingsPerSubclient(const RptBkpHistoryInfo_t& row);
    long long getPoweredOffVMsCountByJob(const RptBkpHistoryInfo_t& row);

    // ---- fetched lists (genRptBackupFileLists.cpp) ----
    // Writes the fetched failed items of a replication pair as one spanning
    // row, or their not-fetched text (notFetched: why they were not); the
    // list file is deleted afterwards when it lies in the work folder.
    void insertFailedFiles(const char* path, const char* colour, bool fetched, uint32_t notFetched = 0x3D000284);
    // Writes one job's archived messages, the whole report of the
    // archived-message mode (no sub-title, no row), from a fetched list file
    // (path null: nothing was fetched).
    void insertArchivedMsg(const char* path);
    // The list columns of the job table (HTML; delimited text has no row
    // for them) and their fields of Rpt::BackupJobDetails.
    RptCell getFailedFileList(const RptBkpHistoryInfo_t& row, const char* colour);
    void getFailedFileListXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    RptCell getContentIndexingFailure(const RptBkpHistoryInfo_t& row, const char* colour);
    void getContentIndexingFailureXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    RptCell getStubbedFileList(const RptBkpHistoryInfo_t& row, const char* colour);
    void getStubbedFileListXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    RptCell getArchivedMsg(const RptBkpHistoryInfo_t& row, const char* colour);
    void getArchivedMsgXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    // "<report folder>/Backup".
    std::string getFilterFileDir() const;
    // The filter file of a client, "<filter folder>/<name>.failed"; empty
    // when the name is not one plain file-name component.
    std::string filterFilePath(const std::wstring& client) const;
    // Limit of the failed-file and archived-message fetches: -1 without
    // option 23.2.40, its value, or for 0: 1, or 0 when
    // "bRemoveProtectedObjectsLimit" is "true".
    int fetchLimit();
    // Limit of the failed- and stubbed-file formatters: -1 without option
    // 23.2.41, 1 for 0, else its value.
    int formatterLimit() const;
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

    // Getters of the detail columns whose texts come with the job detail
    // texts and the detail sections: no text yet.
    RptCell noText(const RptBkpHistoryInfo_t& row, const char* colour);

private:
    int genBackupHistoryDetails();
    // What a job table without a job says (genBackupHistoryDetails).
    std::string noJobsText();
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
    static bool isListColumn(uint64_t headerId);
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
    // "(MB)" or "(GB)" after the caption of a size in that unit; empty when
    // each size carries its own unit.
    std::string sizeUnitCaption() const;

    // The column switches and the size unit read once for a walk over the
    // jobs: the options do not change while the rows are written, and the
    // cells ask for them on every row.
    class RowOptionsScope {
    public:
        explicit RowOptionsScope(const genReportsBackupHistory& report);
        ~RowOptionsScope();
        RowOptionsScope(const RowOptionsScope&) = delete;
        RowOptionsScope& operator=(const RowOptionsScope&) = delete;

    private:
        const genReportsBackupHistory& m_report;
    };

    std::string naText();
    RptCell noneCell() const { return RptCell::notAvailable(); }
    // Data: escaped only when the cell is written as HTML.
    RptCell textCell(std::string text) const { return RptCell::value(std::move(text)); }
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
    // The media agent, library, drive pool and drive of an attempt as the
    // report's user may see them: the media agent's name when the user may
    // see that media agent, the library's when the user may see that
    // library, the drive pool's when both, the drive's with its library; an
    // empty text for the others.  A name that names no media agent or
    // library of the domain stays.
    struct AttemptPlaces {
        std::string mediaAgent, library, drivePool, drive;
    };
    AttemptPlaces attemptPlaces(const RptGetJobAttemps_t& attempt);
    // Whether the report's user may see the media agent (client name) or the
    // library (name or alias) of that name, asked once per name and report.
    bool maySeeAttemptPlace(bool library, const std::string& name);
    // A SQL Server database's backup device as the user may read it: a
    // library he may not see (by its name or alias, maySeeAttemptPlace)
    // reads hiddenNameText(); any other device as it is.
    std::string backupDeviceAsSeen(const std::string& device);
    // The cell of a row's storage policy (nameValue): the job-history
    // procedure leaves the name of a policy the report's user may not see
    // empty; no policy (an id of 0) is a missing value, whose plain text is
    // empty.
    RptCell policyCell(int policyId, const char* name);
    std::string attemptTimeText(int time);
    bool hasJobDetails(const RptBkpHistoryInfo_t& row) const;
    static uint32_t snapJobStatusId(int status);
    bool retentionSelected() const;
    std::string retentionPeriodText(const RptBkpHistoryInfo_t& row);
    bool contentsSelected() const;
    // DB2 log entries of the job, and its log files (of one archive file,
    // or all of them for archFileId -1); errors recorded (noteLookupError).
    int forEachDb2Log(const RptBkpHistoryInfo_t& row, const std::function<void(const ArchDB2Log_t&)>& each);
    int forEachLogFile(const RptBkpHistoryInfo_t& row, int archFileId,
                       const std::function<void(const ArchFile_t&)>& each);
    void saveOpenWorkFolder();
    // Virtual machines.
    struct VmCounts {
        long long total = 0;
        long long status[5] = {0, 0, 0, 0, 0};
    };
    struct VmCellText {
        int slot;
        uint32_t header;
        std::string value;
        bool right;
    };
    // The machines of a job's row; a list that could not be read is a
    // lookup error of the report (status 3, the database's error text in
    // the log) and its database code is returned.
    int forEachVm(const RptBkpHistoryInfo_t& row, const std::function<void(const RptGetBackupVms_t&)>& each);
    // Walks the report's job rows again, from the first, and runs each on
    // every machine (other than type 3) of its virtualization jobs; read
    // errors are lookup errors of the report (fn names the walk's).
    void forEachReportVm(const char* fn,
                         const std::function<void(const RptBkpHistoryInfo_t&, const RptGetBackupVms_t&)>& each);
    // A count of APP_VMProp or update-status rows that could not be read: a
    // lookup error of the report with the database's error text.
    void noteVmCountError(const char* fn, int jobId, const char* error);
    bool vmOptionOn() const;
    void countVmAttributes(const RptBkpHistoryInfo_t& row, const char* name,
                           const std::function<void(const char*)>& each, const char* fn);
    VmCounts vmStatusCounts(const RptBkpHistoryInfo_t& row, const char* fn);
    std::string poweredOffText(const RptGetBackupVms_t& vm);
    std::vector<VmCellText> vmCells(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row, int instanceType,
                                    bool text);
    htmlMarkup vmSummaryMarkup(const RptBkpHistoryInfo_t& row);
    void fillVmDetails(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row, CNMessageBase& details,
                       bool document);
    // XML document: a serialised message without its declaration and with
    // a newline; false (and the run fails) when it cannot be serialised.
    bool writeXmlFragment(const CNMessageBase& message);
    // The header file's copy of the document head and its end tag.
    void prepareXmlHeaderFile();
    // The word a summary row shows for its group key instead of a name: the
    // total row's 0 reads "All", a negative key (the jobs of no storage
    // policy, media agent or client group) "N/A"; empty for a real key.
    std::string groupKeyWord(long long id);
    void summaryGroupCell(const std::string& name, long long id);
    // Replication statistics.
    void replicaHeaderRow(const uint32_t* ids);
    void replicaNoteRow(const char* text, const char* colour);
    // An end of a pair (its client's display name or name); an end the
    // user may not see, whose name the procedure left out, reads hidden.
    std::string replicaEnd(const char* displayName, const char* name);
    void writeCondensedPair(const RptGetReplicaStats_t& pair, const std::string& state, const char* colour);
    void writePairAttempts(int jobId, const RptGetReplicaStats_t& pair);
    void writePairFailedItems(const RptGetReplicaStats_t& pair, const char* colour);
    // The entries of a fetched list (the file deleted afterwards), or the
    // text that stands in for them.
    struct FetchedList {
        std::vector<std::string> entries;
        uint32_t message = 0;    // a text after the entries, 0 none
        bool lineBreak = false;  // the text starts on a new line
    };
    FetchedList readFetchedList(int type, const std::wstring& client, const char* path, bool fetched, bool skipLogs);
    RptCell listCell(uint32_t captionId, const FetchedList& list);
    void setListField(CNMessageBase& job, const char* field, const FetchedList& list);
    bool listWanted(const RptBkpHistoryInfo_t& row) const;
    bool fetchFailedFiles(const RptBkpHistoryInfo_t& row, char* path, bool withLimit);
    RptCell jobInfoListCell(const RptBkpHistoryInfo_t& row, int type, CNMessageBase* job);
    FetchedList archivedList(const RptBkpHistoryInfo_t& row, bool xml, bool& shown);
    // Opens the spanning row of a list with its sub-title; gives the prefix
    // of the entries.
    std::string startListRow(const std::string& caption, const char* colour);
    // A catalogue text as a line of a list row, after head.
    void listMessage(const std::string& head, uint32_t id);
    std::string lineBreakText() const;
    // The archived messages of one job as the whole report.
    int genArchivedMessages();
    // Closes a fetched list file and deletes it when it lies in the work
    // folder.
    void dropListFile(FILE* file, const char* path);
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
    // Client of the lists fetched into the work folder; null when no list
    // is fetched.  The run's own client is owned by m_ownInfoServer; an
    // embedding caller or a test may point it at a client of its own.
    yvReportInfoServer* m_reportInfoServer = nullptr;
    // Makes the run's own client on the work folder.
    void createReportInfoServer();

private:
    bool m_workFolderMade = false;
    std::string m_na;
    bool m_naRead = false;
    struct RowOptions {
        bool active = false;
        int sizeUnit = 0;
        uint64_t columns = 0;  // bit N: column switch N (0..63)
    };
    mutable RowOptions m_rowOptions;
    long long m_externalCellJob = -1;  // the job whose domain was last asked
    bool m_externalCell = false;
    bool m_templateGroupCell = false;
    bool m_jobTableOpen = false;
    std::vector<BackupJobTableColumn> m_jobColumns;
    std::unique_ptr<RptColumnTable<genReportsBackupHistory, RptBkpHistoryInfo_t>> m_jobTable;
    bool m_summaryTableOpen = false;
    bool m_xmlFailed = false;
    std::map<std::pair<bool, std::string>, bool> m_attemptPlaceSeen;  // maySeeAttemptPlace's answers
    int m_protectedLimitRemoved = -1;  // "bRemoveProtectedObjectsLimit", read on first use; -1 not yet
    std::unique_ptr<yvReportInfoServer> m_ownInfoServer;  // a message of the XML document could not be serialised
};

// Message ids of the texts of browse-filter fields, operators and data
// units of reference copy criteria; -1 for a code without a text.
int mapFieldToText(long long field);
int mapOperatorToText(long long op);
int mapDataunitsToText(long long unit);

// Reads "bSkipRMANLog" (section "Reports").
void setSkipRMANFlag(bool& flag);
// "%.2f%%" of the share of whole saved by part, (whole - part) / whole in
// single precision, after lead and before tail.
std::string savingPercentText(long long whole, long long part, const char* lead, const char* tail = "");
// Whether the boolean advanced setting key (under path) is "true"; a
// database error is logged and marks the report.
bool isAdvancedSettingTrue(genReportBase& report, const wchar_t* key, const wchar_t* path);
