// Whether a converted PDF opens (see the header).
#include "rptPdfCheck.h"
#include "YvPortability.h"

// The QPDF 11 headers ask which form of their old pointer type a program
// uses: none (the standard shared pointers only).
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/FileInputSource.hh>
#include <qpdf/InputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

#include "CJyLibrary.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvThreadPool.h"
#include "pdfreader/rptPdfPoppler.h"

namespace rptpdf {

namespace {

using Clock = std::chrono::steady_clock;

// The parser's text names the file it read; the caller's log says which
// report that is.
std::string withoutPath(std::string text, const std::string& path) {
    if (text.compare(0, path.size(), path) == 0) {
        text.erase(0, path.size());
        if (text.compare(0, 2, ": ") == 0) text.erase(0, 2);
        while (!text.empty() && text[0] == ' ') text.erase(0, 1);
    }
    return text;
}

// QPDF's own words when a number of the document does not fit its 64-bit
// integers.  Should they change, such a document is refused as before.
bool beyondQpdfIntegers(const std::string& why) {
    return why.find("overflow/underflow converting ") != std::string::npos &&
           why.find(" to 64-bit integer") != std::string::npos;
}

// What the check has spent of its budget.  Past the budget, the deadline,
// or when the job is given up, it stops: the verdict and its reason are
// kept, and add() throws to leave the decoding it is called from.
class Spend {
public:
    explicit Spend(const CheckBudget& budget)
        : m_budget(budget), m_decodedBytes(budget.decodedBytes), m_decodedRule(budget.decodedRule) {}

    // A document with object streams: QPDF decodes each of them whole to
    // read the objects in it, so what its streams decode to stays within
    // heldBytes, as much as QPDF may hold.  The converter writes none.
    void holdsObjectStreams() {
        if (m_decodedBytes <= m_budget.heldBytes) return;
        m_decodedBytes = m_budget.heldBytes;
        m_decodedRule = "a document with object streams, which QPDF decodes whole";
    }

    struct Stop : std::runtime_error {
        Stop() : std::runtime_error("the PDF check stopped") {}
    };

    void add(size_t bytes) {
        m_decoded += bytes;
        if (m_decoded > m_decodedBytes) {
            stop(Verdict::OverBudget,
                 "the PDF check's budget of " + std::to_string(m_decodedBytes >> 20) +
                     " MB of decoded stream data (" + m_decodedRule + ") was reached at " + m_at,
                 Bound::DecodedBytes);
            throw Stop();
        }
        if (++m_calls % 16 == 0 && !inTime()) throw Stop();
    }

    // False, with the verdict set, when the deadline passed or the job was
    // given up.
    bool inTime() {
        if (m_verdict != Verdict::Opens) return false;
        if (Clock::now() > m_budget.deadline)
            stop(Verdict::OutOfTime, "the PDF check did not end within the converter's time limit (at " + m_at + ")",
                 Bound::Time);
        else if (YvThreadPool::terminationRequested())
            stop(Verdict::GivenUp, "the job was given up during the PDF check");
        return m_verdict == Verdict::Opens;
    }

    void at(const std::string& where) { m_at = where; }
    void stop(Verdict verdict, const std::string& why, Bound bound = Bound::None) {
        if (m_verdict != Verdict::Opens) return;
        m_verdict = verdict;
        m_why = why;
        m_bound = bound;
    }
    bool stopped() const { return m_verdict != Verdict::Opens; }
    unsigned long long decoded() const { return m_decoded; }
    Verdict verdict() const { return m_verdict; }
    Bound bound() const { return m_bound; }
    const std::string& why() const { return m_why; }
    const CheckBudget& budget() const { return m_budget; }

private:
    const CheckBudget& m_budget;
    unsigned long long m_decodedBytes;
    std::string m_decodedRule;
    unsigned long long m_decoded = 0;
    unsigned long m_calls = 0;
    std::string m_at;
    Verdict m_verdict = Verdict::Opens;
    std::string m_why;
    Bound m_bound = Bound::None;
};

// The end of a stream's decoding: counts what arrives and keeps nothing.
class Counted : public Pipeline {
public:
    explicit Counted(Spend& spend) : Pipeline("PDF check", nullptr), m_spend(spend) {}
    void write(unsigned char const*, size_t len) override { m_spend.add(len); }
    void finish() override {}

private:
    Spend& m_spend;
};

// The file's bytes, mapped read-only (empty when it cannot be).
class Mapped {
public:
    explicit Mapped(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                m_data = static_cast<const char*>(p);
                m_size = static_cast<size_t>(st.st_size);
            }
        }
        if (fd >= 0) ::close(fd);
    }
    ~Mapped() {
        if (m_data) ::munmap(const_cast<char*>(m_data), m_size);
    }
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    const char* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    const char* m_data = nullptr;
    size_t m_size = 0;
};

bool isPdfBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\0'; }

