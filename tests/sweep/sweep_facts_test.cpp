// The demo domain's facts that several kinds state, each compare of the
// sweep's "agree" check (tests/support/SweepFacts.h) on small records that
// contradict each other and on ones that do not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SweepFacts.h"

using sweep::Record;

TEST(SweepFacts, SizesAsReportsWriteThem) {
    const struct {
        const char* text;
        double bytes;
    } cases[] = {{"148.76 GB", 148.76 * 1073741824.0}, {"1.07 TB", 1.07 * 1099511627776.0},
                 {"14344152064", 14344152064.0},       {"14,344,152,064", 14344152064.0},
                 {"512 KB", 512 * 1024.0},             {"N/A", -1},
                 {"No media hold data of this copy", -1}, {"3 apples", -1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(sweep::sizeInBytes(c.text), c.bytes) << c.text;
}

// 148.76 GB waited on TP0002L6 for Offsite Tape while the media report put
// 2.00 GB of Server Plan's other copies on it; a figure within the rounding
// of the shown sizes is none.  Each copy's row holds its own data on the
// medium: the other copies of the policy together hold what may wait, never
// the copy the data waits for nor another policy's copy.
TEST(SweepFacts, MediumHoldsWhatWaitsOnIt) {
    auto row = [](const char* policy, const char* copy, const char* barcode, const char* size) {
        return Record{{"Storage Policy", policy}, {"Copy", copy}, {"Barcode", barcode}, {"Data size", size}};
    };
    const std::vector<Record> uncopied = {
        {{"Storage Policy", "Server Plan"}, {"Copy", "Offsite Tape"}, {"Media", "TP0002L6"},
         {"Data Not Yet Copied", "148.76 GB"}},
        {{"Storage Policy", "Server Plan"}, {"Copy", "Offsite Tape"}, {"Media", "TP0099L6"},
         {"Data Not Yet Copied", "9.00 TB"}}};
    const struct {
        std::vector<Record> media;
        const char* found;
    } cases[] = {
        {{row("Server Plan", "Primary", "TP0002L6", "1.07 TB"), row("Server Plan", "Primary", "DISK_V01", "2.50 TB")}, ""},
        {{row("Server Plan", "Primary", "TP0002L6", "148.00 GB")}, ""},
        {{row("Server Plan", "Primary", "TP0002L6", "100.00 GB"), row("Server Plan", "Snap", "TP0002L6", "48.76 GB"),
          row("Server Plan", "Primary", "Total", "8.08 TB")},
         ""},
        {{row("Server Plan", "Primary", "TP0002L6", "2.00 GB")},
         "TP0002L6: 148.76 GB not yet copied to Offsite Tape in the storage policy report, 2.00 GB on Primary on the "
         "medium in the media report"},
        {{row("Server Plan", "Offsite Tape", "TP0002L6", "1.07 TB"), row("Laptop Plan", "Primary", "TP0002L6", "1.07 TB")},
         "TP0002L6: 148.76 GB not yet copied to Offsite Tape in the storage policy report, none on the medium in the "
         "media report"},
    };
    for (const auto& c : cases) EXPECT_EQ(sweep::mediaDataDisagree(c.media, uncopied), c.found);
}

// The readiness summary named /mnt/disk1-3, which no library has; a mount
// path of the libraries and drives report is one the domain has.
TEST(SweepFacts, MountPathOfReadinessIsOneOfTheLibraries) {
    // The library report marks an offline mount path with an asterisk.
    const std::vector<Record> library = {{{"Mount Path", "/mnt/disk01/vol1"}}, {{"Mount Path", "/mnt/disk02/vol1*"}},
                                         {{"Mount Path", "/mnt/disk03/vol1"}}};
    auto readiness = [](const char* path) {
        return std::vector<Record>{{{"Mount Path", path}}, {{"Mount Path", "/mnt/disk01/vol1"}},
                                   {{"Mount Path", "No disk library needs more space."}}, {{"Mount Path", "N/A"}}};
    };
    const std::vector<std::string> names = {"readiness", "the library report"};
    EXPECT_EQ(sweep::namedNowhereElse(readiness("/mnt/disk02/vol1"), "Mount Path", library, "Mount Path", names), "");
    EXPECT_EQ(sweep::namedNowhereElse(readiness("/mnt/disk2"), "Mount Path", library, "Mount Path", names),
              "/mnt/disk2 is named in readiness, not in the library report");
    EXPECT_EQ(sweep::namedNowhereElse(readiness("/mnt/disk0"), "Mount Path", library, "Mount Path", names),
              "/mnt/disk0 is named in readiness, not in the library report");
}

// Readiness named SP_Gold, SP_Silver and SP_SQL, which no other kind has; a
// policy cell reads "POLICY/COPY", with "(*)" for a log policy, or hidden.
TEST(SweepFacts, PolicyOfReadinessIsOneOfTheDomain) {
    const std::vector<Record> known = {{{"Storage Policy", "Server Plan"}}, {{"Storage Policy", "Database Plan"}},
                                       {{"Storage Policy", "File Archive"}}};
    auto readiness = [](const char* cell) {
        return sweep::policiesOfCells({{{"Storage Policy", cell}},
                                       {{"Storage Policy", "Database Plan/Primary(*)"}},
                                       {{"Storage Policy", "Hidden from this user"}},
                                       {{"Storage Policy", "N/A"}}},
                                      "Storage Policy");
    };
    const std::vector<std::string> names = {"readiness", "the storage policy report"};
    EXPECT_EQ(sweep::namedNowhereElse(readiness("File Archive/Primary"), "Storage Policy", known, "Storage Policy",
                                      names),
              "");
    EXPECT_EQ(sweep::namedNowhereElse(readiness("SP_Gold/Primary"), "Storage Policy", known, "Storage Policy",
                                      names),
              "SP_Gold is named in readiness, not in the storage policy report");
    EXPECT_EQ(sweep::namedNowhereElse(readiness("Database/Primary"), "Storage Policy", known, "Storage Policy",
                                      names),
              "Database is named in readiness, not in the storage policy report");
}

// Jobs in copies counted 5 jobs on Server Plan / Primary, all of mgmtsrv01,
// while the job history held the policy's completed jobs of every day; a
// job of another agent on the same client, backup set and subclient, a
// failed one and one of a policy no list names are none of them.
TEST(SweepFacts, PrimaryCopyHoldsTheCompletedJobsOfItsSubclients) {
    const std::vector<Record> copies = {
        {{"Storage Policy", "Server Plan"}, {"Copy", "Primary"}, {"Copy Type", "Primary"}, {"Jobs on Copy", "3"}},
        {{"Storage Policy", "Server Plan"}, {"Copy", "Offsite Tape"}, {"Copy Type", "Selective"}, {"Jobs on Copy", "1"}},
        {{"Storage Policy", "Index Backup"}, {"Copy", "Primary"}, {"Copy Type", "Primary"}, {"Jobs on Copy", "0"}}};
    auto job = [](const char* policy, const char* copy, const char* id, const char* client) {
        return Record{{"Storage Policy", policy}, {"Storage Policy Copy", copy}, {"Job ID", id}, {"Client", client},
                      {"Agent type", "Windows File System"}, {"Backup set", "defaultBackupSet"}, {"Subclient", "default"}};
    };
    const std::vector<Record> listed = {job("Server Plan", "Primary", "3000100", "mgmtsrv01"),
                                        job("Server Plan", "Offsite Tape", "3000100", "mgmtsrv01"),
                                        job("Server Plan", "Primary", "3000101", "mgmtsrv01")};
    auto ran = [](const char* id, const char* status, const char* client, const char* agent) {
        return Record{{"Job ID", id},       {"Status", status},     {"Client", client}, {"Agent type", agent},
                      {"Backup set", "defaultBackupSet"}, {"Subclient", "default"}};
    };
    std::vector<Record> history = {ran("3000100", "Completed", "Management Server", "Windows File System"),
                                   ran("3000101", "Completed with errors", "mgmtsrv01", "Windows File System"),
                                   ran("3000102(remote-cell)", "Completed", "mgmtsrv01", "Windows File System"),
                                   ran("3000105", "Failed", "mgmtsrv01", "Windows File System"),
                                   ran("3000201", "Completed", "mgmtsrv01", "Workflow Engine"),
                                   ran("3000601", "Completed", "sqlprod01", "Windows File System")};
    const std::map<std::string, std::string> clients = {{"mgmtsrv01", "mgmtsrv01"},
                                                        {"Management Server", "mgmtsrv01"}};
    EXPECT_EQ(sweep::copyJobsAgainstHistory(copies, listed, history, clients), "");
    history.push_back(ran("3000103", "Completed", "mgmtsrv01", "Windows File System"));
    history.push_back(ran("3000104", "Completed", "mgmtsrv01", "Windows File System"));
    EXPECT_EQ(sweep::copyJobsAgainstHistory(copies, listed, history, clients),
              "Server Plan / Primary: 3 jobs on the copy in jobs in copies, 5 completed jobs of its subclients in the "
              "job history");
}

// Data aging listed the failed and killed jobs of Server Plan's subclients
// on its primary copy (422 jobs) where jobs in copies holds the completed
// ones (358).  A job aged on the copy, one waiting for a secondary copy and
// the copies data aging does not list are on none of its tables; a silo
// copy's jobs are those of its silo job list.
TEST(SweepFacts, DataAgingListsTheJobsOfTheCopyInJobsInCopies) {
    auto aging = [](const char* policy, const char* copy, const char* job) {
        return Record{{"Storage Policy", policy}, {"Copy", copy}, {"Job ID (Status)", job}};
    };
    std::vector<Record> aged = {aging("Server Plan", "Primary", "3000100 Completed"),
                                aging("Server Plan", "Primary", "3000101 Completed with warnings"),
                                aging("Server Plan", "Offsite Tape", "3000100 Completed"),
                                aging("File Archive", "Cloud Silo", "3000400 Completed")};
    const std::vector<Record> siloed = {
        {{"Storage Policy", "File Archive"}, {"Storage Policy Copy", "Cloud Silo"}, {"Job ID", "3000400"}}};
    const std::vector<Record> copies = {
        {{"Storage Policy", "Server Plan"}, {"Copy", "Primary"}, {"Copy Type", "Primary"}},
        {{"Storage Policy", "Server Plan"}, {"Copy", "Offsite Tape"}, {"Copy Type", "Selective"}},
        {{"Storage Policy", "Laptop Plan"}, {"Copy", "Laptop Secondary"}, {"Copy Type", "Selective"}}};
    auto on = [](const char* copy, const char* id, const char* copied, const char* agedOn) {
        return Record{{"Storage Policy", "Server Plan"}, {"Storage Policy Copy", copy}, {"Job ID", id},
                      {"Copied On", copied}, {"Aged On", agedOn}};
    };
    const std::vector<Record> listed = {
        on("Primary", "3000100", "N/A", "N/A"), on("Primary", "3000101", "N/A", "N/A"),
        on("Primary", "3000104", "N/A", "12/13/2026 22:13:20"), on("Offsite Tape", "3000100", "12/10/2026 01:33:00", "N/A"),
        on("Offsite Tape", "3000101", "N/A", "N/A"),
        Record{{"Storage Policy", "Laptop Plan"}, {"Storage Policy Copy", "Laptop Secondary"}, {"Job ID", "3001200"},
               {"Copied On", "12/11/2026 01:00:00"}, {"Aged On", "N/A"}}};
    EXPECT_EQ(sweep::agingJobsAgainstCopies(aged, copies, listed, siloed), "");
    aged.push_back(aging("Server Plan", "Primary", "3000103 Failed"));
    aged.push_back(aging("Server Plan", "Primary", "3000104 Completed"));
    aged.push_back(aging("Server Plan", "Offsite Tape", "3000101 Completed"));
    EXPECT_EQ(sweep::agingJobsAgainstCopies(aged, copies, listed, siloed),
              "Server Plan / Offsite Tape: jobs in data aging 2, jobs not aged in jobs in copies 1 (only in data "
              "aging: 3000101); Server Plan / Primary: jobs in data aging 4, jobs not aged in jobs in copies 2 (only "
              "in data aging: 3000103, 3000104)");
    EXPECT_EQ(sweep::agingJobsAgainstCopies({aging("Server Plan", "Primary", "3000100 Completed")}, copies, listed,
                                            siloed),
              "Server Plan / Primary: jobs in data aging 1, jobs not aged in jobs in copies 2 (only in jobs in "
              "copies: 3000101)");
}

// Job status tracking put File Archive's primary copy on Disk Library 01
// while the media report listed tapes of TapeLib01 under it; a library is
// the same under its alias.
TEST(SweepFacts, MediaOfACopyAreInItsLibrary) {
    const std::vector<Record> tracking = {
        {{"Storage Policy", "File Archive"}, {"Copy", "Primary"}, {"Library", "Disk Library 01"}},
        {{"Storage Policy", "Server Plan"}, {"Copy", "Offsite Tape"}, {"Library", "Tape Library 01"}}};
    auto medium = [](const char* copy, const char* barcode, const char* library) {
        return Record{{"Storage Policy", "File Archive"}, {"Copy", copy}, {"Barcode", barcode}, {"Library", library}};
    };
    std::vector<Record> media = {medium("Primary", "DISK_V01", "DiskLib01"), medium("Primary", "Total", ""),
                                 medium("Cloud Silo", "CLOUD_C01", "CloudLib01"),
                                 medium("Primary", "No media hold data of this copy", "No media hold data of this copy")};
    const std::map<std::string, std::string> libraries = {{"DiskLib01", "DiskLib01"},
                                                          {"Disk Library 01", "DiskLib01"},
                                                          {"TapeLib01", "TapeLib01"},
                                                          {"Tape Library 01", "TapeLib01"}};
    EXPECT_EQ(sweep::copyLibrariesDisagree(tracking, media, libraries), "");
    media.push_back(medium("Primary", "TP0002L6", "TapeLib01"));
    EXPECT_EQ(sweep::copyLibrariesDisagree(tracking, media, libraries),
              "File Archive / Primary: Disk Library 01 in job status tracking, TP0002L6 of TapeLib01 in the media "
              "report");
}

// Jobs in copies put job 3001201 of Laptop Plan / Primary on TP0002L6,
// which the media report did not list under that copy; a job's media are
// parted by blanks or line breaks, and a copy the media report lists no
// medium of (hidden from the user) is left out.
TEST(SweepFacts, JobMediaAreThoseOfItsCopy) {
    const std::vector<Record> media = {
        {{"Storage Policy", "Laptop Plan"}, {"Copy", "Primary"}, {"Barcode", "DISK_V01"}},
        {{"Storage Policy", "Laptop Plan"}, {"Copy", "Primary"}, {"Barcode", "DISK_V02"}},
        {{"Storage Policy", "Laptop Plan"}, {"Copy", "Primary"}, {"Barcode", "Total"}}};
    auto job = [](const char* copy, const char* id, const char* cell) {
        return Record{{"Storage Policy", "Laptop Plan"}, {"Storage Policy Copy", copy}, {"Job ID", id}, {"Media", cell}};
    };
    std::vector<Record> jobs = {job("Primary", "3001200", "DISK_V01"), job("Primary", "3001201 (A V)", "DISK_V02\nDISK_V01"),
                                job("Primary", "3001202", "N/A"), job("Laptop Secondary", "3001200", "TP0001L6")};
    EXPECT_EQ(sweep::jobMediaDisagree(jobs, media), "");
    jobs.push_back(job("Primary", "3001201 (A V)", "DISK_V02 TP0002L6"));
    jobs.push_back(job("Primary", "3001203", "TP0002L6"));
    EXPECT_EQ(sweep::jobMediaDisagree(jobs, media),
              "Laptop Plan / Primary: TP0002L6 holds job 3001201 and 1 more in jobs in copies, not in the media report");
}
