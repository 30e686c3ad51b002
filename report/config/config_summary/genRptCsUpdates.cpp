// The configuration summary's software-update parts: the service packs and
// updates of the selected clients (one table; client, release and
// operating-system cells span the rows written under them), the installed
// updates of a node and the update baseline of the management server; the
// update synchronisation of the installed clients.
#include <algorithm>
#include <climits>
#include <map>
#include <string>

#include "CYVPatchesUpdateClient.h"
#include "CYVPatchesUpdateDBServer.h"
#include "Db/Cursor/simGetInstalledClientsInfo.h"
#include "Db/Proc/RptGetPatchCacheInfo.h"
#include "Db/Proc/RptGetUpdateBaseline.h"
#include "EvDebug.h"
#include "genReportsStorageAssociation.h"

namespace {

const char* const kRowColour = "#FFFFFF";
const unsigned kNotAvailableId = 0x3D000171;
// The table's title (the catalogue's text of the design's id names the
// schedule policies).
const unsigned kServicePackTitleId = 0x3D00EB0B;  // "Service Packs and Updates"

}  // namespace

unsigned genReportsStorageAssociation::getPatchOSMsgId(int kind) {
    static const unsigned kIds[] = {
        0x3D000731, 0x3D000732, 0x3D00069F, 0x3D0006A1, 0x3D000733, 0x3D0006A3, 0x3D0006A2,
        0x3D0006A6, 0x3D0006A5, 0x3D0006A9, 0x3D0006A7, 0x3D0006A4, 0x3D0006A8, 0x3D000CED,
        0x3D000CEE, 0x3D000CEF, 0x3D000CF0, 0x3D000CF1, 0x3D000CF2, 0x3D000CF3, 0x3D000CF4,
        0x3D000CF5, 0x3D000CF6, 0x3D000CF7, 0x3D000CF8, 0x3D000CF9,
    };
    if (kind >= 1 && kind <= static_cast<int>(sizeof(kIds) / sizeof(kIds[0]))) return kIds[kind - 1];
    return 0x3D000173;
}

int genReportsStorageAssociation::getUpdateServicePackInfo() {
    static const char* const fn = "genReportsHivecellSummary::getUpdateServicePackInfo";
    const bool text = isReportText();
    int jobId = 0;
    if (!selectionJobId(fn, "RptGetPatchCacheInfo", jobId)) return GEN_REP_FAILURE;

    RptGetPatchCacheInfo rec(nullptr);
    int lastClient = -1, lastRelease = -1, lastOS = -1;
    bool any = false;
    std::string client, release, os;

    auto each = [&] {
        const RptGetPatchCacheInfo_t& r = *rec.getDataPtr();
        if (!any) {
            any = true;
            insertTableTitle(kServicePackTitleId, 6);
            if (text) endRow();
            if (!text) startRow();
            for (unsigned id : {0x3D00094Eu, 0x3D000697u, 0x3D0000DEu, 0x3D000698u, 0x3D00066Au, 0x3D000DD1u})
                insertTableHeader(id, 1, 1);
            endRow();
        }
        const bool newClient = r.o_clientId != lastClient;
        const bool newRelease = newClient || r.o_relId != lastRelease;
        const bool newOS = newRelease || r.o_OSType != lastOS;
        lastClient = r.o_clientId;
        lastRelease = r.o_relId;
        lastOS = r.o_OSType;
        if (newClient) client = displayNameOr(r.o_clientDisplayName, r.o_clientName);
        if (newRelease) release = r.o_release;
        if (newOS) os = locText(getPatchOSMsgId(r.o_OSType));

        // In HTML a value repeated down its group is one cell spanning the
        // rows written in the group (row groups: client 0, release 1,
        // operating system 2); delimited text repeats it in every line.
        if (text) {
            insertData(client.c_str(), kRowColour, "LEFT", 1, 1);
            insertData(release.c_str(), kRowColour, "LEFT", 1, 1);
            insertData(os.c_str(), kRowColour, "LEFT", 1, 1);
        } else {
            if (newClient) beginRowGroup(0);
            if (newRelease) beginRowGroup(1);
            if (newOS) beginRowGroup(2);
            startRow();
            if (newClient) insertGroupSpanningData(htmlMarkup::text(client), kRowColour, "LEFT", false, 0);
            if (newRelease) insertGroupSpanningData(htmlMarkup::text(release), kRowColour, "LEFT", false, 1);
            if (newOS) insertGroupSpanningData(htmlMarkup::text(os), kRowColour, "LEFT", false, 2);
        }
        // A package without a service pack or installed updates reads N/A
        // on the page as in delimited text.
        insertDataOrNotAvailable(r.o_package, kRowColour);
        insertDataOrNotAvailable(r.o_SP, kRowColour);
        insertDataOrNotAvailable(r.o_patch, kRowColour);
        endRow();
    };

    int rc = rec.setValues(jobId);
    if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), each);
    if (any) {
        endRowGroups(0);
        endTable();
    }
    if (rc != 0) {
        noteLookupError("service packs of the clients", fn,
                        "Error fetching update cache info. Error[" + std::string(rec.getErrorStr(rc)) + "]");
        return GEN_REP_DB_ERROR;
    }
    return any ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

