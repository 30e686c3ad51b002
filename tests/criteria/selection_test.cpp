// Job, agent, client, storage and log-monitoring lines, and the selected-id
// lists they fill.
#include "CriteriaTestSupport.h"
#include "rptListItems.h"

using crittest::Report;

namespace {

// Runs one line writer with neither a message nor a buffer, so it works from the options already
// in the report and writes to the report's output. It returns everything written so far and not
// just the new line, which is why the tests take a fresh report for each case. Writers with other
// parameters, such as insertLibrary, are called directly.
std::string line(Report& r, void (genReportBase::*writer)(CNMessageBase*, std::string*)) {
    (r.rpt().*writer)(nullptr, nullptr);
    return r.output();
}

}  // namespace

// Follows the job id option through three states: absent reads All, -1 prints as a number, and 1
// with a job given switches the report to a single job.
TEST(JobLines, JobIdAndReference) {
    {
        Report r(7715, 2);
        CNMessageBase* jobSel = r.sub("jobSelectionOptions");
        jobSel->setInt64("jobReferenceFlag", 1);
        jobSel->setString("jobReference", " 33554435");  // 2 * 2^24 + 3
        // The reference is read in spite of its leading blank and split into two numbers. Its line
        // carries quotes, so the delimited format puts the field in quotes and doubles the inner
        // ones; the job id line needs none.
        EXPECT_EQ(line(r, &genReportBase::insertJobId), "#Job ID: All\n\"#Job reference: \"\"2:3\"\"\"\n");
    }
    {
        // A job id option of -1 counts as greater than 1 (unsigned) and prints as -1.
        Report r(7715, 2);
        r.sub("jobEventOptions")->setInt64("jobIdOption", -1);
        EXPECT_EQ(line(r, &genReportBase::insertJobId), "#Job ID: -1\n");
        // Printing a number is not enough to make this a single-job report.
        EXPECT_FALSE(r->isSingleJob());
    }
    {
        // One job: the later selection lines go quiet but still fill buffers.
        Report r(7715, 2);
        r.sub("jobEventOptions")->setInt64("jobIdOption", 1);
        // This is 2^32 + 5, so a job id squeezed into 32 bits would print as 5.
        r.sub("jobSelectionOptions")->object("singleJob")->setInt64("value", 4294967301LL);
        // Has to run before the other selection lines, because it sets the single-job state that
        // they look at.
        r->insertJobId(nullptr, nullptr);
        EXPECT_TRUE(r->isSingleJob());
        std::string buffer;
        r->insertJobStatus(nullptr, &buffer);
        r->insertAppTypeName(nullptr, nullptr);
        // The status line is missing from the output but its text still reaches the buffer, so
        // code that relies on the buffer sees the same value as in a full report.
        EXPECT_EQ(buffer, "All");
        EXPECT_EQ(r.output(), "#Job ID: 4294967301\n");
        // The quiet agent line still fills its list; the 0 stands for all agent types.
        EXPECT_EQ(r->getSelectedAppTypeIds(), std::vector<uint64_t>{0});
    }
}

// The status line does more than print: with no states given it stores allStates as 1, and the
// running-job filter reads that option later.
TEST(JobLines, JobStatusStoresAllStatesAndListsByType) {
    {
        Report r(7715, 2);
        EXPECT_EQ(line(r, &genReportBase::insertJobStatus), "#Job status: All\n");
        EXPECT_EQ(r.options()
                      .getObject("jobSelectionOptions")
                      .getObject("jobFilter")
                      .getObject("jobStates")
                      .getInt("allStates"),
                  1);
        // Without the stored default this call answers true, as the filter's own test shows. The
        // result therefore depends on the status line having been written first.
        EXPECT_FALSE(r->filterRunningJobs(0, 2));
    }
    for (long type : {7715L, 7741L}) {
        Report r(type, 2);
        CNMessageBase* states = r.sub("jobSelectionOptions")->object("jobFilter")->object("jobStates");
        // An explicit 0 keeps the writer from falling back to all states, so the single states
        // below count.
        states->setInt64("allStates", 0);
        // The states are set out of order on purpose: the line lists them in the writer's order,
        // not in the order of the options.
        states->setInt64("state3", 1);
        states->setInt64("state2", 1);
        states->setInt64("state9", 1);
        const std::string text = line(r, &genReportBase::insertJobStatus);
        if (type == 7715) {
            EXPECT_EQ(text, "\"#Job status: Completed, Failed, No run\"\n");
        } else {
            // This report type leaves No run out although the same three states are set. The comma
            // between the names is what makes the field quoted.
            EXPECT_EQ(text, "\"#Job status: Completed, Failed\"\n");
        }
    }
}

