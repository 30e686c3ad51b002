// What the recipient of a report mail receives.  The manager's mail step
// (EvReportMgr::disposeReport) runs on a finished report of each kind, with
// each e-mail type, through the mail channel and the mail library to a
// loopback SMTP server, and every received message is read back: the
// recipient gets the report itself (the HTML body, an attachment, or the
// 7-Zip archive of type 3), never the path where it lies on the server.
// Recipients the mail cannot take (an invalid address of the options or of
// a user, a client owner without an address) are named in an event of the
// job, as a recipient the server refused is; the mail goes to the others,
// and only a mail left with nobody fails.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "C7zip.h"
#include "CNMessageBase.h"
#include "DBtable.h"
#include "DemoInstallation.h"
#include "EvEvent.h"
#include "EvReportMgr.h"
#include "LoopbackServers.h"
#include "TempInstallation.h"
#include "genReportBase.h"
#include "SqliteExec.h"
#include "rptOptionFields.h"

namespace {

std::string lastComponent(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A report as the manager holds it after generation (and conversion).
void finishedReport(EvReportMgr& manager, const std::string& file, long format, bool pdf, const std::string& header) {
    genReportBase* report = new genReportBase(7713, manager.m_jobId);
    report->setFormat(format);
    if (pdf) report->setFormatToPDF();
    report->setReportFileName(file);
    report->setReportHeaderFile(header.c_str());
    manager.m_report = report;
    manager.m_convertToPdf = pdf;
    manager.m_status = GEN_REP_SUCCESS;
    for (char** buffer : {&manager.m_reportURL, &manager.m_reportPath}) {
        *buffer = new char[EvReportMgr::kPathSize]();
        file.copy(*buffer, EvReportMgr::kPathSize - 1);
    }
}

// Writes the job's report (Growth_<job><ending>) into the report folder and
// hands it to the manager as finished (format 1 HTML, 2 text).
void reportOfJob(TempInstallation& inst, EvReportMgr& manager, const std::string& ending, const std::string& bytes,
                 long format) {
    const std::string name = "Growth_" + std::to_string(manager.m_jobId) + ending;
    inst.writeFile("Reports/" + name, bytes);
    finishedReport(manager, inst.path("Reports/" + name), format, false, "");
}

}  // namespace

TEST(ReportMailContent, TheRecipientGetsTheReportNeverItsPath) {
    TempInstallation inst("rpt-mail-content");
    inst.setSetting("Reports", "nDebugLevel", "10");
    loopback::SmtpSink smtp;
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    loopback::useSmtpSink(inst, smtp);

    const std::string html =
        "<html><head><title>Growth</title></head><body><table><tr><td>fileserver01</td><td>1.5 GB \xE2\x86\x91</td>"
        "</tr></table></body></html>";
    const std::string text = "\xEF\xBB\xBF\"Client\",\"Growth\"\r\n\"fileserver01\",\"1.5 GB\"\r\n";
    std::string pdf = "%PDF-1.4\n";
    for (int i = 0; i < 4000; ++i) pdf += static_cast<char>(i * 7 % 256);
    pdf += "\n%%EOF\n";
    const std::string header = "<html><body><p>Growth of the week</p></body></html>";

    enum Kind { Html, Text, Pdf };
    struct Case {
        int emailType;
        Kind kind;
    } cases[] = {{0, Html}, {0, Text}, {0, Pdf}, {1, Html}, {1, Text}, {1, Pdf}, {3, Html}, {3, Text}, {3, Pdf}};
    unsigned long long job = 9100;
    for (const Case& c : cases) {
        ++job;
        const char* ending = c.kind == Html ? ".html" : c.kind == Text ? ".csv" : ".pdf";
        const std::string& bytes = c.kind == Html ? html : c.kind == Text ? text : pdf;
        const std::string name = "Growth_" + std::to_string(job) + ending;
        SCOPED_TRACE("e-mail type " + std::to_string(c.emailType) + ", " + name);
        inst.writeFile("Reports/" + name, bytes);
        inst.writeFile("Reports/temp_header.html", header);  // the report object removes it
        const std::string file = inst.path("Reports/" + name);

        const size_t before = smtp.messageCount();
        {
            EvReportMgr manager(7713, job);
            finishedReport(manager, file, c.kind == Html ? 1 : c.kind == Text ? 2 : 6, c.kind == Pdf,
                           inst.path("Reports/temp_header.html"));
            CNMessageBase common(12, 53);
            common.setInt64(RptCommon::emailType, c.emailType);
            common.addString(RptCommon::EmailAddresses, "ops@example.com");
            manager.disposeReport(&common);
            EXPECT_EQ(manager.m_status, GEN_REP_SUCCESS) << ::testing::PrintToString(manager.deliveryFailures());
        }
        ASSERT_TRUE(smtp.waitForMessages(before + 1));
        const loopback::ParsedMail m = smtp.parse(before);
        ASSERT_TRUE(m.parsed) << m.raw.substr(0, 2000);
        EXPECT_EQ(m.envelopeTo, std::vector<std::string>{"ops@example.com"});
        // Nowhere in the message is a path of the server's.
        EXPECT_EQ(m.raw.find(inst.path("Reports")), std::string::npos) << m.raw.substr(0, 2000);

        if (c.emailType == 3) {
            // The header is the body, the report goes packed.
            ASSERT_FALSE(m.parts.empty());
            EXPECT_EQ(m.parts[0].text, header);
            const loopback::MailPart* packed = nullptr;
            for (const auto& p : m.parts)
                if (p.filename.size() > 3 && p.filename.compare(p.filename.size() - 3, 3, ".7z") == 0) packed = &p;
            ASSERT_NE(packed, nullptr) << m.raw.substr(0, 2000);
            const std::string archive = inst.path("Reports/Growth_" + std::to_string(job) + ".7z");
            EXPECT_EQ(packed->sha256, loopback::sha256Hex(loopback::readFileBytes(archive)));
            const std::string out = inst.path("unpacked_" + std::to_string(job));
            ASSERT_EQ(::mkdir(out.c_str(), 0700), 0);
            C7zip zip(inst.home(), C7zip::FORMAT_7Z);
            ASSERT_FALSE(zip.Initialize().IsError());
            ASSERT_FALSE(zip.ExtractArchive(archive, out).IsError());
            EXPECT_EQ(loopback::readFileBytes(out + "/" + name), bytes);
        } else if (c.kind == Html) {
            // The report is the HTML body.
            ASSERT_EQ(m.parts.size(), 1u) << m.raw.substr(0, 2000);
            EXPECT_EQ(m.parts[0].contentType, "text/html");
            EXPECT_EQ(m.parts[0].text, bytes);
        } else {
            // One attachment: the report's bytes, under the report's file
            // name or (type 1 with PDF) the attachment name of the report.
            const loopback::MailPart* attached = nullptr;
            size_t attachments = 0;
            for (const auto& p : m.parts)
                if (p.disposition == "attachment") attached = (++attachments, &p);
            ASSERT_EQ(attachments, 1u) << m.raw.substr(0, 2000);
            EXPECT_EQ(attached->sha256, loopback::sha256Hex(bytes));
            EXPECT_EQ(attached->size, bytes.size());
            if (c.emailType == 0 || c.kind != Pdf) {
                EXPECT_EQ(attached->filename, lastComponent(file));
            }
            EXPECT_EQ(attached->contentType, c.kind == Pdf ? "application/pdf" : "text/csv");
        }
    }
    EXPECT_EQ(smtp.messageCount(), 9u);
}

TEST(ReportMailContent, RecipientsTheMailCannotTakeAreNamedAndOnlyNobodyLeftFails) {
    TempInstallation inst("rpt-mail-refused");
    installDatabaseCopy(inst, sharedDemoInstallation("rpt-e2e-demo").path(kManagementDb));
    execSqlite(inst.path(kManagementDb), "UPDATE UMUsers SET email = 'not an address' WHERE login = 'mlee';");
    loopback::SmtpSink smtp;
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    loopback::useSmtpSink(inst, smtp);

    const char* const kInvalid = "The report mail does not go to [not an address]: not a valid e-mail address.";
    struct Case {
        const char* what;
        std::vector<std::string> addresses;  // EmailAddresses texts
        int user;                            // EmailUsers entry (0: none)
        int externalGroup;                   // EmailExternalUserGroups entry (0: none)
        const char* ownerWithoutAddress;
        std::vector<std::string> mailedTo;  // empty: the mail fails
        std::vector<std::string> said;      // texts of the naming events
        std::vector<long long> users = {};  // more EmailUsers entries
    } cases[] = {
        {"invalid addresses of the options beside a good one",
         {"not an address;ok1@example.com", "x@example.com\r\nBcc: evil@example.com"},
         0,
         0,
         "",
         {"ok1@example.com"},
         {"The report mail does not go to [not an address], [x@example.com\\r\\nBcc: evil@example.com]: not a "
          "valid e-mail address."}},
        {"a user whose stored address is invalid", {"ok1@example.com"}, 3, 0, "", {"ok1@example.com"}, {kInvalid}},
        {"a user and an external group without an address",
         {"ok1@example.com"},
         7,
         2,
         "",
         {"ok1@example.com"},
         {"The report mail does not go to user [CORP\\duser], external group [CORP\\Report Readers]: no e-mail "
          "address is set."}},
        {"a client owner without an address, and a configured address",
         {"ok1@example.com"},
         0,
         0,
         "mlee",
         {"ok1@example.com"},
         {"The report mail does not go to client owner mlee: the owner has no e-mail address."}},
        {"users out of range, without a row and disabled beside a configured address",
         {"ok1@example.com"},
         0,
         0,
         "",
         {"ok1@example.com"},
         {"The report mail does not go to user id [-1], user [disabled.user], user id [0], user id [9999]: no such "
          "recipient exists, or it is disabled."},
         {-1, 4, 0, 9999}},
        {"only an invalid address", {"not an address"}, 0, 0, "", {}, {kInvalid}},
        {"only a user whose address is invalid", {}, 3, 0, "", {}, {kInvalid}},
        {"only a client owner without an address",
         {},
         0,
         0,
         "atorres",
         {},
         {"The report mail does not go to client owner atorres: the owner has no e-mail address."}},
    };
    unsigned long long job = 9200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++job;
        EvEventJournal::clear();
        const size_t before = smtp.messageCount();
        EvReportMgr manager(7713, job);
        reportOfJob(inst, manager, ".html", "<html><body>Growth</body></html>", 1);
        manager.m_ownerWithoutAddress = c.ownerWithoutAddress;
        CNMessageBase common(12, 53);
        common.setInt64(RptCommon::emailType, 0);
        for (const auto& a : c.addresses) common.addString(RptCommon::EmailAddresses, a);
        if (c.user) common.addObject(RptCommon::EmailUsers)->setInt64(RptUser::userId, c.user);
        for (long long u : c.users) common.addObject(RptCommon::EmailUsers)->setInt64(RptUser::userId, u);
        if (c.externalGroup)
            common.addObject(RptCommon::EmailExternalUserGroups)->setInt64(RptUserGroup::userGroupId, c.externalGroup);
        manager.disposeReport(&common);

        std::vector<std::string> said, failed;
        for (const auto& e : EvEventJournal::entries()) {
            if (e.eventId == 0x23000BCB || e.eventId == 0x23000BCC || e.eventId == 0x23000BCD ||
                e.eventId == 0x23000BCF)
                said.push_back(e.text);
            if (e.eventId == 0x23000546) failed.push_back(e.text);
        }
        EXPECT_EQ(said, c.said);
        if (c.mailedTo.empty()) {
            // Nobody left: the mail step fails as when the server refuses everybody.
            EXPECT_EQ(manager.m_status, GEN_REP_FAILURE);
            EXPECT_EQ(manager.m_deliveryCauseId, 0x23000547u);
            EXPECT_EQ(failed, std::vector<std::string>{"Report [] could not be delivered: mail: no recipient with a "
                                                       "valid e-mail address is left"});
            EXPECT_EQ(smtp.messageCount(), before);
        } else {
            EXPECT_EQ(manager.m_status, GEN_REP_SUCCESS) << ::testing::PrintToString(manager.deliveryFailures());
            EXPECT_TRUE(failed.empty()) << ::testing::PrintToString(failed);
            ASSERT_TRUE(smtp.waitForMessages(before + 1));
            EXPECT_EQ(smtp.parse(before).envelopeTo, c.mailedTo);
        }
    }