int genReportsStorageAssociation::GetPatches(unsigned long clientId, unsigned long kind, htmlMarkup& text) {
    static const char* const fn = "genReportsStorageAssociation::GetPatches";
    text = htmlMarkup();
    if (clientId > static_cast<unsigned long>(INT_MAX)) {
        noteLookupError("installed updates", fn, "Client id [" + std::to_string(clientId) + "] is out of range");
        return 1;
    }
    const bool node = kind == 1000 || kind == 1001 || kind == 1002;
    if (!node && kind > static_cast<unsigned long>(INT_MAX)) return 1;
    CYVPatchesUpdateDBServer reader;
    std::string updates;
    const int rc = reader.GetUpdateInfo(static_cast<int>(clientId), updates, node ? 0 : static_cast<int>(kind), false);
    if (rc != 0 && rc != DB_NO_DATA)
        noteLookupError("installed updates", fn,
                        "Could not read the installed updates of client [" + std::to_string(clientId) + "]. Error[" +
                            std::to_string(rc) + "]");
    if (rc == 0) text.appendText(updates);
    if (kind == 1000) getUpdateBaseline(clientId, text);
    return 1;
}

void genReportsStorageAssociation::getUpdateBaseline(unsigned long clientId, htmlMarkup& text) {
    static const char* const fn = "genReportsStorageAssociation::getUpdateBaseline";
    const bool html = !isReportText();
    RptGetUpdateBaseline rec(nullptr);
    std::string lastNode;
    bool listOpen = false;
    const char* mark = m_listMark ? m_listMark : "";

    auto each = [&] {
        const RptGetUpdateBaseline_t& r = *rec.getDataPtr();
        if (r.o_status == 0) return;
        if (html && !listOpen) {
            text.appendRaw("<UL>");
            listOpen = true;
        }
        if (!text.empty()) text.appendText(" ");
        const std::string node = displayNameOr(r.o_nodeDisplayName, r.o_node);
        if (node != lastNode) {
            text.appendRaw(mark, mark).appendText(" -- " + node + " -- ");
            lastNode = node;
        }
        text.appendRaw(mark, mark).appendText(r.o_appTypeName);
        const int s = r.o_status;
        if (s & 0x8) {
            text.appendText("(" + locText(kNotAvailableId) + ")");
        } else if (s & 0x10) {
            text.appendText(locText(0x3D0006AD));
        } else if (s & 0x1) {
            text.appendText(locText(0x3D000666));
        } else if (s & (0x2 | 0x1000)) {
            text.appendText(locText(0x3D000667));
        } else if (s & (0x4 | 0x2000)) {
            text.appendText(locText(0x3D000668));
        } else {
            return;
        }
        // The row layer gives a missing difference as an empty text.
        const bool sp = r.o_baselineDeltaSP && *r.o_baselineDeltaSP;
        const bool update = r.o_baselineDeltaUpdate && *r.o_baselineDeltaUpdate;
        if (!sp && !update) return;
        text.appendText(" - ");
        if (sp) text.appendText(locText(0x3D00066A) + ": " + r.o_baselineDeltaSP);
        if (update) text.appendText(std::string(sp ? "; " : "") + locText(0x3D0000DC) + ": " + r.o_baselineDeltaUpdate);
    };

    int rc = DB_NO_DATA;
    if (clientId <= static_cast<unsigned long>(INT_MAX)) {
        rc = rec.setValues(static_cast<int>(clientId));
        if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), each);
    }
    if (listOpen) text.appendRaw("</UL>");
    if (rc != 0 && rc != DB_NO_DATA)
        noteLookupError("update baseline", fn,
                        "Failed to get baseline info for client [" + std::to_string(clientId) + "]. Error[" +
                            std::string(rec.getErrorStr(rc)) + "]");
}

