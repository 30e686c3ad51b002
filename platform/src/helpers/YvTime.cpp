// Date and time text of a locale (see YvTime.h).
#include "YvTime.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Uses only letters that formatPattern knows. An id outside the list gets the month-first form,
// the one pattern here with a 12-hour clock.
const char* patternOf(long lcid) {
    switch (lcid) {
        case 2057: return "dd/MM/yyyy HH:mm:ss";
        case 1031: return "dd.MM.yyyy HH:mm:ss";
        case 1036: return "dd/MM/yyyy HH:mm:ss";
        case 1040: return "dd/MM/yyyy HH:mm:ss";
        case 3082: return "dd/MM/yyyy H:mm:ss";
        case 1043: return "d-M-yyyy HH:mm:ss";
        case 1041: return "yyyy/MM/dd H:mm:ss";
        case 2052: return "yyyy/M/d H:mm:ss";
        default: return "M/d/yyyy h:mm:ss tt";
    }
}

// The width is a minimum, filled with zeros: 7 at width 2 gives "07", while 2024 at width 1 keeps
// its four digits.
void appendNumber(std::string& out, long value, size_t width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*ld", static_cast<int>(width), value);
    out += buf;
}

// Runs of d, M, y, h, H, m, s and t; anything else is copied.
std::string formatPattern(const struct tm& t, const char* pattern) {
    std::string out;
    for (const char* p = pattern; *p;) {
        const char c = *p;
        // The run length becomes the number's width, so "dd" prints the 5th as "05" and "d" as
        // "5".
        size_t run = 1;
        while (p[run] == c) ++run;
        switch (c) {
            case 'd': appendNumber(out, t.tm_mday, run); break;
            case 'M': appendNumber(out, t.tm_mon + 1, run); break;
            case 'y': appendNumber(out, t.tm_year + 1900L, run); break;
            case 'H': appendNumber(out, t.tm_hour, run); break;
            // Hours 0 and 12 both print as 12, and 15 prints as 3.
            case 'h': appendNumber(out, t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12, run); break;
            case 'm': appendNumber(out, t.tm_min, run); break;
            case 's': appendNumber(out, t.tm_sec, run); break;
            // The run length plays no part here: "t" and "tt" both give the full AM or PM.
            case 't': out += t.tm_hour < 12 ? "AM" : "PM"; break;
            default: out.append(p, run); break;
        }
        p += run;
    }
    return out;
}

}  // namespace

std::string YvTimeText(long long time, long lcid) {
    const time_t when = static_cast<time_t>(time);
    struct tm t;
    // Casting back catches a value that time_t cannot hold. That and a failed conversion give an
    // empty string; otherwise the text is in the process's local time zone.
    if (static_cast<long long>(when) != time || !localtime_r(&when, &t)) return std::string();
    return formatPattern(t, patternOf(lcid));
}

// The buffer must have room for YVTIME_BUFFER_SIZE bytes, as no size is passed. Longer text is cut
// to fit, and a time that cannot be converted leaves an empty string.
char* YvTime(long long time, char* buffer, long lcid) {
    if (!buffer) return nullptr;
    const std::string text = YvTimeText(time, lcid);
    const size_t n = text.size() < YVTIME_BUFFER_SIZE - 1 ? text.size() : YVTIME_BUFFER_SIZE - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return buffer;
}
