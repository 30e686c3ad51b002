// The jobs in storage policy copies report on the demo database, in the
// test process: the summary's cells, the job lists' cells, the field counts
// of the delimited text, and the statuses of the failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "Golden.h"
#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "JicTestSupport.h"
#include "SqliteExec.h"
#include "report/storage/jobs_in_copies/genReportJobsInAGC.h"

using namespace jictest;

namespace {

// Every row of every table has the width of the table's first row.
void expectEvenTables(const std::string& html) {
    EXPECT_EQ(htmlcheck::balanceProblem(html), "");
    for (const auto& widths : htmlcheck::tableRowWidths(html))
        for (size_t i = 1; i < widths.size(); ++i) EXPECT_EQ(widths[i], widths[0]) << "row " << i;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(JobsInCopiesReport, HtmlCellsOfTheSummaryAndTheLists) {
    RunSetup setup;
    setup.flags = 0x2000000 | 0x10000;  // jobs per policy, media
    setup.selection += "<copyJobsOptions sizeUnit=\"1\"/>";
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0);
    expectEvenTables(run.output);
    const std::string& h = run.output;
    for (const char* words : {
             // primary copy: N/A over the last seven columns
             "<td COLSPAN=7 ALIGN=\"CENTER\" VALIGN=TOP BGCOLOR=\"#FFFFFF\" ><font size=2>N/A</font></TD>",
             // copy 2: 1.000 GB per hour
             "1.000",
             // sizes in MB with the unit in the caption
             "Data Size (MB)",
             // job cells: id, break, status with symbols (one blank between two)
             " 3000101<BR>(A<SUP>EX</SUP>)", " 3000103<BR>(A<SUP>CP</SUP> <SUP>MS</SUP>)",
             " 3001700<BR>(A<SUP>EX</SUP><SUP>External</SUP>)",
             // destination copies of aux-copy state 1, and state 1 without entry
             "Offsite Tape<BR>", "Not Copied Yet",
             // the note row of a copy that is not the primary, escaped
             "Waiting for a drive &lt;LTO-7&gt; &amp; a slot", "Extended by the year-end rule",
             // the store name escaped
             "Cloud Store &lt;1&gt;",
             // the titles of the four lists
             "Jobs in Storage Policies", "Jobs in Extended Retention Copies", "Jobs in Storage Policy Copies",
             "Jobs in Silo Copies"})
        EXPECT_NE(h.find(words), std::string::npos) << words;
    // The note of a job on a policy's primary copy is never written.
    EXPECT_EQ(h.find("audit"), std::string::npos);
    // The silo volumes under a job are the media its copy is on, named as
    // the media reports name them.
    const size_t silo = h.find("Jobs in Silo Copies");
    ASSERT_NE(silo, std::string::npos);
    EXPECT_NE(h.find("Cloud Store &lt;1&gt;", silo), std::string::npos);
    EXPECT_NE(h.find("CLOUD_C01<BR>", silo), std::string::npos);
    // Not the media of the job's other copies, which the other lists show.
    const std::string siloTable = htmlcheck::tableHolding(h, "Jobs in Silo Copies");
    for (const char* medium : {"DISK_V01", "TP0001L6"}) {
        EXPECT_NE(h.find(medium), std::string::npos) << medium;
        EXPECT_EQ(siloTable.find(medium), std::string::npos) << medium;
    }
}

// The page's row colours are those of the job data-status legend: a row of
// the copy or client summary painted in one of them would read as a data
// status (a copy with jobs to copy as "Unavailable", one without as
// "Extended retention").  The summary's rows are plain; what they hold is
// in their cells.
TEST(JobsInCopiesReport, SummaryRowsCarryNoDataStatusColour) {
    RunSetup setup;
    setup.flags = 0x2000000 | 0x10000;  // jobs per policy, media
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0);
    const std::string legend = htmlcheck::tableHolding(run.output, "Extended retention");
    ASSERT_NE(legend.find("Unavailable"), std::string::npos) << "the data-status legend";
    const struct {
        const char* table;
        const char* row;  // a row of it
    } tables[] = {{"Data on Storage Policy Copies", ">Offsite Tape<"},
                  {"Data on Storage Policy Copies", ">Cloud Silo<"},
                  {"Data on Storage Policy Copies", ">Primary<"},
                  {"Data on Auxiliary Copies by Client", ">fileserver01<"}};
    for (const auto& t : tables) {
        SCOPED_TRACE(std::string(t.table) + " " + t.row);
        const std::string table = htmlcheck::tableHolding(run.output, t.table);
        const size_t at = table.find(t.row);
        ASSERT_NE(at, std::string::npos) << table.substr(0, 3000);
        const size_t start = table.rfind("<tr", at);
        const std::string row = table.substr(start, table.find("</tr>", at) - start);
        for (const char* colour :
             {"#CCFFCC", "#FFCC99", "#FF99CC", "#FFFFCC", "#99FFFF", "#009966", "#CC9999", "#CC99FF"})
            EXPECT_EQ(row.find(colour), std::string::npos) << colour << " in " << row;
    }
}

