/*
 * Answers visibility questions from maps that are filled by reading a whole table on demand. Each
 * question about a client or library goes through seesAll() first, and just a restricted user
 * causes the table read. The client read fills the id and name maps together, so client() and
 * clientNamed() share it; libraries have their own read. m_failed is shared by all of these steps
 * and is not reset here.
 */
#include "rptSeenNames.h"

#include "Db/Tbl/APP_Client.h"
#include "Db/Tbl/MMLibrary.h"
#include "EvDebug.h"
#include "EvSecurityMgr.h"
#include "genReportBase.h"

// Merges by AND: if two clients are named "web01", the first visible and the second not, the entry
// goes from true to false, and a later visible one cannot raise it again.
void RptSeenNames::note(std::map<std::string, bool>& names, const std::string& name, bool seen) {
    if (name.empty()) return;
    auto it = names.find(name);
    if (it == names.end())
        names[name] = seen;
    else
        it->second = it->second && seen;
}

void RptSeenNames::readClients() {
    static const char* const fn = "RptSeenNames::readClients";
    // Set before the read, so a failed read is not repeated; later questions find empty maps and
    // get false.
    m_clientsRead = true;
    const long user = m_report.getUserId();
    EvVisibilityCheck visibility(m_report.getLocaleId());
    APP_Client rec(nullptr);
    const APP_Client_t* row = rec.getDataPtr();
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        bool answered = true;
        bool seen = m_report.canUserSeeNode(static_cast<uint64_t>(row->id), 0, 0, 0, 0, 0, 0, &answered);
        // The media agent check runs just after a definite no to the client check. Its own no
        // counts as an answer when lastError() is 0.
        if (!seen && answered) {
            seen = visibility.canSeeMediaAgent(user, static_cast<unsigned long long>(row->id));
            answered = seen || visibility.lastError() == 0;
        }
        if (!answered) {
            seen = false;
            // One failure is logged, not one per row; an earlier failure elsewhere in this object
            // silences it too.
            if (!m_failed)
                EvDebug().error(fn, "Could not check the visibility of client [%d] for user [%ld].", row->id, user);
            m_failed = true;
        }
        m_clientIds[row->id] = seen;
        note(m_clientNames, row->name, seen);
        note(m_clientNames, row->displayName, seen);
    });
    if (rc != 0) {
        m_failed = true;
        // A partial read is dropped, since a name seen so far might also belong to an unread
        // client the user may not see.
        m_clientIds.clear();
        m_clientNames.clear();
        EvDebug().error(fn, "Could not read the clients. Error [%d: %s]", rc, rec.getErrorStr(rc));
    }
}

void RptSeenNames::readLibraries() {
    static const char* const fn = "RptSeenNames::readLibraries";
    m_librariesRead = true;
    const long user = m_report.getUserId();
    EvVisibilityCheck visibility(m_report.getLocaleId());
    MMLibrary rec(nullptr);
    const MMLibrary_t* row = rec.getDataPtr();
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        bool seen = visibility.canSeeLibrary(user, static_cast<unsigned long long>(row->LibraryId));
        if (!seen && visibility.lastError() != 0) {
            if (!m_failed)
                EvDebug().error(fn, "Could not check the visibility of library [%d] for user [%ld]. Error [%d]",
                                row->LibraryId, user, visibility.lastError());
            m_failed = true;
        }
        note(m_libraryNames, row->LibraryName, seen);
        note(m_libraryNames, row->AliasName, seen);
    });
    if (rc != 0) {
        m_failed = true;
        m_libraryNames.clear();
        EvDebug().error(fn, "Could not read the libraries. Error [%d: %s]", rc, rec.getErrorStr(rc));
    }
}

bool RptSeenNames::seesAll() {
    if (m_report.getUserId() == 0) return true;
    // m_all is -1 until asked, then 0 or 1; an error is kept as 0, so the rights are not asked
    // again.
    if (m_all < 0) {
        EvVisibilityCheck visibility(m_report.getLocaleId());
        m_all = visibility.canSeeAll(m_report.getUserId(), 0) ? 1 : 0;
        if (m_all == 0 && visibility.lastError() != 0) {
            EvDebug().error("RptSeenNames::seesAll", "Could not check the rights of user [%ld]. Error [%d]",
                            m_report.getUserId(), visibility.lastError());
            m_failed = true;
        }
    }
    return m_all == 1;
}

bool RptSeenNames::client(long long clientId) {
    if (seesAll()) return true;
    if (!m_clientsRead) readClients();
    const auto it = m_clientIds.find(clientId);
    return it != m_clientIds.end() && it->second;
}

bool RptSeenNames::clientNamed(const std::string& name) {
    // An empty name is allowed before any rights check or table read.
    if (name.empty() || seesAll()) return true;
    if (!m_clientsRead) readClients();
    const auto it = m_clientNames.find(name);
    return it != m_clientNames.end() && it->second;
}

bool RptSeenNames::libraryNamed(const std::string& name) {
    if (name.empty() || seesAll()) return true;
    if (!m_librariesRead) readLibraries();
    const auto it = m_libraryNames.find(name);
    return it != m_libraryNames.end() && it->second;
}
