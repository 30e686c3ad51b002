// A report file whose bytes reach the file system on a thread of their own.
//
// A large HTML report is more than a gigabyte of mark-up, and copying it into
// the file system (the write calls) took about a third of the writer's time
// on the thread that composes the rows.  Here the stream hands its bytes to
// chunks of kChunkBytes; a full chunk goes to a writer thread, which writes
// it while the next rows are composed, and the composing side goes on in the
// next free chunk (kChunks in all: it waits when the file system is behind).
// A file that never fills a chunk gets no thread: its bytes are written when
// it is flushed whole or closed.  Nor does a stream written by a thread that
// may run on one processor only (the writer thread would only take turns
// with it): there each full chunk is written at once, on the composing side.
//
// The stream is a FILE* like any other for the report's writers (fwrite,
// fprintf, fflush, ferror, fclose), with these differences:
// - fflush does not wait for the writer thread.  A caller that needs the
//   bytes in the file while it is still open (to read it back) calls
//   rptfile::flushWhole.
// - A write that failed on the writer thread (a full disk, a short write)
//   is kept: the next write to the stream fails with its errno, and so do
//   flushWhole and fclose.  Bytes after a failure are not written.
// - fclose writes what is left, ends the writer thread and closes the
//   descriptor on every way out; it fails when any write or the close failed
//   (errno of the first failure).
// - At exit the bytes of a stream still open reach the file (as stdio
//   flushes its buffers then); its writer thread is not ended.
// - No reading or seeking.
//
// Threading: the stream is used by one thread at a time, as any report file;
// the writer thread touches only its chunks and the descriptor.
#pragma once

#include <cstddef>
#include <cstdio>

namespace rptfile {

constexpr size_t kChunkBytes = 256 * 1024;
constexpr size_t kChunks = 4;
constexpr size_t kChunksPerWake = 2;
// The writer sleeps while fewer than kChunksPerWake chunks are queued, and
// wakes the composing side once kChunksPerWake chunks are free again: when
// the writer goes to sleep the others must be free, so both thresholds can
// be met only while kChunksPerWake is at most half of kChunks (with more,
// each side would wait for the other).
static_assert(kChunksPerWake >= 1 && 2 * kChunksPerWake <= kChunks,
              "the file writer and the composing side would wait for each other");
// The name of a writer thread (as ps and /proc show it).
constexpr const char* kWriterThreadName = "rptFileWriter";

// A write-only stream over fd (open for writing; the stream owns it from
// here on, also when this fails).  Null with errno set when no stream could
// be made; null with errno untouched for fd -1 (a failed open).
FILE* openWrittenInBackground(int fd);

// Every byte written to file so far is in the file system: fflush, and for a
// stream of openWrittenInBackground the wait for its writer thread.  False
// when a write failed (errno set).
bool flushWhole(FILE* file);

}  // namespace rptfile
