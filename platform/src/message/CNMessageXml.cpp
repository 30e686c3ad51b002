// XML form of platform messages: writer, Xerces-C reader and log redaction.
#include "CNMessageImpl.h"

#include "CNSafeXml.h"
#include "EvDebug.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <mutex>

XERCES_CPP_NAMESPACE_USE

const char* const CN_XML_DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";

// ----- Xerces-C set-up ------------------------------------------------------

bool CNXercesReady() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        try {
            // Reference counted by Xerces-C: the host's own initialisation and
            // termination (and Xalan's) leave this one in place.
            XMLPlatformUtils::Initialize();
            ok = true;
        } catch (...) {
            log_error("CNMessageBase", "Xerces-C could not be initialised");
        }
    });
    return ok;
}

namespace {

const char* const kMask = "****";
const int kMaxDepth = 64;

// The parser's UTF-16 text as UTF-8.  Encoded here rather than through a
// Xerces-C transcoder: one made for every name and value cost more than the
// rest of reading a message.  A lone surrogate (a parsed document holds
// none) becomes U+FFFD.
void appendUtf8(std::string& out, const XMLCh* s) {
    if (!s || !*s) return;
    for (const XMLCh* p = s; *p; ++p) {
        uint32_t c = *p;
        if (c < 0x80) {
            // A run of ASCII characters goes in by pieces of a buffer (most
            // texts are one run).
            char piece[64];
            size_t n = 0;
            for (; *p && *p < 0x80; ++p) {
                piece[n++] = static_cast<char>(*p);
                if (n == sizeof piece) {
                    out.append(piece, n);
                    n = 0;
                }
            }
            out.append(piece, n);
            --p;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        } else {
            if (c < 0x10000) {
                out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            } else {
                out.push_back(static_cast<char>(0xF0 | (c >> 18)));
                out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            }
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string toUtf8(const XMLCh* s) {
    std::string out;
    if (!s || !*s) return out;
    out.reserve(XMLString::stringLen(s));
    appendUtf8(out, s);
    return out;
}

struct XStr {
    explicit XStr(const std::string& s) : m_t(reinterpret_cast<const XMLByte*>(s.data()), s.size(), "UTF-8") {}
    const XMLCh* get() const { return m_t.str(); }

private:
    TranscodeFromStr m_t;
};

// Turns every parser error into an exception, so nothing half-read is used.
class ThrowingErrors : public HandlerBase {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException& e) override { throw e; }
    void fatalError(const SAXParseException& e) override { throw e; }
};

}  // namespace

// ----- reading a parsed document ---------------------------------------------

std::string CNXmlUtf8(const XMLCh* text) { return toUtf8(text); }

bool CNXmlAttribute(const DOMElement* element, const char* name, std::string& value) {
    if (!element || !name) return false;
    const DOMAttr* a = element->getAttributeNode(XStr(name).get());
    if (!a) return false;
    value = toUtf8(a->getValue());
    return true;
}

// ----- the parser of documents from outside ---------------------------------

namespace {

// The refusal of a value past its cap.
std::string valueCapPassed(const CNXmlLimits& limits) {
    return "a value of more than " + std::to_string(limits.maxValueBytes) + " bytes";
}

// Thrown out of the parse when a document passes a cap.
struct LimitPassed {
    std::string why;
};

// The caps checked as each part of a document is read, before it is built:
// elements, attributes and depth as each element is read; every other node
// that takes work (comment, processing instruction, CDATA section) counts
// against the element cap as it is read; and one value (an attribute value,
// a text, a CDATA section, a comment, a processing instruction) is refused
// as soon as it passes its length cap, a text as its pieces arrive.  Both
// readers (the DOM parser and the message reader) count through this.
class CapCounter {
public:
    explicit CapCounter(const CNXmlLimits& limits) : m_limits(limits) {}
    const CNXmlLimits& limits() const { return m_limits; }
    void restart() { m_nodes = m_attributes = m_textRun = 0; }

    // An element and its attributes, `depth` levels below the root (at most
    // the cap and one more are counted by the caller).
    void element(const RefVectorOf<XMLAttr>& attrs, XMLSize_t attrCount, size_t depth) {
        countNode();
        if (attrCount > m_limits.maxAttributesPerElement)
            throw LimitPassed{"more than " + std::to_string(m_limits.maxAttributesPerElement) +
                              " attributes in one element"};
        m_attributes += attrCount;
        if (m_attributes > m_limits.maxAttributes)
            throw LimitPassed{"more than " + std::to_string(m_limits.maxAttributes) + " attributes"};
        for (XMLSize_t i = 0; i < attrCount; ++i) checkValue(XMLString::stringLen(attrs.elementAt(i)->getValue()));
        if (depth > m_limits.maxDepth)
            throw LimitPassed{"elements nested more than " + std::to_string(m_limits.maxDepth) + " levels deep"};
    }
    void endElement() { m_textRun = 0; }
    // A text may come in pieces, which make one value; a CDATA section is a
    // node of its own.
    void characters(XMLSize_t length, bool cdataSection) {
        if (cdataSection) {
            countNode();
            checkValue(length);
        } else {
            m_textRun += length;
            checkValue(m_textRun);
        }
    }
    void comment(const XMLCh* comment) {
        countNode();
        checkValue(XMLString::stringLen(comment));
    }
    void instruction(const XMLCh* target, const XMLCh* data) {
        countNode();
        checkValue(XMLString::stringLen(target) + XMLString::stringLen(data));
    }

private:
    // A node that is not a text: a text after it is a new node.
    void countNode() {
        m_textRun = 0;
        if (++m_nodes > m_limits.maxElements)
            throw LimitPassed{"more than " + std::to_string(m_limits.maxElements) +
                              " elements, comments, processing instructions and CDATA sections"};
    }
    // Each character takes at least one byte as written: a value of more
    // UTF-16 units than the cap was written in more bytes than the cap.
    void checkValue(size_t length) const {
        if (length > m_limits.maxValueBytes) throw LimitPassed{valueCapPassed(m_limits)};
    }

    const CNXmlLimits m_limits;
    size_t m_nodes = 0;
    size_t m_attributes = 0;
    size_t m_textRun = 0;
};

// The DOM parser with the caps counted as each part is read.
class CappedDomParser : public XercesDOMParser {
public:
    explicit CappedDomParser(const CNXmlLimits& limits) : m_caps(limits) {}
    void restart() { m_caps.restart(); }

    void startElement(const XMLElementDecl& decl, const unsigned int urlId, const XMLCh* const prefix,
                      const RefVectorOf<XMLAttr>& attrs, const XMLSize_t attrCount, const bool isEmpty,
                      const bool isRoot) override {
        // The levels above the new element: at most the cap and one more
        // are walked.
        const size_t maxDepth = m_caps.limits().maxDepth;
        size_t depth = 0;
        for (DOMNode* n = isRoot ? nullptr : fCurrentParent;
             n && n->getNodeType() == DOMNode::ELEMENT_NODE && depth <= maxDepth; n = n->getParentNode())
            ++depth;
        m_caps.element(attrs, attrCount, depth);
        XercesDOMParser::startElement(decl, urlId, prefix, attrs, attrCount, isEmpty, isRoot);
    }

    void endElement(const XMLElementDecl& decl, const unsigned int urlId, const bool isRoot,
                    const XMLCh* const prefix) override {
        m_caps.endElement();
        XercesDOMParser::endElement(decl, urlId, isRoot, prefix);
    }

    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override {
        m_caps.characters(length, cdataSection);
        XercesDOMParser::docCharacters(chars, length, cdataSection);
    }

    void docComment(const XMLCh* const comment) override {
        m_caps.comment(comment);
        XercesDOMParser::docComment(comment);
    }

    void docPI(const XMLCh* const target, const XMLCh* const data) override {
        m_caps.instruction(target, data);
        XercesDOMParser::docPI(target, data);
    }

private:
    CapCounter m_caps;
};

// An upper bound of the attributes of a document, from its bytes: each has
// its "=", which is the byte 0x3D in the ASCII family and in UTF-16 and
// UTF-32, and 0x7E in EBCDIC.
size_t attributeBound(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += (c == 0x3D || c == 0x7E) ? 1 : 0;
    return n;
}

// Whether the bytes of a document are read in an encoding of the ASCII
// family (UTF-8, the ISO 8859 sets, ...), where '<', '>', quotes and the
// marks of comments, CDATA sections and processing instructions are the
// bytes of those characters: not UTF-16 or UTF-32 (a zero byte or a byte
// order mark in the first two bytes) and not EBCDIC ("<?" as 0x4C 0x6F).
bool asciiFamily(const std::string& text) {
    if (text.size() < 2) return true;
    const unsigned char a = static_cast<unsigned char>(text[0]), b = static_cast<unsigned char>(text[1]);
    if (a == 0 || b == 0) return false;
    if ((a == 0xFE && b == 0xFF) || (a == 0xFF && b == 0xFE)) return false;
    return !(a == 0x4C && b == 0x6F);
}

// Whether a value of a document in the ASCII family is written in more than
// `cap` bytes: an attribute value, a text between two marks, a CDATA
// section, a comment or a processing instruction.  One pass over the bytes,
// so a document with one huge value is refused before the parser copies it
// (the parser reads a start tag or a CDATA section whole before it reports
// it).  A malformed document is measured as far as it goes; the parser
// then says what is wrong with it.
bool valueWrittenLonger(const std::string& t, size_t cap) {
    const size_t n = t.size();
    size_t i = 0;
    // The run from `from` to the mark `close` (or the end) is one value;
    // i moves past the mark.
    auto runTo = [&](size_t from, const char* close) {
        const size_t end = std::min(t.find(close, from), n);
        i = end == n ? n : end + std::strlen(close);
        return end - from > cap;
    };
    while (i < n) {
        if (t[i] != '<') {
            if (runTo(i, "<")) return true;
            if (i < n) --i;  // back on the '<'
            continue;
        }
        if (t.compare(i, 4, "<!--") == 0) {
            if (runTo(i + 4, "-->")) return true;
        } else if (t.compare(i, 9, "<![CDATA[") == 0) {
            if (runTo(i + 9, "]]>")) return true;
        } else if (t.compare(i, 2, "<?") == 0) {
            if (runTo(i + 2, "?>")) return true;
        } else {
            // A tag: its quoted attribute values, up to its '>'.
            for (++i; i < n && t[i] != '>' && t[i] != '<';) {
                if (t[i] == '"' || t[i] == '\'') {
                    const char quote[2] = {t[i], 0};
                    if (runTo(i + 1, quote)) return true;
                } else {
                    ++i;
                }
            }
            if (i < n && t[i] == '>') ++i;
        }
    }
    return false;
}

// The checks of a document's bytes before it is parsed: true, with the
// reason, when it is refused.
bool refusedBeforeParse(const std::string& text, const CNXmlLimits& limits, std::string& why) {
    if (text.size() > limits.maxBytes) {
        why = "more than " + std::to_string(limits.maxBytes) + " bytes";
        return true;
    }
    // A quick refusal of the plain form; any other spelling (another
    // encoding) is refused after the parse.
    if (text.find("<!DOCTYPE") != std::string::npos) {
        why = "document type declarations are not accepted";
        return true;
    }
    // A document no longer than a cap holds no value and no count of "="
    // past it: the scans are for larger ones.
    if (text.size() > limits.maxValueBytes && asciiFamily(text) && valueWrittenLonger(text, limits.maxValueBytes)) {
        why = valueCapPassed(limits);
        return true;
    }
    if (text.size() > limits.maxAttributes && attributeBound(text) > limits.maxAttributes) {
        why = "more than " + std::to_string(limits.maxAttributes) + " attributes";
        return true;
    }
    return false;
}

// The settings of a parser of documents from outside: no validation, DTD
// or external entity, bounded entity expansion, every error thrown.
template <class Parser>
void refuseOutsideParts(Parser& parser, SecurityManager& security, ErrorHandler& errors, const CNXmlLimits& limits) {
    security.setEntityExpansionLimit(limits.maxEntityExpansions);
    parser.setValidationScheme(Parser::Val_Never);
    parser.setDoNamespaces(false);
    parser.setDoSchema(false);
    parser.setLoadExternalDTD(false);
    parser.setSkipDTDValidation(true);
    parser.setDisableDefaultEntityResolution(true);
    parser.setSecurityManager(&security);
    parser.setErrorHandler(&errors);
}

// The reason of a parse that ended in an exception, for the rethrown
// exception being handled.
std::string parseFailure() {
    try {
        throw;
    } catch (const LimitPassed& e) {
        return e.why;
    } catch (const SAXParseException& e) {
        return "line " + std::to_string(e.getLineNumber()) + ": " + toUtf8(e.getMessage());
    } catch (const XMLException& e) {
        return toUtf8(e.getMessage());
    } catch (const DOMException& e) {
        return "DOM error " + std::to_string(e.code);
    } catch (const OutOfMemoryException&) {
        return "out of memory";
    } catch (...) {
        return "parser failure";
    }
}

}  // namespace

struct CNSafeXmlParser::Impl {
    explicit Impl(const CNXmlLimits& l) : limits(l), parser(l) {
        refuseOutsideParts(parser, security, errors, l);
        parser.setCreateEntityReferenceNodes(false);
    }
    const CNXmlLimits limits;
    SecurityManager security;
    ThrowingErrors errors;
    CappedDomParser parser;
};

CNSafeXmlParser::CNSafeXmlParser(const CNXmlLimits& limits) : m_impl(new Impl(limits)) {}
CNSafeXmlParser::~CNSafeXmlParser() = default;

DOMDocument* CNSafeXmlParser::parse(const std::string& text, std::string& why) {
    const CNXmlLimits& limits = m_impl->limits;
    XercesDOMParser& parser = m_impl->parser;
    if (refusedBeforeParse(text, limits, why)) return nullptr;
    m_impl->parser.restart();
    try {
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "document", false);
        parser.parse(src);
    } catch (...) {
        why = parseFailure();
        parser.resetDocumentPool();
        return nullptr;
    }
    DOMDocument* doc = parser.getDocument();
    if (parser.getErrorCount() != 0 || !doc || !doc->getDocumentElement()) {
        why = "not a well-formed document";
        return nullptr;
    }
    if (doc->getDoctype()) {
        why = "document type declarations are not accepted";
        return nullptr;
    }
    return doc;
}

namespace {

// ----- writer -----------------------------------------------------------------

// Checks UTF-8 and the XML 1.0 character range.
bool xmlText(const std::string& s) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size();
    for (size_t i = 0; i < n;) {
        unsigned c = p[i];
        uint32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else
            return false;
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        static const uint32_t minOf[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minOf[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp < 0x20 && cp != 0x9 && cp != 0xA && cp != 0xD) return false;
        if (cp == 0xFFFE || cp == 0xFFFF) return false;
        i += len;
    }
    return true;
}

// Escaping as Xerces-C's serialiser does it.
void escapeAttr(std::string& out, const std::string& s) {
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '"': out += "&quot;"; break;
            case '\t': out += "&#x9;"; break;
            case '\n': out += "&#xA;"; break;
            case '\r': out += "&#xD;"; break;
            default: out += c;
        }
    }
}

