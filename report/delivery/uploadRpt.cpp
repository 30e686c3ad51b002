/*
 * Uploads one finished report file to an FTP or SFTP server through a libcurl gateway, and turns
 * upload results into events. The server comes either from the report's own details or from a
 * global parameter holding serialized settings, and both forms go through the same field reader.
 * An upload settles server and password first, then sets up the gateway, applies the proxy
 * setting, connects and sends. The two replaceable readers are process-wide state behind one
 * mutex, while the last gateway error and the cell id belong to the object.
 */
#include "report/delivery/uploadRpt.h"

#include "CNMessageBase.h"
#include "DBtable.h"
#include "rptConfigRecords.h"
#include "EvDebug.h"
#include "EvEvent.h"
#include "YVPlatformInfo.h"
#include "YvInternetGateway.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Guards both readers below. Users copy a reader under the lock and call the copy after releasing
// it, so a slow reader blocks nobody and one that calls a setter does not deadlock on this
// non-recursive mutex.
std::mutex g_readersLock;
uploadRpt::DefaultsReader g_defaults;
uploadRpt::IgnoreProxyReader g_ignoreProxy;

// One global parameter's value (its current row); false when there is no
// row or the read fails.
bool globalParam(const char* name, std::string& value) { return rptcfg::getGlobalParamValue(name, value) == 0; }

// An installed reader replaces the global parameter entirely: when it returns false, the parameter
// is not tried as a fallback.
bool readDefaults(RptFtpServer& ftp, RptFtpServer& http) {
    uploadRpt::DefaultsReader reader;
    {
        std::lock_guard<std::mutex> g(g_readersLock);
        reader = g_defaults;
    }
    if (reader) return reader(ftp, http);
    std::string xml;
    return globalParam(REPORT_SETTINGS_FTP_HTTP_CREDENTIALS, xml) && uploadRpt::parseReportSettings(xml, ftp, http);
}

// 0 when read, DB_NO_DATA when not set (or not a number), otherwise the
// database error.
int readIgnoreProxy(long& value) {
    uploadRpt::IgnoreProxyReader reader;
    {
        std::lock_guard<std::mutex> g(g_readersLock);
        reader = g_ignoreProxy;
    }
    // A reader can only say yes or no, so its false counts as "not set" and never as a database
    // error that would stop the upload.
    if (reader) return reader(value) ? 0 : DB_NO_DATA;
    long long number = 0;
    // The int range keeps the cast to long below lossless even where long has 32 bits.
    const int rc = rptcfg::getGlobalParamNumber(REPORT_SETTINGS_FTP_IGNORE_PROXY, INT_MIN, INT_MAX, number);
    if (rc == rptcfg::kGlobalParamInvalid) return DB_NO_DATA;
    if (rc != 0) return rc;
    value = static_cast<long>(number);
    return 0;
}

// The class name is taken from the entry itself, so one function serves the ftp and the http
// settings. If a field name is unknown, server stays as it came in, which is why callers pass a
// freshly reset one.
void readServer(const CNMessageBase& entry, RptFtpServer& server) {
    CNFieldRef url{}, cred{}, user{}, password{};
    const std::string cls = entry.getClassName();
    if (!CNFieldRefByName(cls, "url", url) || !CNFieldRefByName(cls, "credentials", cred) ||
        !CNFieldRefByName("TMMsg::RptFtpCredentials", "userName", user) ||
        !CNFieldRefByName("TMMsg::RptFtpCredentials", "password", password))
        return;
    server.urlSet = entry.isSet(url);
    server.url = entry.getString(url);
    server.credentialsSet = entry.isSet(cred);
    const CNMessageBase& c = entry.getObject(cred);
    server.userName = c.getString(user);
    pstring stored;
    if (c.getPString(password, stored)) server.password = stored;
}

std::string hiveCellId() {
    long id = 2;  // the local managed domain
    YVPlatformInfo().getNumber("DeroVazez", "nHiveCellId", &id);
    return std::to_string(id);
}

}  // namespace

uploadRpt::uploadRpt(unsigned long long value) : m_value(value) {}
uploadRpt::~uploadRpt() = default;

void uploadRpt::readFtpDetails(const CNMessageBase& details, RptFtpServer& server) {
    server = RptFtpServer();
    readServer(details, server);
}

// Both outputs are reset only after the text has been parsed, so a false return leaves the
// caller's values untouched.
bool uploadRpt::parseReportSettings(const std::string& xml, RptFtpServer& ftp, RptFtpServer& http) {
    CNMessageBase request("EVGui::ReportSettingReq");
    if (!request.isValid() || request.unserialize(xml) != 0) return false;
    const CNMessageBase& settings = request.getObject("settings");
    ftp = RptFtpServer();
    http = RptFtpServer();
    readServer(settings.getObject("ftp"), ftp);
    readServer(settings.getObject("http"), http);
    return true;
}

// Setting an empty reader brings back the read of the global parameter.
void uploadRpt::setDefaultsReader(DefaultsReader reader) {
    std::lock_guard<std::mutex> g(g_readersLock);
    g_defaults = std::move(reader);
}

void uploadRpt::setIgnoreProxyReader(IgnoreProxyReader reader) {
    std::lock_guard<std::mutex> g(g_readersLock);
    g_ignoreProxy = std::move(reader);
}

