// The report's attachment name in mails and the three links of a web
// report's mail, on the demo database's settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "SqliteExec.h"
#include "genReportBase.h"

namespace {

// 5 March 2024 07:08:09 in the fixed zone of the test.
time_t reportTime() {
    // The year counts from 1900 and the month from 0, so 124 and 2 mean March 2024. The -1 lets
    // mktime find out about summer time itself. The result depends on the time zone, so SetUp must
    // have set it before this is called.
    struct tm t {};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// The first two texts are attributes, the third holds child elements of commonOpt. All are
// inserted as they stand, so the caller must pass text that is valid in XML.
std::string options(const std::string& common, const std::string& web, const std::string& lists = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
           "<reportOption><commonOpt " +
           common + ">" + lists + "</commonOpt><webConsoleOptions " + web +
           "/></reportOption></reportJobOption></TMMsg_JobOption>";
}

// The time zone belongs to the whole process and not to one test, which is why it is set and taken
// away around each test. After each change tzset must run for the C library to take it over.
class WebLinks : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    }
    void TearDown() override {
        ::unsetenv("TZ");
        ::tzset();
    }
    void setAdvanced(const std::string& key, const std::string& type, const char* value) {
        // The old row is deleted first, so the key has one row at most afterwards. A null value
        // stops there and leaves the setting absent, which is how the tests ask for the fallback.
        const std::string db = inst.path(kManagementDb);
        execSqlite(db, "DELETE FROM APP_AdvanceSettings WHERE keyName = " + sqlText(key));
        if (value)
            execSqlite(db,
                       "INSERT INTO APP_AdvanceSettings (id, entityId, keyName, type, relativePath, value, enabled, "
                       "deleted, entityType, sourceId, sourceEntityType) VALUES (900 + (SELECT COUNT(*) FROM "
                       "APP_AdvanceSettings), 2, " +
                           sqlText(key) + ", " + sqlText(type) + ", 'Reports', " + sqlText(value) + ", 1, 0, 3, 0, 0)");
    }
    TempInstallation inst{"rpt-links"};
};

