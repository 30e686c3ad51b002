// The web-console report's download from loopback HTTPS consoles: request
// URLs and headers, export types, the e-mail-body archive, the console
// loop, the disposition check, time-out and certificate checks.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "WebConsoleServer.h"
#include "YvInternetGateway.h"
#include "report/delivery/web_console/genReportsWebSchedule.h"

namespace {

using loopback::WebConsoleServer;

// SetUp stores this value for user 1 and the tests look for it in the zsdktoken header. It has to
// stay a distinctive string, because the log checks search the whole captured log for it.
const char* const kToken = "tok-3f9a-SECRET";

// The defaults describe a plain HTML task, so a test sets only the fields it is about. Most values
// reach the report twice, through the XML of jobOptions and through the setters in run.
struct WebTask {
    long format = 1;
    bool compressed = false;
    long emailType = 0;
    bool endUserSecurity = false;
    std::string locale = "en_US";
    std::string extraWeb;  // further elements of the web-report options
};

// The locale and extraWeb go into the XML as they are, so callers must pass text that is already
// escaped. The relative URL is already percent-encoded, while the title carries an XML entity:
// "&amp;" is read as "&" and has to leave as "%26" in the request.
std::string jobOptions(const WebTask& t) {
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
               "<reportOption><commonOpt reportType=\"8012\" emailType=\"") +
           std::to_string(t.emailType) + "\"><outputOptions format=\"" + std::to_string(t.format) + "\" compress=\"" +
           (t.compressed ? "1" : "0") + "\"/><locale localeId=\"0\" localeName=\"" + t.locale +
           "\"/></commonOpt><webConsoleOptions relativeUrl=\"reportsplus%2FreportViewer.jsp%3FreportId%3D42\" "
           "webReportId=\"42\" reportTitle=\"Daily Backups &amp; more\" webServerId=\"3\">" +
           t.extraWeb + "</webConsoleOptions></reportOption></reportJobOption></TMMsg_JobOption>";
}

class WebScheduleTest : public ::testing::Test {
protected:
    // A failure while building the database ends SetUp here, and googletest then skips the test
    // body.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
        // The normal loopback consoles pass the certificate check because of this CA file. The
        // untrusted-console test relies on it staying in force.
        inst.setSetting("InternetGateway", "sCAFile", WebConsoleServer::caFile());
        // The leading "1" is the user id that run passes to setUserId; the two must agree for the
        // token to be found.
        inst.writeFile("Base/webconsole_tokens", std::string("1 ") + kToken + "\n");
        ::chmod(inst.path("Base/webconsole_tokens").c_str(), 0600);
    }

    // Keeps the order of the list, which is the order the consoles are tried in. {"a", "b"}
    // becomes "a;b", with no separator in front of the first, and an empty list becomes an empty
    // setting.
    void useConsoles(const std::vector<std::string>& urls) {
        std::string joined;
        for (const auto& u : urls) joined += (joined.empty() ? "" : ";") + u;
        inst.setSetting("WebConsole", "sConsoleURLs", joined);
    }

    // Runs one web report; the report path ends in the format's extension.
    int run(const WebTask& t, genReportsWebSchedule& rpt, std::string& path) {
        CNMessageBase options(12, 262);
        // EXPECT rather than ASSERT, since a fatal googletest assertion returns without a value
        // and so cannot be used in a function returning int.
        EXPECT_EQ(options.unserialize(jobOptions(t)), 0);
        rpt.setReportOptions(options);
        rpt.setUserId(1);
        rpt.setTaskId(80121);
        rpt.setEndUserSecurity(t.endUserSecurity);
        rpt.setEmailType(t.emailType);
        rpt.setIsCompressed(t.compressed);
        rpt.setFormat(t.format);
        // The extension must be asked for after setIsCompressed and setFormat, because it depends
        // on both: code 9 gives ".csv", but ".zip" when compressed. The rest of the name is fixed,
        // so repeated runs within one test write to the same path.
        path = inst.reportsDir() + "/Daily_1_77_2026-12-12-08-00-00" + rpt.getReportFileExtension();
        rpt.setReportFile(path.c_str());
        return rpt.generateReport();
    }

    // googletest makes a new fixture object for each test, so settings do not carry over from one
    // test to the next. Within a test they stay until they are overwritten.
    TempInstallation inst{"rpt-web"};
};