TEST(AgentLines, AgentType33ExpandsToItsGroup) {
    Report r(7715, 2);
    // One selected type can stand for several: the line names it once, while the id list receives
    // the whole group of six. The second entry has a name but no id, so it appears in the line and
    // adds nothing to the list.
    r.options().addObject("idaList")->setInt64("applicationId", 33);
    r.options().addObject("idaList")->setString("appName", "Named only");
    EXPECT_EQ(line(r, &genReportBase::insertAppTypeName), "\"#Agent types: Windows File System, Named only\"\n");
    EXPECT_EQ(r->getSelectedAppTypeIds(), (std::vector<uint64_t>{1, 11, 33, 34, 42, 43}));
}

// Covers the three shapes of a path. An agent with named instances has the instance as an extra
// step, here MSSQLSERVER; the other agent's path goes straight from the agent to the backup set
// although instanceId is set. An entry with just a client ends after the client name.
TEST(AgentLines, SubclientPaths) {
    Report r(7715, 2);
    CNMessageBase* a = r.options().addObject("subclientList");
    a->setInt64("clientId", 3);
    a->setInt64("applicationId", 33);  // no named instances
    a->setInt64("instanceId", 1);
    a->setInt64("backupsetId", 2);
    a->setInt64("subclientId", 4);
    CNMessageBase* b = r.options().addObject("subclientList");
    b->setInt64("clientId", 4);
    b->setInt64("applicationId", 81);  // named instances
    b->setInt64("instanceId", 2);
    b->setInt64("backupsetId", 1);
    b->setInt64("subclientId", 5);
    CNMessageBase* c = r.options().addObject("subclientList");
    c->setInt64("clientId", 12);
    // Excluded entries are collected behind the others after one Excluded mark, whatever their
    // place in the list. This client's name holds a percent sign, which must reach the output
    // unchanged and not be taken for a format code.
    c->object("flags")->setInt64("exclude", 1);
    EXPECT_EQ(line(r, &genReportBase::insertSubclientName),
              "\"#Subclients: fileserver01/Windows File System/Daily Set/Projects, "
              "sqlprod01/SQL Server/MSSQLSERVER/defaultBackupSet/default; Excluded:ora%db\"\n");
}

// The groups' members go into the client id list, while the line names just the groups. The third
// group's name contains an ampersand, quotes and angle brackets, so it also checks the HTML
// escaping of names read from the database.
TEST(ClientLines, GroupsAddTheirMembersOnce) {
    Report r(7715, 1);
    CNMessageBase* sel = r.sub("entitySelection");
    sel->addObject("clientGroupList")->setInt64("clientGroupId", 1);
    sel->addObject("clientGroupList")->setInt64("clientGroupId", 3);
    sel->addObject("clientGroupList")->setInt64("clientGroupId", 6);
    const std::string html = line(r, &genReportBase::insertClientName);
    // (The line alone, outside the criteria's list, gets a list around it.)
    EXPECT_EQ(html,
              std::string(rptlist::kOpen) +
                  "<LI>Clients: Servers (client group), Databases (client group), R&amp;D &quot;Lab&quot; &lt;north&gt; "
                  "(client group)\n");
    // The order is that of first appearance and not sorted. Client 4 belongs to group 3 too but is
    // already in the list through group 1, so group 3 adds just 12 and 13.
    EXPECT_EQ(r->getSelectedClientIds(), (std::vector<uint64_t>{2, 3, 4, 5, 6, 7, 14, 12, 13, 16}));
}

TEST(ClientLines, GroupMembersThatCannotBeReadFailTheReport) {
    // The group is still named, but its members are not known: the
    // selection is incomplete and the report carries the database error.
    Report r(7715, 2);
    r.sub("entitySelection")->addObject("clientGroupList")->setInt64("clientGroupId", 3);
    // Renaming the table makes the member query fail while the group's name can still be read.
    crittest::DemoDb::get().exec("ALTER TABLE APP_ClientGroupAssoc RENAME TO APP_ClientGroupAssoc_away;");
    const std::string text = line(r, &genReportBase::insertClientName);
    // The table gets its name back before the checks, since the other tests read it from the same
    // demo database.
    crittest::DemoDb::get().exec("ALTER TABLE APP_ClientGroupAssoc_away RENAME TO APP_ClientGroupAssoc;");
    EXPECT_EQ(text, "#Clients: Databases (client group)\n");
    // An empty list makes needClientWhere write no clause, just as if nothing had been selected.
    // The error flag is what tells the two situations apart.
    EXPECT_TRUE(r->getSelectedClientIds().empty());
    EXPECT_TRUE(r->hasDatabaseError());
}

