// Output set-up, status map, section-file table, embedding and the
// "no report file open" rule.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>

#include "EvLocText.h"
#include "WriterTestSupport.h"
#include "genRptXML.h"
#include "rptTransformLock.h"
#include "rptListItems.h"

using writertest::finish;
using writertest::readFile;
using writertest::TempHome;

namespace {

struct SetupCase {
    long type;
    long format;
    const char* delimiter;  // null: setTextDelim not called
    bool compressed;
    const char* extension;
    const char* storedDelimiter;
    bool html;
    bool text;
};

TEST(WriterSetup, FormatsDelimitersAndExtensions) {
    TempHome home;
    const SetupCase cases[] = {
        {7715, 1, nullptr, false, ".html", "", true, false},
        {7715, 3, nullptr, false, ".html", "", true, false},
        {7715, 13, nullptr, false, ".html", "", true, false},
        {7715, 6, nullptr, false, ".html", "", false, false},
        {7715, 10, nullptr, false, ".html", "", false, false},
        {7715, 2, "\t", false, ".xls", "\t", false, true},
        {7715, 2, ",", false, ".csv", ",", false, true},
        {7715, 5, ",", false, ".csv", ",", false, true},
        // Any other delimiter is kept and separates the fields.
        {7715, 2, ";", false, ".txt", ";", false, true},
        {7715, 2, "||", false, ".txt", "||", false, true},
        // No delimiter, or an empty one: the fields are still separated (a
        // comma), the file stays ".txt".
        {7715, 2, nullptr, false, ".txt", ",", false, true},
        {7715, 5, nullptr, false, ".txt", ",", false, true},
        {7715, 2, "", false, ".txt", ",", false, true},
        {7715, 5, "", false, ".txt", ",", false, true},
        // A delimiter given to an HTML report changes nothing but the extension.
        {7715, 1, ",", false, ".html", "", true, false},
        {8012, 17, nullptr, false, ".pptx", "", false, false},
        {8012, 17, nullptr, true, ".zip", "", false, false},
        {8012, 6, nullptr, false, ".pdf", "", false, false},
        {8012, 9, nullptr, false, ".csv", "", false, false},
        {8012, 11, nullptr, false, ".mhtml", "", false, false},
        {8012, 16, nullptr, false, ".zip", "", false, false},
        {8012, 18, nullptr, false, ".docx", "", false, false},
        {8012, 5, nullptr, false, ".txt", ",", false, true},
        {8012, 7, nullptr, false, ".html", "", false, false},
    };
    for (const SetupCase& c : cases) {
        genReportBase rpt(c.type, 1);
        rpt.setIsCompressed(c.compressed);
        rpt.setFormat(c.format);
        if (c.delimiter) rpt.setTextDelim(c.delimiter);
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.format));
        EXPECT_STREQ(rpt.getReportFileExtension(), c.extension);
        EXPECT_STREQ(rpt.getTextDelim(), c.storedDelimiter);
        EXPECT_EQ(rpt.isReportHTML(), c.html);
        EXPECT_EQ(rpt.isReportText(), c.text);
    }
}

TEST(WriterSetup, DefaultsAfterConstruction) {
    TempHome home;
    genReportBase rpt(7715, 99);
    EXPECT_EQ(rpt.getFormat(), 1);
    EXPECT_STREQ(rpt.getReportFileExtension(), ".html");
    EXPECT_STREQ(rpt.getTextDelim(), "");
    EXPECT_EQ(rpt.getRptFile(), nullptr);
    EXPECT_FALSE(rpt.hasXmlWriter());
    EXPECT_STREQ(rpt.getSchedName(), "");
    EXPECT_EQ(rpt.getScheduleOwnerId(), -1);
    EXPECT_EQ(rpt.getJobId(), 99);
    EXPECT_TRUE(rpt.useClientDisplayName());
}

TEST(WriterSetup, OtherDelimiterSeparatesFields) {
    TempHome home;
    genReportBase rpt(7715, 1);
    writertest::setUpOutput(rpt, 2, ";");
    ASSERT_TRUE(rpt.setReportFile(home.file("semi.txt").c_str()));
    rpt.startRow();
    rpt.insertData("a");
    rpt.insertData("b;c");
    rpt.insertData("d");
    rpt.endRow();
    EXPECT_EQ(finish(rpt), "\na;\"b;c\";d;\n");
}