TEST_F(WebScheduleTest, DownloadsByFormatCodeWithTheKeysInOrder) {
    WebConsoleServer console;
    ASSERT_TRUE(console.start()) << console.lastError();
    useConsoles({console.consoleUrl()});
    struct Case {
        long format;
        bool compressed;
        const char* exportType;  // "" : status 1 at once
        const char* extension;
    };
    const Case cases[] = {
        {1, false, "html", ".html"},
        {6, false, "pdf", ".pdf"},
        {9, false, "csv", ".csv"},
        {11, false, "mhtml", ".mhtml"},
        {15, false, "ppt", ".pptx"},
        {16, false, "zip", ".zip"},
        {17, false, "executivesummary", ".pptx"},
        {18, false, "customdoc", ".docx"},
        {19, false, "customppt", ".pptx"},
        {9, true, "csv", ".zip"},
        {4, false, "", ".html"},
    };
    // Number of requests the console has received so far, and so the index of the next one. The
    // server's list grows over all cases and is not reset between them.
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + (c.compressed ? " compressed" : ""));
        WebTask t;
        t.format = c.format;
        t.compressed = c.compressed;
        // Both elements are given for every format, which shows that their values are sent only
        // for the codes that use them: the summary for 17, the document keys for 18 and 19.
        t.extraWeb =
            "<executiveSummary headName=\"A &amp; B\" designation=\"CIO\" clientGroupList=\"g1,g2\"/>"
            "<customDocument documentGUID=\"doc-1\"><keyValues key=\"k 1\" value=\"v&amp;1\"/>"
            "<keyValues key=\"k2\" value=\"v2\"/></customDocument>";
        genReportsWebSchedule rpt(77);
        std::string path;
        const int status = run(t, rpt, path);
        EXPECT_EQ(path.substr(path.size() - std::string(c.extension).size()), c.extension);
        auto requests = console.requests();
        if (*c.exportType == 0) {
            EXPECT_EQ(status, 1);
            // An unknown code must be refused before any console is contacted, so the count stays
            // where the previous case left it. The case still gets ".html" as its extension.
            EXPECT_EQ(requests.size(), seen) << "no request for an invalid code";
            continue;
        }
        EXPECT_EQ(status, 0);
        ASSERT_EQ(requests.size(), seen + 1);
        // The index moves on only here, after a case that really sent a request.
        const auto& r = requests[seen++];
        EXPECT_EQ(r.target.rfind("/webconsole/reports/runReportSchedule.do?", 0), 0u) << r.target;
        // Builds the exact key order expected. Code 9 compressed, for instance, gives
        // directDownload, isRelative, url, exportType, compressFile, filePrefix, jobId; code 17
        // adds its three keys after jobId.
        std::vector<std::string> keys = {"directDownload", "isRelative", "url", "exportType"};
        if (c.compressed) keys.push_back("compressFile");
        keys.insert(keys.end(), {"filePrefix", "jobId"});
        if (c.format == 17) keys.insert(keys.end(), {"headname", "designation", "ccglist"});
        // The keys of custom documents are encoded as well as their values, so "k 1" shows up as
        // "k%201".
        if (c.format == 18 || c.format == 19) keys.insert(keys.end(), {"documentGUID", "k%201", "k2"});
        EXPECT_EQ(r.queryKeys(), keys);
        EXPECT_EQ(r.query("exportType"), c.exportType);
        // The relative URL must go out as it was stored. Encoding it again would turn "%2F" into
        // "%252F".
        EXPECT_EQ(r.query("url"), "reportsplus%2FreportViewer.jsp%3FreportId%3D42");
        EXPECT_EQ(r.query("filePrefix"), "Daily%20Backups%20%26%20more");
        EXPECT_EQ(r.query("jobId"), "77");
        if (c.format == 17) {
            EXPECT_EQ(r.query("headname"), "A%20%26%20B");
        }
        if (c.format == 18) {
            // Two steps are checked at once: the XML value "v&amp;1" is read as "v&1", and the "&"
            // is then encoded so that it cannot split the query.
            EXPECT_EQ(r.query("k%201"), "v%261");
        }
        // The console's body repeats the request target, which proves that the file holds the
        // answer to this very request and not one left by an earlier case.
        EXPECT_EQ(testfiles::readFile(path), "REPORT " + r.target);
        // The response headers are kept beside the report only until they have been checked.
        EXPECT_FALSE(testfiles::exists(path + ".hdr"));
        EXPECT_EQ(rpt.getUnsubscribeUrl(),
                  "https://console.corp.example.net/webconsole/unsubscribeFromReportSchedule.do?taskId=80121&emailId=");
    }
}

