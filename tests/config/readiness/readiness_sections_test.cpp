// The sections of the readiness report on the demo data: cells, colours and
// spans of the HTML tables, fields of the delimited text, visibility.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "genRepStatus.h"
#include "EvHiveCellReadiness.h"
#include "EvRptMgrGet.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReadinessTestSupport.h"

using namespace readinesstest;

namespace {

// The row of a table whose cells hold `first` (the first cell that matches).
const std::vector<Cell>* rowWith(const Table& table, const std::string& text) {
    for (const auto& row : table)
        for (const Cell& c : row)
            if (c.text.find(text) != std::string::npos) return &row;
    return nullptr;
}
const Cell* cellWith(const Table& table, const std::string& text) {
    for (const auto& row : table)
        for (const Cell& c : row)
            if (c.text.find(text) != std::string::npos) return &c;
    return nullptr;
}

// While it lives, the log subclient and mgmtsrv01's cache database carry
// data and log storage policy ids 1/1, which name no storage policy (the
// demo's Server Plan is policy 9); their names stay as stored.  At its end
// they carry their subclients' policies again.
struct PoliciesOneOne {
    PoliciesOneOne() {
        exec("UPDATE RptHCRNetworkRow SET o_dataStoragePolicy = 1, o_logStoragePolicy = 1 WHERE o_subClient IN "
             "(2132, 18)");
    }
    ~PoliciesOneOne() {
        exec("UPDATE RptHCRNetworkRow SET o_dataStoragePolicy = (SELECT a.dataArchGrpId FROM APP_Application a "
             "WHERE a.id = o_subClient), o_logStoragePolicy = (SELECT a.logArchGrpId FROM APP_Application a "
             "WHERE a.id = o_subClient) WHERE o_subClient IN (2132, 18)");
    }
};

TEST(ReadinessNetwork, CellsColoursAndSpansFollowTheRowsWritten) {
    RunSetup setup;
    setup.flags = 0x1;
    setup.mask = 0;
    const PoliciesOneOne policiesOneOne;
    const ReportRun run = runReadiness(setup);
    ASSERT_EQ(run.status, 0);
    const Table t = tableTitled(run.output, "Client");
    ASSERT_FALSE(t.empty());

    // Two data paths with readiness rows: the client and subclient cells
    // span four rows; the default path is bold; each readiness row spans the
    // four data-path columns in the path's colour.
    const auto* first = rowWith(t, "Daily Set/default");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)[0].rowspan, 4);
    EXPECT_EQ((*first)[1].rowspan, 4);
    EXPECT_EQ((*first)[2].rowspan, 2);  // storage policy, per data path
    const Cell* ready = cellWith(t, "Data path is ready.");
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->colspan, 4);
    EXPECT_EQ(ready->colour, "#CCFFCC");
    EXPECT_NE(ready->raw.find("<strong>"), std::string::npos);
    const Cell* offline = cellWith(t, "cannot reach the disk library");
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->colour, "#FF99CC");
    EXPECT_NE(offline->text.find("library.\nMount path"), std::string::npos);  // line feed -> <BR>

    // A subclient without data paths: one white N/A cell, no readiness row.
    const auto* none = rowWith(t, "defaultBackupSet/Documents");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->back().text, "N/A");
    EXPECT_EQ(none->back().colspan, 4);
    EXPECT_EQ(none->back().colour, "#FFFFFF");
    EXPECT_EQ((*none)[0].rowspan, 1);

    // Data and log policies 1/1: the N/A cell, and still a readiness row,
    // for each of its two data paths.
    const auto* logs = rowWith(t, "Logs <b>&</b> traces");  // data shows as text
    ASSERT_NE(logs, nullptr);
    EXPECT_EQ(logs->back().text, "N/A");
    EXPECT_EQ((*logs)[0].rowspan, 4);

    // No data paths and policies 1/1: one N/A cell across the data-path
    // part, then its readiness row, which the subclient cells span.
    const auto* bare = rowWith(t, "Cache DB");  // the page's short name of Cache Database
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ((*bare)[0].rowspan, 2);
    int notAvailable = 0;
    for (const Cell& c : *bare)
        if (c.text == "N/A" && c.colspan == 4) ++notAvailable;
    EXPECT_EQ(notAvailable, 1);
    // Its readiness row: the check has no result for it, and the label has
    // a value after it (never "Readiness:" over nothing).
    int readinessCells = 0;
    for (const auto& row : t)
        for (const Cell& c : row)
            if (c.text.rfind("Readiness:", 0) == 0) {
                ++readinessCells;
                EXPECT_NE(c.text, "Readiness:");
            }
    EXPECT_GT(readinessCells, 0);
    EXPECT_NE(cellWith(t, "Readiness:N/A"), nullptr);
    // Every row of the table is as wide as the table: no row is shifted.
    const std::string network = htmlcheck::tableHolding(run.output, "Cache DB");
    const auto widths = htmlcheck::tableRowWidths(network);
    ASSERT_FALSE(widths.empty());
    for (size_t r = 1; r < widths[0].size(); ++r) EXPECT_EQ(widths[0][r], widths[0][1]) << "row " << r;

    // A group of three subclients with one path each: the last one's path
    // and its readiness row, the list of all three subclients.
    const auto* group = rowWith(t, "MSSQLSERVER/default");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(count((*group)[1].text, "\n* "), 3u);
    EXPECT_NE((*group)[1].text.find("MSSQLSERVER/db_b"), std::string::npos);
    EXPECT_NE((*group)[1].text.find("MSSQLSERVER/db_c"), std::string::npos);
    EXPECT_EQ((*group)[0].rowspan, 2);
    EXPECT_EQ(count(run.output, "MSSQLSERVER/default"), 1u);  // 5 and 2133 have no rows of their own

    // Agent type 53 with only bit 0x40 and its client property: green.
    const auto* workflow = rowWith(t, "Workflow Engine/WorkflowInstance");
    ASSERT_NE(workflow, nullptr);
    EXPECT_EQ(workflow->back().colour, "#CCFFCC");
    // Not a real subclient: the list is N/A.
    const auto* mailbox = rowWith(t, "mail01");
    ASSERT_NE(mailbox, nullptr);
    EXPECT_EQ((*mailbox)[1].text, "N/A");
}

