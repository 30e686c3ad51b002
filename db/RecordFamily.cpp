// The generic runtime under every record family.
#include "Db/RecordFamily.h"
#include "YvFileOpen.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "EvDebug.h"

// ---------------------------------------------------------------------------
// YVDBRecord
// ---------------------------------------------------------------------------

YVDBRecord::YVDBRecord(const YVDBFamilyDesc& desc, DBtran* tran)
    : DBtable(desc.objectName.c_str(), 0, tran), m_desc(desc) {}

// The row pointer is stored, not copied: m_rowFields and m_serialField point into the caller's
// memory, so that memory has to outlive their use. The schema exists only when b_newDBBase is set;
// otherwise m_schema ends up null.
void YVDBRecord::construct(void* row, long long* indicators, SchemaFactory makeSchema) {
    const YVDBFamilyDesc& d = m_desc;
    // Step 3: label, kind, column list; tables and views: revision, serial
    // field, the following word and the key column.
    m_label = d.label();
    m_kind = d.kind;
    m_columnList = d.columnList;
    setRowLayout(d.columns, d.columnCount, row);
    m_rowFields = row;
    if (d.kind == DBKIND_TABLE) {
        m_revision = d.revision;
        // A family without a serial column and one whose serial name matches no column both give
        // -1 here, and so a null m_serialField instead of a pointer computed from a negative
        // index.
        int serial = d.serialColumn.empty() ? -1 : d.columnIndex(d.serialColumn);
        m_serialField = serial >= 0 ? static_cast<char*>(row) + d.columns[serial].offset : nullptr;
        m_following = 0;
        m_keyColumn = d.keyColumn;
        // Step 4.
        setOrderBy(d.defaultOrder.c_str());
    } else {
        std::vector<std::string> names;
        for (const auto& in : d.inputs) names.push_back(in.name);
        setInputNames(std::move(names));
    }
    // Steps 5 and 6.
    dataBindClearFirstTime();
    setExtIndicatorArray(indicators);
    // Step 7.
    std::unique_ptr<YVDBRowBase> schema(b_newDBBase ? makeSchema() : nullptr);
    // Step 8.
    if (d.kind == DBKIND_PROCEDURE) {
        // One byte is held back for the terminator, because strncpy writes none when the tag fills
        // the space; a longer tag is cut.
        std::strncpy(m_version, d.versionTag.c_str(), sizeof m_version - 1);
        m_version[sizeof m_version - 1] = '\0';
    }
    // Step 9: register with the transaction, under the registration lock.  A
    // lock error goes to the caller (FXLockError): a record registered
    // without the lock could corrupt the transaction's list.  The schema is
    // kept only once the lock is held, so nothing leaks when it throws.
    FXCriticalSectionGuard registration(DBCriticalSection);
    m_schema = schema.release();
    if (getTran()) {
        try {
            getTran()->addObject(this);
        } catch (...) {
            // An exception from addObject is logged and swallowed, so construction still
            // completes. The source text is made from the family's own header path and line, since
            // this shared code would otherwise look the same in the log for every family.
            char source[512];
            snprintf(source, sizeof source, "%s(%d)", d.headerPath.c_str(), d.headerLine);
            log_error(source, "%s Constructor [%p], caught an exception", d.className.c_str(),
                      static_cast<void*>(this));
        }
    }
}

// Setting the pointer to null after the delete keeps a later delete of m_schema harmless. Only
// table records clear their data bindings here.
void YVDBRecord::destruct() {
    if (m_desc.kind == DBKIND_TABLE) dataBindClear();
    delete m_schema;
    m_schema = nullptr;
}

