/*
 * Sends report mails to a loopback SMTP sink and checks what arrives: envelope, headers, MIME
 * parts and content hashes, together with the log lines and journal events that sending leaves
 * behind. Tests prepare files and settings in a temporary installation, send through mailRpt or
 * straight through CNsmtp, wait for the sink's message count and only then parse a message by its
 * index. The sink keeps counting over a whole test, so a later message has a higher index, and a
 * total that did not grow shows that nothing was delivered. mailRpt takes either a template road,
 * chosen by passing options, or a plain road, and several tests run the same report down both. The
 * journal is reached through static calls and outlives a single test, so it is cleared before its
 * entries are counted.
 */
#include <gtest/gtest.h>

#include "DeliveryTestSupport.h"

#include "report/delivery/RptTemplateMailOptions.h"
#include "report/delivery/mailRpt.h"

#include "C7zip.h"
#include "CNsmtp.h"
#include "EvEvent.h"
#include "YVPassword.h"

#include <sys/stat.h>

#include <algorithm>

using namespace deliverytest;
using loopback::ParsedMail;
using loopback::SmtpSink;

namespace {

// GoogleTest builds a new fixture object for each test, so settings, files and received messages
// do not carry over from one test to the next.
class MailTest : public ::testing::Test {
protected:
    // The sink is started before the installation is pointed at it. If the start fails, the ASSERT
    // ends SetUp and GoogleTest skips the test body, so no test runs against a dead port.
    void SetUp() override {
        ASSERT_TRUE(sink.start()) << sink.lastError();
        pointMailAt(inst, sink);
        // The journal does not belong to the fixture. Without this call, events of an earlier test
        // in the same process would show up in the exact comparisons below.
        EvEventJournal::clear();
    }
    // Returns the full path, which is what send() and the attachment lists are given. The calls
    // inst.writeFile and inst.readFile take names relative to the installation instead.
    std::string file(const std::string& name, const std::string& bytes) {
        inst.writeFile("work/" + name, bytes);
        return inst.path("work/" + name);
    }
    // Declared before the sink, so it is built first and destroyed last: the sink is gone before
    // the installation it was set up in.
    TempInstallation inst{"rpt-mail"};
    SmtpSink sink;
};

// Numbering starts at 0: a list of 150 runs from user0 to user149, and its first hundred end with
// user99.
std::vector<std::string> addresses(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back("user" + std::to_string(i) + "@example.test");
    return v;
}

}  // namespace

// Goes straight through CNsmtp, so names, bodies and parts are exactly those set here, without
// anything mailRpt would add. The attachment sizes differ modulo 3 (70000 leaves 1, 513 leaves 0),
// so a base64 transfer needs padding for one and none for the other.
TEST_F(MailTest, TwoAttachmentsAndAnInlineImageArriveIntact) {
    std::string a1 = binaryBytes(70000, 1), a2 = binaryBytes(513, 2), png = tinyPng();
    CNsmtpMail mail;
    // The literal is split because a hex escape swallows all hex digits that follow it: joined up,
    // the b and e of the next word would be read as part of the escape. The second attachment name
    // is split for the same reason.
    mail.subject =
        "Weekly report \xC3\xBC"
        "ber alles";  // non-ASCII: encoded
    mail.body = "<html><body><p>See <img src=\"cid:chart.png\"></p></body></html>";
    // Each entry pairs the path on disk with the name shown in the mail. The names differ from the
    // files on disk, so finding a part by its mail name shows that the given name was used.
    mail.attachments = {{file("one.bin", a1), "first report.bin"},
                        {file("two.csv", a2),
                         "Zweiter \xC3\x9C"
                         "berblick.csv"}};
    // The name given here also becomes the Content-ID, and it must equal the part after cid: in
    // the body's image tag, or the reader's mail program finds no picture for it.
    mail.inlineAttachments = {{file("chart.png", png), "chart.png"}};
    mail.recipients = {"a@example.test", "b@example.test"};
    CNsmtp smtp;
    std::string error;
    ASSERT_EQ(smtp.SendSMTPMail(mail, error), 0) << error;
    ASSERT_TRUE(sink.waitForMessages(1));
    ParsedMail m = sink.parse(0);
    ASSERT_TRUE(m.parsed);

    EXPECT_EQ(m.subject, mail.subject);
    // The parsed subject is already decoded, so the comparison above would not tell whether the
    // header was encoded. The raw header must show a UTF-8 base64 encoded-word.
    EXPECT_NE(m.rawSubject.find("=?UTF-8?B?"), std::string::npos);
    // The envelope recipients and the To header are separate data in SMTP and can differ, so both
    // are checked.
    EXPECT_EQ(m.envelopeTo, mail.recipients);
    EXPECT_EQ(m.to, "a@example.test, b@example.test");
    EXPECT_EQ(m.contentType, "multipart/mixed");

    const loopback::MailPart* p1 = m.find("first report.bin");
    const loopback::MailPart* p2 = m.find(
        "Zweiter \xC3\x9C"
        "berblick.csv");
    const loopback::MailPart* img = m.find("chart.png");
    // The pointers are dereferenced below, so a part that was not found has to end the test here.
    ASSERT_TRUE(p1 && p2 && img);
    EXPECT_EQ(p1->sha256, loopback::sha256Hex(a1));
    EXPECT_EQ(p1->disposition, "attachment");
    EXPECT_EQ(p2->sha256, loopback::sha256Hex(a2));
    EXPECT_EQ(img->sha256, loopback::sha256Hex(png));
    EXPECT_EQ(img->disposition, "inline");
    EXPECT_EQ(img->contentId, "chart.png");
    EXPECT_EQ(img->contentType, "image/png");
    // The body comes first, ahead of the attachments and inline images; other tests rely on
    // parts[0] being the text as well.
    ASSERT_FALSE(m.parts.empty());
    EXPECT_EQ(m.parts[0].contentType, "text/html");
    EXPECT_EQ(m.parts[0].text, mail.body);
}

