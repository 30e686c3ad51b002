// UTF-8 safe cuts: every cut of a text to a byte limit goes through these,
// so no cut ends inside a character.
#pragma once

#include <cstddef>
#include <string>

namespace platform {
// The length of the longest prefix of the length bytes at text that holds at
// most maxBytes bytes and does not end inside a UTF-8 character (a
// continuation byte after the cut moves it back to the character's start).
size_t utf8Prefix(const char* text, size_t length, size_t maxBytes);
inline size_t utf8Prefix(const std::string& text, size_t maxBytes) {
    return utf8Prefix(text.data(), text.size(), maxBytes);
}
// Cuts text to utf8Prefix(text, maxBytes) bytes.
void utf8Cut(std::string& text, size_t maxBytes);
// Copies as much of text as fits a buffer of size bytes with its
// terminating NUL, cut on a character boundary; the copied length (the
// buffer untouched when size is 0).
size_t utf8CopyOut(char* buffer, size_t size, const std::string& text);
}  // namespace platform
