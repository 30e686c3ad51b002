/*
 * Builds MIME mails and sends them over SMTP with libcurl. SendSMTPMail and SendEmailTemplateMail
 * both load the [Mail] settings first and end in transmit, which checks the recipients, opens the
 * files, sets up TLS and login, builds the parts and runs the session. A mail whose body is a
 * report path goes through sendReport, which makes a small enough HTML report the mail body, with
 * its images inline, and attaches other reports. The settings are kept in m_settings between mails
 * until setDoCheckForNewMailParams asks for a fresh read.
 */
#include "CNsmtp.h"
#include "YvText.h"

#include "EvDebug.h"
#include "YVPassword.h"
#include "YVPlatformInfo.h"
#include "YvBase64.h"
#include "YvFileRead.h"
#include "YvHtml.h"
#include "YvTransferWords.h"

#include <curl/curl.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <strings.h>
#include <ctime>
#include <mutex>
#include <random>

namespace {

// curl_global_init must run before the first handle is made, and older libcurl builds do not let
// threads call it at the same time, so it runs once for the process.
std::once_flag g_curlInit;
void initCurl() {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A name for a MIME parameter: no control characters, quotes or backslashes.
std::string safeFileName(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        // Dropping control characters keeps the name on one header line, and '/' goes too:
        // a/b"c.png becomes abc.png. Bytes from 0x80 up stay, for fileNameParameter to encode.
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '/') continue;
        out += static_cast<char>(c);
    }
    if (out.empty()) out = "attachment";
    return out;
}

