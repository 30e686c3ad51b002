// The SQLite bodies of the job-history procedures on the demo database, on
// both back ends: selections of report jobs written into RptJobSelection
// and RptJobSelectionIds, rows read through the record families.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Db/Proc/RptAdminHistoryInfo.h"
#include "Db/Proc/RptBkpHistoryInfo.h"
#include "Db/Proc/RptGetSubClientContent.h"
#include "Db/Proc/RptHivecellGrowth.h"
#include "Db/Proc/RptRstHistoryInfo.h"
#include "Db/Proc/RptGetJobCompletionRate.h"
#include "genReportBase.h"
#include "DbTestSupport.h"
#include "DemoInstallation.h"
#include "RunProgram.h"
#include "SqliteExec.h"

using dbtest::Backend;

namespace {

const long long kDay = 86400;

class JobHistoryBodies : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TempInstallation& demo = sharedDemoInstallation("rpt-db-demo");
        m_db = demo.path(kManagementDb);
        if (GetParam() == Backend::Odbc) {
            demo.setSetting("Database", "sBackend", "odbc");
            demo.setSetting("Database", "sOdbcConnectString", dbtest::odbcConnectString(m_db));
        } else {
            demo.removeSetting("Database", "sBackend");
        }
        dbconfig::resetThreadConnection();
        m_t = std::stoll(scalarSqlite(m_db, "SELECT t FROM RptJhSeedTime"));
        // The process loads the bodies into the database when it first opens
        // it; open it now, so that a body a test swaps in stays.
        DBtran open(false);
        ASSERT_EQ(open.getLastError(), 0);
        ASSERT_TRUE(open.isSqlite());
    }
    void TearDown() override {
        execSqlite(m_db,
                   "DELETE FROM RptJobSelection WHERE reportJobId BETWEEN 920700 AND 920799;"
                   "DELETE FROM RptJobSelectionIds WHERE reportJobId BETWEEN 920700 AND 920799;");
        dbconfig::resetThreadConnection();
    }

    struct Selection {
        long long from = 0, to = 0;
        long long flags = 0;
        int groupBy = 0;
        long long bits = 0;
        long long single = 0;
        long long reportType = 0;              // 0: every kind of job
        std::vector<std::pair<int, int>> ids;  // kind, id
    };
    // The two months of the demo history.
    Selection history() const {
        Selection s;
        s.from = m_t - 60 * kDay;
        s.to = m_t + kDay;
        return s;
    }
    void select(int reportJob, const Selection& s) {
        std::string sql =
            "INSERT OR REPLACE INTO RptJobSelection (reportJobId, fromTime, toTime, flags, groupBy, "
            "jobStatusBits, singleJob, reportType) VALUES (" +
            std::to_string(reportJob) + "," + std::to_string(s.from) + "," + std::to_string(s.to) + "," +
            std::to_string(s.flags) + "," + std::to_string(s.groupBy) + "," + std::to_string(s.bits) + "," +
            std::to_string(s.single) + "," + std::to_string(s.reportType) + ");" +
            "DELETE FROM RptJobSelectionIds WHERE reportJobId = " + std::to_string(reportJob) + ";";
        for (auto& [kind, id] : s.ids)
            sql += "INSERT INTO RptJobSelectionIds VALUES (" + std::to_string(reportJob) + "," + std::to_string(kind) +
                   "," + std::to_string(id) + ");";
        execSqlite(m_db, sql);
    }

    std::string m_db;
    long long m_t = 0;
};

struct BkpRow {
    int type, total, noBkp, hivecell, clientId, appType, archGroup, maId, groupId, jobId, status, start;
    std::string cellName;
    long long stubSize = 0;
};

int readBackup(int reportJob, std::vector<BkpRow>& rows) {
    RptBkpHistoryInfo rec(nullptr);
    rec.setIsolationType(4);
    rec.setValues(reportJob);
    RptBkpHistoryInfo_t* r = rec.getDataPtr();
    return yvdbrow::forEachRow(rec, r, [&] {
        rows.push_back({r->o_type, r->o_total, r->o_noBkp, r->o_hivecellId, r->o_clientId, r->o_appType, r->o_archGroup,
                        r->o_MAId, r->o_clientGrpId, r->o_jobId, r->o_status, r->o_servStartDate, r->o_cellName,
                        static_cast<long long>(r->o_stubSize)});
    });
}

// The overall row, then group rows in key order, then job rows whose keys
// are adjacent and are exactly the groups' keys; the groups add up.
void expectGrouped(const std::vector<BkpRow>& rows, const std::function<int(const BkpRow&)>& key) {
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].type, 2);
    size_t i = 1;
    std::vector<int> groupKeys;
    int groupTotal = 0, groupNoBkp = 0;
    for (; i < rows.size() && rows[i].type == 1; ++i) {
        groupKeys.push_back(key(rows[i]));
        groupTotal += rows[i].total;
        groupNoBkp += rows[i].noBkp;
    }
    ASSERT_FALSE(groupKeys.empty());
    EXPECT_TRUE(std::is_sorted(groupKeys.begin(), groupKeys.end()));
    EXPECT_EQ(std::set<int>(groupKeys.begin(), groupKeys.end()).size(), groupKeys.size());
    EXPECT_EQ(groupTotal, rows[0].total);
    EXPECT_EQ(groupNoBkp, rows[0].noBkp);
    std::vector<int> seen;
    int jobs = 0;
    for (; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].type, 0);
        if (seen.empty() || seen.back() != key(rows[i])) seen.push_back(key(rows[i]));
        jobs += rows[i].jobId > 0;
    }
    EXPECT_EQ(seen, groupKeys);  // each group's rows together, in group order
    EXPECT_EQ(jobs, rows[0].total);
    EXPECT_EQ(rows[0].hivecell, jobs);  // the listed count
}

}  // namespace

// The group of the jobs of no storage policy, media agent or client group
// has the key -1 in its summary row (0 is the overall row's alone); its job
// rows keep their own id, 0.
static int orNoGroup(const BkpRow& r, int id) { return r.type == 1 || id > 0 ? id : -1; }

