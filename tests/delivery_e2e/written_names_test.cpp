// Links at the names a report job writes.  For each format a clean job is
// run first while the report folders are watched (inotify): every name the
// job creates there, lasting or temporary, is a name the system writes.
// Then, for each of those names in turn, a link to a file outside is put
// at the name before a job of the same task, and the file outside must not
// change, whatever the job's status.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DBtable.h"
#include "DemoInstallation.h"
#include "EvReportMgr.h"
#include "LoopbackServers.h"
#include "SectionReport.h"
#include "ServiceHarness.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "genReportBase.h"

namespace {

constexpr long kWaitMs = 180000;

// Names created in watched folders (relative to the installation), while
// it lives.
class CreatedNames {
public:
    CreatedNames(const std::string& home, const std::vector<std::string>& folders) : m_fd(inotify_init1(IN_NONBLOCK)) {
        for (const auto& f : folders)
            m_folders[inotify_add_watch(m_fd, (home + "/" + f).c_str(), IN_CREATE | IN_MOVED_TO)] = f;
    }
    ~CreatedNames() { ::close(m_fd); }
    std::set<std::string> read() {
        std::set<std::string> names;
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0) break;
            for (char* p = buffer; p < buffer + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                if (e->len) names.insert(m_folders[e->wd] + "/" + e->name);
                p += sizeof(inotify_event) + e->len;
            }
        }
        return names;
    }

private:
    int m_fd;
    std::map<int, std::string> m_folders;
};

struct Format {
    const char* label;
    int reportType;
    int owner;  // 4: a disabled owner (status 55 and the failure notice)
    const char* outputAttrs;
    const char* nameTemplate;  // "NAME" becomes the run's own base name
};

class WrittenNames : public ::testing::Test {
protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        // The shared demo database first: it is made in an installation of its own.
        const std::string demo = sharedDemoInstallation("rpt-links-demo").path(kManagementDb);
        inst.reset(new TempInstallation("rpt-links"));
        inst->setSetting("Reports", "nScheduledReportsMaxThreads", "4");
        inst->setSetting("Reports", "sSaveToLocationRoots", inst->home());
        inst->writeFile("SavedReports/.keep", "");
        inst->writeFile("outside/.keep", "");
        inst->writeFile("Reports/XSLs/sheet.xsl",
                        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                        "<xsl:output method=\"html\"/><xsl:template match=\"/\"><html><body>"
                        "<xsl:value-of select=\"count(/QZReportData)\"/></body></html></xsl:template>"
                        "</xsl:stylesheet>");
        installDatabaseCopy(*inst, demo);
        ASSERT_TRUE(smtp.start()) << smtp.lastError();
        loopback::useSmtpSink(*inst, smtp);
        logs.reset(new LogCapture());
        harness.reset(new ServiceHarness());
        ASSERT_NE(harness->service(), nullptr);
        ASSERT_TRUE(
            EvRptRegisterReportClass(EvRptReportClassName(7715), [](unsigned long long t, unsigned long long j) {
                return static_cast<genReportBase*>(new SectionReport(t, j));
            }));
    }
    void TearDown() override {
        EvRptRegisterReportClass(EvRptReportClassName(7715), nullptr);
        harness.reset();
        logs.reset();
        dbconfig::resetThreadConnection();
        inst.reset();
    }

    // A task of the format whose report is called base, run by a new job;
    // the job's status.
    int run(const Format& f, const std::string& base) {
        std::string name = f.nameTemplate;
        name.replace(name.find("NAME"), 4, base);
        std::string output = f.outputAttrs;
        const size_t home = output.find("HOME");
        if (home != std::string::npos) output.replace(home, 4, inst->home());
        const std::string options =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_JobOption><reportJobOption>"
            "<reportOption><commonOpt reportType=\"" +
            std::to_string(f.reportType) + "\" userId=\"1\" emailType=\"0\" fileNameTemplate=\"" + name +
            "\"><outputOptions " + output +
            "/><saveToLocation destination=\"[TAVOLYHOME]/SavedReports\"/><locale localeId=\"0\"/>"
            "<EmailAddresses>ops@example.com</EmailAddresses></commonOpt></reportOption></reportJobOption>"
            "</TMMsg_JobOption>";
        const long long id = ++m_lastId;
        execSqlite(inst->path(kManagementDb),
                   "INSERT INTO TM_Task (taskId, taskName, reportType, ownerId, userId, runMode, xmlOptions) VALUES (" +
                       std::to_string(id) + ", 'links', " + std::to_string(f.reportType) + ", " +
                       std::to_string(f.owner) + ", 1, 2, " + sqlText(options) +
                       ");"
                       "INSERT INTO TM_JobTask (jobId, taskId, runMode, requestId) VALUES (" +
                       std::to_string(id) + ", " + std::to_string(id) + ", 2, 0);");
        return harness->runJob(id, f.reportType, id, kWaitMs);
    }

    std::unique_ptr<TempInstallation> inst;
    std::unique_ptr<LogCapture> logs;
    std::unique_ptr<ServiceHarness> harness;
    loopback::SmtpSink smtp;
    long long m_lastId = 98000;
};

}  // namespace

