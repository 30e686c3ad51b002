// The test programs' main (in place of Google Test's): runs the tests, and
// ends with 1 when a test was skipped or disabled and is not on the list
// below.  ctest counts a program or a shard by its exit status only, so a
// test that skips where a right or a tool is missing would otherwise pass
// unseen (CI runs each program as shards).  rptsweep has a main of its own,
// so this one is not linked into it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct MaySkip {
    const char* test;    // "Suite.Name"
    const char* reason;  // why it may skip, and where
};

// Tests that may skip, each with its reason.  Keep it short: a test that
// cannot run on some machine gets what it needs there (a stand-in, a seam)
// rather than a line here.  Empty today.
const std::vector<MaySkip> kMaySkip = {};

bool mayBeSkipped(const std::string& name) {
    for (const MaySkip& allowed : kMaySkip)
        if (name == allowed.test) return true;
    return false;
}

bool isDisabled(const char* name) { return std::strncmp(name, "DISABLED_", 9) == 0; }

class SkipGuard : public testing::EmptyTestEventListener {
public:
    void OnTestEnd(const testing::TestInfo& info) override {
        if (!info.result()->Skipped()) return;
        const std::string name = std::string(info.test_suite_name()) + "." + info.name();
        if (!mayBeSkipped(name)) m_refused.push_back(name + " (skipped)");
    }
    // Disabled tests never reach OnTestEnd: they are looked up by name.
    void OnTestProgramEnd(const testing::UnitTest& unit) override {
        for (int s = 0; s < unit.total_test_suite_count(); ++s) {
            const testing::TestSuite* suite = unit.GetTestSuite(s);
            for (int t = 0; t < suite->total_test_count(); ++t) {
                const testing::TestInfo* info = suite->GetTestInfo(t);
                const std::string name = std::string(suite->name()) + "." + info->name();
                if ((isDisabled(suite->name()) || isDisabled(info->name())) && !mayBeSkipped(name))
                    m_refused.push_back(name + " (disabled)");
            }
        }
    }
    const std::vector<std::string>& refused() const { return m_refused; }

private:
    std::vector<std::string> m_refused;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    auto* guard = new SkipGuard;  // the listener list owns it
    testing::UnitTest::GetInstance()->listeners().Append(guard);
    const int result = RUN_ALL_TESTS();
    if (guard->refused().empty()) return result;
    for (const std::string& name : guard->refused())
        std::fprintf(stderr, "Not run, and not on the list of tests that may skip (tests/support/TestMain.cpp): %s\n",
                     name.c_str());
    return 1;
}
