// The title in a converted PDF's document information (see the header).
#include "rptPdfTitle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace rptpdf {

namespace {

constexpr size_t kHtmlHeadBytes = 64 * 1024;
constexpr size_t kTitleCharsCap = 1000;  // a title, not a page of text
constexpr size_t kTrailerBytes = 4096;
constexpr size_t kObjectBytes = 16 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }

// Position of needle in text at or after from, ignoring ASCII case.
size_t findNoCase(const std::string& text, const char* needle, size_t from) {
    const size_t n = std::strlen(needle);
    for (size_t i = from; i + n <= text.size(); ++i) {
        size_t k = 0;
        while (k < n && std::tolower(static_cast<unsigned char>(text[i + k])) == needle[k]) ++k;
        if (k == n) return i;
    }
    return std::string::npos;
}

// The UTF-8 form of one code point (U+FFFD for one that has none).
void appendUtf8(std::string& out, unsigned long cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    int trail = cp < 0x80 ? 0 : cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
    static const unsigned char kLead[] = {0x00, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(kLead[trail] | (cp >> (6 * trail)));
    while (trail-- > 0) out += static_cast<char>(0x80 | ((cp >> (6 * trail)) & 0x3F));
}

// Character references of a title's text: the named ones a report writes
// and every numeric one; anything else stays as it stands.
std::string decodeReferences(const std::string& text) {
    static const struct {
        const char* name;
        unsigned long cp;
    } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t semi = text[i] == '&' ? text.find(';', i) : std::string::npos;
        if (semi == std::string::npos || semi - i > 10) {
            out += text[i];
            continue;
        }
        const std::string ref = text.substr(i + 1, semi - i - 1);
        bool done = false;
        if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            const std::string digits = ref.substr(hex ? 2 : 1);
            if (!digits.empty() && digits.size() <= 7 &&
                digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos) {
                appendUtf8(out, std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10));
                done = true;
            }
        } else {
            for (const auto& n : kNamed)
                if (ref == n.name) {
                    appendUtf8(out, n.cp);
                    done = true;
                }
        }
        if (done)
            i = semi;
        else
            out += text[i];
    }
    return out;
}

// UTF-8 as UTF-16 code units (a byte that is no part of a whole character
// gives U+FFFD).
std::vector<unsigned> utf16Units(const std::string& text) {
    static const unsigned long kMin[] = {0, 0x80, 0x800, 0x10000};
    std::vector<unsigned> units;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t need = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : 4;
        unsigned long cp = 0xFFFD;
        size_t len = 1;
        if (need == 0) {
            cp = b;
        } else if (need <= 3 && i + need < text.size()) {
            unsigned long v = b & (0x3Fu >> need);
            bool whole = true;
            for (size_t k = 1; whole && k <= need; ++k) {
                const auto c = static_cast<unsigned char>(text[i + k]);
                whole = (c & 0xC0) == 0x80;
                v = (v << 6) | (c & 0x3F);
            }
            if (whole && v >= kMin[need] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                cp = v;
                len = need + 1;
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(static_cast<unsigned>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<unsigned>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<unsigned>(cp));
        }
        i += len;
    }
    return units;
}

// A PDF text string of UTF-8 text: a hex string of UTF-16BE with its byte
// order mark (no character of the title can end or break it).
std::string pdfTextString(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    for (unsigned u : utf16Units(text))
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
    out += '>';
    return out;
}

// Reads up to size bytes at offset (fewer at the end of the file).
bool readAt(int fd, off_t offset, size_t size, std::string& out) {
    out.assign(size, '\0');
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, &out[got], size - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return true;
}