// A selected client group reads by the one client-group rule, as the rows'
// group column names it: mlee sees Servers by fileserver01 and sqlprod01,
// which it holds; atorres sees none of its clients.
TEST(ClientLines, SelectedGroupByTheClientsTheUserMaySee) {
    struct Case {
        long user;
        const char* line;
    };
    const Case cases[] = {
        {3, "#Clients: Servers (client group)\n"},
        {2, "#Clients: Servers (client group)\n"},
        {6, "#Clients: Hidden from this user\n"},
    };
    for (const Case& c : cases) {
        Report r(7715, 2);
        // The user has to be set before the line is written, because the group is checked against
        // that user's clients at that moment.
        r->setUserId(c.user);
        r.sub("entitySelection")->addObject("clientGroupList")->setInt64("clientGroupId", 1);
        // A group the user may not see is replaced by a fixed text. The line itself stays, so the
        // reader knows that a selection exists.
        EXPECT_EQ(line(r, &genReportBase::insertClientName), c.line) << "user " << c.user;
    }
}

TEST(ClientLines, EndUserSecurityKeepsOnlyVisibleClientsAndMembers) {
    // jsmith (2) may see client 4 and, through a right on group 0, every
    // client group; the members of a visible group are still filtered
    // against his visible clients.
    crittest::DemoDb::get().exec(
        "INSERT OR REPLACE INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, capabilities) "
        "VALUES (60, 2, 0, 28, 0, 1);");
    Report r(7715, 2);
    // With this switch on, the selection is limited to what the schedule's owner may see, so the
    // owner id set next decides and not setUserId.
    r->setEndUserSecurity(true);
    r->setScheduleOwnerId(2);
    CNMessageBase* sel = r.sub("entitySelection");
    sel->addObject("clientList")->setInt64("clientId", 3);
    sel->addObject("clientList")->setInt64("clientId", 4);
    sel->addObject("clientGroupList")->setInt64("clientGroupId", 3);
    EXPECT_EQ(line(r, &genReportBase::insertClientName), "\"#Clients: SQL Production 01, Databases (client group)\"\n");
    // Client 3 was selected by name but is gone from the line and the list. Of the group's members
    // 4, 12 and 13 just 4 is visible, and it is already there, so one id is left.
    EXPECT_EQ(r->getSelectedClientIds(), std::vector<uint64_t>{4});
    // The added right has to go again, or user 2 would see every client group in the tests that
    // follow.
    crittest::DemoDb::get().exec("DELETE FROM UMSecurityAssociations WHERE id = 60;");
}

TEST(ClientLines, EachCriteriaPassStartsFromEmptyLists) {
    // The HTML criteria, the XML criteria and a second pass with other
    // options: every pass leaves only its own selection.
    Report r(7715, 1);
    CNMessageBase* sel = r.sub("entitySelection");
    sel->addObject("clientList")->setInt64("clientId", 3);
    sel->addObject("clientList")->setInt64("clientId", 4);
    r.options().addObject("idaList")->setInt64("applicationId", 33);
    r.options().addObject("mediaAgentList")->setInt64("mediaAgentId", 2);
    const std::vector<uint64_t> clients{3, 4};
    const std::vector<uint64_t> agents{1, 11, 33, 34, 42, 43};
    r->insertReportingCriteria();
    EXPECT_EQ(r->getSelectedClientIds(), clients);
    EXPECT_EQ(r->getSelectedAppTypeIds(), agents);
    EXPECT_EQ(r->getSelectedMediaAgentIds(), std::vector<uint64_t>{2});
    // The XML pass fills the same lists. If it appended to them, the clients would read 3, 4, 3,
    // 4.
    r->insertReportCriteriaXml();
    EXPECT_EQ(r->getSelectedClientIds(), clients);
    EXPECT_EQ(r->getSelectedAppTypeIds(), agents);
    EXPECT_EQ(r->getSelectedMediaAgentIds(), std::vector<uint64_t>{2});

    // The two single clients are still in the options, so this also shows that the all-clients
    // option wins over the named ones.
    r.sub("entitySelection")->setInt64("allClients", 1);
    r.options().clear("idaList");
    r.options().clear("mediaAgentList");
    r->insertReportingCriteria();
    EXPECT_EQ(r->getSelectedClientIds(), std::vector<uint64_t>{0});
    EXPECT_EQ(r->getSelectedAppTypeIds(), std::vector<uint64_t>{0});
    // Here no selection is an empty list, while clients and agent types use a 0 for all. Code that
    // reads these lists must not treat them alike.
    EXPECT_TRUE(r->getSelectedMediaAgentIds().empty());
}

