// The fields of Rpt::BackupJobDetails that the column getters fill for the
// XML document, on rows built here (the media lookups on the demo database).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BackupSummaryTestSupport.h"
#include "CNMessageBase.h"
#include "ReportJob.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"

using namespace std::string_literals;


namespace {

// Fields not set here start out value-initialised, so each case of the table states only what
// differs from a completed job, and a case with an empty row lambda tests this row as it stands.
RptBkpHistoryInfo_t baseRow() {
    RptBkpHistoryInfo_t r{};
    r.o_jobId = 7001;
    r.o_hivecellId = 2;
    r.o_status = 1;
    r.o_state = 2;
    r.o_appType = 33;
    std::snprintf(r.o_clientName, sizeof r.o_clientName, "fs01");
    std::snprintf(r.o_clientDisplayName, sizeof r.o_clientDisplayName, "fs01");
    std::snprintf(r.o_subClientName, sizeof r.o_subClientName, "default");
    // 1000 bytes reduced to 250 make the saving 1 - 250/1000, which the table expects as "
    // 75.00%", leading blank included.
    r.o_uncompSize = 1000;
    r.o_compBkpSize = 250;
    r.o_sizeOnMedia = 250;
    r.o_servStartDate = 1700000000;
    // The end date is set for every case, so the running job that must have no endTime shows that
    // its status 0 suppresses the field and not a missing value.
    r.o_servEndDate = 1700003600;
    return r;
}

// One line of the table: the two functions adjust a fresh row and a fresh report, then a single
// field of the filled message is compared. A row state with several effects therefore needs
// several cases.
struct FieldCase {
    const char* what;
    std::function<void(RptBkpHistoryInfo_t&)> row;
    std::function<void(genReportsBackupHistory&)> report;  // options, flags
    const char* field;
    // The pointer is borrowed, so the text behind it must outlive the table. An empty string is
    // not the same as null: it asks for a field that is present but has no text and no number
    // other than zero.
    const char* expected;  // null: the field is absent
};

// Brings text fields, number fields and missing fields to one string, so that one comparison
// serves the whole table.
std::string fieldText(const CNMessageBase& job, const char* field) {
    if (!job.has(field)) return "<absent>";
    const std::string s = job.getString(field);
    // The number is used only when the text is empty and the number is not zero. A zero without a
    // text form thus comes back as an empty string, not as "0".
    return s.empty() && job.getInt64(field) != 0 ? std::to_string(job.getInt64(field)) : s;
}

}  // namespace

