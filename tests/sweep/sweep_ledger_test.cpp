// The sweep's ledger (tests/support/SweepLedger.h): small pages in the
// shapes the demo's report kinds write, each pair stating one fact of one
// job, medium, copy or drive differently, and pages whose facts differ by
// design (a job's size on each copy, the virtual machines of one job, a
// size rounded where it is shown).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "DemoInstallation.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "SmallPdf.h"
#include "SqliteExec.h"
#include "SweepLedger.h"
#include "TempInstallation.h"
#include "TestFiles.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using Grid = std::vector<std::vector<std::string>>;

struct Page {
    long long task;
    std::string file;
    Grid table;
};

sweep::LedgerDomain demoDomain() {
    sweep::LedgerDomain d;
    d.copies = {{"Server Plan", {"Primary", "Offsite Tape"}}, {"Database Plan", {"Primary"}}};
    d.primary = {{"Server Plan", "Primary"}, {"Database Plan", "Primary"}};
    d.libraries = {{"DiskLib01", "DiskLib01"}, {"Disk Library 01", "DiskLib01"},
                   {"TapeLib01", "TapeLib01"}, {"Tape Library 01", "TapeLib01"}};
    d.clients = {{"fileserver01", "fileserver01"}, {"File Server 01", "fileserver01"},
                 {"ma01", "ma01"},                 {"Media Agent 01", "ma01"}};
    d.pools = {"Default Scratch", "Remote Scratch", "Cleaning & <Spare>"};
    d.subclients = {"fileserver01 / default", "fileserver01 / Projects", "fileserver01 / Logs <b>&</b> traces"};
    d.now = 1797163200;  // 12/13/2026 12:00:00 UTC
    return d;
}

// Every problem the ledger finds in the pages, one a line.
std::string problemsOf(const std::vector<Page>& pages) {
    const sweep::LedgerDomain domain = demoDomain();
    sweep::Ledger ledger;
    for (const auto& p : pages) sweep::addPage(ledger, domain, p.task, p.task / 10, p.file, {p.table});
    std::string out;
    for (const auto& p : sweep::ledgerProblems(ledger, domain))
        out += "task " + std::to_string(p.task) + ": " + p.what + "\n";
    return out;
}

}  // namespace

// A size agrees with another where either rounds to the other as its page
// shows it (unit, figures after the point, up or down by one in the last);
// the caption's unit stands for a bare figure.
TEST(SweepLedger, SizesAgreeWithinTheRoundingOfTheirPage) {
    const struct {
        const char* caption;
        const char* value;
        bool agrees;
    } cases[] = {
        {"Size on media Space Saving Percentage", "1.96 GB (31.64%)", true},
        {"Size on media", "2,105,549,600", true},
        {"Size on media (MB) (Space Saving)", "2008.01(31.64%)", true},
        {"Size on media (MB) (Space Saving)", "2008.00", true},  // 2008.0086 shown rounded down
        {"Size on media (MB) (Space Saving)", "2008.02", false},
        {"Size on media (Bytes)", "2105549600", true},
        {"Size on media", "N/A", true},
        {"Size on media", "2105549601", false},
        {"Size on media Space Saving Percentage", "1.98 GB (31.64%)", false},
        {"Size on media (MB) (Space Saving)", "1761.31(40.04%)", false},
        {"Size on media (GB)", "2.10", false},
    };
    for (const auto& c : cases) {
        const std::string found =
            problemsOf({{77959, "JobHistory.csv", {{"Job ID", "Size on media"}, {"3000301", "2105549600"}}},
                        {77150, "BackupJobSummary.html", {{"Job ID (Job Status)", c.caption}, {"3000301 (C)", c.value}}}});
        EXPECT_EQ(found.empty(), c.agrees) << c.caption << " " << c.value << "\n" << found;
    }
}

// Job 3000301 held 2,105,549,600 bytes on media in the job history, 1.96 GB
// in the backup job summary and 1,761.31 MB in jobs in copies; jobs in
// copies put it on DISK_V02, data aging on V1002.  Its size on the offsite
// copy (nothing yet) is a fact of that copy, not of the job.
TEST(SweepLedger, OneJobsSizeAndMediaInThreeKinds) {
    const std::vector<Page> pages = {
        {77959, "JobHistory_77959.csv", {{"Job ID", "Status", "Application size", "Size on media"},
                                         {"3000301", "Completed", "3080118272", "2105549600"}}},
        {77150, "BackupJobSummary_77150.html", {{"Job ID (Job Status)", "Application size", "Size on media Space Saving Percentage"},
                                                {"3000301 (C)", "2.87 GB (40.04%)", "1.96 GB (31.64%)"}}},
        {77961, "JobsinStoragePolicyCopies_77961.html",
         {{"Storage Policy", "Job ID", "Application size (MB)", "Size on media (MB) (Space Saving)"},
          {"Server Plan", "3000301", "2937.43 (40.04%)", "1761.31(40.04%)"}}},
        {77962, "JobsinStoragePolicyCopies_77962_JobsInCopies.csv",
         {{"Storage Policy", "Storage Policy Copy", "Job ID", "Size on media (Bytes)", "Media"},
          {"Server Plan", "Primary", "3000301", "1846867792", "DISK_V02"},
          {"Server Plan", "Offsite Tape", "3000301", "0", "N/A"}}},
        {77391, "DataAgingTroubleshooting_77391.html",
         {{"Storage Policy", "Copy", "Media (media aging date)", "Job ID (Status)"},
          {"Server Plan", "Primary", "V1002 DiskLib01 Never", "3000301 Completed"}}},
    };
    const std::string found = problemsOf(pages);
    EXPECT_THAT(found, HasSubstr("task 77150: job 3000301: size on media: 2105549600 in 77150, 77959 "
                                 "(JobHistory_77959.csv); 1761.31(40.04%) (MB) in 77961 "
                                 "(JobsinStoragePolicyCopies_77961.html)"));
    EXPECT_THAT(found, HasSubstr("job 3000301: media on Server Plan / Primary: V1002 in 77391"));
    EXPECT_THAT(found, HasSubstr("DISK_V02 in 77962"));
    EXPECT_THAT(found, Not(HasSubstr("application size")));
    EXPECT_THAT(found, Not(HasSubstr("Offsite Tape")));
}

// The storage policy report waited 461.58 GB (on two media) for Server Plan
// / Offsite Tape, jobs in copies 73,342.94 MB; rows of one table add up.
TEST(SweepLedger, DataWaitingForACopyAddsUpOverItsMedia) {
    auto waiting = [](const char* second) {
        return Page{77501, "StoragePolicies_77501.html",
                    {{"Storage Policy", "Copy", "Jobs Not Yet Copied", "Media", "Library", "Data Not Yet Copied"},
                     {"Server Plan", "Offsite Tape", "26", "DISK_V01", "DiskLib01", "230.00 GB"},
                     {"Server Plan", "Offsite Tape", "27", "DISK_V02", "DiskLib01", second}}};
    };
    const Page copies = {77961, "JobsinStoragePolicyCopies_77961.html",
                         {{"Storage Policy", "Copy", "Copy Type", "Jobs on Copy", "Jobs to Copy", "Data to Copy (MB)"},
                          {"Server Plan", "Offsite Tape", "Selective", "304", "12", "73342.94"}}};
    EXPECT_THAT(problemsOf({waiting("231.58 GB"), copies}),
                HasSubstr("copy Server Plan / Offsite Tape: data to copy: 73342.94 (MB) in 77961 "
                          "(JobsinStoragePolicyCopies_77961.html); 230.00 GB + 231.58 GB in 77501"));
    Page all = copies;
    all.table[1][5] = "472657.92";  // 461.58 GB
    EXPECT_EQ(problemsOf({waiting("231.58 GB"), all}), "");
    EXPECT_EQ(problemsOf({waiting("N/A"), {77961, "x.html", {{"Storage Policy", "Copy", "Data to Copy"},
                                                             {"Server Plan", "Offsite Tape", "230.00 GB"}}}}),
              "");
}

// Jobs in copies gave Offsite Tape's last auxiliary copy job as 3100001,
// "Active" (under captions in two rows), where the restore summary and the
// job history show 3100001 as a completed restore.
TEST(SweepLedger, AJobIsOneKindWithOneStatus) {
    const std::vector<Page> pages = {
        {77961, "JobsinStoragePolicyCopies_77961.html",
         {{"Storage Policy", "Copy", "Jobs on Copy", "Last Auxiliary Copy Job", "Last Auxiliary Copy Job", "Last Auxiliary Copy Job"},
          {"Storage Policy", "Copy", "Jobs on Copy", "Job ID", "Start Time", "Status"},
          {"Server Plan", "Offsite Tape", "304", "3100001", "12/13/2026 03:03:20", "Active"}}},
        {77201, "RestoreJobSummary_77201.html",
         {{"Job ID (Job Status)", "Client (Destination)", "Start Time"},
          {"3100001 (C)", "fileserver01/ fileserver01", "12/12/2026 02:00:00"}}},
        {77951, "JobHistory_77951.html",
         {{"Job ID (Status)", "Source Client", "Destination Client", "Start Time"},
          {"3100001 Completed", "fileserver01", "fileserver01", "12/12/2026 02:00:00"}}},
    };
    const std::string found = problemsOf(pages);
    EXPECT_THAT(found, HasSubstr("job 3100001: status: Active in 77961 (JobsinStoragePolicyCopies_77961.html); "
                                 "Completed in 77201, 77951 (RestoreJobSummary_77201.html)"));
    EXPECT_THAT(found, HasSubstr("job 3100001: kind of job: Auxiliary Copy in 77961 "
                                 "(JobsinStoragePolicyCopies_77961.html); Restore in 77201, 77951"));
    EXPECT_THAT(found, HasSubstr("job 3100001: start time: 12/13/2026 03:03:20 in 77961"));
    // The copy's own figures are the copy's, not the job's.
    EXPECT_THAT(found, Not(HasSubstr("jobs on the copy")));
}

