// What a cell that names an entity says, decided by one function of the
// report base for every kind: the name the user may see, "Hidden from this
// user" for what the user may not see, N/A for no entity, a deleted
// entity's own words, and hidden groups of rows kept apart by number.
// jsmith (user 2) may see the storage policy Server Plan (9) and the media
// agent ma02 (9), not the policies File Archive (2) and Database Plan (3)
// nor ma01 (8); user 0 sees everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoHostFixture.h"
#include "DemoInstallation.h"
#include "HostRuns.h"
#include "SecurityTestSupport.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "UserRuns.h"
#include "genReportBase.h"

namespace {

class NameCellReport : public genReportBase {
public:
    NameCellReport() : genReportBase(7715, 1) {}
    int32_t generateReport() override { return 0; }
};

using Kind = genReportBase::NamedKind;
constexpr unsigned kGrouped = genReportBase::kNameGrouped;
constexpr unsigned kGone = genReportBase::kNameGone;

}  // namespace

TEST(NameCell, OneDeciderForEveryKind) {
    sectest::installation();
    const struct {
        long user;
        Kind kind;
        long long id;
        const char* name;
        unsigned flags;
        const char* shown;
    } cases[] = {
        // Seen: the name, whatever the procedure left.
        {2, Kind::StoragePolicy, 9, "Server Plan", 0, "Server Plan"},
        {0, Kind::StoragePolicy, 3, "Database Plan", 0, "Database Plan"},
        {2, Kind::MediaAgent, 9, "ma02", 0, "ma02"},
        // Hidden, with or without the name read: never the name.
        {2, Kind::StoragePolicy, 3, "", 0, "Hidden from this user"},
        {2, Kind::StoragePolicy, 3, "Database Plan", 0, "Hidden from this user"},
        {3, Kind::MediaAgent, 8, "ma01", 0, "Hidden from this user"},
        // A copy says which copy of its hidden policy it is.
        {2, Kind::Copy, 4, "", 0, "Hidden from this user (secondary copy 2)"},
        {2, Kind::Copy, 3, "Primary", kGrouped, "Hidden from this user (primary copy)"},
        // None: N/A, not an empty cell and not hidden.
        {2, Kind::StoragePolicy, 0, "", 0, "N/A"},
        {2, Kind::MediaAgent, -1, "", 0, "N/A"},
        {0, Kind::Library, 0, "", kGrouped, "N/A"},
        // Gone: its own words, for the administrator too.
        {0, Kind::MediaAgent, 77, "", 0, "Deleted media agent"},
        {1, Kind::MediaAgent, 77, "", 0, "Deleted media agent"},
        {2, Kind::StoragePolicy, 77, "", kGrouped | kGone, "Deleted storage policy"},
        // A row that names the entity without its id: only user 0 sees it.
        {0, Kind::MediaAgent, genReportBase::kUnnamedEntity, "ma01", 0, "ma01"},
        {1, Kind::MediaAgent, genReportBase::kUnnamedEntity, "ma01", 0, "Hidden from this user"},
        {1, Kind::MediaAgent, genReportBase::kUnnamedEntity, "", kGone, "Deleted media agent"},
    };
    for (const auto& c : cases) {
        NameCellReport report;
        report.setUserId(c.user);
        const unsigned flags = c.flags | (c.id == 77 ? kGone : 0u);
        EXPECT_EQ(report.nameCell(c.kind, c.id, c.name, "NameCell", flags), c.shown)
            << "user " << c.user << " id " << c.id << " name " << c.name;
        EXPECT_FALSE(report.hasDatabaseError()) << c.id;
    }
}

TEST(NameCell, HiddenGroupsStayApartInTheOrderFirstMet) {
    sectest::installation();
    NameCellReport report;
    report.setUserId(3);  // mlee: no storage policy, no library
    const struct {
        Kind kind;
        long long id;
        const char* shown;
    } rows[] = {
        {Kind::StoragePolicy, 3, "Hidden from this user (1)"}, {Kind::StoragePolicy, 9, "Hidden from this user (2)"},
        {Kind::StoragePolicy, 3, "Hidden from this user (1)"},  // the same group again: the same number
        {Kind::Library, 2, "Hidden from this user (1)"},        // each kind counts its own
        {Kind::StoragePolicy, 2, "Hidden from this user (3)"},
    };
    for (const auto& r : rows) EXPECT_EQ(report.nameCell(r.kind, r.id, "", "NameCell", kGrouped), r.shown) << r.id;
    // A cell that names no group says hidden, without a number.
    EXPECT_EQ(report.nameCell(Kind::StoragePolicy, 9, "", "NameCell"), "Hidden from this user");
}

