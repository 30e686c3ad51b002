// The index-cache document of the configuration summary (see
// rptIdxCacheInput.h), read by the parser of documents from outside.
#include "rptIdxCacheInput.h"

#include <xercesc/dom/DOM.hpp>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "CNSafeXml.h"
#include "YvPortability.h"

using namespace xercesc;

namespace {

// The element children of `parent` named `name`.
std::vector<DOMElement*> childrenNamed(const DOMNode* parent, const char* name) {
    std::vector<DOMElement*> out;
    for (DOMNode* c = parent->getFirstChild(); c; c = c->getNextSibling())
        if (c->getNodeType() == DOMNode::ELEMENT_NODE && CNXmlUtf8(c->getNodeName()) == name)
            out.push_back(static_cast<DOMElement*>(c));
    return out;
}

// The attribute as a whole number from 0 to INT_MAX; false otherwise.
bool numberAttribute(const DOMElement* e, const char* name, long long& value) {
    std::string text;
    return CNXmlAttribute(e, name, text) && platform::parseDecimal(text, 0, INT_MAX, value);
}

// The document lists every index folder of the selected media agents,
// which may be far more elements than a message of the platform holds; it
// is three levels deep.
CNXmlLimits inputLimits() {
    CNXmlLimits limits;
    limits.maxBytes = 64 * 1024 * 1024;
    limits.maxElements = 2000000;
    limits.maxAttributes = 2000000;
    limits.maxAttributesPerElement = 16;
    limits.maxDepth = 16;
    return limits;
}

}  // namespace

std::string rptIdxCacheInputRows(const std::string& document) {
    if (document.empty()) return "[]";
    if (!CNXercesReady()) throw std::runtime_error("the XML parser is not available");
    CNSafeXmlParser parser(inputLimits());
    std::string why;
    DOMDocument* doc = parser.parse(document, why);
    if (!doc) throw std::runtime_error("the index cache document cannot be read: " + why);
    std::string out = "[";
    const DOMElement* root = doc->getDocumentElement();
    if (root && CNXmlUtf8(root->getTagName()) == "TMMsg_IdxCacheContentInput") {
        for (const DOMElement* ma : childrenNamed(root, "maList")) {
            long long maId = 0;
            const bool maOk = numberAttribute(ma, "maID", maId);
            for (const DOMElement* app : childrenNamed(ma, "appList")) {
                long long appId = 0;
                const bool appOk = numberAttribute(app, "appID", appId);
                for (const DOMElement* ts : childrenNamed(app, "timeStampList")) {
                    long long val = 0;
                    if (!maOk || !appOk || !numberAttribute(ts, "val", val)) continue;
                    if (out.size() > 1) out += ",";
                    out += "[" + std::to_string(maId) + "," + std::to_string(appId) + "," + std::to_string(val) + "]";
                }
            }
        }
    }
    out += "]";
    return out;
}