// Jobs in copies listed a job as "Not Copied Yet" under Server Plan /
// Primary while its Offsite Tape row gave a "Copied On" date, and "Retained
// Until: Infinite" for a job data aging ages.
TEST(SweepLedger, AJobsCopiesAndAgingInJobsInCopiesAndDataAging) {
    auto jobsInCopies = [](const char* destination, const char* copiedOn, const char* retained) {
        return Page{77962, "JobsinStoragePolicyCopies_77962_JobsInCopies.csv",
                    {{"Storage Policy", "Storage Policy Copy", "Job ID", "Copied On", "Retained Until", "Destination Copies"},
                     {"Server Plan", "Primary", "3000104", "N/A", retained, destination},
                     {"Server Plan", "Offsite Tape", "3000104", copiedOn, "03/09/2027 01:33:00", "N/A"}}};
    };
    const Page aging = {77391, "DataAgingTroubleshooting_77391.html",
                        {{"Storage Policy", "Copy", "Job ID (Status)", "Estimated aging date"},
                         {"Server Plan", "Primary", "3000104 Completed", "01/08/2027 01:33:00 (UTC) Coordinated Universal Time"}}};
    const std::string found = problemsOf({jobsInCopies("Not Copied Yet", "12/10/2026 01:33:00", "Infinite"), aging});
    EXPECT_THAT(found, HasSubstr("job 3000104: on a secondary copy: Not Copied Yet in 77962"));
    EXPECT_THAT(found, HasSubstr("copied on 12/10/2026 01:33:00 to Server Plan / Offsite Tape in 77962"));
    EXPECT_THAT(found, HasSubstr("job 3000104: ages on Server Plan / Primary: Infinite in 77962 "
                                 "(JobsinStoragePolicyCopies_77962_JobsInCopies.csv); 01/08/2027 01:33:00 (UTC) "
                                 "Coordinated Universal Time in 77391"));
    // Copied to Offsite Tape and kept until a date: nothing to say; a copy
    // the job is not on yet says nothing of it.
    EXPECT_EQ(problemsOf({jobsInCopies("Offsite Tape", "12/10/2026 01:33:00", "01/08/2027 01:33:00"), aging}), "");
    EXPECT_EQ(problemsOf({jobsInCopies("Not Copied Yet", "N/A", "01/08/2027 01:33:00"), aging}), "");
}

// The media report gave TP0001L6 a last write of 12/05/2025 while jobs in
// copies put 2026 jobs on it; the scratch pools put 000304L8 in drive Tape0
// where the libraries and drives report had 000201L8 (the drive's own
// "Media" column stands after the library's count of media).
TEST(SweepLedger, AMediumAndADriveInTheMediaAndLibraryKinds) {
    const std::vector<Page> pages = {
        {77663, "MediaInformation_77663.csv",
         {{"Barcode", "Library", "Storage policy [copy]", "Last write"},
          {"TP0001L6(EX)(W)", "Tape Library 01", "Server Plan [Offsite Tape]", "12/05/2025 02:00:00"}}},
        {77962, "JobsinStoragePolicyCopies_77962_JobsInCopies.csv",
         {{"Storage Policy", "Storage Policy Copy", "Job ID", "Start Time", "Media"},
          {"Server Plan", "Offsite Tape", "3000301", "12/12/2026 01:06:00", "TP0001L6"},
          {"Server Plan", "Offsite Tape", "3000302", "12/04/2025 01:06:00", "TP0001L6"}}},
        {77563, "ScratchPools_77563.csv",
         {{"Scratch Pool", "Library", "Barcode", "Location"}, {"Default Scratch", "TapeLib01", "000304L8", "Drive Tape0"}}},
        {77402, "LibrariesandDrives_77402.csv",
         {{"Library", "Drives", "Media", "Drive", "Job ID", "Media"}, {"TapeLib01", "3", "40", "Tape0", "N/A", "000201L8"}}},
    };
    const std::string found = problemsOf(pages);
    EXPECT_THAT(found, HasSubstr("medium TP0001L6: last write 12/05/2025 02:00:00 in 77663 (MediaInformation_77663.csv), "
                                 "while it holds job 3000301 (started 12/12/2026 01:06:00) in 77962"));
    EXPECT_THAT(found, Not(HasSubstr("3000302")));
    EXPECT_THAT(found, HasSubstr("drive TapeLib01 / Tape0: medium in the drive: 000201L8 in 77402 "
                                 "(LibrariesandDrives_77402.csv); 000304L8 in 77563"));
}

// Administrative job summaries named "SP-Dedup/Primary" and "SP-Tape /
// Secondary", copies no other kind knows and the domain does not have; a
// copy named with a mark of the page's own ("Primary(G)") is the domain's.
TEST(SweepLedger, CopiesAndLibrariesTheDomainDoesNotHave) {
    const std::vector<Page> pages = {
        {77621, "AdministrativeJobSummary_77621.html",
         {{"Job ID", "Status", "Storage Policy", "Storage Policy Copy"},
          {"33077622", "Completed", "SP-Dedup", "Primary"},
          {"33077623", "Completed", "Server Plan", "Secondary"},
          {"33077624", "Completed", "Server Plan", "All Copies"}}},
        {77241, "AdministrativeJobSummary_77241.html",
         {{"Job ID", "Storage Policy/ Storage Policy Copy", "Library"},
          {"33077625", "Server Plan/Primary(G)", "TapeLib02"},
          {"33077626", "Server Plan/Offsite Tape", "Tape Library 01"}}},
    };
    const std::string found = problemsOf(pages);
    EXPECT_THAT(found, HasSubstr("copy SP-Dedup / Primary is named in 77621 (AdministrativeJobSummary_77621.html); the "
                                 "domain has no storage policy SP-Dedup"));
    EXPECT_THAT(found, HasSubstr("copy Server Plan / Secondary is named in 77621"));
    EXPECT_THAT(found, HasSubstr("library TapeLib02 is named in 77241"));
    EXPECT_THAT(found, Not(HasSubstr("Primary(G)")));
    EXPECT_THAT(found, Not(HasSubstr("All Copies")));
    EXPECT_THAT(found, Not(HasSubstr("Tape Library 01")));
}

// A subclient a row names by its client is one the domain has: readiness
// named fileserver01's "Documents", a subclient no other kind knew.  Status
// tracking and data aging write the subclient after its backup set in one
// cell ("Daily Set/<BR>default", "N/A /<BR>snap-volumes"), and as a user who
// may not see the copies those rows state their subclients alone.
TEST(SweepLedger, ASubclientTheDomainDoesNotHave) {
    const std::vector<Page> pages = {
        {77912, "Readiness_77912_Network.csv",
         {{"Client", "Subclient", "Storage Policy", "Copy"},
          {"fileserver01", "Documents", "Server Plan", "Primary"},
          {"File Server 01", "Logs <b>&</b> traces", "Server Plan", "Primary"},
          {"SQL Production 01 Notes:", "snap-volumes", "N/A", "N/A"}}},
        {77141, "JobStatusTracking_77141.html",
         {{"Client", "Agent type / Instance", "Backup set / Subclient", "Storage Policy", "Copy"},
          {"fileserver01", "Win FS / N/A", "Daily Set/ Projects", "Hidden from this user",
           "Hidden from this user (primary copy)"},
          {"fileserver01", "Win FS / N/A", "Daily Set/ Scans", "Hidden from this user",
           "Hidden from this user (primary copy)"}}},
        {77381, "DataAgingTroubleshooting_77381.html",
         {{"Job ID(Status)", "Client", "Backup set/ Subclient", "Storage Policy"},
          {"3297001 Completed", "fileserver01", "N/A / default", "Server Plan"}}},
    };
    const std::string found = problemsOf(pages);
    EXPECT_THAT(found, HasSubstr("subclient fileserver01 / Documents is named in 77912 (Readiness_77912_Network.csv); "
                                 "the domain has no subclient fileserver01 / Documents"));
    EXPECT_THAT(found, HasSubstr("subclient fileserver01 / Scans is named in 77141 (JobStatusTracking_77141.html); "
                                 "the domain has no subclient fileserver01 / Scans"));
    // A subclient of its client, by any of the client's names; the words of
    // the notes under a PDF's table are no client.
    for (const char* known : {"/ Projects", "/ default", "traces", "snap-volumes", "Daily Set", "N/A /"})
        EXPECT_THAT(found, Not(HasSubstr(known))) << known;
}

// A task read whose pages state nothing the ledger compares is a problem of
// its own, unless the ledger's list of such pages says why (77922: header
// and notes only; the configuration summary's settings as a user).
TEST(SweepLedger, APageThatStatesNothingTheLedgerReads) {
    TempInstallation scratch("rpt-ledger-silent");
    const std::string db = scratch.path("management.db");
    testfiles::writeFile(db, testfiles::readFile(demoTemplateDatabase()));
    auto problems = [&](long long user, long long task, long long type, const std::string& csv) {
        const std::string path = scratch.path("Page_" + std::to_string(task) + ".csv");
        testfiles::writeFile(path, csv);
        sweep::Result result;
        result.user = user;
        sweep::TaskOutcome t;
        t.task = task, t.type = type, t.ran = true, t.status = 0, t.files = {path};
        result.tasks.push_back(t);
        sweep::checkLedger(db, result);
        std::string out;
        for (const auto& p : result.tasks.front().problems) out += p + "\n";
        return out;
    };
    const std::string settings = "Setting,Value\nRetain reports,30 days\n";
    EXPECT_EQ(problems(0, 77155, 7715, settings),
              "ledger: its pages state no fact the ledger reads (Page_77155.csv)\n");
    EXPECT_EQ(problems(0, 77155, 7715, "Job ID,Status\n3000100,Completed\n"), "");
    EXPECT_EQ(problems(0, 77922, 7792, settings), "");
    EXPECT_EQ(problems(3, 77310, 7731, settings), "");
    EXPECT_EQ(problems(0, 77310, 7731, settings),
              "ledger: its pages state no fact the ledger reads (Page_77310.csv)\n");
}

// Readiness put fileserver01/default on ma01 and Tape Library 01 while the
// storage policy report gave Server Plan's primary copy DiskLib01 on ma01
// (Media Agent 01); the subclient's policy comes from its jobs.
TEST(SweepLedger, ASubclientsDataPathIsItsPolicysCopys) {
    auto readiness = [](const char* library) {
        return Page{77912, "Readiness_77912_Network.csv",
                    {{"Client", "Subclient", "Storage Policy", "Media Agent", "Library"},
                     {"fileserver01(Servers)", "default", "N/A", "ma01", library}}};
    };
    const Page jobs = {77152, "BackupJobSummary_77152_Details.csv",
                       {{"Client", "Subclient", "Storage policy", "Job ID"}, {"File Server 01", "default", "Server Plan", "3000301"}}};
    const Page paths = {77502, "StoragePolicies_77502_CopyProperties.csv",
                        {{"Storage Policy", "Storage Policy Copy", "Media Agent", "Library"},
                         {"Server Plan", "Primary", "Media Agent 01", "DiskLib01"}}};
    EXPECT_THAT(problemsOf({readiness("Tape Library 01"), jobs, paths}),
                HasSubstr("copy Server Plan / Primary: library on media agent ma01: DiskLib01 in 77502 "
                          "(StoragePolicies_77502_CopyProperties.csv); TapeLib01 (for fileserver01 / default, of Server "
                          "Plan) in 77912 (Readiness_77912_Network.csv)"));
    EXPECT_EQ(problemsOf({readiness("Disk Library 01"), jobs, paths}), "");
}

