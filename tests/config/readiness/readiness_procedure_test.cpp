// The readiness request procedure and the engine stand-in's contract.

#include <gtest/gtest.h>

#include <list>
#include <string>

#include "Db/Proc/RptHCReadinessCheck.h"
#include "EvHiveCellReadiness.h"
#include "ReadinessTestSupport.h"

using namespace readinesstest;

namespace {

TEST(ReadinessRequest, TheTextIsBoundNotSpliced) {
    installation();
    const std::string text = "it's'); DROP TABLE RptHCRRequest; --";
    RptHCReadinessCheck rec(nullptr);
    ASSERT_EQ(rec.setValues(779001, 0, 3, text.c_str()), 0);
    ASSERT_EQ(rec.getOneRow(rec.getDataPtr(), false), 0);
    const int id = rec.getDataPtr()->o_HCRId;
    EXPECT_GT(id, 0);
    EXPECT_EQ(scalar("SELECT requestText || '|' || jobId || '|' || userId FROM RptHCRRequest WHERE id = " +
                     std::to_string(id)),
              text + "|779001|3");
}

TEST(ReadinessEngine, AnswersFollowTheRequestAndTheSelection) {
    installation();
    // No request: no check.
    EvHiveCellReadiness none(0, 0x7, 0, {0}, 1);
    EXPECT_FALSE(none.performReadinessCheck(false));

    EvHiveCellReadiness engine(5, 0x7, 0, {9}, 1);
    EXPECT_TRUE(engine.performReadinessCheck(false));
    // Only the selected media agent's index cache.
    std::list<MAIndexCacheErrors> caches;
    ASSERT_TRUE(engine.getIndexCacheErrorStrings(caches));
    ASSERT_EQ(caches.size(), 1u);
    EXPECT_EQ(caches.front().mediaAgentName, "ma02");
    // Problems only: rows with more than they need and cleaning media are
    // left out, and the row span counts the rows that stay.
    std::list<SpaceRequirement> all, problems;
    ASSERT_TRUE(engine.getSpaceRequirements(all, 0));
    ASSERT_TRUE(engine.getSpaceRequirements(problems, 1));
    EXPECT_EQ(all.size(), 12u);
    EXPECT_EQ(all.front().rowSpan, 7);
    for (const SpaceRequirement& r : problems) {
        EXPECT_NE(r.pathName, "/mnt/disk01/vol1");
        EXPECT_NE(r.mediaTypeName, "Cleaning Media");
        if (r.libraryName == "Disk Library 01") {
            EXPECT_EQ(r.rowSpan, 2);
        }
    }
    // Injected failures fail the named calls only.
    EvHiveCellReadiness::setFailingCalls(EvHiveCellReadiness::kSpace);
    EXPECT_FALSE(engine.getSpaceRequirements(all, 0));
    EXPECT_TRUE(all.empty());
    EXPECT_TRUE(engine.getIndexCacheErrorStrings(caches));
    EvHiveCellReadiness::setFailingCalls(0);
    EXPECT_EQ(engine.getRVLErrorStrings(0, 4), "Source cannot reach the destination on port 8400.");
    EXPECT_EQ(engine.getRVLErrorStrings(0, 12345), "");
}

}  // namespace
