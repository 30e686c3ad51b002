// The criteria section: golden sections for several report kinds and
// options, the report period by the relative and absolute rules, defaults
// stored back into the options, and escaping of option values.
#include "CriteriaTestSupport.h"

#include "genRptXML.h"

using crittest::expectGolden;
using crittest::DemoDb;
using crittest::Report;

namespace {

constexpr long long T = 1765000000;  // the reports' start time

// A backup job summary with a relative range of seven days, two backup
// levels, the MB/s throughput bit and size unit 1; no group-by code.
void backupSummaryOptions(Report& r) {
    r.range()->setInt64("kind", 11);
    r.range()->setInt64("toTime", 7 * 86400);
    r.sub("jobSelectionOptions")->object("jobFilter")->setInt64("sizeUnit", 1);
}
constexpr uint64_t kBackupFlags = 0x400 | 0x800 | 0x2000000000ULL;

}  // namespace

TEST(CriteriaSection, BackupSummaryHtmlWithRelativeRange) {
    Report r(7715, 1, kBackupFlags);
    backupSummaryOptions(r);
    r->insertReportingCriteria();
    expectGolden("backup_summary_relative.html", r.output());
    EXPECT_EQ(r->getReportFlags(), kBackupFlags);
    EXPECT_EQ(r->getReportPeriodEnd(), T);
    EXPECT_EQ(r->getReportPeriodStart(), T - 7 * 86400 - 60);
}

TEST(CriteriaSection, BackupSummaryTextStoresTheGroupByDefault) {
    Report r(7715, 2, kBackupFlags);
    backupSummaryOptions(r);
    ASSERT_FALSE(r.options().getObject("jobSelectionOptions").has("groupBy"));
    r->insertReportingCriteria();
    expectGolden("backup_summary_relative.txt", r.output());
    // The writer stored the family's default; the body's group-by bits see it.
    EXPECT_EQ(r.options().getObject("jobSelectionOptions").getInt("groupBy"), 2);
    r->setGroupByFlag();
    EXPECT_EQ(r->getReportFlags(), kBackupFlags | 0x20);
}

TEST(CriteriaSection, EventsAbsoluteRangeInANamedZone) {
    // 2025-12-01 00:00:00 UTC to 2025-12-02 12:00:00 UTC in India Standard
    // Time (+05:30, no daylight saving); the server runs on UTC.
    Report r(7705, 1, 0x1000);
    r.range()->setInt64("fromTime", 1764547200);
    r.range()->setInt64("toTime", 1764676800);
    r.range()->setInt64("timeZoneId", 190);
    r->insertReportingCriteria();
    const std::string html = r.output();
    expectGolden("events_absolute_zone.html", html);
    EXPECT_NE(html.find("12/01/2025 05:30:00"), std::string::npos);
    EXPECT_NE(html.find("12/02/2025 17:30:00"), std::string::npos);
    // The period keeps the UTC times of the options.
    EXPECT_EQ(r->getReportPeriodStart(), 1764547200);
    EXPECT_EQ(r->getReportPeriodEnd(), 1764676800);
    // The group-by default of the events family was stored back.
    EXPECT_EQ(r.options().getObject("jobEventOptions").getInt("groupBy"), 5);
}

TEST(CriteriaSection, UnknownZoneLeavesTheTimesUnshifted) {
    // A zone row whose standard name no zone rule knows: the zone line shows
    // its name, and with one conversion failing no correction is applied.
    crittest::DemoDb::get().exec(
        "INSERT OR REPLACE INTO SchedTimeZone (TimeZoneID, TimeZoneName, TimeZoneStdName) "
        "VALUES (9901, 'Nowhere Time', 'Nowhere Standard Time');");
    Report r(7716, 2);
    r.range()->setInt64("fromTime", 1764547200);
    r.range()->setInt64("toTime", 1764676800);
    r.range()->setInt64("timeZoneId", 9901);
    r->insertReportingCriteria();
    const std::string text = r.output();
    EXPECT_NE(text.find("#Time zone: Nowhere Time\n"), std::string::npos) << text;
    EXPECT_NE(text.find("#Start time: 12/01/2025 00:00:00 \n"), std::string::npos) << text;
    EXPECT_NE(text.find("#End time: 12/02/2025 12:00:00 \n"), std::string::npos) << text;
}