// What differs by design: the virtual machines of one job, each with its
// own status and times, and times in two zones that are one instant.
TEST(SweepLedger, PartsOfAJobAndTimesInTheirZones) {
    const std::vector<Page> pages = {
        {77173, "MigrationJobSummary_77173_Details.csv",
         {{"Job ID", "VM Name", "Status", "Start Time"},
          {"3900001", "web01", "Completed", "12/15/2026 02:15:00"},
          {"3900001", "db01", "Failed", "12/15/2026 02:20:00"}}},
        {77171, "MigrationJobSummary_77171.html",
         {{"Job ID (Job Status)", "Start Time"}, {"3900001 (C)", "12/15/2026 02:10:00"}}},
        {77381, "DataAgingTroubleshooting_77381.html",
         {{"Storage Policy", "Copy", "Job ID (Status)", "Start Time"},
          {"Server Plan", "Primary", "3900001 Completed", "12/14/2026 21:10:00 (UTC-05:00) Eastern Time (US & Canada)"}}},
        {77382, "DataAgingTroubleshooting_77382.html",
         {{"Job ID (Status)", "Start Time"}, {"3900001 Completed", "12/15/2026 02:10:00 (UTC) Coordinated Universal Time"}}},
    };
    EXPECT_EQ(problemsOf(pages), "");
    std::vector<Page> later = pages;
    later[3].table[1][1] = "12/15/2026 03:10:00 (UTC) Coordinated Universal Time";
    EXPECT_THAT(problemsOf(later), HasSubstr("12/15/2026 03:10:00 (UTC) Coordinated Universal Time in 77382"));
}

// The libraries report put 714 jobs and 5,997.518 GB of application data on
// Disk Library 01 above mount paths of 9 TB application size: a library's
// application data is what its mount paths hold (each row of the library one
// mount path, the library's cells repeated over its rows).
TEST(SweepLedger, ALibrarysDataIsItsMountPaths) {
    const struct {
        const char* jobsAndData;
        const char* total;  // as the library's line reads
        const char* first;
        const char* second;
        bool agrees;
    } cases[] = {
        {"714 Jobs, 5997.518 GB of application data", "5997.518 GB", "6.000", "3.000", false},
        {"715 Jobs, 6094.346 GB of application data", "6094.346 GB", "3.023", "2.929", true},
        {"715 Jobs, 6094.346 GB of application data", "6094.346 GB", "3.023", "3.023", false},
        {"0 Jobs, 0.000 GB of application data", "0.000 GB", "0", "0", true},
    };
    for (const auto& c : cases) {
        const Grid library = {
            {"Library", "Media Agent", "Backup Jobs and Data", "Mount Paths", "Mount Paths"},
            {"Library", "Media Agent", "Backup Jobs and Data", "Mount Path", "Application Size (TB)"},
            {"DiskLib01S", "Media Agent 02", c.jobsAndData, "/mnt/disk01/vol1", c.first},
            {"DiskLib01S", "Media Agent 02", c.jobsAndData, "/mnt/disk02/vol1*", c.second},
            {"DiskLib01S", "Media Agent 01", c.jobsAndData, "/mnt/disk03/vol1", "0"},
        };
        const std::string found = problemsOf({{77401, "LibrariesandDrives_77401.html", library}});
        EXPECT_EQ(found.empty(), c.agrees) << c.jobsAndData << "\n" << found;
        if (!c.agrees) {
            EXPECT_THAT(found, HasSubstr(std::string("task 77401: library DiskLib01: application data: ") +
                                         c.total +
                                         " in 77401 (LibrariesandDrives_77401.html); " + c.first + " (TB) + " +
                                         c.second + " (TB) + 0 in 77401"))
                << found;
        }
    }
}

// Jobs in copies lists a silo copy's jobs with the store each went to, after
// the job's id: each row is the job's, and its size on media is the job's on
// that copy, not a share of the copy's total.  A deduplication store's row
// names the store first and its last job after: that row is the store's.
TEST(SweepLedger, ASiloCopysJobsAndADeduplicationStoresLastJob) {
    const Page silo = {77965, "JobsinStoragePolicyCopies_77965.html",
                       {{"Storage Policy", "Storage Policy Copy", "Copy Type", "Size on media"},
                        {"Server Plan", "Offsite Tape", "Selective", "5.22 GB(31.64%)"},
                        {"Storage Policy", "Storage Policy Copy", "Job ID (Status)", "Size on media", "Store Name"},
                        {"Server Plan", "Offsite Tape", "3000400 (ACP)", "2.61 GB", "Cloud Store <1>"},
                        {"Server Plan", "Offsite Tape", "3000401 (A)", "2.61 GB", "Cloud Store <1>"}}};
    EXPECT_EQ(problemsOf({silo}), "");
    const Page stores = {77503, "StoragePolicies_77503.html",
                         {{"Storage Policy", "Copy", "Store Name", "Job ID", "Size on media"},
                          {"Server Plan", "Primary", "SP1_Primary_Store", "3000400", "40.00 GB"}}};
    EXPECT_EQ(problemsOf({silo, stores}), "");
    Page other = silo;
    other.table[3][3] = "2.71 GB";
    other.file = "JobsinStoragePolicyCopies_77966.html";
    EXPECT_THAT(problemsOf({silo, other}), HasSubstr("job 3000400: size on media on Server Plan / Offsite Tape"));
}

// The figures of the whole domain, now: the management server's backup jobs
// and their data, the media and the data on them (the media summary's line
// of all libraries), and the growth report's figures at the end of a range
// that ends now.  The growth report counted 32 media and 6.67 TB on media
// where the media summary counted 14 and 8,924.87 GB, and the configuration
// summary counted 901 jobs against the 815 retained; a figure that covers
// something else says so and is a fact of its own.
TEST(SweepLedger, FiguresOfTheWholeDomain) {
    const Page general = {77314, "ConfigurationSummary_77314.html",
                          {{"Mail Server", "smtp.example.net", "Backup Jobs and Data",
                            "766 Jobs, 6202.836 GB of application data", "Audit Trail Retention (days)", "365"}}};
    const Page generalText = {77319, "ConfigurationSummary_77319.csv",
                              {{"Name", "Domain ID", "Backup Jobs and Data", "Audit Trail Retention (days)"},
                               {"mgmtsrv01", "400", "766 Jobs, 6202.836 GB of application data", "365"}}};
    const Page media = {77661, "MediaInformation_77661.html",
                        {{"Library", "Total", "Active/In use", "Data (GB)"},
                         {"All", "14", "5", "6178.40"},
                         {"N/A", "2", "0", "3.00"},
                         {"Tape Library 01", "7", "2", "1427.27"},
                         {"Disk Library 01", "2", "1", "4170.02"},
                         {"Barcode", "Media type", "Description", "Data (GB)"},
                         {"TP0002L6", "LTO-6", "", "352.08"}}};
    // A summary of some libraries only: its line of all is not the domain's.
    const Page selected = {77664, "MediaInformation_77664.html",
                           {{"Library", "Total", "Active/In use", "Data (GB)"},
                            {"All", "9", "2", "1430.27"},
                            {"Tape Library 01 (in the library)", "7", "2", "1427.27"}}};
    EXPECT_EQ(problemsOf({general, generalText, media, selected}), "");

    const struct {
        const char* caption;
        const char* value;
        const char* end;  // of the growth report's range
        const char* found;  // "" where the pages agree
    } cases[] = {
        {"Retained backup jobs", "766", "12/13/2026 12:00:00", ""},
        {"Retained backup jobs", "815", "12/13/2026 12:00:00", "domain: backup jobs: 766 in 77314"},
        {"Retained backup jobs of every domain", "815", "12/13/2026 12:00:00", ""},
        {"Retained backup jobs", "815", "11/13/2026 12:00:00", ""},  // a month ago
        {"Application size of the retained backups", "6.06 TB", "12/13/2026 12:00:00", ""},
        {"Application size of the retained backups", "6.68 TB", "12/13/2026 12:00:00",
         "domain: application data: 6202.836 GB in 77314"},
        {"Media", "14", "12/13/2026 12:00:00", ""},
        {"Media", "32", "12/13/2026 12:00:00", "domain: media: 14 in 77661 (MediaInformation_77661.html); 32 in 101"},
        {"Data on media", "6.03 TB", "12/13/2026 12:00:00", ""},
        {"Data on media", "5.88 TB", "12/13/2026 12:00:00", "domain: data on media: 6178.40 (GB) in 77661 (MediaInformation_77661.html); 5.88 TB in 101"},
        {"Data on media of the retained backups", "5.88 TB", "12/13/2026 12:00:00", ""},
    };
    for (const auto& c : cases) {
        // As the page's grid has it: "Entity" spans the two lines of the
        // range's captions, "Time Range" its two columns, a section's title
        // the whole line.
        const Page growth = {101, "GrowthReport_101.html",
                             {{"Entity", "Time Range", "Time Range"},
                              {"Entity", "09/14/2026 12:00:00", c.end},
                              {"Protected Data", "Protected Data", "Protected Data"},
                              {c.caption, "0", c.value}}};
        const std::string found = problemsOf({general, generalText, media, selected, growth});
        if (*c.found) EXPECT_THAT(found, HasSubstr(c.found)) << c.caption << " " << c.value;
        else EXPECT_EQ(found, "") << c.caption << " " << c.value;
    }
    // The growth report in delimited text: the range in the line of "Entity".
    const Page growthText = {102, "GrowthReport_102.csv",
                             {{"Entity", "09/14/2026 12:00:00", "12/13/2026 12:00:00", ""},
                              {"Retained backup jobs", "0", "901", ""}}};
    EXPECT_THAT(problemsOf({general, growthText}), HasSubstr("domain: backup jobs: 766 in 77314"));

    // A library's backup jobs, as each page counts them.
    Page otherGeneral = generalText;
    otherGeneral.table[1][2] = "901 Jobs, 6202.836 GB of application data";
    EXPECT_THAT(problemsOf({general, otherGeneral}), HasSubstr("domain: backup jobs: 766 in 77314"));
    const Grid library = {{"Library", "Media Agent", "Backup Jobs and Data"},
                          {"DiskLib01S", "Media Agent 02", "715 Jobs, 6094.346 GB of application data"}};
    Grid otherLibrary = library;
    otherLibrary[1][2] = "714 Jobs, 6094.346 GB of application data";
    EXPECT_EQ(problemsOf({{77401, "LibrariesandDrives_77401.html", library},
                          {77310, "ConfigurationSummary_77310.html", library}}),
              "");
    EXPECT_THAT(problemsOf({{77401, "LibrariesandDrives_77401.html", library},
                            {77310, "ConfigurationSummary_77310.html", otherLibrary}}),
                HasSubstr("library DiskLib01: backup jobs: 715 in 77401 (LibrariesandDrives_77401.html); 714 in 77310"));
}

