// The administrative job history report in its 29 variants (auxiliary copies,
// data aging, media and library operations, downloads and installs, content
// indexing, compliance jobs, virtual-machine operations, catalog and
// verification jobs, report jobs ...): a summary table of job counts and a
// job table, in HTML (full or condensed) and delimited text, from
// RptAdminHistoryInfo.
//
// Which columns a report type shows is data: the column tables adminJob,
// adminSummary and adminStorageGroupSummary (genRptAdminColumns.cpp), rows
// of the kit's RptColumn whose rule word holds the report type (0: every
// type) and the row kind:
//   kind 0  a cell of the job row;
//   kind 1  a cell whose header is written only when its option is selected;
//   kind 2  a full-width row under the job in HTML; in delimited text a field
//           of the job's line (with a header field when its option is
//           selected);
//   kind 3  a full-width row under the job in HTML, without a header field;
//           in delimited text its text joins the job line's last field.
// A getter that has nothing to show returns RptCell::notAvailable(): the
// column gets no cell in that row (in delimited text an empty field where
// the header has one, so that every line keeps the header's field count).
//
// Cells that read the database (data-aging options, the allocation policy,
// the job options, the web-console address, the update-status count) keep
// what they read when a read fails; the failure is logged once per lookup
// kind and the report ends with GEN_REP_DB_ERROR once it has finished.
//
// The work folder "remoteClientFiles_<report time>_<job>" under the report
// folder is made (0700) when a cell first fetches a list from the clients and
// removed by the destructor (kept for 7787).  Without an absolute report
// folder no work folder is made.  Fetched files are opened read-only, never
// through a link, and opened or deleted only inside the work folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Db/Proc/RptAdminHistoryInfo.h"
#include "db/rptConfigRecords.h"
#include "genReportBase.h"
#include "rptColumnTable.h"
#include "rptDifferenceFile.h"

class genReportsAdminHistory;
using AdminRow = RptAdminHistoryInfo_t;
using AdminColumn = RptColumn<genReportsAdminHistory, RptAdminHistoryInfo_t>;

// Rule word of an admin column: the report type in the low half (0: every
// type), the row kind (0 to 3) above it.
constexpr uint64_t adminRule(uint32_t reportType, int kind) {
    return static_cast<uint64_t>(reportType) | (static_cast<uint64_t>(kind) << 32);
}
inline uint32_t adminRuleType(uint64_t rule) { return static_cast<uint32_t>(rule & 0xFFFFFFFFULL); }
inline int adminRuleKind(uint64_t rule) { return static_cast<int>(rule >> 32); }

extern const AdminColumn adminJob[];
extern const size_t adminJobRows;
extern const AdminColumn adminSummary[];
extern const AdminColumn adminStorageGroupSummary[];
extern const size_t adminSummaryRows;

