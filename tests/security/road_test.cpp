// End-user security and client owners through the service, as the host
// drives it, on a copy of the demo database, with the report mailed to an
// SMTP sink on loopback: who gets which report, what it shows, and that the
// job's stored options are those it started with afterwards, whatever
// happened in between.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "DBtable.h"
#include "DemoInstallation.h"
#include "EvEvent.h"
#include "EvReportMgr.h"
#include "LoopbackServers.h"
#include "SecurityTestSupport.h"
#include "SqliteExec.h"
#include "ServiceHarness.h"
#include "TempInstallation.h"
#include "report/config/genReportsHiveCellGrowth.h"
#include "rptOptionFields.h"

namespace {

constexpr long kWaitMs = 120000;
const char* const kNotVisible = "You are not allowed to see the growth figures of this domain.";

// What a test may do to the growth report of one permission group or owner
// (by the order in which the reports are generated, from 1).
struct Injection {
    std::atomic<int> calls{0};
    int at = 0;
    std::function<void()> before;  // runs before the report of call `at`
    std::function<void()> after;   // runs after it
    bool throwIt = false;
};
Injection g_injection;

// What each growth report was handed: the client names of its selection,
// and the same names as the job's stored options held them meanwhile.
struct Seen {
    std::vector<std::string> selection;
    std::vector<std::string> stored;
    std::string storedSelectionIds;  // RptJobSelectionIds of the job when the report began
};
std::string g_databasePath;
std::mutex g_seenLock;
std::vector<Seen> g_seen;

std::vector<std::string> selectedClients(const CNMessageBase& reportOption) {
    std::vector<std::string> names;
    for (const CNMessageBase& c : reportOption.getObject(RptOption::entitySelection).getList(RptEntitySel::clientList))
        names.push_back(c.getString(RptClient::clientName));
    return names;
}

class InjectingGrowth : public genReportsHiveCellGrowth {
public:
    explicit InjectingGrowth(unsigned long long jobId) : genReportsHiveCellGrowth(jobId) {}
    // It reads the job's stored selection (below), so the job stores one;
    // it stands for a kind that narrows to the selected clients, so that a
    // client owner's report runs it.
    bool readsJobSelection() const override { return true; }
    bool narrowsToSelectedClients() const override { return true; }
    int32_t generateReport() override {
        {
            Seen seen;
            seen.selection = selectedClients(getReportOption());
            CNMessageBase stored(12, 262);
            if (stored.unserialize(sectest::storedOptions(getJobId())) == 0)
                seen.stored =
                    selectedClients(stored.getObject(RptJobOpt::reportJobOption).getObject(RptReportJob::reportOption));
            seen.storedSelectionIds =
                scalarSqlite(g_databasePath,
                             "SELECT group_concat(kind || ':' || id, ' ') FROM (SELECT kind, id FROM "
                             "RptJobSelectionIds WHERE reportJobId = " +
                                 std::to_string(getJobId()) + " ORDER BY kind, id)");
            std::lock_guard<std::mutex> lock(g_seenLock);
            g_seen.push_back(seen);
        }
        const int n = ++g_injection.calls;
        if (n != g_injection.at) return genReportsHiveCellGrowth::generateReport();
        if (g_injection.before) g_injection.before();
        if (g_injection.throwIt) throw std::runtime_error("injected failure");
        int32_t status = genReportsHiveCellGrowth::generateReport();
        if (g_injection.after) g_injection.after();
        return status;
    }
};

// The injected report meets a database error: the growth history table is
// renamed away just before it runs and back just after.
void growthTableAwayDuringTheReport(const std::string& db) {
    auto run = [db](const char* sql) {
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        sqlite3_busy_timeout(h, 10000);
        sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
        sqlite3_close(h);
    };
    g_injection.before = [run] { run("ALTER TABLE RptGrowthEntity RENAME TO RptGrowthEntity_away"); };
    g_injection.after = [run] { run("ALTER TABLE RptGrowthEntity_away RENAME TO RptGrowthEntity"); };
}

void useGrowthClass(bool injecting) {
    EvRptRegisterReportClass("genReportsHiveCellGrowth",
                             [injecting](unsigned long long, unsigned long long jobId) -> genReportBase* {
                                 if (injecting) return new InjectingGrowth(jobId);
                                 return new genReportsHiveCellGrowth(jobId);
                             });
}

struct Mail {
    std::set<std::string> to;
    std::string report;  // the attached report (HTML)
};

class SecurityRoad : public ::testing::Test {
public:
    void SetUp() override {
        const std::string source = sectest::databasePath();
        ASSERT_TRUE(smtp.start()) << smtp.lastError();
        inst.reset(new TempInstallation("rpt-security-road"));
        inst->setSetting("Reports", "nScheduledReportsMaxThreads", "2");
        loopback::useSmtpSink(*inst, smtp, "reports@corp.example.net");
        installDatabaseCopy(*inst, source);
        g_databasePath = databasePath();
        g_injection.calls = 0;
        g_injection.at = 0;
        g_injection.before = nullptr;
        g_injection.after = nullptr;
        g_injection.throwIt = false;
        {
            std::lock_guard<std::mutex> lock(g_seenLock);
            g_seen.clear();
        }
        useGrowthClass(true);
        logs.reset(new LogCapture());
        harness.reset(new ServiceHarness());
        ASSERT_NE(harness->service(), nullptr);
    }
    void TearDown() override {
        harness.reset();
        logs.reset();
        useGrowthClass(false);
        dbconfig::resetThreadConnection();
        inst.reset();
    }

