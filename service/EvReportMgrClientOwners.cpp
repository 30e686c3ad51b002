// The client owners report (format 13 with the client owners switch): one
// report per owner of the clients the job covers.
//
// RptgetClientNameList lists the job's clients with their owners, the rows
// of one owner together.  For each owner the job's options get the client
// selection narrowed to that owner's clients and the owner's e-mail text
// added to the addresses (rptClientOwners.h holds the grouping); a report
// kind that cannot narrow its data to the selected clients writes a page
// that says so, and none of its data, in place of the report.  The
// rewritten options are stored as the job's options and the owner's report
// lives its full life: settings, folder and file (the owner's name joins
// the file name), generation, conversions, delivery, and everything the
// manager held for it freed.
//
// The options the call started with are stored back on every way out once
// any owner's options were stored (RptOptionsGuard), also when the walk
// stops early: no recipients at a group start, unreadable starting options
// between owners, or a next report object that cannot be made (the call
// then ends with false instead of trying again).  An owner whose options
// cannot be stored gets no report, and the job fails (status 1).  The
// rewritten options are logged redacted; the owner's name reaches the file
// name only as one safe file-name component.  An owner whose row brings no
// e-mail address cannot be mailed: the owner's report says so in an event
// naming the owner, and when nobody else receives it, its mail step fails
// (status 1, the mail's cause), as for an owner whose address is invalid.
#include "EvReportMgr.h"
#include "YvFileOpen.h"

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "Db/Proc/RptSetXMLJobOptions.h"
#include "Db/Proc/RptgetClientNameList.h"
#include "EvAdmTask.h"
#include "EvEvent.h"
#include "YVDBDataType.h"
#include "genReportBase.h"
#include "report/delivery/RecipientChecks.h"
#include "rptClientOwners.h"
#include "rptOptionFields.h"
#include "rptOptionsGuard.h"

namespace {

const char* const kFn = "EvReportMgr::createClientOwnersReport";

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

// The owner's name as one file-name component: letters, digits, '-', '_'
// and '.' (other characters dropped, no leading dot).
std::string ownerFileSuffix(const std::string& owner) {
    std::string out;
    for (unsigned char c : owner)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            (c == '.' && !out.empty()))
            out += static_cast<char>(c);
    if (out.size() > 128) out.resize(128);
    return out;
}

}  // namespace

int EvReportMgr::storeClientOwnerOptions(const std::string& options, EvEvent& event) {
    if (m_jobId > static_cast<unsigned long long>(INT_MAX)) {
        event.error(kFn, "Job id [%llu] does not fit the job id of RptSetXMLJobOptions; options not stored.", m_jobId);
        return -1;
    }
    RptSetXMLJobOptions rec(nullptr);
    // Bound values only: the options hold texts that users typed.
    int rc = rec.setYVDBValues(new YVDBInt(static_cast<int>(m_jobId)), new YVDB_string(options), new YVDBInt(0));
    if (rc == 0) rc = rec.getOneRow(rec.getDataPtr(), true, -1, 0);
    if (rc != 0) event.error(kFn, "Failed to set job options for JobId [%ld]", static_cast<long>(m_jobId));
    return rc;
}

