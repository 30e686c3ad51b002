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
#include <qpdf/QUtil.hh>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "CJyLibrary.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvProcess.h"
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
// or when the job is given up (asked only where watchJob: the reading's own
// process leaves that to the job's thread, which waits for it), it stops:
// the verdict and its reason are kept, and add() throws to leave the
// decoding it is called from.
class Spend {
public:
    Spend(const CheckBudget& budget, bool watchJob)
        : m_budget(budget),
          m_decodedBytes(budget.decodedBytes),
          m_decodedRule(budget.decodedRule),
          m_watchJob(watchJob) {}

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
        else if (m_watchJob && YvThreadPool::terminationRequested())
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
    bool m_watchJob;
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

// The blanks of QPDF's own reading of a cross-reference table (the word
// "xref", the heads of its subsections, its entries): the installed QPDF's
// set, QUtil::is_space (space, tab, LF, VT, FF, CR; not NUL).
bool isTableBlank(char c) { return QUtil::is_space(c); }

// The blanks of QPDF's tokenizer, which reads "trailer", the dictionaries
// and the objects: NUL as well (and it passes over comments).
bool isTokenBlank(char c) { return c == '\0' || QUtil::is_space(c); }

// The cross-reference sections of the document, walked before QPDF reads
// them: QPDF decodes each cross-reference stream whole into memory while it
// reads the sections, and each object stream whole as soon as it reads an
// object in one, where no budget reaches it (a few kilobytes can decode to
// gigabytes).  The walk reads the sections as the installed QPDF reads them
// (QPDF::read_xref and what it calls): the last "startxref" of the file's
// last 1,054 bytes that a number follows; at each section's offset, blanks
// (QUtil::is_space) and "xref" with one make a table, anything else a
// stream; a table's subsection heads and entries read line by line as QPDF
// reads them, "trailer" and the dictionaries by QPDF's own tokenizer and
// parser (comments and every blank it knows); then a table's /XRefStm and
// each section's /Prev.  A /Prev or /XRefStm that is an indirect reference
// (QPDF resolves it, and may read anything to do so) is refused, as is any
// place where the walk cannot go on: QPDF would either refuse the document
// there too or read on where the walk cannot follow it.
//
// Each cross-reference stream is decoded here with QPDF's filters into a
// counter that stops past what the stream can hold: its entries (/Index, or
// /Size) times its entry width (/W), at most the objects of the budget; one
// this cannot bound (an indirect /Length, /Filter or /DecodeParms) is
// refused.  The object streams the sections name are decoded the same way
// after the walk (objectStreams).  Documents of cross-reference tables
// alone (what the converter writes) decode nothing here.
class CrossReferenceSections {
public:
    // data: the document's bytes as QPDF is shown them.
    CrossReferenceSections(const char* data, size_t size, const CheckBudget& budget)
        : m_text(data),
          m_size(size),
          m_budget(budget),
          m_bytes(reinterpret_cast<unsigned char*>(const_cast<char*>(data)), size),
          m_input(std::make_shared<BufferInputSource>("PDF", &m_bytes)) {
        // What the parser notes of the sections' dictionaries goes nowhere:
        // QPDF notes it again in its own reading.
        m_scratch.setSuppressWarnings(true);
        m_scratch.emptyPDF();
    }

    Verdict check(std::string& why, Bound& bound) {
        try {
            const Verdict verdict = walk(why);
            bound = m_bound;
            return verdict;
        } catch (const std::exception& e) {
            // What QPDF's own parser or number reading throws on here (a
            // number past its integers, a token it cannot read): QPDF reading
            // the same bytes throws on it too.
            const QPDFExc* exc = dynamic_cast<const QPDFExc*>(&e);
            const std::string text = exc ? exc->getMessageDetail() : std::string(e.what());
            m_beyondIntegers = beyondQpdfIntegers(text);
            why = "its cross-reference sections cannot be read" +
                  (exc ? " at offset " + std::to_string(exc->getFilePosition()) : std::string()) + ": " + text;
            bound = Bound::None;
            return Verdict::DoesNotOpen;
        }
    }

    // The walk stopped at a number past QPDF's 64-bit integers.
    bool beyondIntegers() const { return m_beyondIntegers; }

private:
    static constexpr int kMostSections = 4096;
    // Data past a stream's entries that is still taken (QPDF warns about it
    // and reads past it).
    static constexpr unsigned long long kSlackBytes = 4096;