// Job ids are ids, written without thousands separators (the jobs of a
// policy and the summary's last auxiliary copy job), and an agent type is
// its name without the blanks that pad its abbreviation.
TEST(JobsInCopiesReport, JobIdsAndAgentTypesAsValues) {
    RunSetup setup;
    setup.flags = 0x2000000 | 0x10000;  // jobs per policy, media
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0);
    const std::string& h = run.output;
    for (const char* words : {"size=2>3000100</font>", "size=2>3210200</font>", "size=2>Win FS</font>"})
        EXPECT_NE(h.find(words), std::string::npos) << words;
    for (const char* words : {"3,000,100", "3,210,200", "Win  "}) EXPECT_EQ(h.find(words), std::string::npos) << words;
}

TEST(JobsInCopiesReport, TextSectionsHaveTheirHeadersFieldCount) {
    RunSetup setup;
    setup.format = 2;
    setup.flags = 0x2000000 | 0x10000;
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0);
    const struct {
        const char* suffix;
        size_t fields;  // with the trailing empty field of each line
        size_t rows;
    } cases[] = {// the header and the jobs of every completed backup on the policies' primary copies
                 // (Server Plan 355, File Archive 101, Database Plan 150, Remote Branch Plan 51);
                 // Laptop Plan's 102 jobs on copy 7 and the first full of each month of its two
                 // subclients on copy 11; those jobs and the 55 first fulls of each week that
                 // Offsite Tape takes, by copy; the silo copy's volumes
                 {"SPSummary", 22, 658},
                 {"ERJobsInCopies", 23, 109},
                 {"JobsInCopies", 30, 713},
                 {"SiloJobsInCopies", 14, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        ASSERT_EQ(run.sections.count(c.suffix), 1u);
        const delimited::Records r = delimited::parse(run.sections.at(c.suffix), ',');
        ASSERT_EQ(r.error, "");
        std::vector<size_t> counts;
        for (size_t n : delimited::fieldCounts(r))
            if (n > 1) counts.push_back(n);
        EXPECT_EQ(counts, std::vector<size_t>(c.rows, c.fields));
    }
    // The summary: the copy table and the client table, each of one width.
    const delimited::Records summary = delimited::parse(run.sections.at("SummaryByCopy"), ',');
    size_t copyRows = 0, clientRows = 0;
    for (size_t n : delimited::fieldCounts(summary)) {
        if (n == 15) ++copyRows;
        if (n == 12) ++clientRows;
        EXPECT_TRUE(n <= 2 || n == 15 || n == 12) << n;
    }
    // header, nine copies (the hidden policy's copy is left out, as its jobs
    // are from the lists), total
    EXPECT_EQ(copyRows, 11u);
    EXPECT_EQ(clientRows, 21u);  // header, fourteen clients, six subtotals
    // The job id and the status are fields of their own.
    EXPECT_NE(run.sections.at("JobsInCopies").find(",3000103,A(CP) (MS),"), std::string::npos);
}

// Every caption says what its column holds, in a spreadsheet reader and in
// the browser: the storage policy and client group columns, the primary
// copy's type, and the unit of every size column.
TEST(JobsInCopiesReport, CaptionsSayWhatTheColumnsHold) {
    RunSetup csv;
    csv.format = 2;
    csv.flags = 0x2000000;  // jobs per policy
    const ReportRun text = runReport(csv);
    ASSERT_EQ(text.status, 0);
    const struct {
        const char* section;
        const char* words;
    } lines[] = {
        {"SPSummary", "\nStorage Policy,Job ID,Client,"},
        {"SPSummary", ",Application size (Bytes),Compression rate,Transferred data (Bytes),Size on media (Bytes),Space "
                      "Saving,"},
        {"JobsInCopies", "\nStorage Policy,Storage Policy Copy,Job ID,Status,Client,"},
        {"ERJobsInCopies", "\nStorage Policy,Storage Policy Copy,Job ID,Status,"},
        {"SiloJobsInCopies", "\nStorage Policy,Storage Policy Copy,Job ID,Status,"},
        {"SummaryByCopy", ",Jobs on Copy,Data Size (Bytes),Size on media (Bytes),Space Saving,"},
        {"SummaryByCopy", "\nServer Plan,Primary,Primary,355,"},
        {"SummaryByCopy", "\nClient Group,Client,Jobs on Copy (Primary copy),"},
    };
    for (const auto& l : lines) {
        // A line's start: after a line break, or the file's first line after
        // its byte-order mark.
        std::string section = text.sections.at(l.section);
        if (section.compare(0, 3, "\xEF\xBB\xBF") == 0) section.erase(0, 3);
        EXPECT_NE(("\n" + section).find(l.words), std::string::npos) << l.words;
    }

    RunSetup html;
    html.flags = 0x2000000 | 0x10000;
    html.selection += "<copyJobsOptions sizeUnit=\"1\"/>";
    const ReportRun page = runReport(html);
    ASSERT_EQ(page.status, 0);
    // The summary, the policy, copy and extended-retention lists.
    EXPECT_EQ(count(page.output, ">Size on media (MB)<BR>(Space Saving)<"), 4u);
    EXPECT_EQ(count(page.output, ">Storage Policy<"), 5u);  // the summary and the four lists
    EXPECT_NE(page.output.find(">Client Group<"), std::string::npos);
    // Texts of other reports that said something else here.
    for (const char* words : {"Allocation Policy", "member of a client group"}) {
        EXPECT_EQ(page.output.find(words), std::string::npos) << words;
        for (const auto& section : text.sections) EXPECT_EQ(section.second.find(words), std::string::npos) << words;
    }
    // The primary copy's type reads Primary, as in the text.
    const std::string copies =
        htmlcheck::cellsText(htmlcheck::tableHolding(page.output, "Data on Storage Policy Copies"));
    EXPECT_NE(copies.find("Server Plan | Primary | Primary | 355 |"), std::string::npos) << copies;
}

