// The head fragments of XML-form reports: the report title and the report
// details, each a platform message serialised to XML without its declaration;
// a line about what the report shows (its no-data line); and a note of the
// report.
#include <cstdio>
#include <string>

#include "CNMessageBase.h"
#include "YVPlatformInfo.h"
#include "genReportBase.h"
#include "genRptXML.h"
#include "rptValueText.h"

namespace {

// Field coordinates (index, tag, class key, field key) of the two messages.
const CNFieldRef kTitle = {1, 1, 1027592667UL, 11402628U, 0, 0};
const unsigned long kDetailsKey = 1027592600UL;
const CNFieldRef kVersion = {1, 1, kDetailsKey, 11402601U, 0, 0};
const CNFieldRef kReportTime = {2, 5, kDetailsKey, 11402605U, 0, 0};
const CNFieldRef kDomainId = {3, 9, kDetailsKey, 11402609U, 0, 0};
const CNFieldRef kServerName = {4, 13, kDetailsKey, 11402613U, 0, 0};
const CNFieldRef kMessageText = {1, 1, 1027592690UL, 11402690U, 0, 0};
const CNFieldRef kNoteText = {1, 1, 1027592691UL, 11402691U, 0, 0};

}  // namespace

// Serialises a head message, removes its XML declaration and writes it.
static void writeHeadFragment(FILE* file, const CNMessageBase& message, EvDebug& log, const char* label) {
    std::string text;
    if (message.serialize(text, false) != 0) {
        log.error(label, "Failed to serialize the report message.");
        return;
    }
    text += "\n";
    rptRemoveXmlDeclarations(text);
    if (file) std::fwrite(text.data(), 1, text.size(), file);
}

void genReportBase::insertReportTitleXml() {
    std::string name(m_reportName);
    m_reportTitle = m_schedName.empty() ? name : name + " - " + m_schedName;
    CNMessageBase title(61, 26);
    title.setString(kTitle, m_reportTitle);
    flushRow();
    writeHeadFragment(m_reportFile, title, m_event, "genReportBase::insertReportTitleXml");
}

void genReportBase::insertReportDetailsXml() {
    CNMessageBase details(61, 0);
    YVPI_PlatformBase platformBase;
    platformBase.setFocus(YVPI_Focus::getFocus());
    details.setString(kVersion, platformBase.getVersion());

    std::string when = rptvt::dateTimeText(static_cast<long long>(getDataTime()), false, m_dateFormat, m_timeFormat,
                                           static_cast<long long>(m_locId));
    while (!when.empty() && when.back() == ' ') when.pop_back();
    details.setString(kReportTime, when);

    unsigned long domainId = 0;
    std::string domainName;
    if (headerDomainInfo(domainId, domainName, nullptr)) {
        char hex[32];
        std::snprintf(hex, sizeof(hex), "%lX", domainId);
        details.setString(kDomainId, hex);
        if (!domainName.empty()) details.setString(kServerName, domainName);
    }
    flushRow();
    writeHeadFragment(m_reportFile, details, m_event, "genReportBase::insertReportDetailsXml");
}

void genReportBase::insertReportMessageXml(uint32_t messageId) {
    CNMessageBase message(61, 905);
    message.setString(kMessageText, locText(messageId));
    flushRow();
    writeHeadFragment(m_reportFile, message, m_event, "genReportBase::insertReportMessageXml");
}

void genReportBase::insertReportNoteXml(uint32_t messageId) {
    CNMessageBase note(61, 906);
    note.setString(kNoteText, locText(messageId));
    flushRow();
    writeHeadFragment(m_reportFile, note, m_event, "genReportBase::insertReportNoteXml");
}