// Reads an unsigned integer of at most maxDigits digits at text[i]; i moves
// past it.
bool readCount(const char* text, size_t size, size_t& i, size_t maxDigits, unsigned long long& value) {
    const size_t start = i;
    value = 0;
    while (i < size && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < maxDigits)
        value = value * 10 + static_cast<unsigned>(text[i++] - '0');
    return i > start && (i >= size || !std::isdigit(static_cast<unsigned char>(text[i])));
}

// The entries of the document's cross-reference tables, counted from the
// heads of their subsections, following each trailer's /Prev, before any
// entry is read.  False when the document has a cross-reference stream or
// anything this does not read as a table (the parser then counts).  Stops
// counting once past limit.
bool tableEntries(const Mapped& file, unsigned long long limit, unsigned long long& count) {
    const char* text = file.data();
    const size_t size = file.size();
    if (!text) return false;
    const size_t tailStart = size > 2048 ? size - 2048 : 0;
    const char* sx = nullptr;
    for (const char* p = text + tailStart; (p = static_cast<const char*>(
                                                 ::memmem(p, size - (p - text), "startxref", 9))) != nullptr;
         p += 9)
        sx = p;
    if (!sx) return false;
    size_t i = static_cast<size_t>(sx - text) + 9;
    while (i < size && isPdfBlank(text[i])) ++i;
    unsigned long long offset = 0;
    if (!readCount(text, size, i, 19, offset)) return false;
    count = 0;
    for (int sections = 0; sections < 256; ++sections) {
        if (offset + 4 > size || std::memcmp(text + offset, "xref", 4) != 0) return false;
        i = static_cast<size_t>(offset) + 4;
        while (true) {
            while (i < size && isPdfBlank(text[i])) ++i;
            if (i + 7 <= size && std::memcmp(text + i, "trailer", 7) == 0) break;
            unsigned long long first = 0, entries = 0;
            if (!readCount(text, size, i, 10, first)) return false;
            while (i < size && (text[i] == ' ' || text[i] == '\t')) ++i;
            if (!readCount(text, size, i, 10, entries)) return false;
            count += entries;
            if (count > limit) return true;
            while (i < size && isPdfBlank(text[i])) ++i;
            if (entries > (size - i) / 20) return false;
            i += static_cast<size_t>(entries) * 20;
        }
        // The trailer: an earlier section (/Prev), or a stream beside the
        // table (/XRefStm), which this does not count.
        const size_t end = std::min(size, i + 4096);
        const char* close = static_cast<const char*>(::memmem(text + i, end - i, "startxref", 9));
        const size_t stop = close ? static_cast<size_t>(close - text) : end;
        if (::memmem(text + i, stop - i, "/XRefStm", 8)) return false;
        const char* prev = static_cast<const char*>(::memmem(text + i, stop - i, "/Prev", 5));
        if (!prev) return true;
        i = static_cast<size_t>(prev - text) + 5;
        while (i < stop && isPdfBlank(text[i])) ++i;
        if (!readCount(text, size, i, 19, offset)) return false;
    }
    return false;
}

// The cross-reference streams of the document, decoded before the parser
// reads them: QPDF decodes each whole into memory while it reads the
// cross-reference sections, where no budget reaches it (a few kilobytes can
// decode to gigabytes).  Followed as QPDF follows them: from the last
// "startxref", each section's /Prev, and a table's /XRefStm; dictionaries
// read by QPDF's own parser.  Each stream is decoded here with QPDF's
// filters into a counter that keeps nothing and stops past what the stream
// can hold: its entries (/Index, or /Size) times its entry width (/W), at
// most the objects of the budget.  A stream this cannot bound (an indirect
// /Length, /Filter or /DecodeParms, no /W or /Index QPDF would take) is
// refused: QPDF would decode it, or could.  Where there is no stream to
// decode, QPDF judges the document.  Documents of cross-reference tables alone (what the
// converter writes) go through untouched.
class CrossReferenceStreams {
public:
    CrossReferenceStreams(const Mapped& file, const CheckBudget& budget)
        : m_file(file),
          m_budget(budget),
          m_bytes(reinterpret_cast<unsigned char*>(const_cast<char*>(file.data())), file.size()),
          m_input(std::make_shared<BufferInputSource>("PDF", &m_bytes)) {
        m_scratch.emptyPDF();
    }

    Verdict check(std::string& why, Bound& bound) {
        try {
            const Verdict verdict = walk(why);
            bound = m_bound;
            return verdict;
        } catch (const std::exception&) {
            // What QPDF's parser cannot read here, QPDF refuses when it
            // reads the document itself (without decoding a stream first).
            return Verdict::Opens;
        }
    }

private:
    static constexpr int kMostSections = 4096;
    // Data past a stream's entries that is still taken (QPDF warns about it
    // and reads past it).
    static constexpr unsigned long long kSlackBytes = 4096;

