// The history reports run as restricted users of the demo: mlee (user 3)
// may see four clients (fileserver01, sqlprod01, laptop_01, laptopx01), the
// media agent ma02, no storage policy and no library; jsmith (user 2) may
// see two clients, the media agent ma02, policy 1 and library 2.  What the
// user may not see stays out of every report file (the jobs and subclients
// of the other clients, the names of the policies, copies, libraries and
// media agents the user may not see); what the user may see stays in.
#include <gtest/gtest.h>

#include "DemoHostFixture.h"
#include "DemoInstallation.h"
#include "SqliteExec.h"
#include "UserRuns.h"

namespace {

struct HistoryRightsTag {
    static constexpr const char* kName = "rpt-history-rights";
};
class HistoryRights : public DemoHostFixture<HistoryRightsTag> {
protected:
    void runAll(std::initializer_list<UserRunCase> cases) {
        for (const UserRunCase& c : cases) expectOnlyWhatUserSees(s_inst->home(), c);
    }
};

}  // namespace

TEST_F(HistoryRights, BackupJobSummaries) {
    runAll({
        // Snapshot volume creation (HTML): jobs, policies, snapshot
        // destinations (the snapshots are sqlprod01's).
        {77161, 7716, 3, {"SQL Production 01"}},
        // Backup job summary with the attempts of each job: the media agent
        // and library of an attempt only when she may see them.
        {77150, 7715, 3, {"File Server 01", "SQL Production 01"}},
        // Backup job summary in text, one file per section.
        {77152, 7715, 3, {"File Server 01", "SQL Production 01"}},
        // Replication statistics only: fileserver01's and sqlprod01's pairs
        // to ma02, all of whose ends she may see; mail01's to ma01 names
        // neither end she may see and stays out.
        {77924, 7792, 3, {}},
    });
}

TEST_F(HistoryRights, RestoreJobSummaries) {
    // A restore is the row of both its clients: one of her file server onto
    // mail01 (3100002) stays, mail01 hidden in it; one of neither stays out.
    runAll({
        {77181, 7718, 3, {"fileserver01", "sqlprod01", "laptop_01"}},
        {77202, 7720, 3, {"fileserver01", "sqlprod01", "3100002"}},  // text, one file per section
        {77891, 7789, 3, {"fileserver01", "sqlprod01"}},
    });
}

TEST_F(HistoryRights, MediaOfRestoresByTheMediaRule) {
    // A restore's media list names each medium by the media rule: mlee may
    // see no library, jsmith neither File Archive, the policy of DISK_V03's
    // copy, nor Database Plan, DISK_V04's (3100105, whose row she sees,
    // read DISK_V03 beside DISK_V01 and DISK_V02); every format of the
    // restore job summary and of the job history's restore section.
    for (const HiddenMediaCase& c : std::initializer_list<HiddenMediaCase>{
             {77181, 7718, 3, {"DISK_V01", "DISK_V03", "DISK_V04", "RM0105L7"}},
             {77181, 7718, 2, {"DISK_V03", "DISK_V04"}},
             {77202, 7720, 2, {"DISK_V03", "DISK_V04"}},  // text, one file per section
             {77203, 7720, 2, {"DISK_V03", "DISK_V04"}},  // condensed
             {77205, 7720, 2, {"DISK_V03", "DISK_V04"}},  // XML
             {77951, 7795, 2, {"DISK_V03", "DISK_V04"}},
             {77952, 7795, 3, {"DISK_V01", "DISK_V03", "DISK_V04", "RM0105L7"}},  // text
             {77958, 7795, 2, {"DISK_V03", "DISK_V04"}},  // XML
         })
        expectMediaHiddenFromUser(s_inst->home(), c);
}

TEST_F(HistoryRights, StatusTracking) {
    runAll({
        {77141, 7714, 3, {"fileserver01", "sqlprod01", "laptopx01"}},
        {77212, 7721, 3, {"fileserver01", "sqlprod01"}},  // tab-separated
    });
}

TEST_F(HistoryRights, StubRecallHistory) {
    runAll({
        {77321, 7732, 3, {"fileserver01"}},
        {77323, 7732, 3, {"fileserver01"}},  // XML
    });
}

TEST_F(HistoryRights, JobHistory) {
    // Every section: administrative, backup, replication, restore and stub
    // recall jobs.
    runAll({
        {77957, 7795, 3, {"fileserver01", "sqlprod01", "laptop_01"}},
        {77952, 7795, 3, {"fileserver01", "sqlprod01"}},  // text, one file per section
        {77958, 7795, 3, {"fileserver01", "sqlprod01"}},  // XML
    });
}

TEST_F(HistoryRights, AdministrativeJobs) {
    // An administrative job belongs to no client: the user sees it when he
    // may see the storage policy, library and media agent it names, and a
    // job that names none of them only with the right on the whole domain,
    // or when it runs a client's task (the bare-metal recovery 3200104 of
    // fileserver01) or updated or monitored a client (the software updates
    // 3200004 and 33077241 of fileserver01, web01 and ma01, the log
    // monitoring 33080151 of fileserver01, web01, ma01 and mail01) that he may
    // see, with the clients he may see alone.  Of the jobs of task 77841 jsmith
    // sees the catalog job of library 2 alone, mlee (in 77843) the recovery
    // and the update of her file server alone; of the two reconstructions
    // of task 77941 on his policy's copy jsmith sees the one without a
    // store, not the one of a store on ma01; of 77241 mlee sees the update
    // of fileserver01, not the one that updated no client.
    runAll({
        {77841, 7784, 2, {"3200005"}},
        {77843, 7784, 3, {"3200104", "Bare-Metal Recovery", "3200004"}},  // condensed
        {77848, 7784, 2, {"3200005"}},  // XML
        {77941, 7794, 2, {"33077942"}},
        {77241, 7724, 3, {"33077241", "fileserver01"}},
        {80151, 8015, 3, {"33080151", "fileserver01"}},
        {80152, 8015, 3, {"33080151", "fileserver01"}},  // text
        {77958, 7795, 3, {"3200004"}},  // the job history in XML, with the job's update status
    });
}

TEST_F(HistoryRights, UpdatedClientsOfAJobTheUserMaySee) {
    // The software update 33077241 of task 77241 updated fileserver01, web01
    // and ma01.  Named on the media agent ma02 (9), which mlee may see, the job
    // is hers to see, with fileserver01 alone of its clients.
    execSqlite(s_inst->path(kManagementDb), "UPDATE RptAhAdminJob SET mediaAgentId = 9 WHERE jobId = 33077241;");
    runAll({{77241, 7724, 3, {"33077241", "fileserver01"}}});
}
