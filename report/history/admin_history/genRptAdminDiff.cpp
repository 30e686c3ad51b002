// The replication-pair difference tables of 7786: each job's fetched
// difference file (root "Job", "Pair" and "File" elements) read into the
// pair table and the difference table.
//
// The file comes from another machine: it is read into memory (line breaks
// and zero bytes dropped), a document with a document type or an entity
// declaration is refused, and Xerces-C parses it with DTD loading and
// external entities off, so nothing outside the file is ever read.
// Whitespace between elements is skipped; an element that lacks what it
// needs is left out with a log line, and the report goes on.
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "CNMessageBase.h"
#include "EvDebug.h"
#include "YvPortability.h"
#include "genReportsAdminHistory.h"
#include "rptValueText.h"

using namespace xercesc;

namespace {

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
    const DOMAttr* a = e->getAttributeNode(n);
    XMLString::release(&n);
    if (!a) return false;
    value = narrow(a->getValue());
    return true;
}

// The first two element children (whitespace between them skipped).
int firstTwoElements(DOMNode* parent, DOMElement* out[2]) {
    int n = 0;
    for (DOMNode* c = parent->getFirstChild(); c && n < 2; c = c->getNextSibling())
        if (c->getNodeType() == DOMNode::ELEMENT_NODE) out[n++] = static_cast<DOMElement*>(c);
    return n;
}

// Unix seconds of a file time (100-ns ticks since 1601); 0 stays 0.
long long unixTimeOf(const std::string& text) {
    errno = 0;
    const unsigned long long ticks = std::strtoull(text.c_str(), nullptr, 0);
    if (ticks == 0) return 0;
    if (ticks >= 0x7FFFFFFFFFFFFFFFULL) return 0x7FFFFFFFFFFFFFFFLL;
    return static_cast<long long>((ticks - 116444736000000000ULL) / 10000000ULL);
}

bool containsNoCase(const std::string& text, const char* what) {
    const size_t n = std::strlen(what);
    for (size_t i = 0; i + n <= text.size(); ++i)
        if (strncasecmp(text.c_str() + i, what, n) == 0) return true;
    return false;
}

// A number of a fetched difference file: a whole number from 0 to max, or 0
// when the text is anything else (the file comes from another machine).
long long fileNumber(const std::string& text, long long max) {
    long long value = 0;
    return platform::parseDecimal(text, 0, max, value) ? value : 0;
}

}  // namespace

// HTML: an empty row between two jobs' rows (a row of its own, so the
// table stays balanced).
void genReportsAdminHistory::separatorRow(int columns) {
    if (isReportText()) return;
    startRow(nullptr);
    insertData("", "#FFFFCC", "LEFT", columns, 1, false, false, nullptr);
    endRow();
}

std::string genReportsAdminHistory::DVGetAttributesString(int word) {
    if (word == 0) return locText(0x3D000BF6);
    static const struct {
        unsigned bit;
        const char* letter;
    } kLetters[] = {{0x1, "R"},     {0x2, "H"},    {0x4, "S"},    {0x10, "Fo"},  {0x20, "A"},
                    {0x40, "De"},   {0x100, "T"},  {0x200, "Sp"}, {0x400, "Rp"}, {0x800, "C"},
                    {0x1000, "Of"}, {0x2000, "N"}, {0x4000, "E"}, {0x10000, "V"}};
    unsigned rest = static_cast<unsigned>(word);
    std::string text;
    for (const auto& l : kLetters) {
        if (rest & l.bit) {
            text += l.letter;
            rest &= ~l.bit;
        }
    }
    if (rest) text += (text.empty() ? "" : "+") + rptvt::formatText("0x%X", rest);
    return text;
}

