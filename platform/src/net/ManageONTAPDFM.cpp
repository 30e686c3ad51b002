// Storage-manager client over HTTPS (see ManageONTAPDFM.h).
#include "ManageONTAPDFM.h"

#include <curl/curl.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <sstream>

#include "EvDebug.h"
#include "YVPassword.h"
#include "YVPlatformInfo.h"

namespace {

const char* const kSource = "ManageONTAPDFM";
// A reply larger than this is not a pool list.
constexpr size_t kMaxReplyBytes = 16u * 1024u * 1024u;

// libcurl's global set-up has to run before the first handle is made and is needed once per
// process, however many clients are constructed.
std::once_flag g_curlInit;

struct TlsSettings {
    std::string caFile;
    bool verifyPeer = true;
    long connectTimeout = 20;
    long transferTimeout = 600;
};

// get() calls this for each request, so the settings are not held in the client between calls.
TlsSettings readTlsSettings() {
    TlsSettings s;
    YVPlatformInfo info;
    info.getString("InternetGateway", "sCAFile", s.caFile);
    int verify = 1;
    info.getNumber("InternetGateway", "nVerifyPeer", &verify);
    // Any number but 0 keeps certificate verification on.
    s.verifyPeer = verify != 0;
    info.getNumber("InternetGateway", "nConnectTimeoutSeconds", &s.connectTimeout);
    info.getNumber("InternetGateway", "nTransferTimeoutSeconds", &s.transferTimeout);
    return s;
}

// host[:port], a host being a name, an IPv4 address or a bracketed IPv6
// address: nothing that could change the URL's path or authority.
bool validServer(const std::string& server) {
    if (server.empty() || server.size() > 255) return false;
    size_t i = 0;
    if (server[0] == '[') {
        const size_t close = server.find(']');
        // Refuses a bracket that is not closed and the empty "[]".
        if (close == std::string::npos || close == 1) return false;
        for (size_t j = 1; j < close; ++j)
            if (!std::isxdigit(static_cast<unsigned char>(server[j])) && server[j] != ':' && server[j] != '.') return false;
        i = close + 1;
    } else {
        // Stops at the first colon, so an IPv6 address must have brackets: "fe80::1" stops after
        // "fe80", and the second colon then fails the digit check of the port.
        while (i < server.size() && server[i] != ':') {
            const unsigned char c = static_cast<unsigned char>(server[i]);
            if (!std::isalnum(c) && c != '.' && c != '-') return false;
            ++i;
        }
        if (i == 0) return false;
    }
    if (i == server.size()) return true;
    // What follows the host must be a colon and one to five digits, six characters at most:
    // ":8443" passes, a bare ":" does not.
    if (server[i] != ':' || i + 1 == server.size() || server.size() - i > 6) return false;
    for (size_t j = i + 1; j < server.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(server[j]))) return false;
    return true;
}

size_t collect(char* data, size_t size, size_t n, void* out) {
    std::string& body = *static_cast<std::string*>(out);
    // Returning fewer bytes than were offered makes libcurl abort the transfer, so a reply over
    // the limit fails in get() as a transport error.
    if (body.size() + size * n > kMaxReplyBytes) return 0;
    body.append(data, size * n);
    return size * n;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes percent escapes, which let a name hold a tab or line break without splitting the record:
// "a%09b" becomes a, tab, b. On false, out holds only the part decoded so far.
bool decodeField(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Both digits must lie inside the text. In "ab%41" the sign is at 2 and 4 is below the
        // size 5, so it passes; "ab%4" is refused.
        if (i + 2 >= in.size() || hexValue(in[i + 1]) < 0 || hexValue(in[i + 2]) < 0) return false;
        // For "%41" this is 4 * 16 + 1 = 65, the letter A.
        out += static_cast<char>(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2]));
        i += 2;
    }
    return true;
}

bool parseNumber(const std::string& text, long long& value) {
    // strtoll would report an empty text as 0 with end at the terminator, which the last line
    // would accept.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    // errno catches values outside the range of long long, and the end check catches trailing text
    // such as "12x".
    return errno == 0 && end && *end == '\0';
}

