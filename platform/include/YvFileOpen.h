// The one way the system opens a file it writes: report, header, section,
// data document, style sheet, copy, mail body, temporary file.
//
//   platform::UniqueFd fd(platform::openForWrite(path, platform::WriteOpen::Replace));
//   if (!fd) ... errno says why
//
// The last component of the name is never followed: a symbolic link there
// fails with ELOOP, whatever it points at.  What is opened must be a plain
// file with one name: a folder, FIFO, socket or device fails with EINVAL, a
// file with a second hard link with EMLINK.  These checks are made on the
// opened descriptor before anything is emptied, so a name swapped between
// a look and the open changes nothing.  A FIFO at the name never blocks the
// caller.  An existing file keeps no permission beyond mode (a private file
// stays private when it is replaced).  The descriptor is close-on-exec.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class WriteOpen {
    Own,      // a name the system makes up for this run: created new; any entry already there fails (EEXIST)
    Replace,  // created, or an existing plain file emptied
    Append,   // created, or an existing plain file continued at its end
};

// The descriptor, or -1 with errno set.  mode: the permissions of a new
// file (the process's umask applies).  readToo: opened for reading as well.
int openForWrite(const std::string& path, WriteOpen how, mode_t mode = 0644, bool readToo = false);
// The same for a name inside the folder open as dirFd.
int openForWriteAt(int dirFd, const std::string& name, WriteOpen how, mode_t mode = 0644, bool readToo = false);
// The same as a stdio stream (binary; "w", "a" or with readToo "w+", "a+"),
// or null with errno set.
FILE* fopenForWrite(const std::string& path, WriteOpen how, mode_t mode = 0644, bool readToo = false);

// The files each job wrote.  Every successful open above, and every file a
// job puts in place by other means (noteWrittenFile with the descriptor it
// wrote, noteRenamedFile), is noted under the job id of the calling thread
// (EvDebug::threadJobId; a thread without a job notes nothing), so that a
// service running several jobs at once can tell which files are whose.
// Each note records the file itself, from the descriptor that wrote it,
// never from what is at the name afterwards: its device and inode (read
// back with YvFileRead.h), and a descriptor of it held until the job ends,
// so that its inode cannot be freed and given to another file while the job
// may still read it back.  A file the job removes lets go of its inode when
// the record is next looked over; past a process-wide number of held
// descriptors (a quarter of the open-file limit, at most 4096) a note keeps
// device and inode only.  The record of a running job is its own: other
// jobs' writes never push it out.
void noteWrittenFile(const std::string& path, int fd);
// A file the job wrote under from and has renamed to to: noted under to as
// the file it noted under from (from no longer names it).  A file the job
// never noted under from is noted under to without an identity, so it is
// never read back as the job's own.
void noteRenamedFile(const std::string& from, const std::string& to);
// The files of the calling thread's job that it has removed let go of the
// descriptors their notes hold, so that their room is free again at once (a
// removed file whose descriptor is held keeps its blocks until the job
// ends): for a job that writes again after removing what it wrote, such as
// the failure notice of a report that did not fit its folder.
void letGoOfRemovedFiles();
// The job has ended: its record goes (the held descriptors are closed), and
// the names it wrote wait for takeWrittenFiles; of those, the process keeps
// the last 10,000.
void endJobWrites(uint64_t jobId);
// The names a job wrote, once, in the order they were first noted, without
// repeats (a running job's record goes with them).
std::vector<std::string> takeWrittenFiles(uint64_t jobId);

// Called with each file a job has written or put in place (its name and
// the device and inode it has), once it is noted, outside the record's
// lock: the service notes in its process's journal which files of the
// report folder a running job has made (EvAdmTask::noteRunFile), so that
// what a job leaves when its host dies is known to the next.  An empty
// observer: nothing is called.
using WrittenFileObserver = std::function<void(uint64_t jobId, const std::string& path, uint64_t device,
                                               uint64_t inode)>;
void setWrittenFileObserver(WrittenFileObserver observer);
// Removes a file the calling thread's job made and no longer wants (its
// name only: a link there is removed, never followed).  A file that is
// there and cannot be removed (its folder can no longer be written) is
// noted as left behind by the job, for takeLeftBehindFiles.  0, or errno
// (ENOENT when nothing was there).
int removeWrittenFile(const std::string& path);
// The names of the files the job could not remove, once.
std::vector<std::string> takeLeftBehindFiles(uint64_t jobId);

// For tests: called with the name of each file a job has just put in place
// (renamed into place, or an archive entry extracted and closed), before
// anything reads it back.  An empty hook: nothing is called.
using PlacedFileHook = std::function<void(const std::string& path)>;
void setPlacedFileHook(PlacedFileHook hook);
void filePlaced(const std::string& path);

// The folder `relative` below the folder open as baseFd ("XSLs/VUR/0":
// components separated by "/", none empty, "." or ".."), each component
// opened with O_NOFOLLOW|O_DIRECTORY: a link at any of them fails (ELOOP or
// ENOTDIR) and is never followed, so nothing below the base is reached
// through a link.  With create, a missing component is made with mode.
// The descriptor (close-on-exec), or -1 with errno set.
int openFolderAt(int baseFd, const std::string& relative, bool create, mode_t mode = 0755);
// The same below the folder at basePath (itself opened as given: it is the
// installation's own folder).
int openFolderBelow(const std::string& basePath, const std::string& relative, bool create, mode_t mode = 0755);
// A new folder of this run at name inside the folder at parentPath: made
// with mode, and opened without following a link.  Anything already at the
// name (a folder, a link, a file) fails with EEXIST: it is not ours.
int makeOwnFolder(const std::string& parentPath, const std::string& name, mode_t mode = 0700);

// Writes all bytes (interrupted writes are resumed); false with errno set
// when a write fails.
bool writeAll(int fd, const void* data, size_t size);

// Owns one descriptor and closes it on every way out.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes the held descriptor (when any) and holds fd.
    void reset(int fd = -1);
    // Closes the held descriptor; false with errno set when the close
    // reports an error (a write that failed late).
    bool close();

private:
    int m_fd = -1;
};

}  // namespace platform