    // A failed report whose failure notice cannot lie beside it (its folder
    // is not there): the notice's body goes through a private folder, and
    // the recipients hear of the failure; the job keeps the report's own
    // status.
    EvEventJournal::clear();
    const size_t before = smtp.messageCount();
    {
        EvReportMgr manager(7713, 9300);
        finishedReport(manager, inst.path("Reports/none/Growth_9300.html"), 1, false, "");
        manager.m_status = GEN_REP_FAILURE;
        CNMessageBase common(12, 53);
        common.addString(RptCommon::EmailAddresses, "ok1@example.com");
        manager.disposeReport(&common);
        EXPECT_EQ(manager.m_status, GEN_REP_FAILURE);
        EXPECT_EQ(manager.deliveryFailures(), std::vector<std::string>{});
    }
    size_t failedEvents = 0;
    for (const auto& e : EvEventJournal::entries()) failedEvents += e.eventId == 0x23000546;
    EXPECT_EQ(failedEvents, 0u);
    ASSERT_TRUE(smtp.waitForMessages(before + 1));
    EXPECT_EQ(smtp.parse(before).envelopeTo, std::vector<std::string>{"ok1@example.com"});
    EXPECT_EQ(smtp.parse(before).subject, "Report [] could not be generated");
    dbconfig::resetThreadConnection();
}

