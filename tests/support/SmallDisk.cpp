/*
 * Makes a folder behave like a small disk for one child process, without mounting anything. The
 * child installs a seccomp filter that stops its writes and creations and sends the filter's
 * listener to the parent over a socket pair. The parent's loop then collects the child's output
 * and answers the stopped calls: a Supervisor looks at the caller's arguments through /proc and
 * its memory, measures the folder, and lets the call go ahead, fails it with ENOSPC or has the
 * child killed. The filter must be on before the child's work begins, and the parent must keep
 * answering, since a stopped call sleeps until then.
 */
#include "SmallDisk.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/openat2.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

#if defined(__x86_64__)
// Call numbers mean different calls on different processors, so the filter checks this value
// before it compares any number.
const unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
const unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#else
#error "SmallDisk: add this processor's audit architecture"
#endif

// The calls the filter hands over.  Opens only with O_CREAT: flagsArg is the
// index of the flags argument (-1: always).
struct Trapped {
    long nr;
    // For openat(dirfd, path, flags, mode) this is 2, counted from 0.
    int flagsArg;
};
// openat2 is handed over whatever its flags: they lie in a structure in the caller's memory, which
// a filter cannot read. The Supervisor looks at them instead.
const Trapped kTrapped[] = {
    {SYS_write, -1},   {SYS_pwrite64, -1},  {SYS_writev, -1},     {SYS_pwritev, -1},
    {SYS_pwritev2, -1}, {SYS_openat, 2},    {SYS_openat2, -1},    {SYS_mkdirat, -1},
#ifdef SYS_open
    {SYS_open, 1},     {SYS_creat, -1},     {SYS_mkdir, -1},
#endif
};

// Builds the filter as a straight list of tests. Jump distances count the instructions to skip, so
// a change to the length of a block must change the distances that cross it.
std::vector<sock_filter> filterProgram() {
    std::vector<sock_filter> p;
    auto stmt = [&](unsigned short code, unsigned k) { p.push_back(BPF_STMT(code, k)); };
    auto jump = [&](unsigned short code, unsigned k, unsigned char jt, unsigned char jf) {
        p.push_back(BPF_JUMP(code, k, jt, jf));
    };
    stmt(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
    // The expected architecture skips the next instruction; a call of another one is allowed
    // unchecked.
    jump(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0);
    stmt(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    stmt(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    for (const Trapped& t : kTrapped) {
        if (t.flagsArg < 0) {
            // A match falls through to the hand-over, any other number skips it and meets the next
            // test.
            jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(t.nr), 0, 1);
            stmt(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF);
        } else {
            // The flags' low word (little-endian), O_CREAT in it or not.
            jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(t.nr), 0, 4);
            // Arguments are 8 bytes each and start at offset 16, so openat's flags are at 16 + 8 *
            // 2 = 32. A number that did not match has skipped this load and the three instructions
            // after it.
            stmt(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + 8 * t.flagsArg);
            jump(BPF_JMP | BPF_JSET | BPF_K, O_CREAT, 0, 1);
            stmt(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF);
            // The load above replaced the call number by the flags, so the later comparisons would
            // be meaningless: the block has to return here.
            stmt(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
        }
    }
    stmt(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    return p;
}

// In the child (system calls only: the parent may have had other threads):
// the filter, its listener sent to the parent over `channel`.
bool installFilter(int channel, sock_fprog& prog) {
    // Without this, the kernel refuses a filter from a process that lacks the privilege for it.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    const int listener = static_cast<int>(
        ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &prog));
    if (listener < 0) return false;
    // On a stream socket a descriptor has to travel with at least one byte of ordinary data.
    char byte = 'L';
    iovec iov{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &listener, sizeof(int));
    // sendmsg is not among the trapped calls. A write here would sleep for an answer from a parent
    // that does not have the listener yet.
    const bool sent = ::sendmsg(channel, &msg, 0) == 1;
    ::close(listener);
    return sent;
}

// Gives the listener, now owned by the caller, or -1. A child that ends without sending closes its
// end of the channel, so recvmsg returns 0 instead of waiting on.
int receiveListener(int channel) {
    char byte = 0;
    iovec iov{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n;
    do n = ::recvmsg(channel, &msg, MSG_CMSG_CLOEXEC);
    while (n < 0 && errno == EINTR);
    if (n != 1) return -1;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    if (!c || c->cmsg_type != SCM_RIGHTS) return -1;
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(c), sizeof(int));
    return fd;
}

std::string readLink(const std::string& path) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

bool under(const std::string& path, const std::string& folder) {
    // The separator test keeps "/tmp/disk2" from counting as inside "/tmp/disk".
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

// The caller's memory: process_vm_readv, or /proc/<pid>/mem where a
// container's profile refuses that call.
bool readMemory(pid_t pid, uint64_t address, void* to, size_t size) {
    iovec local{to, size};
    iovec remote{reinterpret_cast<void*>(address), size};
    // A partial read counts as a failure, and the second way is tried for the whole size.
    if (::process_vm_readv(pid, &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size)) return true;
    const int mem = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (mem < 0) return false;
    const bool read = ::pread(mem, to, size, static_cast<off_t>(address)) == static_cast<ssize_t>(size);
    ::close(mem);
    return read;
}

// A string in the caller's memory, read a page's part at a time (a read
// that crosses into an unmapped page fails whole).
bool readString(pid_t pid, uint64_t address, std::string& out) {
    out.clear();
    while (out.size() < PATH_MAX) {
        // At address 8190 this is 4096 - 4094 = 2 bytes; the following reads start on a page
        // boundary and take 4096.
        const size_t toPageEnd = 4096 - (address % 4096);
        char chunk[4096];
        if (!readMemory(pid, address, chunk, toPageEnd)) return false;
        const void* nul = std::memchr(chunk, '\0', toPageEnd);
        if (nul) {
            out.append(chunk, static_cast<size_t>(static_cast<const char*>(nul) - chunk));
            return true;
        }
        out.append(chunk, toPageEnd);
        address += toPageEnd;
    }
    // No terminator within PATH_MAX bytes: not a path the kernel would take.
    return false;
}

// The disk as the supervisor sees it: the bytes and entries under the folder.
struct Usage {
    long long bytes = 0;
    long long entries = 0;
};
// A file of several names (hard links) takes its room once, as on a real
// file system.
Usage usage(const std::string& folder) {
    Usage u;
    std::set<std::pair<dev_t, ino_t>> counted;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        ++u.entries;
        struct stat st {};
        // Folders and links count as entries but add no bytes. The insert comes last, so only
        // regular files enter the set: two names of one 100-byte file give 2 entries and 100
        // bytes.
        if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && counted.insert({st.st_dev, st.st_ino}).second)
            u.bytes += st.st_size;
    }
    return u;
}