class genReportsAdminHistory : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the jobs of what the user may see.
    bool rowsFollowUserRights() const override { return true; }
    genReportsAdminHistory(unsigned long reportType, unsigned long jobId);
    ~genReportsAdminHistory() override;

    int32_t generateReport() override;
    // Summary table and job table; GEN_REP_SUCCESS, GEN_REP_FAILURE (a
    // section file could not be started), GEN_REP_NO_DATA, GEN_REP_DB_ERROR.
    int genAdminHistoryDetails();

    // Inclusion test of the column tables: the column's report type is 0 or
    // this report's type.
    bool isForThisType(const AdminColumn& column);

    // The time elapsed times of running jobs run to (the data's now,
    // getDataTime(), unless a test sets a fixed one).
    void setCreationTime(time_t t) { m_createdAt = t; }
    int columnCount() const { return m_columnCount; }

    // ---- work folder and the report-information client ----
    // "<report folder>/remoteClientFiles_<report time>_<job>"; empty without
    // an absolute report folder.
    std::string getRemoteFileDir() const;
    // True when the client exists or was made with its folder (0700).
    bool initRemoteFileServer();
    yvReportInfoServer* reportInfoServer() { return m_reportInfo.get(); }
    // Whether a fetched path lies inside the work folder (resolved, a plain
    // file, not a link).
    bool isInWorkFolder(const std::string& path) const;

    // The web-console address (read once; empty when there is none).
    void GetWebConsoleURL();

    // ---- cells of Part 1: identity, status, times, sizes, media, users ----
    RptCell getJobId(const AdminRow& row);
    RptCell getStatus(const AdminRow& row);
    RptCell getStoragePolicy(const AdminRow& row);
    RptCell getCopy(const AdminRow& row);
    RptCell getLevel(const AdminRow& row);
    RptCell getMonitoringPolicy(const AdminRow& row);
    RptCell getSearchEngine(const AdminRow& row);
    RptCell getStartTime(const AdminRow& row);
    RptCell getEndTime(const AdminRow& row);
    RptCell getElapsedTime(const AdminRow& row);
    RptCell getSize(const AdminRow& row);
    // The bytes of a job's size and throughput cells: the auxiliary-copy
    // size unless the operation names another figure.  Operation 61 counts
    // its total size in HTML and text, its auxiliary-copy size in XML.
    long long sizeBytes(const AdminRow& row, bool xml) const;
    RptCell sizeCell(const AdminRow& row, bool xml);
    RptCell throughputCell(const AdminRow& row, bool xml);
    RptCell getTotal(const AdminRow& row);
    RptCell getTotalSuccess(const AdminRow& row);
    RptCell getTransferTime(const AdminRow& row);
    RptCell getThroughput(const AdminRow& row);
    RptCell getUser(const AdminRow& row);
    RptCell getMedia(const AdminRow& row);
    RptCell getFailureReason(const AdminRow& row);
    RptCell getAssociatedEvents(const AdminRow& row);
    RptCell getDataAgingOptions(const AdminRow& row);
    RptCell getVmOpType(const AdminRow& row);
    RptCell getVmName(const AdminRow& row);
    RptCell getPolicyName(const AdminRow& row);
    RptCell getSnapshotName(const AdminRow& row);
    RptCell getIndexedItemCount(const AdminRow& row);
    RptCell getSuccessCount(const AdminRow& row);
    RptCell getFailedCount(const AdminRow& row);
    RptCell getSkippedCount(const AdminRow& row);
    RptCell getFoldersCount(const AdminRow& row);
    RptCell getIndexedItems(const AdminRow& row);
    RptCell getFailedItems(const AdminRow& row);
    RptCell getSIDBStore(const AdminRow& row);
    RptCell getReconRestoreJobs(const AdminRow& row);

    // ---- summary counts ----
    RptCell getTotalJobs(const AdminRow& row);
    RptCell getCompletedJobs(const AdminRow& row);
    RptCell getPartSuccJobs(const AdminRow& row);
    RptCell getCompWarningsJobs(const AdminRow& row);
    RptCell getKilledJobs(const AdminRow& row);
    RptCell getFailedJobs(const AdminRow& row);
    RptCell getActiveJobs(const AdminRow& row);
    RptCell getDelayedJobs(const AdminRow& row);

    // ---- compliance, job type and plain cells ----
    RptCell getCompliancePolicy(const AdminRow& row);
    RptCell getSearchInfo(const AdminRow& row);
    RptCell getTaggingInfo(const AdminRow& row);
    RptCell getMossInfo(const AdminRow& row);
    RptCell getResultSetInfo(const AdminRow& row);
    RptCell getLegalHoldInfo(const AdminRow& row);
    RptCell getQualifiedJobs(const AdminRow& row);
    RptCell getJobType(const AdminRow& row);
    RptCell getReportType(const AdminRow& row);
    RptCell getSRMAgentName(const AdminRow& row);
    RptCell getJobDescription(const AdminRow& row);
    RptCell getMountPathName(const AdminRow& row);
    RptCell getDumpFolder(const AdminRow& row);
    RptCell getLibrary(const AdminRow& row);
    RptCell getMA(const AdminRow& row);
    RptCell getTaskOption(const AdminRow& row);
    RptCell getTaskStatus(const AdminRow& row);
    RptCell getPathType(const AdminRow& row);

    // ---- lists fetched from the clients, options ----
    RptCell getInfoMgtJobFiles(const AdminRow& row);
    RptCell getInfoMgtJobFailedFiles(const AdminRow& row);
    RptCell getEraseObjects(const AdminRow& row);
    RptCell getOptionsList(const AdminRow& row);
    // The entries of the information-management result files as lines
    // (list form); both files are deleted afterwards (inside the work folder
    // only).  No list: nothing happens.
    void insertInfoMgtFiles(const char* contentIndexPath, const char* legalHoldPath, bool failed,
                            std::vector<std::string>* list);
    // The difference tables of 7786 after the job table.
    void getFLRDissimilarFiles(const std::vector<int>& jobIds);
    // The rows of one job's difference file (genRptAdminDiff.cpp) in the
    // pair table (pairs) or the difference table; the number of rows
    // written, -1 when the file is refused or cannot be read.  A file above
    // kDifferenceFileMaxBytes is refused unread; at most kDifferenceRowsMax
    // of its files become rows.  A refused file gets a row that says why in
    // either table, and is logged once per job of the report; a file cut at
    // the row cap gets a row that says so.
    int parseXMLForDVReport(int jobId, const std::string& fetched, bool pairs);
    static constexpr size_t kDifferenceFileMaxBytes = rptdiff::kMaxBytes;
    static constexpr int kDifferenceRowsMax = rptdiff::kRowsMax;
    // The texts of a "Why" value (a token not known shows as itself).
    std::string DVGetDifferences(const std::string& why);
    // The letters of a file-attribute word, "+0x.." for bits without one.
    std::string DVGetAttributesString(int word);

    // ---- catalog media (8001) and byte counts (7775) ----
    RptCell getBarcode(const AdminRow& row);
    RptCell getCatalogLibraryName(const AdminRow& row);
    RptCell getMediaCreationTime(const AdminRow& row);
    RptCell getLastChunkWrittenTime(const AdminRow& row);
    // "client{job(D|I), ...}" per client in byte order, each followed by a
    // line break (HTML) or ";".
    RptCell getCatalogClientJobInfo(const AdminRow& row);
    // Sizes in the unit of the report's size option.
    RptCell getBytesTransferred(const AdminRow& row);
    RptCell getApplicationSize(const AdminRow& row);
    RptCell getWriteSize(const AdminRow& row);
    // XML: the raw byte counts.
    void getBytesTransferredXml(const AdminRow& row, CNMessageBase& summary);
    void getWriteSizeXml(const AdminRow& row, CNMessageBase& summary);

    // ---- virtual-machine cells of 8005 (genRptAdminVm.cpp) ----
    RptCell getLZnVMClient(const AdminRow& row);
    RptCell getLZnVMClientHostName(const AdminRow& row);
    RptCell getVCenterName(const AdminRow& row);
    RptCell getEsxServer(const AdminRow& row);
    RptCell getDataStoreName(const AdminRow& row);
    // The machine's fixed address, or "DHCP".
    RptCell getVMIP(const AdminRow& row);

    // ---- client cells and the log-monitoring table ----
    // Client cells of the update jobs (genRptAdminClients.cpp): client,
    // category and status of each client row read by readUpdateClients
    // (8004: client and status); a job without clients gets blank cells
    // (three, two for 8004).
    RptCell getClient(const AdminRow& row);
    RptCell getClientStatus(const AdminRow& row);
    // The job's client rows; a read error is logged once and ends the
    // report with GEN_REP_DB_ERROR (the rows read stay).
    void readUpdateClients(const AdminRow& row);
    // The rows the job's other cells span in HTML (the clients written).
    int clientRowSpan() const;
    // Delimited text: the lines of the second and later clients.
    void writeLaterClientLines();
    // The log-monitoring client table of 8015, written after the job's row:
    // true when it is complete (or the job has no clients), false after a
    // read error (the section, when opened, is closed).
    bool getClientStatusLM(int jobId);

    // ---- the XML document (format 12) ----
    // Declaration, root, title, details and criteria, one
    // Rpt::AdminJobSummary per reported job (summary rows left out), the end
    // tag; the file is closed.  GEN_REP_SUCCESS once a row was read (every
    // job filtered out too), GEN_REP_NO_DATA without rows, GEN_REP_DB_ERROR
    // (the jobs written stay), GEN_REP_FAILURE when a job cannot be
    // serialised.
    int genAdminHistoryDetailsXml();
    // The fields of one job's message from the XML twins of the columns the
    // report type includes.
    void fillJobSummary(const AdminRow& row, CNMessageBase& summary);
    void fillJobSummary(const AdminRow& row, CNMessageBase& summary, const std::vector<const AdminColumn*>& columns);
    void getJobIdXml(const AdminRow& row, CNMessageBase& summary);
    void getStatusXml(const AdminRow& row, CNMessageBase& summary);
    void getCopyXml(const AdminRow& row, CNMessageBase& summary);
    void getSizeXml(const AdminRow& row, CNMessageBase& summary);
    void getThroughputXml(const AdminRow& row, CNMessageBase& summary);
    void getJobTypeXml(const AdminRow& row, CNMessageBase& summary);
    void getReportTypeXml(const AdminRow& row, CNMessageBase& summary);
    void getEndTimeXml(const AdminRow& row, CNMessageBase& summary);
    // Compliance (7746): the policy's search part always, the tagging, MOSS,
    // result-set and legal-hold parts when its operation bits switch them on.
    void getSearchInfoXml(const AdminRow& row, CNMessageBase& summary);
    void getTaggingInfoXml(const AdminRow& row, CNMessageBase& summary);
    void getMossInfoXml(const AdminRow& row, CNMessageBase& summary);
    void getResultSetInfoXml(const AdminRow& row, CNMessageBase& summary);
    void getLegalHoldInfoXml(const AdminRow& row, CNMessageBase& summary);
    // Data aging (7785): the ids of the clients, copies and libraries the
    // job was limited to; nothing without any or after a read error.
    void getDataAgingOptionsXml(const AdminRow& row, CNMessageBase& summary);
    // The stored reason and description as texts (no label, mark-up or
    // knowledge-base links), when their options are on and they are not
    // empty; the job's events when the events option is on.
    void getFailureReasonXml(const AdminRow& row, CNMessageBase& summary);
    void getJobDescriptionXml(const AdminRow& row, CNMessageBase& summary);
    void getAssociatedEventsXml(const AdminRow& row, CNMessageBase& summary);
    // Content indexing (7787): the web-console addresses of the indexed and
    // the failed items, whole (never cut).
    void getIndexedItemsXml(const AdminRow& row, CNMessageBase& summary);
    void getFailedItemsXml(const AdminRow& row, CNMessageBase& summary);
    // The entries of the fetched lists (7746 result files, 7757 erased
    // objects); nothing when the list is not shown or the
    // report-information client is not available.
    void getInfoMgtJobFilesXml(const AdminRow& row, CNMessageBase& summary);
    void getInfoMgtJobFailedFilesXml(const AdminRow& row, CNMessageBase& summary);
    void getEraseObjectsXml(const AdminRow& row, CNMessageBase& summary);
    // A text as a message value: bytes that start no character become
    // U+FFFD and characters XML 1.0 cannot carry are dropped.
    static std::string xmlValue(const std::string& text);

