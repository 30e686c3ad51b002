// genReportBase: the one notice of a page whose rows its user's rights
// narrow, "Rows of entities you may not see are left out of this report.",
// the same for every kind and every format, with rows or without.
#include "genReportBase.h"
#include "genRptXML.h"

#include <sys/stat.h>

namespace {

constexpr uint32_t kRightsNoticeId = 0x3D00FA62;
constexpr const char* kNoticeColour = "#FF3366";

// The report types whose rows are read through the rights of the report
// job's user (the job's stored selection carries the user, and the
// procedures and views keep only what he may see: rpt_job_visible,
// rpt_policy_visible, rpt_readiness_visible, rpt_jc_client_visible, the
// owner's own schedule tasks, ...).  The kinds not listed show the whole
// domain whoever reads them (the growth report refuses a user who may not
// see the domain, in words of its own), or read nothing per user.
bool rowsFollowRights(long type) {
    static const long kTypes[] = {
        // schedules: a user who may not see the domain gets his own tasks
        7710, 7711,
        // status tracking, backup, restore and job history: jobs of the
        // clients the user may see
        7714, 7721, 7723, 7715, 7716, 7717, 7744, 7758, 7788, 7792, 8003, 7718, 7719, 7720, 7733, 7759, 7789,
        8014, 7784, 7795, 7732,
        // administrative job history: jobs of what the user may see
        7724, 7736, 7741, 7742, 7743, 7746, 7751, 7752, 7757, 7762, 7771, 7775, 7782, 7783, 7785, 7786, 7787,
        7790, 7794, 8001, 8002, 8004, 8005, 8006, 8009, 8011, 8013, 8015, 8019,
        // configuration, storage and media: the entities the user may see
        7731, 7738, 7739, 7740, 7750, 7756, 7761, 7766, 7767, 7770, 7791, 7796, 7799};
    for (long t : kTypes)
        if (t == type) return true;
    return false;
}

}  // namespace

bool genReportBase::rowsFollowUserRights() const { return rowsFollowRights(m_reportType); }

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
    struct stat st {};
    const bool empty = ::lstat(m_mainReportFileName.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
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