// The name cells of whole reports as a restricted user reads them, in
// every layout that writes them: what the user may not see says it is
// hidden (numbered where rows are grouped by it), never N/A, never an id.
namespace {

// Consecutive data cells of an HTML row of that colour, from the text of
// the first to the text of the last.
std::string cells(const char* colour, const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) {
        if (!out.empty())
            out += std::string("</font></td>\n<td COLSPAN=1 bgcolor=\"") + colour +
                   "\" valign=\"top\" align=\"LEFT\" border=0 style=\"line-height: 20px;\"><font size=2>";
        out += t;
    }
    return out;
}

struct NameCellHostTag {
    static constexpr const char* kName = "rpt-name-cells";
};
class NameCellHost : public DemoHostFixture<NameCellHostTag> {};

}  // namespace

TEST_F(NameCellHost, HiddenNamesSaySoInEveryLayout) {
    struct Case {
        const char* what;
        long long task;
        int type;
        int user;
        const char* change;  // SQL run on the installation's database first
        std::vector<std::string> shows;
        std::vector<std::string> absent;
    };
    const std::string db = s_inst->path(kManagementDb);
    const Case cases[] = {
        {"alerts on hidden entities and to hidden recipients, HTML",
         77316,
         7731,
         2,
         "",
         {// Alert 11: on fileserver01's nodes, to jsmith and mlee.
          cells("#CCFFCC", {"Repeat the notification every 1 h 30 min", "Hidden from this user", "Administrator",
                            "jsmith, Hidden from this user", "Report Viewers"}),
          // Alert 12: to atorres and Laptop Users.
          cells("#FF3366", {"All Client", "John Smith", "Hidden from this user", "Hidden from this user",
                            "storage-team@corp.example.net"})},
         {"fileserver01", "atorres", "Laptop Users"}},
        {"the same alerts as delimited text",
         77317,
         7731,
         2,
         "",
         {",Repeat the notification every 1 h 30 min,Hidden from this user,Administrator,\"jsmith, Hidden from this "
          "user\","
          "Report Viewers,",
          ",All Client,John Smith,Hidden from this user,Hidden from this user,storage-team@corp.example.net,"},
         {"atorres", "Laptop Users"}},
        {"a schedule's hidden storage policy and copy",
         77111,
         7711,
         2,
         "",
         {cells("#FF99CC",
                {"default", "Hidden from this user", "Hidden from this user (primary copy)", "Every day at 00:00"})},
         {"Database Plan"}},
        {"the XML summary grouped by storage policy",
         771510,
         7715,
         3,
         "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, '<jobSelectionOptions>', "
         "'<jobSelectionOptions groupBy=\"4\">') WHERE taskId = 771510;",
         {"groupName=\"Hidden from this user (1)\"", "groupName=\"Hidden from this user (4)\""},
         {" items\""}},
        {"the template summary by storage policy",
         77157,
         7715,
         3,
         "",
         {"Hidden from this user (1)</font></td>", "Hidden from this user (2)</font></td>",
          "Hidden from this user (3)</font></td>", "Hidden from this user (4)</font></td>"},
         {}},
        // A mount path whose media agent's row is gone: the administrator
        // may see everything, so nothing of it is hidden from him.
        {"a mount path of a deleted media agent",
         77401,
         7740,
         1,
         "INSERT OR IGNORE INTO RptLbMountPath (mountPathId, libraryId, mediaAgentId, name) "
         "VALUES (99, 2, 404, '/mnt/gone/vol1');",
         {"<font size=2>Deleted media agent</font></TD><td COLSPAN=1 bgcolor=\"#CCFFCC\" valign=\"top\" align=\"LEFT\" "
          "border=0 style=\"line-height: 20px;\"><font size=2>/mnt/gone/vol1</font>"},
         {"Hidden from this user"}},
        {"the same as delimited text",
         77402,
         7740,
         1,
         "INSERT OR IGNORE INTO RptLbMountPath (mountPathId, libraryId, mediaAgentId, name) "
         "VALUES (99, 2, 404, '/mnt/gone/vol1');",
         {"DiskLib01(S),N/A,N/A,N/A,Deleted media agent,", ",/mnt/gone/vol1,0,0,0,0,0,0%,"},
         {"Hidden from this user"}},
        // A row of two clients is the row of each: it stays for a user who
        // may see one of them, the other hidden, with its client groups as
        // he may read them.  mlee may see fileserver01, not mail01 (restore
        // 3100002), web01 (stub recall 4) nor ma01; atorres laptop_01 and
        // its group Laptops alone (restore 3100005 onto fileserver01).
        {"a restore onto a client she may not see, as delimited text",
         77202,
         7720,
         3,
         "",
         {"3100002,Completed,fileserver01,Hidden from this user,Servers,Servers,Windows File System,"},
         {"mail01", "web01"}},
        {"a restore onto a client of a group he may not see either",
         77202,
         7720,
         6,
         "",
         {"3100005,Completed,laptop_01,Hidden from this user,Laptops,Hidden from this user,Windows File System,"},
         {"fileserver01", "Servers"}},
        // (The restores she may see restore onto two clients she may not
        // see, mail01 (3100002, 3100011) and web01 (3100103): a group each,
        // kept apart as NameCell.HiddenGroupsStayApartInTheOrderFirstMet
        // holds.)
        {"restores grouped by destination, two of them hidden",
         77201,
         7720,
         3,
         "",
         {"Hidden from this user (1)</font></td>", "Hidden from this user (2)</font></td>"},
         {"mail01", "web01", " items</font>", "Hidden from this user (3)"}},
        {"the same restore in XML",
         77205,
         7720,
         3,
         "",
         {"destinationClient=\"Hidden from this user\" destinationClientGroup=\"Servers\"", "jobId=\"3100002\""},
         {"mail01", "web01"}},
        {"the job history's restores",
         77959,
         7795,
         3,
         "",
         {"3100002,Completed,Windows File System,N/A,fileserver01,Hidden from this user,"},
         {"mail01", "web01"}},
        {"the job history's restores in XML",
         77958,
         7795,
         3,
         "",
         {"destinationClient=\"Hidden from this user\" duration=\"0:10:00\""},
         {"mail01", "web01"}},
        {"a stub recall to a client she may not see",
         77322,
         7732,
         3,
         "",
         {"fileserver01,Hidden from this user,Servers,Servers,Windows File System,N/A,Daily Set,"},
         {"web01"}},
        {"the same recall in XML",
         77323,
         7732,
         3,
         "",
         {"destinationClient=\"Hidden from this user\" destinationClientGroup=\"Servers\" duration=\"N/A\""},
         {"web01"}},
        {"an interface pair to a media agent she may not see",
         77315,
         7731,
         3,
         "",
         {"File Server 01,10.0.1.3,Hidden from this user,Hidden from this user,On,"},
         {"Media Agent 01", "10.0.9.8"}},
        {"an interface pair from a client he may not see",
         77315,
         7731,
         7,
         "",
         {"Hidden from this user,Hidden from this user,Media Agent 01,10.0.9.8,On,"},
         {"File Server 01", "10.0.1.3"}},
        // A replication pair is the row of both its ends too: CORP\duser
        // may see the media agents ma01 and ma02, not fileserver01 and
        // mail01, the sources of pairs 1 and 3.
        {"replication pairs from clients he may not see",
         77923,
         7792,
         7,
         "",
         {cells("#CCFFCC", {"Hidden from this user", "Finance set", "ma02", "D:\\Shares\\Finance"}),
          cells("#FFFFFF", {"Hidden from this user", "Mail set", "ma01", "E:\\Mail"})},
         {"File Server 01", "fileserver01", "Mail 01", "mail01"}},
        {"the same pairs as delimited text",
         77924,
         7792,
         7,
         "",
         {"\n1,Hidden from this user,Finance set,ma02,D:\\Shares\\Finance,",
          "\n3,Hidden from this user,Mail set,ma01,E:\\Mail,"},
         {"File Server 01", "fileserver01", "Mail 01", "mail01"}},
        {"the same pairs in the job history",
         77959,
         7795,
         7,
         "",
         {"\n1,Hidden from this user,Finance set,ma02,D:\\Shares\\Finance,",
          "\n3,Hidden from this user,Mail set,ma01,E:\\Mail,"},
         {"File Server 01", "Mail 01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runTaskAsUser(db, c.task, c.user);
        if (*c.change) execSqlite(db, c.change);
        const ProgramResult r =
            runHostJob(s_inst->home(), static_cast<unsigned long long>(c.task), static_cast<unsigned long long>(c.task),
                       static_cast<unsigned long long>(c.type));
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        std::string all;
        for (const std::string& f : hostReportFiles(r.out)) all += testfiles::readFile(f) + "\n";
        for (const std::string& shown : c.shows)
            EXPECT_NE(all.find(shown), std::string::npos) << shown << "\nin:\n" << all;
        for (const std::string& name : c.absent) EXPECT_EQ(all.find(name), std::string::npos) << name;
    }
}