private:
    // Row kinds and header cells.
    bool headerAdmitted(const AdminColumn& column) const;
    // Whether the XML document gives the column's field in every job
    // record: a value the job does not have is then the missing value.
    bool fieldInEveryRow(const AdminColumn& column) const;
    int writeJobHeader(const std::vector<const AdminColumn*>& columns);
    void writeJobRow(const AdminRow& row, const std::vector<const AdminColumn*>& columns, bool condensed);
    void writeSummaryRow(const AdminRow& row, const AdminColumn* columns);
    std::string sizeUnitLabel() const;

    // The start of an HTML row spanning the table's width, up to its font
    // tag; align is the attribute's value as written.
    std::string spanRowStart(const char* align, const std::string& colour) const;
    // A spanning row the cell writes itself (label, then lines); in
    // delimited text its label and lines are one line after the job's.
    void ownRowStart(const htmlMarkup& label);
    void ownRowLine(const htmlMarkup& line);
    void ownRowEnd();
    // Delimited text: a line of its own (one field) after the job's line;
    // a text of several lines (the job options) gives one line each.
    void appendTrailing(const std::string& text);
    // Delimited text: one list as a line, the label, then the entries
    // separated by "; " (an entry may hold blanks itself).
    void appendTrailingList(const std::string& label, const std::vector<std::string>& entries);

    // Compliance blocks.
    RptCell complianceBlock(const AdminRow& row, int which);
    void complianceBlockXml(const AdminRow& row, int which, CNMessageBase& summary);
    // The compliance document of a job (o_jobInfo), parsed once for the row
    // being written and kept while the cells of that row ask for it.
    const CNMessageBase& complianceInfo(const AdminRow& row);
    // Shared by the text cells and their XML twins: the stored reason and
    // description when shown (else null), whether an item link is shown and
    // its address ("" without a console address), the fetched result files
    // of an information-management job and the erased objects of a job
    // (false: not shown, or no report-information client).
    const char* failureReasonShown(const AdminRow& row);
    const char* jobDescriptionShown(const AdminRow& row);
    bool itemLinkShown(const AdminRow& row, bool failedItems);
    std::string itemLinkAddress(const AdminRow& row, bool failedItems);
    struct InfoMgtFetch {
        std::string contentIndex;
        std::string legalHold;
        bool useContentIndex = false;
        bool useLegalHold = false;
        const char* contentIndexPath() const { return useContentIndex ? contentIndex.c_str() : nullptr; }
        const char* legalHoldPath() const { return useLegalHold ? legalHold.c_str() : nullptr; }
    };
    bool fetchInfoMgtFiles(const AdminRow& row, bool failed, InfoMgtFetch& fetched);
    void infoMgtFilesXml(const AdminRow& row, bool failed, CNMessageBase& summary);
    bool eraseOptionOn();
    // The job's data-aging option rows; a read error is logged (the code).
    int readDataAgingOptions(const AdminRow& row, std::vector<rptcfg::JobOptionAttribute>& options);
    bool erasedObjects(const AdminRow& row, std::vector<std::string>& entries);
    // Lines of a fetched list file: read-only, inside the work folder.
    FILE* openFetched(const char* path, std::string* refused = nullptr) const;
    void deleteFetched(const char* path, const char* what) const;
    RptCell infoMgtFiles(const AdminRow& row, bool failed);
    // The job options document of a job (TM_GetXMLJobOptions), read once per
    // job; null after the error line (a failed read is tried again).
    const CNMessageBase* readJobOptions(const AdminRow& row, const char* fn, int errorLine);
    RptCell itemLink(const AdminRow& row, bool failedItems);
    RptCell textCell(const std::string& text) const { return RptCell::value(text); }
    RptCell markupCell(const std::string& markup) const { return RptCell::markup(htmlMarkup::raw(markup, markup)); }
    RptCell countCell(long long value);
    RptCell byteCountCell(long long bytes);
    // What the virtual-machine cells take from the job's stored task, read
    // once per job; null when the task could not be loaded (tried again).
    struct VmTaskRead {
        int jobId = 0;
        int64_t clientId = 0;
        int clientIdRc = 0;
        int xmlRc = 0;
        std::string xml;
        bool valid = false;
        int parseRc = 0;
        CNMessageBase jobOption;
    };
    const VmTaskRead* vmTask(const AdminRow& row);
    // The first machine request of the job's task options; false (after its
    // log line) when there is none.
    bool firstVmRequest(const AdminRow& row, const char* fn, CNMessageBase& request);
    RptCell vmClientName(const AdminRow& row, bool hostName);
    // which: 0 vCenter name, 1 ESX server, 2 datastore.
    RptCell vmVCenterText(const AdminRow& row, const char* fn, int which);
    RptCell naCell() const { return RptCell::value(locText(0x3D000171)); }

    void writeClientCells(size_t index);
    struct UpdateClient {
        std::string name;
        int category;
        int status;
    };
    std::vector<UpdateClient> m_clients;
    // Delimited text: the job line's fields before and after the client
    // cells (repeated on every later client's line).
    std::vector<std::string> m_linePrefix;
    std::vector<std::string> m_lineSuffix;

    struct ParsedComplianceInfo {
        const AdminRow* row = nullptr;
        int jobId = 0;
        std::string text;
        CNMessageBase info;
    };
    std::unique_ptr<ParsedComplianceInfo> m_complianceInfo;
    struct JobOptionsRead {
        int jobId = 0;
        CNMessageBase options;
    };
    std::unique_ptr<JobOptionsRead> m_jobOptions;
    std::unique_ptr<VmTaskRead> m_vmTask;
    std::string m_webConsoleUrl;
    bool m_webConsoleRead = false;
    int m_columnCount = 0;
    std::unique_ptr<yvReportInfoServer> m_reportInfo;
    // The jobs whose difference file was refused and logged (each once).
    std::set<int> m_refusedDifferenceFiles;
    bool m_workFolderMade = false;
    long long m_failedItems = -1;
    long long m_successItems = -1;
    long long m_skippedItems = -1;
    long long m_folderItems = -1;
    time_t m_createdAt = 0;  // 0: the data's now
    // The row being written: its colour and, in delimited text, the lines
    // that follow the job's line (lists, links, options).
    std::string m_rowColour = "#FFFFFF";
    std::vector<std::string> m_trailing;
    // HTML rows under the job's row (spanning rows), written after its end.
    std::string m_below;
    std::string m_ownRow;
    bool m_ownRowOpen = false;
    bool m_condensed = false;
};
