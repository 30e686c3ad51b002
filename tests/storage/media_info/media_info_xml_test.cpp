// The media information report as an XML document (format 12), on copies
// of the demo database: the elements in their order with their fields, the
// job-id list, a medium of another domain, one message per side, and the
// document closed on every way out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BodyOverride.h"
#include "LogCapture.h"
#include "MediaInfoRows.h"
#include "ReportJob.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "UserRuns.h"
#include "XmlParse.h"
#include "genRepStatus.h"

using mediarows::body;
using mediarows::medium;
using mediarows::opening;

namespace {

constexpr long long kXmlTask = 77666;

// The element lines of a document (one element a line).
std::vector<std::string> lines(const std::string& doc) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < doc.size()) {
        size_t end = doc.find('\n', at);
        if (end == std::string::npos) end = doc.size();
        out.push_back(doc.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// An attribute of an element line; "<absent>" when it has none.
std::string attr(const std::string& line, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const size_t at = line.find(key);
    if (at == std::string::npos) return "<absent>";
    const size_t start = at + key.size();
    return line.substr(start, line.find('"', start) - start);
}

// The lines that open an element of this name.
std::vector<std::string> elements(const std::string& doc, const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& l : lines(doc))
        if (l.rfind("<" + name + " ", 0) == 0 || l.rfind("<" + name + ">", 0) == 0) out.push_back(l);
    return out;
}

std::string runXml(ReportJobRunner& runner, long long job, int status) {
    const ReportJobResult r = runner.run(job, 7766, kXmlTask);
    EXPECT_EQ(r.status, status) << runner.logs().all();
    EXPECT_EQ(r.files.size(), 1u);
    return r.files.empty() ? std::string() : testfiles::readFile(r.files[0]);
}

}  // namespace

// Task 77666 on the demo: the frame, the summary and side elements, then the
// reconciliation elements, in this order; fields as the demo rows hold them.
TEST(MediaInfoXml, DemoDocumentInOrder) {
    ReportJobRunner runner("rpt-media-xml-demo");
    const std::string doc = runXml(runner, 769101, GEN_REP_SUCCESS);
    const XmlParsed p = parseXml(doc);
    EXPECT_EQ(p.errors, 0u);
    EXPECT_EQ(p.root, "Rpt_MediaInfoReport");
    EXPECT_EQ(doc.rfind("<?xml", 0), 0u);
    EXPECT_EQ(doc.find("<?xml", 1), std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 23), "</Rpt_MediaInfoReport>\n");
    EXPECT_EQ(doc.find("Notes"), std::string::npos);

    std::vector<std::string> order;
    for (const std::string& l : lines(doc)) {
        if (l.size() < 2 || l[0] != '<' || l[1] == '?' || l[1] == '/') continue;
        const std::string name = l.substr(1, l.find_first_of(" >/", 1) - 1);
        if (order.empty() || order.back() != name) order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Rpt_MediaInfoReport", "Rpt_Report_TitleInfo", "Rpt_Report_Details",
                                               "Rpt_Report_Criteria", "Rpt_MediaInfoSummary", "Rpt_MediaInfoDetails",
                                               "Rpt_MediaInfoOrphanJob", "Rpt_MediaInfoDanglingVol",
                                               "Rpt_MediaInfoPrunedVol"}));

    const std::vector<std::string> summary = elements(doc, "Rpt_MediaInfoSummary");
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(attr(summary[0], "label"), "Library");
    EXPECT_EQ(attr(summary[0], "library"), "All");
    EXPECT_EQ(attr(summary[1], "label"), "");
    // The data of the summary rows, as in the HTML and text summary table.
    // Media 1-6 and RM0105L7 hold the jobs of the history on the copies
    // that write to their libraries, and their data is the sum of those job
    // copies' sizes on media; the media outside their libraries (the
    // vaulted TP0102L6 and TP0103L6, TP0101L6 in transit) hold 9 GB of it.
    EXPECT_EQ(attr(summary[0], "totalData"), "5083.01");
    EXPECT_EQ(attr(summary[1], "totalData"), "9.00");

    // Medium 101: three sides; the full reason of side 2 only there.
    std::vector<std::string> sides;
    for (const std::string& l : elements(doc, "Rpt_MediaInfoDetails"))
        if (attr(l, "barCode") == "TP0101L6") sides.push_back(l);
    ASSERT_EQ(sides.size(), 3u);
    EXPECT_EQ(attr(sides[0], "side"), "1");
    EXPECT_EQ(attr(sides[2], "side"), "3");
    EXPECT_EQ(attr(sides[0], "statusReason"), "<absent>");
    EXPECT_EQ(attr(sides[1], "statusReason"), "(Full because) Write error (job 2900002)");
    EXPECT_EQ(attr(sides[1], "status"), "Full : Write error (full reason 3)");
    EXPECT_EQ(attr(sides[0], "storagePolicy"), "Server Plan");
    EXPECT_EQ(attr(sides[0], "copy"), "Offsite Tape");

    const std::vector<std::string> dangling = elements(doc, "Rpt_MediaInfoDanglingVol");
    ASSERT_EQ(dangling.size(), 2u);
    EXPECT_EQ(attr(dangling[0], "volumeId"), "42");
    EXPECT_EQ(attr(dangling[0], "chunks"), "12");
    EXPECT_EQ(attr(dangling[1], "chunks"), "N/A");
    EXPECT_EQ(elements(doc, "Rpt_MediaInfoPrunedVol").size(), 2u);
    EXPECT_EQ(attr(elements(doc, "Rpt_MediaInfoOrphanJob")[0], "client"), "fileserver01");
}