// Judges one stopped call at a time against a copy of the disk's limits. It keeps no running
// total: the folder is measured anew when a decision needs it, so deleted files give their room
// back.
class Supervisor {
public:
    explicit Supervisor(const SmallDisk& disk) : m_disk(disk) {
        std::error_code ec;
        // Links in the folder's path are resolved, because the paths compared with it are resolved
        // too.
        m_folder = std::filesystem::weakly_canonical(disk.folder, ec).string();
        if (ec) m_folder = disk.folder;
    }

    // A call whose caller is to be killed (onCreate said so).
    static constexpr int kKill = -1;

    // ENOSPC, kKill, or 0: the call goes ahead.
    int decide(const seccomp_notif& req, int& refused) {
        const int err = judge(req);
        // Only ENOSPC answers are counted; a kill is negative and is not.
        if (err > 0) ++refused;
        return err;
    }

private:
    int judge(const seccomp_notif& req) {
        const pid_t pid = static_cast<pid_t>(req.pid);
        const long nr = req.data.nr;
        const __u64* a = req.data.args;
        if (nr == SYS_write || nr == SYS_pwrite64 || nr == SYS_writev || nr == SYS_pwritev || nr == SYS_pwritev2)
            return judgeWrite(pid, nr, a);
        // A creation: openat, openat2, mkdirat, and where they exist open,
        // creat, mkdir.
        int dirFd = AT_FDCWD;
        uint64_t pathArg = a[0];
        if (nr == SYS_openat || nr == SYS_openat2 || nr == SYS_mkdirat) {
            dirFd = static_cast<int>(a[0]);
            pathArg = a[1];
        }
        if (nr == SYS_openat2) {
            open_how how{};
            // The caller states the size of its structure in a[3]; no more than that, and no more
            // than fits in how, is read.
            if (!readMemory(pid, a[2], &how, std::min<size_t>(sizeof how, a[3])) || !(how.flags & O_CREAT)) return 0;
        }
        return judgeCreate(pid, dirFd, pathArg);
    }