    Verdict walk(std::string& why) {
        const char* text = m_file.data();
        const size_t size = m_file.size();
        if (!text) return Verdict::Opens;
        // The last "startxref" of the file's last 1,054 bytes that is the
        // word followed by a number, as QPDF takes it.
        const size_t tailStart = size > 1054 ? size - 1054 : 0;
        std::vector<size_t> marks;
        for (const char* p = text + tailStart;
             (p = static_cast<const char*>(::memmem(p, size - (p - text), "startxref", 9))) != nullptr; p += 9)
            marks.push_back(static_cast<size_t>(p - text));
        long long start = -1;
        for (auto mark = marks.rbegin(); mark != marks.rend() && start < 0; ++mark) {
            m_input->seek(static_cast<qpdf_offset_t>(*mark), SEEK_SET);
            QPDFTokenizer tokenizer;
            const QPDFTokenizer::Token word = tokenizer.readToken(m_input, "startxref", true);
            const QPDFTokenizer::Token number = tokenizer.readToken(m_input, "startxref", true);
            if (word == QPDFTokenizer::Token(QPDFTokenizer::tt_word, "startxref") &&
                number.getType() == QPDFTokenizer::tt_integer) {
                // Read as QPDF reads it: any number of leading zeros, a
                // sign; a number past 64 bits QPDF refuses.
                if (!offsetValue(number.getValue(), start)) {
                    why = "its startxref (" + number.getValue().substr(0, 64) +
                          ") is no offset the PDF check can follow";
                    return Verdict::DoesNotOpen;
                }
                if (start < 0) start = 0;
            }
        }
        if (start <= 0) return Verdict::Opens;
        unsigned long long offset = static_cast<unsigned long long>(start);
        std::set<unsigned long long> seen;
        unsigned long long entries = 0;
        for (int sections = 0; offset != 0; ++sections) {
            if (sections >= kMostSections) {
                // QPDF would follow them all, and decode what lies at the end.
                why = "its cross-reference sections, followed by /Prev, are more than the " +
                      std::to_string(kMostSections) + " the PDF check follows";
                return Verdict::DoesNotOpen;
            }
            if (offset >= size || !seen.insert(offset).second) return Verdict::Opens;
            if (Clock::now() > m_budget.deadline) {
                why = "the PDF check did not end within the converter's time limit (in its cross-reference sections)";
                m_bound = Bound::Time;
                return Verdict::OutOfTime;
            }
            size_t at = static_cast<size_t>(offset);
            while (at < size && isPdfBlank(text[at])) ++at;
            QPDFObjectHandle next;
            if (at + 5 <= size && std::memcmp(text + at, "xref", 4) == 0 && isPdfBlank(text[at + 4])) {
                // A table: its trailer follows it.
                tableSection(at);
                const char* t = static_cast<const char*>(::memmem(text + at, size - at, "trailer", 7));
                if (!t) return Verdict::Opens;
                QPDFObjectHandle trailer = parseAt(static_cast<size_t>(t - text) + 7);
                if (!trailer.isDictionary()) return Verdict::Opens;
                QPDFObjectHandle stm = trailer.getKey("/XRefStm");
                if (stm.isInteger()) {
                    const Verdict v = stream(static_cast<unsigned long long>(stm.getIntValue()), entries, why);
                    if (v != Verdict::Opens) return v;
                }
                next = trailer.getKey("/Prev");
            } else {
                QPDFObjectHandle dict;
                const Verdict v = stream(offset, entries, why, &dict);
                if (v != Verdict::Opens) return v;
                next = dict.getKey("/Prev");
            }
            if (!next.isInteger() || next.getIntValue() < 0) break;
            offset = static_cast<unsigned long long>(next.getIntValue());
        }
        return objectStreams(why);
    }

    // A startxref's number as QPDF reads it; false past 64 bits.
    static bool offsetValue(const std::string& digits, long long& value) {
        size_t i = 0;
        bool negative = false;
        if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
        while (i + 1 < digits.size() && digits[i] == '0') ++i;
        const std::string rest = digits.substr(i);
        long long magnitude = 0;
        if (!platform::parseDecimal(rest, 0, LLONG_MAX, magnitude)) return false;
        value = negative ? -magnitude : magnitude;
        return true;
    }

    // The entries of a table section at `at` ("xref" and its subsections):
    // the offsets of the objects it is the first to name.
    void tableSection(size_t at) {
        const char* text = m_file.data();
        const size_t size = m_file.size();
        size_t i = at + 4;
        unsigned long long listed = 0;
        while (true) {
            while (i < size && isPdfBlank(text[i])) ++i;
            unsigned long long first = 0, count = 0;
            if (!readCount(text, size, i, 19, first)) return;
            while (i < size && (text[i] == ' ' || text[i] == '\t')) ++i;
            if (!readCount(text, size, i, 19, count)) return;
            while (i < size && isPdfBlank(text[i])) ++i;
            listed += count;
            if (listed > m_budget.objects || count > (size - i) / 20) return;
            for (unsigned long long k = 0; k < count; ++k, i += 20) {
                unsigned long long where = 0;
                size_t f = i;
                if (!readCount(text, size, f, 10, where)) return;
                const bool inUse = i + 17 < size && text[i + 17] == 'n';
                m_objects.emplace(first + k, inUse ? static_cast<long long>(where) : -1);
            }
        }
    }

