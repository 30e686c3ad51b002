// The value of a criteria line that lists entities by name (clients, client
// groups, media agents, libraries and shelves, storage policies and their
// copies), as the report's user may read it.
//
//   RptCritNames names(*this, "insertLibrary");
//   for (...) names.add(genReportBase::NamedKind::Library, id, name);
//   value = names.value();
//
// A name of what the user may see is listed as it is (an empty name is
// left out, as before).  What the user may not see is not named: the list
// reads the hidden-name text ("Hidden from this user") once, where the first
// such entity stands, so that a selection of hidden entities never reads as
// "None selected" nor names what the report's rows hide.  The rule of each
// kind is genReportBase::userSeesNamed; a question that cannot be answered
// hides and ends the report with 3.
//
// Threading: belongs to the report's thread, one list at a time.
#pragma once

#include <string>

#include "genReportBase.h"
#include "rptCriteria.h"

class RptCritNames {
public:
    RptCritNames(genReportBase& report, const char* fn, const char* separator = ", ")
        : m_report(report), m_fn(fn), m_separator(separator) {}

    // Whether the user may not see the entity: the hidden-name text then
    // stands in the list (once per list) and the caller names nothing of it.
    bool hides(genReportBase::NamedKind kind, long long id) {
        if (m_report.userSeesNamed(kind, id, m_fn)) return false;
        if (!m_hidden) rptcrit::appendListItem(m_value, m_report.hiddenNameText(), m_separator);
        m_hidden = true;
        return true;
    }
    // Lists the entity's name (an empty one is left out) unless hides().
    void add(genReportBase::NamedKind kind, long long id, const std::string& name) {
        if (!hides(kind, id) && !name.empty()) rptcrit::appendListItem(m_value, name, m_separator);
    }
    bool hidden() const { return m_hidden; }
    // The list so far; a writer may add to it what names nothing hidden.
    std::string& value() { return m_value; }

private:
    genReportBase& m_report;
    const char* m_fn;
    const char* m_separator;
    std::string m_value;
    bool m_hidden = false;
};
