// genReportBase: the notification body of a report mail, its per-recipient
// form, recipient addresses and names, the users of user groups, the
// deleted-or-disabled note, and the archive of a report embedded in a mail.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "C7zip.h"
#include "Db/Proc/RptGetExpandedUserGroup.h"
#include "Db/Tbl/UMDSgroups.h"
#include "Db/Tbl/UMUsers.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvBase64.h"
#include "YvFileOpen.h"
#include "genReportBase.h"
#include "rptConfigRecords.h"
#include "rptMailBody.h"

namespace {

const uint32_t kTxtScheduleLabel = 0x3D000EBE;
const uint32_t kTxtUnsubscribeBefore = 0x3D000D6C;
const uint32_t kTxtUnsubscribeLink = 0x3D000D6D;
const uint32_t kTxtFailureLabel = 0x3D000065;
const uint32_t kTxtJobLinkLabel = 0x3D000120;
const uint32_t kTxtDeletedNote = 0x3D000B91;
const uint32_t kTxtWhatToDo = 0x3D000B92;
const uint32_t kTxtWhatToDoDisabled = 0x3D000B93;
// Event ids, not text ids: getEmailAddress raises them for a skipped user and a skipped external
// group.
const uint32_t kEvUserSkipped = 0x2300017B;
const uint32_t kEvExtGroupSkipped = 0x230004C7;

// The fixed pieces of the body.  The head refers to the logo, which the
// mail carries inline; without a logo to carry the image is left out.  The
// body stands in the one cell of a row of a table (an image has no end tag).
const char* const kHead =
    "<!DOCTYPE html><html><body><table ><tr><td><img src = \"cid:yv_report_notification.png\" ><br>";
const char* const kHeadWithoutLogo = "<!DOCTYPE html><html><body><table ><tr><td>";
// Closes exactly the elements that kHead and kHeadWithoutLogo open, so a change to one of the
// three needs the others checked.
const char* const kTail = "</td></tr></table></body></html>\n";
const char* const kGreyFont = "<font face=\"Tahoma\" size= \"2\" style=\" color:#7d7c7c \">";
// Ends the sentence and closes a font element that the preceding text must have opened.
const char* const kSentenceEnd = ".</font><br>";
const char* const kSectionStart = "<div style = \"margin-top:10px; margin-bottom:10px\">";
const char* const kSectionEnd = "</div>";
// emailBodyText writes the same word as a literal into the unsubscribe link. The two must stay
// equal, or the address is never filled in.
const char* const kAddressPlaceholder = "EMAIL_ADDRESS";

// Compares the nearest '<' and '>' before the position. In <a
// href="x?EMAIL_ADDRESS">EMAIL_ADDRESS</a> the first placeholder has only a '<' before it and is
// inside, while the second has a later '>' and is outside. It relies on attribute values holding
// no bare '>'.
bool isInsideTag(const std::string& text, size_t at) {
    const size_t open = text.rfind('<', at);
    if (open == std::string::npos) return false;
    const size_t close = text.rfind('>', at);
    return close == std::string::npos || close < open;
}

// Fills every placeholder of text (see getEmailBodyTemplate).
std::string fillPlaceholder(const std::string& text, const std::string& placeholder, const std::string& replacement) {
    // An empty search string is found at every position, so the replacing loop below would never
    // end.
    if (placeholder.empty()) return text;
    if (placeholder == kAddressPlaceholder) {
        // In a tag the address is part of a URL, so it is percent-encoded before it is escaped as
        // an attribute: "a+b" becomes "a%2Bb". In running text the reader sees it as it is, with
        // HTML escaping only.
        const std::string inLink = htmlAttr(rptmailbody::percentEncode(replacement));
        const std::string inText = htmlText(replacement);
        std::string out;
        size_t from = 0, at;
        // The result is built apart from text, so inserted addresses are not searched again and
        // isInsideTag judges positions in the unchanged original.
        while ((at = text.find(placeholder, from)) != std::string::npos) {
            out.append(text, from, at - from);
            out += isInsideTag(text, at) ? inLink : inText;
            from = at + placeholder.size();
        }
        out.append(text, from, std::string::npos);
        return out;
    }
    auto replaceAll = [](std::string s, const std::string& find, const std::string& with) {
        // Stepping over the inserted text keeps a replacement that contains the search string from
        // being replaced again without end.
        for (size_t at = 0; (at = s.find(find, at)) != std::string::npos; at += with.size())
            s.replace(at, find.size(), with);
        return s;
    };
    // The literal placeholder takes the replacement as given. The second pass serves a body in
    // which the placeholder was already escaped by htmlText, and there the replacement is escaped
    // to match.
    std::string out = replaceAll(text, placeholder, replacement);
    const std::string escaped = htmlText(placeholder);
    if (escaped != placeholder) out = replaceAll(out, escaped, htmlText(replacement));
    return out;
}

// Replaces an existing file and creates a new one readable and writable by its owner only. A
// failed write can leave a partial file; removing it is left to the caller.
bool writeBodyFile(const std::string& path, const std::string& text) {
    platform::UniqueFd fd(platform::openForWrite(path, platform::WriteOpen::Replace, 0600));
    if (!fd) return false;
    const bool ok = platform::writeAll(fd.get(), text.data(), text.size());
    // close comes first so that it runs even after a failed write, and so that an error reported
    // only on closing also counts as failure.
    return fd.close() && ok;
}

}  // namespace

