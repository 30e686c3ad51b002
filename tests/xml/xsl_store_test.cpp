// The style-sheet store: list, read, store, and the refusal of unsafe names.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "EvReportXSL.h"
#include "EvReturnData.h"
#include "SmallDisk.h"
#include "XmlTestSupport.h"
#include "genRptXSL.h"

using namespace xmltest;

namespace {

class XslStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, m_fds), 0); }
    void TearDown() override {
        ::close(m_fds[0]);
        ::close(m_fds[1]);
    }
    CJySocket server() const { return CJySocket(m_fds[0]); }
    EvReply readReply() {
        EvReply reply;
        EXPECT_TRUE(EvReadReply(m_fds[1], reply));
        return reply;
    }
    // True when the handler left nothing on the connection.
    bool nothingSent() {
        char c;
        return ::recv(m_fds[1], &c, 1, MSG_DONTWAIT) < 0;
    }
    std::string folder(const std::string& kind) const {
        return m_home.path() + "/Reports/XSLs/1033" + (kind.empty() ? "" : "/" + kind);
    }
    std::string content(EvReportXSL& store, const std::string& name) {
        store.onGetXSLFileContent(name, 5, server());
        EvReply reply = readReply();
        EXPECT_EQ(reply.replyType, kEvViewFileReply);
        EXPECT_EQ(reply.status, 0);
        std::string data;
        for (const auto& item : reply.items) data += item.data;
        return data;
    }
    TempHome m_home;
    int m_fds[2];
};

TEST_F(XslStoreTest, ListingAnEmptyFolderWritesAndListsTheDefaultSheet) {
    EvReportXSL store(7705, 1033);
    store.onGetXSLFileList(42, server());
    EvReply reply = readReply();
    EXPECT_EQ(reply.replyType, 7671u);
    EXPECT_EQ(reply.requestId, 42);
    EXPECT_EQ(reply.status, 0);
    ASSERT_EQ(reply.items.size(), 1u);
    EXPECT_EQ(reply.items[0].type, 7778u);
    const std::string sample = folder("Event") + "/sample1.xsl";
    EXPECT_EQ(reply.items[0].data, sample);

    // The written sheet is the generator's event sheet.
    std::string expected = m_home.file("expected.xsl");
    genRptXSL gen(7705, 1033);
    ASSERT_TRUE(gen.initialize(expected));
    gen.writeEventSheet();
    EXPECT_EQ(readFile(sample), readFile(expected));
}

TEST_F(XslStoreTest, StoredSheetIsListedAndReadBack) {
    EvReportXSL store(7767, 1033);
    ASSERT_TRUE(store.onSetXSLFileStart("Weekly"));
    store.onSetXSLFileData("<xsl:stylesheet>", 16);
    store.onSetXSLFileData("</xsl:stylesheet>\n", 18);
    store.onSetXSLFileEnd();
    const std::string weekly = folder("VarnokTracking") + "/Weekly.xsl";
    EXPECT_EQ(readFile(weekly), "<xsl:stylesheet></xsl:stylesheet>\n");

    // The folder holds a sheet: no default is written, every sheet is listed.
    writeFile(folder("VarnokTracking") + "/notes.txt", "not a sheet");
    store.onGetXSLFileList(1, server());
    EvReply reply = readReply();
    ASSERT_EQ(reply.items.size(), 1u);
    EXPECT_EQ(reply.items[0].data, weekly);
    EXPECT_FALSE(exists(folder("VarnokTracking") + "/sample1.xsl"));

    // Read by file name and by the path the list gave.
    EXPECT_EQ(content(store, "Weekly.xsl"), "<xsl:stylesheet></xsl:stylesheet>\n");
    EXPECT_EQ(content(store, weekly), "<xsl:stylesheet></xsl:stylesheet>\n");
}

