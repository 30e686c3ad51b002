// The database-backed value texts against a real SQLite management
// database: the record families, their SQLite bodies and the members.
#include <gtest/gtest.h>

#include <functional>

#include "CNMessageBase.h"
#include "CNMessageRegistry.h"
#include "DBtable.h"
#include "Db/RecordFamily.h"
#include "EvDebug.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "fixed_tz.h"
#include "genReportBase.h"
#include "Db/Tbl/SchedTimeZone.h"
#include "rptValueLookups.h"

#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

namespace {

constexpr long kT = 1709647629;  // 2024-03-05 14:07:09 UTC

using testfiles::readFile;

// Splits a plain SQL script (no ';' inside literals) into statements.
std::vector<std::string> statements(const std::string& script) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("--", 0) == 0) continue;
        cur += line + "\n";
        if (line.find(';') != std::string::npos) {
            out.push_back(cur);
            cur.clear();
        }
    }
    return out;
}

class ValueLookupsDb : public ::testing::Test {
protected:
    void SetUp() override {
        inst = std::make_unique<TempInstallation>("rpt-valuetext");
        ::mkdir(inst->path("db").c_str(), 0700);
        dbPath = inst->path("db/management.db");
        std::string error;
        ASSERT_EQ(dbschema::createDatabase(dbPath, &error), 0) << error;
        // The support tables of the value texts (schedules, patterns,
        // preferences), as the demo database has them.
        for (const auto& s : statements(readFile(std::string(RPT_SOURCE_DIR) + "/demo/schema/015_valuetext.sql")))
            exec(s);
        exec(
            "INSERT INTO SchedTimeZone (TimeZoneID, TimeZoneName, TimeZoneStdName) VALUES "
            "(0, '(UTC) Coordinated Universal Time', 'UTC'), "
            "(12, '(UTC+01:00) Amsterdam, Berlin', 'W. Europe Standard Time'), "
            "(35, '(UTC-05:00) Eastern Time (US & Canada)', 'Eastern Standard Time')");
        exec(
            "INSERT INTO APP_ClientProp (id, componentNameId, attrName, attrType, attrVal, created, modified) VALUES "
            "(1, 3, 'timezone Id', 2, '35', 0, 0), "
            "(2, 3, 'timezone Id', 2, '12', 0, 1765000000), "  // an older value
            "(3, 4, 'timezone Id', 2, '12abc', 0, 0), "
            "(4, 5, 'timezone Id', 2, '', 0, 0), "
            "(5, 6, 'timezone Id', 2, '777', 0, 0), "
            "(6, 7, 'other property', 2, '35', 0, 0)");
        exec(
            "INSERT INTO APP_CustomCalendar (id, name) VALUES (1, 'Standard'), (2, 'Fiscal Calendar'), "
            "(3, 'Retail ''4-5-4''')");
        exec("INSERT INTO schedule (id, name, calendarId) VALUES (1, 'a', 1), (2, 'b', 2), (3, 'c', 3), (4, 'd', 99)");
        exec(
            "INSERT INTO TM_Pattern (patternId, freq_type, freq_interval, active_start_time) VALUES "
            "(1, 4, 1, 79200), (2, 8, 65, 3600), (8, 4, 1, 0)");
        exec(
            "INSERT INTO TM_PatternText (patternId, localeId, sentence) VALUES "
            "(1, 1031, 'Taeglich um 22:00'), (8, 0, '')");
        exec(
            "INSERT INTO RptJobDateTimeFormat (jobId, DateTimeFormat, DateFormat, TimeFormat) VALUES "
            "(5, 1, 'dd/mm/yyyy', 'HH:MM am/pm'), (6, 0, 'd/M/yy', 'HH:MM'), (7, 1, NULL, 'HH:MM'), "
            "(4294967301, 1, 'd/M/yy', 'HH:MM')");
    }

    void TearDown() override {
        dbconfig::resetThreadConnection();
        inst.reset();
    }

    void exec(const std::string& sql) {
        DBtran tran(dbPath, false);
        ASSERT_EQ(tran.execNative(sql), 0) << sql;
    }

    std::unique_ptr<TempInstallation> inst;
    std::string dbPath;
    char buf[1024];
};

