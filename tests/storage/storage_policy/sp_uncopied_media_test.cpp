// The storage policy report's media waiting for an auxiliary copy (the jobs
// still to be copied to a secondary copy, as the jobs in storage policy
// copies count them, and a table that says so when the listed policies have
// none) and its stores' last deduplication database backups, jobs of the
// job history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "SpTestSupport.h"

using namespace sptest;

namespace {

const char* const kNone = "No media waiting for an auxiliary copy were found for the selected storage policies.";

}  // namespace

// jsmith's Server Plan has 2 jobs still to be copied to Offsite Tape (the
// copy table of jobs in copies counts the same: this week's fulls of
// sqlprod01, pending, and of web02, being copied), on DISK_V01 of the
// primary copy; atorres's Laptop Plan has two: Laptop Secondary takes the
// first full of each month and defers copying a job for two days, and this
// month's of laptop_01 and laptopx01 (3001200, 3001300) are of the last
// day, on DISK_V01 of DiskLib01, a library she may not see, so
// the medium is hidden from her as its library is; a disk library has no
// scratch pool, so the media group of its media is not available; File Archive has none (Cloud Silo holds every job it
// took), so its table says there is none, in HTML and in text.
TEST(StoragePolicyUncopiedMedia, JobsStillToCopyOrTheTablesOwnWords) {
    const struct {
        long user;
        long format;
        std::vector<int> policies;  // the job's selection (none: every policy the user may see)
        const char* rows;           // the table's rows after its captions
    } cases[] = {
        {2, 1, {}, "Server Plan | Offsite Tape | 2 | DISK_V01 | DiskLib01 | N/A | 14.31 GB\n"
                   "Total | 14.31 GB\n"},
        {6, 1, {}, "Laptop Plan | Laptop Secondary | 2 | Hidden from this user | Hidden from this user | N/A | "
                   "23.84 GB\nTotal | 23.84 GB\n"},
        {1, 1, {2}, kNone},
        {1, 2, {2}, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.user) + "/" + std::to_string(c.format));
        RunSetup setup;
        setup.jobId = 7501001;
        setup.userId = c.user;
        setup.format = c.format;
        setup.media = true;
        selectPolicies(setup.jobId, c.policies);
        const ReportRun run = runReport(setup);
        ASSERT_EQ(run.status, 0);
        if (c.format == 1) {
            const std::string text = tableText(table(run.output, "Jobs Not Yet Copied"));
            const size_t rows = text.find('\n', text.find("Data Not Yet Copied"));
            ASSERT_NE(rows, std::string::npos) << text;
            EXPECT_EQ(text.substr(rows + 1), std::string(c.rows) + (c.rows == kNone ? "\n" : "")) << text;
            continue;
        }
        std::string media;
        for (const auto& s : run.sections)
            if (s.first == "AuxCopySourceMedia") media = s.second;
        ASSERT_FALSE(media.empty());
        const delimited::Records r = delimited::parse(media, ',');
        ASSERT_EQ(r.error, "");
        EXPECT_NE(media.find(std::string("\n") + kNone + ",\n"), std::string::npos) << media;
    }
    selectPolicies(7501001, {});
}

// The last backup of a store partition's deduplication database is a job of
// the job history: the latest completed deduplication database backup of the
// partition's media agent (ma02's subclient 11, 3001100), with its start;
// ma01 backs up none, so its partitions have none, the sealed store's too.
TEST(StoragePolicyStores, LastDeduplicationDatabaseBackupIsTheJobHistorys) {
    installation();
    EXPECT_EQ(scalar("SELECT group_concat(storeId || '/' || seq || ':' || lastDDBBackupJobId, ' ') FROM "
                     "(SELECT * FROM RptSpStorePartition ORDER BY storeId, seq)"),
              "1/1:0 1/2:3001100 1/3:0 2/1:0 3/1:0 4/1:3001100");
    EXPECT_EQ(scalar("SELECT count(*) FROM RptSpStorePartition p JOIN JMBkpStats b ON b.jobId = p.lastDDBBackupJobId "
                     "JOIN APP_Application a ON a.id = b.appId AND a.clientId = p.clientId "
                     "WHERE b.servStartDate = p.lastDDBBackupTime AND b.status IN (1, 3, 14)"),
              "2");
    EXPECT_EQ(scalar("SELECT max(jobId) FROM JMBkpStats WHERE appId = 11 AND status IN (1, 3, 14) AND servStartDate = "
                     "(SELECT max(servStartDate) FROM JMBkpStats WHERE appId = 11 AND status IN (1, 3, 14))"),
              "3001100");
}

