/*
 * Builds localized message texts from numbered arguments and keeps a journal of raised events in
 * memory. Callers stream arguments into an EvEvent with operator<<; evFormat, evPrintf or raise
 * then looks up the message, fills the arguments in and empties the list, so arguments serve one
 * message only. raise also stores the result in the journal, which the whole process shares under
 * one mutex.
 */
#include "EvEvent.h"
#include "YvText.h"

#include "EvLocText.h"

#include <atomic>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>

namespace {

// Once the journal holds this many records, a new one pushes out the oldest.
const size_t kJournalLimit = 10000;

struct Journal {
    std::mutex lock;
    std::deque<EvEventRecord> records;
    uint64_t next = 1;
};

// Built on first use, which C++ makes thread-safe, so code that runs during static initialization
// can record events too.
Journal& journal() {
    static Journal j;
    return j;
}

}  // namespace

std::string EvEventArg::toString() const {
    if (kind == Text) return text;
    return std::to_string(number);
}

const char* EvEventSeverityName(EvEventRecord::Severity severity) {
    switch (severity) {
        case EvEventRecord::Minor: return "minor";
        case EvEventRecord::Major: return "major";
        default: return "info";
    }
}

void EvEventJournal::record(EvEventRecord record) {
    Journal& j = journal();
    std::lock_guard<std::mutex> g(j.lock);
    // Numbering under the lock keeps sequence order equal to deque order. clear() leaves the
    // counter alone, so numbers are not reused.
    record.sequence = j.next++;
    j.records.push_back(std::move(record));
    while (j.records.size() > kJournalLimit) j.records.pop_front();
}

std::vector<EvEventRecord> EvEventJournal::entries() {
    Journal& j = journal();
    std::lock_guard<std::mutex> g(j.lock);
    // A copy, so the caller can walk the records without holding the lock.
    return std::vector<EvEventRecord>(j.records.begin(), j.records.end());
}

std::vector<EvEventRecord> EvEventJournal::entriesForJob(uint64_t jobId) {
    Journal& j = journal();
    std::lock_guard<std::mutex> g(j.lock);
    std::vector<EvEventRecord> out;
    for (const auto& r : j.records)
        if (r.jobId == jobId) out.push_back(r);
    return out;
}

void EvEventJournal::clear() {
    Journal& j = journal();
    std::lock_guard<std::mutex> g(j.lock);
    j.records.clear();
}

EvEvent::EvEvent() = default;
EvEvent::~EvEvent() = default;

bool EvEvent::initialize(int, unsigned, int, void*, const char*) { return true; }

EvEvent& EvEvent::operator<<(const char* text) {
    // A null pointer still takes up an argument position, as empty text; skipping it would shift
    // the numbers of the arguments after it.
    m_args.push_back(EvEventArg{EvEventArg::Text, text ? text : "", 0});
    return *this;
}
EvEvent& EvEvent::operator<<(const std::string& text) {
    m_args.push_back(EvEventArg{EvEventArg::Text, text, 0});
    return *this;
}
EvEvent& EvEvent::operator<<(int value) {
    m_args.push_back(EvEventArg{EvEventArg::Int32, std::string(), value});
    return *this;
}
EvEvent& EvEvent::operator<<(unsigned value) {
    // Kept as Int64 because values above 2147483647 do not fit a signed 32-bit number.
    m_args.push_back(EvEventArg{EvEventArg::Int64, std::string(), static_cast<long long>(value)});
    return *this;
}
EvEvent& EvEvent::operator<<(long value) { return *this << static_cast<long long>(value); }
EvEvent& EvEvent::operator<<(unsigned long value) { return *this << static_cast<unsigned long long>(value); }
EvEvent& EvEvent::operator<<(long long value) {
    m_args.push_back(EvEventArg{EvEventArg::Int64, std::string(), value});
    return *this;
}
EvEvent& EvEvent::operator<<(unsigned long long value) {
    // Shown as unsigned: keep the text form so large ids stay exact.
    m_args.push_back(EvEventArg{EvEventArg::Text, std::to_string(value), 0});
    return *this;
}

