// A full disk without a mount: runs code in a child process whose file
// writes and file creations under one folder meet a disk of a given size,
// as a small tmpfs there would, on any machine (no mount right needed).
//
//   SmallDisk disk{inst.reportsDir(), 4 * 1024};
//   SmallDiskRun r = runOnSmallDisk(disk, [&] { ::execv(host, argv); });
//   EXPECT_EQ(r.exitCode, 0) << r.out;
//
// The child and every process it starts (the PDF converter included) run
// under a seccomp filter that hands their write and create calls to this
// process (a user-notification listener); the calls that concern files under
// the folder are answered here: a write that would take the files under the
// folder past `bytes` fails with ENOSPC, and so does creating an entry there
// when `entries` are already there; every other call goes ahead untouched.
// The kernel does all of it, so stdio's buffered writes, a converter's own
// writes and the sanitizers' runtimes meet the same disk.  Differences from a
// tmpfs: sizes count bytes, not pages; a write that does not fit fails whole
// (a tmpfs may write a part first; the callers handle both the same); files
// removed but still open count no more.
//
//   SmallDisk held{inst.reportsDir(), 1LL << 30};   // a host killed as it
//   held.onCreate = [](const std::string& p) {      // starts a section file
//       return p.find("_Details") == std::string::npos; };
#pragma once

#include <functional>
#include <string>
#include <vector>

struct SmallDisk {
    std::string folder;    // the files and folders under it use the disk
    long long bytes = 0;   // room for this many bytes of file data
    long long entries = -1;  // at most this many files and folders under it; -1: no cap
    // Called with the full name of each new entry about to be made under
    // the folder, before the call goes ahead (the child waits in it while
    // this runs, however long); false kills the child there (SIGKILL), so
    // a test can hold a run or end it at a known point of its work.
    std::function<bool(const std::string& path)> onCreate = nullptr;
};

struct SmallDiskRun {
    int exitCode = -1;   // the child's exit status; -1 when it did not end normally
    std::string out;     // what it wrote to standard output and error
    std::string error;   // why the run could not be made ("" when it ran)
    int refused = 0;     // calls answered with ENOSPC
};

// Forks; the child sends its standard output and error to `out`, installs
// the filter and runs `child`, then ends with 0 (child may exec or _exit
// itself).  Waits for the child and for its output to end, serving its
// calls meanwhile; kills it after timeoutSeconds.
SmallDiskRun runOnSmallDisk(const SmallDisk& disk, const std::function<void()>& child, int timeoutSeconds = 300);
// The same with a program for child: args[0] is its path, run with args.
SmallDiskRun runProgramOnSmallDisk(const SmallDisk& disk, std::vector<std::string> args, int timeoutSeconds = 300);