    std::string databasePath() const { return inst->path("db/management.db"); }
    void exec(const std::string& sql) { execSqlite(databasePath(), sql); }
    std::string scalar(const std::string& sql) { return scalarSqlite(databasePath(), sql, "<none>"); }
    // The job's options as the job reads them, and the task's user and owner.
    std::string storedState(long long jobId, int taskId) {
        return sectest::storedOptions(static_cast<unsigned long long>(jobId)) + "|" +
               scalar("SELECT userId || '/' || ownerId FROM TM_Task WHERE taskId = " + std::to_string(taskId));
    }

    int runJob(long long jobId, int taskId) { return harness->runJob(jobId, 7713, taskId, kWaitMs); }

    std::string jobLog(long long jobId) { return inst->readLog("ReportServer_" + std::to_string(jobId) + ".log"); }

    // The mails that arrived (waits for `expected` of them).
    std::vector<Mail> mails(size_t expected, long long jobId) {
        EXPECT_TRUE(smtp.waitForMessages(expected)) << smtp.logText() << jobLog(jobId);
        std::vector<Mail> out;
        for (size_t i = 0; i < smtp.messageCount(); ++i) {
            loopback::ParsedMail p = smtp.parse(i);
            Mail m;
            m.to.insert(p.envelopeTo.begin(), p.envelopeTo.end());
            for (const auto& part : p.parts)
                if (part.disposition == "attachment" && part.text.find("<") != std::string::npos) m.report = part.text;
            out.push_back(m);
        }
        return out;
    }
    static const Mail* mailTo(const std::vector<Mail>& all, const std::string& address) {
        for (const Mail& m : all)
            if (m.to.count(address)) return &m;
        return nullptr;
    }

