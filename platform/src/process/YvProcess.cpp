// Child processes with an argument vector, a time limit and a kill.
#include "YvProcess.h"
#include "YvFileOpen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

extern char** environ;

namespace {

// The process groups of the children that are running now.
std::mutex& runningLock() {
    static std::mutex lock;
    return lock;
}
std::set<pid_t>& runningGroups() {
    static std::set<pid_t> groups;
    return groups;
}
void noteRunning(pid_t pid, bool running) {
    std::lock_guard<std::mutex> g(runningLock());
    if (running)
        runningGroups().insert(pid);
    else
        runningGroups().erase(pid);
}

}  // namespace

namespace {

const long kGraceMs = 2000;

// Reaps the child without blocking: true when it has ended (status set).
// Whatever it left running in its process group is killed first, while the
// ended child still holds the group's number (no other group can have
// taken it yet).
bool reaped(pid_t pid, int& status) {
    for (;;) {
        siginfo_t info {};
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
            if (errno == EINTR) continue;
            return true;  // ECHILD: nothing left to wait for
        }
        if (info.si_pid != pid) return false;
        ::kill(-pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        return true;
    }
}

int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// A descriptor that becomes readable when the child ends (-1 when the
// kernel has none to give).
int openPidDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// Waits up to ms (no limit when negative) for the child's end on its pid
// descriptor: a blocking poll with a time-out, so the end is noticed when it
// happens.  0 when it ended (status set), 1 at the time-out, -1 when the
// descriptor cannot be had or polled.
int waitOnPidDescriptor(pid_t pid, int& status, long ms) {
    const int fd = openPidDescriptor(pid);
    if (fd < 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
    int result = -1;
    for (;;) {
        int timeout = -1;
        if (ms >= 0) {
            const long long left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count();
            timeout = left <= 0 ? 0 : static_cast<int>(std::min<long long>(left + 1, INT_MAX));
        }
        struct pollfd p {
            fd, POLLIN, 0
        };
        const int r = ::poll(&p, 1, timeout);
        if (r > 0) {
            result = reaped(pid, status) ? 0 : -1;
            break;
        }
        if (r == 0 && ms >= 0 && std::chrono::steady_clock::now() >= deadline) {
            result = reaped(pid, status) ? 0 : 1;
            break;
        }
        if (r < 0 && errno != EINTR) break;
    }
    ::close(fd);
    return result;
}

// Waits up to ms for the child; true when it ended.
bool waitUpTo(pid_t pid, int& status, long ms) {
    if (reaped(pid, status)) return true;
    const int onDescriptor = waitOnPidDescriptor(pid, status, ms);
    if (onDescriptor >= 0) return onDescriptor == 0;
    // Kernels without pid descriptors: short pauses.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    long pause = 1;
    for (;;) {
        if (reaped(pid, status)) return true;
        if (ms >= 0 && std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        if (pause < 50) pause *= 2;
    }
}

}  // namespace

YvProcess::YvProcess() = default;

YvProcess::~YvProcess() {
    if (m_pid > 0) Kill();
}

bool YvProcess::StartProcess(const std::string& program, const std::vector<std::string>& args, std::string& error) {
    error.clear();
    m_timedOut = false;
    m_endSignal = 0;
    if (m_pid > 0) {
        error = "a process is already running";
        return false;
    }
    if (program.empty() || program[0] != '/') {
        error = "the program path is not absolute: " + program;
        return false;
    }
    if (::access(program.c_str(), X_OK) != 0) {
        error = "the program cannot be executed: " + program + ": " + std::strerror(errno);
        return false;
    }

    // Everything the child needs is made before the fork: after it only
    // async-signal-safe calls are made.
    std::vector<std::string> argStore = args.empty() ? std::vector<std::string>{program} : args;
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& extra : m_extraEnv)
            if (extra.substr(0, extra.find('=')) == name) replaced = true;
        if (!replaced) envStore.push_back(entry);
    }
    for (const auto& extra : m_extraEnv) envStore.push_back(extra);
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int outFd = -1;
    if (!m_outputFile.empty()) {
        outFd = platform::openForWrite(m_outputFile, platform::WriteOpen::Replace, 0600);
        if (outFd < 0) {
            error = "cannot open the output file " + m_outputFile + ": " + std::strerror(errno);
            return false;
        }
    }
    int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    int report[2];
    if (nullFd < 0 || ::pipe2(report, O_CLOEXEC) != 0) {
        error = std::string("cannot prepare the process: ") + std::strerror(errno);
        if (nullFd >= 0) ::close(nullFd);
        if (outFd >= 0) ::close(outFd);
        return false;
    }

    const pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("fork failed: ") + std::strerror(errno);
        ::close(report[0]);
        ::close(report[1]);
        ::close(nullFd);
        if (outFd >= 0) ::close(outFd);
        return false;
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        // The child dies with the thread that started it (and so with its
        // process, however that ends): no program outlives its caller.
        // A parent gone before this line is seen as a new parent.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        int out = outFd >= 0 ? outFd : nullFd;
        ::dup2(nullFd, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // Keep the report pipe (close-on-exec) on descriptor 3; close
        // everything else.
        int keep = 3;
        if (report[1] != keep) {
            ::dup3(report[1], keep, O_CLOEXEC);
            ::close(report[1]);
        }
        if (::close_range(4, ~0U, 0) != 0)
            for (int fd = 4; fd < 65536; ++fd) ::close(fd);
        ::execve(program.c_str(), argv.data(), envp.data());
        int e = errno;
        ssize_t ignored = ::write(keep, &e, sizeof e);
        (void)ignored;
        ::_exit(127);
    }
    ::setpgid(pid, pid);  // also from the parent: no race with an early kill
    ::close(report[1]);
    ::close(nullFd);
    if (outFd >= 0) ::close(outFd);
    int childErrno = 0;
    ssize_t n;
    do {
        n = ::read(report[0], &childErrno, sizeof childErrno);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    if (n == static_cast<ssize_t>(sizeof childErrno)) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        error = "cannot execute " + program + ": " + std::strerror(childErrno);
        return false;
    }
    m_pid = pid;
    noteRunning(pid, true);
    return true;
}


size_t YvProcess::KillAllRunning() {
    std::lock_guard<std::mutex> g(runningLock());
    for (pid_t pid : runningGroups()) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
    }
    return runningGroups().size();
}

bool YvProcess::WaitForProcessToEnd(int& exitCode, std::string& error, long timeoutMs) {
    error.clear();
    if (m_pid <= 0) {
        error = "no process is running";
        return false;
    }
    int status = 0;
    if (waitUpTo(m_pid, status, timeoutMs)) {
        exitCode = exitCodeOf(status);
        m_endSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        noteRunning(m_pid, false);
        m_pid = -1;
        return true;
    }
    m_timedOut = true;
    error = "the process did not end within " + std::to_string(timeoutMs) + " ms and was killed";
    Kill();
    return false;
}

void YvProcess::Kill() {
    if (m_pid <= 0) return;
    ::kill(-m_pid, SIGTERM);
    ::kill(m_pid, SIGTERM);
    int status = 0;
    if (!waitUpTo(m_pid, status, kGraceMs)) {
        ::kill(-m_pid, SIGKILL);
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {}
    }
    noteRunning(m_pid, false);
    m_pid = -1;
}
