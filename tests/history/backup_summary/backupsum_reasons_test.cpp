// The reason, retention, event, attempt and job-details columns of the
// backup job summary: their cells on rows built here, in HTML and delimited
// text, the attempts of demo jobs, and a failed attempts read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include "BackupSummaryTestSupport.h"
#include "BodyOverride.h"
#include "CNMessageBase.h"
#include "Golden.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"
#include "ZoneForTest.h"

using namespace std::string_literals;


namespace {

// The flags are single bits, here 18, 38, 37 and 54, joined with | for setReportFlags. Three of
// them lie beyond 32 bits, so they must stay in a 64-bit type or they would be lost.
constexpr uint64_t kFailureReasonFlag = 0x40000ULL;
constexpr uint64_t kAttemptsFlag = 0x4000000000ULL;
constexpr uint64_t kThroughputInMBFlag = 0x2000000000ULL;
constexpr uint64_t kJobDetailsFlag = 0x40000000000000ULL;

// A plain job that the cases then alter: status 1, agent type 33, one hour long. Fields not set
// here are zero or null, so a case that leaves a reason, a pinned end or a retention alone tests
// its absence.
RptBkpHistoryInfo_t jobRow() {
    RptBkpHistoryInfo_t r{};
    r.o_jobId = 7001;
    r.o_hivecellId = 2;
    r.o_status = 1;
    r.o_appType = 33;
    r.o_servStartDate = 1700000000;
    r.o_servEndDate = 1700003600;
    return r;
}

// The cell as the job table writes it: the HTML content or the field text;
// "<none>" when the getter has no text.
std::string shown(const RptCell& cell, bool html) {
    if (!cell.hasValue()) return "<none>";
    return html ? cell.html().html() : cell.plain();
}

// This single switch turns on both the period and the type column, in cells and in XML. Without it
// the getters return no value, as the end of the retention texts test checks.
void selectRetention(genReportsBackupHistory& report) {
    report.reportOptionForUpdate()
        .object("jobSelectionOptions")
        ->object("jobFilter")
        ->object("jobKinds")
        ->setInt64("kind3", 1);
}

}  // namespace