// The filename parameter: quoted when it is plain ASCII, else RFC 2231
// (UTF-8, percent-encoded).
std::string fileNameParameter(const std::string& name) {
    bool ascii = true;
    for (unsigned char c : name) {
        if (c >= 0x7f) ascii = false;
    }
    // The name goes between the quotes as it is, which relies on safeFileName having taken out
    // quotes and backslashes.
    if (ascii) return "filename=\"" + name + "\"";
    static const char* hex = "0123456789ABCDEF";
    std::string out = "filename*=UTF-8''";
    for (unsigned char c : name) {
        // Only characters that the extended parameter form lets stand pass; '%', the single quote
        // and '*' have a meaning of their own there and are encoded. A "ü", bytes C3 BC, becomes
        // %C3%BC.
        if (std::isalnum(c) || std::strchr("!#$&+-.^_`|~", c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Blanks are skipped first, then one UTF-8 byte order mark, and the next byte must be '<'. So "
// <p>" counts as HTML, while "Hello <b>" and a blank body count as plain text.
bool looksLikeHtml(const std::string& body) {
    size_t p = body.find_first_not_of(" \t\r\n");
    if (p == std::string::npos) return false;
    if (body.compare(p, 3, "\xEF\xBB\xBF") == 0) p += 3;
    return p < body.size() && body[p] == '<';
}

// "Q1.final.PDF" gives "pdf", and a name without a dot gives an empty text. The name must come
// without its folder, whose dots would count too.
std::string lowerExtension(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string mimeType(const std::string& name) {
    const std::string ext = lowerExtension(name);
    if (ext == "png") return "image/png";
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "gif") return "image/gif";
    if (ext == "svg") return "image/svg+xml";
    if (ext == "html" || ext == "htm") return "text/html";
    if (ext == "pdf") return "application/pdf";
    if (ext == "csv") return "text/csv";
    if (ext == "txt") return "text/plain";
    if (ext == "xml") return "application/xml";
    if (ext == "7z") return "application/x-7z-compressed";
    if (ext == "zip") return "application/zip";
    return "application/octet-stream";
}

std::string rfc5322Date() {
    char buf[64];
    std::time_t now = std::time(nullptr);
    std::tm tmv{};
    gmtime_r(&now, &tmv);
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tmv);
    return buf;
}

// An HTML report larger than this goes as an attachment: a mail body is
// held in memory whole, an attachment is read from its file as it goes.
const off_t kMaxHtmlBodyBytes = 32 * 1024 * 1024;

// An image of an HTML report that can go inline: a plain file name (letters,
// digits, '.', '-', '_'; no folder, no scheme) in the report's own folder
// whose type is an image.  Whether it is a plain file is seen when it is
// opened (inlineImage).
bool inlineImageName(const std::string& src, const std::string& folder, std::string& path) {
    if (src.empty() || src.size() > 200 || src[0] == '.') return false;
    for (unsigned char c : src)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') return false;
    if (mimeType(src).compare(0, 6, "image/") != 0) return false;
    path = folder + "/" + src;
    return true;
}

// The image beside a report, opened once for the mail: never through a
// link, a plain file, and the job's own file when the job wrote that name.
// Null when it cannot go inline.
std::shared_ptr<platform::UniqueFd> inlineImage(const std::string& path) {
    platform::FileIdentity written;
    const bool own = platform::writtenIdentity(EvDebug::threadJobId(), path, written);
    auto fd = std::make_shared<platform::UniqueFd>(platform::openForRead(path, own ? &written : nullptr));
    if (!*fd) return nullptr;
    return fd;
}

// A file of the mail, read from its descriptor as curl sends it.
struct MailFileSource {
    int fd;
    curl_off_t offset = 0;

    static size_t read(char* buffer, size_t size, size_t count, void* self) {
        auto* s = static_cast<MailFileSource*>(self);
        for (;;) {
            // pread reads at offset and ignores the descriptor's own position, so a position left
            // by an earlier read does not matter. A result of 0 at the end of the file tells curl
            // that the data is complete.
            const ssize_t n = ::pread(s->fd, buffer, size * count, static_cast<off_t>(s->offset));
            if (n < 0 && errno == EINTR) continue;
            // Aborting fails the transfer; a 0 here would pass for the end of the file.
            if (n < 0) return CURL_READFUNC_ABORT;
            s->offset += n;
            return static_cast<size_t>(n);
        }
    }
    static int seek(void* self, curl_off_t offset, int origin) {
        if (origin != SEEK_SET || offset < 0) return CURL_SEEKFUNC_CANTSEEK;
        static_cast<MailFileSource*>(self)->offset = offset;
        return CURL_SEEKFUNC_OK;
    }
};

// The HTML of a report as a mail body: every <img> whose src names an image
// file beside the report refers to it by its content id instead, and the
// image is added to images (once per name).
std::string inlineReportImages(const std::string& html, const std::string& folder,
                               std::vector<CNsmtpAttachment>& images) {
    std::string out;
    out.reserve(html.size());
    size_t pos = 0;
    // Each round handles one img tag: the text from pos to the end of the tag is copied to out,
    // with the src value swapped when its image goes inline. What follows the last tag is copied
    // after the loop.
    for (;;) {
        size_t tag = pos;
        // A blank must follow "img", so a tag such as <imgx> does not match. Near the end of html
        // the terminating null stops the comparison.
        for (; (tag = html.find('<', tag)) != std::string::npos; ++tag)
            if (strncasecmp(html.c_str() + tag + 1, "img", 3) == 0 &&
                (tag + 4 >= html.size() || std::isspace(static_cast<unsigned char>(html[tag + 4]))))
                break;
        if (tag == std::string::npos) break;
        // The tag is taken to end at the first '>', quoted or not. A quoted src value that runs
        // past it leaves the tag as it stands.
        const size_t end = html.find('>', tag);
        if (end == std::string::npos) break;
        // The src attribute of this tag and its value.
        size_t valueStart = std::string::npos, valueEnd = std::string::npos;
        for (size_t a = tag + 4; a + 4 <= end; ++a) {
            // The blank before "src" keeps attributes such as data-src out.
            if (strncasecmp(html.c_str() + a, "src", 3) != 0 || !std::isspace(static_cast<unsigned char>(html[a - 1])))
                continue;
            size_t v = a + 3;
            while (v < end && std::isspace(static_cast<unsigned char>(html[v]))) ++v;
            if (v >= end || html[v] != '=') continue;
            ++v;
            while (v < end && std::isspace(static_cast<unsigned char>(html[v]))) ++v;
            if (v >= end) break;
            if (html[v] == '"' || html[v] == '\'') {
                const size_t close = html.find(html[v], v + 1);
                if (close == std::string::npos || close > end) break;
                valueStart = v + 1;
                valueEnd = close;
            } else {
                // An unquoted value runs to the next blank or the end of the tag. In <img
                // src=a.png/> it takes the slash in, so inlineImageName turns it down and the tag
                // stays unchanged.
                valueStart = v;
                valueEnd = v;
                while (valueEnd < end && !std::isspace(static_cast<unsigned char>(html[valueEnd]))) ++valueEnd;
            }
            break;
        }
        std::string path, name;
        bool inlined = false;
        if (valueStart != std::string::npos &&
            inlineImageName(html.substr(valueStart, valueEnd - valueStart), folder, path)) {
            name = html.substr(valueStart, valueEnd - valueStart);
            bool known = false;
            for (const auto& i : images) known = known || i.name == name;
            if (known) {
                inlined = true;
            } else if (auto fd = inlineImage(path)) {
                // The open descriptor travels with the entry, so transmit sends the file opened
                // here and does not look the path up again.
                images.push_back({path, name, true, std::move(fd)});
                inlined = true;
            }
        }
        if (inlined) {
            // For src="a.png" the text up to and including the opening quote is copied, then
            // cid:a.png, and pos moves to the closing quote for the copy below. The id equals the
            // Content-ID that transmit writes, because inlineImageName admits only characters that
            // safeFileName keeps.
            out.append(html, pos, valueStart - pos);
            out += "cid:" + name;
            pos = valueEnd;
        }
        out.append(html, pos, end + 1 - pos);
        pos = end + 1;
    }
    out.append(html, pos, std::string::npos);
    return out;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        // Goes on behind the inserted text, so a from inside to is not replaced again.
        pos += to.size();
    }
}

// Pairs each "RCPT TO" the session sends with the server's reply, and keeps
// the recipients the server refused with its reply line.  Nothing else of
// the conversation is looked at (the login is never read or kept).
struct RcptWatch {
    // The recipient whose reply is awaited; empty when no RCPT reply is due.
    std::string pending;
    std::vector<std::pair<std::string, std::string>> refused;

    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
        auto* w = static_cast<RcptWatch*>(self);
        std::string line(data, size);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (type == CURLINFO_HEADER_OUT) {
            // A new command ends the wait, so its reply is not taken for that of an earlier
            // recipient.
            w->pending.clear();
            if (line.size() > 8 && strncasecmp(line.c_str(), "RCPT TO:", 8) == 0) {
                std::string to = line.substr(8);
                const size_t open = to.find('<'), close = to.find('>');
                if (open != std::string::npos && close != std::string::npos && close > open)
                    to = to.substr(open + 1, close - open - 1);
                // The "?" stands in for an empty address, since an empty pending would mean that
                // no reply is awaited.
                w->pending = to.empty() ? std::string("?") : to;
            }
        } else if (type == CURLINFO_HEADER_IN && !w->pending.empty() && line.size() >= 3 &&
                   std::isdigit(static_cast<unsigned char>(line[0]))) {
            // The last line of a (possibly multi-line) reply: "NNN text".
            if (line.size() == 3 || line[3] == ' ') {
                // A reply of 250 accepts the recipient, while 450 or 550 counts as a refusal. At
                // most 200 bytes of the line are kept.
                if (line[0] != '2') w->refused.emplace_back(w->pending, line.substr(0, 200));
                w->pending.clear();
            }
        }
        return 0;
    }
};

// Owns the session and the lists it points to. curl does not copy the lists given as recipients,
// header lines or part headers, so they must live until the transfer is done; the destructor then
// frees them on each way out of transmit.
struct CurlHandle {
    CURL* h = curl_easy_init();
    curl_mime* mime = nullptr;
    curl_slist* rcpt = nullptr;
    curl_slist* headers = nullptr;
    std::vector<curl_slist*> partHeaders;
    ~CurlHandle() {
        // The mime goes before partHeaders, because its parts still point to those lists.
        if (mime) curl_mime_free(mime);
        if (rcpt) curl_slist_free_all(rcpt);
        if (headers) curl_slist_free_all(headers);
        for (auto* l : partHeaders) curl_slist_free_all(l);
        if (h) curl_easy_cleanup(h);
    }
};

}  // namespace

