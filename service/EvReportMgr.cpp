// The report manager: construction, reset, clean-up, the choice of road and
// the two generation roads.
#include "EvReportMgr.h"
#include "YvFileOpen.h"
#include "report/delivery/web_console/genReportsWebReportAction.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "EvAdmTask.h"
#include "EvEvent.h"
#include "YVJobClient.h"
#include "YVPlatformInfo.h"
#include "genReportBase.h"
#include "genRptXML.h"
#include "report/delivery/RecipientChecks.h"
#include "report/delivery/copyRpt.h"
#include "rptConfigRecords.h"
#include "rptCriteria.h"
#include "rptOptionFields.h"

namespace {

// Report types whose XML form (template type 1) becomes HTML after
// generation.
bool isXmlSummaryType(unsigned long long type) {
    switch (type) {
        case 7715:
        case 7716:
        case 7717:
        case 7744:
        case 7758:
        case 7788:
        case 7792:
        case 8003: return true;
        default: return false;
    }
}

}  // namespace

// What one run of a generation road works with.
struct EvReportMgr::RoadContext {
    EvEvent* event = nullptr;
    const char* fn = "";
    EvAdmTask* task = nullptr;
    CNMessageBase jobOptions{12, 262};
    CNMessageBase reportOption{12, 191};
    CNMessageBase common{12, 53};
    CNMessageBase output{12, 328};
    // Per-group road: the permission group.
    bool perGroup = false;
    int userOrGroupId = 0;
    bool isUser = true;

    void take(const CNMessageBase& options) {
        jobOptions = options;
        reportOption = jobOptions.getObject(RptJobOpt::reportJobOption).getObject(RptReportJob::reportOption);
        if (!reportOption.isValid()) reportOption = CNMessageBase(12, 191);
        common = reportOption.getObject(RptOption::commonOpt);
        if (!common.isValid()) common = CNMessageBase(12, 53);
        output = common.getObject(RptCommon::outputOptions);
        if (!output.isValid()) output = CNMessageBase(12, 328);
    }
    bool formatSet() const { return output.isSet(RptOutput::format); }
    long format() const { return static_cast<long>(output.getInt64(RptOutput::format)); }
    bool anyRecipients() const {
        return common.isSet(RptCommon::EmailUsers) || common.isSet(RptCommon::EmailExternalUsers) ||
               common.isSet(RptCommon::EmailUserGroups) || common.isSet(RptCommon::EmailAddresses) ||
               common.isSet(RptCommon::EmailExternalUserGroups);
    }
    std::string fileNameTemplate() const {
        return common.isSet(RptCommon::fileNameTemplate) ? common.getString(RptCommon::fileNameTemplate) : "";
    }
    // Explicit 1, or 6, or 14.
    bool xmlToHtmlFormat() const {
        long f = format();
        return (formatSet() && f == 1) || f == 6 || f == 14;
    }
};

EvReportMgr::EvReportMgr(unsigned long long reportType, unsigned long long jobId)
    : m_reportType(reportType), m_jobId(jobId) {
    reset();
}

EvReportMgr::~EvReportMgr() { cleanup(); }

void EvReportMgr::reset() {
    m_status = GEN_REP_FAILURE;
    m_report = nullptr;
    m_reportURL = nullptr;
    m_reportPath = nullptr;
    m_headerPath = nullptr;
    m_localReport = true;
    m_requestId = 0;
    m_urlReply = nullptr;
    m_saveToLocationCopy = nullptr;
    m_altWebServerCopy = nullptr;
    m_convertToPdf = false;
    m_pdfIncomplete = false;
    m_pdfCauseId = 0;
    m_altWebServerReportDir[0] = '\0';
    m_altWebServerHost[0] = '\0';
    m_altWebServerProtocol = 1;
    m_immediateWebReport = false;
}

