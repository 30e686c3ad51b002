/*
 * Checks that reading a number setting leaves the caller's preset when the key is missing, and
 * finds a present key written in other letter case.
 */
#include <gtest/gtest.h>

#include "YVPlatformInfo.h"

#include <cstdlib>
#include <fstream>
#include <string>

TEST(Settings, NumberKeepsPresetWhenMissing) {
    char tmpl[] = "/tmp/rpt-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    std::string home = tmpl;
    std::ofstream(home + "/settings.ini") << "[Reports]\nnRetainOldReportsDays = 5\n";
    YVPI_Focus::setInstanceHome(home);

    YVPlatformInfo info;
    unsigned threads = 20;
    EXPECT_EQ(info.getNumber("Reports", "nScheduledReportsMaxThreads", &threads), 0);
    EXPECT_EQ(threads, 20u);
    unsigned days = 2;
    // A found key returns non-zero, a missing one 0.
    EXPECT_NE(info.getNumber("reports", "NRETAINOLDREPORTSDAYS", &days), 0);
    EXPECT_EQ(days, 5u);
}
