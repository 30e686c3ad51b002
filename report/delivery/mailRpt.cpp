#include "report/delivery/mailRpt.h"
#include "YvText.h"

#include "report/delivery/RecipientDirectory.h"
#include "report/delivery/RptTemplateMailOptions.h"
#include "report/base/rptMailBody.h"

#include "C7zip.h"
#include "CNsmtp.h"
#include "EvDebug.h"
#include "EvEvent.h"
#include "YVPlatformInfo.h"
#include "YvFileRead.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

const char kMaxRecipientsText[] = "Max recipient number was reached, send out the report right away.";
const uint32_t kEvExtGroupDisabled = 0x230004C7;
const uint32_t kEvGroupDisabled = 0x230002B2;
const uint32_t kEvUserSkipped = 0x2300017B;
const uint32_t kEvMailRefused = 0x23000BC9;
const uint32_t kEvMailNotSent = 0x23000BD0;
const uint32_t kEvRecipientsRefused = 0x23000BCA;
const uint32_t kEvAddressesRefused = 0x23000BCB;
const uint32_t kEvWithoutAddress = 0x23000BCD;
const uint32_t kEvRecipientsCut = 0x23000BCE;
const uint32_t kEvRecipientsLeftOut = 0x23000BCF;
const uint32_t kTxtNamesAndMore = 0x23000BD1;
const uint32_t kTxtNotSentToYou = 0x23000BD2;
const uint32_t kTxtAskSmaller = 0x23000BD3;
const uint32_t kTxtTellAdministrator = 0x23000BD4;
const uint32_t kTxtFailedSubject = 0x23000C8E;
const uint32_t kTxtAttached = 0x23000BD5;