    loopback::SmtpSink smtp;
    std::unique_ptr<TempInstallation> inst;
    std::unique_ptr<LogCapture> logs;
    std::unique_ptr<ServiceHarness> harness;
};

TEST_F(SecurityRoad, OneReportPerPermissionGroupMailedOnlyToItsMembers) {
    // The options carry a stored password: it never reaches the log.
    exec(
        "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, '<outputOptions format=\"1\"/>', "
        "'<outputOptions format=\"1\" password=\"enc:SECRET-PW-4711\"/>') WHERE taskId = 150");
    const std::string before = storedState(1501, 150);
    ASSERT_NE(before.find("SECRET-PW-4711"), std::string::npos);
    EXPECT_EQ(runJob(1501, 150), 0) << jobLog(1501);
    std::vector<Mail> all = mails(3, 1501);
    ASSERT_EQ(all.size(), 3u) << jobLog(1501);

    // atorres alone: she may not see the domain, so no figures.
    const Mail* ana = mailTo(all, "ana.torres@corp.example.net");
    ASSERT_NE(ana, nullptr);
    EXPECT_EQ(ana->to, (std::set<std::string>{"ana.torres@corp.example.net"}));
    EXPECT_NE(ana->report.find(kNotVisible), std::string::npos) << ana->report.substr(0, 2000);

    // admin with the master group and the free address: every figure.
    const Mail* admin = mailTo(all, "admin@corp.example.net");
    ASSERT_NE(admin, nullptr);
    EXPECT_TRUE(admin->to.count("audit@corp.example.net"));
    for (const char* other :
         {"ana.torres@corp.example.net", "john.smith@corp.example.net", "maria.lee@corp.example.net"})
        EXPECT_FALSE(admin->to.count(other)) << other;
    EXPECT_EQ(admin->report.find(kNotVisible), std::string::npos);
    EXPECT_NE(admin->report.find("Retained backup jobs"), std::string::npos) << admin->report.substr(0, 2000);

    // Report Viewers, run as jsmith: no domain visibility, no figures; the
    // free address and the administrator are not among its recipients.
    const Mail* viewers = mailTo(all, "john.smith@corp.example.net");
    ASSERT_NE(viewers, nullptr);
    EXPECT_TRUE(viewers->to.count("maria.lee@corp.example.net"));
    EXPECT_FALSE(viewers->to.count("admin@corp.example.net"));
    EXPECT_FALSE(viewers->to.count("audit@corp.example.net"));
    EXPECT_NE(viewers->report.find(kNotVisible), std::string::npos);

    EXPECT_EQ(storedState(1501, 150), before);
    // The logged options are redacted and the road logged each group.
    EXPECT_EQ(logs->count("permStr = "), 3u);
    EXPECT_GE(logs->count("modified options: "), 3u);
    EXPECT_EQ(logs->count("SECRET-PW-4711"), 0u);
    EXPECT_EQ(jobLog(1501).find("SECRET-PW-4711"), std::string::npos);
    // The three reports of the job, made within a second, each have a name
    // of their own: a name of the same second that is taken gets a number
    // after its time (logged as such), and no report goes without a name.
    EXPECT_EQ(logs->count("- File already exists."), 0u) << jobLog(1501);
}

// Seven permission groups, whose reports share their title and job and
// mostly their second: every group's report is made under a name of its
// own and mailed to that group alone, and the job ends 0.
TEST_F(SecurityRoad, EveryOneOfSevenPermissionGroupsGetsItsReport) {
    // Four more users like atorres, each with an address and a right on a
    // client of his own (fileserver01, mail01, web01, nas01), so that each
    // is a permission group of his own beside task 150's three.
    const std::vector<std::pair<int, int>> users = {{20, 3}, {21, 5}, {22, 6}, {23, 14}};
    std::string recipients = "<EmailUsers userId=\"6\"/>";
    for (const auto& u : users) {
        const std::string id = std::to_string(u.first);
        exec("CREATE TEMP TABLE u AS SELECT * FROM UMUsers WHERE id = 6; UPDATE u SET id = " + id +
             ", login = 'user" + id + "', email = 'user" + id + "@corp.example.net', userGuid = 'GUID-" + id +
             "'; INSERT INTO UMUsers SELECT * FROM u; INSERT INTO UMSecurityAssociations (id, userId, userGroupId, "
             "entityType, entityId, capabilities) VALUES (" +
             std::to_string(100 + u.first) + ", " + id + ", 0, 1, " + std::to_string(u.second) + ", 7);");
        recipients += "<EmailUsers userId=\"" + id + "\"/>";
    }
    exec("INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions, deleted) "
         "SELECT 162, 'Growth for seven groups', reportType, ownerId, userId, runMode, replace(xmlOptions, "
         "'<EmailUsers userId=\"6\"/>', '" +
         recipients + "'), 0 FROM TM_Task WHERE taskId = 150");
    exec("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (1670, 162, 2, 0)");

    EXPECT_EQ(runJob(1670, 162), 0) << jobLog(1670);
    std::vector<Mail> all = mails(7, 1670);
    EXPECT_EQ(all.size(), 7u) << jobLog(1670);
    EXPECT_EQ(logs->count("permStr = "), 7u);
    EXPECT_EQ(jobLog(1670).find("could not be generated"), std::string::npos) << jobLog(1670);
    for (const auto& u : users) {
        const std::string address = "user" + std::to_string(u.first) + "@corp.example.net";
        const Mail* mail = mailTo(all, address);
        ASSERT_NE(mail, nullptr) << address << jobLog(1670);
        EXPECT_EQ(mail->to, (std::set<std::string>{address}));
        // A user who sees one client is shown no figures of the domain.
        EXPECT_NE(mail->report.find(kNotVisible), std::string::npos) << address;
    }
    for (const char* address :
         {"ana.torres@corp.example.net", "admin@corp.example.net", "john.smith@corp.example.net"})
        EXPECT_NE(mailTo(all, address), nullptr) << address;
    // Seven report files of the job, each a name of its own.
    std::set<std::string> files;
    for (const std::string& f : inst->list("Reports"))
        if (f.find("_1670_") != std::string::npos && f.compare(0, 5, "temp_") != 0) files.insert(f);
    EXPECT_EQ(files.size(), 7u);
}

TEST_F(SecurityRoad, StoredOptionsComeBackWhateverFailsInTheSecondGroup) {
    struct Case {
        const char* what;
        std::function<void(SecurityRoad&)> arrange;
        int status;    // the job's completion
        size_t mails;  // reports that reached the sink
    };
    const std::vector<Case> cases = {
        {"an exception while the second group's report runs",
         [](SecurityRoad&) {
             g_injection.at = 2;
             g_injection.throwIt = true;
         },
         1, 1},
        {"a database error while the second group's report runs",
         [](SecurityRoad& t) {
             g_injection.at = 2;
             growthTableAwayDuringTheReport(t.inst->path("db/management.db"));
         },
         3, 3},
        {"the second group's options cannot be stored",
         [](SecurityRoad& t) {
             t.exec(
                 "CREATE TRIGGER rpt_refuse BEFORE INSERT ON TM_JobOptionsXML "
                 "WHEN NEW.xmlValue LIKE '%<EmailUsers userId=\"1\"/>%' "
                 "BEGIN SELECT RAISE(ABORT, 'injected refusal'); END;");
         },
         1, 2},
    };
    long long jobId = 1601;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (" + std::to_string(jobId) +
             ", 150, 2, 0)");
        const std::string before = storedState(jobId, 150);
        ASSERT_EQ(before.find("<error"), std::string::npos) << before;
        const size_t mailsBefore = smtp.messageCount();
        g_injection.calls = 0;
        c.arrange(*this);

        EXPECT_EQ(runJob(jobId, 150), c.status) << jobLog(jobId);
        EXPECT_TRUE(smtp.waitForMessages(mailsBefore + c.mails));
        EXPECT_EQ(smtp.messageCount(), mailsBefore + c.mails) << jobLog(jobId);
        // Byte for byte, and the task's user and owner as they were.
        EXPECT_EQ(storedState(jobId, 150), before) << jobLog(jobId);

        exec("DROP TRIGGER IF EXISTS rpt_refuse");
        g_injection.at = 0;
        g_injection.throwIt = false;
        g_injection.before = nullptr;
        g_injection.after = nullptr;
        ++jobId;
    }
}

