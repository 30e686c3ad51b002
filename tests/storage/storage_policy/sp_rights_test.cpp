// The storage reports (storage policies, jobs in storage policy copies) run
// as restricted users of the demo: jsmith (user 2) may see the storage
// policy "Server Plan", the client sqlprod01, the library DiskLib01 and the
// media agent ma02; mlee (user 3) four clients and no policy.  A policy the
// user may see keeps its rows, but not the subclients of clients, nor the
// names of media agents, libraries and content-indexing servers, that the
// user may not see; a policy the user may not see is named nowhere, the
// report's criteria included.
#include <gtest/gtest.h>

#include "DemoHostFixture.h"
#include "DemoInstallation.h"
#include "HostRuns.h"
#include "TestFiles.h"
#include "UserRuns.h"

namespace {

struct StorageRightsTag {
    static constexpr const char* kName = "rpt-storage-rights";
};
class StorageRights : public DemoHostFixture<StorageRightsTag> {};

}  // namespace

TEST_F(StorageRights, RestrictedUsersSeeOnlyTheirPoliciesAndWhatTheyHold) {
    const UserRunCase cases[] = {
        // Every section, applications and media included (HTML), and one
        // file per section (text).
        // Server Plan's copy chain runs into File Archive's silo copy,
        // which reads as hidden with its kind.
        {77501, 7750, 2,
         {"Server Plan", "Offsite Tape", "sqlprod01", "Media Agent 02", "DiskLib01", "ma02",
          "<LI>Chain: Primary<strong>[Primary]</strong> --&gt; Offsite Tape<strong>[Mirror]</strong> --&gt; "
          "Hidden from this user (secondary copy 2)<strong>[Vault]</strong></UL>"}},
        {77502, 7750, 2,
         {"Server Plan", "sqlprod01", "SP1_Primary_Store",
          "(Copy Chains) Chain: Primary[Primary] --> Offsite Tape[Mirror] --> "
          "Hidden from this user (secondary copy 2)[Vault],"}},
        {77961, 7796, 2, {"Server Plan", "Offsite Tape"}},
        {77962, 7796, 2, {"Server Plan"}},
        // A task that selects one policy and one copy the user may not see.
        {77964, 7796, 3, {}},
    };
    for (const UserRunCase& c : cases) expectOnlyWhatUserSees(s_inst->home(), c);
}

TEST_F(StorageRights, MediaOfCopiesByTheMediaRule) {
    // jsmith may see Server Plan, not library 1 of its tapes: a copy's media
    // and a job's media on a copy read hidden.
    const std::vector<std::string> tapes = {"TP0001L6", "TP0002L6", "TP0003L6"};
    for (const HiddenMediaCase& c : std::initializer_list<HiddenMediaCase>{
             {77501, 7750, 2, tapes},
             {77502, 7750, 2, tapes},  // text, one file per section
             {77310, 7731, 2, tapes},  // the policies of the configuration summary
             {77961, 7796, 2, {"TP0003L6"}},
             {77962, 7796, 2, {"TP0003L6"}},  // text
         })
        expectMediaHiddenFromUser(s_inst->home(), c);
}

// The storage policy section inside the configuration summary: the copy
// chain of Server Plan, which jsmith may see, names File Archive's silo copy
// only as a hidden copy of its kind.
TEST_F(StorageRights, ConfigurationSummaryHidesTheCopyOfAPolicyTheUserMayNotSeeInACopyChain) {
    runTaskAsUser(s_inst->home() + "/" + kManagementDb, 77310, 2);
    const ProgramResult r = runHostJob(s_inst->home(), 77310, 77310, 7731);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::string all;
    for (const std::string& f : hostReportFiles(r.out)) all += testfiles::readFile(f);
    EXPECT_NE(all.find("<LI>Chain: Primary<strong>[Primary]</strong> --&gt; Offsite Tape<strong>[Mirror]</strong> "
                       "--&gt; Hidden from this user (secondary copy 2)<strong>[Vault]</strong></UL>"),
              std::string::npos);
    EXPECT_EQ(wholeWordsIn(all, {"Cloud Silo"}), std::vector<std::string>{});
}