TEST(ReadinessNetwork, WithoutARequestNoReadinessRowsAndSpansOfOneRowPerPath) {
    RunSetup setup;
    setup.flags = 0x1;
    setup.mask = 0;
    setup.engineFailures = EvHiveCellReadiness::kPerformCheck;  // hcrId 0
    const ReportRun run = runReadiness(setup);
    const Table t = tableTitled(run.output, "Client");
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(cellWith(t, "Data path is ready."), nullptr);
    const auto* first = rowWith(t, "Daily Set/default");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((*first)[0].rowspan, 2);
    EXPECT_EQ((*first)[2].rowspan, 1);
    EXPECT_EQ(count(run.output, "<tr"), count(run.output, "</tr>"));
}

TEST(ReadinessNetwork, DelimitedRowsHaveTheHeadersFields) {
    RunSetup setup = csvSetup(0x1, 0);
    const ReportRun run = runReadiness(setup);
    ASSERT_EQ(run.sections.count("Network"), 1u);
    const auto records = delimitedRecords(run.sections.at("Network"));
    ASSERT_GE(records.size(), 2u);
    const size_t fields = records[0].size();
    EXPECT_EQ(fields, 17u);  // sixteen columns, each field followed by the delimiter
    EXPECT_EQ(records[0][16], "");
    bool sawNoPath = false;
    bool sawUnchecked = false;
    for (const auto& r : records) {
        EXPECT_EQ(r.size(), fields) << r[0];
        if (r.size() == fields && r[1] == "Cache Database") {
            // No readiness result: not available, as the HTML cell says.
            EXPECT_EQ(r[15], "N/A");
            sawUnchecked = true;
        }
        if (r.size() == fields && r[4] == "Documents") {
            // Every data-path field of a subclient without data paths is N/A,
            // the readiness field included.
            for (size_t i = 8; i < 16; ++i) EXPECT_EQ(r[i], "N/A") << i;
            sawNoPath = true;
        }
    }
    EXPECT_TRUE(sawNoPath);
    EXPECT_TRUE(sawUnchecked);
}

// While it lives, fileserver01's default subclient names a second
// deduplication database, one without media agents, after its copy's store;
// at its end it names its copy's store alone again.
struct SecondDeduplicationDatabase {
    SecondDeduplicationDatabase() {
        exec("UPDATE RptHCRNetworkRow SET o_allDDBInfo = replace(o_allDDBInfo, '</Rpt_RptDDBMAResp>', "
             "'<ddbList name=\"Spare &lt;Store&gt;\"/></Rpt_RptDDBMAResp>') WHERE o_subClient = 3");
    }
    ~SecondDeduplicationDatabase() {
        exec("UPDATE RptHCRNetworkRow SET o_allDDBInfo = replace(o_allDDBInfo, "
             "'<ddbList name=\"Spare &lt;Store&gt;\"/>', '') WHERE o_subClient = 3");
    }
};