namespace rptmailbody {

// Keeps the unreserved characters of URLs and writes every other byte as % and two capital hex
// digits, so a UTF-8 character becomes several groups.
std::string percentEncode(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    // unsigned char matters: a negative value would be invalid for isalnum and would index outside
    // hex. Byte 0xC3 gives "%C3".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Yields an escaped attribute value for http and https addresses and an empty string for any other
// scheme. Callers that ignore the empty result produce a link with an empty target.
std::string linkAttr(const std::string& url) {
    std::string scheme;
    for (size_t i = 0; i < url.size() && i < 8; ++i)
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    if (scheme.compare(0, 7, "http://") != 0 && scheme.compare(0, 8, "https://") != 0) return "";
    return htmlAttr(url);
}

// The same name stands in the cid: reference of kHead, so the two have to change together.
const char* const kNotificationLogoName = "yv_report_notification.png";

// A logo in the home directory takes precedence over the one in the resource directory. lstat does
// not follow links, so a symbolic link is passed over. The empty result makes emailBodyText choose
// the head without an image.
std::string notificationLogo() {
    const char* home = YVPI_Focus::getFocus();
    for (const std::string& path : {platform::joinPath(home ? home : "", kNotificationLogoName),
                                    platform::joinPath(platform::joinPath(platform::resourceDirectory(), "mail"),
                                                       kNotificationLogoName)}) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return "";
}

std::string bodyFileOf(const std::string& reportPath) {
    std::string base = reportPath;
    const size_t slash = base.rfind('/'), dot = base.rfind('.');
    // The dot must come after the last slash, or a dot in a folder name would cut the path:
    // "/out/v.1/report" stays whole, and "/out/v.1/report.pdf" gives
    // "/out/v.1/report_email_body.html". Reports that differ only in their extension share one
    // body file.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
    return base + "_email_body.html";
}

bool removeTree(const std::string& folder) {
    struct stat st {};
    // A path that does not exist counts as removed, so cleaning up twice is no error.
    if (::lstat(folder.c_str(), &st) != 0) return errno == ENOENT;
    // Because lstat looks at the entry itself, a symbolic link is unlinked and the folder it
    // points to is left alone.
    if (!S_ISDIR(st.st_mode)) return ::unlink(folder.c_str()) == 0;
    bool ok = true;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            const std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            // One failure does not stop the loop; as much as possible is removed and the result
            // still says false.
            if (!removeTree(folder + "/" + n)) ok = false;
        }
        ::closedir(dir);
    }
    if (::rmdir(folder.c_str()) != 0) ok = false;
    return ok;
}

