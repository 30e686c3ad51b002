#include "EvDebug.h"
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

std::string EvDebugFileInstance::jobLogName(uint64_t jobId) {
    return "ReportServer_" + std::to_string(jobId) + ".log";
}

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

int EvDebug::debugLevel() {
    int level = 1;
    YVPlatformInfo().getNumber("Reports", "nDebugLevel", &level);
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

    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt ? fmt : "", copy);
    va_end(copy);
    std::string body(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(&body[0], body.size() + 1, fmt, ap);

    uint64_t job = m_jobId ? m_jobId : t_jobId;
    char head[160];
    std::snprintf(head, sizeof head, "%d %lx %s %llu %s %s() - ", static_cast<int>(::getpid()),
                  static_cast<unsigned long>(::syscall(SYS_gettid)), stamp,
                  static_cast<unsigned long long>(job), kind, source ? source : "");
    std::string line = head + body;

    EvDebugFileInstance* inst = m_instance ? m_instance : t_instance;
    if (inst) inst->write(line);
    else processLog().write(line);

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

void log_error(const char* source, const char* fmt, ...) {
    struct Writer : EvDebug {
        void go(const char* s, const char* f, va_list ap) { vwrite("ERROR", s, f, ap); }
    } w;
    va_list ap;
    va_start(ap, fmt);
    w.go(source, fmt, ap);
    va_end(ap);
}