// Empty fields are kept, so the count is the number of tabs plus one: "pool", tab, tab, "x" gives
// three fields. Even an empty line gives one, which is why parsePoolReply may read f[0] unchecked.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// These deleters let unique_ptr release the libcurl objects on each way out of get().
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

// Does not contact the server; the login happens at the first DFMResourcePoolList call.
ManageONTAPDFM::ManageONTAPDFM(uint64_t /*first*/, const std::string& server, const std::string& user,
                               const std::string& password, unsigned long routingClientId,
                               const std::string& /*unusedText*/, unsigned long /*unusedNumber*/, bool /*unusedFlag*/)
    : m_server(server), m_user(user), m_password(password), m_routingClientId(routingClientId) {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

ManageONTAPDFM::~ManageONTAPDFM() {
    YVSecureWipe(m_password);
    YVSecureWipe(m_session);
}

// Returns false so that a caller can record the error and leave in one statement.
bool ManageONTAPDFM::fail(int code, const std::string& text) {
    m_lastError = code;
    m_lastErrorText = text;
    return false;
}

// True means that the server answered, whatever the HTTP status; judging status is left to the
// caller. The login request carries user and password, the others carry the session from login().
bool ManageONTAPDFM::get(const std::string& path, bool withLogin, std::string& body, long& status) {
    body.clear();
    status = 0;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return fail(kErrTransport, "The HTTP client could not be made");
    CURL* c = curl.get();
    const TlsSettings s = readTlsSettings();
    char errbuf[CURL_ERROR_SIZE] = "";
    const std::string url = "https://" + m_server + path;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is not followed, so login and session go to the configured server only. The
    // caller sees the redirect as a status other than 200.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A connect time-out of 0 or less becomes 20 seconds, while a transfer time-out of 0 or less
    // leaves the whole transfer without a limit.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, s.connectTimeout > 0 ? s.connectTimeout : 20L);
    if (s.transferTimeout > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, s.transferTimeout);
    if (!s.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, s.caFile.c_str());
    if (!s.verifyPeer) {
        EvDebug().error(kSource, "TLS certificate verification is turned off for the storage manager [%s].",
                        logValue(m_server).c_str());
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    // libcurl does not copy the header list, so it is declared out here to outlive the transfer.
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    std::string sessionHeader;
    if (withLogin) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, m_user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.c_str());
    } else {
        sessionHeader = "X-DFM-Session: " + m_session;
        headers.reset(curl_slist_append(nullptr, sessionHeader.c_str()));
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    const CURLcode rc = curl_easy_perform(c);
    YVSecureWipe(sessionHeader);
    // The error buffer may stay empty on failure; the general text for the code is used then.
    if (rc != CURLE_OK) {
        // libcurl's texts name the host and the TLS failure, never the login.
        return fail(kErrTransport, "The storage manager [" + m_server + "] did not answer: " +
                                       (errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc))));
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return true;
}

// Runs once per object. m_loginTried is set before the request and the password is gone after it,
// so a failed login is final and a new attempt needs a new object.
bool ManageONTAPDFM::login() {
    m_loginTried = true;
    std::string body;
    long status = 0;
    const bool answered = get("/dfm/v1/login", true, body, status);
    // The client keeps the password no longer than its one login.
    YVSecureWipe(m_password);
    m_password.clear();
    if (!answered) return false;
    if (status == 401 || status == 403)
        return fail(kErrLoginRefused, "The storage manager [" + m_server + "] refused the login of [" + m_user + "]");
    if (status != 200)
        return fail(kErrHttp, "The storage manager [" + m_server + "] answered the login with HTTP " +
                                  std::to_string(status));
    // Only the first line counts: "session abc" passes the eight-character prefix check and yields
    // "abc". A body without a line break is taken whole.
    const std::string first = body.substr(0, body.find_first_of("\r\n"));
    if (first.compare(0, 8, "session ") != 0 || first.size() == 8) {
        // The body may hold session text, so it is wiped on this way out as well as on success.
        YVSecureWipe(body);
        return fail(kErrReply, "The storage manager [" + m_server + "] gave no session at the login");
    }
    m_session = first.substr(8);
    YVSecureWipe(body);
    ++m_logins;
    return true;
}