// The [Mail] settings as last read. An empty server marks settings that cannot be used: not read
// yet, without a server, or refused by loadSettings.
struct CNsmtp::Settings {
    std::string server;
    long port = 25;
    std::string sender;
    std::string senderName = "Report Server";
    int useTls = 0;
    bool verifyPeer = true;
    std::string user;
    std::string storedPassword;
    long timeout = 60;
    std::string templateDir;
    std::string caFile;
    bool allowPlainAuth = false;
};

CNsmtp::CNsmtp() : m_settings(new Settings) {}
CNsmtp::~CNsmtp() { delete m_settings; }

// Only marks the settings as stale; the next mail reads them in loadSettings.
void CNsmtp::setDoCheckForNewMailParams() { m_reload = true; }

// A check of form: exactly one '@' with text on both sides and at most 254 bytes in all, so a@b
// passes, and so do bytes from 0x80 up. transmit writes accepted addresses into the envelope and
// the header lines without escaping them, so it depends on blanks, control characters, commas and
// angle brackets being refused here.
bool CNsmtp::IsValidAddress(const std::string& address) {
    if (address.empty() || address.size() > 254) return false;
    size_t at = std::string::npos;
    for (size_t i = 0; i < address.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(address[i]);
        if (c < 0x21 || c == 0x7f) return false;  // control characters and blanks
        if (std::strchr("<>\"(),;:\\[]", c)) return false;
        if (c == '@') {
            if (at != std::string::npos) return false;
            at = i;
        }
    }
    if (at == std::string::npos || at == 0 || at + 1 == address.size()) return false;
    // at is the index of '@' and so also the length of the part before it.
    if (at > 64) return false;
    return true;
}