// Builds the clause from the current contents of the row, so the key fields must be filled before
// the call. With keys a and b holding 7 and 9 the result is "a=7 AND b=9". Keys are restricted to
// whole-number columns, so no quoting is needed.
int YVDBRecord::setPrimaryWhere() {
    const YVDBFamilyDesc& d = m_desc;
    if (d.primaryKeys.empty()) return fail(DB_ERR_INPUT, d.className + " has no primary key");
    std::string where;
    for (size_t i = 0; i < d.primaryKeys.size(); ++i) {
        const int col = d.columnIndex(d.primaryKeys[i]);
        // A key name that matches no column gets the letter '?', which the next test rejects. That
        // test must stay ahead of the field access below, which would otherwise index the columns
        // with -1.
        const char letter = col >= 0 ? d.columns[col].letter : '?';
        if (letter != 'i' && letter != 'b' && letter != 'x')
            return fail(DB_ERR_INPUT, "key column " + d.primaryKeys[i] + " is not a number");
        const char* field = static_cast<const char*>(m_rowFields) + d.columns[col].offset;
        // The width read must match the column: an 'i' field is an int and is widened with its
        // sign, while 'b' and 'x' fields fill the whole long long. Copying with memcpy avoids
        // alignment and aliasing trouble in the raw row.
        long long value = 0;
        if (letter == 'i') {
            int v;
            std::memcpy(&v, field, sizeof v);
            value = v;
        } else {
            std::memcpy(&value, field, sizeof value);
        }
        if (i) where += " AND ";
        where += d.primaryKeys[i] + "=" + std::to_string(value);
    }
    // The clause goes in as an argument to "%s", so a percent sign in it is not read as a format.
    setWhere("%s", where.c_str());
    return 0;
}

// Clearing first makes a repeated call replace the earlier values instead of adding to them. The
// pointers are bound in list order, and m_inputsBoundByRecord is left alone, unlike in
// setProcedureInputs, which allocates its values itself.
int YVDBRecord::setYVDBValues(std::initializer_list<YVDBDataTypeBase*> values) {
    ClearBoundInputs();
    for (YVDBDataTypeBase* v : values) BindInput(v);
    return 0;
}

// Only cursors take the batch route; the other kinds, tables included, go to setProcedureInputs.
int YVDBRecord::setInputs(std::initializer_list<YVDBArg> args) {
    std::vector<YVDBArg> list(args);
    if (m_desc.kind == DBKIND_CURSOR) return setCursorArguments(list);
    return setProcedureInputs(list);
}

// Has two routes, chosen by b_newDBBase: typed values bound one by one, or a text clause for the
// old layer. An empty list clears the bound inputs on the first route but changes nothing on the
// second.
int YVDBRecord::setProcedureInputs(const std::vector<YVDBArg>& args) {
    if (b_newDBBase) {
        ClearBoundInputs();
        for (size_t i = 0; i < args.size(); ++i) {
            const YVDBArg& a = args[i];
            // The declared kind wins over the kind of the argument, which counts only for
            // positions past the declared inputs. The number 5 passed to an input declared 's' is
            // therefore bound as the text "5".
            char kind = i < m_desc.inputs.size() ? m_desc.inputs[i].kind : a.kind;
            if (kind == 'i') {
                // The range is tested before the cast, which would otherwise change the value
                // silently: 3000000000 fails for an 'i' input but passes for a 'b' input.
                if (a.kind == 's' || a.number < INT_MIN || a.number > INT_MAX)
                    return fail(DB_ERR_INPUT, "input " + std::to_string(i + 1) + " does not fit a 32-bit number");
                BindInput(new YVDBInt(static_cast<int>(a.number)));
            } else if (kind == 'b') {
                if (a.kind == 's') return fail(DB_ERR_INPUT, "input " + std::to_string(i + 1) + " must be a number");
                BindInput(new YVDBInt64(a.number));
            } else {
                // The text made by to_string lives until the end of this statement, which is long
                // enough because YVDB_string takes its own copy. A null text becomes the empty
                // string there.
                BindInput(new YVDB_string(a.kind == 's' ? a.text : std::to_string(a.number).c_str()));
            }
        }
        // Records that the bound values were allocated here and not handed in by the caller.
        m_inputsBoundByRecord = true;
        return 0;
    }
    // Old layer: the values clause, texts through the quoting helper.
    if (args.empty()) return 0;
    // Adds up the space to reserve next to the clause itself, with a fixed allowance for each
    // number. Inputs 'i' = 5 and 's' = "ab" give the clause 5,'ab' and a size of 14 + 1 + 6 = 21.
    size_t size = 0;
    std::string clause;
    for (size_t i = 0; i < args.size(); ++i) {
        const YVDBArg& a = args[i];
        // An undeclared number is treated as 64-bit here, so it gets the larger allowance of 26.
        char kind = i < m_desc.inputs.size() ? m_desc.inputs[i].kind : (a.kind == 's' ? 's' : 'b');
        if (i) {
            clause += ",";
            size += 1;
        }
        if (kind == 'i' || kind == 'b') {
            if (a.kind == 's') return fail(DB_ERR_INPUT, "input " + std::to_string(i + 1) + " must be a number");
            clause += std::to_string(a.number);
            size += kind == 'i' ? 14 : 26;
        } else {
            std::string text = a.kind == 's' ? a.text : std::to_string(a.number);
            // dbQuoteText treats the text before the surrounding quotes are added, so those quotes
            // remain the delimiters. National text also gets the N prefix, which is why its
            // allowance is 5 and not 4.
            clause += (kind == 'n' ? "N'" : "'") + dbQuoteText(text) + "'";
            size += text.size() + (kind == 'n' ? 5 : 4);
        }
    }
    m_reserved = size;
    valuesClauseCheck(size);
    // Passing the clause through "%s" keeps percent signs inside the texts from being taken as
    // conversions.
    CallDBsprintfWrapper("%s", clause.c_str());
    return 0;
}

