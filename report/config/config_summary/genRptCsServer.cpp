// The configuration summary's management-server and software-update sections.
//
// The detail blocks of the management-server table (time zone, job
// properties, firewall, data interface pairs) and the remote update caches.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "Db/Cursor/distinctAppType.h"
#include "Db/Cursor/rptGetHSTimeZoneInfo.h"
#include "Db/Proc/RptGetClients.h"
#include "Db/Tbl/APP_Client.h"
#include "Db/Proc/RptGetUpdateCacheInfo.h"
#include "Db/Proc/RptGetInterfacePairs.h"
#include "Db/Proc/rptGetFirewallInfo.h"
#include "EvDebug.h"
#include "JMAppMgr.h"
#include "genReportsStorageAssociation.h"
#include "report/config/summary_parts/summaryServerTexts.h"
#include "rptColumnTable.h"

namespace {

const char* const kDataColour = "#CCFFCC";
const unsigned kNotAvailableId = 0x3D000171;
// Captions of the interface-pair table.  The catalogue's texts of the ids
// the design names here ("Agents", "Criteria") belong to other places; these
// say what the sub-title and the client columns hold.
const unsigned kPairsSubtitleId = 0x3D00E9B1;  // "Data Interface Pairs"
const unsigned kPairClientId = 0x3D000088;     // "Client"

// Agent types of the platform's own services: no job properties to show.
bool leftOutAgentType(int type) {
    switch (type) {
        case 600: case 601: case 602: case 604: case 605: case 606: case 607: case 650: case 652: case 699:
            return true;
        default:
            return false;
    }
}

// The agent type a group of related types is shown as (one row per group),
// or 0 for a type shown on its own.
int mergedAgentType(int type) {
    switch (type) {
        case 4: case 16: case 70: case 81:
            return 4;
        case 6: case 59: case 51: case 77:
            return 6;
        case 7: case 60: case 52:
            return 7;
        default:
            return 0;
    }
}

}  // namespace

void genReportsStorageAssociation::insertTimeZoneInfo() {
    static const char* const fn = "genReportsStorageAssociation::insertTimeZoneInfo";
    RptGetHSTimeZoneInfo rec(nullptr);
    std::string zone;
    bool found = false;
    int rc = rec.setValues();
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            if (found) return;
            found = true;
            zone = rec.getDataPtr()->timeZone;
        });
    if (found) {
        if (isReportHTML()) startRow();
        insertTableHeader(0x3D0000C8, 1, 1);
        insertData(zone.c_str(), kDataColour, "LEFT", 9, 1);
        endRow();
        // In delimited text the job properties below are a table of their own.
        if (isReportText()) endRow();
    }
    if (rc != 0)
        noteLookupError("management-server time zone", fn,
                        "Error fetching timeZone details. Error[" + std::string(rec.getErrorStr(rc)) + "]");
}

void genReportsStorageAssociation::insertJobProperties() {
    static const char* const fn = "genReportsStorageAssociation::insertJobProperties";
    const bool html = isReportHTML();
    DistinctAppType rec(nullptr);
    JMAppMgr appMgr;
    bool groupShown[3] = {false, false, false};  // types 4, 6, 7
    int fetched = 0;

    auto notAvailable = [&] { insertMsgData(kNotAvailableId, kDataColour, "RIGHT", 2, 1); };
    auto priorityCell = [&](int type) {
        int priority = 0;
        if (appMgr.getAppPriority(type, &priority) != 1) {
            if (appMgr.lastError() == 0) priority = appMgr.getDefaultPriority();
            if (appMgr.lastError() != 0) {
                noteLookupError("job priorities", fn,
                                "Could not read the job priority of agent type [" + std::to_string(type) +
                                    "]. Error [" + std::to_string(appMgr.lastError()) + "]");
                notAvailable();
                return;
            }
        }
        insertData(priority, kDataColour, "RIGHT", 2, 1);
    };

    auto each = [&] {
        const DistinctAppType_t& row = *rec.getDataPtr();
        if (++fetched == 1) {
            if (html) startRow();
            insertTableHeader(0x3D000089, 4, 1);
            insertTableHeader(0x3D000356, 2, 1);
            insertTableHeader(0x3D0003D3, 2, 1);
            insertTableHeader(0x3D0003D5, 2, 1);
            endRow();
        }
        int type = row.appType;
        if (leftOutAgentType(type)) return;
        if (const int group = mergedAgentType(type)) {
            bool& shown = groupShown[group == 4 ? 0 : group == 6 ? 1 : 2];
            if (shown) return;
            shown = true;
            type = group;
        }
        if (html) startRow();
        insertData(row.appTypeName, kDataColour, "LEFT", 4, 1);
        priorityCell(type);
        if (type == 127) {
            insertData(L"Not Applicable", kDataColour, "RIGHT", 2, 1, false);
            insertData(L"Not Applicable", kDataColour, "RIGHT", 2, 1, false);
        } else {
            int chunkMB = 0, second = 0, intervalSec = 0, dbError = 0;
            getJobMgrProperties(type, chunkMB, second, intervalSec, &dbError);
            if (dbError != 0) {
                // Recorded by the lookup; a value that could not be read is
                // not shown as 0.
                notAvailable();
                notAvailable();
            } else {
                insertData(chunkMB, kDataColour, "RIGHT", 2, 1);
                insertData(intervalSec / 60, kDataColour, "RIGHT", 2, 1);
            }
        }
        endRow();
    };

    int rc = rec.setValues(1);
    if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), each);
    if (rc != 0)
        noteLookupError("agent types in use", fn,
                        "Error fetching apptype list. Error[" + std::string(rec.getErrorStr(rc)) + "]");
}