void escapeText(std::string& out, const std::string& s) {
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\r': out += "&#xD;"; break;
            default: out += c;
        }
    }
}

std::string doubleText(double d) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

std::string scalarText(const CNFieldDesc& f, const CNFieldValue& v) {
    switch (f.type) {
        case CNFieldType::UInt64: return std::to_string(static_cast<uint64_t>(v.i));
        case CNFieldType::Bool: return v.i ? "true" : "false";
        case CNFieldType::Double: return doubleText(v.d);
        case CNFieldType::String:
        case CNFieldType::PString: return v.s;
        default: return std::to_string(v.i);
    }
}

bool masked(const CNFieldDesc& f, bool redact) {
    return redact && (f.type == CNFieldType::PString || cnmsg::passwordLikeName(f.name));
}

// The forms the writer writes: the document, the document with its
// credentials masked, and the log form, which is byte for byte what the
// masking of the parsed document (CNRedactXml) makes of the document: a
// masked list entry that is empty stays empty, a number list named like a
// credential is masked, and whatever that masking could read otherwise (a
// value the document cannot carry, a contained message of another class
// than its field names) fails, so that the caller takes that road instead.
enum class WriteForm { Document, Redacted, LogForm };

bool writeElement(std::string& out, const CNMessageBase& m, const std::string& name, WriteForm form, int depth,
                  std::string& why) {
    if (depth > kMaxDepth) {
        why = "messages nested too deep";
        return false;
    }
    const CNMessageDesc* d = m.description();
    if (!d) {
        why = "message without a class";
        return false;
    }
    const bool redact = form != WriteForm::Document;
    const bool logForm = form == WriteForm::LogForm;
    const auto& values = CNMessageAccess::impl(m).values;
    out += '<';
    out += name;
    bool children = false;
    // Attributes in name order, as a Xerces-C DOM holds and writes them.
    std::vector<std::pair<const CNFieldDesc*, const CNFieldValue*>> attrs;
    for (const auto& kv : values) {
        const CNFieldDesc* f = d->byIndex(kv.first);
        if (!f) continue;
        if (!f->isScalar()) {
            children = true;
            continue;
        }
        attrs.emplace_back(f, &kv.second);
    }
    std::sort(attrs.begin(), attrs.end(), [](const auto& a, const auto& b) { return a.first->name < b.first->name; });
    for (const auto& [f, value] : attrs) {
        if (logForm && !xmlText(scalarText(*f, *value))) {
            why = "field [" + f->name + "] holds a text that XML cannot carry";
            return false;
        }
        std::string text = masked(*f, redact) ? std::string(kMask) : scalarText(*f, *value);
        if (redact) text = cnmsg::stripUrlUserInfo(text);
        if (!xmlText(text)) {
            why = "field [" + f->name + "] holds a text that XML cannot carry";
            return false;
        }
        out += ' ';
        out += f->name;
        out += "=\"";
        escapeAttr(out, text);
        out += '"';
    }
    if (!children) {
        out += "/>";
        return true;
    }
    out += '>';
    for (const auto& kv : values) {
        const CNFieldDesc* f = d->byIndex(kv.first);
        if (!f || f->isScalar()) continue;
        const CNFieldValue& v = kv.second;
        switch (f->type) {
            case CNFieldType::Object:
            case CNFieldType::ObjectList:
                for (const CNMessageBase& sub : v.objs) {
                    if (logForm && sub.description() != CNMessageRegistry::byName(f->contained)) {
                        why = "field [" + f->name + "] holds a message of another class";
                        return false;
                    }
                    if (!writeElement(out, sub, f->name, form, depth + 1, why)) return false;
                }
                break;
            case CNFieldType::StringList:
                for (const std::string& s : v.strs) {
                    const std::string text = logForm && s.empty() ? s
                                             : masked(*f, redact) ? std::string(kMask)
                                             : redact             ? cnmsg::stripUrlUserInfo(s)
                                                                  : s;
                    if (!xmlText(text) || (logForm && !xmlText(s))) {
                        why = "list [" + f->name + "] holds a text that XML cannot carry";
                        return false;
                    }
                    if (text.empty()) {
                        out += '<' + f->name + "/>";
                    } else {
                        out += '<' + f->name + '>';
                        escapeText(out, text);
                        out += "</" + f->name + '>';
                    }
                }
                break;
            case CNFieldType::IntList:
                for (int64_t i : v.ints)
                    out += '<' + f->name + '>' +
                           (logForm && cnmsg::passwordLikeName(f->name) ? std::string(kMask) : std::to_string(i)) +
                           "</" + f->name + '>';
                break;
            default: break;
        }
    }
    out += "</" + name + '>';
    return true;
}

