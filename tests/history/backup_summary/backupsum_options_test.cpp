// The job options column of the backup job summary: the level corrections
// and the archive-log removal, the rendered options of a demo job in HTML
// and text (credentials "****"), the XML copy of the backup options, and
// what reaches the log.
#include <gtest/gtest.h>

#include <string>

#include "BackupSummaryTestSupport.h"
#include "CNMessageBase.h"
#include "Golden.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"

using namespace std::string_literals;

namespace {

// This is bit 59 of o_attributes. It fits a signed 64-bit column without touching the sign bit,
// and its complement, used in the cases below, sets every bit but this one.
constexpr uint64_t kArchiveLogsBit = 0x800000000000000ULL;

// The row starts value-initialised, so a field not set here reads as zero or null. Operation type
// 4 is the default, one of the types for which the archive-log options are taken away unless
// kArchiveLogsBit is set. The cast to int64_t keeps the bit pattern, even for a mask that turns
// negative.
RptBkpHistoryInfo_t optionsRow(int jobId, int appType, int level, int opType = 4, uint64_t attributes = 0) {
    RptBkpHistoryInfo_t r{};
    r.o_jobId = jobId;
    r.o_hivecellId = 2;
    r.o_status = 1;
    r.o_appType = appType;
    r.o_bkpLevel = level;
    r.o_opType = opType;
    r.o_attributes = static_cast<int64_t>(attributes);
    return r;
}

// A job option asking for `level` (0: none), with both archive-log options.
CNMessageBase storedOption(int level) {
    // object() hands back a pointer into the message, so the writes through backup and logs below
    // end up in the option that is returned.
    CNMessageBase option(12, 262);
    CNMessageBase* backup = option.object("backupOpts");
    // Level 0 leaves the field out altogether, which lets the tests tell an option that was never
    // stored from one stored with a value.
    if (level) backup->setInt64("backupLevel", level);
    CNMessageBase* logs = backup->object("databaseLogOpt");
    logs->object("backupArchiveLog")->setInt64("enabled", 1);
    logs->object("deleteArchiveLog")->setInt64("enabled", 1);
    // This sibling is a control: the removal of the two archive-log options must leave it in
    // place, although its value is 0.
    logs->setInt64("backupLogsOnly", 0);
    return option;
}

std::string shown(const RptCell& cell, bool html) {
    if (!cell.hasValue()) return "<none>";
    return html ? cell.html().html() : cell.plain();
}

// Without option34 the getters give no cell and no XML element, so each test that expects options
// calls this before asking for them. option35 changes the form of the list, not whether it
// appears.
void selectOptions(genReportsBackupHistory& report, bool collapsible = false) {
    report.reportOptionForUpdate().setInt64("option34", 1);
    if (collapsible) report.reportOptionForUpdate().setInt64("option35", 1);
}

}  // namespace

TEST(BackupSummaryOptions, LevelCorrections) {
    struct Case {
        int appType, ranLevel, askedLevel;  // askedLevel 0: not in the options
        int shownLevel;                     // 0: still not in the options
    } const cases[] = {
        {33, 1, 2, 1}, {33, 1, 0, 0}, {33, 1, 1, 1},                 // a full job shows the full level
        {4, 2, 1, 6},  {16, 2, 2, 6}, {70, 2, 1, 6}, {81, 2, 0, 6},  // these agents at level 2: 6
        {33, 2, 1, 1}, {2, 2, 8, 8},                                 // other agents keep the stored level
        {4, 1, 2, 1},  {4, 4, 2, 2},  {81, 8, 1, 1},
    };
    // One report serves all cases because correctJobOption works on the option passed in. Each
    // case builds a fresh option, so a level corrected in one cannot leak into the next.
    genReportsBackupHistory report(7715, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE("agent " + std::to_string(c.appType) + " ran " + std::to_string(c.ranLevel) + " asked " +
                     std::to_string(c.askedLevel));
        CNMessageBase option = storedOption(c.askedLevel);
        // The option is changed in place. Agent 4 run at level 2 with level 1 stored ends at 6,
        // while the same agent run at level 1 with 2 stored ends at 1. An absent level stays
        // absent for a full job of agent 33, but agent 81 at level 2 gains a 6. Operation type 7
        // keeps the archive-log removal out of the agent 2 case.
        report.correctJobOption(optionsRow(1, c.appType, c.ranLevel, 7), option);
        const CNMessageBase& backup = option.getObject("backupOpts");
        EXPECT_EQ(backup.has("backupLevel"), c.shownLevel != 0);
        if (c.shownLevel) {
            EXPECT_EQ(backup.getInt64("backupLevel"), c.shownLevel);
        }
    }
}