TEST_P(JobHistoryBodies, BackupRowsPerGroupByOption) {
    const struct {
        int code;
        std::function<int(const BkpRow&)> key;
        const char* what;
        bool noGroup;  // jobs of the period outside every group of the kind
    } cases[] = {
        {1, [](const BkpRow& r) { return r.appType; }, "agent type", false},
        {2, [](const BkpRow& r) { return r.clientId; }, "client with host name", false},
        {9, [](const BkpRow& r) { return r.clientId; }, "client", false},
        {4, [](const BkpRow& r) { return orNoGroup(r, r.archGroup); }, "storage policy", true},
        {14, [](const BkpRow& r) { return orNoGroup(r, r.maId); }, "media agent", true},
        {18, [](const BkpRow& r) { return orNoGroup(r, r.groupId); }, "client group", true},  // standalone01
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Selection s = history();
        s.groupBy = c.code;
        select(920701, s);
        std::vector<BkpRow> rows;
        ASSERT_EQ(readBackup(920701, rows), 0);
        expectGrouped(rows, c.key);
        // 16 subclients, 60 days, the snapshot job 3297001, the virtual
        // machines' two jobs and the two replication jobs
        EXPECT_EQ(rows[0].total, 965);
        std::set<int> groupKeys;
        for (const BkpRow& r : rows)
            if (r.type == 1) groupKeys.insert(c.key(r));
        EXPECT_EQ(groupKeys.count(0), 0u);  // "All" is the overall row's word
        EXPECT_EQ(groupKeys.count(-1), c.noGroup ? 1u : 0u);
    }
    // Not grouped: the overall row and the job rows, newest first.
    select(920701, history());
    std::vector<BkpRow> rows;
    ASSERT_EQ(readBackup(920701, rows), 0);
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows[1].type, 0);
    EXPECT_GE(rows[1].start, rows[2].start);
}

