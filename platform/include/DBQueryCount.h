// Queries opened by the records of every thread of the process, for a test
// or a bench that counts the statements of a job run on a pool thread
// (dbconfig::threadQueryCount counts the calling thread's only).
#pragma once

namespace dbconfig {
unsigned long long processQueryCount();
// Texts of SQLite bodies read from the database's body table by the
// connections of the process (a connection keeps those it has read).
unsigned long long processBodyReadCount();
}