TEST_F(ValueLookupsDb, ClientTimeZoneThroughThePropertyAndTheZoneTable) {
    genReportBase rpt(7705, 1);
    EXPECT_STREQ(rpt.getTimeZone(3), "(UTC-05:00) Eastern Time (US & Canada)");
    // The same client again is answered from the cache, even after the row
    // changed; another client in between makes the next call read again.
    exec("UPDATE SchedTimeZone SET TimeZoneName = 'Eastern (renamed)' WHERE TimeZoneID = 35");
    EXPECT_STREQ(rpt.getTimeZone(3), "(UTC-05:00) Eastern Time (US & Canada)");
    // No "timezone Id" property: empty, not the previous client's zone.
    EXPECT_STREQ(rpt.getTimeZone(7), "");
    EXPECT_STREQ(rpt.getTimeZone(3), "Eastern (renamed)");
    EXPECT_STREQ(rpt.getTimeZone(99), "");
    EXPECT_STREQ(rpt.getTimeZone(4), "(UTC+01:00) Amsterdam, Berlin");     // "12abc" is zone 12
    EXPECT_STREQ(rpt.getTimeZone(5), "(UTC) Coordinated Universal Time");  // "" is zone 0
    EXPECT_STREQ(rpt.getTimeZone(6), "");                                  // zone 777 has no row
    // Each report object has its own cache.
    genReportBase other(7705, 2);
    EXPECT_STREQ(other.getTimeZone(0), "");
}

TEST_F(ValueLookupsDb, ZoneRowGivesTheStandardNameForTheInstant) {
    std::string name, stdName;
    ASSERT_EQ(rptvt_db::timeZoneRow(35, true, name, &stdName), 0);
    EXPECT_EQ(stdName, "Eastern Standard Time");
    // Both sides of the change to summer time on 2024-03-10.
    EXPECT_EQ(rptvt::utcToZoneLocal(1710053999, stdName), 1710053999 - 5 * 3600);
    EXPECT_EQ(rptvt::utcToZoneLocal(1710054000, stdName), 1710054000 - 4 * 3600);
    EXPECT_EQ(rptvt_db::timeZoneRow(777, false, name), 100);
}

// A time labelled with a zone is that zone's clock: the zone named as the
// zone table names it (its standard name read from the table), by its
// standard name or by an IANA id, summer time included; a zone no rule
// knows has no rule name.
TEST_F(ValueLookupsDb, ZoneLabelGivesTheRulesOfItsClock) {
    auto stdNameOf = [](const std::string& name, std::string& stdName) {
        return rptvt_db::timeZoneStdNameOf(name, stdName) == 0;
    };
    const struct {
        const char* zone;
        long long time;
        const char* rule;
        const char* clock;  // "" when no rule knows the zone
    } cases[] = {
        {"(UTC-05:00) Eastern Time (US & Canada)", kT, "Eastern Standard Time", "2024-03-05 09:07:09"},
        {"(UTC-05:00) Eastern Time (US & Canada)", 1720000000, "Eastern Standard Time", "2024-07-03 05:46:40"},
        {"(UTC+01:00) Amsterdam, Berlin", kT, "W. Europe Standard Time", "2024-03-05 15:07:09"},
        {"Eastern Standard Time", kT, "Eastern Standard Time", "2024-03-05 09:07:09"},
        {"Asia/Kolkata", kT, "Asia/Kolkata", "2024-03-05 19:37:09"},
        {"(UTC) Coordinated Universal Time", kT, "UTC", "2024-03-05 14:07:09"},
        {"UTC+1 <Lab>", kT, "", ""},
        {"", kT, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const std::string rule = rptvt::zoneRuleName(c.zone, stdNameOf);
        EXPECT_EQ(rule, c.rule);
        struct tm t;
        const bool known = rptvt::zoneLocalTime(c.time, rule, t);
        EXPECT_EQ(known, *c.clock != 0);
        if (!known) continue;
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t);
        EXPECT_STREQ(text, c.clock);
    }
}

TEST_F(ValueLookupsDb, ZoneFunctionsForSqliteBodies) {
    // Offsets on both sides of the change to summer time, and the local time.
    exec(
        "UPDATE SchedTimeZone SET Bias = RptZoneOffset(1710053999, TimeZoneStdName), "
        "DSTBias = RptZoneOffset(1710054000, TimeZoneStdName), "
        "STDSeconds = RptUtcToZoneLocal(1710054000, TimeZoneStdName) - 1710054000, "
        "Flags = RptZoneOffset(1720000000, 'No Such Zone') IS NULL");
    SchedTimeZone rec;
    rec.setWhere("TimeZoneId = %d", 35);
    ASSERT_EQ(rec.getOneRow(rec.getDataPtr()), 0);
    EXPECT_EQ(rec.getDataPtr()->Bias, -5 * 3600);
    EXPECT_EQ(rec.getDataPtr()->DSTBias, -4 * 3600);
    EXPECT_EQ(rec.getDataPtr()->STDSeconds, -4 * 3600);
    EXPECT_EQ(rec.getDataPtr()->Flags, 1);
    SchedTimeZone berlin;
    berlin.setWhere("TimeZoneId = %d", 12);
    ASSERT_EQ(berlin.getOneRow(berlin.getDataPtr()), 0);
    EXPECT_EQ(berlin.getDataPtr()->Bias, 3600);
}