    Verdict walk(std::string& why) {
        if (!m_text || m_size == 0) {
            why = "the PDF check cannot read the file";
            return Verdict::DoesNotOpen;
        }
        long long start = 0;
        if (!startxref(start, why)) return Verdict::DoesNotOpen;
        if (start <= 0) {
            why = "its startxref names no cross-reference section (can't find startxref)";
            return Verdict::DoesNotOpen;
        }
        long long offset = start;
        std::set<long long> seen{offset};
        unsigned long long tableEntries = 0, streamEntries = 0;
        for (int sections = 0; offset != 0; ++sections) {
            if (sections >= kMostSections) {
                // QPDF would follow them all, and decode what lies at the end.
                why = "its cross-reference sections, followed by /Prev, are more than the " +
                      std::to_string(kMostSections) + " the PDF check follows";
                return Verdict::DoesNotOpen;
            }
            if (late()) return outOfTime(why, "in its cross-reference sections");
            // QPDF passes over blanks and takes "xref" and a blank for a
            // table; it reads six bytes there and starts the table past the
            // blanks among the last two, counted from the section's offset
            // (not from the blanks before "xref").
            size_t at = static_cast<size_t>(std::min<unsigned long long>(offset, m_size));
            while (at < m_size && isTableBlank(m_text[at])) ++at;
            long long previous = 0;
            Verdict v;
            if (at + 5 <= m_size && std::memcmp(m_text + at, "xref", 4) == 0 && isTableBlank(m_text[at + 4])) {
                size_t skip = 5;
                if (at + 5 < m_size && isTableBlank(m_text[at + 5])) skip = 6;
                v = table(offset, static_cast<unsigned long long>(offset) + skip, tableEntries, streamEntries, previous,
                          why);
            } else {
                v = stream(offset, streamEntries, previous, why);
            }
            if (v != Verdict::Opens) return v;
            if (previous != 0 && !seen.insert(previous).second) {
                why = "its cross-reference sections lead back to the one at offset " + std::to_string(previous) +
                      " (loop detected following xref tables)";
                return Verdict::DoesNotOpen;
            }
            offset = previous;
        }
        return objectStreams(why);
    }

    // The offset of the last "startxref" of the file's last 1,054 bytes that
    // is the word followed by a number, read as QPDF reads it (any number
    // of leading zeros, a sign); false, with the reason, when there is none
    // or it is past 64 bits.
    bool startxref(long long& start, std::string& why) {
        const size_t tailStart = m_size > 1054 ? m_size - 1054 : 0;
        std::vector<size_t> marks;
        for (const char* p = m_text + tailStart;
             (p = static_cast<const char*>(::memmem(p, m_size - (p - m_text), "startxref", 9))) != nullptr; p += 9)
            marks.push_back(static_cast<size_t>(p - m_text));
        for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark) {
            m_input->seek(static_cast<qpdf_offset_t>(*mark), SEEK_SET);
            QPDFTokenizer tokenizer;
            tokenizer.allowEOF();
            const QPDFTokenizer::Token word = tokenizer.readToken(m_input, "startxref", true);
            const QPDFTokenizer::Token number = tokenizer.readToken(m_input, "startxref", true);
            if (!(word == QPDFTokenizer::Token(QPDFTokenizer::tt_word, "startxref")) ||
                number.getType() != QPDFTokenizer::tt_integer)
                continue;
            if (!offsetValue(number.getValue(), start)) {
                why = "its startxref (" + number.getValue().substr(0, 64) + ") is no offset the PDF check can follow";
                return false;
            }
            return true;
        }
        why = "it has no startxref (can't find startxref)";
        return false;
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

    bool late() const { return Clock::now() > m_budget.deadline; }

    Verdict outOfTime(std::string& why, const std::string& where) {
        why = "the PDF check did not end within the converter's time limit (" + where + ")";
        m_bound = Bound::Time;
        return Verdict::OutOfTime;
    }

    Verdict objectsReached(std::string& why, const char* what) {
        why = "the PDF check's budget of " + std::to_string(m_budget.objects) +
              " objects (nPdfCheckMaxObjects) was reached: its " + what + " list more";
        m_bound = Bound::Objects;
        return Verdict::OverBudget;
    }

    // The head of a subsection at pos ("<first> <count>" and the blanks
    // after it, line ends included), read from the next 50 bytes up to a
    // NUL as QPDF reads it; pos moves past it.  False when it is none;
    // numbers past QPDF's integers throw, as they do in QPDF.
    bool subsectionHead(size_t& pos, int& first, int& count) const {
        const std::string line(m_text + pos, ::strnlen(m_text + pos, std::min<size_t>(50, m_size - pos)));
        size_t i = 0;
        auto digits = [&](std::string& out) {
            while (i < line.size() && QUtil::is_digit(line[i])) out += line[i++];
            return !out.empty();
        };
        auto blanks = [&] {
            const size_t from = i;
            while (i < line.size() && isTableBlank(line[i])) ++i;
            return i > from;
        };
        std::string a, b;
        blanks();
        if (!digits(a) || !blanks() || !digits(b)) return false;
        blanks();
        first = QUtil::string_to_int(a.c_str());
        count = QUtil::string_to_int(b.c_str());
        pos += i;
        return true;
    }

    // One entry of a table at pos as QPDF reads it: a line of at most 30
    // bytes (up to a NUL), then pos moves past the line end and any more
    // CR and LF.  "<offset> <generation> <n or f>", blanks of the table's
    // set between and before; false when it is none.
    bool tableEntry(size_t& pos, long long& offset, int& generation, char& type) const {
        const size_t start = pos;
        size_t end = start;
        while (end < m_size && m_text[end] != '\r' && m_text[end] != '\n') ++end;
        pos = end;
        while (pos < m_size && (m_text[pos] == '\r' || m_text[pos] == '\n')) ++pos;
        const std::string line(m_text + start, ::strnlen(m_text + start, std::min<size_t>(30, end - start)));
        size_t i = 0;
        while (i < line.size() && isTableBlank(line[i])) ++i;
        std::string fields[2];
        for (std::string& field : fields) {
            while (i < line.size() && QUtil::is_digit(line[i])) field += line[i++];
            if (field.empty() || i >= line.size() || !isTableBlank(line[i])) return false;
            while (i < line.size() && isTableBlank(line[i])) ++i;
        }
        if (i >= line.size() || (line[i] != 'n' && line[i] != 'f')) return false;
        type = line[i];
        offset = QUtil::string_to_ll(fields[0].c_str());
        generation = QUtil::string_to_int(fields[1].c_str());
        return true;
    }