// The end of the PDF object that starts at text[i] (after blanks): a
// literal or hex string, a dictionary, an array, a name or another token.
// npos when it does not end inside text.
size_t objectEnd(const std::string& text, size_t i) {
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i >= text.size()) return std::string::npos;
    const char c = text[i];
    if (c == '(') {
        int depth = 0;
        for (; i < text.size(); ++i) {
            if (text[i] == '\\') {
                ++i;
            } else if (text[i] == '(') {
                ++depth;
            } else if (text[i] == ')' && --depth == 0) {
                return i + 1;
            }
        }
        return std::string::npos;
    }
    if (c == '<' && i + 1 < text.size() && text[i + 1] == '<') {
        i += 2;
        while (true) {
            while (i < text.size() && isBlank(text[i])) ++i;
            if (i + 1 < text.size() && text[i] == '>' && text[i + 1] == '>') return i + 2;
            const size_t e = objectEnd(text, i);
            if (e == std::string::npos) return e;
            i = e;
        }
    }
    if (c == '<') {
        const size_t e = text.find('>', i);
        return e == std::string::npos ? e : e + 1;
    }
    if (c == '[') {
        ++i;
        while (true) {
            while (i < text.size() && isBlank(text[i])) ++i;
            if (i < text.size() && text[i] == ']') return i + 1;
            const size_t e = objectEnd(text, i);
            if (e == std::string::npos) return e;
            i = e;
        }
    }
    // A name or a plain token: up to a blank or a delimiter.
    size_t e = i + 1;
    while (e < text.size() && !isBlank(text[e]) && !std::strchr("()<>[]{}/%", text[e])) ++e;
    return e;
}

bool isInteger(const std::string& token) {
    return !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
}

// The largest object number a PDF may hold (the format's limit on indirect
// objects) and the largest generation number.  A number beyond them is
// refused, never wrapped: an update that numbered its object from it would
// name an object no reader finds.
constexpr unsigned long long kMaxObjectNumber = 8388607;
constexpr unsigned long long kMaxGeneration = 65535;
// Offsets in a cross-reference table have ten digits.
constexpr unsigned long long kMaxTableOffset = 9999999999ULL;

// A PDF integer of the file (digits only) that is at most max.
bool parseNumber(const std::string& token, unsigned long long max, unsigned long long& value) {
    if (!isInteger(token)) return false;
    const size_t first = token.find_first_not_of('0');
    if (first != std::string::npos && token.size() - first > 19) return false;  // past 64 bits
    value = first == std::string::npos ? 0 : std::strtoull(token.c_str() + first, nullptr, 10);
    return value <= max;
}

// A number of the file for a log line: its first characters.
std::string shown(const std::string& token) { return token.size() > 40 ? token.substr(0, 40) + "..." : token; }

// The entries of the dictionary whose "<<" is at text[open], as the texts
// of their key and value; false when it is not a dictionary that ends
// inside text.  "n g R" is one value.
bool dictionaryEntries(const std::string& text, size_t open, std::vector<std::pair<std::string, std::string>>& entries) {
    if (text.compare(open, 2, "<<") != 0) return false;
    size_t i = open + 2;
    auto token = [&](size_t from, size_t& start, size_t& end) {
        start = from;
        while (start < text.size() && isBlank(text[start])) ++start;
        end = objectEnd(text, start);
        return end != std::string::npos;
    };
    while (true) {
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i + 1 < text.size() && text[i] == '>' && text[i + 1] == '>') return true;
        if (i >= text.size() || text[i] != '/') return false;
        size_t ks, ke, vs, ve;
        if (!token(i, ks, ke) || !token(ke, vs, ve)) return false;
        // An indirect reference: two integers and "R".
        size_t s2, e2, s3, e3;
        if (isInteger(text.substr(vs, ve - vs)) && token(ve, s2, e2) && isInteger(text.substr(s2, e2 - s2)) &&
            token(e2, s3, e3) && text.compare(s3, e3 - s3, "R") == 0)
            ve = e3;
        entries.emplace_back(text.substr(ks, ke - ks), text.substr(vs, ve - vs));
        i = ve;
    }
}

// The value of key in the dictionary entries; "" when absent.
std::string entryValue(const std::vector<std::pair<std::string, std::string>>& entries, const char* key) {
    for (const auto& e : entries)
        if (e.first == key) return e.second;
    return "";
}

// The blank-separated words of text.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        while (i < text.size() && isBlank(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// "n g R" split into its numbers, each within the format's limits.
bool parseReference(const std::string& value, unsigned long long& number, unsigned long long& generation) {
    const std::vector<std::string> w = words(value);
    return w.size() == 3 && w[2] == "R" && parseNumber(w[0], kMaxObjectNumber, number) &&
           parseNumber(w[1], kMaxGeneration, generation);
}

