// The job history report: administrative jobs (7784, with a summary of job
// counts per operation type) or all jobs (7795: administrative, backup,
// replication statistics, restore, stub recall), in HTML (full or
// condensed, format 3) and delimited text (one file per section in the
// multi-file form).  The replication statistics and the stub recall history
// are sections of other report kinds that this report embeds: it lends them
// its open file, format, user, locale, options and delimiter.
//
// Statuses: 0 when a section wrote data, 2 when none did, 1 when a section
// file of the multi-file form could not be opened (or the XML form was
// asked for), 3 when a section could not read the database (the sections
// after a failed job section are not written; an embedded section's 3 lets
// the remaining sections run and the report ends with 3).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>
#include <string>

#include "Db/Proc/RptAdminHistoryInfo.h"
#include "Db/Proc/RptBkpHistoryInfo.h"
#include "Db/Proc/RptRstHistoryInfo.h"
#include "genReportBase.h"

class genReportsBackupHistory;

class genReportsJobHistory : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the jobs of the clients the user may see.
    bool rowsFollowUserRights() const override { return true; }
    genReportsJobHistory(unsigned long reportType, unsigned long jobId);
    ~genReportsJobHistory() override;

    int32_t generateReport() override;
    int getDetailedJobInfo();

    // ---- administrative jobs section ----
    int getAdminJobInfo();
    void getAdminJobInfoCondensed(const RptAdminHistoryInfo_t& row, bool withDuration);
    // Appends "status in (...)" for the job-status bits 0x100 (1), 0x1000000
    // (3), 0x200 (2, 9), 0x80000 (4); false and nothing appended when none
    // is set.
    static bool needStatusWhere(int64_t flags, std::string& out);
    // The details cell of a job: list lines by operation type.
    htmlMarkup adminDetails(const RptAdminHistoryInfo_t& row);
    void insertAdminDetails(const RptAdminHistoryInfo_t& row, const char* colour);
    // The options row of a job (HTML, report option field 34).
    void getOptionsList(const RptAdminHistoryInfo_t& row, const char* colour, int span);
    // The job's options into field 58 of an Rpt::AdminJobSummary message,
    // credentials redacted.
    void getOptionsList(const RptAdminHistoryInfo_t& row, CNMessageBase& summary);
    // The bare-metal recovery lines of an operation-type-89 job.
    void getLazarineJobDetails(const RptAdminHistoryInfo_t& row, htmlMarkup& details);

    // Texts of a job row.
    std::string adminJobText(const RptAdminHistoryInfo_t& row);
    htmlMarkup adminJobMarkup(const RptAdminHistoryInfo_t& row);
    std::string adminStatusText(const RptAdminHistoryInfo_t& row);
    // The operation's name; operation type 0 is "All" in summary rows only.
    std::string adminTypeName(const RptAdminHistoryInfo_t& row, bool summaryRow = false);
    // The media of an administrative job as its details and its XML field
    // show them: an export job's through the export rule, a data-aging job's
    // the media it pruned, any other job's as stored.
    std::string adminMediaText(const RptAdminHistoryInfo_t& row);
    std::string adminDurationText(const RptAdminHistoryInfo_t& row);
    std::string adminRowColour(const RptAdminHistoryInfo_t& row);
    // Columns of the job table (its title and extra rows span them).
    int adminColumnCount() const;

    // ---- backup jobs section (genRptJobHistoryBackup.cpp) ----
    // 0 when a job row was written, 2 when none was, 3 on a database error;
    // the table is ended on every way out.
    int getBkpJobInfo();
    void getBkpJobInfoCondensed(const RptBkpHistoryInfo_t& row);
    std::string getStatusColor(const RptBkpHistoryInfo_t& row);
    // One size column header (HTML: the five size titles only).
    void insertSizeColHeader(uint32_t titleId);
    // The caption of a size row of the condensed layout; empty for other
    // titles.
    std::string getSizeColCondensed(uint32_t titleId);
    std::string bkpThroughputText(const RptBkpHistoryInfo_t& row);
    // The instance of a backup job, with its on-demand instances in
    // brackets (" (A, B)") when it has any.
    std::string bkpInstanceText(const RptBkpHistoryInfo_t& row);
    // The size on media with its saving in brackets; with `saving` the
    // saving goes there ("40.00%", "0%" or not available) instead.
    std::string getSizeOnMedia(const RptBkpHistoryInfo_t& row, std::string* saving = nullptr);
    // The application size and its compression: in delimited text two
    // fields (`size`, then `compression`), in HTML one text in `size`.
    void getSizeOfApplication(const RptBkpHistoryInfo_t& row, std::string& size, std::string& compression);
    void getOptionsList(const RptBkpHistoryInfo_t& row, const char* colour, int span);
    // Sums of a job's attempts (JMBkpAtmptStats): true when the rows ended
    // normally.
    bool getBackupAttemptInfo(int cellId, int jobId, long long& bytes, long long& seconds);

    // ---- restore jobs section (genRptJobHistoryRestore.cpp) ----
    // 0 when a job row was written, 2 when none was, 3 on a database error.
    int getRstJobInfo();
    void getRstInfoCondensed(const RptRstHistoryInfo_t& row);
    void getOptionsList(const RptRstHistoryInfo_t& row, const char* colour, int span);

    // What a backup or restore job shows under its row: failure reason,
    // description, entity descriptions and events (fields in delimited
    // text, spanning rows in HTML).  An external domain's job shows no
    // reason and no events (empty fields in text).
    struct JobExtras {
        long long jobId = 0;
        int status = 0;
        const char* failReason = nullptr;
        const char* failReasonIds = nullptr;  // knowledge-base links when set
        const char* jobDescription = nullptr;
        std::vector<std::pair<uint32_t, const char*>> entityDescriptions;  // when the option is on
        bool external = false;
    };
    void insertJobExtras(const JobExtras& extras, const char* colour, int span);
    // The headers of those fields (delimited text only).
    void insertJobExtrasHeaders(const std::vector<uint32_t>& entityCaptions);
    // The options row of a job, its rendered text passed through `rewrite`
    // when given.
    void insertJobOptionsRow(long long jobId, const char* colour, int span,
                             const std::function<void(std::string&)>& rewrite);
    bool entityDescriptionsOn() const;
    // The job-and-status cell of HTML: the job text (data), its footnote
    // marks (the report's own mark-up), a line break and the status.
    htmlMarkup jobStatusMarkup(const std::string& job, const std::string& marks, const std::string& status);

    // ---- the XML document (genRptJobHistoryXml.cpp) ----
    // 0 data, 2 none, else the first failed section's result (3 database,
    // 1 a message that could not be written); the root is closed and the
    // file closed on every way out.
    int getDetailedJobInfoXml();
    int getAdminJobInfoXml();
    int getBkpJobInfoXml();
    int getRstJobInfoXml();
    void insertSummaryInfoXml(const RptAdminHistoryInfo_t& row);
    void getSizeXml(const RptAdminHistoryInfo_t& row, CNMessageBase& summary);
    bool fillAdminJobXml(const RptAdminHistoryInfo_t& row, CNMessageBase& job);
    void fillBackupJobXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void fillRestoreJobXml(const RptRstHistoryInfo_t& row, CNMessageBase& job);
    // A text as a message value: characters XML 1.0 cannot carry dropped.
    static std::string xmlText(const std::string& text);
    // One message as a fragment: no declaration, a line feed at the end.
    bool writeXmlFragment(const CNMessageBase& message, const char* what);
    // Report option 23 -> 2 -> field.
    bool xmlOptionOn(short field) const;
    // The job's events (option 23 -> 2 -> 3); with the failure reason
    // (-> 1) and the description (-> 19) as stored.
    void addEventsXml(long long jobId, CNMessageBase& job);
    void addEventsXml(long long jobId, CNMessageBase& job, const char* failReason, const char* jobDescription);
    bool m_xmlFailed = false;
    // Fields of a backup job that read more than its row
    // (genRptJobHistoryXmlFields.cpp): the snapshot destinations (agent
    // types 47 and 50), the retention date and type (a retention option
    // 23 -> 1 -> 7 -> 2, 3 or 4 on), the media agent (flag 0x100000000) and
    // the subclient content (flag 0x10000), each content row in the list of
    // its own type.  A database error keeps what was read and ends the
    // report with 3.
    void getSnapDestinationXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    bool retentionOptionOn() const;
    void getRetentionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job, genReportsBackupHistory& backup);
    void getMediaAgentXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);
    void getSubClientContentXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job);

private:
    // A heading of the condensed format, a message of a section without data.
    void sectionHeading(uint32_t id);
    void sectionMessage(uint32_t id);
    int embeddedReplicaStats();
    int embeddedStubRecall();
    void addLine(htmlMarkup& text, uint32_t labelId, const std::string& value);
    bool optionOn(const char* field) const;
    // The administrative section's selection as its log lines name it, the
    // report period's bounds included (both roads).
    std::string adminSelectionText() const;
};