    // The section at offset, a table whose first subsection starts at
    // `from`, and its trailer: its /XRefStm (a stream beside it) is walked
    // as well; previous is its /Prev.
    Verdict table(long long offset, unsigned long long from, unsigned long long& entries,
                  unsigned long long& streamEntries, long long& previous, std::string& why) {
        const std::string where = "the cross-reference table at offset " + std::to_string(offset);
        size_t pos = static_cast<size_t>(std::min<unsigned long long>(from, m_size));
        QPDFObjectHandle trailer;
        for (unsigned long heads = 1;; ++heads) {
            if (heads % 1024 == 0 && late()) return outOfTime(why, "at " + where);
            int first = 0, count = 0;
            if (!subsectionHead(pos, first, count)) {
                why = where + " cannot be read (xref syntax invalid)";
                return Verdict::DoesNotOpen;
            }
            entries += static_cast<unsigned long long>(count);
            if (entries > m_budget.objects) return objectsReached(why, "cross-reference tables");
            if (count > 0 && first > INT_MAX - (count - 1)) {
                why = where + " names objects past the numbers QPDF holds";
                return Verdict::DoesNotOpen;
            }
            for (int k = 0; k < count; ++k) {
                if (k % 4096 == 4095 && late()) return outOfTime(why, "at " + where);
                long long at = 0;
                int generation = 0;
                char type = 0;
                if (!tableEntry(pos, at, generation, type)) {
                    why = where + " cannot be read (invalid xref entry (obj=" + std::to_string(first + k) + "))";
                    return Verdict::DoesNotOpen;
                }
                if (type == 'n') note(first + k, 1, at, generation);
            }
            // "trailer", read by QPDF's tokenizer, or another subsection.
            m_input->seek(static_cast<qpdf_offset_t>(pos), SEEK_SET);
            QPDFTokenizer tokenizer;
            tokenizer.allowEOF();
            if (tokenizer.readToken(m_input, where, true) == QPDFTokenizer::Token(QPDFTokenizer::tt_word, "trailer")) {
                bool empty = false;
                trailer = QPDFObjectHandle::parse(m_input, "trailer", tokenizer, empty, nullptr, &m_scratch);
                const bool dictionary = !empty && trailer.isDictionary();
                // A dictionary that "stream" follows is a stream to QPDF.
                if (!dictionary || tokenizer.readToken(m_input, "trailer", true) ==
                                       QPDFTokenizer::Token(QPDFTokenizer::tt_word, "stream")) {
                    why = "the trailer of " + where + " is no dictionary (expected trailer dictionary)";
                    return Verdict::DoesNotOpen;
                }
                break;
            }
        }
        const std::string of = "the trailer of " + where;
        QPDFObjectHandle beside = trailer.getKey("/XRefStm");
        if (beside.isIndirect()) {
            why = of + " has an indirect /XRefStm (" + beside.unparse() + "), which the PDF check does not follow";
            return Verdict::DoesNotOpen;
        }
        if (!beside.isNull()) {
            if (!beside.isInteger()) {
                why = of + " has an /XRefStm that is no offset (invalid /XRefStm)";
                return Verdict::DoesNotOpen;
            }
            // The trailer's /Prev holds, not the stream's.
            long long ignored = 0;
            const Verdict v = stream(beside.getIntValue(), streamEntries, ignored, why);
            if (v != Verdict::Opens) return v;
        }
        return prev(trailer, of, previous, why) ? Verdict::Opens : Verdict::DoesNotOpen;
    }

    // A section's /Prev as QPDF takes it (0: none); false, with the reason,
    // when it is no offset to follow.
    bool prev(QPDFObjectHandle dict, const std::string& where, long long& previous, std::string& why) {
        previous = 0;
        QPDFObjectHandle value = dict.getKey("/Prev");
        if (value.isIndirect()) {
            why = where + " has an indirect /Prev (" + value.unparse() + "), which the PDF check does not follow";
            return false;
        }
        if (value.isNull()) return true;
        if (!value.isInteger() || value.getIntValue() < 0) {
            why = where + " has a /Prev that is no offset";
            return false;
        }
        previous = value.getIntValue();
        return true;
    }

    // What QPDF notes of an entry: the first naming of an object and
    // generation holds (the latest section is read first).  Free entries
    // are not kept: an object stream is looked up by number and generation
    // 0 alone, so keeping fewer names takes none away.
    void note(long long number, int type, long long field2, long long generation) {
        if (type == 1)
            m_objects.emplace(std::make_pair(number, generation), field2);
        else if (type == 2 && m_objects.emplace(std::make_pair(number, 0LL), -1).second)
            m_heldIn.insert(static_cast<unsigned long long>(field2));
    }

