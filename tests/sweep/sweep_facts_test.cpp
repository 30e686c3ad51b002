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
// 2.00 GB on it; a figure within the rounding of the shown sizes is none.
TEST(SweepFacts, MediumHoldsWhatWaitsOnIt) {
    auto media = [](const char* size) {
        return std::vector<Record>{{{"Barcode", "TP0002L6"}, {"Data size", size}},
                                   {{"Barcode", "DISK_V01"}, {"Data size", "2.50 TB"}}};
    };
    const std::vector<Record> uncopied = {
        {{"Copy", "Offsite Tape"}, {"Media", "TP0002L6"}, {"Data Not Yet Copied", "148.76 GB"}},
        {{"Copy", "Offsite Tape"}, {"Media", "TP0099L6"}, {"Data Not Yet Copied", "9.00 TB"}}};
    EXPECT_EQ(sweep::mediaDataDisagree(media("1.07 TB"), uncopied), "");
    EXPECT_EQ(sweep::mediaDataDisagree(media("148.00 GB"), uncopied), "");
    EXPECT_EQ(sweep::mediaDataDisagree(media("2.00 GB"), uncopied),
              "TP0002L6: 148.76 GB not yet copied to Offsite Tape in the storage policy report, 2.00 GB on the "
              "medium in the media report");
    // One medium, two sizes under two copies; a total line is no medium.
    std::vector<Record> withTotals = media("1.07 TB");
    withTotals.push_back({{"Barcode", "Total"}, {"Data size", "3.57 TB"}});
    withTotals.push_back({{"Barcode", "Total"}, {"Data size", "8.08 TB"}});
    EXPECT_EQ(sweep::mediaDataDisagree(withTotals, uncopied), "");
    std::vector<Record> twice = media("1.07 TB");
    twice.push_back({{"Barcode", "TP0002L6"}, {"Data size", "2.00 GB"}});
    EXPECT_EQ(sweep::mediaDataDisagree(twice, {}), "TP0002L6: the media report gives it 1.07 TB and 2.00 GB");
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