TEST(StorageLines, WebServersFromPackage252Sorted) {
    Report r(7776, 2);
    // A single entry with this mark selects all web servers. The hosts then come from the clients
    // with the package installed and not from the entry, which has no host name.
    r.sub("contentIndexingOptions")->addObject("webServers")->object("flags")->setInt64("allMark", 1);
    EXPECT_EQ(line(r, &genReportBase::insertWebServer), "#Web servers: All\n");
    // Clients 2 and 6 have the package (client 7 uninstalled it).
    EXPECT_EQ(r->getWebServerHosts(),
              (std::vector<std::string>{"mgmtsrv01.corp.example.net", "web01.corp.example.net"}));

    Report listed(7793, 2);
    CNMessageBase* ci = listed.sub("contentIndexingOptions");
    CNMessageBase* a = ci->addObject("webServers");
    a->setInt64("webServerId", 4);
    a->setString("webServerName", "Zeta");
    a->setString("hostName", "zeta.example.net");
    CNMessageBase* b = ci->addObject("webServers");
    // An entry without an id is skipped altogether: neither its name nor its host appears below.
    b->setString("webServerName", "No id");
    b->setString("hostName", "noid.example.net");
    CNMessageBase* c = ci->addObject("webServers");
    c->setInt64("webServerId", 2);
    c->setString("webServerName", "Alpha");
    c->setString("hostName", "alpha.example.net");
    // The line keeps the order of the options, Zeta before Alpha, while the host list is sorted.
    // An index into one does not fit the other.
    EXPECT_EQ(line(listed, &genReportBase::insertWebServer), "\"#Web servers: Zeta, Alpha\"\n");
    EXPECT_EQ(listed->getWebServerHosts(), (std::vector<std::string>{"alpha.example.net", "zeta.example.net"}));
}

TEST(StorageLines, LibrariesPoliciesAndLocations) {
    {
        Report r(7766, 2);
        r.options().addObject("libraryList")->setInt64("libraryId", 1);
        r.options().addObject("libraryList")->setInt64("libraryId", 99);  // not found: left out
        r.options().addObject("shelfList")->setInt64("shelfId", 2);
        // The first argument picks the list: 0 reads the libraries and 1 the shelves.
        r->insertLibrary(0, nullptr, 0, nullptr);
        r->insertLibrary(1, nullptr, 0, nullptr);
        r.options().addObject("exportLocationList")->setInt64("locationId", -1);  // an id like any other here
        r.options().addObject("exportLocationList")->setInt64("locationId", 1);
        r->insertExportLocation(nullptr, nullptr, false);
        // The calls write into one output in the order they are made. Ids that were not found
        // leave no name and no stray comma.
        EXPECT_EQ(r.output(),
                  "#Libraries: Tape Library 01\n#Shelves: Disk Library 01\n#Export locations: Offsite Vault North\n");
    }
    {
        Report r(7738, 2);
        r->insertLibrary(0, nullptr, 0, nullptr);  // no library selected: no line
        r.options().addObject("libraryList")->setInt64("libraryId", 0);
        r->insertLibrary(0, nullptr, 0, nullptr);
        // The comparison covers the whole output, so it also proves that the first call wrote
        // nothing. For this type the id 0 is what asks for all libraries.
        EXPECT_EQ(r.output(), "#Libraries: All\n");
    }
    {
        Report r(7715, 2);
        CNMessageBase* a = r.options().addObject("storagePolicyCopyList");
        a->setInt64("storagePolicyId", 9);
        a->setInt64("copyId", 1);
        CNMessageBase* b = r.options().addObject("storagePolicyCopyList");
        b->setInt64("storagePolicyId", 99);  // not found: only its copy shows
        b->setInt64("copyId", 2);
        // The unknown policy adds neither a name nor a comma, so its copy follows the first
        // policy's copy directly. Without a comma the field needs no quotes.
        EXPECT_EQ(line(r, &genReportBase::insertStoragePolicyNCopy),
                  "#Storage policies: Server Plan (Primary) (Offsite Tape)\n");
    }
    {
        Report r(7767, 2);
        r->insertVarnokTrackingOpt(nullptr, nullptr);
        // The mode was not set above: the writer stores its default, 1, in the options, where
        // later code can read it.
        EXPECT_EQ(r.options().getObject("mediaMovementOptions").getInt("trackingMode"), 1);
        r.options().addObject("trackingPolicyList")->setInt64("trackingPolicyId", 2);
        r->insertTrackingPolicy(nullptr, nullptr);
        EXPECT_EQ(r.output(), "#Media tracked by the library's export\n#Tracking policies: Monthly rotation\n");
    }
}

