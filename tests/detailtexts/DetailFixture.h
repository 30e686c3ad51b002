// Fixtures of the detail-text tests: report objects in HTML and delimited
// text, over the demo database of the lookup tests' fixtures.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../lookups/LookupsFixture.h"
#include "genReportBase.h"

namespace detailtest {

// A report object of the given format (2: comma-delimited text).
inline std::unique_ptr<genReportBase> report(long format) {
    auto rpt = std::make_unique<genReportBase>(7795, 1);
    rpt->setFormat(format);
    if (format == 2 || format == 5) rpt->setTextDelim(",");
    return rpt;
}

// The demo database fixtures of the lookup tests (one shared demo database
// per test program, and a private copy for tests that break it).
using DemoDetail = lookupstest::DemoLookups;
using OwnDemoDetail = lookupstest::OwnDemoLookups;

}  // namespace detailtest

// The names every detail-text test uses.
using detailtest::DemoDetail;
using detailtest::OwnDemoDetail;
using detailtest::report;