// Logs in on the first call and reuses the session afterwards. The error state is reset at the
// start, and pools is empty whenever the result is false.
bool ManageONTAPDFM::DFMResourcePoolList(std::vector<ResourcePoolInfo>& pools, int extRelationId, int nodeId) {
    pools.clear();
    m_lastError = 0;
    m_lastErrorText.clear();
    // Checked before any request, because get() puts m_server into the URL as it stands.
    if (!validServer(m_server)) return fail(kErrServer, "The storage manager server [" + m_server + "] is not a host name");
    if (m_routingClientId != 0)
        EvDebug().debugLvl(6, kSource, "Calls for the storage manager [%s] go straight to it, not through client [%lu].",
                           logValue(m_server).c_str(), m_routingClientId);
    if (m_session.empty()) {
        // Reached when an earlier login gave no session; without the password another request
        // would be pointless.
        if (m_loginTried) return fail(kErrLoginRefused, "The storage manager [" + m_server + "] has no session");
        if (!login()) return false;
    }
    std::string body;
    long status = 0;
    if (!get("/dfm/v1/resource-pools?relation=" + std::to_string(extRelationId) + "&node=" + std::to_string(nodeId),
             false, body, status))
        return false;
    // There is no second login here: a session the server no longer accepts comes back as kErrHttp
    // with the status in the text.
    if (status != 200)
        return fail(kErrHttp, "The storage manager [" + m_server + "] answered the pool request with HTTP " +
                                  std::to_string(status));
    if (!parsePoolReply(body, pools)) {
        pools.clear();
        return fail(kErrReply, "The storage manager [" + m_server + "] sent a pool list this client cannot read");
    }
    return true;
}

// Reads a header line, then tab-separated records of six fields: the word, a number, a name, total
// size, used size and status. A member belongs to the last pool before it, so the order of the
// lines carries meaning.
bool ManageONTAPDFM::parsePoolReply(const std::string& body, std::vector<ResourcePoolInfo>& pools) {
    pools.clear();
    std::istringstream in(body);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            // The header must match exactly, so another kind of page sent with status 200 is not
            // taken for a list.
            if (line != "dfm-resource-pools 1") return false;
            first = false;
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string> f = splitTabs(line);
        long long a = 0, total = 0, used = 0;
        if (f[0] == "pool" && f.size() == 6) {
            ResourcePoolInfo pool;
            // The number is read as long long and checked against the 32-bit range before it is
            // narrowed: 2147483648 fails the whole reply instead of wrapping to a negative id.
            if (!parseNumber(f[1], a) || a < INT32_MIN || a > INT32_MAX || !decodeField(f[2], pool.name) ||
                !parseNumber(f[3], total) || !parseNumber(f[4], used) || !decodeField(f[5], pool.status))
                return false;
            pool.poolId = static_cast<int32_t>(a);
            pool.totalSize = total;
            pool.usedSize = used;
            pools.push_back(std::move(pool));
        } else if (f[0] == "member" && f.size() == 6 && !pools.empty()) {
            // The condition above ensures that a pool exists, so pools.back() is valid; a member
            // before the first pool ends in the else branch.
            ResourcePoolMemberInfo member;
            if (!parseNumber(f[1], a) || a < INT32_MIN || a > INT32_MAX || !decodeField(f[2], member.name) ||
                !parseNumber(f[3], total) || !parseNumber(f[4], used) || !decodeField(f[5], member.status))
                return false;
            member.kind = static_cast<int32_t>(a);
            member.totalSize = total;
            member.usedSize = used;
            pools.back().members.push_back(std::move(member));
            // Set from the list itself after each member, so the count cannot drift from it.
            pools.back().memberCount = static_cast<int32_t>(pools.back().members.size());
        } else {
            // An unknown word or a wrong number of fields refuses the whole reply, and
            // DFMResourcePoolList then clears the pools read so far.
            return false;
        }
    }
    // first is still set when the body had no line at all. A header without records is a valid
    // empty list.
    return !first;
}