// Makes one header value of any text. A line break becomes a single blank, "a\r\nb" giving "a b",
// so the text cannot begin a header line of its own. Short printable ASCII stays as it is; the
// rest goes out as Base64 encoded words.
std::string CNsmtp::EncodeHeaderText(const std::string& text) {
    std::string flat;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!flat.empty() && flat.back() != ' ') flat += ' ';
            continue;
        }
        flat += (c == '\t') ? ' ' : c;
    }
    bool plain = true;
    for (unsigned char c : flat) {
        if (c < 0x20 || c >= 0x7f) plain = false;
    }
    // A plain text holding "=?" could be read as an encoded word, and one over 900 bytes comes
    // close to the 998 characters a mail line may have, so both are encoded.
    if (plain && flat.find("=?") == std::string::npos && flat.size() <= 900) return flat;
    // Encoded words of at most 45 input bytes (60 Base64 characters), cut on
    // UTF-8 character boundaries.
    std::string out;
    size_t i = 0;
    while (i < flat.size()) {
        size_t end = i + platform::utf8Prefix(flat.data() + i, flat.size() - i, 45);
        // No whole character fits, as can happen with bytes that are not UTF-8. Up to 45 bytes are
        // then taken as they are, so that the loop moves on.
        if (end == i) end = std::min(flat.size(), i + 45);
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + platform::base64Encode(flat.substr(i, end - i)) + "?=";
        i = end;
    }
    return out;
}

// Reads the settings when a reload is due, else answers from what was kept. When a check refuses
// the values, the server is cleared, so later calls fail too until the next reload.
bool CNsmtp::loadSettings(std::string& error) {
    if (!m_reload) return !m_settings->server.empty();
    Settings s;
    YVPlatformInfo info;
    info.getString("Mail", "sSMTPServer", s.server);
    info.getNumber("Mail", "nUseTLS", &s.useTls);
    // Set before nSMTPPort is read, so that a port in the settings can replace 465, the usual port
    // for implicit TLS.
    if (s.useTls == 2) s.port = 465;
    info.getNumber("Mail", "nSMTPPort", &s.port);
    info.getString("Mail", "sSenderAddress", s.sender);
    info.getString("Mail", "sSenderName", s.senderName);
    int verify = 1;
    info.getNumber("Mail", "nVerifyPeer", &verify);
    s.verifyPeer = verify != 0;
    info.getString("Mail", "sSMTPUser", s.user);
    info.getString("Mail", "sSMTPPassword", s.storedPassword);
    info.getNumber("Mail", "nTimeoutSeconds", &s.timeout);
    info.getString("Mail", "dTemplateDir", s.templateDir);
    info.getString("Mail", "sCAFile", s.caFile);
    int plainAuth = 0;
    info.getNumber("Mail", "bAllowPlainAuth", &plainAuth);
    s.allowPlainAuth = plainAuth != 0;
    *m_settings = s;
    m_reload = false;
    if (s.server.empty()) {
        error = "no mail server is set ([Mail] sSMTPServer)";
        return false;
    }
    if (s.useTls < kTlsWhenOffered || s.useTls > kTlsNever) {
        error = "The setting [Mail] nUseTLS is not one of 0, 1, 2 and 3";
        m_settings->server.clear();
        return false;
    }
    if (!IsValidAddress(s.sender)) {
        error = "The configured sender address is not valid";
        m_settings->server.clear();
        return false;
    }
    return true;
}

