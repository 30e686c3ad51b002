// Report mail: one finished report, or one failure notice, by e-mail.
//
// One object serves one mail run: the subject, up to 100 recipient
// addresses (checked as they are added) and the images of a report embedded
// in the mail body.  send() takes the template road when it is given
// template options and falls back to the plain road (subject, body,
// attachments, inline images) when that road is not taken or fails.  A
// plain mail that the server refuses raises an event and a short failure
// mail goes to the same recipients; a mail that went although the server
// refused some of its recipients raises an event naming them, and so do
// the addresses refused here as invalid (the job manager raises that one
// once it has all of them: recordRefusedAddresses).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

class CNsmtp;
struct CNsmtpMail;
struct RcpUserRow;
class RptTemplateMailOptions;

class mailRpt {
public:
    static const int kMaxRecipients = 100;

    // Inline images of an embedded report (filled by the job manager).
    std::vector<std::string> m_embedImageFiles;

    explicit mailRpt(const char* subject);
    ~mailRpt();
    mailRpt(const mailRpt&) = delete;
    mailRpt& operator=(const mailRpt&) = delete;

    void clearUsers();
    // User ids that the members of user groups leave out (the options'
    // excluded users); clearUsers keeps them.
    void excludeGroupMembers(std::vector<unsigned long> ids) { m_excludedMembers = std::move(ids); }
    // ids of users (kind 0), user groups (1) or external groups (2).
    void setUsers(std::vector<unsigned long> ids, int kind);
    // Plain addresses; an invalid address is refused with a log line.
    void setUsers(std::vector<std::string> addresses);
    int getAllEmails(std::vector<std::string>& list) const;
    int getRecipientCount() const { return static_cast<int>(m_recipients.size()); }
    // Valid addresses that found the mail full (the send logs how many and
    // says it in an event of the job).
    size_t droppedRecipientCount() const { return m_dropped; }
    // The addresses refused as invalid since the last call, in the order
    // they were given (clearUsers keeps them).
    std::vector<std::string> takeRefusedAddresses();
    // Raises the job's event that names recipients refused as invalid
    // addresses (nothing when the list is empty); said the way a recipient
    // the server refused is said.
    static void recordRefusedAddresses(const std::vector<std::string>& addresses);
    // Users and external groups named as recipients that have no address
    // ("user [login]", "external group [name]") since the last call.
    std::vector<std::string> takeRecipientsWithoutAddress();
    // Raises the job's event that names them (nothing when the list is empty).
    static void recordRecipientsWithoutAddress(const std::vector<std::string>& names);
    // Users, groups and external groups named as recipients that name nobody
    // ("user id [N]": no such row) since the last call.
    std::vector<std::string> takeRecipientsLeftOut();
    // Raises the job's event that names recipients that do not exist or are
    // disabled (nothing when the list is empty).
    static void recordRecipientsLeftOut(const std::vector<std::string>& names);
    // Whether a user was left out as hidden or disabled by this mail (said
    // once, whichever list named the user first; clearUsers keeps it).
    bool userLeftOut(unsigned long id) const { return m_usersLeftOut.count(id) != 0; }
    // Adds the addresses of one user, group or external group; false on a
    // database failure or a refused group.
    bool getEmailAddress(long id, int kind);

    bool send(const char* reportPath, const char* attachmentName, bool html, std::vector<std::string> files, int unused,
              bool pdf, const char* bodyFile, const char* bodyText, const char* embeddedFile,
              RptTemplateMailOptions* options);
    bool sendMailThroughTemplateFeature(const char* reportPath, const char* attachmentName,
                                        RptTemplateMailOptions* options);
    bool sendMailLegacyApproach(const char* reportPath, const char* attachmentName, bool html,
                                std::vector<std::string> files, int unused, bool pdf, const char* bodyFile,
                                const char* bodyText, const char* embeddedFile);
    // Tells the recipients held that the report mail could not be sent to
    // them, why (in words they can read; never a folder of the server) and
    // what to do: the short mail of a mail the server refused, for a mail
    // that could not be made (its report could not be packed, a page it
    // embeds was refused).  The log says whether it went.  False when it
    // did not go (or there is nobody to tell).
    bool sendNotSentNotice(const std::string& why);
    bool compressReport(std::vector<std::string> files, char* archivePath);
    void setAttachmentForEmbed(CNsmtpMail* info);
    // The notification body's logo as an inline image (when there is one).
    static void addNotificationLogo(CNsmtpMail* info);
    std::string getHeaderText(std::string path, const char* text);
    void setIsRptOK(bool ok) { m_isRptOK = ok; }
    const std::string& getSubject() const { return m_subject; }

    // The HTML frame of the template mail.
    static const char* const kTemplateFrame;

private:
    // Adds one address (one the mail holds already is not added again);
    // false when 100 are held (the error is logged).
    bool addRecipient(const std::string& address);
    bool tableFull();
    void addUsers(const std::vector<RcpUserRow>& rows, bool& stop);
    // The short mail to the recipients; tooLarge gives the advice of a mail
    // the server found too large.
    bool mailNotSentNotice(const std::string& why, bool tooLarge);

    std::string m_subject;
    std::vector<std::string> m_recipients;
    size_t m_dropped = 0;  // addresses past the cap of 100
    std::vector<std::string> m_refusedAddresses;
    std::vector<std::string> m_withoutAddress;
    std::vector<std::string> m_leftOut;
    std::vector<unsigned long> m_excludedMembers;
    std::set<unsigned long> m_usersLeftOut;  // hidden or disabled users already said
    bool m_isRptOK = true;
    bool m_bodyRefused = false;  // getHeaderText found a file that is not the job's own
    std::unique_ptr<CNsmtp> m_smtp;
};