void EvReportMgr::cleanup() {
    if (m_report) {
        delete m_report;
        m_report = nullptr;
    }
    if (m_reportURL) {
        delete[] m_reportURL;
        m_reportURL = nullptr;
    }
    if (m_reportPath) {
        delete[] m_reportPath;
        m_reportPath = nullptr;
    }
    if (m_headerPath) {
        delete[] m_headerPath;
        m_headerPath = nullptr;
    }
    if (m_saveToLocationCopy) {
        delete m_saveToLocationCopy;
        m_saveToLocationCopy = nullptr;
    }
    if (m_altWebServerCopy) {
        delete m_altWebServerCopy;
        m_altWebServerCopy = nullptr;
    }
    if (m_urlReply) {
        // The reply's destructor ends it when nobody did.
        delete m_urlReply;
        m_urlReply = nullptr;
    }
}

int EvReportMgr::onGenerateReport(YVSchedReportClnt* client) {
    {
        EvDebug log;
        log.debug("EvReportMgr::onGenerateReport", "Report job: report type [%llu], job id [%llu].", m_reportType,
                  m_jobId);
    }
    EvAdmTask task(m_jobId, 0, nullptr);
    bool security = false;
    m_optionsChecked = false;
    const bool loaded = task.load(nullptr) == 0;
    // The report reads the task's options through this task, loaded once.
    const rptcrit::JobTaskScope taskScope(m_jobId, task);
    if (loaded) {
        // Whose view the job takes is settled by these ids: one that cannot
        // name a user stops the job before either road is chosen.
        EvEvent event;
        if (refuseUserIdOutOfRange(task.getOwnerId(), "schedule owner", "onGenerateReport", event) ||
            refuseUserIdOutOfRange(task.getUserId(), "task user", "onGenerateReport", event)) {
            recordPendingCause(client);
            return m_status;
        }
    }
    if (loaded && IsEndUserSecurityEnabled(task)) {
        const RcpState owner = userState(static_cast<unsigned int>(task.getOwnerId()));
        if (owner == RcpState::DatabaseError) {
            // Neither road can be chosen safely: the plain road would send
            // the owner's view to every recipient.
            m_status = GEN_REP_DB_ERROR;
            EvEvent event;
            event.error("onGenerateReport", "The state of the schedule owner [%ld] could not be read.",
                        static_cast<long>(task.getOwnerId()));
            recordPendingCause(client);
            return m_status;
        }
        security = owner == RcpState::Enabled;
    }
    if (!security) return GenerateReportNonSecurity(client, task);
    m_optionsChecked = false;

    EvEvent event;
    const char* fn = "onGenerateReport";
    m_status = GEN_REP_SUCCESS;
    try {
        int rc = InitEndUserSecurity(task, event);
        if (rc != GEN_REP_SUCCESS) {
            m_status = rc;
            event.error(fn, "Failed to call InitEndUserSecurity");
            return m_status;
        }
        if (m_originalOptions.empty()) {
            event.debug(fn, "originalOptions is empty, so exit");
            return GEN_REP_FAILURE;
        }
        rc = CheckEndUserSecurity(task, m_originalOptions, event);
        if (rc != GEN_REP_SUCCESS) {
            m_status = rc;
            event.error(fn, "Failed to call CheckEndUserSecurity");
            recordPendingCause(client);
            return m_status;
        }
        rc = GenerateReportWithSecurity(task, m_originalOptions, client, event);
        if (rc != GEN_REP_SUCCESS) {
            m_status = rc;
            event.error(fn, "Failed to call GenerateReportWithSecurity");
        }
    } catch (...) {
        event.error(fn, "got exception in end user security mode");
        m_status = GEN_REP_FAILURE;
    }
    event.debug(fn, "Revert xml options and user id");
    // The security road stores the original options back and switches the
    // task object back to its owner (EvReportMgrSecurity.cpp); the stored
    // task itself is never written.  The owner is set back only when it was
    // read: a failure before that has nothing to set back.
    if (m_scheduleOwnerId >= 0) {
        task.setUserId(m_scheduleOwnerId);
        task.setOwnerId(m_scheduleOwnerId);
    }
    return m_status;
}

