// What the demo's job copies say of each other: the jobs still to copy that
// the copy table counts and the storage policy report's media hold, the
// destination copies of a job on a source copy, the retain times by the
// copies' retention, and the last auxiliary copy job of the job history.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ArchiveManagerHS.h"
#include "Db/Proc/rptGetDataOnCopySummary.h"
#include "JicTestSupport.h"
#include "SqliteExec.h"

using namespace jictest;

namespace {

const long long kDay = 86400;

long long number(const std::string& sql) { return std::stoll(scalarSqlite(databasePath(), sql, "", "")); }

// A copy by its policy's name and its own.
long long copyId(const char* policy, const char* copy) {
    return number("SELECT c.id FROM archGroupCopy c JOIN archGroup a ON a.id = c.archGroupId WHERE a.name = '" +
                  std::string(policy) + "' AND c.name = '" + copy + "'");
}
long long policyOf(long long copy) {
    return number("SELECT archGroupId FROM archGroupCopy WHERE id = " + std::to_string(copy));
}

// The copy table's rows for the report job 779699 (no selection: every
// policy), by copy name.
std::map<std::string, RptGetDataOnCopySummary_t> copyTable() {
    installation();
    std::map<std::string, RptGetDataOnCopySummary_t> rows;
    RptGetDataOnCopySummary rec(nullptr);
    rec.setValues(779699);
    RptGetDataOnCopySummary_t* r = rec.getDataPtr();
    EXPECT_EQ(yvdbrow::forEachRow(rec, r, [&] { rows[r->CopyName] = *r; }), 0);
    return rows;
}

// Every job of a copy, aged or not, by job id.
std::map<int, JobInfoListEl_t> copyJobs(long long copy) {
    installation();
    ArchiveManagerHS am(nullptr);
    GetJobListByAGCArgs_t args;
    args.archGroupId = policyOf(copy);
    args.copyId = copy;
    args.agedOption = 2;
    GetJobListByAGCRet_t reply;
    EXPECT_EQ(am.getJobListByAGC(&args, &reply), 0);
    std::map<int, JobInfoListEl_t> jobs;
    for (const JobInfoListEl_t& j : reply.jobList) jobs[j.jobId.jobId] = j;
    return jobs;
}

std::vector<std::string> destinations(long long copy, int job) {
    ArchiveManagerHS am(nullptr);
    GetJobListByAGCArgs_t args;
    args.archGroupId = policyOf(copy);
    args.copyId = copy;
    args.agedOption = 2;
    GetJobListByAGCRet_t reply;
    EXPECT_EQ(am.getJobListByAGC(&args, &reply), 0);
    std::vector<std::string> names;
    for (const JobDestCopy_t& d : reply.destCopyList)
        if (d.jobId.jobId == job) names.push_back(d.copyName);
    return names;
}

}  // namespace