    // What a cross-reference stream's data lists, as QPDF numbers it: the
    // entries in their order, each /Index pair's count of them from its
    // first number (a count of 0 still takes one entry, as in QPDF).
    Verdict streamEntries(const std::string& data, const int (&widths)[3], const std::vector<long long>& index,
                          unsigned long long listed, const std::string& where, std::string& why) {
        const size_t width = static_cast<size_t>(widths[0] + widths[1] + widths[2]);
        size_t chunk = 0;
        long long inChunk = 0;
        for (unsigned long long n = 0; n < listed; ++n) {
            const size_t at = static_cast<size_t>(n) * width;
            unsigned long long fields[3] = {widths[0] == 0 ? 1ULL : 0ULL, 0, 0};
            for (int f = 0, k = 0; f < 3; ++f)
                for (int b = 0; b < widths[f]; ++b, ++k)
                    fields[f] = fields[f] << 8 | static_cast<unsigned char>(data[at + static_cast<size_t>(k)]);
            const long long number = index[chunk] + inChunk;
            if (++inChunk >= index[chunk + 1]) chunk += 2, inChunk = 0;
            // Numbers QPDF cannot hold end its reading of any entry; an
            // entry of another type it passes over where the object is
            // named already, and refuses the document elsewhere.
            if (fields[0] > static_cast<unsigned long long>(INT_MAX) ||
                (fields[0] != 0 && fields[2] > static_cast<unsigned long long>(INT_MAX))) {
                why = where + " lists an entry QPDF does not take (object " + std::to_string(number) + ")";
                return Verdict::DoesNotOpen;
            }
            if (fields[0] == 1 || fields[0] == 2)
                note(number, static_cast<int>(fields[0]), static_cast<long long>(fields[1]),
                     static_cast<long long>(fields[2]));
        }
        return Verdict::Opens;
    }

    // The object streams the cross-reference sections name: QPDF decodes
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
            const auto found = m_objects.find(std::make_pair(static_cast<long long>(number), 0LL));
            if (found == m_objects.end() || found->second < 0) return refuse("is not in the document");
            QPDFObjectHandle dict;
            size_t data = 0;
            if (!streamAt(found->second, where, dict, data)) return refuse("is no stream the PDF check can read");
            for (const char* key : {"/Length", "/Filter", "/DecodeParms"})
                if (dict.getKey(key).isIndirect()) return refuse(std::string("has an indirect ") + key);
            QPDFObjectHandle length = dict.getKey("/Length");
            if (!length.isInteger() || length.getIntValue() < 0 ||
                static_cast<unsigned long long>(length.getIntValue()) > m_size - data)
                return refuse("has no /Length that lies inside the document");
            QPDFObjectHandle copy =
                m_scratch.newStream(std::string(m_text + data, static_cast<size_t>(length.getIntValue())));
            copy.replaceDict(dict);
            Bounded counted(limit - spent, m_budget.deadline);
            try {
                (void)copy.pipeStreamData(&counted, 0, qpdf_dl_specialized, true, false);
            } catch (const Bounded::Past&) {
            } catch (const std::exception&) {
                // One that does not decode: QPDF refuses it in its turn.
            }
            if (counted.late()) return outOfTime(why, "at " + where);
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
    bool streamAt(long long offset, const std::string& where, QPDFObjectHandle& dict, size_t& data) {
        if (offset <= 0 || static_cast<unsigned long long>(offset) >= m_size) return false;
        m_input->seek(static_cast<qpdf_offset_t>(offset), SEEK_SET);
        QPDFTokenizer tokenizer;
        tokenizer.allowEOF();
        const QPDFTokenizer::Token number = tokenizer.readToken(m_input, where, true);
        const QPDFTokenizer::Token generation = tokenizer.readToken(m_input, where, true);
        const QPDFTokenizer::Token obj = tokenizer.readToken(m_input, where, true);
        if (number.getType() != QPDFTokenizer::tt_integer || generation.getType() != QPDFTokenizer::tt_integer ||
            !(obj == QPDFTokenizer::Token(QPDFTokenizer::tt_word, "obj")))
            return false;
        bool empty = false;
        dict = QPDFObjectHandle::parse(m_input, where, tokenizer, empty, nullptr, &m_scratch);
        if (empty || !dict.isDictionary() ||
            !(tokenizer.readToken(m_input, where, true) == QPDFTokenizer::Token(QPDFTokenizer::tt_word, "stream")))
            return false;
        // The data starts where QPDF starts it: blanks after "stream" are
        // passed over up to a line end (CR LF, LF or CR alone), or up to
        // anything else.
        data = static_cast<size_t>(m_input->tell());
        while (data < m_size) {
            const char c = m_text[data];
            if (c == '\n') {
                ++data;
                break;
            }
            if (c == '\r') {
                ++data;
                if (data < m_size && m_text[data] == '\n') ++data;
                break;
            }
            if (!isTableBlank(c)) break;
            ++data;
        }
        return true;
    }