// A text report whose options give no delimiter separates and quotes its
// fields as a comma-separated one does, without a byte-order mark: the
// offsite-storage records at the head of such a file stay as the peer
// reads them, byte for byte.  An embedded report writes the same fields.
TEST(WriterSetup, TextWithoutDelimiterSeparatesAndQuotesItsFields) {
    for (const char* given : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(given ? "empty delimiter" : "no delimiter");
        TempHome home;
        genReportBase rpt(7766, 1);
        writertest::setUpOutput(rpt, 5, given);
        rpt.setIronMontainId("ACME01");
        ASSERT_TRUE(rpt.setReportFile(home.file("export.txt").c_str()));
        rpt.insertIronMountainData("TP0101L6", "Iron Vault A", 2, "02/07/2027 11:33:20");
        rpt.startTable();
        rpt.insertTableHeader("Job ID", 1, 1);
        rpt.insertTableHeader("Client", 1, 1);
        rpt.insertTableHeader("Policy [copy]", 1, 1);
        rpt.endRow();
        rpt.startRow();
        rpt.insertData("3000014");
        rpt.insertData("file server, \"north\"");
        rpt.insertData("Server Plan [Primary]");
        rpt.endRow();
        genReportBase guest(7767, 1);
        rpt.lendOutputTo(guest);
        EXPECT_STREQ(guest.getTextDelim(), ",");
        EXPECT_STREQ(guest.getReportFileExtension(), ".txt");
        guest.startRow();
        guest.insertData("a b");
        guest.insertData("c,d");
        guest.endRow();
        rpt.takeOutputBack(guest, 0);
        rpt.endTable();
        EXPECT_EQ(finish(rpt),
                  " ACME01 OP TP0101L6  02/07/2027 11:33:20  Iron Vault A                                \n"
                  "\nJob ID,Client,Policy [copy],\n"
                  "3000014,\"file server, \"\"north\"\"\",Server Plan [Primary],\n"
                  "a b,\"c,d\",\n\n");
    }
}

TEST(WriterSetup, XmlAndPdfExtensions) {
    TempHome home;
    genReportBase rpt(7715, 1);
    rpt.setFormatToXML();
    EXPECT_STREQ(rpt.getReportFileExtension(), ".xml");
    rpt.setRptTemplate(1);
    rpt.setFormatToXML();
    EXPECT_STREQ(rpt.getReportFileExtension(), ".html");
    rpt.setFormatToPDF();
    EXPECT_STREQ(rpt.getReportFileExtension(), ".pdf");
}

TEST(WriterSetup, ReportFileFailureAndWebConsoleType) {
    TempHome home;
    genReportBase rpt(7715, 1);
    EXPECT_FALSE(rpt.setReportFile(home.file("no/such/folder/r.html").c_str()));
    EXPECT_EQ(rpt.getRptFile(), nullptr);
    genReportBase web(8012, 1);
    EXPECT_TRUE(web.setReportFile(home.file("web.html").c_str()));
    EXPECT_EQ(web.getRptFile(), nullptr);
    EXPECT_FALSE(writertest::exists(home.file("web.html")));
}

// A report that writes raw lines (the writer's own road for whole lines).
class RawLines : public genReportBase {
public:
    using genReportBase::genReportBase;
    using genReportBase::writeRaw;
};

// The write calls of this process so far (all of its threads).
long long processWriteCalls() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "syscw:") return value;
    return -1;
}

