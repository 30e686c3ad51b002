// The NAS backup report (7770) through the service: copy-name groups, the
// bar-code and file-marker cells of each archive file's chunks in HTML and
// in delimited text, no data, the failures of the procedure and of the
// lookups inside a row, and the chunk batch as the database receives it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "DelimitedText.h"
#include "Golden.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportFileText.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "UserRuns.h"
#include "genRepStatus.h"
#include "genReportBase.h"

#include "Db/Cursor/GetVolumeAndFileMarkerForArchFile.h"

namespace {

// One row of RptNASClients: client, archive file name and id, domain,
// backup time and level, storage policy, copy and its id (0: no copy).
std::string fileRow(const std::string& client, const std::string& name, int id, int time, int level,
                    const std::string& policy, const std::string& copy, int copyId) {
    return "SELECT " + sqlText(client) + ", " + sqlText(name) + ", " + std::to_string(id) + ", 2, " +
           std::to_string(time) + ", " + std::to_string(level) + ", " + sqlText(policy) + ", " + sqlText(copy) +
           ", " + std::to_string(copyId);
}

// Copy names "", A, A, B, A; "Server Plan" and "File Plan" share the copy
// name A; a name needing escaping; a time below 1; a level the report does
// not know.
std::string fixture(bool failAfter = false) {
    const std::vector<std::string> rows = {
        fileRow("fs01", "first <unnamed>", 11, 1765000000, 1, "Loose Plan", "", 0),
        fileRow("fs01", "three chunks", 12, 1765003600, 2, "Server Plan", "A", 1),
        fileRow("fs02", "no chunks", 13, 0, 4, "File Plan", "A", 1),
        fileRow("fs02", "on B", 14, 1765007200, 3, "Server Plan", "B", 2),
        fileRow("fs01 & co", "back on A", 15, 1765010800, 1, "Server Plan", "A", 1),
    };
    std::string sql;
    for (size_t i = 0; i < rows.size(); ++i) sql += (i ? " UNION ALL " : "") + rows[i];
    if (failAfter) sql += " UNION ALL SELECT abs(-9223372036854775808), '', 0, 0, 0, 0, '', '', 0";
    return "SELECT * FROM (" + sql + ") WHERE :jobId = :jobId;";
}

// Chunks: file 12 three (volume 902 has a medium without bar code), 11, 14
// and 15 one each, 13 none.  Volumes of the demo: 901 DISK_V01, 903
// CLOUD_C01.
const char* const kChunks =
    "SELECT v, m FROM (SELECT 901 AS v, 7 AS m, 11 AS f UNION ALL SELECT 903, 1, 12 UNION ALL SELECT 902, 2, 12 "
    "UNION ALL SELECT 901, 3, 12 UNION ALL SELECT 903, 4, 14 UNION ALL SELECT 901, 5, 15) "
    "WHERE f = :archFileId AND :hiveCellId = 2;";

std::string fileText(const ReportJobResult& r) { return reportfile::text(r); }
std::string table(const std::string& html) { return reportfile::firstTable(html); }
std::string textTable(const std::string& text) { return reportfile::linesFrom(text, "Storage Policy,", "\n\n\n"); }

class NasBackupsReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_runner = new ReportJobRunner("rpt-nas-backups");
        s_runner->installation().setSetting("Reports", "nDebugLevel", "10");
    }
    static void TearDownTestSuite() {
        delete s_runner;
        s_runner = nullptr;
    }
    ReportJobResult run(long long task) { return s_runner->run(++s_job, 7770, task); }
    static ReportJobRunner* s_runner;
    static long long s_job;
};
ReportJobRunner* NasBackupsReport::s_runner = nullptr;
long long NasBackupsReport::s_job = 777000;