TEST_F(SecurityRoad, ATaskRunByAnotherUserThanItsOwnerStaysAsStored) {
    // The roads switch the task to each group's or owner's run-as user in
    // memory only: the stored task keeps its user and owner, also when a
    // report throws.
    struct Case {
        const char* what;
        long long job;  // a job of its own: completions are kept by job id
        int task;
        int throwAt;  // 0: nothing thrown
        int status;
    };
    const std::vector<Case> cases = {
        {"security road", 1503, 152, 0, 0},
        {"security road, the second group throws", 1611, 152, 2, 1},
        {"client owners", 1504, 153, 0, 0},
        {"client owners, the first owner throws", 1612, 153, 1, 1},
    };
    for (long long job : {1611, 1612})
        exec("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (" + std::to_string(job) + ", " +
             (job == 1611 ? "152" : "153") + ", 2, 0)");
    ASSERT_EQ(scalar("SELECT userId || '/' || ownerId FROM TM_Task WHERE taskId IN (152, 153) ORDER BY taskId"), "2/1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = storedState(c.job, c.task);
        g_injection.calls = 0;
        g_injection.at = c.throwAt;
        g_injection.throwIt = c.throwAt != 0;
        EXPECT_EQ(runJob(c.job, c.task), c.status) << jobLog(c.job);
        EXPECT_EQ(storedState(c.job, c.task), before) << jobLog(c.job);
    }
    EXPECT_EQ(scalar("SELECT group_concat(userId || '/' || ownerId, ' ') FROM TM_Task WHERE taskId IN (152, 153)"),
              "2/1 3/1");
}