TEST_P(JobHistoryBodies, BackupSelections) {
    struct Case {
        const char* what;
        std::function<void(Selection&)> set;
        int total;        // o_total of the overall row
        int noBkp;        // o_noBkp of the overall row
        size_t rowCount;  // every row, overall row included
        std::function<bool(const BkpRow&)> eachJobRow;
    };
    const long long t = m_t;
    const Case cases[] = {
        {"single job (period and clients do not apply)",
         [](Selection& s) {
             s.single = 3000501;
             s.from = 0;
             s.to = 1;
             s.ids = {{1, 3}};
         },
         1, 0, 2, [](const BkpRow& r) { return r.jobId == 3000501; }},
        {"the last seven days (and the snapshot job, the virtual machines' two jobs and the two replication jobs; "
         "mail01's replication subclient never ran, nor the three subclients only restores name)",
         [t](Selection& s) { s.from = t - 6 * kDay; }, 7 * 16 + 5, 14, 1 + 7 * 16 + 5 + 14,
         [t](const BkpRow& r) { return r.jobId == 0 || (r.start >= t - 6 * kDay && r.start <= t + kDay); }},
        {"client sqlprod01",
         [](Selection& s) {
             s.ids = {{1, 4}};
         },
         // With the snapshot job and the replication job 4100002; db_b and
         // db_c never ran.
         122, 2, 125, [](const BkpRow& r) { return r.clientId == 4; }},
        {"client group Databases (sqlprod01, ora%db, ora-prod-db)",
         [](Selection& s) {
             s.ids = {{2, 3}};
         },
         242, 2, 245, [](const BkpRow& r) { return r.clientId == 4 || r.clientId == 12 || r.clientId == 13; }},
        {"agent type 22",
         [](Selection& s) {
             s.ids = {{3, 22}};
         },
         120, 0, 121, [](const BkpRow& r) { return r.appType == 22; }},
        {"running jobs", [](Selection& s) { s.bits = 1 << 6; }, 1, 0, 2,
         [](const BkpRow& r) { return r.jobId == 3000300 && r.status == 0; }},
        {"waiting jobs", [](Selection& s) { s.bits = 1 << 7; }, 1, 0, 2,
         [](const BkpRow& r) { return r.jobId == 3000500 && r.status == 0; }},
        {"completed, and running through the flag word",
         [](Selection& s) {
             s.bits = 1 << 2;
             s.flags = 0x2000000;
         },
         705, 0, 706, [](const BkpRow& r) { return r.status == 1 || r.jobId == 3000300; }},
        // A state bit takes the jobs whose status the reports name so:
        // failed 2, completed with errors 3, killed 4, with warnings 14.
        {"failed and killed", [](Selection& s) { s.bits = (1 << 3) | (1 << 5); }, 145, 0, 146,
         [](const BkpRow& r) { return r.status == 2 || r.status == 4; }},
        {"completed with errors", [](Selection& s) { s.bits = 1 << 4; }, 82, 0, 83,
         [](const BkpRow& r) { return r.status == 3; }},
        {"completed with warnings", [](Selection& s) { s.bits = 1 << 10; }, 32, 0, 33,
         [](const BkpRow& r) { return r.status == 14; }},
        {"remote domain (branch-fs01)",
         [](Selection& s) {
             s.ids = {{1, 15}};
         },
         60, 0, 61, [](const BkpRow& r) { return r.hivecell == 5 && r.cellName == "remote-cell"; }},
        {"no match: the marker alone",
         [](Selection& s) {
             s.from = 978307200;
             s.to = 978393600;
         },
         0, 0, 1, [](const BkpRow&) { return false; }},
        {"subclients that never ran (labclient01)",
         [](Selection& s) {
             s.ids = {{1, 16}};
         },
         0, 3, 4, [](const BkpRow& r) { return r.jobId == 0 && r.status == -1 && r.clientId == 16; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Selection s = history();
        c.set(s);
        select(920702, s);
        std::vector<BkpRow> rows;
        ASSERT_EQ(readBackup(920702, rows), 0);
        ASSERT_EQ(rows.size(), c.rowCount);
        EXPECT_EQ(rows[0].type, 2);
        EXPECT_EQ(rows[0].total, c.total);
        EXPECT_EQ(rows[0].noBkp, c.noBkp);
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_TRUE(c.eachJobRow(rows[i])) << "row " << i << " job " << rows[i].jobId;
    }
    // A report job without a selection gives the marker alone.
    std::vector<BkpRow> rows;
    ASSERT_EQ(readBackup(920799, rows), 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].total, 0);
}

// A job's status goes with the facts of its job: a failed backup gives the
// media agent's failure code and moved no data, a failed replication job
// the destination's code and what it moved before it failed; a job
// completed with errors moved its data but missed files; a killed one gives
// the kill code.
TEST_P(JobHistoryBodies, EachStatusGoesWithTheFactsOfItsJobs) {
    struct Case {
        const char* what;
        int bit;
        int status;
        size_t jobs;
        std::function<bool(const RptBkpHistoryInfo_t&)> facts;
    };
    const Case cases[] = {
        {"failed", 3, 2, 81,
         [](const RptBkpHistoryInfo_t& r) {
             if (r.o_opType == 73) return r.o_failureErrorCode == 65 && r.o_uncompSize > 0;
             return (r.o_failureErrorCode == 62 || r.o_failureErrorCode == 63) && r.o_uncompSize == 0 &&
                    r.o_bkpFileFailures == 0;
         }},
        {"completed with errors", 4, 3, 82,
         [](const RptBkpHistoryInfo_t& r) {
             return r.o_failureErrorCode == 0 && r.o_uncompSize > 0 && r.o_bkpFileFailures == 3;
         }},
        {"killed", 5, 4, 64, [](const RptBkpHistoryInfo_t& r) { return r.o_failureErrorCode == 64; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Selection s = history();
        s.bits = 1LL << c.bit;
        select(920703, s);
        RptBkpHistoryInfo rec(nullptr);
        rec.setIsolationType(4);
        rec.setValues(920703);
        RptBkpHistoryInfo_t* r = rec.getDataPtr();
        size_t jobs = 0;
        ASSERT_EQ(yvdbrow::forEachRow(rec, r,
                                      [&] {
                                          if (r->o_type != 0) return;
                                          ++jobs;
                                          EXPECT_EQ(r->o_status, c.status) << r->o_jobId;
                                          EXPECT_TRUE(c.facts(*r)) << r->o_jobId;
                                      }),
                  0);
        EXPECT_EQ(jobs, c.jobs);
    }
}

// The growth report counts the jobs of the job history: over the range of
// the growth task's job (the last 60 days), as many finished, failed,
// running and waiting jobs as the job history lists in that range.
TEST_P(JobHistoryBodies, GrowthCountsTheJobsTheHistoryLists) {
    std::map<int, std::pair<long long, long long>> growth;
    {
        RptHivecellGrowth rec(nullptr);
        ASSERT_EQ(rec.setValues(7001), 0);
        const RptHivecellGrowth_t* r = rec.getDataPtr();
        ASSERT_EQ(yvdbrow::forEachRow(rec, rec.getDataPtr(),
                                      [&] { growth[r->r_type] = {r->r_count1, r->r_count2}; }),
                  0);
    }
    ASSERT_EQ(growth.count(0), 1u);
    Selection s;
    s.from = growth[0].first;
    s.to = growth[0].second;
    select(920704, s);
    std::vector<BkpRow> rows;
    ASSERT_EQ(readBackup(920704, rows), 0);
    long long finished = 0, failed = 0, running = 0, waiting = 0;
    for (const BkpRow& r : rows) {
        if (r.type != 0 || r.jobId == 0) continue;
        finished += r.status != 0;
        failed += r.status == 2 || r.status == 9;
    }
    {
        // Running and waiting: the job history's state of its jobs of status 0.
        Selection now = s;
        now.bits = 1 << 6;
        select(920705, now);
        std::vector<BkpRow> run;
        ASSERT_EQ(readBackup(920705, run), 0);
        running = run[0].total;
        now.bits = 1 << 7;
        select(920705, now);
        run.clear();
        ASSERT_EQ(readBackup(920705, run), 0);
        waiting = run[0].total;
    }
    // The demo's clock ends the range half a day after the history, on both
    // roads and whatever day the test runs.
    // 16 subclients, 60 days, the snapshot job, the virtual machines' two
    // jobs and the two replication jobs, less the two running
    EXPECT_EQ(finished, 963);
    EXPECT_EQ(failed, 81);     // every 13th day from day 5, and the replication job 4100002
    EXPECT_EQ(growth[23].second - growth[23].first, finished);
    EXPECT_EQ(growth[25].second - growth[25].first, failed);
    EXPECT_EQ(growth[19].second, running);
    EXPECT_EQ(growth[20].second, waiting);
}

// The report type chooses the kind of the jobs, by their operation: each
// job summary lists its own jobs (and the job operations of 7716, the
// backup levels of 7715 choose among them); the backup summaries list the
// backups alone, the job history every job.  Subclients without a job are
// listed for the backup kinds only.
TEST_P(JobHistoryBodies, BackupRowsOfTheReportTypesKind) {
    struct Case {
        const char* what;
        long long type, flags;
        std::set<int> jobs;  // the job rows, empty: compare the count only
        int total, noBkp;
    };
    const std::set<int> snapshots{3297001, 3000541, 3000542, 3000543};
    const Case cases[] = {
        {"snapshot volume creation: snapshots, auxiliary copies and verifications", 7716, 0,
         {3297001, 3000541, 3000542, 3000543, 3000544, 3000545, 3000546}, 7, 0},
        {"snapshot volume creation, job operation snapshot", 7716, 0x200000, snapshots, 4, 0},
        {"snapshot volume creation, auxiliary copy and verification", 7716, 0x400000 | 0x800000,
         {3000544, 3000545, 3000546}, 3, 0},
        {"migration", 7717, 0,
         {3000341, 3000342, 3000343, 3000344, 3000345, 3000346, 3000347, 3001241, 3001242, 3001243, 3900001}, 11, 0},
        {"online content indexing", 7788, 0, {3000443, 3000641, 3000642, 3000643, 3000644, 3000645, 3000646}, 7, 0},
        {"replication", 7792, 0, {4100001, 4100002}, 2, 0},
        {"archive", 8003, 0, {3000741, 3000742, 3000743, 3000744, 3000745, 3000746, 3000747, 3900002}, 8, 0},
        // Every job but the 35 of the other kinds; the never-run subclients
        // (snap-volumes, vm-group and the three replication subclients among
        // them: their jobs are of other kinds; the five that only the
        // readiness check has seen, 2131-2135; the three whose data only
        // restores name, 2144-2146).
        {"backup job summary", 7715, 0, {}, 965 - 35, 18},
        {"backup job summary variant", 7758, 0, {}, 965 - 35, 18},
        {"job history: every job", 7795, 0, {}, 965, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Selection s;
        s.from = 0;
        s.to = 0x7FFFFFFF;
        s.reportType = c.type;
        s.flags = c.flags;
        select(920703, s);
        std::vector<BkpRow> rows;
        ASSERT_EQ(readBackup(920703, rows), 0);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0].total, c.total);
        EXPECT_EQ(rows[0].noBkp, c.noBkp);
        std::set<int> jobs;
        for (size_t i = 1; i < rows.size(); ++i)
            if (rows[i].jobId > 0) jobs.insert(rows[i].jobId);
        if (!c.jobs.empty()) { EXPECT_EQ(jobs, c.jobs); }
        // Migration and archive jobs left stubs (4 KB a file moved), which
        // the overall row sums; other kinds leave none.
        long long stubs = 0;
        for (size_t i = 1; i < rows.size(); ++i) stubs += rows[i].stubSize;
        EXPECT_EQ(rows[0].stubSize, stubs);
        EXPECT_EQ(stubs > 0, c.type == 7717 || c.type == 8003 || c.type == 7795);
        if (c.type == 7717) {
            for (size_t i = 1; i < rows.size(); ++i) {
                if (rows[i].jobId == 3000342) {
                    EXPECT_EQ(rows[i].stubSize, std::stoll(scalarSqlite(m_db, "SELECT totalNumOfFiles * 4096 FROM "
                                                                             "JMBkpStats WHERE jobId = 3000342")));
                }
            }
        }
        if (c.type == 7715 || c.type == 7758) {
            for (int kind : {3297001, 3000341, 3000546, 3000641, 3000741, 4100001}) {
                EXPECT_EQ(jobs.count(kind), 0u);
            }
        }
    }
    // The backup levels of 7715: full (0x400) and log (0x8000) jobs alone.
    Selection s;
    s.from = 0;
    s.to = 0x7FFFFFFF;
    s.reportType = 7715;
    s.flags = 0x400 | 0x8000;
    select(920703, s);
    std::vector<BkpRow> rows;
    ASSERT_EQ(readBackup(920703, rows), 0);
    ASSERT_GT(rows.size(), 1u);
    const std::string db = m_db;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].jobId == 0) continue;
        const std::string level = scalarSqlite(db, "SELECT bkpLevel FROM JMBkpStats WHERE jobId = " +
                                                       std::to_string(rows[i].jobId));
        EXPECT_TRUE(level == "1" || level == "512") << rows[i].jobId << " level " << level;
    }
}