TEST_F(NasBackupsReport, GroupsAndChunksGoldens) {
    BodyOverride files(s_runner->databasePath(), "RptNASClients", fixture());
    BodyOverride chunks(s_runner->databasePath(), "GetVolumeAndFileMarkerForArchFile", kChunks);
    const ReportJobResult html = run(77701);
    EXPECT_EQ(html.status, GEN_REP_SUCCESS);
    const std::string page = fileText(html);
    EXPECT_EQ(htmlcheck::balanceProblem(page), "");
    const std::string t = table(page);
    for (const auto& rows : htmlcheck::tableRowWidths(t))
        for (int width : rows) EXPECT_EQ(width, 8);
    expectGoldenFile("nas_backups", "groups.html", t);
    // The fourth (B) and the fifth (back on A) row open groups, with no
    // empty row between the groups.
    EXPECT_EQ(t.find("COLSPAN=8"), std::string::npos);
    EXPECT_EQ(htmlcheck::groupRows(t), (std::vector<std::vector<size_t>>{{4, 5}}));
    EXPECT_NE(t.find("CLOUD_C01<BR>&nbsp;<BR>DISK_V01<BR>"), std::string::npos);
    EXPECT_NE(t.find(">1<BR>2<BR>3<BR>"), std::string::npos);

    const ReportJobResult text = run(77702);
    EXPECT_EQ(text.status, GEN_REP_SUCCESS);
    const std::string lines = textTable(fileText(text));
    expectGoldenFile("nas_backups", "groups.csv", lines);
    const delimited::Records records = delimited::parse(lines, ',');
    ASSERT_TRUE(records.error.empty()) << records.error;
    std::vector<std::string> cells;
    for (const auto& r : records.records)
        if (r.size() == 9) cells.push_back(r[1] + "|" + r[6] + "|" + r[7]);
    EXPECT_EQ(cells, (std::vector<std::string>{"Copy|Media|File Marker", "N/A|DISK_V01|7",
                                               "A|CLOUD_C01; ; DISK_V01|1; 2; 3", "A|N/A|N/A", "B|CLOUD_C01|4",
                                               "A|DISK_V01|5"}));
}

// No archive file: the no-data message, no table, no notes; the job ends
// with the no-data cause.
TEST_F(NasBackupsReport, NoData) {
    BodyOverride files(s_runner->databasePath(), "RptNASClients",
                       "SELECT * FROM (" + fileRow("", "", 0, 0, 0, "", "", 0) + ") WHERE :jobId < 0;");
    for (long long task : {77701LL, 77702LL}) {
        const ReportJobResult r = run(task);
        EXPECT_EQ(r.status, GEN_REP_SUCCESS) << task;
        ASSERT_EQ(r.causes.size(), 1u) << task;
        EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_NO_DATA));
        const std::string out = fileText(r);
        EXPECT_NE(out.find("The report holds no data for the selected criteria."), std::string::npos) << task;
        EXPECT_EQ(out.find("Storage Policy"), std::string::npos) << task;
        EXPECT_EQ(out.find("Notes"), std::string::npos) << task;
        // No table started, none ended, and the page ends after the
        // no-data line.
        if (task == 77701) {
            EXPECT_EQ(out.find("<table"), std::string::npos);
            EXPECT_EQ(out.find("</table>"), std::string::npos);
            EXPECT_EQ(htmlcheck::balanceProblem(out), "");
        }
    }
}