// A text for a log line: control characters shown as '?'.
std::string printable(const std::string& text) {
    std::string out = text.substr(0, platform::utf8Prefix(text, 300));
    for (auto& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

std::string lastComponent(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}


// A mail that went out although the server refused some of its recipients:
// the job records an event naming them (the mail itself succeeded).
void recordRefusedRecipients(const CNsmtp& smtp) {
    const std::vector<std::string>& refused = smtp.refusedRecipients();
    if (refused.empty()) return;
    std::string names;
    for (const auto& address : refused) names += (names.empty() ? "" : ", ") + address;
    EvEvent ev;
    ev << names;
    ev.MinorEvent(kEvRecipientsRefused, 0, 0);
}

}  // namespace

const char* const mailRpt::kTemplateFrame =
    "<!doctype html><html><head><title>Message</title></head><body><div style=\"width: auto; padding : 0; "
    "margin: 0 auto; border : 0; \"><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" bgcolor=\"#ffffff\" "
    "style=\"color: #666; background: #ffffff; border : 0; \"><tbody><tr><td width=\"100 % \" valign=\"middle\" "
    "bgcolor=\"#ffffff\" style=\"color: #666666; background: #ffffff; vertical - align: middle; font - size: 1em; "
    "line - height: 1.2em; text - align: left; font - family: Helvetica, Arial, sans - serif; "
    "\">[CONTENT_EMAIL]</td></tr></tbody> </table></div></body></html>";

mailRpt::mailRpt(const char* subject) : m_subject(subject ? subject : "") {}
mailRpt::~mailRpt() = default;

void mailRpt::clearUsers() {
    m_recipients.clear();
    m_dropped = 0;
}

bool mailRpt::tableFull() { return m_recipients.size() >= static_cast<size_t>(kMaxRecipients); }

namespace {
bool sameAddress(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

bool mailRpt::addRecipient(const std::string& address) {
    EvDebug log;
    if (!CNsmtp::IsValidAddress(address)) {
        log.error("mailRpt::setUsers", "Refused invalid recipient address [%s].", printable(address).c_str());
        m_refusedAddresses.push_back(address);
        return !tableFull();
    }
    // One envelope names an address once (a user of two groups, a user
    // whose address is also given as an address).
    for (const auto& held : m_recipients)
        if (sameAddress(held, address)) return !tableFull();
    if (tableFull()) {
        // Past the cap: counted, so that the mail can say how many it left out.
        if (m_dropped++ == 0) log.error("mailRpt::setUsers", "%s", kMaxRecipientsText);
        return false;
    }
    m_recipients.push_back(address);
    return true;
}

std::vector<std::string> mailRpt::takeRefusedAddresses() {
    std::vector<std::string> out;
    out.swap(m_refusedAddresses);
    return out;
}

namespace {

// A recipient's name or address for an event: control characters shown as
// escapes ("\r", "\n", "\xNN"), so that none can start another line of the
// event; other characters (a backslash of "CORP\user" too) as they are.
std::string eventValue(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text.substr(0, platform::utf8Prefix(text, 300))) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// One event naming the given recipients: as many whole names as fit in
// 2,000 characters, and how many more there are.
void nameRecipients(uint32_t eventId, const std::vector<std::string>& recipients, const char* before,
                    const char* after) {
    if (recipients.empty()) return;
    const size_t kRoom = 2000;
    std::string names;
    std::vector<std::string> named;
    unsigned long more = 0;
    for (const auto& r : recipients) {
        if (std::find(named.begin(), named.end(), r) != named.end()) continue;  // a user of two groups: once
        named.push_back(r);
        const std::string name = before + eventValue(r) + after;
        if (more > 0 || names.size() + (names.empty() ? 0 : 2) + name.size() > kRoom) {
            ++more;
            continue;
        }
        names += (names.empty() ? "" : ", ") + name;
    }
    if (names.empty()) {
        // Not even the first name fits: it is shown cut, as the one named.
        names = before + eventValue(named.front()) + after;
        platform::utf8Cut(names, kRoom);
        --more;
    }
    if (more > 0) {
        EvEvent list;
        list << names << more;
        names = list.evFormat(kTxtNamesAndMore);
    }
    EvEvent ev;
    ev << names;
    ev.MinorEvent(eventId, 0, 0);
}

}  // namespace

void mailRpt::recordRefusedAddresses(const std::vector<std::string>& addresses) {
    nameRecipients(kEvAddressesRefused, addresses, "[", "]");
}

std::vector<std::string> mailRpt::takeRecipientsWithoutAddress() {
    std::vector<std::string> out;
    out.swap(m_withoutAddress);
    return out;
}

void mailRpt::recordRecipientsWithoutAddress(const std::vector<std::string>& names) {
    nameRecipients(kEvWithoutAddress, names, "", "");
}

std::vector<std::string> mailRpt::takeRecipientsLeftOut() {
    std::vector<std::string> out;
    out.swap(m_leftOut);
    return out;
}

void mailRpt::recordRecipientsLeftOut(const std::vector<std::string>& names) {
    nameRecipients(kEvRecipientsLeftOut, names, "", "");
}

void mailRpt::setUsers(std::vector<std::string> addresses) {
    for (const auto& a : addresses) addRecipient(a);
}

void mailRpt::setUsers(std::vector<unsigned long> ids, int kind) {
    // Every id is resolved, also past the cap, so that the addresses left
    // out are counted.
    for (unsigned long id : ids) getEmailAddress(static_cast<long>(id), kind);
}

int mailRpt::getAllEmails(std::vector<std::string>& list) const {
    list.insert(list.end(), m_recipients.begin(), m_recipients.end());
    return static_cast<int>(m_recipients.size());
}

// Adds the addresses of user rows; stop is set when the table filled up.
void mailRpt::addUsers(const std::vector<RcpUserRow>& rows, bool& stop) {
    EvDebug log;
    const char* fn = "mailRpt::getEmailAddress";
    for (const RcpUserRow& row : rows) {
        // A user left out is said once per mail, however many of its groups
        // name him; a disabled user in the words the job uses for a disabled
        // recipient the options name (recordRecipientsLeftOut), so that the
        // job's events say him once, one way.
        if (row.flags & 4) {
            log.debugLvl(6, fn, "User [%ld/%s] is hidden.", static_cast<long>(row.id), printable(row.login).c_str());
            if (m_usersLeftOut.insert(static_cast<unsigned long>(row.id)).second) {
                EvEvent ev;
                ev << row.login.c_str() << "hidden";
                ev.MinorEvent(kEvUserSkipped, 0, 0);
            }
        } else if (row.enabled == 0) {
            log.debugLvl(6, fn, "User [%ld/%s] is disabled.", static_cast<long>(row.id), printable(row.login).c_str());
            if (m_usersLeftOut.insert(static_cast<unsigned long>(row.id)).second)
                m_leftOut.push_back(row.login.empty() ? "user id [" + std::to_string(row.id) + "]"
                                                      : "user [" + row.login + "]");
        } else if (!row.email.empty()) {
            addRecipient(row.email);
        } else {
            log.debugLvl(6, fn, "User [%ld] doesn't have email address.", static_cast<long>(row.id));
            m_withoutAddress.push_back("user [" + row.login + "]");
        }
    }
    if (tableFull()) stop = true;
}

bool mailRpt::getEmailAddress(long id, int kind) {
    EvDebug log;
    const char* fn = "mailRpt::getEmailAddress";
    RecipientDirectory& dir = RecipientDirectory::current();
    std::string error;
    // Ids are 32-bit signed in the management database: a larger one names
    // nobody and is never narrowed into another id.
    if (id < 0 || static_cast<long long>(id) > INT_MAX) {
        log.error(fn, "Refused recipient id [%ld]: it is out of range.", id);
        m_leftOut.push_back(std::string(kind == 1 ? "user group" : kind == 2 ? "external group" : "user") + " id [" +
                            std::to_string(id) + "]");
        return false;
    }
    uint32_t uid = static_cast<uint32_t>(id);

    if (kind == 2) {
        RcpExtGroupRow row;
        int rc = dir.extGroupById(uid, row, error);
        if (rc == RecipientDirectory::NO_ROW) {
            m_leftOut.push_back("external group id [" + std::to_string(id) + "]");
            return true;
        }
        if (rc != RecipientDirectory::ROW) {
            log.debugLvl(6, fn, "Error fetching recipient name for External UserGroup [%ld]. Error[%s]", id,
                         error.c_str());
            return false;
        }
        if (row.enabled == 0) {
            log.debugLvl(6, fn, "External Group [%ld/%s] is disabled.", id, printable(row.name).c_str());
            EvEvent ev;
            ev << row.name.c_str() << "disabled";
            ev.MinorEvent(kEvExtGroupDisabled, 0, 0);
            return true;
        }
        if (row.email.empty()) {
            log.debugLvl(6, fn, "External Group [%ld] doesn't have email address.", id);
            m_withoutAddress.push_back("external group [" + row.name + "]");
            return true;
        }
        addRecipient(row.email);
        return true;
    }

    bool ok = true;
    std::vector<RcpUserRow> users;
    int rc;
    if (kind == 1) {
        bool mailable = false;
        std::string name;
        rc = dir.mailableGroup(uid, mailable, name, error);
        if (rc != RecipientDirectory::ROW && rc != RecipientDirectory::NO_ROW) {
            // A group that could not be read is neither disabled nor missing.
            log.error(fn, "Error fetching recipient name for Group [%ld]. Error[%s]", id, error.c_str());
            return false;
        }
        if (!mailable) {
            log.debugLvl(6, fn, "User Group [%ld] is deleted/disabled.", id);
            if (rc == RecipientDirectory::ROW) {
                EvEvent ev;
                ev << name.c_str();
                ev.MinorEvent(kEvGroupDisabled, 0, 0);
            } else {
                m_leftOut.push_back("user group id [" + std::to_string(id) + "]");
            }
            return false;
        }
        std::vector<RcpExtGroupRow> mapped;
        rc = dir.mappedExtGroups(uid, mapped, error);
        for (const auto& g : mapped) addRecipient(g.email);
        if (rc != RecipientDirectory::ROW && rc != RecipientDirectory::NO_ROW) {
            // The recipients of the mapped groups are lost: say so and count it.
            log.error(fn, "Error fetching the external groups of UserGroup [%ld]. Error[%s]", id, error.c_str());
            ok = false;
        }
        error.clear();
        rc = dir.usersOfGroup(uid, users, error);
        // The members the options exclude get none of the job's mails.
        users.erase(std::remove_if(users.begin(), users.end(),
                                   [&](const RcpUserRow& row) {
                                       return std::find(m_excludedMembers.begin(), m_excludedMembers.end(),
                                                        static_cast<unsigned long>(row.id)) != m_excludedMembers.end();
                                   }),
                    users.end());
    } else {
        rc = dir.usersById(uid, users, error);
        if (rc == RecipientDirectory::NO_ROW) m_leftOut.push_back("user id [" + std::to_string(id) + "]");
    }
    bool stop = false;
    addUsers(users, stop);
    if (rc != RecipientDirectory::ROW && rc != RecipientDirectory::NO_ROW && !stop) {
        log.debugLvl(6, fn, "Error fetching recipient name for %s [%ld]. Error[%s]", kind == 1 ? "Group" : "User", id,
                     error.c_str());
        return false;
    }
    return ok;
}

std::string mailRpt::getHeaderText(std::string path, const char* text) {
    if (text && *text) return text;
    if (path.empty()) return {};
    std::string contents;
    if (!platform::readWrittenFile(path, contents)) {
        const int err = errno;
        // A file at the name that is not the job's own is refused, not
        // left out: the mail does not go without it.
        if (err != ENOENT) m_bodyRefused = true;
        EvDebug log;
        log.debugLvl(-1, "getHeaderText", "Failed to open mountvol output file[%s]. Err=[%d] %s", path.c_str(), err,
                     platform::readRefusal(err).c_str());
        return {};
    }
    return contents;
}

bool mailRpt::send(const char* reportPath, const char* attachmentName, bool html, std::vector<std::string> files,
                   int unused, bool pdf, const char* bodyFile, const char* bodyText, const char* embeddedFile,
                   RptTemplateMailOptions* options) {
    if (m_dropped > 0) {
        EvDebug log;
        log.error("mailRpt::send", "The mail goes to the first %d recipients; %zu more were left out.", kMaxRecipients,
                  m_dropped);
        // The recipients left out are the job's to say, not only the log's.
        EvEvent ev;
        ev << kMaxRecipients << static_cast<unsigned long>(m_dropped);
        ev.MinorEvent(kEvRecipientsCut, 0, 0);
    }
    if (options && sendMailThroughTemplateFeature(reportPath, attachmentName, options)) return true;
    return sendMailLegacyApproach(reportPath, attachmentName, html, std::move(files), unused, pdf, bodyFile, bodyText,
                                  embeddedFile);
}

bool mailRpt::sendMailThroughTemplateFeature(const char* reportPath, const char* attachmentName,
                                             RptTemplateMailOptions* options) {
    EvDebug log;
    const char* fn = "mailRpt::sendMailThroughTemplateFeature";
    if (!options) return false;
    CNsmtpTemplateRequest request;
    request.flag18 = 1;
    request.htmlFrame = kTemplateFrame;
    request.templateKind = 14;
    request.tokens.emplace_back("WEB_REPORT_URL", options->getReportUrl());
    if (options->getReportGenSuccess())
        request.tokens.emplace_back("WEB_REPORT_TITLE", options->getReportTitle());
    else
        request.tokens.emplace_back("WEB_REPORT_FAILURE_STRING", options->getReportFailureEmailString());
    request.tokens.emplace_back("WEB_REPORT_UNSUBSCRIBE", options->getUnsubscribeUrl());
    bool scheduled = options->getMailType() == 1;
    request.tokens.emplace_back("WEB_REPORT_SCHEDULE_NAME", scheduled ? options->getScheduleString() : std::string());
    std::string subject = options->getReportTitle();
    if (scheduled) subject += " - " + options->getScheduleName();
    request.tokens.emplace_back("WEB_REPORT_SUBJECT", subject);
    std::string embed = options->getEmbedFileName();
    if (!embed.empty()) {
        std::string content = options->getHeaderTextWithBase64EncodeImage(embed.c_str());
        if (content.empty()) {
            // A mail whose report is missing is no report mail.
            log.error(fn, "The report [%s] to embed in the mail cannot be read.", logValue(embed).c_str());
            return false;
        }
        request.tokens.emplace_back("WEB_REPORT_CONTENT", std::move(content));
    } else {
        request.attachments.push_back({reportPath ? reportPath : "", attachmentName ? attachmentName : ""});
    }
    request.emailIds = options->getEmailIds();

    // The request is logged by its ids and counts only: tokens may carry
    // links with credentials and recipients' addresses.
    log.debug(fn, "Calling SendEmailTemplateMail with UserId [%d] LocaleId [%ld] Tokens [%zu] Recipients [%zu]",
              options->getUserId(), static_cast<long>(options->getLocaleId()), request.tokens.size(),
              request.emailIds.size());
    CNsmtp sender;
    std::string error;
    int rc = sender.SendEmailTemplateMail(options->getUserId(), options->getLocaleId(), request, error);
    if (rc == 0) {
        recordRefusedRecipients(sender);
        return true;
    }
    if (rc == CNsmtp::kTemplateNotFound) {
        log.debug(fn, "Email template not found.");
        return false;
    }
    log.error(fn, "Error while sending mail using template feature. ErrorCode: %d, Error: %s", rc, error.c_str());
    return false;
}

bool mailRpt::sendMailLegacyApproach(const char* reportPath, const char* attachmentName, bool html,
                                     std::vector<std::string> files, int, bool pdf, const char* bodyFile,
                                     const char* bodyText, const char* embeddedFile) {
    EvDebug log;
    const char* fn = "mailRpt::sendMailLegacyApproach";
    std::string report = reportPath ? reportPath : "";
    m_smtp.reset(new CNsmtp());
    m_smtp->setDoCheckForNewMailParams();

    CNsmtpMail info;
    if (pdf)
        info.pdfReport = 1;
    else if (!html)
        info.pdfReport = 0;
    info.subject = m_subject;
    info.contentKind = pdf ? 7 : html ? 4 : (attachmentName ? 3 : 1);

    // With an embedded report the body file is the report's own HTML: a mail
    // without it would be a notice that leaves the report out.
    if (m_isRptOK && embeddedFile && *embeddedFile && bodyFile && *bodyFile) {
        std::string page;
        if (!platform::readWrittenFile(bodyFile, page)) {
            log.error(fn, "The embedded report [%s] cannot be read; no mail is sent.", logValue(bodyFile).c_str());
            return false;
        }
    }
    bool mailed = false;
    std::string body;
    m_bodyRefused = false;
    if (m_isRptOK) {
        log.debugLvl(6, fn, "report is generated: emailing URL %s", report.c_str());
        body = getHeaderText(bodyFile ? bodyFile : "", bodyText);
        if (embeddedFile && *embeddedFile) {
            body = getHeaderText(embeddedFile, bodyText) + body;
        }
        if (m_bodyRefused) {
            log.error(fn, "A body file of the mail of [%s] is not the job's own; no mail is sent.",
                      logValue(report).c_str());
            return false;
        }
        if (attachmentName) {
            info.contentKind = 2;
            char archive[1024] = {0};
            bool packed = !files.empty() && compressReport(files, archive);
            if (!body.empty()) {
                info.body = body;
            } else {
                // The mail says what it carries, rather than being empty.
                EvEvent text;
                text << m_subject.c_str();
                info.body = text.evFormat(kTxtAttached) + "\n";
            }
            if (packed) {
                std::string name = attachmentName;
                size_t dot = name.find_last_of('.');
                if (dot != std::string::npos) name.erase(dot);
                name += ".7z";
                info.attachments.push_back({archive, name});
            } else {
                info.attachments.push_back({report, attachmentName});
            }
        } else if (!body.empty()) {
            info.body = body;
        } else {
            // The body names the report file: the mail library mails the
            // report itself (an HTML report as the body, any other attached).
            info.bodyIsReportPath = 1;
            info.body = report;
        }
        mailed = true;
    } else {
        log.debugLvl(6, fn, "report is generating in plain text (%s)", report.c_str());
        info.contentKind = 6;
        info.body = report;
    }
    if (embeddedFile && *embeddedFile) {
        setAttachmentForEmbed(&info);
    } else {
        info.noEmbeddedReport = 1;
        // A notification body (a notice, a failure notice) shows the logo:
        // the mail carries it.
        if (info.body.find(std::string("cid:") + rptmailbody::kNotificationLogoName) != std::string::npos)
            addNotificationLogo(&info);
    }
    for (size_t i = 0; i < m_recipients.size(); ++i) {
        log.debugLvl(10, fn, "Adding recepient[%d][%s]", static_cast<int>(i), m_recipients[i].c_str());
        info.recipients.push_back(m_recipients[i]);
    }
    info.alwaysOne = 1;
    info.reportIsHtmlOrPdf = (html || pdf) ? 1 : 0;

    std::string error;
    int rc = m_smtp->SendSMTPMail(info, error);
    if (rc == 0) {
        recordRefusedRecipients(*m_smtp);
        if (mailed) {
            log.debugLvl(6, fn, "E-mailed the report [%s] to users", m_subject.c_str());
            return true;
        }
        log.debugLvl(6, fn, "E-mailed the error string [%s] to users", info.body.c_str());
        return false;
    }

    // Failure road: event, log line and a short failure mail.
    unsigned long long jobId = EvDebug::threadJobId();
    // The report file is named only when it exists: a report that failed
    // was never written under the name it was given.
    struct stat st {};
    const std::string named = !report.empty() && ::stat(report.c_str(), &st) == 0 ? report : std::string();
    // A file of the mail that could not be read, or a mail server that is
    // not set, never reached a server: the event says the mail was not
    // sent rather than that the server refused it.
    const uint32_t said =
        rc == CNsmtp::kFileUnreadable || rc == CNsmtp::kNotConfigured ? kEvMailNotSent : kEvMailRefused;
    // The event and the log are the administrator's: they name the report
    // by its path.  The failure mail goes to the recipients: it names the
    // file only, never the server's folders.
    {
        EvEvent ev;
        ev << error.c_str() << named.c_str() << static_cast<long long>(jobId);
        ev.MinorEvent(said, 0, 0);
    }
    auto formatted = [&](const std::string& file) {
        EvEvent fmt;
        fmt << error.c_str() << file.c_str() << static_cast<long long>(jobId);
        char text[10240];
        fmt.evPrintf(said, text, sizeof text, 0);
        return std::string(text);
    };
    log.error(fn, "%s", formatted(named).c_str());
    // Without a mail server nothing can reach the recipients.
    if (rc == CNsmtp::kNotConfigured) return false;

    mailNotSentNotice(error, m_smtp->lastServerReply() == 552);
    return false;
}

bool mailRpt::sendNotSentNotice(const std::string& why) {
    if (m_recipients.empty()) return false;
    const bool sent = mailNotSentNotice(why, false);
    if (sent)
        EvDebug().error("mailRpt::sendNotSentNotice",
                        "The recipients of [%s] were told that the report mail was not sent: %s.",
                        logValue(m_subject).c_str(), logValue(why).c_str());
    return sent;
}

bool mailRpt::mailNotSentNotice(const std::string& why, bool tooLarge) {
    // The recipients read what failed and what to do, in their words, under
    // a subject that says the mail failed (not the report's own, which
    // would read as the report).
    CNsmtp failureSender;
    CNsmtpMail failure;
    {
        EvEvent text;
        failure.subject = text.evFormat(kTxtFailedSubject);
        if (!failure.subject.empty() && failure.subject.back() != ' ') failure.subject += ' ';
        failure.subject += m_subject;
        EvEvent said;
        said << m_subject.c_str() << why.c_str();
        failure.body = said.evFormat(kTxtNotSentToYou) + "\n\n";
        EvEvent advice;
        if (tooLarge) {
            failure.body += advice.evFormat(kTxtAskSmaller);
        } else {
            advice << static_cast<long long>(EvDebug::threadJobId());
            failure.body += advice.evFormat(kTxtTellAdministrator);
        }
        failure.body += "\n";
    }
    failure.recipients = m_recipients;
    std::string failureError;
    if (failureSender.SendSMTPMail(failure, failureError) != 0) {
        EvDebug().error("mailRpt::sendMailLegacyApproach", "error to send failure email %s.", m_subject.c_str());
        return false;
    }
    return true;
}

bool mailRpt::compressReport(std::vector<std::string> files, char* archivePath) {
    EvDebug log;
    const char* fn = "mailRpt::compressReport";
    if (files.empty() || !archivePath) return false;
    const std::string& first = files.front();
    size_t slash = first.find_last_of('/');
    if (slash == std::string::npos) return false;
    std::string name = first.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    if (name.empty()) return false;

    const char* focus = YVPI_Focus::getFocus();
    YVPI_PlatformBase base;
    if (!focus || !*focus || base.setFocus(focus) == 0) {
        log.error(fn, "getFocus failed.");
        return false;
    }
    std::string software = base.getSoftwareDirectory();
    if (software.empty()) {
        log.error(fn, "getFocus failed.");
        return false;
    }
    std::string archive = platform::joinPath(platform::joinPath(software, "Reports"), name) + ".7z";
    if (archive.size() >= 1024) return false;

    C7zip zip(focus, C7zip::FORMAT_7Z);
    zip.SetCompressionLevel(7);
    zip.SetMultiThreading(true);
    zip.SetCompressSharedFiles(true);
    CJyError err = zip.Initialize();
    if (err.IsError()) {
        log.error(fn, "Failed to init 7zip lib");
        return false;
    }
    err = zip.AddFilesToArchive(archive, files, {});
    if (err.IsError()) {
        log.error(fn, "Failed to create fzip file");
        return false;
    }
    std::memcpy(archivePath, archive.c_str(), archive.size() + 1);
    return true;
}

void mailRpt::setAttachmentForEmbed(CNsmtpMail* info) {
    if (!info) return;
    for (const auto& path : m_embedImageFiles) info->inlineAttachments.push_back({path, lastComponent(path)});
    addNotificationLogo(info);
}

void mailRpt::addNotificationLogo(CNsmtpMail* info) {
    // The installation's own image (or the shipped one), not a file of the
    // job; the body leaves its image out when there is none.
    const std::string logo = rptmailbody::notificationLogo();
    if (!logo.empty()) {
        info->inlineAttachments.push_back({logo, rptmailbody::kNotificationLogoName, false, nullptr});
    } else {
        EvDebug log;
        log.debugLvl(6, "mailRpt::setAttachmentForEmbed", "The notification logo is missing; it is left out.");
    }
}
