// Embedding: a host report lends its output to a guest report whose section
// writer runs inside the host's document.
#include "genReportBase.h"

void genReportBase::lendOutputTo(genReportBase& guest, unsigned long parentType) {
    guest.setRptFile(getRptFile());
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
    guest.setRptFile(nullptr);
    if (guest.userRefused()) m_userRefused = true;
    if (guest.hasDatabaseError() && result != GEN_REP_DB_ERROR) return GEN_REP_DB_ERROR;
    return result;
}