int EvReportMgr::GenerateReportNonSecurity(YVSchedReportClnt* client, EvAdmTask& task) {
    EvEvent event;
    RoadContext road;
    road.event = &event;
    road.fn = "EvReportMgr::GenerateReportNonSecurity";
    road.task = &task;
    const char* fn = road.fn;
    std::string xml;
    const bool checked = m_optionsChecked;
    m_optionsChecked = false;

    do {
        // 1. The stored task.
        if (!task.isLoaded() && task.load(nullptr) != 0) {
            m_status = GEN_REP_TASK_NOT_LOADED;
            event.error(fn, "unable to get adminTask [%ld] from DB - exiting.", static_cast<long>(m_jobId));
            break;
        }
        // 2. The report object.
        createReportObject();
        if (m_status != GEN_REP_SUCCESS) {
            event.error(fn, "Failed to create a new report object for report type=[%ld] task ID=[%ld].",
                        static_cast<long>(m_reportType), static_cast<long>(m_jobId));
            break;
        }
        // 3. Socket time-out of the installation, for the replies this
        // job's thread sends (none left over from an earlier job).
        {
            YVPI_EventManager eventManager;
            long long timeout = 0;
            if (eventManager.setFocus(YVPI_Focus::getFocus())) timeout = eventManager.getSocketTimeout();
            EvSocket::setSocketTimeout(static_cast<long>(timeout));
            if (timeout > 0) event.debugLvl(5, fn, "socketTimeout = [%lld]", timeout);
        }
        // 4. The options text (as the end-user security check read it, when
        // it did).
        if (checked) {
            xml.swap(m_checkedOptionsXml);
            m_checkedOptionsXml.clear();
        } else if (task.getXMLOptions(xml, nullptr) != 0) {
            m_status = GEN_REP_OPTIONS_UNREADABLE;
            event.error(fn, "unable to get XML option string for adminTask [%ld].", static_cast<long>(m_jobId));
            break;
        }
        // 5. The message framework.
        CNMessageBase jobOptions(12, 262);
        if (!jobOptions.isValid()) {
            m_status = GEN_REP_OPTIONS_UNREADABLE;
            event.error(fn, "CNMessageBase init failed for job [%ld].", static_cast<long>(m_jobId));
            break;
        }
        // 6. Unserialise.
        if (checked) {
            jobOptions = std::move(m_checkedOptions);
            m_checkedOptions = CNMessageBase();
        } else if (jobOptions.unserialize(xml) != 0) {
            m_status = GEN_REP_OPTIONS_INVALID;
            event.error(fn, "XML Message unserilization failed");
            break;
        }
        road.take(jobOptions);
        // 7. Client owners road.
        if (road.formatSet() && road.format() == 13 && task.getRunMode() != 1 &&
            road.common.isSet(RptCommon::clientOwners)) {
            createClientOwnersReport(xml, task, static_cast<long>(task.getOwnerId()), true);
            recordPendingCause(client);
            return m_status;
        }
        // 8 to 16.
        runGeneration(road);
    } while (false);

    discardUnmadeReport(m_status);
    // 17. Delivery, with the common options as far as they were read.
    disposeReport(&road.common);
    // 18. Pending cause.
    recordPendingCause(client);
    return m_status;
}

