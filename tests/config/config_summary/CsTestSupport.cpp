#include "CsTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <ctime>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "genReportBase.h"
#include "report/config/config_summary/genReportsStorageAssociation.h"
#include "report/config/genReportsUserCapability.h"

namespace cstest {

namespace {
TempInstallation* g_inst = nullptr;
std::atomic<unsigned long long> g_file{0};
}  // namespace

// Creates the installation on first use and returns the same one afterwards. g_inst is set before
// the warm-up run, because that run reaches generate, which would call back here while the pointer
// was null.
TempInstallation& installation() {
    if (!g_inst) {
        g_inst = &sharedDemoInstallation("rpt-config-summary");
        g_inst->setSetting("Reports", "nDebugLevel", "10");
        // A first run opens the database through the database layer, so that
        // the bodies are loaded before a test stands its own in.
        runCapability(RunSetup());
    }
    return *g_inst;
}

std::string databasePath() { return installation().path(kManagementDb); }

std::string scalar(const std::string& sql) { return scalarSqlite(databasePath(), sql, "", ""); }

// Formats 2 and 5 alone carry a delimiter. reportOptionAttributes is pasted straight after the
// element name, so it must begin with a space when not empty.
std::string optionsXml(long type, const RunSetup& s) {
    const std::string delimiter = s.format == 2 || s.format == 5 ? " delimiter=\",\"" : "";
    return "<TMMsg_JobOption><reportJobOption><reportOption" + s.reportOptionAttributes + "><commonOpt reportType=\"" +
           std::to_string(type) + "\" userId=\"" + std::to_string(s.userId) + "\"><outputOptions format=\"" +
           std::to_string(s.format) + "\"" + delimiter + "/><locale localeId=\"0\"/></commonOpt>" + s.reportOptionXml +
           "</reportOption></reportJobOption></TMMsg_JobOption>";
}

// Storing the job selection comes last, once options, user and format are in place. The fixed
// report time keeps the clock out of the output.
void setUp(genReportBase& report, long type, const RunSetup& s) {
    CNMessageBase options(12, 262);
    EXPECT_EQ(options.unserialize(optionsXml(type, s)), 0);
    report.setReportOptions(options);
    report.setUserId(s.userId);
    report.setFormat(s.format);
    if (s.format == 2 || s.format == 5) report.setTextDelim(",");
    report.setReportTitle();
    report.setReportTime(static_cast<time_t>(1797000000));
    EXPECT_EQ(report.storeJobSelection(), 0);
}

// Replaces what an earlier call stored for the job: its old ids are deleted first, so empty ids
// leave the job with none.
void storeSelection(long long job, long long user, const std::vector<std::pair<int, long long>>& ids) {
    const std::string j = std::to_string(job);
    std::string sql = "DELETE FROM RptJobSelectionIds WHERE reportJobId = " + j +
                      "; INSERT OR REPLACE INTO RptJobSelection (reportJobId, userId) VALUES (" + j + ", " +
                      std::to_string(user) + ");";
    for (const auto& id : ids)
        sql += " INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (" + j + ", " +
               std::to_string(id.first) + ", " + std::to_string(id.second) + ");";
    execSqlite(databasePath(), sql);
}

// The row lives as long as this object. Ids count up from 97700001, so that the destructor can
// delete exactly its own row.
Grant::Grant(long long user, int entityType, long long entityId) : m_id(0) {
    static long long next = 97700000;
    m_id = ++next;
    execSqlite(databasePath(), "INSERT INTO UMSecurityAssociations (id, userId, userGroupId, entityType, entityId, "
                               "capabilities) VALUES (" +
                                   std::to_string(m_id) + ", " + std::to_string(user) + ", 0, " +
                                   std::to_string(entityType) + ", " + std::to_string(entityId) + ", 1);");
}

Grant::~Grant() {
    execSqlite(databasePath(), "DELETE FROM UMSecurityAssociations WHERE id = " + std::to_string(m_id) + ";");
}

// The counter gives each run its own file name. The file is flushed before it is read, and removed
// only after its text is in run.output.
ReportRun generate(genReportBase& report, const std::string& extension) {
    if (!g_inst) installation();
    ReportRun run;
    const std::string path = g_inst->path("Reports/cs-" + std::to_string(++g_file) + extension);
    EXPECT_TRUE(report.setReportFile(path.c_str()));
    run.status = report.generateReport();
    run.databaseError = report.hasDatabaseError();
    report.flushFile();
    run.output = testfiles::readFile(path);
    report.discardReportFiles();
    std::remove(path.c_str());
    return run;
}

ReportRun runCapability(const RunSetup& s) {
    static std::atomic<unsigned long long> job{779900};
    genReportsUserCapability report(++job);
    setUp(report, 7799, s);
    return generate(report, s.format == 2 || s.format == 5 ? ".csv" : ".html");
}

// Gives the output from the first occurrence of text onwards, or an empty string when it is
// absent.
std::string from(const std::string& output, const std::string& text) {
    const size_t at = output.find(text);
    return at == std::string::npos ? std::string() : output.substr(at);
}

// Rows "SELECT 1" and "SELECT 2" with inputs "1" give "SELECT * FROM (SELECT 1 UNION ALL SELECT 2)
// WHERE 1;". At least one row is needed for valid SQL.
std::string unionBody(const std::vector<std::string>& rows, const std::string& inputs) {
    std::string all;
    for (const std::string& r : rows) all += (all.empty() ? "" : " UNION ALL ") + r;
    return "SELECT * FROM (" + all + ") WHERE " + inputs + ";";
}

std::string sqlText(const char* value) { return value ? "'" + std::string(value) + "'" : std::string("NULL"); }

ReportRun runSummaryOption(int flag, long format) {
    static unsigned long long job = 773600;
    genReportsStorageAssociation report(++job);
    RunSetup setup;
    setup.format = format;
    setup.reportOptionXml = "<configSummaryOptions flag" + std::to_string(flag) + "=\"1\"/>";
    setUp(report, 7731, setup);
    return generate(report, format == 2 ? ".csv" : ".html");
}

// The title must fill a whole line with a line before it. The result runs to the next blank line,
// keeping the last row's line break, or to the end of the output if there is none.
std::string textTable(const std::string& output, const std::string& title) {
    const size_t at = output.find("\n" + title + "\n");
    if (at == std::string::npos) return "";
    const size_t end = output.find("\n\n", at + 1);
    return output.substr(at + 1, end == std::string::npos ? std::string::npos : end - at);
}

// The demo's client body narrowed to some clients, in the order given.
std::string clientsBody(const std::vector<int>& ids, bool repeatFirst) {
    std::string body = testfiles::readFile(std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/RptGetClients.sql");
    // Drop the comment lines and the final ";".
    std::string select;
    size_t from = 0;
    while (from < body.size()) {
        size_t end = body.find('\n', from);
        if (end == std::string::npos) end = body.size();
        const std::string line = body.substr(from, end - from);
        if (line.rfind("--", 0) != 0) select += line + "\n";
        from = end + 1;
    }
    // The statement is nested in parentheses below, where a semicolon would end it too early.
    select = select.substr(0, select.rfind(';'));
    std::string list, order;
    // Ids 5 and 3 give the list "5,3" and the order " WHEN 5 THEN 0 WHEN 3 THEN 1", so client 5
    // sorts first whatever its id.
    for (size_t i = 0; i < ids.size(); ++i) {
        list += (i ? "," : "") + std::to_string(ids[i]);
        order += " WHEN " + std::to_string(ids[i]) + " THEN " + std::to_string(i);
    }
    std::string out = "SELECT * FROM (" + select + ") WHERE \"id\" IN (" + list + ")";
    // UNION ALL keeps the duplicate, and both copies get rank 0, so they come out next to each
    // other at the top. ids must not be empty here.
    if (repeatFirst) {
        out = "SELECT * FROM (" + out + " UNION ALL SELECT * FROM (" + select + ") WHERE \"id\" = " +
              std::to_string(ids[0]) + ")";
    }
    return out + " ORDER BY CASE \"id\"" + order + " END;";
}

}  // namespace cstest
