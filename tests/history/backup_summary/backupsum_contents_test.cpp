// The sub-client contents of a job in the XML form of the backup job
// summary: the four lists of Rpt::ScContent by the options that ask for
// them, no rows, and a failed read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "DetailRows.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"

namespace {

RptBkpHistoryInfo_t contentsRow(int appType, int subclient) {
    RptBkpHistoryInfo_t r{};
    r.o_jobId = 7001;
    r.o_hivecellId = 2;
    r.o_status = 1;
    r.o_appType = appType;
    r.o_subClient = subclient;
    r.o_servEndDate = 1765000000;
    return r;
}

using Lists = std::vector<std::vector<std::string>>;

// content, filters, other, exclusions; "unset" when the field is absent.
Lists listsOf(genReportsBackupHistory& report, const RptBkpHistoryInfo_t& row) {
    CNMessageBase job(61, 35);
    report.getScContentXml(row, job);
    if (!job.has("scContent")) return {{"unset"}};
    const CNMessageBase& c = job.getObject("scContent");
    Lists out;
    for (const char* name : {"content", "filters", "other", "exclusions"}) out.push_back(c.getStringList(name));
    return out;
}

}  // namespace

TEST(BackupSummaryContents, ListsByKindAndByTheOptionsThatAskForThem) {
    ReportJobRunner runner("rpt-backupsum-contents");
    execSqlite(runner.databasePath(), detailrows::kSubclientContents);
    // The entries as the text form builds them (the catalogue's words start
    // with a blank), without list marks and unescaped.
    const std::vector<std::string> mailboxes = {" Entry: user one Mailbox: Mailbox <A>",
                                                " Entry: user two Folder: Inbox/2025"};
    struct Case {
        const char* column;  // the column switch set to 1; null: none
        int appType, subclient;
        Lists lists;
    } const cases[] = {
        {"column4", 8, 81, {mailboxes, {}, {}, {"junk/Spam"}}},
        {"column43", 8, 81, {mailboxes, {}, {}, {}}},
        {"column44", 8, 81, {{}, {}, {}, {"junk/Spam"}}},
        {"column4", 6, 82, {{" Server: srv01 Path: db1 Options: On"}, {}, {}, {"tmp Options: Off"}}},
        {nullptr, 8, 81, {{"unset"}}},
        {"column4", 8, 999, {{"unset"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column ? c.column : "no column") + " subclient " + std::to_string(c.subclient));
        genReportsBackupHistory report(7715, 1);
        report.setFormatToXML();
        if (c.column)
            report.reportOptionForUpdate().object("jobSelectionOptions")->object("columns")->setInt64(c.column, 1);
        EXPECT_EQ(listsOf(report, contentsRow(c.appType, c.subclient)), c.lists);
        EXPECT_FALSE(report.hasLookupError());
    }
}

TEST(BackupSummaryContents, AFailedReadIsALookupError) {
    ReportJobRunner runner("rpt-backupsum-contents-error");
    execSqlite(runner.databasePath(), "DROP TABLE RptJhSubclientContent;");
    LogCapture logs;
    genReportsBackupHistory report(7715, 1);
    report.setFormatToXML();
    report.reportOptionForUpdate().object("jobSelectionOptions")->object("columns")->setInt64("column4", 1);
    EXPECT_EQ(listsOf(report, contentsRow(8, 81)), Lists{{"unset"}});
    EXPECT_TRUE(report.hasLookupError());
    EXPECT_EQ(logs.count("Error fetching subClient contents. Error["), 1u) << logs.all();
}
