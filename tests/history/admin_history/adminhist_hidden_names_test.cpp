// The events under an administrative job that a restricted user may see:
// jsmith (user 2) sees the auxiliary copy 33077751 of task 77751, whose
// event 29502 came from the media agent ma01, a client he may see neither
// as a client nor as a media agent.  The event keeps its place and text;
// where it came from reads as hidden, never by its name.
#include <gtest/gtest.h>

#include "DemoHostFixture.h"
#include "SqliteExec.h"
#include "UserRuns.h"

namespace {

struct AdminHistHiddenTag {
    static constexpr const char* kName = "rpt-adminhist-hidden";
};
// The auxiliary copy 33077751 writes to Offsite Tape through TapeLib01 and
// ma01, which jsmith may not see, so her reports leave it out whole.  Here
// it went through DiskLib01 and ma02, which she may see, while its media
// and its event still name TapeLib01's tape and ma01: the job is hers to
// see, those names are not.
class AdminHistHidden : public DemoHostFixture<AdminHistHiddenTag> {
protected:
    static void SetUpTestSuite() {
        DemoHostFixture<AdminHistHiddenTag>::SetUpTestSuite();
        execSqlite(s_inst->path(kManagementDb),
                   "UPDATE RptJhAdminJob SET libraryId = 2, mediaAgentId = 9 WHERE jobId = 33077751;");
    }
};

}  // namespace

TEST_F(AdminHistHidden, EventOfAClientTheUserMayNotSeeSaysWhereItCameFromIsHidden) {
    const UserRunCase cases[] = {
        {77751, 7775, 2, {"29502 [Hidden from this user/MediaManager]"}},           // HTML
        {77752, 7775, 2, {"(Events) 29502 [Hidden from this user/MediaManager]"}},  // text
        {77753, 7775, 2, {"client=\"Hidden from this user\" eventId=\"29502\""}},   // XML
    };
    for (const UserRunCase& c : cases) expectOnlyWhatUserSees(s_inst->home(), c);
}

TEST_F(AdminHistHidden, MediumOfALibraryTheUserMayNotSeeIsHiddenInTheJobAndItsEvents) {
    // The auxiliary copy 33077751 used TP0003L6 of library 1, which jsmith
    // may not see: hidden in its media cell and in the event that names it.
    for (const HiddenMediaCase& c : std::initializer_list<HiddenMediaCase>{
             {77751, 7775, 2, {"TP0003L6"}},  // HTML
             {77752, 7775, 2, {"TP0003L6"}},  // text
             {77753, 7775, 2, {"TP0003L6"}},  // XML
         })
        expectMediaHiddenFromUser(s_inst->home(), c);
}
