// The SQLite body of RptHivecellGrowth: the figures at both ends of the
// job's range are computed from the history in the database.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "GrowthTestSupport.h"

using growthtest::exec;
using growthtest::readGrowthRows;

namespace {

// A job whose options carry the given time range element (or none).
void setJobOptions(int jobId, const std::string& timeRange) {
    exec("DELETE FROM TM_JobOptionsXML WHERE jobId = " + std::to_string(jobId) +
         ";"
         "INSERT INTO TM_JobOptionsXML (jobId, hiveCellId, xmlValue) VALUES (" +
         std::to_string(jobId) +
         ", 2, '<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
         "<reportOption><commonOpt reportType=\"7713\" userId=\"1\"><outputOptions format=\"1\"/></commonOpt>" +
         timeRange + "</reportOption></reportJobOption></TMMsg_JobOption>');");
}

// The seeded history is recent; a range in 2001 sees only these rows.
constexpr long long kFrom = 1000000000;
constexpr long long kTo = 1000864000;  // ten days later

class GrowthProcedure : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        exec(
            // Clients: 9001 before the range, 9002 and 9005 within it, 9003
            // deleted within it, 9004 after it, 9006 created and deleted
            // within it.
            "INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted) VALUES "
            "(1, 9001, 999000000, 0), (1, 9002, 1000100000, 0), (1, 9003, 999000000, 1000200000), "
            "(1, 9004, 1001000000, 0), (1, 9005, 1000300000, 0), (1, 9006, 1000100000, 1000200000), "
            "(13, 9001, 1000000000, 0);"
            // The jobs are those of the job history: subclients 9501-9504 of
            // clients 501-504; policy 9001 writes to a disk library (type 2),
            // 9002 to a tape library.  The data a job keeps on media is the
            // size on media of each of its copies on media: 9100002 of the
            // tape policy has a second copy (9003) on the disk medium, so
            // its 400 bytes count twice on media and once on disk.
            "INSERT INTO MMLibrary (LibraryId, LibraryName, LibraryEnabled, LibraryTypeId) VALUES "
            "(9001, 'growth disk', 1, 2), (9002, 'growth tape', 1, 3);"
            "INSERT INTO archGroup (id, defaultCopy, name) VALUES (9001, 9001, 'growth disk'), "
            "(9002, 9002, 'growth tape');"
            "INSERT INTO RptSpDataPath (copyId, seq, mediaAgentId, libraryId, flags) VALUES "
            "(9001, 1, 8, 9001, 1), (9002, 1, 8, 9002, 1);"
            "INSERT INTO APP_Application (id, clientId, appTypeId, dataArchGrpId) VALUES "
            "(9501, 501, 33, 9001), (9502, 502, 33, 9002), (9503, 503, 33, 9002), (9504, 504, 33, 9002);"
            // Jobs: 9100001 retained throughout (disk), 9100002 completed in
            // the range, 9100003 aged in the range, 9100004 failed in the
            // range, 9100005 completed with errors in the last day (disk),
            // 9100006 completed after the range, 9100007 killed in the range
            // (finished, neither completed nor failed), 9100008 failed to
            // start in the range.
            "INSERT INTO JMBkpStats (jobId, hiveCellId, appId, dataArchGrpId, status, servStartDate, servEndDate, "
            "totalUncompBytes, totalCompBytes, agedTime) VALUES "
            "(9100001, 2, 9501, 9001, 1, 999499000, 999500000, 100, 40, 0),"
            "(9100002, 2, 9503, 9002, 1, 1000499000, 1000500000, 1000, 400, 0),"
            "(9100003, 2, 9502, 9002, 1, 999599000, 999600000, 10, 4, 1000300000),"
            "(9100004, 2, 9504, 9002, 2, 1000599000, 1000600000, 0, 0, 0),"
            "(9100005, 2, 9501, 9001, 3, 1000859000, 1000860400, 7, 3, 0),"
            "(9100006, 2, 9501, 9001, 1, 1000900000, 1000900500, 5000, 2000, 0),"
            "(9100007, 2, 9504, 9002, 4, 1000609000, 1000610000, 20, 8, 0),"
            "(9100008, 2, 9504, 9002, 9, 1000619000, 1000620000, 0, 0, 0);"
            "INSERT INTO RptJhMedia (id, barcode, libraryId, mediaAgentId) VALUES "
            "(9001, 'GROWTHDISK', 9001, 8), (9002, 'GROWTHTAPE', 9002, 8);"
            "INSERT INTO RptJcJobCopy (jobId, hiveCellId, copyId, dataState, sizeOnMedia) VALUES "
            "(9100001, 2, 9001, 100, 40), (9100002, 2, 9002, 100, 400), (9100002, 2, 9003, 100, 400), "
            "(9100003, 2, 9002, 100, 4), (9100005, 2, 9001, 100, 3), (9100006, 2, 9001, 100, 2000);"
            "INSERT INTO RptJhJobMedia (jobId, hiveCellId, copyId, mediaId) VALUES "
            "(9100001, 2, 9001, 9001), (9100002, 2, 9002, 9002), (9100002, 2, 9003, 9001), "
            "(9100003, 2, 9002, 9002), (9100005, 2, 9001, 9001), (9100006, 2, 9001, 9001);");
        setJobOptions(9101, "<timeRange kind=\"0\" fromTime=\"1000000000\" toTime=\"1000864000\"/>");
        setJobOptions(9102, "<timeRange kind=\"11\" toTime=\"86400\"/>");
        setJobOptions(9103, "");
        setJobOptions(9104, "<timeRange kind=\"0\" fromTime=\"1000864000\" toTime=\"1000000000\"/>");
        setJobOptions(9105, "<timeRange toTime=\"3600\"/>");
    }
    static void TearDownTestSuite() {
        exec(
            "DELETE FROM RptGrowthEntity WHERE entityId BETWEEN 9001 AND 9006;"
            "DELETE FROM JMBkpStats WHERE jobId BETWEEN 9100001 AND 9100008;"
            "DELETE FROM RptJcJobCopy WHERE jobId BETWEEN 9100001 AND 9100008;"
            "DELETE FROM RptJhJobMedia WHERE jobId BETWEEN 9100001 AND 9100008;"
            "DELETE FROM RptJhMedia WHERE id IN (9001, 9002);"
            "DELETE FROM APP_Application WHERE id BETWEEN 9501 AND 9504;"
            "DELETE FROM RptSpDataPath WHERE copyId IN (9001, 9002);"
            "DELETE FROM archGroup WHERE id IN (9001, 9002);"
            "DELETE FROM MMLibrary WHERE LibraryId IN (9001, 9002);"
            "DELETE FROM TM_JobOptionsXML WHERE jobId BETWEEN 9101 AND 9105;");
    }
};

