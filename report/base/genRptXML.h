// XML data document of the XML-with-style-sheet report mode.
//
// Instead of writing HTML itself, a report in this mode writes an XML data
// document at its own path, a copy of its XSL style sheet is placed beside
// it, and when the report is finished the document is transformed into the
// final HTML report at the same path (getFinalReport).
//
// Document layout, one line each, every line ending in one line feed:
//     <?xml version='1.0' encoding='utf-8' ?>
//     <?xml-stylesheet type="text/xsl" href="./<copy file name>"?>
//     <QZReportData>
//     header elements (<QZReportTitle>text</QZReportTitle> ...)
//     <QZReportCriteria> <QZReportOption>..</QZReportOption>... </QZReportCriteria>
//     data fragments, each as given
//     notes (<QZReportNote>text</QZReportNote> ...)
//     </QZReportData>
//
// Texts and attribute values are XML-escaped where they enter the document;
// data fragments are ready XML and go out unchanged.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "rptFileBuffer.h"

class EvDebug;
class YvCriticalSection;

// XML escaping of a text for element content and attribute values: & < > "
// and ' become entities, control characters that XML 1.0 does not allow are
// dropped and bytes that are not valid UTF-8 become U+FFFD.
std::string rptXmlEscape(const std::string& text);

// Removes every XML declaration from a fragment: each "<?xml" through the
// next "?>" (whatever its length).  A "<?xml" without a closing "?>" is
// removed to the end of the text.  A processing instruction whose name only
// begins with "xml" ("<?xml-stylesheet ...?>") is not a declaration and stays.
void rptRemoveXmlDeclarations(std::string& fragment);

class genRptXMLBase {
public:
    genRptXMLBase(uint32_t locale, uint32_t reportType, const std::string& styleSheetPath);
    ~genRptXMLBase();
    genRptXMLBase(const genRptXMLBase&) = delete;
    genRptXMLBase& operator=(const genRptXMLBase&) = delete;

    // Copies the style sheet beside dataPath (same folder and base name, the
    // extension ".xsl", modification time now), opens the data document and
    // writes its first three lines.  False when the copy or the document
    // fails; the writer then drops every write.
    bool initialize(const std::string& dataPath);

    // Header elements; each returns the number of characters written (0 when
    // no data document is open).
    size_t addReportTitle(const std::string& text);
    size_t addReportTime(const std::string& text);
    size_t addReportVersion(const std::string& text);
    size_t addHCID(const std::string& text);
    size_t addHSName(const std::string& text);
    size_t addIPAddress(const std::string& text);
    size_t addOEMId(const std::string& text);

    size_t startReportCriteria();
    size_t addReportCriteria(const std::string& text);
    size_t endReportCriteria();

    // A note of the report, element "QZReportNote" (the style sheets show
    // each under their notes): the report base writes the line that rows
    // were left out for the user's rights before the document's end.
    size_t addReportNote(const std::string& text);

    // Start tag of "QZReportTableTitle" with the attribute name (opening tag only).
    size_t addReportTableTitle(const std::string& name);
    // A ready XML fragment, followed by a line feed.
    size_t insertData(const std::string& fragment);

    // End tag of the root element, then closes the data document.
    void closeFile();

    // Transforms the data document with the style-sheet copy into
    // outputPath under the process-wide transform lock.  0 on success, else
    // the transform's non-zero code (-1 when the transform threw).
    int getFinalReport(const std::string& outputPath);

    const std::string& getStyleSheetPath() const { return m_styleSheetPath; }
    const std::string& getDataPath() const { return m_dataPath; }
    bool isOpen() const { return m_dataFile != nullptr; }
    // Whether a write to the data document failed (a full disk); such a
    // document is not transformed.
    bool hasWriteError() const { return m_writeFailed; }

    // The process-wide transform lock (the same object as
    // genReportBase::ms_critSect; see rptTransformLock.h).
    static YvCriticalSection& ms_critSect;

private:
    size_t writeElement(const char* name, const std::string& text);
    size_t writeTag(bool endTag, const char* name);
    size_t writeRaw(const std::string& text);

    std::string m_styleSheetPath;
    std::string m_dataPath;
    FILE* m_dataFile = nullptr;
    RptFileBuffer m_dataFileBuffer;  // the 64 KB buffer of m_dataFile
    bool m_writeFailed = false;
};

// Path of the installed job-summary style sheet: <software directory>/Reports/
// XSLs/VUR/0/BackupJobSummaryReport_VUR_0.xsl (headerOnly:
// BackupJobSummaryReportHeader_VUR_0.xsl).
std::string rptJobSummaryStyleSheetPath(bool headerOnly);

// The XML-to-HTML conversion of a job-summary report written in XML form
// (genReportBase::convertXmltoHtml): renames the report to its ".xml" name
// and transforms it with the installed style sheet into HTML at reportPath.
// True when the HTML was written, and also when no style sheet is installed
// (the report then keeps its XML content).  False when the rename is refused
// or the transform fails or throws.
bool rptConvertXmlToHtml(const std::string& reportPath, bool headerOnly, EvDebug& log);

// Installs the shipped job-summary style sheets (<resource folder>/xsl/VUR/0)
// into <softwareDir>/Reports/XSLs/VUR/0; sheets already there are kept.  For
// installers; false, with a reason in *error, when a sheet cannot be placed.
// The folders below the report folder are made and opened without following
// links; when one of them is a link or no folder, *folderRefused is set (no
// sheet there may be used).
bool rptInstallShippedStyleSheets(const std::string& softwareDir, std::string* error = nullptr,
                                  bool* folderRefused = nullptr);
