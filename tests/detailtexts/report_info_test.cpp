// The report-information client: fetches from the spool folders into the
// work folder, copies into the report, failure injection; and the
// content-indexing result blocks that use it.
#include "DetailFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "LogCapture.h"
#include "TestFiles.h"
#include "yvReportInfoServer.h"
#include "rptListItems.h"

using testfiles::readFile;
using testfiles::writeFile;

namespace {

// Gives every test its own temporary installation with a spool folder to fetch from, a work folder
// to fetch into and one file that lies outside both. The work folder sits under the reports
// folder, which is what lets the report delete the result files put there.
class ReportInfo : public ::testing::Test {
protected:
    void SetUp() override {
        m_inst = std::make_unique<TempInstallation>("rpt-reportinfo");
        m_spool = m_inst->baseDir() + "/ReportInfoSpool";
        m_work = m_inst->reportsDir() + "/remoteClientFiles_1765000000_42";
        // Only the work folder is made here. The spool folder and its kinds appear when a test
        // calls spool(), so a test can also leave a kind without any folder.
        std::filesystem::create_directories(m_work);
        m_outside = m_inst->path("outside.txt");
        writeFile(m_outside, "outside\n");
    }
    void spool(const std::string& relative, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(m_spool + "/" + relative).parent_path());
        writeFile(m_spool + "/" + relative, content);
    }
    // The text prefix includes the slash, so a sibling folder whose name merely starts like the
    // work folder does not pass. The canonical parent must then be the work folder itself, which
    // rules out subfolders and links leading elsewhere. The prefix test comes first because
    // canonical() throws for a path that does not exist, such as an empty one.
    bool inWork(const std::string& path) const {
        return path.compare(0, m_work.size() + 1, m_work + "/") == 0 &&
               std::filesystem::canonical(path).parent_path() == std::filesystem::canonical(m_work);
    }
    std::unique_ptr<TempInstallation> m_inst;
    std::string m_spool, m_work, m_outside;
};

}  // namespace

