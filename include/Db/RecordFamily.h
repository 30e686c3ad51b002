// Record families: one description per family, three classes from it.
//
// A family header (include/Db/Tbl/<object>.h, include/Db/Proc/...,
// include/Db/Cursor/..., include/Db/ZUVodi/... for the view) holds:
//
//   #define X_COLUMNS(C)  C(name, letter[, N]) ...     the columns, in order
//   #define X_INPUTS(P)   P(name, kind) ...            procedures and cursors
//   RF_TABLE_FAMILY(X, "include/Db/Tbl/X", .setter(...) ...)
//   (or RF_VIEW_FAMILY, RF_PROC_FAMILY, RF_CURSOR_FAMILY)
//
// and gets the record class X (on DBtable), the row record X_t (one field
// per column) and the column schema X_t2 (on YVDBRowBase).  See
// include/Db/README.md for the letters, kinds and setters.
//
// Everything else lives once in the generic runtime (YVDBRecord,
// YVDBFamilySchema); a family adds a few inline functions and its data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "DBtable.h"
#include "YVDBFamily.h"
#include "YVDBRowBase.h"

// ---------------------------------------------------------------------------
// Arguments of setValues
// ---------------------------------------------------------------------------

struct YVDBArg {
    char kind;  // 'i' 32-bit, 'b' 64-bit, 's' text
    long long number = 0;
    const char* text = nullptr;
    YVDBArg(int v) : kind('i'), number(v) {}
    YVDBArg(long long v) : kind('b'), number(v) {}
    YVDBArg(const char* v) : kind('s'), text(v ? v : "") {}
};

// The record base of every family: the constructor and destructor steps,
// procedure inputs and cursor arguments, once for all families.
class YVDBRecord : public DBtable {
public:
    const YVDBFamilyDesc& familyDesc() const { return m_desc; }
    YVDBRowBase* getSchema() const { return m_schema; }
    const std::string& getColumnList() const { return m_columnList; }
    const char* getVersionTag() const { return m_version; }
    const std::string& getRevision() const { return m_revision; }
    const std::string& getKeyColumn() const { return m_keyColumn; }
    void* getSerialField() const { return m_serialField; }
    // The size reserved by the last setValues (old layer and cursors).
    size_t lastReservedSize() const { return m_reserved; }

    // Tables with a primary key of number columns: the where-clause
    // "k1=%d AND k2=%d" (the family's key columns in key order) filled from
    // the key fields of the current row, which the caller sets first.
    // DB_ERR_INPUT when the family has no such key.
    int setPrimaryWhere();

    // ClearBoundInputs, then BindInput for each value object in order (the
    // database layer takes them over).
    int setYVDBValues(std::initializer_list<YVDBDataTypeBase*> values);
    template <class... V>
    int setYVDBValues(V*... values) {
        return setYVDBValues(std::initializer_list<YVDBDataTypeBase*>{static_cast<YVDBDataTypeBase*>(values)...});
    }

protected:
    YVDBRecord(const YVDBFamilyDesc& desc, DBtran* tran);
    using SchemaFactory = YVDBRowBase* (*)();
    // Constructor steps 3 to 9.
    void construct(void* row, long long* indicators, SchemaFactory makeSchema);
    // Destructor steps 1 and 2.
    void destruct();
    // Procedures: inputs; cursors: batch arguments.
    int setInputs(std::initializer_list<YVDBArg> args);

private:
    int setProcedureInputs(const std::vector<YVDBArg>& args);
    int setCursorArguments(const std::vector<YVDBArg>& args);
    const YVDBFamilyDesc& m_desc;
    size_t m_reserved = 0;
    const void* m_rowFields = nullptr;
};

// ---------------------------------------------------------------------------
// Row-record helpers
// ---------------------------------------------------------------------------
namespace yvdbrow {
// Frees the owned texts (letters s and u without size) and nulls them.
void freeTexts(void* row, const DBColumnDesc* columns, int count);
// Deep copy of a row record of the same family.  Every bounded text is
// copied as a terminated text of at most its width less one bytes, whatever
// the source held; owned texts are duplicated.
void assignRow(void* dst, const void* src, const DBColumnDesc* columns, int count, size_t size);
}  // namespace yvdbrow