    int judgeWrite(pid_t pid, long nr, const __u64* a) {
        const int fd = static_cast<int>(a[0]);
        const std::string fdLink = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
        // The link of a pipe or socket is no path in the folder, so the child's standard output
        // passes here.
        if (!under(readLink(fdLink), m_folder)) return 0;
        long long count = 0;
        if (nr == SYS_write || nr == SYS_pwrite64) {
            count = static_cast<long long>(a[2]);
        } else {
            // The kernel rejects a longer list by itself; the cap keeps the copy small.
            const size_t n = std::min<uint64_t>(a[2], IOV_MAX);
            std::vector<iovec> iov(n);
            if (n && !readMemory(pid, a[1], iov.data(), n * sizeof(iovec))) return 0;
            for (const iovec& v : iov) count += static_cast<long long>(v.iov_len);
        }
        struct stat st {};
        // Going through the /proc link reaches the open file itself, even when its name has
        // changed since.
        if (::stat(fdLink.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
        long long position = -1;
        if (nr == SYS_pwrite64 || nr == SYS_pwritev || nr == SYS_pwritev2) position = static_cast<long long>(a[3]);
        // Calls without an offset, and pwritev2 with offset -1, write at the file's current
        // position.
        if (position < 0) position = filePosition(pid, fd, st.st_size);
        // Only bytes past the present end need room: 50 bytes at position 80 of a 100-byte file
        // grow it by 30, at position 0 by nothing.
        const long long growth = std::max(0LL, position + count - static_cast<long long>(st.st_size));
        if (growth == 0) return 0;
        // With a limit of 1000 and 980 bytes used, a growth of 20 still fits and one of 30 is
        // refused whole, with no partial write.
        return usage(m_folder).bytes + growth > m_disk.bytes ? ENOSPC : 0;
    }

    // The open file's position, or its end when it appends.
    static long long filePosition(pid_t pid, int fd, long long size) {
        FILE* info = std::fopen(("/proc/" + std::to_string(pid) + "/fdinfo/" + std::to_string(fd)).c_str(), "r");
        if (!info) return size;
        long long pos = size;
        unsigned flags = 0;
        char line[256];
        while (std::fgets(line, sizeof line, info)) {
            // A line that does not match leaves the variable as it was, so both formats can be
            // tried on each line. The flags are printed in octal.
            std::sscanf(line, "pos: %lld", &pos);
            std::sscanf(line, "flags: %o", &flags);
        }
        std::fclose(info);
        return (flags & O_APPEND) ? size : pos;
    }

    int judgeCreate(pid_t pid, int dirFd, uint64_t pathArg) {
        // A negative entry limit means no limit; with no onCreate either, there is nothing to
        // decide.
        if (m_disk.entries < 0 && !m_disk.onCreate) return 0;
        std::string path;
        if (!readString(pid, pathArg, path) || path.empty()) return 0;
        if (path[0] != '/') {
            const std::string proc = "/proc/" + std::to_string(pid);
            // A relative path starts from the caller's own folder or descriptor, not from the
            // supervisor's.
            const std::string base = readLink(dirFd == AT_FDCWD ? proc + "/cwd" : proc + "/fd/" + std::to_string(dirFd));
            if (base.empty()) return 0;
            path = base + "/" + path;
        }
        std::error_code ec;
        const std::filesystem::path full(path);
        // The new entry has no path to resolve yet, so its parent is resolved. If that is missing,
        // the call goes ahead and gets its error from the kernel.
        const std::string parent = std::filesystem::canonical(full.parent_path(), ec).string();
        if (ec || !under(parent, m_folder)) return 0;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) return 0;  // there already: no new entry
        // Asked before the entry limit is looked at, so onCreate also hears of creations that are
        // then refused.
        if (m_disk.onCreate && !m_disk.onCreate(path)) return kKill;
        if (m_disk.entries < 0) return 0;
        // With a limit of 3, a creation passes at 2 entries and is refused at 3.
        return usage(m_folder).entries >= m_disk.entries ? ENOSPC : 0;
    }

    SmallDisk m_disk;
    std::string m_folder;
};

}  // namespace

