// The notification body of a report mail: the five kinds byte for byte
// (goldens), escaping of the report's data in text and links, the
// per-recipient form, and the body file itself.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "Golden.h"
#include "HtmlParse.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "rptReportMail.h"
#include "genReportBase.h"

namespace {

// A web report whose file name, unsubscribe link and job are fixed.
class BodyReport : public genReportBase {
public:
    // The members are set directly because the base constructor is handed just 8012 and the job.
    // The job, 801201 in most tests, is the number later expected at the end of the job link.
    BodyReport(const std::string& reportFile, long job) : genReportBase(8012, job) {
        m_reportFileName = reportFile;
        // The link stops at an open "emailId=". The tests expect EMAIL_ADDRESS to stand right
        // behind it in the written body, so a value or a further parameter added here would break
        // both the placeholder and its replacement.
        m_unsubscribeUrl =
            "https://console.corp.example.net/webconsole/unsubscribeFromReportSchedule.do?taskId=80121&emailId=";
    }
    void setUnsubscribe(const std::string& url) { m_unsubscribeUrl = url; }
};

// The argument goes into a quoted XML attribute as it stands, so it must arrive percent-encoded
// and free of quotes, "&" and "<".
std::string options(const std::string& relative) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
           "<reportOption><commonOpt reportType=\"8012\"/><webConsoleOptions relativeUrl=\"" +
           relative + "\"/></reportOption></reportJobOption></TMMsg_JobOption>";
}

// googletest builds a new fixture object for each test, so a changed console address or a planted
// link in one test is not carried into the next.
class MailBody : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst)); }
    // This is an UPDATE, so it relies on the demo database already holding the row. Call it before
    // the report is prepared and written, as both users do.
    void setConsole(const char* url) {
        execSqlite(inst.path(kManagementDb), std::string("UPDATE APP_AdvanceSettings SET value = ") + sqlText(url) +
                                                 " WHERE keyName = 'sWebConsoleURLForEmail'");
    }
    // ASSERT macros need a void function and leave only this function when they fail, hence the
    // ASSERT_NO_FATAL_FAILURE around each call. An empty schedule is passed on with length 0,
    // which is how a run without a schedule name is made.
    void prepare(BodyReport& rpt, const char* title = "Daily Backups", const char* schedule = "Night") {
        CNMessageBase opts(12, 262);
        ASSERT_EQ(opts.unserialize(options("reportsplus%2FreportViewer.jsp%3FreportId%3D101")), 0);
        rpt.setReportOptions(opts);
        rpt.setTaskId(80121);
        rpt.setSubTaskId(801211);
        rpt.setTitle(title);
        rpt.setSchedName(schedule, std::strlen(schedule));
    }
    // EXPECT is used because a function returning a string cannot hold ASSERT. Each call writes to
    // the same file, so the content is returned as a copy that outlives the next call. It fits
    // only reports built on Daily_801201.html.
    std::string write(BodyReport& rpt, genReportBase::RptGenType kind) {
        std::string path;
        EXPECT_TRUE(rpt.setReportEmailBodyFile(kind, path));
        // The extension is cut before the suffix is added: Daily_801201.html becomes
        // Daily_801201_email_body.html.
        EXPECT_EQ(path, inst.path("Reports/Daily_801201_email_body.html"));
        return inst.readFile("Reports/Daily_801201_email_body.html");
    }
    TempInstallation inst{"rpt-mailbody"};
};