// ----- reader -----------------------------------------------------------------

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool parseInt(const std::string& text, CNFieldType type, int64_t& out) {
    std::string t = trimmed(text);
    if (type == CNFieldType::Bool) {
        if (t == "true" || t == "1") {
            out = 1;
            return true;
        }
        if (t == "false" || t == "0") {
            out = 0;
            return true;
        }
        return false;
    }
    const char* b = t.data();
    const char* e = b + t.size();
    if (type == CNFieldType::UInt64) {
        uint64_t u = 0;
        auto r = std::from_chars(b, e, u);
        if (t.empty() || r.ec != std::errc() || r.ptr != e) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    int64_t v = 0;
    auto r = std::from_chars(b, e, v);
    if (t.empty() || r.ec != std::errc() || r.ptr != e) return false;
    if (type == CNFieldType::Int32 && (v < INT32_MIN || v > INT32_MAX)) return false;
    if (type == CNFieldType::UInt32 && (v < 0 || v > static_cast<int64_t>(UINT32_MAX))) return false;
    out = v;
    return true;
}

bool parseDouble(const std::string& text, double& out) {
    std::string t = trimmed(text);
    const char* b = t.data();
    const char* e = b + t.size();
    auto r = std::from_chars(b, e, out);
    return !t.empty() && r.ec == std::errc() && r.ptr == e;
}

bool hasElementChild(const DOMElement* e) {
    for (const DOMNode* n = e->getFirstChild(); n; n = n->getNextSibling()) {
        if (n->getNodeType() == DOMNode::ELEMENT_NODE) return true;
    }
    return false;
}

// The reader of message documents: Xerces-C's scanner with the settings and
// caps of documents from outside (CapCounter), filling the message as the
// elements are read, without a DOM.  What it accepts and the reason it gives
// are those of reading the parsed document: a parse fault or a cap passed
// anywhere in the document comes first, then a document type, then the
// first wrong field in document order (attributes in name order, as a DOM
// holds them).  After a wrong field the rest is still parsed and counted,
// and nothing more is filled.  One reader serves a thread, document after
// document.
class MessageReader : public SAXParser {
public:
    MessageReader() : m_caps(CNXmlLimits::forMessages()) {
        refuseOutsideParts(*this, m_security, m_errors, m_caps.limits());
        // The scanner reports the document (and its document type) to this
        // reader only while a document handler (and a DTD handler) is set;
        // the overrides below take the reports, so the handler's own are
        // not called (and do nothing).
        setDocumentHandler(&m_errors);
        setDTDHandler(&m_errors);
    }

    // True with `out` a message of the class `desc` (or, without one, of the
    // root's class); false with the reason.  False and `broken` when the
    // parse ended in an exception: the reader is then not used again.
    bool read(const std::string& xml, const CNMessageDesc* desc, CNMessageBase& out, std::string& why, bool& broken) {
        if (refusedBeforeParse(xml, m_caps.limits(), why)) return false;
        m_caps.restart();
        m_desc = desc;
        m_root = CNMessageBase();
        m_open.clear();
        m_text.clear();
        m_why.clear();
        m_depth = m_skip = 0;
        m_rootSeen = m_doctype = m_wrong = false;
        try {
            MemBufInputSource src(reinterpret_cast<const XMLByte*>(xml.data()), xml.size(), "document", false);
            parse(src);
        } catch (...) {
            why = parseFailure();
            broken = true;
            return false;
        }
        if (!m_rootSeen)
            why = "not a well-formed document";
        else if (m_doctype)
            why = "document type declarations are not accepted";
        else if (m_wrong)
            why = m_why;
        else {
            out = std::move(m_root);
            return true;
        }
        return false;
    }

    void startElement(const XMLElementDecl& decl, const unsigned int, const XMLCh* const,
                      const RefVectorOf<XMLAttr>& attrs, const XMLSize_t attrCount, const bool isEmpty,
                      const bool isRoot) override {
        m_caps.element(attrs, attrCount, isRoot ? 0 : m_depth);
        ++m_depth;
        if (isRoot) m_rootSeen = true;
        if (m_wrong || m_skip || !begin(decl, attrs, attrCount, isRoot)) ++m_skip;
        if (isEmpty) end();
    }

    void endElement(const XMLElementDecl&, const unsigned int, const bool, const XMLCh* const) override { end(); }

    void docCharacters(const XMLCh* const chars, const XMLSize_t length, const bool cdataSection) override {
        m_caps.characters(length, cdataSection);
        if (!m_wrong && !m_skip && !m_open.empty() && m_open.back().list) m_text.append(chars, length);
    }

    void docComment(const XMLCh* const comment) override { m_caps.comment(comment); }
    void docPI(const XMLCh* const target, const XMLCh* const data) override { m_caps.instruction(target, data); }
    void doctypeDecl(const DTDElementDecl&, const XMLCh* const, const XMLCh* const, const bool, const bool) override {
        m_doctype = true;
    }

private:
    // An open element that is read: a message, or an entry of a text or
    // integer list (its field).
    struct Open {
        CNMessageBase* message;
        const CNFieldDesc* list;
    };

    // The first wrong field: the document is refused for it, unless the
    // parse ends in a fault.  False, for the element being begun.
    bool wrong(std::string why) {
        m_wrong = true;
        m_why = std::move(why);
        return false;
    }

    // An element to read: true when it is open for reading, false when it
    // is not read (a field this installation does not describe, or wrong).
    bool begin(const XMLElementDecl& decl, const RefVectorOf<XMLAttr>& attrs, XMLSize_t attrCount, bool isRoot) {
        if (isRoot) {
            const std::string& name = utf8Name(decl.getFullName());
            const CNMessageDesc* d = m_desc ? m_desc : CNMessageRegistry::byXmlName(name);
            if (!d) return wrong("no message class for root [" + name + "]");
            if (name != d->xmlName) return wrong("root [" + name + "] is not [" + d->xmlName + "]");
            m_root = CNMessageBase(d);
            return beginMessage(m_root, attrs, attrCount);
        }
        const Open& parent = m_open.back();
        if (parent.list) {
            return wrong("list [" + parent.list->name + "]: entry is not " +
                         (parent.list->type == CNFieldType::StringList ? "a text" : "an integer"));
        }
        // The field's name is the element's.
        const CNFieldDesc* f = fieldNamed(parent.message->description(), decl.getFullName());
        if (!f) return false;
        const std::string& name = f->name;
        auto& values = CNMessageAccess::impl(*parent.message).values;
        switch (f->type) {
            case CNFieldType::Object:
            case CNFieldType::ObjectList: {
                const CNMessageDesc* sd = cnmsg::containedClass(f);
                if (!sd) return wrong("class [" + f->contained + "] is not described");
                CNFieldValue& v = values[f->index];
                if (f->type == CNFieldType::Object && !v.objs.empty()) return wrong("field [" + name + "] given twice");
                v.objs.emplace_back(sd);
                return beginMessage(v.objs.back(), attrs, attrCount);
            }
            case CNFieldType::StringList:
            case CNFieldType::IntList:
                m_text.clear();
                m_open.push_back({nullptr, f});
                return true;
            default: return wrong("field [" + name + "] given as an element");
        }
    }

    // A message element: its attributes are its scalar fields.
    bool beginMessage(CNMessageBase& m, const RefVectorOf<XMLAttr>& attrs, XMLSize_t attrCount) {
        if (m_open.size() > static_cast<size_t>(kMaxDepth)) return wrong("messages nested too deep");
        const CNMessageDesc* d = m.description();
        auto& known = m_known;
        known.clear();
        for (XMLSize_t i = 0; i < attrCount; ++i) {
            const XMLAttr* a = attrs.elementAt(i);
            if (const CNFieldDesc* f = fieldNamed(d, a->getQName())) known.emplace_back(f, a);
        }
        std::sort(known.begin(), known.end(),
                  [](const auto& x, const auto& y) { return x.first->name < y.first->name; });
        auto& values = CNMessageAccess::impl(m).values;
        for (const auto& [f, a] : known) {
            if (!f->isScalar()) return wrong("field [" + f->name + "] given as an attribute");
            std::string text = toUtf8(a->getValue());
            // The number is read before its field is made (a wrong one
            // leaves none); the message is new, so each field is made once,
            // in place.
            const bool isText = f->isText();
            int64_t i = 0;
            double d = 0;
            if (!isText && f->type == CNFieldType::Double && !parseDouble(text, d))
                return wrong("field [" + f->name + "]: not a number");
            if (!isText && f->type != CNFieldType::Double && !parseInt(text, f->type, i))
                return wrong("field [" + f->name + "] is not a " + std::string(CNFieldTypeName(f->type)));
            CNFieldValue& v = values[f->index];
            if (isText) {
                v.s = std::move(text);
            } else {
                v.i = i;
                v.d = d;
            }
        }
        m_open.push_back({&m, nullptr});
        return true;
    }

    void end() {
        m_caps.endElement();
        --m_depth;
        if (m_skip) {
            --m_skip;
            return;
        }
        const Open open = m_open.back();
        m_open.pop_back();
        if (m_wrong || !open.list) return;
        const std::string text = toUtf8(m_text.c_str());
        m_text.clear();
        auto& v = CNMessageAccess::impl(*m_open.back().message).values[open.list->index];
        if (open.list->type == CNFieldType::StringList) {
            v.strs.push_back(text);
            return;
        }
        int64_t i = 0;
        if (parseInt(text, CNFieldType::Int64, i))
            v.ints.push_back(i);
        else
            wrong("list [" + open.list->name + "]: entry is not an integer");
    }

    // The field of class d that an attribute or element names, found by the parser's
    // UTF-16 name in a table kept per reader before the class's own look-up
    // by the UTF-8 name (a task list's task has a hundred attributes, of the
    // same few names task after task).  A description, once known, stays for
    // the life of the process; a slot is only a hint, checked by the name.
    const CNFieldDesc* fieldNamed(const CNMessageDesc* d, const XMLCh* name) {
        uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(d)) * 0x9E3779B97F4A7C15ull;
        size_t n = 0;
        for (; name[n]; ++n) h = (h ^ name[n]) * 1099511628211ull;
        FieldSlot& slot = m_fieldSlots[(h >> 32) % kFieldSlots];
        if (slot.field && slot.desc == d && slot.field->name.size() == n) {
            const std::string& known = slot.field->name;
            size_t i = 0;
            while (i < n && name[i] == static_cast<unsigned char>(known[i])) ++i;
            if (i == n) return slot.field;
        }
        const CNFieldDesc* f = d->byName(utf8Name(name));
        if (f) slot = FieldSlot{d, f};
        return f;
    }

    // A name as UTF-8, in a buffer kept from name to name.
    const std::string& utf8Name(const XMLCh* name) {
        m_name.clear();
        appendUtf8(m_name, name);
        return m_name;
    }

    CapCounter m_caps;
    SecurityManager m_security;
    ThrowingErrors m_errors;
    const CNMessageDesc* m_desc = nullptr;
    CNMessageBase m_root;
    std::vector<Open> m_open;
    std::basic_string<XMLCh> m_text;  // of the open list entry
    std::string m_why;
    std::string m_name;
    std::vector<std::pair<const CNFieldDesc*, const XMLAttr*>> m_known;  // of the element being begun
    struct FieldSlot {
        const CNMessageDesc* desc = nullptr;
        const CNFieldDesc* field = nullptr;
    };
    static constexpr size_t kFieldSlots = 256;
    FieldSlot m_fieldSlots[kFieldSlots];  // fieldNamed's
    size_t m_depth = 0;  // open elements
    size_t m_skip = 0;   // open elements not read (unknown fields, or all after a wrong field)
    bool m_rootSeen = false, m_doctype = false, m_wrong = false;
};