// A store is retained as long as the job copies it holds: until the latest
// retain time of those not aged, by that job; store 1 without end, by
// 3000345 kept for ever on its copy; the sealed store 2 holds no job of the
// history and keeps its copy's 30 days after its sealing.  Its dates lie in
// the demo's time: created before the first job it holds, recovered after
// its creation, sealed no later than a newer store of its copy was created.
TEST(StoragePolicyStores, RetainedByTheLatestRetainedJobCopyTheyHold) {
    installation();
    EXPECT_EQ(scalar("SELECT group_concat(storeId || ':' || retainUntil || '/' || retainedByJobId, ' ') FROM "
                     "(SELECT * FROM RptSpStore ORDER BY storeId)"),
              "1:-1/3000345 2:1794463200/0 3:1801446300/3000540 4:1799719740/3001300");
    EXPECT_EQ(scalar("SELECT group_concat(s.storeId || ':' || j.jobId, ' ') FROM RptSpStore s "
                     "JOIN rpt_jc_jobs j ON j.jobId = s.retainedByJobId AND j.copyId = s.copyId "
                     "AND j.storeName = s.name AND j.agedTime <= 0 "
                     "AND j.retainTime = CASE s.retainUntil WHEN -1 THEN 0 ELSE s.retainUntil END"),
              "1:3000345 3:3000540 4:3001300");
    EXPECT_EQ(scalar("SELECT count(*) FROM RptSpStore s JOIN rpt_jc_jobs j ON j.copyId = s.copyId AND j.storeName = s.name "
                     "WHERE j.agedTime <= 0 AND j.dataState = 100 AND s.retainUntil <> -1 "
                     "AND (j.retainTime = 0 OR j.retainTime > s.retainUntil)"),
              "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM RptSpStore s WHERE s.createdTime < 1767225600 "
                     "OR (s.lastRecoveryTime > 0 AND s.lastRecoveryTime < s.createdTime) "
                     "OR EXISTS (SELECT 1 FROM rpt_jc_jobs j WHERE j.copyId = s.copyId AND j.storeName = s.name "
                     "AND j.startTime < s.createdTime) "
                     "OR EXISTS (SELECT 1 FROM RptSpStore n WHERE n.copyId = s.copyId AND n.storeId <> s.storeId "
                     "AND s.sealedTime > 0 AND n.createdTime > s.createdTime AND s.sealedTime > n.createdTime)"),
              "0");
}

// A job copy names its deduplication store as the store table does: job
// 3000101 on Server Plan's primary copy is on SP1_Primary_Store, and no job
// copy of a copy with stores names another store.
TEST(StoragePolicyStores, JobCopiesNameTheStoreTheStoreTableHolds) {
    installation();
    EXPECT_EQ(scalar("SELECT storeName FROM rpt_jc_jobs WHERE jobId = 3000101 AND copyId = 1"), "SP1_Primary_Store");
    EXPECT_EQ(scalar("SELECT count(*) FROM rpt_jc_jobs j WHERE j.copyId IN (SELECT copyId FROM RptSpStore) "
                     "AND j.dataState = 100 AND j.storeName NOT IN (SELECT name FROM RptSpStore s WHERE s.copyId = j.copyId)"),
              "0");
}
