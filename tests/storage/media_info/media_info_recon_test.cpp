// The media information report's tables around the media table: the media
// whose bar code another medium carries too, the disk-library
// reconciliation tables (and the setting that hides them), their cells, and
// the snapshots pruned on the array, on copies of the demo database.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "DelimitedText.h"
#include "Db/Proc/RptSnapReconExtPrunedSnaps.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "MediaInfoRows.h"
#include "ReportJob.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "genRepStatus.h"
#include "report/storage/media_info/genReportsMediaInfo.h"

namespace {

constexpr long long kHtmlTask = 77661;
constexpr long long kCsvTask = 77663;
const char* const kOrphanTitle = "Jobs whose data the disk library reconciliation did not find (orphan jobs)";
const char* const kDanglingTitle = "Volumes holding no job the database knows (dangling volumes)";
const char* const kPrunedTitle = "Volumes pruned by the disk library reconciliation";

std::string runOne(ReportJobRunner& runner, long long job, long long task, int status = GEN_REP_SUCCESS) {
    const ReportJobResult r = runner.run(job, 7766, task);
    EXPECT_EQ(r.status, status) << runner.logs().all();
    EXPECT_EQ(r.files.size(), 1u);
    return r.files.empty() ? std::string() : testfiles::readFile(r.files[0]);
}

void evenTables(const std::string& html) {
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    for (const std::vector<int>& t : htmlcheck::tableRowWidths(html))
        for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i], t[0]) << "row " << i;
}

}  // namespace

// The three reconciliation tables of the demo rows, in HTML and in text, and
// none of them with the hide setting.
TEST(MediaInfoRecon, TablesAndTheHideSetting) {
    ReportJobRunner runner("rpt-media-recon-tables");
    const std::string html = runOne(runner, 768101, kHtmlTask);
    evenTables(html);
    const std::string orphan = htmlcheck::tableHolding(html, kOrphanTitle);
    for (const char* p : {">2900007<", ">fileserver01<", ">Windows File System<", ">File Archive<BR>[Primary]<",
                          ">2900008<", ">mail01<", ">Exchange Mailbox<",
                          ">Disk Library 01<BR>[ma02]<", ">3600001<", ">Library<BR>[Media agents]<"})
        EXPECT_NE(orphan.find(p), std::string::npos) << p;
    const std::string dangling = htmlcheck::tableHolding(html, kDanglingTitle);
    for (const char* p : {">/mnt/disklib01/mp1/v_42<", ">v_43<", ">12<", ">1073741824<", ">Database Plan<BR>[Primary]<"})
        EXPECT_NE(dangling.find(p), std::string::npos) << p;
    // Volume 43 has no chunks: the not-available text.
    EXPECT_NE(dangling.find(">N/A<"), std::string::npos);
    const std::string pruned = htmlcheck::tableHolding(html, kPrunedTitle);
    for (const char* p : {">/mnt/disklib01/mp1/v_17<", ">bucket-archive/v_18<", ">Pruned, volume folder removed<",
                          ">Pruning failed: mount path not reachable<"})
        EXPECT_NE(pruned.find(p), std::string::npos) << p;
    EXPECT_LT(html.find(kOrphanTitle), html.find(kDanglingTitle));
    EXPECT_LT(html.find(kDanglingTitle), html.find(kPrunedTitle));
    EXPECT_LT(html.find(">Summary<"), html.find(kOrphanTitle));

    // Text: the joins are a blank, every line of a table has its header's fields.
    const std::string text = runOne(runner, 768102, kCsvTask);
    const size_t at = text.find(kDanglingTitle);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string header =
        "Storage policy [copy],Library [Media agents],Partition Path,Chunks,Size [bytes],Reconciliation job ID,Reconciled on,"
        "Pruned on,Prune status,";
    EXPECT_NE(text.find(header, at), std::string::npos) << text.substr(at);
    EXPECT_NE(text.find("Server Plan [Primary],Disk Library 01 [ma02],/mnt/disklib01/mp1/v_42,12,1073741824,3600001,", at),
              std::string::npos)
        << text.substr(at);
    EXPECT_EQ(text.find("<BR>"), std::string::npos);

    // The tables follow the job's selection: the tape library alone has no
    // reconciliation findings.
    const std::string tapeOnly = runOne(runner, 768104, 77664);
    for (const char* title : {kOrphanTitle, kDanglingTitle, kPrunedTitle})
        EXPECT_EQ(tapeOnly.find(title), std::string::npos) << title;

    runner.installation().setSetting("Reports", "bHideMagReconDnglngAndPrundVolData", "1");
    const std::string hidden = runOne(runner, 768103, kHtmlTask);
    for (const char* title : {kOrphanTitle, kDanglingTitle, kPrunedTitle})
        EXPECT_EQ(hidden.find(title), std::string::npos) << title;
    EXPECT_NE(hidden.find(">Summary<"), std::string::npos);
    evenTables(hidden);
}