// The deduplication databases of a data path with their media agents: a
// line each in HTML, entries separated by "; " in the text field.
TEST(ReadinessNetwork, DeduplicationDatabasesStayApartInEveryFormat) {
    const SecondDeduplicationDatabase second;
    RunSetup html;
    html.flags = 0x1;
    html.mask = 0;
    const Table t = tableTitled(runReadiness(html).output, "Client");
    const Cell* ddb = cellWith(t, "SP1_Primary_Store");
    ASSERT_NE(ddb, nullptr);
    EXPECT_EQ(ddb->text, "SP1_Primary_Store(ma01 ,ma02)\nSpare <Store>\n");

    const ReportRun text = runReadiness(csvSetup(0x1, 0));
    ASSERT_EQ(text.sections.count("Network"), 1u);
    std::vector<std::string> fields;
    for (const auto& r : delimitedRecords(text.sections.at("Network")))
        if (r.size() > 7 && r[4] == "default" && r[0].rfind("fileserver01", 0) == 0) fields.push_back(r[7]);
    EXPECT_EQ(fields, (std::vector<std::string>{"SP1_Primary_Store(ma01 ,ma02); Spare <Store>",
                                                "SP1_Primary_Store(ma01 ,ma02); Spare <Store>"}));
}

// The summary counts the clients, libraries, drives and media agents that
// the job's user may see (the administrator: the domain's 27 clients and 4
// media agents as the configuration summary counts them, the 4 libraries
// of the growth report; mlee: her four clients and ma02).  A user who may
// see none of them gets no summary: with nothing else to show, the page is
// the no-data line with status 2.
TEST(ReadinessSummary, CountsWhatTheUserMaySee) {
    const struct {
        long userId;
        uint64_t flags;
        long long mask;
        std::vector<std::string> rows;  // "entity total offline"; empty: no summary
        int status;
    } cases[] = {
        {1, 0x7, 1, {"Clients 27 0", "Library 4 0", "Drive 4 0", "Media agent 4 1"}, 0},
        {3, 0x7, 1, {"Clients 4 0", "Library 0 0", "Drive 0 0", "Media agent 1 0"}, 0},
        {10, 0x7, 1, {}, 2},  // index caches of media agents user 10 may not see are no rows
        {10, 0x2, 0, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("user " + std::to_string(c.userId) + " flags " + std::to_string(c.flags));
        RunSetup setup;
        setup.userId = c.userId;
        setup.flags = c.flags;
        setup.mask = c.mask;
        const ReportRun run = runReadiness(setup);
        EXPECT_EQ(run.status, c.status);
        std::vector<std::string> rows;
        const Table t = tableTitled(run.output, "Summary");
        for (size_t i = 2; i < t.size(); ++i)
            if (t[i].size() == 3) rows.push_back(t[i][0].text + " " + t[i][1].text + " " + t[i][2].text);
        EXPECT_EQ(rows, c.rows);
        const bool noDataLine = run.output.find("The report holds no data") != std::string::npos;
        EXPECT_EQ(noDataLine, c.status == 2);
        if (c.status == 2) {
            EXPECT_EQ(count(run.output, "<table"), 0u);
        }
    }
}

TEST(ReadinessSpace, ColoursByComparisonCleaningMediaAndLibrarySpans) {
    RunSetup setup;
    setup.flags = 0x2;
    setup.mask = 0;
    const ReportRun run = runReadiness(setup);
    const Table disk = tableTitled(run.output, "Disk Library Space Requirements");
    const Table tape = tableTitled(run.output, "Tape Library Media Requirements");
    ASSERT_FALSE(disk.empty());
    ASSERT_FALSE(tape.empty());
    const struct {
        const Table* table;
        const char* first;  // path or media type
        const char* colour;
        const char* available;
        const char* required;
    } rows[] = {
        // Both space columns in whole MB with separators, one form per table.
        {&disk, "/mnt/disk01/vol1", "#CCFFCC", "3,273,105", "2,048"},   // above
        {&disk, "/mnt/disk02/vol1", "#FF99CC", "2,249,333", "2,249,333"},  // equal
        {&disk, "/mnt/disk03/vol1", "#FF3366", "N/A", "2,097,152"},       // below, spaceState 2
        {&tape, "LTO-8", "#CCFFCC", "6", "5"},
        {&tape, "LTO-7", "#FF3366", "0", "6"},
        {&tape, "Cleaning Media", "#CCFFCC", "N/A", "N/A"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.first);
        const auto* row = rowWith(*r.table, r.first);
        ASSERT_NE(row, nullptr);
        const size_t n = row->size();
        ASSERT_GE(n, 3u);
        EXPECT_EQ((*row)[n - 3].colour, r.colour);
        EXPECT_EQ((*row)[n - 2].text, r.available);
        EXPECT_EQ((*row)[n - 1].text, r.required);
        EXPECT_EQ((*row)[n - 1].colour, r.colour);
    }
    // One library cell spanning its seven rows in HTML.
    const Cell* library = cellWith(disk, "Disk Library 01");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->rowspan, 7);
    EXPECT_EQ(count(run.output, "Disk Library 01</A>"), 1u);

    // Problems only: what has more than it needs, and cleaning media, are
    // not asked for; in text output the library is named on every row.
    setup.flags = 0x100002;
    setup.format = 2;
    setup.delimiter = ", ";
    const ReportRun problems = runReadiness(setup);
    EXPECT_EQ(problems.output.find("/mnt/disk01/vol1"), std::string::npos);
    EXPECT_EQ(problems.output.find("Cleaning Media"), std::string::npos);
    EXPECT_NE(problems.output.find("Disk Library 01,/mnt/disk02/vol1"), std::string::npos);
    EXPECT_NE(problems.output.find("Disk Library 01,/mnt/disk03/vol1"), std::string::npos);
}

