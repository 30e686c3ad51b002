// The per-job report manager.
//
// The job step of the service (ScheduledReportServerSvcInterface.cpp)
// constructs one manager per job with the report type and the job id, runs
// onGenerateReport with the job's scheduled-report client and deletes it.
// The manager loads the job's stored task, chooses the road (plain, or
// end-user security), builds the report object for the type, applies the
// settings of the options, names the report folder, files and URL, lets the
// report generate, converts and delivers it, and records one pending cause
// on the job when the run ends with a non-zero status.
//
// Threads: the manager and the report object it creates belong to the job's
// thread (a thread of the service's job pool) from construction to deletion;
// neither takes a lock.  Shared between jobs: the report-type table's class
// factories (guarded by their own mutex, rptReportRegistry.h), the settings
// and catalogue of the platform, and the process-wide transform lock that
// the XSL transforms of the XML + XSL mode hold (rptTransformLock.h).
//
// Source files:
//   EvReportMgr.cpp          construction, reset, clean-up, the roads
//   EvReportMgrTypes.cpp     the report-type table and createReportObject
//   EvReportMgrSettings.cpp  getReportSetting (settings from the options)
//   EvReportMgrFiles.cpp     report folder, file names, URLs, URL walk,
//                            removal of old reports
//   EvReportMgrURLReply.cpp  EvReturnReportURL, the reply to a waiting
//                            requester
//   EvReportMgrSecurity.cpp  the end-user-security road
//   EvReportMgrDelivery.cpp  delivery, conversions and packing
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "EvReturnData.h"
#include "genRepStatus.h"
#include "rptReportRegistry.h"

class YVSchedReportClnt;
class EvAdmTask;
class EvEvent;
class genReportBase;
class copyRpt;
class mailRpt;
class RptTemplateMailOptions;
class RptOptionsGuard;

// Reply to a requester who waits for the report (reply 7700): item 7702
// announces the report (type, name), items 7701 carry its URLs (flag 1) or
// an outcome message (flag 0).  The reply is always ended: by end(), or at
// the latest when the object is deleted.
class EvReturnReportURL : public EvReturnData {
public:
    static constexpr uint32_t kReplyType = 7700;
    static constexpr uint32_t kItemURL = 7701;
    static constexpr uint32_t kItemStart = 7702;
    static constexpr size_t kBufferSize = 63536;
    static constexpr unsigned long long kMaxURLLength = 63516;

    // socket null: the requester's connection registered under requestId.
    EvReturnReportURL(int64_t requestId, bool flag, const CJySocket* socket);
    virtual ~EvReturnReportURL();
    EvReturnReportURL(const EvReturnReportURL&) = delete;
    EvReturnReportURL& operator=(const EvReturnReportURL&) = delete;

    void returnStart(unsigned long long reportType, const char* name);
    void returnURL(const char* text, unsigned long long length, bool flag);
    // Ends the reply with 0 whatever the code.
    void end(int code);
};

// Report class registration (RptReportFactory, EvRptRegisterReportClass):
// rptReportRegistry.h, which report classes include instead of this header.
// The class name of a report type ("" for a type without a row).
std::string EvRptReportClassName(unsigned long long reportType);
// Number of report types in the table.
size_t EvRptReportTypeCount();

class EvReportMgr {
public:
    EvReportMgr(unsigned long long reportType, unsigned long long jobId);
    ~EvReportMgr();
    EvReportMgr(const EvReportMgr&) = delete;
    EvReportMgr& operator=(const EvReportMgr&) = delete;

    // Runs the job; returns its status (0 success, 2 no data, other values
    // failures).
    int onGenerateReport(YVSchedReportClnt* client);

    void reset();
    void cleanup();

    unsigned long long getReportType() const { return m_reportType; }
    unsigned long long getJobId() const { return m_jobId; }
    int getStatus() const { return m_status; }
    // The status of a job made of several reports (permission groups, client
    // owners) after one more report ended with `next`: the last failure
    // decides, and "no data" (2) never hides a failure of another report.
    static int combineStatus(int sofar, int next) {
        return (next != GEN_REP_SUCCESS &&
                (next != GEN_REP_NO_DATA || sofar == GEN_REP_SUCCESS || sofar == GEN_REP_NO_DATA))
                   ? next
                   : sofar;
    }

    // ---- generation roads ----------------------------------------------------
    int GenerateReportNonSecurity(YVSchedReportClnt* client, EvAdmTask& task);
    int GenerateReportForOptions(EvAdmTask* task, std::string options, YVSchedReportClnt* client, EvEvent& event,
                                 bool endUserSecurity, int userOrGroupId, bool isUser,
                                 const std::string& userOrGroupName);