// Runs two tasks with opposite settings: first no end-user security with a locale, then end-user
// security with an empty locale. Each optional header is thus seen once present and once absent.
TEST_F(WebScheduleTest, HeadersFollowEndUserSecurityAndLocale) {
    WebConsoleServer console;
    ASSERT_TRUE(console.start()) << console.lastError();
    useConsoles({console.consoleUrl()});
    // Created before the loop, so the checks for secrets at the end cover the log of both runs.
    LogCapture logs;
    for (bool eus : {false, true}) {
        WebTask t;
        t.endUserSecurity = eus;
        t.locale = eus ? "" : "de_DE";
        genReportsWebSchedule rpt(77);
        std::string path;
        EXPECT_EQ(run(t, rpt, path), 0);
    }
    auto requests = console.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("zsdktoken"), kToken);
    EXPECT_FALSE(requests[0].has("taskId"));
    EXPECT_FALSE(requests[0].has("isEndUserSecurity"));
    EXPECT_EQ(requests[0].header("localeName"), "de_DE");
    EXPECT_EQ(requests[1].header("zsdktoken"), kToken);
    EXPECT_EQ(requests[1].header("taskId"), "80121");
    EXPECT_EQ(requests[1].header("isEndUserSecurity"), "1");
    EXPECT_FALSE(requests[1].has("localeName"));
    EXPECT_FALSE(logs.contains(kToken)) << logs.all();
    EXPECT_FALSE(logs.contains("SECRETCOOKIE")) << logs.all();
}

// With e-mail type 1 the report asks for the inline archive in place of the report itself.
TEST_F(WebScheduleTest, EmailBodyArchiveIsTheOnlyRequest) {
    WebConsoleServer console;
    ASSERT_TRUE(console.start()) << console.lastError();
    useConsoles({console.consoleUrl()});
    WebTask t;
    t.emailType = 1;
    genReportsWebSchedule rpt(77);
    std::string path;
    ASSERT_EQ(run(t, rpt, path), 0);
    auto requests = console.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The key list ends at exportType: filePrefix and jobId are not sent for the mail body.
    EXPECT_EQ(requests[0].queryKeys(), (std::vector<std::string>{"directDownload", "isRelative", "url", "exportType"}));
    EXPECT_EQ(requests[0].query("exportType"), "EMAIL_BODY");
    // The archive's name comes from the report path, with the extension replaced:
    // "...08-00-00.html" becomes "...08-00-00_Inline.zip".
    const std::string archive = inst.reportsDir() + "/Daily_1_77_2026-12-12-08-00-00_Inline.zip";
    EXPECT_EQ(rpt.getEmbeddedFileName(), archive);
    EXPECT_TRUE(testfiles::exists(archive));
    EXPECT_FALSE(testfiles::exists(path));
}

// A console that cannot be reached, or whose answer fails the disposition check, makes the report
// go on to the next one. The status is 1 only when the list is used up without a delivery.
TEST_F(WebScheduleTest, ConsoleLoopAndDispositionCheck) {
    WebConsoleServer delivering, odd(WebConsoleServer::OddDisposition), errorPage(WebConsoleServer::NoDisposition);
    for (auto* s : {&delivering, &odd, &errorPage}) ASSERT_TRUE(s->start()) << s->lastError();
    const std::string refused = "https://127.0.0.1:" + std::to_string(loopback::freeLoopbackPort()) + "/webconsole";
    struct Case {
        const char* name;
        std::vector<std::string> consoles;
        int status;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"first refuses, second delivers",
         {refused, delivering.consoleUrl()},
         0,
         "Failed to establish http connection"},
        {"disposition in other case and blanks", {odd.consoleUrl()}, 0, nullptr},
        {"no disposition, then a delivering console",
         {errorPage.consoleUrl(), delivering.consoleUrl()},
         0,
         "Failed to get Content Disposition from http headers [Content-Type, Content-Length, Set-Cookie]"},
        {"no disposition anywhere", {errorPage.consoleUrl()}, 1, "Failed to generate report using any web console."},
        {"console address with user information",
         {"https://reports:hunter2pw@" + delivering.consoleUrl().substr(8)},
         0,
         nullptr},
        // The demo names no console for web server 3.
        {"no console", {}, 1, "Failed to generate report using any web console."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is written in every round, because the installation still holds the consoles
        // of the case before.
        if (c.consoles.empty())
            inst.setSetting("WebConsole", "sConsoleURLs", "");
        else
            useConsoles(c.consoles);
        LogCapture logs;
        genReportsWebSchedule rpt(77);
        std::string path;
        EXPECT_EQ(run(WebTask{}, rpt, path), c.status);
        if (c.log) {
            EXPECT_TRUE(logs.contains(c.log)) << logs.all();
        }
        EXPECT_FALSE(logs.contains("SECRETCOOKIE"));
        EXPECT_FALSE(logs.contains("hunter2pw")) << logs.all();
        // The header file must be gone after failed runs as well as after delivered ones.
        EXPECT_FALSE(testfiles::exists(path + ".hdr"));
        if (c.status == 0) {
            EXPECT_EQ(testfiles::readFile(path).rfind("REPORT /webconsole/", 0), 0u);
        }
        // A failed report leaves nothing, not even an error page's body.
        if (c.status != 0) {
            // All cases share one report path, so this also fails if a report delivered by an
            // earlier case is still there.
            EXPECT_FALSE(testfiles::exists(path));
        }
    }
    // Two cases list this console, and each asks it once: a rejected answer is not requested again
    // from the same console.
    EXPECT_EQ(errorPage.requests().size(), 2u);
}

