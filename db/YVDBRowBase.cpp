// Row base, column schemas and family descriptions.
#include "YVDBRowBase.h"

#include "YVDBFamily.h"

// Turns a family description into the objects the database layer works with: a row of typed values
// plus facts about the columns. The values belong to each schema object, while table name, column
// names, struct definition and foreign keys sit in statics that objects of a family share. The
// first schema built fills these statics under the one semaphore defined here, and later ones find
// them ready. The description must be finished before a schema is made from it, because finish
// derives texts the constructor reads.
YVSimpleDBSem YVDBRowBase::s_semColumnVec(1);

// The caller owns the new value. Letters not listed give a text value, which is how 's' and 'u'
// columns are served.
YVDBDataTypeBase* YVDBNewValue(char letter) {
    switch (letter) {
        case 'i': return new YVDBInt();
        case 'b':
        case 'x': return new YVDBInt64();
        case 'f': return new YVDBFloat();
        case 't': return new YVDB_datetime();
        default: return new YVDB_string();
    }
}

// ---------------------------------------------------------------------------
// YVDBRowBase
// ---------------------------------------------------------------------------

YVDBRowBase::YVDBRowBase() : m_ownSem(new YVSimpleDBSem(1)) {}

// The list owns the values; m_columnMap points at the same objects, so deleting through it as well
// would free them twice.
YVDBRowBase::~YVDBRowBase() {
    for (YVDBDataTypeBase* v : m_columnList) delete v;
    m_columnList.clear();
    m_ownSem.reset();
}

// Uses the static semaphore shared by all rows, not m_ownSem. It has a count of one, so a thread
// that calls lock twice without unLock blocks itself.
void YVDBRowBase::lock() { s_semColumnVec.wait(); }
void YVDBRowBase::unLock() { s_semColumnVec.release(1); }

// An index out of range gives an empty string, since getColumnName_t2 answers null for it.
std::string YVDBRowBase::getColumnName(const int& i) {
    const char* name = getColumnName_t2(i);
    return name ? std::string(name) : std::string();
}

// The vector is a copy but the values are not: they still belong to the row and die with it.
std::vector<YVDBDataTypeBase*> YVDBRowBase::getData() { return m_columnList; }

// Both letters stand for 64-bit values here, so "i|x|s31|" becomes "i|b|s31|". A null definition
// gives an empty text.
std::string YVDBRowBase::fillForTime(const char* definition) {
    std::string out = definition ? definition : "";
    for (char& c : out)
        if (c == 'x') c = 'b';
    return out;
}

YVDBDataTypeBase* YVDBRowBase::getColumn(const std::string& name) const {
    auto it = m_columnMap.find(name);
    return it == m_columnMap.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// YVDBFamilySchema
// ---------------------------------------------------------------------------

YVDBFamilySchema::YVDBFamilySchema(const YVDBFamilyDesc& desc, YVDBSchemaStatics& statics)
    : m_desc(desc), m_statics(statics) {
    m_schemaFlag = true;
    for (int i = 0; i < desc.columnCount; ++i) {
        const DBColumnDesc& c = desc.columns[i];
        // The unique_ptr frees the value if adding the map entry throws.
        std::unique_ptr<YVDBDataTypeBase> value(YVDBNewValue(c.letter));
        auto& slot = m_columnMap[c.name];
        slot = value.get();
        m_columnList.push_back(value.release());
    }
    // The flag is tested without the semaphore first, so only early constructions pay for it. The
    // acquire here pairs with the release store below: whoever sees true also sees the filled
    // statics. The second test, under the semaphore, stops a thread that waited from filling them
    // again.
    if (!m_statics.s_isInitialized.load(std::memory_order_acquire)) {
        lock();
        try {
            if (!m_statics.s_isInitialized.load(std::memory_order_relaxed)) {
                setTableName(desc.schemaName);
                m_statics.m_type = desc.headerType;
                // The struct definition as the family states it (the family test
                // checks it against the columns).
                m_statics.structSchema =
                    fillForTime((desc.structLiteral.empty() ? desc.structDef : desc.structLiteral).c_str());
                for (const auto& fk : desc.foreignKeys)
                    m_statics.m_foreignKeyMap[fk.refTable][fk.column] = fk.refColumn;
                // Names are added in column order, so an index into them also fits m_columnList.
                for (int i = 0; i < desc.columnCount; ++i) pushColumnName(desc.columns[i].name);
                // This must stay the last step, because other threads read the statics without
                // locking once the flag is set.
                m_statics.s_isInitialized.store(true, std::memory_order_release);
            }
        } catch (...) {
            // The semaphore is not released by a guard object, so an exception has to release it
            // here or later constructions would wait forever.
            unLock();
            throw;
        }
        unLock();
    }
    for (const auto& k : desc.primaryKeys) m_primaryKeys.push_back(k);
    if (!desc.serialColumn.empty()) m_serialColName = desc.serialColumn;
}

// Gives the zero-based position, or -1 both when the family has no serial column and when its name
// is not among the columns.
int YVDBFamilySchema::getSerialColNum() {
    if (m_serialColName.empty()) return -1;
    const auto& names = m_statics.m_staticColumnVec;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == m_serialColName) return static_cast<int>(i);
    return -1;
}

