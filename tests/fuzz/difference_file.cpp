// The parser of difference files (the one parser of XML from outside, with
// the caps of a difference file): any bytes are refused with a reason or
// give a document without a document type, within the caps (nodes of every
// kind that takes work, depth, the length of one value).
#include "CNMessageBase.h"
#include "CNSafeXml.h"
#include "FuzzCheck.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using xercesc::DOMNode;

// The length of a node's value (an element's attribute values, a text's,
// a comment's ...), in UTF-16 units.
size_t longestValue(const DOMNode* node) {
    size_t longest = 0;
    if (const xercesc::DOMNamedNodeMap* attrs = node->getAttributes())
        for (XMLSize_t i = 0; i < attrs->getLength(); ++i)
            longest = std::max(longest, xercesc::XMLString::stringLen(attrs->item(i)->getNodeValue()));
    if (node->getNodeType() != DOMNode::ELEMENT_NODE && node->getNodeType() != DOMNode::DOCUMENT_NODE)
        longest = std::max(longest, xercesc::XMLString::stringLen(node->getNodeValue()));
    return longest;
}

// The nodes below `node` that count against the element cap (elements,
// comments, processing instructions, CDATA sections), the deepest element
// and the longest value.
size_t countNodes(const DOMNode* node, size_t depth, size_t& deepest, size_t& longest) {
    size_t n = 0;
    longest = std::max(longest, longestValue(node));
    for (const DOMNode* c = node->getFirstChild(); c; c = c->getNextSibling()) {
        switch (c->getNodeType()) {
            case DOMNode::ELEMENT_NODE:
                deepest = std::max(deepest, depth);
                n += 1 + countNodes(c, depth + 1, deepest, longest);
                break;
            case DOMNode::COMMENT_NODE:
            case DOMNode::PROCESSING_INSTRUCTION_NODE:
            case DOMNode::CDATA_SECTION_NODE: ++n; [[fallthrough]];
            default: longest = std::max(longest, longestValue(c));
        }
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = CNXercesReady();
    if (!ready) return 0;
    CNXmlLimits limits;  // as a difference file has them, in small
    limits.maxBytes = 64 * 1024;
    limits.maxElements = 200;
    limits.maxAttributes = 400;
    limits.maxAttributesPerElement = 64;
    limits.maxDepth = 8;
    limits.maxValueBytes = 512;
    CNSafeXmlParser parser(limits);
    std::string why;
    const std::string text(reinterpret_cast<const char*>(data), size);
    xercesc::DOMDocument* doc = parser.parse(text, why);
    FUZZ_CHECK((doc == nullptr) != why.empty(), "a refusal, and only a refusal, has a reason");
    if (!doc) return 0;
    FUZZ_CHECK(doc->getDoctype() == nullptr, "no document type passes");
    size_t deepest = 0, longest = 0;
    const size_t nodes = countNodes(doc, 0, deepest, longest);
    FUZZ_CHECK(nodes <= limits.maxElements, "node cap (elements, comments, processing instructions, CDATA)");
    FUZZ_CHECK(deepest <= limits.maxDepth, "depth cap");
    FUZZ_CHECK(longest <= limits.maxValueBytes, "cap of one value");
    return 0;
}
