// Delivery, conversions and packing of a finished report.
//
// This unit holds the URL-reply part of the delivery (the URLs of the
// report, or its outcome message, to a waiting requester, and the end of the
// reply).  The copies to the alternate web server, the save-to location and
// client machines, the mail, the upload, the PDF conversion and the packing
// of multi-file reports are not built yet: their members do nothing and
// report success, and the client owners road runs nothing.
#include "EvReportMgr.h"

#include <cstdio>
#include <string>

#include "EvEvent.h"
#include "EvLocText.h"
#include "genReportBase.h"

void EvReportMgr::disposeReport(const CNMessageBase*) {
    EvEvent event;
    const char* fn = "EvReportMgr::disposeReport";
    if (!m_report || m_status == 51) return;
    std::string outcome;
    if (m_status == 0) {
        event.debug(fn, "Successfully generated report [ %s ]. Sending report URL [ %s ]", m_report->getReportName(),
                    m_reportURL ? m_reportURL : "");
    } else {
        uint32_t id = (m_reportURL && *m_reportURL) ? genReportBase::getGUIErrorId(static_cast<genRepStatus>(m_status))
                                                    : 0x23001238;
        outcome = std::string(m_report->getReportName()) + " : " + event.evFormat(id, m_requestId);
        event.debug(fn, "%s", outcome.c_str());
    }
    if (m_status == 1 || m_status == 55) return;  // the failure notice (mail step) is not built yet

    // A. URL reply.
    if (m_urlReply) {
        if (m_status == 0)
            openAllURLs();
        else
            m_urlReply->returnURL(outcome.c_str(), outcome.size() + 1, false);
    }
    // E. End of the URL reply.
    if (m_urlReply) m_urlReply->end(0);
}

bool EvReportMgr::convertHtmlToPdf(const CNMessageBase*) { return true; }

bool EvReportMgr::createCabForMultiFileReports() { return true; }

bool EvReportMgr::compressReport(std::vector<std::string>, char*) { return true; }

bool EvReportMgr::putFileOnClient(std::string, std::string, std::string) { return true; }

bool EvReportMgr::createClientOwnersReport(std::string, EvAdmTask&, long, bool) { return true; }