int EvReportMgr::GenerateReportForOptions(EvAdmTask* task, std::string options, YVSchedReportClnt* client,
                                          EvEvent& event, bool endUserSecurity, int userOrGroupId, bool isUser,
                                          const std::string& userOrGroupName) {
    RoadContext road;
    road.event = &event;
    road.fn = "GenerateReportForOptions";
    road.task = task;
    road.perGroup = true;
    road.userOrGroupId = userOrGroupId;
    road.isUser = isUser;
    const char* fn = road.fn;

    CNMessageBase jobOptions(12, 262);
    jobOptions.unserialize(options);  // result not tested: the caller built the text
    road.take(jobOptions);
    cleanup();
    reset();
    do {
        createReportObject();
        if (m_status != GEN_REP_SUCCESS) {
            event.error(fn, "Failed to create a new report object for report type=[%ld] task ID=[%ld].",
                        static_cast<long>(m_reportType), static_cast<long>(m_jobId));
            break;
        }
        if (!userOrGroupName.empty()) m_report->setUserOrGroupName4EndUserSecurity(userOrGroupName);
        // Names that could not be read leave the header incomplete.
        if (m_recipientNameError != 0)
            m_report->lookupFound(m_recipientNameError, fn, "the names of the permission group's recipients");
        if (road.formatSet() && road.format() == 13 && task && task->getRunMode() != 1 &&
            road.common.isSet(RptCommon::clientOwners)) {
            std::string again;
            jobOptions.serialize(again);
            createClientOwnersReport(again, *task, userOrGroupId, isUser);
            recordPendingCause(client);
            return m_status;
        }
        if (task) m_report->setScheduleOwnerId(static_cast<long>(task->getOwnerId()));
        m_report->setEndUserSecurity(endUserSecurity);
        runGeneration(road);
    } while (false);

    discardUnmadeReport(m_status);
    disposeReport(&road.common);
    recordPendingCause(client);
    return m_status;
}

