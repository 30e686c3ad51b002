// Reads of the inventory tables shared by the client and application-id
// stand-ins.
#pragma once

#include <string>

#include "DBtable.h"

// A read-only query of some columns of one table into a row record.
class InventoryQuery : public DBtable {
public:
    InventoryQuery(const char* table, const char* columns, const DBColumnDesc* layout, int count, void* row)
        : DBtable(table, 0, nullptr) {
        m_kind = DBKIND_TABLE;
        m_columnList = columns;
        setRowLayout(layout, count, row);
        setIsolationType(4);
    }
};

// One name column of one row of an inventory table, by id (bound): 0 and the
// name, 100 for no row, else the database layer's code (name unchanged).
int readEntityName(const char* table, const char* column, long long id, std::string& name);