TEST_F(SecurityRoad, AFailedClientOwnerDecidesTheJobAndRecordsItsCause) {
    // The first owner's report meets a database error; the later owners'
    // reports succeed and do not hide it.
    g_injection.at = 1;
    growthTableAwayDuringTheReport(databasePath());

    EXPECT_EQ(runJob(1502, 151), 3) << jobLog(1502);
    EXPECT_EQ(g_injection.calls.load(), 3);
    const auto causes = harness->jobManager().pendingCauses(1502);
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0].messageId, genReportBase::getGUIErrorId(static_cast<genRepStatus>(3)));
}

TEST_F(SecurityRoad, TheOwnerStateUnreadableEndsTheJobWith3BeforeAnyRoad) {
    // Neither road is safe without the owner's state: no group runs, no
    // report goes out in the owner's name, and nobody hears of a disabled
    // owner.
    exec("ALTER TABLE UMUsers RENAME TO UMUsers_away");
    EvEventJournal::clear();
    EXPECT_EQ(runJob(1501, 150), 3) << jobLog(1501);
    EXPECT_EQ(g_injection.calls.load(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM TM_JobOptionsXML WHERE jobId = 1501"), "0");
    const auto causes = harness->jobManager().pendingCauses(1501);
    ASSERT_EQ(causes.size(), 1u);
    EXPECT_EQ(causes[0].messageId, genReportBase::getGUIErrorId(static_cast<genRepStatus>(3)));
    for (const auto& e : EvEventJournal::entriesForJob(1501)) EXPECT_NE(e.eventId, 0x2300094Fu);
    EXPECT_EQ(smtp.messageCount(), 0u);
}

TEST_F(SecurityRoad, AFailureBeforeAnyRewriteStoresNothing) {
    // The permission sort cannot be answered: the road ends before any
    // rewrite, and nothing is stored for the job (not even the original).
    exec(
        "INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions) VALUES "
        "(160, 'broken', 7713, 1, 1, 2, '<TMMsg_JobOption><reportJobOption><reportOption>"
        "<commonOpt endUserSecurity=\"1\"><EmailUsers userId=\"6\"/></commonOpt></reportOption>"
        "</reportJobOption></TMMsg_JobOption>')");
    exec("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (1650, 160, 2, 0)");
    // The bodies are loaded when the process first opens the database.
    EXPECT_EQ(storedState(1650, 160).find("<error"), std::string::npos);
    exec(
        "UPDATE rpt_sqlite_bodies SET body = 'SELECT NULL AS display_result;' "
        "WHERE name = 'sec_sortUsersOrGroupsByPermissions' COLLATE NOCASE");
    dbconfig::resetThreadConnection();
    EXPECT_EQ(runJob(1650, 160), 1) << jobLog(1650);
    EXPECT_EQ(scalar("SELECT count(*) FROM TM_JobOptionsXML WHERE jobId = 1650"), "0");
    EXPECT_EQ(smtp.messageCount(), 0u);
    EXPECT_TRUE(logs->contains("Failed to call Sec_sortUsersOrGroupsByPermissions"));
}

TEST_F(SecurityRoad, NoReportWithoutAnEnabledRecipientOrForADisabledOwner) {
    // Only a disabled user and a disabled group: the road ends with 1 before
    // anything is stored.
    exec(
        "INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions) VALUES "
        "(161, 'nobody', 7713, 1, 1, 2, '<TMMsg_JobOption><reportJobOption><reportOption>"
        "<commonOpt endUserSecurity=\"1\" emailType=\"2\"><EmailUsers userId=\"4\"/>"
        "<EmailUserGroups userGroupId=\"4\"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>')");
    exec("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (1661, 161, 2, 0)");
    EXPECT_EQ(runJob(1661, 161), 1) << jobLog(1661);
    EXPECT_EQ(scalar("SELECT count(*) FROM TM_JobOptionsXML WHERE jobId = 1661"), "0");
    EXPECT_TRUE(logs->contains("Failed to call InitEndUserSecurity"));

    // The security task of a disabled owner runs the plain road: the owner
    // check ends it with 55 (only the failure notice may go out).
    exec("UPDATE TM_Task SET ownerId = 4 WHERE taskId = 150");
    exec("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (1662, 150, 2, 0)");
    EXPECT_EQ(runJob(1662, 150), 55) << jobLog(1662);
    EXPECT_EQ(scalar("SELECT count(*) FROM TM_JobOptionsXML WHERE jobId = 1662"), "0");
    EXPECT_EQ(logs->count("permStr = "), 0u);
}

TEST_F(SecurityRoad, EachOwnersReportFindsItsOwnSelectionStored) {
    EXPECT_EQ(runJob(1502, 151), 0) << jobLog(1502);
    mails(3, 1502);
    std::lock_guard<std::mutex> lock(g_seenLock);
    ASSERT_EQ(g_seen.size(), 3u);
    // laptop_01 and laptopx01, sqlprod01, fileserver01 (client ids).
    EXPECT_EQ(g_seen[0].storedSelectionIds, "1:10 1:11");
    EXPECT_EQ(g_seen[1].storedSelectionIds, "1:4");
    EXPECT_EQ(g_seen[2].storedSelectionIds, "1:3");
}

TEST_F(SecurityRoad, ClientOwnersGetOneReportEachWithTheirClients) {
    const std::string before = storedState(1502, 151);
    EXPECT_EQ(runJob(1502, 151), 0) << jobLog(1502);
    std::vector<Mail> all = mails(3, 1502);
    ASSERT_EQ(all.size(), 3u) << jobLog(1502);

    // One report life per owner, in owner order, each with the selection
    // narrowed to the owner's clients, in the report's options and in the
    // job's stored options while it ran.
    const std::vector<std::vector<std::string>> selections = {
        {"laptop_01", "laptopx01"}, {"sqlprod01"}, {"fileserver01"}};
    {
        std::lock_guard<std::mutex> lock(g_seenLock);
        ASSERT_EQ(g_seen.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(g_seen[i].selection, selections[i]) << i;
            EXPECT_EQ(g_seen[i].stored, selections[i]) << i;
        }
    }
    // Each report goes to its owner only.
    for (const char* address :
         {"ana.torres@corp.example.net", "john.smith@corp.example.net", "maria.lee@corp.example.net"}) {
        const Mail* m = mailTo(all, address);
        ASSERT_NE(m, nullptr) << address;
        EXPECT_EQ(m->to, (std::set<std::string>{address}));
        EXPECT_FALSE(m->report.empty()) << address;
    }
    // The owner's name joins the report's file name.
    std::vector<std::string> files = inst->list("Reports");
    for (const char* owner : {"_atorres_", "_jsmith_", "_mlee_"})
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [owner](const std::string& f) {
            return f.find(owner) != std::string::npos;
        })) << owner;
    EXPECT_EQ(storedState(1502, 151), before);
}