TEST_F(ValueLookupsDb, DatePatternsFromTheStoredPreference) {
    struct Case {
        unsigned long job;
        std::string text;
    };
    const Case cases[] = {
        {5, "05/03/2024 02:07 PM "},
        {6, "03/05/2024 14:07:09 "},          // switched off: the fixed date pattern
        {7, "2024/03/05 14:07 "},             // a NULL date pattern counts as empty
        {8, "03/05/2024 14:07:09 "},          // no row
        {4294967301UL, "05/03/2024 14:07 "},  // the whole 64-bit job id, not job 5
    };
    for (const auto& c : cases) {
        genReportBase rpt(7705, c.job);
        EXPECT_STREQ(rpt.getUTCTimeStr(buf, kT), c.text.c_str()) << c.job;
    }
}

TEST_F(ValueLookupsDb, WithoutADatabaseTheDefaultPatternsApply) {
    ::unlink(dbPath.c_str());
    dbconfig::resetThreadConnection();
    genReportBase rpt(7705, 5);
    EXPECT_STREQ(rpt.getUTCTimeStr(buf, kT), "03/05/2024 14:07:09 ");
}

// A TMMsg::Pattern with a pattern id (and, for the zone tests, a zone).
CNMessageBase patternMsg(long long id, int zoneId) {
    valuetext_test::describeSchedulePattern();
    CNMessageBase p("TMMsg::Pattern");
    const CNMessageDesc* d = p.description();
    const CNFieldDesc* f = d->byIndex(1);
    p.setint64(1, f->tag, id, p.getClassKey(), f->key);
    if (zoneId >= 0) {
        const CNFieldDesc* zf = d->byIndex(21);
        const CNMessageDesc* zd = CNMessageRegistry::byName(zf->contained);
        CNMessageBase* z = p.getObjectForWrite(21, zf->tag, p.getClassKey(), zf->key, zd->group, zd->id);
        const CNFieldDesc* idf = zd->byIndex(0);
        z->setint64(0, idf->tag, zoneId, z->getClassKey(), idf->key);
    }
    return p;
}

TEST_F(ValueLookupsDb, SchedulePatternSentenceInTheReportLanguage) {
    genReportBase rpt(7711, 1);
    std::string text = "old";
    CNMessageBase nightly = patternMsg(1, -1);
    rpt.getSchedulePattern(&nightly, text);
    EXPECT_EQ(text, "Every day at 22:00");
    CNMessageBase weekend = patternMsg(2, -1);
    rpt.getSchedulePattern(&weekend, text);
    EXPECT_EQ(text, "Every week on Sunday, Saturday at 01:00");
    rpt.setLocaleId(1031);
    rpt.getSchedulePattern(&nightly, text);
    EXPECT_EQ(text, "Taeglich um 22:00");
    // No row: the caller's text stays; an empty sentence empties it.
    CNMessageBase unknown = patternMsg(42, -1);
    text = "kept";
    rpt.getSchedulePattern(&unknown, text);
    EXPECT_EQ(text, "kept");
    rpt.setLocaleId(0);
    CNMessageBase blank = patternMsg(8, -1);
    rpt.getSchedulePattern(&blank, text);
    EXPECT_EQ(text, "");
}

TEST_F(ValueLookupsDb, SchedulePatternIdsBeyond32BitsAreRefused) {
    // 2^32 + 1 would be pattern 1 ("Every day at 22:00") once cut.
    std::string sentence = "kept";
    ASSERT_EQ(rptvt_db::schedulePattern(1, 0, sentence), 0);
    EXPECT_EQ(sentence, "Every day at 22:00");
    for (const auto& ids :
         {std::pair<long long, long long>{(1LL << 32) + 1, 0}, std::pair<long long, long long>{1, 1LL << 32},
          std::pair<long long, long long>{-(1LL << 32) + 1, 0}}) {
        sentence = "kept";
        EXPECT_NE(rptvt_db::schedulePattern(ids.first, ids.second, sentence), 0) << ids.first << "/" << ids.second;
        EXPECT_EQ(sentence, "kept");
    }
}