// The arguments travel beside the batch as bind values and are not written into its text here.
// Their order in the list is the order in which setBatch receives them.
int YVDBRecord::setCursorArguments(const std::vector<YVDBArg>& args) {
    std::vector<DBBindValue> values;
    size_t size = m_desc.batch.size();
    for (const YVDBArg& a : args) {
        if (a.kind == 's') {
            values.push_back(DBBindValue::ofText(a.text));
            size += std::strlen(a.text);
        } else {
            values.push_back(DBBindValue::ofInt(a.number));
            size += 12;
        }
    }
    // The estimate is doubled before the check. A batch of 100 characters with one number and the
    // text "abc" reserves 2 * (100 + 12 + 3) = 230.
    m_reserved = 2 * size;
    querySizeCheck(m_reserved, false);
    return setBatch(m_desc.batch.c_str(), values);
}

// ---------------------------------------------------------------------------
// Row records
// ---------------------------------------------------------------------------

namespace yvdbrow {

// A text column of size 0 is a char pointer owned by the row; one with a positive size is an array
// inside the row and needs no freeing. Nulling the pointer makes a second call harmless.
void freeTexts(void* row, const DBColumnDesc* columns, int count) {
    for (int i = 0; i < count; ++i) {
        if ((columns[i].letter == 's' || columns[i].letter == 'u') && columns[i].size == 0) {
            char*& p = *reinterpret_cast<char**>(static_cast<char*>(row) + columns[i].offset);
            delete[] p;
            p = nullptr;
        }
    }
}

// Makes dst an independent copy of src. The old texts of dst must be freed before the memcpy,
// which overwrites their pointers; afterwards both rows share the pointers of src until the loop
// gives dst its own copies. Null texts stay null.
void assignRow(void* dst, const void* src, const DBColumnDesc* columns, int count, size_t size) {
    freeTexts(dst, columns, count);
    std::memcpy(dst, src, size);
    for (int i = 0; i < count; ++i) {
        if ((columns[i].letter == 's' || columns[i].letter == 'u') && columns[i].size > 0) {
            char* text = static_cast<char*>(dst) + columns[i].offset;
            // The search stops one byte short of the end, so there is always room for a
            // terminator. With size 8, "abc" gives n = 3 and bytes 3 to 7 are zeroed; a full array
            // gives n = 7 and loses its last byte.
            const size_t n = strnlen(text, static_cast<size_t>(columns[i].size) - 1);
            std::memset(text + n, 0, static_cast<size_t>(columns[i].size) - n);
        } else if ((columns[i].letter == 's' || columns[i].letter == 'u') && columns[i].size == 0) {
            char*& p = *reinterpret_cast<char**>(static_cast<char*>(dst) + columns[i].offset);
            if (p) {
                size_t n = std::strlen(p);
                char* copy = new char[n + 1];
                std::memcpy(copy, p, n + 1);
                p = copy;
            }
        }
    }
}

}  // namespace yvdbrow