// A report of a kind whose criteria section lists the selected clients:
// only the header with its criteria, then the notes.
class CriteriaOnlyReport : public genReportBase {
public:
    CriteriaOnlyReport(unsigned long long type, unsigned long long jobId)
        : genReportBase(type, static_cast<unsigned long>(jobId)) {}
    int32_t generateReport() override {
        insertRptHeader();
        insertNotes(0, nullptr);
        return 0;
    }
};

TEST_F(SecurityRoad, ClientOwnersSeeTheirClientsInTheCriteriaSection) {
    const std::string className = EvRptReportClassName(7715);
    ASSERT_FALSE(className.empty());
    EvRptRegisterReportClass(className, [](unsigned long long type, unsigned long long jobId) -> genReportBase* {
        return new CriteriaOnlyReport(type, jobId);
    });
    const std::string options = scalar("SELECT xmlOptions FROM TM_Task WHERE taskId = 151");
    std::string summary = options;
    summary.replace(summary.find("reportType=\"7713\""), 17, "reportType=\"7715\"");
    exec(
        "INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions) VALUES "
        "(162, 'owners summary', 7715, 1, 1, 2, " +
        sectest::sqlText(summary) + ")");
    exec("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (1680, 162, 2, 0)");

    harness->submit(1680, "-t 7715 -a 162 -j 1680");
    int status = -1;
    EXPECT_TRUE(harness->jobManager().waitForCompletion(1680, kWaitMs, &status));
    EvRptRegisterReportClass(className, nullptr);
    EXPECT_EQ(status, 0) << jobLog(1680);
    std::vector<Mail> all = mails(3, 1680);
    ASSERT_EQ(all.size(), 3u) << jobLog(1680);

    struct Expect {
        const char* address;
        std::vector<std::string> shown, hidden;
    };
    const std::vector<Expect> expected = {
        {"ana.torres@corp.example.net", {"Laptop 01", "Laptop X01"}, {"SQL Production 01", "File Server 01"}},
        {"john.smith@corp.example.net", {"SQL Production 01"}, {"Laptop 01", "File Server 01"}},
        {"maria.lee@corp.example.net", {"File Server 01"}, {"Laptop 01", "SQL Production 01"}},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.address);
        const Mail* m = mailTo(all, e.address);
        ASSERT_NE(m, nullptr);
        const size_t at = m->report.find("Report criteria:");
        ASSERT_NE(at, std::string::npos) << m->report.substr(0, 1500);
        const std::string criteria = m->report.substr(at, m->report.find("</UL>", at) - at);
        for (const std::string& c : e.shown) EXPECT_NE(criteria.find(c), std::string::npos) << c << "\n" << criteria;
        for (const std::string& c : e.hidden) EXPECT_EQ(criteria.find(c), std::string::npos) << c << "\n" << criteria;
    }
}

