// genReportBase: the database lookups of the header, the section-file names
// and the event cells.  Each sits behind one small function; a lookup that
// finds nothing, or fails, reads as "not found" (and a failure is logged).
#include "genReportBase.h"

#include "DBtable.h"
#include "Db/Tbl/APP_Client.h"
#include "Db/Tbl/APP_HiveCell.h"
#include "Db/Tbl/SimMiniBrand.h"
#include "YVPlatformInfo.h"
#include "rptConfigRecords.h"

// Domain id, management-server name and address of the local domain (the
// management server's own domain, row 2 of the domains).  The name is the
// server client's display name or name, as m_useClientDisplayName chooses.
bool genReportBase::headerDomainInfo(unsigned long& id, std::string& name, std::string* address)
{
    APP_HiveCell domain(nullptr);
    domain.setIsolationType(4);
    domain.setWhere("id = %d", 2);
    int rc = domain.getOneRow(domain.getDataPtr(), false);
    if (rc != 0) {
        if (rc != DB_NO_DATA)
            m_event.error("genReportBase::getHiveCellInfo", "HiveCell::getOneRow() failed error [%d/%s].", rc,
                          domain.getErrorStr(rc));
        return false;
    }
    id = static_cast<unsigned long>(static_cast<unsigned int>(domain.getDataPtr()->number));
    if (address) *address = domain.getDataPtr()->ipAddress;
    std::string clientName, displayName;
    int clientId = domain.getDataPtr()->clientId;
    rptcfg::getClientName(clientId, clientName);
    rptcfg::getClientDisplayName(clientId, displayName);
    name = getClientNameA(displayName.empty() ? clientName.c_str() : displayName.c_str(), clientName.c_str());
    return true;
}

// Brand name of the installation: the row of SimMiniBrand for the brand id
// of the platform settings ([Platform] "nMiniBrandId", default 1).  A failed
// lookup is logged and leaves the name empty.
bool genReportBase::headerBrandName(std::string& name)
{
    name.clear();
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    int brandId = 1;
    info.getNumber("Platform", "nMiniBrandId", &brandId);
    SimMiniBrand brand(nullptr);
    brand.setIsolationType(4);
    brand.setWhere("MiniBrandId = %d", brandId);
    int rc = brand.getOneRow(brand.getDataPtr(), false);
    if (rc != 0) {
        m_event.error("genReportBase::insertLicenseSummaryRptHeader",
                      "Failed to get the miniBrand name for miniBrandId [%d]. Error [%s]", brandId,
                      brand.getErrorStr(rc));
        return false;
    }
    name = brand.getDataPtr()->name;
    return true;
}

// Advanced setting "bAppendJobIdtoFileName" (relative path "Reports", type
// "BOOLEAN", entity type 3, entity id 2) equals "true".
bool genReportBase::appendJobIdToFileName()
{
    std::wstring value;
    getAdvanceSettingValue(L"bAppendJobIdtoFileName", L"Reports", L"BOOLEAN", 3, 2, value);
    return value == L"true";
}

// The events of a job: "<id> [<client>/<subsystem>]", " [<local time>]: "
// (": " without a time) and the message text.  In HTML the list follows the
// localised sub-title and its line break, and each event starts with the list
// mark (the list's own mark-up; the texts are escaped); in text (plain form)
// the events are separated by line breaks (the field writer makes them
// blanks).
htmlMarkup genReportBase::eventListText(int jobIdHigh, int jobIdLow)
{
    long long jobId = (static_cast<long long>(static_cast<unsigned int>(jobIdHigh)) << 32) |
                      static_cast<unsigned int>(jobIdLow);
    std::vector<rptcfg::JobEvent> events;
    rptcfg::getJobEvents(jobId, static_cast<int>(m_locId), events);
    htmlMarkup out;
    if (events.empty()) return out;
    const bool text = isTextCode();
    if (!text) out.appendText(locText(0x3D00017F)).appendRaw("<BR>");
    bool first = true;
    for (const rptcfg::JobEvent& e : events) {
        std::string line = std::to_string(e.id) + " [" + e.client + "/" + e.subsystem + "]";
        if (e.timeSource > 0) {
            char buffer[1024];
            buffer[0] = '\0';
            GetLocYvTime(static_cast<long>(e.timeSource), buffer);
            line += std::string(" [") + buffer + "]: ";
        } else {
            line += ": ";
        }
        line += e.text;
        if (text) {
            if (!first) out.appendRaw(std::string(), "\n");
            out.appendRaw(std::string(), line);
        } else {
            out.appendRaw(m_listMark).appendText(line);
        }
        first = false;
    }
    return out;
}