TEST(ReadinessIndexCache, ReadyAndNotReadyAndProblemsOnly) {
    RunSetup setup;
    setup.flags = 0x4;
    setup.mask = 0;
    ReportRun run = runReadiness(setup);
    Table t = tableTitled(run.output, "Media Agent");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[1][0].text, "ma01");
    EXPECT_EQ(t[1][2].colour, "#CCFFCC");
    EXPECT_EQ(t[2][0].text, "ma02");
    EXPECT_EQ(t[2][2].colour, "#FF99CC");
    EXPECT_EQ(t[2][2].text, "Not ready: Folder not writable by the service <svc>.\nIndex cache service is stopped.");

    // In text each line of the readiness stays an entry of its own.
    RunSetup text = setup;
    text.format = 2;
    const ReportRun inText = runReadiness(text);
    std::string written = inText.output;
    for (const auto& section : inText.sections) written += section.second;
    EXPECT_NE(written.find("ma02,/ic/catalog,Not ready: Folder not writable by the service <svc>.; Index cache "
                           "service is stopped.,"),
              std::string::npos)
        << written;

    setup.flags = 0x100004;
    run = runReadiness(setup);
    t = tableTitled(run.output, "Media Agent");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1][0].text, "ma02");
}

TEST(ReadinessVisibility, HiddenMediaAgentsAndLibrariesAreLeftOutAndAnUnansweredCheckDenies) {
    // mlee (user 3) sees the media agent ma02 through Report Viewers; here
    // also the disk library 2.
    exec(
        "INSERT INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, capabilities) "
        "VALUES (77901, 3, 0, 4, 2, 1)");
    RunSetup setup;
    setup.flags = 0x6;
    setup.mask = 0;
    setup.userId = 3;
    ReportRun run = runReadiness(setup);
    exec("DELETE FROM UMSecurityAssociations WHERE id = 77901");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.lookupErrors.empty());
    EXPECT_NE(run.output.find("/mnt/disk01/vol1"), std::string::npos);
    EXPECT_EQ(run.output.find("Cloud Library 01"), std::string::npos);
    EXPECT_EQ(run.output.find("Tape Library 01"), std::string::npos);
    EXPECT_EQ(run.output.find("Tape Library Media Requirements"), std::string::npos);
    EXPECT_NE(run.output.find("/ic/catalog"), std::string::npos);
    EXPECT_EQ(run.output.find("/ic/catalog-replica"), std::string::npos);

    // A check that cannot be answered: the rows are left out and the report
    // records a database error (status 3 on the job road).
    const std::string view = scalar("SELECT sql FROM sqlite_master WHERE name = 'rpt_readiness_visible'");
    ASSERT_FALSE(view.empty());
    exec("DROP VIEW rpt_readiness_visible");
    setup.userId = 3;
    ReportRun broken = runReadiness(setup);
    // Report user 0 is not checked at all.
    setup.userId = 0;
    ReportRun admin = runReadiness(setup);
    exec(view);
    EXPECT_EQ(broken.output.find("Disk Library 01"), std::string::npos);
    EXPECT_EQ(broken.output.find("/ic/catalog"), std::string::npos);
    EXPECT_EQ(broken.lookupErrors.count("library visibility"), 1u);
    EXPECT_EQ(broken.lookupErrors.count("media agent visibility"), 1u);
    EXPECT_NE(admin.output.find("Tape Library 01"), std::string::npos);
    EXPECT_EQ(admin.lookupErrors.count("library visibility"), 0u);
    EXPECT_EQ(admin.lookupErrors.count("media agent visibility"), 0u);
}