    // ---- report object ---------------------------------------------------------
    void createReportObject();

    // ---- end-user security -------------------------------------------------------
    bool IsEndUserSecurityEnabled(EvAdmTask& task);
    int InitEndUserSecurity(EvAdmTask& task, EvEvent& event);
    int CheckEndUserSecurity(EvAdmTask& task, std::string options, EvEvent& event);
    int GenerateReportWithSecurity(EvAdmTask& task, std::string options, YVSchedReportClnt* client, EvEvent& event);
    // (EvReportMgrSecurity.cpp) Results of UpdateJobOptionsForPermissionEntry
    // besides 0: the entry has no member or the options no common options
    // (nothing changed), or the rewritten options could not be stored.
    static constexpr int kEntrySkipped = -1;
    static constexpr int kEntryNotStored = -2;
    int UpdateJobOptionsForPermissionEntry(EvAdmTask& task, std::string& options, const CNMessageBase& entry,
                                           EvEvent& event, int& id, bool& isUser, std::string& names);
    void LoadUGIdFromPermElement(const CNMessageBase& entry, const CNMessageBase& options,
                                 std::vector<unsigned long>& users, std::vector<unsigned long>& externalUsers,
                                 std::vector<unsigned long>& userGroups, std::vector<unsigned long>& externalGroups,
                                 std::vector<unsigned long>& usersRunAs, std::vector<unsigned long>& externalUsersRunAs,
                                 std::vector<unsigned long>& userGroupsRunAs,
                                 std::vector<unsigned long>& externalGroupsRunAs);
    static bool IsInVector(std::vector<unsigned long>& ids, int id);
    void setRecipients(CNMessageBase& options, std::vector<unsigned long>& users,
                       std::vector<unsigned long>& userGroups, std::vector<std::string>& addresses,
                       std::vector<unsigned long>& externalUsers, std::vector<unsigned long>& externalGroups,
                       EvEvent& event, std::string& names);
    // 0, or -1 when the options could not be stored.
    int SetXmlOption(std::string options, EvEvent& event);

    // ---- settings from the options --------------------------------------------------
    void getReportSetting(const CNMessageBase* options, EvAdmTask* task);

    // ---- delivery, conversions, packing ------------------------------------------------
    void disposeReport(const CNMessageBase* options);
    bool convertHtmlToPdf(const CNMessageBase* option);
    // The status of a report whose PDF conversion failed: a PDF that could
    // not be written whole is a file error (the report's files are removed,
    // as for a report file cut short); any other failure is a failure (and
    // a job that was given up removes its report's files too).
    genRepStatus pdfFailureStatus();
    bool createCabForMultiFileReports();
    bool compressReport(std::vector<std::string> files, char* name);
    bool putFileOnClient(std::string clientName, std::string destination, std::string file);
    bool createClientOwnersReport(std::string optionsXml, EvAdmTask& task, long userOrGroupId, bool isUser);
    // (EvReportMgrClientOwners.cpp) One owner's report life, and the store of
    // the options of the client owners report.
    void clientOwnerLife(const CNMessageBase& jobOptions, const std::string& owner, EvAdmTask& task, long userOrGroupId,
                         bool isUser, RptOptionsGuard& stored, EvEvent& event);
    int storeClientOwnerOptions(const std::string& options, EvEvent& event);

    // ---- recipients, mail, embedding (EvReportMgrDelivery.cpp) --------------------------
    // *lookupFailed (when given): a recipient whose state could not be read
    // was left out; *refused (when given): how many recipients of the
    // options were refused as invalid; *refusedAddresses (when given): the
    // invalid addresses among them; *leftOut (when given): the users and
    // groups left out as out of range or disabled.
    bool getRecipients(const CNMessageBase* options, std::vector<unsigned long>& users,
                       std::vector<unsigned long>& userGroups, std::vector<std::string>& addresses,
                       std::vector<unsigned long>& externalGroups, bool* lookupFailed = nullptr,
                       size_t* refused = nullptr, std::vector<std::string>* refusedAddresses = nullptr,
                       std::vector<std::string>* leftOut = nullptr);
    // 0, or the database error of a recipient group that was left out.
    int setMailParameter(mailRpt* mail, std::vector<unsigned long>& users, std::vector<unsigned long>& userGroups,
                         std::vector<std::string>& addresses, std::vector<unsigned long>& externalGroups);
    bool isCompanyGroup(unsigned long groupId);
    std::string loadLoginNameByUserId(int userId);
    std::string loadLoginNameByGroupId(int groupId);
    // False with refusal (when given) set to the refused entry and why,
    // e.g. "[chart.png] is a link", when the extracted report cannot be used.
    bool setAttchmentForEmbed(std::string archive, std::string folder, std::string& htmlPath,
                              std::vector<std::string>& inlineImages, RptTemplateMailOptions* options,
                              std::string* refusal = nullptr);
    std::string getBase64EncodeFromPNGImage(std::string path);
    // Delivery steps that failed in the last disposeReport ("step: reason").
    const std::vector<std::string>& deliveryFailures() const { return m_deliveryFailures; }