// Sends one mail and returns 0, or an error code with error set. Addresses and files are checked
// before the session is made, so one invalid address or unreadable file means that nobody gets the
// mail.
int CNsmtp::transmit(const std::string& subject, const std::string& body, bool html,
                     const std::vector<CNsmtpAttachment>& attachments,
                     const std::vector<CNsmtpAttachment>& inlineImages, const std::vector<std::string>& recipients,
                     std::string& error) {
    EvDebug log;
    if (recipients.empty()) {
        error = "The mail has no recipient";
        return kInvalidMessage;
    }
    for (const auto& r : recipients) {
        if (!IsValidAddress(r)) {
            error = "The mail has an invalid recipient address";
            return kInvalidMessage;
        }
    }
    // Every file of the mail is opened once, before anything goes out, and
    // sent from that descriptor; they outlive the session that reads them.
    std::vector<std::shared_ptr<platform::UniqueFd>> opened;
    std::vector<std::unique_ptr<MailFileSource>> sources;
    std::vector<curl_off_t> sizes;
    // fileData hands the files out by position, so this order, inline images first and then
    // attachments, must match the order in which the parts are built below.
    for (const auto* list : {&inlineImages, &attachments}) {
        for (const auto& a : *list) {
            // A descriptor that came with the entry is used as it is. The path is opened only when
            // there is none, through openWrittenForRead for an entry marked as jobFile.
            std::shared_ptr<platform::UniqueFd> fd = a.opened;
            if (!fd || !*fd)
                fd = std::make_shared<platform::UniqueFd>(a.jobFile ? platform::openWrittenForRead(a.path)
                                                                    : platform::openForRead(a.path));
            struct stat st {};
            if (!*fd || ::fstat(fd->get(), &st) != 0) {
                // Saved before the log call, which may change errno.
                const int err = errno;
                log.error("CNsmtp::transmit", "Cannot read the mail file [%s]: %s", a.path.c_str(),
                          platform::readRefusal(err).c_str());
                // The text may reach the recipients: the file's name, not
                // the server's folders (the log has the path).
                const size_t slash = a.path.find_last_of('/');
                error = "the file [" + (slash == std::string::npos ? a.path : a.path.substr(slash + 1)) +
                        "] of the mail could not be read";
                return kFileUnreadable;
            }
            opened.push_back(fd);
            sources.emplace_back(new MailFileSource{fd->get()});
            sizes.push_back(static_cast<curl_off_t>(st.st_size));
        }
    }
    initCurl();
    CurlHandle c;
    if (!c.h) {
        error = "Cannot create the SMTP session";
        return kSendFailed;
    }
    const Settings& s = *m_settings;
    std::string url = (s.useTls == 2 ? "smtps://" : "smtp://") + s.server + ":" + std::to_string(s.port);
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c.h, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c.h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // The limit covers the whole transfer, so large attachments over a slow line need a larger
    // nTimeoutSeconds. A setting of 0 or less becomes 60, since curl takes 0 as no limit.
    curl_easy_setopt(c.h, CURLOPT_TIMEOUT, s.timeout > 0 ? s.timeout : 60L);
    curl_easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT, 20L);
    // TLS: STARTTLS whenever the server offers it, unless the settings ask
    // for more (required, implicit) or for none at all.
    const bool login = !s.user.empty();
    long useSsl = CURLUSESSL_NONE;
    // A login without bAllowPlainAuth turns "when offered" into required. With nUseTLS 0 and a
    // user set, a server without STARTTLS ends the transfer, while a mail without a login would go
    // on in clear.
    if (s.useTls == kTlsRequired || (s.useTls == kTlsWhenOffered && login && !s.allowPlainAuth))
        useSsl = CURLUSESSL_ALL;  // a password never crosses in clear by chance
    else if (s.useTls == kTlsWhenOffered)
        useSsl = CURLUSESSL_TRY;
    if (s.useTls != kTlsImplicit) curl_easy_setopt(c.h, CURLOPT_USE_SSL, useSsl);
    if (s.useTls == kTlsNever) log.debug("CNsmtp::transmit", "Mail goes without TLS: [Mail] nUseTLS is 3.");
    if (!s.caFile.empty()) curl_easy_setopt(c.h, CURLOPT_CAINFO, s.caFile.c_str());
    if (s.useTls != kTlsNever && !s.verifyPeer) {
        log.error("CNsmtp::transmit", "Certificate verification of the SMTP server is turned off by the settings.");
        curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(c.h, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    YVSecureText password;
    // With nUseTLS 0 and no bAllowPlainAuth this block is not entered, as TLS was made a
    // requirement above. The refusal inside therefore concerns nUseTLS 3 alone, and it comes
    // before the password is decrypted.
    if (login && (s.useTls == kTlsNever || (s.useTls == kTlsWhenOffered && s.allowPlainAuth))) {
        // Without TLS the password would cross the network in clear.
        if (!s.allowPlainAuth) {
            error = "The SMTP login needs TLS ([Mail] nUseTLS); a login without TLS is not allowed";
            log.error("CNsmtp::transmit", "%s.", error.c_str());
            return kNotConfigured;
        }
        log.error("CNsmtp::transmit",
                  "The SMTP password may be sent without encryption: allowed by the setting [Mail] bAllowPlainAuth.");
    }
    if (login) {
        if (!pstring(s.storedPassword).getPlainPassword(password)) {
            error = "Cannot decrypt the SMTP password";
            return kNotConfigured;
        }
        curl_easy_setopt(c.h, CURLOPT_USERNAME, s.user.c_str());
        curl_easy_setopt(c.h, CURLOPT_PASSWORD, password.c_str());
    }
    std::string from = "<" + s.sender + ">";
    curl_easy_setopt(c.h, CURLOPT_MAIL_FROM, from.c_str());
    std::string toHeader = "To: ";
    for (size_t i = 0; i < recipients.size(); ++i) {
        c.rcpt = curl_slist_append(c.rcpt, ("<" + recipients[i] + ">").c_str());
        // Each further recipient goes on a folded line, so that a long list does not make one
        // overlong header line.
        if (i) toHeader += ",\r\n ";
        toHeader += recipients[i];
    }
    curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT, c.rcpt);
    // One refused recipient does not stop the mail to the others; the
    // server's answer to each RCPT is watched to name the refused ones.
#if LIBCURL_VERSION_NUM >= 0x080200
    curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT_ALLOWFAILS, 1L);