namespace {

struct RstRow {
    int type, total, hivecell, src, dest, appType, jobId, status;
};

int fetchRestore(RptRstHistoryInfo& rec, std::vector<RstRow>& rows, int* count) {
    RptRstHistoryInfo_t* r = rec.getDataPtr();
    int rc;
    while ((rc = rec.getNextRow(r, count)) == 0)
        rows.push_back({r->o_type, r->o_total, r->o_hivecellId, r->o_srcClientId, r->o_destClientId, r->o_appType,
                        r->o_jobId, r->o_status});
    return rc;
}

}  // namespace

TEST_P(JobHistoryBodies, RestoreRowsAndSelections) {
    struct Case {
        const char* what;
        std::function<void(Selection&)> set;
        int groups;  // group summary rows
        int jobs;
        std::function<int(const RstRow&)> key;  // group key of a job row
        std::function<bool(const RstRow&)> eachJobRow;
    };
    auto none = [](const RstRow&) { return 0; };
    auto any = [](const RstRow&) { return true; };
    const long long t = m_t;
    const Case cases[] = {
        {"grouped by agent type", [](Selection& s) { s.groupBy = 1; }, 5, 12, [](const RstRow& r) { return r.appType; },
         any},
        {"grouped by source client", [](Selection& s) { s.groupBy = 2; }, 8, 12, [](const RstRow& r) { return r.src; },
         any},
        {"grouped by destination client", [](Selection& s) { s.groupBy = 8; }, 6, 12,
         [](const RstRow& r) { return r.dest; }, any},
        {"single job", [](Selection& s) { s.single = 3100003; }, 0, 1, none,
         [](const RstRow& r) { return r.jobId == 3100003; }},
        {"the last ten days", [t](Selection& s) { s.from = t - 10 * kDay; }, 0, 4, none, any},
        // mail01 is the source of 3100012, the destination of 3100002 and
        // 3100011, both of 3100004.
        {"client mail01 as source or destination",
         [](Selection& s) {
             s.ids = {{1, 5}};
         },
         0, 4, none, [](const RstRow& r) { return r.src == 5 || r.dest == 5; }},
        {"running jobs", [](Selection& s) { s.bits = 1 << 6; }, 0, 1, none,
         [](const RstRow& r) { return r.jobId == 3100011 && r.status == 0; }},
        {"failed jobs", [](Selection& s) { s.bits = 1 << 3; }, 0, 1, none,
         [](const RstRow& r) { return r.jobId == 3100003 && r.status == 2; }},
        {"jobs completed with errors or warnings", [](Selection& s) { s.bits = (1 << 4) | (1 << 10); }, 0, 2, none,
         [](const RstRow& r) { return (r.jobId == 3100004 && r.status == 3) || (r.jobId == 3100012 && r.status == 14); }},
        {"remote domain",
         [](Selection& s) {
             s.ids = {{1, 15}};
         },
         0, 1, none, [](const RstRow& r) { return r.hivecell == 5; }},
        {"no match",
         [](Selection& s) {
             s.ids = {{1, 9}};
         },
         0, 0, none, any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Selection s = history();
        c.set(s);
        select(920703, s);
        RptRstHistoryInfo rec(nullptr);
        rec.setValues(920703);
        std::vector<RstRow> rows;
        int count = 0;
        ASSERT_EQ(fetchRestore(rec, rows, &count), 100);
        ASSERT_EQ(rows.size(), static_cast<size_t>(1 + c.groups + c.jobs));
        EXPECT_EQ(rows[0].type, 2);
        EXPECT_EQ(rows[0].total, c.jobs);  // 0: the no-data marker
        std::vector<int> groupKeys, seen;
        for (int g = 1; g <= c.groups; ++g) {
            EXPECT_EQ(rows[g].type, 1);
            EXPECT_GT(rows[g].total, 0);
            groupKeys.push_back(c.key(rows[g]));
        }
        for (size_t i = 1 + c.groups; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].type, 0);
            EXPECT_EQ(rows[i].total, 0);
            EXPECT_TRUE(c.eachJobRow(rows[i])) << rows[i].jobId;
            if (seen.empty() || seen.back() != c.key(rows[i])) seen.push_back(c.key(rows[i]));
        }
        if (c.groups) {
            EXPECT_EQ(seen, groupKeys);
        }
    }
}