TEST(BackupSummaryRetention, EndIsTheLocalDayPlusTheDaysAtMidnight) {
    // The expected ends are midnights in this zone, so the guard must be in place before
    // retentionEnd does its local-time arithmetic.
    ZoneForTest berlin("Europe/Berlin");
    // The days are added to the calendar date, not as blocks of 86400 seconds. For 20 March 2024,
    // local midnight is 1710889200, and 30 times 86400 more gives 1713481200, which is 01:00 on 19
    // April because summer time began in between. The expected end is 3600 less, 1713477600. In
    // October the shift goes the other way and the end falls an hour later than the plain sum.
    struct Case {
        const char* what;
        long long start;
        int days;
        long long pin;
        long long end;
    } const cases[] = {
        {"31 Jan 2023 + 30: 2 March", 1675171800, 30, 0, 1677711600},
        {"31 Jan 2024 + 30: 1 March (leap year)", 1706707800, 30, 0, 1709247600},
        {"20 Mar 2024 + 30: 19 April, CEST", 1710921600, 30, 0, 1713477600},
        {"00:30 local on 20 Mar (19 Mar in UTC)", 1710891000, 30, 0, 1713477600},
        {"15 Oct 2024 + 30: 14 November, CET", 1728975600, 30, 0, 1731538800},
        {"a later pin wins", 1675171800, 30, 1800000000, 1800000000},
        {"an earlier pin does not", 1675171800, 30, 1675171801, 1677711600},
        {"2147483647 days: unlimited", 1675171800, 2147483647, 0, -1},
        {"pin -1: unlimited", 1675171800, 30, -1, -1},
        {"no days and no pin: none, the job kept no data", 1675171800, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The result is the later of the computed end and the pin, with two special values. -1
        // means unlimited and comes from 2147483647 days or from a pin of -1, which therefore must
        // not be compared as an ordinary time. 0 means that there is neither a number of days nor
        // a pin.
        EXPECT_EQ(genReportsBackupHistory::retentionEnd(c.start, c.days, c.pin), c.end);
    }
}

TEST(BackupSummaryRetention, PeriodAndTypeTexts) {
    ReportJobRunner runner("rpt-backupsum-retention");
    ZoneForTest berlin("Europe/Berlin");
    const std::string na = "N/A"s;
    const std::string infinite = "Infinite"s;
    const std::string extended = "Retained by extended retention"s;
    const std::string hold = "Retained by a hold"s;
    const std::string basic = "Retained by basic retention"s;
    struct Case {
        const char* what;
        // Each case changes a fresh jobRow through this function, so it states just the fields
        // that matter to it.
        std::function<void(RptBkpHistoryInfo_t&)> row;
        std::string period;
        std::string type;
    } const cases[] = {
        // The date and time pattern of the demo locale ends with a blank.
        {"30 days",
         [](RptBkpHistoryInfo_t& r) {
             // The start is 31 January 2023, 14:30 in Berlin. Thirty days on, at local midnight,
             // gives 1677711600, which the demo locale writes month first as 03/02/2023.
             r.o_servStartDate = 1675171800;
             r.o_retentionDays = 30;
         },
         "03/02/2023 00:00:00 ", basic},
        {"unlimited days, flags 32767",
         [](RptBkpHistoryInfo_t& r) {
             // The largest int stands for unlimited days. Flags of 32767 give the hold text, while
             // 32766 in the next case, one less, gives the extended one.
             r.o_retentionDays = 2147483647;
             r.o_extRetentionFlags = 32767;
         },
         infinite, hold},
        {"pin -1, flags 32766",
         [](RptBkpHistoryInfo_t& r) {
             r.o_retentionDays = 30;
             // The pin of -1 overrides the 30 days, so the period is unlimited although the days
             // alone would give a date.
             r.o_pinJobEndTime = -1;
             r.o_extRetentionFlags = 32766;
         },
         infinite, extended},
        {"negative flags",
         [](RptBkpHistoryInfo_t& r) {
             r.o_retentionDays = 2147483647;
             // A negative flags value falls back to basic retention. It is not zero, so a plain
             // test for nonzero flags would wrongly report extended retention.
             r.o_extRetentionFlags = -4;
         },
         infinite, basic},
        {"a row without a job",
         [](RptBkpHistoryInfo_t& r) {
             // A row without a job shows N/A in both columns. The flags of 5 are set to show that
             // they are not looked at in that case.
             r.o_jobId = 0;
             r.o_extRetentionFlags = 5;
         },
         na, na},
        {"a job on no copy: no days, no pinned end",
         [](RptBkpHistoryInfo_t& r) {
             r.o_retentionDays = 0;
             r.o_pinJobEndTime = 0;
             // The flags name a retention, yet the type is N/A: with neither days nor a pin
             // nothing is kept, and that decides before the flags do.
             r.o_extRetentionFlags = 1;
         },
         na, na},
        {"a job copy's retain time: the pinned end, no days of its own",
         [](RptBkpHistoryInfo_t& r) {
             r.o_servStartDate = 1675171800;
             // Zero days do not mean N/A as long as a pin is present. The pin alone gives the end,
             // with the same text as the case of 30 days.
             r.o_retentionDays = 0;
             r.o_pinJobEndTime = 1677711600;
         },
         "03/02/2023 00:00:00 ", basic},
    };
    for (int format : {1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (format == 1 ? " (HTML)" : " (text)"));
            genReportsBackupHistory report(7715, 1);
            report.setFormat(format);
            selectRetention(report);
            RptBkpHistoryInfo_t row = jobRow();
            c.row(row);
            // The plain text is compared in both formats, so the expected strings need no HTML
            // variant.
            EXPECT_EQ(shown(report.getRetentionPeriod(row, "#FFFFFF"), false), c.period);
            EXPECT_EQ(shown(report.getRetentionType(row, "#FFFFFF"), false), c.type);
            CNMessageBase job(61, 35);
            report.getRetentionPeriodXml(row, job);
            report.getRetentionTypeXml(row, job);
            // The XML fields hold the same strings as the cells, N/A included. A missing field
            // thus means that the column was not selected, not that the job has no retention.
            EXPECT_EQ(job.getString("retentionPeriod"), c.period);
            EXPECT_EQ(job.getString("retentionType"), c.type);
        }
    }
    // Without a retention option: no text and no field.
    genReportsBackupHistory report(7715, 1);
    // selectRetention is left out on purpose here, and the row is an ordinary job, so the missing
    // option is what empties the columns.
    report.setFormat(2);
    RptBkpHistoryInfo_t row = jobRow();
    EXPECT_FALSE(report.getRetentionPeriod(row, "#FFFFFF").hasValue());
    EXPECT_FALSE(report.getRetentionType(row, "#FFFFFF").hasValue());
    CNMessageBase job(61, 35);
    report.getRetentionPeriodXml(row, job);
    EXPECT_FALSE(job.has("retentionPeriod"));
}

