// Helpers of the criteria tests: one demo management database for the test
// program (a throw-away installation), a report object writing into a file
// of it, option messages built by field name, and golden-file comparison.
//
// Golden files live in tests/golden/criteria/.  Run with RPT_UPDATE_GOLDEN=1
// to (re)write them from the output.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "CNMessageBase.h"
#include "DBtable.h"
#include "DemoInstallation.h"
#include "Golden.h"
#include "SqliteExec.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "genReportBase.h"
#include "rptCriteria.h"

namespace crittest {

using testfiles::readFile;

inline std::string goldenPath(const std::string& name) { return goldenFilePath("criteria", name); }

inline void expectGolden(const std::string& name, const std::string& actual) {
    expectGoldenFile("criteria", name, actual);
}

// One demo database per test program (the program's shared demo
// installation, DemoInstallation.h), which stays focused while the tests
// run; local time is UTC so that time texts are stable.
class DemoDb {
public:
    static DemoDb& get() {
        static DemoDb instance;
        return instance;
    }
    TempInstallation& installation() { return m_inst; }
    const std::string& path() const { return m_path; }
    // Runs SQLite statements on the demo database (set-up only).
    void exec(const std::string& sql) { execSqlite(m_path, sql); }

private:
    DemoDb() : m_inst(utcDemoInstallation()), m_path(m_inst.path(kManagementDb)) {}
    static TempInstallation& utcDemoInstallation() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        TempInstallation& inst = sharedDemoInstallation("rpt-criteria");
        // The periods here end at the report's time: the database keeps no
        // clock of its own (as a management database).
        execSqlite(inst.path(kManagementDb), "DELETE FROM RptDemoClock;");
        return inst;
    }
    TempInstallation& m_inst;
    std::string m_path;
};

// A report of a type writing format `format` into a file of the
// installation; its task's flag word is `flags` (through the task seam).
class Report {
public:
    Report(long type, long format, uint64_t flags = 0, long jobId = 77)
        : m_rpt(static_cast<unsigned long>(type), static_cast<unsigned long>(jobId)) {
        DemoDb::get();
        s_flags = flags;
        rptcrit::TaskOptionSource source;
        source.bitOptions = [](long, uint64_t& bits) {
            bits = s_flags;
            return true;
        };
        rptcrit::setTaskOptionSource(source);
        m_rpt.setFormat(format);
        m_rpt.setReportTime(1765000000);  // 2025-12-06 05:46:40 UTC
        commonOpt()->setInt64("reportType", type);
        m_path = DemoDb::get().installation().path("Reports/criteria_" + std::to_string(++s_counter) + ".out");
        m_rpt.setReportFile(m_path.c_str());
    }
    ~Report() {
        closeFile();
        rptcrit::setTaskOptionSource(rptcrit::TaskOptionSource());
    }
    genReportBase& rpt() { return m_rpt; }
    genReportBase* operator->() { return &m_rpt; }
    CNMessageBase& options() { return m_rpt.reportOptionForUpdate(); }
    CNMessageBase* commonOpt() { return options().object("commonOpt"); }
    CNMessageBase* sub(const char* name) { return options().object(name); }
    // The time range of the options.
    CNMessageBase* range() { return options().object("timeRange"); }
    void closeFile() {
        if (m_rpt.getRptFile()) {
            std::fclose(m_rpt.getRptFile());
            m_rpt.setRptFile(nullptr);
        }
    }
    // Closes the file and returns what was written.
    std::string output() {
        closeFile();
        return readFile(m_path);
    }

private:
    static inline uint64_t s_flags = 0;
    static inline int s_counter = 0;
    genReportBase m_rpt;
    std::string m_path;
};

}  // namespace crittest
