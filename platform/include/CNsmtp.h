// Mail library: ordinary mail and template mail over SMTP (libcurl).
//
// SMTP settings of the installation, section [Mail] of settings.ini:
//   sSMTPServer     host name or address (required; no mail without it)
//   nSMTPPort       port, default 25 (465 with nUseTLS=2)
//   sSenderAddress  envelope sender and From address (required)
//   sSenderName     display name of the sender, default "Report Server"
//   nUseTLS         0 STARTTLS whenever the server offers it (the default),
//                   1 STARTTLS required, 2 implicit TLS (smtps), 3 never TLS
//   bAllowPlainAuth 1 lets the SMTP login go without TLS (logged); by default
//                   a login needs TLS: with nUseTLS 0 STARTTLS is then required
//   nVerifyPeer     1 (default) verifies certificate and host name; 0 turns
//                   that off and every mail logs the opt-out
//   sCAFile         certificates to verify the server with (default: the system's)
//   sSMTPUser       user for SMTP authentication (none by default)
//   sSMTPPassword   its password in the stored, encrypted form (YVPassword)
//   nTimeoutSeconds time-out of one mail, default 60
//   dTemplateDir    folder of mail templates; the template mail renders
//                   "<dTemplateDir>/report_template.html"; without the folder
//                   or the file the answer is "template not found"
//
// Every address is checked (IsValidAddress) and goes only into the envelope
// and the To header; a mail with an invalid address is refused as a whole.
// A recipient that the server refuses is logged by name and the mail goes to
// the others (refusedRecipients() names them); the mail fails only when the
// server accepted nobody.
// The subject loses its line breaks and is RFC 2047 encoded when it is not
// plain ASCII.  The message is real MIME: the body (HTML when it looks like
// HTML, else plain text) with its inline images (multipart/related, each
// image with the Content-ID of its name) and the attachments
// (multipart/mixed, Base64).
// An ordinary mail whose body is the report's path (bodyIsReportPath 1)
// carries the report itself: an HTML report (flagged HTML, not PDF, and
// named .html or .htm) is the HTML body, each image it refers to by a plain
// file name beside it going inline; any other report (PDF, text, XML, and
// an HTML report over 32 MB) is attached under its file name.  A report
// file that cannot be read fails the mail; the path is never sent.  The
// report, every attachment and every inline image is opened once, never
// through a link, and sent from that descriptor; the report and the job's
// other files must be the files the job wrote (YvFileRead.h), else the mail
// fails and nothing of them is sent.
#pragma once

#include "YvFileOpen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One file of a mail: its path and the name the recipient sees.  A file
// of the job (jobFile, the default: report, archive, header, images of an
// embedded report) must be the very file the job wrote (YvFileRead.h); any
// other file (the installation's logo) is only never read through a link.
// Each file is opened once and sent from that descriptor (opened, when the
// caller has already opened it).
struct CNsmtpAttachment {
    std::string path;
    std::string name;
    bool jobFile = true;
    std::shared_ptr<platform::UniqueFd> opened{};
};

// The ordinary mail (the fields of App::EmailInfo that the sender reads;
// the numeric fields are carried as given, -1 meaning "not set").
struct CNsmtpMail {
    std::string subject;                              // 2/2
    std::string body;                                 // 3/6
    std::vector<CNsmtpAttachment> attachments;        // 4/10
    std::vector<std::string> recipients;              // 5/11
    long long bodyIsReportPath = -1;                  // 9/15: 1, the body is the report's path
    long long reportIsHtmlOrPdf = -1;                 // 10/16
    long long noEmbeddedReport = -1;                  // 15/21
    long long alwaysOne = -1;                         // 16/22
    long long contentKind = -1;                       // 20/26
    long long pdfReport = -1;                         // 21/27
    std::vector<CNsmtpAttachment> inlineAttachments;  // 22/28
};

// The template mail (Api::SendEmailTemplateMailRequest).
struct CNsmtpTemplateRequest {
    long long flag18 = -1;                                    // 15/18
    std::string htmlFrame;                                    // 14/14, "[CONTENT_EMAIL]" placeholder
    long long templateKind = -1;                              // 1/1
    std::vector<CNsmtpAttachment> attachments;                // 13/13
    std::vector<std::pair<std::string, std::string>> tokens;  // 6/6, in order
    std::vector<std::string> emailIds;                        // 7/7
};

class CNsmtp {
public:
    static const int kTemplateNotFound = 0x23000E33;
    // Results other than 0 and kTemplateNotFound.
    static const int kNotConfigured = 0x23000E40;
    static const int kInvalidMessage = 0x23000E41;
    static const int kSendFailed = 0x23000E42;
    // A file of the mail (the report, an attachment, an image) could not be
    // read: no server was asked.
    static const int kFileUnreadable = 0x23000E43;
    // [Mail] nUseTLS.
    static const int kTlsWhenOffered = 0;
    static const int kTlsRequired = 1;
    static const int kTlsImplicit = 2;
    static const int kTlsNever = 3;

    CNsmtp();
    ~CNsmtp();

    // Re-reads the SMTP settings before the next mail.
    void setDoCheckForNewMailParams();

    // Sends the ordinary mail; 0 when the server accepted it, else a failure
    // code with a text in error.
    int SendSMTPMail(const CNsmtpMail& mail, std::string& error);
    // Renders the template with the tokens into the frame and sends it to the
    // e-mail ids.  0 sent; kTemplateNotFound; another code on failure.
    int SendEmailTemplateMail(int userId, unsigned long long localeId, const CNsmtpTemplateRequest& request,
                              std::string& error);
    // The recipients the server refused in the last mail that still went to
    // the others (empty after a mail that every recipient took, and after a
    // mail that failed).
    const std::vector<std::string>& refusedRecipients() const { return m_refused; }
    // The server's reply code that ended the last ordinary mail that failed
    // (552: too large), 0 when none was read.
    long lastServerReply() const { return m_lastReply; }

    // The template mail's HTML: the template content with each "[NAME]" of
    // the tokens replaced by its value (the first token of a name wins; the
    // title, subject and URL HTML-escaped, the other values as they are), in
    // one pass, so a value is never read for placeholders; then put in the
    // frame at "[CONTENT_EMAIL]" (the content alone when the frame has
    // none).  subject, when given, gets the last WEB_REPORT_SUBJECT value.
    static std::string RenderTemplate(const std::string& content, const CNsmtpTemplateRequest& request,
                                      std::string* subject = nullptr);

    // One address: 1 to 254 characters, no control character, blank, "<",
    // ">", quote, comma, semicolon or backslash, exactly one "@" with text on
    // both sides.
    static bool IsValidAddress(const std::string& address);
    // The subject without line breaks, RFC 2047 (UTF-8, Base64) encoded when
    // it holds anything but printable ASCII; long texts are split into
    // encoded words that never split a UTF-8 character.
    static std::string EncodeHeaderText(const std::string& text);

private:
    struct Settings;
    bool loadSettings(std::string& error);
    // The mail whose body names the report file (see the top).
    int sendReport(const CNsmtpMail& mail, std::string& error);
    int transmit(const std::string& subject, const std::string& body, bool html,
                 const std::vector<CNsmtpAttachment>& attachments, const std::vector<CNsmtpAttachment>& inlineImages,
                 const std::vector<std::string>& recipients, std::string& error);

    Settings* m_settings;
    bool m_reload = true;
    std::vector<std::string> m_refused;
    long m_lastReply = 0;
};
