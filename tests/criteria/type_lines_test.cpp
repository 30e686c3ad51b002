// Per-type option lines and the include line: golden lines for several
// report kinds, defaults stored back, buffer mode.
#include "CriteriaTestSupport.h"

#include <string>
#include <vector>

using crittest::expectGolden;
using crittest::Report;

namespace {

// With a null buffer the lines go to the report. output() returns the text the report has gathered
// so far, so a case that wants only its own lines needs a fresh Report.
std::string typeLines(Report& r, uint64_t flags) {
    r->insertReportFlagOption(flags, nullptr, 0);
    return r.output();
}

// Type 0 leaves the choice of rows to the report's own type; a non-zero type asks for another
// type's rows, as the 7717 case below does.
std::string includeLine(Report& r, uint64_t flags, unsigned long type = 0) {
    r->insertIncludeList(flags, type, nullptr);
    return r.output();
}

}  // namespace

TEST(TypeLines, GoldenLinesOfSeveralKinds) {
    {
        Report r(7731, 2);
        CNMessageBase* cs = r.sub("configSummaryOptions");
        cs->setInt64("flag3", 1);
        cs->setInt64("flag1", 1);  // listed in delimited text only
        cs->setInt64("flag4", 1);
        cs->setInt64("flag8", 1);
        cs->setInt64("flag12", 1);
        r.options().setInt64("option35", 1);
        expectGolden("type_lines_7731.txt", typeLines(r, 0));
    }
    {
        // The second argument is the format: 1 goes with an .html golden file, 2 with a .txt one.
        Report r(7766, 1);
        r.sub("mediaOptions")->setInt64("option9", 1);
        // The 1ULL keeps the shift in 64 bits; a plain 1 is an int, and shifting that by 39 is
        // undefined.
        expectGolden("type_lines_7766.html", typeLines(r, 0x40 | 0x100000 | (1ULL << 39)));
    }
    {
        Report r(7738, 2);
        CNMessageBase* da = r.sub("dataAgingOptions");
        da->setInt64("option1", 30);
        da->setInt64("option4", 1);
        da->setInt64("option9", 1);
        da->setInt64("option7", 14);
        da->setInt64("option3", 1);
        da->setInt64("option5", 1);
        r.options().setInt64("option36", 1);
        expectGolden("type_lines_7738.txt", typeLines(r, 0));
    }
    {
        Report r(7797, 2);
        r.sub("licenseOptions")->setInt64("flag1", 1);
        r.sub("licenseOptions")->setInt64("flag8", 1);
        expectGolden("type_lines_7797.txt", typeLines(r, 0x800));
    }
}

// The configuration summary's include line names each section by what it
// shows, once: every option on (the legal holds are named by the compliance
// line, not here), then content options that overlap.
TEST(TypeLines, SummaryIncludeNamesEachSectionOnce) {
    struct Case {
        const char* name;
        // Each number n stands for the option "flag" plus n, so {28, 29} switches on flag28 and
        // flag29.
        std::vector<int> flags;
        long format;
        // The whole expected output. A line whose text holds a comma is wrapped in double quotes,
        // which is why "Contents, Failed folders" is quoted and "Contents" alone is not.
        const char* line;
    } cases[] = {
        {"every option, text",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29},
         2,
         "\"#Include: Management server, Alerts, Data interface pairs, Remote software update caches, Users, "
         "Subclient Policy, Search engines, Schedules, Clients, Service packs and updates, Drive notes, Subclients, "
         "Contents, Failed folders, Copy Retention, Subclient schedules, Storage policy copies, Media details, "
         "Index caches, Additional settings (registry keys), Pre/post commands, Licence usage (Details), "
         "Data loss prevention\"\n"},
        {"content one by one", {28, 29}, 2, "\"#Include: Contents, Failed folders\"\n"},
        {"contents alone", {28}, 2, "#Include: Contents\n"},
        {"all content and its parts", {12, 28, 29}, 2, "\"#Include: Contents, Failed folders\"\n"},
        {"only the alerts", {11, 23}, 2, "#Include: Alerts\n"},
        {"no option: the line says so, not its label alone", {}, 2, "#Include: None selected\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report r(7731, c.format);
        CNMessageBase* cs = r.sub("configSummaryOptions");
        for (int flag : c.flags) cs->setInt64(("flag" + std::to_string(flag)).c_str(), 1);
        // Only the first case, with its 29 flags, passes this size test and also gets option34;
        // the others have three flags at most.
        if (c.flags.size() > 20) r.options().setInt64("option34", 1);
        // The flag word is 0 here, so the sections named come from the options alone.
        EXPECT_EQ(typeLines(r, 0), c.line);
    }
}