// Fixture media: job ids split on runs of blanks; a medium of another domain
// has its mark and none of the other-domain fields; a later side carries
// only what its own row sets.
TEST(MediaInfoXml, SidesAndJobIds) {
    ReportJobRunner runner("rpt-media-xml-sides");
    mediarows::MediaTableOnly quiet(runner.databasePath());
    execSqlite(runner.databasePath(), "UPDATE TM_TaskBitOptions SET bits = 1660983751 WHERE taskId = 77666;");
    const std::string two = medium(1, "TWO", 2, {{"o_jobIDs", "'12  34 5'"}, {"o_containerId", "4"},
                                                 {"o_containerName", "'Box 4'"}});
    // Side 2 has no job ids and no container.
    const std::string side2 = medium(1, "TWO", 2, {{"o_jobIDs", "NULL"}});
    BodyOverride list(runner.databasePath(), "RptGetMediaList",
                      body({opening(2, {{"o_isMag", "2"}}), two.substr(0, two.find(" UNION ALL ")),
                            side2.substr(side2.find(" UNION ALL ") + 11),
                            medium(2, "REMOTE", 1,
                                   {{"o_libId", "4"},
                                    {"o_library", "'RemoteLib01'"},
                                    {"o_retentionExpireTime", "1800000000"}})}));
    const std::string doc = runXml(runner, 769201, GEN_REP_SUCCESS);
    EXPECT_EQ(parseXml(doc).errors, 0u);
    const std::vector<std::string> details = elements(doc, "Rpt_MediaInfoDetails");
    ASSERT_EQ(details.size(), 3u);
    EXPECT_NE(details[0].find("<jobIds>12</jobIds><jobIds>34</jobIds><jobIds>5</jobIds>"), std::string::npos)
        << details[0];
    EXPECT_EQ(details[0].find("<jobIds></jobIds>"), std::string::npos);
    EXPECT_EQ(attr(details[0], "container"), "Box 4");
    EXPECT_EQ(details[1].find("<jobIds>"), std::string::npos) << details[1];
    EXPECT_EQ(attr(details[1], "container"), "<absent>");
    EXPECT_EQ(attr(details[1], "side"), "2");

    EXPECT_EQ(attr(details[2], "barCode"), "REMOTE");
    EXPECT_EQ(attr(details[2], "otherDomain"), "1");
    for (const char* field : {"retainedUntil", "exportPrevented", "pinnedUntil"})
        EXPECT_EQ(attr(details[2], field), "<absent>") << field;
    EXPECT_EQ(attr(details[0], "otherDomain"), "<absent>");
    EXPECT_NE(attr(details[0], "retainedUntil"), "<absent>");

    // Without the job-id bit there is no list.
    execSqlite(runner.databasePath(), "UPDATE TM_TaskBitOptions SET bits = 1660983687 WHERE taskId = 77666;");
    const std::string noIds = runXml(runner, 769202, GEN_REP_SUCCESS);
    EXPECT_EQ(noIds.find("<jobIds>"), std::string::npos);
}

