// getReportSetting: what the job's common report options and the server's
// settings say about this run, handed to the report object; the copy
// objects of the alternate web server and of the save-to location.
//
// Style sheets (format 10): the path from the options is used only when it
// names, after resolving every link and "..", a regular file ending in
// ".xsl" inside the style-sheet store ("<software dir>/Reports/XSLs") or one
// of the folders of [Reports] "sStyleSheetRoots" (";"-separated).  Any other
// path is refused and the report is written without a style sheet.  With
// share credentials the sheet is copied into the report folder when the
// stored password can be decrypted.
#include "EvReportMgr.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Db/Proc/TM_GetJobOption.h"
#include "Db/Tbl/TM_SubTask.h"
#include "EvAdmTask.h"
#include "EvEvent.h"
#include "EvReportXSL.h"
#include "YVPassword.h"
#include "YVPlatformInfo.h"
#include "YvFileCopy.h"
#include "genReportBase.h"
#include "report/delivery/copyRpt.h"
#include "rptConfigRecords.h"
#include "rptOptionFields.h"

namespace {

const char* const kFn = "EvReportMgr::getReportSetting";

// The platform's global parameters of the alternate web server: the
// current row of each (rptcfg); 0 when the value was read.
int iisParam(const char* name, std::string& value) { return rptcfg::getGlobalParamValue(name, value); }

// A number parameter, whole and in range (a value that is not is logged).
int iisParam(const char* name, int& value, int minimum = INT_MIN, int maximum = INT_MAX) {
    long long number = 0;
    const int rc = rptcfg::getGlobalParamNumber(name, minimum, maximum, number);
    if (rc == 0) value = static_cast<int>(number);
    return rc;
}

std::string softwareDirectory(bool& ok) {
    YVPI_PlatformBase base;
    const char* focus = YVPI_Focus::getFocus();
    ok = focus && *focus && base.setFocus(focus);
    return ok ? base.getSoftwareDirectory() : std::string();
}

std::string canonical(const std::string& path) {
    char buffer[PATH_MAX];
    if (!::realpath(path.c_str(), buffer)) return "";
    return buffer;
}

bool under(const std::string& path, const std::string& root) {
    if (root.empty()) return false;
    std::string r = root.back() == '/' ? root : root + "/";
    return path.compare(0, r.size(), r) == 0;
}

// A style sheet named in the options: "[TAVOLYHOME]" at its start stands
// for the software directory; the default sheet of the report kind's
// folder in the style-sheet store is written when it is not there yet (the
// store writes it too when its sheets are first listed).
std::string styleSheetFromStore(const std::string& given, unsigned long long reportType, unsigned long long locale) {
    static const std::string kHome = "[TAVOLYHOME]";
    if (given.compare(0, kHome.size(), kHome) != 0) return given;
    bool ok = false;
    const std::string software = softwareDirectory(ok);
    if (!ok || software.empty()) return given;
    const std::string path = software + given.substr(kHome.size());
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return path;
    EvReportXSL store(reportType, locale);
    if (store.initialize() && path == store.getFolder() + "/sample1.xsl") store.createDefaultXSLFile();
    return path;
}

// The canonical path of an acceptable style sheet, or "" with the reason.
std::string allowedStyleSheet(const std::string& given, std::string& why) {
    std::string path = canonical(given);
    if (path.empty()) {
        why = "it cannot be resolved";
        return "";
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
        return "";
    }
    if (path.size() < 4 || strcasecmp(path.c_str() + path.size() - 4, ".xsl") != 0) {
        why = "it is not an \".xsl\" file";
        return "";
    }
    bool ok = false;
    std::vector<std::string> roots;
    std::string software = softwareDirectory(ok);
    if (ok) roots.push_back(software + "/Reports/XSLs");
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    std::string configured;
    if (info.getString("Reports", "sStyleSheetRoots", configured)) {
        size_t start = 0;
        while (start <= configured.size()) {
            size_t end = configured.find(';', start);
            if (end == std::string::npos) end = configured.size();
            if (end > start) roots.push_back(configured.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const auto& root : roots) {
        std::string r = canonical(root);
        if (under(path, r)) return path;
    }
    why = "it lies outside the style-sheet folders";
    return "";
}

}  // namespace

void EvReportMgr::getReportSetting(const CNMessageBase* options, EvAdmTask* task) {
    EvEvent event;
    if (!m_report || !options) return;
    const CNMessageBase& common = *options;

    TM_SubTask subTask(nullptr);
    subTask.setIsolationType(4);

    // User and locale.
    if (common.isSet(RptCommon::userId)) m_report->setUserId(static_cast<long>(common.getInt64(RptCommon::userId)));
    if (common.isSet(RptCommon::locale)) {
        const CNMessageBase& locale = common.getObject(RptCommon::locale);
        if (locale.isSet(RptLocale::localeId))
            m_report->setLocaleId(static_cast<long>(locale.getInt64(RptLocale::localeId)));
    }

    // Output options.
    const CNMessageBase& output = common.getObject(RptCommon::outputOptions);
    const bool formatSet = output.isSet(RptOutput::format);
    const long format = static_cast<long>(output.getInt64(RptOutput::format));
    if (formatSet) {
        if (format == 6 || format == 14) {
            m_convertToPdf = true;
        } else if (format == 10 && output.isSet(RptOutput::styleSheet)) {
            const std::string given = styleSheetFromStore(output.getString(RptOutput::styleSheet), m_reportType,
                                                          static_cast<unsigned long long>(m_report->getLocaleId()));
            std::string why;
            const std::string sheet = allowedStyleSheet(given, why);
            if (sheet.empty()) {
                event.error(kFn, "The style sheet [%s] is refused: %s.", logValue(given).c_str(), why.c_str());
            } else {
                m_report->setStyleSheet(sheet.c_str());
                pstring password;
                if (output.isSet(RptOutput::credentialsGiven) && output.isSet(RptOutput::userName) &&
                    !output.getString(RptOutput::userName).empty() &&
                    output.getPString(RptOutput::password, password) && !password.empty()) {
                    YVSecureText clear;
                    if (!YVPassword::decrypt(password.getStoredPassword(), clear)) {
                        event.debugLvl(6, kFn, "Cannot Decrypt password");
                    } else {
                        bool ok = false;
                        std::string target = softwareDirectory(ok);
                        if (!ok) event.debugLvl(6, kFn, "failed to Get Tavoly Home directory from registry");
                        target += "/Reports";
                        target += sheet.substr(sheet.rfind('/'));
                        if (!platform::copyFile(sheet, target)) {
                            event.debugLvl(6, kFn, "failed to copy file from [%s] to [%s]", sheet.c_str(),
                                           target.c_str());
                            m_report->setStyleSheet(sheet.c_str());
                        } else {
                            m_report->setStyleSheet(target.c_str());
                        }
                    }
                }
            }
        }
        m_report->setIsCompressed(output.getInt64(RptOutput::compress) != 0);
        m_report->setFormat(format);
        if (format == 12) m_report->setFormatToXML();
    }

    // Delimiter.
    if (output.isSet(RptOutput::delimiter)) {
        std::string delimiter = output.getString(RptOutput::delimiter);
        bool blank = delimiter.size() >= 2 && delimiter[1] == ' ';
        m_report->m_delimiterBlank = blank;
        if (blank) delimiter.erase(1, 1);
        m_report->setTextDelim(delimiter.c_str());
    }

    // Offsite-storage customer id and template type.
    if (output.isSet(RptOutput::ironMountainCustomerId))
        m_report->setIronMontainId(output.getString(RptOutput::ironMountainCustomerId).c_str());
    if (common.isSet(RptCommon::reportTemplateType))
        m_report->setRptTemplate(static_cast<int>(common.getInt64(RptCommon::reportTemplateType)));

    // XML form of the backup job summaries.
    if (((formatSet && format == 1) || format == 6 || format == 14) &&
        common.getInt64(RptCommon::reportTemplateType) == 1) {
        switch (m_reportType) {
            case 7715:
            case 7716:
            case 7717:
            case 7744:
            case 7758:
            case 7788:
            case 7792:
            case 8003: m_report->setFormatToXML(); break;
            default: break;
        }
    }

    // Task.
    if (task) {
        m_report->setOwnerId(static_cast<long>(task->getOwnerId()));
        m_report->setTaskId(static_cast<long>(task->getTaskId()));
        m_report->setSubTaskId(static_cast<long>(task->getSubTaskId()));
        // Schedule name: the name of the task's one sub-task.
        // Several sub-tasks name no schedule; a read that failed ends the
        // report with 3.
        subTask.setWhere("taskId = ?");
        subTask.setWhereValues({DBBindValue::ofInt(static_cast<long long>(task->getTaskId()))});
        int rc = subTask.getOneRow(subTask.getDataPtr(), false, -1, 0);
        if (rc == DB_MORE_THAN_ONE_ROW) rc = DB_NO_DATA;
        if (m_report->lookupFound(rc, kFn, "the schedule name") && subTask.getDataPtr()->subTaskName[0])
            m_report->setSchedName(subTask.getDataPtr()->subTaskName, std::strlen(subTask.getDataPtr()->subTaskName));
    }

    // Alternate web server.  A parameter that is missing (or a number that
    // is not one) is left out; one that cannot be read ends the report
    // with 3.
    auto found = [this](int rc, const char* name) {
        if (rc == rptcfg::kGlobalParamInvalid) return false;
        return m_report->lookupFound(rc, kFn, (std::string("the global parameter ") + name).c_str());
    };
    std::string selected;
    if (!m_localReport && found(iisParam("IISServerSelected", selected), "IISServerSelected") && !selected.empty() &&
        selected != "0" && selected != "false") {
        m_altWebServerCopy = new copyRpt();
        std::string name;
        if (!found(iisParam("IISServerName", name), "IISServerName")) {
            event.debugLvl(6, kFn, "Failed to get IIS server name");
        } else {
            std::snprintf(m_altWebServerHost, 1024, "%s", name.c_str());
            if (isIPv6Address()) {
                size_t slash = name.find('/');
                std::string host =
                    "[" + name.substr(0, slash) + "]" + (slash == std::string::npos ? "" : name.substr(slash));
                std::snprintf(m_altWebServerHost, 1024, "%s", host.c_str());
            }
        }
        bool ok = false;
        std::string software = softwareDirectory(ok);
        m_altWebServerCopy->setMountPath(software + "/Reports/Mount_" + std::to_string(m_jobId));
        std::string location;
        if (!found(iisParam("IISServerInstallLocation", location), "IISServerInstallLocation")) {
            event.debugLvl(6, kFn, "Failed to get Tavoly Path on the IIS server [%s]", m_altWebServerHost);
        } else {
            for (char& c : location)
                if (c == '\\') c = '/';
            if (!location.empty() && location.back() != '/') location += "/";
            location += "Reports";
            std::snprintf(m_altWebServerReportDir, sizeof m_altWebServerReportDir, "%s", location.c_str());
        }
        std::string user, password;
        if (found(iisParam("IISServerUserName", user), "IISServerUserName"))
            m_altWebServerCopy->setUser(user.c_str());
        else
            event.debugLvl(6, kFn, "Failed to get user name");
        if (found(iisParam("IISServerPassword", password), "IISServerPassword"))
            m_altWebServerCopy->setPassword(password.c_str());
        else
            event.debugLvl(6, kFn, "Failed to get user password");
        int protocol = 0;
        if (found(iisParam("IISServerHttpProtocol", protocol), "IISServerHttpProtocol"))
            m_altWebServerProtocol = protocol;
        int port = 0;
        std::string portText;
        const char* portName = m_altWebServerProtocol == 2 ? "IISServerSSLPort" : "IISServerPort";
        if (found(rptcfg::getGlobalParamPort(portName, port), portName)) portText = std::to_string(port);
        if (!portText.empty()) {
            std::string host = m_altWebServerHost;
            size_t slash = host.find('/');
            std::string rewritten =
                host.substr(0, slash) + ":" + portText + (slash == std::string::npos ? "" : host.substr(slash));
            std::snprintf(m_altWebServerHost, 1024, "%s", rewritten.c_str());
        }
    }

    // Save-to location.
    const CNMessageBase& saveTo = common.getObject(RptCommon::saveToLocation);
    if (common.isSet(RptCommon::saveToLocation) && saveTo.isSet(RptSaveTo::destination) &&
        !saveTo.getString(RptSaveTo::destination).empty()) {
        std::string destination = saveTo.getString(RptSaveTo::destination);
        size_t open = destination.rfind('['), close = destination.rfind(']');
        if (open != std::string::npos && close != std::string::npos && open < close)
            for (size_t i = open; i <= close; ++i)
                destination[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(destination[i])));
        size_t at = destination.find("[TAVOLYHOME]");
        if (at != std::string::npos) {
            bool ok = false;
            destination.replace(at, 12, softwareDirectory(ok));
            event.debug(kFn, "Destination Location - [%s]", logValue(destination).c_str());
        }
        m_saveToLocationCopy = new copyRpt();
        m_saveToLocationCopy->setDestination(destination.c_str());
        if (saveTo.isSet(RptSaveTo::networkShare) && saveTo.getInt64(RptSaveTo::networkShare) != 0) {
            if (saveTo.isSet(RptSaveTo::userName) && !saveTo.getString(RptSaveTo::userName).empty())
                m_saveToLocationCopy->setUser(saveTo.getString(RptSaveTo::userName).c_str());
            TM_GetJobOption option(nullptr);
            option.setValues(static_cast<long long>(m_jobId), 865606497LL);
            // A password that cannot be read ends the report with 3.
            if (m_report->lookupFound(option.getOneRow(option.getDataPtr(), true, -1, 0), kFn, "the share password") &&
                option.getDataPtr()->value && option.getDataPtr()->value[0])
                m_saveToLocationCopy->setPassword(option.getDataPtr()->value);
            else
                event.debug(kFn, "Failed to get user password for JobId [%ld]", static_cast<long>(m_jobId));
        }
    }
}
