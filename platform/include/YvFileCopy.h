// Whole-file copy of the platform.
#pragma once

#include <string>

namespace platform {
// Copies the bytes of from into to (created or truncated).  False when
// either file cannot be opened, or a read, write or close fails: the target
// may then hold part of the source.
bool copyFile(const std::string& from, const std::string& to);
}
