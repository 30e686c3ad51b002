// FTP and SFTP upload of finished report files.
//
// sendReports uploads one local file into one remote folder through the
// platform's gateway.  Server URL, user and password come from the report's
// own upload details or, when the report has none, from the domain's default
// upload server (the global parameter REPORT_SETTINGS_FTP_HTTP_CREDENTIALS).
// A URL holding "sftp://" (any case) selects SFTP, whose server must be in
// the known-hosts file; anything else is FTP (FTPS by the gateway's
// settings).  URLs are logged without user information; passwords are never
// logged and are wiped after use.
#pragma once

#include "YVPassword.h"

#include <functional>
#include <string>

class CNMessageBase;

// Names of the global parameters: the default upload servers (the XML of an
// EVGui::ReportSettingReq) and the proxy switch (an integer).
#define REPORT_SETTINGS_FTP_HTTP_CREDENTIALS "ReportSettingsFtpHttpCredentials"
#define REPORT_SETTINGS_FTP_IGNORE_PROXY "ReportSettingsFtpIgnoreProxy"

// Upload protocol of the report options.
enum RptProtocolType : int { RPT_PROTOCOL_NONE = 0, RPT_PROTOCOL_FTP = 1, RPT_PROTOCOL_HTTP = 2 };

// Upload server settings: the report's own (TMMsg::RptFtpDetails: URL field
// 2, credential object field 1 with user name 1 and password 2) or the
// default entry.  The password is in its stored, encrypted form.
struct RptFtpServer {
    bool urlSet = false;
    std::string url;
    bool credentialsSet = false;
    std::string userName;
    pstring password;
};

class uploadRpt {
public:
    enum Result {
        UPLOAD_OK = 0,
        UPLOAD_NO_DEFAULT_SETTINGS = 1,
        UPLOAD_GATEWAY_FAILED = 2,
        UPLOAD_UNUSED = 3,
        UPLOAD_FAILED = 4,
        UPLOAD_UNSUPPORTED_PROTOCOL = 5,
    };

    // Reader of the domain's default upload servers: fills the FTP entry and
    // the HTTP entry; false when the global parameter cannot be read.
    using DefaultsReader = std::function<bool(RptFtpServer& ftp, RptFtpServer& http)>;
    // Reader of the proxy switch REPORT_SETTINGS_FTP_IGNORE_PROXY; false
    // when it is not set (the proxy is used).  The database's own reader
    // tells a read that failed apart: then the upload stops with 1.
    using IgnoreProxyReader = std::function<bool(long& value)>;

    explicit uploadRpt(unsigned long long value);
    ~uploadRpt();

    // 0 uploaded; 1 no default settings (or the proxy switch could not be
    // read); 2 gateway not made, initialised or
    // connected; 4 the upload failed; 5 the protocol is not FTP (nothing is
    // sent: this is a failure, not a silent success).
    int sendReports(const char* localFile, RptProtocolType protocol, const char* remoteFolder,
                    const RptFtpServer* details);
    // Why the last sendReports did not upload, in words that say what
    // failed (the server's or the SFTP layer's own words at the end in
    // brackets); empty after an upload.
    const std::string& lastError() const { return m_error; }
    // Raises the job event of a result (none for 0).
    void getReportErrorStr(char* buffer, int result);
    void setHTTPReportOption();
    void setHTTPReportOption(const char* url, const char* user, const char* password);

    // Where the global parameters come from (the database by default;
    // null goes back to it).
    static void setDefaultsReader(DefaultsReader reader);
    static void setIgnoreProxyReader(IgnoreProxyReader reader);

    // A TMMsg::RptFtpDetails message as upload server settings.
    static void readFtpDetails(const CNMessageBase& details, RptFtpServer& server);
    // The XML of an EVGui::ReportSettingReq: its FTP and HTTP entries; false
    // when it does not parse as one.
    static bool parseReportSettings(const std::string& xml, RptFtpServer& ftp, RptFtpServer& http);

private:
    unsigned long long m_value;
    std::string m_hiveCellId;
    std::string m_error;
};
