#include "EvDebug.h"
#include "EvDebugBinding.h"
#include "YvFileOpen.h"

#include "YVPlatformInfo.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <sys/syscall.h>

#include <cstdio>
#include <ctime>
#include <map>

namespace {

thread_local EvDebugFileInstance* t_instance = nullptr;
thread_local uint64_t t_jobId = 0;

std::mutex g_observerLock;
std::map<size_t, EvDebug::Observer>& observers() {
    static std::map<size_t, EvDebug::Observer> m;
    return m;
}
size_t g_nextObserver = 1;

// Length of the UTF-8 character at s[i] (1..4), 0 when the bytes there are not
// one (a stray continuation byte, an overlong form, a surrogate, a value above
// U+10FFFF or a cut sequence); cp receives its code point.
size_t utf8Char(const std::string& s, size_t i, uint32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = b(0);
    size_t n;
    uint32_t min;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else
        return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

void appendHex(std::string& out, const char* prefix, uint32_t v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%0*X", prefix, digits, static_cast<unsigned>(v));
    out += buf;
}

// The escaped form of one character (or stray byte) of a value; empty when it
// goes out as it is.
std::string escapedChar(uint32_t cp, size_t len, bool backslash) {
    std::string e;
    if (len == 0)
        appendHex(e, "\\x", cp, 2);
    else if (cp == '\n')
        e = "\\n";
    else if (cp == '\r')
        e = "\\r";
    else if (cp == '\t')
        e = "\\t";
    else if (cp == '\\' && backslash)
        e = "\\\\";
    else if (cp < 0x20 || cp == 0x7F)
        appendHex(e, "\\x", cp, 2);
    else if ((cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029)
        appendHex(e, "\\u", cp, 4);
    return e;
}

// Escapes a text for a log line; with backslash false (the guard on whole
// lines) backslashes and tabs stay as they are, so values that logValue
// escaped already are not escaped twice.  At most maxBytes bytes are written,
// then "...".
std::string escapeForLog(const std::string& value, size_t maxBytes, bool backslash) {
    std::string out;
    out.reserve(value.size() < maxBytes ? value.size() : maxBytes);
    size_t i = 0;
    while (i < value.size()) {
        uint32_t cp = 0;
        size_t len = utf8Char(value, i, cp);
        if (len == 0) cp = static_cast<unsigned char>(value[i]);
        std::string e = (!backslash && cp == '\t' && len == 1) ? std::string() : escapedChar(cp, len, backslash);
        const size_t take = len ? len : 1;
        const size_t add = e.empty() ? take : e.size();
        if (out.size() + add > maxBytes) {
            out += "...";
            return out;
        }
        if (e.empty())
            out.append(value, i, take);
        else
            out += e;
        i += take;
    }
    return out;
}

// Lines without a cap of their own: the guard keeps them within this.
const size_t kLineMaxBytes = 64 * 1024;

// The process log follows the installation: it is (re)opened in the current
// log folder, so a host or test that changes the focus gets its lines there.
EvDebugFileInstance& processLog() {
    static EvDebugFileInstance* inst = new EvDebugFileInstance();
    inst->open("ReportServer.log");
    return *inst;
}

}  // namespace

EvDebugFileInstance::EvDebugFileInstance() = default;
EvDebugFileInstance::~EvDebugFileInstance() {
    if (m_file) std::fclose(m_file);
}

bool EvDebugFileInstance::open(const std::string& fileName) {
    std::string dir = YVPI_PlatformBase().getLogDirectory();
    std::lock_guard<std::mutex> g(m_lock);
    if (dir.empty() || dir == "Log Files") return m_file != nullptr;
    std::string path = platform::joinPath(dir, fileName);
    if (m_file && path == m_path) return true;
    platform::makeFolders(dir);
    // Never appended through a link at the log's name.
    FILE* f = platform::fopenForWrite(path, platform::WriteOpen::Append);
    if (!f) return m_file != nullptr;
    if (m_file) std::fclose(m_file);
    m_file = f;
    m_path = path;
    return true;
}

std::string EvDebugFileInstance::jobLogName(uint64_t jobId) { return "ReportServer_" + std::to_string(jobId) + ".log"; }

void EvDebugFileInstance::write(const std::string& line) {
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_file) return;
    std::fputs(line.c_str(), m_file);
    std::fputc('\n', m_file);
    std::fflush(m_file);
}

ThLvlEvDebugFileInstance::ThLvlEvDebugFileInstance(EvDebugFileInstance* instance) : m_previous(t_instance) {
    t_instance = instance;
}
ThLvlEvDebugFileInstance::~ThLvlEvDebugFileInstance() { t_instance = m_previous; }

EvDebug::EvDebug() : m_jobId(t_jobId) {}
EvDebug::~EvDebug() = default;

bool EvDebug::initialize(EvDebugFileInstance* instance, unsigned, int, bool, const char*) {
    m_instance = instance;
    if (instance && instance->path().empty()) return instance->open("ReportServer.log");
    return true;
}

void EvDebug::setJobId(uint64_t jobId) {
    m_jobId = jobId;
    t_jobId = jobId;
}

uint64_t EvDebug::threadJobId() { return t_jobId; }

EvDebugThreadBinding EvDebugThreadBinding::current() { return {t_instance, t_jobId}; }

void EvDebugThreadBinding::adopt() const {
    t_instance = instance;
    t_jobId = jobId;
}

int EvDebug::debugLevel() {
    // Asked before every levelled line (a report's row loop among them):
    // the setting is read again only when the settings were.
    thread_local unsigned long long seen = 0;
    thread_local int level = 1;
    const unsigned long long generation = YVPlatformInfo::settingsGeneration();
    if (generation != seen) {
        int read = 1;
        YVPlatformInfo().getNumber("Reports", "nDebugLevel", &read);
        level = read;
        seen = generation;
    }
    return level;
}

void EvDebug::error(const char* source, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vwrite("ERROR", source, fmt, ap);
    va_end(ap);
}

void EvDebug::debug(const char* source, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vwrite("DEBUG", source, fmt, ap);
    va_end(ap);
}

void EvDebug::debugLvl(int level, const char* source, const char* fmt, ...) {
    if (level > debugLevel()) return;
    va_list ap;
    va_start(ap, fmt);
    vwrite("DEBUG", source, fmt, ap);
    va_end(ap);
}

void EvDebug::Error(const char* source, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vwrite("ERROR", source, fmt, ap);
    va_end(ap);
}

void EvDebug::Debug(const char* source, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vwrite("DEBUG", source, fmt, ap);
    va_end(ap);
}

void EvDebug::DebugLvl(int level, const char* source, const char* fmt, ...) {
    if (level > debugLevel()) return;
    va_list ap;
    va_start(ap, fmt);
    vwrite("DEBUG", source, fmt, ap);
    va_end(ap);
}

void EvDebug::vwrite(const char* kind, const char* source, const char* fmt, va_list ap) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&now, &tmv);
    std::strftime(stamp, sizeof stamp, "%m/%d %H:%M:%S", &tmv);

    // The format is the caller's, passed on with its arguments.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt ? fmt : "", copy);
    va_end(copy);
    std::string body(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(&body[0], body.size() + 1, fmt, ap);
#pragma GCC diagnostic pop

    uint64_t job = m_jobId ? m_jobId : t_jobId;
    char head[160];
    std::snprintf(head, sizeof head, "%d %lx %s %llu %s %s() - ", static_cast<int>(::getpid()),
                  static_cast<unsigned long>(::syscall(SYS_gettid)), stamp, static_cast<unsigned long long>(job), kind,
                  source ? source : "");
    std::string line = head + escapeForLog(body, kLineMaxBytes, false);

    EvDebugFileInstance* inst = m_instance ? m_instance : t_instance;
    if (inst)
        inst->write(line);
    else
        processLog().write(line);

    std::lock_guard<std::mutex> g(g_observerLock);
    for (auto& o : observers()) o.second(line);
}

EvDebug::ObserverHandle::~ObserverHandle() {
    std::lock_guard<std::mutex> g(g_observerLock);
    observers().erase(m_id);
}

std::unique_ptr<EvDebug::ObserverHandle> EvDebug::addObserver(Observer observer) {
    std::lock_guard<std::mutex> g(g_observerLock);
    size_t id = g_nextObserver++;
    observers()[id] = std::move(observer);
    return std::make_unique<ObserverHandle>(id);
}

std::string logValue(const std::string& value, size_t maxBytes) { return escapeForLog(value, maxBytes, true); }

void log_error(const char* source, const char* fmt, ...) {
    struct Writer : EvDebug {
        void go(const char* s, const char* f, va_list ap) { vwrite("ERROR", s, f, ap); }
    } w;
    va_list ap;
    va_start(ap, fmt);
    w.go(source, fmt, ap);
    va_end(ap);
}
