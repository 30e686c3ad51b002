// Families and a database fixture for the database-layer tests.
//
// DbBackendTest runs on a fresh SQLite database in a temporary installation,
// either directly (SOCI's sqlite3 back end) or through unixODBC with the
// SQLite ODBC driver (a private odbcinst.ini / odbc.ini written by the
// fixture).  The SQLite bodies of the test families are in tests/db/sqlite.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Db/Cursor/rptGetHSUpgradeHist.h"
#include "Db/RecordFamily.h"
#include "ServiceHarness.h"
#include "TempInstallation.h"

// A table with every kind of column.
#define DbtItem_COLUMNS(C) \
    C(id, i)               \
    C(name, s, 33)         \
    C(note, s)             \
    C(big, b)              \
    C(stamp, x)            \
    C(ratio, f)            \
    C(created, t)          \
    C(code, u, 9)

RF_TABLE_FAMILY(DbtItem, "tests/db/DbtItem",
                .object("dbt_item")
                    .revisionTag("1.0.0.1")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .structure("i|s33|s|b|x|f|t|u9|"))

// The log table of DbtEcho.
#define DbtLog_COLUMNS(C) C(text, s)

RF_TABLE_FAMILY(DbtLog, "tests/db/DbtLog", .object("dbt_log"))

// A table with a two-column key and foreign keys.
#define DbtPair_COLUMNS(C) \
    C(leftId, i)           \
    C(rightId, i)          \
    C(label, s, 17)

RF_TABLE_FAMILY(DbtPair, "tests/db/DbtPair",
                .object("dbt_pair")
                    .revisionTag("1.1")
                    .primaryKey({"leftId", "rightId"})
                    .foreignKey("dbt_item", "leftId", "id")
                    .foreignKey("dbt_item", "rightId", "id"))

#define DbtFindItems_COLUMNS(C) \
    C(id, i)                    \
    C(name, s, 33)              \
    C(note, s)

#define DbtFindItems_INPUTS(P) \
    P(minId, i)                \
    P(pattern, s)

RF_PROC_FAMILY(DbtFindItems, "tests/db/DbtFindItems", .version("00010002000300040000"))

#define DbtEcho_COLUMNS(C) \
    C(text, s)             \
    C(length, i)

#define DbtEcho_INPUTS(P) P(text, s)

RF_PROC_FAMILY(DbtEcho, "tests/db/DbtEcho", .version("00000000000000000001"))

#define DbtTempProc_COLUMNS(C) \
    C(id, i)                   \
    C(twice, b)

#define DbtTempProc_INPUTS(P) \
    P(factor, i)              \
    P(maxId, b)

RF_PROC_FAMILY(DbtTempProc, "tests/db/DbtTempProc", .version("00000000000000000002"))

#define DbtBroken_COLUMNS(C) C(id, i)
#define DbtBroken_INPUTS(P)
RF_PROC_FAMILY(DbtBroken, "tests/db/DbtBroken", .version("00000000000000000003"))

#define DbtNoBody_COLUMNS(C) C(id, i)
#define DbtNoBody_INPUTS(P) P(id, i)
RF_PROC_FAMILY(DbtNoBody, "tests/db/DbtNoBody", .version("00000000000000000004"))

#define DbtItemCursor_COLUMNS(C) \
    C(id, i)                     \
    C(name, s, 33)

#define DbtItemCursor_INPUTS(P) \
    P(minId, i)                 \
    P(skipName, s)

RF_CURSOR_FAMILY(DbtItemCursor, "tests/db/dbtItemCursor",
                 .object("DbtItemCursor")
                     .batchText("SET NOCOUNT ON \n"
                                "SELECT id, name FROM dbt_item WITH (NOLOCK) \n"
                                "WHERE id > %d AND name <> N'%s' \n"
                                "ORDER BY id"))

namespace dbtest {

enum class Backend { Sqlite, Odbc };

std::string backendName(Backend b);

// A temporary installation with an SQLite database holding dbt_item
// (rows 1..5, names "item1".."item5"), dbt_log and dbt_pair.
class DbFixture {
public:
    explicit DbFixture(Backend backend);
    ~DbFixture();

    TempInstallation& inst() { return *m_inst; }
    const std::string& dbPath() const { return m_dbPath; }
    // Runs SQLite statements on the database directly (sqlite3 C API).
    void sql(const std::string& statements);
    // One text value of a query ("" when no row).
    std::string scalar(const std::string& query);

private:
    std::unique_ptr<TempInstallation> m_inst;
    std::string m_dbPath;
};

// Writes the unixODBC configuration once per process; the connection
// string for a database file.
std::string odbcConnectString(const std::string& dbPath);

class DbBackendTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<DbFixture> fx;
    std::unique_ptr<LogCapture> logs;
};

}  // namespace dbtest