// Pages of every shape state their jobs: a job's row that names the drive it
// wrote with after the job (the backup job summary with its drive column), a
// job twice in one table with two values (not parts of it), a condensed
// page (one job a table, a caption and its value a line, its status a
// letter).  Each held against the job history's line of job 3000301.
TEST(SweepLedger, PagesOfEveryShapeStateTheirJobs) {
    const Page history = {77959, "JobHistory_77959.csv",
                          {{"Job ID", "Status", "Start Time"}, {"3000301", "Completed", "12/12/2026 01:06:00"}}};
    const struct {
        Page page;
        const char* found;
    } cases[] = {
        {{77151, "BackupJobSummary_77151.html",
          {{"Client", "Job ID (Job Status)", "Start Time", "Drive", "Media agent"},
           {"fileserver01", "3000301 (C)", "12/12/2026 02:06:00", "Tape1", "ma02"}}},
         "job 3000301: start time: 12/12/2026 01:06:00 in 77959 (JobHistory_77959.csv); 12/12/2026 02:06:00 in 77151 "
         "(BackupJobSummary_77151.html)"},
        {{77952, "JobHistory_77952_Details.csv", {{"Job ID", "Status"}, {"3000301", "Completed"}, {"3000301", "Failed"}}},
         "job 3000301: status: Completed in 77952, 77959 (JobHistory_77959.csv); Failed in 77952 "
         "(JobHistory_77952_Details.csv)"},
        {{77203, "RestoreJobSummary_77203.html",
          {{"Job ID", "3000301"}, {"Status", "(K)"}, {"Start Time", "12/12/2026 01:06:00"}}},
         "job 3000301: status: Completed in 77959 (JobHistory_77959.csv); Killed in 77203 (RestoreJobSummary_77203.html)"},
    };
    for (const auto& c : cases) EXPECT_THAT(problemsOf({history, c.page}), HasSubstr(c.found)) << c.page.file;
}

// An XML document states its jobs in attributes ("statusText", a level of
// "N/A" on a job that is no backup), and delimited text goes on with a table
// after a remark line of the row above it ("(Media Refresh) ..."), not after
// a section's title.
TEST(SweepLedger, XmlDocumentsAndTextAfterARemarkLine) {
    const std::string dir = ::testing::TempDir() + "sweep_ledger_" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0700);
    testfiles::writeFile(dir + "/JobHistory_77958.xml",
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Rpt_AllJobReport>\n"
                         "<Rpt_AdminJobSummary backupLevel=\"N/A\" jobId=\"3000301\" jobType=\"Auxiliary Copy\" "
                         "startTime=\"12/12/2026 01:06:00 \" status=\"0\" statusText=\"Failed\"/>\n</Rpt_AllJobReport>\n");
    testfiles::writeFile(dir + "/StoragePolicies_77502_CopyProperties.csv",
                         "Storage Policy,Storage Policy Copy,Media Agent,Library,\n"
                         "Server Plan,Offsite Tape,Media Agent 01,TapeLib01,\n"
                         "(Media Refresh) Refresh media after 30 days when less than 80% of the data is valid,\n"
                         "Database Plan,Primary,Media Agent 01,TapeLib01,\n"
                         "Copies of other domains,\n"
                         "Disabled Group,No,View,Restore,\n");
    const sweep::LedgerDomain domain = demoDomain();
    sweep::Ledger ledger;
    sweep::addPage(ledger, domain, 77959, 7795, "JobHistory_77959.csv",
                   {{{"Job ID", "Status", "Start Time"}, {"3000301", "Completed", "12/12/2026 01:06:00"}}});
    sweep::addPage(ledger, domain, 77312, 7731, "ConfigurationSummary_77312.html",
                   {{{"Storage Policy", "Storage Policy Copy", "Media Agent", "Library"},
                     {"Database Plan", "Primary", "ma01", "DiskLib01"}}});
    sweep::TaskOutcome xml, text;
    xml.task = 77958, xml.type = 7795, xml.files = {dir + "/JobHistory_77958.xml"};
    text.task = 77502, text.type = 7750, text.files = {dir + "/StoragePolicies_77502_CopyProperties.csv"};
    sweep::addTaskPages(ledger, domain, xml);
    sweep::addTaskPages(ledger, domain, text);
    std::string found;
    for (const auto& p : sweep::ledgerProblems(ledger, domain)) found += p.what + "\n";
    EXPECT_THAT(found, HasSubstr("job 3000301: status: Completed in 77959 (JobHistory_77959.csv); Failed in 77958 "
                                 "(JobHistory_77958.xml)"));
    EXPECT_THAT(found, Not(HasSubstr("kind of job")));
    EXPECT_THAT(found, HasSubstr("copy Database Plan / Primary: library on media agent ma01: DiskLib01 in 77312 "
                                 "(ConfigurationSummary_77312.html); TapeLib01 in 77502 "
                                 "(StoragePolicies_77502_CopyProperties.csv)"));
    EXPECT_THAT(found, Not(HasSubstr("Disabled Group")));
    std::remove((dir + "/JobHistory_77958.xml").c_str());
    std::remove((dir + "/StoragePolicies_77502_CopyProperties.csv").c_str());
    ::rmdir(dir.c_str());
}

// A job's client (by any of its names), subclient, level (by its letter or
// its words, with what the job made of it after: "I Synthetic Full"), media
// agent, drive and failure reason, as two kinds state them.
TEST(SweepLedger, AJobsClientLevelDriveAndFailureReason) {
    const struct {
        const char* caption;
        const char* history;
        const char* summary;
        const char* found;  // "" where the two agree
    } cases[] = {
        {"Client", "fileserver01", "File Server 01", ""},
        {"Client", "fileserver01", "ma01",
         "job 3000301: client: fileserver01 in 77959 (JobHistory_77959.csv); ma01 in 77151 (BackupJobSummary_77151.html)"},
        {"Subclient", "default", "logs", "job 3000301: subclient: default in 77959 (JobHistory_77959.csv); logs in 77151"},
        {"Backup Level", "F", "Full", ""},
        {"Backup Level", "F", "I Synthetic Full",
         "job 3000301: level: F in 77959 (JobHistory_77959.csv); I Synthetic Full in 77151"},
        {"Media Agent", "ma01", "Media Agent 01", ""},
        {"Media Agent", "ma02", "Media Agent 01",
         "job 3000301: media agent: ma02 in 77959 (JobHistory_77959.csv); ma01 in 77151"},
        {"Drive", "Tape0", "Tape1", "job 3000301: drive: Tape0 in 77959 (JobHistory_77959.csv); Tape1 in 77151"},
        {"Failure reason", "Job was killed by admin.", "Media agent went offline during the backup.",
         "job 3000301: failure reason: Job was killed by admin. in 77959 (JobHistory_77959.csv); Media agent went "
         "offline during the backup. in 77151"},
    };
    for (const auto& c : cases) {
        const std::string found =
            problemsOf({{77959, "JobHistory_77959.csv", {{"Job ID", c.caption}, {"3000301", c.history}}},
                        {77151, "BackupJobSummary_77151.html", {{"Job ID (Job Status)", c.caption}, {"3000301 (C)", c.summary}}}});
        if (*c.found) EXPECT_THAT(found, HasSubstr(c.found)) << c.caption;
        else EXPECT_EQ(found, "") << c.caption;
    }
}

// The reconciliation job a medium's orphan jobs name is a job of that kind
// (job 3100001 is a restore elsewhere), and a library's count of media on the
// line of its drives is the media summary's (40 where it counts 7).
TEST(SweepLedger, ReconciliationJobAndALibrarysMedia) {
    const std::vector<Page> pages = {
        {77663, "MediaInformation_77663.csv",
         {{"Job ID", "Client", "Reconciliation job ID", "Reconciled on"},
          {"3000014", "fileserver01", "3100001", "12/06/2025 05:46:40"}}},
        {77201, "RestoreJobSummary_77201.html", {{"Job ID (Job Status)", "Client (Destination)"}, {"3100001 (C)", "fileserver01"}}},
        {77402, "LibrariesandDrives_77402.csv",
         {{"Library", "Drives", "Media", "Drive", "Job ID", "Media"}, {"TapeLib01", "3", "40", "Tape0", "N/A", "000201L8"}}},
        {77661, "MediaInformation_77661.html",
         {{"Library", "Total", "Active/In use", "Data (GB)"}, {"Tape Library 01", "7", "2", "1427.27"}}},
    };
    const std::string found = problemsOf(pages);
    EXPECT_THAT(found, HasSubstr("library TapeLib01: media: 40 in 77402 (LibrariesandDrives_77402.csv); 7 in 77661 "
                                 "(MediaInformation_77661.html)"));
    EXPECT_THAT(found, HasSubstr("job 3100001: kind of job: Reconciliation in 77663 (MediaInformation_77663.csv); Restore "
                                 "in 77201 (RestoreJobSummary_77201.html)"));
}

// Rules across a job's facts: a failed or killed job that a copy's media
// hold; a job aged on a copy before its retain time there or after now (job
// 3000104 aged on 12/20/2026, a week after the domain's clock, kept until
// 01/08/2027), where a job aged after its retain time and before now is
// right.
TEST(SweepLedger, AJobAgedInItsTimeAndAFailedJobOnNoCopy) {
    auto pages = [](const char* retained, const char* aged) {
        return std::vector<Page>{
            {77962, "JobsinStoragePolicyCopies_77962_JobsInCopies.csv",
             {{"Storage Policy", "Storage Policy Copy", "Job ID", "Retained Until", "Aged On", "Media"},
              {"Server Plan", "Primary", "3000104", retained, aged, "DISK_V01"},
              {"Server Plan", "Primary", "3000105", "01/08/2027 01:33:00", "N/A", "DISK_V02"}}},
            {77959, "JobHistory_77959.csv", {{"Job ID", "Status"}, {"3000104", "Completed"}, {"3000105", "Killed"}}},
        };
    };
    EXPECT_THAT(problemsOf(pages("12/11/2026 00:00:00", "12/12/2026 03:20:00")), Not(HasSubstr("aged on")));
    const std::string found = problemsOf(pages("01/08/2027 01:33:00", "12/20/2026 01:33:00"));
    EXPECT_THAT(found, HasSubstr("job 3000104: aged on Server Plan / Primary 12/20/2026 01:33:00 in 77962 "
                                 "(JobsinStoragePolicyCopies_77962_JobsInCopies.csv), after now"));
    EXPECT_THAT(found, HasSubstr("job 3000104: aged on Server Plan / Primary 12/20/2026 01:33:00 in 77962 "
                                 "(JobsinStoragePolicyCopies_77962_JobsInCopies.csv), before it is retained until "
                                 "01/08/2027 01:33:00 in 77962"));
    EXPECT_THAT(found, HasSubstr("job 3000105: Killed in 77959 (JobHistory_77959.csv), while its media on Server Plan / "
                                 "Primary are DISK_V02 in 77962"));
    EXPECT_THAT(found, Not(HasSubstr("job 3000104: Completed")));
}