TEST_F(XslStoreTest, UnsafeNamesAreRefused) {
    // A sheet outside the store that must stay unreadable and unchanged.
    ::mkdir((m_home.path() + "/Reports").c_str(), 0755);
    const std::string outside = m_home.path() + "/Reports/XSLs/1033/x.xsl";
    EvReportXSL store(7767, 1033);
    ASSERT_TRUE(store.initialize());
    writeFile(outside, "outside");

    const std::string names[] = {"../x.xsl",
                                 "../x",
                                 "..",
                                 ".hidden",
                                 "/etc/passwd",
                                 "a/b",
                                 "a\\b",
                                 "a\nb",
                                 "",
                                 std::string(200, 'a'),
                                 std::string("x.xsl\0y", 7)};
    for (const auto& name : names) {
        EXPECT_FALSE(EvReportXSL::isSafeName(name)) << name;
        EXPECT_FALSE(store.onSetXSLFileStart(name)) << name;
        store.onSetXSLFileData("evil", 4);
        store.onSetXSLFileEnd();
        store.onGetXSLFileContent(name, 9, server());
        EXPECT_TRUE(nothingSent()) << name;
    }
    EXPECT_EQ(readFile(outside), "outside");
    EXPECT_FALSE(exists(m_home.path() + "/Reports/XSLs/1033/x.xsl.xsl"));
    // A full path into another folder is not this store's.
    store.onGetXSLFileContent(outside, 9, server());
    EXPECT_TRUE(nothingSent());

    for (const char* ok : {"Weekly", "sample1.xsl", "Media report-2 v1.0"})
        EXPECT_TRUE(EvReportXSL::isSafeName(ok)) << ok;
}

TEST_F(XslStoreTest, DataWithoutStartIsDroppedAndOversizedSheetIsDiscarded) {
    EvReportXSL store(7767, 1033);
    store.onSetXSLFileData("lost", 4);
    store.onSetXSLFileEnd();
    ASSERT_TRUE(store.initialize());
    EXPECT_FALSE(exists(folder("VarnokTracking") + "/.xsl"));

    ASSERT_TRUE(store.onSetXSLFileStart("Big"));
    std::string block(1 << 20, 'x');
    for (int i = 0; i < 5; ++i) store.onSetXSLFileData(block.data(), static_cast<uint32_t>(block.size()));
    store.onSetXSLFileEnd();
    EXPECT_FALSE(exists(folder("VarnokTracking") + "/Big.xsl"));
}

TEST_F(XslStoreTest, FoldersByTypeAndLocaleAreCreatedWithTheirParents) {
    EvReportXSL other(7715, 1033);
    other.onGetXSLFileList(3, server());
    EvReply reply = readReply();
    // No default sheet for this type: the listed sample1.xsl stays empty.
    ASSERT_EQ(reply.items.size(), 1u);
    EXPECT_EQ(reply.items[0].data, folder("") + "/sample1.xsl");
    EXPECT_EQ(readFile(folder("") + "/sample1.xsl"), "");

    EvReportXSL german(7705, 1031);
    ASSERT_TRUE(german.initialize());
    EXPECT_EQ(german.getFolder(), m_home.path() + "/Reports/XSLs/1031/Event");
}

}  // namespace

// A sheet that does not fit the disk is not kept as a part: the store's
// folder is on a 4 KB disk (tests/support/SmallDisk.h) in a child process.
TEST_F(XslStoreTest, SheetThatDoesNotFitTheDiskIsNotKept) {
    EvReportXSL store(7767, 1033);
    ASSERT_TRUE(store.onSetXSLFileStart("Small"));  // makes the folder
    store.onSetXSLFileEnd();
    const std::string kind = folder("VarnokTracking");
    const SmallDiskRun r = runOnSmallDisk(SmallDisk{kind, 4096}, [&] {
        EvReportXSL child(7767, 1033);
        if (!child.onSetXSLFileStart("Big")) ::_exit(2);
        const std::string block(4096, 'x');
        for (int i = 0; i < 8; ++i) child.onSetXSLFileData(block.data(), static_cast<uint32_t>(block.size()));
        child.onSetXSLFileEnd();
        ::_exit(::access((kind + "/Big.xsl").c_str(), F_OK) == 0 ? 1 : 0);
    });
    ASSERT_EQ(r.error, "");
    EXPECT_GT(r.refused, 0) << r.out;
    EXPECT_EQ(r.exitCode, 0) << "the part of the sheet was kept" << r.out;
}

// The store writes the default sheet of a kind and says so: true, the sheet
// whole (it ends with the closing lines); a kind without a default sheet:
// false and no file.
TEST_F(XslStoreTest, DefaultSheetIsWrittenAndReportedWritten) {
    for (uint64_t type : {7767u, 7705u}) {
        SCOPED_TRACE(type);
        EvReportXSL store(type, 1033);
        ASSERT_TRUE(store.initialize());
        EXPECT_TRUE(store.createDefaultXSLFile());
        const std::string sheet = readFile(store.getFolder() + "/sample1.xsl");
        EXPECT_NE(sheet.find("</xsl:stylesheet>\n"), std::string::npos) << sheet;
    }
    EvReportXSL other(7715, 1033);
    ASSERT_TRUE(other.initialize());
    EXPECT_FALSE(other.createDefaultXSLFile());
    EXPECT_FALSE(exists(other.getFolder() + "/sample1.xsl"));
}
