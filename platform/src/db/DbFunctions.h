// SQLite functions standing in for dbo functions (private to the db module).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "DBdialect.h"

struct sqlite3;

namespace dbimpl {

class FunctionRegistry {
public:
    void add(const std::string& name, int argCount, dbdialect::SqliteFunction fn);
    void addText(const std::string& name, dbdialect::SqliteTextFunction fn);
    // Any number of arguments, taken as (name, value) pairs.
    void addAttributes(const std::string& name, dbdialect::SqliteTextFunction fn);
    // Registers every function on a native connection.
    void install(sqlite3* db);

private:
    struct Entry {
        std::string name;
        int argCount;
        dbdialect::SqliteFunction fn;
        dbdialect::SqliteTextFunction textFn = nullptr;  // set: a one-text function (or, with
        bool attributes = false;                          // attributes, the pairs' escaper)
    };
    Entry& entryLocked(const std::string& name, int argCount);
    std::mutex m_lock;
    std::vector<Entry*> m_entries;  // never freed: SQLite keeps pointers
};

FunctionRegistry& functionRegistry();

}  // namespace dbimpl
