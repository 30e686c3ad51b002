// Every registered record family against its own description.
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <thread>

#include "DBdialect.h"
#include "Db/Proc/RptAdminHistoryInfo.h"
#include "Db/Proc/RptBkpHistoryInfo.h"
#include "Db/Proc/RptGetJobCompletionRate.h"
#include "Db/Proc/RptGetSubClientContent.h"
#include "Db/Proc/RptRstHistoryInfo.h"
#include "Db/Tbl/JMBkpStats.h"
#include "Db/Tbl/JMMorvaneUpdateStatus.h"
#include "Db/Tbl/KRJobVolumeHistory.h"
#include "DbTestSupport.h"
#include "YvLocks.h"

namespace {

// Builds the condition as the library does, with no blank between the mark and AND: jobId and
// hiveCellId give "jobId = ?AND hiveCellId = ?". No keys give an empty text. The missing blank is
// part of the expected value; dbdialect::normalizeParameterMarks() is what adds it before SQLite
// sees the statement.
std::string expectedPrimaryWhere(const std::vector<std::string>& keys) {
    std::string out;
    for (size_t i = 0; i < keys.size(); ++i) out += keys[i] + " = ?" + (i + 1 < keys.size() ? "AND " : "");
    return out;
}

// The letters b and x share code 4, and both text letters, s and u, end in the default. An unknown
// letter would land there as well, so this relies on checkDescription() testing the letters
// themselves.
int expectedTypeCode(char letter) {
    switch (letter) {
        case 'i': return 1;
        case 'f': return 2;
        case 'b':
        case 'x': return 4;
        case 't': return 5;
        default: return 6;
    }
}

// Constructs the family's record on no transaction through the registry:
// every family header registers a description; the record classes are
// reached through the generated database tables instead (see below).
void checkDescription(const YVDBFamilyDesc& d) {
    SCOPED_TRACE(d.className);
    // Kind and header type agree; the label is the kind word and the class.
    switch (d.kind) {
        case DBKIND_TABLE:
            // Tables come with two header types; type 4 marks those whose headers lie in
            // include/Db/ZUVodi, as the folder check below expects.
            EXPECT_TRUE(d.headerType == 1 || d.headerType == 4);
            EXPECT_EQ(d.label(), "Table " + d.className);
            break;
        case DBKIND_PROCEDURE:
            EXPECT_EQ(d.headerType, 2);
            EXPECT_EQ(d.label(), "Procedure " + d.className);
            // 20 characters (mostly digits; "00d:0000000000000000" exists too),
            // a dotted revision after "v" ("v1.40.14.21.8.1"), or none where the
            // description gives none.
            if (!d.versionTag.empty() && d.versionTag[0] == 'v') {
                // The search starts at position 1 to skip the "v" itself.
                EXPECT_EQ(d.versionTag.find_first_not_of("0123456789.", 1), std::string::npos) << d.versionTag;
            } else if (!d.versionTag.empty()) {
                EXPECT_EQ(d.versionTag.size(), 20u) << d.versionTag;
            }
            break;
        case DBKIND_CURSOR:
            EXPECT_EQ(d.headerType, 3);
            EXPECT_EQ(d.label(), "Cursor " + d.className);
            break;
        // Records a failure without leaving the function, so the remaining checks still run.
        default: ADD_FAILURE() << "kind " << d.kind;
    }
    // Header folder by kind (families of the library).
    if (d.headerPath.rfind("include/", 0) == 0) {
        // Families declared by the tests have paths under tests/ and skip this block. For the
        // others the folder follows from the kind, and for tables also from the header type.
        const char* folder = d.kind == DBKIND_PROCEDURE ? "include/Db/Proc/"
                             : d.kind == DBKIND_CURSOR  ? "include/Db/Cursor/"
                             : d.headerType == 4        ? "include/Db/ZUVodi/"
                                                        : "include/Db/Tbl/";
        // rfind with position 0 can only match at the start, so this is a prefix test.
        EXPECT_EQ(d.headerPath.rfind(folder, 0), 0u) << d.headerPath;
        EXPECT_EQ(d.headerPath.find(".h"), std::string::npos) << d.headerPath;
        // The header is the file <path>.h, named after the object.
        struct stat st;
        EXPECT_EQ(stat((std::string(RPT_SOURCE_DIR) + "/" + d.headerPath + ".h").c_str(), &st), 0)
            << d.headerPath << ".h does not exist";
        std::string base = d.headerPath.substr(d.headerPath.rfind('/') + 1);
        // Case is ignored because a class and its database object may differ in it, as
        // RptGetHSUpgradeHist and rptGetHSUpgradeHist do.
        EXPECT_EQ(strcasecmp(base.c_str(), d.objectName.c_str()), 0) << base << " vs " << d.objectName;
    }
    // Only a procedure may declare no columns (its answer is read whole,
    // through SprocWrapper); every other family has some.
    if (d.kind != DBKIND_PROCEDURE) {
        // An ASSERT leaves only this helper, not the calling test, which goes on with
        // checkSchema() for the same family.
        ASSERT_GT(d.columnCount, 0);
    }
    // Columns: unique names, valid letters and sizes.
    std::set<std::string> names;
    for (int i = 0; i < d.columnCount; ++i) {
        const DBColumnDesc& c = d.columns[i];
        // insert reports false in second when the name was there already.
        EXPECT_TRUE(names.insert(c.name).second) << "column twice: " << c.name;
        EXPECT_NE(std::string("ibxftsu").find(c.letter), std::string::npos) << c.name;
        if (c.size) {
            // Only text columns carry a size, the buffer length with its end mark. Size 0 on a
            // text column means a text of any length held by pointer, such as note in DbtItem.
            EXPECT_TRUE(c.letter == 's' || c.letter == 'u') << c.name;
        }
        EXPECT_GE(c.size, 0);
    }
    // The struct definition stated in the description matches the columns.
    if (!d.structLiteral.empty()) {
        // Two independent sources are compared: the literal given with .structure() and the
        // definition derived from the column list. For DbtItem both must read
        // "i|s33|s|b|x|f|t|u9|", so a column changed in one place only is caught here.
        EXPECT_EQ(d.structLiteral, d.structDef);
    }
    // Keys and serial column name real columns.
    if (!d.serialColumn.empty()) {
        // columnIndex() gives a negative value for a name that is not a column.
        EXPECT_GE(d.columnIndex(d.serialColumn), 0) << d.serialColumn;
    }
    for (const auto& k : d.primaryKeys) EXPECT_GE(d.columnIndex(k), 0) << k;
    // Only the family's own side of a foreign key is checked; the referenced table and column are
    // not looked up.
    for (const auto& fk : d.foreignKeys) EXPECT_GE(d.columnIndex(fk.column), 0) << fk.column;
    if (d.kind != DBKIND_TABLE) {
        // A default order and a serial column are for tables only.
        EXPECT_TRUE(d.defaultOrder.empty());
        EXPECT_TRUE(d.serialColumn.empty());
    }
    // Cursor batches: the holes fit the inputs.
    if (d.kind == DBKIND_CURSOR) {
        std::string format, holes, error;
        // For DbtItemCursor the batch has %d and N'%s', so holes is "ds" and must fit the inputs
        // minId (i) and skipName (s).
        ASSERT_TRUE(dbdialect::prepareBatchHoles(d.batch, format, holes, error)) << error;
        // Stops here on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(holes.size(), d.inputs.size());
        for (size_t i = 0; i < holes.size(); ++i) {
            // Input kinds s and n are texts and need a text hole; each other kind needs a number
            // hole. A wrong pairing would format an argument with the wrong conversion.
            bool text = d.inputs[i].kind == 's' || d.inputs[i].kind == 'n';
            EXPECT_EQ(holes[i] == 's', text) << "argument " << i + 1;
        }
    }
}

// The schema an X_t2 of the family builds (through the generic schema).
void checkSchema(const YVDBFamilyDesc& d, YVDBSchemaStatics& statics) {
    SCOPED_TRACE(d.className);
    YVDBFamilySchema schema(d, statics);
    EXPECT_TRUE(schema.isSchema());
    EXPECT_EQ(schema.getTableName(), d.schemaName);
    EXPECT_EQ(schema.getHeaderType(), d.headerType);
    // The schema does not keep the definition as written: fillForTime() turns the time letter x
    // into b. For DbtItem "i|s33|s|b|x|f|t|u9|" becomes "i|s33|s|b|b|f|t|u9|", and the next check
    // makes sure no x is left.
    EXPECT_EQ(schema.getStructDef(),
              YVDBRowBase::fillForTime((d.structLiteral.empty() ? d.structDef : d.structLiteral).c_str()));
    EXPECT_EQ(schema.getStructDef().find('x'), std::string::npos);
    // The column loop indexes the values by position, so a wrong count has to stop the helper.
    ASSERT_EQ(schema.columnCount(), static_cast<size_t>(d.columnCount));
    auto values = schema.getData();
    for (int i = 0; i < d.columnCount; ++i) {
        EXPECT_EQ(schema.getColumnName(i), d.columns[i].name);
        // Looking a column up by name must give the very entry found at its position, not another
        // one with equal content.
        ASSERT_EQ(schema.getColumn(d.columns[i].name), values[i]);
        EXPECT_EQ(values[i]->getDataType(), expectedTypeCode(d.columns[i].letter)) << d.columns[i].name;
        // A new schema has no row yet: each value is null and not marked as updated.
        EXPECT_TRUE(values[i]->isNull());
        EXPECT_EQ(values[i]->getUpdated(), 0);
    }
    // The serial column is kept as a position, so 0 is a valid answer and -1 stands for none.
    EXPECT_EQ(schema.getSerialColNum(), d.serialColumn.empty() ? -1 : d.columnIndex(d.serialColumn));
    EXPECT_EQ(schema.getPrimaryWhere(), expectedPrimaryWhere(d.primaryKeys));
    auto primary = schema.getPrimaryData();
    ASSERT_EQ(primary.size(), d.primaryKeys.size());
    // The primary data must be the schema's own columns, in the order in which the keys were
    // declared.
    for (size_t i = 0; i < primary.size(); ++i) EXPECT_EQ(primary[i], schema.getColumn(d.primaryKeys[i]));
    YVDBForeignKeyMap fks;
    // The map goes from the referenced table to pairs of own column and referenced column. DbtPair
    // gives one entry, dbt_item, with leftId and rightId both leading to id.
    for (const auto& fk : d.foreignKeys) fks[fk.refTable][fk.column] = fk.refColumn;
    EXPECT_EQ(schema.getForeignKeyMap(), fks);
}

}  // namespace