    // ---- folder, file names, URLs ------------------------------------------------------
    int fileAndWebSetup(const char* nameSuffix, const char* fileNameTemplate);
    int createReportDirectory(char* reportDir, char* webPath);
    int RpGenerateFileName(const char* reportDir, char* fileName, const char* nameSuffix);
    int RpGenerateURL(const char* webPath, const char* fileName);
    bool RpRegistryItemValue(const char* name, char* value, unsigned size);
    bool isIPv6Address();
    void openAllURLs();
    bool getNextFileURL(int& index, char* url);
    // Removes the main file of a multi-file report when it is empty (text
    // without header): the walk of getNextFileURL then begins with the
    // sections.
    void dropEmptyMainFile();
    // Removes what a run that made no report (rptReportMade false for the
    // status it ends with) wrote of its report files, before delivery; the
    // job step calls it with status 1 for a job ended by an exception.
    void discardUnmadeReport(int status);

    // ---- removal of old reports ---------------------------------------------------------
    void cleanUpOldReports(const char* reportDir, int days);
    // The files a job makes in the installation's report folder are noted
    // in the management database while it runs (the service observes the
    // job's writes with this); when the job ends the notes go, except for
    // the files it could not remove.  What a job whose process died, or
    // that could not remove a file, left there is removed by the clean-up
    // of a later job.
    static void noteReportFolderFile(uint64_t jobId, const std::string& path, uint64_t device, uint64_t inode);
    static void settleReportFolderFiles(uint64_t jobId);

private:
    static void removeAbandonedFiles(const char* reportDir);

public:

    // ---- read access for tests and the delivery step ----------------------------------------
    const char* reportURL() const { return m_reportURL; }
    const char* reportPath() const { return m_reportPath; }
    const char* headerPath() const { return m_headerPath; }
    genReportBase* report() const { return m_report; }
    bool isLocalReport() const { return m_localReport; }
    void setLocalReport(bool local) { m_localReport = local; }

    static constexpr size_t kPathSize = 1024;
    // The names a generated report name may take within one second: the
    // plain one and "-2" up to this number.  The reports of one job in one
    // second (one per permission group or owner) share their title, job and
    // time, so each takes the next number free; no job makes this many
    // reports in a second.
    static constexpr int kGeneratedNamesPerSecond = 10000;