// The media description of a restore job: the descriptions of the media
// its media list names, in the list's order; a whole bar code matches, a
// medium without a description is left out, and a job with none has none.
TEST_P(JobHistoryBodies, RestoreMediaDescriptions) {
    const long long t = m_t;
    execSqlite(m_db,
               "INSERT INTO MMMedia (MediaId, UniqueId, BarCode, LibraryId, Descript) VALUES"
               " (929901, 'U-929901', 'MD-A', 1, 'Tape A'), (929902, 'U-929902', 'MD-B', 1, NULL),"
               " (929903, 'U-929903', 'MD-A1', 1, 'Tape A one'), (929904, 'U-929904', 'MD-C', 2, 'Disk C'),"
               " (929905, 'U-929905', 'MD-C', 2, 'Disk C again');");
    struct Cleanup {
        std::string db;
        ~Cleanup() {
            execSqlite(db,
                       "DELETE FROM MMMedia WHERE MediaId BETWEEN 929901 AND 929905;"
                       "DELETE FROM RptJhRestoreJob WHERE jobId = 3109901;");
        }
    } cleanup{m_db};
    const struct {
        const char* mediaList;
        const char* expected;  // "": none (the column is NULL)
    } cases[] = {
        {"MD-C, MD-A", "Disk C, Tape A"},
        {"MD-A1", "Tape A one"},
        {"MD-B, MD-A", "Tape A"},
        {"MD-B", ""},
        {"MD-X", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mediaList);
        execSqlite(m_db, "DELETE FROM RptJhRestoreJob WHERE jobId = 3109901;"
                         "INSERT INTO RptJhRestoreJob (jobId, hiveCellId, srcClientId, destClientId, appTypeId, "
                         "status, startTime, endTime, mediaList) VALUES (3109901, 2, 3, 3, 33, 1, " +
                             std::to_string(t - kDay) + ", " + std::to_string(t - kDay + 600) + ", '" + c.mediaList +
                             "');");
        Selection s = history();
        s.single = 3109901;
        select(920705, s);
        RptRstHistoryInfo rec(nullptr);
        rec.setValues(920705);
        RptRstHistoryInfo_t* r = rec.getDataPtr();
        int count = 0;
        bool sawJob = false;
        int rc;
        while ((rc = rec.getNextRow(r, &count)) == 0) {
            if (r->o_jobId != 3109901) continue;
            sawJob = true;
            EXPECT_STREQ(r->o_MediaDesc, c.expected);
        }
        EXPECT_EQ(rc, 100);
        EXPECT_TRUE(sawJob);
    }
}

TEST_P(JobHistoryBodies, FetchRestartsFromTheFirstRow) {
    Selection s = history();
    s.groupBy = 8;
    select(920704, s);
    select(920705, Selection{m_t - 60 * kDay, m_t + kDay, 0, 0, 0, 3100005, 0, {}});
    RptRstHistoryInfo rec(nullptr);
    rec.setIsolationType(4);
    // The double run of the restore history: test for the marker, close,
    // bind again and fetch everything from the first row.
    rec.setValues(920704);
    std::vector<RstRow> first, all, again, other;
    int count = 0;
    ASSERT_EQ(rec.getNextRow(rec.getDataPtr(), &count), 0);
    EXPECT_EQ(count, 1);
    rec.closeCursor();
    rec.setValues(920704);
    count = 0;
    ASSERT_EQ(fetchRestore(rec, all, &count), 100);
    ASSERT_EQ(all.size(), 1u + 6 + 12);
    EXPECT_EQ(all[0].type, 2);
    // After the end (100), count 0 starts over with the same inputs...
    count = 0;
    ASSERT_EQ(fetchRestore(rec, again, &count), 100);
    ASSERT_EQ(again.size(), all.size());
    EXPECT_EQ(again[0].type, 2);
    EXPECT_EQ(again.back().jobId, all.back().jobId);
    // ... and with new inputs.
    rec.setValues(920705);
    count = 0;
    ASSERT_EQ(fetchRestore(rec, other, &count), 100);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[1].jobId, 3100005);
}

TEST_P(JobHistoryBodies, AdminSummaryRowsThenJobRows) {
    select(920706, history());
    RptAdminHistoryInfo rec(nullptr);
    rec.setValues(920706);
    RptAdminHistoryInfo_t* r = rec.getDataPtr();
    std::vector<std::pair<int, int>> summaries;  // op type, total
    std::vector<int> jobOps;
    bool jobRowSeen = false;
    int count = 0;
    ASSERT_EQ(yvdbrow::forEachRow(rec, r,
                                  [&] {
                                      ++count;
                                      if (r->o_rowType > 0) {
                                          EXPECT_FALSE(jobRowSeen) << "summary row after a job row";
                                          summaries.push_back({r->o_opType, r->o_total});
                                          EXPECT_EQ(r->o_total, r->o_completed + r->o_cwe + r->o_cww + r->o_killed +
                                                                    r->o_failed + r->o_running + r->o_delayed);
                                      } else {
                                          jobRowSeen = true;
                                          jobOps.push_back(r->o_opType);
                                      }
                                  }),
              0);
    // Auxiliary copies: 3200001, 3200002, 3200008, 3200009, the weekly runs
    // of Offsite Tape and Laptop Secondary on the nine Sundays of the
    // history (3210200-3210208, 3211100-3211108), and 33077751, 33077752,
    // 33077862, which the administrative history lists.
    const std::vector<std::pair<int, int>> expected = {{8, 1}, {9, 3}, {31, 25}, {66, 1}, {70, 1}};
    EXPECT_EQ(summaries, expected);
    EXPECT_EQ(jobOps.size(), 31u);
    for (auto& [op, total] : expected) EXPECT_EQ(std::count(jobOps.begin(), jobOps.end(), op), total) << op;

    // Failed and killed only, then a period with no jobs: no rows at all.
    Selection s = history();
    s.bits = (1 << 3) | (1 << 5);
    select(920706, s);
    summaries.clear();
    jobOps.clear();
    jobRowSeen = false;
    ASSERT_EQ(
        yvdbrow::forEachRow(
            rec, r,
            [&] {
                (r->o_rowType > 0 ? summaries.push_back({r->o_opType, r->o_total}) : jobOps.push_back(r->o_opType));
            }),
        0);
    // The auxiliary copy 3200002 failed (status 2, with its reason), 3200008
    // was killed; not the software update 3200004 that completed with
    // errors (status 3).
    EXPECT_EQ(summaries, (std::vector<std::pair<int, int>>{{31, 2}}));
    EXPECT_EQ(jobOps, (std::vector<int>{31, 31}));
    s = history();
    s.from = 978307200;
    s.to = 978393600;
    select(920706, s);
    int rows = 0;
    ASSERT_EQ(yvdbrow::forEachRow(rec, r, [&] { ++rows; }), 0);
    EXPECT_EQ(rows, 0);
}