// The storage policy report's media waiting for an auxiliary copy hold the
// jobs the copy table counts as still to copy, those waiting or being copied
// on the copy, with their data: Offsite Tape takes the first full of each
// week, and 2 of them are still to copy (3000600 pending, 3000900 being
// copied: the weekly auxiliary copy of the last day copied the others),
// each on a medium of the primary copy it is copied from; Laptop Secondary
// takes the first full of each month and defers copying a job for two
// days, so it waits for two (3001200 and 3001300, of the last day); Cloud
// Silo has none to copy.
TEST(JobsInCopiesState, MediaWaitingForAuxiliaryCopyHoldTheJobsTheCopyTableCountsToCopy) {
    const auto table = copyTable();
    const struct {
        const char *policy, *copy;
        int toCopy;  // the copy table's jobs to copy
    } cases[] = {{"Server Plan", "Offsite Tape", 2}, {"Laptop Plan", "Laptop Secondary", 2},
                 {"File Archive", "Cloud Silo", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        ASSERT_EQ(table.count(c.copy), 1u);
        EXPECT_EQ(table.at(c.copy).JobsToCopy, c.toCopy);
        ArchiveManagerHS am(nullptr);
        GetUncopiedMediaListRet_t answer;
        ASSERT_EQ(am.getUncopiedMedia(static_cast<int>(policyOf(copyId(c.policy, c.copy))), 0, &answer), 0);
        int jobs = 0;
        long long bytes = 0;
        for (const GetMediaListByJobCopyEl_t& m : answer.mediaList)
            if (m.copyName == c.copy) {
                jobs += m.numJobs;
                bytes += m.dataSize;
            }
        EXPECT_EQ(jobs, c.toCopy);
        EXPECT_EQ(bytes, table.at(c.copy).BytesToCopy);
    }
}

// A job on a source copy names the copies it was copied to, and says
// whether it still waits for one: Server Plan / Primary's jobs are copied to
// Offsite Tape exactly where Offsite Tape holds them with a copy time, wait
// where it holds them waiting or being copied, and are not to be copied
// where it does not hold them at all: the incrementals and every full but
// the first of its week, which Offsite Tape's rule does not select.
TEST(JobsInCopiesState, SourceCopyJobsNameTheCopiesTheyWereCopiedTo) {
    const long long primary = copyId("Server Plan", "Primary"), offsite = copyId("Server Plan", "Offsite Tape");
    ASSERT_EQ(policyOf(primary), policyOf(offsite));
    const auto source = copyJobs(primary);
    const auto dest = copyJobs(offsite);
    ASSERT_GT(source.size(), 300u);
    int copied = 0, waiting = 0, notTaken = 0;
    for (const auto& [id, job] : source) {
        SCOPED_TRACE(id);
        const auto there = dest.find(id);
        if (there != dest.end() && there->second.copyTime > 0) {
            EXPECT_EQ(job.auxCopyState, 1u);
            ++copied;
        } else if (there != dest.end()) {
            EXPECT_EQ(job.auxCopyState, 0u);
            ++waiting;
        } else {
            EXPECT_EQ(job.auxCopyState, 2u);
            ++notTaken;
        }
    }
    EXPECT_EQ(copied, 53);  // the jobs on Offsite Tape, as its copy table row counts them
    EXPECT_EQ(waiting, 2);
    EXPECT_EQ(notTaken, 300);
    EXPECT_EQ(destinations(primary, 3000100), std::vector<std::string>{"Offsite Tape"});
    EXPECT_EQ(destinations(primary, 3000121), std::vector<std::string>{"Offsite Tape"});  // a full of November
    EXPECT_TRUE(destinations(primary, 3000600).empty());   // pending on Offsite Tape
    EXPECT_TRUE(destinations(primary, 3000110).empty());   // an incremental: not selected
}

// A job copy is retained by its copy's retention, from the job's end: 30
// days on Server Plan / Primary (a manual retention sets its own time, for
// ever for 3000345; a job's own days set its own, for ever for 3000302), 90 on Offsite Tape, 60 on Laptop Secondary, for ever
// on Cloud Silo; a deduplication database backup while it is one of the two
// newest.
TEST(JobsInCopiesState, RetainTimesFollowTheCopysRetention) {
    const struct {
        const char *policy, *copy;
        long long days;  // -1: kept without limit
    } cases[] = {{"Server Plan", "Offsite Tape", 90}, {"File Archive", "Cloud Silo", -1},
                 {"Laptop Plan", "Laptop Secondary", 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        const auto jobs = copyJobs(copyId(c.policy, c.copy));
        ASSERT_FALSE(jobs.empty());
        for (const auto& [id, job] : jobs) {
            if (id / 100 % 100 == 11) continue;  // the deduplication database backups, below
            EXPECT_EQ(job.retainTime, c.days < 0 ? 0 : job.endTime + c.days * kDay) << id;
        }
    }
    const auto primary = copyJobs(copyId("Server Plan", "Primary"));
    int forEver = 0, passed = 0;
    for (const auto& [id, job] : primary) {
        forEver += job.retainTime == 0;
        passed += job.retainTime > 0 && job.retainTime <= number("SELECT t FROM RptDemoClock");
        if (id == 3000345 || id == 3000346 || id == 3000104 || id == 3000302 || id / 100 % 100 == 11) continue;
        EXPECT_EQ(job.retainTime, job.endTime + 30 * kDay) << id;
        EXPECT_EQ(job.agedTime, 0) << id;
    }
    // 3000345, retained by hand for ever, and 3000302, whose own retention
    // keeps it without limit.
    EXPECT_EQ(forEver, 2);
    EXPECT_EQ(primary.at(3000302).retainTime, 0);
    // Retained by hand until yesterday and two days ago; the job aged on
    // the copy was aged by the first data aging job after its retain time.
    for (const int id : {3000346, 3000104})
        EXPECT_EQ(primary.at(id).retainTime,
                  number("SELECT retainUntil FROM DaManualRetention WHERE copyId = 1 AND jobId = " + std::to_string(id)))
            << id;
    EXPECT_EQ(primary.at(3000346).agedTime, 0);
    EXPECT_EQ(primary.at(3000104).agedTime, number("SELECT endTime FROM RptJhAdminJob WHERE jobId = 3200003"));
    EXPECT_GT(primary.at(3000104).agedTime, primary.at(3000104).retainTime);
    EXPECT_GT(passed, 100);
    // ma02's deduplication database backups (subclient 11): the two
    // newest have no retain time yet, each older one is retained until the
    // second backup after it ended.
    EXPECT_EQ(primary.at(3001100).retainTime, -2);
    EXPECT_EQ(primary.at(3001101).retainTime, -2);
    EXPECT_EQ(primary.at(3001102).retainTime, primary.at(3001100).endTime);
}

// The last auxiliary copy job of a copy is an auxiliary copy job of the job
// history with its status: Offsite Tape's and Laptop Secondary's weekly
// runs of the last day (3210200, 3211100) completed, Cloud Silo's 3200009
// still running (status 0, state 1: "Active").
TEST(JobsInCopiesState, LastAuxiliaryCopyJobIsTheJobHistorys) {
    const auto table = copyTable();
    const struct {
        const char* copy;
        int job, status, state;
    } cases[] = {{"Offsite Tape", 3210200, 1, 0}, {"Cloud Silo", 3200009, 0, 1}, {"Laptop Secondary", 3211100, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        ASSERT_EQ(table.count(c.copy), 1u);
        const RptGetDataOnCopySummary_t& row = table.at(c.copy);
        EXPECT_EQ(row.LastAuxCopyJobId, c.job);
        EXPECT_EQ(row.LastAuxCopyJobStatus, c.status);
        EXPECT_EQ(row.LastAuxCopyJobState, c.state);
        if (c.job > 0) {
            const std::string job = std::to_string(c.job);
            EXPECT_EQ(number("SELECT opType FROM RptJhAdminJob WHERE jobId = " + job), 31);
            EXPECT_EQ(row.LastAuxCopyJobStartTime, number("SELECT startTime FROM RptJhAdminJob WHERE jobId = " + job));
        }
    }
}