Extract extractIntoNewFolder(const std::string& archive, const std::string& folder, const std::string& homeDir,
                             std::string& why) {
    // mkdir fails on an existing path, so past this point the folder is known to be new. That is
    // what allows the error paths below to remove it whole, and why this one returns without
    // removing anything.
    if (::mkdir(folder.c_str(), 0700) != 0) {
        why = "cannot create the folder [" + folder + "]: " + std::strerror(errno);
        return Extract::FolderFailed;
    }
    C7zip zip(homeDir, C7zip::FORMAT_7Z);
    zip.SetMultiThreading(true);
    if (zip.Initialize().IsError()) {
        why = "Failed to init 7zip lib";
        removeTree(folder);
        return Extract::InitFailed;
    }
    CJyError rc = zip.ExtractArchive(archive, folder);
    if (rc.IsError()) {
        why = "Extract from Archive File Failed: " + rc.GetErrorText();
        removeTree(folder);
        return Extract::ExtractFailed;
    }
    return Extract::Done;
}

}  // namespace rptmailbody

// ---------------------------------------------------------------------------
// the body
// ---------------------------------------------------------------------------

std::string genReportBase::mailTitleLine(bool& linked, std::string& scheduleLink, std::string& consoleRoot) {
    std::string reportLink;
    // Also fills scheduleLink and consoleRoot, which the schedule line and the failure section
    // use. The title line therefore has to be built before them.
    linked = getReportUrl(reportLink, scheduleLink, consoleRoot);
    const std::string href = linked ? rptmailbody::linkAttr(reportLink) : "";
    // An address that linkAttr refuses counts as no link, and the caller sees linked as false.
    linked = linked && !href.empty();
    const std::string title = htmlText(getReportTitle());
    // The mail is still made without a link: the error is logged and the title appears as plain
    // text in a large font.
    if (!linked) {
        EvDebug().error("genReportBase::setReportEmailBodyFile",
                        "Report Hyperlink is not created using any webconsole");
        return "<font face = \"verdana,arial,sans-serif\" size = \"5\">" + title + kSentenceEnd;
    }
    return "<br><a href = \"" + href +
           "\" style=\"color:#2f4e66; font-family:Tahoma,verdana,arial,sans-serif; font-size: 24px;\">" + title +
           "</a><br>";
}

std::string genReportBase::mailScheduleLine(const std::string& scheduleLink) {
    // A run without a schedule name (a task of several sub-tasks or none)
    // has no schedule line, as the notice leaves out every line it has
    // nothing for: a "Schedule:" label over an empty link says nothing.
    if (getSchedName()[0] == '\0') return std::string();
    // If scheduleLink is empty or refused by linkAttr, the schedule name still shows, over an
    // empty target.
    return std::string(kGreyFont) + htmlText(locText(kTxtScheduleLabel)) +
           " </font><font face=\"Tahoma\" size= \"2\"  ><a href = \"" + rptmailbody::linkAttr(scheduleLink) +
           "\" style=\"color:#2f4e66;\">" + htmlText(getSchedName()) + "</a></font><br>";
}

std::string genReportBase::mailFailureSection(RptGenType kind, const std::string& scheduleLink,
                                              const std::string& consoleRoot) {
    // Digits only, so it needs no escaping in the link or in its text.
    const std::string job = std::to_string(static_cast<unsigned long long>(m_jobId));
    std::string s = kSectionStart;
    if (kind == RPT_MAIL_FAILED_SCHEDULED) s += mailScheduleLine(scheduleLink);
    s += std::string(kGreyFont) + htmlText(locText(kTxtFailureLabel)) +
         ": </font><font face=\"Tahoma\" size= \"2\"  style=\"color:#fc0000;\" >" +
         htmlText(locText(getGUIErrorId(m_retStatus))) + "</font><br>";
    // Set by userOrGroupDeletedMessage, which has to run before the body is built for the note to
    // appear.
    if (!m_deletedNote.empty())
        s += "<font face=\"Tahoma\" size= \"2\"  style=\"color:#FF3366;\" >" + htmlText(m_deletedNote) + "</font><br>";
    // 0 means that there is no further detail to show.
    if (m_failureDetailId != 0)
        s += "<font face=\"Tahoma\" size= \"2\"  style=\"color:#FF3366;\" >" + htmlText(locText(m_failureDetailId)) +
             "</font><br>";
    // What the reader can do about it, in the reader's words.
    s += "<font face=\"Tahoma\" size= \"2\" >" +
         htmlText(locText(m_retStatus == GEN_REP_USER_DISABLED ? kTxtWhatToDoDisabled : kTxtWhatToDo)) +
         "</font><br>";
    // The job number is appended to the console's root: job 1234 links to the root followed by
    // "/adminconsole/#/jobs/1234".
    s += std::string(kGreyFont) + htmlText(locText(kTxtJobLinkLabel)) +
         " </font><font face=\"Tahoma\" size= \"2\"  > <a href = \"" + rptmailbody::linkAttr(consoleRoot) +
         "/adminconsole/#/jobs/" + job + "\" style=\"color:#2f4e66;\">" + job + "</a></font>" + kSectionEnd;
    return s;
}