TEST_P(JobHistoryBodies, SubclientContentBeforeAndAfterAChange) {
    auto contentAt = [&](int appType, int subclient, long long at) {
        RptGetSubClientContent rec(nullptr);
        rec.setValues(appType, subclient, static_cast<int>(at));
        RptGetSubClientContent_t* r = rec.getDataPtr();
        std::vector<std::string> out;
        EXPECT_EQ(
            yvdbrow::forEachRow(
                rec, r,
                [&] { out.push_back(std::to_string(r->o_ContentType) + ":" + (r->o_content ? r->o_content : "")); }),
            0);
        return out;
    };
    EXPECT_EQ(contentAt(33, 3, m_t - 40 * kDay), (std::vector<std::string>{"1:/data", "2:/tmp"}));
    EXPECT_EQ(contentAt(33, 3, m_t - 30 * kDay), (std::vector<std::string>{"1:/data", "1:/home"}));
    EXPECT_EQ(contentAt(33, 3, m_t), (std::vector<std::string>{"1:/data", "1:/home"}));
    EXPECT_TRUE(contentAt(33, 3, m_t - 100 * kDay).empty());  // before the subclient had content
    EXPECT_TRUE(contentAt(54, 3, m_t).empty());               // another agent type
}

namespace {

// While it lives, a procedure runs another body, or a table has another name.
class Swap {
public:
    Swap(const std::string& db, const std::string& apply, const std::string& undo) : m_db(db), m_undo(undo) {
        execSqlite(db, apply);
    }
    ~Swap() { execSqlite(m_db, m_undo); }

private:
    std::string m_db, m_undo;
};

std::string bodyOf(const std::string& db, const std::string& name) {
    return scalarSqlite(db, "SELECT body FROM rpt_sqlite_bodies WHERE name = " + sqlText(name) + " COLLATE NOCASE");
}

Swap brokenBody(const std::string& db, const std::string& name, const std::string& body) {
    const std::string original = bodyOf(db, name);
    EXPECT_FALSE(original.empty()) << name;
    return Swap(
        db,
        "UPDATE rpt_sqlite_bodies SET body = " + sqlText(body) + " WHERE name = " + sqlText(name) + " COLLATE NOCASE",
        "UPDATE rpt_sqlite_bodies SET body = " + sqlText(original) + " WHERE name = " + sqlText(name) +
            " COLLATE NOCASE");
}

Swap missingTable(const std::string& db, const std::string& table) {
    return Swap(db, "ALTER TABLE " + table + " RENAME TO " + table + "_away",
                "ALTER TABLE " + table + "_away RENAME TO " + table);
}

}  // namespace

