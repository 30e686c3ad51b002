// The job table of the data aging report on small seeded run tables: the
// two groupings in HTML and in comma-separated text (golden files), the
// estimated aging rule, the reason cell, the notes of the run's reason
// words and the help links.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "DataAgingTestSupport.h"
#include "DelimitedText.h"
#include "DemoInstallation.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "TestFiles.h"
#include "Db/Proc/DaTSRptGetJobInfo.h"

namespace {

using Report = genReportsDataAgingTroubleShooting;

constexpr unsigned long long kJob = 4900001;

// Two copies of the demo (so that the copy retention has its rules): copy 1
// holds five jobs on a sealed store (two volumes) and on no store, copy 3
// one job.  Names carry mark-up characters, which the table escapes.
const char* const kRunTables =
    "INSERT INTO \"#CopyIdInfo\" (PolicyId, PrimaryCopyId, CopyId, CopyType, RetentionCycles, RetentionDays, "
    "PolicyName, CopyName, AgingRuleFlags, isActive) VALUES "
    "(1, 1, 1, 1, 2, 14, 'Plan <A&B>', 'Primary', 8, 1), (2, 3, 3, 1, 2, 30, 'Archive', 'Primary', 0, 0);"
    "INSERT INTO \"#AppIdInfo\" (AppId, SubclientName, AppType, AppTypeName, ClientId, ClientName, instanceId, "
    "InstanceName, backupSetId, BackupSetName, ClientDisplayName) VALUES "
    "(9401, 'default', 33, 'File System', 901, 'alpha', 1, 'Instance1', 1, 'defaultBackupSet', 'alpha'),"
    "(9402, 'db<1>', 33, 'File System', 902, 'beta<i>', 1, 'Instance1', 2, 'set2', 'beta<i>');"
    "INSERT INTO \"#ArchJobCopy\" (pruneStatus, AppId, AppFlags, CopyId, FileType, JobId, HiveCellId, HiveCellName, "
    "StartTime, EndTime, BkpLevel, JobStatus, DataStatus, Disabled, ManualRet, RetainForAuxCopy, ExtendedJob, "
    "OnLinkedSP, fullCycleNum, cyclesequence, CycleId, extRetentionFlags, jobRetainReason, retentionDays, "
    "estimatedAgingDate, BkpAttributes, JobFlags, AppFlagsExt, oldestJobId, TimeZoneToHonor, retainedByJobIds) "
    "VALUES "
    "(1, 9401, 0, 1, 1, 9410001, 2, '', 1767225600, 1767229200, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 14, 0, 0, 0, "
    "0, 0, '', ''),"
    "(0, 9401, 0, 1, 1, 9410002, 2, '', 1767312000, 1767315600, 2, 1, 0, 0, 1, 0, 0, 0, 1, 2, 1, 0, 18, 14, "
    "1768521600, 0, 1, 0, 0, '', ''),"
    "(0, 9402, 0, 1, 1, 9410003, 2, '', 1767398400, 1767402000, 1, 1, 0, 0, 0, 0, 1, 0, 2, 0, 2, 8, 128, 14, -1, 0, "
    "0, 0, 0, '', ''),"
    "(1, 9402, 0, 1, 1, 9410004, 5, 'Remote&Cell', 1767484800, 1767488400, 1, 1, 0, 0, 0, 0, 0, 0, 3, 1, 3, 0, 0, "
    "14, 0, 0, 0, 0, 0, '', ''),"
    "(4, 9401, 0, 1, 1, 9410005, 2, '', 1767571200, 1767574800, 2, 3, 0, 0, 0, 0, 0, 0, 3, 2, 3, 0, 16384, 14, -1, "
    "0, 0, 0, 0, '', ''),"
    "(1, 9401, 0, 3, 1, 9410006, 2, '', 1767657600, 1767661200, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 30, 0, 0, 0, "
    "0, 0, '', '');"
    "INSERT INTO RptSpStore (storeId, copyId, name, sealedTime) VALUES (94, 1, 'Store<1>', 1759999000);"
    "INSERT INTO DaJobVolume (jobId, hiveCellId, copyId, volumeId, barCode, mediaTypeId, mountPathTypeId, libraryId, "
    "libraryName, storeId) VALUES "
    "(9410001, 2, 1, 9471, 'V9471', 0, 3, 1, 'Disk&Lib', 94), (9410002, 2, 1, 9471, 'V9471', 0, 3, 1, 'Disk&Lib', 94),"
    "(9410003, 2, 1, 9472, 'V9472', 0, 3, 1, 'Disk&Lib', 94),"
    "(9410004, 5, 1, 9473, 'CLD9473', 10001, 3, 3, 'Cloud', 0), (9410005, 2, 1, 9473, 'CLD9473', 10001, 3, 3, "
    "'Cloud', 0),"
    "(9410006, 2, 3, 9431, 'CLD9431', 10001, 7, 3, 'Cloud', 0);"
    "DELETE FROM DaJobDependency; INSERT INTO DaJobDependency (jobId, hiveCellId, dependsOnJobId) VALUES "
    "(9410001, 2, 9410005), (9410002, 2, 9410005);";

class DataAgingJobTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_inst = datest::fixtureInstallation("rpt-data-aging-jobtable", ""); }
    static void TearDownTestSuite() { datest::closeFixture(s_inst); }
    static std::unique_ptr<TempInstallation> s_inst;

    // The job table of the fixture, written by the report on its run
    // tables: format 1 (HTML) or 2 (comma-separated), grouped by client
    // when groupBy is 2.
    std::string jobTable(long format, int groupBy, int* status = nullptr) {
        datest::StepRun run(kJob);
        Report& r = run.report();
        EXPECT_EQ(r.createRptTempTbl(), 0);
        run.exec(kRunTables);
        run.exec("DELETE FROM RptJobSelection WHERE reportJobId = " + std::to_string(kJob) +
                 "; INSERT INTO RptJobSelection (reportJobId, groupBy) VALUES (" + std::to_string(kJob) + ", " +
                 std::to_string(groupBy) + ");");
        EXPECT_EQ(r.daTSRptJobCopyVol(), 0);
        run.exec("UPDATE \"#ArchJobCopy\" SET TimeZoneToHonor = '(UTC-05:00) Eastern Time (US & Canada)' "
                 "WHERE JobId = 9410002;");
        r.setFormat(format);
        if (format == 2) r.setTextDelim(",");
        r.setDocWebSiteURL("https://docs.example.com/v11/");
        r.initReasonCodeLink();
        const std::string path = s_inst->path("jobtable.out");
        FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr);
        r.setRptFile(f);
        const int rc = r.daTSRptOutputJobSpInfo();
        if (status) *status = rc;
        r.setRptFile(nullptr);
        std::fclose(f);
        lastOrderByClient = r.lastOrderByClient();
        return testfiles::readFile(path);
    }
    int lastOrderByClient = -1;
};
std::unique_ptr<TempInstallation> DataAgingJobTable::s_inst;