// The options' excluded users are left out of the members of user groups
// in every mail of the job: the report mail, the short failure mail that
// follows a refused one, and the failure notice of a failed report; and an
// envelope names each address once (a user of two groups, an address given
// again in other letters).
TEST(ReportMailContent, ExcludedMembersGetNoMailAndAnEnvelopeNamesEachAddressOnce) {
    TempInstallation inst("rpt-mail-excluded");
    installDatabaseCopy(inst, sharedDemoInstallation("rpt-e2e-demo").path(kManagementDb));
    loopback::SmtpSink smtp(6000);  // a longer report mail is refused (552), the failure mail taken
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    loopback::useSmtpSink(inst, smtp);
    const struct {
        const char* what;
        size_t reportBytes;
        genRepStatus status;
    } cases[] = {{"the report mail", 200, GEN_REP_SUCCESS},
                 {"the failure mail after a refused report mail", 20000, GEN_REP_SUCCESS},
                 {"the failure notice of a failed report", 200, GEN_REP_FAILURE}};
    unsigned long long job = 9400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++job;
        const size_t before = smtp.messageCount();
        EvReportMgr manager(7713, job);
        reportOfJob(inst, manager, ".csv", std::string(c.reportBytes, 'x'), 2);
        manager.m_status = c.status;
        CNMessageBase common(12, 53);
        common.setInt64(RptCommon::emailType, 2);
        common.addObject(RptCommon::EmailUsers)->setInt64(RptUser::userId, 2);  // jsmith
        // Mail Digest (mlee, atorres) and Night Shift (atorres, and nightop
        // through its directory group): mlee excluded.
        common.addObject(RptCommon::EmailUserGroups)->setInt64(RptUserGroup::userGroupId, 20);
        common.addObject(RptCommon::EmailUserGroups)->setInt64(RptUserGroup::userGroupId, 21);
        common.addObject(RptCommon::excludedUsers)->setInt64(RptUser::userId, 3);
        common.addString(RptCommon::EmailAddresses, "John.Smith@corp.example.net;ops@example.com");
        manager.disposeReport(&common);
        ASSERT_TRUE(smtp.waitForMessages(before + 1));
        EXPECT_EQ(smtp.parse(before).envelopeTo,
                  (std::vector<std::string>{"john.smith@corp.example.net", "ana.torres@corp.example.net",
                                            "night.op@corp.example.net", "ops@example.com"}));
    }
    dbconfig::resetThreadConnection();
}