// Reads a message document with the thread's reader (a new one when the
// thread's is in use or was left broken by an exception).
bool readMessage(const std::string& xml, const CNMessageDesc* desc, CNMessageBase& out, std::string& why) {
    thread_local std::unique_ptr<MessageReader> kept;
    thread_local bool busy = false;
    if (busy) {
        MessageReader own;
        bool broken = false;
        return own.read(xml, desc, out, why, broken);
    }
    if (!kept) kept.reset(new MessageReader());
    busy = true;
    bool broken = false;
    const bool ok = kept->read(xml, desc, out, why, broken);
    busy = false;
    if (broken) kept.reset();
    return ok;
}

// ----- redaction of raw documents --------------------------------------------

// Comments and processing instructions are no part of a message and could
// carry anything in the clear: the redacted form leaves them out.  True when
// the node was removed.
bool dropFromLog(DOMNode* n) {
    if (n->getNodeType() != DOMNode::COMMENT_NODE && n->getNodeType() != DOMNode::PROCESSING_INSTRUCTION_NODE)
        return false;
    n->getParentNode()->removeChild(n)->release();
    return true;
}

void redactDom(DOMElement* el, const CNMessageDesc* d, int depth) {
    if (depth > kMaxDepth) return;
    DOMNamedNodeMap* attrs = el->getAttributes();
    XStr mask(kMask);
    for (XMLSize_t i = 0; attrs && i < attrs->getLength(); ++i) {
        DOMNode* a = attrs->item(i);
        std::string name = toUtf8(a->getNodeName());
        const CNFieldDesc* f = d ? d->byName(name) : nullptr;
        if ((f && f->type == CNFieldType::PString) || cnmsg::passwordLikeName(name)) {
            a->setNodeValue(mask.get());
        } else {
            const std::string value = toUtf8(a->getNodeValue());
            const std::string stripped = cnmsg::stripUrlUserInfo(value);
            if (stripped != value) a->setNodeValue(XStr(stripped).get());
        }
    }
    for (DOMNode* n = el->getFirstChild(), *next = nullptr; n; n = next) {
        next = n->getNextSibling();
        if (dropFromLog(n)) continue;
        if (n->getNodeType() == DOMNode::TEXT_NODE || n->getNodeType() == DOMNode::CDATA_SECTION_NODE) {
            const std::string value = toUtf8(n->getNodeValue());
            const std::string stripped = cnmsg::stripUrlUserInfo(value);
            if (stripped != value) n->setNodeValue(XStr(stripped).get());
            continue;
        }
        if (n->getNodeType() != DOMNode::ELEMENT_NODE) continue;
        DOMElement* c = static_cast<DOMElement*>(n);
        std::string name = toUtf8(c->getTagName());
        const CNFieldDesc* f = d ? d->byName(name) : nullptr;
        const CNMessageDesc* sd = (f && !f->contained.empty()) ? CNMessageRegistry::byName(f->contained) : nullptr;
        if (cnmsg::passwordLikeName(name) && !hasElementChild(c)) {
            // A leaf named like a credential: its text is the secret; its
            // attributes go by their own names (a "credentials" element
            // keeps its user name, loses its password).
            redactDom(c, sd, depth + 1);
            if (c->getFirstChild()) c->setTextContent(mask.get());
            continue;
        }
        redactDom(c, sd, depth + 1);
    }
}