// A tape's "Retained Until" fell before the jobs it holds: a medium is kept
// at least as long as each job on it.
TEST(SweepLedger, AMediumKeptAsLongAsItsJobs) {
    auto media = [](const char* until) {
        return Page{77666, "MediaInformation_77666.html",
                    {{"Barcode", "Library", "Retained until"}, {"TP0001L6", "TapeLib01", until}}};
    };
    const Page jobs = {77962, "JobsinStoragePolicyCopies_77962_JobsInCopies.csv",
                       {{"Storage Policy", "Storage Policy Copy", "Job ID", "Retained Until", "Media"},
                        {"Server Plan", "Offsite Tape", "3000301", "03/09/2027 01:33:00", "TP0001L6"}}};
    EXPECT_EQ(problemsOf({media("03/09/2027 01:33:00"), jobs}), "");
    EXPECT_THAT(problemsOf({media("12/20/2026 00:00:00"), jobs}),
                HasSubstr("medium TP0001L6: retained until 12/20/2026 00:00:00 in 77666 (MediaInformation_77666.html), "
                          "before job 3000301 on it, retained until 03/09/2027 01:33:00 in 77962"));
}

namespace {

// A PDF of pages of words placed where a table's cells put them: each line
// of a cell at its left edge and its top (8 points of Helvetica, from the
// top of an A4 page turned on its side).
struct PlacedLine {
    double x, top;
    const char* text;
};
std::string pdfOfPages(const std::vector<std::vector<PlacedLine>>& pages) {
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string kids;
    for (const auto& words : pages) {
        std::string content;
        for (const auto& w : words) {
            std::string text;
            for (const char* c = w.text; *c; ++c) text += std::string(*c == '(' || *c == ')' ? "\\" : "") + *c;
            content += "BT /F1 8 Tf " + std::to_string(w.x) + " " + std::to_string(595 - w.top - 6) + " Td (" + text +
                       ") Tj ET\n";
        }
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Resources << /Font << /F1 3 0 R >> "
                          ">> /Contents " + std::to_string(objects.size()) + " 0 R >>");
        kids += std::to_string(objects.size()) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>";
    return smallPdf(objects, "<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>");
}

}  // namespace

// A PDF page's text as the tables it shows: captions over two lines, a cell
// over two lines (a job id broken after a hyphen, a client's mark set above
// the line), a cell left empty, words of one cell a blank apart beside cells
// a padding apart, another table after a wider gap, and a table that goes on
// at the top of the next page without its captions, the row the page broke
// too.  Its jobs are facts like any page's.
TEST(SweepLedger, PdfTextStatesTheTablesOfItsPages) {
    const std::string dir = ::testing::TempDir() + "sweep_ledger_pdf_" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0700);
    const std::string path = dir + "/BackupJobSummary_77586.pdf";
    testfiles::writeFile(path, pdfOfPages({{{20, 20, "Backup Job Summary"},
                                            {20, 60, "Client"},
                                            {90, 60, "Job ID"},
                                            {160, 60, "Start Time"},
                                            {240, 60, "Backup"},
                                            {90, 71, "(Job Status)"},
                                            {240, 71, "Level"},
                                            {20, 90, "File Server"},
                                            {90, 90, "3000301(remote-"},
                                            {160, 90, "12/12/2026"},
                                            {20, 101, "01"},
                                            {28.896, 101, "External"},
                                            {90, 101, "cell)"},
                                            {90, 112, "(F)"},
                                            {160, 101, "01:06:00"},
                                            {20, 130, "Media"},
                                            {90, 130, "3000302"},
                                            {160, 130, "12/12/2026"},
                                            {240, 130, "F"},
                                            {90, 141, "(C)"}},
                                           {{20, 20, "Agent 01"},
                                            {160, 20, "01:07:00"},
                                            {20, 40, "Web 01"},
                                            {90, 40, "3000303"},
                                            {160, 40, "12/12/2026"},
                                            {240, 40, "I"}},
                                           {{90, 20, "(C)"}, {160, 20, "01:08:00"}}}));
    using Grid = std::vector<std::vector<std::string>>;
    const std::vector<Grid> expected = {
        {{"Backup Job Summary"}},
        {{"Client", "Job ID (Job Status)", "Start Time", "Backup Level"},
         {"File Server 01External", "3000301(remote-cell) (F)", "12/12/2026 01:06:00", ""},
         {"Media Agent 01", "3000302 (C)", "12/12/2026 01:07:00", "F"},
         {"Web 01", "3000303 (C)", "12/12/2026 01:08:00", "I"}}};
    EXPECT_EQ(sweep::pdfTables(path), expected);

    const sweep::LedgerDomain domain = demoDomain();
    sweep::Ledger ledger;
    sweep::addPage(ledger, domain, 77959, 7795, "JobHistory_77959.csv",
                   {{{"Job ID", "Client", "Start Time", "Backup Level"},
                     {"3000301", "fileserver01", "12/12/2026 02:06:00", "Full"},
                     {"3000302", "ma01", "12/12/2026 01:07:00", "Full"},
                     {"3000303", "N/A", "12/12/2026 01:08:00", "Full"}}});
    sweep::TaskOutcome pdf;
    pdf.task = 77586, pdf.type = 7758, pdf.files = {path};
    sweep::addTaskPages(ledger, domain, pdf);
    std::string found;
    for (const auto& p : sweep::ledgerProblems(ledger, domain)) found += p.what + "\n";
    EXPECT_THAT(found, HasSubstr("job 3000301: start time: 12/12/2026 02:06:00 in 77959 (JobHistory_77959.csv); "
                                 "12/12/2026 01:06:00 in 77586 (BackupJobSummary_77586.pdf)"));
    EXPECT_THAT(found, HasSubstr("job 3000303: level: Full in 77959 (JobHistory_77959.csv); I in 77586 "
                                 "(BackupJobSummary_77586.pdf)"));
    EXPECT_THAT(found, Not(HasSubstr("client")));
    std::remove(path.c_str());
    ::rmdir(dir.c_str());
}

// A table that the page's end closed, with the notes at the top of the next
// page, well left of the table: the notes are no rows of the table (they
// were read as a copy "Laptop Plan Notes:" and a copy of the notes' words).
TEST(SweepLedger, PdfNotesAtTheTopOfAPageAreNoRowsOfTheTableBefore) {
    const std::string dir = ::testing::TempDir() + "sweep_ledger_pdf_notes_" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0700);
    const std::string path = dir + "/StoragePolicies_7750.pdf";
    testfiles::writeFile(path, pdfOfPages({{{160, 60, "Storage Policy"},
                                            {260, 60, "Copy"},
                                            {160, 80, "Laptop Plan"},
                                            {260, 80, "Primary"}},
                                           {{20, 20, "Notes:"}}}));
    using Grid = std::vector<std::vector<std::string>>;
    const std::vector<Grid> expected = {{{"Storage Policy", "Copy"}, {"Laptop Plan", "Primary"}}, {{"Notes:"}}};
    EXPECT_EQ(sweep::pdfTables(path), expected);
    std::remove(path.c_str());
    ::rmdir(dir.c_str());
}

// Every medium a page names is in the media inventory (MMMedia): the scratch
// pools named 000304L8 in drive Tape0, a tape no other kind knew; in a copy
// of the demo database whose inventory lost CLN001L8, the pool that still
// lists it names a medium the domain does not have.  A bar code with the
// page's mark after it ("TP0001L6" and "EXW") and a count of media are no
// such names.
TEST(SweepLedger, EveryMediumNamedIsInTheMediaInventory) {
    TempInstallation scratch("rpt-ledger-media");
    const std::string db = scratch.path("management.db");
    testfiles::writeFile(db, testfiles::readFile(demoTemplateDatabase()));
    execSqlite(db, "DELETE FROM MMMedia WHERE BarCode = 'CLN001L8';");
    const sweep::LedgerDomain domain = sweep::ledgerDomain(db);
    ASSERT_TRUE(domain.media.count("000201L8"));
    sweep::Ledger ledger;
    sweep::addPage(ledger, domain, 77563, 7756, "ScratchPools_77563.csv",
                   {{{"Scratch Pool", "Library", "Barcode", "Location"},
                     {"Default Scratch", "TapeLib01", "000304L8", "Drive Tape0"},
                     {"Default Scratch", "TapeLib01", "000201L8", "Drive Tape0"},
                     {"Cleaning & <Spare>", "TapeLib01", "CLN001L8", "Slot 40"}}});
    sweep::addPage(ledger, domain, 77661, 7766, "MediaInformation_77661.html",
                   {{{"Barcode", "Library", "Location"}, {"TP0001L6EXW", "Tape Library 01", "Slot 1"}}});
    sweep::addPage(ledger, domain, 77402, 7740, "LibrariesandDrives_77402.csv",
                   {{{"Library", "Drives", "Media", "Drive", "Job ID", "Media"},
                     {"TapeLib01", "3", "16", "Tape0", "N/A", "000201L8"}}});
    std::string found;
    for (const auto& p : sweep::ledgerProblems(ledger, domain)) found += p.what + "\n";
    EXPECT_THAT(found, HasSubstr("medium 000304L8 is named in 77563 (ScratchPools_77563.csv); the media inventory has no "
                                 "medium 000304L8"));
    EXPECT_THAT(found, HasSubstr("the media inventory has no medium CLN001L8"));
    for (const char* known : {"medium 000201L8", "TP0001L6", "medium 16", "medium 3 "})
        EXPECT_THAT(found, Not(HasSubstr(known))) << known;
}

// A job copy's retention is one fact in words or a date: the backup job
// summaries' "Retention" of a job whose row names its storage policy alone
// is its retention on the policy's primary copy, which jobs in storage
// policy copies give under "Retained Until".  The summaries read "Infinite"
// for 3000302 where its job copy was retained until 01/10/2027.
TEST(SweepLedger, AJobCopysRetentionInWordsOrADate) {
    auto summary = [](const char* retention) {
        return Page{77152, "BackupJobSummary_77152.csv",
                    {{"Client", "Storage policy", "Job ID", "Status", "Retention"},
                     {"fileserver01", "Server Plan", "3000302", "Completed", retention}}};
    };
    auto copies = [](const char* copy, const char* until) {
        return Page{77961, "JobsinStoragePolicyCopies_77961.html",
                    {{"Storage Policy", "Storage Policy Copy", "Job ID", "Retained Until"},
                     {"Server Plan", copy, "3000302", until}}};
    };
    EXPECT_THAT(problemsOf({summary("Infinite"), copies("Primary", "01/10/2027 01:39:00")}),
                HasSubstr("job 3000302: retained until on Server Plan / Primary: Infinite in 77152 "
                          "(BackupJobSummary_77152.csv); 01/10/2027 01:39:00 in 77961"));
    const struct {
        const char *retention, *copy, *until;
    } agree[] = {{"Infinite", "Primary", "Infinite"},
                 {"01/10/2027 01:39", "Primary", "01/10/2027 01:39:00"},
                 {"Infinite", "Offsite Tape", "01/10/2027 01:39:00"}};  // another copy's retention
    for (const auto& a : agree)
        EXPECT_EQ(problemsOf({summary(a.retention), copies(a.copy, a.until)}), "") << a.retention << " " << a.copy;
}