TEST(ReadinessReplication, FailureLinesSkipChecksThatDidNotRun) {
    // Bit 0x01 with code 9999 adds nothing; 0x10 is line 1; the pairs give
    // the second code of dip1 (first 9999), the first of dip2, the first of
    // dip3 (its missing second code counts as 0).  Each failure starts a
    // line of its own: a line break in HTML, "; " within the text field.
    const std::vector<std::string> lines = {
        "Not ready",
        "1. The source client mail01 cannot reach the destination client ma01: "
        "Source cannot reach the destination on port 8400.",
        "2. Data interface pair dip1 from mail01 to ma01 fails on the destination side: "
        "Destination interface refuses connections.",
        "3. Data interface pair dip2 from mail01 to ma01 fails on the source side: Source interface is down.",
        "4. Data interface pair dip3 from mail01 to ma01 fails on the source side: "
        "Interface pair not configured."};
    auto joined = [&](const char* separator) {
        std::string out;
        for (const std::string& line : lines) out += (out.empty() ? "" : separator) + line;
        return out;
    };

    RunSetup setup;
    setup.flags = 0x1;
    setup.mask = 0;
    const ReportRun run = runReadiness(setup);
    const Table t = tableTitled(run.output, "Replication Set Readiness");
    const auto* ok = rowWith(t, "Finance set");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->back().text, "Ready");
    EXPECT_EQ(ok->back().colour, "#CCFFCC");
    const auto* mail = rowWith(t, "Mail set");
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->back().colour, "#FF99CC");
    EXPECT_EQ(mail->back().text, joined("\n"));  // the cell's <BR>s

    const ReportRun text = runReadiness(csvSetup(0x1, 0));
    ASSERT_EQ(text.sections.count("Replication"), 1u);
    std::string field;
    for (const auto& record : delimitedRecords(text.sections.at("Replication")))
        if (record.size() > 3 && record[0] == "Mail set") field = record[3];
    EXPECT_EQ(field, joined("; "));
}

// A destination the user may not see reads as hidden, in its cell and in
// the failure lines, as every other name of the report: mlee (user 3) may
// see fileserver01, and here mail01, and the media agent ma02 by her group's
// grant (Finance set's destination), not ma01 (Mail set's).
TEST(ReadinessReplication, ADestinationTheUserMayNotSeeReadsHidden) {
    exec("INSERT INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, capabilities) "
         "VALUES (77902, 3, 0, 1, 5, 1)");
    RunSetup setup;
    setup.flags = 0x1;
    setup.mask = 0;
    setup.userId = 3;
    const ReportRun run = runReadiness(setup);
    RunSetup textSetup = csvSetup(0x1, 0);
    textSetup.userId = 3;
    const ReportRun text = runReadiness(textSetup);
    exec("DELETE FROM UMSecurityAssociations WHERE id = 77902");

    const Table t = tableTitled(run.output, "Replication Set Readiness");
    const auto* finance = rowWith(t, "Finance set");
    ASSERT_NE(finance, nullptr);
    EXPECT_EQ((*finance)[1].text, "fileserver01");
    EXPECT_EQ((*finance)[2].text, "ma02");
    const auto* mail = rowWith(t, "Mail set");
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ((*mail)[2].text, "Hidden from this user");
    EXPECT_NE((*mail)[3].text.find("1. The source client mail01 cannot reach the destination client Hidden from this "
                                   "user: Source cannot reach the destination on port 8400."),
              std::string::npos)
        << (*mail)[3].text;
    EXPECT_NE((*mail)[3].text.find("Data interface pair dip1 from mail01 to Hidden from this user fails on the "
                                   "destination side"),
              std::string::npos)
        << (*mail)[3].text;
    EXPECT_EQ(run.output.find("ma01"), std::string::npos);

    ASSERT_EQ(text.sections.count("Replication"), 1u);
    std::vector<std::string> destinations;
    for (const auto& record : delimitedRecords(text.sections.at("Replication")))
        if (record.size() > 3 && record[0].size() > 4 && record[0].compare(record[0].size() - 4, 4, " set") == 0)
            destinations.push_back(record[0] + "|" + record[2]);
    EXPECT_EQ(destinations, (std::vector<std::string>{"Finance set|ma02", "Mail set|Hidden from this user"}));
}

