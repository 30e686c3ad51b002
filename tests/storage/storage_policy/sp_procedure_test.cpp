// The SQLite bodies of the storage policy report: the job's selection
// (policies, kind 4; copies, kind 5) chooses the policies, and every body
// that takes the policy list returns the rows of the listed policies only,
// whatever else the text holds (it is bound, never spliced).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArchiveManagerHS.h"
#include "Db/Proc/RptGetArchGroupCopyList.h"
#include "Db/Proc/RptGetArchGroupList.h"
#include "Db/Proc/RptGetContentIndexingProp.h"
#include "Db/Proc/RptGetCopySubclientAssociation.h"
#include "Db/Proc/RptGetDedupeProps.h"
#include "Db/Proc/RptGetSIStore.h"
#include "EvSecurityMgr.h"
#include "SpTestSupport.h"
#include "report/history/backup_summary/YVMMDBInfoForRpt.h"

using namespace sptest;

namespace {

// One int column of every row of a family, or {-1} after a database error.
template <class Family, class Input, class Field>
std::vector<int> column(Input input, Field field) {
    Family rec(nullptr);
    std::vector<int> out;
    int rc = rec.setValues(input);
    auto* row = rec.getDataPtr();
    if (rc == 0) rc = yvdbrow::forEachRow(rec, row, [&] { out.push_back(row->*field); });
    if (rc != 0) return {-1};
    return out;
}

std::string listOf(const std::vector<int>& ids) {
    std::string list = "<r>";
    for (int id : ids) list += "<h policyId=\"" + std::to_string(id) + "\" />";
    return list + "</r>";
}

}  // namespace

TEST(StoragePolicyProcedures, JobSelectionChoosesThePolicies) {
    installation();
    const struct {
        long long job;
        const char* selection;
        std::vector<int> policies;
    } cases[] = {
        {7750901, "", {2, 3, 4, 5, 6, 7, 8, 9}},
        {7750902, "(7750902, 4, 2), (7750902, 4, 3)", {2, 3}},
        // A copy stands for its policy.
        {7750903, "(7750903, 5, 11)", {4}},
        {7750904, "(7750904, 4, 9), (7750904, 5, 3)", {2, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        if (*c.selection) exec(std::string("INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES ") +
                               c.selection + ";");
        EXPECT_EQ((column<RptGetArchGroupList>(static_cast<int>(c.job), &RptGetArchGroupList_t::o_archGroupId)),
                  c.policies);
    }
}

TEST(StoragePolicyProcedures, PolicyListBodiesReturnTheListedPoliciesOnly) {
    installation();
    const std::string one = listOf({9});
    const std::string two = listOf({3, 9});
    // A list text holding a quote and SQL is only text.
    const std::string odd = "<r><h policyId=\"9\" />' OR 1=1 --</r>";
    const std::string none = "<r></r>";
    using Copy = RptGetArchGroupCopyList;
    EXPECT_EQ(column<Copy>(one.c_str(), &RptGetArchGroupCopyList_t::o_copyId), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(column<Copy>(two.c_str(), &RptGetArchGroupCopyList_t::o_copyId), (std::vector<int>{1, 1, 2, 5, 6}));
    EXPECT_EQ(column<Copy>(odd.c_str(), &RptGetArchGroupCopyList_t::o_copyId), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(column<Copy>(none.c_str(), &RptGetArchGroupCopyList_t::o_copyId), std::vector<int>{});
    // The copy without data path: one row, no path.
    EXPECT_EQ(column<Copy>(listOf({3}).c_str(), &RptGetArchGroupCopyList_t::o_totPathNum),
              (std::vector<int>{1, 0}));
    // Content indexing in the list's order.
    EXPECT_EQ(column<RptGetContentIndexingProp>(two.c_str(), &RptGetContentIndexingProp_t::o_archGroupId),
              (std::vector<int>{3, 9}));
    EXPECT_EQ(column<RptGetDedupeProps>(two.c_str(), &RptGetDedupeProps_t::o_copyId), (std::vector<int>{1, 5}));
    // A store's partitions together, their number on every row.
    EXPECT_EQ(column<RptGetSIStore>(one.c_str(), &RptGetSIStore_t::o_SIDBStoreId), (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(column<RptGetSIStore>(one.c_str(), &RptGetSIStore_t::o_NumOfPartitions),
              (std::vector<int>{3, 3, 3, 1}));
    // Associations by copy; copy 2's without client.
    EXPECT_EQ(column<RptGetCopySubclientAssociation>(one.c_str(), &RptGetCopySubclientAssociation_t::o_copyId),
              (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(column<RptGetCopySubclientAssociation>(one.c_str(), &RptGetCopySubclientAssociation_t::o_clientId),
              (std::vector<int>{2, 3, 4, 0}));
}

// The platform stand-ins the report asks: the rights rule for policies, the
// uncopied media of a policy, the media of a copy, the selective-copy rule.
TEST(StoragePolicyProcedures, PlatformLookups) {
    installation();
    EvVisibilityCheck check(0);
    const struct {
        long user;
        int policy;
        bool visible;
    } rights[] = {{1, 7, true}, {2, 9, true}, {2, 2, false}, {3, 9, false}, {6, 4, true}, {6, 9, false}, {4, 9, false}};
    for (const auto& r : rights) {
        EXPECT_EQ(check.canSeeArchiveGroup(r.user, r.policy), r.visible) << r.user << "/" << r.policy;
        EXPECT_EQ(check.lastError(), 0) << r.user << "/" << r.policy;  // answered
    }

    ArchiveManagerHS manager(nullptr);
    GetUncopiedMediaListRet_t answer;
    EXPECT_EQ(manager.getUncopiedMedia(9, 0, &answer), 0);
    ASSERT_FALSE(answer.mediaList.empty());
    for (const GetMediaListByJobCopyEl_t& m : answer.mediaList) {
        EXPECT_EQ(m.storagePolicyName, "Server Plan");
        EXPECT_EQ(m.copyName, "Offsite Tape");
        EXPECT_GT(m.numJobs, 0);
    }
    // A policy whose only secondary copy is switched off has none.
    answer.mediaList.clear();
    EXPECT_EQ(manager.getUncopiedMedia(2, 0, &answer), 0);
    EXPECT_TRUE(answer.mediaList.empty());

    std::vector<std::string> media;
    YVMMDBInfoForRpt lookups;
    // The media of a copy's jobs are those of the library it writes to: the
    // disk volumes of the primary copy, the tapes of Offsite Tape.
    EXPECT_TRUE(lookups.getMediaListByAGC(1, media));
    EXPECT_EQ(media, (std::vector<std::string>{"DISK_V01", "DISK_V02"}));
    EXPECT_TRUE(lookups.getMediaListByAGC(2, media));
    EXPECT_EQ(media, (std::vector<std::string>{"TP0001L6", "TP0002L6", "TP0003L6"}));
    EXPECT_TRUE(lookups.getMediaListByAGC(6, media));
    EXPECT_TRUE(media.empty());

    const struct {
        int copy;
        int flags;
        const char* text;
    } rules[] = {
        {2, 0, "First full backup of each week, weeks starting on Friday"},
        {2, 0x1000, "Last full backup of each week, weeks starting on Friday"},
        {11, 0, "First full backup of each month, months starting on day 1"},
        {4, 0, ""},
    };
    for (const auto& r : rules) {
        AMSelectiveCopy selective(r.copy, nullptr);
        std::string text;
        EXPECT_EQ(selective.lookupSelectiveCopy(), 0);
        EXPECT_EQ(selective.getString(text, r.flags), 0);
        EXPECT_EQ(text, r.text);
    }
}