TEST(JobsInCopiesReport, StatusCases) {
    const std::string bad = "SELECT * FROM no_such_table;";
    struct Case {
        const char* what;
        const char* procedure;  // stood in by a failing body (null: none)
        std::string commonAttributes;
        std::string selection;
        long user;
        int status;
        bool noData;
    };
    const Case cases[] = {
        {"summary only", nullptr, "summaryOnly=\"1\"", "<storagePolicyCopyList allStoragePolicies=\"1\"/>", 1, 0,
         false},
        {"summary only, its procedure fails", "rptGetDataOnCopySummary", "summaryOnly=\"1\"",
         "<storagePolicyCopyList allStoragePolicies=\"1\"/>", 1, 3, false},
        {"the client summary fails, the lists are written", "rptClientAuxCopySummary", "",
         "<storagePolicyCopyList allStoragePolicies=\"1\"/>", 1, 3, false},
        {"the silo list fails while the others wrote rows", "archViewSILOJobsByCopy", "",
         "<storagePolicyCopyList allStoragePolicies=\"1\"/>", 1, 3, false},
        {"an empty selection", nullptr, "", "", 1, 2, true},
        // mlee may see no policy but her clients: the client table holds
        // her jobs, the copy table says it has no row; the report holds
        // data (no no-data line under it).
        {"a user who may see no policy", nullptr, "", "<storagePolicyCopyList allStoragePolicies=\"1\"/>", 3, 0,
         false},
        {"a user who may see nothing", nullptr, "", "<storagePolicyCopyList allStoragePolicies=\"1\"/>", 8, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<BodyOverride> failing;
        if (c.procedure) failing.reset(new BodyOverride(databasePath(), c.procedure, bad));
        RunSetup setup;
        setup.commonAttributes = c.commonAttributes;
        setup.selection = c.selection;
        setup.userId = c.user;
        const ReportRun run = runReport(setup);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        // The page's own no-data line (the tables' rows say it in a cell).
        EXPECT_EQ(run.output.find("<CENTER>The report holds no data for the selected criteria.</CENTER>") !=
                      std::string::npos,
                  c.noData)
            << run.output;
    }
}

// Each table without a row the user may see says so in its own words, in a
// row of its own across the table (in text one field), instead of a totals
// row of zeros or its captions alone; the report's no-data line is never a
// table's, as the other sections hold data.
TEST(JobsInCopiesReport, TablesWithoutVisibleRowsSayItInTheirOwnWords) {
    using Body = std::function<int(genReportJobsInAGC&)>;
    auto list = [](int (genReportJobsInAGC::*write)(std::vector<genReportJobsInAGC::cJobs>&), int policy,
                   int copy) -> Body {
        return [=](genReportJobsInAGC& r) {
            std::vector<genReportJobsInAGC::cJobs> entries = {{policy, copy}};
            return (r.*write)(entries);
        };
    };
    const std::string onePolicyAndItsCopy =
        "<storagePolicyCopyList storagePolicyId=\"9\"/><storagePolicyCopyList storagePolicyId=\"9\" copyId=\"2\"/>";
    struct Case {
        const char* what;
        long user;
        long format;
        std::string selection;
        Body body;
        const char* caption;  // HTML: a caption of the table; text: the section
        const char* line;
        const char* clientRows = nullptr;  // the client summary's rows, when not the demo's
    };
    const Case cases[] = {
        // mlee may see no policy, but her clients.
        {"copy table", 3, 1, "", nullptr, "Jobs on Copy", "No storage policy copies were found for the selected criteria."},
        {"copy table in text", 3, 2, "", nullptr, "SummaryByCopy",
         "No storage policy copies were found for the selected criteria."},
        // jsmith may see policy 9 but not fileserver01, the one client of
        // the summary here, nor (his grant of sqlprod01 withdrawn below)
        // the clients of the policy's jobs.
        {"client table", 2, 1, onePolicyAndItsCopy, nullptr, "Oldest Restorable Point",
         "No clients were found for the selected criteria.",
         "SELECT 6, 'Group Six', 3, 'fileserver01', 9, 9, 9, 9, 9, 9, 9, 0;"},
        // ... and the lists leave out the jobs of the clients she may not
        // see: none of a client she may see was found.
        {"copy list", 2, 1, onePolicyAndItsCopy, nullptr, "Copied On",
         "No jobs of a client you may see were found in these storage policy copies for the selected criteria."},
        {"copy list in text", 2, 2, onePolicyAndItsCopy, nullptr, "JobsInCopies",
         "No jobs of a client you may see were found in these storage policy copies for the selected criteria."},
        {"policy list", 2, 1, "", list(&genReportJobsInAGC::genJobsInPolicy, 1, 0), "Job State on the Policy",
         "No jobs of a client you may see were found in these storage policies for the selected criteria."},
        {"extended-retention list", 2, 1, "", list(&genReportJobsInAGC::genERJobsInOneCopy, 4, 7), "Job ID",
         "No jobs of a client you may see were found in these extended retention copies for the selected criteria."},
        {"silo list", 2, 1, "", list(&genReportJobsInAGC::genSiloJobsInOneCopy, 2, 4), "Job ID",
         "No jobs of a client you may see were found in these silo copies for the selected criteria."},
        // The administrator's empty list: the copy holds none.
        {"policy list of the administrator", 1, 1, "", list(&genReportJobsInAGC::genJobsInPolicy, 99, 0),
         "Job State on the Policy", "No jobs were found in these storage policies for the selected criteria."},
    };
    // jsmith's one client, sqlprod01, has jobs on Server Plan; without his
    // grant of it he may see the policy and none of its jobs' clients.
    // (The grant is his group's.)
    const char* grant = "FROM UMSecurityAssociations WHERE entityType = 1 AND entityId = 4 AND (userId = 2 OR "
                        "userGroupId IN (SELECT groupId FROM rpt_user_live_groups WHERE userId = 2))";
    ASSERT_EQ(scalarSqlite(databasePath(), std::string("SELECT count(*) ") + grant + ";"), "1");
    exec(std::string("UPDATE UMSecurityAssociations SET entityId = -4 WHERE id IN (SELECT id ") + grant + ");");
    struct Regrant {
        ~Regrant() { exec("UPDATE UMSecurityAssociations SET entityId = 4 WHERE entityType = 1 AND entityId = -4;"); }
    } regrant;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<BodyOverride> clients;
        if (c.clientRows) clients.reset(new BodyOverride(databasePath(), "rptClientAuxCopySummary", c.clientRows));
        RunSetup setup;
        if (!c.selection.empty()) setup.selection = c.selection;
        setup.userId = c.user;
        setup.format = c.format;
        const ReportRun run = runReport(setup, c.body);
        EXPECT_EQ(run.status, c.body ? GEN_REP_NO_DATA : GEN_REP_SUCCESS);
        const std::string line = c.line;
        if (c.format == 1) {
            expectEvenTables(run.output);
            EXPECT_NE(htmlcheck::tableHolding(run.output, c.caption).find(">" + line + "<"), std::string::npos)
                << run.output;
            EXPECT_EQ(run.output.find("The report holds no data"), std::string::npos) << run.output;
            EXPECT_EQ(run.output.find("0.00(0%)"), std::string::npos) << run.output;
            continue;
        }
        std::string section;
        for (const auto& s : run.sections)
            if (s.first == c.caption) section = s.second;
        EXPECT_NE(section.find("\n" + line + ",\n"), std::string::npos) << section;
        for (const auto& s : run.sections) {
            EXPECT_EQ(s.second.find("The report holds no data"), std::string::npos) << s.first << "\n" << s.second;
            // No totals row of zeros under the copy table's header.
            EXPECT_EQ(s.second.find(",Total,0,"), std::string::npos) << s.second;
        }
    }
}

