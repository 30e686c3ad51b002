/*
 * Builds the pieces a data aging report test runs on: a copied demo database with fixture rows, a
 * report object for a job, and ways to read back what its steps wrote. The usual order is
 * fixtureInstallation, then a StepRun or makeReport, then the queries, and closeFixture last. Work
 * tables belong to one connection, so the readers go through the caller's transaction. Failures
 * are mostly recorded with EXPECT, so a helper carries on and still returns after one.
 */
#include "DataAgingTestSupport.h"

#include <gtest/gtest.h>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "SqliteExec.h"
#include "TestFiles.h"

namespace datest {

std::string optionsXml(long long asOfDays) {
    return "<TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType=\"7739\" userId=\"1\">"
           "<outputOptions format=\"1\"/><locale localeId=\"0\"/></commonOpt>"
           "<storagePolicyCopyList allStoragePolicies=\"1\"/><dataAgingOptions option1=\"" +
           std::to_string(asOfDays) + "\" option3=\"1\"/></reportOption></reportJobOption></TMMsg_JobOption>";
}

std::unique_ptr<genReportsDataAgingTroubleShooting> makeReport(unsigned long long jobId, const std::string& options) {
    std::unique_ptr<genReportsDataAgingTroubleShooting> report(new genReportsDataAgingTroubleShooting(jobId));
    CNMessageBase message(12, 262);
    EXPECT_EQ(message.unserialize(options), 0);
    report->setReportOptions(message);
    report->setUserId(1);
    report->setFormat(1);
    report->setReportTitle();
    // The job's user, as the job manager stores it with the job's selection
    // before the report runs (the bodies show a job without one nothing).
    DBtran tran(false);
    // OR IGNORE lets a test build a second report for the same job without failing on the row
    // already stored.
    const int rc = tran.execNative("INSERT OR IGNORE INTO RptJobSelection (reportJobId, userId) VALUES (" +
                                   std::to_string(jobId) + ", 1)");
    EXPECT_EQ(rc, 0) << tran.getErrorStr(rc);
    return report;
}

// The sizes are filled in before the seed script runs, so the script meets no NULL totals.
std::string jobsOnTheirCopies() {
    // A fixture's job without sizes wrote none.
    return "UPDATE JMBkpStats SET totalCompBytes = coalesce(totalCompBytes, 0),"
           " totalUncompBytes = coalesce(totalUncompBytes, 0)"
           " WHERE totalCompBytes IS NULL OR totalUncompBytes IS NULL;\n" +
           testfiles::readFile(std::string(RPT_SOURCE_DIR) + "/demo/seed/999_jobs_in_copies_history.sql");
}

std::unique_ptr<TempInstallation> fixtureInstallation(const std::string& name, const std::string& fixtureSql) {
    const std::string demo = sharedDemoInstallation("rpt-data-aging").path(kManagementDb);  // made first
    std::unique_ptr<TempInstallation> inst(new TempInstallation(name));
    installDatabaseCopy(*inst, demo);
    // The fixture SQL goes first because the statements after it work on the jobs it adds.
    execSqlite(inst->path(kManagementDb), fixtureSql + jobsOnTheirCopies());
    return inst;
}

void closeFixture(std::unique_ptr<TempInstallation>& inst) {
    dbconfig::resetThreadConnection();
    inst.reset();
}

// makeReport finishes its own insert before this transaction is created, so the rollback in the
// destructor is not meant to cover the job's selection row.
StepRun::StepRun(unsigned long long jobId, const std::string& options) : m_report(makeReport(jobId, options)) {
    m_report->setTransaction(std::unique_ptr<DBtran>(new DBtran(true)));
}

// Takes the transaction back from the report and rolls it back only if still open, so work already
// committed stays.
StepRun::~StepRun() {
    std::unique_ptr<DBtran> tran = m_report->releaseTransaction();
    if (tran && (tran->getState() & DBtran::STATE_OPEN)) tran->rollbackTran();
}

void StepRun::exec(const std::string& sql) {
    const int rc = tran().execNative(sql);
    EXPECT_EQ(rc, 0) << tran().getErrorStr(rc) << "\n" << sql;
}

void StepRun::commit() { EXPECT_EQ(tran().commitTran(false), 0); }

// Copies the query's rows into a scratch table of the database (the work
// tables are seen only by their connection), commits, and reads them back.
std::string queryOn(DBtran& tran, const std::string& scratchDb, const std::string& sql) {
    const bool open = (tran.getState() & DBtran::STATE_OPEN) != 0;
    // The copy goes into main because scalarSqlite reads the database file and cannot see temp
    // tables.
    int rc = tran.execNative("DROP TABLE IF EXISTS main.da_test_rows; CREATE TABLE main.da_test_rows AS " + sql + ";");
    EXPECT_EQ(rc, 0) << tran.getErrorStr(rc) << "\n" << sql;
    if (open) {
        EXPECT_EQ(tran.commitTran(true), 0);
    }
    // Builds the row expression from the column names: for a and b it gives coalesce("a", '') ||
    // '|' || coalesce("b", ''). Without coalesce one NULL would turn the whole row into NULL.
    const std::string columns =
        scalarSqlite(scratchDb,
                     "SELECT group_concat('coalesce(\"' || replace(name, '\"', '\"\"') || '\", '''')', "
                     "' || ''|'' || ') FROM pragma_table_info('da_test_rows')");
    // Rows (1, NULL) and (2, x) come back as "1| 2|x", and no rows as an empty string.
    const std::string rows = scalarSqlite(
        scratchDb, "SELECT coalesce(group_concat(r, ' '), '') FROM (SELECT " + columns + " AS r FROM da_test_rows)", "",
        "");
    tran.execNative("DROP TABLE IF EXISTS main.da_test_rows;");
    if (open) tran.commitTran(true);
    return rows;
}

namespace {

class CountQuery : public DBtable {
public:
    CountQuery(const std::string& table, DBtran& tran) : DBtable(table.c_str(), 0, &tran) {
        static const DBColumnDesc column[] = {{"n", 'b', 0, 0}};
        m_kind = DBKIND_TABLE;
        m_columnList = "count(*)";
        setRowLayout(column, 1, &m_count);
    }
    long long m_count = 0;
};

}  // namespace

long long countOn(DBtran& tran, const std::string& table, const std::string& where) {
    CountQuery q(table, tran);
    tran.addObject(&q);
    // Passed through "%s" so that a percent sign in the condition, as in LIKE 'a%', is not read as
    // a format directive.
    q.setWhere("%s", where.c_str());
    const int rc = q.getOneRow(&q.m_count, false);
    EXPECT_EQ(rc, 0) << q.getErrorStr(rc);
    return rc == 0 ? q.m_count : -1;
}

std::string tempTablesOfThreadConnection(const std::string& scratchDb) {
    DBtran probe(false);
    // The scratch table of queryOn lies in main, so it does not show up in this list.
    return queryOn(probe, scratchDb, "SELECT name FROM temp.sqlite_master WHERE type = 'table' ORDER BY name");
}

}  // namespace datest
