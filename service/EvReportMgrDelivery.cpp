// Delivery, conversions and packing of a finished report.
//
// disposeReport hands a report out in a fixed order: the URL reply to a
// waiting requester (after the copy to the alternate web server), the copy
// to the save-to location (folder, share or client machine), the mail, the
// FTP or SFTP upload, and the end of the URL reply.  A report that failed
// with status 1 or 55 gets a failure-notice mail instead; any other run
// that made no report (rptReportMade) keeps the URL reply's outcome and the
// save-to copy's failure text, and mails the failure notice in place of the
// report.
//
// Statuses: every delivery step works with its own status.  A copy that
// fails does not change the status the later steps see (they still deliver
// the report, not a failure text), and the report's own status is not
// touched while the steps run.  The failures are gathered and reported at
// the end (log line and event per failure); when the report itself
// succeeded, the job's status becomes the first failure's status (copy
// 35-42, packing 1, mail 1, upload 53), so a failed delivery never reads
// as success.  A mail that is not sent is such a failure too (status 1),
// also the failure notice of a failed report (the job keeps the report's
// own status then), and so is a mail whose recipients were all refused
// before it could go (invalid addresses, none with a valid address, a
// client owner without an address).  Each recipient refused that way is
// named in an event of the job, as a recipient the server refused is,
// also when the mail goes to the others (the job then keeps its status).
//
// A waiting requester's reply is ended on every way out of disposeReport:
// after the failure notice, after an early end of the delivery and after
// an exception, and at the latest when the reply object is deleted.
//
// The save-to destination is the one of the options with "[TAVOLYHOME]"
// replaced by the software directory (as the settings step gave it to the
// copy) and "\" turned into "/".
#include "EvReportMgr.h"
#include "YvText.h"
#include "YvFileOpen.h"
#include "YvFileRead.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "DBtable.h"
#include "EvEvent.h"
#include "EvLocText.h"
#include "YVPlatformInfo.h"
#include "genReportBase.h"
#include "report/delivery/RecipientDirectory.h"
#include "report/delivery/RptTemplateMailOptions.h"
#include "report/delivery/copyRpt.h"
#include "report/delivery/mailRpt.h"
#include "report/delivery/uploadRpt.h"
#include "rptClientCopy.h"
#include "rptConfigRecords.h"
#include "rptOptionFields.h"
#include "YvThreadPool.h"
#include "rptPdfConverter.h"
#include "rptRecipients.h"
#include "rptReportMail.h"
#include "rptReportPacking.h"

namespace {

const char* const kFn = "EvReportMgr::disposeReport";

const uint32_t kEvClientNoCopies = 0x23000544;
const uint32_t kEvClientUnreachable = 0x23000545;
const uint32_t kEvClientCopySkipped = 0x2300054F;  // only a complete report with data goes to a client
const uint32_t kEvDeliveryFailed = 0x23000546;
const uint32_t kCauseMailNotSent = 0x23000547;
const uint32_t kEvMailNotSent = 0x23000BD0;  // a file of the mail could not be read
const uint32_t kCauseNotDelivered = 0x23000548;
const uint32_t kCauseUploadNotPrepared = 0x2300052E;
const uint32_t kEvUploaded = 0x23000558;
const uint32_t kEvEmbedFailed = 0x230001F3;
const uint32_t kEvOwnerWithoutAddress = 0x23000BCC;
const uint32_t kMsgNotPrepared = 0x23001238;
const uint32_t kTxtUnsubscribeBefore = 0x3D000D6C;
const uint32_t kTxtUnsubscribeLink = 0x3D000D6D;
const uint32_t kTxtFailureSubject = 0x3D000EBD;
const uint32_t kTxtSchedule = 0x3D000EBE;
const uint32_t kTxtReportFolderReadOnly = 0x3D000B97;

std::string softwareDirectory(bool& ok) {
    YVPI_PlatformBase base;
    const char* focus = YVPI_Focus::getFocus();
    ok = focus && *focus && base.setFocus(focus);
    return ok ? base.getSoftwareDirectory() : std::string();
}

// The save-to destination: "[TAVOLYHOME]" (any case) replaced by the
// software directory, "\" turned into "/".
std::string saveToDestination(const CNMessageBase& saveTo, const std::string& software) {
    std::string destination = saveTo.isSet(RptSaveTo::destination) ? saveTo.getString(RptSaveTo::destination) : "";
    size_t open = destination.rfind('['), close = destination.rfind(']');
    if (open != std::string::npos && close != std::string::npos && open < close)
        for (size_t i = open; i <= close; ++i)
            destination[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(destination[i])));
    size_t at = destination.find("[TAVOLYHOME]");
    if (at != std::string::npos) destination.replace(at, 12, software);
    for (char& c : destination)
        if (c == '\\') c = '/';
    return destination;
}

std::string locText(uint32_t id) {
    EvEvent e;
    return e.evFormat(id, 0);
}

// The failure notice's body where the report's folder cannot take it: a
// private folder (0700) of the system's temporary folder, removed with
// the body.
class NoticeBodyAside {
public:
    NoticeBodyAside() = default;
    NoticeBodyAside(const NoticeBodyAside&) = delete;
    NoticeBodyAside& operator=(const NoticeBodyAside&) = delete;
    ~NoticeBodyAside() { bodyRemoved(); }
    // Writes text into the folder's body file; true with its path.
    bool write(const std::string& text, std::string& path) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/rpt-notice-XXXXXX";
        if (!::mkdtemp(&pattern[0])) return false;
        m_folder = pattern;
        const std::string file = m_folder + "/failure_email_body.html";
        platform::UniqueFd fd(platform::openForWrite(file, platform::WriteOpen::Own, 0600));
        if (!fd || !platform::writeAll(fd.get(), text.data(), text.size()) || !fd.close()) {
            ::unlink(file.c_str());
            return false;
        }
        EvDebug().debug(kFn, "The failure notice's mail body is written to [%s]: the report folder cannot take it.",
                        file.c_str());
        path = file;
        return true;
    }
    // The body file is gone (or was never made): the folder goes too.
    void bodyRemoved() {
        if (m_folder.empty()) return;
        ::unlink((m_folder + "/failure_email_body.html").c_str());
        ::rmdir(m_folder.c_str());
        m_folder.clear();
    }

private:
    std::string m_folder;
};

std::mutex g_deliveryHookLock;
EvReportMgr::DeliveryHook& deliveryHook() {
    static EvReportMgr::DeliveryHook* hook = new EvReportMgr::DeliveryHook;
    return *hook;
}

