// Waits on events instead of polling: a process ending (a pidfd), and a
// folder changing (inotify).
//
//   int status = 0;
//   if (!waitForChild(pid, status, std::chrono::seconds(5))) ...   // reaped
//   waitForExit(grandchild, std::chrono::seconds(5));               // not ours
//   waitForFolder(dir, [&] { return files(dir).size() >= 2; }, std::chrono::seconds(10));
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

// True once the process has ended (also when it was gone before the call);
// it is not reaped.  Works for any process, not only a child.
bool waitForExit(pid_t pid, std::chrono::milliseconds limit);
// Waits for a child of this process to end and reaps it; false (and not
// reaped) on time-out.
bool waitForChild(pid_t pid, int& status, std::chrono::milliseconds limit);
// Calls `done` now and after each change of the folder's entries (created,
// moved in, written and closed, removed) until it is true or the time is
// up, or the process `watched` (when given) has ended; its last answer.
bool waitForFolder(const std::string& folder, const std::function<bool()>& done, std::chrono::milliseconds limit,
                   pid_t watched = -1);