int uploadRpt::sendReports(const char* localFile, RptProtocolType protocol, const char* remoteFolder,
                           const RptFtpServer* details) {
    EvDebug log;
    const char* fn = "uploadRpt::sendReports";
    m_error.clear();
    m_hiveCellId = hiveCellId();
    if (protocol != RPT_PROTOCOL_FTP) {
        log.error(fn, "Unsupported option HTTP upload.");
        return UPLOAD_UNSUPPORTED_PROTOCOL;
    }
    std::string file = localFile ? localFile : "";
    std::string folder = remoteFolder ? remoteFolder : "";

    std::string url, user;
    YVSecureText password;
    // Custom details count only when URL and credentials are both set. With a URL but no
    // credentials, the URL is ignored too and everything comes from the defaults, so the two
    // sources are never mixed.
    if (details && details->urlSet && details->credentialsSet) {
        url = details->url;
        user = details->userName;
        if (!details->password.getPlainPassword(password)) {
            log.error(fn, "Cannot decrypt the upload password of the report.");
            return UPLOAD_NO_DEFAULT_SETTINGS;
        }
        log.debugLvl(6, fn, "Retrieved FTP Credentials from custom settings for the report. ");
    } else {
        RptFtpServer ftp, http;
        if (!readDefaults(ftp, http)) {
            log.error(fn, "Failed to get FTP Credentials.");
            return UPLOAD_NO_DEFAULT_SETTINGS;
        }
        url = ftp.url;
        user = ftp.userName;
        if (!ftp.password.getPlainPassword(password)) {
            log.error(fn, "Failed to get FTP Credentials.");
            return UPLOAD_NO_DEFAULT_SETTINGS;
        }
        log.debugLvl(6, fn, "Retrieved FTP Credentials from default settings. ");
    }
    std::string shownUrl = LIBCURL::YvInternetGateway::RedactUrl(url);

    // The nothrow form returns null instead of throwing, which the check below relies on. The
    // gateway is given a pointer to log, which is declared earlier and therefore outlives it.
    std::unique_ptr<LIBCURL::YvInternetGateway> gateway(new (std::nothrow) LIBCURL::YvInternetGateway(&log));
    if (!gateway) {
        log.error(fn, "Internet Gateway object creation (new) failed.");
        return UPLOAD_GATEWAY_FAILED;
    }
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    bool sftp = lower.find("sftp://") != std::string::npos;
    LIBCURL::ProtocolType kind = sftp ? LIBCURL::PROTOCOL_SFTP : LIBCURL::PROTOCOL_FTP;
    if (gateway->initialize(kind, LIBCURL::JOB_UPLOAD) != 0) {
        log.error(fn, "Internet Gateway (Lib curl wrapper) initialization failed with error [%s]",
                  gateway->getErrorMsg().c_str());
        return UPLOAD_GATEWAY_FAILED;
    }
    log.debugLvl(6, fn, "Internet Gateway (Lib curl wrapper) initialized successfully");
    gateway->setHCID(m_hiveCellId);
    gateway->setURL(url);
    gateway->setURLUserName(user);
    gateway->setURLPassword(password.str());
    // The wipe has to come after the gateway has been given the password.
    password.wipe();
    if (sftp) gateway->setFTPAuthentication(2);

    long ignoreProxy = 0;
    const int proxyRc = readIgnoreProxy(ignoreProxy);
    // Three outcomes: 0 uses the value read, DB_NO_DATA carries on with 0 and leaves the proxy
    // alone, and any other code ends the upload before connecting.
    if (proxyRc != 0 && proxyRc != DB_NO_DATA) {
        // Not "use the proxy": the upload does not go out on a guess.
        log.error(fn, "The FTP proxy setting cannot be read: %s", DBtable::errorCodeText(proxyRc));
        return UPLOAD_NO_DEFAULT_SETTINGS;
    }
    if (proxyRc != 0) {
        log.debugLvl(3, fn, "Failed to get FTP Ignore proxy setting.");
        ignoreProxy = 0;
    }
    if (ignoreProxy != 0) gateway->DisableProxy();

    if (gateway->connect() != 0) {
        // The text is copied into the object because the gateway is destroyed on return. Failures
        // before this point leave m_error empty.
        m_error = gateway->getErrorMsg();
        log.error(fn, "Failed to establish http connection. Error [%s]", m_error.c_str());
        return UPLOAD_GATEWAY_FAILED;
    }
    std::vector<YvCURL::commandInfo> commands;
    if (gateway->uploadFile(file, folder, commands) != 0) {
        m_error = gateway->getErrorMsg();
        log.error(fn, "Failed to establish upload report file [%s] to FTP server [%s]. Error [%s]", file.c_str(),
                  shownUrl.c_str(), m_error.c_str());
        return UPLOAD_FAILED;
    }
    log.debug(fn, "Uploaded report file [%s] to ftp server [%s]", file.c_str(), shownUrl.c_str());
    return UPLOAD_OK;
}

// The text buffer is not written; the result is reported as an event. Result 2 raises 0x2300052D,
// 0 raises nothing, and values outside 0 to 4, negative ones included, share 0x23000530.
void uploadRpt::getReportErrorStr(char*, int result) {
    uint32_t id = 0;
    switch (result) {
        case 0: return;
        case 1: id = 0x2300052C; break;
        case 2: id = 0x2300052D; break;
        case 3: id = 0x2300052E; break;
        case 4: id = 0x2300052F; break;
        default: id = 0x23000530; break;
    }
    EvEvent ev;
    ev.MajorEvent(id, 0, 0);
}

void uploadRpt::setHTTPReportOption() {
    RptFtpServer ftp, http;
    if (!readDefaults(ftp, http)) {
        EvDebug log;
        log.error("uploadRpt::setHTTPReportOption", "Failed to get HTTP password.");
        return;
    }
    YVSecureText password;
    http.password.getPlainPassword(password);
    // An empty URL or user name is passed on as null, not as an empty string.
    setHTTPReportOption(http.url.empty() ? nullptr : http.url.c_str(),
                        http.userName.empty() ? nullptr : http.userName.c_str(), password.c_str());
}

void uploadRpt::setHTTPReportOption(const char*, const char*, const char*) {}
