// HTTP, FTP and SFTP client of the platform (libcurl).
//
// A gateway serves one request road: initialize() with the protocol and the
// job kind, the setters, connect() (checks that the server answers on its
// port; the login happens with the transfer), then uploadFile() or
// downloadFile().  Every call returns 0 on success; getErrorMsg() gives the
// text of the last failure.  URLs in texts and logs never carry user
// information (RedactUrl).
//
// Settings, section [InternetGateway] of settings.ini:
//   sSFTPKnownHostsFile  OpenSSH known_hosts file for SFTP host keys; default
//                        "<base home>/known_hosts".  A host whose key is not
//                        listed, or listed with another key, is refused.
//   sSFTPPrivateKeyFile  private key for SFTP public-key login (optional)
//   sSFTPPublicKeyFile   its public key (optional)
//   nFTPUseTLS           0 plain FTP, 1 TLS when the server offers it (the
//                        default), 2 TLS required (FTPS); "ftps://" URLs
//                        always use TLS
//   bAllowPlainAuth      1 lets an FTP login go without TLS (logged); by
//                        default a login needs TLS: with nFTPUseTLS 1 the
//                        server must then offer it, with 0 the upload is refused
//   sProxy               proxy for uploads and downloads, e.g.
//                        "http://proxy.example:3128" or "socks5://host:1080"
//                        (without it libcurl's environment variables apply);
//                        FTP and SFTP pass an HTTP proxy through a CONNECT
//                        tunnel, and connect() then checks the proxy's port
//                        instead of the server's
//   sCAFile              certificates to verify TLS servers with (default:
//                        the system's)
//   nVerifyPeer          1 (default) verifies TLS certificates and host
//                        names; 0 turns that off and each request logs it
//   nConnectTimeoutSeconds  default 20
//   nTransferTimeoutSeconds limit of one transfer when the caller sets no
//                        time-out (setTimeOut); default 600
#pragma once

#include <functional>
#include <string>
#include <vector>

class EvDebug;

namespace YvCURL {
// One request header: name and value.
struct commandInfo {
    std::string name;
    std::string value;
};
}  // namespace YvCURL

namespace LIBCURL {

enum ProtocolType { PROTOCOL_FTP = 1, PROTOCOL_HTTP = 2, PROTOCOL_HTTPS = 3, PROTOCOL_SFTP = 4 };
enum JobType { JOB_DOWNLOAD = 1, JOB_REQUEST = 2, JOB_UPLOAD = 3 };

// [InternetGateway] nFTPUseTLS.
constexpr int kFtpTlsNever = 0;
constexpr int kFtpTlsWhenOffered = 1;
constexpr int kFtpTlsRequired = 2;

class YvInternetGateway {
public:
    explicit YvInternetGateway(EvDebug* log = nullptr);
    ~YvInternetGateway();
    YvInternetGateway(const YvInternetGateway&) = delete;
    YvInternetGateway& operator=(const YvInternetGateway&) = delete;

    int initialize(ProtocolType protocol, JobType job);
    void setHCID(const std::string& id) { m_hcid = id; }
    void setURL(const std::string& url) { m_url = url; }
    void setURLUserName(const std::string& user) { m_user = user; }
    void setURLPassword(const std::string& password);
    // SFTP authentication kinds: 1 password, 2 password or public key.
    void setFTPAuthentication(int kind) { m_sshAuth = kind; }
    void setTimeOut(long seconds) { m_timeout = seconds; }
    void setIgnoreCertificateErrors(bool on) { m_ignoreCertErrors = on; }
    void DisableProxy() { m_noProxy = true; }

    // Checks that the server of the URL answers on its port.
    int connect();
    // Uploads the local file into the remote folder under its own name
    // (the last component of the local path).  Missing folders are created.
    int uploadFile(const std::string& localFile, const std::string& remoteFolder,
                   const std::vector<YvCURL::commandInfo>& commands);
    // Downloads "<URL><relative>" into localFile (HTTP and HTTPS): 0 for a
    // 2xx answer with the body written.
    int downloadFile(const std::string& relative, const std::string& localFile,
                     const std::vector<YvCURL::commandInfo>& headers);
    // HTTP status of the last request (0 when none).
    long getResponseCode() const { return m_response; }
    std::string getErrorMsg() const { return m_error; }
    // The URL without "user:password@".
    static std::string RedactUrl(const std::string& url);

private:
    bool setCommon(void* curl, char* errbuf);
    int fail(const std::string& text);

    EvDebug* m_log;
    ProtocolType m_protocol = PROTOCOL_FTP;
    JobType m_job = JOB_UPLOAD;
    bool m_initialized = false;
    std::string m_hcid;
    std::string m_url;
    std::string m_user;
    std::string m_password;
    int m_sshAuth = 1;
    long m_timeout = 0;
    bool m_ignoreCertErrors = false;
    bool m_noProxy = false;
    long m_response = 0;
    std::string m_error;
    std::function<size_t(const char*, size_t)> m_bodyFilter;

public:
    // ---- web-console downloads ---------------------------------------------
    // Downloads url (a full URL, or a path that follows the URL of setURL)
    // into localPath and writes the response headers, as received, into
    // headerPath (created anew with mode 0600; a file left there by an
    // earlier attempt is replaced, a link is never followed; an empty
    // headerPath writes no header file).  0 for a 2xx
    // answer with the body written; the header file is left for the
    // caller, who removes it.
    int downloadFile(const std::string& localPath, const std::string& url, const std::string& headerPath,
                     const std::vector<YvCURL::commandInfo>& headers);
    // What a caller uses of a download's body may end before the body does
    // (the first records of a long list): the filter is given each piece of
    // the body as it arrives and answers how many of its bytes to keep.  An
    // answer below the piece's size keeps those bytes and ends the transfer
    // there, and the download counts as complete with what was kept.  It
    // holds for the downloads that follow until it is set again (an empty
    // filter keeps the whole body).
    void setBodyFilter(std::function<size_t(const char* data, size_t size)> keep) { m_bodyFilter = std::move(keep); }
    // Percent-encoding of a query value (everything but unreserved
    // characters) and its inverse ("+" stays "+"); 0 on success.
    int URLEncode(const std::string& in, std::string& out);
    int URLDecode(const std::string& in, std::string& out);
    // true: TLS peers are verified (certificate and host name); false:
    // certificate errors are ignored, and each request logs that.
    void setSecured(bool secured) { m_ignoreCertErrors = !secured; }
};

}  // namespace LIBCURL

// Splits a full URL into its base (scheme, "://", user information, host
// and port) and the rest (path, query and fragment, from the first "/",
// "?" or "#" after the host).  False, with both parts empty, when the text
// has no scheme or no host.
bool ParseDownloadURL(const std::string& url, std::string& base, std::string& relative);