void EvReportMgr::clientOwnerLife(const CNMessageBase& jobOptions, const std::string& owner, EvAdmTask& task,
                                  long userOrGroupId, bool isUser, RptOptionsGuard& stored, EvEvent& event) {
    const CNMessageBase& reportOption =
        jobOptions.getObject(RptJobOpt::reportJobOption).getObject(RptReportJob::reportOption);
    const CNMessageBase& common = reportOption.getObject(RptOption::commonOpt);
    const CNMessageBase& output = common.getObject(RptCommon::outputOptions);

    do {
        if (!m_report) {
            m_status = GEN_REP_NO_REPORT_OBJECT;
            break;
        }
        if (!m_report->setReportOptions(jobOptions)) event.debug(kFn, "Failed to initialize ReportOptions");
        std::string xml;
        if (jobOptions.serialize(xml) != 0) {
            m_status = GEN_REP_OPTIONS_INVALID;
            event.error(kFn, "XML Message serilization failed");
            break;
        }
        event.debug(kFn, "xmlStr [%s]", CNXmlForLog(xml).c_str());
        stored.arm();
        if (storeClientOwnerOptions(xml, event) != 0) {
            // The report would run on the wrong stored options.
            m_status = GEN_REP_FAILURE;
            break;
        }

        m_requestId = task.getRequestId();
        if (task.getRunMode() == 1 || task.getRunMode() == 3) {
            m_urlReply = new EvReturnReportURL(m_requestId, true, nullptr);
            m_urlReply->returnStart(m_reportType, m_report->getReportName());
            if (common.isSet(RptCommon::localReport) && common.getInt64(RptCommon::localReport) == 0)
                m_localReport = false;
        }
        m_report->setUserId(static_cast<long>(task.getUserId()));
        event.debug(kFn, "generating %s", logValue(m_report->getReportName()).c_str());
        getReportSetting(&common, &task);
        if (refuseUserIdOutOfRange(m_report->getUserId(), "report user", kFn, event)) break;
        // The title, as on the plain road: events, mails and the page name it.
        if (m_reportType == 8012)
            m_report->setTitle(
                reportOption.getObject(RptOption::webConsoleOptions).getString(RptWebConsole::reportTitle).c_str());
        else
            m_report->setReportTitle();

        const std::string suffix = ownerFileSuffix(owner);
        m_status = fileAndWebSetup(suffix.empty() ? nullptr : suffix.c_str(), nullptr);
        if (m_status != GEN_REP_SUCCESS) {
            event.error(kFn, "fileAndWebSetup failed");
            break;
        }

        const RcpState state = userOrGroupState(static_cast<unsigned int>(userOrGroupId), isUser);
        if (state == RcpState::DatabaseError) {
            // A database error, not a disabled user: no event names anybody.
            m_status = GEN_REP_DB_ERROR;
            event.error(kFn, "The state of user or group [%ld] could not be read; report [%s] is not generated.",
                        userOrGroupId, m_report->getReportName());
            break;
        }
        if (state == RcpState::Disabled) {
            m_status = GEN_REP_USER_DISABLED;
            const std::string name = isUser ? loadLoginNameByUserId(static_cast<int>(userOrGroupId))
                                            : loadLoginNameByGroupId(static_cast<int>(userOrGroupId));
            event << name.c_str() << m_report->getReportName();
            event.MinorEvent(0x2300094F, 0, 0);
            if (!name.empty())
                event.error(kFn,
                            "userOrGroup Deleted or Disabled - createClientOwnersReport report [%s] userOrGroup [%s] "
                            "isUser [%ld]",
                            m_report->getReportName(), name.c_str(), static_cast<long>(isUser));
            else
                event.error(kFn,
                            "userOrGroup Deleted or Disabled - createClientOwnersReport report [%s] userOrGroup id "
                            "[%d] isUser [%ld]",
                            m_report->getReportName(), static_cast<int>(userOrGroupId), static_cast<long>(isUser));
            m_report->discardReportFiles();
            break;
        }

        m_report->setEmailType(static_cast<long>(common.getInt64(RptCommon::emailType)));
        const RptJobSelectionScope selection(*m_report, static_cast<long long>(m_jobId));
        m_status = prepareJobSelection();
        if (m_status != GEN_REP_SUCCESS) break;
        // A kind whose data the client selection does not narrow would show
        // the owner every client of the domain: it shows none.
        m_status = m_report->narrowsToSelectedClients() ? m_report->generateReport() : m_report->notForOwnersClients();
        // A database error of the report base, or a report file that could
        // not be written whole (removed), is no success.
        settleBaseFailures();
        if (m_status != GEN_REP_SUCCESS) {
            // An owner whose report holds no data is told so; that is no fault.
            if (m_status == GEN_REP_NO_DATA)
                event.debug(kFn, "The report for report type=[%ld] task ID=[%ld] holds no data for this owner.",
                            static_cast<long>(m_reportType), static_cast<long>(m_jobId));
            else
                event.error(kFn, "Failed to generate report for report type=[%ld] task ID=[%ld].",
                            static_cast<long>(m_reportType), static_cast<long>(m_jobId));
            break;
        }
        if (!finishXmlReport(event, kFn)) break;
        const long format = static_cast<long>(output.getInt64(RptOutput::format));
        const bool toHtml = (output.isSet(RptOutput::format) && format == 1) || format == 6 || format == 14;
        if (toHtml && m_report->getTemplateType() == 1 && isXmlSummaryType(m_reportType) &&
            !m_report->convertXmltoHtml(m_report->getReportFullFileName(), false)) {
            event.error(kFn, "Failed to convert XML format to HTML for report type=[%ld] task ID=[%ld]",
                        static_cast<long>(m_reportType), static_cast<long>(m_jobId));
            m_status = GEN_REP_FAILURE;
            break;
        }
        if (m_convertToPdf && !convertHtmlToPdf(&reportOption)) {
            event.error(kFn, "Failed to convert HTML format to PDF for report type=[%ld] task ID=[%ld]",
                        static_cast<long>(m_reportType), static_cast<long>(m_jobId));
            m_status = pdfFailureStatus();
        }
    } while (false);

    discardUnmadeReport(m_status);
    // Deliver and free everything this owner's report held.
    disposeReport(&common);
    if (m_headerPath && *m_headerPath) platform::removeWrittenFile(m_headerPath);
    cleanup();
}