bool nameChar(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':'; }

// For text that is not XML: masks the value after every password-like name
// written as name="v", name='v', name=v or <name>v<.
std::string redactNamedValues(const std::string& s) {
    std::string out;
    size_t i = 0, n = s.size();
    while (i < n) {
        if (!nameChar(s[i])) {
            out += s[i++];
            continue;
        }
        size_t b = i;
        while (i < n && nameChar(s[i])) ++i;
        std::string name = s.substr(b, i - b);
        out += name;
        if (!cnmsg::passwordLikeName(name)) continue;
        size_t j = i;
        while (j < n && (s[j] == ' ' || s[j] == '\t')) ++j;
        if (j < n && (s[j] == '=' || (s[j] == '>' && b > 0 && s[b - 1] == '<'))) {
            char opener = s[j];
            out.append(s, i, j + 1 - i);
            ++j;
            if (opener == '=') {
                while (j < n && (s[j] == ' ' || s[j] == '\t')) ++j;
                if (j < n && (s[j] == '"' || s[j] == '\'')) {
                    char q = s[j];
                    size_t e = s.find(q, j + 1);
                    out += q;
                    out += kMask;
                    if (e == std::string::npos) return out;
                    out += q;
                    i = e + 1;
                    continue;
                }
                size_t e = j;
                while (e < n && !isspace(static_cast<unsigned char>(s[e])) && s[e] != '&' && s[e] != ';' &&
                       s[e] != ',' && s[e] != '>' && s[e] != '/')
                    ++e;
                out += kMask;
                i = e;
            } else {
                size_t e = s.find('<', j);
                out += kMask;
                if (e == std::string::npos) return out;
                i = e;
            }
        }
    }
    return out;
}

}  // namespace