void EvReportMgr::runGeneration(RoadContext& road) {
    EvEvent& event = *road.event;
    const char* fn = road.fn;
    EvAdmTask& task = *road.task;

    // 8. The options on the report object.  Options without a report option
    // (another job's options, a report job option that lost its report
    // option) cannot say what to write: the job fails before any file is
    // named, rather than writing a report in formats nobody asked for.
    if (!m_report->setReportOptions(road.jobOptions)) {
        m_status = GEN_REP_OPTIONS_UNREADABLE;
        event.error(fn, "Failed to initialize ReportOptions: the options of job [%ld] hold no report option; no "
                        "report is generated.",
                    static_cast<long>(m_jobId));
        return;
    }
    if (!road.perGroup) {
        // The options document may carry share and FTP credentials.
        event.debug(fn, "xmlStr [%s]", CNMessageForLog(road.jobOptions).c_str());
    }

    // 9. A waiting requester.
    m_requestId = task.getRequestId();
    if (task.getRunMode() == 1 || task.getRunMode() == 3) {
        m_urlReply = new EvReturnReportURL(m_requestId, true, nullptr);
        m_urlReply->returnStart(m_reportType, m_report->getReportName());
        if (road.common.isSet(RptCommon::localReport) && road.common.getInt64(RptCommon::localReport) == 0)
            m_localReport = false;
    }

    // 10. The user.
    m_report->setUserId(static_cast<long>(task.getUserId()));

    // 11. Web-console report.
    const CNMessageBase& web = road.reportOption.getObject(RptOption::webConsoleOptions);
    if (m_reportType == 8012) {
        if (task.getRunMode() == 1) {
            m_immediateWebReport = true;
            m_report->setReportImmidiate();
        }
        m_report->setTitle(web.getString(RptWebConsole::reportTitle).c_str());
    }

    // 12. Locale, settings, title.
    const CNMessageBase& locale = road.common.getObject(RptCommon::locale);
    m_report->setLCID(static_cast<long>(locale.getInt64(RptLocale::localeCode)));
    event.debug(fn, "generating %s", logValue(m_report->getReportName()).c_str());
    getReportSetting(&road.common, &task);
    if (m_reportType != 8012) m_report->setReportTitle();
    // The report's user (the options' over the task's), before any file is
    // named.
    if (refuseUserIdOutOfRange(m_report->getUserId(), "report user", fn, event)) return;

    // 13. Folder, file names, URL.
    const std::string nameTemplate = road.fileNameTemplate();
    m_status = fileAndWebSetup(nullptr, nameTemplate.empty() ? nullptr : nameTemplate.c_str());
    if (m_status != GEN_REP_SUCCESS) {
        event.error(fn, "fileAndWebSetup failed");
        return;
    }

    // 14. E-mail type.
    long emailType = 0;
    if (road.anyRecipients() && road.common.isSet(RptCommon::emailType))
        emailType = static_cast<long>(road.common.getInt64(RptCommon::emailType));
    m_report->setEmailType(emailType);

    // 15. The schedule owner (plain road) or the permission group.  A state
    // that cannot be read is a database error of the job, not a disabled
    // owner: no event names the owner and no failure notice goes out.
    const long checkedId = road.perGroup ? road.userOrGroupId : static_cast<long>(task.getOwnerId());
    const bool checkedIsUser = road.perGroup ? road.isUser : true;
    const RcpState state = userOrGroupState(static_cast<unsigned int>(checkedId), checkedIsUser);
    if (state == RcpState::DatabaseError) {
        m_status = GEN_REP_DB_ERROR;
        event.error(fn, "The state of user or group [%ld] could not be read; report [%s] is not generated.", checkedId,
                    m_report->getReportName());
        m_report->discardReportFiles();
        return;
    }
    if (state == RcpState::Disabled) {
        m_status = GEN_REP_USER_DISABLED;
        const std::string name = m_report->getUserOrGroupName(checkedId, checkedIsUser);
        // The note reaches the reader through the failure notice (no report
        // file of a stopped report is kept).
        m_report->userOrGroupDeletedMessage(checkedId, checkedIsUser);
        event << name.c_str() << m_report->getReportName();
        event.MinorEvent(0x2300094F, 0, 0);
        if (!road.perGroup) {
            if (!name.empty())
                event.error(fn, "User Deleted or Disabled - report [%s] user [%s]", m_report->getReportName(),
                            name.c_str());
            else
                event.error(fn, "User Deleted or Disabled - report [%s] user id [%ld]", m_report->getReportName(),
                            checkedId);
        } else if (!name.empty()) {
            event.error(fn, "userOrGroup Deleted or Disabled - report [%s] userOrGroup [%s] isUser [%ld]",
                        m_report->getReportName(), name.c_str(), static_cast<long>(road.isUser));
        } else {
            event.error(fn, "userOrGroup Deleted or Disabled - report [%s] userOrGroup id [%d] isUser [%ld]",
                        m_report->getReportName(), road.userOrGroupId, static_cast<long>(road.isUser));
        }
        m_report->discardReportFiles();
        return;
    }

    // 16. Generate.
    if (!road.perGroup && m_reportType == 8012) {
        // The readiness check of the readiness web report; the report's own
        // status replaces its result in any case.
        runWebReportReadiness(*m_report, web.getString(RptWebConsole::webReportId), static_cast<long>(task.getUserId()),
                              road.jobOptions, m_jobId, m_status);
    }
    // The selection lives as long as this report run, whatever way it ends.
    const RptJobSelectionScope selection(*m_report, static_cast<long long>(m_jobId));
    m_status = prepareJobSelection();
    if (m_status != GEN_REP_SUCCESS) return;
    m_status = m_report->generateReport();
    // A database error of the report base, or a report file that could not
    // be written whole, is no success; such a file is not left where it
    // could be published, mailed or copied.
    const bool writeFailed = settleBaseFailures();
    // The page that says that the report holds no data is a report (its job
    // completes with 0): it is finished like one (style sheet, PDF) and
    // keeps its status.
    if (m_status == GEN_REP_NO_DATA) {
        event.debug(fn, "The report of report type=[%ld] task ID=[%ld] holds no data.", static_cast<long>(m_reportType),
                    static_cast<long>(m_jobId));
    } else if (m_status != GEN_REP_SUCCESS) {
        event.error(fn, "Failed to generate report for report type=[%ld] task ID=[%ld].",
                    static_cast<long>(m_reportType), static_cast<long>(m_jobId));
        // A report kept as far as the database could be read gets its PDF;
        // the file of a run that made no report is removed before delivery
        // (discardUnmadeReport), so it is not converted.
        if (rptReportMade(m_status) && !road.perGroup && !writeFailed && m_convertToPdf &&
            m_report->getType() != 8012 && !convertHtmlToPdf(&road.reportOption))
            event.debug(fn, "Failed to convert HTML format to PDF for report type=[%ld] task ID=[%ld]",
                        static_cast<long>(m_reportType), static_cast<long>(m_jobId));
        return;
    }
    if (!finishXmlReport(event, fn)) return;
    if (road.xmlToHtmlFormat() && m_report->getTemplateType() == 1 && isXmlSummaryType(m_reportType)) {
        // The shipped job-summary style sheets (an installed sheet is kept).
        YVPI_PlatformBase base;
        std::string error;
        bool folderRefused = false;
        if (base.setFocus(YVPI_Focus::getFocus()) &&
            !rptInstallShippedStyleSheets(base.getSoftwareDirectory(), &error, &folderRefused))
            event.debug(fn, "The job summary style sheets could not be installed: %s", error.c_str());
        if (folderRefused) {
            // A link in the style-sheet folders: no sheet read through it.
            event.error(fn, "The style-sheet folder is not the report folder's own: %s", logValue(error).c_str());
            m_status = GEN_REP_FILE_ERROR;
            m_report->discardReportFiles();
            return;
        }
        if (!m_report->convertXmltoHtml(m_report->getReportFullFileName(), false)) {
            // The report file is not the HTML that was asked for.
            event.error(fn, "Failed to convert XML format to HTML for report type=[%ld] task ID=[%ld]",
                        static_cast<long>(m_reportType), static_cast<long>(m_jobId));
            m_status = GEN_REP_FAILURE;
            return;
        }
    }
    if (m_convertToPdf && m_report->getType() != 8012 && !convertHtmlToPdf(&road.reportOption)) {
        event.debug(fn, "Failed to convert HTML format to PDF for report type=[%ld] task ID=[%ld]",
                    static_cast<long>(m_reportType), static_cast<long>(m_jobId));
        // The PDF that was asked for does not exist: a failed report.
        m_status = pdfFailureStatus();
    }
}

