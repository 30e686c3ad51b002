// Web consoles of the managed domain, as the report server meets them.
//
// GetWebConsoleURLList(list, kind, webServerId, companyId)
//   The consoles of a web server for a company, in the order they are to
//   be tried.  Stand-in: rows of the table APP_WebConsole (webServerId,
//   companyId, url, consoleOrder) of the management database; a web server
//   id of -1 matches every web server, a company id of 0 the consoles that
//   belong to no company.  The setting [WebConsole] sConsoleURLs (addresses
//   separated by ";") replaces the rows for every web server and company,
//   so tests point the consoles at loopback servers.
//   Each entry is a console address ending in "/webconsole"; kind 1 (the
//   start of request URLs) adds a final "/", kind 0 (links in mails) does
//   not.  Returns 1 when the consoles could be looked up (the list may be
//   empty), 0 when they could not (database error).
//
// GetZSDKToken(userId)
//   The web-console token of a user, sent with each console request.
//   Stand-in: the file [WebConsole] sTokenFile, default
//   "<base home>/webconsole_tokens", lines "<userId> <token>".  The file
//   must be a regular file of mode 0600 (no link, nothing for group or
//   others); otherwise, or without a line for the user, the token is empty.
//   The token is never logged.
//
// HSHCReadiness(userId).startHSClientCheck(xml)
//   Submits a readiness check of the managed domain, given as the XML text
//   of a job option message.  Stand-in: the request is not run; a copy with
//   its credential fields redacted is recorded as
//   "<base home>/Readiness/request_<id>.xml" (mode 0600) together with the
//   user id, and the request id (1, 2, ... per installation) is returned;
//   -1 when nothing could be recorded.
#pragma once

#include <string>
#include <vector>

int GetWebConsoleURLList(std::vector<std::string>& list, int kind, long long webServerId, long long companyId);

std::string GetZSDKToken(long long userId);

class HSHCReadiness {
public:
    explicit HSHCReadiness(long long userId) : m_userId(userId) {}
    int startHSClientCheck(const std::string& xml);

    // The recorded requests of the focused installation, oldest first
    // (the user id and the XML text of each).
    struct Recorded {
        int requestId = 0;
        long long userId = 0;
        std::string xml;
    };
    static std::vector<Recorded> recordedRequests();

private:
    long long m_userId;
};