// ---------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------

namespace yvdbfamilies {
namespace {
// A local static is built on first use, so Registrar objects constructed during static
// initialization in other source files find the mutex ready whatever the order. The list below
// relies on the same rule.
std::mutex& registryLock() {
    static std::mutex m;
    return m;
}
// Callers must hold registryLock while they use the returned reference.
std::vector<DescFn>& registry() {
    static std::vector<DescFn> r;
    return r;
}
}  // namespace

// Adding the same function twice keeps one entry.
Registrar::Registrar(DescFn fn) {
    std::lock_guard<std::mutex> guard(registryLock());
    auto& r = registry();
    if (std::find(r.begin(), r.end(), fn) == r.end()) r.push_back(fn);
}

// Returns the descriptions sorted by class name. The functions are copied under the lock but
// called after its release, so a description function that itself registers a family cannot
// deadlock on the non-recursive mutex.
std::vector<const YVDBFamilyDesc*> all() {
    std::vector<DescFn> fns;
    {
        std::lock_guard<std::mutex> guard(registryLock());
        fns = registry();
    }
    std::map<std::string, const YVDBFamilyDesc*> byName;
    for (DescFn fn : fns) {
        const YVDBFamilyDesc& d = fn();
        // When two functions give the same class name, the one registered later replaces the
        // earlier one.
        byName[d.className] = &d;
    }
    std::vector<const YVDBFamilyDesc*> out;
    for (auto& e : byName) out.push_back(e.second);
    return out;
}

// The match is exact, including case, and an unknown name gives null. Each call rebuilds the
// sorted list, so keep the result when it is needed often.
const YVDBFamilyDesc* find(const std::string& className) {
    for (const YVDBFamilyDesc* d : all())
        if (d->className == className) return d;
    return nullptr;
}

}  // namespace yvdbfamilies

// ---------------------------------------------------------------------------
// SQLite tables
// ---------------------------------------------------------------------------

