// Pieces of the report mail.
#include "rptReportMail.h"
#include "YvFileOpen.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "genReportBase.h"
#include "rptConfigRecords.h"
#include "rptMailBody.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"

namespace rptmail {

std::string withoutControls(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Because c is unsigned, UTF-8 bytes from 0x80 up pass unchanged; as signed chars they would
    // be negative, count as below 0x20 and become blanks. Each control byte gives one blank, so CR
    // LF turns into two and the length stays the same.
    for (unsigned char c : text) out += (c < 0x20 || c == 0x7f) ? ' ' : static_cast<char>(c);
    return out;
}

std::string subject(const std::string& title, bool webConsole, bool immediate, const std::string& scheduleName) {
    std::string s = title;
    if (webConsole && !immediate) s += " - " + scheduleName;
    return withoutControls(s);
}

std::string percentEncode(const std::string& text) { return rptmailbody::percentEncode(text); }

std::string replaceAll(std::string text, const std::string& find, const std::string& replace) {
    // An empty find matches at every position, also right after each replacement, so without this
    // return the loop would never end.
    if (find.empty()) return text;
    size_t at = 0;
    while ((at = text.find(find, at)) != std::string::npos) {
        text.replace(at, find.size(), replace);
        // The search goes on behind the inserted text, so a replacement that contains find is not
        // expanded again: "a" to "aa" in "aba" gives "aabaa" and stops.
        at += replace.size();
    }
    return text;
}

std::string personaliseForAddress(const std::string& body, const std::string& address) {
    // Percent-encoding has to come first: "@" is already "%40" when htmlEscape sees it. In the
    // other order the "&" and ";" of the HTML entities would be percent-encoded themselves.
    return replaceAll(body, "EMAIL_ADDRESS", htmlEscape(percentEncode(address)));
}

int emptyReportNumber(const std::string& value) {
    char buffer[8] = {0};
    // At most 7 bytes go into the zeroed 8, so the last one stays the terminator that strncpy
    // omits for longer values.
    std::strncpy(buffer, value.c_str(), 7);
    return std::atoi(buffer);
}

int doNotSendEmptyReports(bool& skip) {
    long value = 0;
    const int rc = rptcfg::getDoNotSendEmptyReports(value);
    // After a failed read value is not consulted and skip stays false; rc lets the caller tell an
    // unreadable setting from one that is off.
    skip = rc == 0 && value >= 1;
    return rc;
}

long includeUnsubscribeLink() {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    long value = 0;
    info.getNumber("Reports", "nIncludeUnsubscribeLink", &value);
    return value;
}

std::string attachmentName(const std::string& base, long reportType, bool immediate, const std::string& scheduleName,
                           time_t reportTime, bool multiFile, const std::string& extension) {
    return genReportBase::attachmentNameFor(base, reportType, immediate, scheduleName, reportTime, multiFile,
                                            extension);
}

Attachments chooseAttachments(int emailType, bool multiFile, bool pdf, const std::string& reportFile,
                              const std::string& attachmentName, const std::string& headerFile) {
    Attachments a;
    // The override comes before the choice: a multi-file report of type 3 becomes type 2, so
    // reportFile does not go into extra, while the header file is still the body.
    a.emailType = multiFile ? 2 : emailType;
    if (a.emailType == 3) {
        a.extra.push_back(reportFile);
        a.named = true;
        a.attachmentName = attachmentName;
        a.withBody = true;
        a.bodyFile = headerFile;
    } else if (a.emailType == 2) {
        a.named = true;
        a.attachmentName = attachmentName;
        a.withBody = true;
        a.bodyFile = headerFile;
    } else if (a.emailType == 1 && pdf) {
        a.named = true;
        a.attachmentName = attachmentName;
    }
    return a;
}

// The placeholder is appended as literal text behind the escaped URL, where personaliseForAddress
// finds it later; the URL therefore has to end where the address value begins.
std::string unsubscribeBlock(const std::string& before, const std::string& unsubscribeUrl,
                             const std::string& linkText) {
    return std::string("<font face=\"Tahoma\" size= \"2\" style=\" color:#7d7c7c \">") + htmlEscape(before) +
           "  <a href=\"" + htmlEscape(unsubscribeUrl) + "EMAIL_ADDRESS" + "\" style = \"color:#2f4e66;\">" +
           htmlEscape(linkText) + "</a></font><br><br>";
}

std::string scheduleBlock(const std::string& scheduleText, const std::string& scheduleUrl,
                          const std::string& scheduleName) {
    if (scheduleName.empty()) return std::string();  // no schedule: no "Schedule:" line
    return std::string(
               "<div style = \"margin-top:10px; margin-bottom:10px\"><font face=\"Tahoma\" size= \"2\" style=\" "
               "color:#7d7c7c \">") +
           htmlEscape(scheduleText) + " </font><font size =2 ><a href = \"" + htmlEscape(scheduleUrl) +
           "\"style = \"color:#2f4e66;\">" + htmlEscape(scheduleName) + "</a></font></div><br>";
}

std::string externalBlock(const std::string& before, const std::string& unsubscribeUrl, const std::string& linkText) {
    return std::string("<hr><font size = \"2\">") + htmlEscape(before) + "<a href=\"" + htmlEscape(unsubscribeUrl) +
           "EMAIL_ADDRESS \"style = \"color:#2f4e66;\">" + htmlEscape(linkText) + ".</font><br>";
}

}  // namespace rptmail
