// Patch-update client stand-in (see CYVPatchesUpdateClient.h).
#include "CYVPatchesUpdateClient.h"

#include <ctime>
#include <string>

#include "DBtable.h"

// The client id is checked before any database work. After that the update, the insert and the
// commit run in turn, each only while the code so far is 0. The first other code is returned, with
// its text in m_lastError; success leaves m_lastError empty.
int CYVPatchesUpdateClient::RefreshUpdateInfo(int clientId, const std::string& hostName, int updateKind) {
    m_lastError.clear();
    if (clientId <= 0) {
        m_lastError = "no client";
        return DB_ERR_INPUT;
    }
    DBtran tran(true);
    const std::string id = std::to_string(clientId);
    const std::string now = std::to_string(static_cast<long long>(std::time(nullptr)));
    // The client's row is brought up to date, or made when it has none.
    const std::string values = "hostName = '" + dbQuoteText(hostName) + "', updateKind = " +
                               std::to_string(updateKind) + ", requestTime = " + now;
    // The pair works as one upsert. For a known client the update takes requests from, say, 3 to 4
    // and NOT EXISTS then stops the insert; for a new one the insert starts requests at 1.
    int rc = tran.execSql("UPDATE PatchUpdateRefresh SET " + values + ", requests = requests + 1 WHERE clientId = " +
                          id);
    if (rc == 0)
        rc = tran.execSql("INSERT INTO PatchUpdateRefresh (clientId, hostName, updateKind, requestTime, requests) "
                          "SELECT " + id + ", '" + dbQuoteText(hostName) + "', " + std::to_string(updateKind) + ", " +
                          now + ", 1 WHERE NOT EXISTS (SELECT 1 FROM PatchUpdateRefresh WHERE clientId = " + id +
                          ")");
    if (rc == 0) rc = tran.commitTran();
    if (rc != 0) m_lastError = tran.getErrorStr(rc);
    return rc;
}