TEST_F(MailBody, EachKindByteForByte) {
    struct Case {
        genReportBase::RptGenType kind;
        genRepStatus status;
        const char* golden;
    } cases[] = {
        {genReportBase::RPT_MAIL_FAILED_NOW, GEN_REP_FAILURE, "kind0_failed_now.html"},
        {genReportBase::RPT_MAIL_NOW, GEN_REP_SUCCESS, "kind1_now.html"},
        {genReportBase::RPT_MAIL_SCHEDULED, GEN_REP_SUCCESS, "kind2_scheduled.html"},
        {genReportBase::RPT_MAIL_UNSUBSCRIBE, GEN_REP_SUCCESS, "kind3_unsubscribe.html"},
        {genReportBase::RPT_MAIL_FAILED_SCHEDULED, GEN_REP_USER_DISABLED, "kind4_failed_scheduled.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        BodyReport rpt(inst.path("Reports/Daily_801201.html"), 801201);
        ASSERT_NO_FATAL_FAILURE(prepare(rpt));
        rpt.setRetStatus(c.status);
        const std::string body = write(rpt, c.kind);
        expectGoldenFile("mailbody", c.golden, body);
        struct stat st {};
        ASSERT_EQ(::stat(inst.path("Reports/Daily_801201_email_body.html").c_str(), &st), 0);
        // The mask drops the file type bits, so 0100600 compares as 0600: read and write for the
        // owner, nothing for group or others.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        if (c.kind == genReportBase::RPT_MAIL_FAILED_NOW || c.kind == genReportBase::RPT_MAIL_FAILED_SCHEDULED) {
            // The template mail's failure text: the title line and the section.
            const std::string failure = rpt.getTemplateMailFailureString();
            EXPECT_NE(body.find(failure), std::string::npos);
            // The prefix is 11 characters long. This also rules out an empty failure text, which
            // the find above would accept, since an empty string is found at position 0 of any
            // body.
            EXPECT_EQ(failure.compare(0, 11, "<br><a href"), 0) << failure;
        }
        if (c.kind == genReportBase::RPT_MAIL_UNSUBSCRIBE) {
            EXPECT_NE(body.find(rpt.getUnsubscribeUrlWithEmail()), std::string::npos);
            EXPECT_NE(body.find("emailId=EMAIL_ADDRESS\" style=\"color:#2f4e66;\">"), std::string::npos);
        }
    }
    // Any other kind: an empty file.
    BodyReport rpt(inst.path("Reports/Daily_801201.html"), 801201);
    ASSERT_NO_FATAL_FAILURE(prepare(rpt));
    // The helper still expects success and the usual path. The last round of the loop left a full
    // body under this name, so an empty result also shows that the old content is gone.
    EXPECT_EQ(write(rpt, static_cast<genReportBase::RptGenType>(5)), "");
}

// A run without a schedule name (task 93's notice: a task without one
// sub-task) has no "Schedule:" line over an empty link, in the notice and
// in the mail of a scheduled report; a run with one names it.
TEST_F(MailBody, ScheduleLineOnlyWithAScheduleName) {
    for (auto kind : {genReportBase::RPT_MAIL_FAILED_SCHEDULED, genReportBase::RPT_MAIL_SCHEDULED,
                      genReportBase::RPT_MAIL_UNSUBSCRIBE}) {
        SCOPED_TRACE(static_cast<int>(kind));
        BodyReport named(inst.path("Reports/Daily_801201.html"), 801201);
        ASSERT_NO_FATAL_FAILURE(prepare(named));
        // The status is the same for all three kinds, so the schedule name is the only thing that
        // differs between the two reports of a round.
        named.setRetStatus(GEN_REP_USER_DISABLED);
        const std::string withName = write(named, kind);
        EXPECT_NE(withName.find(">Schedule: </font>"), std::string::npos) << withName;
        EXPECT_NE(withName.find("style=\"color:#2f4e66;\">Night</a>"), std::string::npos) << withName;

        BodyReport unnamed(inst.path("Reports/Daily_801201.html"), 801201);
        ASSERT_NO_FATAL_FAILURE(prepare(unnamed, "Daily Backups", ""));
        unnamed.setRetStatus(GEN_REP_USER_DISABLED);
        const std::string body = write(unnamed, kind);
        EXPECT_EQ(body.find("Schedule:"), std::string::npos) << body;
        // A link with no text would end in these characters, so this catches an empty link even if
        // its label were dropped.
        EXPECT_EQ(body.find("\"></a>"), std::string::npos) << body;
        // Leaving out the schedule must not take the neighbouring lines with it: the status and
        // the job link, built from job 801201, stay in the notice.
        if (kind == genReportBase::RPT_MAIL_FAILED_SCHEDULED) {
            EXPECT_NE(body.find(">Status: </font>"), std::string::npos) << body;
            EXPECT_NE(body.find("/adminconsole/#/jobs/801201"), std::string::npos) << body;
        }
    }
    // The name alone decides: a usable address with an empty name still gives an empty block.
    EXPECT_EQ(rptmail::scheduleBlock("Schedule:", "https://console/x", ""), "");
    EXPECT_NE(rptmail::scheduleBlock("Schedule:", "https://console/x", "Night").find(">Night</a>"), std::string::npos);
}