    // The cross-reference stream at offset, decoded within its entries;
    // entries counts the entries of every stream so far, previous is its
    // /Prev.
    Verdict stream(long long offset, unsigned long long& entries, long long& previous, std::string& why) {
        const std::string where = "the cross-reference stream at offset " + std::to_string(offset);
        auto refuse = [&](const std::string& what) {
            why = where + " " + what;
            return Verdict::DoesNotOpen;
        };
        QPDFObjectHandle dict;
        size_t data = 0;
        if (!streamAt(offset, where, dict, data)) return refuse("is no stream the PDF check can read (xref not found)");
        for (const char* key : {"/Type", "/Length", "/Filter", "/DecodeParms", "/W", "/Index", "/Size"})
            if (dict.getKey(key).isIndirect()) return refuse(std::string("has an indirect ") + key);
        if (!dict.getKey("/Type").isNameAndEquals("/XRef"))
            return refuse("is no cross-reference stream (xref not found)");
        QPDFObjectHandle length = dict.getKey("/Length");
        if (!length.isInteger() || length.getIntValue() < 0 ||
            static_cast<unsigned long long>(length.getIntValue()) > m_size - data)
            return refuse("has no /Length that lies inside the document");
        // What it can hold: its entries times their width.
        QPDFObjectHandle w = dict.getKey("/W");
        unsigned long long width = 0;
        int widths[3] = {0, 0, 0};
        if (!w.isArray() || w.getArrayNItems() < 3) return refuse("has no /W of three widths");
        for (int k = 0; k < 3; ++k) {
            QPDFObjectHandle item = w.getArrayItem(k);
            if (item.isIndirect() || !item.isInteger() || item.getIntValue() < 0 || item.getIntValue() > 8)
                return refuse("has a /W width that is not from 0 to 8");
            width += static_cast<unsigned long long>(item.getIntValue());
            widths[k] = static_cast<int>(item.getIntValue());
        }
        if (width == 0) return refuse("has /W widths of 0 bytes in all");
        QPDFObjectHandle size = dict.getKey("/Size");
        if (!size.isInteger()) return refuse("has no /Size that is a number");
        std::vector<long long> index;
        QPDFObjectHandle pairs = dict.getKey("/Index");
        if (pairs.isNull()) {
            index = {0, size.getIntValue()};
        } else {
            if (!pairs.isArray() || pairs.getArrayNItems() < 2 || pairs.getArrayNItems() % 2 != 0)
                return refuse("has an /Index that is no list of pairs");
            for (int k = 0; k < pairs.getArrayNItems(); ++k) {
                QPDFObjectHandle item = pairs.getArrayItem(k);
                if (item.isIndirect() || !item.isInteger()) return refuse("has an /Index item that is no number");
                index.push_back(item.getIntValue());
            }
        }
        unsigned long long own = 0;
        for (size_t k = 0; k < index.size(); k += 2) {
            if (index[k] < 0 || index[k] > INT_MAX || index[k + 1] < 0 || index[k + 1] > INT_MAX - index[k])
                return refuse("has an /Index that names objects past the numbers QPDF holds");
            entries += static_cast<unsigned long long>(index[k + 1]);
            own += static_cast<unsigned long long>(index[k + 1]);
            if (entries > m_budget.objects) return objectsReached(why, "cross-reference streams");
        }
        if (!prev(dict, where, previous, why)) return Verdict::DoesNotOpen;
        const unsigned long long bound = own * width + kSlackBytes;
        QPDFObjectHandle copy =
            m_scratch.newStream(std::string(m_text + data, static_cast<size_t>(length.getIntValue())));
        copy.replaceDict(dict);
        // Kept: its entries name the object streams (bound is at most the
        // budget's objects times 24 bytes).
        Bounded counted(bound, m_budget.deadline, true);
        bool piped = false;
        try {
            piped = copy.pipeStreamData(&counted, 0, qpdf_dl_specialized, true, false);
        } catch (const Bounded::Past&) {
        } catch (const std::exception&) {
            // A stream that stops decoding part way: what it gave is judged
            // below, as QPDF judges it.
        }
        if (counted.past()) {
            why = where + " decodes to more than the " + std::to_string(bound) +
                  " bytes its entries can take (its /W and /Index or /Size)";
            m_bound = Bound::CrossReferenceStream;
            return Verdict::OverBudget;
        }
        if (counted.late()) return outOfTime(why, "at " + where);
        // QPDF refuses one it cannot filter at all (piped: filtering was
        // attempted), and one that gives fewer bytes than its entries take.
        if (!piped) return refuse("does not decode");
        if (counted.kept().size() < own * width) return refuse("holds fewer bytes than its entries take");
        return streamEntries(counted.kept(), widths, index, own, where, why);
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

    const char* m_text;
    size_t m_size;
    const CheckBudget& m_budget;
    Buffer m_bytes;
    std::shared_ptr<InputSource> m_input;
    QPDF m_scratch;
    Bound m_bound = Bound::None;
    bool m_beyondIntegers = false;
    // The offset of each object and generation the sections name, first
    // naming first (-1: kept in an object stream), and the object streams
    // named.
    std::map<std::pair<long long, long long>, long long> m_objects;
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
            if (d < stop && !isTokenBlank(text[d])) continue;  // another name, such as /SizeX
            while (d < stop && isTokenBlank(text[d])) ++d;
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
                    bool watchJob, std::string& why, Bound& bound, unsigned long long& decoded,
                    bool* overflow = nullptr) {
    Spend spend(budget, watchJob);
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

// poppler's library, loaded by its absolute path the first time a document
// needs it and kept; in the reading's program before its bound of memory is
// set.
struct Poppler {
    RptPdfPopplerJudgeFn judge = nullptr;
    std::string error;  // why it could not be loaded
};

Poppler loadPoppler(const std::string& library) {
    static std::mutex loading;
    static RptPdfPopplerJudgeFn judge = nullptr;
    std::lock_guard<std::mutex> one(loading);
    Poppler poppler;
    if (!judge) {
        void* handle = library.empty() || library[0] != '/' ? nullptr : ::dlopen(library.c_str(), RTLD_NOW);
        if (handle) judge = reinterpret_cast<RptPdfPopplerJudgeFn>(::dlsym(handle, RPT_PDF_POPPLER_JUDGE));
        if (!judge) {
            const char* error = ::dlerror();
            poppler.error = "the PDF reader library [" + library + "] cannot be loaded" +
                            (error ? std::string(": ") + error : std::string());
        }
    }
    poppler.judge = judge;
    return poppler;
}

// poppler in Base ("libRptPdfPoppler.so"), as the installation names it.
std::string popplerLibrary() { return CJyLibrary().GetLibraryNameForName("RptPdfPoppler"); }

// poppler when the document may need it: a trailer /Size QPDF cannot hold.
Poppler popplerFor(const std::string& path, const std::string& library) {
    const Mapped file(path);
    return oversizedSizes(file).empty() ? Poppler{} : loadPoppler(library);
}

// poppler's reading.
Verdict popplerVerdict(const std::string& path, const Poppler& poppler, std::string& why) {
    if (!poppler.judge) {
        why = poppler.error.empty() ? "the PDF reader library was not loaded" : poppler.error;
        return Verdict::DoesNotOpen;
    }
    char reason[2048] = {0};
    if (poppler.judge(path.c_str(), reason, sizeof reason)) return Verdict::Opens;
    why = reason;
    return Verdict::DoesNotOpen;
}

// The walk of the cross-reference sections (CrossReferenceSections) over
// the file, and over the file with its oversized trailer /Size patched
// where the walk met a number past QPDF's integers: QPDF reads the document
// both ways then (readHere), and each is walked before QPDF reads it.
Verdict walkSections(const std::string& path, const CheckBudget& budget, std::string& why, Bound& bound) {
    const Mapped file(path);
    CrossReferenceSections sections(file.data(), file.size(), budget);
    Verdict verdict = sections.check(why, bound);
    if (verdict != Verdict::DoesNotOpen || !sections.beyondIntegers()) return verdict;
    const std::vector<Patch> patches = oversizedSizes(file);
    if (patches.empty()) return verdict;
    std::string patched(file.data(), file.size());
    for (const Patch& p : patches) patched.replace(static_cast<size_t>(p.at), p.bytes.size(), p.bytes);
    CrossReferenceSections again(patched.data(), patched.size(), budget);
    return again.check(why, bound);
}

// The check in the calling process (see the header): the walk, QPDF's
// reading, and poppler's where QPDF cannot hold a trailer /Size.
Verdict readHere(const std::string& path, const CheckBudget& budget, const Poppler& poppler, bool watchJob,
                 std::string& why, Bound& bound, unsigned long long& decoded) {
    bound = Bound::None;
    decoded = 0;
    why.clear();
    const Verdict walked = walkSections(path, budget, why, bound);
    if (walked != Verdict::Opens) return walked;
    bool overflow = false;
    Verdict verdict = qpdfVerdict(path, {}, budget, watchJob, why, bound, decoded, &overflow);
    if (verdict == Verdict::Opens || !overflow) return verdict;
    // A number QPDF cannot hold: only a trailer's /Size is let through.
    std::vector<Patch> patches;
    {
        const Mapped file(path);
        patches = oversizedSizes(file);
    }
    if (patches.empty()) return verdict;
    const std::string qpdfWhy = why;
    verdict = qpdfVerdict(path, patches, budget, watchJob, why, bound, decoded);
    if (verdict != Verdict::Opens) {
        why = qpdfWhy + "; with its /Size read as a number QPDF holds: " + why;
        return verdict;
    }
    if (Clock::now() > budget.deadline) {
        why = "the PDF check did not end within the converter's time limit (before poppler read the PDF)";
        bound = Bound::Time;
        return Verdict::OutOfTime;
    }
    verdict = popplerVerdict(path, poppler, why);
    if (verdict != Verdict::Opens) why = qpdfWhy + "; " + why;
    return verdict;
}

// The reading's program (checkPdf): "rptpdfread" in Base, started with an
// argument vector (readingArguments), no shell.  It may take, on top of the
// address space it starts with, the bound of decoded data, twice the file's
// size and kReadingBytes for the reading itself (QPDF's objects, the C
// library's arenas); processor time up to the rest of the converter's time
// limit and kGraceMs, and the caller kills it kGraceMs past that limit.  An
// allocation past its memory ends it with kOutOfMemory.  A sanitized build
// sets no bound of memory: its shadow memory and allocator do not take one
// (the reading is then bounded in time alone).
constexpr unsigned long long kReadingBytes = 256ULL << 20;
constexpr int kOutOfMemory = 86;
constexpr int kBadArguments = 2;
// How long past the time limit the reading has to say so itself (it looks
// at the clock as it decodes) before it is killed.
constexpr long kGraceMs = 1000;
// A check without a time limit (the default budget) still kills its reading
// after this.
constexpr long kUntimedReadingMs = 600000;
constexpr const char* kReadingProgram = "rptpdfread";

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kBoundMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kBoundMemory = false;
#else
constexpr bool kBoundMemory = true;
#endif
#else
constexpr bool kBoundMemory = true;
#endif

// The program's answer, the last line of its standard output that starts
// with kAnswer: verdict, bound, decoded bytes, then the reason on the rest
// of the line.
constexpr const char* kAnswer = "pdf-check-verdict ";
constexpr size_t kMostReasonBytes = 16384;
// What of the program's output is read back at most.
constexpr size_t kMostOutputBytes = 256 * 1024;

// The argument vector of the reading's program:
//   rptpdfread PDF DECODED-BYTES HELD-BYTES OBJECTS MILLISECONDS MEMORY-BYTES POPPLER-LIBRARY DECODED-RULE
// MILLISECONDS 0: no time limit; MEMORY-BYTES 0: no bound of memory.
std::vector<std::string> readingArguments(const std::string& program, const std::string& path,
                                          const CheckBudget& budget, long long milliseconds,
                                          unsigned long long memory, const std::string& poppler) {
    return {program,
            path,
            std::to_string(budget.decodedBytes),
            std::to_string(budget.heldBytes),
            std::to_string(budget.objects),
            std::to_string(milliseconds),
            std::to_string(memory),
            poppler,
            budget.decodedRule};
}

// The address space of this process in bytes, from /proc/self/statm; 0
// when unknown.
unsigned long long addressSpace() {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[64];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    unsigned long long pages = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pages = pages * 10 + (text[i] - '0');
    return pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
}

void outOfMemory() { ::_exit(kOutOfMemory); }

// A number of the argument vector: decimal digits, from 0 to LLONG_MAX.
bool argumentNumber(const char* text, unsigned long long& value) {
    long long number = 0;
    if (!platform::parseDecimal(text, 0, LLONG_MAX, number)) return false;
    value = static_cast<unsigned long long>(number);
    return true;
}

// The reason on one line, within its cap (a control character read as a
// blank).
std::string oneLine(std::string text) {
    if (text.size() > kMostReasonBytes) text.resize(kMostReasonBytes);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return text;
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
    const std::string base = YVPI_PlatformBase().getBaseHomeDirectory();
    if (base.empty() || base[0] != '/') {
        why = "the PDF check's reading program cannot be found: the installation names no Base folder";
        return Verdict::DoesNotOpen;
    }
    const std::string program = platform::joinPath(base, kReadingProgram);
    struct stat st {};
    const unsigned long long fileBytes =
        ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_size) : 0;
    const unsigned long long memory = budget.decodedBytes + 2 * fileBytes + kReadingBytes;
    const bool timed = budget.deadline != Clock::time_point::max();
    long long rest = 0;
    if (timed)
        rest = std::max<long long>(
            1, std::chrono::duration_cast<std::chrono::milliseconds>(budget.deadline - Clock::now()).count());
    // Its processor time is bounded by itself (RLIMIT_CPU) at this, its wall
    // time here kGraceMs later.
    const long long cpuSeconds = timed ? (rest + 999) / 1000 + kGraceMs / 1000 + 1 : 0;
    const long waitMs = timed ? static_cast<long>(std::min<long long>(rest + kGraceMs, LONG_MAX)) : kUntimedReadingMs;

    // What it says goes to a file of its own beside the PDF (the
    // converter's private folder), removed on every way out.
    static std::atomic<unsigned long> readings{0};
    const std::string said = path + ".reading-" + std::to_string(::getpid()) + "-" + std::to_string(++readings);
    struct Removed {
        const std::string& file;
        ~Removed() { ::unlink(file.c_str()); }
    } removed{said};
    YvProcess process;
    process.setOutputFile(said);
    std::string error;
    if (!process.StartProcess(program, readingArguments(program, path, budget, timed ? rest : 0, memory,
                                                        popplerLibrary()),
                              error)) {
        why = "the PDF check cannot start its reading: " + error;
        return Verdict::DoesNotOpen;
    }
    const auto started = Clock::now();
    int exitCode = 0;
    const bool ended = process.WaitForProcessToEnd(exitCode, error, waitMs);
    const long long elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
    // A job that is given up has its programs killed (YvProcess::KillAllRunning).
    if (YvThreadPool::terminationRequested()) {
        why = "the job was given up during the PDF check";
        return Verdict::GivenUp;
    }
    const bool cpuSpent = ended && cpuSeconds > 0 &&
                          (exitCode == 128 + SIGXCPU || (exitCode == 128 + SIGKILL && elapsedMs >= cpuSeconds * 1000));
    if ((!ended && process.timedOut()) || cpuSpent) {
        why = "the PDF check did not end within the converter's time limit (nPdfConverterTimeoutSeconds): its "
              "reading was stopped after " +
              std::to_string(elapsedMs / 1000) + " s";
        bound = Bound::Time;
        return Verdict::OutOfTime;
    }
    if (!ended) {
        why = "the PDF check's reading failed: " + error;
        return Verdict::DoesNotOpen;
    }
    if (exitCode == kOutOfMemory && kBoundMemory) {
        why = "the PDF check's reading reached its bound of " + std::to_string(memory >> 20) +
              " MB of memory: the budget of decoded stream data (" + budget.decodedRule + "), twice the file's " +
              std::to_string(fileBytes) + " bytes and " + std::to_string(kReadingBytes >> 20) +
              " MB for the reading itself";
        bound = Bound::DecodedBytes;
        return Verdict::OverBudget;
    }
    std::string text;
    {
        const int fd = ::open(said.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        char buffer[8192];
        for (ssize_t n; fd >= 0 && text.size() < kMostOutputBytes && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        if (fd >= 0) ::close(fd);
    }
    size_t at = text.rfind(kAnswer);
    while (at != std::string::npos && at > 0 && text[at - 1] != '\n') at = text.rfind(kAnswer, at - 1);
    int verdict = -1, reached = -1, used = 0;
    unsigned long long bytes = 0;
    const bool answered = exitCode == 0 && at != std::string::npos &&
                          std::sscanf(text.c_str() + at + std::strlen(kAnswer), "%d %d %llu %n", &verdict, &reached,
                                      &bytes, &used) == 3 &&
                          verdict >= static_cast<int>(Verdict::Opens) && verdict <= static_cast<int>(Verdict::GivenUp) &&
                          reached >= static_cast<int>(Bound::None) && reached <= static_cast<int>(Bound::Time);
    if (!answered) {
        std::string tail = text.substr(text.size() > 512 ? text.size() - 512 : 0);
        while (!tail.empty() && (tail.back() == '\n' || tail.back() == ' ')) tail.pop_back();
        why = "the PDF check's reading ended without a verdict (exit code " + std::to_string(exitCode) + ")" +
              (tail.empty() ? std::string() : ": " + oneLine(tail));
        return Verdict::DoesNotOpen;
    }
    const size_t reason = at + std::strlen(kAnswer) + static_cast<size_t>(used);
    const size_t end = text.find('\n', reason);
    why = text.substr(reason, end == std::string::npos ? std::string::npos : end - reason);
    bound = static_cast<Bound>(reached);
    decoded = bytes;
    return static_cast<Verdict>(verdict);
}

Verdict checkPdfHere(const std::string& path, const CheckBudget& budget, std::string& why, Bound* boundOut,
                     unsigned long long* decodedOut) {
    Bound unused = Bound::None;
    unsigned long long uncounted = 0;
    return readHere(path, budget, popplerFor(path, popplerLibrary()), true, why, boundOut ? *boundOut : unused,
                    decodedOut ? *decodedOut : uncounted);
}

bool readingMemoryBounded() { return kBoundMemory; }

int readingProgram(int argc, char** argv) {
    unsigned long long decodedBytes = 0, heldBytes = 0, objects = 0, milliseconds = 0, memory = 0;
    if (argc != 9 || !argumentNumber(argv[2], decodedBytes) || !argumentNumber(argv[3], heldBytes) ||
        !argumentNumber(argv[4], objects) || !argumentNumber(argv[5], milliseconds) ||
        !argumentNumber(argv[6], memory)) {
        std::fprintf(stderr,
                     "usage: %s PDF DECODED-BYTES HELD-BYTES OBJECTS MILLISECONDS MEMORY-BYTES POPPLER-LIBRARY "
                     "DECODED-RULE\n",
                     argc > 0 ? argv[0] : kReadingProgram);
        return kBadArguments;
    }
    const std::string path = argv[1];
    CheckBudget budget;
    budget.decodedBytes = decodedBytes;
    budget.heldBytes = heldBytes;
    budget.objects = objects;
    budget.decodedRule = argv[8];
    if (milliseconds > 0) budget.deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 0;
    ::setrlimit(RLIMIT_CORE, &limit);
    if (milliseconds > 0) {
        limit.rlim_cur = (milliseconds + 999) / 1000 + kGraceMs / 1000 + 1;
        limit.rlim_max = limit.rlim_cur + 1;
        ::setrlimit(RLIMIT_CPU, &limit);
    }
    // poppler is mapped before the bound of memory, as the host mapped it.
    const Poppler poppler = popplerFor(path, argv[7]);
    if (kBoundMemory && memory > 0) {
        const unsigned long long now = addressSpace();
        if (now == 0 || ::getrlimit(RLIMIT_AS, &limit) != 0) {
            std::fprintf(stderr, "%s: the address space of the reading cannot be bounded\n", kReadingProgram);
            return 1;
        }
        const unsigned long long wanted = now + memory < now ? RLIM_INFINITY : now + memory;
        limit.rlim_cur = std::min<unsigned long long>(wanted, limit.rlim_max);
        limit.rlim_max = limit.rlim_cur;
        if (::setrlimit(RLIMIT_AS, &limit) != 0) {
            std::fprintf(stderr, "%s: the address space of the reading cannot be bounded: %s\n", kReadingProgram,
                         std::strerror(errno));
            return 1;
        }
    }
    std::set_new_handler(outOfMemory);
    Verdict verdict = Verdict::DoesNotOpen;
    Bound bound = Bound::None;
    unsigned long long decoded = 0;
    std::string why;
    try {
        verdict = readHere(path, budget, poppler, false, why, bound, decoded);
    } catch (const std::exception& e) {
        verdict = Verdict::DoesNotOpen;
        bound = Bound::None;
        why = std::string("the PDF check's reading failed: ") + e.what();
    } catch (...) {
        verdict = Verdict::DoesNotOpen;
        bound = Bound::None;
        why = "the PDF check's reading failed";
    }
    const std::string line = std::string(kAnswer) + std::to_string(static_cast<int>(verdict)) + " " +
                             std::to_string(static_cast<int>(bound)) + " " + std::to_string(decoded) + " " +
                             oneLine(why) + "\n";
    std::fflush(stdout);
    for (size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 1;
        done += static_cast<size_t>(n);
    }
    return 0;
}

bool pdfOpens(const std::string& path, std::string& why) { return checkPdf(path, CheckBudget(), why) == Verdict::Opens; }

}  // namespace rptpdf
