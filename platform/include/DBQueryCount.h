// Queries opened by the records of every thread of the process, for a test
// or a bench that counts the statements of a job run on a pool thread
// (dbconfig::threadQueryCount counts the calling thread's only).
#pragma once

namespace dbconfig {
unsigned long long processQueryCount();
// Texts of SQLite bodies read from the database's body table by the
// connections of the process (a connection keeps those it has read).
unsigned long long processBodyReadCount();

// Statements of the database layer: compiled (a SQLite statement prepared,
// an ODBC statement prepared) and run (started with its values: a query,
// each statement of a body before its query, a statement without rows).  A
// statement a job runs again with other values is compiled once per
// connection while the connection keeps it, so a job whose compiled count
// grows with its rows compiles a text per row.
struct StatementCounts {
    unsigned long long compiled = 0;
    unsigned long long run = 0;
};
// Those of the calling thread, and those of every thread of the process.
StatementCounts threadStatementCounts();
StatementCounts processStatementCounts();
}