TEST_F(ReportInfo, EachFetchLandsInTheWorkFolder) {
    // Each list has its own content, so a fetch that takes the wrong kind shows up. The restored
    // and failed lists even share the file name 20801_3.txt and differ only by folder.
    spool("items/20801_5.txt", "a\n");
    spool("restored/20801_3.txt", "b\n");
    spool("failed/20801_3.txt", "c\n");
    spool("infomgt/20801_Gold.txt", "d\n");
    spool("infomgt/20801_Gold.failed.txt", "e\n");
    spool("archived/20801.txt", "f\n");
    spool("legalhold/20801_Hold.txt", "g\n");
    spool("difference/20801.txt", "h\n");
    spool("erased/20801_2.txt", "i\n");
    spool("pst/20801.xml", "<j/>\n");
    yvReportInfoServer server(m_work.c_str(), 0);
    // The calls report success in different ways: 0, true, 1 for the PST list, or only through
    // their outputs. Each lambda turns its call's form into one bool, so that the loop can treat
    // them alike.
    struct Case {
        const char* call;
        std::function<bool(char*)> fetch;
        const char* content;
    } cases[] = {
        {"getJobInfo", [&](char* p) { return server.getJobInfo(2, 20801, p, false, 2, 5, 33, 0, 0) == 0; }, "a\n"},
        {"restored", [&](char* p) { return server.getFLRRstJobFiles(3, 20801, false, p) == 0; }, "b\n"},
        {"failed", [&](char* p) { return server.getFLRRstJobFiles(3, 20801, true, p) == 0; }, "c\n"},
        {"infomgt", [&](char* p) { return server.getInfoMgtJobFiles(20801, "Gold", p, false, 2) == 0; }, "d\n"},
        {"infomgt failed", [&](char* p) { return server.getInfoMgtJobFiles(20801, "Gold", p, true, 2) == 0; }, "e\n"},
        {"archived", [&](char* p) { return server.getArchivedMsg(20801, p, 0) == 0; }, "f\n"},
        {"archived2", [&](char* p) { return server.getArchivedMsg2(20801, p, 2, 0, 0, 100) == 0; }, "f\n"},
        {"legalhold", [&](char* p) { return server.getInfoMgtLegalHoldJobResult(p, 20801, "Hold"); }, "g\n"},
        {"difference", [&](char* p) { return server.getFLRDissimilarFiles(20801, p); }, "h\n"},
        {"pst", [&](char* p) { return server.getArchivedPSTFilesList(20801, p) == 1; }, "<j/>\n"},
        {"erased",
         [&](char* p) {
             // The result of this call is not used, so success is read from the size and the path
             // it fills in. The 2 compared with size is the byte count of "i\n", not the 2 of the
             // file name.
             long long size = 0;
             server.getErasedJobFiles(20801, 2, size, p, 2);
             return size == 2 && p[0] != '\0';
         },
         "i\n"},
    };
    for (const Case& c : cases) {
        // A fresh empty buffer for each case, so that a path left by the case before cannot
        // satisfy the checks.
        char path[1024] = "";
        ASSERT_TRUE(c.fetch(path)) << c.call;
        EXPECT_TRUE(inWork(path)) << c.call << " " << path;
        EXPECT_EQ(readFile(path), c.content) << c.call;
        // The fetched copy must be readable and writable by its owner alone, whatever the mode of
        // the spool file.
        struct stat st;
        ASSERT_EQ(::stat(path, &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.call;
    }
    // Nothing for a job without a list; the path stays empty.
    char path[1024] = "";
    // Both kinds have a folder and a list for job 20801, so here it is the job's file that is
    // lacking, not the folder. The PST call counts 1 as success, hence the different comparison.
    EXPECT_NE(server.getArchivedMsg(99, path, 0), 0);
    EXPECT_NE(server.getArchivedPSTFilesList(99, path), 1);
    EXPECT_STREQ(path, "");
}

TEST_F(ReportInfo, LinksAndDotDotNamesAreRefused) {
    // With a real list in place, the refusals below cannot come from a missing legalhold folder.
    spool("legalhold/20801_Hold.txt", "g\n");
    std::filesystem::create_directories(m_spool + "/archived");
    // The link bears exactly the name the archived fetch looks for, and its target exists and is
    // readable, so only its being a link can make the fetch fail.
    std::filesystem::create_symlink(m_outside, m_spool + "/archived/20801.txt");
    spool("x/20801_.txt", "up\n");
    yvReportInfoServer server(m_work.c_str(), 0);
    char path[1024] = "";
    EXPECT_NE(server.getArchivedMsg(20801, path, 0), 0);
    EXPECT_FALSE(server.getInfoMgtLegalHoldJobResult(path, 20801, "../x/"));
    // This name has the dots without a slash and the next one a slash without dots, so each is
    // tried apart from the combined form above.
    EXPECT_FALSE(server.getInfoMgtLegalHoldJobResult(path, 20801, "..Hold"));
    EXPECT_FALSE(server.getInfoMgtLegalHoldJobResult(path, 20801, "a/b"));
    EXPECT_NE(server.getInfoMgtJobFiles(20801, "../../outside", path, false, 2), 0);
    EXPECT_STREQ(path, "");
    // A refused fetch must not leave an empty or partial file behind either.
    EXPECT_TRUE(std::filesystem::is_empty(m_work));
}

// A link waiting in the work folder under the next file's name is never
// written through; the outside file keeps its bytes and is not removed.
TEST_F(ReportInfo, NothingOutsideTheWorkFolderIsTouched) {
    spool("items/20801_5.txt", "a\n");
    // Work file names are built from the kind, a running number and the spool file's name, so this
    // is the first name the client would pick for items/20801_5.txt. Finding it taken, the client
    // moves on to number 2, as the path below shows.
    std::filesystem::create_symlink(m_outside, m_work + "/items_1_20801_5.txt");
    yvReportInfoServer server(m_work.c_str(), 0);
    char path[1024] = "";
    ASSERT_EQ(server.getJobInfo(2, 20801, path, false, 2, 5, 33, 0, 0), 0);
    EXPECT_EQ(std::string(path), m_work + "/items_2_20801_5.txt");
    EXPECT_EQ(readFile(m_outside), "outside\n");

    // A result file outside the report folder is read but not deleted.
    auto rpt = report(1);
    const std::string out = m_inst->path("Reports/ci.html");
    ASSERT_TRUE(rpt->setReportFile(out.c_str()));
    rpt->insertContentIndexingResults(nullptr, m_outside.c_str(), "#FFFFFF", 3, 2);
    EXPECT_TRUE(std::filesystem::exists(m_outside));
    // And a result file that is a link is not opened.
    const std::string link = m_work + "/result_link.txt";
    std::filesystem::create_symlink(m_outside, link);
    rpt->insertContentIndexingResults(&server, link.c_str(), "#FFFFFF", 3, 2);
    rpt->flushFile();
    EXPECT_NE(readFile(out).find("The result list could not be read"), std::string::npos);
    // is_symlink() looks at the link itself, so this proves that the link was left in place, not
    // just its target.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST_F(ReportInfo, CopiesAndFilters) {
    // A "#filter N" line puts the paths after it under N until the next such line. Asking for 4
    // gives the first two paths, 3 gives the last one, and 0 gives all three; the marker lines
    // themselves are never returned.
    spool("restored/20801_3.txt", "#filter 4\n/data/a.txt\n/data/<b>.txt\n#filter 3\n/data/c, d.txt\n");
    spool("counts/20801.txt", "1 20 3 4\n");
    spool("counts/20802.txt", "1 20 x 4\n");
    yvReportInfoServer server(m_work.c_str(), 0);
    char path[1024] = "";
    ASSERT_EQ(server.getFLRRstJobFiles(3, 20801, false, path), 0);
    std::vector<std::string> lines;
    // The vector form puts the given prefix before each path and leaves the path as it is: neither
    // "<b>" nor the comma is escaped or quoted.
    EXPECT_TRUE(server.getRestoreFileFilter(0, path, lines, false, "#"));
    EXPECT_EQ(lines, (std::vector<std::string>{"#/data/a.txt", "#/data/<b>.txt", "#/data/c, d.txt"}));
    lines.clear();
    EXPECT_TRUE(server.getRestoreFileFilter(4, path, lines, false, ""));
    EXPECT_EQ(lines, (std::vector<std::string>{"/data/a.txt", "/data/<b>.txt"}));
    lines.clear();
    EXPECT_TRUE(server.getRestoreFileFilter(3, path, lines, false, ""));
    EXPECT_EQ(lines, (std::vector<std::string>{"/data/c, d.txt"}));

    const std::string html = m_inst->path("Reports/files.html");
    FILE* out = std::fopen(html.c_str(), "w");
    ASSERT_TRUE(out);
    EXPECT_TRUE(server.getRestoreFileFilter(4, path, out, false, "<LI>"));
    // The file form depends on this switch. In HTML, "<b>" is written as "&lt;b&gt;"; with HTML
    // off, the path containing a comma is written in double quotes.
    server.setHtml(false);
    EXPECT_TRUE(server.getRestoreFileFilter(3, path, out, false, "#"));
    // Closing flushes the stream; reading the file earlier could miss buffered text.
    std::fclose(out);
    EXPECT_EQ(readFile(html), "<LI>/data/a.txt<LI>/data/&lt;b&gt;.txt\n#\"/data/c, d.txt\"");

    // Starting from -1 shows that each count was really set. The file holds them in the order
    // failed, success, skipped, folders.
    long long failed = -1, success = -1, skipped = -1, folders = -1;
    EXPECT_TRUE(server.getCIJobCountDetails(true, 20801, failed, success, skipped, folders));
    EXPECT_EQ(std::vector<long long>({failed, success, skipped, folders}), std::vector<long long>({1, 20, 3, 4}));
    // Job 20802 has a list whose third field is not a number, and job 20803 has no list; both must
    // fail.
    EXPECT_FALSE(server.getCIJobCountDetails(true, 20802, failed, success, skipped, folders));
    EXPECT_FALSE(server.getCIJobCountDetails(true, 20803, failed, success, skipped, folders));
}

// Without a result source: the 0x3D000D04 line, and the temporary file is
// still deleted; injected failures give the fallback texts.
TEST_F(ReportInfo, ContentIndexingResultBlocks) {
    spool("legalhold/20801_Hold.txt", "doc one\ndoc <two>\n");
    auto rpt = report(1);
    const std::string out = m_inst->path("Reports/ci.html");
    ASSERT_TRUE(rpt->setReportFile(out.c_str()));
    const std::string temp = m_work + "/ci_result.txt";
    writeFile(temp, "x\n");
    rpt->insertContentIndexingResults(nullptr, temp.c_str(), "#FFFFFF", 3, 2);
    EXPECT_FALSE(std::filesystem::exists(temp));

    yvReportInfoServer server(m_work.c_str(), 0);
    char path[1024] = "";
    ASSERT_TRUE(server.getInfoMgtLegalHoldJobResult(path, 20801, "Hold"));
    rpt->insertContentIndexingResults(&server, path, "#FFFFFF", 3, 3);
    EXPECT_FALSE(std::filesystem::exists(path));

    yvReportInfoServer broken(m_work.c_str(), 0);
    broken.failCall("getInfoMgtLegalHoldJobResult");
    broken.failCall("insertResults");
    char none[1024] = "";
    EXPECT_FALSE(broken.getInfoMgtLegalHoldJobResult(none, 20801, "Hold"));
    rpt->insertContentIndexingResults(&broken, none, "#FFFFFF", 3, 6);
    // The first block deleted this file, so it is written again for the injected insertResults
    // failure.
    writeFile(temp, "x\n");
    rpt->insertContentIndexingResults(&broken, temp.c_str(), "#FFFFFF", 3, 1);
    rpt->flushFile();

    // The colour and the column span are those passed to each call below the same report, so one
    // row opening serves all four blocks.
    const std::string row = "<TR><td COLSPAN=3 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFFFFF\"><font size=2>";
    // Each list the report writes stands inside a list of its own, closed
    // where its cell ends.  (The entries that the report-information client
    // copies straight into the file, "doc one" and "doc <two>", do not pass
    // the writer.)
    const std::string ul = rptlist::kOpen;
    // The rows follow the order of the calls. The last argument picks the heading: 2 gives "Search
    // results", 3 and 6 give "Failed items", and 1 gives "Failed files".
    EXPECT_EQ(readFile(out),
              row + "<U>Search results</U>:<BR>" + ul + "<LI>Results are not available for this job</UL></font></TD></TR>" +
                  row + "<U>Failed items</U>:<LI>doc one<LI>doc &lt;two&gt;</font></TD></TR>" + row +
                  "<U>Failed items</U>:<BR>" + ul + "<LI>The result list could not be read</UL></font></TD></TR>" + row +
                  "<U>Failed files</U>:" + ul + "<LI>None selected</UL></font></TD></TR>");

    // The list form fills the list only with a source.
    std::vector<std::string> list;
    ASSERT_TRUE(server.getInfoMgtLegalHoldJobResult(path, 20801, "Hold"));
    rpt->insertContentIndexingResults(&server, path, &list);
    EXPECT_EQ(list, (std::vector<std::string>{"doc one", "doc <two>"}));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(server.getInfoMgtLegalHoldJobResult(path, 20801, "Hold"));
    rpt->insertContentIndexingResults(nullptr, path, &list);
    // Without a source the two entries from the call before remain: the list is neither cleared
    // nor added to.
    EXPECT_EQ(list.size(), 2u);
}

// The demo's spool folders serve the jobs of the demo job-history model.
TEST_F(ReportInfo, DemoSpoolServesDemoJobs) {
    // This replaces the installation's own spool folder, so the test reads the demo lists and
    // needs no spool() calls.
    m_inst->setSetting("Reports", "dReportInfoSpoolDir", std::string(RPT_SOURCE_DIR) + "/demo/spool/ReportInfoSpool");
    yvReportInfoServer server(m_work.c_str(), 0);
    char path[1024] = "";
    ASSERT_EQ(server.getFLRRstJobFiles(3, 3100103, true, path), 0);
    EXPECT_TRUE(inWork(path));
    EXPECT_EQ(readFile(path), "/cloud/sales/<locked>.xlsx\n");
    ASSERT_TRUE(server.getInfoMgtLegalHoldJobResult(path, 3200005, "Hold"));
    long long failed = 0, success = 0, skipped = 0, folders = 0;
    EXPECT_TRUE(server.getCIJobCountDetails(true, 3200005, failed, success, skipped, folders));
    EXPECT_EQ(success, 120);
}

// A report asks one client for the lists of every job it shows, most of
// which have none: the client lists a kind's spool folder once and opens
// only the lists it holds; a kind without a folder opens none.
TEST_F(ReportInfo, ListsMissingFromTheSpoolAreNotOpened) {
    spool("items/20850_5.txt", "e\n");
    spool("counts/20810.txt", "1 2 3 4\n");
    // One client must serve the whole loop, since the folder listings it keeps are what is being
    // tested.
    yvReportInfoServer server(m_work.c_str(), 0);
    int fetched = 0, counted = 0;
    for (long long job = 20800; job < 20900; ++job) {
        char path[1024] = "";
        if (server.getJobInfo(2, job, path, false, 2, 5, 33, 0, 0) == 0) {
            ++fetched;
            EXPECT_EQ(readFile(path), "e\n");
        }
        long long failed = 0, success = 0, skipped = 0, folders = 0;
        if (server.getCIJobCountDetails(true, job, failed, success, skipped, folders)) ++counted;
        // No restored folder was made, so this call must fail for every job without opening
        // anything.
        EXPECT_NE(server.getFLRRstJobFiles(3, job, false, path), 0) << job;
    }
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(server.spoolOpens(), 2u);
}
