// The description of one record family: everything that makes a family
// what it is.  Built once per family by the family's header
// (include/Db/RecordFamily.h) and read by the record class, the column
// schema, the SQLite table builder and the family test.
#pragma once

#include <string>
#include <vector>

#include "DBtypes.h"

struct YVDBForeignKey {
    std::string refTable;
    std::string column;
    std::string refColumn;
};

// A procedure input or cursor argument: kind 'i' int, 'b' 64-bit int,
// 's' text ('%s' in the old layer), 'n' national text (N'%s').
struct YVDBInputDesc {
    const char* name;
    char kind;
};

struct YVDBFamilyDesc {
    // Header types of the schema.
    enum { TABLE = 1, PROCEDURE = 2, CURSOR = 3, VIEW = 4 };

    std::string className;    // "APP_Client"
    int kind = DBKIND_TABLE;  // 1 table or view, 2 procedure, 3 cursor
    int headerType = TABLE;   // 1 table, 2 procedure, 3 cursor, 4 view
    std::string objectName;   // passed to DBtable (may differ in case)
    std::string schemaName;   // m_name of the schema
    std::string headerPath;   // "include/Db/Tbl/APP_Client"
    int headerLine = 0;
    const DBColumnDesc* columns = nullptr;
    int columnCount = 0;
    std::string columnList;     // names joined by ", " unless stated
    std::string structDef;      // letters, each followed by "|"
    std::string structLiteral;  // the struct definition as stated (checked)
    std::string revision;       // tables and views
    std::string versionTag;     // procedures: 20 digits
    std::string defaultOrder;
    std::string keyColumn;
    std::string serialColumn;
    std::vector<std::string> primaryKeys;
    std::vector<YVDBForeignKey> foreignKeys;
    std::vector<YVDBInputDesc> inputs;
    std::string oldFormat;  // old-layer values format, from the inputs unless stated
    std::string batch;      // cursors: the T-SQL batch (printf format)

    // --- setters used in family headers --------------------------------------
    YVDBFamilyDesc& object(const char* name) {
        objectName = name;
        return *this;
    }
    YVDBFamilyDesc& schema(const char* name) {
        schemaName = name;
        return *this;
    }
    YVDBFamilyDesc& revisionTag(const char* tag) {
        revision = tag;
        return *this;
    }
    YVDBFamilyDesc& version(const char* tag) {
        versionTag = tag;
        return *this;
    }
    YVDBFamilyDesc& order(const char* columns) {
        defaultOrder = columns;
        return *this;
    }
    YVDBFamilyDesc& key(const char* column) {
        keyColumn = column;
        return *this;
    }
    YVDBFamilyDesc& serial(const char* column) {
        serialColumn = column;
        return *this;
    }
    YVDBFamilyDesc& primaryKey(std::vector<std::string> names) {
        primaryKeys = std::move(names);
        return *this;
    }
    YVDBFamilyDesc& foreignKey(const char* table, const char* column, const char* refColumn) {
        foreignKeys.push_back({table, column, refColumn});
        return *this;
    }
    YVDBFamilyDesc& structure(const char* literal) {
        structLiteral = literal;
        return *this;
    }
    YVDBFamilyDesc& selectList(const char* list) {
        columnList = list;
        return *this;
    }
    YVDBFamilyDesc& valuesFormat(const char* format) {
        oldFormat = format;
        return *this;
    }
    YVDBFamilyDesc& batchText(const char* text) {
        batch = text;
        return *this;
    }

    // Fills the derived texts (column list, struct definition, old format).
    void finish();
    // "Table ", "Procedure " or "Cursor " + class name.
    std::string label() const;
    // Index of a column by name, -1 when absent.
    int columnIndex(const std::string& name) const;
};