TEST_P(JobHistoryBodies, DatabaseErrorsInABodyReachTheCaller) {
    select(920707, history());
    struct Case {
        const char* what;
        std::function<Swap()> make;
    };
    const std::string db = m_db;
    const Case cases[] = {
        {"broken body", [db] { return brokenBody(db, "RptBkpHistoryInfo", "SELECT o_type FROM nowhere WHERE"); }},
        {"missing table", [db] { return missingTable(db, "JMBkpStats"); }},
        {"missing selection table", [db] { return missingTable(db, "RptJobSelection"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Swap swap = c.make();
        dbconfig::resetThreadConnection();
        std::vector<BkpRow> rows;
        const int rc = readBackup(920707, rows);
        EXPECT_NE(rc, 0);
        EXPECT_NE(rc, 100);
        EXPECT_TRUE(rows.empty());
    }
    dbconfig::resetThreadConnection();
    std::vector<BkpRow> rows;
    EXPECT_EQ(readBackup(920707, rows), 0);
    EXPECT_FALSE(rows.empty());
}

TEST_P(JobHistoryBodies, SnapshotDestinationText) {
    execSqlite(m_db,
               "INSERT INTO KRJobVolumeHistory (id, JobId, hiveCellId, DstClientName, DstDevName) VALUES "
               "(920701, 920771, 2, 'A', 'D1'), (920702, 920771, 2, 'B', 'D2'), (920703, 920771, 3, 'C', 'D3');");
    struct Case {
        long format;
        int jobId;
        const char* text;
    } cases[] = {{2, 920771, "A:D1, B:D2"},
                 {1, 920771, "A:D1<BR>B:D2"},
                 {12, 920771, "A:D1, B:D2"},
                 {1, 920772, ""},
                 {1, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.jobId));
        genReportBase report(7715, 920707);
        report.setFormat(c.format);
        std::string text = "left over";
        EXPECT_EQ(report.getSnapDestinationText(c.jobId, 2, text), 0);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(report.getRetStatus(), GEN_REP_SUCCESS);
    }
    {
        // A missing table: an empty text, the error once, status 3 pending;
        // job id 0 runs no query, so it cannot fail.
        Swap away = missingTable(m_db, "KRJobVolumeHistory");
        dbconfig::resetThreadConnection();
        LogCapture logs;
        genReportBase report(7715, 920707);
        std::string text;
        EXPECT_EQ(report.getSnapDestinationText(0, 2, text), 0);
        EXPECT_EQ(report.getRetStatus(), GEN_REP_SUCCESS);
        const int rc = report.getSnapDestinationText(920771, 2, text);
        EXPECT_NE(rc, 0);
        EXPECT_NE(rc, 100);
        EXPECT_EQ(text, "");
        EXPECT_NE(report.getSnapDestinationText(920771, 2, text), 0);
        EXPECT_TRUE(report.hasLookupError());
        EXPECT_EQ(logs.count("Error fetching destination client List for Job [920771]"), 1u) << logs.all();
    }
    dbconfig::resetThreadConnection();
    execSqlite(m_db, "DELETE FROM KRJobVolumeHistory WHERE JobId = 920771;");
}

// Every kind counts by one rule: the completed jobs (completed, with errors,
// with warnings) and the data they keep; a running, failed or killed job
// is counted by none, whatever it moved before it ended.
TEST_P(JobHistoryBodies, JobsAndThroughputText) {
    // Domain 77, media agent 77 and library 77, each with two completed jobs
    // of 1.5 GiB together; beside them a running job, a failed one and a
    // killed one that had written 2 GiB to the library's medium.
    execSqlite(m_db,
               "INSERT INTO JMBkpStats (jobId, hiveCellId, appId, status, totalUncompBytes) VALUES "
               "(9207701, 77, 3, 1, 1073741824), (9207702, 77, 3, 14, 536870912), (9207703, 77, 3, 0, 999),"
               " (9207704, 77, 3, 2, 0), (9207705, 77, 3, 4, 2147483648);"
               "INSERT INTO RptJhBkpJob (jobId, hiveCellId, mediaAgentId) VALUES (9207701, 77, 77), (9207702, 77, 77),"
               " (9207703, 77, 77), (9207704, 77, 77), (9207705, 77, 77);"
               "INSERT INTO RptJhMedia (id, barcode, libraryId, mediaAgentId) VALUES (9207701, 'T77', 77, 77);"
               "INSERT INTO RptJhJobMedia (jobId, hiveCellId, copyId, mediaId) VALUES (9207701, 77, 1, 9207701),"
               " (9207702, 77, 1, 9207701), (9207702, 77, 2, 9207701), (9207705, 77, 1, 9207701);");
    struct Case {
        const char* what;
        int inputs[8];
        int id;
        const char* text;
    } cases[] = {
        {"domain", {1, 77, 0, 0, 0, 0, 0, 0}, 77, "2 Jobs, 1.500 GB of application data"},
        {"media agent", {4, 0, 77, 0, 0, 0, 0, 0}, 77, "2 Jobs, 1.500 GB of application data"},
        {"library", {16, 0, 0, 0, 77, 0, 0, 0}, 77, "2 Jobs, 1.500 GB of application data"},
        {"every library, the row of library 77 among them", {16, 0, 0, 0, 0, 0, 0, 0}, 77,
         "2 Jobs, 1.500 GB of application data"},
        {"no row for the id: no job", {16, 0, 0, 0, 77, 0, 0, 0}, 78, "0 Jobs, 0.000 GB of application data"},
        {"an input without meaning", {16, 0, 0, 1, 77, 0, 0, 0}, 77, "0 Jobs, 0.000 GB of application data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        genReportBase report(7737, 920708);
        std::string text;
        EXPECT_EQ(report.getJobsAndThroughputText(c.inputs, c.id, "genReportsDriveNLibrary", text), 0);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(report.getRetStatus(), GEN_REP_SUCCESS);
    }
    {
        Swap broken = brokenBody(m_db, "RptGetJobCompletionRate", "SELECT 1, 2, 3, 4 FROM nowhere;");
        LogCapture logs;
        genReportBase report(7720, 920708);
        std::string text;
        const int in[8] = {1, 2, 0, 0, 0, 0, 0, 0};
        const int rc = report.getJobsAndThroughputText(in, 2, "genReportsStorageAssociation", text);
        EXPECT_NE(rc, 0);
        EXPECT_NE(rc, 100);
        EXPECT_EQ(text, "N/A");
        EXPECT_NE(report.getJobsAndThroughputText(in, 2, "genReportsStorageAssociation", text), 0);
        EXPECT_TRUE(report.hasLookupError());
        EXPECT_EQ(logs.count("genReportsStorageAssociation: Error fetching info from getJobCompletionRate . Error["),
                  1u)
            << logs.all();
    }
    execSqlite(m_db,
               "DELETE FROM JMBkpStats WHERE hiveCellId = 77; DELETE FROM RptJhBkpJob WHERE hiveCellId = 77;"
               "DELETE FROM RptJhMedia WHERE id = 9207701; DELETE FROM RptJhJobMedia WHERE hiveCellId = 77;");
}

TEST_P(JobHistoryBodies, StoreJobSelectionWritesWhatTheBodiesRead) {
    const std::string rows =
        "SELECT fromTime || '|' || toTime || '|' || flags || '|' || groupBy || '|' || "
        "jobStatusBits || '|' || singleJob || '|' || reportType FROM RptJobSelection WHERE reportJobId = 920709";
    const std::string ids =
        "SELECT group_concat(kind || ':' || id, ' ') FROM (SELECT kind, id FROM "
        "RptJobSelectionIds WHERE reportJobId = 920709 ORDER BY kind, id)";
    {
        genReportBase report(7715, 920709);
        CNMessageBase& ro = report.reportOptionForUpdate();
        ro.object("commonOpt")->setInt64("reportType", 7715);
        ro.object("timeRange")->setInt64("fromTime", 1700000000);
        ro.object("timeRange")->setInt64("toTime", 1700086400);
        CNMessageBase* es = ro.object("entitySelection");
        es->addObject("clientList")->setInt64("clientId", 4);
        es->addObject("clientList")->setInt64("clientId", 15);
        es->addObject("clientGroupList")->setInt64("clientGroupId", 3);
        ro.addObject("idaList")->setInt64("applicationId", 22);
        CNMessageBase* js = ro.object("jobSelectionOptions");
        js->setInt64("groupBy", 9);
        js->object("singleJob")->setInt64("value", 3000501);
        CNMessageBase* states = js->object("jobFilter")->object("jobStates");
        states->setInt64("allStates", 0);
        states->setInt64("state3", 1);
        states->setInt64("state5", 1);
        ASSERT_EQ(report.storeJobSelection(), 0);
        // 0x20: grouped by client; the report type chooses the kind of jobs.
        EXPECT_EQ(scalarSqlite(m_db, rows), "1700000000|1700086400|32|9|40|3000501|7715");
        EXPECT_EQ(scalarSqlite(m_db, ids), "1:4 1:15 2:3 3:22");
        // The body reads it: the single job, in its client's group.
        std::vector<BkpRow> got;
        ASSERT_EQ(readBackup(920709, got), 0);
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[1].type, 1);
        EXPECT_EQ(got[1].clientId, 4);
        EXPECT_EQ(got[2].jobId, 3000501);
    }
    {
        // A second call for the job replaces its rows: a relative period of
        // seven days ending now (the demo database's clock, on both roads),
        // every client and state, and the group-by left to its default
        // (client).
        genReportBase report(7715, 920709);
        CNMessageBase& ro = report.reportOptionForUpdate();
        ro.object("commonOpt")->setInt64("reportType", 7715);
        ro.object("timeRange")->setInt64("kind", 11);
        ro.object("timeRange")->setInt64("toTime", 7 * 86400);
        ro.object("entitySelection")->setInt64("allClients", 1);
        ASSERT_EQ(report.storeJobSelection(), 0);
        const long long now = std::atoll(scalarSqlite(m_db, "SELECT t FROM RptDemoClock", "", "").c_str());
        EXPECT_EQ(scalarSqlite(m_db, rows),
                  std::to_string(now - 7 * 86400 - 60) + "|" + std::to_string(now) + "|32|2|0|0|7715");
        EXPECT_EQ(scalarSqlite(m_db, ids, "", "<null>"), "<null>");
    }
    // End-user security: only the clients the schedule owner may see, as
    // client ids (jsmith sees sqlprod01; mlee fileserver01, sqlprod01 and
    // the two laptops).
    struct Secured {
        long owner;
        bool all;
        const char* stored;
    } secured[] = {{2, true, "1:4"},
                   {2, false, "1:4"},
                   {3, false, "1:3 1:4"},
                   {3, true, "1:3 1:4 1:10 1:11"},
                   {1, false, "1:3 1:15 2:3"}};
    for (const Secured& c : secured) {
        SCOPED_TRACE(std::to_string(c.owner) + (c.all ? " all clients" : " selected clients"));
        genReportBase report(7715, 920709);
        report.setEndUserSecurity(true);
        report.setScheduleOwnerId(c.owner);
        CNMessageBase& ro = report.reportOptionForUpdate();
        ro.object("commonOpt")->setInt64("reportType", 7715);
        CNMessageBase* es = ro.object("entitySelection");
        if (c.all) {
            es->setInt64("allClients", 1);
        } else {
            es->addObject("clientList")->setInt64("clientId", 3);
            es->addObject("clientList")->setInt64("clientId", 15);
            es->addObject("clientGroupList")->setInt64("clientGroupId", 3);  // 4, 12, 13
        }
        ASSERT_EQ(report.storeJobSelection(), 0);
        EXPECT_EQ(scalarSqlite(m_db, ids, "", "<null>"), c.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, JobHistoryBodies, ::testing::Values(Backend::Sqlite, Backend::Odbc),
                         [](const ::testing::TestParamInfo<Backend>& p) { return dbtest::backendName(p.param); });

// The bodies use no function of the report server: the sqlite3 shell runs
// them on the demo database with the seeded report jobs' selections and
// gets as many rows as the record families.
TEST(JobHistoryShell, BodiesRunInTheSqliteShell) {
    TempInstallation& demo = sharedDemoInstallation("rpt-db-demo");
    demo.removeSetting("Database", "sBackend");
    dbconfig::resetThreadConnection();
    const std::string db = demo.path(kManagementDb);
    const std::string procs = std::string(RPT_SOURCE_DIR) + "/db/sqlite/procs/";
    auto shellRows = [&](const std::string& body, const std::vector<std::string>& parameters) {
        std::vector<std::string> argv = {"/usr/bin/sqlite3", "-bail", "-csv", db};
        for (const std::string& p : parameters) argv.push_back(".parameter set " + p);
        argv.push_back(".read " + procs + body + ".sql");
        ProgramResult r = runProgram(argv, 120);
        EXPECT_EQ(r.exitCode, 0) << body << ": " << r.err;
        EXPECT_EQ(r.err, "") << body;
        return static_cast<size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
    };
    auto familyRows = [](DBtable& rec, void* row) {
        size_t n = 0;
        EXPECT_EQ(yvdbrow::forEachRow(rec, row, [&] { ++n; }), 0);
        return n;
    };
    for (int job : {20701, 20702, 20703, 20704, 20705, 20706}) {
        SCOPED_TRACE(job);
        RptBkpHistoryInfo bkp(nullptr);
        bkp.setValues(job);
        const size_t n = familyRows(bkp, bkp.getDataPtr());
        EXPECT_GT(n, 1u);
        EXPECT_EQ(shellRows("RptBkpHistoryInfo", {":jobId " + std::to_string(job)}), n);
        RptRstHistoryInfo rst(nullptr);
        rst.setValues(job);
        EXPECT_EQ(shellRows("RptRstHistoryInfo", {":jobId " + std::to_string(job)}), familyRows(rst, rst.getDataPtr()));
        RptAdminHistoryInfo adm(nullptr);
        adm.setValues(job);
        EXPECT_EQ(shellRows("RptAdminHistoryInfo", {":reportJobId " + std::to_string(job)}),
                  familyRows(adm, adm.getDataPtr()));
    }
    RptGetJobCompletionRate rate(nullptr);
    rate.setValues(4, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(shellRows("RptGetJobCompletionRate", {":kind 4", ":domainId 0", ":mediaAgentId 0", ":in4 0",
                                                    ":libraryId 0", ":in6 0", ":in7 0", ":in8 0"}),
              familyRows(rate, rate.getDataPtr()));
    const std::string t = scalarSqlite(db, "SELECT t FROM RptJhSeedTime");
    RptGetSubClientContent content(nullptr);
    content.setValues(33, 3, std::stoi(t));
    EXPECT_EQ(shellRows("RptGetSubClientContent", {":appType 33", ":subClientId 3", ":atTime " + t}),
              familyRows(content, content.getDataPtr()));
}
