// XML writer hooks of genReportBase: the report object's side of the
// XML + XSL mode.  The writer itself is genRptXMLBase (genRptXML.h).
#include "genReportBase.h"
#include "genRptXML.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

void genReportBase::xmlCreateWriter(const char* styleSheetPath) {
    m_xmlWriter = std::make_shared<genRptXMLBase>(static_cast<uint32_t>(m_locId), static_cast<uint32_t>(m_reportType),
                                                  std::string(styleSheetPath ? styleSheetPath : ""));
}

bool genReportBase::xmlStartDataFile(const char* path) {
    if (!m_xmlWriter) return false;
    const std::string sheet = m_xmlWriter->getStyleSheetPath();
    if (!m_xmlWriter->initialize(path ? path : "")) return false;
    // The style sheet's copy beside the data document is a file of this
    // report, removed with it when the report is discarded; a sheet that
    // already sat there is not.
    const std::string copy = m_xmlWriter->getStyleSheetPath();
    std::error_code ec;
    if (!std::filesystem::equivalent(sheet, copy, ec) && !ec &&
        std::find(m_openedFiles.begin(), m_openedFiles.end(), copy) == m_openedFiles.end())
        m_openedFiles.push_back(copy);
    return true;
}

int genReportBase::xmlFinalReport(const char* outputPath) {
    if (!m_xmlWriter) return 1;
    return m_xmlWriter->getFinalReport(outputPath ? outputPath : "");
}

void genReportBase::xmlStartCriteria() {
    if (m_xmlWriter) m_xmlWriter->startReportCriteria();
}

void genReportBase::xmlAddCriteria(const char* text) {
    if (m_xmlWriter) m_xmlWriter->addReportCriteria(text ? text : "");
}

void genReportBase::xmlAddHeaderItem(const char* which, const char* text) {
    if (!m_xmlWriter || !which) return;
    std::string t = text ? text : "";
    if (!std::strcmp(which, "title"))
        m_xmlWriter->addReportTitle(t);
    else if (!std::strcmp(which, "time"))
        m_xmlWriter->addReportTime(t);
    else if (!std::strcmp(which, "version"))
        m_xmlWriter->addReportVersion(t);
    else if (!std::strcmp(which, "hcid"))
        m_xmlWriter->addHCID(t);
    else if (!std::strcmp(which, "ip"))
        m_xmlWriter->addIPAddress(t);
    else if (!std::strcmp(which, "hsname"))
        m_xmlWriter->addHSName(t);
    else if (!std::strcmp(which, "oem"))
        m_xmlWriter->addOEMId(t);
}

// ---- missing values in XML records -------------------------------------------

const std::string& genReportBase::xmlMissingValue(RptMissing missing) {
    static const std::string kEmpty;
    return missing == RptMissing::Empty ? kEmpty : notAvailableText();
}

void genReportBase::setXmlValue(CNMessageBase& record, const char* field, const std::string& value,
                                RptMissing missing) {
    record.setString(field, hasText(value) ? value : xmlMissingValue(missing));
}

void genReportBase::setXmlValue(CNMessageBase& record, const CNFieldRef& field, const std::string& value,
                                RptMissing missing) {
    record.setString(field, hasText(value) ? value : xmlMissingValue(missing));
}