// The removal needs three things together: one of the listed agents, one of the listed operations,
// and the archive-log bit missing. Agent 2 with operation 7 or agent 33 with operation 4 keeps the
// options although the bit is clear.
TEST(BackupSummaryOptions, ArchiveLogOptionsOnlyWhenTheJobBackedUpArchiveLogs) {
    struct Case {
        int appType, opType;
        uint64_t attributes;
        bool kept;
    } const cases[] = {
        {2, 4, 0, false},
        {22, 18, 0, false},
        {23, 59, 0, false},
        {80, 65, 0, false},
        {2, 60, 0, false},
        {2, 4, kArchiveLogsBit, true},
        {80, 60, kArchiveLogsBit | 1, true},
        {2, 4, ~kArchiveLogsBit, false},  // every other bit set
        {2, 7, 0, true},
        {33, 4, 0, true},  // another operation, another agent
    };
    ReportJobRunner runner("rpt-backupsum-archive-logs");
    // The removal is also checked by its log line, so the debug level is set before the report is
    // created.
    runner.installation().setSetting("Reports", "nDebugLevel", "3");
    genReportsBackupHistory report(7715, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE("agent " + std::to_string(c.appType) + " op " + std::to_string(c.opType));
        // A capture per case starts the count from nothing, which the exact expectation of 0 or 1
        // line depends on.
        LogCapture logs;
        CNMessageBase option = storedOption(1);
        report.correctJobOption(optionsRow(4711, c.appType, 1, c.opType, c.attributes), option);
        const CNMessageBase& logOptions = option.getObject("backupOpts").getObject("databaseLogOpt");
        EXPECT_EQ(logOptions.has("backupArchiveLog"), c.kept);
        EXPECT_EQ(logOptions.has("deleteArchiveLog"), c.kept);
        EXPECT_TRUE(logOptions.has("backupLogsOnly"));
        // One line covers both removed options, so two removals in one job still count as 1. The
        // number in brackets is the row's job id, 4711.
        EXPECT_EQ(logs.count("Removing backup archive log and delete archive log options For job id [4711] "),
                  c.kept ? 0u : 1u);
    }
}