// The copy summary counts every job on a copy: a user who may not see
// every entity (jsmith) reads that the counts take in jobs of clients he may
// not see, under the table's own note (HTML and text); the administrator
// does not.
TEST(JobsInCopiesReport, CopyCountsSayTheyTakeInTheJobsOfClientsNotShown) {
    const std::string note =
        "The job counts and sizes of a copy take in every job on it, those of clients you may not see as well.";
    for (long user : {1L, 2L}) {
        for (long format : {1L, 2L}) {
            SCOPED_TRACE("user " + std::to_string(user) + " format " + std::to_string(format));
            RunSetup setup;
            setup.userId = user;
            setup.format = format;
            const ReportRun run = runReport(setup);
            std::string all = run.output;
            for (const auto& s : run.sections) all += s.second;
            EXPECT_NE(all.find("One row per storage policy copy:"), std::string::npos) << all;
            EXPECT_EQ(all.find(note) != std::string::npos, user == 2) << all;
        }
    }
}

// The archive manager failing (one of its tables gone): the copy list stops
// with 3 and its table is closed; the summary before it stays.
TEST(JobsInCopiesReport, ArchiveManagerFailureClosesTheTable) {
    exec("ALTER TABLE RptJcDestCopy RENAME TO RptJcDestCopyAway;");
    const ReportRun run = runReport(RunSetup{});
    exec("ALTER TABLE RptJcDestCopyAway RENAME TO RptJcDestCopy;");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
    EXPECT_NE(run.output.find("Data on Storage Policy Copies"), std::string::npos);
}

