#include "fixed_tz.h"

// Set before any test runs (and before gtest's main).
static valuetext_test::FixedZone g_fixedZone;