TEST_F(WebScheduleTest, HeaderCheckAcceptsWhatTheConsolesSend) {
    struct Case {
        std::string headers;
        bool accepted;
    };
    // The header name and the word "attachment" match in any case, and blanks around the colon or
    // before the semicolon are allowed. The semicolon itself is required, and the disposition must
    // be the header's name, not text inside another header's value.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-disposition: attachment; filename=a\r\n", true},
        {"HTTP/1.1 200 OK\r\ncontent-DISPOSITION :  Attachment ; filename=a\r\n", true},
        {"HTTP/1.1 200 OK\r\nContent-Disposition: attachment\r\n", false},
        {"HTTP/1.1 200 OK\r\nContent-Disposition: inline; filename=a\r\n", false},
        {"HTTP/1.1 200 OK\r\nX-Note: Content-Disposition attachment;\r\n", false},
        {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(genReportsWebSchedule::hasAttachmentDisposition(c.headers), c.accepted) << c.headers;
    EXPECT_TRUE(genReportsWebSchedule::headersAccepted("")) << "an empty header file passes";
    // Unlike empty input, headers that were received but hold no disposition are refused.
    EXPECT_FALSE(genReportsWebSchedule::headersAccepted("HTTP/1.1 200 OK\r\n"));
}

TEST_F(WebScheduleTest, StalledConsoleEndsByTheTimeOutSetting) {
    WebConsoleServer stalled(WebConsoleServer::Stall);
    ASSERT_TRUE(stalled.start()) << stalled.lastError();
    useConsoles({stalled.consoleUrl()});
    // One second keeps the test short; the console accepts the job but does not finish it.
    inst.setSetting("Reports", "nHTTPTimeoutSeconds", "1");
    LogCapture logs;
    genReportsWebSchedule rpt(77);
    std::string path;
    EXPECT_EQ(run(WebTask{}, rpt, path), 1);
    // The closing bracket is left out on purpose, as libcurl goes on with the elapsed time, which
    // differs from run to run.
    EXPECT_TRUE(logs.contains("Download error message [Operation timed out")) << logs.all();
}

TEST_F(WebScheduleTest, UntrustedConsoleIsRefusedUnlessTheSettingSaysOtherwise) {
    WebConsoleServer untrusted;
    untrusted.useUntrustedCertificate();
    ASSERT_TRUE(untrusted.start()) << untrusted.lastError();
    useConsoles({untrusted.consoleUrl()});
    // The order matters. The empty string stands for a setting that is not written at all, so the
    // default has to be tried before "0" and "1" are stored.
    for (const char* ignore : {"", "0", "1"}) {
        SCOPED_TRACE(std::string("nWebReportsIgnoreCertificateErrors=") + ignore);
        if (*ignore) inst.setSetting("Reports", "nWebReportsIgnoreCertificateErrors", ignore);
        LogCapture logs;
        genReportsWebSchedule rpt(77);
        std::string path;
        const bool optOut = std::string(ignore) == "1";
        EXPECT_EQ(run(WebTask{}, rpt, path), optOut ? 0 : 1);
        EXPECT_EQ(logs.contains("Certificate errors of web consoles are ignored"), optOut) << logs.all();
        // The count runs over all three rounds. In the first two the TLS handshake fails before
        // any HTTP request is sent, so the single request belongs to the last round.
        EXPECT_EQ(untrusted.requests().size(), optOut ? 1u : 0u);
    }
}

TEST(WebConsoleGateway, ParseDownloadUrlAndUrlCoding) {
    struct Case {
        const char* url;
        bool ok;
        const char* base;
        const char* relative;
    };
    // The URL is split at the first "/" or "?" after the host, and user information stays with the
    // base. A missing scheme or an empty host is refused.
    const Case cases[] = {
        {"https://h:8443/webconsole/reports/x.do?a=1", true, "https://h:8443", "/webconsole/reports/x.do?a=1"},
        {"http://h?x=1", true, "http://h", "?x=1"},
        {"https://u:p@h/x", true, "https://u:p@h", "/x"},
        {"https://h", true, "https://h", ""},
        {"h/x", false, "", ""},
        {"https:///x", false, "", ""},
    };
    for (const Case& c : cases) {
        // The old contents show that both outputs are overwritten, and that a refused URL leaves
        // them empty.
        std::string base = "old", relative = "old";
        EXPECT_EQ(ParseDownloadURL(c.url, base, relative), c.ok) << c.url;
        EXPECT_EQ(base, c.base) << c.url;
        EXPECT_EQ(relative, c.relative) << c.url;
    }
    LIBCURL::YvInternetGateway g;
    std::string out;
    g.URLEncode("a b&c=d/é~", out);
    // A blank becomes "%20" and not "+", the two UTF-8 bytes of "é" are encoded one by one, and
    // "~" is left alone.
    EXPECT_EQ(out, "a%20b%26c%3Dd%2F%C3%A9~");
    g.URLDecode("a%20b%26c%3d%2F%C3%A9%2%zz+", out);
    // Hex digits are read in either case. "%2%" and "%zz" are not a percent sign with two hex
    // digits, so they stay as written, and so does "+".
    EXPECT_EQ(out, "a b&c=/é%2%zz+");
}

}  // namespace