std::string genReportBase::emailBodyText(RptGenType kind) {
    // The range test depends on the order of the enumerators: the mail kinds must lie together,
    // with these two as the ends. Any other kind yields an empty text.
    if (kind < RPT_MAIL_FAILED_NOW || kind > RPT_MAIL_FAILED_SCHEDULED) return "";
    bool linked = false;
    std::string scheduleLink, consoleRoot;
    // Must come before the switch, whose cases use the two links filled in here.
    const std::string title = mailTitleLine(linked, scheduleLink, consoleRoot);
    std::string body = std::string(rptmailbody::notificationLogo().empty() ? kHeadWithoutLogo : kHead) + title;
    switch (kind) {
        case RPT_MAIL_FAILED_NOW:
        case RPT_MAIL_FAILED_SCHEDULED: {
            const std::string section = mailFailureSection(kind, scheduleLink, consoleRoot);
            // Kept without head and tail, so it is a fragment and not a complete page.
            m_templateMailFailureString = title + section;
            body += section;
            break;
        }
        case RPT_MAIL_NOW: break;
        case RPT_MAIL_SCHEDULED: body += kSectionStart + mailScheduleLine(scheduleLink) + kSectionEnd; break;
        case RPT_MAIL_UNSUBSCRIBE: {
            // The placeholder follows the URL directly and stays unfilled here;
            // getEmailBodyTemplate later puts in each recipient's address. linkAttr is applied to
            // the URL alone, so the placeholder reaches the page unchanged.
            m_unsubscribeUrlWithEmail = std::string("<hr>") + kGreyFont + htmlText(locText(kTxtUnsubscribeBefore)) +
                                        " </font><a href=\"" + rptmailbody::linkAttr(getUnsubscribeUrl()) +
                                        "EMAIL_ADDRESS\" style=\"color:#2f4e66;\">" +
                                        htmlText(locText(kTxtUnsubscribeLink)) + "</a>.<br>";
            body += kSectionStart + mailScheduleLine(scheduleLink) + m_unsubscribeUrlWithEmail + kSectionEnd;
            break;
        }
    }
    return body + kTail;
}

bool genReportBase::setReportEmailBodyFile(RptGenType kind, std::string& path) {
    const std::string file = rptmailbody::bodyFileOf(m_reportFileName);
    const std::string text = emailBodyText(kind);
    if (!writeBodyFile(file, text)) {
        EvDebug().error("setReportEmailBodyFile", "Failed to open file for email [%s]", logValue(file).c_str());
        // Removes what a failed write may have left. path is set only on success, so the caller
        // keeps its former value otherwise.
        platform::removeWrittenFile(file);
        return false;
    }
    path = file;
    return true;
}

bool genReportBase::getEmailBodyTemplate(std::string body, std::string placeholder, std::string replacement,
                                         std::string path, std::string block) {
    // body should be the unfilled template for each recipient, since a filled one no longer holds
    // the placeholder.
    const std::string text = fillPlaceholder(body, placeholder, replacement);
    if (!writeBodyFile(path, text + "\n")) {
        EvDebug().error("getEmailBodyTemplate", "Failed to open file for email [%s]", logValue(path).c_str());
        return false;
    }
    // From here the member holds one recipient's block, without the placeholder. A caller serving
    // several recipients has to keep the unfilled block and pass it each time. After a failed
    // write the member is unchanged.
    m_unsubscribeUrlWithEmail = fillPlaceholder(block, placeholder, replacement);
    return true;
}

// ---------------------------------------------------------------------------
// recipients
// ---------------------------------------------------------------------------