TEST(ReadinessCredentials, RowsByAgentKind) {
    RunSetup setup;
    setup.flags = 0;
    setup.mask = 1;
    LogCapture logs;
    const ReportRun run = runReadiness(setup);
    const Table t = tableTitled(run.output, "Application Credential Readiness");
    ASSERT_FALSE(t.empty());
    const struct {
        const char* find;    // a text of the row
        const char* type;    // second cell (N/A: none, as in text)
        const char* proxy;   // third cell (N/A: none, as in text)
        const char* result;  // fourth cell (a part of it)
        const char* colour;
    } rows[] = {
        {"hvnode01", "Hyper-V", "Hyper-V Nodes \\ hvnode01", "cannot connect to the virtual server host", "#FF99CC"},
        {"kvmnode01", "Linux KVM", "kvmnode01", "Ready", "#CCFFCC"},
        {"othernode01", "N/A", "othernode01", "Proxy othernode01 failed the virtual server check.", "#FF99CC"},
        {"vsaproxy01", "Virtual Server", "VSA Proxies \\ vsaproxy01", "Proxy cannot reach the hypervisor", "#FF99CC"},
        {"vsaproxy02", "Virtual Server", "vsaproxy02", "The proxy is ready.", "#CCFFCC"},
        {"exproxy02", "Exchange Database", "exproxy02", "Proxy list incomplete", "#FF99CC"},
        {"exproxy03", "Exchange Database", "exproxy03", "No check ran", "#FF99CC"},
        {"Farm not reachable", "SharePoint Server", "N/A", "Farm not reachable", "#FF3366"},
        {"Workflow engine service", "Work Flow", "N/A", "Workflow engine service is stopped", "#FF99CC"},
        // The cut-off workflow answer of mgmtsrv01 (client 2).
        {"mgmtsrv01", "Work Flow", "N/A", "The readiness answer of this agent could not be read.", "#FF99CC"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.find);
        const auto* row = rowWith(t, r.find);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->size(), 4u);
        EXPECT_EQ((*row)[1].text, r.type);
        EXPECT_EQ((*row)[2].text, r.proxy);
        EXPECT_NE((*row)[3].text.find(r.result), std::string::npos) << (*row)[3].text;
        EXPECT_EQ((*row)[3].colour, r.colour);
        EXPECT_EQ((*row)[0].colour, "#FFFFFF");
    }
    // A virtual-server code below 0 and a proxy without a result print nothing.
    EXPECT_EQ(rowWith(t, "vsaproxy03"), nullptr);
    EXPECT_EQ(rowWith(t, "vsaproxy04"), nullptr);
    // A check name outside 0-5 has an empty name.
    EXPECT_NE(run.output.find("<B> check: </B>    <B>    Result: </B>Failed"), std::string::npos);
    // The unparseable workflow property is said once in the log, by the
    // parser with its reason; the report adds no error line of its own.
    size_t parserErrors = 0, reportErrors = 0;
    for (const std::string& line : logs.lines()) {
        if (line.find(" ERROR ") == std::string::npos) continue;
        if (line.find("[Rpt::GenericResp]") != std::string::npos) ++parserErrors;
        if (line.find("insertCredReadiness") != std::string::npos) ++reportErrors;
    }
    EXPECT_EQ(parserErrors, 1u) << logs.all();
    EXPECT_EQ(reportErrors, 0u) << logs.all();
    // The MongoDB error: escaped text, the knowledge-base link on the
    // documentation address.
    const auto* mongo = rowWith(t, "mongod");
    ASSERT_NE(mongo, nullptr);
    EXPECT_NE((*mongo)[3].raw.find("mongod &lt;3.6&gt; &amp; auth &quot;off&quot;. For more information, see "
                                   "<a href = '" +
                                   getDocWebSiteURL() + "article/63440'>KB article</a>."),
              std::string::npos)
        << (*mongo)[3].raw;
    // Data in names is data: the account name's angle brackets are escaped.
    EXPECT_NE(run.output.find("CORP\\sp_crawl &lt;svc&gt;"), std::string::npos);
    // Rows of one client come by agent type: SharePoint (78) before Exchange (137).
    EXPECT_LT(run.output.find("Account: </B>CORP\\sp_farm"), run.output.find("exproxy03"));
}

