// Display names of extended retention rules (see AMAgingRuleExtended.h).
#include "AMAgingRuleExtended.h"

// Joins the names of a rule's set bits with " and " in table order: 0x05 gives "All Fulls and
// Weekly Fulls". Unknown bits beside known ones are ignored; without a known bit, 0x80 becomes
// "Extended Rule 128".
void AMAgingRuleExtended::getRuleNameForGUI(EXTENDED_RULE rule, std::string& name) {
    static const struct {
        unsigned int bit;
        const char* name;
    } kNames[] = {{0x01, "All Fulls"},     {0x02, "Daily Fulls"},     {0x04, "Weekly Fulls"},
                  {0x08, "Monthly Fulls"}, {0x10, "Quarterly Fulls"}, {0x20, "Half Yearly Fulls"},
                  {0x40, "Yearly Fulls"},  {0x40000, "Hourly Fulls"}, {0x80000, "Fulls from a Start Day"}};
    name.clear();
    const unsigned int bits = static_cast<unsigned int>(rule);
    for (const auto& n : kNames) {
        if (!(bits & n.bit)) continue;
        if (!name.empty()) name += " and ";
        name += n.name;
    }
    if (name.empty()) name = "Extended Rule " + std::to_string(rule);
}
