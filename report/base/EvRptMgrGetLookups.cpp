// Database and platform lookups of the manager's helper functions.
#include <algorithm>

#include "DBtable.h"
#include "Db/Proc/GetOnlineHelpLink.h"
#include "Db/Tbl/APP_ClientGroupAssoc.h"
#include "EvDebug.h"
#include "EvRptMgrGet.h"
#include "YVPlatformInfo.h"
#include "rptConfigRecords.h"

namespace {

// The address of the stored procedure GetOnlineHelpLink (o_IISServer);
// false when it gives no row.
bool onlineHelpLinkFromDatabase(std::string& address) {
    GetOnlineHelpLink proc(nullptr);
    proc.setValues();
    int count = 0;
    // Any non-zero answer counts as no row and sends getDocWebSiteURL on to the global parameters.
    if (proc.getNextRow(proc.getDataPtr(), &count) != 0) return false;
    const char* value = proc.getDataPtr()->o_IISServer;
    // Each character is kept as one byte, as the platform's wide round trip does.
    address = value ? value : "";
    return true;
}

// The documentation link of the global parameters
// ("LinkToDocumentationWebSite"); 0 when one is configured.
int documentationLinkFromGlobalParameters(std::string& link) {
    return rptcfg::getGlobalParamValue("LinkToDocumentationWebSite", link);
}

}  // namespace

// The list is emptied first, so ids from an earlier call do not mix with this group's.
bool getClientsListInClientGroup(int clientGroupId, std::vector<uint64_t>& clients) {
    clients.clear();
    APP_ClientGroupAssoc rec(nullptr);
    rec.setWhere("clientGroupId = ?");
    rec.setWhereValues({DBBindValue::ofInt(clientGroupId)});
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        // A 32-bit id, sign-extended; each client once, in first-seen order.
        uint64_t id = static_cast<uint64_t>(static_cast<int64_t>(rec.getDataPtr()->clientId));
        // The linear search keeps the order in which the rows arrive, which sorting or a set would
        // lose.
        if (std::find(clients.begin(), clients.end(), id) == clients.end()) clients.push_back(id);
    });
    if (rc == 0) return true;
    EvDebug log;
    log.error("getClientsListInClientGroup", "Error fetching client list for clientGroupId [%d]. Error [%s]",
              clientGroupId, rec.getErrorStr(rc));
    return false;
}

std::string getDocWebSiteURL() {
    EvDebug log;
    const char* kSource = "genReportBase::getDocWebSiteURL";
    std::string address;
    if (onlineHelpLinkFromDatabase(address)) {
        log.debugLvl(8, kSource, "Picked up URL for online help: [%s]", logValue(address).c_str());
    } else {
        std::string link;
        int rc = documentationLinkFromGlobalParameters(link);
        // The parameter must be both readable and non-empty; otherwise the installation's setting
        // is asked.
        if (rc == 0 && !link.empty()) {
            address = link;
            log.debugLvl(8, kSource,
                         "Did not find alternate documentation URL configured. Picked up default URL for online help: "
                         "[%s]",
                         address.c_str());
        } else {
            YVPlatformInfo info;
            info.setFocus(YVPI_Focus::getFocus());
            // The default is put in place before the read, so that it stands when the setting is
            // absent.
            address = "https://documentation.example.com";
            info.getString("Reports", "sDefaultDocumentationUrl", address);
            log.debugLvl(8, kSource, "Using default URL for online help:[%d] [%s]", rc, address.c_str());
        }
    }
    size_t dash = address.find('-');
    if (dash != std::string::npos) address.replace(dash, std::min<size_t>(2, address.size() - dash), "//");
    static const std::string kArticle = "/article";
    // The size test guards the unsigned subtraction in the comparison against wrapping.
    if (address.size() >= kArticle.size() &&
        address.compare(address.size() - kArticle.size(), kArticle.size(), kArticle) == 0) {
        address.erase(address.size() - 7);
    } else {
        YVPI_PlatformBase platformBase;
        platformBase.setFocus(YVPI_Focus::getFocus());
        std::string version = platformBase.getVersion();
        // Only the part before the first dot is used: version "11.3" adds "/v11/". A version
        // without a dot is taken whole.
        address += "/v" + version.substr(0, version.find('.')) + "/";
    }
    return address;
}
