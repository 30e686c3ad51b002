// Bytes into a report file on the hot path of the writer (a row at a time).
//
// A stream of rptfile::openWrittenInBackground is unbuffered: each fwrite
// goes through stdio's unbuffered path (its checks and a call of the
// stream's write function) only to land in the stream's chunk.  For a few
// hundred bytes of a row that path cost more than the copy itself.
#pragma once

#include <cstddef>
#include <cstdio>

namespace rptfile {

// fwrite_unlocked(bytes, 1, n, file) as to its result and to the file's
// bytes and error flag; for a stream of openWrittenInBackground the bytes go
// straight into its chunk, ahead of nothing stdio holds (the stream has no
// buffer).  The stream found for file is kept per thread until a stream of
// openWrittenInBackground is opened or closed.
size_t writeBytes(FILE* file, const char* bytes, size_t n);

}  // namespace rptfile
