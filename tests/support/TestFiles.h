// Plain file access for tests (paths as given; no installation involved).
//
//   EXPECT_EQ(testfiles::readFile(report), expected);
//
// Test areas bring the names into their own namespace with
// using-declarations (using testfiles::readFile;).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testfiles {

// The file's bytes ("" when it cannot be read).
std::string readFile(const std::string& path);
// Writes the bytes, replacing the file (the folder must exist).
void writeFile(const std::string& path, const std::string& bytes);
// Runs body on a thread of job jobId, as a job's own thread runs (the
// files it writes through the write open are noted as the job's).
void runAsJob(uint64_t jobId, const std::function<void()>& body);
// Writes the bytes through the system's write open (YvFileOpen.h), so the
// calling thread's job has written the file; false when it cannot.
bool writeAsJob(const std::string& path, const std::string& bytes);
// Ways of putting something else at the name of a file a job wrote.
enum class Swap {
    Link,        // a symbolic link to `outside`, renamed over the name
    OtherFile,   // another plain file with outside's bytes, renamed over it
    HardLink,    // a second name of the outside file itself, renamed over it
    InodeReuse,  // the file removed and a new one with outside's bytes made at
                 // its name, on the removed file's inode when the file
                 // system gives that again (it often does at once)
};
// Puts something else at path the way `how` says, in one step as an
// attacker would; the outside file's bytes are what the job must never
// deliver.  False (with a test failure) when it could not be done.
bool swapFile(const std::string& path, Swap how, const std::string& outside);
// The name of a swap for a test's name or trace ("Link", "OtherFile", ...).
const char* swapName(Swap how);
// Whether anything (file, folder, ...) is at the path.
bool exists(const std::string& path);
// The regular files below a folder, recursively (links are not followed),
// appended to out in the order found; folders named in skip are left out.
void listFilesBelow(const std::string& folder, std::vector<std::string>& out,
                    const std::vector<std::string>& skip = {});
// The lines of a text (a log file) that contain part, without their line ends.
std::vector<std::string> linesContaining(const std::string& text, const std::string& part);
// The file among `files` whose name ends with `suffix`; "" when none.
std::string fileEndingWith(const std::vector<std::string>& files, const std::string& suffix);
// The last component of a path (all of it when it holds no '/').
std::string baseName(const std::string& path);
// The section files of a multi-file text report of job `jobId` below the
// folder ("<title>_<job>_..._<suffix>.<ext>"): suffix -> bytes.  The files
// are removed.
std::map<std::string, std::string> takeSectionFiles(const std::string& folder, unsigned long long jobId);

// One entry of a 7-Zip archive written by sevenZipBytes: a file with its
// bytes, or a symbolic link to `data`.
struct ArchiveEntry {
    std::string name;
    std::string data;
    bool link = false;
};
// A 7-Zip archive of the entries, written with libarchive directly (so that
// it may hold names and links the packer never writes), as bytes.
std::string sevenZipBytes(const std::vector<ArchiveEntry>& entries);

}  // namespace testfiles