// A copy's total is its own data: the media of each storage policy copy
// give each medium's data under a copy as that copy's data there, which its
// media add up to, and that is the copy's size on media in jobs in storage
// policy copies (the size on media of its jobs).  Each of the primary
// copies on DiskLib01 once showed the disk volumes whole (4.07 TB): in a copy
// of the demo database whose media of copies give Server Plan / Primary
// another copy's volume whole beside its own, the ledger finds that copy's
// size on media twice.
TEST(SweepLedger, ACopysTotalIsItsOwnData) {
    ReportJobRunner runner("rpt-ledger-copy-total");
    const std::string db = runner.databasePath();
    const sweep::LedgerDomain domain = sweep::ledgerDomain(db);
    auto problems = [&](long long job) {
        sweep::Ledger ledger;
        for (const auto& [task, type] : {std::make_pair(77613LL, 7761), std::make_pair(77961LL, 7796)}) {
            const ReportJobResult r = runner.run(++job, type, task);
            EXPECT_EQ(r.status, 0) << runner.logs().all();
            sweep::TaskOutcome t;
            t.task = task, t.type = type, t.files = r.files;
            sweep::addTaskPages(ledger, domain, t);
        }
        std::string found;
        for (const auto& p : sweep::ledgerProblems(ledger, domain))
            if (p.what.find(": size on media:") != std::string::npos && p.what.compare(0, 5, "copy ") == 0)
                found += p.what + "\n";
        return found;
    };
    EXPECT_EQ(problems(7613001), "");
    BodyOverride whole(db, "RptGetMediaForCopies",
                       "SELECT 9, 'Server Plan', 1, 'Primary', 2, 0, 1, m.id, CAST(m.id AS TEXT), m.barcode, 0, 0, "
                       "m.libraryId, 'DiskLib01', 1, 0, 'Mount path', "
                       "(SELECT sum(v.dataBytes) FROM RptMdVolume v WHERE v.mediaId = m.id), 0, '' "
                       "FROM RptJhMedia m WHERE m.barcode IN ('DISK_V01', 'DISK_V02', 'DISK_V03') ORDER BY m.barcode;");
    EXPECT_THAT(problems(7613011), HasSubstr("copy Server Plan / Primary: size on media: "));
}

namespace {

// Every problem the ledger finds in hand-made pages and in the files of
// tasks (written to a folder of their own, each file a task's).
std::string problemsOfFiles(const std::vector<Page>& pages, const std::vector<std::pair<long long, std::pair<std::string, std::string>>>& files) {
    const std::string dir = ::testing::TempDir() + "sweep_ledger_files_" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0700);
    const sweep::LedgerDomain domain = demoDomain();
    sweep::Ledger ledger;
    for (const auto& p : pages) sweep::addPage(ledger, domain, p.task, p.task / 10, p.file, {p.table});
    for (const auto& [task, file] : files) {
        const std::string path = dir + "/" + file.first;
        testfiles::writeFile(path, file.second);
        sweep::TaskOutcome t;
        t.task = task, t.type = task / 10, t.files = {path};
        sweep::addTaskPages(ledger, domain, t);
        std::remove(path.c_str());
    }
    ::rmdir(dir.c_str());
    std::string out;
    for (const auto& p : sweep::ledgerProblems(ledger, domain)) out += "task " + std::to_string(p.task) + ": " + p.what + "\n";
    return out;
}

}  // namespace

// The scratch pools' summary lines (preformatted "Scratch Pool : Default
// Scratch", "Media In : 5", pool after pool) state a pool's library and its
// media in and out of the library, which the pools' table states too ("4/2"
// under "Media In/Out"); a medium's pool is the pool whose rows list it and
// the media report's "Scratch pool".
TEST(SweepLedger, AScratchPoolsMediaInItsSummaryLinesAndItsRows) {
    const std::string lines =
        "<HTML><BODY><PRE>   Scratch Pool : Remote Scratch(External)\n        Library : DiskLib01\n"
        "       Media In : N/A\n      Media Out : N/A\n   Scratch Pool : Cleaning &amp; &lt;Spare&gt;\n"
        "        Library : TapeLib01\n       Media In : 3\n      Media Out : 0\n"
        "   Scratch Pool : Default Scratch\n        Library : TapeLib01\n       Media In : 5\n      Media Out : 2\n"
        "</PRE></BODY></HTML>\n";
    const std::vector<Page> pages = {
        {77561, "ScratchPools_77561.html",
         {{"Scratch Pool", "Library", "Media In/Out", "Low/High Watermark", "Barcode", "Location"},
          {"Remote ScratchExternal", "TapeLib01", "N/A/N/A", "N/A/N/A", "RM0101L7", "Slot 4"},
          {"Cleaning & <Spare>", "Tape Library 01", "3/0", "1/Not set", "CLN001L8 (Mounts : 7)", "Slot 40"},
          {"Default Scratch", "TapeLib01", "4/2", "5/20", "000301L8", "Slot 12"},
          {"Default Scratch", "TapeLib01", "4/2", "5/20", "000201L8", "Drive Tape0"}}},
        {77663, "MediaInformation_77663.csv",
         {{"Barcode", "Library", "Scratch pool", "Location"},
          {"000301L8", "TapeLib01", "Cleaning & <Spare>", "Slot 12"},
          {"000201L8", "TapeLib01", "Default Scratch", "Drive Tape0"}}},
    };
    const std::string found = problemsOfFiles(pages, {{77564, {"ScratchPools_77564.html", lines}}});
    EXPECT_THAT(found, HasSubstr("scratch pool Default Scratch: media in: 4 in 77561 (ScratchPools_77561.html); 5 in "
                                 "77564 (ScratchPools_77564.html)"));
    EXPECT_THAT(found, HasSubstr("scratch pool Remote Scratch: library: TapeLib01 in 77561 (ScratchPools_77561.html); "
                                 "DiskLib01 in 77564 (ScratchPools_77564.html)"));
    EXPECT_THAT(found, HasSubstr("medium 000301L8: scratch pool: Default Scratch in 77561 (ScratchPools_77561.html); "
                                 "Cleaning & <Spare> in 77663 (MediaInformation_77663.csv)"));
    for (const char* same : {"Cleaning & <Spare>: media", "media out", "000201L8"})
        EXPECT_THAT(found, Not(HasSubstr(same))) << same;
}

// The offsite-storage export (a fixed-width record a medium: customer, "CT"
// or "OP", bar code, due-back text, where it is) states a medium's due-back
// time and its place with its container, which the media movement page
// gives in columns of their own; a bar code longer than its field moves the
// fields after it.
TEST(SweepLedger, TheOffsiteExportStatesWhereAMediumIsAndWhenItIsDueBack) {
    const std::string records =
        " ACME01 OP TP0101L6  01/01/2026 00:00:00  In transit                                  \n"
        " ACME01 CT TP0102L6  Never                Iron Vault A (Box 18)                       \n"
        " ACME01 CT TP0001L6  01/16/2026 00:00:00  TapeLib01 (library)                         \n"
        " ACME01 CT TP0104L6XYZ 12/17/2025 19:33:20  Iron Vault B                                \n";
    const std::vector<Page> pages = {
        {77672, "MediaMovement_77672.csv",
         {{"Barcode", "Library", "Due Back", "Current Location", "Container"},
          {"TP0101L6", "TapeLib01", "01/01/2026 00:00:00", "In transit", "N/A"},
          {"TP0102L6", "TapeLib01", "Never", "Iron Vault A", "Box 17"},
          {"TP0001L6", "TapeLib01", "01/15/2026 00:00:00", "TapeLib01 (library)", "N/A"},
          {"TP0104L6XYZ", "TapeLib01", "12/17/2025 19:33:20", "Iron Vault B", "N/A"}}},
    };
    const std::string found = problemsOfFiles(pages, {{77675, {"U_ACME010.txt", records}}});
    EXPECT_THAT(found, HasSubstr("medium TP0102L6: current location: Iron Vault A (Box 17) in 77672 "
                                 "(MediaMovement_77672.csv); Iron Vault A (Box 18) in 77675 (U_ACME010.txt)"));
    EXPECT_THAT(found, HasSubstr("medium TP0001L6: due back: 01/15/2026 00:00:00 in 77672 (MediaMovement_77672.csv); "
                                 "01/16/2026 00:00:00 in 77675 (U_ACME010.txt)"));
    for (const char* same : {"TP0101L6", "TP0104L6XYZ:"}) EXPECT_THAT(found, Not(HasSubstr(same))) << same;
}

// The media movements through the style sheet (77673) write a medium's
// due-back time in ISO form ("2027-01-15 00:00:00"), the other media
// movement pages as "01/15/2027 00:00:00": one instant in either form, and a
// due-back time that differs is a problem in either form.
TEST(SweepLedger, ADueBackTimeInIsoFormOnTheStyleSheetPage) {
    const Page listed = {77672, "MediaMovement_77672.csv",
                         {{"Barcode", "Library", "Due Back", "Current Location"},
                          {"TP0001L6", "TapeLib01", "01/15/2027 00:00:00", "TapeLib01 (library)"}}};
    const struct {
        const char* shown;
        bool agrees;
    } cases[] = {
        {"2027-01-15 00:00:00", true},
        {"2027-01-15T00:00:00", true},
        {"2027-01-16 00:00:00", false},
        {"2027-01-15 00:00:01", false},
        {"2026-01-15 00:00:00", false},
    };
    for (const auto& c : cases) {
        const Page sheet = {77673, "MediaMovement_77673.html",
                            {{"Barcode", "Action ID", "Library", "Due Back", "Current Location"},
                             {"TP0001L6", "5004", "TapeLib01", c.shown, "TapeLib01 (library)"}}};
        const std::string found = problemsOf({listed, sheet});
        if (c.agrees) {
            EXPECT_EQ(found, "") << c.shown;
        } else {
            EXPECT_THAT(found, HasSubstr(std::string("medium TP0001L6: due back: 01/15/2027 00:00:00 in 77672 "
                                                     "(MediaMovement_77672.csv); ") +
                                         c.shown + " in 77673 (MediaMovement_77673.html)"))
                << c.shown;
        }
    }
}

