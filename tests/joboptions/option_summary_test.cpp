// The option summary renderer and the option filterer of the platform: a
// job option rendered as nested lists in HTML and plain text, credentials
// masked, entity names in place of ids, what the filterer keeps.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CNMessageBase.h"
#include "JobOptionsFilterer.h"
#include "YvXMLSummary.h"

namespace {

// A job option with a share and an upload server (their credentials), a
// storage policy by id and name, and a value that looks like mark-up.
CNMessageBase jobOptionWithCredentials() {
    TMMsg::RegisterSubsystem();
    CNMessageBase option(12, 262);
    CNMessageBase* backup = option.object("backupOpts");
    backup->setInt64("backupLevel", 1);
    backup->setInt64("dataStreams", 2);
    CNMessageBase* share = backup->object("networkShare");
    share->setString("sharePath", "\\\\nas01\\backups <b>x</b>");
    share->setString("shareUser", "svc_backup");
    share->setString("password", "S3cret-share");
    CNMessageBase* ftp = backup->object("ftpDetails");
    ftp->setString("ftpServer", "ftp://ftpuser:S3cret-url@ftp.example.com/in");
    ftp->setInt64("ftpPort", 21);
    ftp->setString("ftpUser", "ftpuser");
    ftp->setString("password", "S3cret-ftp");
    ftp->setString("accessToken", "S3cret-token");
    CNMessageBase* media = backup->object("mediaOpt");
    media->setInt64("storagePolicyId", 1);
    media->setString("storagePolicyName", "Server Plan");
    option.object("commonOption")->setString("description", "nightly & weekly");
    return option;
}

std::string render(const CNMessageBase& option, bool html, bool collapsible = false, bool untitled = false) {
    ContextFormatOpts opts;
    opts.collapsible = collapsible;
    opts.untitled = untitled;
    YvXMLSummary summary;
    std::string text;
    if (html) {
        HTMLRenderContext context(opts);
        EXPECT_EQ(summary.getSummaryInfo(option.toXml(), context), 0);
        context.DumpToString(text);
    } else {
        std::ostringstream stream;
        DefaultRenderContext context(stream, opts);
        EXPECT_EQ(summary.getSummaryInfo(option.toXml(), context), 0);
        text = stream.str();
    }
    return text;
}

}  // namespace

TEST(OptionSummary, NestedListsInHtmlAndTextWithCredentialsMasked) {
    const CNMessageBase option = jobOptionWithCredentials();
    EXPECT_EQ(render(option, true),
              "<div class=\"jobOptions\"><b>Job option</b><ul>"
              "<li>Backup options<ul><li>Backup level: 1</li>"
              "<li>Network share<ul><li>Share path: \\\\nas01\\backups &lt;b&gt;x&lt;/b&gt;</li>"
              "<li>Share user: svc_backup</li><li>Password: ****</li></ul></li>"
              "<li>Ftp details<ul><li>Ftp server: ftp://****@ftp.example.com/in</li><li>Ftp port: 21</li>"
              "<li>Ftp user: ftpuser</li><li>Password: ****</li><li>Access token: ****</li></ul></li>"
              "<li>Media options<ul><li>Storage policy name: Server Plan</li></ul></li>"
              "<li>Data streams: 2</li></ul></li>"
              "<li>Common option<ul><li>Description: nightly &amp; weekly</li></ul></li>"
              "</ul></div>");
    EXPECT_EQ(render(option, false),
              "Job option:\n"
              "  Backup options:\n"
              "    Backup level: 1\n"
              "    Network share:\n"
              "      Share path: \\\\nas01\\backups <b>x</b>\n"
              "      Share user: svc_backup\n"
              "      Password: ****\n"
              "    Ftp details:\n"
              "      Ftp server: ftp://****@ftp.example.com/in\n"
              "      Ftp port: 21\n"
              "      Ftp user: ftpuser\n"
              "      Password: ****\n"
              "      Access token: ****\n"
              "    Media options:\n"
              "      Storage policy name: Server Plan\n"
              "    Data streams: 2\n"
              "  Common option:\n"
              "    Description: nightly & weekly\n");
}