// The rows and cells that stand outside any table (tags compared without
// case).
int rowsOrCellsOutsideTables(const std::string& html) {
    int depth = 0, outside = 0;
    for (size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        std::string name;
        for (size_t i = at + 1; i < html.size() && (std::isalnum(static_cast<unsigned char>(html[i])) || html[i] == '/');
             ++i)
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[i])));
        if (name == "table")
            ++depth;
        else if (name == "/table")
            --depth;
        else if (depth <= 0 && (name == "tr" || name == "td" || name == "/tr" || name == "/td"))
            ++outside;
    }
    return outside;
}

// The application tables follow the network and replication tables on the
// page, each a table of its own: no row or cell is left between them.
TEST(ReadinessApplications, TablesStandAloneAfterTheReplicationTable) {
    RunSetup setup;
    setup.flags = 0x1;
    setup.mask = 1;
    const ReportRun run = runReadiness(setup);
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(tableTitled(run.output, "Replication Set Readiness").empty());
    ASSERT_FALSE(tableTitled(run.output, "Application Credential Readiness").empty());
    ASSERT_NE(run.output.find("DB2INST1"), std::string::npos);
    EXPECT_EQ(rowsOrCellsOutsideTables(run.output), 0);
    EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
}

TEST(ReadinessCredentials, FailuresOnlyLeavesOutWhatPassed) {
    const std::string original = scalar("SELECT attrVal FROM APP_IDAProp WHERE componentNameId = 201");
    exec(
        "UPDATE APP_IDAProp SET attrVal = '<Rpt_SharePointCredChkReadiness errorCode=\"0\"><accountResults>"
        "<results accountName=\"CORP\\sp_ok\" result=\"0\"/></accountResults></Rpt_SharePointCredChkReadiness>' "
        "WHERE componentNameId = 201");
    RunSetup setup;
    setup.flags = 0;
    setup.mask = 1;
    setup.failuresOnly = true;
    const ReportRun run = runReadiness(setup);
    exec("UPDATE APP_IDAProp SET attrVal = " + std::string("'") + [&] {
        std::string s;
        for (char c : original) s += c == '\'' ? std::string("''") : std::string(1, c);
        return s;
    }() + "' WHERE componentNameId = 201");
    const Table t = tableTitled(run.output, "Application Credential Readiness");
    ASSERT_FALSE(t.empty());  // the header stays
    for (const auto& row : t) EXPECT_FALSE(row[0].text == "sp-farm01" && row[1].text == "SharePoint Server");
    EXPECT_EQ(rowWith(t, "kvmnode01"), nullptr);
    EXPECT_EQ(rowWith(t, "vsaproxy02"), nullptr);
    EXPECT_EQ(rowWith(t, "laptopx01"), nullptr);
    EXPECT_NE(rowWith(t, "hvnode01"), nullptr);
    EXPECT_EQ(run.output.find("Result: </B>Success"), std::string::npos);
}

TEST(ReadinessDatabaseAgents, InstancesByKind) {
    RunSetup setup;
    setup.flags = 0;
    setup.mask = 1;
    const ReportRun run = runReadiness(setup);
    const Table t = tableTitled(run.output, "Client");
    ASSERT_EQ(t.size(), 5u);  // header, DB2, SAP Oracle, Oracle, Oracle of the document with DB2
    EXPECT_EQ(t[1][1].text, "DB2 Agent");
    EXPECT_EQ(t[2][1].text, "Oracle SAP Agent");
    EXPECT_EQ(t[3][1].text, "Oracle Agent");
    // Oracle with an empty domain: no backslash, the leading blank of its label.
    EXPECT_EQ(t[3][2].text, "Instance name:PROD1\n\n User Account:oracle User Groups: dba,oinstall");
    // Passed overall, a failed permission: green, the permission's word Failed.
    EXPECT_EQ(t[3][3].colour, "#CCFFCC");
    EXPECT_NE(t[3][3].text.find("SELECT ANY DICTIONARY [Failed]"), std::string::npos);
    // SAP Oracle with its links, each formatted with its two texts.
    EXPECT_EQ(t[2][2].text, "Instance name:SAPPRD\n\nUser Account:SAPDOM\\oraprd");
    EXPECT_NE(t[2][3].text.find("\n* Link /oracle/PRD/sapdata2 to /missing/<target> [Failed]"), std::string::npos);
    EXPECT_EQ(t[2][3].colour, "#FF99CC");
    // A document with an Oracle and a DB2 group shows only the Oracle one.
    EXPECT_EQ(t[4][2].text, "Instance name:TEST9\n\n User Account:CORP\\orauser");
    EXPECT_EQ(run.output.find("DB2INST_HIDDEN"), std::string::npos);
}

