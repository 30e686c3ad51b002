/*
 * Uploads files over FTP and SFTP and downloads them over HTTP and HTTPS through libcurl, with
 * helpers that code and split URLs. initialize has to succeed first, as connect and the transfers
 * refuse to run without it. The settings are read again for each connection test and each
 * transfer; setCommon puts them on the curl handle together with the login and TLS rules, before
 * the URL and the data streams are set. Failures return -1 and leave their text in m_error, while
 * m_response holds the reply code of a transfer.
 */
#include "YvInternetGateway.h"
#include "YvFileOpen.h"
#include "YvFileRead.h"
#include "YvTransferWords.h"

#include "EvDebug.h"
#include "YVPassword.h"
#include "YVPlatformInfo.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace LIBCURL {

namespace {

// Shared by all gateways, so that curl_global_init runs once in the process, even when threads
// construct their first gateways together.
std::once_flag g_curlInit;

struct GatewaySettings {
    std::string knownHosts;
    std::string privateKey;
    std::string publicKey;
    int ftpTls = kFtpTlsWhenOffered;
    bool allowPlainAuth = false;
    std::string proxy;
    bool verifyPeer = true;
    long connectTimeout = 20;
    long transferTimeout = 600;
    std::string caFile;
};

GatewaySettings readSettings() {
    GatewaySettings s;
    YVPlatformInfo info;
    // A missing key and an empty one are treated alike: both lead to known_hosts in the base home
    // directory.
    if (!info.getString("InternetGateway", "sSFTPKnownHostsFile", s.knownHosts) || s.knownHosts.empty())
        s.knownHosts = platform::joinPath(YVPI_PlatformBase().getBaseHomeDirectory(), "known_hosts");
    info.getString("InternetGateway", "sSFTPPrivateKeyFile", s.privateKey);
    info.getString("InternetGateway", "sSFTPPublicKeyFile", s.publicKey);
    info.getNumber("InternetGateway", "nFTPUseTLS", &s.ftpTls);
    int plainAuth = 0;
    info.getNumber("InternetGateway", "bAllowPlainAuth", &plainAuth);
    s.allowPlainAuth = plainAuth != 0;
    info.getString("InternetGateway", "sProxy", s.proxy);
    int verify = 1;
    info.getNumber("InternetGateway", "nVerifyPeer", &verify);
    s.verifyPeer = verify != 0;
    info.getNumber("InternetGateway", "nConnectTimeoutSeconds", &s.connectTimeout);
    info.getNumber("InternetGateway", "nTransferTimeoutSeconds", &s.transferTimeout);
    info.getString("InternetGateway", "sCAFile", s.caFile);
    return s;
}

// libcurl compares the server's key with the known-hosts file and passes its verdict here. A
// changed key and an unlisted host get the same refusal, so a new server can be used only once its
// key is in that file.
int keyCheck(CURL*, const struct curl_khkey*, const struct curl_khkey*, enum curl_khmatch match, void*) {
    // Only a host whose key is listed and equal is accepted; nothing is added.
    return match == CURLKHMATCH_OK ? CURLKHSTAT_FINE : CURLKHSTAT_REJECT;
}

// fwrite counts items, libcurl expects bytes. A result that differs from size * n makes libcurl
// stop with CURLE_WRITE_ERROR, which is how a full disk ends the transfer.
size_t writeFile(char* data, size_t size, size_t n, void* file) {
    return std::fwrite(data, size, n, static_cast<FILE*>(file)) * size;
}

// A path that ends in a slash gives an empty name, which uploadFile refuses.
std::string lastComponent(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The proxy libcurl takes from the environment for a URL scheme ("" when
// none): "<scheme>_proxy", then "all_proxy", each in lower and upper case.
std::string environmentProxy(const std::string& scheme) {
    // For "https" the order is https_proxy, HTTPS_PROXY, all_proxy, ALL_PROXY. A variable that is
    // set but empty is passed over.
    for (const std::string& name : {scheme + "_proxy", std::string("all_proxy")}) {
        std::string upper = name;
        for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        for (const std::string& n : {name, upper})
            if (const char* v = std::getenv(n.c_str()))
                if (*v) return v;
    }
    return "";
}

// Owns one URL handle for the length of a scope. curl_url can return null, so users test u before
// they parse into it. It must not be copied, since both copies would free the same handle.
struct UrlHandle {
    CURLU* u = curl_url();
    ~UrlHandle() { curl_url_cleanup(u); }
    std::string get(CURLUPart part, unsigned flags = 0) const {
        char* v = nullptr;
        std::string out;
        // The text belongs to libcurl's allocator and is copied out before curl_free. A part the
        // URL lacks comes back as an empty string.
        if (curl_url_get(u, part, &v, flags) == CURLUE_OK && v) out = v;
        curl_free(v);
        return out;
    }
};

}  // namespace

YvInternetGateway::YvInternetGateway(EvDebug* log) : m_log(log) {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

YvInternetGateway::~YvInternetGateway() { YVSecureWipe(m_password); }

void YvInternetGateway::setURLPassword(const std::string& password) {
    // Wiped before the assignment, because a longer password may move the string to a new buffer
    // and release the old one with its contents.
    YVSecureWipe(m_password);
    m_password = password;
}

// Returns -1 so that a caller can store the reason and leave in one statement.
int YvInternetGateway::fail(const std::string& text) {
    m_error = text;
    return -1;
}

std::string YvInternetGateway::RedactUrl(const std::string& url) {
    size_t scheme = url.find("://");
    size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    // The last '@' before the path is taken, so a password that itself holds an '@' is masked
    // whole. An '@' in the path or query lies beyond end and does not count.
    size_t at = url.rfind('@', end);
    if (at == std::string::npos || at < start) return url;
    return url.substr(0, start) + "***@" + url.substr(at + 1);
}

int YvInternetGateway::initialize(ProtocolType protocol, JobType job) {
    if (protocol < PROTOCOL_FTP || protocol > PROTOCOL_SFTP) return fail("Unsupported protocol kind");
    if (job < JOB_DOWNLOAD || job > JOB_UPLOAD) return fail("Unsupported job kind");
    // Which protocols libcurl speaks is decided when it is built, so the library is asked at run
    // time. Its list of names ends with a null pointer.
    curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    const char* needed = protocol == PROTOCOL_SFTP ? "sftp" : protocol == PROTOCOL_FTP ? "ftp" : "http";
    bool found = false;
    for (const char* const* p = info->protocols; p && *p; ++p) {
        if (std::strcmp(*p, needed) == 0) found = true;
    }
    if (!found) return fail(std::string("libcurl does not support ") + needed);
    // Assigned only after every check has passed: a refused call leaves the earlier protocol and
    // job in force.
    m_protocol = protocol;
    m_job = job;
    m_initialized = true;
    m_error.clear();
    return 0;
}

// Tests whether the server, or the configured proxy, accepts a TCP connection. The socket is
// closed at once and nobody logs in; a transfer opens its own connection through libcurl and does
// not depend on this call.
int YvInternetGateway::connect() {
    if (!m_initialized) return fail("The gateway is not initialized");
    UrlHandle url;
    if (!url.u || curl_url_set(url.u, CURLUPART_URL, m_url.c_str(), 0) != CURLUE_OK)
        return fail("Invalid server URL [" + RedactUrl(m_url) + "]");
    std::string host = url.get(CURLUPART_HOST);
    // CURLU_DEFAULT_PORT supplies the scheme's port when the URL names none, for example 21 for
    // ftp.
    std::string port = url.get(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    // libcurl keeps the brackets of an IPv6 host, but getaddrinfo wants the bare address: "[::1]"
    // becomes "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty() || port.empty()) return fail("Invalid server URL [" + RedactUrl(m_url) + "]");
    GatewaySettings s = readSettings();
    // Behind a proxy the server may be reachable only through it: the check
    // is on the proxy's port then, and the rest is left to the transfer.
    if (!m_noProxy) {
        const std::string proxy = s.proxy;
        // The setting wins over the environment. With a proxy from the environment alone nothing
        // is tested and the call reports success.
        if (proxy.empty() && !environmentProxy(url.get(CURLUPART_SCHEME)).empty()) {
            m_error.clear();
            return 0;
        }
        if (!proxy.empty()) {
            UrlHandle p;
            const std::string withScheme = proxy.find("://") == std::string::npos ? "http://" + proxy : proxy;
            // The flag lets the parser accept schemes libcurl has no transfer for, which includes
            // the socks ones.
            if (!p.u || curl_url_set(p.u, CURLUPART_URL, withScheme.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
                return fail("Invalid proxy [" + RedactUrl(proxy) + "] ([InternetGateway] sProxy)");
            host = p.get(CURLUPART_HOST);
            port = p.get(CURLUPART_PORT, CURLU_DEFAULT_PORT);
            // A scheme without a default port, such as socks5, falls to 1080, the usual SOCKS
            // port.
            if (port.empty()) port = "1080";
            if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
        }
    }

    // The family stays 0 (AF_UNSPEC), so IPv4 and IPv6 addresses both come back; they are tried in
    // the resolver's order until one accepts.
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    int grc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &res);
    if (grc != 0) return fail("Cannot resolve [" + host + "]: " + gai_strerror(grc));
    std::string lastError = "no address";
    bool ok = false;
    for (addrinfo* ai = res; ai && !ok; ai = ai->ai_next) {
        // Non-blocking, so that connect returns at once with EINPROGRESS and poll can limit the
        // wait.
        int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
        if (fd < 0) continue;
        int rc = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            // The limit holds for each address, not for the whole call: three silent addresses at
            // 20 seconds take about a minute. Zero or a negative setting means 20.
            long ms = (s.connectTimeout > 0 ? s.connectTimeout : 20) * 1000;
            rc = ::poll(&p, 1, static_cast<int>(ms));
            if (rc == 1) {
                // A socket also becomes writable when its connect has failed; SO_ERROR tells the
                // two outcomes apart.
                int err = 0;
                socklen_t len = sizeof err;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
                if (err == 0)
                    ok = true;
                else
                    lastError = std::strerror(err);
            } else {
                lastError = rc == 0 ? "time-out" : std::strerror(errno);
            }
        } else if (rc == 0) {
            ok = true;
        } else {
            lastError = std::strerror(errno);
        }
        ::close(fd);
    }
    ::freeaddrinfo(res);
    if (!ok) return fail("Cannot connect to [" + host + ":" + port + "]: " + lastError);
    m_error.clear();
    return 0;
}

// Applies what uploads and downloads share. The handle must be a CURL*, and errbuf must hold
// CURL_ERROR_SIZE bytes and stay valid during the transfer. On false the reason is already in
// m_error, so callers return -1 without calling fail.
bool YvInternetGateway::setCommon(void* handle, char* errbuf) {
    CURL* c = static_cast<CURL*>(handle);
    GatewaySettings s = readSettings();
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // Zero would mean libcurl's own, much longer default, hence the 20 seconds.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, s.connectTimeout > 0 ? s.connectTimeout : 20L);
    // A transfer never waits without limit: the caller's time-out, else the setting.
    long timeout = m_timeout > 0 ? m_timeout : s.transferTimeout;
    if (timeout > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, timeout);
    if (m_noProxy) {
        // The asterisk matches every host, so a proxy from the environment is ignored too.
        curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    } else {
        // With an empty setting nothing is set here and libcurl looks at the environment itself,
        // the case connect allows for.
        if (!s.proxy.empty()) curl_easy_setopt(c, CURLOPT_PROXY, s.proxy.c_str());
        // FTP and SFTP pass an HTTP proxy through a tunnel (CONNECT).
        if (m_protocol == PROTOCOL_FTP || m_protocol == PROTOCOL_SFTP) curl_easy_setopt(c, CURLOPT_HTTPPROXYTUNNEL, 1L);
    }
    if (!m_user.empty()) curl_easy_setopt(c, CURLOPT_USERNAME, m_user.c_str());
    if (!m_password.empty()) curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.c_str());
    if (!s.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, s.caFile.c_str());
    // Either the installation's setting or this gateway's own flag is enough to turn verification
    // off, and each such transfer is logged.
    bool noVerify = !s.verifyPeer || m_ignoreCertErrors;
    if (noVerify) {
        // The constructor may have been given no log; a local one then takes the message.
        EvDebug local;
        EvDebug& log = m_log ? *m_log : local;
        log.error("YvInternetGateway", "TLS certificate verification is turned off for [%s].",
                  RedactUrl(m_url).c_str());
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    if (m_protocol == PROTOCOL_SFTP) {
        struct stat st {};
        // Tested before the transfer so that the message can name the file; otherwise keyCheck
        // would refuse every server and the cause would be harder to see.
        if (::stat(s.knownHosts.c_str(), &st) != 0) {
            m_error = "No known-hosts file [" + s.knownHosts + "]: SFTP servers cannot be verified";
            return false;
        }
        // Ties the handle to the chosen protocol: a URL with another scheme fails instead of
        // running with options meant for SFTP.
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "sftp");
        curl_easy_setopt(c, CURLOPT_SSH_KNOWNHOSTS, s.knownHosts.c_str());
        curl_easy_setopt(c, CURLOPT_SSH_KEYFUNCTION, keyCheck);
        // Password login is always offered. The key is added only when m_sshAuth is 2 and a
        // private key file is configured.
        long auth = CURLSSH_AUTH_PASSWORD;
        if (m_sshAuth == 2 && !s.privateKey.empty()) {
            auth |= CURLSSH_AUTH_PUBLICKEY;
            curl_easy_setopt(c, CURLOPT_SSH_PRIVATE_KEYFILE, s.privateKey.c_str());
            if (!s.publicKey.empty()) curl_easy_setopt(c, CURLOPT_SSH_PUBLIC_KEYFILE, s.publicKey.c_str());
        }
        curl_easy_setopt(c, CURLOPT_SSH_AUTH_TYPES, auth);
    } else if (m_protocol == PROTOCOL_FTP) {
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
        // Checked here because a value outside the range would match no case below and leave
        // useSsl at CURLUSESSL_NONE.
        if (s.ftpTls < kFtpTlsNever || s.ftpTls > kFtpTlsRequired) {
            m_error = "The setting [InternetGateway] nFTPUseTLS is not one of 0, 1 and 2";
            return false;
        }
        const bool implicitTls = m_url.compare(0, 7, "ftps://") == 0;
        const bool login = !m_user.empty() || !m_password.empty();
        // AUTH TLS whenever the server offers it; a login never crosses in
        // clear by chance: it needs TLS unless a setting allows otherwise.
        long useSsl = CURLUSESSL_NONE;
        // With kFtpTlsWhenOffered, a login without bAllowPlainAuth gives CURLUSESSL_ALL, which
        // fails if the server has no TLS; a login with it, or no login at all, gives
        // CURLUSESSL_TRY, which goes on in clear. kFtpTlsRequired gives ALL in each case, and
        // kFtpTlsNever leaves NONE.
        if (s.ftpTls == kFtpTlsRequired || (s.ftpTls == kFtpTlsWhenOffered && login && !s.allowPlainAuth))
            useSsl = CURLUSESSL_ALL;
        else if (s.ftpTls == kFtpTlsWhenOffered)
            useSsl = CURLUSESSL_TRY;
        curl_easy_setopt(c, CURLOPT_USE_SSL, useSsl);
        // The refusal inside is reached only with kFtpTlsNever, since kFtpTlsWhenOffered has
        // already chosen ALL for a login that may not go in clear.
        if (!implicitTls && login && useSsl != CURLUSESSL_ALL) {
            if (!s.allowPlainAuth) {
                m_error = "The FTP login needs TLS ([InternetGateway] nFTPUseTLS); a login without TLS is not allowed";
                return false;
            }
            EvDebug local;
            EvDebug& log = m_log ? *m_log : local;
            log.error("YvInternetGateway",
                      "The FTP login for [%s] may be sent without encryption: allowed by the setting "
                      "[InternetGateway] bAllowPlainAuth.",
                      RedactUrl(m_url).c_str());
        }
    } else {
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    }
    return true;
}

// Sends one local file under its own name to the remote folder. The remote path is built and
// checked before the file is opened, so a bad folder costs no connection. The command list is not
// used.
int YvInternetGateway::uploadFile(const std::string& localFile, const std::string& remoteFolder,
                                  const std::vector<YvCURL::commandInfo>&) {
    if (!m_initialized) return fail("The gateway is not initialized");
    if (m_protocol != PROTOCOL_FTP && m_protocol != PROTOCOL_SFTP) return fail("Upload needs FTP or SFTP");
    std::string name = lastComponent(localFile);
    if (name.empty() || name == "." || name == "..") return fail("Invalid local file name");

    std::unique_ptr<CURL, void (*)(CURL*)> c(curl_easy_init(), curl_easy_cleanup);
    if (!c) return fail("Cannot create a transfer");
    // Remote path: the URL's own path, the folder and the file name, each
    // component escaped; ".." is refused.
    UrlHandle url;
    if (!url.u || curl_url_set(url.u, CURLUPART_URL, m_url.c_str(), 0) != CURLUE_OK)
        return fail("Invalid server URL [" + RedactUrl(m_url) + "]");
    std::string basePath = url.get(CURLUPART_PATH);
    std::string path;
    // Appends the cleaned components of text to the shared path, so the order of the calls is the
    // order in the path. URL path "/in", folder "a b/c" and file "r.txt" give "/in/a%20b/c/r.txt".
    auto addComponents = [&](const std::string& text) -> bool {
        size_t start = 0;
        // The comparison includes size() so that the loop also ends after a trailing slash or an
        // empty text; the empty part this yields is skipped.
        while (start <= text.size()) {
            size_t end = text.find('/', start);
            if (end == std::string::npos) end = text.size();
            std::string part = text.substr(start, end - start);
            start = end + 1;
            if (part.empty() || part == ".") continue;
            if (part == "..") return false;
            if (part == "~" && path.empty()) {
                path += "/~";
                continue;
            }
            // Escaping keeps characters of a name such as '#' or '%' from being read as URL
            // syntax.
            char* esc = curl_easy_escape(c.get(), part.data(), static_cast<int>(part.size()));
            if (!esc) return false;
            path += "/";
            path += esc;
            curl_free(esc);
        }
        return true;
    };
    std::string folder = remoteFolder;
    // Folders written with Windows separators are split at the same places as the others.
    for (auto& ch : folder) {
        if (ch == '\\') ch = '/';
    }
    // Noted now because the split drops the leading slash. For SFTP and a URL without a path,
    // "out/day" becomes "/~/out/day" while "/out/day" stays as it is.
    bool absolute = !folder.empty() && folder[0] == '/';
    if (!addComponents(basePath)) return fail("Invalid server path");
    // An SFTP folder that is not absolute lies in the user's home folder.
    if (m_protocol == PROTOCOL_SFTP && !absolute && path.empty()) path = "/~";
    if (!addComponents(folder) || !addComponents(name)) return fail("Invalid remote folder [" + remoteFolder + "]");
    if (curl_url_set(url.u, CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK) return fail("Invalid remote path");
    std::string target = url.get(CURLUPART_URL);

    // The file once, as the file the job wrote, and sent from that descriptor.
    const int fd = platform::openWrittenForRead(localFile);
    if (fd < 0) return fail("Cannot open [" + localFile + "]: " + platform::readRefusal(errno));
    // From here the stream owns the descriptor and fclose closes both; only a failed fdopen leaves
    // fd to be closed by hand.
    FILE* in = ::fdopen(fd, "rb");
    if (!in) {
        // Saved first, as close may change errno.
        const int err = errno;
        ::close(fd);
        return fail("Cannot open [" + localFile + "]: " + std::strerror(err));
    }
    // The size is taken from the open descriptor, so it belongs to the file being sent even if the
    // name is replaced meanwhile.
    struct stat st {};
    ::fstat(fileno(in), &st);
    char errbuf[CURL_ERROR_SIZE] = {0};
    if (!setCommon(c.get(), errbuf)) {
        std::fclose(in);
        return -1;
    }
    curl_easy_setopt(c.get(), CURLOPT_URL, target.c_str());
    curl_easy_setopt(c.get(), CURLOPT_UPLOAD, 1L);
    // No read function is set, so libcurl's default reads the FILE* with fread.
    curl_easy_setopt(c.get(), CURLOPT_READDATA, in);
    curl_easy_setopt(c.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(st.st_size));
    // Creates missing folders. The RETRY form enters the folder again after a failed creation,
    // which helps when another session has just made it.
    curl_easy_setopt(c.get(), CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    CURLcode rc = curl_easy_perform(c.get());
    std::fclose(in);
    // Read after a failure too, because the message below is chosen partly by the server's reply
    // code.
    curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &m_response);
    if (rc != CURLE_OK) {
        // What failed, in words that say it (a full disk, a refused key, a
        // server that did not answer); libcurl's own words stay at the end.
        std::string text = platform::transferFailureText(
            {m_protocol == PROTOCOL_SFTP ? platform::TransferPeer::Sftp : platform::TransferPeer::Ftp,
             static_cast<int>(rc), m_response, platform::transferServerOf(m_url), m_user,
             errbuf[0] ? errbuf : curl_easy_strerror(rc)});
        // The general text does not name the settings that led to this refusal, so they are put in
        // front of it.
        if (rc == CURLE_USE_SSL_FAILED && m_protocol == PROTOCOL_FTP)
            text =
                "The FTP login needs TLS and the server offers none ([InternetGateway] nFTPUseTLS, "
                "bAllowPlainAuth): " +
                text;
        return fail(text);
    }
    m_error.clear();
    return 0;
}

// Joins the two parts as they stand, without adding a slash, which suits the pieces
// ParseDownloadURL returns. The empty argument means that no header file is written.
int YvInternetGateway::downloadFile(const std::string& relative, const std::string& localFile,
                                    const std::vector<YvCURL::commandInfo>& headers) {
    return downloadFile(localFile, m_url + relative, "", headers);
}

namespace {

// The body of a download through its caller's filter: the bytes it keeps
// are written; when it keeps less than a piece, the transfer ends there.
struct FilteredBody {
    // Both pointers are borrowed: the stream and the filter belong to downloadFile and its gateway
    // and must last until the transfer returns.
    FILE* file;
    const std::function<size_t(const char*, size_t)>* keep;
    bool ended = false;
};

size_t writeFilteredBody(char* data, size_t size, size_t n, void* sink) {
    FilteredBody& body = *static_cast<FilteredBody*>(sink);
    const size_t bytes = size * n;
    // The minimum guards against a filter that reports more than it was given. If it keeps 300 of
    // 1000 bytes, those 300 are written, ended is set and 0 stops the transfer.
    const size_t kept = std::min(bytes, (*body.keep)(data, bytes));
    // A failed write returns before ended is set, so downloadFile still sees it as an error and
    // not as the filter's end.
    if (kept > 0 && std::fwrite(data, 1, kept, body.file) != kept) return 0;
    if (kept == bytes) return bytes;
    body.ended = true;
    return 0;  // ends the transfer (a write error that the caller takes for the end)
}

size_t writeHeader(char* data, size_t size, size_t n, void* file) {
    return std::fwrite(data, size, n, static_cast<FILE*>(file)) * size;
}

// A file of the download's own name, made new: a file or link left at the
// name by an earlier run is removed (never followed) first.
FILE* freshOwnFile(const std::string& path, mode_t mode) {
    struct stat st {};
    // lstat looks at a link itself, not at its target. Other kinds, such as a directory, are left
    // in place for the open to deal with.
    if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) ::unlink(path.c_str());
    return platform::fopenForWrite(path, platform::WriteOpen::Own, mode);
}

}  // namespace

// The body goes to a ".part" file beside the target and takes the final name only after the
// transfer, the close and the status have all succeeded. Until then an earlier file at localPath
// stays whole. The header file is written directly under its own name.
int YvInternetGateway::downloadFile(const std::string& localPath, const std::string& url, const std::string& headerPath,
                                    const std::vector<YvCURL::commandInfo>& headers) {
    if (!m_initialized) return fail("The gateway is not initialized");
    if (m_protocol != PROTOCOL_HTTP && m_protocol != PROTOCOL_HTTPS) return fail("Download needs HTTP or HTTPS");
    std::unique_ptr<CURL, void (*)(CURL*)> c(curl_easy_init(), curl_easy_cleanup);
    if (!c) return fail("Cannot create a transfer");
    char errbuf[CURL_ERROR_SIZE] = {0};
    if (!setCommon(c.get(), errbuf)) return -1;
    // A full URL is used as given; anything else is appended to the gateway's base URL.
    const std::string target = url.find("://") != std::string::npos ? url : m_url + url;
    curl_slist* list = nullptr;
    for (const auto& h : headers) {
        // A line break would start a further header, and a colon in the name would move the split
        // between name and value. Such entries are left out without an error.
        if (h.name.empty() || h.name.find_first_of("\r\n:") != std::string::npos ||
            h.value.find_first_of("\r\n") != std::string::npos)
            continue;
        list = curl_slist_append(list, (h.name + ": " + h.value).c_str());
    }
    // libcurl keeps only a pointer to the list, so the guard must hold it until the transfer is
    // over.
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> listGuard(list, curl_slist_free_all);
    const std::string temp = localPath + ".part";
    // The body is a report like any other; the headers may carry cookies.
    FILE* out = freshOwnFile(temp, 0644);
    if (!out) return fail("Cannot write [" + localPath + "]: " + std::strerror(errno));
    FILE* hdr = headerPath.empty() ? nullptr : freshOwnFile(headerPath, 0600);
    if (!headerPath.empty() && !hdr) {
        std::fclose(out);
        ::unlink(temp.c_str());
        return fail("Cannot write [" + headerPath + "]: " + std::strerror(errno));
    }
    curl_easy_setopt(c.get(), CURLOPT_URL, target.c_str());
    curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, list);
    FilteredBody filtered{out, &m_bodyFilter};
    if (m_bodyFilter) {
        curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, writeFilteredBody);
        curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &filtered);
    } else {
        curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, writeFile);
        curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, out);
    }
    if (hdr) {
        curl_easy_setopt(c.get(), CURLOPT_HEADERFUNCTION, writeHeader);
        curl_easy_setopt(c.get(), CURLOPT_HEADERDATA, hdr);
    }
    CURLcode rc = curl_easy_perform(c.get());
    // The filter ended the body where its caller had all it uses.
    if (rc == CURLE_WRITE_ERROR && filtered.ended) rc = CURLE_OK;
    // fclose writes out what is still buffered, so a full disk may show only here; the result is
    // therefore checked before the rename.
    bool closed = std::fclose(out) == 0;
    // fclose stands first in the condition so that the header file is closed even when closing the
    // body has failed.
    if (hdr) closed = std::fclose(hdr) == 0 && closed;
    m_response = 0;
    curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &m_response);
    // Only 2xx counts as success. The body of a 404 is thrown away, and so is that of a 302,
    // because libcurl is not told to follow redirects.
    if (rc != CURLE_OK || !closed || m_response < 200 || m_response > 299) {
        ::unlink(temp.c_str());
        if (rc != CURLE_OK) return fail(errbuf[0] ? errbuf : curl_easy_strerror(rc));
        if (!closed) return fail("Cannot write [" + localPath + "]");
        return fail("The server answered " + std::to_string(m_response));
    }
    // Both names lie in the same folder, so the rename replaces an earlier file in one step.
    if (::rename(temp.c_str(), localPath.c_str()) != 0) {
        ::unlink(temp.c_str());
        return fail("Cannot place [" + localPath + "]");
    }
    // A downloaded report is read back as the job's own file.
    platform::noteRenamedFile(temp, localPath);
    m_error.clear();
    return 0;
}