namespace dbschema {

namespace {

std::string lowerName(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which bytes above 127 can be where char is signed.
    for (auto& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

// The SQLite table of one database object, from every family that reads it
// (families may read different columns of one table).
std::string tableSql(const std::vector<const YVDBFamilyDesc*>& group) {
    auto quote = [](const std::string& n) { return "\"" + n + "\""; };
    // The group must hold at least one family; the first one supplies the spelling of the table
    // name.
    const YVDBFamilyDesc& first = *group.front();
    std::string serial, objectName = first.objectName;
    std::vector<std::string> primaryKeys;
    for (const YVDBFamilyDesc* d : group) {
        // The first family that states a serial column supplies it, and likewise for the primary
        // keys, so the two may come from different families.
        if (serial.empty()) serial = d->serialColumn;
        if (primaryKeys.empty()) primaryKeys = d->primaryKeys;
    }
    // With serial "id", the keys {} or {"id"} make it the sole key, while {"a", "id"} leaves it an
    // ordinary column and the keys go into a clause at the end.
    const bool serialIsKey =
        !serial.empty() && (primaryKeys.empty() || (primaryKeys.size() == 1 && primaryKeys[0] == serial));
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quote(objectName) + " (";
    std::vector<std::string> seen;
    for (const YVDBFamilyDesc* d : group) {
        for (int i = 0; i < d->columnCount; ++i) {
            const DBColumnDesc& c = d->columns[i];
            // SQLite compares column names without regard to case, so "ID" and "id" from two
            // families would be a duplicate column and make the statement fail. The first spelling
            // and type seen are used.
            std::string key = lowerName(c.name);
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
            if (!seen.empty()) sql += ", ";
            seen.push_back(key);
            sql += quote(c.name) + " ";
            if (serialIsKey && serial == c.name) {
                // SQLite turns exactly this type and constraint into an alias of the row id, so an
                // insert that leaves the column out gets a number assigned.
                sql += "INTEGER PRIMARY KEY";
                continue;
            }
            switch (c.letter) {
                case 'i':
                case 'b':
                case 'x': sql += "INTEGER"; break;
                case 'f': sql += "REAL"; break;
                case 't': sql += "DATETIME"; break;
                // The size includes the terminator, so 33 becomes VARCHAR(32); a text without a
                // fixed size becomes TEXT.
                default: sql += c.size > 0 ? "VARCHAR(" + std::to_string(c.size - 1) + ")" : std::string("TEXT");
            }
        }
    }
    if (!serialIsKey && !primaryKeys.empty()) {
        sql += ", PRIMARY KEY (";
        for (size_t i = 0; i < primaryKeys.size(); ++i) sql += (i ? ", " : "") + quote(primaryKeys[i]);
        sql += ")";
    }
    sql += ")";
    return sql;
}

}  // namespace

// Covers the columns of this one family only, whereas createTables merges the families that share
// a table.
std::string createTableSql(const YVDBFamilyDesc& desc) { return tableSql({&desc}); }

// Families are grouped by lowercase object name because a second CREATE TABLE IF NOT EXISTS for
// the same table would do nothing and leave its extra columns out. For the same reason a table
// that already exists is not altered. The first failure ends the run, and this function does not
// undo the tables made before it.
int createTables(DBtran& tran, std::string* error) {
    std::map<std::string, std::vector<const YVDBFamilyDesc*>> byObject;
    for (const YVDBFamilyDesc* d : yvdbfamilies::all())
        if (d->kind == DBKIND_TABLE) byObject[lowerName(d->objectName)].push_back(d);
    for (auto& entry : byObject) {
        int rc = tran.execNative(tableSql(entry.second));
        if (rc) {
            if (error) *error = std::string(tran.getErrorStr(rc)) + " (" + entry.second.front()->className + ")";
            return rc;
        }
    }
    return 0;
}

// Opening for append creates a missing file without emptying an existing one, and shows early
// whether the path can be written. The file is closed again before DBtran opens it.
int createDatabase(const std::string& path, std::string* error) {
    FILE* f = platform::fopenForWrite(path, platform::WriteOpen::Append);
    if (!f) {
        if (error) *error = "cannot create \"" + path + "\"";
        return DB_ERR_CONNECT;
    }
    fclose(f);
    DBtran tran(path, false);
    int rc = createTables(tran, error);
    // Success of the statements alone is not enough: the connection must also report that it is
    // SQLite.
    if (rc == 0 && !tran.isSqlite()) rc = DB_ERR_CONNECT;
    return rc;
}

}  // namespace dbschema

// ---------------------------------------------------------------------------
// Row access
// ---------------------------------------------------------------------------
namespace yvdbrow {

// The callback runs only when a row was read. DB_NO_DATA is passed on to the caller, unlike in the
// two functions below, which turn it into 0.
int readOneRow(DBtable& rec, void* row, const std::function<void()>& take) {
    int rc = rec.getOneRow(row, false);
    if (rc == 0) take();
    return rc;
}

// Every row lands in the same buffer, so the callback must copy what it wants to keep. Running out
// of rows is the normal end and gives 0, also when there were none; another code means the read
// broke off, possibly after some callbacks.
int forEachRow(DBtable& rec, void* row, const std::function<void()>& each) {
    int count = 0;
    int rc;
    while ((rc = rec.getNextRow(row, &count)) == 0) each();
    return rc == DB_NO_DATA ? 0 : rc;
}

// The answer is in exists and the return value tells only of failure: no row gives 0 with exists
// false. On an error exists is false too, so check the code first.
int oneRowExists(DBtable& rec, void* row, bool& exists) {
    exists = false;
    int rc = rec.getOneRow(row, true);
    if (rc == 0) {
        exists = true;
        rec.closeCursor();
        return 0;
    }
    return rc == DB_NO_DATA ? 0 : rc;
}

}  // namespace yvdbrow