#else
    curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT_ALLLOWFAILS, 1L);  // libcurl's spelling before 8.2
#endif
    RcptWatch watch;
    curl_easy_setopt(c.h, CURLOPT_DEBUGFUNCTION, &RcptWatch::onDebug);
    curl_easy_setopt(c.h, CURLOPT_DEBUGDATA, &watch);
    // curl calls the debug function only in verbose mode, so watch depends on this.
    curl_easy_setopt(c.h, CURLOPT_VERBOSE, 1L);

    std::random_device rd;
    char msgId[128];
    std::snprintf(msgId, sizeof msgId, "Message-ID: <%08x%08x.%ld@%s>", rd(), rd(), static_cast<long>(::getpid()),
                  s.sender.substr(s.sender.find('@') + 1).c_str());
    std::string fromHeader = "From: " + EncodeHeaderText(s.senderName) + " <" + s.sender + ">";
    c.headers = curl_slist_append(c.headers, ("Date: " + rfc5322Date()).c_str());
    c.headers = curl_slist_append(c.headers, fromHeader.c_str());
    c.headers = curl_slist_append(c.headers, toHeader.c_str());
    c.headers = curl_slist_append(c.headers, ("Subject: " + EncodeHeaderText(subject)).c_str());
    c.headers = curl_slist_append(c.headers, msgId);
    curl_easy_setopt(c.h, CURLOPT_HTTPHEADER, c.headers);

    c.mime = curl_mime_init(c.h);
    auto addBody = [&](curl_mime* into) {
        curl_mimepart* part = curl_mime_addpart(into);
        curl_mime_data(part, body.data(), body.size());
        curl_mime_type(part, html ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8");
        // Quoted-printable breaks long lines and keeps the text in 7 bits, so the long lines of a
        // report stay within the line limit of SMTP.
        curl_mime_encoder(part, "quoted-printable");
        curl_slist* h = curl_slist_append(nullptr, "Content-Disposition: inline");
        c.partHeaders.push_back(h);
        // The 0 leaves the list with the caller; partHeaders keeps it until CurlHandle frees it.
        curl_mime_headers(part, h, 0);
    };
    // The data of the next file, from its descriptor (in the order opened).
    size_t nextSource = 0;
    // Each call uses up one source, so it must run exactly once per file, for the images before
    // the attachments.
    auto fileData = [&](curl_mimepart* part) {
        MailFileSource* source = sources[nextSource].get();
        curl_mime_data_cb(part, sizes[nextSource], &MailFileSource::read, &MailFileSource::seek, nullptr, source);
        ++nextSource;
    };
    // With images the mail is a mixed container holding a multipart/related part (the body and its
    // images) and then the attachments; related is what ties the cid references to the images.
    // Without images the body is a direct part of the outer container.
    if (!inlineImages.empty()) {
        curl_mime* related = curl_mime_init(c.h);
        addBody(related);
        for (const auto& img : inlineImages) {
            std::string name = safeFileName(img.name);
            curl_mimepart* part = curl_mime_addpart(related);
            fileData(part);
            curl_mime_type(part, mimeType(name).c_str());
            curl_mime_encoder(part, "base64");
            curl_slist* h = curl_slist_append(nullptr, ("Content-ID: <" + name + ">").c_str());
            h = curl_slist_append(h, ("Content-Disposition: inline; " + fileNameParameter(name)).c_str());
            c.partHeaders.push_back(h);
            curl_mime_headers(part, h, 0);
        }
        curl_mimepart* holder = curl_mime_addpart(c.mime);
        // From here on related belongs to holder and is freed with c.mime.
        curl_mime_subparts(holder, related);
        curl_mime_type(holder, "multipart/related");
        curl_slist* h = curl_slist_append(nullptr, "Content-Disposition: inline");
        c.partHeaders.push_back(h);
        curl_mime_headers(holder, h, 0);
    } else {
        addBody(c.mime);
    }
    for (const auto& a : attachments) {
        std::string name = safeFileName(a.name);
        curl_mimepart* part = curl_mime_addpart(c.mime);
        fileData(part);
        curl_mime_type(part, mimeType(name).c_str());
        curl_mime_encoder(part, "base64");
        curl_slist* h =
            curl_slist_append(nullptr, ("Content-Disposition: attachment; " + fileNameParameter(name)).c_str());
        c.partHeaders.push_back(h);
        curl_mime_headers(part, h, 0);
    }
    curl_easy_setopt(c.h, CURLOPT_MIMEPOST, c.mime);

    CURLcode rc = curl_easy_perform(c.h);
    for (const auto& refused : watch.refused)
        log.error("CNsmtp::transmit", "The mail server refused the recipient [%s]: %s", refused.first.c_str(),
                  refused.second.c_str());
    if (rc != CURLE_OK) {
        long response = 0;
        curl_easy_getinfo(c.h, CURLINFO_RESPONSE_CODE, &response);
        m_lastReply = response;
        // A refusal for the mail's size is said as that, and every other
        // failure in words that say what failed, not in the transfer
        // library's ("weird server reply"), which stay at the end.
        if (response == 552)
            error = "the mail is larger than the mail server accepts (server reply 552)";
        else
            error = platform::transferFailureText({platform::TransferPeer::Mail, static_cast<int>(rc), response,
                                                   s.server + ":" + std::to_string(s.port), s.user,
                                                   errbuf[0] ? errbuf : curl_easy_strerror(rc)});
        if (rc == CURLE_USE_SSL_FAILED && login && s.useTls == kTlsWhenOffered)
            error = "The SMTP login needs TLS ([Mail] nUseTLS) and the server offers none: " + error;
        // With 2 recipients and 2 refusals nobody is left to send to, and the text says so ahead
        // of the transfer error.
        if (!watch.refused.empty() && watch.refused.size() == recipients.size())
            error = "The mail server refused every recipient: " + error;
        return kSendFailed;
    }
    if (!watch.refused.empty())
        log.error("CNsmtp::transmit", "The mail went to %zu of %zu recipients.",
                  recipients.size() - watch.refused.size(), recipients.size());
    // Reached only when the transfer worked, so after a result of 0 m_refused names the recipients
    // who were left out.
    for (const auto& refused : watch.refused) m_refused.push_back(refused.first);
    return 0;
}