// Every file the report opens for itself goes out in large pieces (at most
// one write call per 64 KB, not one per 4 KB block or per row): the report
// file, a report file opened again, and each section file of a multi-file
// report, a section continued too.  What was written before the next open
// is whole.
TEST(WriterSetup, ReportAndSectionFilesWriteInLargePieces) {
    TempHome home;
    const std::string line(1000, 'x');
    {
        RawLines rpt(7790, 1);
        rpt.setFormat(2);
        rpt.setTextDelim("\t");
        ASSERT_TRUE(rpt.setReportFile(home.file("first.txt").c_str()));
        const long long before = processWriteCalls();
        ASSERT_GE(before, 0);
        for (int i = 0; i < 150; ++i) rpt.writeRaw(line);
        ASSERT_TRUE(rpt.setReportFile(home.file("second.txt").c_str()));  // the first is closed whole
        EXPECT_LE(processWriteCalls() - before, 150 * 1000 / (64 * 1024) + 1);
        rpt.writeRaw("second");
        EXPECT_EQ(readFile(home.file("first.txt")).size(), 150u * 1000u);
        rpt.insertNotes(0, nullptr);
        EXPECT_EQ(readFile(home.file("second.txt")).substr(0, 6), "second");
        EXPECT_FALSE(rpt.hasWriteError());
    }
    RawLines rpt(7715, 42);
    rpt.setReportTime(1700000000);
    rpt.setFormat(2);
    rpt.setTextDelim(",");
    const long long before = processWriteCalls();
    for (int index : {0, 1, 0}) {
        ASSERT_TRUE(rpt.startNewReportFile(index)) << index;
        for (int i = 0; i < 100; ++i) rpt.writeRaw(line);
    }
    const std::string first = rpt.getReportFullFileName();
    rpt.insertNotes(0, nullptr);
    EXPECT_LE(processWriteCalls() - before, 3 * (100 * 1000 / (64 * 1024) + 1));
    EXPECT_FALSE(rpt.hasWriteError());
    EXPECT_EQ(readFile(first).size(), 3u + 200u * 1000u);  // one byte-order mark, both runs of the section
}

