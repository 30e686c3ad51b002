// The alert export, called as the platform's alert module calls it: the
// entry found by name in the built library.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "LogCapture.h"
#include "SqliteExec.h"
#include "WebConsoleServer.h"

namespace {

using loopback::WebConsoleServer;
using AlarmEntry = int (*)(int, CNMessageBase&);

// RTLD_NOW resolves the library's symbols at once, so a missing one fails here and not in the
// middle of a test. The handle is not closed, because the returned pointer is valid only while the
// library stays loaded. Null means that the library or the name was not found.
AlarmEntry alarmEntry() {
    void* handle = ::dlopen(RPT_LIBRARY_PATH, RTLD_NOW);
    if (!handle) return nullptr;
    return reinterpret_cast<AlarmEntry>(::dlsym(handle, "generateAlarmMethod"));
}

// A plain copy of the message, so that a test can compare whole lists at once.
struct Results {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// The column names lie in one object called "columns", while each entry of the "rows" list carries
// its own "values". An empty message gives empty lists.
Results read(const CNMessageBase& results) {
    Results r;
    r.columns = results.getObject(std::string("columns")).getStringList(std::string("columnNames"));
    for (const auto& row : results.getList(std::string("rows")))
        r.rows.push_back(row.getStringList(std::string("values")));
    return r;
}

// Row i holds "client" plus i and the number i, so the last row read tells how many came before
// it. With 0 rows only the header is left; the second argument goes in front of that header.
std::string csvOf(int dataRows, const std::string& before = "") {
    std::string csv = before + "\"Client\",\"Failed jobs\"\n";
    for (int i = 1; i <= dataRows; ++i) csv += "\"client" + std::to_string(i) + "\",\"" + std::to_string(i) + "\"\n";
    return csv;
}

// Each test gets its own temporary installation with the demo database, the certificate file of
// the test console and a token file that only its owner can read. The console address is not set
// here, as each test picks its own.
class AlertExport : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside the helper would only leave the helper. The macro ends the set-up
        // as well, so no test runs on a half-built database.
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
        inst.setSetting("InternetGateway", "sCAFile", WebConsoleServer::caFile());
        inst.writeFile("Base/webconsole_tokens", "1 alert-token-SECRET\n");
        ::chmod(inst.path("Base/webconsole_tokens").c_str(), 0600);
        entry = alarmEntry();
        ASSERT_NE(entry, nullptr) << ::dlerror();
    }

    // The old row is deleted first, so a value from the case before cannot stay behind. With
    // nullptr nothing is inserted, which is how a test gets the default.
    void setRowCount(const char* value) {
        execSqlite(inst.path(kManagementDb), "DELETE FROM QZGlobalParam WHERE name = 'nAlertRowCount'");
        if (value)
            execSqlite(inst.path(kManagementDb),
                       std::string("INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES "
                                   "(9001, 'nAlertRowCount', '") +
                           value + "', 0, 0)");
    }

    TempInstallation inst{"rpt-alert"};
    AlarmEntry entry = nullptr;
};