// ---------------------------------------------------------------------------
// Row access: the one way reports and lookups read a family's rows.
//
// Contract: the result is the database layer's code.  0 means the rows were
// read (or, for readOneRow, the one row was found); DB_NO_DATA (100) is
// returned only by readOneRow when no row matched.  Any other code is a
// database error and is passed on as it is: a fetch error is never taken for
// the end of the rows, and what was read before it stays with the caller.
// The callbacks run on the calling thread, once per row, while the row
// record holds that row.
// ---------------------------------------------------------------------------
namespace yvdbrow {
// Reads the one row of a lookup (several matches: 1004); take() copies what
// the caller keeps from the row when it was found.
int readOneRow(DBtable& rec, void* row, const std::function<void()>& take);
// Calls each() for every row of the query; 0 when the rows ran out.
int forEachRow(DBtable& rec, void* row, const std::function<void()>& each);
// Whether a row exists: 1004 (several rows matched) counts as found.
// exists stays false on any error.
int oneRowExists(DBtable& rec, void* row, bool& exists);
}  // namespace yvdbrow

// ---------------------------------------------------------------------------
// Registry of every family linked into the library
// ---------------------------------------------------------------------------
namespace yvdbfamilies {
using DescFn = const YVDBFamilyDesc& (*)();
struct Registrar {
    explicit Registrar(DescFn fn);
};
// Every registered family, in class-name order.
std::vector<const YVDBFamilyDesc*> all();
const YVDBFamilyDesc* find(const std::string& className);
}  // namespace yvdbfamilies

// ---------------------------------------------------------------------------
// SQLite tables from the descriptions
// ---------------------------------------------------------------------------
namespace dbschema {
// CREATE TABLE statement (SQLite) of a table or view family.
std::string createTableSql(const YVDBFamilyDesc& desc);
// Creates every registered table and view family's table on the
// transaction's connection (IF NOT EXISTS).  0 or the failing code.
int createTables(DBtran& tran, std::string* error = nullptr);
// Creates a new SQLite database file with every table; the bodies of
// procedures and cursors are loaded when it is first opened.
int createDatabase(const std::string& path, std::string* error = nullptr);
}  // namespace dbschema

// ---------------------------------------------------------------------------
// Macros of family headers
// ---------------------------------------------------------------------------

// Row fields by letter.
#define RF_FIELD(name, letter, ...) RF_FIELD_##letter(name, ##__VA_ARGS__)
#define RF_FIELD_i(name) int name = 0;
#define RF_FIELD_b(name) long long name = 0;
#define RF_FIELD_x(name) long long name = 0;
#define RF_FIELD_f(name) float name = 0;
#define RF_FIELD_t(name) DB_DATETIME name;
#define RF_PICK3(_1, _2, NAME, ...) NAME
#define RF_FIELD_s(...) RF_PICK3(__VA_ARGS__, RF_TEXT_ARRAY, RF_TEXT_PTR, unused)(__VA_ARGS__)
#define RF_FIELD_u(...) RF_PICK3(__VA_ARGS__, RF_TEXT_ARRAY, RF_TEXT_PTR, unused)(__VA_ARGS__)
#define RF_TEXT_ARRAY(name, n) char name[n] = {};
#define RF_TEXT_PTR(name) char* name = nullptr;

#define RF_COLDESC(name, letter, ...) {#name, #letter[0], (__VA_ARGS__ + 0), offsetof(rf_self, name)},
#define RF_COUNT(...) +1

// Inputs: parameters, value list, descriptions.
#define RF_PARAM_TYPE_i int
#define RF_PARAM_TYPE_b long long
#define RF_PARAM_TYPE_s const char*
#define RF_PARAM_TYPE_n const char*
#define RF_PARAM(name, kind) RF_PARAM_TYPE_##kind name,
#define RF_ARGVAL(name, kind) YVDBArg(name),
#define RF_INDESC(name, kind) {#name, #kind[0]},

struct RF_LastParam {};

