// genReportBase: the report's attachment name in mails, the web-console
// address for links in mails, the three links of a web report's mail, and
// the test whether a web report is the readiness check report.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "Db/Proc/GetCompanyURL.h"
#include "Db/Proc/GetReportGuidFromId.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvInternetGateway.h"
#include "YvWebConsole.h"
#include "genReportBase.h"
#include "rptConfigRecords.h"
#include "rptOptionFields.h"
#include "rptValueText.h"

namespace {

// Compared byte for byte in getWebReportNameById, so it has to match the database's spelling,
// lower case included.
const char* const kReadinessReportGuid = "bc9ab109-2819-4591-9f96-be988f851211";

std::string lower(std::string text) {
    // tolower is undefined for negative values, which a plain char above 0x7f can be; hence the
    // detour through unsigned char.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The setting as text; a database error is logged under fn and marks the
// report (the setting then reads as empty).
std::string advancedSetting(genReportBase& report, const char* fn, const wchar_t* key, const wchar_t* type) {
    std::wstring value;
    const int rc = getAdvanceSettingValue(key, L"Reports", type, 3, 2, value);
    std::string name;
    // The key is narrowed character by character for the log text, which works as long as setting
    // names are ASCII.
    for (const wchar_t* k = key; *k; ++k) name += static_cast<char>(*k);
    report.lookupFound(rc, fn, ("the setting " + name).c_str());
    std::string out;
    for (wchar_t w : value) {
        // The settings read here are addresses and flags: ASCII.
        out += w < 0x80 ? static_cast<char>(w) : '?';
    }
    return out;
}

// Bytes from 0x80 up are not counted as control characters, so the parts of UTF-8 letters pass the
// filters below.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The console root of an address: the text before its last "/webconsole";
// an address without it is its own root.
std::string consoleRootOf(const std::string& base) {
    // The last occurrence counts: "host/webconsole/login" gives "host".
    const size_t at = base.rfind("/webconsole");
    return at == std::string::npos ? base : base.substr(0, at);
}

// The web-report options' fields that the links read, by name.
int64_t webOptionId(const CNMessageBase& web, const char* name) {
    // A missing field reads as 0, which getReportUrl takes as no company or no particular web
    // server.
    return web.has(name) ? web.getInt64(std::string(name)) : 0;
}

}  // namespace

// Builds the name from the cleaned base, a time stamp and the extension. Cleaning comes before the
// stamp and the extension are added, so neither can be altered by it.
std::string genReportBase::attachmentNameFor(const std::string& base, long reportType, bool immediate,
                                             const std::string& scheduleName, time_t reportTime, bool multiFile,
                                             const std::string& extension) {
    std::string name = base;
    // Only the part from the last dot on is removed: "Jobs.html" becomes "Jobs", and the right
    // extension is added at the end.
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    std::string out;
    // Type 8012 also carries the schedule's name, unless the report was run immediately, and has
    // its own set of dropped characters. The 99-byte limit does not apply to it.
    if (reportType == 8012) {
        if (!immediate && !scheduleName.empty()) name += " - " + scheduleName;
        for (unsigned char c : name)
            if (!std::strchr("/:*?\"<>|", c) && !std::isspace(c) && !isControl(c)) out += static_cast<char>(c);
    } else {
        // Blanks and "/" go, and so do control characters and "\", which a
        // file name in a mail must not carry either; the name fits 99 bytes.
        for (unsigned char c : name)
            if (c != ' ' && c != '/' && c != '\\' && !isControl(c)) out += static_cast<char>(c);
        // utf8Prefix picks the cut so that a character of several bytes is not split. The stamp
        // and the extension come on top of the 99 bytes.
        out.resize(rptvt::utf8Prefix(out, 99));
    }
    struct tm t {};
    localtime_r(&reportTime, &t);
    char stamp[64];
    // tm counts years from 1900 and months from 0. March 5, 2024, 14:07:09 in server time gives
    // "_2024-03-05-14-07-09".
    std::snprintf(stamp, sizeof stamp, "_%04d-%02d-%02d-%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    // A report of several files is named as a .7z archive, whatever extension was passed in.
    return out + stamp + (multiFile ? std::string(".7z") : extension);
}

const char* genReportBase::getAttachmentName() {
    // The name is built once and kept, so mail and file agree. Changes to the schedule name or the
    // report time after the first call no longer affect it.
    if (m_attachmentName.empty()) {
        const CNMessageBase& common = m_reportOption.getObject(RptOption::commonOpt);
        std::string base = common.getString(RptCommon::fileNameTemplate);
        if (base.empty()) base = m_reportName;
        m_attachmentName = attachmentNameFor(base, m_reportType, m_isImmediate, m_schedName, m_reportTime,
                                             isMultiFileReport(), m_fileExtension ? m_fileExtension : "");
    }
    return m_attachmentName.c_str();
}

// The setting comes first, then the global parameter. The two give different shapes: the setting's
// address ends in "/", the parameter's ends in "/webconsole". url counts only when the result is
// true, since a rejected parameter value may still be in it.
bool genReportBase::getWebConsoleUrl(std::string& url) {
    static const char* const fn = "genReportBase::getWebConsoleUrl";
    EvDebug log;
    url = advancedSetting(*this, fn, L"sWebConsoleURLForEmail", L"STRING");
    if (!url.empty()) {
        log.debugLvl(3, fn, "Web console url [%s] found in regkey sWebConsoleURLForEmail to view Web Report.",
                     LIBCURL::YvInternetGateway::RedactUrl(url).c_str());
        if (url.back() != '/') url += '/';
        return true;
    }
    const int rc = rptcfg::getGlobalParamValue("WebConsoleURL", url);
    if (rc != 0) {
        log.error(fn, "Could not find webconsole URL from qzglobalparam. Error [%d]", rc);
        url.clear();
        return false;
    }
    const size_t at = url.rfind("/webconsole");
    if (at == std::string::npos) {
        log.error(fn, "Could not find proper webconsole URL [%s]", LIBCURL::YvInternetGateway::RedactUrl(url).c_str());
        return false;
    }
    // Whatever follows the last "/webconsole" is cut off: "host/webconsole/login.jsp" becomes
    // "host/webconsole".
    url.resize(at + std::strlen("/webconsole"));
    return true;
}

// Finds the console's base address, swaps in the company's address if wanted, joins the page,
// decodes and trims the link and checks its scheme. The outputs are filled along the way:
// scheduleUrl and consoleRoot can already be set when a later step returns false.
bool genReportBase::getReportUrl(std::string& reportUrl, std::string& scheduleUrl, std::string& consoleRoot) {
    static const char* const fn = "genReportBase::getReportUrl";
    EvDebug log;
    const CNMessageBase& web = m_reportOption.getObject(RptOption::webConsoleOptions);
    const CNMessageBase& common = m_reportOption.getObject(RptOption::commonOpt);
    const long long webServerId = webOptionId(web, "webServerId");
    const long long companyId = webOptionId(web, "companyId");

    std::string base;
    if (!getWebConsoleUrl(base)) {
        std::vector<std::string> list;
        bool found = false;
        // Once an address is found, the remaining calls do nothing. The order of the calls is thus
        // the order of preference: the company, then the chosen web server, then the general list.
        auto ask = [&](long long server, long long company) {
            if (!found && GetWebConsoleURLList(list, 0, server, company) == 1 && !list.empty()) found = true;
        };
        if (companyId != 0) ask(-1, companyId);
        ask(webServerId, 0);
        ask(0, 0);
        if (!found) return false;
        base = list.front();
    }
    log.debug(fn, "Generating report using web console [%s].", LIBCURL::YvInternetGateway::RedactUrl(base).c_str());

    std::string relative = web.getString(std::string("relativeUrl"));
    // The setting's address ends in "/": the page is joined with one slash.
    scheduleUrl = platform::joinPath(base, "/reports/reports.jsp?page=scheduleSettings");

    const std::vector<CNMessageBase>& externalGroups = common.getList(RptCommon::EmailExternalUserGroups);
    // A present but empty list names no company: the general road.
    if (common.getInt64(RptCommon::endUserSecurity) != 0 && !externalGroups.empty() &&
        advancedSetting(*this, fn, L"UseCompanyUrlInReportMails", L"BOOLEAN") == "true") {
        log.debug(fn, "Indivdual emails is set with company users. Will give url for company domain in report email.");
        const int64_t groupId = externalGroups.front().getInt64(std::string("userGroupId"));
        GetCompanyURL company(nullptr);
        company.setValues(static_cast<int>(groupId));
        const int rc = company.getOneRow(company.getDataPtr(), false);
        if (rc != 0 && rc != DB_NO_DATA && rc != DB_MORE_THAN_ONE_ROW)
            noteLookupError("GetCompanyURL", fn,
                            std::string("The company's web address could not be read: ") + company.getErrorStr(rc));
        // Without exactly one row the base found above stays in use. No row and several rows are
        // not recorded as lookup errors.
        if (rc == 0) {
            const std::string domain = company.getDataPtr()->primaryDomain;
            // "NA" as the domain ends the search without a link; the general address is not used
            // in its place.
            if (domain == "NA") return false;
            base = domain + "/webconsole";
            log.debug(fn, "Obtained company url as [%s].", LIBCURL::YvInternetGateway::RedactUrl(base).c_str());
            // The page address is still encoded at this point, so "=" has to be searched for as
            // "%3D". The id runs up to the next "%": "reportId%3D42%26x" gives "42".
            const std::string marker = "reportId%3D";
            const size_t at = relative.find(marker);
            if (at != std::string::npos) {
                const size_t start = at + marker.size();
                size_t end = relative.find('%', start);
                if (end == std::string::npos) end = relative.size();
                const std::string id = relative.substr(start, end - start);
                log.debug(fn, "Fetching report guid for report id = [%s].", id.c_str());
                // Only a number names a report; anything else is not looked up.
                const bool digits =
                    !id.empty() && id.size() <= 19 && id.find_first_not_of("0123456789") == std::string::npos;
                if (!digits) {
                    log.error(fn, "The report id [%s] of the report link is not a number; no GUID is looked up.",
                              id.c_str());
                } else {
                    GetReportGuidFromId guid(nullptr);
                    guid.setValues(id.c_str());
                    const int grc = guid.getOneRow(guid.getDataPtr(), false);
                    if (grc != 0 && grc != DB_NO_DATA && grc != DB_MORE_THAN_ONE_ROW)
                        noteLookupError(
                            "GetReportGuidFromId", fn,
                            std::string("The web report's GUID could not be read: ") + guid.getErrorStr(grc));
                    if (grc == 0) {
                        const std::string text = guid.getDataPtr()->reportGUID;
                        log.debug(fn, "Report url will be crated with guid [%s].", text.c_str());
                        // Only the id is exchanged for the GUID; the encoded text on both sides of
                        // it stays, so the link can be decoded as a whole below.
                        relative.replace(start, end - start, text);
                    }
                }
            }
        }
    }

    // Taken after the company step, so the root belongs to the address that the report link really
    // uses.
    consoleRoot = consoleRootOf(base);
    std::string link = base + relative;

    // The gateway is used here for its URLDecode alone; if it cannot be initialized, there is no
    // report link.
    LIBCURL::YvInternetGateway gateway(&m_event);
    if (gateway.initialize(LIBCURL::PROTOCOL_HTTP, LIBCURL::JOB_DOWNLOAD) != 0) {
        log.error(fn, "Internet Gateway (Lib curl wrapper) initialization failed with error [%s]",
                  gateway.getErrorMsg().c_str());
        return false;
    }
    log.debugLvl(6, fn, "Internet Gateway (Lib curl wrapper) initialized successfully");
    std::string decoded;
    gateway.URLDecode(link, decoded);

    // The flag is searched for in a lower-case copy of the decoded link, so its spelling does not
    // matter, while the path below has to match exactly.
    if (lower(decoded).find("isadminconsolereport=true") != std::string::npos) {
        const std::string from = "webconsole/reportsplus/reportViewer.jsp";
        const std::string to = "adminconsole/#/reportDetails";
        // The search goes on behind the inserted text, so a replacement is never scanned again and
        // the loop ends.
        for (size_t at = decoded.find(from); at != std::string::npos; at = decoded.find(from, at + to.size()))
            decoded.replace(at, from.size(), to);
        // A report of the admin console has its schedule page there too, so the schedule link is
        // rebuilt on the same root with the task and subtask ids.
        scheduleUrl = consoleRootOf(scheduleUrl) + "/adminconsole/#/reportScheduleDetails/" + std::to_string(m_taskId) +
                      "/" + std::to_string(m_subTaskId) + "?nav=ReportSchedules";
    }

    // The link ends before the paging and export keys.
    const std::string low = lower(decoded);
    // Lower-casing keeps the length, so positions found in low are valid in decoded.
    const size_t pageSize = low.find("pagesize");
    // "exporttype" is searched for only in front of "pagesize", so a hit is the earlier of the two
    // and becomes the cut. Without one, the cut is at "pagesize", and with neither the link stays
    // whole.
    const size_t exportType = low.substr(0, pageSize == std::string::npos ? low.size() : pageSize).find("exporttype");
    const size_t cut = exportType != std::string::npos ? exportType : pageSize;
    if (cut != std::string::npos) decoded.resize(cut);

    std::string twice;
    // Undoes a second layer of encoding: "%253D" has become "%3D" after the first pass and becomes
    // "=" here. The scheme is tested afterwards, on the text that is really sent.
    gateway.URLDecode(decoded, twice);
    // Only a web address is linked; the mail escapes it where it enters HTML.
    const std::string scheme = lower(twice.substr(0, 8));
    if (scheme.compare(0, 7, "http://") != 0 && scheme.compare(0, 8, "https://") != 0) {
        log.error(fn, "The report link is not an http or https address; the mail carries no report link.");
        reportUrl.clear();
        return false;
    }
    reportUrl.clear();
    for (char c : twice) {
        // A double quote would end an HTML attribute around the link, so it is written in its
        // encoded form.
        if (c == '"')
            reportUrl += "%22";
        else
            reportUrl += c;
    }
    return true;
}

// Returns a flag and not a name: 1 if the id belongs to the readiness report, 0 for any other
// report and also when the GUID cannot be read.
int genReportBase::getWebReportNameById(int webReportId) {
    static const char* const fn = "genReportBase::getWebReportNameById";
    GetReportGuidFromId guid(nullptr);
    const std::string id = std::to_string(webReportId);
    guid.setValues(id.c_str());
    const int rc = guid.getOneRow(guid.getDataPtr(), false);
    // A missing or ambiguous row is an ordinary "no"; other codes are recorded as lookup errors
    // before 0 is returned.
    if (rc != 0 && rc != DB_NO_DATA && rc != DB_MORE_THAN_ONE_ROW)
        noteLookupError("GetReportGuidFromId", fn,
                        std::string("The web report's GUID could not be read: ") + guid.getErrorStr(rc));
    const std::string text = rc == 0 ? guid.getDataPtr()->reportGUID : "";
    return text == kReadinessReportGuid ? 1 : 0;
}