void genReportsStorageAssociation::insertFirewallInfo() {
    static const char* const fn = "genReportsStorageAssociation::insertFirewallInfo";
    const bool html = isReportHTML();
    const std::string notAvailable = locText(kNotAvailableId);

    if (html) startRow();
    insertTableHeader(0x3D000C11, 10, 1);
    endRow();

    auto labelled = [&](unsigned label, const std::string& value) {
        return locText(label) + " - " + value;
    };

    // The settings block, from the first line.
    auto settings = [&](const RptGetFirewallInfo_t& row) {
        // Row 1 (the caller started it).
        if (html) startRow();
        insertTableHeader(0x3D000C26, 3, 1);
        insertIdData(row.tunnelconnectionPort, kDataColour, "LEFT", 2, 1);
        insertTableHeader(0x3D000C27, 2, 1);
        // No client row: the ports are not known.
        insertValue(row.clientId == -1 ? nullptr : row.data_ports, kDataColour, "LEFT", 3, 1);
        endRow();
        // In delimited text the next line is a table of another width.
        if (!html) endRow();
        // Row 2.
        if (html) startRow();
        insertTableHeader(0x3D000C98, 3, 1);
        insertValue(row.allowed_tppms, kDataColour, "LEFT", 7, 1);
        endRow();

        // The labelled settings; the tunnel protocol only when the extended
        // properties are set, could be read and hold it.  No text (NULL or
        // empty) is "not set": no protocol row and nothing to log.
        std::vector<std::string> lines;
        lines.push_back(labelled(0x3D000C1F, std::to_string(row.keepAliveSeconds)));
        lines.push_back(labelled(0x3D000C20, std::to_string(row.tunnelInitSeconds)));
        lines.push_back(labelled(0x3D000C21, locText(summarytexts::forceSslMessageId(row.foreceSSL))));
        lines.push_back(labelled(0x3D000C24, std::to_string(row.lockDown)));
        lines.push_back(labelled(0x3D000C25, std::to_string(row.bindOpenPortsOnly)));
        lines.push_back(labelled(0x3D000D1F, std::to_string(row.isRoamingClient)));
        CNMessageBase extended(30, 418);
        const bool extendedSet = row.extendedProp && *row.extendedProp;
        if (extendedSet && extended.unserialize(row.extendedProp) != 0) {
            EvDebug log;
            log.error("insertFirewallInfo",
                      "Error. Failed to unserialize firewall extended properties message, So no data related to it "
                      "would be included in the report");
        } else if (extendedSet && extended.has("connectionProtocol")) {
            const char* name = summarytexts::firewallProtocolName(extended.getInt64("connectionProtocol"));
            lines.push_back(labelled(0x3D000D20, *name ? name : notAvailable));
        }
        // The heading beside the labelled settings spans exactly their rows;
        // in HTML it shares the first one, so every row is 10 columns wide.
        if (html) {
            startRow();
            insertTableHeader(0x3D000C1E, 1, static_cast<int>(lines.size()));
        } else {
            insertTableHeader(0x3D000C1E, 1, 1);
            endRow();
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            if (html && i > 0) startRow();
            insertData(lines[i].c_str(), kDataColour, "LEFT", 9, 1);
            endRow();
        }

        // Heading rows of the client lines.
        if (html) startRow();
        insertTableHeader(0x3D000C12, 5, 1);
        if (!html) writeRaw(getTextDelim());  // an empty field between the two captions
        insertTableHeader(0x3D000C13, 5, 1);
        // Each caption over its two columns: the line has the fields of the
        // client lines below it.
        if (!html) writeRaw(getTextDelim());
        endRow();
        if (html) startRow();
        insertTableHeader(0x3D000C14, 3, 1);
        insertTableHeader(0x3D0004DE, 2, 1);
        insertTableHeader(0x3D000C15, 2, 1);
        insertTableHeader(0x3D000C16, 3, 1);
        endRow();
    };

    auto clientLine = [&](const RptGetFirewallInfo_t& row) {
        const char* client = row.clientId == -1 ? notAvailable.c_str() : row.clientName;
        std::string route;
        const unsigned routeId = summarytexts::firewallRouteMessageId(row.routeType, row.connectionProtocol);
        if (row.routeType == 2)
            route = locText(routeId) + " " + row.viaProxyName + ",  " + locText(0x3D000C5A);
        else
            route = locText(routeId);
        if (html) startRow();
        insertData(client, kDataColour, "LEFT", 3, 1);
        insertMsgData(summarytexts::firewallRestrictionMessageId(row.restrictionType), kDataColour, "LEFT", 2, 1);
        insertData(client, kDataColour, "LEFT", 2, 1);
        insertData(route.c_str(), kDataColour, "LEFT", 3, 1);
        endRow();
    };

    RptGetFirewallInfo rec(nullptr);
    int lines = 0;
    int jobId = 0;
    if (!selectionJobId(fn, "RptGetFirewallInfo", jobId)) return;
    int rc = rec.setValues(jobId);
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            const RptGetFirewallInfo_t& row = *rec.getDataPtr();
            if (lines++ == 0) settings(row);
            clientLine(row);
        });
    if (lines == 0) {
        // No line (or the read failed at once): the settings and one line
        // from empty values, not available where nothing is known.
        RptGetFirewallInfo_t empty;
        empty.restrictionType = -1;
        empty.routeType = -1;
        empty.connectionProtocol = -1;
        empty.foreceSSL = -1;
        settings(empty);
        clientLine(empty);
    }
    if (rc != 0)
        noteLookupError("firewall settings", fn,
                        "Error fetching firewall details. Error[" + std::string(rec.getErrorStr(rc)) + "]");
}