// Offset of object number in the cross-reference section at xref (the
// section the trailer names); false when the section is not a table or
// does not list the object in use.
bool objectOffset(int fd, off_t xref, unsigned long long number, off_t fileSize, unsigned long long& offset) {
    std::string section;
    if (!readAt(fd, xref, kObjectBytes, section) || section.compare(0, 4, "xref") != 0) return false;
    size_t i = 4;
    // One number of a subsection's head, up to the next blank.
    auto headNumber = [&](unsigned long long max, unsigned long long& value) {
        while (i < section.size() && isBlank(section[i])) ++i;
        const size_t start = i;
        while (i < section.size() && !isBlank(section[i])) ++i;
        return parseNumber(section.substr(start, i - start), max, value);
    };
    while (true) {
        unsigned long long first = 0, count = 0;
        if (!headNumber(kMaxObjectNumber, first) || !headNumber(kMaxObjectNumber + 1, count)) return false;
        while (i < section.size() && (section[i] == ' ' || section[i] == '\r' || section[i] == '\n')) ++i;
        if (number >= first && number - first < count) {
            const size_t at = i + 20 * (number - first);
            if (at + 18 > section.size() || section[at + 17] != 'n' ||
                !parseNumber(section.substr(at, 10), kMaxTableOffset, offset))
                return false;
            return offset < static_cast<unsigned long long>(fileSize);
        }
        if (count > section.size() / 20) return false;
        i += 20 * count;
        if (i >= section.size()) return false;
    }
}

