// The media tables of the data aging report on small seeded run tables:
// disk media (store, library and copy groups, their resets, colours, sizes,
// the pruning failure list and the totals with the pending space) and
// recyclable media (library and location groups, the count-once rule, the
// totals; zero totals when there are no rows), in HTML and in
// comma-separated text (golden files).  Their failure paths are in the
// failure table of data_aging_failure_test.cpp.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "DataAgingTestSupport.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "TestFiles.h"

namespace {

using Report = genReportsDataAgingTroubleShooting;

constexpr unsigned long long kJob = 5000001;

// Copy 1 (primary) and copy 3 (secondary, type 2) of two policies.  Disk
// media (type 10001): store 94 (sealed, kept) holds two volumes of library
// 3, copy 1; store 95 (would be pruned) the same library and copy again, so
// its library and copy cells start anew; no store: library 4, copy 3.
// Recyclable media (tape): library 2 with medium 9601 in two copies (one
// medium: counted once, in every format; copy 3's job on it stays, so it is
// not recycled), 9602 in the same location, 9603 exported in a container.  Names carry mark-up characters, which the cells escape.
const char* const kRunTables =
    "INSERT INTO \"#CopyIdInfo\" (PolicyId, PrimaryCopyId, CopyId, CopyType, RetentionCycles, RetentionDays, "
    "PolicyName, CopyName, AgingRuleFlags, isActive) VALUES "
    "(1, 1, 1, 1, 2, 14, 'Plan <A&B>', 'Primary', 0, 1), (2, 1, 3, 2, 2, 30, 'Archive', 'Sync&Copy', 8, 1);"
    "INSERT INTO \"#JobMediaPruneInfo\" (PruneStatus, JobId, HiveCellId, AppId, AppFlags, CopyId, VolumeId, BarCode, "
    "MediaTypeId, MountPathTypeId, VolumeEstAgingDate, MediaPruneStatus, LibraryId, LibraryName, NumJobonVolCopy, "
    "volumeFlags, mediaId, mediaSideId, MediaLocationId, ExportlocationId, ContainerId, SIDBStoreId, SIDBStoreName, "
    "SIDBStatus, SIDBFlags, StoreEstAgingDate, StorePruneStatus, NumJobonStoreCopy) VALUES "
    "(1, 1, 2, 1, 0, 1, 9501, 'CLD<1>', 10001, 3, 0, 1, 3, 'Cloud&Lib', 1, 0, 0, 0, 0, 0, 0, 94, 'Store<1>', 1, 0, "
    "-1, 0, 3),"
    "(1, 2, 2, 1, 0, 1, 9502, 'CLD2', 10001, 3, 1767225600, 0, 3, 'Cloud&Lib', 2, 0, 0, 0, 0, 0, 0, 94, 'Store<1>', "
    "1, 0, -1, 0, 3),"
    "(0, 3, 2, 1, 0, 1, 9502, 'CLD2', 10001, 3, 1767225600, 0, 3, 'Cloud&Lib', 2, 0, 0, 0, 0, 0, 0, 94, 'Store<1>', "
    "1, 0, -1, 0, 3),"
    "(1, 4, 2, 1, 0, 1, 9503, 'CLD3', 10001, 3, 0, 1, 3, 'Cloud&Lib', 1, 0, 0, 0, 0, 0, 0, 95, 'Store2', 0, 0, "
    "1767225600, 1, 1),"
    "(0, 5, 2, 1, 0, 3, 9504, 'CLD4', 10001, 7, -1, 0, 4, 'Cloud2', 1, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 1),"
    "(1, 6, 2, 1, 0, 1, 9601, 'TP<1>', 1, 0, 0, 1, 2, 'Tape<Lib>', 1, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 1),"
    "(0, 7, 2, 1, 0, 3, 9601, 'TP<1>', 1, 0, 1767225600, 0, 2, 'Tape<Lib>', 1, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, "
    "1),"
    "(0, 8, 2, 1, 0, 1, 9602, 'TP2', 1, 0, -1, 0, 2, 'Tape<Lib>', 1, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 1),"
    "(1, 9, 2, 1, 0, 1, 9603, 'TP3', 1, 0, 0, 1, 2, 'Tape<Lib>', 1, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 1);"
    "DELETE FROM DaVolumeMedia; INSERT INTO DaVolumeMedia (volumeId, mediaId, dataSize, pendingSize, "
    "mediaLocationId, exportLocationId, exportLocation, containerId, containerName) VALUES "
    "(9501, 9501, 1073741824, 536870912, 1, 0, '', 0, ''), (9502, 9502, 3221225472, 0, 1, 0, '', 0, ''),"
    "(9503, 9503, 0, 1073741824, 1, 0, '', 0, ''), (9504, 9504, 2147483648, 0, 1, 0, '', 0, ''),"
    "(9601, 9601, 4294967296, 0, 1, 0, '', 0, ''), (9602, 9602, 1073741824, 0, 1, 0, '', 0, ''),"
    "(9603, 9603, 1610612736, 0, 3, 21, 'Vault <North>', 31, 'Box A&B');"
    "DELETE FROM DaPruneFailure; INSERT INTO DaPruneFailure (volumeId, errorCode) VALUES "
    "(9501, 12), (9501, 7), (9502, 999);";

class DataAgingMedia : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_inst = datest::fixtureInstallation("rpt-data-aging-media", ""); }
    static void TearDownTestSuite() { datest::closeFixture(s_inst); }
    static std::unique_ptr<TempInstallation> s_inst;

    // Both media tables as the layout writes them: format 1 (HTML) or 2
    // (comma-separated); seeded with the fixture unless empty is asked.
    std::string mediaTables(long format, bool seeded = true) {
        datest::StepRun run(kJob);
        Report& r = run.report();
        EXPECT_EQ(r.createRptTempTbl(), 0);
        if (seeded) run.exec(kRunTables);
        r.setFormat(format);
        if (format == 2) r.setTextDelim(",");
        const std::string path = s_inst->path("media.out");
        FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr);
        r.setRptFile(f);
        EXPECT_EQ(r.setMMErrorCodesForPruningFailures(), 0);
        EXPECT_EQ(r.outputMediaInfo(0), 0);
        r.printMediaColumnHeader(1);
        EXPECT_EQ(r.outputMediaInfo(1), 0);
        if (format != 2) r.endTable();
        r.setRptFile(nullptr);
        std::fclose(f);
        return testfiles::readFile(path);
    }
};
std::unique_ptr<TempInstallation> DataAgingMedia::s_inst;