TEST(RecordFamilies, EveryFamilyMatchesItsDescription) {
    auto families = yvdbfamilies::all();
    // The test header alone declares more families than this. With an empty registry the loop
    // would check nothing and the test would still pass.
    ASSERT_GE(families.size(), 4u);
    std::set<std::string> objects;
    for (const YVDBFamilyDesc* d : families) {
        checkDescription(*d);
        // Fresh statics for each family keep the column names of one from being counted with those
        // of the next.
        YVDBSchemaStatics statics;
        checkSchema(*d, statics);
        // A second schema object leaves one name per column.
        YVDBFamilySchema again(*d, statics);
        // Both schema objects used the same statics; had the second one appended its names again,
        // the count would be doubled.
        EXPECT_EQ(statics.m_staticColumnVec.size(), static_cast<size_t>(d->columnCount)) << d->className;
        // Bodies are found by object name in any case: one per name.
        if (d->kind != DBKIND_TABLE) {
            std::string lower = d->objectName;
            for (auto& c : lower) c = static_cast<char>(tolower(c));
            // Procedures and cursors go into one set, so a procedure and a cursor may not share a
            // name either.
            EXPECT_TRUE(objects.insert(lower).second) << "object name twice: " << d->objectName;
        }
    }
}

TEST(RecordFamilies, EveryTableFamilyHasAWorkingSqliteTable) {
    TempInstallation inst("rpt-db");
    std::string path = inst.path("db/all.db");
    inst.writeFile("db/.keep", "");
    std::string error;
    ASSERT_EQ(dbschema::createDatabase(path, &error), 0) << error;
    // The setting has to stand before the reset, so that a connection opened afterwards uses the
    // new file.
    inst.setSetting("Database", "sSqlitePath", path);
    dbconfig::resetThreadConnection();
    // Every table family's query (object name, column list, default order)
    // runs on its generated table.
    DBtran tran(path, false);
    for (const YVDBFamilyDesc* d : yvdbfamilies::all()) {
        if (d->kind != DBKIND_TABLE) continue;
        SCOPED_TRACE(d->className);
        // The statement is put together from the description alone. A column, table or order that
        // the generated schema lacks makes execSql() return an error; the rows themselves do not
        // matter.
        std::string sql = "SELECT " + d->columnList + " FROM " + d->objectName;
        if (!d->defaultOrder.empty()) sql += " ORDER BY " + d->defaultOrder;
        EXPECT_EQ(tran.execSql(sql), 0) << tran.getErrorStr(tran.getLastError());
    }
    // Lets go of the thread's connection before the installation and its database file are removed
    // at the end of the test.
    dbconfig::resetThreadConnection();
}