namespace {

TEST_F(WebScheduleTest, HeaderFileIsPrivateAndNeverFollowsALink) {
    WebConsoleServer console;
    ASSERT_TRUE(console.start()) << console.lastError();
    LIBCURL::YvInternetGateway g;
    ASSERT_EQ(g.initialize(LIBCURL::PROTOCOL_HTTP, LIBCURL::JOB_DOWNLOAD), 0);
    std::string base, relative;
    // The gateway takes the two parts separately: the base through setURL, the relative part with
    // each download.
    ASSERT_TRUE(ParseDownloadURL(console.consoleUrl() + "/x.do?a=1", base, relative));
    g.setURL(base);
    const std::string local = inst.reportsDir() + "/r.bin";
    // A header file of the system's own name.
    ASSERT_EQ(g.downloadFile(local, relative, local + ".hdr", {}), 0) << g.getErrorMsg();
    struct stat st {};
    ASSERT_EQ(::stat((local + ".hdr").c_str(), &st), 0);
    // The mask drops the file-type bits, leaving just the permissions: read and write for the
    // owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(testfiles::readFile(local + ".hdr").find("Content-Disposition: attachment;"), std::string::npos);
    // A link left where the header file goes is replaced, not followed.
    const std::string elsewhere = inst.path("elsewhere.txt");
    testfiles::writeFile(elsewhere, "untouched");
    ::unlink((local + ".hdr").c_str());
    // symlink fails if the name still exists, so this also confirms that the first download's
    // header file was removed.
    ASSERT_EQ(::symlink(elsewhere.c_str(), (local + ".hdr").c_str()), 0);
    ASSERT_EQ(g.downloadFile(local, relative, local + ".hdr", {}), 0) << g.getErrorMsg();
    EXPECT_EQ(testfiles::readFile(elsewhere), "untouched");
    // lstat looks at the name itself. stat would follow a remaining link and report the regular
    // file behind it, and the check would pass wrongly.
    ASSERT_EQ(::lstat((local + ".hdr").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

}  // namespace

namespace {

TEST_F(WebScheduleTest, UnsubscribeLinkFallsBackToTheServingConsole) {
    WebConsoleServer console;
    ASSERT_TRUE(console.start()) << console.lastError();
    const std::string refused = "https://127.0.0.1:" + std::to_string(loopback::freeLoopbackPort()) + "/webconsole";
    // The first console refuses the connection, so the link must name the one that delivered the
    // report, not simply the first in the list.
    useConsoles({refused, console.consoleUrl()});
    // No web-console address for mails is known.
    execSqlite(inst.path(kManagementDb), "DELETE FROM APP_AdvanceSettings WHERE keyName = 'sWebConsoleURLForEmail'");
    // Both stored addresses have to go; the console that served the report is then the remaining
    // source for the link.
    execSqlite(inst.path(kManagementDb), "DELETE FROM QZGlobalParam WHERE name = 'WebConsoleURL'");
    genReportsWebSchedule rpt(77);
    std::string path;
    ASSERT_EQ(run(WebTask{}, rpt, path), 0);
    // The console entry already ends with "/": no second one.
    EXPECT_EQ(rpt.getUnsubscribeUrl(),
              console.consoleUrl() + "/unsubscribeFromReportSchedule.do?taskId=80121&emailId=");
}

}  // namespace