// A file that cannot take the whole report (here the file-size limit of the
// process, as a full disk would) is a write error of the report (the job
// ends with the file-error status), also when the failure shows only when
// the last bytes go out at the close, and when it happens on the thread that
// writes a large report in the background.  The file is closed either way.
TEST(WriterSetup, ShortWriteOfABufferedReportFileIsAWriteError) {
    TempHome home;
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct Case {
        rlim_t limit;
        int lines;
    };
    const Case cases[] = {
        {100 * 1000, 90},     // a short write at the close
        {100 * 1000, 130},    // a short write on the way
        {700 * 1000, 690},    // the background writer fails on the last bytes, at the close
        {700 * 1000, 3000},   // the background writer fails on the way
    };
    const std::string line(1000, 'x');
    for (const Case& c : cases) {
        struct rlimit limited = before;
        limited.rlim_cur = c.limit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        RawLines rpt(7790, 1);
        rpt.setFormat(2);
        rpt.setTextDelim("\t");
        ASSERT_TRUE(rpt.setReportFile(home.file("big" + std::to_string(c.lines) + ".txt").c_str()));
        for (int i = 0; i < c.lines; ++i) rpt.writeRaw(line);
        rpt.writeRaw(std::string(20 * 1000, 'y'));
        rpt.insertNotes(0, nullptr);
        EXPECT_TRUE(rpt.hasWriteError()) << c.lines;
        EXPECT_EQ(rpt.getRptFile(), nullptr) << c.lines;
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
}

TEST(WriterSetup, StyleSheetModeWritesXmlDataDocument) {
    TempHome home;
    writertest::writeFile(home.file("sheet.xsl"),
                          "<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" "
                          "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"/>");
    genReportBase rpt(7715, 1);
    rpt.setFormat(10);
    rpt.setStyleSheet(home.file("sheet.xsl").c_str());
    rpt.setStyleSheet(home.file("sheet.xsl").c_str());  // the first writer is replaced
    ASSERT_TRUE(rpt.hasXmlWriter());
    ASSERT_TRUE(rpt.setReportFile(home.file("r.html").c_str()));
    EXPECT_EQ(rpt.getRptFile(), nullptr);  // the XML writer owns the output
    rpt.insertCriteria();
    rpt.insertBulletData("Client: a&b");
    rpt.getXmlWriter()->endReportCriteria();
    rpt.getXmlWriter()->closeFile();
    std::string xml = readFile(home.file("r.html"));
    EXPECT_NE(xml.find("a&amp;b"), std::string::npos) << xml;
}

TEST(WriterSetup, BulletIntoABufferHoldsTheWholeLine) {
    // A suffix far longer than any fixed line buffer arrives whole, and the
    // report file gets nothing.
    TempHome home;
    for (long format : {1L, 2L}) {
        genReportBase rpt(7715, 1);
        rpt.setFormat(format);
        ASSERT_TRUE(rpt.setReportFile(home.file("bullet.out").c_str()));
        const std::string suffix(5000, 'z');
        std::string out = "old";
        rpt.insertBulletData(0x3D000171, suffix.c_str(), &out);
        const std::string end = suffix + (format == 2 ? " /" : " <BR>");
        ASSERT_GE(out.size(), end.size());
        EXPECT_EQ(out.substr(out.size() - end.size()), end);
        EXPECT_EQ(out.find("old"), std::string::npos);
        std::fclose(rpt.getRptFile());
        rpt.setRptFile(nullptr);
        EXPECT_EQ(readFile(home.file("bullet.out")).find("zzz"), std::string::npos);
    }
}

TEST(WriterSetup, ReportFileNameHeldByALinkIsNotFollowed) {
    TempHome home;
    writertest::writeFile(home.file("victim.txt"), "keep me");
    ASSERT_EQ(::symlink(home.file("victim.txt").c_str(), home.file("Reports/r.html").c_str()), 0);
    ASSERT_EQ(::mkfifo(home.file("Reports/pipe.html").c_str(), 0600), 0);
    {
        genReportBase rpt(7715, 1);
        EXPECT_FALSE(rpt.setReportFile(home.file("Reports/r.html").c_str()));
        EXPECT_EQ(rpt.getRptFile(), nullptr);
        EXPECT_FALSE(rpt.setReportFile(home.file("Reports/pipe.html").c_str()));
        EXPECT_EQ(rpt.getRptFile(), nullptr);
    }
    EXPECT_EQ(readFile(home.file("victim.txt")), "keep me");

    // A plain file of an earlier run is emptied and rewritten.
    writertest::writeFile(home.file("Reports/old.html"), "an older and longer report");
    genReportBase rpt(7715, 1);
    ASSERT_TRUE(rpt.setReportFile(home.file("Reports/old.html").c_str()));
    rpt.insertBulletData("new");
    // (The item alone gets a list around it; the file is closed unfinished.)
    EXPECT_EQ(writertest::finish(rpt), std::string(rptlist::kOpen) + "<LI>new\n");
}

TEST(WriterSetup, OneTransformLock) {
    EXPECT_EQ(&genReportBase::ms_critSect, &genRptXMLBase::ms_critSect);
    EXPECT_EQ(&genReportBase::ms_critSect, &rptTransformLock());
}

TEST(WriterStatus, MessageIdsOfStatuses) {
    const std::pair<int, uint32_t> cases[] = {
        {0, 0x230001E0},  {1, 0x230001E1},  {2, 0x230001E2},  {3, 0x230001E3},  {10, 0x230001E4}, {27, 0x230011EA},
        {28, 0x230001EB}, {44, 0x23000286}, {48, 0x230004C6}, {52, 0x23000526}, {54, 0x230008AF}, {55, 0x23000526},
        {4, 0},           {11, 0},          {56, 0},          {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(genReportBase::getGUIErrorId(static_cast<genRepStatus>(c.first)), c.second) << c.first;
}

TEST(WriterConstTables, SectionLookup) {
    const struct {
        long type;
        long index;
        const char* suffix;  // null: not found
    } cases[] = {
        {7715, 1, "Summary"},     {7715, 2, "Details"}, {7795, 5, "StubRecall"},
        {7795, 6, nullptr},       {7720, 0, "Summary"}, {7750, 6, "AuxCopySourceMedia"},
        {7791, 5, "Replication"}, {7710, 0, nullptr},   {0, 0, nullptr},
        {8011, 1, "Summary"},
    };
    for (const auto& c : cases) {
        const char* s = rptFindSectionSuffix(c.type, c.index);
        if (c.suffix) {
            EXPECT_STREQ(s, c.suffix) << c.type << "/" << c.index;
        } else {
            EXPECT_EQ(s, nullptr) << c.type << "/" << c.index;
        }
    }
}

TEST(WriterConstTables, RowWalkKeepsTableOrder) {
    auto walk = [](long type, int start) {
        std::string out;
        int pos = start;
        while (const ReportSuffix* row = rptNextSectionRow(type, &pos)) out += std::string(row->suffix) + " ";
        return out;
    };
    EXPECT_EQ(walk(7715, 0), "BackupFiles Details Summary ReplicaStats ");
    EXPECT_EQ(walk(7716, 0), "BackupFiles Summary Details ReplicaStats ");
    EXPECT_EQ(walk(7720, 0), "Details Summary ");
    EXPECT_EQ(walk(7715, 131), "");
    EXPECT_EQ(walk(7715, 500), "");
    // The table: 130 data rows of 49 types, then the end row.
    int types = 0;
    for (int i = 0; i < 130; ++i) {
        EXPECT_NE(multiFileReports[i].reportType, 0) << i;
        if (i == 0 || multiFileReports[i].reportType != multiFileReports[i - 1].reportType) ++types;
    }
    EXPECT_EQ(types, 49);
    EXPECT_EQ(multiFileReports[130].reportType, 0);
    EXPECT_STREQ(multiFileReports[130].suffix, "");
}

// Every writer operation with no report file open writes nothing and does
// not fail, in HTML and in text.
TEST(WriterNoFile, EveryWriterCallIsSilent) {
    TempHome home;
    for (long format : {1L, 2L}) {
        genReportBase rpt(7715, 1);
        writertest::setUpOutput(rpt, format, format == 2 ? "," : nullptr);
        rpt.htmlStartPage();
        rpt.htmlInsertHead();
        rpt.htmlInsertJavaScript();
        rpt.htmlAddTitle("t");
        rpt.htmlAddCenter("a", "b");
        rpt.htmlInsertLine();
        rpt.htmlInsertBreak();
        rpt.htmlSetNotesFontSize();
        rpt.htmlCloseFontTag();
        rpt.htmlEndPage();
        rpt.htmlInsertMessage("m", "#FFFFFF");
        rpt.htmlStartTable();
        rpt.htmlStartTableCenterWithWidth("60%");
        rpt.htmlStartRow("#FFFFFF");
        rpt.htmlInsertColumn("x", "#FFFFFF", "LEFT", true, 1, nullptr);
        rpt.htmlInsertColumnCenterWithWidthForNotes("x", "#FFFFFF", 100);
        rpt.htmlInsertSpanningData("x", 2, 2, "#FFFFFF", "LEFT", nullptr);
        rpt.htmlInsertDataSpanningRow("x", 2, "#FFFFFF", "LEFT", true);
        rpt.htmlEndRow();
        rpt.htmlEndTable();
        rpt.insertCriteria();
        rpt.insertBulletData("c");
        rpt.insertBulletColonData(0x3D000171, "v");
        rpt.endReportCriteria();
        rpt.startTable();
        rpt.insertTableTitle("t", 2);
        rpt.insertTableHeader("h");
        rpt.insertTableHeader2(0x3D000171, 0x3D000171);
        rpt.insertTableHeaderSlash2(0x3D000171, 0x3D000171);
        rpt.startRow();
        rpt.insertData("d");
        rpt.insertData(5, "#FFFFFF", "LEFT");
        rpt.insertData(1.5f, "#FFFFFF", "LEFT");
        rpt.insertMsgDataWithSpannedNAText(0x3D000171, "#FFFFFF", "LEFT", 3, 1);
        rpt.insertCondensedRow("l", "v", "#FFFFFF", "LEFT", "LEFT", 1);
        rpt.insertPlainData("p");
        rpt.insertSubtitleRow("s", 2);
        rpt.insertDataSpanningRow("s", "#FFFFFF", 2, false, false);
        rpt.insertSpanningRowStart("s", "#FFFFFF", 2);
        rpt.insertSpanningRowData("s");
        rpt.insertSpanningRowEnd();
        rpt.endRow();
        rpt.insertEmptyRow(2);
        rpt.endTable();
        EXPECT_EQ(rpt.startList(true), format == 1 ? "<UL>" : "");
        rpt.textInsertData("x");
        rpt.textInsertNewline();
        rpt.closeOpenTables();
        EXPECT_EQ(rpt.flushFile(), 0);
    }
    // The installation's report folder holds nothing.
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + home.file("Reports") + "')\"").c_str()), 0);
}

// A host lends its open file; the guest writes into it and never closes it.
TEST(WriterEmbedding, GuestWritesIntoHostFile) {
    TempHome home;
    genReportBase host(7731, 1);
    writertest::setUpOutput(host, 2, ",");
    ASSERT_TRUE(host.setReportFile(home.file("host.csv").c_str()));
    host.setDelimRegExists(true);
    host.setSingleFieldDelimeter(";");
    {
        genReportBase guest(7797, 1);
        guest.setRptFile(host.getRptFile());
        guest.setFormat(host.getFormat());
        guest.setParentType(host.getType());
        guest.setTextDelim(host.getTextDelim());
        guest.setDelimRegExists(host.getDelimRegExists());
        guest.setSingleFieldDelimeter(host.getSingleFieldDelimiter());
        guest.startRow();
        guest.insertData("x,y");
        guest.endRow();
    }
    // Still open and writable after the guest is gone.
    host.insertData("after");
    EXPECT_EQ(finish(host), "\xEF\xBB\xBF\n\"x;y\",\nafter,");
}

TEST(WriterLifecycle, DestructorRemovesHeaderFileOnly) {
    TempHome home;
    writertest::writeFile(home.file("hdr.html"), "h");
    {
        genReportBase rpt(7715, 1);
        rpt.setReportHeaderFile(home.file("hdr.html").c_str());
        ASSERT_TRUE(rpt.setReportFile(home.file("r.html").c_str()));
        rpt.htmlEndPage();
        fclose(rpt.getRptFile());
        rpt.setRptFile(nullptr);
    }
    EXPECT_FALSE(writertest::exists(home.file("hdr.html")));
    EXPECT_EQ(readFile(home.file("r.html")), "</HTML>");
    genReportBase empty(7715, 1);  // no header file: nothing to remove, no failure
}

TEST(WriterLifecycle, TitlesAndFlags) {
    TempHome home("[Reports]\nbIncludeTimeZnInTxt=0\nbHideMagReconDnglngAndPrundVolData=1\n");
    genReportBase rpt(7999, 1);
    EXPECT_EQ(rpt.getReportTitleId(), 0);
    rpt.setReportTitle();
    EXPECT_STRNE(rpt.getReportName(), "");
    EXPECT_STREQ(rpt.getReportTitle(), rpt.getReportName());
    EXPECT_EQ(rpt.regFlag("bIncludeTimeZnInTxt"), 0);
    EXPECT_EQ(rpt.regFlag("bSkipRmanLog"), 0);
    EXPECT_EQ(rpt.regFlag("bHideMagReconDnglngAndPrundVolData"), 1);
    // A long name is cut at 99 bytes without splitting a UTF-8 character.
    std::string name(98, 'a');
    name += "\xC3\xA9";  // two bytes: would end at byte 100
    rpt.setTitle(name.c_str());
    EXPECT_EQ(std::string(rpt.getReportName()), std::string(98, 'a'));
    // The single-field delimiter keeps at most 128 bytes, the same way.
    std::string delimiter(127, ';');
    delimiter += "\xC3\xA9";
    rpt.setSingleFieldDelimeter(delimiter.c_str());
    EXPECT_EQ(std::string(rpt.getSingleFieldDelimiter()), std::string(127, ';'));
    rpt.setSingleFieldDelimeter(nullptr);
    EXPECT_STREQ(rpt.getSingleFieldDelimiter(), "");
    rpt.setSchedName("Nightly", 7);
    EXPECT_STREQ(rpt.getSchedName(), "Nightly");
}

}  // namespace