// A disabled user is said once in the job's events, in one wording,
// whether the options name him, a mailed group holds him, or both; a
// hidden member of a group is said once too.  The report mail and the
// failure notice say them alike.
TEST(ReportMailContent, ADisabledUserIsSaidOnceHoweverTheOptionsNameHim) {
    TempInstallation inst("rpt-mail-disabled-once");
    installDatabaseCopy(inst, sharedDemoInstallation("rpt-e2e-demo").path(kManagementDb));
    loopback::SmtpSink smtp;
    ASSERT_TRUE(smtp.start()) << smtp.lastError();
    loopback::useSmtpSink(inst, smtp);
    const char* const kSaid =
        "The report mail does not go to user [disabled.user]: no such recipient exists, or it is disabled.";
    const struct {
        const char* what;
        bool named;       // EmailUsers names disabled.user (4)
        bool group;       // EmailUserGroups names Report Viewers (2: jsmith, mlee, disabled.user, hidden.svc)
        genRepStatus status;
        size_t hiddenSaid;  // events that hidden.svc is hidden
    } cases[] = {
        {"named", true, false, GEN_REP_SUCCESS, 0},
        {"a member of a mailed group", false, true, GEN_REP_SUCCESS, 1},
        {"named and a member of a mailed group", true, true, GEN_REP_SUCCESS, 1},
        {"named and a member, in a failure notice", true, true, GEN_REP_FAILURE, 1},
    };
    unsigned long long job = 9500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++job;
        EvEventJournal::clear();
        const size_t before = smtp.messageCount();
        EvReportMgr manager(7713, job);
        reportOfJob(inst, manager, ".html", "<html><body>Growth</body></html>", 1);
        manager.m_status = c.status;
        CNMessageBase common(12, 53);
        common.addString(RptCommon::EmailAddresses, "ops@example.com");
        if (c.named) common.addObject(RptCommon::EmailUsers)->setInt64(RptUser::userId, 4);
        if (c.group) common.addObject(RptCommon::EmailUserGroups)->setInt64(RptUserGroup::userGroupId, 2);
        manager.disposeReport(&common);
        ASSERT_TRUE(smtp.waitForMessages(before + 1));
        std::vector<std::string> disabled;
        size_t hidden = 0;
        for (const auto& e : EvEventJournal::entries()) {
            if (e.text.find("disabled.user") != std::string::npos) disabled.push_back(e.text);
            hidden += e.text.find("hidden.svc") != std::string::npos;
        }
        EXPECT_EQ(disabled, std::vector<std::string>{kSaid});
        EXPECT_EQ(hidden, c.hiddenSaid);
    }
    dbconfig::resetThreadConnection();
}