// The limit is 50 when the parameter is absent or is not a clean number, so "3x" means 50 and not
// 3. Zero gives the header without rows, and a negative number lifts the limit. Empty lines are
// skipped and do not count as rows.
TEST_F(AlertExport, RowLimitAndEmptyLines) {
    struct Case {
        const char* name;
        const char* count;  // nullptr: absent
        std::string csv;
        size_t rows;
    };
    const std::vector<Case> cases = {
        {"count absent", nullptr, csvOf(120), 50},
        {"count 0", "0", csvOf(120), 0},
        {"negative count", "-1", csvOf(120), 120},
        {"count 3", "3", csvOf(120), 3},
        {"count with junk", "3x", csvOf(120), 50},
        {"empty lines before the header and between rows", "5", csvOf(0, "\n\n") + "\n\"a\",\"1\"\n\n\"b\",\"2\"\n", 2},
        {"header only", nullptr, csvOf(0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new console for each case starts with an empty request log, so the single request
        // checked below belongs to this call.
        WebConsoleServer console;
        console.setBody(c.csv);
        ASSERT_TRUE(console.start()) << console.lastError();
        inst.setSetting("WebConsole", "sConsoleURLs", console.consoleUrl());
        setRowCount(c.count);
        CNMessageBase results("App::ExternalQueryResults");
        ASSERT_TRUE(results.isValid());
        EXPECT_EQ(entry(31, results), 0);
        Results r = read(results);
        EXPECT_EQ(r.columns, (std::vector<std::string>{"Client", "Failed jobs"}));
        ASSERT_EQ(r.rows.size(), c.rows);
        // The last row shows that the first rows were kept, in their order: with a limit of 3 it
        // must be client3. The case with empty lines has no such names and is left out.
        if (c.rows > 0 && c.csv.find("client1") != std::string::npos) {
            EXPECT_EQ(r.rows.back(),
                      (std::vector<std::string>{"client" + std::to_string(c.rows), std::to_string(c.rows)}));
        }
        // Exactly one request is expected, so a repeated download would fail here.
        auto requests = console.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].target.rfind("/webconsole/reports/runReportAlarm.do?", 0), 0u);
        // The whole list is compared, so a new, missing or moved parameter fails the test.
        EXPECT_EQ(requests[0].queryKeys(), (std::vector<std::string>{"directDownload", "exportType", "isAlarm",
                                                                     "isRelative", "url", "filePrefix"}));
        EXPECT_EQ(requests[0].query("filePrefix"), "Failedjobslast24h");
        // The token travels in a header; the key list above shows that it is not part of the
        // address.
        EXPECT_EQ(requests[0].header("zsdktoken"), "alert-token-SECRET");
        EXPECT_FALSE(requests[0].has("localeName"));
    }
}

// A failed call gives 1, logs the reason and changes nothing in the message it was given.
TEST_F(AlertExport, UnknownAlertOrNoConsoleLeavesTheResultsUntouched) {
    // This console answers, but without the disposition that marks a download, so its reply must
    // not be taken for a report. The unknown alert uses the same console, yet fails earlier, when
    // its details are looked up.
    WebConsoleServer errorPage(WebConsoleServer::NoDisposition);
    ASSERT_TRUE(errorPage.start()) << errorPage.lastError();
    struct Case {
        const char* name;
        int alarmId;
        std::string consoles;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"unknown alert", 999, errorPage.consoleUrl(), "Failed to get alarm details form alarm id [999]"},
        {"no disposition from any console", 31, errorPage.consoleUrl(),
         "Failed to generate alarm using any web console."},
        {"demo consoles do not answer", 31, "", "Failed to generate alarm using any web console."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inst.setSetting("WebConsole", "sConsoleURLs", c.consoles);
        CNMessageBase results("App::ExternalQueryResults");
        // A column set beforehand shows that a failed call neither clears the message nor adds to
        // it.
        results.object(std::string("columns"))->addString(std::string("columnNames"), "kept");
        // Created anew for each case, right before the call, so a line logged by the case before
        // cannot satisfy the check.
        LogCapture logs;
        EXPECT_EQ(entry(c.alarmId, results), 1);
        EXPECT_EQ(read(results).columns, std::vector<std::string>{"kept"});
        EXPECT_TRUE(read(results).rows.empty());
        EXPECT_TRUE(logs.contains(c.log)) << logs.all();
        EXPECT_FALSE(logs.contains("alert-token-SECRET"));
    }
    // Nothing of the failed calls stays in the report folder.
    for (const auto& n : inst.list("Reports")) EXPECT_EQ(n.find(".csv"), std::string::npos) << n;
}