TEST(BackupSummaryXmlFields, GettersFillTheirFields) {
    // Nothing below uses the runner by name; it has to stay in scope until the end of the test,
    // because the media lookups read its database.
    ReportJobRunner runner("rpt-backupsum-xml");  // the demo database for the lookups
    auto none = [](genReportsBackupHistory&) {};
    auto unit2 = [](genReportsBackupHistory& r) {
        // With unit 2 a size is divided by 1024 three times: 1073741824 bytes become "1.00", and
        // the unit name GB appears, which is absent without the option.
        r.reportOptionForUpdate().object("jobSelectionOptions")->object("jobFilter")->setInt64("sizeUnit", 2);
    };
    // These strings are named variables because the table keeps their c_str() pointers; they must
    // stay alive and unchanged until the loop has ended.
    const std::string na = "N/A"s;
    const std::string didNotRun = "No run"s;
    const std::string gb = "GB"s;
    const std::string disk = "Disk Media"s;
    const std::string naMarked = na + "**";
    // Several fields have more than two outcomes, and the cases keep them apart: spaceSaving is a
    // percentage, N/A for status 4 and absent for operation 60, while trueUp is Yes, No or empty
    // when the state is 0.
    const FieldCase cases[] = {
        {"job id", [](RptBkpHistoryInfo_t&) {}, none, "jobId", "7001"},
        {"restarted", [](RptBkpHistoryInfo_t& r) { r.o_initFrom = 3; }, none, "restarted", "1"},
        {"not restarted", [](RptBkpHistoryInfo_t&) {}, none, "restarted", nullptr},
        {"aged whatever the status", [](RptBkpHistoryInfo_t& r) { r.o_agedTime = 5; }, none, "aged", "1"},
        {"true-up no", [](RptBkpHistoryInfo_t&) {}, none, "trueUp", "No"},
        {"true-up yes", [](RptBkpHistoryInfo_t& r) { r.o_TrueUp = 1; }, none, "trueUp", "Yes"},
        {"true-up of a job without state", [](RptBkpHistoryInfo_t& r) { r.o_state = 0; }, none, "trueUp", ""},
        {"did not run: status",
         [](RptBkpHistoryInfo_t& r) {
             // Status -1 with code 11 is set up three times, once for each field it affects: the
             // status text, the group and the code itself.
             r.o_status = -1;
             r.o_failureErrorCode = 11;
         },
         none, "status", didNotRun.c_str()},
        {"did not run: group",
         [](RptBkpHistoryInfo_t& r) {
             r.o_status = -1;
             r.o_failureErrorCode = 11;
         },
         none, "statusGroup", "Other"},
        // The status group says in words which group a status falls in.
        {"group of a completed job", [](RptBkpHistoryInfo_t& r) { r.o_status = 1; }, none, "statusGroup", "Completed"},
        {"group of a failed job", [](RptBkpHistoryInfo_t& r) { r.o_status = 2; }, none, "statusGroup", "Failed"},
        {"group of a job with errors", [](RptBkpHistoryInfo_t& r) { r.o_status = 3; }, none, "statusGroup",
         "Completed with errors"},
        {"group of an interrupted job", [](RptBkpHistoryInfo_t& r) { r.o_status = 6; }, none, "statusGroup",
         "Interrupted"},
        {"group of status 12", [](RptBkpHistoryInfo_t& r) { r.o_status = 12; }, none, "statusGroup", "Pending"},
        {"group of a killed job", [](RptBkpHistoryInfo_t& r) { r.o_status = 4; }, none, "statusGroup", "Other"},
        {"did not run: code",
         [](RptBkpHistoryInfo_t& r) {
             r.o_status = -1;
             r.o_failureErrorCode = 11;
         },
         none, "failureErrorCode", "11"},
        {"running: phase",
         [](RptBkpHistoryInfo_t& r) {
             // Both changes are needed, as the base row is a completed job without a phase name.
             r.o_status = 0;
             std::snprintf(r.o_currentPhaseName, 256, "Scan");
         },
         none, "currentPhase", "Scan"},
        {"running: no end time", [](RptBkpHistoryInfo_t& r) { r.o_status = 0; }, none, "endTime", nullptr},
        {"synthetic full", [](RptBkpHistoryInfo_t& r) { r.o_opType = 59; }, none, "opType59", "1"},
        {"size in GB", [](RptBkpHistoryInfo_t& r) { r.o_uncompSize = 1073741824; }, unit2, "applicationSize", "1.00"},
        {"unit name in GB", [](RptBkpHistoryInfo_t&) {}, unit2, "sizeUnit", gb.c_str()},
        {"no unit name", [](RptBkpHistoryInfo_t&) {}, none, "sizeUnit", nullptr},
        {"space saving", [](RptBkpHistoryInfo_t&) {}, none, "spaceSaving", " 75.00%"},
        {"space saving of a killed job", [](RptBkpHistoryInfo_t& r) { r.o_status = 4; }, none, "spaceSaving",
         na.c_str()},
        {"space saving of op 60", [](RptBkpHistoryInfo_t& r) { r.o_opType = 60; }, none, "spaceSaving", nullptr},
        {"size change -200", [](RptBkpHistoryInfo_t& r) { r.o_percentageChange = -200; }, none, "sizeChange",
         naMarked.c_str()},
        {"client groups without option 39", [](RptBkpHistoryInfo_t&) {}, none, "clientGroups", ""},
        {"subclient description, option present with 0",
         [](RptBkpHistoryInfo_t& r) { r.o_subclientDesc = ownedRowText("sales share"); },
         [](genReportsBackupHistory& r) {
             // The switch is present but 0, and the description is still expected, so a value of 0
             // must not be taken as a request to leave it out.
             r.reportOptionForUpdate().object("jobSelectionOptions")->setInt64("descriptionSwitch", 0);
         },
         "subclientDescription", "sales share"},
        {"user not selected", [](RptBkpHistoryInfo_t&) {}, none, "user", nullptr},
        // Stub size exists for the migration and archive summaries only.
        {"no stub size in 7715", [](RptBkpHistoryInfo_t& r) { r.o_stubSize = 4096; }, none, "stubSize", nullptr},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Report, row and message are new for each case; an option set by one case, such as the
        // size unit, cannot reach the next.
        genReportsBackupHistory report(7715, 1);
        report.setFormat(12);
        // Options have to be in place before fillJobDetails, which reads them while it fills the
        // message.
        c.report(report);
        RptBkpHistoryInfo_t row = baseRow();
        c.row(row);
        CNMessageBase job(61, 35);
        report.fillJobDetails(row, job);
        EXPECT_EQ(fieldText(job, c.field), c.expected ? std::string(c.expected) : std::string("<absent>"));
    }

    // The archive summary has the stub size, as bytes.
    genReportsBackupHistory archive(8003, 1);
    archive.setFormat(12);
    RptBkpHistoryInfo_t row = baseRow();
    // The same 4096 is absent in the table's case for report 7715, so the report number alone
    // decides whether the field appears.
    row.o_stubSize = 4096;
    CNMessageBase job(61, 35);
    archive.fillJobDetails(row, job);
    EXPECT_EQ(job.getInt64("stubSize"), 4096);

    // Media of all copies of a demo job: a tape and the disk medium, named once.
    genReportsBackupHistory media(7715, 1);
    media.setFormat(12);
    media.setReportFlags(0x10000 | 0x10000000);
    RptBkpHistoryInfo_t demoJob = baseRow();
    // Only the job id changes, to a job that the demo database knows; the media names come from
    // there and not from the row.
    demoJob.o_jobId = 3000301;
    CNMessageBase mediaJob(61, 35);
    media.fillJobDetails(demoJob, mediaJob);
    const std::vector<std::string>& names = mediaJob.getStringList("media");
    ASSERT_FALSE(names.empty());
    // Counting the name, rather than just finding it, catches a list that repeats the disk medium
    // for each copy.
    EXPECT_EQ(std::count(names.begin(), names.end(), disk), 1);
    // A lookup that failed part of the way could still leave some names, so the error flag is
    // checked as well.
    EXPECT_FALSE(media.hasLookupError());
}
