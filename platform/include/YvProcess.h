// Child processes: one program started with an argument vector (no shell),
// waited for with a time limit, and killed when it overruns.
//
//   YvProcess p;
//   std::string error;
//   if (!p.StartProcess("/path/prog", {"/path/prog", "-x", file}, error)) ...
//   int code = 0;
//   if (!p.WaitForProcessToEnd(code, error, 60000)) {   // killed or failed
//       if (p.timedOut()) ...
//   }
//
// The child gets its own process group (a program that starts helpers is
// killed with them: on a time-out, on Kill, and when it ends on its own,
// whatever it left running in its group), dies when the thread that started
// it ends (PR_SET_PDEATHSIG: a caller killed or crashed leaves no program
// running; its own helpers, which do not inherit that, are not covered),
// standard input from /dev/null, standard output and
// error to a file of the caller's choice (or /dev/null), and no other open
// descriptor of the parent.  Its environment is the parent's with the
// caller's extra "NAME=value" entries added (an entry replaces a variable of
// the same name).  The program path must be absolute: nothing is looked up
// in PATH.  A process still running when the object is destroyed is killed
// and reaped.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class YvProcess {
public:
    YvProcess();
    ~YvProcess();
    YvProcess(const YvProcess&) = delete;
    YvProcess& operator=(const YvProcess&) = delete;

    // Where standard output and standard error go (before StartProcess);
    // empty: /dev/null.  The file is created with mode 0600 and truncated.
    void setOutputFile(const std::string& path) { m_outputFile = path; }
    // Extra environment entries "NAME=value" (before StartProcess).
    void setEnvironment(std::vector<std::string> entries) { m_extraEnv = std::move(entries); }

    // Starts program with args (args[0] is the name the program sees; an
    // empty list passes program itself).  False, with the reason in error,
    // when the program is not an absolute path to an executable file or the
    // process cannot be created or cannot execute it.
    bool StartProcess(const std::string& program, const std::vector<std::string>& args, std::string& error);

    // Waits for the end of the process.  timeoutMs < 0 waits without limit.
    // True when the process ended on its own: exitCode is its exit status
    // (128 + signal number when a signal ended it), and what it left running
    // in its process group is killed.  False when nothing was
    // started, the wait failed, or the time ran out: then the process group
    // is sent SIGTERM, after a grace period SIGKILL, and is reaped;
    // timedOut() tells the last case.
    bool WaitForProcessToEnd(int& exitCode, std::string& error, long timeoutMs);

    bool timedOut() const { return m_timedOut; }
    // The signal that ended the process when it ended on its own by a
    // signal (9 when the system's memory killer took it), 0 otherwise; an
    // exit code of 128 + n is told from it this way.
    int endSignal() const { return m_endSignal; }
    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Kills the process group (SIGTERM, grace period, SIGKILL) and reaps it.
    void Kill();
    // Kills (SIGKILL) the process group of every child of this process that
    // is still running, for a service that gives its jobs up: the threads
    // waiting for them see them end and clean up after them.  The number of
    // groups signalled.
    static size_t KillAllRunning();

private:
    pid_t m_pid = -1;
    bool m_timedOut = false;
    int m_endSignal = 0;
    std::string m_outputFile;
    std::vector<std::string> m_extraEnv;
};