// The generated classes themselves, for one family of each kind.
TEST(RecordFamilies, GeneratedClassesSetTheTableBase) {
    TempInstallation inst("rpt-db");
    {
        // A null transaction is enough here, as only what the constructor sets is read and no
        // statement is run.
        DbtItem t(nullptr);
        EXPECT_STREQ(t.getTableName(), "dbt_item");
        EXPECT_EQ(t.getLabel(), "Table DbtItem");
        EXPECT_EQ(t.getKind(), 1);
        EXPECT_EQ(t.getColumnList(), "id, name, note, big, stamp, ratio, created, code");
        EXPECT_EQ(t.getRevision(), "1.0.0.1");
        EXPECT_EQ(t.getOrderBy(), "id");
        EXPECT_EQ(t.getKeyColumn(), "id");
        // The serial field is an address inside the record's own row, so it holds only as long as
        // the record does.
        EXPECT_EQ(t.getSerialField(), static_cast<void*>(&t.getDataPtr()->id));
        ASSERT_NE(t.getSchema(), nullptr);
        EXPECT_EQ(t.getSchema()->getStructDef(), "i|s33|s|b|b|f|t|u9|");
        EXPECT_EQ(DbtItem_t2::m_name, "DbtItem");
        // The generated schema keeps its names in static members, which are filled once a first
        // record has been made. DbtItem has eight columns.
        EXPECT_EQ(DbtItem_t2::m_staticColumnVec.size(), 8u);
        EXPECT_TRUE(DbtItem_t2::s_isInitialized.load());
    }
    {
        DbtFindItems p(nullptr);
        EXPECT_EQ(p.getLabel(), "Procedure DbtFindItems");
        EXPECT_EQ(p.getKind(), 2);
        EXPECT_STREQ(p.getVersionTag(), "00010002000300040000");
        // A procedure has no serial column, which shows as a null pointer and not as a position.
        EXPECT_EQ(p.getSerialField(), nullptr);
        EXPECT_EQ(p.getOrderBy(), "");
        // The old call format follows from the inputs: minId (i) gives %d and pattern (s) gives
        // '%s', joined by a comma.
        EXPECT_EQ(DbtFindItems::desc().oldFormat, "%d,'%s'");
        EXPECT_EQ(p.getSchema()->getHeaderType(), 2);
    }
    {
        DbtItemCursor c(nullptr);
        EXPECT_EQ(c.getLabel(), "Cursor DbtItemCursor");
        EXPECT_EQ(c.getKind(), 3);
        EXPECT_EQ(c.getSchema()->getHeaderType(), 3);
    }
    // Row records: numbers 0, bounded texts empty, owned texts null; the row
    // is its fields and nothing else.
    DbtPair_t pair;
    EXPECT_EQ(pair.leftId, 0);
    EXPECT_STREQ(pair.label, "");
    // Two ints and 17 characters make 25 bytes, and 3 bytes of padding bring the record to 28, a
    // multiple of the int alignment. A virtual function or an extra member would change the size
    // and stop the build.
    static_assert(sizeof(DbtPair_t) == 2 * sizeof(int) + 17 + 3, "row record holds only its fields");
    DbtItem_t item;
    EXPECT_EQ(item.note, nullptr);
    EXPECT_EQ(item.big, 0);
    EXPECT_EQ(item.created.year, 0);
    // A copy owns its own text.
    item.note = new char[4]{'a', 'b', 'c', '\0'};
    DbtItem_t copy(item);
    // Comparing the addresses is the real check; the text alone would also match if both records
    // pointed at one buffer.
    ASSERT_NE(copy.note, item.note);
    EXPECT_STREQ(copy.note, "abc");
    // Assignment is tried on a record that already holds a text, a different case from copy
    // construction.
    copy = item;
    EXPECT_STREQ(copy.note, "abc");
}

