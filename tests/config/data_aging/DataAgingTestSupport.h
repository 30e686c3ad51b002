// Shared pieces of the data aging report tests: a report object driven on
// the test thread as the job manager sets it up, its steps run on a
// transaction of the test, and the work tables of the thread's connection.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DBtable.h"
#include "TempInstallation.h"
#include "report/config/data_aging/genReportsDataAgingTroubleShooting.h"

namespace datest {

// The report options of a run: report type 7739, HTML, aging as of
// `asOfDays` days from now, every storage policy.
std::string optionsXml(long long asOfDays = 0);

// A report object of job `jobId` with `optionsXml` set, as the job manager
// hands it over (no report file: the writer then writes nothing).
std::unique_ptr<genReportsDataAgingTroubleShooting> makeReport(unsigned long long jobId,
                                                               const std::string& options = optionsXml());

// A report whose steps a test runs by hand: it holds an open transaction
// (DBtran(true)) of the test thread, rolled back when the object ends
// unless the test committed it.
class StepRun {
public:
    explicit StepRun(unsigned long long jobId, const std::string& options = optionsXml());
    ~StepRun();
    genReportsDataAgingTroubleShooting& report() { return *m_report; }
    DBtran& tran() { return *m_report->transaction(); }
    // Runs SQL on the transaction; a failure fails the test.
    void exec(const std::string& sql);
    // Commits the transaction (what the steps wrote into permanent tables
    // becomes visible to scalarSqlite); the work tables stay on the
    // connection.
    void commit();

private:
    std::unique_ptr<genReportsDataAgingTroubleShooting> m_report;
};

// The SQL that puts the completed jobs of the job history on the copies of
// their policies (RptJcJobCopy) by the demo seed's own rule, for the jobs a
// fixture adds; rows already there stay as they are.
std::string jobsOnTheirCopies();

// A copy of the shared data aging demo installation named `name`, with the
// fixture SQL run on its management database and its jobs put on their
// copies (jobsOnTheirCopies).  Reset the thread's
// connection before the installation goes (closeFixture).
std::unique_ptr<TempInstallation> fixtureInstallation(const std::string& name, const std::string& fixtureSql);
void closeFixture(std::unique_ptr<TempInstallation>& inst);

// The TEMP tables of the connection that the thread's next transaction
// takes (the connection a report run on this thread left behind), sorted,
// separated by blanks.  `scratchDb` is the database file of the
// installation in use.
std::string tempTablesOfThreadConnection(const std::string& scratchDb);

// Rows of a query, each row's columns joined by "|", rows by " ", read on
// a transaction (the work tables of its connection included).
std::string queryOn(DBtran& tran, const std::string& scratchDb, const std::string& sql);

// The number of rows of a table (a work table of the transaction's
// connection too: name it quoted) that match `where`, read on the
// transaction without writing anything; -1 on a database error.
long long countOn(DBtran& tran, const std::string& table, const std::string& where);

}  // namespace datest