TEST_F(GrowthProcedure, FiguresAtBothEndsOfAnAbsoluteRange) {
    growthtest::GrowthRows got = readGrowthRows(9101);
    ASSERT_EQ(got.code, 0);
    ASSERT_FALSE(got.rows.empty());
    EXPECT_EQ(got.rows[0], std::make_tuple(0, kFrom, kTo));  // the time row comes first

    std::map<int, std::pair<long long, long long>> byType;
    for (size_t i = 1; i < got.rows.size(); ++i)
        byType[std::get<0>(got.rows[i])] = {std::get<1>(got.rows[i]), std::get<2>(got.rows[i])};

    struct Expect {
        int type;
        long long start, end;
        const char* what;
    };
    const Expect cases[] = {
        {1, 2, 3, "clients: 9001 and 9003 at the start; 9001, 9002, 9005 at the end"},
        {13, 1, 1, "a library created at the very start counts at both ends"},
        {8, 110, 1107, "application size of retained completed jobs"},
        {9, 2, 3, "retained completed jobs"},
        {10, 44, 843, "data on media of retained jobs, each copy on media"},
        {12, 40, 443, "data on disk libraries, the copies on disk media"},
        {14, 0, 7, "application size of the 24 hours before each end"},
        {23, 2, 7, "jobs finished, failed and killed ones included"},
        {25, 0, 2, "failed jobs, those that failed to start included"},
        {26, 2, 2, "clients with a completed job in the 7 days before each end"},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(byType.count(c.type), 1u);
        EXPECT_EQ(byType[c.type].first, c.start);
        EXPECT_EQ(byType[c.type].second, c.end);
    }
    // Current values carry no start value.
    for (int type : {18, 19, 20, 21, 22}) {
        ASSERT_EQ(byType.count(type), 1u) << type;
        EXPECT_EQ(byType[type].first, 0) << type;
    }
    EXPECT_EQ(byType[19].second, 1);  // the running job of the job history (3000300)
    EXPECT_EQ(byType[20].second, 1);  // and the waiting one (3000500)
}