TEST(RecordFamilies, ExampleFamiliesOfTheLibrary) {
    struct Case {
        const char* cls;
        const char* object;
        int kind, headerType;
        const char* structDef;
        const char* header;
    };
    // The last row shows that objectName keeps the database's spelling while the schema takes the
    // class name. The definitions here are the unconverted ones, so time columns still read x.
    const Case cases[] = {
        {"QZGlobalParam", "QZGlobalParam", 1, 1, "i|s129|s|x|x|", "include/Db/Tbl/QZGlobalParam"},
        {"DAMediaRecycledAlertInfo", "DAMediaRecycledAlertInfo", 1, 4, "i|i|i|s513|",
         "include/Db/ZUVodi/DAMediaRecycledAlertInfo"},
        {"TM_GetXMLJobOptions", "TM_GetXMLJobOptions", 2, 2, "s|", "include/Db/Proc/TM_GetXMLJobOptions"},
        {"RptGetHSUpgradeHist", "rptGetHSUpgradeHist", 3, 3, "i|s256|s256|i|", "include/Db/Cursor/rptGetHSUpgradeHist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        const YVDBFamilyDesc* d = yvdbfamilies::find(c.cls);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName, c.object);
        EXPECT_EQ(d->schemaName, c.cls);
        EXPECT_EQ(d->kind, c.kind);
        EXPECT_EQ(d->headerType, c.headerType);
        EXPECT_EQ(d->structDef, c.structDef);
        EXPECT_EQ(d->headerPath, c.header);
    }
    const YVDBFamilyDesc* qz = yvdbfamilies::find("QZGlobalParam");
    ASSERT_NE(qz, nullptr);
    YVDBSchemaStatics statics;
    YVDBFamilySchema schema(*qz, statics);
    // A family can have a serial column without a primary key: id is at position 0, yet the
    // primary condition is empty.
    EXPECT_EQ(schema.getSerialColNum(), 0);
    EXPECT_EQ(schema.getPrimaryWhere(), "");
    // The same definition as in the table above, with both x letters now b.
    EXPECT_EQ(schema.getStructDef(), "i|s129|s|b|b|");
}

// The shared job-history families, constant by constant.
namespace {

// Expected constants written out by hand. They do not come from the descriptions, so a change to a
// family header shows up here and has to be made on purpose in both places.
struct FamilyCase {
    const char* cls;
    int kind;
    const char* tag;  // revision of a table, version tag of a procedure
    int columns;
    int heapTexts;
    const char* firstColumns;  // start of the column list
    const char* structDef;     // as the schema keeps it (x turned into b)
    const char* primaryWhere;
    int primaryData;
    int serial;
    YVDBForeignKeyMap foreignKeys;
    int inputs;
};

// Read as referenced table, then own column to referenced column.
const YVDBForeignKeyMap kJobStatsKey = {{"JMJobStats", {{"jobId", "jobId"}, {"hiveCellId", "hiveCellId"}}}};

// The entries can be checked by counting: each letter group in structDef is a column, and each s
// or u without a number is a heap text. JMMorvaneUpdateStatus has 13 groups with two bare s, for
// installedUpdates and clientRegistry. For KRJobVolumeHistory the own column is JobId while the
// referenced one is jobId, so the case of a name matters.
const FamilyCase kFamilies[] = {
    {"JMBkpStats", 1, "1.76.48.16.4.1", 67, 0, "jobId, hiveCellId, appId, appType, numAttempts",
     "i|i|i|i|i|i|i|i|i|i|i|i|b|b|i|i|i|s257|i|i|i|i|i|i|s511|i|i|b|b|b|b|i|b|i|i|i|s25|i|i|b|b|b|i|i|b|i|b|i|i|"
     "b|i|i|b|i|i|i|i|i|i|i|i|i|i|b|b|b|i|",
     "jobId = ?AND hiveCellId = ?", 2, -1, kJobStatsKey, 0},
    {"RptAdminHistoryInfo",
     2,
     "00010150003200340000",
     70,
     18,
     "o_rowType, o_total, o_completed, o_cwe",
     "i|i|i|i|i|i|i|i|i|i|i|i|i|i|i|s256|i|s511|b|i|u1021|i|u1021|i|i|i|i|b|b|b|i|u1021|i|i|b|b|b|b|b|b|u1021|b|b|"
     "i|i|i|i|i|i|s256|s256|s|s|s|s|s|s|s|s|s|s|s|s|s|s|s|s|s|i|s|",
     "",
     0,
     -1,
     {},
     1},
    {"KRJobVolumeHistory",
     1,
     "1.11.56.2",
     23,
     0,
     "id, JobId, hiveCellId, SrcVolId, SrcClientId, SrcClientName",
     "i|i|i|i|i|s256|b|i|s1025|i|i|s256|b|i|s1025|i|i|b|i|i|i|i|b|",
     "id = ?",
     1,
     0,
     {{"JMJobStats", {{"JobId", "jobId"}, {"hiveCellId", "hiveCellId"}}}},
     0},
    {"JMMorvaneUpdateStatus", 1, "1.16.14.7", 13, 2,
     "jobId, hiveCellId, clientId, clientName, status, category, ostype, discoverPhaseStatus, foreignHiveCellName, "
     "clientRegistry, installedUpdates, statusMessage, transferStatus",
     "i|i|i|s511|i|i|i|i|s513|s|s|s257|i|", "", 0, -1, kJobStatsKey, 0},
    {"RptGetJobCompletionRate",
     2,
     "00010004028800040000",
     4,
     0,
     "o_id1, o_id2, o_jobCount, o_throughputGB",
     "i|i|i|b|",
     "",
     0,
     -1,
     {},
     8},
    {"RptBkpHistoryInfo",
     2,
     "00010258000200730000",
     97,
     15,
     "o_type, o_total, o_success, o_partSuc, o_active",
     "i|i|i|i|i|i|i|i|i|i|s511|i|s256|i|s511|i|s511|i|s511|i|i|s2049|i|i|i|i|i|i|s256|b|b|i|i|i|i|i|i|b|b|i|b|s511|"
     "i|u1021|i|u1021|b|i|i|s511|i|i|i|i|i|i|b|b|b|i|i|i|b|i|i|i|i|b|s511|b|i|b|i|b|s256|s256|s511|s|s|s|s|s|s|s|s|"
     "s|s|s|s|s|s|s|s511|i|i|i|s511|",
     "",
     0,
     -1,
     {},
     1},
    {"RptRstHistoryInfo",
     2,
     "00010089003600100000",
     45,
     9,
     "o_type, o_total, o_success, o_active, o_partSuc",
     "i|i|i|i|i|i|i|i|s511|i|s511|i|s256|i|s511|i|s511|i|i|i|i|i|i|s256|b|b|b|b|b|i|s511|i|s256|s2049|s1025|s256|s|"
     "s|s|s|s|s|s|s|s|",
     "",
     0,
     -1,
     {},
     1},
    {"RptGetSubClientContent",
     2,
     "00010042000200070000",
     14,
     1,
     "o_content, o_ContentType, o_returnOrder",
     "s|i|i|i|i|b|s129|s2049|s2049|s2049|s2049|s2049|s2049|i|",
     "",
     0,
     -1,
     {},
     3},
};

// The record of a family, constructed on no transaction.
std::unique_ptr<YVDBRecord> makeRecord(const std::string& cls) {
    if (cls == "JMBkpStats") return std::make_unique<JMBkpStats>(nullptr);
    if (cls == "RptAdminHistoryInfo") return std::make_unique<RptAdminHistoryInfo>(nullptr);
    if (cls == "KRJobVolumeHistory") return std::make_unique<KRJobVolumeHistory>(nullptr);
    if (cls == "JMMorvaneUpdateStatus") return std::make_unique<JMMorvaneUpdateStatus>(nullptr);
    if (cls == "RptGetJobCompletionRate") return std::make_unique<RptGetJobCompletionRate>(nullptr);
    if (cls == "RptBkpHistoryInfo") return std::make_unique<RptBkpHistoryInfo>(nullptr);
    if (cls == "RptRstHistoryInfo") return std::make_unique<RptRstHistoryInfo>(nullptr);
    // Also the answer for a name not listed above. A family added to kFamilies needs its own line
    // here, or its case is compared with the wrong record.
    return std::make_unique<RptGetSubClientContent>(nullptr);
}

}  // namespace

TEST(JobHistoryFamilies, ConstantsOfEachFamily) {
    TempInstallation inst("rpt-db");
    for (const FamilyCase& c : kFamilies) {
        SCOPED_TRACE(c.cls);
        const YVDBFamilyDesc* d = yvdbfamilies::find(c.cls);
        // The description is used right below, so a family that is not registered ends the test
        // here.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName, c.cls);
        EXPECT_EQ(d->columnCount, c.columns);
        EXPECT_EQ(d->inputs.size(), static_cast<size_t>(c.inputs));
        int heap = 0;
        // Counts the texts without a size, both plain and of letter u; each comparison adds 0 or
        // 1.
        for (int i = 0; i < d->columnCount; ++i)
            heap += (d->columns[i].letter == 's' || d->columns[i].letter == 'u') && d->columns[i].size == 0;
        EXPECT_EQ(heap, c.heapTexts);

        std::unique_ptr<YVDBRecord> rec = makeRecord(c.cls);
        EXPECT_STREQ(rec->getTableName(), c.cls);
        EXPECT_EQ(rec->getKind(), c.kind);
        EXPECT_EQ(rec->getLabel(), std::string(c.kind == 1 ? "Table " : "Procedure ") + c.cls);
        // A table carries a revision and a procedure a version tag, read through different calls,
        // so tag is compared by kind.
        if (c.kind == 1) {
            EXPECT_EQ(rec->getRevision(), c.tag);
        } else {
            EXPECT_STREQ(rec->getVersionTag(), c.tag);
        }
        // Only the start of the column list is compared; the number of columns and structDef cover
        // the rest.
        EXPECT_EQ(rec->getColumnList().rfind(c.firstColumns, 0), 0u) << rec->getColumnList();
        ASSERT_NE(rec->getSchema(), nullptr);
        YVDBRowBase& schema = *rec->getSchema();
        EXPECT_EQ(schema.getTableName(), c.cls);
        // Kind and header type are equal for the families listed, which are plain tables (1) and
        // procedures (2). A table of header type 4 would need a field of its own.
        EXPECT_EQ(schema.getHeaderType(), c.kind);
        EXPECT_EQ(schema.getStructDef(), c.structDef);
        EXPECT_EQ(schema.getPrimaryWhere(), c.primaryWhere);
        EXPECT_EQ(schema.getPrimaryData().size(), static_cast<size_t>(c.primaryData));
        EXPECT_EQ(schema.getSerialColNum(), c.serial);
        // getForeignKeyMap() is called on the family schema class, and the cast is not checked at
        // run time; it relies on the records made here having such a schema.
        EXPECT_EQ(static_cast<YVDBFamilySchema&>(schema).getForeignKeyMap(), c.foreignKeys);
    }
    // The job statistics: 27 characters, no blank before AND; its primary
    // data are the columns jobId and hiveCellId; order and no serial field.
    JMBkpStats stats(nullptr);
    // The parts are "jobId = ?" with 9 characters, "AND " with 4 and "hiveCellId = ?" with 14.
    EXPECT_EQ(stats.getSchema()->getPrimaryWhere().size(), 27u);
    auto primary = stats.getSchema()->getPrimaryData();
    ASSERT_EQ(primary.size(), 2u);
    EXPECT_EQ(primary[0], stats.getSchema()->getColumn("jobId"));
    EXPECT_EQ(primary[1], stats.getSchema()->getColumn("hiveCellId"));
    EXPECT_EQ(stats.getOrderBy(), "jobId, hiveCellId");
    // A key of two columns without a serial one leaves the serial field null.
    EXPECT_EQ(stats.getSerialField(), nullptr);
    KRJobVolumeHistory volumes(nullptr);
    EXPECT_EQ(volumes.getSerialField(), static_cast<void*>(&volumes.getDataPtr()->id));
    EXPECT_EQ(volumes.getSchema()->getPrimaryData().at(0), volumes.getSchema()->getColumn("id"));
}

// A record that cannot take the registration lock is not made: the lock's
// error reaches the caller and nothing is registered unlocked.  The lock
// works again afterwards.
TEST(RecordFamilies, LockErrorAtRegistrationReachesTheCaller) {
    TempInstallation inst("rpt-db");
    std::string path = inst.path("db/lock.db");
    inst.writeFile("db/.keep", "");
    std::string error;
    ASSERT_EQ(dbschema::createDatabase(path, &error), 0) << error;
    // A real transaction is used because it counts its record objects, which is how the test sees
    // whether a failed record left anything behind.
    DBtran tran(path, false);
    // The lock is never released: its owner ends while holding it, and the next one to ask is told
    // so with EOWNERDEAD.
    std::thread dying([] { DBtable::DBCriticalSection.Lock(); });  // ends holding the lock
    // Waiting for the thread makes certain that the owner is gone; otherwise the record below
    // could simply wait for the lock.
    dying.join();

    bool threw = false;
    try {
        // The exception leaves the constructor, so no record exists and its destructor does not
        // run. Any entry already made in the transaction would stay there, which the count of 0
        // below rules out.
        DbtItem record(&tran);
    } catch (const FXLockError& e) {
        threw = true;
        EXPECT_EQ(e.code().value(), EOWNERDEAD);
    }
    EXPECT_TRUE(threw) << "the record was made without the registration lock";
    EXPECT_EQ(tran.objectCount(), 0u);

    // The failed attempt must not leave the lock unusable: the second record takes it normally and
    // is counted in the transaction.
    DbtItem record(&tran);
    EXPECT_EQ(tran.objectCount(), 1u);
}