int genReportsStorageAssociation::insertDataInterfacePairInfo(int width) {
    static const char* const fn = "genReportsStorageAssociation::insertDataInterfacePairInfo";
    const bool html = isReportHTML();
    RptGetInterfacePairs rec(nullptr);
    int result = 0;

    auto headings = [&] {
        insertSubtitleRow(kPairsSubtitleId, width);
        if (html) {
            startRow();
            insertTableHeader(0x3D000111, 4, 1);
            insertTableHeader(0x3D000112, 4, 1);
            insertTableHeader(0x3D000114, 2, 2);
            endRow();
            startRow();
            insertTableHeader(kPairClientId, 2, 1);
            insertTableHeader(0x3D000113, 2, 1);
            insertTableHeader(kPairClientId, 2, 1);
            insertTableHeader(0x3D000113, 2, 1);
            endRow();
        } else {
            char caption[2048];
            insertTableHeader(catMsgs(caption, 0x3D000111, kPairClientId));
            insertTableHeader(catMsgs(caption, 0x3D000111, 0x3D000113));
            insertTableHeader(catMsgs(caption, 0x3D000112, kPairClientId));
            insertTableHeader(catMsgs(caption, 0x3D000112, 0x3D000113));
            insertTableHeader(0x3D000114);
            endRow();
        }
    };

    auto each = [&] {
        const RptGetInterfacePairs_t& row = *rec.getDataPtr();
        if (result == 0) {
            headings();
            result = 1;
        }
        const summarytexts::PairState state = summarytexts::interfacePairState(row.isActive);
        const bool marked = std::string(row.srcInterface) == "N/A";
        // A pair is the row of both its ends: the procedure leaves out the
        // name and interface of an end the user may not see (a client's name
        // is never empty), which read hidden.
        auto end = [&](const char* name, const char* display) {
            return *name ? getClientNameA(display, name)
                         : nameCell(NamedKind::Client, kUnnamedEntity, "", fn);
        };
        auto endInterface = [&](const char* name, const char* interface) {
            return *name ? std::string(interface) : nameCell(NamedKind::Client, kUnnamedEntity, "", fn);
        };
        if (html) startRow();
        if (marked && !html) {
            const std::string cell =
                getClientNameA(row.o_srcClientDisplayName, row.srcClient) + "(" + locText(0x3D000420) + ")";
            insertData(cell.c_str(), "#FFFFFF", "LEFT", 1, 1);
        } else {
            insertData(end(row.srcClient, row.o_srcClientDisplayName).c_str(), state.colour, "LEFT", 2, 1,
                       marked && html);
        }
        insertData(endInterface(row.srcClient, row.srcInterface).c_str(), state.colour, "LEFT", 2, 1);
        insertData(end(row.destClient, row.o_destClientDisplayName).c_str(), state.colour, "LEFT", 2, 1, false);
        insertData(endInterface(row.destClient, row.destInterface).c_str(), state.colour, "LEFT", 2, 1);
        insertMsgData(state.messageId, state.colour, "LEFT", 2, 1);
        endRow();
    };

    int jobId = 0;
    if (!selectionJobId(fn, "RptGetInterfacePairs", jobId)) return 0;
    int rc = rec.setValues(jobId, rightsUserId(fn));
    if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), each);
    if (rc != 0)
        noteLookupError("data interface pairs", fn,
                        "Error getInterfacePairs. Error [" + std::string(rec.getErrorStr(rc)) + "]");
    return result;
}

