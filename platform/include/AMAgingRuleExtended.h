// Display names of extended retention rules (archive manager).
//
// An extended rule is a bit set (EXTENDED_RULE).  getRuleNameForGUI names
// the rule by its bits, in ascending bit order, joined by " and ": 0x01
// "All Fulls", 0x02 "Daily Fulls", 0x04 "Weekly Fulls", 0x08 "Monthly
// Fulls", 0x10 "Quarterly Fulls", 0x20 "Half Yearly Fulls", 0x40 "Yearly
// Fulls", 0x40000 "Hourly Fulls", 0x80000 "Fulls from a Start Day"; a rule
// without a named bit is "Extended Rule <number>".
#pragma once

#include <string>

typedef int EXTENDED_RULE;

class AMAgingRuleExtended {
public:
    static void getRuleNameForGUI(EXTENDED_RULE rule, std::string& name);
};
