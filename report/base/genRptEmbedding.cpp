// Embedding: a host report lends its output to a guest report whose section
// writer runs inside the host's document.
#include "genReportBase.h"

void genReportBase::lendOutputTo(genReportBase& guest, unsigned long parentType) {
    guest.setRptFile(getRptFile());
    // The names the guest shows are this page's.
    guest.m_pageNames = m_pageNames;
    // The guest writes on where this report's text ends (a row of its own
    // right after this report's row is the next line of the table).
    guest.m_outTail[0] = m_outTail[0];
    guest.m_outTail[1] = m_outTail[1];
    guest.m_textRowEnded = m_textRowEnded;
    // A section file this report has just opened begins with the guest's
    // first line.
    guest.m_sectionFileStart = m_sectionFileStart;
    guest.m_fileHoldsText = m_fileHoldsText;
    guest.setFormat(getFormat());
    guest.setUserId(getUserId());
    guest.setLocaleId(getLocaleId());
    // The guest keeps a copy: whatever it changes stays in its options.
    CNMessageBase options = getJobOption();
    guest.setReportOptions(options);
    if (isTextCode()) {
        if (parentType != 0) guest.setParentType(parentType);
        // A delimiter that was not given stays the guest's default too.
        guest.setTextDelim(m_delimiterGiven ? getTextDelim() : "");
        guest.setDelimiterBlank(m_delimiterBlank);
        guest.setDelimRegExists(m_delimRegExists);
        guest.setSingleFieldDelimeter(m_singleFieldDelimiter.c_str());
    }
}

int genReportBase::takeOutputBack(genReportBase& guest, int result) {
    // What the guest wrote is in the file before this report writes on; the
    // file stays this report's.
    guest.getRptFile();  // the guest's row in progress goes out first
    if (guest.m_itemListOpen) guest.endItemList();  // and the end of the list of its last items
    m_outTail[0] = guest.m_outTail[0];
    m_outTail[1] = guest.m_outTail[1];
    m_textRowEnded = guest.m_textRowEnded;
    m_sectionFileStart = guest.m_sectionFileStart;
    m_fileHoldsText = guest.m_fileHoldsText;
    guest.m_sectionFileStart = false;
    guest.setRptFile(nullptr);
    guest.m_pageNames = &guest.m_ownPageNames;
    if (guest.userRefused()) m_userRefused = true;
    if (guest.hasDatabaseError() && result != GEN_REP_DB_ERROR) return GEN_REP_DB_ERROR;
    return result;
}
