// genReportBase: the one notice of a page whose rows its user's rights
// narrow, "Rows of entities you may not see are left out of this report.",
// the same for every kind and every format, with rows or without.
#include "genReportBase.h"
#include "genRptXML.h"

namespace {

constexpr uint32_t kRightsNoticeId = 0x3D00FA62;
constexpr const char* kNoticeColour = "#FF3366";

}  // namespace

// The kinds whose rows are read through the rights of the report job's
// user (the job's stored selection carries the user, and the procedures and
// views keep only what he may see: rpt_job_visible, rpt_policy_visible,
// rpt_readiness_visible, rpt_jc_client_visible, the owner's own schedule
// tasks, ...) say so in their own class.  The others show the whole domain
// whoever reads them (the growth report refuses a user who may not see the
// domain, in words of its own), or read nothing per user.
bool genReportBase::rowsFollowUserRights() const { return false; }

bool genReportBase::rowsNarrowedByRights() {
    // userSeesDomain asks once per report (user 0 sees everything; a check
    // that cannot be answered denies and ends the report with 3).
    return m_userId != 0 && rowsFollowUserRights() && !userSeesDomain();
}

// Whether this object's page may say it now: its own page, begun with the
// report's header, not said yet, and the rows narrowed.
bool genReportBase::rightsNoticeDue() {
    return !m_rightsNoticeWritten && m_pageHeaderWritten && m_reportFile && m_reportFile == m_ownReportFile &&
           rowsNarrowedByRights();
}

void genReportBase::insertRightsNotice() {
    if (!rightsNoticeDue()) return;
    m_rightsNoticeWritten = true;
    flushRow();
    htmlInsertMessage(locText(kRightsNoticeId).c_str(), kNoticeColour);
    if (isTextCode()) writeRaw("\n");
}

void genReportBase::insertRightsNoticeXml() {
    if (m_rightsNoticeWritten || !rowsNarrowedByRights()) return;
    m_rightsNoticeWritten = true;
    if (m_xmlWriter)
        m_xmlWriter->addReportNote(locText(kRightsNoticeId));
    else
        insertReportNoteXml(kRightsNoticeId);
}

void genReportBase::rightsNoteLine() {
    if (!rightsNoticeDue()) return;
    m_rightsNoticeWritten = true;
    writeNote(m_listMark);
    noteLine(kRightsNoticeId, {});
}

void genReportBase::rightsNoticeInMainFile() {
    if (m_rightsNoticeWritten || !m_pageHeaderWritten || m_mainReportFileName.empty() || !rowsNarrowedByRights())
        return;
    if (m_reportFile && m_reportFile == m_ownReportFile && m_reportFileName == m_mainReportFileName) {
        insertRightsNotice();
        return;
    }
    // The main file again, continued at its end: it holds the header.
    closeReportFile();
    const std::string section = m_reportFileName;
    m_reportFileName = m_mainReportFileName;
    // Text without its header block leaves the main file empty: the
    // notice is then its first line, no empty line before it.
    const bool empty = !m_mainFileWritten && !(section == m_mainReportFileName && m_fileHoldsText);
    if (openOwnReportFile(m_mainReportFileName, true)) {
        if (empty) m_fileHoldsText = false;
        insertRightsNotice();
    } else {
        m_writeFailed = true;
        m_event.error("genReportBase::rightsNoticeInMainFile", "Failed to open file [%s] again.",
                      m_mainReportFileName.c_str());
    }
    m_reportFileName = section;
}
