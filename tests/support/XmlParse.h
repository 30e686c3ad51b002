// Reads a document with Xerces-C as the tests check XML output: no DTD
// loaded, no external entity resolved, no validation.
//
//   const XmlParsed p = parseXml(report);
//   EXPECT_EQ(p.errors, 0u);
//   EXPECT_EQ(p.root, "Rpt_AdminJobReport");
//   EXPECT_EQ(p.children.at("Rpt_AdminJobSummary"), 2);
#pragma once

#include <map>
#include <string>

// Its error count, its root's name and how many child elements of each name
// the root holds.
struct XmlParsed {
    size_t errors = 0;
    std::string root;
    std::map<std::string, int> children;

    // How many child elements of the root have this name (0 for none).
    size_t childCount(const std::string& name) const {
        const auto it = children.find(name);
        return it == children.end() ? 0 : static_cast<size_t>(it->second);
    }
};
XmlParsed parseXml(const std::string& text);
