// The configuration summary's search-engine section: one block of rows per
// content-index engine (AppGetCloudListWithStatus), its name, description
// and number of indexed objects over the rows of its nodes, one row per
// node with its occupied space, JVM memory and the main settings of its
// index configuration.
//
// Each node is a row of its own; the engine's cells span the node rows
// actually written (an engine whose node list is empty gets one row with
// the not-available text across the node columns; one whose list cannot be
// read gets a line there that says so and why).  Rows
// and table are closed on every path; a read that fails ends the section
// there with what it wrote, and the report with 3.  The section returns 1
// when it wrote an engine.
#include <climits>
#include <string>
#include <vector>

#include "ContentIndexEngine.h"
#include "Db/Proc/AppGetCloudListWithStatus.h"
#include "Db/Tbl/APP_ComponentProp.h"
#include "Db/Tbl/RA2SearchServerCoreInfo.h"
#include "EvDebug.h"
#include "EvSecurityMgr.h"
#include "YVAgentInfo.h"
#include "YVClient.h"
#include "YvPortability.h"
#include "genRepStatus.h"
#include "genReportsStorageAssociation.h"
#include "rptValueText.h"

namespace {

constexpr uint32_t kTitle = 0x3D00ECBB;
constexpr uint32_t kNotAvailable = 0x3D000171;
// "The nodes of this search engine could not be listed:" and the reason.
constexpr uint32_t kNodesNotListed = 0x3D00FB64;
constexpr int kWidth = 12;
constexpr int kNodeColumns = 9;
constexpr const char* kWhite = "#FFFFFF";
const uint32_t kCaptions[kWidth] = {0x3D00ECBC, 0x3D00009D, 0x3D00008F, 0x3D0005F2, 0x3D000C87, 0x3D000C50,
                                    0x3D000C51, 0x3D000C52, 0x3D000C53, 0x3D000C54, 0x3D000C55, 0x3D000C88};

struct NodeCell {
    std::string text;
    const char* align;
};

}  // namespace