void expectWholeTable(const std::string& html) {
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    const auto tables = htmlcheck::tableRowWidths(html);
    ASSERT_EQ(tables.size(), 1u) << html;
    for (int width : tables[0]) EXPECT_EQ(width, 15) << html;
}

// Storage grouping: policy, copy and store cells span the store's rows,
// each volume cell its volume's rows; one header row, one subtitle per copy.
TEST_F(DataAgingJobTable, StorageGroupingInHtml) {
    const std::string html = jobTable(1, 0);
    expectWholeTable(html);
    expectGoldenFile("data_aging", "jobtable_storage.html", html);
    EXPECT_EQ(lastOrderByClient, 0);
    for (const char* fragment :
         {"ROWSPAN=3 ALIGN=\"CENTER\" VALIGN=TOP BGCOLOR=\"#CC9999\"><font size=2>Plan &lt;A&amp;B&gt;</font>",
          "ROWSPAN=2 ALIGN=\"CENTER\" VALIGN=TOP BGCOLOR=\"#FFCC99\"><font size=2>V9471<BR>Disk&amp;Lib<BR>",
          "bgcolor=\"#CCFFCC\"", "bgcolor=\"#CC99FF\"", "bgcolor=\"#FFCCCC\"", "bgcolor=\"#CCCC99\"",
          "bgcolor=\"#FFCC99\"", "9410004<BR>Completed<BR>(Remote&amp;Cell)<BR>",
          "<A href='https://docs.example.com/v11/article?p=features/data_aging/data_aging_troubleshoot.htm'>"})
        EXPECT_NE(html.find(fragment), std::string::npos) << fragment;
    size_t subtitles = 0;
    for (size_t p = html.find("COLSPAN=15"); p != std::string::npos; p = html.find("COLSPAN=15", p + 1)) ++subtitles;
    EXPECT_EQ(subtitles, 2u);
}