TEST_F(WebLinks, AttachmentNames) {
    struct Case {
        const char* name;
        long type;
        long format;
        std::string base;
        const char* schedule;
        bool immediate;
        std::string expected;
    };
    const std::string stamp = "_2024-03-05-07-08-09";
    // The name consists of two-byte characters only, so a cut after an odd number of bytes would
    // split one. The expected 98 bytes are 49 whole characters.
    std::string longName;
    for (int i = 0; i < 60; ++i) longName += "\xC3\xA9";  // 120 bytes of two-byte characters
    // Type 8012 appends the schedule unless the report runs at once; the other types leave it out.
    // They also lose the backslash and what follows the last dot: "My/Report v2.1" becomes
    // "MyReportv2". The extension follows the format, but the multi-file report gets ".7z".
    const std::vector<Case> cases = {
        {"web report with schedule", 8012, 1, "Daily: Backups", "Night", false, "DailyBackups-Night" + stamp + ".html"},
        {"web report run at once", 8012, 1, "Daily: Backups", "Night", true, "DailyBackups" + stamp + ".html"},
        {"web report keeps the backslash", 8012, 9, "A\\B\t\"C\"\x01|D", "", false, "A\\BCD" + stamp + ".csv"},
        {"other type", 7713, 1, "My/Report v2.1", "Night", false, "MyReportv2" + stamp + ".html"},
        {"other type drops controls and backslash", 7713, 1, "Line\nbreak\x07\\x", "", false,
         "Linebreakx" + stamp + ".html"},
        {"multi-file report", 7715, 2, "Summary.txt", "", false, "Summary" + stamp + ".7z"},
        {"long name cut at a character", 7713, 1, longName, "", false, longName.substr(0, 98) + stamp + ".html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new object, because the name is fixed by the first call that asks for
        // it.
        genReportBase rpt(c.type, 5);
        CNMessageBase opts(12, 262);
        ASSERT_EQ(opts.unserialize(options("", "")), 0);
        // The base name goes in as the file-name option.
        CNMessageBase* common = opts.object(std::string("reportJobOption"))
                                    ->object(std::string("reportOption"))
                                    ->object(std::string("commonOpt"));
        // The name is set in the message and not written into the XML text, since some cases
        // contain double quotes and control characters that would break the parsing.
        common->setString(std::string("fileNameTemplate"), c.base);
        rpt.setReportOptions(opts);
        // Format, schedule, the mark for an immediate run and the time all enter the name, so they
        // must be set before it is first asked for.
        rpt.setFormat(c.format);
        rpt.setSchedName(c.schedule, std::strlen(c.schedule));
        if (c.immediate) rpt.setReportImmidiate();
        rpt.setReportTime(reportTime());
        EXPECT_EQ(std::string(rpt.getAttachmentName()), c.expected);
        // Made once: a later report time does not change it.
        rpt.setReportTime(reportTime() + 3600);
        EXPECT_EQ(std::string(rpt.getAttachmentName()), c.expected);
    }
}

TEST_F(WebLinks, ReportScheduleAndConsoleLinks) {
    const std::string console = "https://console.corp.example.net/webconsole/";  // sWebConsoleURLForEmail + "/"
    // One slash between the console and the page, though the setting's
    // address ends in one.
    const std::string schedule = "https://console.corp.example.net/webconsole/reports/reports.jsp?page=scheduleSettings";
    // The two numbers in the path are the task id and the subtask id that the loop sets on the
    // report.
    const std::string adminSchedule =
        "https://console.corp.example.net/adminconsole/#/reportScheduleDetails/80121/801211?nav=ReportSchedules";
    const std::string company = "endUserSecurity=\"1\"";
    const std::string groups1 = "<EmailExternalUserGroups userGroupId=\"1\"/>";
    const std::string groups2 = "<EmailExternalUserGroups userGroupId=\"2\"/>";
    struct Case {
        const char* name;
        std::string common, relative, lists;
        bool useCompany;
        bool ok;
        std::string report, schedule, root;
    };
    // The relative URL is decoded and cut before exportType or pageSize, in whatever case they are
    // written; the "&" before the cut stays. On the company road a numeric report id is replaced
    // by a GUID: 101 becomes 6f1c2d9e and so on, while an id that is not all digits stays as it
    // is.
    const std::vector<Case> cases = {
        {"cut before exportType", "",
         "reportsplus%2FreportViewer.jsp%3FreportId%3D101%26exportType%3Dpdf%26pageSize%3D9", "", false, true,
         console + "reportsplus/reportViewer.jsp?reportId=101&", schedule, "https://console.corp.example.net"},
        {"cut before pageSize in other case", "", "reportsplus%2FreportViewer.jsp%3FPAGESIZE%3D9%26a%3D1", "", false,
         true, console + "reportsplus/reportViewer.jsp?", schedule, "https://console.corp.example.net"},
        {"double quote after the second decode", "", "r.jsp%3Fq%3D%2522x%2522", "", false, true,
         console + "r.jsp?q=%22x%22", schedule, "https://console.corp.example.net"},
        {"admin console in mixed case", "", "reportsplus%2FreportViewer.jsp%3FisAdminConsoleReport%3DTrUe", "", false,
         true, "https://console.corp.example.net/adminconsole/#/reportDetails?isAdminConsoleReport=TrUe", adminSchedule,
         "https://console.corp.example.net"},
        {"company road with a GUID", company, "reportsplus%2FreportViewer.jsp%3FreportId%3D101%26x%3D1", groups1, true,
         true,
         "https://tenant.example.test/webconsolereportsplus/"
         "reportViewer.jsp?reportId=6f1c2d9e-5b7a-4c1e-9d0f-2a4b6c8d0e12&x=1",
         schedule, "https://tenant.example.test"},
        {"company road without the marker", company, "reportsplus%2Fx.jsp", groups1, true, true,
         "https://tenant.example.test/webconsolereportsplus/x.jsp", schedule, "https://tenant.example.test"},
        {"company road, report id not digits: no lookup", company, "r.jsp%3FreportId%3D1'%20OR%201=1", groups1, true,
         true, "https://tenant.example.test/webconsoler.jsp?reportId=1' OR 1=1", schedule,
         "https://tenant.example.test"},
        {"company NA", company, "r.jsp", groups2, true, false, "old", schedule, "old"},
        {"company setting off: general road", company, "r.jsp", groups1, false, true, console + "r.jsp", schedule,
         "https://console.corp.example.net"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is written or removed for every case, so none inherits it from the case
        // before.
        setAdvanced("UseCompanyUrlInReportMails", "BOOLEAN", c.useCompany ? "true" : nullptr);
        genReportBase rpt(8012, 5);
        CNMessageBase opts(12, 262);
        ASSERT_EQ(opts.unserialize(options(c.common, "relativeUrl=\"" + c.relative + "\"", c.lists)), 0);
        rpt.setReportOptions(opts);
        rpt.setTaskId(80121);
        rpt.setSubTaskId(801211);
        // The starting text shows which results were left alone. In the case "company NA" the call
        // fails and report and root keep "old", but the schedule link is still filled in.
        std::string report = "old", sched = "old", root = "old";
        EXPECT_EQ(rpt.getReportUrl(report, sched, root), c.ok);
        EXPECT_EQ(report, c.report);
        EXPECT_EQ(sched, c.schedule);
        EXPECT_EQ(root, c.root);
    }
}

TEST_F(WebLinks, ConsoleAddressSourcesAndSchemes) {
    // One object serves the whole test. Its answers follow each change of the settings, so the
    // console's address is not kept from an earlier call.
    genReportBase rpt(8012, 5);
    CNMessageBase opts(12, 262);
    ASSERT_EQ(opts.unserialize(options("", "relativeUrl=\"r.jsp\"")), 0);
    rpt.setReportOptions(opts);
    std::string url;
    // The demo's setting, without a final "/", gets one.
    EXPECT_TRUE(rpt.getWebConsoleUrl(url));
    EXPECT_EQ(url, "https://console.corp.example.net/webconsole/");
    // Without the setting: the global parameter up to "/webconsole".
    setAdvanced("sWebConsoleURLForEmail", "STRING", nullptr);
    // The fallback ends with "/webconsole" and gets no final slash, unlike an address from the
    // setting.
    EXPECT_TRUE(rpt.getWebConsoleUrl(url));
    EXPECT_EQ(url, "http://web01.corp.example.net/webconsole");
    std::string report, sched, root;
    EXPECT_TRUE(rpt.getReportUrl(report, sched, root));
    EXPECT_EQ(report, "http://web01.corp.example.net/webconsoler.jsp");
    // The root is the part of the address before "/webconsole".
    EXPECT_EQ(root, "http://web01.corp.example.net");
    // An address without "/webconsole" is its own console root; a link that
    // is not http or https is not made.
    setAdvanced("sWebConsoleURLForEmail", "STRING", "javascript:alert(1)//x");
    // The old text makes it visible that a refused scheme empties the report link. This differs
    // from the company failure above, where the link keeps its former text.
    report = "old";
    EXPECT_FALSE(rpt.getReportUrl(report, sched, root));
    EXPECT_EQ(report, "");
    // The root is filled in although the call failed, so the return value decides whether the
    // results may be used.
    EXPECT_EQ(root, "javascript:alert(1)//x/");
    // The readiness check report by its stored GUID.
    EXPECT_EQ(rpt.getWebReportNameById(102), 1);
    // The result 0 does not tell an id of another report from an id such as 999; both give the
    // same answer.
    EXPECT_EQ(rpt.getWebReportNameById(101), 0);
    EXPECT_EQ(rpt.getWebReportNameById(999), 0);
}

}  // namespace