// Forks, lets the child run under the filter and serves its calls until its output has closed and
// it is reaped, or the time is up. A failure of the set-up is reported in error.
SmallDiskRun runOnSmallDisk(const SmallDisk& disk, const std::function<void()>& child, int timeoutSeconds) {
    SmallDiskRun r;
    int channel[2];
    int output[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
        r.error = "socketpair failed";
        return r;
    }
    if (::pipe2(output, O_CLOEXEC) != 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        r.error = "pipe failed";
        return r;
    }
    // Made before the fork, since the child may not allocate memory; prog only points into this
    // vector, which must outlive its use.
    std::vector<sock_filter> program = filterProgram();
    sock_fprog prog{static_cast<unsigned short>(program.size()), program.data()};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        ::close(output[0]);
        ::dup2(output[1], 1);
        ::dup2(output[1], 2);
        if (!installFilter(channel[1], prog)) ::_exit(126);
        ::close(channel[1]);
        child();
        ::_exit(0);
    }
    ::close(channel[1]);
    ::close(output[1]);
    if (pid < 0) {
        ::close(channel[0]);
        ::close(output[0]);
        r.error = "fork failed";
        return r;
    }
    int listener = receiveListener(channel[0]);
    ::close(channel[0]);
    // No return here: the loop below still collects the child's output and reaps it.
    if (listener < 0) r.error = "the child could not install its seccomp filter (user notification)";

    seccomp_notif_sizes sizes{};
    // The running kernel's structures may be larger than those of the headers, so the buffers take
    // the larger size of the two.
    if (::syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0) {
        sizes.seccomp_notif = sizeof(seccomp_notif);
        sizes.seccomp_notif_resp = sizeof(seccomp_notif_resp);
    }
    std::vector<char> reqBuffer(std::max<size_t>(sizes.seccomp_notif, sizeof(seccomp_notif)));
    std::vector<char> respBuffer(std::max<size_t>(sizes.seccomp_notif_resp, sizeof(seccomp_notif_resp)));
    Supervisor supervisor(disk);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool outputOpen = true;
    bool reaped = false;
    int status = 0;
    // Both conditions count: output can still be in the pipe after the child has ended, and a
    // process it started can hold the pipe open.
    while (outputOpen || !reaped) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            r.error = "the child did not end within " + std::to_string(timeoutSeconds) + " s";
            if (listener >= 0) ::close(listener);  // its calls fail from now on
            listener = -1;
            if (!reaped) ::waitpid(pid, &status, 0);
            reaped = true;
            break;
        }
        pollfd fds[2];
        nfds_t n = 0;
        if (outputOpen) fds[n++] = {output[0], POLLIN, 0};
        if (listener >= 0) fds[n++] = {listener, POLLIN, 0};
        // The short time-out brings the loop back to the deadline and to waitpid even when no
        // descriptor reports anything.
        const int ready = ::poll(fds, n, 100);
        if (ready < 0 && errno != EINTR) break;
        for (nfds_t i = 0; ready > 0 && i < n; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == output[0]) {
                char buffer[4096];
                const ssize_t got = ::read(output[0], buffer, sizeof buffer);
                if (got > 0) r.out.append(buffer, static_cast<size_t>(got));
                else if (got == 0 || errno != EINTR) outputOpen = false;
                continue;
            }
            if (!(fds[i].revents & POLLIN)) {  // no filtered process left
                ::close(listener);
                listener = -1;
                continue;
            }
            // The kernel refuses to fill a request buffer that is not zeroed.
            std::fill(reqBuffer.begin(), reqBuffer.end(), 0);
            auto* req = reinterpret_cast<seccomp_notif*>(reqBuffer.data());
            if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, req) != 0) continue;  // the caller is gone
            std::fill(respBuffer.begin(), respBuffer.end(), 0);
            auto* resp = reinterpret_cast<seccomp_notif_resp*>(respBuffer.data());
            resp->id = req->id;
            const int err = supervisor.decide(*req, r.refused);
            // The signal is sent before the answer, so a child that made the call itself is
            // already being killed when the call would return.
            if (err == Supervisor::kKill) {
                ::kill(pid, SIGKILL);
                resp->error = -EINTR;
            } else if (err) {
                resp->error = -err;
            } else {
                // The kernel now carries out the call itself with the caller's arguments; error
                // and val must stay 0 for this flag.
                resp->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            }
            ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, resp);
        }
        // Once reaped, the pid may belong to another process, so it is not waited for again.
        if (!reaped && ::waitpid(pid, &status, WNOHANG) == pid) reaped = true;
    }
    if (listener >= 0) ::close(listener);
    ::close(output[0]);
    // Reached with the child unreaped when poll failed and ended the loop.
    if (!reaped) ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    return r;
}

// The arguments are taken by value, which gives execv writable strings that live until the run is
// over. The filter survives the exec, so the program is held to the same limits; exit code 127
// means it could not be started.
SmallDiskRun runProgramOnSmallDisk(const SmallDisk& disk, std::vector<std::string> args, int timeoutSeconds) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    return runOnSmallDisk(
        disk,
        [&] {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        },
        timeoutSeconds);
}
