// Multi-file text reports (one file per section) and the offsite-storage
// fixed-width export.
#include <unistd.h>

#include <functional>

#include "WriterTestSupport.h"

using writertest::expectGolden;
using writertest::finish;
using writertest::readFile;
using writertest::TempHome;

namespace {

// Hands fill the nested reportOption object by reference and returns the whole job message, so a
// test sets just the fields it cares about. The fill function runs before this returns, which is
// why callers may capture loop variables by reference.
CNMessageBase jobOptionsWith(const std::function<void(CNMessageBase& reportOption)>& fill) {
    CNMessageBase job("TMMsg::JobOption");
    fill(*job.object("reportJobOption")->object("reportOption"));
    return job;
}

// The fixed parts tie callers to type 7715, job id 42 and setReportTime(1700000000); a report
// built with other values won't match. The process id is read at run time since it differs from
// run to run. With "Summary" and ".csv" the name is
// BackupJobSummary_42_<pid>_1700000000_Summary.csv.
std::string expectedName(const std::string& suffix, const char* extension) {
    return "BackupJobSummary_42_" + std::to_string(getpid()) + "_1700000000_" + suffix + extension;
}

// A backup job summary in CSV, split into its section files named after the
// title without blanks, the job id, the process id, the report time and the
// section suffix.
TEST(WriterMultiFile, SectionFilesNamedBySuffixEachWithByteOrderMark) {
    TempHome home;
    genReportBase rpt(7715, 42);
    rpt.setReportTime(1700000000);
    rpt.setFormat(2);
    rpt.setTextDelim(",");
    ASSERT_TRUE(rpt.cleanTextReport());
    ASSERT_TRUE(rpt.isMultiFileReport());
    // The position is the section index passed to startNewReportFile, so the order must stay: 0 is
    // BackupFiles, 3 is ReplicaStats.
    const char* sections[] = {"BackupFiles", "Summary", "Details", "ReplicaStats"};
    for (int index = 0; index < 4; ++index) {
        // Each start also ends the section before it; the loop never closes a file itself.
        ASSERT_TRUE(rpt.startNewReportFile(index));
        EXPECT_EQ(std::string(rpt.getReportFullFileName()),
                  home.file("Reports/" + expectedName(sections[index], ".csv")));
        rpt.startRow();
        rpt.insertTableHeader("Section");
        rpt.insertTableHeader("Client");
        rpt.endRow();
        rpt.startRow();
        rpt.insertData(sections[index]);
        // Holds both the delimiter and quotes, so the CSV field has to be quoted with its inner
        // quotes doubled.
        rpt.insertData("alpha, \"beta\"");
        rpt.endRow();
    }
    rpt.insertNotes(0, nullptr);  // a clean text report gets no notes
    // A null handle shows that the last section is closed too, so the golden comparison below
    // reads complete files.
    EXPECT_EQ(rpt.getRptFile(), nullptr);
    for (const char* s : sections)
        expectGolden(std::string("sections.") + s + ".csv", readFile(home.file("Reports/" + expectedName(s, ".csv"))));
}

TEST(WriterMultiFile, TabDelimiterGivesXlsWithoutByteOrderMark) {
    TempHome home;
    genReportBase rpt(7715, 42);
    rpt.setReportTime(1700000000);
    rpt.setFormat(2);
    rpt.setTextDelim("\t");
    // Starts at index 1 without index 0 before it: a section doesn't depend on the earlier ones.
    ASSERT_TRUE(rpt.startNewReportFile(1));
    EXPECT_EQ(std::string(rpt.getReportFullFileName()), home.file("Reports/" + expectedName("Summary", ".xls")));
    // Nothing was inserted, so any byte order mark would be the whole content; the comma case
    // further down yields exactly those three bytes.
    EXPECT_EQ(finish(rpt), "");
}

TEST(WriterMultiFile, SectionFileNameHeldByALinkIsNotFollowed) {
    TempHome home;
    writertest::writeFile(home.file("victim.txt"), "keep me");
    const std::string section = home.file("Reports/" + expectedName("Summary", ".csv"));
    // The link has to sit at the exact path the report will compute, and before the start, or the
    // refusal isn't exercised.
    ASSERT_EQ(::symlink(home.file("victim.txt").c_str(), section.c_str()), 0);
    genReportBase rpt(7715, 42);
    rpt.setReportTime(1700000000);
    rpt.setFormat(2);
    rpt.setTextDelim(",");
    EXPECT_FALSE(rpt.startNewReportFile(1));
    EXPECT_EQ(rpt.getRptFile(), nullptr);
    EXPECT_EQ(readFile(home.file("victim.txt")), "keep me");

    // A plain file of an earlier run is replaced.
    ::unlink(section.c_str());
    // The old text is longer than the three bytes expected afterwards, so a file reused without
    // truncation would show its tail.
    writertest::writeFile(section, "an older and longer section file");
    ASSERT_TRUE(rpt.startNewReportFile(1));
    EXPECT_EQ(finish(rpt), "\xEF\xBB\xBF");
}

TEST(WriterMultiFile, WhenCleanTextAndSectionFilesApply) {
    TempHome home;
    // Section files need more than clean text: types 7710 and 8019 are clean yet stay single-file.
    // The fifth row differs from the first in delimiterBlank alone, and that turns both answers to
    // false.
    struct Case {
        long type;
        long format;
        const char* delimiter;
        bool delimiterBlank;
        long parent;
        bool clean;
        bool multi;
    } cases[] = {
        {7715, 2, ",", false, 0, true, true},     {7715, 1, nullptr, false, 0, false, false},
        {7710, 2, ",", false, 0, true, false},    {8019, 2, ",", false, 0, true, false},
        {7715, 2, ",", true, 0, false, false},    {7797, 2, ",", false, 7731, false, false},
        {7711, 5, ",", false, 7731, true, false}, {7705, 2, ",", false, 0, false, false},
    };
    for (const Case& c : cases) {
        genReportBase rpt(c.type, 1);
        rpt.setFormat(c.format);
        if (c.delimiter) rpt.setTextDelim(c.delimiter);
        rpt.setDelimiterBlank(c.delimiterBlank);
        rpt.setParentType(static_cast<unsigned long>(c.parent));
        // Three rows share type 7715, so a failure label of 7715 has to be told apart by the
        // expected values.
        SCOPED_TRACE(std::to_string(c.type));
        EXPECT_EQ(rpt.cleanTextReport(), c.clean);
        EXPECT_EQ(rpt.isMultiFileReport(), c.multi);
    }
    home.setSettings("[Reports]\nbDISABLECLEANTEXTREPORTS=1\n");
    genReportBase off(7715, 1);
    off.setFormat(2);
    EXPECT_FALSE(off.cleanTextReport());
    EXPECT_FALSE(off.startNewReportFile(0));
}

TEST(WriterMultiFile, MissingSectionClosesAndFails) {
    TempHome home;
    genReportBase rpt(7795, 1);
    rpt.setFormat(2);
    rpt.setTextDelim(",");
    ASSERT_TRUE(rpt.startNewReportFile(5));
    EXPECT_NE(std::string(rpt.getReportFullFileName()).find("StubRecall"), std::string::npos);
    // Index 5 is valid for this type and 6 is not. The failed start must also close the file
    // opened for 5, which the null handle confirms.
    EXPECT_FALSE(rpt.startNewReportFile(6));
    EXPECT_EQ(rpt.getRptFile(), nullptr);
}

// The file-name template of the options names the section files; a name
// that tries to leave the report folder is reduced to its last component.
TEST(WriterMultiFile, FileNameTemplate) {
    TempHome home;
    // The suffix goes before the extension, and a template without one gets none, even with a
    // comma delimiter. Characters such as the colon, asterisk and question mark are dropped. The
    // template replaces the generated name, so neither job id nor time appears.
    const std::pair<const char*, std::string> cases[] = {
        {"Daily.csv", "DailySummary.csv"},
        {"Daily", "DailySummary"},
        {"../../etc/cron.d/evil.csv", "evilSummary.csv"},
        {"a:b*c?.csv", "abcSummary.csv"},
    };
    for (const auto& c : cases) {
        genReportBase rpt(7715, 42);
        rpt.setFormat(2);
        rpt.setTextDelim(",");
        rpt.setReportOptions(
            jobOptionsWith([&](CNMessageBase& ro) { ro.object("commonOpt")->setString("fileNameTemplate", c.first); }));
        std::string path;
        rpt.getFileNameWithSuffix(path, "Summary");
        EXPECT_EQ(path, home.file("Reports/" + c.second)) << c.first;
    }
}

// ---------------------------------------------------------------------------
// offsite-storage export
// ---------------------------------------------------------------------------

TEST(WriterOffsite, FixedWidthRecords) {
    TempHome home;
    genReportBase rpt(7766, 1);
    rpt.setFormat(5);
    rpt.setIronMontainId("12345");
    ASSERT_TRUE(rpt.setReportFile(home.file("U123450.txt").c_str()));
    // The third argument selects the record code: 1 gives CT here and 2 gives OP in the next
    // record.
    rpt.insertIronMountainData("000123L1", "BAY 4", 1, "2024-05-01");
    rpt.insertIronMountainData("000124L1", "BAY 5", 2, "2024-05-02");
    rpt.insertIronMountainData("000125L1WXYZ", "BAY\n6", 0, "2024-05-03");
    std::string out = finish(rpt);
    expectGolden("offsite.txt", out);
    std::string first = out.substr(0, out.find('\n') + 1);
    // 47 bytes up to the end of "BAY 4", 39 blanks of padding and the line feed make 87. The id is
    // right-aligned in seven columns.
    EXPECT_EQ(first.size(), 87u);
    EXPECT_EQ(first, "  12345 CT 000123L1  2024-05-01           BAY 4" + std::string(39, ' ') + "\n");
    EXPECT_NE(out.find(" OP 000124L1 "), std::string::npos);
    // A 12-character label widens its record by 3 bytes; a line break in a
    // value stays inside the record.
    std::string third = out.substr(2 * 87);
    // The first two records take 174 bytes, and the rest of the output is the third. The label
    // column is 9 wide, so 12 characters add 3 to 87.
    EXPECT_EQ(third.size(), 90u);
    EXPECT_NE(third.find("BAY 6"), std::string::npos);
}

TEST(WriterOffsite, LabelOnlyRecordsAndFileName) {
    TempHome home;
    genReportBase rpt(7767, 1);
    rpt.setFormat(5);
    rpt.setIronMontainId("ABC1234567");
    // The name is the given letter, at most seven bytes of the id, then "0.txt": ABC1234567 is cut
    // to ABC1234.
    EXPECT_TRUE(rpt.getIronMountainCustName('U'));
    EXPECT_STREQ(rpt.getAttachmentName(), "UABC12340.txt");
    // Seven bytes at most, never half a UTF-8 character.
    genReportBase wide(7767, 1);
    // Six letters plus a two-byte character make eight bytes. A cut at seven would split that
    // character, so it is dropped whole and six bytes remain.
    wide.setIronMontainId("ABCDEF\xC3\xA9");
    EXPECT_TRUE(wide.getIronMountainCustName('U'));
    EXPECT_STREQ(wide.getAttachmentName(), "UABCDEF0.txt");
    rpt.setReportOptions(jobOptionsWith(
        [](CNMessageBase& ro) { ro.object("commonOpt")->object("outputOptions")->setInt64("labelOnly", 1); }));
    ASSERT_TRUE(rpt.setReportFile(home.file("x.txt").c_str()));
    // With labelOnly set, location, code and date are left out, and the label isn't padded to its
    // column.
    rpt.insertIronMountainData("000123L1", "BAY 4", 1, "2024-05-01");
    EXPECT_EQ(finish(rpt), "000123L1\n");
    genReportBase closed(7767, 1);
    closed.insertIronMountainData("000123L1", "BAY 4", 1, "2024-05-01");  // no file: nothing, no failure
}

}  // namespace
