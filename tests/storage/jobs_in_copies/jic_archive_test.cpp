// The archive manager's job lists of a copy and of a policy, read whole and
// read as a stream.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ArchiveManagerHS.h"
#include "JicTestSupport.h"
#include "SqliteExec.h"

using namespace jictest;

namespace {

// What a job's row shows, field by field, so that a field one element keeps
// from the job before it shows.
std::string fields(const JobInfoListEl_t& j) {
    // The order and separators must match the SELECT in fieldsInTheDatabase, since the two strings
    // are compared whole. A field added here has to be added there too.
    return std::to_string(j.jobId.hiveCellId) + ":" + std::to_string(j.jobId.jobId) + "|" + j.clientName + "|" +
           j.appTypeName + "|" + j.backupSetName + "|" + j.subclientName + "|" + j.instanceName + "|" + j.note +
           "|" + std::to_string(j.dataState) + "|" + std::to_string(j.verifyStatus) + "|" +
           std::to_string(j.attributes) + "|" + std::to_string(j.appSize) + "|" + std::to_string(j.sizeOnMedia) +
           "|" + std::to_string(j.copyTime) + "|" + std::to_string(j.agedTime);
}
// Extended-retention rows are compared only between the held and the streamed list, so this layout
// has no SQL counterpart to keep in step with.
std::string fields(const ERJobInfoEl_t& j) {
    return std::to_string(j.jobId.hiveCellId) + ":" + std::to_string(j.jobId.jobId) + "|" + j.firstName + "|" +
           j.destination + "|" + j.note + "|" + std::to_string(j.dataState) + "|" + std::to_string(j.attributes) +
           "|" + std::to_string(j.appSize) + "|" + std::to_string(j.copyTime);
}
// The rows of a policy's list; like the overload above, these are compared only with each other.
std::string fields(const BkpInfoListEl_t& j) {
    return std::to_string(j.jobId.hiveCellId) + ":" + std::to_string(j.jobId.jobId) + "|" + j.clientName + "|" +
           j.appTypeName + "|" + j.backupSetName + "|" + j.subclientName + "|" + j.instanceName + "|" +
           std::to_string(j.verifyFlags) + "|" + std::to_string(j.stateCode) + "|" + std::to_string(j.appSize) +
           "|" + std::to_string(j.agedTime);
}

// The same fields of a copy's jobs in job order, read by SQLite itself.
std::vector<std::string> fieldsInTheDatabase(int copyId) {
    // scalarSqlite gives back one value, so the rows are joined with newlines and split again
    // below. Each coalesce matters: in SQLite a NULL operand makes the whole || chain NULL, and
    // group_concat then skips that row, so a job with one empty column would vanish from the
    // expected list.
    const std::string all = scalarSqlite(
        databasePath(),
        "SELECT group_concat(f, char(10)) FROM (SELECT hiveCellId || ':' || jobId || '|' || coalesce(clientName, '') "
        "|| '|' || coalesce(appTypeName, '') || '|' || coalesce(backupSetName, '') || '|' || "
        "coalesce(subclientName, '') || '|' || coalesce(instanceName, '') || '|' || coalesce(note, '') || '|' || "
        "coalesce(dataState, 0) || '|' || coalesce(verifyStatus, 0) || '|' || coalesce(attributes, 0) || '|' || "
        "coalesce(appSize, 0) || '|' || coalesce(sizeOnMedia, 0) || '|' || coalesce(copyTime, 0) || '|' || "
        "coalesce(agedTime, 0) AS f FROM rpt_jc_jobs WHERE copyId = " +
            std::to_string(copyId) + " ORDER BY hiveCellId, jobId)",
        "", "");
    std::vector<std::string> out;
    size_t at = 0;
    // For "a\nb" the first pass pushes "a" and moves to 2, the second finds no newline, pushes "b"
    // and stops. An empty result gives no rows rather than one empty row, so a copy without jobs
    // equals an empty list.
    while (!all.empty() && at <= all.size()) {
        const size_t end = all.find('\n', at);
        out.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

// The element type of the list picks the matching fields overload, so one helper serves all three
// kinds of list.
template <class List>
std::vector<std::string> fieldsOf(const List& list) {
    std::vector<std::string> out;
    for (const auto& j : list) out.push_back(fields(j));
    return out;
}

// The two names come first even when they are empty, so the size is two plus the side list
// elements: two media and one destination copy give 5.
template <class Reply>
std::vector<std::string> sideListsOf(const Reply& r) {
    std::vector<std::string> out = {r.policyName, r.copyName};
    for (const JobMedia_t& m : r.mediaList) out.push_back("media " + std::to_string(m.jobId.jobId) + m.mediaLabel);
    for (const JobDestCopy_t& d : r.destCopyList) out.push_back("dest " + std::to_string(d.jobId.jobId) + d.copyName);
    for (const JobArchCheck_t& v : r.verifyList)
        out.push_back("check " + std::to_string(v.jobId.jobId) + ":" + std::to_string(v.verifyTime));
    return out;
}

}  // namespace

// A copy's jobs handed one at a time are the jobs of the whole list, in its
// order and with every field of their own (one element is filled again for
// each job); the names and side lists are there before the first job; a
// consumer that stops after the first job gets one job and no error.
TEST(JobsInCopiesArchive, StreamedJobListsHandTheJobsOfTheWholeList) {
    // Called for its effect: the demo installation has to be set up before the archive manager
    // reads from it.
    installation();
    ArchiveManagerHS am(nullptr);
    const std::vector<std::pair<int, int>> copies = {{1, 1}, {1, 2}, {2, 3}, {2, 4}, {4, 7}, {6, 11}};
    // Both counters add up over every copy and all three orders, so a job counts three times. That
    // does no harm, as the checks after the loop only compare them with each other and with zero.
    size_t jobs = 0, notes = 0;
    for (const auto& pc : copies) {
        for (long long order : {0LL, 1LL, 2LL}) {
            SCOPED_TRACE("policy " + std::to_string(pc.first) + " copy " + std::to_string(pc.second) + " order " +
                         std::to_string(order));
            GetJobListByAGCArgs_t args;
            args.archGroupId = pc.first;
            args.copyId = pc.second;
            // Takes aged jobs as well as the others. The SQL in fieldsInTheDatabase does not
            // filter on ageing, so a narrower option would make the two lists differ.
            args.agedOption = 2;
            args.withMedia = true;
            args.orderBy = order;

            GetJobListByAGCRet_t held;
            ASSERT_EQ(am.getJobListByAGC(&args, &held), 0);
            GetJobListByAGCRet_t streamed;
            std::vector<std::string> seen;
            size_t sideListsAtFirst = 0;
            ASSERT_EQ(am.forEachJobByAGC(&args, &streamed,
                                         [&](const JobInfoListEl_t& j) {
                                             // The reply is read while the call is still filling
                                             // it, and only at the first job, which shows what was
                                             // already there by then.
                                             if (seen.empty()) sideListsAtFirst = sideListsOf(streamed).size();
                                             // The fields are copied into a string at once; a kept
                                             // pointer or reference would show a later job after
                                             // the element is filled again.
                                             seen.push_back(fields(j));
                                             return true;
                                         }),
                      0);
            // Streamed jobs go to the callback alone and are not collected in the reply as well.
            EXPECT_TRUE(streamed.jobList.empty());
            jobs += held.jobList.size();
            for (const JobInfoListEl_t& j : held.jobList) notes += j.note.empty() ? 0 : 1;
            EXPECT_EQ(seen, fieldsOf(held.jobList));
            // The SQL sorts by hiveCellId and jobId, which is the order of code 0 only. Under
            // codes 1 and 2 the streamed list is checked against the held one alone.
            if (order == 0) {
                EXPECT_EQ(seen, fieldsInTheDatabase(pc.second));
            }
            EXPECT_EQ(sideListsOf(streamed), sideListsOf(held));
            // Without a job the callback never runs and sideListsAtFirst stays 0, while
            // sideListsOf returns at least the two names.
            if (!seen.empty()) {
                EXPECT_EQ(sideListsAtFirst, sideListsOf(held).size());
            }

            GetERJobsByAGCRet_t heldEr, streamedEr;
            ASSERT_EQ(am.getERJobsByAGC(&args, &heldEr), 0);
            std::vector<std::string> seenEr;
            ASSERT_EQ(am.forEachERJobByAGC(&args, &streamedEr,
                                           [&](const ERJobInfoEl_t& j) {
                                               seenEr.push_back(fields(j));
                                               return true;
                                           }),
                      0);
            EXPECT_EQ(seenEr, fieldsOf(heldEr.jobList));

            // With fewer than two jobs, a stop after the first could not be told from the end of
            // the list.
            if (held.jobList.size() < 2) continue;
            size_t handed = 0;
            GetJobListByAGCRet_t stopped;
            EXPECT_EQ(am.forEachJobByAGC(&args, &stopped,
                                         [&](const JobInfoListEl_t&) {
                                             ++handed;
                                             // Returning false asks for the stop; the call must
                                             // still answer 0, because a consumer's stop is not an
                                             // error.
                                             return false;
                                         }),
                      0);
            EXPECT_EQ(handed, 1u);
        }
    }
    // The copies hold jobs with and without a note.
    EXPECT_GT(jobs, notes);
    // Together with the check above this proves both kinds occur, so a note left over from the job
    // before would show up in the comparisons.
    EXPECT_GT(notes, 0u);
    // The policy lists take no copy id and have their own element type, so they are compared on
    // their own, held against streamed.
    for (int policy : {1, 2, 4, 6}) {
        SCOPED_TRACE("policy " + std::to_string(policy));
        GetJobListByPolicyArgs_t args;
        args.archGroupId = policy;
        args.agedOption = 2;
        GetJobListByPolicyRet_t held, streamed;
        ASSERT_EQ(am.getJobListByPolicy(&args, &held), 0);
        std::vector<std::string> seen;
        ASSERT_EQ(am.forEachJobByPolicy(&args, &streamed,
                                        [&](const BkpInfoListEl_t& j) {
                                            seen.push_back(fields(j));
                                            return true;
                                        }),
                  0);
        EXPECT_EQ(seen, fieldsOf(held.jobList));
        EXPECT_EQ(streamed.policyName, held.policyName);
    }
}

// A read that fails (a side table gone) is the database's code, with no job
// handed: the side lists are read before the first job.
TEST(JobsInCopiesArchive, StreamedListFailingBeforeItsJobsHandsNone) {
    installation();
    // Renaming the table makes the read of the destination copies fail while its rows are kept for
    // the way back.
    exec("ALTER TABLE RptJcDestCopy RENAME TO RptJcDestCopyAway;");
    ArchiveManagerHS am(nullptr);
    GetJobListByAGCArgs_t args;
    args.archGroupId = 1;
    args.copyId = 1;
    args.agedOption = 2;
    GetJobListByAGCRet_t reply;
    size_t handed = 0;
    // The code is kept in a variable and not asserted here: a failing ASSERT would leave the
    // function before the table has its name back, and later tests on the shared database would
    // fail too.
    const int rc = am.forEachJobByAGC(&args, &reply, [&](const JobInfoListEl_t&) {
        ++handed;
        return true;
    });
    exec("ALTER TABLE RptJcDestCopyAway RENAME TO RptJcDestCopy;");
    // Any nonzero code will do, since the exact value is up to the database.
    EXPECT_NE(rc, 0);
    EXPECT_EQ(handed, 0u);
}