TEST_F(MailBody, WithoutAConsoleLinkThePlainTitleLineAndTheLogLine) {
    // A javascript: address must not end up as a link target, so the title is expected as plain
    // text.
    setConsole("javascript:alert(1)//x");
    LogCapture logs;
    BodyReport rpt(inst.path("Reports/Daily_801201.html"), 801201);
    ASSERT_NO_FATAL_FAILURE(prepare(rpt));
    expectGoldenFile("mailbody", "kind1_plain_title.html", write(rpt, genReportBase::RPT_MAIL_NOW));
    EXPECT_TRUE(logs.contains("Report Hyperlink is not created using any webconsole")) << logs.all();
}

TEST_F(MailBody, DataIsEscapedInTextAndLinksAndTheFixedPiecesStay) {
    setConsole("https://console.example.net/a&b/webconsole");
    BodyReport rpt(inst.path("Reports/Daily_801201.html"), 801201);
    ASSERT_NO_FATAL_FAILURE(prepare(rpt, "<script>x</script> & Co", "Night \"late\" 'shift'"));
    rpt.setUnsubscribe("https://console.example.net/a&b/webconsole/unsub.do?taskId=1&emailId=");
    rpt.setRetStatus(GEN_REP_FAILURE);
    for (auto kind : {genReportBase::RPT_MAIL_UNSUBSCRIBE, genReportBase::RPT_MAIL_FAILED_SCHEDULED}) {
        const std::string body = write(rpt, kind);
        // The whole body serves as the trace, so a failed search below shows the text that was
        // searched.
        SCOPED_TRACE(body);
        EXPECT_EQ(body.find("<script>"), std::string::npos);
        EXPECT_NE(body.find("&lt;script&gt;x&lt;/script&gt; &amp; Co</a>"), std::string::npos);
        EXPECT_NE(body.find(">Night &quot;late&quot; &#39;shift&#39;</a>"), std::string::npos);
        // The escaped form "a&amp;b" does not contain "a&b", so one unescaped address anywhere in
        // the body fails this.
        EXPECT_EQ(body.find("a&b"), std::string::npos);
        EXPECT_NE(body.find("<a href = \"https://console.example.net/a&amp;b/webconsole/"), std::string::npos);
        // The fixed pieces around the data are unchanged.
        const std::string head =
            "<!DOCTYPE html><html><body><table ><tr><td><img src = \"cid:yv_report_notification.png\" ><br>";
        EXPECT_EQ(body.compare(0, head.size(), head), 0);
        // The closing tags take 32 characters and the newline one more. The body must be at least
        // that long, because substr throws when the start lies past the end.
        EXPECT_EQ(body.substr(body.size() - 33), "</td></tr></table></body></html>\n");
        EXPECT_EQ(htmlparse::pageErrors(body), "");
        if (kind == genReportBase::RPT_MAIL_UNSUBSCRIBE) {
            EXPECT_NE(body.find("unsub.do?taskId=1&amp;emailId=EMAIL_ADDRESS\" style=\"color:#2f4e66;\">"),
                      std::string::npos);
        } else {
            // The last part of the console address, "webconsole", gives way to "adminconsole" for
            // the job link, while the "&" before it is escaped as elsewhere.
            EXPECT_NE(body.find("<a href = \"https://console.example.net/a&amp;b/adminconsole/#/jobs/801201\""),
                      std::string::npos);
        }
    }
}