// ---- remote software-update caches ------------------------------------------

namespace {

using SA = genReportsStorageAssociation;
const RptColumn<SA, RptGetUpdateCacheInfo_t> kUpdCacheInfo[] = {
    {0x3D00094E, {}, 0, nullptr, &SA::getUpdCache},
    {0x3D0000E8, {}, 0, nullptr, &SA::getInterface},
    {0x3D0000DE, {}, 0, nullptr, &SA::getOS},
    {0x3D0000E9, {}, 0, nullptr, &SA::getPlatform},
    {0x3D0000D8, {}, 0, nullptr, &SA::getVersion},
    {0x3D000065, {}, 0, nullptr, &SA::getStatus},
    {0x3D000789, {}, 0, nullptr, &SA::getCachePath},
    {0x3D00078A, {}, 0, nullptr, &SA::getAutoSyncWithHS},
    {0x3D00078B, {}, 0, nullptr, &SA::getCacheStatus},
    // Width 100: a row of its own across the table in HTML, no header cell.
    {0x3D00078D, {0, "LEFT", 1, true}, 0, nullptr, &SA::getAssociatedHCMA},
};

}  // namespace

RptCell genReportsStorageAssociation::getUpdCache(const RptGetUpdateCacheInfo_t& row) {
    // A cache without a display name is shown by its name.
    return RptCell::value(displayNameOr(row.o_updCacheDisplayName, row.o_updCachename));
}
RptCell genReportsStorageAssociation::getInterface(const RptGetUpdateCacheInfo_t& row) {
    return RptCell::value(row.o_nethostname);
}
RptCell genReportsStorageAssociation::getOS(const RptGetUpdateCacheInfo_t& row) { return RptCell::value(row.o_OSName); }
RptCell genReportsStorageAssociation::getPlatform(const RptGetUpdateCacheInfo_t& row) {
    return RptCell::value(row.o_hwName);
}
RptCell genReportsStorageAssociation::getVersion(const RptGetUpdateCacheInfo_t& row) {
    return RptCell::value(summarytexts::versionText(row.o_release, row.o_buildId));
}
RptCell genReportsStorageAssociation::getStatus(const RptGetUpdateCacheInfo_t& row) {
    return RptCell::value(locText(row.o_isEnabled == 1 ? 0x3D00018C : 0x3D00018D));
}
RptCell genReportsStorageAssociation::getCachePath(const RptGetUpdateCacheInfo_t& row) {
    return RptCell::value(row.o_CachePath);
}
RptCell genReportsStorageAssociation::getAutoSyncWithHS(const RptGetUpdateCacheInfo_t& row) {
    return RptCell::value(locText(row.o_atuoSyncWithHS == 1 ? 0x3D00018A : 0x3D00018B));
}
RptCell genReportsStorageAssociation::getCacheStatus(const RptGetUpdateCacheInfo_t& row) {
    const unsigned id = summarytexts::cacheStatusMessageId(row.o_cacheStatus);
    return RptCell::value(id ? locText(id) : std::string());
}
RptCell genReportsStorageAssociation::getAssociatedHCMA(const RptGetUpdateCacheInfo_t& row) {
    static const char* const fn = "genReportsStorageAssociation::getAssociatedHCMA";
    // The procedure lists the clients of the cache that the user may see.
    // Each client the cache serves is named as nameCell decides: one the
    // user may not see makes the list end in the hidden words, once, so that
    // a cache serving only such clients never reads as serving none.
    std::string list = row.o_clientList;
    if (getUserId() != 0) {
        APP_Client rec(nullptr);
        rec.setIsolationType(4);
        rec.setWhere("id IN (SELECT u.clientId FROM RptCsUpdateCacheClient u JOIN APP_Client c ON c.id = "
                     "u.cacheClientId WHERE c.name = ?)");
        rec.setWhereValues({DBBindValue::ofText(row.o_updCachename)});
        std::string hidden;
        const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            const std::string name = rec.getDataPtr()->name;
            const std::string words = nameCell(NamedKind::Client, rec.getDataPtr()->id, name, fn);
            if (words != name) hidden = words;
        });
        if (rc != 0) {
            noteLookupError("update cache client", fn,
                            "Error fetching the clients of update cache [" + std::string(row.o_updCachename) +
                                "]. Error [" + std::string(rec.getErrorStr(rc)) + "]");
            hidden = hiddenNameText();
        }
        if (!hidden.empty()) list += (list.empty() ? "" : ", ") + hidden;
    }
    if (isReportText()) return RptCell::value(list);
    char caption[2048];
    return RptCell::markup(htmlMarkup::raw(getSubtitledStr(caption, 0x3D00078D, true, false)).appendText(list));
}

