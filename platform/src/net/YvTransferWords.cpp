/*
 * Turns a failed libcurl transfer into a sentence for the user, with libcurl's code and words kept
 * in brackets at the end. The server's reply code is looked at first, then libcurl's error code,
 * then a few cases that need more than the code, and last a general sentence. A second function
 * reduces a URL to the host and port shown in those sentences.
 */
#include "YvTransferWords.h"

#include <curl/curl.h>

#include <cctype>
#include <cstring>
#include <memory>

namespace platform {

namespace {

const char* serverWord(TransferPeer peer) {
    switch (peer) {
        case TransferPeer::Mail: return "the mail server";
        case TransferPeer::Ftp: return "the FTP server";
        case TransferPeer::Sftp: return "the SFTP server";
    }
    // Reached only by a value outside the enumerators.
    return "the server";
}

const char* cargoWord(TransferPeer peer) { return peer == TransferPeer::Mail ? "the mail" : "the file"; }

bool startsWith(const std::string& text, const char* start) { return text.compare(0, std::strlen(start), start) == 0; }

// The words alone, without the library's.
std::string plainWords(const TransferFailure& f) {
    const std::string server = serverWord(f.peer);
    const std::string named = server + " [" + f.server + "]";
    const std::string cargo = cargoWord(f.peer);
    // A reply that says the server's disk is full, whichever step it came at.
    if (f.reply == 452) return named + " has no room for " + cargo + " (452 insufficient storage)";
    // In SMTP, 552 also answers a message over the size limit, so for mail it is not read as a
    // full disk.
    if (f.peer != TransferPeer::Mail && f.reply == 552)
        return named + " has no room for " + cargo + " (552 storage allocation exceeded)";
    switch (f.curlCode) {
        case CURLE_REMOTE_DISK_FULL: return named + " has no room for " + cargo;
        case CURLE_COULDNT_RESOLVE_HOST: {
            // Cuts the port, as only the name failed to resolve: "files:21" becomes "files".
            // Without a colon substr gets npos and keeps the whole text.
            const size_t colon = f.server.rfind(':');
            return "the server name [" + f.server.substr(0, colon) + "] is not known";
        }
        case CURLE_COULDNT_CONNECT:
            return named + " could not be reached: nothing takes connections at its address and port";
        case CURLE_OPERATION_TIMEDOUT:
            return "the connection to [" + f.server + "] timed out: the server did not answer in time";
        case CURLE_LOGIN_DENIED:
            // The SFTP wording points to the key setting, the one below to the user name and
            // password.
            if (f.peer == TransferPeer::Sftp)
                return named + " refused the key/login" + (f.user.empty() ? "" : " of user [" + f.user + "]") +
                       ": it does not take this installation's key ([InternetGateway] sSFTPPrivateKeyFile) for that "
                       "user";
            return named + " refused the login: the user name or password is not the one it takes";
        case CURLE_REMOTE_ACCESS_DENIED:
            return named + " refused to take " + cargo + " in the folder asked for: the user may not write there";
        case CURLE_PEER_FAILED_VERIFICATION:
            // libcurl uses this code for a refused SSH host key as well as for a bad TLS
            // certificate; the peer decides which is meant.
            if (f.peer == TransferPeer::Sftp)
                return named + " is not known by its host key: the known-hosts file ([InternetGateway] "
                               "sSFTPKnownHostsFile) does not list the key it showed";
            return named + " could not prove who it is: its certificate is not trusted";
        default: break;
    }
    // The server took the connection, then closed it without a word (the
    // errno libcurl adds is that of the connect, not of the reading).
    if (f.curlCode == CURLE_GOT_NOTHING ||
        (f.curlCode == CURLE_RECV_ERROR && startsWith(f.libraryText, "response reading failed")))
        return "the connection to [" + f.server + "] was not answered: the server closed it without a reply";
    if (f.peer == TransferPeer::Sftp && f.curlCode == CURLE_SSH)
        return "the connection to [" + f.server + "] failed before the login: the server did not complete the SSH "
               "exchange";
    return "the transfer to " + named + " failed";
}

}  // namespace

// A time-out without a reply ends in "[libcurl 28: ...]"; a reply code other than 0 is added after
// libcurl's text.
std::string transferFailureText(const TransferFailure& f) {
    std::string raw = "libcurl " + std::to_string(f.curlCode) + ": " + f.libraryText;
    if (f.reply != 0) raw += "; server reply " + std::to_string(f.reply);
    return plainWords(f) + " [" + raw + "]";
}

std::string transferServerOf(const std::string& url) {
    std::unique_ptr<CURLU, void (*)(CURLU*)> u(curl_url(), curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return "";
    char* host = nullptr;
    char* port = nullptr;
    std::string out;
    if (curl_url_get(u.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host) out = host;
    // A scheme unknown to libcurl has no default port; the result is then the host alone.
    if (curl_url_get(u.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK && port)
        out += std::string(":") + port;
    curl_free(host);
    curl_free(port);
    return out;
}

}  // namespace platform