bool writeAll(int fd, const std::string& bytes, off_t at) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string titleOfHtml(const std::string& html) {
    size_t open = 0;
    while ((open = findNoCase(html, "<title", open)) != std::string::npos) {
        const size_t after = open + 6;
        if (after < html.size() && (html[after] == '>' || isBlank(html[after]))) break;
        open = after;
    }
    if (open == std::string::npos) return "";
    const size_t start = html.find('>', open);
    if (start == std::string::npos) return "";
    const size_t end = findNoCase(html, "</title", start + 1);
    if (end == std::string::npos) return "";
    const std::string text = decodeReferences(html.substr(start + 1, end - start - 1));
    std::string out;
    for (char c : text) {
        if (isBlank(c)) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.size() > kTitleCharsCap) {
        size_t cut = kTitleCharsCap;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

std::string htmlTitle(const std::string& htmlFile) {
    const int fd = ::open(htmlFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
    std::string head;
    const bool read = readAt(fd, 0, kHtmlHeadBytes, head);
    ::close(fd);
    return read ? titleOfHtml(head) : "";
}

bool setPdfTitle(const std::string& path, const std::string& title, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot open the PDF: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    std::string tail;
    bool ok = false;
    do {
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            why = "the PDF is not a plain file";
            break;
        }
        const off_t tailStart = st.st_size > static_cast<off_t>(kTrailerBytes) ? st.st_size - kTrailerBytes : 0;
        if (!readAt(fd, tailStart, static_cast<size_t>(st.st_size - tailStart), tail)) {
            why = "the end of the PDF cannot be read";
            break;
        }
        const size_t sx = tail.rfind("startxref");
        const size_t tr = sx == std::string::npos ? sx : tail.rfind("trailer", sx);
        const size_t open = tr == std::string::npos ? tr : tail.find("<<", tr);
        std::vector<std::pair<std::string, std::string>> trailer;
        if (open == std::string::npos || open > sx || !dictionaryEntries(tail, open, trailer)) {
            why = "the PDF has no trailer dictionary this can update";
            break;
        }
        const std::vector<std::string> afterStartxref = words(tail.substr(sx + 9));
        const std::string xrefText = afterStartxref.empty() ? std::string() : afterStartxref.front();
        const std::string sizeText = entryValue(trailer, "/Size");
        unsigned long long rootNo = 0, rootGen = 0;
        if (sizeText.empty() || entryValue(trailer, "/Root").empty() || !entryValue(trailer, "/Encrypt").empty() ||
            !isInteger(xrefText)) {
            why = "the PDF's trailer lacks its size or root, or the document is encrypted";
            break;
        }
        // The numbers the update builds on, each refused when it does not
        // fit (never wrapped).
        unsigned long long size = 0, xref = 0;
        if (!parseNumber(sizeText, kMaxObjectNumber + 1, size)) {
            why = "the PDF's /Size [" + shown(sizeText) + "] is not a number of objects a PDF can hold (at most " +
                  std::to_string(kMaxObjectNumber + 1) + ")";
            break;
        }
        if (!parseReference(entryValue(trailer, "/Root"), rootNo, rootGen)) {
            why = "the PDF's /Root [" + shown(entryValue(trailer, "/Root")) + "] is not a reference a PDF can hold";
            break;
        }
        if (!parseNumber(xrefText, static_cast<unsigned long long>(st.st_size) - 1, xref)) {
            why = "the PDF's cross-reference offset [" + shown(xrefText) + "] is not inside the file";
            break;
        }
        if (static_cast<unsigned long long>(st.st_size) + 1 > kMaxTableOffset) {
            why = "the PDF is too large for the offset of an appended object";
            break;
        }
        // The information dictionary to replace: its entries are kept but
        // its title.  Without one, a new object takes the next number.
        unsigned long long infoNo = size, infoGen = 0;
        std::vector<std::pair<std::string, std::string>> info;
        const std::string infoRef = entryValue(trailer, "/Info");
        if (!infoRef.empty()) {
            unsigned long long at = 0;
            std::string object;
            if (!parseReference(infoRef, infoNo, infoGen)) {
                why = "the PDF's /Info [" + shown(infoRef) + "] is not a reference a PDF can hold";
                break;
            }
            if (!objectOffset(fd, static_cast<off_t>(xref), infoNo, st.st_size, at) ||
                !readAt(fd, static_cast<off_t>(at), kObjectBytes, object)) {
                why = "the PDF's document information cannot be found";
                break;
            }
            const std::string head = std::to_string(infoNo) + " " + std::to_string(infoGen) + " obj";
            const size_t dict = object.find("<<");
            if (object.compare(0, head.size(), head) != 0 || dict == std::string::npos ||
                object.find_first_not_of(" \t\r\n", head.size()) != dict || !dictionaryEntries(object, dict, info)) {
                why = "the PDF's document information is not a dictionary this can read";
                break;
            }
        } else if (infoNo > kMaxObjectNumber) {
            why = "the PDF holds " + std::to_string(size) + " objects: no number is left for its document information";
            break;
        } else {
            // A /Size below the objects the document holds would give the new
            // dictionary the number of one of them, which the update would
            // put out of reach.
            unsigned long long at = 0;
            if (objectOffset(fd, static_cast<off_t>(xref), infoNo, st.st_size, at)) {
                why = "the PDF's /Size [" + shown(sizeText) + "] names object " + std::to_string(infoNo) +
                      ", which the document holds: no number is known to be free for its document information";
                break;
            }
        }
        std::string update = "\n";
        const off_t objectAt = st.st_size + 1;
        update += std::to_string(infoNo) + " " + std::to_string(infoGen) + " obj\n<<\n/Title " + pdfTextString(title) +
                  "\n";
        for (const auto& e : info)
            if (e.first != "/Title") update += e.first + " " + e.second + "\n";
        update += ">>\nendobj\n";
        const off_t xrefAt = st.st_size + static_cast<off_t>(update.size());
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010llu %05llu n \n", static_cast<unsigned long long>(objectAt), infoGen);
        update += "xref\n" + std::to_string(infoNo) + " 1\n" + entry;
        update += "trailer\n<<\n/Size " + std::to_string(infoNo >= size ? infoNo + 1 : size) + "\n/Root " +
                  std::to_string(rootNo) + " " + std::to_string(rootGen) + " R\n/Info " + std::to_string(infoNo) +
                  " " + std::to_string(infoGen) + " R\n/Prev " + std::to_string(xref) + "\n";
        const std::string id = entryValue(trailer, "/ID");
        if (!id.empty()) update += "/ID " + id + "\n";
        update += ">>\nstartxref\n" + std::to_string(static_cast<long long>(xrefAt)) + "\n%%EOF\n";
        if (!writeAll(fd, update, st.st_size) || ::fsync(fd) != 0) {
            why = std::string("the title cannot be written: ") + std::strerror(errno);
            // What was written of the update goes: the converter's document
            // stays whole.
            if (::ftruncate(fd, st.st_size) != 0) why += "; the PDF cannot be cut back";
            break;
        }
        ok = true;
    } while (false);
    ::close(fd);
    return ok;
}

}  // namespace rptpdf