// Ends the waiting requester's reply on every way out of a scope.
struct ReplyEnd {
    EvReturnReportURL* reply;
    ~ReplyEnd() {
        if (reply) reply->end(0);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// helpers
// ---------------------------------------------------------------------------

bool EvReportMgr::setBuffer(char* buffer, const std::string& text, const char* what) {
    if (!buffer) return false;
    if (text.size() >= kPathSize) {
        EvDebug().error(kFn, "The %s [%s] is longer than %zu characters and is not used.", what, text.c_str(),
                        kPathSize - 1);
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

void EvReportMgr::deliveryFailed(const char* step, const std::string& reason, int status) {
    m_deliveryFailures.push_back(std::string(step) + ": " + reason);
    if (m_deliveryFailureStatus != GEN_REP_SUCCESS || status == GEN_REP_SUCCESS) return;
    m_deliveryFailureStatus = status;
    // A general failure of a step would read "The report could not be
    // generated": the cause says which step failed instead.
    const std::string s = step;
    if (s == "copy to client" && status == GEN_REP_COPY_TARGET_WRITE)
        m_deliveryCauseId = kCauseNotDelivered;  // no destination file of this machine was written
    else if (status != GEN_REP_FAILURE)
        m_deliveryCauseId = 0;
    else if (s == "mail")
        m_deliveryCauseId = kCauseMailNotSent;
    else if (s == "upload")
        m_deliveryCauseId = kCauseUploadNotPrepared;
    else
        m_deliveryCauseId = kCauseNotDelivered;
}

// The options name recipients, but every one of them was refused (an
// invalid address, an id out of range) or has no valid address: the mail
// reaches nobody.  That is the failure of a mail the server refused for
// every recipient, not a mail the options did not ask for.
void EvReportMgr::noRecipientLeft(const char* step) {
    deliveryFailed(step, "no recipient with a valid e-mail address is left", GEN_REP_FAILURE);
}

void EvReportMgr::mailNotMade(mailRpt& sender, const std::string& why) {
    EvEvent said;
    said << why.c_str() << "" << static_cast<long long>(m_jobId);
    said.MinorEvent(kEvMailNotSent, 0, 0);
    deliveryFailed("mail", why, GEN_REP_FAILURE);
    sender.sendNotSentNotice(why);
}

void EvReportMgr::sayUnusableRecipients(const std::vector<std::string>& refusedAddresses,
                                        const std::vector<std::string>& withoutAddress,
                                        const std::vector<std::string>& leftOut) {
    mailRpt::recordRefusedAddresses(refusedAddresses);
    mailRpt::recordRecipientsWithoutAddress(withoutAddress);
    mailRpt::recordRecipientsLeftOut(leftOut);
    if (m_ownerWithoutAddress.empty()) return;
    EvEvent event;
    event.error(kFn, "The client owner [%s] of report [%s] has no e-mail address; the report mail does not go there.",
                logValue(m_ownerWithoutAddress).c_str(), m_report->getReportName());
    event << logValue(m_ownerWithoutAddress, 300);
    event.MinorEvent(kEvOwnerWithoutAddress, 0, 0);
}

// ---------------------------------------------------------------------------
// disposeReport
// ---------------------------------------------------------------------------

void EvReportMgr::setDeliveryHook(DeliveryHook hook) {
    std::lock_guard<std::mutex> g(g_deliveryHookLock);
    deliveryHook() = std::move(hook);
}

void EvReportMgr::disposeReport(const CNMessageBase* options) {
    EvEvent event;
    ReplyEnd replyEnd{m_urlReply};
    m_deliveryFailures.clear();
    m_deliveryFailureStatus = GEN_REP_SUCCESS;
    m_deliveryCauseId = 0;
    m_deliveryCauseStatus = GEN_REP_SUCCESS;
    if (!m_report || m_status == GEN_REP_OPTIONS_INVALID) return;
    {
        DeliveryHook hook;
        {
            std::lock_guard<std::mutex> g(g_deliveryHookLock);
            hook = deliveryHook();
        }
        if (hook) hook(*this);
    }
    static const CNMessageBase kNoOptions(12, 53);
    const CNMessageBase& common = options ? *options : kNoOptions;
    const int reportStatus = m_status;
    const bool success = m_status == GEN_REP_SUCCESS && m_reportURL && *m_reportURL;

    std::string outcome;
    if (success) {
        event.debug(kFn, "Successfully generated report [ %s ]. Sending report URL [ %s ]",
                    logValue(m_report->getReportName()).c_str(), logValue(m_reportURL).c_str());
    } else {
        uint32_t id = (m_reportURL && *m_reportURL) ? genReportBase::getGUIErrorId(static_cast<genRepStatus>(m_status))
                                                    : kMsgNotPrepared;
        outcome = std::string(m_report->getReportName()) + " : " + event.evFormat(id, m_requestId);
        platform::utf8Cut(outcome, 4103);
        event.debug(kFn, "%s", outcome.c_str());
    }

    if (m_status == GEN_REP_FAILURE || m_status == GEN_REP_USER_DISABLED) {
        // No delivery step runs; a waiting requester's reply ends on return.
        try {
            sendFailureNotice(common);
        } catch (const std::exception& e) {
            event.error(kFn, "Exception caught: [%s]", e.what());
        }
        reportDeliveryFailures(reportStatus);
        return;
    }

    try {
        // A. URL reply, after the copy to the alternate web server.
        if (m_urlReply) {
            if (m_altWebServerCopy && m_reportURL && *m_reportURL) copyToAltWebServer();
            if (success)
                openAllURLs();
            else
                m_urlReply->returnURL(outcome.c_str(), outcome.size() + 1, false);
        }
        // B. Save-to location.
        bool goOn = true;
        if (m_saveToLocationCopy && m_reportURL && *m_reportURL)
            goOn = copyToSaveToLocation(common);
        else if (m_saveToLocationCopy)
            event.debug(kFn, "No report file to copy to the save-to location");
        // C. Mail; D. upload.  A run that made no report (its files are
        // removed) mails its failure notice and uploads nothing.
        bool packed = false;
        if (goOn && !rptReportMade(m_status)) {
            sendFailureNotice(common);
            goOn = false;
        }
        if (goOn) goOn = mailReport(common, packed);
        if (goOn && common.isSet(RptCommon::uploadProtocol)) uploadReport(common, packed);
        // E. End of the URL reply: by replyEnd.
    } catch (const std::exception& e) {
        event.error(kFn, "Exception caught: [%s]", e.what());
        deliveryFailed("delivery", e.what(), GEN_REP_FAILURE);
    }

    reportDeliveryFailures(reportStatus);
}

// The delivery failures, reported together; a report that succeeded (with
// or without data) takes the first failure's status.
void EvReportMgr::reportDeliveryFailures(int reportStatus) {
    EvEvent event;
    for (const auto& failure : m_deliveryFailures) {
        event.error(kFn, "Delivery of report [%s] failed: %s", m_report->getReportTitle(), failure.c_str());
        event << m_report->getReportName() << failure;
        event.MinorEvent(kEvDeliveryFailed, 0, 0);
    }
    // A report without data is delivered like one with data: a delivery
    // that failed is the job's status either way.
    if ((reportStatus == GEN_REP_SUCCESS || reportStatus == GEN_REP_NO_DATA) &&
        m_deliveryFailureStatus != GEN_REP_SUCCESS) {
        m_status = m_deliveryFailureStatus;
        m_deliveryCauseStatus = m_status;
    }
}

// A. The report files to the alternate web server.
void EvReportMgr::copyToAltWebServer() {
    EvEvent event;
    m_altWebServerCopy->setDestination(m_altWebServerReportDir);
    char buffer[kPathSize] = {0};
    setBuffer(buffer, m_reportURL ? m_reportURL : "", "report URL");
    for (int index = -1; getNextFileURL(index, buffer); ++index) {
        m_altWebServerCopy->setSourceFileName(buffer);
        int status = m_status;
        if (!m_altWebServerCopy->copy(
                status, static_cast<int>(genReportBase::getGUIErrorId(static_cast<genRepStatus>(m_status))))) {
            genReportBase::printErrorMsg(nullptr);
            deliveryFailed("copy to the alternate web server",
                           std::string("[") + buffer + "] status " + std::to_string(status), status);
        }
    }
}

// B. The save-to location.  False ends the delivery.
bool EvReportMgr::copyToSaveToLocation(const CNMessageBase& common) {
    EvEvent event;
    bool ok = false;
    const std::string software = softwareDirectory(ok);
    if (!ok) {
        event.error(kFn, "Failed to getFocus");
        deliveryFailed("save-to copy", "the installation cannot be focused", GEN_REP_FAILURE);
        return false;
    }
    const std::string reportsDir = software + "/Reports";
    const CNMessageBase& saveTo = common.getObject(RptCommon::saveToLocation);
    const std::string destination = saveToDestination(saveTo, software);
    m_saveToLocationCopy->setDestination(destination.c_str());
    const bool share = saveTo.isSet(RptSaveTo::networkShare) && saveTo.getInt64(RptSaveTo::networkShare) != 0;
    const int messageId = static_cast<int>(genReportBase::getGUIErrorId(static_cast<genRepStatus>(m_status)));

    // One copy through the copy object; failures are the copy's own.
    auto copyOne = [&](const char* file) {
        int status = m_status;
        if (m_saveToLocationCopy->copy(status, messageId)) {
            event.debugLvl(6, kFn, "Report file [%s] copied to the save-to location [%s]", logValue(file).c_str(),
                           logValue(destination).c_str());
            return;
        }
        genReportBase::printErrorMsg(nullptr);
        uint32_t id = genReportBase::getGUIErrorId(static_cast<genRepStatus>(status));
        event.MinorEvent(id, 0, 0);
        std::string text = event.evFormat(id, 0);
        event.error(kFn, "Copying report [%s] was failed: %s", m_report->getReportTitle(), text.c_str());
        // What was refused and why, where the copy says more than its status.
        const std::string why = m_saveToLocationCopy->lastFailure();
        deliveryFailed("save-to copy", std::string("[") + file + "] " + text + (why.empty() ? "" : " (" + why + ")"),
                       status);
    };

    char buffer[kPathSize] = {0};
    setBuffer(buffer, m_reportURL ? m_reportURL : "", "report URL");
    for (int index = -1; getNextFileURL(index, buffer); ++index) {
        if (share) {
            m_saveToLocationCopy->setSourceFileName(buffer);
            m_saveToLocationCopy->setMountPath(reportsDir + "/Mount_" + std::to_string(m_jobId));
            copyOne(buffer);
            continue;
        }
        // A client machine: the target client, or the management server.
        const bool hasClient = saveTo.isSet(RptSaveTo::client);
        const CNMessageBase& client = saveTo.getObject(RptSaveTo::client);
        long long clientId = 2;
        std::string clientName;
        if (hasClient) {
            clientId = client.getInt64(RptClient::clientId);
            clientName = client.getString(RptClient::clientName);
            if (clientId == 0 && clientName.empty()) {
                // The copy that was asked for cannot go anywhere: not a
                // report delivered.
                event.debugLvl(6, kFn, "Unknown client");
                deliveryFailed("copy to client", std::string("[") + buffer + "] the save-to location names no client",
                               GEN_REP_COPY_FAILED);
                continue;
            }
        } else {
            YVPI_DeroVazezr server;
            if (server.setFocus(YVPI_Focus::getFocus()) && server.getDeroVazezrClientName())
                clientName = server.getDeroVazezrClientName();
        }
        if (clientId == 2 && destination == reportsDir) {
            event.debug(kFn, "Skip copying reports [%s] on HS [%s]", logValue(buffer).c_str(),
                        logValue(clientName).c_str());
            continue;
        }
        bool barred = false;
        std::string display;
        const int barredRc = rptcfg::isClientBarredFromCopies(clientId, barred, &display);
        if (barredRc != 0) {
            // Not knowing whether the client takes copies, none goes.
            event.error(kFn, "Whether client [%lld] takes report copies cannot be read: %s", clientId,
                        DBtable::errorCodeText(barredRc));
            deliveryFailed("copy to client", std::string("[") + buffer + "] the client cannot be read",
                           GEN_REP_DB_ERROR);
            continue;
        }
        if (barred) {
            event << display;
            event.MinorEvent(kEvClientNoCopies, 0, 0);
            continue;
        }
        // A skipped copy has one rule: a client that takes no copies gets
        // none (above), and a client machine is sent only a complete report
        // with data; either way the job says so in an event, and the
        // delivery has not failed.
        if (clientId != 2 && m_status != GEN_REP_SUCCESS) {
            event.debug(kFn, "Skip copying report [%s] with status [%d] to client [%s]", logValue(buffer).c_str(),
                        m_status, logValue(clientName).c_str());
            event << clientName;
            event.MinorEvent(kEvClientCopySkipped, 0, 0);
            continue;
        }
        if (clientId == 2) {
            m_saveToLocationCopy->setSourceFileName(buffer);
            copyOne(buffer);
        } else {
            const size_t failuresBefore = m_deliveryFailures.size();
            if (!putFileOnClient(clientName, destination, buffer)) {
                event.debug(kFn, "Failed to putFile [%s] on Client [%s]", logValue(buffer).c_str(),
                            logValue(clientName).c_str());
                // A failure putFileOnClient recorded itself (a database error) stands.
                if (m_deliveryFailures.size() == failuresBefore)
                    deliveryFailed("copy to client", std::string("[") + buffer + "] on client [" + clientName + "]",
                                   GEN_REP_COPY_TARGET_WRITE);
            }
        }
    }
    return true;
}

// C. The mail.  False ends the delivery.
bool EvReportMgr::mailReport(const CNMessageBase& common, bool& packed) {
    EvEvent event;
    std::vector<unsigned long> users, userGroups, externalGroups;
    std::vector<std::string> addresses;
    bool recipientUnread = false;
    size_t refused = 0;
    std::vector<std::string> refusedAddresses, leftOut;
    const bool any = getRecipients(&common, users, userGroups, addresses, externalGroups, &recipientUnread, &refused,
                                   &refusedAddresses, &leftOut);
    if (recipientUnread) deliveryFailed("mail", "the state of a recipient could not be read", GEN_REP_DB_ERROR);
    // A client owner without an address is a recipient the mail cannot take.
    if (!m_ownerWithoutAddress.empty()) ++refused;
    // No recipient named at all: no mail is asked for.  Disabled ones are
    // said, since the options name them.
    if (!any && refused == 0) {
        sayUnusableRecipients({}, {}, leftOut);
        return true;
    }

    if (m_status == GEN_REP_NO_DATA) {
        bool skip = false;
        const int rc = rptmail::doNotSendEmptyReports(skip);
        if (rc != 0) {
            // Not knowing the setting, the report is mailed as usual.
            event.error(kFn, "The setting 'nDoNotSendEmptyReports' could not be read. Error[%d]", rc);
            deliveryFailed("mail", "the setting nDoNotSendEmptyReports could not be read", GEN_REP_DB_ERROR);
        } else if (skip) {
            event.debugLvl(6, kFn,
                           "Found registry value:'nDoNotSendEmptyReports'. Skipping sending email as no data was "
                           "found for the selected criteria.");
            return false;
        }
    }
    if (!any) {
        sayUnusableRecipients(refusedAddresses, {}, leftOut);
        noRecipientLeft("mail");
        return true;
    }
    const std::string subject = rptmail::subject(m_report->getReportTitle(), m_reportType == 8012, m_immediateWebReport,
                                                 m_report->getSchedName());
    mailRpt sender(subject.c_str());
    const CNMessageBase& output = common.getObject(RptCommon::outputOptions);
    const bool xsl = output.getInt64(RptOutput::format) == 10;
    const bool html = m_report->isReportHTML() || xsl;
    sender.excludeGroupMembers(rptrcpt::excludedUsers(common));
    if (setMailParameter(&sender, users, userGroups, addresses, externalGroups) != 0)
        deliveryFailed("mail", "a recipient group could not be read", GEN_REP_DB_ERROR);
    // Addresses of users and groups that are not valid join those of the
    // options: the mail goes to the others, and the job says whom it left
    // out, with the users and groups that have no address at all.
    for (auto& address : sender.takeRefusedAddresses()) refusedAddresses.push_back(std::move(address));
    for (auto& name : sender.takeRecipientsLeftOut()) leftOut.push_back(std::move(name));
    sayUnusableRecipients(refusedAddresses, sender.takeRecipientsWithoutAddress(), leftOut);
    if (sender.getRecipientCount() == 0) {
        noRecipientLeft("mail");
        return true;
    }

    // From here the URL buffer names the report file (or its archive).
    if (!m_reportURL || !m_reportPath) return true;
    setBuffer(m_reportURL, m_reportPath, "report path");
    const bool multiFile = m_report->isMultiFileReport();
    if (multiFile) {
        packed = createCabForMultiFileReports();
        if (!packed) {
            // A pack is whole or the step fails: no mail goes with a part of
            // the report, nor with its main file in place of the archive.
            std::string why = "the report files could not be packed";
            char buffer[kPathSize] = {0};
            setBuffer(buffer, m_reportURL, "report URL");
            for (int index = -1; getNextFileURL(index, buffer); ++index) {
                platform::UniqueFd input(platform::openWrittenForRead(buffer));
                if (input) continue;
                const int err = errno;
                event.error(kFn, "The file [%s] of report [%s] cannot be packed: %s", logValue(buffer).c_str(),
                            m_report->getReportTitle(), platform::readRefusal(err).c_str());
                const std::string name = buffer;
                why = "the file [" + name.substr(name.rfind('/') + 1) + "] of the packed report could not be read";
                break;
            }
            mailNotMade(sender, why);
            return false;
        }
    }
    const long emailType =
        common.isSet(RptCommon::emailType) ? static_cast<long>(common.getInt64(RptCommon::emailType)) : 0;
    const std::string attachmentName = m_report->getAttachmentName();
    rptmail::Attachments a = rptmail::chooseAttachments(static_cast<int>(emailType), multiFile, m_convertToPdf,
                                                        m_reportURL, attachmentName, m_report->getReportHeaderFile());
    const char* bodyFile = a.withBody && !a.bodyFile.empty() ? a.bodyFile.c_str() : nullptr;

    if (m_reportType != 8012) {
        if (!sender.send(m_reportURL, a.named ? a.attachmentName.c_str() : nullptr, html, a.extra, 0, m_convertToPdf,
                         bodyFile, nullptr, nullptr, nullptr)) {
            event.error(kFn, "Failed to email report [%s]", m_report->getReportTitle());
            deliveryFailed("mail", "the mail was not sent", GEN_REP_FAILURE);
        }
        return true;
    }
    return mailWebConsoleReport(common, sender, users, userGroups, addresses, externalGroups, bodyFile ? bodyFile : "",
                                a.named ? a.attachmentName : "", a.extra);
}

// The template mail of the web-console report.  False ends the delivery.
bool EvReportMgr::mailWebConsoleReport(const CNMessageBase& common, mailRpt& sender,
                                       const std::vector<unsigned long>& users,
                                       const std::vector<unsigned long>& userGroups,
                                       const std::vector<std::string>& addresses,
                                       const std::vector<unsigned long>& externalGroups, const std::string& bodyFile0,
                                       const std::string& attachmentName0, const std::vector<std::string>& extra) {
    EvEvent event;
    const bool success = m_status == GEN_REP_SUCCESS && m_reportURL && *m_reportURL;
    const long unsubscribe = rptmail::includeUnsubscribeLink();
    RptTemplateMailOptions templ;
    // The links of the web report's mail; a link that could not be made
    // stays empty.
    std::string reportLink, scheduleLink, consoleRoot;
    m_report->getReportUrl(reportLink, scheduleLink, consoleRoot);
    templ.setReportUrl(reportLink);
    templ.setReportTitle(m_report->getReportTitle());
    const CNMessageBase& locale = common.getObject(RptCommon::locale);
    if (common.isSet(RptCommon::locale) && locale.isSet(RptLocale::localeId))
        templ.setLocaleId(static_cast<unsigned long>(locale.getInt64(RptLocale::localeId)));
    templ.setUserId(m_report->rightsUserId("EvReportMgr::mailWebConsoleReport"));
    std::string embedded = m_report->getEmbeddedFileName();
    std::string folder = embedded;
    {
        size_t slash = folder.rfind('/'), dot = folder.rfind('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) folder.resize(dot);
    }
    std::string bodyFile = bodyFile0, attachmentName = attachmentName0, madeBody, unsubscribeBlock;
    bool unpacked = false;
    // The body file (it may hold a recipient's address) and the unpacked
    // archive go on every way out, early ends of the delivery included.
    struct CleanUp {
        std::function<void()> run;
        ~CleanUp() { run(); }
    } cleanUp{[&] {
        if (!madeBody.empty() && platform::removeWrittenFile(madeBody) != 0)
            event.error(kFn, "Failed to delete report email body file [%s]", madeBody.c_str());
        if (unpacked && !folder.empty() && !rptpack::removeTree(folder))
            event.error(kFn, "Failed to delete report directory extracted for embedding report in email body  [%s]",
                        folder.c_str());
    }};

    if (success) {
        const int mode = m_immediateWebReport ? 1 : (unsubscribe != 0 ? 3 : 2);
        if (mode == 3) {
            unsubscribeBlock = rptmail::unsubscribeBlock(locText(kTxtUnsubscribeBefore), m_report->getUnsubscribeUrl(),
                                                         locText(kTxtUnsubscribeLink));
            templ.setUnsubscribeUrl(unsubscribeBlock);
        }
        if (mode == 2 || mode == 3) {
            templ.setScheduleName(m_report->getSchedName());
            templ.setScheduleString(
                rptmail::scheduleBlock(locText(kTxtSchedule), scheduleLink, m_report->getSchedName()));
        }
        if (m_report->getEmailType() == 1) {
            std::string htmlPath;
            // The folder is made by the extraction: it is removed from here on.
            unpacked = !folder.empty() && ::access(folder.c_str(), F_OK) != 0;
            std::string refusal;
            if (!setAttchmentForEmbed(embedded, folder, htmlPath, sender.m_embedImageFiles, &templ, &refusal)) {
                event.MinorEvent(kEvEmbedFailed, 0, 0);
                if (refusal.empty()) {
                    deliveryFailed("mail", "the embedded report could not be prepared", GEN_REP_FAILURE);
                    sender.sendNotSentNotice(
                        "the report's pages from the web console could not be unpacked, or the report server's "
                        "checks refused them");
                    return false;
                }
                // A page or image of the report that is refused: no mail
                // goes with a part of the report, and the event names it.
                mailNotMade(sender, "the embedded report's file " + refusal);
                return false;
            }
            bodyFile = htmlPath;
        }
        // The notification body: kinds 1, 2 and 3 are the modes.
        std::string made;
        if (m_report->setReportEmailBodyFile(static_cast<genReportBase::RptGenType>(mode), made)) {
            madeBody = made;
            if (m_report->getEmailType() == 1)
                embedded = made;
            else
                bodyFile = made;
        }
    } else {
        attachmentName.clear();
        bodyFile.clear();
        setBuffer(m_reportURL, m_report->getReportHeaderFile(), "header file");
    }

    const int mailType = m_immediateWebReport ? 0 : 1;
    auto sendOne = [&]() {
        if (!sender.send(m_reportURL, attachmentName.empty() ? nullptr : attachmentName.c_str(), true, extra, 0, false,
                         bodyFile.empty() ? nullptr : bodyFile.c_str(), nullptr,
                         embedded.empty() ? nullptr : embedded.c_str(), &templ)) {
            event.error(kFn, "Failed to email report [%s]", m_report->getReportTitle());
            deliveryFailed("mail", "a mail was not sent", GEN_REP_FAILURE);
        }
    };

    if (m_immediateWebReport || unsubscribe == 0) {
        templ.setMailType(mailType);
        std::vector<std::string> all;
        sender.getAllEmails(all);
        templ.setEmailIds(all);
        sendOne();
    } else if (!users.empty() || !userGroups.empty() || !addresses.empty() || !externalGroups.empty()) {
        std::string body;
        if (madeBody.empty() || !platform::readWrittenFile(madeBody, body)) {
            event.error(kFn, "Failed to open file for email [%s]", madeBody.c_str());
            deliveryFailed("mail", "the mail body could not be read", GEN_REP_FAILURE);
            sender.sendNotSentNotice("the text of the mail could not be read back");
            return false;
        }
        if (!body.empty() && body.back() == '\n') body.pop_back();
        const bool lookupFailedBefore = m_report->hasDatabaseError();
        // The unsubscribe block as the body holds it, before any recipient.
        const std::string bodyBlock = m_report->getUnsubscribeUrlWithEmail();
        // Each mail carries the link of its own recipient, filled into the
        // body and into the template's block alike (the template keeps its
        // one layout of the block for every recipient).
        auto personal = [&](const std::string& placeholder, const std::string& replacement) {
            if (!m_report->getEmailBodyTemplate(body, placeholder, replacement, madeBody, unsubscribeBlock)) {
                event.error(kFn, "Unable to send email for email [%s]", madeBody.c_str());
                return false;
            }
            templ.setUnsubscribeUrl(m_report->getUnsubscribeUrlWithEmail());
            return true;
        };
        // One mail per address, per user and per member of a user group;
        // one address gets one mail, however many lists name it (a user of
        // two mailed groups, a user also named by address).
        std::set<std::string> mailed;
        auto firstMailTo = [&](const std::string& address) {
            std::string key = address;
            for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (mailed.insert(key).second) return true;
            event.debugLvl(10, kFn, "The report mail went to [%s] already.", logValue(address).c_str());
            return false;
        };
        if (!addresses.empty()) event.debugLvl(10, kFn, "mailRpt: Adding [%zd] email addresses", addresses.size());
        for (const auto& address : addresses) {
            if (!firstMailTo(address)) continue;
            if (!personal("EMAIL_ADDRESS", address)) continue;
            templ.setMailType(1);
            templ.setEmailIds({address});
            sender.clearUsers();
            sender.setUsers(std::vector<std::string>{address});
            sendOne();
        }
        auto mailUser = [&](unsigned long id, const char* param) {
            if (id > static_cast<unsigned long>(INT_MAX)) return;
            // A hidden or disabled user was said when the mail took its
            // recipients: no mail, and not said again.
            if (sender.userLeftOut(id)) return;
            // The link names the user instead of an address.
            if (!personal("&emailId=EMAIL_ADDRESS", param + std::to_string(id))) return;
            std::string address;
            if (!m_report->getEmailAddress(static_cast<int>(id), address, 0)) return;  // no address: no mail
            if (!firstMailTo(address)) return;
            templ.setMailType(1);
            templ.setEmailIds({address});
            sender.clearUsers();
            sender.setUsers(std::vector<unsigned long>{id}, 0);
            sendOne();
        };
        if (!users.empty()) event.debugLvl(10, kFn, "mailRpt: Adding [%zd] userId", users.size());
        for (unsigned long id : users) mailUser(id, "&userId=");
        if (!userGroups.empty()) {
            event.debugLvl(10, kFn, "mailRpt: Adding [%zd] userGroupId", userGroups.size());
            const std::vector<unsigned long> excluded = rptrcpt::excludedUsers(common);
            std::vector<unsigned long> members;
            // A group whose users could not be read mails none of them; the
            // others are mailed and the mail step is reported as failed.
            for (unsigned long group : userGroups)
                if (!m_report->getUserIdForUserGroup({group}, members))
                    deliveryFailed("mail", "the members of user group [" + std::to_string(group) + "] cannot be read",
                                   GEN_REP_DB_ERROR);
            for (unsigned long member : members) {
                bool skip = false;
                for (unsigned long x : excluded) skip = skip || x == member;
                if (!skip) mailUser(member, "&expandUserId=");
            }
        }
        if (!externalGroups.empty()) {
            event.debugLvl(10, kFn, "mailRpt: Adding [%zd] ExternalUserGroupsId", externalGroups.size());
            // A group address gets no unsubscribe link: the body's own block
            // goes (nothing would fill its address), and so does the
            // template's (it would carry the last recipient's link, or the
            // group's address).
            if (!m_report->getEmailBodyTemplate(body, bodyBlock, "", madeBody, bodyBlock)) {
                event.error(kFn, "Unable to send email for email External User groups");
                return false;
            }
            templ.setUnsubscribeUrl(std::string());
            for (unsigned long id : externalGroups) {
                std::string address;
                if (id > static_cast<unsigned long>(INT_MAX) ||
                    !m_report->getEmailAddress(static_cast<int>(id), address, 1) || !firstMailTo(address))
                    continue;
                templ.setMailType(1);
                templ.setEmailIds({address});
                sender.clearUsers();
                sender.setUsers(std::vector<unsigned long>{id}, 2);
                sendOne();
            }
        }
        // A recipient whose address could not be read got no mail.
        if (!lookupFailedBefore && m_report->hasDatabaseError())
            deliveryFailed("mail", "a recipient's address could not be read", GEN_REP_DB_ERROR);
    }

    return true;
}

// D. The upload.
void EvReportMgr::uploadReport(const CNMessageBase& common, bool packed) {
    EvEvent event;
    const CNMessageBase& saveTo = common.getObject(RptCommon::saveToLocation);
    unsigned long long localeId = 0;
    const CNMessageBase& locale = common.getObject(RptCommon::locale);
    if (common.isSet(RptCommon::locale) && locale.isSet(RptLocale::localeId))
        localeId = static_cast<unsigned long long>(locale.getInt64(RptLocale::localeId));
    bool compress = m_report->isMultiFileReport();
    if (saveTo.isSet(RptSaveTo::compressForUpload)) compress = saveTo.getInt64(RptSaveTo::compressForUpload) != 0;
    if (compress && !packed) {
        if (m_reportPath) setBuffer(m_reportURL, m_reportPath, "report path");
        if (!createCabForMultiFileReports()) {
            event.error(kFn, "Cannot compress files for report [%s]", m_report->getReportTitle());
            deliveryFailed("upload", "the report files could not be packed", GEN_REP_FAILURE);
            return;
        }
    }
    const RptProtocolType protocol = static_cast<RptProtocolType>(common.getInt64(RptCommon::uploadProtocol));
    RptFtpServer details;
    const bool haveDetails = saveTo.isSet(RptSaveTo::ftpDetails);
    if (haveDetails) uploadRpt::readFtpDetails(saveTo.getObject(RptSaveTo::ftpDetails), details);
    std::string folder = "VelmoraReports";
    if (saveTo.isSet(RptSaveTo::uploadFolder)) folder = saveTo.getString(RptSaveTo::uploadFolder);

    char buffer[kPathSize] = {0};
    setBuffer(buffer, m_reportPath ? m_reportPath : "", "report path");
    for (int index = -1; getNextFileURL(index, buffer); ++index) {
        uploadRpt uploader(localeId);
        event.debug(kFn, "Uploading [%s] to [%s] using FTP", logValue(buffer).c_str(), logValue(folder).c_str());
        int result = uploader.sendReports(buffer, protocol, folder.c_str(), haveDetails ? &details : nullptr);
        if (result != 0) {
            char text[1024] = {0};
            uploader.getReportErrorStr(text, result);
            event.error(kFn, "Upload report [%s] failed", m_report->getReportTitle());
            // The reason in words that say what failed: the step's, and the
            // server's when one answered (a full disk, a refused key); the
            // channel's number stays in brackets for the administrator.
            const char* step = result == 1   ? "the default upload settings could not be read"
                               : result == 2 ? "could not connect to the upload server"
                               : result == 4 ? "the file could not be uploaded to the server"
                                             : "the upload failed";
            const std::string why = uploader.lastError().empty() ? step : step + (": " + uploader.lastError());
            deliveryFailed("upload", std::string("[") + buffer + "] " + why + " [upload result " +
                                         std::to_string(result) + "]",
                           GEN_REP_UPLOAD_FAILED);
        } else {
            event << m_report->getReportName();
            event.error(kFn, "Upload report [%s] was successful", m_report->getReportTitle());
            event.InfoEvent(kEvUploaded, 0, 0);
        }
        if (compress) break;
    }
}

// The failure notice of a report that failed with status 1 or 55.
void EvReportMgr::sendFailureNotice(const CNMessageBase& common) {
    EvEvent event;
    event << m_report->getReportTitle();
    std::string subject = rptmail::withoutControls(event.evFormat(kTxtFailureSubject, 0));
    platform::utf8Cut(subject, 9999);
    m_report->setRetStatus(static_cast<genRepStatus>(m_status));
    // A notice that cannot be made reaches none of the recipients the
    // options name: a failed step, not a silence.
    auto notPrepared = [&](const char* why) {
        std::vector<unsigned long> u, g, x;
        std::vector<std::string> a;
        size_t refusedAny = 0;
        if (!getRecipients(&common, u, g, a, x, nullptr, &refusedAny) && refusedAny == 0 &&
            m_ownerWithoutAddress.empty())
            return;
        event.error(kFn, "The failure notice of report [%s] is not sent: %s.", m_report->getReportTitle(), why);
        deliveryFailed("failure notice", std::string("the notice could not be prepared: ") + why, GEN_REP_FAILURE);
    };
    // The failure body lies beside the report; a report stopped before it
    // had a file name gets one of the job in the report folder.  What the
    // run removed (a report that did not fit a full folder) gives its room
    // back first.
    platform::letGoOfRemovedFiles();
    if (std::string(m_report->getReportFullFileName()).empty()) {
        bool ok = false;
        std::string software = softwareDirectory(ok);
        if (!ok) return notPrepared("the installation cannot be focused");
        m_report->setReportFileName(software + "/Reports/R_" + std::to_string(m_jobId) + "_failure.html");
    }
    std::string bodyFile;
    const genReportBase::RptGenType kind =
        m_immediateWebReport ? genReportBase::RPT_MAIL_FAILED_NOW : genReportBase::RPT_MAIL_FAILED_SCHEDULED;
    // A report folder that cannot be written (read-only) is why the report
    // was not made, and what the reader can have mended: the notice says so.
    const std::string reportFile = m_report->getReportFullFileName();
    const std::string reportFolder = reportFile.substr(0, reportFile.rfind('/'));
    if (m_report->getFailureDetailId() == 0 && ::access(reportFolder.c_str(), W_OK) != 0 &&
        (errno == EACCES || errno == EROFS || errno == EPERM)) {
        event.error(kFn, "The report folder [%s] cannot be written: %s.", logValue(reportFolder).c_str(),
                    std::strerror(errno));
        m_report->setFailureDetailId(kTxtReportFolderReadOnly);
    }
    // The notice's body lies beside the report, or, where that cannot be
    // written, in a private folder of its own that goes with it.
    NoticeBodyAside aside;
    if (!m_report->setReportEmailBodyFile(kind, bodyFile) && !aside.write(m_report->emailBodyText(kind), bodyFile))
        return notPrepared("its mail body could not be written");
    const std::string failureText = m_report->getTemplateMailFailureString();
    std::vector<unsigned long> users, userGroups, externalGroups;
    std::vector<std::string> addresses;
    bool recipientUnread = false;
    size_t refused = 0;
    std::vector<std::string> refusedAddresses, leftOut;
    const bool any = getRecipients(&common, users, userGroups, addresses, externalGroups, &recipientUnread, &refused,
                                   &refusedAddresses, &leftOut);
    if (recipientUnread)
        deliveryFailed("failure notice", "the state of a recipient could not be read", GEN_REP_DB_ERROR);
    if (!m_ownerWithoutAddress.empty()) ++refused;
    if (!any && refused > 0) {
        sayUnusableRecipients(refusedAddresses, {}, leftOut);
        noRecipientLeft("failure notice");
    } else if (!any) {
        sayUnusableRecipients({}, {}, leftOut);
    }
    if (any) {
        RptTemplateMailOptions templ;
        templ.setReportGenSuccess(false);
        templ.setReportTitle(m_report->getReportTitle());
        templ.setScheduleName(m_report->getSchedName());
        templ.setEmailIds(addresses);
        templ.setReportFailureEmailString(failureText);
        mailRpt sender(subject.c_str());
        sender.excludeGroupMembers(rptrcpt::excludedUsers(common));
        if (setMailParameter(&sender, users, userGroups, addresses, externalGroups) != 0)
            deliveryFailed("failure notice", "a recipient group could not be read", GEN_REP_DB_ERROR);
        for (auto& address : sender.takeRefusedAddresses()) refusedAddresses.push_back(std::move(address));
        for (auto& name : sender.takeRecipientsLeftOut()) leftOut.push_back(std::move(name));
        sayUnusableRecipients(refusedAddresses, sender.takeRecipientsWithoutAddress(), leftOut);
        std::vector<std::string> all;
        sender.getAllEmails(all);
        templ.setEmailIds(all);
        if (all.empty()) {
            noRecipientLeft("failure notice");
        } else if (!sender.send(m_reportURL ? m_reportURL : "", nullptr, true, {}, 0, false, bodyFile.c_str(),
                                nullptr, nullptr, &templ)) {
            event.error(kFn, "Failed to email report [%s] for email [%s]", m_report->getReportTitle(),
                        m_report->getSchedName());
            deliveryFailed("failure notice", "the mail was not sent", GEN_REP_FAILURE);
        }
    }
    if (!bodyFile.empty() && platform::removeWrittenFile(bodyFile) != 0)
        event.error(kFn, "Failed to delete report email body file [%s]", bodyFile.c_str());
    aside.bodyRemoved();
}

// ---------------------------------------------------------------------------
// recipients
// ---------------------------------------------------------------------------

bool EvReportMgr::getRecipients(const CNMessageBase* options, std::vector<unsigned long>& users,
                                std::vector<unsigned long>& userGroups, std::vector<std::string>& addresses,
                                std::vector<unsigned long>& externalGroups, bool* lookupFailed, size_t* refused,
                                std::vector<std::string>* refusedAddresses, std::vector<std::string>* leftOut) {
    rptrcpt::Lists lists;
    bool any = rptrcpt::gather(options, lists);
    if (lookupFailed) *lookupFailed = lists.lookupFailed;
    if (refused) *refused = lists.refused;
    if (refusedAddresses) *refusedAddresses = std::move(lists.refusedAddresses);
    if (leftOut) *leftOut = std::move(lists.leftOut);
    users = std::move(lists.users);
    userGroups = std::move(lists.userGroups);
    addresses = std::move(lists.addresses);
    externalGroups = std::move(lists.externalGroups);
    return any;
}

int EvReportMgr::setMailParameter(mailRpt* mail, std::vector<unsigned long>& users,
                                  std::vector<unsigned long>& userGroups, std::vector<std::string>& addresses,
                                  std::vector<unsigned long>& externalGroups) {
    if (!mail) return 0;
    rptrcpt::Lists lists;
    lists.users = users;
    lists.userGroups = userGroups;
    lists.addresses = addresses;
    lists.externalGroups = externalGroups;
    return rptrcpt::handOver(*mail, lists);
}

bool EvReportMgr::isCompanyGroup(unsigned long groupId) { return rptrcpt::isCompanyGroup(groupId); }

std::string EvReportMgr::loadLoginNameByUserId(int userId) { return rptrcpt::loginNameByUserId(userId); }

std::string EvReportMgr::loadLoginNameByGroupId(int groupId) { return rptrcpt::groupNameById(groupId); }

// ---------------------------------------------------------------------------
// conversions and packing
// ---------------------------------------------------------------------------

bool EvReportMgr::convertHtmlToPdf(const CNMessageBase*) {
    if (!m_report) return false;
    const std::string reportFile = m_report->getReportFullFileName();
    const std::string url = rptpdf::withPdfEnding(m_reportURL ? m_reportURL : "");
    const std::string path = rptpdf::withPdfEnding(m_reportPath ? m_reportPath : "");
    // The new names must fit the manager's buffers before anything changes.
    if (url.size() >= kPathSize || path.size() >= kPathSize) {
        EvDebug().error("EvReportMgr::convertHtmlToPdf()", "The PDF name of [%s] is too long; the report stays HTML.",
                        reportFile.c_str());
        return false;
    }
    std::string pdf;
    if (!rptpdf::convertReport(reportFile, pdf, "EvReportMgr::convertHtmlToPdf()", &m_pdfIncomplete, &m_pdfCauseId))
        return false;
    if (m_reportURL) setBuffer(m_reportURL, url, "report URL");
    if (m_reportPath) setBuffer(m_reportPath, path, "report path");
    m_report->setFormatToPDF();
    EvDebug().debugLvl(6, "EvReportMgr::convertHtmlToPdf()", "return true: [%s] - [%s]", m_reportURL ? m_reportURL : "",
                       m_reportPath ? m_reportPath : "");
    return true;
}

genRepStatus EvReportMgr::pdfFailureStatus() {
    if (!m_report) return GEN_REP_FAILURE;
    // A job that was given up (its converter ended with it) leaves no part
    // of its report behind.
    if (YvThreadPool::terminationRequested()) {
        m_report->discardReportFiles();
        return GEN_REP_FAILURE;
    }
    if (!m_pdfIncomplete) return GEN_REP_FAILURE;
    m_report->discardReportFiles();
    return GEN_REP_FILE_ERROR;
}

bool EvReportMgr::createCabForMultiFileReports() {
    EvDebug log;
    if (!m_reportURL) {
        log.debugLvl(10, "createCabForMultiFileReports", "Invalid _url. Not creating cab for reports");
        return false;
    }
    std::vector<std::string> files;
    char buffer[kPathSize] = {0};
    setBuffer(buffer, m_reportURL, "report URL");
    for (int index = -1; getNextFileURL(index, buffer); ++index) files.push_back(buffer);
    if (files.empty()) {
        log.debug("createCabForMultiFileReports", "No files to compress");
        return false;
    }
    std::string name = m_reportURL;
    size_t slash = name.rfind('/'), dot = name.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
    name += ".CAB";
    char archive[kPathSize] = {0};
    if (!setBuffer(archive, name, "archive name")) return false;
    if (!compressReport(files, archive)) return false;
    return setBuffer(m_reportURL, archive, "archive path");
}

bool EvReportMgr::compressReport(std::vector<std::string> files, char* name) {
    if (files.empty() || !name) return false;
    bool ok = false;
    const std::string software = softwareDirectory(ok);
    const std::string home = YVPI_Focus::getFocus() ? YVPI_Focus::getFocus() : "";
    std::string archive;
    if (!rptpack::packFiles(files, name, ok ? software + "/Reports" : std::string(), home, archive,
                            "EvReportMgr::compressReport"))
        return false;
    return setBuffer(name, archive, "archive path");
}

namespace {

// Why an opened entry of an extracted report is refused: its file name and
// the reason, in the words of the report mail's events.
std::string entryRefusal(const std::string& name, int err) {
    if (err == ELOOP) return "[" + name + "] is a link";
    if (err == ESTALE) return "[" + name + "] is not the file the job extracted";
    if (err == EINVAL) return "[" + name + "] is not a plain file";
    return "[" + name + "] cannot be read: " + platform::readRefusal(err);
}

bool isEmbeddedPiece(const std::string& name) {
    for (const char* ext : {".html", ".png"}) {
        const size_t n = std::strlen(ext);
        if (name.size() > n && name.compare(name.size() - n, n, ext) == 0) return true;
    }
    return false;
}

// The first page or image below folder that cannot be opened as the file
// the job extracted (a link, another file put at its name, a FIFO); empty
// when every one can.
std::string firstRefusedPiece(const std::string& folder, int depth = 0) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return "";
    std::string refusal;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (depth < 16) refusal = firstRefusedPiece(path, depth + 1);
        } else if (isEmbeddedPiece(name)) {
            platform::UniqueFd fd(platform::openWrittenForRead(path));
            if (!fd) refusal = entryRefusal(name, errno);
        }
        if (!refusal.empty()) break;
    }
    ::closedir(dir);
    return refusal;
}

}  // namespace

bool EvReportMgr::setAttchmentForEmbed(std::string archive, std::string folder, std::string& htmlPath,
                                       std::vector<std::string>& inlineImages, RptTemplateMailOptions* options,
                                       std::string* refusal) {
    EvDebug log;
    const char* fn = "EvReportMgr::setAttchmentForEmbed";
    std::vector<std::string> files;
    // The archive members of the report object (a manager before its
    // report is made uses one of its own type).
    std::unique_ptr<genReportBase> own;
    if (!m_report) own.reset(new genReportBase(static_cast<long>(m_reportType), m_jobId));
    genReportBase& report = m_report ? *m_report : *own;
    if (!report.ExtractZip(archive, folder)) {
        log.error(fn, "Unable to extract ZIP file [%s]", logValue(archive).c_str());
        return false;
    }
    if (!report.ListOfFilesInFolder(folder, files)) {
        log.error(fn, "Unable to list the files of [%s]", logValue(folder).c_str());
        return false;
    }
    std::sort(files.begin(), files.end());
    rptpack::Embedded e = rptpack::pickEmbedded(files);
    for (const auto& s : e.skipped) log.error("getBase64EncodeFromPNGImage", "Unable to open file[%s]", s.c_str());
    if (e.htmlPath.empty()) {
        // The report's page is what the mail embeds: without it the mail
        // would be the notification alone.  A page that is there but no
        // plain file (a link, a FIFO) is named with why it is refused.
        std::string page = "no page";
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name.size() < 5 || name.compare(name.size() - 5, 5, ".html") != 0) continue;
                platform::UniqueFd fd(platform::openWrittenForRead(folder + "/" + name));
                const int err = errno;
                page = "[" + name + "]: " + (fd ? std::string("it is not a plain file") : platform::readRefusal(err));
                if (refusal) *refusal = fd ? "[" + name + "] is not a plain file" : entryRefusal(name, err);
                break;
            }
            ::closedir(dir);
        }
        log.error(fn, "The embedded report [%s] has no page that can be read (%s); no mail is sent.",
                  logValue(archive).c_str(), logValue(page).c_str());
        return false;
    }
    // Every page and image goes as the file the job extracted, or no mail
    // goes: a report without its page or a chart is no report to send.
    const std::string refused = firstRefusedPiece(folder);
    if (!refused.empty()) {
        log.error(fn, "The embedded report [%s] has a file that is refused (%s); no mail is sent.",
                  logValue(archive).c_str(), logValue(refused).c_str());
        if (refusal) *refusal = refused;
        return false;
    }
    htmlPath = e.htmlPath;
    if (options) options->setEmbedFileName(e.htmlPath);
    for (size_t i = 0; i < e.images.size(); ++i) {
        inlineImages.push_back(e.images[i]);
        if (options) {
            options->m_embedImagePaths.push_back(e.images[i]);
            options->m_embedImageData.push_back(e.imageData[i]);
        }
    }
    return true;
}

