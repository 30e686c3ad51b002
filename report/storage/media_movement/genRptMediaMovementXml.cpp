// The media movement report's XML road (format 10 with a style sheet): the
// body as one XML text from RptGetTmMediaXML, checked before it enters the
// data document, then the style sheet's transform into the report.
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <memory>
#include <string>

#include "Db/Proc/RptGetTmMediaXML.h"
#include "EvDebug.h"
#include "SprocWrapper.h"
#include "genReportsMediaMovement.h"
#include "genRptXML.h"
#include "rptTransformLock.h"

namespace {

using namespace xercesc;

// Stops the parse at a document type declaration; collects the first error.
class BodyCheck : public DefaultHandler {
public:
    void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {
        refused = "it declares a document type";
        throw refused;
    }
    void fatalError(const SAXParseException& e) override { record(e); }
    void error(const SAXParseException& e) override { record(e); }
    // External entities are never read, whatever names them.
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override {
        static const XMLByte kNothing[] = {0};
        return new MemBufInputSource(kNothing, 0, "external entity", false);
    }

    std::string refused;

private:
    void record(const SAXParseException& e) {
        if (!refused.empty()) return;
        char* message = XMLString::transcode(e.getMessage());
        refused = "line " + std::to_string(e.getLineNumber()) + ": " + (message ? message : "not well formed");
        XMLString::release(&message);
        throw refused;
    }
};

// Whether the prolog of a UTF-8 text (before its first element) declares
// a document type.  The parser reports a declaration without an internal
// subset or an external identifier to no handler, so the prolog is read
// here: blanks, the XML declaration, processing instructions and comments
// may stand before the root element, nothing else.
bool prologDeclaresDocumentType(const std::string& text) {
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++at;
        } else if (text.compare(at, 2, "<?") == 0) {
            const size_t end = text.find("?>", at + 2);
            if (end == std::string::npos) return false;
            at = end + 2;
        } else if (text.compare(at, 4, "<!--") == 0) {
            const size_t end = text.find("-->", at + 4);
            if (end == std::string::npos) return false;
            at = end + 3;
        } else {
            return text.compare(at, 9, "<!DOCTYPE") == 0;
        }
    }
    return false;
}

}  // namespace

bool rptMediaMovementBodyIsPlain(const std::string& body, std::string& why) {
    // The procedure's text is UTF-8: a byte-order mark of another encoding or
    // a zero byte is no text of it.
    if (body.compare(0, 2, "\xFF\xFE") == 0 || body.compare(0, 2, "\xFE\xFF") == 0 ||
        body.find('\0') != std::string::npos) {
        why = "it is not UTF-8 text";
        return false;
    }
    if (prologDeclaresDocumentType(body)) {
        why = "it declares a document type";
        return false;
    }
    if (!rptXercesProcessInit()) {
        why = "the XML parser could not be initialised";
        return false;
    }
    BodyCheck check;
    try {
        std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
        reader->setFeature(XMLUni::fgSAX2CoreValidation, false);
        reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, false);
        reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
        reader->setFeature(XMLUni::fgXercesSchema, false);
        reader->setContentHandler(&check);
        reader->setErrorHandler(&check);
        reader->setLexicalHandler(&check);
        reader->setEntityResolver(&check);
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(body.data()), body.size(), "media movement body",
                                 false);
        reader->parse(source);
    } catch (const std::string&) {
    } catch (...) {
        if (check.refused.empty()) check.refused = "the parser failed";
    }
    why = check.refused;
    return why.empty();
}

namespace {
// Whether the body holds a <VTMedia> element (its sides, <VTMediaSide>,
// are no medium).
bool hasMediumElement(const std::string& body) {
    static const std::string tag = "<VTMedia";
    for (size_t at = body.find(tag); at != std::string::npos; at = body.find(tag, at + 1)) {
        const char next = at + tag.size() < body.size() ? body[at + tag.size()] : '\0';
        if (next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\r' || next == '\n') return true;
    }
    return false;
}
}  // namespace

int genReportsMediaMovement::genXml(const char* fn) {
    EvDebug log;
    genRptXMLData<RptGetTmMediaXML, RptGetTmMediaXML_t> reader(fn);
    if (!reader.getCursor()) {
        log.error(fn, "Failed to init cursor [RptGetTMMedia]");
        return GEN_REP_FAILURE;
    }
    int jobId = 0;
    if (!selectionJobId(fn, "RptGetTmMediaXML", jobId)) return GEN_REP_FAILURE;
    genRptXMLBase* writer = getXmlWriter();
    std::string body;
    int r = reader.getCursor()->setValues(jobId, 0);
    if (r == 0) r = reader.getXMLFromCursor(body, nullptr);
    if (r == 0) {
        // The text from the database is data: a document type (and with it
        // any entity of its own, internal or external) or a text that is no
        // document is refused before anything is transformed.
        std::string why;
        if (!rptMediaMovementBodyIsPlain(body, why)) {
            log.error(fn, "The media movement body from [RptGetTmMediaXML] is refused: %s", logValue(why).c_str());
            writer->closeFile();
            discardReportFiles();
            return GEN_REP_FAILURE;
        }
        rptRemoveXmlDeclarations(body);
        writer->insertData(body);
    }
    createFinalReport();  // the document's notes and end, then the page
    if (r != 0 && r != 100) {
        log.error(fn, "Failed to get DB data for [RptGetTMMedia]: %s", reader.getErrorString());
        return GEN_REP_DB_ERROR;
    }
    // A body without a medium (none the user may see) is a report without
    // data, as on the row road.
    return hasMediumElement(body) ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}