    // What a cross-reference stream's data lists: the offsets of the
    // objects it is the first to name, and the object streams that hold
    // objects.
    void streamEntries(const std::string& data, const std::vector<int>& widths, QPDFObjectHandle index) {
        const size_t width = static_cast<size_t>(widths[0] + widths[1] + widths[2]);
        if (width == 0) return;
        size_t at = 0;
        auto field = [&](int w, unsigned long long fallback) {
            if (w == 0) return fallback;
            unsigned long long v = 0;
            for (int k = 0; k < w; ++k) v = v << 8 | static_cast<unsigned char>(data[at++]);
            return v;
        };
        for (int k = 0; k + 1 < index.getArrayNItems(); k += 2) {
            const long long first = index.getArrayItem(k).isInteger() ? index.getArrayItem(k).getIntValue() : 0;
            const long long count = index.getArrayItem(k + 1).getIntValue();
            for (long long n = 0; n < count && at + width <= data.size(); ++n) {
                const unsigned long long type = field(widths[0], 1);
                const unsigned long long second = field(widths[1], 0);
                (void)field(widths[2], 0);
                const unsigned long long number = static_cast<unsigned long long>(first + n);
                if (type == 2) m_heldIn.insert(second);
                m_objects.emplace(number, type == 1 ? static_cast<long long>(second) : -1);
            }
        }
    }

    // The object streams the cross-reference streams name: QPDF decodes
    // each whole, into memory, as soon as it reads an object in one (the
    // catalogue as it opens the document, a stream's /Length kept there),
    // where no budget reaches it.  Each is decoded here first, into a
    // counter that keeps nothing, all of them together within what QPDF
    // may hold (heldBytes, or the budget of decoded data where that is
    // less); one that this cannot find or bound (an indirect /Length,
    // /Filter or /DecodeParms) is refused.
    Verdict objectStreams(std::string& why) {
        if (m_heldIn.empty()) return Verdict::Opens;
        const bool held = m_budget.heldBytes < m_budget.decodedBytes;
        const unsigned long long limit = held ? m_budget.heldBytes : m_budget.decodedBytes;
        const std::string rule = held ? "a document with object streams, which QPDF decodes whole" : m_budget.decodedRule;
        unsigned long long spent = 0;
        for (const unsigned long long number : m_heldIn) {
            const std::string where = "object " + std::to_string(number) + " 0";
            auto refuse = [&](const std::string& what) {
                why = "the object stream " + where + " " + what;
                return Verdict::DoesNotOpen;
            };
            const auto found = m_objects.find(number);
            if (found == m_objects.end() || found->second < 0) return refuse("is not in the document");
            QPDFObjectHandle dict;
            size_t data = 0;
            if (!streamAt(static_cast<size_t>(found->second), where, dict, data))
                return refuse("is no stream the PDF check can read");
            for (const char* key : {"/Length", "/Filter", "/DecodeParms"})
                if (dict.getKey(key).isIndirect()) return refuse(std::string("has an indirect ") + key);
            QPDFObjectHandle length = dict.getKey("/Length");
            if (!length.isInteger() || length.getIntValue() < 0 ||
                static_cast<unsigned long long>(length.getIntValue()) > m_file.size() - data)
                return refuse("has no /Length that lies inside the document");
            QPDFObjectHandle copy = m_scratch.newStream(
                std::string(m_file.data() + data, static_cast<size_t>(length.getIntValue())));
            copy.replaceDict(dict);
            Bounded counted(limit - spent, m_budget.deadline);
            try {
                (void)copy.pipeStreamData(&counted, 0, qpdf_dl_specialized, true, false);
            } catch (const Bounded::Past&) {
            } catch (const std::exception&) {
                // One that does not decode: QPDF refuses it in its turn.
            }
            if (counted.late()) {
                why = "the PDF check did not end within the converter's time limit (at " + where + ")";
                m_bound = Bound::Time;
                return Verdict::OutOfTime;
            }
            if (counted.past()) {
                why = "the PDF check's budget of " + std::to_string(limit >> 20) + " MB of decoded stream data (" +
                      rule + ") was reached at " + where;
                m_bound = Bound::DecodedBytes;
                return Verdict::OverBudget;
            }
            spent += counted.bytes();
        }
        return Verdict::Opens;
    }