// A silo copy without jobs between two with jobs: the later copy is still
// listed, with its totals row.
TEST(JobsInCopiesReport, SiloCopyWithoutJobsIsSkipped) {
    const ReportRun run = runReport(RunSetup{}, [](genReportJobsInAGC& r) {
        std::vector<genReportJobsInAGC::cJobs> silo = {{2, 4}, {8, 10}, {2, 4}};
        return r.genSiloJobsInOneCopy(silo);
    });
    EXPECT_EQ(run.status, 0);
    expectEvenTables(run.output);
    EXPECT_EQ(count(run.output, " 3000400<BR>"), 2u);
    EXPECT_EQ(count(run.output, ">All<"), 2u);
    const ReportRun none = runReport(RunSetup{}, [](genReportJobsInAGC& r) {
        std::vector<genReportJobsInAGC::cJobs> silo = {{8, 10}};
        return r.genSiloJobsInOneCopy(silo);
    });
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(htmlcheck::balanceProblem(none.output), "");
}

// The extended-retention and silo lists show only the jobs of clients the
// user may see: atorres may see policy 4 and the client laptop_01 (job
// 3001200) but not laptopx01 (job 3001300); a silo job whose client is not
// known is hidden.
TEST(JobsInCopiesReport, ListsShowOnlyTheJobsOfVisibleClients) {
    const ReportRun admin = runReport(RunSetup{}, [](genReportJobsInAGC& r) {
        std::vector<genReportJobsInAGC::cJobs> er = {{4, 7}};
        return r.genERJobsInOneCopy(er);
    });
    ASSERT_EQ(admin.status, 0);
    EXPECT_NE(admin.output.find(" 3001300<BR>"), std::string::npos);
    RunSetup atorres;
    atorres.userId = 6;
    const ReportRun er = runReport(atorres, [](genReportJobsInAGC& r) {
        std::vector<genReportJobsInAGC::cJobs> list = {{4, 7}};
        return r.genERJobsInOneCopy(list);
    });
    EXPECT_EQ(er.status, 0);
    EXPECT_NE(er.output.find(" 3001200<BR>"), std::string::npos);
    EXPECT_EQ(er.output.find(" 3001300<BR>"), std::string::npos);

    // jsmith may see sqlprod01 only: none of the silo copy's jobs.
    RunSetup jsmith;
    jsmith.userId = 2;
    const ReportRun silo = runReport(jsmith, [](genReportJobsInAGC& r) {
        std::vector<genReportJobsInAGC::cJobs> list = {{2, 4}};
        return r.genSiloJobsInOneCopy(list);
    });
    EXPECT_EQ(silo.status, 2);
    EXPECT_EQ(silo.output.find(" 3000400<BR>"), std::string::npos);
    // A job whose subclient is unknown has no client: hidden even from admin.
    exec("INSERT INTO RptJcJobCopy (jobId, copyId, dataState) VALUES (99000001, 4, 100);");
    const ReportRun unknown = runReport(RunSetup{}, [](genReportJobsInAGC& r) {
        std::vector<genReportJobsInAGC::cJobs> list = {{2, 4}};
        return r.genSiloJobsInOneCopy(list);
    });
    exec("DELETE FROM RptJcJobCopy WHERE jobId = 99000001;");
    EXPECT_EQ(unknown.status, 0);
    EXPECT_NE(unknown.output.find(" 3000400<BR>"), std::string::npos);
    EXPECT_EQ(unknown.output.find("99000001"), std::string::npos);
}