TEST_F(SecurityRoad, ClientOwnersInsideAPermissionGroup) {
    // End-user security on a client owners task: the one permission group
    // (atorres) runs the client owners report, one life per owner, each
    // mailed to the owner and to the group; the options come back twice
    // over, the group's after the owners, the job's after the group.
    std::string options = scalar("SELECT xmlOptions FROM TM_Task WHERE taskId = 151");
    options.replace(options.find("<commonOpt "), 11, "<commonOpt endUserSecurity=\"1\" ");
    options.replace(options.find("</commonOpt>"), 12, "<EmailUsers userId=\"6\"/></commonOpt>");
    exec(
        "INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions) VALUES "
        "(163, 'secured owners', 7713, 1, 1, 2, " +
        sectest::sqlText(options) + ")");
    exec("INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (1690, 163, 2, 0)");
    const std::string before = storedState(1690, 163);

    EXPECT_EQ(runJob(1690, 163), 0) << jobLog(1690);
    std::vector<Mail> all = mails(3, 1690);
    ASSERT_EQ(all.size(), 3u) << jobLog(1690);
    for (const char* owner : {"john.smith@corp.example.net", "maria.lee@corp.example.net"}) {
        const Mail* m = mailTo(all, owner);
        ASSERT_NE(m, nullptr) << owner;
        EXPECT_EQ(m->to, (std::set<std::string>{owner, "ana.torres@corp.example.net"}));
        // Run with atorres' rights: no figures of the domain.
        EXPECT_NE(m->report.find(kNotVisible), std::string::npos) << owner;
    }
    EXPECT_EQ(storedState(1690, 163), before);
}

TEST_F(SecurityRoad, ClientOwnersStopWhenTheNextReportCannotBeMade) {
    // The second owner's report object cannot be created: the call ends, the
    // options go back, and the job does not loop.
    std::atomic<int> made{0};
    EvRptRegisterReportClass("genReportsHiveCellGrowth",
                             [&made](unsigned long long, unsigned long long jobId) -> genReportBase* {
                                 if (++made >= 2) return nullptr;
                                 return new genReportsHiveCellGrowth(jobId);
                             });
    const std::string before = storedState(1502, 151);
    EXPECT_NE(runJob(1502, 151), 0) << jobLog(1502);
    EXPECT_EQ(made.load(), 2);
    EXPECT_TRUE(smtp.waitForMessages(1));
    EXPECT_EQ(smtp.messageCount(), 1u);
    EXPECT_EQ(storedState(1502, 151), before);
    EXPECT_TRUE(logs->contains("Failed to create a new report object"));
}

}  // namespace
