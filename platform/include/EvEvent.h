// Job events and catalogue formatting.
//
// An EvEvent is an EvDebug (it logs like one) that also collects arguments
// with operator<< and raises events with MinorEvent, InfoEvent and
// MajorEvent(id, 0, 0).  A raised event is written to the log and kept in
// the process-wide event journal (EvEventJournal), with the job id of the
// raising thread, so that the host can show a job's events.
//
// Catalogue formatting (evPrintf, and the text of every raised event):
// the catalogue text of the message id in the event's locale, in which
// "%1" ... "%9" stand for the collected arguments in the order they were
// added.  Nothing else is interpreted: "%s", "%d" and a lone "%" in the
// catalogue text are written as they stand, and argument texts are copied
// as they are (a "%1" inside an argument is not expanded again).  A
// placeholder without an argument stays as it is.  An optional part,
// "%{" ... "%}", is written only when every placeholder in it has an
// argument whose text is not empty (so "Report file [%2]" can be left out
// when no file was written); parts nest, and an unclosed "%{" is written as
// it stands.  Raising an event or formatting consumes the collected
// arguments.
#pragma once

#include "EvDebug.h"

#include <cstdint>
#include <string>
#include <vector>

// One argument of an event.
struct EvEventArg {
    enum Kind { Int32 = 5, Int64 = 6, Text = 11 };
    Kind kind;
    std::string text;  // Text
    long long number;  // Int32 / Int64
    std::string toString() const;
};

struct EvEventRecord {
    enum Severity { Info = 0, Minor = 1, Major = 2 };
    uint64_t sequence = 0;  // order of raising in the process, from 1
    uint64_t jobId = 0;     // job id of the raising thread (0: none)
    uint32_t eventId = 0;
    Severity severity = Info;
    std::vector<EvEventArg> arguments;
    std::string text;  // the catalogue text formatted with the arguments
    long long unixTime = 0;
};

const char* EvEventSeverityName(EvEventRecord::Severity severity);

// Process-wide record of raised events.  Keeps the most recent 10,000.
class EvEventJournal {
public:
    static void record(EvEventRecord record);
    static std::vector<EvEventRecord> entries();
    static std::vector<EvEventRecord> entriesForJob(uint64_t jobId);
    static void clear();
};

class EvEvent : public EvDebug {
public:
    EvEvent();
    ~EvEvent() override;

    using EvDebug::initialize;
    // The event channel: kind 1, log identifier, flags, optional callback
    // and name.  True when the channel is open (always, here).
    bool initialize(int kind, unsigned logId, int flags, void* callback, const char* name);

    void setLocaleId(int localeId) { m_localeId = localeId; }
    int getLocaleId() const { return m_localeId; }

    EvEvent& operator<<(const char* text);  // null adds an empty text
    EvEvent& operator<<(const std::string& text);
    EvEvent& operator<<(int value);
    EvEvent& operator<<(unsigned value);
    EvEvent& operator<<(long value);
    EvEvent& operator<<(unsigned long value);
    EvEvent& operator<<(long long value);
    EvEvent& operator<<(unsigned long long value);

    const std::vector<EvEventArg>& arguments() const { return m_args; }
    void clearArguments() { m_args.clear(); }

    // Raise an event with the arguments collected so far.  True on success.
    bool MinorEvent(uint32_t eventId, int reserved1, int reserved2);
    bool InfoEvent(uint32_t eventId, int reserved1, int reserved2);
    bool MajorEvent(uint32_t eventId, int reserved1, int reserved2);

    // Formats the catalogue text of messageId with the collected arguments
    // into buffer (at most size-1 bytes, always terminated, never cutting a
    // UTF-8 character).  A non-zero argument is added as one more numeric
    // argument first.  Returns buffer.
    char* evPrintf(uint32_t messageId, char* buffer, size_t size, long long argument);
    // The same, as a string.
    std::string evFormat(uint32_t messageId, long long argument = 0);

    // Substitutes "%1".."%9" of text with args (see the top of this file).
    static std::string substitute(const std::string& text, const std::vector<EvEventArg>& args);

private:
    bool raise(uint32_t eventId, EvEventRecord::Severity severity);

    std::vector<EvEventArg> m_args;
    int m_localeId = 0;
};
