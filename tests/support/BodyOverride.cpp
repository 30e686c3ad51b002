#include "BodyOverride.h"

#include <gtest/gtest.h>

#include "DBtable.h"
#include "SqliteExec.h"

namespace {
std::string where(const std::string& name) { return " WHERE name = " + sqlText(name) + " COLLATE NOCASE"; }
}  // namespace

BodyOverride::BodyOverride(const std::string& dbPath, const std::string& name, const std::string& body)
    : m_dbPath(dbPath), m_name(name) {
    // The database layer copies the body files into the table when it first
    // opens a database in a process: open it now, or that copy would undo
    // the override.
    { DBtran open(m_dbPath, false); }
    m_original = scalarSqlite(m_dbPath, "SELECT body FROM rpt_sqlite_bodies" + where(name), "", "");
    EXPECT_FALSE(m_original.empty()) << "no SQLite body named " << name;
    execSqlite(m_dbPath, "UPDATE rpt_sqlite_bodies SET body = " + sqlText(body) + where(name));
}

BodyOverride::~BodyOverride() {
    execSqlite(m_dbPath, "UPDATE rpt_sqlite_bodies SET body = " + sqlText(m_original) + where(m_name));
}