TEST_F(AlertExport, TwoCallsForOneAlertWriteTwoFilesAndEachReadsItsOwn) {
    WebConsoleServer console;
    // The console fills in the number of the request, so each download has its own content and a
    // mix-up of the two files would show in the rows.
    console.setBody("\"Call\"\n\"{n}\"\n");
    ASSERT_TRUE(console.start()) << console.lastError();
    inst.setSetting("WebConsole", "sConsoleURLs", console.consoleUrl());
    CNMessageBase first("App::ExternalQueryResults"), second("App::ExternalQueryResults");
    ASSERT_EQ(entry(31, first), 0);
    ASSERT_EQ(entry(31, second), 0);
    EXPECT_EQ(read(first).rows, (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_EQ(read(second).rows, (std::vector<std::vector<std::string>>{{"2"}}));
    std::vector<std::string> files;
    // The length is checked before the ending, because size() is unsigned and subtracting 4 from a
    // shorter name would wrap round.
    for (const auto& n : inst.list("Reports"))
        if (n.rfind("Failedjobslast24h_", 0) == 0 && n.size() > 4 && n.substr(n.size() - 4) == ".csv")
            files.push_back(n);
    ASSERT_EQ(files.size(), 2u);
    // Two files with different names prove that the second call did not write over the first,
    // although both belong to the same alert.
    EXPECT_NE(files[0], files[1]);
}

TEST_F(AlertExport, OnlyTheRecordsUsedAreDownloaded) {
    // (The records of csvOf: a header of 23 bytes, then rows of 14 bytes
    // up to client9 and of 16 from client10: twelve rows end at byte 197.)
    struct Case {
        const char* name;
        const char* count;     // nullptr: absent (50)
        const char* maxBytes;  // [Reports] nAlertMaxDownloadBytes, nullptr: the default
        int served;            // data rows the console sends
        size_t rows;           // rows read
        size_t fileBytes;      // what the job kept of the download
    };
    // The download ends with the last record needed, so three rows out of 100,000 leave 23 + 42 =
    // 65 bytes. With a bound of 200 bytes a thirteenth row would end at 213, so the file stops at
    // 197 and holds no partial row. A list of twelve rows has the same 197 bytes when read to its
    // end.
    const std::vector<Case> cases = {
        {"the header and three rows of 100,000", "3", nullptr, 100000, 3, 23 + 3 * 14},
        {"a row count of 0: the header alone", "0", nullptr, 100000, 0, 23},
        {"a byte bound ends at the last whole row within it", nullptr, "200", 100000, 12, 197},
        {"every row of a short list, to its end", "-1", nullptr, 12, 12, 197},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files from the case before have to go, since the check below expects exactly one.
        for (const auto& n : inst.list("Reports")) ::unlink(inst.path("Reports/" + n).c_str());
        WebConsoleServer console;
        console.setBody(csvOf(c.served));
        ASSERT_TRUE(console.start()) << console.lastError();
        inst.setSetting("WebConsole", "sConsoleURLs", console.consoleUrl());
        // Both ways are needed because the installation is shared by the cases: without the
        // removal, the bound of 200 would still hold for the next one.
        if (c.maxBytes)
            inst.setSetting("Reports", "nAlertMaxDownloadBytes", c.maxBytes);
        else
            inst.removeSetting("Reports", "nAlertMaxDownloadBytes");
        setRowCount(c.count);
        CNMessageBase results("App::ExternalQueryResults");
        ASSERT_EQ(entry(31, results), 0);
        const Results r = read(results);
        EXPECT_EQ(r.columns, (std::vector<std::string>{"Client", "Failed jobs"}));
        ASSERT_EQ(r.rows.size(), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(r.rows.back(),
                      (std::vector<std::string>{"client" + std::to_string(c.rows), std::to_string(c.rows)}));
        }
        std::vector<std::string> files;
        for (const auto& n : inst.list("Reports"))
            if (n.size() > 4 && n.substr(n.size() - 4) == ".csv") files.push_back(n);
        ASSERT_EQ(files.size(), 1u);
        struct stat st {};
        ASSERT_EQ(::stat(inst.path("Reports/" + files[0]).c_str(), &st), 0);
        // The size on disk is compared and not just the rows read, as reading alone would not show
        // that surplus data had been stored.
        EXPECT_EQ(static_cast<size_t>(st.st_size), c.fileBytes);
    }
}

}  // namespace