void genReportsStorageAssociation::syncClientUpdates() {
    static const char* const fn = "genReportsStorageAssociation::syncClientUpdates";
    // Client 0 is no client; 2 is the management server, whose updates are
    // not refreshed from here.  Application type 1002 is a media agent's.
    constexpr int kNoClient = 0, kManagementServer = 2, kMediaAgentApp = 1002;
    constexpr int kMediaAgentUpdates = 2, kClientUpdates = 4;
    struct ClientUpdate {
        int clientId;
        std::string hostName;
        int kind;
    };
    EvDebug log;
    std::vector<ClientUpdate> entries;
    SimGetInstalledClientsInfo cur(nullptr);
    int rc = cur.setValues(0);
    // The report's client list (every client, or the selected ones the
    // user may see) is filled with its criteria.
    if (getSelectedClientIds().empty()) return;
    // One entry per client, in the order the clients first come; a client
    // with a media agent's install record among its records, or named in
    // the report's media-agent list, is refreshed as a media agent.
    std::map<int, size_t> at;
    if (rc == 0)
        rc = yvdbrow::forEachRow(cur, cur.getDataPtr(), [&] {
            const SimGetInstalledClientsInfo_t& r = *cur.getDataPtr();
            if (r.clientId == kNoClient || r.clientId == kManagementServer) return;
            const std::vector<uint64_t>& mediaAgents = getSelectedMediaAgentIds();
            const bool mediaAgent =
                r.appTypeId == kMediaAgentApp ||
                (r.clientId > 0 && std::find(mediaAgents.begin(), mediaAgents.end(),
                                             static_cast<uint64_t>(r.clientId)) != mediaAgents.end());
            const int kind = mediaAgent ? kMediaAgentUpdates : kClientUpdates;
            const auto found = at.find(r.clientId);
            if (found == at.end()) {
                at.emplace(r.clientId, entries.size());
                entries.push_back({r.clientId, r.net_hostname, kind});
            } else if (kind == kMediaAgentUpdates) {
                entries[found->second].kind = kind;
            }
        });
    // The refresh goes on with the clients read so far.
    if (rc != 0)
        log.error(fn, "Could not read the installed clients; %zu read. Error[%s]", entries.size(),
                  logValue(cur.getErrorStr(rc)).c_str());
    CYVPatchesUpdateClient updates;
    for (const ClientUpdate& e : entries) {
        log.debug(fn, "Refreshing the update information of client [%d] [%s], update kind [%d]", e.clientId,
                  logValue(e.hostName).c_str(), e.kind);
        const int refreshed = updates.RefreshUpdateInfo(e.clientId, e.hostName, e.kind);
        if (refreshed != 0)
            log.error(fn, "Could not refresh the update information of client [%d] [%s]. Error[%d] %s", e.clientId,
                      logValue(e.hostName).c_str(), refreshed, logValue(updates.lastError()).c_str());
    }
}