bool genReportBase::getEmailAddress(int id, std::string& address, int kind) {
    static const char* const fn = "genReportBase::getEmailAddress";
    EvDebug log;
    // One row by id; no row is false, another failure is logged and, when
    // the database failed, recorded.
    auto readRecipient = [&](auto& rec, const char* kind) {
        // The lambda is generic because users and external groups are different record types with
        // the same id column. The id is bound as a value and not written into the clause.
        rec.setIsolationType(4);
        rec.setWhere("id=?");
        rec.setWhereValues({DBBindValue::ofInt(id)});
        const int rc = rec.getOneRow(rec.getDataPtr(), false);
        if (rc == 0) return true;
        if (rc == DB_NO_DATA) return false;
        log.debugLvl(6, fn, "Error fetching recipient name for [%d]. Error[%s]", id, rec.getErrorStr(rc));
        // More than one row is logged but not recorded as a database failure, since the read
        // itself worked.
        if (rc != DB_MORE_THAN_ONE_ROW)
            noteLookupError(kind, fn, std::string("A recipient could not be read: ") + rec.getErrorStr(rc));
        return false;
    };
    // kind 0 is a user and kind 1 an external group; any other kind returns false. address is
    // written only when an account is found, active and has an address.
    if (kind == 0) {
        UMUsers rec(nullptr);
        if (!readRecipient(rec, "UMUsers")) return false;
        const UMUsers_t& u = *rec.getDataPtr();
        const std::string login = u.login;
        // Hidden is tested before disabled, so a user who is both is reported as "hidden".
        const char* state = (u.flags & 0x4) != 0 ? "hidden" : u.enabled == 0 ? "disabled" : nullptr;
        if (state) {
            log.debugLvl(6, fn, (u.flags & 0x4) != 0 ? "User [%d/%s] is hidden." : "User [%d/%s] is disabled.", id,
                         logValue(login).c_str());
            // The streamed values are the event's arguments, so they go in before MinorEvent and
            // in this order: name, then state.
            m_event << login.c_str() << state;
            m_event.MinorEvent(kEvUserSkipped, 0, 0);
            return false;
        }
        // A missing address is only logged at debug level; unlike a hidden or disabled user it
        // raises no event.
        if (u.email[0] == '\0') {
            log.debugLvl(6, fn, "User [%d] doesn't have email address.", id);
            return false;
        }
        address = u.email;
        return true;
    }
    if (kind == 1) {
        UMDSgroups rec(nullptr);
        if (!readRecipient(rec, "UMDSgroups")) return false;
        const UMDSgroups_t& g = *rec.getDataPtr();
        const std::string name = g.name;
        // Groups are tested for being enabled only; there is no hidden state here.
        if (g.enabled == 0) {
            log.debugLvl(6, fn, "External Group [%d/%s] is disabled.", id, logValue(name).c_str());
            m_event << name.c_str() << "disabled";
            m_event.MinorEvent(kEvExtGroupSkipped, 0, 0);
            return false;
        }
        if (g.email[0] == '\0') {
            log.debugLvl(6, fn, "External Group [%d] doesn't have email address.", id);
            return false;
        }
        address = g.email;
        return true;
    }
    return false;
}

// Appends the members of each group to userIds without clearing it or removing duplicates: a user
// returned for two groups is added twice. False means that at least one group could not be read,
// while the users of the others are still delivered.
bool genReportBase::getUserIdForUserGroup(std::vector<unsigned long> groupIds, std::vector<unsigned long>& userIds) {
    static const char* const fn = "getUserIdForUsergroup";
    EvDebug log;
    RptGetExpandedUserGroup rec(nullptr);
    bool allRead = true;
    for (unsigned long group : groupIds) {
        // The procedure takes an int, so a larger id would change its value in the cast.
        // 2147483647 is the last one accepted.
        if (group > static_cast<unsigned long>(INT32_MAX)) {
            log.error(fn, "UserGroup id [%lu] is out of range; its users are not read.", group);
            allRead = false;
            continue;
        }
        // Every group is a call of its own, read from its first row.
        rec.setValues(static_cast<int>(group));
        std::vector<unsigned long> users;
        const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            // Negative ids are dropped, because the cast to unsigned would turn them into huge
            // numbers.
            if (rec.getDataPtr()->o_userId >= 0)
                users.push_back(static_cast<unsigned long>(rec.getDataPtr()->o_userId));
        });
        // A group read only in part contributes no user.
        if (rc == 0) userIds.insert(userIds.end(), users.begin(), users.end());
        if (rc != 0) {
            log.debugLvl(6, fn, "Error fetching recipient name for UserGroup [%ld]. Error[%d]",
                         static_cast<long>(group), rc);
            noteLookupError(
                "RptGetExpandedUserGroup", fn,
                "The users of user group [" + std::to_string(group) + "] could not be read: " + rec.getErrorStr(rc));
            allRead = false;
        }
    }
    return allRead;
}