// Failures: the procedure after rows, the chunks of one archive file, the
// bar-code lookup: each ends the report with 3, what was read stays.
TEST_F(NasBackupsReport, Failures) {
    const struct {
        const char* what;
        std::string files, chunks, barCodes;
        const char* kept;
        const char* log;
    } cases[] = {
        {"procedure after rows", fixture(true), kChunks, "", "back on A",
         "Problem reading from Cursor rptNASClients with option [job "},
        {"chunks of one archive file", fixture(),
         "SELECT * FROM (SELECT 901, 7 WHERE :archFileId = 11 UNION ALL SELECT abs(-9223372036854775808), 0 "
         "WHERE :archFileId = 12 AND :hiveCellId = 2);",
         "", "back on A", "Problem reading from Cursor, error ["},
        {"bar codes", fixture(), kChunks, "SELECT * FROM no_such_table WHERE :volumeId = :volumeId;", "back on A",
         "Error fetching the bar code of volume [901]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BodyOverride files(s_runner->databasePath(), "RptNASClients", c.files);
        BodyOverride chunks(s_runner->databasePath(), "GetVolumeAndFileMarkerForArchFile", c.chunks);
        std::unique_ptr<BodyOverride> barCodes;
        if (!c.barCodes.empty())
            barCodes.reset(new BodyOverride(s_runner->databasePath(), "rptVolumeBarCode", c.barCodes));
        const ReportJobResult r = run(77701);
        EXPECT_EQ(r.status, GEN_REP_DB_ERROR);
        const std::string out = fileText(r);
        EXPECT_EQ(htmlcheck::balanceProblem(out), "");
        EXPECT_NE(out.find(c.kept), std::string::npos);
        EXPECT_NE(out.find("Notes"), std::string::npos);
        EXPECT_TRUE(s_runner->logs().contains(c.log));
    }
}

// The chunk batch as the database gets it: the text as written, its two
// holes filled with the archive file and its domain, signed.
TEST(NasBackupsRecords, ChunkBatchText) {
    GetVolumeAndFileMarkerForArchFile rec(nullptr);
    ASSERT_EQ(rec.setValues(503, 2), 0);
    expectGoldenFile("nas_backups", "chunk_batch.sql", rec.getArgumentText());
    ASSERT_EQ(rec.setValues(-1, -2), 0);
    EXPECT_NE(rec.getArgumentText().find("SET @i_archFileId\t= -1 \n SET @i_hiveCellId \t= -2 \n"), std::string::npos);
}

// The demo: the archive files of the job's user's clients, grouped by copy.
TEST_F(NasBackupsReport, DemoTasks) {
    const ReportJobResult r = run(77702);
    EXPECT_EQ(r.status, GEN_REP_SUCCESS);
    const delimited::Records records = delimited::parse(textTable(fileText(r)), ',');
    ASSERT_TRUE(records.error.empty()) << records.error;
    std::vector<std::string> files;
    for (const auto& f : records.records)
        if (f.size() == 9) files.push_back(f[1] + "|" + f[3] + "|" + f[6] + "|" + f[7]);
    EXPECT_EQ(files, (std::vector<std::string>{
                         "Copy|Archive File|Media|File Marker",
                         "Primary|NAS_fileserver01_projects_full|DISK_V03|3",
                         "Cloud Silo|NAS_fileserver01_projects_silo|CLOUD_C01|4",
                         "Primary|NAS_fileserver01_home_full|DISK_V01; DISK_V02; DISK_V01|12; 1; 13",
                         "Primary|NAS_sqlprod01_data_diff|N/A|N/A",
                         "Offsite Tape|NAS_fileserver01_home_tape|TP0001L6;|5; 1",
                     }));
}


// The notes name every colour the table paints its rows in, with words
// for each: the legend cell of the colour is under the notes heading.
TEST_F(NasBackupsReport, NotesLegendNamesEveryRowColour) {
    const ReportJobResult r = run(77701);
    EXPECT_EQ(r.status, GEN_REP_SUCCESS);
    const std::string page = fileText(r);
    const size_t notes = page.find("Notes:");
    ASSERT_NE(notes, std::string::npos) << page;
    std::set<std::string> colours;
    for (const auto& t : htmlcheck::tableMarkup(table(page)))
        for (const auto& row : t.rows)
            for (const auto& cell : row) {
                const size_t at = cell.attributes.find("bgcolor=\"");
                if (cell.header || at == std::string::npos) continue;
                const std::string colour = cell.attributes.substr(at + 9, cell.attributes.find('"', at + 9) - at - 9);
                if (colour != "#cccccc") colours.insert(colour);
            }
    EXPECT_EQ(colours, (std::set<std::string>{"#ffcc99"}));
    EXPECT_NE(page.find("<LI>Row colours show the kind of row:\n<table ", notes), std::string::npos) << page;
    EXPECT_NE(page.find("<td bgcolor=\"#FFCC99\" valign=\"top\" align=\"center\" border=0 width=\"20%\"><font "
                        "size=1>Archive file of a NAS backup</font></td>",
                        notes),
              std::string::npos)
        << page.substr(notes);
}

// The job's user decides: the archive files of the clients he may see,
// with the names of the storage policies he may see.  jsmith (user 2) may
// see sqlprod01 and Server Plan, mlee (3) fileserver01 and, through her
// group, sqlprod01, but no policy: her cells read "Hidden from this user"
// where the file has a policy, the copy with its kind (primary, secondary
// 2), stay empty (N/A) where it has none, and read hidden where the file's
// policy cannot be read (the report then ends with 3); atorres (6) her
// laptops alone, which have none.
TEST_F(NasBackupsReport, TheJobsUserSeesTheFilesOfHisClients) {
    const std::string hidden = "Hidden from this user|Hidden from this user|";
    const std::string primary = "Hidden from this user|Hidden from this user (primary copy)|";
    const std::string secondary = "Hidden from this user|Hidden from this user (secondary copy 2)|";
    const std::vector<std::string> allHidden = {
        primary + "NAS_fileserver01_projects_full", secondary + "NAS_fileserver01_projects_silo",
        primary + "NAS_fileserver01_home_full", primary + "NAS_sqlprod01_data_diff",
        secondary + "NAS_fileserver01_home_tape"};
    struct Case {
        int user;
        const char* what;
        std::string setup, undo;  // SQL around the run
        int status;
        std::vector<std::string> files;  // policy|copy|archive file
    };
    const std::vector<Case> cases = {
        {2, "", "", "", GEN_REP_SUCCESS, {"Server Plan|Primary|NAS_sqlprod01_data_diff"}},
        {3,
         "policies hidden",
         "",
         "",
         GEN_REP_SUCCESS,
         allHidden},
        {3,
         "a file without policy",
         "UPDATE RptNasArchFile SET copyId = 99 WHERE archFileId = 504; "
         "UPDATE archFile SET archGroupId = 0 WHERE id = 504;",
         "UPDATE RptNasArchFile SET copyId = 1 WHERE archFileId = 504; "
         "UPDATE archFile SET archGroupId = 1 WHERE id = 504;",
         GEN_REP_SUCCESS,
         {"N/A|N/A|NAS_sqlprod01_data_diff", primary + "NAS_fileserver01_projects_full",
          secondary + "NAS_fileserver01_projects_silo", primary + "NAS_fileserver01_home_full",
          secondary + "NAS_fileserver01_home_tape"}},
        {3,
         "a file whose policy cannot be read",
         "UPDATE archFile SET hiveCellId = 9 WHERE id = 504;",
         "UPDATE archFile SET hiveCellId = 2 WHERE id = 504;",
         GEN_REP_DB_ERROR,
         {primary + "NAS_fileserver01_projects_full", secondary + "NAS_fileserver01_projects_silo",
          primary + "NAS_fileserver01_home_full", hidden + "NAS_sqlprod01_data_diff",
          secondary + "NAS_fileserver01_home_tape"}},
        {6, "", "", "", GEN_REP_SUCCESS, {}},
    };
    const std::string db = s_runner->databasePath();
    const std::string options = scalarSqlite(db, "SELECT xmlOptions FROM TM_Task WHERE taskId = 77702");
    for (const Case& c : cases) {
        SCOPED_TRACE("user " + std::to_string(c.user) + " " + c.what);
        runTaskAsUser(db, 77702, c.user);
        if (!c.setup.empty()) execSqlite(db, c.setup);
        const ReportJobResult r = run(77702);
        if (!c.undo.empty()) execSqlite(db, c.undo);
        execSqlite(db, "UPDATE TM_Task SET ownerId = 1, userId = 1, xmlOptions = " + sqlText(options) +
                           " WHERE taskId = 77702;");
        EXPECT_EQ(r.status, c.status);
        const delimited::Records records = delimited::parse(textTable(fileText(r)), ',');
        ASSERT_TRUE(records.error.empty()) << records.error;
        std::vector<std::string> files;
        for (const auto& f : records.records)
            if (f.size() == 9 && f[3] != "Archive File") files.push_back(f[0] + "|" + f[1] + "|" + f[3]);
        EXPECT_EQ(files, c.files);
        if (c.files.empty()) {
            ASSERT_EQ(r.causes.size(), 1u);
            EXPECT_EQ(r.causes[0].messageId, genReportBase::getGUIErrorId(GEN_REP_NO_DATA));
        } else if (c.status == GEN_REP_SUCCESS) {
            EXPECT_TRUE(r.causes.empty());
        }
    }
}

// In HTML the hidden copies stay four groups, as the administrator's: a
// rule over the first row of each new copy (mlee's 77701 read five rows as
// one).
TEST_F(NasBackupsReport, HiddenCopiesKeepTheirGroupsInHtml) {
    const std::string db = s_runner->databasePath();
    const std::string options = scalarSqlite(db, "SELECT xmlOptions FROM TM_Task WHERE taskId = 77701");
    std::vector<size_t> separators;
    for (int user : {1, 3}) {
        if (user != 1) runTaskAsUser(db, 77701, user);
        const std::string t = table(fileText(run(77701)));
        EXPECT_EQ(t.find("COLSPAN=8"), std::string::npos);
        separators.push_back(htmlcheck::groupRows(t).at(0).size());
    }
    execSqlite(db, "UPDATE TM_Task SET ownerId = 1, userId = 1, xmlOptions = " + sqlText(options) +
                       " WHERE taskId = 77701;");
    EXPECT_EQ(separators, (std::vector<size_t>{3, 3}));
}

}  // namespace