    // The stream object at offset: its dictionary and where its data
    // starts, as QPDF reads them.
    bool streamAt(size_t offset, const std::string& where, QPDFObjectHandle& dict, size_t& data) {
        const size_t size = m_file.size();
        if (offset >= size) return false;
        m_input->seek(static_cast<qpdf_offset_t>(offset), SEEK_SET);
        QPDFTokenizer tokenizer;
        const QPDFTokenizer::Token number = tokenizer.readToken(m_input, where, true);
        const QPDFTokenizer::Token generation = tokenizer.readToken(m_input, where, true);
        const QPDFTokenizer::Token obj = tokenizer.readToken(m_input, where, true);
        if (number.getType() != QPDFTokenizer::tt_integer || generation.getType() != QPDFTokenizer::tt_integer ||
            !(obj == QPDFTokenizer::Token(QPDFTokenizer::tt_word, "obj")))
            return false;
        bool empty = false;
        dict = QPDFObjectHandle::parse(m_input, where, tokenizer, empty, nullptr, &m_scratch);
        if (!dict.isDictionary() ||
            !(tokenizer.readToken(m_input, where, true) == QPDFTokenizer::Token(QPDFTokenizer::tt_word, "stream")))
            return false;
        // The data starts where QPDF starts it: blanks after "stream" are
        // passed over up to a line end (CR LF, LF or CR alone), or up to
        // anything else.
        data = static_cast<size_t>(m_input->tell());
        const char* text = m_file.data();
        while (data < size) {
            const char c = text[data];
            if (c == '\n') {
                ++data;
                break;
            }
            if (c == '\r') {
                ++data;
                if (data < size && text[data] == '\n') ++data;
                break;
            }
            if (c != ' ' && c != '\t' && c != '\f' && c != '\v') break;
            ++data;
        }
        return true;
    }

    QPDFObjectHandle parseAt(size_t at) {
        m_input->seek(static_cast<qpdf_offset_t>(at), SEEK_SET);
        QPDFTokenizer tokenizer;
        bool empty = false;
        return QPDFObjectHandle::parse(m_input, "cross-reference section", tokenizer, empty, nullptr, &m_scratch);
    }

    // The cross-reference stream at offset, decoded within its entries;
    // entries counts the entries of every stream so far.
    Verdict stream(unsigned long long offset, unsigned long long& entries, std::string& why,
                   QPDFObjectHandle* dictOut = nullptr) {
        const std::string where = "the cross-reference stream at offset " + std::to_string(offset);
        auto refuse = [&](const std::string& what) {
            why = where + " " + what;
            return Verdict::DoesNotOpen;
        };
        const size_t size = m_file.size();
        if (offset >= size) return Verdict::Opens;  // QPDF finds nothing there
        // No stream object there: QPDF refuses it without decoding anything.
        QPDFObjectHandle dict;
        size_t data = 0;
        if (!streamAt(static_cast<size_t>(offset), where, dict, data)) return Verdict::Opens;
        for (const char* key : {"/Length", "/Filter", "/DecodeParms"})
            if (dict.getKey(key).isIndirect()) return refuse(std::string("has an indirect ") + key);
        QPDFObjectHandle length = dict.getKey("/Length");
        if (!length.isInteger() || length.getIntValue() < 0 ||
            static_cast<unsigned long long>(length.getIntValue()) > size - data)
            return refuse("has no /Length that lies inside the document");
        // What it can hold: its entries times their width.
        QPDFObjectHandle w = dict.getKey("/W");
        unsigned long long width = 0;
        std::vector<int> widths;
        if (!w.isArray() || w.getArrayNItems() < 3) return refuse("has no /W of three widths");
        for (int k = 0; k < 3; ++k) {
            QPDFObjectHandle item = w.getArrayItem(k);
            if (!item.isInteger() || item.getIntValue() < 0 || item.getIntValue() > 8)
                return refuse("has a /W width that is not from 0 to 8");
            width += static_cast<unsigned long long>(item.getIntValue());
            widths.push_back(static_cast<int>(item.getIntValue()));
        }
        QPDFObjectHandle index = dict.getKey("/Index");
        if (index.isNull()) {
            QPDFObjectHandle count = dict.getKey("/Size");
            if (!count.isInteger()) return refuse("has neither /Index nor /Size");
            index = QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(0), count});
        }
        if (!index.isArray() || index.getArrayNItems() % 2 != 0) return refuse("has an /Index that is no list of pairs");
        unsigned long long own = 0;
        for (int k = 1; k < index.getArrayNItems(); k += 2) {
            QPDFObjectHandle count = index.getArrayItem(k);
            if (!count.isInteger() || count.getIntValue() < 0) return refuse("has an /Index count that is no number");
            entries += static_cast<unsigned long long>(count.getIntValue());
            own += static_cast<unsigned long long>(count.getIntValue());
            if (entries > m_budget.objects) {
                why = "the PDF check's budget of " + std::to_string(m_budget.objects) +
                      " objects (nPdfCheckMaxObjects) was reached: its cross-reference streams list more";
                m_bound = Bound::Objects;
                return Verdict::OverBudget;
            }
        }
        const unsigned long long bound = own * width + kSlackBytes;
        QPDFObjectHandle copy = m_scratch.newStream(
            std::string(m_file.data() + data, static_cast<size_t>(length.getIntValue())));
        copy.replaceDict(dict);
        // Kept: its entries name the object streams (bound is at most the
        // budget's objects times 24 bytes).
        Bounded counted(bound, m_budget.deadline, true);
        bool piped = false;
        try {
            piped = copy.pipeStreamData(&counted, 0, qpdf_dl_specialized, true, false);
        } catch (const Bounded::Past&) {
        } catch (const std::exception&) {
            // A stream that does not decode: QPDF refuses it in its turn.
        }
        (void)piped;
        if (counted.past()) {
            why = where + " decodes to more than the " + std::to_string(bound) +
                  " bytes its entries can take (its /W and /Index or /Size)";
            m_bound = Bound::CrossReferenceStream;
            return Verdict::OverBudget;
        }
        if (counted.late()) {
            why = "the PDF check did not end within the converter's time limit (at " + where + ")";
            m_bound = Bound::Time;
            return Verdict::OutOfTime;
        }
        streamEntries(counted.kept(), widths, index);
        if (dictOut) *dictOut = dict;
        return Verdict::Opens;
    }

    // Counts what a stream decodes to (keeps it when asked) and stops past
    // a bound or the deadline.
    class Bounded : public Pipeline {
    public:
        struct Past : std::runtime_error {
            Past() : std::runtime_error("past the bound") {}
        };
        Bounded(unsigned long long bound, Clock::time_point deadline, bool keep = false)
            : Pipeline("PDF check", nullptr), m_bound(bound), m_deadline(deadline), m_keep(keep) {}
        void write(unsigned char const* data, size_t len) override {
            m_bytes += len;
            if (m_bytes > m_bound) {
                m_past = true;
                throw Past();
            }
            if (m_keep) m_kept.append(reinterpret_cast<const char*>(data), len);
            if (++m_calls % 64 == 0 && Clock::now() > m_deadline) {
                m_late = true;
                throw Past();
            }
        }
        void finish() override {}
        bool past() const { return m_past; }
        bool late() const { return m_late; }
        unsigned long long bytes() const { return m_bytes; }
        const std::string& kept() const { return m_kept; }

    private:
        unsigned long long m_bound;
        Clock::time_point m_deadline;
        bool m_keep;
        unsigned long long m_bytes = 0;
        unsigned long m_calls = 0;
        bool m_past = false, m_late = false;
        std::string m_kept;
    };

    const Mapped& m_file;
    const CheckBudget& m_budget;
    Buffer m_bytes;
    std::shared_ptr<InputSource> m_input;
    QPDF m_scratch;
    Bound m_bound = Bound::None;
    // The offset of each object the sections name, first naming first (-1:
    // free, or kept in an object stream), and the object streams named.
    std::map<unsigned long long, long long> m_objects;
    std::set<unsigned long long> m_heldIn;
};

