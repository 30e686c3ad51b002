// genReportBase: the database lookups of the header, the section-file names
// and the event cells.  Each sits behind one small function; a lookup that
// finds nothing reads as "not found".  A database error is never "not
// found": it is logged and marks the report (databaseFailed), which then
// ends with GEN_REP_DB_ERROR.
#include "genReportBase.h"

#include "DBtable.h"
#include "Db/Tbl/APP_Client.h"
#include "Db/Tbl/SimMiniBrand.h"
#include "YVPlatformInfo.h"
#include "rptConfigRecords.h"

bool genReportBase::lookupFound(int rc, const char* fn, const char* what) {
    if (rc == 0) return true;
    if (rc != DB_NO_DATA) {
        m_event.error(fn, "Reading %s failed: database error [%d/%s].", what, rc, DBtable::errorCodeText(rc));
        databaseFailed();
    }
    return false;
}

// Brand name of the installation: the row of SimMiniBrand for the brand id
// of the platform settings ([Platform] "nMiniBrandId", default 1).  A brand
// that is not there leaves the name empty; so does a database error, which
// also marks the report.
bool genReportBase::headerBrandName(std::string& name) {
    name.clear();
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    int brandId = 1;
    info.getNumber("Platform", "nMiniBrandId", &brandId);
    SimMiniBrand brand(nullptr);
    brand.setIsolationType(4);
    brand.setWhere("MiniBrandId = ?");
    brand.setWhereValues({DBBindValue::ofInt(brandId)});
    int rc = brand.getOneRow(brand.getDataPtr(), false);
    if (rc != 0) {
        m_event.error("genReportBase::insertLicenseSummaryRptHeader",
                      "Failed to get the miniBrand name for miniBrandId [%d]. Error [%s]", brandId,
                      brand.getErrorStr(rc));
        if (rc != DB_NO_DATA) databaseFailed();
        return false;
    }
    name = brand.getDataPtr()->name;
    return true;
}

// Advanced setting "bAppendJobIdtoFileName" (relative path "Reports", type
// "BOOLEAN", entity type 3, entity id 2) equals "true".
bool genReportBase::appendJobIdToFileName() {
    std::wstring value;
    const int rc = getAdvanceSettingValue(L"bAppendJobIdtoFileName", L"Reports", L"BOOLEAN", 3, 2, value);
    return lookupFound(rc, "genReportBase::appendJobIdToFileName", "the setting bAppendJobIdtoFileName") &&
           value == L"true";
}

// The events of a job: "<id> [<client>/<subsystem>]", " [<local time>]: "
// (": " without a time) and the message text.  In HTML the list follows the
// localised sub-title and its line break, and each event starts with the list
// mark (the list's own mark-up; the texts are escaped); in text (plain form)
// the events are separated by line breaks (the field writer makes them
// blanks).
htmlMarkup genReportBase::eventListText(int jobIdHigh, int jobIdLow) {
    long long jobId =
        (static_cast<long long>(static_cast<unsigned int>(jobIdHigh)) << 32) | static_cast<unsigned int>(jobIdLow);
    std::vector<rptcfg::JobEvent> events;
    const int rc = rptcfg::getJobEvents(jobId, static_cast<int>(m_locId), events);
    if (rc != 0 && rc != DB_NO_DATA) {
        m_event.error("genReportBase::eventListText", "The events of job [%lld] cannot be read: error [%d].", jobId,
                      rc);
        databaseFailed();
    }
    hideUnseenEventClients(events);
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
