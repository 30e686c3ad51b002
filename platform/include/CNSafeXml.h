// The one parser of XML documents that come from outside (job parameters,
// stored options, remote replies, fetched difference files): Xerces-C with
// no DTD, no external entity and no document type (refused after the parse,
// whatever the document's encoding), bounded entity expansion, and caps on
// bytes, nodes, attributes, depth and the length of one value.  The caps
// are checked before the parser's work grows: bytes before parsing;
// attributes against an upper bound counted in the bytes before parsing
// (every attribute has its "="), and again as each element is read;
// elements and depth as each element is read; comments, processing
// instructions and CDATA sections count as elements as each is read; a value
// (attribute value, text, CDATA section, comment, processing instruction) as
// it is read, a text piece by piece, and, in a document of the ASCII family
// (UTF-8, ISO 8859), in one pass over its bytes before parsing; so a document
// past a cap is refused without building it.  Platform messages are read
// with the same settings and caps without a DOM (CNMessageBase::unserialize).
//
//   CNSafeXmlParser parser(CNXmlLimits::forMessages());
//   std::string why;
//   if (xercesc::DOMDocument* doc = parser.parse(text, why)) ...  // owned by the parser
//   else log(why);
#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <cstddef>
#include <memory>
#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

struct CNXmlLimits {
    size_t maxBytes = 16 * 1024 * 1024;
    size_t maxElements = 20000;            // elements, comments, processing instructions and
                                           // CDATA sections in the whole document
    size_t maxAttributes = 20000;          // in the whole document
    size_t maxAttributesPerElement = 1000;
    size_t maxDepth = 64;                  // levels below the root element
    unsigned maxEntityExpansions = 16;
    size_t maxValueBytes = 1024 * 1024;    // one value as written (attribute value, text,
                                           // CDATA section, comment, processing instruction)

    // Platform messages: job parameters, stored options, remote replies.
    static CNXmlLimits forMessages() { return CNXmlLimits(); }
};

class CNSafeXmlParser {
public:
    explicit CNSafeXmlParser(const CNXmlLimits& limits = CNXmlLimits::forMessages());
    ~CNSafeXmlParser();
    CNSafeXmlParser(const CNSafeXmlParser&) = delete;
    CNSafeXmlParser& operator=(const CNSafeXmlParser&) = delete;

    // The document (owned by the parser, valid until the next parse), or
    // null with the reason in why.  Needs CNXercesReady().
    XERCES_CPP_NAMESPACE::DOMDocument* parse(const std::string& text, std::string& why);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Reading a parsed document: a text of the DOM as UTF-8 ("" for null), and
// the attribute `name` of an element as UTF-8 (false, value untouched, when
// the element has no such attribute).
std::string CNXmlUtf8(const XMLCh* text);
bool CNXmlAttribute(const XERCES_CPP_NAMESPACE::DOMElement* element, const char* name, std::string& value);
