// Whole-file copy of the platform.
#pragma once

#include <string>

#include "YvFileOpen.h"

namespace platform {
// Copies the bytes of from into to, opened as `how` says through the one
// write open (never through a link at to; YvFileOpen.h).  False when either
// file cannot be opened, the source is no plain file, or a read, write or
// close fails: a target this call created or emptied is then removed again,
// so no part copy is left.
bool copyFile(const std::string& from, const std::string& to, WriteOpen how = WriteOpen::Replace);
// The same for a file the calling job wrote (a report): the source is opened
// once with openWrittenForRead (YvFileRead.h), so a link or another file at
// its name fails (ELOOP, EINVAL, ESTALE) and nothing of it is copied.
bool copyWrittenFile(const std::string& from, const std::string& to, WriteOpen how = WriteOpen::Replace);
// The same into the file name inside the folder open as dirFd.
bool copyFileAt(const std::string& from, int dirFd, const std::string& name, WriteOpen how = WriteOpen::Replace);
}  // namespace platform