// A range of the file whose bytes the parser is shown differently.
struct Patch {
    qpdf_offset_t at;
    std::string bytes;
};

// Each trailer /Size whose number does not fit 64 bits, as a patch that
// writes it as 8388608 (the most objects a PDF can hold) with leading
// zeros, the same length.
std::vector<Patch> oversizedSizes(const Mapped& file) {
    std::vector<Patch> patches;
    const char* text = file.data();
    const size_t size = file.size();
    for (size_t from = 0; text && from < size;) {
        const char* t = static_cast<const char*>(::memmem(text + from, size - from, "trailer", 7));
        if (!t) break;
        size_t i = static_cast<size_t>(t - text) + 7;
        from = i;
        const size_t end = std::min(size, i + 4096);
        const char* close = static_cast<const char*>(::memmem(text + i, end - i, "startxref", 9));
        const size_t stop = close ? static_cast<size_t>(close - text) : end;
        for (size_t k = i; k + 5 < stop; ++k) {
            if (std::memcmp(text + k, "/Size", 5) != 0) continue;
            size_t d = k + 5;
            if (d < stop && !isPdfBlank(text[d])) continue;  // another name, such as /SizeX
            while (d < stop && isPdfBlank(text[d])) ++d;
            size_t e = d;
            while (e < stop && std::isdigit(static_cast<unsigned char>(text[e]))) ++e;
            size_t first = d;
            while (first < e && text[first] == '0') ++first;
            const std::string digits(text + first, e - first);
            if (digits.size() > 19 || (digits.size() == 19 && digits > "9223372036854775807")) {
                std::string bytes(e - d, '0');
                bytes.replace(bytes.size() - 7, 7, "8388608");
                patches.push_back({static_cast<qpdf_offset_t>(d), bytes});
            }
            break;
        }
    }
    return patches;
}

// The file as the parser reads it, with the patches written over it.
class PatchedSource : public InputSource {
public:
    PatchedSource(const std::string& path, std::vector<Patch> patches)
        : m_file(std::make_shared<FileInputSource>(path.c_str())), m_patches(std::move(patches)) {}
    qpdf_offset_t findAndSkipNextEOL() override { return m_file->findAndSkipNextEOL(); }
    std::string const& getName() const override { return m_file->getName(); }
    qpdf_offset_t tell() override { return m_file->tell(); }
    void seek(qpdf_offset_t offset, int whence) override { m_file->seek(offset, whence); }
    void rewind() override { m_file->rewind(); }
    void unreadCh(char ch) override { m_file->unreadCh(ch); }
    size_t read(char* buffer, size_t length) override {
        const qpdf_offset_t at = m_file->tell();
        const size_t n = m_file->read(buffer, length);
        last_offset = m_file->getLastOffset();
        const qpdf_offset_t end = at + static_cast<qpdf_offset_t>(n);
        for (const Patch& p : m_patches) {
            const qpdf_offset_t pEnd = p.at + static_cast<qpdf_offset_t>(p.bytes.size());
            const qpdf_offset_t from = std::max(at, p.at), to = std::min(end, pEnd);
            if (from < to)
                std::memcpy(buffer + (from - at), p.bytes.data() + (from - p.at), static_cast<size_t>(to - from));
        }
        return n;
    }

private:
    std::shared_ptr<FileInputSource> m_file;
    std::vector<Patch> m_patches;
};

