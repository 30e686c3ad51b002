// Events and catalogue formatting.
#include <gtest/gtest.h>

#include "EvEvent.h"
#include "EvLocText.h"
#include "TempInstallation.h"

#include <cstring>

namespace {
// Checks how catalogue texts and streamed arguments become event text, and how raised events reach
// the journal and the logs. The fixture gives each of its tests a temporary installation with four
// known texts and an empty journal. Arguments streamed into an EvEvent wait there until a format
// or raise call uses them up, so the order of streaming and calling decides which text gets which
// values. Tests that add catalogue files of their own reload the catalogue before looking anything
// up.
const uint32_t kPercent = 0x3D00FF01;
const uint32_t kTwoArgs = 0x3D00FF02;
const uint32_t kEvent = 0x2300FF03;
const uint32_t kUtf8 = 0x3D00FF04;
// Not added in SetUp, so that a lookup of it ends in the "not found" text.
const uint32_t kMissing = 0x3D00FFFE;

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        inst.addCatalogueText(kPercent, "Disk 100% full, %s %d %%");
        inst.addCatalogueText(kTwoArgs, "Report %1 for client %2 (%3)");
        inst.addCatalogueText(kEvent, "Report [%1] was delivered");
        inst.addCatalogueText(kUtf8, "\xC3\xA9\xC3\xA9\xC3\xA9");
        // The journal is reached through static calls and not through the fixture, so entries of
        // an earlier test could otherwise be counted by a later one.
        EvEventJournal::clear();
    }
    TempInstallation inst;
};
}  // namespace