bool genReportsStorageAssociation::getUpdCacheSource(const RptGetClients_t& row, htmlMarkup& cell) {
    cell = rowSubtitle(0x3D000785);
    // A client without an update cache says N/A after the caption, as its
    // delimited text does, not the caption alone; one whose cache the user
    // may not see says it is hidden, never none.
    if (row.o_UpdateCache && *row.o_UpdateCache)
        cell.appendText(row.o_UpdateCache);
    else
        cell.appendText(takesUpdatesFromHiddenCache(row.o_id) ? hiddenNameText() : locText(0x3D000171));
    return true;
}

bool genReportsStorageAssociation::takesUpdatesFromHiddenCache(int clientId) {
    static const char* const fn = "genReportsStorageAssociation::takesUpdatesFromHiddenCache";
    // The procedure names every cache the user may see: without a name, a
    // cache the client takes its updates from is one the user may not see.
    if (getUserId() == 0) return false;
    APP_Client rec(nullptr);
    rec.setIsolationType(4);
    rec.setWhere("id IN (SELECT cacheClientId FROM RptCsUpdateCacheClient WHERE clientId = ?)");
    rec.setWhereValues({DBBindValue::ofInt(clientId)});
    bool takes = false;
    const int rc = yvdbrow::oneRowExists(rec, rec.getDataPtr(), takes);
    if (rc == 0) return takes;
    noteLookupError("update cache", fn,
                    "Error fetching the update cache of client [" + std::to_string(clientId) + "]. Error [" +
                        std::string(rec.getErrorStr(rc)) + "]");
    return true;
}

int genReportsStorageAssociation::getRemoteUpdateCacheProperties() {
    static const char* const fn = "genReportsStorageAssociation::getRemoteUpdateCacheProperties";
    int jobId = 0;
    if (!selectionJobId(fn, "RptGetUpdateCacheInfo", jobId)) return GEN_REP_FAILURE;
    RptGetUpdateCacheInfo rec(nullptr);
    std::unique_ptr<RptColumnTable<genReportsStorageAssociation, RptGetUpdateCacheInfo_t>> table;
    int rc = rec.setValues(jobId);
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            if (!table) {
                table = std::make_unique<RptColumnTable<genReportsStorageAssociation, RptGetUpdateCacheInfo_t>>(
                    *this, kUpdCacheInfo);
                table->writeHeaderWithTitle(0x3D000BA6);
            }
            table->writeRow(*rec.getDataPtr());
        });
    if (table) table->end();
    if (rc != 0) {
        noteLookupError("remote update caches", fn,
                        "Error fetching info from RptGetUpdateCacheInfo. Error [" + std::string(rec.getErrorStr(rc)) +
                            "]");
        return GEN_REP_DB_ERROR;
    }
    if (!table) return GEN_REP_NO_DATA;
    return table->status() == GEN_REP_SUCCESS ? GEN_REP_SUCCESS : table->status();
}
