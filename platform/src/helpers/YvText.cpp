/*
 * Shortens UTF-8 text to a byte limit without splitting a character; the in-place cut and the
 * buffer copy both take their length from utf8Prefix.
 */
#include "YvText.h"

#include <cstring>

namespace platform {

size_t utf8Prefix(const char* text, size_t length, size_t maxBytes) {
    if (length <= maxBytes) return length;
    // text[n] is the first byte left out; while it is a continuation byte the cut moves back. For
    // bytes 61 C3 A9 and a limit of 2, n goes from 2 to 1.
    size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

void utf8Cut(std::string& text, size_t maxBytes) { text.resize(utf8Prefix(text, maxBytes)); }

size_t utf8CopyOut(char* buffer, size_t size, const std::string& text) {
    if (!buffer || size == 0) return 0;
    // One byte is kept back for the terminator.
    const size_t n = utf8Prefix(text, size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

}  // namespace platform