// The client table: a subtotal before a row of another group and after the
// last row; a hidden client between two rows of one group does not split
// it.  The copy table: savings, throughput and the last auxiliary copy job.
TEST(JobsInCopiesReport, SummaryCells) {
    BodyOverride clients(databasePath(), "rptClientAuxCopySummary",
                         "SELECT 5, 'Group Five', 4, 'sqlprod01', 2, 250, 1000, 1, 100, 0, 0, 1797113600 "
                         "UNION ALL SELECT 6, 'Group Six', 3, 'fileserver01', 9, 9, 9, 9, 9, 9, 9, 0 "
                         "UNION ALL SELECT 5, 'Group Five', 4, 'sqlprod01', 1, 50, 500, 0, 0, 3, 300, 0 "
                         "UNION ALL SELECT 7, 'Group Seven', 4, 'sqlprod01', 1, 10, 10, 0, 0, 0, 0, 0;");
    BodyOverride copies(databasePath(), "rptGetDataOnCopySummary",
                        "SELECT 9, 'Server Plan', 2, 'Offsite Tape', 2, 4, 1000, 250, 3, 2147483648, 1073741824, "
                        "3600, 3100001, 1797131000, 0, 4 "
                        "UNION ALL SELECT 9, 'Server Plan', 1, 'Primary', 0, 1, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0 "
                        "UNION ALL SELECT 9, 'Server Plan', 9, 'Spare', 2, 0, 0, 0, 0, 0, 0, 0, 5, 1797131000, "
                        "0, 2;");
    RunSetup jsmith;
    jsmith.userId = 2;  // may see sqlprod01, not fileserver01
    jsmith.commonAttributes = "summaryOnly=\"1\"";
    jsmith.selection += "<copyJobsOptions sizeUnit=\"4\"/>";
    const ReportRun run = runReport(jsmith);
    ASSERT_EQ(run.status, 0);
    expectEvenTables(run.output);
    const std::string& h = run.output;
    EXPECT_EQ(h.find("fileserver01"), std::string::npos);
    EXPECT_EQ(count(h, ">Total<"), 1u + 2u);  // the copy table's, then the groups 5 and 7
    // The group 5 subtotal comes before the group 7 row and sums both rows.
    const size_t subtotal5 = h.find(">Total<", h.find("Group Five"));
    EXPECT_LT(subtotal5, h.find("Group Seven"));
    for (const char* words : {">250(75.00%)<", ">0(0%)<", ">1.000<", ">2.000<", "Active", "Waiting", "(Bytes)"})
        EXPECT_NE(h.find(words), std::string::npos) << words;
}

// The totals lines of the summary tables in delimited text read as HTML
// shows them: the label first, over the fields it spans, and those fields
// empty (they read "N/A,N/A,Total" and "N/A,Total").
TEST(JobsInCopiesReport, SummaryTotalsInTextBeginWithTheirLabel) {
    BodyOverride clients(databasePath(), "rptClientAuxCopySummary",
                         "SELECT 5, 'Group Five', 4, 'sqlprod01', 2, 250, 1000, 1, 100, 0, 0, 0 "
                         "UNION ALL SELECT 7, 'Group Seven', 4, 'sqlprod01', 1, 10, 10, 0, 0, 0, 0, 0;");
    BodyOverride copies(databasePath(), "rptGetDataOnCopySummary",
                        "SELECT 9, 'Server Plan', 2, 'Offsite Tape', 2, 4, 1000, 250, 3, 2147483648, 1073741824, "
                        "3600, 3100001, 1797131000, 0, 4 "
                        "UNION ALL SELECT 9, 'Server Plan', 1, 'Primary', 0, 1, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0;");
    RunSetup setup;
    setup.format = 2;
    setup.commonAttributes = "summaryOnly=\"1\"";
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0);
    std::string summary = run.output;
    for (const auto& section : run.sections)
        if (section.first.find("SummaryByCopy") != std::string::npos) summary = section.second;
    expectGoldenFile("jobs_in_copies", "summary_totals.csv", summary);
}

// A group's oldest restorable point is the earliest of its clients that
// have one: a client without an auxiliary copy (0) is left out, whichever
// row comes first; a group where no client has one reads N/A.
TEST(JobsInCopiesReport, GroupRestorablePointLeavesOutClientsWithoutOne) {
    BodyOverride clients(databasePath(), "rptClientAuxCopySummary",
                         "SELECT 5, 'Group Five', 4, 'sqlprod01', 1, 1, 1, 0, 0, 0, 0, 0 "
                         "UNION ALL SELECT 5, 'Group Five', 4, 'sqlprod01', 1, 1, 1, 0, 0, 0, 0, 1797163200 "
                         "UNION ALL SELECT 6, 'Group Six', 3, 'fileserver01', 1, 1, 1, 0, 0, 0, 0, 1797076800 "
                         "UNION ALL SELECT 6, 'Group Six', 3, 'fileserver01', 1, 1, 1, 0, 0, 0, 0, 0 "
                         "UNION ALL SELECT 7, 'Group Seven', 4, 'sqlprod01', 1, 1, 1, 0, 0, 0, 0, 0;");
    RunSetup setup;
    setup.commonAttributes = "summaryOnly=\"1\"";
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0);
    // The subtotal rows of the client table (the copy table's total comes
    // first), each up to its row's end: the time and the age close it.
    const std::string& h = run.output;
    std::vector<std::string> totals;
    for (size_t at = h.find(">Total<", h.find("Group Five")); at != std::string::npos; at = h.find(">Total<", at + 1))
        totals.push_back(h.substr(at, h.find("</tr>", at) - at));
    ASSERT_EQ(totals.size(), 3u) << h;
    EXPECT_NE(totals[0].find(">12/13/2026 "), std::string::npos) << totals[0];
    EXPECT_NE(totals[1].find(">12/12/2026 "), std::string::npos) << totals[1];
    EXPECT_EQ(totals[2].find("/2026 "), std::string::npos) << totals[2];
    EXPECT_EQ(count(totals[2], ">N/A<"), 2u) << totals[2];
}