// XML + style sheet (format 10): a data document that the report left
// open becomes the final report through the style sheet.  A transform that
// failed (here or in the report itself) fails the report with status 1.
bool EvReportMgr::finishXmlReport(EvEvent& event, const char* fn) {
    genRptXMLBase* writer = m_report->getXmlWriter();
    if (!writer) return true;
    if (writer->isOpen()) m_report->createFinalReport();
    if (settleBaseFailures()) return false;
    if (m_report->getRetStatus() != GEN_REP_FAILURE) return true;
    event.error(fn, "Failed to create the final report from its style sheet for report type=[%ld] task ID=[%ld].",
                static_cast<long>(m_reportType), static_cast<long>(m_jobId));
    m_status = GEN_REP_FAILURE;
    return false;
}

bool EvReportMgr::refuseUserIdOutOfRange(long long id, const char* whose, const char* fn, EvEvent& event) {
    if (id >= 0 && id <= INT32_MAX) return false;
    m_status = GEN_REP_USER_DISABLED;
    if (id == EvTask::kNotAnId)
        event.error(fn, "The %s id stored with the task is not a whole number; report type [%llu] of job [%llu] is not "
                        "generated.",
                    whose, m_reportType, m_jobId);
    else
        event.error(fn,
                    "The %s id [%lld] is outside the range of user ids (0 to %d); report type [%llu] of job [%llu] is "
                    "not generated.",
                    whose, id, INT32_MAX, m_reportType, m_jobId);
    if (m_report) m_report->discardReportFiles();
    return true;
}

int EvReportMgr::prepareJobSelection() {
    int status = m_report->checkSelectionJobId();
    // The history procedures' SQLite bodies read the job's selection.
    if (status == GEN_REP_SUCCESS && m_report->storeJobSelection() != 0) status = GEN_REP_DB_ERROR;
    if (status != GEN_REP_SUCCESS) m_report->discardReportFiles();
    return status;
}