// The administrative job summary writes an auxiliary copy's parent job in
// brackets after its id ("3200001(3300741)", under "Job ID (Parent Job
// ID)"): the row is the job's, with its status, times, size and the media
// it used, which the job history states too.
TEST(SweepLedger, AnAuxiliaryCopyWithItsParentJobAndTheMediaItUsed) {
    const std::vector<Page> pages = {
        {77411, "AdministrativeJobSummary_77411.html",
         {{"Job ID (Parent Job ID)", "Status", "Storage Policy", "Start Time", "Size", "Media Used"},
          {"3200001(3300741)", "Completed", "Server Plan", "12/11/2026 03:00:00", "1024.00 MB", "TP0001L6,TP0002L6"}}},
        {77959, "JobHistory_77959.csv",
         {{"Job ID", "Status", "Job Type", "Start Time", "Size", "Media"},
          {"3200001", "Failed", "Auxiliary Copy", "12/11/2026 03:00:00", "1073741824", "TP0001L6"}}},
    };
    const std::string found = problemsOf(pages);
    EXPECT_THAT(found, HasSubstr("job 3200001: status: Completed in 77411 (AdministrativeJobSummary_77411.html); Failed "
                                 "in 77959 (JobHistory_77959.csv)"));
    EXPECT_THAT(found, HasSubstr("job 3200001: media: TP0001L6 TP0002L6 in 77411 (AdministrativeJobSummary_77411.html); "
                                 "TP0001L6 in 77959 (JobHistory_77959.csv)"));
    for (const char* same : {"3300741", "start time", "size"}) EXPECT_THAT(found, Not(HasSubstr(same))) << same;
}

// A replication pair (by its number): its clients, set, paths, state, last
// start and data, as the replication summary's table, its condensed page (a
// small table of captions and values a pair) and the job history's
// replication section state them.
TEST(SweepLedger, AReplicationPairInTheReplicationSummaryAndTheJobHistory) {
    const std::vector<std::string> captions = {"Replication Pair", "Client", "Replication Set", "Destination Client",
                                               "Source Path", "Destination Path", "State", "Start Time",
                                               "Transferred data"};
    const std::vector<std::string> pair1 = {"1", "File Server 01", "Finance set", "ma02", "/data/finance",
                                            "/replica/finance", "Completed", "12/12/2026 22:00:00", "5.00 GB"};
    Grid condensed;
    for (size_t i = 0; i < captions.size(); ++i) condensed.push_back({captions[i], pair1[i]});
    condensed[6][1] = "Stopping";
    const std::vector<Page> pages = {
        {77924, "ReplicationJobSummary_77924_ReplicaStats.csv", {captions, {"1", "fileserver01", "Finance set", "ma02",
         "/data/finance", "/replica/finance", "Completed", "12/12/2026 22:00:00", "5368709120"}}},
        {77925, "ReplicationJobSummary_77925.html", condensed},
        {77951, "JobHistory_77951.html", {captions, pair1}},
    };
    EXPECT_EQ(problemsOf({pages[0], pages[2]}), "");
    const std::string found = problemsOf(pages);
    EXPECT_THAT(found, HasSubstr("replication pair 1: state: Completed in 77924, 77951 "
                                 "(ReplicationJobSummary_77924_ReplicaStats.csv); Stopping in 77925 "
                                 "(ReplicationJobSummary_77925.html)"));
    EXPECT_THAT(found, Not(HasSubstr("destination client")));
    Grid other = condensed;
    other[3][1] = "fileserver01", other[6][1] = "Completed", other[8][1] = "4.00 GB";
    const std::string more = problemsOf({pages[0], {77925, "ReplicationJobSummary_77925.html", other}});
    EXPECT_THAT(more, HasSubstr("replication pair 1: destination client: ma02 in 77924"));
    EXPECT_THAT(more, HasSubstr("replication pair 1: transferred data: 5368709120 in 77924"));
}

// A stub recall (its source client by any name and its start) states its
// destination, end, size, user, backup set and items, in the stub recall
// history's pages and XML and in the job history's recall section.
TEST(SweepLedger, AStubRecallInTheRecallHistoryAndTheJobHistory) {
    const Grid captions = {{"Source Client", "Destination Client", "Backup set", "Start Time", "End Time", "Size", "User",
                            "Recalled Items"}};
    auto page = [&](long long task, const char* file, const char* size) {
        Grid g = captions;
        g.push_back({"fileserver01", "fileserver01", "Daily Set", "12/07/2026 23:00:00", "12/07/2026 23:01:35", size,
                     "jsmith", "\\\\fileserver01\\share\\reports\\q3.xlsx"});
        g.push_back({"ma01", "ma01", "Daily Set", "12/07/2026 23:00:00", "12/07/2026 23:00:05", "0", "admin", "/a.tar"});
        return Page{task, file, g};
    };
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Rpt_StubRecall>\n<Rpt_StubRecallDetails backupSet=\"Daily Set\" "
        "destinationClient=\"fileserver01\" endTime=\"12/07/2026 23:01:35 \" recalledItems=\"\\\\fileserver01\\share\\"
        "reports\\q3.xlsx\" size=\"52428800\" sourceClient=\"File Server 01\" startTime=\"12/07/2026 23:00:00 \" "
        "user=\"mlee\"/>\n</Rpt_StubRecall>\n";
    const std::string found = problemsOfFiles({page(77322, "StubRecallHistory_77322.csv", "52428800"),
                                               page(77951, "JobHistory_77951.html", "60.00 MB")},
                                              {{77323, {"StubRecallHistory_77323.xml", xml}}});
    EXPECT_THAT(found, HasSubstr("stub recall fileserver01 12/07/2026 23:00:00: size: 52428800 in 77322, 77323 "
                                 "(StubRecallHistory_77322.csv); 60.00 MB in 77951 (JobHistory_77951.html)"));
    EXPECT_THAT(found, HasSubstr("stub recall fileserver01 12/07/2026 23:00:00: user: jsmith in 77322, 77951 "
                                 "(StubRecallHistory_77322.csv); mlee in 77323 (StubRecallHistory_77323.xml)"));
    EXPECT_THAT(found, Not(HasSubstr("stub recall ma01")));
}

// A schedule (by its name) states its pattern, time zone, next run and job
// type, in the schedule list, the schedule intervals and the configuration
// summary; its rows name the client, subclient and copy it backs up, and a
// row of a client it does not run for states nothing of it ("N/A"), and the
// captions of the section after the schedules in the same table are no
// schedule.
TEST(SweepLedger, AScheduleInTheScheduleListAndTheConfigurationSummary) {
    auto list = [](long long task, const char* file, const char* next) {
        return Page{task, file,
                    {{"Task Name", "Schedule Name", "Job Type", "Client", "Subclient", "Storage Policy", "Copy",
                      "Schedule Pattern", "Time Zone", "Next Run Time"},
                     {"Nightly file servers", "Incremental every night", "Backup (schedule), Incremental", "fileserver01",
                      "Projects", "Server Plan", "Primary", "Every day at 22:00", "(UTC-05:00) Eastern Time (US & Canada)",
                      next},
                     {"Nightly file servers", "Incremental every night", "Backup (schedule), Incremental", "ma01", "N/A",
                      "N/A", "N/A", "N/A", "N/A", "N/A"}}};
    };
    auto summary = [](long long task, const char* file, const char* recipients) {
        return Page{task, file,
                    {{"Schedule Name", "Job Type", "Client", "Schedule Pattern", "Time Zone", "Next Run Time"},
                     {"Incremental every night", "Backup (schedule), Incremental", "N/A", "Every day at 23:00",
                      "(UTC-05:00) Eastern Time (US & Canada)", "12/14/2026 03:00:00 (UTC)"},
                     {"Alert name", "Category", "Alert type", "Recipient users", "Recipient user groups",
                      "Other recipients (e-mail)"},
                     {"Backup job failed", "Job Management", "Event", recipients, "Report Viewers",
                      "oncall@corp.example.net"}}};
    };
    const std::string found = problemsOf({list(77112, "ScheduleList_77112.csv", "12/14/2026 03:00:00 (UTC)"),
                                          list(77113, "ScheduleList_77113.html", "12/15/2026 03:00:00 (UTC)"),
                                          summary(77319, "ConfigurationSummary_77319.csv", "jsmith, mlee"),
                                          summary(77310, "ConfigurationSummary_77310.html", "jsmith")});
    EXPECT_THAT(found, HasSubstr("schedule Incremental every night: schedule pattern: Every day at 22:00 in 77112, 77113 "
                                 "(ScheduleList_77112.csv); Every day at 23:00 in 77310, 77319 "
                                 "(ConfigurationSummary_77319.csv)"));
    EXPECT_THAT(found, HasSubstr("schedule Incremental every night: next run time: 12/14/2026 03:00:00 (UTC) in 77112, "
                                 "77310, 77319 (ScheduleList_77112.csv); 12/15/2026 03:00:00 (UTC) in 77113 "
                                 "(ScheduleList_77113.html)"));
    for (const char* other : {"time zone", "kind of job", "Server Plan", "ma01", "Alert", "Backup job failed"})
        EXPECT_THAT(found, Not(HasSubstr(other))) << other;
}

// An agent's readiness (by its client, type and instance or proxy), which
// delimited text writes with "; " between its parts and HTML line by line:
// readiness as text without its header block states what the page states.
TEST(SweepLedger, AnAgentsReadinessInTextAndOnThePage) {
    auto text = [](const char* secadm) {
        return Page{77914, "Readiness_77914_IndexCache.xls",
                    {{"Client", "Type", "Instance", "Readiness"},
                     {"sqlprod01", "DB2 Agent", "Instance name:DB2INST1; User Account:db2inst1",
                      std::string("Ready; User account:    db2inst1 [Passed]; Permissions: DBADM [Passed]; SECADM [") +
                          secadm + "]"},
                     {"fileserver01", "Work Flow", "N/A", "Ready"}}};
    };
    const Page page = {77911, "Readiness_77911.html",
                       {{"Client", "Type", "Instance", "Readiness"},
                        {"sqlprod01", "DB2 Agent", "Instance name:DB2INST1 User Account:db2inst1",
                         "Ready User account: db2inst1 [Passed] Permissions: DBADM [Passed] SECADM [Failed]"},
                        {"File Server 01", "Work Flow", "N/A", "Ready"}}};
    const Page sets = {77912, "Readiness_77912_Replication.csv",
                       {{"Replication Set", "Source Client", "Destination Client", "Readiness"},
                        {"Finance set", "fileserver01", "ma02", "Not ready"}}};
    EXPECT_EQ(problemsOf({page, text("Failed"), sets}), "");
    EXPECT_THAT(problemsOf({page, text("Passed"), sets}),
                HasSubstr("agent sqlprod01 / DB2 Agent / Instance name:DB2INST1 User Account:db2inst1: readiness: Ready "
                          "User account: db2inst1 [Passed] Permissions: DBADM [Passed] SECADM [Failed] in 77911 "
                          "(Readiness_77911.html); Ready User account: db2inst1 [Passed] Permissions: DBADM [Passed] "
                          "SECADM [Passed] in 77914 (Readiness_77914_IndexCache.xls)"));
}