TEST(BackupSummaryOptions, RenderedOptionsOfADemoJobWithoutCredentialsInCellsOrLogs) {
    ReportJobRunner runner("rpt-backupsum-options");
    runner.installation().setSetting("Reports", "nDebugLevel", "10");
    // This capture spans each report of the test, so the searches for credentials at the end cover
    // the cells, the collapsible list and the XML copy.
    LogCapture logs;
    const RptBkpHistoryInfo_t row = optionsRow(3000301, 33, 2);

    genReportsBackupHistory html(7715, 1);
    html.setFormat(1);
    selectOptions(html);
    const std::string htmlCell = shown(html.getOptionsList(row, "#FFFFFF"), true);
    expectGoldenFile("backupsummary", "job_options_3000301.html", htmlCell);

    // The text cell comes from a second report with another report type and no row colour, so it
    // shares no state with the HTML one.
    genReportsBackupHistory text(7758, 1);
    text.setFormat(2);
    selectOptions(text);
    const std::string textCell = shown(text.getOptionsList(row, ""), false);
    expectGoldenFile("backupsummary", "job_options_3000301.txt", textCell);

    for (const std::string* cell : {&htmlCell, &textCell}) {
        EXPECT_NE(cell->find("Password: ****"), std::string::npos) << *cell;
        EXPECT_NE(cell->find("Access token: ****"), std::string::npos) << *cell;
        // The three stored secrets searched for further down begin with "demo-", so this one
        // search rules them all out of the cell.
        EXPECT_EQ(cell->find("demo-"), std::string::npos) << *cell;
        EXPECT_NE(cell->find("Storage policy name: Server Plan"), std::string::npos) << *cell;
    }

    // Collapsible lists with option 35.
    genReportsBackupHistory collapsible(7715, 1);
    collapsible.setFormat(1);
    selectOptions(collapsible, true);
    // Position 0 means that the wrapper opens the cell, not merely that it occurs somewhere
    // inside.
    EXPECT_EQ(shown(collapsible.getOptionsList(row, "#FFFFFF"), true).find("<div class=\"jobOptions\"><details>"), 0u);

    // The XML copy: the backup options, normalised, nothing filtered, and
    // read from the redacted document: the share and upload credentials are
    // masked, the names around them stay.
    CNMessageBase job(61, 35);
    // The report is still set to HTML format. The XML copy depends on the method called and the
    // selected option, not on setFormat.
    html.getOptionsListXml(row, job);
    ASSERT_TRUE(job.has("backupOptions"));
    const CNMessageBase& backup = job.getObject("backupOptions");
    EXPECT_EQ(backup.getInt64("backupLevel"), 2);
    EXPECT_EQ(backup.getInt64("dataStreams"), 4);
    for (const char* presentAsZero : {"truncateDatabaseLogs", "startNewMedia", "runIncrementalAfterFull"}) {
        // A value check alone would not prove that the field was written, so its presence is
        // checked first.
        EXPECT_TRUE(backup.has(presentAsZero)) << presentAsZero;
        EXPECT_EQ(backup.getInt64(presentAsZero), 0) << presentAsZero;
    }
    const CNMessageBase& copy = backup.getObject("copyOpt");
    EXPECT_EQ(copy.getInt64("inlineCopyEnabled"), 1);
    EXPECT_EQ(copy.getInt64("inlineCopy"), 0);
    EXPECT_EQ(copy.getString("backupLevelText"), "Incremental"s);
    EXPECT_EQ(copy.getString("copyModeText"), "Copy of all jobs"s);
    EXPECT_EQ(backup.getObject("dataPathOpt").getString("compressionLocationText"), "On media agent"s);
    EXPECT_EQ(backup.getObject("networkShare").getString("shareUser"), "svc_backup");
    EXPECT_EQ(backup.getObject("networkShare").getString("password"), "****");
    EXPECT_EQ(backup.getObject("ftpDetails").getString("ftpUser"), "upload");
    EXPECT_EQ(backup.getObject("ftpDetails").getString("password"), "****");
    EXPECT_EQ(backup.getObject("ftpDetails").getString("accessToken"), "****");
    // The serialised document is searched as a whole, which also catches a secret copied into a
    // field that is not named above.
    const std::string document = job.toXml();
    for (const char* secret : {"demo-share-password", "demo-ftp-password", "demo-ftp-token"})
        EXPECT_EQ(document.find(secret), std::string::npos) << secret << " in " << document;

    EXPECT_FALSE(html.hasLookupError());
    EXPECT_FALSE(text.hasLookupError());
    // Three cells were rendered on three reports, each logging its input. The lower bound leaves
    // room for a further line from the XML copy.
    EXPECT_GE(logs.count("Summary API input : ["), 3u) << logs.all();
    EXPECT_EQ(logs.count("demo-share-password"), 0u) << logs.all();
    EXPECT_EQ(logs.count("demo-ftp-password"), 0u) << logs.all();
    EXPECT_EQ(logs.count("demo-ftp-token"), 0u) << logs.all();
}

TEST(BackupSummaryOptions, NoOptionsWithoutOption34OrJobIdAndLevelTextsInXml) {
    ReportJobRunner runner("rpt-backupsum-options-off");
    struct Case {
        const char* what;
        bool option34;
        int jobId;
    } const none[] = {
        {"option 34 off", false, 3000301}, {"summary row", true, 0}, {"no stored options", true, 3000303}};
    // Each case misses one condition: the option switch, a job id, or stored options for the job.
    // The cell has no value, the XML element is absent rather than empty, and none of this counts
    // as a failed lookup.
    for (const Case& c : none) {
        SCOPED_TRACE(c.what);
        genReportsBackupHistory report(7715, 1);
        report.setFormat(1);
        if (c.option34) selectOptions(report);
        const RptBkpHistoryInfo_t row = optionsRow(c.jobId, 33, 2);
        EXPECT_FALSE(report.getOptionsList(row, "#FFFFFF").hasValue());
        CNMessageBase job(61, 35);
        report.getOptionsListXml(row, job);
        EXPECT_FALSE(job.has("backupOptions"));
        EXPECT_FALSE(report.hasLookupError());
    }

    // The level text of the XML copy follows the level the job ran at.
    struct Level {
        int level;
        const char* text;
    } const levels[] = {{1, "F"}, {2, "Incremental"}, {4, "Differential"}, {8, "Unknown"}, {16, "Unknown"}};
    genReportsBackupHistory report(7715, 1);
    selectOptions(report);
    // The stored options are those of job 3000301 on each pass and only the row's level changes,
    // so a text that differs between passes must come from the row. Levels 8 and 16 show the
    // fallback text.
    for (const Level& l : levels) {
        CNMessageBase job(61, 35);
        report.getOptionsListXml(optionsRow(3000301, 33, l.level), job);
        EXPECT_EQ(job.getObject("backupOptions").getObject("copyOpt").getString("backupLevelText"), l.text) << l.level;
    }
}
