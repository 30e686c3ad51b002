// The patch-update client: asks the platform's update service to refresh
// what it knows of the updates installed on a client (the update level that
// CYVPatchesUpdateDBServer reads).
//
// Stand-in: the update service cannot reach clients from here.  A refresh
// request is recorded in the management database instead, in the table
// PatchUpdateRefresh (demo/schema/211_config_summary_updates.sql): one row
// per client, holding the host name and update kind of its latest request,
// the time of that request and how many requests the client has had.  The
// update level itself does not change.
// Contract kept: RefreshUpdateInfo returns 0 when the request was taken,
// else the database layer's code (the request is then not recorded); a
// client id of 0 or below is refused (DB_ERR_INPUT).  updateKind: 2 a
// media agent's update set, 4 a client's.
#pragma once

#include <string>

class CYVPatchesUpdateClient {
public:
    int RefreshUpdateInfo(int clientId, const std::string& hostName, int updateKind);
    // The database's text of the last failed request.
    const std::string& lastError() const { return m_lastError; }

private:
    std::string m_lastError;
};
