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
#include <string>

#include "Db/Proc/RptAdminHistoryInfo.h"
#include "genReportBase.h"

class genReportsJobHistory : public genReportBase {
public:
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
    std::string adminStatusText(const RptAdminHistoryInfo_t& row);
    std::string adminTypeName(const RptAdminHistoryInfo_t& row);
    std::string adminDurationText(const RptAdminHistoryInfo_t& row);
    std::string adminRowColour(const RptAdminHistoryInfo_t& row);
    // Columns of the job table (its title and extra rows span them).
    int adminColumnCount() const;

private:
    // A heading of the condensed format, a message of a section without data.
    void sectionHeading(uint32_t id);
    void sectionMessage(uint32_t id);
    int embeddedReplicaStats();
    int embeddedStubRecall();
    template <class Guest>
    void lendTo(Guest& guest);
    void addLine(htmlMarkup& text, uint32_t labelId, const std::string& value);
    bool optionOn(const char* field) const;
};