bool EvReportMgr::createClientOwnersReport(std::string optionsXml, EvAdmTask& task, long userOrGroupId, bool isUser) {
    EvEvent event;
    CNMessageBase start(12, 262);
    if (start.unserialize(optionsXml) != 0) {
        m_status = GEN_REP_OPTIONS_INVALID;
        event.error(kFn, "XML Message unserilization failed");
        return false;
    }
    if (m_jobId > static_cast<unsigned long long>(INT_MAX)) {
        m_status = GEN_REP_FAILURE;
        event.error(kFn, "Job id [%llu] does not fit the job id of RptgetClientNameList.", m_jobId);
        return false;
    }

    std::vector<rptowners::Row> rows;
    {
        RptgetClientNameList rec(nullptr);
        int rc = rec.setYVDBValues(new YVDBInt(static_cast<int>(m_jobId)));
        if (rc == 0) {
            const RptgetClientNameList_t* r = rec.getDataPtr();
            rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
                rows.push_back({r->r_clientId, r->r_clientName, r->r_ownerName, r->r_emails});
            });
        }
        if (rc != 0) {
            // Not "no owners": a database error is a failure.
            m_status = GEN_REP_DB_ERROR;
            event.error(kFn, "Failed to read the client owners of job [%ld]: %s", static_cast<long>(m_jobId),
                        rec.getErrorStr(rc));
            return false;
        }
    }

    RptOptionsGuard stored([this, &event](const std::string& xml) { return storeClientOwnerOptions(xml, event); });
    stored.remember(optionsXml);

    if (!m_report) createReportObject();
    // The job's status is that of its owners' reports together: a later
    // owner's success does not hide an earlier owner's failure, nor the
    // cause of a report that was written but not delivered.
    int owners = GEN_REP_SUCCESS;
    int32_t causeStatus = GEN_REP_SUCCESS;
    uint32_t causeId = 0;
    const rptowners::Outcome outcome = rptowners::walk(
        optionsXml, rows,
        [&](const CNMessageBase& jobOptions, const std::string& owner, const std::string& ownerWithoutAddress) {
            m_ownerWithoutAddress = ownerWithoutAddress;
            clientOwnerLife(jobOptions, owner, task, userOrGroupId, isUser, stored, event);
            m_ownerWithoutAddress.clear();
            owners = combineStatus(owners, m_status);
            if (m_status != GEN_REP_SUCCESS && owners == m_status) {
                causeStatus = m_deliveryCauseStatus;
                causeId = m_deliveryCauseId;
            }
            return true;
        },
        [&]() {
            createReportObject();
            if (m_status == GEN_REP_SUCCESS) return true;
            event.error(kFn, "Failed to create a new report object for report type=[%ld] task ID=[%ld].",
                        static_cast<long>(m_reportType), static_cast<long>(m_jobId));
            return false;
        });

    // The starting options go back whatever happened.  The normal end owes
    // them even when no owner's store was tried.
    if (outcome == rptowners::Outcome::Finished) stored.arm();
    const bool restored = stored.restore() == 0;
    m_deliveryCauseStatus = causeStatus;
    m_deliveryCauseId = causeId;
    switch (outcome) {
        case rptowners::Outcome::Finished:
            m_status = owners;
            if (!restored && (m_status == GEN_REP_SUCCESS || m_status == GEN_REP_NO_DATA)) m_status = GEN_REP_FAILURE;
            return restored;
        case rptowners::Outcome::BadOptions:
            m_status = GEN_REP_OPTIONS_INVALID;
            event.error(kFn, "XML Message unserilization failed");
            return false;
        case rptowners::Outcome::NoRecipients:
            // Nothing was delivered: not a success.
            m_status = GEN_REP_FAILURE;
            event.error(kFn, "No owner, e-mail address or recipient for a group of clients of job [%ld].",
                        static_cast<long>(m_jobId));
            return false;
        case rptowners::Outcome::Stopped:
        default:
            m_status = combineStatus(owners, m_status == GEN_REP_SUCCESS ? GEN_REP_FAILURE : m_status);
            return false;
    }
}