TEST(CriteriaSection, FormatFiveWritesNothingButSetsThePeriod) {
    Report r(7766, 5, 0x200000);
    r.range()->setInt64("kind", 13);
    r.range()->setInt64("toTime", 3600 * 5);
    r->insertReportingCriteria();
    EXPECT_EQ(r.output(), "");
    EXPECT_EQ(r->getReportFlags(), 0x200000u);
    EXPECT_EQ(r->getReportPeriodEnd(), T);
    EXPECT_EQ(r->getReportPeriodStart(), T - 5 * 3600 - 60);
}

TEST(CriteriaSection, ScheduleIntervalsLookAhead) {
    Report r(7710, 1);
    r.range()->setInt64("kind", 11);
    r.range()->setInt64("toTime", 86400);
    r.sub("scheduleOptions")->object("taskOptions")->setInt64("flag2", 1);
    r.sub("scheduleOptions")->object("taskOptions")->setInt64("flag4", 1);
    r->insertReportingCriteria();
    expectGolden("schedule_intervals.html", r.output());
    EXPECT_EQ(r->getReportPeriodStart(), T - 60);
    EXPECT_EQ(r->getReportPeriodEnd(), T + 86400);
}

// A range without kind and without from time is relative for the period and
// for the lines alike (kind 11 is filled in by the line writer).
TEST(CriteriaSection, RangeWithoutKindOrStartIsRelativeEverywhere) {
    Report r(7716, 2);
    r.range()->setInt64("toTime", 2 * 86400);
    r->insertReportingCriteria();
    const std::string text = r.output();
    EXPECT_NE(text.find("#Last 2 days\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("1970"), std::string::npos) << text;
    EXPECT_EQ(r->getReportPeriodEnd(), T);
    EXPECT_EQ(r->getReportPeriodStart(), T - 2 * 86400 - 60);
    EXPECT_EQ(r.options().getObject("timeRange").getInt("kind"), 11);
}

TEST(CriteriaSection, PeriodRules) {
    struct Case {
        long type;
        bool hasKind;
        int kind;
        bool hasFrom;
        long long from, to;
        long long wantStart, wantEnd;
    };
    const Case cases[] = {
        {7715, true, 11, false, 0, 86400, T - 86400 - 60, T},  {7710, true, 11, false, 0, 86400, T - 60, T + 86400},
        {7715, true, 12, true, 5, 604800, T - 604800 - 60, T},  // kind wins over a from time
        {7715, true, 2, true, 1000, 2000, 1000, 2000},         {7715, false, 0, true, 1000, 2000, 1000, 2000},
        {7715, false, 0, false, 0, 3600, T - 3600 - 60, T},
    };
    for (const Case& c : cases) {
        Report r(c.type, 1);
        if (c.hasKind) r.range()->setInt64("kind", c.kind);
        if (c.hasFrom) r.range()->setInt64("fromTime", c.from);
        r.range()->setInt64("toTime", c.to);
        r->setReportPeriod(r.options());
        EXPECT_EQ(r->getReportPeriodStart(), c.wantStart) << c.type << "/" << c.kind;
        EXPECT_EQ(r->getReportPeriodEnd(), c.wantEnd) << c.type << "/" << c.kind;
    }
    Report none(7715, 1);
    none->setReportPeriod(none.options());
    EXPECT_EQ(none->getReportPeriodStart(), 0);
    EXPECT_EQ(none->getReportPeriodEnd(), 0);
}

// On a database that keeps its own clock (the demo's RptDemoClock), the
// periods that look back end at that clock's time, and the schedules'
// look-ahead starts there: one now for the whole page.
TEST(CriteriaSection, PeriodsOfADatabaseWithItsOwnClock) {
    const long long clock = 1797163200;  // 2026-12-13 12:00:00 UTC
    DemoDb::get().exec("INSERT INTO RptDemoClock (t) VALUES (" + std::to_string(clock) + ");");
    dbconfig::resetThreadConnection();  // the clock is read when a connection opens
    struct Case {
        long type;
        long long wantStart, wantEnd;
    } const cases[] = {{7715, clock - 86400 - 60, clock}, {7710, clock - 60, clock + 86400}};
    for (const Case& c : cases) {
        Report r(c.type, 1);
        r.range()->setInt64("kind", 11);
        r.range()->setInt64("toTime", 86400);
        r->setReportPeriod(r.options());
        EXPECT_EQ(r->getReportPeriodStart(), c.wantStart) << c.type;
        EXPECT_EQ(r->getReportPeriodEnd(), c.wantEnd) << c.type;
    }
    DemoDb::get().exec("DELETE FROM RptDemoClock;");
    dbconfig::resetThreadConnection();
}

TEST(CriteriaSection, MediaMovementKeepsNoPeriod) {
    Report r(7767, 1);
    r.range()->setInt64("kind", 11);
    r.range()->setInt64("toTime", 86400);
    r->insertReportingCriteria();
    EXPECT_EQ(r->getReportPeriodStart(), 0);
    EXPECT_EQ(r->getReportPeriodEnd(), 0);
}

TEST(CriteriaSection, TaskFlagWordReplacesTheOldWord) {
    Report r(7715, 1, 0);
    r->setReportFlags(0x20 | 0x80);
    r->insertReportingCriteria();
    EXPECT_EQ(r->getReportFlags(), 0u);
}

TEST(CriteriaSection, ConfigurationSummaryLibraryBit) {
    Report r(7731, 1);
    r.options().addObject("libraryList")->setInt64("libraryId", 1);
    r.options().addObject("libraryList")->setInt64("libraryId", 2);
    r->insertReportingCriteria();
    EXPECT_EQ(r->getReportFlags(), 0x4000u);
}

TEST(CriteriaSection, OptionValuesAreEscapedForTheirFormat) {
    const char* search = "<script>alert('x')</script> & \"co\"";
    {
        Report r(7798, 1);
        r.sub("auditTrailOptions")->setString("searchText", search);
        r->insertReportingCriteria();
        const std::string html = r.output();
        EXPECT_EQ(html.find("<script>"), std::string::npos) << html;
        EXPECT_NE(html.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;co&quot;"), std::string::npos)
            << html;
    }
    {
        Report r(7798, 2);
        r.sub("auditTrailOptions")->setString("searchText", search);
        r->insertReportingCriteria();
        // One field in delimited text: quoted, inner quotes doubled.
        EXPECT_NE(r.output().find("\"#Search text: <script>alert('x')</script> & \"\"co\"\"\"\n"), std::string::npos)
            << r.output();
    }
}

TEST(CriteriaSection, StyleSheetModeSendsTheLinesToTheXmlWriter) {
    auto& inst = crittest::DemoDb::get().installation();
    inst.writeFile("criteria-sheet.xsl",
                   "<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" "
                   "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>");
    genReportBase rpt(7798, 77);
    rpt.setFormat(10);
    rpt.setStyleSheet(inst.path("criteria-sheet.xsl").c_str());
    ASSERT_TRUE(rpt.hasXmlWriter());
    ASSERT_TRUE(rpt.setReportFile(inst.path("Reports/criteria-xsl.html").c_str()));
    rpt.reportOptionForUpdate().object("commonOpt")->setInt64("reportType", 7798);
    rpt.reportOptionForUpdate().object("auditTrailOptions")->setString("searchText", "<b>x</b> & y");
    rpt.reportOptionForUpdate().object("auditTrailOptions")->setInt64("playbackLevel", 2);
    rpt.insertReportingCriteria();
    rpt.getXmlWriter()->closeFile();
    const std::string xml = crittest::readFile(inst.path("Reports/criteria-xsl.html"));
    EXPECT_NE(xml.find("<QZReportCriteria>\n<QZReportOption>Playback level: Major</QZReportOption>\n"
                       "<QZReportOption>Search text: &lt;b&gt;x&lt;/b&gt; &amp; y</QZReportOption>\n"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("</QZReportCriteria>\n"), std::string::npos) << xml;
}