#define RF_ROW_AND_SCHEMA(X, KIND, HEADERTYPE, HEADER, ...)                                         \
    struct X##_t {                                                                                  \
        X##_COLUMNS(RF_FIELD) enum { kColumns = 0 X##_COLUMNS(RF_COUNT) };                          \
        X##_t() = default;                                                                          \
        ~X##_t() { yvdbrow::freeTexts(this, columns(), kColumns); }                                 \
        X##_t(const X##_t& o) { yvdbrow::assignRow(this, &o, columns(), kColumns, sizeof(X##_t)); } \
        X##_t& operator=(const X##_t& o) {                                                          \
            if (this != &o) yvdbrow::assignRow(this, &o, columns(), kColumns, sizeof(X##_t));       \
            return *this;                                                                           \
        }                                                                                           \
        static const DBColumnDesc* columns() {                                                      \
            using rf_self [[maybe_unused]] = X##_t; /* a family may declare no column */            \
            static const DBColumnDesc c[] = {X##_COLUMNS(RF_COLDESC)};                              \
            return c;                                                                               \
        }                                                                                           \
    };                                                                                              \
    inline const YVDBFamilyDesc& X##_familyDesc() {                                                 \
        static const YVDBFamilyDesc d = [] {                                                        \
            YVDBFamilyDesc d;                                                                       \
            d.className = #X;                                                                       \
            d.kind = KIND;                                                                          \
            d.headerType = HEADERTYPE;                                                              \
            d.headerPath = HEADER;                                                                  \
            d.headerLine = __LINE__;                                                                \
            d.columns = X##_t::columns();                                                           \
            d.columnCount = X##_t::kColumns;                                                        \
            RF_INPUT_DESCS(X, KIND)                                                                 \
            d __VA_ARGS__;                                                                          \
            d.finish();                                                                             \
            return d;                                                                               \
        }();                                                                                        \
        return d;                                                                                   \
    }                                                                                               \
    inline const yvdbfamilies::Registrar X##_registrar{&X##_familyDesc};                            \
    class X##_t2 : public YVDBFamilySchema {                                                        \
    public:                                                                                         \
        X##_t2() : YVDBFamilySchema(X##_familyDesc(), s_statics) {}                                 \
        inline static YVDBSchemaStatics s_statics;                                                  \
        inline static std::string& m_name = s_statics.m_name;                                       \
        inline static int& m_type = s_statics.m_type;                                               \
        inline static std::string& structSchema = s_statics.structSchema;                           \
        inline static std::vector<std::string>& m_staticColumnVec = s_statics.m_staticColumnVec;    \
        inline static YVDBForeignKeyMap& m_foreignKeyMap = s_statics.m_foreignKeyMap;               \
        inline static std::atomic<bool>& s_isInitialized = s_statics.s_isInitialized;               \
    };

#define RF_INPUT_DESCS(X, KIND) RF_INPUT_DESCS_##KIND(X)
#define RF_INPUT_DESCS_DBKIND_TABLE(X)
#define RF_INPUT_DESCS_DBKIND_PROCEDURE(X) d.inputs = {X##_INPUTS(RF_INDESC)};
#define RF_INPUT_DESCS_DBKIND_CURSOR(X) d.inputs = {X##_INPUTS(RF_INDESC)};

#define RF_RECORD_CLASS_BEGIN(X, HEADERTYPE, HEADER, ...)                         \
    class X : public YVDBRecord {                                                 \
    public:                                                                       \
        explicit X(DBtran* tran = nullptr) : YVDBRecord(X##_familyDesc(), tran) { \
            construct(&m_row, m_indicators, &X::makeSchema);                      \
        }                                                                         \
        ~X() override { destruct(); }                                             \
        X##_t* getDataPtr() { return &m_row; }                                    \
        static const YVDBFamilyDesc& desc() { return X##_familyDesc(); }

#define RF_RECORD_CLASS_END(X)                              \
private:                                                    \
    static YVDBRowBase* makeSchema() { return new X##_t2; } \
    X##_t m_row;                                            \
    long long m_indicators[X##_t::kColumns] = {};           \
    }                                                       \
    ;

#define RF_SETVALUES(X) \
    int setValues(X##_INPUTS(RF_PARAM) RF_LastParam = {}) { return setInputs({X##_INPUTS(RF_ARGVAL)}); }

// A table family.
#define RF_TABLE_FAMILY(X, HEADER, ...)                        \
    RF_ROW_AND_SCHEMA(X, DBKIND_TABLE, 1, HEADER, __VA_ARGS__) \
    RF_RECORD_CLASS_BEGIN(X, 1, HEADER)                        \
    RF_RECORD_CLASS_END(X)

// The view family: table kind, header type 4.
#define RF_VIEW_FAMILY(X, HEADER, ...)                         \
    RF_ROW_AND_SCHEMA(X, DBKIND_TABLE, 4, HEADER, __VA_ARGS__) \
    RF_RECORD_CLASS_BEGIN(X, 4, HEADER)                        \
    RF_RECORD_CLASS_END(X)

// A stored-procedure family: X_INPUTS gives the inputs.
#define RF_PROC_FAMILY(X, HEADER, ...)                             \
    RF_ROW_AND_SCHEMA(X, DBKIND_PROCEDURE, 2, HEADER, __VA_ARGS__) \
    RF_RECORD_CLASS_BEGIN(X, 2, HEADER)                            \
    RF_SETVALUES(X)                                                \
    RF_RECORD_CLASS_END(X)

// A cursor-batch family: X_INPUTS gives the batch arguments.
#define RF_CURSOR_FAMILY(X, HEADER, ...)                        \
    RF_ROW_AND_SCHEMA(X, DBKIND_CURSOR, 3, HEADER, __VA_ARGS__) \
    RF_RECORD_CLASS_BEGIN(X, 3, HEADER)                         \
    RF_SETVALUES(X)                                             \
    RF_RECORD_CLASS_END(X)