int genReportsStorageAssociation::insertFastServerInfo() {
    static const char* const fn = "genReportsStorageAssociation::insertFastServerInfo";
    EvDebug log;
    EvVisibilityCheck visibility(getLocaleId());
    if (!visibility.hasEV(getUserId(), 25, m_hiveCellId)) {
        if (visibility.lastError() != 0) {
            // Not answered: denied, and the report ends with 3.
            log.error(fn, "Could not tell whether user [%ld] may view search engines. Error [%d]", getUserId(),
                      visibility.lastError());
            markSectionDatabaseError();
        } else {
            log.debugLvl(3, fn, "User [%ld] does not have permission to view search engines", getUserId());
        }
        return 0;
    }
    const std::string notAvailable = locText(kNotAvailable);
    const bool text = isReportText();

    AppGetCloudListWithStatus clouds(nullptr);
    clouds.setValues(0, 0, 0);
    RA2SearchServerCoreInfo core(nullptr);
    bool started = false;
    bool stopped = false;
    bool failed = false;

    const int rc = yvdbrow::forEachRow(clouds, clouds.getDataPtr(), [&] {
        if (stopped) return;
        const AppGetCloudListWithStatus_t& cloud = *clouds.getDataPtr();
        if (!started) {
            insertTableTitle(kTitle, kWidth);
            startRow();
            for (uint32_t caption : kCaptions) insertTableHeader(caption, 1, 1);
            // Delimited text: a line ends where the next begins.
            if (!text) endRow();
            started = true;
        }
        ContentIndexEngine engine(cloud.cloudId);
        std::vector<unsigned long> nodes, roles;
        std::string error;
        const int listRc = engine.getCloudClientList(nodes, roles, error);
        // Where the nodes should be, an engine whose list was not had says
        // so, and why.
        std::string nodesUnread;
        if (listRc != 0) {
            log.error(fn, "Error [%d-%s] returned from getCloudClientList.", listRc, error.c_str());
            nodes.clear();
            nodesUnread = locText(kNodesNotListed);
            nodesUnread += " " + (error.empty() ? notAvailable : error) + ".";
        }

        // The engine's three cells.
        std::string description;
        // An engine without a description reads N/A on the page as in
        // delimited text.
        if (engine.getDescription(description) != 0 ||
            description.find_first_not_of(" \t\r\n") == std::string::npos)
            description = notAvailable;
        long long objects = 0;
        bool counted = false;
        core.setWhere("cloudId = ?");
        core.setWhereValues({DBBindValue::ofInt(cloud.cloudId)});
        const int sumRc = yvdbrow::forEachRow(core, core.getDataPtr(), [&] {
            const RA2SearchServerCoreInfo_t& c = *core.getDataPtr();
            objects += c.CollectionSize + c.numFiles + c.numEmails;
            counted = true;
        });
        if (sumRc != 0) {
            log.error(fn,
                      "Error [%d-%s] returned while fetching row for num objects from RA2SearchServerCoreInfo "
                      "table.",
                      sumRc, core.getErrorStr(sumRc));
            failed = true;
        } else if (!counted) {
            counted = engine.getNumberOfObjects(objects) == 0;
        }
        char number[rptvt::kTextBufSize];
        const std::string objectsText = counted ? std::string(getNumStr(number, objects)) : notAvailable;

        // The node rows, gathered so that the engine's cells span them.
        std::vector<std::vector<NodeCell>> rows;
        rows.reserve(nodes.size());
        for (unsigned long node : nodes) {
            if (node > static_cast<unsigned long>(INT_MAX)) continue;
            const int nodeId = static_cast<int>(node);
            std::vector<NodeCell> row;
            row.reserve(kNodeColumns);
            std::string name;
            if (YVClient(nodeId).getDisplayName(name) != 0) name = notAvailable;
            row.push_back({name, "LEFT"});
            core.setWhere(
                "clientid = ? and ((CoreRoles & 8 != 0) OR (CoreRoles & 16 != 0)) AND CloudId NOT IN (SELECT "
                "CloudId FROM RA2cloud with (NOLOCK))");
            core.setWhereValues({DBBindValue::ofInt(nodeId)});
            int coreRc = core.getOneRow(core.getDataPtr(), false);
            if (coreRc == 0) {
                const RA2SearchServerCoreInfo_t& c = *core.getDataPtr();
                log.debugLvl(8, fn, "Found entries for SOLR Search engines [%ld] in RA2SearchServerCoreInfo table",
                             static_cast<long>(nodeId));
                row.push_back({getNumStr(number, c.OccupiedSpace / 1048576LL), "RIGHT"});
                long first = 2048, second = 512;
                getJVMMemoryForCIEngine(node, first, second);
                row.push_back({getNumStr(number, static_cast<long long>(first)), "RIGHT"});
                row.push_back({getNumStr(number, static_cast<long long>(second)), "RIGHT"});
                std::string ram = "128", merge = "30", timeout = "300", limit = "50", preview = locText(0x3D00018C);
                getConfigPropForCIEngine(node, ram, merge, timeout, limit, preview, cloud.engineType);
                row.push_back({ram, "RIGHT"});
                row.push_back({merge, "RIGHT"});
                row.push_back({timeout, "RIGHT"});
                row.push_back({limit, "RIGHT"});
                row.push_back({preview, "LEFT"});
            } else if (coreRc == DB_NO_DATA) {
                long long size = 0;
                ClientProperties(nodeId).getFastIndexSize(size);
                row.push_back({size < 0 ? notAvailable : rptvt::fixedText(static_cast<double>(size) / 1048576.0, 3),
                               "RIGHT"});
                for (int i = 0; i < 7; ++i) row.push_back({notAvailable, "LEFT"});
            } else {
                log.error(fn,
                          "Error [%d-%s] returned while fetching row for occupied space from "
                          "RA2SearchServerCoreInfo table.",
                          coreRc, core.getErrorStr(coreRc));
                failed = true;
                stopped = true;
                break;
            }
            rows.push_back(std::move(row));
        }

        // Written: the engine's cells over its rows (one row when none).
        const int span = rows.empty() ? 1 : static_cast<int>(rows.size());
        for (int i = 0; i < span; ++i) {
            startRow(kWhite);
            if (i == 0 || text) {
                // Delimited text repeats the engine's cells on every line.
                insertData(cloud.cloudName, kWhite, "LEFT", 1, span);
                insertData(description.c_str(), kWhite, "LEFT", 1, span);
                insertData(objectsText.c_str(), kWhite, i == 0 ? "LEFT" : "RIGHT", 1, span);
            }
            if (rows.empty()) {
                const std::string& none = nodesUnread.empty() ? notAvailable : nodesUnread;
                if (text) {
                    insertData(none.c_str(), kWhite, "LEFT");
                    for (int c = 1; c < kNodeColumns; ++c) insertData(notAvailable.c_str(), kWhite, "LEFT");
                } else {
                    insertData(none.c_str(), kWhite, "LEFT", kNodeColumns, 1);
                }
            } else {
                for (const NodeCell& cell : rows[static_cast<size_t>(i)])
                    insertData(cell.text.c_str(), kWhite, cell.align);
            }
            if (!text) endRow();
        }
    });
    if (rc != 0 && !stopped) {
        log.debug(fn, "Error fetching search engine cloud info. Error[%s]", clouds.getErrorStr(rc));
        failed = true;
    }
    if (started) endTable();
    if (failed) markSectionDatabaseError();
    return started ? 1 : 0;
}

