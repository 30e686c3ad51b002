// The media reports (media information, media for recovery, media movement)
// run as restricted users of the demo: mlee (user 3) may see four clients
// and no library or storage policy; jsmith (user 2) the client sqlprod01,
// the storage policy "Server Plan", the library DiskLib01 and the media
// agent ma02.  No report names a client, storage policy or library the user
// may not see, and what the user may see is still there.
#include <gtest/gtest.h>

#include "DemoHostFixture.h"
#include "SqliteExec.h"
#include "UserRuns.h"

namespace {

struct MediaRightsTag {
    static constexpr const char* kName = "rpt-media-rights";
};
class MediaRights : public DemoHostFixture<MediaRightsTag> {};

struct MediumInDriveTag {
    static constexpr const char* kName = "rpt-media-in-drive-rights";
};
class MediumInDriveRights : public DemoHostFixture<MediumInDriveTag> {};

}  // namespace

TEST_F(MediaRights, RestrictedUsersSeeOnlyTheirMedia) {
    const UserRunCase cases[] = {
        // Media information: the media of Disk Library 01 on Server Plan, with the
        // reconciliation tables of that library (HTML, text, XML).
        {77661, 7766, 2, {"DISK_V01", "DISK_V02", "Disk Library 01", "Server Plan", "/mnt/disklib01/mp1/v_42"}},
        {77663, 7766, 2, {"DISK_V02"}},
        {77666, 7766, 2, {"DISK_V01"}},
        // mlee may see no library: no medium at all, and the page says that
        // rows were left out for her rights.
        {77662, 7766, 3, {"Rows of entities you may not see are left out of this report."}},
        // Media for recovery: her clients' subclients and their media, the
        // names of the libraries and policies she may not see left out.
        {77611, 7761, 3, {"File Server 01", "Laptop X01", "SQL Production 01", "Hidden from this user"}},
        {77612, 7761, 2, {"SQL Production 01", "DISK_V01", "DiskLib01"}},
        // Media of storage policy copies: the copies of Server Plan only.
        {77613, 7761, 2, {"Server Plan", "Offsite Tape", "DISK_V01"}},
        {77616, 7761, 3, {}},
        // Media movement: every tracked medium is in a library neither may see.
        {77671, 7767, 3, {}},
        {77672, 7767, 2, {}},
    };
    for (const UserRunCase& c : cases) expectOnlyWhatUserSees(s_inst->home(), c);
}

TEST_F(MediaRights, MediaByTheMediaRule) {
    // A medium of a library the user may not see reads hidden, though she
    // may see the client or the policy of its row: mlee sees no library,
    // jsmith not library 1 of the tapes.
    for (const HiddenMediaCase& c : std::initializer_list<HiddenMediaCase>{
             {77611, 7761, 3, {"DISK_V01", "TP0001L6"}},
             {77612, 7761, 2, {"TP0001L6"}},  // text
             {77613, 7761, 2, {"TP0001L6", "TP0101L6"}},  // the media of copies
             // The NAS archive files of her clients, on media of the libraries
             // their copies write to.
             {77701, 7770, 3, {"DISK_V01", "CLOUD_C01", "TP0001L6"}},
             {77702, 7770, 3, {"DISK_V01", "CLOUD_C01", "TP0001L6"}},  // text
         })
        expectMediaHiddenFromUser(s_inst->home(), c);
}

TEST_F(MediumInDriveRights, TheDriveOfAHiddenLibraryIsNotNamed) {
    // TP0001L6 of Offsite Tape is loaded in Tape1 of TapeLib01, which jsmith
    // may not see: where the medium is names that library's drive, so her
    // media of copies and media for recovery leave it out with the library,
    // while the administrator's show it.
    execSqlite(s_inst->home() + "/" + kManagementDb,
               "UPDATE RptLbDriveState SET mediaId = 1 WHERE driveId = 2;"
               "UPDATE RptMdMedium SET locKind = 2, slotId = 0, slotName = '', location = 'Tape1' WHERE mediaId = 1;");
    for (const long long task : {77612LL, 77613LL}) {
        SCOPED_TRACE(task);
        EXPECT_NE(reportTextAsUser(s_inst->home(), task, 7761, 1).find("Tape1"), std::string::npos);
        const std::string text = reportTextAsUser(s_inst->home(), task, 7761, 2);
        EXPECT_EQ(text.find("Tape1"), std::string::npos) << text;
        EXPECT_NE(text.find("DISK_V01"), std::string::npos);
    }
}
