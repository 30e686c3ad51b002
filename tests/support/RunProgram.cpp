/*
 * Runs a program as a forked child with its output and error on two pipes, and gathers both until
 * they close or the time is up. The argument and environment arrays are built before the fork, so
 * the child only makes system calls before it becomes the program. The parent reads first and
 * reaps last, since a program with a full pipe could not end.
 */
#include "RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

ProgramResult runProgram(const std::vector<std::string>& argv, int timeoutSeconds,
                         const std::vector<std::string>& extraEnv, const std::string& workingDir) {
    ProgramResult result;
    if (argv.empty()) return result;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envStrings;
    // An extra entry replaces the inherited one of its name (the child reads
    // the first of two).
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        // With extraEnv {"HOME=/x"}, an inherited "HOME=/root" is dropped here and "HOME=/x" is
        // appended below.
        for (const auto& x : extraEnv) replaced = replaced || nameOf(x) == nameOf(*e);
        if (!replaced) envStrings.push_back(*e);
    }
    for (const auto& e : extraEnv) envStrings.push_back(e);
    std::vector<char*> env;
    for (auto& e : envStrings) env.push_back(&e[0]);
    env.push_back(nullptr);

    int outPipe[2], errPipe[2];
    // The descriptors close on exec, but the copies dup2 makes as 1 and 2 stay open, so the
    // program holds no other pipe end that would delay end-of-file.
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return result;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return result;
    }
    pid_t pid = ::fork();
    if (pid < 0) return result;
    // The child leads its own process group, so a time-out can also kill the processes it started.
    // Exit code 126 means the working directory failed, 127 that the program could not be started.
    if (pid == 0) {
        ::setpgid(0, 0);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        if (!workingDir.empty() && ::chdir(workingDir.c_str()) != 0) ::_exit(126);
        ::execve(args[0], args.data(), env.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            break;
        }
        // Both pipes are waited for together: reading one to its end first could block a program
        // that fills the other.
        int n = ::poll(fds, 2, static_cast<int>(left.count()));
        if (n < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t r = ::read(fds[i].fd, buf, sizeof buf);
            if (r > 0) {
                (i == 0 ? result.out : result.err).append(buf, static_cast<size_t>(r));
            } else {
                ::close(fds[i].fd);
                // poll skips an entry with a negative descriptor, and the closing loop below does
                // too.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}