std::string YVDBFamilySchema::getTableName() { return m_statics.m_name; }

// "a = ?AND b = ?": no blank between a question mark and the next AND; the
// database layer adds it when it sends the clause.
std::string YVDBFamilySchema::getPrimaryWhere() {
    std::string out;
    for (size_t i = 0; i < m_primaryKeys.size(); ++i) {
        out += m_primaryKeys[i];
        out += " = ?";
        if (i + 1 < m_primaryKeys.size()) out += "AND ";
    }
    return out;
}

// The values follow the order of the primary keys, the same order as the question marks from
// getPrimaryWhere. They remain owned by the row.
std::vector<YVDBDataTypeBase*> YVDBFamilySchema::getPrimaryData() {
    std::vector<YVDBDataTypeBase*> out;
    for (const auto& k : m_primaryKeys) {
        auto it = m_columnMap.find(k);
        if (it != m_columnMap.end()) out.push_back(it->second);
    }
    return out;
}

std::string YVDBFamilySchema::getStructDef() { return m_statics.structSchema; }
// Writes to the shared statics, so the name changes for each schema object that uses them; the
// constructor calls it while holding the semaphore.
void YVDBFamilySchema::setTableName(std::string name) { m_statics.m_name = std::move(name); }

const char* YVDBFamilySchema::getColumnName_t2(const int& i) const {
    const auto& names = m_statics.m_staticColumnVec;
    if (i < 0 || static_cast<size_t>(i) >= names.size()) return nullptr;
    // The pointer leads into the shared name list and would dangle if that list grew, so names are
    // added only during the first initialization.
    return names[i].c_str();
}

void YVDBFamilySchema::pushColumnName(const char* name) { m_statics.m_staticColumnVec.push_back(name ? name : ""); }
int YVDBFamilySchema::getHeaderType() { return m_statics.m_type; }
YVDBForeignKeyMap YVDBFamilySchema::getForeignKeyMap() { return m_statics.m_foreignKeyMap; }

// ---------------------------------------------------------------------------
// YVDBFamilyDesc
// ---------------------------------------------------------------------------

void YVDBFamilyDesc::finish() {
    // Texts already stated by the family are kept and only empty ones are derived. Columns and
    // inputs must be in place before this runs.
    if (objectName.empty()) objectName = className;
    if (schemaName.empty()) schemaName = className;
    if (columnList.empty()) {
        for (int i = 0; i < columnCount; ++i) {
            if (i) columnList += ", ";
            columnList += columns[i].name;
        }
    }
    // The struct definition is always rebuilt, so calling finish twice does not double it. An int,
    // a text of size 31 and a date give "i|s31|t|".
    structDef.clear();
    for (int i = 0; i < columnCount; ++i) {
        structDef += columns[i].letter;
        if (columns[i].size > 0) structDef += std::to_string(columns[i].size);
        structDef += '|';
    }
    if (oldFormat.empty()) {
        for (size_t i = 0; i < inputs.size(); ++i) {
            if (i) oldFormat += ",";
            // Inputs of kinds 'i', 'n' and 's' give the format %d,N'%s','%s'.
            switch (inputs[i].kind) {
                case 'i': oldFormat += "%d"; break;
                case 'b': oldFormat += "%lld"; break;
                case 'n': oldFormat += "N'%s'"; break;
                default: oldFormat += "'%s'";
            }
        }
    }
}

std::string YVDBFamilyDesc::label() const {
    // A view is labelled "Table " too, since kind does not tell the two apart; headerType does.
    const char* word = kind == DBKIND_PROCEDURE ? "Procedure " : kind == DBKIND_CURSOR ? "Cursor " : "Table ";
    return word + className;
}

// The comparison is case-sensitive and the first match wins. Callers must test for -1 before using
// the result as an index.
int YVDBFamilyDesc::columnIndex(const std::string& name) const {
    for (int i = 0; i < columnCount; ++i)
        if (name == columns[i].name) return i;
    return -1;
}