// m_refused and m_lastReply are cleared first, so that they speak of this mail only. With
// bodyIsReportPath at 1 the body is the path of a report file, otherwise it is the mail text
// itself.
int CNsmtp::SendSMTPMail(const CNsmtpMail& mail, std::string& error) {
    error.clear();
    m_refused.clear();
    m_lastReply = 0;
    if (!loadSettings(error)) return kNotConfigured;
    if (mail.bodyIsReportPath == 1) return sendReport(mail, error);
    return transmit(mail.subject, mail.body, looksLikeHtml(mail.body), mail.attachments, mail.inlineAttachments,
                    mail.recipients, error);
}

// A report becomes the mail body only when it is not marked as PDF, is marked as HTML, has the
// extension html or htm and is no larger than kMaxHtmlBodyBytes. Any other report is attached to a
// mail with an empty text.
int CNsmtp::sendReport(const CNsmtpMail& mail, std::string& error) {
    const std::string& path = mail.body;
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The error text may reach the recipients in the failure mail: it names
    // the file, not the server's folders (the log has the path).
    auto unreadable = [&]() {
        const int err = errno;
        EvDebug().error("CNsmtp::SendSMTPMail", "Cannot read the report file [%s] of the mail: %s", path.c_str(),
                        platform::readRefusal(err).c_str());
        error = "the report file [" + name + "] could not be read";
        return kFileUnreadable;
    };
    // The report is opened once, as the job's own file, and everything of
    // it is read or sent from that descriptor.
    auto report = std::make_shared<platform::UniqueFd>(platform::openWrittenForRead(path));
    struct stat st {};
    if (!*report || ::fstat(report->get(), &st) != 0) return unreadable();
    // inlineReportImages looks for the images here: "r.html" gives ".", "/r.html" gives "/" and
    // "/out/r.html" gives "/out".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const bool pdf = mail.pdfReport == 1 || mail.contentKind == 7;
    const std::string ext = lowerExtension(name);
    const bool html = !pdf && (mail.reportIsHtmlOrPdf == 1 || mail.contentKind == 4) && (ext == "html" || ext == "htm");
    std::vector<CNsmtpAttachment> attachments = mail.attachments;
    std::vector<CNsmtpAttachment> inlineImages = mail.inlineAttachments;
    if (html && st.st_size <= kMaxHtmlBodyBytes) {
        std::string page;
        if (!platform::readAll(report->get(), page)) return unreadable();
        std::vector<CNsmtpAttachment> images;
        const std::string body = inlineReportImages(page, folder, images);
        inlineImages.insert(inlineImages.end(), images.begin(), images.end());
        return transmit(mail.subject, body, true, attachments, inlineImages, mail.recipients, error);
    }
    // Not a fault: the report still reaches its recipients, attached.
    if (html)
        EvDebug().debug("CNsmtp::SendSMTPMail",
                        "The HTML report [%s] has %lld bytes, more than a mail body takes: it goes as an attachment.",
                        path.c_str(), static_cast<long long>(st.st_size));
    // The descriptor checked above goes along, so transmit does not open the path a second time.
    attachments.push_back({path, name, true, std::move(report)});
    return transmit(mail.subject, std::string(), false, attachments, inlineImages, mail.recipients, error);
}