int genReportsStorageAssociation::getJVMMemoryForCIEngine(unsigned long clientId, long& first, long& second) {
    static const char* const fn = "getJVMMemoryForCIEngine";
    EvDebug log;
    log.debugLvl(7, fn,
                 "Get ComponentProperty for componentId=%ld AND (propertyTypeId=%d OR propertyTypeId=%d) AND "
                 "modified=0",
                 static_cast<long>(clientId), 1027, 1028);
    APP_ComponentProp props(nullptr);
    props.setWhere("componentId=? AND (propertyTypeId=? OR propertyTypeId=?) AND componentType=3 AND modified=0");
    props.setWhereValues({DBBindValue::ofInt(static_cast<long long>(clientId)), DBBindValue::ofInt(1027),
                          DBBindValue::ofInt(1028)});
    const int rc = yvdbrow::forEachRow(props, props.getDataPtr(), [&] {
        const APP_ComponentProp_t& p = *props.getDataPtr();
        if (p.propertyTypeId == 1027) first = p.longVal;
        if (p.propertyTypeId == 1028) second = p.longVal;
    });
    if (rc != 0) {
        log.debugLvl(3, fn, "Failed to get value for [jvmMs] and [jvmMx]. Error [%d:%s].", rc, props.getErrorStr(rc));
        noteLookupError("search-engine settings", fn, "the engine's JVM memory could not be read");
    }
    return rc;
}

int genReportsStorageAssociation::getConfigPropForCIEngine(unsigned long clientId, std::string& ramBuffer,
                                                           std::string& mergeFactor, std::string& timeout,
                                                           std::string& streamLimit, std::string& imagePreview,
                                                           int engineType) {
    static const char* const fn = "getConfigPropForCIEngine";
    EvDebug log;
    unsigned long release = 15;
    if (clientId <= static_cast<unsigned long>(INT_MAX)) YVClient(static_cast<int>(clientId)).getReleaseId(release);
    log.debugLvl(7, fn, "Get ComponentProperty for componentId=%ld AND propertyTypeId=%d AND modified=0",
                 static_cast<long>(clientId), 1025);
    APP_ComponentProp props(nullptr);
    props.setWhere("componentId=? AND propertyTypeId=? AND modified=0");
    props.setWhereValues({DBBindValue::ofInt(static_cast<long long>(clientId)), DBBindValue::ofInt(1025)});
    const int rc = props.getOneRow(props.getDataPtr(), false);
    if (rc == DB_NO_DATA) return 0;
    if (rc != 0) {
        log.debugLvl(3, fn, "Failed to get ComponentProp . Error [%d:%s]", rc, props.getErrorStr(rc));
        noteLookupError("search-engine settings", fn, "the engine's configuration could not be read");
        return rc;
    }
    const std::string config = props.getDataPtr()->stringVal ? props.getDataPtr()->stringVal : "";
    ramBuffer = getValueFromConfigXML(config, "<ramBufferSizeMB>", engineType, release);
    mergeFactor = getValueFromConfigXML(config, "<mergeFactor>", engineType, release);
    // The time-out is kept in milliseconds and shown in seconds; a value that
    // is not a whole number counts as 0 (and so shows the default).
    long long millis = 0;
    if (!platform::parseDecimal(getValueFromConfigXML(config, "stellentTimeOut\">", 1, 15), LLONG_MIN, LLONG_MAX,
                                millis))
        millis = 0;
    timeout = std::to_string(millis / 1000);
    streamLimit = getValueFromConfigXML(config, "singleStreamSizeLimit\">", 1, 15);
    imagePreview = locText(getValueFromConfigXML(config, "ifImgPreivewForPPT\">", 1, 15) == "true" ? 0x3D00018C
                                                                                                      : 0x3D00018D);
    if (ramBuffer.empty()) ramBuffer = "128";
    if (mergeFactor.empty()) mergeFactor = "30";
    if (timeout == "0") timeout = "300";
    if (streamLimit.empty()) streamLimit = "50";
    return 0;
}

std::string genReportsStorageAssociation::getValueFromConfigXML(const std::string& xml, const std::string& tag,
                                                                int engineType, unsigned long releaseId) {
    size_t at = xml.find(tag);
    if (releaseId == 15 && at != std::string::npos && engineType == 1 &&
        (tag == "<ramBufferSizeMB>" || tag == "<mergeFactor>"))
        at = xml.find(tag, at + 1);
    if (at == std::string::npos) return std::string();
    const size_t end = xml.find("</", at);
    if (end == std::string::npos) return std::string();
    const size_t from = at + tag.size();
    return end > from ? xml.substr(from, end - from) : std::string();
}