TEST(WriterStatus, EveryStatusARoadEndsWithHasACauseText) {
    // The named statuses a report, the job road or a delivery step ends
    // with: each has a pending-cause message with a catalogue text.
    const genRepStatus statuses[] = {
        GEN_REP_SUCCESS,           GEN_REP_FAILURE,           GEN_REP_NO_DATA,          GEN_REP_DB_ERROR,
        GEN_REP_FOLDER_ERROR,      GEN_REP_FILE_ERROR,        GEN_REP_NO_WEB_SERVER,    GEN_REP_PATHS_UNREADABLE,
        GEN_REP_NO_MEDIA_AGENT,    GEN_REP_COPY_TARGET_NAME,  GEN_REP_COPY_NO_USER,     GEN_REP_COPY_PASSWORD,
        GEN_REP_COPY_FAILED,       GEN_REP_COPY_MOUNT_FAILED, GEN_REP_COPY_LOCAL_NAME,  GEN_REP_MAIL_EMBED_FAILED,
        GEN_REP_COPY_TARGET_WRITE, GEN_REP_TASK_NOT_LOADED,   GEN_REP_NO_REPORT_OBJECT, GEN_REP_OPTIONS_UNREADABLE,
        GEN_REP_OPTIONS_INVALID,   GEN_REP_UPLOAD_FAILED,     GEN_REP_USER_DISABLED,
    };
    for (genRepStatus status : statuses) {
        const uint32_t id = genReportBase::getGUIErrorId(status);
        ASSERT_NE(id, 0u) << status;
        EXPECT_TRUE(EvLocTextExists(id, 0)) << status;
    }
}