TEST_F(GrowthProcedure, EveryRowTypeHasACaptionAndGroupsOpenInOrder) {
    growthtest::GrowthRows got = readGrowthRows(9101);
    ASSERT_EQ(got.code, 0);
    std::vector<int> types;
    for (size_t i = 1; i < got.rows.size(); ++i) types.push_back(std::get<0>(got.rows[i]));
    const std::vector<int> expected = {1,  2,  3,  4,  5,  6,  7,  15, 8,  9,  10, 11,
                                       12, 13, 14, 23, 25, 26, 18, 19, 20, 21, 22};
    EXPECT_EQ(types, expected);
}

TEST_F(GrowthProcedure, RangeOfTheJobsOptions) {
    // Relative ranges end at now: on the demo database, its clock's time.
    const long long now = std::atoll(growthtest::scalar("SELECT t FROM RptDemoClock").c_str());
    ASSERT_GT(now, 0);
    struct Case {
        int jobId;
        long long length;  // expected to - from
        const char* what;
    };
    const Case cases[] = {
        {9102, 86400 + 60, "relative range (kind 11): its length and a minute, ending now"},
        {9105, 3600 + 60, "a range without a start is relative"},
        {9103, 90LL * 86400, "no range: the 90 days up to now"},
        {101, 90LL * 86400, "a job of a stored task without a range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        growthtest::GrowthRows got = readGrowthRows(c.jobId);
        ASSERT_EQ(got.code, 0);
        ASSERT_FALSE(got.rows.empty());
        const long long from = std::get<1>(got.rows[0]);
        const long long to = std::get<2>(got.rows[0]);
        EXPECT_EQ(to, now);
        EXPECT_EQ(to - from, c.length);
    }
}

TEST_F(GrowthProcedure, UnknownJobOrBackwardRangeGivesNoRow) {
    for (int jobId : {9104, 9199, 0, -5}) {
        growthtest::GrowthRows got = readGrowthRows(jobId);
        EXPECT_EQ(got.code, 0) << jobId;
        EXPECT_TRUE(got.rows.empty()) << jobId;
    }
}

TEST_F(GrowthProcedure, DemoHistoryGrowsOverTheDefaultRange) {
    // Task 1's job: the seeded months show growth between start and end.
    growthtest::GrowthRows got = readGrowthRows(101);
    ASSERT_EQ(got.code, 0);
    std::map<int, std::pair<long long, long long>> byType;
    for (size_t i = 1; i < got.rows.size(); ++i)
        byType[std::get<0>(got.rows[i])] = {std::get<1>(got.rows[i]), std::get<2>(got.rows[i])};
    for (int type : {1, 2, 3, 8, 10, 23}) {
        SCOPED_TRACE(type);
        EXPECT_GT(byType[type].first, 0);
        EXPECT_GT(byType[type].second, byType[type].first);
    }
}

}  // namespace