std::string EvReportMgr::getBase64EncodeFromPNGImage(std::string path) {
    std::string text;
    if (!rptpack::base64OfFile(path, text))
        EvDebug().error("getBase64EncodeFromPNGImage", "Unable to open file[%s]", path.c_str());
    return text;
}

// ---------------------------------------------------------------------------
// copy to client machines
// ---------------------------------------------------------------------------

bool EvReportMgr::putFileOnClient(std::string clientName, std::string destination, std::string file) {
    EvEvent event;
    const char* fn = "EvReportMgr::putFileOnClient";
    // Each way this returns false says why in the job's delivery failures.
    const std::string onClient = "[" + file + "] on client [" + clientName + "]: ";
    auto notCopied = [&](const std::string& why) {
        deliveryFailed("copy to client", onClient + why, GEN_REP_COPY_TARGET_WRITE);
        return false;
    };
    // Only a complete report with data is copied to a client; the delivery
    // skips any other before it gets here, which is no failure.
    if (m_status != GEN_REP_SUCCESS) return false;
    if (file.empty()) return notCopied("there is no report file");
    event.debugLvl(6, fn, "destLocation [%s] client name [%s]", logValue(destination).c_str(),
                   logValue(clientName).c_str());
    bool ok = false;
    const std::string software = softwareDirectory(ok);
    if (!ok) return notCopied("the installation cannot be focused");
    const std::string reportsDir = software + "/Reports";
    rptclient::Request request;
    std::string why;
    if (!rptclient::prepare(file, m_localReport, reportsDir, destination, request, why)) {
        event.debug(fn, "%s", why.c_str());
        return notCopied(why);
    }
    std::string source = request.sourceFile;
    // A destination that names the file: the copy goes out from a private
    // snapshot of the report (never a shared name in the report folder),
    // removed on every way out.
    std::string staged;
    struct StagedCopy {
        std::string& path;
        ~StagedCopy() {
            if (!path.empty()) ::unlink(path.c_str());
        }
    } stagedGuard{staged};
    if (request.renamed) {
        if (!rptclient::stageCopy(source, reportsDir, staged, why)) {
            event.error(fn, "The report [%s] could not be prepared for client [%s]: %s", source.c_str(),
                        clientName.c_str(), why.c_str());
            return notCopied(why);
        }
        source = staged;
    }
    std::string hostName;
    const int hostRc = rptclient::clientHostName(clientName, hostName);
    if (hostRc != 0 && hostRc != DB_NO_DATA) {
        event.error(fn, "The host name of client [%s] cannot be read: %s", logValue(clientName).c_str(),
                    DBtable::errorCodeText(hostRc));
        deliveryFailed("copy to client", "the host name of client [" + clientName + "] cannot be read",
                       GEN_REP_DB_ERROR);
        return false;
    }
    if (hostRc != 0) {
        event.debug(fn, "Failed to get Network mangled Hostname for client: %s", logValue(clientName).c_str());
        event << clientName;
        event.MinorEvent(kEvClientUnreachable, 0, 0);
        return notCopied("the client's host name is not known");
    }
    event.debugLvl(6, fn, "Calling CopyFilesToClient with params dir[%s], filename[%s], destDir[%s]",
                   reportsDir.c_str(), request.fileName.c_str(), request.destination.c_str());
    std::string target;
    if (!rptclient::copyToClient(clientName, request.destination, request.fileName, source, target, why)) {
        event.error("putFileOnClient", "Failed to copy the survey output files to proxy client[%s] Error[%d]",
                    hostName.c_str(), 0);
        event.debug(fn, "%s", why.c_str());
        return notCopied(why);
    }
    event.debugLvl(6, fn, "Report copied for client [%s] to [%s]", logValue(clientName).c_str(),
                   logValue(target).c_str());
    return true;
}
