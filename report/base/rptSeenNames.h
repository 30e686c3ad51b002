// The names a report's user may see, for the sections whose rows come from
// a query that knows no report job and so cannot apply the user itself
// (lists read by policy, library or drive): clients by id, clients by name
// or display name (media agents, content-indexing servers), and libraries
// by name or alias.  A client counts as seen when the user may see it as a
// client or as a media agent.
//
// The answers are read once per object, on the first question.  User 0 and
// a user who may see every entity of the domain see everything, names the
// database does not know included.  A question that cannot be answered (a
// database error) denies: failed() is then true and the report must end
// with 3.  A name that several clients or libraries carry is seen only when
// the user may see every one of them; a name the database does not know is
// not seen.
#pragma once

#include <map>
#include <string>

class genReportBase;

class RptSeenNames {
public:
    explicit RptSeenNames(genReportBase& report) : m_report(report) {}

    bool client(long long clientId);
    bool clientNamed(const std::string& name);
    bool libraryNamed(const std::string& name);
    // Whether the user sees everything (asked once): user 0 or a user who
    // may see every entity of the domain; one who does not is shown only
    // what the rights give him, which a page without rows says.
    bool seesAll();
    // A database error denied an answer.
    bool failed() const { return m_failed; }

private:
    void readClients();
    void readLibraries();
    static void note(std::map<std::string, bool>& names, const std::string& name, bool seen);

    genReportBase& m_report;
    int m_all = -1;
    bool m_clientsRead = false;
    bool m_librariesRead = false;
    bool m_failed = false;
    std::map<long long, bool> m_clientIds;
    std::map<std::string, bool> m_clientNames;
    std::map<std::string, bool> m_libraryNames;
};