// A line break inside a header value would begin a new header line. Addresses and subject are
// treated differently: an address with a line break or angle brackets is dropped as a whole, while
// the subject is kept with its line break turned into a space.
TEST_F(MailTest, HeaderInjectionThroughSubjectOrAddressIsImpossible) {
    mailRpt mail("Report\r\nBcc: intruder@evil.test");
    mail.setUsers(std::vector<std::string>{"ok@example.test", "x@example.test\r\nBcc: intruder@evil.test",
                                           "<intruder@evil.test>"});
    std::vector<std::string> held;
    // Of the three users given, one has a line break and one has angle brackets, so a single
    // address is held.
    EXPECT_EQ(mail.getAllEmails(held), 1);
    std::string report = file("r.txt", "report body");
    // The arguments of send as these tests use them: report path, attachment name, HTML flag,
    // files to pack into an archive; then in sixth place the PDF flag, in seventh a body file, in
    // ninth an HTML file that is placed before that body, and last the template options.
    ASSERT_TRUE(mail.send(report.c_str(), nullptr, false, {}, 0, false, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(sink.waitForMessages(1));
    ParsedMail m = sink.parse(0);
    EXPECT_EQ(m.envelopeTo, std::vector<std::string>{"ok@example.test"});
    // The search starts with the line feed because the text Bcc: is still in the mail, inside the
    // subject. Only at the start of a line would it be a header of its own.
    EXPECT_EQ(m.raw.find("\nBcc:"), std::string::npos);
    // The carriage return and line feed together become one space, not two.
    EXPECT_EQ(m.subject, "Report Bcc: intruder@evil.test");
}

// The accepted form has one at sign with text on both sides and no blanks, control characters,
// angle brackets or commas; a comma would read as two addresses in the To header, which joins
// recipients with commas. The last case has none of these faults and is refused for length: 60
// characters, the at sign, 200 more and the five of .test make 266.
TEST(MailAddress, CheckRefusesWhatCouldBreakTheEnvelope) {
    struct Case {
        std::string address;
        bool valid;
    } cases[] = {
        {"user@example.test", true},
        {"first.last+tag@sub.example.test", true},
        {"", false},
        {"no-at-sign.example.test", false},
        {"two@@example.test", false},
        {"a@b@example.test", false},
        {"@example.test", false},
        {"user@", false},
        {"user@example.test\r\n", false},
        {"user\n@example.test", false},
        {"<user@example.test>", false},
        {"user@example.test>", false},
        {"us er@example.test", false},
        {"user@exa\x01mple.test", false},
        {"a,b@example.test", false},
        {std::string(60, 'a') + "@" + std::string(200, 'b') + ".test", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CNsmtp::IsValidAddress(c.address), c.valid) << c.address;
}

// The cut keeps the given order: of user0 to user149 the first 100 stay and the other 50 are only
// counted. Log, envelope and journal must all agree on these numbers.
TEST_F(MailTest, HundredFiftyAddressesAreCutToHundred) {
    LogCapture log;
    mailRpt mail("Cut");
    mail.setUsers(addresses(150));
    std::vector<std::string> held;
    EXPECT_EQ(mail.getAllEmails(held), 100);
    EXPECT_EQ(held.front(), "user0@example.test");
    EXPECT_EQ(held.back(), "user99@example.test");
    // Checked before send, because this line is already written while the addresses are collected.
    // The line that names both numbers is checked after the mail has gone.
    EXPECT_EQ(log.count("Max recipient number was reached, send out the report right away."), 1u);
    EXPECT_EQ(mail.droppedRecipientCount(), 50u);

    std::string report = file("r.txt", "body");
    ASSERT_TRUE(mail.send(report.c_str(), nullptr, false, {}, 0, false, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(sink.waitForMessages(1));
    ParsedMail m = sink.parse(0);
    EXPECT_EQ(m.envelopeTo.size(), 100u);
    EXPECT_EQ(m.envelopeTo.back(), "user99@example.test");
    EXPECT_EQ(log.count("The mail goes to the first 100 recipients; 50 more were left out."), 1u);
    // The job says it too.
    std::vector<std::string> said;
    // Filtering by the event id keeps other events of the send out of the comparison, and
    // comparing with a one-element list checks the text and that it was raised once.
    for (const auto& e : EvEventJournal::entries())
        if (e.eventId == 0x23000BCE) said.push_back(e.text);
    EXPECT_EQ(said, std::vector<std::string>{
                        "The report mail goes to its first 100 recipients only; 50 more are left out."});
}

// Recipients left out are named in one event of at most 2,000 characters
// of names: whole names only, and how many more there are.
TEST(MailRecipients, ALongListOfLeftOutRecipientsNamesTheFirstAndCountsTheRest) {
    TempInstallation inst("rpt-mail-leftout");
    const std::string tail = ": no such recipient exists, or it is disabled.";
    // Three names of 12 characters with two separators make 40 characters and fit. Of 5000 names
    // at most 139 fit into 2,000: the 90 with two-digit ids take 1258, then 49 with three-digit
    // ids take 15 each with the separator, 1993 in all. At least 4861 must therefore be given as a
    // number.
    const struct {
        size_t count;
        bool counted;
    } cases[] = {{3, false}, {5000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EvEventJournal::clear();
        std::vector<std::string> names;
        for (size_t i = 0; i < c.count; ++i) names.push_back("user id [" + std::to_string(10 + i) + "]");
        mailRpt::recordRecipientsLeftOut(names);
        std::vector<std::string> said;
        for (const auto& e : EvEventJournal::entries())
            if (e.eventId == 0x23000BCF) said.push_back(e.text);
        ASSERT_EQ(said.size(), 1u);
        const std::string& text = said[0];
        const std::string head = "The report mail does not go to ";
        ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
        // Guards the arithmetic below: the sizes are unsigned, so a text shorter than its head and
        // tail would wrap around to a huge position or length.
        ASSERT_GT(text.size(), head.size() + tail.size());
        ASSERT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0) << text;
        std::string list = text.substr(head.size(), text.size() - head.size() - tail.size());
        size_t more = 0;
        // The search runs from the back, as the count stands at the end of the list once the tail
        // is cut off. With 139 names shown the list would end in "user id [148] and 4861 more";
        // both " and " and " more" are five characters long, hence the two fives below.
        const size_t and_ = list.rfind(" and ");
        if (c.counted) {
            ASSERT_NE(and_, std::string::npos) << list.substr(list.size() - 100);
            const std::string count = list.substr(and_ + 5);
            ASSERT_EQ(count.substr(count.size() - 5), " more") << count;
            more = std::stoul(count.substr(0, count.size() - 5));
            list.resize(and_);
        }
        EXPECT_LE(list.size(), 2000u);
        // The names shown are the first ones, each whole.
        std::string expected;
        // Builds the expected list again from whole names in their order until it is at least as
        // long as the one received. A name cut in the middle would make the rebuilt list longer,
        // and the comparison after the loop would fail.
        size_t shown = 0;
        while (expected.size() < list.size() && shown < names.size()) {
            if (shown > 0) expected += ", ";
            expected += names[shown];
            ++shown;
        }
        EXPECT_EQ(list, expected);
        // Names shown and names counted must add up to all that were passed in, so nobody is lost
        // between the two.
        EXPECT_EQ(shown + more, c.count);
        if (!c.counted) {
            EXPECT_EQ(list, "user id [10], user id [11], user id [12]");
        }
    }
}

// A report attached without a body of its own (a PDF mailed as e-mail type
// 1) comes with a line that says so, never in a mail of an empty text.
TEST_F(MailTest, AnAttachedReportWithoutABodyIsSaidInTheText) {
    std::string report = file("Growth.pdf", "%PDF-1.4 report");
    mailRpt mail("Growth Report");
    mail.setUsers(std::vector<std::string>{"a@example.test"});
    ASSERT_TRUE(mail.send(report.c_str(), "Growth_2026.pdf", false, {}, 0, true, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(sink.waitForMessages(1));
    ParsedMail m = sink.parse(0);
    // One part for the line of text and one for the PDF: the attachment name is given but neither
    // a body file nor an embedded file is.
    ASSERT_EQ(m.parts.size(), 2u) << m.raw.substr(0, 2000);
    // The name in brackets is the title given to the mailRpt constructor, not the name of the file
    // on disk or of the attachment.
    EXPECT_EQ(m.parts[0].text, "The report [Growth Report] is attached.\n");
    ASSERT_NE(m.find("Growth_2026.pdf"), nullptr);
}

// The non-empty file list asks for packing. Two names result: the attachment takes the given name
// with its last extension replaced, so Summary.2026.html becomes Summary.2026.7z, while the
// archive on disk is called Summary.7z after the report file.
TEST_F(MailTest, PlainRoadPacksTheReportIntoA7zAttachment) {
    std::string html = "<html><body>report</body></html>", css = binaryBytes(3000, 7);
    std::string report = file("Summary.html", html);
    std::string extra = file("Summary_part2.css", css);
    std::string header = file("Summary_header.html", "<html><body>Header text</body></html>");
    mailRpt mail("Packed");
    mail.setUsers(std::vector<std::string>{"a@example.test"});
    ASSERT_TRUE(mail.send(report.c_str(), "Summary.2026.html", true, {report, extra}, 0, false, header.c_str(), nullptr,
                          nullptr, nullptr));
    ASSERT_TRUE(sink.waitForMessages(1));
    ParsedMail m = sink.parse(0);
    const loopback::MailPart* att = m.find("Summary.2026.7z");  // only the part after the last dot changes
    ASSERT_NE(att, nullptr) << m.raw.substr(0, 2000);
    // The contents of the file passed in seventh place become the text of the mail.
    EXPECT_EQ(m.parts[0].text, "<html><body>Header text</body></html>");

    // The archive made for the mail lies in the report folder and holds both files.
    std::string archive = inst.path("Reports/Summary.7z");
    // The hash ties the attachment to the archive on disk, so unpacking the disk copy below also
    // checks what the recipient received.
    EXPECT_EQ(att->sha256, loopback::sha256Hex(loopback::readFileBytes(archive)));
    std::string out = inst.path("unpacked");
    ::mkdir(out.c_str(), 0755);
    C7zip zip(inst.home(), C7zip::FORMAT_7Z);
    // The archiver is initialized before it extracts; a failure here ends the test, so a broken
    // setup is not mistaken for a bad archive.
    ASSERT_FALSE(zip.Initialize().IsError());
    ASSERT_FALSE(zip.ExtractArchive(archive, out).IsError());
    EXPECT_EQ(inst.readFile("unpacked/Summary.html"), html);
    EXPECT_EQ(inst.readFile("unpacked/Summary_part2.css"), css);
}

// Without attachment name and body the mail carries the report itself,
// never its path: an HTML report is the HTML body, with the images it names
// beside it inline (a name that leaves the folder, a link or a missing file
// stays as it is); a PDF or text report is attached under its file name.  A
// report that is not there fails the mail.
TEST_F(MailTest, WithoutAttachmentOrBodyTheReportItselfIsMailed) {
    const std::string png = tinyPng();
    file("chart.png", png);
    // One byte longer than the chart, so its hash would differ if it were mailed in the chart's
    // place.
    file("secret.png", png + "s");
    ASSERT_EQ(::symlink(inst.path("work/secret.png").c_str(), inst.path("work/linked.png").c_str()), 0);
    // One image tag for each form: upper-case names with double quotes, single quotes, a path that
    // climbs out of the folder, a symbolic link, a name with no file behind it, and an unquoted
    // remote address. Only the first two are to be rewritten.
    const std::string page =
        "<html><body><IMG alt=\"a\" SRC=\"chart.png\"><img src='chart.png'><img src=\"../work/secret.png\">"
        "<img src=\"linked.png\"><img src=\"none.png\"><img src=http://example.test/x.png></body></html>";
    const std::string html = file("Growth_1.html", page);
    const std::string pdf = file("Growth_1.pdf", "%PDF-1.4\n" + binaryBytes(3000, 4));
    // The byte order mark sits in a literal of its own because the C of Client is a hex digit and
    // would be taken into the last escape.
    const std::string text = file("Growth_1.csv", "\xEF\xBB\xBF" "Client,Size\r\nfs01,\"1,024\"\r\n");
    // Takes the message count before sending, so index n is the mail this call produces. It uses
    // EXPECT rather than ASSERT because a fatal assertion returns without a value, which a lambda
    // returning a mail cannot do. Its flag named html hides the path of the same name outside.
    auto mailOf = [&](const std::string& report, bool html, bool pdf) {
        const size_t n = sink.messageCount();
        mailRpt mail("Report");
        mail.setUsers(std::vector<std::string>{"a@example.test"});
        EXPECT_TRUE(mail.send(report.c_str(), nullptr, html, {}, 0, pdf, nullptr, nullptr, nullptr, nullptr));
        EXPECT_TRUE(sink.waitForMessages(n + 1));
        return sink.parse(n);
    };

    ParsedMail m = mailOf(html, true, false);
    // The page names the chart twice, yet there are two parts in all: the HTML body and a single
    // inline image that both references share.
    ASSERT_EQ(m.parts.size(), 2u) << m.raw.substr(0, 2000);
    EXPECT_EQ(m.parts[0].contentType, "text/html");
    EXPECT_EQ(m.parts[0].text,
              "<html><body><IMG alt=\"a\" SRC=\"cid:chart.png\"><img src='cid:chart.png'>"
              "<img src=\"../work/secret.png\"><img src=\"linked.png\"><img src=\"none.png\">"
              "<img src=http://example.test/x.png></body></html>");
    EXPECT_EQ(m.parts[1].contentId, "chart.png");
    EXPECT_EQ(m.parts[1].sha256, loopback::sha256Hex(png));
    // Here html is the path of the report file, not its contents: the path must appear nowhere in
    // the mail.
    EXPECT_EQ(m.raw.find(html), std::string::npos);

    struct Attached {
        std::string report;
        bool html, pdf;
        const char* type;
    } attached[] = {{pdf, false, true, "application/pdf"}, {text, false, false, "text/csv"}};
    for (const auto& a : attached) {
        SCOPED_TRACE(a.report);
        m = mailOf(a.report, a.html, a.pdf);
        // Takes what follows the last slash. Without a slash rfind gives npos, and adding 1 wraps
        // to 0, which leaves the whole name.
        const loopback::MailPart* part = m.find(a.report.substr(a.report.rfind('/') + 1));
        ASSERT_NE(part, nullptr) << m.raw.substr(0, 2000);
        EXPECT_EQ(part->disposition, "attachment");
        EXPECT_EQ(part->contentType, a.type);
        // Compared with the bytes on disk, so the byte order mark and the line ends of the CSV
        // must arrive unchanged.
        EXPECT_EQ(part->sha256, loopback::sha256Hex(loopback::readFileBytes(a.report)));
        EXPECT_EQ(m.raw.find(a.report), std::string::npos);
    }

    // No report file: no mail, and no path in one.
    mailRpt gone("Gone");
    gone.setUsers(std::vector<std::string>{"a@example.test"});
    const size_t before = sink.messageCount();
    // send reports failure and still one message arrives: the notice to the recipients, which is
    // why the count is expected to rise by one.
    EXPECT_FALSE(gone.send(inst.path("work/none.html").c_str(), nullptr, true, {}, 0, false, nullptr, nullptr, nullptr,
                           nullptr));
    ASSERT_TRUE(sink.waitForMessages(before + 1));  // the short failure mail
    m = sink.parse(before);
    EXPECT_EQ(m.subject, "Failed to send the report mail: Gone");
    EXPECT_EQ(m.raw.find(inst.path("work")), std::string::npos) << m.raw;
}

// The body is joined from two halves: the embedded file opens the page and the body file closes
// it. The expected order of parts is the joined HTML, the images listed in m_embedImageFiles, the
// logo taken from the installation folder and last the report as an attachment.
TEST_F(MailTest, EmbeddedReportCarriesItsImagesAndTheLogoInline) {
    inst.writeFile("yv_report_notification.png", tinyPng());
    std::string embedded = file("embedded.html", "<html><body><img src=\"cid:graph1.png\">");
    std::string body = file("body.html", "<p>after</p></body></html>");
    std::string graph = file("graph1.png", tinyPng() + "1");
    std::string report = file("r.html", "<html></html>");
    mailRpt mail("Embedded");
    // The image list is filled before send. The full path is given here, but the Content-ID is the
    // bare file name, which is what the embedded page refers to.
    mail.m_embedImageFiles.push_back(graph);
    mail.setUsers(std::vector<std::string>{"a@example.test"});
    ASSERT_TRUE(
        mail.send(report.c_str(), "r.html", true, {}, 0, false, body.c_str(), nullptr, embedded.c_str(), nullptr));
    ASSERT_TRUE(sink.waitForMessages(1));
    ParsedMail m = sink.parse(0);
    // Ends the test if there are fewer parts, since the checks below index up to parts[3].
    ASSERT_GE(m.parts.size(), 4u);
    EXPECT_EQ(m.parts[0].text, "<html><body><img src=\"cid:graph1.png\"><p>after</p></body></html>");
    EXPECT_EQ(m.parts[1].contentId, "graph1.png");
    EXPECT_EQ(m.parts[2].contentId, "yv_report_notification.png");
    EXPECT_EQ(m.parts[3].filename, "r.html");
    EXPECT_EQ(m.parts[3].disposition, "attachment");
}

// An embedded report whose HTML cannot be read is no mail on either road:
// the recipients would get the notice without the report.
TEST_F(MailTest, EmbeddedReportThatCannotBeReadSendsNoMail) {
    // With the template in place the first send really stays on the template road; otherwise it
    // would fall back to the plain one and both sends would test the same thing.
    inst.writeFile("templates/report_template.html", "<div>[WEB_REPORT_CONTENT]</div>");
    inst.setSetting("Mail", "dTemplateDir", inst.path("templates"));
    std::string notice = file("notice.html", "<html><body>Your report:");
    std::string report = file("web.zip", "PK");
    RptTemplateMailOptions options;
    // The folder work/gone is never created, so reading the embedded report fails on both roads.
    options.setEmbedFileName(inst.path("work/gone/report.html"));
    options.setEmailIds({"a@example.test"});
    mailRpt mail("Embedded");
    mail.setUsers(std::vector<std::string>{"a@example.test"});
    // The two sends differ only in the last argument: options select the template road, null the
    // plain one. Both must return false, and unlike a report file that is not there, not even a
    // failure notice may reach the sink.
    EXPECT_FALSE(mail.send(report.c_str(), nullptr, true, {}, 0, false, inst.path("work/gone/report.html").c_str(),
                           nullptr, notice.c_str(), &options));
    EXPECT_FALSE(mail.send(report.c_str(), nullptr, true, {}, 0, false, inst.path("work/gone/report.html").c_str(),
                           nullptr, notice.c_str(), nullptr));
    EXPECT_EQ(sink.messageCount(), 0u);
}

TEST_F(MailTest, TemplateMailFallsBackToThePlainRoadWhenNoTemplateIsFound) {
    LogCapture log;
    std::string report = file("web.html", "<html>report</html>");
    mailRpt mail("Web report - Nightly");
    // Both recipient lists are filled because each road has its own: the template road mails to
    // the ids in the options, as the next test shows by setting no users, and the plain road mails
    // to the users set here.
    mail.setUsers(std::vector<std::string>{"a@example.test"});
    RptTemplateMailOptions options;
    options.setReportTitle("Web report");
    options.setEmailIds({"a@example.test"});
    ASSERT_TRUE(mail.send(report.c_str(), "web.html", true, {}, 0, false, nullptr, nullptr, nullptr, &options));
    ASSERT_TRUE(sink.waitForMessages(1));
    EXPECT_EQ(log.count("Email template not found."), 1u);
    ParsedMail m = sink.parse(0);
    // The subject is the title given to mailRpt, which shows that the plain road was taken. The
    // single message at the end shows that the fallback replaces the template mail and does not
    // add a second one.
    EXPECT_EQ(m.subject, "Web report - Nightly");
    ASSERT_NE(m.find("web.html"), nullptr);
    EXPECT_EQ(sink.messageCount(), 1u);
}

// Values are treated by where they go. The title and the address are escaped for HTML in the body,
// the schedule line is inserted as the markup it already is, and the subject takes the title
// unescaped because a header is not HTML.
TEST_F(MailTest, TemplateMailRendersTheTokensWhenTheTemplateExists) {
    LogCapture log;
    inst.writeFile("templates/report_template.html",
                   "<h1>[WEB_REPORT_TITLE]</h1><a href=\"[WEB_REPORT_URL]\">open</a>[WEB_REPORT_SCHEDULE_NAME]"
                   "[WEB_REPORT_UNSUBSCRIBE]");
    inst.setSetting("Mail", "dTemplateDir", inst.path("templates"));
    std::string report = file("web.html", "<html>report</html>");
    mailRpt mail("ignored on this road");
    RptTemplateMailOptions options;
    options.setReportTitle("Usage <daily>");
    options.setReportUrl("https://console.example.test/r?id=1&x=2");
    options.setScheduleName("Nightly");
    options.setScheduleString("<p>Schedule: Nightly</p>");
    // With mail type 1 the schedule appears twice: its name after the title in the subject, its
    // text in the body. The failure notice of type 0 further down shows neither.
    options.setMailType(1);
    options.setUnsubscribeUrl("<a href=\"u?m=EMAIL_ADDRESS\">stop</a>");
    options.setEmailIds({"t@example.test"});
    ASSERT_TRUE(mail.send(report.c_str(), "web.html", true, {}, 0, false, nullptr, nullptr, nullptr, &options));
    ASSERT_TRUE(sink.waitForMessages(1));
    ParsedMail m = sink.parse(0);
    EXPECT_EQ(m.subject, "Usage <daily> - Nightly");
    EXPECT_EQ(m.envelopeTo, std::vector<std::string>{"t@example.test"});
    ASSERT_FALSE(m.parts.empty());
    const std::string& html = m.parts[0].text;
    // The template file has no doctype, so the line at the very start of the body was put there
    // while the mail was made.
    EXPECT_EQ(html.find("<!doctype html>"), 0u);
    EXPECT_NE(html.find("<h1>Usage &lt;daily&gt;</h1>"), std::string::npos);
    EXPECT_NE(html.find("https://console.example.test/r?id=1&amp;x=2"), std::string::npos);
    EXPECT_NE(html.find("<p>Schedule: Nightly</p>"), std::string::npos);
    EXPECT_NE(html.find("u?m=t%40example.test"), std::string::npos);  // the address percent-encoded in the link
    ASSERT_NE(m.find("web.html"), nullptr);
    // The request is logged by ids and counts only.
    EXPECT_EQ(log.all().find("console.example.test"), std::string::npos);
    EXPECT_EQ(log.all().find("Schedule: Nightly"), std::string::npos);
    // The token count is not the number of placeholders in the template, which has four.
    EXPECT_NE(log.all().find("Tokens [5] Recipients [1]"), std::string::npos) << log.all();
}

// The tokens go into the template in one pass: a title or schedule line that
// holds another token's placeholder keeps it as text.
TEST_F(MailTest, TemplateValuesAreNeverReadForPlaceholders) {
    // The bars separate the values, so one search for the whole run checks each value and its
    // position together.
    inst.writeFile("templates/report_template.html",
                   "<h1>[WEB_REPORT_TITLE]</h1>[WEB_REPORT_SCHEDULE_NAME]|[WEB_REPORT_UNSUBSCRIBE]|[WEB_REPORT_URL]");
    inst.setSetting("Mail", "dTemplateDir", inst.path("templates"));
    std::string report = file("web.html", "<html>report</html>");
    mailRpt mail("ignored on this road");
    RptTemplateMailOptions options;
    // Replacing one token after the other would turn the placeholder inside this title into the
    // unsubscribe link as soon as that token's turn came. The text must come through as written.
    options.setReportTitle("Usage [WEB_REPORT_UNSUBSCRIBE][WEB_REPORT_SCHEDULE_NAME]");
    options.setReportUrl("https://console.example.test/r");
    options.setScheduleName("Nightly");
    options.setScheduleString("<p>Nightly [WEB_REPORT_URL]</p>");
    options.setMailType(1);
    options.setUnsubscribeUrl("<a href=\"u\">stop</a>");
    options.setEmailIds({"t@example.test"});
    ASSERT_TRUE(mail.send(report.c_str(), "web.html", true, {}, 0, false, nullptr, nullptr, nullptr, &options));
    ASSERT_TRUE(sink.waitForMessages(1));
    ParsedMail m = sink.parse(0);
    ASSERT_FALSE(m.parts.empty());
    EXPECT_NE(m.parts[0].text.find("<h1>Usage [WEB_REPORT_UNSUBSCRIBE][WEB_REPORT_SCHEDULE_NAME]</h1>"
                                   "<p>Nightly [WEB_REPORT_URL]</p>|<a href=\"u\">stop</a>|"
                                   "https://console.example.test/r"),
              std::string::npos)
        << m.parts[0].text;
}

TEST_F(MailTest, RefusedPlainMailSendsTheFailureMailToTheSameRecipients) {
    SmtpSink small(6000);  // refuses the report mail, accepts the short failure mail
    ASSERT_TRUE(small.start()) << small.lastError();
    // Overrides the port the fixture has set, which is possible only after the second sink has
    // started. The fixture's own sink keeps running but gets no mail in this test.
    inst.setSetting("Mail", "nSMTPPort", std::to_string(small.port()));
    // The catalogue text places %2 before %1 on purpose of neither order being fixed; %2 is filled
    // with the full report path, which the log check at the end relies on.
    inst.addCatalogueText(0x23000BC9, "Mail of report [%2] failed: %1 (job %3)");
    LogCapture log;
    // 20000 bytes exceed the sink's limit of 6000 before any transfer encoding is added, while the
    // failure notice is short enough to pass.
    std::string report = file("big.csv", binaryBytes(20000, 3));
    mailRpt mail("Big report");
    mail.setUsers(std::vector<std::string>{"a@example.test", "b@example.test", "c@example.test"});
    EXPECT_FALSE(mail.send(report.c_str(), "big.csv", false, {}, 0, false, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(small.waitForMessages(1));
    // The one message held is the failure notice; the report mail itself was refused and leaves
    // nothing behind.
    ASSERT_EQ(small.messageCount(), 1u);
    ParsedMail m = small.parse(0);
    // Not the report's own subject: the mail says that the report mail
    // failed, why, and what the reader can do, in the reader's words.
    EXPECT_EQ(m.subject, "Failed to send the report mail: Big report");
    EXPECT_EQ(m.envelopeTo, (std::vector<std::string>{"a@example.test", "b@example.test", "c@example.test"}));
    ASSERT_EQ(m.parts.size(), 1u);
    EXPECT_EQ(m.parts[0].text,
              "The report mail [Big report] could not be sent to you: the mail is larger than the mail server "
              "accepts (server reply 552).\n\nAsk for the report in a smaller form (a shorter time range, or packed "
              "into an archive), or ask your mail administrator to accept larger mails.\n");

    auto events = EvEventJournal::entries();
    size_t raised = 0;
    for (const auto& e : events) raised += e.eventId == 0x23000BC9 ? 1 : 0;
    // The event is raised once, although its text is found twice in the log.
    EXPECT_EQ(raised, 1u);
    EXPECT_EQ(log.count("Mail of report [" + report + "] failed: "), 2u);  // the raised event's line and the error line
}

// The failure mail that reaches the recipients names the report by its
// file name, never by the server's folder, whether the server refused the
// report mail or a file of it could not be read (a link at its name).
TEST_F(MailTest, TheFailureMailNamesTheReportFileWithoutItsFolder) {
    SmtpSink small(6000);  // refuses the report mail, accepts the short failure mail
    ASSERT_TRUE(small.start()) << small.lastError();
    inst.setSetting("Mail", "nSMTPPort", std::to_string(small.port()));
    const std::string big = file("Growth_7.csv", binaryBytes(20000, 3));
    file("other.csv", "x");
    // The link points to a file that exists and can be read, so the failure comes from the name
    // being a link and not from absent data.
    ASSERT_EQ(::symlink(inst.path("work/other.csv").c_str(), inst.path("work/Growth_8.csv").c_str()), 0);
    // The expected text is pinned at its beginning and end only, so advice in between may be
    // reworded without touching this test.
    const struct {
        std::string report, name, begins, ends;
    } cases[] = {
        {big, "Growth_7.csv",
         "The report mail [Growth] could not be sent to you: the mail is larger than the mail server accepts "
         "(server reply 552).",
         "to accept larger mails.\n"},
        {inst.path("work/Growth_8.csv"), "Growth_8.csv",
         "The report mail [Growth] could not be sent to you: the file [Growth_8.csv] of the mail could not be read.",
         "Please tell the administrator of the report server: the events of job 0 say what went wrong.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one sink, so the index of the failure notice depends on what has
        // arrived before.
        const size_t before = small.messageCount();
        mailRpt mail("Growth");
        mail.setUsers(std::vector<std::string>{"a@example.test"});
        EXPECT_FALSE(mail.send(c.report.c_str(), c.name.c_str(), false, {}, 0, false, nullptr, nullptr, nullptr,
                               nullptr));
        ASSERT_TRUE(small.waitForMessages(before + 1));
        ParsedMail m = small.parse(before);
        ASSERT_EQ(m.parts.size(), 1u);
        const std::string& text = m.parts[0].text;
        EXPECT_EQ(text.find(c.begins), 0u) << text;
        EXPECT_GE(text.size(), c.ends.size());
        // The check above does not stop the test, so the position is limited with min: a text
        // shorter than the ending is compared from 0 and fails as a mismatch, where a plain
        // subtraction would wrap around and make compare throw.
        EXPECT_EQ(text.compare(text.size() - std::min(text.size(), c.ends.size()), c.ends.size(), c.ends), 0) << text;
        EXPECT_EQ(text.find(inst.path("work")), std::string::npos) << text;
    }
}

// Without a mail server the mail was not sent: no server refused it.
TEST_F(MailTest, NoServerConfiguredIsAFailureNotACrash) {
    // Removes the server name from the settings while the sink keeps running, so the zero count
    // below shows that no connection was tried with some leftover address.
    inst.removeSetting("Mail", "sSMTPServer");
    EvEventJournal::clear();
    std::string report = file("r.txt", "x");
    mailRpt mail("Nowhere");
    mail.setUsers(std::vector<std::string>{"a@example.test"});
    EXPECT_FALSE(mail.send(report.c_str(), nullptr, false, {}, 0, false, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(sink.messageCount(), 0u);
    std::vector<std::string> said;
    for (const auto& e : EvEventJournal::entries())
        if (e.eventId == 0x23000BD0u || e.eventId == 0x23000BC9u) said.push_back(e.text);
    // Two event ids are collected: the one for a mail that was not sent and the one raised when a
    // server refuses a mail. The exact comparison shows that the first is raised once and the
    // second not at all.
    EXPECT_EQ(said, std::vector<std::string>{"The report mail of job 0 was not sent: no mail server is set ([Mail] "
                                             "sSMTPServer). Report file [" + report + "]."});
}

TEST(TemplateMailOptions, DefaultsPlaceholderAndInlineImages) {
    RptTemplateMailOptions o;
    EXPECT_EQ(o.getUserId(), 1);
    EXPECT_EQ(o.getLocaleId(), 0u);
    EXPECT_EQ(o.getMailType(), 0);
    EXPECT_TRUE(o.getReportGenSuccess());
    EXPECT_TRUE(o.getEmailIds().empty());
    EXPECT_TRUE(o.getReportTitle().empty());

    // The ids are set after the text, so the placeholder cannot be filled in while the text is
    // being set. All occurrences take the first address, even when several are set.
    o.setUnsubscribeUrl("a EMAIL_ADDRESS b EMAIL_ADDRESS");
    o.setEmailIds({"x@example.test", "y@example.test"});
    EXPECT_EQ(o.getUnsubscribeUrl(), "a x%40example.test b x%40example.test");
    // The address goes into a link percent-encoded, as the body's link has it.
    o.setUnsubscribeUrl("<a href=\"https://console.example.test/unsubscribe?emailId=EMAIL_ADDRESS\">stop</a>");
    // Characters with a meaning in a query string must be encoded: a bare ampersand would start
    // another parameter, and a plus is commonly read as a blank.
    o.setEmailIds({"ann+reports&x=1@example.test"});
    EXPECT_EQ(o.getUnsubscribeUrl(),
              "<a href=\"https://console.example.test/unsubscribe?emailId=ann%2Breports%26x%3D1%40example.test\">stop</a>");
    o.setUnsubscribeUrl("no placeholder");
    EXPECT_EQ(o.getUnsubscribeUrl(), "no placeholder");

    TempInstallation inst("rpt-tmo");
    inst.writeFile("e.html",
                   "<img src=\"cid:a.png\"><img src=\"cid:b.png\"><img src=\"cid:a.png\"><img "
                   "src=\"cid:c.png\">");
    // The two lists belong together by index: the data of a.png stands at 0, that of b.png at 1.
    // Paths are matched by file name, so the folder in the first entry does not matter, and the
    // data is already base64 and goes into the page as it is.
    o.m_embedImagePaths = {"/x/y/a.png", "b.png"};
    o.m_embedImageData = {"QUFB", "QkJC"};
    // Both uses of a.png are replaced, while c.png has no entry in the lists and keeps its cid
    // reference.
    EXPECT_EQ(o.getHeaderTextWithBase64EncodeImage(inst.path("e.html").c_str()),
              "<img src=\"data:image/png;base64,QUFB\"><img src=\"data:image/png;base64,QkJC\">"
              "<img src=\"data:image/png;base64,QUFB\"><img src=\"cid:c.png\">");
    EXPECT_EQ(o.getHeaderTextWithBase64EncodeImage(inst.path("missing.html").c_str()), "");
}

// Covers the ways the suffix is formed: a last extension is replaced, a name without a dot gets
// the suffix added, and earlier dots in the name stay.
TEST_F(MailTest, PackedAttachmentNamesEndIn7z) {
    std::string report = file("R.html", "<html>r</html>");
    struct Case {
        const char* given;
        const char* expected;
    } cases[] = {{"Report.html", "Report.7z"}, {"Report", "Report.7z"}, {"a.b.html", "a.b.7z"}};
    size_t n = 0;
    for (const auto& c : cases) {
        mailRpt mail("Packed names");
        mail.setUsers(std::vector<std::string>{"a@example.test"});
        ASSERT_TRUE(mail.send(report.c_str(), c.given, true, {report}, 0, false, nullptr, nullptr, nullptr, nullptr));
        // The counter goes up first, so message n has index n - 1 in the next check.
        ASSERT_TRUE(sink.waitForMessages(++n));
        EXPECT_NE(sink.parse(n - 1).find(c.expected), nullptr) << c.given;
    }
}

TEST_F(MailTest, TemplateMailCarriesEitherTheEmbeddedReportOrTheAttachment) {
    inst.writeFile("templates/report_template.html",
                   "<div>[WEB_REPORT_FAILURE_STRING]|[WEB_REPORT_SCHEDULE_NAME]|[WEB_REPORT_CONTENT]</div>");
    inst.setSetting("Mail", "dTemplateDir", inst.path("templates"));
    std::string report = file("web.html", "<html>report</html>");
    std::string embedded = file("embedded.html", "<p>inline <img src=\"cid:g.png\"></p>");

    // A failure notice of mail type 0: failure text, empty schedule, the title alone as subject.
    RptTemplateMailOptions failure;
    failure.setReportGenSuccess(false);
    failure.setReportTitle("Nightly usage");
    failure.setScheduleName("Nightly");
    failure.setScheduleString("<p>sched</p>");
    failure.setReportFailureEmailString("<b>The report failed.</b>");
    failure.setEmailIds({"a@example.test"});
    mailRpt m1("x");
    ASSERT_TRUE(m1.send(report.c_str(), "web.html", true, {}, 0, false, nullptr, nullptr, nullptr, &failure));
    ASSERT_TRUE(sink.waitForMessages(1));
    ParsedMail f = sink.parse(0);
    EXPECT_EQ(f.subject, "Nightly usage");
    // The two bars side by side show the schedule as empty although a schedule text was set. The
    // content placeholder stays as text because these options name no embedded file.
    EXPECT_NE(f.parts[0].text.find("<div><b>The report failed.</b>||[WEB_REPORT_CONTENT]</div>"), std::string::npos)
        << f.parts[0].text;
    EXPECT_NE(f.find("web.html"), nullptr);

    // An embedded report: its HTML with inlined images, and no attachment.
    RptTemplateMailOptions embed;
    embed.setReportTitle("Usage");
    embed.setEmbedFileName(embedded);
    // Path and data are added as a pair, since the entries are matched by position.
    embed.m_embedImagePaths.push_back("/tmp/x/g.png");
    embed.m_embedImageData.push_back("R0lG");
    embed.setEmailIds({"a@example.test"});
    mailRpt m2("x");
    ASSERT_TRUE(m2.send(report.c_str(), "web.html", true, {}, 0, false, nullptr, nullptr, nullptr, &embed));
    ASSERT_TRUE(sink.waitForMessages(2));
    ParsedMail e = sink.parse(1);
    EXPECT_NE(e.parts[0].text.find("<p>inline <img src=\"data:image/png;base64,R0lG\"></p>"), std::string::npos);
    EXPECT_EQ(e.find("web.html"), nullptr);
    // The image travels inside the HTML as a data address and the given attachment name is not
    // used, so the body is the only part.
    EXPECT_EQ(e.parts.size(), 1u);
}

namespace {

// The installation logs in to the mail server as "mailer" with "mail-pw"
// (stored encrypted).
void useMailLogin(TempInstallation& inst) {
    // The fatal assertion below leaves only this helper, not the test that called it. Callers
    // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, so that they do not go on without a
    // login.
    std::string stored;
    ASSERT_TRUE(YVPassword::encrypt("mail-pw", stored));
    inst.setSetting("Mail", "sSMTPUser", "mailer");
    inst.setSetting("Mail", "sSMTPPassword", stored);
}

// A plain text mail to the recipients.
CNsmtpMail textMail(const std::string& subject, std::vector<std::string> recipients = {"a@example.test"}) {
    CNsmtpMail mail;
    mail.subject = subject;
    mail.body = "hello";
    mail.recipients = std::move(recipients);
    return mail;
}

}  // namespace

// A mail counts as sent when at least one recipient was accepted. With three recipients and one
// refused, the call returns 0 and the log says 2 of 3; with both of two refused it fails and
// nothing is delivered.
TEST(MailRecipients, RefusedRecipientsAreLoggedAndOnlyNobodyAcceptingFailsTheMail) {
    TempInstallation inst("rpt-mailrcpt");
    SmtpSink sink;
    sink.refuseRecipient("gone@example.test");
    sink.refuseRecipient("left@example.test");
    ASSERT_TRUE(sink.start()) << sink.lastError();
    pointMailAt(inst, sink);
    struct Case {
        std::vector<std::string> to;
        bool sent;
        std::vector<std::string> delivered;
    } cases[] = {
        {{"a@example.test", "gone@example.test", "b@example.test"}, true, {"a@example.test", "b@example.test"}},
        {{"gone@example.test", "c@example.test"}, true, {"c@example.test"}},
        {{"gone@example.test", "left@example.test"}, false, {}},
    };
    // Counts the successful sends so far: it gives the number to wait for, the index of the newest
    // mail and the total at the end.
    size_t messages = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.front() + " ... " + c.to.back());
        CNsmtpMail mail = textMail("refusals", c.to);
        // A log capture and a CNsmtp of its own for each case keep the counts and the refused list
        // from mixing with those of the case before.
        LogCapture log;
        CNsmtp smtp;
        std::string error;
        EXPECT_EQ(smtp.SendSMTPMail(mail, error) == 0, c.sent) << error;
        std::vector<std::string> refusedNames;
        for (const auto& r : c.to)
            if (r == "gone@example.test" || r == "left@example.test") {
                refusedNames.push_back(r);
                EXPECT_EQ(log.count("The mail server refused the recipient [" + r + "]"), 1u) << log.all();
            }
        const size_t refused = refusedNames.size();
        // The refused ones are named to the caller only when the mail went.
        EXPECT_EQ(smtp.refusedRecipients(), c.sent ? refusedNames : std::vector<std::string>{});
        if (c.sent) {
            ++messages;
            ASSERT_TRUE(sink.waitForMessages(messages));
            EXPECT_EQ(sink.parse(messages - 1).envelopeTo, c.delivered);
            EXPECT_EQ(log.count("The mail went to " + std::to_string(c.to.size() - refused) + " of " +
                                std::to_string(c.to.size()) + " recipients."),
                      1u);
        } else {
            EXPECT_NE(error.find("refused every recipient"), std::string::npos) << error;
        }
    }
    // The failed case must not have added a message.
    EXPECT_EQ(sink.messageCount(), messages);
}

// The sink is not told to offer TLS, so the session stays plain and the login is the only thing
// that makes TLS necessary.
TEST(MailTls, ALoginWithoutTlsIsRefusedUnlessASettingAllowsIt) {
    TempInstallation inst("rpt-mailplain");
    SmtpSink sink;
    ASSERT_TRUE(sink.start()) << sink.lastError();
    pointMailAt(inst, sink);
    inst.setSetting("Mail", "nUseTLS", "0");
    ASSERT_NO_FATAL_FAILURE(useMailLogin(inst));
    CNsmtpMail mail = textMail("plain");
    {
        LogCapture log;
        CNsmtp smtp;
        std::string error;
        EXPECT_NE(smtp.SendSMTPMail(mail, error), 0);
        EXPECT_NE(error.find("needs TLS"), std::string::npos) << error;
        EXPECT_EQ(sink.messageCount(), 0u);
        EXPECT_EQ(log.count("sent without encryption"), 0u);
    }
    {
        // The opt-out: the login goes, and the log says so.
        inst.setSetting("Mail", "bAllowPlainAuth", "1");
        LogCapture log;
        CNsmtp smtp;
        std::string error;
        // The return value is left unchecked: the point here is that the refusal for lack of TLS
        // is gone and that the log records the exception without the password.
        smtp.SendSMTPMail(mail, error);
        EXPECT_EQ(error.find("needs TLS"), std::string::npos) << error;
        EXPECT_EQ(log.count("sent without encryption: allowed by the setting [Mail] bAllowPlainAuth"), 1u);
        EXPECT_EQ(log.all().find("mail-pw"), std::string::npos);
    }
}

// The installation has no TLS setting at first, so an encrypted mail shows that the default takes
// up STARTTLS when the server offers it.
TEST(MailTls, ByDefaultTheMailGoesOverStartTlsWhenOfferedAndALoginOnlyThere) {
    TempInstallation inst("rpt-maildefault");
    SmtpSink sink;
    sink.offerStartTls();
    sink.requireLogin("mailer", "mail-pw");
    ASSERT_TRUE(sink.start()) << sink.lastError();
    pointMailAt(inst, sink);
    inst.setSetting("Mail", "sCAFile", sink.certFile());  // the test's trust anchor; no TLS setting
    ASSERT_NO_FATAL_FAILURE(useMailLogin(inst));
    CNsmtpMail mail = textMail("default");
    CNsmtp smtp;
    std::string error;
    ASSERT_EQ(smtp.SendSMTPMail(mail, error), 0) << error;
    ASSERT_TRUE(sink.waitForMessages(1));
    EXPECT_TRUE(sink.parse(0).encrypted);

    // Turned off (3): no TLS, so the login is refused before it is sent.
    inst.setSetting("Mail", "nUseTLS", "3");
    CNsmtp plain;
    EXPECT_NE(plain.SendSMTPMail(mail, error), 0);
    EXPECT_NE(error.find("needs TLS"), std::string::npos) << error;
    // Still the one message from the first send: the second was refused before it reached the
    // sink.
    EXPECT_EQ(sink.messageCount(), 1u);
}

// The cases run in a fixed order against one sink, so the expected message counts are running
// totals: 0 after the refused certificate, 1 after the trusted one, 2 after the send without
// verification. A new case has to continue that count.
TEST(MailTls, StartTlsVerifiesTheServerAndLogsAnOptOut) {
    TempInstallation inst("rpt-mailtls");
    SmtpSink sink;
    sink.useStartTls();
    sink.requireLogin("mailer", "mail-pw");
    ASSERT_TRUE(sink.start()) << sink.lastError();
    pointMailAt(inst, sink);
    inst.setSetting("Mail", "nUseTLS", "1");
    ASSERT_NO_FATAL_FAILURE(useMailLogin(inst));
    CNsmtpMail mail = textMail("tls");
    struct Case {
        const char* what;
        std::string caFile;
        const char* verify;
        bool accepted;
        int sent;  // messages held by the sink afterwards
        size_t optOutLines;
    } cases[] = {
        {"self-signed certificate not trusted", "", "1", false, 0, 0},
        {"trusted through the CA file", sink.certFile(), "1", true, 1, 0},
        {"verification turned off, and logged", "", "0", true, 2, 1},
    };
    for (const auto& c : cases) {
        // Both settings are written for each case, so none inherits the trust or the opt-out of
        // the one before.
        inst.setSetting("Mail", "sCAFile", c.caFile);
        inst.setSetting("Mail", "nVerifyPeer", c.verify);
        LogCapture log;
        CNsmtp smtp;
        std::string error;
        int rc = smtp.SendSMTPMail(mail, error);
        EXPECT_EQ(rc == 0, c.accepted) << c.what << ": " << error;
        EXPECT_TRUE(sink.waitForMessages(static_cast<size_t>(c.sent), 5)) << c.what;
        // The wait above is content with enough messages; this comparison also catches one too
        // many, above all in the case that expects none.
        EXPECT_EQ(sink.messageCount(), static_cast<size_t>(c.sent)) << c.what;
        EXPECT_EQ(log.count("Certificate verification of the SMTP server is turned off"), c.optOutLines) << c.what;
        EXPECT_EQ(log.all().find("mail-pw"), std::string::npos);
    }
    // A wrong password is refused by the server.
    std::string wrong;
    // The wrong password is properly encrypted, so it can be read back and the refusal comes from
    // the login itself.
    ASSERT_TRUE(YVPassword::encrypt("not-it", wrong));
    inst.setSetting("Mail", "sSMTPPassword", wrong);
    // The last case left the CA file empty and verification off. Both are set again so that the
    // certificate is accepted and the password is the one thing left to fail.
    inst.setSetting("Mail", "sCAFile", sink.certFile());
    inst.setSetting("Mail", "nVerifyPeer", "1");
    CNsmtp smtp;
    std::string error;
    EXPECT_NE(smtp.SendSMTPMail(mail, error), 0);
}