// Two media carry one bar code: the table of three columns in the alert
// colour and the note naming it; a lookup that fails writes neither and the
// report ends with 3.
TEST(MediaInfoRecon, DuplicateBarCodes) {
    ReportJobRunner runner("rpt-media-recon-duplicates");
    const std::string html = runOne(runner, 768201, kHtmlTask);
    evenTables(html);
    const std::string table = htmlcheck::tableHolding(html, ">Media with duplicate bar codes<");
    const std::vector<std::vector<int>> widths = htmlcheck::tableRowWidths(table);
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_EQ(widths[0], (std::vector<int>{3, 3, 3, 3}));
    for (const char* p : {">Barcode<", ">Library<", ">Location<", "<tr bgcolor=\"#FF3366\" >", ">TP0103L6<",
                          ">Tape Library 01<", ">Iron Vault B<", ">Remote Tape Library<", ">Slot 3<"})
        EXPECT_NE(table.find(p), std::string::npos) << p;
    EXPECT_NE(html.find("Bar codes that more than one medium carries are listed in the table &quot;Media with "
                        "duplicate bar codes&quot;"),
              std::string::npos);
    EXPECT_LT(html.find(">Media with duplicate bar codes<"), html.find(">Summary<"));

    // In comma-separated text the note is one field, its quotes doubled.
    const std::string text = runOne(runner, 768203, kCsvTask);
    EXPECT_NE(text.find("\"#Bar codes that more than one medium carries are listed in the table \"\"Media with "
                        "duplicate bar codes\"\"\"\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(delimited::parse(text).error, "");

    BodyOverride failing(runner.databasePath(), "rptDuplicateBarcodes",
                         "SELECT 'X', '', '' UNION ALL SELECT abs(-9223372036854775807 - 1), '', '';");
    const std::string failed = runOne(runner, 768202, kHtmlTask, GEN_REP_DB_ERROR);
    evenTables(failed);
    EXPECT_EQ(failed.find("duplicate bar codes"), std::string::npos);
    EXPECT_NE(failed.find(">Summary<"), std::string::npos);
    EXPECT_NE(runner.logs().all().find("getDuplicateBarcodeList failed."), std::string::npos);
}

// A reconciliation table that cannot be read ends the report with 3: the
// table is closed, the tables after it are not written, the notes are; the
// rows before the error are written with their names escaped.
TEST(MediaInfoRecon, ReadErrorEndsTheRoad) {
    ReportJobRunner runner("rpt-media-recon-read-error");
    BodyOverride failing(runner.databasePath(), "RptMagReconGetDanglingVol",
                         "SELECT 1, 42, 1, 1, 2, 10, 0, 0, 0, 3, '/mnt/a', 'P<b>&', 'C', 'L', 'M' UNION ALL "
                         "SELECT abs(-9223372036854775807 - 1), 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '';");
    const std::string html = runOne(runner, 768301, kHtmlTask, GEN_REP_DB_ERROR);
    evenTables(html);
    EXPECT_NE(html.find(">/mnt/a/v_42<"), std::string::npos);
    // Names are data: escaped, the join is the report's own line break.
    EXPECT_NE(html.find(">P&lt;b&gt;&amp;<BR>[C]<"), std::string::npos);
    EXPECT_EQ(html.find(kPrunedTitle), std::string::npos);
    EXPECT_NE(html.find("Notes:"), std::string::npos);
    EXPECT_NE(runner.logs().all().find("Error fetching dangling mag job list. Error ["), std::string::npos);
}

// The volume folder of a mount path and a volume id.
TEST(MediaInfoRecon, VolumeFolder) {
    const struct {
        const char* path;
        int volume;
        const char* folder;
    } cases[] = {
        {"/mnt/lib1", 42, "/mnt/lib1/v_42"}, {"N/A", 42, "v_42"},
        {"", 42, "v_42"},                    {"", 0, ""},
        {"N/A", 0, ""},                      {"bucket", 7, "bucket/v_7"},
        {"D:\\lib\\", 7, "D:\\lib\\v_7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(genReportsMediaInfo::volumeFolder(c.path, c.volume), c.folder) << c.path << " " << c.volume;
}

// Prune status texts, and the cells of a volume row with no chunks.
TEST(MediaInfoRecon, PruneStatusAndChunks) {
    ReportJobRunner runner("rpt-media-recon-cells");
    genReportsMediaInfo rpt(1);
    EXPECT_EQ(rpt.getMagVolPruneStatus(0), "");
    EXPECT_EQ(rpt.getMagVolPruneStatus(100), "Pruned");
    EXPECT_EQ(rpt.getMagVolPruneStatus(202), "Pruning failed: access denied");
    EXPECT_EQ(rpt.getMagVolPruneStatus(150), "A prune status this system does not know (code 150)");
    RptMagReconGetPrunedVol_t row;
    EXPECT_EQ(rpt.volChunks(row).plain(), "N/A");
    row.o_NumOfChunks = 5;
    EXPECT_EQ(rpt.volChunks(row).plain(), "5");
}

// The snapshots pruned on the array, written directly in HTML and XML
// (neither road runs them): one row of the demo, its filter text bound as a
// value.
TEST(MediaInfoRecon, PrunedSnapshotsTable) {
    ReportJobRunner runner("rpt-media-recon-snaps");
    const std::string path = runner.installation().path("snaps.html");
    {
        genReportsMediaInfo rpt(1);
        rpt.setFormat(1);
        ASSERT_TRUE(rpt.setReportFile(path.c_str()));
        EXPECT_EQ(rpt.insertSnapReconExtPrunedSnapsTable(), GEN_REP_SUCCESS);
        std::fclose(rpt.getRptFile());
        rpt.setRptFile(nullptr);
    }
    const std::string html = testfiles::readFile(path);
    evenTables(html);
    for (const char* p : {">Snapshots pruned on the storage array, outside the platform<", ">Database Plan<BR>[Snap]<",
                          ">sqlprod01<", ">SQL Server<", ">/data/sqlprod01/db1<", ">3000521<", ">Array-East-01<",
                          ">Native engine<", ">Snapshot engine<", ">Storage array<"})
        EXPECT_NE(html.find(p), std::string::npos) << p;

    // Its XML twin: one element of the row.
    const std::string xmlPath = runner.installation().path("snaps.xml");
    {
        genReportsMediaInfo rpt(1);
        rpt.setFormat(12);
        ASSERT_TRUE(rpt.setReportFile(xmlPath.c_str()));
        EXPECT_EQ(rpt.insertSnapReconExtPrunedSnapsTableXml(), GEN_REP_SUCCESS);
        std::fclose(rpt.getRptFile());
        rpt.setRptFile(nullptr);
    }
    const std::string xml = testfiles::readFile(xmlPath);
    EXPECT_EQ(xml.find("<?xml"), std::string::npos);
    for (const char* p : {"<Rpt_ExtPrunedSnaps ", " application=\"SQL Server\"", " array=\"Array-East-01\"",
                          " client=\"sqlprod01\"", " copy=\"Snap\"", " snapJobId=\"3000521\"",
                          " sourcePath=\"/data/sqlprod01/db1\"", " storagePolicy=\"Database Plan\""})
        EXPECT_NE(xml.find(p), std::string::npos) << p << "\n" << xml;

    auto count = [](const char* filter) {
        RptSnapReconExtPrunedSnaps rec(nullptr);
        int rows = 0;
        int rc = rec.setValues(0, 0, filter);
        if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { ++rows; });
        EXPECT_EQ(rc, 0) << filter;
        return rows;
    };
    EXPECT_EQ(count(""), 1);
    EXPECT_EQ(count("/data/sqlprod01"), 1);
    EXPECT_EQ(count("x' OR '1'='1"), 0);
}