// Keeps the unreserved URL characters and writes every other byte as % and two hex digits: a space
// becomes %20, the byte 0xE9 becomes %E9. A slash is encoded too, so this suits a single
// component, not a whole URL.
int YvInternetGateway::URLEncode(const std::string& in, std::string& out) {
    static const char* hex = "0123456789ABCDEF";
    std::string r;
    r.reserve(in.size() * 3);
    // Unsigned, since a negative char shifted right would index outside hex.
    for (unsigned char ch : in) {
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
            ch == '_' || ch == '.' || ch == '~') {
            r += static_cast<char>(ch);
        } else {
            r += '%';
            r += hex[ch >> 4];
            r += hex[ch & 15];
        }
    }
    out = std::move(r);
    return 0;
}

// Reverses URLEncode. An incomplete or invalid escape is copied unchanged: "a%2Fb%zz" gives
// "a/b%zz". A '+' stays a plus sign.
int YvInternetGateway::URLDecode(const std::string& in, std::string& out) {
    auto value = [](char h) -> int {
        if (h >= '0' && h <= '9') return h - '0';
        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
        return -1;
    };
    std::string r;
    r.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        // The bound makes sure both digits exist, so a "%4" at the end of the text is copied as it
        // is.
        if (in[i] == '%' && i + 2 < in.size() && value(in[i + 1]) >= 0 && value(in[i + 2]) >= 0) {
            r += static_cast<char>(value(in[i + 1]) * 16 + value(in[i + 2]));
            i += 2;
        } else {
            r += in[i];
        }
    }
    out = std::move(r);
    return 0;
}

}  // namespace LIBCURL

bool ParseDownloadURL(const std::string& url, std::string& base, std::string& relative) {
    base.clear();
    relative.clear();
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) return false;
    const size_t start = scheme + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    if (end == start) return false;
    base = url.substr(0, end);
    relative = url.substr(end);
    return true;
}
