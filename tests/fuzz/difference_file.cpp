// The parser of difference files (the one parser of XML from outside, with
// the caps of a difference file): any bytes are refused with a reason or
// give a document without a document type, within the caps.
#include "CNMessageBase.h"
#include "CNSafeXml.h"
#include "FuzzCheck.h"

#include <xercesc/dom/DOM.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

size_t countElements(const xercesc::DOMNode* node, size_t depth, size_t& deepest) {
    size_t n = 0;
    if (depth > deepest) deepest = depth;
    for (const xercesc::DOMNode* c = node->getFirstChild(); c; c = c->getNextSibling())
        if (c->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) n += 1 + countElements(c, depth + 1, deepest);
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
    CNSafeXmlParser parser(limits);
    std::string why;
    const std::string text(reinterpret_cast<const char*>(data), size);
    xercesc::DOMDocument* doc = parser.parse(text, why);
    FUZZ_CHECK((doc == nullptr) != why.empty(), "a refusal, and only a refusal, has a reason");
    if (!doc) return 0;
    FUZZ_CHECK(doc->getDoctype() == nullptr, "no document type passes");
    size_t deepest = 0;
    const size_t elements = 1 + countElements(doc->getDocumentElement(), 0, deepest);
    FUZZ_CHECK(elements <= limits.maxElements, "element cap");
    FUZZ_CHECK(deepest <= limits.maxDepth, "depth cap");
    return 0;
}