// Catalogue texts and arguments are data: nothing in them is a format.
TEST_F(EventsTest, CatalogueTextsAndArgumentsAreWrittenAsTheyStand) {
    // One event serves all the cases: an argument left over from one would become %1 of the next.
    EvEvent ev;
    struct Case {
        uint32_t id;
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {kPercent, {}, "Disk 100% full, %s %d %%"},
        {kTwoArgs, {"50% %s %n", "%1%2"}, "Report 50% %s %n for client %1%2 (%3)"},
        {kTwoArgs, {"a"}, "Report a for client %2 (%3)"},
        {kMissing, {"x"}, "[Message 0x3d00fffe not found]"},
    };
    for (const auto& c : cases) {
        for (const auto& a : c.args) ev << a.c_str();
        char buf[256];
        // The inserted "%1%2" stays as it is, so substituted text is not scanned again. With only
        // "a" streamed, %2 has no value and remains in the text; the numeric argument 0 likewise
        // leaves %3 standing.
        EXPECT_STREQ(ev.evPrintf(c.id, buf, sizeof buf, 0), c.expected.c_str());
        EXPECT_TRUE(ev.arguments().empty()) << "formatting must consume the arguments";
    }
    // The same through the plain catalogue call.
    char buf[64];
    EXPECT_GT(EvGetLocText(kPercent, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "Disk 100% full, %s %d %%");
}

// A catalogue line is taken only when its id is a whole 32-bit number: ids
// with junk, a sign or more than 32 bits are skipped, never cut or wrapped
// onto another id.
TEST_F(EventsTest, CatalogueLinesWithoutAWholeIdAreSkipped) {
    inst.writeFile("resources/catalogue/en/zz-ids.txt",
                   "0x3D00FF10\tten\n"
                   "1023475473\tdecimal\n"  // 0x3D00FF11
                   "0x13D00FF12\twrapped\n"
                   "-1\tminus one\n"
                   "0x3D00FF13x\tjunk\n"
                   " 0x3D00FF14\tblank\n"
                   "\tno id\n");
    EvLocTextReload();
    // The absent ids are those a lax parser would produce: 0x13D00FF12 cut to 32 bits gives
    // 0x3D00FF12, -1 wraps to 0xFFFFFFFF, and an empty id reads as 0.
    const struct {
        uint32_t id;
        bool exists;
        const char* text;
    } cases[] = {
        {0x3D00FF10, true, "ten"}, {0x3D00FF11, true, "decimal"}, {0x3D00FF12, false, ""}, {0xFFFFFFFF, false, ""},
        {0x3D00FF13, false, ""},   {0x3D00FF14, false, ""},       {0, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EvLocTextExists(c.id), c.exists) << std::hex << c.id;
        if (c.exists) {
            EXPECT_EQ(EvLocTextString(c.id), c.text) << std::hex << c.id;
        }
    }
}

// A catalogue text has its escapes undone (a backslash before any other
// character, or at the end, stands for that character), loses the CR of a
// CRLF line end, and the last line needs no line end; a later line of an
// id wins and comment lines are passed over.
TEST_F(EventsTest, CatalogueTextsUndoTheirEscapes) {
    // A doubled backslash here is a single one in the file, so \\r is an escape while \r is a raw
    // CR. The raw CR has to go before escapes are undone: in the 0x3D00FF21 line the last
    // backslash then stands at the end and is kept, instead of escaping the CR.
    inst.writeFile("resources/catalogue/en/zz-escapes.txt",
                   "# 0x3D00FF20\tcomment\r\n"
                   "0x3D00FF20\tfirst\r\n"
                   "0x3D00FF20\ttwo\\nlines\\tand a tab\\r\r\n"
                   "0x3D00FF21\ta \\\\ and \\q, then\\\r\n"
                   "\r\n"
                   "0x3D00FF22\t\tled by a tab\r");
    EvLocTextReload();
    EXPECT_EQ(EvLocTextString(0x3D00FF20), "two\nlines\tand a tab\r");
    EXPECT_EQ(EvLocTextString(0x3D00FF21), "a \\ and q, then\\");
    // Only the first tab separates id and text; the second belongs to the text.
    EXPECT_EQ(EvLocTextString(0x3D00FF22), "\tled by a tab");
}

TEST_F(EventsTest, NumbersAndTheNumericArgumentFillPlaceholders) {
    EvEvent ev;
    ev << "weekly" << 42;
    // Two arguments are streamed, so %3 takes the 7.
    EXPECT_EQ(ev.evFormat(kTwoArgs, 7), "Report weekly for client 42 (7)");
    ev << 18446744073709551615ULL << -5LL;
    // Without a numeric argument %3 stays. The values are the largest unsigned 64-bit number and a
    // negative one, which must keep its sign.
    EXPECT_EQ(ev.evFormat(kTwoArgs), "Report 18446744073709551615 for client -5 (%3)");
}

// An empty argument counts as missing inside %{ %}. In the nested text, an empty %2 drops the
// outer part together with its inner [x], giving "a."; an empty %1 drops only the inner part,
// giving "a b cy.". An opening %{ with no end is plain text.
TEST(EventTexts, AnOptionalPartIsWrittenOnlyWithEveryArgumentItNames) {
    auto text = [](const std::string& s) { return EvEventArg{EvEventArg::Text, s, 0}; };
    const std::string refused = "Mail refused for job %3: %1.%{ Report file [%2].%}";
    const struct {
        std::string catalogue;
        std::vector<EvEventArg> args;
        std::string expected;
    } cases[] = {
        {refused, {text("550 no"), text("/r/a.html"), text("801201")},
         "Mail refused for job 801201: 550 no. Report file [/r/a.html]."},
        {refused, {text("550 no"), text(""), text("801201")}, "Mail refused for job 801201: 550 no."},
        {refused, {text("550 no")}, "Mail refused for job %3: 550 no."},
        {"a%{ b%{ [%1]%} c%2%}.", {text("x"), text("")}, "a."},
        {"a%{ b%{ [%1]%} c%2%}.", {text(""), text("y")}, "a b cy."},
        {"100%{ open", {text("x")}, "100%{ open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catalogue);
        EXPECT_EQ(EvEvent::substitute(c.catalogue, c.args), c.expected);
    }
}

TEST_F(EventsTest, EvPrintfTruncatesWithoutSplittingACharacter) {
    EvEvent ev;
    char buf[6];  // room for 5 bytes: two whole characters (4 bytes)
    // The text is three characters of two bytes each; filling all 5 bytes would leave half of the
    // third.
    ev.evPrintf(kUtf8, buf, sizeof buf, 0);
    EXPECT_STREQ(buf, "\xC3\xA9\xC3\xA9");
}

TEST_F(EventsTest, RaisedEventsAreJournalledWithJobAndArguments) {
    EvEvent ev;
    ev.setJobId(777);
    ev << "weekly";
    ASSERT_TRUE(ev.MinorEvent(kEvent, 0, 0));
    // Raised with nothing streamed, so its journal text keeps %1, as checked below.
    ASSERT_TRUE(ev.MajorEvent(kEvent, 0, 0));  // arguments were consumed
    auto all = EvEventJournal::entriesForJob(777);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].eventId, kEvent);
    EXPECT_EQ(all[0].severity, EvEventRecord::Minor);
    ASSERT_EQ(all[0].arguments.size(), 1u);
    EXPECT_EQ(all[0].arguments[0].kind, EvEventArg::Text);
    EXPECT_EQ(all[0].text, "Report [weekly] was delivered");
    EXPECT_EQ(all[1].severity, EvEventRecord::Major);
    EXPECT_EQ(all[1].text, "Report [%1] was delivered");
    EXPECT_LT(all[0].sequence, all[1].sequence);
    EXPECT_TRUE(EvEventJournal::entriesForJob(778).empty());
    // The log has it too.
    EXPECT_NE(inst.readLog().find("minor event 0x2300ff03: Report [weekly] was delivered"), std::string::npos);
}

TEST_F(EventsTest, JobLogsCarryTheJobIdAndFollowTheInstallation) {
    EvDebugFileInstance jobLog;
    ASSERT_TRUE(jobLog.open("ReportServer_55.log"));
    {
        // The binding lasts until the end of this block; the lines logged inside it are looked for
        // in the job's own file.
        ThLvlEvDebugFileInstance bind(&jobLog);
        EvDebug log;
        log.setJobId(55);
        // Here %s is a real format, but the percent sign in its argument is not.
        log.debug("JobStep", "text with %s", "50% done");
        log.debugLvl(9, "JobStep", "too detailed");  // above the default level 1
    }
    std::string text = inst.readLog("ReportServer_55.log");
    EXPECT_NE(text.find(" 55 DEBUG JobStep() - text with 50% done"), std::string::npos) << text;
    EXPECT_EQ(text.find("too detailed"), std::string::npos);
    // Raises the level after lines were already logged; the level 9 line below must appear without
    // a restart, now in the installation's log.
    inst.setSetting("Reports", "nDebugLevel", "9");
    EvDebug log;
    log.setJobId(0);
    log.debugLvl(9, "Proc", "now shown");
    EXPECT_NE(inst.readLog().find("now shown"), std::string::npos);
}