TEST(OptionSummary, CollapsibleEmptyAndUnknownDocuments) {
    CNMessageBase option(12, 262);
    option.object("backupOpts")->setInt64("backupLevel", 2);
    EXPECT_EQ(render(option, true, true),
              "<div class=\"jobOptions\"><details><summary><b>Job option</b></summary><ul>"
              "<li>Backup options<ul><li>Backup level: 2</li></ul></li></ul></details></div>");
    // The flag changes nothing in plain text.
    EXPECT_EQ(render(option, false, true), render(option, false, false));

    // Nothing present: nothing written.
    EXPECT_EQ(render(CNMessageBase(12, 262), true), "");

    // Not a known message: non-zero, the context untouched.
    YvXMLSummary summary;
    for (const char* text : {"<NoSuch_Class a=\"1\"/>", "not xml", ""}) {
        HTMLRenderContext html(ContextFormatOpts{});
        EXPECT_NE(summary.getSummaryInfo(text, html), 0) << text;
        std::string out = "unchanged";
        html.DumpToString(out);
        EXPECT_EQ(out, "") << text;
    }
}

// A summary under a caption of its own: no root caption, the root's items
// at the first level (plain text not indented, nested lists as ever); the
// collapsible form keeps the caption as its handle.
TEST(OptionSummary, UntitledStartsWithTheRootsItems) {
    CNMessageBase option(12, 262);
    option.object("backupOpts")->setInt64("backupLevel", 2);
    option.object("commonOption")->setString("description", "d");
    const struct {
        bool html;
        bool collapsible;
        const char* expected;
    } cases[] = {
        {true, false,
         "<div class=\"jobOptions\"><ul><li>Backup options<ul><li>Backup level: 2</li></ul></li>"
         "<li>Common option<ul><li>Description: d</li></ul></li></ul></div>"},
        {true, true,
         "<div class=\"jobOptions\"><details><summary><b>Job option</b></summary><ul><li>Backup options<ul>"
         "<li>Backup level: 2</li></ul></li><li>Common option<ul><li>Description: d</li></ul></li></ul></details>"
         "</div>"},
        {false, false, "Backup options:\n  Backup level: 2\nCommon option:\n  Description: d\n"},
        {false, true, "Backup options:\n  Backup level: 2\nCommon option:\n  Description: d\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(render(option, c.html, c.collapsible, true), c.expected) << c.html << c.collapsible;
}

TEST(OptionSummary, FiltererKeepsBackupAndCommonOptionsOfBackupJobs) {
    TMMsg::RegisterSubsystem();
    CNMessageBase option(12, 262);
    option.object("backupOpts")->setInt64("backupLevel", 1);
    option.object("commonOption")->setString("description", "d");
    option.object("reportJobOption")->object("reportOption")->object("commonOpt");
    ASSERT_TRUE(option.has("reportJobOption"));

    struct Case {
        int opType;
        bool reportOptionsKept;
    } cases[] = {{4, false}, {18, false}, {59, false}, {60, false}, {65, false}, {0, true}, {7, true}, {106, true}};
    for (const Case& c : cases) {
        CNMessageBase copy = option;
        JobOptionsFilterer(1, c.opType, 33).filterXml(&copy);
        EXPECT_EQ(copy.has("reportJobOption"), c.reportOptionsKept) << c.opType;
        EXPECT_TRUE(copy.has("backupOpts")) << c.opType;
        EXPECT_TRUE(copy.has("commonOption")) << c.opType;
    }
    // Another message, or none, is left alone.
    CNMessageBase other(12, 111);
    other.setInt64("backupLevel", 1);
    EXPECT_FALSE(JobOptionsFilterer(1, 4, 33).filterXml(&other));
    EXPECT_TRUE(other.has("backupLevel"));
    EXPECT_FALSE(JobOptionsFilterer(1, 4, 33).filterXml(nullptr));
}
