#pragma once
// Code that scans text 16 bytes at a time may read a last block past the
// text's end while the block stays in its page of memory (4096 bytes at the
// least), as the C library's string functions do.  The sanitizers (gcc's
// and clang's) would report those bytes, so their builds define
// YV_NO_TAIL_BLOCK and read such a tail byte by byte.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define YV_NO_TAIL_BLOCK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define YV_NO_TAIL_BLOCK 1
#endif
#endif