// The user groups with rights on a library or a storage policy: the library
// report's and the configuration summary's "User Groups" against the user
// capability report's groups (enabled ones, "All" naming every library),
// whose rows name each library or policy among others; a user's rights in
// the table of users below are not a group's.
TEST(SweepLedger, AUserGroupsRightsInTheCapabilityReportAndTheLibraryAndPolicyRows) {
    const Page libraries = {77401, "LibraryAndDrive_77401.html",
                            {{"Library", "Media Agent", "Status", "User Groups"},
                             {"TapeLib01", "ma01", "In use/ Enabled", "Backup Admins, Tape Operators"},
                             {"DiskLib01", "ma02", "In use/ Enabled", "Backup Admins, Disk & <Cloud> Storage"}}};
    const Page policies = {77319, "ConfigurationSummary_77319.csv",
                           {{"Storage Policy", "Incremental Storage Policy", "User Groups", "Device Streams"},
                            {"Server Plan", "N/A", "Laptop Users", "10"},
                            {"Database Plan", "N/A", "Laptop Users", "10"}}};
    auto capabilities = [](const char* tapeGroup, const char* enabled) {
        return Page{77991, "UserCapability_77991.html",
                    {{"User Group", "User Group Enabled", "Entity Type", "Entity Name", "Roles or Permissions", "Member"},
                     // (A line each in HTML, ";" between them in delimited text.)
                     {"Backup Admins", "Yes", "Library", "Disk Library 01 Tape Library 01", "View Library Management", ""},
                     {"Disk & <Cloud> Storage", "Yes", "Library", "DiskLib01", "View", ""},
                     {tapeGroup, enabled, "Library", "TapeLib01", "View", ""},
                     {"Laptop Users", "Yes", "Storage Policy", "Server Plan;Database Plan", "View", "atorres"},
                     {"Laptop Users", "Yes", "Client", "All", "View", "atorres"},
                     {"Disabled Group", "No", "Library", "All", "View", ""},
                     // A user's rights are no group's.
                     {"User", "Enabled", "Entity Type", "Entity Name", "Roles or Permissions"},
                     {"jsmith", "Yes", "Library", "TapeLib01", "View"}}};
    };
    EXPECT_EQ(problemsOf({libraries, policies, capabilities("Tape Operators", "Yes")}), "");
    EXPECT_THAT(problemsOf({libraries, policies, capabilities("Tape Readers", "Yes")}),
                HasSubstr("library TapeLib01: user groups: Backup Admins, Tape Operators in 77401 "
                          "(LibraryAndDrive_77401.html); Backup Admins, Tape Readers in 77991 "
                          "(UserCapability_77991.html)"));
    // A disabled group names no library's groups.
    EXPECT_THAT(problemsOf({libraries, policies, capabilities("Tape Operators", "No")}),
                HasSubstr("library TapeLib01: user groups: Backup Admins, Tape Operators in 77401 "
                          "(LibraryAndDrive_77401.html); Backup Admins in 77991 (UserCapability_77991.html)"));
    const Page otherPolicyGroup = {77501, "StoragePolicy_77501.html",
                                   {{"Storage Policy", "Incremental Storage Policy", "User Groups"},
                                    {"Server Plan", "N/A", "Laptop Users, Report Viewers"}}};
    EXPECT_THAT(problemsOf({libraries, otherPolicyGroup, capabilities("Tape Operators", "Yes")}),
                HasSubstr("storage policy Server Plan: user groups: Laptop Users, Report Viewers in 77501 "
                          "(StoragePolicy_77501.html); Laptop Users in 77991 (UserCapability_77991.html)"));
}

// A machine's own rows: the configuration summary's media agents and its
// update caches (and any table of machines by name and host name) state a
// machine's host name, operating system, platform, release and
// installation folder.  The operating system agrees with or without the
// platform after it ("Debian GNU/Linux 12 x86_64" beside "x86_64"); a
// release or system that differs is a problem.  Under the same captions, a
// grid row whose first cell spans the host name's column is a row of
// another table (the management server's firewall routes), not a machine's.
TEST(SweepLedger, AMachineIsOneMachineInEverySection) {
    const std::vector<std::string> agents = {"Media Agent", "Host Name", "Operating System", "Platform", "Version",
                                             "Installation Folder"};
    const std::vector<std::string> caches = {"Client", "Host Name", "Operating System", "Platform", "Version"};
    const auto pages = [&](const char* system, const char* release) {
        return std::vector<Page>{
            {77319, "ConfigurationSummary_77319.csv",
             {agents,
              {"Media Agent 01(SRM)", "ma01.corp.example.net", "Debian GNU/Linux 12 x86_64", "x86_64", "11.1.0.1(SP5)",
               "/opt/tavoly"}}},
            {77310, "ConfigurationSummary_77310.html",
             {caches, {"Media Agent 01", "ma01.corp.example.net", system, "x86_64", release},
              {"fileserver01", "fileserver01", "Open", "Open", "fileserver01"}}},
        };
    };
    EXPECT_EQ(problemsOf(pages("Debian GNU/Linux 12", "11.1.0.1(SP5)")), "");
    EXPECT_EQ(problemsOf(pages("Debian GNU/Linux 12 x86_64", "11.1.0.1(SP5)")), "");
    EXPECT_THAT(problemsOf(pages("Debian GNU/Linux 12", "11.0.80")),
                HasSubstr("machine ma01: release: 11.1.0.1(SP5) in 77319 (ConfigurationSummary_77319.csv); 11.0.80 in "
                          "77310 (ConfigurationSummary_77310.html)"));
    EXPECT_THAT(problemsOf(pages("Debian GNU/Linux 11", "11.1.0.1(SP5)")),
                HasSubstr("machine ma01: operating system: Debian GNU/Linux 12 x86_64 in 77319 "
                          "(ConfigurationSummary_77319.csv); Debian GNU/Linux 11 in 77310"));
    // A machine's row states what a reader compares: a page of nothing but
    // machines is read.
    sweep::Ledger ledger;
    const auto one = pages("Debian GNU/Linux 12", "11.1.0.1(SP5)");
    sweep::addPage(ledger, demoDomain(), one[1].task, 7731, one[1].file, {one[1].table});
    std::set<std::string> facts;
    for (const auto& s : ledger.statements) facts.insert(s.entity + ": " + s.fact);
    EXPECT_EQ(facts, (std::set<std::string>{"machine ma01: host name", "machine ma01: operating system",
                                            "machine ma01: platform", "machine ma01: release"}));
}

// A job's attempts say where it wrote: its media agent, library and drive,
// in its row's field of delimited text (each attempt after "(Job
// attempts)") and in the details under its HTML row.  Against the job
// history's media agent, an attempt's other one is a problem; a library of
// no attempt is one the domain must have.
TEST(SweepLedger, AJobsAttemptsWroteThroughItsOwnMediaAgentAndLibrary) {
    const Page history = {77959, "JobHistory_77959.csv", {{"Job ID", "Media Agent"}, {"3000301", "ma01"}}};
    const auto attempts = [](const char* agent, const char* library) {
        return std::string("Backup (1) [12/12/2026 01:08:00 - 12/12/2026 01:39:00 ]: (Data size) 1955153200; "
                           "(Media Agent) ") +
               agent + "; (Library) " + library + "; (Drive Pool) DrivePool(ma01); (Drive) N/A";
    };
    const auto pages = [&](const char* agent, const char* library) {
        return std::vector<Page>{
            history,
            {77583, "BackupJobSummary_77583.csv",
             {{"Job ID", "Status", "Job attempts"},
              {"3000301", "Completed",
               "(Job attempts) " + attempts(agent, library) + " (Job attempts) " + attempts(agent, library)}}},
            {77150, "BackupJobSummary_77150.html",
             {{"Job ID", "Status", "Size"},
              {"3000301", "Completed", "1.82 GB"},
              {attempts(agent, library), attempts(agent, library), attempts(agent, library)}}},
        };
    };
    EXPECT_EQ(problemsOf(pages("ma01", "DiskLib01")), "");
    EXPECT_EQ(problemsOf(pages("Media Agent 01", "Disk Library 01")), "");
    const std::string found = problemsOf(pages("ma02", "Tape library 1"));
    EXPECT_THAT(found, HasSubstr("job 3000301: media agent: ma01 in 77959 (JobHistory_77959.csv); ma02 in 77150, 77583"));
    EXPECT_THAT(found, HasSubstr("Tape library 1"));
    EXPECT_THAT(found, Not(HasSubstr("drive")));
}

// A replication set is one the domain has, and a pair of it from a source
// client has one destination, in the replication summary (the row's
// "Client") and in readiness's replication rows ("Source Client") alike; a
// replication job's set is one the domain has too.
TEST(SweepLedger, AReplicationSetInReadinessIsThePairsOfTheReplicationSummary) {
    sweep::LedgerDomain domain = demoDomain();
    domain.clients.emplace("ma02", "ma02");
    domain.clients.emplace("nas01", "nas01");
    domain.replicationSets = {"Finance set"};
    const Page summary = {77924, "ReplicationSummary_77924.csv",
                          {{"Replication Pair", "Client", "Replication Set", "Destination Client", "State"},
                           {"1", "File Server 01", "Finance set", "ma02", "Completed"}}};
    const auto readiness = [](const char* set, const char* destination) {
        return Page{77912, "Readiness_77912.csv",
                    {{"Replication Set", "Source Client", "Destination Client", "Readiness"},
                     {set, "fileserver01", destination, "Ready"}}};
    };
    const auto problems = [&](const std::vector<Page>& pages) {
        sweep::Ledger ledger;
        for (const auto& p : pages) sweep::addPage(ledger, domain, p.task, p.task / 10, p.file, {p.table});
        std::string out;
        for (const auto& p : sweep::ledgerProblems(ledger, domain)) out += p.what + "\n";
        return out;
    };
    EXPECT_EQ(problems({summary, readiness("Finance set", "ma02")}), "");
    EXPECT_THAT(problems({summary, readiness("Finance set", "nas01")}),
                HasSubstr("replication set Finance set from fileserver01: destination client: ma02 in 77924 "
                          "(ReplicationSummary_77924.csv); nas01 in 77912 (Readiness_77912.csv)"));
    EXPECT_THAT(problems({summary, readiness("RepSet_Finance", "ma02")}),
                HasSubstr("the domain has no replication set RepSet_Finance"));
    // The job table of the replication job summary names the set a job
    // replicated, beside the job and no destination.
    const auto jobs = [](const char* set) {
        return Page{77929, "ReplicationJobSummary_77929_Details.csv",
                    {{"Client", "Replication Set", "Job ID", "Status"}, {"File Server 01", set, "4100001", "Completed"}}};
    };
    EXPECT_EQ(problems({summary, jobs("Finance set")}), "");
    EXPECT_THAT(problems({summary, jobs("defaultBackupSet")}),
                HasSubstr("the domain has no replication set defaultBackupSet"));
}
