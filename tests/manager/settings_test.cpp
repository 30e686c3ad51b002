// Report settings from the common options (getReportSetting), applied to a
// report object of the manager directly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "EvAdmTask.h"
#include "EvReportMgr.h"
#include "ManagerFixture.h"

namespace {

// The common options of an options document.
CNMessageBase commonOf(const std::string& xml) {
    CNMessageBase job(12, 262);
    EXPECT_EQ(job.unserialize(xml), 0) << xml;
    return job.getObject("reportJobOption").getObject("reportOption").getObject("commonOpt");
}

}  // namespace

// Format 10: only a regular ".xsl" file inside the style-sheet folders (or a
// configured root), after resolving links and "..", becomes the report's
// style sheet.
TEST_F(ManagerTest, StyleSheetPathIsRestrictedToTheStyleSheetFolders) {
    inst->writeFile("Reports/XSLs/en/Event/ok.xsl", "<xsl/>");
    inst->writeFile("Reports/XSLs/en/Event/notes.txt", "text");
    inst->writeFile("sheets/extra.xsl", "<xsl/>");
    inst->writeFile("private/secret.xsl", "<xsl/>");
    ASSERT_EQ(::symlink(inst->path("private/secret.xsl").c_str(), inst->path("Reports/XSLs/link.xsl").c_str()), 0);
    inst->setSetting("Reports", "sStyleSheetRoots", inst->path("nowhere") + ";" + inst->path("sheets"));
    const struct {
        std::string path;
        bool accepted;
    } cases[] = {
        {inst->path("Reports/XSLs/en/Event/ok.xsl"), true},
        {inst->path("sheets/extra.xsl"), true},
        {inst->path("Reports/XSLs/en/Event/notes.txt"), false},
        {inst->path("Reports/XSLs/../../private/secret.xsl"), false},
        {inst->path("Reports/XSLs/link.xsl"), false},
        {inst->path("private/secret.xsl"), false},
        {"/etc/passwd", false},
        {inst->path("Reports/XSLs/missing.xsl"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EvReportMgr manager(7713, 160);
        manager.createReportObject();
        ASSERT_EQ(manager.getStatus(), 0);
        CNMessageBase common = commonOf(options(7713, "", "format=\"10\" styleSheet=\"" + c.path + "\""));
        manager.getReportSetting(&common, nullptr);
        EXPECT_EQ(manager.report()->hasXmlWriter(), c.accepted);
        EXPECT_EQ(manager.report()->getFormat(), 10);
    }
    EXPECT_TRUE(logs->contains("is refused"));
}

// Delimiter, locale, user, PDF flag and the task's ids and schedule name.
TEST_F(ManagerTest, CommonOptionsReachTheReport) {
    exec("INSERT INTO TM_JobTask (jobId, taskId) VALUES (161, 1);");
    EvAdmTask task(161, 0, nullptr);
    ASSERT_EQ(task.load(nullptr), 0);
    EvReportMgr manager(7713, 161);
    manager.createReportObject();
    CNMessageBase common = commonOf(options(7713, "userId=\"6\"", "format=\"2\" delimiter=\", \""));
    manager.getReportSetting(&common, &task);
    genReportBase* r = manager.report();
    EXPECT_EQ(r->getUserId(), 6);
    EXPECT_FALSE(manager.m_convertToPdf);
    EXPECT_STREQ(r->getTextDelim(), ",");
    EXPECT_TRUE(r->m_delimiterBlank);
    EXPECT_EQ(r->m_taskId, 1);
    EXPECT_EQ(r->m_subTaskId, 11);
    EXPECT_EQ(r->m_ownerId, 1);
    EXPECT_STREQ(r->getSchedName(), "Daily growth report");
    EXPECT_EQ(manager.m_saveToLocationCopy, nullptr);
    EXPECT_EQ(manager.m_altWebServerCopy, nullptr);

    // Formats 6 and 14 ask for the PDF conversion.
    for (const char* format : {"6", "14"}) {
        EvReportMgr pdf(7713, 161);
        pdf.createReportObject();
        CNMessageBase c = commonOf(options(7713, "", std::string("format=\"") + format + "\""));
        pdf.getReportSetting(&c, &task);
        EXPECT_TRUE(pdf.m_convertToPdf) << format;
    }
}

// The alternate web server of the global parameters, for a published
// report: host with the SSL port before its path part, report folder.
TEST_F(ManagerTest, AlternateWebServerFromTheGlobalParameters) {
    exec(
        "INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES "
        "(901, 'IISServerSelected', '1', 0, 0), (902, 'IISServerName', 'web01/site', 0, 0), "
        "(903, 'IISServerHttpProtocol', '2', 0, 0), (904, 'IISServerSSLPort', '443', 0, 0), "
        "(905, 'IISServerInstallLocation', 'D:\\Program Files\\Web', 0, 0);");
    EvReportMgr manager(7713, 162);
    manager.createReportObject();
    manager.setLocalReport(false);
    CNMessageBase common = commonOf(options(7713, "", "format=\"1\""));
    manager.getReportSetting(&common, nullptr);
    ASSERT_NE(manager.m_altWebServerCopy, nullptr);
    EXPECT_EQ(manager.m_altWebServerProtocol, 2);
    const std::string host = manager.m_altWebServerHost;
    EXPECT_TRUE(host == "web01:443/site" || host == "[web01]:443/site") << host;
    EXPECT_STREQ(manager.m_altWebServerReportDir, "D:/Program Files/Web/Reports");
}