TEST(BackupSummaryReasons, ReasonAndJobDetailCells) {
    ReportJobRunner runner("rpt-backupsum-reasons");
    const std::string na = "N/A"s;
    const std::string failureTitle = "Failure reason"s;
    const std::string detailsTitle = "Job details"s;
    struct Case {
        const char* what;
        std::function<void(RptBkpHistoryInfo_t&)> row;
        // The getters of these columns share one signature, so a member pointer lets one table
        // drive them all.
        RptCell (genReportsBackupHistory::*getter)(const RptBkpHistoryInfo_t&, const char*);
        std::string html;
        std::string text;
    } const cases[] = {
        {"failure reason with mark-up characters",
         [](RptBkpHistoryInfo_t& r) { r.o_failReason = ownedRowText("Disk <C:> full & offline"); },
         &genReportsBackupHistory::getFailureReason, "<U>" + failureTitle + "</U>:Disk &lt;C:&gt; full &amp; offline",
         "Disk <C:> full & offline"},
        {"no failure reason, status 2", [](RptBkpHistoryInfo_t& r) { r.o_status = 2; },
         &genReportsBackupHistory::getFailureReason, "<none>", "No failure reason was recorded for this job"s},
        {"no failure reason, status 1", [](RptBkpHistoryInfo_t&) {}, &genReportsBackupHistory::getFailureReason,
         "<none>", na},
        {"failure reason of a row without a job",
         [](RptBkpHistoryInfo_t& r) {
             // The job id decides first: the reason text set on the next line must not appear in
             // either format.
             r.o_jobId = 0;
             r.o_failReason = ownedRowText("x");
         },
         &genReportsBackupHistory::getFailureReason, "<none>", "<none>"},
        {"scan type changed",
         [](RptBkpHistoryInfo_t& r) {
             // A scan type other than 0 is needed for the reason to show. Delimited text puts a
             // label in front of it, while the HTML cell holds the escaped reason alone.
             r.o_scanType = 2;
             r.o_scanTypeChangeReason = ownedRowText("journal <reset>");
         },
         &genReportsBackupHistory::getScanTypeChangeReason, "journal &lt;reset&gt;",
         "(Scan type change reason) journal <reset>"},
        {"scan type 0 hides the reason",
         [](RptBkpHistoryInfo_t& r) {
             r.o_scanType = 0;
             // A reason is set, yet scan type 0 suppresses it. HTML gets no cell at all, whereas
             // delimited text gets an empty field.
             r.o_scanTypeChangeReason = ownedRowText("journal");
         },
         &genReportsBackupHistory::getScanTypeChangeReason, "<none>", ""},
        {"system state not skipped", [](RptBkpHistoryInfo_t&) {}, &genReportsBackupHistory::getSystemStateSkipReason,
         "<none>", na},
        {"system state skip reason 1", [](RptBkpHistoryInfo_t& r) { r.o_sysStateSkipReason = 1; },
         &genReportsBackupHistory::getSystemStateSkipReason,
         "<U>System state skipped</U>:The system state was backed up by an earlier job of the cycle"s,
         "(System state skipped) The system state was backed up by an earlier job of the cycle"s},
        {"system state skip reason 2", [](RptBkpHistoryInfo_t& r) { r.o_sysStateSkipReason = 2; },
         &genReportsBackupHistory::getSystemStateSkipReason,
         "<U>System state not backed up</U>:The system state could not be backed up"s,
         "(System state not backed up) The system state could not be backed up"s},
        {"op 60: the snapshot job",
         [](RptBkpHistoryInfo_t& r) {
             // The operation type picks the detail that is shown: 60 the snapshot job's number, 59
             // the snapshot status, 65 the catalog status. In text the detail begins with a line
             // break, so it stands on a line below the job's own.
             r.o_opType = 60;
             r.o_snapJobId = 3000501;
         },
         &genReportsBackupHistory::getJobDetails, "<U>" + detailsTitle + "</U>:<LI>Snapshot job: 3000501",
         "\nSnapshot job: 3000501"},
        {"op 59: snapshot status 101",
         [](RptBkpHistoryInfo_t& r) {
             r.o_opType = 59;
             r.o_snapJobStatus = 101;
         },
         &genReportsBackupHistory::getJobDetails,
         "<U>" + detailsTitle + "</U>:<LI>Snapshot status: Partially completed"s,
         "\nSnapshot status: Partially completed"s},
        {"op 65: catalog status 104",
         [](RptBkpHistoryInfo_t& r) {
             r.o_opType = 65;
             // The catalog case reads its status from the same field as the snapshot case above,
             // so the label depends on the operation and this marker, not on the status number.
             r.o_isCatelogJob = 1;
             r.o_snapJobStatus = 104;
         },
         &genReportsBackupHistory::getJobDetails, "<U>" + detailsTitle + "</U>:<LI>Catalog status: Not run"s,
         "\nCatalog status: Not run"s},
        {"op 4: no job details", [](RptBkpHistoryInfo_t& r) { r.o_opType = 4; },
         &genReportsBackupHistory::getJobDetails, "<none>", "<none>"},
        // A placeholder row (no job) has no events, attempts or job details.
        {"events of a row without a job", [](RptBkpHistoryInfo_t& r) { r.o_jobId = 0; },
         &genReportsBackupHistory::getAssociatedEvents, "<none>", "<none>"},
        {"attempts of a row without a job", [](RptBkpHistoryInfo_t& r) { r.o_jobId = 0; },
         &genReportsBackupHistory::getJobAttempts, "<none>", "<none>"},
        {"job details of a row without a job",
         [](RptBkpHistoryInfo_t& r) {
             r.o_jobId = 0;
             // Operation type 60 would normally bring out job details, so the empty result is due
             // to the job id of 0.
             r.o_opType = 60;
         },
         &genReportsBackupHistory::getJobDetails, "<none>", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int format : {1, 2}) {
            genReportsBackupHistory report(7715, 1);
            report.setFormat(format);
            // The flags of the tested columns are switched on together, so an empty cell in a case
            // comes from the row and not from a column that was not selected.
            report.setReportFlags(kFailureReasonFlag | kJobDetailsFlag | 0x4000ULL | kAttemptsFlag);
            RptBkpHistoryInfo_t row = jobRow();
            c.row(row);
            // The getter is called through the member pointer, and the format chooses both the
            // form of the cell and the expected string.
            EXPECT_EQ(shown((report.*(c.getter))(row, "#FFFFFF"), format == 1), format == 1 ? c.html : c.text)
                << (format == 1 ? "HTML" : "text");
        }
    }

    // XML: the reason as data, the job details as their own message.
    genReportsBackupHistory report(7715, 1);
    report.setFormat(12);
    report.setReportFlags(kFailureReasonFlag | kJobDetailsFlag);
    RptBkpHistoryInfo_t row = jobRow();
    // The message field keeps the raw characters, so the expected value below is unescaped, unlike
    // the HTML cell of the same reason.
    row.o_failReason = ownedRowText("Disk <C:> full");
    row.o_opType = 60;
    row.o_snapJobId = 3000501;
    CNMessageBase job(61, 35);
    report.getFailureReasonXml(row, job);
    report.getJobDetailsXml(row, job);
    report.getSystemStateSkipReasonXml(row, job);
    EXPECT_EQ(job.getString("failureReason"), "Disk <C:> full");
    EXPECT_EQ(job.getObject("jobDetails").getInt64("snapJobId"), 3000501);
    // The row has skip reason 0, so the method leaves the field out instead of writing a zero.
    EXPECT_FALSE(job.has("systemStateSkipReason"));
}

