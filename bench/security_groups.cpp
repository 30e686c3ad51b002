// End-user security over many permission groups: the demo's security task
// (150, the growth report for its recipients, run by job 1501) through the
// host program, with the permission sort standing in a list of that many
// groups, so the job makes one report per group in quick succession, most
// of them in the same second under the same title.  The mail of each group
// goes to an SMTP sink of this program on 127.0.0.1 (a port chosen at run
// time), which takes every message and counts it.  Prints the wall time,
// groups per second and the peak resident memory of the host, the job's
// status, and what the job delivered: the reports of the job in the report
// folder (one file per group, not empty; of them, those named with a
// number after their time, whose name their second had taken already), the
// mails received and those that carry the report attached, and the groups
// whose report could not be generated.  Ends 1 when the job failed: a
// status other than 0, or fewer reports or mails than groups.
//
//   security_groups [groups ...]     (default 150)
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchProcess.h"

namespace {

// The permission sort's answer: `groups` entries, each the administrator
// on his own (every entry makes one report).
std::string sortBody(int groups) {
    std::string entries;
    for (int i = 0; i < groups; ++i)
        entries += "<userOrGroupsList><userInfoList id=\"1\" kind=\"13\" runAsUserId=\"1\"/></userOrGroupsList>";
    return "SELECT '<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><TMMsg_ReportsEndUserSecurityReq>" +
           entries + "</TMMsg_ReportsEndUserSecurityReq>';";
}

// An SMTP server on 127.0.0.1 that accepts every message: the messages it
// received, and how many of them hold `mark` (an attachment).
class SmtpSink {
public:
    explicit SmtpSink(std::string mark) : m_mark(std::move(mark)) {}
    ~SmtpSink() {
        m_stop = true;
        if (m_accepter.joinable()) m_accepter.join();
        for (std::thread& t : m_sessions) t.join();
        if (m_listener >= 0) ::close(m_listener);
    }
    // The port, or 0 when the server could not be started.
    int start() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listener < 0) return 0;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listener, 64) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return 0;
        m_accepter = std::thread([this] { acceptLoop(); });
        return ntohs(a.sin_port);
    }
    size_t messages() const { return m_messages; }
    size_t marked() const { return m_marked; }

private:
    void acceptLoop() {
        while (!m_stop) {
            pollfd p{m_listener, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard<std::mutex> lock(m_lock);
            m_sessions.emplace_back([this, fd] { session(fd); });
        }
    }
    static void say(int fd, const char* line) { (void)!::write(fd, line, std::strlen(line)); }
    // One connection: commands a line each, a message's data up to the
    // line ".".
    void session(int fd) {
        say(fd, "220 127.0.0.1 ESMTP sink\r\n");
        std::string pending, data;
        bool inData = false;
        char buffer[65536];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, 100);
            if (ready == 0) {
                if (m_stop) break;
                continue;
            }
            const ssize_t n = ready < 0 ? -1 : ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            pending.append(buffer, static_cast<size_t>(n));
            bool quit = false;
            for (size_t end; !quit && (end = pending.find("\r\n")) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                if (inData) {
                    if (line == ".") {
                        inData = false;
                        ++m_messages;
                        if (data.find(m_mark) != std::string::npos) ++m_marked;
                        data.clear();
                        say(fd, "250 queued\r\n");
                    } else {
                        data += line;
                        data += '\n';
                    }
                    continue;
                }
                std::string verb = line.substr(0, 4);
                for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                if (verb == "DATA") {
                    inData = true;
                    say(fd, "354 end with .\r\n");
                } else if (verb == "QUIT") {
                    say(fd, "221 bye\r\n");
                    quit = true;
                } else {
                    say(fd, "250 OK\r\n");
                }
            }
            if (quit) break;
        }
        ::close(fd);
    }

    const std::string m_mark;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_messages{0}, m_marked{0};
    std::mutex m_lock;
    std::thread m_accepter;
    std::vector<std::thread> m_sessions;
};

