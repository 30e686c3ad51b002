// Pieces of the report mail: subject, attachment name and choice, the
// settings that switch mails off or personalise them, the HTML blocks of
// the template mail with their per-recipient rewriting.
//
// Safety rules kept here:
//  - the subject never carries a line break or control character (the mail
//    library encodes it by RFC 2047);
//  - an address that goes into a link of a mail body is percent-encoded for
//    the URL and HTML-escaped for the attribute ("EMAIL_ADDRESS" is the
//    placeholder the body carries);
//  - report titles, schedule names and catalogue texts are HTML-escaped
//    where they enter a body.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "YvHtml.h"

namespace rptmail {

// The subject: the title; for the web-console report (type 8012) run on a
// schedule, the title, " - " and the schedule name.  Line breaks, tabs and
// other control characters become blanks.
std::string subject(const std::string& title, bool webConsole, bool immediate, const std::string& scheduleName);
std::string withoutControls(const std::string& text);

// RFC 3986 percent-encoding of everything but the unreserved characters.
std::string percentEncode(const std::string& text);
// HTML escaping of titles, names and links (the platform's).
using platform::htmlEscape;
// The text with every find replaced by replace.
std::string replaceAll(std::string text, const std::string& find, const std::string& replace);
// The body with the placeholder "EMAIL_ADDRESS" replaced by the address,
// percent-encoded and HTML-escaped.
std::string personaliseForAddress(const std::string& body, const std::string& address);

// "nDoNotSendEmptyReports": the number its value text gives (at most its
// first 7 characters, read as atoi does: " 1" is 1, "12345678" is 1234567,
// "abc" is 0).
int emptyReportNumber(const std::string& value);
// The advanced setting from the management database: skip is true when a
// row exists and its number is 1 or more.  0, or the database error code
// (skip is then false).
int doNotSendEmptyReports(bool& skip);
// [Reports] "nIncludeUnsubscribeLink" (default 0).
long includeUnsubscribeLink();

// The attachment name: base (blanks removed; for type 8012 also " - " and
// the schedule name unless immediate, with every character of
// [/:*?"<>|] and white space removed), "_", the report time
// "YYYY-MM-DD-hh-mm-ss" and ".7z" for a multi-file report, else extension.
std::string attachmentName(const std::string& base, long reportType, bool immediate, const std::string& scheduleName,
                           time_t reportTime, bool multiFile, const std::string& extension);

// What an ordinary report mail attaches, by e-mail type (2 for every
// multi-file report):
//   3: the report is also an extra attachment; attachment name; header
//      file as body;
//   2: attachment name; header file as body;
//   1 with PDF: attachment name.
struct Attachments {
    int emailType = 0;
    bool named = false;
    std::string attachmentName;
    bool withBody = false;
    std::string bodyFile;
    std::vector<std::string> extra;
};
Attachments chooseAttachments(int emailType, bool multiFile, bool pdf, const std::string& reportFile,
                              const std::string& attachmentName, const std::string& headerFile);

// HTML blocks of the template mail (texts are catalogue texts, escaped
// here; the URLs are the system's own and go out as given, with the
// placeholder "EMAIL_ADDRESS" where the address is filled in later).
std::string unsubscribeBlock(const std::string& before, const std::string& unsubscribeUrl, const std::string& linkText);
std::string scheduleBlock(const std::string& scheduleText, const std::string& scheduleUrl,
                          const std::string& scheduleName);
std::string externalBlock(const std::string& before, const std::string& unsubscribeUrl, const std::string& linkText);

}  // namespace rptmail
