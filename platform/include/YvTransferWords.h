// What a failed transfer to a mail, FTP or SFTP server means, in words its
// reader can act on.
//
// libcurl and the SFTP layer say what went wrong in their own terms ("Weird
// server reply", "response reading failed (errno: 115)", an authentication
// failure of the SSH layer); a recipient or an administrator reading the
// job's events needs to know what failed and what to do about it.  The text
// made here starts with that, and keeps the library's own words and codes
// at its end in brackets for the administrator:
//
//   the mail server [127.0.0.1:2525] has no room for the mail (452
//   insufficient storage) [libcurl 8: Weird server reply; server reply 452]
#pragma once

#include <string>

namespace platform {

enum class TransferPeer { Mail, Ftp, Sftp };

struct TransferFailure {
    TransferPeer peer = TransferPeer::Mail;
    int curlCode = 0;         // the CURLcode of the transfer
    long reply = 0;           // the server's last reply code, 0 when none
    std::string server;       // "host:port" as the transfer named it
    std::string user;         // the login name (SFTP), may be empty
    std::string libraryText;  // libcurl's error buffer or its text of the code
};

// The words of the failure, then "[libcurl N: <library text>; server reply
// R]" (the reply only when there was one).
std::string transferFailureText(const TransferFailure& failure);

// "host:port" of a URL such as "sftp://user@host:22/folder" (the port of
// its scheme when the URL names none; no user information).
std::string transferServerOf(const std::string& url);

}  // namespace platform
