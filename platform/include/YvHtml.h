// HTML escaping of the platform: the one escaper for text that goes into an
// HTML body or a quoted attribute value (mail bodies, report pages).
#pragma once

#include <cstddef>
#include <string>

namespace platform {
// The text with &, <, >, " and ' written as &amp; &lt; &gt; &quot; &#39;.
// Control characters other than tab, line feed and carriage return (NUL
// included) have no place in HTML and are dropped; every other byte (UTF-8
// included) is kept as it is.  Nothing in the text passes through as
// mark-up: "<b>" becomes "&lt;b&gt;", "&amp;" becomes "&amp;amp;".
std::string htmlEscape(const std::string& text);
// The same, appended to out (no intermediate string); a null text appends
// nothing.
void htmlEscapeAppend(std::string& out, const char* text, size_t length);
void htmlEscapeAppend(std::string& out, const char* text);
// The pieces of the escaper: the length of the run at text (of length
// bytes) that stays as it is, and the replacement of the byte that ends it
// (its entity, or nothing: length 0).
size_t htmlCleanRun(const char* text, size_t length);
const char* htmlReplacement(char c, size_t& length);
// The escaped text written at out, which has room for 6 x length + 16 bytes
// (the bytes past the returned end may be overwritten); returns the end.
// Sixteen bytes at a time where the processor has SSE2: for writers that
// take room in their buffer first.
char* htmlEscapeTo(char* out, const char* text, size_t length);
// The escaper into any buffer with append(const char*, size_t) (the string
// form above is this one).
template <typename Out>
void htmlEscapeInto(Out& out, const char* text, size_t length) {
    if (!text) return;
    const char* p = text;
    const char* const end = text + length;
    // Clean runs are copied whole; only the bytes that need work are looked
    // at one by one.
    while (p < end) {
        const size_t run = htmlCleanRun(p, static_cast<size_t>(end - p));
        if (run) out.append(p, run);
        p += run;
        if (p == end) break;
        size_t n = 0;
        const char* replacement = htmlReplacement(*p++, n);
        if (n) out.append(replacement, n);
    }
}
}  // namespace platform