std::string objectName(const QPDFObjGen& og) { return "object " + og.unparse(' '); }

// QPDF's reading (see the header), with the patches when there are any.
// Throws what QPDF throws.
Verdict qpdfReads(const std::string& path, const std::vector<Patch>& patches, Spend& spend, std::string& why) {
    QPDF pdf;
    // Nothing goes to the process's standard error: what the parser notes
    // is gathered and becomes the reason.
    pdf.setSuppressWarnings(true);
    // A document that would need repairing is not the one the converter
    // meant to write.
    pdf.setAttemptRecovery(false);
    if (patches.empty())
        pdf.processFile(path.c_str());
    else
        pdf.processInputSource(std::make_shared<PatchedSource>(path, patches));
    // What was noted while reading the cross-reference sections was read
    // past; from here on, anything noted is a part that cannot be read.
    (void)pdf.getWarnings();
    const std::map<QPDFObjGen, QPDFXRefEntry> table = pdf.getXRefTable();
    if (table.size() > spend.budget().objects) {
        spend.stop(Verdict::OverBudget,
                   "the PDF check's budget of " + std::to_string(spend.budget().objects) +
                       " objects (nPdfCheckMaxObjects) was reached: its cross-reference sections list " +
                       std::to_string(table.size()),
                   Bound::Objects);
        why = spend.why();
        return Verdict::OverBudget;
    }
    for (const auto& entry : table)
        if (entry.second.getType() == 2) {
            spend.holdsObjectStreams();
            break;
        }
    // The objects of the file itself first, every stream's data decoded
    // within the budget; the objects kept inside object streams (which the
    // parser decodes whole to read them) only once those streams were
    // counted.
    unsigned long n = 0;
    for (int type : {1, 2})
        for (const auto& entry : table) {
            if (spend.stopped()) break;
            if (entry.second.getType() != type) continue;
            if (++n % 256 == 0 && !spend.inTime()) break;
            spend.at(objectName(entry.first));
            QPDFObjectHandle object = pdf.getObjectByObjGen(entry.first);
            if (!object.isStream()) continue;
            Counted counted(spend);
            if (!object.pipeStreamData(&counted, 0, qpdf_dl_generalized, false, false) && !spend.stopped() &&
                !pdf.anyWarnings()) {
                why = "the data of " + objectName(entry.first) + " cannot be read";
                return Verdict::DoesNotOpen;
            }
            if (spend.stopped()) break;
        }
    if (spend.stopped() || !spend.inTime()) {
        why = spend.why();
        return spend.verdict();
    }
    (void)pdf.getRoot();
    (void)pdf.getAllPages();
    if (pdf.anyWarnings()) {
        const std::vector<QPDFExc> noted = pdf.getWarnings();
        why = withoutPath(noted.front().what(), path);
        if (noted.size() > 1) why += " (and " + std::to_string(noted.size() - 1) + " more)";
        return Verdict::DoesNotOpen;
    }
    return Verdict::Opens;
}

// QPDF's reading that turns what it throws into a verdict; overflow tells
// that it could not hold a number of the document.
Verdict qpdfVerdict(const std::string& path, const std::vector<Patch>& patches, const CheckBudget& budget,
                    std::string& why, Bound& bound, unsigned long long& decoded, bool* overflow = nullptr) {
    Spend spend(budget);
    // What was decoded, however the reading ends.
    struct Tally {
        const Spend& spend;
        unsigned long long& decoded;
        ~Tally() { decoded = spend.decoded(); }
    } tally{spend, decoded};
    try {
        const Verdict verdict = qpdfReads(path, patches, spend, why);
        bound = spend.bound();
        return verdict;
    } catch (const Spend::Stop&) {
        why = spend.why();
        bound = spend.bound();
        return spend.verdict();
    } catch (const std::exception& e) {
        if (spend.stopped()) {
            why = spend.why();
            bound = spend.bound();
            return spend.verdict();
        }
        why = withoutPath(e.what(), path);
        if (overflow) *overflow = beyondQpdfIntegers(why);
        return Verdict::DoesNotOpen;
    }
}

