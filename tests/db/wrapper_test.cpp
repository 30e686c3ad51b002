// Procedure and cursor wrappers over procedures returning one text.
#include <string>
#include <vector>

#include "DbTestSupport.h"
#include "SprocWrapper.h"

using namespace dbtest;

class WrapperTest : public DbBackendTest {};

TEST_P(WrapperTest, SprocWrapperReturnsTheDocument) {
    SprocWrapper<DbtEcho, DbtEcho_t> w("WrapperTest", nullptr);
    w.getCursor()->setValues("<a x='1'/>");
    std::string out = "unchanged", error;
    ASSERT_EQ(w.getXMLFromCursor(out, &error, false, true), 0) << error;
    EXPECT_EQ(out, "<?xml version='1.0' encoding='utf-8' ?><a x='1'/>");

    SprocWrapper<DbtEcho, DbtEcho_t> v11("WrapperTest", nullptr);
    v11.getCursor()->setValues("<b/>");
    ASSERT_EQ(v11.getXMLFromCursor(out, nullptr, true, true), 0);
    EXPECT_EQ(out, "<?xml version='1.1' encoding='utf-8' ?><b/>");
    ASSERT_EQ(v11.getXMLFromCursor(out, nullptr, false, false), 0);
    EXPECT_EQ(out, "<b/>");

    // An empty document leaves the output as it was.
    SprocWrapper<DbtEcho, DbtEcho_t> empty("WrapperTest", nullptr);
    empty.getCursor()->setValues("");
    out = "kept";
    EXPECT_EQ(empty.getXMLFromCursor(out, nullptr, false, true), 0);
    EXPECT_EQ(out, "kept");
}

TEST_P(WrapperTest, FailuresGiveMinusOneWithTheLayersText) {
    SprocWrapper<DbtNoBody, DbtNoBody_t> w("WrapperTest", nullptr);
    w.getCursor()->setValues(1);
    std::string out = "kept", error;
    EXPECT_EQ(w.getXMLFromCursor(out, &error, false, true), -1);
    EXPECT_EQ(out, "kept");
    EXPECT_NE(error.find("No SQLite body"), std::string::npos) << error;
    EXPECT_EQ(error, w.getErrorText());
    // Never opened: close returns 0 and logs nothing.
    EXPECT_EQ(w.closeCursor(&error), 0);
    EXPECT_FALSE(logs->contains("Close Cursor on"));
}

TEST_P(WrapperTest, GenRptXmlDataKeepsItsCursorOpen) {
    {
        genRptXMLData<DbtTempProc, DbtTempProc_t> x("WrapperTest");
        x.getCursor()->setValues(10, 2LL);
        std::string out, error;
        ASSERT_EQ(x.getXMLFromCursor(out, &error), 0) << error;
        EXPECT_EQ(out, "2");
        EXPECT_TRUE(x.isOpen());
        // Next row, then the end: 100 closes without a failure line.
        EXPECT_EQ(x.fetchCursor(true, &error), 0);
        EXPECT_EQ(x.getDataPtr()->id, 1);
        EXPECT_EQ(x.getDataPtr()->twice, 10);
        EXPECT_EQ(x.fetchCursor(true, &error), 100);
        EXPECT_FALSE(x.isOpen());
        EXPECT_FALSE(logs->contains("Fetch Cursor on"));
    }
    {
        genRptXMLData<DbtNoBody, DbtNoBody_t> x("WrapperTest");
        std::string error;
        EXPECT_EQ(x.openCursor(&error), DB_ERR_NO_BODY);
        EXPECT_TRUE(x.isOpen());  // set in either case; the destructor closes
        EXPECT_TRUE(logs->contains("Open Cursor on [DbtNoBody] failed. Error [No SQLite body"));
        std::string out;
        EXPECT_EQ(x.getXMLFromCursor(out, &error), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, WrapperTest, ::testing::Values(Backend::Sqlite, Backend::Odbc),
                         [](const ::testing::TestParamInfo<Backend>& p) { return backendName(p.param); });

TEST_P(WrapperTest, LargeDocumentsComeBackWhole) {
    std::string doc = "<doc>";
    while (doc.size() < 300000) doc += "<item name='n" + std::to_string(doc.size()) + "'>text &amp; more</item>";
    doc += "</doc>";
    SprocWrapper<DbtEcho, DbtEcho_t> w("WrapperTest", nullptr);
    w.getCursor()->setValues(doc.c_str());
    std::string out, error;
    ASSERT_EQ(w.getXMLFromCursor(out, &error, false, false), 0) << error;
    EXPECT_EQ(out.size(), doc.size());
    EXPECT_EQ(out, doc);
}

// A document that comes in pieces, a row each: getXMLFromCursor answers the
// rows' texts one after the other, forEachText hands them as they are read
// and stops where its callback says so.
TEST_P(WrapperTest, DocumentInRowsComesBackJoined) {
    SprocWrapper<DbtTempProc, DbtTempProc_t> w("WrapperTest", nullptr);
    w.getCursor()->setValues(10, 3LL);
    std::string out, error;
    ASSERT_EQ(w.getXMLFromCursor(out, &error, false, false), 0) << error;
    EXPECT_EQ(out, "321");
    ASSERT_EQ(w.getXMLFromCursor(out, &error, false, true), 0) << error;
    EXPECT_EQ(out, "<?xml version='1.0' encoding='utf-8' ?>321");

    const struct {
        size_t stopAfter;
        std::vector<std::string> pieces;
    } cases[] = {{0, {"3", "2", "1"}}, {1, {"3"}}, {2, {"3", "2"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopAfter);
        std::vector<std::string> pieces;
        EXPECT_EQ(w.forEachText(
                      [&](std::string& piece) {
                          pieces.push_back(piece);
                          return pieces.size() != c.stopAfter;
                      },
                      &error),
                  0)
            << error;
        EXPECT_EQ(pieces, c.pieces);
    }
    // The read is closed whether or not it was read to its end.
    EXPECT_EQ(w.getXMLFromCursor(out, &error, false, false), 0) << error;
    EXPECT_EQ(out, "321");
}

// A record whose text read fails after the open: genRptXMLData closes the
// cursor once, through its own close (which clears the open mark), so its
// destructor does not close it a second time.
namespace {
struct CountingRecord_t {
    int id = 0;
};
struct CountingRecord {
    static int closes;
    explicit CountingRecord(DBtran*) {}
    int openCursor() { return 0; }
    int fetchColumnBlobW(std::string&) { return 1005; }
    int fetch(bool) { return 100; }
    int closeCursor() {
        ++closes;
        return 0;
    }
    const char* getErrorStr(int) { return "the text could not be read"; }
    const char* getTableName() { return "CountingRecord"; }
    CountingRecord_t* getDataPtr() { return &row; }
    CountingRecord_t row;
};
int CountingRecord::closes = 0;
}  // namespace

TEST(WrapperClose, FailedTextReadClosesOnce) {
    CountingRecord::closes = 0;
    {
        genRptXMLData<CountingRecord, CountingRecord_t> x("WrapperTest");
        std::string out = "kept", error;
        EXPECT_EQ(x.getXMLFromCursor(out, &error), -1);
        EXPECT_EQ(error, "the text could not be read");
        EXPECT_EQ(out, "kept");
        EXPECT_FALSE(x.isOpen());
    }
    EXPECT_EQ(CountingRecord::closes, 1);
}
