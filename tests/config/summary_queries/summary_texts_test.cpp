// Cell texts of the configuration summary's server, update and
// operation-window cells.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/config/summary_parts/summaryServerTexts.h"

namespace {

using namespace summarytexts;

TEST(SummaryTexts, Versions) {
    struct Case {
        const char* release;
        const char* build;
        const char* version;
    } cases[] = {
        {"11.1.0", "1(SP5)", "11.1.0.1(SP5)"},
        {"11", "1(SP5)", "11(SP5)"},
        {"11", "80", ""},
        {"", "80", ""},
        {"11.0", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(versionText(c.release, c.build), c.version) << c.release << "/" << c.build;
}

// Unlike versionText, an empty build still yields an entry here: 10.5 becomes 10.5.0 and 17 stays
// 17. Release 16.0.1 with 1(SP5) takes only the bracket part under id 15, while id 16 shortens
// 16.0.1 to 16.
TEST(SummaryTexts, UpgradeHistoryEntries) {
    struct Case {
        int releaseId;
        const char* release;
        const char* build;
        const char* entry;
    } cases[] = {
        {11, "11.0", "80", "11.0.80"},       {14, "10.5", "", "10.5.0"},
        {15, "16.0.1", "1(SP5)", "16.0.1(SP5)"}, {16, "16.0.1", "5", "16"},
        {17, "17", "", "17"},                {3, "", "80", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(upgradeEntryVersion(c.releaseId, c.release, c.build), c.entry) << c.releaseId << " " << c.release;
}

TEST(SummaryTexts, DomainIdAndOperatingSystem) {
    EXPECT_EQ(domainIdText(255), "FF");
    EXPECT_EQ(domainIdText(2), "2");
    EXPECT_EQ(domainIdText(0), "0");
    // The id is printed as unsigned 32-bit hex without prefix or padding, so -1 becomes eight Fs.
    EXPECT_EQ(domainIdText(-1), "FFFFFFFF");
    // A Windows name drops the version, while the Debian one keeps it.
    EXPECT_EQ(osText("Windows Server 2022", "10.0", "x64", "db"), "Windows Server 2022 x64");
    EXPECT_EQ(osText("Debian GNU/Linux", "12", "x86_64", "db"), "Debian GNU/Linux 12 x86_64");
    EXPECT_EQ(osText("Debian GNU/Linux", "12", "", "db"), "Debian GNU/Linux 12");
    // With no name the last argument is the whole text; version and platform are ignored.
    EXPECT_EQ(osText("", "12", "x86_64", "Windows Server 2019"), "Windows Server 2019");
}

TEST(SummaryTexts, OperationAndDayNames) {
    // 0x4803 is 0x4000 + 0x800 + 0x2 + 0x1, four bits for four ids. The vectors compare in order,
    // and the ids are not ascending.
    EXPECT_EQ(opTypeMessageIds(0x4803), (std::vector<unsigned>{0x3D00089A, 0x3D00089B, 0x3D0008A8, 0x3D0008A6}));
    // A bit without a message adds nothing, not even a placeholder.
    EXPECT_EQ(opTypeMessageIds(0x1000), (std::vector<unsigned>{}));
    // 127 has all seven day bits set and collapses to one id; 65 is 64 + 1 and lists two days.
    EXPECT_EQ(dayMessageIds(127), (std::vector<unsigned>{0x3D00016F}));
    EXPECT_EQ(dayMessageIds(65), (std::vector<unsigned>{0x3D000209, 0x3D00020F}));
    EXPECT_EQ(dayMessageIds(0), (std::vector<unsigned>{}));
}

TEST(SummaryTexts, CacheStates) {
    // Zero is a state with its own message, whereas 0x10 matches none and returns 0.
    struct Case {
        int status;
        unsigned id;
    } cases[] = {{0xA, 0x3D000171}, {0x2, 0x3D000790}, {0, 0x3D000173}, {0x5, 0x3D00078F}, {0x1, 0x3D00078E},
                 {0x10, 0}};
    for (const Case& c : cases) EXPECT_EQ(cacheStatusMessageId(c.status), c.id) << c.status;
}

TEST(SummaryTexts, ActivityAndPreemption) {
    // A first argument of 1 silences the other six. With 2, one leading id appears, followed by
    // one for each further 2; zeros add none.
    EXPECT_EQ(activityControlMessageIds(1, 2, 2, 2, 2, 2, 2), (std::vector<unsigned>{}));
    EXPECT_EQ(activityControlMessageIds(2, 0, 0, 0, 0, 0, 0), (std::vector<unsigned>{0x3D00016F}));
    EXPECT_EQ(activityControlMessageIds(2, 2, 0, 2, 2, 0, 2),
              (std::vector<unsigned>{0x3D00016F, 0x3D00089C, 0x3D00EB08, 0x3D00EB09, 0x3D00EB0A}));
    EXPECT_EQ(preemptionMessageIds(1, 0, 1), (std::vector<unsigned>{0x3D0003AB, 0x3D0003AD}));
    // Only a 1 adds its position's id; -1 counts like 0.
    EXPECT_EQ(preemptionMessageIds(-1, 1, -1), (std::vector<unsigned>{0x3D0003AC}));
}

TEST(SummaryTexts, FirewallCells) {
    // The protocol matters for routes 0 and 1; an unknown pair such as 0 and 2 shares the id of
    // the unset pair.
    struct Route {
        int route, protocol;
        unsigned id;
    } routes[] = {{0, 0, 0x3D000C19}, {0, 1, 0x3D000C1A}, {1, 0, 0x3D000C1B}, {1, 1, 0x3D000C1C},
                  {2, -1, 0x3D000C1D}, {-1, -1, 0x3D000171}, {0, 2, 0x3D000171}, {3, 0, 0x3D000171}};
    for (const Route& r : routes) EXPECT_EQ(firewallRouteMessageId(r.route, r.protocol), r.id) << r.route << r.protocol;
    EXPECT_EQ(firewallRestrictionMessageId(0), 0x3D000C17u);
    EXPECT_EQ(firewallRestrictionMessageId(1), 0x3D000C18u);
    EXPECT_EQ(firewallRestrictionMessageId(-1), 0x3D000171u);
    EXPECT_EQ(forceSslMessageId(5), 0x3D000C22u);
    EXPECT_EQ(forceSslMessageId(0), 0x3D000C23u);
    EXPECT_EQ(forceSslMessageId(-1), 0x3D000171u);
    EXPECT_STREQ(firewallProtocolName(0), "HTTP");
    EXPECT_STREQ(firewallProtocolName(1), "HTTPS");
    EXPECT_STREQ(firewallProtocolName(2), "HTTP Auth only");
    // An unknown protocol gives an empty string, which EXPECT_STREQ tells apart from null.
    EXPECT_STREQ(firewallProtocolName(3), "");
}

TEST(SummaryTexts, PairStatesAndClientColours) {
    EXPECT_EQ(interfacePairState(2).messageId, 0x3D00018Au);
    EXPECT_STREQ(interfacePairState(1).colour, "#CCFFCC");
    EXPECT_EQ(interfacePairState(0).messageId, 0x3D00018Bu);
    EXPECT_STREQ(interfacePairState(-1).colour, "#FF99CC");
    // A first argument of 1 outranks the comparison of the other two, which decides the colour
    // only when it is 0.
    EXPECT_STREQ(clientRowColour(1, 2, 2), "#CC9999");
    EXPECT_STREQ(clientRowColour(0, 2, 2), "#CCFFCC");
    EXPECT_STREQ(clientRowColour(0, 2, 1), "#FF99CC");
}

TEST(SummaryTexts, GlobalParameterNames) {
    EXPECT_STREQ(globalParamName("JMNETWORKRETRYPERIOD"), "JobNetworkRetryPeriod");
    // An unknown constant returns null, so callers must check before building a string from it.
    EXPECT_EQ(globalParamName("NO_SUCH_CONSTANT"), nullptr);
    EXPECT_EQ(globalParamNames().size(), 10u);
}

}  // namespace
