#include "HeadlessBrowser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "JsonReader.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPageSeconds = 90;   // startup, load and read of one page
constexpr int kCloseSeconds = 5;   // for the browser to end after Browser.close

// "file://" and the path, with the characters that a URL path cannot carry
// percent-encoded.
std::string fileUrl(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || std::string("/-._~").find(c) != std::string::npos) {
            url += c;
        } else {
            url += '%';
            url += hex[u >> 4];
            url += hex[u & 0xF];
        }
    }
    return url;
}

// One line for a console message: its kind, its arguments, where it came from.
std::string consoleLine(const json::Value& params) {
    std::string line = "console." + params["type"].text + ":";
    for (const json::Value& arg : params["args"].items) {
        const json::Value& value = arg["value"];
        line += ' ';
        if (value.isString()) line += value.text;
        else if (arg.has("description")) line += arg["description"].text;
        else if (arg.has("unserializableValue")) line += arg["unserializableValue"].text;
        else if (value.kind == json::Value::Kind::Bool) line += value.boolean ? "true" : "false";
        else if (value.kind == json::Value::Kind::Number) line += std::to_string(value.number);
        else line += arg["type"].text;
    }
    const json::Value& frames = params["stackTrace"]["callFrames"];
    if (!frames.items.empty()) {
        const json::Value& top = frames.items[0];
        line += " (" + top["url"].text + ":" + std::to_string(static_cast<long long>(top["lineNumber"].number) + 1) + ")";
    }
    return line;
}

// One line for an uncaught error: "Uncaught", the error with its message,
// where it was thrown.
std::string exceptionLine(const json::Value& params) {
    const json::Value& details = params["exceptionDetails"];
    std::string line = details["text"].text;
    const std::string description = details["exception"]["description"].text;
    if (!description.empty()) line += " " + description;
    if (details.has("url"))
        line += " (" + details["url"].text + ":" + std::to_string(static_cast<long long>(details["lineNumber"].number) + 1) + ")";
    return line;
}

// One Chromium for the whole test process, driven over the DevTools pipe
// (--remote-debugging-pipe: NUL-terminated JSON on fds 3 and 4).  Started on
// the first page, ended at exit; killed when a page fails, so that the next
// page starts a fresh one.
class BrowserSession {
public:
    ~BrowserSession() { stop(true); }

    BrowserPage open(const std::string& htmlPath) {
        BrowserPage page;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kPageSeconds);
        stderrText_.clear();
        std::string problem;
        const bool reused = running();
        if (!reused && !start(problem)) {
            page.stderrText = problem;
            return page;
        }
        bool ok = load(htmlPath, deadline, page, problem);
        if (!ok && reused && page.consoleErrors.empty() && !page.loaded && Clock::now() < deadline && gone()) {
            // The browser of an earlier page has ended since: once more with a new one.
            stop(false);
            stderrText_.clear();
            if (!start(problem)) {
                page.stderrText = problem;
                return page;
            }
            ok = load(htmlPath, deadline, page, problem);
        }
        if (!ok) {
            stop(false);  // a browser in an unknown state serves no further page
            page.loaded = false;
            page.stderrText = "headless browser: " + problem + "\n" + stderrText_;
            return page;
        }
        page.stderrText = stderrText_;
        return page;
    }