// ----- CNMessageBase members ------------------------------------------------------

int CNMessageBase::serialize(std::string& xml, bool) const {
    xml.clear();
    std::string out = CN_XML_DECLARATION;
    std::string why;
    if (!m_desc || !writeElement(out, *this, m_desc->xmlName, WriteForm::Document, 0, why)) {
        log_error("CNMessageBase::serialize", "[%s]: %s", getClassName().c_str(),
                  m_desc ? why.c_str() : "message without a class");
        return 1;
    }
    xml.swap(out);
    return 0;
}

std::string CNMessageBase::toXml() const {
    std::string xml;
    serialize(xml);
    return xml;
}

std::string CNMessageBase::toRedactedXml() const {
    std::string out = CN_XML_DECLARATION;
    std::string why;
    if (!m_desc || !writeElement(out, *this, m_desc->xmlName, WriteForm::Redacted, 0, why)) return std::string();
    return out;
}

int CNMessageBase::unserialize(const std::string& xml) {
    if (!CNXercesReady()) return 1;
    std::string why;
    CNMessageBase fresh;
    if (readMessage(xml, m_desc, fresh, why)) {
        *this = std::move(fresh);
        return 0;
    }
    log_error("CNMessageBase::unserialize", "[%s]: %s", m_desc ? m_desc->name.c_str() : "?", why.c_str());
    return 1;
}