TEST_F(DataAgingMedia, BothTablesInHtml) {
    const std::string html = mediaTables(1);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    const auto tables = htmlcheck::tableRowWidths(html);
    ASSERT_EQ(tables.size(), 2u) << html;
    for (int width : tables[0]) EXPECT_EQ(width, 8) << html;
    for (int width : tables[1]) EXPECT_EQ(width, 7) << html;
    expectGoldenFile("data_aging", "media_tables.html", html);
    for (const char* fragment : {
             // store 94: sealed and kept, never aged; spans its two rows
             "ROWSPAN=2 ALIGN=\"CENTER\" VALIGN=TOP BGCOLOR=\"#CC9999\"><font size=2>94<BR>Store&lt;1&gt;<BR>Never"
             "<BR>(Sealed)<BR></font>",
             // a new store opens its library and copy cells again
             "BGCOLOR=\"#CCFFCC\"><font size=2>95<BR>Store2<BR>",
             "Plan &lt;A&amp;B&gt; /<BR>Primary<BR>(Primary)",
             "Cloud&amp;Lib",
             // 2^30 bytes right-aligned in seven characters
             "   1.00",
             // the failure list: one item per code, the unknown code too
             "<UL><LI>The mount path could not be reached\n<LI>Access to the mount path was denied\n</UL>",
             "<LI>Unknown media-management error\n",
             // no store
             "BGCOLOR=\"#FFCC99\"><font size=2>N/A</font>",
             // totals: pending space added to the space freed (1 + 1.5 + 0.5 + 1 GB)
             "Space that aging would free: 4.00 GB (Applicable only for non-deduplicated data)<BR> Space that stays "
             "after aging: 3.50 GB (Applicable only for non-deduplicated data)",
             // recyclable: medium 9601 counted once and not recycled (copy
             // 3's job on it stays): only 9603 is, with its 1.5 GB
             "Recyclable media: 3<BR>Media that would be recycled: 1<BR>Space that recycling would free: 1.50 GB<BR>",
             "Exported<BR>Export location:Vault &lt;North&gt;<BR>Container:Box A&amp;B",
             "TP&lt;1&gt;"})
        EXPECT_NE(html.find(fragment), std::string::npos) << fragment << "\n" << html;
}