namespace {

// Position of the "%}" that ends the optional part opened just before from,
// or npos when it is never closed.
size_t optionalEnd(const std::string& text, size_t from) {
    // Nested parts are counted: in "a%{b%}c%}", searched from 0, the "%}" at 4 only closes the
    // inner part and the result is 7.
    size_t depth = 1;
    for (size_t i = from; i + 1 < text.size(); ++i) {
        if (text[i] != '%') continue;
        if (text[i + 1] == '{') {
            ++depth;
            ++i;
        } else if (text[i + 1] == '}') {
            if (--depth == 0) return i;
            ++i;
        }
    }
    return std::string::npos;
}

// True when every "%N" of part, outside the optional parts nested in it,
// names an argument whose text is not empty.
bool everyArgumentGiven(const std::string& part, const std::vector<EvEventArg>& args) {
    for (size_t i = 0; i + 1 < part.size(); ++i) {
        if (part[i] == '%' && part[i + 1] == '{') {
            size_t end = optionalEnd(part, i + 2);
            if (end == std::string::npos) return true;
            i = end + 1;
            continue;
        }
        if (part[i] != '%' || part[i + 1] < '1' || part[i + 1] > '9') continue;
        size_t index = static_cast<size_t>(part[i + 1] - '1');
        // Numbers are never empty here: an argument of 0 gives "0" and keeps the part.
        if (index >= args.size() || args[index].toString().empty()) return false;
        ++i;
    }
    return true;
}

}  // namespace

// With the argument "disk", "%1%{ on %2%}" gives "disk"; with "disk" and "srv" it gives "disk on
// srv". Outside optional parts a "%N" without an argument stays as written. Inserted argument text
// is not scanned again, so a "%1" inside an argument is left alone.
std::string EvEvent::substitute(const std::string& text, const std::vector<EvEventArg>& args) {
    std::string out;
    out.reserve(text.size() + 32);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            size_t index = static_cast<size_t>(text[i + 1] - '1');
            if (index < args.size()) {
                out += args[index].toString();
                ++i;
                continue;
            }
        }
        if (c == '%' && i + 1 < text.size() && text[i + 1] == '{') {
            size_t end = optionalEnd(text, i + 2);
            if (end != std::string::npos) {
                std::string part = text.substr(i + 2, end - i - 2);
                if (everyArgumentGiven(part, args)) out += substitute(part, args);
                // Stops on the closing brace; the loop's own increment steps past it.
                i = end + 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string EvEvent::evFormat(uint32_t messageId, long long argument) {
    // Zero means that no extra argument was passed, so a real 0 has to be streamed in beforehand.
    if (argument != 0) *this << argument;
    std::string text = substitute(EvLocTextString(messageId, m_localeId), m_args);
    m_args.clear();
    return text;
}

char* EvEvent::evPrintf(uint32_t messageId, char* buffer, size_t size, long long argument) {
    std::string text = evFormat(messageId, argument);
    platform::utf8CopyOut(buffer, size, text);
    return buffer;
}

bool EvEvent::raise(uint32_t eventId, EvEventRecord::Severity severity) {
    EvEventRecord r;
    // An event without a job id of its own is filed under the job of the current thread.
    r.jobId = getJobId() ? getJobId() : EvDebug::threadJobId();
    r.eventId = eventId;
    r.severity = severity;
    // Must be copied before evFormat, which empties m_args.
    r.arguments = m_args;
    r.text = evFormat(eventId, 0);
    r.unixTime = static_cast<long long>(std::time(nullptr));
    debug("EvEvent", "%s event 0x%08x: %s", EvEventSeverityName(severity), eventId, r.text.c_str());
    EvEventJournal::record(std::move(r));
    return true;
}

bool EvEvent::MinorEvent(uint32_t eventId, int, int) { return raise(eventId, EvEventRecord::Minor); }
bool EvEvent::InfoEvent(uint32_t eventId, int, int) { return raise(eventId, EvEventRecord::Info); }
bool EvEvent::MajorEvent(uint32_t eventId, int, int) { return raise(eventId, EvEventRecord::Major); }