private:
    pid_t pid_ = -1;
    int toBrowser_ = -1;    // our end of its fd 3
    int fromBrowser_ = -1;  // our end of its fd 4
    int stderr_ = -1;       // its standard output and error
    std::string profile_;
    std::string inbox_;       // bytes read, not yet a whole message
    std::string stderrText_;  // what it wrote while this page was open
    long long nextId_ = 1;

    // Page state, filled in by the events of the page's session.
    std::string sessionId_;
    bool navigated_ = false;  // its main frame committed the file (an earlier about:blank load is not ours)
    bool loadFired_ = false;
    std::vector<std::string>* console_ = nullptr;

    bool reaped_ = false;  // the browser process has ended and was waited for; its group may remain

    bool running() const { return pid_ > 0; }
    bool gone() {
        if (!reaped_ && ::waitpid(pid_, nullptr, WNOHANG) == pid_) reaped_ = true;
        return reaped_;
    }

    bool start(std::string& problem) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "rpt-chromium-XXXXXX").string();
        if (ec || !::mkdtemp(&pattern[0])) {  // mkdtemp makes it with mode 0700
            problem = "cannot make a browser profile folder";
            return false;
        }
        profile_ = pattern;
        const std::vector<std::string> argv = {"/usr/bin/chromium", "--headless", "--no-sandbox", "--disable-gpu",
                                               "--disable-quic", "--no-first-run", "--disable-background-networking",
                                               "--disable-component-update", "--disable-sync",
                                               "--enable-logging=stderr", "--v=0", "--user-data-dir=" + profile_,
                                               "--remote-debugging-pipe", "about:blank"};
        // The browser is the reader, not the program under test: it runs on
        // the real clock.  A clock preloaded for the tests (libfaketime, in
        // the date step) would cost the browser's timer threads several times
        // their processor time and tell nothing about the report.
        std::vector<std::string> envStrings;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            if (entry.rfind("HOME=", 0) == 0 || entry.rfind("LD_PRELOAD=", 0) == 0 || entry.rfind("FAKETIME", 0) == 0)
                continue;
            envStrings.push_back(entry);
        }
        envStrings.push_back("HOME=" + profile_);
        std::vector<char*> args, env;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (auto& e : envStrings) env.push_back(&e[0]);
        env.push_back(nullptr);

        int in[2], out[2], err[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return fail(problem, "pipe");
        if (::pipe2(out, O_CLOEXEC) != 0) {
            closeBoth(in);
            return fail(problem, "pipe");
        }
        if (::pipe2(err, O_CLOEXEC) != 0) {
            closeBoth(in);
            closeBoth(out);
            return fail(problem, "pipe");
        }
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(125);
            // Lift the ends above 4 first, so that placing one on 3 or 4
            // cannot overwrite another.
            const int readEnd = ::fcntl(in[0], F_DUPFD_CLOEXEC, 10);
            const int writeEnd = ::fcntl(out[1], F_DUPFD_CLOEXEC, 10);
            const int errEnd = ::fcntl(err[1], F_DUPFD_CLOEXEC, 10);
            if (readEnd < 0 || writeEnd < 0 || errEnd < 0) ::_exit(126);
            if (::dup2(readEnd, 3) < 0 || ::dup2(writeEnd, 4) < 0 || ::dup2(errEnd, 1) < 0 || ::dup2(errEnd, 2) < 0)
                ::_exit(126);
            ::execve(args[0], args.data(), env.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        if (pid < 0) {
            ::close(in[1]);
            ::close(out[0]);
            ::close(err[0]);
            removeProfile();
            return fail(problem, "fork");
        }
        pid_ = pid;
        toBrowser_ = in[1];
        fromBrowser_ = out[0];
        stderr_ = err[0];
        inbox_.clear();
        return true;
    }

    static bool fail(std::string& problem, const char* what) {
        problem = std::string("cannot start the browser: ") + what;
        return false;
    }
    static void closeBoth(int fds[2]) {
        ::close(fds[0]);
        ::close(fds[1]);
    }

    void removeProfile() {
        if (profile_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(profile_, ec);
        profile_.clear();
    }

    // Ends the browser: politely when `polite` (Browser.close, then a short
    // wait), then its whole process group is killed and reaped.
    void stop(bool polite) {
        if (!running()) return;
        if (polite && !gone() && send("Browser.close", "{}", "")) {
            const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kCloseSeconds);
            std::string ignored;
            while (!gone() && Clock::now() < deadline)
                if (!readSome(Clock::now() + std::chrono::milliseconds(100), ignored)) ::usleep(20000);
        }
        ::kill(-pid_, SIGKILL);  // helpers left in its group
        if (!reaped_) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        reaped_ = false;
        for (int* fd : {&toBrowser_, &fromBrowser_, &stderr_})
            if (*fd >= 0) {
                ::close(*fd);
                *fd = -1;
            }
        inbox_.clear();
        removeProfile();
    }

    bool send(const std::string& method, const std::string& params, const std::string& sessionId,
              long long* id = nullptr) {
        const long long n = nextId_++;
        if (id) *id = n;
        std::string message = "{\"id\":" + std::to_string(n) + ",\"method\":" + json::quote(method) +
                              ",\"params\":" + params;
        if (!sessionId.empty()) message += ",\"sessionId\":" + json::quote(sessionId);
        message += "}";
        message += '\0';
        // A browser that has gone away must not end the test process with
        // SIGPIPE: the signal is blocked while writing and a pending one taken.
        sigset_t pipeSet, old;
        sigemptyset(&pipeSet);
        sigaddset(&pipeSet, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
        size_t done = 0;
        bool ok = true;
        while (done < message.size()) {
            const ssize_t w = ::write(toBrowser_, message.data() + done, message.size() - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += static_cast<size_t>(w);
        }
        if (!ok) {
            const timespec zero = {0, 0};
            ::sigtimedwait(&pipeSet, nullptr, &zero);
        }
        ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
        return ok;
    }

    // Reads what the browser has written (messages into the inbox, standard
    // error into stderrText_) until something arrives or the deadline.
    // False with `problem` when the deadline passed or the pipe closed.
    bool readSome(Clock::time_point deadline, std::string& problem) {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                problem = "timed out";
                return false;
            }
            pollfd fds[2] = {{fromBrowser_, POLLIN, 0}, {stderr_, POLLIN, 0}};
            const int n = ::poll(fds, 2, static_cast<int>(left));
            if (n < 0) {
                if (errno == EINTR) continue;
                problem = "poll failed";
                return false;
            }
            if (n == 0) continue;
            char buf[65536];
            if (fds[1].fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t r = ::read(stderr_, buf, sizeof buf);
                if (r > 0) stderrText_.append(buf, static_cast<size_t>(r));
                else if (r == 0) {
                    ::close(stderr_);
                    stderr_ = -1;
                }
            }
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t r = ::read(fromBrowser_, buf, sizeof buf);
                if (r > 0) {
                    inbox_.append(buf, static_cast<size_t>(r));
                    return true;
                }
                if (r < 0 && errno == EINTR) continue;
                problem = "the browser closed its pipe";
                return false;
            }
        }
    }

    // The next whole message, events of the open page handled on the way.
    bool nextMessage(Clock::time_point deadline, json::Value& message, std::string& problem) {
        for (;;) {
            const size_t end = inbox_.find('\0');
            if (end != std::string::npos) {
                const std::string text = inbox_.substr(0, end);
                inbox_.erase(0, end + 1);
                std::string error;
                if (!json::parse(text, message, error)) {
                    problem = "unreadable message (" + error + "): " + text.substr(0, 200);
                    return false;
                }
                return true;
            }
            if (!readSome(deadline, problem)) return false;
        }
    }

    void handleEvent(const json::Value& message) {
        if (sessionId_.empty() || message["sessionId"].text != sessionId_) return;
        const std::string& method = message["method"].text;
        if (method == "Page.frameNavigated") {
            const json::Value& frame = message["params"]["frame"];
            if (!frame.has("parentId") && frame["url"].text.rfind("file://", 0) == 0) navigated_ = true;
        } else if (method == "Page.loadEventFired" && navigated_) {
            loadFired_ = true;
        }
        else if (method == "Runtime.consoleAPICalled") console_->push_back(consoleLine(message["params"]));
        else if (method == "Runtime.exceptionThrown") console_->push_back(exceptionLine(message["params"]));
    }

    // Sends a command and waits for its reply; `result` is the reply's
    // "result".  An error reply is a failure.
    bool call(const std::string& method, const std::string& params, const std::string& sessionId,
              Clock::time_point deadline, json::Value& result, std::string& problem) {
        long long id = 0;
        if (!send(method, params, sessionId, &id)) {
            problem = method + ": the browser's pipe is closed";
            return false;
        }
        json::Value message;
        for (;;) {
            if (!nextMessage(deadline, message, problem)) {
                problem = method + ": " + problem;
                return false;
            }
            if (!message.has("id")) {
                handleEvent(message);
                continue;
            }
            if (static_cast<long long>(message["id"].number) != id) continue;
            if (message.has("error")) {
                problem = method + ": " + message["error"]["message"].text;
                return false;
            }
            result = message["result"];
            return true;
        }
    }

    bool load(const std::string& htmlPath, Clock::time_point deadline, BrowserPage& page, std::string& problem) {
        json::Value r;
        if (!call("Target.createTarget", R"({"url":"about:blank"})", "", deadline, r, problem)) return false;
        const std::string targetId = r["targetId"].text;
        if (!call("Target.attachToTarget", "{\"targetId\":" + json::quote(targetId) + ",\"flatten\":true}", "",
                  deadline, r, problem))
            return false;
        sessionId_ = r["sessionId"].text;
        navigated_ = false;
        loadFired_ = false;
        console_ = &page.consoleErrors;
        const bool ok = [&] {
            if (!call("Runtime.enable", "{}", sessionId_, deadline, r, problem)) return false;
            if (!call("Page.enable", "{}", sessionId_, deadline, r, problem)) return false;
            if (!call("Page.navigate", "{\"url\":" + json::quote(fileUrl(htmlPath)) + "}", sessionId_, deadline, r,
                      problem))
                return false;
            if (!r["errorText"].text.empty()) {
                problem = "Page.navigate: " + r["errorText"].text;
                return false;
            }
            json::Value message;
            while (!loadFired_) {
                if (!nextMessage(deadline, message, problem)) {
                    problem = "waiting for the page's load event: " + problem;
                    return false;
                }
                if (!message.has("id")) handleEvent(message);
            }
            if (!call("Runtime.evaluate",
                      R"({"expression":"document.documentElement.outerHTML","returnByValue":true})", sessionId_,
                      deadline, r, problem))
                return false;
            if (r.has("exceptionDetails") || !r["result"]["value"].isString()) {
                problem = "Runtime.evaluate: no document";
                return false;
            }
            page.dom = r["result"]["value"].text;
            return true;
        }();
        sessionId_.clear();
        console_ = nullptr;
        if (!ok) return false;
        if (!call("Target.closeTarget", "{\"targetId\":" + json::quote(targetId) + "}", "", deadline, r, problem))
            return false;
        page.loaded = true;
        return true;
    }
};

}  // namespace

BrowserPage openInChromium(const std::string& htmlPath, const std::string& /*profileDir*/) {
    static BrowserSession session;
    return session.open(htmlPath);
}
