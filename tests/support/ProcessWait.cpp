/*
 * Turns the end of a process and changes in a folder into descriptors that poll can sleep on. Each
 * wait fixes one steady-clock deadline at its start and gives poll only the time still left.
 * waitForChild builds on waitForExit and adds the reaping, while waitForFolder can watch the
 * folder and a process in the same poll.
 */
#include "ProcessWait.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A negative time-out would make poll wait without end, so a deadline already passed becomes
    // 0, a plain look.
    return left < 0 ? 0 : static_cast<int>(left);
}

// Waits until fd is readable or the deadline passes; true when readable.
bool readable(int fd, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, msLeft(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        // A signal only restarts the wait; msLeft then gives the shorter time left.
        if (errno != EINTR) return false;
    }
}

}  // namespace

bool waitForExit(pid_t pid, std::chrono::milliseconds limit) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return errno == ESRCH;  // gone already
    const bool ended = readable(fd, Clock::now() + limit);
    ::close(fd);
    return ended;
}

bool waitForChild(pid_t pid, int& status, std::chrono::milliseconds limit) {
    if (!waitForExit(pid, limit)) return false;
    // The process has ended by now, so this waitpid does not block.
    return ::waitpid(pid, &status, 0) == pid;
}

bool waitForFolder(const std::string& folder, const std::function<bool()>& done, std::chrono::milliseconds limit,
                   pid_t watched) {
    const Clock::time_point deadline = Clock::now() + limit;
    const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0) return done();
    ::inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM);
    const int pidFd = watched > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, watched, 0)) : -1;
    // Asked after the watch is in place, so a change made between the two still wakes the poll.
    bool result = done();
    while (!result) {
        pollfd p[2] = {{fd, POLLIN, 0}, {pidFd, POLLIN, 0}};
        const int n = ::poll(p, pidFd >= 0 ? 2 : 1, msLeft(deadline));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        char events[4096];
        // Empties the non-blocking queue, so that one burst of changes costs one call of done.
        while (::read(fd, events, sizeof events) > 0) {
        }
        result = done();
        if (pidFd >= 0 && (p[1].revents & POLLIN)) break;  // the process ended
    }
    if (pidFd >= 0) ::close(pidFd);
    ::close(fd);
    // Asks once more for what changed just before the time-out or the process's end.
    return result || done();
}