TEST_F(WrittenNames, NoLinkTargetChangesWhateverNameItSitsAt) {
    const Format formats[] = {
        {"HTML", 7713, 1, "format=\"1\"", "NAME.html"},
        {"text", 7713, 1, "format=\"2\" delimiter=\",\"", "NAME.csv"},
        {"multi-file text", 7715, 1, "format=\"2\" delimiter=\",\"", "NAME.csv"},
        {"XML and style sheet", 7713, 1, "format=\"10\" styleSheet=\"HOME/Reports/XSLs/sheet.xsl\"", "NAME.html"},
        {"PDF", 7713, 1, "format=\"6\"", "NAME.pdf"},
        {"failed (disabled owner)", 7713, 4, "format=\"1\"", "NAME.html"},
    };
    const std::vector<std::string> folders{"Reports", "SavedReports"};
    int victims = 0;
    for (const Format& f : formats) {
        SCOPED_TRACE(f.label);
        // The names a clean job writes; the ones that carry the report's base
        // name are the system's fixed names (others are random temporaries,
        // made new with an exclusive create).
        std::set<std::string> names;
        const std::string cleanJob = std::to_string(m_lastId + 1);  // names may carry the job id
        {
            CreatedNames watch(inst->home(), folders);
            const int status = run(f, "clean");
            EXPECT_EQ(status, f.owner == 4 ? 55 : 0) << logs->all();
            for (const auto& n : watch.read())
                if (n.find("clean") != std::string::npos) names.insert(n);
        }
        EXPECT_GE(names.size(), 2u) << "too few names seen";
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            // A base name of this run alone: a later removal of an earlier
            // run's file never meets this run's link.
            const std::string base = "run" + std::to_string(++victims);
            std::string linked = name;
            linked.replace(linked.find("clean"), 5, base);
            const size_t job = linked.find(cleanJob);
            if (job != std::string::npos) linked.replace(job, cleanJob.size(), std::to_string(m_lastId + 1));
            const std::string victim = inst->path("outside/victim" + std::to_string(victims));
            inst->writeFile("outside/victim" + std::to_string(victims), "keep");
            ASSERT_EQ(::symlink(victim.c_str(), inst->path(linked).c_str()), 0) << linked;
            const std::set<std::string> outsideBefore = [&] {
                auto l = inst->list("outside");
                return std::set<std::string>(l.begin(), l.end());
            }();
            const int status = run(f, base);
            EXPECT_EQ(inst->readFile("outside/victim" + std::to_string(victims)), "keep") << "status " << status << "\n"
                                                                                          << logs->all();
            struct stat st {};
            EXPECT_EQ(::lstat(victim.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            auto after = inst->list("outside");
            EXPECT_EQ(std::set<std::string>(after.begin(), after.end()), outsideBefore);
        }
    }
}
