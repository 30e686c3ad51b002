// The one way the system reads back a file a job wrote: report, header,
// section, archive, mail body, copy source, upload.
//
//   platform::UniqueFd fd(platform::openWrittenForRead(path));
//   if (!fd) ... errno says why; nothing of the file is used
//   ... read, stream or copy from fd.get(), never from the name again
//
// The name is opened once: the last component is never followed (a
// symbolic link fails with ELOOP, whatever it points at), a FIFO never holds
// the caller, and the checks are made on the opened descriptor: a folder,
// FIFO, socket or device fails with EINVAL, and a file that is not the one
// the job wrote under that name (another device or inode: a file renamed or
// copied over it after the write) fails with ESTALE.  What the job wrote is
// known from the write helper (YvFileOpen.h): every write open and every
// noted rename records the device and inode of the file under the job id of
// the calling thread; a name is the job's when it names a noted file's
// entry by another way to the same folder (folders compare by device and
// inode: a symbolic link on the way, a folder noted under its real path).
// A name the calling job never wrote fails with ESTALE
// too.  A thread that runs no job (a tool, a library test) has nothing to
// compare with: it gets the link and plain-file checks only.
// The descriptor is close-on-exec and blocking.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Device and inode of a file.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool known = false;
    bool operator==(const FileIdentity& o) const { return known && o.known && device == o.device && inode == o.inode; }
};

// The identity of the file that the job last wrote under path (the write
// helper's record; names compare with repeated "/" and "/./" folded).
// False when the job wrote nothing under that name.
bool writtenIdentity(uint64_t jobId, const std::string& path, FileIdentity& identity);

// Opens path for reading as described above; with expected (known) the
// file must be that one.  The descriptor, or -1 with errno set.
int openForRead(const std::string& path, const FileIdentity* expected = nullptr);
// The same for a file of the calling thread's job: it must be the file
// the job wrote under that name.
int openWrittenForRead(const std::string& path);

// Why an open above failed, for a log line or a failure text: "a symbolic
// link is at its name", "it is not a plain file", "it is not the file the
// job wrote", else the system's text for err.
std::string readRefusal(int err);

// The bytes from the descriptor's offset to its end; false with errno set
// when a read fails (out then holds what was read).
bool readAll(int fd, std::string& out);
// The whole file of the calling job (openWrittenForRead); false (out
// untouched) when it cannot be opened as the job's own or read.
bool readWrittenFile(const std::string& path, std::string& out);

}  // namespace platform