std::string genReportsAdminHistory::DVGetDifferences(const std::string& why) {
    static const struct {
        const char* token;
        uint32_t id;
    } kTokens[] = {{"DiffAttr", 0x3D000BBD},      {"DiffCompSize", 0x3D000BB9}, {"DiffSize", 0x3D000BBA},
                   {"DiffWriteTime", 0x3D000BBB}, {"DiffSig", 0x3D000BBC},      {"DiffType", 0x3D000BBE},
                   {"MissingDst", 0x3D000BBF}};
    std::string text;
    size_t at = 0;
    while (at < why.size()) {
        while (at < why.size() && why[at] == ' ') ++at;
        if (at >= why.size()) break;
        const size_t end = std::min(why.find(' ', at), why.size());
        const std::string token = why.substr(at, end - at);
        at = end;
        // A token the table does not know shows as itself.
        std::string part = token;
        if (sameNoCase(token, "AbsentSrc")) part = locText(0x3D000BEB);
        for (const auto& t : kTokens)
            if (token == t.token) part = locText(t.id);
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

int genReportsAdminHistory::parseXMLForDVReport(int jobId, const std::string& fetched, bool pairs) {
    static const char* const fn = "parseXMLForDVReport";
    EvDebug log;
    // One line: line breaks and zero bytes dropped.
    std::string text;
    text.reserve(fetched.size());
    for (char c : fetched)
        if (c != '\r' && c != '\n' && c != '\0') text += c;
    if (containsNoCase(text, "<!DOCTYPE") || containsNoCase(text, "<!ENTITY")) {
        log.error(fn, "Refused the difference file of job [%d]: it declares a document type.", jobId);
        return -1;
    }
    if (!CNXercesReady()) return -1;
    XercesDOMParser parser;
    parser.setLoadExternalDTD(false);
    parser.setDisableDefaultEntityResolution(true);
    parser.setValidationScheme(XercesDOMParser::Val_Never);
    parser.setCreateEntityReferenceNodes(false);
    try {
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "difference file");
        parser.parse(source);
    } catch (const XMLException& e) {
        log.debugLvl(
            -1, fn, "Cannot initialize xerces library. Error type [%s], code [%d], message [%s], line [%d], file [%s]",
            narrow(e.getType()).c_str(), static_cast<int>(e.getCode()), logValue(narrow(e.getMessage())).c_str(),
            static_cast<int>(e.getSrcLine()), e.getSrcFile() ? e.getSrcFile() : "");
        return -1;
    } catch (...) {
        log.error(fn, "The difference file of job [%d] could not be read.", jobId);
        return -1;
    }
    DOMDocument* doc = parser.getDocument();
    if (parser.getErrorCount() != 0 || !doc || !doc->getDocumentElement()) {
        log.error(fn, "Empty XML File [job %d]", jobId);
        return -1;
    }
    DOMElement* root = doc->getDocumentElement();
    if (!sameNoCase(narrow(root->getTagName()), "Job")) {
        log.error(fn, "Invalid xml file, tag not found");
        return -1;
    }
    const bool textOut = isReportText();
    const char* colour = "#CCFFCC";
    int rows = 0;
    if (pairs) {
        for (DOMNode* c = root->getFirstChild(); c; c = c->getNextSibling()) {
            if (c->getNodeType() != DOMNode::ELEMENT_NODE || narrow(c->getNodeName()) != "Pair") continue;
            auto* e = static_cast<DOMElement*>(c);
            std::string id, state, src, dst;
            if (!attribute(e, "PairId", id) || !attribute(e, "State", state) || !attribute(e, "SrcPath", src) ||
                !attribute(e, "DstPath", dst)) {
                log.debug(fn, "A pair of job [%d] lacks an attribute; left out.", jobId);
                continue;
            }
            if (!textOut) startRow(nullptr);
            insertData(static_cast<long long>(jobId), colour, "RIGHT", 1, 1, false);
            for (const std::string* v : {&id, &state, &src, &dst})
                insertData(v->c_str(), colour, "LEFT", 1, 1, false, false, nullptr);
            endRow();
            ++rows;
        }
        separatorRow(5);
        return rows;
    }
    bool anyFile = false;
    const long long hours = static_cast<int32_t>(
        getReportOption().getObject("jobSelectionOptions").getObject("columns").getInt64("column39"));
    const long long threshold = static_cast<long long>(std::time(nullptr)) - hours * 3600;
    for (DOMNode* c = root->getFirstChild(); c; c = c->getNextSibling()) {
        if (c->getNodeType() != DOMNode::ELEMENT_NODE || !sameNoCase(narrow(c->getNodeName()), "File")) continue;
        anyFile = true;
        auto* e = static_cast<DOMElement*>(c);
        DOMElement* copies[2] = {nullptr, nullptr};
        std::string pairId, why;
        if (firstTwoElements(e, copies) < 2 || !attribute(e, "PairId", pairId) || !attribute(e, "Why", why)) {
            log.debug(fn, "XML file provided is not well formed. File [job %d]", jobId);
            continue;
        }
        struct Side {
            std::string name, size, compressed, time, attrs;
        } sides[2];
        bool complete = true;
        for (DOMElement* copy : copies) {
            Side& s = sameNoCase(narrow(copy->getTagName()), "Source") ? sides[0] : sides[1];
            complete = attribute(copy, "FullItemName", s.name) && attribute(copy, "FileSize", s.size) &&
                       attribute(copy, "CompressedFileSize", s.compressed) &&
                       attribute(copy, "LastWriteTime", s.time) && attribute(copy, "Attributes", s.attrs) && complete;
        }
        if (!complete) {
            log.debug(fn, "A file of job [%d] lacks an attribute; left out.", jobId);
            continue;
        }
        const long long srcTime = unixTimeOf(sides[0].time);
        if (!(threshold > srcTime)) continue;
        const std::string differences = DVGetDifferences(why);
        char buffer[1100] = "";
        if (!textOut) startRow(nullptr);
        insertData(static_cast<long long>(jobId), colour, "RIGHT", 1, 1, false);
        insertData(pairId.c_str(), colour, "LEFT", 1, 1, false, false, nullptr);
        insertData(sides[0].name.c_str(), colour, "LEFT", 1, 1, false, false, nullptr);
        insertData(sides[1].name.c_str(), colour, "LEFT", 1, 1, false, false, nullptr);
        insertData(differences.c_str(), "#00FFCC", "LEFT", 1, 1, false, false, nullptr);
        for (const Side& s : sides)
            insertData(DVGetAttributesString(static_cast<int>(fileNumber(s.attrs, INT_MAX))).c_str(), colour, "LEFT", 1,
                       1, false, false, nullptr);
        for (const Side& s : sides)
            insertData(getSizeStr(buffer, fileNumber(s.size, LLONG_MAX), 0), colour, "LEFT", 1, 1, false, false,
                       nullptr);
        for (const Side& s : sides)
            insertData(getSizeStr(buffer, fileNumber(s.compressed, LLONG_MAX), 0), colour, "LEFT", 1, 1, false, false,
                       nullptr);
        for (const Side& s : sides)
            insertData(getTimeStr(buffer, unixTimeOf(s.time)), colour, "LEFT", 1, 1, false, false, nullptr);
        endRow();
        ++rows;
    }
    if (!anyFile) {
        if (!textOut) startRow(nullptr);
        insertData(static_cast<long long>(jobId), colour, "RIGHT", 1, 1, false);
        insertData(locText(0x3D000AF6).c_str(), colour, "CENTER", 12, 1, false, false, nullptr);
        // Delimited text has no spans: the line keeps the table's 13 fields.
        if (textOut)
            for (int i = 1; i < 12; ++i) insertData("", colour, "LEFT", 1, 1, false, false, nullptr);
        endRow();
        return 1;
    }
    separatorRow(13);
    return rows;
}
