// The test programs' main (tests/support/TestMain.cpp) fails a program whose
// test skipped or was disabled and is not on its list: ctest sees only the
// exit status, so without it a skipped test passes unseen.  The probe test
// is registered only in the child this test starts (RPT_SKIP_GUARD_PROBE
// says what it does).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RunProgram.h"

namespace {

class SkipProbe : public testing::Test {
public:
    explicit SkipProbe(std::string what) : m_what(std::move(what)) {}
    void TestBody() override {
        if (m_what == "skip") GTEST_SKIP() << "the probe skips";
    }

private:
    std::string m_what;
};

const bool kProbeRegistered = [] {
    const char* what = std::getenv("RPT_SKIP_GUARD_PROBE");
    if (!what) return false;
    const std::string name = std::string(what) == "disabled" ? "DISABLED_Runs" : "Runs";
    testing::RegisterTest("SkipGuardProbe", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [w = std::string(what)]() -> testing::Test* { return new SkipProbe(w); });
    return true;
}();

}  // namespace

TEST(SkipGuard, AProgramWithASkippedOrDisabledTestFails) {
    ASSERT_FALSE(kProbeRegistered);
    const struct {
        const char* what;
        int exitCode;
        const char* line;
    } cases[] = {
        {"pass", 0, ""},
        {"skip", 1, "(tests/support/TestMain.cpp): SkipGuardProbe.Runs (skipped)\n"},
        {"disabled", 1, "(tests/support/TestMain.cpp): SkipGuardProbe.DISABLED_Runs (disabled)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The child runs whole, whichever shard of this program runs here
        // (it inherits the shard variables of ctest's sharded runs).
        const ProgramResult r = runProgram({"/proc/self/exe", "--gtest_filter=SkipGuardProbe.*"}, 60,
                                           {std::string("RPT_SKIP_GUARD_PROBE=") + c.what, "GTEST_TOTAL_SHARDS=1",
                                            "GTEST_SHARD_INDEX=0"});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        if (*c.line) EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
        else EXPECT_EQ(r.err.find("not on the list"), std::string::npos) << r.err;
    }
}