// Fills the [NAME] placeholders of content and then puts the result into the frame. A bracketed
// word that matches no token stays as text, and of two tokens with the same name the first goes
// into the body. subject may be null, and it is left unchanged when there is no WEB_REPORT_SUBJECT
// token.
std::string CNsmtp::RenderTemplate(const std::string& content, const CNsmtpTemplateRequest& request,
                                   std::string* subject) {
    // One pass over the template: a value that went in is never read again,
    // so a title holding another token's placeholder stays as it is.
    std::vector<std::pair<std::string, std::string>> tokens;
    for (const auto& t : request.tokens) {
        // Plain texts are escaped; the HTML fragments the report server makes
        // (content, unsubscribe block, schedule line, failure text) go in as they are.
        bool isText = t.first == "WEB_REPORT_TITLE" || t.first == "WEB_REPORT_SUBJECT" || t.first == "WEB_REPORT_URL";
        tokens.emplace_back("[" + t.first + "]", isText ? platform::htmlEscape(t.second) : t.second);
        // Not escaped, because the subject goes into a header line and not into HTML.
        if (subject && t.first == "WEB_REPORT_SUBJECT") *subject = t.second;
    }
    std::string body;
    for (size_t i = 0; i < content.size();) {
        const std::pair<std::string, std::string>* hit = nullptr;
        if (content[i] == '[')
            for (const auto& t : tokens)
                if (content.compare(i, t.first.size(), t.first) == 0) {
                    hit = &t;
                    break;
                }
        if (hit) {
            body += hit->second;
            i += hit->first.size();
        } else {
            body += content[i++];
        }
    }
    std::string html = request.htmlFrame;
    // A frame without the placeholder, an empty one included, is dropped and the body stands
    // alone; otherwise the mail would go out without its content.
    if (html.find("[CONTENT_EMAIL]") == std::string::npos) html = "[CONTENT_EMAIL]";
    // Each placeholder in the frame is filled, but one that came in with the body stays as text,
    // since replaceAll does not look at what it inserted.
    replaceAll(html, "[CONTENT_EMAIL]", body);
    return html;
}

// The settings are loaded first because they also name the template folder. The rendered page goes
// out as HTML without inline images, and its subject is empty when the request has no
// WEB_REPORT_SUBJECT token.
int CNsmtp::SendEmailTemplateMail(int userId, unsigned long long localeId, const CNsmtpTemplateRequest& request,
                                  std::string& error) {
    error.clear();
    m_refused.clear();
    if (!loadSettings(error)) return kNotConfigured;
    const std::string& dir = m_settings->templateDir;
    std::string content;
    // The result is not looked at: an unset folder and an empty template both leave content empty
    // and end in kTemplateNotFound below.
    if (!dir.empty()) platform::readWholeFile(platform::joinPath(dir, "report_template.html"), content);
    if (content.empty()) {
        error = "Email template not found";
        return kTemplateNotFound;
    }
    std::string subject;
    const std::string html = RenderTemplate(content, request, &subject);
    return transmit(subject, html, true, request.attachments, {}, request.emailIds, error);
}
