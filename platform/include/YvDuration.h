// The platform's duration writer.
//
// YvDuration writes a number of seconds as "H:MM:SS" (hours unbounded),
// right-aligned in a field of ten characters, so short durations carry
// leading blanks ("   0:00:00" for zero).  Negative durations are written
// with a leading minus sign.  The text is cut to size - 1 bytes.
#pragma once

#include <cstddef>

char* YvDuration(long long seconds, char* text, size_t size = 1024);