TEST(BackupSummaryAttempts, AttemptsOfDemoJobs) {
    ReportJobRunner runner("rpt-backupsum-attempts");
    const std::string title = "Job attempts"s;
    RptBkpHistoryInfo_t row = jobRow();
    row.o_jobId = 3000301;

    // HTML: the data phase of the one attempt, where the job wrote (its
    // media agent, a disk library: no drive).
    genReportsBackupHistory html(7715, 1);
    html.setFormat(1);
    html.setReportFlags(kAttemptsFlag);
    const std::string cell = shown(html.getJobAttempts(row, "#FFFFFF"), true);
    // rfind with position 0 tests for a prefix: the cell must open with the sub-title and the
    // first attempt, not just contain them.
    EXPECT_EQ(cell.rfind("<U>" + title + "</U>:<LI>Backup (1) [", 0), 0u) << cell;
    EXPECT_NE(cell.find("(Data size) 1.82 GB; "), std::string::npos) << cell;
    EXPECT_NE(cell.find("(Media Agent) ma01; (Library) DiskLib01; (Drive Pool) DrivePool(ma01); (Drive) N/A "),
              std::string::npos)
        << cell;
    EXPECT_NE(cell.find("(Throughput (GB/Hour)) "), std::string::npos) << "GB per hour by default";
    EXPECT_EQ(cell.find("Scan"), std::string::npos) << "only the data phases";

    // Every phase with option 23.1.11; MB per second with its flag.
    genReportsBackupHistory all(7715, 1);
    all.setFormat(1);
    all.setReportFlags(kAttemptsFlag | kThroughputInMBFlag);
    // option11 sits in the job filter, not among the report flags, and widens the list from the
    // data phases to the others such as the scan.
    all.reportOptionForUpdate().object("jobSelectionOptions")->object("jobFilter")->setInt64("option11", 1);
    const std::string allCell = shown(all.getJobAttempts(row, "#FFFFFF"), true);
    EXPECT_NE(allCell.find("<LI>Scan (1) ["), std::string::npos) << allCell;
    EXPECT_NE(allCell.find("(Throughput (MB/Sec)) "), std::string::npos) << allCell;

    // Delimited text of type 7716: a line per attempt, elapsed time and objects.
    genReportsBackupHistory text(7716, 1);
    text.setFormat(2);
    text.setReportFlags(kAttemptsFlag);
    const std::string line = shown(text.getJobAttempts(row, "#FFFFFF"), false);
    // The leading line break puts each attempt on a line of its own, and the title is repeated in
    // brackets because there is no heading above the list.
    EXPECT_EQ(line.rfind("\n(" + title + ") Backup (1) [", 0), 0u) << line;
    EXPECT_NE(line.find("(Objects) 301; "), std::string::npos) << line;
    EXPECT_NE(line.find("(Elapsed time) "), std::string::npos) << line;
    EXPECT_NE(line.find("(Library) DiskLib01; "), std::string::npos) << line;

    // The failed job 3000305: its two attempts, without phases.
    RptBkpHistoryInfo_t failed = jobRow();
    // The same HTML report is asked again for another job, so its answer must follow the row
    // passed in and not the job read before.
    failed.o_jobId = 3000305;
    failed.o_status = 3;
    const std::string two = shown(html.getJobAttempts(failed, "#FFFFFF"), true);
    EXPECT_NE(two.find("<LI>Backup (1) ["), std::string::npos) << two;
    EXPECT_NE(two.find("<LI>Backup (2) ["), std::string::npos) << two;
    // An attempt that reached no media agent: each place reads not
    // available, no label stands over nothing.
    EXPECT_NE(two.find("(Media Agent) N/A; (Library) N/A; (Drive Pool) N/A; (Drive) N/A "), std::string::npos) << two;
    // A label without a value would read like "(Library) ;", so this search finds any place that
    // was left blank instead of reading N/A.
    EXPECT_EQ(two.find(") ;"), std::string::npos) << two;

    // A job without attempts: the sub-title and N/A in HTML, N/A alone in text.
    RptBkpHistoryInfo_t none = jobRow();
    none.o_jobId = 99;
    EXPECT_EQ(shown(html.getJobAttempts(none, "#FFFFFF"), true), "<U>" + title + "</U>:N/A"s);
    EXPECT_EQ(shown(text.getJobAttempts(none, "#FFFFFF"), false), "N/A"s);

    // XML: one message per attempt with its names.
    CNMessageBase job(61, 35);
    html.getJobAttemptsXml(row, job);
    // The html report has no option11, so the XML list also leaves out the scan phase and holds
    // the one data phase.
    ASSERT_EQ(job.getList("jobAttempts").size(), 1u);
    const CNMessageBase& attempt = job.getList("jobAttempts").front();
    EXPECT_EQ(attempt.getString("phase"), "Backup");
    EXPECT_EQ(attempt.getString("drive"), "");
    EXPECT_EQ(attempt.getString("library"), "DiskLib01");
    EXPECT_FALSE(attempt.has("elapsedTime"));

    // Both reports also read job 99, which has no attempts. Finding none is an ordinary answer and
    // does not set the error mark.
    EXPECT_FALSE(html.hasLookupError());
    EXPECT_FALSE(text.hasLookupError());
}

