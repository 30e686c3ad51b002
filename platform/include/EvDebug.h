// Job logs and events.
//
// A function that logs holds an EvDebug (or EvEvent) on its stack and writes
// through error(), debug() and debugLvl() with its own name first and a
// printf-style format of the system's own.  Lines go to the log-file
// instance bound to the calling thread (ThLvlEvDebugFileInstance), else to
// the process log "<log folder>/ReportServer.log".  Every line carries the
// process id, thread id, job id and the source name.
//
// Texts from outside (database, options, catalogue) are passed as arguments
// ("%s"), never as the format, and through logValue() so that no value can
// break a line or fill the log.  As a last guard, every line is written with
// its control characters escaped.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#define EV_PRINTF(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))

// One log file; a job owns one for its whole run.
class EvDebugFileInstance {
public:
    EvDebugFileInstance();
    ~EvDebugFileInstance();
    // Opens "<log folder>/<name>" (the log folder of the current
    // installation).  Called again with another folder in effect, it moves
    // to the file there.  False when no file could be opened.
    bool open(const std::string& fileName);
    void write(const std::string& line);
    const std::string& path() const { return m_path; }
    // File name of a job's own log in the log folder: "ReportServer_<job>.log".
    static std::string jobLogName(uint64_t jobId);

private:
    std::mutex m_lock;
    std::string m_path;
    FILE* m_file = nullptr;
};

// Binds a log-file instance to the calling thread for its lifetime.
class ThLvlEvDebugFileInstance {
public:
    explicit ThLvlEvDebugFileInstance(EvDebugFileInstance* instance);
    ~ThLvlEvDebugFileInstance();
    ThLvlEvDebugFileInstance(const ThLvlEvDebugFileInstance&) = delete;
    ThLvlEvDebugFileInstance& operator=(const ThLvlEvDebugFileInstance&) = delete;

private:
    EvDebugFileInstance* m_previous;
};

class EvDebug {
public:
    EvDebug();
    virtual ~EvDebug();

    bool initialize(EvDebugFileInstance* instance, unsigned logId, int flags, bool verbose, const char* name);
    void setJobId(uint64_t jobId);
    uint64_t getJobId() const { return m_jobId; }

    void error(const char* source, const char* fmt, ...) EV_PRINTF(3, 4);
    void debug(const char* source, const char* fmt, ...) EV_PRINTF(3, 4);
    void debugLvl(int level, const char* source, const char* fmt, ...) EV_PRINTF(4, 5);
    // The platform's capitalised spellings of the same calls.
    void Error(const char* source, const char* fmt, ...) EV_PRINTF(3, 4);
    void Debug(const char* source, const char* fmt, ...) EV_PRINTF(3, 4);
    void DebugLvl(int level, const char* source, const char* fmt, ...) EV_PRINTF(4, 5);

    // Level threshold of levelled lines: [Reports] "nDebugLevel", default 1.
    static int debugLevel();
    // The thread's job id (set by setJobId on the thread's log object).
    static uint64_t threadJobId();

    // Observers see every line written by any EvDebug in the process (tests,
    // the host's console).  The handle removes the observer when destroyed.
    using Observer = std::function<void(const std::string& line)>;
    class ObserverHandle {
    public:
        explicit ObserverHandle(size_t id) : m_id(id) {}
        ~ObserverHandle();
        ObserverHandle(const ObserverHandle&) = delete;
        ObserverHandle& operator=(const ObserverHandle&) = delete;

    private:
        size_t m_id;
    };
    static std::unique_ptr<ObserverHandle> addObserver(Observer observer);

protected:
    void vwrite(const char* kind, const char* source, const char* fmt, va_list ap);

private:
    EvDebugFileInstance* m_instance = nullptr;
    uint64_t m_jobId = 0;
};

// A value from outside as a log line carries it: a backslash becomes "\\",
// line breaks, tabs and other control characters (C0, DEL, C1, U+2028,
// U+2029) become escapes ("\n", "\r", "\t", "\xNN", "\uNNNN"), bytes
// that are not UTF-8 become "\xNN", and a value longer than maxBytes is cut
// there (never inside a character) and ends in "...".
const size_t kLogValueMaxBytes = 2000;
std::string logValue(const std::string& value, size_t maxBytes = kLogValueMaxBytes);

// Writes one line to the process log (platform code without an EvDebug).
void log_error(const char* source, const char* fmt, ...) EV_PRINTF(2, 3);