    // Called at the start of every delivery, before its first step reads a
    // report file back (tests change what is at a report's name there).
    // An empty hook: nothing is called.
    using DeliveryHook = std::function<void(EvReportMgr&)>;
    static void setDeliveryHook(DeliveryHook hook);

private:
    struct RoadContext;  // EvReportMgr.cpp
    // Steps 8 to 16 of the generation roads (options applied, reply
    // started, settings, files, owner check, generation, conversions).
    void runGeneration(RoadContext& road);
    // A user id outside what the rights views and the security procedures
    // take (a signed 32-bit id: 0, the server's own, and above) names no
    // user and is never narrowed to another's: the job is refused with
    // GEN_REP_USER_DISABLED and a log line naming whose id it is, and any
    // file of the report is removed.  True when refused.
    bool refuseUserIdOutOfRange(long long id, const char* whose, const char* fn, EvEvent& event);
    void recordPendingCause(YVSchedReportClnt* client);
    // The template reduced to one safe file-name component; false (and the
    // reason in why) when it cannot be.
    static bool templateToFileName(const std::string& name, std::string& out, std::string& why);
    // Creates the report file exclusively (no link followed, relative to the
    // report folder); 0, or the errno.
    static int createFileInFolder(const char* folder, const char* name);
    // A section file of the report, under the name time the report holds,
    // that exists already (its path), or "".
    std::string takenSectionFile();

public:
    // Members in declaration order (see the class comment).
    unsigned long long m_reportType;
    unsigned long long m_jobId;
    int32_t m_status = GEN_REP_FAILURE;
    genReportBase* m_report = nullptr;
    char* m_reportURL = nullptr;
    char* m_reportPath = nullptr;
    char* m_headerPath = nullptr;
    bool m_localReport = true;
    int64_t m_requestId = 0;
    EvReturnReportURL* m_urlReply = nullptr;
    copyRpt* m_saveToLocationCopy = nullptr;
    copyRpt* m_altWebServerCopy = nullptr;
    bool m_convertToPdf = false;
    bool m_pdfIncomplete = false;  // the last conversion's PDF was cut short
    // The pending cause of the last conversion's PDF that its check refused
    // for a bound (0: none); the cause of a job that ends with 1.
    uint32_t m_pdfCauseId = 0;
    char m_altWebServerReportDir[1025] = {0};
    char m_altWebServerHost[1025] = {0};
    int32_t m_altWebServerProtocol = 1;
    bool m_immediateWebReport = false;
    std::string m_userOrGroupSortedResult;
    std::vector<std::string> m_emailAddresses;
    int64_t m_scheduleOwnerId = -1;  // -1 until the security road has read it
    std::string m_originalOptions;
    // The job's options text and message as the end-user security check
    // read them, taken by the plain road instead of reading them again.
    bool m_optionsChecked = false;
    std::string m_checkedOptionsXml;
    CNMessageBase m_checkedOptions;
    // The first database error of a recipient name of the permission entry
    // being rewritten (security road); its report ends with 3.
    int m_recipientNameError = 0;
    // Failures of the delivery steps of the last disposeReport; the first
    // one's status code (0: none with a code).
    std::vector<std::string> m_deliveryFailures;
    int32_t m_deliveryFailureStatus = GEN_REP_SUCCESS;
    // The pending cause of a report that was written but not delivered:
    // the status the delivery gave the job and the message that says so
    // (0: the status's own message).
    int32_t m_deliveryCauseStatus = GEN_REP_SUCCESS;
    uint32_t m_deliveryCauseId = 0;
    // The client owner of the report being delivered (client owners road)
    // when the owner has no e-mail address: the mail cannot reach the owner,
    // which the mail step says as it says a refused address.
    std::string m_ownerWithoutAddress;

private:
    // Steps of disposeReport (EvReportMgrDelivery.cpp).
    void deliveryFailed(const char* step, const std::string& reason, int status);
    // A mail the options ask for whose recipients all fell away: a failed step.
    void noRecipientLeft(const char* step);
    // The report mail could not be made (its files could not be packed, a
    // page it embeds was refused): the job's event and the failed step say
    // why, and the recipients the sender holds are told in a short mail.
    void mailNotMade(mailRpt& sender, const std::string& why);
    // The recipients the mail leaves out as unusable (invalid addresses,
    // users and groups without an address, a client owner without an
    // address, users and groups that do not exist or are disabled), said in
    // events of the job.
    void sayUnusableRecipients(const std::vector<std::string>& refusedAddresses,
                               const std::vector<std::string>& withoutAddress,
                               const std::vector<std::string>& leftOut);
    void reportDeliveryFailures(int reportStatus);
    // The final transform of an XML + style-sheet report (EvReportMgr.cpp);
    // false (status 1) when it failed.
    bool finishXmlReport(EvEvent& event, const char* fn);
    bool settleBaseFailures();
    bool mainFileDropped() const;
    // Right before generateReport: refuses a job id that the report's
    // selection procedures cannot take (status 1) and stores the job's
    // selection (status 3 when it cannot).  GEN_REP_SUCCESS, else the status
    // the report ends with, its files discarded.
    int prepareJobSelection();
    void copyToAltWebServer();
    bool copyToSaveToLocation(const CNMessageBase& common);
    bool mailReport(const CNMessageBase& common, bool& packed);
    bool mailWebConsoleReport(const CNMessageBase& common, mailRpt& sender, const std::vector<unsigned long>& users,
                              const std::vector<unsigned long>& userGroups, const std::vector<std::string>& addresses,
                              const std::vector<unsigned long>& externalGroups, const std::string& bodyFile,
                              const std::string& attachmentName, const std::vector<std::string>& extra);
    void uploadReport(const CNMessageBase& common, bool packed);
    void sendFailureNotice(const CNMessageBase& common);
    bool setBuffer(char* buffer, const std::string& text, const char* what);
};
