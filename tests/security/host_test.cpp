// The demo's end-user-security and client-owners tasks through the host
// program: one mail per permission group or owner reaches the SMTP sink on
// loopback, with what that group or owner may be shown, and the task's
// stored options are those it started with afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "DemoInstallation.h"
#include "LoopbackServers.h"
#include "RunProgram.h"
#include "TempInstallation.h"
#include "SqliteExec.h"

namespace {

std::string scalar(const std::string& db, const std::string& sql) { return scalarSqlite(db, sql, "<none>"); }

// A demo installation whose mail goes to an SMTP sink on loopback.
class SecurityHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(smtp.start()) << smtp.lastError();
        loopback::useSmtpSink(inst, smtp, "reports@corp.example.net");
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    }
    loopback::SmtpSink smtp;
    TempInstallation inst{"rpt-security-host"};
    const std::string db = inst.path(kManagementDb);
};

TEST_F(SecurityHost, TheDemoSecurityTaskMailsOneReportPerPermissionGroup) {
    const std::string taskOptions = scalar(db, "SELECT xmlOptions FROM TM_Task WHERE taskId = 150");

    ProgramResult r = runProgram({RPT_HOST_PATH, "run", "--home", inst.home(), "--job", "1701", "--task", "150"}, 180);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out << inst.readLog("ReportServer_1701.log");

    ASSERT_TRUE(smtp.waitForMessages(3)) << smtp.logText() << inst.readLog("ReportServer_1701.log");
    EXPECT_EQ(smtp.messageCount(), 3u);
    std::set<std::string> firstRecipients;
    for (size_t i = 0; i < smtp.messageCount(); ++i) {
        loopback::ParsedMail m = smtp.parse(i);
        ASSERT_FALSE(m.envelopeTo.empty());
        firstRecipients.insert(*std::min_element(m.envelopeTo.begin(), m.envelopeTo.end()));
    }
    EXPECT_EQ(firstRecipients, (std::set<std::string>{"admin@corp.example.net", "ana.torres@corp.example.net",
                                                      "john.smith@corp.example.net"}));
    // The job's stored options are the task's, byte for byte; the task kept
    // its owner and user.
    EXPECT_EQ(scalar(db, "SELECT xmlValue FROM TM_JobOptionsXML WHERE jobId = 1701"), taskOptions);
    EXPECT_EQ(scalar(db, "SELECT xmlOptions FROM TM_Task WHERE taskId = 150"), taskOptions);
    EXPECT_EQ(scalar(db, "SELECT userId || '/' || ownerId FROM TM_Task WHERE taskId = 150"), "1/1");
}

// The texts of a page's cells and lines: what stands between a closing
// and the next opening angle bracket, without surrounding blanks, its
// apostrophes read back.
std::set<std::string> pageTexts(const std::string& page) {
    std::set<std::string> texts;
    size_t at = page.find('>');
    while (at != std::string::npos) {
        const size_t end = page.find('<', at + 1);
        std::string text = page.substr(at + 1, (end == std::string::npos ? page.size() : end) - at - 1);
        const size_t first = text.find_first_not_of(" \t\r\n");
        if (first != std::string::npos) {
            text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
            for (size_t q = text.find("&#39;"); q != std::string::npos; q = text.find("&#39;", q + 1))
                text.replace(q, 5, "'");
            texts.insert(text);
        }
        at = end == std::string::npos ? end : page.find('>', end);
    }
    return texts;
}

// Task 151 mails each client owner a report of the owner's clients: a copy
// of it for the backup job summary, whose jobs follow the client selection,
// shows each owner the owner's clients and no other client of the domain;
// the growth report of the task counts the whole domain and cannot be
// narrowed to an owner's clients, so each owner's page says so and holds no
// figure.
TEST_F(SecurityHost, EachClientOwnerIsMailedOnlyTheOwnersClients) {
    execSqlite(db,
               "INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) "
               "SELECT 164, 'Backup job summary for client owners', 7715, 1, 1, 2, "
               "replace(xmlOptions, 'reportType=\"7713\"', 'reportType=\"7715\"'), 0 FROM TM_Task WHERE taskId = 151;"
               "INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (1702, 164, 2, 0);");
    // Every name a page could show a client by.
    std::set<std::string> clientNames;
    {
        std::istringstream names(scalar(db, "SELECT group_concat(n, char(10)) FROM (SELECT name AS n FROM APP_Client "
                                            "UNION SELECT displayName FROM APP_Client WHERE displayName <> '')"));
        for (std::string n; std::getline(names, n);) clientNames.insert(n);
    }
    ASSERT_GT(clientNames.size(), 20u);

    struct Case {
        const char* task;
        const char* job;
        const char* type;
        const char* status;
        bool narrowed;  // the kind shows the owner's clients; else the line alone
    } cases[] = {{"164", "1702", "7715", "Status: 0 (success)\nPending causes: none", true},
                 {"151", "1502", "7713", "Status: 0 (success)\nReport status: 2 (no data; its job completes with 0)", false}};
    const std::map<std::string, std::set<std::string>> owners = {
        {"ana.torres@corp.example.net", {"Laptop 01", "Laptop X01"}},
        {"john.smith@corp.example.net", {"SQL Production 01"}},
        {"maria.lee@corp.example.net", {"File Server 01"}},
    };
    const std::string line = "This report cannot be restricted to the owner's clients.";
    size_t mailsBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        const std::string log = std::string("ReportServer_") + c.job + ".log";
        ProgramResult r = runProgram(
            {RPT_HOST_PATH, "run", "--home", inst.home(), "--job", c.job, "--task", c.task, "--type", c.type}, 180);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find(std::string(c.status) + "\n"), std::string::npos) << r.out << inst.readLog(log);
        ASSERT_TRUE(smtp.waitForMessages(mailsBefore + 3)) << smtp.logText() << inst.readLog(log);
        ASSERT_EQ(smtp.messageCount(), mailsBefore + 3);
        std::set<std::string> reached;
        for (size_t i = mailsBefore; i < mailsBefore + 3; ++i) {
            loopback::ParsedMail m = smtp.parse(i);
            ASSERT_EQ(m.envelopeTo.size(), 1u);
            const std::string to = m.envelopeTo[0];
            reached.insert(to);
            ASSERT_EQ(owners.count(to), 1u) << to;
            std::string page;
            for (const auto& part : m.parts)
                if (part.disposition == "attachment" && part.text.find("<") != std::string::npos) page = part.text;
            ASSERT_FALSE(page.empty()) << to;
            const std::set<std::string> texts = pageTexts(page);
            std::set<std::string> shown;
            for (const std::string& n : clientNames)
                if (texts.count(n)) shown.insert(n);
            if (c.narrowed) {
                EXPECT_EQ(shown, owners.at(to)) << to;
                EXPECT_EQ(texts.count(line), 0u) << to;
            } else {
                EXPECT_EQ(shown, std::set<std::string>{}) << to;
                EXPECT_EQ(texts.count(line), 1u) << to << "\n" << page;
                EXPECT_EQ(texts.count("The report holds no data for the selected criteria."), 1u) << to;
                // No figure of the domain: neither the growth table's
                // captions nor its rows.
                for (const char* caption : {"Entity", "Time Range", "Clients", "Retained backup jobs", "Jobs finished"})
                    EXPECT_EQ(texts.count(caption), 0u) << to << ": " << caption;
                EXPECT_EQ(page.find("<TD"), std::string::npos) << to;
            }
        }
        EXPECT_EQ(reached.size(), 3u);
        mailsBefore += 3;
    }
}

}  // namespace