TEST(BackupSummaryAttempts, AFailedReadKeepsTheAttemptsReadAndIsRecordedOnce) {
    ReportJobRunner runner("rpt-backupsum-attempts-error");
    {
        genReportsBackupHistory warmUp(7715, 1);  // loads the bodies into the database
        warmUp.setReportFlags(kAttemptsFlag);
        RptBkpHistoryInfo_t row = jobRow();
        // The result is dropped, as the call matters for what it loads. It has to come before the
        // BodyOverride below, which puts a body of its own in place of a loaded one.
        warmUp.getJobAttempts(row, "#FFFFFF");
    }
    // The second row fails while it is read (integer overflow in abs).
    BodyOverride body(runner.databasePath(), "RptGetJobAttemps",
                      "SELECT 1, 1, 'Backup', 1, 1700000000, 1700000600, 600, 500, 1048576, 10, 'd1', 'ma01', "
                      "'lib', 'pool' UNION ALL SELECT 2, abs(-9223372036854775807 - 1), 'Backup', 1, 0, 0, 0, 0, 0, "
                      "0, NULL, NULL, NULL, NULL;");
    LogCapture logs;
    // A new report starts without an error mark, so the one found at the end stems from the
    // overridden body.
    genReportsBackupHistory report(7715, 1);
    report.setFormat(1);
    report.setReportFlags(kAttemptsFlag);
    RptBkpHistoryInfo_t row = jobRow();
    // The first row is read before the second one fails, and it must survive: the cell shows
    // attempt 1 and has no trace of attempt 2.
    const std::string cell = shown(report.getJobAttempts(row, "#FFFFFF"), true);
    EXPECT_NE(cell.find("<LI>Backup (1) ["), std::string::npos) << cell;
    EXPECT_EQ(cell.find("(2)"), std::string::npos) << cell;
    // This second call on the same report must not add another log line, which the exact count of
    // 1 below checks. A report that asks for many jobs would otherwise repeat the message.
    report.getJobAttempts(row, "#FFFFFF");
    EXPECT_TRUE(report.hasLookupError());
    EXPECT_EQ(logs.count("Failed to read the attempts of job [7001]"), 1u) << logs.all();
}

