/*
 * Parses XML held in memory with Xerces-C and copies the error count, the root's name and a tally
 * of its direct child elements into standard types, so the result outlives the Xerces runtime
 * started and ended here.
 */
#include "XmlParse.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace {

std::string utf8(const XMLCh* text) {
    // transcode() hands over a buffer the caller must release, hence the copy into a std::string
    // first.
    char* t = xercesc::XMLString::transcode(text);
    std::string s = t ? t : "";
    xercesc::XMLString::release(&t);
    return s;
}

}  // namespace

XmlParsed parseXml(const std::string& text) {
    XmlParsed out;
    xercesc::XMLPlatformUtils::Initialize();
    {
        // This block destroys the parser, and with it the document it owns, before Terminate()
        // runs.
        xercesc::XercesDOMParser parser;
        parser.setLoadExternalDTD(false);
        parser.setDisableDefaultEntityResolution(true);
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "report");
        parser.parse(source);
        out.errors = parser.getErrorCount();
        xercesc::DOMDocument* doc = parser.getDocument();
        if (doc && doc->getDocumentElement()) {
            out.root = utf8(doc->getDocumentElement()->getTagName());
            // Siblings only, so deeper elements don't count: children a, text, a, b give a = 2, b
            // = 1.
            for (xercesc::DOMNode* n = doc->getDocumentElement()->getFirstChild(); n; n = n->getNextSibling())
                if (n->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) ++out.children[utf8(n->getNodeName())];
        }
    }
    xercesc::XMLPlatformUtils::Terminate();
    return out;
}
