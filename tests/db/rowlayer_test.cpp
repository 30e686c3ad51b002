// Column value types and the row base.
#include <atomic>
#include <thread>

#include "DBdialect.h"
#include "DbTestSupport.h"

// A default-constructed value is null with update status 0 and binds as Null; one constructed from
// a value is not null and has status 1.
TEST(ColumnValues, ConstructionNullAndUpdateStatus) {
    std::vector<std::unique_ptr<YVDBDataTypeBase>> fresh;
    fresh.emplace_back(new YVDBInt());
    fresh.emplace_back(new YVDBInt64());
    fresh.emplace_back(new YVDBFloat());
    fresh.emplace_back(new YVDB_string());
    fresh.emplace_back(new YVDB_datetime());
    // Parallel to the order of the fresh list above; a type added there needs its code at the same
    // position here.
    const int codes[] = {1, 4, 2, 6, 5};
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_TRUE(fresh[i]->isNull());
        EXPECT_EQ(fresh[i]->getUpdated(), 0);
        EXPECT_EQ(fresh[i]->getDataType(), codes[i]);
        EXPECT_EQ(fresh[i]->getBindValue().type, DBBindValue::Null);
    }
    YVDBInt i(7);
    // Too large for 32 bits, so the bind value has to carry the full 64-bit number. The quote in
    // the string below must likewise reach the bind value unescaped.
    YVDBInt64 b(5000000000LL);
    YVDB_string s("abc");
    YVDB_string fromStd(std::string("x'y"));
    // The list type is spelled out because the four pointers have different types and could not be
    // deduced as one.
    for (YVDBDataTypeBase* v : std::initializer_list<YVDBDataTypeBase*>{&i, &b, &s, &fromStd}) {
        EXPECT_FALSE(v->isNull());
        EXPECT_EQ(v->getUpdated(), 1);
    }
    EXPECT_EQ(b.getBindValue().number, 5000000000LL);
    EXPECT_EQ(fromStd.getBindValue().text, "x'y");
}

// For strings, setting null also discards the text. Clearing the flag afterwards gives an empty
// string that is not null, so callers cannot use the flag to hide a value for a while.
TEST(ColumnValues, StringNullEmptiesTextOnce) {
    YVDB_string s("abc");
    s.setInternalNull(true);
    EXPECT_TRUE(s.isNull());
    EXPECT_EQ(s.getValue(), "");
    s.setInternalNull(true);
    EXPECT_EQ(s.getValue(), "");
    s.setInternalNull(false);
    EXPECT_FALSE(s.isNull());
    EXPECT_EQ(s.getValue(), "");  // not restored
}

TEST(ColumnValues, SetDataKeepsNullFlagAndClearsTextState) {
    YVDBInt i;
    int v = 42;
    // Builds the text form first, so that there is a current state for setData to invalidate.
    i.setString();
    EXPECT_TRUE(i.isStrCurrent());
    EXPECT_TRUE(i.setData(reinterpret_cast<const char*>(&v), 0, sizeof v, false));
    // setData stores the bytes but leaves the null flag alone: the value reads 42 while isNull is
    // still true. Code that loads a column has to set the flag itself.
    EXPECT_TRUE(i.isNull());
    EXPECT_FALSE(i.isStrCurrent());
    EXPECT_EQ(i.getValue(), 42);
    i.setString();
    EXPECT_EQ(i.getStr(), "42");

    YVDBInt64 b;
    long long big = -9000000000LL;
    b.setData(reinterpret_cast<const char*>(&big), 0, sizeof big, true);
    b.setString();
    EXPECT_EQ(b.getStr(), "-9000000000");

    YVDBFloat f;
    float x = 1.5f;
    f.setData(reinterpret_cast<const char*>(&x), 0, sizeof x, false);
    f.setString();
    EXPECT_EQ(f.getStr(), "1.5");
    // Close to the largest float. Written out in full it has 39 digits before the point, and the
    // text must stay within 99 characters.
    float huge = 3.0e38f;
    f.setData(reinterpret_cast<const char*>(&huge), 0, sizeof huge, false);
    f.setString();
    EXPECT_LE(f.getStr().size(), 99u);
}

TEST(ColumnValues, DateTimeTextForm) {
    YVTIMESTAMP_STRUCT ts;
    ts.year = 2024;
    ts.month = 2;
    ts.day = 29;
    ts.hour = 23;
    ts.minute = 5;
    ts.second = 9;
    YVDB_datetime dt(ts);
    dt.setString();
    // Single-digit parts are padded with zeros: month 2 becomes 02 and minute 5 becomes 05.
    EXPECT_EQ(dt.getStr(), "2024-02-29 23:05:09");
    DB_DATETIME field;
    EXPECT_EQ(field.year, 0);
    EXPECT_EQ(field.text[0], '\0');
}

