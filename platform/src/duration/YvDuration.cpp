/*
 * Formats a count of seconds as hours:minutes:seconds into the caller's buffer, padded on the left
 * and terminated whenever the buffer has room for a byte.
 */
#include "YvDuration.h"

#include <charconv>
#include <cstring>

char* YvDuration(long long seconds, char* text, size_t size) {
    if (!text || size == 0) return text;
    const bool negative = seconds < 0;
    // Converting to unsigned before negating keeps the smallest long long well defined; negating
    // it as signed would overflow.
    const unsigned long long s =
        negative ? 0ULL - static_cast<unsigned long long>(seconds) : static_cast<unsigned long long>(seconds);
    // Written once per job row: digits by hand rather than through printf.
    char body[32];
    char* p = body;
    if (negative) *p++ = '-';
    p = std::to_chars(p, body + sizeof body, s / 3600).ptr;
    for (const unsigned long long part : {(s / 60) % 60, s % 60}) {
        *p++ = ':';
        *p++ = static_cast<char>('0' + part / 10);
        *p++ = static_cast<char>('0' + part % 10);
    }
    const size_t length = static_cast<size_t>(p - body);
    // 3661 gives "1:01:01", seven characters, so three spaces go in front.
    const size_t pad = length < 10 ? 10 - length : 0;
    // Right-aligned in ten characters, cut to size - 1 bytes.
    size_t out = 0;
    for (; out < pad && out + 1 < size; ++out) text[out] = ' ';
    const size_t room = size - 1 - out;
    const size_t copied = length < room ? length : room;
    std::memcpy(text + out, body, copied);
    text[out + copied] = '\0';
    return text;
}
