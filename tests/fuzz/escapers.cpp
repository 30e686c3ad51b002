// The report escapers against a parser.
//
// XML (rptXmlEscape): a value escaped into an element's text and into an
// attribute always gives a document that Xerces-C parses; the parsed text and
// attribute are the value itself wherever XML can carry it unchanged (valid
// UTF-8, no characters XML 1.0 cannot hold, no line-end or attribute blank
// normalisation), and escaping what was parsed gives the same document again.
//
// HTML attribute (htmlAttr): nothing in the output can end the quoted value
// or open mark-up, and decoding the entities gives the value back less the
// control characters HTML has no place for.  HTML text (htmlText): every "<"
// in the output opens one of the bare layout tags, every "&" an entity.
#include "FuzzCheck.h"
#include "genRptEscape.h"
#include "genRptXML.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

using namespace xercesc;

namespace {

std::string utf8(const XMLCh* text) {
    if (!text) return std::string();
    TranscodeToStr t(text, "UTF-8");
    return std::string(reinterpret_cast<const char*>(t.str()), t.length());
}

// Parses "<r a='...'>...</r>"; false when it is not well-formed.
bool parse(const std::string& doc, std::string& text, std::string& attr) {
    XercesDOMParser parser;
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    MemBufInputSource in(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "fuzz");
    try {
        parser.parse(in);
    } catch (...) {
        return false;
    }
    if (parser.getErrorCount() != 0 || !parser.getDocument()) return false;
    DOMElement* root = parser.getDocument()->getDocumentElement();
    if (!root) return false;
    XMLCh name[2] = {'a', 0};
    attr = utf8(root->getAttribute(name));
    text = utf8(root->getTextContent());
    return true;
}

std::string document(const std::string& value) {
    const std::string e = rptXmlEscape(value);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"" + e + "\">" + e + "</r>";
}

// True when XML carries the value through text and attribute unchanged.
bool xmlKeepsAsIs(const std::string& v) {
    for (size_t i = 0; i < v.size();) {
        const unsigned char c = static_cast<unsigned char>(v[i]);
        if (c < 0x20 || c == 0x7F) return false;  // controls, and the blanks an attribute normalises
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (n == 0 || c > 0xF4 || i + n > v.size()) return false;
        uint32_t cp = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
        for (size_t k = 1; k < n; ++k) {
            const unsigned char b = static_cast<unsigned char>(v[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF || (cp >= 0x80 && cp <= 0x9F)) return false;
        i += n;
    }
    return true;
}

void checkXml(const std::string& value) {
    std::string text, attr;
    const std::string doc = document(value);
    FUZZ_CHECK(parse(doc, text, attr), "an escaped value always parses");
    if (xmlKeepsAsIs(value)) {
        FUZZ_CHECK(text == value, "element text reads back as the value");
        FUZZ_CHECK(attr == value, "attribute reads back as the value");
    }
    std::string text2, attr2;
    FUZZ_CHECK(parse(document(text), text2, attr2), "what was read escapes and parses again");
    FUZZ_CHECK(text2 == text, "escaping what was read is stable");
}

// Decodes the entities htmlAttr writes.
std::string decodeHtml(const std::string& s) {
    static const struct {
        const char* entity;
        char c;
    } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string out;
    for (size_t i = 0; i < s.size();) {
        bool done = false;
        if (s[i] == '&') {
            for (const auto& e : kEntities) {
                const size_t n = std::strlen(e.entity);
                if (s.compare(i, n, e.entity) == 0) {
                    out += e.c;
                    i += n;
                    done = true;
                    break;
                }
            }
            FUZZ_CHECK(done, "every & in an attribute value starts an entity");
        }
        if (!done) out += s[i++];
    }
    return out;
}

void checkHtmlAttr(const std::string& value) {
    const std::string out = htmlAttr(value);
    FUZZ_CHECK(out.find_first_of("<>\"'") == std::string::npos, "no quote or angle bracket in an attribute value");
    std::string expected;
    for (char c : value) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 || c == '\t' || c == '\n' || c == '\r') expected += c;
    }
    FUZZ_CHECK(decodeHtml(out) == expected, "the attribute value decodes back to the value");
}

void checkHtmlText(const std::string& value) {
    static const char* const kBareTags[] = {"br", "sup", "sub", "li", "b", "strong", "i", "u", "em"};
    const std::string out = htmlText(value);
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '<') {
            size_t j = i + 1;
            if (j < out.size() && out[j] == '/') ++j;
            size_t close = out.find('>', j);
            FUZZ_CHECK(close != std::string::npos, "a tag in HTML text is closed");
            std::string name = out.substr(j, close - j);
            while (!name.empty() && (name.back() == '/' || name.back() == ' ')) name.pop_back();  // "<br />"
            for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            bool known = false;
            for (const char* t : kBareTags) known = known || name == t;
            FUZZ_CHECK(known, "only bare layout tags pass through HTML text");
        } else if (out[i] == '&') {
            size_t semi = out.find(';', i);
            FUZZ_CHECK(semi != std::string::npos && semi - i <= 10, "an & in HTML text starts an entity");
            for (size_t k = i + 1; k < semi; ++k)
                FUZZ_CHECK(std::isalnum(static_cast<unsigned char>(out[k])) || out[k] == '#', "entity name");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    XMLPlatformUtils::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string value(reinterpret_cast<const char*>(data), size);
    checkXml(value);
    const std::string cValue(value.c_str());  // the HTML escapers take C strings
    checkHtmlAttr(cValue);
    checkHtmlText(cValue);
    return 0;
}
