// Header, notes, colour legends, typed cells: whole documents against golden
// files, and the rules around them.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "EvRptMgrGet.h"
#include "DelimitedText.h"
#include "TempInstallation.h"
#include "WriterTestSupport.h"

using writertest::expectGolden;
using writertest::finish;
using writertest::readFile;
using writertest::TempHome;

namespace {

// Dates in goldens are written in UTC.
struct UtcZone {
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the environment changes. tzset then makes the C library take up
    // the new zone.
    UtcZone() {
        const char* tz = std::getenv("TZ");
        m_saved = tz ? tz : "";
        // An unset TZ and an empty one both give an empty m_saved, so this flag tells them apart
        // and lets the destructor unset the variable rather than set it to an empty string.
        m_had = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone() {
        if (m_had)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        // Without this call the C library could go on using UTC after the variable is restored,
        // and later tests in the same process would see the wrong zone.
        tzset();
    }
    std::string m_saved;
    bool m_had;
};

// The criteria section under the header belongs to the criteria writers
// and has tests of its own; the documents here show it as one placeholder.
std::string withoutCriteria(std::string doc) {
    // The section has two shapes. In HTML a <UL> list follows the heading directly and the cut
    // ends after its closing tag. In text the cut takes the heading's line and every line starting
    // with '#' right below it. A document without the heading, or whose section has no end, comes
    // back unchanged, so the golden comparison then shows the difference.
    const std::string heading = "Report criteria:";
    size_t from = doc.find(heading);
    if (from == std::string::npos) return doc;
    size_t to = std::string::npos;
    if (doc.compare(from + heading.size(), 4, "<UL>") == 0) {
        size_t end = doc.find("</UL>", from);
        // The 5 steps over the closing tag itself, so no part of the list stays behind the
        // placeholder.
        if (end != std::string::npos) to = end + 5;
    } else {
        // When no line break follows, npos + 1 wraps round to 0, which the test below the loop
        // reads as "no end found".
        to = doc.find('\n', from) + 1;
        while (to < doc.size() && doc[to] == '#') to = doc.find('\n', to) + 1;
    }
    if (to == std::string::npos || to == 0) return doc;
    return doc.substr(0, from) + "[criteria section]" + doc.substr(to);
}

// Writes the table the document tests share: three headings and two rows, status 3 with a size of
// 3145728 bytes and status 16 with a size of -1. The golden files hold these very cells, so a
// change here means new goldens for every document that contains the table.
void writeJobTable(genReportBase& rpt) {
    char colour[16], status[1024];
    rpt.startTable();
    rpt.insertTableHeader("Job ID");
    rpt.insertTableHeader("Status");
    rpt.insertSizeColHeader(0x3D000096, false);
    rpt.endRow();
    // This call also fills the colour buffer that the row's cells use, so it has to come before
    // them. Sixteen bytes are ample for a colour such as "#FFCC99", seven characters and the
    // terminator.
    rpt.startRow(rpt.getHtmlColorByStatus(3, colour, false));
    rpt.insertData(1042L, colour, "RIGHT");
    rpt.fillStatus(3, status, sizeof status, false, false);
    rpt.insertData(status, colour, "CENTER");
    rpt.insertSize(1048576LL * 3, colour, "RIGHT");
    rpt.endRow();
    rpt.startRow(rpt.getHtmlColorByStatus(16, colour, false));
    rpt.insertData(1043L, colour, "RIGHT");
    // The first flag is true here and false in the row above, so the table covers both ways of
    // writing a status.
    rpt.fillStatus(16, status, sizeof status, true, false);
    rpt.insertData(status, colour, "CENTER");
    rpt.insertSize(-1, colour, "RIGHT");
    rpt.endRow();
    rpt.endTable();
}

// Members are built in the order they are declared, so UTC is in force before the temporary home
// exists and is put back after the home is gone. Every test gets a fresh pair.
class DocumentTest : public ::testing::Test {
protected:
    UtcZone zone;
    TempHome home;
};

// A complete HTML document: header, a table, the trailer, the notes of the
// job history type with its job colour legend, and the page end.
TEST_F(DocumentTest, HtmlDocumentWithHeaderTableNotesAndLegend) {
    genReportBase rpt(7790, 42);
    rpt.setTitle("Job History");
    // The 13 is the length of the name in bytes: seven for "Nightly", one blank and five for
    // "<run>".
    rpt.setSchedName("Nightly <run>", 13);
    // A fixed time, 14 November 2023 22:13:20 UTC, keeps the document the same from run to run.
    // Together with the fixture's UTC zone it makes a byte-for-byte comparison possible.
    rpt.setReportTime(1700000000);
    ASSERT_TRUE(rpt.setReportFile(home.file("doc.html").c_str()));
    rpt.insertRptHeader();
    // The title is read after the header step, which joins the schedule name to it. It holds the
    // plain name, while the document must hold it escaped, as checked below.
    EXPECT_STREQ(rpt.getReportTitle(), "Job History - Nightly <run>");
    writeJobTable(rpt);
    rpt.setTotalItems(2);
    rpt.insertRptTrailer();
    rpt.insertNotes(0, nullptr);
    EXPECT_EQ(rpt.getRptFile(), nullptr);  // the notes step closes the file
    std::string doc = readFile(home.file("doc.html"));
    expectGolden("document.html", withoutCriteria(doc));
    // Searched in the whole document, not in the shortened copy given to the golden comparison, so
    // a raw name in the criteria section would be found as well.
    EXPECT_EQ(doc.find("<run>"), std::string::npos);  // the schedule name is data
    // The last seven bytes must be the closing tag, so not even a line break may follow it.
    EXPECT_EQ(doc.substr(doc.size() - 7), "</HTML>");
}

// The same report in delimited text: the title line, no HTML, notes with
// the text marks.
TEST_F(DocumentTest, TextDocumentHeaderAndNotes) {
    genReportBase rpt(7790, 42);
    rpt.setTitle("Job History");
    rpt.setReportTime(1700000000);
    rpt.setFormat(2);
    rpt.setTextDelim("\t");
    // Put in place before the report file is opened, so the setting holds for every step that
    // writes to the file.
    home.setSettings("[Reports]\nbDISABLECLEANTEXTREPORTS=1\n");
    ASSERT_TRUE(rpt.setReportFile(home.file("doc.xls").c_str()));
    rpt.insertRptHeader();
    writeJobTable(rpt);
    rpt.insertNotes(0, nullptr);
    expectGolden("document.tab.xls", withoutCriteria(readFile(home.file("doc.xls"))));
}

// The configuration summary's notes in delimited text: each note that HTML
// writes as a list item of its own has a line of its own, not one field
// holding several.
TEST_F(DocumentTest, SummaryTextNotesEachOnALine) {
    CNMessageBase job("TMMsg::JobOption");
    CNMessageBase* cs = job.object("reportJobOption")->object("reportOption")->object("configSummaryOptions");
    // These flags bring in the notes looked for below. A configuration summary without such
    // options writes no notes at all, not even the heading, as NotesByType checks.
    for (const char* flag : {"flag1", "flag16", "flag25"}) cs->setInt64(flag, 1);
    genReportBase rpt(7731, 42);
    rpt.setTitle("Configuration Summary");
    rpt.setReportTime(1700000000);
    rpt.setFormat(2);
    rpt.setTextDelim(",");
    rpt.setReportOptions(job);
    home.setSettings("[Reports]\nbDISABLECLEANTEXTREPORTS=1\n");
    ASSERT_TRUE(rpt.setReportFile(home.file("cs.csv").c_str()));
    rpt.insertRptHeader();
    rpt.insertNotes(0, nullptr);
    const std::string doc = readFile(home.file("cs.csv"));
    // If the heading is missing, find gives npos and substr throws, so the test fails here instead
    // of searching the wrong text.
    const std::string notes = doc.substr(doc.find("Notes:"));
    // Each expected text begins and ends with a line break, so it matches a complete line and not
    // a part of a longer one. The first holds commas, the delimiter of this report, and is
    // therefore quoted; the others hold none and stand bare.
    for (const char* line :
         {"\n\"#Compression marks: (CL) compressed on the client, (MA) compressed on the media agent, (NC) not "
          "compressed (no mark: as the storage policy sets it), (HW) hardware compression on the media agent.\"\n",
          "\n#Storage policies are listed under the copy that holds the data.\n",
          "\n#Schedules are listed with their patterns.\n", "\n#Rows marked * need attention\n",
          "\n#CG: member of a client group\n"})
        EXPECT_NE(notes.find(line), std::string::npos) << line << "\n" << notes;
}

// The notes of the auxiliary copy and content-indexing summaries: each note
// is one list item; the running-jobs note has no empty item before it.
TEST_F(DocumentTest, CopyAndIndexingNotesOneItemEach) {
    for (int type : {7775, 7787}) {
        // Adds the report type to any failure message, since both types run through the same
        // checks.
        SCOPED_TRACE(type);
        genReportBase rpt(type, 42);
        rpt.setTitle("Job Summary");
        rpt.setReportTime(1700000000);
        const std::string file = home.file("notes" + std::to_string(type) + ".html");
        ASSERT_TRUE(rpt.setReportFile(file.c_str()));
        rpt.insertRptHeader();
        rpt.insertNotes(0, nullptr);
        const std::string doc = readFile(file);
        const std::string notes = doc.substr(doc.find("Notes:"));
        EXPECT_NE(notes.find("\n<LI>Job counts include the jobs that are still running.\n"), std::string::npos)
            << notes;
        // Two item tags side by side would mean an empty list item, which a browser shows as a
        // bullet without text.
        EXPECT_EQ(notes.find("<LI><LI>"), std::string::npos) << notes;
    }
}

// Status 2 (no data) and format 5 leave the notes out; the file is closed.
TEST_F(DocumentTest, NotesLeftOutForNoDataAndFormat5) {
    {
        genReportBase rpt(7790, 42);
        rpt.setTitle("Job History");
        rpt.setReportTime(1700000000);
        ASSERT_TRUE(rpt.setReportFile(home.file("nodata.html").c_str()));
        rpt.insertRptHeader();
        rpt.startTable();
        rpt.insertTableHeader("Job ID");
        // Set while the table is still open with a single heading in it, as when a report finds
        // out late that it has no rows. The notes step has to finish the file from this state.
        rpt.setRetStatus(GEN_REP_NO_DATA);
        rpt.insertNotes(0, nullptr);
        EXPECT_EQ(rpt.getRptFile(), nullptr);
        expectGolden("notes_nodata.html", withoutCriteria(readFile(home.file("nodata.html"))));
    }
    {
        genReportBase rpt(7790, 42);
        rpt.setTitle("Job History");
        rpt.setFormat(5);
        rpt.setTextDelim(",");
        ASSERT_TRUE(rpt.setReportFile(home.file("f5.csv").c_str()));
        rpt.insertRptHeader();
        EXPECT_STREQ(rpt.getReportTitle(), "Job History");  // built all the same
        writeJobTable(rpt);
        rpt.insertNotes(0, nullptr);
        EXPECT_EQ(rpt.getRptFile(), nullptr);
        // Compared whole, without the placeholder step, so a criteria section that turned up in
        // this format would show as a difference.
        expectGolden("notes_format5.csv", readFile(home.file("f5.csv")));
    }
}

TEST_F(DocumentTest, PageHeadByTypeAndOption) {
    // Gives the page head for a type, with or without option35 set. The options go in before the
    // header is written, because the head depends on them. The checks inside are EXPECT, not
    // ASSERT: a failed ASSERT returns without a value, which a lambda returning a string cannot
    // do.
    auto head = [&](long type, bool collapsible) {
        genReportBase rpt(type, 1);
        if (collapsible) {
            CNMessageBase job("TMMsg::JobOption");
            job.object("reportJobOption")->object("reportOption")->setInt64("option35", 1);
            EXPECT_EQ(rpt.setReportOptions(job), 1);
        }
        EXPECT_TRUE(rpt.setReportFile(home.file("h.html").c_str()));
        rpt.insertRptHeader();
        return finish(rpt);
    };
    // The four cases together: type 7715 has the style block, and gets the showdiv script when the
    // option is set; type 7796 has neither, even with the option; type 7779 has the script without
    // the option.
    EXPECT_NE(head(7715, false).find("</TITLE> \t\t\t\t\t <style"), std::string::npos);
    EXPECT_NE(head(7715, true).find("function showdiv(name)"), std::string::npos);
    std::string none = head(7796, true);  // a head of the title alone
    EXPECT_EQ(none.find("<style"), std::string::npos);
    EXPECT_NE(none.find("</TITLE></HEAD><font"), std::string::npos);
    EXPECT_NE(none.find("<CENTER>"), std::string::npos);
    EXPECT_NE(head(7779, false).find("function showdiv(name)"), std::string::npos);
}

TEST_F(DocumentTest, HeaderFileCopy) {
    // Plain report: the header file is the report so far.
    genReportBase rpt(7790, 1);
    // The name must be known before insertRptHeader, the step that makes the copy.
    rpt.setReportHeaderFile(home.file("hdr.html").c_str());
    ASSERT_TRUE(rpt.setReportFile(home.file("r.html").c_str()));
    rpt.insertRptHeader();
    // Both files are read while the report is still open, so the comparison is between what has
    // reached the disk at this point.
    EXPECT_EQ(readFile(home.file("hdr.html")), readFile(home.file("r.html")));
    // With "bSkipCopySummaryToHeader" = 1 the copy is left out for e-mail
    // types 2 and 3 only.
    home.setSettings("[Reports]\nbSkipCopySummaryToHeader=1\n");
    // Type 1 is the control: its copy must still be made with the setting on. Each type has a
    // header file name of its own, so a file left by one round cannot decide the result of the
    // next.
    for (long emailType : {1L, 2L, 3L}) {
        genReportBase r(7790, 1);
        std::string hdr = home.file("hdr" + std::to_string(emailType) + ".html");
        r.setEmailType(emailType);
        r.setReportHeaderFile(hdr.c_str());
        ASSERT_TRUE(r.setReportFile(home.file("r2.html").c_str()));
        r.insertRptHeader();
        // Checked while the report is alive, because it removes its header file when it ends.
        EXPECT_EQ(writertest::exists(hdr), emailType == 1) << emailType;
        // The test closes the stream itself and then clears the pointer, so the report is not left
        // holding a closed file.
        fclose(r.getRptFile());
        r.setRptFile(nullptr);
    }
}

// A full disk (/dev/full) is a write error of the report, never a quietly
// short file: the notes step that closes the file and the header copy both
// notice it.
TEST_F(DocumentTest, AFullDiskIsAWriteError) {
    {
        // The control case: the same steps on a working disk must leave the error flag unset, or
        // the checks below would prove nothing.
        genReportBase rpt(7790, 42);
        ASSERT_TRUE(rpt.setReportFile(home.file("ok.html").c_str()));
        rpt.insertRptHeader();
        writeJobTable(rpt);
        rpt.insertNotes(0, nullptr);
        EXPECT_FALSE(rpt.hasWriteError());
    }
    for (long format : {1L, 2L}) {
        genReportBase rpt(7790, 42);
        rpt.setFormat(format);
        // Opening this device succeeds and writing to it fails for lack of space. Since stdio
        // buffers its output, the failure may not appear until the buffer is flushed or the file
        // is closed, so the flag is checked after the step that closes the file.
        FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        rpt.setRptFile(full);
        writeJobTable(rpt);
        rpt.setTotalItems(2);
        rpt.insertRptTrailer();
        rpt.insertNotes(0, nullptr);
        // The file must be closed and let go even though writing to it failed.
        EXPECT_EQ(rpt.getRptFile(), nullptr) << format;
        EXPECT_TRUE(rpt.hasWriteError()) << format;
    }
    {
        // The header name is a link to the full device: the report removes
        // its header file when it ends, and only the link may go then.
        const std::string header = home.file("hdr-full.html");
        ASSERT_EQ(::symlink("/dev/full", header.c_str()), 0);
        genReportBase rpt(7790, 1);
        rpt.setReportHeaderFile(header.c_str());
        ASSERT_TRUE(rpt.setReportFile(home.file("r.html").c_str()));
        // Gives the copy something to write; with an empty report nothing would be sent to the
        // full device.
        writeJobTable(rpt);
        // Called directly and not through insertRptHeader, so that its return value can be checked
        // along with the error flag.
        EXPECT_FALSE(rpt.copyToHeader());
        EXPECT_TRUE(rpt.hasWriteError());
        fclose(rpt.getRptFile());
        rpt.setRptFile(nullptr);
    }
}

TEST_F(DocumentTest, TrailerForms) {
    // Format 1 writes the total as an HTML heading, format 6 as a line of plain text with a line
    // break on either side.
    for (long format : {1L, 6L}) {
        genReportBase rpt(7790, 1);
        rpt.setFormat(format);
        ASSERT_TRUE(rpt.setReportFile(home.file("t.html").c_str()));
        rpt.setTotalItems(7);
        rpt.insertRptTrailer();
        EXPECT_EQ(finish(rpt), format == 1 ? "<h3>Total items: 7</h3>" : "\nTotal items: 7\n");
    }
}

// ---------------------------------------------------------------------------
// legends and notes
// ---------------------------------------------------------------------------

TEST_F(DocumentTest, JobColourLegendRows) {
    // Writes nothing but the colour table to a fresh report and returns the file's text. The
    // arguments choose whether skipped jobs count as not run, and whether the failed and status
    // rows are asked for; the format is HTML unless given.
    auto legend = [&](long type, bool skipped, bool failedRow, bool statusRow, long format = 1) {
        genReportBase rpt(type, 1);
        rpt.setFormat(format);
        rpt.setIncludeSkippedInNoRun(skipped);
        EXPECT_TRUE(rpt.setReportFile(home.file("l.html").c_str()));
        rpt.insertNotesColorTbl(false, failedRow, statusRow);
        return finish(rpt);
    };
    std::string full = legend(7715, false, true, true);
    // The quotes belong to the searched text, so a "#" before the digits would make this fail.
    EXPECT_NE(full.find("bgcolor=\"EAD5FF\""), std::string::npos);  // written without "#"
    EXPECT_NE(full.find("bgcolor=\"93C54B\""), std::string::npos);
    EXPECT_NE(full.find("bgcolor=\"#CC9999\""), std::string::npos);
    EXPECT_NE(full.find("bgcolor=\"#CCFFFF\""), std::string::npos);
    // Each colour has its own words: the row colour of a job whose state is
    // -1 is not called "Failed" like the failed status.
    EXPECT_NE(full.find("bgcolor=\"#CC9999\" valign=\"top\" align=\"center\" border=0 width=100><font "
                        "size=1>Failed to start</font>"),
              std::string::npos)
        << full;
    // Collects the words of every colour cell. The opening tag is 13 characters long, so with the
    // tag at 100 and the closing tag at 119 the label starts at 113 and has 119 - 100 - 13 = 6
    // characters.
    std::vector<std::string> labels;
    for (size_t p = full.find("<font size=1>"); p != std::string::npos; p = full.find("<font size=1>", p + 1))
        labels.push_back(full.substr(p + 13, full.find("</font>", p) - p - 13));
    std::vector<std::string> unique = labels;
    // std::unique drops only neighbouring duplicates, so the labels have to be sorted first. If
    // two colours shared the same words, the shortened list would be smaller than the full one.
    std::sort(unique.begin(), unique.end());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    EXPECT_EQ(unique.size(), labels.size()) << full;
    // With skipped jobs counted as not run, their colour has no meaning of its own and its cell
    // must be gone.
    EXPECT_EQ(legend(7715, true, true, true).find("EAD5FF"), std::string::npos);
    std::string admin = legend(7795, false, false, false);
    EXPECT_EQ(admin.find("#CCFFFF"), std::string::npos);
    size_t cells = 0;
    // Counts opening cell tags. The closing ones do not match, because a slash stands between the
    // bracket and the name.
    for (size_t p = admin.find("<td"); p != std::string::npos; p = admin.find("<td", p + 1)) ++cells;
    EXPECT_EQ(cells, 7u);
    // Delimited text has no colours to explain, so the legend must write nothing there.
    EXPECT_EQ(legend(7715, false, true, true, 2), "");
}

TEST_F(DocumentTest, NotesByType) {
    // Returns the whole file written by the notes step alone, with no header before it. That step
    // closes the file, so it can be read directly.
    auto notes = [&](long type, long format, long locale = 0) {
        genReportBase rpt(type, 1);
        rpt.setFormat(format);
        if (format == 2) rpt.setTextDelim(",");
        rpt.setLocaleId(locale);
        EXPECT_TRUE(rpt.setReportFile(home.file("n.txt").c_str()));
        rpt.insertNotes(0, nullptr);
        std::string out = readFile(home.file("n.txt"));
        // Drops the three-byte UTF-8 mark at the start of a text file. Without it a report with no
        // notes compares equal to an empty string.
        if (format == 2) out.erase(0, 3);
        return out;
    };
    EXPECT_EQ(notes(7713, 1), "</HTML>");
    // A kind without notes (or a configuration summary without the options
    // that have some) writes no heading: the page ends.
    for (long type : {7723L, 7736L, 7741L, 7731L}) EXPECT_EQ(notes(type, 1), "</HTML>") << type;
    // Type 7716 in text with clean text off: heading, backup-summary notes
    // with the text marks, level notes; no job-status notes, no agent-type
    // note, no colour table.
    home.setSettings("[Reports]\nbDISABLECLEANTEXTREPORTS=1\n");
    // The same kinds in delimited text: no heading and no page end either, so nothing remains once
    // the mark is removed.
    for (long type : {7723L, 7736L, 7741L, 7731L}) EXPECT_EQ(notes(type, 2), "") << type;
    std::string text = notes(7716, 2);
    // Nothing before them: the heading is the file's first line.
    EXPECT_EQ(text.rfind("Notes:\n#No run: the schedule", 0), 0u) << text;
    // These marks tie a note to the cells that carry them, so they must survive in text, where no
    // colour table helps the reader.
    for (const char* mark : {"(*)", "(**)", "(***)", "(1)", "(I)"})
        EXPECT_NE(text.find(mark), std::string::npos) << mark;
    EXPECT_NE(text.find("#Backup level abbreviations: F - Volume full; I - Volume incremental\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("Job status abbreviations"), std::string::npos);
    EXPECT_EQ(text.find("Agent types are abbreviated"), std::string::npos);
    // No "<" anywhere means that no HTML tag has slipped into the text form of the notes.
    EXPECT_EQ(text.find("<"), std::string::npos);
    // The agent-type note only for locale 0.
    EXPECT_NE(notes(7737, 1, 0).find("Agent types are abbreviated"), std::string::npos);
    EXPECT_EQ(notes(7737, 1, 1033).find("Agent types are abbreviated"), std::string::npos);
}

// In delimited text every note line is one field: a spreadsheet shows the
// sentence in one cell, whatever commas or quotes it holds.
TEST_F(DocumentTest, NoteLinesAreOneFieldInDelimitedText) {
    // Like the helper in NotesByType, but with a choice of delimiter and a note supplied by the
    // caller.
    auto notes = [&](long type, const char* delimiter, const char* extraNote) {
        genReportBase rpt(type, 1);
        rpt.setFormat(2);
        rpt.setTextDelim(delimiter);
        EXPECT_TRUE(rpt.setReportFile(home.file("n.csv").c_str()));
        rpt.insertNotes(0, extraNote);
        std::string out = readFile(home.file("n.csv"));
        // The mark is removed only if it is there, so no real text is lost from a file without
        // one.
        if (out.rfind("\xEF\xBB\xBF", 0) == 0) out.erase(0, 3);
        return out;
    };
    home.setSettings("[Reports]\nbDISABLECLEANTEXTREPORTS=1\n");
    // This sentence holds a comma, the delimiter, and must be quoted. The next one looked for has
    // none and must stay bare.
    const std::string admin = notes(7795, ",", nullptr);
    EXPECT_NE(admin.find("\n\"#Jobs marked (*) were started by a user, not by a schedule.\"\n"), std::string::npos)
        << admin;
    EXPECT_NE(admin.find("\n#Backup level abbreviations:"), std::string::npos) << admin;
    // A note with the delimiter and a quote, given by the report kind.
    const std::string media = notes(7766, ";", "Vault; \"North\"\nsecond line");
    // The note's first line holds both the delimiter and quotes, so it is put in quotes and its
    // own quotes are doubled. Its line break ends the record: "second line" is a field of its own
    // and needs no quotes.
    EXPECT_NE(media.find("\n\"Vault; \"\"North\"\"\"\nsecond line"), std::string::npos) << media;
    for (const std::string& text : {admin, media}) {
        ASSERT_NE(text.find("Notes:"), std::string::npos) << text;
        const std::string body = text.substr(text.find("Notes:"));
        // Each text is parsed with the delimiter it was written with; the comparison with media
        // picks the semicolon.
        delimited::Records records = delimited::parse(body, text == media ? ';' : ',');
        ASSERT_TRUE(records.error.empty()) << records.error << "\n" << body;
        // An unquoted delimiter inside a sentence would split its record into two fields and be
        // caught here.
        for (size_t n : delimited::fieldCounts(records)) EXPECT_EQ(n, 1u) << body;
    }
}

TEST_F(DocumentTest, ExtraNoteIsCopiedVerbatim) {
    genReportBase rpt(7766, 1);
    ASSERT_TRUE(rpt.setReportFile(home.file("m.html").c_str()));
    // The "%" sequences would show up as damage if the note were ever used as a format string, and
    // the tag and "&" show whether it is escaped.
    rpt.insertNotes(0, "100% of %s media <b>are</b> & more");
    std::string out = readFile(home.file("m.html"));
    // The note is data: copied without interpreting "%", escaped whole.
    EXPECT_NE(out.find("100% of %s media &lt;b&gt;are&lt;/b&gt; &amp; more"), std::string::npos) << out;
}

// Words are shortened in place and padded with blanks: "Windows " becomes "Win" and five blanks,
// so the text keeps its 19 characters. "NetWare File System" is the exception among these cases
// and shrinks to three. A name without a known word, such as "Documentum", stays as it is.
TEST(WriterAppTypes, AbbreviationsKeepTheLength) {
    const std::pair<const char*, const char*> cases[] = {
        {"Windows File System", "Win     FS         "},
        {"NetWare File System", "NFS"},
        {"Documentum", "Documentum"},
        {"MS Windows 2000 Exchange Mailbox", "           2K   Ex       MB     "},
        {"Lotus Notes Database", "LNotes      DB      "},
        {"Oracle", "Ora   "},
    };
    for (const auto& c : cases) {
        char buffer[128];
        // The function overwrites its argument, and a string literal must not be written to, so
        // each name is copied first.
        std::strcpy(buffer, c.first);
        EXPECT_STREQ(genReportBase::genAppTypeLegend(buffer), c.second) << c.first;
    }
}

// ---------------------------------------------------------------------------
// typed cells
// ---------------------------------------------------------------------------

TEST(WriterCells, Colours) {
    TempHome home;
    genReportBase rpt(7715, 1);
    char out[16];
    // Statuses 2 and 9 share a colour, 16 is written without "#", and values without a colour of
    // their own, here -1 and 7, get white.
    const std::pair<int, const char*> statuses[] = {{0, "#66ABDD"},  {1, "#CCFFCC"}, {2, "#FF3366"},  {3, "#FFCC99"},
                                                    {4, "#FF99CC"},  {9, "#FF3366"}, {14, "#00FFCC"}, {16, "93C54B"},
                                                    {-1, "#FFFFFF"}, {7, "#FFFFFF"}};
    for (const auto& s : statuses) EXPECT_STREQ(rpt.getHtmlColorByStatus(s.first, out, false), s.second) << s.first;
    // With the last argument true, status 2 changes from "#FF3366" to "#CC9999".
    EXPECT_STREQ(rpt.getHtmlColorByStatus(2, out, true), "#CC9999");
    EXPECT_STREQ(rpt.getHtmlColorByState(100, out), "#66ABDD");
    EXPECT_STREQ(rpt.getHtmlColorByState(2, out), "#CC99FF");
    const std::pair<int, const char*> volumes[] = {{1, "#CCFFCC"}, {2, "#FFCC99"}, {3, "#CC99FF"}, {4, "#FF3366"},
                                                   {5, "#99FFFF"}, {7, "#FFFF99"}, {6, "#FFFFFF"}, {0, "#FFFFFF"}};
    for (const auto& v : volumes) EXPECT_STREQ(rpt.getHtmlColorByVolStatus(v.first, out), v.second) << v.first;
    char text[1024];
    // The last argument chooses between the short mark in brackets and the full word.
    EXPECT_TRUE(rpt.fillRunningState(4, text, sizeof text, true));
    EXPECT_STREQ(text, "(A)");
    EXPECT_TRUE(rpt.fillRunningState(100, text, sizeof text, false));
    EXPECT_STREQ(text, "Queued");

    // A small buffer gets a cut text and nothing past its end.
    char small[8];
    // Filling the array with 'x' first makes a write past the given size visible. With a size of
    // 5, four characters and the terminator use indexes 0 to 4, so index 5 must still be 'x'.
    std::memset(small, 'x', sizeof small);
    EXPECT_TRUE(rpt.fillRunningState(100, small, 5, false));
    EXPECT_STREQ(small, "Queu");
    EXPECT_EQ(small[5], 'x');
    std::memset(small, 'x', sizeof small);
    rpt.fillStatus(3, small, 4, false, false);
    EXPECT_EQ(std::strlen(small), 3u);
    EXPECT_EQ(small[4], 'x');
    char full[1024];
    rpt.fillStatus(3, full, sizeof full, false, false);
    // Compared with the start of the full text instead of fixed words, so the check holds whatever
    // the catalogue says.
    EXPECT_EQ(std::string(full).substr(0, 3), std::string(small));
}

TEST(WriterCells, CountsSizesAndSizeHeaders) {
    TempHome home;
    // Runs one body against a new report and returns what it wrote. Options are optional and are
    // set before the file is opened; the text format uses a tab, which therefore follows every
    // field in the expected strings.
    auto run = [&](long format, const std::function<void(genReportBase&)>& body, CNMessageBase* job = nullptr) {
        genReportBase rpt(7715, 1);
        rpt.setFormat(format);
        if (format == 2) rpt.setTextDelim("\t");
        if (job) rpt.setReportOptions(*job);
        EXPECT_TRUE(rpt.setReportFile(home.file("c").c_str()));
        body(rpt);
        return finish(rpt);
    };
    // The text wins if there is one. Without it a count above zero is shown as a number of items,
    // and a count of zero as not available.
    EXPECT_EQ(run(2, [](genReportBase& r) { r.insertHistData("", 0, "#FFFFFF", "LEFT"); }), "N/A\t");
    EXPECT_EQ(run(2, [](genReportBase& r) { r.insertHistData("", 12, "#FFFFFF", "LEFT"); }), "12 items\t");
    EXPECT_EQ(run(2, [](genReportBase& r) { r.insertHistData("x", 12, "#FFFFFF", "LEFT"); }), "x\t");

    CNMessageBase gb("TMMsg::JobOption");
    gb.object("reportJobOption")
        ->object("reportOption")
        ->object("jobSelectionOptions")
        ->object("jobFilter")
        ->setInt64("sizeUnit", 2);
    // Unit 2 shows gigabytes: 3 << 30 is 3221225472 bytes, and divided by 1073741824 that is 3.00.
    // The LL suffix is needed because the value does not fit a 32-bit int.
    EXPECT_EQ(run(
                  2, [](genReportBase& r) { r.insertSize(3LL << 30, "#FFFFFF", "LEFT"); }, &gb),
              "3.00\t");
    // One call writes two fields here, the size with its unit and the compression rate, so a row
    // below this header needs two fields for the column as well.
    EXPECT_EQ(run(
                  2, [](genReportBase& r) { r.insertSizeColHeader(0x3D00073F, false); }, &gb),
              "Application size(GB)\tCompression rate\t");
    // An id with no text shows up in delimited text as a message naming it, while HTML writes
    // nothing at all.
    EXPECT_EQ(run(2, [](genReportBase& r) { r.insertSizeColHeader(0x3D000105, false); }),
              "[Message 0x3d000105 not found]\t");
    EXPECT_EQ(run(1, [](genReportBase& r) { r.insertSizeColHeader(0x3D000105, false); }), "");
    std::string html = run(
        1, [](genReportBase& r) { r.insertSizeColHeader(0x3D000740, true); }, &gb);
    EXPECT_NE(html.find("Data written<BR>(after compression)<BR>(GB)"), std::string::npos) << html;
}

// A size column header longer than its 1,023 bytes is cut before the unit's
// first character, never inside it.
TEST(WriterCells, LongSizeColumnHeaderIsCutOnACharacterBoundary) {
    TempInstallation inst("rpt-cut");
    // The arithmetic is exact: 1021 letters and the opening bracket make 1022 bytes, leaving one
    // of the 1,023. The unit's first character needs two, so it must be left out whole and the
    // header ends at 1022 bytes.
    inst.addCatalogueText(0x3D00077A, std::string(1021, 'a'));
    inst.addCatalogueText(0x3D000274, "\xC3\xA9\xC3\xA9");  // the unit: two 2-byte characters
    CNMessageBase gb("TMMsg::JobOption");
    gb.object("reportJobOption")
        ->object("reportOption")
        ->object("jobSelectionOptions")
        ->object("jobFilter")
        ->setInt64("sizeUnit", 2);
    genReportBase rpt(7715, 1);
    rpt.setFormat(2);
    rpt.setTextDelim("\t");
    rpt.setReportOptions(gb);
    ASSERT_TRUE(rpt.setReportFile(inst.path("Reports/c").c_str()));
    rpt.insertSizeColHeader(0x3D00073F, false);
    const std::string out = finish(rpt);
    // Taken up to the first tab, because the compression rate follows as a second field.
    const std::string header = out.substr(0, out.find('\t'));
    EXPECT_EQ(header.size(), 1022u);
    EXPECT_EQ(header.substr(1018), "aaa(");
}

// ---------------------------------------------------------------------------
// manager helper functions
// ---------------------------------------------------------------------------

TEST(WriterHelpers, StatusAndUpdateTexts) {
    TempHome home;
    char a[1024], b[1024];
    // The two failed statuses are compared with each other and not with fixed words: what matters
    // is that they read the same.
    EXPECT_EQ(getStatus(a, 9, true, 0), 1);
    EXPECT_EQ(getStatus(b, 2, true, 0), 1);
    EXPECT_STREQ(a, b);
    // An unknown status returns 0 but still leaves usable text in the buffer, with either value of
    // the flag.
    EXPECT_EQ(getStatus(a, 7, false, 0), 0);
    EXPECT_STREQ(a, "N/A");
    EXPECT_EQ(getStatus(a, 7, true, 0), 0);
    EXPECT_STREQ(a, "N/A");
    EXPECT_EQ(getStatus(a, 3, false, 0), 1);
    EXPECT_STREQ(a, "Completed with errors");
    // Codes such as 5001 have no words of their own, so the number is worked into the text and the
    // call still counts as a success.
    EXPECT_EQ(getZupdateStatus(a, 5001, 0), 1);
    EXPECT_STREQ(a, "Update error 5001");
    EXPECT_EQ(getZupdateStatus(a, 5002, 0), 1);
    EXPECT_STREQ(a, "Update error 5002");
    // The statuses a client shows say what happened, never a bare code.
    const struct {
        int code;
        const char* text;
    } words[] = {{1, "Updated"},
                 {2, "Update failed"},
                 {5, "Update skipped"},
                 {8001, "Partly successful"},
                 {8005, "Update cancelled by the user"}};
    for (const auto& w : words) {
        EXPECT_EQ(getZupdateStatus(a, w.code, 0), 1) << w.code;
        EXPECT_STREQ(a, w.text) << w.code;
    }
    for (int code : {0, 37, 1008, 8006}) {
        // The buffer starts with other text, so the test notices if a code without a text leaves
        // the old content standing instead of clearing it.
        std::strcpy(a, "x");
        EXPECT_EQ(getZupdateStatus(a, code, 0), 0) << code;
        EXPECT_STREQ(a, "") << code;
    }
    EXPECT_EQ(getZupdateCategory(a, 9, 0), 0);
    EXPECT_EQ(getZupdateCategory(a, 1, 0), 1);
}

TEST(WriterHelpers, DocumentationLinkFallsBackToSetting) {
    TempHome home;
    // With no setting the built-in address is used. When one is given, its last path segment is
    // dropped, so a page under "help/" yields the "help/" folder itself.
    EXPECT_EQ(getDocWebSiteURL(), "https://documentation.example.com/v11/");
    home.setSettings("[Reports]\nsDefaultDocumentationUrl=https://docs.internal/help/article\n");
    EXPECT_EQ(getDocWebSiteURL(), "https://docs.internal/help/");
    home.setSettings("[Reports]\nsDefaultDocumentationUrl=https://docs.internal/\n");
    EXPECT_EQ(getDocWebSiteURL(), "https://docs.internal//v11/");
}

// The buffer is both input and output: it holds the caption on entry and the finished link on
// return. Format 1 builds an anchor and escapes the caption, format 2 puts the address in brackets
// after it, and format 6 leaves the caption alone and still returns 1.
TEST(WriterHelpers, CompletedWithErrorsLinkIsBounded) {
    TempHome home;
    const std::string link =
        "https://documentation.example.com/v11/article?p=features/completed_with_errors/backup.htm";
    char big[512];
    std::strcpy(big, "CWE & more");
    EXPECT_EQ(getCWELink(big, 1, sizeof(big)), 1);
    EXPECT_EQ(std::string(big), "<A HREF =\"" + link + "\">CWE &amp; more</A>");
    std::strcpy(big, "CWE");
    EXPECT_EQ(getCWELink(big, 2, sizeof(big)), 1);
    EXPECT_EQ(std::string(big), "CWE( " + link + " )");
    std::strcpy(big, "CWE");
    EXPECT_EQ(getCWELink(big, 6, sizeof(big)), 1);
    EXPECT_STREQ(big, "CWE");
    // The address alone is longer than 32 bytes. The call must return 0 and leave the caption
    // whole, since half a link would be worse than none.
    char small[32];
    std::strcpy(small, "CWE");
    EXPECT_EQ(getCWELink(small, 1, sizeof(small)), 0);
    EXPECT_STREQ(small, "CWE");

    char buffer[8];
    // The full text "abcdef-12345" needs 13 bytes with its terminator. Eight leave room for seven
    // characters, so the result ends after the dash and is still terminated.
    ET_snprintf(buffer, sizeof(buffer), "%s-%d", "abcdef", 12345);
    EXPECT_STREQ(buffer, "abcdef-");
    ET_snprintf(buffer, 0, "%s", "x");  // nothing written, no failure
}

}  // namespace
