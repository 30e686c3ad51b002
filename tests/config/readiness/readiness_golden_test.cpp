// Golden files of the readiness tables, one per behaviour, in HTML and in
// delimited text (the section files of a multi-file run).

#include <gtest/gtest.h>

#include <string>

#include "Golden.h"
#include "ReadinessTestSupport.h"

using namespace readinesstest;

namespace {

// The network rows of sqlprod01's group of three database subclients, one data path each.
const char* const kGroupOfThree =
    "SELECT o_clientId, o_clientName, o_appType, o_appTypeName, o_instance, o_instanceName, o_backupSet, "
    "o_backupSetName, o_subClient, o_subClientName, o_dataStoragePolicy, o_dataStoragePolicyName, o_SPCopyName, "
    "o_logStoragePolicy, o_logStoragePolicyName, o_incrSP, o_incrSPName, o_HCRStatus, o_HCRNetworkReadinessFlag, "
    "o_HCRResourceReadinessFlag, o_dataPathNum, o_dataPathId, o_CopyType, o_flags, o_defaultCopyId, "
    "o_dataPathFlag, o_drivePoolName, o_mediaAgentName, o_libraryAliasName, o_clientInterface, "
    "o_mediaAgentInterface, o_isLogAG, o_scNum, o_isRAC, o_isNonRealSubClients, o_DataInterface, o_allDDBInfo "
    "FROM RptHCRNetworkRow WHERE o_subClient IN (5, 2133, 2134) AND :jobId = :jobId AND :hcrId = :hcrId "
    "ORDER BY seq;";

// The replication set whose first check did not run (code 9999).
const char* const kRepSetWith9999 =
    "SELECT o_repSetName, o_sourceClientName, o_destClientName, o_HStoSourceErr, o_SourceToHSErr, o_HSToDestErr, "
    "o_DestToHSErr, o_SourceToDestErr, o_DestToSourceErr, o_DIPErrorCodes, o_resultFlag FROM RptHCRRepSetRow "
    "WHERE seq = 2 AND :jobId = :jobId;";

// The agents of the credential golden: SharePoint, an Exchange proxy, type 38
// on the three operating systems.
const char* const kCredentialAgents =
    "SELECT '<Rpt_RptHCRIDAApplicationCheck>"
    "<idaList applicationId=\"78\" clientId=\"130\" clientName=\"sp-farm01\"/>"
    "<idaList applicationId=\"137\" clientId=\"5\" clientName=\"mail01\"/>"
    "<idaList applicationId=\"38\" clientId=\"131\" clientName=\"hv-win01\"/>"
    "<idaList applicationId=\"38\" clientId=\"132\" clientName=\"kvm-lin01\"/>"
    "<idaList applicationId=\"38\" clientId=\"133\" clientName=\"other-hv01\"/>"
    "</Rpt_RptHCRIDAApplicationCheck>' WHERE :hcrId > 0;";

// The agents of the database-agent golden: the three database clients.
const char* const kDatabaseAgents =
    "SELECT '<Rpt_RptHCRIDAApplicationCheck>"
    "<idaList applicationId=\"22\" clientId=\"4\" clientName=\"sqlprod01\"/>"
    "<idaList applicationId=\"22\" clientId=\"12\" clientName=\"ora%db\"/>"
    "<idaList applicationId=\"22\" clientId=\"13\" clientName=\"ora-prod-db\"/>"
    "</Rpt_RptHCRIDAApplicationCheck>' WHERE :hcrId > 0;";

// Runs the check sections without the application tables: flags 0x7 sets the bits 0x1, 0x2 and
// 0x4, and mask 0 keeps the application part off. Both section tests call it and differ in the
// format alone, so the HTML and the text golden files are made from the same rows.
ReportRun sectionsRun(long format) {
    // Both overrides are named locals, so they live until the run in the return statement has
    // finished. Their queries pick fixed rows: a term such as :jobId = :jobId holds for any
    // non-null value, so the bound parameters narrow nothing.
    BodyOverride network("RptGetHCReadiness", kGroupOfThree);
    BodyOverride replication("RptGetRepSetReadiness", kRepSetWith9999);
    RunSetup setup;
    setup.format = format;
    // In format 2 a lone comma gives one file per section, which the text tests read from
    // run.sections. With a trailing blank (", ") the report is one file and run.sections stays
    // empty.
    setup.delimiter = ",";
    setup.flags = 0x7;
    setup.mask = 0;
    return runReadiness(setup);
}

// The counterpart of sectionsRun: flags 0 leaves the check sections out and mask 1 asks for the
// application tables. The agents argument is a complete SQL body that returns the agent list as
// XML.
ReportRun applicationRun(long format, const char* agents) {
    // The agent queries end in WHERE :hcrId > 0, so they return their list only for a request that
    // was registered; with id 0 they give no row and no agent is listed.
    BodyOverride list("RptGetHCRIDAApplicationCheck", agents);
    RunSetup setup;
    setup.format = format;
    setup.delimiter = ",";
    setup.flags = 0;
    setup.mask = 1;
    return runReadiness(setup);
}

TEST(ReadinessGolden, SectionTablesInHtml) {
    const ReportRun run = sectionsRun(1);
    ASSERT_EQ(run.status, 0);
    const struct {
        const char* title;
        const char* golden;
    } tables[] = {
        {"Summary", "summary.html"},
        {"Disk Library Space Requirements", "disk_space.html"},
        {"Tape Library Media Requirements", "tape_media.html"},
        {"Client", "network_group_of_three.html"},
        {"Replication Set Readiness", "replication_9999.html"},
        {"Media Agent", "index_cache.html"},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.golden);
        // The table is picked by its title. "Client" means the network table here because mask 0
        // leaves out the database-agent table, which carries the same title.
        const std::string markup = tableMarkup(run.output, t.title);
        // A missing table ends the test at once, so the tables after it are not compared in that
        // run.
        ASSERT_FALSE(markup.empty());
        expectGoldenFile("readiness", t.golden, markup);
    }
}