namespace {
// A family used only here, so its class-wide members start empty in the
// threaded test.
#define DbtThreaded_COLUMNS(C) \
    C(a, i)                    \
    C(b, x)                    \
    C(c, s, 11)                \
    C(d, s)
// The key is declared as c, then a, against the column order, so the tests can tell key order from
// column order. The columns yield "i|b|s11|s|": type x is written as b, and a length follows its
// type.
RF_TABLE_FAMILY(DbtThreaded, "tests/db/DbtThreaded", .serial("d").primaryKey({"c", "a"}).foreignKey("T", "a", "id"))

struct CountingValue : YVDBInt {
    static std::atomic<int> deleted;
    ~CountingValue() override { ++deleted; }
};
std::atomic<int> CountingValue::deleted{0};

// Swaps the values made by the base constructor for counting ones, deleting the originals first
// because the list owns them. It adds no destructor, so the count shows what the inherited one
// deletes.
struct CountingSchema : YVDBFamilySchema {
    CountingSchema(const YVDBFamilyDesc& d, YVDBSchemaStatics& s) : YVDBFamilySchema(d, s) {
        for (auto& v : m_columnList) delete v;
        for (size_t i = 0; i < m_columnList.size(); ++i) m_columnList[i] = new CountingValue;
    }
};
}  // namespace

// Needs the class-wide members still unfilled, so it has to run before anything else constructs
// this schema; SchemaOperations below does so too.
TEST(RowBase, ClassWideMembersFilledOnceUnderManyThreads) {
    ASSERT_FALSE(DbtThreaded_t2::s_isInitialized.load());
    const int kThreads = 16;
    // Start gate: every thread reports ready and then spins until go is set, so that the first
    // constructions overlap as closely as possible.
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            ++ready;
            while (!go.load()) std::this_thread::yield();
            for (int k = 0; k < 50; ++k) {
                DbtThreaded_t2 schema;
                // Each construction must already see complete class-wide data. Mismatches are
                // counted here and checked after the join.
                if (schema.getStructDef() != "i|b|s11|s|" || schema.getColumnName(3) != "d") ++wrong;
            }
        });
    }
    while (ready.load() < kThreads) std::this_thread::yield();
    go = true;
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    // Exactly four names: a second fill that appended would leave duplicates.
    EXPECT_EQ(DbtThreaded_t2::m_staticColumnVec, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(DbtThreaded_t2::m_name, "DbtThreaded");
    EXPECT_EQ(DbtThreaded_t2::m_type, 1);
    EXPECT_EQ(DbtThreaded_t2::structSchema, "i|b|s11|s|");
    EXPECT_EQ(DbtThreaded_t2::m_foreignKeyMap.at("T").at("a"), "id");
}

TEST(RowBase, SchemaOperations) {
    DbtThreaded_t2 schema;
    EXPECT_EQ(schema.getSerialColNum(), 3);
    // The clause follows the declared key order, and getPrimaryData returns the values in that
    // same order, so they line up with the parameter marks. The missing blank before AND is
    // expected here.
    EXPECT_EQ(schema.getPrimaryWhere(), "c = ?AND a = ?");
    auto primary = schema.getPrimaryData();
    ASSERT_EQ(primary.size(), 2u);
    EXPECT_EQ(primary[0], schema.getColumn("c"));
    EXPECT_EQ(primary[1], schema.getColumn("a"));
    // Index 4 is one past the last column and gives a null pointer.
    EXPECT_EQ(schema.getColumnName_t2(4), nullptr);
    EXPECT_EQ(schema.searchForeignKey("T"), 0);
    // Each x turns into b on its own, so xx becomes bb, and other characters stay.
    EXPECT_EQ(YVDBRowBase::fillForTime("x|xx|i|"), "b|bb|i|");

    // operator= copies nothing.
    DbtThreaded_t2 other;
    static_cast<YVDBInt*>(other.getColumn("a"))->setValue(5);
    // Assigning through the base type exercises the row base's own operator=. Copying the value
    // pointers would leave two schemas deleting the same objects.
    YVDBRowBase& target = schema;
    target = other;
    EXPECT_TRUE(schema.getColumn("a")->isNull());

    // The base of a schema with no serial column name.
    DbtPair_t2 pair;
    EXPECT_EQ(pair.getSerialColNum(), -1);
    EXPECT_EQ(pair.getPrimaryWhere(), "leftId = ?AND rightId = ?");
}

TEST(RowBase, DeletingASchemaDeletesEachValueOnce) {
    CountingValue::deleted = 0;
    {
        // Its own statics object keeps this test off the family's class-wide members. It is
        // declared first so that it outlives the schema, and the inner block ends both before the
        // count is read.
        YVDBSchemaStatics statics;
        CountingSchema schema(DbtThreaded_familyDesc(), statics);
    }
    // One deletion for each of the four columns; fewer would be a leak, more a double delete.
    EXPECT_EQ(CountingValue::deleted.load(), 4);
}

TEST(RowBase, PrimaryWhereGetsItsBlankWhenSent) {
    // The layer adds the blank between "?" and AND when it sends a clause.
    EXPECT_EQ(dbdialect::normalizeParameterMarks("c = ?AND a = ?"), "c = ? AND a = ?");
    // A mark inside a quoted literal is text, not a parameter, so no blank may be added there.
    EXPECT_EQ(dbdialect::normalizeParameterMarks("x = '?AND' AND y = ?"), "x = '?AND' AND y = ?");
}