// The reports a job left in the report folder: the HTML files whose name
// carries the job ("_<job>_"), not empty, without the header files
// ("temp_..."); of them, those named with a number after their time
// ("_<seconds>-2.html").
struct Delivered {
    size_t reports = 0, numbered = 0;
};
Delivered deliveredReports(const std::string& folder, const std::string& job) {
    Delivered d;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return d;
    while (const struct dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        const size_t ext = name.size() >= 5 ? name.size() - 5 : std::string::npos;
        if (ext == std::string::npos || name.compare(ext, 5, ".html") != 0 || name.find(job) == std::string::npos ||
            name.compare(0, 5, "temp_") == 0)
            continue;
        struct stat st {};
        if (::stat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) continue;
        ++d.reports;
        const size_t dash = name.rfind('-');
        const size_t underscore = name.rfind('_');
        if (dash != std::string::npos && underscore != std::string::npos && dash > underscore) ++d.numbered;
    }
    ::closedir(dir);
    return d;
}

int runOnce(int groups) {
    const std::string home = bench::demoHome("security");
    if (home.empty()) return 1;
    const bench::RemovedAtEnd removed(home);
    SmtpSink smtp("Content-Disposition: attachment");
    const int port = smtp.start();
    if (port == 0) {
        std::perror("the SMTP sink on 127.0.0.1");
        return 1;
    }
    // The host reads the procedure bodies from a copy of the body folder in
    // which the permission sort answers with `groups` entries ([Database]
    // is the last section of a new installation's settings).
    const std::string bodies = home + "/bodies";
    if (bench::run({"cp", "-r", std::string(RPT_SOURCE_DIR) + "/db/sqlite", bodies}, nullptr, nullptr, true) != 0) {
        std::fprintf(stderr, "the body folder could not be copied\n");
        return 1;
    }
    std::ofstream(bodies + "/procs/sec_sortUsersOrGroupsByPermissions.sql", std::ios::trunc) << sortBody(groups) << "\n";
    {
        std::ofstream settings(home + "/settings.ini", std::ios::app);
        settings << "dSqliteBodiesDir=" << bodies << "\n"
                 << "\n[Mail]\nsSMTPServer=127.0.0.1\nnSMTPPort=" << port
                 << "\nsSenderAddress=reports@corp.example.net\n";
    }
    long peak = 0;
    const std::string printout = home + "/host.txt";
    const auto start = std::chrono::steady_clock::now();
    // The host's printout (its report folder list is long) goes to a file.
    const int rc = bench::run({RPT_HOST_PATH, "run", "--home", home, "--task", "150", "--job", "1501", "--timeout", "3600"},
                              nullptr, &peak, true, printout.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string out = bench::readFile(printout);
    const size_t at = out.find("Status: ");
    const std::string status = at == std::string::npos ? "no status" : out.substr(at, out.find('\n', at) - at);
    const Delivered d = deliveredReports(home + "/Reports", "_1501_");
    const std::string log = bench::readFile(home + "/Log Files/ReportServer_1501.log");
    const size_t notGenerated = bench::occurrences(log, "could not be generated");
    std::printf("groups %d: %.2f s, %.1f groups/s, host exit %d, %s, peak %ld KB\n"
                "  delivered: %zu reports of the job in the report folder (%zu named with a number after their "
                "time), %zu mails (%zu with the report attached); %zu groups without their report\n",
                groups, seconds, seconds > 0 ? groups / seconds : 0.0, rc, status.c_str(), peak, d.reports,
                d.numbered, smtp.messages(), smtp.marked(), notGenerated);
    const size_t wanted = static_cast<size_t>(groups);
    if (rc != 0 || status != "Status: 0 (success)" || d.reports < wanted || smtp.marked() < wanted ||
        notGenerated != 0) {
        std::fprintf(stderr, "the job failed: %s; %zu reports and %zu mails with the report for %d groups\n",
                     status.c_str(), d.reports, smtp.marked(), groups);
        if (at != std::string::npos) std::fprintf(stderr, "%s", out.substr(at, 2000).c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {150};
    for (int groups : counts) {
        if (groups <= 0) {
            std::fprintf(stderr, "usage: security_groups [groups ...]\n");
            return 2;
        }
        if (runOnce(groups) != 0) return 1;
    }
    return 0;
}