TEST(ReadinessGolden, SectionFilesInText) {
    const ReportRun run = sectionsRun(2);
    ASSERT_EQ(run.status, 0);
    const struct {
        const char* suffix;
        const char* golden;
    } files[] = {
        {"Summary", "summary.csv"},
        {"DiskLibrary", "disk_space.csv"},
        {"TapeLibrary", "tape_media.csv"},
        {"Network", "network_group_of_three.csv"},
        {"Replication", "replication_9999.csv"},
        {"IndexCache", "index_cache.csv"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.golden);
        // Checked before at(), which throws std::out_of_range for a section that has no file.
        ASSERT_EQ(run.sections.count(f.suffix), 1u);
        expectGoldenFile("readiness", f.golden, run.sections.at(f.suffix));
    }
}

TEST(ReadinessGolden, CredentialTable) {
    const ReportRun html = applicationRun(1, kCredentialAgents);
    expectGoldenFile("readiness", "credentials.html", tableMarkup(html.output, "Application Credential Readiness"));
    // In delimited text the bold tags of the proxy and result texts are gone.
    const ReportRun text = applicationRun(2, kCredentialAgents);
    // The credential table has no file of its own: it is written to the Replication file, here
    // without replication sets because flags is 0.
    ASSERT_EQ(text.sections.count("Replication"), 1u);
    expectGoldenFile("readiness", "credentials.csv", text.sections.at("Replication"));
}

TEST(ReadinessGolden, DatabaseAgentTable) {
    const ReportRun html = applicationRun(1, kDatabaseAgents);
    // With flags 0 there is no network table, so the title "Client" finds the database-agent
    // table.
    expectGoldenFile("readiness", "database_agents.html", tableMarkup(html.output, "Client"));
    const ReportRun text = applicationRun(2, kDatabaseAgents);
    // In text the database agents go to the IndexCache file, which they share with the index
    // caches when bit 0x4 is set.
    ASSERT_EQ(text.sections.count("IndexCache"), 1u);
    expectGoldenFile("readiness", "database_agents.csv", text.sections.at("IndexCache"));
}

}  // namespace
