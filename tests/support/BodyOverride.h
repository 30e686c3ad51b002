// Stands a fixed SQLite body in for a stored procedure or cursor of a
// database file for the length of a test.
//
//   BodyOverride body(demo.path(kManagementDb), "RptHivecellGrowth",
//                     "SELECT 0, 0, 0 WHERE 0;");         // no rows
//   ... run the report ...
//   // the original body is back when `body` ends
//
// The bodies live in the table rpt_sqlite_bodies of the database (the
// SQLite back end copies the body files there when it first opens the file
// in a process; the override opens it first).  A name without a body fails
// the test.
#pragma once

#include <string>

class BodyOverride {
public:
    BodyOverride(const std::string& dbPath, const std::string& name, const std::string& body);
    ~BodyOverride();
    BodyOverride(const BodyOverride&) = delete;
    BodyOverride& operator=(const BodyOverride&) = delete;

private:
    std::string m_dbPath;
    std::string m_name;
    std::string m_original;
};