// poppler's reading, through its library in Base, loaded the first time
// and kept.
Verdict popplerVerdict(const std::string& path, std::string& why) {
    static std::mutex loading;
    static RptPdfPopplerJudgeFn judge = nullptr;
    {
        std::lock_guard<std::mutex> one(loading);
        if (!judge) {
            const std::string library = CJyLibrary().GetLibraryNameForName("RptPdfPoppler");
            void* handle = library.empty() || library[0] != '/' ? nullptr : ::dlopen(library.c_str(), RTLD_NOW);
            if (handle) judge = reinterpret_cast<RptPdfPopplerJudgeFn>(::dlsym(handle, RPT_PDF_POPPLER_JUDGE));
            if (!judge) {
                const char* error = ::dlerror();
                why = "the PDF reader library [" + library + "] cannot be loaded" +
                      (error ? std::string(": ") + error : std::string());
                return Verdict::DoesNotOpen;
            }
        }
    }
    char reason[2048] = {0};
    if (judge(path.c_str(), reason, sizeof reason)) return Verdict::Opens;
    why = reason;
    return Verdict::DoesNotOpen;
}

}  // namespace

namespace {

// A number of [Reports] from 1 to max; fallback, with a log line when the
// setting is there but is no such number.
unsigned long long budgetSetting(const char* name, unsigned long long fallback, unsigned long long max) {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    std::string text;
    if (!info.getString("Reports", name, text)) return fallback;
    unsigned long long value = 0;
    if (info.getNumber("Reports", name, &value) != 0 && value > 0 && value <= max) return value;
    EvDebug().error("checkBudget", "[Reports] %s [%s] is not a number from 1 to %llu: %llu is used", name,
                    text.c_str(), max, fallback);
    return fallback;
}

}  // namespace

CheckBudget checkBudget(Clock::time_point deadline, long timeLimitMs) {
    CheckBudget budget;
    const unsigned long long seconds = timeLimitMs > 0 ? static_cast<unsigned long long>(timeLimitMs + 999) / 1000 : 1;
    const unsigned long long derived = std::min(seconds * kCheckDecodedMBPerSecond, 1ULL << 30);
    budget.decodedBytes = budgetSetting("nPdfCheckMaxDecodedMB", derived, 1ULL << 30) << 20;
    {
        // The setting's own bound only where it is a number the budget takes.
        YVPlatformInfo info;
        info.setFocus(YVPI_Focus::getFocus());
        unsigned long long value = 0;
        if (info.getNumber("Reports", "nPdfCheckMaxDecodedMB", &value) == 0 || value == 0 || value > (1ULL << 30))
            budget.decodedRule = std::to_string(kCheckDecodedMBPerSecond) + " MB for each of the converter's " +
                                 std::to_string(seconds) + " s; nPdfCheckMaxDecodedMB";
    }
    budget.objects = budgetSetting("nPdfCheckMaxObjects", kCheckObjects, 1ULL << 40);
    budget.deadline = deadline;
    return budget;
}

Verdict checkPdf(const std::string& path, const CheckBudget& budget, std::string& why, Bound* boundOut,
                 unsigned long long* decodedOut) {
    Bound unused = Bound::None;
    Bound& bound = boundOut ? *boundOut : unused;
    bound = Bound::None;
    unsigned long long uncounted = 0;
    unsigned long long& decoded = decodedOut ? *decodedOut : uncounted;
    decoded = 0;
    why.clear();
    {
        // The tables' entries are counted before the parser reads them (it
        // spends time and memory on every one).
        const Mapped file(path);
        unsigned long long entries = 0;
        if (tableEntries(file, budget.objects, entries) && entries > budget.objects) {
            why = "the PDF check's budget of " + std::to_string(budget.objects) +
                  " objects (nPdfCheckMaxObjects) was reached: its cross-reference tables list more";
            bound = Bound::Objects;
            return Verdict::OverBudget;
        }
        // Its cross-reference streams are decoded within what they hold
        // before QPDF decodes them whole.
        const Verdict streams = CrossReferenceStreams(file, budget).check(why, bound);
        if (streams != Verdict::Opens) return streams;
    }
    bool overflow = false;
    Verdict verdict = qpdfVerdict(path, {}, budget, why, bound, decoded, &overflow);
    if (verdict == Verdict::Opens || !overflow) return verdict;
    // A number QPDF cannot hold: only a trailer's /Size is let through.
    std::vector<Patch> patches;
    {
        const Mapped file(path);
        patches = oversizedSizes(file);
    }
    if (patches.empty()) return verdict;
    const std::string qpdfWhy = why;
    verdict = qpdfVerdict(path, patches, budget, why, bound, decoded);
    if (verdict != Verdict::Opens) {
        why = qpdfWhy + "; with its /Size read as a number QPDF holds: " + why;
        return verdict;
    }
    if (Clock::now() > budget.deadline) {
        why = "the PDF check did not end within the converter's time limit (before poppler read the PDF)";
        bound = Bound::Time;
        return Verdict::OutOfTime;
    }
    verdict = popplerVerdict(path, why);
    if (verdict != Verdict::Opens) why = qpdfWhy + "; " + why;
    return verdict;
}

bool pdfOpens(const std::string& path, std::string& why) { return checkPdf(path, CheckBudget(), why) == Verdict::Opens; }

}  // namespace rptpdf