TEST_F(ValueLookupsDb, ZoneNamesOfSchedulePatterns) {
    genReportBase rpt(7711, 1);
    std::string name = "old";
    CNMessageBase eastern = patternMsg(1, 35);
    rpt.getTimeZoneName(&eastern, name);
    EXPECT_EQ(name, "(UTC-05:00) Eastern Time (US & Canada)");
    CNMessageBase missing = patternMsg(1, 777);
    rpt.getTimeZoneName(&missing, name);
    EXPECT_EQ(name, "N/A");
    CNMessageBase reserved = patternMsg(1, 1000);
    rpt.getTimeZoneName(&reserved, name);
    EXPECT_EQ(name, "Client Time Zone");
}

TEST_F(ValueLookupsDb, CalendarNames) {
    std::vector<std::string> lines;
    std::mutex lock;
    auto handle = EvDebug::addObserver([&](const std::string& line) {
        std::lock_guard<std::mutex> g(lock);
        lines.push_back(line);
    });
    genReportBase rpt(7711, 1);
    std::string name = "old";
    EXPECT_TRUE(rpt.getCalendarName(2, name));
    EXPECT_EQ(name, "Fiscal Calendar");
    EXPECT_TRUE(rpt.getCalendarName(3, name));
    EXPECT_EQ(name, "Retail '4-5-4'");
    EXPECT_FALSE(rpt.getCalendarName(99, name));
    EXPECT_EQ(name, "");
    {
        std::lock_guard<std::mutex> g(lock);
        bool logged = false;
        for (const auto& l : lines) logged = logged || l.find("failed to get Calendar [100/") != std::string::npos;
        EXPECT_TRUE(logged);
    }

    EXPECT_TRUE(rpt.getCalendarBySchedId(2, name));
    EXPECT_EQ(name, "Fiscal Calendar");
    name = "old";
    EXPECT_FALSE(rpt.getCalendarBySchedId(1, name));  // calendar 1 is never returned
    EXPECT_EQ(name, "");
    EXPECT_FALSE(rpt.getCalendarBySchedId(4, name));  // its calendar is gone
    EXPECT_FALSE(rpt.getCalendarBySchedId(50, name));
    // Ids are never narrowed: 2^32 + 2 is not schedule 2.
    EXPECT_FALSE(rpt.getCalendarBySchedId(4294967298ULL, name));
}

// A lookup that finds no row answers "not found"; one that meets a database
// error answers the same to its caller but marks the report, which then
// ends with a database error.
TEST_F(ValueLookupsDb, DatabaseErrorsMarkTheReportAndMissingRowsDoNot) {
    struct Case {
        const char* what;
        const char* table;  // renamed away for the call ("" : none)
        std::function<void(genReportBase&)> call;
        bool databaseError;
    };
    const CNMessageBase missingZone = patternMsg(1, 777);
    const CNMessageBase eastern = patternMsg(1, 35);
    const CNMessageBase unknownPattern = patternMsg(42, -1);
    std::string name;
    const std::vector<Case> cases = {
        {"zone without a row", "", [&](genReportBase& r) { r.getTimeZoneName(&missingZone, name); }, false},
        {"zone table gone", "SchedTimeZone", [&](genReportBase& r) { r.getTimeZoneName(&eastern, name); }, true},
        {"calendar without a row", "", [&](genReportBase& r) { r.getCalendarName(99, name); }, false},
        {"calendar table gone", "APP_CustomCalendar", [&](genReportBase& r) { r.getCalendarName(2, name); }, true},
        {"schedule whose calendar is gone", "", [&](genReportBase& r) { r.getCalendarBySchedId(4, name); }, false},
        {"schedule table gone", "schedule", [&](genReportBase& r) { r.getCalendarBySchedId(2, name); }, true},
        {"pattern without a row", "", [&](genReportBase& r) { r.getSchedulePattern(&unknownPattern, name); }, false},
        {"pattern table gone", "TM_Pattern", [&](genReportBase& r) { r.getSchedulePattern(&unknownPattern, name); },
         true},
        {"client without a zone property", "", [&](genReportBase& r) { r.getTimeZone(8); }, false},
        {"client property table gone", "APP_ClientProp", [&](genReportBase& r) { r.getTimeZone(3); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string table = c.table;
        if (!table.empty()) exec("ALTER TABLE " + table + " RENAME TO " + table + "_gone");
        genReportBase rpt(7711, 1);
        c.call(rpt);
        EXPECT_EQ(rpt.hasDatabaseError(), c.databaseError);
        if (!table.empty()) exec("ALTER TABLE " + table + "_gone RENAME TO " + table);
    }
}

}  // namespace
