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
    TableQuery(const char* name, const char* columnList, const DBColumnDesc* columns, int count, void* row)
        : DBtable(name, 0, nullptr) {
        m_kind = DBKIND_TABLE;
        m_columnList = columnList;
        setRowLayout(columns, count, row);
        setIsolationType(4);
    }
};

}  // namespace platformdb
