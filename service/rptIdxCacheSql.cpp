// SQLite function for the body of the index-cache content cursor
// (db/sqlite/cursors/rptGetIdxCacheContent.sql), which cannot read XML:
//
//   RptIdxCacheInputRows(xml)
//
// xml lists the index folders of media agents:
//   <TMMsg_IdxCacheContentInput>
//     <maList maID="8"> <appList appID="12"> <timeStampList val="1765000000"/> ...
// The result is a JSON array with one entry [maID, appID, val] per
// timeStampList element at that place (root, maList, appList,
// timeStampList; elements elsewhere are not read), in document order, for
// the body to read with json_each.  Only values that are whole decimal
// numbers from 0 to 2147483647 are taken: an entry with a missing value or
// any other text (a sign, blanks, a quote, a fraction) is left out.  NULL
// or empty text, and a document with another root element, give "[]"; a
// text that is not a well-formed document (or one past the caps of
// inputLimits, or with a document type) is an error of the statement.
#include <xercesc/dom/DOM.hpp>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "CNSafeXml.h"
#include "DBdialect.h"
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

DBBindValue idxCacheInputRows(const std::vector<DBBindValue>& a) {
    if (a.size() != 1 || a[0].type != DBBindValue::Text || a[0].text.empty()) return DBBindValue::ofText("[]");
    if (!CNXercesReady()) throw std::runtime_error("the XML parser is not available");
    CNSafeXmlParser parser(inputLimits());
    std::string why;
    DOMDocument* doc = parser.parse(a[0].text, why);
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
    return DBBindValue::ofText(out);
}

struct IdxCacheSqlFunctions {
    IdxCacheSqlFunctions() { dbdialect::registerFunction("RptIdxCacheInputRows", 1, idxCacheInputRows); }
};
const IdxCacheSqlFunctions g_idxCacheSqlFunctions;

}  // namespace
