// Small table and view reads of the platform stand-ins: a DBtable over a
// row layout given by the caller, read with bound where-values.
#pragma once

#include <cstddef>
#include <string>

#include "DBtable.h"

namespace platformdb {

// A text column owned by the row (the table base allocates it with new[]).
// It must stay the only member so that its address is the text pointer's.
struct OwnedText {
    char* p = nullptr;
    OwnedText() = default;
    OwnedText(const OwnedText&) = delete;
    OwnedText& operator=(const OwnedText&) = delete;
    ~OwnedText() { delete[] p; }
    std::string str() const { return p ? std::string(p) : std::string(); }
};

class TableQuery : public DBtable {
public:
    // name: table or view; columns: the select list in row-layout order.
    // tran: read on that transaction's connection (its own writes seen).
    TableQuery(const char* name, const char* columnList, const DBColumnDesc* columns, int count, void* row,
               DBtran* tran = nullptr)
        : DBtable(name, 0, tran) {
        m_kind = DBKIND_TABLE;
        m_columnList = columnList;
        setRowLayout(columns, count, row);
        setIsolationType(4);
    }
};

// Reads the first row of a look-up: 0 found, 100 none, else the code.
inline int readOne(TableQuery& q, void* row) {
    const int rc = q.getOneRow(row, true);
    return rc == DB_MORE_THAN_ONE_ROW ? 0 : rc;
}

// Reads the rows of the query one at a time into row, calling each() after
// every row; each returns false to stop early (the cursor is closed then).
// 0 when the rows ran out or each stopped, else the database code.
template <class Each>
int forEachRow(TableQuery& q, void* row, Each each) {
    int count = 0;
    for (;;) {
        const int rc = q.getNextRow(row, &count);
        if (rc == DB_NO_DATA) return 0;
        if (rc != 0) return rc;
        if (!each()) {
            q.closeCursor();
            return 0;
        }
    }
}

}  // namespace platformdb