// Nothing in any section: no data and a whole document.  A reconciliation
// read error: status 3, the root closed, no notes.
TEST(MediaInfoXml, NoDataAndReadErrorCloseTheDocument) {
    {
        ReportJobRunner runner("rpt-media-xml-empty");
        mediarows::MediaTableOnly quiet(runner.databasePath());
        BodyOverride list(runner.databasePath(), "RptGetMediaList", body({opening(0), medium(1, "M1", 1)}));
        // The report ends with 2, which the job manager reports as a job
        // without data.
        const std::string doc = runXml(runner, 769301, GEN_REP_SUCCESS);
        EXPECT_NE(runner.logs().all().find("The report holds no data for the selected criteria."), std::string::npos);
        const XmlParsed p = parseXml(doc);
        EXPECT_EQ(p.errors, 0u);
        EXPECT_EQ(p.root, "Rpt_MediaInfoReport");
        EXPECT_EQ(p.childCount("Rpt_MediaInfoSummary"), 0u);
        EXPECT_EQ(p.childCount("Rpt_MediaInfoDetails"), 0u);
        // The document says it holds no data, as the page does.
        EXPECT_EQ(p.childCount("Rpt_Report_Message"), 1u);
        EXPECT_NE(doc.find("<Rpt_Report_Message text=\"The report holds no data for the selected criteria.\"/>"),
                  std::string::npos)
            << doc;
    }
    {
        ReportJobRunner runner("rpt-media-xml-read-error");
        BodyOverride failing(runner.databasePath(), "RptMagReconGetOrphanJob",
                             "SELECT abs(-9223372036854775807 - 1), 0, 0, 0, 0, 0, 0, '', '', '', '', '', '';");
        const std::string doc = runXml(runner, 769302, GEN_REP_DB_ERROR);
        const XmlParsed p = parseXml(doc);
        EXPECT_EQ(p.errors, 0u);
        EXPECT_EQ(p.root, "Rpt_MediaInfoReport");
        EXPECT_GT(p.childCount("Rpt_MediaInfoDetails"), 0u);
        EXPECT_EQ(p.childCount("Rpt_MediaInfoDanglingVol"), 0u);
        EXPECT_EQ(doc.find("Notes"), std::string::npos);
        EXPECT_EQ(doc.find("<LI>"), std::string::npos);
    }
}

// Task 77666 as a user who may see no library or storage policy (mlee, 3;
// user 6): no medium and no reconciliation element, the no-data line, and
// the job ends as the HTML page without a medium does, with the no-data
// cause (report status 2).
// As stored, run by the administrator, it holds the demo's media and no cause.
TEST(MediaInfoXml, UserWhoMaySeeNoMediumHasNoData) {
    const struct {
        int user;
        bool noData;
    } cases[] = {{3, true}, {6, true}, {0, false}};  // 0: as stored
    long long job = 769310;
    for (const auto& c : cases) {
        SCOPED_TRACE("user " + std::to_string(c.user));
        ReportJobRunner runner("rpt-media-xml-user");
        if (c.user > 0) runTaskAsUser(runner.databasePath(), kXmlTask, c.user);
        const ReportJobResult r = runner.run(++job, 7766, kXmlTask);
        ASSERT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
        ASSERT_EQ(r.files.size(), 1u);
        const XmlParsed p = parseXml(testfiles::readFile(r.files[0]));
        EXPECT_EQ(p.errors, 0u);
        EXPECT_EQ(p.root, "Rpt_MediaInfoReport");
        if (c.noData) {
            ASSERT_EQ(r.causes.size(), 1u) << runner.logs().all();
            EXPECT_EQ(r.causes[0].messageId, 0x230001E2u);
            EXPECT_EQ(p.childCount("Rpt_MediaInfoDetails"), 0u);
            EXPECT_EQ(p.childCount("Rpt_MediaInfoOrphanJob"), 0u);
            EXPECT_EQ(p.childCount("Rpt_Report_Message"), 1u);
        } else {
            EXPECT_TRUE(r.causes.empty()) << runner.logs().all();
            EXPECT_GT(p.childCount("Rpt_MediaInfoDetails"), 0u);
            EXPECT_EQ(p.childCount("Rpt_Report_Message"), 0u);
        }
    }
}
