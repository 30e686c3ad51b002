#include "YvHtml.h"

#include "YvTailBlock.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// 0: copied as it is; 1: dropped; otherwise the index of its entity + 2.
struct EscapeTable {
    unsigned char kind[256];
    EscapeTable() {
        std::memset(kind, 0, sizeof kind);
        for (int c = 0; c < 0x20; ++c)
            if (c != '\t' && c != '\n' && c != '\r') kind[c] = 1;
        kind[static_cast<unsigned char>('&')] = 2;
        kind[static_cast<unsigned char>('<')] = 3;
        kind[static_cast<unsigned char>('>')] = 4;
        kind[static_cast<unsigned char>('"')] = 5;
        kind[static_cast<unsigned char>('\'')] = 6;
    }
};

const EscapeTable kTable;

// Each entity padded to 8 bytes, so that it can be written whole and
// counted by its length.
struct Entity {
    char text[8];
    size_t length;
};
const Entity kEntities[] = {{"&amp;", 5}, {"&lt;", 4}, {"&gt;", 4}, {"&quot;", 6}, {"&#39;", 5}};

#if defined(__SSE2__)
// The bytes of a block of 16 that need work (a bit each): the five mark-up
// characters and every byte up to 0x1F (a tab, line feed or carriage return
// is flagged too; the table keeps it).
inline unsigned flaggedBytes(__m128i v) {
    const __m128i control = _mm_set1_epi8(0x1F);
    __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8('<')));
    hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('>')), _mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8('\'')));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(_mm_max_epu8(v, control), control));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
}
#endif

}  // namespace

// The length of the run of bytes at text that can be copied as they are:
// sixteen bytes at a time where the processor has SSE2 (the last bytes of a
// longer text as one block overlapping the one before; a shorter text as
// one block where that can be read), the bytes from a block's first byte
// that may need work on through the table (a tab is flagged by the block
// test but copied).
size_t htmlCleanRun(const char* text, size_t length) {
    size_t i = 0;
#if defined(__SSE2__)
    if (length >= 16) {
        auto flagged = [](const char* at) {
            return flaggedBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
        };
        unsigned mask = 0;
        for (; i + 16 <= length; i += 16)
            if ((mask = flagged(text + i)) != 0) break;
        if (mask == 0 && i < length) {
            // The bytes from i on are the last length - i of the final block.
            mask = flagged(text + length - 16) >> (16 - (length - i));
        }
        if (mask == 0) return length;
        i += static_cast<size_t>(__builtin_ctz(mask));
    }
#if !defined(YV_NO_TAIL_BLOCK)
    // A shorter text as one block when its 16 bytes stay in the page (as
    // in htmlEscapeTo): the bytes past its end are left out of the mask.
    else if (length > 0 && (reinterpret_cast<uintptr_t>(text) & 4095) <= 4096 - 16) {
        const unsigned mask =
            flaggedBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text))) & ((1u << length) - 1);
        if (mask == 0) return length;
        i = static_cast<size_t>(__builtin_ctz(mask));
    }
#endif
#endif
    while (i < length && kTable.kind[static_cast<unsigned char>(text[i])] == 0) ++i;
    return i;
}

namespace {

// One byte escaped at out (8 bytes of room); returns the end.
inline char* putEscaped(char* out, char c) {
    const unsigned char kind = kTable.kind[static_cast<unsigned char>(c)];
    if (kind == 0) {
        *out = c;
        return out + 1;
    }
    if (kind == 1) return out;
    std::memcpy(out, kEntities[kind - 2].text, 8);
    return out + kEntities[kind - 2].length;
}

}  // namespace

// What is written never runs ahead of 6 bytes per byte read, so a block of
// 16 stored whole, or an entity's 8 bytes, stays in the room.
char* htmlEscapeTo(char* out, const char* text, size_t length) {
    const char* p = text;
    const char* const end = text + length;
#if defined(__SSE2__)
    // A block's bytes before its first flagged one are stored as they are;
    // the flagged byte goes through the table (a tab is flagged but kept).
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        const unsigned mask = flaggedBytes(v);
        if (mask == 0) {
            p += 16;
            out += 16;
            continue;
        }
        const unsigned at = static_cast<unsigned>(__builtin_ctz(mask));
        out = putEscaped(out + at, p[at]);
        p += at + 1;
    }
#if !defined(YV_NO_TAIL_BLOCK)
    // The last bytes as one block when its 16 bytes stay in the page (of
    // 4096 bytes at the least): they can be read even past the text's end.
    // The sanitizers' builds, which would report those bytes, take them one
    // by one.
    while (p < end && (reinterpret_cast<uintptr_t>(p) & 4095) <= 4096 - 16) {
        const size_t left = static_cast<size_t>(end - p);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        const unsigned mask = flaggedBytes(v) & ((1u << left) - 1);
        if (mask == 0) return out + left;
        const unsigned at = static_cast<unsigned>(__builtin_ctz(mask));
        out = putEscaped(out + at, p[at]);
        p += at + 1;
    }
#endif
#endif
    for (; p < end; ++p) out = putEscaped(out, *p);
    return out;
}

const char* htmlReplacement(char c, size_t& length) {
    const unsigned char kind = kTable.kind[static_cast<unsigned char>(c)];
    if (kind < 2) {
        length = 0;
        return "";
    }
    length = kEntities[kind - 2].length;
    return kEntities[kind - 2].text;
}

void htmlEscapeAppend(std::string& out, const char* text, size_t length) { htmlEscapeInto(out, text, length); }

void htmlEscapeAppend(std::string& out, const char* text) {
    if (text) htmlEscapeAppend(out, text, std::strlen(text));
}

std::string htmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    htmlEscapeAppend(out, text.data(), text.size());
    return out;
}

}  // namespace platform