TEST_F(DataAgingJobTable, ClientGroupingInHtml) {
    const std::string html = jobTable(1, 2);
    expectWholeTable(html);
    expectGoldenFile("data_aging", "jobtable_client.html", html);
    EXPECT_EQ(lastOrderByClient, 1);
    EXPECT_NE(html.find("ROWSPAN=3 ALIGN=\"CENTER\" VALIGN=TOP BGCOLOR=\"#FFCC99\"><font size=2>alpha</font>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("beta&lt;i&gt;"), std::string::npos);
}

// Text: no subtitle, every line the header's 22 fields, composed cells split.
TEST_F(DataAgingJobTable, BothGroupingsInText) {
    for (int groupBy : {0, 9}) {
        SCOPED_TRACE(groupBy);
        const std::string text = jobTable(2, groupBy);
        expectGoldenFile("data_aging", groupBy ? "jobtable_client.csv" : "jobtable_storage.csv", text);
        const delimited::Records parsed = delimited::parse(text, ',');
        EXPECT_EQ(parsed.error, "");
        std::vector<std::vector<std::string>> lines;
        for (const auto& rec : parsed.records)
            if (!(rec.size() == 1 && rec[0].empty())) lines.push_back(rec);
        ASSERT_EQ(lines.size(), 7u) << text;  // header and six jobs
        for (const auto& line : lines) EXPECT_EQ(line.size(), 22u) << text;
        EXPECT_EQ(lines[0].back(), "Copy retention");
        // Another domain's job names its domain, as the HTML cell does.
        EXPECT_NE(text.find("9410004,Completed#(Remote&Cell),"), std::string::npos) << text;
    }
}

// A job row with the given bits (the rest empty).
DaTSRptGetJobInfo_t jobRow(int pruneStatus, int reasons, long long appFlags, int extFlags = 0) {
    DaTSRptGetJobInfo_t row;
    row.o_PruneStatus = pruneStatus;
    row.o_JobRetainReason = reasons;
    row.o_AppFlags = appFlags;
    row.o_ExtRetentionFlags = extFlags;
    row.o_CopyIsActive = 1;
    return row;
}

const std::string kLink =
    "<A href='https://docs.example.com/v11/article?p=features/data_aging/data_aging_troubleshoot.htm'>";

// The estimated aging rule, first match in its order; the alignment goes
// with the branch.
TEST_F(DataAgingJobTable, EstimatedAgingRule) {
    auto report = datest::makeReport(kJob);
    report->setFormat(1);
    const struct {
        const char* name;
        int prune, reasons;
        long long appFlags, date;
        const char* html;
        const char* align;
    } cases[] = {
        {"by jobs, prunable", 1, 0, 0x2000000, 0, "Now", "CENTER"},
        {"by jobs, cycle dependency, no date", 0, 0x100, 0x4000000, -1, "Never", "CENTER"},
        {"by jobs, cycle dependency, a date", 0, 0x100, 0x2000000, 1767225600,
         "12/31/2025 19:00:00<BR>(UTC-05:00) Eastern Time (US &amp; Canada)", "LEFT"},
        {"by jobs, other reason", 0, 0x10, 0x2000000, 1767225600, "N/A", "CENTER"},
        {"index copy reason", 1, 0x2000000, 0, 0, "N/A", "CENTER"},
        {"prunable", 1, 0, 0, 1767225600, "Now", "CENTER"},
        {"no date", 0, 0x10, 0, -1, "Never", "CENTER"},
        {"a date", 0, 0x10, 0, 1767225600, "12/31/2025 19:00:00<BR>(UTC-05:00) Eastern Time (US &amp; Canada)",
         "LEFT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DaTSRptGetJobInfo_t row = jobRow(c.prune, c.reasons, c.appFlags);
        row.o_EstimatedAgingDate = c.date;
        std::snprintf(row.o_TimeZoneToHonor, sizeof row.o_TimeZoneToHonor, "%s",
                      "(UTC-05:00) Eastern Time (US & Canada)");
        const char* align = nullptr;
        EXPECT_EQ(report->estimatedAgingCell(row, true, align).html(), c.html);
        EXPECT_STREQ(align, c.align);
    }
}

// A date is the clock of the zone it is labelled with (the row gives the
// time in UTC): 2026-01-01 00:00 UTC in Eastern Time is 19:00 the day
// before.  A zone's name that opens with its bracketed offset is written as
// it is, one pair of brackets, in HTML and in text (where the line break
// between date and zone becomes one blank in the field).  A zone the rules
// do not know, or none, labels the UTC time "UTC".
TEST_F(DataAgingJobTable, DateIsTheClockOfItsZone) {
    const struct {
        long format;
        const char* zone;
        const char* cell;
    } cases[] = {
        {1, "(UTC-05:00) Eastern Time (US & Canada)", "12/31/2025 19:00:00<BR>(UTC-05:00) Eastern Time (US &amp; Canada)"},
        {2, "(UTC-05:00) Eastern Time (US & Canada)", "12/31/2025 19:00:00\n(UTC-05:00) Eastern Time (US & Canada)"},
        {1, "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna",
         "01/01/2026 01:00:00<BR>(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna"},
        {1, "UTC+1 <Lab>", "01/01/2026 00:00:00<BR>(UTC)"},
        {2, "", "01/01/2026 00:00:00\n(UTC)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " " + c.zone);
        auto report = datest::makeReport(kJob);
        report->setFormat(c.format);
        DaTSRptGetJobInfo_t row = jobRow(0, 0x10, 0);
        row.o_EstimatedAgingDate = 1767225600;
        std::snprintf(row.o_TimeZoneToHonor, sizeof row.o_TimeZoneToHonor, "%s", c.zone);
        const char* align = nullptr;
        const htmlMarkup cell = report->estimatedAgingCell(row, true, align);
        EXPECT_EQ(c.format == 1 ? cell.html() : cell.plain(), c.cell);
    }
}

// The reason cell: the edge cases of its rules, in HTML and in its text
// form (the reasons and notes separated by ", ", nothing after the last:
// the field ended in " , ").
TEST_F(DataAgingJobTable, ReasonCell) {
    auto report = datest::makeReport(kJob);
    report->setDocWebSiteURL("https://docs.example.com/v11/");
    report->initReasonCodeLink();
    const struct {
        const char* name;
        DaTSRptGetJobInfo_t row;
        std::string html;
        std::string text;
    } cases[] = {
        {"prunable with reasons: only the aged text", jobRow(1, 0x12, 0), "Would be aged", "Would be aged"},
        {"prunable on cloud storage", [] {
             DaTSRptGetJobInfo_t r = jobRow(1, 0, 0);
             r.o_MediaTypeId = 10001;
             r.o_MountPathTypeId = 3;
             r.o_AgingRuleFlags = 8;
             return r;
         }(),
         "Would be aged; the cloud storage frees the space by its own pruning",
         "Would be aged; the cloud storage frees the space by its own pruning"},
        {"0x4 with agent bits 0x48: 0x8 wins", jobRow(0, 0x4, 0x48),
         kLink + "Kept for the restore of an object that the agent keeps whole</A><BR>",
         "Kept for the restore of an object that the agent keeps whole"},
        {"0x4 with no agent bit", jobRow(0, 0x4, 0), kLink + "Infinite retention</A><BR>",
         "Infinite retention"},
        {"table order whatever the bits", jobRow(0, 0x10 | 0x2, 0),
         kLink + "Retained manually</A><BR>" + kLink + "Retention days not met</A><BR>",
         "Retained manually, Retention days not met"},
        {"shared grace label once, linked through 0x40000", jobRow(0, 0x80, 0, 0x2000000 | 0x1000000 | 0x40000 | 0x8 | 0x4),
         "<A href='https://docs.example.com/v11/article?p=features/data_aging/data_aging_troubleshoot.htm'>"
         "Extended retention with grace days of several full-backup periods</A><BR>",
         "Extended retention with grace days of several full-backup periods"},
        {"grace monthly", jobRow(0, 0x80, 0, 0x2000000 | 0x8),
         kLink + "Extended retention with grace days: monthly full</A><BR>",
         "Extended retention with grace days: monthly full"},
        {"monthly", jobRow(0, 0x80, 0, 0x8), kLink + "Extended retention: monthly full</A><BR>",
         "Extended retention: monthly full"},
        {"extended bits without 0x80", jobRow(0, 0, 0, 0x8), "", ""},
        {"inactive copy note after the reasons", [] {
             DaTSRptGetJobInfo_t r = jobRow(0, 0x10, 0);
             r.o_CopyIsActive = 0;
             return r;
         }(),
         kLink + "Retention days not met</A><BR><BR>(the copy is not active: its jobs are not aged)",
         "Retention days not met, (the copy is not active: its jobs are not aged)"},
        {"0x40 has no cell text", jobRow(0, 0x40, 0), "", ""},
    };
    for (long format : {1L, 2L}) {
        report->setFormat(format);
        if (format == 2) report->setTextDelim(",");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (format == 1 ? " (HTML)" : " (text)"));
            const htmlMarkup cell = report->reasonCell(c.row);
            if (format == 1)
                EXPECT_EQ(cell.html(), c.html);
            else
                EXPECT_EQ(cell.plain(), c.text);
        }
    }
}

// 25 reasons with a 300-character base URL: whole; a base URL that is not a
// web address gives the labels without links.
TEST_F(DataAgingJobTable, LongCellsAndBaseUrls) {
    auto report = datest::makeReport(kJob);
    report->setFormat(1);
    report->initReasonCodeLink();
    const std::string base = "https://docs.example.com/" + std::string(300 - 25 - 1, 'x') + "/";
    ASSERT_EQ(base.size(), 300u);
    report->setDocWebSiteURL(base);
    const htmlMarkup all = report->reasonCell(jobRow(0, 0x3FFFFFFF & ~0x80, 0));
    size_t links = 0;
    for (size_t p = all.html().find("<A href='" + base + "article?p="); p != std::string::npos;
         p = all.html().find("<A href='" + base, p + 1))
        ++links;
    EXPECT_EQ(links, 25u) << all.html();
    for (const char* url : {"javascript:alert(1)//", "ftp://docs.example.com/", ""}) {
        SCOPED_TRACE(url);
        report->setDocWebSiteURL(url);
        const htmlMarkup cell = report->reasonCell(jobRow(0, 0x2, 0));
        EXPECT_EQ(cell.html(), "Retained manually<BR>");
    }
    report->setDocWebSiteURL("https://docs.example.com/?a='b'&c=<d>/");
    EXPECT_EQ(report->reasonCell(jobRow(0, 0x2, 0)).html(),
              "<A href='https://docs.example.com/?a=&#39;b&#39;&amp;c=&lt;d&gt;/"
              "article?p=features/data_aging/data_aging_troubleshoot.htm'>Retained manually</A><BR>");
}

// The job rows of a notes case: written to the run's job copies (whose
// reason words the notes' procedures read) and shown in reason cells.
struct NotesRow {
    int reasons, ext;
    long long appFlags;
};

// The notes of a report whose reason cells showed the given rows, in HTML
// and in text; the cells' labels in HTML (each the text of a link).
struct NotesRun {
    std::string html, text;
    std::set<std::string> labels;
};
NotesRun notesOfRows(const std::vector<NotesRow>& rows) {
    datest::StepRun run(kJob);
    Report& r = run.report();
    EXPECT_EQ(r.createRptTempTbl(), 0);
    std::string insert = "INSERT INTO \"#ArchJobCopy\" (pruneStatus, AppId, AppFlags, CopyId, JobId, HiveCellId, "
                         "jobRetainReason, extRetentionFlags) VALUES (1, 1, 0, 1, 1, 2, 0x10, 0x8)";
    for (size_t i = 0; i < rows.size(); ++i)
        insert += ", (0, 1, " + std::to_string(rows[i].appFlags) + ", 1, " + std::to_string(i + 2) + ", 2, " +
                  std::to_string(rows[i].reasons) + ", " + std::to_string(rows[i].ext) + ")";
    run.exec(insert + ";");
    r.setDocWebSiteURL("https://docs.example.com/v11/");
    r.initReasonCodeLink();
    r.setFormat(1);
    NotesRun out;
    for (const NotesRow& row : rows) {
        const std::string cell = r.reasonCell(jobRow(0, row.reasons, row.appFlags, row.ext)).html();
        for (size_t p = cell.find("'>"); p != std::string::npos; p = cell.find("'>", p + 1))
            out.labels.insert(cell.substr(p + 2, cell.find("</A>", p) - p - 2));
    }
    const char* returned = r.getNotesPrunableReason(out.html);
    EXPECT_EQ(returned, out.html.c_str());
    EXPECT_FALSE(r.hasLookupError());
    r.setFormat(2);
    r.getNotesPrunableReason(out.text);
    return out;
}

// The notes explain the reasons the cells showed, each label once, in the
// notes' order, whatever the run's words hold besides: a run with jobs
// kept by an extended rule with grace days and others kept without shows
// and explains both labels, and no grace label that no cell showed.
TEST_F(DataAgingJobTable, NotesExplainTheReasonsTheCellsShowed) {
    const std::string manual =
        "Retained manually: A user set the job to be retained; it is kept until that retention is removed or runs "
        "out.\n";
    const std::string days = "Retention days not met: The job ended less than the retention days of its copy "
                             "before the aging date.\n";
    const std::string notPrunable = "Cannot be pruned: The job cannot be pruned now.\n";
    const std::string everyFull =
        "Extended retention: every full backup: The copy keeps every full backup for its extended retention days.\n";
    const std::string graceWeekly =
        "Extended retention with grace days: weekly full: The job is the first full backup of its week, or of the "
        "next week within the grace days, and the copy keeps weekly fulls longer.\n";
    const std::string weekly = "Extended retention: weekly full: The job is the first full backup of its week, and "
                               "the copy keeps weekly fulls longer.\n";
    const std::string monthly = "Extended retention: monthly full: The job is the first full backup of its month, "
                                "and the copy keeps monthly fulls longer.\n";
    const std::string asr = "Needed to rebuild the system (ASR cycles): The job belongs to one of the newest backup "
                            "cycles that rebuild the system, so the cycle is kept whole.\n";
    const std::string shared =
        "Extended retention with grace days of several full-backup periods: The job is the first full backup of "
        "several periods that extended rules of the copy keep, or of the next such periods within the grace days, "
        "and the copy keeps it for the longest of those rules.\n";
    const struct {
        const char* name;
        std::vector<NotesRow> rows;
        std::string notes;  // each entry after its list mark
    } cases[] = {
        {"two reasons of one job, in the notes' order", {{0x12, 0, 0}}, "<LI>" + manual + "<LI>" + days},
        {"every full alone", {{0x80, 0x82, 0}}, "<LI>" + everyFull},
        // 0x80 of the extended word is no grace: the cell shows the rule
        // without grace days, and so do the notes.
        {"every full and weekly", {{0x80, 0x86, 0}}, "<LI>" + everyFull + "<LI>" + weekly},
        {"weekly with grace days", {{0x80, 0x2000084, 0}}, "<LI>" + graceWeekly},
        {"weekly", {{0x80, 0x4, 0}}, "<LI>" + weekly},
        // Two jobs: weekly with grace days, monthly without.
        {"grace and no grace in one run", {{0x80, 0x2000084, 0}, {0x80, 0x8, 0}},
         "<LI>" + graceWeekly + "<LI>" + monthly},
        {"several grace periods: the shared label", {{0x80, 0x300008C, 0}}, "<LI>" + shared},
        {"0x4 of the system-rebuild agent", {{0x4, 0, 0x40000000}}, "<LI>" + asr},
        // 0x40 and 0x8000 share their texts, and only 0x8000 has a cell
        // text: one entry.
        {"0x40 and 0x8000", {{0x8040, 0, 0}}, "<LI>" + notPrunable},
        {"no reason", {{0, 0, 0}}, ""},
        {"no row", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NotesRun run = notesOfRows(c.rows);
        EXPECT_EQ(run.html, c.notes);
        // Text: the list mark "#".
        std::string text = c.notes;
        for (size_t p = text.find("<LI>"); p != std::string::npos; p = text.find("<LI>")) text.replace(p, 4, "#");
        EXPECT_EQ(run.text, text);
    }
}

// Every label a reason cell can show has its entry in the notes, which
// hold nothing else: every not-prunable reason, reason 0x4 by each agent
// and with none, every extended rule with grace days, without, and the
// shared grace label.
TEST_F(DataAgingJobTable, EveryReasonACellCanShowHasItsNote) {
    const int periods = 0x40000 | 0x80000 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000;
    std::vector<NotesRow> rows = {
        {0x3FFFFFFF & ~0x4, 0x2 | periods, 0},
        {0x80, 0x2000000 | periods, 0},
        {0x80, 0x3000000 | 0x4, 0},
        {0x4, 0, 0},
    };
    for (long long agent : {0x8LL, 0x40LL, 0x80LL, 0x100LL, 0x40000000LL, 0x200000000LL, 0x20000000LL, 0x40000LL})
        rows.push_back({0x4, 0, agent});
    const NotesRun run = notesOfRows(rows);
    // 24 not-prunable labels with 0x8000's, nine of 0x4, every full, 12
    // periods twice and the shared label.
    EXPECT_EQ(run.labels.size(), 24u + 9u + 1u + 24u + 1u);
    size_t entries = 0;
    for (size_t p = run.html.find("<LI>"); p != std::string::npos; p = run.html.find("<LI>", p + 1)) ++entries;
    EXPECT_EQ(entries, run.labels.size()) << run.html;
    for (const std::string& label : run.labels) {
        EXPECT_NE(run.html.find("<LI>" + label + ": "), std::string::npos) << label;
        std::string plain = label;  // the one escaped character of the labels
        for (size_t p = plain.find("&#39;"); p != std::string::npos; p = plain.find("&#39;")) plain.replace(p, 5, "'");
        EXPECT_NE(run.text.find("#" + plain + ": "), std::string::npos) << plain;
    }
}

}  // namespace
