// A test fixture whose tests share one throw-away installation with the
// demo database, built once for the suite (host runs of demo tasks).
//
//   struct MyHostTag { static constexpr const char* kName = "rpt-my-host"; };
//   class MyHost : public DemoHostFixture<MyHostTag> {};
//   TEST_F(MyHost, ...) { runHostJob(s_inst->home(), ...); }
#pragma once

#include <gtest/gtest.h>

#include "DemoInstallation.h"
#include "TempInstallation.h"

template <class Tag>
class DemoHostFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_inst = new TempInstallation(Tag::kName);
        ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(*s_inst));
    }
    static void TearDownTestSuite() {
        delete s_inst;
        s_inst = nullptr;
    }
    static inline TempInstallation* s_inst = nullptr;
};