// Failures the report base met on its own: a database error of one of its
// lookups ends a report that returned 0 with GEN_REP_DB_ERROR; files that
// could not be written whole end it with GEN_REP_FILE_ERROR (unless it
// ended with a database error already) and are removed.  True when they
// were removed.
bool EvReportMgr::settleBaseFailures() {
    // The report is written: its file is closed here, so that every byte is
    // in the file before anything looks at it (its size, packing, mail, PDF)
    // and a write that failed at the end counts as a write error.
    m_report->closeOwnReportFile();
    dropEmptyMainFile();
    // A user id the rights could not take: the report is refused, whatever
    // it wrote.
    if (m_report->userRefused()) {
        m_status = GEN_REP_USER_DISABLED;
        m_report->discardReportFiles();
        return true;
    }
    // A lookup that could not ask the database leaves the report incomplete.
    if ((m_status == GEN_REP_SUCCESS || m_status == GEN_REP_NO_DATA) && m_report->hasDatabaseError())
        m_status = GEN_REP_DB_ERROR;
    if (!m_report->hasWriteError()) return false;
    // A report that stopped because a file could not be written (a section
    // that could not be started) ends with the file error too.
    if (m_status == GEN_REP_SUCCESS || m_status == GEN_REP_NO_DATA || m_status == GEN_REP_FAILURE)
        m_status = GEN_REP_FILE_ERROR;
    m_report->discardReportFiles();
    return true;
}

// A multi-file report writes its tables into the section files; its main
// file holds only the header block, and in delimited text without header
// (format 5) nothing at all.  An empty main file is no report: it is removed,
// and the delivery walk (getNextFileURL) begins with the sections.
void EvReportMgr::dropEmptyMainFile() {
    if (!m_reportPath || !*m_reportPath || !m_report->isMultiFileReport()) return;
    struct stat st {};
    if (::lstat(m_reportPath, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0) return;
    if (platform::removeWrittenFile(m_reportPath) == 0) {
        EvDebug log;
        log.debug("EvReportMgr::dropEmptyMainFile", "The main file [%s] of the multi-file report is empty; removed.",
                  logValue(m_reportPath).c_str());
    }
}

void EvReportMgr::discardUnmadeReport(int status) {
    if (!m_report || rptReportMade(status)) return;
    EvDebug log;
    log.debug("EvReportMgr::discardUnmadeReport", "Status [%d]: no report was made; its files are removed.", status);
    m_report->discardReportFiles();
    // What the file set-up put at the report's name before the report ran
    // (the empty file that reserves the name, a style sheet's copy): no
    // report either.  A plain file only, never through a link.
    struct stat st {};
    if (m_reportPath && *m_reportPath && ::lstat(m_reportPath, &st) == 0 && S_ISREG(st.st_mode) &&
        platform::removeWrittenFile(m_reportPath) == 0)
        log.debug("EvReportMgr::discardUnmadeReport", "Removed [%s], made before the report ran.",
                  logValue(m_reportPath).c_str());
}

bool EvReportMgr::mainFileDropped() const {
    struct stat st {};
    return m_report && m_report->isMultiFileReport() && m_reportPath && *m_reportPath &&
           ::lstat(m_reportPath, &st) != 0 && errno == ENOENT;
}

void EvReportMgr::recordPendingCause(YVSchedReportClnt* client) {
    if (m_status == GEN_REP_SUCCESS || !client) return;
    std::vector<uint64_t> jobs{client->getJobID()};
    // A PDF refused for a bound of its check: that bound.  A report that was
    // written but not delivered: the delivery's cause.
    const uint32_t id = m_status == GEN_REP_FAILURE && m_pdfCauseId != 0 ? m_pdfCauseId
                        : m_status == m_deliveryCauseStatus && m_deliveryCauseId != 0
                            ? m_deliveryCauseId
                            : genReportBase::getGUIErrorId(static_cast<genRepStatus>(m_status));
    if (!client->setPendingCause(id, jobs, false, 300, 0,
                                 0, 0, false, 0, 0, 0, 0)) {
        EvDebug log;
        log.debug("EvReportMgr::recordPendingCause", "The job manager did not take the pending cause of status [%d].",
                  m_status);
    }
}