// The media column names each job's media on the listed copy, from the job
// history's media (bar codes escaped, one per line), and none of the media
// the same job has on another copy: the copy list (copy 1) and the
// extended-retention list (copy 7), where job 3001201 also has a medium on
// copy 1 (JIC<2>).
TEST(JobsInCopiesReport, MediaColumnShowsEachJobsMediaOnTheCopy) {
    exec("INSERT INTO RptJhMedia (id, barcode, libraryId, mediaAgentId) VALUES (9796001, 'JIC<1>', 2, 9), "
         "(9796002, 'JIC<2>', 1, 8);"
         "INSERT INTO RptJhJobMedia (jobId, hiveCellId, copyId, mediaId) VALUES "
         "(3001201, 2, 7, 9796001), (3001201, 2, 1, 9796002);");
    struct Cleanup {
        ~Cleanup() {
            exec("DELETE FROM RptJhJobMedia WHERE mediaId IN (9796001, 9796002);"
                 "DELETE FROM RptJhMedia WHERE id IN (9796001, 9796002);");
        }
    } cleanup;
    struct Case {
        bool extended;
        int policy, copy;
        const char* job;
        const char* media;   // the cell's words after the job's row starts
        const char* absent;  // a medium of the job on another copy
    };
    const Case cases[] = {
        {false, 1, 1, " 3000101<BR>", ">DISK_V02<BR></font>", "JIC&lt;1&gt;"},
        {true, 4, 7, " 3001201<BR>", ">DISK_V06<BR>JIC&lt;1&gt;<BR></font>", "JIC&lt;2&gt;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        RunSetup setup;
        setup.flags = 0x10000;  // media
        const ReportRun run = runReport(setup, [&](genReportJobsInAGC& r) {
            std::vector<genReportJobsInAGC::cJobs> list = {{c.policy, c.copy}};
            return c.extended ? r.genERJobsInOneCopy(list) : r.genJobsInOneCopy(list);
        });
        ASSERT_EQ(run.status, 0);
        const size_t row = run.output.find(c.job);
        ASSERT_NE(row, std::string::npos);
        const std::string jobRow = run.output.substr(row, run.output.find("</tr>", row) - row);
        EXPECT_NE(jobRow.find(c.media), std::string::npos) << jobRow;
        EXPECT_EQ(run.output.find(c.absent), std::string::npos);
    }
    // A job without a medium on the copy (Offsite Tape: of this week's
    // fulls 3000600 and 3000900 are not copied yet, the weekly auxiliary
    // copy copied the others) reads N/A, as
    // the list's other cells without a value do, never an empty cell; a
    // copied job reads its tape of the copy's library.
    const char* const kWeek[] = {"3000100", "3000600", "3000800", "3000900", "3001000", "3001100"};
    RunSetup setup;
    setup.flags = 0x10000;
    const ReportRun run = runReport(setup, [&](genReportJobsInAGC& r) {
        std::vector<genReportJobsInAGC::cJobs> list = {{1, 2}};
        return r.genJobsInOneCopy(list);
    });
    ASSERT_EQ(run.status, 0);
    size_t rows = 0, notAvailable = 0, tapes = 0;
    for (const auto& table : htmlcheck::tableCells(run.output)) {
        size_t media = std::string::npos;
        for (const auto& row : table) {
            for (size_t i = 0; i < row.size() && media == std::string::npos; ++i)
                if (row[i] == "Media") media = i;
            if (media == std::string::npos || row.size() <= media) continue;
            if (!std::any_of(std::begin(kWeek), std::end(kWeek),
                             [&](const char* id) { return row[2].find(id) == 0; }))
                continue;
            ++rows;
            EXPECT_FALSE(row[media].empty()) << row[2];
            notAvailable += row[media] == "N/A" ? 1 : 0;
            tapes += row[media].compare(0, 5, "TP000") == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(rows, 6u);
    EXPECT_EQ(notAvailable, 2u);
    EXPECT_EQ(tapes, 4u);  // 3000100, 3000800, 3001000, 3001100
}

// The copy table and the copy's job list agree: the jobs and data on a
// secondary copy are the jobs copied to it, which the list's totals sum,
// and the jobs to copy are the list's other rows (Offsite Tape, the first
// full of each week: 54 jobs of the history copied; 2 not yet: 3000600
// pending, 3000900 being copied).  The copy holds the
// completed jobs alone (status 1, 3 completed with errors, 14 completed
// with warnings), never a failed (2) or killed (4) one.
TEST(JobsInCopiesReport, CopyTableAgreesWithTheCopysJobList) {
    RunSetup setup;
    setup.selection += "<copyJobsOptions sizeUnit=\"1\"/>";
    const ReportRun run = runReport(setup);
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> offsite;
    for (const auto& table : htmlcheck::tableCells(run.output))
        for (const auto& row : table)
            if (row.size() > 7 && row[0] == "Server Plan" && row[1] == "Offsite Tape" && row[2] == "Selective")
                offsite = row;
    ASSERT_FALSE(offsite.empty()) << run.output;
    EXPECT_EQ(offsite[3], "53");                   // jobs on the copy
    EXPECT_EQ(offsite[4], "466901.53");            // data on the copy
    EXPECT_EQ(offsite[5], "320850.97(31.28%)");    // on media, with the saving
    EXPECT_EQ(offsite[6], "2");                    // jobs to copy
    EXPECT_EQ(offsite[7], "14648.48");            // data to copy
    // The list's totals row of that copy sums the same jobs.
    const std::string list = htmlcheck::tableHolding(run.output, "Waiting for a drive");
    ASSERT_FALSE(list.empty());
    EXPECT_NE(list.find("466901.53 (40.03%)"), std::string::npos);
}

// The client table counts a client's jobs on the storage policies the user
// may see, those the job lists show: jsmith may see sqlprod01, whose
// database jobs lie under Database Plan, which is not his, so his row of
// sqlprod01 counts its 48 jobs on Server Plan alone and the table says why;
// the administrator's row counts its 48 database jobs too.
TEST(JobsInCopiesReport, ClientRowsCountTheJobsOfThePoliciesTheUserMaySee) {
    const std::string note = "The jobs of a client are counted on the storage policies you may see alone.";
    for (long user : {1L, 2L}) {
        SCOPED_TRACE("user " + std::to_string(user));
        RunSetup setup;
        setup.userId = user;
        setup.commonAttributes = "summaryOnly=\"1\"";
        // The job's selection, as the manager stores it before the report.
        const ReportRun run = runReport(setup, [](genReportJobsInAGC& report) {
            EXPECT_EQ(report.storeJobSelection(), 0);
            return report.generateReport();
        });
        ASSERT_EQ(run.status, 0);
        const size_t table = run.output.find("Data on Auxiliary Copies by Client");
        ASSERT_NE(table, std::string::npos) << run.output;
        const std::string clients = run.output.substr(table);
        std::string jobs;  // the cell after the client's
        for (const auto& rows : htmlcheck::tableCells(htmlcheck::tableHolding(run.output, "Oldest Restorable Point")))
            for (const auto& row : rows)
                for (size_t i = 0; i + 1 < row.size(); ++i)
                    if (row[i] == "sqlprod01") jobs = row[i + 1];
        EXPECT_EQ(jobs, user == 1 ? "96" : "48") << clients;  // jobs on the primary copies
        EXPECT_EQ(clients.find(note) != std::string::npos, user == 2) << clients;
    }
}

// A summary-only page whose tables each say that nothing was found holds no
// data: status 2 and the report's no-data line, in HTML and text.
TEST(JobsInCopiesReport, SummaryOnlyWithoutRowsHoldsNoData) {
    BodyOverride clients(databasePath(), "rptClientAuxCopySummary",
                         "SELECT 5, 'Group Five', 4, 'sqlprod01', 1, 1, 1, 0, 0, 0, 0, 0 WHERE 0;");
    BodyOverride copies(databasePath(), "rptGetDataOnCopySummary",
                        "SELECT 9, 'Server Plan', 1, 'Primary', 0, 1, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0 WHERE 0;");
    for (long format : {1L, 2L}) {
        SCOPED_TRACE("format " + std::to_string(format));
        RunSetup setup;
        setup.format = format;
        setup.commonAttributes = "summaryOnly=\"1\"";
        const ReportRun run = runReport(setup);
        std::string all = run.output;
        for (const auto& s : run.sections) all += s.second;
        EXPECT_EQ(run.status, 2) << all;
        EXPECT_NE(all.find("No storage policy copies were found for the selected criteria."), std::string::npos) << all;
        EXPECT_NE(all.find("The report holds no data for the selected criteria."), std::string::npos) << all;
    }
}