// The media reports list the media of every library, shelf and tracking
// policy when the options name none: their lines read All.  The
// configuration summary writes no library section then: None selected.
TEST(StorageLines, NothingNamedReadsAllWhereTheReportListsEveryOne) {
    const struct {
        long type;
        int kind;  // of insertLibrary; -1: the tracking policies
        const char* line;
    } cases[] = {
        {7766, 0, "#Libraries: All\n"},
        {7766, 1, "#Shelves: All\n"},
        {7767, 0, "#Source libraries: All\n"},
        {7767, 1, "#Source shelves: All\n"},
        {7767, 2, "#Destination libraries: All\n"},
        {7767, 3, "#Destination shelves: All\n"},
        {7767, -1, "#Tracking policies: All\n"},
        {7731, 0, "#Libraries: None selected\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " kind " + std::to_string(c.kind));
        Report r(c.type, 2);
        // Sets by hand the mode that insertVarnokTrackingOpt would store as its default, as that
        // writer is not run here.
        if (c.type == 7767) r.sub("mediaMovementOptions")->setInt64("trackingMode", 1);
        if (c.kind < 0)
            r->insertTrackingPolicy(nullptr, nullptr);
        else
            r->insertLibrary(c.kind, nullptr, 0, nullptr);
        EXPECT_EQ(r.output(), c.line);
    }
}

TEST(LogMonitoring, AllPoliciesWithExclusions) {
    Report r(8007, 2);
    // Adds one entry to the list. A null name is not stored at all, so the writer meets a missing
    // value and not an empty one.
    auto entity = [&r](int kind, const char* policy, const char* second, bool exclude) {
        CNMessageBase* e = r.options().addObject("logMonitoringList");
        e->setInt64("entityType", kind);
        if (policy) e->setString("policyName", policy);
        if (second) e->setString("secondName", second);
        if (exclude) e->object("flags")->setInt64("exclude", 1);
    };
    entity(90, "Included policy", nullptr, false);
    // With this nameless entry of kind 113 in the list the policy line reads All, and the policy
    // included by name above is not listed.
    entity(113, nullptr, nullptr, false);
    // Exclusions are still spelled out next to All, since they narrow it: two excluded policies
    // share one line, and the excluded entity gets a line of its own.
    entity(90, "Noisy", nullptr, true);
    entity(90, "Debug", nullptr, true);
    entity(96, nullptr, "web01", false);
    entity(96, nullptr, "web02", true);
    r.sub("jobEventOptions")->object("logMonitoring")->setInt64("optionB", 1);
    r.sub("jobEventOptions")->object("logMonitoring")->setInt64("optionC", 1);
    r.sub("jobEventOptions")->setInt64("groupBy", 19);
    r->insertLogMonitoringCriteria(nullptr, nullptr);
    // Names are joined here by a bare comma, and all lines but the last have no blank after the
    // colon, unlike the other selection lines. The comma still forces quotes around the field.
    EXPECT_EQ(r.output(),
              "#Log monitoring policies:All\n"
              "\"#Excluded policies:Noisy,Debug\"\n"
              "#Excluded entities:web02\n"
              "\"#Options:Warning,Information\"\n"
              "#Group by: Log monitoring policies\n");
}

TEST(LogMonitoring, GroupingTextIsCutAtACharacterBoundary) {
    auto& inst = crittest::DemoDb::get().installation();
    // 30 ASCII bytes and then a two-byte character across the 31-byte cut.
    inst.addCatalogueText(0x3D000088, std::string(30, 'x') + "\xC3\xA9" + "tail");
    // No grouping option is set, so the line falls back to the default grouping, whose text was
    // replaced just before.
    Report r(8007, 2);
    r->insertLogMonitoringCriteria(nullptr, nullptr);
    const std::string text = r.output();
    // A plain cut at 31 bytes would keep the first half of the two-byte character. The whole
    // character is dropped instead, so 30 letters remain and the line ends right after them.
    EXPECT_NE(text.find("#Group by: " + std::string(30, 'x') + "\n"), std::string::npos) << text;
    // The usual text is put back because the catalogue belongs to the shared installation and
    // would change the grouping line of later tests.
    inst.addCatalogueText(0x3D000088, "Client");
}