TEST(BackupSummaryDb2Logs, LogRangesWithNodeAndChainNumbers) {
    ReportJobRunner runner("rpt-backupsum-db2");
    // The file names carry the numbers, with underscores between the parts: DB2_NODE_0001_C0000003
    // has a node and a chain part, DB2_NODE_0002 has a node alone, and DB2__x yields no node
    // number. Job 928901 also owns a file of type 3 that has no log range, and job 928902 has two
    // files with a range each.
    execSqlite(runner.databasePath(),
               "INSERT INTO archFile (id, name, hiveCellId, archGroupId, objName1, jobId, fileType) VALUES "
               "(928911, 'DB2_NODE_0001_C0000003', 2, 1, '', 928901, 4), "
               "(928912, 'DB2_NODE_0002', 2, 1, '', 928902, 4), (928913, 'DB2__x', 2, 1, '', 928902, 4), "
               "(928914, 'DB2_NODE_0009_C9', 2, 1, '', 928901, 3);"
               "INSERT INTO archDB2Log (archFileId, firstLogTime, lastLogTime, firstLogNumber, lastLogNumber, "
               "hiveCellId) VALUES (928911, 1700000000, 1700003600, 10, 20, 2), "
               "(928912, 1700000000, 1700000600, 21, 22, 2), (928913, 1700000600, 1700001200, 23, 23, 2);");
    // Job and agent type vary separately, so one job with log ranges can be asked for under an
    // agent type that has no such column.
    auto db2Row = [](int job, int appType) {
        RptBkpHistoryInfo_t r = jobRow();
        r.o_jobId = job;
        r.o_appType = appType;
        return r;
    };
    genReportsBackupHistory html(7715, 1);
    html.setFormat(1);
    expectGoldenFile("backupsummary", "db2_log_four_part_name.html",
                     shown(html.getDB2LogDetails(db2Row(928901, 62), "#FFFFFF"), true));
    expectGoldenFile("backupsummary", "db2_log_three_part_and_short_names.html",
                     shown(html.getDB2LogDetails(db2Row(928902, 37), "#FFFFFF"), true));

    struct Case {
        const char* what;
        int job, appType, format;
    } const none[] = {
        {"no log entries", 928903, 62, 1}, {"agent type 38", 928901, 38, 1}, {"delimited text", 928901, 62, 2}};
    // Job 928901 does have log ranges, as the first golden file shows, so in the last two cases
    // the agent type or the format alone suppresses the cell. Job 928903 has no rows at all.
    for (const Case& c : none) {
        SCOPED_TRACE(c.what);
        genReportsBackupHistory report(7715, 1);
        report.setFormat(c.format);
        EXPECT_FALSE(report.getDB2LogDetails(db2Row(c.job, c.appType), "#FFFFFF").hasValue());
    }

    // XML: every entry lists the numbers of all the job's log files; a job
    // without entries has the element, empty; agent type 38 has none.
    CNMessageBase job(61, 35);
    html.getDB2LogDetailsXml(db2Row(928902, 103), job);
    const std::vector<CNMessageBase>& entries = job.getObject("db2LogDetails").getList("logs");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].getInt64("firstLogNumber"), 21);
    // Entry 1 belongs to the range 23 to 23 of the second file, yet it lists two items, because
    // the numbers are gathered per job and not per file.
    ASSERT_EQ(entries[1].getList("nodeChainNumbers").size(), 2u);
    // The node number is a string and keeps its leading zeros. The item of DB2_NODE_0002 comes
    // first and lacks a chain number, and the item of DB2__x lacks the node number. Missing parts
    // are left out, not written as empty text.
    EXPECT_EQ(entries[1].getList("nodeChainNumbers")[0].getString("nodeNumber"), "0002");
    EXPECT_FALSE(entries[1].getList("nodeChainNumbers")[0].has("chainNumber"));
    EXPECT_FALSE(entries[1].getList("nodeChainNumbers")[1].has("nodeNumber"));
    CNMessageBase empty(61, 35);
    html.getDB2LogDetailsXml(db2Row(928903, 62), empty);
    EXPECT_TRUE(empty.has("db2LogDetails"));
    CNMessageBase other(61, 35);
    html.getDB2LogDetailsXml(db2Row(928901, 38), other);
    EXPECT_FALSE(other.has("db2LogDetails"));
    // The calls on this report included a job without entries and an agent type without the
    // column, and neither counts as a failed lookup.
    EXPECT_FALSE(html.hasLookupError());
}
