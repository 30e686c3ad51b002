// Database and platform lookups of the manager's helper functions.
#include <algorithm>

#include "EvDebug.h"
#include "EvRptMgrGet.h"
#include "YVPlatformInfo.h"

namespace {

// The address of the stored procedure GetOnlineHelpLink (o_IISServer);
// false when it gives no row.
bool onlineHelpLinkFromDatabase(std::string& /*address*/)
{
    return false;
}

// The global parameters' documentation link; 0 when one is configured.
int documentationLinkFromGlobalParameters(std::string& /*link*/)
{
    return 1;
}

}  // namespace

bool getClientsListInClientGroup(int /*clientGroupId*/, std::vector<uint64_t>& clients)
{
    clients.clear();
    return true;
}

// Tries the sources in order, database, global parameters, then platform setting, and the first
// that yields an address wins. Whichever it was, the address then passes through the same dash and
// suffix steps below.
std::string getDocWebSiteURL()
{
    EvDebug log;
    const char* kSource = "genReportBase::getDocWebSiteURL";
    std::string address;
    if (onlineHelpLinkFromDatabase(address)) {
        log.debugLvl(8, kSource, "Picked up URL for online help: [%s]", address.c_str());
    } else {
        std::string link;
        int rc = documentationLinkFromGlobalParameters(link);
        // A return of 0 with an empty link still falls through to the platform setting, so the log
        // line there can show rc 0.
        if (rc == 0 && !link.empty()) {
            address = link;
            log.debugLvl(8, kSource,
                         "Did not find alternate documentation URL configured. Picked up default URL for online help: "
                         "[%s]",
                         address.c_str());
        } else {
            YVPlatformInfo info;
            info.setFocus(YVPI_Focus::getFocus());
            // Set before the lookup because the result of getString is not checked.
            address = "https://documentation.example.com";
            info.getString("Reports", "sDefaultDocumentationUrl", address);
            log.debugLvl(8, kSource, "Using default URL for online help:[%d] [%s]", rc, address.c_str());
        }
    }
    size_t dash = address.find('-');
    if (dash != std::string::npos) address.replace(dash, std::min<size_t>(2, address.size() - dash), "//");
    static const std::string kArticle = "/article";
    if (address.size() >= kArticle.size() &&
        address.compare(address.size() - kArticle.size(), kArticle.size(), kArticle) == 0) {
        address.erase(address.size() - 7);
    } else {
        YVPI_PlatformBase platformBase;
        platformBase.setFocus(YVPI_Focus::getFocus());
        std::string version = platformBase.getVersion();
        // Only the part before the first dot is used, so "11.32" adds "/v11/"; a version without a
        // dot is taken whole.
        address += "/v" + version.substr(0, version.find('.')) + "/";
    }
    return address;
}