// The per-recipient body: the address percent-encoded in the link and
// escaped elsewhere; the user and member forms of the link; the block too.
TEST_F(MailBody, PerRecipientBodies) {
    BodyReport rpt(inst.path("Reports/Daily_801201.html"), 801201);
    ASSERT_NO_FATAL_FAILURE(prepare(rpt));
    const std::string body = write(rpt, genReportBase::RPT_MAIL_UNSUBSCRIBE);
    std::string text = body;
    // The trailing newline is removed so that the text ends in ">". The checks in the loop then
    // show that exactly one newline is put back.
    text.pop_back();
    text += "<p>EMAIL_ADDRESS</p>";  // an address outside a link
    // Taken before the first replacement, while it still holds EMAIL_ADDRESS. Each round passes
    // this unfilled copy, because the report's own block carries the recipient's value after a
    // call.
    const std::string block = rpt.getUnsubscribeUrlWithEmail();
    const std::string path = inst.path("Reports/Daily_801201_email_body.html");
    struct Case {
        // Placeholders are given with a plain "&" although the body holds "&amp;", so the match
        // has to work on the escaped form. With "&emailId=EMAIL_ADDRESS" the whole parameter is
        // swapped, and the bare EMAIL_ADDRESS in the paragraph stays. With the address alone both
        // places change: "+" becomes %2B in the link but remains "+" in the text.
        const char* placeholder;
        const char* replacement;
        const char* inLink;
        const char* inText;
    } cases[] = {
        {"EMAIL_ADDRESS", "a\"b&c<d>+e@example.com", "emailId=a%22b%26c%3Cd%3E%2Be%40example.com\"",
         "<p>a&quot;b&amp;c&lt;d&gt;+e@example.com</p>"},
        {"&emailId=EMAIL_ADDRESS", "&userId=2", "&amp;userId=2\"", "<p>EMAIL_ADDRESS</p>"},
        {"&emailId=EMAIL_ADDRESS", "&expandUserId=6", "&amp;expandUserId=6\"", "<p>EMAIL_ADDRESS</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        ASSERT_TRUE(rpt.getEmailBodyTemplate(text, c.placeholder, c.replacement, path, block));
        const std::string written = inst.readFile("Reports/Daily_801201_email_body.html");
        EXPECT_EQ(written.back(), '\n');
        EXPECT_EQ(written.substr(written.size() - 2, 1), ">");
        EXPECT_NE(written.find(c.inLink), std::string::npos) << written;
        EXPECT_NE(written.find(c.inText), std::string::npos) << written;
        // The report's stored block must have been filled in with the same value as the body.
        EXPECT_NE(rpt.getUnsubscribeUrlWithEmail().find(c.inLink), std::string::npos);
    }
    // A file that cannot be written: false with the log line.
    LogCapture logs;
    // The missing folders are not created, so opening the file fails.
    EXPECT_FALSE(rpt.getEmailBodyTemplate(text, "EMAIL_ADDRESS", "x@e.com", inst.path("no/such/dir/b.html"), block));
    EXPECT_TRUE(logs.contains("Failed to open file for email [")) << logs.all();
}

TEST_F(MailBody, BodyFileBesideTheReportNeverThroughALink) {
    // No "." in the report's name: the suffix follows the whole path; a "."
    // in a folder name is not an extension.
    inst.writeFile("Reports/v1.2/.keep", "");
    BodyReport plain(inst.path("Reports/v1.2/Daily"), 1);
    ASSERT_NO_FATAL_FAILURE(prepare(plain));
    std::string path;
    ASSERT_TRUE(plain.setReportEmailBodyFile(genReportBase::RPT_MAIL_NOW, path));
    // Cutting at the last "." of the whole path would give Reports/v1_email_body.html, outside the
    // report's folder.
    EXPECT_EQ(path, inst.path("Reports/v1.2/Daily_email_body.html"));

    inst.writeFile("outside/target.html", "keep");
    // The link has to be in place before the body is written. The name is still free here, since
    // the report above used another one.
    ASSERT_EQ(
        ::symlink(inst.path("outside/target.html").c_str(), inst.path("Reports/Daily_801201_email_body.html").c_str()),
        0);
    BodyReport rpt(inst.path("Reports/Daily_801201.html"), 801201);
    ASSERT_NO_FATAL_FAILURE(prepare(rpt));
    LogCapture logs;
    // A marker value, to show that a failed call leaves the caller's path alone.
    path = "unchanged";
    EXPECT_FALSE(rpt.setReportEmailBodyFile(genReportBase::RPT_MAIL_NOW, path));
    EXPECT_EQ(path, "unchanged");
    // Following the link would have replaced this content, so the unchanged text proves the target
    // was not written.
    EXPECT_EQ(inst.readFile("outside/target.html"), "keep");
    EXPECT_TRUE(logs.contains("Failed to open file for email [")) << logs.all();
}

}  // namespace