TEST(ReadinessMultiFile, EverySectionKeepsItsRowsAndOneByteOrderMark) {
    RunSetup setup = csvSetup(0x7, 1);
    const ReportRun run = runReadiness(setup);
    EXPECT_EQ(run.status, 0);
    const struct {
        const char* suffix;
        std::vector<const char*> texts;
    } files[] = {
        {"Summary", {"Summary"}},
        {"DiskLibrary", {"/mnt/disk03/vol1"}},
        {"TapeLibrary", {"LTO-7"}},
        {"Network", {"fileserver01"}},
        {"Replication", {"Mail set", "Application Credential Readiness", "hvnode01"}},
        {"IndexCache", {"Oracle SAP Agent", "/ic/catalog"}},
    };
    ASSERT_EQ(run.sections.size(), 6u);
    for (const auto& f : files) {
        SCOPED_TRACE(f.suffix);
        ASSERT_EQ(run.sections.count(f.suffix), 1u);
        const std::string& bytes = run.sections.at(f.suffix);
        EXPECT_EQ(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0);
        EXPECT_EQ(count(bytes, "\xEF\xBB\xBF"), 1u);
        for (const char* text : f.texts) EXPECT_NE(bytes.find(text), std::string::npos) << text;
    }

    // A delimiter with a trailing blank writes one file.
    setup.delimiter = ", ";
    const ReportRun one = runReadiness(setup);
    EXPECT_TRUE(one.sections.empty());
    for (const char* text : {"Summary", "/mnt/disk03/vol1", "Mail set", "Oracle SAP Agent"})
        EXPECT_NE(one.output.find(text), std::string::npos) << text;
}

TEST(ReadinessMultiFile, EveryRecordHasItsTablesFields) {
    RunSetup setup = csvSetup(0x7, 1);
    const ReportRun run = runReadiness(setup);
    // Per file: the headers' field counts in order (each field is followed by
    // the delimiter, hence one more) and the number of data records.
    const struct {
        const char* suffix;
        std::vector<size_t> headerFields;
        size_t dataRecords;
    } files[] = {
        {"Summary", {4}, 4},  {"DiskLibrary", {5}, 8},         {"TapeLibrary", {5}, 4},
        // Network: every subclient of a group has its own records (the
        // group of three with one data path each gives three).
        // Replication: the two replication sets, then the credential table
        // (the cut-off answer of mgmtsrv01 a record of its own).
        {"Network", {17}, 11}, {"Replication", {5, 5}, 2 + 14}, {"IndexCache", {5, 4}, 4 + 2},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.suffix);
        ASSERT_EQ(run.sections.count(f.suffix), 1u);
        std::vector<size_t> headers;
        size_t data = 0, current = 0;
        bool expectHeader = true;
        for (const auto& r : delimitedRecords(run.sections.at(f.suffix))) {
            if (r.size() == 1) {  // a table title
                expectHeader = true;
                continue;
            }
            // A new table (after its title, or a table without one): its
            // header.  A record of another width would show as one more.
            if (expectHeader || r.size() != current) {
                headers.push_back(r.size());
                current = r.size();
                expectHeader = false;
                continue;
            }
            ++data;
        }
        EXPECT_EQ(headers, f.headerFields);
        EXPECT_EQ(data, f.dataRecords);
    }
}

// A section file that cannot be made is a write error of the whole report
// (an archive without its network section would pass for a whole one): the
// report ends with the file-error status, on which the job removes its files.
TEST(ReadinessMultiFile, AFileThatCannotBeStartedIsAWriteErrorOfTheReport) {
    RunSetup setup = csvSetup(0x7, 0);
    setup.blockedSection = "Network";
    const ReportRun run = runReadiness(setup);
    EXPECT_EQ(run.status, GEN_REP_FILE_ERROR);
    EXPECT_EQ(run.sections.count("Network"), 0u);
}

// A section starts its file with its first row: a user who may see nothing
// gets the report file with the no-data line and no section file, and mlee
// gets the files of the sections that show her something.
TEST(ReadinessMultiFile, OnlySectionsWithRowsHaveAFile) {
    const struct {
        long userId;
        std::string files;
    } cases[] = {
        {10, ""},
        {3, "IndexCache Network Replication Summary "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userId);
        RunSetup setup = csvSetup(0x7, 1);
        setup.userId = c.userId;
        const ReportRun run = runReadiness(setup);
        std::string files;
        for (const auto& section : run.sections) files += section.first + " ";
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(run.output.find("The report holds no data") != std::string::npos, c.files.empty());
    }
}

}  // namespace
