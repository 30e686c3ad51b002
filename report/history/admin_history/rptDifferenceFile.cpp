// The walk of a fetched difference file (see rptDifferenceFile.h).
#include "rptDifferenceFile.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "CNMessageBase.h"
#include "CNSafeXml.h"
#include "EvDebug.h"
#include "YvPortability.h"

using namespace xercesc;

namespace rptdiff {
namespace {

// Turns the text of a fetched XML difference file into Pair or File records and hands each
// complete one to a callback. The walk checks the size, strips the text, has a capped parser build
// the document tree, checks the root's name and then makes one pass over the root's children for
// pairs or for files. The caller's Walk counts the records the callback accepted. Attribute values
// are passed on as raw strings; the two converters turn such strings into numbers and times.
const char* const fn = "parseXMLForDVReport";

// The transcoded buffer belongs to Xerces, so XMLString::release must free it, and only after its
// text has been copied. A null input gives an empty string.
std::string narrow(const XMLCh* s) {
    if (!s) return std::string();
    char* t = XMLString::transcode(s);
    std::string out = t ? t : "";
    XMLString::release(&t);
    return out;
}

bool sameNoCase(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// An attribute of an element; false when it is absent.
bool attribute(DOMElement* e, const char* name, std::string& value) {
    XMLCh* n = XMLString::transcode(name);
    // Asking for the node tells an absent attribute from an empty one; getAttribute would return
    // an empty string for both.
    const DOMAttr* a = e->getAttributeNode(n);
    XMLString::release(&n);
    if (!a) return false;
    value = narrow(a->getValue());
    return true;
}

// The first two element children (whitespace between them skipped).
int firstTwoElements(DOMNode* parent, DOMElement* out[2]) {
    int n = 0;
    // Stopping at two keeps the writes inside out; a third element goes unnoticed.
    for (DOMNode* c = parent->getFirstChild(); c && n < 2; c = c->getNextSibling())
        if (c->getNodeType() == DOMNode::ELEMENT_NODE) out[n++] = static_cast<DOMElement*>(c);
    return n;
}

// Stops at the first absent attribute, so after false the copy may be partly filled and must not
// be used.
bool copyOf(DOMElement* e, Copy& c) {
    return attribute(e, "FullItemName", c.name) && attribute(e, "FileSize", c.size) &&
           attribute(e, "CompressedFileSize", c.compressed) && attribute(e, "LastWriteTime", c.time) &&
           attribute(e, "Attributes", c.attrs);
}

}  // namespace

long long unixTimeOf(const std::string& text) {
    errno = 0;
    // Base 0 also accepts a 0x prefix for hexadecimal and a leading 0 for octal. Text that is no
    // number gives 0 and leaves at the next line.
    const unsigned long long ticks = std::strtoull(text.c_str(), nullptr, 0);
    if (ticks == 0) return 0;
    // Larger values would not fit the signed result; strtoull's overflow value ends here too.
    if (ticks >= 0x7FFFFFFFFFFFFFFFULL) return 0x7FFFFFFFFFFFFFFFLL;
    // A file written before 1970 is a time before 0 (shown as not available),
    // never the unsigned difference wrapped into the far future.
    constexpr unsigned long long kUnixEpochTicks = 116444736000000000ULL;
    // Rounds away from zero, so one tick before 1970 gives (1 + 9999999) / 10000000 = 1, hence -1
    // and not 0, which stands for no time.
    if (ticks < kUnixEpochTicks) return -static_cast<long long>((kUnixEpochTicks - ticks + 9999999ULL) / 10000000ULL);
    return static_cast<long long>((ticks - kUnixEpochTicks) / 10000000ULL);
}

// A caller cannot tell a refused text from a real 0.
long long fileNumber(const std::string& text, long long max) {
    long long value = 0;
    return platform::parseDecimal(text, 0, max, value) ? value : 0;
}

Result walkDifferenceFile(int jobId, const std::string& fetched, bool pairs, const std::function<bool(const Pair&)>& row,
                          const std::function<bool(const File&)>& fileRow, Walk& walk, std::string& why) {
    EvDebug log;
    // Reset before the first return, so a refused file never shows the counts of an earlier walk.
    walk = Walk();
    why.clear();
    if (fetched.size() > kMaxBytes) return Result::TooLarge;
    // One line: line breaks and zero bytes dropped.
    std::string text;
    text.reserve(fetched.size());
    for (char c : fetched)
        if (c != '\r' && c != '\n' && c != '\0') text += c;
    if (!CNXercesReady()) {
        why = "the XML parser is not available";
        return Result::Refused;
    }
    // The parser of every document from outside, with caps that fit a
    // difference file.
    CNXmlLimits limits;
    limits.maxBytes = kMaxBytes;
    limits.maxElements = kMaxBytes / 16;
    limits.maxAttributes = kMaxBytes / 4;
    limits.maxAttributesPerElement = 64;
    limits.maxDepth = 8;
    CNSafeXmlParser parser(limits);
    DOMDocument* doc = parser.parse(text, why);
    if (!doc) return Result::Refused;
    DOMElement* root = doc->getDocumentElement();
    if (!sameNoCase(narrow(root->getTagName()), "Job")) return Result::NotAJob;

    if (pairs) {
        for (DOMNode* c = root->getFirstChild(); c; c = c->getNextSibling()) {
            if (c->getNodeType() != DOMNode::ELEMENT_NODE || narrow(c->getNodeName()) != "Pair") continue;
            auto* e = static_cast<DOMElement*>(c);
            Pair p;
            if (!attribute(e, "PairId", p.id) || !attribute(e, "State", p.state) || !attribute(e, "SrcPath", p.src) ||
                !attribute(e, "DstPath", p.dst)) {
                log.debug(fn, "A pair of job [%d] lacks an attribute; left out.", jobId);
                continue;
            }
            if (row(p)) ++walk.rows;
        }
        return Result::Read;
    }
    for (DOMNode* c = root->getFirstChild(); c; c = c->getNextSibling()) {
        if (c->getNodeType() != DOMNode::ELEMENT_NODE || !sameNoCase(narrow(c->getNodeName()), "File")) continue;
        walk.anyFile = true;
        // Tested before the next file is read: a list that yields exactly kRowsMax rows is not
        // marked as cut, and files left out or declined do not use up the limit.
        if (walk.rows >= kRowsMax) {
            log.error(fn, "The difference file of job [%d] lists more than [%d] files; the rest are left out.", jobId,
                      kRowsMax);
            walk.cut = true;
            break;
        }
        auto* e = static_cast<DOMElement*>(c);
        DOMElement* copies[2] = {nullptr, nullptr};
        File f;
        if (firstTwoElements(e, copies) < 2 || !attribute(e, "PairId", f.pairId) || !attribute(e, "Why", f.why)) {
            log.debug(fn, "XML file provided is not well formed. File [job %d]", jobId);
            continue;
        }
        bool complete = true;
        for (DOMElement* copy : copies) {
            // The element's name picks the side, so the two copies may come in either order.
            Copy& side = sameNoCase(narrow(copy->getTagName()), "Source") ? f.source : f.destination;
            // copyOf stands first so that it runs for the second copy even when the first was
            // incomplete.
            complete = copyOf(copy, side) && complete;
        }
        if (!complete) {
            log.debug(fn, "A file of job [%d] lacks an attribute; left out.", jobId);
            continue;
        }
        if (fileRow(f)) ++walk.rows;
    }
    return Result::Read;
}

}  // namespace rptdiff
