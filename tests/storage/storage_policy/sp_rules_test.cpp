// The figures of the deduplication tables: the sealing rule (the store size
// in gigabytes as set, never cut to units of 1,024 GB) and the space saving
// of a store.
#include <gtest/gtest.h>

#include <string>

#include "Db/Proc/RptGetDedupeProps.h"
#include "SpTestSupport.h"
#include "report/storage/storage_policy/genReportsStoragePolicies.h"

// A size of 0 or a period count of 0 drops its half of the text, and "N/A" is left when both are
// 0. Period type 3 reads as days and 4 as months, but the type alone adds nothing: 2048 with type
// 4 and 0 periods gives only the size.
TEST(StoragePolicyRules, SealingRule) {
    sptest::installation();
    genReportsStoragePolicies report(1);
    const struct {
        long long sizeGB;
        int periodType;
        int periods;
        const char* text;
    } cases[] = {
        {2048, 3, 30, "Seal at 2,048 GB or every 30 days"},
        {2048, 0, 0, "Seal at 2,048 GB"},
        {1023, 0, 0, "Seal at 1,023 GB"},
        {0, 0, 0, "N/A"},
        {0, 3, 30, "Seal every 30 days"},
        {2048, 3, 0, "Seal at 2,048 GB"},
        {2048, 4, 0, "Seal at 2,048 GB"},
        {2048, 4, 6, "Seal every 6 months"},
        {1536, 3, 7, "Seal at 1,536 GB or every 7 days"},
    };
    for (const auto& c : cases) {
        RptGetDedupeProps_t row;
        row.o_sealStoreDataSizeGB = c.sizeGB;
        row.o_sealStorePeriodType = c.periodType;
        row.o_sealStoreNumPeriod = c.periods;
        EXPECT_EQ(report.sealingRuleText(row), c.text) << c.sizeGB << "/" << c.periodType << "/" << c.periods;
    }
}

// The saving is 1 - store / (application + toBeFreed): 100, 0 and 40 give 60.00%, while 100, 100
// and 40 give 1 - 40/200 = 80.00%. An empty store, or one at least as large as the data, gives a
// plain "0", never a negative percentage.
TEST(StoragePolicyRules, SpaceSaving) {
    const struct {
        long long application, toBeFreed, store;
        const char* text;
    } cases[] = {
        {100, 0, 40, "60.00%"}, {1000, 0, 250, "75.00%"}, {100, 0, 0, "0"}, {40, 0, 40, "0"}, {40, 0, 100, "0"},
        {100, 100, 40, "80.00%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(genReportsStoragePolicies::savingText(c.application, c.toBeFreed, c.store), c.text)
            << c.application << "/" << c.toBeFreed << "/" << c.store;
}