// Readiness without a check chosen says so on its checks line.
TEST(TypeLines, ReadinessWithoutChecksSaysNoneSelected) {
    Report r(7791, 2);
    r.sub("readinessOptions")->setInt64("mask", 0);
    const std::string text = typeLines(r, 0);
    // rfind with position 0 matches only at the very start of the text, so this checks the first
    // line and leaves any lines after it open.
    EXPECT_EQ(text.rfind("#Checks: None selected\n", 0), 0u) << text;
    Report one(7791, 2);
    one.sub("readinessOptions")->setInt64("mask", 0);
    // The mask is still 0 here; the 0x2 in the flag word is enough to count as a chosen check.
    const std::string chosen = typeLines(one, 0x2);
    EXPECT_EQ(chosen.rfind("#Checks: ", 0), 0u) << chosen;
    EXPECT_EQ(chosen.find("None selected"), std::string::npos) << chosen;
}

TEST(TypeLines, CopyJobsStoresItsDefault) {
    Report r(7796, 2);
    // The flag word carries bits 39 and 44 but no kind of job, and option2 is not set, so the
    // level line shows its default, All.
    const std::string text = typeLines(r, (1ULL << 39) | (1ULL << 44));
    EXPECT_EQ(text,
              "#Backup level: All\n"
              "#Copies: All copies\n"
              "#Jobs: All\n"
              "#Show copy details: Off\n");
    EXPECT_EQ(r.options().getObject("copyJobsOptions").getInt("option2"), 0);
    // Nothing in the test sets option2, so its presence shows that writing the line also stored
    // the default in the report's options.
    EXPECT_TRUE(r.options().getObject("copyJobsOptions").has("option2"));

    Report five(7796, 2);
    five.sub("copyJobsOptions")->setInt64("option2", 5);
    // With option2 already at 5 the level line is left out, although bit 39 is set as before.
    EXPECT_EQ(typeLines(five, 1ULL << 39).find("Backup level"), std::string::npos);

    // The kinds of job the lists hold: none chosen, like all three, takes
    // every job.
    const struct {
        // In these bits 0x400000 is the partially copied jobs, while 0x100000 and 0x800000
        // together are those to be copied and those copied.
        uint64_t flags;
        const char* line;
    } jobs[] = {
        {0x100000 | 0x400000 | 0x800000, "#Jobs: All\n"},
        {0x400000, "#Jobs: Partially copied\n"},
        {0x100000 | 0x800000, "\"#Jobs: To be copied, Copied\"\n"},
    };
    for (const auto& c : jobs) {
        Report kinds(7796, 2);
        const std::string text = typeLines(kinds, c.flags);
        // A search, not an equality check, because the jobs line comes with other lines of the
        // same kind.
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
}

TEST(TypeLines, NothingForOtherKindsAndBufferModes) {
    // A kind without option lines still empties the buffer, even with the low sixteen bits all
    // set, so a caller never reads the "old" text as a result.
    Report other(8001, 2);
    std::string buffer = "old";
    other->insertReportFlagOption(0xFFFF, &buffer, 0);
    EXPECT_EQ(buffer, "");
    EXPECT_EQ(other.output(), "");

    // Two on/off lines collect in the buffer (the value buffer stays empty).
    Report pools(7756, 2);
    // Bit 0x1000 turns the first line on and the second stays off. Each line ends in a slash,
    // which separates them within the one buffer.
    pools->insertReportFlagOption(0x1000, &buffer, 0);
    EXPECT_EQ(buffer, "#Show media in use: On/#Show media of other pools: Off/");
    // A list kind leaves only its value.
    Report policies(7750, 2);
    // The buffer still holds the two pool lines here; the new value replaces them and is not
    // appended.
    policies->insertReportFlagOption(0x80000, &buffer, 0);
    EXPECT_EQ(buffer, "Media details");
    // In buffer mode neither report receives any text.
    EXPECT_EQ(pools.output() + policies.output(), "");
}

TEST(IncludeList, DefaultsAndRows) {
    struct Case {
        long type;
        uint64_t flags;
        const char* want;
    };
    // The same bit can have a different text per type: 0x10 reads "Snapshot storage policy" for
    // 7716 and "Storage policy" for 7718. Types 7736 and 7713 write no line at all, which differs
    // from a line reading "None selected".
    const Case cases[] = {
        {7715, 0, "\"#Include: Job duration, Throughput per stream\"\n"},
        {7716, 0x10, "\"#Include: Snapshot storage policy, Job duration, Throughput per stream\"\n"},
        {7718, 0x10, "\"#Include: Storage policy, Job duration, Throughput per stream\"\n"},
        {7736, 0xFFFF, ""},
        {7713, 0, ""},
        {7715, 0x80000000ULL | (1ULL << 32),
         "\"#Include: Drive, Data size on media, Job duration, Throughput per stream\"\n"},
    };
    for (const Case& c : cases) {
        Report r(c.type, 2);
        EXPECT_EQ(includeLine(r, c.flags), c.want) << c.type;
    }
    // Rows 28 and 29 go only with an explicit 0: then nothing is selected.
    Report none(7715, 2);
    CNMessageBase* cols = none.sub("jobSelectionOptions")->object("columns");
    // These two columns hold the default rows, Job duration and Throughput per stream. Leaving
    // them unset keeps the rows; only a stored 0 removes them.
    cols->setInt64("column32", 0);
    cols->setInt64("column33", 0);
    EXPECT_EQ(includeLine(none, 0), "#Include: None selected\n");
    // Column switches 4 and 43 repeat a text; 24 with 3 adds nothing.
    Report rep(7715, 2);
    CNMessageBase* c2 = rep.sub("jobSelectionOptions")->object("columns");
    c2->setInt64("column4", 1);
    c2->setInt64("column43", 1);
    c2->setInt64("column24", 3);
    // The defaults are switched off so that the expected line shows just the texts of the column
    // switches. The second "Contents" stays: this list does not drop repeats.
    c2->setInt64("column32", 0);
    c2->setInt64("column33", 0);
    EXPECT_EQ(includeLine(rep, 0), "\"#Include: Contents, Failed folders, Contents\"\n");
    // Report option 39 never lists for a report of own type 7717.
    Report own7717(7717, 2);
    own7717.options().setInt64("option39", 1);
    // The rows asked for are those of 7715, yet the report's own type still decides about option
    // 39.
    EXPECT_EQ(includeLine(own7717, 0, 7715).find("member of a client group"), std::string::npos);
    Report own7715(7715, 2);
    own7715.options().setInt64("option39", 1);
    // The counterpart that gives the check above its meaning: the same option on a 7715 report
    // does produce this text.
    EXPECT_NE(includeLine(own7715, 0).find("member of a client group"), std::string::npos);
    // Buffer mode with the XML-output flag: nothing written, the value kept.
    Report xml(7715, 2);
    xml->setFormatToXML();
    std::string buffer;
    xml->insertIncludeList(0, 0, &buffer);
    EXPECT_EQ(buffer, "Job duration, Throughput per stream");
}