TEST_F(DataAgingMedia, BothTablesInText) {
    const std::string csv = mediaTables(2);
    expectGoldenFile("data_aging", "media_tables.csv", csv);
    const delimited::Records rec = delimited::parse(csv, ',');
    ASSERT_EQ(rec.error, "");
    // Every header and medium line has the header's fields: 9 disk, 8 recyclable.
    size_t disk = 0, recyclable = 0;
    for (const auto& fields : rec.records) {
        const std::string line = fields.empty() ? "" : fields[0];
        if (fields.size() <= 1) continue;
        if (fields.size() == 9)
            ++disk;
        else if (fields.size() == 8)
            ++recyclable;
        else
            ADD_FAILURE() << fields.size() << " fields: " << line;
    }
    EXPECT_EQ(disk, 1u + 4u);        // header and four disk media
    EXPECT_EQ(recyclable, 1u + 4u);  // header and four recyclable rows
    for (const char* fragment : {"#The mount path could not be reached #Access to the mount path was denied",
                                 "Recyclable media: 3", "Media that would be recycled: 1",
                                 "Space that recycling would free: 1.50 GB",
                                 "Store<1>", "Exported, Export location:Vault <North>, Container:Box A&B"})
        EXPECT_NE(csv.find(fragment), std::string::npos) << fragment << "\n" << csv;
}

// No media at all: no disk table; the recyclable table still has its header
// and zero totals.
TEST_F(DataAgingMedia, EmptyTables) {
    const std::string html = mediaTables(1, false);
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    EXPECT_EQ(html.find("Disk media"), std::string::npos);
    EXPECT_NE(html.find("Recyclable media</"), std::string::npos) << html;
    EXPECT_NE(html.find("Recyclable media: 0<BR>Media that would be recycled: 0<BR>Space that recycling would "
                        "free: 0.00 GB"),
              std::string::npos)
        << html;
}

// The failure list: blanks around codes and an empty piece between commas.
TEST_F(DataAgingMedia, FailureListItems) {
    datest::StepRun run(kJob);
    Report& r = run.report();
    r.setFormat(1);
    struct Case {
        const char* codes;
        const char* html;
    } cases[] = {
        {" 12, ,7 ", "<UL><LI>Access to the mount path was denied\n<LI>The mount path could not be reached\n</UL>"},
        {"", ""},
        {"  ", ""},
        {nullptr, ""},
        {"x", "<UL><LI>No error was recorded for the pruning\n</UL>"},
        {",,27,", "<UL><LI>The media agent of the mount path is offline\n</UL>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes ? c.codes : "(null)");
        EXPECT_EQ(r.getMountPathFailureReason(c.codes).html(), c.html);
    }
    r.setFormat(2);
    EXPECT_EQ(r.getMountPathFailureReason(" 12, ,7 ").plain(),
              "#Access to the mount path was denied #The mount path could not be reached ");
}

}  // namespace

