// Portability shims of the platform, the sleep call and small casts for
// printf-style formats.
#pragma once

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

// The calling thread's id (pthread_self).
unsigned long GetCurrentThreadId();
// The process id.
inline unsigned long GetCurrentProcessId() { return static_cast<unsigned long>(::getpid()); }
// The calling thread's last system error number (errno).
inline unsigned long GetLastError() { return static_cast<unsigned long>(errno); }
// Case-insensitive comparison.
inline int _stricmp(const char* a, const char* b) { return ::strcasecmp(a, b); }

// Sleeps the calling thread for the given milliseconds.  file and line name
// the caller for diagnostics; use the JYSLEEP macro.
void JYSLEEP_InTeRnAl(unsigned long milliseconds, const char* file, int line);
#define JYSLEEP(ms) JYSLEEP_InTeRnAl((ms), __FILE__, __LINE__)

namespace platform {
// Reads a number from outside: decimal digits only (a leading "-" only where
// min is negative), no blanks, no sign "+", nothing after the digits, and a
// value in [min, max].  False, value untouched, for anything else.
bool parseDecimal(const std::string& text, long long min, long long max, long long& value);

// Where a number from outside stands against its range.
enum class NumberFit { InRange, Below, Above, NotANumber };
// Reads text as a whole number: decimal digits with an optional leading
// "-", nothing else (no blank, no "+").  InRange sets value; a number of
// any length outside [min, max] is Below or Above, value untouched.
NumberFit fitDecimal(const std::string& text, long long min, long long max, long long& value);
}  // namespace platform

// Widening casts for printf-style formats ("%ld", "%lld").
namespace yvcast {
inline long ld(unsigned int v) { return static_cast<long>(v); }
inline long long lld(long v) { return static_cast<long long>(v); }
inline long long lld(unsigned long v) { return static_cast<long long>(v); }
inline long long lld(int v) { return static_cast<long long>(v); }
}  // namespace yvcast