std::string genReportBase::getUserOrGroupName(long id, bool isUser) {
    static const char* const fn = "getUserOrGroupName";
    EvDebug().debugLvl(10, fn, "userOrGroup id [%ld], isUser [%ld]", id, static_cast<long>(isUser));
    std::string name;
    const int rc = rptcfg::getUserOrGroupName(id, isUser, name);
    // No row and several rows are not recorded as database errors. The caller gets an empty name
    // in those cases too and cannot tell them from a failure.
    if (rc != 0 && rc != DB_NO_DATA && rc != DB_MORE_THAN_ONE_ROW)
        noteLookupError(isUser ? "UMUsers" : "UMGroups", fn, "The name of a user or group could not be read");
    return rc == 0 ? name : std::string();
}

void genReportBase::userOrGroupDeletedMessage(long id, bool isUser) {
    static const char* const fn = "userOrGroupDeletedMessage";
    EvDebug log;
    log.debugLvl(10, fn, "userOrGroup id [%ld] is deleted/disabled, isUser [%ld]", id, static_cast<long>(isUser));
    const std::string name = getUserOrGroupName(id, isUser);
    // Without a name there is nothing to put into the note, so an earlier note stays in place.
    if (name.empty()) {
        log.debug(fn, "Unable to get the name for userOrGroupId [%ld], isUser [%ld]", id, static_cast<long>(isUser));
        return;
    }
    // Stored as plain text; mailFailureSection escapes it when it builds the HTML, so escaping it
    // here would do so twice.
    m_deletedNote = locTextArgs(kTxtDeletedNote, {name});
}

// ---------------------------------------------------------------------------
// the embedded report
// ---------------------------------------------------------------------------

bool genReportBase::ExtractZip(std::string archive, std::string folder) {
    static const char* const fn = "genReportBase::ExtractZip";
    EvDebug log;
    if (archive.empty() || folder.empty()) return false;
    const char* home = YVPI_Focus::getFocus();
    std::string why;
    // The default branch covers a folder that cannot be created as well as a failed extraction.
    // The exact reason in why goes to the debug log only.
    switch (rptmailbody::extractIntoNewFolder(archive, folder, home ? home : "", why)) {
        case rptmailbody::Extract::Done: break;
        case rptmailbody::Extract::InitFailed: log.error(fn, "Failed to init 7zip lib"); return false;
        default:
            log.error(fn, "Extract from Archive File Failed");
            log.debug(fn, "%s", logValue(why).c_str());
            return false;
    }
    // The archive goes only after a successful extraction, so a failed one can be tried again. If
    // it cannot be removed, that is logged and the result is still true.
    if (platform::removeWrittenFile(archive) != 0)
        log.error(fn, "%s: Cannot Cleanup Report file ", logValue(archive).c_str());
    return true;
}

bool genReportBase::ListOfFilesInFolder(std::string folder, std::vector<std::string>& files) {
    if (folder.empty()) return false;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    // The plain files of the folder whose names match "*.*"; links and
    // folders are not listed.
    while (dirent* e = ::readdir(dir)) {
        const std::string n = e->d_name;
        // A name without a dot is skipped, so "README" is left out while "page.html" is listed.
        if (n == "." || n == ".." || n.find('.') == std::string::npos) continue;
        const std::string path = folder + "/" + n;
        struct stat st {};
        // Full paths are added behind whatever files already holds, in the order readdir delivers
        // them, which is not sorted.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.push_back(path);
    }
    ::closedir(dir);
    return true;
}

bool genReportBase::base64_encode(const unsigned char* bytes, unsigned long length, std::string& out) {
    // The explicit length lets the data contain zero bytes. A null pointer is taken as zero bytes,
    // whatever length says.
    out = platform::base64Encode(std::string(reinterpret_cast<const char*>(bytes), bytes ? length : 0));
    return true;
}