// The scan above, then the user information of the URLs in the text.
static std::string redactByScan(const std::string& s) { return cnmsg::stripUrlUserInfo(redactNamedValues(s)); }

std::string CNXmlForLog(const std::string& xml, size_t maxBytes) { return logValue(CNRedactXml(xml), maxBytes); }

std::string CNMessageForLog(const CNMessageBase& message, size_t maxBytes) {
    const CNMessageDesc* d = message.description();
    if (d && CNMessageRegistry::byXmlName(d->xmlName) == d) {
        std::string out = CN_XML_DECLARATION;
        std::string why;
        if (writeElement(out, message, d->xmlName, WriteForm::LogForm, 0, why)) return logValue(out, maxBytes);
    }
    std::string xml;
    message.serialize(xml);
    return CNXmlForLog(xml, maxBytes);
}

std::string CNRedactXml(const std::string& xml) {
    if (CNXercesReady()) {
        try {
            CNSafeXmlParser parser;
            std::string why;
            DOMDocument* doc = parser.parse(xml, why);
            if (doc) {
                for (DOMNode* n = doc->getFirstChild(), *next = nullptr; n; n = next) {
                    next = n->getNextSibling();
                    dropFromLog(n);
                }
                DOMElement* root = doc->getDocumentElement();
                redactDom(root, CNMessageRegistry::byXmlName(toUtf8(root->getTagName())), 0);
                XMLCh ls[] = {chLatin_L, chLatin_S, chNull};
                DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(ls);
                DOMLSSerializer* ser = impl->createLSSerializer();
                DOMLSOutput* out = impl->createLSOutput();
                MemBufFormatTarget target;
                out->setByteStream(&target);
                XStr utf8("UTF-8");
                out->setEncoding(utf8.get());
                bool ok = ser->write(doc, out);
                out->release();
                ser->release();
                if (ok) return std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
            }
        } catch (...) {}
    }
    return redactByScan(xml);
}
